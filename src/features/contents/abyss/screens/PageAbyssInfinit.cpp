/*
 * Draws the endless tower's page of floors and runs what the player can do there: choose a floor,
 * read its boss card, fight, sweep and buy tickets. Build reads the best floor and the sorted
 * floor list into _currentPageIndex, _currentLevel and _allLevelMonsterList, and the drawing
 * methods work from these. A tap on a floor goes through the slot's callbacks to SelectLevel and
 * then OnClickSlotBossInfo. Fights and sweeps first pass CanEnter and then go to AbyssLogic, whose
 * callbacks redraw the ticket counter. Message subscriptions live from onActivate to onDeactivate,
 * and showPage hides the home screens that onBack shows again.
 */
#include "features/contents/abyss/screens/PageAbyssInfinit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/contents/abyss/screens/PageAbyssDuck.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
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
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using D = AbyssDungeonDataSet;
using T = foundation::ResultItemTarget;

namespace {
// The fallback is handed to Locale::get along with the key; without one the key goes alone.
void toastKey(const std::string& key, std::optional<std::string_view> fallback = std::nullopt) {
    UIManager::playToast(Locale::get(key, fallback));
}

bool pageRelationshipLocked(int firstFloor) { return CollectionDataSet::IsAbyssPageRelationshipLocked(firstFloor); }
bool floorRelationshipLocked(int floor) { return CollectionDataSet::IsAbyssFloorRelationshipLocked(floor); }
int requiredRelationshipLevel(int floor) { return CollectionDataSet::GetRequiredRelationshipLevelForAbyssFloor(floor); }

// onActivate and onDeactivate both loop over these two lists, so a key added here is subscribed
// and unsubscribed together.
const MMKey kPartyKeys[] = {MMKey::AbyssPartyChange, MMKey::PartyFamiliarChange, MMKey::PartyEditClose};
const MMKey kPassKeys[] = {MMKey::PassContentsUpdate, MMKey::PassSeasonUpdate};
}  // namespace

// ---- one floor ----

ParamRef SlotAbyssInfiniteStage::MakeParam(int level, int currentLevel, FloorAction clickCb, FloorAction bossInfoCb,
                                           int bestFloor, bool relationshipLocked) {
    // A null callback is left out of the param, and OnActivate reads a missing one back as null,
    // so a slot can be made without either action.
    auto p = makeParam();
    p->set("level", level);
    p->set("current_level", currentLevel);
    if (clickCb) p->set("click_cb", clickCb);
    if (bossInfoCb) p->set("boss_info_cb", bossInfoCb);
    p->set("best_floor", bestFloor);
    p->set("relationship_locked", relationshipLocked);
    return p;
}

void SlotAbyssInfiniteStage::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisButton->onClick.add(*this, [this] {
        // The floor and both callbacks are copied before the first call. On the tower page the
        // click callback runs SelectLevel, which redraws the slots and so calls OnActivate on this
        // one, overwriting these members while the handler is still running.
        int floor = _level;
        auto click = _clickCb, info = _bossInfoCb;
        if (click) click(floor);
        if (info) info(floor);
    });
}

void SlotAbyssInfiniteStage::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _level = param.get<int>("level");
    _currentLevel = param.get<int>("current_level");
    _clickCb = param.getOr<FloorAction>("click_cb", nullptr);
    _bossInfoCb = param.getOr<FloorAction>("boss_info_cb", nullptr);
    _bestFloor = param.getOr<int>("best_floor", 0);
    _relationshipLocked = param.getOr<bool>("relationship_locked", false);
    _levelMonsterModel = D::GetLevelMonsterModel(_level);
    // A level without a monster model hides the slot and skips Build, which reads the model
    // without a check.
    gameObject().setActive(_levelMonsterModel != nullptr);
    if (_levelMonsterModel) Build();
}

void SlotAbyssInfiniteStage::Build() {
    _floorText->setText(Locale::getValue("TOWER_INFINITE_FLOOR", ZUtil::commaNotation(_level)));
    if (auto monster = _levelMonsterModel->MonsterId())
        if (auto res = StageDataSet::GetMonsterResourceModel(*monster))
            _bossImage->setSprite(ResourceManager::getSpriteFromAtlas(AtlasName::MONSTER_THUMBNAIL, res->thumb_key));
    // The mark follows the chosen floor, so a new choice shows only after the slots are activated
    // again with the new current_level.
    _selectImg->setActive(_level == _currentLevel);
    UpdateLockState();
    UpdateBeatState();
}

void SlotAbyssInfiniteStage::UpdateLockState() { tlock->setActive(!CanChallenge()); }
// The beaten mark also asks for CanChallenge(), so it and the lock are not shown together: a floor
// already beaten but locked now shows just the lock.
void SlotAbyssInfiniteStage::UpdateBeatState() { tbeat->setActive(CanChallenge() && _bestFloor >= _level); }

// ---- the boss card ----

void UIAbyssBossItem::SetBossData(int floor) {
    // The card needs both the floor's monster model and its boss model. With either one missing it
    // hides itself, and BuildBossInfo, which reads both unchecked, is not run.
    _levelMonsterModel = D::GetLevelMonsterModel(floor);
    _abyssBossModel = D::GetAbyssBossModel(floor);
    bool show = _levelMonsterModel && _abyssBossModel;
    gameObject().setActive(show);
    if (show) BuildBossInfo();
}

