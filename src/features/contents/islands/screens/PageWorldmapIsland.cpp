/*
 * Runs the islands map page: it lays the islands out as a scrolling zigzag, opens the other
 * islands screens and keeps the map up to date while it is shown. Cells are built from the data
 * set by BuildSlots, which either refreshes them where the player has scrolled or places the list
 * anew. On activation the page draws what is held, then asks for the map unless it was fetched
 * ahead, and AfterMapLoaded draws the reply; lateUpdate repeats the request a minute after the
 * last one. A few flags carry the scroll decision across a battle, from onDeactivate through
 * onActivate to AfterActivate. Replies can arrive after the page is left, so the handlers that
 * redraw the map or open the roster check that it is still active.
 */
#include "features/contents/islands/screens/PageWorldmapIsland.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Tween.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/IslandsTicketPurchase.h"
#include "features/contents/islands/screens/IslandsWithdraw.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/session/FailureStreak.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::SoundManager;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

/// The periodic refreshes of the map that failed in a row: the next one a minute later asks again, and the third in a
/// row tells the player once that the map shown may be out of date.
foundation::FailureStreak& mapRefreshFailures() {
    // The counter is one for the whole run of the program and outlives a visit to the page. That
    // is why onActivate sets it back.
    static foundation::FailureStreak streak(3, "ISLANDS.MAP_REFRESH_FAILED");
    return streak;
}

void endLoading(LoadingType type) {
    // Ends a loading screen only when one of that kind is running, so callers needn't know which
    // one brought them here.
    if (LoadingManager::GetNowLoading(type)) LoadingManager::endLoading(type);
}

/// Before the sign-in there is no game server to ask: the page draws what the data set holds.

bool isHeld(IslandsStatus s) { return s == IslandsStatus::SelfOccupied || s == IslandsStatus::OtherOccupied; }

void showKeep(UI::Type type, ParamRef param = nullptr) { UIManager::show(type, std::move(param), true); }

// The decorations are started and stopped by these ids. Each tween needs its own, or killing one
// would stop another.
const char* kCloud1Tween = "islands_map_cloud1";
const char* kCloud2Tween = "islands_map_cloud2";
const char* kWaterTween = "islands_map_water";

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// One island

ParamRef SlotWorldmapIsland::MakeParam(int islandId, ClickCb clickCb, int groupIndex) {
    auto p = std::make_shared<UIParam>();
    p->set("island_id", islandId);
    p->set("click_cb", std::move(clickCb));
    p->set("group_index", groupIndex);
    return p;
}

ParamRef SlotWorldmapIsland::MakeEmptyParam() {
    auto p = std::make_shared<UIParam>();
    // A filler cell for the zigzag: it carries an id that stands for no island and no tap
    // callback.
    p->set("island_id", EMPTY_ISLAND_ID);
    p->set("group_index", -1);
    return p;
}

void SlotWorldmapIsland::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisButton->onClick.add(*this, [this] {
        // Cells are recycled, so the handler reads the callback and the id at the moment of the
        // tap and not when it was added. Filler cells have no island id and do nothing.
        if (_clickCb && _islandId > 0) _clickCb(_islandId);
    });
    _withdrawBtn->onClick.add(*this, [this] { OnClickWithdraw(); });
    // Fills in twelve names, kind by kind in the order held, free, locked, unless the list already
    // has entries. OnActivate works out its index from exactly this order.
    if (_slotSprites.empty())
        for (int kind = 1; kind <= 4; ++kind)
            for (const char* state : {"held", "free", "locked"})
                _slotSprites.push_back("islands_map_" + std::to_string(kind) + "_" + state);
}

