// The soul dungeon of the game server: sixteen floors in four difficulties, each guarded by an enemy hero that the
// server sets per floor at each refresh; a win or a sweep of a floor pays that hero's souls and orbs, and a played
// floor waits for the next refresh. A refusal changes nothing.
#include <algorithm>
#include <string>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Sixteen floors make four groups of four, one for each entry of kDifficulties; more floors would
// need more entries, as the index is (id - 1) / 4.
constexpr int kSoulDungeonFloors = 16, kSoulDungeonMaxTicket = 3, kMaxRefresh = 1, kRefreshCost = 50, kGhostSkin = 1,
              kHeroes = 10;
const char* const kDifficulties[] = {"Normal", "Hard", "VeryHard", "Hell"};

json::object soulDungeonTables() {
    json::array rows;
    for (int id = 1; id <= kSoulDungeonFloors; ++id) {
        // Floors 1 to 4 give 0, 5 to 8 give 1, and 13 to 16 give 3.
        int d = (id - 1) / 4;
        // The reward and equipment_orb formulas are written again in pay, which does not read this
        // table. Change both together, or players are shown amounts other than those paid.
        rows.push_back(json::object{{"id", id},
                                    {"difficulty", kDifficulties[d]},
                                    {"grade", 1 + d * 2},
                                    {"level", 20 * id},
                                    {"reward", 10 + 5 * id},
                                    {"equipment_orb", 5 * (d + 1)},
                                    {"ghost_drop_rate", d == 0 ? 0.0 : 0.05 * d}});
    }
    json::object constants{{"max_ticket_count", kSoulDungeonMaxTicket},
                           {"max_refresh_count", kMaxRefresh},
                           {"refresh_cost", kRefreshCost},
                           {"ghost_skin_id", kGhostSkin},
                           {"normal_min", 10},
                           {"normal_max", 30},
                           {"hard_min", 30},
                           {"hard_max", 90}};
    return json::object{
        {"soul_dungeon_model_set", json::object{{"const", std::move(constants)}, {"model", std::move(rows)}}}};
}

json::object& soul(Call& call) { return call.state("player_soul_dungeon"); }

/// A new enemy hero on every floor, turning with the refresh.
std::string heroes(int64_t turn) {
    std::string out;
    for (int floor = 1; floor <= kSoulDungeonFloors; ++floor) {
        if (!out.empty()) out += " ";
        out += std::to_string((floor + turn) % kHeroes + 1);
    }
    return out;
}

// The turn is kept in the notes and only goes up, so consecutive rerolls give different heroes.
// Clearing play_floor makes every played floor available again.
void reroll(Call& call) {
    auto& s = soul(call);
    auto& notes = call.notes();
    int64_t turn = intAt(notes, "soul_turn") + 1;
    notes["soul_turn"] = turn;
    s["current_hero"] = heroes(turn);
    s["play_floor"] = "";
}

/// At the refresh time the tickets and the free refreshes come back and the floors are set anew.
void refreshIfDue(Call& call) {
    // Handlers that spend a ticket or a refresh call this first, so that they check the new day's
    // counts and not stale ones. A refresh_at equal to now is already due.
    auto& s = soul(call);
    if (intAt(s, "refresh_at") > call.now()) return;
    // Tickets are raised to 3 but a larger holding is kept: 1 becomes 3, while 5 stays 5. The
    // refresh count is set outright, so unused refreshes do not add up.
    s["ticket_count"] = std::max<int64_t>(intAt(s, "ticket_count"), kSoulDungeonMaxTicket);
    s["refresh_count"] = kMaxRefresh;
    s["refresh_at"] = ServerClock::nextDayStart(call.now());
    reroll(call);
}

void replySoulDungeon(Call& call) { call.reply["player_soul_dungeon"] = soul(call); }

std::vector<int64_t> playedFloors(Call& call) {
    std::vector<int64_t> out;
    for (auto& floor : piecesOf(textAt(soul(call), "play_floor"))) out.push_back(std::stoll(floor));
    return out;
}

// Floors are joined by single spaces with none in front, so "5" followed by floor 7 becomes "5 7",
// which playedFloors splits again.
void markPlayed(Call& call, int64_t floor) {
    auto& s = soul(call);
    std::string text = textAt(s, "play_floor");
    s["play_floor"] = text.empty() ? std::to_string(floor) : text + " " + std::to_string(floor);
}

// Walks the text word by word, counting from floor 1, because ids may have one digit or two. In "2
// 3 4", floor 2 starts at offset 2 and yields 3. A text with fewer words than the floor yields 0.
int64_t floorHero(Call& call, int64_t floor) {
    std::string text = textAt(soul(call), "current_hero");
    int64_t n = 1;
    size_t soulDungeonStart = 0;
    while (soulDungeonStart < text.size()) {
        size_t end = text.find(' ', soulDungeonStart);
        if (end == std::string::npos) end = text.size();
        if (n == floor) return std::stoll(text.substr(soulDungeonStart, end - soulDungeonStart));
        ++n;
        soulDungeonStart = end + 1;
    }
    return 0;
}

/// A floor the player may take now: open, and not played since the refresh.
int64_t playableFloor(Call& call) {
    // The highest floor won plus one is the limit, so an account with none won may take floor 1
    // alone. Callers run refreshIfDue beforehand, since a due refresh empties the list of played
    // floors.
    int64_t floor = call.integer("floor_id");
    if (floor < 1 || floor > kSoulDungeonFloors || floor > intAt(soul(call), "max_floor_id") + 1)
        call.refuse(406, "invalid_floor");
    auto done = playedFloors(call);
    if (std::ranges::find(done, floor) != done.end()) call.refuse(406, "already_play_floor");
    return floor;
}

