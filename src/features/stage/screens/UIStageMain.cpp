/*
 * Runs the main stage display: it decides which entry buttons and red dots stand on it, opens the
 * screen behind each button, and switches its look with the kind of stage being fought. Buttons
 * and timers are wired once in onCreate. Each showing rebuilds the whole display from the data
 * sets before it subscribes to messages, whose handlers then rerun single Build methods until
 * onDeactivate. A click usually passes an unlock test, asks a logic class for fresh data and shows
 * the screen from the reply. Some dots are worked out from other dots already on the display, so
 * their order matters. Each frame, entries lying under another screen's panels are faded out.
 */
#include "features/stage/screens/UIStageMain.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/events/daily/logic/VersionHotNewsLogic.h"
#include "features/events/daily/screens/news/PageVersionHotNews.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/logic/CollectionLogic.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/friends/logic/FriendLogic.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "engine/device/Device.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/OwnComponent.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/campaigns/logic/RookieKingLogic.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/HolidayEventScreens.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/contents/screens/PopupSeasonalEvent.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/PopupGameReview.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/missions/period/PeriodMissionLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/logic/MoneySpentLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/social/ranking/data/NewbieRankingBeans.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/social/referral/data/RefferalDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/stage/screens/worldmap/PageWorldmap.h"
#include "features/story/data/MemoirTables.h"
#include "features/story/logic/MemoirLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"

