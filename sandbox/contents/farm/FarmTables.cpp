// The farm table: crops, fruit, levels, the shop's turn, the boss and its rewards, and the dress-up looks.
#include <string>

#include "contents/farm/FarmRules.h"

namespace sandbox {

namespace {

// The crops as the packed texts name them too (CROP_TYPE_<kind>), by which the client names a seed in a reward.
const Words kCropNames[] = {
    {"", ""}, {"Carrot", "胡萝卜"}, {"Tomato", "番茄"}, {"Pumpkin", "南瓜"}, {"Sunflower", "向日葵"}};

// Each row is a field name with its value as text, numbers included, so a reader of the table has
// to convert the value itself. Most rows take their value from the kFarm constants, so a changed
// rule reaches the table without an edit here.
json::array farmConstants() {
    json::array rows;
    auto add = [&](const char* f, const std::string& v) { rows.push_back(json::object{{"field", f}, {"value", v}}); };
    auto n = [](int v) { return std::to_string(v); };
    add("max_ticket", n(kFarmMaxTickets));
    add("buy_ticket_cash", n(kFarmTicketCash));
    add("max_buy_ticket_count", n(kFarmMaxBuyTickets));
    add("battle_time", n(kFarmBattleTime));
    add("water_reduce_time", n(kFarmWaterSeconds));
    add("fertilize_reduce_time", n(kFarmFertilizeSeconds));
    // These two, like "base_steal_limit" and "team_points_buff" below, are written out as text
    // here rather than taken from a kFarm constant, so a change to them is made in this function.
    add("assist_in_watering", "10");
    add("assist_in_fertilizing", "5");
    add("self_water_count", n(kFarmSelfWater));
    add("self_fertilize_count", n(kFarmSelfFertilize));
    add("friend_water_count", n(kFarmFriendWater));
    add("friend_fertilize_count", n(kFarmFriendFertilize));
    add("friend_max_count", n(kFarmAssistsReceived));
    add("stealcrop_unlocklv", n(kFarmStealUnlockLevel));
    add("crop_protecttime", n(kFarmProtectSeconds));
    add("base_steal_limit", "0.9");
    add("friend_steal_limit_per_crop", n(kFarmStealsPerCrop));
    add("max_warehouse_capacity", n(kFarmWarehouseMax));
    add("max_warehouse_expand_cost", n(kFarmExpandCost));
    add("vip_add_slots", n(kFarmVipSlots));
    add("daily_sell_limit_per_fruit", n(kFarmSellLimit));
    add("initial_warehouse_capacity", n(kFarmWarehouseStart));
    add("capacity_expansion_time", n(kFarmExpandSeconds));
    add("daily_steal_cap", n(kFarmStealsPerDay));
    add("daily_stolen_cap", n(kFarmStolenPerDay));
    add("daily_steal_limit_per_friend", n(kFarmStealsPerFriend));
    add("team_points_buff", "0.05");
    return rows;
}

}  // namespace

// Builds the whole farm model set in one pass: each block fills its own arrays, and the end
// gathers them under the table names. Rows refer to each other by ids worked out from crop kind,
// quality and stage, so the same id functions must be used in each table.
json::object farmTables() {
    json::array seeds, fruit, steal, factors, synth;
    // Kinds start at 1 because entry 0 of kCropNames is blank. The array has five entries, so
    // kFarmCropKinds must not go above 4 unless a name is added, or the index runs past its end.
    for (int kind = 1; kind <= kFarmCropKinds; ++kind)
        for (int q = 1; q <= kFarmQualities; ++q) {
            // Only the ripe stage, 3, carries a ripe value and a bonus; odd kinds give "Atk" and
            // even kinds "Hp". For kind 1, quality 2, stage 3 the row has 10 * 2 * 3 = 60 cash, a
            // ripe value of 40 and a bonus of 0.02 on "Atk".
            for (int stage = 1; stage <= 3; ++stage)
                seeds.push_back(json::object{{"id", farmSeedId(kind, q, stage)},
                                             {"name", kCropNames[kind].said()},
                                             {"state", stage},
                                             {"quality", q},
                                             {"skin_id", kind},
                                             {"stage_time", farmStageSeconds(q, stage)},
                                             {"stat_reward_cash", 10 * q * stage},
                                             {"bonus_type", stage == 3 ? (kind % 2 ? "Atk" : "Hp") : ""},
                                             {"ripe_value", stage == 3 ? 20 * q : 0},
                                             {"bonus_value", stage == 3 ? 0.01 * q : 0.0},
                                             {"is_active", 1},
                                             {"addition_method", 1}});
            // The id of the ripe stage links the fruit and steal rows to their seed row. The yield
            // widens with quality: 5 to 10 fruit at quality 1, 7 to 14 at quality 3.
            int ripe = farmSeedId(kind, q, 3);
            fruit.push_back(json::object{{"id", farmFruitId(kind, q)},
                                         {"seed_name", kCropNames[kind].said()},
                                         {"seed_id", ripe},
                                         {"single_value", farmFruitPrice(q)},
                                         {"min_yield_fruit", 4 + q},
                                         {"max_yield_fruit", 8 + 2 * q}});
            // A stolen ripe crop turns into a stage 1 seed of the same kind: weight 80 for the
            // same quality and 20 for the next one up. The top quality has just this row, since
            // nothing lies above it.
            steal.push_back(json::object{
                {"seed_id", ripe}, {"quality", q}, {"steal_seed_id", farmSeedId(kind, q, 1)}, {"weight", 80}});
            // Both rows in this block name quality q + 1, so the top quality must be left out or
            // they would point to seeds that the loops above never make.
            if (q < kFarmQualities) {
                steal.push_back(json::object{{"seed_id", ripe},
                                             {"quality", q + 1},
                                             {"steal_seed_id", farmSeedId(kind, q + 1, 1)},
                                             {"weight", 20}});
                // Three stage 1 seeds become one of the next quality for 10 * q farm tokens. The
                // id joins kind and quality, so kind 2 at quality 3 is 23; the ids stay distinct
                // while qualities stay below 10.
                synth.push_back(json::object{{"id", kind * 10 + q},
                                             {"from_seed_id", farmSeedId(kind, q, 1)},
                                             {"to_seed_id", farmSeedId(kind, q + 1, 1)},
                                             {"need_seed_amount", 3},
                                             {"reward_seed_count", 1},
                                             {"farmtoken_cost", 10 * q},
                                             {"is_active", 1}});
            }
        }
    // The weight falls as quality rises: 1 for quality 1, 0.5 for 2, a third for 3. The 1.0 keeps
    // the division from being done in whole numbers, which would give 0 from quality 2 on.
    for (int q = 1; q <= kFarmQualities; ++q)
        factors.push_back(json::object{{"quality", q}, {"weight_factor", 1.0 / q}});
    json::array levels, exp;
    for (int l = 1; l <= kFarmLevels; ++l)
        levels.push_back(
            json::object{{"id", l}, {"level_up_exp", farmLevelUpExp(l)}, {"unlock_land_count", farmUnlockedLands(l)}});
    // Ids follow the order of the list, 1 for "plant" to 5 for "steal", so a new behaviour belongs
    // at the end to leave the others their ids. The first entry spells out std::tuple because the
    // type of the list is deduced from it.
    int e = 1;
    for (auto [behavior, name, points] : {std::tuple{"plant", Words{"Plant", "播种"}, 5},
                                          {"water", Words{"Water", "浇水"}, 2},
                                          {"fertilize", Words{"Fertilise", "施肥"}, 3},
                                          {"collect", Words{"Harvest", "收获"}, 10},
                                          {"steal", Words{"Pinch crops", "偷菜"}, 4}})
        exp.push_back(json::object{{"id", e++}, {"behavior", behavior}, {"name", name.said()}, {"exp", points}});
    json::array shop;
    // The row's "id" is the turn, so it repeats within a turn; shop type and shop id together tell
    // the rows of a turn apart, as both types count from 1.
    auto row = [&](int turn, const char* type, int shopId, const char* reward, int rewardId, int value, int cost,
                   int limit, const char* objective, int objectiveValue) {
        shop.push_back(json::object{{"id", turn},
                                    {"shop_type", type},
                                    {"shop_id", shopId},
                                    {"reward_type", reward},
                                    {"reward_id", rewardId},
                                    {"reward_value", value},
                                    {"cost", cost},
                                    {"buy_count", limit},
                                    {"objective", objective},
                                    {"objective_value", objectiveValue}});
    };
    // The two turns differ only in the first row, whose seed kind is the turn number: carrots in
    // turn 1, tomatoes in turn 2. The mailbox row's 102 is the dress-up id of look 1, part 2,
    // built further down, and the two must agree.
    for (int turn = 1; turn <= 2; ++turn) {
        row(turn, "FarmToken", 1, "FarmSeed", farmSeedId(turn, 2, 1), 2, 30, 5, "", 0);
        row(turn, "FarmToken", 2, "FarmWater", 0, 3, 20, 10, "", 0);
        row(turn, "FarmToken", 3, "FarmFertilize", 0, 2, 25, 10, "", 0);
        row(turn, "FarmToken", 4, "FarmDressUpMailbox", 102, 1, 200, 1, "", 0);
        row(turn, "FarmToken", 5, "FarmSeed", farmSeedId(3, 3, 1), 1, 60, 3, "PlayerLevelTotal", 500);
        row(turn, "Cash", 1, "FarmTicket", 0, 1, 50, 5, "", 0);
        row(turn, "Cash", 2, "FarmToken", 0, 100, 100, 5, "", 0);
        row(turn, "Cash", 3, "FarmSeed", farmSeedId(4, 4, 1), 1, 300, 1, "", 0);
    }
    json::array monsters, stages, drops, mileage, monthly, contents;
    // Four monsters take turns over the stages, so stage 5 starts again at 201.
    const int bossMonsters[] = {201, 202, 203, 204};
    for (int s = 1; s <= kFarmBossStages; ++s) {
        // Health grows with the square of the stage and goes out as text. The LL suffix matters:
        // stage 6 needs 80000000 * 36 = 2880000000, which no longer fits a 32-bit int.
        monsters.push_back(json::object{{"id", s},
                                        {"monster_id", bossMonsters[(s - 1) % 4]},
                                        {"attribute", s % 2 ? "Fire" : "Water"},
                                        {"base_hp", std::to_string(80000000LL * s * s)},
                                        {"base_atk", std::to_string(40 * s)},
                                        {"base_def", std::to_string(10 * s)},
                                        {"base_penetration", "0"},
                                        {"atk_cooltime", 2.0},
                                        {"base_atkspd", 1.0},
                                        {"base_crit_prob", 0.05},
                                        {"base_crit_mag", 1.5},
                                        {"base_crit_res", 0.0},
                                        {"skill_prob", 0.0},
                                        {"combat_skill_id", 0}});
        stages.push_back(json::object{{"id", s},
                                      {"monster_id", s},
                                      {"unlock_level", 10 * s},
                                      {"monster_level_max", 5 + s},
                                      {"monster_level_reward", s}});
        // One drop row for each quality, listing the stage 1 seeds of all kinds separated by
        // spaces. The weight uses whole-number division and falls with quality and stage, 60 / 4 -
        // 2 = 13 for quality 4 on stage 2, and max keeps it at 1 or more.
        for (int q = 1; q <= kFarmQualities; ++q) {
            std::string list;
            for (int kind = 1; kind <= kFarmCropKinds; ++kind)
                list += (kind > 1 ? " " : "") + std::to_string(farmSeedId(kind, q, 1));
            drops.push_back(json::object{{"id", s * 10 + q},
                                         {"difficulty_id", s},
                                         {"quality", q},
                                         {"weight", std::max(1, 60 / q - s)},
                                         {"drop_seed", list}});
        }
    }
    // The mileage row's reward list is m, the id of the content row made beside it, so the two are
    // built in one loop. Row 3 asks for 15 teams and matches 150 farm tokens; even rows give cash.
    for (int m = 1; m <= 5; ++m) {
        mileage.push_back(json::object{{"id", m}, {"teams_required", 5 * m}, {"reward_list", m}, {"mail_id", 900 + m}});
        contents.push_back(json::object{
            {"id", m}, {"reward_type", m % 2 ? "FarmToken" : "Cash"}, {"reward_id", 0}, {"reward_amount", 50 * m}});
    }
    // Start and end read as year, month and day in one number: month 3 adds 301 for the start and
    // 328 for the end. Ending on day 28 gives a day that each month has.
    for (int month = 1; month <= 12; ++month)
        monthly.push_back(json::object{{"id", month},
                                       {"start", 20260000 + month * 100 + 1},
                                       {"end", 20260000 + month * 100 + 28},
                                       {"reward_list", "1 2"},
                                       {"mail_id", 950}});
    // Eighteen rows, three looks of six parts, with the id joining both: look 2, part 4 is 204.
    // The types array is indexed by part and the acquire array by look, so their order is part of
    // the data. Look 1 needs a value of 1, look 2 needs 10, and look 3 needs 15 and is marked
    // hidden.
    json::array dress;
    const char* types[] = {"FarmDressUpWindmill", "FarmDressUpMailbox",   "FarmDressUpNeed",
                           "FarmDressUpField",    "FarmDressUpGrassland", "FarmDressUpShip"};
    const char* acquire[] = {"FarmLevel", "Store", "Event"};
    for (int look = 1; look <= 3; ++look)
        for (int part = 1; part <= 6; ++part) {
            int id = look * 100 + part;
            dress.push_back(json::object{{"id", id},
                                         {"dress_id", id},
                                         {"dress_type", types[part - 1]},
                                         {"name", "FARM.DRESSUP.NAME_" + std::to_string(id)},
                                         {"acquire_type", acquire[look - 1]},
                                         {"acquire_value", look == 1 ? 1 : 5 * look},
                                         {"stat_value", 0.005 * look},
                                         {"is_active", true},
                                         {"active_time", 0},
                                         {"is_hide", look == 3},
                                         {"set_id", look}});
        }
    json::object set{{"const", farmConstants()},
                     {"boss_monster", monsters},
                     {"boss_stage", stages},
                     {"boss_seed_drop", drops},
                     {"seed", seeds},
                     {"fruit", fruit},
                     {"steal_seed", steal},
                     {"weight_factor", factors},
                     {"seed_synthesize", synth},
                     {"level", levels},
                     {"level_exp", exp},
                     {"shop", shop},
                     {"boss_mileage_reward", mileage},
                     {"boss_monthly_reward", monthly},
                     {"boss_reward_content", contents},
                     {"dress_up", dress}};
    return json::object{{"farm_model_set", std::move(set)}};
}

}  // namespace sandbox