// Floor 6 has d = 1 and pays 40 souls of its current hero and 10 orbs. The hero is looked up at
// payment, from the text the last reroll wrote.
void pay(Call& call, int64_t floor) {
    int d = static_cast<int>((floor - 1) / 4);
    call.grant("HeroSoul", static_cast<int>(floorHero(call, floor)), Amount(10 + 5 * floor));
    call.grant("EquipmentOrb", 0, Amount(5 * (d + 1)));
}

void soulDungeonPage(Call& call) {
    refreshIfDue(call);
    replySoulDungeon(call);
}

// Uses up the free refresh, which comes back with the daily one. The daily refresh runs first, so
// the reroll here may be the second within one request.
void refresh(Call& call) {
    refreshIfDue(call);
    auto& s = soul(call);
    if (intAt(s, "refresh_count") < 1) call.refuse(406, "lack_refresh_count");
    s["refresh_count"] = intAt(s, "refresh_count") - 1;
    reroll(call);
    replySoulDungeon(call);
}

// Paid with cubes instead of the free count, so refresh_count is neither checked nor lowered.
void refreshCube(Call& call) {
    refreshIfDue(call);
    call.spend("Cube", 0, Amount(kRefreshCost));
    reroll(call);
    replySoulDungeon(call);
}

// The ticket is taken at the start and a loss does not return it. The floor is marked as played
// only on a win, so a lost floor can be tried again with another ticket.
void soulDungeonStart(Call& call) {
    refreshIfDue(call);
    int64_t floor = playableFloor(call);
    auto& s = soul(call);
    if (intAt(s, "ticket_count") < 1) call.refuse(406, "lack_ticket");
    auto& notes = call.notes();
    // Serials keep rising, so an old battle id does not match a later fight. Starting again
    // overwrites battle_id, after which the earlier fight can no longer be closed.
    int64_t id = intAt(notes, "soul_battle_serial") + 1;
    notes["soul_battle_serial"] = id;
    s["ticket_count"] = intAt(s, "ticket_count") - 1;
    s["battle_id"] = id;
    s["battle_floor_id"] = floor;
    call.count("SoulDungeonBattle");
    replySoulDungeon(call);
}

int64_t soulDungeonCloseBattle(Call& call) {
    int64_t battleId = call.integer("battle_id");
    auto& s = soul(call);
    // Zero stands for no open fight, so ids below 1 are refused before the comparison; otherwise a
    // request with 0 would match a closed state. Resetting the id lets a fight be closed once.
    if (battleId < 1 || intAt(s, "battle_id") != battleId) call.refuse(406, "invalid_battle");
    s["battle_id"] = 0;
    return intAt(s, "battle_floor_id");
}

void soulDungeonWin(Call& call) {
    int64_t floor = soulDungeonCloseBattle(call);
    auto& s = soul(call);
    // Winning a lower floor again must not reduce the progress, hence the maximum.
    s["max_floor_id"] = std::max(intAt(s, "max_floor_id"), floor);
    markPlayed(call, floor);
    pay(call, floor);
    replySoulDungeon(call);
}

void soulDungeonLose(Call& call) {
    soulDungeonCloseBattle(call);
    replySoulDungeon(call);
}

void sweepSoulDungeon(Call& call) {
    refreshIfDue(call);
    int64_t floor = playableFloor(call);
    auto& s = soul(call);
    // playableFloor also admits the next floor not yet won, which a sweep must not take. With a
    // highest floor of 6, floor 7 can be fought but not swept.
    if (floor > intAt(s, "max_floor_id")) call.refuse(406, "invalid_floor");
    if (intAt(s, "ticket_count") < 1) call.refuse(406, "lack_ticket");
    s["ticket_count"] = intAt(s, "ticket_count") - 1;
    markPlayed(call, floor);
    pay(call, floor);
    call.count("SoulDungeonBattle");
    replySoulDungeon(call);
}

/// A new account's first day's refresh is due from the start, so that the dungeon has its tickets when it opens.
void makeSoul(json::object& account, SampleContext& sample) {
    bool vet = sample.veteran();
    // The veteran sample has won up to floor 6 and has already played floor 5, so floor 5 is
    // refused until a refresh.
    account["player_soul_dungeon"] =
        json::object{{"max_floor_id", vet ? 6 : 0},
                     {"ticket_count", vet ? kSoulDungeonMaxTicket : 0},
                     {"refresh_at", vet ? ServerClock::nextDayStart(sample.now) : sample.now},
                     {"refresh_count", kMaxRefresh},
                     {"battle_id", 0},
                     {"battle_floor_id", 0},
                     {"current_hero", heroes(0)},
                     {"play_floor", vet ? "5" : ""}};
}

}  // namespace

void worldmapSoulDungeonTickets(Call& call) {
    // Accounts without this state are passed over, since refreshIfDue would go on to write to it.
    if (call.readAccount().contains("player_soul_dungeon")) refreshIfDue(call);
}

void installDungeonSoul(Server& server) {
    server.table("soul_dungeon", soulDungeonTables);
    server.sample(makeSoul);
    server.on("soul_dungeon/page", soulDungeonPage);
    server.on("soul_dungeon/refresh", refresh);
    server.on("soul_dungeon/refresh_cube", refreshCube);
    server.on("soul_dungeon/start", soulDungeonStart);
    server.on("soul_dungeon/win", soulDungeonWin);
    server.on("soul_dungeon/lose", soulDungeonLose);
    server.on("soul_dungeon/sweep", sweepSoulDungeon);
}

}  // namespace sandbox
