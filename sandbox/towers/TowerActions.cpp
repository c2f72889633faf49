// The tower actions of the game server: the sky tower, whose floor boss keeps its health between tries, and the
// infinite tower with its free tries, tickets, star conditions and star shop. A refusal changes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "mail/Mailbox.h"
#include "ranking/RankingRows.h"
#include "towers/TowerRules.h"

namespace sandbox {
namespace {

const json::object* rowWhere(const json::object& table, const char* list, const char* key, int64_t value,
                             const char* key2 = nullptr, int64_t value2 = 0) {
    const auto& set = table.at("tower_model_set").as_object();
    for (auto& row : set.at(list).as_array()) {
        auto& r = row.as_object();
        if (intAt(r, key) == value && (!key2 || intAt(r, key2) == value2)) return &r;
    }
    return nullptr;
}

const json::object& towerSet(Call& call) { return call.table("tower"); }

/// The share of its health the current floor's boss has left: a boss no fight has touched has all of it, which an
/// account stored with 0 for a whole boss reads as too.
json::object& sky(Call& call) {
    auto& t = call.state("player_tower");
    auto* remain = t.if_contains("remain_progress");
    if (!remain || !remain->is_number() || remain->to_number<double>() <= 0) t["remain_progress"] = kWholeBoss;
    return t;
}
json::object& infinite(Call& call) { return call.state("player_tower_infinite"); }

/// Tickets come back one per tick from the last refresh, up to the cap.
void refreshSkyTickets(Call& call) {
    auto& t = sky(call);
    int64_t count = intAt(t, "ticket_count"), at = intAt(t, "ticket_update_at");
    if (count >= kTowerMaxTicket) {
        t["ticket_update_at"] = 0;
        return;
    }
    if (at <= 0) at = call.now() + kTowerTicketTick;
    while (count < kTowerMaxTicket && at <= call.now()) {
        ++count;
        at += kTowerTicketTick;
    }
    t["ticket_count"] = count;
    t["ticket_update_at"] = count >= kTowerMaxTicket ? 0 : at;
}

/// A new sky season moves the player down five floors, boss whole, and the next page says so once.
void rollSkySeason(Call& call) {
    auto season = TowerSeasonClock::at(call.now());
    auto& t = sky(call);
    if (intAt(t, "season_id") == season.id) return;
    auto& notes = call.notes();
    int64_t floor = std::max<int64_t>(1, intAt(t, "floor", 1));
    notes["tower_first_page"] = true;
    notes["tower_before_floor"] = floor;
    t["season_id"] = season.id;
    t["floor"] = std::max<int64_t>(1, floor - 5);
    t["remain_progress"] = kWholeBoss;
    t["try_count"] = 0;
    t["floor_move_at"] = call.now();
}

/// A new infinite season starts from the first floor; the finished one leaves a roll-back reward.
void rollInfiniteSeason(Call& call) {
    auto season = TowerSeasonClock::at(call.now());
    auto& t = infinite(call);
    if (intAt(t, "season_id") == season.id) return;
    int64_t best = intAt(t, "best_floor");
    call.notes()["tower_rollback"] = json::object{{"best_floor", std::to_string(best)},
                                                  {"roll_back", std::to_string(best / 3)},
                                                  {"roll_back_cash", std::to_string(10 * best)},
                                                  {"roll_back_star", std::to_string(4 * best)},
                                                  {"claimed", best > 0 ? "0" : "1"}};
    t["season_id"] = season.id;
    t["floor"] = 1;
    t["best_floor"] = 0;
    t["total_star"] = 0;
    t["floor_move_at"] = call.now();
    call.account()["player_tower_infinite_floor"] = json::array{};
}

void towerPage(Call& call) {
    rollSkySeason(call);
    refreshSkyTickets(call);
    auto& notes = call.notes();
    call.reply["player_tower"] = sky(call);
    call.reply["tower_season"] = TowerSeasonClock::at(call.now()).record(kSkyTowerId);
    call.reply["first_tower_page"] = notes.contains("tower_first_page") && notes.at("tower_first_page").as_bool();
    call.reply["before_tower"] = intAt(notes, "tower_before_floor");
    replySkyTowerRanking(call);
    // The server tells the season change once.
    notes["tower_first_page"] = false;
}

void seasonOpen(Call& call) {
    auto season = TowerSeasonClock::at(call.now());
    if (call.now() >= season.closeAt) call.refuse(406, "closed_tower_season");
}

int64_t openBattle(Call& call, const char* note) {
    auto& notes = call.notes();
    int64_t id = intAt(notes, "tower_battle_serial") + 1;
    notes["tower_battle_serial"] = id;
    notes[note] = id;
    return id;
}

void closeBattle(Call& call, const char* note, int64_t battleId) {
    auto& notes = call.notes();
    if (battleId < 1 || intAt(notes, note) != battleId) call.refuse(406, "invalid_battle");
    notes[note] = 0;
}

void towerStart(Call& call) {
    call.flag("is_cash");
    seasonOpen(call);
    rollSkySeason(call);
    refreshSkyTickets(call);
    if (intAt(sky(call), "ticket_count") < 1) call.refuse(406, "lack_ticket");
    call.spend("TowerTicket", 0, Amount(1));
    refreshSkyTickets(call);
    call.reply["player_tower"] = sky(call);
    call.reply["player_cash"] = call.state("player_cash");
    call.reply["battle_id"] = openBattle(call, "tower_battle_open");
}

/// A win mails the floor's reward and moves on with a whole boss; a loss keeps what the boss has left, which can only
/// fall.
void towerEnd(Call& call) {
    int64_t battleId = call.integer("battle_id");
    bool win = call.flag("is_win");
    auto remain = call.amount("remain_hp");
    call.amount("deal_damage");
    closeBattle(call, "tower_battle_open", battleId);
    auto& t = sky(call);
    int64_t floor = intAt(t, "floor", 1);
    const auto* row = rowWhere(towerSet(call), "tower_model", "id", floor);
    if (!row) call.refuse(406, "invalid_floor");
    t["try_count"] = intAt(t, "try_count") + 1;
    if (win) {
        // The clear reward comes by mail: the end reply tells of new mail and carries no reward lines.
        sendMail(call,
                 {.title = both("Sky tower floor cleared", "天空塔通关奖励"),
                  .content = both("Your reward for clearing a floor of the sky tower.", "你通关天空塔楼层获得的奖励。"),
                  .target = textAt(*row, "reward_type"),
                  .rewardId = intAt(*row, "reward_id"),
                  .amount = *Amount::parse(textAt(*row, "reward_value")),
                  .expireAt = call.now() + 7 * 86400});
        t["best_floor"] = std::max(intAt(t, "best_floor"), floor);
        if (rowWhere(towerSet(call), "tower_model", "id", floor + 1)) t["floor"] = floor + 1;
        t["remain_progress"] = kWholeBoss;
        t["try_count"] = 0;
        t["floor_move_at"] = call.now();
        call.count("TowerBest", 1);
    } else {
        const auto* boss = rowWhere(towerSet(call), "tower_boss_model", "id", intAt(*row, "boss_id"));
        double maxHp = boss ? Amount::parse(textAt(*boss, "max_hp"))->value() : 0;
        double before = t.at("remain_progress").to_number<double>();
        double now = maxHp > 0 ? std::clamp(remain.value() / maxHp, 0.0, 1.0) : before;
        // A boss whose health ran out on a loss keeps a sliver: only a win clears the floor.
        now = std::clamp(std::min(now, before), 0.0001, 1.0);
        t["remain_progress"] = now;
    }
    call.reply["player_tower"] = t;
}

/// The infinite tower's leagues as its table gives them: each league's ranks, first to last, and the floors its
/// players stand on, the highest at its first rank.
struct InfiniteLeague {
    int64_t league = 0, firstRank = 0, lastRank = 0, lowFloor = 0, highFloor = 0;
};

/// The leagues, best first.
std::vector<InfiniteLeague> infiniteLeagues(Call& call) {
    std::vector<InfiniteLeague> leagues;
    for (auto& v : towerSet(call).at("tower_model_set").as_object().at("tower_infinite_league_model").as_array()) {
        auto& r = v.as_object();
        int64_t number = intAt(r, "league");
        auto it = std::find_if(leagues.begin(), leagues.end(), [&](auto& l) { return l.league == number; });
        if (it == leagues.end()) {
            leagues.push_back(
                {number, intAt(r, "min_rank"), intAt(r, "max_rank"), intAt(r, "min_floor"), intAt(r, "max_floor")});
            continue;
        }
        it->firstRank = std::min(it->firstRank, intAt(r, "min_rank"));
        it->lastRank = std::max(it->lastRank, intAt(r, "max_rank"));
        it->lowFloor = std::min(it->lowFloor, intAt(r, "min_floor"));
        it->highFloor = std::max(it->highFloor, intAt(r, "max_floor"));
    }
    std::sort(leagues.begin(), leagues.end(), [](auto& a, auto& b) { return a.firstRank < b.firstRank; });
    return leagues;
}

/// The league of a rank; the unranked (0) and those past every league stand in the last.
const InfiniteLeague& leagueOfRank(const std::vector<InfiniteLeague>& leagues, int64_t rank) {
    for (auto& l : leagues)
        if (rank >= l.firstRank && rank <= l.lastRank) return l;
    return leagues.back();
}

/// The table row of a rank's band, the league id of a ranking row; the unranked stand in the lowest band.
int64_t leagueRowOfRank(Call& call, int64_t rank) {
    int64_t lowest = 0, lowestMax = -1;
    for (auto& v : towerSet(call).at("tower_model_set").as_object().at("tower_infinite_league_model").as_array()) {
        auto& r = v.as_object();
        if (rank > 0 && intAt(r, "min_rank") <= rank && rank <= intAt(r, "max_rank")) return intAt(r, "id");
        if (intAt(r, "max_rank") > lowestMax) lowestMax = intAt(r, "max_rank"), lowest = intAt(r, "id");
    }
    return lowest;
}

/// The best floor of the rival at a rank: the league's floors spread over its ranks, the highest first, so that a
/// rank's league is the one whose floors hold its best floor.
int64_t rivalFloorAt(const std::vector<InfiniteLeague>& leagues, int64_t rank) {
    const auto& l = leagueOfRank(leagues, rank);
    int64_t span = std::max<int64_t>(1, l.lastRank - l.firstRank);
    int64_t steps = std::clamp<int64_t>(rank - l.firstRank, 0, span);
    return std::max<int64_t>(1, l.highFloor - steps * (l.highFloor - l.lowFloor) / span);
}

/// The rank of a best floor among the rivals: behind every rival on a higher floor or on the same one, and never
/// past the last rank of the league whose floors hold it (0: not ranked yet).
int64_t rankOfFloor(const std::vector<InfiniteLeague>& leagues, int64_t best) {
    if (best <= 0) return 0;
    int64_t lo = 1, hi = leagues.back().lastRank;
    while (lo < hi) {
        int64_t mid = lo + (hi - lo) / 2;
        if (rivalFloorAt(leagues, mid) < best)
            hi = mid;
        else
            lo = mid + 1;
    }
    for (auto& l : leagues)
        if (best >= l.lowFloor && best <= l.highFloor) return std::clamp(lo, l.firstRank, l.lastRank);
    return lo;
}

/// The infinite tower's rankings: thirty players over all, up to thirty of the player's league, and the player's
/// own row, ranked by the best floor (a player without a floor is not ranked yet). The player stands in both lists
/// at its own rank, behind every rival on a higher floor.
void infiniteRanking(Call& call) {
    auto& t = infinite(call);
    auto leagues = infiniteLeagues(call);
    int64_t best = intAt(t, "best_floor");
    int64_t rank = rankOfFloor(leagues, best);
    const auto& league = leagueOfRank(leagues, rank);
    auto fill = [&](json::object& row, int64_t overall, int64_t floor) {
        row["rank"] = overall;
        row["league_rank"] = overall > 0 ? overall - leagueOfRank(leagues, overall).firstRank + 1 : 0;
        row["league_id"] = leagueRowOfRank(call, overall);
        row["best_floor"] = floor;
        row["score"] = floor;
        row["total_star"] = floor * 2 + floor / 3;
        row["clear_time"] = 10.0 + static_cast<double>(overall % 7) * 1.25;
        row["best_score_at"] = 0;
    };
    auto me = rankingMine(call, rank);
    fill(me, rank, best);
    me["total_star"] = intAt(t, "total_star");
    me["clear_time"] = t.contains("clear_time") ? t.at("clear_time") : json::value(0.0);
    // The row at an overall rank: the player's own at its rank, else a rival, those behind the player one place on.
    auto rowAt = [&](int64_t overall) {
        if (overall == rank) return me;
        int64_t rival = rank > 0 && overall > rank ? overall - 1 : overall;
        auto row = rankingRival(static_cast<int>(rival));
        fill(row, overall, rivalFloorAt(leagues, rival));
        return row;
    };
    json::array all, ofLeague;
    for (int64_t r = 1; r <= 30; ++r) all.push_back(rowAt(r));
    for (int64_t r = league.firstRank; r <= std::min(league.lastRank, league.firstRank + 29); ++r)
        ofLeague.push_back(rowAt(r));
    call.reply["rank_tower_infinite_all"] = std::move(all);
    call.reply["rank_tower_infinite_league"] = std::move(ofLeague);
    call.reply["rank_tower_infinite_player"] = std::move(me);
}

void infinitePage(Call& call) {
    rollInfiniteSeason(call);
    auto& notes = call.notes();
    call.reply["player_tower_infinite"] = infinite(call);
    call.reply["tower_infinite_season"] = TowerSeasonClock::at(call.now()).record(kInfiniteTowerId);
    if (notes.contains("tower_rollback"))
        call.reply["player_tower_infinite_rollback_reward"] = notes.at("tower_rollback");
    infiniteRanking(call);
}

/// Floors up to the best are free; the next one takes a free try, or a ticket once the tries are spent.
void infiniteStart(Call& call) {
    int64_t floor = call.integer("floor");
    call.flag("is_cash");
    seasonOpen(call);
    rollInfiniteSeason(call);
    auto& t = infinite(call);
    int64_t best = intAt(t, "best_floor");
    if (floor < 1 || floor > best + 1 || floor > kInfiniteMaxFloor) call.refuse(406, "invalid_floor");
    if (floor > best) {
        if (intAt(t, "try_count") < kInfiniteTries)
            t["try_count"] = intAt(t, "try_count") + 1;
        else
            call.spend("TowerInfiniteTicket", 0, Amount(1));
    }
    auto& notes = call.notes();
    notes["tower_infinite_floor"] = floor;
    t["floor"] = floor;
    call.reply["player_tower_infinite"] = t;
    call.reply["infinite_battle_id"] = openBattle(call, "tower_infinite_battle_open");
}

json::object& towerFloorRecord(Call& call, int64_t floor) {
    auto& floors = call.list("player_tower_infinite_floor");
    for (auto& f : floors)
        if (intAt(f.as_object(), "floor") == floor) return f.as_object();
    floors.push_back(
        json::object{{"floor", floor}, {"grade_clear_1", false}, {"grade_clear_2", false}, {"grade_clear_3", false}});
    return floors.back().as_object();
}

/// A win stores the stars of the conditions met for the first time, one star each, and pays the floor's reward once.
void infiniteEnd(Call& call) {
    int64_t battleId = call.integer("infinite_battle_id");
    bool win = call.flag("is_win");
    call.text("clear_time");
    std::string grade = call.textOr("clear_grade", "");
    closeBattle(call, "tower_infinite_battle_open", battleId);
    auto& t = infinite(call);
    int64_t floor = intAt(call.notes(), "tower_infinite_floor", intAt(t, "floor", 1));
    if (win && (grade.size() != 3 || grade.find_first_not_of("01") != std::string::npos))
        call.refuse(406, "invalid_grade");
    std::string accepted;
    if (win) {
        auto& record = towerFloorRecord(call, floor);
        int gained = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            bool met = grade[slot - 1] == '1';
            accepted += met ? "1" : "0";
            std::string key = "grade_clear_" + std::to_string(slot);
            if (met && !(record.contains(key) && record.at(key).as_bool())) {
                record[key] = true;
                ++gained;
            }
        }
        if (floor > intAt(t, "best_floor")) {
            t["best_floor"] = floor;
            if (const auto* row =
                    rowWhere(towerSet(call), "tower_infinite_model", "id", kInfiniteTowerId, "floor", floor))
                call.grant(textAt(*row, "reward_type"), static_cast<int>(intAt(*row, "reward_id")),
                           *Amount::parse(textAt(*row, "reward_value")));
        }
        t["star"] = intAt(t, "star") + gained;
        t["total_star"] = intAt(t, "total_star") + gained;
        t["floor"] = std::min<int64_t>(floor + 1, kInfiniteMaxFloor);
        call.reply["player_tower_infinite_floor"] = record;
        call.count("InfiniteTowerFloorReached", 1);
    }
    call.reply["player_tower_infinite"] = t;
    call.reply["clear_grade"] = accepted;
    infiniteRanking(call);
}

/// Stars for a shop item, within its purchase limit and its unlock condition.
void infiniteBuy(Call& call) {
    call.integer("infinite_season_id");
    int64_t shopId = call.integer("shop_id"), pickId = call.integer("pick_id"), count = call.integer("count");
    if (count < 1 || count > 1000) call.refuse(406, "invalid_count");
    const auto* row =
        rowWhere(towerSet(call), "tower_infinite_shop_model", "tower_id", kInfiniteTowerId, "shop_id", shopId);
    if (!row) call.refuse(406, "not_found_shop");
    auto& shops = call.list("player_tower_infinite_shop");
    json::object* bought = nullptr;
    for (auto& s : shops)
        if (intAt(s.as_object(), "shop_id") == shopId) bought = &s.as_object();
    if (!bought) {
        shops.push_back(json::object{{"tower_id", kInfiniteTowerId}, {"shop_id", shopId}, {"buy_count", 0}});
        bought = &shops.back().as_object();
    }
    if (intAt(*bought, "buy_count") + count > intAt(*row, "max_buy_count")) call.refuse(406, "lack_count");
    if (intAt(*row, "objective_value") > 0 && intAt(infinite(call), "best_floor") < intAt(*row, "objective_value"))
        call.refuse(406, "lack_condition");
    std::string type = textAt(*row, "reward_type");
    if (type.rfind("Pick", 0) == 0 && pickId < 1) call.refuse(406, "invalid_pick");
    call.spend("TowerInfiniteStar", 0, Amount(intAt(*row, "cost") * count));
    Amount each = *Amount::parse(textAt(*row, "reward_amount"));
    call.grant(type, static_cast<int>(type.rfind("Pick", 0) == 0 ? pickId : intAt(*row, "reward_id")),
               Amount(each.value() * static_cast<double>(count)));
    (*bought)["buy_count"] = intAt(*bought, "buy_count") + count;
    call.reply["player_tower_infinite_shop"] = *bought;
}

/// The finished season's cash and stars, once.
void towerRollbackClaim(Call& call) {
    call.integer("season_id");
    auto& notes = call.notes();
    if (!notes.contains("tower_rollback")) call.refuse(406, "not_found_rollback");
    auto& reward = notes.at("tower_rollback").as_object();
    if (textAt(reward, "claimed") == "1") call.refuse(406, "already_claimed");
    int64_t cash = std::stoll(textAt(reward, "roll_back_cash", "0")),
            stars = std::stoll(textAt(reward, "roll_back_star", "0"));
    if (cash > 0) call.grant("Cash", 0, Amount(cash));
    if (stars > 0) call.grant("TowerInfiniteStar", 0, Amount(stars));
    reward["claimed"] = "1";
    call.reply["player_tower_infinite"] = infinite(call);
}

}  // namespace

