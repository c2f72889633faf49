// The pet actions of the game server: levels paid in pet crystals, the pet shop, and the pet dungeon with its
// tickets and its battle record. A refusal changes nothing.
#include <algorithm>

#include "companions/CompanionRules.h"

namespace sandbox {

int64_t nextPetRefresh(int64_t now) {
    constexpr int64_t kDay = 86400, kSix = 6 * 3600, kZone = 8 * 3600;
    int64_t local = now + kZone - kSix;
    return (local / kDay + 1) * kDay - kZone + kSix;
}

namespace {

json::object& dungeon(Call& call) { return call.state("player_pet_dungeon"); }

json::object& petOf(Call& call, int64_t petId) {
    for (auto& p : call.list("player_pet"))
        if (intAt(p.as_object(), "pet_id") == petId) return p.as_object();
    call.refuse(406, "not_found_pet");
}

void petLevelUp(Call& call) {
    auto& pet = petOf(call, call.integer("pet_id"));
    int level = static_cast<int>(intAt(pet, "level"));
    if (level >= kPetLastLevel) call.refuse(406, "max_level");
    call.spend("PetCrystal", 0, Amount(petLevelCost(level)));
    pet["level"] = level + 1;
    call.reply["player_pet_dungeon"] = dungeon(call);
    call.reply["player_pet"] = pet;
}

/// One purchase of the pet shop's current level: cash and awaken stones for pet crystals; the level then steps up.
void buy(Call& call) {
    auto& shop = call.state("player_pet_shop");
    int level = static_cast<int>(std::max<int64_t>(1, intAt(shop, "level", 1)));
    call.spend("Cash", 0, Amount(100 + 10 * (level - 1)));
    call.spend("AwakenStone", 0, Amount(1 + (level - 1) / 10));
    call.grant("PetCrystal", 0, Amount(50));
    shop["level"] = std::min(level + 1, kPetLastLevel);
    call.reply["player_pet_shop"] = shop;
}

/// Tickets come back in full at each refresh time.
void refreshTickets(Call& call) {
    auto& d = dungeon(call);
    if (intAt(d, "refresh_at") > call.now()) return;
    d["ticket_count"] = std::max<int64_t>(intAt(d, "ticket_count"), kPetMaxTicket);
    d["refresh_at"] = nextPetRefresh(call.now());
}

void dungeonPage(Call& call) {
    refreshTickets(call);
    call.reply["player_pet_dungeon"] = dungeon(call);
}

void petBattleStart(Call& call) {
    refreshTickets(call);
    if (intAt(dungeon(call), "ticket_count") < 1) call.refuse(406, "lack_ticket");
    call.spend("PetDungeonTicket", 0, Amount(1));
    auto& notes = call.notes();
    int64_t id = intAt(notes, "pet_battle_serial") + 1;
    notes["pet_battle_serial"] = id;
    notes["pet_battle_open"] = id;
    dungeon(call)["battle_id"] = id;
    call.reply["player_pet_dungeon"] = dungeon(call);
    call.reply["pet_dungeon_battle_id"] = id;
}

/// Crystals for the boss levels completed; only the fight that the last start opened may end, once.
void petBattleEnd(Call& call) {
    int64_t level = call.integer("level"), battleId = call.integer("battle_id");
    auto& notes = call.notes();
    if (battleId < 1 || intAt(notes, "pet_battle_open") != battleId) call.refuse(406, "invalid_battle");
    if (level < 0 || level > 500) call.refuse(406, "invalid_level");
    notes["pet_battle_open"] = 0;
    auto& d = dungeon(call);
    d["level"] = std::max(intAt(d, "level"), level);
    call.grant("PetCrystal", 0, Amount(10 + 20 * level));
    call.reply["player_pet_dungeon"] = d;
}

}  // namespace

void installPetActions(Server& server) {
    auto holding = [](const char* key) {
        std::string k = key;
        return Wallet::Holding{.balance = [k](Call& call, int) { return Amount(intAt(dungeon(call), k)); },
                               .change =
                                   [k](Call& call, int, Amount d) {
                                       auto& state = dungeon(call);
                                       state[k] = intAt(state, k) + d.whole();
                                   },
                               .bean = [](Call& call, int) -> std::optional<json::value> { return dungeon(call); }};
    };
    server.wallet().define("PetCrystal", holding("pet_crystal"));
    server.wallet().define("PetDungeonTicket", holding("ticket_count"));
    server.on("pet/level_up", petLevelUp);
    server.on("pet/buy", buy);
    server.on("pet/dungeon_page", dungeonPage);
    server.on("pet/dungeon_battle_start", petBattleStart);
    server.on("pet/dungeon_battle_end", petBattleEnd);
}

}  // namespace sandbox
