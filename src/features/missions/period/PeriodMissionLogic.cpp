/*
 * Sends the period mission requests and takes their replies into PeriodMissionDataSet. Each
 * request parks its callback in a static slot and names a static After handler; that handler
 * stores the reply's records, then runs the callback, and hides the server overlay last. Callbacks
 * therefore read data that is already up to date. There is one slot for each kind of request, so a
 * second call of the same kind replaces the callback of the first.
 */
#include "features/missions/period/PeriodMissionLogic.h"

#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using D = PeriodMissionDataSet;

namespace {
// Gives 0 when the reply has no run object or its id is not a number. The handlers pass the result
// to GetPlayerMission and leave the red dots alone when no run is found under it.
int missionIdOf(const engine::Json& j) {
    auto o = j[PlayerPeriodMission::KEY];
    return o.isObject() && o["period_mission_id"].isNumber() ? o["period_mission_id"].asInt() : 0;
}
}  // namespace

void PeriodMissionLogic::Page(std::function<void()> cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("period_mission/page", &PeriodMissionLogic::AfterPage);
}

void PeriodMissionLogic::AfterPage(Response& res) {
    auto& j = res.json;
    D::SetPlayerMission(j[PlayerPeriodMission::KEY]);
    // Only an array is taken here, the form that also recomputes every red dot; the run is stored
    // before it.
    if (j[PlayerPeriodMissionDetail::KEY].isArray()) D::SetPlayerDetail(j[PlayerPeriodMissionDetail::KEY]);
    D::SetPlayerCount(j[PlayerPeriodMissionCount::KEY]);
    if (_pageCb) _pageCb();
    ServerOverlay::hide();
}

void PeriodMissionLogic::ScoreReward(int periodMissionId, int scoreId, std::function<void()> cb) {
    _scoreRewardCb = std::move(cb);
    foundation::Params params{{"period_mission_id", periodMissionId}, {"score_id", scoreId}};
    ServerOverlay::send("period_mission/score_reward", &PeriodMissionLogic::AfterScoreReward, params);
}

void PeriodMissionLogic::AfterScoreReward(Response& res) {
    D::SetPlayerMission(res.json[PlayerPeriodMission::KEY]);
    // This reply brings no detail array to recompute the dots, so the one of the claimed run is
    // updated by hand.
    if (int id = missionIdOf(res.json); D::GetPlayerMission(id)) D::UpdateReddot(id);
    // The score step's reward is in the mailbox.
    MailDataSet::SetExistNewMail(res.json);
    if (_scoreRewardCb) _scoreRewardCb();
    ServerOverlay::hide();
}

void PeriodMissionLogic::ClearDetail(int periodMissionId, int day, int detailId, Lines cb) {
    _clearDetailCb = std::move(cb);
    foundation::Params params{{"period_mission_id", periodMissionId}, {"day", day}, {"detail_id", detailId}};
    ServerOverlay::send("period_mission/clear_detail", &PeriodMissionLogic::AfterClearDetail, params);
}

void PeriodMissionLogic::AfterClearDetail(Response& res) {
    auto& j = res.json;
    D::SetPlayerMission(j[PlayerPeriodMission::KEY]);
    if (j[PlayerPeriodMissionDetail::KEY].isObject()) D::SetPlayerDetail(j[PlayerPeriodMissionDetail::KEY]);
    // A single detail object does not touch the dots, so this run's is updated here, before the
    // callback and the published change below let others read it.
    if (int id = missionIdOf(j); D::GetPlayerMission(id)) D::UpdateReddot(id);
    // A reply without result items becomes an empty list, so the callback runs in either case and
    // must cope with no lines.
    auto lines = ResultItemUtil::setResultItemList(j).value_or(std::vector<ResultItemRef>{});
    if (_clearDetailCb) _clearDetailCb(lines);
    MM::pub(MMKey::MissionUpdateRedDot);
    ServerOverlay::hide();
}

void PeriodMissionLogic::ClearDetailAll(int periodMissionId, int day, Lines cb) {
    _clearDetailAllCb = std::move(cb);
    foundation::Params params{{"period_mission_id", periodMissionId}, {"day", day}};
    ServerOverlay::send("period_mission/clear_detail_all", &PeriodMissionLogic::AfterClearDetailAll, params);
}

void PeriodMissionLogic::AfterClearDetailAll(Response& res) {
    auto& j = res.json;
    D::SetPlayerMission(j[PlayerPeriodMission::KEY]);
    // No UpdateReddot call follows as in AfterClearDetail, because storing an array recomputes the
    // dots itself.
    if (j[PlayerPeriodMissionDetail::KEY].isArray()) D::SetPlayerDetail(j[PlayerPeriodMissionDetail::KEY]);
    auto lines = ResultItemUtil::setResultItemList(j).value_or(std::vector<ResultItemRef>{});
    // One claim can cover several details, so the lines are merged before they are handed over;
    // the single claim passes its lines as they are.
    if (_clearDetailAllCb) _clearDetailAllCb(ResultItemUtil::MergeResultItemList(lines));
    MM::pub(MMKey::MissionUpdateRedDot);
    ServerOverlay::hide();
}

}  // namespace features
