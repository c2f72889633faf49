/*
 * Shows one island before an attack: the player's chosen party and captain against the guards,
 * with the rewards, health and tickets, and starts the battle. Activation selects the island in
 * IslandsDataSet, settles _selectedPartySlot, then draws both sides from that data; the party
 * buttons, hero cells, swap, recovery and start all go by that slot. Requests go through
 * IslandsLogic, and their answers redraw the parts they touch. Tokens and busy flags, reset on
 * deactivation, keep late answers from acting on a later showing. Detours to the hero page, party
 * editor or roster first note the island in IslandsDataSet, so that this popup can be reopened for
 * it.
 */
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"

#include <algorithm>

#include "engine/layout/Layouts.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/IslandsTicketPurchase.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "features/contents/islands/screens/PopupPartyEditIsland.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using Mode = IslandsMedicineMode;

namespace {

// A place past the end of a short list reads as 0, the same as an empty place, so callers need no
// size check: for {12, 0, 7}, place 2 gives 7 and place 4 gives 0.
int heroAt(const std::vector<int>& ids, size_t i) { return i < ids.size() ? ids[i] : 0; }

void toast(const char* key, const char* fallback) { UIManager::playToast(Locale::get(key, fallback)); }

}  // namespace

// The key must stay the same as the one onActivate reads; without it the island id falls back to
// 0.
ParamRef PopupBattleInfoIsland::MakeParam(int islandId) {
    auto p = std::make_shared<UIParam>();
    p->set("island_id", islandId);
    return p;
}

// Views tested before use may be absent from the layout. Btn_OK, Btn_free_heal and
// _filterBtnTemplate are used untested, so the layout must supply them.
void PopupBattleInfoIsland::onCreate() {
    UIBase::onCreate();
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    if (Btn_Red) Btn_Red->onClick.add(*this, [this] { onBack(); });
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    Btn_OK->onClick.add(*this, [this] { OnClickOk(); });
    Btn_free_heal->onClick.add(*this, [this] { OnClickFreeHealBtn(); });
    if (_buyTicketBtn) _buyTicketBtn->onClick.add(*this, [this] { OnClickBuyTicketBtn(); });
    if (_shopBtn) _shopBtn->onClick.add(*this, [this] { OnClickShopBtn(); });
    if (_recoverAllBtn) {
        _recoverAllBtn->onClick.add(*this, [this] { OnClickRecoverAllBtn(); });
        // The break ends the loop at the first label found; further labels under the button keep
        // their own text.
        for (auto* label : _recoverAllBtn->gameObject().getComponentsInChildren<engine::Label>(true)) {
            label->setText(Locale::get("ISLANDS.MEDICINE_RECOVER_ALL", "一键恢复"));
            break;
        }
    }
    if (_ticketEnum) _ticketEnum->OnCreate(foundation::ResultItem::Target::IslTicket, false);
    // The index given here comes back with the tap and is also the place BindPartyHeroSlots reads,
    // so a tap on cell 2 asks for the hero in place 2 of the party.
    for (size_t i = 0; i < self_SlotArenaBattleInfos.size(); ++i)
        self_SlotArenaBattleInfos[i].SetClickCallback(static_cast<int>(i), [this](int p) { OnClickSelfHeroSlot(p); });
    // The guards' cells are pictures only.
    for (auto* guard : enemy_SlotArenaBattleInfos.all())
        if (guard->_thisBtn) guard->_thisBtn->gameObject().setActive(false);
    // The index is captured by value because the handler outlives the loop variable.
    for (size_t i = 0; i < playerHero_thisBtn.size(); ++i)
        playerHero_thisBtn[i].onClick.add(*this, [this, i] { OnClickPlayerHeroSwapBtn(static_cast<int>(i)); });
    // The template serves only as the source of the copies made in BuildPartyButtons; left visible
    // it would stand among them as an extra button.
    _filterBtnTemplate->gameObject().setActive(false);
}

// The order matters: the island and the islands party are set up first, the party slot is settled
// next, and only then are the views built, since they read all three.
void PopupBattleInfoIsland::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _starting = false;
    _islandId = param ? param->getOr<int>("island_id", 0) : 0;
    IslandsDataSet::SelectIsland(_islandId);
    IslandsDataSet::EnsureIslandsParty();
    // Each subscription needs its own counterpart in onDeactivate, including both handlers of
    // IslandsWalletChanged, one for the tickets and one for the health.
    MM::sub(MMKey::PartyEditClose, this, &PopupBattleInfoIsland::BindPartyHeroSlots);
    MM::sub(MMKey::IslandsShopBuy, this, &PopupBattleInfoIsland::BuildTicket);
    MM::sub(MMKey::IslandsWalletChanged, this, &PopupBattleInfoIsland::BuildTicket);
    MM::sub(MMKey::IslandsWalletChanged, this, &PopupBattleInfoIsland::RefreshSelfHp);
    BuildTicket();
    // Raised before the captains are built, so that a load begun in an earlier showing no longer
    // matches: one started under token 4 finds 5 and leaves the views alone.
    ++_captainLoadToken;
    _selectedPartySlot = IslandsDataSet::GetBattlePartySlot();
    _freeHealRequesting = false;
    Btn_free_heal->interactable = true;
    // A slot below 1 names no party: the first is shown and fought with, as for a slot not yet open.
    if (_selectedPartySlot > IslandsDataSet::GetUnlockedTeamBattleCount() || _selectedPartySlot < 1)
        _selectedPartySlot = 1;
    // Has to follow the correction of _selectedPartySlot, because the buttons mark the selected
    // slot as they are built.
    BuildPartyButtons();
    if (_filterObj) _filterObj->setActive(true);
    RefreshPartySelectView();
    BindPartyHeroSlots();
    BuildEnemyHeroes();
    BuildSelfCaptain();
    BuildEnemyCaptain();
    BuildEnemyIslandName();
    BuildStageRewards();
    BuildFreeHealCount();
}