using features::CombatMain;
using features::ContentsDataSet;
using features::ContentsType;
using features::EventDataSet;
using features::GameEventType;
using features::PlayerDataSet;
using features::StageDataSet;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {

// Tolerates a view that is not bound, so a layout without this button simply skips the call.
// Members used elsewhere with a bare arrow have no such tolerance and must be present in the
// layout.
void showIf(const engine::View<engine::Button>& button, bool on) {
    if (button) button->gameObject().setActive(on);
}

void showIf(const engine::View<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void playLockToast(ContentsType type) { UIManager::playToast(ContentsDataSet::GetLockToastMessage(type)); }

// Level 0 stands for no player, so a level gate with a threshold above 0 stays closed until a
// player is signed in.
int playerLevel() {
    auto player = PlayerDataSet::getPlayer();
    return player ? player->level : 0;
}

}  // namespace

// The period-mission entries.

void UIStageMain::UIPeriodMission::OnCreate() {
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

// The event is kept even when the entry stays hidden, because BuildRedDot and AfterPage both work
// from the one stored here. BuildPeriodMission calls this for each listed event that has an entry,
// and a later call replaces the earlier event.
void UIStageMain::UIPeriodMission::OnActivate(const engine::Ref<features::GameEvent>& event) {
    _gameEvent = event;
    auto mission = event ? features::PeriodMissionDataSet::GetPlayerMission(event->content_id) : nullptr;
    bool open = CanOpen(UI::Type::Event);
    // The order of the tests matters: a mission is looked up only for a non-null event, so once
    // mission has passed, event can be dereferenced. With a null event the chain stops there and
    // the button is hidden.
    _thisBtn->gameObject().setActive(open && mission && event->CanView() && mission->CanView());
}

void UIStageMain::UIPeriodMission::BuildRedDot() {
    _redDotObj->setActive(_gameEvent && EventDataSet::IsReddot(_gameEvent));
}

// Reads the dot's own flag and not whether it can be seen, so a dot still counts after ForceHide
// has taken the button away. BuildRookieKingReddot relies on this to carry the hidden entries'
// dots on its own button.
bool UIStageMain::UIPeriodMission::HasRedDot() const { return _redDotObj && _redDotObj->activeSelf(); }

// Lasts only until the next OnActivate, which works the button's state out anew. It therefore has
// to be called after OnActivate within the same pass.
void UIStageMain::UIPeriodMission::ForceHide() { _thisBtn->gameObject().setActive(false); }

void UIStageMain::UIPeriodMission::OnClickThisBtn() {
    // The reply can arrive after the entry has been destroyed, so the callback holds a handle
    // instead of this, and does nothing when the handle no longer resolves.
    auto self = handle<UIPeriodMission>();
    features::PeriodMissionLogic::Page([self] {
        if (auto* entry = self.tryGet()) entry->AfterPage();
    });
}

void UIStageMain::UIPeriodMission::AfterPage() {
    // The event is read when the reply comes and not at the click: if OnActivate stored another
    // one meanwhile, that one's page opens, and if it stored none, nothing does.
    if (!_gameEvent) return;
    UIManager::show(UI::Type::Event, features::PageEvent::MakeParam(_gameEvent));
}

// The display.

bool UIStageMain::CanOpen(UI::Type type) {
    // A screen counts as openable only if it has a meta row and the row's script class is
    // registered. Entries use this to stay hidden when there would be no screen behind them.
    auto* meta = UIMeta::find(type);
    return meta && engine::ComponentRegistry::has(meta->script_class);
}

void UIStageMain::onCreate() {
    UIBase::onCreate();
    // Takes the handler as a member pointer, so one lambda serves all buttons whose click needs no
    // arguments. A button missing from the layout is skipped.
    auto wire = [this](const engine::View<engine::Button>& button, void (UIStageMain::*method)()) {
        if (button) button->onClick.add(*this, [this, method] { (this->*method)(); });
    };
    wire(_menuBtn, &UIStageMain::OnClickMenuBtn);
    wire(_worldmapBtn, &UIStageMain::OnClickWorldmapBtn);
    wire(_inventoryBtn, &UIStageMain::OnClickInventoryBtn);
    wire(_playerBuffBtn, &UIStageMain::OnClickPlayerBuffBtn);
    wire(_friendBtn, &UIStageMain::OnClickFriendBtn);
    wire(_passContentsBtn, &UIStageMain::OnClickPassContentsBtn);
    wire(_relationshipBtn, &UIStageMain::OnClickRelationshipBtn);
    wire(Btn_RelationshipPass, &UIStageMain::OnClickRelationshipPassBtn);
    wire(Btn_memoir, &UIStageMain::OnClickMemoirBtn);
    wire(Btn_battleInfo, &UIStageMain::OnClickBattleInfoBtn);
    wire(_comebackBtn, &UIStageMain::OnClickComebackBtn);
    wire(tBtn_ColorSkin, &UIStageMain::OnClickColorSkinBtn);
    wire(_raidFinishedBtn, &UIStageMain::OnClickRaidFinishedBtn);
    wire(tBtn_BattleAbyssBoss, &UIStageMain::onClickAbyssBtn);
    wire(Btn_Feedback, &UIStageMain::OnClickFeedbackBtn);
    wire(_taptapCommunityBtn, &UIStageMain::OnClickTaptapCommunityBtn);
    wire(tBtn_Taptap_2, &UIStageMain::OnClickTaptap2Btn);
    wire(_rankingBtn, &UIStageMain::OnClickRankingBtn);
    wire(_seasonalEventBtn, &UIStageMain::OnClickSeasonalEventBtn);
    wire(_dungeonEventBtn, &UIStageMain::OnClickDungeonEventBtn);
    wire(_shortEventBtn, &UIStageMain::OnClickShortEventBtn);
    wire(_eventGrowthDiaryBtn, &UIStageMain::OnClickEventGrowthDiaryBtn);
    wire(_eventBoostBtn, &UIStageMain::OnClickEventBoostBtn);
    wire(_hotTimeEventButton, &UIStageMain::OnClickHotTimeEventBtn);
    wire(_holidayEventShopBtn, &UIStageMain::OnClickHolidayEventShopBtn);
    wire(_holidayEventPackageBtn, &UIStageMain::OnClickHolidayEventPackageBtn);
    wire(_firstPurchaseBtn, &UIStageMain::OnClickFirstPurchaseBtn);
    wire(_chainPackageBtn, &UIStageMain::OnClickChainPackageBtn);
    wire(Btn_MoneySpent, &UIStageMain::OnClickMoneySpentBtn);
    wire(tBtn_GiftShop, &UIStageMain::OnClickGiftShopBtn);
    if (_RookieKingBtn) wire(_RookieKingBtn, &UIStageMain::OnClickRookieKingBtn);
    if (_bingoButton) wire(_bingoButton, &UIStageMain::OnClickBingoBtn);
    if (_versionHotNewsBtn) wire(_versionHotNewsBtn, &UIStageMain::OnClickVersionHotNewsBtn);
    if (_fortuneWheelBtn) wire(_fortuneWheelBtn, &UIStageMain::OnClickFortuneWheelBtn);
    // The chat, the monster info and the mission panel are parts without lifecycle calls of their
    // own here: the display passes creation on to them, and activation and deactivation to the
    // chat and the missions. All three are used unchecked, as is the countdown text handed to the
    // monster info.
    _chatObj->OnCreate();
    _monsterInfo->Init(*Text_Countdown);
    _uiMission->OnCreate();
    _recommendPeriodTimer.setTickCallback([this] { OnTickPeriodTimer(); });
    // When the package's period runs out, the chain is looked up again, so the button either moves
    // on to the next chain to offer or disappears.
    _recommendPeriodTimer.setCompleteCallback([this] { BuildChainPackageBtn(); });
    _remainHotTimeTimer.setTickCallback([this] { OnTickHotTimeTimer(); });
    _remainHotTimeTimer.setCompleteCallback([this] { OnCompleteHotTimeTimer(); });
    _buffCountdownTimer.setTickCallback([this] { OnTickBuffCountdownTimer(); });
    _buffCountdownTimer.setCompleteCallback([this] { OnCompleteBuffCountdownTimer(); });
    // Each entry's click handler is added here, once for the life of the display. Calling this
    // again on every showing would add the handler again.
    for (auto& [id, entry] : _periodMissionDic.items()) entry->OnCreate();
    // The first stage announces its start before the display exists: the display begins in the normal look, and
    // from then on only the stage's own mode changes set it.
    setMode(Mode::Normal);
    if (_stageSkipToast) {
        _stageSkipToast->gameObject().setActive(false);
        // The toast leaves the display once its animation has run to its end.
        _stageSkipToast->SetCompleteCb([](SlotToastMessage& toast) { toast.gameObject().setActive(false); });
    }
    if (Btn_Farm_harvestTips) wire(Btn_Farm_harvestTips, &UIStageMain::OnClickFarmHarvestTipsBtn);
    // The hook is a static function that looks the display up through UIManager when it is called,
    // so the data set keeps no pointer to this object that could dangle after the display is gone.
    features::FarmDataSet::harvestTipsChanged = &UIStageMain::ApplyFarmHarvestTipsState;
    // Changes made before the hook was set reached nobody, so the current state is applied once by
    // hand.
    ApplyFarmHarvestTipsStateInternal();
}

void UIStageMain::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The stage being fought began before the display first showed, when its panel was not there to be written.
    BuildStagePanel();
    // Has to come before BuildPeriodMissionReddot further down, since it hands each entry the
    // event from which that entry's dot is worked out.
    BuildPeriodMission();
    _chatObj->OnActivate(features::ChatType::NONE, false);
    _uiMission->OnActivate();
    // Nothing else starts the recommended package's countdown.
    _recommendPeriodTimer.setTime(0);
    BuildPassReddot();
    BuildFriendReddot();
    BuildWorldmapReddot();
    // The guild war's dot is not among these: it follows the war pass's own updates only.
    BuildMenuReddot();
    BuildFortuneWheelReddot();
    BuildRankingReddot();
    BuildFirstPurchase();
    BuildChainPackageBtn();
    BuildEvent();
    BuildSeasonalEventReddot();
    BuildDungeonEventReddot();
    BuildHolidayEvent();
    BuildRaidFinished();
    BuildBingo();
    BuildBingoReddot();
    BuildPeriodMissionReddot();
    BuildBossReddot();
    BuildRelationshipReddot();
    BuildRelationshipPassEntry();
    BuildVersionHotNewsReddot();
    BuildShareBtn();
    BuildFeedbackBtn();
    BuildShortEventReddot();
    BuildComeback();
    BuildAbyssColorEffect();
    BuildBuffCountdown();
    BuildGiftShop();
    BuildColorSkinBtn();
    // Stands after the bingo and period mission dots on purpose: its own red dot is put together
    // from whether those are lit, and run earlier it would read their state from the previous
    // showing.
    BuildRookieKingBtn();
    // The entry queries need a signed-in player.
    bool signedIn = PlayerDataSet::getPlayer() != nullptr;
    auto self = handle<UIStageMain>();
    // The entry has already been built from the data at hand. When the reply brings newer data, it
    // is built again together with the period missions, which give way to it.
    if (signedIn)
        features::RookieKingLogic::Entry([self] {
            if (auto* hud = self.tryGet()) hud->RefreshRookieKingEntryVisibility();
        });
    // This and the next request hide their entry first and show it once the reply is in, unlike
    // the entries above, which are shown at once from held data.
    RequestMemoirEntry();
    RequestMoneySpentEntry();
    // Paired with the call in onDeactivate. While the display is away no message reaches it, which
    // is why each showing has to rebuild everything above instead of trusting what was built last
    // time.
    subscribe(true);
    if (signedIn)
        features::RelationshipPassLogic::Page([self] {
            if (auto* hud = self.tryGet()) hud->BuildRelationshipPassEntry();
        });
}

void UIStageMain::onDeactivate() {
    UIBase::onDeactivate();
    _chatObj->OnDeactivate();
    _uiMission->OnDeactivate();
    _recommendPeriodTimer.tickOff();
    _buffCountdownTimer.tickOff();
    // The hot time's countdown runs on while the display is away; the next showing builds it again.
    subscribe(false);
}

// Stops the one countdown that onDeactivate leaves running, so that it does not tick on beyond the
// session.
void UIStageMain::EndSession() { _remainHotTimeTimer.tickOff(); }

// One list serves both directions, so each handler added on showing is also removed on hiding. A
// new message belongs in this list; subscribed elsewhere, it would need its own removal.
void UIStageMain::subscribe(bool on) {
    // Handlers of one key run in the order subscribed; all of them go again on deactivation.
    auto sub = [on](MMKey key, void (UIStageMain::*method)(), UIStageMain* self) {
        if (on)
            MM::sub(key, self, method);
        else
            MM::unsub(key, self, method);
    };
    sub(MMKey::NormalStageStart, &UIStageMain::SetNormalStageMode, this);
    sub(MMKey::StoryBossReady, &UIStageMain::SetStoryBossReady, this);
    sub(MMKey::EliteStageStart, &UIStageMain::SetEliteStageMode, this);
    sub(MMKey::StoryBossStart, &UIStageMain::SetStoryBossMode, this);
    sub(MMKey::PvpStageMode, &UIStageMain::SetPvpStageMode, this);
    sub(MMKey::AfterReturnBase, &UIStageMain::AfterReturnBase, this);
    // A cleared stage can raise the player past an unlock, so the entries gated by progress are
    // tested again here. Each handler reads the data sets for itself and does not depend on the
    // ones before it.
    sub(MMKey::StageClear, &UIStageMain::BuildBossReddot, this);
    sub(MMKey::StageClear, &UIStageMain::BuildAbyssColorEffect, this);
    sub(MMKey::StageClear, &UIStageMain::BuildGiftShop, this);
    sub(MMKey::StageClear, &UIStageMain::BuildColorSkinBtn, this);
    sub(MMKey::StageClear, &UIStageMain::BuildRookieKingBtn, this);
    sub(MMKey::StageClear, &UIStageMain::BuildChainPackageBtn, this);
    sub(MMKey::StageClear, &UIStageMain::BuildMoneySpentEntry, this);
    sub(MMKey::GiftShopRefresh, &UIStageMain::BuildGiftShop, this);
    sub(MMKey::RaidCheckMyRaidFinished, &UIStageMain::BuildRaidFinished, this);
    sub(MMKey::StageBossFinish, &UIStageMain::BuildFirstPurchase, this);
    sub(MMKey::StageBossFinish, &UIStageMain::BuildChainPackageBtn, this);
    // A level gained with a sync can open the contest's entry, and that in turn hides the period
    // mission entries. RefreshRookieKingState therefore rebuilds both.
    sub(MMKey::PlayerDataUpdate, &UIStageMain::RefreshRookieKingState, this);
    sub(MMKey::PlayerDataUpdate, &UIStageMain::BuildMoneySpentEntry, this);
    // The contest's refresh follows a claim in its hub and relights only the dot; the button itself follows the
    // contest's entry reply (at each showing of this screen), stage clears and the player's syncs.
    sub(MMKey::RookieKingRefresh, &UIStageMain::BuildRookieKingReddot, this);
    sub(MMKey::DailyTimerTick, &UIStageMain::BuildDailyTimerTick, this);
    sub(MMKey::StageSkip, &UIStageMain::BuildStageSkipToast, this);
    sub(MMKey::PlayerBuffUpdate, &UIStageMain::BuildBuffCountdown, this);
    sub(MMKey::DailyTimerComplete, &UIStageMain::BuildDailyTimerComplete, this);
    sub(MMKey::PassContentsUpdate, &UIStageMain::BuildPassReddot, this);
    sub(MMKey::RelationshipReddot, &UIStageMain::BuildRelationshipReddot, this);
    sub(MMKey::RelationshipPassUpdate, &UIStageMain::BuildRelationshipPassEntry, this);
    sub(MMKey::ChangeRelationshipExp, &UIStageMain::BuildRelationshipPassEntry, this);
    sub(MMKey::FriendChange, &UIStageMain::BuildFriendReddot, this);
    sub(MMKey::GVGPassUpdated, &UIStageMain::BuildGVGReddot, this);
    sub(MMKey::PassSeasonUpdate, &UIStageMain::BuildPassReddot, this);
    sub(MMKey::CollectionRewardReddot, &UIStageMain::BuildMenuReddot, this);
    sub(MMKey::RefferalChange, &UIStageMain::BuildMenuReddot, this);
    sub(MMKey::CollectionEquipmentLevelUp, &UIStageMain::BuildMenuReddot, this);
    sub(MMKey::ShopInAppRefresh, &UIStageMain::BuildRelationshipPassEntry, this);
    sub(MMKey::ShopInAppRefresh, &UIStageMain::BuildShortEventReddot, this);
    sub(MMKey::ShopInAppRefresh, &UIStageMain::BuildFirstPurchase, this);
    sub(MMKey::ShopInAppRefresh, &UIStageMain::BuildChainPackageBtn, this);
    sub(MMKey::MoneySpentRefresh, &UIStageMain::BuildMoneySpentEntry, this);
    // Both handlers of this key end by rebuilding the contest's dot. The first run may still see
    // the old bingo dot; the second comes after both sources are up to date and settles the
    // result.
    sub(MMKey::MissionUpdateRedDot, &UIStageMain::RefreshPeriodMissionReddot, this);
    sub(MMKey::MissionUpdateRedDot, &UIStageMain::RefreshBingoReddot, this);
    sub(MMKey::BingoChange, &UIStageMain::RefreshBingoReddot, this);
    sub(MMKey::AttendanceNewbieGetReward, &UIStageMain::BuildVersionHotNewsReddot, this);
    sub(MMKey::BingoNextStage, &UIStageMain::RefreshBingoReddot, this);
    sub(MMKey::BingoMissionClear, &UIStageMain::RefreshBingoReddot, this);
    sub(MMKey::BingoAchieveRewardUpdate, &UIStageMain::BuildBingo, this);
    sub(MMKey::FortuneWheelCompleteRefresh, &UIStageMain::BuildFortuneWheelReddot, this);
    sub(MMKey::FortuneWheelCompleteAdvRefresh, &UIStageMain::BuildFortuneWheelReddot, this);
    sub(MMKey::FortuneWheelChange, &UIStageMain::BuildFortuneWheelReddot, this);
    sub(MMKey::PeriodMissionScoreReward, &UIStageMain::RefreshPeriodMissionReddot, this);
    sub(MMKey::EventUpdate, &UIStageMain::BuildEvent, this);
    sub(MMKey::EventMissionUpdate, &UIStageMain::BuildSeasonalEventReddot, this);
    sub(MMKey::EventMissionUpdate, &UIStageMain::BuildDungeonEventReddot, this);
    sub(MMKey::EventMissionUpdate, &UIStageMain::BuildShortEventReddot, this);
    sub(MMKey::EventAchieveRewardUpdate, &UIStageMain::BuildSeasonalEventReddot, this);
    sub(MMKey::EventAchieveRewardUpdate, &UIStageMain::BuildDungeonEventReddot, this);
    sub(MMKey::EventHotTimeRewardUpdate, &UIStageMain::BuildHotTimeRedDot, this);
    sub(MMKey::EventShortScoreReward, &UIStageMain::BuildShortEventReddot, this);
    sub(MMKey::NewbieRankingRefresh, &UIStageMain::BuildRankingReddot, this);
    sub(MMKey::MemoirRefresh, &UIStageMain::BuildMemoirEntry, this);
}

// What the entries open.

void UIStageMain::OnClickBattleInfoBtn() { UIManager::show(UI::Type::PopupStageRecordInfo); }

void UIStageMain::OnClickMenuBtn() { UIManager::show(UI::Type::QuickMenu); }

// Static, as it is called through the data set's hook. When no display exists there is nothing to
// update, and the next one applies the state itself in onCreate.
void UIStageMain::ApplyFarmHarvestTipsState() {
    if (auto* hud = UIManager::get<UIStageMain>(UI::Type::StageMain)) hud->ApplyFarmHarvestTipsStateInternal();
}

void UIStageMain::ApplyFarmHarvestTipsStateInternal() {
    if (Btn_Farm_harvestTips)
        Btn_Farm_harvestTips->gameObject().setActive(features::FarmDataSet::ShouldShowFarmHarvestTips());
}

namespace {
/// The world map loaded out of sight, the farm asked for and opened over it, all behind one loading cover: the
/// farm page leaves the cover to this routine, which lifts it however the way in ends (a refused farm too).
engine::Routine EnterWorldmapAndFarmCombinedEnumerator() {
    using features::FarmLogic;
    // A local object's destructor runs at the early co_return, at the normal end, and also if the
    // suspended routine is destroyed while waiting. Clean-up written at the bottom of the routine
    // would miss the first and the last of these.
    struct Finally {
        ~Finally() {
            FarmLogic::SetSuppressTransitionLoading(false);
            foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
        }
    } finally;
    // Shared between the routine and both callbacks, so a callback that fires after the routine
    // has ended still writes to living memory.
    auto state = std::make_shared<int>(0);  // 0 waiting, 1 shown, -1 refused
    FarmLogic::SetSuppressTransitionLoading(true);
    PageWorldmap::EnsureLoadedSilently();
    ContentsDataSet::UpdateWorldmapContentsAccess(ContentsType::Farm);
    features::PageWorldmapFarm::OpenOwnFarm([state] { *state = 1; }, [state] { *state = -1; });
    // If the farm answers at once, inside OpenOwnFarm, the state is already different from 0 and
    // this wait is passed straight away.
    co_await engine::whileTrue([state] { return *state == 0; });
    if (*state < 0) co_return;
    // The answer alone does not mean that the page is up, so the routine also waits for UIManager
    // to report it active. The tips are used up only after that, and a refused farm leaves them
    // for another try.
    co_await engine::whileTrue([] { return !UIManager::isActive(UI::Type::PageWorldmapFarm); });
    features::FarmDataSet::ConsumeFarmHarvestTips();
}
}  // namespace

void UIStageMain::OnClickFarmHarvestTipsBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Farm)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::Farm));
        return;
    }
    // The way to the farm has three steps: the world map's data is requested,
    // AfterHarvestTipsWorldmapPage puts the loading cover up, and the routine loads the map and
    // opens the farm behind it.
    features::ContentsLogic::worldmapPage(&UIStageMain::AfterHarvestTipsWorldmapPage, true);
}

