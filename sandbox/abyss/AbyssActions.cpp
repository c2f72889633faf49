// The abyss actions of the game server: the page pair, tickets, fights and sweeps on the season's floors, the
// season chest, the shop and the runes with their layers. Every rune unit is an instance in the bag, in a layer
// or in the altar; the counts sent are always made from them. A refusal changes nothing.
#include <algorithm>
#include <map>
#include <set>

#include "abyss/AbyssRules.h"
#include "mail/Mailbox.h"

namespace sandbox {

namespace {
/// The first season's week, that of Monday 2025-12-29.
constexpr int64_t kFirstSeasonWeek = 2922;
// Seconds between a season's close and its end. During this last hour of the week the season's
// state reads "calculating" instead of "running".
constexpr int64_t kSettling = 3600;
}  // namespace

// The season is worked out from the time alone, one per week, so nothing has to be stored to know
// which one is running. Week 2922 gives id 1 and week 2924 gives id 3. The close falls 3600
// seconds before the end, and the end is the start of the next season.
AbyssSeasonClock AbyssSeasonClock::at(int64_t now) {
    int64_t week = ServerClock::weekOf(now);
    int64_t start = ServerClock::weekStart(week);
    int64_t end = start + 7 * ServerClock::kDay;
    return {week - kFirstSeasonWeek + 1, start, end - kSettling, end};
}

// Gives the season in the form the account stores. The state is fixed at the moment of the call,
// so a stored record goes stale at the close until turnSeason writes it again.
json::object AbyssSeasonClock::record(int64_t now) const {
    return json::object{{"id", id},
                        {"start_at", startAt},
                        {"close_at", closeAt},
                        {"end_at", endAt},
                        {"state", now < closeAt ? "running" : "calculating"},
                        {"boss_id", 0}};
}

// Describes the current day within the season, counting from 1 on the season's first day to 7 on
// its last.
json::object AbyssSeasonClock::dayRecord(int64_t now) const {
    int64_t start = ServerClock::dayStart(now), end = start + ServerClock::kDay;
    // A day normally closes 600 seconds before it ends. On the season's last day the season's own
    // close comes earlier, 3600 seconds before the same end, so the smaller of the two is taken.
    int64_t close = std::min(end - 600, closeAt);
    return json::object{{"day_id", ServerClock::dayOf(now) - ServerClock::dayOf(startAt) + 1},
                        {"start_at", start},
                        {"close_at", close},
                        {"end_at", end},
                        {"state", now < close ? "running" : "calculating"},
                        {"abyss_season_id", id}};
}

// Counts units of every status, so runes inlaid or in the altar are included. The wallet's
// AbyssRune balance differs, as it counts only those in the bag. The map puts the result in
// ascending order of rune id, and a rune without units gets no entry.
json::array abyssRuneCounts(Call& call) {
    std::map<int64_t, int64_t> counts;
    for (auto& u : call.list("player_abyss_rune_instances")) counts[intAt(u.as_object(), "rune_id")] += 1;
    json::array out;
    for (auto& [rune, n] : counts) out.push_back(json::object{{"rune_id", rune}, {"count", n}, {"season_id", 1}});
    return out;
}

namespace {

json::object& abyssOf(Call& call) { return call.state("player_abyss"); }
json::array& inlays(Call& call) { return call.list("player_abyss_rune_inlaid"); }

// The tables of floors, layers, promotions and the shop are all members of this one object, which
// rowOf and shopPage read by name.
const json::object& abyssModelSet(Call& call) {
    return call.table("abyss_dungeon").at("abyss_dungeon_model_set").as_object();
}

// Scans one member table for the row whose `key` field equals the id. The key's name is passed in
// because the tables differ: the shop uses "shop_id", promotions "promotion_id" and the others
// here "id". The result points into the table and is null when no row matches, so callers must
// test it.
const json::object* rowOf(Call& call, const char* member, std::string_view key, int64_t id) {
    for (auto& r : abyssModelSet(call).at(member).as_array())
        if (intAt(r.as_object(), key) == id) return &r.as_object();
    return nullptr;
}

json::array runeCounts(Call& call) { return abyssRuneCounts(call); }

/// The server's totals of the runes inlaid in the layers, by effect.
json::object effectBonus(Call& call) {
    // Each effect starts at 0.0 so that the reply holds all of them even with no rune inlaid, and
    // so that the addition below finds a number. A key missing from this list would be created as
    // null, which to_number does not accept.
    json::object totals{{"player_id", 1}};
    for (const char* e : {"Atk", "Life", "Def", "Penetration", "CritProb", "CritMag", "CritRes", "SkillProb",
                          "ResistFire", "ResistWater", "ResistEarth", "ResistWind", "HPReduction", "DefenseReduction"})
        totals[e] = 0.0;
    for (auto& v : inlays(call)) {
        // A layer record whose rune was taken out stays in the list with rune_id 0. It has no rune
        // row and adds nothing.
        auto* row = abyssRuneRow(intAt(v.as_object(), "rune_id"));
        if (!row) continue;
        std::string effect = textAt(*row, "effect");
        totals[effect] = totals[effect].to_number<double>() + row->at("rune_value").to_number<double>();
    }
    return totals;
}

// Creates one rune instance and returns its id. Ids come from a serial kept in the notes, so they
// are not used again after a unit is erased. The first one made is 1001, above the ids from 901 to
// 913 that the veteran sample uses.
int64_t newUnit(Call& call, int64_t runeId, const char* status = "in_bag") {
    auto& notes = call.notes();
    int64_t id = intAt(notes, "abyss_unit_serial", 1000) + 1;
    notes["abyss_unit_serial"] = id;
    auto* row = abyssRuneRow(runeId);
    abyssRuneUnits(call).push_back(json::object{{"id", id},
                                                {"player_id", 1},
                                                {"season_id", 1},
                                                {"rune_id", runeId},
                                                {"rune_value", row ? row->at("rune_value").to_number<double>() : 0.0},
                                                {"status", status},
                                                {"inlaid_layer_id", 0}});
    return id;
}

/// Takes units of a rune out of the bag; refuses when the bag holds fewer.
void takeUnits(Call& call, int64_t runeId, int64_t n) {
    // The bag is counted in full before anything is erased, so a request for too many is refused
    // with the list still whole. Units inlaid or in the altar are neither counted nor taken.
    auto& list = abyssRuneUnits(call);
    int64_t inBag = 0;
    for (auto& u : list)
        if (intAt(u.as_object(), "rune_id") == runeId && textAt(u.as_object(), "status") == "in_bag") ++inBag;
    if (inBag < n) call.refuse(406, "lack_rune");
    for (auto it = list.begin(); it != list.end() && n > 0;)
        if (intAt(it->as_object(), "rune_id") == runeId && textAt(it->as_object(), "status") == "in_bag") {
            // erase returns the position of the next element, so the iterator moves forward only
            // in the other branch. Advancing here as well would skip a unit.
            it = list.erase(it);
            --n;
        } else {
            ++it;
        }
}

void sendAbyss(Call& call) {
    // This is a copy on purpose: blackcash_count belongs to the reply only, and adding it through
    // a reference would write it into the account's saved object.
    json::object abyss = abyssOf(call);
    abyss["blackcash_count"] = call.balance("BlackCash").whole();
    call.reply["player_abyss"] = std::move(abyss);
}

// True while a season chest waits unclaimed. Fights and sweeps are refused in that state, and
// turnSeason uses the same test to decide whether the old chest must be mailed.
bool chestClaimable(Call& call) {
    auto& account = call.account();
    auto it = account.find("player_abyss_rollback_reward");
    return it != account.end() && it->value().is_object() && intAt(it->value().as_object(), "claimed") == 0;
}

// Returns the six hero fields of the first party of type "AbyssDungeon", in slot order. Empty
// slots are not removed, so callers skip ids that are not above zero. Without such a party the
// list is empty.
json::array partyHeroes(Call& call) {
    for (auto& p : call.list("party"))
        if (textAt(p.as_object(), "type") == "AbyssDungeon") {
            json::array ids;
            for (int i = 1; i <= 6; ++i) ids.push_back(intAt(p.as_object(), "hero_" + std::to_string(i)));
            return ids;
        }
    return {};
}

// Returns a reference to the hero's battle counter, adding an entry at zero when there is none.
// Use the reference at once: a later call may append to the list and move its elements. The zero
// is written as int64_t because as_int64 accepts only a value stored as a signed integer.
int64_t& battlesOf(Call& call, int64_t heroId) {
    for (auto& e : call.list("player_abyss_party_list"))
        if (intAt(e.as_object(), "hero_id") == heroId) return e.as_object()["battle_count"].as_int64();
    call.list("player_abyss_party_list").push_back(json::object{{"hero_id", heroId}, {"battle_count", int64_t{0}}});
    return call.list("player_abyss_party_list").back().as_object()["battle_count"].as_int64();
}

// Counts the occupied slots of a layer. Records emptied by inlaidSet remain with rune_id 0, so
// counting records alone would give too many.
int layerSlots(Call& call, int64_t layer) {
    int n = 0;
    for (auto& v : inlays(call))
        if (intAt(v.as_object(), "layer_id") == layer && intAt(v.as_object(), "rune_id") > 0) ++n;
    return n;
}

// Layer 1 is open whenever its row exists. A higher layer needs the best floor its row asks for,
// and then enough runes of sufficient quality in the layer directly below.
bool layerOpen(Call& call, int64_t layer) {
    auto* row = rowOf(call, "rune_inlaid_layer", "id", layer);
    if (!row) return false;
    if (layer == 1) return true;
    if (intAt(abyssOf(call), "best_floor") < intAt(*row, "unlock_layers")) return false;
    std::string q = textAt(*row, "upper_level_quality");
    int64_t need = intAt(*row, "upper_level_amount");
    // A row that names no quality or asks for fewer than one rune sets no condition on the layer
    // below, so the floor alone decides.
    if (q.empty() || q == "None" || need < 1) return true;
    int have = 0;
    for (auto& v : inlays(call)) {
        auto& o = v.as_object();
        if (intAt(o, "layer_id") != layer - 1) continue;
        auto* rune = abyssRuneRow(intAt(o, "rune_id"));
        // Better runes count too. If the row asks for 2 of Rare, one Rare and one Peerless in the
        // layer below are enough, while a Common one adds nothing.
        if (rune && abyssQualityIndex(textAt(*rune, "quality")) >= abyssQualityIndex(q)) ++have;
    }
    return have >= need;
}

// ---- actions ----

/// The season chest of a season whose best floor was `best`: more of each the higher it went.
json::object seasonChest(int64_t season, int64_t source, int64_t best, int64_t floor, int64_t applied) {
    // The amounts grow with the best floor, and the ticket part uses whole division. A best floor
    // of 18 gives 1 + 18 / 8 = 3 tickets, 50 + 25 * 18 = 500 BlackCash and 2 + 18 = 20 AbyssStone.
    return json::object{{"season_id", season},
                        {"source_season_id", source},
                        {"source_best_floor", best},
                        {"settlement_floor", best},
                        {"applied_floor", floor},
                        {"applied_best_floor", applied},
                        {"reward_ticket", 1 + best / 8},
                        {"reward_blackcash", 50 + 25 * best},
                        {"reward_abyss_stone", 2 + best},
                        {"claimed", 0},
                        {"floor_applied", 1},
                        {"claimed_at", 0},
                        {"random_resource_rewards", json::array{}}};
}

/// Moves the account to the season the clock is in. At a new season the floors roll back to two thirds of the
/// season's best, and the chest of that best waits to be claimed (none after a season without a floor cleared); the
/// shop's stock and the heroes' battles start again.
void turnSeason(Call& call) {
    auto clock = AbyssSeasonClock::at(call.now());
    auto& account = call.account();
    // The record is written again on every call, even within the same season, because its state
    // changes from "running" to "calculating" as time passes.
    account["abyss_season"] = clock.record(call.now());
    if (!account.contains("player_abyss")) return;
    auto& abyss = abyssOf(call);
    int64_t was = intAt(abyss, "season_id");
    // The stored season id makes the rollback happen once per season. Without this return, each
    // visit to the page would cut the floors by another third.
    if (was == clock.id) return;
    int64_t best = intAt(abyss, "best_floor");
    // Whole division rounds down. A best floor of 18 becomes 12 and the next floor to play is 13,
    // while a best floor of 1 becomes 0 and play starts again at floor 1. The cap keeps the next
    // floor within the abyss.
    int64_t applied = best * 2 / 3;
    int64_t floor = std::min<int64_t>(applied + 1, kAbyssFloors);
    abyss["season_id"] = clock.id;
    abyss["best_floor"] = applied;
    abyss["floor"] = floor;
    abyss["battle_count"] = 0;
    call.state("player_abyss_atk")["season_id"] = clock.id;
    // A chest left unclaimed comes by mail.
    if (chestClaimable(call)) {
        // The old chest is mailed before the new one takes its place under the same key, where it
        // would otherwise be lost. Each kind of reward above zero goes out as a separate mail, so
        // one chest can bring up to three.
        json::object chest = account["player_abyss_rollback_reward"].as_object();
        for (auto [key, target] :
             {std::pair{"reward_ticket", "AbyssTicket"}, std::pair{"reward_blackcash", "BlackCash"},
              std::pair{"reward_abyss_stone", "AbyssStone"}})
            if (intAt(chest, key) > 0)
                sendMail(call, {.title = both("Abyss season chest", "深渊赛季宝箱"),
                                .content = both("The chest of an abyss season, left unclaimed when the next began.",
                                                "新赛季开始前未领取的深渊赛季宝箱。"),
                                .target = target,
                                .amount = Amount(intAt(chest, key))});
    }
    // The new chest is built from `best`, read before the rollback lowered it. With no floor
    // cleared the key is erased, so that a chest of an earlier season does not stay on the
    // account.
    if (best > 0)
        account["player_abyss_rollback_reward"] = seasonChest(clock.id, was, best, floor, applied);
    else
        account.erase("player_abyss_rollback_reward");
    // Clearing the shop's records gives back each item's full purchase limit, since shopBuy counts
    // against them. Clearing the party list sets the heroes' battles back to zero.
    call.list("player_abyss_shop").clear();
    call.list("player_abyss_party_list").clear();
}

void abyssPage(Call& call) {
    // The season is turned first, so that everything sent below already belongs to the current
    // one. A player who opens the page after a change of season sees the lowered floors and the
    // new chest together.
    turnSeason(call);
    call.reply["abyss_season"] = call.state("abyss_season");
    sendAbyss(call);
    call.reply["player_abyss_atk"] = call.state("player_abyss_atk");
    call.reply["player_abyss_rune_effect_bonus"] = effectBonus(call);
    call.reply["player_abyss_runes"] = runeCounts(call);
    call.reply["player_abyss_party_list"] = call.list("player_abyss_party_list");
    auto& account = call.account();
    // The chest is sent whether claimed or not, and its claimed field tells the two apart. The key
    // is left out of the reply when the account has no chest.
    if (auto it = account.find("player_abyss_rollback_reward"); it != account.end() && it->value().is_object())
        call.reply["player_abyss_rollback_reward"] = it->value();
}

// Sends the inlay records and the rune instances together, because each record names its unit
// through rune_instance_id and the two lists have to agree.
void inlaidPage(Call& call) {
    call.reply["player_abyss_runes"] = runeCounts(call);
    call.reply["player_abyss_rune_inlaid"] = inlays(call);
    call.reply["player_abyss_rune_instances"] = abyssRuneUnits(call);
    call.reply["player_abyss_rune_effect_bonus"] = effectBonus(call);
}

void buyAbyssTicket(Call& call) {
    int64_t n = call.integer("buy_count");
    auto& abyss = abyssOf(call);
    // The limit covers all purchases since the last new day, when the hook in installAbyss sets
    // the count to zero. With a limit of 5 and 3 already bought, asking for 2 passes and asking
    // for 3 is refused.
    if (n < 1 || intAt(abyss, "buy_ticket_count") + n > kAbyssMaxBuyTicket) call.refuse(406, "lack_count");
    call.spend("Cash", 0, Amount(n * kAbyssTicketCost));
    // The grant goes through the AbyssTicket wallet entry, which writes ticket_count in the same
    // object as `abyss`. The reply at the end therefore holds the new ticket count as well as the
    // purchase count.
    call.grant("AbyssTicket", 0, Amount(n));
    abyss["buy_ticket_count"] = intAt(abyss, "buy_ticket_count") + n;
    call.reply["player_abyss"] = abyss;
}

void buyPassSeasonExp(Call& call) {
    int64_t n = call.integer("count");
    // One unit costs 100 Cash and gives 100 PassAbyssScore, so a count of 3 moves 300 of each. The
    // upper bound limits a single request to 10,000.
    if (n < 1 || n > 100) call.refuse(406, "invalid_count");
    call.spend("Cash", 0, Amount(100 * n));
    call.grant("PassAbyssScore", 0, Amount(100 * n));
}

void abyssBattleStart(Call& call) {
    int64_t floor = call.integer("floor");
    auto& abyss = abyssOf(call);
    // A waiting chest has to be claimed first. The checks run before the ticket is spent, and the
    // statements after them rely on refuse not returning.
    if (chestClaimable(call)) call.refuse(406, "need_claim_abyss_rollback");
    // A player may repeat any cleared floor or try the one just above the best. With a best floor
    // of 11, floors 1 to 12 are allowed as long as the abyss has that many.
    if (floor < 1 || floor > kAbyssFloors || floor > intAt(abyss, "best_floor") + 1) call.refuse(406, "invalid_floor");
    if (intAt(abyss, "ticket_count") < 1) call.refuse(406, "lack_ticket");
    // One hero at the limit is enough to refuse the whole line-up. The battle itself is added to
    // the counters only in abyssBattleEnd.
    for (auto& h : partyHeroes(call))
        if (intOf(h) > 0 && battlesOf(call, intOf(h)) >= kAbyssMaxBattle)
            call.refuse(406, "guild_boss_hero_already_battle");
    call.spend("AbyssTicket", 0, Amount(1));
    // The end of the battle reads the floor from here, since its own request names only the battle
    // id.
    abyss["floor"] = floor;
    auto& notes = call.notes();
    int64_t serial = intAt(notes, "abyss_battle_serial") + 1;
    notes["abyss_battle_serial"] = serial;
    std::string id = "abyss-" + std::to_string(serial);
    // Only one battle is open at a time. Starting another replaces this id, after which the
    // earlier battle can no longer be ended, and its ticket stays spent.
    notes["abyss_battle_open"] = id;
    call.reply["player_abyss"] = abyss;
    call.reply["battle_id"] = id;
}

/// The quality a floor drops, by its weights.
std::string dropQuality(Call& call, const json::object& weights) {
    static const char* kQualities[] = {"Common", "Rare", "Epic", "Legendary", "Peerless"};
    int64_t total = 0;
    for (auto* q : kQualities) total += intAt(weights, q);
    // The roll runs from 1 to the total, and each weight is taken off in turn until nothing is
    // left. With weights 70, 25 and 5, a roll of 80 leaves 10 after Common and falls below zero at
    // Rare. A quality of weight 0 cannot be drawn, and a total of 0 ends in the Common below the
    // loop.
    int64_t roll = total > 0 ? call.chance().range(1, total) : 1;
    for (auto* q : kQualities) {
        roll -= intAt(weights, q);
        if (roll <= 0) return q;
    }
    return "Common";
}

void abyssBattleEnd(Call& call) {
    std::string id = call.text("battle_id");
    bool win = call.flag("is_win");
    auto& notes = call.notes();
    if (id.empty() || textAt(notes, "abyss_battle_open") != id) call.refuse(406, "invalid_battle");
    // The open id is cleared at once, so a second request with the same id is refused and the
    // rewards are paid once per battle. An empty id was already refused above, so it cannot match
    // this cleared value.
    notes["abyss_battle_open"] = "";
    auto& abyss = abyssOf(call);
    int64_t floor = intAt(abyss, "floor");
    abyss["clear_time"] = call.amount("clear_time").value();
    // Heroes use up a battle whether the fight was won or lost.
    for (auto& h : partyHeroes(call))
        if (intOf(h) > 0) battlesOf(call, intOf(h)) += 1;
    call.count("AbyssChallenge");
    int64_t black = 0, stone = 0;
    json::array gains;
    if (win) {
        // The comparison has to come before the next line, which raises the best floor and would
        // make it always false.
        bool record = floor > intAt(abyss, "best_floor");
        abyss["best_floor"] = std::max(intAt(abyss, "best_floor"), floor);
        auto& atk = call.state("player_abyss_atk");
        // The attack level does not fall when a season rolls the floors back, so winning the same
        // floors again raises nothing until the old level is passed. At level 40, a win on floor
        // 40 leaves it alone and one on floor 41 adds 0.005.
        if (floor > intAt(atk, "level")) {
            atk["level"] = floor;
            atk["atk_value"] = atk["atk_value"].to_number<double>() + 0.005;
        }
        if (auto* amounts = rowOf(call, "level_reward_rune_amount", "id", floor)) {
            black = intAt(*amounts, "reward_blackcash_amount");
            stone = intAt(*amounts, "reward_abyssstone_amount");
            std::map<int64_t, int64_t> dropped;
            // A floor without a weight row drops no runes, but its BlackCash and AbyssStone are
            // still paid.
            auto* weights = rowOf(call, "level_reward_rune_weight", "id", floor);
            for (int64_t i = 0; i < intAt(*amounts, "reward_rune_amount_int") && weights; ++i) {
                std::string quality = dropQuality(call, *weights);
                std::vector<int64_t> kinds;
                for (auto& r : abyssRuneRows())
                    if (textAt(r.as_object(), "quality") == quality) kinds.push_back(intAt(r.as_object(), "id"));
                // This guard keeps the range below valid: with no rune of the quality it would run
                // from 0 to -1. That drop is then lost and not drawn again.
                if (kinds.empty()) continue;
                int64_t rune =
                    kinds[static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(kinds.size()) - 1))];
                newUnit(call, rune);
                // Drops are gathered by rune, so two units of the same rune appear as one entry
                // with a count of 2.
                dropped[rune] += 1;
            }
            for (auto& [rune, n] : dropped) gains.push_back(json::object{{"rune_id", rune}, {"count", n}});
        }
        if (black > 0) call.grant("BlackCash", 0, Amount(black));
        if (stone > 0) call.grant("AbyssStone", 0, Amount(stone));
        if (record) abyss["floor"] = floor;
    }
    call.reply["player_abyss"] = abyss;
    call.reply["player_abyss_atk"] = call.state("player_abyss_atk");
    // Here the key holds only the runes won in this battle. The sweep, the shop and the rune pages
    // send the totals of all units under the same name.
    call.reply["player_abyss_runes"] = std::move(gains);
    call.reply["player_abyss_party_list"] = call.list("player_abyss_party_list");
    call.reply["blackcash_reward"] = black;
    call.reply["abyssstone_reward"] = stone;
}

