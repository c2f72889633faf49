/*
 * Runs the guild's cooperative tab, which has a board of teamworks to create and join and a page
 * of guild missions to clear. Rows and slots read their data from the data sets and send requests
 * through GuildLogic and GuildMissionLogic. A join, the end of a teamwork or a clear is published
 * through MM, and the panel, subscribed while active, redraws the parts concerned. Replies reach
 * panels and slots through handles, as these may be gone by then. Clearing a mission starts an
 * effect, and the effect's end shows the rewards and rebuilds the missions.
 */
#include "features/social/guild/screens/GuildTeamworkScreens.h"

#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/logic/GuildMissionLogic.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

namespace {

int myId() {
    auto player = PlayerDataSet::getPlayer();
    // 0 stands for no player; the same 0 marks an empty place in a teamwork, so callers must not
    // take it for a participant.
    return player ? player->id : 0;
}

void showRewards(const std::optional<std::vector<foundation::ResultItemRef>>& lines) {
    // A missing reward list is shown as an empty one, so the popup opens in either case.
    UIManager::show(
        UI::Type::RewardList,
        PopupRewardList::MakeParam(lines.value_or(std::vector<foundation::ResultItemRef>{}),
                                   std::string(Locale::get("GUILD.REWARD_DESC")), nullptr, false, false, false));
}

}  // namespace

// ---- SlotGuildMission

void SlotGuildMission::OnCreate() {
    CustomSlotInterface::OnCreate();
    _slotResultRewardBtn->OnCreate();
    _clearBtn->onClick.add(*this, [this] { OnClickClearBtn(); });
}

void SlotGuildMission::OnClickClearBtn() {
    if (!_playerGuildMission) return;
    auto self = handle<SlotGuildMission>();
    // AfterClear also publishes the messages, so they go out only if the slot still exists when
    // the reply arrives.
    GuildMissionLogic::Clear(_playerGuildMission->mission_id, [self] {
        if (auto* slot = self.tryGet()) slot->AfterClear();
    });
}

void SlotGuildMission::Build(int difficulty) {
    _playerGuildMission = GuildMissionDataSet::GetPlayerMission(difficulty);
    _guildMissionModel = _playerGuildMission ? GuildMissionDataSet::GetModel(_playerGuildMission->mission_id) : nullptr;
    _guildMissionDifficultyModel = GuildMissionDataSet::GetDifficultyModel(difficulty);
    // The slot hides unless both the player's mission and its model are found; BuildInfo relies on
    // both. The difficulty row may be missing, and BuildInfo then shows a reward of 0 guild cash.
    gameObject().setActive(_playerGuildMission && _guildMissionModel);
    if (_playerGuildMission && _guildMissionModel) BuildInfo();
}

void SlotGuildMission::BuildInfo() {
    BuildTypeSetting();
    auto& d = _guildMissionDifficultyModel;
    // Only one reward is shown: a difficulty that gives at least one torch shows its torches, even
    // if it has guild cash as well.
    if (d && d->torch >= 1)
        _slotResultRewardBtn->BuildInfo(ResultItemTarget::GuildBossTorch, 0, BBNumber(static_cast<double>(d->torch)));
    else
        _slotResultRewardBtn->BuildInfo(ResultItemTarget::Cash, 0,
                                        BBNumber(static_cast<double>(d ? d->guild_cash : 0)));
    _missionText->setText(GuildMissionDataSet::GetMissionDescLocale(_guildMissionModel->id));
    int64_t max = _guildMissionModel->objective_value;
    // The daily counter can run past the goal: 7 done of 5 reads 5/5. std::clamp requires its
    // bounds in order, so objective_value must not be negative.
    int64_t count = std::clamp<int64_t>(MissionDataSet::GetMissionDailyCount(_guildMissionModel->objective), 0, max);
    _slider->setProgress(static_cast<float>(count), static_cast<float>(std::max<int64_t>(1, max)));
    _missionCountText->setText(std::to_string(count) + "/" + std::to_string(max));
}

void SlotGuildMission::BuildTypeSetting() {
    // The numbers are the looks set up in the view: 0 for a reward that can be taken, 2 for one
    // already taken, 1 for every other state.
    switch (_playerGuildMission->state) {
        case MissionState::CanClear:
            _uiTypeSetting->active(0);
            break;
        case MissionState::Clear:
            _uiTypeSetting->active(2);
            break;
        default:
            _uiTypeSetting->active(1);
            break;
    }
}

