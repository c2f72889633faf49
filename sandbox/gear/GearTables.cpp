// The hero gear's tables, its share of the sample accounts and the fly island the alchemy tiers open by.
#include <algorithm>
#include <cmath>

#include "gear/GearRules.h"
#include "heroes/HeroRules.h"
#include "server/Call.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Main, sub and owning stats by part.
constexpr const char* kGearPartStats[3][4] = {{"Atk", "CritProb", "Penetration", "Atk"},
                                              {"MaxHp", "Def", "CritRes", "MaxHp"},
                                              {"Def", "SkillProb", "CritMag", "Def"}};

// Main stats grow with the square of the tier, the others in step with it: at tier 2 a weapon has
// 12, an armor 80 and an accessory 4. The armor's first sub stat, Def, and the weapon's second,
// Penetration, are larger numbers such as 10 and 4 at tier 2; the other sub stats are small
// fractions. The cases follow the order of kGearPartStats, so changing a stat there means checking
// its scale here.
json::object tierRow(int id, int part, int tier) {
    double t = tier;
    double main = part == 1 ? 3 * t * t : part == 2 ? 20 * t * t : t * t;
    return json::object{{"equipment_id", id},
                        {"tier", tier},
                        {"stat_main", main},
                        {"stat_sub_1", part == 2 ? 5 * t : 0.01 * t},
                        {"stat_sub_2", part == 1 ? 2 * t : 0.02 * t}};
}

json::object equipmentTables() {
    json::array models, tiers, data, crests;
    // Besides the rows of the real pieces there is one set per part under the ids 1 to 3. Real ids
    // start at 1001, so the two cannot clash.
    for (int part = 1; part <= 3; ++part)
        for (int tier = 1; tier <= kGearTiers; ++tier) tiers.push_back(tierRow(part, part, tier));
    for (int hero = 1; hero <= kHeroCount; ++hero)
        for (int part = 1; part <= 3; ++part) {
            // Ids run on from hero to hero, three each: 1001 to 1003 for the first, 1004 to 1006
            // for the second. heroOfEquipment and partOfEquipment undo this sum, so the three must
            // change together.
            int id = equipmentId(hero, part);
            models.push_back(json::object{{"id", id},
                                          {"hero_id", hero},
                                          {"equip_part", kParts[part - 1]},
                                          {"stat_main", kGearPartStats[part - 1][0]},
                                          {"stat_sub_1", kGearPartStats[part - 1][1]},
                                          {"stat_sub_2", kGearPartStats[part - 1][2]},
                                          {"stat_own", kGearPartStats[part - 1][3]}});
            for (int tier = 1; tier <= kGearTiers; ++tier) tiers.push_back(tierRow(id, part, tier));
        }
    // One row for each tier and rarity, which gearRow looks up. Orbs and prices follow the tier,
    // crest slots follow the rarity from 0 for Advanced to 3 for Legendary. A tier 3 Legendary
    // piece gives 15 orbs as a duplicate, costs 30, 45 or 75 to roll and has an owning value of
    // 0.005 * 3 * 4 = 0.06.
    for (int tier = 1; tier <= kGearTiers; ++tier)
        for (int r = 0; r < 4; ++r)
            data.push_back(json::object{{"tier", tier},
                                        {"rarity", kRarities[r]},
                                        {"get_orb", 5 * tier},
                                        {"crest_orb", 10 * tier},
                                        {"crest_orb_lock_1", 15 * tier},
                                        {"crest_orb_lock_2", 25 * tier},
                                        {"stat_sub_count", r == 0   ? 0
                                                           : r == 1 ? 1
                                                                    : 2},
                                        {"crest_count", r},
                                        {"alchemy_exp", 10 * tier},
                                        {"stat_own_value", 0.005 * tier * (r + 1)}});
    // Each stat rolls between a low and a high row; the rows added later keep the ids the saves hold.
    const std::pair<const char*, double> crestRows[] = {{"Atk", 0.02},         {"Atk", 0.05},        {"MaxHp", 0.03},
                                                        {"MaxHp", 0.06},       {"Def", 0.04},        {"CritProb", 0.01},
                                                        {"Penetration", 0.05}, {"AtkSpd", 3},        {"Def", 0.08},
                                                        {"CritProb", 0.03},    {"Penetration", 0.1}, {"AtkSpd", 6}};
    // Ids follow the position in the list and start at 1 because 0 stands for an empty slot.
    // Inserting or removing a row in the middle would turn saved crests into others; makeGear also
    // names the ids 2, 3 and 6.
    int crestId = 1;
    for (auto& [stat, value] : crestRows)
        crests.push_back(json::object{{"id", crestId++},
                                      {"equip_part", "NONE"},
                                      {"stat_type", stat},
                                      {"value", value},
                                      {"weight", 10},
                                      {"battle_power", 100}});
    // The names inside are the ones the actions ask for: crest reads crest_value_prob_model,
    // gearRow gets equipment_data_model, and unlockPreset takes the first row of
    // equipment_const_model.
    json::object set{
        {"equipment_const_model",
         json::array{json::object{{"max_crest_count", 3}, {"max_preset_count", 3}, {"unlock_preset_cost", 200}}}},
        {"equipment_model", std::move(models)},
        {"equipment_tier_model", std::move(tiers)},
        {"equipment_data_model", std::move(data)},
        {"crest_value_prob_model", std::move(crests)}};
    return json::object{{"equipment_data_set", std::move(set)}};
}