void abyssSweep(Call& call) {
    int64_t floor = call.integer("floor"), n = call.integer("count");
    auto& abyss = abyssOf(call);
    if (chestClaimable(call)) call.refuse(406, "need_claim_abyss_rollback");
    // Only floors already cleared can be swept, so unlike a battle the floor above the best is
    // refused.
    if (floor < 1 || floor > intAt(abyss, "best_floor")) call.refuse(406, "invalid_floor");
    if (n < 1 || n > intAt(abyss, "ticket_count")) call.refuse(406, "lack_ticket");
    call.spend("AbyssTicket", 0, Amount(n));
    int64_t black = 0;
    // A sweep pays the floor's BlackCash once per ticket and gives no runes or AbyssStone. Three
    // tickets on a floor worth 40 bring 120. The heroes' battle counters are not touched.
    if (auto* amounts = rowOf(call, "level_reward_rune_amount", "id", floor))
        black = n * intAt(*amounts, "reward_blackcash_amount");
    if (black > 0) call.grant("BlackCash", 0, Amount(black));
    call.count("AbyssSweep", n);
    sendAbyss(call);
    call.reply["player_abyss_atk"] = call.state("player_abyss_atk");
    call.reply["player_abyss_runes"] = runeCounts(call);
    call.reply["player_resource"] = call.state("player_resource");
    call.reply["blackcash_reward"] = black;
}

