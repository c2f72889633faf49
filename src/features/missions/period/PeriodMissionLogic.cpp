#include "features/missions/period/PeriodMissionLogic.h"

#include "features/missions/period/PeriodMissionDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"

namespace features {

using foundation::Comm;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using D = PeriodMissionDataSet;

namespace {
void overlayOn() { LoadingManager::startLoading(LoadingType::Server); }
void overlayOff() { LoadingManager::endLoading(LoadingType::Server); }
int missionIdOf(const engine::Json& j) {
    auto o = j[PlayerPeriodMission::KEY];
    return o.isObject() && o["period_mission_id"].isNumber() ? o["period_mission_id"].asInt() : 0;
}
}  // namespace

void PeriodMissionLogic::Page(std::function<void()> cb) {
    _pageCb = std::move(cb);
    overlayOn();
    Comm::request("period_mission/page", &PeriodMissionLogic::AfterPage);
}

void PeriodMissionLogic::AfterPage(Response& res) {
    auto& j = res.json;
    D::SetPlayerMission(j[PlayerPeriodMission::KEY]);
    if (j[PlayerPeriodMissionDetail::KEY].isArray()) D::SetPlayerDetail(j[PlayerPeriodMissionDetail::KEY]);
    D::SetPlayerCount(j[PlayerPeriodMissionCount::KEY]);
    if (_pageCb) _pageCb();
    overlayOff();
}

void PeriodMissionLogic::ScoreReward(int periodMissionId, int scoreId, std::function<void()> cb) {
    _scoreRewardCb = std::move(cb);
    foundation::Params params{{"period_mission_id", periodMissionId}, {"score_id", scoreId}};
    overlayOn();
    Comm::request("period_mission/score_reward", &PeriodMissionLogic::AfterScoreReward, params);
}

void PeriodMissionLogic::AfterScoreReward(Response& res) {
    D::SetPlayerMission(res.json[PlayerPeriodMission::KEY]);
    if (int id = missionIdOf(res.json); D::GetPlayerMission(id)) D::UpdateReddot(id);
    // TODO(mail): MailDataSet::SetExistNewMail with the reply: the score step's reward is in the mailbox.
    if (_scoreRewardCb) _scoreRewardCb();
    overlayOff();
}

void PeriodMissionLogic::ClearDetail(int periodMissionId, int day, int detailId, Lines cb) {
    _clearDetailCb = std::move(cb);
    foundation::Params params{{"period_mission_id", periodMissionId}, {"day", day}, {"detail_id", detailId}};
    overlayOn();
    Comm::request("period_mission/clear_detail", &PeriodMissionLogic::AfterClearDetail, params);
}

void PeriodMissionLogic::AfterClearDetail(Response& res) {
    auto& j = res.json;
    D::SetPlayerMission(j[PlayerPeriodMission::KEY]);
    if (j[PlayerPeriodMissionDetail::KEY].isObject()) D::SetPlayerDetail(j[PlayerPeriodMissionDetail::KEY]);
    if (int id = missionIdOf(j); D::GetPlayerMission(id)) D::UpdateReddot(id);
    auto lines = ResultItemUtil::setResultItemList(j).value_or(std::vector<ResultItemRef>{});
    if (_clearDetailCb) _clearDetailCb(lines);
    MM::pub(MMKey::MissionUpdateRedDot);
    overlayOff();
}

void PeriodMissionLogic::ClearDetailAll(int periodMissionId, int day, Lines cb) {
    _clearDetailAllCb = std::move(cb);
    foundation::Params params{{"period_mission_id", periodMissionId}, {"day", day}};
    overlayOn();
    Comm::request("period_mission/clear_detail_all", &PeriodMissionLogic::AfterClearDetailAll, params);
}

void PeriodMissionLogic::AfterClearDetailAll(Response& res) {
    auto& j = res.json;
    D::SetPlayerMission(j[PlayerPeriodMission::KEY]);
    if (j[PlayerPeriodMissionDetail::KEY].isArray()) D::SetPlayerDetail(j[PlayerPeriodMissionDetail::KEY]);
    auto lines = ResultItemUtil::setResultItemList(j).value_or(std::vector<ResultItemRef>{});
    if (_clearDetailAllCb) _clearDetailAllCb(ResultItemUtil::MergeResultItemList(lines));
    MM::pub(MMKey::MissionUpdateRedDot);
    overlayOff();
}

}  // namespace features