void SlotWorldmapIsland::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _islandId = param.getOr<int>("island_id", EMPTY_ISLAND_ID);
    _clickCb = param.getOr<ClickCb>("click_cb", nullptr);
    _groupIndex = param.getOr<int>("group_index", -1);
    auto island = _islandId > 0 ? IslandsDataSet::GetIsland(_islandId) : nullptr;
    // Filler cells and unknown islands end here with every part switched off. All of it has to be
    // reset, since the recycled cell may have shown an island before, and _smallIslandsId goes to
    // 0 so that a withdraw does nothing.
    if (!island) {
        _emptyObj->setActive(false);
        Txt_Name->setText("");
        _thisButton->interactable = false;
        _levelBgImage->color = engine::Color{1, 1, 1, 1};
        Slider_HP->setValue(0);
        tUITypeSetting->gameObject().setActive(false);
        _party1Obj->setActive(false);
        _party2Obj->setActive(false);
        _withdrawBtn->gameObject().setActive(false);
        bg_defeat->setActive(false);
        _currentObj->setActive(false);
        _smallIslandsId = 0;
        return;
    }
    gameObject().setActive(true);
    _smallIslandsId = island->smallIslandsId;
    _emptyObj->setActive(true);
    auto stage = IslandsDataSet::GetPveStage(_smallIslandsId);
    // Without a stage the island is drawn as kind 1. The state is 0 for held, 1 for free and 2 for
    // any other status.
    int kind = stage ? stage->small_islands_resource : 1;
    int state = island->status == IslandsStatus::Unoccupied ? 1 : isHeld(island->status) ? 0 : 2;
    // A kind the pictures do not cover leaves the picture as it is.
    int sprite = 3 * (kind - 1) + state;
    if (sprite >= 0 && sprite < static_cast<int>(_slotSprites.size()))
        _slotImage->setSprite(_slotSprites[static_cast<size_t>(sprite)]);
    // The label is the stage's number; the island's own name is used only when there is no stage.
    Txt_Name->setText(stage ? std::to_string(stage->small_islands_id) : island->name);
    _thisButton->interactable = true;
    bool held = isHeld(island->status);
    _levelBgImage->color = held ? LevelBgGrayColor : engine::Color{1, 1, 1, 1};
    bg_defeat->setActive(held);
    _currentObj->setActive(_smallIslandsId == IslandsDataSet::GetPlayableTopLayer());
    float r = IslandsDataSet::GetIslandNpcHpRatio(island.get());
    Slider_HP->setValue(r);
    // The health display is shown only while the island isn't held; a held one gets the grey level
    // background and the defeat mark instead.
    tUITypeSetting->gameObject().setActive(!held);
    // The ratio is turned into whole numbers for the colour rule: 0.4567 becomes 4567 of 10000.
    // Rounding down keeps a value just under a threshold from being lifted onto it.
    tUITypeSetting->active(IslandsRosterRules::GetHpColorIndex(static_cast<int64_t>(std::floor(r * 10000)), 10000));
    int slot = IslandsDataSet::GetStationPartySlot(_smallIslandsId);
    _party1Obj->setActive(slot == 1);
    _party2Obj->setActive(slot == 2);
    // Withdrawing needs both: the island is held by the player and one of the player's parties
    // stands on it. A slot of 0 or less means no party.
    _withdrawBtn->gameObject().setActive(island->status == IslandsStatus::SelfOccupied && slot > 0);
}

