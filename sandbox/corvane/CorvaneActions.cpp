// The ship and room actions of the game server: each checks its cost and conditions, changes the account and
// answers from the new state. A refusal changes nothing.
#include <algorithm>
#include <sstream>

#include "corvane/CorvaneRules.h"
#include "heroes/HeroRules.h"

namespace sandbox {

using O = json::object;
using A = json::array;

namespace {

// The owned ships are one text of ids separated by spaces, such as "1 2". Reading whole numbers
// keeps ship 1 from matching inside 12, and an empty text owns nothing.
bool ownsShip(Call& call, int64_t id) {
    std::istringstream in(textAt(call.state("corvane"), "have_corvane_list"));
    int64_t owned = 0;
    while (in >> owned)
        if (owned == id) return true;
    return false;
}

// Null means the table has no such level, which the level-up uses to recognise the top level.
const json::object* levelRow(Call& call, std::string_view type, int64_t level) {
    auto& levels = call.table("facility").at("facility_model_set").as_object().at("facility_level_model").as_array();
    for (auto& l : levels)
        if (textAt(l.as_object(), "facility_type") == type && intAt(l.as_object(), "level") == level)
            return &l.as_object();
    return nullptr;
}

// A non-zero id in the ship state marks work in progress. Only these two rooms can be busy; any
// other type answers false.
bool researching(Call& call, std::string_view type) {
    auto& ship = call.state("corvane");
    if (type == "Laboratory") return intAt(ship, "laboratory_id") != 0;
    if (type == "TrainingRoom") return intAt(ship, "training_id") != 0;
    return false;
}

void corvanePage(Call& call) {
    call.reply["corvane"] = call.state("corvane");
    call.reply["facility_list"] = call.list("facility_list");
}

void change(Call& call) {
    int64_t id = call.integer("corvane_id");
    if (!ownsShip(call, id)) call.refuse(406, "not_have_corvane");
    auto& ship = call.state("corvane");
    // Only the current ship changes; the list of owned ships stays as it is.
    ship["corvane_id"] = id;
    call.reply["player_corvane"] = ship;
}

void corvaneLevelUp(Call& call) {
    std::string type = call.text("facility_type");
    auto* room = roomOf(call, type);
    if (!room || !contentOpen(call, type)) call.refuse(406, "contents_not_open");
    int64_t level = intAt(*room, "level");
    // The current row gives the price and the next one proves that a higher level exists. At level
    // 5 there is no row for 6, so the action is refused.
    auto* row = levelRow(call, type, level);
    if (!row || !levelRow(call, type, level + 1)) call.refuse(406, "current_max_level");
    // Other rooms may reach the Bridge's level but not pass it: with the Bridge at 3, a room goes
    // from 2 to 3 and is then refused. The Bridge is exempt, or nothing could raise the limit.
    if (type != "Bridge") {
        auto* bridge = roomOf(call, "Bridge");
        if (!bridge || level >= intAt(*bridge, "level")) call.refuse(406, "facility_level_higher_than_control_room");
    }
    // The discount comes from the bonuses stored before this upgrade. A room at level 2 costs 800,
    // and a factor of 0.94 makes that 752; fractions are dropped.
    auto cost =
        static_cast<int64_t>(static_cast<double>(intAt(*row, "level_up_cost")) * bonusProduct(call, "DecFacilityCost"));
    call.spend("Essence", 0, Amount(cost));
    (*room)["level"] = level + 1;
    // Has to follow the new level, because the bonuses are rebuilt from the room list.
    call.account()["facility_feature_data"] = facilityFeatures(call);
    call.count("FacilityLevelUpCount");
    call.reply["player_facility"] = *room;
    call.reply["facility_feature_data"] = call.account()["facility_feature_data"];
}

void setHero(Call& call) {
    std::string type = call.text("facility_type");
    auto* room = roomOf(call, type);
    if (!room) call.refuse(406, "contents_not_open");
    if (researching(call, type)) call.refuse(406, "invalid_facility_set_hero_researching");
    // An id of 0 stands for an empty slot, so two zeros clear the room.
    int64_t h1 = call.integer("hero_id_1"), h2 = call.integer("hero_id_2");
    for (int64_t h : {h1, h2})
        if (h != 0 && !ownsHero(call, h)) call.refuse(406, "not_have_hero");
    // One hero cannot fill both slots, but two empty slots are allowed.
    if (h1 != 0 && h1 == h2) call.refuse(406, "invalid_hero");
    // A hero placed here leaves the room it stood in; both rooms are answered.
    A changed;
    for (auto& r : call.list("facility_list")) {
        auto& other = r.as_object();
        // Compared by address. The target room is skipped because both its slots are overwritten
        // after the loop.
        if (&other == room) continue;
        bool touched = false;
        for (const char* slot : {"hero1", "hero2"})
            if (int64_t h = intAt(other, slot); h != 0 && (h == h1 || h == h2)) {
                other[slot] = 0;
                touched = true;
            }
        // Copied after its slots are cleared, so the reply shows the room's new state. Untouched
        // rooms are left out.
        if (touched) changed.push_back(other);
    }
    (*room)["hero1"] = h1;
    (*room)["hero2"] = h2;
    changed.push_back(*room);
    // Moving a hero can change the bonuses of both rooms, so the rebuild waits until all slots are
    // final.
    call.account()["facility_feature_data"] = facilityFeatures(call);
    call.reply["player_facility_list"] = std::move(changed);
    call.reply["feature_data"] = call.account()["facility_feature_data"];
}

}  // namespace

void installCorvane(Server& server) {
    installCorvaneTables(server);
    server.on("corvane/page", corvanePage);
    server.on("corvane/change", change);
    server.on("facility/level_up", corvaneLevelUp);
    server.on("facility/set_hero", setHero);
    // A return to base delivers the rooms whose content has opened since.
    server.afterAction([](Call& call) {
        // The hook sees other actions too, so everything except a return to base leaves here.
        if (call.action() != "captain/return_base") return;
        A added = deliverNewRooms(call);
        if (added.empty()) return;
        // `deliverNewRooms` only adds the rooms; their level 1 bonuses count once this list is
        // rebuilt.
        call.account()["facility_feature_data"] = facilityFeatures(call);
        call.reply["new_facility_list"] = std::move(added);
        call.reply["feature_data"] = call.account()["facility_feature_data"];
    });
    installEngineActions(server);
    installResearchActions(server);
    installComponentActions(server);
}

}  // namespace sandbox
