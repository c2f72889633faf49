// The wasteland of the game server: its tables, the weekly period with the player's best run, the fight's start and
// end, and the ship parts' upgrade, rolled here with the rank's three weights. A refusal changes nothing.
#include <algorithm>
#include <cmath>

#include "others/OtherPlayers.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Serves four requests on one account and fills its starting data. A fight is opened by
// wastelandBattleStart, which stores a battle id in the notes, and closed by wastelandBattleEnd,
// which accepts that id once, raises the period's level, keeps the record of a higher run and pays
// out. Both go through period first, so a level from an ended week is cleared before it is
// compared. Part upgrades read the same constexpr list that the tables are built from, and repeat
// the tables' weight formulas for the roll. References into the account are kept short, because
// adding a key can move its other values.
constexpr int kBossId = 100001;
constexpr int kBossMonster = 205;
// Ranks run from 0 (not owned) to 10. The tables hold a row for both ends, while an attempt at
// rank 10 is refused.
constexpr int kMaxRank = 10;
// The highest level a finished fight may claim, which also bounds its pay: at 100000 the cores
// come to 10 + 5 * 100000 = 500010.
constexpr int kMaxLevel = 100000;

/// A part: what it raises (or the feature it gives), for whom, and the player level it opens at.
struct Part {
    int id;
    const char* stat;
    // Must be a string and not null even for a part without a feature, since upgradeCorvaneParts
    // reads its first character to tell the two apart.
    const char* feature;
    const char* target;
    int unlockLevel;
    // Value gained per rank, multiplied by the rank without compounding: part 1 at rank 10 gives
    // 0.02 * 10 = 0.2.
    double perRank;
};

// Eleven parts, of which the list shows the first nine.
constexpr Part kWastelandParts[] = {
    {1, "Atk", "", "All", 1, 0.02},
    {2, "MaxHp", "", "All", 1, 0.02},
    {3, "Def", "", "All", 5, 0.02},
    {4, "AtkSpdRatio", "", "All", 10, 0.01},
    {5, "CritProb", "", "Melee", 15, 0.005},
    {6, "Atk", "", "Captain", 20, 0.03},
    {7, "Atk_StageBoss", "", "All", 25, 0.02},
    {8, "Penetration", "", "Range", 30, 0.02},
    {9, "", "IncMagiciteEarn", "", 40, 0.01},
    {10, "Atk_Stage", "", "All", 60, 0.01},
    {11, "Atk_StageMonster", "", "All", 90, 0.01},
};

// The price depends on the rank before the attempt: 300 to acquire a part, 2100 for the try from
// rank 9 to 10. The table also lists 2300 for rank 10, which is never charged.
int64_t coreCost(int rank) { return 300 + 200 * rank; }

// Builds one row per part and one per part and rank, 11 * 11 = 121 level rows, all from the part
// list, so a part added there shows up here by itself.
json::object wastelandTables() {
    json::array parts, levels;
    for (auto& p : kWastelandParts) {
        parts.push_back(json::object{{"id", p.id},
                                     {"unlock_level", p.unlockLevel},
                                     {"stat_type", p.stat},
                                     {"feature_type", p.feature},
                                     {"target", p.target}});
        for (int rank = 0; rank <= kMaxRank; ++rank) {
            // Acquiring always works; higher ranks are harder to raise and can fall.
            int up = rank == 0 ? 100 : std::max(20, 80 - 6 * rank);
            // Ranks 0 and 1 cannot fall, so a part once acquired never goes back to rank 0. From
            // rank 2 the weight grows by one per rank: 7 at rank 2, 14 at rank 9.
            int down = rank <= 1 ? 0 : 5 + rank;
            // The remainder, so that the three weights add up to 100. Rank 5 gives up 50, down 10
            // and keep 40; rank 10 gives 20, 15 and 65.
            int keep = rank == 0 ? 0 : 100 - up - down;
            levels.push_back(json::object{{"corvane_parts_id", p.id},
                                          {"level", rank},
                                          {"stat_value", p.perRank * rank},
                                          {"core_cost", coreCost(rank)},
                                          {"down_weight", down},
                                          {"keep_weight", keep},
                                          {"up_weight", up},
                                          {"down_level", std::max(0, rank - 1)}});
        }
    }
    json::array boss{json::object{{"id", kBossId},
                                  {"monster_id", kBossMonster},
                                  {"attribute", "Earth"},
                                  {"base_atk", 30},
                                  {"base_def", 0},
                                  {"base_life", 3000},
                                  {"base_penetration", 0},
                                  {"base_atkspd", 120},
                                  {"atk_cooltime", 2.5},
                                  {"base_crit_prob", 0},
                                  {"base_crit_mag", 1.5},
                                  {"base_crit_res", 0},
                                  {"base_resist_all", 0},
                                  {"base_resist_fire", 0},
                                  {"base_resist_water", 0},
                                  {"base_resist_earth", 0},
                                  {"base_resist_wind", 0},
                                  {"base_resist_debuff", 0},
                                  {"base_resist_cc", 0}}};
    return json::object{{"wasteland_model_set", json::object{{"boss_model", std::move(boss)},
                                                             {"parts_model", std::move(parts)},
                                                             {"parts_level_model", std::move(levels)}}}};
}