void UIAbyssBossItem::BuildBossInfo() {
    if (auto res = _abyssBossModel->GetResourceModel())
        _bossThumb->setSprite(ResourceManager::getSpriteFromAtlas(AtlasName::MONSTER_THUMBNAIL, res->thumb_key));
    _stageNameText->setText(Locale::getValue("TOWER_INFINITE_FLOOR", ZUtil::commaNotation(_levelMonsterModel->id)));
    _bossNameText->setText(_abyssBossModel->GetName());
    auto icon = foundation::CommonEnumUtil::getAttributeSprite(_abyssBossModel->attribute);
    _bossAttributeIcon->setSprite(ResourceManager::getSpriteFromAtlas(icon.atlas, icon.name));
    _unlockText->setText("");
    // The attack reward label is optional; without a reward model for the floor it is emptied, so
    // the text of the floor shown before does not stay.
    if (ttestVal) {
        auto atk = D::GetLevelRewardAtkModelByLevelId(_levelMonsterModel->id);
        ttestVal->setText(atk ? AtkRewardText(atk->value) : "");
    }
}

// The value is a fraction of one: 0.125 becomes 12.5 and is shown as 13%.
std::string UIAbyssBossItem::AtkRewardText(float value) {
    // A whole percent, halves away from nothing.
    return fmt::format("{}%", static_cast<long long>(std::round(static_cast<double>(value * 100.0f))));
}

// ---- the read-only rune slots ----

void SlotResultRewardAbyssBtn::SetupForPageInfinit(int slotId) {
    // The slot may be set up before its own OnCreate has run, hence the check. Page mode sends
    // later taps to OnClickForPageInfinit, which shows a rune's details but changes nothing in the
    // inlay.
    if (!isInit) OnCreate();
    index = slotId;
    _pageMode = true;
}

// Zero or a negative id means an empty slot. The empty background and the reward slot are switched
// as opposites, and OnClickForPageInfinit later reads the background to tell whether there is a
// rune to show.
void SlotResultRewardAbyssBtn::ShowRune(int runeId) {
    _runeId = runeId;
    bool filled = runeId > 0;
    tbgEmpty->setActive(!filled);
    _rewardSlot->gameObject().setActive(filled);
    if (filled) BuildInfo(T::AbyssRune, runeId, BBNumber(1));
}

void SlotResultRewardAbyssBtn::SetIndexAndParent(int slotId, SlotAbyssInlayRuneList* parent) {
    if (!isInit) OnCreate();
    index = slotId;
    _parentInlayRuneList = parent;
}

void SlotResultRewardAbyssBtn::OnActivate(const UIParam& param) {
    SlotResultRewardBtn::OnActivate(param);
    // Only a slot that belongs to the inlay list looks up its rune here; the tower page hands its
    // slots their runes through ShowRune.
    if (_parentInlayRuneList) RefreshSlotData();
}

// The layer comes from the inlay popup open at the moment of the call, so the answer follows the
// player's layer choice. No popup, a layer of 0 or less, no record and a record without a rune all
// give 0.
int SlotResultRewardAbyssBtn::GetRuneIdBySlotId() const {
    auto* inlay = PopupAbyssInlayRune::GetCurrentInstance();
    if (!inlay || inlay->GetCurrentLayerId() <= 0) return 0;
    auto entry = D::GetPlayerAbyssRuneInlaidByLayerAndSlot(inlay->GetCurrentLayerId(), index);
    return entry && entry->rune_id > 0 ? entry->rune_id : 0;
}

void SlotResultRewardAbyssBtn::RefreshSlotData() { ShowRune(GetRuneIdBySlotId()); }

void SlotResultRewardAbyssBtn::OnClickThisBtn() {
    // Page mode is asked first, then whether the slot has an inlay list at all; a slot with
    // neither behaves as a plain reward button. Only inlay slots reach the layer and unmount
    // checks below.
    if (_pageMode) return OnClickForPageInfinit();
    if (!_parentInlayRuneList) return SlotResultRewardBtn::OnClickThisBtn();
    auto* inlay = PopupAbyssInlayRune::GetCurrentInstance();
    if (!inlay) return;
    if (!D::IsRuneInlaidLayerUnlocked(inlay->GetCurrentLayerId()))
        return UIManager::showSystemPopup(Locale::get("ABYSS_RUNE_LAYER_LOCKED"));
    int rune = GetRuneIdBySlotId();
    if (PageAbyssDuck::CannotUnmountPeerlessRuneInInlay(rune))
        return UIManager::playToast(Locale::get("ABYSS_DUCK_CANNOT_UNMOUNT_INLAY", "不可卸下"));
    // The slot is chosen before the rune's popup opens, and only after both refusals above, so a
    // locked layer or a rune that may not be taken out leaves the earlier choice standing.
    _parentInlayRuneList->OnSlotSelected(index);
    // An empty slot is only chosen, so that the next mount goes into it.
    if (rune > 0) UIManager::show(UI::Type::PopupAbyssRuneInfo, PopupAbyssRuneInfo::MakeParam(rune, true, true, false));
}