void rollbackClaim(Call& call) {
    auto& account = call.account();
    auto it = account.find("player_abyss_rollback_reward");
    if (it == account.end() || !it->value().is_object()) call.refuse(406, "no_abyss_rollback_reward");
    // This is a reference into the account, so setting claimed below changes the saved chest. The
    // chest is kept afterwards, which is how a second claim gets "already_claimed" and not the
    // answer for having none.
    auto& chest = it->value().as_object();
    if (intAt(chest, "claimed") != 0) call.refuse(406, "already_claimed");
    if (intAt(chest, "reward_ticket") > 0) call.grant("AbyssTicket", 0, Amount(intAt(chest, "reward_ticket")));
    if (intAt(chest, "reward_blackcash") > 0) call.grant("BlackCash", 0, Amount(intAt(chest, "reward_blackcash")));
    if (intAt(chest, "reward_abyss_stone") > 0) call.grant("AbyssStone", 0, Amount(intAt(chest, "reward_abyss_stone")));
    // From here chestClaimable is false, which opens fights and sweeps again and stops turnSeason
    // from mailing this chest.
    chest["claimed"] = 1;
    chest["claimed_at"] = call.now();
    sendAbyss(call);
    call.reply["player_abyss_rollback_reward"] = chest;
    call.reply["player_resource"] = call.state("player_resource");
}

