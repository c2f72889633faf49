// The islands actions of the game server: the season page and map, income of stationed parties, the roster and its
// heroes' health, party slots, the wallet with its shop and tickets, the pass, missions, rankings and battle logs.
// A refusal changes nothing.
#include <algorithm>
#include <set>
#include <sstream>

#include "contents/islands/IslandsRules.h"
#include "corvane/CorvaneRules.h"
#include "heroes/HeroRules.h"
#include "mail/Mailbox.h"
#include "others/OtherPlayers.h"
#include "shop/ShopRules.h"

namespace sandbox {

namespace {

// These accessors hand out references into the state that islandsState holds, so a write through
// them changes that state directly; code that only needs a reply takes a copy first.
json::object& islandsRecord(Call& call) { return objectAt(islandsState(call), "player_islands"); }
json::array& rosterOf(Call& call) { return arrayAt(islandsState(call), "roster"); }
json::array& heroesOf(Call& call) { return arrayAt(islandsState(call), "heroes"); }
json::array& partiesOf(Call& call) { return arrayAt(islandsState(call), "parties"); }
json::array& stationsOf(Call& call) { return arrayAt(islandsState(call), "stations"); }
json::object& islandsOf(Call& call) { return objectAt(islandsState(call), "islands"); }
// The read-only tables that the lookups below scan row by row; at() throws when a key is missing.
// The function shares its name with the container, which is therefore written std::set in this
// file.
const json::object& set(Call& call) { return call.table("islands").at("islands_model_set").as_object(); }
int64_t playerId(Call& call) { return intAt(call.state("player"), "id"); }

// Splits a comma-separated list and keeps positions, because a position is a place in the party or
// roster. An empty or unreadable piece becomes 0, which callers treat as an empty place: "12,,x,7"
// gives 12, 0, 0, 7. Empty text gives an empty list.
std::vector<int64_t> idList(const std::string& text) {
    std::vector<int64_t> out;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, ',')) {
        try {
            out.push_back(piece.empty() ? 0 : std::stoll(piece));
        } catch (...) {
            out.push_back(0);
        }
    }
    return out;
}

// Gives a pointer into the stored array, so changes through it are kept. It is null for a hero
// with no health entry, and it must not be used after heroes are added to or removed from the
// array.
json::object* heroStateOf(Call& call, int64_t heroId) {
    for (auto& h : heroesOf(call))
        if (intAt(h.as_object(), "hero_id") == heroId) return &h.as_object();
    return nullptr;
}

// Tells whether a hero holds a roster place; partySet uses it to keep heroes outside the roster
// out of the parties.
bool inRoster(Call& call, int64_t heroId) {
    for (auto& r : rosterOf(call))
        if (intAt(r.as_object(), "hero_id") == heroId) return true;
    return false;
}

/// Party slots open at the highest layer the player may attack: the one after the last cleared.
int topLayer(Call& call) {
    // The cap keeps a player who has cleared the last layer on that layer, instead of pointing to
    // one beyond it.
    return std::min(kIslandsLayers, islandsLayerOf(intAt(islandsRecord(call), "max_cleared_small_id")) + 1);
}
// The number of party slots is read from the stage row that lies topLayer - 1 ids after the first
// island, so it can grow as the player advances. Without such a row one slot is open. partySet and
// attackStart refuse slots above this number.
int openTeams(Call& call) {
    auto* s = islandsStage(call, kIslandsFirstId + std::max(0, topLayer(call) - 1));
    return s ? static_cast<int>(intAt(*s, "max_team_battle", 1)) : 1;
}
// Reads the same row as openTeams, but for the number of heroes the roster may hold, with 6 when
// the row or its field is missing.
int openPlaces(Call& call) {
    auto* s = islandsStage(call, kIslandsFirstId + std::max(0, topLayer(call) - 1));
    return s ? static_cast<int>(intAt(*s, "max_hero_battle", 6)) : 6;
}

/// The coins an hour of the stationed parties' islands yield.
int64_t incomePerHour(Call& call) {
    // Each station adds 30 coins for each layer of its island: stations on layers 2 and 5 yield 60
    // + 150 = 210 an hour. The sum covers the stations that stand at the moment of the call.
    int64_t perHour = 0;
    for (auto& st : stationsOf(call)) perHour += 30 * islandsLayerOf(intAt(st.as_object(), "small_islands_id"));
    return perHour;
}
/// The whole hours of earning that today's allowance still pays (as many as the cap; the day turn gives them back).
int64_t incomeHoursLeftToday(Call& call) {
    // Dividing by 3600 drops a part of an hour, so 5399 seconds left pay one hour and 3599 pay
    // none. The floor of 0 covers a day whose used seconds exceed the cap. The cap is widened to
    // 64 bits before it is multiplied.
    return std::max<int64_t>(
               0, int64_t{kIslandsIncomeCapHours} * 3600 - intAt(islandsRecord(call), "income_daily_used_sec")) /
           3600;
}
/// The whole hours earned since the last claim, up to the cap and to what today's allowance still pays.
int64_t incomeHours(Call& call) {
    // A negative stored time counts as 0.
    int64_t since = std::max(intAt(islandsRecord(call), "income_last_claim_at"), int64_t{0});
    // The clamp comes before the division, so a clock behind the last claim gives 0 hours and a
    // long absence gives the cap. 6600 seconds give 1 hour, as the part hour is dropped.
    int64_t earned = std::clamp<int64_t>(call.now() - since, 0, kIslandsIncomeCapHours * 3600) / 3600;
    return std::min(earned, incomeHoursLeftToday(call));
}
/// Income grows by the whole hour on each held island, up to the cap; it waits in "income_pending_json".
int64_t pendingCoins(Call& call) { return incomePerHour(call) * incomeHours(call); }
// The pending amount is stored as JSON text, such as {"IslLgCoin":210}, and worked out again for
// each reply that carries the record. It is for display: incomeClaim computes its payment from the
// times and does not read this field.
void refreshIncome(Call& call) {
    islandsRecord(call)["income_pending_json"] = "{\"IslLgCoin\":" + std::to_string(pendingCoins(call)) + "}";
}

// Turns the season before giving it, so whatever a caller reads afterwards belongs to the season
// it reports. Callers that fill a page therefore ask for it first.
json::object season(Call& call) {
    turnIslandsSeason(call);
    return islandsSeasonAt(call.now());
}
// Gives the id for the current time without turning the state; used to stamp rows.
int64_t seasonId(Call& call) { return intAt(islandsSeasonAt(call.now()), "id"); }

// The refreshed income is written to the stored record, and then a copy is taken, so the player id
// goes into the reply without becoming part of the stored record.
json::object recordReply(Call& call) {
    refreshIncome(call);
    auto r = islandsRecord(call);
    r["player_id"] = playerId(call);
    return r;
}

// Joins three lists for display: the parties, the stations by party slot, and the heroes' health
// by hero id. Nothing is stored.
json::array partyStatus(Call& call) {
    json::array out;
    for (auto& p : partiesOf(call)) {
        auto& party = p.as_object();
        int64_t slot = intAt(party, "slot");
        int64_t station = 0;
        // 0 stands for no station and makes the party "idle". attackEnd removes a slot's earlier
        // station before it adds a new one, so a slot has one at most.
        for (auto& st : stationsOf(call))
            if (intAt(st.as_object(), "party_slot") == slot) station = intAt(st.as_object(), "small_islands_id");
        json::array heroes;
        // Empty places and heroes without a health entry are left out of this list; the "hero_ids"
        // text still shows each position.
        for (int64_t id : idList(textAt(party, "hero_ids")))
            if (auto* h = id > 0 ? heroStateOf(call, id) : nullptr)
                heroes.push_back(json::object{{"hero_id", id},
                                              {"hp", intAt(*h, "hp")},
                                              {"max_hp_base", intAt(*h, "max_hp_base")},
                                              {"status", textAt(*h, "status")}});
        out.push_back(json::object{{"slot", slot},
                                   {"hero_ids", textAt(party, "hero_ids")},
                                   {"status", station ? "stationed" : "idle"},
                                   {"station_small_islands_id", station},
                                   {"heroes", std::move(heroes)}});
    }
    return out;
}

// Copies each party and adds the player and season ids to the copy; the stored party stays a slot
// with its list of heroes.
json::array partyList(Call& call) {
    json::array out;
    for (auto& p : partiesOf(call)) {
        auto party = p.as_object();
        party["player_id"] = playerId(call);
        party["season_id"] = seasonId(call);
        out.push_back(std::move(party));
    }
    return out;
}

// Declared here because pageKeys calls it, while its body needs the pass helpers that come later.
json::object red(Call& call);

// Fills the keys shared by the page and the income claim. The season comes first because it may
// reset the record, roster and stations that the other lines read.
void pageKeys(Call& call) {
    call.reply["islands_season"] = season(call);
    call.reply["player_islands"] = recordReply(call);
    call.reply["player_islands_wallet"] = islandsWallet(call);
    // Looked up with if_contains, so a player without this entry gets no key in the reply and no
    // entry in the account.
    if (auto* atk = call.readAccount().if_contains("player_islands_atk")) call.reply["player_islands_atk"] = *atk;
    call.reply["player_islands_concentrate_collect_atk"] = call.state("player_islands_concentrate_collect_atk");
    call.reply["player_islands_hero"] = heroesOf(call);
    call.reply["party_unlock_count"] = openTeams(call);
    call.reply["party_status"] = partyStatus(call);
    call.reply["station_list"] = stationsOf(call);
    call.reply["islands_red"] = red(call);
    // The same limit of 2 that rosterReset enforces; rosterReply sends it as well, so the three
    // have to change together.
    call.reply["reset_hero_limit"] = 2;
    call.reply["free_heal_remain"] =
        std::max<int64_t>(0, kIslandsFreeHealsPerDay - intAt(islandsRecord(call), "free_heal_used"));
    call.reply["free_heal_daily_max_times"] = kIslandsFreeHealsPerDay;
}

void islandsPage(Call& call) {
    requireIslandsOpen(call);
    pageKeys(call);
}

