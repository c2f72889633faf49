// The abyss tables: forty floors on the stage's monsters, runes of every quality, three layers, the drops of each
// floor, the fusing steps, the altar's slot buffs, the ranking rewards and the shop; and the abyss of the samples.
#include <map>
#include <string>

#include "abyss/AbyssRules.h"

namespace sandbox {
namespace {

// Builds the abyss's tables as JSON rows from short formulas and literal lists, and hands them out
// under the one key abyss_dungeon_model_set. abyssTables gathers what the row builders return;
// those for floors, weights, amounts and attack count from 1 to kAbyssFloors, so a floor's number
// finds its row in each of them. The rune rows are kept once made, one set for each language,
// since abyssRuneRow searches them by id and hands out pointers into them. Quality names tie the
// rune, weight and promotion rows to the ladder in abyssQualityIndex.
json::object entry(const char* field, const std::string& value) {
    return json::object{{"field", field}, {"value", value}};
}

// Each setting goes out as text, numbers included. Those made from the kAbyss constants share
// their figure with the code that includes the header, so change the constant rather than the text
// here. The others, such as max_ticket, are set in this list.
json::array constRows() {
    return json::array{entry("max_ticket", "10"),
                       entry("max_buy_ticket_count", std::to_string(kAbyssMaxBuyTicket)),
                       entry("ticket_cost", std::to_string(kAbyssTicketCost)),
                       entry("max_battle", std::to_string(kAbyssMaxBattle)),
                       entry("passeasonexp_cash", "100"),
                       entry("passeasonexp_buy_time", "259200"),
                       entry("convert_need_count", std::to_string(kAbyssConvertNeed)),
                       entry("convert_reward_count", "1"),
                       entry("conver_max_daily", std::to_string(kAbyssConvertDaily)),
                       entry("max_hp_reduction", "0.8"),
                       entry("max_defense_reduction", "0.8"),
                       entry("duck_unlock_level", "30"),
                       entry("duck_unlock_floor", "10"),
                       entry("duck_unlock_slot_cash", std::to_string(kAbyssAltarSlotCash)),
                       entry("duck_extract_cash", std::to_string(kAbyssAltarExtractCash)),
                       entry("duck_max_slot", std::to_string(kAbyssAltarSlots)),
                       entry("duck_atk_bonus_floor", "5"),
                       entry("duck_atk_bonus_rate", "0.05"),
                       entry("duck_penetration_bonus_floor", "8"),
                       entry("duck_penetration_bonus_rate", "0.03"),
                       entry("unlock_rune_peerless_min", "1")};
}

// The stage's bosses and monsters in turn, each floor a little harder.
constexpr int kFloorMonsters[] = {201, 101, 102, 202, 103, 104, 204, 105, 106, 203, 107, 108, 109};

json::array floorRows() {
    json::array rows;
    for (int f = 1; f <= kAbyssFloors; ++f) {
        // Thirteen monsters take turns, and f - 1 makes floor 1 start at the head of the list:
        // floor 13 has monster 109, floor 14 has 201 again, and so does floor 40.
        int monster = kFloorMonsters[(f - 1) % std::size(kFloorMonsters)];
        // Growth is linear on the first floor's value, not compounded. Life goes from 600 on floor
        // 1 to 6450 on floor 40; attack goes from 20 to 113, its 113.6 losing the fraction in the
        // cast below.
        double life = 600.0 * (1.0 + 0.25 * (f - 1));
        double atk = 20.0 * (1.0 + 0.12 * (f - 1));
        static const char* kElements[] = {"Fire", "Water", "Earth", "Wind", "Chaos"};
        // The base attack, life, defence and penetration are sent as text while the rates and
        // times are numbers; keep each field's kind when adding one. The element follows f % 5, so
        // floor 1 is Water and floor 5 is Fire. Defence rises by one every fourth floor, from 2 to
        // 12.
        rows.push_back(json::object{{"id", f},
                                    {"monster_id", std::to_string(monster)},
                                    {"attribute", kElements[f % 5]},
                                    {"base_atk", std::to_string(static_cast<int64_t>(atk))},
                                    {"base_life", std::to_string(static_cast<int64_t>(life))},
                                    {"base_def", std::to_string(2 + f / 4)},
                                    {"base_penetration", "0"},
                                    {"atk_cooltime", 1.6},
                                    {"base_atkspd", 180.0},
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
                                    // Every fifth floor hardens the boss; every tenth strengthens the party too.
                                    {"group_effect_id_1", f % 5 == 0 ? 2 : 0},
                                    {"group_effect_id_2", f % 10 == 0 ? 1 : 0},
                                    {"group_effect_id_3", 0},
                                    {"group_effect_id_4", 0}});
    }
    return rows;
}

json::array runeRows() {
    // The value's scale depends on the effect: Atk, Life and ResistFire hold fractions such as
    // 0.02, while HPReduction and DefenseReduction hold whole amounts such as 20.
    struct R {
        int id;
        Words name;
        const char* quality;
        const char* effect;
        double value;
    };
    static const R kRunes[] = {
        {1, {"Ember Rune", "余烬符石"}, "Common", "Atk", 0.02},
        {2, {"Stone Rune", "磐石符石"}, "Common", "Life", 0.02},
        {3, {"Blaze Rune", "烈焰符石"}, "Rare", "Atk", 0.04},
        {4, {"Bulwark Rune", "壁垒符石"}, "Rare", "Life", 0.04},
        {5, {"Sunder Rune", "撕裂符石"}, "Rare", "HPReduction", 20},
        {6, {"Rift Rune", "裂隙符石"}, "Epic", "DefenseReduction", 40},
        {7, {"Flame Ward Rune", "御火符石"}, "Epic", "ResistFire", 0.06},
        {8, {"Tyrant Rune", "暴君符石"}, "Legendary", "Atk", 0.1},
        {9, {"Abyss Heart Rune", "渊心符石"}, "Peerless", "HPReduction", 120},
        {10, {"Void Crown Rune", "虚空之冠符石"}, "Peerless", "Atk", 0.2},
    };
    json::array rows;
    // The resource id comes from the quality and not from the rune, so runes of one quality share
    // it: 1 for Common up to 5 for Peerless. The name is put into words here, which ties the
    // finished rows to one language.
    for (auto& r : kRunes)
        rows.push_back(json::object{{"id", r.id},
                                    {"resource_id", abyssQualityIndex(r.quality) + 1},
                                    {"name", r.name.said()},
                                    {"quality", r.quality},
                                    {"effect", r.effect},
                                    {"rune_value", r.value}});
    return rows;
}

json::array layerRows() {
    // One row for each of the kAbyssLayers layers; a change of that constant needs a row here as
    // well. The first layer asks for nothing, with zeros and None in its fields.
    return json::array{
        json::object{{"id", 1}, {"unlock_layers", 0}, {"upper_level_quality", "None"}, {"upper_level_amount", 0}},
        json::object{{"id", 2}, {"unlock_layers", 10}, {"upper_level_quality", "Rare"}, {"upper_level_amount", 2}},
        json::object{{"id", 3}, {"unlock_layers", 20}, {"upper_level_quality", "Epic"}, {"upper_level_amount", 2}}};
}

// The weights are relative and don't add up to 100. Floor 1 gives 69, 25, 4, 0 and 0, a sum of 98;
// floor 40 gives 30, 45, 14, 5 and 1, a sum of 95. Legendary enters at floor 10 and Peerless at
// floor 20. The lower bound of 10 for Common would first matter past floor 60, so it guards a
// longer abyss.
json::array weightRows() {
    json::array rows;
    for (int f = 1; f <= kAbyssFloors; ++f)
        rows.push_back(json::object{{"id", f},
                                    {"Common", std::max(10, 70 - f)},
                                    {"Rare", 25 + f / 2},
                                    {"Epic", 4 + f / 4},
                                    {"Legendary", f >= 10 ? 1 + f / 10 : 0},
                                    {"Peerless", f >= 20 ? 1 : 0}});
    return rows;
}

// Integer division makes the rune count step up every tenth floor: one on floors 1 to 9, two from
// floor 10, five on floor 40. Black cash grows on each floor, from 25 to 220, and the abyss stones
// come on every fifth floor.
json::array amountRows() {
    json::array rows;
    for (int f = 1; f <= kAbyssFloors; ++f)
        rows.push_back(json::object{{"id", f},
                                    {"reward_rune_amount_int", 1 + f / 10},
                                    {"reward_blackcash_amount", 20 + 5 * f},
                                    {"reward_abyssstone_amount", f % 5 == 0 ? 10 : 0}});
    return rows;
}

// The ids start at 1001 and the floor stands in level_id, so look a row up by that and not by its
// id. The value is the same 0.005 on every floor.
json::array atkRows() {
    json::array rows;
    for (int f = 1; f <= kAbyssFloors; ++f)
        rows.push_back(json::object{{"id", 1000 + f}, {"level_id", f}, {"effect", "Atk"}, {"value", 0.005}});
    return rows;
}

json::array promotionRows() {
    json::array rows;
    int id = 1;
    // Common is left out because it is the lowest quality, with nothing below it to be promoted
    // from. The ids follow this order, so a quality put in the middle would renumber those after
    // it.
    for (const char* q : {"Rare", "Epic", "Legendary", "Peerless"})
        rows.push_back(
            json::object{{"promotion_id", id++}, {"need_count", 3}, {"promotion_quality", q}, {"reward_count", 1}});
    return rows;
}

// Both ranking tables come from the same bands, so a change to a band moves the daily and the
// season rewards together. The bands join without a gap from rank 1 to rank 100, and a lower place
// has no row.
json::array rankingRows(bool daily) {
    json::array rows;
    struct Band {
        int min, max, cash, black;
    };
    static const Band kBands[] = {{1, 1, 1000, 3000}, {2, 3, 700, 2000}, {4, 10, 400, 1200}, {11, 100, 200, 500}};
    int id = 1;
    for (auto& b : kBands) {
        // A daily reward is a tenth of the season's: the first place gets 100 Cash and 300
        // BlackCash a day against 1000 and 3000. The division is whole, so keep the band amounts
        // multiples of ten or the daily share is rounded down.
        json::object row{{"id", id++},
                         {"min_rank", b.min},
                         {"max_rank", b.max},
                         {"mail_id", daily ? 51 : 50},
                         {"reward_target1", "Cash"},
                         {"reward_id1", 0},
                         {"reward_amount1", daily ? b.cash / 10 : b.cash},
                         {"reward_target2", "BlackCash"},
                         {"reward_id2", 0},
                         {"reward_amount2", daily ? b.black / 10 : b.black}};
        if (!daily) row["season_id"] = 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

json::array shopRows() {
    // The arguments are positional and mostly plain ints, so a swapped pair compiles without
    // complaint. In the first row, item 1 at place 1 gives one AbyssRune of id 3 for 50 BlackCash,
    // at most five times.
    auto row = [](int id, int order, const char* reward, int rewardId, int amount, int cost, const char* costType,
                  int limit) {
        return json::object{{"shop_id", id},         {"order", order},          {"reward_type", reward},
                            {"reward_id", rewardId}, {"reward_amount", amount}, {"cost", cost},
                            {"cost_type", costType}, {"max_buy_count", limit},  {"is_show", 1}};
    };
    return json::array{row(1, 1, "AbyssRune", 3, 1, 50, "BlackCash", 5),
                       row(2, 2, "PickRune", 8, 1, 20, "AbyssStone", 1), row(3, 3, "CaptainSkin", 2, 1, 500, "Cash", 1),
                       row(4, 4, "AbyssTicket", 0, 1, 30, "BlackCash", 5)};
}

}  // namespace

const json::array& abyssRuneRows() {
    // Made once for each language the servers write the runes' names in.
    static std::map<Speech, json::array> rows;
    // try_emplace adds an empty array the first time a language is asked for and reports it in
    // made; later calls find the filled one. Map entries don't move when others are added, so
    // returned references and the row pointers from abyssRuneRow stay valid.
    auto [at, made] = rows.try_emplace(speech());
    if (made) at->second = runeRows();
    return at->second;
}

// The index is the place on the ladder, 0 for Common to 4 for Peerless. An unknown name also gives
// 0, so a caller can't tell it from Common.
int abyssQualityIndex(const std::string& quality) {
    static const char* kLadder[] = {"Common", "Rare", "Epic", "Legendary", "Peerless"};
    for (int i = 0; i < 5; ++i)
        if (quality == kLadder[i]) return i;
    return 0;
}

json::object abyssTables() {
    // The three ranges cover slots 1 to 6 without gap or overlap, which is kAbyssAltarSlots.
    // Raising that constant needs another range here, or the new slots have no buff row.
    json::array buffs{json::object{{"id", 1}, {"min_slot", 1}, {"max_slot", 2}, {"atk", 10}},
                      json::object{{"id", 2}, {"min_slot", 3}, {"max_slot", 4}, {"atk", 15}},
                      json::object{{"id", 3}, {"min_slot", 5}, {"max_slot", 6}, {"atk", 20}}};
    return json::object{{"abyss_dungeon_model_set", json::object{{"const", constRows()},
                                                                 {"abyss_block", json::array{}},
                                                                 {"level_monster", floorRows()},
                                                                 {"rune", abyssRuneRows()},
                                                                 {"rune_inlaid_layer", layerRows()},
                                                                 {"level_reward_rune_weight", weightRows()},
                                                                 {"level_reward_rune_amount", amountRows()},
                                                                 {"level_reward_atk", atkRows()},
                                                                 {"shop", shopRows()},
                                                                 {"rune_promotion", promotionRows()},
                                                                 {"slot_buff", std::move(buffs)},
                                                                 {"ranking_reward", rankingRows(false)},
                                                                 {"ranking_daily_reward", rankingRows(true)}}}};
}

}  // namespace sandbox