// The pointer leads into the constant list and stays valid for the whole run; an id outside the
// list gives null, which the caller has to test.
const Part* partOf(int64_t id) {
    for (auto& p : kWastelandParts)
        if (p.id == id) return &p;
    return nullptr;
}

/// The start of the next game week (Monday 06:00 server time).
/// The player's period; a new one starts, unfought, once the last has ended.
json::object& period(Call& call) {
    auto& w = call.state("player_wasteland");
    // The end counts as already over: at the very second of refresh_at a new week begins. The next
    // end is worked out from now and not from the old end, so an account away for several weeks
    // catches up in one step.
    if (intAt(w, "refresh_at") <= call.now()) {
        w["wasteland_level"] = 0;
        w["refresh_at"] = ServerClock::nextWeekStart(call.now());
    }
    return w;
}

// Made up from the rank alone: the id is 50000 + rank, and name, guild, level and look are derived
// from that id. Damage follows the level, so rank 1 at level 55 shows 5500000, sent as text.
json::object rankRow(int rank, int64_t level) {
    int64_t id = 50000 + rank;
    return json::object{{"player_id", id},
                        {"name", playerName(id)},
                        {"guild_name", rankedGuildOfPlayer(id).name},
                        {"level", playerLevelOf(id)},
                        {"captain_view", playerLookOf(id)},
                        {"rank", rank},
                        {"tag", playerTagOf(id)},
                        {"player_frame", rank <= 3 ? "frame_gold" : "frame_basic"},
                        {"week_level", level},
                        {"week_damage", std::to_string(100000LL * level)}};
}

void wastelandPage(Call& call) {
    call.reply["player_wasteland"] = period(call);
    json::array rows;
    // Five rows with levels 55, 50, 45, 40 and 35, the same for every player and week.
    for (int rank = 1; rank <= 5; ++rank) rows.push_back(rankRow(rank, 60 - 5 * rank));
    call.reply["rank_wasteland_all"] = std::move(rows);
    // Both are copies, not references, because the second lookup may add a key to the account and
    // move what the first one returned.
    json::object me = call.state("player");
    json::object best = call.state("player_wasteland_party");
    call.reply["rank_wasteland_player"] = json::object{{"player_id", intAt(me, "id")},
                                                       {"name", textAt(me, "name")},
                                                       {"guild_name", textAt(me, "guild_name")},
                                                       {"level", intAt(me, "level")},
                                                       {"rank", 0},
                                                       {"tag", intAt(me, "tag")},
                                                       {"player_frame", "frame_basic"},
                                                       {"week_level", intAt(best, "wasteland_level")},
                                                       {"week_damage", textAt(best, "best_damage", "0")}};
}

// The new id replaces any open one, so a fight started earlier and never ended can no longer be
// closed. The serial is kept apart from the open id because the end sets the latter to 0; without
// it the numbering would start over and ids would repeat.
void wastelandBattleStart(Call& call) {
    period(call);
    // Taken only after period has run, which may touch the account, and not used again after the
    // count below.
    auto& notes = call.notes();
    int64_t id = intAt(notes, "wasteland_battle_serial") + 1;
    notes["wasteland_battle_serial"] = id;
    notes["wasteland_battle_id"] = id;
    call.count("WastelandBattle");
    call.reply["player_wasteland"] = call.state("player_wasteland");
    call.reply["wasteland_battle_id"] = id;
}

// Turns a damage sent as text into an Amount. The function has no return after its handlers, so it
// relies on refuse not coming back.
Amount damageOf(Call& call, const char* field) {
    auto text = call.text(field);
    try {
        double v = std::stod(text);
        // stod also accepts "nan" and "inf", hence the test for a finite value beside the one for
        // a negative number. Zero is allowed.
        if (!std::isfinite(v) || v < 0) call.refuse(400, "invalid_damage");
        return Amount(v);
    } catch (const std::invalid_argument&) {
        call.refuse(400, "invalid_damage");
    } catch (const std::out_of_range&) {
        call.refuse(400, "invalid_damage");
    }
}