// Undoes the subscriptions of onActivate and cuts off work still on its way. The flags are cleared
// here because an answer whose token no longer matches returns before it would clear them itself.
void PopupBattleInfoIsland::onDeactivate() {
    MM::unsub(MMKey::PartyEditClose, this, &PopupBattleInfoIsland::BindPartyHeroSlots);
    MM::unsub(MMKey::IslandsShopBuy, this, &PopupBattleInfoIsland::BuildTicket);
    MM::unsub(MMKey::IslandsWalletChanged, this, &PopupBattleInfoIsland::BuildTicket);
    MM::unsub(MMKey::IslandsWalletChanged, this, &PopupBattleInfoIsland::RefreshSelfHp);
    CancelRecoverBatch();
    _partySwapBusy = _freeHealRequesting = false;
    ++_partySwapToken;
    Btn_free_heal->interactable = true;
    // A captain load that is now out of date returns before hiding its loading sign, so both signs
    // are hidden here.
    ++_captainLoadToken;
    if (_selfCaptainLoading) _selfCaptainLoading->setActive(false);
    if (_enemyCaptainLoading) _enemyCaptainLoading->setActive(false);
    if (_filterObj) _filterObj->setActive(false);
    UIBase::onDeactivate();
}

void PopupBattleInfoIsland::BuildTicket() {
    auto w = IslandsDataSet::Wallet();
    if (_ticketEnum) _ticketEnum->BuildValue(BBNumber(w ? w->isl_ticket : 0));
}

// ---------------------------------------------------------------------------------------------------------------
// Party slots

void PopupBattleInfoIsland::BuildPartyButtons() {
    // The count is that of all slots, open or not, so locked ones get a button too. Existing
    // buttons are kept while the count is unchanged and only their texts and looks are refreshed.
    int count = IslandsDataSet::GetMaxTeamBattleCount();
    if (count != static_cast<int>(_partyBtns.size())) {
        for (auto* b : _partyBtns) b->gameObject().destroy();
        _partyBtns.clear();
        auto* parent = _filterObj ? _filterObj.get() : _filterBtnTemplate->gameObject().parent();
        for (int slot = 1; slot <= count; ++slot) {
            auto* copy = engine::Layouts::clone(_filterBtnTemplate->gameObject(), parent);
            auto* btn = copy ? copy->getComponent<engine::Button>() : nullptr;
            // Stopping early leaves fewer buttons than count, so the sizes differ at the next call
            // and the row is built again.
            if (!btn) break;
            copy->setActive(true);
            // Slots count from 1 and buttons from 0: the button at index 0 selects slot 1, the
            // same mapping RefreshPartySelectView uses.
            btn->onClick.add(*this, [this, slot] { SelectPartySlot(slot); });
            _partyBtns.push_back(btn);
        }
    }
    RefreshPartySelectView();
    _filterBtnTemplate->gameObject().setActive(false);
}

std::string PopupBattleInfoIsland::GetPartyBtnStateText(int slot) const {
    // The order of the tests decides what is shown: a locked slot says so whatever it holds, a
    // party without heroes reads as free before its station is looked up, and the station's island
    // name comes before the idle text.
    if (slot > IslandsDataSet::GetUnlockedTeamBattleCount()) return Locale::get("ISLANDS.PARTY_STATE_LOCKED", "未解锁");
    auto ids = IslandsDataSet::GetPartySlotHeroIds(slot);
    bool any = std::any_of(ids.begin(), ids.end(), [](int id) { return id > 0; });
    if (!any) return Locale::get("ISLANDS.PARTY_STATE_EMPTY", "空闲");
    if (int island = IslandsDataSet::GetStationSmallIslandsIdBySlot(slot); island > 0)
        return IslandsUtil::IslandName(island);
    return Locale::get("ISLANDS.PARTY_STATE_IDLE", "待命");
}

std::string PopupBattleInfoIsland::GetPartyBtnText(int slot) const {
    return IslandsPartySlot::DisplayName(slot) + " " + GetPartyBtnStateText(slot);
}