void SlotWorldmapIsland::OnClickWithdraw() {
    if (_smallIslandsId <= 0) return;
    // The yes withdraws the island the question was asked for: a refresh of the map while the question is open may
    // give this cell another island.
    int island = _smallIslandsId;
    ConfirmIslandsWithdraw([island] { return island; }, nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// The page

void PageWorldmapIsland::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    Btn_Home->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    Btn_Close->onClick.add(*this, [this] { onBack(); });
    _revenueBtn->onClick.add(*this, [] { showKeep(UI::Type::PopupIslandRevenueReward); });
    // The shop opens from the success callback, so its data has arrived by then. On a failure
    // nothing is opened here.
    _shopBtn->onClick.add(*this, [] { IslandsLogic::ShopPage([] { showKeep(UI::Type::PopupIslandShop); }, nullptr); });
    Btn_islandPass->onClick.add(*this, [] { showKeep(UI::Type::PagePassIsland); });
    _stageDifficultyBtn->onClick.add(*this, [] { showKeep(UI::Type::PopupIslandDifficultyChoose); });
    _reportBtn->onClick.add(
        *this, [] { IslandsLogic::BattleLogList(0, 0, 20, [] { showKeep(UI::Type::PopupIslandReport); }, nullptr); });
    _heroBtn->onClick.add(*this, [] {
        IslandsLogic::RosterPage(
            [] {
                IslandsLogic::RosterGet(
                    [] {
                        // Which roster window opens is decided after both replies, because the
                        // choice rests on the data set's roster state at that moment.
                        auto view = IslandsRosterRules::ResolveView(IslandsDataSet::IsRosterConfirmed(),
                                                                    IslandsDataSet::IsRosterSelectableFull());
                        showKeep(view == IslandsRosterView::Get ? UI::Type::PopupIslandRosterGet
                                                                : UI::Type::PopupIslandRosterSet);
                    },
                    nullptr);
            },
            nullptr);
    });
    _rankBtn->onClick.add(
        *this, [] { IslandsLogic::RankList("group", [] { showKeep(UI::Type::PageIslandRanking); }, nullptr); });
    Btn_Formation->onClick.add(*this, [] { showKeep(UI::Type::PopupPartyEditIsland); });
    // Buttons checked like this one may be absent from the layout; the ones used without a check
    // must be there.
    if (Btn_concentrate)
        Btn_concentrate->onClick.add(
            *this, [] { IslandsLogic::RosterGet([] { showKeep(UI::Type::PopupIslandConcentrateSelect); }, nullptr); });
    if (_collectBtn)
        _collectBtn->onClick.add(*this, [this] {
            IslandsLogic::ConcentrateCollectPage(
                0,
                [this] {
                    BuildCollectRedDot();
                    UIManager::show(UI::Type::PageIslandConcentrateCollect, nullptr, false);
                },
                nullptr);
        });
    Btn_Gift->onClick.add(*this, [] {
        UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(IslandsGiftPackageId), false);
    });
    if (_ruleBtn)
        _ruleBtn->onClick.add(*this, [] {
            UIManager::show(UI::Type::PopupCommonRule,
                            PopupCommonRule::MakeParam("ISLANDS_RULE_TITLE", "ISLANDS_RULE_DESC"));
        });
    if (Btn_BuyTicket) Btn_BuyTicket->onClick.add(*this, [this] { OnClickBuyTicket(); });
    _enumSlot->OnCreate(Target::IslHealPill, false);
    _enumSlot1->OnCreate(Target::IslUndyingItem, false);
    if (EnumSlot_2) EnumSlot_2->OnCreate(Target::IslTicket, false);
    // The values are written after all the counters have been created with their item kind.
    BuildEnums();
    InitSlots(*_stageScroll, *_tempSlot, 7);
    // BuildSlots always makes rows of exactly four cells, so this number and its padding have to
    // change together.
    _stageScroll->columns = 4;
    float rowHeight = 176;
    // The template's height is used, or 176 without a rectangle. It is held at 1 or more, as
    // BuildSlots divides by the row height.
    if (auto* rt = _tempSlot->rectTransform()) rowHeight = std::max(1.0f, rt->preferredSize().y);
    _stageScroll->rowSize = [rowHeight](int) { return rowHeight; };
    UIManager::load(UI::Type::PopupBattleInfoIsland);
    UIManager::load(UI::Type::PopupPartyEditIsland);
    // The resting places are read before any tween has moved the pictures. Both the start and the
    // stop of the decorations go back to them.
    if (_cloud1) _cloud1Start = _cloud1->anchoredPosition();
    if (_cloud2) _cloud2Start = _cloud2->anchoredPosition();
    if (_waterImage) _waterStart = _waterImage->anchoredPosition();
    _seasonTimer.setTickCallback([this] { BuildSeasonTime(); });
    // With the game away past the season's end the countdown ends without a tick: the end draws the text again.
    _seasonTimer.setCompleteCallback([this] { BuildSeasonTime(); });
}

