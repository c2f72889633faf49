// The raids: summon stones that come back with time, a boss summoned at a tier and level up to the player's best,
// fought in turns by its summoner and then by others until it falls or its day ends, hearts that break as its
// health goes, the outcome collected by the summoner, weighted searches paid with raid points, cash or adverts,
// sweeps of levels already mastered, and generated rivals' raids to assist. A refusal changes nothing.
#include <algorithm>
#include <cmath>
#include <string>

#include "companions/CompanionRules.h"
#include "others/OtherPlayers.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Stones return one an hour, so an empty stock is full after five hours. A raid lasts one day from
// its summoning.
constexpr int kStoneCap = 5, kStoneTick = 3600, kRaidBattleTime = 60, kRaidLife = 86400;
// The summoner has three fights in a raid and a helper two. The limit of five counts the raids
// assisted in a day that still pay, not the fights in them.
constexpr int kMyBattles = 3, kOtherBattles = 2, kAssistLimit = 5;
constexpr int kSearchCost = 100, kSearchCostDia = 50, kAdvSummons = 2, kAdvSearches = 3, kAdvSearchTick = 600,
              kAdvStack = 5;
// The highest tier and level bound the floor table, the levels summon accepts and the rise in
// collect alike.
constexpr int kBattleRaidPoint = 30, kFriendPoint = 10, kMaxTier = 3, kRaidMaxLevel = 30, kHearts = 3;
// A season lasts fourteen days, and its last two hours are closed to new summons.
constexpr int64_t kRaidSeasonLength = 14 * 86400, kSeasonClose = 7200;
/// The fortnights before the raid's first season (it opened in the autumn of 2023): the seasons are numbered from
/// there, so that the page reads a season in the tens, not the fortnights since 1970.
constexpr int64_t kFortnightsBeforeFirstSeason = 1400;
// Generated raids are numbered from here and the player's own from 1001. The ranges must stay
// apart, since raidOf takes the first raid with a matching id.
constexpr int kFirstRivalRaid = 900001;
// rivalRaids uses these by position: each of the four summons one raid, and the last one is also
// shown fighting in the first one's raid.
constexpr int kRaidRivals[] = {50011, 50012, 50013, 50014};

// The id is what a raid's "boss_id" and the floors' boss lists name; the monster and the attribute
// go out with the boss table.
struct Boss {
    int id, monster;
    const char* attribute;
};
constexpr Boss kBosses[] = {{1, 202, "Water"}, {2, 201, "Fire"}, {3, 204, "Wind"}};
// Must match the gold boss's row above, and also the "3" written out as text in the floor and
// model rows of raidTables.
constexpr int kGoldBoss = 3;

// A weight counts against the other prizes of the same grade. Each grade's weights now add up to
// 100, but draw sums them itself, so they may be changed freely as long as each grade keeps a
// positive total.
struct Prize {
    int grade;
    const char* type;
    int id, value, weight;
};
// The prizes are familiar magicite in four sizes; each grade draws the larger ones more often.
constexpr Prize kPrizes[] = {
    {1, "FamiliarMagicite", 0, 100, 50},  {1, "FamiliarMagicite", 0, 300, 30},   {1, "FamiliarMagicite", 0, 1000, 15},
    {1, "FamiliarMagicite", 0, 5000, 5},  {2, "FamiliarMagicite", 0, 300, 40},   {2, "FamiliarMagicite", 0, 1000, 35},
    {2, "FamiliarMagicite", 0, 5000, 20}, {2, "FamiliarMagicite", 0, 20000, 5},  {3, "FamiliarMagicite", 0, 1000, 40},
    {3, "FamiliarMagicite", 0, 5000, 40}, {3, "FamiliarMagicite", 0, 20000, 20},
};
// Experience needed to leave each grade, indexed by grade less one; -1 marks the last grade. At
// ten a search, ten searches lead to grade 2 and thirty more to grade 3.
constexpr int kGradeExp[] = {100, 300, -1};

int64_t myId(Call& call) { return intAt(call.state("player"), "id"); }

/// A big number kept as text in the account.
Amount big(const json::value& v) {
    // Text that does not parse counts as zero, and a value that is not text is read as a whole
    // number.
    return v.is_string() ? Amount::parse(v.as_string()).value_or(Amount(0)) : Amount(intOf(v));
}

/// The boss's health at a tier and level: each level a sixth more, each tier a hundred times.
Amount bossHp(int64_t tier, int64_t level) {
    // Tier 1 level 1 has 4.0e6, level 2 has 4.64e6 and tier 2 level 1 has 4.0e8. Level 30
    // multiplies the first level by about 74, so the hardest raid of a tier still has less health
    // than the easiest of the next.
    return Amount(4.0e6 * std::pow(1.16, static_cast<double>(level - 1)) *
                  std::pow(100.0, static_cast<double>(tier - 1)));
}
// Used both for the floor table and for the payment in collect, so that the points shown are the
// points paid. Tier 3 level 12 gives 150 + 60 = 210.
int64_t clearPoint(int64_t tier, int64_t level) { return 50 * tier + 5 * level; }

