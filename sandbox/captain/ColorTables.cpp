// The colour variants of the captain's outfits: their tables in the captain set, and the players' share. Outfits 1
// to 3 have colours 1, 4 and 7 (variants 1 to 9); the veteran holds stones for three smelts, owns one variant and
// has one album entry open, and its pity cycle is running.
#include "captain/CaptainRules.h"

namespace sandbox {

namespace {

// The position in this array does double duty: it indexes kColorNames and gives a variant its
// place within its outfit. Inserting or reordering a colour therefore renumbers the variants, and
// both kColorNames and the loops that count to 3 have to change with it.
constexpr int kColors[] = {1, 4, 7};
constexpr Words kColorNames[] = {{"Vermilion", "朱红"}, {"Golden", "金黄"}, {"Iridescent", "虹彩"}};
// Outfit ids start at 1, so this array is read with skin - 1; its order is the order of the outfit
// ids.
constexpr Words kOutfitNames[] = {
    {"Star-sea gown", "星海礼服"}, {"Trader's coat", "商旅外套"}, {"Dawn robe", "晨曦长袍"}};

// The key carries the colour id, not the variant number: outfit 2 in colour 4 for "female" becomes
// "playable_captain_female_s2_c4".
std::string variantKey(int skin, int color, const char* gender) {
    return std::string("playable_captain_") + gender + "_s" + std::to_string(skin) + "_c" + std::to_string(color);
}

}  // namespace

// Variants are numbered outfit by outfit, three to each, by the colour's position and not its id.
// Outfit 2 in colour 7 is found at i = 2, so it gets (2 - 1) * 3 + 2 + 1 = 6.
int colorVariantId(int skin, int color) {
    for (int i = 0; i < 3; ++i)
        if (kColors[i] == color) return (skin - 1) * 3 + i + 1;
    // Real variants start at 1, so 0 can stand for a colour that is not in kColors. The outfit
    // number is not checked here; callers pass 1 to 3.
    return 0;
}

// Each table is built in full and then assigned to its key, so a second call replaces the tables
// instead of appending to them.
void addColorTables(json::object& set) {
    json::array variants;
    for (int skin = 1; skin <= 3; ++skin)
        for (int i = 0; i < 3; ++i) {
            // Both numbers go into the row: color_id takes the colour's own id (1, 4 or 7), while
            // order takes the position i (0 to 2).
            int color = kColors[i];
            // The third outfit's rainbow has no figure of its own and wears the outfit's.
            bool ownFigure = !(skin == 3 && color == 7);
            // The "id" column holds the outfit and so repeats over three rows; captainskincolor_id
            // is the one that tells rows apart, running from 1 to 9. Only variant 3, outfit 1 in
            // colour 7, is marked rare here. The figure-less variant 9 still gets its row, with
            // both skeleton keys left empty.
            variants.push_back(
                json::object{{"id", skin},
                             {"captainskincolor_id", colorVariantId(skin, color)},
                             {"color_id", color},
                             {"color_name", kColorNames[i].said()},
                             {"effect_list", color == 1   ? "3"
                                             : color == 4 ? "4"
                                                          : "3 5"},
                             {"order", i},
                             {"active_time", 0},
                             {"is_active", true},
                             {"is_hide", false},
                             {"is_rare", skin == 1 && color == 7},
                             {"skin_name", std::string(kOutfitNames[skin - 1].said()) + "·" + kColorNames[i].said()},
                             {"prefab_female_key", ""},
                             {"prefab_male_key", ""},
                             {"skeleton_female_key", ownFigure ? variantKey(skin, color, "female") : ""},
                             {"skeleton_male_key", ownFigure ? variantKey(skin, color, "male") : ""}});
        }
    set["captain_skin_color_model"] = std::move(variants);
    set["captain_skin_color_choice_model"] =
        json::array{json::object{{"id", 1}, {"captainskin_id", 1}, {"order", 1}, {"is_pin_to_top", true}},
                    json::object{{"id", 2}, {"captainskin_id", 2}, {"order", 2}, {"is_pin_to_top", false}},
                    json::object{{"id", 3}, {"captainskin_id", 3}, {"order", 3}, {"is_pin_to_top", false}}};
    // The value is kept as text here, while makeCaptainColors writes the same 2 as the number
    // require_times in the mileage record. The two have to be changed together.
    set["captain_skin_color_const_model"] = json::array{json::object{
        {"id", 1}, {"field", "color_exchange_chest_require_times"}, {"name", "smelts a stone costs"}, {"value", "2"}}};
    // Stones 1 to 3 are basic and those from 4 up are exclusive. The exclusive rules further down
    // start their loop at 4 for the same reason, so moving the boundary means editing both places.
    json::array items;
    for (int id = 1; id <= kColorStoneKinds; ++id)
        items.push_back(json::object{{"item_id", id},
                                     {"item_type", id <= 3 ? "basic" : "exclusive"},
                                     {"note", std::string("colour stone ") + std::to_string(id)},
                                     {"weight", 10},
                                     {"is_exclusive", id > 3}});
    set["captain_skin_color_item_model"] = std::move(items);
    // Mixed stones give the common colour; pure red, yellow or blue their own; an exclusive stone its colour.
    set["captain_skin_color_solid_rule_model"] = json::array{json::object{{"id", 1},
                                                                          {"color_id", 1},
                                                                          {"color_name", kColorNames[0].said()},
                                                                          {"condition", "mixed"},
                                                                          {"is_rare", false},
                                                                          {"weight", 1}}};
    // Each row asks for ten stones of one colour and none of the other two, so no two rows
    // describe the same mix. Ten red ones lead to colour 1, the same colour as the mixed rule, and
    // only ten blue ones lead to the rare colour 7.
    set["captain_skin_color_ratio_rule_model"] = json::array{json::object{{"id", 1},
                                                                          {"color_id", 1},
                                                                          {"color_name", kColorNames[0].said()},
                                                                          {"colorstonered_amount", 10},
                                                                          {"colorstoneyellow_amount", 0},
                                                                          {"colorstoneblue_amount", 0},
                                                                          {"is_rare", false},
                                                                          {"weight", 1}},
                                                             json::object{{"id", 2},
                                                                          {"color_id", 4},
                                                                          {"color_name", kColorNames[1].said()},
                                                                          {"colorstonered_amount", 0},
                                                                          {"colorstoneyellow_amount", 10},
                                                                          {"colorstoneblue_amount", 0},
                                                                          {"is_rare", false},
                                                                          {"weight", 1}},
                                                             json::object{{"id", 3},
                                                                          {"color_id", 7},
                                                                          {"color_name", kColorNames[2].said()},
                                                                          {"colorstonered_amount", 0},
                                                                          {"colorstoneyellow_amount", 0},
                                                                          {"colorstoneblue_amount", 10},
                                                                          {"is_rare", true},
                                                                          {"weight", 1}}};
    json::array exclusive;
    // A rule takes the id of its stone, and a single stone is enough. Stone 7 leads to colour 7
    // and the others to colour 4; the name index (2 or 1) must follow the colour's position in
    // kColors, or the name and the id would disagree.
    for (int id = 4; id <= kColorStoneKinds; ++id)
        exclusive.push_back(json::object{{"id", id},
                                         {"color_id", id == 7 ? 7 : 4},
                                         {"color_name", kColorNames[id == 7 ? 2 : 1].said()},
                                         {"colorstone_id", id},
                                         {"colorstone_amount", 1},
                                         {"is_rare", id == 7},
                                         {"weight", 1}});
    set["captain_skin_color_exclusive_rule_model"] = std::move(exclusive);
}

// The account must already hold its player with an id, because the rows written here are stamped
// with it.
void makeCaptainColors(json::object& account, SampleContext& sample) {
    int64_t id = intAt(objectAt(account, "player"), "id");
    bool vet = sample.veteran();
    // These stay empty for an account that is not a veteran, yet they are stored all the same, so
    // the keys exist in both kinds of account.
    json::array stones, owned, album;
    if (vet) {
        // That makes 30 basic stones in unequal shares, plus one exclusive stone of kind 5, whose
        // rule needs just one and gives colour 4.
        for (auto [item, count] : {std::pair{1, 15}, {2, 10}, {3, 5}, {5, 1}})
            stones.push_back(json::object{{"player_id", id},
                                          {"colorstone_item_id", item},
                                          {"count", count},
                                          {"created_at", 0},
                                          {"updated_at", 0}});
        // The variant id is computed rather than written out, so it follows the tables: outfit 1
        // in colour 4 is variant 2. The outfit and colour beside it must name the same pair.
        owned.push_back(json::object{{"player_id", id},
                                     {"captainskincolor_id", colorVariantId(1, 4)},
                                     {"captainskin_id", 1},
                                     {"color_id", 4},
                                     {"unlocked_at", 0},
                                     {"unlock_source", "sample"},
                                     {"updated_at", 0}});
        // Outfit 2 in colour 1 is variant 4, which is not among the owned rows: the album entry
        // stands apart from owning the variant.
        album.push_back(json::object{{"player_id", id},
                                     {"captainskin_id", 2},
                                     {"captainskincolor_id", colorVariantId(2, 1)},
                                     {"color_id", 1},
                                     {"album_unlocked", 1},
                                     {"effect_list", ""},
                                     {"attack_bonus", 0},
                                     {"updated_at", 0}});
    }
    account["player_captain_skin_color_stone"] = std::move(stones);
    account["player_captain_skin_color"] = std::move(owned);
    account["player_captain_skin_color_album"] = std::move(album);
    // The equip list starts empty even for the veteran, whose owned variant is not put on.
    account["player_captain_skin_color_equip"] = json::array{};
    account["player_captain_skin_color_mileage"] = json::object{{"player_id", id},
                                                                {"craft_mileage", 0},
                                                                {"total_craft_count", 0},
                                                                {"require_times", 2},
                                                                {"exchange_available", 0}};
    // This is a reference into the account, so the cycle start is written to the account itself.
    // It is stored as a moment in seconds, not as a remaining time.
    auto& notes = objectAt(account, "_sandbox");
    // The pity cycle began a day before the account and runs a week.
    notes["captain_color_cycle_start"] = sample.now - 86400;
}

}  // namespace sandbox