void SlotResultRewardAbyssBtn::OnClickForPageInfinit() {
    if (tbgEmpty->activeSelf()) return;
    if (_runeId > 0)
        UIManager::show(UI::Type::PopupAbyssRuneInfo, PopupAbyssRuneInfo::MakeParam(_runeId, false, false, false));
}

// ---- the page ----

void PageAbyssInfinit::onCreate() {
    UIBase::onCreate();
    tBtn_Inventory->onClick.add(*this, [] { UIManager::show(UI::Type::PopupInventoryAbyss); });
    tBtn_Ranking->onClick.add(*this, [] {
        using namespace ranking_states;
        UIManager::show(UI::Type::NewRanking,
                        PageNewRanking::makeParam(PageState::Abyss, RankingState::None, RankingState::None,
                                                  GuildRankingState::None),
                        true);
    });
    tBtn_PassContents->onClick.add(*this, [] {
        // The pass screen is opened from the callback, not straight from the tap, so it waits
        // until PassLogic::SeasonPage calls back.
        PassLogic::SeasonPage([] { UIManager::show(UI::Type::Pass, PagePass::MakeParam(true, 5), true); });
    });
    tBtn_runeUP->onClick.add(*this, [] { UIManager::show(UI::Type::PopupAbyssRuneFuse); });
    tBtn_runeInlay->onClick.add(*this, [] { UIManager::show(UI::Type::PopupAbyssInlayRune); });
    tBtn_Back->onClick.add(*this, [this] { onBack(); });
    tBuyTicketBtn->onClick.add(*this, [this] { OnClickBuyTicket(); });
    tBtn_challenge->onClick.add(*this, [this] { OnClickChallenge(); });
    tBtn_sweep->onClick.add(*this, [this] { OnClickSweep(); });
    _dimBtn->onClick.add(*this, [this] { HideBossInfo(); });
    tBtn_closeBossInfo->onClick.add(*this, [this] { HideBossInfo(); });
    tBtn_Left->onClick.add(*this, [this] { RenovateSlotAbyssInfiniteStageList(false); });
    tBtn_Right->onClick.add(*this, [this] { RenovateSlotAbyssInfiniteStageList(true); });
    tBtn_shop->onClick.add(*this, [] {
        UIManager::show(UI::Type::PopupAbyssTokenShop, PagePartyEdit::MakeParam(PartyType::AbyssDungeon), true);
    });
    tBtn_mall->onClick.add(*this, [] {
        UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(std::vector<int>{920, 923}, true));
    });
    TBtn_AbyssPoint->onClick.add(*this, [] {
        UIManager::show(UI::Type::PopupCommonRule,
                        PopupCommonRule::MakeParam("ABYSS.RULE_TITLE", "ABYSS.RULE_DESC",
                                                   std::string(PopupCommonGuide::GuideType_Abyss)));
    });
    _btn300reward->onClick.add(*this, [] { toastKey("Abyss_300floorRewardDes", "深渊300层奖励"); });
    TBtn_AbyssDuck->onClick.add(*this, [] { PageAbyssDuck::Open(); });
    // A claimable chest opens by itself with the page and before a fight; this button only tells when it comes.
    Btn_claim->onClick.add(*this, [] { toastKey("ABYSS.ROLLBACK_NEXT_SEASON", "下赛季可领退层奖励"); });
    tObjEnumSlot->OnCreate(T::AbyssTicket, false);
    // Slots already initialised are skipped, so their click handlers are not added a second time.
    for (size_t i = 0; i < _stageSlotPool2.size(); ++i)
        if (!_stageSlotPool2[i].isInit) _stageSlotPool2[i].OnCreate();
    _uiPartyInfo->OnCreate(PartyType::AbyssDungeon, nullptr);
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    _seasonTimer.setCompleteCallback([this] { OnCompleteSeasonTimer(); });
    // The two templates are the boss panel's first two reward slots, the general one first; copies follow them.
    slotResultRewardList.clear();
    for (auto* tmpl : {&*tSlotResultReward, &*tSlotResultReward_Rune}) {
        if (!tmpl->isInit) tmpl->OnCreate();
        engine::Layouts::placeAsRow(tmpl->gameObject());
        // Both templates start hidden. OnClickSlotBossInfo shows as many slots as the floor has
        // reward lines.
        tmpl->gameObject().setActive(false);
        slotResultRewardList.push_back(tmpl);
    }
    if (!CommonGuideSeenSave::HasSeen(PopupCommonGuide::GuideType_Abyss))
        UIManager::show(UI::Type::PopupCommonGuide, PopupCommonGuide::MakeParam(PopupCommonGuide::GuideType_Abyss));
    // Slot ids count from 1 while the list counts from 0: the first button gets id 1.
    // BuildInlaidRunes uses the same shift when it looks up the records.
    for (size_t i = 0; i < tSlotResultRewardAbyssBtndList.size(); ++i)
        tSlotResultRewardAbyssBtndList[i].SetupForPageInfinit(static_cast<int>(i) + 1);
    // Rows without a label are left out, so this list can be shorter than the row list.
    // OnClickSlotBossInfo therefore reaches a row through its label's parent and not by the row's
    // index.
    _bossEffectTextList.clear();
    for (auto* row : _bossEffectObjList.all())
        if (auto* text = row->getComponentInChildren<engine::Label>(true)) _bossEffectTextList.push_back(text);
    // The page is made before its first layout pass, so the area's height is the one its layout asks for.
    if (auto* rect = treward_rune->getComponent<engine::RectTransform>())
        _initialRewardRuneHeight = rect->preferredSize().y;
}