/// The map: each island's status (1 attackable, 2 held, otherwise locked), who holds it and its guards' health.
void map(Call& call) {
    requireIslandsOpen(call);
    call.reply["islands_season"] = season(call);
    call.reply["player_islands"] = recordReply(call);
    call.reply["party_unlock_count"] = openTeams(call);
    call.reply["party_status"] = partyStatus(call);
    json::array rows;
    // Taken after season() has run, so a season that has just turned opens the map from its reset
    // progress.
    int top = topLayer(call);
    for (auto& s : set(call).at("pve_stage").as_array()) {
        auto& stage = s.as_object();
        int64_t id = intAt(stage, "small_islands_id");
        int layer = islandsLayerOf(id);
        // if_contains leaves untouched islands without an entry. An entry alone does not mean the
        // island is held: a lost attack stores one with only the guards' health, so the holder's
        // key is what counts.
        auto* held = islandsOf(call).if_contains(std::to_string(id));
        const json::object* island = held && held->is_object() ? &held->as_object() : nullptr;
        bool occupied = island && island->contains("occupy_player_id");
        int64_t slot = 0;
        for (auto& st : stationsOf(call))
            if (intAt(st.as_object(), "small_islands_id") == id) slot = intAt(st.as_object(), "party_slot");
        // Being held wins over the layer. With a top layer of 4, a free island on layer 4 has
        // status 1, one on layer 5 has 3, and a held island has 2 on either layer.
        json::object row{{"small_islands_id", id},
                         {"big_islands_id", intAt(stage, "big_islands_id")},
                         {"islands_difficulty", intAt(stage, "islands_difficulty")},
                         {"status", occupied       ? 2
                                    : layer <= top ? 1
                                                   : 3},
                         {"station_party_slot", slot},
                         {"npc_status", occupied ? "occupied" : "none"}};
        if (occupied) {
            // A stored holder of 0 means the player, whose real id is filled in here for the
            // reply. Any other value is a rival, and the island then shows the rival's stored
            // name.
            int64_t owner = intAt(*island, "occupy_player_id");
            row["occupy"] = json::object{{"player_id", owner ? owner : playerId(call)},
                                         {"season_id", seasonId(call)},
                                         {"small_islands_id", id},
                                         {"occupy_party_slot", intAt(*island, "occupy_party_slot")},
                                         {"occupy_at", intAt(*island, "occupy_at")}};
            if (owner) row["name"] = textAt(*island, "rival_name");
        }
        // Sent for free islands too, so the map shows guards that an earlier attack has weakened.
        if (island && island->contains("hp_list")) row["hp_list"] = island->at("hp_list");
        rows.push_back(std::move(row));
    }
    call.reply["islands_map"] = std::move(rows);
}

/// The group ranking places the player third, behind two generated rivals.
constexpr int kOwnGroupRank = 3;

/// The season's ranking rewards, a band of places a row; the global ranking's pay more than the group's.
constexpr int kGroupScale = 100, kGlobalScale = 300;
json::array rankingRewards(int scale) {
    json::array out;
    int bands[][2] = {{1, 1}, {2, 3}, {4, 10}, {11, 50}};
    int id = 0;
    // The members of a braced list are evaluated from left to right, so ++id takes effect before
    // the amounts use it. The first band gives scale * 4, the last scale * 1: 400 down to 100 Cash
    // for the group and 1200 down to 300 for the global ranking. The coins do not follow the
    // scale.
    for (auto& b : bands)
        out.push_back(json::object{{"id", ++id},
                                   {"min_rank", b[0]},
                                   {"max_rank", b[1]},
                                   {"mail_id", 0},
                                   {"reward_target1", "Cash"},
                                   {"reward_id1", 0},
                                   {"reward_amount1", scale * (5 - id)},
                                   {"reward_target2", "IslLgCoin"},
                                   {"reward_id2", 0},
                                   {"reward_amount2", 100 * (5 - id)},
                                   {"reward_target3", ""},
                                   {"reward_id3", 0},
                                   {"reward_amount3", 0},
                                   {"reward_target4", ""},
                                   {"reward_id4", 0},
                                   {"reward_amount4", 0}});
    return out;
}

void rewardInfo(Call& call) {
    json::array islandsInfo;
    // In the content table "id" names the reward group and repeats over its lines, while "serial"
    // numbers the lines. The reply renames them, so "id" there is the serial and the group stands
    // in "reward_group". A group with no lines gives an empty list.
    auto groupLines = [&](int64_t group) {
        json::array out;
        for (auto& c : set(call).at("pve_stage_reward_content").as_array()) {
            auto& line = c.as_object();
            if (intAt(line, "id") != group) continue;
            out.push_back(json::object{{"id", intAt(line, "serial")},
                                       {"reward_group", group},
                                       {"reward_target", textAt(line, "reward_type")},
                                       {"reward_id", intAt(line, "reward_id")},
                                       {"reward_amount", intAt(line, "reward_amount")}});
        }
        return out;
    };
    // Each island lists two rewards, one for its first capture and one for a later capture;
    // attackEnd chooses between the same two groups when it pays.
    for (auto& r : set(call).at("pve_stage_reward").as_array()) {
        auto& row = r.as_object();
        islandsInfo.push_back(json::object{{"small_islands_id", intAt(row, "small_islands_id")},
                                           {"first_capture", groupLines(intAt(row, "first_capture_reward"))},
                                           {"continue_capture", groupLines(intAt(row, "continue_capture_reward"))}});
    }
    call.reply["reward_info"] = std::move(islandsInfo);
    call.reply["ranking_group_reward"] = rankingRewards(kGroupScale);
    call.reply["ranking_global_reward"] = rankingRewards(kGlobalScale);
}

// ---------------------------------------------------------------------------------------------------------------
// Stations and income

void incomeClaim(Call& call) {
    requireIslandsOpen(call);
    // All three are read before anything is written, because the hours depend on the claim time
    // and the used allowance that the lines below change.
    int64_t coins = pendingCoins(call), hours = incomeHours(call), perHour = incomePerHour(call);
    // Nothing due yet is no refusal: the claim answers with no reward lines.
    if (coins > 0) call.grant("IslLgCoin", 0, Amount(coins));
    auto& r = islandsRecord(call);
    // A claim takes off the earning time only the whole hours it paid: the part of an hour under way goes on
    // counting (a claim at 1:50, or the quiet claim of each sign-in, would lose it). Time past the cap is not kept,
    // and with no party stationed nothing is earned, so the count starts again from now.
    // The hours paid count against today's allowance, which the revenue popup shows; once it is used up, what was
    // earned past it is not kept either.
    int64_t since = std::max(intAt(r, "income_last_claim_at"), int64_t{0});
    // Compares the raw elapsed time, not the paid hours, since those are already cut to the cap
    // and to the day's allowance.
    bool capped = call.now() - since >= int64_t{kIslandsIncomeCapHours} * 3600;
    if (coins > 0) r["income_daily_used_sec"] = intAt(r, "income_daily_used_sec") + hours * 3600;
    // Checked after this claim's hours were added, so the claim that uses up the allowance also
    // restarts the count from now.
    bool allowanceUsed = incomeHoursLeftToday(call) < 1;
    // The whole "or" chain is the condition of the choice. When less than an hour has passed,
    // hours is 0 and the start time stays as it was, so frequent claims lose nothing.
    r["income_last_claim_at"] = capped || allowanceUsed || perHour < 1 ? call.now() : since + hours * 3600;
    // The time of the latest claim call, whether it paid or not; "income_last_claim_at" is instead
    // the moment from which earning counts.
    r["income_claim_at"] = call.now();
    // Only a claim that collected something counts toward the "collect island income" missions (the quiet claim of
    // each sign-in would otherwise count with nothing due).
    auto& counts = objectAt(islandsState(call), "mission_counts");
    if (coins > 0) counts["IslandsIncomeClaim"] = intAt(counts, "IslandsIncomeClaim") + 1;
    pageKeys(call);
}

// Takes a party off its island. The island id decides when one is given; otherwise the party slot
// does. The island becomes free, but "max_cleared_small_id" stays, so the layers that are open do
// not change.
void withdraw(Call& call) {
    requireIslandsOpen(call);
    int64_t island = call.optionalInteger("small_islands_id").value_or(0);
    int64_t slot = call.optionalInteger("party_slot").value_or(0);
    auto& stations = stationsOf(call);
    int64_t leftSlot = 0, leftIsland = 0;
    for (auto it = stations.begin(); it != stations.end(); ++it) {
        auto& st = it->as_object();
        if ((island > 0 && intAt(st, "small_islands_id") == island) ||
            (island <= 0 && intAt(st, "party_slot") == slot)) {
            leftSlot = intAt(st, "party_slot");
            leftIsland = intAt(st, "small_islands_id");
            // The loop ends right after the erase because the erase makes the iterator invalid.
            // The slot and island were copied out before, as st refers to the element that goes
            // away.
            stations.erase(it);
            break;
        }
    }
    // Slots count from 1, so 0 still standing here means that no station matched.
    if (!leftSlot) call.refuse(406, "islands_not_stationed");
    // The island's whole entry goes, so the map shows it without a holder and a later attack
    // starts without stored guard health.
    islandsOf(call).erase(std::to_string(leftIsland));
    call.reply["player_islands"] = recordReply(call);
    call.reply["station_list"] = stations;
    call.reply["withdrawn_party_slot"] = leftSlot;
    call.reply["withdrawn_small_islands_id"] = leftIsland;
    call.reply["party_unlock_count"] = openTeams(call);
    call.reply["party_list"] = partyList(call);
}

// ---------------------------------------------------------------------------------------------------------------
// Roster and health

void rosterReply(Call& call) {
    // The reply shared by the roster actions. It is built after the change, so it shows the
    // roster, slot count and heroes as they now are.
    call.reply["player_islands"] = recordReply(call);
    call.reply["roster_list"] = rosterOf(call);
    call.reply["roster_slot_count"] = intAt(islandsState(call), "roster_slot_count");
    call.reply["player_islands_hero"] = heroesOf(call);
    call.reply["reset_hero_limit"] = 2;
}

void rosterGet(Call& call) {
    requireIslandsOpen(call);
    rosterReply(call);
}

