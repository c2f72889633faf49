// The fly island of the game server: the tickets that regenerate one an hour up to the cap, the purchase of
// tickets for cash, the fight of a floor with its win and loss, and the sweep of cleared floors. The tables and the
// sample state stand beside the alchemy's, which the best floor opens.
#include <algorithm>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr int kFlyIslandMaxTicket = 5, kFlyIslandMaxBuy = 5, kFlyIslandTicketCost = 50, kFlyIslandTicketTick = 3600,
              kFloors = 30;
const char* const kPartyTypes[] = {"FlyIslandFire", "FlyIslandWater", "FlyIslandEarth", "FlyIslandWind"};
const char* const kMaterials[] = {"FireMaterial", "WaterMaterial", "EarthMaterial", "WindMaterial"};
constexpr int kEarthLadder = 3;

json::object& fly(Call& call) { return call.state("player_fly_island"); }

/// Tickets regenerate one a tick from the last regeneration up to the cap; purchases count again each game day.
void flyIslandRegenerate(Call& call) {
    auto& f = fly(call);
    int64_t now = call.now(), at = intAt(f, "refresh_at");
    int64_t tickets = intAt(f, "ticket_count");
    if (tickets >= kFlyIslandMaxTicket) {
        f["refresh_at"] = now;
    } else if (now >= at + kFlyIslandTicketTick) {
        int64_t steps = (now - at) / kFlyIslandTicketTick;
        f["ticket_count"] = std::min<int64_t>(kFlyIslandMaxTicket, tickets + steps);
        f["refresh_at"] = at + steps * kFlyIslandTicketTick;
    }
    if (intAt(f, "buy_ticket_refresh_at") <= now) {
        f["buy_ticket_count"] = 0;
        f["buy_ticket_refresh_at"] = ServerClock::nextDayStart(now);
    }
}

int ladderOf(Call& call) {
    int64_t id = call.integer("fly_island_id");
    if (id < 1 || id > 4) call.refuse(406, "invalid_fly_island");
    return static_cast<int>(id);
}

std::string stageKey(int ladder) { return "stage_" + std::to_string(ladder); }

json::object* partyOf(Call& call, const std::string& type) {
    for (auto& p : call.list("party"))
        if (textAt(p.as_object(), "type") == type) return &p.as_object();
    return nullptr;
}

/// The ladder's reward for a floor: its base amount, and more for each hero of the ladder's element in the party.
int64_t rewardOf(int floor) { return 20 + 5 * floor; }

void flyIslandPage(Call& call) {
    flyIslandRegenerate(call);
    call.reply["player_fly_island"] = fly(call);
    call.reply["player_fly_island_party"] = call.list("player_fly_island_party");
}

void startFlyIsland(Call& call) {
    flyIslandRegenerate(call);
    int ladder = ladderOf(call);
    int64_t floor = call.integer("floor");
    auto& f = fly(call);
    if (floor < 1 || floor > kFloors || floor > intAt(f, stageKey(ladder)) + 1) call.refuse(406, "invalid_floor");
    if (intAt(f, "ticket_count") < 1) call.refuse(406, "lack_ticket");
    auto& notes = call.notes();
    int64_t id = intAt(notes, "fly_battle_serial") + 1;
    notes["fly_battle_serial"] = id;
    notes["fly_battle_ladder"] = ladder;
    notes["fly_battle_floor"] = floor;
    f["battle_id"] = id;
    if (intAt(f, "ticket_count") >= kFlyIslandMaxTicket) f["refresh_at"] = call.now();
    f["ticket_count"] = intAt(f, "ticket_count") - 1;
    call.reply["player_fly_island"] = f;
    call.reply["battle_id"] = std::to_string(id);
}

/// Closes the open fight named by the request; a fight that is not the open one is refused.
std::pair<int, int64_t> closeBattle(Call& call) {
    int64_t battleId = call.integer("battle_id");
    auto& f = fly(call);
    if (battleId < 1 || intAt(f, "battle_id") != battleId) call.refuse(406, "invalid_battle");
    f["battle_id"] = 0;
    auto& notes = call.notes();
    return {static_cast<int>(intAt(notes, "fly_battle_ladder")), intAt(notes, "fly_battle_floor")};
}

