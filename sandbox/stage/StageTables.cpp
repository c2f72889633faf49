// The main stage tables: a handful of stage rows with their own backgrounds and monster pools, the monsters and
// their looks, the stage bosses and the battle's tuning numbers that the stage loop reads.
#include "stage/StageTables.h"

#include <cmath>

#include "battle/BattleTables.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

struct Row {
    int id, start, end;
    const char* name;
    const char* bg;
    const char* pool;
    int boss;
    float light;
};
// Short rows, so that a new player sees a new place every few minutes; the last one is low so the wrap shows.
constexpr Row kStageStages[] = {
    {1, 1, 20, "STAGE.NAME_1", "bg_sky_day", "101 102 103", 201, 1.0f},
    {2, 21, 40, "STAGE.NAME_2", "bg_sky_dusk", "104 105 106", 202, 0.6f},
    {3, 41, 60, "STAGE.NAME_3", "bg_sky_night", "107 108 109", 203, 0.2f},
};

struct Monster {
    int id;
    const char* name;
    /// The packed figure it is drawn with.
    const char* figure;
    /// Its thumbnail's number among the packed figures.
    int thumb;
    const char* attribute;
};
constexpr Monster kMonsters[] = {
    {101, "Gloomwing", "night_bat", 10, "Wind"},         {102, "Brine Frog", "marsh_frog", 15, "Water"},
    {103, "Ember Imp", "pumpkin_imp", 13, "Fire"},       {104, "Rock Crab", "shore_crab", 7, "Earth"},
    {105, "Storm Eagle", "storm_eagle", 9, "Wind"},      {106, "Ash Wolf", "grey_wolf", 3, "Fire"},
    {107, "Night Spider", "cave_spider", 6, "Chaos"},    {108, "Frost Snake", "vine_snake", 5, "Water"},
    {109, "Bone Walker", "bone_walker", 14, "Earth"},    {201, "Sky Tyrant", "ember_dragon", 17, "Fire"},
    {202, "Reef Titan", "kraken", 20, "Water"},          {204, "Cloud Wyrm", "rex_tyrant", 18, "Wind"},
    {203, "Void Herald", "ghost_king", 19, "Chaos"},     {205, "Steel Golem", "steel_golem", 23, "Earth"},
    {206, "Bulwark Warden", "steel_golem", 23, "Earth"}, {207, "Tide Warden", "kraken", 20, "Water"},
    {208, "Ember Warden", "ember_dragon", 17, "Fire"},
};

json::array stageRows() {
    json::array rows;
    for (auto& s : kStageStages)
        rows.push_back(json::object{{"id", s.id},
                                    {"start_idx", s.start},
                                    {"end_idx", s.end},
                                    {"stage_name_key", s.name},
                                    {"bg_res_key", s.bg},
                                    {"monster_pool", s.pool},
                                    {"boss_id", s.boss},
                                    {"level_adjust", 5},
                                    {"light_weight", s.light},
                                    {"is_boss_appear", false}});
    return rows;
}

json::array monsterRows() {
    json::array rows;
    for (auto& m : kMonsters) {
        bool boss = m.id >= 200;
        // The first boss is a lesson: a new crew of one can beat it.
        bool gentle = m.id == 204;
        // The wardens past the fifth boss are twice a pool monster of their stage, and strike softer.
        bool warden = m.id >= 206;
        // Pool monsters outgrow any party: normal and elite stages are lost only by running out of time. The
        // night's monsters are sturdier, so that a returning crew, which its account level already strengthens,
        // meets its limit out there.
        bool night = m.id >= 107 && !boss;
        rows.push_back(json::object{{"id", m.id},
                                    {"monster_id", m.id},
                                    {"scale", 1.6},
                                    {"boss_scale", 2.0},
                                    {"attribute", m.attribute},
                                    {"base_atk", gentle   ? 2.0
                                                 : warden ? 8.0
                                                 : boss   ? 30.0
                                                          : 12.0},
                                    {"base_def", 2.0},
                                    {"base_life", gentle   ? 200.0
                                                  : warden ? 320.0
                                                  : boss   ? 900.0
                                                  : night  ? 400.0
                                                           : 160.0},
                                    {"base_penetration", 0.0},
                                    {"base_atkspd", 200.0},
                                    {"atk_cooltime", 1.5},
                                    {"base_crit_prob", 0.05},
                                    {"base_crit_mag", 1.5},
                                    {"base_crit_res", 0.0},
                                    {"combat_skill_id", 0},
                                    {"base_resist_all", 0.0},
                                    {"base_resist_fire", 0.0},
                                    {"base_resist_water", 0.0},
                                    {"base_resist_earth", 0.0},
                                    {"base_resist_wind", 0.0},
                                    {"base_resist_debuff", 0.0},
                                    {"base_resist_cc", 0.0}});
    }
    return rows;
}