void PopupBattleInfoIsland::RefreshPartySelectView() {
    for (size_t i = 0; i < _partyBtns.size(); ++i) {
        int slot = static_cast<int>(i) + 1;
        auto& obj = _partyBtns[i]->gameObject();
        auto labels = obj.getComponentsInChildren<engine::Label>(true);
        // Only the first label of a button carries the text; a copy without labels still gets its
        // selected or normal picture.
        if (!labels.empty()) labels.front()->setText(GetPartyBtnText(slot));
        if (auto* look = obj.getComponent<engine::Image>()) {
            look->setSprite(slot == _selectedPartySlot ? *_partySelectedSprite : *_partyNormalSprite);
            look->type = engine::ImageType::Sliced;
        }
    }
}

// A locked slot ends in a toast and leaves the selection as it was. For an open one the highlight
// moves at once, while the hero cells are bound when the party has been fetched.
void PopupBattleInfoIsland::SelectPartySlot(int slot) {
    if (slot > IslandsDataSet::GetUnlockedTeamBattleCount()) {
        int layer = IslandsDataSet::GetTeamBattleUnlockLayer(slot);
        // A layer below 1 means there is no unlocking layer to name, so the general locked text is
        // used.
        std::string text = layer >= 1 ? IslandsDataSet::GetIslandLockDesc(layer, "islands_party_locked")
                                      : Locale::get("islands_party_locked", "编队未解锁");
        return UIManager::playToast(text);
    }
    _selectedPartySlot = slot;
    RefreshPartySelectView();
    IslandsLogic::PartyGet(
        slot,
        [this] {
            // The answer can arrive after the popup was closed. When it is still open, the rebuild
            // goes by _selectedPartySlot and not by the slot asked for: after quick taps on 1 and
            // then 2, the answer for 1 still draws party 2.
            if (!UIManager::isActive(UI::Type::PopupBattleInfoIsland)) return;
            BuildPartyButtons();
            BindPartyHeroSlots();
        },
        nullptr);
}

// An empty list also counts as an empty party, since none_of is true for an empty range. OnClickOk
// relies on this to refuse a start without heroes.
bool PopupBattleInfoIsland::IsSelectedPartyEmpty() const {
    auto ids = IslandsDataSet::GetPartySlotHeroIds(_selectedPartySlot);
    return std::none_of(ids.begin(), ids.end(), [](int id) { return id > 0; });
}

// ---------------------------------------------------------------------------------------------------------------
// The two sides

void PopupBattleInfoIsland::BindPartyHeroSlots() {
    // Every cell is built again, also those without a hero, so that a hero who left a place or
    // belongs to the party shown before does not stay on screen.
    auto ids = IslandsDataSet::GetPartySlotHeroIds(_selectedPartySlot);
    for (size_t i = 0; i < self_SlotArenaBattleInfos.size(); ++i) {
        auto& slot = self_SlotArenaBattleInfos[i];
        int id = heroAt(ids, i);
        auto hero = id > 0 ? HeroDataSet::getHero(id) : nullptr;
        // A hero that is missing from the account's data or has grade 0 is drawn as an empty cell
        // at level 1.
        if (hero && hero->grade > 0) {
            PartyHeroView v(id, hero->set_skin, hero->grade, hero->awake);
            slot.Build(static_cast<int>(i), v, hero->GetHeroLevel(PartyType::IslandsBattle),
                       SlotArenaBattleInfo::BlindType::None, -1);
        } else {
            slot.Build(static_cast<int>(i), PartyHeroView(), 1, SlotArenaBattleInfo::BlindType::None, -1);
        }
        // The health is that of the hero the place holds, shown also when the account has no card of it.
        slot.BuildHp(id);
    }
}

// Redraws the health alone, so that wallet changes and each step of the recovery batch do not
// rebuild the hero pictures.
void PopupBattleInfoIsland::RefreshSelfHp() {
    auto ids = IslandsDataSet::GetPartySlotHeroIds(_selectedPartySlot);
    for (size_t i = 0; i < self_SlotArenaBattleInfos.size(); ++i) self_SlotArenaBattleInfos[i].BuildHp(heroAt(ids, i));
}

void PopupBattleInfoIsland::BuildEnemyHeroes() {
    if (enemy_SlotArenaBattleInfos.size() == 0) return;
    // Without island data the defaults apply (grade 1, level 1, awakening 0, emblem 0) and all
    // guard places are drawn empty.
    auto island = IslandsDataSet::GetIsland(_islandId);
    int grade = island ? island->guardGrade : 1, awake = island ? island->guardAwaken : 0;
    int level = island ? island->guardLevel : 1, emblem = island ? island->guardEmblem : 0;
    for (size_t i = 0; i < enemy_SlotArenaBattleInfos.size(); ++i) {
        auto& slot = enemy_SlotArenaBattleInfos[i];
        int id = island && i < island->guardHeroIds.size() ? island->guardHeroIds[i] : 0;
        if (id > 0)
            slot.Build(static_cast<int>(i), PartyHeroView(id, 0, grade, awake), level,
                       SlotArenaBattleInfo::BlindType::None, emblem);
        else
            slot.Build(static_cast<int>(i), PartyHeroView(), 1, SlotArenaBattleInfo::BlindType::None, emblem);
        // A guard with no recorded ratio counts as unhurt and is shown at 1.0.
        float ratio = IslandsDataSet::TryGetGuardHpRatio(_islandId, id).value_or(1.0f);
        slot.BuildHp(id > 0 ? id : 0, ratio);
    }
}