void shopPage(Call& call) {
    call.reply["abyss_shop_list"] = abyssModelSet(call).at("shop");
    call.reply["player_abyss_shop"] = call.list("player_abyss_shop");
    call.reply["blackcash_amount"] = call.balance("BlackCash").whole();
    call.reply["abyssstone_amount"] = call.balance("AbyssStone").whole();
}

// Finds the choice a player made from a pick box. A box has one row per rune it offers, so both
// the box id and the rune id must match, and null means the box does not offer that rune.
const json::object* pickRow(Call& call, int64_t box, int64_t pickId) {
    auto& set = call.table("pick_item").at("pick_item").as_object();
    auto it = set.find("rune");
    if (it == set.end()) return nullptr;
    for (auto& r : it->value().as_array())
        if (intAt(r.as_object(), "id") == box && intAt(r.as_object(), "rune_id") == pickId) return &r.as_object();
    return nullptr;
}

void shopBuy(Call& call) {
    int64_t shopId = call.integer("shop_id");
    int64_t n = call.optionalInteger("count").value_or(1);
    int64_t pickId = call.optionalInteger("pick_id").value_or(0);
    auto* row = rowOf(call, "shop", "shop_id", shopId);
    // An item not marked as shown gets the same answer as one that does not exist.
    if (!row || intAt(*row, "is_show") != 1) call.refuse(406, "not_found_shop");
    if (n < 1 || n > 100) call.refuse(406, "invalid_count");
    json::object* record = nullptr;
    for (auto& r : call.list("player_abyss_shop"))
        if (intAt(r.as_object(), "shop_id") == shopId) record = &r.as_object();
    int64_t bought = record ? intAt(*record, "buy_count") : 0;
    // The limit is per season, because turnSeason empties the records. With a limit of 10 and 8
    // bought, a count of 2 passes and a count of 3 is refused.
    if (bought + n > intAt(*row, "max_buy_count")) call.refuse(406, "lack_count");
    std::string reward = textAt(*row, "reward_type");
    int64_t rewardId = intAt(*row, "reward_id"), amount = intAt(*row, "reward_amount");
    // A pick box is turned into an ordinary rune reward before paying. If the shop row gives 1 and
    // the chosen row has a rune_count of 5, a purchase of 3 grants 15 units. A rune_count below 1
    // is taken as 1.
    if (reward == "PickRune") {
        auto* pick = pickRow(call, rewardId, pickId);
        if (!pick) call.refuse(406, "invalid_pick");
        reward = "AbyssRune";
        rewardId = pickId;
        amount *= std::max<int64_t>(1, intAt(*pick, "rune_count"));
    }
    // The price and the reward are both multiplied by the same count. An AbyssRune reward passes
    // through the wallet entry in installAbyss, which makes one instance per unit.
    call.spend(textAt(*row, "cost_type"), 0, Amount(intAt(*row, "cost") * n));
    call.grant(reward, static_cast<int>(rewardId), Amount(amount * n));
    if (!record) {
        call.list("player_abyss_shop")
            .push_back(json::object{
                {"player_id", 1}, {"season_id", 1}, {"shop_id", shopId}, {"buy_count", 0}, {"create_at", call.now()}});
        // The pointer is taken after push_back, because growing the array may move its elements.
        record = &call.list("player_abyss_shop").back().as_object();
    }
    (*record)["buy_count"] = bought + n;
    (*record)["update_at"] = call.now();
    // Only the record of the bought item is sent, as a single object, whereas shopPage sends the
    // whole list under this key.
    call.reply["player_abyss_shop"] = *record;
    call.reply["player_abyss_runes"] = runeCounts(call);
    call.reply["blackcash_amount"] = call.balance("BlackCash").whole();
    call.reply["abyssstone_amount"] = call.balance("AbyssStone").whole();
}

