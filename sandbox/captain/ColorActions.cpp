// The colour variants' actions: each checks, changes the account and answers from the new state. The stone, equip
// and owned lists always go whole, since the client replaces its own with them.
#include <algorithm>

#include "captain/CaptainRules.h"

namespace sandbox {

namespace {

// These five hand out references into the player's state, not copies, so a change made through
// them is a change to the account.
json::array& stonesOf(Call& call) { return call.list("player_captain_skin_color_stone"); }
json::array& ownedOf(Call& call) { return call.list("player_captain_skin_color"); }
json::array& albumOf(Call& call) { return call.list("player_captain_skin_color_album"); }
json::array& equipOf(Call& call) { return call.list("player_captain_skin_color_equip"); }
json::object& mileageOf(Call& call) { return call.state("player_captain_skin_color_mileage"); }

// Finds a variant by its own id. The pointer leads into the table itself and is null for an
// unknown id, so callers test it before reading.
const json::object* variantRow(Call& call, int64_t variantId) {
    for (auto& r : captainModelSet(call).at("captain_skin_color_model").as_array())
        if (intAt(r.as_object(), "captainskincolor_id") == variantId) return &r.as_object();
    return nullptr;
}

// Finds the variant that an outfit has in a given colour. Mind the names in this table: "id" is
// the outfit, and the variant's own id is "captainskincolor_id". Null means the outfit does not
// come in that colour.
const json::object* variantOf(Call& call, int64_t skin, int64_t color) {
    for (auto& r : captainModelSet(call).at("captain_skin_color_model").as_array())
        if (intAt(r.as_object(), "id") == skin && intAt(r.as_object(), "color_id") == color) return &r.as_object();
    return nullptr;
}

bool hasChoice(Call& call, int64_t skin) {
    for (auto& r : captainModelSet(call).at("captain_skin_color_choice_model").as_array())
        if (intAt(r.as_object(), "captainskin_id") == skin) return true;
    return false;
}

// An item missing from the table counts as a basic stone.
bool exclusiveStone(Call& call, int64_t item) {
    for (auto& r : captainModelSet(call).at("captain_skin_color_item_model").as_array())
        if (intAt(r.as_object(), "item_id") == item) return r.as_object().at("is_exclusive").as_bool();
    return false;
}

// The pointer leads into the player's list and holds until the list grows, so use it before
// another record is added.
json::object* stoneRecord(Call& call, int64_t item) {
    for (auto& s : stonesOf(call))
        if (intAt(s.as_object(), "colorstone_item_id") == item) return &s.as_object();
    return nullptr;
}

int64_t stoneCount(Call& call, int64_t item) {
    auto* s = stoneRecord(call, item);
    return s ? intAt(*s, "count") : 0;
}

// Adds a signed amount, making the record at 0 first if the player never had this stone. The
// balance is not checked here: a caller that spends has to compare with stoneCount beforehand, as
// colorDone does.
void changeStones(Call& call, int64_t item, int64_t delta) {
    auto* s = stoneRecord(call, item);
    if (!s) {
        stonesOf(call).push_back(json::object{{"player_id", intAt(call.state("player"), "id")},
                                              {"colorstone_item_id", item},
                                              {"count", 0},
                                              {"created_at", call.now()},
                                              {"updated_at", call.now()}});
        // s was null until now; it has to point at the new record, because the lines below write
        // through it in both cases.
        s = &stonesOf(call).back().as_object();
    }
    (*s)["count"] = intAt(*s, "count") + delta;
    (*s)["updated_at"] = call.now();
}

bool ownsVariant(Call& call, int64_t variantId) {
    for (auto& o : ownedOf(call))
        if (intAt(o.as_object(), "captainskincolor_id") == variantId) return true;
    return false;
}

// Outfit 0 is owned by everyone, listed or not. For the rest the list is cut at the spaces and
// whole ids are compared, so that outfit 1 is not found inside "10 12". An empty list owns nothing
// more.
bool ownsSkin(Call& call, int64_t skin) {
    if (skin == 0) return true;
    std::string list = textAt(call.state("player_captain"), "skin_list");
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(' ', at);
        // The last id has no space after it. Without this line, end + 1 would wrap round to 0 and
        // the loop would start over without end.
        if (end == std::string::npos) end = list.size();
        if (list.substr(at, end - at) == std::to_string(skin)) return true;
        at = end + 1;
    }
    return false;
}

// The reply gets a copy, so call this after the mileage has changed, not before.
void answerMileage(Call& call) { call.reply["player_captain_skin_color_mileage"] = mileageOf(call); }

/// The colour a smelt yields: an exclusive stone's rule, else the rule of exactly these red, yellow and blue
/// counts, else the common colour.
int64_t yieldedColor(Call& call, const std::vector<int64_t>& counts) {
    // Items 1 to 3 are the red, yellow and blue stones, so the exclusive ones start at 4; this
    // must agree with the is_exclusive flags colorDone goes by. counts holds item n at index n - 1
    // and needs an entry for every kind. An exclusive stone without a rule falls through to the
    // rules below.
    for (int item = 4; item <= kColorStoneKinds; ++item)
        if (counts[static_cast<size_t>(item - 1)] > 0)
            for (auto& r : captainModelSet(call).at("captain_skin_color_exclusive_rule_model").as_array())
                if (intAt(r.as_object(), "colorstone_id") == item) return intAt(r.as_object(), "color_id");
    // The three counts must match exactly: 5, 3, 2 does not meet a rule for 5, 2, 3.
    for (auto& r : captainModelSet(call).at("captain_skin_color_ratio_rule_model").as_array()) {
        auto& o = r.as_object();
        if (intAt(o, "colorstonered_amount") == counts[0] && intAt(o, "colorstoneyellow_amount") == counts[1] &&
            intAt(o, "colorstoneblue_amount") == counts[2])
            return intAt(o, "color_id");
    }
    auto& solid = captainModelSet(call).at("captain_skin_color_solid_rule_model").as_array();
    // The first row is the common colour; with no rows at all, colour 1 stands in.
    return solid.empty() ? 1 : intAt(solid.front().as_object(), "color_id");
}

void page(Call& call) {
    call.reply["captain_skin_color_choice"] = captainModelSet(call).at("captain_skin_color_choice_model");
    call.reply["player_captain_skin_color_stone"] = stonesOf(call);
    call.reply["player_captain_skin_color_equip"] = equipOf(call);
    call.reply["player_captain_skin_color"] = ownedOf(call);
    answerMileage(call);
    // The first visit starts the cycle at the present moment. Later the start moves on by whole
    // cycles: two and a half cycles after it, it is moved by two. A cycle that ends exactly now
    // counts as run out. kColorPityCycle has to be above 0 for the loop to end.
    int64_t start = intAt(call.notes(), "captain_color_cycle_start", call.now());
    // The cycle starts again once it has run out.
    while (start + kColorPityCycle <= call.now()) start += kColorPityCycle;
    // Kept in the notes, so that the next visit goes on with the same cycle.
    call.notes()["captain_color_cycle_start"] = start;
    call.reply["captain_skin_color_reset_data"] =
        json::object{{"pity_reset_cycle", kColorPityCycle}, {"ratio_reset_start_time", start}};
}

void atlasPage(Call& call) { call.reply["player_captain_skin_color_album"] = albumOf(call); }

void colorPage(Call& call) { call.reply["player_captain_skin_color_stone"] = stonesOf(call); }

// The client names one variant, and the answer covers the outfit it belongs to: every variant of
// that outfit the player owns, paired with its table row. The variant asked about need not be
// owned.
void ownedColors(Call& call) {
    auto* row = variantRow(call, call.integer("captainskincolor_id"));
    // refuse has to leave the handler, since the row is read right after it; the other actions
    // count on this too.
    if (!row) call.refuse(406, "invalid_captainskincolor_id");
    int64_t skin = intAt(*row, "id");
    json::array owned;
    for (auto& o : ownedOf(call)) {
        auto* r = variantRow(call, intAt(o.as_object(), "captainskincolor_id"));
        // An owned variant that has no table row any more is passed over here, but still goes out
        // in the full list below.
        if (r && intAt(*r, "id") == skin)
            owned.push_back(json::object{{"player_captain_skin_color", o}, {"captain_skin_color", *r}});
    }
    call.reply["player_captain_skin_color"] = ownedOf(call);
    call.reply["captain_skin_color_owned"] = std::move(owned);
    call.reply["captainskin_id"] = skin;
}

// Smelts stones into a colour for one outfit. Everything that can be refused is checked first,
// down to whether the outfit has the resulting colour, and only then are stones taken. A refused
// smelt therefore costs nothing.
void colorDone(Call& call) {
    int64_t skin = call.integer("captainskin_id");
    if (!hasChoice(call, skin)) call.refuse(406, "invalid_captainskin_id");
    auto fields = call.fieldList("stones");
    // One count for each kind of stone, in item order, with zeros written out: the place in the
    // list is what tells the kinds apart.
    if (fields.size() != static_cast<size_t>(kColorStoneKinds)) call.refuse(400, "invalid_stones");
    std::vector<int64_t> counts;
    int64_t basic = 0, exclusive = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        int64_t n = 0;
        try {
            // stoll throws when there is no number to read or it does not fit; both end as a
            // refusal.
            n = std::stoll(fields[i]);
        } catch (...) {
            call.refuse(400, "invalid_stones");
        }
        // A negative count would add stones when it is subtracted below.
        if (n < 0) call.refuse(400, "invalid_stones");
        counts.push_back(n);
        (exclusiveStone(call, static_cast<int64_t>(i) + 1) ? exclusive : basic) += n;
    }
    // A smelt takes ten basic stones in any mix, or a single exclusive one by itself. So 4, 3, 3
    // passes, while ten basic stones plus an exclusive one are refused.
    if (!((basic == 10 && exclusive == 0) || (basic == 0 && exclusive == 1))) call.refuse(406, "invalid_stone_count");
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > stoneCount(call, static_cast<int64_t>(i) + 1)) call.refuse(406, "not_enough_colorstone");
    int64_t color = yieldedColor(call, counts);
    auto* row = variantOf(call, skin, color);
    if (!row) call.refuse(406, "no_color_for_skin");
    int64_t variant = intAt(*row, "captainskincolor_id");

    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) changeStones(call, static_cast<int64_t>(i) + 1, -counts[i]);
    // The two counters start out alike but part ways: mileageChange spends craft_mileage, while
    // the total keeps counting. A repeat earns mileage as well.
    auto& m = mileageOf(call);
    m["craft_mileage"] = intAt(m, "craft_mileage") + 1;
    m["total_craft_count"] = intAt(m, "total_craft_count") + 1;
    // Must be asked before the variant is added below, or every smelt would look like a repeat.
    bool repeat = ownsVariant(call, variant);
    call.reply["is_repeat_get"] = repeat;
    call.reply["captain_skin_color_resolved"] = *row;
    if (repeat) {
        call.grant("Cash", 0, Amount(kColorRepeatCash));
        call.reply["exchange_diamond"] = kColorRepeatCash;
    } else {
        json::object unlocked{{"player_id", intAt(call.state("player"), "id")},
                              {"captainskincolor_id", variant},
                              {"captainskin_id", skin},
                              {"color_id", color},
                              {"unlocked_at", call.now()},
                              {"unlock_source", "color_done"},
                              {"updated_at", call.now()}};
        // The list takes a copy, so the row can still be moved into the reply on the next line.
        ownedOf(call).push_back(unlocked);
        call.reply["captain_skin_color_unlock"] = std::move(unlocked);
        // The album has one entry for an outfit and colour. An existing one is marked as unlocked;
        // a new one is added only if none was found, which keeps the pair from appearing twice.
        bool found = false;
        for (auto& a : albumOf(call)) {
            auto& o = a.as_object();
            if (intAt(o, "captainskin_id") == skin && intAt(o, "color_id") == color) {
                o["album_unlocked"] = 1;
                o["updated_at"] = call.now();
                found = true;
            }
        }
        if (!found)
            albumOf(call).push_back(json::object{{"player_id", intAt(call.state("player"), "id")},
                                                 {"captainskin_id", skin},
                                                 {"captainskincolor_id", variant},
                                                 {"color_id", color},
                                                 {"album_unlocked", 1},
                                                 {"effect_list", ""},
                                                 {"attack_bonus", 0},
                                                 {"updated_at", call.now()}});
    }
    call.reply["player_captain_skin_color_stone"] = stonesOf(call);
    answerMileage(call);
}