// Returns a copy, or an empty object when the player has no such hero; runRecord uses that
// emptiness to mark an unfilled slot.
json::object heroRowOf(Call& call, int64_t id) {
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == id) return h.as_object();
    return {};
}

/// The wasteland party as the best-run record keeps it: each slot's hero as it is now, with its damage.
json::object runRecord(Call& call, int64_t level, const Amount (&damages)[6], int64_t bestHero, Amount best,
                       Amount captain) {
    json::array party;
    // Only the first party of this type is used below. With none, all six ids become 0 and the
    // record has empty slots.
    for (auto& p : call.list("party"))
        if (textAt(p.as_object(), "type") == "Wasteland") party.push_back(p);
    json::object record{{"wasteland_level", level},
                        {"best_damage_hero_id", bestHero},
                        {"best_damage", best.text()},
                        {"captain_damage", captain.text()}};
    for (int i = 0; i < 6; ++i) {
        int64_t id = party.empty() ? 0 : intAt(party[0].as_object(), "hero_" + std::to_string(i + 1));
        auto hero = heroRowOf(call, id);
        // A slot whose hero is not found is written as all zeros, even if a damage was sent for
        // it. A hero that is owned but has no stored level counts as level 1.
        record["hero_" + std::to_string(i + 1)] = json::object{{"hero_id", hero.empty() ? 0 : id},
                                                               {"grade", intAt(hero, "grade")},
                                                               {"awake", intAt(hero, "awake")},
                                                               {"level", intAt(hero, "level", hero.empty() ? 0 : 1)},
                                                               {"damage", hero.empty() ? "0" : damages[i].text()}};
    }
    return record;
}

/// The levels reached pay cores, magicite and essence; a better run than the best replaces its record.
void wastelandBattleEnd(Call& call) {
    int64_t battleId = call.integer("battle_id"), level = call.integer("level");
    auto& notes = call.notes();
    // The test for an id below 1 matters because 0 is the stored value for "no open fight";
    // without it a request with id 0 would match and be paid.
    if (battleId < 1 || intAt(notes, "wasteland_battle_id") != battleId) call.refuse(406, "invalid_battle");
    if (level < 0 || level > kMaxLevel) call.refuse(406, "invalid_level");
    Amount damages[6];
    // All remaining input is read and checked before the notes change, so a malformed damage
    // leaves the fight open and it can still be ended properly.
    for (int i = 0; i < 6; ++i) damages[i] = damageOf(call, ("damage_" + std::to_string(i + 1)).c_str());
    Amount best = damageOf(call, "best_damage"), captain = damageOf(call, "captain_damage");
    int64_t bestHero = call.integer("best_damage_hero_id");
    // Closes the fight ahead of the pay, so that sending the same end again is refused and nothing
    // is granted twice.
    notes["wasteland_battle_id"] = 0;
    {
        auto& w = period(call);
        // The period's level never goes down within a week and is at least 1 after any finished
        // fight, even one that reached level 0.
        w["wasteland_level"] = std::max(intAt(w, "wasteland_level"), std::max<int64_t>(level, 1));
    }
    // Each lookup anew: adding a key to the account may move the others.
    bool better = call.state("player_wasteland_party").empty() ||
                  level > intAt(call.state("player_wasteland_party"), "wasteland_level");
    // An equal level keeps the older record, whatever the damage. The new record is finished
    // before its place is looked up, so no reference is held while the party and the heroes are
    // read.
    if (better) {
        auto record = runRecord(call, level, damages, bestHero, best, captain);
        call.state("player_wasteland_party") = std::move(record);
    }
    // Paid for every finished fight, better or not. Level 12 gives 70 cores, 13000 magicite and 44
    // essence; level 0 still gives 10, 1000 and 20.
    call.grant("Core", 0, Amount(10 + 5 * level));
    call.grant("Magicite", 0, Amount(1000.0 * static_cast<double>(level + 1)));
    call.grant("Essence", 0, Amount(20 + 2 * level));
    call.reply["player_wasteland"] = call.state("player_wasteland");
    call.reply["player_wasteland_party"] = call.state("player_wasteland_party");
}