json::object emblemTables() {
    json::array models, reinforce, crests;
    const char* elements[] = {"Fire", "Water", "Earth", "Wind", "Chaos"};
    // Matched to the elements by position, so both lists must keep the same order and length. The
    // reinforce action does not read these names but builds its own from the hero's attribute.
    const char* materials[] = {"FireMaterial", "WaterMaterial", "EarthMaterial", "WindMaterial", "ChaosMaterial"};
    for (int e = 0; e < 5; ++e)
        models.push_back(json::object{{"attribute", elements[e]},
                                      {"main_stat_1", "Atk"},
                                      {"main_stat_2", "MaxHp"},
                                      {"sub_stat", "ResistAll"},
                                      {"sub_stat_value", 0.05},
                                      {"reinforce_main_material", materials[e]},
                                      {"reinforce_sub_material", "EquipmentOrb"}});
    // Each row holds the stats of its level and the price of the next one. Level 0 gives 5 and 40
    // and costs 10 souls and 20 material to leave. The last row marks the top level: reinforce
    // refuses there, so its price is not charged.
    for (int r = 0; r <= 3; ++r)
        reinforce.push_back(json::object{{"reinforce", r},
                                         {"cost_soul", 10 * (r + 1)},
                                         {"cost_main_material", 20 * (r + 1)},
                                         {"cost_sub_material", 0},
                                         {"main_stat_value_1", 5.0 * (r + 1)},
                                         {"main_stat_value_2", 40.0 * (r + 1)}});
    const std::pair<const char*, double> crestRows[] = {
        {"Atk", 0.03},       {"Atk", 0.08},  {"MaxHp", 0.04},    {"CritProb", 0.02}, {"Def", 0.05},
        {"SkillProb", 0.02}, {"MaxHp", 0.1}, {"CritProb", 0.05}, {"Def", 0.12},      {"SkillProb", 0.05}};
    // Numbered by position from 1, as 0 is an empty slot. Saved emblems hold these ids, so new
    // rows belong at the end.
    int id = 1;
    for (auto& [stat, value] : crestRows)
        crests.push_back(
            json::object{{"id", id++}, {"stat_type", stat}, {"value", value}, {"weight", 10}, {"battle_power", 80}});
    // A change of max_crest_count or of the lock prices has to fit emblemCrest, which reads one
    // price field for each count of locks from 0 to 3 and expects slot fields 1 to 4 in the
    // emblem.
    json::object set{{"const_model", json::object{{"craft_soul", 30},
                                                  {"max_preset_count", 3},
                                                  {"max_crest_count", 4},
                                                  {"crest_cost_lock_0", 10},
                                                  {"crest_cost_lock_1", 15},
                                                  {"crest_cost_lock_2", 20},
                                                  {"crest_cost_lock_3", 30},
                                                  {"unlock_preset_cost", 200}}},
                     {"model", std::move(models)},
                     {"reinforce", std::move(reinforce)},
                     {"crest_prob", std::move(crests)}};
    return json::object{{"emblem_model_set", std::move(set)}};
}

