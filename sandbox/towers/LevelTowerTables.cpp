// The level tower's table: a ladder of floors with their bosses and rewards, the idle income by level, the
// laboratory's researches, the pass steps, the stages and the daily magicite chests. Long tables come from formulas.
#include <string>

#include "towers/TowerRules.h"

namespace sandbox {
namespace {

// Sets the length of the floor and reward lists, the max_floor constant and the end of the last
// chest band, so the ladder grows in one place.
constexpr int kLevelTowerFloors = 120;
// Picked by floor modulo 8 and the attribute by floor modulo 4, so floor 1 takes index 1 (105,
// Fire) and floor 8 wraps to index 0 (203, Earth). As 8 is a multiple of 4, a monster keeps its
// attribute wherever it returns; a list of another length could break that.
constexpr int kLevelTowerMonsters[] = {203, 105, 201, 106, 204, 109, 202, 104};
constexpr const char* kLevelTowerAttributes[] = {"Earth", "Fire", "Water", "Wind"};

// Life grows by 45 percent a floor and attack by 35, so fights get longer as well as harder: floor
// 1 has 12 attack and 2500 life, floor 2 has 16.2 and 3625. Near the top the life no longer fits a
// 64-bit integer, which is why these stats travel as text. Floor 12, a multiple of both 3 and 4,
// carries both group effects.
json::object floorRow(int f) {
    json::object row{{"id", f},
                     {"monster_id", kLevelTowerMonsters[f % std::size(kLevelTowerMonsters)]},
                     {"attribute", kLevelTowerAttributes[f % 4]},
                     {"base_atk", Amount(12.0 * std::pow(1.35, f - 1)).text()},
                     {"base_life", Amount(2500.0 * std::pow(1.45, f - 1)).text()},
                     {"base_def", Amount(4.0 + f).text()},
                     {"base_penetration", "0"},
                     {"atk_cooltime", 2.0},
                     {"base_atkspd", 100.0},
                     {"base_crit_prob", 0.05},
                     {"base_crit_mag", 1.5},
                     {"base_crit_res", 0.0},
                     {"base_skill_prob", 0.0},
                     {"combat_skill_id", 0},
                     {"base_resist_all", 0.0},
                     {"base_resist_fire", 0.0},
                     {"base_resist_water", 0.0},
                     {"base_resist_earth", 0.0},
                     {"base_resist_wind", 0.0},
                     {"base_resist_debuff", 0.0},
                     {"base_resist_cc", 0.0},
                     {"group_effect_id_1", f % 3 == 0 ? 2 : 0},
                     {"group_effect_id_2", f % 4 == 0 ? 1 : 0},
                     {"group_effect_id_3", 0},
                     {"group_effect_id_4", 0},
                     {"objective", ""},
                     {"objective_value", 0}};
    // The second stage asks for an adventurer of some experience.
    if (f == 51) {
        // The only floor with a requirement. As floors are cleared one by one, it holds back
        // everything above it too, until the player's level is 60.
        row["objective"] = "PlayerLevelTotal";
        row["objective_value"] = 60;
    }
    return row;
}

// The list names and row keys set here are the ones the actions look up by text, so renaming one
// has to be done on both sides.
json::object levelTowerTable() {
    json::object set;
    // Durations are in seconds. The daily_magicite_chest_count in here is a single number, apart
    // from the list of the same name further down, which is the one chestsOfFloor reads.
    set["const_view"] = json::object{{"initial_max_afk_duration", 8 * 3600},
                                     {"vip_max_afk_duration", 12 * 3600},
                                     {"minimum_afk_reward_collect_time", 600},
                                     {"daily_magicite_chest_count", 1},
                                     {"magicite_essence_cost", 10},
                                     {"unlock_time", 0},
                                     {"research_speed_up", 60},
                                     {"convert_to_magicite", 100},
                                     {"battle_duration_seconds", 90},
                                     {"auto_next_countdown_seconds", 3},
                                     {"rank_display_count", 100},
                                     {"max_floor", kLevelTowerFloors},
                                     {"magic_stone_pct_per_single_chest", 0.5}};
    json::array floors, rewards;
    // Floors and rewards are filled in the same loop, so each floor has its reward row.
    for (int f = 1; f <= kLevelTowerFloors; ++f) {
        floors.push_back(floorRow(f));
        bool tenth = f % 10 == 0;
        // Floor 25 pays 500 LevelEssence and, by whole division, 1 + 2 = 3 AfkCore, with nothing
        // in the third slot. Floor 120 pays 2400, 13 and 100 Cash.
        rewards.push_back(json::object{{"floor", f},
                                       {"reward_type_1", "LevelEssence"},
                                       {"reward_id_1", 0},
                                       {"reward_amount_1", 20 * f},
                                       {"reward_type_2", "AfkCore"},
                                       {"reward_id_2", 0},
                                       {"reward_amount_2", 1 + f / 10},
                                       {"reward_type_3", tenth ? "Cash" : "None"},
                                       {"reward_id_3", 0},
                                       {"reward_amount_3", tenth ? 100 : 0}});
    }
    set["floor"] = std::move(floors);
    set["floor_reward"] = std::move(rewards);

    json::array idle, idleCost, milestones;
    for (int level = 1; level <= 30; ++level) {
        // Level 1 earns 36 magicite essence and 75 level essence an hour, level 30 earns 210 and
        // 510.
        idle.push_back(json::object{{"level", level},
                                    {"magicite_essence_per_hour", 30 + 6 * level},
                                    {"level_essence_per_hour", 60 + 15 * level}});
        idleCost.push_back(json::object{
            {"level", level}, {"cost_id", 0}, {"cost_amount", 100 * level}, {"cost_type", "LevelEssence"}});
        // The five-level spacing is also built into redDot, which looks for the claimed level plus
        // five; changing it here alone would leave that dot dark. Level 30 pays 600 Cash.
        if (level % 5 == 0)
            milestones.push_back(json::object{
                {"level", level}, {"reward_type", "Cash"}, {"reward_amount", 20 * level}, {"reward_id", 0}});
    }
    set["idle"] = std::move(idle);
    set["idle_cost"] = std::move(idleCost);
    set["idle_milestone"] = std::move(milestones);

    // The step is what one level adds, in the unit of the effect: a share for the stats, a count
    // for chests, seconds for idle time.
    struct Lab {
        int id;
        const char* name;
        const char* stat;
        int maxLevel;
        double step;
    };
    // A research level adds two percent of attack or penetration, a daily chest or an hour of idle time.
    const Lab labs[] = {{1, "AtkUp", "Atk", 10, 0.02},
                        {2, "DefUp", "Def", 10, 0.02},
                        {3, "DailyMagiciteChestCount", "", 3, 1.0},
                        {4, "MaxAfkDuration", "", 5, 3600.0}};
    json::array labRows, labLevels;
    for (auto& l : labs) {
        labRows.push_back(json::object{{"id", l.id},
                                       {"max_level", l.maxLevel},
                                       {"name", l.name},
                                       {"cost1", "LevelEssence"},
                                       {"cost2", "AfkCore"},
                                       {"target", ""},
                                       {"effect_stat", l.stat}});
        // Costs, duration and effect all rise in a straight line with the level. The effect is the
        // total at that level, not the gain over the one before: level 10 of the first laboratory
        // gives 0.2.
        for (int level = 1; level <= l.maxLevel; ++level) {
            // From the third level on a research waits for the idle level or the adventurer's level.
            const char* objective = level < 3 ? "" : level % 2 ? "IdleLevelTotal" : "PlayerLevelTotal";
            // Level 5 costs 1000 LevelEssence and 5 AfkCore, takes 3000 seconds and asks for idle
            // level 5. Level 4 is even, so it asks for player level 20 * 4 = 80 instead. The
            // objective and its value choose by the same tests and must change together.
            labLevels.push_back(json::object{{"laboratory_id", l.id},
                                             {"level", level},
                                             {"cost1_amount", 200 * level},
                                             {"cost2_amount", level},
                                             {"duration_seconds", 600 * level},
                                             {"effect_value", l.step * level},
                                             {"objective", objective},
                                             {"objective_value", level < 3   ? 0
                                                                 : level % 2 ? level
                                                                             : 20 * level}});
        }
    }
    set["laboratory"] = std::move(labRows);
    set["laboratory_level"] = std::move(labLevels);

    json::array pass, rewardItems;
    for (int step = 1; step <= 12; ++step) {
        // Reward groups are plain numbers shared by both tracks: free ones run from 101 to 112,
        // gold ones from 201 to 212. They stay apart as long as there are no more than 100 steps.
        int free = 100 + step, gold = 200 + step;
        // A step comes every five floors, so the twelve steps end at floor 60.
        pass.push_back(json::object{
            {"pass_id", 1}, {"floor", 5 * step}, {"free_reward_group", free}, {"gold_reward_group", gold}});
        rewardItems.push_back(json::object{{"reward_group", free},
                                           {"slot", 1},
                                           {"reward_type", "LevelEssence"},
                                           {"reward_id", 0},
                                           {"reward_amount", 100 * step}});
        // The gold group has two lines, told apart by their slot: at step 12 it holds 360 Cash and
        // 12 AfkCore, against 1200 LevelEssence in the free group.
        rewardItems.push_back(json::object{{"reward_group", gold},
                                           {"slot", 1},
                                           {"reward_type", "Cash"},
                                           {"reward_id", 0},
                                           {"reward_amount", 30 * step}});
        rewardItems.push_back(json::object{{"reward_group", gold},
                                           {"slot", 2},
                                           {"reward_type", "AfkCore"},
                                           {"reward_id", 0},
                                           {"reward_amount", step}});
    }
    set["pass"] = std::move(pass);
    set["reward_item"] = std::move(rewardItems);
    // A stage gives only its first floor and reaches up to the start of the next. The second
    // start, 51, is the floor that floorRow locks, so the two numbers belong together.
    set["stage"] = json::array{json::object{{"min_floor", 1}, {"name", say("Misty Cloister", "雾隐回廊")}},
                               json::object{{"min_floor", 51}, {"name", say("Flame Ascent", "烈焰阶梯")}},
                               json::object{{"min_floor", 101}, {"name", say("Star Dome", "星穹之顶")}}};
    // The bands have to join without gaps or overlaps: a floor outside them gets no chest, and in
    // an overlap the first band wins.
    set["daily_magicite_chest_count"] = json::array{
        json::object{{"min_floor", 1}, {"max_floor", 29}, {"daily_magicite_chest_count", 1}},
        json::object{{"min_floor", 30}, {"max_floor", 79}, {"daily_magicite_chest_count", 2}},
        json::object{{"min_floor", 80}, {"max_floor", kLevelTowerFloors}, {"daily_magicite_chest_count", 3}}};
    return json::object{{"level_tower_model_set", std::move(set)}};
}

}  // namespace

// Declared by hand, as the definition stands in another source file; the signature has to match
// that one for the program to link.
void installLevelTowerActions(Server& server);

// Brings in both halves of the level tower: the table is registered under the name by which the
// actions ask for it.
void installLevelTower(Server& server) {
    server.table("level_tower", levelTowerTable);
    installLevelTowerActions(server);
}

}  // namespace sandbox
