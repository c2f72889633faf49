// The equipment and emblem actions: each checks its cost and conditions, changes the account and answers from the
// new state. A refusal changes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "gear/GearRules.h"
#include "heroes/HeroRules.h"
#include "server/Call.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Builds the field names of the crest slots: key("preset_", 0, "_crest_lock_", 2) gives
// "preset_0_crest_lock_2". newPiece and makeGear spell the same names out by hand, so a change of
// the format has to be made there too.
std::string key(const char* a, int b, const char* c, int d) {
    return std::string(a) + std::to_string(b) + c + std::to_string(d);
}

const json::array& tableList(Call& call, const char* table, const char* set, const char* list) {
    return call.table(table).at(set).as_object().at(list).as_array();
}

// Serves as a check as well as a lookup: equip and autoMount drop the result and call it just for
// the refusal. refuse does not come back, so nothing has to be returned after the loop.
json::object& gearOwnedHero(Call& call, int64_t heroId) {
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return h.as_object();
    call.refuse(406, "not_found_hero");
}

// Id, tier and rarity together name a piece. The same weapon at tier 3 Rare and at tier 3 Epic is
// two records that are worn, rolled and unlocked apart. The result is a reference into the
// account's list, so callers change the account directly through it.
json::object& pieceOf(Call& call, int64_t id, int64_t tier, const std::string& rarity) {
    for (auto& p : call.list("player_equipment")) {
        auto& o = p.as_object();
        if (intAt(o, "equipment_id") == id && intAt(o, "tier") == tier && textAt(o, "rarity") == rarity) return o;
    }
    call.refuse(406, "not_found_equipment");
}

json::object& formPiece(Call& call) {
    return pieceOf(call, call.integer("equipment_id"), call.integer("tier"), call.text("rarity"));
}

/// The hero of a piece, its battle power brought up to date.
json::object gearHeroReply(Call& call, int heroId) {
    auto& hero = gearOwnedHero(call, heroId);
    // Written into the account's own hero before the copy is returned, so the stored record and
    // the reply agree. Callers therefore finish their changes first and build this reply last.
    hero["battle_power"] = battlePower(hero).text();
    return hero;
}

// Looks for a worn piece by what its id stands for, whatever its tier and rarity, since all of
// those compete for one place. Id 1007 gives hero (1007 - 1001) / 3 + 1 = 3 and part 6 % 3 + 1 =
// 1. Null means the place is free.
json::object* wornOn(Call& call, int heroId, int part) {
    for (auto& p : call.list("player_equipment")) {
        auto& o = p.as_object();
        int id = static_cast<int>(intAt(o, "equipment_id"));
        if (heroOfEquipment(id) == heroId && partOfEquipment(id) == part && o.at("is_equip").as_bool()) return &o;
    }
    return nullptr;
}

// A tier and rarity without a row count as no slots, so crest refuses the piece and setLock
// refuses every index.
int crestCount(Call& call, const json::object& piece) {
    auto* row = gearRow(call, "equipment_data_model", static_cast<int>(intAt(piece, "tier")), textAt(piece, "rarity"));
    return row ? static_cast<int>(intAt(*row, "crest_count")) : 0;
}

void equip(Call& call) {
    auto& piece = formPiece(call);
    int id = static_cast<int>(intAt(piece, "equipment_id"));
    int heroId = heroOfEquipment(id);
    gearOwnedHero(call, heroId);
    if (piece.at("is_equip").as_bool()) call.refuse(406, "already_equip");
    // Must come before the new piece is marked as worn: afterwards the search could find that very
    // piece and take it off again. Clearing the old one keeps a hero to one worn piece per part.
    if (auto* before = wornOn(call, heroId, partOfEquipment(id))) {
        (*before)["is_equip"] = false;
        // Copied after the flag is cleared, so the client gets the old piece as no longer worn.
        call.reply["before_equipment"] = *before;
    }
    piece["is_equip"] = true;
    call.count("EquipmentEquipCount");
    call.reply["player_equipment"] = piece;
    call.reply["hero"] = gearHeroReply(call, heroId);
}

void unequip(Call& call) {
    auto& piece = formPiece(call);
    if (!piece.at("is_equip").as_bool()) call.refuse(406, "not_equip");
    piece["is_equip"] = false;
    call.reply["player_equipment"] = piece;
    call.reply["hero"] = gearHeroReply(call, heroOfEquipment(static_cast<int>(intAt(piece, "equipment_id"))));
}