// Runs on activation and again when the season timer completes. It hides the home screens each
// time, so it must be called only while this page is the one shown.
void PageAbyssInfinit::showPage() {
    UIManager::hide(UI::Type::StageMain);
    UIManager::hide(UI::Type::Home);
    UIManager::hide(UI::Type::EnumInfo);
    UIManager::hide(UI::Type::BottomMenu);
    HideBossInfo();
    Build();
    // The popup may still be open when the page is rebuilt at the season's end, so it is not shown
    // a second time.
    if (D::ShouldAutoOpenRollbackClaim() && !UIManager::isActive(UI::Type::PopupAbyssRollbackClaim))
        UIManager::show(UI::Type::PopupAbyssRollbackClaim);
    BuildPassReddot();
}

void PageAbyssInfinit::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    showPage();
    // Each subscription made here has its match in onDeactivate; a new one must be added in both
    // places, or messages would go on reaching a page that is not shown.
    for (auto key : kPassKeys) MM::sub(key, this, &PageAbyssInfinit::BuildPassReddot);
    MM::sub(MMKey::MailReceive, this, &PageAbyssInfinit::OnMailReceive);
    for (auto key : kPartyKeys) MM::sub(key, this, &PageAbyssInfinit::BuildPartyInfo);
    MM::sub(MMKey::AbyssRuneInlaidChange, this, &PageAbyssInfinit::BuildInlaidRunes);
    MM::sub(MMKey::ChangeRelationshipExp, this, &PageAbyssInfinit::BuildStageSlots);
    // The abyss shop, open over the page, sells tickets: the counter shows them once bought.
    MM::sub(MMKey::AbyssShopBuy, this, &PageAbyssInfinit::BuildTicket);
}

void PageAbyssInfinit::onDeactivate() {
    UIBase::onDeactivate();
    for (auto key : kPassKeys) MM::unsub(key, this, &PageAbyssInfinit::BuildPassReddot);
    MM::unsub(MMKey::MailReceive, this, &PageAbyssInfinit::OnMailReceive);
    for (auto key : kPartyKeys) MM::unsub(key, this, &PageAbyssInfinit::BuildPartyInfo);
    MM::unsub(MMKey::AbyssRuneInlaidChange, this, &PageAbyssInfinit::BuildInlaidRunes);
    MM::unsub(MMKey::ChangeRelationshipExp, this, &PageAbyssInfinit::BuildStageSlots);
    MM::unsub(MMKey::AbyssShopBuy, this, &PageAbyssInfinit::BuildTicket);
}

void PageAbyssInfinit::onBack() {
    // Brings back the four screens that showPage hid. The fight behind them is then put back too:
    // a lobby is left, otherwise the combat root, if there is one, returns to the Stage mode.
    UIManager::show(UI::Type::StageMain);
    UIManager::show(UI::Type::Home);
    UIManager::show(UI::Type::EnumInfo);
    UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(true));
    if (CombatLobbyMain::isLobbyState())
        CombatLobbyMain::LeaveLobby();
    else if (auto* root = CombatMain::instance())
        root->changeFSMState(GameMode::Stage);
    UIBase::onBack();
}

void PageAbyssInfinit::Build() {
    auto abyss = D::GetPlayerAbyss();
    int best = abyss ? abyss->best_floor : 0;
    // With floor ids running from 1 without gaps, the next floor, best + 1, sits at zero-based
    // position best, so the division gives the page of the next floor and not of the last one
    // beaten. A new player with best 0 gets page 0 and level 1.
    _currentPageIndex = best / FloorsPerPage;
    _currentLevel = best + 1;
    // The list must be filled before BuildStageSlots and BuildArrows, which count pages from its
    // size. It is sorted because a slot finds its floor by position in the list.
    _allLevelMonsterList = D::GetLevelMonsterModelList();
    std::sort(_allLevelMonsterList.begin(), _allLevelMonsterList.end(),
              [](const auto& a, const auto& b) { return a->id < b->id; });
    BuildSeason();
    BuildStageSlots();
    BuildPartyInfo();
    BuildTicket();
    tText_addition->setText(
        Locale::getValue("主世界加成：{0}", ZUtil::generalNumberPercent(D::GetTotalAtkAddition() * 100.0f)));
    BuildInlaidRunes();
    BuildArrows();
    Btn_claim->gameObject().setActive(true);
}

// A missing season counts as closed. The three settling or finished states close it whatever the
// time; in any other state close_at decides.
bool PageAbyssInfinit::IsSeasonClosed(const AbyssSeason* season) {
    if (!season) return true;
    auto state = season->GetState();
    if (state == AbyssSeasonState::Calculating || state == AbyssSeasonState::Done || state == AbyssSeasonState::Undone)
        return true;
    // The close is read on the servers' clock, as every other season's: a device whose own clock runs off would
    // otherwise show the season settling while it runs, or running once it has closed.
    return !foundation::TimeControl::nowIsBefore(season->close_at);
}

