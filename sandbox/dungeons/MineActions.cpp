// The magicite mine of the game server: its tables, the daily ticket refill, the fight with its start and end, the
// sweep of cleared stages and the purchase of tickets by cash or by video; the sweep bonus's tickets come in the
// package the mine's page sells on its bonus days. A refusal changes nothing.
#include <cmath>

#include "captain/CaptainRules.h"
#include "corvane/CorvaneRules.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr int kMineMaxTicket = 2;
constexpr int kBattleTime = 30;
constexpr int kAdvTickets = 2;
constexpr int kFirstClearCash = 100;
constexpr int kSweepDouble = 2, kSweepTriple = 3;
constexpr int kMineStages = 10;
constexpr int kBuyCosts[] = {50, 100, 150, 200, 300};

/// Stage i opens at a player level, breaks at a clear level, and its crystals hold more for each stage; the first
/// breaks within the fight's time for the young crew that meets the mine when it opens.
int unlockLevel(int stage) { return stage <= 3 ? 1 + 10 * (stage - 1) : 80 + 10 * (stage - 3); }
int clearLevel(int stage) { return 5 + stage; }
int rewardStandard(int stage) { return 10 * stage; }
double baseHp(int stage) { return stage == 1 ? 250.0 : 2000.0 * std::pow(2.0, stage - 1); }

/// The magicite for the formula number n (the stage's offset and the level reached): the return's curve at the
/// mine's pace, raised by the account's magicite bonus, as the page shows it for the full clear.
Amount magiciteFor(Call& call, int n) {
    return Amount(BBNumber::Floor(returnMagiciteBase(n, 1.1) * bonusTotal(call, "IncMagiciteEarn", true)));
}

json::object mineTables() {
    json::array stages;
    for (int s = 1; s <= kMineStages; ++s) {
        char hp[32], def[32];
        std::snprintf(hp, sizeof hp, "%.6E", baseHp(s));
        std::snprintf(def, sizeof def, "%.6E", 10.0 * s);
        stages.push_back(json::object{{"stage", s},
                                      {"unlock_level", unlockLevel(s)},
                                      {"level", clearLevel(s)},
                                      {"base_hp", hp},
                                      {"base_def", def},
                                      {"reward_standard", rewardStandard(s)}});
    }
    json::array buys;
    for (int i = 0; i < 5; ++i) buys.push_back(json::object{{"buy_count", i}, {"cost", kBuyCosts[i]}});
    json::object constants{{"max_ticket", kMineMaxTicket},
                           {"first_clear_cash", kFirstClearCash},
                           {"battle_time", kBattleTime},
                           {"buy_ticket_add_value", 1},
                           {"buy_ticket_adv_count", kAdvTickets},
                           {"enter_day", "6 7"},
                           {"sweep_bonus_ticket_double", kSweepDouble},
                           {"sweep_bonus_ticket_triple", kSweepTriple}};
    return json::object{
        {"magicite_mine_model_set",
         json::object{{"const", std::move(constants)}, {"stage", std::move(stages)}, {"buy_ticket", std::move(buys)}}}};
}

json::object& mine(Call& call) { return call.state("player_magicite_mine"); }

/// The day's refill once its time has passed: the day's counts start again and two tickets come below the cap.
void refill(Call& call) {
    auto& m = mine(call);
    if (intAt(m, "ticket_update_at") > call.now()) return;
    m["buy_ticket_count"] = 0;
    m["buy_ticket_adv_count"] = 0;
    if (intAt(m, "ticket") < kMineMaxTicket) m["ticket"] = intAt(m, "ticket") + 2;
    m["ticket_update_at"] = ServerClock::nextDayStart(call.now());
}

void replyMine(Call& call) { call.reply["player_magicite_mine"] = mine(call); }

int64_t playerLevel(Call& call) { return intAt(call.state("player"), "level"); }

void mineBattleStart(Call& call) {
    refill(call);
    int64_t stage = call.integer("stage");
    auto& m = mine(call);
    if (stage < 1 || stage > kMineStages) call.refuse(406, "invalid_stage");
    if (stage > intAt(m, "stage") + 1) call.refuse(406, "invalid_stage");
    if (playerLevel(call) < unlockLevel(static_cast<int>(stage))) call.refuse(406, "magicitemine_lock");
    // The state first, so that the ticket's line carries it whole.
    auto& notes = call.notes();
    int64_t id = intAt(notes, "mine_battle_serial") + 1;
    notes["mine_battle_serial"] = id;
    m["battle_id"] = id;
    m["battle_stage"] = stage;
    call.spend("MineTicket", 0, Amount(1));
    call.count("MagiciteMineBattle");
    replyMine(call);
}

