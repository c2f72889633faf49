// The in-app catalogue's actions. Nothing is paid with money here: a paid product costs purchase tokens, one a yuan
// of its price, and the client sends only the product code. Free and advert products are claimed.
#include <algorithm>
#include <cmath>

#include "mail/Mailbox.h"
#include "shop/ShopRules.h"

namespace sandbox {

// Serves the in-app shop: it lists the catalogue, hands out free and advert products, sells paid
// ones for purchase tokens and pays the bonuses that purchases earn. Each purchase looks its entry
// up in a catalogue built for the current time, then passes the allowance and sale window checks
// before anything is spent or given. The player's "inapp_user" rows hold the counters that those
// checks read and purchases raise, and renewCounters starts them again on a new game day. A paid
// purchase then also moves the first-purchase bonus, the repeat-purchase steps, premium time and
// the spending campaign.
void grantShopLine(Call& call, const std::string& target, int id, int64_t amount);
void countSpending(Call& call, int64_t tokens);

namespace {

// Linear search by one numeric field. It gives the first match, or null when no row matches. The
// pointer leads into the array itself, so writes through it change the account, and it should not
// be kept once a row is added.
json::object* inAppFindRow(json::array& rows, std::string_view key, int64_t value) {
    for (auto& r : rows)
        if (intAt(r.as_object(), key) == value) return &r.as_object();
    return nullptr;
}

// Finds the player's counter row for a catalogue entry and adds a zeroed one when there is none.
// Code that must not create rows, such as checkLimit and inWindow, searches with inAppFindRow
// instead.
json::object& userOf(Call& call, int64_t entryId) {
    auto& users = call.list("inapp_user");
    if (auto* row = inAppFindRow(users, "shop_inapp_id", entryId)) return *row;
    users.push_back(newInAppUser(intAt(call.state("player"), "id"), entryId));
    return users.back().as_object();
}

// A prefix test, so "LimitedDaily" is both limited in time and renewed daily; renewalPeriodOf
// reads the part after the prefix.
bool limited(const json::object& entry) { return textAt(entry, "refresh_type").starts_with("Limited"); }

/// The sale window of an entry: its own, or the player's personal one.
bool inWindow(Call& call, const json::object& entry) {
    if (!limited(entry)) return true;
    int64_t start = intAt(entry, "start_at"), end = intAt(entry, "end_at");
    // A limit_time of 1 or more means the window is personal: the dates come from the player's row
    // and replace those of the entry. Without a row the window has not been opened, so the entry
    // is not for sale.
    if (intAt(entry, "limit_time") >= 1) {
        auto* row = inAppFindRow(call.list("inapp_user"), "shop_inapp_id", intAt(entry, "id"));
        if (!row) return false;
        start = intAt(*row, "start_at");
        end = intAt(*row, "end_at");
    }
    // A missing date is read by kind: an entry with shared dates is then open, while one with a
    // personal window stays closed until both its dates are set.
    if (start < 1 || end < 1) return intAt(entry, "limit_time") < 1;
    // The end is exclusive: with a window of 100 to 200, a purchase at 199 passes and one at 200
    // is refused.
    return start <= call.now() && call.now() < end;
}

// Refuses when the entry's allowance is used up. Outside the "Chain" tab a limit below 1 means
// unlimited, but a chain step with such a limit cannot be bought. It only reads the counters;
// callers raise them later through countInAppPurchase.
void checkLimit(Call& call, const json::object& entry) {
    int64_t limit = intAt(entry, "buy_count");
    auto* row = inAppFindRow(call.list("inapp_user"), "shop_inapp_id", intAt(entry, "id"));
    int64_t bought = row ? intAt(*row, "buy_count") : 0;
    if (textAt(entry, "tab_type") == "Chain") {
        // A chain step is bought once; and only after the step before it is bought out.
        if (limit < 1 || bought >= limit) call.refuse(406, "lack_count");
        // The first step of a chain has no step_up_id and skips this. Otherwise the earlier step
        // must have reached its own limit: if it allows 2 purchases and the player made 1, this
        // step is refused, as it is when the earlier step has left the catalogue.
        if (int64_t prev = intAt(entry, "step_up_id"); prev > 0) {
            auto* prevRow = inAppFindRow(call.list("inapp_user"), "shop_inapp_id", prev);
            auto catalogue = inAppCatalogue(call.now());
            auto* prevEntry = inAppEntry(catalogue, prev);
            if (!prevEntry || !prevRow || intAt(*prevRow, "buy_count") < intAt(*prevEntry, "buy_count"))
                call.refuse(406, "not_buy_prev_step_up");
        }
        return;
    }
    if (limit > 0 && bought >= limit) call.refuse(406, "lack_count");
}

/// At a game day's change, the counters whose period has passed since their last purchase start again.
void renewCounters(Call& call) {
    // An account without this list has no counters to renew, so the catalogue is not built for it.
    if (!call.readAccount().contains("inapp_user")) return;
    auto catalogue = inAppCatalogue(call.now());
    for (auto& v : call.list("inapp_user")) {
        auto& user = v.as_object();
        auto* entry = inAppEntry(catalogue, intAt(user, "shop_inapp_id"));
        // An entry sold without limit has no allowance to renew: its count says whether it was ever bought.
        if (!entry || intAt(*entry, "buy_count") < 1 || intAt(user, "buy_count") < 1) continue;
        std::string refresh = textAt(*entry, "refresh_type");
        int64_t period = renewalPeriodOf(refresh, call.now());
        // Compares the period of the last purchase with the current one. A weekly entry bought on
        // Monday and looked at on Thursday of the same week is left alone; a week later the
        // numbers differ and the count starts again. A negative period means the refresh type does
        // not renew at all.
        if (period < 0 || renewalPeriodOf(refresh, intAt(user, "buy_at")) == period) continue;
        // Only the counts of the period start again; acc_count stays as the running total, and
        // buy_at stays as the time of the last purchase.
        user["buy_count"] = 0;
        user["daily_count"] = 0;
        user["refresh_at"] = nextRenewalAt(refresh, call.now());
    }
}

// Sends one row, not the whole list as the page does, and creates the row if the entry has none
// yet.
void answerUser(Call& call, int64_t entryId) { call.reply["inapp_user"] = userOf(call, entryId); }

/// The premium products as they stand at this moment: the time left counts down to each end.
json::array premiumStatusNow(Call& call) {
    // A copy, so the time left is worked out for the reply and the stored rows keep their own
    // values. The stored end_at is what decides: an end 60 seconds ahead gives 60 and active, and
    // a past end gives 0 and inactive.
    auto list = call.list("premium_status_list");
    for (auto& v : list) {
        auto& status = v.as_object();
        int64_t left = std::max<int64_t>(0, intAt(status, "end_at") - call.now());
        status["remaining_seconds"] = left;
        status["is_active"] = left > 0;
    }
    return list;
}

void inAppPage(Call& call) {
    call.reply["in_app_data_set"] = inAppCatalogue(call.now());
    call.reply["inapp_user"] = call.list("inapp_user");
    call.reply["premium_status_list"] = premiumStatusNow(call);
}

void viewPopup(Call& call) {
    int64_t id = call.integer("id");
    auto catalogue = inAppCatalogue(call.now());
    if (!inAppEntry(catalogue, id)) call.refuse(406, "not_found_inapp");
    // The row may be created here, before any purchase, so the presence of a row does not show
    // that the entry was bought; buy_count does.
    userOf(call, id)["is_view"] = 1;
    answerUser(call, id);
}

/// A bought or claimed product's reward goes to the mailbox, one mail a line: its reward list says so.
void mailShopLine(Call& call, const std::string& target, int64_t id, int64_t amount, bool free) {
    // A product without a reward of its own has an empty or "None" target, and such a line sends
    // no mail.
    if (target.empty() || target == "None" || amount <= 0) return;
    sendMail(call, {.title = free ? both("Free gift", "免费礼物") : both("Shop purchase", "商店购买"),
                    .content = free ? both("Your free gift from the shop.", "商店赠送给你的免费礼物。")
                                    : both("Thank you for your purchase.", "感谢你的购买。"),
                    .target = target,
                    .rewardId = id,
                    .amount = Amount(amount),
                    .expireAt = call.now() + 30 * 86400});
}

// Sends one mail for each item row of the product. The id is that of the product, not of the
// catalogue entry, so callers pass the entry's product_id or the product's own id.
void mailItems(Call& call, const json::object& catalogue, int64_t productId, bool free) {
    for (auto& item : inAppRows(catalogue, "shop_in_app_product_item_model")) {
        auto& i = item.as_object();
        if (intAt(i, "product_id") != productId) continue;
        mailShopLine(call, textAt(i, "reward_type"), intAt(i, "reward_id"), intAt(i, "reward_value"), free);
    }
}

/// Free products are claimed; after the first claim a free product with more claims needs an advert, as an
/// advert product always does.
void buyFree(Call& call) {
    int64_t id = call.integer("id");
    bool isAdv = call.flag("is_adv");
    auto catalogue = inAppCatalogue(call.now());
    auto* entry = inAppEntry(catalogue, id);
    if (!entry) call.refuse(406, "not_found_inapp");
    // A missing product leaves the type empty, which the next check refuses along with paid types.
    // That keeps paid products from being claimed through this action.
    auto* product = inAppProduct(catalogue, intAt(*entry, "product_id"));
    std::string type = product ? textAt(*product, "product_type") : "";
    if (type != "Free" && type != "Ad") call.refuse(406, "not_free_inapp");
    checkLimit(call, *entry);
    if (!inWindow(call, *entry)) call.refuse(406, "inapp_no_valid_time");
    // Fetched after the allowance and window checks, so a request refused by them adds no row.
    auto& user = userOf(call, id);
    // Reads the count before this claim is added. With an allowance of 3, the first claim of a
    // "Free" product is open and the second and third need an advert. An unlimited one, with an
    // allowance of 0, needs an advert from the second claim on.
    bool needsAdvert = type == "Ad" || (intAt(user, "buy_count") >= 1 && intAt(*entry, "buy_count") != 1);
    if (needsAdvert && !isAdv) call.refuse(406, "need_adv");
    mailItems(call, catalogue, intAt(*entry, "product_id"), true);
    countInAppPurchase(user, *entry, call.now());
    if (isAdv) call.count("WatchAds");
    answerUser(call, id);
    call.reply["player_adv"] = call.state("player_adv");
}

/// The first purchase starts the first-purchase bonus; every paid purchase counts a repeat-purchase day once a
/// game day and moves the repeat-purchase steps it reaches to claimable.
void countPaidPurchase(Call& call) {
    auto& first = call.state("player_shop_first_purchase");
    // Runs once for an account: later purchases must not move first_purchase_at, from which
    // firstPaidReward counts the bonus days.
    if (!first.contains("is_purchase") || !first.at("is_purchase").as_bool()) {
        first["is_purchase"] = true;
        first["first_purchase_at"] = call.now();
        first["reward_day"] = 0;
    }
    auto& repeat = call.state("player_shop_repeat_purchase");
    int64_t last = intAt(repeat, "last_purchase_at");
    // Compares game days rather than elapsed time: two purchases on one game day add one day,
    // while one just before and one just after the day's change add two.
    if (last == 0 || ServerClock::dayOf(last) != ServerClock::dayOf(call.now()))
        repeat["reward_day"] = intAt(repeat, "reward_day") + 1;
    repeat["last_purchase_at"] = call.now();
    int64_t days = intAt(repeat, "reward_day");
    auto catalogue = inAppCatalogue(call.now());
    auto& missions = call.list("player_shop_repeat_purchase_mission");
    for (auto& s : inAppRows(catalogue, "shop_repeat_purchase")) {
        auto& step = s.as_object();
        json::object* mission = nullptr;
        for (auto& m : missions)
            if (intAt(m.as_object(), "id") == intAt(step, "id") && intAt(m.as_object(), "idx") == intAt(step, "idx"))
                mission = &m.as_object();
        // A step gets its row at the first paid purchase that meets it. The pointer is taken after
        // the row is added, since adding can move the rows.
        if (!mission) {
            missions.push_back(json::object{
                {"id", intAt(step, "id")}, {"idx", intAt(step, "idx")}, {"objective_value", 0}, {"state", "Ready"}});
            mission = &missions.back().as_object();
        }
        // The sets run one after another: a set counts the days past those the sets before it needed.
        int64_t offset = (intAt(step, "id") - 1) * 3;
        // With 5 purchase days, set 2 starts after 3 days and so stands at 2. With 2 days the
        // difference is negative and is held at 0, and the upper bound stops progress at the
        // step's goal.
        int64_t progress = std::clamp<int64_t>(days - offset, 0, intAt(step, "objective_value"));
        (*mission)["objective_value"] = progress;
        // Only a "Ready" step moves on, so a step already claimed does not become claimable again
        // at later purchases.
        if (textAt(*mission, "state") == "Ready" && progress >= intAt(step, "objective_value"))
            (*mission)["state"] = "CanClear";
    }
}

// Sells a paid product. The client's code leads to a provider row, that row's key to the catalogue
// entry, and the entry to its product. The type of the product then decides how the reward is
// delivered.
void buyPurchaseToken(Call& call) {
    std::string code = call.text("code");
    auto catalogue = inAppCatalogue(call.now());
    const json::object* provider = nullptr;
    for (auto& p : inAppRows(catalogue, "in_app_provider_model"))
        if (textAt(p.as_object(), "code") == code && textAt(p.as_object(), "provider") == "ambrisk")
            provider = &p.as_object();
    // The lines after each refusal use the pointer just tested, so call.refuse must end the action
    // rather than return.
    if (!provider || !provider->at("available").as_bool()) call.refuse(406, "not_found_inapp");
    const json::object* entry = nullptr;
    for (auto& e : inAppRows(catalogue, "shop_in_app_model"))
        if (textAt(e.as_object(), "key") == textAt(*provider, "key")) {
            entry = &e.as_object();
            break;
        }
    if (!entry) call.refuse(406, "not_found_inapp");
    auto* product = inAppProduct(catalogue, intAt(*entry, "product_id"));
    if (!product) call.refuse(406, "not_found_inapp");
    std::string type = textAt(*product, "product_type");
    // Free and advert products belong to buyFree, with its own rule about adverts, and are turned
    // away here.
    if (type == "Free" || type == "Ad") call.refuse(406, "not_paid_inapp");
    checkLimit(call, *entry);
    if (!inWindow(call, *entry)) call.refuse(406, "inapp_no_valid_time");
    int64_t hundredths = 0;
    for (auto& p : inAppRows(catalogue, "in_app_provider_price_model"))
        if (textAt(p.as_object(), "code") == code) hundredths = intAt(p.as_object(), "price");
    // Prices are held in hundredths and rounded to whole tokens: 1290 becomes 12.9 and costs 13
    // tokens.
    auto tokens = static_cast<int64_t>(std::nearbyint(static_cast<double>(hundredths) * 0.01));
    // Stands after the catalogue, allowance and window checks, so a purchase they refuse costs
    // nothing.
    call.spend("PurchaseToken", 0, Amount(tokens));

    int64_t id = intAt(*entry, "id");
    auto& user = userOf(call, id);
    // Must come before the reward is chosen: the doubling below takes a count of 1 to mean that
    // this purchase is the first.
    countInAppPurchase(user, *entry, call.now());
    // The shared counter function leaves daily_count alone, so paid purchases raise it here; free
    // claims do not.
    user["daily_count"] = intAt(user, "daily_count") + 1;
    if (type == "Cash") {
        // The first purchase of a pack pays its currency twice.
        int times = intAt(user, "buy_count") == 1 ? 2 : 1;
        // The doubled first purchase arrives as two mails of the full amount, not as one mail of
        // twice the amount.
        for (int t = 0; t < times; ++t)
            mailShopLine(call, textAt(*product, "reward_type"), intAt(*product, "reward_id"),
                         intAt(*product, "reward_value"), false);
    } else if (type == "Pass") {
        // A bought pass opens its gold track; the reply carries the pass's new state.
        std::string target = textAt(*product, "reward_type");
        int64_t passId = intAt(*product, "reward_id");
        const char* list = target == "PassContents" ? "player_pass_contents"
                           : target == "PassSeason" ? "player_pass_season"
                                                    : nullptr;
        // Null for other pass types, which have no such list. Only a pass row that is already in
        // the account is marked gold; none is created here.
        if (list) {
            for (auto& v : call.list(list)) {
                auto& state = v.as_object();
                if (intAt(state, "pass_id") != passId) continue;
                state["is_gold"] = true;
                call.reply[list] = state;
            }
        }
        // The guild war's pass lives with the war, in the servers' notes.
        if (target == "PassGVG") {
            auto& gvgPass = objectAt(objectAt(call.notes(), "gvg"), "player_gvg_pass");
            gvgPass["is_gold"] = true;
            call.reply["player_gvg_pass"] = gvgPass;
        }
        // The pass is also granted through the wallet as one unit, at once and not by mail, so
        // that the reply has a reward line for it.
        grantShopLine(call, target, static_cast<int>(passId), 1);
    } else {
        // "RemoveAd" and "Premium" products come this way too: their items are mailed first, and
        // their lasting effect is applied below.
        mailItems(call, catalogue, intAt(*product, "id"), false);
    }
    if (type == "RemoveAd") call.state("player_adv")["adv_removed"] = 1;
    if (type == "Premium") {
        auto& list = call.list("premium_status_list");
        auto* status = inAppFindRow(list, "shop_inapp_id", id);
        // The new row ends at the current time, so the extension below gives a first purchase
        // exactly 30 days.
        if (!status) {
            list.push_back(json::object{{"shop_inapp_id", id},
                                        {"product_id", intAt(*product, "id")},
                                        {"key", textAt(*entry, "key")},
                                        {"name", textAt(*product, "name")},
                                        {"period", 30},
                                        {"start_at", call.now()},
                                        {"end_at", call.now()},
                                        {"remaining_seconds", 0},
                                        {"is_active", true},
                                        {"buy_count", 0},
                                        {"acc_count", 0},
                                        {"daily_count", 0}});
            status = &list.back().as_object();
        }
        // Buying again adds to the time left: with 5 days remaining the new end is 35 days ahead.
        // An expired product counts from now, so the gap is not charged.
        int64_t end = std::max(intAt(*status, "end_at"), call.now()) + 30 * ServerClock::kDay;
        (*status)["end_at"] = end;
        (*status)["remaining_seconds"] = end - call.now();
        (*status)["is_active"] = true;
        (*status)["buy_count"] = intAt(*status, "buy_count") + 1;
        call.reply["premium_status_list"] = premiumStatusNow(call);
    }
    if (int64_t mileage = intAt(*entry, "mileage"); mileage > 0) call.grant("Mileage", 0, Amount(mileage));
    countPaidPurchase(call);
    countSpending(call, tokens);
    answerUser(call, id);
    call.reply["player_adv"] = call.state("player_adv");
    call.reply["player"] = call.state("player");
    call.reply["player_shop_first_purchase"] = call.state("player_shop_first_purchase");
    call.reply["player_shop_repeat_purchase"] = call.state("player_shop_repeat_purchase");
    call.reply["player_shop_repeat_purchase_mission"] = call.list("player_shop_repeat_purchase_mission");
    // Keeps a value already in the reply and fills in false only where there is none.
    if (!call.reply.contains("mail_is_exist")) call.reply["mail_is_exist"] = false;
}

/// Claims the next first-purchase bonus day; its rewards go to the mailbox.
void firstPaidReward(Call& call) {
    auto& first = call.state("player_shop_first_purchase");
    if (!first.contains("is_purchase") || !first.at("is_purchase").as_bool()) call.refuse(406, "not_first_buy");
    auto catalogue = inAppCatalogue(call.now());
    int64_t maxDay = 0;
    for (auto& r : inAppRows(catalogue, "shop_first_purchase_model"))
        maxDay = std::max(maxDay, intAt(r.as_object(), "day"));
    // The day of the purchase counts as day 1: bought on game day 100 and asked on day 102, three
    // days are reached, capped at the last day in the table.
    int64_t reached =
        std::min(maxDay, ServerClock::dayOf(call.now()) - ServerClock::dayOf(intAt(first, "first_purchase_at")) + 1);
    // One call claims one day, in order. Missed days are not lost: with day 1 claimed and three
    // reached, two calls in a row give days 2 and 3.
    int64_t day = intAt(first, "reward_day") + 1;
    if (day > reached) call.refuse(406, "already_earn_first_paid_reward");
    json::array rows;
    for (auto& r : inAppRows(catalogue, "shop_first_purchase_model"))
        if (intAt(r.as_object(), "day") == day) {
            // The rows go back to the client as well, so it can show what was mailed.
            rows.push_back(r);
            auto& row = r.as_object();
            sendMail(call,
                     {.title = both("First purchase bonus, day ", "首充奖励·第") + std::to_string(day) + both("", "天"),
                      .content = both("Thank you for your first purchase.", "感谢你的首次购买。"),
                      .target = textAt(row, "reward_type"),
                      .rewardId = intAt(row, "reward_id"),
                      .amount = Amount(intAt(row, "reward_value")),
                      .expireAt = call.now() + 30 * 86400});
        }
    first["reward_day"] = day;
    call.reply["player_shop_first_purchase"] = first;
    call.reply["reward_list"] = std::move(rows);
}

void review(Call& call) { call.reply["player_contents"] = call.state("player_contents"); }

void clearRepeatMission(Call& call) {
    int64_t id = call.integer("id"), idx = call.integer("idx");
    json::object* mission = nullptr;
    for (auto& m : call.list("player_shop_repeat_purchase_mission"))
        if (intAt(m.as_object(), "id") == id && intAt(m.as_object(), "idx") == idx) mission = &m.as_object();
    // Both a "Ready" and an already claimed step are refused. The state set to "Clear" below is
    // what prevents a second claim.
    if (!mission || textAt(*mission, "state") != "CanClear") call.refuse(406, "not_clear_mission");
    auto catalogue = inAppCatalogue(call.now());
    // The reward is looked up in the current catalogue by set and index together, since the steps
    // of one set share an id. It is granted directly, unlike the first-purchase bonus, which is
    // mailed.
    for (auto& s : inAppRows(catalogue, "shop_repeat_purchase")) {
        auto& step = s.as_object();
        if (intAt(step, "id") == id && intAt(step, "idx") == idx)
            grantShopLine(call, textAt(step, "reward_type"), static_cast<int>(intAt(step, "reward_id")),
                          intAt(step, "reward_value"));
    }
    (*mission)["state"] = "Clear";
    call.reply["player_shop_repeat_purchase_mission"] = *mission;
}

/// Premium currency for purchase tokens at the rate of the packs: a value that no pack sells is refused.
void buyCash(Call& call) {
    int64_t value = call.integer("value");
    auto catalogue = inAppCatalogue(call.now());
    for (auto& p : inAppRows(catalogue, "shop_in_app_product_model")) {
        auto& product = p.as_object();
        if (textAt(product, "product_type") != "Cash" || intAt(product, "reward_value") != value) continue;
        // Ten units cost one token, so a pack of 300 costs 30. The value matched a pack above, so
        // the client cannot choose an amount of its own.
        call.spend("PurchaseToken", 0, Amount(value / 10));
        call.grant("Cash", 0, Amount(value));
        return;
    }
    call.refuse(406, "not_found_inapp");
}

}  // namespace

// The blank counter row. Zero dates matter: inWindow reads them as a personal window that has not
// been opened.
json::object newInAppUser(int64_t playerId, int64_t entryId) {
    return json::object{{"player_id", playerId}, {"shop_inapp_id", entryId},
                        {"buy_count", 0},        {"acc_count", 0},
                        {"daily_count", 0},      {"refresh_at", 0},
                        {"buy_at", 0},           {"daily_at", 0},
                        {"start_at", 0},         {"end_at", 0},
                        {"is_view", 0}};
}

// Counts one purchase or claim. buy_count is the part that renews, acc_count the running total,
// and buy_at is what renewCounters compares with the current period.
void countInAppPurchase(json::object& user, const json::object& entry, int64_t now) {
    user["buy_count"] = intAt(user, "buy_count") + 1;
    user["acc_count"] = intAt(user, "acc_count") + 1;
    user["buy_at"] = now;
    // An entry without an allowance has nothing to renew, so its refresh time is 0.
    user["refresh_at"] = intAt(entry, "buy_count") >= 1 ? nextRenewalAt(textAt(entry, "refresh_type"), now) : 0;
}

void installInApp(Server& server) {
    server.onNewDay(renewCounters);
    server.on("in_app/page", inAppPage);
    server.on("in_app/view_popup", viewPopup);
    server.on("in_app/buy_free_inapp", buyFree);
    server.on("in_app/buy_in_app/ambrisk/purchase_token", buyPurchaseToken);
    server.on("in_app/first_paid_reward", firstPaidReward);
    server.on("in_app/review", review);
    server.on("in_app/clear_repeat_purchase_mission", clearRepeatMission);
    server.on("store/buy_cash", buyCash);
    // The catalogue is no cached table: the login sends it with the player's counters.
    server.afterAction([](Call& call) {
        // Runs after other actions too, so it leaves early for all but the login.
        if (call.action() != "player/main") return;
        call.reply["in_app_data_set"] = inAppCatalogue(call.now());
        call.reply["premium_status_list"] = premiumStatusNow(call);
    });
}

}  // namespace sandbox