void PopupBattleInfoIsland::BuildSelfCaptain() {
    // Without a captain the picture and its loading sign are hidden and nothing is loaded; the
    // name and level texts are not touched.
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain) {
        if (_selfCaptainLoading) _selfCaptainLoading->setActive(false);
        if (_selfCaptainSD) _selfCaptainSD->gameObject().setActive(false);
        return;
    }
    auto player = PlayerDataSet::getPlayer();
    if (_selfNameText) _selfNameText->setText(player ? player->name : std::string());
    if (_selfLevelText)
        _selfLevelText->setText("Lv." + ZUtil::commaNotation(captain->GetCaptainLevel(PartyType::None)));
    if (!_selfCaptainSD) return;
    // A captain loaded in an earlier showing is reused while its picture is still valid, so
    // reopening the popup needs no second load.
    if (_selfCaptainReady && _selfCaptainSD->valid()) {
        if (_selfCaptainLoading) _selfCaptainLoading->setActive(false);
        _selfCaptainSD->gameObject().setActive(true);
        return;
    }
    int token = _captainLoadToken;
    if (_selfCaptainLoading) _selfCaptainLoading->setActive(true);
    _selfCaptainSD->gameObject().setActive(false);
    SDManager::loadCaptainAssetUI(&*_selfCaptainSD, captain->captainView, "idle_general", [this, token] {
        // Returning before _selfCaptainReady is set means a load cut off by closing the popup does
        // not count as done, and the next showing loads again.
        if (token != _captainLoadToken) return;
        if (_selfCaptainLoading) _selfCaptainLoading->setActive(false);
        _selfCaptainReady = true;
    });
}

void PopupBattleInfoIsland::BuildEnemyCaptain() {
    if (!_enemyCaptainSD) return;
    auto island = IslandsDataSet::GetIsland(_islandId);
    // The captain is looked up by smallIslandsId, which is a different number from the _islandId
    // the popup was opened with.
    auto row = island ? IslandsDataSet::GetPveCaptain(island->smallIslandsId) : nullptr;
    if (!row) {
        if (_enemyCaptainLoading) _enemyCaptainLoading->setActive(false);
        _enemyCaptainSD->gameObject().setActive(false);
        // Forgetting the loaded island makes the next one that has a captain load it anew instead
        // of matching an old id.
        _loadedEnemySmallIslandsId = NoSmallIsland;
        return;
    }
    int small = island->smallIslandsId;
    // A plain ready flag, as for the player's captain, would not do here: the guards' captain
    // depends on the island, so the picture is reused only when it was loaded for the same
    // smallIslandsId.
    if (_loadedEnemySmallIslandsId == small && _enemyCaptainSD->valid()) {
        if (_enemyCaptainLoading) _enemyCaptainLoading->setActive(false);
        _enemyCaptainSD->gameObject().setActive(true);
        return;
    }
    int token = _captainLoadToken;
    if (_enemyCaptainLoading) _enemyCaptainLoading->setActive(true);
    _enemyCaptainSD->gameObject().setActive(false);
    SDManager::loadCaptainAssetUI(&*_enemyCaptainSD, row->MakeCaptainView(), "idle_general", [this, token, small] {
        if (token != _captainLoadToken) return;
        if (_enemyCaptainLoading) _enemyCaptainLoading->setActive(false);
        _loadedEnemySmallIslandsId = small;
    });
}

void PopupBattleInfoIsland::BuildEnemyIslandName() {
    if (!_enemyNameText) return;
    // The number shown is smallIslandsId. An island without data clears the text, so the name from
    // an earlier showing does not remain.
    auto island = IslandsDataSet::GetIsland(_islandId);
    std::string name = island ? Locale::format(Locale::get("ISLANDS.ISLAND_NAME", "岛屿{0}"),
                                               {ZUtil::commaNotation(island->smallIslandsId)})
                              : std::string();
    _enemyNameText->setText(name);
}

