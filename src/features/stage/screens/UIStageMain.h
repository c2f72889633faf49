#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/events/framework/data/GameEvent.h"
#include "features/missions/screens/UIStageMainMission.h"
#include "features/shop/data/InAppTables.h"
#include "features/social/chat/screens/ChatPopups.h"
#include "features/stage/screens/StageMonsterInfo.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// The heads-up display over the endless stage while the player is on the home screen: the stage panel with the
/// stage's name and number, the monster's health and the time left, in a look that follows the stage mode, and the
/// entries into the contents around the loop, each shown while it has something to offer and lit while something
/// waits there. The bottom menu and the full-screen pages show and hide it; it never opens or closes itself, and the
/// back key passes it by.
namespace features {
struct PlayerRelationshipPass;
}

class UIStageMain : public UIBase {
    COMPONENT(UIStageMain)
public:
    /// The looks of the stage modes, in the order of the setting's sets.
    enum class Mode { Normal = 0, StoryBossReady = 1, Elite = 2, StoryBoss = 3, Pvp = 4 };

    /// The entry of one period mission: shown while its event and the player's run of it are both in view, lit
    /// while the event has something to claim, and opening the event page on its panel.
    class UIPeriodMission : public engine::Component {
        COMPONENT(UIPeriodMission)
    public:
        VIEW(engine::Button, _thisBtn);
        VIEW(engine::GameObject, _redDotObj);
        void OnCreate();
        void OnActivate(const engine::Ref<features::GameEvent>& event);
        void BuildRedDot();
        bool HasRedDot() const;
        void ForceHide();
        void OnClickThisBtn();
        void AfterPage();
        const engine::Ref<features::GameEvent>& gameEvent() const { return _gameEvent; }