void UIStageMain::AfterHarvestTipsWorldmapPage() {
    // The cover started here is taken down by the routine's guard and by nothing else in this
    // path, so both must use the same loading type.
    foundation::LoadingManager::startLoading(foundation::LoadingType::Common,
                                             [] { UIManager::run(EnterWorldmapAndFarmCombinedEnumerator()); });
}

void UIStageMain::OnClickWorldmapBtn() {
    features::ContentsLogic::worldmapPage([] { UIManager::showWorldmapPage(); }, true);
}

void UIStageMain::callOpenWorldmap() {
    // Story boss and PvP stages switch some or all of these layers off. They are brought back
    // before the map opens, under the same Top layer condition that setMode uses when it switches
    // them.
    if (UIManager::IsLayerActive(UI::Layer::Top)) {
        UIManager::setLayerObjectActive(UI::Layer::Menu, true);
        UIManager::setLayerObjectActive(UI::Layer::Below, true);
        UIManager::setLayerObjectActive(UI::Layer::UserInfo, true);
    }
    OnClickWorldmapBtn();
}

void UIStageMain::OnClickInventoryBtn() { UIManager::show(UI::Type::PopupInventory); }

void UIStageMain::OnClickPlayerBuffBtn() { UIManager::show(UI::Type::PlayerBuff); }

void UIStageMain::OnClickFriendBtn() { features::FriendLogic::page(&UIStageMain::AfterFriendPage); }

void UIStageMain::AfterFriendPage() { UIManager::show(UI::Type::Friend); }

void UIStageMain::OnClickBtn(UI::Type type) {
    // The world map is the one type answered here; a click reported for another type is ignored.
    if (type == UI::Type::Worldmap) OnClickWorldmapBtn();
}

void UIStageMain::OnClickPassContentsBtn() {
    auto self = handle<UIStageMain>();
    features::PassLogic::SeasonPage([self] {
        if (auto* hud = self.tryGet()) hud->AfterPassSeasonPage();
    });
}