// Builds the client's tables from the same constants and prize rows the actions use, so a changed
// limit or price reaches both sides.
json::object raidTables() {
    // The two familiar magicite amounts, 200 for a fight and 500 for a broken heart, are repeated
    // in strike as 200 and 700 together. A change here has to be made there too.
    json::object constant{{"summon_stone_count", kStoneCap},
                          {"summon_stone_tick", kStoneTick},
                          {"summon_stone_percent", 0.05},
                          {"battle_time", kRaidBattleTime},
                          {"summon_maintain_time", kRaidLife},
                          {"my_battle_count", kMyBattles},
                          {"other_battle_count", kOtherBattles},
                          {"other_battle_limit_count", kAssistLimit},
                          {"reward_cost", kSearchCost},
                          {"reward_cost_dia", kSearchCostDia},
                          {"friend_point", kFriendPoint},
                          {"battle_raid_point", kBattleRaidPoint},
                          {"battle_familiar_magicite", Amount(200).text()},
                          {"heart_break_familiar_magicite", Amount(500).text()},
                          {"adv_summon_count", kAdvSummons},
                          {"adv_search_count", kAdvSearches},
                          {"adv_search_tick", kAdvSearchTick},
                          {"adv_search_stack", kAdvStack},
                          {"familiar_reset_amount", kFamiliarResetCash}};
    // One floor row for each tier and level, ninety in all. Every tenth level also lists the gold
    // boss, which is the condition summon uses before it may choose that boss.
    json::array floors, bosses, prizes, grades;
    for (int tier = 1; tier <= kMaxTier; ++tier)
        for (int level = 1; level <= kRaidMaxLevel; ++level)
            floors.push_back(json::object{{"id", 1},
                                          {"tier", tier},
                                          {"level", level},
                                          {"clear_raid_point", clearPoint(tier, level)},
                                          {"heart_break", kHearts},
                                          {"boss_id", level % 10 == 0 ? "1 2 3" : "1 2"}});
    // The health sent here is that of tier 1 level 1; the real health of a raid is worked out in
    // newRaid and travels with the raid. Attack rises by 150 a boss, from 1050 to 1350.
    for (auto& b : kBosses)
        bosses.push_back(json::object{{"id", b.id},
                                      {"monster_id", b.monster},
                                      {"attribute", b.attribute},
                                      {"atk", Amount(900 + 150 * b.id).text()},
                                      {"max_hp", bossHp(1, 1).text()},
                                      {"def", 40},
                                      {"penetration", 10},
                                      {"atk_spd", 100},
                                      {"atk_cooltime", 1.6},
                                      {"crit_prob", 0.05},
                                      {"crit_mag", 1.5},
                                      {"crit_res", 0},
                                      {"skill_prob", 0},
                                      {"base_resist_all", 0},
                                      {"base_resist_fire", 0},
                                      {"base_resist_water", 0},
                                      {"base_resist_earth", 0},
                                      {"base_resist_wind", 0},
                                      {"base_resist_debuff", 0},
                                      {"base_resist_cc", 0}});
    for (auto& p : kPrizes)
        prizes.push_back(json::object{{"id", 1},
                                      {"reward_grade", p.grade},
                                      {"reward_type", p.type},
                                      {"reward_id", p.id},
                                      {"reward_value", Amount(p.value).text()},
                                      {"weight", p.weight}});
    for (int g = 1; g <= 3; ++g)
        grades.push_back(json::object{{"id", 1}, {"grade", g}, {"next_grade_exp", kGradeExp[g - 1]}});
    // The single model row ties the tables together: its id is the "raid_id" of every raid and
    // season, and its floor and reward ids are those given to all the rows above.
    json::array model{json::object{{"id", 1}, {"floor_id", 1}, {"reward_id", 1}, {"gold_boss_id", "3"}}};
    return json::object{{"raid_model_set", json::object{{"const", std::move(constant)},
                                                        {"model", std::move(model)},
                                                        {"floor", std::move(floors)},
                                                        {"boss", std::move(bosses)},
                                                        {"reward", std::move(prizes)},
                                                        {"reward_grade", std::move(grades)}}}};
}

// ---- the season and the player's state ----

json::object raidSeason(int64_t now) {
    // The season follows from the clock alone and nothing is stored for it: whole fortnights since
    // 1970 give its start. Fortnight 1410, for example, is season 10.
    int64_t fortnight = now / kRaidSeasonLength, start = fortnight * kRaidSeasonLength, end = start + kRaidSeasonLength;
    // Keeps the number at 1 or more even when the clock stands before the first season.
    int64_t id = std::max<int64_t>(1, fortnight - kFortnightsBeforeFirstSeason);
    return json::object{{"id", id},          {"raid_id", 1},
                        {"start_at", start}, {"close_at", end - kSeasonClose},
                        {"end_at", end},     {"state", now < end - kSeasonClose ? "running" : "waiting"}};
}

// True from just after the starting second up to and including the closing one, so new summons
// stop two hours before the season ends.
bool seasonRunning(Call& call) {
    auto s = raidSeason(call.now());
    return call.now() > intAt(s, "start_at") && call.now() <= intAt(s, "close_at");
}

// The next six o'clock UTC, strictly after now. At five in the morning of day 100 the division
// gives 99, and the result is six o'clock that same day; at exactly six it gives 100, and the
// result is day 101.
int64_t nextReset(int64_t now) {
    constexpr int64_t kDay = 86400, kAt = 6 * 3600;
    return ((now - kAt) / kDay + 1) * kDay + kAt;
}

/// The player's state with the stones the clock has brought back and the season it belongs to.
json::object& raidState(Call& call) {
    // Nothing runs in the background: stones and the daily assists are brought up to date whenever
    // this is called. Code that reads or changes them should therefore go through here and not
    // take the stored record directly.
    auto& p = call.state("player_raid");
    int64_t stones = intAt(p, "summon_stone"), last = intAt(p, "last_summon_stone_at");
    // While the stock is full the waiting time keeps being moved to now, so the first stone spent
    // takes a full hour to return. A stock above the cap is left as it is.
    if (stones >= kStoneCap) {
        p["last_summon_stone_at"] = call.now();
    } else if (call.now() >= last + kStoneTick) {
        // With one stone and two and a half hours gone, two are gained and the time moves on by
        // two hours, so the half hour already waited still counts. With three stones the same wait
        // fills the stock, and the time is set to now.
        int64_t gained = std::min<int64_t>((call.now() - last) / kStoneTick, kStoneCap - stones);
        p["summon_stone"] = stones + gained;
        p["last_summon_stone_at"] = stones + gained >= kStoneCap ? call.now() : last + gained * kStoneTick;
    }
    p["season_id"] = intAt(raidSeason(call.now()), "id");
    // The count of assists starts again at the six o'clock reset. The advert counters are not
    // touched here; the new-day hook in installRaid clears those.
    if (intAt(p, "refresh_at") <= call.now()) {
        p["other_battle_count"] = 0;
        p["refresh_at"] = nextReset(call.now());
    }
    return p;
}

/// The raid pass, which scores the season's raid points.
constexpr int64_t kRaidPass = 2;

