/*
 * Sends the guild mission requests and writes each reply into the mission and guild boss data sets
 * before the waiting caller is told. A request keeps its callback in a static slot, and the
 * matching after-handler runs it once the data is stored.
 */
#include "features/social/guild/logic/GuildMissionLogic.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using engine::Json;
using foundation::Response;
using foundation::ServerOverlay;

void GuildMissionLogic::refreshGuildMission(Action cb) {
    // The slot holds one callback, so a second refresh before the reply replaces the first
    // caller's.
    _refreshCb = std::move(cb);
    ServerOverlay::send("guild_mission/refresh", &GuildMissionLogic::AfterRefresh);
}

void GuildMissionLogic::AfterRefresh(Response& res) {
    const Json& r = res.json;
    // A reply that is not an object gives an empty Json here, so the stored missions stay as they
    // are.
    Json list = r.isObject() ? r["player_guild_mission_list"] : Json();
    if (list.isArray()) GuildMissionDataSet::SetPlayerMission(list);
    MissionDataSet::SetPlayerMissionManager(r.isObject() ? r["mission_manager"] : Json());
    if (_refreshCb) _refreshCb();
    ServerOverlay::hide();
}

void GuildMissionLogic::Clear(int missionId, Action cb) {
    _clearCb = std::move(cb);
    ServerOverlay::send("guild_mission/clear", &GuildMissionLogic::AfterClear, {{"mission_id", missionId}});
}

void GuildMissionLogic::AfterClear(Response& res) {
    const Json& r = res.json;
    Json mission = r.isObject() ? r[PlayerGuildMission::KEY] : Json();
    if (mission.isObject()) GuildMissionDataSet::SetPlayerMission(mission);
    GuildBossDataSet::SetGuildBoss(r.isObject() ? r[GuildBoss::KEY] : Json());
    GuildMissionDataSet::setGuildMissionRewardList(r);
    // Runs after the data sets are written, so the callback can read the new state.
    if (_clearCb) _clearCb();
    foundation::LoadingManager::startLoading(foundation::LoadingType::Transparent);
    ServerOverlay::hide();
}

}  // namespace features