// Trades smelting mileage for stones of the chosen kind.
void mileageChange(Call& call) {
    int64_t item = call.integer("colorstone_item_id");
    auto& m = mileageOf(call);
    // At least 1, whatever the record says: a price of 0 or less would make the exchange free.
    // Without a stored price it is 2, so 5 mileage leaves 3.
    int64_t need = std::max<int64_t>(1, intAt(m, "require_times", 2));
    if (intAt(m, "craft_mileage") < need) call.refuse(406, "not_enough_mileage");
    // The stones of the exchange's pick box, at its count.
    int64_t amount = 0;
    auto& picks = call.table("pick_item").at("pick_item").as_object();
    auto it = picks.find("captain_skin_color_stone");
    if (it != picks.end())
        for (auto& r : it->value().as_array())
            if (intAt(r.as_object(), "id") == 101 && intAt(r.as_object(), "captainskincolorstone_id") == item)
                amount = intAt(r.as_object(), "captainskincolorstone_count");
    // An amount still at 0 means the pick box does not offer this stone. This comes before the
    // mileage is taken, so a wrong choice costs nothing.
    if (amount <= 0) call.refuse(406, "invalid_colorstone_item_id");
    m["craft_mileage"] = intAt(m, "craft_mileage") - need;
    // Goes through the wallet kind defined at the end of the file, which ends in changeStones; the
    // stone list is answered afterwards so that it shows the gain.
    call.grant("CaptainSkinColorStone", static_cast<int>(item), Amount(amount));
    answerMileage(call);
    call.reply["player_captain_skin_color_stone"] = stonesOf(call);
}

