#pragma once
#include <array>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/guild/data/GuildBeans.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild/screens/GuildPanels.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

ENUM(TeamworkState, int, Normal = 0, AlreadyJoin = 1, MyTeamwork = 2, Complete = 3, MyComplete = 4)

/// One guild mission of the day: the reward, the objective with today's count, and its clear.
class SlotGuildMission : public CustomSlotInterface {
    COMPONENT(SlotGuildMission)
public:
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(SlotResultRewardBtn, _slotResultRewardBtn);
    VIEW(engine::Label, _missionText);
    VIEW(engine::Label, _missionCountText);
    VIEW(engine::Gauge, _slider);
    VIEW(engine::Button, _clearBtn);
    void OnCreate() override;
    void Build(int difficulty);

private:
    void BuildInfo();
    void BuildTypeSetting();
    void OnClickClearBtn();
    void AfterClear();
    Ref<GuildMissionModel> _guildMissionModel;
    Ref<PlayerGuildMission> _playerGuildMission;
    Ref<GuildMissionDifficultyModel> _guildMissionDifficultyModel;
};

/// One member place of a teamwork: free, another member's, or the player's.
class SlotJoinTeamwork : public engine::Component {
    COMPONENT(SlotJoinTeamwork)
public:
    VIEW(engine::Label, nameText);
    VIEW(UITypeSetting, typeSetting);
};

/// One teamwork: its creator, its three places, its countdown and the way to join.
class SlotGuildTeamwork : public CustomSlotInterface {
    COMPONENT(SlotGuildTeamwork)
public:
    using SlotJoinTeamwork = features::SlotJoinTeamwork;
    using State = TeamworkState;
    VIEW(engine::Label, _creatorNameText);
    VIEW_LIST(SlotJoinTeamwork, _slotJoinTeamworkArr);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Button, _joinBtn);
    VIEW(UITypeSetting, _stateTypeSetting);
    static ParamRef MakeParam(int teamworkId);
    /// The row's state for the player: a place of the player's beats being its creator; a full one comes last.
    static State StateOf(GuildTeamwork& teamwork, int playerId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    /// The countdown runs only while the row shows: it stops when the board or its page closes and picks up the
    /// time again when they show, so that no row of a board closed long ago stays on the tick, and publishes its
    /// teamwork's end, into the session of another account signed in since.
    void onEnable() override;
    void onDisable() override;
    State state() const { return _teamworkState; }
    bool countdownRunning() const { return _teamworkTimer.is_tick(); }

private:
    void BuildInfo();
    void StartCountdown();
    void OnClickJoinBtn();
    static void AfterJoinTeamwork();
    static void OnCompleteTeamworkTimer();
    Ref<GuildTeamwork> _guildTeamwork;
    State _teamworkState = State::Normal;
    foundation::RemainTimer _teamworkTimer;
};

/// One milestone of the guild's teamwork total with its reward.
class SlotGuildTeamworkReward : public CustomSlotInterface {
    COMPONENT(SlotGuildTeamworkReward)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _amountText);
    VIEW(engine::Label, _completeText);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Button, _thisBtn);
    static ParamRef MakeParam(int id, int totalCount);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();

private:
    int _totalCount = 0, _amount = 0, _missionCount = 0;
    foundation::ResultItemTarget _target = foundation::ResultItemTarget::None;
};

/// The teamwork tab: the guild's teamworks with creating and joining, its milestones, and the guild missions.
/// Its rows come from a pool of ten made ahead under the list.
class PanelGuildTeamwork : public GuildPanel, public ParamSlotSource<SlotGuildTeamwork> {
    COMPONENT(PanelGuildTeamwork)
public:
    VIEW(engine::Toggle, _teamworkToggle);
    VIEW(engine::Toggle, _missionToggle);
    VIEW(engine::GameObject, _teamworkTab);
    VIEW(engine::GameObject, _missionTab);
    VIEW(engine::Label, _myJoinCountText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGuildTeamwork, _tempSlotGuild);
    VIEW(engine::Button, _teamworkDescBtn);
    /// The create button with its usable and unusable looks.
    VIEW(UIButtonUtil, _teamworkBtn);
    VIEW(engine::Label, _teamworkTimeText);
    VIEW(engine::Label, _guildTeamworkMissionCountText);
    VIEW_LIST(SlotGuildTeamworkReward, _slotGuildTeamworkRewardList);
    VIEW_LIST(engine::Gauge, _guildCompleteSliderList);
    VIEW(UIObjEnum, _uiObjEnum);
    VIEW(SlotGuildMemberName, _slotGuildMemberName);
    VIEW(engine::GameObject, _emptyObj);
    VIEW_LIST(SlotGuildMission, _slotGuildMissionList);
    VIEW(engine::GameObject, _guildMissionRedDot);
    VIEW(engine::GameObject, _fxObj);
    VIEW(engine::Label, _guildMissionTimerText);
    VIEW(engine::Label, _dailyMissionTimerText);
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    /// The page closes: its countdowns stop, and start again when the tab is built. Left running, a page kept behind
    /// a sign-out went on ticking (and asking for the day's guild missions) for an account that had left.
    void StopCountdowns();
    bool createCountdownRunning() const { return _teamworkTimer.is_tick(); }
    void BuildTeamwork();
    void OpenTeamworkTab();
    void BuildMission();
    /// The teamworks a list shows: the open ones, then the full ones; ended ones are left out.
    static std::vector<Ref<GuildTeamwork>> ListedTeamworks();
    const std::vector<Ref<GuildTeamwork>>& listed() const { return _listed; }
    int pooledRows() const { return _slotPool ? _slotPool->queueCount() : 0; }
    /// The clear effect has played: its reward list opens and the overlay of the clear ends. The layout binds the
    /// effect's end here.
    VIEW_EVENT(OnCompleteMissionClearFx);

private:
    void BuildMyJoin();
    void BuildScroll();
    void BuildTeamworkTimer();
    void BuildCompleteTeamworkMission();
    void BuildGuildMissionRedDot();
    void OnClickTeamworkBtn();
    static void OnClickDescBtn();
    void AfterCreateTeamwork();
    void AfterTeamworkChange();
    void AfterMissionClear();
    std::vector<Ref<GuildTeamwork>> _listed;
    foundation::RemainTimer _teamworkTimer, _dailyMissionTimer, _guildMissionTimer;
    bool _subscribed = false;
};

}  // namespace features