void inlaidSet(Call& call) {
    int64_t layer = call.integer("layer_id"), rune = call.integer("rune_id"), slot = call.integer("slot_id");
    std::string type = call.text("type");
    if (slot < 1 || slot > kAbyssLayerSlots) call.refuse(406, "invalid_slot");
    // The layer must be open for taking a rune out as well as for putting one in.
    if (!layerOpen(call, layer)) call.refuse(406, "layer_locked");
    json::object* record = nullptr;
    for (auto& v : inlays(call))
        if (intAt(v.as_object(), "layer_id") == layer && intAt(v.as_object(), "slot_id") == slot)
            record = &v.as_object();
    if (type == "in") {
        if (!abyssRuneRow(rune)) call.refuse(406, "not_found_rune");
        // A record with rune_id 0 is a slot that was emptied. It is not occupied, and the code
        // below fills it again in place of adding a second record for the same slot.
        if (record && intAt(*record, "rune_id") > 0) call.refuse(406, "slot_occupied");
        // A rune may appear only once in a layer, even when the bag holds more units of it. The
        // same rune in another layer is no obstacle.
        for (auto& v : inlays(call))
            if (intAt(v.as_object(), "layer_id") == layer && intAt(v.as_object(), "rune_id") == rune)
                call.refuse(406, "already_inlaid");
        json::object* unit = nullptr;
        for (auto& u : abyssRuneUnits(call))
            if (intAt(u.as_object(), "rune_id") == rune && textAt(u.as_object(), "status") == "in_bag") {
                // Units of one rune are interchangeable here, so the first one in the bag is used.
                unit = &u.as_object();
                break;
            }
        if (!unit) call.refuse(406, "lack_rune");
        (*unit)["status"] = "inlaid";
        (*unit)["inlaid_layer_id"] = layer;
        if (!record) {
            auto& notes = call.notes();
            int64_t id = intAt(notes, "abyss_inlay_serial", 500) + 1;
            notes["abyss_inlay_serial"] = id;
            inlays(call).push_back(json::object{{"id", id}, {"player_id", 1}, {"layer_id", layer}, {"slot_id", slot}});
            // Like the unit above, the record is kept as a pointer. It is read back after
            // push_back so that it points at the element now in the array.
            record = &inlays(call).back().as_object();
        }
        (*record)["rune_id"] = rune;
        (*record)["rune_instance_id"] = intAt(*unit, "id");
        (*record)["rune_value"] = (*unit)["rune_value"];
    } else if (type == "out") {
        if (!record || intAt(*record, "rune_id") != rune) call.refuse(406, "not_inlaid");
        // Quality index 4 is Peerless. Such a rune can be taken out while the best floor is 9 or
        // lower, and stays in its slot from 10 on.
        if (abyssQualityIndex(textAt(*abyssRuneRow(rune), "quality")) == 4 && intAt(abyssOf(call), "best_floor") >= 10)
            call.refuse(406, "cannot_unmount_peerless");
        // The unit is found by its instance id and not by its rune, so the exact instance that was
        // inlaid returns to the bag, even if other units of the same rune exist.
        for (auto& u : abyssRuneUnits(call))
            if (intAt(u.as_object(), "id") == intAt(*record, "rune_instance_id")) {
                u.as_object()["status"] = "in_bag";
                u.as_object()["inlaid_layer_id"] = 0;
            }
        (*record)["rune_id"] = 0;
        (*record)["rune_instance_id"] = 0;
    } else {
        call.refuse(400, "invalid_type");
    }
    call.reply["player_abyss_rune_inlaid"] = *record;
    call.reply["player_abyss_rune_instances"] = abyssRuneUnits(call);
    call.reply["player_abyss_runes"] = runeCounts(call);
    call.reply["player_abyss_rune_effect_bonus"] = effectBonus(call);
}