/// Wears the best piece of every part: the highest tier, then the rarest.
void autoMount(Call& call) {
    int heroId = static_cast<int>(call.integer("hero_id"));
    gearOwnedHero(call, heroId);
    json::array changed;
    for (int part = 1; part <= 3; ++part) {
        json::object* best = nullptr;
        for (auto& p : call.list("player_equipment")) {
            auto& o = p.as_object();
            int id = static_cast<int>(intAt(o, "equipment_id"));
            if (heroOfEquipment(id) != heroId || partOfEquipment(id) != part) continue;
            // Ten per tier outweighs the rarity's 0 to 3: tier 3 Rare is 31 and beats tier 2
            // Legendary at 23, while tier 3 Epic at 32 beats both.
            auto rank = [](const json::object& x) { return intAt(x, "tier") * 10 + rarityIndex(textAt(x, "rarity")); };
            // The strict comparison keeps the earlier piece of the list on a tie.
            if (!best || rank(o) > rank(*best)) best = &o;
        }
        // Nothing to do for a part without pieces or with its best one already on. Past this line
        // the worn piece, if there is one, is another piece than best.
        if (!best || best->at("is_equip").as_bool()) continue;
        if (auto* worn = wornOn(call, heroId, part)) {
            (*worn)["is_equip"] = false;
            // The piece taken off goes into the reply ahead of the one that replaces it, each
            // copied after its flag has changed.
            changed.push_back(*worn);
        }
        (*best)["is_equip"] = true;
        changed.push_back(*best);
    }
    // Finding nothing better is not refused: the answer then has an empty list and a false result,
    // and the equip count stays as it was.
    bool result = !changed.empty();
    if (result) call.count("EquipmentEquipCount");
    call.reply["player_equipment"] = std::move(changed);
    call.reply["hero"] = gearHeroReply(call, heroId);
    call.reply["result"] = result;
}

int presetOf(const json::object& o) { return static_cast<int>(intAt(o, "preset_id")); }

// Rolls new crests for the current preset's open, unlocked slots. The price is settled and paid
// before the first roll, and the other presets' slots are left alone.
void crest(Call& call) {
    auto& piece = formPiece(call);
    int open = crestCount(call, piece);
    if (open == 0) call.refuse(406, "magic_crest_unable_no_slot");
    int p = presetOf(piece);
    // Two counts with two uses: locked covers all three slots and picks the price, lockedOpen
    // covers just the slots this rarity opens and tells whether one is left to roll.
    int locked = 0, lockedOpen = 0;
    for (int s = 1; s <= 3; ++s)
        if (piece.at(key("preset_", p, "_crest_lock_", s)).as_bool()) {
            ++locked;
            if (s <= open) ++lockedOpen;
        }
    if (lockedOpen >= open) call.refuse(406, "magic_crest_unable_locked");
    // Not null here: crestCount read the same row, and without it open would be 0 and the call
    // refused above.
    auto* row = gearRow(call, "equipment_data_model", static_cast<int>(intAt(piece, "tier")), textAt(piece, "rarity"));
    // The price rises with the locks: a tier 2 piece pays 20 orbs with none, 30 with one and 50
    // with two. Three locks leave no open slot to roll and are refused above, so the last case
    // just completes the expression.
    int64_t cost = locked == 0   ? intAt(*row, "crest_orb")
                   : locked == 1 ? intAt(*row, "crest_orb_lock_1")
                   : locked == 2 ? intAt(*row, "crest_orb_lock_2")
                                 : 0;
    call.spend("EquipmentOrb", 0, Amount(cost));
    auto& crests = tableList(call, "equipment", "equipment_data_set", "crest_value_prob_model");
    for (int s = 1; s <= open; ++s) {
        if (piece.at(key("preset_", p, "_crest_lock_", s)).as_bool()) continue;
        // Each slot draws on its own from the whole list, so two slots of one piece may get the
        // same crest. The upper bound is the size less one because it is used as an index.
        auto& rolled = crests.at(static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(crests.size()) - 1)));
        piece[key("preset_", p, "_crest_value_prob_id_", s)] = intAt(rolled.as_object(), "id");
    }
    call.count("CrestCount");
    call.reply["player_equipment"] = piece;
    call.reply["hero"] = gearHeroReply(call, heroOfEquipment(static_cast<int>(intAt(piece, "equipment_id"))));
}