void PageWorldmapIsland::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    endLoading(LoadingType::Transparent);
    endLoading(LoadingType::CommonWhite);
    SoundManager::SetStageMuteState(true);
    SoundManager::PlayContentBgm(true, "bgm_coast");
    IslandsDataSet::SelectedStageDifficulty = -1;
    IslandsDataSet::EnsureIslandsParty();
    // Each of these has its counterpart in onDeactivate; one added here has to be added there too.
    MM::sub(MMKey::PartyEditClose, this, &PageWorldmapIsland::OnPartyEditClose);
    MM::sub(MMKey::IslandsShopBuy, this, &PageWorldmapIsland::BuildEnums);
    MM::sub(MMKey::IslandsWalletChanged, this, &PageWorldmapIsland::BuildEnums);
    MM::sub(MMKey::IslandsStationChanged, this, &PageWorldmapIsland::RefreshIslandList);
    MM::sub(MMKey::IslandsConcentrateCollectChanged, this, &PageWorldmapIsland::BuildCollectRedDot);
    MM::sub(MMKey::IslandsPassChanged, this, &PageWorldmapIsland::BuildPassRedDot);
    MM::sub(MMKey::IslandsMissionChanged, this, &PageWorldmapIsland::BuildPassRedDot);
    BuildEnums();
    BuildCollectRedDot();
    BuildPassRedDot();
    if (IslandsUtil::Online())
        IslandsLogic::EnsureConcentrateCollectData(true, [this] { BuildCollectRedDot(); }, nullptr);
    // The request is handed on to the flag that AfterActivate reads, so the jump to the newest
    // island happens after the page is fully shown.
    if (_repositionToLatestOnNextActivate) {
        _repositionToLatestOnNextActivate = false;
        _repositionToLatestAfterBattle = true;
    }
    // Coming back from a battle keeps the scroll position for now. Any other opening asks for a
    // jump, which stays wanted until a build finds the newest island above the last row or the map
    // has loaded.
    if (!_keepBattleScroll) _needInitialJump = true;
    BuildSlots(_keepBattleScroll);
    // The refreshes count in a row while the page stays open.
    mapRefreshFailures().succeeded();
    // A map fetched ahead is used up here and spares the request. Otherwise both the success and
    // the failure lead to AfterMapLoaded, so a failed request still draws what the data set holds.
    if (IslandsDataSet::TryConsumeMapPrefetch() || !IslandsUtil::Online())
        AfterMapLoaded();
    else
        IslandsLogic::Map([this] { AfterMapLoaded(); }, [this] { AfterMapLoaded(); });
    StartDecorations();
    if (_background) _backgroundStart = _background->anchoredPosition();
    BuildSeasonTime();
    BuildDifficultyText();
    BuildAdditionText();
}

void PageWorldmapIsland::ReturnFromBattle() {
    // The switch happens behind the loading screen: the lobby is left, combat goes back to its
    // stage state, and then the page is shown. AfterActivate of that page ends this loading
    // screen.
    LoadingManager::startLoading(LoadingType::Common, [] {
        if (CombatLobbyMain::isLobbyState()) CombatLobbyMain::LeaveLobby();
        if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::Stage);
        UIManager::show(UI::Type::PageWorldmapIsland);
    });
}

void PageWorldmapIsland::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    endLoading(LoadingType::Common);
    // After a battle the cells are first redrawn in place, then the second flag places the list at
    // the newest island. The order matters, as the later build decides the final position.
    if (_keepBattleScroll) BuildSlots(true);
    if (_repositionToLatestAfterBattle) {
        _repositionToLatestAfterBattle = false;
        BuildSlots(false);
    }
    TryAutoOpenRosterSetIfNotFull();
    // Starts the minute from here, so the first periodic refresh doesn't follow at once on the
    // request made by onActivate.
    _lastPeriodicMapRefreshAt = engine::Time::unscaledTime;
}

void PageWorldmapIsland::onDeactivate() {
    // Leaving while combat is in islands mode means leaving for a battle. The scroll position is
    // then kept, and the music and the stage mute below stay as they are.
    _keepBattleScroll = CombatMain::IsIslandsMode();
    _repositionToLatestAfterBattle = _keepBattleScroll;
    MM::unsub(MMKey::PartyEditClose, this, &PageWorldmapIsland::OnPartyEditClose);
    MM::unsub(MMKey::IslandsShopBuy, this, &PageWorldmapIsland::BuildEnums);
    MM::unsub(MMKey::IslandsWalletChanged, this, &PageWorldmapIsland::BuildEnums);
    MM::unsub(MMKey::IslandsStationChanged, this, &PageWorldmapIsland::RefreshIslandList);
    MM::unsub(MMKey::IslandsConcentrateCollectChanged, this, &PageWorldmapIsland::BuildCollectRedDot);
    MM::unsub(MMKey::IslandsPassChanged, this, &PageWorldmapIsland::BuildPassRedDot);
    MM::unsub(MMKey::IslandsMissionChanged, this, &PageWorldmapIsland::BuildPassRedDot);
    IslandsDataSet::PendingReopenPartyEditIsland = false;
    // Outdates a roster request still on its way, so its reply can't open a window after the page
    // is left.
    ++_rosterAutoOpenToken;
    StopDecorations();
    _seasonTimer.tickOff();
    if (!_keepBattleScroll) {
        SoundManager::PlayContentBgm(false, "bgm_coast");
        SoundManager::SetStageMuteState(false);
    }
    PageWorldmapContents::onDeactivate();
}

