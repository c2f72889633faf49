// The recruitment table, the choose-one and random box tables, and the recruitment and storehouse share of the
// sample accounts.
#include <cstdio>
#include <iterator>
#include <sstream>

#include "rewards/RewardRules.h"

namespace sandbox {

// The same range of ids, 1 to 20, is written out again in poolOf and in the soul rows of
// pickTable, so a change to it has to be made in all three places.
bool isRecruitable(int heroId) { return heroId >= 1 && heroId <= 20; }

// Looks the grade up in a list indexed by id minus one, so hero 5 reads entry 4 and gets 3. Ids
// past its 24 entries, up to kHeroCount, cycle through the grades by remainder: id 25 would get 1
// + 25 % 3 = 2. Every other id, zero and negatives included, gets 1 rather than an error.
int baseGradeOf(int heroId) {
    constexpr int kBaseGrades[] = {3, 2, 1, 2, 3, 1, 2, 3, 3, 1, 2, 1, 2, 3, 1, 2, 1, 2, 3, 1, 2, 2, 3, 1};
    // Both bounds are tested before the list is read, since id 0 would index the entry before the
    // first.
    if (heroId >= 1 && heroId <= static_cast<int>(std::size(kBaseGrades))) return kBaseGrades[heroId - 1];
    return heroId >= 1 && heroId <= kHeroCount ? 1 + heroId % 3 : 1;
}

// No grade is refused: one above 3 pays the 30 souls of grade 3, and anything below 2 pays 5.
int duplicateSouls(int baseGrade) { return baseGrade >= 3 ? 30 : baseGrade == 2 ? 10 : 5; }

// An id that names neither pool gives an empty list, not an error. Banners without a pick-up pool
// depend on this: they pass pool 0, and odds then finds no heroes to share among.
std::vector<int> poolOf(int poolId) {
    std::vector<int> out;
    if (poolId == kBasePool)
        for (int id = 1; id <= 20; ++id) out.push_back(id);
    // The pick-up pool: three heroes of base grade 3 (fire, water, earth) and one of grade 2.
    if (poolId == kPickUpPool) out = {5, 14, 19, 18};
    return out;
}

namespace {

// Each comparison adds 0 or 1. For grades 1, 2 and 3 the base pool gives 7, 7 and 6, and the
// pick-up pool gives 0, 1 and 3.
int countOfGrade(const std::vector<int>& pool, int grade) {
    int n = 0;
    for (int id : pool) n += baseGradeOf(id) == grade;
    return n;
}

// Writes exactly six decimals, so 0.05 / 6 becomes 0.008333. A text longer than the buffer is cut
// short by snprintf instead of running past it.
std::string rewardNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

/// Odds text of a banner: grade totals from the base pool and from the pick-up pool, and each hero's share.
std::string odds(double p1, double p2, double p3, double e1, double e2, double e3, int pickPool) {
    auto base = poolOf(kBasePool), pick = poolOf(pickPool);
    const double totals[] = {p1, p2, p3}, events[] = {e1, e2, e3};
    std::string out;
    // Each grade adds four pairs in a fixed order: total, event total, share per hero, event share
    // per hero. Grade 1 of the standard banner gives prob1,0.700000 event_prob1,0.000000
    // prob1_one,0.100000 event_prob1_one,0.000000.
    for (int g = 1; g <= 3; ++g) {
        // Only the very first pair goes without a leading space, hence the test for empty text;
        // the other three pairs of a grade carry the space in their literal.
        out += (out.empty() ? "" : " ") + ("prob" + std::to_string(g)) + "," + rewardNumber(totals[g - 1]);
        out += " event_prob" + std::to_string(g) + "," + rewardNumber(events[g - 1]);
        int nb = countOfGrade(base, g), np = countOfGrade(pick, g);
        out += " prob" + std::to_string(g) + "_one," + rewardNumber(nb ? totals[g - 1] / nb : 0);
        // A grade without heroes in the pool would divide by zero, so its share is written as 0.
        // On the pick-up banner this covers grade 1, while grade 3 splits 0.02 among three heroes,
        // 0.006667 each.
        out += " event_prob" + std::to_string(g) + "_one," + rewardNumber(np ? events[g - 1] / np : 0);
    }
    return out;
}

// A pickPool of 0 means the banner has no pick-up pool. The image name is built from the id, so
// banner 3 asks for recruit_banner_3.png.
json::object banner(int id, int order, int pickPool, int mileageMax, int isEvent, const std::string& odds) {
    return json::object{{"id", id},
                        {"mileage_max", mileageMax},
                        {"pick_prob", 0.0},
                        {"order", order},
                        {"banner_img", "recruit_banner_" + std::to_string(id) + ".png"},
                        {"base_pool_id", kBasePool},
                        {"pick_pool_id", pickPool},
                        {"is_event", isEvent},
                        {"is_collabo", 0},
                        {"prob_data", odds},
                        {"is_view", true}};
}

// The pools are sent as one text of pool,hero pairs, from 1,1 to 1,20 and then 3,5 3,14 3,19 3,18.
// It is built with poolOf, as the shares in odds are, so the listed heroes and the published
// shares cannot drift apart.
json::object gachaTable() {
    std::string pools;
    for (int poolId : {kBasePool, kPickUpPool})
        for (int hero : poolOf(poolId))
            pools += (pools.empty() ? "" : " ") + std::to_string(poolId) + "," + std::to_string(hero);
    // The base and event chances of one banner add up to 1; for the pick-up banner that is 0.7 +
    // 0.2 + 0.03 + 0.05 + 0.02. Raising one chance means lowering another, and the pool given to
    // banner must be the one given to odds.
    json::array banners{
        banner(kStandardBanner, 10, 0, kStandardMileageMax, 0, odds(0.7, 0.25, 0.05, 0, 0, 0, 0)),
        banner(kSecondBanner, 5, 0, kStandardMileageMax, 0, odds(0.65, 0.28, 0.07, 0, 0, 0, 0)),
        banner(kPickUpBanner, 20, kPickUpPool, kPickUpMileageMax, 1, odds(0.7, 0.2, 0.03, 0, 0.05, 0.02, kPickUpPool)),
    };
    json::object constants{{"mileage_use_price", 400},
                           {"one_gacha_price", kOnePrice},
                           {"multi_gacha_price", kMultiPrice},
                           {"default_banner_image", "recruit_banner_1.png"}};
    return json::object{{"gacha_model_set", json::object{{"gacha_const_model", constants},
                                                         {"gacha_hero_pool_str", pools},
                                                         {"gacha_model", std::move(banners)}}}};
}

// The seven booleans are told apart by position alone: fire, water, earth, wind, then grades 1 to
// 3. Swapping two still compiles and changes which heroes a box offers.
json::object flags(bool fire, bool water, bool earth, bool wind, bool g1, bool g2, bool g3) {
    return json::object{{"is_fire", fire}, {"is_water", water}, {"is_earth", earth}, {"is_wind", wind},
                        {"is_grade1", g1}, {"is_grade2", g2},   {"is_grade3", g3}};
}

// Works on its own copy of the row, and the assignment adds the id when the row has none, as with
// those from flags.
json::object withId(json::object row, int id) {
    row["id"] = id;
    return row;
}

// Rows with the same box number are the offers of one box, and pickId has to differ among them so
// that a choice names a single offer. An offer without an objective leaves the last two arguments
// out and gets NONE and 0.
json::object mixed(int box, int pickId, const char* type, int rewardId, int64_t amount, int order,
                   const char* objective = "NONE", int64_t value = 0) {
    return json::object{{"id", box},
                        {"pick_id", pickId},
                        {"reward_type", type},
                        {"reward_id", rewardId},
                        {"reward_amount", amount},
                        {"tier", 0},
                        {"rarity", ""},
                        {"order", order},
                        {"objective", objective},
                        {"objective_value", value},
                        {"objective_ext", ""},
                        {"objective_ext_value", 0}};
}

// Rows are grouped by kind of box, and the rows of one box repeat its id, as the five heroes of
// box 1 do. A condition row describes the choices by filters instead of listing them. The ids must
// agree with the storeRow calls in makeRewardsState, which put these boxes into the sample
// storehouses.
json::object pickTable() {
    json::array hero, soul, stones;
    for (int id : {1, 5, 18, 19, 20}) hero.push_back(json::object{{"id", 1}, {"hero_id", id}});
    // Hero 1, of grade 3, is listed with 10 souls, and hero 2, of grade 2, with 20.
    for (int id = 1; id <= 20; ++id)
        soul.push_back(json::object{{"id", 5}, {"hero_id", id}, {"soul_count", baseGradeOf(id) >= 3 ? 10 : 20}});
    for (int stone = 1; stone <= 3; ++stone)
        stones.push_back(
            json::object{{"id", 101}, {"captainskincolorstone_id", stone}, {"captainskincolorstone_count", 2}});
    // Takes all four elements but leaves out grade 1. The soul count is set separately because
    // flags fills in only the filters.
    auto soulCondition = withId(flags(true, true, true, true, false, true, true), 6);
    soulCondition["soul_count"] = 15;
    json::object set{
        {"hero", std::move(hero)},
        {"hero_condition", json::array{withId(flags(true, true, false, false, false, false, true), 2)}},
        {"equip",
         json::array{
             json::object{{"id", 3}, {"pick_id", 301}, {"equipment_id", 1001}, {"tier", 1}, {"rarity", "Rare"}},
             json::object{{"id", 3}, {"pick_id", 302}, {"equipment_id", 1002}, {"tier", 1}, {"rarity", "Epic"}}}},
        {"equip_condition", json::array{json::object{{"id", 4},
                                                     {"tier", 2},
                                                     {"rarity", "Rare"},
                                                     {"is_weapon_active", true},
                                                     {"is_armor_active", true},
                                                     {"is_accessory_active", false}}}},
        {"soul", std::move(soul)},
        {"soul_condition", json::array{soulCondition}},
        {"familiar_soul", json::array{json::object{{"id", 7}, {"familiar_id", 1}, {"soul_count", 10}},
                                      json::object{{"id", 7}, {"familiar_id", 2}, {"soul_count", 10}}}},
        {"rune", json::array{json::object{{"id", 8}, {"rune_id", 1}, {"rune_count", 1}},
                             json::object{{"id", 8}, {"rune_id", 2}, {"rune_count", 1}}}},
        {"rune_condition", json::array{json::object{{"id", 9},
                                                    {"rune_id", 3},
                                                    {"rune_count", 1},
                                                    {"effect", "Atk"},
                                                    {"quality", "Legendary"},
                                                    {"objective", "PlayerAbyssLevelCap"},
                                                    {"objective_value", 50},
                                                    {"objective_rune", "Atk"}}}},
        {"captain_skin_color_stone", std::move(stones)},
        // The mixed box: one free offer, one the captain owns already, one behind an objective, and a familiar (the
        // third, whom the veteran has not met).
        {"common", json::array{mixed(10, 1001, "Magicite", 0, 50000, 1), mixed(10, 1002, "CaptainSkin", 0, 1, 2),
                               mixed(10, 1003, "GachaTicket", 0, 5, 3, "StageClear", 100000),
                               mixed(10, 1004, "Familiar", 301, 1, 4)}}};
    return json::object{{"pick_item", std::move(set)}};
}

// Weights are relative numbers, not chances: heroes 1 and 2 of box 1 have 1 and 3, which sum to 4.
// Box ids are numbered apart from those of pickTable; id 3 holds resources here and equipment
// there.
json::object randomTable() {
    json::object heroCondition{{"id", 2},          {"fire_weight", 1},   {"water_weight", 1},  {"earth_weight", 0},
                               {"wind_weight", 0}, {"grade1_weight", 0}, {"grade2_weight", 0}, {"grade3_weight", 1}};
    json::object familiar{{"id", 6}};
    // Writes all nine grade weights, with 1 for grade 6 and an explicit 0 for the rest.
    for (int g = 1; g <= 9; ++g) familiar["grade" + std::to_string(g) + "_weight"] = g == 6 ? 1 : 0;
    json::object set{
        {"hero", json::array{json::object{{"id", 1}, {"hero_id", 1}, {"weight", 1}},
                             json::object{{"id", 1}, {"hero_id", 2}, {"weight", 3}}}},
        {"hero_condition", json::array{heroCondition}},
        {"resource",
         json::array{
             json::object{
                 {"id", 3}, {"reward_type", "Magicite"}, {"reward_id", 0}, {"reward_amount", 1000}, {"weight", 1}},
             json::object{
                 {"id", 3}, {"reward_type", "Essence"}, {"reward_id", 0}, {"reward_amount", 100}, {"weight", 1}},
             json::object{
                 {"id", 3}, {"reward_type", "GachaTicket"}, {"reward_id", 0}, {"reward_amount", 1}, {"weight", 2}}}},
        {"equip",
         json::array{json::object{{"id", 4}, {"equipment_id", 1001}, {"tier", 1}, {"weight", 10}, {"rarity", "Rare"}}}},
        {"equip_condition", json::array{json::object{{"id", 5},
                                                     {"tier1_weight", 1},
                                                     {"tier2_weight", 0},
                                                     {"tier3_weight", 0},
                                                     {"tier4_weight", 0},
                                                     {"advanced_weight", 1},
                                                     {"rare_weight", 0},
                                                     {"epic_weight", 0},
                                                     {"legendary_weight", 0},
                                                     {"weapon_weight", 2},
                                                     {"armor_weight", 0},
                                                     {"accessory_weight", 1}}}},
        {"familiar_condition", json::array{familiar}}};
    return json::object{{"random_item", std::move(set)}};
}

json::object storeRow(const char* target, int id, int count) {
    return json::object{{"pick_target", target}, {"pick_item_id", id}, {"count", count}, {"version", 1}};
}

// Assigning player_gacha, gacha_adjust and storehouse_pick replaces whatever the account held
// there, while in player_resource only the ticket count is set and the other entries stay.
void makeRewardsState(json::object& account, SampleContext& sample) {
    account["player_gacha"] =
        json::object{{"player_id", 1}, {"free_count", 1}, {"free_reset_at", nextRefresh(sample.now)}, {"mileage", 0}};
    json::array adjust;
    // Each banner gets its own mileage row, so a banner added to gachaTable needs its id in this
    // list too.
    for (int banner : {kStandardBanner, kSecondBanner, kPickUpBanner})
        adjust.push_back(json::object{{"player_id", 1}, {"gacha_id", banner}, {"mileage", sample.veteran() ? 20 : 0}});
    account["gacha_adjust"] = std::move(adjust);
    auto& resource = objectAt(account, "player_resource");
    resource["gacha_ticket"] = sample.veteran() ? 150 : 12;
    json::array store;
    // The veteran holds a stack for each of the eleven groups of pickTable, so every kind of box
    // can be opened; the other accounts start with three.
    if (sample.veteran()) {
        store = json::array{storeRow("PickHero", 1, 2),          storeRow("PickHeroCondition", 2, 1),
                            storeRow("PickEquipment", 3, 1),     storeRow("PickEquipmentCondition", 4, 1),
                            storeRow("PickSoul", 5, 120),        storeRow("PickSoulCondition", 6, 3),
                            storeRow("PickFamiliarSoul", 7, 1),  storeRow("PickRune", 8, 2),
                            storeRow("PickRuneCondition", 9, 1), storeRow("PickCaptainSkinColorStone", 101, 1),
                            storeRow("PickCommon", 10, 2)};
    } else {
        store = json::array{storeRow("PickSoul", 5, 5), storeRow("PickHero", 1, 1), storeRow("PickCommon", 10, 1)};
    }
    account["storehouse_pick"] = std::move(store);
}

}  // namespace

// Hands over the functions themselves, not their results, so no table or account is built at this
// point.
void installRewardTables(Server& server) {
    server.table("gacha", gachaTable);
    server.table("pick_item", pickTable);
    server.table("random_item", randomTable);
    server.sample(makeRewardsState);
}

}  // namespace sandbox
