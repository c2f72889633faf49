// The laboratory and training research: a start paid in essence, a completion once the time is up or at once for
// cash (one cash per whole minute left), and a cancel that returns the essence. One research of each kind at a time.
#include "corvane/CorvaneRules.h"

namespace sandbox {

namespace {

/// What differs between the two kinds of research.
struct Kind {
    // Also the prefix of the request fields, state fields, table names and routes, so changing it
    // renames stored data.
    const char* table;  // "laboratory" or "training"
    const char* room;   // the room whose level unlocks an item
    const char* speed;  // the bonus kinds that shorten and cheapen it
    const char* cost;
};
constexpr Kind kLaboratory{"laboratory", "Laboratory", "IncLaboratorySpeed", "DecLaboratoryCost"};
constexpr Kind kTraining{"training", "TrainingRoom", "IncTrainingSpeed", "DecTrainingCost"};

// For the laboratory, the suffix "_id" gives "laboratory_id", which names both the request's field
// and the ship's field.
std::string key(const Kind& k, const char* suffix) { return std::string(k.table) + suffix; }

// Finds the player's entry for an item, or adds one at level 0. The push can move the list's
// elements, so a reference from an earlier call must not be kept across a later one.
json::object& entryOf(Call& call, const Kind& k, int64_t id) {
    auto& list = call.list(key(k, "_list"));
    for (auto& e : list)
        if (intAt(e.as_object(), "id") == id) return e.as_object();
    list.push_back(json::object{{"id", id}, {"level", 0}});
    return list.back().as_object();
}

/// The servers' own record of what the running research cost, for a cancel.
json::object& notesOf(Call& call, const Kind& k) { return objectAt(call.notes(), key(k, "_research")); }

const json::object& setOf(Call& call, const Kind& k) {
    return call.table(k.table).at(key(k, "_model_set")).as_object();
}

void startResearch(Call& call, const Kind& k) {
    int64_t id = call.integer(key(k, "_id"));
    auto& set = setOf(call, k);
    auto* item = rowWhere(set.at(key(k, "_model")).as_array(), "id", id);
    if (!item) call.refuse(406, "not_found_research");
    auto* room = roomOf(call, k.room);
    if (!room || intAt(*room, "level") < intAt(*item, "limit_level")) call.refuse(406, "research_limit_level");
    auto& ship = call.state("corvane");
    // An id of 0 on the ship means nothing is running, so an item's own id must not be 0.
    if (intAt(ship, key(k, "_id")) != 0) call.refuse(406, "already_researching");
    auto& entry = entryOf(call, k, id);
    // The row is looked up by the current level: the step from level 0 to 1 takes its cost and
    // time from the row of level 0.
    auto* row = rowWhere(set.at(key(k, "_level_model")).as_array(), "id", id, "level", intAt(entry, "level"));
    // A missing row, a negative time or the item's own maximum each end the levelling.
    if (!row || intAt(*row, "time") < 0 || intAt(entry, "level") >= intAt(*item, "max_level"))
        call.refuse(406, "current_max_level");
    // The cast drops the fraction: a cost of 99 with a product of 0.5 becomes 49.
    auto cost = static_cast<int64_t>(static_cast<double>(intAt(*row, "cost")) * bonusProduct(call, k.cost));
    auto time = static_cast<int64_t>(static_cast<double>(intAt(*row, "time")) * bonusProduct(call, k.speed));
    call.spend("Essence", 0, Amount(cost));
    ship[key(k, "_id")] = id;
    ship[key(k, "_level_up_at")] = call.now() + time;
    // Keeps the reduced cost, so a cancel returns what was paid even if the bonuses have changed
    // since. The next start overwrites it.
    notesOf(call, k)["cost"] = cost;
    call.reply["player_corvane"] = ship;
    call.reply[std::string("player_") + k.table] = entry;
}

// Shared end of both completions, which must first check that a research is running. The id is
// read before it is cleared, as it selects the entry to raise.
void finish(Call& call, const Kind& k) {
    auto& ship = call.state("corvane");
    int64_t id = intAt(ship, key(k, "_id"));
    auto& entry = entryOf(call, k, id);
    entry["level"] = intAt(entry, "level") + 1;
    ship[key(k, "_id")] = 0;
    ship[key(k, "_level_up_at")] = 0;
    call.count("ResearchCount");
    call.reply["player_corvane"] = ship;
    call.reply[std::string("player_") + k.table] = entry;
    if (std::string_view(k.table) == kLaboratory.table) {
        // Computed after the level has gone up, so that the new level can count.
        call.account()["laboratory_feature_data"] = laboratoryFeatures(call);
        call.reply["laboratory_feature_data"] = call.account()["laboratory_feature_data"];
        call.reply["player_engine"] = call.state("player_engine");
    }
}

void complete(Call& call, const Kind& k) {
    auto& ship = call.state("corvane");
    if (intAt(ship, key(k, "_id")) == 0) call.refuse(406, "not_researching");
    if (call.now() < intAt(ship, key(k, "_level_up_at"))) call.refuse(406, "research_not_finished");
    finish(call, k);
}

void completeCash(Call& call, const Kind& k) {
    auto& ship = call.state("corvane");
    if (intAt(ship, key(k, "_id")) == 0) call.refuse(406, "not_researching");
    int64_t left = intAt(ship, key(k, "_level_up_at")) - call.now();
    // Up to 60 seconds left, or a time already past, costs nothing; 61 to 119 seconds cost 1, and
    // 120 cost 2.
    int64_t price = left < 61 ? 0 : left / 60;
    if (price > 0) call.spend("Cash", 0, Amount(price));
    finish(call, k);
}

// The entry's level is left alone, since it rises only on completion.
void cancel(Call& call, const Kind& k) {
    auto& ship = call.state("corvane");
    if (intAt(ship, key(k, "_id")) == 0) call.refuse(406, "not_researching");
    int64_t paid = intAt(notesOf(call, k), "cost");
    if (paid > 0) call.grant("Essence", 0, Amount(paid));
    ship[key(k, "_id")] = 0;
    ship[key(k, "_level_up_at")] = 0;
    call.reply["player_corvane"] = ship;
}

}  // namespace

void installResearchActions(Server& server) {
    for (const Kind* k : {&kLaboratory, &kTraining}) {
        std::string t = k->table;
        // The lambda copies the pointer, which stays valid because both kinds have static storage.
        server.on(t + "/level_up", [k](Call& call) { startResearch(call, *k); });
        server.on(t + "/complete", [k](Call& call) { complete(call, *k); });
        server.on(t + "/complete_cash", [k](Call& call) { completeCash(call, *k); });
        server.on(t + "/cancel", [k](Call& call) { cancel(call, *k); });
    }
}

}  // namespace sandbox
