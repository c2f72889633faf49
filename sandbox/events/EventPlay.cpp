// What a player does in the running events: pages, the dungeon's floors, achievement tracks, mission claims, the
// five mini-games, the short event's games and score days, the token shops, the seasonal ranking, the hot time and
// the holiday's points and shop. Each action checks its cost and conditions, changes the account and answers from
// the new state; the event tokens and tickets travel in reward lines that carry the whole state of their event.
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "events/EventRules.h"
#include "mail/Mailbox.h"
#include "missions/MissionRules.h"
#include "server/Server.h"

namespace sandbox {

namespace {

// These keys name the event states for eventState and also serve as reply keys. Handlers and
// wallet entries keep them as bare pointers long after installEventPlay has returned, so a key
// must be a constant or a literal, not text built on the fly.
constexpr const char* kDungeon = "player_event_dungeon";
constexpr const char* kShort = "player_event_short";

// Turns a missing state into an event_end refusal, so callers can use the reference without a null
// check. The code relies on refuse not returning: the line after it dereferences the pointer.
json::object& requireState(Call& call, const char* key) {
    auto* state = eventState(call, key);
    if (!state) call.refuse(406, "event_end");
    return *state;
}

// Reads the space-separated lists kept in the states, such as cleared floors or opened tiles: "1 2
// 5" becomes {1, 2, 5}. Empty text gives an empty list, and reading stops at the first thing that
// is not a number, so whatever follows it is dropped.
std::vector<int64_t> numbers(const std::string& text) {
    std::vector<int64_t> out;
    std::istringstream in(text);
    int64_t n;
    while (in >> n) out.push_back(n);
    return out;
}

// The inverse of numbers: {3, 7} becomes "3 7", with no space at either end, and an empty list
// becomes empty text. The order of the list is kept, so a newly added entry stands last.
std::string joined(const std::vector<int64_t>& list) {
    std::string out;
    for (auto n : list) out += (out.empty() ? "" : " ") + std::to_string(n);
    return out;
}

bool holds(const std::vector<int64_t>& list, int64_t n) { return std::find(list.begin(), list.end(), n) != list.end(); }

/// A field of an event state as a balance the wallet can spend and grant; its line carries the whole state.
Wallet::Holding stateField(const char* key, const char* field) {
    // Reading a balance without a running event gives 0 instead of a refusal, so a mere look at
    // the wallet does not fail. The change below goes through requireState and does refuse. The id
    // is ignored in these functions, because the state key and the field alone decide which number
    // is meant.
    return {.balance =
                [key, field](Call& call, int) {
                    auto* s = eventState(call, key);
                    return Amount(s ? intAt(*s, field) : 0);
                },
            .change =
                [key, field](Call& call, int, Amount delta) {
                    auto& s = requireState(call, key);
                    s[field] = intAt(s, field) + delta.whole();
                },
            .bean = [key](Call& call, int) -> std::optional<json::value> {
                auto* s = eventState(call, key);
                return s ? std::optional<json::value>(*s) : std::nullopt;
            }};
}

// Returns a pointer into the account's own list, so writing through it changes the account. It is
// null when the account has no row for that holiday, and callers must check for that before using
// it.
json::object* holidayRow(Call& call, int holidayId) {
    for (auto& v : call.list("player_holiday_event"))
        if (v.is_object() && intAt(v.as_object(), "holiday_event_id") == holidayId) return &v.as_object();
    return nullptr;
}

/// The row of the running event's content table, for a state key.
const json::object* contentRow(Call& call, const char* key) {
    // The state's contents_id picks the row, so the result follows the event the account is in.
    // The keys are compared as std::string because comparing two const char pointers would compare
    // addresses and not text. A key that is neither the seasonal nor the dungeon one falls through
    // to the short event's table.
    auto* state = eventState(call, key);
    if (!state) return nullptr;
    const char* table = key == std::string(kSeasonalState) ? "seasonal_model"
                        : key == std::string(kDungeon)     ? "dungeon_model"
                                                           : "short_model";
    return eventRow(call, table, {{"id", intAt(*state, "contents_id")}});
}

/// A floor's tokens with the bonus its page shows for the party's bonus heroes, rounded down.
int64_t withTokenBonus(Call& call, const json::object& floor, int64_t amount) {
    // The 1e-6 makes up for binary fractions that land just under a whole number. With 100 tokens
    // and a bonus of 0.15 the product is 114.99999999999999, which floor alone would cut to 114;
    // with the small addition it gives 115. A real fraction is still dropped: 15 tokens at 0.10
    // make 16.5 and pay 16.
    double bonus = dungeonTokenBonus(call, floor);
    return static_cast<int64_t>(std::floor(static_cast<double>(amount) * (1.0 + bonus) + 1e-6));
}

// Tables name their amount column differently, so the caller passes the column. The amount is
// multiplied before the grant, which makes a purchase of several one grant and not several.
void grantRow(Call& call, const json::object& row, const char* amountKey, int64_t times = 1) {
    call.grant(textAt(row, "reward_type"), static_cast<int>(intAt(row, "reward_id")),
               Amount(intAt(row, amountKey) * times));
}

// Returns the index of a row, drawn in proportion to its weight. With weights 50, 30 and 20 the
// roll is 1 to 100; a roll of 60 leaves 10 after the first row and -20 after the second, so index
// 1 wins. Rolls 1 to 50 give index 0 and 81 to 100 give index 2.
int64_t weightedPick(Call& call, const std::vector<const json::object*>& rows) {
    int64_t total = 0;
    for (auto* r : rows) total += intAt(*r, "weight");
    if (rows.empty()) call.refuse(500, "no_rows");
    // If the weights add up to 0 there is no range to roll in, so the roll is fixed at 1. Rows of
    // weight 0 never bring it down to 0, and the loop then falls through to the last row.
    int64_t roll = total > 0 ? call.chance().range(1, total) : 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        roll -= intAt(*rows[i], "weight");
        if (roll <= 0) return static_cast<int64_t>(i);
    }
    return static_cast<int64_t>(rows.size()) - 1;
}

// ---- the mini-games of the seasonal and dungeon events ----

struct Game {
    const char* stateKey;
    const char* ticket;
    json::object* state;
    const json::object* row;
};

/// The running event whose mini-game is asked for; refused when its game is another or the id is not its own.
Game gameOf(Call& call, const char* type) {
    // The request's is_seasonal flag alone chooses between the two events, and the state key and
    // the ticket are switched together so that plays are always paid from the event they count
    // for. The game type and the content id are then checked against the event's row, which keeps
    // a request from playing another game's table.
    bool seasonal = call.flag("is_seasonal");
    Game g{seasonal ? kSeasonalState : kDungeon,
           seasonal ? "SeasonalEventMiniGameTicket" : "DungeonEventMiniGameTicket", nullptr, nullptr};
    g.state = &requireState(call, g.stateKey);
    g.row = contentRow(call, g.stateKey);
    if (!g.row || textAt(*g.row, "mini_game_type") != type ||
        intAt(*g.row, "mini_game_content_id") != call.integer("id"))
        call.refuse(406, "event_end");
    return g;
}

/// The step of a mini-game's ladder after `claimed` claims, and the plays it asks for in all: the one-time steps in
/// slot order, then the last slot again and again, each time asking its own count more.
struct LadderStep {
    const json::object* row = nullptr;
    int64_t target = 0;
};
// Works out one step without storing anything. Take slots asking 5, 10 and 20: claims 0 and 1 give
// targets 5 and 10, claim 2 gives 10 + 20 = 30, and claim 3 gives 10 + 40 = 50. Targets are totals
// of plays since the count began, so a claim must not reduce the play count.
LadderStep miniGameStep(Call& call, int64_t ladder, int64_t claimed) {
    std::vector<const json::object*> rows;
    for (auto& v : call.table("mission").at("mission_model_set").at("event_minigame_model").as_array())
        if (intAt(v.as_object(), "id") == ladder) rows.push_back(&v.as_object());
    // Slots are used by position below, so they must be in slot order whatever order the table
    // lists them in.
    std::sort(rows.begin(), rows.end(),
              [](const json::object* a, const json::object* b) { return intAt(*a, "slot_id") < intAt(*b, "slot_id"); });
    auto n = static_cast<int64_t>(rows.size());
    if (n == 0) return {};
    if (claimed + 1 < n)
        return {rows[static_cast<size_t>(claimed)], intAt(*rows[static_cast<size_t>(claimed)], "objective_value")};
    // The repeating slot builds on the target of the slot before it. A ladder with a single slot
    // has none before it and starts from 0, so a slot asking 20 gives 20, 40, 60 and so on.
    int64_t before = n > 1 ? intAt(*rows[static_cast<size_t>(n - 2)], "objective_value") : 0;
    return {rows.back(), before + intAt(*rows.back(), "objective_value") * (claimed - n + 2)};
}

// Raises the running total that miniGameStep's targets are measured against. Seasonal plays also
// feed the ranking score, while dungeon plays do not, and each event has its own mission counter.
// It changes the state, so callers run it before spending the ticket if the ticket's line is to
// show the new count.
void countMiniGamePlays(Call& call, Game& g, int64_t plays) {
    (*g.state)["mini_game_mission_count"] = intAt(*g.state, "mini_game_mission_count") + plays;
    if (g.stateKey == std::string(kSeasonalState)) addSeasonalScore(call, "minigame_score", plays);
    call.count(g.stateKey == std::string(kSeasonalState) ? "SSEventMinigameCount" : "DGEventMinigameCount", plays);
}

/// Spins a weighted wheel (or the star machine) once or ten times; the reply names the first cell.
void spin(Call& call, const char* type, const char* table, const char* slotKey) {
    // The three wheel games differ only in type, table and the reply key for the cell. A null
    // slotKey means that the reply names no cell. A play of ten makes ten separate draws from the
    // same weights, each granted on its own, and costs ten tickets.
    auto g = gameOf(call, type);
    int64_t plays = call.flagOr("use_multi", false) ? 10 : 1;
    auto rows = eventRows(call, table, {{"id", call.integer("id")}});
    int64_t first = 0;
    for (int64_t i = 0; i < plays; ++i) {
        auto pick = weightedPick(call, rows);
        if (i == 0) first = intAt(*rows[static_cast<size_t>(pick)], "slot_id");
        grantRow(call, *rows[static_cast<size_t>(pick)], "reward_value");
    }
    countMiniGamePlays(call, g, plays);
    // Spent last, so that the ticket's line carries the state as the play left it.
    call.spend(g.ticket, static_cast<int>(intAt(*g.row, "mini_game_content_id")), Amount(plays));
    if (slotKey) call.reply[slotKey] = first;
}

// ---- the short event ----

json::object& shortOf(Call& call, const char* game) {
    auto& state = requireState(call, kShort);
    auto* row = contentRow(call, kShort);
    if (!row || textAt(*row, "mini_game_type") != game) call.refuse(406, "event_end");
    return state;
}

int64_t shortContent(Call& call) {
    auto* row = contentRow(call, kShort);
    return row ? intAt(*row, "mini_game_content_id") : 0;
}

// Finds the record of trades for one floor, or adds one with its three flags false, so callers can
// read the flags with as_bool at once. The reference points into the array and holds only until
// that array grows or moves.
json::object& tradingRow(Call& call, int64_t shortId, int64_t floor) {
    auto& rows = arrayAt(call.notes(), "player_event_short_trading");
    for (auto& v : rows)
        if (intAt(v.as_object(), "contents_id") == shortId && intAt(v.as_object(), "floor") == floor)
            return v.as_object();
    rows.push_back(json::object{
        {"contents_id", shortId}, {"floor", floor}, {"reward_1", false}, {"reward_2", false}, {"reward_3", false}});
    return rows.back().as_object();
}

int completedLines(const std::vector<int64_t>& opened, std::vector<int>* which = nullptr) {
    auto open = [&](int cell) { return holds(opened, cell); };
    int lines = 0, n = 0;
    auto check = [&](bool done) {
        // Counted for open lines too, so that a line's number depends on its place on the board
        // and not on how many lines are finished.
        ++n;
        if (done) {
            ++lines;
            if (which) which->push_back(n);
        }
    };
    for (int r = 0; r < 5; ++r) {
        bool done = true;
        for (int c = 0; c < 5; ++c) done = done && open(r * 5 + c + 1);
        check(done);
    }
    for (int c = 0; c < 5; ++c) {
        bool done = true;
        for (int r = 0; r < 5; ++r) done = done && open(r * 5 + c + 1);
        check(done);
    }
    check(open(1) && open(7) && open(13) && open(19) && open(25));
    return lines;
}

// ---- token shops ----

/// Buys `count` of a shop row: its window, its unlocking objective, its limit and its price.
void buy(Call& call, const char* table, const char* eventKey, const char* stateKey, const char* shopKey,
         const char* fixedCost) {
    // The checks run from the event down to the item, then the price is spent, the reward granted
    // and the count raised. A null fixedCost means that the shop row names its own currency.
    auto& state = requireState(call, stateKey);
    int64_t eventId = call.integer(eventKey);
    if (eventId != intAt(state, "contents_id")) call.refuse(406, "event_end");
    auto* row = eventRow(call, table, {{eventKey, eventId}, {"shop_id", call.integer("shop_id")}});
    if (!row) call.refuse(400, "no_such_item");
    int64_t count = call.integer("count");
    if (count < 1) call.refuse(400, "bad_count");
    int64_t now = call.now();
    // The window includes start_at and excludes end_at, so an item ending at 1000 can still be
    // bought at 999 but not at 1000.
    if (now < intAt(*row, "start_at") || now >= intAt(*row, "end_at")) call.refuse(406, "sale_ended");
    // An objective_value of 0 means that the item has no lock. If the account has no counter for
    // the objective, have stays 0 and the item remains locked.
    if (int64_t need = intAt(*row, "objective_value"); need > 0) {
        int64_t have = 0;
        for (auto& v : call.list("mission_count_list"))
            if (textAt(v.as_object(), "objective") == textAt(*row, "objective"))
                have = intAt(v.as_object(), "total_count");
        if (have < need) call.refuse(406, "shop_locked");
    }
    // The short event's purchases are kept in the notes, while the other shops use account lists.
    // The key has to be compared as text, and both branches give an array with rows of the same
    // shape.
    json::array& bought =
        shopKey == std::string("player_event_short_shop") ? arrayAt(call.notes(), shopKey) : call.list(shopKey);
    json::object* mine = nullptr;
    for (auto& v : bought)
        if (intAt(v.as_object(), "contents_id") == eventId && intAt(v.as_object(), "shop_id") == intAt(*row, "shop_id"))
            mine = &v.as_object();
    if (!mine) {
        // A first purchase starts a record with a count of 0, so the limit check and the increase
        // below need no special case. The pointer is taken after push_back, because growing the
        // array may move its rows.
        bought.push_back(json::object{{"contents_id", eventId}, {"shop_id", intAt(*row, "shop_id")}, {"buy_count", 0}});
        mine = &bought.back().as_object();
    }
    // The whole request must fit under the limit; it is not cut down to what is left. With a limit
    // of 5 and 3 bought, a count of 2 passes and a count of 3 is refused.
    if (intAt(*mine, "buy_count") + count > intAt(*row, "max_buy_count")) call.refuse(406, "buy_limit");
    std::string cost = fixedCost ? fixedCost : textAt(*row, "cost_type");
    // Event tokens are spent under the id of their event, while Cash belongs to no event and takes
    // id 0.
    int costId = cost == "Cash" ? 0 : static_cast<int>(eventId);
    call.spend(cost, costId, Amount(intAt(*row, "cost") * count));
    std::string target = textAt(*row, "reward_type");
    int rewardId = static_cast<int>(intAt(*row, "reward_id"));
    // A pick box gives the item chosen in it.
    if (target == "PickHero" && call.integer("pick_id") > 0) {
        target = "HeroSoul";
        rewardId = static_cast<int>(call.integer("pick_id"));
    }
    // The reward amount may be stored as text or as a number, depending on the row, so both forms
    // are read.
    auto amountText = row->if_contains("reward_amount");
    int64_t amount = amountText && amountText->is_string() ? std::stoll(std::string(amountText->as_string()))
                                                           : intAt(*row, "reward_amount");
    call.grant(target, rewardId, Amount(amount * count));
    (*mine)["buy_count"] = intAt(*mine, "buy_count") + count;
    // The state is looked up again after the spend and the grant, so the reply shows the balance
    // they left behind.
    call.reply[stateKey] = *eventState(call, stateKey);
    call.reply[shopKey] = *mine;
}

/// The player's counters of the running short event's mission objectives, one per objective: today's count, as the
/// missions count it.
json::array shortMissionCounts(Call& call) {
    json::array counts;
    auto* state = eventState(call, kShort);
    if (!state) return counts;
    int64_t content = intAt(*state, "contents_id");
    std::vector<std::string> objectives;
    for (auto& v : call.table("mission").at("mission_model_set").as_object().at("event_short_model").as_array()) {
        auto& row = v.as_object();
        std::string objective = textAt(row, "objective");
        if (intAt(row, "id") != content ||
            std::find(objectives.begin(), objectives.end(), objective) != objectives.end())
            continue;
        objectives.push_back(objective);
        counts.push_back(json::object{{"contents_id", content},
                                      {"objective", objective},
                                      {"count", intAt(countsOf(call, objective), "daily_count")}});
    }
    return counts;
}

/// Claims every claimable mission of an event kind that the account holds.
/// Claims every claimable mission of an event kind, each as its own Claim would, so the claim of all pays what the
/// single claims pay.
void clearAll(Call& call, const EventMissionKind& kind, const char* replyKey) {
    auto& state = requireState(call, kind.eventState);
    json::array claimed;
    for (auto& v : call.list(kind.list)) {
        // Missions in another state are passed over without a refusal, so a request with nothing
        // to claim succeeds and returns an empty list.
        if (!v.is_object() || textAt(v.as_object(), "state") != "CanClear") continue;
        claimEventMission(call, kind, v.as_object());
        // Copied after the claim, so that the reply shows the mission as the claim left it.
        claimed.push_back(v);
    }
    call.reply[kind.eventState] = state;
    call.reply[replyKey] = std::move(claimed);
}

}  // namespace