void PageAbyssInfinit::BuildSeason() {
    auto season = D::GetAbyssSeason();
    // The timer is stopped before anything else, so the two early returns leave no old countdown
    // running to write over the text they set.
    _seasonTimer.tickOff();
    if (!season) {
        tText_Season->setText("");
        return;
    }
    if (IsSeasonClosed(season.get())) {
        tText_Season->setText(Locale::get("WORLDMAP.BATTLE_PAYING"));
        return;
    }
    _seasonTimer.setTime(season->close_at);
    // The first text is written at once, so the label does not wait for the timer's first tick.
    OnTickSeasonTimer();
}

void PageAbyssInfinit::OnTickSeasonTimer() {
    // The season is read anew on each tick, so a changed close_at shows in the text; without a
    // season the label keeps what it had.
    auto season = D::GetAbyssSeason();
    if (!season) return;
    tText_Season->setText(Locale::getValue(
        "ARENA.SEASON_TIME_LIMIT",
        foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, season->close_at)));
}

void PageAbyssInfinit::OnCompleteSeasonTimer() {
    // The season's end reloads the abyss data first, and showPage then rebuilds from the new
    // records.
    AbyssLogic::Page([this] {
        // Only the page shown is built again: one hidden behind a fight would bring the home screens back over it.
        if (UIManager::isActive(type)) showPage();
    });
}

int PageAbyssInfinit::lastPageIndex() const {
    int n = static_cast<int>(_allLevelMonsterList.size());
    // Rounds the page count up and takes one off to make it an index. A list that fills exactly
    // one page gives 0, and one floor more gives 1. The empty list is answered apart, as the
    // formula would give -1.
    return n == 0 ? 0 : (n + FloorsPerPage - 1) / FloorsPerPage - 1;
}

// Redraws the floors from _currentPageIndex and _currentLevel without changing either, so paging,
// a new choice and a relationship change can all call it.
void PageAbyssInfinit::BuildStageSlots() {
    auto abyss = D::GetPlayerAbyss();
    int best = abyss ? abyss->best_floor : 0;
    int n = static_cast<int>(_allLevelMonsterList.size());
    bool locked = false;
    int firstFloor = 1;
    // Without floors the title stays at 1, firstFloor stays 1 and the page counts as not locked,
    // so the shared steps below still have values to work with.
    if (n == 0) {
        for (size_t i = 0; i < _stageSlotPool2.size(); ++i) _stageSlotPool2[i].gameObject().setActive(false);
        ttextTitle->setText("1");
    } else {
        int start = _currentPageIndex * FloorsPerPage;
        int end = std::min(start + FloorsPerPage, n);
        // The page index set by Build is not clamped to the list, so start may lie past the last
        // floor; the min keeps this read within the list.
        firstFloor = _allLevelMonsterList[static_cast<size_t>(std::min(start, n - 1))]->id;
        // The page's lock is judged by its first floor and then passed to all its slots. On an
        // open page each floor is still asked for its own lock.
        locked = pageRelationshipLocked(firstFloor);
        for (int i = 0; i < static_cast<int>(_stageSlotPool2.size()); ++i) {
            auto& slot = _stageSlotPool2[i];
            if (i < end - start) {
                int floor = _allLevelMonsterList[static_cast<size_t>(start + i)]->id;
                slot.OnActivate(*SlotAbyssInfiniteStage::MakeParam(
                    floor, _currentLevel, [this](int f) { SelectLevel(f); }, [this](int f) { OnClickSlotBossInfo(f); },
                    best, locked || floorRelationshipLocked(floor)));
            } else {
                // Slots are reused between pages, so those beyond the end of a short last page
                // must be hidden or they would go on showing floors of the page before.
                slot.gameObject().setActive(false);
            }
        }
        ttextTitle->setText(std::to_string(_currentPageIndex + 1));
    }
    // Index 29 is the page titled 30.
    _btn300reward->gameObject().setActive(_currentPageIndex == 29);
    tTab_Lock->setActive(locked);
    Text_TabLock->setText(Locale::format(Locale::get("ABYSS.RELATIONSHIP_TAB_LOCK", "所需缘分等级{0}"),
                                         {ZUtil::commaNotation(requiredRelationshipLevel(firstFloor))}));
    bool hide300 = false;
    // This must come after the slots are filled, as it reads the slot's level and lock. An
    // inactive slot is passed over because it can still hold the level of another page. The image
    // goes away only when the slot shows Floor300 and is unlocked.
    if (Floor300SlotIndex < static_cast<int>(_stageSlotPool2.size()))
        if (auto& slot = _stageSlotPool2[Floor300SlotIndex]; slot.gameObject().activeSelf())
            hide300 = slot.Level() == Floor300 && slot.IsUnlocked();
    _btn300image->setActive(!hide300);
}

void PageAbyssInfinit::BuildArrows() {
    bool any = !_allLevelMonsterList.empty();
    // Both arrows depend on the list and the page index, so this is called again after either
    // changes. On an empty list both are off.
    tBtn_Left->interactable = any && _currentPageIndex > 0;
    tBtn_Right->interactable = any && _currentPageIndex < lastPageIndex();
}