void UIStageMain::AfterPassSeasonPage() { UIManager::show(UI::Type::Pass, features::PagePass::MakeParam(true, 1)); }

void UIStageMain::OnClickColorSkinBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::CaptainSkinColor)) {
        playLockToast(ContentsType::CaptainSkinColor);
        return;
    }
    auto self = handle<UIStageMain>();
    features::ColorSkinLogic::Page([self] {
        if (auto* hud = self.tryGet()) hud->AfterColorSkinPage();
    });
}

void UIStageMain::AfterColorSkinPage() { UIManager::show(UI::Type::Colorful); }

void UIStageMain::onClickAbyssBtn() {
    // Two separate gates: the player's progress must have unlocked the dungeon, and a season must
    // be running. BuildAbyssColorEffect tests the same two in the same order, so the lock drawn on
    // the button and the answer to a click agree.
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::AbyssDungeon)) {
        playLockToast(ContentsType::AbyssDungeon);
        return;
    }
    auto season = features::AbyssDungeonDataSet::GetAbyssSeason();
    if (!season || season->GetState() != features::AbyssSeasonState::Running) {
        UIManager::playToast(Locale::get("ABYSS.SEASON_NOT_RUNNING"));
        return;
    }
    auto self = handle<UIStageMain>();
    features::AbyssLogic::Page([self] {
        if (auto* hud = self.tryGet()) hud->AfterAbyssPage();
    });
}

namespace {
/// The enchant screen left open behind goes once the lobby is up.
engine::Routine DelayedHideEnchant() {
    // The lobby is entered first and the old screen is taken away two seconds later, so the change
    // happens behind it. Whether the screen is open is asked only after the wait, because it may
    // have been closed meanwhile.
    co_await engine::seconds(2);
    if (UIManager::isActive(UI::Type::Enchant)) UIManager::hide(UI::Type::Enchant);
}
}  // namespace

void UIStageMain::AfterAbyssPage() {
    features::AbyssLogic::EnterLobby();
    UIManager::run(DelayedHideEnchant());
}

// The reasons are ranked: a missing unlock wins over the season's state. A player who has not
// unlocked the dungeon reads the unlock condition even while a season is running, and only an
// unlocked player is told what the season is waiting for.
void UIStageMain::BuildAbyssColorEffect() {
    if (!lockParent) return;
    bool unlocked = ContentsDataSet::IsContentsUnlock(ContentsType::AbyssDungeon);
    auto season = features::AbyssDungeonDataSet::GetAbyssSeason();
    using S = features::AbyssSeasonState;
    // Effect state 1 belongs to the locked look and 0 to the open one. The text is written only
    // when the lock goes on, so the open case can pass an empty string without touching the label.
    auto showLock = [this](bool on, const std::string& text) {
        lockParent->setActive(on);
        if (abyss_UIEffects) abyss_UIEffects->active(on ? 1 : 0);
        if (on && tText_LockCondition) tText_LockCondition->setText(text);
    };
    if (!unlocked) {
        showLock(true, ContentsDataSet::GetLockMessage(ContentsType::AbyssDungeon));
        return;
    }
    if (season && season->GetState() == S::Running) {
        showLock(false, {});
        return;
    }
    // This key stands when there is no season at all. With a season the switch replaces it in
    // every branch, and states not listed fall to the default branch.
    const char* key = "ABYSS.SEASON_NOT_OPEN";
    if (season) switch (season->GetState()) {
            case S::NotStarted:
                key = "ABYSS.SEASON_NOT_STARTED";
                break;
            case S::Waiting:
                key = "ABYSS.SEASON_WAITING";
                break;
            case S::Calculating:
                key = "ABYSS.SEASON_CALCULATING";
                break;
            case S::Done:
                key = "ABYSS.SEASON_DONE";
                break;
            default:
                key = "ABYSS.SEASON_UNDONE";
                break;
        }
    showLock(true, Locale::get(key));
}

void UIStageMain::OnClickMemoirBtn() {
    features::MemoirLogic::Page([] { UIManager::show(UI::Type::PageMemoir); });
}

void UIStageMain::OnClickRankingBtn() { features::PageNewRanking::Open(); }

void UIStageMain::OnClickFeedbackBtn() { UIManager::show(UI::Type::PopupReview, PopupGameReview::MakeParam(true)); }

void UIStageMain::OnClickTaptapCommunityBtn() {
    platform::SdkInterface::openTaptapMoment();
    // Asked after the call: if the platform layer says that it shows no page for this, the player
    // gets a message in place of a click that seems to do nothing. OnClickNoticeBtn follows the
    // same pattern.
    if (!platform::SdkInterface::showsPage("openTaptapMoment")) platform::OpenUrlManager::TellCannotOpen();
}

void UIStageMain::OnClickTaptap2Btn() {
    auto row = features::VersionHotNewsDataSet::GetModel(TAPTAP_2_NEWS_ID);
    // The target comes from a news row, so the row must exist, be a link, carry an address and be
    // open at this moment. If one of these fails the click has no effect. The null test has to
    // come first, as the others dereference the row.
    if (!row || row->callbackType != features::VersionHotNewsModel::CallbackType::InternalLink || row->data.empty() ||
        !features::PageVersionHotNews::IsOpen(*row))
        return;
    platform::SdkInterface::gotoBrowser(row->data);
}

void UIStageMain::OnClickVersionHotNewsBtn() {
    features::VersionHotNewsLogic::VersionHotNewsPage([] { AfterVersionHotNewsPage(); });
}

void UIStageMain::AfterVersionHotNewsPage() { UIManager::show(UI::Type::VersionHotNews); }

// One newbie attendance row that is both unlocked and claimable is enough to light the dot.
// Besides attendance claims and the daily rollover, BuildFirstPurchase also refreshes it.
void UIStageMain::BuildVersionHotNewsReddot() {
    using features::AttendanceDataSet;
    bool due = false;
    for (auto& row : AttendanceDataSet::GetNewbieModelList())
        due = due || (AttendanceDataSet::IsNewbiePassUnlock(row->id) && AttendanceDataSet::CanGetNewbie(row->id));
    showIf(_versionHotNewsReddot, due);
}

void UIStageMain::OnClickOptionBtn() { UIManager::show(UI::Type::OptionChina); }

void UIStageMain::OnClickNoticeBtn() {
    platform::SdkInterface::callNoticeDialog();
    if (!platform::SdkInterface::showsPage("callNoticeDialog")) platform::OpenUrlManager::TellCannotOpen();
}

void UIStageMain::OnClickSeasonalEventBtn() {
    // The button may still be on the display after its event has gone from the list, so the event
    // is looked up again at the click. The dungeon and short events do the same.
    if (!EventDataSet::GetEventByType(GameEventType::SeasonalEvent)) return;
    features::EventLogic::SeasonalEventPage(
        [] { UIManager::show(UI::Type::SesonalEvent, features::PopupSeasonalEvent::MakeParam()); });
}

void UIStageMain::OnClickDungeonEventBtn() {
    if (!EventDataSet::GetEventByType(GameEventType::DungeonEvent)) return;
    features::EventLogic::DungeonEventPage([] { UIManager::show(UI::Type::DungeonEvent, ::makeParam()); });
}

void UIStageMain::OnClickShortEventBtn() {
    if (!EventDataSet::GetEventByType(GameEventType::ShortEvent)) return;
    features::EventLogic::ShortEventPage([] { UIManager::show(UI::Type::ShortEvent); });
}

void UIStageMain::OnClickEventGrowthDiaryBtn() {
    UIManager::show(UI::Type::EventGrowthDiary, features::PopupEventGrowthDiary::MakeParam(
                                                    EventDataSet::IsEventView(GameEventType::SeasonalEvent)));
}

void UIStageMain::OnClickEventBoostBtn() { UIManager::show(UI::Type::EventBoost); }

void UIStageMain::OnClickHotTimeEventBtn() { UIManager::show(UI::Type::HotTime); }

void UIStageMain::OnClickHolidayEventShopBtn() { UIManager::show(UI::Type::HolidayEventShop); }

void UIStageMain::OnClickHolidayEventPackageBtn() {
    auto event = EventDataSet::GetEventByType(GameEventType::HolidayEvent);
    if (!event) return;
    UIManager::show(UI::Type::HolidayEventPackage,
                    features::PopupEventInAppPackage::MakeParam(event->content_id, nullptr));
}