// Icons and texts may differ in number, so the loop runs to the longer list and checks each one
// separately. With 3 icons, 2 texts and 1 reward line, place 0 is shown, place 1 hides both views
// and place 2 hides just its icon. Lines beyond the available views are not shown.
void PopupBattleInfoIsland::BuildRewardRow(int groupId, engine::ViewList<engine::Image>& icons,
                                           engine::ViewList<engine::Label>& texts) {
    auto& lines = IslandsDataSet::GetStageRewardContentList(groupId);
    for (size_t i = 0; i < std::max(icons.size(), texts.size()); ++i) {
        auto line = i < lines.size() ? lines[i] : nullptr;
        bool shown = line && line->rewardType != IslandsTarget::None;
        if (i < icons.size()) {
            icons[i].gameObject().setActive(shown);
            if (shown) icons[i].setSprite(ResultItemUtil::getResultItemSprite(line->rewardType, line->reward_id).name);
        }
        if (i < texts.size()) {
            texts[i].gameObject().setActive(shown);
            if (shown)
                texts[i].setText(ResultItemUtil::getAmountStr(line->rewardType, line->reward_id,
                                                              static_cast<int64_t>(line->reward_amount), false));
        }
    }
}

// Both rows are gone through even without a reward row, then with group 0, so they are redrawn
// rather than skipped.
void PopupBattleInfoIsland::BuildStageRewards() {
    auto island = IslandsDataSet::GetIsland(_islandId);
    auto row = island ? IslandsDataSet::GetPveStageReward(island->smallIslandsId) : nullptr;
    BuildRewardRow(row ? row->first_capture_reward : 0, _firstRewardIcons, _firstRewardTexts);
    BuildRewardRow(row ? row->continue_capture_reward : 0, _revenueRewardIcons, _revenueRewardTexts);
}

// ---------------------------------------------------------------------------------------------------------------
// Reorder, detours and the start

int PopupBattleInfoIsland::GetSelfHeroSwapSlotCount() const {
    // The smallest of the three bounds keeps an index valid for the buttons, the cells and the six
    // places of a party: 5 buttons with 6 cells give 5.
    return std::min(
        {6, static_cast<int>(playerHero_thisBtn.size()), static_cast<int>(self_SlotArenaBattleInfos.size())});
}

// Swaps a hero with the place before it, the first place wrapping to the last: with 6 places,
// index 3 trades with 2 and index 0 with 5. The new order is shown at once and taken back if the
// request fails. Swaps are refused during a running swap or recovery.
void PopupBattleInfoIsland::OnClickPlayerHeroSwapBtn(int index) {
    if (_partySwapBusy || _recoverRunning) return;
    int count = GetSelfHeroSwapSlotCount();
    if (index < 0 || index >= count || count < 2) return;
    int partner = index == 0 ? count - 1 : index - 1;
    auto old = IslandsDataSet::GetPartySlotHeroIds(_selectedPartySlot);
    int a = heroAt(old, static_cast<size_t>(index)), b = heroAt(old, static_cast<size_t>(partner));
    // The tapped place must hold a hero, but the partner may be empty, in which case the hero
    // simply moves there.
    if (a <= 0 || a == b) return;
    // A short party list is filled up with zeros to six places, so both swap indexes exist; count
    // is at most 6.
    std::vector<int> next(6, 0);
    for (size_t i = 0; i < 6; ++i) next[i] = heroAt(old, i);
    std::swap(next[static_cast<size_t>(index)], next[static_cast<size_t>(partner)]);
    int token = ++_partySwapToken;
    _partySwapBusy = true;
    int slot = _selectedPartySlot;
    IslandsDataSet::EditingPartySlot = slot;
    IslandsDataSet::SetPartySlotHeroIds(slot, next);
    BindPartyHeroSlots();
    IslandsLogic::PartySet(
        slot, next,
        [this, token] {
            // A different token means the popup was closed in the meantime; onDeactivate has
            // already cleared the busy flag.
            if (token != _partySwapToken) return;
            _partySwapBusy = false;
            BindPartyHeroSlots();
        },
        [this, token, slot, old] {
            // The old order is put back before the token is checked: the stored party must be
            // corrected even if the popup has closed, while the flag and the cells matter only to
            // the showing that sent the swap.
            IslandsDataSet::SetPartySlotHeroIds(slot, old);
            if (token != _partySwapToken) return;
            _partySwapBusy = false;
            BindPartyHeroSlots();
        });
}

// A place with a hero opens that hero's page even when the party is stationed; the station only
// bars filling an empty place.
void PopupBattleInfoIsland::OnClickSelfHeroSlot(int position) {
    auto ids = IslandsDataSet::GetPartySlotHeroIds(_selectedPartySlot);
    // A negative position is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned index.
    int id = heroAt(ids, static_cast<size_t>(std::max(0, position)));
    if (id > 0) return OpenConcentrateForHero(id);
    if (IslandsDataSet::GetStationSmallIslandsIdBySlot(_selectedPartySlot) > 0)
        return toast("ISLANDS.PARTY_STATIONED_CANNOT_EDIT", "驻守中的编队无法编辑");
    OpenSelectHeroForSlot();
}

// The island to return to is noted before onBack closes this popup.
void PopupBattleInfoIsland::OpenConcentrateForHero(int heroId) {
    IslandsDataSet::PendingReopenBattleInfoIsland = true;
    IslandsDataSet::PendingReopenBattleInfoIslandId = _islandId;
    onBack();
    UIManager::show(UI::Type::PageIslandConcentrate, PageIslandConcentrate::MakeParam(heroId, nullptr), true);
}