void PageWorldmapIsland::onBack() {
    // One press closes one thing: the party window first, then the battle window, and the page
    // only when neither is open.
    if (UIManager::isActive(UI::Type::PopupPartyEditIsland)) return UIManager::hide(UI::Type::PopupPartyEditIsland);
    if (UIManager::isActive(UI::Type::PopupBattleInfoIsland)) return UIManager::hide(UI::Type::PopupBattleInfoIsland);
    PageWorldmapContents::onBack();
}

// ---- the list ----

void PageWorldmapIsland::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotWorldmapIsland>();
    // The list may ask for a cell that the latest build no longer has, or for an object without
    // the component; both are passed over.
    if (!s || index < 0 || index >= static_cast<int>(_cells.size())) return;
    _cells[static_cast<size_t>(index)]->set("idx", index);
    s->OnActivate(*_cells[static_cast<size_t>(index)]);
}

void PageWorldmapIsland::BuildSlots(bool inPlace) {
    // The resolved index counts from 0 and the islands' difficulties from 1, so index 0 selects
    // difficulty 1. While no difficulty data is held, every island is kept.
    int difficulty = IslandsDataSet::ResolveCurrentDifficultyIndex() + 1;
    std::vector<std::shared_ptr<IslandsInfo>> islands;
    for (auto& i : IslandsDataSet::IslandList())
        if (i && (!IslandsDataSet::HasIslandDifficultyData() ||
                  IslandsDataSet::GetIslandDifficulty(i->smallIslandsId) == difficulty))
            islands.push_back(i);
    stableSort(islands, [](const auto& a, const auto& b) { return a->orderNo < b->orderNo; });
    auto onClick = [this](int id) { OnClickIslandSlot(id); };
    std::vector<std::vector<ParamRef>> rows;
    // Three islands go into each row of four cells, and every second row starts with a filler,
    // which makes the zigzag. Seven islands give 1 2 3 _, then _ 4 5 6, then 7 _ _ _. The group
    // index is the place among the three, 0 to 2, not the column.
    for (size_t k = 0; k < islands.size(); k += 3) {
        std::vector<ParamRef> row;
        if (rows.size() % 2 == 1) row.push_back(SlotWorldmapIsland::MakeEmptyParam());
        for (size_t j = k; j < std::min(islands.size(), k + 3); ++j)
            row.push_back(SlotWorldmapIsland::MakeParam(islands[j]->islandId, onClick, static_cast<int>(j - k)));
        while (row.size() < 4) row.push_back(SlotWorldmapIsland::MakeEmptyParam());
        rows.push_back(std::move(row));
    }
    _cells.clear();
    // The rows are added in reverse, so the first islands end up at the bottom. In the example of
    // seven, the row with island 7 comes first and island 1 stands at cell 8 of 12.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) _cells.insert(_cells.end(), it->begin(), it->end());
    int n = static_cast<int>(_cells.size());
    // A refresh redraws the cells and leaves the scroll position alone; everything after this
    // serves a new placement only.
    if (inPlace) {
        _stageScroll->refresh(n);
        return;
    }
    // Looks for the cell of the newest playable island. Without a playable layer, or when the
    // island belongs to another difficulty, t stays at -1.
    int top = IslandsDataSet::GetPlayableTopLayer();
    int t = -1;
    if (top > 0)
        for (int i = 0; i < n; ++i) {
            int id = _cells[static_cast<size_t>(i)]->getOr<int>("island_id", 0);
            auto island = id > 0 ? IslandsDataSet::GetIsland(id) : nullptr;
            if (island && island->smallIslandsId == top) {
                t = i;
                break;
            }
        }
    // The first cell of the last row: 12 cells give 8. If the newest island is in that row or
    // wasn't found, start stays on the last cell, 11, and the list opens at its bottom row.
    int last = n < 1 ? 0 : ((n - 1) / 4) * 4;
    int start = std::max(0, n - 1);
    if (t >= 0 && t < last) {
        // As many rows as the view shows, and a quarter of them as a margin above the newest island.
        float rowHeight = _stageScroll->rowSize ? _stageScroll->rowSize(0) : 0;
        float viewHeight = _stageScroll->gameObject().getComponent<engine::RectTransform>()
                               ? _stageScroll->gameObject().getComponent<engine::RectTransform>()->size().y
                               : 0;
        // Counts the whole rows that fit: a view of 900 with rows of 176 and a spacing of 4 gives
        // 5. A height that isn't known yet gives 0 and avoids the division.
        int v = rowHeight > 0 && viewHeight > 0
                    ? std::max(1, static_cast<int>(std::floor(viewHeight / (rowHeight + _stageScroll->spacing))))
                    : 0;
        int m = std::max(0, v / 4);
        start = std::max(0, t - m);
        _needInitialJump = false;
    }
    // start counts cells while the list is placed by row, hence the division by four: cell 11 is
    // in row 2. An empty list gives 0.
    _stageScroll->build(n, std::max(0, start) / 4);
}