void setLock(Call& call) {
    auto& piece = formPiece(call);
    int64_t idx = call.integer("idx");
    bool lock = call.flag("is_lock");
    // Slots count from 1 here, and the upper end depends on the rarity: a Rare piece accepts just
    // 1, an Epic one 1 and 2.
    if (idx < 1 || idx > crestCount(call, piece)) call.refuse(406, "invalid_crest_slot");
    int p = presetOf(piece);
    // A crest id of 0 marks a slot that has not been rolled. Refusing it keeps crest from charging
    // the higher lock price for an empty slot and then skipping it.
    if (intAt(piece, key("preset_", p, "_crest_value_prob_id_", static_cast<int>(idx))) == 0)
        call.refuse(406, "magic_crest_empty");
    piece[key("preset_", p, "_crest_lock_", static_cast<int>(idx))] = lock;
    call.reply["player_equipment"] = piece;
}

void changePreset(Call& call) {
    auto& piece = formPiece(call);
    int64_t preset = call.integer("preset_id");
    // The range check stands beside the list check because the slot fields exist for presets 0 to
    // 2 alone; current fields of another preset could not be found later.
    if (preset < 0 || preset > 2 || !listsId(textAt(piece, "unlock_preset_id_list"), preset))
        call.refuse(406, "locked_preset");
    piece["preset_id"] = preset;
    call.reply["player_equipment"] = piece;
    call.reply["hero"] = gearHeroReply(call, heroOfEquipment(static_cast<int>(intAt(piece, "equipment_id"))));
}

void unlockPreset(Call& call) {
    auto& piece = formPiece(call);
    int64_t preset = call.integer("preset_id");
    std::string list = textAt(piece, "unlock_preset_id_list");
    // Preset 0 is unlocked from the start, so 1 and 2 are what can be bought, each once. They may
    // be bought in either order.
    if (preset < 1 || preset > 2 || listsId(list, preset)) call.refuse(406, "invalid_preset");
    auto& consts = tableList(call, "equipment", "equipment_data_set", "equipment_const_model");
    // The equipment constants are a list holding one row, hence at(0); the emblem's const_model is
    // a plain object.
    call.spend("Cash", 0, Amount(intAt(consts.at(0).as_object(), "unlock_preset_cost")));
    // The ids are kept as text parted by spaces: "0" becomes "0 1" after buying preset 1. The
    // current preset stays as it is until changePreset is called.
    piece["unlock_preset_id_list"] = list + (list.empty() ? "" : " ") + std::to_string(preset);
    call.reply["player_equipment"] = piece;
}

// --- emblems ---

const json::object& emblemSet(Call& call) { return call.table("emblem").at("emblem_model_set").as_object(); }

// Null is an ordinary answer: craft needs it to go on, while ownEmblem turns it into a refusal.
json::object* emblemOf(Call& call, int64_t heroId) {
    for (auto& e : call.list("player_emblem"))
        if (intAt(e.as_object(), "hero_id") == heroId) return &e.as_object();
    return nullptr;
}

json::object& ownEmblem(Call& call) {
    auto* e = emblemOf(call, call.integer("hero_id"));
    if (!e) call.refuse(406, "not_found_emblem");
    return *e;
}

// The material's name is put together from the hero's attribute, so "Fire" gives "FireMaterial".
// The names must match those the resources are spent under.
std::string heroMaterial(Call& call, int64_t heroId) {
    for (auto& row : call.table("hero").at("hero_model_set").as_object().at("hero_model").as_array())
        if (intAt(row.as_object(), "id") == heroId) return textAt(row.as_object(), "attribute") + "Material";
    call.refuse(406, "not_found_hero");
}