void UIStageMain::onClickBossBtn() {
    // The two refusals differ: a missing unlock is explained with a toast, while an unsuitable
    // moment in combat is passed over silently.
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::BossStage)) {
        playLockToast(ContentsType::BossStage);
        return;
    }
    // The bosses wait while a boss is fought or a stage is changing.
    if (!CombatMain::IsStageMode()) return;
    UIManager::show(UI::Type::StageMainBoss);
}

void UIStageMain::OnClickPartyBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::PartyEdit)) {
        playLockToast(ContentsType::PartyEdit);
        return;
    }
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(features::PartyType::Basic));
}

void UIStageMain::OnClickFirstPurchaseBtn() { UIManager::show(UI::Type::PopupFirstPurchase); }

void UIStageMain::OnClickChainPackageBtn() {
    // Uses the chain remembered by BuildChainPackageBtn, so the popup opens the very package for
    // which the button was shown, even if another would be chosen now.
    if (!_chainPackageModel) return;
    UIManager::show(UI::Type::ShopInAppChain, features::PopupChainPackage::MakeParam(_chainPackageModel->id));
}

void UIStageMain::OnClickMoneySpentBtn() {
    // The condition is asked again because it can lapse between the last build of the button and
    // the click.
    if (!features::MoneySpentDataSet::CanShowEntry()) return;
    features::MoneySpentLogic::Page([] { UIManager::show(UI::Type::PopupMoneySpent); }, true);
}

void UIStageMain::OnClickGiftShopBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::GreatGiftShop))
        return playLockToast(ContentsType::GreatGiftShop);
    UIManager::show(UI::Type::PageGiftShop);
}

void UIStageMain::OnClickComebackBtn() {
    auto consts = features::IdleRewardDataSet::GetConstModel();
    if (consts) OpenWebAddress(consts->comeback_url);
}

// True for a web address means that it was handed to the browser, not that the page was seen to
// load. For other addresses the result is whatever OpenPage returns.
bool UIStageMain::OpenWebAddress(const std::string& address) {
    // Anything but a plain web address is refused there, with the player told.
    if (!platform::OpenUrlManager::IsWebPage(address)) return platform::OpenUrlManager::OpenPage(address, true);
    // The store's own browser where the store has one, else the machine's.
    platform::SdkInterface::gotoBrowser(address);
    return true;
}

// Which entries show, and which are lit.

void UIStageMain::BuildPassReddot() { _passReddot->setActive(features::PassDataSet::CanGetRewardPass()); }

void UIStageMain::BuildRelationshipReddot() {
    _relationshipReddot->setActive(features::CollectionDataSet::CanRewardRelationship());
}

void UIStageMain::BuildRelationshipPassEntry() {
    auto passes = features::CollectionDataSet::GetPlayerRelationshipPassList();
    // all_of is true for an empty list, so the emptiness test is needed: without it a player whose
    // passes have not arrived would count as finished and lose the button. With two passes, one
    // cleared and one not, the button stays.
    bool done = !passes.empty() &&
                std::ranges::all_of(passes, [](const auto& pass) { return pass && IsGoldRewardCleared(*pass); });
    Btn_RelationshipPass->gameObject().setActive(!done);
    RelationshipPass_Reddot->setActive(!done && features::CollectionDataSet::HasRelationshipPassClear());
}

// A pass is finished when its gold track has been taken up to the highest level in the table. With
// rows at levels 10, 20 and 30, a gold_level of 30 is finished and 20 is not. A pass without gold
// is never finished by this test, so it keeps the entry on the display.
bool UIStageMain::IsGoldRewardCleared(const features::PlayerRelationshipPass& pass) {
    if (!pass.is_gold) return false;
    int top = 0;
    for (auto& row : features::CollectionDataSet::getRelationshipPassModelList(pass.content_id))
        if (row) top = std::max(top, row->level);
    // The top > 0 part covers a pass with no rows, where a gold_level of 0 would otherwise already
    // reach the top of 0.
    return top > 0 && pass.gold_level >= top;
}

void UIStageMain::OnClickRelationshipBtn() { UIManager::show(UI::Type::Relationship); }

void UIStageMain::OnClickRelationshipPassBtn() {
    features::RelationshipPassLogic::Page(&UIStageMain::AfterRelationshipPassPage);
}

void UIStageMain::AfterRelationshipPassPage() { UIManager::show(UI::Type::PopupRelationshipPass); }

void UIStageMain::BuildFriendReddot() { _friendReddot->setActive(features::FriendDataSet::getReceivedReqCount() > 0); }

void UIStageMain::BuildGVGReddot() {
    auto pass = features::GVGDataSet::PlayerGVGPass();
    showIf(_GVGReddot, pass && pass->CanGetReward());
}

void UIStageMain::BuildWorldmapReddot() { showIf(_worldmapReddot, ContentsDataSet::IsExistContentsNotAccess()); }

void UIStageMain::BuildMenuReddot() {
    showIf(_menuReddot, features::HeroDataSet::CanCollectionReward() ||
                            features::EquipmentDataSet::CanCollectionLevelUp() ||
                            features::RefferalDataSet::AbleReceiveReward());
}

void UIStageMain::BuildBossReddot() {
    auto player = PlayerDataSet::getPlayer();
    // Bosses are met in order of id, so the next one is the last beaten id plus one. If
    // last_boss_id is 4 and boss 5 unlocks at stage 120, the dot is dark at max_stage 119 and lit
    // at 120. After the last boss no model is found and the dot stays dark.
    auto next = player ? StageDataSet::GetStageBossModel(player->last_boss_id + 1) : nullptr;
    // A missing player also leaves next null, so testing next is enough before player is
    // dereferenced.
    showIf(_bossReddot, next && player->max_stage >= next->unlock_stage);
}

void UIStageMain::BuildRankingReddot() {
    showIf(_rankingBtn, CanOpen(UI::Type::NewRanking));
    auto newbie = PlayerDataSet::playerNewbie();
    // While the newbie contest has not ended, there are two reasons for the dot: the player has
    // reached the opening level but not started yet, or a reward is waiting. Once it has been
    // started, only the reward counts, and is_end of 1 puts the dot out for both.
    showIf(_rankingReddot, newbie && newbie->is_end != 1 &&
                               ((newbie->is_start == 0 && playerLevel() >= features::PageNewRanking::OpenLevel) ||
                                newbie->available_receive_reward));
}

void UIStageMain::BuildEvent() {
    // An event entry needs a viewable event and a screen that can open. The growth diary has no
    // event type of its own and follows the seasonal event, so the two can differ only through
    // their screens.
    auto view = [](GameEventType type, UI::Type screen) { return EventDataSet::IsEventView(type) && CanOpen(screen); };
    bool seasonal = view(GameEventType::SeasonalEvent, UI::Type::SesonalEvent);
    showIf(_seasonalEventBtn, seasonal);
    // The picture depends on which event is running, so it is set again with each build. It is
    // left alone while the button is hidden.
    if (seasonal && _seasonalEventIcon)
        if (auto event = EventDataSet::GetEventByType(GameEventType::SeasonalEvent))
            _seasonalEventIcon->setSprite(
                engine::Sprites::tryFind(EventDataSet::getSeasonalEventSprite(event->content_id).name));
    bool dungeon = view(GameEventType::DungeonEvent, UI::Type::DungeonEvent);
    showIf(_dungeonEventBtn, dungeon);
    if (dungeon && _dungeonEventIcon)
        if (auto event = EventDataSet::GetEventByType(GameEventType::DungeonEvent))
            _dungeonEventIcon->setSprite(
                engine::Sprites::tryFind(EventDataSet::getDungeonEventSprite(event->content_id).name));
    showIf(_shortEventBtn, view(GameEventType::ShortEvent, UI::Type::ShortEvent));
    showIf(_eventGrowthDiaryBtn, view(GameEventType::SeasonalEvent, UI::Type::EventGrowthDiary));
    showIf(_eventBoostBtn, view(GameEventType::EventBoost, UI::Type::EventBoost));
    BuildHotTime();
}

// Meant for the seasonal and dungeon events only: a type other than SeasonalEvent is read from the
// dungeon records. A clearable mission is enough by itself; otherwise the achievement track
// decides, and a missing player record or model row counts as no reward.
bool UIStageMain::EventHasReward(GameEventType type) {
    using features::MissionDataSet;
    bool seasonal = type == GameEventType::SeasonalEvent;
    if (!EventDataSet::IsEventActive(type)) return false;
    if (seasonal ? MissionDataSet::CanClearSeasonalEvent : MissionDataSet::CanClearDungeonEvent) return true;
    int trackId = 0, taken = 0, reached = 0;
    if (seasonal) {
        auto record = EventDataSet::_playerEventSeasonal;
        auto row = EventDataSet::getNowSeasonalModel();
        if (!record || !row) return false;
        trackId = row->achieve_reward_id, taken = record->achieve_reward_count, reached = record->mission_achieve_count;
    } else {
        auto record = EventDataSet::_playerEventDungeon;
        auto row = EventDataSet::getNowDungeonModel();
        if (!record || !row) return false;
        trackId = row->achieve_reward_id, taken = record->achieve_reward_count, reached = record->mission_achieve_count;
    }
    // All three arguments are plain integers, so a swapped order would still compile: the track's
    // id comes first, then how many achievements were reached, then how many rewards were taken.
    return EventDataSet::IsAchieveRewardDue(trackId, reached, taken);
}