void installEventPlay(Server& server) {
    auto& wallet = server.wallet();
    // Tokens gained in the seasonal event count for its ranking.
    auto seasonalToken = stateField(kSeasonalState, "token");
    // The capture copies the old change function before the assignment replaces it; calling
    // seasonalToken.change inside would make the function call itself. Only gains score: spending
    // 30 tokens passes a negative delta and leaves the ranking score as it is.
    seasonalToken.change = [plain = seasonalToken.change](Call& call, int id, Amount delta) {
        plain(call, id, delta);
        if (delta.whole() > 0) addSeasonalScore(call, "token_score", delta.whole());
    };
    wallet.define("SeasonalEventToken", seasonalToken);
    wallet.define("SeasonalEventMiniGameTicket", stateField(kSeasonalState, "mini_game_ticket"));
    wallet.define("DungeonEventTokenA", stateField(kDungeon, "token1"));
    wallet.define("DungeonEventTokenB", stateField(kDungeon, "token2"));
    wallet.define("DungeonEventMiniGameTicket", stateField(kDungeon, "mini_game_ticket"));
    wallet.define("DungeonEventTicket", stateField(kDungeon, "dungeon_ticket"));
    wallet.define("ShortEventToken", stateField(kShort, "token"));
    wallet.define("ShortEventMiniGameTicket", stateField(kShort, "mini_game_ticket"));
    // Unlike the event tokens above, this balance uses its id: it is the holiday's id and selects
    // the row whose points are meant. Without such a row the balance reads 0, but a change is
    // refused.
    wallet.define("HolidayEventToken", {.balance =
                                            [](Call& call, int id) {
                                                auto* row = holidayRow(call, id);
                                                return Amount(row ? intAt(*row, "point") : 0);
                                            },
                                        .change =
                                            [](Call& call, int id, Amount delta) {
                                                auto* row = holidayRow(call, id);
                                                if (!row) call.refuse(406, "event_end");
                                                (*row)["point"] = intAt(*row, "point") + delta.whole();
                                            },
                                        .bean = [](Call& call, int id) -> std::optional<json::value> {
                                            auto* row = holidayRow(call, id);
                                            return row ? std::optional<json::value>(*row) : std::nullopt;
                                        }});

    // ---- pages ----
    server.on("event/seasonal_event_page", [](Call& call) {
        call.reply[kSeasonalState] = requireState(call, kSeasonalState);
        call.reply["player_season_pass_list"] = json::array{};
        call.reply["player_event_seasonal_shop"] = call.list("player_event_seasonal_shop");
    });
    server.on("event/dungeon_event_page", [](Call& call) {
        call.reply[kDungeon] = requireState(call, kDungeon);
        call.reply["player_season_pass_list"] = json::array{};
        call.reply["player_event_dungeon_shop"] = call.list("player_event_dungeon_shop");
    });
    server.on("event/dungeon_page", [](Call& call) { call.reply[kDungeon] = requireState(call, kDungeon); });
    server.on("event/short_event_page", [](Call& call) {
        call.reply[kShort] = requireState(call, kShort);
        call.reply["player_event_short_shop"] = arrayAt(call.notes(), "player_event_short_shop");
        // Missions are judged before the list is read, so the page shows those that have just
        // become claimable.
        judgeShortMissions(call);
        call.reply["player_mission_event_short"] = call.list("player_mission_event_short");
        call.reply["player_mission_event_short_count"] = shortMissionCounts(call);
        call.reply["player_event_short_trading"] = arrayAt(call.notes(), "player_event_short_trading");
    });

    // ---- the dungeon ----
    server.on("event/dungeon_battle_start", [](Call& call) {
        auto& state = requireState(call, kDungeon);
        int64_t floor = call.integer("floor");
        auto* row = eventRow(call, "dungeon_floor_model", {{"id", intAt(state, "contents_id")}, {"floor", floor}});
        if (!row) call.refuse(400, "no_such_floor");
        // The state's floor field is the list of cleared floors, not a single number. A floor
        // opens once the floor named by its open_floor is in that list; the order of the floors
        // comes from the table and is not assumed here.
        auto cleared = numbers(textAt(state, "floor"));
        if (!holds(cleared, intAt(*row, "open_floor"))) call.refuse(406, "floor_locked");
        // The ticket is only checked at the start and is spent in dungeon_battle_end, so a battle
        // that is started and never finished costs nothing.
        if (intAt(state, "dungeon_ticket") < 1) call.refuse(406, "lack_resource");
        // The battle number rises with each start, and the notes hold just one battle. Starting
        // again replaces the earlier one, whose end is then refused because its number no longer
        // matches. The floor is noted as well, so that the end pays for the floor started and not
        // for one named in the request.
        int64_t battle = intAt(call.notes(), "event_dungeon_battle") + 1;
        call.notes()["event_dungeon_battle"] = battle;
        call.notes()["event_dungeon_floor"] = floor;
        state["battle_id"] = std::to_string(battle);
        call.reply[kDungeon] = state;
    });
    server.on("event/dungeon_battle_end", [](Call& call) {
        auto& state = requireState(call, kDungeon);
        // A noted floor of 0 means that no battle is open. Setting it to 0 below closes the
        // battle, so sending the same end a second time is refused and pays nothing.
        if (call.integer("battle_id") != intAt(call.notes(), "event_dungeon_battle") ||
            intAt(call.notes(), "event_dungeon_floor") == 0)
            call.refuse(406, "battle_not_found");
        int64_t floor = intAt(call.notes(), "event_dungeon_floor");
        call.notes()["event_dungeon_floor"] = 0;
        auto* row = eventRow(call, "dungeon_floor_model", {{"id", intAt(state, "contents_id")}, {"floor", floor}});
        if (!row) call.refuse(400, "no_such_floor");
        bool firstClear = false;
        // The battle counts as won when the reported level reaches the floor's level. A loss still
        // spends the ticket and pays the normal reward; only a win can add the floor to the
        // cleared list, pay the first reward and raise the win counter.
        bool won = call.integer("level") >= intAt(*row, "level");
        if (won) {
            auto cleared = numbers(textAt(state, "floor"));
            if (!holds(cleared, floor)) {
                cleared.push_back(floor);
                // The cleared list is written before the ticket is spent, so the ticket's line
                // already carries the new floor.
                state["floor"] = joined(cleared);
                firstClear = true;
            }
        }
        call.spend("DungeonEventTicket", static_cast<int>(intAt(state, "contents_id")), Amount(1));
        // The first reward is paid as the table states it, while the token bonus applies to the
        // normal reward only. The "0" default gives stoll something to parse when a row has no
        // amount.
        if (firstClear)
            call.grant(textAt(*row, "first_reward_type"), static_cast<int>(intAt(*row, "first_reward_id")),
                       Amount(static_cast<int64_t>(std::stoll(textAt(*row, "first_reward_amount", "0")))));
        call.grant(textAt(*row, "reward_type"), static_cast<int>(intAt(*row, "reward_id")),
                   Amount(withTokenBonus(call, *row, std::stoll(textAt(*row, "reward_amount", "0")))));
        if (won) call.count("DGEventDungeonWin");
    });
    server.on("event/dungeon_sweep", [](Call& call) {
        auto& state = requireState(call, kDungeon);
        int64_t floor = call.integer("floor"), count = call.integer("count");
        if (count < 1) call.refuse(400, "bad_count");
        // Only a floor already in the cleared list can be swept. The sweep costs one ticket per
        // run and touches neither the list nor the battle notes, so an open battle stays open.
        if (!holds(numbers(textAt(state, "floor")), floor)) call.refuse(406, "floor_locked");
        auto* row = eventRow(call, "dungeon_floor_model", {{"id", intAt(state, "contents_id")}, {"floor", floor}});
        if (!row) call.refuse(400, "no_such_floor");
        call.spend("DungeonEventTicket", static_cast<int>(intAt(state, "contents_id")), Amount(count));
        // The bonus is applied to the total, so rounding happens once for the whole sweep. At 15
        // tokens and a bonus of 0.10, two runs give floor(33.0) = 33, while two separate battles
        // give 16 each, 32 together.
        call.grant(textAt(*row, "reward_type"), static_cast<int>(intAt(*row, "reward_id")),
                   Amount(withTokenBonus(call, *row, std::stoll(textAt(*row, "reward_amount", "0")) * count)));
    });

    // ---- achievement tracks and missions ----
    auto achieve = [](const char* key) {
        return [key](Call& call) {
            auto& state = requireState(call, key);
            auto* row = contentRow(call, key);
            int64_t slot = call.integer("slot_id");
            int64_t track = row ? intAt(*row, "achieve_reward_id") : 0;
            auto* target = eventRow(call, "achieve_reward", {{"id", track}, {"slot_id", slot}});
            int64_t claimed = intAt(state, "achieve_reward_count");
            // Covers both a slot that the track does not have and a slot at or below the last one
            // paid, so a repeated request pays nothing.
            if (!target || slot <= claimed) call.refuse(406, "already_get_reward");
            if (intAt(state, "mission_achieve_count") < intAt(*target, "achieve_count"))
                call.refuse(406, "not_achieved");
            // Every slot up to the claimed one is paid, by mail.
            for (int64_t s = claimed + 1; s <= slot; ++s)
                if (auto* paid = eventRow(call, "achieve_reward", {{"id", track}, {"slot_id", s}}))
                    sendMail(call, {.title = both("Event achievement reward", "活动成就奖励"),
                                    .content = both("Your reward for the event's achievement track.",
                                                    "你在活动成就进度中获得的奖励。"),
                                    .target = textAt(*paid, "reward_type"),
                                    .rewardId = intAt(*paid, "reward_id"),
                                    .amount = Amount(intAt(*paid, "reward_value")),
                                    .expireAt = call.now() + 7 * 86400});
            state["achieve_reward_count"] = slot;
            call.reply[key] = state;
            call.reply["start_reward_slot_id"] = claimed + 1;
        };
    };
    server.on("event/get_seasonal_achieve_reward", achieve(kSeasonalState));
    server.on("event/get_dungeon_achieve_reward", achieve(kDungeon));
    server.on("event/seasonal_mission_all_clear",
              [](Call& call) { clearAll(call, kSeasonalMissions, "player_mission_event_seasonal_list"); });
    server.on("event/dungeon_mission_all_clear",
              [](Call& call) { clearAll(call, kDungeonMissions, "player_mission_event_dungeon_list"); });
    server.on("event/short_mission_all_clear",
              [](Call& call) { clearAll(call, kShortMissions, "player_mission_event_short"); });
    auto miniGameMission = [](const char* key) {
        return [key](Call& call) {
            auto& state = requireState(call, key);
            auto* row = contentRow(call, key);
            if (!row) call.refuse(406, "event_end");
            // Each request claims one step. The number of claims made so far selects the step, and
            // raising it moves the ladder on; the play count itself stays, as the targets are
            // totals.
            auto step = miniGameStep(call, intAt(*row, "mini_game_mission_id"), intAt(state, "mini_game_reward_count"));
            if (!step.row) call.refuse(500, "no_rows");
            if (intAt(state, "mini_game_mission_count") < step.target) call.refuse(406, "not_achieved");
            state["mini_game_reward_count"] = intAt(state, "mini_game_reward_count") + 1;
            call.grant(textAt(*step.row, "reward_type"), static_cast<int>(intAt(*step.row, "reward_id")),
                       Amount::parse(textAt(*step.row, "reward_amount")).value_or(Amount(0)));
            call.reply[key] = state;
        };
    };
    server.on("event/seasonal_miniGame_mission_clear", miniGameMission(kSeasonalState));
    server.on("event/dungeon_miniGame_mission_clear", miniGameMission(kDungeon));

    // ---- mini-games ----
    server.on("event/roulette",
              [](Call& call) { spin(call, "Roulette", "miniGame_roulette_model", "roulette_slot_id"); });
    server.on("event/mooncake",
              [](Call& call) { spin(call, "Mooncake", "miniGame_mooncake_model", "mooncake_slot_id"); });
    server.on("event/starmachine",
              [](Call& call) { spin(call, "StarMachine", "miniGame_starmachine_model", nullptr); });
    server.on("event/oven_stack", [](Call& call) {
        auto g = gameOf(call, "Oven");
        auto* constants = eventRow(call, "miniGame_const_model", {});
        int64_t max = constants ? intAt(*constants, "oven_max_count", 10) : 10;
        int64_t value = intAt(*g.state, "mini_game_value");
        // mini_game_value is the number of stacks in the oven, from 0 up to the maximum. A full
        // oven takes no more until oven_complete has emptied it.
        if (value >= max) call.refuse(406, "oven_full");
        // With is_max the oven is filled in one go: at 7 of 10 this makes 3 stacks, with 3 draws,
        // 3 plays counted and 3 tickets spent.
        int64_t stacks = call.flagOr("is_max", false) ? max - value : 1;
        auto rows = eventRows(call, "miniGame_oven_model", {{"id", call.integer("id")}});
        for (int64_t i = 0; i < stacks; ++i)
            grantRow(call, *rows[static_cast<size_t>(weightedPick(call, rows))], "reward_value");
        (*g.state)["mini_game_value"] = value + stacks;
        countMiniGamePlays(call, g, stacks);
        call.spend(g.ticket, static_cast<int>(call.integer("id")), Amount(stacks));
    });
    server.on("event/oven_complete", [](Call& call) {
        auto g = gameOf(call, "Oven");
        auto* constants = eventRow(call, "miniGame_const_model", {});
        int64_t max = constants ? intAt(*constants, "oven_max_count", 10) : 10;
        // Completion needs a full oven and sets it back to 0, so a prize can be taken only once
        // per filling.
        if (intAt(*g.state, "mini_game_value") < max) call.refuse(406, "oven_not_full");
        auto* prize = eventRow(call, "miniGame_oven_reward_model", {{"id", call.integer("id")}});
        if (!prize) call.refuse(500, "no_rows");
        (*g.state)["mini_game_value"] = 0;
        // The state changes without a ticket line, so it travels in the prize's reply as well.
        grantRow(call, *prize, "reward_value");
        // A spend of 0 takes no ticket; it is made for the ticket's line, which carries the
        // emptied oven.
        call.spend(g.ticket, static_cast<int>(call.integer("id")), Amount(0));
    });
    server.on("event/bluemarble", [](Call& call) {
        auto g = gameOf(call, "BlueMarble");
        auto cells = eventRows(call, "miniGame_bluemarble_model", {{"id", call.integer("id")}});
        if (cells.empty()) call.refuse(500, "no_rows");
        int64_t eyes = call.chance().range(1, 6);
        // mini_game_value is the piece's position, counted from 0 as an index into the cells in
        // the order the rows come. On a board of 20 cells, a piece at 18 that rolls 5 reaches 23,
        // gets the bonus and lands on cell 3. Reaching 20 exactly also pays the bonus and lands on
        // cell 0.
        int64_t pos = intAt(*g.state, "mini_game_value") + eyes;
        auto size = static_cast<int64_t>(cells.size());
        if (pos >= size) {
            // Passing the start pays the board's bonus.
            if (auto* bonus = eventRow(call, "miniGame_bluemarble_reward_model", {{"id", call.integer("id")}}))
                grantRow(call, *bonus, "reward_value");
            pos %= size;
        }
        (*g.state)["mini_game_value"] = pos;
        grantRow(call, *cells[static_cast<size_t>(pos)], "reward_value");
        countMiniGamePlays(call, g, 1);
        call.spend(g.ticket, static_cast<int>(call.integer("id")), Amount(1));
        call.reply["dice_result_eyes"] = eyes;
    });

    // ---- the short event ----
    server.on("event/short_mini_game", [](Call& call) {
        auto& state = shortOf(call, "Mining");
        int64_t tile = call.integer("obj_id");
        auto opened = numbers(textAt(state, "obj_opened"));
        // Tiles are numbered 1 to 25. Refusing a tile already in the list keeps it free of
        // duplicates, and the count of tiles left relies on that.
        if (tile < 1 || tile > 25 || holds(opened, tile)) call.refuse(406, "already_open");
        opened.push_back(tile);
        state["obj_opened"] = joined(opened);
        int64_t content = shortContent(call), floor = intAt(state, "floor");
        // A special find hides under one tile in five while some are left; the last tiles hold what remains.
        std::vector<int64_t> left;
        for (int idx = 1; idx <= 4; ++idx)
            if (!state["got_reward_" + std::to_string(idx)].as_bool()) left.push_back(idx);
        // The tile being opened is already in the list here. On the 22nd tile with 4 finds left,
        // 25 - 22 = 3 is less than 4, so the find is forced; otherwise there would be too few
        // tiles for the rest. The check for an empty list comes first, so no find is drawn once
        // the four are taken.
        bool special = !left.empty() && (call.chance().percent(20) || 25 - opened.size() < left.size());
        if (special) {
            int64_t idx = left[static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(left.size()) - 1))];
            state["got_reward_" + std::to_string(idx)] = true;
            auto* row = eventRow(call, "short_miniGame_reward_special_model",
                                 {{"id", content}, {"floor", floor}, {"idx", idx}});
            // The find is marked as taken even if its row is missing or its reward is None. It
            // then pays nothing but still counts as a find that opens the next floor.
            if (row && textAt(*row, "reward_type") != "None") grantRow(call, *row, "reward_value");
        } else {
            auto rows = eventRows(call, "short_miniGame_reward_normal_model", {{"id", content}});
            grantRow(call, *rows[static_cast<size_t>(weightedPick(call, rows))], "reward_value");
        }
        // Paid last, so that the ticket's line carries the state with the tile open.
        call.spend("ShortEventMiniGameTicket", static_cast<int>(intAt(state, "contents_id")), Amount(1));
        call.reply[kShort] = state;
    });
    server.on("event/short_mini_game_next_floor", [](Call& call) {
        auto& state = shortOf(call, "Mining");
        int64_t floor = call.integer("floor");
        // The request must name the floor the player stands on. After the move the stored floor is
        // one higher, so a repeated request is refused and the floor's reward is not paid twice.
        if (floor != intAt(state, "floor")) call.refuse(406, "wrong_floor");
        // Any special find of the floor opens the way on.
        bool found = false;
        for (int idx = 1; idx <= 4; ++idx) found = found || state["got_reward_" + std::to_string(idx)].as_bool();
        if (!found) call.refuse(406, "portal_not_found");
        int64_t content = shortContent(call);
        // Checked before the grant, so the last floor refuses without paying. The reward below
        // belongs to the floor being left, not to the one being entered.
        if (!eventRow(call, "short_floor_model", {{"id", content}, {"floor", floor + 1}}))
            call.refuse(406, "last_floor");
        if (auto* row = eventRow(call, "short_floor_model", {{"id", content}, {"floor", floor}}))
            grantRow(call, *row, "reward_value");
        state["floor"] = floor + 1;
        state["obj_opened"] = "";
        // Both the opened tiles and the four flags are cleared. Flags left true would open the
        // next floor's exit at once and take its finds away.
        for (int idx = 1; idx <= 4; ++idx) state["got_reward_" + std::to_string(idx)] = false;
        call.reply[kShort] = state;
    });
    server.on("event/short_score_reward", [](Call& call) {
        auto& state = requireState(call, kShort);
        // score_reward holds the last day paid, so with 2 stored this claims day 3. Days are paid
        // strictly one after another, one per request, and a day without a first row ends the
        // claims.
        int64_t day = intAt(state, "score_reward") + 1;
        auto* first =
            eventRow(call, "short_score_model", {{"id", intAt(state, "contents_id")}, {"day", day}, {"idx", 1}});
        if (!first) call.refuse(406, "already_get_reward");
        // The score needed is read from the day's first row only. The loop below then pays the
        // day's rows from idx 1 up to the first number missing, so the numbering must have no
        // gaps.
        if (intAt(state, "score") < intAt(*first, "score")) call.refuse(406, "not_achieved");
        // The day's rewards go by mail.
        for (int64_t idx = 1;; ++idx) {
            auto* paid =
                eventRow(call, "short_score_model", {{"id", intAt(state, "contents_id")}, {"day", day}, {"idx", idx}});
            if (!paid) break;
            sendMail(call, {.title = both("Event score reward", "活动积分奖励"),
                            .content = both("Your reward for the day's event score.", "你当日活动积分的奖励。"),
                            .target = textAt(*paid, "reward_type"),
                            .rewardId = intAt(*paid, "reward_id"),
                            .amount = Amount(intAt(*paid, "reward_value")),
                            .expireAt = call.now() + 7 * 86400});
        }
        state["score_reward"] = day;
        call.reply[kShort] = state;
    });
    server.on("event/short_trade", [](Call& call) {
        auto& state = shortOf(call, "Trading");
        int64_t shortId = call.integer("short_event_id"), floor = call.integer("floor"), idx = call.integer("idx");
        if (shortId != intAt(state, "contents_id")) call.refuse(406, "event_end");
        auto* offer = eventRow(call, "short_miniGame_trading_model",
                               {{"id", shortContent(call)}, {"floor", floor}, {"idx", idx}});
        if (!offer || idx < 1 || idx > 3) call.refuse(400, "no_such_offer");
        // In this game the state's floor is the highest one open, so lower floors stay open for
        // trades that were left undone.
        if (intAt(state, "floor") < floor) call.refuse(406, "floor_locked");
        auto& mine = tradingRow(call, shortId, floor);
        std::string flag = "reward_" + std::to_string(idx);
        if (mine[flag].as_bool()) call.refuse(406, "already_get_reward");
        std::string target = textAt(*offer, "reward_type");
        int rewardId = static_cast<int>(intAt(*offer, "reward_id"));
        if (target == "PickHero" && call.integer("pick_id") > 0) {
            target = "HeroSoul";
            rewardId = static_cast<int>(call.integer("pick_id"));
        }
        call.grant(target, rewardId, Amount(intAt(*offer, "reward_value")));
        mine[flag] = true;
        // Trading every offer of the floor opens the next one.
        if (mine["reward_1"].as_bool() && mine["reward_2"].as_bool() && mine["reward_3"].as_bool() &&
            eventRow(call, "short_miniGame_trading_model",
                     {{"id", shortContent(call)}, {"floor", floor + 1}, {"idx", 1}}))
            state["floor"] = std::max(intAt(state, "floor"), floor + 1);
        // Paid last, so that the token's line carries the state with the floor it opened.
        call.spend("ShortEventToken", static_cast<int>(shortId), Amount(intAt(*offer, "cost")));
        call.reply["player_event_short_trading"] = mine;
    });
    server.on("event/short_bingo_open", [](Call& call) {
        auto& state = shortOf(call, "Bingo");
        if (call.integer("short_event_id") != intAt(state, "contents_id")) call.refuse(406, "event_end");
        int64_t floor = call.integer("floor"), cell = call.integer("obj_id");
        if (floor != intAt(state, "floor")) call.refuse(406, "wrong_floor");
        auto opened = numbers(textAt(state, "obj_opened"));
        if (cell < 1 || cell > 25 || holds(opened, cell)) call.refuse(406, "already_open");
        std::vector<int> before, after;
        completedLines(opened, &before);
        opened.push_back(cell);
        completedLines(opened, &after);
        json::array rewards;
        for (int line : after)
            if (std::find(before.begin(), before.end(), line) == before.end())
                if (auto* row = eventRow(call, "short_bingo_model",
                                         {{"id", shortContent(call)}, {"floor", floor}, {"idx", line}})) {
                    // A line's reward goes by mail, as the client's list of it says.
                    sendMail(call,
                             {.title = both("Bingo line reward", "宾果连线奖励"),
                              .content = both("Your reward for a completed bingo line.", "完成一条宾果连线的奖励。"),
                              .target = textAt(*row, "reward_type"),
                              .rewardId = intAt(*row, "reward_id"),
                              .amount = Amount(intAt(*row, "reward_amount")),
                              .expireAt = call.now() + 7 * 86400});
                    rewards.push_back(*row);
                }
        // A mail may add to the notes that hold the board, which moves it: it is taken again.
        auto& board = shortOf(call, "Bingo");
        board["obj_opened"] = joined(opened);
        // A full board moves to the next one, while there is one.
        if (opened.size() == 25 &&
            eventRow(call, "short_bingo_model", {{"id", shortContent(call)}, {"floor", floor + 1}, {"idx", 1}})) {
            board["floor"] = floor + 1;
            board["obj_opened"] = "";
        }
        // Paid last, so that the ticket's line carries the board as it now stands.
        call.spend("ShortEventMiniGameTicket", static_cast<int>(intAt(board, "contents_id")), Amount(1));
        call.reply[kShort] = board;
        call.reply["short_bingo_model"] = std::move(rewards);
    });

    // ---- token shops ----
    server.on("event/seasonal_buy", [](Call& call) {
        buy(call, "seasonal_shop_model", "seasonal_event_id", kSeasonalState, "player_event_seasonal_shop",
            "SeasonalEventToken");
    });
    server.on("event/dungeon_buy", [](Call& call) {
        buy(call, "dungeon_shop_model", "dungeon_event_id", kDungeon, "player_event_dungeon_shop", nullptr);
    });
    server.on("event/short_buy", [](Call& call) {
        buy(call, "short_shop_model", "short_event_id", kShort, "player_event_short_shop", nullptr);
    });

    // ---- hot time ----
    server.on("event/hot_time_get", [](Call& call) {
        auto hot = runningEvent(call.now(), "HotTime");
        // The request must name the event running now, so a request left over from an earlier hot
        // time is refused.
        if (!hot.running() || call.integer("event_id") != hot.eventId) call.refuse(406, "event_end");
        auto& state = call.state("player_event_hot_time");
        // The event id is compared first, so is_reward is read only when the stored record belongs
        // to this event. A record of an earlier event does not block the claim and is replaced as
        // a whole below.
        if (intAt(state, "event_id") == hot.eventId && state["is_reward"].as_bool())
            call.refuse(406, "already_get_reward");
        state = json::object{{"player_id", intAt(call.state("player"), "id")},
                             {"event_id", hot.eventId},
                             {"hot_time_id", hot.contentId},
                             {"is_reward", true},
                             {"reward_at", call.now()}};
        call.reply["player_event_hot_time"] = state;
    });

    // ---- holiday ----
    server.on("holiday_event/buy", [](Call& call) {
        int64_t holidayId = call.integer("holiday_event_id"), count = call.integer("count");
        auto* row = holidayRow(call, static_cast<int>(holidayId));
        auto holiday = runningEvent(call.now(), "HolidayEvent");
        // Needs both the account's row and a running holiday with the same content id, so points
        // left from a past holiday cannot be spent.
        if (!row || holiday.contentId != holidayId) call.refuse(406, "event_end");
        if (count < 1) call.refuse(400, "bad_count");
        const json::object* item = nullptr;
        for (auto& v : call.table("holiday_event").at("holiday_event").at("shop_model").as_array())
            if (intAt(v.as_object(), "holiday_event_id") == holidayId &&
                intAt(v.as_object(), "shop_id") == call.integer("shop_id"))
                item = &v.as_object();
        if (!item) call.refuse(400, "no_such_item");
        auto& bought = call.list("player_holiday_event_shop");
        json::object* mine = nullptr;
        for (auto& v : bought)
            if (intAt(v.as_object(), "holiday_event_id") == holidayId &&
                intAt(v.as_object(), "shop_id") == intAt(*item, "shop_id"))
                mine = &v.as_object();
        if (!mine) {
            bought.push_back(
                json::object{{"holiday_event_id", holidayId}, {"shop_id", intAt(*item, "shop_id")}, {"buy_count", 0}});
            mine = &bought.back().as_object();
        }
        // Counts the whole request against the limit, as the token shops do: with 4 of 5 bought, a
        // count of 2 is refused and not reduced to 1.
        if (intAt(*mine, "buy_count") + count > intAt(*item, "max_buy_count")) call.refuse(406, "buy_limit");
        call.spend("HolidayEventToken", static_cast<int>(holidayId), Amount(intAt(*item, "cost") * count));
        grantRow(call, *item, "reward_value", count);
        (*mine)["buy_count"] = intAt(*mine, "buy_count") + count;
        // The row is looked up again after the spend, so the reply shows the points that remain.
        call.reply["player_holiday_event"] = *holidayRow(call, static_cast<int>(holidayId));
        call.reply["player_holiday_event_shop"] = *mine;
    });
    server.on("holiday_event/view_popup", [](Call& call) {
        auto* row = holidayRow(call, static_cast<int>(call.integer("holiday_event_id")));
        if (!row) call.refuse(406, "event_end");
        (*row)["is_popup_view"] = 1;
        call.reply["player_holiday_event"] = *row;
    });
    // An elite stage won earns holiday points, up to the day's allowance.
    server.afterAction([](Call& call) {
        if (call.action() != "stage/elite_progression" || !call.flagOr("is_win", false)) return;
        auto holiday = runningEvent(call.now(), "HolidayEvent");
        auto* row = holiday.running() ? holidayRow(call, holiday.contentId) : nullptr;
        const json::object* model = nullptr;
        for (auto& v : call.table("holiday_event").at("holiday_event").at("model").as_array())
            if (intAt(v.as_object(), "id") == holiday.contentId) model = &v.as_object();
        if (!row || !model) return;
        // Pays at most 50 points per win and never more than the day has left. With a daily
        // allowance of 120 and 100 earned, the win pays 20; at 120 it pays 0, and the reply still
        // reports that. The lower bound keeps points from being taken away if the day's count is
        // above the allowance.
        int64_t points = std::clamp<int64_t>(intAt(*model, "daily_point") - intAt(*row, "daily_point"), 0, 50);
        (*row)["point"] = intAt(*row, "point") + points;
        (*row)["daily_point"] = intAt(*row, "daily_point") + points;
        // The holiday's row goes out inside an array here, while the buy and view_popup replies
        // send it as a single object.
        call.reply["player_holiday_event"] = json::array{*row};
        call.reply["holiday_point"] = std::to_string(points);
    });
    server.onNewDay([](Call& call) {
        // Only the day's count starts again; the points already earned stay in point and can still
        // be spent.
        for (auto& v : call.list("player_holiday_event")) v.as_object()["daily_point"] = 0;
    });
}

}  // namespace sandbox
