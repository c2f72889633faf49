// The guild war's actions: the page, the fight with its ticket and report, the sweep, ticket purchases, the token
// shop and the pass's claims. The player's war lives in the servers' notes; a refusal changes nothing.
#include <algorithm>
#include <string>

#include "guild/GuildRules.h"
#include "mail/Mailbox.h"
#include "rewards/RewardRules.h"

namespace sandbox {
namespace {

json::object& war(Call& call) { return objectAt(call.notes(), "gvg"); }
json::object& gvg(Call& call) { return objectAt(war(call), "player_gvg"); }
json::array& floors(Call& call) { return arrayAt(war(call), "player_gvg_floor"); }
json::array& shop(Call& call) { return arrayAt(war(call), "player_gvg_shop"); }
json::object& pass(Call& call) { return objectAt(war(call), "player_gvg_pass"); }

// Gives a shared empty object for a missing key or a value of another type, so lookups can be
// chained without checks. It is static because the caller gets a reference that must outlive the
// call.
const json::object& objOf(const json::object& parent, std::string_view key) {
    static const json::object none;
    auto* v = parent.if_contains(key);
    return v && v->is_object() ? v->as_object() : none;
}
const json::array& arrOf(const json::object& parent, std::string_view key) {
    static const json::array none;
    auto* v = parent.if_contains(key);
    return v && v->is_array() ? v->as_array() : none;
}
bool flagAt(const json::object& parent, std::string_view key) {
    auto* v = parent.if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

const json::object& modelSet(Call& call) { return objOf(call.table("gvg"), "gvg_model_set"); }
const json::object& constants(Call& call) { return objOf(modelSet(call), "const"); }

const json::object* rowOf(Call& call, const char* table, const char* key, int64_t id) {
    for (auto& v : arrOf(modelSet(call), table))
        if (intAt(v.as_object(), key) == id) return &v.as_object();
    return nullptr;
}

// The pointer leads into the stored list, so it must be fetched again after a floor is added.
json::object* floorRecord(Call& call, int64_t floor) {
    for (auto& v : floors(call))
        if (intAt(v.as_object(), "floor") == floor) return &v.as_object();
    return nullptr;
}

/// Tickets come back one a tick up to the cap; purchases count again from each refresh.
void settle(Call& call) {
    auto& c = constants(call);
    auto& g = gvg(call);
    // A tick of at least 1 keeps the division below from dividing by zero.
    int64_t cap = intAt(c, "max_ticket"), tick = std::max<int64_t>(1, intAt(c, "ticket_tick"));
    int64_t ticket = intAt(g, "ticket"), last = intAt(g, "last_ticket_at");
    // At the cap the clock is moved to now, so time spent full earns nothing later. Below it,
    // whole ticks are paid and the remainder is kept: with a tick of 3600 and 9000 seconds passed,
    // two tickets come and 1800 seconds still count.
    if (ticket >= cap) {
        g["last_ticket_at"] = call.now();
    } else if (call.now() >= last + tick) {
        int64_t steps = (call.now() - last) / tick, added = std::min(steps, cap - ticket);
        g["ticket"] = ticket + added;
        g["last_ticket_at"] = ticket + added >= cap ? call.now() : last + steps * tick;
    }
    if (call.now() >= intAt(g, "refresh_at")) {
        g["ticket_buy"] = 0;
        g["refresh_at"] = ServerClock::nextDayStart(call.now());
    }
}

int64_t reachedLevel(Call& call);

/// A new term's war begins afresh: the pass's rewards reached and left unclaimed in the war that ended come by mail,
/// and the floors, the pass and the shop's purchases start again; the tokens and tickets stay.
void turnWar(Call& call) {
    if (!call.notes().contains("gvg")) return;
    int64_t term = gvgTermOf(call.now());
    // Within the same term nothing happens, so this can run on every request as well as on a new
    // day.
    if (intAt(war(call), "term") == term) return;
    json::array unclaimed;
    bool gold = flagAt(pass(call), "is_gold");
    // Read before accumulate_token is set to 0 below; afterwards the level would come out as 0 and
    // no reward would be mailed.
    int64_t reached = reachedLevel(call);
    for (int track = 0; track < (gold ? 2 : 1); ++track) {
        std::string prefix = track ? "gold_reward_" : "base_reward_";
        int64_t from = intAt(pass(call), track ? "gold_level" : "base_level");
        for (auto& v : arrOf(modelSet(call), "pass_level")) {
            auto& row = v.as_object();
            // The same bounds as in claim: with level 2 claimed and 5 reached, levels 3, 4 and 5
            // are collected.
            if (intAt(row, "level") > from && intAt(row, "level") <= reached)
                unclaimed.push_back(json::object{{"target", textAt(row, prefix + "type")},
                                                 {"id", intAt(row, prefix + "id")},
                                                 {"value", intAt(row, prefix + "value")}});
        }
    }
    auto& g = gvg(call);
    g["floor"] = 0;
    g["accumulate_token"] = 0;
    floors(call) = json::array{};
    shop(call) = json::array{};
    auto& p = pass(call);
    p["base_level"] = 0;
    p["gold_level"] = 0;
    p["is_gold"] = false;
    // Marks the term as handled before the mails go out. The rewards were copied into `unclaimed`
    // earlier, so clearing the pass does not lose them.
    war(call)["term"] = term;
    for (auto& u : unclaimed)
        sendMail(call, {.title = both("Guild war pass reward", "公会战通行证奖励"),
                        .content = both("A reward of the guild war's pass that ended before it was claimed.",
                                        "公会战通行证结束前未领取的奖励。"),
                        .target = textAt(u.as_object(), "target"),
                        .rewardId = intAt(u.as_object(), "id"),
                        .amount = Amount(intAt(u.as_object(), "value"))});
}

void requireWar(Call& call) {
    turnWar(call);
    auto& c = constants(call);
    // The start moment itself is still closed, while the end moment is still open.
    if (call.now() <= intAt(c, "start_at") || call.now() > intAt(c, "end_at")) call.refuse(406, "gvg_not_open");
}

void gvgPage(Call& call) {
    requireWar(call);
    // Settling comes before the copy, so the page shows tickets that have come back since the last
    // request.
    settle(call);
    call.reply["player_gvg"] = gvg(call);
    call.reply["player_gvg_floor"] = floors(call);
    call.reply["player_gvg_pass"] = pass(call);
    call.reply["player_gvg_shop"] = shop(call);
}

/// A fight of a cleared floor or the next one takes a ticket and opens a battle that only its report may end.
void battleStart(Call& call) {
    requireWar(call);
    settle(call);
    int64_t floor = call.integer("floor");
    auto& g = gvg(call);
    // With floor 7 cleared, 8 may be fought and 9 is refused. A floor without a table row is
    // refused too, which also covers numbers below the first.
    if (!rowOf(call, "floor", "floor", floor) || floor > intAt(g, "floor") + 1) call.refuse(406, "invalid_floor");
    if (intAt(g, "ticket") < 1) call.refuse(406, "lack_ticket");
    call.spend("GVGEventEntry", 0, Amount(1));
    auto& notes = war(call);
    // The serial only goes up, so a battle id is not used twice. Starting another fight overwrites
    // "battle_open", and the report of the earlier one is then refused.
    int64_t id = intAt(notes, "battle_serial") + 1;
    notes["battle_serial"] = id;
    notes["battle_open"] = id;
    g["battle_id"] = id;
    g["battle_floor"] = floor;
    call.reply["player_gvg"] = g;
}

/// The fight's tokens always; a boss brought past its first level clears the floor, the first time with the
/// floor's premium currency and essence.
void battleEnd(Call& call) {
    int64_t battleId = call.integer("battle_id"), floor = call.integer("battle_floor"), level = call.integer("level");
    Amount damage = call.amount("damage");
    auto& notes = war(call);
    auto& g = gvg(call);
    // The test for an id below 1 matters because "battle_open" is 0 when no fight is open, and a
    // report with id 0 would otherwise match.
    if (battleId < 1 || intAt(notes, "battle_open") != battleId || intAt(g, "battle_floor") != floor)
        call.refuse(406, "invalid_battle");
    if (level < 1 || level > 500) call.refuse(406, "invalid_level");
    const auto* row = rowOf(call, "floor", "floor", floor);
    if (!row) call.refuse(406, "invalid_floor");
    // Closes the fight, so that a second report with the same id is refused and pays nothing.
    notes["battle_open"] = 0;
    auto* record = floorRecord(call, floor);
    if (!record) {
        floors(call).push_back(
            json::object{{"floor", floor}, {"level", 0}, {"damage", "0"}, {"is_first_clear", false}});
        // Taken from the list after the addition, since the new row lives there.
        record = &floors(call).back().as_object();
    }
    (*record)["level"] = std::max(intAt(*record, "level"), level);
    auto best = Amount::parse(textAt(*record, "damage", "0"));
    // The best damage is kept as the big number it is: a late floor's damage runs far beyond 64 bits.
    if (!best || damage > *best) (*record)["damage"] = damage.text();
    // The records change before the rewards are paid, so that the war every line carries is the new one.
    bool firstClear = level >= 2 && !flagAt(*record, "is_first_clear");
    if (level >= 2) {
        (*record)["is_first_clear"] = true;
        // The maximum keeps progress when a lower floor is fought again: clearing floor 3 with 7
        // reached leaves 7.
        g["floor"] = std::max(intAt(g, "floor"), floor);
    }
    // Paid once per fight from the floor's row; the level reached does not multiply it.
    call.grant("GVGEventToken", 0, Amount(intAt(*row, "level_reward")));
    if (firstClear) {
        call.grant("Cash", 0, Amount(intAt(*row, "first_cash")));
        call.grant("Essence", 0, Amount(intAt(*row, "first_essence")));
    }
    call.reply["player_gvg"] = g;
    // Sends only the floor that changed, as a single object, where the page sends the whole list.
    call.reply["player_gvg_floor"] = *record;
}

void sweep(Call& call) {
    requireWar(call);
    settle(call);
    int64_t floor = call.integer("floor"), count = call.integer("count");
    auto& g = gvg(call);
    const auto* row = rowOf(call, "floor", "floor", floor);
    // Stricter than battleStart: the next, uncleared floor may be fought but not swept.
    if (!row || floor < 1 || floor > intAt(g, "floor")) call.refuse(406, "invalid_floor");
    if (count < 1 || count > intAt(g, "ticket")) call.refuse(406, "lack_ticket");
    call.spend("GVGEventEntry", 0, Amount(count));
    call.grant("GVGEventToken", 0, Amount(intAt(*row, "level_reward") * count));
}

void buyTicket(Call& call) {
    requireWar(call);
    // Settling first also resets the purchase count when the day has turned, so yesterday's
    // purchases do not use up today's limit.
    settle(call);
    int64_t count = call.integer("count");
    auto& c = constants(call);
    auto& g = gvg(call);
    if (count < 1 || intAt(g, "ticket_buy") + count > intAt(c, "max_ticket_buy")) call.refuse(406, "buy_limit");
    call.spend("Cash", 0, Amount(intAt(c, "ticket_cost") * count));
    g["ticket_buy"] = intAt(g, "ticket_buy") + count;
    call.grant("GVGEventEntry", 0, Amount(count));
}

void buyShop(Call& call) {
    requireWar(call);
    int64_t shopId = call.integer("shop_id"), pickId = call.integer("pick_id"), count = call.integer("count");
    const auto* row = rowOf(call, "shop", "shop_id", shopId);
    if (!row) call.refuse(406, "not_found_shop");
    if (count < 1 || count > 100) call.refuse(400, "invalid_count");
    json::object* mine = nullptr;
    for (auto& v : shop(call))
        if (intAt(v.as_object(), "shop_id") == shopId) mine = &v.as_object();
    // A first purchase gets a row with count 0, so the limit check below treats new and returning
    // buyers alike.
    if (!mine) {
        shop(call).push_back(json::object{{"shop_id", shopId}, {"buy_count", 0}});
        mine = &shop(call).back().as_object();
    }
    if (intAt(*mine, "buy_count") + count > intAt(*row, "max_buy_count")) call.refuse(406, "buy_limit");
    call.spend("GVGEventToken", 0, Amount(intAt(*row, "cost") * count));
    std::string target = textAt(*row, "reward_type");
    int64_t rewardId = intAt(*row, "reward_id"), value = intAt(*row, "reward_value");
    // True only when the type begins with "Pick"; such a reward also needs the player's choice, so
    // pickId is checked here and not for the other types.
    if (target.rfind("Pick", 0) == 0) {
        if (pickId < 1) call.refuse(406, "invalid_pick");
        grantPicked(call, target, rewardId, pickId, value * count);
    } else {
        call.grant(target, static_cast<int>(rewardId), Amount(value * count));
    }
    (*mine)["buy_count"] = intAt(*mine, "buy_count") + count;
    call.reply["player_gvg_shop"] = *mine;
}

int64_t reachedLevel(Call& call) {
    int64_t score = 0;
    for (auto& v : arrOf(modelSet(call), "pass"))
        if (intAt(v.as_object(), "id") == 1) score = intAt(v.as_object(), "level_score");
    // Whole levels only: 350 tokens at a score of 100 give level 3. A missing pass row leaves the
    // score at 0, which means level 0 and avoids a division by zero.
    return score > 0 ? intAt(gvg(call), "accumulate_token") / score : 0;
}

/// Claims the levels from the track's last claim up to `upTo`, each level's reward once.
bool claim(Call& call, bool gold, int64_t upTo) {
    auto& p = pass(call);
    const char* key = gold ? "gold_level" : "base_level";
    if (gold && !flagAt(p, "is_gold")) return false;
    int64_t from = intAt(p, key);
    // A request beyond the level reached is cut down to it, and the claim fails only if nothing
    // new remains.
    upTo = std::min(upTo, reachedLevel(call));
    if (upTo <= from) return false;
    for (auto& v : arrOf(modelSet(call), "pass_level")) {
        auto& row = v.as_object();
        int64_t level = intAt(row, "level");
        if (level <= from || level > upTo) continue;
        std::string prefix = gold ? "gold_reward_" : "base_reward_";
        call.grant(textAt(row, prefix + "type"), static_cast<int>(intAt(row, prefix + "id")),
                   Amount(intAt(row, prefix + "value")));
    }
    // Moves the track's mark to the last level paid, so a repeated claim finds nothing left.
    p[key] = upTo;
    return true;
}

void clearOne(Call& call, bool gold) {
    int64_t level = call.integer("level");
    auto& p = pass(call);
    const char* key = gold ? "gold_level" : "base_level";
    // One level at a time: the next one of the track, once reached.
    if (level != intAt(p, key) + 1 || !claim(call, gold, level)) call.refuse(406, "cannot_get_reward");
    call.reply["player_gvg_pass"] = p;
}

void allClear(Call& call) {
    // Both tracks are claimed before the results are tested; joining the calls with || would skip
    // gold whenever base paid something.
    bool base = claim(call, false, reachedLevel(call));
    bool gold = claim(call, true, reachedLevel(call));
    if (!base && !gold) call.refuse(406, "no_reward");
    call.reply["player_gvg_pass"] = pass(call);
}

}  // namespace

void installGvgActions(Server& server) {
    server.on("gvg/page", gvgPage);
    server.on("gvg/battle_start", battleStart);
    server.on("gvg/battle_end", battleEnd);
    server.on("gvg/sweep", sweep);
    server.on("gvg/buy_ticket", buyTicket);
    server.on("gvg/buy_shop", buyShop);
    server.on("gvg/base_clear", [](Call& call) { clearOne(call, false); });
    server.on("gvg/gold_clear", [](Call& call) { clearOne(call, true); });
    server.on("gvg/all_clear", allClear);
    // Runs on a new day as well as through requireWar, so unclaimed rewards can be mailed without
    // the war page being opened.
    server.onNewDay(turnWar);
    // The world map carries the player's war, for the tickets on its button.
    server.afterAction([](Call& call) {
        // Only settles, without requireWar, so the map still opens on the days when the war is
        // closed.
        if (call.hasAccount() && call.action() == "contents/worldmap_page") {
            settle(call);
            call.reply["player_gvg"] = gvg(call);
        }
    });
}

}  // namespace sandbox