void win(Call& call) {
    auto [ladder, floor] = closeBattle(call);
    if (ladder < 1 || ladder > 4) call.refuse(406, "invalid_fly_island");
    auto& f = fly(call);
    f[stageKey(ladder)] = std::max(intAt(f, stageKey(ladder)), floor);
    call.grant(kMaterials[ladder - 1], 0, Amount(rewardOf(static_cast<int>(floor))));
    call.count("FlyIslandWin");
    // The earth ladder is the first a new player climbs: the guide's step there opens the other three.
    if (ladder == kEarthLadder) call.count("FlyIslandEarthClear");
    // The party of the win stands for the ladder's sweeps.
    json::object record{{"party_type", kPartyTypes[ladder - 1]}, {"floor", floor}};
    auto* party = partyOf(call, kPartyTypes[ladder - 1]);
    for (int slot = 1; slot <= 6; ++slot) {
        auto key = "hero_" + std::to_string(slot);
        record[key] = std::to_string(party ? intAt(*party, key) : 0);
    }
    auto& parties = call.list("player_fly_island_party");
    json::array kept;
    for (auto& p : parties)
        if (textAt(p.as_object(), "party_type") != kPartyTypes[ladder - 1]) kept.push_back(p);
    kept.push_back(record);
    parties = std::move(kept);
    call.reply["player_fly_island_party"] = record;
    // The new best floor goes back on a ticket line that takes nothing, as the state of the tickets' holder.
    call.spend("FlyTicket", 0, Amount());
}

void lose(Call& call) {
    closeBattle(call);
    call.reply["player_fly_island"] = fly(call);
}

void flyIslandSweep(Call& call) {
    flyIslandRegenerate(call);
    int ladder = ladderOf(call);
    int64_t floor = call.integer("stage"), count = call.integer("count");
    auto& f = fly(call);
    if (floor < 1 || floor > intAt(f, stageKey(ladder))) call.refuse(406, "invalid_floor");
    if (count < 1 || count > intAt(f, "ticket_count")) call.refuse(406, "lack_ticket");
    if (intAt(f, "ticket_count") >= kFlyIslandMaxTicket) f["refresh_at"] = call.now();
    call.grant(kMaterials[ladder - 1], 0, Amount(rewardOf(static_cast<int>(floor)) * count));
    call.spend("FlyTicket", 0, Amount(count));
    call.count("FlyIslandBattle", count);
}

void flyIslandBuyTicket(Call& call) {
    flyIslandRegenerate(call);
    int64_t count = call.integer("buy_count");
    auto& f = fly(call);
    if (count < 1 || count > kFlyIslandMaxBuy - intAt(f, "buy_ticket_count")) call.refuse(406, "lack_count");
    f["buy_ticket_count"] = intAt(f, "buy_ticket_count") + count;
    call.spend("Cash", 0, Amount(kFlyIslandTicketCost * count));
    call.grant("FlyTicket", 0, Amount(count));
}

}  // namespace

void worldmapFlyIslandTickets(Call& call) {
    if (call.readAccount().contains("player_fly_island")) flyIslandRegenerate(call);
}

void installDungeonFlyIsland(Server& server) {
    server.wallet().define("FlyTicket",
                           {.balance = [](Call& call, int) { return Amount(intAt(fly(call), "ticket_count")); },
                            .change =
                                [](Call& call, int, Amount d) {
                                    auto& f = fly(call);
                                    f["ticket_count"] = intAt(f, "ticket_count") + d.whole();
                                },
                            .bean = [](Call& call, int) -> std::optional<json::value> { return fly(call); }});
    server.on("fly_island/page", flyIslandPage);
    server.on("fly_island/start", startFlyIsland);
    server.on("fly_island/win", win);
    server.on("fly_island/lose", lose);
    server.on("fly_island/sweep", flyIslandSweep);
    server.on("fly_island/buy_ticket", flyIslandBuyTicket);
}

}  // namespace sandbox