void UIStageMain::BuildSeasonalEventReddot() {
    showIf(_seasonalEventReddot, EventHasReward(GameEventType::SeasonalEvent));
}

void UIStageMain::BuildDungeonEventReddot() {
    showIf(_dungeonEventReddot, EventHasReward(GameEventType::DungeonEvent));
}

void UIStageMain::BuildShortEventReddot() {
    foundation::Log::i("UIStageMain.BuildShortEventReddot");
    // All three reasons are worked out before the dot is set, so the log names each one that holds
    // and not just the first.
    bool missions = features::MissionDataSet::CanClearShortEvent;
    bool freePackage = EventDataSet::CanBuyShortFreePackage();
    bool score = EventDataSet::CanGetShortScoreReward();
    if (missions) foundation::Log::i("CanClearShortEvent");
    if (freePackage) foundation::Log::i("CanBuyShortFreePackage");
    if (score) foundation::Log::i("CanGetShortScoreReward");
    showIf(_shortEventReddot, missions || freePackage || score);
}

void UIStageMain::BuildHotTime() {
    bool on = EventDataSet::IsEventActive(GameEventType::HotTime) && CanOpen(UI::Type::HotTime);
    showIf(_hotTimeEventButton, on);
    // Without an active hot time neither the countdown nor the dot is touched, as both belong to
    // the button just hidden.
    if (!on) return;
    BuildHotTimeTimer();
    BuildHotTimeRedDot();
}

void UIStageMain::BuildHotTimeTimer() {
    auto event = EventDataSet::GetEventByType(GameEventType::HotTime);
    if (!event) return;
    _remainHotTimeTimer.setTime(event->end_at);
    // The text is written right away, or it would show the old value until the timer's first tick.
    OnTickHotTimeTimer();
}

void UIStageMain::BuildHotTimeRedDot() {
    auto record = EventDataSet::_playerEventHotTime;
    // The dot stands for a reward not yet taken. Without a player record nothing is known to be
    // due, so it stays dark.
    showIf(_hotTimeEventReddot, record && !record->is_reward);
}

void UIStageMain::OnTickHotTimeTimer() {
    if (_remainHotTimeTxt)
        _remainHotTimeTxt->setText(
            TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm, _remainHotTimeTimer.end_time()));
}

void UIStageMain::OnCompleteHotTimeTimer() {
    // The finished countdown has to stop before BuildHotTime is called below, since that may start
    // a new one for an event that is active; stopping afterwards would end the new countdown too.
    _remainHotTimeTimer.tickOff();
    showIf(_hotTimeEventButton, false);
    if (_remainHotTimeTxt) _remainHotTimeTxt->setText(Locale::get("EVENT.ALERT_END_2"));
    BuildHotTime();
}

void UIStageMain::BuildRaidFinished() { showIf(_raidFinishedBtn, features::RaidDataSet::IsMyRaidFinished); }

void UIStageMain::OnClickRaidFinishedBtn() {
    // Entering the raid takes two requests in a row, the world map's and then the raid's, and the
    // lobby is entered from the second reply.
    features::ContentsLogic::worldmapPage(&UIStageMain::AfterRaidWorldmapPage, true);
}

void UIStageMain::AfterRaidWorldmapPage() { features::RaidLogic::Page(&UIStageMain::AfterRaidPage); }

void UIStageMain::AfterRaidPage() {
    // Replies come some time after the click, and the lobby may have been entered by then, for
    // instance through a second click. It must not be entered a second time.
    if (features::CombatLobbyMain::isLobbyState()) return;
    features::PageRaid::EnterLobby(false);
}

void UIStageMain::BuildHolidayEvent() {
    auto events = EventDataSet::getEventListByType(GameEventType::HolidayEvent);
    bool shop = CanOpen(UI::Type::HolidayEventShop), package = CanOpen(UI::Type::HolidayEventPackage);
    if (events.empty()) {
        showIf(_holidayEventShopBtn, false);
        showIf(_holidayEventPackageBtn, false);
        return;
    }
    // The first viewable event decides for both buttons, and later ones in the list are not looked
    // at. The list may hold null entries, which are skipped.
    auto it = std::find_if(events.begin(), events.end(), [](auto& e) { return e && e->CanView(); });
    if (it == events.end()) {
        // A package button shown earlier stays until no holiday event is listed at all.
        showIf(_holidayEventShopBtn, false);
        return;
    }
    auto row = features::HolidayEventDataSet::GetModel((*it)->content_id);
    if (row && row->is_package >= 1) showIf(_holidayEventPackageBtn, package);
    showIf(_holidayEventShopBtn, shop);
}

void UIStageMain::BuildPeriodMission() {
    auto events = EventDataSet::getEventListByType(GameEventType::PeriodMission);
    for (auto& event : events)
        if (auto* entry = event ? _periodMissionDic.find(event->content_id) : nullptr) {
            entry->OnActivate(event);
            // Comes after OnActivate, which may have just switched the button on. The period
            // missions give way while the contest's button is offered.
            if (CanShowRookieKingEntry()) entry->ForceHide();
        }
    // An entry whose button is hidden, and their holder when all are, would leave a gap in the row of event
    // entries, which stands what shows in its middle.
    engine::GameObject* holder = nullptr;
    bool any = false;
    for (auto& [id, entry] : _periodMissionDic.items()) {
        if (!entry.alive()) continue;
        // The button's own flag is asked, not its visibility: an entry switched off by an earlier
        // pass makes its button invisible whatever the flag says, so a visibility test would keep
        // that entry off for good.
        bool shown = entry->_thisBtn->gameObject().activeSelf();
        entry->gameObject().setActive(shown);
        any = any || shown;
        // Each pass overwrites the holder with this entry's parent, which works because the
        // entries share one parent. It stays null when no entry is alive, and then nothing is
        // switched.
        holder = entry->gameObject().parent();
    }
    if (holder) holder->setActive(any);
}

void UIStageMain::BuildPeriodMissionReddot() {
    for (auto& [id, entry] : _periodMissionDic.items()) entry->BuildRedDot();
}

void UIStageMain::RefreshPeriodMissionReddot() {
    // The entries' dots are brought up to date first, as the contest's dot is worked out from
    // them.
    BuildPeriodMissionReddot();
    BuildRookieKingReddot();
}

void UIStageMain::BuildShareBtn() {
    bool share = platform::AmbriskManager::IsShare();
    showIf(_taptapCommunityBtn, share);
    showIf(tBtn_Taptap_2, share);
}

void UIStageMain::BuildFeedbackBtn() {
    int store = static_cast<int>(platform::AmbriskManager::GetStore());
    showIf(Btn_Feedback, PlayerDataSet::ShouldShowFeedbackBtn(store));
}

void UIStageMain::BuildComeback() {
    auto consts = features::IdleRewardDataSet::GetConstModel();
    int store = static_cast<int>(platform::AmbriskManager::GetStore());
    showIf(_comebackBtn, consts && consts->ShouldShowComebackIcon(store));
}

void UIStageMain::BuildFirstPurchase() {
    using features::InAppDataSet;
    bool on = playerLevel() >= FIRST_PURCHASE_LEVEL;
    showIf(_firstPurchaseBtn, on);
    // Below the level the dot is left as it was, since its button is hidden. From the level on,
    // either the first purchase reward or a repeat purchase reward lights it.
    if (!on) return;
    auto first = InAppDataSet::PlayerFirstPurchase();
    showIf(_firstPurchaseReddot, (first && first->CanGetReward()) || InAppDataSet::CanGetRepeatPurchaseReward());
    BuildVersionHotNewsReddot();
}

void UIStageMain::BuildChainPackageBtn() {
    using features::InAppDataSet;
    // The chain is remembered even when the contest's entry keeps the button hidden, so the model
    // stays current for the click once the button is back. OnClickChainPackageBtn reads it.
    _chainPackageModel = InAppDataSet::GetMainLoadChain();
    showIf(_chainPackageBtn, _chainPackageModel != nullptr && !CanShowRookieKingEntry());
}

