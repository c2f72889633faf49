// The newcomer contest of the game server: a week from the account's first day in it, with its stage ranking among
// generated rivals, vanguard milestones of relationship level, spending quests that follow the objective counts,
// and a path of rush packs (free, paid in diamonds, or bought in the store). The player's standing is kept in the
// servers' notes; the rules are all here, the client only shows them.
#include <algorithm>
#include <string>

#include "ranking/RankingRows.h"
#include "server/Sandbox.h"
#include "shop/ShopRules.h"

namespace sandbox {
namespace {

// The generated rivals take ranks 1 to 30, so the ranking page sends 31 rows once the player's own
// is put in, and a player behind every rival would stand at 31.
constexpr int kRankingRivals = 30;
/// The contest's windows in the entry's list: the whole contest, the spending quests, the rush packs, the ranking.
constexpr int kWhole = 1, kSpend = 2, kPacks = 3, kRanking = 5;

// The contest starts with the first call that reaches this: start_at is set once, to the start of
// that day, and later calls keep it. Even a plain read through startOf or ended creates the
// standing, so where these are called decides when an account's week begins.
json::object& rookieKingStanding(Call& call) {
    auto& me = objectAt(call.notes(), "rookie_king");
    if (!me.contains("start_at")) me["start_at"] = ServerClock::dayStart(call.now());
    return me;
}

int64_t startOf(Call& call) { return intAt(rookieKingStanding(call), "start_at"); }
// The end is exclusive: the seventh day after the start still counts in full, and ended turns true
// at the very second the eighth begins.
int64_t endOf(Call& call) { return startOf(call) + 7 * ServerClock::kDay; }
bool ended(Call& call) { return call.now() >= endOf(call); }

// Claims are kept as objects of 1s, keyed by the number in decimal, such as "101" in
// spend_claimed. A key that is not there reads as not claimed, so nothing has to be filled in for
// a new account.
bool flagIn(json::object& me, std::string_view set, int64_t key) {
    auto& all = objectAt(me, set);
    return intAt(all, std::to_string(key)) == 1;
}

// Writes the same 1 however often it is called, so setting a flag twice changes nothing. The key
// must be built just as flagIn builds it.
void setFlag(json::object& me, std::string_view set, int64_t key) { objectAt(me, set)[std::to_string(key)] = 1; }

// ---- spending quests ----

struct Quest {
    // The id is the key in spend_claimed, one set shared by the three categories, so it must be
    // unique over the whole table. The objective is a threshold on the category's running count,
    // not an amount used up by a claim.
    int id, idx, objective;
    const char* rewardType;
    int rewardId, rewardValue;
};

// Quests of one category share one counter: at a count of 35 in category 1, 101 (10) and 102 (30)
// are met and 103 (60) is not. Changing an id makes a quest already claimed claimable again.
constexpr Quest kQuests[] = {
    {101, 1, 10, "Cash", 0, 50},       {102, 1, 30, "GachaTicket", 0, 2},  {103, 1, 60, "Cash", 0, 200},
    {201, 2, 1, "Magicite", 0, 20000}, {202, 2, 3, "GachaTicket", 0, 3},   {203, 2, 5, "SkinTicket", 0, 1},
    {301, 3, 20, "Cash", 0, 80},       {302, 3, 50, "Magicite", 0, 50000}, {303, 3, 100, "GachaTicket", 0, 5},
};

/// The objective each category follows: summons, hero awakenings, hero levels paid in essence.
const char* objectiveOf(int idx) {
    // Any idx other than 1 or 2 falls to the third objective, so callers keep idx within 1 to 3:
    // categoryOf checks the client's value and the counting hook loops over just those three.
    switch (idx) {
        case 1:
            return "GachaCount";
        case 2:
            return "TarrantAwakenOwn";
        default:
            return "TarrantLevelUpCount";
    }
}

int64_t progressOf(Call& call, int idx) {
    return intAt(objectAt(rookieKingStanding(call), "spend_progress"), std::to_string(idx));
}

// Looks at the count and the claim but not at the time; spendClaim and entryRow add the check that
// the contest is still running.
bool questClaimable(Call& call, const Quest& q) {
    return progressOf(call, q.idx) >= q.objective && !flagIn(rookieKingStanding(call), "spend_claimed", q.id);
}

json::object questRow(Call& call, const Quest& q) {
    bool claimed = flagIn(rookieKingStanding(call), "spend_claimed", q.id);
    // The progress shown is capped at the objective, so a count of 35 reads as 10 of 10 on quest
    // 101 and 35 of 60 on 103. The claim test uses the uncapped count.
    return json::object{{"id", q.id},
                        {"idx", q.idx},
                        {"objective", objectiveOf(q.idx)},
                        {"objective_value", q.objective},
                        {"reward_type", q.rewardType},
                        {"reward_id", q.rewardId},
                        {"reward_value", q.rewardValue},
                        {"progress", std::min<int64_t>(progressOf(call, q.idx), q.objective)},
                        {"can_claim", !claimed && progressOf(call, q.idx) >= q.objective},
                        {"claimed", claimed}};
}

// ---- rush packs ----

struct Pack {
    // Orders run from 1 without gaps, because packUnlocked looks up order - 1. A storeEntry of 0
    // marks a pack claimed through packClaim, and only then does price matter.
    int order, price, storeEntry, shopId;
};

/// Free packs cost 0, diamond packs their price; a store pack is an in-app entry whose product is its shop id.
constexpr Pack kPacks_[] = {{1, 100, 0, 7001}, {2, 0, 0, 7002}, {3, 0, kRookiePackEntry, kRookiePackProduct},
                            {4, 300, 0, 7004}, {5, 0, 0, 7005}, {6, 0, kRookieBigPackEntry, kRookieBigPackProduct}};

bool packClaimed(Call& call, int order) { return flagIn(rookieKingStanding(call), "pack_claimed", order); }
/// Each pack opens once the one before it is claimed or bought.
bool packUnlocked(Call& call, int order) { return order == 1 || packClaimed(call, order - 1); }
// The player's Cash is not looked at: an open pack priced at 300 counts as claimable, and raises
// the entry's pack flag, whatever the balance.
bool packClaimable(Call& call, const Pack& p) {
    return p.storeEntry == 0 && packUnlocked(call, p.order) && !packClaimed(call, p.order) && !ended(call);
}

json::object packRow(Call& call, const Pack& p) {
    // The store entry is tested before the price since store packs also have price 0 and would
    // otherwise be typed as free. Type is 0 for free, 1 for diamonds, 2 for store.
    return json::object{{"order", p.order},
                        {"type", p.storeEntry ? 2 : (p.price > 0 ? 1 : 0)},
                        {"product_price", p.price},
                        {"shop_product_id", p.storeEntry},
                        {"shop_id", p.shopId},
                        {"is_buy", p.storeEntry ? 1 : 0},
                        {"unlocked", packUnlocked(call, p.order)},
                        {"claimed", packClaimed(call, p.order)},
                        {"can_claim", packClaimable(call, p)}};
}

json::array shopProductItems() {
    json::array rows;
    // Row ids are handed out in the order of the add calls, so a line put in the middle renumbers
    // the rows after it.
    int id = 1;
    auto add = [&](int product, const char* type, int value) {
        rows.push_back(json::object{
            {"id", id++}, {"product_id", product}, {"reward_type", type}, {"reward_id", 0}, {"reward_value", value}});
    };
    // The product must equal a pack's shopId, for packClaim grants whatever rows match it. A pack
    // claimed there without a row here would be marked claimed and give nothing. The two store
    // packs have no rows in this list.
    add(7001, "GachaTicket", 3);
    add(7001, "Magicite", 30000);
    add(7002, "Cash", 30);
    add(7002, "GachaTicket", 1);
    add(7004, "GachaTicket", 8);
    add(7004, "SkinTicket", 1);
    add(7005, "Cash", 60);
    return rows;
}

// ---- vanguard milestones ----

struct Milestone {
    // The level doubles as the key in vanguard_claimed, so two milestones cannot share one. A
    // firstRank above 0 is handed to rankingRival to find the rival shown.
    int level;
    int firstRank;  // the rival who reached it first; 0 for none yet
    const char* rewardType;
    int rewardValue;
};

/// Sent out of order on purpose: the client orders them by level.
constexpr Milestone kMilestones[] = {
    {20, 0, "SkinTicket", 1}, {5, 4, "Cash", 100}, {30, 0, "Cash", 500}, {10, 9, "GachaTicket", 3}};

// What counts is that some rival has reached the level; the player's own level plays no part. With
// this table, levels 5 and 10 can be claimed, and 20 and 30 cannot.
bool milestoneClaimable(Call& call, const Milestone& m) {
    return m.firstRank != 0 && !flagIn(rookieKingStanding(call), "vanguard_claimed", m.level);
}

json::object milestoneRow(Call& call, const Milestone& m) {
    // The first_player fields and level start as 0 and empty so that a milestone nobody has
    // reached still carries them; name, achieved_at and captain_view are added only for a reached
    // one.
    json::object row{{"objective_value", m.level},
                     {"reward_type", m.rewardType},
                     {"reward_id", 0},
                     {"reward_value", m.rewardValue},
                     {"claimed", flagIn(rookieKingStanding(call), "vanguard_claimed", m.level)},
                     {"first_player_id", 0},
                     {"first_player_name", ""},
                     {"level", 0}};
    row["reached"] = m.firstRank != 0;
    // The server's claimable flag is its own view; the client decides from the first player and the claim.
    row["can_claim"] = milestoneClaimable(call, m);
    if (m.firstRank != 0) {
        auto rival = rankingRival(m.firstRank);
        row["first_player_id"] = rival["player_id"];
        row["first_player_name"] = rival["name"];
        row["name"] = rival["name"];
        row["level"] = rival["level"];
        // One hour after the start for each rank: the rival of rank 4 reached level 5 four hours
        // in, the one of rank 9 reached level 10 nine hours in.
        row["achieved_at"] = startOf(call) + m.firstRank * 3600;
        if (auto* look = rival.if_contains("captain_view")) row["captain_view"] = *look;
    }
    return row;
}

// ---- the entry ----

json::object playerRow(Call& call) {
    auto& me = rookieKingStanding(call);
    // The claim masks stay 0 here; what has been claimed reaches the client through the claimed
    // field of each quest, pack and milestone row.
    return json::object{{"player_id", intAt(call.state("player"), "id")},
                        {"pack_max_order", intAt(me, "pack_max_order")},
                        {"spend_claim_mask", 0},
                        {"vanguard_claim_mask", 0},
                        {"ranking_reward_sent", 0},
                        {"update_at", call.now()}};
}

// The window is half open: at start it is open, at end it is closed. The remaining seconds run to
// the end even before the start, stop at 0, and go out as a string, as rush_open does. Only the
// packs window can have rush_open at "1".
json::object contestWindow(int id, int64_t start, int64_t end, int64_t now) {
    bool open = now >= start && now < end;
    return json::object{{"event_id", id},
                        {"open", open},
                        {"rush_open", id == kPacks ? (open ? "1" : "0") : "0"},
                        {"phase", open ? "open" : (now < start ? "ready" : "closed")},
                        {"remain_seconds", std::to_string(std::max<int64_t>(0, end - now))},
                        {"start_at", start},
                        {"close_at", end},
                        {"end_at", end},
                        {"state", open ? 1 : 0}};
}

json::object entryRow(Call& call) {
    int64_t start = startOf(call), end = endOf(call), now = call.now();
    // The quest and milestone checks ignore the time, so these results may stay true after the
    // contest; the reply below joins each with !over before it becomes a flag.
    bool spend = std::any_of(std::begin(kQuests), std::end(kQuests), [&](auto& q) { return questClaimable(call, q); });
    bool pack = std::any_of(std::begin(kPacks_), std::end(kPacks_), [&](auto& p) { return packClaimable(call, p); });
    bool vanguard = std::any_of(std::begin(kMilestones), std::end(kMilestones),
                                [&](auto& m) { return milestoneClaimable(call, m); });
    bool over = ended(call);
    // The ranking closes a day before the other windows, six days after the start. rankingPage
    // builds its window with the same end, and the two must be changed together.
    json::array windows{contestWindow(kWhole, start, end, now), contestWindow(kSpend, start, end, now),
                        contestWindow(kPacks, start, end, now),
                        contestWindow(kRanking, start, end - ServerClock::kDay, now)};
    return json::object{
        {"rookie_king_visible", !over && intAt(call.state("player"), "level") >= 4},
        {"has_rookie_king_clear", !over && (spend || pack || vanguard)},
        {"has_rookie_king_vanguard_clear", !over && vanguard},
        {"has_rookie_king_spend_clear", !over && spend},
        {"has_rookie_king_pack_clear", !over && pack},
        {"has_rookie_king_ended", over},
        {"rookie_king_event_list", std::move(windows)},
        {"rookie_king_const_extra",
         json::object{{"period_mission_id", 1}, {"event_short_content_id", 0}, {"pick_hero_rookie_id", 0}}}};
}

// The claim actions call this first, before anything is granted or spent. The pages do not, so
// they can still be read when the contest is over.
void refuseEnded(Call& call) {
    if (ended(call)) call.refuse(406, "rookie_king_ended");
}

// ---- actions ----

void rookieKingEntry(Call& call) { call.reply["rookie_king_entry"] = entryRow(call); }

void rankingPage(Call& call) {
    int64_t best = intAt(call.state("player"), "max_stage");
    json::array rows;
    int64_t myRank = kRankingRivals + 1;
    for (int rank = 1; rank <= kRankingRivals; ++rank) {
        auto row = rankingRival(rank);
        // Rivals are spread around the player's own best, 40 stages apart. With a best of 1000,
        // rank 1 has 1560, rank 15 has 1000 and rank 30 has 400.
        int64_t stage = best + 600 - 40 * rank;
        row["max_stage"] = std::max<int64_t>(1, stage);
        row["stage_change_at"] = call.now() - 1800 * rank;
        row["relationship_exp"] = 4000 - 100 * rank;
        // Takes the first rival strictly below the player, so a tie leaves the rival ahead: rank
        // 15 equals the best and rank 16 is 40 below, which puts the player at 16. The raw stage
        // is compared, not the one raised to 1; with a best of 0 the raised values would never be
        // lower and the player would drop to 31.
        if (stage < best && myRank > rank) myRank = rank;
        rows.push_back(std::move(row));
    }
    // The player stands among the rivals by the best stage: the rows after them move one place down.
    for (auto& r : rows) {
        auto& row = r.as_object();
        // With the player at 16, rivals 16 to 30 become 17 to 31. This must come before the
        // player's row is inserted, or that row would be moved down too.
        if (intAt(row, "rank") >= myRank) row["rank"] = intAt(row, "rank") + 1;
    }
    auto me = rankingMine(call, myRank);
    me["max_stage"] = best;
    me["stage_change_at"] = call.now();
    me["relationship_exp"] = 0;
    // The rows are in rank order, so rank 16 belongs at index 15. The row is copied here because
    // it is moved into the reply as the player's own below.
    rows.insert(rows.begin() + (myRank - 1), me);
    auto start = startOf(call);
    call.reply["rookie_king_ranking_event"] =
        contestWindow(kRanking, start, endOf(call) - ServerClock::kDay, call.now());
    call.reply["rookie_king_ranking_list"] = std::move(rows);
    call.reply["rookie_king_ranking_self"] = std::move(me);
}

// The bands cover ranks 1, 2 to 3, 4 to 10 and 11 to 50 without a gap, though they are not listed
// in that order. The reward list action and the game table both send them from here, so they
// agree.
json::array rewardBands() {
    auto band = [](int id, int lo, int hi, int cash, int tickets, bool underscore) {
        // Chooses the spelling of the numbered keys for the whole row: reward_target_1 with the
        // underscore, reward_target1 without.
        std::string sep = underscore ? "_" : "";
        json::object row{{"id", id}, {"min_rank", lo}, {"max_rank", hi}, {"mail_id", 8300}};
        row["reward_target" + sep + "1"] = "Cash";
        row["reward_id" + sep + "1"] = 0;
        row["reward_amount" + sep + "1"] = cash;
        row["reward_target" + sep + "2"] = "GachaTicket";
        row["reward_id" + sep + "2"] = 0;
        row["reward_amount" + sep + "2"] = tickets;
        row["reward_target" + sep + "3"] = "SkinTicket";
        row["reward_id" + sep + "3"] = 0;
        // Only the first band gives SkinTickets; the others keep the third reward's keys with an
        // amount of 0.
        row["reward_amount" + sep + "3"] = id == 1 ? 2 : 0;
        return row;
    };
    // Both spellings of the reward keys are in use.
    return json::array{band(4, 11, 50, 300, 2, false), band(1, 1, 1, 3000, 30, true), band(2, 2, 3, 2000, 20, false),
                       band(3, 4, 10, 1000, 10, true)};
}

void rankingRewardList(Call& call) { call.reply["rookie_king_reward_list"] = rewardBands(); }

void vanguardPage(Call& call) {
    json::array rows;
    for (auto& m : kMilestones) rows.push_back(milestoneRow(call, m));
    call.reply["player_rookie_king"] = playerRow(call);
    call.reply["rookie_king_vanguard_list"] = std::move(rows);
}

void vanguardClaim(Call& call) {
    refuseEnded(call);
    bool any = false;
    // One call takes every milestone that can be claimed: a first claim gives 100 Cash and 3
    // GachaTickets for levels 5 and 10. A second finds both flags set and is refused below, having
    // granted nothing.
    for (auto& m : kMilestones) {
        if (!milestoneClaimable(call, m)) continue;
        call.grant(m.rewardType, 0, Amount(m.rewardValue));
        setFlag(rookieKingStanding(call), "vanguard_claimed", m.level);
        any = true;
    }
    if (!any) call.refuse(406, "rookie_king_nothing_to_claim");
    call.reply["player_rookie_king"] = playerRow(call);
}

int categoryOf(Call& call) {
    int64_t idx = call.integer("idx");
    // The range is checked on the 64-bit value before it is narrowed; 4294967297 cast first would
    // typically come out as 1 and pass as a real category.
    if (idx < 1 || idx > 3) call.refuse(406, "rookie_king_wrong_idx");
    return static_cast<int>(idx);
}

void spendPage(Call& call) {
    int idx = categoryOf(call);
    json::array quests;
    for (auto& q : kQuests)
        if (q.idx == idx) quests.push_back(questRow(call, q));
    // The page's own progress is the full count, while each quest row caps it at that quest's
    // objective.
    call.reply["rookie_king_spend_page"] = json::object{{"rookie_king_spend_idx", idx},
                                                        {"rookie_king_spend_progress", progressOf(call, idx)},
                                                        {"rookie_king_spend_quest_list", std::move(quests)}};
    call.reply["player_rookie_king"] = playerRow(call);
}

void spendClaim(Call& call) {
    refuseEnded(call);
    int idx = categoryOf(call);
    bool any = false;
    // Claims every met quest of the chosen category at once and leaves the others alone. The count
    // is not reduced, so at 60 in category 1 a first claim gives 250 Cash and 2 GachaTickets
    // together.
    for (auto& q : kQuests) {
        if (q.idx != idx || !questClaimable(call, q)) continue;
        call.grant(q.rewardType, q.rewardId, Amount(q.rewardValue));
        setFlag(rookieKingStanding(call), "spend_claimed", q.id);
        any = true;
    }
    if (!any) call.refuse(406, "rookie_king_nothing_to_claim");
    call.reply["player_rookie_king"] = playerRow(call);
}

void packPage(Call& call) {
    json::array packs;
    int next = 0;
    for (auto& p : kPacks_) {
        packs.push_back(packRow(call, p));
        // Keeps the first pack not yet claimed, relying on the table being in order. Orders start
        // at 1, so 0 is left to mean that all of them are claimed.
        if (!next && !packClaimed(call, p.order)) next = p.order;
    }
    call.reply["rookie_king_pack_page"] = json::object{{"rookie_king_pack_next_order", next},
                                                       {"player_rookie_king", playerRow(call)},
                                                       {"rookie_king_pack_list", std::move(packs)}};
    call.reply["rookie_king_shop_product_item"] = shopProductItems();
}

void packClaim(Call& call) {
    refuseEnded(call);
    int64_t order = call.integer("order");
    const Pack* pack = nullptr;
    for (auto& p : kPacks_)
        if (p.order == order) pack = &p;
    // All the refusals come before the spending, so a claim turned down here costs nothing. The
    // lines after this one use the pack without another test and count on refuse not returning.
    if (!pack) call.refuse(406, "rookie_king_not_found_pack");
    if (pack->storeEntry) call.refuse(406, "rookie_king_pack_in_store");
    if (packClaimed(call, pack->order)) call.refuse(406, "already_claimed");
    if (!packUnlocked(call, pack->order)) call.refuse(406, "rookie_king_pack_locked");
    if (pack->price > 0) call.spend("Cash", 0, Amount(pack->price));
    // Grants each row of the pack's product; pack 1 costs 100 Cash and gives 3 GachaTickets and
    // 30000 Magicite.
    for (auto& item : shopProductItems()) {
        auto& row = item.as_object();
        if (intAt(row, "product_id") == pack->shopId)
            call.grant(textAt(row, "reward_type"), static_cast<int>(intAt(row, "reward_id")),
                       Amount(intAt(row, "reward_value")));
    }
    setFlag(rookieKingStanding(call), "pack_claimed", pack->order);
    // A pack opens only after the one before it, so the order claimed now is higher than any
    // claimed earlier and can be stored without comparing.
    objectAt(call.notes(), "rookie_king")["pack_max_order"] = pack->order;
    call.reply["player_rookie_king"] = playerRow(call);
}

/// A store purchase of a rush pack's entry claims that pack once it is open; the sync tells of anything to claim.
void afterAction(Call& call) {
    if (!call.hasAccount()) return;
    std::string_view action = call.action();
    if (action == "player/sync") {
        // The level is tested first on purpose of order: entryRow creates the standing, so below
        // level 4 a sync answers false without starting the contest's week.
        call.reply["has_rookie_king_clear"] =
            intAt(call.state("player"), "level") >= 4 && entryRow(call).at("has_rookie_king_clear").as_bool();
        return;
    }
    // A purchase is recognised by the inapp_user in its reply; without it no pack is marked.
    if (action != "in_app/buy_in_app/ambrisk/purchase_token" || !call.reply.contains("inapp_user")) return;
    int64_t entryId = intAt(call.reply.at("inapp_user").as_object(), "shop_inapp_id");
    for (auto& p : kPacks_)
        if (p.storeEntry == entryId && packUnlocked(call, p.order) && !ended(call))
            setFlag(rookieKingStanding(call), "pack_claimed", p.order);
}

// The level of 4 sent here is also written out in entryRow and afterAction, and the three must be
// changed together. Rewards and shop items come from the same functions the actions use.
json::object rookieKingTable() {
    json::object constants{{"min_hide_channel", 900},
                           {"max_hide_channel", 999},
                           {"start_channel", 1},
                           {"rookie_king_level", 4},
                           {"rookie_king_first_start_time", ""}};
    return json::object{{"rookie_king_model_set", json::object{{"rookie_king_const", std::move(constants)},
                                                               {"rookie_king_reward_list", rewardBands()},
                                                               {"rookie_king_shop_product_item", shopProductItems()}}}};
}

}  // namespace

void installRookieKing(Server& server) {
    server.table("rookie_king", rookieKingTable);
    // The veteran is three days into the contest: one pack claimed, quests of every state, a milestone claimed.
    server.sample([](json::object& account, SampleContext& s) {
        if (!s.veteran()) return;
        // Writes straight into the account instead of going through a call, so the keys and the
        // string form of the numbers must match what flagIn and progressOf read.
        auto& me = objectAt(objectAt(account, "_sandbox"), "rookie_king");
        me["start_at"] = ServerClock::dayStart(s.now) - 3 * ServerClock::kDay;
        // In category 1, 35 leaves 102 ready to claim beside the claimed 101, with 103 unfinished.
        // In category 2, 3 meets 201 and 202. In category 3, 25 has passed only 301, already
        // claimed.
        me["spend_progress"] = json::object{{"1", 35}, {"2", 3}, {"3", 25}};
        me["spend_claimed"] = json::object{{"101", 1}, {"301", 1}};
        me["pack_claimed"] = json::object{{"1", 1}};
        me["pack_max_order"] = 1;
        // Level 10 is left unclaimed, so the veteran still has a milestone to take.
        me["vanguard_claimed"] = json::object{{"5", 1}};
    });
    // Each category counts one objective, from the contest's first day on.
    server.onCount([](Call& call, std::string_view objective, const json::object& counts) {
        for (int idx = 1; idx <= 3; ++idx) {
            // The objective is compared first because ended creates the standing: counts of other
            // objectives do not start the contest. Once it is over, counts no longer add progress.
            if (objective != objectiveOf(idx) || ended(call)) continue;
            auto& me = rookieKingStanding(call);
            auto& seen = objectAt(me, "spend_seen");
            int64_t total = intAt(counts, "total_count");
            std::string key = std::to_string(idx);
            // The hook gets a running total, so progress grows by the difference from the last one
            // seen. The first report counts as 1 whatever its total, which keeps earlier play out:
            // totals of 40, then 45, give 1, then 6. A total that falls adds 0 and becomes the new
            // base.
            int64_t step = seen.contains(key) ? std::max<int64_t>(0, total - intAt(seen, key)) : 1;
            seen[key] = total;
            auto& progress = objectAt(me, "spend_progress");
            progress[key] = intAt(progress, key) + step;
        }
    });
    server.on("rookie_king/entry", rookieKingEntry);
    server.on("rookie_king/ranking_page", rankingPage);
    server.on("rookie_king/ranking_reward_list", rankingRewardList);
    server.on("rookie_king/vanguard_page", vanguardPage);
    server.on("rookie_king/vanguard_claim", vanguardClaim);
    server.on("rookie_king/spend_page", spendPage);
    server.on("rookie_king/spend_claim", spendClaim);
    server.on("rookie_king/pack_page", packPage);
    server.on("rookie_king/pack_claim", packClaim);
    server.afterAction(afterAction);
}

}  // namespace sandbox
