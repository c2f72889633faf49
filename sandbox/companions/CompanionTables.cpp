// The familiar and pet tables and the companions of the sample accounts. Long tables come from formulas.
#include <string>

#include "companions/CompanionRules.h"

namespace sandbox {
namespace {

/// The figures of content/figures/familiars.tsv that the familiars are drawn with.
std::string figureOf(int id) {
    // Any id other than 1, 2 or 3 becomes the fox, so a fifth id in kFamiliarIds would share its
    // look until it gets a case here.
    return id == 1 ? "familiar_cat" : id == 2 ? "familiar_pup" : id == 3 ? "familiar_panda" : "familiar_fox";
}
// The same key serves as prefab and skeleton, for familiars and pet alike: familiar_cat gives
// "familiar/familiar_cat_SkeletonData.asset".
std::string figureKey(const std::string& figure) { return "familiar/" + figure + "_SkeletonData.asset"; }

// Grades 0 to 3 are tier 1, 4 to 6 tier 2, 7 and 8 tier 3, and 9 tier 4. The grade rows and the
// familiar rows both take their tier from here, which keeps them in agreement.
int tierOfGrade(int grade) { return grade >= 9 ? 4 : grade >= 7 ? 3 : grade >= 4 ? 2 : 1; }

// The number inside data and the locale value are passed separately and nothing derives one from
// the other: Value:0.05 goes with 5. Change both together.
json::object groupEffect(int id, const char* group, const char* base, double interval, const char* data, double value) {
    return json::object{
        {"id", id},     {"level", 1},       {"base_group", group},    {"target_base", base}, {"interval", interval},
        {"data", data}, {"locale_key", ""}, {"locale_value1", value}, {"locale_value2", 0}};
}

// Fills one array per model in passes over grades, levels, familiars and transcend effects, then
// joins them in a single set. The rows refer to each other by ids computed from the familiar id,
// so a formula changed in one pass has to change in the others too.
json::object familiarTables() {
    json::array models, grades, levels, effects, groups, auras, combats, skins, transcends, transcendEffects,
        transcendLevels;
    // Both ends are included, which gives ten rows. Grade 0 needs 20 souls and caps at level 1,
    // grade 8 needs 180 and caps at 90, and grade 9 has -1 for souls and caps at 100.
    for (int grade = 0; grade <= kFamiliarLastGrade; ++grade)
        grades.push_back(json::object{{"grade", grade},
                                      {"tier", tierOfGrade(grade)},
                                      {"familiar_soul_next", soulsToEvolve(grade)},
                                      {"max_level", maxLevelOfGrade(grade)}});
    // The cost is written as text, as an Amount. Level 1 costs 50 and level 129 costs 6450; level
    // 130 carries the -1 that ends the table.
    for (int level = 1; level <= kFamiliarLastLevel; ++level)
        levels.push_back(json::object{{"level", level}, {"level_up_cost", levelCost(level).text()}});
    // Every id of a familiar comes from its own: familiar 2 has idx 200 to 209, base skin 20 and
    // effects 21 to 24. The factor of 10 leaves room for nine derived ids before the next
    // familiar's range begins. Skins and effects are separate tables, so skin 11 and effect 11
    // don't clash.
    for (int id : kFamiliarIds) {
        // A row at every grade of the grade table, 0 (a familiar held as souls) among them.
        for (int grade = 0; grade <= kFamiliarLastGrade; ++grade)
            models.push_back(json::object{{"id", id},
                                          {"grade", grade},
                                          {"tier", tierOfGrade(grade)},
                                          {"idx", id * 100 + grade},
                                          {"base_skin", id * 10},
                                          {"damage_rate", std::to_string(1.0 + 0.25 * grade)},
                                          {"atk_spd", 200},
                                          {"atk_cooltime", 3.0},
                                          {"tier_effect_1", id * 10 + 1},
                                          {"tier_effect_2", id * 10 + 2},
                                          {"tier_effect_3", id * 10 + 3},
                                          {"tier_effect_4", id * 10 + 4},
                                          // Familiars 1 and 4 carry attack, 2 health, 3 magicite earnings.
                                          {"carry_effect", id == 2   ? 9002
                                                           : id == 3 ? 9003
                                                                     : 9001}});
        // Each familiar has one effect of each kind: a group effect, an aura, one of its own and an account bonus.
        const char* kinds[] = {"GroupEffect", "Aura", "CombatEffect", "FeatureType"};
        // k starts at 1 to match the tier_effect columns, hence the k - 1 into kinds. The
        // effect_id repeats the row's id, and the kind tells which table it points into: 21 is a
        // group effect, 22 an aura, 23 a combat effect.
        for (int k = 1; k <= 4; ++k)
            effects.push_back(
                json::object{{"id", id * 10 + k}, {"effect_type", kinds[k - 1]}, {"effect_id", id * 10 + k}});
        // Base skin, and two extra looks of familiar 1: one owned, one not.
        skins.push_back(json::object{{"id", id * 10},
                                     {"skin_name", figureOf(id)},
                                     {"cost", 0},
                                     {"prefab_key", figureKey(figureOf(id))},
                                     {"skeleton_key", figureKey(figureOf(id))},
                                     {"is_sale", false}});
        // All familiars share transcend effects 1 to 3, so editing one of those effects below
        // changes it for every familiar.
        transcends.push_back(
            json::object{{"familiar_id", id}, {"effect_id_1", 1}, {"effect_id_2", 2}, {"effect_id_3", 3}});
    }
    // Familiar 1 has two more looks: the bunny (owned by the veteran) and the chick (not).
    for (int s : {11, 12})
        skins.push_back(json::object{{"id", s},
                                     {"skin_name", s == 11 ? "familiar_bunny" : "familiar_chick"},
                                     {"cost", 300},
                                     {"prefab_key", figureKey(s == 11 ? "familiar_bunny" : "familiar_chick")},
                                     {"skeleton_key", figureKey(s == 11 ? "familiar_bunny" : "familiar_chick")},
                                     {"is_sale", true}});
    // Group effects: once at the start for either side, and on a cycle for either side.
    groups.push_back(groupEffect(11, "PlayerGroup", "All", 0, "Aura|StatType:Atk Value:0.05 TargetKey:CasterSelf", 5));
    // Reached through effect 21, the group effect of familiar 2. The locale value holds the size
    // without the sign: 2 for a Value of -2.
    groups.push_back(groupEffect(21, "EnemyGroup", "All", 0, "Passive|StatType:Def Value:-2", 2));
    groups.push_back(
        groupEffect(31, "PlayerGroup", "All", 0, "Aura|StatType:MaxHp Value:0.05 TargetKey:CasterSelf", 5));
    // Reached through effect 41, the group effect of familiar 4. Its interval of 5 is what puts it
    // on a cycle, where the rows above have 0.
    groups.push_back(groupEffect(41, "PlayerGroup", "Melee", 5,
                                 "SkillEffect|EffectType:Heal_MaxHpRatio Value:0.03 TargetKey:CasterSelf", 3));
    groups.push_back(groupEffect(51, "EnemyGroup", "All", 6, "BDC|Id:2013 TargetKey:CasterSelf", 3));
    // The aura ids end in 2 and the combat ids in 3, matching k = 2 and k = 3 in the effect loop
    // above. From grade 1 to grade 9 only the attack value doubles, 0.001 to 0.002; the health
    // value of familiar 1 stays at 0.001. A missing second stat is written as None with 0 so that
    // the rows keep the same columns.
    for (int id : kFamiliarIds) {
        // Auras: familiar 1 raises two stats, the others one; grade 1 is the fallback of every grade.
        for (int grade : {1, 9})
            auras.push_back(json::object{{"id", id * 10 + 2},
                                         {"grade", grade},
                                         {"target", "AllAlly"},
                                         {"stat_type1", "Atk"},
                                         {"value1", grade == 9 ? 0.002 : 0.001},
                                         {"stat_type2", id == 1 ? "MaxHp" : "None"},
                                         {"value2", id == 1 ? 0.001 : 0.0}});
        // Familiar 3 gets a row as well, so that its effect 33 has something to point at.
        combats.push_back(json::object{
            {"id", id * 10 + 3}, {"data", id == 3 ? "" : "Aura|StatType:CritProb Value:0.05 TargetKey:CasterSelf"}});
    }
    // Three transcend effects: attack (multiplied), critical damage (added) and an account feature.
    const char* stats[] = {"Atk", "CritMag", "None"};
    // Read side by side with stats through the same e - 1: each effect sets one of the two and
    // leaves the other at its none value.
    const char* features[] = {"NONE", "NONE", "IncMagiciteEarn"};
    // Effect ids start at 1 because the familiar_transcend_model rows above name them as 1, 2 and
    // 3.
    for (int e = 1; e <= 3; ++e) {
        transcendEffects.push_back(
            json::object{{"id", e}, {"stat_type", stats[e - 1]}, {"feature_type", features[e - 1]}});
        // Level 0 is the neutral row: 0 for the two stats, but 1.0 for effect 3, which counts up
        // from one and reaches 1.1 at level 2. The soul cost sits on the level being left: 50 at
        // level 0, 100 at level 1, and 0 at level 2, where no further row follows.
        for (int level = 0; level <= 2; ++level)
            transcendLevels.push_back(
                json::object{{"id", e},
                             {"level", level},
                             {"stat_value", std::to_string(e == 3 ? 1.0 + 0.05 * level : 0.05 * level)},
                             {"cost_soul", level < 2 ? transcendCost(level) : 0}});
    }
    // The ranges join without a gap, each max_num being the next min_num, while reward_num falls
    // from 1.0 to 0.8 to 0.5. Move a boundary in both rows at once.
    json::array stages{
        json::object{{"id", 1}, {"cost_num", 1}, {"reward_num", 1.0}, {"min_num", 0}, {"max_num", 2000}},
        json::object{{"id", 2}, {"cost_num", 1}, {"reward_num", 0.8}, {"min_num", 2000}, {"max_num", 5000}},
        json::object{{"id", 3}, {"cost_num", 1}, {"reward_num", 0.5}, {"min_num", 5000}, {"max_num", 10000}}};
    // The id is only the row's own number; familiar_soul_id names the familiar whose souls are
    // meant. Familiars 4 and 3 stand on the cost side and familiar 2 on the reward side.
    json::array costs{json::object{{"id", 1}, {"familiar_soul_id", 4}},
                      json::object{{"id", 2}, {"familiar_soul_id", 3}}};
    json::array rewards{json::object{{"id", 1}, {"familiar_soul_id", 2}}};
    // The moves hand the long arrays over without copying them, so none of the locals can be read
    // after this point.
    return json::object{
        {"familiar_model_set", json::object{{"familiar_model", std::move(models)},
                                            {"familiar_grade_model", std::move(grades)},
                                            {"familiar_level_model", std::move(levels)},
                                            {"familiar_effect_model", std::move(effects)},
                                            {"familiar_group_effect_model", std::move(groups)},
                                            {"familiar_aura_model", std::move(auras)},
                                            {"familiar_combat_effect_model", std::move(combats)},
                                            {"familiar_skin_model", std::move(skins)},
                                            {"familiar_transcend_model", std::move(transcends)},
                                            {"familiar_transcend_effect_model", std::move(transcendEffects)},
                                            {"familiar_transcend_effect_level_model", std::move(transcendLevels)},
                                            {"_familiar_soul_exchange_stage", std::move(stages)},
                                            {"_familiar_soul_exchange_cost", std::move(costs)},
                                            {"_familiar_soul_exchange_reward", std::move(rewards)}}}};
}

// Levels, effects and shop rows come out of one loop and therefore all run to kPetLastLevel,
// though the shop level is a counter of its own in the sample accounts.
json::object petTables() {
    json::array levels, effects, shop, skins, rewards;
    for (int level = 1; level <= kPetLastLevel; ++level) {
        // The cost uses integer division, so it rises by one every ten levels: 10 at level 1, 99
        // at level 899, 190 at level 1801. The last row has -1 instead. The evolution level
        // changes at 900 and at 1800.
        levels.push_back(json::object{{"level", level},
                                      {"level_up_cost", level == kPetLastLevel ? -1 : petLevelCost(level)},
                                      {"evolution_level", petEvolution(level)}});
        // Attack and health grow with the level; the third effect is an account feature shown on the screens.
        effects.push_back(json::object{{"id", 1},
                                       {"level", level},
                                       {"stat_type", "Atk"},
                                       {"stat_value", std::to_string(0.001 * level)},
                                       {"feature_type", "NONE"},
                                       {"feature_value", "0"}});
        // std::to_string writes six decimals, so level 899 gives "1.798000" here and "0.899000"
        // for attack.
        effects.push_back(json::object{{"id", 2},
                                       {"level", level},
                                       {"stat_type", "MaxHp"},
                                       {"stat_value", std::to_string(0.002 * level)},
                                       {"feature_type", "NONE"},
                                       {"feature_value", "0"}});
        // The columns swap roles: the stat is None and the feature carries the value. It counts up
        // from one, 1.0001 at level 1 and 1.1802 at level 1802.
        effects.push_back(json::object{{"id", 3},
                                       {"level", level},
                                       {"stat_type", "None"},
                                       {"stat_value", "0"},
                                       {"feature_type", "IncMagiciteEarn"},
                                       {"feature_value", std::to_string(1.0 + 0.0001 * level)}});
        // Both prices count from level - 1 so that the first row shows the base price: 100 and 1
        // at level 1, 200 and 2 at level 11. The stone price rises only every tenth level, again
        // by integer division.
        shop.push_back(json::object{{"level", level},
                                    {"dia_cost", 100 + 10 * (level - 1)},
                                    {"awaken_stone_cost", 1 + (level - 1) / 10},
                                    {"reward_amount", 50}});
    }
    // The stages are the values petEvolution can return, so a fourth evolution would need a row
    // here. Stages 2 and 3 share the bunny figure.
    for (int stage = 1; stage <= 3; ++stage)
        skins.push_back(json::object{{"id", 1},
                                     {"skin_id", stage},
                                     {"prefab_key", figureKey(stage == 1 ? "familiar_chick" : "familiar_bunny")},
                                     {"skeleton_key", figureKey(stage == 1 ? "familiar_chick" : "familiar_bunny")}});
    // The reward grows by 20 a level, from 20 to 200; level 6 gives 120.
    for (int level = 1; level <= 10; ++level) rewards.push_back(json::object{{"level", level}, {"reward", 20 * level}});
    // The ids have to match across these models: pet_effect_list names the three effect ids from
    // the loop above, separated by spaces, and boss_id picks the row of pet_dungeon_boss_model.
    // Some boss stats are text and others plain numbers, so keep the type of a column when
    // changing its value.
    return json::object{
        {"pet_model_set",
         json::object{{"pet_const", json::object{{"max_ticket", kPetMaxTicket},
                                                 {"boss_id", 1},
                                                 {"boss_level_up_factor", "1.5"},
                                                 {"shop_id", kPetPackageGroup}}},
                      {"pet_dungeon_model", json::array{json::object{{"id", 1}}}},
                      {"pet_model", json::array{json::object{{"id", 1}, {"pet_effect_list", "1 2 3"}}}},
                      {"pet_level_model", std::move(levels)},
                      {"pet_effect_model", std::move(effects)},
                      {"pet_shop_model", std::move(shop)},
                      {"pet_dungeon_reward_model", std::move(rewards)},
                      {"pet_dungeon_boss_model", json::array{json::object{{"id", 1},
                                                                          {"monster_id", kPetBossMonster},
                                                                          {"attribute", "Earth"},
                                                                          {"base_atk", "40"},
                                                                          {"base_life", "3000"},
                                                                          {"base_def", 0},
                                                                          {"base_penetration", 0},
                                                                          {"base_atkspd", 200},
                                                                          {"atk_cooltime", 2.0},
                                                                          {"base_crit_prob", 0},
                                                                          {"base_crit_mag", 1.5},
                                                                          {"base_crit_res", 0},
                                                                          {"base_resist_all", 0},
                                                                          {"base_resist_fire", 0},
                                                                          {"base_resist_water", 0},
                                                                          {"base_resist_earth", 0},
                                                                          {"base_resist_wind", 0},
                                                                          {"base_resist_debuff", 0},
                                                                          {"base_resist_cc", 0}}}},
                      {"pet_skin_model", std::move(skins)}}}};
}

// The soul count is stored under exp. It is the number to compare with familiar_soul_next when
// asking whether a familiar can evolve.
json::object familiar(int id, int grade, int level, int souls, bool equip, int transcend) {
    return json::object{{"familiar_id", id}, {"grade", grade},    {"level", level},
                        {"exp", souls},      {"is_equip", equip}, {"transcend", transcend}};
}

// Writes the same keys for both kinds of account, so code that reads them finds an array or object
// even where nothing is owned.
void makeCompanions(json::object& account, SampleContext& sample) {
    // The numbers put each familiar in a different state. Familiar 1 is at level 95, below the 100
    // of grade 9, and has no next grade. Familiar 2 holds 400 souls where grade 6 asks for 140.
    // Familiar 4 is at grade 0, which asks for 20, and holds 2600.
    if (sample.veteran()) {
        // One worn familiar at the last grade, one ready to evolve, one that holds only souls; familiar 3 is not
        // owned.
        account["familiar_list"] = json::array{familiar(1, 9, 95, 120, true, 1), familiar(2, 6, 12, 400, false, 0),
                                               familiar(4, 0, 1, 2600, false, 0)};
        // Skins 10, 20 and 40 are the base looks of the three listed familiars, by the id * 10
        // rule; 30 is absent because familiar 3 is. Familiar 1 wears the bunny, so its base skin
        // 10 is not equipped.
        account["familiar_skin_list"] = json::array{
            json::object{{"skin_id", 10}, {"is_equip", false}}, json::object{{"skin_id", 11}, {"is_equip", true}},
            json::object{{"skin_id", 20}, {"is_equip", false}}, json::object{{"skin_id", 40}, {"is_equip", false}}};
        // Both effects can take one more step, to level 2. It costs transcendCost(1) = 100 souls,
        // and familiar 1 holds 120, enough for one of them.
        account["familiar_transcend_effect_list"] =
            json::array{json::object{{"familiar_id", 1}, {"effect_id", 1}, {"level", 1}},
                        json::object{{"familiar_id", 1}, {"effect_id", 2}, {"level", 1}}};
        // One level short of 900, so a single level-up, at a cost of 99, moves the pet to its
        // second evolution stage.
        account["player_pet"] = json::array{json::object{{"pet_id", 1}, {"level", 899}, {"is_equip", true}}};
    } else {
        // A new account starts without familiars, skins or transcend effects, but it does have the
        // pet, at level 1 and equipped.
        account["familiar_list"] = json::array{};
        account["familiar_skin_list"] = json::array{};
        account["familiar_transcend_effect_list"] = json::array{};
        account["player_pet"] = json::array{json::object{{"pet_id", 1}, {"level", 1}, {"is_equip", true}}};
    }
    // From here on both kinds of account get the same objects, differing only in a few starting
    // amounts.
    account["player_familiar_soul_exchange"] = json::object{{"daily_cost_count", 0}};
    // The tickets start full, and refresh_at is counted from the sample's own clock, so the first
    // refresh lies at the next 06:00 after sample.now.
    account["player_pet_dungeon"] = json::object{{"battle_id", 0},
                                                 {"level", sample.veteran() ? 6 : 0},
                                                 {"refresh_at", nextPetRefresh(sample.now)},
                                                 {"ticket_count", kPetMaxTicket},
                                                 {"pet_crystal", sample.veteran() ? 5000 : 0}};
    account["player_pet_shop"] = json::object{{"level", 1}};
    // 5000 covers one level of familiar 1, since going from 95 to 96 costs 4750; the 250 left is
    // less than the 4800 for the level after.
    if (sample.veteran()) objectAt(account, "player_resource")["familiar_magicite"] = Amount(5000).text();
}

}  // namespace

// The sample accounts name ids that the two tables define, such as skin 11, effect 2 or pet 1, so
// a change to the id formulas has to be carried into makeCompanions as well. The builders are
// handed over as functions and are not run on these lines.
void installCompanionTables(Server& server) {
    server.table("familiar", familiarTables);
    server.table("pet", petTables);
    server.sample(makeCompanions);
}

}  // namespace sandbox
