// The level tower's actions of the game server: the ladder's fights, the idle store's preview, the laboratory, the
// ranking, the shop and the daily magicite chests, and the level tower of the sample accounts. The servers count
// the idle income and hold the researches; a refusal changes nothing.
#include <algorithm>
#include <string>

#include "ranking/RankingRows.h"
#include "towers/TowerRules.h"

namespace sandbox {
namespace {

// Sent with each started fight; the table's const_view holds its own 90 under
// battle_duration_seconds, so a change here has to be made there as well.
constexpr int kLevelTowerBattleSeconds = 90;
// Eight hours, 28800 seconds, the same figure as initial_max_afk_duration in the table. It bounds
// the idle preview, sets when the idle red dot lights and is stored in the sample accounts.
constexpr int64_t kIdleCapSeconds = 8 * 3600;
// Paid per chest, for the day's chests and the owed ones alike: two chests pay 10000.
constexpr int64_t kChestMagicite = 5000;

// The table is wrapped in one outer key, which levelTowerTable() has to keep for the lookups here
// to work.
const json::object& levelTable(Call& call) { return call.table("level_tower").at("level_tower_model_set").as_object(); }
// Hands out a reference, so writes through it land in the account's state; the next helper does
// the same for the daily part.
json::object& levelTower(Call& call) { return call.state("player_level_tower"); }
json::object& levelTowerDaily(Call& call) { return call.state("player_level_tower_daily"); }

// Takes the first row whose key equals the value, by a linear scan. The result points into the
// shared table and is null when no row matches, so callers test it before use.
const json::object* levelTowerRowOf(Call& call, const char* list, const char* key, int64_t value) {
    for (auto& row : levelTable(call).at(list).as_array())
        if (intAt(row.as_object(), key) == value) return &row.as_object();
    return nullptr;
}

/// The day of the game's calendar; the wallet of an earlier day turns into make-up chests owed.
int64_t businessDate(Call& call) { return ServerClock::dayOf(call.now()); }

// Bands include both ends: floor 29 gives one chest, 30 gives two and 80 gives three. A best floor
// of 0 lies in no band and gives 0, so an account that has cleared nothing has no chest.
int chestsOfFloor(Call& call, int64_t floor) {
    for (auto& row : levelTable(call).at("daily_magicite_chest_count").as_array()) {
        auto& r = row.as_object();
        if (intAt(r, "min_floor") <= floor && floor <= intAt(r, "max_floor"))
            return static_cast<int>(intAt(r, "daily_magicite_chest_count"));
    }
    return 0;
}

/// A new day: yesterday's unclaimed chest is owed as a make-up chest, today's wallet starts empty.
void rollDay(Call& call) {
    auto& d = levelTowerDaily(call);
    int64_t today = businessDate(call);
    // Makes repeated calls on the same day harmless, which lets several handlers roll the day
    // first without adding a debt twice.
    if (intAt(d, "business_date") == today) return;
    // Worked out before the date and the claim flag are overwritten below, as it needs the old
    // day's values. A date of 0 means no earlier day was recorded, and without a cleared floor
    // there was no chest to miss.
    bool missed = intAt(d, "business_date") > 0 && intAt(d, "daily_claimed") == 0 &&
                  intAt(levelTower(call), "max_cleared_floor") > 0;
    d["pending_makeup_chest_count"] = intAt(d, "pending_makeup_chest_count") + (missed ? 1 : 0);
    d["business_date"] = today;
    d["magicite_chest_open_count"] = 0;
    d["daily_claimed"] = 0;
}

// The one gate for both kinds of chest and for the claimable mark, so the page and the claims
// agree.
bool mineCleared(Call& call) { return intAt(call.state("player_magicite_mine"), "stage") >= 1; }

// Expects the day to be rolled already, otherwise it reports on the previous day's claim flag.
json::object chestInfo(Call& call) {
    auto& d = levelTowerDaily(call);
    int64_t best = intAt(levelTower(call), "max_cleared_floor");
    int limit = chestsOfFloor(call, best);
    bool claimed = intAt(d, "daily_claimed") == 1;
    // All or nothing, because a claim opens the whole day's chests together: with a best floor of
    // 35 this is 2 before the claim and 0 after it. Reaching a higher band after the claim raises
    // the limit but brings nothing more that day.
    int remain = claimed ? 0 : limit;
    return json::object{{"remain_count", remain},
                        {"daily_limit", limit},
                        {"mine_stage", intAt(call.state("player_magicite_mine"), "stage")},
                        {"max_cleared_floor", best},
                        {"single_magicite_reward", kChestMagicite},
                        {"claimable", remain > 0 && mineCleared(call)},
                        {"next_reset_at", ServerClock::nextDayStart(call.now())},
                        {"pending_makeup_chest_count", intAt(d, "pending_makeup_chest_count")},
                        {"daily_claimed", claimed ? 1 : 0}};
}

/// The floor to fight next, or null above the ladder's top.
json::value nextFloor(Call& call) {
    // Progress is one number, so the next floor is the best plus one: 9 leads to the row of floor
    // 10, while 120 asks for 121, which has no row.
    const auto* row = levelTowerRowOf(call, "floor", "id", intAt(levelTower(call), "max_cleared_floor") + 1);
    return row ? json::value(*row) : json::value(nullptr);
}

/// Whether a requirement of the level tower's kinds is met by the account.
bool objectiveMet(Call& call, const std::string& objective, int64_t value) {
    // An empty kind or a value below 1 stands for no requirement, the form the table and the shop
    // use for open entries.
    if (objective.empty() || value < 1) return true;
    if (objective == "LevelTowerFloor") return intAt(levelTower(call), "max_cleared_floor") >= value;
    if (objective == "PlayerLevelTotal") return intAt(call.state("player"), "level") >= value;
    if (objective == "IdleLevelTotal") return intAt(levelTower(call), "idle_level") >= value;
    // An unknown kind counts as unmet, so a new kind in the table or the shop stays locked until
    // it gets a branch above.
    return false;
}

// Reads the daily state through chestInfo, so the page rolls the day before calling it.
json::object redDot(Call& call) {
    auto& t = levelTower(call);
    int64_t idle = call.now() - intAt(t, "idle_settle_at");
    // Milestones lie five levels apart, so the next one is the claimed level plus five. With 5
    // claimed it looks for level 10, and idle level 6 lights no dot. After the last milestone at
    // 30 there is no row, and the null test below turns the dot off.
    const auto* milestone = levelTowerRowOf(call, "idle_milestone", "level", intAt(t, "milestone_claimed_level") + 5);
    return json::object{
        {"has_level_tower_idle_full", idle >= kIdleCapSeconds},
        {"has_level_tower_idle_milestone", milestone && intAt(t, "idle_level") >= intAt(*milestone, "level")},
        {"has_level_tower_pass_reward", false},
        {"has_level_tower_magicite_chest", json::value(chestInfo(call).at("claimable"))}};
}

void levelTowerPage(Call& call) {
    // Comes before the reply is filled, so that the daily record and the chest dot both speak of
    // today.
    rollDay(call);
    call.reply["player_level_tower"] = levelTower(call);
    call.reply["player_level_tower_daily"] = levelTowerDaily(call);
    call.reply["laboratory_list"] = call.list("player_level_tower_laboratory");
    call.reply["red_dot"] = redDot(call);
    call.reply["next_floor"] = nextFloor(call);
}

/// The next floor's fight, when its requirement is met.
void levelTowerAttackStart(Call& call) {
    // The value is not used: the floor to fight follows from the account's own progress.
    call.integer("floor");
    auto next = nextFloor(call);
    // The lines below rely on refuse() not returning, since a null has no object to read.
    if (next.is_null()) call.refuse(406, "level_tower_max_floor");
    auto& floor = next.as_object();
    if (!objectiveMet(call, textAt(floor, "objective"), intAt(floor, "objective_value")))
        call.refuse(406, "level_tower_floor_locked");
    auto& t = levelTower(call);
    auto& notes = call.notes();
    // Ids count up from 1 and the serial is kept in the notes, which leaves 0 free to mean that no
    // fight is open. Starting again replaces the open id, so a report for the earlier fight no
    // longer matches.
    int64_t id = intAt(notes, "level_tower_battle_serial") + 1;
    notes["level_tower_battle_serial"] = id;
    t["battle_id"] = id;
    // The floor is fixed here and read back at the end, so the report itself does not name one.
    t["battle_floor"] = intAt(floor, "id");
    call.reply["player_level_tower"] = t;
    call.reply["battle_id"] = id;
    call.reply["battle_duration_seconds"] = kLevelTowerBattleSeconds;
}

/// The report of the open fight: a win clears its floor and pays the floor's rewards.
void levelTowerAttackEnd(Call& call) {
    int64_t battleId = call.integer("battle_id");
    bool win = call.flag("is_win");
    int64_t clearMs = call.integer("clear_ms");
    auto& t = levelTower(call);
    // The test below 1 matters because a closed fight is stored as 0: without it a report with id
    // 0 would match an account that has no fight open.
    if (battleId < 1 || intAt(t, "battle_id") != battleId) call.refuse(406, "invalid_battle");
    int64_t floor = intAt(t, "battle_floor");
    // Only the floor right above the best counts, so progress moves one step at a time and a
    // floor's reward is paid once. A loss skips this block and still closes the fight.
    if (win && floor == intAt(t, "max_cleared_floor") + 1) {
        t["max_cleared_floor"] = floor;
        t["max_floor_cleared_at"] = call.now();
        t["max_floor_clear_ms"] = clearMs;
        // The reward row holds three numbered slots, read by building their key names. Floor 10
        // pays 200 LevelEssence, 2 AfkCore and 100 Cash.
        if (const auto* reward = levelTowerRowOf(call, "floor_reward", "floor", floor))
            for (int k = 1; k <= 3; ++k) {
                std::string type = textAt(*reward, ("reward_type_" + std::to_string(k)).c_str());
                int64_t amount = intAt(*reward, ("reward_amount_" + std::to_string(k)).c_str());
                // On floors that are not a multiple of ten the third slot has the type "None" with
                // amount 0; the amount test is what skips it.
                if (!type.empty() && amount > 0)
                    call.grant(type, static_cast<int>(intAt(*reward, ("reward_id_" + std::to_string(k)).c_str())),
                               Amount(amount));
            }
    }
    // Cleared after a win and a loss alike, so sending the same report twice is refused the second
    // time.
    t["battle_id"] = 0;
    t["battle_floor"] = 0;
    // Filled after the grants, because the LevelEssence and AfkCore balances live in this same
    // record and the reply should show them as paid.
    call.reply["player_level_tower"] = t;
}

/// What the idle store holds now, from the rates of the idle level and the time since the last collection.
void idleInfo(Call& call) {
    // Only a preview: neither the settle time nor a balance is changed, so asking repeatedly is
    // free of effects.
    auto& t = levelTower(call);
    // A settle time ahead of the clock counts as no time passed instead of giving negative income.
    int64_t elapsed = std::max<int64_t>(0, call.now() - intAt(t, "idle_settle_at"));
    int64_t counted = std::min(elapsed, kIdleCapSeconds);
    // An idle level below 1 is read as level 1. A level without a row in the table earns nothing,
    // as both rates then fall back to 0.
    const auto* rate = levelTowerRowOf(call, "idle", "level", std::max<int64_t>(1, intAt(t, "idle_level")));
    int64_t magicite = rate ? intAt(*rate, "magicite_essence_per_hour") : 0;
    int64_t level = rate ? intAt(*rate, "level_essence_per_hour") : 0;
    call.reply["player_level_tower"] = t;
    // Rates are multiplied before the division by 3600, so parts of an hour count and only the
    // final fraction is dropped. At level 6 after 5400 seconds this gives 66 * 5400 / 3600 = 99
    // magicite essence and 150 * 5400 / 3600 = 225 level essence. elapsed_seconds stays uncapped,
    // while the pending sums use the capped time.
    call.reply["idle_preview"] =
        json::object{{"cap_seconds", kIdleCapSeconds},
                     {"pending_magicite_essence", std::to_string(magicite * counted / 3600)},
                     {"pending_level_essence", std::to_string(level * counted / 3600)},
                     {"elapsed_seconds", elapsed},
                     {"per_hour", json::object{{"level", intAt(t, "idle_level")},
                                               {"magicite_essence_per_hour", std::to_string(magicite)},
                                               {"level_essence_per_hour", std::to_string(level)}}}};
}

void laboratoryPage(Call& call) {
    auto& labs = call.list("player_level_tower_laboratory");
    json::value running = nullptr;
    for (auto& row : labs) {
        auto& r = row.as_object();
        // A research ending at this very second is no longer running. If several were running, the
        // last in the list would be the one reported.
        if (intAt(r, "research_finish_at") > call.now()) running = r;
    }
    call.reply["laboratory_list"] = labs;
    // The key is left out when nothing runs, rather than sent as null.
    if (!running.is_null()) call.reply["researching"] = running;
}

void chestPage(Call& call) {
    // Without this the page would still show the claim state of the last visited day.
    rollDay(call);
    call.reply["player_level_tower_daily"] = levelTowerDaily(call);
    call.reply["chest_info"] = chestInfo(call);
    call.reply["player_level_tower"] = levelTower(call);
}

/// Every chest of the day at once: magicite for each, once a day, once the magicite mine is cleared.
void chestOpen(Call& call) {
    // Yesterday's claim flag has to be cleared first, or today's chests would be refused as
    // already taken.
    rollDay(call);
    if (!mineCleared(call)) call.refuse(406, "magicite_mine_not_cleared");
    auto info = chestInfo(call);
    int64_t count = intAt(info, "remain_count");
    // Covers both ways of having none: the day's claim is done, or no floor has been cleared yet.
    if (count < 1) call.refuse(406, "level_tower_magicite_chest_limit");
    // For a best floor of 30 this is 5000 * 2 = 10000 in one grant.
    call.grant("Magicite", 0, Amount(kChestMagicite * count));
    auto& d = levelTowerDaily(call);
    d["daily_claimed"] = 1;
    d["magicite_chest_open_count"] = intAt(d, "magicite_chest_open_count") + count;
    call.reply["player_level_tower_daily"] = d;
    call.reply["player_level_tower"] = levelTower(call);
    call.reply["claim_count"] = count;
}

/// The chests owed from earlier days, all at once; none owed claims nothing.
void chestMakeup(Call& call) {
    // Rolling first can add the chest missed on the last recorded day, which this same call then
    // pays out.
    rollDay(call);
    auto& d = levelTowerDaily(call);
    // Copied, since the stored count is set to 0 before the reply reports how many were claimed.
    int64_t owed = intAt(d, "pending_makeup_chest_count");
    if (owed > 0 && mineCleared(call)) {
        call.grant("Magicite", 0, Amount(kChestMagicite * owed));
        d["pending_makeup_chest_count"] = 0;
    } else {
        // Only the reported number becomes 0. When the mine is not cleared, the debt stays in the
        // account for a later call.
        owed = 0;
    }
    call.reply["player_level_tower_daily"] = d;
    call.reply["player_level_tower"] = levelTower(call);
    call.reply["claim_count"] = owed;
}

/// The ladder's ranking: rivals above the player by their best floors, and the player's own row.
void levelTowerRankList(Call& call) {
    // The offset is a rank starting at 1, not an index from 0; smaller values are raised to 1.
    int64_t offset = std::max<int64_t>(1, call.integer("offset"));
    int64_t count = std::clamp<int64_t>(call.integer("count"), 1, 100);
    auto& t = levelTower(call);
    int64_t best = intAt(t, "max_cleared_floor");
    json::array rows;
    // At most 30 rows leave here even if more are asked for: offset 31 with count 50 gives ranks
    // 31 to 60.
    for (int64_t rank = offset; rank < offset + std::min<int64_t>(count, 30); ++rank) {
        auto row = rankingRival(static_cast<int>(rank));
        // Rivals are computed from their rank, so the same rank shows the same floor on each
        // request. Floors fall by three a rank, from 117 at rank 1 to 3 at rank 39, and stay at 1
        // from rank 40 on.
        int64_t floor = std::max<int64_t>(1, 120 - 3 * rank);
        row["max_cleared_floor"] = floor;
        row["score"] = floor;
        row["time_score"] = 60000 + 1000 * rank;
        row["max_floor_cleared_at"] = call.now() - 3600 * rank;
        row["max_floor_clear_ms"] = 30000 + 500 * rank;
        rows.push_back(std::move(row));
    }
    // The player's rank comes from the best floor by formula: floor 9 gives rank 191. Without a
    // cleared floor the rank is 0.
    auto me = rankingMine(call, best > 0 ? std::max<int64_t>(1, 200 - best) : 0);
    me["max_cleared_floor"] = best;
    me["score"] = best;
    me["time_score"] = intAt(t, "max_floor_clear_ms");
    me["max_floor_cleared_at"] = intAt(t, "max_floor_cleared_at");
    me["max_floor_clear_ms"] = intAt(t, "max_floor_clear_ms");
    call.reply["rank_list"] = std::move(rows);
    call.reply["rank_self"] = std::move(me);
    call.reply["rank_group"] = 1;
    call.reply["rank_type"] = "floor";
}

// One shop entry. A limit of 0 means no limit, and an empty objective means the entry is open to
// everyone; costValue and rewardValue are for a single purchase.
struct Good {
    int id;
    const char* reward;
    int rewardId, rewardValue;
    const char* cost;
    int64_t costValue;
    int limit;
    const char* objective;
    int objectiveValue;
};
// The id is also the key of the stored purchase count, so giving an old id to another good would
// hand it the old tally. Five purchases of the first entry cost 1500 LevelEssence and pay 100000
// Magicite.
constexpr Good kGoods[] = {{1, "Magicite", 0, 20000, "LevelEssence", 300, 5, "", 0},
                           {2, "AwakenStone", 0, 5, "LevelEssence", 800, 3, "", 0},
                           {3, "Cash", 0, 100, "AfkCore", 5, 2, "LevelTowerFloor", 10},
                           {4, "RandomEquipment", 4, 1, "AfkCore", 3, 0, "", 0},
                           {5, "SummonStone", 0, 2, "LevelEssence", 1500, 1, "LevelTowerFloor", 30}};

// Joins the fixed goods with the account's tallies from the notes, keyed by the id as text. In the
// rows buy_count carries the limit, and bought_count what the account has bought so far.
json::array shopList(Call& call) {
    auto& bought = objectAt(call.notes(), "level_tower_shop");
    json::array rows;
    for (auto& g : kGoods)
        rows.push_back(json::object{{"id", g.id},
                                    {"reward_type", g.reward},
                                    {"reward_id", g.rewardId},
                                    {"reward_value", g.rewardValue},
                                    {"cost_type", g.cost},
                                    {"cost_id", 0},
                                    {"cost_value", g.costValue},
                                    {"buy_count", g.limit},
                                    {"objective", g.objective},
                                    {"objective_value", g.objectiveValue},
                                    {"bought_count", intAt(bought, std::to_string(g.id).c_str())}});
    return rows;
}

void levelTowerShopPage(Call& call) {
    call.reply["shop_list"] = shopList(call);
    call.reply["player_level_tower"] = levelTower(call);
}

void levelTowerShopBuy(Call& call) {
    int64_t shopId = call.integer("shop_id"), count = call.integer("buy_count");
    // The bounds keep the multiplied price and reward small and rule out a zero or negative
    // purchase, which would turn the cost around.
    if (count < 1 || count > 100) call.refuse(406, "invalid_count");
    const Good* good = nullptr;
    for (auto& g : kGoods)
        if (g.id == shopId) good = &g;
    if (!good) call.refuse(406, "level_tower_shop_not_found");
    auto& bought = objectAt(call.notes(), "level_tower_shop");
    std::string key = std::to_string(good->id);
    // The limit is tested on the total after this purchase: with a limit of 3 and 2 bought, one
    // more passes and two are refused.
    if (good->limit > 0 && intAt(bought, key.c_str()) + count > good->limit)
        call.refuse(406, "level_tower_shop_buy_limit");
    if (!objectiveMet(call, good->objective, good->objectiveValue)) call.refuse(406, "level_tower_floor_not_reached");
    // Paying comes before the grant and the tally, so a refusal at this step leaves nothing
    // granted or counted.
    call.spend(good->cost, 0, Amount(good->costValue * count));
    call.grant(good->reward, good->rewardId, Amount(static_cast<int64_t>(good->rewardValue) * count));
    bought[key] = intAt(bought, key.c_str()) + count;
    // Built after the tally is written, so the list already shows the new bought_count.
    call.reply["shop_list"] = shopList(call);
    call.reply["player_level_tower"] = levelTower(call);
}

/// The veteran has cleared nine floors, runs a research, has a chest to claim and idle time past the minimum.
void sampleLevelTower(json::object& account, SampleContext& s) {
    bool vet = s.veteran();
    // The veteran's 5400 idle seconds lie above the table's 600-second minimum and well under the
    // eight-hour cap. Idle level 6 with milestone 5 claimed leaves the milestone dot dark. Other
    // accounts start at idle level 1 with the idle clock set to now.
    account["player_level_tower"] = json::object{{"player_id", 0},
                                                 {"max_cleared_floor", vet ? 9 : 0},
                                                 {"max_floor_cleared_at", vet ? s.now - 86400 : 0},
                                                 {"max_floor_clear_ms", vet ? 41250 : 0},
                                                 {"idle_level", vet ? 6 : 1},
                                                 {"idle_settle_at", s.now - (vet ? 5400 : 0)},
                                                 {"idle_cycle_started_at", s.now - (vet ? 5400 : 0)},
                                                 {"idle_cap_seconds_snapshot", kIdleCapSeconds},
                                                 {"idle_pending_magicite_essence", "0"},
                                                 {"idle_pending_level_essence", "0"},
                                                 {"afk_core", vet ? 12 : 0},
                                                 {"level_essence", vet ? 4200 : 0},
                                                 {"milestone_claimed_level", vet ? 5 : 0},
                                                 {"battle_id", 0},
                                                 {"battle_floor", 0}};
    // Dated today, so the first request of the day does not count a missed chest.
    account["player_level_tower_daily"] = json::object{{"player_id", 0},
                                                       {"business_date", ServerClock::dayOf(s.now)},
                                                       {"magicite_essence", vet ? 40 : 0},
                                                       {"magicite_chest_open_count", 0},
                                                       {"pending_makeup_chest_count", 0},
                                                       {"daily_claimed", 0}};
    json::array labs;
    if (vet) {
        // A research that ended an hour ago, so the laboratory page does not report it as running.
        labs.push_back(json::object{{"player_id", 0},
                                    {"laboratory_id", 1},
                                    {"level", 3},
                                    {"researching_target_level", 0},
                                    {"research_started_at", s.now - 7200},
                                    {"research_finish_at", s.now - 3600}});
        // The running one: 300 seconds done and 900 to go make 1200, the table's duration for
        // level 2.
        labs.push_back(json::object{{"player_id", 0},
                                    {"laboratory_id", 2},
                                    {"level", 1},
                                    {"researching_target_level", 2},
                                    {"research_started_at", s.now - 300},
                                    {"research_finish_at", s.now + 900}});
    }
    account["player_level_tower_laboratory"] = std::move(labs);
}

}  // namespace

// Defined outside the unnamed namespace because the table's file calls it to hook the actions in.
void installLevelTowerActions(Server& server) {
    // Builds a wallet entry whose balance is a plain number inside one of the account's state
    // records, so the wallet and the handlers here work on the same figure.
    auto holding = [](const char* state, const char* key) {
        // Copied into strings that the lambdas capture by value, as they are kept and run long
        // after this function has returned.
        std::string st = state, k = key;
        return Wallet::Holding{
            .balance = [st, k](Call& call, int) { return Amount(intAt(call.state(st), k)); },
            .change =
                [st, k](Call& call, int, Amount d) {
                    auto& o = call.state(st);
                    o[k] = intAt(o, k) + d.whole();
                },
            .bean = [st](Call& call, int) -> std::optional<json::value> { return json::object{{st, call.state(st)}}; }};
    };
    // This balance sits in the daily record, yet rollDay leaves the field alone, so it carries
    // over from day to day. The other two sit in the main record.
    server.wallet().define("MagiciteEssence", holding("player_level_tower_daily", "magicite_essence"));
    server.wallet().define("AfkCore", holding("player_level_tower", "afk_core"));
    server.wallet().define("LevelEssence", holding("player_level_tower", "level_essence"));
    server.sample(sampleLevelTower);
    server.on("level_tower/page", levelTowerPage);
    server.on("level_tower/attack_start", levelTowerAttackStart);
    server.on("level_tower/attack_end", levelTowerAttackEnd);
    server.on("level_tower/idle_info", idleInfo);
    server.on("level_tower/laboratory_page", laboratoryPage);
    server.on("level_tower/magicite_chest_page", chestPage);
    server.on("level_tower/magicite_chest_open", chestOpen);
    server.on("level_tower/magicite_chest_makeup", chestMakeup);
    server.on("level_tower/rank_list", levelTowerRankList);
    server.on("level_tower/shop_page", levelTowerShopPage);
    server.on("level_tower/shop_buy", levelTowerShopBuy);
}

}  // namespace sandbox