void SlotGuildMission::AfterClear() {
    // The mission is fetched again so that the button follows the state the data set holds after
    // the clear.
    if (_guildMissionModel) _playerGuildMission = GuildMissionDataSet::GetPlayerMission(_guildMissionModel->difficulty);
    if (_playerGuildMission) BuildTypeSetting();
    // The first message starts the panel's effect, the second redraws its red dot.
    MM::pub(MMKey::GuildMissionClear);
    MM::pub(MMKey::GuildMissionUpdate);
}

// ---- SlotGuildTeamwork

ParamRef SlotGuildTeamwork::MakeParam(int teamworkId) {
    auto p = ::makeParam();
    p->set("teamwork_id", teamworkId);
    return p;
}

SlotGuildTeamwork::State SlotGuildTeamwork::StateOf(GuildTeamwork& t, int me) {
    // Later tests win over earlier ones. A creator who is also in dataList counts as AlreadyJoin,
    // and a complete teamwork is MyComplete or Complete depending only on who created it, whether
    // or not the player joined.
    State state = me == t.create_id ? State::MyTeamwork : State::Normal;
    if (t.dataList.empty()) t.processData();
    for (int id : t.dataList)
        if (id == me && me != 0) state = State::AlreadyJoin;
    if (t.isComplete()) state = me == t.create_id ? State::MyComplete : State::Complete;
    return state;
}

void SlotGuildTeamwork::OnCreate() {
    CustomSlotInterface::OnCreate();
    _joinBtn->onClick.add(*this, [this] { OnClickJoinBtn(); });
    _teamworkTimer.setTickCallback([this] {
        if (_guildTeamwork)
            _timeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _guildTeamwork->expire_at));
    });
    // The end is announced like a join, so the panel rebuilds its whole list instead of this row
    // removing itself.
    _teamworkTimer.setCompleteCallback([] { OnCompleteTeamworkTimer(); });
}

// An ended teamwork leaves the list.
void SlotGuildTeamwork::OnCompleteTeamworkTimer() { MM::pub(MMKey::GuildTeamworkJoin); }

void SlotGuildTeamwork::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Looked up by id at each fill. If the teamwork is gone the pointer is null, and both the
    // countdown and the join button then do nothing.
    _guildTeamwork = GuildDataSet::getGuildTeamwork(param.get<int>("teamwork_id"));
    if (_guildTeamwork) BuildInfo();
}

void SlotGuildTeamwork::BuildInfo() {
    auto& t = *_guildTeamwork;
    int me = myId();
    _creatorNameText->setText(GuildScreenUtil::Name(t.create_name));
    if (t.dataList.empty()) t.processData();
    for (size_t i = 0; i < _slotJoinTeamworkArr.size(); ++i) {
        auto& place = _slotJoinTeamworkArr[i];
        // The view has a fixed number of places. With two participants and four places, the last
        // two get id 0 and are drawn empty with look 0; look 2 is the player and look 1 someone
        // else.
        int id = i < t.dataList.size() ? t.dataList[i] : 0;
        if (id == 0) {
            place.nameText->setText("");
            place.typeSetting->active(0);
        } else if (id == me) {
            auto player = PlayerDataSet::getPlayer();
            place.nameText->setText(GuildScreenUtil::Name(player ? player->name : std::string()));
            place.typeSetting->active(2);
        } else {
            auto member = GuildDataSet::getGuildMember(id);
            // A participant who has left the guild is no longer among its members and gets a
            // general text instead of a name.
            place.nameText->setText(member ? GuildScreenUtil::Name(member->player_name)
                                           : Locale::get("GUILD.TEAMWORK_QUIT_NAME"));
            place.typeSetting->active(1);
        }
    }
    _teamworkState = StateOf(t, me);
    // The enum's value is used as the index of the look, so the order of State must match the
    // order set up in the view.
    _stateTypeSetting->active(static_cast<int>(_teamworkState));
    StartCountdown();
}