// Prices grow in step with the tier: tier 3 costs 30 for the main part, 15 superior, 9 equal and 3
// inferior.
json::object alchemyTables() {
    json::array models, levels, specials, specialTiers;
    for (int t = 1; t <= kGearTiers; ++t)
        models.push_back(json::object{
            {"tier", t}, {"main_cost", 10 * t}, {"superior_cost", 5 * t}, {"equal_cost", 3 * t}, {"inferior_cost", t}});
    // Alchemy makes epic pieces or better at the first level: each has two crests to roll and lock.
    levels.push_back(json::object{{"level", 1}, {"advanced", 0}, {"rare", 0}, {"epic", 80}, {"legendary", 20}});
    // The four shares of a level add up to 100, here 0 + 50 + 35 + 15; a change to one needs
    // another to make up for it.
    levels.push_back(json::object{{"level", 2}, {"advanced", 0}, {"rare", 50}, {"epic", 35}, {"legendary", 15}});
    // Both specials carry the same four tier_N_open values as the constants below. The numbers are
    // written out in both places, so they have to be changed together.
    for (int id = 1; id <= 2; ++id) {
        specials.push_back(json::object{{"id", id},
                                        {"event_start_at", 0},
                                        {"event_end_at", 0},
                                        {"img_key", "img_alchemy_special_" + std::to_string(id)},
                                        {"tier_1_open", 1},
                                        {"tier_2_open", 3},
                                        {"tier_3_open", 20},
                                        {"tier_4_open", 40}});
        // The price grows with the tier and again with the special's id: tier 3 of the second
        // costs 36 fire, 36 water, 24 earth and 24 wind material.
        for (int t = 1; t <= kGearTiers; ++t)
            specialTiers.push_back(json::object{{"alchemy_special_id", id},
                                                {"tier", t},
                                                {"fire_material_cost", 6 * t * id},
                                                {"water_material_cost", 6 * t * id},
                                                {"earth_material_cost", 4 * t * id},
                                                {"wind_material_cost", 4 * t * id}});
    }
    // A text of pairs, each followed by a space: it starts "1,1 1,2 " and ends "2,14 ". Heroes 1
    // to 10 stand behind a 1, heroes 11 to 14 behind a 2.
    std::string pool;
    for (int hero = 1; hero <= 10; ++hero) pool += "1," + std::to_string(hero) + " ";
    for (int hero = 11; hero <= 14; ++hero) pool += "2," + std::to_string(hero) + " ";
    json::object set{{"alchemy_const_model", json::object{{"max_tier", 4},
                                                          {"hero_count", 6},
                                                          {"free_refresh_count", 3},
                                                          {"creation_count", 6},
                                                          {"refresh_tick", 600},
                                                          {"tier_1_open", 1},
                                                          {"tier_2_open", 3},
                                                          {"tier_3_open", 20},
                                                          {"tier_4_open", 40}}},
                     {"alchemy_model", std::move(models)},
                     {"alchemy_level_model", std::move(levels)},
                     {"alchemy_special_model", std::move(specials)},
                     {"alchemy_special_tier_model", std::move(specialTiers)},
                     {"alchemy_special_pool_str", pool}};
    return json::object{{"alchemy_data_set", std::move(set)}};
}