/// The reported health of heroes joining the roster: full health, at least 1.
std::map<int64_t, int64_t> reportedHealth(Call& call) {
    // An absent report gives an empty map, which rosterSet accepts and rosterConfirm refuses. Any
    // malformed entry refuses the whole report. When a hero is listed twice, the later entry's
    // health stays in the map.
    std::map<int64_t, int64_t> out;
    auto text = call.textOr("heroes_json", "");
    if (text.empty()) return out;
    json::value parsed;
    try {
        parsed = json::parse(text);
    } catch (...) {
        call.refuse(406, "invalid_hero");
    }
    if (!parsed.is_array()) call.refuse(406, "invalid_hero");
    for (auto& e : parsed.as_array()) {
        if (!e.is_object()) call.refuse(406, "invalid_hero");
        int64_t id = intAt(e.as_object(), "hero_id"), max = intAt(e.as_object(), "max_hp");
        if (id < 1 || max < 1) call.refuse(406, "invalid_hero");
        out[id] = max;
    }
    return out;
}

// Checks and stores a roster, with ids by place and 0 for an empty one. Both rosterSet and
// rosterConfirm go through it, so the rules on duplicates, ownership, places and a confirmed
// roster hold for both.
void setRoster(Call& call, const std::vector<int64_t>& ids, const std::map<int64_t, int64_t>& health) {
    std::set<int64_t> seen;
    int places = openPlaces(call);
    int count = 0;
    // Only real heroes are counted against the open places, so empty places in between cost
    // nothing: "5,0,9" counts as two heroes.
    for (int64_t id : ids)
        if (id > 0) {
            if (!seen.insert(id).second) call.refuse(406, "islands_roster_duplicate");
            if (id == 58) call.refuse(406, "islands_hero_banned");
            if (!ownsHero(call, id)) call.refuse(406, "invalid_hero");
            ++count;
        }
    if (count > places) call.refuse(406, "islands_roster_slot_overflow");
    // After confirmation the heroes already placed must stay where they are, and only places that
    // were empty may be filled. With hero 12 in slot 1 and hero 7 in slot 3, the list "12,9,7"
    // passes and "9,12,7" is refused.
    bool confirmed = intAt(islandsRecord(call), "roster_confirmed") == 1;
    if (confirmed)
        for (auto& r : rosterOf(call)) {
            auto& place = r.as_object();
            // A slot below 1 would wrap to a huge index and then fail the size check, so ids is
            // not read out of range.
            size_t k = static_cast<size_t>(intAt(place, "slot") - 1);
            if (k >= ids.size() || ids[k] != intAt(place, "hero_id")) call.refuse(406, "islands_roster_confirmed");
        }
    json::array roster;
    // The slot is the position plus one, so gaps between places are kept although no row is stored
    // for an empty place.
    for (size_t k = 0; k < ids.size(); ++k) {
        if (ids[k] < 1) continue;
        roster.push_back(json::object{
            {"player_id", playerId(call)}, {"season_id", seasonId(call)}, {"slot", k + 1}, {"hero_id", ids[k]}});
        // A hero who already has a health entry keeps it, wounds included, whatever the report
        // says. The report is used just for heroes without one; before confirmation it may be
        // missing, and the hero then joins without a health entry.
        if (!heroStateOf(call, ids[k])) {
            auto it = health.find(ids[k]);
            if (confirmed && it == health.end()) call.refuse(406, "islands_roster_hero_hp_required");
            if (it != health.end())
                heroesOf(call).push_back(json::object{{"player_id", playerId(call)},
                                                      {"season_id", seasonId(call)},
                                                      {"hero_id", ids[k]},
                                                      {"max_hp_base", it->second},
                                                      {"hp", it->second},
                                                      {"hp_cap_ratio", 1.0},
                                                      {"status", "normal"},
                                                      {"dying_at", 0},
                                                      {"last_regen_at", 0}});
        }
    }
    // The new roster replaces the old one in a single step after the loop, since the loop and the
    // checks above still read the old one.
    islandsState(call)["roster"] = std::move(roster);
    islandsState(call)["roster_slot_count"] = places;
}

// Stores a draft roster and leaves "roster_confirmed" as it is. On a confirmed roster it can still
// add heroes to empty places, provided their health is reported.
void rosterSet(Call& call) {
    requireIslandsOpen(call);
    setRoster(call, idList(call.text("hero_ids")), reportedHealth(call));
    rosterReply(call);
}

void rosterConfirm(Call& call) {
    requireIslandsOpen(call);
    // This also checks the shape of the text, so parsing the same text again below meets an array
    // of objects.
    auto health = reportedHealth(call);
    if (health.empty()) call.refuse(406, "islands_roster_hero_hp_required");
    std::vector<int64_t> ids;
    for (auto& [id, hp] : health) ids.push_back(id);
    // The order of the report is the order of the places.
    auto parsed = json::parse(call.text("heroes_json")).as_array();
    // The map is sorted by hero id, which would lose the places, so the ids are read again in the
    // order of the report.
    ids.clear();
    for (auto& e : parsed) ids.push_back(intAt(e.as_object(), "hero_id"));
    // The roster must be full, or hold as many heroes as the player owns if that is fewer: with 6
    // open places and 4 owned heroes, 4 are enough. A hero listed twice counts here but is refused
    // by setRoster.
    if (static_cast<int>(ids.size()) < std::min(openPlaces(call), static_cast<int>(call.list("hero").size())))
        call.refuse(406, "islands_roster_not_full");
    setRoster(call, ids, health);
    // Set after setRoster, which reads this flag: set earlier, it would compare the new list with
    // the roster being replaced.
    islandsRecord(call)["roster_confirmed"] = 1;
    rosterReply(call);
}

// Undoes a confirmed roster, at most twice a season; turnIslandsSeason sets the count back to 0.
// Heroes' health, parties, stations and held islands go with the roster, while
// "max_cleared_small_id" stays, so the progress is kept.
void rosterReset(Call& call) {
    requireIslandsOpen(call);
    auto& r = islandsRecord(call);
    if (intAt(r, "roster_confirmed") != 1) call.refuse(406, "islands_reset_hero_not_confirmed");
    if (intAt(r, "reset_hero_used") >= 2) call.refuse(406, "islands_reset_hero_limit");
    r["reset_hero_used"] = intAt(r, "reset_hero_used") + 1;
    r["roster_confirmed"] = 0;
    islandsState(call)["roster"] = json::array{};
    islandsState(call)["heroes"] = json::array{};
    islandsState(call)["stations"] = json::array{};
    // The slots stay in the list with six empty places each, so the client still finds its
    // parties.
    json::array parties;
    for (auto& p : partiesOf(call))
        parties.push_back(json::object{{"slot", intAt(p.as_object(), "slot")}, {"hero_ids", "0,0,0,0,0,0"}});
    islandsState(call)["parties"] = std::move(parties);
    // A holder of 0 is the player, so a missing key has to read as -1 to be told apart from it.
    // Islands held by a rival are left alone, and stored guard health remains.
    for (auto& [key, island] : islandsOf(call))
        if (island.is_object() && intAt(island.as_object(), "occupy_player_id", -1) == 0)
            island.as_object().erase("occupy_player_id");
    rosterReply(call);
    call.reply["party_list"] = partyList(call);
    call.reply["party_unlock_count"] = openTeams(call);
}

void heal(Call& call) {
    requireIslandsOpen(call);
    auto* h = heroStateOf(call, call.integer("hero_id"));
    if (!h) call.refuse(406, "invalid_hero");
    // All the refusals come before the spend, so a pill is not used on a hero at full health.
    int64_t max = intAt(*h, "max_hp_base"), hp = intAt(*h, "hp");
    if (hp >= max) call.refuse(406, "islands_hero_hp_full");
    if (intAt(islandsWallet(call), "isl_heal_pill") < 1) call.refuse(406, "islands_heal_pill_not_enough");
    call.spend("IslHealPill", 0, Amount(1));
    (*h)["hp"] = std::min(max, hp + static_cast<int64_t>(max * kIslandsHealPillRatio));
    // The count is raised here, and refreshMissions later compares it with the mission's target.
    // The hero's status is not touched by a pill: undying and partyFreeHeal are the actions that
    // set it back to "normal".
    auto& counts = objectAt(islandsState(call), "mission_counts");
    counts["IslandsHeal"] = intAt(counts, "IslandsHeal") + 1;
    call.reply["player_islands_wallet"] = islandsWallet(call);
    call.reply["player_islands_hero"] = *h;
}

// Brings back one hero whose status is "dying", for one item.
void undying(Call& call) {
    requireIslandsOpen(call);
    auto* h = heroStateOf(call, call.integer("hero_id"));
    if (!h) call.refuse(406, "invalid_hero");
    if (textAt(*h, "status") != "dying") call.refuse(406, "islands_hero_not_dying");
    if (intAt(islandsWallet(call), "isl_undying_item") < 1) call.refuse(406, "islands_undying_item_not_enough");
    call.spend("IslUndyingItem", 0, Amount(1));
    (*h)["status"] = "normal";
    (*h)["hp"] = std::max(intAt(*h, "hp"), intAt(*h, "max_hp_base") / 2);
    // The hero now has at least half the base health: 0 of 900 becomes 450, while a hero already
    // above half keeps what it has. Whole-number division makes half of 1001 come out as 500.
    call.reply["player_islands_wallet"] = islandsWallet(call);
    call.reply["player_islands_hero"] = *h;
}

