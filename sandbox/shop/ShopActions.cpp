// The in-game shops (token shops, skin shop, mileage roulette) and the spending campaign: each action checks its
// cost and allowance, changes the account and answers from the new state.
#include <algorithm>

#include "heroes/HeroRules.h"
#include "shop/ShopRules.h"

namespace sandbox {

// Runs the shops paid with in-game currencies, the mileage wheel and the spending campaign, and
// supplies the renewal arithmetic and reward granting that the in-app shop shares. An action finds
// its row in the "shop" table, brings the player's allowance up to date, checks it, spends, grants
// and answers with the new state. Allowances renew when they are read, so handlers reach them
// through tokenState or skinState. Campaign points come from countSpending and live in the
// servers' notes, where missionOf turns them into mission states. installShop connects the actions
// and tells the wallet how skins are held.
void installInApp(Server& server);
void installShopTables(Server& server);

/// Grants a reward line by target name; a target nobody holds is still written as its line.
void grantShopLine(Call& call, const std::string& target, int id, int64_t amount) {
    // Table rows without a reward carry an empty or "None" target; these, and amounts below 1,
    // write no line.
    if (target.empty() || target == "None" || amount <= 0) return;
    call.grant(target, id, Amount(amount));
}

namespace {
std::string_view periodPart(std::string_view refreshType) {
    // Drops the seven letters of "Limited": "LimitedWeekly" gives "Weekly", and "Limited" alone
    // gives an empty text, which has no period.
    return refreshType.starts_with("Limited") ? refreshType.substr(7) : refreshType;
}
}  // namespace

// Gives the number of the day, week or month that holds t, or -1 for a type that does not renew.
// Two results can be compared only when they come from the same refresh type.
int64_t renewalPeriodOf(std::string_view refreshType, int64_t t) {
    auto period = periodPart(refreshType);
    if (period == "Daily") return ServerClock::dayOf(t);
    if (period == "Weekly") return ServerClock::weekOf(t);
    if (period == "Monthly") return ServerClock::monthOf(t);
    return -1;
}

// Gives the first moment of the next period, or 0 for types that do not renew. Callers take 0 as
// no renewal, so it must not be compared with the clock as a time.
int64_t nextRenewalAt(std::string_view refreshType, int64_t now) {
    auto period = periodPart(refreshType);
    if (period == "Monthly") return ServerClock::monthStart(ServerClock::monthOf(now) + 1);
    if (period != "Daily" && period != "Weekly") return 0;
    int64_t next = ServerClock::nextDayStart(now);
    // Starts from the next day and steps a day at a time until the week number changes. If the new
    // week begins in three days, the loop adds two days; on the last day of a week it adds none.
    if (period == "Weekly")
        while (ServerClock::weekOf(next) == ServerClock::weekOf(now)) next += ServerClock::kDay;
    return next;
}

/// Purchase tokens spent on the catalogue are the spending campaign's points.
void countSpending(Call& call, int64_t tokens) {
    auto& spent = objectAt(call.notes(), "money_spent");
    spent["total_spent"] = intAt(spent, "total_spent") + tokens;
    // The day's points start again at the first purchase of a new game day, while the total runs
    // on: 12 tokens on one day and 20 on the next leave a total of 32 and a daily count of 20.
    if (intAt(spent, "day") != ServerClock::dayOf(call.now())) {
        spent["day"] = ServerClock::dayOf(call.now());
        spent["daily_spent"] = 0;
    }
    spent["daily_spent"] = intAt(spent, "daily_spent") + tokens;
}

namespace {

const json::object& shopSet(Call& call) { return call.table("shop").at("shop_data_set").as_object(); }

// Matches shop type and id together, as tokenState does, so the same id may stand in more than one
// shop.
const json::object* tokenRow(Call& call, const std::string& shopType, int64_t id) {
    for (auto& r : shopSet(call).at("shop_token_model").as_array())
        if (textAt(r.as_object(), "shop_type") == shopType && intAt(r.as_object(), "id") == id) return &r.as_object();
    return nullptr;
}

/// The player's allowance of a token item, renewed when its period has passed.
json::object& tokenState(Call& call, const json::object& row) {
    auto& states = arrayAt(call.notes(), "player_shop_token");
    std::string type = textAt(row, "shop_type");
    int64_t id = intAt(row, "id");
    // Searches the notes for this item's state. A later duplicate would win, as the loop does not
    // stop at the first match.
    json::object* state = nullptr;
    for (auto& s : states)
        if (textAt(s.as_object(), "shop_type") == type && intAt(s.as_object(), "id") == id) state = &s.as_object();
    // An item seen for the first time starts with its full allowance, so new table rows need no
    // preparation in the account.
    if (!state) {
        states.push_back(json::object{{"shop_type", type},
                                      {"id", id},
                                      {"remain_count", intAt(row, "buy_count")},
                                      {"refresh_at", nextRenewalAt(textAt(row, "refresh_type"), call.now())}});
        state = &states.back().as_object();
    }
    int64_t refresh = intAt(*state, "refresh_at");
    // Renewal happens on access: a player away for several periods gets one full allowance, not
    // one for each period missed. A refresh time of 0 is left alone.
    if (refresh > 0 && call.now() >= refresh) {
        (*state)["remain_count"] = intAt(row, "buy_count");
        (*state)["refresh_at"] = nextRenewalAt(textAt(row, "refresh_type"), call.now());
    }
    // Refers to the stored state, so a caller's changes are kept. Asking for another item may add
    // a row and move the others, so it should be used or copied before the next call.
    return *state;
}

bool levelMet(Call& call, const json::object& row) {
    std::string objective = textAt(row, "objective");
    // Rows without an objective, or with a goal below 1, are open to everyone. An objective this
    // function does not know keeps the item closed.
    if (objective.empty() || objective == "NONE" || intAt(row, "objective_value") < 1) return true;
    if (objective == "PlayerLevelTotal") return intAt(call.state("player"), "level") >= intAt(row, "objective_value");
    return false;
}

void shopShopPage(Call& call) {
    json::array states;
    // Follows the order of the table and copies each state before the next item is looked up;
    // renewals happen along the way.
    for (auto& r : shopSet(call).at("shop_token_model").as_array()) states.push_back(tokenState(call, r.as_object()));
    call.reply["player_shop_token"] = std::move(states);
}

void buyToken(Call& call) {
    std::string shopType = call.text("shop_type");
    int64_t id = call.integer("id");
    int64_t pickId = call.integer("pick_id");
    int64_t count = call.integer("count");
    auto* row = tokenRow(call, shopType, id);
    if (!row) call.refuse(406, "not_found_shop");
    // Bounds the client's number before it multiplies the cost and the reward. Zero or a negative
    // count would otherwise pass the allowance check and turn the price around.
    if (count < 1 || count > 999) call.refuse(400, "invalid_count");
    if (!levelMet(call, *row)) call.refuse(406, "lack_objective");
    // Taken before the allowance is checked, because tokenState may renew it first.
    auto& state = tokenState(call, *row);
    if (intAt(state, "remain_count") < count) call.refuse(406, "lack_count");
    std::string reward = textAt(*row, "reward_type");
    bool pick = reward.starts_with("Pick");
    if (pick && reward != "PickCommon" && pickId < 1) call.refuse(400, "invalid_pick");
    // Cost and reward both scale with the count: 3 pieces at 50 that give 10 each cost 150 and
    // grant 30 in a single line.
    call.spend(textAt(*row, "cost_type"), 0, Amount(intAt(*row, "cost") * count));
    grantShopLine(call, reward, static_cast<int>(intAt(*row, "reward_id")), intAt(*row, "reward_value") * count);
    // An "Always" item keeps its allowance, so for it remain_count limits a single request and not
    // the number of requests.
    if (textAt(*row, "refresh_type") != "Always") state["remain_count"] = intAt(state, "remain_count") - count;
    call.count("ShopTokenUse", count);
    call.reply["player_shop_token"] = state;
}

const json::object* skinRow(Call& call, int64_t id) {
    for (auto& r : shopSet(call).at("shop_skin_model").as_array())
        if (intAt(r.as_object(), "id") == id) return &r.as_object();
    return nullptr;
}

/// The player's allowance of a skin package, renewed like a token item's when its period has passed.
json::object& skinState(Call& call, const json::object& row) {
    // Unlike the token items, these states are kept in the account's own list and not in the
    // notes.
    auto& states = call.list("player_shop_skin");
    std::string refresh = textAt(row, "refresh_type");
    for (auto& s : states) {
        auto& state = s.as_object();
        if (intAt(state, "shop_id") != intAt(row, "id")) continue;
        if (intAt(state, "refresh_at") > 0 && call.now() >= intAt(state, "refresh_at")) {
            // A renewal gives back the allowance but leaves is_view alone, so a package once seen
            // stays seen.
            state["remain_count"] = intAt(row, "buy_count");
            state["refresh_at"] = nextRenewalAt(refresh, call.now());
        }
        return state;
    }
    states.push_back(json::object{{"shop_id", intAt(row, "id")},
                                  {"remain_count", intAt(row, "buy_count")},
                                  {"refresh_at", nextRenewalAt(refresh, call.now())},
                                  {"is_view", false}});
    return states.back().as_object();
}

void pageSkinShop(Call& call) {
    // Run for its effect: it creates missing states and renews old ones, so that the list sent
    // below is up to date.
    for (auto& r : shopSet(call).at("shop_skin_model").as_array()) skinState(call, r.as_object());
    call.reply["player_shop_skin"] = call.list("player_shop_skin");
}

void viewSkinShopPopup(Call& call) {
    auto* row = skinRow(call, call.integer("shop_id"));
    if (!row) call.refuse(406, "not_found_shop");
    auto& state = skinState(call, *row);
    state["is_view"] = true;
    call.reply["player_shop_skin"] = state;
}

void buySkin(Call& call) {
    auto* row = skinRow(call, call.integer("shop_id"));
    if (!row || !row->at("is_active").as_bool()) call.refuse(406, "not_found_shop");
    int64_t start = intAt(*row, "start_at"), end = intAt(*row, "end_at");
    // The dates bind only when both are set, and the end is exclusive: a sale ending at 200
    // refuses a purchase made at 200.
    if (start >= 1 && end >= 1 && (call.now() < start || call.now() >= end)) call.refuse(406, "inapp_no_valid_time");
    auto& state = skinState(call, *row);
    if (intAt(state, "remain_count") < 1) call.refuse(406, "lack_count");
    const json::array& items = shopSet(call).at("shop_skin_item_model").as_array();
    // A first pass over the package only looks for skins already owned; one is enough to refuse
    // the whole package. It runs before the spending so that no cost is taken for a package that
    // cannot be given.
    for (auto& i : items) {
        auto& item = i.as_object();
        if (intAt(item, "shop_id") != intAt(*row, "id")) continue;
        std::string target = textAt(item, "reward_type");
        if ((target == "HeroSkin" || target == "CaptainSkin") &&
            call.balance(target, static_cast<int>(intAt(item, "reward_id"))) >= Amount(1))
            call.refuse(406, "already_have_skin");
    }
    call.spend(textAt(*row, "cost_type"), 0, Amount(intAt(*row, "cost")));
    // The second pass grants all items of the package, skins and other rewards alike, each as its
    // own line.
    for (auto& i : items) {
        auto& item = i.as_object();
        if (intAt(item, "shop_id") == intAt(*row, "id"))
            grantShopLine(call, textAt(item, "reward_type"), static_cast<int>(intAt(item, "reward_id")),
                          intAt(item, "reward_value"));
    }
    state["remain_count"] = intAt(state, "remain_count") - 1;
    call.reply["player_shop_skin"] = state;
}

/// Spins the wheel once or ten times at the mileage of each spin; the reply names the slot of the first spin.
void mileageRoulette(Call& call) {
    bool multi = call.flag("use_multi");
    int64_t spins = multi ? 10 : 1;
    auto& c = shopSet(call).at("shop_const_model").as_object();
    auto& state = call.state("player_shop_mileage_roulette");
    // Must stand before the next line, which moves refresh_at into the future; after that the
    // passed time could no longer be seen and the old count would stay.
    if (intAt(state, "refresh_at") > 0 && call.now() >= intAt(state, "refresh_at")) state["count"] = 0;
    // Also covers a state with no refresh time yet, which gets one without its count being
    // touched.
    if (intAt(state, "refresh_at") <= call.now()) state["refresh_at"] = ServerClock::nextDayStart(call.now());
    // Ten spins are taken whole or not at all: with a limit of 50 and 45 used, a tenfold spin is
    // refused while single spins still pass.
    if (intAt(state, "count") + spins > intAt(c, "mileage_roulette_limit")) call.refuse(406, "lack_count");
    call.spend("Mileage", 0, Amount(intAt(c, "mileage_roulette_cost") * spins));
    std::vector<const json::object*> slots;
    int64_t total = 0;
    // Gathers the slots of the active wheel and the sum of their weights; the order of the table
    // becomes the slot order that the client is told.
    for (auto& r : shopSet(call).at("mileage_roulette_model").as_array())
        if (intAt(r.as_object(), "id") == intAt(c, "mileage_roulette_id")) {
            slots.push_back(&r.as_object());
            total += intAt(r.as_object(), "weight");
        }
    if (slots.empty() || total <= 0) call.refuse(406, "not_found_roulette");
    int64_t firstSlot = 0;
    for (int64_t s = 0; s < spins; ++s) {
        int64_t roll = call.chance().range(0, total - 1);
        size_t chosen = 0;
        // Walks the slots, taking each weight off the roll. With weights 10, 30 and 60, a roll of
        // 35 passes the first slot, leaves 25 and stops at the second. The last slot is never
        // tested and takes what remains, so the index stays within the list.
        for (; chosen + 1 < slots.size(); ++chosen) {
            if (roll < intAt(*slots[chosen], "weight")) break;
            roll -= intAt(*slots[chosen], "weight");
        }
        // Slots are numbered from 1 for the client, so index 0 is sent as 1.
        if (s == 0) firstSlot = static_cast<int64_t>(chosen) + 1;
        auto& slot = *slots[chosen];
        grantShopLine(call, textAt(slot, "reward_type"), static_cast<int>(intAt(slot, "reward_id")),
                      intAt(slot, "reward_value"));
    }
    state["count"] = intAt(state, "count") + spins;
    call.reply["player_shop_mileage_roulette"] = state;
    call.reply["roulette_slot_id"] = firstSlot;
}

// The spending campaign: a daily sign-in, two spending goals, and the daily prize (mission 2201) for the day's points.
struct CampaignMission {
    // Keys the claim in the notes, so changing the id of a mission would make it claimable again.
    int id;
    // "Daily" lets a claim lapse with the game day; with another type a claim is final.
    const char* type;
    // Chooses the number that missionOf measures: "Attendance" is always 1, "DailySpent" is the
    // day's points, and other values use the total.
    const char* objective;
    int64_t goal;
    const char* rewardType;
    int64_t reward;
};
constexpr CampaignMission kCampaign[] = {
    {2101, "Daily", "Attendance", 1, "Cash", 20},
    {2102, "Limit", "Spent", 30, "GachaTicket", 3},
    {2103, "Limit", "Spent", 120, "Cash", 300},
    {2201, "Daily", "DailySpent", 30, "SkinTicket", 1},
};

// Builds the client's view of a mission from the points and claims in the notes. Besides reading,
// it clears the points of a past day, since a player who has bought nothing today has not been
// through countSpending.
json::object missionOf(Call& call, const CampaignMission& m) {
    auto& spent = objectAt(call.notes(), "money_spent");
    if (intAt(spent, "day") != ServerClock::dayOf(call.now())) {
        spent["day"] = ServerClock::dayOf(call.now());
        spent["daily_spent"] = 0;
    }
    auto& claimed = objectAt(spent, "claimed");
    std::string key = std::to_string(m.id);
    bool daily = std::string_view(m.type) == "Daily";
    // A claim is stored as the game day it was made. For a daily mission it holds only on that
    // day; for the others its presence is enough.
    bool done = claimed.contains(key) && (!daily || intOf(claimed.at(key)) == ServerClock::dayOf(call.now()));
    int64_t progress = std::string_view(m.objective) == "Attendance"   ? 1
                       : std::string_view(m.objective) == "DailySpent" ? intAt(spent, "daily_spent")
                                                                       : intAt(spent, "total_spent");
    // Progress stops at the goal: with 45 points in total, mission 2102 shows 30 of 30 and is
    // claimable, while 2103 shows 45 of 120 and is not.
    progress = std::min(progress, m.goal);
    // A claim outranks progress, so a claimed mission whose goal is still met reads "Clear" and is
    // not offered again.
    std::string state = done ? "Clear" : progress >= m.goal ? "CanClear" : "Ready";
    // Here objective_value is the goal and progress stands apart, unlike the repeat-purchase
    // missions, where objective_value holds the progress.
    return json::object{
        {"mission_id", m.id},
        {"mission_type", m.type},
        {"objective", m.objective},
        {"objective_value", m.goal},
        {"progress", progress},
        {"state", state},
        {"unlocked", true},
        {"reward_item_list",
         json::array{json::object{
             {"reward_type", m.rewardType}, {"reward_value", m.reward}, {"product_id", 0}, {"reward_id", 0}}}}};
}

json::array campaignMissions(Call& call) {
    json::array out;
    for (auto& m : kCampaign) out.push_back(missionOf(call, m));
    return out;
}

bool anyClaimable(const json::array& missions) {
    return std::any_of(missions.begin(), missions.end(),
                       [](auto& m) { return textAt(m.as_object(), "state") == "CanClear"; });
}

void moneySpentPage(Call& call) {
    // Comes before the points are read for the reply, because building the missions clears a past
    // day's daily_spent.
    auto missions = campaignMissions(call);
    auto& spent = objectAt(call.notes(), "money_spent");
    // The campaign is placed around today and moves with it: on game day 20 it started on day 17,
    // closes on day 27 and ends on day 29, so the player always meets it in the same phase.
    int64_t start = ServerClock::dayStart(call.now()) - 3 * ServerClock::kDay;
    // has_clear stands before mission_list on purpose: the entries are evaluated in order, and the
    // list is moved from in the last one.
    call.reply["money_spent_page"] = json::object{{"visible", true},
                                                  {"phase", "rush"},
                                                  {"money_spent_start", start},
                                                  {"money_spent_close", start + 10 * ServerClock::kDay},
                                                  {"money_spent_end", start + 12 * ServerClock::kDay},
                                                  {"total_spent", intAt(spent, "total_spent")},
                                                  {"daily_spent", intAt(spent, "daily_spent")},
                                                  {"has_clear", anyClaimable(missions)},
                                                  {"mission_list", std::move(missions)}};
}

// Grants without checking, so callers must have seen "CanClear" first. The day written here is
// what missionOf compares for daily missions.
void claimOne(Call& call, const CampaignMission& m) {
    grantShopLine(call, m.rewardType, 0, m.reward);
    objectAt(objectAt(call.notes(), "money_spent"), "claimed")[std::to_string(m.id)] = ServerClock::dayOf(call.now());
}

void moneySpentClaim(Call& call) {
    int64_t id = call.integer("mission_id");
    for (auto& m : kCampaign) {
        if (m.id != id) continue;
        // The state is worked out anew from the notes, so a repeated request finds "Clear" and is
        // refused.
        if (textAt(missionOf(call, m), "state") != "CanClear") call.refuse(406, "not_clear_mission");
        claimOne(call, m);
        call.reply["money_spent_claim"] =
            json::object{{"mission_id", id}, {"has_clear", anyClaimable(campaignMissions(call))}};
        call.reply["mail_is_exist"] = false;
        return;
    }
    call.refuse(406, "not_found_mission");
}

void moneySpentClaimAll(Call& call) {
    // Missions that are not ready are passed over; the request is refused only when nothing at all
    // could be claimed.
    bool any = false;
    for (auto& m : kCampaign)
        if (textAt(missionOf(call, m), "state") == "CanClear") {
            claimOne(call, m);
            any = true;
        }
    if (!any) call.refuse(406, "not_clear_mission");
    // Built again after the claims, so the reply shows the claimed missions as "Clear".
    auto missions = campaignMissions(call);
    call.reply["money_spent_claim_all"] =
        json::object{{"has_money_spent_clear", anyClaimable(missions)}, {"mission_list", std::move(missions)}};
    call.reply["mail_is_exist"] = false;
}

}  // namespace

// Sets up the shop tables and the in-app shop, registers this shop's actions, and defines the two
// skin targets in the wallet. buySkin relies on those definitions, both to see whether a skin is
// owned and to hand it over.
void installShop(Server& server) {
    installShopTables(server);
    installInApp(server);
    server.on("shop/page", shopShopPage);
    server.on("shop/buy_token", buyToken);
    server.on("shop/page_skin_shop", pageSkinShop);
    server.on("shop/view_skin_shop_popup", viewSkinShopPopup);
    server.on("shop/buy_skin", buySkin);
    server.on("shop/mileage_roulette", mileageRoulette);
    server.on("money_spent/page", moneySpentPage);
    server.on("money_spent/claim", moneySpentClaim);
    server.on("money_spent/claim_all", moneySpentClaimAll);

    // A hero skin is its row's index (hero id times 100 plus the skin); owning one puts the skin in the hero's list.
    server.wallet().define("HeroSkin",
                           {.balance =
                                [](Call& call, int idx) {
                                    // Index 1203 is skin 3 of hero 12. A hero the player does not
                                    // have gives a balance of 0.
                                    auto* hero = findHero(call, idx / 100);
                                    return Amount(hero && listsId(textAt(*hero, "skin_list"), idx % 100) ? 1 : 0);
                                },
                            .change =
                                [](Call& call, int idx, Amount delta) {
                                    auto* hero = findHero(call, idx / 100);
                                    // A skin is owned or not, so a second grant adds nothing, and
                                    // a negative change does not take it away. Without the hero
                                    // there is no list to write to.
                                    if (!hero || delta.whole() <= 0 || listsId(textAt(*hero, "skin_list"), idx % 100))
                                        return;
                                    // The list is text with spaces between the numbers: "1 2" and
                                    // skin 3 give "1 2 3", and an empty list becomes "3" with no
                                    // leading space.
                                    std::string list = textAt(*hero, "skin_list");
                                    (*hero)["skin_list"] = (list.empty() ? "" : list + " ") + std::to_string(idx % 100);
                                },
                            .bean = [](Call& call, int idx) -> std::optional<json::value> {
                                auto* hero = findHero(call, idx / 100);
                                // Without the hero there is no state to show, so the line goes out
                                // without a bean.
                                if (!hero) return std::nullopt;
                                // Sends the whole hero along with the skin number; the hero's
                                // skin_list there is the one just changed.
                                return json::object{{"skin_id", idx % 100}, {"hero", *hero}};
                            }});
    server.wallet().define(
        "CaptainSkin",
        {.balance =
             [](Call& call, int id) {
                 // Outfit 0 counts as owned by every account, although it need not be in the list.
                 return Amount(id == 0 || listsId(textAt(call.state("player_captain"), "skin_list"), id) ? 1 : 0);
             },
         .change =
             [](Call& call, int id, Amount delta) {
                 auto& captain = call.state("player_captain");
                 std::string list = textAt(captain, "skin_list");
                 // Keeps the list free of duplicates and ignores a spend, as for hero skins.
                 if (delta.whole() <= 0 || listsId(list, id)) return;
                 captain["skin_list"] = (list.empty() ? "" : list + " ") + std::to_string(id);
             },
         // The outfit's own row, whose effects the client adds to the account at once.
         .bean = [](Call& call, int id) -> std::optional<json::value> {
             auto& set = call.table("captain").at("captain_model_set").as_object();
             for (auto& row : set.at("captain_skin_model").as_array())
                 if (intAt(row.as_object(), "id") == id) return row;
             // An outfit that is not in the table still gets a bean, with nothing but its id.
             return json::object{{"id", id}};
         }});
}

}  // namespace sandbox