void PageWorldmapIsland::RefreshIslandList() { BuildSlots(true); }

void PageWorldmapIsland::RefreshStageDifficulty() {
    BuildDifficultyText();
    // Another difficulty brings another set of islands, so the old scroll position has no meaning
    // and the list is placed anew.
    BuildSlots(false);
}

void PageWorldmapIsland::AfterMapLoaded() {
    if (!UIManager::isActive(UI::Type::PageWorldmapIsland)) return;
    // Both flags are copied before they are cleared. The first load after an opening or a battle
    // may place the list, while later refreshes find both flags false and leave the player where
    // he has scrolled to.
    bool jump = _needInitialJump, keep = _keepBattleScroll;
    _needInitialJump = false;
    BuildSlots(!jump && !keep);
    BuildDifficultyText();
    BuildAdditionText();
    _keepBattleScroll = false;
    TryAutoOpenRosterSetIfNotFull();
}

// ---- taps ----

void PageWorldmapIsland::OpenBattleInfo(int islandId) {
    showKeep(UI::Type::PopupBattleInfoIsland, PopupBattleInfoIsland::MakeParam(islandId));
}

void PageWorldmapIsland::OnClickIslandSlot(int islandId) {
    auto island = IslandsDataSet::GetIsland(islandId);
    if (!island) return UIManager::playToast(Locale::get("ISLANDS.ISLAND_LOCKED", "岛屿未解锁"));
    auto open = [this, islandId] { OpenBattleInfo(islandId); };
    // A locked island skips the detail request and the redraw. The party is still fetched, and the
    // window opens whether that works or not, since the same callback is given for both outcomes.
    if (island->status == IslandsStatus::Locked) return IslandsLogic::PartyGet(open, open);
    IslandsLogic::Info(
        islandId,
        [this, open] {
            // The detail reply may have changed the island's status, so the cells are redrawn in
            // place before the window opens. If the detail request fails, the window stays closed.
            RefreshIslandList();
            IslandsLogic::PartyGet(open, open);
        },
        nullptr, false);
}

bool PageWorldmapIsland::CanAutoOpenRosterSet() const {
    if (!UIManager::isActive(UI::Type::PageWorldmapIsland)) return false;
    // A window waiting to be reopened comes first; the roster must not push in before it.
    if (IslandsDataSet::PendingReopenBattleInfoIsland || IslandsDataSet::PendingReopenPartyEditIsland) return false;
    for (auto t : {UI::Type::PopupIslandRosterSet, UI::Type::PopupIslandRosterGet, UI::Type::PopupBattleInfoIsland,
                   UI::Type::PopupBattleResultIsland, UI::Type::PopupPartyEditIsland})
        if (UIManager::isActive(t)) return false;
    return true;
}

void PageWorldmapIsland::TryAutoOpenRosterSetIfNotFull() {
    if (!CanAutoOpenRosterSet() || !IslandsUtil::Online()) return;
    // Only the latest request may open the window. An opening can ask twice, from AfterMapLoaded
    // and from AfterActivate: with tokens 1 and 2 the reply to the first is dropped.
    int token = ++_rosterAutoOpenToken;
    IslandsLogic::RosterGet(
        [this, token] {
            // The conditions are checked again because the player may have opened a window or left
            // while the reply was on its way.
            if (token != _rosterAutoOpenToken || !CanAutoOpenRosterSet()) return;
            if (!IslandsDataSet::IsRosterSelectableFull()) showKeep(UI::Type::PopupIslandRosterSet);
        },
        nullptr);
}