void PopupBattleInfoIsland::OpenSelectHeroForSlot() {
    // A confirmed roster edits the slot in the islands party editor, an unconfirmed one picks the roster first.
    if (IslandsDataSet::IsRosterConfirmed())
        OpenIslandsPartyEdit(_selectedPartySlot);
    else
        OpenRosterPopup(IslandsRosterView::Set);
}

void PopupBattleInfoIsland::OpenIslandsPartyEdit(int slot) {
    // A handle is captured instead of this, because the popup may be gone when the roster arrives.
    // The island id is copied for the same reason: by then the popup may have been opened for
    // another island.
    auto self = handle<PopupBattleInfoIsland>();
    int island = _islandId;
    IslandsLogic::RosterGet(
        [self, island, slot] {
            auto* popup = self.tryGet();
            // If the player has closed the popup while waiting, the editor must not open on its
            // own.
            if (!popup || !popup->isActive) return;
            // The editor brings this popup back for the same island when it closes.
            IslandsDataSet::PendingReopenBattleInfoIsland = true;
            IslandsDataSet::PendingReopenBattleInfoIslandId = island;
            // This popup is hidden only once the roster has arrived, so a failed request leaves it
            // open and usable.
            UIManager::hide(*popup);
            PageIslandPartyEdit::Open(slot);
        },
        nullptr);
}

void PopupBattleInfoIsland::OpenRosterPopup(IslandsRosterView view) {
    auto self = handle<PopupBattleInfoIsland>();
    int island = _islandId;
    // The two requests run one after the other, and the popup is checked once both have answered.
    // If either fails nothing is hidden or opened.
    IslandsLogic::RosterPage(
        [self, island, view] {
            IslandsLogic::RosterGet(
                [self, island, view] {
                    auto* popup = self.tryGet();
                    if (!popup || !popup->isActive) return;
                    // The roster brings this popup back for the same island when it closes.
                    IslandsDataSet::PendingReopenBattleInfoIsland = true;
                    IslandsDataSet::PendingReopenBattleInfoIslandId = island;
                    UIManager::hide(*popup);
                    UIManager::show(view == IslandsRosterView::Get ? UI::Type::PopupIslandRosterGet
                                                                   : UI::Type::PopupIslandRosterSet,
                                    nullptr, true);
                },
                nullptr);
        },
        nullptr);
}

void PopupBattleInfoIsland::OnClickOk() {
    // A second tap while the first start is on its way would send a second attack for another ticket.
    if (_partySwapBusy || _starting) return;
    auto island = IslandsDataSet::GetIsland(_islandId);
    // These refusals return before _starting is set, so the player can correct the party and tap
    // again.
    if (island && island->status == IslandsStatus::Locked) return toast("ISLANDS.LOCKED_TOAST", "岛屿尚未解锁");
    if (IsSelectedPartyEmpty()) return toast("islands_party_empty", "出战编队为空");
    _starting = true;
    // AfterStartFail lifts this loading cover, while AfterStart leaves it up as the game state
    // changes.
    LoadingManager::startLoading(LoadingType::Transparent);
    IslandsLogic::BattleStart(_islandId, _selectedPartySlot, [this] { AfterStart(); }, [this] { AfterStartFail(); });
}

void PopupBattleInfoIsland::AfterStart() {
    _starting = false;
    // The popup is closed even if there is no CombatMain instance; the state change needs one.
    UIManager::hide(*this);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::IslandsReady);
}

void PopupBattleInfoIsland::AfterStartFail() {
    _starting = false;
    // The check avoids ending a loading that is no longer running.
    if (LoadingManager::GetNowLoading(LoadingType::Transparent)) LoadingManager::endLoading(LoadingType::Transparent);
}

// ---------------------------------------------------------------------------------------------------------------
// Health and tickets

void PopupBattleInfoIsland::BuildFreeHealCount() {
    // The remaining count drives both the text and the look, so both are refreshed together after
    // each free heal attempt.
    int remain = IslandsDataSet::GetFreeHealRemainCount(), max = IslandsDataSet::GetFreeHealDailyMaxTimes();
    if (Text_free_healCount) Text_free_healCount->setText(IslandsDataSet::FormatFreeHealCountText(remain, max));
    if (free_healCount_UITypeSetting)
        free_healCount_UITypeSetting->active(IslandsRosterRules::GetFreeHealCountActiveIndex(remain));
}