    private:
        engine::Ref<features::GameEvent> _gameEvent;
    };

    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(StageMonsterInfo, _monsterInfo);
    VIEW(engine::Label, Text_Countdown);
    VIEW(engine::Button, _bossBtn);
    VIEW(engine::Button, _partyBtn);
    /// Opens the main stage's line-up.
    VIEW_EVENT(OnClickPartyBtn);
    /// Opens the stage bosses.
    VIEW_EVENT(onClickBossBtn);
    VIEW(engine::Button, _menuBtn);
    VIEW(engine::Button, _worldmapBtn);
    VIEW_OPTIONAL(engine::Button, Btn_Farm_harvestTips);
    VIEW(engine::Button, _inventoryBtn);
    VIEW(engine::Button, _playerBuffBtn);
    /// The stage's live figures and its recorded battles.
    VIEW_OPTIONAL(engine::Button, Btn_battleInfo);
    /// The mission box, and the way to the season pass.
    VIEW(features::UIStageMainMission, _uiMission);
    /// The one-line chat preview.
    VIEW(features::UIObjChat, _chatObj);
    /// The shop's entries: the first-purchase bonus, the main chain package and the spending campaign, each with
    /// what lights it.
    VIEW(engine::Button, _firstPurchaseBtn);
    VIEW(engine::GameObject, _firstPurchaseReddot);
    VIEW(engine::Button, _chainPackageBtn);
    VIEW(engine::Button, Btn_MoneySpent);
    VIEW(engine::GameObject, MoneySpent_Reddot);
    /// The gift shop's entry, with its dot while a gift-shop reward can be claimed.
    VIEW(engine::Button, tBtn_GiftShop);
    VIEW(engine::GameObject, Obj_GiftShopReddot);
    /// The newcomer contest's entry, with its dot gathering the dots of the entries it stands for.
    VIEW_OPTIONAL(engine::Button, _RookieKingBtn);
    /// The bingo board's entry, with its dot while something on the board or its missions waits.
    VIEW_OPTIONAL(engine::Button, _bingoButton);
    /// The fortune wheel's entry, with its dot while a spin can be had.
    VIEW_OPTIONAL(engine::Button, _fortuneWheelBtn);
    VIEW_OPTIONAL(engine::GameObject, _fortuneWheelReddot);
    VIEW_OPTIONAL(engine::GameObject, _bingoReddot);
    VIEW_OPTIONAL(engine::Button, _versionHotNewsBtn);
    VIEW_OPTIONAL(engine::GameObject, _versionHotNewsReddot);
    VIEW_OPTIONAL(engine::GameObject, _rookieKingReddot);
    /// The recommended package's time left; nothing starts its countdown, so it keeps the layout's text.
    VIEW_OPTIONAL(engine::Label, m_recommendPeriodText);
    VIEW(engine::Button, _passContentsBtn);
    VIEW(engine::GameObject, _passReddot);
    /// The hero relationships and their pass, each with its dot.
    VIEW(engine::Button, _relationshipBtn);
    VIEW(engine::GameObject, _relationshipReddot);
    VIEW(engine::Button, Btn_RelationshipPass);
    VIEW(engine::GameObject, RelationshipPass_Reddot);
    VIEW(engine::Button, _friendBtn);
    VIEW(engine::GameObject, _friendReddot);
    VIEW(engine::Button, Btn_memoir);
    VIEW(engine::GameObject, Obj_memoirReddot);
    /// Red dots: a map content never visited, a collection reward in the menu, a boss ready to be fought.
    VIEW_OPTIONAL(engine::GameObject, _worldmapReddot);
    /// The guild war pass has a level to claim.
    VIEW_OPTIONAL(engine::GameObject, _GVGReddot);
    VIEW_OPTIONAL(engine::GameObject, _menuReddot);
    VIEW_OPTIONAL(engine::GameObject, _bossReddot);
    /// The attack buff's time left, over the buff button.
    VIEW_OPTIONAL(engine::Label, buff_Countdown);
    /// The note that a win skipped a stage.
    VIEW_OPTIONAL(SlotToastMessage, _stageSkipToast);
    /// The returning players' page, in the system browser, for the stores that show it.
    VIEW_OPTIONAL(engine::Button, _comebackBtn);
    /// The captain's colour workshop, shown once that content is open.
    VIEW_OPTIONAL(engine::Button, tBtn_ColorSkin);
    VIEW_OPTIONAL(engine::Button, _raidFinishedBtn);
    VIEW_OPTIONAL(engine::Button, tBtn_BattleAbyssBoss);
    VIEW_OPTIONAL(engine::GameObject, lockParent);
    VIEW_OPTIONAL(engine::Label, tText_LockCondition);
    /// The abyss entry's effects: its name greyed and its icon hidden while the lock panel shows.
    VIEW_OPTIONAL(UITypeSetting, abyss_UIEffects);
    /// The review prompt, and the publisher's community pages, for the stores and apps that offer them.
    VIEW_OPTIONAL(engine::Button, Btn_Feedback);
    VIEW_OPTIONAL(engine::Button, _taptapCommunityBtn);
    VIEW_OPTIONAL(engine::Button, tBtn_Taptap_2);
    /// The newcomers' ranking, open from player level 4.
    VIEW_OPTIONAL(engine::Button, _rankingBtn);
    VIEW_OPTIONAL(engine::GameObject, _rankingReddot);
    /// The event entries: each shown while its event is in view and lit while something waits there.
    VIEW_OPTIONAL(engine::Button, _seasonalEventBtn);
    VIEW_OPTIONAL(engine::GameObject, _seasonalEventReddot);
    VIEW_OPTIONAL(engine::Image, _seasonalEventIcon);
    VIEW_OPTIONAL(engine::Button, _dungeonEventBtn);
    VIEW_OPTIONAL(engine::GameObject, _dungeonEventReddot);
    VIEW_OPTIONAL(engine::Image, _dungeonEventIcon);
    VIEW_OPTIONAL(engine::Button, _shortEventBtn);
    VIEW_OPTIONAL(engine::GameObject, _shortEventReddot);
    VIEW_OPTIONAL(engine::Button, _eventGrowthDiaryBtn);
    VIEW_OPTIONAL(engine::Button, _eventBoostBtn);
    VIEW_OPTIONAL(engine::Button, _hotTimeEventButton);
    VIEW_OPTIONAL(engine::GameObject, _hotTimeEventReddot);
    VIEW_OPTIONAL(engine::Label, _remainHotTimeTxt);
    VIEW_OPTIONAL(engine::Button, _holidayEventShopBtn);
    VIEW_OPTIONAL(engine::Button, _holidayEventPackageBtn);
    /// The period missions the display can show, by the period mission's id.
    VIEW_MAP(int, UIPeriodMission, _periodMissionDic);

    /// The player buff whose time the countdown shows.
    static constexpr int ATTACK_BUFF_ID = 1;
    /// The version-news row that carries the second community link.
    static constexpr int TAPTAP_2_NEWS_ID = 4;
    /// The first-purchase entry shows from this player level.
    static constexpr int FIRST_PURCHASE_LEVEL = 4;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    /// Stops the hot time's countdown of the account signing out; it runs on while the display is only hidden.
    void EndSession();