/// Raid points earned this season: the raid's record and the raid pass's score both count them.
void addSeasonRaidPoints(Call& call, int64_t points) {
    // Separate from the RaidPoint purse: callers grant the spendable points themselves, and
    // spending them on searches leaves this record and the pass score alone. An account without a
    // row for this pass gains the record only.
    auto& p = raidState(call);
    p["accumulate_raid_point"] = intAt(p, "accumulate_raid_point") + points;
    for (auto& pass : call.list("player_pass_season"))
        if (intAt(pass.as_object(), "pass_id") == kRaidPass)
            pass.as_object()["score"] = intAt(pass.as_object(), "score") + points;
}

// One list holds the player's own raids and the generated ones, told apart by "summon_player_id".
// Adding or erasing a raid can move the others, so a pointer or reference into the list must not
// be used after that.
json::array& raids(Call& call) { return arrayAt(call.notes(), "raids"); }
// Each entry records one player's part in one raid. Entries stay when their raid is taken off the
// list, so a reader has to check that the raid still exists, as putState does.
json::array& entries(Call& call) { return arrayAt(call.notes(), "raid_entries"); }

// A raid is over once cleared or once its time has passed; the ending second itself still counts
// as running.
bool ended(const json::object& raid, int64_t now) {
    return raid.at("is_clear").as_bool() || now > intAt(raid, "end_at");
}

json::object* raidOf(Call& call, int64_t battleId) {
    for (auto& r : raids(call))
        if (intAt(r.as_object(), "battle_id") == battleId) return &r.as_object();
    return nullptr;
}

// The refusal has to leave the function, as the next line uses the pointer without another check.
json::object& mustRaid(Call& call, int64_t battleId) {
    auto* r = raidOf(call, battleId);
    if (!r) call.refuse(406, "not_found_raid");
    return *r;
}

// No entry means the player has not fought there yet and has the full allowance, which differs
// from an entry with no fights left.
json::object* entryOf(Call& call, int64_t playerId, int64_t battleId) {
    for (auto& e : entries(call)) {
        auto& o = e.as_object();
        if (intAt(o, "player_id") == playerId && intAt(o, "battle_id") == battleId) return &o;
    }
    return nullptr;
}

// Returns an existing entry unchanged, so calling it again does not restore spent fights. A new
// one gets three fights for the summoner and two for anyone else. The reference holds until
// another entry is added.
json::object& makeEntry(Call& call, int64_t playerId, const json::object& raid) {
    if (auto* e = entryOf(call, playerId, intAt(raid, "battle_id"))) return *e;
    bool mine = intAt(raid, "summon_player_id") == playerId;
    entries(call).push_back(json::object{{"player_id", playerId},
                                         {"battle_id", intAt(raid, "battle_id")},
                                         {"remain_battle_count", mine ? kMyBattles : kOtherBattles},
                                         {"damage", Amount(0).text()},
                                         {"is_heart_break", false},
                                         {"is_finish_attack", false},
                                         {"create_at", call.now()}});
    return entries(call).back().as_object();
}

/// A fight left in the summoner's phase that nobody reported within its time is free again.
void releaseStale(Call& call) {
    // The fight time is 60 seconds, so the mark is lifted once more than 180 have passed. It looks
    // at the player's own fights, in any raid; a generated rival's mark is left in place.
    for (auto& r : raids(call)) {
        auto& o = r.as_object();
        if (o.at("is_battle").as_bool() && intAt(o, "battle_player_id") == myId(call) &&
            call.now() > intAt(o, "battle_start_at") + kRaidBattleTime * 3) {
            o["is_battle"] = false;
            o["battle_player_id"] = 0;
        }
    }
}

// A fresh raid has full health and all its hearts, nobody fighting and no assists allowed. The
// season is set to 0 here, and each caller fills in the real one.
json::object newRaid(int64_t battleId, int64_t summoner, int64_t tier, int64_t level, int boss, int64_t endAt) {
    Amount hp = bossHp(tier, level);
    return json::object{{"battle_id", battleId},
                        {"season_id", 0},
                        {"raid_id", 1},
                        {"tier", tier},
                        {"level", level},
                        {"boss_id", boss},
                        {"summon_player_id", summoner},
                        {"end_at", endAt},
                        {"max_heart_break", kHearts},
                        {"remain_heart_break", kHearts},
                        {"max_hp", hp.text()},
                        {"remain_hp", hp.text()},
                        {"is_clear", false},
                        {"is_battle", false},
                        {"battle_player_id", 0},
                        {"battle_start_at", 0},
                        {"can_assist", false},
                        {"is_gold", boss == kGoldBoss}};
}

/// The rivals' raids on offer: one being fought by another rival, one gold, two plain; made again once all ended.
void rivalRaids(Call& call) {
    // Any raid of someone else's that is still running, a friend's included, holds back a new set.
    // Past this check all of them have ended, so the erase below can drop every raid that is not
    // the player's own.
    bool open = false;
    for (auto& r : raids(call))
        if (intAt(r.as_object(), "summon_player_id") != myId(call) && !ended(r.as_object(), call.now())) open = true;
    if (open) return;
    auto& notes = call.notes();
    // The round goes into the ids, so a new set does not pick up the entries of an earlier one:
    // round 0 uses 900001 to 900004, and round 2 uses 900021 to 900024.
    int64_t round = intAt(notes, "raid_rival_round");
    notes["raid_rival_round"] = round + 1;
    auto& list = raids(call);
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const json::value& r) { return intAt(r.as_object(), "summon_player_id") != myId(call); }),
        list.end());
    // The index spreads the four raids out. The first is tier 1 level 5 and ends in 6 hours, the
    // second tier 2 level 9 in 11, the third is the gold one at tier 1 level 13 in 16, and the
    // last tier 2 level 17 in 21.
    for (int k = 0; k < 4; ++k) {
        int64_t id = kFirstRivalRaid + round * 10 + k;
        auto raid = newRaid(id, kRaidRivals[k], 1 + k % 2, 5 + 4 * k, k == 2 ? kGoldBoss : 1 + k % 2,
                            call.now() + 3600 * (6 + 5 * k));
        raid["can_assist"] = true;
        raid["season_id"] = intAt(raidSeason(call.now()), "id");
        // Some of the boss is already gone.
        Amount hp = big(raid["max_hp"]);
        // Health left runs 90, 75, 60 and 45 percent. The summoner's entry below gets exactly the
        // missing part as its damage, so the two must be changed together.
        raid["remain_hp"] = Amount(hp.value() * (0.9 - 0.15 * k)).text();
        raid["remain_heart_break"] = k == 3 ? 2 : 3;
        // Shows a raid in use. The player is refused a fight or a sweep there, and as releaseStale
        // passes over rivals, it stays taken until it ends.
        if (k == 0) {
            raid["is_battle"] = true;
            raid["battle_player_id"] = kRaidRivals[3];
            raid["battle_start_at"] = call.now();
        }
        // The raid is moved into the list first, and the entry is then made from the listed raid,
        // because the local one is empty after the move.
        list.push_back(std::move(raid));
        auto& e = makeEntry(call, kRaidRivals[k], list.back().as_object());
        e["remain_battle_count"] = 1;
        e["damage"] = Amount(hp.value() * (0.1 + 0.15 * k)).text();
    }
}