void PageWorldmapIsland::OnPartyEditClose() {
    // With both flags set, this close reopens the party window and returns, and the battle window
    // waits for the next close. The flag is cleared first, so that one request reopens the window
    // once.
    if (IslandsDataSet::PendingReopenPartyEditIsland) {
        IslandsDataSet::PendingReopenPartyEditIsland = false;
        showKeep(UI::Type::PopupPartyEditIsland);
        return;
    }
    if (IslandsDataSet::PendingReopenBattleInfoIsland) {
        IslandsDataSet::PendingReopenBattleInfoIsland = false;
        OpenBattleInfo(IslandsDataSet::PendingReopenBattleInfoIslandId);
    }
}

void PageWorldmapIsland::OnClickBuyTicket() {
    OpenIslandsTicketPurchase([this] { BuildEnums(); });
}

// ---- labels ----

void PageWorldmapIsland::BuildEnums() {
    // Without a wallet the counters show 0. It runs at creation, on activation and on both the
    // shop and the wallet messages.
    auto w = IslandsDataSet::Wallet();
    _enumSlot->BuildValue(BBNumber(w ? w->isl_heal_pill : 0));
    _enumSlot1->BuildValue(BBNumber(w ? w->isl_undying_item : 0));
    if (EnumSlot_2) EnumSlot_2->BuildValue(BBNumber(w ? w->isl_ticket : 0));
}

void PageWorldmapIsland::BuildPassRedDot() {
    if (islandPassReddot) islandPassReddot->setActive(IslandsDataSet::HasIslandsPassEntryRedDot());
}

void PageWorldmapIsland::BuildCollectRedDot() {
    if (_collectRedDot) _collectRedDot->setActive(IslandsDataSet::HasConcentrateCollectReward());
}

void PageWorldmapIsland::BuildDifficultyText() {
    if (!_stageDifficultyText) return;
    int i = IslandsDataSet::ResolveCurrentDifficultyIndex();
    std::string name = IslandsDataSet::GetDifficultyName(i + 1);
    // A difficulty without a name borrows the name of the highest one. The name appears only in
    // the text given next to the key; for index 0 the key ends in 1.
    if (name.empty()) name = IslandsDataSet::GetDifficultyName(IslandsDataSet::MaxIslandDifficulty());
    _stageDifficultyText->setText(
        Locale::get("ISLANDS.STAGE_DIFFICULTY_" + std::to_string(i + 1), "当前难度：" + name));
}

void PageWorldmapIsland::BuildAdditionText() {
    // The bonus is held as a fraction, so 0.05 is formatted as 5. Only the attack bonus is read.
    float b = static_cast<float>(IslandsDataSet::GetPveStageHoldBonus(foundation::StatType::Atk));
    Text_addition->setText(Locale::format(Locale::get("ISLANDS.MAIN_WORLD_ADDITION", "主世界加成：{0}"),
                                          {ZUtil::generalNumberPercent(b * 100)}));
}

void PageWorldmapIsland::BuildSeasonTime() {
    auto season = IslandsDataSet::Season();
    // Without a season the end is 0: the countdown stops, and SeasonLeftText still gets the 0 and
    // supplies the text.
    int64_t end = season ? season->end_at : 0;
    if (end <= 0)
        _seasonTimer.tickOff();
    else
        // Set on every drawing: the page stops the countdown when it is left for a battle, and a countdown that kept
        // its end from before would never tick again when the page comes back.
        _seasonTimer.setTime(end);
    _timeText->setText(IslandsUtil::SeasonLeftText(end));
}

// ---- the sea ----