void PopupBattleInfoIsland::OnClickFreeHealBtn() {
    if (_freeHealRequesting) return;
    UIManager::showYesnoPopup(IslandsDataSet::GetFreeHealConfirmText(), [this] {
        // Tested again on confirmation, because the first test was made when the question opened
        // and a request may have started since.
        if (_freeHealRequesting) return;
        _freeHealRequesting = true;
        Btn_free_heal->interactable = false;
        IslandsLogic::PartyFreeHeal(
            [this] {
                _freeHealRequesting = false;
                Btn_free_heal->interactable = true;
                BuildFreeHealCount();
                RefreshSelfHp();
            },
            [this] {
                // The flag and the button must be released on failure too, or the free heal would
                // stay blocked until the popup is closed.
                _freeHealRequesting = false;
                Btn_free_heal->interactable = true;
                BuildFreeHealCount();
            });
    });
}

// Keeps the first shortage met, which the closing toast names: if the undying item runs short and
// then the pills, Undying stays.
void PopupBattleInfoIsland::RememberShortage(Mode mode) {
    if (_recoverShortageMode == Mode::None) _recoverShortageMode = mode;
}

// A trial run that sends nothing: true as soon as one hero needs a medicine that is in stock. On
// the way it notes shortages, so that after a false result PlayRecoverResultToast can tell a lack
// of medicine from a party that needs none.
bool PopupBattleInfoIsland::HasRecoverTargetToUse() {
    auto w = IslandsDataSet::Wallet();
    for (int id : _recoverQueue) {
        auto h = IslandsDataSet::GetPlayerIslandsHero(id);
        if (!h) continue;
        if (h->IsDying()) {
            if (w && w->isl_undying_item >= 1) return true;
            RememberShortage(Mode::Undying);
        }
        int64_t cap = IslandsRosterRules::GetHealCap(h->max_hp_base);
        // A pill counts only below the cap: with a cap of 700, health 650 needs one and 700 does
        // not. A cap below 1 rules the hero out.
        if (cap >= 1 && h->hp < cap) {
            if (w && w->isl_heal_pill >= 1) return true;
            RememberShortage(Mode::Heal);
        }
    }
    return false;
}

void PopupBattleInfoIsland::OnClickRecoverAllBtn() {
    if (_recoverRunning) return;
    _recoverQueue.clear();
    // Empty places and repeated ids are left out, so {12, 0, 12, 7} queues 12 and 7.
    for (int id : IslandsDataSet::GetPartySlotHeroIds(_selectedPartySlot))
        if (id > 0 && std::find(_recoverQueue.begin(), _recoverQueue.end(), id) == _recoverQueue.end())
            _recoverQueue.push_back(id);
    if (_recoverQueue.empty()) return toast("ISLANDS.RECOVER_NO_HERO", "编队中没有Tarrant");
    _recoverCount = 0;
    // Must be cleared before the trial run, as RememberShortage does not overwrite a value kept
    // from an earlier tap.
    _recoverShortageMode = Mode::None;
    if (!HasRecoverTargetToUse()) return PlayRecoverResultToast();
    if (NoEmptySlotPromptSave::ShouldSkipPrompt(PopupCommonTodayNoPromptKind::IslandsRecoverAll))
        return StartRecoverBatch();
    auto p = PopupCommon::makeParam(
        CommonPopupType::YesOrNo,
        Locale::get("ISLANDS.MEDICINE_RECOVER_CONFIRM", "将依次使用不死药与治疗药恢复本编队的Tarrant，确定吗？"),
        [this] { StartRecoverBatch(); }, nullptr, Locale::get("COMMON.CONFIRM"), Locale::get("COMMON.CANCEL"));
    // Has to be the same kind ShouldSkipPrompt is asked about above, so that the prompt and the
    // check refer to one setting.
    p->set("today_no_prompt_kind", PopupCommonTodayNoPromptKind::IslandsRecoverAll);
    UIManager::show(UI::Type::CommonPopup, p);
}

void PopupBattleInfoIsland::StartRecoverBatch() {
    // The confirmation may come after the popup was closed; CancelRecoverBatch has emptied the
    // queue by then, so nothing starts.
    if (_recoverRunning || _recoverQueue.empty()) return;
    _recoverRunning = true;
    _recoverCount = 0;
    // The trial run may have noted a shortage before it found a usable medicine, so the batch
    // starts its own record.
    _recoverShortageMode = _recoverLastMode = Mode::None;
    _recoverIndex = 0;
    _recoverRequestCount = 0;
    _recoverUndyingSkipped.clear();
    _recoverRejected.clear();
    StepRecoverBatch();
}