void PageAbyssInfinit::BuildTicket() {
    auto abyss = D::GetPlayerAbyss();
    tObjEnumSlot->BuildValue(BBNumber(abyss ? abyss->ticket_count : 0));
}

void PageAbyssInfinit::BuildPartyInfo() { _uiPartyInfo->OnActivate(); }

void PageAbyssInfinit::BuildPassReddot() {
    tObj_Reddot->setActive(PassDataSet::CanGetRewardPass());
    // Pass messages also redraw the ticket counter, as this method is what they are subscribed to.
    BuildTicket();
}

void PageAbyssInfinit::BuildInlaidRunes() {
    // Only the highest layer with runes in it is shown. When there is none, the layer is below 1
    // and each slot is given rune 0, which draws it empty.
    int layer = D::GetHighestInlaidLayerId();
    for (int i = 0; i < static_cast<int>(tSlotResultRewardAbyssBtndList.size()) && i < 6; ++i) {
        auto record = layer >= 1 ? D::GetPlayerAbyssRuneInlaidByLayerAndSlot(layer, i + 1) : nullptr;
        tSlotResultRewardAbyssBtndList[i].ShowRune(record && record->rune_id > 0 ? record->rune_id : 0);
    }
}

void PageAbyssInfinit::RenovateSlotAbyssInfiniteStageList(bool next) {
    // With the toggle on, a tap moves ten pages, stopped at either end: back from index 3 gives
    // max(0, -7) = 0, and forward from 25 with a last index of 29 gives min(29, 35) = 29.
    int step = tpageToggle->isOn() ? 10 : 1;
    _currentPageIndex =
        next ? std::min(lastPageIndex(), _currentPageIndex + step) : std::max(0, _currentPageIndex - step);
    // The open card belongs to a floor of the page being left, so it closes. The chosen
    // _currentLevel is not touched by paging.
    HideBossInfo();
    BuildStageSlots();
    BuildArrows();
}

void PageAbyssInfinit::SelectLevel(int floor) {
    _currentLevel = floor;
    BuildStageSlots();
}

void PageAbyssInfinit::HideBossInfo() { tBossInfo->setActive(false); }

// The order of the lines matters: cash, then one chance for each rune quality, then abyss stones.
// OnClickSlotBossInfo pairs lines with slots by index and relies on the stones coming last, where
// it adds their copy.
std::vector<ResultItemRef> PageAbyssInfinit::BossRewardLines(int floor) {
    std::vector<ResultItemRef> lines;
    auto amounts = D::GetLevelRewardRuneAmountModel(floor);
    if (amounts && amounts->reward_blackcash_amount > 0)
        lines.push_back(ResultItemUtil::MakeResultItem(T::BlackCash, 0, amounts->reward_blackcash_amount));
    D::RuneProbabilities chances;
    auto weights = D::GetLevelRewardRuneWeightModel(floor);
    D::FillRuneProbabilities(weights.tryGet(), chances);
    for (auto& [quality, percent] : chances) {
        auto line = ResultItemUtil::MakeResultItem(T::RuneQuery, D::GetRuneQualityIndex(quality), 0);
        // A chance line carries its percent in big_amount, while reward_id holds the index of the
        // quality. OnClickSlotBossInfo reads both back from there.
        line->big_amount = BBNumber(percent);
        lines.push_back(line);
    }
    if (amounts && amounts->reward_abyssstone_amount > 0)
        lines.push_back(ResultItemUtil::MakeResultItem(T::AbyssStone, 0, amounts->reward_abyssstone_amount));
    return lines;
}