void PageWorldmapIsland::StartDecorations() {
    float cloudHalf = 0;
    // Takes half the drawn width of the wider cloud, scale included: 200 wide at scale 1.5 gives
    // 150. Both clouds use this value, so they cover the same distance in the same time and keep
    // their spacing.
    for (auto* c : {(_cloud1 ? _cloud1.get() : nullptr), (_cloud2 ? _cloud2.get() : nullptr)})
        if (c) cloudHalf = std::max(cloudHalf, std::max(0.0f, c->size().x * c->gameObject().localScale().x * 0.5f));
    float screenHalf = 360;
    auto cloud = [&](engine::RectTransform* rt, engine::Vec2 start, float delay, const char* id) {
        if (!rt) return;
        // The page can be activated again, and two tweens on one cloud would pull it to different
        // places, so the old one goes first.
        engine::Tweens::kill(id);
        // With a margin of 20 and a half width of 150 the cloud runs from -530 to 530, out of
        // sight at both ends, so the jump back at the start of a new round isn't seen. The height
        // is the resting one throughout.
        float from = -(_cloudMargin + screenHalf + cloudHalf), to = cloudHalf + screenHalf + _cloudMargin;
        rt->setAnchoredPosition({from, start.y});
        auto t = engine::tween::value(rt->gameObject(), from, to, _cloudMoveTime,
                                      [rt, start](float x) { rt->setAnchoredPosition({x, start.y}); });
        t->id = id;
        t->easing = engine::Ease::Linear;
        t->loops = -1;
        t->delay = delay;
    };
    cloud((_cloud2 ? _cloud2.get() : nullptr), _cloud2Start, 0, kCloud2Tween);
    cloud((_cloud1 ? _cloud1.get() : nullptr), _cloud1Start, _cloud1Delay, kCloud1Tween);
    if (auto* w = (_waterImage ? _waterImage.get() : nullptr)) {
        engine::Tweens::kill(kWaterTween);
        // Puts the water back to its resting place before it starts, so its drift is measured from
        // there each time. Unlike the clouds it swings back and forth.
        w->setAnchoredPosition(_waterStart);
        auto start = _waterStart;
        auto t = engine::tween::value(w->gameObject(), start.x, start.x + _waterMoveDistance, _waterMoveTime,
                                      [w, start](float x) { w->setAnchoredPosition({x, start.y}); });
        t->id = kWaterTween;
        t->easing = engine::Ease::Linear;
        t->loops = -1;
        t->yoyo = true;
    }
}

void PageWorldmapIsland::StopDecorations() {
    // The tweens are killed before the pictures are put back, or a later step would move them away
    // again. Their callbacks also hold plain pointers to the pictures and must not outlive them.
    engine::Tweens::kill(kCloud1Tween);
    engine::Tweens::kill(kCloud2Tween);
    engine::Tweens::kill(kWaterTween);
    if (_cloud1) _cloud1->setAnchoredPosition(_cloud1Start);
    if (_cloud2) _cloud2->setAnchoredPosition(_cloud2Start);
    if (_waterImage) _waterImage->setAnchoredPosition(_waterStart);
}

void PageWorldmapIsland::lateUpdate() {
    if (!UIManager::isActive(UI::Type::PageWorldmapIsland)) return;
    double now = engine::Time::unscaledTime;
    // Uses unscaled time, so a slowed or paused game doesn't stretch the minute. The in-flight
    // flag keeps a slow reply from being overtaken by a second request; a request sent at 100 is
    // followed at 160 at the earliest, and only once it has been answered.
    if (!_periodicMapRefreshInFlight && now - _lastPeriodicMapRefreshAt >= 60 && IslandsUtil::Online()) {
        _lastPeriodicMapRefreshAt = now;
        _periodicMapRefreshInFlight = true;
        IslandsLogic::Map(
            [this] {
                // Both callbacks have to clear the flag; if one didn't, the periodic refresh would
                // stop for good.
                _periodicMapRefreshInFlight = false;
                mapRefreshFailures().succeeded();
                AfterMapLoaded();
                // An open battle window shows health from the same map data, so it is updated
                // after the map has been redrawn.
                if (auto* popup = UIManager::get<PopupBattleInfoIsland>(UI::Type::PopupBattleInfoIsland);
                    popup && UIManager::isActive(UI::Type::PopupBattleInfoIsland))
                    popup->RefreshSelfHpFromMap();
            },
            [this] {
                _periodicMapRefreshInFlight = false;
                mapRefreshFailures().failed();
            });
    }
    // The background moves up and down with the list's content, one to one, and its x stays fixed.
    // Doing this in the late update lets it follow the scrolling of the same frame.
    if (auto* bg = (_background ? _background.get() : nullptr))
        if (auto* content = _stageScroll->content())
            bg->setAnchoredPosition({_backgroundStart.x, _backgroundStart.y + content->anchoredPosition().y});
}

}  // namespace features