/// A raid of the player's first friend, open to the player's help, when no friend has one running: the friends list
/// has one to show and to join.
void friendRaid(Call& call) {
    // Looks at the first friend alone; without friends, or with a first row that is not an object,
    // nothing is made.
    auto& friends = call.list("friend");
    if (friends.empty() || !friends.front().is_object()) return;
    int64_t summoner = intAt(friends.front().as_object(), "friend_id");
    for (auto& r : raids(call))
        if (intAt(r.as_object(), "summon_player_id") == summoner && !ended(r.as_object(), call.now())) return;
    auto& notes = call.notes();
    int64_t round = intAt(notes, "raid_friend_round");
    notes["raid_friend_round"] = round + 1;
    // Tier 2 level 8, eight hours long, numbered from 905001 to keep it apart from the rivals'
    // raids.
    auto raid = newRaid(kFirstRivalRaid + 5000 + round, summoner, 2, 8, 2, call.now() + 3600 * 8);
    raid["can_assist"] = true;
    raid["season_id"] = intAt(raidSeason(call.now()), "id");
    Amount hp = big(raid["max_hp"]);
    raid["remain_hp"] = Amount(hp.value() * 0.7).text();
    raids(call).push_back(std::move(raid));
    // The friend has no fights left and has dealt the missing 30 percent, which fits a raid
    // already open to helpers: strike opens one when its summoner's last fight is spent.
    auto& e = makeEntry(call, summoner, raids(call).back().as_object());
    e["remain_battle_count"] = 0;
    e["damage"] = Amount(hp.value() * 0.3).text();
}

// The player's own card comes from the account and everybody else's from the other players' data.
// Without a stored captain look the field is sent as null.
json::object memberView(Call& call, int64_t playerId) {
    if (playerId == myId(call)) {
        auto& me = call.state("player");
        json::value look = nullptr;
        if (auto* v = call.state("player_captain").if_contains("captain_view")) look = *v;
        return json::object{{"player_id", playerId},
                            {"player_name", textAt(me, "name")},
                            {"player_level", intAt(me, "level")},
                            {"tag", intAt(me, "tag")},
                            {"captain_view", look}};
    }
    return json::object{{"player_id", playerId},
                        {"player_name", playerName(playerId)},
                        {"player_level", playerLevelOf(playerId)},
                        {"tag", playerTagOf(playerId)},
                        {"captain_view", playerLookOf(playerId)}};
}

/// The whole raid state as the client keeps it.
void putState(Call& call, json::object& into) {
    // The rivals' raids are renewed before anything is gathered, so the reply shows the new set.
    // That renewal can erase and add raids, so callers must be finished with any raid reference
    // before they call this.
    int64_t me = myId(call);
    rivalRaids(call);
    json::array mine, joined, other, myJoin, views;
    std::vector<int64_t> people;
    auto person = [&](int64_t id) {
        if (std::find(people.begin(), people.end(), id) == people.end()) people.push_back(id);
    };
    // The player's own raids are listed even when ended, as they still wait to be collected; other
    // players' raids are offered only while they run.
    for (auto& r : raids(call)) {
        auto& o = r.as_object();
        int64_t summoner = intAt(o, "summon_player_id");
        if (summoner == me) mine.push_back(o);
        if (summoner != me && !ended(o, call.now())) other.push_back(o);
        person(summoner);
    }
    for (auto& e : entries(call)) {
        auto& o = e.as_object();
        if (intAt(o, "player_id") != me) continue;
        // Skips entries whose raid has been collected or replaced. A joined raid that has ended
        // but is still in the list is sent.
        if (auto* r = raidOf(call, intAt(o, "battle_id"))) {
            myJoin.push_back(o);
            joined.push_back(*r);
        }
    }
    // Adds the player even when no own raid is listed; the helper keeps each person once.
    person(me);
    for (auto id : people) views.push_back(memberView(call, id));
    into["raid_season"] = raidSeason(call.now());
    into["player_raid"] = raidState(call);
    into["raid_battle_info_my"] = std::move(mine);
    into["player_raid_battle_my_join"] = std::move(myJoin);
    into["raid_battle_info_my_join"] = std::move(joined);
    into["raid_member_view"] = std::move(views);
    into["raid_battle_info_other"] = std::move(other);
}

// Own raids leave the list when collected, so an ended one found here is an outcome still waiting.
bool anyFinished(Call& call) {
    for (auto& r : raids(call)) {
        auto& o = r.as_object();
        if (intAt(o, "summon_player_id") == myId(call) && ended(o, call.now())) return true;
    }
    return false;
}

// ---- the actions ----

void raidPage(Call& call) {
    // Frees an abandoned fight first, so that the page does not show the player as still fighting.
    releaseStale(call);
    putState(call, call.reply);
    call.reply["player_resource"] = call.state("player_resource");
}

/// The player's current raid: an own raid neither ended nor open to assists.
json::object* currentRaid(Call& call) {
    // A raid stops being current once its summoner's fights are used up and it opens to others, so
    // the player can summon again before it ends.
    for (auto& r : raids(call)) {
        auto& o = r.as_object();
        if (intAt(o, "summon_player_id") == myId(call) && !ended(o, call.now()) && !o.at("can_assist").as_bool())
            return &o;
    }
    return nullptr;
}