void UIStageMain::OnTickPeriodTimer() {
    if (m_recommendPeriodText)
        m_recommendPeriodText->setText(TimeControl::getPackageRemainTimeStamp(_recommendPeriodTimer.end_time()));
}

// The button must be settled first: BuildGiftShopReddot lights the dot only if the button is
// switched on.
void UIStageMain::BuildGiftShop() {
    BuildGiftShopBtn();
    BuildGiftShopReddot();
}

void UIStageMain::BuildGiftShopBtn() {
    // Entry data that has not arrived does not hide the shop: an unlocked player sees the button
    // until the data says that the icon is not visible.
    bool on = ContentsDataSet::IsContentsUnlock(ContentsType::GreatGiftShop) &&
              (!features::GiftShopDataSet::HasEntryData() || features::GiftShopDataSet::IsGiftShopIconVisible());
    showIf(tBtn_GiftShop, on);
}

// Decides more than its own button: while this is true, BuildPeriodMission hides the period
// mission entries and BuildChainPackageBtn hides the chain package. A change to its conditions
// therefore moves those as well.
bool UIStageMain::CanShowRookieKingEntry() {
    auto consts = features::RookieKingDataSet::GetRookieKingConst();
    auto player = PlayerDataSet::getPlayer();
    if (!consts || !player) return false;
    // The channel range is inclusive at both ends. With 100 and 200 as its limits, players of
    // channels 100 and 200 do not see the entry, and those of 99 and 201 may.
    if (consts->min_hide_channel <= player->channel && player->channel <= consts->max_hide_channel) return false;
    if (player->level < consts->LevelNeeded()) return false;
    auto entry = features::RookieKingDataSet::GetEnterModel();
    // A missing enter model counts as not ended, so the entry can show before the first reply has
    // arrived.
    return !(entry && entry->has_rookie_king_ended);
}

void UIStageMain::BuildRookieKingBtn() {
    if (!_RookieKingBtn) return;
    showIf(_RookieKingBtn, CanShowRookieKingEntry());
    BuildRookieKingReddot();
}

// Gathers the dots of what the contest's button stands for: its own reward, the bingo and the
// period missions. The last two are read from the dots already drawn, so a caller must rebuild
// those before this one.
void UIStageMain::BuildRookieKingReddot() {
    if (!_rookieKingReddot) return;
    bool on = false;
    if (CanShowRookieKingEntry()) {
        auto entry = features::RookieKingDataSet::GetEnterModel();
        bool periodMission = false;
        for (auto& [id, mission] : _periodMissionDic.items())
            if (mission->HasRedDot()) periodMission = true;
        bool bingo = _bingoReddot && _bingoReddot->activeSelf();
        on = (entry && entry->has_rookie_king_clear) || bingo || periodMission;
    }
    showIf(_rookieKingReddot, on);
}

// The period missions are rebuilt along with the button because their visibility depends on the
// same condition; rebuilding one alone could leave both on the display, or neither.
void UIStageMain::RefreshRookieKingState() {
    BuildRookieKingBtn();
    BuildPeriodMission();
}

void UIStageMain::RefreshRookieKingEntryVisibility() {
    BuildRookieKingBtn();
    BuildPeriodMission();
}

void UIStageMain::BuildBingo() {
    // Without a player's bingo the button keeps the state it has, as there is nothing yet to judge
    // by.
    if (!_bingoButton || !features::BingoDataSet::GetPlayerBingo()) return;
    showIf(_bingoButton, features::BingoDataSet::IsEntryVisible());
}

void UIStageMain::BuildBingoReddot() { showIf(_bingoReddot, features::BingoDataSet::HasReddot()); }

void UIStageMain::RefreshBingoReddot() {
    BuildBingoReddot();
    BuildRookieKingReddot();
}

void UIStageMain::OnClickBingoBtn() { UIManager::show(UI::Type::Bingo); }

void UIStageMain::OnClickFortuneWheelBtn() { UIManager::show(UI::Type::FortuneWheel); }

void UIStageMain::BuildFortuneWheelReddot() { showIf(_fortuneWheelReddot, features::AdvContentsDataSet::CanSpin()); }

void UIStageMain::OnClickRookieKingBtn() {
    features::RookieKingLogic::Entry([] { UIManager::show(UI::Type::PageRookieKingEnter, nullptr, false); });
}

void UIStageMain::BuildGiftShopReddot() {
    showIf(Obj_GiftShopReddot,
           tBtn_GiftShop->gameObject().activeSelf() && features::GiftShopDataSet::HasGiftShopClear());
}

void UIStageMain::BuildMoneySpentEntry() {
    bool on = features::MoneySpentDataSet::CanShowEntry();
    showIf(Btn_MoneySpent, on);
    showIf(MoneySpent_Reddot, on && features::MoneySpentDataSet::HasClear());
}

void UIStageMain::RequestMoneySpentEntry() {
    // Hidden first, so an entry from an earlier state is not on display while the request is under
    // way. It comes back with the reply, or with any other message that leads to
    // BuildMoneySpentEntry.
    showIf(Btn_MoneySpent, false);
    showIf(MoneySpent_Reddot, false);
    if (!features::MoneySpentDataSet::CanShowEntry()) return;
    if (!PlayerDataSet::getPlayer()) return;  // the entry queries need a signed-in player
    auto self = handle<UIStageMain>();
    features::MoneySpentLogic::Page(
        [self] {
            if (auto* hud = self.tryGet()) hud->BuildMoneySpentEntry();
        },
        false);
}

void UIStageMain::BuildUIMainMission() { features::MissionLogic::Page(nullptr); }

void UIStageMain::BuildDailyTimerTick() {
    // The tick arrives while other screens are open too, and the offers must not pop up over them.
    if (UIManager::isMainPage()) features::InAppLogic::ShowInducePopupContentsAll();
}

void UIStageMain::BuildColorSkinBtn() {
    showIf(tBtn_ColorSkin, ContentsDataSet::IsContentsUnlock(ContentsType::CaptainSkinColor));
}

void UIStageMain::RequestMemoirEntry() {
    // The entry starts out closed and opens only from BuildMemoirEntry. If no reply comes, it
    // stays hidden until a MemoirRefresh message builds it.
    Btn_memoir->gameObject().setActive(false);
    Obj_memoirReddot->setActive(false);
    if (!PlayerDataSet::getPlayer()) return;  // the entry queries need a signed-in player
    auto self = handle<UIStageMain>();
    features::MemoirLogic::Entry([self] {
        if (auto* hud = self.tryGet()) hud->BuildMemoirEntry();
    });
}

void UIStageMain::BuildMemoirEntry() {
    auto entry = features::MemoirDataSet::GetEntryModel();
    bool open = entry && entry->open;
    Btn_memoir->gameObject().setActive(open);
    // The open flag already includes the null test, so red_dot is read only when there is an
    // entry. A closed entry shows no dot whatever the model says.
    Obj_memoirReddot->setActive(open && entry->red_dot);
}

void UIStageMain::BuildDailyTimerComplete() {
    // The daily rollover can start or end events, so the entries that depend on dates are built
    // again. The missions, the money spent entry and the newbie ranking need fresh data and send
    // requests for it.
    BuildPeriodMission();
    BuildEvent();
    BuildHolidayEvent();
    BuildUIMainMission();
    BuildVersionHotNewsReddot();
    RequestMoneySpentEntry();
    auto newbie = PlayerDataSet::playerNewbie();
    // The ranking is asked for only while its contest has not ended. No callback is passed, so the
    // display relies on the NewbieRankingRefresh message to renew the dot.
    if (newbie && newbie->is_end < 1) features::PlayerLogic::refreshNewbieRanking(nullptr);
}

void UIStageMain::setMode(Mode mode) {
    _mode = mode;
    // The mode's number is used directly as the index of the look to switch on, so the order of
    // the enum must match the order of the states in _uiTypeSetting.
    _uiTypeSetting->active(static_cast<int>(mode));
}

void UIStageMain::setMode(Mode mode, bool menu, bool below, bool userInfo) {
    setMode(mode);
    // The look is switched in any case, but the layers only while the Top layer is active, so a
    // stage change behind a screen that has put the layers away does not bring them back over it.
    if (!UIManager::IsLayerActive(UI::Layer::Top)) return;
    UIManager::setLayerObjectActive(UI::Layer::Menu, menu);
    UIManager::setLayerObjectActive(UI::Layer::Below, below);
    UIManager::setLayerObjectActive(UI::Layer::UserInfo, userInfo);
}

