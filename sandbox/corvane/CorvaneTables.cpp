// The ship, engine, room, research and component tables, their share of the sample accounts, and the rules the
// actions share: which content is open, the bonus lists the server computes, the rooms a return to base delivers.
#include <cmath>
#include <sstream>

#include "corvane/CorvaneRules.h"

namespace sandbox {

using O = json::object;
using A = json::array;

namespace {

// The local rows are turned into JSON under the field names of the table; the `released` flag only
// selects the activation time, while `is_active` is true for each ship.
json::object shipsTable() {
    A ships;
    // Two ships open by captain level, one hidden until owned, one not released yet, one from the shop and one
    // from an event.
    struct Ship {
        int id;
        const char* acquire;
        int value;
        double effect;
        bool hide;
        bool released;
    };
    const Ship rows[] = {{1, "CaptainLevel", 1, 5, false, true},  {2, "CaptainLevel", 20, 7.5, false, true},
                         {3, "CaptainLevel", 40, 10, true, true}, {4, "CaptainLevel", 60, 12, false, false},
                         {5, "Store", 0, 12.5, false, true},      {6, "Event", 0, 15, false, true}};
    for (auto& s : rows)
        ships.push_back(O{{"id", s.id},
                          {"acquire_type", s.acquire},
                          {"acquire_value", s.value},
                          {"stat_value", s.effect},
                          {"is_active", true},
                          {"active_time", s.released ? 0 : int64_t(4102444800)},
                          {"is_hide", s.hide}});
    O set{{"corvane_const", O{{"research_division", 60.0},
                              {"research_multiple", 1.0},
                              {"steel_mill_time", 3600},
                              {"familiar_fusion_count", 3}}},
          {"corvane_model", std::move(ships)}};
    return O{{"corvane_model_set", std::move(set)}};
}

// The reinforce steps use whole-number division: grades 1 to 9 need 3, grade 10 needs 4 and grade
// 60 needs 9.
json::object engineTable() {
    A grades;
    // Every grade has reinforce steps before its upgrade, so that the engine's counter always counts something.
    for (int g = 1; g <= kEngineGrades; ++g) grades.push_back(O{{"grade", g}, {"reinforce_count", 3 + g / 10}});
    O constants{{"get_mana_time", 3},       {"metal_charge_max_count", 10}, {"metal_charge_tick", 600},
                {"mana_twice_multiple", 2}, {"mana_twice_count", 3},        {"mana_twice_free_count", 1},
                {"mana_twice_time", 1800}};
    return O{{"engine_model_set", O{{"engine_const", std::move(constants)}, {"engine_model", std::move(grades)}}}};
}

// An empty name means the room has no such ability. The features end up in the bonus list built by
// `facilityFeatures`; the stats are only written to the table.
struct RoomAbilities {
    const char* stat1;
    const char* stat2;
    const char* feature1;
    const char* feature2;
};

/// What each room gives, in the order of `kRooms`.
constexpr RoomAbilities kRoomAbilities[] = {
    {"", "", "DecFacilityCost", ""},
    {"", "", "IncEngineManaEarn", "DecEngineCost"},
    {"", "", "IncMetalEarn", ""},
    {"", "", "IncLaboratorySpeed", "DecLaboratoryCost"},
    {"IncFamiliarAtk", "IncFamiliarAtkSpd", "", ""},
    {"", "", "IncTrainingSpeed", "DecTrainingCost"},
    {"IncStageMaxHp", "IncStageImmune", "", ""},
    {"IncStageAtk", "", "", ""},
};

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

/// A bonus factor that grows with the level: increases above 1, decreases below.
double featureValueAt(std::string_view feature, int level) {
    // Two percent for each level, so level 3 gives a step of 0.06.
    double step = 0.02 * level;
    // The two speed bonuses fall with the level despite their `Inc` prefix: at level 3 they give
    // 0.94, where `IncMetalEarn` gives 1.06. A new feature that should shrink needs the `Dec`
    // prefix or its own case here.
    return feature.starts_with("Dec") || feature == "IncLaboratorySpeed" || feature == "IncTrainingSpeed" ? 1 - step
                                                                                                          : 1 + step;
}

json::object facilityTable() {
    A rooms, levels;
    // One index walks both `kRooms` and `kRoomAbilities`, so the two arrays must keep the same
    // order and length, and the bound has to follow them.
    for (int i = 0; i < 8; ++i) {
        auto& a = kRoomAbilities[i];
        rooms.push_back(O{{"facility_type", kRooms[i]},
                          {"stat_type_1", a.stat1},
                          {"stat_type_2", a.stat2},
                          {"feature_type_1", a.feature1},
                          {"feature_type_2", a.feature2}});
        for (int l = 1; l <= kRoomMaxLevel; ++l) {
            // A stat without a rule below stays 0 and is written as "0".
            double s1 = 0, s2 = 0;
            std::string_view st1 = a.stat1, st2 = a.stat2;
            // These two are factors, running from 1.05 at level 1 to 1.25 at level 5, while the
            // familiar stats below are plain amounts that start near 0.
            if (st1 == "IncStageMaxHp" || st1 == "IncStageAtk") s1 = 1 + 0.05 * l;
            if (st1 == "IncFamiliarAtk") s1 = 0.1 * l;
            if (st2 == "IncFamiliarAtkSpd") s2 = 0.05 * l;
            // Whole-number division gives 0, 1, 1, 2 and 2 for levels 1 to 5.
            if (st2 == "IncStageImmune") s2 = l / 2;
            // The cost on a row is for leaving that level: 200, 800, 1800 and 3200, then 0 at the
            // top. The zero is never charged, because the level-up refuses first when no next row
            // exists.
            levels.push_back(O{{"facility_type", kRooms[i]},
                               {"level", l},
                               {"level_up_cost", l < kRoomMaxLevel ? 200 * l * l : 0},
                               {"stat_value_1", number(s1)},
                               {"stat_value_2", number(s2)},
                               {"feature_value_1", *a.feature1 ? number(featureValueAt(a.feature1, l)) : "0"},
                               {"feature_value_2", *a.feature2 ? number(featureValueAt(a.feature2, l)) : "0"}});
        }
    }
    return O{
        {"facility_model_set", O{{"facility_model", std::move(rooms)}, {"facility_level_model", std::move(levels)}}}};
}

// Builds one row for each item and one for each of its levels. `features` is indexed by id minus
// 1, so its order decides which bonus an item gives.
json::object laboratoryTable() {
    A items, levels;
    // Item 4 waits for a laboratory of level 3; item 5 lets a return to base start further on.
    const char* features[] = {"IncMagiciteEarn", "IncMetalEarn", "IncEngineManaEarn", "DecEngineCost", "IncStartStage"};
    for (int id = 1; id <= 5; ++id) {
        int maxLevel = 3;
        items.push_back(O{
            {"id", id}, {"limit_level", id == 4 ? 3 : 1}, {"max_level", maxLevel}, {"feature_type", features[id - 1]}});
        // Levels start at 0, unlike those of the rooms, so that an item not yet researched has a
        // row with the time and cost of its first step.
        for (int l = 0; l <= maxLevel; ++l) {
            bool last = l == maxLevel;
            // The start stage bonus grows by a tenth for each level, from 1 to 1.3; the other
            // features use the common two percent step.
            double value = std::string_view(features[id - 1]) == "IncStartStage" ? 1 + 0.1 * l
                                                                                 : featureValueAt(features[id - 1], l);
            // Time and cost belong to the step that leaves the level. Item 2 takes 300, 600 and
            // 900 at costs of 100, 200 and 300. The last level has no next step, which a time of
            // -1 marks.
            levels.push_back(O{{"id", id},
                               {"level", l},
                               {"time", last ? -1 : (id == 1 ? 10 : 300 * (l + 1))},
                               {"cost", last ? 0 : 100 * (l + 1)},
                               {"feature_value", number(value)}});
        }
    }
    return O{{"laboratory_model_set",
              O{{"laboratory_model", std::move(items)}, {"laboratory_level_model", std::move(levels)}}}};
}

// Has the same layout as the laboratory table, with a stat and a target in place of a feature.
json::object trainingTable() {
    A items, levels;
    struct Item {
        const char* stat;
        const char* target;
        int limit;
    };
    // Everyone, one element, one role, and a locked one of another stat.
    const Item rows[] = {{"Atk", "All", 1}, {"MaxHp", "FireAttribute", 1}, {"Atk", "RoleTK", 1}, {"Def", "All", 3}};
    for (int id = 1; id <= 4; ++id) {
        // Ids count from 1 and the array from 0. The loop bound must match the number of rows.
        auto& it = rows[id - 1];
        items.push_back(O{{"id", id},
                          {"limit_level", it.limit},
                          {"max_level", 3},
                          {"name", std::string("training_") + std::to_string(id)},
                          {"effect_stat", it.stat},
                          {"target", it.target}});
        // Level 0 is again the untrained state, with a stat value of 0, and the last level has
        // time -1. Items 2 to 4 take 240, 480 and 720; item 1 takes 10 at each step. The stat
        // value is stored as a number here, not as text.
        for (int l = 0; l <= 3; ++l)
            levels.push_back(O{{"id", id},
                               {"level", l},
                               {"time", l == 3 ? -1 : (id == 1 ? 10 : 240 * (l + 1))},
                               {"cost", l == 3 ? 0 : 150 * (l + 1)},
                               {"stat_value", 0.05 * l}});
    }
    return O{
        {"training_model_set", O{{"training_model", std::move(items)}, {"training_level_model", std::move(levels)}}}};
}

// Holds the component types, the price of each box level and the grade weights that `draw` rolls
// against.
json::object componentTable() {
    A models, levels, grades;
    // The id is the position in `kComponentTypes` plus 1. `makeComponent` relies on the same
    // numbering, so reordering the types changes what an id means.
    for (int t = 1; t <= 8; ++t)
        models.push_back(O{{"id", t},
                           {"prob", 10},
                           {"type", kComponentTypes[t - 1]},
                           {"ability_type_1", t % 2 ? "Atk" : "MaxHp"},
                           {"ability_value_1", 0.02},
                           {"ability_type_2", "CritProb"},
                           {"ability_value_2", 0.01},
                           {"ability_type_3", t <= 4 ? "IncMetalEarn" : "IncEngineManaEarn"},
                           {"ability_value_3", 1.01},
                           {"sub_stat_type", "AtkSpd"},
                           {"sub_stat_value", 0.01}});
    for (int l = 1; l <= kComponentBoxMaxLevel; ++l) {
        // The metal is the price of leaving the level: 300, then 600, then 0 at the top, which the
        // level-up action refuses before reading.
        levels.push_back(O{{"level", l}, {"level_up_metal", l < kComponentBoxMaxLevel ? 300 * l : 0}});
        // Higher box levels move weight from the low grades to the high ones.
        const int weights[3][7] = {
            {500, 300, 120, 50, 20, 8, 2}, {400, 320, 160, 70, 30, 15, 5}, {300, 300, 200, 100, 60, 30, 10}};
        // Each box level has its own seven rows, and its weights add up to 1000. Grade 7 therefore
        // comes up 2 times in 1000 at level 1 and 10 times at level 3.
        for (int g = 1; g <= 7; ++g) grades.push_back(O{{"level", l}, {"grade", g}, {"prob", weights[l - 1][g - 1]}});
    }
    return O{{"corvane_component_model_set",
              O{{"model", std::move(models)}, {"level_model", std::move(levels)}, {"grade_model", std::move(grades)}}}};
}

/// A component as the server keeps it; its abilities grow with the grade.
json::object makeComponent(int64_t id, int type, int grade, int level) {
    // Held as a double so that the products below keep their fractions.
    double g = grade;
    // The type must be from 1 to 8, as it indexes the type names. Values are stored as text, and
    // an ability the grade has not reached gets an empty name and "0". A grade 3 level 1 component
    // of type 1 has Atk 0.03, CritProb 0.015, IncMetalEarn 1.03, AtkSpd 0.006 and a battle power
    // of 900.
    return O{{"id", id},
             {"type", kComponentTypes[type - 1]},
             {"corvane_component_id", type},
             {"grade", grade},
             {"level", level},
             {"ability_type_1", type % 2 ? "Atk" : "MaxHp"},
             {"ability_value_1", number(0.01 * g)},
             {"ability_type_2", grade >= 3 ? "CritProb" : ""},
             {"ability_value_2", grade >= 3 ? number(0.005 * g) : "0"},
             {"ability_type_3", type <= 4 ? "IncMetalEarn" : "IncEngineManaEarn"},
             {"ability_value_3", number(1 + 0.01 * g)},
             {"sub_stat_type", grade >= 2 ? "AtkSpd" : ""},
             {"sub_stat_value", grade >= 2 ? number(0.002 * g) : "0"},
             {"battle_power", int64_t(100 * grade * grade * level)}};
}

// Writes the starting state that the actions expect. The lists are present even when empty, and a
// veteran gets enough in them to try the actions at once.
void sampleShare(json::object& account, SampleContext& sample) {
    bool vet = sample.veteran();
    account["corvane"] = O{{"corvane_id", 1},    {"have_corvane_list", vet ? "1 2" : "1"},
                           {"laboratory_id", 0}, {"laboratory_level_up_at", 0},
                           {"training_id", 0},   {"training_level_up_at", 0}};
    account["player_engine"] = O{{"grade", vet ? 3 : 1}, {"reinforce", vet ? 1 : 0}};
    A rooms;
    // A new account starts with no rooms at all. For a veteran the Bridge is at level 3 and the
    // others at 2, so each of them can rise once before the Bridge limit stops it. Heroes 1 and 2
    // stand in the Engine room.
    if (vet)
        // Every room but the strategy room, which a return to base delivers.
        for (int i = 0; i < 7; ++i)
            rooms.push_back(O{{"facility_type", kRooms[i]},
                              {"level", i == 0 ? 3 : 2},
                              {"hero1", i == 1 ? 1 : 0},
                              {"hero2", i == 1 ? 2 : 0}});
    account["facility_list"] = std::move(rooms);
    // Entries hold only an id and a level; their effects are looked up in the tables by these two
    // values.
    account["laboratory_list"] = vet ? A{O{{"id", 2}, {"level", 1}}, O{{"id", 5}, {"level", 2}}} : A{};
    account["training_list"] = vet ? A{O{{"id", 1}, {"level", 1}}} : A{};
    account["player_corvane_component"] = O{{"level", 1}, {"box", vet ? 12 : 0}};
    A equipped;
    if (vet) {
        // One component for each of the first three types, with grades 3, 2 and 1. A type may
        // appear only once in this list, since `equippedOf` returns the first match.
        equipped.push_back(makeComponent(1, 1, 3, 1));
        equipped.push_back(makeComponent(2, 2, 2, 1));
        equipped.push_back(makeComponent(3, 3, 1, 1));
    }
    account["corvane_component"] = std::move(equipped);
    account["corvane_component_temp"] = A{};
    // The sample components use ids 1 to 3, so a serial of 100 keeps later draws clear of them.
    objectAt(account, "_sandbox")["component_serial"] = 100;
    objectAt(account, "player_resource")["corvane_component_metal"] = vet ? 2000 : 0;
}

}  // namespace

// Makes `makeComponent`, which is local to the unnamed namespace, reachable for the component
// actions.
json::object componentOf(int64_t id, int type, int grade, int level) { return makeComponent(id, type, grade, level); }

// Works in two steps: the content table turns the type into an id, then the id is searched in the
// player's list. A missing table, model or row counts as closed.
bool contentOpen(Call& call, std::string_view contentsType) {
    auto* set = call.table("contents").if_contains("contents_model_set");
    auto* rows = set && set->is_object() ? set->as_object().if_contains("model") : nullptr;
    if (!rows || !rows->is_array()) return false;
    auto* row = rowWhere(rows->as_array(), "contents_type", contentsType);
    if (!row) return false;
    // The open contents are ids separated by spaces, read as whole numbers so that 1 does not
    // match 10.
    std::istringstream in(textAt(call.state("player_contents"), "contents_list"));
    int64_t id = 0;
    while (in >> id)
        if (id == intAt(*row, "id")) return true;
    return false;
}

// Multiplies the stored bonus lists and recomputes none of them, so an action that changes rooms,
// research or components must refresh its list before later prices are right. A kind found nowhere
// gives 1, which leaves a price unchanged.
double bonusProduct(Call& call, std::string_view featureType) {
    double product = 1;
    // Takes in each account entry whose name ends in `_feature_data`, so a new list joins without
    // a change here. Values may be text or numbers, and what cannot be parsed is skipped. Factors
    // of 0.94 and 0.98 give 0.9212.
    for (auto& [key, value] : call.readAccount())
        if (std::string_view(key).ends_with("_feature_data") && value.is_object())
            if (auto* v = value.as_object().if_contains(featureType))
                if (auto a = Amount::parse(v->is_string() ? std::string(v->as_string()) : json::serialize(*v)))
                    product *= a->value();
    return product;
}

BBNumber bonusTotal(Call& call, std::string_view featureType, bool multiplying) {
    // The order is part of the result, because rounding can differ when the same factors are
    // combined in another order. Unlike `bonusProduct`, a list that is not named here does not
    // count.
    constexpr const char* kSources[] = {"laboratory_feature_data",      "facility_feature_data",
                                        "carrying_effect_feature_data", "corvane_parts_feature_data",
                                        "familiar_feature_data",        "corvane_component_feature_data",
                                        "captain_skin_feature_data",    "tag_feature_data"};
    // Starts from the value that changes nothing: 1 for a product, 0 for a sum.
    BBNumber total = multiplying ? BBNumber::One : BBNumber::Zero;
    for (const char* source : kSources) {
        auto* list = call.readAccount().if_contains(source);
        auto* v = list && list->is_object() ? list->as_object().if_contains(featureType) : nullptr;
        if (!v) continue;
        // A value stored as a number is written out as text first, so both forms go through the
        // same parsing.
        BBNumber value(v->is_string() ? std::string(v->as_string()) : json::serialize(*v));
        total = multiplying ? total * value : total + value;
    }
    return total;
}

// The first match wins, and entries that are not objects are passed over.
const json::object* rowWhere(const json::array& rows, std::string_view key, std::string_view text) {
    for (auto& r : rows)
        if (r.is_object() && textAt(r.as_object(), key) == text) return &r.as_object();
    return nullptr;
}

// An empty second key switches the second condition off, so one function serves lookups by one or
// two fields.
const json::object* rowWhere(const json::array& rows, std::string_view key, int64_t value, std::string_view key2,
                             int64_t value2) {
    for (auto& r : rows)
        if (r.is_object() && intAt(r.as_object(), key) == value &&
            (key2.empty() || intAt(r.as_object(), key2) == value2))
            return &r.as_object();
    return nullptr;
}

// The pointer leads into the account's own list, so callers can change the room through it. It may
// become stale once a room is added.
json::object* roomOf(Call& call, std::string_view type) {
    for (auto& r : call.list("facility_list"))
        if (r.is_object() && textAt(r.as_object(), "facility_type") == type) return &r.as_object();
    return nullptr;
}

namespace {
// Folds one factor into the list, so several sources of the same kind multiply: "0.94" and a
// factor of 0.9 give "0.846". Each step is stored as text with six significant digits, so later
// factors build on the rounded value.
void multiplyInto(json::object& list, std::string_view feature, double factor) {
    if (feature.empty() || feature == "NONE") return;
    double now = 1;
    // The stored value is read as text, which holds because this function writes each feature that
    // way.
    if (auto* v = list.if_contains(feature))
        now = Amount::parse(std::string(v->as_string())).value_or(Amount(1.0)).value();
    list[feature] = number(now * factor);
}
}  // namespace

// Builds the list from nothing each time, so the bonus of a hero who left or of an old level
// cannot linger. It reads the current room list, and the caller stores the result in the account.
json::object facilityFeatures(Call& call) {
    O list{{"type", "Facility"}};
    auto& set = call.table("facility").at("facility_model_set").as_object();
    auto& levels = set.at("facility_level_model").as_array();
    auto& heroSkills = call.table("hero").at("hero_model_set").as_object().at("hero_facility_model").as_array();
    for (auto& r : call.list("facility_list")) {
        auto& room = r.as_object();
        std::string type = textAt(room, "facility_type");
        auto* row = rowWhere(set.at("facility_model").as_array(), "facility_type", type);
        const json::object* level = nullptr;
        for (auto& l : levels)
            if (textAt(l.as_object(), "facility_type") == type && intAt(l.as_object(), "level") == intAt(room, "level"))
                level = &l.as_object();
        // A room unknown to the table, or at a level without a row, gives nothing, and its heroes
        // are passed over too.
        if (!row || !level) continue;
        for (int i = 1; i <= 2; ++i) {
            std::string feature = textAt(*row, "feature_type_" + std::to_string(i));
            if (!feature.empty())
                multiplyInto(
                    list, feature,
                    Amount::parse(textAt(*level, "feature_value_" + std::to_string(i))).value_or(Amount(1.0)).value());
        }
        // Heroes add to the same list as the room, so a hero's skill multiplies with the room's
        // own bonus when both are of one kind.
        for (const char* slot : {"hero1", "hero2"}) {
            int64_t hero = intAt(room, slot);
            // Skill ids are the hero id times 10 plus 1 or 2: hero 12 has 121 and 122. An empty
            // slot holds 0 and skips the loop. A skill counts only if it names the room the hero
            // stands in.
            for (int f = 1; f <= 2 && hero; ++f)
                if (auto* skill = rowWhere(heroSkills, "id", hero * 10 + f);
                    skill && textAt(*skill, "facility_type") == type) {
                    std::string feature = textAt(*skill, "feature_type");
                    multiplyInto(list, feature, skill->at("value").to_number<double>());
                }
        }
    }
    return list;
}

// Rebuilds the laboratory bonuses from the player's entries. The sample veteran, with item 2 at
// level 1 and item 5 at level 2, gets IncMetalEarn "1.02" and IncStartStage "1.2".
json::object laboratoryFeatures(Call& call) {
    O list{{"type", "Laboratory"}};
    auto& set = call.table("laboratory").at("laboratory_model_set").as_object();
    for (auto& e : call.list("laboratory_list")) {
        auto& entry = e.as_object();
        auto* item = rowWhere(set.at("laboratory_model").as_array(), "id", intAt(entry, "id"));
        // Looks for the row by id and level together, as each id has one row for every level.
        auto* level = rowWhere(set.at("laboratory_level_model").as_array(), "id", intAt(entry, "id"), "level",
                               intAt(entry, "level"));
        // Level 0 has a row in the table, so it must be ruled out here to keep unfinished first
        // research out of the list.
        if (item && level && intAt(entry, "level") > 0)
            multiplyInto(list, textAt(*item, "feature_type"),
                         Amount::parse(textAt(*level, "feature_value")).value_or(Amount(1.0)).value());
    }
    return list;
}

json::object componentFeatures(Call& call) {
    O list{{"type", "CorvaneComponent"}};
    for (auto& c : call.list("corvane_component")) {
        auto& comp = c.as_object();
        for (int i = 1; i <= 3; ++i) {
            std::string name = textAt(comp, "ability_type_" + std::to_string(i));
            // The prefix separates account bonuses from combat stats such as Atk or CritProb,
            // which do not belong in this list. It also drops the empty name of an ability the
            // grade has not reached.
            if (name.starts_with("Inc") || name.starts_with("Dec"))
                multiplyInto(
                    list, name,
                    Amount::parse(textAt(comp, "ability_value_" + std::to_string(i))).value_or(Amount(1.0)).value());
        }
    }
    return list;
}

// Does not refresh the bonus list, so a caller has to do that when something was added. The
// returned rooms are copies for the reply.
json::array deliverNewRooms(Call& call) {
    A added;
    for (const char* type : kRooms) {
        // Checking for an existing room first makes repeated calls harmless: a room is added once
        // and keeps its level and heroes.
        if (roomOf(call, type) || !contentOpen(call, type)) continue;
        O room{{"facility_type", type}, {"level", 1}, {"hero1", 0}, {"hero2", 0}};
        // The account takes a copy before the next line moves the room into the result.
        call.list("facility_list").push_back(room);
        added.push_back(std::move(room));
    }
    return added;
}

// The price is grade to the power of 2.2 times level, plus 100, times the metal bonus. Grade 3 at
// level 2 gives about 122.4, so it sells for 122 without a bonus and for 134 with a factor of 1.1.
int64_t sellMetalOf(Call& call, const json::object& component) {
    // An id of 0 marks the placeholder of an empty slot, which would otherwise still earn the
    // fixed 100.
    if (intAt(component, "corvane_component_id") == 0) return 0;
    // Calculated in single precision; using doubles here could move a price by one where the
    // result lies close to a whole number.
    float base =
        std::pow(static_cast<float>(intAt(component, "grade")), 2.2f) * static_cast<float>(intAt(component, "level")) +
        100.0f;
    return static_cast<int64_t>(base * bonusProduct(call, "IncMetalEarn"));
}

// Registers each table by the name the actions pass to `call.table`, so a renamed table must be
// changed in both places. The functions are handed over and not called here.
void installCorvaneTables(Server& server) {
    server.table("corvane", shipsTable);
    server.table("engine", engineTable);
    server.table("facility", facilityTable);
    server.table("laboratory", laboratoryTable);
    server.table("training", trainingTable);
    server.table("corvane_component", componentTable);
    server.sample(sampleShare);
}

}  // namespace sandbox