/// Each ladder's boss, of its element: a monster on the lower floors, a stage boss from floor 11. The texts'
/// FLYISLAND.BOSS names are these monsters' own, so the boss card names the figure it draws.
constexpr int kLadderMonsters[4][2] = {{103, 201}, {102, 202}, {104, 205}, {105, 204}};

// Four ladders of 30 floors each. Bonus, reward, days and monsters are separate lists read at id -
// 1, so all of them need an entry in the same place for every ladder.
json::object flyIslandTables() {
    json::array ladders, floors;
    const char* bonus[] = {"Fire", "Water", "Earth", "Wind"};
    const char* rewards[] = {"FireMaterial", "WaterMaterial", "EarthMaterial", "WindMaterial"};
    // Between them the four texts name each number from 1 to 7 once, so no two ladders share a
    // day.
    const char* days[] = {"1 4", "2 5", "3 6", "7"};
    for (int id = 1; id <= 4; ++id) {
        ladders.push_back(json::object{{"id", id},
                                       {"enter_day", days[id - 1]},
                                       {"bonus_type", bonus[id - 1]},
                                       {"reward_type", rewards[id - 1]},
                                       {"bg_res_key", "bg_sky"}});
        // Floor 1 gives 25 and adjusts the level by 3, floor 30 gives 170 and adjusts it by 90.
        // The monster changes between floors 10 and 11: the first ladder has 103 up to 10 and 201
        // from there on.
        for (int floor = 1; floor <= 30; ++floor)
            floors.push_back(
                json::object{{"id", id},
                             {"floor", floor},
                             {"reward_value", 20 + 5 * floor},
                             {"level_adjust", floor * 3},
                             {"monster_id", floor < 11 ? kLadderMonsters[id - 1][0] : kLadderMonsters[id - 1][1]}});
    }
    json::object set{{"fly_island_const_model", json::object{{"max_ticket", 5},
                                                             {"max_buy_ticket_count", 5},
                                                             {"ticket_cost", 50},
                                                             {"attribute_bonus", 0.1},
                                                             {"ticket_tick", 3600}}},
                     {"fly_island_model", std::move(ladders)},
                     {"fly_island_floor_model", std::move(floors)}};
    return json::object{{"fly_island_model_set", std::move(set)}};
}

/// Six offers of one tier for the player's heroes, from the first at or after hero `first` onwards, the parts in turn
/// (and shifted on each round of a few heroes, so that no piece is offered twice); the offer `usedSlot` has been made
/// already (none for -1).
std::string offers(const std::vector<int>& owned, int first, int usedSlot) {
    std::string out;
    // Besides giving a player without heroes an empty text, this keeps the remainders below from
    // dividing by zero.
    if (owned.empty()) return out;
    // The search needs the ids in ascending order, which ownedHeroes sees to. If every hero comes
    // before first, start equals the size and the remainder below wraps it round to the first
    // hero.
    size_t start = static_cast<size_t>(std::lower_bound(owned.begin(), owned.end(), first) - owned.begin());
    for (size_t i = 0; i < 6; ++i) {
        int hero = owned[(start + i) % owned.size()];
        // With heroes 1, 2 and 3 and first at 2, the offers are 2 Weapon, 3 Armor, 1 Accessory,
        // then 2 Armor, 3 Accessory, 1 Weapon. Without i / owned.size() the second round would
        // repeat the first, as three heroes and three parts come round together.
        const char* part = kParts[(i + i / owned.size()) % 3];
        // Each offer is hero, part and a used mark, as in "2_Weapon_0 ". A usedSlot of -1 matches
        // no index, so all marks stay 0.
        out += std::to_string(hero) + "_" + part + "_" + (static_cast<int>(i) == usedSlot ? "1" : "0") + " ";
    }
    return out;
}