void runeDown(Call& call) {
    int64_t layer = call.integer("layer_id");
    // A layer's runes can be the condition that opens the next one, so it cannot be emptied while
    // the next holds any. Layers therefore have to be cleared from the top down. For the last
    // layer there is no next row and the check does not apply.
    if (layerSlots(call, layer + 1) > 0 && rowOf(call, "rune_inlaid_layer", "id", layer + 1))
        call.refuse(406, "next_layer_in_use");
    for (auto& v : inlays(call)) {
        auto& o = v.as_object();
        if (intAt(o, "layer_id") != layer) continue;
        for (auto& u : abyssRuneUnits(call))
            if (intAt(u.as_object(), "id") == intAt(o, "rune_instance_id")) {
                u.as_object()["status"] = "in_bag";
                u.as_object()["inlaid_layer_id"] = 0;
            }
    }
    auto& list = inlays(call);
    // The records are removed only after the loop above has used them to find their units. Unlike
    // inlaidSet, which keeps an emptied record, this deletes them, and a later inlay creates a new
    // one.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [layer](const json::value& v) { return intAt(v.as_object(), "layer_id") == layer; }),
               list.end());
    call.reply["player_abyss_rune_instances"] = abyssRuneUnits(call);
    call.reply["player_abyss_runes"] = runeCounts(call);
    call.reply["player_abyss_rune_effect_bonus"] = effectBonus(call);
}

void runeHideSet(Call& call) {
    int64_t hide = call.integer("hide_rune");
    if (hide != 0 && hide != 1) call.refuse(400, "invalid_hide");
    // Hiding needs at least one Peerless unit, and one in a layer or in the altar counts as well
    // as one in the bag. Showing again has no condition.
    if (hide == 1) {
        int peerless = 0;
        for (auto& u : abyssRuneUnits(call))
            if (auto* r = abyssRuneRow(intAt(u.as_object(), "rune_id")); r && textAt(*r, "quality") == "Peerless")
                ++peerless;
        if (peerless < 1) call.refuse(406, "lack_peerless_rune");
    }
    auto& atk = call.state("player_abyss_atk");
    atk["hide_rune"] = hide;
    call.reply["player_abyss_atk"] = atk;
}

void mixPage(Call& call) {
    call.reply["player_abyss_rune_inlaid"] = inlays(call);
    call.reply["player_abyss_rune_instances"] = abyssRuneUnits(call);
    call.reply["player_abyss_runes"] = runeCounts(call);
}

