// The player's own state: the whole of it at sign-in, and the stage progress that the client syncs.
#include "server/Sandbox.h"
#include "stage/StageTables.h"

namespace sandbox {
namespace {

/// Everything the account holds, as "player/main" sends it; the servers' own notes stay behind.
void playerMain(Call& call) {
    for (auto& [key, value] : call.account())
        if (!key.starts_with("_")) call.reply[key] = value;
    if (!call.reply.contains("player_sync_data")) call.reply["player_sync_data"] = call.state("player_sync_data");
}

/// The client plays the stages itself and reports its progress; the server takes it when it is plausible: a stage
/// within reach of the last one taken (never beyond the next few, never below what lost stages cost), no negative
/// amounts.
void playerSync(Call& call) {
    int64_t stage = call.integer("stage");
    Amount mana = call.amount("mana"), metal = call.amount("metal");
    call.flagOr("is_repeat_stage", false);
    refuseStageOutOfReach(call, stage);
    if (mana < Amount() || metal < Amount()) call.refuse(406, "stage_error");
    auto& player = call.state("player");
    int64_t best = intAt(player, "max_stage");

    auto& sync = call.state("player_sync_data");
    // Most stages are cleared on the device and told only by the next sync: the stages it moved up since the last
    // one are the clears the missions count (a return to base or a lost stage moves it down, and it goes on from
    // there).
    if (int64_t synced = intAt(sync, "stage"); stage > synced) call.count("StageClearCount", stage - synced);
    sync["player_id"] = intAt(player, "id");
    sync["stage"] = stage;
    sync["mana"] = mana.text();
    sync["metal"] = metal.text();
    sync["guide_count"] = call.integer("guide_count");
    for (auto* role : {"enchant_tanker", "enchant_melee_dealer", "enchant_range_dealer", "enchant_supporter"})
        sync[role] = std::max<int64_t>(1, call.optionalInteger(role).value_or(1));
    sync["play_time"] = call.optionalInteger("play_time").value_or(intAt(sync, "play_time"));
    sync["sync_count"] = call.optionalInteger("sync_count").value_or(intAt(sync, "sync_count"));
    sync["change_at"] = call.now();
    if (stage > best) {
        player["max_stage"] = stage;
        player["clear_stage_id"] = stage - 1;
    }
    call.reply["player"] = player;
}

void serverTime(Call& call) {
    call.reply["time"] = call.now();
    call.reply["timezone"] = ServerClock::kTimezoneHours;
}

}  // namespace

void installPlayerSamples(Server& server);
void installPlayerTables(Server& server);
void installPlayerRequests(Server& server);

void installPlayer(Server& server) {
    installPlayerTables(server);
    installPlayerSamples(server);
    installPlayerRequests(server);
    server.on("player/main", playerMain);
    server.on("player/sync", playerSync);
    server.on("auth/check/server_time", serverTime);
}

}  // namespace sandbox
