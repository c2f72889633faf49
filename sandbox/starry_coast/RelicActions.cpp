// The relics of the game server: the relic table and the player's relics, and the restoration of a relic whose five
// pieces are held. A refusal changes nothing.
#include "server/Sandbox.h"

namespace sandbox {
namespace {

struct Relic {
    int id;
    const char* type;
    int tier;
    bool active;
    const char* target;
    const char* stat;
    double value;
    int dupCoin;
};

// Four constellations at two tiers; the last row is not yet available.
constexpr Relic kRelics[] = {
    {101, "Cancer", 1, true, "AllAlly", "Atk", 0.05, 10},
    {102, "Cancer", 2, true, "AllAlly", "Atk", 0.10, 20},
    {201, "Aries", 1, true, "AllAlly", "MaxHp", 0.05, 10},
    {202, "Aries", 2, true, "AllAlly", "MaxHp", 0.10, 20},
    {301, "Libra", 1, true, "AllAlly", "CritMag", 0.10, 10},
    {302, "Libra", 2, true, "AllAlly", "CritMag", 0.20, 20},
    {401, "Aquarius", 1, true, "Ally_WaterAttribute", "Atk", 0.08, 10},
    {402, "Aquarius", 2, false, "Ally_WaterAttribute", "Atk", 0.16, 20},
};

const Relic* relicOf(int64_t id) {
    for (auto& r : kRelics)
        if (r.id == id) return &r;
    return nullptr;
}

json::object relicTables() {
    json::array rows;
    for (auto& r : kRelics)
        rows.push_back(json::object{{"id", r.id},
                                    {"relic_type", r.type},
                                    {"tier", r.tier},
                                    {"dup_coast_coin", r.dupCoin},
                                    {"is_active", r.active},
                                    {"target_key", r.target},
                                    {"stat_type", r.stat},
                                    {"stat_value", r.value}});
    return json::object{{"relic_data_set", json::object{{"relic_model", std::move(rows)}}}};
}

json::object relicRecord(int64_t id, int pieces, bool restored) {
    json::object r{{"relic_id", id}, {"is_restore", restored}};
    for (int i = 1; i <= 5; ++i) r["piece_" + std::to_string(i)] = i <= pieces;
    return r;
}

bool relicFlagAt(const json::object& o, const std::string& key) {
    auto* v = o.if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

json::object* playerRelic(Call& call, int64_t id) {
    for (auto& r : call.list("player_relic"))
        if (intAt(r.as_object(), "relic_id") == id) return &r.as_object();
    return nullptr;
}

bool allPieces(const json::object& r) {
    for (int i = 1; i <= 5; ++i)
        if (!relicFlagAt(r, "piece_" + std::to_string(i))) return false;
    return true;
}

void restore(Call& call) {
    int64_t id = call.integer("relic_id");
    const Relic* row = relicOf(id);
    if (!row || !row->active) call.refuse(406, "not_update_relic");
    auto* owned = playerRelic(call, id);
    if (owned && relicFlagAt(*owned, "is_restore")) call.refuse(406, "already_restore");
    if (!owned || !allPieces(*owned)) call.refuse(406, "not_enough_relic");
    (*owned)["is_restore"] = true;
    call.count("RestoreRelicCount");
    // Found again: counting may have added keys to the account and moved the list.
    call.reply["player_relic"] = *playerRelic(call, id);
}

}  // namespace

/// The player's record of a relic, made (with no piece) when there is none.
json::object* coastRelicRecord(Call& call, int64_t relicId) {
    if (auto* r = playerRelic(call, relicId)) return r;
    call.list("player_relic").push_back(relicRecord(relicId, 0, false));
    return &call.list("player_relic").back().as_object();
}

int64_t coastRelicDupCoin(int64_t relicId) {
    const Relic* row = relicOf(relicId);
    return row ? row->dupCoin : 0;
}

void installRelics(Server& server) {
    server.table("relic", relicTables);
    server.sample([](json::object& account, SampleContext& sample) {
        json::array relics;
        // One restored, one ready to restore, one on its way; the rest unfound.
        if (sample.veteran())
            relics = json::array{relicRecord(201, 5, true), relicRecord(101, 5, false), relicRecord(301, 3, false)};
        account["player_relic"] = std::move(relics);
    });
    server.on("relic/restore", restore);
}

}  // namespace sandbox