// Despite its name it works on all heroes with a health entry, not on the heroes of one party. One
// call uses one of the day's free heals, which the new-day handler gives back.
void partyFreeHeal(Call& call) {
    requireIslandsOpen(call);
    auto& r = islandsRecord(call);
    if (intAt(r, "free_heal_used") >= kIslandsFreeHealsPerDay) call.refuse(406, "islands_free_heal_limit");
    if (heroesOf(call).empty()) call.refuse(406, "islands_party_empty");
    // A first pass looks for a hero that is wounded or dying, so a free heal is not used up when
    // there is nothing to restore.
    bool needed = false;
    for (auto& h : heroesOf(call)) {
        auto& s = h.as_object();
        needed = needed || intAt(s, "hp") < intAt(s, "max_hp_base") || textAt(s, "status") == "dying";
    }
    if (!needed) call.refuse(406, "islands_party_no_need_heal");
    for (auto& h : heroesOf(call)) {
        auto& s = h.as_object();
        s["hp"] = intAt(s, "max_hp_base");
        s["status"] = "normal";
    }
    r["free_heal_used"] = intAt(r, "free_heal_used") + 1;
    // Built after the count went up, so the record and the two counters below it agree.
    call.reply["player_islands"] = recordReply(call);
    call.reply["free_heal_used"] = intAt(r, "free_heal_used");
    call.reply["free_heal_remain"] = kIslandsFreeHealsPerDay - intAt(r, "free_heal_used");
    call.reply["free_heal_daily_max_times"] = kIslandsFreeHealsPerDay;
    call.reply["hero_list"] = heroesOf(call);
}

// Raises the hero in the account's own hero list, not the islands entry that holds its health, so
// a season turn does not undo it. A hero at level 100 or above is refused before the star is
// spent.
void rarePowerStar(Call& call) {
    int64_t heroId = call.integer("hero_id");
    json::object* hero = nullptr;
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) hero = &h.as_object();
    if (!hero) call.refuse(406, "invalid_hero");
    if (intAt(*hero, "reveal_level") >= 100) call.refuse(406, "reveal_max_level");
    if (intAt(islandsWallet(call), "isl_rare_power_star") < 1) call.refuse(406, "islands_item_not_enough");
    call.spend("IslRarePowerStar", 0, Amount(1));
    (*hero)["reveal_level"] = 100;
    call.reply["reveal_hero"] = *hero;
    call.reply["player_islands_wallet"] = islandsWallet(call);
}

// ---------------------------------------------------------------------------------------------------------------
// Party slots

void partyGet(Call& call) {
    requireIslandsOpen(call);
    call.reply["party_list"] = partyList(call);
    call.reply["party_unlock_count"] = openTeams(call);
}

// Stores a party of up to six places. The checks run before anything is written: the slot must be
// open, a stationed party must keep its heroes, and each hero must be in the roster and in no
// other party.
void partySet(Call& call) {
    requireIslandsOpen(call);
    int64_t slot = call.integer("slot");
    if (slot < 1 || slot > openTeams(call)) call.refuse(406, "islands_party_locked");
    auto ids = idList(call.text("hero_ids"));
    if (ids.size() > 6) call.refuse(406, "invalid_hero");
    // A party that holds an island keeps its heroes, though the player may change their order.
    for (auto& st : stationsOf(call)) {
        if (intAt(st.as_object(), "party_slot") != slot) continue;
        std::vector<int64_t> kept;
        for (auto& p : partiesOf(call))
            if (intAt(p.as_object(), "slot") == slot) kept = idList(textAt(p.as_object(), "hero_ids"));
        // Drops the empty places and sorts, so that only the membership is compared: "3,0,5" and
        // "5,3" count as the same party. The list is taken by value, which leaves the caller's
        // order alone.
        auto heroes = [](std::vector<int64_t> list) {
            std::erase_if(list, [](int64_t id) { return id < 1; });
            std::sort(list.begin(), list.end());
            return list;
        };
        if (heroes(kept) != heroes(ids)) call.refuse(406, "islands_party_stationed");
    }
    for (int64_t id : ids) {
        if (id < 1) continue;
        if (!inRoster(call, id)) call.refuse(406, "invalid_hero");
        for (auto& p : partiesOf(call)) {
            auto& other = p.as_object();
            // The slot being set is skipped, as its old list is about to be replaced; otherwise a
            // party could not keep or reorder its own heroes.
            if (intAt(other, "slot") == slot) continue;
            for (int64_t o : idList(textAt(other, "hero_ids")))
                if (o == id) call.refuse(406, "islands_hero_in_other_party");
        }
    }
    // Stored with exactly six places, filled up with 0: heroes 4 and 9 become "4,9,0,0,0,0".
    // Readers can rely on a position being a place.
    std::string text;
    for (size_t k = 0; k < 6; ++k) text += (k ? "," : "") + std::to_string(k < ids.size() ? ids[k] : 0);
    bool found = false;
    for (auto& p : partiesOf(call))
        if (intAt(p.as_object(), "slot") == slot) {
            p.as_object()["hero_ids"] = text;
            found = true;
        }
    // A slot set for the first time is added at the end, so the list follows the order in which
    // slots were first used, and lookups go by "slot" rather than by index.
    if (!found) partiesOf(call).push_back(json::object{{"slot", slot}, {"hero_ids", text}});
    call.reply["party_list"] = partyList(call);
    call.reply["party_unlock_count"] = openTeams(call);
}

// ---------------------------------------------------------------------------------------------------------------
// Shop and tickets

json::array islandsShopList(Call& call) {
    // Each table row is copied before the player's purchase count is added, as the table itself is
    // read-only.
    json::array out;
    auto& bought = objectAt(islandsState(call), "shop_bought");
    for (auto& r : set(call).at("shop").as_array()) {
        auto row = r.as_object();
        row["bought_count"] = intAt(bought, std::to_string(intAt(row, "id")));
        out.push_back(std::move(row));
    }
    return out;
}

void islandsShopPage(Call& call) {
    requireIslandsOpen(call);
    call.reply["shop_list"] = islandsShopList(call);
    call.reply["player_islands_wallet"] = islandsWallet(call);
}

// Buys one or more units of an item. Row, limit, objective and pick are checked first; then the
// price is spent, the reward granted and the purchase recorded.
void islandsShopBuy(Call& call) {
    requireIslandsOpen(call);
    // A count below 1 is treated as 1, so the amounts below stay positive.
    int64_t id = call.integer("shop_id"), count = std::max<int64_t>(1, call.integer("buy_count"));
    call.text("shop_type");
    const json::object* row = nullptr;
    for (auto& r : set(call).at("shop").as_array())
        if (intAt(r.as_object(), "id") == id) row = &r.as_object();
    if (!row) call.refuse(406, "not_found_shop");
    auto& bought = objectAt(islandsState(call), "shop_bought");
    std::string key = std::to_string(id);
    int64_t limit = intAt(*row, "buy_count");
    // A limit below 1 means no limit. With a limit of 5 and 3 bought, 2 more pass and 3 more are
    // refused.
    if (limit >= 1 && intAt(bought, key) + count > limit) call.refuse(406, "islands_shop_buy_limit");
    // This objective needs the highest cleared island to have reached the row's value.
    if (textAt(*row, "objective") == "SeasonClearIslands" &&
        intAt(islandsRecord(call), "max_cleared_small_id") < intAt(*row, "objective_value"))
        call.refuse(406, "islands_shop_locked");
    std::string reward = textAt(*row, "reward_type");
    int64_t pick = call.optionalInteger("pick_id").value_or(0);
    // A reward whose name starts with "Pick" needs the chosen hero's id. It then pays 10 units of
    // "HeroSoul" for that id per unit bought, so a count of 3 gives 30, and the row's own reward
    // value is not used.
    if (reward.starts_with("Pick") && pick < 1) call.refuse(406, "islands_shop_pick_id_required");
    call.spend(textAt(*row, "cost_type"), static_cast<int>(intAt(*row, "cost_id")),
               Amount(intAt(*row, "cost") * count));
    if (reward.starts_with("Pick"))
        call.grant("HeroSoul", static_cast<int>(pick), Amount(10 * count));
    else
        call.grant(reward, static_cast<int>(intAt(*row, "reward_id")), Amount(intAt(*row, "reward_value") * count));
    // The count enforces the limit, and the time beside it lets the new-day handler decide when
    // the allowance comes back.
    bought[key] = intAt(bought, key) + count;
    objectAt(islandsState(call), "shop_bought_at")[key] = call.now();
    auto& counts = objectAt(islandsState(call), "mission_counts");
    // Counts units, not calls: buying 3 at once moves the mission by 3.
    counts["IslandsShopBuy"] = intAt(counts, "IslandsShopBuy") + count;
    call.reply["shop_list"] = islandsShopList(call);
    call.reply["player_islands_wallet"] = islandsWallet(call);
}

// Buys attack tickets for Cash within a daily limit. The limit looks at the tickets bought today,
// not at the tickets held, so won or unused tickets do not block a purchase.
void buyIslandsTicket(Call& call) {
    requireIslandsOpen(call);
    int64_t count = call.integer("buy_count");
    auto& w = islandsWallet(call);
    if (count < 1) call.refuse(406, "invalid_state");
    if (intAt(w, "ticket_buy_count") + count > kIslandsTicketsPerDay) call.refuse(406, "islands_ticket_buy_limit");
    // Checked before the spend so that a short balance is refused with this particular code.
    if (call.balance("Cash") < Amount(count * kIslandsTicketPrice)) call.refuse(406, "lack_cash");
    call.spend("Cash", 0, Amount(count * kIslandsTicketPrice));
    call.grant("IslTicket", 0, Amount(count));
    w["ticket_buy_count"] = intAt(w, "ticket_buy_count") + count;
    w["ticket_update_at"] = call.now();
    call.reply["player_islands_wallet"] = w;
}

// ---------------------------------------------------------------------------------------------------------------
// Pass

json::object& passOf(Call& call) { return objectAt(islandsState(call), "pass"); }
// The level is worked out from the score each time and not stored, so a change to the score is
// enough to raise it. The division drops the unfinished level, and the result is capped at the
// last level.
int islandsReachedLevel(Call& call) {
    return std::min<int>(kIslandsPassLevels, intAt(passOf(call), "score") / kIslandsPassExpPerLevel);
}

// A missing key or a value that is not a bool counts as false, so an older or partial pass reads
// as not owned.
bool passFlag(const json::object& p, const char* key) {
    return p.if_contains(key) && p.at(key).is_bool() && p.at(key).as_bool();
}

// Each track remembers the last level it paid, so a reward waits when that level is below the
// reached one. The two bought tracks count just when they are owned.
bool islandsPassClaimable(Call& call) {
    auto& p = passOf(call);
    int reached = islandsReachedLevel(call);
    return intAt(p, "base_level") < reached || (passFlag(p, "is_advanced") && intAt(p, "advanced_level") < reached) ||
           (passFlag(p, "is_premium") && intAt(p, "premium_level") < reached);
}

