// The event table set: three seasonal events, two dungeons and three short events that between them play every
// mini-game, with their shops, tracks, buffs and rewards; the boosts, the hot time and the holiday. Long lists come
// from small formulas.
#include <string>
#include <string_view>

#include "events/EventRules.h"

namespace sandbox {

namespace {

// Sale windows of the shop rows: one that always holds, and one long past.
constexpr int64_t kOpenFrom = 1700000000, kOpenUntil = 4102444800;
// The window is exactly one day (86400 seconds) and ends before kOpenFrom, so the two windows
// never overlap.
constexpr int64_t kPastFrom = 1600000000, kPastUntil = 1600086400;

// The amount's key is a parameter because the tables differ in it: most callers keep
// "reward_value", while the bingo rows pass "reward_amount".
json::object reward(const char* type, int id, int64_t value, const char* amountKey = "reward_value") {
    return json::object{{"reward_type", type}, {"reward_id", id}, {amountKey, value}};
}

// Takes the base row by value, so the caller's object stays as it was unless it was moved in. A
// key the base already has is overwritten, and if the list names a key twice the later pair wins.
json::object with(json::object base, std::initializer_list<std::pair<const char*, json::value>> more) {
    for (auto& [k, v] : more) base[k] = v;
    return base;
}

// Both tracks hold the same steps and differ only in id: the seasonal rows name track 1 in
// "achieve_reward_id", the dungeon rows track 2. Odd slots give Cash at 50 per slot number (50,
// 150, 250) and even slots give as many tickets as the slot number (2 and 4).
json::array achieveTracks() {
    json::array rows;
    // Read as thresholds[slot - 1], so its length must stay equal to the slot loop's upper bound
    // of 5.
    const int thresholds[] = {5, 10, 20, 35, 50};
    for (int track = 1; track <= 2; ++track)
        for (int slot = 1; slot <= 5; ++slot)
            rows.push_back(json::object{{"id", track},
                                        {"slot_id", slot},
                                        {"achieve_count", thresholds[slot - 1]},
                                        {"reward_type", slot % 2 ? "Cash" : "GachaTicket"},
                                        {"reward_id", 0},
                                        {"reward_value", slot % 2 ? 50 * slot : slot}});
    return rows;
}

/// Five items of one event's shop: plain, a pick box, locked behind an objective, out of its window, one only.
json::array shopRows(const char* eventKey, int eventId, bool bigAmounts, const char* costA, const char* costB) {
    json::array rows;
    struct Item {
        const char* type;
        int id;
        int amount, cost, max;
        const char* objective;
        int objectiveValue;
        int64_t from, until;
        const char* costType;
    };
    // The order matters twice. Each item's "shop_id" is its place in this list, so inserting a row
    // renumbers those after it. The last item must also stay last, because eventTables() changes
    // the currency of each dungeon shop's final row.
    const Item items[] = {
        {"Magicite", 0, 5000, 10, 20, "NONE", 0, kOpenFrom, kOpenUntil, costA},
        {"PickHero", 1, 1, 50, 3, "NONE", 0, kOpenFrom, kOpenUntil, costA},
        {"AwakenStone", 0, 5, 30, 5, "StageClearCount", 100000, kOpenFrom, kOpenUntil, costB},
        {"GachaTicket", 0, 1, 20, 5, "NONE", 0, kPastFrom, kPastUntil, costA},
        {"HeroSoul", 2, 30, 40, 1, "NONE", 0, kOpenFrom, kOpenUntil, costB},
    };
    // Starts again at 1 on every call, so a shop id is unique only together with its event id.
    int shopId = 1;
    for (auto& it : items) {
        json::object row{{eventKey, eventId},         {"shop_id", shopId++},
                         {"reward_type", it.type},    {"reward_id", it.id},
                         {"cost", it.cost},           {"max_buy_count", it.max},
                         {"objective", it.objective}, {"objective_value", it.objectiveValue},
                         {"start_at", it.from},       {"end_at", it.until}};
        // The seasonal and dungeon shops carry their amounts as text and the short-event shops as
        // plain numbers: the first item is "5000" in the former and 5000 in the latter.
        if (bigAmounts)
            row["reward_amount"] = std::to_string(it.amount);
        else
            row["reward_amount"] = it.amount;
        // The seasonal shop passes null for both currencies, and its rows then have no "cost_type"
        // key at all. Without this check a null pointer would be read as a string.
        if (it.costType) row["cost_type"] = it.costType;
        // The key is wrapped in a std::string so that the text is compared; == on two plain char
        // pointers would compare addresses.
        if (std::string(eventKey) == "dungeon_event_id") row["cost_id"] = 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

/// A weighted wheel or prize list of `count` rows numbered from 1.
json::array weightedRows(int id, int count) {
    // Picked by slot % 4, so the cycle starts at Cash: slot 1 is Cash, 2 GachaTicket, 3
    // AwakenStone, 4 Magicite, 5 Cash again. Amounts grow with the slot while weights fall by 5 a
    // step to 10 at the last one. With four rows the weights are 25, 20, 15 and 10, so slot 1
    // holds 25 of 70.
    const char* types[] = {"Magicite", "Cash", "GachaTicket", "AwakenStone"};
    json::array rows;
    for (int slot = 1; slot <= count; ++slot)
        rows.push_back(with(reward(types[slot % 4], 0, 10 * slot),
                            {{"id", id}, {"slot_id", slot}, {"weight", 10 + 5 * (count - slot)}}));
    return rows;
}

// The seasonal events' mini-games, and the number by which a ticket names the game it plays.
const char* const kSeasonalGames[] = {"Roulette", "Oven", "StarMachine"};
// These numbers are not the mini-game content ids: Roulette is 3 here, but its content id in the
// tables is 1. The order of the list is the numbering, so a new game belongs at its end, with the
// loop bound raised to match. An unknown name gives 0.
int miniGameNumber(std::string_view game) {
    const std::string_view games[] = {"StarMachine", "BlueMarble", "Roulette", "Oven", "Mooncake"};
    for (int i = 0; i < 5; ++i)
        if (games[i] == game) return i + 1;
    return 0;
}

// Builds three rank bands for each seasonal event; the flag chooses only which reward columns are
// filled. The row id is event * 10 + band, so event 2's second band is 22, which stays unique
// while an event has fewer than ten bands.
json::array eventRankingRows(bool daily) {
    json::array rows;
    // Each pair is the best and the worst rank of a band, and -1 leaves the band open at the
    // bottom. mailDailyBand() pays the first band that fits: rank 7 fails {1, 1}, since 7 > 1, and
    // takes {2, 10}, while rank 15 falls to {11, -1}. The bands must leave no gap, or a rank
    // inside it would be paid nothing.
    const int ranges[][2] = {{1, 1}, {2, 10}, {11, -1}};
    for (int event = 1; event <= kSeasonalCount; ++event)
        for (int i = 0; i < 3; ++i) {
            json::object row{{"seasonal_event_id", event},
                             {"id", event * 10 + i + 1},
                             {"max_rank", ranges[i][0]},
                             {"min_rank", ranges[i][1]}};
            if (daily) {
                // The numbered suffixes are a contract with mailDailyBand(), which reads _1 to _3,
                // sends one mail for each and skips an amount of 0 or less. From the best band
                // down, the three amounts are 10, 300, 3, then 7, 200, 2, then 4, 100, 1.
                row["reward_target_1"] = "SeasonalEventMiniGameTicket";
                // The ticket's id is the game's number, so it follows the event's own game: event
                // 1 plays Roulette and gives tickets with id 3.
                row["reward_id_1"] = miniGameNumber(kSeasonalGames[event - 1]);
                row["reward_amount_1"] = 10 - 3 * i;
                row["reward_target_2"] = "Cash";
                row["reward_id_2"] = 0;
                row["reward_amount_2"] = 300 - 100 * i;
                row["reward_target_3"] = "MineTicket";
                row["reward_id_3"] = 0;
                row["reward_amount_3"] = 3 - i;
            } else {
                // First place wins a look of the first hero.
                row["skin_reward"] = i == 0 ? "103" : "";
                row["tag_reward"] = i < 2 ? "1" : "";
                // 3000, 2000 and 1000 from the best band down; a fourth band would come to 0 by
                // this formula.
                row["dia_reward"] = 3000 - 1000 * i;
            }
            rows.push_back(std::move(row));
        }
    return rows;
}

}  // namespace

// Builds the whole set anew on each call. Rows refer to each other by id (tracks, buffs, mini-game
// content), so an id changed in one table must be changed in those that name it. The per-event
// loops also index name lists by id - 1, so raising a count in EventRules.h needs a longer list
// here, or the loop reads past its end.
json::object eventTables() {
    json::object set;
    set["achieve_reward"] = achieveTracks();

    json::array seasonal, seasonalShop;
    for (int id = 1; id <= kSeasonalCount; ++id) {
        seasonal.push_back(json::object{{"id", id},
                                        {"mini_game_type", kSeasonalGames[id - 1]},
                                        {"mini_game_content_id", id},
                                        {"achieve_reward_id", 1},
                                        {"mission_id", 1},
                                        {"mini_game_mission_id", 1},
                                        {"target_hero_id", "2 3 4 8"},
                                        {"normal_growth_buff_id", 1},
                                        {"awaken_growth_buff_id", 2},
                                        {"shop_product_id", "9301 9201"}});
        // No currency is given, so these rows carry only the number in "cost".
        for (auto& r : shopRows("seasonal_event_id", id, true, nullptr, nullptr)) seasonalShop.push_back(r);
    }
    set["seasonal_model"] = std::move(seasonal);
    set["seasonal_shop_model"] = std::move(seasonalShop);
    // The ids are those that the seasonal rows name: 1 as the normal growth buff and 2 as the
    // awaken growth buff. Each value text holds five numbers separated by spaces.
    set["seasonal_buff_model"] =
        json::array{json::object{{"id", 1}, {"buff_type", "ReturnMagicite"}, {"value", "0.01 0.02 0.03 0.04 0.05"}},
                    json::object{{"id", 2}, {"buff_type", "SeasonalEventToken"}, {"value", "0.02 0.04 0.06 0.08 0.1"}}};
    set["seasonal_daily_ranking_reward_model"] = eventRankingRows(true);
    set["seasonal_all_ranking_reward_model"] = eventRankingRows(false);
    // A single object, not an array of rows: scoreOf() reads a score source straight from it by
    // key, and eventRows() would return nothing for it. addSeasonalScore() multiplies the entry by
    // its count, so four "minigame_score" plays add 20 points. A source missing here adds none.
    set["seasonal_score_model"] = json::object{
        {"token_score", 1}, {"minigame_score", 5}, {"repeat_mission_score", 3}, {"daily_mission_score", 2}};

    // The first dungeon's story: its opening, and a scene on its third floor. Event stories have ids of their own,
    // outside the main story's.
    constexpr int kDungeonCutscene = 10101, kDungeonFloorCutscene = 10102;
    const char* dungeonGames[] = {"BlueMarble", "Mooncake"};
    json::array dungeon, dungeonShop, floors;
    for (int id = 1; id <= kDungeonCount; ++id) {
        // The content ids run on from the seasonal events' 1 to 3, giving 4 and 5, which are the
        // ids on the board and mooncake rows below.
        dungeon.push_back(json::object{{"id", id},
                                       {"mini_game_type", dungeonGames[id - 1]},
                                       {"mini_game_content_id", 3 + id},
                                       {"achieve_reward_id", 2},
                                       {"mission_id", 2},
                                       {"mini_game_mission_id", 2},
                                       {"normal_growth_buff_id", 1},
                                       {"awaken_growth_buff_id", 2},
                                       {"shop_product_id", "9201 9211 9212"},
                                       {"cutscene_id", id == 1 ? kDungeonCutscene : 0},
                                       {"lobby_bg_key", "bg_event_dungeon"},
                                       {"lobby_bgm_key", "bgm_event_dungeon"},
                                       {"dungeon_bg_key", "bg_event_dungeon_battle"},
                                       {"dungeon_bgm_key", "bgm_event_dungeon_battle"}});
        for (auto& r : shopRows("dungeon_event_id", id, true, "DungeonEventTokenA", "DungeonEventTokenB"))
            dungeonShop.push_back(r);
        // Must run inside the event loop, straight after this event's rows are added, so that
        // back() is this dungeon's last item. It replaces the DungeonEventTokenB that shopRows()
        // put there.
        dungeonShop.back().as_object()["cost_type"] = "Cash";
        // Each floor is guarded by one of the stage bosses.
        constexpr int kFloorBosses[] = {201, 202, 204, 203, 205};
        for (int floor = 1; floor <= 5; ++floor) {
            // Boss stats grow with the square of the floor while token rewards grow in step with
            // it. Floor 3 has scale 9, so its boss has 7200 attack and 180000 health, and the
            // floor gives 30 tokens.
            int64_t scale = floor * floor;
            // The stats and both reward amounts are written as text. "open_floor" is the number of
            // the floor before, so floor 1 has 0, which is no floor's number. The token's
            // "reward_id" is the dungeon's id, which keeps the two dungeons' rewards apart.
            floors.push_back(json::object{{"id", id},
                                          {"floor", floor},
                                          {"monster_id", kFloorBosses[floor - 1]},
                                          {"level", 5 * floor},
                                          {"boss_atk", std::to_string(800 * scale)},
                                          {"boss_hp", std::to_string(20000 * scale)},
                                          {"boss_def", std::to_string(100 * scale)},
                                          {"boss_pen", std::to_string(50 * scale)},
                                          {"open_floor", floor - 1},
                                          {"bonus_hero_id", floor % 2 ? "2 5" : "3 4"},
                                          {"reward_type", "DungeonEventTokenA"},
                                          {"reward_id", id},
                                          {"reward_amount", std::to_string(10 * floor)},
                                          {"first_reward_type", "Cash"},
                                          {"first_reward_id", 0},
                                          {"first_reward_amount", std::to_string(100 * floor)},
                                          {"cutscene_id", id == 1 && floor == 3 ? kDungeonFloorCutscene : 0}});
        }
    }
    set["dungeon_model"] = std::move(dungeon);
    set["dungeon_shop_model"] = std::move(dungeonShop);
    set["dungeon_floor_model"] = std::move(floors);
    // Unlike the seasonal table, both rows have the same buff type; the second, named by the
    // dungeons as their awaken growth buff, is double the first at each step.
    set["dungeon_buff_model"] =
        json::array{json::object{{"id", 1}, {"buff_type", "DungeonEventToken"}, {"value", "0.05 0.1 0.15 0.2 0.25"}},
                    json::object{{"id", 2}, {"buff_type", "DungeonEventToken"}, {"value", "0.1 0.2 0.3 0.4 0.5"}}};
    set["dungeon_score_model"] = json::object{
        {"token_score", 1}, {"minigame_score", 4}, {"repeat_mission_score", 3}, {"daily_mission_score", 2}};

    // Mini-games, by the content id their event names: 1 roulette, 2 oven, 3 star machine, 4 board, 5 mooncake.
    set["miniGame_const_model"] =
        json::object{{"id", 1}, {"oven_small_count", 3}, {"oven_max_count", 10}, {"ticket_per_oven_count", 1}};
    // The first argument here and in the calls below is the content id and the second the number
    // of rows. Eight rows give weights from 45 down to 10, 220 in all.
    set["miniGame_roulette_model"] = weightedRows(1, 8);
    set["miniGame_oven_model"] = weightedRows(2, 4);
    set["miniGame_oven_reward_model"] = json::array{with(reward("Cash", 0, 500), {{"id", 2}})};
    set["miniGame_starmachine_model"] = weightedRows(3, 5);
    // Every fifth cell gives a flat 50 Cash and the rest 1000 Magicite times the cell number, so
    // cell 4 gives 4000, cell 5 gives 50 Cash and cell 6 gives 6000.
    json::array board;
    for (int cell = 1; cell <= 20; ++cell)
        board.push_back(with(reward(cell % 5 == 0 ? "Cash" : "Magicite", 0, cell % 5 == 0 ? 50 : 1000 * cell),
                             {{"id", 4}, {"slot_id", cell}}));
    set["miniGame_bluemarble_model"] = std::move(board);
    set["miniGame_bluemarble_reward_model"] = json::array{with(reward("GachaTicket", 0, 3), {{"id", 4}})};
    set["miniGame_mooncake_model"] = weightedRows(5, 8);

    const char* boosts[] = {"ReturnMagiciteBonus", "MagiciteDungeonBonus", "SoulDungeonBonus", "FlyIslandBonus",
                            "CorvaneDash"};
    json::array boostRows;
    // The id is the place in the list above, counted from 1, and the loop bound must match the
    // list's length. Only the first boost has 1.5; the others have 1.25.
    for (int type = 1; type <= 5; ++type)
        boostRows.push_back(
            json::object{{"id", type}, {"boost_type", boosts[type - 1]}, {"boost_value", type == 1 ? 1.5 : 1.25}});
    set["boost_model"] = std::move(boostRows);
    set["hot_time_model"] = json::array{
        json::object{{"id", kHotTimeId}, {"mail_id", 1}, {"banner_key", "hottime_1.png"}, {"is_community", true}}};
    // Hot-time amounts are big numbers, written as text.
    set["hot_time_reward_model"] = json::array{
        json::object{
            {"id", kHotTimeId}, {"reward_idx", 1}, {"reward_type", "Cash"}, {"reward_id", 0}, {"reward_amount", "300"}},
        json::object{{"id", kHotTimeId},
                     {"reward_idx", 2},
                     {"reward_type", "Magicite"},
                     {"reward_id", 0},
                     {"reward_amount", "50000"}}};

    // Short events: 1 mining, 2 trading, 3 bingo; each game's tables under the event's own id.
    const char* shortGames[] = {"Mining", "Trading", "Bingo"};
    json::array shortRows, shortShop, score;
    for (int id = 1; id <= kShortCount; ++id) {
        // The product list is text separated by spaces: the event's own product first, then 9100,
        // which all short events share. Event 2 has "9102 9100".
        shortRows.push_back(json::object{{"id", id},
                                         {"mini_game_type", shortGames[id - 1]},
                                         {"mini_game_content_id", id},
                                         {"shop_product_id", std::to_string(9100 + id) + " 9100"}});
        for (auto& r : shopRows("short_event_id", id, false, "ShortEventToken", "Cash")) shortShop.push_back(r);
        // Nine rows an event: the three rewards of a day share one score, 100 times the day, so
        // day 2 has 100 Cash, 4000 Magicite and 6000 Magicite all at 200.
        for (int day = 1; day <= 3; ++day)
            for (int idx = 1; idx <= 3; ++idx)
                score.push_back(with(reward(idx == 1 ? "Cash" : "Magicite", 0, idx == 1 ? 100 : 2000 * idx),
                                     {{"id", id}, {"day", day}, {"idx", idx}, {"score", 100 * day}}));
    }
    set["short_model"] = std::move(shortRows);
    set["short_shop_model"] = std::move(shortShop);
    // Each of these tables serves one short game, so its event id is written as a constant: 1 in
    // the mining rows, 2 in trading and 3 in bingo. Reordering the games above means changing
    // those constants too.
    json::array shortFloors, normal, special, trading, bingo;
    for (int floor = 1; floor <= 3; ++floor) {
        shortFloors.push_back(
            with(reward("Cash", 0, 100 * floor), {{"id", 1}, {"floor", floor}, {"pass_available", 1}}));
        // The fourth find is the empty one, with type "None" and amount 0, but it is still a row
        // with a weight of its own.
        for (int idx = 1; idx <= 4; ++idx) {
            auto find = idx == 4 ? json::object{{"reward_type", "None"}, {"reward_id", 0}, {"reward_value", 0}}
                                 : reward(idx == 1 ? "GachaTicket" : "Magicite", 0, idx == 1 ? 1 : 5000 * floor);
            // All four rows have the same "weight", while "view_weight" differs: 300, 200, 100 and
            // 400 for idx 1 to 4, 1000 together. The two are separate columns, and changing one
            // does not change the other.
            special.push_back(with(std::move(find), {{"id", 1},
                                                     {"floor", floor},
                                                     {"idx", idx},
                                                     {"weight", 10},
                                                     {"view_weight", idx == 4 ? 400 : 100 * (4 - idx)}}));
        }
        // Price and Magicite both grow with floor and idx: on floor 2, idx 2 costs 40 and gives
        // 12000. The third offer is the special one, a single PickHero with id 1, which costs 60
        // on that floor.
        for (int idx = 1; idx <= 3; ++idx) {
            trading.push_back(with(
                reward(idx == 3 ? "PickHero" : "Magicite", idx == 3 ? 1 : 0, idx == 3 ? 1 : 3000 * floor * idx),
                {{"id", 2}, {"floor", floor}, {"idx", idx}, {"cost", 10 * floor * idx}, {"is_special", idx == 3}}));
        }
    }
    // The bingo has six boards; each line of a board pays, and idx 12 is the board's sticker.
    for (int floor = 1; floor <= 6; ++floor)
        for (int idx = 1; idx <= 12; ++idx)
            bingo.push_back(
                with(reward(idx == 12 ? "GachaTicket" : "Magicite", 0, idx == 12 ? 2 : 1000 * idx, "reward_amount"),
                     {{"id", 3}, {"floor", floor}, {"idx", idx}}));
    // Stands outside the floor loop because these rows have no "floor" key: one list serves the
    // whole game. The smaller the amount, the heavier the row: 500 weighs 30, 1000 weighs 20 and
    // 1500 weighs 10.
    for (int idx = 1; idx <= 3; ++idx)
        normal.push_back(with(reward("Magicite", 0, 500 * idx), {{"id", 1}, {"idx", idx}, {"weight", 40 - 10 * idx}}));
    // The arrays are moved into the set, so nothing may be added to them from here on.
    set["short_floor_model"] = std::move(shortFloors);
    set["short_miniGame_reward_normal_model"] = std::move(normal);
    set["short_miniGame_reward_special_model"] = std::move(special);
    set["short_score_model"] = std::move(score);
    set["short_miniGame_trading_model"] = std::move(trading);
    set["short_bingo_model"] = std::move(bingo);
    // The set sits under an inner "event" key, and eventRows() and scoreOf() both look for that
    // key inside the table of the same name.
    return json::object{{"event", std::move(set)}};
}

// Nested like the event set, a named set holding its tables. The three items cost 50, 100 and 150;
// the first two can be bought ten times and the last only once.
json::object holidayTables() {
    json::array shop;
    const char* types[] = {"Magicite", "GachaTicket", "Cash"};
    for (int shopId = 1; shopId <= 3; ++shopId)
        shop.push_back(json::object{{"holiday_event_id", kHolidayId},
                                    {"shop_id", shopId},
                                    {"reward_type", types[shopId - 1]},
                                    {"reward_id", 0},
                                    {"reward_value", shopId == 1   ? 20000
                                                     : shopId == 2 ? 1
                                                                   : 100},
                                    {"cost", 50 * shopId},
                                    {"max_buy_count", shopId == 3 ? 1 : 10}});
    json::array model{json::object{{"id", kHolidayId},
                                   {"daily_point", 500},
                                   {"package_key", "02Resource/UI/loadImg/banner/holiday_package_1.png"},
                                   {"banner_url", "02Resource/UI/loadImg/banner/holiday_shop_1.png"},
                                   {"is_package", 1}}};
    return json::object{{"holiday_event", json::object{{"model", std::move(model)}, {"shop_model", std::move(shop)}}}};
}

// Scans the table in order and returns pointers to the rows themselves, not copies, so they are
// good only while the call's table stays unchanged. A missing set, a missing table or one that is
// not an array gives an empty list. An empty key list matches every row.
std::vector<const json::object*> eventRows(Call& call, std::string_view table,
                                           std::initializer_list<std::pair<const char*, int64_t>> keys) {
    std::vector<const json::object*> out;
    auto& set = call.table("event");
    auto* tables = set.if_contains("event");
    if (!tables || !tables->is_object()) return out;
    auto* rows = tables->as_object().if_contains(table);
    if (!rows || !rows->is_array()) return out;
    for (auto& value : rows->as_array()) {
        // Expects each element to be an object; as_object() throws on anything else.
        auto& r = value.as_object();
        bool match = true;
        // The fallback -99999 keeps a row that lacks the key from matching a wanted 0. All keys
        // must match, and once one fails the rest are not read.
        for (auto& [key, want] : keys) match = match && intAt(r, key, -99999) == want;
        if (match) out.push_back(&r);
    }
    return out;
}

const json::object* eventRow(Call& call, std::string_view table,
                             std::initializer_list<std::pair<const char*, int64_t>> keys) {
    // Collects every match and keeps the first, so if rows share the same keys the earliest in the
    // table wins.
    auto rows = eventRows(call, table, keys);
    return rows.empty() ? nullptr : rows.front();
}

}  // namespace sandbox