// Sends at most one request and returns; its answer calls this again with _recoverIndex unchanged,
// so the same hero is looked at afresh. A dying hero first gets the undying item; once it is no
// longer dying, pills follow one by one while its health is below the cap, and then the next hero
// has its turn.
void PopupBattleInfoIsland::StepRecoverBatch() {
    if (!_recoverRunning) return;
    // Read anew at each step, since the medicine used by the step before changes the stock.
    auto w = IslandsDataSet::Wallet();
    for (; _recoverIndex < _recoverQueue.size(); ++_recoverIndex) {
        int id = _recoverQueue[_recoverIndex];
        auto h = IslandsDataSet::GetPlayerIslandsHero(id);
        if (!h) continue;
        if (h->IsDying() && !_recoverUndyingSkipped.count(id) &&
            !_recoverRejected.count(MakeRecoverKey(id, Mode::Undying))) {
            if (w && w->isl_undying_item >= 1) return SendRecoverRequest(id, Mode::Undying);
            // Without the undying item the hero is marked, so that later steps do not try it
            // again, and the check for a pill still follows.
            _recoverUndyingSkipped.insert(id);
            RememberShortage(Mode::Undying);
        }
        int64_t cap = IslandsRosterRules::GetHealCap(h->max_hp_base);
        if (cap >= 1 && h->hp < cap && !_recoverRejected.count(MakeRecoverKey(id, Mode::Heal))) {
            if (w && w->isl_heal_pill >= 1) return SendRecoverRequest(id, Mode::Heal);
            RememberShortage(Mode::Heal);
        }
    }
    FinishRecoverBatch("");
}

void PopupBattleInfoIsland::SendRecoverRequest(int heroId, Mode mode) {
    // The limit ends a batch whose answers keep succeeding without bringing the heroes to their
    // caps. It finishes without an error code, like a batch that has run through.
    if (_recoverRequestCount >= RecoverMaxRequests) return FinishRecoverBatch("");
    // Noted because a failure answer carries only a code; the mode, with _recoverIndex, tells
    // which request it belongs to.
    _recoverLastMode = mode;
    ++_recoverRequestCount;
    auto ok = [this] { AfterRecoverOk(); };
    auto fail = [this](const std::string& code) { AfterRecoverFail(code); };
    if (mode == Mode::Undying)
        IslandsLogic::Undying(heroId, ok, fail, true);
    else
        IslandsLogic::Heal(heroId, ok, fail, true);
}

void PopupBattleInfoIsland::AfterRecoverOk() {
    // An answer arriving after the popup was closed finds the batch cancelled and goes no further.
    if (!_recoverRunning) return;
    ++_recoverCount;
    RefreshSelfHp();
    StepRecoverBatch();
}

// These codes say that the hero does not need the medicine, which concerns that one request and is
// no reason to stop the whole batch.
bool PopupBattleInfoIsland::IsRecoverSkipError(const std::string& code) {
    return code == "islands_hero_hp_full" || code == "islands_hero_hp_healthy" || code == "islands_hero_not_dying";
}

void PopupBattleInfoIsland::AfterRecoverFail(const std::string& code) {
    if (!_recoverRunning) return;
    if (IsRecoverSkipError(code)) {
        // Without this mark the next step would find the same hero in the same state and send the
        // refused request again. Only this medicine is barred for the hero; the other may still be
        // used.
        if (_recoverIndex < _recoverQueue.size())
            _recoverRejected.insert(MakeRecoverKey(_recoverQueue[_recoverIndex], _recoverLastMode));
        return StepRecoverBatch();
    }
    // Any other failure ends the batch, leaving the remaining heroes untreated.
    FinishRecoverBatch(code, true);
}

void PopupBattleInfoIsland::FinishRecoverBatch(const std::string& code, bool failed) {
    // Shared end of a batch, whether it ran through, reached the request limit or failed.
    // _recoverShortageMode and _recoverLastMode are left standing because the toasts below read
    // them.
    _recoverRunning = false;
    _recoverQueue.clear();
    _recoverUndyingSkipped.clear();
    _recoverRejected.clear();
    RefreshSelfHp();
    // A failure that names no code (a dropped connection) is told as a failure too, not as a batch with nothing to do.
    if (failed || !code.empty()) return IslandsLogic::PlayMedicineFailToast(code, _recoverLastMode);
    // A batch with at least one success ends without a toast, even if a medicine ran out on the
    // way; the refreshed health shows the result.
    if (_recoverCount == 0) PlayRecoverResultToast();
}

void PopupBattleInfoIsland::PlayRecoverResultToast() {
    // No shortage noted means no hero in the party needed a medicine; otherwise the toast names
    // the first one that was lacking.
    if (_recoverShortageMode == Mode::None) return IslandsLogic::PlayMedicineNoTargetToast();
    IslandsLogic::PlayMedicineEmptyToast(_recoverShortageMode);
}

// Unlike FinishRecoverBatch it neither redraws nor shows a toast, as the popup is closing. A
// request already sent is not called back; its answer is ignored through _recoverRunning.
void PopupBattleInfoIsland::CancelRecoverBatch() {
    _recoverRunning = false;
    _recoverQueue.clear();
    _recoverUndyingSkipped.clear();
    _recoverRejected.clear();
}

void PopupBattleInfoIsland::OnClickBuyTicketBtn() {
    OpenIslandsTicketPurchase([this] { BuildTicket(); });
}

void PopupBattleInfoIsland::OnClickShopBtn() {
    // The shop opens only after its data has arrived. The callback captures nothing from this
    // popup, so it does not matter whether the popup is still there.
    IslandsLogic::ShopPage([] { UIManager::show(UI::Type::PopupIslandShop, nullptr, true); }, nullptr);
}

}  // namespace features
