// The hero tables and the heroes of the sample accounts. Long tables come from formulas; the figures of
// content/figures/heroes.tsv give the heroes, and the battle's kit rows their names and grade effects.
#include <algorithm>
#include <iterator>

#include "battle/HeroKitRows.h"
#include "heroes/HeroRules.h"
#include "rewards/RewardRules.h"

namespace sandbox {

namespace {
struct RoomSkill {
    const char* room;
    const char* stat;
    const char* feature;
};

/// What a hero adds to a room: the kitchen and the strategy room raise the party's health and attack, the others
/// an account bonus.
RoomSkill roomSkillOf(int room) {
    static const RoomSkill kSkills[] = {
        {"Bridge", "None", "DecFacilityCost"},      {"Engine", "None", "IncEngineManaEarn"},
        {"SteelMill", "None", "IncMetalEarn"},      {"Laboratory", "None", "IncLaboratorySpeed"},
        {"RemodelRoom", "None", "IncMagiciteEarn"}, {"TrainingRoom", "None", "IncTrainingSpeed"},
        {"Kitchen", "IncStageMaxHp", "NONE"},       {"StrategyRoom", "IncStageAtk", "NONE"}};
    return kSkills[(room - 1) % 8];
}
}  // namespace

namespace {

constexpr const char* kHeroAttributes[] = {"Fire", "Water", "Earth", "Wind"};
constexpr const char* kHeroRoles[] = {"Tanker", "MeleeDealer", "RangeDealer", "Supporter"};
constexpr const char* kFigureKeys[] = {"ember_blade",  "iron_warden",  "night_patrol", "wind_arrow",  "bloom_sage",
                                       "amber_witch",  "tide_mage",    "dusk_blade",   "stone_guard", "leaf_dancer",
                                       "frost_lancer", "sun_cleric",   "shadow_fang",  "coral_bard",  "storm_axe",
                                       "moss_ranger",  "flame_priest", "river_knight", "gale_scout",  "rose_duelist",
                                       "cloud_monk",   "ember_smith",  "star_oracle",  "thorn_hunter"};
// The ids of the three hidden abilities: a flat attack, a critical chance and a resistance.
constexpr const char* kRevealStats[] = {"Atk", "CritProb", "ResistAll"};

static_assert(kHeroCount == kKitHeroCount, "every sample hero has a kit row");

// The base grades are the recruitment's, where the pools and the odds need them: heroes 1, 5 and 9 are fire heroes
// of base grade 3, so each can awaken with the souls of the other two.
int heroBaseGrade(int id) { return baseGradeOf(id); }

/// The first heroes have figures of their own names; the later ones are drawn under their unit names.
std::string figureKey(int id) {
    return id <= static_cast<int>(std::size(kFigureKeys)) ? kFigureKeys[id - 1] : heroKitRow(id).name;
}

}  // namespace

json::object heroRow(int id) {
    int i = id - 1;
    int baseGrade = heroBaseGrade(id);
    double scale = 1.0 + 0.15 * baseGrade;
    return json::object{{"id", id},
                        {"name", heroKitRow(id).name},
                        {"name_kor", figureKey(id)},
                        {"role", kHeroRoles[(i / 4) % 4]},
                        {"attribute", kHeroAttributes[i % 4]},
                        {"base_grade", baseGrade},
                        {"base_atk", 30.0 * scale + i},
                        {"base_def", 8.0 * scale},
                        {"base_life", 240.0 * scale + 5 * i},
                        {"base_penetration", 2.0},
                        // 200 is one swing per cooldown.
                        {"base_atkspd", 200.0},
                        {"atk_cooltime", 1.2},
                        {"base_threat", (i / 4) % 4 == 0 ? 30.0 : 10.0},
                        {"base_crit_prob", 0.05},
                        {"base_crit_mag", 1.5},
                        {"base_crit_res", 0.0},
                        {"base_skill_prob", 0.1},
                        {"combat_skill_id", 1000 + id},  // both forms are in the battle's skill table
                        {"facility_id_1", id * 10 + 1},
                        {"facility_id_2", id * 10 + 2},
                        {"grade_effect_1", id * 10 + 1},
                        {"grade_effect_2", id * 10 + 2},
                        {"grade_effect_3", id * 10 + 3},
                        {"carry_effect_1", id * 10 + 1},
                        {"carry_effect_2", id * 10 + 2},
                        {"carry_effect_3", id * 10 + 3},
                        {"carry_effect_4", id * 10 + 4},
                        {"carry_effect_5", id * 10 + 5},
                        {"awaken_effect_1", id * 10 + 6},
                        {"base_resist_all", 0.0},
                        {"base_resist_fire", 0.0},
                        {"base_resist_water", 0.0},
                        {"base_resist_earth", 0.0},
                        {"base_resist_wind", 0.0},
                        {"base_resist_debuff", 0.0},
                        {"base_resist_cc", 0.0},
                        {"reveal_id", 1 + i % 3},
                        // Three island mark types in turn, each hero reaching the third stage; one hero has none.
                        {"concentrate_type_id", 1 + i % 3},
                        {"concentrate_stage_id", id == kNoMarkHero ? 0 : (1 + i % 3) * 100 + 3}};
}

namespace {

json::object heroTables() {
    json::array heroes, effects, skins, manage, facilities;
    for (int id = 1; id <= kHeroCount; ++id) {
        heroes.push_back(heroRow(id));
        for (int g = 1; g <= 3; ++g)
            effects.push_back(json::object{{"id", id * 10 + g},
                                           {"name", "grade_effect"},
                                           {"icon", g == 1   ? "skill_buff_atk"
                                                    : g == 2 ? "skill_buff_def"
                                                             : "skill_buff_crit"},
                                           {"data", heroKitRow(id).gradeEffects[g - 1]},
                                           {"islands_data", ""},
                                           {"desc", ""},
                                           {"buff_view", g == 1 ? "201 401" : ""}});
        for (int s = 0; s <= 1; ++s)
            skins.push_back(json::object{{"hero_id", id},
                                         {"skin_id", s},
                                         {"skin_name", figureKey(id) + (s ? "_1" : "")},
                                         {"prefab_key", "Hero_" + std::to_string(id)},
                                         {"skeleton_key", figureKey(id) + (s ? "_skin1" : "")},
                                         {"is_for_sale", s},
                                         {"idx", id * 100 + s},
                                         {"grade", 1 + s},
                                         {"is_active", true},
                                         {"active_time", 0},
                                         {"atk_value", s ? 0.05 : 0.0},
                                         {"max_hp_value", s ? 0.05 : 0.0},
                                         {"is_hide", false}});
        manage.push_back(json::object{{"hero_id", id},
                                      {"is_active", id != kInactiveHero},
                                      {"is_collaboration", id == kCollaborationHero ? 1 : 0},
                                      {"is_guild", id == kGuildHero},
                                      {"is_gacha", id != kGuildHero && id != kArenaHero},
                                      {"is_arena", id == kArenaHero},
                                      {"is_soul_dungeon", false}});
        // Two room skills a hero, spread over the eight rooms so that several heroes share each room.
        for (int f = 1; f <= 2; ++f) {
            int room = f == 1 ? (id - 1) % 8 + 1 : (id + 2) % 8 + 1;
            auto skill = roomSkillOf(room);
            // A skill that lowers a cost or a time is a factor below one.
            std::string_view feature = skill.feature;
            bool lowers = feature.starts_with("Dec") || feature.ends_with("Speed");
            facilities.push_back(json::object{{"id", id * 10 + f},
                                              {"value", lowers ? 0.95 - (id % 5) * 0.01 : 1.05 + (id % 5) * 0.01},
                                              {"facility_type", skill.room},
                                              {"feature_type", skill.feature},
                                              {"stat_type", skill.stat}});
        }
    }
    // One hero has more looks: an owned one, one not owned, a hidden one and one not out yet.
    for (int s = 2; s <= 5; ++s)
        skins.push_back(
            json::object{{"hero_id", 1},
                         {"skin_id", s},
                         {"skin_name", "ember_blade_" + std::to_string(s)},
                         {"prefab_key", "Hero_1"},
                         {"skeleton_key", s <= 3 ? "ember_blade_skin" + std::to_string(s) : "ember_blade_skin1"},
                         {"is_for_sale", 1},
                         {"idx", 100 + s},
                         {"grade", 3},
                         {"is_active", s != 5},
                         {"active_time", s == 5 ? 4102444800LL : 0},
                         {"atk_value", 0.03},
                         {"max_hp_value", 0.03},
                         {"is_hide", s == 4}});
    json::array grades, promoteBonus, awake, awakeBonus, convert, convertStone, promote, reveal;
    for (int g = 1; g <= kMaxGrade; ++g) {
        grades.push_back(json::object{{"grade", g}, {"soul_next", soulsForNextGrade(g)}});
        promoteBonus.push_back(json::object{{"grade", g},
                                            {"grade_bonus_atk", 0.2 * (g - 1)},
                                            {"grade_bonus_maxhp", 0.2 * (g - 1)},
                                            {"grade_bonus_def", 0.1 * (g - 1)},
                                            {"grade_bonus_pen", 0.05 * (g - 1)}});
        promote.push_back(
            json::object{{"id", g}, {"name", "promote"}, {"stat_type", "Atk"}, {"stat_value", 0.2}, {"target", g}});
    }
    for (int a = 0; a < kMaxAwake; ++a)
        awake.push_back(json::object{{"awake", a},
                                     {"soul_self", 20 + 10 * a},
                                     {"soul_other1", 10 + 5 * a},
                                     {"soul_other2", 5 + 5 * a},
                                     {"awaken_stone", 5 + 5 * a}});
    for (int a = 1; a <= kMaxAwake; ++a)
        awakeBonus.push_back(json::object{{"awake", a},
                                          {"awake_atk_bonus", 0.3 * a},
                                          {"awake_hp_bonus", 0.3 * a},
                                          {"awake_def_bonus", 0.15 * a},
                                          {"awake_pen_bonus", 0.05 * a}});
    for (int c = 0; c < 3; ++c) {
        convert.push_back(json::object{{"convert_count", c}, {"need_count", 10 + 10 * c}, {"reward_count", 5}});
        convertStone.push_back(json::object{{"convert_count", c}, {"need_count", 20 + 10 * c}, {"reward_count", 2}});
    }
    for (int r = 0; r < 3; ++r)
        reveal.push_back(json::object{{"id", r + 1},
                                      {"name", kRevealStats[r]},
                                      {"stat_type", kRevealStats[r]},
                                      {"stat_value", r == 0 ? 20.0 : 0.01},
                                      {"reveal_type", "Atk"},
                                      {"reveal_value", 1.0 + r},
                                      {"relic_type", "None"},
                                      {"icon", r == 0   ? "skill_buff_atk"
                                               : r == 1 ? "skill_buff_crit"
                                                        : "skill_buff_def"}});
    std::string probs;
    for (int level = 0; level < kRevealChances; ++level)
        probs += (level ? "@" : "") + std::to_string(revealChance(level));
    json::object set{{"hero_const", json::object{{"level_reset_cost", 300}}},
                     {"grade_effect_model", std::move(effects)},
                     {"hero_reveal_model", std::move(reveal)},
                     {"hero_model", std::move(heroes)},
                     {"hero_grade_model", std::move(grades)},
                     {"hero_promote_model", std::move(promote)},
                     {"hero_promote_bonus_stat_model", std::move(promoteBonus)},
                     {"hero_awake_bonus_stat_model", std::move(awakeBonus)},
                     {"hero_awake_model", std::move(awake)},
                     {"hero_convert_model", std::move(convert)},
                     {"hero_convert_awaken_stone_model", std::move(convertStone)},
                     {"hero_skin_model", std::move(skins)},
                     {"hero_manage_model", std::move(manage)},
                     {"hero_facility_model", std::move(facilities)},
                     {"hero_reveal_prob", probs},
                     {"soul_link_const", json::object{{"default_count", 2},
                                                      {"add_member_cost", 100},
                                                      {"add_member_count", 3},
                                                      {"wait_member_tick", 60},
                                                      {"wait_member_reset_cost", 50},
                                                      {"default_origin_count", 3}}}};
    return json::object{{"hero_model_set", std::move(set)}};
}

json::object carryingTables() {
    constexpr const char* kStats[] = {"Atk", "MaxHp", "Def", "CritProb", "Atk"};
    json::array rows;
    for (int id = 1; id <= kHeroCount; ++id)
        for (int k = 1; k <= 6; ++k) {
            bool awake = k == 6;
            rows.push_back(json::object{
                {"id", id * 10 + k},
                {"carry_type", awake ? "awaken" : "grade"},
                {"feature_type", k == 5 && id == 1 ? "IncMagiciteEarn" : "NONE"},
                {"effect_stat", awake ? "Atk" : kStats[k - 1]},
                {"effect_num", awake ? 0.02 : 0.01},
                {"target", k == 4 ? std::string(kHeroAttributes[(id - 1) % 4]) + "Attribute" : "All"},
                {"desc", ""},
                {"icon", "skill_buff_atk"},
                {"locale_key_title", "TARRANT.CARRY_TITLE_" + std::string(kStats[(k - 1) % 5])},
                {"locale_key_desc", "TARRANT.CARRY_DESC_" + std::string(awake ? "AWAKE" : kStats[k - 1])}});
        }
    // The captain's grades 3 to 5 and its awakening carry theirs.
    for (int k : {3, 4, 5, 6})
        rows.push_back(
            json::object{{"id", 9100 + k},
                         {"carry_type", k == 6 ? "awaken" : "grade"},
                         {"feature_type", "NONE"},
                         {"effect_stat", k == 4 ? "MaxHp" : "Atk"},
                         {"effect_num", k == 6 ? 0.03 : 0.02},
                         {"target", "All"},
                         {"desc", ""},
                         {"icon", "skill_buff_atk"},
                         {"locale_key_title", k == 4 ? "TARRANT.CARRY_TITLE_MaxHp" : "TARRANT.CARRY_TITLE_Atk"},
                         {"locale_key_desc", k == 6 ? "TARRANT.CARRY_DESC_AWAKE" : "TARRANT.CARRY_DESC_Atk"}});
    // Familiars carry theirs too: attack, health, or magicite earnings.
    const char* familiarStats[] = {"Atk", "MaxHp", "None"};
    for (int k = 1; k <= 3; ++k)
        rows.push_back(json::object{{"id", 9000 + k},
                                    {"carry_type", "familiar"},
                                    {"feature_type", k == 3 ? "IncMagiciteEarn" : "NONE"},
                                    {"effect_stat", familiarStats[k - 1]},
                                    {"effect_num", 0.01},
                                    {"target", "All"},
                                    {"desc", ""},
                                    {"icon", "skill_buff_atk"},
                                    {"locale_key_title", "TARRANT.CARRY_TITLE_Atk"},
                                    {"locale_key_desc", "TARRANT.CARRY_DESC_Atk"}});
    return json::object{{"carrying_effect_model_set", json::object{{"carrying_effect_model_list", std::move(rows)}}}};
}

json::object ownedHero(int id, int level, int grade, int soul, int awake, int reveal, bool favorite) {
    return json::object{{"hero_id", id},         {"level", level},          {"grade", grade},
                        {"soul", soul},          {"awake", awake},          {"skin_list", id == 1 ? "0 1 2" : "0"},
                        {"set_skin", 0},         {"collection_grade", 0},   {"reveal_level", reveal},
                        {"is_soul_link", false}, {"is_favorite", favorite}, {"battle_power", "0"}};
}

void makeHeroes(json::object& account, SampleContext& sample) {
    json::array heroes;
    if (sample.veteran()) {
        // Every kind of hero a screen can show: high levels, every grade, awakened, revealed, souls to spare (the
        // seasonal target hero 8, lifted to its base grade below, holds the souls of its next promotion).
        const int rows[][6] = {
            {1, 19, 4, 400, 0, 0}, {2, 220, 5, 80, 4, 0},  {3, 194, 5, 60, 1, 99}, {4, 181, 4, 30, 0, 12},
            {5, 168, 3, 25, 0, 0}, {6, 155, 3, 120, 0, 0}, {7, 142, 2, 15, 0, 0},  {8, 129, 2, 110, 0, 0},
            {9, 90, 1, 15, 0, 0},  {10, 77, 1, 5, 0, 0},   {11, 64, 1, 5, 0, 0},   {12, 51, 2, 5, 0, 0},
            {13, 38, 5, 60, 0, 0}, {14, 25, 1, 5, 0, 0},   {15, 120, 3, 40, 0, 0}, {16, 1, 1, 0, 0, 0}};
        for (auto& r : rows) heroes.push_back(ownedHero(r[0], r[1], r[2], r[3], r[4], r[5], r[0] == 2));
        heroes.push_back(ownedHero(17, 3, 2, 30, 0, 0, false));
        // A young top-grade tanker, the spearman of the battle's kits.
        heroes.push_back(ownedHero(19, 18, 5, 30, 0, 0, false));
        // Every other hero with a kit, so that each kit can be seen: grades 2 to 5, some awakened at the top grade.
        // They are younger than the heroes above, so that those keep their places at the head of the lists. The
        // hero without a kit is the one that is not active, and stays unowned.
        for (int id = 18; id <= kHeroCount; ++id) {
            if (id == 19 || id == kInactiveHero) continue;
            int grade = 2 + id % 4;
            int awake = grade == kMaxGrade && id % 2 == 0 ? 1 + id % 3 : 0;
            heroes.push_back(ownedHero(id, 5 + id % 13, grade, 10, awake, 0, false));
        }
    } else {
        // A new captain starts with three heroes and the souls of a fourth. Each stands at its base grade, the grade
        // every hero joins with, so that its stars read as the recruitment's odds rate it.
        for (int id : {1, 2, 3}) heroes.push_back(ownedHero(id, 1, heroBaseGrade(id), 0, 0, 0, false));
        heroes.push_back(ownedHero(4, 1, 0, 10, 0, 0, false));
    }
    for (auto& h : heroes) {
        auto& hero = h.as_object();
        // No hero stands below the grade it joins with, so its stars never fall short of what the recruitment's
        // odds rate it; a hero of grade 0 is only souls.
        if (int64_t grade = intAt(hero, "grade"); grade > 0)
            hero["grade"] = std::max<int64_t>(grade, heroBaseGrade(static_cast<int>(intAt(hero, "hero_id"))));
        hero["battle_power"] = battlePower(hero).text();
    }
    account["hero"] = std::move(heroes);
    account["player_hero_convert"] =
        json::object{{"convert_count", 0}, {"awaken_convert_count", 0}, {"refresh_at", nextRefresh(sample.now)}};
    account["player_soul_link"] = json::object{
        {"add_member_count", 0}, {"link_level", 1}, {"origin_list", sample.veteran() ? "0 0 0 0" : "0 0 0 0"}};
    json::array members;
    for (int idx = 0; idx < 2; ++idx) members.push_back(json::object{{"idx", idx}, {"hero_id", 0}, {"can_link_at", 0}});
    account["player_soul_link_member"] = std::move(members);
    // The veteran's top hero earned the carrying effects of its grades 3 to 5 and of its awakening.
    json::array carried;
    if (sample.veteran()) {
        int64_t playerId = 0;
        if (auto* player = account.if_contains("player"); player && player->is_object())
            if (auto* id = player->as_object().if_contains("id"); id && id->is_int64()) playerId = id->as_int64();
        for (int k : {3, 4, 5, 6})
            carried.push_back(json::object{{"player_id", playerId}, {"carrying_effect_id", 2 * 10 + k}, {"count", 1}});
    }
    account["carrying_effect_list"] = std::move(carried);
}

}  // namespace

void installHeroTables(Server& server) {
    server.table("hero", heroTables);
    server.table("carrying_effect", carryingTables);
    server.sample(makeHeroes);
}

}  // namespace sandbox