json::array resourceRows() {
    json::array rows;
    for (auto& m : kMonsters)
        rows.push_back(json::object{{"monster_id", m.id},
                                    {"monster_name", std::string("MONSTER.NAME_") + std::to_string(m.id)},
                                    {"monster_desc", ""},
                                    {"prefab_key", m.figure},
                                    {"skeleton_key", m.figure},
                                    {"thumb_key", std::string("monster_thum_") + std::to_string(m.thumb)}});
    return rows;
}

}  // namespace

namespace {

/// The stage bosses, one every ten stages: they raise the player's level one by one, far enough for the contents
/// that open with the level (the last opens at forty).
constexpr int kStageBosses = 45;
constexpr int kBossStep = 10;
/// The bosses up to this one are the crew's first walls, each with its own monster; the later ones are the
/// voyage's wardens, each a step for a crew that has reached its stage.
constexpr int kWalls = 5;
/// Bosses in each ten stages past the first boss, and the levels each raises; see setBossPace.
int s_bossPace = 1;
int s_levelsPerBoss = 1;

int bossStage(int i) { return kBossStep + (i - 1) * kBossStep / s_bossPace; }

/// The second boss is the first wall a new crew meets: it stands above its stage, firm enough to sink the ship of a
/// crew whose heroes stand at their base grades and have not levelled, which then goes back to its stages and grows.
constexpr int kSecondBossAbove = 8;

int bossLevel(int i) { return bossStage(i) + (i == 2 ? kSecondBossAbove : 0); }

int bossMonster(int i) {
    if (i == 1) return 204;
    if (i <= kWalls) return 200 + (i - 1) % 3 + 1;
    return 206 + (i - kWalls - 1) % 3;
}

}  // namespace

void setBossPace(int perTenStages, int levelsEach) {
    s_bossPace = perTenStages < 1 ? 1 : perTenStages;
    s_levelsPerBoss = levelsEach < 1 ? 1 : levelsEach;
}

int levelsPerBoss() { return s_levelsPerBoss; }

namespace {

/// The growth of a monster of the endless stages at a level, in the client's single-precision steps with the
/// stage factors of the battle's tuning numbers.
double stageGrowth(int level) {
    float a = 0.05f * static_cast<float>(level) + 1.0f;
    float k1 = std::floor(0.1f * static_cast<float>(level));
    float k2 = std::floor(0.01f * static_cast<float>(level - 1));
    return static_cast<double>(a) * std::pow(1.07, k1) * std::pow(1.2, k2);
}

/// A stage boss's own monster row.
int bossRowId(int i) { return 1000 + i; }

/// The monster rows the stage bosses fight with, one per boss: its monster's look and manner (the same monster id,
/// so the same name, figure and thumbnail), with attack and health set so that the boss factor to the boss's level
/// makes it as strong as that monster would be on the boss's stage.
json::array bossMonsterRows(const json::array& monsters) {
    json::array rows;
    for (int i = 1; i <= kStageBosses; ++i) {
        const json::object* base = nullptr;
        for (auto& m : monsters)
            if (m.as_object().at("id").to_number<int>() == bossMonster(i)) base = &m.as_object();
        if (!base) continue;
        json::object row = *base;
        int level = bossLevel(i);
        double scale = stageGrowth(level) / std::pow(1.1, level);
        row["id"] = bossRowId(i);
        row["base_atk"] = base->at("base_atk").to_number<double>() * scale;
        row["base_life"] = base->at("base_life").to_number<double>() * scale;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

/// The stage bosses; a boss's level is the stage where it waits (the second a step above), so one brought nearer is
/// no stronger than the stages around it. Boss 2 carries two instant group effects, boss 5 a periodic one that buffs
/// the crew's melee heroes.
json::array stageBossRows() {
    json::array rows;
    for (int i = 1; i <= kStageBosses; ++i)
        rows.push_back(json::object{{"id", i},
                                    {"unlock_stage", bossStage(i)},
                                    {"level", bossLevel(i)},
                                    {"boss_id", bossRowId(i)},
                                    {"reward_essence", 20 * i},
                                    {"reward_magicite", std::to_string(50 * i)},
                                    {"group_effect_id_1", i == 2   ? 1
                                                          : i == 5 ? 3
                                                                   : 0},
                                    {"group_effect_id_2", i == 2 ? 2 : 0},
                                    {"group_effect_id_3", 0}});
    return rows;
}

json::object stageTable() {
    json::object set;
    set["stage_model"] = stageRows();
    auto monsters = monsterRows();
    for (auto& row : bossMonsterRows(monsters)) monsters.push_back(row);
    set["monster_model"] = std::move(monsters);
    set["monster_resource_model"] = resourceRows();
    set["stage_boss_model"] = stageBossRows();
    set["combat_value"] = combatValueRows();
    return json::object{{"stage_data_set", std::move(set)}};
}

void installStageTables(Server& server) { server.table("stage", stageTable); }

}  // namespace sandbox