    /// Whether a screen can be opened in this build: its row names a class that is there. An entry whose screen
    /// is still to come stays hidden, so that no button leads nowhere.
    static bool CanOpen(UI::Type type);

    // What the entries open.
    /// The quick menu.
    void OnClickMenuBtn();
    /// The world map, after its data.
    void OnClickWorldmapBtn();
    /// The world map and, over it, the own farm, from the reminder that the farm is ripe.
    void OnClickFarmHarvestTipsBtn();
    /// Shows the farm's ripe reminder while the farm is ripe and the reminder was not used.
    static void ApplyFarmHarvestTipsState();
    void ApplyFarmHarvestTipsStateInternal();
    void callOpenWorldmap();
    void OnClickInventoryBtn();
    void OnClickPlayerBuffBtn();
    void OnClickFriendBtn();
    static void AfterFriendPage();
    void OnClickBattleInfoBtn();
    void OnClickPassContentsBtn();
    void AfterPassSeasonPage();
    void OnClickColorSkinBtn();
    void onClickAbyssBtn();
    void AfterAbyssPage();
    /// The raid's lobby, after the world map's page and then the raid's.
    static void AfterRaidWorldmapPage();
    static void AfterRaidPage();
    static void AfterHarvestTipsWorldmapPage();
    static void AfterRelationshipPassPage();
    void AfterColorSkinPage();
    void OnClickMemoirBtn();
    void OnClickRankingBtn();
    void OnClickFeedbackBtn();
    void OnClickTaptapCommunityBtn();
    void OnClickTaptap2Btn();
    void OnClickOptionBtn();
    void OnClickNoticeBtn();
    void OnClickSeasonalEventBtn();
    void OnClickDungeonEventBtn();
    void OnClickShortEventBtn();
    void OnClickEventGrowthDiaryBtn();
    void OnClickEventBoostBtn();
    void OnClickHotTimeEventBtn();
    void OnClickHolidayEventShopBtn();
    void OnClickHolidayEventPackageBtn();
    /// The first-purchase bonus.
    void OnClickFirstPurchaseBtn();
    /// The chain package the entry holds, when it holds one.
    void OnClickChainPackageBtn();
    /// The spending campaign, after its page, while it can show.
    void OnClickMoneySpentBtn();
    void OnClickGiftShopBtn();
    /// The contest's hub, after a fresh entry.
    void OnClickRookieKingBtn();
    void OnClickBingoBtn();
    void OnClickVersionHotNewsBtn();
    static void AfterVersionHotNewsPage();
    void OnClickFortuneWheelBtn();
    /// A shortcut that ends at the stage display: only the world map is one.
    void OnClickBtn(UI::Type type);
    /// The returning players' page.
    void OnClickComebackBtn();
    /// Opens a web address from the servers in the store's browser, or the machine's where the store has none: only
    /// http and https, and only as one argument, never through a shell. False, with a warning, for anything else.
    static bool OpenWebAddress(const std::string& address);