// The hero must be owned, awakened to at least 5 and without an emblem, as a hero has one at most.
// All three are checked before the 30 souls, counted per hero, are spent.
void craft(Call& call) {
    int64_t heroId = call.integer("hero_id");
    auto& hero = gearOwnedHero(call, heroId);
    if (intAt(hero, "awake") < 5) call.refuse(406, "emblem_is_locked");
    if (emblemOf(call, heroId)) call.refuse(406, "already_crafted");
    call.spend("HeroSoul", static_cast<int>(heroId),
               Amount(intAt(emblemSet(call).at("const_model").as_object(), "craft_soul")));
    // The record starts with every slot field of three presets, empty and unlocked, because
    // emblemCrest reads the locks with at() and needs them to be there.
    json::object emblem{{"player_id", intAt(call.state("player"), "id")},
                        {"hero_id", heroId},
                        {"reinforce", 0},
                        {"preset_id", 0},
                        {"unlock_preset_id", "0"}};
    for (int p = 0; p < 3; ++p)
        for (int c = 1; c <= 4; ++c) {
            emblem[key("preset_", p, "_crest_id_", c)] = 0;
            emblem[key("preset_", p, "_crest_lock_", c)] = false;
        }
    call.list("player_emblem").push_back(emblem);
    call.count("EmblemCount");
    call.reply["player_emblem"] = emblem;
    call.reply["hero"] = gearHeroReply(call, static_cast<int>(heroId));
}

// The row of the current level holds the price of leaving it: going from 1 to 2 costs 20 souls and
// 40 of the hero's material.
void reinforce(Call& call) {
    auto& emblem = ownEmblem(call);
    int64_t level = intAt(emblem, "reinforce");
    const json::object* row = nullptr;
    int64_t top = 0;
    for (auto& r : emblemSet(call).at("reinforce").as_array()) {
        top = std::max(top, intAt(r.as_object(), "reinforce"));
        if (intAt(r.as_object(), "reinforce") == level) row = &r.as_object();
    }
    // The highest level has a row of its own, so finding a row is not enough. With levels 0 to 3
    // in the table, an emblem at 3 is refused.
    if (!row || level >= top) call.refuse(406, "max_reinforced");
    int64_t heroId = intAt(emblem, "hero_id");
    call.spend("HeroSoul", static_cast<int>(heroId), Amount(intAt(*row, "cost_soul")));
    call.spend(heroMaterial(call, heroId), 0, Amount(intAt(*row, "cost_main_material")));
    emblem["reinforce"] = level + 1;
    call.count("EmblemReinforce");
    call.reply["player_emblem"] = emblem;
    call.reply["hero"] = gearHeroReply(call, static_cast<int>(heroId));
}

void emblemCrest(Call& call) {
    auto& emblem = ownEmblem(call);
    auto& consts = emblemSet(call).at("const_model").as_object();
    int p = presetOf(emblem);
    int slots = static_cast<int>(intAt(consts, "max_crest_count"));
    int locked = 0;
    // Goes over the four slots that craft writes, whereas the roll below goes up to
    // max_crest_count. Raising that constant above 4 needs this loop and craft's changed with it.
    for (int c = 1; c <= 4; ++c)
        if (emblem.at(key("preset_", p, "_crest_lock_", c)).as_bool()) ++locked;
    if (locked >= slots) call.refuse(406, "magic_crest_unable_locked");
    // The count of locks picks the field: none reads crest_cost_lock_0, 10 orbs, and two read
    // crest_cost_lock_2, 20 orbs. The cap of 3 is the last price field the table has.
    call.spend("EquipmentOrb", 0, Amount(intAt(consts, "crest_cost_lock_" + std::to_string(std::min(locked, 3)))));
    auto& rows = emblemSet(call).at("crest_prob").as_array();
    for (int c = 1; c <= slots; ++c) {
        if (emblem.at(key("preset_", p, "_crest_lock_", c)).as_bool()) continue;
        auto& rolled = rows.at(static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(rows.size()) - 1)));
        emblem[key("preset_", p, "_crest_id_", c)] = intAt(rolled.as_object(), "id");
    }
    call.reply["player_emblem"] = emblem;
    call.reply["hero"] = gearHeroReply(call, static_cast<int>(intAt(emblem, "hero_id")));
}

void emblemUnlockPreset(Call& call) {
    auto& emblem = ownEmblem(call);
    int64_t preset = call.integer("preset_id");
    std::string list = textAt(emblem, "unlock_preset_id");
    if (preset < 1 || preset > 2 || listsId(list, preset)) call.refuse(406, "invalid_preset");
    call.spend("Cash", 0, Amount(intAt(emblemSet(call).at("const_model").as_object(), "unlock_preset_cost")));
    // The space is added without a check for an empty list, since craft starts the list with "0".
    emblem["unlock_preset_id"] = list + " " + std::to_string(preset);
    call.reply["player_emblem"] = emblem;
}