void worldmapTowerTickets(Call& call) {
    if (call.readAccount().contains("player_tower")) refreshSkyTickets(call);
}

void worldmapTowerSeasons(Call& call) {
    auto season = TowerSeasonClock::at(call.now());
    call.reply["tower_season"] = season.record(kSkyTowerId);
    call.reply["tower_infinite_season"] = season.record(kInfiniteTowerId);
}

void installTowerActions(Server& server) {
    // The infinite tower's free tries are a day's: they come back with each game day.
    server.onNewDay([](Call& call) {
        if (call.readAccount().contains("player_tower_infinite")) infinite(call)["try_count"] = 0;
    });
    auto holding = [](const char* state, const char* key) {
        std::string s = state, k = key;
        return Wallet::Holding{.balance = [s, k](Call& call, int) { return Amount(intAt(call.state(s), k)); },
                               .change =
                                   [s, k](Call& call, int, Amount d) {
                                       auto& o = call.state(s);
                                       o[k] = intAt(o, k) + d.whole();
                                   },
                               .bean = [s](Call& call, int) -> std::optional<json::value> { return call.state(s); }};
    };
    server.wallet().define("TowerTicket", holding("player_tower", "ticket_count"));
    server.wallet().define("TowerInfiniteTicket", holding("player_tower_infinite", "ticket_count"));
    server.wallet().define("TowerInfiniteStar", holding("player_tower_infinite", "star"));
    server.on("tower/page", towerPage);
    server.on("tower/tower_start", towerStart);
    server.on("tower/tower_end", towerEnd);
    server.on("tower/infinite_page", infinitePage);
    server.on("tower/tower_infinite_start", infiniteStart);
    server.on("tower/tower_infinite_end", infiniteEnd);
    server.on("tower/infinite_buy", infiniteBuy);
    server.on("tower/infinite_rollback_claim", towerRollbackClaim);
}

}  // namespace sandbox
