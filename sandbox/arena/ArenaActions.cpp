// The arena: tickets that come back with time and can be bought, three generated rivals near the player's score to
// attack, a score that moves with each reported battle, leagues by score, weekly seasons whose end is reported once
// with its rewards, and the battle records. A refusal changes nothing.
#include <algorithm>
#include <string>

#include "arena/ArenaRules.h"
#include "others/OtherPlayers.h"

namespace sandbox {
namespace {

// Runs the arena on one player_arena object for each account, with notes beside it for what must
// last between calls: the open battle, the turn of the rivals, the history serial and the ended
// season's standing. Rivals are not stored; their score, heroes and party are worked out from
// their id, so each reply shows the same rival. Most actions start with touch, which rolls the
// season, gives back tickets and makes sure there are targets. A battle takes two calls: start
// spends a ticket and notes the target, and end needs that note, clears it and moves the score.
// installArena ties the tickets to the wallet and the actions to their names.
constexpr int kTicketTick = 1800, kMaxTicket = 5, kMaxBuy = 15, kTicketCost = 20, kStreakCap = 5;
// Seconds between two refreshes the player asks for. The new rivals that follow a battle neither
// wait for it nor restart it.
constexpr int kRefreshCoolTime = 300;
// The settling hour is the last hour inside the week, not an extra one after it.
constexpr int64_t kSeasonLength = 7 * 86400, kSeasonSettle = 3600;
// The rivals are ids 50001 to 50060. An id below the first means no rival, which is how the zeros
// in the target fields and in arena_battle_open are read.
constexpr int kFirstRival = 50001, kArenaRivalCount = 60;
// This is also the threshold of the second league, so a new player starts in league 2, and it is
// the line above which rollSeason cuts a score.
constexpr int kStartScore = 1000;
constexpr size_t kHistory = 10;

// The fields point, dia and coin are the score that opens the league and the Cash and HonorCoin
// paid when a season ends in it. The tier sets the coins of a single battle.
struct League {
    int id, tier, type, minRank, point, dia, coin;
};
// Tiers from 6 are top leagues (a veteran at 3,400 reaches the seventh with the next win of a streak): their players
// are ranked by place (type 1) or share (type 2).
constexpr League kLeagues[] = {{1, 1, 0, 0, 0, 50, 100},        {2, 2, 0, 0, 1000, 100, 200},
                               {3, 3, 0, 0, 1500, 150, 400},    {4, 4, 0, 0, 2000, 200, 600},
                               {5, 5, 0, 0, 2500, 250, 800},    {6, 6, 2, 10, 3000, 300, 1500},
                               {7, 7, 1, 100, 3430, 400, 2000}, {8, 8, 1, 10, 4200, 500, 3000}};

// The last league whose threshold is reached wins, so kLeagues must stay sorted by point. A score
// of 3429 gives league 6 and 3430 gives league 7; a score below every threshold stays in league 1.
int leagueOf(int64_t score) {
    int id = 1;
    for (auto& l : kLeagues)
        if (score >= l.point) id = l.id;
    return id;
}

// An id that no league has falls back to the first league, so callers get a valid row to pay from.
// The reference points into the constant table and doesn't expire.
const League& league(int id) {
    for (auto& l : kLeagues)
        if (l.id == id) return l;
    return kLeagues[0];
}

json::object tables() {
    json::array leagues;
    // The coin formulas for a win and a loss are written again in end, which pays them. Change
    // both places together, or the table promises other amounts than the player gets.
    for (auto& l : kLeagues)
        leagues.push_back(json::object{{"id", l.id},
                                       {"league_name", "league_" + std::to_string(l.id)},
                                       {"locale_key", "ARENA.LEAGUE_" + std::to_string(l.id)},
                                       {"icon", "icon_arena_league_" + std::to_string(l.id)},
                                       {"league", l.tier},
                                       {"type", l.type},
                                       {"max_rank", 1},
                                       {"min_rank", l.minRank},
                                       {"required_point", l.point},
                                       {"next_season_point", std::to_string(std::max(kStartScore, l.point - 500))},
                                       {"win_coin_reward", 10 + 5 * l.tier},
                                       {"lose_coin_reward", 2 + l.tier},
                                       {"season_dia_reward", l.dia},
                                       {"season_coin_reward", l.coin}});
    // The victory and defeat points, 30 and 15, also stand as plain numbers in end, while the
    // streak cap and the ticket figures come from the constants used there.
    json::object constant{{"ticket_tick", kTicketTick},
                          {"max_ticket", kMaxTicket},
                          {"max_buy_ticket_count", kMaxBuy},
                          {"ticket_cost", kTicketCost},
                          {"max_wargame_earn_coin", 100},
                          {"attack_victory_point", 30},
                          {"attack_defeat_point", 15},
                          {"max_attack_victory_streak", kStreakCap},
                          {"start_top_league", 6}};
    return json::object{{"arena_model_set", json::object{{"arena_const_model", std::move(constant)},
                                                         {"arena_league_model", std::move(leagues)}}}};
}

// ---- the generated rivals ----

int64_t rivalScore(int64_t id) { return 600 + ((id - kFirstRival) * 997) % 4400; }

/// Six table heroes of the rival's defence party, one place left open for some.
std::vector<int64_t> rivalHeroes(int64_t id) {
    std::vector<int64_t> ids;
    // Steps of 7 within 40 can't meet in six places, so the heroes of a party are all different.
    // Rival 50001 gets 6, 13, 20, 27, 34 and 1.
    for (int k = 0; k < 6; ++k) ids.push_back(1 + (id * 5 + k * 7) % 40);
    // Just the last place can be empty, as with rival 50004. The first place always holds a hero,
    // and start relies on that when it gives the rival its equipment and emblem.
    if (id % 4 == 0) ids[5] = 0;
    return ids;
}

json::object rivalArena(int64_t id) {
    // Scores run from 600 to at most 4999 and no two of the sixty rivals share one. Rival 50001
    // has 600 and stands in league 1; rival 50002 has 1597 and stands in league 3.
    int64_t score = rivalScore(id);
    return json::object{{"player_id", id},
                        {"season_id", 0},
                        {"league_id", leagueOf(score)},
                        {"score", score},
                        {"name", playerName(id)},
                        {"level", playerLevelOf(id)},
                        {"ranking", 0},
                        {"captain_view", playerLookOf(id)}};
}

/// The rival's captain, of the grade and awakening its look shows.
json::object rivalCaptain(int64_t id) {
    auto look = playerLookOf(id);
    return json::object{{"player_id", id},
                        {"level", playerLevelOf(id)},
                        {"grade", look.at("grade")},
                        {"awake", look.at("awake")},
                        {"captain_view", look}};
}

// The level falls between 5 and 34 and differs by rival, while grade and awakening depend on the
// hero alone. Hero 6 of rival 50001 is level 32 and grade 2. rivalPartyView repeats the grade and
// awakening formulas, so keep the two in step.
json::object rivalHero(int64_t heroId, int64_t id) {
    return json::object{{"hero_id", heroId},       {"level", 5 + (id + heroId) % 30},
                        {"grade", 1 + heroId % 5}, {"awake", heroId % 7 == 0 ? 1 : 0},
                        {"set_skin", 0},           {"reveal_level", 0},
                        {"skin_list", "0"},        {"battle_power", "0"}};
}

json::array rivalHeroList(int64_t id) {
    json::array out;
    // An empty place gets no row here, so rival 50004 lists five heroes. rivalParty and
    // rivalPartyView keep the place with a zero, because their keys are numbered by position.
    for (auto h : rivalHeroes(id))
        if (h != 0) out.push_back(rivalHero(h, id));
    return out;
}

json::object rivalParty(int64_t id) {
    json::object party{{"type", "ArenaDefense"}, {"familiar_id", 0}, {"captain_preset_id", 1}};
    auto ids = rivalHeroes(id);
    for (size_t k = 0; k < ids.size(); ++k) party["hero_" + std::to_string(k + 1)] = ids[k];
    return party;
}

json::object rivalPartyView(int64_t id) {
    // Role and attribute follow from the id, and start uses the same two rules for the captain's
    // preset. Rival 50001 is odd and divisible by three, so it is a RangeDealer of Water in both
    // replies.
    json::object view{{"captain_preset_id", 1},
                      {"battle_power", std::to_string(playerPowerOf(id))},
                      {"role", id % 2 ? "RangeDealer" : "MeleeDealer"},
                      {"attribute", id % 3 ? "Fire" : "Water"}};
    auto ids = rivalHeroes(id);
    for (size_t k = 0; k < ids.size(); ++k) {
        auto h = ids[k];
        // A filled place carries the look of the hero, and an empty one just a zero id, so that
        // the six keys are there for every rival.
        view["hero_" + std::to_string(k + 1)] =
            h == 0 ? json::object{{"hero_id", 0}}
                   : json::object{{"hero_id", h}, {"set_skin", 0}, {"grade", 1 + h % 5}, {"awake", h % 7 == 0 ? 1 : 0}};
    }
    return view;
}

// ---- the player's standing ----

json::object& arena(Call& call) { return call.state("player_arena"); }

// Seasons are whole weeks counted from time zero, so no stored start date is needed and every
// player changes season at the same moment. If the clock is in Unix seconds, that moment is
// Thursday 00:00 UTC.
int64_t seasonId(int64_t now) { return now / kSeasonLength; }

/// Tickets come back one a tick up to the cap; at the cap the clock waits.
void regenerate(Call& call) {
    auto& a = arena(call);
    int64_t count = intAt(a, "ticket_count"), at = intAt(a, "ticket_update_at");
    // Bought tickets can lift the stock above the cap. Leaving here keeps those extra tickets and
    // doesn't touch the clock.
    if (count >= kMaxTicket) return;
    // The clock moves by whole ticks and not to the present, so a part of a tick already waited is
    // kept. With 2 tickets, 4000 seconds after the last update, the count becomes 4, the clock
    // moves on by 3600 and 400 seconds already count towards the next ticket.
    while (count < kMaxTicket && call.now() >= at + kTicketTick) {
        ++count;
        at += kTicketTick;
    }
    // Once the stock is full, the time left over is dropped, so that it can't be saved up for the
    // next ticket spent.
    if (count >= kMaxTicket) at = call.now();
    a["ticket_count"] = count;
    a["ticket_update_at"] = at;
}

// Call this after every change of the score, as the league is stored and not worked out on
// reading. The league can go down as well as up, while the best score and best league just rise.
// The league is set first because the last line compares it.
void settleLeague(json::object& a) {
    a["league_id"] = leagueOf(intAt(a, "score"));
    if (intAt(a, "score") > intAt(a, "best_score")) a["best_score"] = intAt(a, "score");
    if (intAt(a, "league_id") > intAt(a, "best_league")) a["best_league"] = intAt(a, "league_id");
}

/// The three rivals closest to the score, in a turn that each refresh moves on.
void pickTargets(Call& call) {
    auto& a = arena(call);
    // The turn lives in the notes and not in player_arena. Callers that want other rivals must
    // raise it before they call, since this method just reads it.
    int64_t score = intAt(a, "score"), turn = intAt(call.notes(), "arena_refresh_turn");
    std::vector<int64_t> ids;
    for (int64_t id = kFirstRival; id < kFirstRival + kArenaRivalCount; ++id) ids.push_back(id);
    // Equal distances are settled by the lower id, so the same score and turn always give the same
    // three rivals.
    std::sort(ids.begin(), ids.end(), [score](int64_t x, int64_t y) {
        int64_t dx = std::llabs(rivalScore(x) - score), dy = std::llabs(rivalScore(y) - score);
        return dx != dy ? dx < dy : x < y;
    });
    // The nine nearest rivals are used as three groups of three. Turn 0 takes places 0 to 2 of the
    // sorted list, turn 1 takes 3 to 5, turn 2 takes 6 to 8 and turn 3 is back at the nearest
    // three. The three targets always differ from each other.
    for (int k = 0; k < 3; ++k) a["target" + std::to_string(k + 1)] = ids[static_cast<size_t>((turn * 3 + k) % 9)];
}

void putTargets(Call& call) {
    auto& a = arena(call);
    for (int k = 1; k <= 3; ++k) {
        auto s = std::to_string(k);
        int64_t id = intAt(a, "target" + s);
        // A target that isn't set leaves its four keys out of the reply instead of sending a rival
        // made from id 0.
        if (id < kFirstRival) continue;
        call.reply["target_arena" + s] = rivalArena(id);
        call.reply["target_party" + s] = rivalPartyView(id);
        call.reply["target_captain" + s] = rivalCaptain(id);
        call.reply["target_hero" + s] = rivalHeroList(id);
    }
}

/// A new season: the last one's standing is kept to be reported once, with its rewards, and the score starts
/// again from half the way above the start.
void rollSeason(Call& call) {
    auto& a = arena(call);
    int64_t now = seasonId(call.now());
    // This makes the method harmless to call on every request: it acts once when the week has
    // changed. A player away for several weeks has the score cut once, not once for each week
    // missed.
    if (intAt(a, "season_id") == now) return;
    auto& notes = call.notes();
    // The snapshot must be taken before the lines below overwrite score and league, as the rewards
    // are paid by the league in it.
    notes["arena_prev_snapshot"] = json::object{{"league_id", intAt(a, "league_id")}, {"score", intAt(a, "score")}};
    int64_t score = intAt(a, "score");
    a["season_id"] = now;
    // What lies above the start is halved: 3400 becomes 1000 + 1200 = 2200. A score of 1000 or
    // less is carried over as it is, so a new season never raises it.
    a["score"] = score > kStartScore ? kStartScore + (score - kStartScore) / 2 : score;
    a["atk_win"] = 0;
    a["atk_lose"] = 0;
    a["cur_streak_win"] = 0;
    // The cut score usually belongs to a lower league, such as league 4 for 2200. The best score
    // and league keep their values.
    settleLeague(a);
}

// Brings the standing up to date before an action reads it. The season is rolled before targets
// are picked, so that a first pick is made around the new score. Targets already set are kept,
// since a battle may be started just against the three the player was shown.
void touch(Call& call) {
    // The standing carries the player's own name and level, as every opponent's does.
    auto& me = call.state("player");
    auto& a = arena(call);
    a["player_id"] = intAt(me, "id");
    a["name"] = textAt(me, "name");
    a["level"] = intAt(me, "level");
    rollSeason(call);
    regenerate(call);
    if (intAt(arena(call), "target1") < kFirstRival) pickTargets(call);
}

json::object historyRow(Call& call, int64_t id, int64_t rival, bool attacker, bool win, int64_t before,
                        int64_t change) {
    json::object party;
    // The loop doesn't stop at a match, so the last party of the wanted type is the one recorded.
    for (auto& p : call.list("party"))
        if (textAt(p.as_object(), "type") == (attacker ? "Arena" : "ArenaDefense")) party = p.as_object();
    json::object mine{{"captain_preset_id", 1}};
    for (int k = 1; k <= 6; ++k) {
        int64_t h = intAt(party, "hero_" + std::to_string(k));
        mine["hero_" + std::to_string(k)] = json::object{{"hero_id", h}, {"set_skin", 0}, {"grade", 1}, {"awake", 0}};
    }
    auto& a = arena(call);
    // end calls this after it has settled the league, so player_league_id is the league after the
    // battle, while the score before it comes in as an argument. The start time is set a fixed 90
    // seconds before the report, as no real start is stored.
    return json::object{{"id", id},
                        {"season_id", intAt(a, "season_id")},
                        {"player_id", intAt(call.state("player"), "id")},
                        {"player_league_id", intAt(a, "league_id")},
                        {"is_attacker", attacker},
                        {"opponent_id", rival},
                        {"opponent_name", playerName(rival)},
                        {"opponent_league_id", leagueOf(rivalScore(rival))},
                        {"opponent_score", rivalScore(rival)},
                        {"is_win", win},
                        {"pre_battle_score", before},
                        {"score_change", change},
                        {"after_battle_score", before + change},
                        {"player_party", std::move(mine)},
                        {"opponent_party", rivalPartyView(rival)},
                        {"battle_start_at", call.now() - 90},
                        {"battle_end_at", call.now()}};
}

void replyHistories(Call& call) {
    call.reply["arena_battle_history_attack"] = call.list("arena_battle_history_attack");
    call.reply["arena_battle_history_defense"] = call.list("arena_battle_history_defense");
}

void refuseClosed(Call& call) {
    // The limit is 601200 seconds into the week, the same moment at which arenaSeason turns to
    // calculating. start is the one action that asks this, so a battle already open can still be
    // reported in the last hour.
    if (call.now() % kSeasonLength >= kSeasonLength - kSeasonSettle) call.refuse(406, "closed_arena_season");
}

// ---- actions ----

void info(Call& call) {
    // The season may roll here, but its rewards are neither paid nor told; the snapshot stays in
    // the notes for arenaPage.
    touch(call);
    call.reply["player_arena"] = arena(call);
    call.reply["arena_season"] = arenaSeason(call.now());
}

void arenaPage(Call& call) {
    touch(call);
    auto& notes = call.notes();
    // A season that ended is told once, with the rewards of the league it ended in.
    if (auto* prev = notes.if_contains("arena_prev_snapshot"); prev && prev->is_object()) {
        // Works on a copy, since the entry in the notes is erased below while the reply still
        // needs the standing.
        auto snapshot = prev->as_object();
        // The league comes from the snapshot and not from the standing, which touch has already
        // cut for the new season. A snapshot of league 5 pays 250 Cash and 800 HonorCoin.
        const auto& l = league(static_cast<int>(intAt(snapshot, "league_id")));
        call.grant("Cash", 0, Amount(l.dia));
        call.grant("HonorCoin", 0, Amount(l.coin));
        call.reply["prev_season_snapshot"] = snapshot;
        json::array champions;
        for (int rank = 1; rank <= 3; ++rank) {
            // The champions are always rivals 50042 to 50044. Their scores are set by place, 5050,
            // 4900 and 4750, which keeps them in order and above the 4200 that league 8 asks for.
            int64_t id = kFirstRival + 40 + rank;
            champions.push_back(json::object{{"season_id", intAt(arena(call), "season_id") - 1},
                                             {"player_id", id},
                                             {"name", playerName(id)},
                                             {"guild_name", rankedGuildOfPlayer(id).name},
                                             {"level", playerLevelOf(id)},
                                             {"tag", playerTagOf(id)},
                                             {"rank", rank},
                                             {"score", 5200 - 150 * rank},
                                             {"league_id", 8},
                                             {"captain_view", playerLookOf(id)}});
        }
        call.reply["season_history"] = std::move(champions);
        // Erasing the note is what makes the payment happen once; with it left in place, each
        // visit to the page would pay again.
        notes.erase("arena_prev_snapshot");
    }
    call.reply["arena_season"] = arenaSeason(call.now());
    // The rankings place the player first, so that the standing the page shows has the rank they list.
    arenaRankings(call, call.reply);
    call.reply["player_arena"] = arena(call);
    // The page carries the player's coins and gems, which the ended season's rewards may just have raised.
    call.reply["player_resource"] = call.state("player_resource");
    // The purse too: the client takes a season's gems from it (it reads no reward lines here), and so has them
    // even when the reply that paid them was lost.
    call.reply["player_cash"] = call.state("player_cash");
    replyHistories(call);
    putTargets(call);
}

void refreshTarget(Call& call) {
    touch(call);
    auto& a = arena(call);
    // The action relies on refuse to end it, as nothing returns after the check. The same holds
    // for the checks in the other actions.
    if (call.now() < intAt(a, "target_refresh_at")) call.refuse(406, "arena_refresh_cool_time");
    auto& notes = call.notes();
    // The turn has to move before pickTargets reads it, or the player would get the same three
    // rivals back.
    notes["arena_refresh_turn"] = intAt(notes, "arena_refresh_turn") + 1;
    pickTargets(call);
    a["target_refresh_at"] = call.now() + kRefreshCoolTime;
    call.reply["player_arena"] = a;
    putTargets(call);
}

void start(Call& call) {
    touch(call);
    refuseClosed(call);
    int64_t target = call.integer("target_id");
    auto& a = arena(call);
    bool offered = false;
    // Just the three rivals on offer can be attacked, so a client can't choose an easier one by
    // sending its id.
    for (int k = 1; k <= 3; ++k) offered = offered || intAt(a, "target" + std::to_string(k)) == target;
    if (!offered) call.refuse(406, "invalid_target");
    if (intAt(a, "ticket_count") < 1) call.refuse(406, "not_enough_ticket");
    // The clock of a full stock starts with the ticket spent.
    if (intAt(a, "ticket_count") >= kMaxTicket) a["ticket_update_at"] = call.now();
    // The wallet entry set up in installArena takes this ticket out of ticket_count. That is why
    // the clock is set before it: after the spending, a stock of 5 is 4 and the test for a full
    // one would miss it.
    call.spend("ArenaTicket", 0, Amount(1));
    a["last_target"] = target;
    // end takes the opponent from this note and not from the request, so the result is booked
    // against the rival that was started.
    call.notes()["arena_battle_open"] = target;
    call.reply["player_arena"] = a;
    call.reply["target_arena"] = rivalArena(target);
    call.reply["target_captain"] = rivalCaptain(target);
    // Made from the id by the same rules as in rivalPartyView, so the battle shows the role and
    // attribute the page did.
    call.reply["target_captain_preset"] = json::object{{"player_id", target},
                                                       {"preset_id", 1},
                                                       {"name", ""},
                                                       {"attribute", target % 3 ? "Fire" : "Water"},
                                                       {"role", target % 2 ? "RangeDealer" : "MeleeDealer"},
                                                       {"weapon", 0},
                                                       {"armor", 0},
                                                       {"accessory", 0}};
    call.reply["target_captain_trait"] = json::array{};
    call.reply["target_party"] = rivalParty(target);
    call.reply["target_hero"] = rivalHeroList(target);
    auto heroes = rivalHeroes(target);
    int64_t first = heroes.front();
    // Equipment ids go in threes for each hero, and this takes the first of the three. For rival
    // 50001 the first hero is 6, which gives 1000 + 15 + 1 = 1016.
    call.reply["target_player_equipment"] = json::array{json::object{{"equipment_id", 1000 + (first - 1) * 3 + 1},
                                                                     {"tier", 2},
                                                                     {"rarity", "Rare"},
                                                                     {"is_equip", true},
                                                                     {"preset_id", 0}}};
    call.reply["target_emblem"] =
        json::array{json::object{{"player_id", target}, {"hero_id", first}, {"reinforce", 2}, {"preset_id", 0}}};
    call.reply["target_carrying_effect"] = json::array{};
    call.reply["target_training"] = json::array{};
    call.reply["target_captain_equipment"] = json::array{};
    call.reply["target_equipment_collection"] = json::array{};
    // Every rival has restored one relic, whose share of health counts for its whole side.
    json::object relic{{"relic_id", 201}, {"is_restore", true}};
    // All five pieces are marked as held, to agree with the restored state of the relic.
    for (int i = 1; i <= 5; ++i) relic["piece_" + std::to_string(i)] = true;
    call.reply["target_relic"] = json::array{relic};
}

void end(Call& call) {
    auto& notes = call.notes();
    int64_t target = intAt(notes, "arena_battle_open");
    // Without an open battle there is nothing to report. The note is set to 0 below, so the same
    // battle can't be reported a second time for more points and coins.
    if (target < kFirstRival) call.refuse(406, "invalid_battle");
    bool win = call.flag("is_win");
    notes["arena_battle_open"] = 0;
    // Tickets are brought up to date here but the season is not rolled. A battle reported after
    // the week has turned still moves the old standing, unless another action has rolled it in
    // between.
    regenerate(call);
    auto& a = arena(call);
    int64_t before = intAt(a, "score");
    // The league is read before the score moves, because the coins are paid by the league the
    // battle was fought in and the reply names it as checked_league.
    int checked = static_cast<int>(intAt(a, "league_id"));
    int64_t streak = win ? intAt(a, "cur_streak_win") + 1 : 0;
    // The first win of a streak gives 30 points, each further one adds a point, and from the fifth
    // on it stays at 34. A loss takes 15 but never more than there is: a score of 10 loses 10 and
    // ends at 0. A player at 3400 with two wins running gets 32 for the next and reaches 3432, in
    // league 7.
    int64_t change = win ? 30 + std::min<int64_t>(streak, kStreakCap) - 1 : -std::min<int64_t>(15, before);
    a["score"] = before + change;
    a["cur_streak_win"] = streak;
    a[win ? "atk_win" : "atk_lose"] = intAt(a, win ? "atk_win" : "atk_lose") + 1;
    settleLeague(a);
    const auto& l = league(checked);
    // In tier 6 a win pays 40 coins and a loss 8, the amounts shown in the league table.
    call.grant("HonorCoin", 0, Amount(win ? 10 + 5 * l.tier : 2 + l.tier));
    int64_t serial = intAt(notes, "arena_history_serial") + 1;
    notes["arena_history_serial"] = serial;
    auto row = historyRow(call, serial, target, true, win, before, change);
    auto& history = call.list("arena_battle_history_attack");
    // The newest battle goes to the front, so the trimming that follows drops the oldest from the
    // back and keeps ten.
    history.insert(history.begin(), row);
    while (history.size() > kHistory) history.pop_back();
    auto& n2 = call.notes();
    // Every reported battle, won or lost, moves the turn on, so the next three rivals are another
    // group around the changed score. The waiting time for a refresh is left as it was.
    n2["arena_refresh_turn"] = intAt(n2, "arena_refresh_turn") + 1;
    pickTargets(call);
    call.reply["checked_league"] = checked;
    call.reply["player_arena"] = arena(call);
    call.reply["arena_battle_history"] = std::move(row);
    putTargets(call);
    arenaRankings(call, call.reply);
    call.count("ArenaBattle");
}

void buyArenaTicket(Call& call) {
    touch(call);
    int64_t count = call.integer("buy_count");
    auto& a = arena(call);
    // Tickets are sold just in fives, which is why the price below is a fixed 5 times kTicketCost,
    // 100 Cash. Allowing other counts means working the price out from the count.
    if (count != kMaxTicket) call.refuse(400, "invalid_count");
    // With 15 as the limit, three purchases fit in a day. The count goes back to 0 through the new
    // day handler in installArena.
    if (intAt(a, "buy_ticket_count") + count > kMaxBuy) call.refuse(406, "lack_count");
    call.spend("Cash", 0, Amount(kTicketCost * 5));
    a["buy_ticket_count"] = intAt(a, "buy_ticket_count") + count;
    // The grant adds to ticket_count without a cap, so buying at a full stock gives 10. No tickets
    // come back with time until the stock is below 5 again.
    call.grant("ArenaTicket", 0, Amount(count));
}

void makeArena(json::object& account, SampleContext& sample) {
    bool vet = sample.veteran();
    int64_t season = seasonId(sample.now);
    // The id, name and level are placeholders that touch fills from the player, and the zero
    // targets make it pick rivals on first use. The veteran's clock stands 600 seconds back, so
    // the next ticket is due in 1200.
    json::object a{{"player_id", 0},
                   {"season_id", season},
                   {"league_id", leagueOf(vet ? 3400 : kStartScore)},
                   {"score", vet ? 3400 : kStartScore},
                   {"best_score", vet ? 3400 : kStartScore},
                   {"best_league", leagueOf(vet ? 3400 : kStartScore)},
                   {"ticket_count", vet ? 3 : kMaxTicket},
                   {"buy_ticket_count", vet ? 5 : 0},
                   {"refresh_at", 0},
                   {"ticket_update_at", vet ? sample.now - 600 : sample.now},
                   {"last_target", 0},
                   {"atk_win", vet ? 7 : 0},
                   {"atk_lose", vet ? 3 : 0},
                   {"cur_streak_win", vet ? 2 : 0},
                   {"target1", 0},
                   {"target2", 0},
                   {"target3", 0},
                   {"target_refresh_at", 0},
                   {"name", ""},
                   {"level", 0},
                   {"ranking", vet ? 40 : 0},
                   {"percent", 0}};
    account["player_arena"] = std::move(a);
    json::array attacks, defences;
    if (vet) {
        // Seven attacks, newest first, and three defences.
        for (int k = 0; k < 7; ++k) {
            // The scores step down by 25 from 3375 to 3225, so an older battle shows a lower score
            // before it.
            int64_t rival = kFirstRival + 3 + k, before = 3400 - 25 * (k + 1);
            // The third and the sixth battle are lost and the other five won, so both kinds of
            // record can be seen.
            bool win = k % 3 != 2;
            json::object row{{"id", 100 - k},
                             {"season_id", season},
                             {"is_attacker", true},
                             {"opponent_id", rival},
                             {"opponent_name", playerName(rival)},
                             {"opponent_league_id", leagueOf(rivalScore(rival))},
                             {"opponent_score", rivalScore(rival)},
                             {"is_win", win},
                             {"pre_battle_score", before},
                             {"score_change", win ? 30 : -15},
                             {"after_battle_score", before + (win ? 30 : -15)},
                             {"player_party", json::object{{"hero_1", json::object{{"hero_id", 1}}},
                                                           {"hero_2", json::object{{"hero_id", 2}}},
                                                           {"hero_3", json::object{{"hero_id", 3}}},
                                                           {"hero_4", json::object{{"hero_id", 4}}},
                                                           {"hero_5", json::object{{"hero_id", 5}}},
                                                           {"hero_6", json::object{{"hero_id", 6}}}}},
                             {"opponent_party", rivalPartyView(rival)},
                             {"battle_start_at", sample.now - 3600 * (k + 1)},
                             {"battle_end_at", sample.now - 3600 * (k + 1) + 90}};
            attacks.push_back(std::move(row));
        }
        for (int k = 0; k < 3; ++k) {
            int64_t rival = kFirstRival + 20 + k;
            defences.push_back(json::object{{"id", 200 - k},
                                            {"season_id", season},
                                            {"is_attacker", false},
                                            {"opponent_id", rival},
                                            {"opponent_name", playerName(rival)},
                                            {"opponent_score", rivalScore(rival)},
                                            {"is_win", k != 1},
                                            {"pre_battle_score", 3400},
                                            {"player_party", json::object{{"hero_1", json::object{{"hero_id", 1}}}}},
                                            {"opponent_party", rivalPartyView(rival)},
                                            {"battle_start_at", sample.now - 7200 * (k + 1)}});
        }
        // The veteran has a season behind them that is still to be told.
        objectAt(account, "_sandbox")["arena_prev_snapshot"] = json::object{{"league_id", 5}, {"score", 2700}};
    }
    // Both lists are stored for new players too, as empty arrays, so a first visit finds lists to
    // send and to add to.
    account["arena_battle_history_attack"] = std::move(attacks);
    account["arena_battle_history_defense"] = std::move(defences);
}

}  // namespace

json::object arenaSeason(int64_t now) {
    // Everything comes from the week's number. Season 2 starts at 1209600, closes at 1810800 and
    // ends at 1814400, which is also the start of season 3.
    int64_t id = seasonId(now), start = id * kSeasonLength, end = start + kSeasonLength;
    bool running = now < end - kSeasonSettle;
    return json::object{{"id", id},
                        {"start_at", start},
                        {"close_at", end - kSeasonSettle},
                        {"end_at", end},
                        {"state", running ? "running" : "calculating"}};
}

int64_t rivalLeague(int64_t id) {
    // Gives 0, which no league has, for an id outside the generated rivals, so a caller can tell
    // other players apart.
    return id >= kFirstRival && id < kFirstRival + kArenaRivalCount ? leagueOf(rivalScore(id)) : 0;
}

void arenaRankings(Call& call, json::object& into) {
    auto& me = call.state("player");
    auto& a = arena(call);
    int64_t score = intAt(a, "score");
    json::array all, mine;
    int rank = 0, myRank = 0;
    std::vector<int64_t> ids;
    // The board holds the first thirty rivals, while pickTargets chooses from all sixty; a target
    // may therefore be missing from it.
    for (int64_t id = kFirstRival; id < kFirstRival + 30; ++id) ids.push_back(id);
    std::sort(ids.begin(), ids.end(), [](int64_t x, int64_t y) {
        return rivalScore(x) != rivalScore(y) ? rivalScore(x) > rivalScore(y) : x < y;
    });
    // Builds one row for either kind of player. The id decides where tag and guild come from: the
    // player's own state, or the values made for a rival. A look that isn't an object leaves
    // captain_view out.
    auto row = [&](int64_t id, const std::string& name, int64_t level, int64_t s, const json::value& look, int r) {
        bool own = id == intAt(me, "id");
        json::object o{{"player_id", id},
                       {"name", name},
                       {"level", level},
                       {"rank", r},
                       {"tag", own ? intAt(me, "tag") : playerTagOf(id)},
                       {"score", s},
                       {"league_id", leagueOf(s)}};
        if (look.is_object()) o["captain_view"] = look;
        // Each row names the player's guild, as the other leaderboards do.
        o["guild_name"] = own ? textAt(me, "guild_name") : rankedGuildOfPlayer(id).name;
        return o;
    };
    json::value myLook = nullptr;
    if (auto* look = call.state("player_captain").if_contains("captain_view")) myLook = *look;
    bool placed = false;
    for (auto id : ids) {
        // The player goes in before the first rival whose score isn't higher, so a tie counts in
        // the player's favour. The flag stops a second entry at the rivals that follow.
        if (!placed && score >= rivalScore(id)) {
            myRank = ++rank;
            all.push_back(row(intAt(me, "id"), textAt(me, "name"), intAt(me, "level"), score, myLook, myRank));
            placed = true;
        }
        all.push_back(row(id, playerName(id), playerLevelOf(id), rivalScore(id), playerLookOf(id), ++rank));
    }
    // A score below every listed rival's never meets the test in the loop, so the player is added
    // at the end, at rank 31.
    if (!placed) {
        myRank = ++rank;
        all.push_back(row(intAt(me, "id"), textAt(me, "name"), intAt(me, "level"), score, myLook, myRank));
    }
    int myLeague = leagueOf(score), place = 0;
    for (auto& r : all) {
        // A copy, because the rank is counted anew within the league while the full list must keep
        // the overall one.
        auto o = r.as_object();
        if (intAt(o, "league_id") != myLeague) continue;
        o["rank"] = ++place;
        mine.push_back(std::move(o));
    }
    // The rank is also stored in the standing, so callers that send player_arena should do so
    // after this call to show the same number.
    a["ranking"] = myRank;
    into["rank_arena_player"] = row(intAt(me, "id"), textAt(me, "name"), intAt(me, "level"), score, myLook, myRank);
    into["rank_arena_all"] = std::move(all);
    into["rank_arena_league"] = std::move(mine);
}

void installArena(Server& server) {
    server.table("arena", tables);
    server.sample(makeArena);
    // Makes ArenaTicket a currency without a store of its own: balance and change work straight on
    // ticket_count, so spend and grant in the actions and any other reward of tickets change the
    // same number.
    server.wallet().define("ArenaTicket",
                           {.balance = [](Call& call, int) { return Amount(intAt(arena(call), "ticket_count")); },
                            .change =
                                [](Call& call, int, Amount d) {
                                    auto& a = arena(call);
                                    a["ticket_count"] = intAt(a, "ticket_count") + d.whole();
                                },
                            .bean = [](Call& call, int) -> std::optional<json::value> { return arena(call); }});
    server.onNewDay([](Call& call) {
        // The account is looked at first, so that a new day leaves one without an arena standing
        // alone.
        if (call.readAccount().contains("player_arena")) arena(call)["buy_ticket_count"] = 0;
    });
    // The world map and the sign-in show the tickets as they stand now, and the map the season.
    server.afterAction([](Call& call) {
        if (!call.hasAccount() || !call.readAccount().contains("player_arena")) return;
        // Replies to other actions pass through unchanged. For the map, touch may roll the season,
        // and the ended one's rewards then wait for the arena page.
        if (call.action() == "contents/worldmap_page") {
            touch(call);
            call.reply["player_arena"] = arena(call);
            call.reply["arena_season"] = arenaSeason(call.now());
        }
    });
    server.on("arena/info", info);
    server.on("arena/page", arenaPage);
    server.on("arena/refresh_target", refreshTarget);
    server.on("arena/arena_start", start);
    server.on("arena/arena_end", end);
    server.on("arena/buy_ticket", buyArenaTicket);
}

}  // namespace sandbox