// Declared ahead because the purchase hook below uses it before its body appears.
json::object passReply(Call& call);

/// What the store sells of the pass now: each track until it is owned, the bundle while neither is.
json::object passPurchaseState(Call& call) {
    auto& p = passOf(call);
    bool advanced = passFlag(p, "is_advanced"), premium = passFlag(p, "is_premium");
    // The last two numbers repeat what passBuyExp does, 100 Cash for 100 points, and must change
    // with it.
    return json::object{{"can_buy_advanced", !advanced},
                        {"can_buy_premium", !premium},
                        {"can_buy_bundle", !advanced && !premium},
                        {"can_buy_exp", islandsReachedLevel(call) < kIslandsPassLevels},
                        {"isl_pass_add_exp_cash", 100},
                        {"isl_pass_add_exp", 100}};
}

/// The store's codes of the pass's three items: the advanced track, the premium track and both.
constexpr std::pair<const char*, int> kPassCodes[] = {{"corvane.islands_pass_advanced", 666},
                                                      {"corvane.islands_pass_premium", 667},
                                                      {"corvane.islands_pass_bundle", 668}};

/// A bought pass item opens its tracks; the store's reply carries the pass and what is still for sale. An item
/// already owned, or the bundle once either track is, is refused and the purchase undone.
void islandsAfterPassPurchase(Call& call) {
    // The hook is registered for after actions in general, so it leaves at once unless the action
    // is this store purchase.
    if (call.action() != "in_app/buy_in_app/ambrisk/purchase_token") return;
    int item = 0;
    for (auto& [code, id] : kPassCodes)
        if (call.text("code") == code) item = id;
    // A purchase whose code is none of the three pass items is left alone.
    if (item == 0) return;
    // Checked on the account before passOf is called, so a player with no islands state is refused
    // before the pass is looked up.
    if (!call.readAccount().contains("_islands")) call.refuse(406, "inapp_no_valid_time");
    auto& p = passOf(call);
    bool advanced = passFlag(p, "is_advanced"), premium = passFlag(p, "is_premium");
    bool owned = item == 666 ? advanced : item == 667 ? premium : advanced || premium;
    if (owned) call.refuse(406, "inapp_no_valid_time");
    // The bundle, 668, differs from both numbers and so opens both tracks, while 666 opens the
    // advanced one alone and 667 the premium one alone. The claimed levels are not moved, so
    // passClearAll can then pay the track for the levels reached before the purchase.
    if (item != 667) p["is_advanced"] = true;
    if (item != 666) p["is_premium"] = true;
    call.reply["player_islands_pass"] = passReply(call);
    call.reply["islands_pass_purchase_state"] = passPurchaseState(call);
}

// Collects the red marks of the islands page. The mission mark reads the states as refreshMissions
// last left them; the income and pass marks are worked out on the spot.
json::object red(Call& call) {
    bool mission = false;
    for (auto& m : arrayAt(islandsState(call), "missions"))
        mission = mission || textAt(m.as_object(), "state") == "CanClear";
    return json::object{{"has_islands_income", pendingCoins(call) > 0},
                        {"has_islands_undying_exchange", false},
                        {"has_islands_roster", intAt(islandsRecord(call), "roster_confirmed") != 1},
                        {"has_islands_shop", false},
                        {"has_islands_talent", false},
                        {"has_islands_pass_reward", islandsPassClaimable(call)},
                        {"has_islands_mission_reward", mission}};
}

// Works on a copy, so the player id is added to the reply and not to the stored pass.
json::object passReply(Call& call) {
    auto p = passOf(call);
    p["player_id"] = playerId(call);
    return p;
}

void islandsPassPage(Call& call) {
    requireIslandsOpen(call);
    call.reply["islands_season"] = season(call);
    call.reply["player_islands_pass"] = passReply(call);
    call.reply["islands_pass_list"] = set(call).at("pass");
    call.reply["islands_pass_purchase_state"] = passPurchaseState(call);
    call.reply["islands_pass_weekly_cap"] = 2000;
    call.reply["islands_pass_add_exp"] = 100;
    call.reply["islands_pass_add_exp_cash"] = 100;
    call.reply["islands_pass_max_level"] = kIslandsPassLevels;
}

// Pays all waiting levels of each owned track in one call and then moves the claimed levels up to
// the reached one. If nothing was waiting it refuses.
void passClearAll(Call& call) {
    requireIslandsOpen(call);
    auto& p = passOf(call);
    int reached = islandsReachedLevel(call);
    auto flag = [&](const char* k) { return passFlag(p, k); };
    bool any = false;
    for (auto& r : set(call).at("pass").as_array()) {
        auto& row = r.as_object();
        int level = static_cast<int>(intAt(row, "level"));
        if (level > reached) continue;
        // The table keeps the three tracks in numbered columns, so n picks "reward1_", "reward2_"
        // or "reward3_" for base, advanced and premium.
        auto pay = [&](const char* track, int n) {
            call.grant(textAt(row, ("reward" + std::to_string(n) + "_type").c_str()),
                       static_cast<int>(intAt(row, ("reward" + std::to_string(n) + "_id").c_str())),
                       Amount(intAt(row, ("reward" + std::to_string(n) + "_value").c_str())));
            any = true;
            (void)track;
        };
        // Strictly above, since the stored level has been paid already. With 7 reached, 5 claimed
        // on base and 0 on an owned advanced track, base pays levels 6 and 7, and advanced pays 1
        // to 7.
        if (level > intAt(p, "base_level")) pay("base", 1);
        if (flag("is_advanced") && level > intAt(p, "advanced_level")) pay("advanced", 2);
        if (flag("is_premium") && level > intAt(p, "premium_level")) pay("premium", 3);
    }
    if (!any) call.refuse(406, "islands_pass_nothing_to_claim");
    // Moved after the loop, because the loop compares against the old values for each row. A track
    // that is not owned keeps its level, so its rewards wait until it is bought.
    p["base_level"] = reached;
    if (flag("is_advanced")) p["advanced_level"] = reached;
    if (flag("is_premium")) p["premium_level"] = reached;
    call.reply["player_islands_pass"] = passReply(call);
}

// Sells 100 points for 100 Cash until the last level is reached. They go into the same score that
// claimed missions raise, so both count alike toward the level.
void passBuyExp(Call& call) {
    requireIslandsOpen(call);
    if (islandsReachedLevel(call) >= kIslandsPassLevels) call.refuse(406, "islands_pass_max_level");
    call.spend("Cash", 0, Amount(100));
    auto& p = passOf(call);
    p["score"] = intAt(p, "score") + 100;
    call.reply["player_islands_pass"] = passReply(call);
}

// ---------------------------------------------------------------------------------------------------------------
// Missions

const json::object* missionRow(Call& call, int64_t missionId, int64_t idx) {
    // A mission is a chain of rows that share a mission id and are numbered by idx. A null result
    // means the step does not exist, which claimMission uses to find the end of the chain.
    for (auto& r : set(call).at("mission").as_array())
        if (intAt(r.as_object(), "mission_id") == missionId && intAt(r.as_object(), "idx") == idx)
            return &r.as_object();
    return nullptr;
}

/// A mission whose objective count reaches its step's target can be claimed.
void refreshMissions(Call& call) {
    // Moves steps from "Ready" to "CanClear" and not back; finished missions are skipped. Claiming
    // a step does not lower the counts, so the targets add up over the chain: with a count of 5
    // and targets of 3 and 10, the second step starts at 5 of 10.
    auto& counts = objectAt(islandsState(call), "mission_counts");
    for (auto& m : arrayAt(islandsState(call), "missions")) {
        auto& s = m.as_object();
        if (textAt(s, "state") != "Ready") continue;
        auto* row = missionRow(call, intAt(s, "mission_id"), intAt(s, "current_idx"));
        if (row && intAt(counts, textAt(*row, "objective")) >= intAt(*row, "objective_value")) s["state"] = "CanClear";
    }
}

// Joins each mission with the table row of its current step and the player's count. A mission
// whose step has no row is left out of the view but stays stored.
json::array missionViews(Call& call) {
    json::array out;
    auto& counts = objectAt(islandsState(call), "mission_counts");
    for (auto& m : arrayAt(islandsState(call), "missions")) {
        auto& s = m.as_object();
        auto* row = missionRow(call, intAt(s, "mission_id"), intAt(s, "current_idx"));
        if (!row) continue;
        auto view = *row;
        view["current_idx"] = intAt(s, "current_idx");
        view["current_count"] = intAt(counts, textAt(*row, "objective"));
        view["state"] = textAt(s, "state");
        out.push_back(std::move(view));
    }
    return out;
}

// Turns the stored map of objective to count into a list of rows, one for each objective that has
// been counted.
json::array missionCounts(Call& call) {
    json::array out;
    for (auto& [k, v] : objectAt(islandsState(call), "mission_counts"))
        out.push_back(json::object{{"player_id", playerId(call)}, {"objective", std::string(k)}, {"count", intOf(v)}});
    return out;
}

void islandsMissionPage(Call& call) {
    requireIslandsOpen(call);
    // Counts go up in many actions that do not touch the mission states, so the states are brought
    // up to date before they are shown.
    refreshMissions(call);
    call.reply["islands_mission_list"] = missionViews(call);
    call.reply["player_islands_mission_count"] = missionCounts(call);
}