void SlotGuildTeamwork::StartCountdown() {
    if (!_guildTeamwork) return;
    // Written at once, so the row doesn't show an old time until the first tick.
    _timeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _guildTeamwork->expire_at));
    // A row filled while hidden starts counting when it shows.
    if (!gameObject().activeInHierarchy()) return;
    _teamworkTimer.setTime(_guildTeamwork->expire_at);
    _teamworkTimer.tickOn();
}

void SlotGuildTeamwork::onEnable() {
    // The row can be enabled before OnCreate has given the timer its callbacks; BuildInfo starts
    // the countdown once the row is filled.
    if (isInit) StartCountdown();
}

// A hidden row doesn't count, so it can't announce an end either; onEnable takes up the count
// again from expire_at.
void SlotGuildTeamwork::onDisable() { _teamworkTimer.tickOff(); }

void SlotGuildTeamwork::OnClickJoinBtn() {
    if (!_guildTeamwork) return;
    // The state is the one worked out at the last fill. These two cases are answered with a toast
    // and no request is sent.
    if (_teamworkState == State::MyTeamwork) {
        UIManager::playToast(Locale::get("SERVER_teamwork_creater_cannot_join"));
        return;
    }
    if (_teamworkState == State::AlreadyJoin) {
        UIManager::playToast(Locale::get("SERVER_already_join_teamwork"));
        return;
    }
    // The callback only publishes and touches no member, so it needs no handle even though the row
    // may show another teamwork by the time of the reply.
    GuildLogic::joinTeamwork(_guildTeamwork->id, [] { AfterJoinTeamwork(); });
}

void SlotGuildTeamwork::AfterJoinTeamwork() { MM::pub(MMKey::GuildTeamworkJoin); }

// ---- SlotGuildTeamworkReward

ParamRef SlotGuildTeamworkReward::MakeParam(int id, int totalCount) {
    auto p = ::makeParam();
    p->set("id", id);
    p->set("total_count", totalCount);
    return p;
}

void SlotGuildTeamworkReward::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(
        *this, [this] { UIManager::show(UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(_target, 0)); });
}

void SlotGuildTeamworkReward::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    int id = param.get<int>("id");
    _totalCount = param.get<int>("total_count");
    auto model = GuildDataSet::getGuildModel();
    // Without a guild model the target is -1 and both numbers are 0.
    _target = static_cast<ResultItemTarget>(model ? model->getTeamworkRewardTarget(id) : -1);
    _amount = model ? model->getTeamworkRewardAmount(id) : 0;
    _missionCount = model ? model->getTeamworkMissionCount(id) : 0;
    Build();
}

void SlotGuildTeamworkReward::Build() {
    auto icon = ResultItemUtil::getResultItemSprite(_target, 0);
    // An empty icon clears the image, so the one of an earlier fill can't remain.
    _iconImage->setSprite(icon.empty() ? nullptr : engine::Sprites::tryFind(icon.name));
    _amountText->setText(ResultItemUtil::getAmountStr(_target, static_cast<int64_t>(_amount), false));
    _completeText->setText(ZUtil::commaNotation(_missionCount));
    // The goal itself counts as reached: for a goal of 10, a total of 9 gives look 0 and a total
    // of 10 gives look 1.
    _typeSetting->active(_totalCount >= _missionCount ? 1 : 0);
}

// ---- PanelGuildTeamwork