void PageAbyssInfinit::OnClickSlotBossInfo(int floor) {
    if (!D::GetLevelMonsterModel(floor)) return HideBossInfo();
    auto amounts = D::GetLevelRewardRuneAmountModel(floor);
    ttestFallVal->setText(std::to_string(amounts ? amounts->reward_rune_amount_int : 0));
    tAbyssBossItem->SetBossData(floor);
    auto buffs = D::GetBossBuffList(floor);
    // At most four effects are shown. A row without an effect is hidden, so the text left in its
    // label from another boss is not seen.
    for (size_t i = 0; i < _bossEffectTextList.size() && i < 4; ++i) {
        auto* text = _bossEffectTextList[i];
        bool has = i < buffs.size();
        if (has) text->setText(SkillDataSet::GetCombatGroupEffectModelName(buffs[i]));
        if (auto* row = text->gameObject().parent()) row->setActive(has);
    }
    auto lines = BossRewardLines(floor);
    auto* parent = tSlotResultReward->gameObject().parent();
    auto isTemplate = [this](SlotResultRewardBtn* s) {
        return s == &*tSlotResultReward || s == &*tSlotResultReward_Rune;
    };
    auto addCopy = [&](SlotResultRewardBtn& tmpl) {
        auto* copy = engine::Layouts::clone(tmpl.gameObject(), parent);
        auto* slot = copy ? copy->getComponent<SlotResultRewardBtn>() : nullptr;
        if (!slot) return false;
        if (!slot->isInit) slot->OnCreate();
        slotResultRewardList.push_back(slot);
        return true;
    };
    bool stones = false;
    size_t cashAndChances = 0;
    for (auto& line : lines)
        if (line->target == T::AbyssStone)
            stones = true;
        else
            ++cashAndChances;
    // A floor without abyss stones lets go of the copy its stones took, when the last slot is one.
    if (!stones && !slotResultRewardList.empty() && !isTemplate(slotResultRewardList.back())) {
        // The slot is destroyed and dropped from the list together, so no pointer to it stays
        // behind. If it was a rune copy that this floor still needs, the loop below makes it
        // again.
        slotResultRewardList.back()->gameObject().destroy();
        slotResultRewardList.pop_back();
    }
    // Example: cash, three chances and stones make five lines. The list starts with the two
    // templates, this loop adds two rune copies for the four lines before the stones, and the next
    // step adds one general copy for the stones. The break matters: a failed copy leaves the size
    // as it was, and the loop would not end.
    while (slotResultRewardList.size() < cashAndChances)
        if (!addCopy(*tSlotResultReward_Rune)) break;
    if (stones && slotResultRewardList.size() < lines.size()) addCopy(*tSlotResultReward);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto& line = lines[i];
        bool rune = line->target == T::RuneQuery;
        // A failed copy can leave fewer slots than lines; the lines left over are then not drawn.
        if (i >= slotResultRewardList.size()) break;
        auto* slot = slotResultRewardList[i];
        slot->gameObject().setActive(true);
        if (rune) {
            slot->BuildInfo(T::RuneQuery, line->reward_id, BBNumber::Zero);
            slot->BuildAmountStr(bbtext::fixed(line->big_amount.toDouble(), 2) + "%");
        } else {
            slot->BuildInfo(*line);
        }
    }
    // Spare slots are hidden and kept, ready for a floor with more rewards.
    for (size_t i = lines.size(); i < slotResultRewardList.size(); ++i)
        slotResultRewardList[i]->gameObject().setActive(false);
    // Rounds up: a full row of lines gives 1 and one line more gives 2, which adds one
    // REWARD_ROW_HEIGHT. No lines give 0 rows and keep the first height. The height is counted
    // from that first height each time, so it does not grow from one floor to the next.
    int rows = static_cast<int>((lines.size() + REWARD_COUNT_PER_ROW - 1) / REWARD_COUNT_PER_ROW);
    if (auto* rect = treward_rune->getComponent<engine::RectTransform>()) {
        float h = rows <= 1 ? _initialRewardRuneHeight : _initialRewardRuneHeight + (rows - 1) * REWARD_ROW_HEIGHT;
        rect->setFixedSize(rect->sizeDelta().x, h);
    }
    tBossInfo->setActive(true);
}

// The gate shared by challenge and sweep. It is more than a question, as a refusal may open the
// claim popup or show a toast. A true answer also means that GetPlayerAbyss() gave a record, which
// is why both callers read it without a check.
bool PageAbyssInfinit::CanEnter() {
    if (D::CanClaimRollbackReward()) {
        UIManager::show(UI::Type::PopupAbyssRollbackClaim);
        return false;
    }
    if (!D::GetPlayerAbyss()) return false;
    if (floorRelationshipLocked(_currentLevel)) {
        UIManager::playToast(Locale::getValue("ABYSS.RELATIONSHIP_LEVEL_REQUIRED",
                                              ZUtil::commaNotation(requiredRelationshipLevel(_currentLevel))));
        return false;
    }
    return true;
}

void PageAbyssInfinit::OnClickChallenge() {
    if (!CanEnter()) return;
    auto abyss = D::GetPlayerAbyss();
    // The floor just above the best may be fought: with a best of 10, floor 11 passes and floor 12
    // is refused.
    if (abyss->best_floor + 1 < _currentLevel) return toastKey("ABYSS.STAGE_NOT_UNLOCKED", "当前选择的关卡未解锁");
    if (abyss->ticket_count < 1) return toastKey("SERVER_lack_ticket");
    auto party = PartyDataSet::GetParty(PartyType::AbyssDungeon);
    if (party) {
        if (D::HasBlockedHero(party->heroIdList())) return toastKey("SERVER_guild_boss_hero_already_battle");
        // A full party starts at once. A party with an empty place, or no party at all, goes on to
        // the prompt below.
        if (!party->IsEmptyHero()) return StartBattle();
    }
    if (NoEmptySlotPromptSave::ShouldSkipPrompt(PopupCommonTodayNoPromptKind::AbyssEmptySlot))
        return CheckBlockedThenStart();
    auto p = PopupCommon::makeParam(
        CommonPopupType::YesOrNo, Locale::get("FORMATION.EMPTY_NOTICE"), [this] { CheckBlockedThenStart(); }, nullptr,
        Locale::get("COMMON.CONFIRM"), Locale::get("COMMON.CANCEL"));
    // The kind is the same one that ShouldSkipPrompt is asked about above; with different kinds
    // the player's choice to hide the prompt would not be found.
    p->set("today_no_prompt_kind", PopupCommonTodayNoPromptKind::AbyssEmptySlot);
    UIManager::show(UI::Type::CommonPopup, p);
}