// All the checks stand before the first lasting choice, and the stone or the advert is taken only
// after them. raidState comes first so that stones earned by waiting are there to spend.
void summon(Call& call) {
    bool adv = call.flag("use_adv");
    int64_t tier = call.integer("tier"), level = call.integer("level");
    auto& p = raidState(call);
    if (!seasonRunning(call)) call.refuse(406, "cannot_summon_season_end");
    // The pair is compared tier first. With a best of tier 2 level 12, tier 1 level 30 and tier 2
    // level 12 are allowed, while tier 2 level 13 and tier 3 level 1 are refused.
    if (tier < 1 || level < 1 || level > kRaidMaxLevel || tier > intAt(p, "tier") ||
        (tier == intAt(p, "tier") && level > intAt(p, "level")))
        call.refuse(406, "invalid_raid_level");
    if (currentRaid(call)) call.refuse(406, "raid_already_summon");
    // Two summons a day may be paid with an advert and cost no stone.
    if (adv) {
        if (intAt(p, "adv_summon_count") >= kAdvSummons) call.refuse(406, "lack_count");
        p["adv_summon_count"] = intAt(p, "adv_summon_count") + 1;
        call.count("WatchAds");
    } else {
        call.spend("SummonStone", 0, Amount(1));
    }
    auto& notes = call.notes();
    // The first own raid gets 1001; on the veteran's account, where the stored serial is 1004, the
    // next is 1005.
    int64_t serial = intAt(notes, "raid_serial", 1000) + 1;
    notes["raid_serial"] = serial;
    // On levels 10, 20 and 30 the gold boss comes three times in ten; otherwise one of the two
    // plain bosses is drawn with equal chance.
    int boss = level % 10 == 0 && call.chance().percent(30) ? kGoldBoss : static_cast<int>(call.chance().range(1, 2));
    auto raid = newRaid(serial, myId(call), tier, level, boss, call.now() + kRaidLife);
    raid["season_id"] = intAt(raidSeason(call.now()), "id");
    raids(call).push_back(raid);
    call.count("RaidSummon");
    call.reply["player_raid"] = p;
    call.reply["raid_battle_info_my"] = std::move(raid);
}

// Marks the raid as taken without using up a fight. No entry is made here, as strike tells a first
// assist by its absence. Starting again in a fight already held by the player is allowed and
// restarts its clock.
void raidBattleStart(Call& call) {
    releaseStale(call);
    auto& raid = mustRaid(call, call.integer("battle_id"));
    int64_t me = myId(call);
    if (ended(raid, call.now())) call.refuse(406, "raid_pass_time");
    if (raid.at("is_battle").as_bool() && intAt(raid, "battle_player_id") != me)
        call.refuse(406, "raid_already_battle");
    bool mine = intAt(raid, "summon_player_id") == me;
    if (!mine && !raid.at("can_assist").as_bool()) call.refuse(406, "invalid_state");
    auto* e = entryOf(call, me, intAt(raid, "battle_id"));
    if (e && intAt(*e, "remain_battle_count") <= 0) call.refuse(406, "raid_no_entry_count");
    raid["is_battle"] = true;
    raid["battle_player_id"] = me;
    raid["battle_start_at"] = call.now();
    call.reply["raid_battle_info"] = raid;
}

/// The hearts still whole at a share of the health.
int64_t heartsAt(const Amount& remain, const Amount& max) {
    // A share of 0.8 gives 3 hearts, 0.6 gives 2 and 0.3 gives 1; while any health is left at
    // least one remains. The tiny subtraction keeps a share of exactly two thirds at 2 hearts when
    // rounding lands a hair above it.
    if (remain.value() <= 0) return 0;
    double share = max.value() > 0 ? remain.value() / max.value() : 0;
    return std::clamp<int64_t>(static_cast<int64_t>(std::ceil(share * kHearts - 1e-9)), 1, kHearts);
}

/// One fight (or a sweep) of the player against a raid: the damage, the hearts, the entry and the rewards.
/// Returns the heart state: 0, 1 for a broken heart, 2 for the finishing blow.
int strike(Call& call, json::object& raid, Amount damage, Amount remain, bool win) {
    // Shared by battleFinish and raidSweep, which have already checked that the player may act. It
    // settles the raid first, then the player's entry, then the pay.
    int64_t me = myId(call);
    bool mine = intAt(raid, "summon_player_id") == me;
    Amount before = big(raid["remain_hp"]), max = big(raid["max_hp"]);
    // The reported health is brought into range: a win means zero, and otherwise it may lie
    // neither below zero nor above what was left, so a fight cannot heal the boss.
    if (win) remain = Amount(0);
    if (remain.value() < 0) remain = Amount(0);
    if (remain.value() > before.value()) remain = before;
    // Takes the smaller of the stored and the computed hearts, so a broken heart does not come
    // back.
    int64_t heartsBefore = intAt(raid, "remain_heart_break"),
            heartsAfter = std::min(heartsBefore, heartsAt(remain, max));
    raid["remain_hp"] = remain.text();
    raid["remain_heart_break"] = heartsAfter;
    raid["is_battle"] = false;
    raid["battle_player_id"] = 0;
    bool finish = remain.value() <= 0;
    if (finish) raid["is_clear"] = true;
    // A first assist of the day in a raid counts against the daily assists that pay.
    auto& p = raidState(call);
    // Has to be asked before makeEntry, which creates the very entry it looks for.
    bool firstEntry = !entryOf(call, me, intAt(raid, "battle_id"));
    auto& e = makeEntry(call, me, raid);
    e["remain_battle_count"] = std::max<int64_t>(0, intAt(e, "remain_battle_count") - 1);
    e["damage"] = Amount(big(e["damage"]).number() + damage.number()).text();
    // The finishing blow outranks a broken heart when one fight does both.
    int state = finish ? 2 : heartsAfter < heartsBefore ? 1 : 0;
    if (state == 1) e["is_heart_break"] = true;
    if (state == 2) e["is_finish_attack"] = true;
    // Fights in the player's own raid pay every time. For assists the count rises with each newly
    // joined raid, paid or not. The fifth raid finds 4 and pays, and its second fight sees 5 and
    // pays too; the sixth finds 5, goes unpaid and raises the count to 6, so its next fight is
    // unpaid as well.
    bool paid = mine;
    if (!mine && firstEntry) {
        paid = intAt(p, "other_battle_count") < kAssistLimit;
        p["other_battle_count"] = intAt(p, "other_battle_count") + 1;
    } else if (!mine) {
        paid = intAt(p, "other_battle_count") <= kAssistLimit;
    }
    // The summoner's last own fight opens the raid to the others.
    if (mine && intAt(e, "remain_battle_count") == 0 && !finish) raid["can_assist"] = true;
    // A plain hit pays 200 familiar magicite; a broken heart or the finishing blow adds 500 to
    // that. Helping adds friend points, and the finishing blow gives a summon stone.
    if (paid) {
        call.grant("RaidPoint", 0, Amount(kBattleRaidPoint));
        addSeasonRaidPoints(call, kBattleRaidPoint);
        call.grant("FamiliarMagicite", 0, Amount(state ? 700 : 200));
        if (!mine) call.grant("FriendPoint", 0, Amount(kFriendPoint));
        if (state == 2) call.grant("SummonStone", 0, Amount(1));
    }
    call.count("RaidBattle");
    return state;
}