    // Which entries show, and which are lit.
    void BuildPassReddot();
    void BuildRelationshipReddot();
    /// The pass button hides once every content's gold track is bought and claimed to its last level.
    void BuildRelationshipPassEntry();
    /// Whether a relationship pass has its gold track bought and taken to its top level.
    static bool IsGoldRewardCleared(const features::PlayerRelationshipPass& pass);
    void OnClickRelationshipBtn();
    void OnClickRelationshipPassBtn();
    void BuildFriendReddot();
    void BuildWorldmapReddot();
    void BuildGVGReddot();
    /// Rebuilds the guild war's dot.
    void BuildGVG() { BuildGVGReddot(); }
    void BuildMenuReddot();
    void BuildBossReddot();
    void BuildRankingReddot();
    void BuildEvent();
    void BuildSeasonalEventReddot();
    void BuildDungeonEventReddot();
    void BuildShortEventReddot();
    void BuildHotTime();
    void BuildHotTimeTimer();
    void BuildHotTimeRedDot();
    void OnTickHotTimeTimer();
    void OnCompleteHotTimeTimer();
    void BuildHolidayEvent();
    void BuildPeriodMission();
    void BuildPeriodMissionReddot();
    void RefreshPeriodMissionReddot();
    void BuildShareBtn();
    void BuildFeedbackBtn();
    void BuildComeback();
    /// The first-purchase entry from player level 4, with its dot while a day's reward or a repeat reward waits.
    void BuildFirstPurchase();
    /// Picks again the chain package the entry offers: the first one for the main screens whose first step shows.
    void BuildChainPackageBtn();
    void OnTickPeriodTimer();
    /// The spending campaign's entry and its dot, as its page last said.
    void BuildMoneySpentEntry();
    /// Hides the spending campaign's entry and asks for its page again, without the overlay, while it can show.
    void RequestMoneySpentEntry();
    /// The missions' page again, for the mission box.
    void BuildUIMainMission();
    /// Every second: while the stage display is the page in front, the shop's timed suggestions that are due.
    void BuildDailyTimerTick();
    void BuildColorSkinBtn();
    /// The way to the raids while one of the player's has finished and waits to be collected.
    void BuildRaidFinished();
    void OnClickRaidFinishedBtn();
    void BuildAbyssColorEffect();
    /// The gift shop's button, then its dot from the button's new state.
    void BuildGiftShop();
    /// Shown once the gift shop is open, and after the servers' first entry reply only while they say so.
    void BuildGiftShopBtn();
    void BuildGiftShopReddot();
    /// The newcomer contest's entry shows for a player of its level outside its hidden channels until it ends;
    /// while it shows, the chain package and the seven-day missions' entries hide.
    static bool CanShowRookieKingEntry();
    /// The bingo entry: hidden once every line of the last board with steps is paid; unchanged without a board.
    void BuildBingo();
    void BuildBingoReddot();
    void BuildVersionHotNewsReddot();
    void BuildFortuneWheelReddot();
    /// The bingo dot, then the contest's dot that gathers it.
    void RefreshBingoReddot();
    void BuildRookieKingBtn();
    void BuildRookieKingReddot();
    void RefreshRookieKingState();
    void RefreshRookieKingEntryVisibility();
    /// The memoir's entry: hidden until the servers say the memoir is open, with its dot while a reward waits.
    void RequestMemoirEntry();
    void BuildMemoirEntry();
    void BuildStageSkipToast();
    void BuildBuffCountdown();
    void OnTickBuffCountdownTimer();
    void OnCompleteBuffCountdownTimer();
    /// At a new game day: the dated entries again, the missions, and the newcomers' ranking while it runs.
    void BuildDailyTimerComplete();
    /// Minutes (within the hour) and seconds left, "05:30" for 1 h 5 min 30 s.
    static std::string BuffCountdownText(int64_t secondsLeft);
    /// Whether the event of a type has something to claim: its missions, or its next achievement step reached.
    static bool EventHasReward(features::GameEventType type);
    void SetNormalStageMode();
    void SetStoryBossReady();
    void SetEliteStageMode();
    void SetStoryBossMode();
    void SetPvpStageMode();
    void AfterReturnBase();
    /// The stage panel's name and number from the stage being played.
    void BuildStagePanel();
    /// Called by the battle root when the stage buffs change; the display has nothing to show for it.
    void ShowReturnBaseBuff(bool) {}

    Mode mode() const { return _mode; }

protected:
    void update() override;

private:
    /// The look of a mode, and, while the display's layer is on, which of the menu, the layer below and the
    /// currency bar show with it.
    void setMode(Mode mode, bool menu, bool below, bool userInfo);
    void setMode(Mode mode);
    void subscribe(bool on);
    Mode _mode = Mode::Normal;
    foundation::RemainTimer _recommendPeriodTimer;
    engine::Ref<features::ShopInAppChainModel> _chainPackageModel;
    foundation::RemainTimer _buffCountdownTimer;
    foundation::RemainTimer _remainHotTimeTimer;
    /// The display's entries, each with whether it was last left hidden under the open tab's panel, so that only a
    /// change touches it. The chat ticker counts as one entry.
    struct CoverableEntry {
        engine::Handle<engine::GameObject> object;
        /// The entry and its rectangle as first found, used while `object` and `rectAlive` hold: no lookup and no
        /// lock each frame.
        engine::GameObject* raw = nullptr;
        engine::RectTransform* rect = nullptr;
        std::weak_ptr<engine::Component> rectAlive;
        bool covered = false;
    };
    std::vector<CoverableEntry> _coverableEntries;
    /// Hides, without touching what shows them, the entries that the open tab's panel lies over, whole or in part;
    /// the others show.
    void HideEntriesUnderTheTab();
};