/// Magicite for the level reached, and on the first clear of the stage its cash; only the open fight ends, once.
void mineBattleEnd(Call& call) {
    int64_t battleId = call.integer("battle_id"), level = call.integer("level");
    auto& m = mine(call);
    if (battleId < 1 || intAt(m, "battle_id") != battleId) call.refuse(406, "invalid_battle");
    int stage = static_cast<int>(intAt(m, "battle_stage"));
    if (stage < 1 || stage > kMineStages) call.refuse(406, "invalid_stage");
    if (level < 1 || level > clearLevel(stage)) call.refuse(406, "invalid_level");
    m["battle_id"] = 0;
    call.grant("Magicite", 0, magiciteFor(call, rewardStandard(stage) + static_cast<int>(level)));
    if (level >= clearLevel(stage) && stage > intAt(m, "stage")) {
        m["stage"] = stage;
        call.grant("Cash", 0, Amount(kFirstClearCash));
    }
    replyMine(call);
}

void sweepMine(Call& call) {
    refill(call);
    int64_t stage = call.integer("stage"), count = call.integer("count");
    std::string type = call.text("sweep_bonus_type");
    auto& m = mine(call);
    if (stage < 1 || stage > intAt(m, "stage")) call.refuse(406, "magicitemine_sweep_lock");
    if (count < 1 || count > 100) call.refuse(406, "invalid_count");
    int multiply = type == "Normal" ? 1 : type == "Double" ? 2 : type == "Triple" ? 3 : 0;
    if (multiply == 0) call.refuse(400, "invalid_sweep_bonus_type");
    if (intAt(m, "ticket") < count) call.refuse(406, "lack_magicitemine_ticket");
    call.spend("MineTicket", 0, Amount(count));
    if (multiply > 1)
        call.spend("MineSweepBonusTicket", 0, Amount(count * (multiply == 2 ? kSweepDouble : kSweepTriple)));
    Amount one = magiciteFor(call, rewardStandard(static_cast<int>(stage)) + clearLevel(static_cast<int>(stage)));
    call.grant("Magicite", 0, one * static_cast<double>(count * multiply));
    call.count("MagiciteMineBattle", count);
    replyMine(call);
}

void mineBuyTicket(Call& call) {
    refill(call);
    auto& m = mine(call);
    int64_t bought = intAt(m, "buy_ticket_count");
    if (bought < 0 || bought >= 5) call.refuse(406, "lack_count");
    m["buy_ticket_count"] = bought + 1;
    call.spend("Cash", 0, Amount(kBuyCosts[bought]));
    call.grant("MineTicket", 0, Amount(1));
    replyMine(call);
}

void buyTicketAdv(Call& call) {
    refill(call);
    auto& m = mine(call);
    int64_t watched = intAt(m, "buy_ticket_adv_count");
    if (watched >= kAdvTickets) call.refuse(406, "lack_count");
    m["buy_ticket_adv_count"] = watched + 1;
    call.grant("MineTicket", 0, Amount(1));
    call.count("WatchAds");
    replyMine(call);
    call.reply["player_adv"] = call.state("player_adv");
}

/// A new account's first day's refill is due from the start, so that the mine has its tickets when it opens.
void makeMine(json::object& account, SampleContext& sample) {
    bool vet = sample.veteran();
    account["player_magicite_mine"] = json::object{
        {"ticket", vet ? 2 : 0}, {"ticket_update_at", vet ? ServerClock::nextDayStart(sample.now) : sample.now},
        {"buy_ticket_count", 0}, {"buy_ticket_adv_count", 0},
        {"stage", vet ? 3 : 0},  {"battle_id", 0},
        {"battle_stage", 0},     {"sweep_bonus_ticket", vet ? 1 : 0}};
}

}  // namespace

void worldmapMineTickets(Call& call) {
    if (call.readAccount().contains("player_magicite_mine")) refill(call);
}

void installDungeonMine(Server& server) {
    server.table("magicite_mine", mineTables);
    server.sample(makeMine);
    auto holding = [](const char* key) {
        std::string k = key;
        return Wallet::Holding{.balance = [k](Call& call, int) { return Amount(intAt(mine(call), k)); },
                               .change =
                                   [k](Call& call, int, Amount d) {
                                       auto& m = mine(call);
                                       m[k] = intAt(m, k) + d.whole();
                                   },
                               .bean = [](Call& call, int) -> std::optional<json::value> { return mine(call); }};
    };
    server.wallet().define("MineTicket", holding("ticket"));
    server.wallet().define("MineSweepBonusTicket", holding("sweep_bonus_ticket"));
    server.on("magicite_mine/battle_start", mineBattleStart);
    server.on("magicite_mine/battle_end", mineBattleEnd);
    server.on("magicite_mine/sweep", sweepMine);
    server.on("magicite_mine/buy_ticket", mineBuyTicket);
    server.on("magicite_mine/buy_ticket_adv", buyTicketAdv);
}

}  // namespace sandbox