// The blocked heroes are checked again here because the party can have changed while the prompt
// was open, after the check made in OnClickChallenge.
void PageAbyssInfinit::CheckBlockedThenStart() {
    if (auto party = PartyDataSet::GetParty(PartyType::AbyssDungeon); party && D::HasBlockedHero(party->heroIdList()))
        return toastKey("SERVER_guild_boss_hero_already_battle");
    StartBattle();
}

void PageAbyssInfinit::StartBattle() {
    LoadingManager::startLoading(LoadingType::Transparent);
    AbyssLogic::BattleStart(
        _currentLevel,
        [] {
            if (auto* root = CombatMain::instance()) root->changeFSMState(GameMode::AbyssReady);
        },
        [] { LoadingManager::endLoading(LoadingType::Transparent); },
        [this] {
            // The reply may come when the page is no longer shown, so the counter is redrawn only
            // while it is.
            if (UIManager::isActive(type)) BuildTicket();
        });
}

void PageAbyssInfinit::OnClickSweep() {
    if (!CanEnter()) return;
    auto abyss = D::GetPlayerAbyss();
    // A sweep needs the floor itself to be beaten: with a best of 10, floor 10 can be swept but 11
    // cannot, though 11 can be challenged.
    if (abyss->best_floor < _currentLevel) return toastKey("FLYISLAND.MUST_CLEAR_CURRENT");
    if (abyss->ticket_count < 1) return toastKey("SERVER_lack_ticket");
    // The floor is copied for the callback, so the sweep runs on the floor the chooser was opened
    // for even if _currentLevel changes before the player confirms.
    int floor = _currentLevel;
    auto p = PopupMultiPay::MakeParam(
        T::AbyssTicket, T::AbyssTicket, abyss->ticket_count, 1, abyss->ticket_count,
        Locale::get("FLYISLAND.AUTO_CLEAR"), Locale::get("ABYSS.AUTO_CLEAR_DESC"),
        Locale::get("FLYISLAND.AUTO_CLEAR_TICKET"),
        [this, floor](int count) {
            AbyssLogic::Sweep(
                floor, count,
                [this](const AbyssLogic::Lines& lines) {
                    UIManager::hide(UI::Type::MultiPay);
                    // A reply that names nothing gained shows no empty reward list.
                    if (!lines.empty())
                        UIManager::show(UI::Type::RewardList,
                                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
                    BuildTicket();
                },
                redrawAfterFailure());
        },
        0, true);
    // The sweep and the ticket purchase use different keys, so their use-max toggles are kept
    // apart.
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_ABYSS_SWEEP"));
    UIManager::show(UI::Type::MultiPay, p);
}

void PageAbyssInfinit::OnClickBuyTicket() {
    auto abyss = D::GetPlayerAbyss();
    auto c = D::GetConstModel();
    if (!abyss || !c) return;
    // Past this check at least one purchase is left, so the limit given to the chooser is above
    // zero: with a maximum of 5 and 2 bought it is 3.
    if (abyss->buy_ticket_count >= c->max_buy_ticket_count) return toastKey("ABYSS.CANNOT_BUY_TICKET");
    int cost = c->ticket_cost;
    auto cash = PlayerDataSet::playerCash();
    auto p = PopupMultiPay::MakeParam(
        T::Cash, T::AbyssTicket, cash ? cash->totalCash() : 0, cost, c->max_buy_ticket_count - abyss->buy_ticket_count,
        Locale::get("ABYSS.TICKET_BUY"), Locale::get("ABYSS.TICKET_BUY_DESC"), Locale::get("FLYISLAND.ENUM_AMOUNT"),
        [this, cost](int count) {
            if (count == 0) return toastKey("ABYSS.CANNOT_BUY_TICKET");
            // The cash is checked when the player confirms, on the whole sum: 3 tickets at a cost
            // of 100 need 300. The cost was copied when the chooser opened, so the sum matches the
            // price it was given.
            if (!PlayerDataSet::isCashEnough(count * cost)) return UIManager::showPurchaseInducement();
            AbyssLogic::BuyTicket(
                count,
                [this](const AbyssLogic::Lines& lines) {
                    BuildTicket();
                    UIManager::hide(UI::Type::MultiPay);
                    UIManager::show(UI::Type::RewardList,
                                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
                },
                redrawAfterFailure());
        },
        abyss->buy_ticket_update_at, true);
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_ABYSS_BUY_TICKET"));
    UIManager::show(UI::Type::MultiPay, p);
}

std::function<void()> PageAbyssInfinit::redrawAfterFailure() {
    // The callback holds a handle and not the page itself, because the failure may arrive after
    // the page is gone. The chooser is closed either way; only the redraw needs the page.
    return [self = handle<PageAbyssInfinit>()] {
        // The chooser was opened on tickets or gems that may be spent now.
        UIManager::hide(UI::Type::MultiPay);
        if (auto* page = self.tryGet()) page->BuildTicket();
    };
}

void PageAbyssInfinit::OnMailReceive() {
    // Mail can bring tickets, so the abyss data is loaded again before the counter is redrawn, and
    // only the counter is touched: the page and the chosen floor stay as they are.
    AbyssLogic::PageQuiet([this] {
        if (UIManager::isActive(type)) BuildTicket();
    });
}

}  // namespace features