/// A clear of the player's own raid above the sweep record raises it.
bool raiseSweep(Call& call, const json::object& raid) {
    // Has to run after strike, which sets the clear. With a record of tier 2 level 30, clearing
    // that level again changes nothing while tier 3 level 1 raises it. Another player's raid does
    // not count.
    auto& p = raidState(call);
    int64_t tier = intAt(raid, "tier"), level = intAt(raid, "level");
    if (intAt(raid, "summon_player_id") != myId(call) || !raid.at("is_clear").as_bool()) return false;
    if (tier < intAt(p, "sweep_tier") || (tier == intAt(p, "sweep_tier") && level <= intAt(p, "sweep_level")))
        return false;
    p["sweep_tier"] = tier;
    p["sweep_level"] = level;
    return true;
}

void battleFinish(Call& call) {
    // The player must be the one marked as fighting. As strike removes the mark, the same fight
    // cannot be reported twice, and one freed by releaseStale is refused as well.
    auto& raid = mustRaid(call, call.integer("battle_id"));
    Amount damage = call.amount("damage"), remain = call.amount("remain_hp");
    bool win = call.flag("is_win");
    if (!raid.at("is_battle").as_bool() || intAt(raid, "battle_player_id") != myId(call))
        call.refuse(406, "invalid_state");
    if (damage.value() < 0) call.refuse(400, "invalid_damage");
    int state = strike(call, raid, damage, remain, win);
    bool raidSweep = raiseSweep(call, raid);
    // The raid is copied into the reply before putState, which may rebuild the list this reference
    // points into.
    call.reply["battle_raid_info"] = raid;
    call.reply["raid_battle_heart_state"] = std::to_string(state);
    call.reply["is_sweep_update"] = raidSweep;
    putState(call, call.reply);
}

void battleMember(Call& call) {
    auto& raid = mustRaid(call, call.integer("battle_id"));
    json::array list, views;
    // The summoner is named first even without an entry in the raid; fighters follow in the order
    // of their entries, each once.
    std::vector<int64_t> people{intAt(raid, "summon_player_id")};
    for (auto& e : entries(call)) {
        auto& o = e.as_object();
        if (intAt(o, "battle_id") != intAt(raid, "battle_id")) continue;
        list.push_back(o);
        if (std::find(people.begin(), people.end(), intAt(o, "player_id")) == people.end())
            people.push_back(intAt(o, "player_id"));
    }
    for (auto id : people) views.push_back(memberView(call, id));
    call.reply["player_raid_battle"] = std::move(list);
    call.reply["raid_member_view"] = std::move(views);
}

/// The outcome of one ended raid of the player's: its rewards, a new best after a clear at the best, and the raid
/// taken off the list. Returns whether it was won.
bool collect(Call& call, const json::object& raid) {
    // Erases the raid from the list at the end, so callers must pass a copy and not the listed
    // object itself.
    auto& p = raidState(call);
    bool won = raid.at("is_clear").as_bool();
    int64_t tier = intAt(raid, "tier"), level = intAt(raid, "level");
    if (won) {
        // A win at tier 2 level 30 pays 100 + 150 = 250 raid points and 2000 familiar magicite; a
        // loss at tier 2 pays 600 familiar magicite.
        int64_t points = clearPoint(tier, level);
        call.grant("RaidPoint", 0, Amount(points));
        addSeasonRaidPoints(call, points);
        call.grant("FamiliarMagicite", 0, Amount(1000 * tier));
        // Only a clear at exactly the present best opens the next step: tier 1 level 30 leads to
        // tier 2 level 1, while tier 3 level 30 stays where it is.
        if (tier == intAt(p, "tier") && level == intAt(p, "level")) {
            if (level < kRaidMaxLevel)
                p["level"] = level + 1;
            else if (tier < kMaxTier) {
                p["tier"] = tier + 1;
                p["level"] = 1;
            }
        }
    } else {
        call.grant("FamiliarMagicite", 0, Amount(300 * tier));
    }
    int64_t id = intAt(raid, "battle_id");
    auto& list = raids(call);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const json::value& r) { return intAt(r.as_object(), "battle_id") == id; }),
               list.end());
    return won;
}

// Own and ended raids alone can be collected.
void calculate(Call& call) {
    auto& raid = mustRaid(call, call.integer("battle_id"));
    if (intAt(raid, "summon_player_id") != myId(call)) call.refuse(406, "invalid_state");
    if (!ended(raid, call.now())) call.refuse(406, "raid_cannot_get_reward");
    // battleFinish accepts a report even after the raid's time has run out, so collecting waits
    // until a started fight has been reported or freed.
    if (raid.at("is_battle").as_bool()) call.refuse(406, "raid_already_battle");
    // Copied because collect erases the original, and the reply still needs it.
    json::object copy = raid;
    collect(call, copy);
    call.reply["calculate_raid_battle_info"] = std::move(copy);
    putState(call, call.reply);
}

