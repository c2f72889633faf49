// The tower table and the towers of the sample accounts. Long tables come from formulas.
#include <string>

#include "towers/TowerRules.h"

namespace sandbox {
namespace {

/// The stage monsters whose figures and names the tower bosses wear, in turn.
constexpr int kBossMonsters[] = {201, 202, 204, 203, 105, 106, 109, 104};
// Indexed by floor % 4 in both towers, so floor 1 is Water, floor 3 is Earth and floor 4 wraps
// round to Fire.
constexpr const char* kTowerAttributes[] = {"Fire", "Water", "Wind", "Earth"};

// Builds a boss row for either tower. Only the id, monster, attribute, blow and health differ
// between bosses; the other figures are the same for all. The caller names the health column
// because the sky table calls it max_hp and the infinite table base_hp.
json::object bossRow(int id, int monster, const char* attribute, double atk, const char* hpKey, double hp) {
    json::object row{{"id", id},
                     {"monster_id", monster},
                     {"def", 5.0},
                     {"penetration", 0.0},
                     {"atk_cooltime", 2.0},
                     {"atk_spd", 100.0},
                     {"crit_prob", 0.05},
                     {"crit_mag", 1.5},
                     {"crit_res", 0.0},
                     {"skill_prob", 0.0},
                     {"base_resist_all", 0.0},
                     {"base_resist_fire", 0.0},
                     {"base_resist_water", 0.0},
                     {"base_resist_earth", 0.0},
                     {"base_resist_wind", 0.0},
                     {"base_resist_debuff", 0.0},
                     {"base_resist_cc", 0.0},
                     {"attribute", attribute},
                     {"atk", Amount(atk).text()}};
    // Health goes out as text through Amount, like the blow. By sky floor 30 it is 3000 * 4^29,
    // about 8.6e20, which no 64-bit integer can hold.
    row[hpKey] = Amount(hp).text();
    return row;
}

/// What a floor pays: cash on every fifth floor, awaken stones on the others of each ten, magicite otherwise.
json::object towerRewardOf(int floor, double scale) {
    // The test for five comes first, so floor 10 pays Cash although it is even. The next line
    // repeats the same tests in the same order; change both together or a type will be paid with
    // another type's value.
    const char* type = floor % 5 == 0 ? "Cash" : floor % 2 == 0 ? "AwakenStone" : "Magicite";
    // Only Magicite grows with the floor itself; the other two grow through scale alone. At scale
    // 1, floor 7 pays 500 * 7 = 3500 Magicite, floor 8 pays 2 AwakenStone and floor 5 pays 50
    // Cash.
    double value = floor % 5 == 0 ? 50.0 * scale : floor % 2 == 0 ? 2.0 * scale : 500.0 * floor * scale;
    return json::object{{"reward_type", type}, {"reward_id", 0}, {"reward_value", Amount(value).text()}};
}

json::object towerTables() {
    json::object set;
    // The ticket figures come from the shared constants because the samples below fill a new
    // account up to the same maximum and time the veteran's next ticket by the same tick.
    set["tower_const_model"] = json::object{{"max_ticket", kTowerMaxTicket},
                                            {"ticket_tick", kTowerTicketTick},
                                            {"ticket_use", 1},
                                            {"fail_bonus", 15},
                                            {"clear_mail_content_id", 0},
                                            {"max_ticket_infinite", 10},
                                            {"try_count_infinite", kInfiniteTries},
                                            {"daily_ticket_infinite", 1},
                                            {"clear_mail_content_id_infinite", 0},
                                            {"ticket_cost_infinite", 100},
                                            {"infinite_max_floor", kInfiniteMaxFloor}};
    json::array floors, bosses, effects;
    // Floors count from 1. The boss id is 100 + f in both the floor row and the boss row, and that
    // shared offset is what links them.
    for (int f = 1; f <= kSkyFloors; ++f) {
        json::object row{{"id", f}, {"boss_id", 100 + f}};
        // The scale is an integer division, so it climbs in steps: 1 for floors 1 to 9, 2 from 10,
        // 3 from 20 and 4 on floor 30. Floor 20 therefore pays 50 * 3 = 150 Cash.
        for (auto& [k, v] : towerRewardOf(f, 1 + f / 10)) row[k] = v;
        floors.push_back(row);
        bosses.push_back(bossRow(100 + f, kBossMonsters[f % std::size(kBossMonsters)], kTowerAttributes[f % 4],
                                 skyBossAtk(f), "max_hp", skyBossHp(f)));
        // Every third floor strengthens the boss's side; every fourth lifts the crew's, and a few do both.
        int idx = 1;
        // idx numbers a floor's effects from 1 without gaps, so it moves on only when a row is
        // added. Floor 12 passes all three tests and gets groups 2, 1 and 3 as idx 1, 2 and 3;
        // floor 4 gets group 1 alone as idx 1.
        if (f % 3 == 0)
            effects.push_back(json::object{{"id", kSkyTowerId}, {"floor", f}, {"idx", idx++}, {"group_effect_id", 2}});
        if (f % 4 == 0)
            effects.push_back(json::object{{"id", kSkyTowerId}, {"floor", f}, {"idx", idx++}, {"group_effect_id", 1}});
        // A multiple of six is also a multiple of three, so this effect always follows group 2 and
        // never has idx 1.
        if (f % 6 == 0)
            effects.push_back(json::object{{"id", kSkyTowerId}, {"floor", f}, {"idx", idx++}, {"group_effect_id", 3}});
    }
    set["tower_model"] = std::move(floors);
    set["tower_boss_model"] = std::move(bosses);
    set["tower_floor_model"] = std::move(effects);

    // The star conditions: each kind once, on the values the sample party can meet or miss.
    struct Grade {
        int id;
        const char* type;
        int value;
    };
    // The ids fall into two runs that the infinite floors pick from by formula: 2 to 8 for the
    // second star and 9 to 15 for the third, while id 1 is the first star everywhere. Adding or
    // renumbering a row means changing those formulas too.
    const Grade grades[] = {{1, "Clear", 0},           {2, "Survive", 4},          {3, "FireSurvive", 1},
                            {4, "WaterSurvive", 1},    {5, "EarthSurvive", 1},     {6, "WindSurvive", 1},
                            {7, "ClearTimeUnder", 20}, {8, "SameAttribute", 2},    {9, "DoNotUseAttribute", 3},
                            {10, "UseHero", 1},        {11, "DoNotUseHero", 2},    {12, "UseHeroGrade5", 1},
                            {13, "UseHeroAwake5", 1},  {14, "ClearTimeUnder", 10}, {15, "Survive", 6}};
    json::array gradeRows;
    for (auto& g : grades) gradeRows.push_back(json::object{{"id", g.id}, {"grade_type", g.type}, {"value", g.value}});
    set["tower_infinite_grade_model"] = std::move(gradeRows);

    json::array infinite, infiniteFloors, infiniteBosses;
    for (int f = 1; f <= kInfiniteMaxFloor; ++f) {
        json::object row{{"id", kInfiniteTowerId}, {"floor", f}, {"boss_id", 1000 + f}};
        // The same stepped scale as the sky tower, but in thirties: 1 up to floor 29, 2 from 30, 3
        // from 60 and 4 on floor 90.
        for (auto& [k, v] : towerRewardOf(f, 1 + f / 30)) row[k] = v;
        infinite.push_back(row);
        // The shift by 3 starts the monster cycle elsewhere, so a floor number never shows the
        // same monster in both towers: floor 1 has 202 in the sky tower and 105 here.
        json::object boss = bossRow(1000 + f, kBossMonsters[(f + 3) % std::size(kBossMonsters)],
                                    kTowerAttributes[f % 4], infiniteBossAtk(f), "base_hp", infiniteBossHp(f));
        boss["max_level"] = infiniteBossLevels(f);
        infiniteBosses.push_back(boss);
        // Several effect groups share one column as a space-separated list, where the sky tower
        // uses a row for each. Five is tested before two, so floor 10 gets both groups.
        std::string groups = f % 5 == 0 ? "2 1" : f % 2 == 0 ? "2" : "";
        // f % 7 runs from 0 to 6, which keeps the second star within ids 2 to 8 and the third
        // within 9 to 15, so a floor never asks for the same id twice. Floor 30 gives 30 % 7 = 2,
        // hence grades 1, 4 and 11.
        infiniteFloors.push_back(json::object{{"id", kInfiniteTowerId},
                                              {"floor", f},
                                              {"grade_id_1", 1},
                                              {"grade_id_2", 2 + (f % 7)},
                                              {"grade_id_3", 9 + (f % 7)},
                                              {"group_effect_id", groups}});
    }
    set["tower_infinite_model"] = std::move(infinite);
    set["tower_infinite_boss_model"] = std::move(infiniteBosses);
    set["tower_infinite_floor_model"] = std::move(infiniteFloors);

    // Leagues by rank, their rewards, and the star shop.
    json::array leagues, leagueRewards;
    // Rank and floor bounds are inclusive: one band ends at rank 3 and the next starts at 4. Bands
    // of the same league repeat its floor range and dia.
    struct League {
        int id, league, minRank, maxRank, minFloor, maxFloor, dia;
    };
    // A league's rank bands are listed from its lowest ranks up; its screens show them best first.
    const League leagueRows[] = {{3, 1, 4, 10, 60, 90, 3000},    {2, 1, 2, 3, 60, 90, 3000},
                                 {1, 1, 1, 1, 60, 90, 3000},     {5, 2, 31, 100, 30, 59, 1500},
                                 {4, 2, 11, 30, 30, 59, 1500},   {6, 3, 101, 1000, 10, 29, 800},
                                 {7, 4, 1001, 100000, 0, 9, 300}};
    // The bands with an extra reward are picked by id, so renumbering leagueRows means changing
    // that test as well.
    for (auto& l : leagueRows) {
        // The better the band, the more rewards: the top band of a league adds a third.
        bool top = l.id == 1 || l.id == 4;
        // Reward ids are the band's id times ten plus 1, 2 or 3, so bands cannot collide. Band 4
        // lists "41 42 43" and band 5 lists "51 52"; the reward rows pushed below must use the
        // same offsets.
        int base = l.id * 10;
        std::string list = std::to_string(base + 1) + " " + std::to_string(base + 2);
        if (top) list += " " + std::to_string(base + 3);
        leagues.push_back(json::object{{"id", l.id},
                                       {"league", l.league},
                                       {"min_rank", l.minRank},
                                       {"max_rank", l.maxRank},
                                       {"min_floor", l.minFloor},
                                       {"max_floor", l.maxFloor},
                                       {"season_dia_reward", l.dia},
                                       {"tower_infinite_reward_list", list}});
        // Turns the id into a weight that favours low ids. Band 1 has share 7, giving 1400 Cash,
        // 70 AwakenStone and 350 TowerInfiniteStar; band 7 has share 1 and gets 200 Cash and 10
        // AwakenStone. An id of 8 would pay nothing.
        int share = 8 - l.id;
        leagueRewards.push_back(
            json::object{{"id", base + 1}, {"reward_type", "Cash"}, {"reward_id", 0}, {"reward_amount", 200 * share}});
        leagueRewards.push_back(json::object{
            {"id", base + 2}, {"reward_type", "AwakenStone"}, {"reward_id", 0}, {"reward_amount", 10 * share}});
        // Must use the same flag that lengthened the list above, or a league would name a reward
        // row that does not exist.
        if (top)
            leagueRewards.push_back(json::object{{"id", base + 3},
                                                 {"reward_type", "TowerInfiniteStar"},
                                                 {"reward_id", 0},
                                                 {"reward_amount", 50 * share}});
    }
    set["tower_infinite_league_model"] = std::move(leagues);
    set["tower_infinite_reward_model"] = std::move(leagueRewards);
    struct Shop {
        int id;
        const char* type;
        int rewardId;
        const char* amount;
        int cost, max;
        const char* objective;
        int objectiveValue;
    };
    // The shop id also serves as the display order, so moving an item means renumbering it.
    // Amounts are text here, while the league rewards hold plain numbers.
    const Shop shop[] = {{1, "PickHero", 1, "1", 300, 1, "", 0},
                         {2, "RandomEquipment", 4, "1", 120, 5, "", 0},
                         {3, "HeroSkin", 101, "1", 800, 1, "", 0},
                         {4, "AwakenStone", 0, "20", 60, 10, "InfiniteTowerFloorReached", 30},
                         {5, "Magicite", 0, "50000", 20, 20, "", 0}};
    json::array shopRows;
    for (auto& s : shop)
        shopRows.push_back(json::object{{"tower_id", kInfiniteTowerId},
                                        {"shop_id", s.id},
                                        {"order", s.id},
                                        {"reward_type", s.type},
                                        {"reward_id", s.rewardId},
                                        {"reward_amount", s.amount},
                                        {"cost", s.cost},
                                        {"max_buy_count", s.max},
                                        {"objective", s.objective},
                                        {"objective_value", s.objectiveValue}});
    set["tower_infinite_shop_model"] = std::move(shopRows);
    return json::object{{"tower_model_set", std::move(set)}};
}

}  // namespace

// Declared outside the unnamed namespace because they are defined elsewhere; inside it they would
// be separate functions local to this file.
void installTowerActions(Server& server);
void installLevelTower(Server& server);

void installTowers(Server& server) {
    server.table("tower", towerTables);
    // The lambda captures nothing, so it can safely be kept and run after installTowers returns.
    // It fills either a veteran or a new account, with all its times taken from s.now.
    server.sample([](json::object& account, SampleContext& s) {
        // One clock serves both towers, so their season ids always agree.
        auto sky = TowerSeasonClock::at(s.now);
        bool vet = s.veteran();
        // A new account starts with full tickets and no timer. The veteran has 3 of 5 and its next
        // ticket is due one tick, an hour, from now.
        account["player_tower"] = json::object{{"season_id", sky.id},
                                               {"floor", vet ? 12 : 1},
                                               {"remain_progress", vet ? 0.4 : kWholeBoss},
                                               {"best_floor", vet ? 19 : 0},
                                               {"try_count", vet ? 4 : 0},
                                               {"floor_move_at", s.now},
                                               {"ticket_count", vet ? 3 : kTowerMaxTicket},
                                               {"ticket_update_at", vet ? s.now + kTowerTicketTick : 0}};
        account["player_tower_infinite"] =
            json::object{{"season_id", sky.id},           {"floor", vet ? 30 : 1},  {"best_floor", vet ? 29 : 0},
                         {"try_count", vet ? 2 : 0},      {"floor_move_at", s.now}, {"ticket_count", vet ? 1 : 0},
                         {"ticket_update_at", 0},         {"star", vet ? 500 : 0},  {"total_star", vet ? 64 : 0},
                         {"clear_time", vet ? 18.5 : 0.0}};
        json::array floors;
        // The veteran test sits in the loop condition, so a new account gets an empty array rather
        // than no key. The bound of 29 matches best_floor above; keep them together. Floor 6 has
        // all three stars, floor 4 the first two, and floor 7 only the first.
        for (int f = 1; vet && f <= 29; ++f)
            floors.push_back(json::object{
                {"floor", f}, {"grade_clear_1", true}, {"grade_clear_2", f % 2 == 0}, {"grade_clear_3", f % 3 == 0}});
        account["player_tower_infinite_floor"] = std::move(floors);
        account["player_tower_infinite_shop"] = json::array{};
        auto& notes = objectAt(account, "_sandbox");
        // The veteran comes back to a new sky season: it stood on floor 20 before it.
        notes["tower_first_page"] = vet;
        // Floor 20 agrees with the veteran's best_floor of 19 above, the last floor below the one
        // it stood on.
        notes["tower_before_floor"] = vet ? 20 : 0;
        if (vet)
            notes["tower_rollback"] = json::object{{"best_floor", "41"},
                                                   {"roll_back", "11"},
                                                   {"roll_back_cash", "300"},
                                                   {"roll_back_star", "120"},
                                                   {"claimed", "0"}};
    });
    installTowerActions(server);
    installLevelTower(server);
}

}  // namespace sandbox
