#pragma once
#include <cstdint>
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "features/missions/screens/UIStageMainMission.h"
#include "features/stage/screens/StageMonsterInfo.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// The heads-up display over the endless stage while the player is on the home screen: the stage panel with the
/// stage's name and number, the monster's health and the time left, in a look that follows the stage mode. The bottom
/// menu and the full-screen pages show and hide it; it never opens or closes itself, and the back key passes it by.
class UIStageMain : public UIBase {
    COMPONENT(UIStageMain)
public:
    /// The looks of the stage modes, in the order of the setting's sets.
    enum class Mode { Normal = 0, StoryBossReady = 1, Elite = 2, StoryBoss = 3, Pvp = 4 };

    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(StageMonsterInfo, _monsterInfo);
    VIEW(engine::Label, Text_Countdown);
    VIEW(engine::Button, _bossBtn);
    VIEW(engine::Button, _partyBtn);
    /// Opens the main stage's line-up.
    VIEW_EVENT(OnClickPartyBtn);
    /// Opens the stage bosses.
    VIEW_EVENT(OnClickBossBtn);
    VIEW(engine::Button, _menuBtn);
    VIEW(engine::Button, _worldmapBtn);
    VIEW(engine::Button, _inventoryBtn);
    VIEW(engine::Button, _playerBuffBtn);
    /// The stage's live figures and its recorded battles.
    VIEW_OPTIONAL(engine::Button, Btn_battleInfo);
    /// The mission box, and the way to the season pass.
    VIEW(features::UIStageMainMission, _stageMission);
    VIEW(engine::Button, _passBtn);
    VIEW(engine::GameObject, _passRedDot);
    VIEW_EVENT(OnClickPassBtn);
    void BuildPassRedDot();
    VIEW(engine::Button, Btn_memoir);
    VIEW(engine::GameObject, Obj_memoirReddot);
    /// Red dots: a map content never visited, a collection reward in the menu, a boss ready to be fought.
    VIEW_OPTIONAL(engine::GameObject, _worldmapReddot);
    VIEW_OPTIONAL(engine::GameObject, _menuReddot);
    VIEW_OPTIONAL(engine::GameObject, _bossReddot);
    /// The attack buff's time left, over the buff button.
    VIEW_OPTIONAL(engine::Label, buff_Countdown);
    /// The note that a win skipped a stage.
    VIEW_OPTIONAL(engine::Label, _stageSkipToast);
    /// The returning players' page, in the system browser, for the stores that show it.
    VIEW_OPTIONAL(engine::Button, _comebackBtn);
    void BuildComeback();
    void OnClickComebackBtn();
    /// Opens a web address from the servers in the system browser: only http and https, and only as one argument,
    /// never through a shell. False, with a warning, for anything else.
    static bool OpenWebAddress(const std::string& address);
    /// The player buff whose time the countdown shows.
    static constexpr int ATTACK_BUFF_ID = 1;
    static constexpr float STAGE_SKIP_TOAST_SECONDS = 2.5f;
    /// The captain's colour workshop, shown once that content is open.
    VIEW_OPTIONAL(engine::Button, Btn_colorful);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    /// The quick menu.
    void OnClickMenuBtn();
    /// The world map, after its data.
    void OnClickWorldmapBtn();
    void callOpenWorldmap();
    void OnClickInventoryBtn();
    void OnClickPlayerBuffBtn();
    void OnClickBattleInfoBtn();
    /// A shortcut that ends at the stage display: only the world map is one.
    void OnClickBtn(UI::Type type);
    /// The memoir's entry: hidden until the servers say the memoir is open, with its dot while a reward waits.
    void RequestMemoirEntry();
    void BuildMemoirEntry();
    void OnClickMemoirBtn();
    void BuildWorldmapReddot();
    void BuildMenuReddot();
    void BuildBossReddot();
    void BuildStageSkipToast();
    void BuildBuffCountdown();
    void OnTickBuffCountdownTimer();
    void OnCompleteBuffCountdownTimer();
    /// Minutes (within the hour) and seconds left, "05:30" for 1 h 5 min 30 s.
    static std::string BuffCountdownText(int64_t secondsLeft);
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
    void setMode(Mode mode);
    Mode _mode = Mode::Normal;
    foundation::RemainTimer _buffCountdownTimer;
    float _stageSkipShown = -1;
};