void calculateAll(Call& call) {
    // The raids are copied out first, since collect erases from the list this loop walks through.
    // Those with a fight still marked are left for later.
    std::vector<json::object> done;
    for (auto& r : raids(call)) {
        auto& o = r.as_object();
        if (intAt(o, "summon_player_id") == myId(call) && ended(o, call.now()) && !o.at("is_battle").as_bool())
            done.push_back(o);
    }
    if (done.empty()) call.refuse(406, "no_reward");
    int wins = 0, losses = 0;
    // The conditional picks which counter goes up, so each raid is collected exactly once.
    for (auto& raid : done) (collect(call, raid) ? wins : losses) += 1;
    call.reply["win_count"] = wins;
    call.reply["lose_count"] = losses;
    putState(call, call.reply);
}

/// Draws `count` prizes of the player's grade; each search gives ten grade experience.
void draw(Call& call, int64_t count) {
    auto& p = raidState(call);
    for (int64_t n = 0; n < count; ++n) {
        // The grade is read again for each draw, so a rise in the middle of a batch already
        // improves the draws that follow.
        int64_t grade = std::clamp<int64_t>(intAt(p, "reward_grade"), 1, 3), total = 0;
        for (auto& z : kPrizes)
            if (z.grade == grade) total += z.weight;
        // The roll runs from 1 to the total, and the weights are taken off until it reaches zero
        // or less. In grade 1 a roll of 85 leaves 35, then 5, then -10, so the third prize, worth
        // 1000, is drawn.
        int64_t roll = call.chance().range(1, total);
        for (auto& z : kPrizes) {
            if (z.grade != grade) continue;
            roll -= z.weight;
            if (roll <= 0) {
                call.grant(z.type, z.id, Amount(z.value));
                break;
            }
        }
        // Experience beyond the threshold carries over. At 90 in grade 1 the next search reaches
        // 100, which gives grade 2 with 0 left. In the last grade the experience is held at 0.
        int64_t exp = intAt(p, "reward_exp") + 10, next = kGradeExp[grade - 1];
        if (next > 0 && exp >= next) {
            p["reward_grade"] = grade + 1;
            exp -= next;
        }
        p["reward_exp"] = next < 0 ? 0 : exp;
    }
    call.count("RaidSearchCount", count);
    call.reply["player_raid"] = p;
}

// Keeps a batch between 1 and 30, so the price worked out from it is positive and at most 3000
// raid points or 1500 cash.
int64_t searchCount(Call& call) {
    int64_t count = call.integer("count");
    if (count < 1 || count > 30) call.refuse(400, "invalid_count");
    return count;
}

// The points are spent before any prize is drawn; searchDia keeps the same order with cash.
void search(Call& call) {
    int64_t count = searchCount(call);
    call.spend("RaidPoint", 0, Amount(kSearchCost * count));
    draw(call, count);
}

void searchDia(Call& call) {
    int64_t count = searchCount(call);
    call.spend("Cash", 0, Amount(kSearchCostDia * count));
    draw(call, count);
}

// Three advert searches a day, at least ten minutes apart. Each one draws one prize more than the
// last, up to five. The daily reset clears the count and leaves this stack, so it carries on the
// next day.
void searchAdv(Call& call) {
    auto& p = raidState(call);
    if (intAt(p, "adv_search_count") >= kAdvSearches) call.refuse(406, "lack_count");
    if (call.now() < intAt(p, "adv_search_at") + kAdvSearchTick) call.refuse(406, "ad_cooldown");
    p["adv_search_count"] = intAt(p, "adv_search_count") + 1;
    p["adv_search_at"] = call.now();
    int64_t stack = std::min<int64_t>(intAt(p, "adv_search_stack") + 1, kAdvStack);
    p["adv_search_stack"] = stack;
    call.count("WatchAds");
    draw(call, stack);
}

void raidSweep(Call& call) {
    // An abandoned fight of the player's own would otherwise have the sweep refused as already in
    // battle.
    releaseStale(call);
    auto& raid = mustRaid(call, call.integer("battle_id"));
    int64_t me = myId(call);
    auto& p = raidState(call);
    if (ended(raid, call.now())) call.refuse(406, "raid_pass_time");
    if (raid.at("is_battle").as_bool()) call.refuse(406, "raid_already_battle");
    if (intAt(raid, "summon_player_id") != me && !raid.at("can_assist").as_bool()) call.refuse(406, "invalid_state");
    int64_t tier = intAt(raid, "tier"), level = intAt(raid, "level");
    // Tier first, then level, up to and including the record. A record of 0 and 0 allows no sweep,
    // as tiers start at 1.
    if (!(tier < intAt(p, "sweep_tier") || (tier == intAt(p, "sweep_tier") && level <= intAt(p, "sweep_level"))))
        call.refuse(406, "raid_cannnot_sweep_level");
    // A sweep uses up a fight from the same allowance as a real one, through strike.
    auto* e = entryOf(call, me, intAt(raid, "battle_id"));
    if (e && intAt(*e, "remain_battle_count") <= 0) call.refuse(406, "raid_no_entry_count");
    // A sweep deals a sixth of the boss's health.
    Amount before = big(raid["remain_hp"]), max = big(raid["max_hp"]);
    // The damage is capped by the health left. Three sweeps by the summoner take half of a full
    // boss, and one that takes the last health counts as the finishing blow, although the win flag
    // is false.
    Amount damage(std::min(before.value(), max.value() / 6.0));
    strike(call, raid, damage, Amount(before.value() - damage.value()), false);
    putState(call, call.reply);
}

// ---- the sample accounts ----

