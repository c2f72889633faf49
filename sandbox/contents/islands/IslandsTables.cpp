// The islands table (a season of twelve layers in two difficulties) and the islands share of the sample accounts.
#include <string>

#include "contents/islands/IslandsRules.h"
#include "heroes/HeroRules.h"
#include "others/PlayerNames.h"

namespace sandbox {

namespace {

// Each constant travels as text, numbers included, so a reader of the table has to convert the
// value itself.
json::object constRow(const char* field, const std::string& value) {
    return json::object{{"field", field}, {"value", value}};
}

// Figures that the server code also uses are formatted from the constants in IslandsRules.h, so
// the table and the rules cannot drift apart. The rest are literals that live here alone.
json::array islandsConstants() {
    json::array rows;
    auto add = [&](const char* f, const std::string& v) { rows.push_back(constRow(f, v)); };
    add("default_max_hero_battle", "6");
    add("default_max_team_battle", "0");
    add("max_team_battle", "3");
    add("dying_init_hp_ratio", "0.2");
    add("dying_damage_mul", "1.3");
    add("hero_attack_island_req_hp_ratio", "0.1");
    // std::to_string on a double writes six decimals, so 0.3 goes out as "0.300000" while the
    // literal ratios around it stay short, like "0.2". A reader has to parse the number and not
    // compare the text.
    add("heal_pill_recover_ratio", std::to_string(kIslandsHealPillRatio));
    add("fire_beat_wind", "1.2");
    add("wind_beat_earth", "1.2");
    add("earth_beat_water", "1.2");
    add("water_beat_fire", "1.2");
    add("meleedealer_deat_supporter", "1.15");
    add("supporter_deat_tanker", "1.15");
    add("tanker_deat_rangedealer", "1.15");
    add("rangedealer_deat_meleedealer", "1.15");
    add("offline_income_max_hour", std::to_string(kIslandsIncomeCapHours));
    add("vip_offline_income_max_hour", "24");
    add("attack_duration", "30");
    add("daily_refresh_ticket_num", std::to_string(kIslandsDailyTickets));
    add("daily_buy_ticket_need_cash", std::to_string(kIslandsTicketPrice));
    add("daily_buy_ticket_max_count", std::to_string(kIslandsTicketsPerDay));
    add("isl_pass_add_exp", "100");
    add("isl_pass_add_exp_cash", "100");
    add("isl_pass_weekly_exp_limit", "2000");
    // This literal has to name the same moment as kIslandsFirstSeasonStart: 1767132000 is
    // 2025-12-30 22:00 UTC, which is 06:00 the next morning on a clock eight hours ahead. Changing
    // one without the other makes the table and islandsSeasonAt disagree on every season.
    add("season_first_start_at", "2025-12-31 06:00:00");
    add("season_duration_days", std::to_string(kIslandsSeasonDays));
    add("season_settle_lead_hours", std::to_string(kIslandsSettleHours));
    add("isl_hero_atkspd_max", "300");
    add("isl_hero_skill_prob_max", "0.6");
    add("reset_hero_used_each", "2");
    add("free_heal_daily_max_times", std::to_string(kIslandsFreeHealsPerDay));
    add("immune_to_the_same_type_of_control", "3");
    add("swap_daily_max_times", "3");
    add("swap_cost_cash", "500");
    add("hero_concentrate_collect_cash_reward", "50");
    return rows;
}

/// Guards of a layer: three heroes of the table, changing from layer to layer.
std::string guardsOf(int layer) {
    // The three remainders keep the ids in separate ranges (30 to 39, 40 to 47, 20 to 25), so a
    // layer never has the same guard twice. Layer 4 gives "34 44 24", and the sample's wounded
    // guards on island 104 are heroes 34 and 44 of that list, so a change here has to be followed
    // there.
    int a = 30 + layer % 10, b = 40 + layer % 8, c = 20 + layer % 6;
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
}

}  // namespace

// The inverse of the id formula in islandsTables: 101 gives 1 and 112 gives 12. Nothing is refused
// outside that range (100 gives 0, 113 gives 13), so a caller that needs an existing island has to
// look it up with islandsStage.
int islandsLayerOf(int64_t islandId) { return static_cast<int>(islandId - kIslandsFirstId + 1); }

// Fills one array per sub-table, then moves them all into a single set under "islands_model_set",
// the path islandsStage reads. The rows refer to one another by island id and by reward group, so
// the loop over the layers writes the related ones together.
json::object islandsTables() {
    json::array stages, rewards, contents, atk, equipment, captains;
    // One pass writes everything that belongs to an island: its stage row, its reward row, the
    // four content lines that row points to, and a captain where there is one.
    for (int layer = 1; layer <= kIslandsLayers; ++layer) {
        int id = kIslandsFirstId + layer - 1;
        // Party slots 1, 2 and 3 open at layers 1, 4 and 7, with six heroes a slot.
        int teams = layer >= 7 ? 3 : layer >= 4 ? 2 : 1;
        // Most guard figures grow by integer division, so they rise in steps and not with each
        // layer. Layer 7 gives three parties and 18 heroes, grade 1 + 7/3 = 3, awaken 7/6 = 1,
        // tier 1 + 7/4 = 2 and level 70, with attack at 1.7 and life at 2.05. The change from
        // layer 6 to 7 also switches the big island, the difficulty and the rarity.
        stages.push_back(json::object{{"small_islands_id", id},
                                      {"small_islands_resource", 1 + layer % 4},
                                      {"big_islands_id", layer <= 6 ? 1 : 2},
                                      {"islands_difficulty", layer <= 6 ? 1 : 2},
                                      {"max_hero_battle", 6 * teams},
                                      {"max_team_battle", teams},
                                      {"monster_list", guardsOf(layer)},
                                      {"monster_name", "Guard"},
                                      {"monster_grade", 1 + layer / 3},
                                      {"monster_awaken", layer / 6},
                                      {"monster_equipment_tier", 1 + layer / 4},
                                      {"monster_equipment_rarity", layer <= 6 ? "Rare" : "Epic"},
                                      {"monster_reveal", layer * 2},
                                      {"monster_emblem", layer / 2},
                                      {"monster_concentrate", layer / 4},
                                      {"monster_level", 10 * layer},
                                      {"preset_0_crest_id_1", 0},
                                      {"preset_0_crest_id_2", 0},
                                      {"preset_0_crest_id_3", 0},
                                      {"preset_0_crest_id_4", 0},
                                      // The layers up to the veteran's next island are guarded weakly enough to
                                      // be taken; from there on the guards grow.
                                      {"atk_multiplier", layer <= 4 ? -0.9 : 1.0 + 0.1 * layer},
                                      {"def_multiplier", layer <= 4 ? -0.9 : 1.0 + 0.1 * layer},
                                      {"life_multiplier", layer <= 4 ? -0.95 : 1.0 + 0.15 * layer},
                                      {"penetration_multiplier", 1.0},
                                      {"atkspd_multiplier", 1.0},
                                      {"crit_prob_multiplier", 1.0},
                                      {"crit_mag_multiplier", 1.0},
                                      {"skill_prob_multiplier", 1.0},
                                      {"order_no", layer}});
        // The two rewards are group ids into the content rows below, not amounts. Island 101
        // points to groups 1101 and 2101; the thousands keep the first-capture groups (1101 to
        // 1112) apart from the repeat ones (2101 to 2112).
        rewards.push_back(json::object{{"big_islands_id", layer <= 6 ? 1 : 2},
                                       {"small_islands_id", id},
                                       {"first_capture_reward", 1000 + id},
                                       {"continue_capture_reward", 2000 + id}});
        // The serial starts again for each island but runs on across its two groups: the
        // first-capture lines get 1 to 3 and the repeat line gets 4. The lambda below counts it up
        // by reference, so both have to stay inside the loop.
        int serial = 0;
        auto line = [&](int group, const char* type, int rewardId, int amount) {
            contents.push_back(json::object{{"id", group},
                                            {"reward_type", type},
                                            {"reward_id", rewardId},
                                            {"reward_amount", amount},
                                            {"serial", ++serial}});
        };
        // Coins and points grow with the layer: layer 12 pays 1200 coins and 240 points at first,
        // then 360 coins on a repeat. The stone's id cycles through 1 to 3, so layer 1 gives stone
        // 2 and layer 3 gives stone 1.
        line(1000 + id, "IslLgCoin", 0, 100 * layer);
        line(1000 + id, "IslOccupyPoint", 0, 20 * layer);
        line(1000 + id, "IslMeteorStone", 1 + layer % 3, 2);
        line(2000 + id, "IslLgCoin", 0, 30 * layer);
        // Every island but the last has a captain of its own.
        if (layer < kIslandsLayers)
            captains.push_back(json::object{{"small_islands_id", id},
                                            {"big_islands_id", layer <= 6 ? 1 : 2},
                                            {"gender", layer % 2 ? "Male" : "Female"},
                                            {"set_skin", 0},
                                            {"hair_idx", 101 + layer % 3},
                                            {"hair_color", 301 + layer % 4},
                                            {"eye_idx", 101},
                                            {"eye_color", 401 + layer % 3}});
    }
    // These bonuses hang on islands 101, 104 and 108. The veteran sample, cleared up to 103, has
    // passed the first of them and carries the matching 0.05 in player_islands_atk, so the two
    // values have to change together.
    atk.push_back(json::object{{"id", 1}, {"small_islands_id", 101}, {"effect", "Atk"}, {"value", 0.05}});
    atk.push_back(json::object{{"id", 2}, {"small_islands_id", 104}, {"effect", "Atk"}, {"value", 0.1}});
    atk.push_back(json::object{{"id", 3}, {"small_islands_id", 108}, {"effect", "Atk"}, {"value", 0.2}});
    // This row gives island 105 tier 3 and "Epic", where the stage row's own formula comes to tier
    // 1 + 5/4 = 2 and "Rare".
    equipment.push_back(json::object{{"small_islands_id", 105},
                                     {"monster_equipment_tier", 3},
                                     {"monster_equipment_rarity", "Epic"},
                                     {"preset_0_crest_value_prob_id_1", 0},
                                     {"preset_0_crest_value_prob_id_2", 0},
                                     {"preset_0_crest_value_prob_id_3", 0}});
    // Despite their names, min_layer and max_layer hold island ids, not layers 1 to 12. The bands
    // are the two big islands, and each rolls back to its own first island: 101 for 101 to 106,
    // 107 for 107 to 112.
    json::array retreat{
        json::object{{"id", 1}, {"min_layer", 101}, {"max_layer", 106}, {"roll_back", 101}},
        json::object{{"id", 2}, {"min_layer", 107}, {"max_layer", 112}, {"roll_back", 107}},
    };
    // The last two parameters default to an empty objective and 0, which is how a row without an
    // unlock condition is written. bought_count is 0 in every row because the table is the same
    // for all accounts; the sample keeps its purchases in the state's "shop_bought".
    auto shop = [](int id, const char* reward, int rewardId, int value, const char* cost, int costId, int price,
                   int limit, const char* refresh, int order, const char* objective = "", int objectiveValue = 0) {
        return json::object{{"id", id},
                            {"shop_type", "Islands"},
                            {"reward_type", reward},
                            {"reward_id", rewardId},
                            {"reward_value", value},
                            {"cost_type", cost},
                            {"cost_id", costId},
                            {"cost", price},
                            {"buy_count", limit},
                            {"refresh_type", refresh},
                            {"bought_count", 0},
                            {"objective", objective},
                            {"objective_value", objectiveValue},
                            {"order", order}};
    };
    // The row id is the key under which purchases are counted, so ids must stay unique and stable.
    // Row 4 pairs the "Always" refresh with a buy count of 0, while the other rows carry a real
    // limit. Row 6 is the one with an objective, tied to island 108.
    json::array shopRows{
        shop(1, "IslHealPill", 0, 1, "IslLgCoin", 0, 50, 3, "Limited", 1),
        shop(2, "IslUndyingItem", 0, 1, "IslMeteorStone", 2, 2, 2, "Limited", 2),
        shop(3, "IslTicket", 0, 1, "Cash", 0, 60, 5, "Daily", 3),
        shop(4, "IslShell", 0, 10, "Mana", 0, 5000, 0, "Always", 4),
        shop(5, "IslRarePowerStar", 0, 1, "IslLgCoin", 0, 300, 1, "Limited", 5),
        shop(6, "IslPearlOrb", 0, 1, "IslLgCoin", 0, 100, 2, "Weekly", 6, "SeasonClearIslands", 108),
        shop(7, "HeroSkin", 101, 1, "IslLgCoin", 0, 800, 1, "Limited", 7),
        shop(8, "PickHero", 1, 1, "IslLgCoin", 0, 200, 1, "Limited", 8),
    };
    // ban_details is text whose meaning depends on ban_type: a hero id written as a string in the
    // first row, the name of an effect in the second.
    json::array ban{json::object{{"id", 1}, {"ban_type", "Hero"}, {"ban_details", "58"}},
                    json::object{{"id", 2}, {"ban_type", "Buff"}, {"ban_details", "Silence"}}};
    json::array pass;
    // pass_exp is the same 100 in each row, the cost of that level and not a running total. The
    // coins rise from 25 at level 1 to 170 at level 30, and every fifth level swaps the ticket for
    // a power star.
    for (int level = 1; level <= kIslandsPassLevels; ++level)
        pass.push_back(json::object{{"content_id", 1},
                                    {"mail_id", 0},
                                    {"pass_exp", kIslandsPassExpPerLevel},
                                    {"level", level},
                                    {"reward1_type", "IslLgCoin"},
                                    {"reward1_id", 0},
                                    {"reward1_value", 20 + 5 * level},
                                    {"reward2_type", "IslHealPill"},
                                    {"reward2_id", 0},
                                    {"reward2_value", 1},
                                    {"reward3_type", level % 5 == 0 ? "IslRarePowerStar" : "IslTicket"},
                                    {"reward3_id", 0},
                                    {"reward3_value", 1}});
    json::array missions;
    // Rows with the same mission_id are the steps of one mission, ordered by idx, and the reward
    // follows the step: the three attack steps pay 30, 60 and 90 coins. The objective strings are
    // also the keys of the sample's "mission_counts", so renaming one means renaming both.
    auto mission = [&](int missionId, int idx, const char* objective, Words name, int value, int achievement) {
        missions.push_back(json::object{{"mission_id", missionId},
                                        {"idx", idx},
                                        {"objective", objective},
                                        {"objective_name", name.said()},
                                        {"objective_desc", ""},
                                        {"objective_value", value},
                                        {"reward_type", "IslLgCoin"},
                                        {"reward_id", 0},
                                        {"reward_value", 30 * idx},
                                        {"islands_pass_exp_value", 50},
                                        {"is_achievement", achievement},
                                        {"mail_id", 0}});
    };
    // Shared by the three attack steps. The {0} stays in the text as a placeholder and is not
    // filled in here.
    const Words attack{"Attack islands ({0} tiers left)", "进攻岛屿（剩余{0}个阶段）"};
    mission(1, 1, "IslandsAttack", attack, 1, 0);
    mission(1, 2, "IslandsAttack", attack, 3, 0);
    mission(1, 3, "IslandsAttack", attack, 5, 0);
    mission(2, 1, "IslandsHeal", {"Use a healing tonic", "使用一次补血玉浆"}, 1, 0);
    mission(3, 1, "IslandsIncomeClaim", {"Collect island income", "领取岛屿收益"}, 1, 0);
    mission(4, 1, "IslandsShopBuy", {"Trade at the island shop", "在岛屿商店购买物品"}, 2, 0);
    // The target of 12 is the number of layers written as a literal, so it has to follow
    // kIslandsLayers if that changes. This is the one mission marked as an achievement.
    mission(5, 1, "IslandsClear", {"Conquer islands", "征服岛屿"}, 12, 1);
    // One hero fights the islands with a row of its own: sturdier than elsewhere.
    json::object islandHero = heroRow(31);
    // islandHero is a copy of its own, so the doubled life stays in this table's "hero" rows and
    // the row heroRow gives elsewhere is untouched.
    islandHero["base_life"] = intOf(islandHero["base_life"]) * 2;
    // The arrays are moved from here on and must not be used again, so any new row has to be added
    // above this point. The mark tables are added afterwards because they need the finished set to
    // write into.
    json::object set{{"const", islandsConstants()},
                     {"pve_stage", std::move(stages)},
                     {"pve_stage_reward", std::move(rewards)},
                     {"pve_stage_reward_content", std::move(contents)},
                     {"pve_stage_atk", std::move(atk)},
                     {"pve_stage_equipment", std::move(equipment)},
                     {"pve_captain", std::move(captains)},
                     {"pve_stage_retreat", std::move(retreat)},
                     {"shop", std::move(shopRows)},
                     {"ban", std::move(ban)},
                     {"pass", std::move(pass)},
                     {"mission", std::move(missions)},
                     {"hero", json::array{std::move(islandHero)}}};
    addIslandsConcentrateTables(set);
    return json::object{{"islands_model_set", std::move(set)}};
}

// Returns a reference into the account, so what a caller changes through it changes the account
// itself. The key is the one makeIslands fills for the sample accounts.
json::object& islandsState(Call& call) { return objectAt(call.account(), "_islands"); }

// Works purely from the moment given and reads no account, so the same moment gives the same
// season to everyone. requireIslandsOpen calls it afresh instead of trusting the state text stored
// with the account, which would go stale at closing time.
json::object islandsSeasonAt(int64_t now) {
    constexpr int64_t length = kIslandsSeasonDays * ServerClock::kDay;
    // This has to come before the division: integer division rounds towards zero, so a moment just
    // before the first start would otherwise get index 0 and pass for season 1. The empty state is
    // not "running", so actions are refused then.
    if (now < kIslandsFirstSeasonStart)
        return json::object{{"id", 0}, {"start_at", 0}, {"close_at", 0}, {"end_at", 0}, {"state", ""}};
    // Twenty days after the first start, 20 / 14 gives index 1, so the season is number 2: it
    // starts at day 14, closes at day 27, ends at day 28 and is running. The end is exclusive, so
    // a moment exactly on it already belongs to the next season.
    int64_t index = (now - kIslandsFirstSeasonStart) / length;
    int64_t start = kIslandsFirstSeasonStart + index * length, end = start + length;
    // The clock counts in seconds, so the settling hours are multiplied by 3600. The closing
    // second itself already counts as "settle", since the test below is a strict less-than.
    int64_t close = end - kIslandsSettleHours * 3600;
    return json::object{{"id", index + 1},
                        {"start_at", start},
                        {"close_at", close},
                        {"end_at", end},
                        {"state", now < close ? "running" : "settle"}};
}

// Searches the stage rows one by one for the id. The pointer leads into the table itself, so it is
// for reading and lasts no longer than that table; an id with no row gives null, which the caller
// has to check.
const json::object* islandsStage(Call& call, int64_t islandId) {
    auto& set = call.table("islands").at("islands_model_set").as_object();
    for (auto& s : set.at("pve_stage").as_array())
        if (intAt(s.as_object(), "small_islands_id") == islandId) return &s.as_object();
    return nullptr;
}

namespace {

// The status is taken as given and not worked out from the health, so the caller has to pass a
// matching pair, such as 0 with "dying".
json::object heroStateRow(int64_t season, int heroId, int64_t maxHp, int64_t hp, const char* status) {
    return json::object{{"player_id", 0},    {"season_id", season}, {"hero_id", heroId}, {"max_hp_base", maxHp},
                        {"hp", hp},          {"hp_cap_ratio", 1.0}, {"status", status},  {"dying_at", 0},
                        {"last_regen_at", 0}};
}

/// The veteran is in the middle of a season: three layers cleared, one held with income waiting, a rival on another,
/// a confirmed full roster with a fallen hero and a wounded one, currencies, a claimable pass level and missions.
void makeIslands(json::object& account, SampleContext& s) {
    // Both kinds of account get the same members; one that is not a veteran gets zeros and empty
    // lists. Code that reads the state can then count on the members being there.
    bool vet = s.veteran();
    json::object state;
    state["season"] = islandsSeasonAt(s.now);
    // The id is read back from the season just stored, so every row below carries the same one.
    // turnIslandsSeason compares against the clock, and rows of mixed seasons would not describe
    // one account.
    int64_t season = intAt(state["season"].as_object(), "id");
    // max_cleared_small_id is an island id, so 103 means three layers cleared. The 120 points are
    // what the first captures of those layers pay in the table: 20 + 40 + 60. The wallet below
    // holds the same 120.
    json::object player{{"player_id", 0},
                        {"season_id", season},
                        {"max_cleared_small_id", vet ? 103 : 0},
                        {"season_occupy_point", vet ? 120 : 0},
                        {"roster_confirmed", vet ? 1 : 0},
                        {"reset_hero_used", 0},
                        {"free_heal_used", 0},
                        // The held island's income starts with the sample: an hour later the first is due.
                        {"income_last_claim_at", s.now},
                        {"income_claim_at", s.now},
                        {"income_pending_json", "{}"}};
    state["player_islands"] = std::move(player);
    json::array roster, heroes, parties, stations;
    json::object islands;
    if (vet) {
        // Twelve places are open at the fourth layer; the first two heroes are the fallen and the wounded one.
        for (int slot = 1; slot <= 12; ++slot) {
            roster.push_back(json::object{{"player_id", 0}, {"season_id", season}, {"slot", slot}, {"hero_id", slot}});
            // Hero 1 gets a maximum of 10500 and hero 12 one of 16000. The wounded hero 2 has
            // 11000 * 4 / 10 = 4400 left; multiplying before dividing keeps the whole-number
            // result exact.
            int64_t max = 10000 + 500 * slot;
            heroes.push_back(slot == 1   ? heroStateRow(season, slot, max, 0, "dying")
                             : slot == 2 ? heroStateRow(season, slot, max, max * 4 / 10, "normal")
                                         : heroStateRow(season, slot, max, max, "normal"));
        }
        // Each party is six hero ids in one comma-separated string, with 0 for an empty place.
        // Fallen hero 1 is in neither party, and no hero is in both.
        parties.push_back(json::object{{"slot", 1}, {"hero_ids", "3,4,5,6,7,8"}});
        parties.push_back(json::object{{"slot", 2}, {"hero_ids", "9,10,11,12,2,0"}});
        // The station and the entry for island 103 below tell the same fact from two sides, the
        // party's and the island's. Party slot, island and time have to agree between them.
        stations.push_back(json::object{{"player_id", 0},
                                        {"season_id", season},
                                        {"party_slot", 1},
                                        {"small_islands_id", 103},
                                        {"station_at", s.now - 3 * 3600},
                                        {"update_at", s.now - 3 * 3600}});
        islands["103"] =
            json::object{{"occupy_player_id", 0}, {"occupy_party_slot", 1}, {"occupy_at", s.now - 3 * 3600}};
        // The island's key is its id as text. Island 102 lies below the veteran's highest cleared
        // one, so it shows an island that was cleared and is now held by somebody else.
        islands["102"] = json::object{{"occupy_player_id", kIslandsRivalId},
                                      {"occupy_party_slot", 1},
                                      {"occupy_at", s.now - 7200},
                                      {"rival_name", playerName(kIslandsRivalId)}};
        // The next island's guards are wounded.
        islands["104"] =
            json::object{{"hp_list", json::array{json::object{{"hero_id", 34}, {"hp", 300}, {"max_hp", 1000}},
                                                 json::object{{"hero_id", 44}, {"hp", 800}, {"max_hp", 1000}}}}};
    }
    state["roster"] = std::move(roster);
    state["roster_slot_count"] = vet ? 12 : 0;
    state["heroes"] = std::move(heroes);
    state["parties"] = std::move(parties);
    state["stations"] = std::move(stations);
    state["islands"] = std::move(islands);
    // Keyed by the shop row's id as text. Row 5 may be bought once, so for the veteran it is
    // already sold out.
    state["shop_bought"] = json::object{{"5", vet ? 1 : 0}};
    // With 100 experience a level, a score of 250 covers two levels; base_level 1 means one is
    // collected, which leaves the second to claim.
    state["pass"] =
        json::object{{"player_id", 0},         {"season_id", season},       {"content_id", 1},     {"event_id", 0},
                     {"score", vet ? 250 : 0}, {"base_level", vet ? 1 : 0}, {"advanced_level", 0}, {"premium_level", 0},
                     {"is_advanced", false},   {"is_premium", false},       {"weekly_exp", 0}};
    json::array missions;
    // The ids 1 to 5 are the mission ids of the table, each starting at its first step. A mission
    // added there needs this bound raised as well.
    for (int id = 1; id <= 5; ++id)
        missions.push_back(json::object{{"mission_id", id}, {"current_idx", 1}, {"state", "Ready"}});
    state["missions"] = std::move(missions);
    // Three attacks meet the targets of the first two attack steps (1 and 3) but not the third
    // (5), and three islands count towards the twelve of the achievement.
    state["mission_counts"] = json::object{
        {"IslandsAttack", vet ? 3 : 0}, {"IslandsIncomeClaim", vet ? 1 : 0}, {"IslandsClear", vet ? 3 : 0}};
    json::array logs;
    // A report keeps both sides' heroes as their fight reported them: what each dealt and took, and the health it
    // ended on; the winners dealt more and stand, the losers fell.
    auto reported = [](std::initializer_list<int64_t> ids, int k, bool won) {
        json::array out;
        // The side must not be empty, because its size is divided by just below. h is the hero's
        // position, counted from 0.
        int64_t n = static_cast<int64_t>(ids.size()), h = 0;
        // A side of three heroes deals and takes what one of six does twice over.
        double share = 3.0 / static_cast<double>(n);
        for (int64_t id : ids) {
            int64_t max = 1500 + 100 * h;
            // For six winners with k = 0, the first hero deals 2400 * 1 * 0.5 = 1200 and takes 900
            // * 6 * 0.5 = 2700, while the last deals 7200 and takes 450. A winner's health is max
            // * (h + 1) / (n + 1), so 1500 / 7 = 214 for the first: above zero and below the
            // maximum for every position.
            out.push_back(
                json::object{{"hero_id", id},
                             {"damage", ((won ? 2400.0 : 1100.0) * static_cast<double>(h + 1) + 310.0 * k) * share},
                             {"taken", ((won ? 900.0 : 2100.0) * static_cast<double>(n - h) + 170.0 * k) * share},
                             {"kills", won && h % 2 == 0 ? 1 : 0},
                             {"hp", won ? max * (h + 1) / (n + 1) : 0},
                             {"max_hp", max}});
            ++h;
        }
        return out;
    };
    if (vet)
        for (int k = 0; k < 5; ++k) {
            // won is the player's view and attackerWon the attacker's. Fights 0 to 2 are attacks,
            // so the two agree; fight 3 is a defence that was lost, so the attacker won, and fight
            // 4 is a defence that held, so the attacker lost.
            bool attack = k < 3, won = k % 2 == 0, attackerWon = attack == won;
            // The attacks are the first party's on the guards; the defences a rival's on that party.
            auto mine = reported({3, 4, 5, 6, 7, 8}, k, attack ? attackerWon : !attackerWon);
            // The opposing side always gets the opposite result to mine, so one report never shows
            // two winners.
            auto theirs = attack ? reported({30, 31, 32}, k, !attackerWon) : reported({6, 9, 11}, k, attackerWon);
            // is_win follows the player, while the hero lists follow the roles, so on a defence
            // the player's heroes go under "defender_heroes". The ids rise as the times go back:
            // report 1 is an hour old and report 5 five hours.
            logs.push_back(json::object{{"id", k + 1},
                                        {"battle_id", "b" + std::to_string(k + 1)},
                                        {"battle_type", 1},
                                        {"is_attacker", attack ? 1 : 0},
                                        {"player_id", 0},
                                        {"opponent_player_id", attack ? 0 : kIslandsRivalId},
                                        {"opponent_name", attack ? "" : playerName(kIslandsRivalId)},
                                        {"season_id", season},
                                        {"small_islands_id", 101 + k % 3},
                                        {"party_slot", 1},
                                        {"is_win", won ? 1 : 0},
                                        {"battle_at", s.now - 3600 * (k + 1)},
                                        {"attacker_heroes", attack ? mine : theirs},
                                        {"defender_heroes", attack ? theirs : mine}});
        }
    state["logs"] = std::move(logs);
    // This writes into the local state, so it has to run before the move on the next line. After
    // that the state is reached through the account, as the collection bonus at the end does, and
    // that bonus needs the marks to be in place already.
    makeIslandsConcentrate(state, vet);
    account["_islands"] = std::move(state);
    // The wallet sits beside "_islands" under the key islandsWallet asks for. The ticket time is
    // set to now, to go with a holding that already has the day's tickets in it.
    account["player_islands_wallet"] = json::object{{"player_id", 0},
                                                    {"isl_heal_pill", vet ? 5 : 0},
                                                    {"isl_undying_item", vet ? 2 : 0},
                                                    {"isl_lg_coin", vet ? 500 : 0},
                                                    {"isl_rare_power_star", vet ? 1 : 0},
                                                    {"isl_shell", vet ? 20 : 0},
                                                    {"isl_occupy_point", vet ? 120 : 0},
                                                    {"isl_meteor_stone_1", vet ? 10 : 0},
                                                    {"isl_meteor_stone_2", vet ? 4 : 0},
                                                    {"isl_meteor_stone_3", vet ? 1 : 0},
                                                    {"isl_conc_crystal", vet ? 30 : 0},
                                                    {"isl_pearl_orb", 0},
                                                    // The first day's tickets, as each new day brings them.
                                                    {"isl_ticket", kIslandsDailyTickets},
                                                    {"ticket_buy_count", 0},
                                                    {"ticket_update_at", s.now},
                                                    {"update_at", s.now}};
    if (vet)
        account["player_islands_atk"] = json::object{{"player_id", 0},
                                                     {"small_islands_id", 103},
                                                     {"atk_value", 0.05},
                                                     {"create_at", s.now},
                                                     {"update_at", s.now}};
    // The sign-in's bonus is the one the sample's claimed cards give, so a hero's attack reads the same before and
    // after the collection page is first asked for.
    account["player_islands_concentrate_collect_atk"] = islandsCollectAtk(account["_islands"].as_object());
}

}  // namespace

// The table name here has to stay the one islandsStage looks up. The builder and the sample maker
// are handed over as functions, and this is the one place where makeIslands, local to this file,
// is passed out of it.
void installIslandsTables(Server& server) {
    server.table("islands", islandsTables);
    server.sample(makeIslands);
}

}  // namespace sandbox