// Points into the account's own list, so the result must be looked up again after anything that
// may grow or move that list.
json::object* ownedPart(Call& call, int64_t id) {
    for (auto& p : call.list("corvane_parts"))
        if (intAt(p.as_object(), "corvane_parts_id") == id) return &p.as_object();
    return nullptr;
}

/// One attempt on a part: its rank's cost in cores, then the roll of the rank's weights.
void upgradeCorvaneParts(Call& call) {
    int64_t id = call.integer("corvane_parts_id");
    const Part* part = partOf(id);
    // The code below uses part without another test, so it too depends on refuse not returning.
    if (!part) call.refuse(406, "not_found_corvane_parts");
    auto* owned = ownedPart(call, id);
    int rank = owned ? static_cast<int>(intAt(*owned, "level")) : 0;
    // The player level is asked for only when acquiring; a part already owned can be raised
    // without it.
    if (!owned && intAt(call.state("player"), "level") < part->unlockLevel) call.refuse(406, "corvane_parts_lock");
    if (rank >= kMaxRank) call.refuse(406, "corvane_parts_max_level");
    // Charged after the last check and before the roll, so an attempt that keeps or loses the rank
    // costs as much as a success.
    call.spend("Core", 0, Amount(coreCost(rank)));
    // The same formulas as in wastelandTables. Change both together, or the weights shown to the
    // player differ from those rolled.
    int up = rank == 0 ? 100 : std::max(20, 80 - 6 * rank);
    int down = rank <= 1 ? 0 : 5 + rank;
    int64_t roll = call.chance().range(1, 100);
    // The roll's range is cut into up, then down, then keep. At rank 5 a roll of 1 to 50 gives
    // rank 6, 51 to 60 rank 4, and 61 to 100 stays at 5.
    int next = roll <= up ? rank + 1 : roll <= up + down ? rank - 1 : rank;
    if (!owned) {
        call.list("corvane_parts").push_back(json::object{{"corvane_parts_id", id}, {"level", next}});
        call.count("CorvanePartsUnlock");
    }
    // Found again: counting may have added keys to the account and moved the list.
    owned = ownedPart(call, id);
    (*owned)["level"] = next;
    call.reply["corvane_parts"] = *owned;
    // Sent with the value at the new rank, whether it rose or fell: part 9 at rank 4 replies
    // IncMagiciteEarn with 0.04.
    if (*part->feature) {
        call.reply["corvane_parts_feature_data"] = json::object{{part->feature, part->perRank * next}};
    }
}

// A new account gets an unfought week and no best run, so its first finished fight is recorded
// whatever its level.
void makeWasteland(json::object& account, SampleContext& sample) {
    if (!sample.veteran()) {
        account["player_wasteland"] =
            json::object{{"wasteland_level", 0}, {"refresh_at", ServerClock::nextWeekStart(sample.now)}};
        account["corvane_parts"] = json::array{};
        return;
    }
    // The veteran's week ends two hours after the account is made, so the roll-over in period can
    // be seen soon.
    account["player_wasteland"] = json::object{{"wasteland_level", 12}, {"refresh_at", sample.now + 2 * 3600}};
    account["corvane_parts"] = json::array{json::object{{"corvane_parts_id", 1}, {"level", 3}},
                                           json::object{{"corvane_parts_id", 4}, {"level", 2}}};
    json::object record{
        {"wasteland_level", 12}, {"best_damage_hero_id", 2}, {"best_damage", "48000"}, {"captain_damage", "21000"}};
    const int64_t damage[6] = {52000, 96000, 41000, 30500, 27000, 18800};
    // The six slots vary by formula: grades run 3, 4, 5, 3, 4, 5 and levels fall from 40 to 25 in
    // steps of 3.
    for (int i = 0; i < 6; ++i)
        record["hero_" + std::to_string(i + 1)] = json::object{{"hero_id", i + 1},
                                                               {"grade", 3 + i % 3},
                                                               {"awake", 0},
                                                               {"level", 40 - 3 * i},
                                                               {"damage", std::to_string(damage[i])}};
    account["player_wasteland_party"] = std::move(record);
}

}  // namespace

void installDungeonWasteland(Server& server) {
    server.table("wasteland", wastelandTables);
    server.sample(makeWasteland);
    server.on("wasteland/page", wastelandPage);
    server.on("wasteland/battle_start", wastelandBattleStart);
    server.on("wasteland/battle_end", wastelandBattleEnd);
    server.on("wasteland/upgrade_corvane_parts", upgradeCorvaneParts);
}

}  // namespace sandbox