void makeRaid(json::object& account, SampleContext& sample) {
    // A veteran has one paid assist left today, the advert search ready again and the next stone
    // due in 40 minutes. The others start with full stones at tier 1 level 1 and can sweep
    // nothing.
    bool vet = sample.veteran();
    int64_t now = sample.now, seasonId = intAt(raidSeason(now), "id");
    account["player_raid"] = json::object{{"season_id", seasonId},
                                          {"tier", vet ? 3 : 1},
                                          {"level", vet ? 12 : 1},
                                          {"reward_grade", 1},
                                          {"reward_exp", vet ? 40 : 0},
                                          {"accumulate_raid_point", vet ? 1250 : 0},
                                          {"other_battle_count", vet ? kAssistLimit - 1 : 0},
                                          {"refresh_at", nextReset(now)},
                                          {"summon_stone", vet ? 2 : kStoneCap},
                                          {"last_summon_stone_at", vet ? now - 1200 : now},
                                          {"adv_summon_count", 0},
                                          {"adv_search_count", vet ? 1 : 0},
                                          {"adv_search_stack", vet ? 1 : 0},
                                          {"adv_search_at", vet ? now - 3600 : 0},
                                          {"sweep_tier", vet ? 2 : 0},
                                          {"sweep_level", vet ? 30 : 0}};
    // From here on the code needs the player, the purses and the pass rows already in the account,
    // so this sample has to come after those that write them.
    if (!vet) return;
    // The raid pass scores the season's raid points, as the raid's own record counts them.
    for (auto& pass : arrayAt(account, "player_pass_season"))
        if (intAt(pass.as_object(), "pass_id") == kRaidPass)
            pass.as_object()["score"] = intAt(objectAt(account, "player_raid"), "accumulate_raid_point");
    // Replaces the general amount makePlayer gave this purse; 1500 points pay for fifteen
    // searches.
    objectAt(account, "player_resource")["raid_point"] = 1500;
    auto& notes = objectAt(account, "_sandbox");
    int64_t me = intAt(objectAt(account, "player"), "id");
    json::array list, marks;
    // Adds one raid and the player's entry in it. The shares are parts of the full health: what
    // the boss has left and what the player has dealt. When they add up to less than one, as in
    // the raid with 0.45 and 0.3, the rest is not the player's.
    auto add = [&](int64_t id, int64_t tier, int64_t level, int boss, int64_t endAt, double share, bool clear,
                   bool assist, int64_t left, double dealt) {
        auto raid = newRaid(id, me, tier, level, boss, endAt);
        raid["season_id"] = seasonId;
        Amount hp = bossHp(tier, level);
        raid["remain_hp"] = Amount(hp.value() * share).text();
        raid["remain_heart_break"] = clear ? 0 : heartsAt(Amount(hp.value() * share), hp);
        raid["is_clear"] = clear;
        raid["can_assist"] = assist;
        marks.push_back(json::object{{"player_id", me},
                                     {"battle_id", id},
                                     {"remain_battle_count", left},
                                     {"damage", Amount(hp.value() * dealt).text()},
                                     {"is_heart_break", share < 0.67},
                                     {"is_finish_attack", clear},
                                     {"create_at", now - 7200}});
        list.push_back(std::move(raid));
    };
    // The current raid, one open to assists, one cleared and one whose time ran out, both waiting to be collected.
    add(1001, 3, 11, 1, now + 20 * 3600, 0.8, false, false, 2, 0.2);
    add(1002, 3, 10, kGoldBoss, now + 9 * 3600, 0.45, false, true, 0, 0.3);
    add(1003, 2, 30, 2, now + 2 * 3600, 0, true, true, 0, 0.6);
    add(1004, 3, 12, 1, now - 600, 0.3, false, true, 0, 0.4);
    notes["raids"] = std::move(list);
    notes["raid_entries"] = std::move(marks);
    // The last id used above, so that the next summon gets 1005 and does not repeat one.
    notes["raid_serial"] = 1004;
}

}  // namespace

// Registers the raid's tables, sample, currency, hooks and actions with the server.
void installRaid(Server& server) {
    server.table("raid", raidTables);
    server.sample(makeRaid);
    // Makes the stones a currency of the wallet while they stay in "player_raid". The balance is
    // read through raidState, so stones earned by waiting are counted.
    server.wallet().define("SummonStone",
                           {.balance = [](Call& call, int) { return Amount(intAt(raidState(call), "summon_stone")); },
                            .change =
                                [](Call& call, int, Amount d) {
                                    // raidState runs before the change, so with a full stock the
                                    // hour for the next stone starts at the moment of spending.
                                    // The change is signed and has no cap: a stone won at five
                                    // makes six.
                                    auto& p = raidState(call);
                                    p["summon_stone"] = intAt(p, "summon_stone") + d.whole();
                                },
                            .bean = [](Call& call, int) -> std::optional<json::value> { return raidState(call); }});
    // Clears the advert counters of the day; the assists follow their own reset time in raidState.
    // Accounts without a raid record are left alone.
    server.onNewDay([](Call& call) {
        if (!call.readAccount().contains("player_raid")) return;
        auto& p = call.state("player_raid");
        p["adv_summon_count"] = 0;
        p["adv_search_count"] = 0;
    });
    // Adds raid data to the replies of other pages after their own work is done. Calls without an
    // account or a raid record pass through unchanged.
    server.afterAction([](Call& call) {
        if (!call.hasAccount() || !call.readAccount().contains("player_raid")) return;
        const auto& action = call.action();
        if (action == "contents/worldmap_page") {
            call.reply["raid_season"] = raidSeason(call.now());
            call.reply["player_raid"] = raidState(call);
        } else if (action == "friend/friend_page") {
            // The raids the player's friends summoned, and the player's part in raids.
            friendRaid(call);
            // Gathered after friendRaid, so a raid it has just made is in the same reply.
            json::array theirs, mine;
            for (auto& r : raids(call)) {
                int64_t summoner = intAt(r.as_object(), "summon_player_id");
                for (auto& f : call.list("friend"))
                    if (f.is_object() && intAt(f.as_object(), "friend_id") == summoner) theirs.push_back(r);
            }
            for (auto& e : entries(call))
                if (intAt(e.as_object(), "player_id") == myId(call)) mine.push_back(e);
            call.reply["raid_battle_info_friend"] = std::move(theirs);
            call.reply["player_raid_battle_my_join"] = std::move(mine);
        } else if (action == "player/main" || action == "player/sync") {
            // Both replies say whether an outcome waits to be collected; the main one also carries
            // the raid record, with its stones brought up to date.
            call.reply["is_my_raid_finished"] = anyFinished(call);
            if (action == "player/main") call.reply["player_raid"] = raidState(call);
        }
    });
    server.on("raid/page", raidPage);
    server.on("raid/summon", summon);
    server.on("raid/battle_start", raidBattleStart);
    server.on("raid/battle_finish", battleFinish);
    server.on("raid/battle_member", battleMember);
    server.on("raid/calculate", calculate);
    server.on("raid/calculate_all", calculateAll);
    server.on("raid/search", search);
    server.on("raid/search_dia", searchDia);
    server.on("raid/search_adv", searchAdv);
    server.on("raid/sweep", raidSweep);
}

}  // namespace sandbox
