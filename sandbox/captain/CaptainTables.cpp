// The captain's tables and the captain's share of the sample accounts. A new player meets the first trial within
// minutes; the veteran stands at the top grade with the awakening ahead, so that every captain screen has something
// to show.
#include <span>

#include "captain/CaptainRules.h"

namespace sandbox {
namespace {

// Captain ids run from 1, so captainRows turns index i into id i + 1: id 1 is the tanker and id 4
// the supporter. makeCaptain starts players as captain 2, the melee dealer, which is also the role
// presetRow fills in, so a new order here has to be carried over there.
constexpr const char* kRoles[] = {"Tanker", "MeleeDealer", "RangeDealer", "Supporter"};
// Two pieces of equipment share each part, in id order: 1 and 2 are weapons, 3 and 4 armour, 5 and
// 6 accessories. The row index comes from (id - 1) / 2, so a seventh piece would read past the
// end.
constexpr const char* kParts[] = {"Weapon", "Armor", "Accessory"};
constexpr const char* kAttributes[] = {"Fire", "Water", "Earth", "Wind"};
// One row per equipment id, at index id - 1: the main stat, then the two sub stats. With six rows
// here, kEquipmentCount must not exceed 6. The rows must also stay in the order of kParts, two
// rows to a part, or an armour id would get a weapon's stats.
constexpr const char* kEquipStats[][3] = {{"Atk", "CritProb", "Penetration"}, {"Atk", "CritMag", "AtkSpd"},
                                          {"MaxHp", "Def", "ResistAll"},      {"MaxHp", "Def", "CritRes"},
                                          {"Atk", "MaxHp", "SkillProb"},      {"Def", "MaxHp", "Threat"}};

// Four captains, told apart by a few formulas on the index. Attack climbs by 6, giving 40, 46, 52
// and 58. The tanker at index 0 gets the extras instead: defence 16 against 10, threat 40 against
// 10 and life 440, while the others have 340, 360 and 380. The grade and awakening effects are the
// same ids for the four of them, counted up from kCaptainCarryBase.
json::array captainRows() {
    json::array rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(json::object{{"id", i + 1},
                                    {"name", std::string("captain_") + kRoles[i]},
                                    {"role", kRoles[i]},
                                    {"attribute", "Normal"},
                                    {"base_atk", 40.0 + 6 * i},
                                    {"base_def", 10.0 + (i == 0 ? 6 : 0)},
                                    {"base_life", 320.0 + (i == 0 ? 120 : 20 * i)},
                                    {"base_penetration", 2.0},
                                    {"base_atkspd", 1.0},
                                    {"atk_cooltime", 1.2},
                                    {"base_threat", i == 0 ? 40.0 : 10.0},
                                    {"base_crit_prob", 0.05},
                                    {"base_crit_mag", 1.5},
                                    {"base_crit_res", 0.0},
                                    {"base_skill_prob", 0.1},
                                    {"combat_skill_id", i + 1},
                                    {"grade_effect_1", kCaptainCarryBase + 3},
                                    {"grade_effect_2", kCaptainCarryBase + 4},
                                    {"grade_effect_3", kCaptainCarryBase + 5},
                                    {"awaken_effect_1", kCaptainCarryBase + 6},
                                    {"base_resist_all", 0.02},
                                    {"base_resist_fire", 0.0},
                                    {"base_resist_water", 0.0},
                                    {"base_resist_earth", 0.0},
                                    {"base_resist_wind", 0.0},
                                    {"base_resist_debuff", 0.05},
                                    {"base_resist_cc", 0.05}});
    return rows;
}

// Returns the equipment rows and, in the same pass, appends their grade rows and effect rows to
// the two arrays passed in. Neither array is cleared first, so the caller hands in empty ones, and
// it has to call this before it moves them into the table set.
json::array equipmentRows(json::array& grades, json::array& effects) {
    json::array rows;
    for (int id = 1; id <= kEquipmentCount; ++id) {
        // Integer division pairs the ids: id 3 gives 2 / 2 = 1 and id 4 gives 3 / 2 = 1, both
        // armour. The attribute goes round by four instead, so ids 5 and 6 are Fire and Water
        // again.
        int part = (id - 1) / 2;
        rows.push_back(json::object{{"id", id},
                                    {"equip_part", kParts[part]},
                                    {"attribute", kAttributes[(id - 1) % 4]},
                                    {"stat_main", kEquipStats[id - 1][0]},
                                    {"stat_sub_1", kEquipStats[id - 1][1]},
                                    {"stat_sub_2", kEquipStats[id - 1][2]},
                                    {"own_effect", 100 + id},
                                    {"wear_effect", 200 + id}});
        // Stats grow in a straight line with the grade: grade 3 has 60 for the main stat, 0.03 for
        // the first sub stat and 1.5 for the second. The same numbers serve every piece, whatever
        // stat they stand for.
        for (int g = 1; g <= 5; ++g)
            grades.push_back(json::object{{"equipment_id", id},
                                          {"grade", g},
                                          {"stat_main", 20.0 * g},
                                          {"stat_sub_1", 0.01 * g},
                                          {"stat_sub_2", 0.5 * g}});
        // Both effects get levels 0 to 2, so the factor is level + 1 and level 0 already gives
        // something: 0.01, 0.02, 0.03 for the first effect and 0.05, 0.10, 0.15 for the second.
        // The ids 100 + id and 200 + id repeat those put in own_effect and wear_effect above, and
        // the two places have to change together.
        for (int level = 0; level <= 2; ++level) {
            effects.push_back(json::object{{"id", 100 + id},
                                           {"level", level},
                                           {"stat_type", part == 1 ? "MaxHp" : "Atk"},
                                           {"value", 0.01 * (level + 1)},
                                           {"target", "All"}});
            // The wear effect reaches the captain alone, while the own effect above it targets
            // All. Its stat goes by part: Atk for weapons, ResistAll for armour and CritProb for
            // accessories.
            effects.push_back(json::object{{"id", 200 + id},
                                           {"level", level},
                                           {"stat_type", part == 0   ? "Atk"
                                                         : part == 1 ? "ResistAll"
                                                                     : "CritProb"},
                                           {"value", 0.05 * (level + 1)},
                                           {"target", "Captain"}});
        }
    }
    return rows;
}

/// Hair and eye colours: the key names the dressing regions ("front_brown"), the code tints the thumbnails.
json::array looks(const char* type) {
    struct Look {
        int id;
        const char* key;
        const char* code;
    };
    // Hair colours lie in the 300s and eye colours in the 400s, so the two kinds can share one
    // colour table and one color_list without clashing ids. makeCaptain refers to these ids by
    // number: 301 and 401 are what a captain starts with, so they have to stay.
    static const Look hair[] = {{301, "brown", "6B4A2E"}, {302, "black", "2B2A3A"}, {303, "red", "E8473C"},
                                {309, "blond", "F2CF5A"}, {310, "pink", "F59AC4"},  {311, "blue", "8FC3F5"}};
    static const Look eye[] = {{401, "brown", "6B4A2E"},  {402, "blue", "2C5A8A"},  {403, "green", "2F6B3A"},
                               {409, "violet", "7A4BB0"}, {410, "amber", "C98A1E"}, {411, "grey", "6D7687"}};
    json::array rows;
    // The order counts from 0 within one call, so hair and eyes each have their own 0 to 5.
    int order = 0;
    // The type is compared as text, not as a pointer, and anything but "hair" yields the eye
    // colours. The spans give both branches one type even if the lists come to differ in length.
    // They point into static arrays, so nothing dangles while the loop runs.
    for (auto& l : std::string(type) == "hair" ? std::span<const Look>(hair) : std::span<const Look>(eye))
        rows.push_back(
            json::object{{"color_id", l.id}, {"key", l.key}, {"code", l.code}, {"type", type}, {"order", order++}});
    return rows;
}

/// Hair and eye styles of each gender: the base ones (below 10 in the hundreds), one more the veteran owns, one
/// for sale and one hidden. Each style has its own dressing atlas.
json::array styles(bool hair) {
    // Hair and eye styles use the same numbers (101 is both a hair and an eye style), so an id
    // means something only together with its kind. The two kinds go into separate tables for that
    // reason.
    json::array rows;
    int order = 0;
    // The id alone decides the flags through its last two digits: 211 is for sale because 211 %
    // 100 is 11, and 212 is hidden. For hair 211 the name is "hair_211" and the atlas
    // "captain/skeleton/hair_211_Atlas". The order is shared by reference, so the female styles
    // carry on counting where the male ones stop.
    auto add = [&](int id, const char* gender) {
        std::string kind = hair ? "hair" : "eye";
        json::object row{{"id", id},
                         {"gender", gender},
                         {"name", kind + "_" + std::to_string(id)},
                         {"asset_key", "captain/skeleton/" + kind + "_" + std::to_string(id) + "_Atlas"},
                         {"region_key", kind},
                         {"img_key", kind + "_" + std::to_string(id)},
                         {"is_for_sale", id % 100 == 11 ? 1 : 0},
                         {"order", order++},
                         {"is_hide", id % 100 == 12}};
        // Hair is drawn in a front and a back part, so its rows name two more regions; eye rows
        // leave these keys out altogether.
        if (hair) {
            row["region_front_key"] = "front";
            row["region_back_key"] = "back";
        }
        rows.push_back(std::move(row));
    };
    // The male ids must stay in the 100s and the female ones in the 200s, since the rule on the
    // last two digits works within a hundred. Ids 101, 102, 110, 201 and 210 of both kinds, as
    // well as hair 203 and eyes 202, stand in the lists makeCaptain writes, so dropping one here
    // would leave a player owning a style without a row.
    if (hair) {
        for (int id : {101, 102, 103, 105, 107, 110, 111, 112}) add(id, "Male");
        for (int id : {201, 203, 205, 207, 209, 210, 211, 212}) add(id, "Female");
    } else {
        for (int id : {101, 102, 103, 104, 105, 106, 110, 111, 112}) add(id, "Male");
        for (int id : {201, 202, 203, 204, 205, 206, 210, 211, 212}) add(id, "Female");
    }
    return rows;
}

/// The outfits: the plain coat, three with colour variants (the third not owned by anyone at the start), one
/// hidden that nobody owns and one not yet released. The first cuts hair styles 101 and 201 its own way.
json::array skinRows() {
    // The effects are ids of the skin effect rows built in captainTable, separated by spaces: "2
    // 4" is the magicite bonus plus the MaxHp bonus. An empty text means that the outfit lends
    // nothing.
    struct Outfit {
        int id;
        const char* effects;
        bool hidden, active;
    };
    static const Outfit outfits[] = {{0, "", false, true},  {1, "1", false, true}, {2, "2 4", false, true},
                                     {3, "3", false, true}, {4, "5", true, true},  {5, "1", false, false}};
    json::array rows;
    for (auto& o : outfits) {
        // Outfit 0 has the bare skeleton name, "playable_captain_male", and the others add a
        // suffix, as in "playable_captain_male_s2". The prefab paths below do not follow this:
        // they carry the number for outfit 0 too.
        auto key = [&o](const char* gender) {
            return std::string("playable_captain_") + gender +
                   (o.id == 0 ? std::string() : "_s" + std::to_string(o.id));
        };
        // Outfit 0 is the one not for sale, since every player starts with it; the hidden and the
        // unreleased outfit still carry the sale flag, and is_hide and is_active tell them apart.
        // Note the mixed types: is_active and is_hide are JSON booleans, is_for_sale and
        // is_colorful are the numbers 0 and 1.
        rows.push_back(json::object{
            {"id", o.id},
            {"skin_name", "default"},
            {"prefab_female_key", "unit_prefab/captain/player_captain_female_" + std::to_string(o.id) + ".prefab"},
            {"prefab_male_key", "unit_prefab/captain/player_captain_male_" + std::to_string(o.id) + ".prefab"},
            {"skeleton_female_key", key("female")},
            {"skeleton_male_key", key("male")},
            {"is_for_sale", o.id == 0 ? 0 : 1},
            {"order", o.id},
            {"effect_list", o.effects},
            {"is_active", o.active},
            {"active_time", o.active ? 0 : 4102444800},
            {"is_hide", o.hidden},
            {"is_colorful", o.id >= 1 && o.id <= 3 ? 1 : 0},
            {"costume_hair_list", o.id == 1 ? "101,0 201,0" : ""}});
    }
    return rows;
}

/// The ten trials: each boss a little stronger; their pure souls pay for the promotions to grade 5.
json::array promoteBattleRows() {
    json::array rows;
    // Trial 2 shows the formulas at work: power 1500 * 4 = 6000, boss 1 + 10 % 20 = 11, boss level
    // 19, monsters "3 4" at level 14. Power grows with the square of the id and levels in a
    // straight line, so trial 10 asks for 150000 and has a grade 5 boss at level 83. The
    // remainders keep boss and monster ids between 1 and 20 however many trials there are.
    for (int id = 1; id <= kPromoteBattleCount; ++id)
        rows.push_back(
            json::object{{"id", id},
                         {"battle_power", 1500 * id * id},
                         // The first trial is a gentle one: a weak hero and one monster at level 1.
                         {"boss_id", id == 1 ? 6 : 1 + (id * 5) % 20},
                         {"boss_grade", 1 + (id - 1) / 2},
                         {"boss_level", id == 1 ? 1 : 3 + 8 * id},
                         {"monster_list", id == 1 ? std::string("10")
                                                  : std::to_string(1 + id % 20) + " " + std::to_string(2 + id % 19)},
                         {"monster_grade", 1 + (id - 1) / 3},
                         {"monster_level", id == 1 ? 1 : 2 + 6 * id}});
    return rows;
}

// Stage 5 comes out as 25 stones, boss 1 + 15 % 20 = 16 at awakening 5 / 3 = 1 and level 190, with
// monsters "7 8" at level 170. The three grade ids point at the conditions in captainTable: 1 and
// 2 are fixed, and the third goes round 3, 4, 5, 6, the four attribute conditions, starting over
// at stage 5.
json::array awakenStageRows() {
    json::array rows;
    for (int s = 1; s <= kAwakenStageCount; ++s)
        rows.push_back(json::object{{"stage", s},
                                    {"clear_pure_soul", 1},
                                    // The third stage gives no stones.
                                    {"clear_awaken_stone", s == 3 ? 0 : 5 * s},
                                    {"grade_id_1", 1},
                                    {"grade_id_2", 2},
                                    {"grade_id_3", 3 + (s - 1) % 4},
                                    {"boss_id", 1 + (s * 3) % 20},
                                    {"boss_awaken", s / 3},
                                    // Sturdy enough that a crew of two young heroes and the captain fights a
                                    // while; a veteran's whole crew still wins at once.
                                    {"boss_level", 140 + 10 * s},
                                    {"monster_list", std::to_string(2 + s % 18) + " " + std::to_string(3 + s % 17)},
                                    {"monster_awaken", 0},
                                    {"monster_level", 130 + 8 * s}});
    return rows;
}

}  // namespace

// Builds the captain's whole model set. Each list is made as a local first and then moved into the
// set, so a list must be complete before the set is put together and must not be read afterwards.
json::object captainTable() {
    json::array grades, effects;
    // Called on a line of its own because it also fills grades and effects. Inside the big
    // initializer below, it would mix with the moves of those same two arrays.
    auto equipment = equipmentRows(grades, effects);
    json::array returns;
    for (auto& g : kReturnGrades) returns.push_back(json::object{{"id", g.id}, {"cash", g.cash}, {"bonus", g.bonus}});
    // One bonus for each grade from 2 to 5; grade 1 is where captains begin and has none. The loop
    // after the list gives the rows an empty desc, so that the key is there without being repeated
    // in each of them.
    json::array gradeEffects{
        json::object{{"id", 1}, {"grade", 2}, {"effect_stat", "Atk"}, {"effect_num", 0.05}, {"target", "All"}},
        json::object{{"id", 2}, {"grade", 3}, {"effect_stat", "MaxHp"}, {"effect_num", 0.05}, {"target", "Captain"}},
        json::object{{"id", 3}, {"grade", 4}, {"effect_stat", "Def"}, {"effect_num", 0.05}, {"target", "All"}},
        json::object{{"id", 4}, {"grade", 5}, {"effect_stat", "Atk"}, {"effect_num", 0.1}, {"target", "All"}}};
    for (auto& e : gradeEffects) e.as_object()["desc"] = "";
    // An outfit effect works in one of two ways. A stat effect has effect_type and effect_value
    // with the feature set to NONE; a feature effect, like row 2, has the type None and puts its
    // number in feature_value. The numbers are text here, unlike in the grade effects above. The
    // ids are what effect_list in skinRows refers to, so renumbering them changes what the outfits
    // give.
    json::array skinEffects{json::object{{"id", 1},
                                         {"effect_type", "Atk"},
                                         {"effect_target", "All"},
                                         {"effect_value", "0.05"},
                                         {"feature_type", "NONE"},
                                         {"locale_key", "CAPTAIN.SKIN_EFFECT_ATK"}},
                            json::object{{"id", 2},
                                         {"effect_type", "None"},
                                         {"effect_target", "All"},
                                         {"feature_type", "IncMagiciteEarn"},
                                         {"feature_value", "1.05"},
                                         {"locale_key", "CAPTAIN.SKIN_EFFECT_MAGICITE"}},
                            // What colour variants lend: attack, health and defence.
                            json::object{{"id", 3},
                                         {"effect_type", "Atk"},
                                         {"effect_target", "All"},
                                         {"effect_value", "0.1"},
                                         {"feature_type", "NONE"},
                                         {"locale_key", "CAPTAIN.SKIN_EFFECT_ATK"}},
                            json::object{{"id", 4},
                                         {"effect_type", "MaxHp"},
                                         {"effect_target", "All"},
                                         {"effect_value", "0.08"},
                                         {"feature_type", "NONE"},
                                         {"locale_key", "CAPTAIN.SKIN_EFFECT_HP"}},
                            json::object{{"id", 5},
                                         {"effect_type", "Def"},
                                         {"effect_target", "All"},
                                         {"effect_value", "0.05"},
                                         {"feature_type", "NONE"},
                                         {"locale_key", "CAPTAIN.SKIN_EFFECT_DEF"}}};
    json::array promotes;
    // A row stands for the grade being left, so the rows stop at 4: at grade 5 there is no
    // promotion left to pay for.
    for (int g = 1; g <= 4; ++g) promotes.push_back(json::object{{"grade", g}, {"pure_soul", promoteCost(g)}});
    json::array awakens;
    // The upper bound is included, so there is a row for the highest awakening as well. The costs
    // rise with the awakening: at 0 they are 2 pure souls and 10 stones, at 3 they are 5 and 25;
    // the hero souls stay the same.
    for (int a = 0; a <= kCaptainMaxAwaken; ++a)
        awakens.push_back(json::object{
            {"awaken", a}, {"pure_soul", 2 + a}, {"hero_soul", kAwakenHeroSoul}, {"awaken_stone", 10 + 5 * a}});
    // These ids are what grade_id_1 to grade_id_3 of the awaken stages hold. The four attribute
    // conditions have to stay at 3 to 6, because awakenStageRows works them out by number.
    json::array conditions{json::object{{"id", 1}, {"grade_type", "Clear"}, {"value", 0}},
                           json::object{{"id", 2}, {"grade_type", "Survive"}, {"value", 2}},
                           json::object{{"id", 3}, {"grade_type", "FireSurvive"}, {"value", 1}},
                           json::object{{"id", 4}, {"grade_type", "WaterSurvive"}, {"value", 1}},
                           json::object{{"id", 5}, {"grade_type", "EarthSurvive"}, {"value", 1}},
                           json::object{{"id", 6}, {"grade_type", "WindSurvive"}, {"value", 1}}};
    json::array traits, traitLevels, tiers;
    // One pass fills three linked lists: the tiers, two traits in each tier and the levels of each
    // trait. The last tier has 0 as the price of the next one, as none follows.
    for (int tier = 1; tier <= kTraitTierCount; ++tier) {
        tiers.push_back(json::object{{"tier", tier}, {"next_tier_pure_star", tier == kTraitTierCount ? 0 : 2}});
        for (int k = 1; k <= 2; ++k) {
            // Tier and position make the id, so tier 3 holds traits 31 and 32. With up to nine
            // traits in a tier, the ids cannot collide.
            int id = tier * 10 + k;
            // The first trait of each tier is a passive stat; the second an aura of its group.
            const char* stat = tier % 2 ? "Atk" : "MaxHp";
            // The {v1} in the text is a placeholder that stays in the table as it is; the number
            // belonging to it is value1 of the level rows. Trait 21 reads "Passive|StatType:MaxHp
            // Value:{v1}", as even tiers take MaxHp and odd ones Atk, while the second trait is
            // about Def in every tier.
            std::string data =
                k == 1 ? std::string("Passive|StatType:") + stat + " Value:{v1}"
                       : std::string("Aura|StatType:") + (k == 2 ? "Def" : stat) + " Value:{v1} TargetKey:CasterSelf";
            traits.push_back(json::object{
                {"id", id}, {"tier", tier}, {"data", data}, {"base_group", "PlayerGroup"}, {"target_base", "All"}});
            // The value goes out as text with two decimals: at level 3, to_string gives "0.150000"
            // and the first four characters are "0.15", shown to the player as "15". The cut
            // counts characters, so it fits as long as the value has one digit before the point.
            for (int level = 1; level <= kTraitMaxLevel; ++level)
                traitLevels.push_back(json::object{{"trait_id", id},
                                                   {"level", level},
                                                   {"level_up_pure_star", 1},
                                                   {"value1", std::to_string(0.05 * level).substr(0, 4)},
                                                   {"value2", "-"},
                                                   {"value3", "-"},
                                                   {"locale_value_1", std::to_string(5 * level)},
                                                   {"locale_value_2", ""},
                                                   {"locale_value_3", ""}});
        }
    }
    json::object set{
        {"captain_model", captainRows()},
        {"captain_grade_effect_model", std::move(gradeEffects)},
        {"captain_equipment_model", std::move(equipment)},
        {"captain_equipment_grade_model", std::move(grades)},
        {"captain_equipment_effect_model", std::move(effects)},
        {"captain_skin_effect_model", std::move(skinEffects)},
        {"captain_skin_model", skinRows()},
        {"return_bonus_model", std::move(returns)},
        // Privileged players pay less for the double grade.
        {"privilege_return_bonus_model", json::array{json::object{{"id", 1}, {"cash", 50}, {"bonus", 2}}}},
        {"color_model",
         [] {
             // Hair and eye colours share one table, hair first. Their order values overlap, so a
             // row's place is given by type and order together.
             auto rows = looks("hair");
             for (auto& r : looks("eye")) rows.push_back(r);
             return rows;
         }()},
        {"style_weapon_model", json::array{json::object{{"id", 1},
                                                        {"name", "sabre"},
                                                        {"asset_key", "captain/skeleton/captain_male_weapon_Atlas"},
                                                        {"region_weapon_key", "weapon_01"},
                                                        {"region_effect_key", "fx_atk_effect_01"},
                                                        {"region_key", "weapon"},
                                                        {"is_for_sale", 0}}}},
        {"style_hair_model", styles(true)},
        {"style_eye_model", styles(false)},
        {"promote_battle_model", promoteBattleRows()},
        {"promote_model", std::move(promotes)},
        {"const_model", json::object{{"base_preset_count", 1},
                                     {"max_preset_count", kMaxPresets},
                                     {"buy_preset_cost", kPresetCost},
                                     {"battle_time", 60}}},
        {"awaken_model", std::move(awakens)},
        {"awaken_battle_grade_model", std::move(conditions)},
        {"awaken_battle_stage_model", awakenStageRows()},
        {"trait_model", std::move(traits)},
        {"trait_level_model", std::move(traitLevels)},
        {"trait_tier_model", std::move(tiers)}};
    // The colour tables go into the same set, which therefore has to happen before the set is
    // moved into the answer.
    addColorTables(set);
    return json::object{{"captain_model_set", std::move(set)}};
}

// A blank preset: 0 in an equipment slot means nothing is worn there, and both battle powers are
// text, like the captain's own.
json::object presetRow(int64_t playerId, int presetId) {
    return json::object{{"player_id", playerId},
                        {"preset_id", presetId},
                        {"name", ""},
                        {"attribute", "Normal"},
                        {"role", "MeleeDealer"},
                        {"weapon", 0},
                        {"armor", 0},
                        {"accessory", 0},
                        {"trait_pure_star", ""},
                        {"battle_power_for_captain", "1"},
                        {"battle_power_for_hero", "1"}};
}

// Writes the captain's part of a sample account. The account must already have its player with an
// id and, for the veteran, its player_contents. Whatever captain data it held is replaced.
void makeCaptain(json::object& account, SampleContext& sample) {
    int64_t id = intAt(objectAt(account, "player"), "id");
    bool vet = sample.veteran();
    int grade = vet ? 5 : 1;
    json::array equips;
    // The veteran owns equipment for every part: two weapons, one armour and one accessory, with
    // weapon 1 refined once. A new player's list stays empty.
    if (vet)
        for (int e : {1, 2, 3, 5}) equips.push_back(json::object{{"equipment_id", e}, {"refine", e == 1 ? 1 : 0}});
    account["player_captain"] =
        json::object{{"player_id", id},
                     {"level", vet ? 80 : 1},
                     {"grade", grade},
                     {"awake", 0},
                     {"skin_list", vet ? "0 1 2" : "0"},
                     {"battle_power", "0"},
                     {"promote_battle_id", 0},
                     {"clear_promote_battle", vet ? kPromoteBattleCount : 0},
                     {"captain_view", json::object{{"player_id", id},
                                                   {"captain_id", 2},
                                                   {"gender", "Male"},
                                                   {"set_skin", 0},
                                                   {"skin_color_id", 0},
                                                   {"hair_idx", 101},
                                                   {"hair_color", 301},
                                                   {"eye_idx", 101},
                                                   {"eye_color", 401},
                                                   {"grade", grade},
                                                   {"awake", 0},
                                                   {"corvane_id", 0}}},
                     {"equip_list", std::move(equips)},
                     {"hair_list", vet ? "101 102 110 201 203 210" : "101 201 203"},
                     {"eye_list", vet ? "101 102 110 201 202 210" : "101 201"},
                     {"color_list", vet ? "301 302 303 310 401 402 403 410" : "301 302 401 402"},
                     {"preset_count", 1},
                     {"pure_star", 0}};
    // The power above is a placeholder "0". The real one is worked out from the level, grade and
    // awakening just stored, so this has to come after them.
    refreshCaptainPower(account);
    // One preset row with id 1, in keeping with the preset_count of 1 above and the
    // base_preset_count of the table.
    account["player_captain_preset"] = json::array{presetRow(id, 1)};
    account["player_captain_trait"] = json::array{};
    account["player_captain_awaken_battle"] = json::object{{"best_stage", 0}, {"battle_id", 0}, {"battle_stage", 0}};
    account["player_captain_awaken_battle_stage"] = json::array{};
    makeCaptainColors(account, sample);
    // The veteran has seen the awaken battles' opening, besides the cutscenes seen before.
    if (vet) {
        // The list is extended rather than replaced, so cutscenes marked as seen by earlier steps
        // are kept. This part must therefore run after player_contents has been filled.
        auto& contents = objectAt(account, "player_contents");
        contents["cutscene_list"] = withListedId(textAt(contents, "cutscene_list"), 10004);
    }
}

// Derives the battle power and stores it with the captain. Nothing recalculates it on reading, so
// call this again whenever level, grade or awakening changes. The account must have its
// player_captain.
void refreshCaptainPower(json::object& account) {
    auto& c = objectAt(account, "player_captain");
    // A missing level or grade counts as 1, which makes its factor below exactly 1.
    double level = static_cast<double>(intAt(c, "level", 1)), grade = static_cast<double>(intAt(c, "grade", 1)),
           awake = static_cast<double>(intAt(c, "awake"));
    // Each level adds 5 percent on top of the last, each grade a fifth and each awakening three
    // tenths of the base. A new captain gets 150; the veteran at level 80 and grade 5 gets 150 *
    // 1.05^79 * 1.8, about 12,700. The result is rounded down and kept as text.
    c["battle_power"] =
        Amount(std::floor(150.0 * std::pow(1.05, level - 1) * (1 + 0.2 * (grade - 1)) * (1 + 0.3 * awake))).text();
}

}  // namespace sandbox