json::object& gearHeroIn(json::object& account, int heroId) {
    for (auto& h : arrayAt(account, "hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return h.as_object();
    // One shared empty object stands for a hero that is not there. Callers must test it with
    // empty() before writing: a field set on it would stay and make later misses look like a hero.
    static json::object none;
    return none;
}

// Fills in the gear part of a sample account. It reads the hero list and the player's id from the
// account, so those must be there before it runs; without heroes the alchemy offers come out
// empty. An account that is not a veteran gets the same fields with empty lists and starting
// counts.
void makeGear(json::object& account, SampleContext& sample) {
    bool vet = sample.veteran();
    json::array pieces;
    if (vet) {
        // The third hero wears a tier-3 rare weapon and owns a better one; the second wears an armor with crests
        // and no weapon yet.
        auto worn = newPiece(equipmentId(3, 1), 3, "Rare");
        worn["is_equip"] = true;
        // Crest 2 is the Atk row of 0.05. A Rare piece has a single slot, so no other is filled.
        worn["preset_0_crest_value_prob_id_1"] = 2;
        pieces.push_back(worn);
        // Ranks 32 against the worn piece's 31, so auto_mount has a swap to make for this hero.
        pieces.push_back(newPiece(equipmentId(3, 1), 3, "Epic"));
        auto armor = newPiece(equipmentId(2, 2), 2, "Legendary");
        armor["is_equip"] = true;
        // Of the three slots of a Legendary piece the first is rolled, the second rolled and
        // locked, and the third empty. A roll on it costs the one-lock price, 15 * 2 = 30 orbs,
        // and changes slots 1 and 3.
        armor["preset_0_crest_value_prob_id_1"] = 3;
        armor["preset_0_crest_value_prob_id_2"] = 6;
        armor["preset_0_crest_lock_2"] = true;
        // Preset 1 counts as bought, so this piece can switch between two presets and still has
        // preset 2 to unlock.
        armor["unlock_preset_id_list"] = "0 1";
        pieces.push_back(armor);
        // An Advanced piece has no crest slots, which gives the crest action a piece to refuse.
        pieces.push_back(newPiece(equipmentId(3, 3), 1, "Advanced"));
    }
    account["player_equipment"] = std::move(pieces);
    account["player_equipment_collection"] = json::array{};

    json::array emblems;
    if (vet) {
        // One hero awakened to 5 with souls to spare and an emblem, one below 5, the rest without.
        auto& third = gearHeroIn(account, 3);
        if (!third.empty()) {
            third["awake"] = 5;
            third["soul"] = 400;
        }
        // Awake 5 and 120 souls meet what craft asks for, and no emblem is made for this hero
        // below, so one can be crafted at once.
        auto& fourth = gearHeroIn(account, 4);
        if (!fourth.empty()) {
            fourth["awake"] = 5;
            fourth["soul"] = 120;
        }
        json::object emblem{{"player_id", intAt(objectAt(account, "player"), "id")},
                            {"hero_id", 3},
                            {"reinforce", 1},
                            {"preset_id", 0},
                            {"unlock_preset_id", "0"}};
        // The same fields craft writes, with crests 1 and 2 in the first two slots of preset 0 and
        // 0, for empty, in all the others.
        for (int p = 0; p < 3; ++p)
            for (int c = 1; c <= 4; ++c) {
                emblem["preset_" + std::to_string(p) + "_crest_id_" + std::to_string(c)] = p == 0 && c <= 2 ? c : 0;
                emblem["preset_" + std::to_string(p) + "_crest_lock_" + std::to_string(c)] = false;
            }
        emblems.push_back(std::move(emblem));
    }
    account["player_emblem"] = std::move(emblems);

    // The ticket count equals max_ticket in the fly island's constants, so the account starts with
    // full tickets.
    account["player_fly_island"] = json::object{{"ticket_count", 5},
                                                {"buy_ticket_count", 0},
                                                {"buy_ticket_refresh_at", sample.now + 86400},
                                                {"refresh_at", sample.now},
                                                {"battle_id", 0},
                                                {"stage_1", vet ? 2 : 0},
                                                {"stage_2", 0},
                                                {"stage_3", vet ? 5 : 0},
                                                {"stage_4", 0}};
    account["player_fly_island_party"] = json::array{};
    // Read from the finished hero list, so the offers name just heroes this account has.
    auto owned = ownedHeroes(arrayAt(account, "hero"));
    // Each tier starts from another hero, 1, 2, 8 and 14, so that the lists differ as far as the
    // heroes allow. A veteran has used the third offer of tier 1 and the last of tier 2, as slots
    // count from 0.
    account["player_alchemy"] = json::object{{"free_refresh_count", vet ? 1 : 3},
                                             {"free_refresh_at", sample.now},
                                             {"tier1_hero_data", offers(owned, 1, vet ? 2 : -1)},
                                             {"tier2_hero_data", offers(owned, 2, vet ? 5 : -1)},
                                             {"tier3_hero_data", offers(owned, 8, -1)},
                                             {"tier4_hero_data", offers(owned, 14, -1)}};
}

}  // namespace

// A record with grade 0 holds souls for a hero not yet gained and is left out. The result is
// sorted since the account's list may be in another order and offers searches it by halves.
std::vector<int> ownedHeroes(const json::array& heroes) {
    std::vector<int> owned;
    for (auto& h : heroes)
        if (h.is_object() && intAt(h.as_object(), "grade") > 0)
            owned.push_back(static_cast<int>(intAt(h.as_object(), "hero_id")));
    std::sort(owned.begin(), owned.end());
    return owned;
}

std::vector<std::pair<int, const char*>> alchemyPieces(const json::array& heroes) {
    auto owned = ownedHeroes(heroes);
    std::vector<std::pair<int, const char*>> out;
    size_t n = owned.size();
    // k % n walks the heroes and k / n counts the rounds, 0 to 2, so each hero meets three
    // different parts. Two heroes give first Weapon, second Armor, first Armor, second Accessory,
    // first Accessory, second Weapon. With no heroes the loop does not run, so n is not divided
    // by.
    for (size_t k = 0; k < 3 * n; ++k) out.emplace_back(owned[k % n], kParts[(k % n + k / n) % 3]);
    return out;
}

// The place in kRarities is the rank autoMount compares by, so that list must stay ordered from
// common to rare. The name has to match exactly, capitals included.
int rarityIndex(const std::string& name) {
    for (int r = 0; r < 4; ++r)
        if (name == kRarities[r]) return r;
    return -1;
}

// Writes all three slots of all three presets whatever the rarity, 18 fields in all. How many
// slots are open is decided by crest_count when a piece is used, and crest reads all three locks
// with at(), so none may be missing.
json::object newPiece(int id, int tier, const std::string& rarity) {
    json::object piece{{"equipment_id", id}, {"tier", tier},   {"rarity", rarity},
                       {"is_equip", false},  {"preset_id", 0}, {"unlock_preset_id_list", "0"}};
    for (int p = 0; p < 3; ++p)
        for (int s = 1; s <= 3; ++s) {
            piece["preset_" + std::to_string(p) + "_crest_value_prob_id_" + std::to_string(s)] = 0;
            piece["preset_" + std::to_string(p) + "_crest_lock_" + std::to_string(s)] = false;
        }
    return piece;
}

// The functions themselves are handed over, not their results. The names given here are the ones
// the actions pass to call.table, such as "equipment" and "emblem".
void installGearTables(Server& server) {
    server.table("equipment", equipmentTables);
    server.table("emblem", emblemTables);
    server.table("alchemy", alchemyTables);
    server.table("fly_island", flyIslandTables);
    server.sample(makeGear);
}

}  // namespace sandbox