/// Claims one mission step: its reward and pass experience; the mission moves to its next step or is done.
void claimMission(Call& call, json::object& s, json::array& finished, json::array& current) {
    // The claimed step is copied first, since s moves on below while the finished entry must still
    // name the old step.
    int64_t id = intAt(s, "mission_id"), idx = intAt(s, "current_idx");
    auto* row = missionRow(call, id, idx);
    // Without a row nothing is paid and nothing is added to the finished list, so a caller with an
    // empty list refuses.
    if (!row) return;
    call.grant(textAt(*row, "reward_type"), static_cast<int>(intAt(*row, "reward_id")),
               Amount(intAt(*row, "reward_value")));
    auto& p = passOf(call);
    // The points raise the score from which the pass level is worked out.
    p["score"] = intAt(p, "score") + intAt(*row, "islands_pass_exp_value");
    finished.push_back(
        json::object{{"player_id", playerId(call)}, {"mission_id", id}, {"current_idx", idx}, {"state", "Clear"}});
    // With two steps, claiming step 1 reports it as finished and moves the mission to step 2,
    // "Ready"; claiming step 2 leaves the mission at idx 2 with the state "Clear".
    if (missionRow(call, id, idx + 1)) {
        s["current_idx"] = idx + 1;
        s["state"] = "Ready";
    } else {
        s["state"] = "Clear";
    }
    current.push_back(json::object{{"player_id", playerId(call)},
                                   {"mission_id", id},
                                   {"current_idx", intAt(s, "current_idx")},
                                   {"state", textAt(s, "state")}});
}

void missionClearReply(Call& call, json::array finished, json::array current) {
    // The states in "current" were noted during the claim, before this refresh, so the loop below
    // copies the newer ones over them by mission id.
    refreshMissions(call);
    // The current steps may have become claimable at once.
    for (auto& c : current) {
        auto& cur = c.as_object();
        for (auto& m : arrayAt(islandsState(call), "missions"))
            if (intAt(m.as_object(), "mission_id") == intAt(cur, "mission_id"))
                cur["state"] = textAt(m.as_object(), "state");
    }
    call.reply["player_islands_finished_mission_list"] = std::move(finished);
    call.reply["player_islands_mission_list"] = std::move(current);
    call.reply["player_islands_mission_count"] = missionCounts(call);
    call.reply["player_islands_pass"] = passReply(call);
}

void islandsMissionClear(Call& call) {
    requireIslandsOpen(call);
    // Without this a step whose target was reached since the last refresh would still read "Ready"
    // and be refused.
    refreshMissions(call);
    int64_t id = call.integer("mission_id"), idx = call.integer("idx");
    json::array finished, current;
    for (auto& m : arrayAt(islandsState(call), "missions")) {
        auto& s = m.as_object();
        if (intAt(s, "mission_id") != id) continue;
        // The step in the request must be the current one, so sending the same claim again after
        // the mission has moved on is refused instead of paying the next step.
        if (intAt(s, "current_idx") != idx || textAt(s, "state") != "CanClear")
            call.refuse(406, "islands_mission_not_clear");
        claimMission(call, s, finished, current);
    }
    // Still empty when no stored mission has this id, or when its step has no table row.
    if (finished.empty()) call.refuse(406, "not_found_mission");
    missionClearReply(call, std::move(finished), std::move(current));
}

void islandsMissionClearAll(Call& call) {
    requireIslandsOpen(call);
    refreshMissions(call);
    json::array finished, current;
    // Claims at most one step of each mission, because claimMission leaves the next step "Ready".
    // If the count already covers it, the refresh for the reply marks it claimable for another
    // call.
    for (auto& m : arrayAt(islandsState(call), "missions"))
        if (textAt(m.as_object(), "state") == "CanClear") claimMission(call, m.as_object(), finished, current);
    if (finished.empty()) call.refuse(406, "islands_mission_not_clear");
    missionClearReply(call, std::move(finished), std::move(current));
}

// ---------------------------------------------------------------------------------------------------------------
// Rankings and battle logs

void rankList(Call& call) {
    // Builds a four-row ranking on the spot. The two ranking types get the same rows here; the
    // type is checked and sent back.
    requireIslandsOpen(call);
    std::string type = call.text("rank_type");
    if (type != "group" && type != "global") call.refuse(400, "invalid_rank_type");
    auto& me = call.state("player");
    int64_t myScore = intAt(islandsRecord(call), "season_occupy_point");
    // A generated rival: its score and the highest island it is shown as having cleared. With a
    // player score of 40 the three rivals have 340, 120 and 0, the last one held at 0 instead of
    // going negative.
    struct Rival {
        int64_t score;
        int cleared;
    };
    // Generated rivals around the player: two ahead, one behind.
    const Rival rivals[] = {{myScore + 300, 106}, {myScore + 80, 104}, {std::max<int64_t>(0, myScore - 60), 102}};
    json::array rows;
    // One row layout serves the rivals and the player. The rank starts at 0 and is filled in once
    // all rows are in order.
    auto row = [&](int64_t id, const std::string& name, const OtherGuild& guild, int64_t score, int cleared) {
        return json::object{{"player_id", id},
                            {"rank", 0},
                            {"score", score},
                            {"max_cleared_small_id", cleared},
                            {"occupy_point", score},
                            {"island_first_at", 0},
                            {"channel", 1},
                            {"guild_id", guild.id},
                            {"rank_group", 1},
                            {"name", name},
                            {"guild_name", guild.name},
                            {"tag", playerTagOf(id)},
                            {"level", playerLevelOf(id)},
                            {"captain_view", playerLookOf(id)}};
    };
    // Name, guild, tag, level and look all come from the one id, so a rival's details belong
    // together within the row.
    auto rival = [&](int k) {
        int64_t id = kIslandsRivalId + k;
        return row(id, playerName(id), rankedGuildOfPlayer(id), rivals[k].score, rivals[k].cleared);
    };
    rows.push_back(rival(0));
    rows.push_back(rival(1));
    // The player's own row names the player's own guild and draws the player's own captain.
    json::object mine =
        row(playerId(call), textAt(me, "name"), OtherGuild{intAt(me, "guild_id"), textAt(me, "guild_name")}, myScore,
            static_cast<int>(intAt(islandsRecord(call), "max_cleared_small_id")));
    mine["level"] = intAt(me, "level");
    mine["tag"] = intAt(me, "tag");
    // Replaced only when the stored look is an object; otherwise the look made from the player's
    // id stays.
    if (auto* look = call.state("player_captain").if_contains("captain_view"); look && look->is_object())
        mine["captain_view"] = *look;
    // This stores a copy, so the rank given to the list's row does not reach "mine", which gets
    // its own below.
    rows.push_back(mine);
    rows.push_back(rival(2));
    int rank = 0;
    // Ranks follow the order in which the rows were added, not a sort. The player is added after
    // two rivals and so comes third, which must match kOwnGroupRank, since the season reward is
    // paid by that constant.
    for (auto& r : rows) r.as_object()["rank"] = ++rank;
    mine["rank"] = kOwnGroupRank;
    call.reply["islands_season"] = season(call);
    call.reply["rank_type"] = type;
    call.reply["rank_group"] = 1;
    call.reply["rank_islands_player"] = std::move(mine);
    call.reply["rank_islands_all"] = std::move(rows);
}

void battleLogList(Call& call) {
    requireIslandsOpen(call);
    // Out-of-range paging is corrected instead of refused: a negative offset becomes 0, and the
    // count is held between 0 and 50.
    int64_t offset = std::max<int64_t>(0, call.integer("offset")),
            count = std::clamp<int64_t>(call.integer("count"), 0, 50);
    auto season = call.optionalInteger("season_id");
    json::array out;
    int64_t k = 0;
    for (auto& l : arrayAt(islandsState(call), "logs")) {
        auto log = l.as_object();
        if (season && intAt(log, "season_id") != *season) continue;
        // k counts the reports that passed the season filter, so the offset applies to those and
        // not to the whole list. An offset of 2 with a count of 3 gives the third to fifth
        // matching report.
        if (k++ < offset || static_cast<int64_t>(out.size()) >= count) continue;
        log["player_id"] = playerId(call);
        bool attack = intAt(log, "is_attacker") == 1;
        // Each side's heroes are those its fight reported, kept with the report.
        auto side = [&](const char* kept, bool npc, int64_t player) {
            json::array heroes;
            if (auto* h = log.if_contains(kept); h && h->is_array()) heroes = h->as_array();
            log.erase(kept);
            return json::object{{"player_id", player},
                                {"party_slot", npc ? 0 : intAt(log, "party_slot")},
                                {"npc", npc},
                                {"small_islands_id", intAt(log, "small_islands_id")},
                                {"heroes", std::move(heroes)}};
        };
        // When the player attacked, the defenders are guards with player id 0. Otherwise the rival
        // attacks and the player defends.
        log["attacker"] = side("attacker_heroes", false, attack ? playerId(call) : kIslandsRivalId);
        log["defender"] = side("defender_heroes", attack, attack ? 0 : playerId(call));
        out.push_back(std::move(log));
    }
    call.reply["battle_log_list"] = std::move(out);
    call.reply["battle_log_source"] = "server";
    call.reply["battle_log_role"] = "all";
}

}  // namespace

