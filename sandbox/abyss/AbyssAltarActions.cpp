// The spirit altar of the game server: its panel, the look, its growth slots and the runes they hold. A rune in
// an altar slot is a unit whose status is "altar"; it leaves the bag until it is extracted. Opening a slot,
// extracting a rune, changing the look after the first and rolling the colour cost diamonds.
#include <algorithm>

#include "abyss/AbyssRules.h"

namespace sandbox {
namespace {

// The panel compares this with the level in player_abyss_atk and also sends it to the client as
// need_floor.
constexpr int kAltarUnlockFloor = 10;
constexpr int kAltarRandomColorCash = 50;
constexpr int kAltarColors = 6;

/// The essence a rune gives the altar while it is inlaid there, by quality.
int64_t essenceOf(int64_t runeId) {
    // An index of 2 gives 10 * (2 + 1) = 30, and index 0 still gives 10. A rune id without a table
    // row adds nothing.
    auto* row = abyssRuneRow(runeId);
    return row ? 10 * (abyssQualityIndex(textAt(*row, "quality")) + 1) : 0;
}

/// The panel, made closed with its slots when the account has none; the season's best floor kept current.
json::object& panelOf(Call& call) {
    // Each handler that needs the panel comes through here, so the panel exists before any slot is
    // read. Slots 0 and 1 start open and an id of 0 marks a slot as empty. The costs are stored
    // with the panel when it is made; later calls rewrite only the three fields set at the end.
    auto& account = call.account();
    auto it = account.find("abyss_duck_panel");
    if (it == account.end() || !it->value().is_object()) {
        json::array slots;
        for (int i = 0; i < kAbyssAltarSlots; ++i)
            slots.push_back(json::object{{"slot_index", i},
                                         {"is_unlocked", i < 2},
                                         {"unlock_cost", kAbyssAltarSlotCash},
                                         {"rune_instance_id", 0},
                                         {"rune_id", 0}});
        account["abyss_duck_panel"] = json::object{
            {"is_unlocked", false}, {"season_id", 1},         {"total_extract", 0}, {"duck_height", 20},
            {"duck_weight", 2},     {"switch_pet_cost", 100}, {"pet_type", ""},     {"slots", std::move(slots)}};
    }
    auto& panel = account["abyss_duck_panel"].as_object();
    int64_t best = intAt(call.state("player_abyss"), "best_floor");
    panel["current_best_floor"] = best;
    panel["need_floor"] = kAltarUnlockFloor;
    // Worked out again on each call, so requireOpen tests the current level and not a flag stored
    // earlier.
    panel["is_unlocked"] = intAt(call.state("player_abyss_atk"), "level") >= kAltarUnlockFloor;
    return panel;
}

// Matches the stored slot_index, not the position in the array, so a negative or too large index
// from the request ends in the refusal. The reference points into the account's own panel, and
// writing to it changes the saved slot. Nothing is returned after refuse, so this relies on refuse
// not coming back.
json::object& slotOf(Call& call, int64_t index) {
    for (auto& s : panelOf(call)["slots"].as_array())
        if (intAt(s.as_object(), "slot_index") == index) return s.as_object();
    call.refuse(406, "invalid_slot");
}

// Because slots open in order from 0, this count is also the index of the next slot to open: with
// 0 and 1 open it gives 2.
int openSlots(Call& call) {
    int n = 0;
    for (auto& s : panelOf(call)["slots"].as_array())
        if (s.as_object().at("is_unlocked").as_bool()) ++n;
    return n;
}

void requireOpen(Call& call) {
    if (!panelOf(call)["is_unlocked"].as_bool()) call.refuse(406, "duck_locked");
}

// Handlers call this after their changes, so that the reply shows the new state.
void sendPanel(Call& call) { call.reply["abyss_duck_panel"] = panelOf(call); }

void sendRunes(Call& call) {
    call.reply["player_abyss_rune_instances"] = abyssRuneUnits(call);
    call.reply["player_abyss_runes"] = abyssRuneCounts(call);
}

void duckPage(Call& call) { sendPanel(call); }

// All refusals come before the charge, so a wrong name, a closed altar or the look already worn
// costs nothing. A new panel has an empty pet_type: going from there to "fox" is free, and from
// "fox" to "duck" costs the stored 100.
void switchPet(Call& call) {
    std::string pet = call.text("pet_type");
    if (pet != "sheep" && pet != "fox" && pet != "loong" && pet != "duck") call.refuse(400, "invalid_pet");
    requireOpen(call);
    auto& panel = panelOf(call);
    std::string current = textAt(panel, "pet_type");
    if (pet == current) call.refuse(406, "same_pet");
    // The first look is free.
    if (!current.empty()) call.spend("Cash", 0, Amount(intAt(panel, "switch_pet_cost")));
    panel["pet_type"] = pet;
    sendPanel(call);
    call.reply["player_cash"] = call.state("player_cash");
}

// Links a slot and a rune from both sides: the unit gets the status "altar" and the slot keeps the
// unit's instance id, which extractRune later uses to find it. Both sides must change together.
void inlayRune(Call& call) {
    int64_t index = call.integer("slot_index"), instance = call.integer("rune_instance_id");
    requireOpen(call);
    auto& slot = slotOf(call, index);
    if (!slot.at("is_unlocked").as_bool()) call.refuse(406, "slot_locked");
    if (intAt(slot, "rune_instance_id") > 0) call.refuse(406, "slot_occupied");
    // Requiring "in_bag" keeps one rune from sitting in two slots, since a rune already inlaid has
    // another status. An instance id the player does not own leaves the pointer null and is
    // refused before anything is written.
    json::object* unit = nullptr;
    for (auto& u : abyssRuneUnits(call))
        if (intAt(u.as_object(), "id") == instance && textAt(u.as_object(), "status") == "in_bag")
            unit = &u.as_object();
    if (!unit) call.refuse(406, "not_found_rune");
    (*unit)["status"] = "altar";
    slot["rune_instance_id"] = instance;
    slot["rune_id"] = intAt(*unit, "rune_id");
    slot["inlay_time"] = call.now();
    auto& panel = panelOf(call);
    panel["total_extract"] = intAt(panel, "total_extract") + essenceOf(intAt(*unit, "rune_id"));
    sendPanel(call);
    sendRunes(call);
}

void unlockSlot(Call& call) {
    int64_t index = call.integer("slot_index");
    requireOpen(call);
    auto& slot = slotOf(call, index);
    // Slots open in order: only the one right after the open ones.
    if (slot.at("is_unlocked").as_bool() || index != openSlots(call)) call.refuse(406, "slot_not_unlockable");
    // Charged before the flag is set, so a charge that throws leaves the slot closed.
    call.spend("Cash", 0, Amount(kAbyssAltarSlotCash));
    slot["is_unlocked"] = true;
    sendPanel(call);
    call.reply["player_cash"] = call.state("player_cash");
}

// Undoes the link made by inlayRune: the unit goes back to the bag and the slot's ids return to 0,
// which lets the slot take another rune.
void extractRune(Call& call) {
    int64_t index = call.integer("slot_index");
    requireOpen(call);
    auto& slot = slotOf(call, index);
    // Read before the slot is cleared, as the loop below needs it to find the unit.
    int64_t instance = intAt(slot, "rune_instance_id");
    if (!slot.at("is_unlocked").as_bool() || instance <= 0) call.refuse(406, "slot_empty");
    call.spend("Cash", 0, Amount(kAbyssAltarExtractCash));
    for (auto& u : abyssRuneUnits(call))
        if (intAt(u.as_object(), "id") == instance) u.as_object()["status"] = "in_bag";
    slot["rune_instance_id"] = 0;
    slot["rune_id"] = 0;
    sendPanel(call);
    sendRunes(call);
    call.reply["player_cash"] = call.state("player_cash");
}

void availableRunes(Call& call) {
    json::array list;
    for (auto& u : abyssRuneUnits(call)) {
        auto& o = u.as_object();
        if (textAt(o, "status") != "in_bag") continue;
        // A rune without a table row is still listed, with an empty name and not as peerless.
        auto* row = abyssRuneRow(intAt(o, "rune_id"));
        list.push_back(json::object{{"rune_instance_id", intAt(o, "id")},
                                    {"rune_id", intAt(o, "rune_id")},
                                    {"rune_config_id", intAt(o, "rune_id")},
                                    {"name", row ? textAt(*row, "name") : ""},
                                    {"is_peerless", row && textAt(*row, "quality") == "Peerless"}});
    }
    call.reply["abyss_duck_available_runes"] = std::move(list);
}

// Depends only on how many slots hold a rune, not on which runes they are. Three filled slots give
// 0.05 * 3 = 0.15 for both attack bonuses and 0.03 * 3 = 0.09 for penetration.
void bonusDetail(Call& call) {
    int filled = 0;
    for (auto& s : panelOf(call)["slots"].as_array())
        if (intAt(s.as_object(), "rune_instance_id") > 0) ++filled;
    call.reply["abyss_duck_bonus"] = json::object{{"main_world_atk_bonus", 0.05 * filled},
                                                  {"abyss_atk_bonus", 0.05 * filled},
                                                  {"abyss_penetration_bonus", 0.03 * filled}};
}

void randomColor(Call& call) {
    requireOpen(call);
    call.spend("Cash", 0, Amount(kAltarRandomColorCash));
    auto& panel = panelOf(call);
    // Moves to the next colour id and wraps round within 0 to 5: 2 becomes 3, and 5 becomes (5 +
    // 1) % 6 = 0.
    panel["duck_color_id"] = (intAt(panel, "duck_color_id") + 1) % kAltarColors;
    sendPanel(call);
    call.reply["player_cash"] = call.state("player_cash");
}

}  // namespace

// The handlers are local to this file, so these routes are the way the server reaches them.
void installAbyssAltar(Server& server) {
    server.on("abyss/duck_page", duckPage);
    server.on("abyss/duck_switch_pet", switchPet);
    server.on("abyss/duck_inlay_rune", inlayRune);
    server.on("abyss/duck_unlock_slot", unlockSlot);
    server.on("abyss/duck_extract_rune", extractRune);
    server.on("abyss/duck_available_runes", availableRunes);
    server.on("abyss/duck_bonus_detail", bonusDetail);
    server.on("abyss/duck_random_color", randomColor);
}

}  // namespace sandbox