void PanelGuildTeamwork::OnCreate() {
    _teamworkBtn->onClick().add(*this, [this] { OnClickTeamworkBtn(); });
    _teamworkDescBtn->onClick.add(*this, [] { OnClickDescBtn(); });
    _teamworkToggle->onValueChanged.add(*this, [this](bool on) {
        _teamworkTab->setActive(on);
        if (on) BuildTeamwork();
    });
    _missionToggle->onValueChanged.add(*this, [this](bool on) {
        // The tab appears at once with what it last showed, and is built again when the refreshed
        // missions arrive.
        _missionTab->setActive(on);
        if (!on) return;
        auto self = handle<PanelGuildTeamwork>();
        GuildMissionLogic::refreshGuildMission([self] {
            if (auto* panel = self.tryGet()) panel->BuildMission();
        });
    });
    InitSlots(*_scroll, *_tempSlotGuild, 10);
    _teamworkTimer.setTickCallback([this] {
        auto mine = GuildDataSet::getPlayerGuild();
        if (mine)
            _teamworkTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, mine->teamwork_create_at));
    });
    _uiObjEnum->OnCreate(ResultItemTarget::GuildBossTorch, false);
    _guildMissionTimer.setTickCallback([this] {
        _guildMissionTimerText->setText(
            TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _guildMissionTimer.end_time()));
    });
    _dailyMissionTimer.setTickCallback([this] {
        if (auto m = MissionDataSet::playerMissionManager())
            _dailyMissionTimerText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, m->daily_refresh_at));
    });
    // When the day turns, the missions are asked for again, and BuildMission then gives this timer
    // the new reset time.
    _dailyMissionTimer.setCompleteCallback([this] {
        auto self = handle<PanelGuildTeamwork>();
        GuildMissionLogic::refreshGuildMission([self] {
            if (auto* panel = self.tryGet()) panel->BuildMission();
        });
    });
    // These slots are fixed parts of the panel rather than rows of the list, so they are created
    // here by hand.
    for (size_t i = 0; i < _slotGuildTeamworkRewardList.size(); ++i) _slotGuildTeamworkRewardList[i].OnCreate();
    _slotGuildMemberName->OnCreate();
    for (size_t i = 0; i < _slotGuildMissionList.size(); ++i) _slotGuildMissionList[i].OnCreate();
}

void PanelGuildTeamwork::OnClickDescBtn() {
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(CommonPopupType::Yes, Locale::get("GUILD.OPERATION_INFO_DESC")));
}

void PanelGuildTeamwork::OnActivate() {
    GuildPanel::OnActivate();
    // Switched off on entry, so that an effect left on can't play without a clear.
    _fxObj->setActive(false);
    BuildGuildMissionRedDot();
    if (!_subscribed) {
        MM::sub(MMKey::GuildTeamworkJoin, this, &PanelGuildTeamwork::AfterTeamworkChange);
        MM::sub(MMKey::GuildMissionClear, this, &PanelGuildTeamwork::AfterMissionClear);
        MM::sub(MMKey::GuildMissionUpdate, this, &PanelGuildTeamwork::BuildGuildMissionRedDot);
        _subscribed = true;
    }
    BuildTeamwork();
    BuildMission();
    // Once the board shows, checked each frame from the game root, it opens on the teamworks.
    startup::GameMain::run([](engine::Handle<PanelGuildTeamwork> self) -> engine::Routine {
        // The handle is a parameter of the lambda, not a capture: a parameter is copied into the
        // coroutine's frame, while captures live in the lambda object, which is gone after the
        // first suspension.
        co_await engine::until([self] {
            auto* panel = self.tryGet();
            // A destroyed panel ends the wait too; otherwise the routine would check each frame
            // forever.
            return !panel || panel->gameObject().activeInHierarchy();
        });
        if (auto* panel = self.tryGet()) panel->OpenTeamworkTab();
    }(handle<PanelGuildTeamwork>()));
}

void PanelGuildTeamwork::OpenTeamworkTab() {
    if (!_teamworkToggle->isOn()) _teamworkToggle->setOn(true);
    // Set directly as well, because a toggle that was already on isn't switched and so its handler
    // doesn't run.
    _teamworkTab->setActive(true);
    _missionTab->setActive(false);
}

void PanelGuildTeamwork::OnDeactivate() {
    // A clear whose effect is cut short still shows its rewards, which ends the overlay the clear put up: hidden
    // with the tab, the effect would never reach its end.
    if (_fxObj->activeSelf()) OnCompleteMissionClearFx();
    // The panel's countdowns run on behind another tab: the day's turn still asks for the guild missions. They stop
    // with the page (StopCountdowns).
    GuildPanel::OnDeactivate();
    if (!_subscribed) return;
    MM::unsub(MMKey::GuildTeamworkJoin, this, &PanelGuildTeamwork::AfterTeamworkChange);
    MM::unsub(MMKey::GuildMissionClear, this, &PanelGuildTeamwork::AfterMissionClear);
    MM::unsub(MMKey::GuildMissionUpdate, this, &PanelGuildTeamwork::BuildGuildMissionRedDot);
    _subscribed = false;
}

void PanelGuildTeamwork::StopCountdowns() {
    _teamworkTimer.tickOff();
    _guildMissionTimer.tickOff();
    _dailyMissionTimer.tickOff();
}