void turnIslandsSeason(Call& call) {
    // Without islands state there is no season to turn, and leaving here keeps a mere look at the
    // account from going further.
    if (!call.readAccount().contains("_islands")) return;
    json::object current = islandsSeasonAt(call.now());
    // Within the same season this returns at once, so callers can run it before each page. After
    // an absence of several seasons it turns once, straight to the current one.
    if (intAt(objectAt(islandsState(call), "season"), "id") == intAt(current, "id")) return;
    // A player who took part in the season that ended is paid for the place held in the group ranking.
    if (intAt(islandsRecord(call), "season_occupy_point") > 0)
        for (auto& r : rankingRewards(kGroupScale)) {
            auto& band = r.as_object();
            if (kOwnGroupRank < intAt(band, "min_rank") || kOwnGroupRank > intAt(band, "max_rank")) continue;
            // A band has up to four rewards in numbered fields, and each one with an amount above
            // 0 goes out as a mail of its own. Here that makes two mails.
            for (int k = 1; k <= 4; ++k) {
                auto n = std::to_string(k);
                if (intAt(band, "reward_amount" + n) <= 0) continue;
                sendMail(call, {.title = both("Islands season ranking", "岛屿赛季排行"),
                                .content = both("Your reward for your place in the islands season's ranking.",
                                                "你在岛屿赛季排行中的名次奖励。"),
                                .target = textAt(band, "reward_target" + n),
                                .rewardId = intAt(band, "reward_id" + n),
                                .amount = Amount(intAt(band, "reward_amount" + n)),
                                .expireAt = call.now() + kIslandsSeasonDays * ServerClock::kDay});
            }
        }
    // The new season starts from the first layer with no roster, party, station or held island, and so with no
    // attack bonus; the island marks, the items, the shop's purchases and the battle reports stay. (The objects are
    // looked up as they are changed: a key added to the account or the state may move the others.)
    islandsWallet(call)["isl_occupy_point"] = 0;
    if (call.readAccount().contains("player_islands_atk")) call.state("player_islands_atk")["atk_value"] = 0;
    // Copied now because the season object is moved into the state at the end.
    int64_t id = intAt(current, "id");
    auto& record = islandsRecord(call);
    for (const char* key : {"max_cleared_small_id", "season_occupy_point", "roster_confirmed", "reset_hero_used"})
        record[key] = 0;
    record["season_id"] = id;
    // Earning starts from the turn, as the old stations are removed below.
    record["income_last_claim_at"] = call.now();
    record["income_claim_at"] = call.now();
    record["income_pending_json"] = "{}";
    auto& pass = objectAt(islandsState(call), "pass");
    pass["season_id"] = id;
    // The claimed levels go back to 0 together with the score. Left high, they would hold back the
    // new season's rewards until the pass passed them.
    for (const char* key : {"score", "base_level", "advanced_level", "premium_level", "weekly_exp"}) pass[key] = 0;
    pass["is_advanced"] = false;
    pass["is_premium"] = false;
    // Missions restart at their first step. The counts are emptied below as well, or last season's
    // totals would make the first steps claimable at once.
    for (auto& m : arrayAt(islandsState(call), "missions")) {
        m.as_object()["current_idx"] = 1;
        m.as_object()["state"] = "Ready";
    }
    auto& state = islandsState(call);
    for (const char* key : {"roster", "heroes", "parties", "stations"}) state[key] = json::array{};
    state["roster_slot_count"] = 0;
    state["islands"] = json::object{};
    state["mission_counts"] = json::object{};
    // Stored last: this id is what the check at the top compares, so it marks the turn as done.
    state["season"] = std::move(current);
}

void installIslandsTables(Server& server);
void installIslandsConcentrate(Server& server);

// ---------------------------------------------------------------------------------------------------------------
// Attacks

json::object& battleOf(Call& call) { return objectAt(islandsState(call), "battle"); }

/// The reported heroes of one side: an array of objects with a hero, its health and maximum; anything else is a 400.
json::array reportedSide(Call& call, const char* field) {
    json::value parsed;
    try {
        parsed = json::parse(call.text(field));
    } catch (...) {
        call.refuse(400, "invalid_params");
    }
    if (!parsed.is_array()) call.refuse(400, "invalid_params");
    for (auto& e : parsed.as_array())
        if (!e.is_object()) call.refuse(400, "invalid_params");
    return parsed.as_array();
}

/// Guards' health: a held entry of the island, else full health.
json::array guardHealth(Call& call, int64_t islandId) {
    // Looks without creating an entry. An island that was never attacked, or whose last attack
    // succeeded, has no stored guard health.
    auto* held = islandsOf(call).if_contains(std::to_string(islandId));
    if (held && held->is_object() && held->as_object().contains("hp_list"))
        return held->as_object().at("hp_list").as_array();
    // The empty list is what callers send on as the sign for full health.
    return {};
}

// Gives the heroes of one slot without the empty places; an unknown slot gives an empty list,
// which attackStart refuses.
std::vector<int64_t> partyHeroes(Call& call, int64_t slot) {
    std::vector<int64_t> out;
    for (auto& p : partiesOf(call))
        if (intAt(p.as_object(), "slot") == slot)
            for (int64_t id : idList(textAt(p.as_object(), "hero_ids")))
                if (id > 0) out.push_back(id);
    return out;
}

// Reports one island's holder and guards; an id without a stage row is refused before the lookup.
void islandsInfo(Call& call) {
    requireIslandsOpen(call);
    int64_t id = call.integer("small_islands_id");
    if (!islandsStage(call, id)) call.refuse(406, "islands_stage_invalid");
    auto* held = islandsOf(call).if_contains(std::to_string(id));
    bool occupied = held && held->is_object() && held->as_object().contains("occupy_player_id");
    call.reply["small_islands_id"] = id;
    call.reply["npc_status"] = occupied ? "occupied" : "none";
    call.reply["hp_list"] = guardHealth(call, id);
}

// Opens a battle. The checks come first and the ticket is spent only when all of them pass; then a
// token is stored that attackEnd must present. Parties and health are not changed here.
void attackStart(Call& call) {
    requireIslandsOpen(call);
    int64_t id = call.integer("small_islands_id");
    int64_t slot = call.integer("party_slot");
    auto* stage = islandsStage(call, id);
    if (!stage) call.refuse(406, "islands_stage_invalid");
    if (intAt(islandsRecord(call), "roster_confirmed") != 1) call.refuse(406, "islands_roster_not_confirmed");
    if (slot < 1 || slot > openTeams(call)) call.refuse(406, "islands_party_locked");
    auto* held = islandsOf(call).if_contains(std::to_string(id));
    // The holder 0 is the player, so one's own island cannot be attacked, while an island held by
    // a rival can. Both conditions below answer with the same refusal.
    bool ownHeld = held && held->is_object() && held->as_object().contains("occupy_player_id") &&
                   intAt(held->as_object(), "occupy_player_id") == 0;
    if (islandsLayerOf(id) > topLayer(call) || ownHeld) call.refuse(406, "islands_stage_locked");
    if (intAt(islandsWallet(call), "isl_ticket") < 1) call.refuse(406, "islands_ticket_not_enough");
    auto heroes = partyHeroes(call, slot);
    if (heroes.empty()) call.refuse(406, "islands_party_empty");
    // A party may go only when some hero has at least the required share of its health.
    double required = 0.1;
    for (auto& c : set(call).at("const").as_array())
        if (textAt(c.as_object(), "field") == "hero_attack_island_req_hp_ratio")
            required = std::stod(textAt(c.as_object(), "value"));
    json::array states;
    bool anyFit = false;
    // Heroes without a health entry are neither sent nor counted as fit. One fit hero is enough
    // for the whole party: at a share of 0.1, a hero with 2000 base health needs 200.
    for (int64_t h : heroes)
        if (auto* st = heroStateOf(call, h)) {
            states.push_back(*st);
            int64_t max = intAt(*st, "max_hp_base");
            anyFit =
                anyFit || (max > 0 && static_cast<double>(intAt(*st, "hp")) >= required * static_cast<double>(max));
        }
    if (!anyFit) call.refuse(406, "islands_hero_hp_low");
    call.spend("IslTicket", 0, Amount(1));
    auto& b = battleOf(call);
    // The serial goes up with each battle, so two battles begun in the same second still get
    // different tokens.
    int64_t serial = intAt(islandsState(call), "battle_serial") + 1;
    islandsState(call)["battle_serial"] = serial;
    std::string token = "isl-" + std::to_string(call.now()) + "-" + std::to_string(serial);
    // There is one battle record, so starting another attack replaces it and the earlier token no
    // longer matches.
    b = json::object{{"token", token}, {"small_islands_id", id}, {"party_slot", slot}};
    auto& counts = objectAt(islandsState(call), "mission_counts");
    // Attacks count when they start; "IslandsClear" counts the wins in attackEnd.
    counts["IslandsAttack"] = intAt(counts, "IslandsAttack") + 1;
    json::array bannedHeroes, bannedBuffs;
    // The table keeps both kinds of ban as text. Heroes are sent as numbers and buffs as they
    // stand, so a hero row must hold a number or the conversion throws.
    for (auto& r : set(call).at("ban").as_array()) {
        auto& row = r.as_object();
        if (textAt(row, "ban_type") == "Hero") bannedHeroes.push_back(std::stoll(textAt(row, "ban_details")));
        if (textAt(row, "ban_type") == "Buff") bannedBuffs.push_back(json::value(textAt(row, "ban_details")));
    }
    call.reply["battle_token"] = token;
    call.reply["attack_duration"] = 30;
    call.reply["hero_states"] = std::move(states);
    call.reply["player_islands_wallet"] = islandsWallet(call);
    call.reply["const"] =
        json::object{{"banned_hero_ids", std::move(bannedHeroes)}, {"banned_buffs", std::move(bannedBuffs)}};
    call.reply["npc"] =
        json::object{{"hp_list", guardHealth(call, id)}, {"monster_list", textAt(*stage, "monster_list")}};
}

// Gives the table's own rows of a group for paying out; rewardInfo builds a renamed view of the
// same rows for display.
json::array rewardGroup(Call& call, int64_t group) {
    json::array out;
    for (auto& c : set(call).at("pve_stage_reward_content").as_array())
        if (intAt(c.as_object(), "id") == group) out.push_back(c);
    return out;
}