void emblemSetCrestLock(Call& call) {
    auto& emblem = ownEmblem(call);
    int64_t idx = call.integer("idx");
    // Slots count from 0 in this call, unlike setLock's, while the fields count from 1: index 0 is
    // the field ending in 1, hence the + 1 below.
    if (idx < 0 || idx > 3) call.refuse(406, "invalid_crest_slot");
    int p = presetOf(emblem);
    if (intAt(emblem, key("preset_", p, "_crest_id_", static_cast<int>(idx) + 1)) == 0)
        call.refuse(406, "magic_crest_empty");
    emblem[key("preset_", p, "_crest_lock_", static_cast<int>(idx) + 1)] = call.flag("is_lock");
    call.reply["player_emblem"] = emblem;
}

void emblemChangePreset(Call& call) {
    auto& emblem = ownEmblem(call);
    int64_t preset = call.integer("preset_id");
    if (preset < 0 || preset > 2 || !listsId(textAt(emblem, "unlock_preset_id"), preset))
        call.refuse(406, "locked_preset");
    emblem["preset_id"] = preset;
    call.reply["player_emblem"] = emblem;
    call.reply["hero"] = gearHeroReply(call, static_cast<int>(intAt(emblem, "hero_id")));
}

}  // namespace

const json::object* gearRow(Call& call, const char* list, int tier, const std::string& rarity) {
    for (auto& r : tableList(call, "equipment", "equipment_data_set", list)) {
        auto& o = r.as_object();
        if (intAt(o, "tier") == tier && textAt(o, "rarity") == rarity) return &o;
    }
    return nullptr;
}

// The view is the piece as the reward line shows it. It starts as a new piece worth no orbs and is
// corrected below if the player has the same id, tier and rarity already.
void grantPiece(Call& call, int id, int tier, const std::string& rarity) {
    json::object view{{"equipment_id", id}, {"tier", tier}, {"rarity", rarity}, {"is_new", true}, {"orb", 0}};
    bool owned = false;
    for (auto& p : call.list("player_equipment")) {
        auto& o = p.as_object();
        if (intAt(o, "equipment_id") == id && intAt(o, "tier") == tier && textAt(o, "rarity") == rarity) owned = true;
    }
    if (owned) {
        auto* row = gearRow(call, "equipment_data_model", tier, rarity);
        // The orbs depend on the tier alone in the sample table: a second tier 3 piece brings 15.
        // The list keeps one record of the piece, which pieceOf relies on when it takes the first
        // match.
        int64_t orb = row ? intAt(*row, "get_orb") : 0;
        auto& res = call.state("player_resource");
        res["equipment_orb"] = intAt(res, "equipment_orb") + orb;
        view["is_new"] = false;
        view["orb"] = orb;
    } else {
        call.list("player_equipment").push_back(newPiece(id, tier, rarity));
    }
    json::object line{{"type", "Acquire"}, {"target", "Equipment"}, {"reward_id", id}, {"amount", 1}, {"bean", view}};
    // Added to the end of the list, so several pieces granted in one call each leave their line,
    // in the order granted.
    arrayAt(call.reply, "result").push_back(std::move(line));
}

// GearRules.h declares neither of these, so the signatures here must be kept equal to the
// definitions; installGearTables is in GearTables.cpp.
void installGearTables(Server& server);
void installAlchemy(Server& server);

void installGear(Server& server) {
    installGearTables(server);
    server.on("equipment/equip", equip);
    server.on("equipment/unequip", unequip);
    server.on("equipment/auto_mount", autoMount);
    server.on("equipment/crest", crest);
    server.on("equipment/set_lock", setLock);
    server.on("equipment/change_preset", changePreset);
    server.on("equipment/unlock_preset", unlockPreset);
    server.on("emblem/craft", craft);
    server.on("emblem/reinforce", reinforce);
    server.on("emblem/crest", emblemCrest);
    server.on("emblem/unlock_preset", emblemUnlockPreset);
    server.on("emblem/set_crest_lock", emblemSetCrestLock);
    server.on("emblem/change_preset", emblemChangePreset);
    installAlchemy(server);
}

}  // namespace sandbox