void PanelGuildTeamwork::BuildTeamwork() {
    auto model = GuildDataSet::getGuildModel();
    // The bars share one scale, each covering the stretch between two goals. Goals of 10, 30 and
    // 60 give 0 to 10, 10 to 30 and 30 to 60, so a total of 20 is past the first bar, halfway
    // along the second and short of the third.
    int bounds[4] = {0, model ? model->teamwork_mission_count1 : 0, model ? model->teamwork_mission_count2 : 0,
                     model ? model->teamwork_mission_count3 : 0};
    // The limit of 3 keeps i + 1 within the four bounds. The ranges must be set before
    // BuildCompleteTeamworkMission hands every bar the same total.
    for (size_t i = 0; i < _guildCompleteSliderList.size() && i < 3; ++i)
        _guildCompleteSliderList[i].setRange(static_cast<float>(bounds[i]), static_cast<float>(bounds[i + 1]));
    BuildMyJoin();
    BuildScroll();
    BuildTeamworkTimer();
    BuildCompleteTeamworkMission();
}

void PanelGuildTeamwork::BuildMyJoin() {
    auto mine = GuildDataSet::getPlayerGuild();
    auto model = GuildDataSet::getGuildModel();
    _myJoinCountText->setText(Locale::getValue("GUILD.TEAMWORK_COUNT",
                                               ZUtil::commaNotation(mine ? mine->teamwork_count : 0),
                                               ZUtil::commaNotation(model ? model->max_teamwork_total_count : 0)));
}

std::vector<Ref<GuildTeamwork>> PanelGuildTeamwork::ListedTeamworks() {
    std::vector<Ref<GuildTeamwork>> open, complete;
    for (auto& t : GuildDataSet::teamworkList()) {
        // Teamworks that fail this test are left out. The rest keep the data set's order within
        // each group: A complete, B open, C complete, D open are listed as B, D, A, C.
        if (!t->isViewChatTeamwork()) continue;
        (t->isComplete() ? complete : open).push_back(t);
    }
    open.insert(open.end(), complete.begin(), complete.end());
    return open;
}

void PanelGuildTeamwork::BuildScroll() {
    _listed = ListedTeamworks();
    // Rebuilt together with _listed, so that the same index means the same teamwork in both.
    _params.clear();
    for (auto& t : _listed) _params.push_back(SlotGuildTeamwork::MakeParam(t->id));
    // The second argument is the index of the last row, 4 for five rows; an empty list passes 0
    // rather than -1.
    _scroll->build(static_cast<int>(_listed.size()), std::max(0, static_cast<int>(_listed.size()) - 1));
}

void PanelGuildTeamwork::BuildTeamworkTimer() {
    auto mine = GuildDataSet::getPlayerGuild();
    // Without a guild record the time is 0, which lies in the past, so the button looks usable;
    // OnClickTeamworkBtn checks the record again and refuses.
    int64_t at = mine ? mine->teamwork_create_at : 0;
    if (TimeControl::nowIsAfter(at)) {
        _teamworkTimer.tickOff();
        _teamworkTimeText->setText("");
        _teamworkBtn->EnableSettingActive(true);
        return;
    }
    _teamworkTimer.setTime(at);
    _teamworkTimer.tickOn();
    _teamworkTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, at));
    _teamworkBtn->EnableSettingActive(false);
}

void PanelGuildTeamwork::BuildCompleteTeamworkMission() {
    auto guild = GuildDataSet::getGuild();
    auto model = GuildDataSet::getGuildModel();
    int total = guild ? guild->total_teamwork : 0;
    // The total is shown against the third goal, the end of the last bar.
    _guildTeamworkMissionCountText->setText(
        Locale::getValue("GUILD.TEAMWORK_COMPLETE_COUNT", std::to_string(total),
                         std::to_string(model ? model->teamwork_mission_count3 : 0)));
    // The slot's index, counted from 0, is the id by which the guild model looks up the reward and
    // its goal.
    for (size_t i = 0; i < _slotGuildTeamworkRewardList.size(); ++i)
        _slotGuildTeamworkRewardList[i].OnActivate(*SlotGuildTeamworkReward::MakeParam(static_cast<int>(i), total));
    for (size_t i = 0; i < _guildCompleteSliderList.size(); ++i)
        _guildCompleteSliderList[i].setValue(static_cast<float>(total));
}

