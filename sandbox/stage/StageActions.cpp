// The stage checkpoints: the stage boss battles, which the server opens and closes, and the elite and early stage
// results that the client reports as it plays.
#include "battle/BattleTables.h"
#include "server/Sandbox.h"
#include "stage/StageTables.h"

namespace sandbox {
namespace {

/// The stages a lost stage throws the crew back, as the battle's tuning serves it.
int64_t backStageCount() {
    for (auto& r : combatValueRows())
        if (textAt(r.as_object(), "key") == "_BACK_STAGE_COUNT") return std::stoll(textAt(r.as_object(), "value"));
    return 5;
}

/// Losses a crew may suffer in a row between two syncs, each throwing it back (a crew left at a boss that outclasses
/// it loses again and again); more is no stage it fell to.
constexpr int64_t kLossesBetweenSyncs = 20;

/// The boss of that id in the stage table as served now.
const json::object* bossRow(Call& call, int64_t id) {
    auto* set = call.table("stage").if_contains("stage_data_set");
    auto* rows = set && set->is_object() ? set->as_object().if_contains("stage_boss_model") : nullptr;
    if (!rows || !rows->is_array()) return nullptr;
    for (auto& r : rows->as_array())
        if (r.is_object() && intAt(r.as_object(), "id") == id) return &r.as_object();
    return nullptr;
}

/// Only the next boss, once its stage is reached; the battle gets a number that its end must quote.
void bossStart(Call& call) {
    int64_t id = call.integer("stage_id");
    auto& player = call.state("player");
    auto* boss = bossRow(call, id);
    if (!boss) call.refuse(406, "stage_boss_not_found");
    if (id != intAt(player, "last_boss_id") + 1) call.refuse(406, "stage_boss_locked");
    // The client reports every fifth stage, so it may stand up to five stages beyond its last report.
    if (intAt(player, "max_stage") + 5 < intAt(*boss, "unlock_stage")) call.refuse(406, "stage_boss_locked");
    auto& notes = call.notes();
    int64_t battle = intAt(notes, "boss_battle_seq") + 1;
    notes["boss_battle_seq"] = battle;
    notes["boss_battle_id"] = battle;
    notes["boss_battle_boss"] = id;
    call.reply["battle_id"] = battle;
}

/// A win clears the boss, raises the player's level (by one, as served) and pays its magicite, its essence and a
/// component box.
void bossEnd(Call& call) {
    int64_t battle = call.integer("battle_id");
    bool win = call.flag("is_win");
    for (auto* f : {"skill_count", "critical_count", "hit_count"}) call.integer(f);
    call.flag("is_time_out");
    call.flag("is_first_hit_kill");
    auto& notes = call.notes();
    if (battle < 1 || battle != intAt(notes, "boss_battle_id")) call.refuse(406, "invalid_battle");
    int64_t bossId = intAt(notes, "boss_battle_boss");
    notes["boss_battle_id"] = 0;
    auto& player = call.state("player");
    if (win) {
        auto* boss = bossRow(call, bossId);
        if (!boss) call.refuse(406, "stage_boss_not_found");
        player["last_boss_id"] = bossId;
        player["level"] = intAt(player, "level") + levelsPerBoss();
        call.grant("Magicite", 0, Amount(BBNumber(std::string(boss->at("reward_magicite").as_string()))));
        call.grant("Essence", 0, Amount(intAt(*boss, "reward_essence")));
        // Each boss also leaves a box of ship components, which wait for the components to open.
        call.grant("ComponentBox", 0, Amount(1));
    }
    call.reply["player"] = player;
}

/// An elite stage may be reported only within reach of the furthest stage; a win moves the furthest stage on.
void eliteProgression(Call& call) {
    int64_t stage = call.integer("stage");
    bool win = call.flag("is_win");
    refuseStageOutOfReach(call, stage);
    auto& player = call.state("player");
    int64_t best = intAt(player, "max_stage");
    if (win && stage > best) {
        player["max_stage"] = stage;
        player["clear_stage_id"] = stage - 1;
    }
    call.reply["player"] = player;
}

void stageProgression(Call& call) {
    int64_t stage = call.integer("stage_id");
    bool won = call.flag("is_win");
    auto& player = call.state("player");
    if (stage < 1 || stage > intAt(player, "max_stage") + 10) call.refuse(406, "stage_error");
    // A won stage is reached progress, as a sync would give it.
    if (won && stage + 1 > intAt(player, "max_stage")) {
        player["max_stage"] = stage + 1;
        player["clear_stage_id"] = stage;
    }
}

}  // namespace

void refuseStageOutOfReach(Call& call, int64_t stage) {
    // The client tells the servers of its stages only every few, so it may stand a few beyond the furthest heard of.
    if (stage < 1 || stage > intAt(call.state("player"), "max_stage") + 10) call.refuse(406, "stage_error");
    // A lost stage throws the crew back and it may lose again before the next sync; no story, content or screen
    // takes a player further back than that.
    int64_t synced = intAt(call.state("player_sync_data"), "stage");
    if (stage < synced - kLossesBetweenSyncs * backStageCount()) call.refuse(406, "stage_error");
}

void installStageTables(Server& server);

void installStage(Server& server) {
    installStageTables(server);
    server.on("stage/boss_start", bossStart);
    server.on("stage/boss_end", bossEnd);
    server.on("stage/elite_progression", eliteProgression);
    server.on("stage/stage_progression", stageProgression);
}

}  // namespace sandbox