/// Fusing: units of one rune of the source quality become units of a random rune one quality higher.
void mixDone(Call& call) {
    int64_t rune = call.integer("rune_id"), n = call.integer("count");
    auto* row = abyssRuneRow(rune);
    if (!row || n < 1) call.refuse(406, "not_found_rune");
    int quality = abyssQualityIndex(textAt(*row, "quality"));
    // This also keeps quality + 1 within the five names of kQualities below.
    if (quality >= 4) call.refuse(406, "max_quality");
    static const char* kQualities[] = {"Common", "Rare", "Epic", "Legendary", "Peerless"};
    // A promotion is found by the position of its result, so fusing Common runes, index 0, uses
    // promotion 1.
    auto* step = rowOf(call, "rune_promotion", "promotion_id", quality + 1);
    if (!step) call.refuse(406, "no_promotion");
    // Only units in the bag can be fused. With a need_count of 3, a count of 2 takes 6 units and
    // is refused if the bag has 5.
    takeUnits(call, rune, n * intAt(*step, "need_count"));
    std::vector<int64_t> kinds;
    for (auto& r : abyssRuneRows())
        if (textAt(r.as_object(), "quality") == kQualities[quality + 1]) kinds.push_back(intAt(r.as_object(), "id"));
    for (int64_t i = 0; i < n * intAt(*step, "reward_count"); ++i) {
        // Each unit is drawn separately with equal chances among the runes of the higher quality,
        // so one request can bring several different runes.
        int64_t made = kinds[static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(kinds.size()) - 1))];
        call.grant("AbyssRune", static_cast<int>(made), Amount(1));
    }
    // The counter rises by the number of fusings asked for, not by the units used or made.
    call.count("RuneComposite", n);
    call.reply["player_abyss_runes"] = runeCounts(call);
}

void runeChangePage(Call& call) {
    // The page holds everything mixPage sends plus the conversions left today, which go out as
    // text. The result is kept at zero or above.
    mixPage(call);
    int64_t left = kAbyssConvertDaily - intAt(call.notes(), "abyss_conversions_today");
    call.reply["conver_remain_daily"] = std::to_string(std::max<int64_t>(0, left));
}

/// Conversion: several runes of one quality, chosen by the player, for one rune of the same quality.
void runeChangeDone(Call& call) {
    // The sources arrive as JSON text inside a field: an array of objects, each with a rune_id and
    // a count.
    auto sources = boost::json::parse(call.text("source_list"));
    int64_t target = call.integer("target_rune_id"), n = call.integer("count");
    auto* targetRow = abyssRuneRow(target);
    if (!targetRow || n < 1 || !sources.is_array()) call.refuse(406, "invalid_conversion");
    auto& notes = call.notes();
    // The daily limit counts runes received, not units given, and the new-day hook in installAbyss
    // sets it back to zero.
    if (intAt(notes, "abyss_conversions_today") + n > kAbyssConvertDaily) call.refuse(406, "lack_daily_count");
    int64_t total = 0;
    for (auto& s : sources.as_array()) {
        if (!s.is_object()) call.refuse(400, "invalid_conversion");
        auto* row = abyssRuneRow(intAt(s.as_object(), "rune_id"));
        // Each source is compared with the target, so all of them share its quality, and runes of
        // different qualities cannot be mixed in one request.
        if (!row || textAt(*row, "quality") != textAt(*targetRow, "quality")) call.refuse(406, "invalid_conversion");
        takeUnits(call, intAt(s.as_object(), "rune_id"), intAt(s.as_object(), "count"));
        total += intAt(s.as_object(), "count");
    }
    // The units given must match the price exactly, so a surplus is refused as well as a shortage.
    // If one rune cost 5 units, a count of 2 would need sources adding up to 10, for example 4 of
    // one rune and 6 of another.
    if (total != n * kAbyssConvertNeed) call.refuse(406, "invalid_conversion");
    call.grant("AbyssRune", static_cast<int>(target), Amount(n));
    notes["abyss_conversions_today"] = intAt(notes, "abyss_conversions_today") + n;
    call.count("RuneConversion", n);
    call.reply["player_abyss_runes"] = runeCounts(call);
    call.reply["conver_remain_daily"] = std::to_string(kAbyssConvertDaily - intAt(notes, "abyss_conversions_today"));
}

// ---- the samples ----

void sampleAbyss(json::object& account, SampleContext& s) {
    int64_t now = s.now;
    auto season = AbyssSeasonClock::at(now);
    account["abyss_season"] = season.record(now);
    bool vet = s.veteran();
    // A new player starts on floor 1 with 3 tickets and nothing cleared. The veteran has cleared
    // floor 11, stands at 12 and holds 5 tickets.
    account["player_abyss"] = json::object{{"player_id", 1},
                                           {"season_id", season.id},
                                           {"floor", vet ? 12 : 1},
                                           {"battle_count", 0},
                                           {"best_floor", vet ? 11 : 0},
                                           {"floor_battle_at", 0},
                                           {"ticket_count", vet ? 5 : 3},
                                           {"ticket_update_at", now},
                                           {"buy_ticket_count", 0},
                                           {"buy_ticket_update_at", now + 86400},
                                           {"clear_time", 0.0}};
    account["player_abyss_atk"] = json::object{{"player_id", 1},   {"season_id", season.id}, {"level", vet ? 40 : 0},
                                               {"atk_value", 0.0}, {"hide_rune", 0},         {"create_at", now}};
    account["player_abyss_shop"] = json::array{};
    // A new player gets the empty lists and stops here, so that account has no season chest and no
    // altar panel.
    if (!vet) {
        account["player_abyss_rune_instances"] = json::array{};
        account["player_abyss_rune_inlaid"] = json::array{};
        account["player_abyss_party_list"] = json::array{};
        return;
    }
    // Heroes of the line-up have fought some battles; hero 7 has reached the limit.
    account["player_abyss_party_list"] = json::array{json::object{{"hero_id", 1}, {"battle_count", 1}},
                                                     json::object{{"hero_id", 2}, {"battle_count", 2}},
                                                     json::object{{"hero_id", 7}, {"battle_count", kAbyssMaxBattle}}};
    json::array list, inlaid;
    int64_t id = 900;
    // Adds one unit to `list` and returns its id, so that a layer or the altar can refer to it.
    // The rune's row is read without a test, so the ids used below must exist in the rune table.
    auto unit = [&](int64_t rune, const char* status, int64_t layer) {
        ++id;
        list.push_back(json::object{{"id", id},
                                    {"player_id", 1},
                                    {"season_id", 1},
                                    {"rune_id", rune},
                                    {"rune_value", abyssRuneRow(rune)->at("rune_value")},
                                    {"status", status},
                                    {"inlaid_layer_id", layer}});
        return id;
    };
    // These nine units take the ids 901 to 909. The three inlaid ones follow as 910 to 912, and
    // the altar's as 913.
    for (int64_t rune : {1, 1, 1, 2, 2, 3, 5, 6, 8}) unit(rune, "in_bag", 0);
    // Layer 1: two Rare runes and a Peerless one.
    int slot = 0;
    for (int64_t rune : {3, 4, 9}) {
        // Each inlaid rune is written twice, as a unit with status "inlaid" and layer 1 and as a
        // layer record holding that unit's id. The two must agree, since inlaidSet and runeDown go
        // from the record to the unit.
        int64_t u = unit(rune, "inlaid", 1);
        ++slot;
        inlaid.push_back(json::object{{"id", 800 + slot},
                                      {"player_id", 1},
                                      {"layer_id", 1},
                                      {"rune_instance_id", u},
                                      {"rune_id", rune},
                                      {"rune_value", abyssRuneRow(rune)->at("rune_value")},
                                      {"slot_id", slot},
                                      {"level", 1}});
    }
    // The last unit has to be made before `list` is moved into the account on the next line,
    // because the lambda still writes to it.
    int64_t altarUnit = unit(7, "altar", 0);
    account["player_abyss_rune_instances"] = std::move(list);
    account["player_abyss_rune_inlaid"] = std::move(inlaid);
    // The season before, the veteran reached floor 18 and was put back to floor 12.
    account["player_abyss_rollback_reward"] = seasonChest(season.id, season.id - 1, 18, 12, 11);
    json::array slots;
    // The first two slots are unlocked, and slot 0 holds the altar unit made above. The others
    // have 0 as both instance and rune id, which stands for empty.
    for (int i = 0; i < kAbyssAltarSlots; ++i)
        slots.push_back(json::object{{"slot_index", i},
                                     {"is_unlocked", i < 2},
                                     {"unlock_cost", kAbyssAltarSlotCash},
                                     {"rune_instance_id", i == 0 ? altarUnit : 0},
                                     {"rune_id", i == 0 ? 7 : 0}});
    account["abyss_duck_panel"] =
        json::object{{"is_unlocked", true},    {"season_id", 1},   {"total_extract", 40},
                     {"duck_height", 32},      {"duck_weight", 4}, {"current_best_floor", 11},
                     {"switch_pet_cost", 100}, {"pet_type", ""},   {"slots", std::move(slots)}};
}

}  // namespace