void UIStageMain::SetNormalStageMode() {
    setMode(Mode::Normal, true, true, true);
    // A boss lost on its stage shows its tips once the endless stages go on.
    if (UIManager::IsLayerActive(UI::Layer::Top)) features::DefeatTipManager::ShowDefeatTip();
}
void UIStageMain::SetStoryBossReady() { setMode(Mode::StoryBossReady, true, true, true); }
void UIStageMain::SetEliteStageMode() { setMode(Mode::Elite, true, true, true); }
void UIStageMain::SetStoryBossMode() {
    foundation::Log::i("[UIStageMain] SetStoryBossMode");
    // A story boss keeps the screen below the display but loses the menu and the user info. A PvP
    // stage switches all three off, while the remaining modes keep them on.
    setMode(Mode::StoryBoss, false, true, false);
}
void UIStageMain::SetPvpStageMode() { setMode(Mode::Pvp, false, false, false); }
void UIStageMain::AfterReturnBase() {
    // Returning ends whatever mode was on. The entries rebuilt after it are those whose conditions
    // may have changed during the fight.
    SetNormalStageMode();
    BuildChainPackageBtn();
    BuildAbyssColorEffect();
    BuildColorSkinBtn();
}

void UIStageMain::BuildStagePanel() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    // Without stage info the panel falls back to stage 1. The stage data is looked up only if the
    // table reports a last stage above 0, and when nothing is found the panel is left unwritten.
    int stage = info ? info->GetStage() : 1;
    auto data = StageDataSet::lastStageIdx() > 0 ? StageDataSet::GetStageData(stage) : nullptr;
    if (data) StageMonsterInfo::SetStageIdx(*data);
}

void UIStageMain::BuildStageSkipToast() {
    if (!_stageSkipToast) return;
    // Shown again from the start, so a second skip restarts it.
    _stageSkipToast->gameObject().setActive(false);
    _stageSkipToast->OnActivate(Locale::get("MAIN.STAGE_SKIP_DESC_NEW"), ToastType::Base);
}

namespace {
/// Where a screen of the layer under the display lies over it: its own background, or, for a screen that only holds
/// its panels, theirs. Empty rectangles for a screen that is not drawn.
std::vector<engine::Rect> stageCoveringPanels(UI::Layer layer) {
    std::vector<engine::Rect> panels;
    auto row = UIManager::current(layer);
    auto* screen = row ? UIManager::get(row->type) : nullptr;
    if (!screen || !screen->gameObject().activeInHierarchy()) return panels;
    auto& root = screen->gameObject();
    // A screen can be active and still draw nothing because its canvas is switched off, and such a
    // screen covers no entry.
    if (auto* canvas = engine::ownComponent<engine::Canvas>(root); canvas && !canvas->enabled()) return panels;
    // Whether something on the object draws; its rectangle and its row or column never do. A class's answer never
    // changes, and the panels are looked at every frame: each class is cast once, and its answer is found again in a
    // small table by the class's address.
    auto drawn = [](engine::GameObject& o) {
        struct Known {
            const std::type_info* type = nullptr;
            bool draws = false;
        };
        // The slot comes from bits 4 to 9 of the type's address: one ending in 0x1230 gives 0x123,
        // and & 63 leaves 35. Two classes that fall into one slot overwrite each other, which
        // costs another cast but gives no wrong answer, since the stored type is compared first.
        // The table is shared and has no lock, so it must stay on one thread.
        static Known known[64];
        for (auto& c : o.components()) {
            engine::Component& component = *c;
            if (component.isDestroyed()) continue;
            const std::type_info* type = &typeid(component);
            Known& slot = known[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
            if (slot.type != type) {
                auto name = component.className();
                slot = {type, name != engine::RectTransform::kClassName && name != engine::LayoutGroup::kClassName &&
                                  dynamic_cast<engine::Graphic*>(&component)};
            }
            if (slot.draws) return true;
        }
        return false;
    };
    auto add = [&](engine::GameObject& o) {
        if (auto* rt = engine::ownComponent<engine::RectTransform>(o)) panels.push_back(rt->worldRect());
    };
    // A root that draws is taken as the screen's background, and its rectangle then stands for the
    // whole screen. Otherwise only the direct children are looked at: a panel nested deeper under
    // a child that does not draw is not counted.
    if (drawn(root)) {
        add(root);
        return panels;
    }
    for (auto& child : root.children())
        if (child->activeInHierarchy() && drawn(*child)) add(*child);
    return panels;
}
}  // namespace

void UIStageMain::HideEntriesUnderTheTab() {
    // Gathered on the first frame and kept, to avoid walking the whole tree every frame. A button
    // added to the display later is therefore not part of the list.
    if (_coverableEntries.empty()) {
        // Every button of the display, once; a button inside another goes with it, and the chat ticker goes whole.
        gameObject().visit([this](engine::GameObject& o) {
            bool chat = _chatObj && &o == &_chatObj->gameObject();
            // Returning true lets the visit go on into the children and false ends it at this
            // object, so nested buttons get no entry of their own and are not faded twice.
            if (!chat && !o.getComponent<engine::Button>()) return true;
            auto* rect = engine::ownComponent<engine::RectTransform>(o);
            _coverableEntries.push_back(
                {o.handle(), &o, rect, rect ? rect->weak_from_this() : std::weak_ptr<engine::Component>{}});
            return false;
        });
    }
    auto panels = stageCoveringPanels(UI::Layer::Below);
    for (auto& entry : _coverableEntries) {
        // With no panel over the display nothing is covered: only an entry left hidden has anything to change.
        if (panels.empty() && !entry.covered) continue;
        // The handle has to be tested first, because the raw pointer may be followed only while
        // the object is known to exist.
        if (entry.object.weak().expired() || entry.raw->isDestroyed()) continue;
        auto* o = entry.raw;
        bool covered = false;
        // An inactive entry counts as uncovered. One that is switched off while covered thus gets
        // its full opacity back, and does not return invisible after the panel has gone.
        if (!panels.empty() && o->activeInHierarchy())
            if (auto* rt = !entry.rectAlive.expired() && !entry.rect->isDestroyed()
                               ? entry.rect
                               : engine::ownComponent<engine::RectTransform>(*o)) {
                auto r = rt->worldRect();
                // Any overlap is enough: an entry reaching only partly under a panel is hidden
                // whole and not cut at the panel's edge.
                covered = std::ranges::any_of(panels, [&](const engine::Rect& p) { return p.overlaps(r); });
            }
        // Only a change goes further, so on most frames the groups are left untouched.
        if (covered == entry.covered) continue;
        entry.covered = covered;
        // A canvas group is used and not the active flag, because that flag belongs to the Build
        // methods: they would switch a covered entry on again, and some of them read the flag to
        // decide about dots. The group is added the first time an entry is covered.
        auto* group = o->getComponent<engine::CanvasGroup>();
        if (!group) group = &o->addComponent<engine::CanvasGroup>();
        group->alpha = covered ? 0.f : 1.f;
        // An entry at zero opacity would still take clicks meant for the panel over it, so its
        // raycasts are switched off together with it.
        group->blocksRaycasts = !covered;
    }
}

void UIStageMain::update() { HideEntriesUnderTheTab(); }

std::string UIStageMain::BuffCountdownText(int64_t secondsLeft) {
    // The minutes are taken within the hour, so whole hours do not appear: 754 seconds give 12:34
    // and 3725 seconds give 02:05. Remainders of a negative number are negative, and the lower
    // bound of 0 turns -5 seconds into 00:00.
    int64_t minutes = std::max<int64_t>(0, secondsLeft / 60 % 60);
    int64_t seconds = std::max<int64_t>(0, secondsLeft % 60);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

void UIStageMain::BuildBuffCountdown() {
    auto buff = PlayerDataSet::GetPlayerBuff(ATTACK_BUFF_ID);
    if (!buff || foundation::TimeControl::getRemainTime(buff->end_at) <= 0) {
        // A missing or expired buff takes the same way out as a countdown that has run down:
        // ticking stops and the text is emptied, so nothing of an earlier buff stays on the
        // display.
        OnCompleteBuffCountdownTimer();
        return;
    }
    // The timer gets the buff's end, so a buff that was prolonged simply replaces the old end. The
    // text is then written at once and does not wait for the first tick.
    _buffCountdownTimer.setTime(buff->end_at);
    OnTickBuffCountdownTimer();
}

void UIStageMain::OnTickBuffCountdownTimer() {
    if (buff_Countdown) buff_Countdown->setText(BuffCountdownText(_buffCountdownTimer.getRemainCount()));
}

void UIStageMain::OnCompleteBuffCountdownTimer() {
    _buffCountdownTimer.tickOff();
    if (buff_Countdown) buff_Countdown->setText({});
}