void PanelGuildTeamwork::BuildMission() {
    // The guild boss season's end, the guild's torches and the member who last brought one.
    // The season's countdown has nothing to do at its end: its text keeps the last time it showed.
    auto season = GuildBossDataSet::GetGuildBossSeason();
    if (season) {
        _guildMissionTimer.setTime(season->end_at);
        _guildMissionTimerText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, season->end_at));
    } else {
        _guildMissionTimer.tickOff();
        _guildMissionTimerText->setText("-");
    }
    auto boss = GuildBossDataSet::GetGuildBoss();
    _uiObjEnum->BuildValue(BBNumber(boss ? boss->torch_count : 0));
    // An id of 0 means nobody brought a torch yet. A member who has since left the guild isn't
    // found either, and both cases show the empty view instead of the card.
    auto recent = boss && boss->recent_member_id ? GuildDataSet::getGuildMember(boss->recent_member_id) : nullptr;
    _emptyObj->setActive(!recent);
    _slotGuildMemberName->gameObject().setActive(recent != nullptr);
    if (recent) {
        if (!_slotGuildMemberName->isInit) _slotGuildMemberName->OnCreate();
        _slotGuildMemberName->OnActivate(*SlotGuildMemberName::MakeParam(recent));
    }
    // A reset time of 0 or less counts as unknown and leaves the text blank.
    if (auto m = MissionDataSet::playerMissionManager(); m && m->daily_refresh_at > 0) {
        // A reset already passed stops the countdown: its end asks the servers again, so running it on would ask
        // once a second for as long as a reply brings no later reset.
        _dailyMissionTimer.setTime(m->daily_refresh_at);
        _dailyMissionTimerText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, m->daily_refresh_at));
    } else {
        _dailyMissionTimerText->setText("");
    }
    // Difficulties are counted from 1: the first slot shows difficulty 1.
    for (size_t k = 0; k < _slotGuildMissionList.size(); ++k) _slotGuildMissionList[k].Build(static_cast<int>(k) + 1);
}

void PanelGuildTeamwork::BuildGuildMissionRedDot() {
    _guildMissionRedDot->setActive(GuildMissionDataSet::IsExistCanClear());
}

void PanelGuildTeamwork::OnClickTeamworkBtn() {
    auto mine = GuildDataSet::getPlayerGuild();
    // Tested again at the tap, because the button's look dates from the last BuildTeamworkTimer.
    if (!mine || !TimeControl::nowIsAfter(mine->teamwork_create_at)) {
        UIManager::playToast(Locale::get("SERVER_before_teamwork_create_time"));
        return;
    }
    auto self = handle<PanelGuildTeamwork>();
    GuildLogic::createTeamwork([self] {
        if (auto* panel = self.tryGet()) panel->AfterCreateTeamwork();
    });
}

void PanelGuildTeamwork::AfterCreateTeamwork() {
    UIManager::playToast(Locale::get("GUILD.TEAMWORK_CREATE_MSG"));
    BuildScroll();
    BuildMyJoin();
    // Creating a teamwork moves the time of the next one, so the button is locked and the
    // countdown started before the rewards cover the screen.
    BuildTeamworkTimer();
    showRewards(GuildDataSet::getGuildRewardList());
}

void PanelGuildTeamwork::AfterTeamworkChange() {
    // Runs after a join and after a teamwork's end. Neither changes when the player may create the
    // next one, so the create timer is left alone.
    BuildScroll();
    BuildMyJoin();
    BuildCompleteTeamworkMission();
}

// The effect plays from its start; its end opens the rewards.
void PanelGuildTeamwork::AfterMissionClear() {
    // Switching on an object that is already on does nothing, so a second clear during the effect
    // needs this switch off first.
    _fxObj->setActive(false);
    _fxObj->setActive(true);
}

void PanelGuildTeamwork::OnCompleteMissionClearFx() {
    showRewards(GuildMissionDataSet::getGuildMissionRewardList());
    BuildMission();
    // Once it is off, OnDeactivate no longer finds an effect running and doesn't show the same
    // rewards a second time.
    _fxObj->setActive(false);
}

}  // namespace features