void installAbyssMissions(Server& server);
void installAbyssAltar(Server& server);

void installAbyss(Server& server) {
    installAbyssMissions(server);
    installAbyssAltar(server);
    server.table("abyss_dungeon", abyssTables);
    server.sample(sampleAbyss);
    // Once defined, tickets can be spent and granted by name like any other currency, while the
    // number itself stays in player_abyss. The bean hands back that whole object and not just the
    // count.
    server.wallet().define("AbyssTicket",
                           {.balance = [](Call& call, int) { return Amount(intAt(abyssOf(call), "ticket_count")); },
                            .change =
                                [](Call& call, int, Amount d) {
                                    auto& a = abyssOf(call);
                                    a["ticket_count"] = intAt(a, "ticket_count") + d.whole();
                                },
                            .bean = [](Call& call, int) -> std::optional<json::value> { return abyssOf(call); }});
    // Runes are not stored as a number: the balance is counted from the units in the bag, and a
    // change creates or erases units.
    server.wallet().define("AbyssRune", {.balance =
                                             [](Call& call, int rune) {
                                                 int64_t n = 0;
                                                 for (auto& u : abyssRuneUnits(call))
                                                     if (intAt(u.as_object(), "rune_id") == rune &&
                                                         textAt(u.as_object(), "status") == "in_bag")
                                                         ++n;
                                                 return Amount(n);
                                             },
                                         .change =
                                             [](Call& call, int rune, Amount d) {
                                                 // A negative change takes units from the bag and
                                                 // carries the refusal of takeUnits when there are
                                                 // too few. A positive one adds new units one at a
                                                 // time, each with its own id.
                                                 if (d.whole() < 0) return takeUnits(call, rune, -d.whole());
                                                 for (int64_t i = 0; i < d.whole(); ++i) newUnit(call, rune);
                                             },
                                         .bean = [](Call& call, int rune) -> std::optional<json::value> {
                                             // The bean counts units of every status, to agree
                                             // with abyssRuneCounts. For rune 3 of the veteran
                                             // sample, with one unit in the bag and one inlaid,
                                             // the balance is 1 and the bean says 2.
                                             int64_t n = 0;
                                             for (auto& u : abyssRuneUnits(call))
                                                 if (intAt(u.as_object(), "rune_id") == rune) ++n;
                                             return json::object{{"rune_id", rune}, {"count", n}, {"season_id", 1}};
                                         }});
    server.on("abyss/page", abyssPage);
    server.on("abyss/inlaid_page", inlaidPage);
    server.on("abyss/buy_ticket", buyAbyssTicket);
    server.on("abyss/buy_pass_season_exp", buyPassSeasonExp);
    server.on("abyss/battle_start", abyssBattleStart);
    server.on("abyss/battle_end", abyssBattleEnd);
    server.on("abyss/battle_sweep", abyssSweep);
    server.on("abyss/rollback_claim", rollbackClaim);
    server.on("abyss/shop_page", shopPage);
    server.on("abyss/shop_buy", shopBuy);
    server.on("abyss/inlaid_set", inlaidSet);
    server.on("abyss/rune_down", runeDown);
    server.on("abyss/rune_hide_set", runeHideSet);
    server.on("abyss/mix_page", mixPage);
    server.on("abyss/mix_done", mixDone);
    server.on("abyss/rune_change_page", runeChangePage);
    server.on("abyss/rune_change_done", runeChangeDone);
    // The daily limits of conversions and ticket purchases start again here. The season is turned
    // as well, so a weekly change does not depend on the player opening the abyss page.
    server.onNewDay([](Call& call) {
        call.notes()["abyss_conversions_today"] = 0;
        abyssOf(call)["buy_ticket_count"] = 0;
        turnSeason(call);
    });
}

}  // namespace sandbox