// Closes the battle that attackStart opened: it carries the reported health over, takes the island
// or stores the guards' health, writes the report and clears the battle record.
void attackEnd(Call& call) {
    requireIslandsOpen(call);
    auto& b = battleOf(call);
    std::string token = call.text("battle_token");
    // The battle record is emptied at the end, so sending the same result again is refused. An
    // empty token is refused on its own, since it would match a record that has none.
    if (token.empty() || textAt(b, "token") != token) call.refuse(406, "islands_battle_token_invalid");
    bool won = call.text("result") == "win";
    auto attacker = reportedSide(call, "attacker_heroes_json");
    auto defender = reportedSide(call, "defender_heroes_json");
    // Island and slot come from the record stored at the start, not from the request.
    int64_t id = intAt(b, "small_islands_id"), slot = intAt(b, "party_slot");
    // The heroes keep the share of their health the battle left them; a fallen one is dying.
    json::array changed;
    for (auto& e : attacker) {
        auto& rep = e.as_object();
        auto* st = heroStateOf(call, intAt(rep, "hero_id"));
        int64_t max = intAt(rep, "max_hp");
        if (!st || max < 1) continue;
        int64_t base = intAt(*st, "max_hp_base");
        int64_t hp = std::clamp<int64_t>(intAt(rep, "hp"), 0, max);
        (*st)["hp"] = static_cast<int64_t>(std::llround(static_cast<double>(base) * hp / max));
        if (hp == 0) (*st)["status"] = "dying";
        changed.push_back(*st);
    }
    auto& islands = islandsOf(call);
    auto key = std::to_string(id);
    json::object atkReply;
    if (won) {
        auto& r = islandsRecord(call);
        // Read before the highest cleared id is raised below, since it chooses between the first
        // and the repeat reward.
        bool first = id > intAt(r, "max_cleared_small_id");
        // The lambda is called on the spot to find the island's reward row; without one the win is
        // kept but pays nothing.
        if (auto* row = [&]() -> const json::object* {
                for (auto& x : set(call).at("pve_stage_reward").as_array())
                    if (intAt(x.as_object(), "small_islands_id") == id) return &x.as_object();
                return nullptr;
            }())
            for (auto& c : rewardGroup(call, intAt(*row, first ? "first_capture_reward" : "continue_capture_reward")))
                call.grant(textAt(c.as_object(), "reward_type"), static_cast<int>(intAt(c.as_object(), "reward_id")),
                           Amount(intAt(c.as_object(), "reward_amount")));
        if (first) r["max_cleared_small_id"] = id;
        // A fresh entry replaces the old one, so stored guard health and a rival's name go with
        // it. The holder 0 stands for the player.
        islands[key] = json::object{{"occupy_player_id", 0}, {"occupy_party_slot", slot}, {"occupy_at", call.now()}};
        auto& stations = stationsOf(call);
        // Removes the slot's earlier station and any station on this island, so a slot and an
        // island each have one at most. Going from the end keeps the indexes still to be visited
        // valid after an erase.
        for (size_t k = stations.size(); k-- > 0;) {
            auto& st = stations[k].as_object();
            if (intAt(st, "party_slot") == slot || intAt(st, "small_islands_id") == id)
                stations.erase(stations.begin() + k);
        }
        stations.push_back(json::object{{"player_id", playerId(call)},
                                        {"season_id", seasonId(call)},
                                        {"party_slot", slot},
                                        {"small_islands_id", id},
                                        {"station_at", call.now()},
                                        {"update_at", call.now()}});
        auto& counts = objectAt(islandsState(call), "mission_counts");
        counts["IslandsClear"] = intAt(counts, "IslandsClear") + 1;
        auto* stage = islandsStage(call, id);
        call.reply["occupied_island"] =
            json::object{{"player_id", playerId(call)}, {"season_id", seasonId(call)},
                         {"small_islands_id", id},      {"big_islands_id", stage ? intAt(*stage, "big_islands_id") : 0},
                         {"occupy_party_slot", slot},   {"first_captured", first ? 1 : 0},
                         {"occupy_at", call.now()}};
    } else {
        // The guards keep the health the attack left them.
        json::array hp;
        // A reported health below 0 is stored as 0. guardHealth hands this list to the next attack
        // on the island, so the damage adds up over several tries.
        for (auto& e : defender) {
            auto& rep = e.as_object();
            hp.push_back(json::object{{"hero_id", intAt(rep, "hero_id")},
                                      {"hp", std::max<int64_t>(0, intAt(rep, "hp"))},
                                      {"max_hp", intAt(rep, "max_hp")}});
        }
        // Only the health list is replaced; a rival who holds the island stays its holder.
        auto& entry = objectAt(islands, key);
        entry["hp_list"] = std::move(hp);
    }
    auto& logs = arrayAt(islandsState(call), "logs");
    // New reports go to the front, so the list reads from newest to oldest. The id is the size
    // before the insert plus one, so the first report gets 1.
    logs.insert(logs.begin(), json::object{{"id", static_cast<int64_t>(logs.size()) + 1},
                                           {"battle_id", token},
                                           {"battle_type", 1},
                                           {"is_attacker", 1},
                                           {"player_id", 0},
                                           {"opponent_player_id", 0},
                                           {"opponent_name", ""},
                                           {"season_id", seasonId(call)},
                                           {"small_islands_id", id},
                                           {"party_slot", slot},
                                           {"is_win", won ? 1 : 0},
                                           {"battle_at", call.now()},
                                           {"attacker_heroes", attacker},
                                           {"defender_heroes", defender}});
    // Makes the token good for one use. The values needed for the reply were copied out before.
    b = json::object{};
    // The attack or win just counted may complete a mission, so the states are refreshed before
    // the mission list is built.
    refreshMissions(call);
    call.reply["player_islands_hero"] = std::move(changed);
    call.reply["player_islands"] = recordReply(call);
    call.reply["player_islands_wallet"] = islandsWallet(call);
    if (auto* atk = call.readAccount().if_contains("player_islands_atk")) call.reply["player_islands_atk"] = *atk;
    call.reply["player_islands_mission_list"] = missionViews(call);
}

void installIslands(Server& server) {
    installIslandsTables(server);
    installIslandsConcentrate(server);
    // The ten islands currencies live in the islands wallet; a line's bean is the whole wallet.
    auto field = [](const std::string& target, int id) -> std::string {
        if (target == "IslMeteorStone") return "isl_meteor_stone_" + std::to_string(std::clamp(id, 1, 3));
        static const std::map<std::string, std::string> names{{"IslHealPill", "isl_heal_pill"},
                                                              {"IslUndyingItem", "isl_undying_item"},
                                                              {"IslLgCoin", "isl_lg_coin"},
                                                              {"IslRarePowerStar", "isl_rare_power_star"},
                                                              {"IslShell", "isl_shell"},
                                                              {"IslConcCrystal", "isl_conc_crystal"},
                                                              {"IslOccupyPoint", "isl_occupy_point"},
                                                              {"IslPearlOrb", "isl_pearl_orb"},
                                                              {"IslTicket", "isl_ticket"}};
        return names.at(target);
    };
    for (const char* target : {"IslHealPill", "IslUndyingItem", "IslLgCoin", "IslRarePowerStar", "IslShell",
                               "IslMeteorStone", "IslConcCrystal", "IslOccupyPoint", "IslPearlOrb", "IslTicket"}) {
        std::string t = target;
        // The lambdas hold their own copies of the name and of the field function, because they
        // outlive this loop and the install function.
        server.wallet().define(
            t, {.balance = [t, field](Call& call, int id) { return Amount(intAt(islandsWallet(call), field(t, id))); },
                .change =
                    [t, field](Call& call, int id, Amount d) {
                        auto& w = islandsWallet(call);
                        auto k = field(t, id);
                        w[k] = intAt(w, k) + d.whole();
                        w["update_at"] = call.now();
                    },
                .bean = [](Call& call, int) -> std::optional<json::value> { return islandsWallet(call); }});
    }
    // Runs at the day turn. The season is turned first, so the daily resets below apply to the
    // state of the season that is now current.
    server.onNewDay([](Call& call) {
        if (!call.readAccount().contains("_islands")) return;
        turnIslandsSeason(call);
        islandsRecord(call)["free_heal_used"] = 0;
        islandsRecord(call)["income_daily_used_sec"] = 0;
        auto& wallet = islandsWallet(call);
        wallet["ticket_buy_count"] = 0;
        // The day's attack tickets come back, without taking away those bought or won beyond them.
        if (intAt(wallet, "isl_ticket") < kIslandsDailyTickets) {
            wallet["isl_ticket"] = kIslandsDailyTickets;
            wallet["ticket_update_at"] = call.now();
        }
        // A daily, weekly or monthly item's allowance comes back once its period has passed since its last purchase.
        auto& bought = objectAt(islandsState(call), "shop_bought");
        auto& boughtAt = objectAt(islandsState(call), "shop_bought_at");
        for (auto& r : set(call).at("shop").as_array()) {
            std::string key = std::to_string(intAt(r.as_object(), "id"));
            std::string refresh = textAt(r.as_object(), "refresh_type");
            // A negative period means the item does not renew, and its count then stays. Otherwise
            // the purchase count is erased when the last purchase fell in another period than now;
            // the time of that purchase may stay, as the next one overwrites it.
            int64_t period = renewalPeriodOf(refresh, call.now());
            if (period >= 0 && renewalPeriodOf(refresh, intAt(boughtAt, key)) != period) bought.erase(key);
        }
    });
    // The world map's page carries the islands season.
    server.afterAction([](Call& call) {
        if (call.action() == "contents/worldmap_page" && call.readAccount().contains("_islands"))
            call.reply["islands_season"] = season(call);
    });
    server.afterAction(islandsAfterPassPurchase);
    // The handlers in the unnamed namespace above can be reached from other files only through
    // these registrations, so a new action needs a line here.
    server.on("islands/page", islandsPage);
    server.on("islands/map", map);
    server.on("islands/info", islandsInfo);
    server.on("islands/attack_start", attackStart);
    server.on("islands/attack_end", attackEnd);
    server.on("islands/reward_info", rewardInfo);
    server.on("islands/income_claim", incomeClaim);
    server.on("islands/withdraw", withdraw);
    server.on("islands/roster_get", rosterGet);
    server.on("islands/roster_set", rosterSet);
    server.on("islands/roster_confirm", rosterConfirm);
    server.on("islands/roster_reset", rosterReset);
    server.on("islands/heal", heal);
    server.on("islands/undying", undying);
    server.on("islands/party_free_heal", partyFreeHeal);
    server.on("islands/rare_power_star", rarePowerStar);
    server.on("islands/party_get", partyGet);
    server.on("islands/party_set", partySet);
    server.on("islands/shop_page", islandsShopPage);
    server.on("islands/shop_buy", islandsShopBuy);
    server.on("islands/buy_ticket", buyIslandsTicket);
    server.on("islands/pass_page", islandsPassPage);
    server.on("islands/pass_clear_all", passClearAll);
    server.on("islands/pass_buy_exp", passBuyExp);
    server.on("islands/mission_page", islandsMissionPage);
    server.on("islands/mission_clear", islandsMissionClear);
    server.on("islands/mission_clear_all", islandsMissionClearAll);
    server.on("islands/rank_list", rankList);
    server.on("islands/battle_log_list", battleLogList);
}

}  // namespace sandbox
