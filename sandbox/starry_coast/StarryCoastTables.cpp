// The starry coast of the game server: its tables (the constants, a map for each relic type and difficulty, the
// tiles, obstacles, relic and reward pools, the research and its levels) and the player's coast record, which holds
// the shovels, gun charges and coins.
#include <string>

#include "server/Sandbox.h"

namespace sandbox {

// Reads the tables from its argument, so it can be handed the result of coastTables directly,
// without a Call.
void makeVeteranCoastMap(json::object& account, const json::object& tables, Chance& chance);
void installStarryCoastActions(Server& server);

// Shovels, gun charges, coins, the shovel clock and the list of cleared maps all live in this one
// record.
json::object& starryCoastRecord(Call& call) { return call.state("player_starry_coast"); }

namespace {

constexpr int kMaxShovel = 10;
// Counted in the units of the server's clock. Ten shovels come back from none in 10 * 1800 =
// 18000.
constexpr int kShovelTick = 1800;
// The position plus one is the type's number, which goes into the map, pool and relic ids. A
// change of order would therefore give existing ids another meaning.
constexpr const char* kStarryCoastTypes[] = {"Cancer", "Aries", "Libra", "Aquarius"};
// From lowest to highest. The names must stay the same as those that difficultyValue compares
// with.
constexpr const char* kStarryCoastDifficulties[] = {"Easy", "Normal", "Hard", "VeryHard"};

/// Map ids: the type's number times ten plus the difficulty; each difficulty opens after the one below.
int mapId(int type, int difficulty) { return type * 10 + difficulty; }

// One research in short form. The levels run from 0 to the top level, and the effect at each is
// base + perLevel * level.
struct Research {
    int id;
    const char* type;
    int unlockId, unlockLevel;
    int levels;
    int perLevel;
    int base;
};

// A negative step lowers the value: "SweepCost" runs 5, 4, 3, 2 over its levels 0 to 3.
constexpr Research kResearch[] = {
    {1, "MaxHp", 0, 0, 5, 2, 20},
    {2, "GetCoastShovel", 0, 0, 5, 1, 0},
    {3, "SweepCost", 0, 0, 3, -1, 5},
    {4, "SweepDifficulty", 0, 0, 4, 1, 0},
    {5, "AddCoastGunDamage", 2, 2, 3, 1, 1},
    {6, "AddTileArrange", 0, 0, 1, 1, 0},
};

json::object coastTables() {
    json::array maps, pools, rewards, research, levels;
    // Makes sixteen maps and four pools. Cancer Normal becomes map 12, with 5 rewards, 2 obstacles
    // of the first kind and 1 of the second, and opens after map 11.
    for (int t = 0; t < 4; ++t) {
        int type = t + 1;
        for (int d = 1; d <= 4; ++d)
            maps.push_back(json::object{{"id", mapId(type, d)},
                                        {"relic_type", kStarryCoastTypes[t]},
                                        {"difficulty", kStarryCoastDifficulties[d - 1]},
                                        {"unlock_map_id", d == 1 ? 0 : mapId(type, d - 1)},
                                        {"map_type", 1 + (d - 1) % 2},
                                        {"tile_id", 1 + t % 2},
                                        {"reward_count", 3 + d},
                                        {"obstacle_1_count", d},
                                        {"obstacle_2_count", d / 2},
                                        {"relic_pool_id", type},
                                        {"relic_count", 3}});
        // Tier one and two of the type's relic.
        pools.push_back(json::object{{"id", type}, {"relic_id", type * 100 + 1}, {"weight", 70}});
        // The two weights of a type add up to 100, so layOut picks the first tier in 70 rolls of
        // 100 and the second in 30.
        pools.push_back(json::object{{"id", type}, {"relic_id", type * 100 + 2}, {"weight", 30}});
    }
    // The reward types must be names the wallet can grant, as hit passes them straight to
    // call.grant.
    for (auto [target, value, weight] :
         {std::tuple{"CoastCoin", 5, 50}, std::tuple{"Magicite", 20000, 30}, std::tuple{"CoastShovel", 1, 20}})
        rewards.push_back(
            json::object{{"id", 1}, {"reward_type", target}, {"reward_value", value}, {"weight", weight}});
    for (auto& r : kResearch) {
        research.push_back(json::object{
            {"id", r.id}, {"research_type", r.type}, {"unlock_id", r.unlockId}, {"unlock_level", r.unlockLevel}});
        // Starts at 0, so a research not yet raised has a value and a price too. For three levels
        // the prices are 20, 40, 60 and, at the top, 0, where no raise is left to pay for.
        for (int level = 0; level <= r.levels; ++level)
            levels.push_back(json::object{{"research_id", r.id},
                                          {"level", level},
                                          {"stat_value", r.base + r.perLevel * level},
                                          {"level_up_cost", level < r.levels ? 20 * (level + 1) : 0}});
    }
    // The lists are moved in here and are empty afterwards, so rows have to be added above this
    // point.
    json::object set{
        {"const", json::object{{"relic_piece_count", 5},
                               {"default_hp", 20},
                               {"max_coast_shovel", kMaxShovel},
                               {"coast_shovel_tick", kShovelTick},
                               {"init_coast_shovel", kMaxShovel},
                               {"init_coast_gun", 0},
                               {"buy_coast_shovel_count", 3},
                               {"buy_coast_shovel_amount", 5},
                               {"buy_coast_shovel_cost", 100}}},
        {"map", std::move(maps)},
        {"tile", json::array{json::object{{"id", 1}, {"hp", 1}}, json::object{{"id", 2}, {"hp", 2}}}},
        {"obstacle", json::array{json::object{{"id", 1}, {"max_hp", 2}}, json::object{{"id", 2}, {"max_hp", 3}}}},
        {"relic_pool", std::move(pools)},
        {"reward_pool", std::move(rewards)},
        {"research", std::move(research)},
        {"research_level", std::move(levels)}};
    return json::object{{"starry_coast_model_set", std::move(set)}};
}

json::object& coast(Call& call) { return starryCoastRecord(call); }

void makeCoast(json::object& account, SampleContext& sample) {
    if (sample.veteran()) {
        // Seven shovels of ten with the next one due, two gun charges, coins for a research level; Cancer Normal
        // cleared.
        account["player_starry_coast"] = json::object{{"coast_coin", 40},
                                                      {"coast_shovel", 7},
                                                      {"coast_gun", 2},
                                                      {"last_coast_shovel_at", sample.now - 600},
                                                      {"clear_map_list", "11 12"},
                                                      {"buy_coast_shovel_count", 0},
                                                      {"daily_refresh_at", 0}};
        // Built from the same tables that are served, so the ids and hp on the board agree with
        // them.
        makeVeteranCoastMap(account, coastTables(), sample.chance);
        // A sweep costs four shovels and takes Normal maps; research 5 waits for research 2, research 6 is at its top.
        account["player_starry_coast_research"] =
            json::array{json::object{{"research_id", 3}, {"level", 1}}, json::object{{"research_id", 4}, {"level", 2}},
                        json::object{{"research_id", 6}, {"level", 1}}};
    } else {
        // A new player gets no map here: the first visit to the page lays it out.
        account["player_starry_coast_research"] = json::array{};
        account["player_starry_coast"] = json::object{{"coast_coin", 0},      {"coast_shovel", kMaxShovel},
                                                      {"coast_gun", 0},       {"last_coast_shovel_at", sample.now},
                                                      {"clear_map_list", ""}, {"buy_coast_shovel_count", 0},
                                                      {"daily_refresh_at", 0}};
    }
}

}  // namespace

// Puts the tables, the sample accounts, the three currencies and the actions in place. Each
// currency is a field of the coast record, so a grant or spend through the wallet changes what the
// page shows.
void installStarryCoast(Server& server) {
    server.table("starry_coast", coastTables);
    server.sample(makeCoast);
    auto holding = [](const char* key) {
        // The key is copied into a string that each function captures by value, since they are
        // called long after this one has returned.
        std::string k = key;
        return Wallet::Holding{.balance = [k](Call& call, int) { return Amount(intAt(coast(call), k)); },
                               .change =
                                   [k](Call& call, int, Amount d) {
                                       // The record is looked up on every call and never kept, as
                                       // the account may have moved in between.
                                       auto& c = coast(call);
                                       // Adds the whole part of the change with no upper cap. Five
                                       // shovels bought on top of 8 make 13, and none come back by
                                       // time until fewer than ten are left.
                                       c[k] = intAt(c, k) + d.whole();
                                   },
                               .bean = [](Call& call, int) -> std::optional<json::value> { return coast(call); }};
    };
    // These names are the ones used by pay, by the grants and by the reward types in the table, so
    // they have to change together.
    server.wallet().define("CoastShovel", holding("coast_shovel"));
    server.wallet().define("CoastGun", holding("coast_gun"));
    server.wallet().define("CoastCoin", holding("coast_coin"));
    installStarryCoastActions(server);
}

}  // namespace sandbox