// Puts a colour on an outfit or, with a variant of 0 or below, takes it off again; either way 0 is
// what gets stored. Taking it off needs the outfit but no variant.
void colorChange(Call& call) {
    int64_t skin = call.integer("captainskin_id"), variant = call.integer("equipped_captainskincolor_id");
    if (!ownsSkin(call, skin)) call.refuse(406, "not_have_skin");
    if (variant > 0) {
        auto* row = variantRow(call, variant);
        // The variant must belong to this very outfit, or a colour owned for one could be put on
        // another.
        if (!row || intAt(*row, "id") != skin) call.refuse(406, "invalid_captainskincolor_id");
        if (!ownsVariant(call, variant)) call.refuse(406, "not_have_color");
    }
    bool found = false;
    for (auto& e : equipOf(call)) {
        auto& o = e.as_object();
        if (intAt(o, "captainskin_id") == skin) {
            o["equipped_captainskincolor_id"] = std::max<int64_t>(0, variant);
            o["updated_at"] = call.now();
            found = true;
        }
    }
    if (!found)
        equipOf(call).push_back(json::object{{"player_id", intAt(call.state("player"), "id")},
                                             {"captainskin_id", skin},
                                             {"equipped_captainskincolor_id", std::max<int64_t>(0, variant)},
                                             {"updated_at", call.now()}});
    // What others see of the captain follows the variant of the outfit it wears.
    auto& view = objectAt(call.state("player_captain"), "captain_view");
    // An outfit that is not being worn keeps its colour in the equip list alone, and the view
    // stays as it was.
    if (intAt(view, "set_skin") == skin) view["skin_color_id"] = std::max<int64_t>(0, variant);
    call.reply["player_captain_skin_color_equip"] = equipOf(call);
    call.reply["player_captain"] = call.state("player_captain");
}

}  // namespace

// Ties the stones and the actions above to the server. As a wallet kind, stones can be granted
// like any other currency, and the wallet reads and changes the same records as the actions do.
void installCaptainColors(Server& server) {
    server.wallet().define("CaptainSkinColorStone",
                           {.balance = [](Call& call, int id) { return Amount(stoneCount(call, id)); },
                            .change = [](Call& call, int id, Amount delta) { changeStones(call, id, delta.whole()); },
                            .bean = [](Call& call, int id) -> std::optional<json::value> {
                                // Gives a copy of the stone's record, or nothing if the player has
                                // never had one.
                                if (auto* s = stoneRecord(call, id)) return *s;
                                return std::nullopt;
                            }});
    server.on("captain_skin_color/page", page);
    server.on("captain_skin_color/atlas_page", atlasPage);
    server.on("captain_skin_color/color_page", colorPage);
    server.on("captain_skin_color/owned_colors", ownedColors);
    server.on("captain_skin_color/color_done", colorDone);
    server.on("captain_skin_color/mileage_change", mileageChange);
    server.on("captain_skin_color/color_change", colorChange);
}

}  // namespace sandbox
