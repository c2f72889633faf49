// The farm's share of the sample accounts: the veteran's grown farm with something in every corner, and the new
// account's three empty lands and one starter seed.
#include "contents/farm/FarmRules.h"
#include "others/OtherPlayers.h"

namespace sandbox {

namespace {

// Builds one land row. A seed of 0 or less gives a bare empty row with no planting keys at all, so
// code that reads lands has to test seed_id or status before plant_at or the pending fruit.
// plantAt is ignored for an empty land, which is why callers pass 0 for it.
json::object land(int64_t owner, int index, int64_t seed, int64_t plantAt) {
    // The id packs owner and index, so owner 7 and land 2 give 702. It stays unique only while
    // indexes are below 100; kFarmMaxLands is 9. The status only tells planted from empty: a ripe
    // crop is written as "growing" too, and its ripeness shows in the stage digit of seed_id and
    // in plant_at.
    json::object l{{"id", owner * 100 + index},
                   {"player_id", owner},
                   {"land_index", index},
                   {"seed_id", seed},
                   {"status", seed > 0 ? "growing" : "empty"},
                   {"harvested", 0}};
    if (seed > 0) {
        // Undoes farmSeedId: for 20203, 20203 / 100 = 202 and 202 % 100 = 2 is the quality, while
        // 20203 / 10000 = 2 is the kind. The stage is dropped, so the fruit is the same whichever
        // stage the crop is in.
        int q = static_cast<int>(seed / 100 % 100), kind = static_cast<int>(seed / 10000);
        l["plant_at"] = plantAt;
        l["growth_id"] = owner * 1000 + index;
        l["pending_fruit_id"] = farmFruitId(kind, q);
        l["pending_fruit_quality"] = q;
        // The harvest is settled at planting and grows with quality: 10 fruits at quality 1, 12 at
        // quality 2, 16 at quality 4.
        l["pending_fruit_count"] = 8 + 2 * q;
        l["steal_cap"] = kFarmStealsPerCrop;
        // A planted land carries each of these counters from the start, at zero.
        for (const char* k :
             {"water_self_used", "water_friend_used", "fertilize_self_used", "fertilize_friend_used",
              "water_reduce_total", "fertilize_reduce_total", "stolen_fruit_total", "steal_count", "self_stolen"})
            l[k] = 0;
    }
    return l;
}

// Seconds from planting to ripe. Stage 3 lasts 0 seconds, so only the first two stages count: 600
// + 600 = 1200 at quality 1, 2400 at quality 2.
int qualityGrowSeconds(int q) { return farmStageSeconds(q, 1) + farmStageSeconds(q, 2); }

}  // namespace

// Registers a callback that fills in the farm part of one sample account. Times are taken relative
// to the context's now, so crops keep the same age whenever the sample is made. The farm itself
// goes under "_farm", while the attack bonus, the owned dresses and the ripe flag are separate
// keys on the account and have to be kept in agreement with it by hand.
void installFarmSamples(Server& server) {
    server.sample([](json::object& account, SampleContext& s) {
        // The player object has to be in the account already, since its id becomes the owner in
        // the farm's rows.
        int64_t me = intAt(objectAt(account, "player"), "id");
        int64_t now = s.now;
        json::object state;
        // The new account gets only the farm row and one seed row; lands, slots, logs and the
        // other veteran keys are not written, so readers must cope with their absence. Level 1
        // allows farmUnlockedLands(1) = 3 + 0 / 2 = 3 lands.
        if (!s.veteran()) {
            state["farm"] = json::object{{"player_id", me},
                                         {"level", 1},
                                         {"exp", 0},
                                         {"token_count", 0},
                                         {"ticket_count", kFarmMaxTickets},
                                         {"water_count", 5},
                                         {"fertilize_count", 3}};
            state["seeds"] =
                json::array{json::object{{"id", 1}, {"player_id", me}, {"seed_id", farmSeedId(1, 1, 1)}, {"count", 3}}};
            account["_farm"] = std::move(state);
            account["player_farm_atk"] = json::array{};
            account["player_farm_dress_own"] = json::array{};
            account["is_my_farm_riped"] = 0;
            return;
        }
        // Level 12 allows 3 + 11 / 2 = 8 lands, the number built below, so changing one means
        // changing the other. The 140 exp stays under the farmLevelUpExp(12) = 600 needed for the
        // next level.
        state["farm"] = json::object{{"player_id", me},
                                     {"level", 12},
                                     {"exp", 140},
                                     {"token_count", 860},
                                     {"ticket_count", 3},
                                     {"buy_ticket_count", 2},
                                     {"buy_ticket_refresh_at", now + 5 * 3600},
                                     {"water_count", 6},
                                     {"fertilize_count", 4},
                                     {"assist_received_count", 2},
                                     {"boss_cur_stage_id", 2},
                                     {"boss_best_stage_id", 2},
                                     {"growth_seq", 20}};
        // Eight lands: two empty, stage 1, stage 2 and four ripe ones of several crops.
        json::array lands;
        lands.push_back(land(me, 1, 0, 0));
        // The stage digit and the plant time must tell the same story. Here stage 1 lasts 600
        // seconds and 60 have passed.
        lands.push_back(land(me, 2, farmSeedId(1, 1, 1), now - 60));
        // Planted 1200 + 120 = 1320 seconds ago: 120 seconds into stage 2, with 1080 left until
        // ripe at 2400.
        lands.push_back(land(me, 3, farmSeedId(2, 2, 2), now - farmStageSeconds(2, 1) - 120));
        // Ripe after 1200 seconds and planted 1800 ago, so it has been ripe for 600.
        lands.push_back(land(me, 4, farmSeedId(3, 1, 3), now - qualityGrowSeconds(1) - 600));
        lands.push_back(land(me, 5, farmSeedId(1, 2, 3), now - qualityGrowSeconds(2) - 60));
        lands.push_back(land(me, 6, 0, 0));
        // At quality 3 the first stage lasts 1800 seconds, so 300 seconds in it is still stage 1.
        lands.push_back(land(me, 7, farmSeedId(4, 3, 1), now - 300));
        // Ripe for 3600 seconds, longer than kFarmProtectSeconds (1800), unlike lands 4 and 5,
        // which are ripe for 600 and 60.
        lands.push_back(land(me, 8, farmSeedId(2, 1, 3), now - qualityGrowSeconds(1) - 3600));
        state["lands"] = std::move(lands);
        json::array seeds;
        int id = 1;
        // Only the first element names std::pair: that fixes the list's element type, and the
        // plain braces after it convert to it. Seeds in the bag are stored with stage 1 ids.
        for (auto [seed, count] : {std::pair{farmSeedId(1, 1, 1), 9},
                                   {farmSeedId(2, 1, 1), 4},
                                   {farmSeedId(1, 2, 1), 5},
                                   {farmSeedId(3, 3, 1), 2},
                                   {farmSeedId(4, 4, 1), 1}})
            seeds.push_back(json::object{{"id", id++},
                                         {"player_id", me},
                                         {"seed_id", seed},
                                         {"count", count},
                                         {"create_at", now - 86400},
                                         {"update_at", now - 3600}});
        state["seeds"] = std::move(seeds);
        // Six of twenty slots in use, and the two VIP slots of an ended privilege, one still holding fruit.
        state["warehouse_meta"] = json::object{{"player_id", me},
                                               {"unlocked_normal_slots", kFarmWarehouseStart},
                                               {"expand_status", 0},
                                               {"expand_finish_at", 0},
                                               {"updated_at", now}};
        json::array slots;
        // Adds one occupied slot; unlocked slots without fruit get no row. An index above 1000
        // marks a VIP slot, so 1001 is VIP while 1 to 6 are normal. The lambda appends to slots by
        // reference, so the calls must come before slots is moved into the state.
        auto slot = [&](int index, int kind, int q, int count) {
            slots.push_back(json::object{{"player_id", me},
                                         {"slot_index", index},
                                         {"slot_type", index > 1000 ? "vip" : "normal"},
                                         {"is_unlocked", 1},
                                         {"fruit_id", farmFruitId(kind, q)},
                                         {"quality", q},
                                         {"count", count},
                                         {"market_status", "open"},
                                         {"updated_at", now}});
        };
        slot(1, 1, 1, 24);
        slot(2, 2, 1, 12);
        slot(3, 1, 2, 30);
        slot(4, 3, 2, 6);
        slot(5, 2, 3, 9);
        slot(6, 4, 4, 2);
        slot(1001, 3, 3, 5);
        state["slots"] = std::move(slots);
        state["vip"] = 0;
        // The carrot line of quality 1 is complete (an attack bonus); the tomato line may unlock its first page.
        state["atlas"] =
            json::array{farmSeedId(1, 1, 1), farmSeedId(1, 1, 2), farmSeedId(1, 1, 3), farmSeedId(3, 1, 1)};
        // These entries drop the stage, 10101 / 100 = 101, whereas the atlas above holds full seed
        // ids, one for each stage.
        state["grown"] = json::array{farmSeedId(1, 1, 1) / 100, farmSeedId(2, 1, 1) / 100, farmSeedId(3, 1, 1) / 100};
        // Each id worn here also has to be in the owned list further down. The last two digits
        // give the piece, so 201 is a windmill like 101, from another set.
        state["dress_equip"] =
            json::object{{"player_id", me}, {"windmill_id", 201},  {"mailbox_id", 102}, {"nest_id", 103},
                         {"field_id", 104}, {"grassland_id", 105}, {"ship_id", 106},    {"update_at", now}};
        state["visit_log"] = json::array{json::object{{"id", 1},
                                                      {"owner_player_id", me},
                                                      {"visitor_player_id", 90101},
                                                      {"visitor_level", playerLevelOf(90101)},
                                                      {"visitor_name", playerName(90101)},
                                                      {"visit_count", 3},
                                                      {"water_count", 2},
                                                      {"steal_count", 1},
                                                      {"stolen_seed_total", 2},
                                                      {"create_at", now - 7200},
                                                      {"update_at", now - 3600}},
                                         json::object{{"id", 2},
                                                      {"owner_player_id", me},
                                                      {"visitor_player_id", 90102},
                                                      {"visitor_level", playerLevelOf(90102)},
                                                      {"visitor_name", playerName(90102)},
                                                      {"visit_count", 1},
                                                      {"fertilize_count", 1},
                                                      {"create_at", now - 86400}}};
        // The opposite direction to visit_log: here the other player is the owner and this account
        // did the visiting. The stolen total also has a different key, steal_seed_total instead of
        // stolen_seed_total.
        state["my_visit_log"] = json::array{json::object{{"id", 3},
                                                         {"owner_player_id", 90101},
                                                         {"owner_name", playerName(90101)},
                                                         {"visit_count", 2},
                                                         {"water_count", 1},
                                                         {"steal_count", 1},
                                                         {"steal_seed_total", 2},
                                                         {"update_at", now - 1800}}};
        // One row for each boss stage fought; the last, stage 2, matches boss_cur_stage_id and
        // boss_best_stage_id in the farm row.
        state["summaries"] = json::array{json::object{{"player_id", me},
                                                      {"stage_id", 1},
                                                      {"attack_count", 6},
                                                      {"last_floor", 5},
                                                      {"highest_floor", 6},
                                                      {"last_attack_time", now - 86400},
                                                      {"first_attack_time", now - 9 * 86400}},
                                         json::object{{"player_id", me},
                                                      {"stage_id", 2},
                                                      {"attack_count", 2},
                                                      {"last_floor", 3},
                                                      {"highest_floor", 3},
                                                      {"last_attack_time", now - 3600},
                                                      {"first_attack_time", now - 2 * 86400}}};
        // The state is moved from here on, so anything meant for "_farm" has to be added above
        // this line.
        account["_farm"] = std::move(state);
        account["player_farm_atk"] =
            json::array{json::object{{"player_id", me}, {"bonus_type", "Atk"}, {"bonus_value", 0.01}}};
        // Indexed by dress id % 100. Pieces are numbered from 1, so entry 0 is a blank filler, and
        // ids must end in 01 to 06 to stay inside the array.
        const char* types[] = {"",
                               "FarmDressUpWindmill",
                               "FarmDressUpMailbox",
                               "FarmDressUpNeed",
                               "FarmDressUpField",
                               "FarmDressUpGrassland",
                               "FarmDressUpShip"};
        json::array owned;
        // The hundreds digit is the set and decides the source: 101 is set 1 from "FarmLevel", 201
        // is set 2 from "Store", and 301 falls through to "Event" and is the one hidden piece. All
        // three are windmills, since their remainder is 1.
        for (int dress : {101, 201, 102, 103, 104, 105, 106, 301})
            owned.push_back(json::object{{"player_id", me},
                                         {"dress_id", dress},
                                         {"acquire_type", dress / 100 == 1   ? "FarmLevel"
                                                          : dress / 100 == 2 ? "Store"
                                                                             : "Event"},
                                         {"acquired_at", now - 86400},
                                         {"set_id", dress / 100},
                                         {"dress_type", types[dress % 100]},
                                         {"name", ""},
                                         {"stat_value", 0},
                                         {"is_active", true},
                                         {"active_time", 0},
                                         {"is_hide", dress / 100 == 3}});
        account["player_farm_dress_own"] = std::move(owned);
        // Agrees with the ripe crops on lands 4, 5 and 8; if the sample lands change so that none
        // is ripe, this flag has to change too.
        account["is_my_farm_riped"] = 1;
    });
}

}  // namespace sandbox
