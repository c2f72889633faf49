// The gift shop of the game server: two gift contents, each with its products (store entries and a free package),
// its gift-point thresholds and its gift-token exchange shop. Store purchases of a content's products add gift
// points and as many gift tokens; the player's standing in each content is kept in the servers' notes.
#include <algorithm>

#include "mail/Mailbox.h"
#include "server/Sandbox.h"
#include "shop/ShopRules.h"

namespace sandbox {

// Serves the gift shop's pages, claims and exchange purchases. The handlers read fixed rows from
// the "gift_shop" table and combine them with the player's standing, exchange counts and purchase
// times, kept in the account's notes by content id. Points come in through addPoints, either from
// a free claim or from the hook that follows a store purchase; they open thresholds, while an
// equal number of tokens can be spent in the exchange. Handlers for one content call openContent
// first and make their own checks before goods go out. installGiftShop registers the table, a
// sample standing, the routes and the hook.
void grantShopLine(Call& call, const std::string& target, int id, int64_t amount);

namespace {

/// Far enough that the sample contents never close on their own.
constexpr int64_t kFarEnd = 4102444800;  // 2100-01-01

// Gives the first matching row, or null; entries that are not objects are passed over. The pointer
// leads into the list itself, so it must not be kept across an append, which may move the rows.
json::object* findRow(json::array& list, std::string_view key, int64_t value) {
    for (auto& v : list)
        if (v.is_object() && intAt(v.as_object(), key) == value) return &v.as_object();
    return nullptr;
}

json::object* findText(json::array& list, std::string_view key, std::string_view value) {
    for (auto& v : list)
        if (v.is_object() && textAt(v.as_object(), key) == value) return &v.as_object();
    return nullptr;
}

// The reference leads into the table's own data, and callers keep pointers to its rows. Treat it
// as read-only: the functions that add a player's values to a row copy the row first.
const json::object& giftShopModelSet(Call& call) {
    return call.table("gift_shop").at("gift_shop_model_set").as_object();
}

const json::array& rows(Call& call, const char* member) { return giftShopModelSet(call).at(member).as_array(); }

// Gives null for an unknown id and leaves the answer to the caller: openContent refuses the
// request, while afterPurchase skips the product.
const json::object* contentRow(Call& call, int64_t contentId) {
    for (auto& r : rows(call, "gift_contents"))
        if (intAt(r.as_object(), "id") == contentId) return &r.as_object();
    return nullptr;
}

/// An open content whose level the player has reached, or a refusal.
const json::object& openContent(Call& call, int64_t contentId) {
    // The code below a refusal counts on refuse not returning; otherwise the null row would be
    // read in the next check.
    auto* row = contentRow(call, contentId);
    if (!row) call.refuse(406, "not_found_gift_shop");
    int64_t now = call.now();
    // Both ends are exclusive, so a content is still closed at the very second of start_at and
    // already closed at end_at. giftShopEntry and afterPurchase repeat this test and have to
    // change with it.
    if (now <= intAt(*row, "start_at") || now >= intAt(*row, "end_at")) call.refuse(406, "gift_shop_closed");
    if (intAt(call.state("player"), "level") < intAt(*row, "unlock_level_value")) call.refuse(406, "lack_level");
    return *row;
}

/// The player's standing in a content, made on first use.
json::object& giftShopStanding(Call& call, int64_t contentId) {
    auto& all = objectAt(call.notes(), "gift_shop");
    auto& row = objectAt(all, std::to_string(contentId));
    // content_id marks a standing that has been filled in. A row without it is given the starting
    // values here, whatever else it holds, so code that writes a standing directly must set this
    // field as well.
    if (!row.contains("content_id")) {
        row["player_id"] = intAt(call.state("player"), "id");
        row["content_id"] = contentId;
        // Taken when the standing is made; later calls leave it as it is.
        row["period_key"] = ServerClock::weekOf(call.now());
        row["points"] = 0;
        row["gift_token"] = 0;
        row["achieve_cycle"] = 0;
        row["achieve_slot"] = 0;
        row["pending_points"] = 0;
        row["pending_gift_token"] = 0;
        row["update_at"] = call.now();
    }
    return row;
}

// Counts are grouped by content id and then by shop id, both as text, because shop ids start again
// at 1 in each content.
json::object& exchangeCounts(Call& call, int64_t contentId) {
    return objectAt(objectAt(call.notes(), "gift_exchange"), std::to_string(contentId));
}

/// What the player bought of an exchange item in its current period: a daily, weekly or monthly item's count starts
/// again once its period has passed since its last purchase.
int64_t exchangeBought(Call& call, int64_t contentId, const json::object& row) {
    // The count and the time of the last purchase lie in two parallel maps under the same keys.
    // The time is needed to tell whether the count still belongs to the current period.
    std::string key = std::to_string(intAt(row, "shop_id"));
    auto& at = objectAt(objectAt(call.notes(), "gift_exchange_at"), std::to_string(contentId));
    std::string refresh = textAt(row, "refresh_type");
    int64_t period = renewalPeriodOf(refresh, call.now());
    // A negative period means there is no renewal to compare, and the stored count stands.
    // Otherwise a last purchase in another period makes the answer 0 without clearing the count: a
    // daily item bought 3 times yesterday reads 0 today, and buying 2 then writes 2 over the old
    // 3.
    if (period >= 0 && renewalPeriodOf(refresh, intAt(at, key)) != period) return 0;
    return intAt(exchangeCounts(call, contentId), key);
}

// A player without a record for the entry has bought it 0 times. freeClaim and freeClaimable both
// compare this number with the entry's own buy_count, which there is the limit.
int64_t boughtOf(Call& call, int64_t storeEntry) {
    auto* user = findRow(call.list("inapp_user"), "shop_inapp_id", storeEntry);
    return user ? intAt(*user, "buy_count") : 0;
}

json::array productsOf(Call& call, int64_t contentId) {
    json::array out;
    for (auto& r : rows(call, "gift_shop")) {
        // A copy, because the player's purchase record is added to it below and must not end up in
        // the shared table. The record is attached only if the player has one.
        auto row = r.as_object();
        if (intAt(row, "id") != contentId) continue;
        if (auto* user = findRow(call.list("inapp_user"), "shop_inapp_id", intAt(row, "shop_product_id")))
            row["inapp_user"] = *user;
        out.push_back(std::move(row));
    }
    return out;
}

json::array thresholdsOf(Call& call, int64_t contentId) {
    auto& me = giftShopStanding(call, contentId);
    json::array out;
    for (auto& r : rows(call, "gift_achieve_reward")) {
        auto row = r.as_object();
        if (intAt(row, "id") != contentId) continue;
        int64_t slot = intAt(row, "slot_id");
        // achieve_slot holds one number, the highest slot claimed, so claimed slots always run
        // from 1 without gaps. With 700 points and achieve_slot 1 in content 1, slot 1 is
        // "Cleared", slots 2 and 3 (300 and 600 points) are "CanClear", and slot 4 (1000) is
        // "Locked".
        row["state"] = slot <= intAt(me, "achieve_slot")                    ? "Cleared"
                       : intAt(me, "points") >= intAt(row, "achieve_count") ? "CanClear"
                                                                            : "Locked";
        out.push_back(std::move(row));
    }
    return out;
}

/// The current period of a content: a week for the first, the game day for the second.
json::object pageContent(Call& call, const json::object& row) {
    // The table holds zeros in the three period fields; they are filled in on this copy for the
    // reply. Both windows start at the beginning of the current game day, and content id 1 is the
    // one that runs for seven days from there.
    json::object out = row;
    int64_t start = ServerClock::dayStart(call.now());
    int64_t end = intAt(row, "id") == 1 ? start + 7 * ServerClock::kDay : ServerClock::nextDayStart(call.now());
    out["period_key"] = ServerClock::weekOf(call.now());
    out["period_start_at"] = start;
    out["period_end_at"] = end;
    return out;
}

json::array exchangeOf(Call& call, int64_t contentId) {
    json::array out;
    for (auto& r : rows(call, "gift_exchange")) {
        auto row = r.as_object();
        // Hidden goods are left out here, and exchangeBuy refuses them as well, so knowing a
        // hidden shop id does not help a request.
        if (intAt(row, "short_gift_id") != contentId || intAt(row, "is_hide") == 1) continue;
        // Goes through exchangeBought, not the raw count, so the page shows the same figure that
        // exchangeBuy later checks.
        row["buy_count"] = exchangeBought(call, contentId, row);
        row["refresh_at"] = nextRenewalAt(textAt(row, "refresh_type"), call.now());
        out.push_back(std::move(row));
    }
    return out;
}

// Finds the highest unclaimed slot the points reach, whatever the order of the rows. With 700
// points and achieve_slot 1 in content 1 that is slot 3. Zero means there is none, which is why
// slots are numbered from 1.
bool claimable(Call& call, int64_t contentId, int64_t* slotOut = nullptr) {
    auto& me = giftShopStanding(call, contentId);
    int64_t best = 0;
    for (auto& r : rows(call, "gift_achieve_reward")) {
        auto& row = r.as_object();
        if (intAt(row, "id") != contentId) continue;
        int64_t slot = intAt(row, "slot_id");
        if (slot > intAt(me, "achieve_slot") && intAt(me, "points") >= intAt(row, "achieve_count"))
            best = std::max(best, slot);
    }
    // Written even when nothing can be claimed, so the caller gets 0 and not a stale value.
    if (slotOut) *slotOut = best;
    return best > 0;
}

json::array freeClaimable(Call& call, int64_t contentId) {
    json::array out;
    // Kept in a local because entry points into it; a temporary would be gone before the pointer
    // is used.
    auto catalogue = inAppCatalogue(call.now());
    for (auto& r : rows(call, "gift_shop")) {
        auto& row = r.as_object();
        if (intAt(row, "id") != contentId || intAt(row, "is_free_package") != 1) continue;
        auto* entry = inAppEntry(catalogue, intAt(row, "shop_product_id"));
        // The list holds idx, the product's number within the content and the value freeClaim
        // expects, not the store entry's id.
        if (entry && boughtOf(call, intAt(*entry, "id")) < intAt(*entry, "buy_count")) out.push_back(intAt(row, "idx"));
    }
    return out;
}

void giftShopPage(Call& call) {
    int64_t contentId = call.integer("content_id");
    auto& row = openContent(call, contentId);
    call.reply["player_gift_shop"] = giftShopStanding(call, contentId);
    call.reply["gift_content"] = pageContent(call, row);
    call.reply["gift_shop_list"] = productsOf(call, contentId);
    call.reply["gift_achieve_reward_list"] = thresholdsOf(call, contentId);
}

void giftShopEntry(Call& call) {
    json::array list;
    bool anyClear = false;
    for (auto& r : rows(call, "gift_contents")) {
        auto& row = r.as_object();
        int64_t id = intAt(row, "id"), now = call.now();
        // The same conditions as in openContent, but a content that fails them is left out of the
        // list where openContent would refuse the whole request.
        if (now <= intAt(row, "start_at") || now >= intAt(row, "end_at")) continue;
        if (intAt(call.state("player"), "level") < intAt(row, "unlock_level_value")) continue;
        json::array clear;
        // Holds at most one number, the highest slot within reach, since one claim settles all the
        // slots up to it.
        if (int64_t slot = 0; claimable(call, id, &slot)) clear.push_back(slot);
        auto free = freeClaimable(call, id);
        // Has to be worked out before both lists are moved into the entry below.
        anyClear = anyClear || !clear.empty() || !free.empty();
        bool exchange = false;
        for (auto& e : rows(call, "gift_exchange"))
            if (intAt(e.as_object(), "short_gift_id") == id && intAt(e.as_object(), "is_hide") == 0) exchange = true;
        // remain_days is a whole-number division: a day and a half left gives 1, and less than a
        // day gives 0.
        list.push_back(json::object{{"content_id", id},
                                    {"name", textAt(row, "name")},
                                    {"order", intAt(row, "order")},
                                    {"end_at", intAt(row, "end_at")},
                                    {"remain_days", (intAt(row, "end_at") - now) / ServerClock::kDay},
                                    {"can_clear_achieve_list", std::move(clear)},
                                    {"can_claim_free_package_list", std::move(free)},
                                    {"has_gift_exchange", exchange}});
    }
    // Read before the list is moved into the reply; afterwards its contents could no longer be
    // relied on.
    call.reply["gift_shop_icon_visible"] = !list.empty();
    call.reply["has_gift_shop_clear"] = anyClear;
    call.reply["gift_shop_entry_list"] = std::move(list);
}

/// Every threshold the points reach goes out by mail at once.
void achieveAllClear(Call& call) {
    int64_t contentId = call.integer("content_id");
    openContent(call, contentId);
    auto& me = giftShopStanding(call, contentId);
    int64_t best = 0;
    // Also fixes the upper end of the claim. After a successful claim achieve_slot equals this
    // slot, so repeating the request without new points is refused and sends no second mail.
    if (!claimable(call, contentId, &best)) call.refuse(406, "not_clear_achieve");
    json::array mails;
    for (auto& r : rows(call, "gift_achieve_reward")) {
        auto& row = r.as_object();
        int64_t slot = intAt(row, "slot_id");
        // Points are not tested again for the slots below best. This relies on achieve_count
        // rising with slot_id within a content; a lower slot with a higher count would be paid out
        // early.
        if (intAt(row, "id") != contentId || slot <= intAt(me, "achieve_slot") || slot > best) continue;
        std::string target = textAt(row, "reward_type");
        int64_t id = intAt(row, "reward_id"), amount = intAt(row, "reward_value");
        sendMail(call, {.title = both("Gift points reward", "礼阁积分奖励"),
                        .content = both("You reached ", "你的礼阁积分已达到") +
                                   std::to_string(intAt(row, "achieve_count")) + both(" gift points.", "。"),
                        .target = target,
                        .rewardId = id,
                        .amount = Amount(amount)});
        mails.push_back(
            json::object{{"reward_target", target}, {"reward_id", id}, {"reward_amount", std::to_string(amount)}});
    }
    // Moved only after the loop, whose filter still reads the old value to pass over slots already
    // claimed.
    me["achieve_slot"] = best;
    me["update_at"] = call.now();
    call.reply["player_gift_shop"] = me;
    call.reply["reward_mail_list"] = std::move(mails);
}

/// Points and tokens for what the content's product adds.
void addPoints(Call& call, int64_t contentId, int64_t points) {
    // Both balances rise by the same number, but they part later: exchangeBuy takes from
    // gift_token alone, so spending never closes a threshold.
    auto& me = giftShopStanding(call, contentId);
    me["points"] = intAt(me, "points") + points;
    me["gift_token"] = intAt(me, "gift_token") + points;
    me["update_at"] = call.now();
}

void freeClaim(Call& call) {
    int64_t contentId = call.integer("content_id"), idx = call.integer("idx");
    openContent(call, contentId);
    const json::object* product = nullptr;
    // In gift_shop rows "id" is the content and "idx" the product within it, so both are needed to
    // find one product.
    for (auto& r : rows(call, "gift_shop"))
        if (intAt(r.as_object(), "id") == contentId && intAt(r.as_object(), "idx") == idx) product = &r.as_object();
    if (!product || intAt(*product, "is_free_package") != 1) call.refuse(406, "not_found_free_package");
    // store points into this local catalogue and is used until the end of the function, so the
    // catalogue has to live as long.
    auto catalogue = inAppCatalogue(call.now());
    auto* store = inAppEntry(catalogue, intAt(*product, "shop_product_id"));
    if (!store) call.refuse(406, "not_found_inapp");
    int64_t storeId = intAt(*store, "id");
    // The last refusal made here; nothing has been granted or counted up to this point.
    if (boughtOf(call, storeId) >= intAt(*store, "buy_count")) call.refuse(406, "lack_count");
    // A store product can have several item rows under its product_id, and each matching row is
    // granted.
    for (auto& item : inAppRows(catalogue, "shop_in_app_product_item_model")) {
        auto& i = item.as_object();
        if (intAt(i, "product_id") == intAt(*store, "product_id"))
            grantShopLine(call, textAt(i, "reward_type"), static_cast<int>(intAt(i, "reward_id")),
                          intAt(i, "reward_value"));
    }
    // Given here directly, because afterPurchase passes over this action and free packages.
    addPoints(call, contentId, intAt(*product, "giftpoints_value"));
    auto& users = call.list("inapp_user");
    auto* user = findRow(users, "shop_inapp_id", storeId);
    if (!user) {
        users.push_back(json::object{{"player_id", intAt(call.state("player"), "id")},
                                     {"shop_inapp_id", storeId},
                                     {"buy_count", 0},
                                     {"acc_count", 0},
                                     {"daily_count", 0}});
        // Taken after the append, since the earlier search gave null. The counters start at 0, and
        // the purchase is counted in the same way for new and existing records.
        user = &users.back().as_object();
    }
    // This record is what boughtOf reads on the next claim. If it were not updated, the limit
    // above would keep seeing the old number.
    countInAppPurchase(*user, *store, call.now());
    call.reply["inapp_user"] = *user;
    call.reply["player_gift_shop"] = giftShopStanding(call, contentId);
    call.reply["player_adv"] = call.state("player_adv");
    call.reply["mail_is_exist"] = false;
}

void exchangePage(Call& call) {
    int64_t contentId = call.integer("content_id");
    openContent(call, contentId);
    call.reply["player_gift_shop"] = giftShopStanding(call, contentId);
    call.reply["player_gift_exchange"] = exchangeOf(call, contentId);
}

void exchangeBuy(Call& call) {
    int64_t contentId = call.integer("content_id"), shopId = call.integer("shop_id");
    // One piece if the request names no count. The value is not yet checked, and must not be used
    // before the range test below.
    int64_t n = call.optionalInteger("count").value_or(1);
    openContent(call, contentId);
    const json::object* row = nullptr;
    for (auto& r : rows(call, "gift_exchange"))
        if (intAt(r.as_object(), "short_gift_id") == contentId && intAt(r.as_object(), "shop_id") == shopId)
            row = &r.as_object();
    if (!row || intAt(*row, "is_hide") == 1) call.refuse(406, "not_found_shop");
    // Keeps zero and negative counts away from the cost, where they would make a purchase free or
    // add tokens, and keeps the products of the multiplications small.
    if (n < 1 || n > 100) call.refuse(406, "invalid_count");
    std::string key = std::to_string(shopId);
    int64_t bought = exchangeBought(call, contentId, *row);
    // The whole request must fit under the limit; it is not cut down. With 2 of 5 already bought,
    // 3 more are allowed and 4 are refused.
    if (bought + n > intAt(*row, "max_buy_count")) call.refuse(406, "lack_count");
    std::string objective = textAt(*row, "objective");
    // The condition applies only if the row has both an objective name and a positive value. A
    // player with no counter for that objective is treated as not having met it: good 4 of content
    // 1 needs a StageClearCount of 100000.
    if (!objective.empty() && intAt(*row, "objective_value") > 0) {
        auto* count = findText(call.list("mission_count_list"), "objective", objective);
        if (!count || intAt(*count, "total_count") < intAt(*row, "objective_value"))
            call.refuse(406, "event_shop_lack_objective_count");
    }
    int64_t cost = intAt(*row, "cost_amount") * n;
    auto& me = giftShopStanding(call, contentId);
    // Gift tokens are part of the standing for this content, so they are checked and taken here;
    // other costs go through call.spend. Three of good 1 in content 1 cost 3 x 100 = 300, which
    // leaves 150 of a balance of 450. Payment comes before the grant.
    if (textAt(*row, "cost_type") == "GiftToken") {
        if (intAt(me, "gift_token") < cost) call.refuse(406, "lack_resource");
        me["gift_token"] = intAt(me, "gift_token") - cost;
    } else {
        call.spend(textAt(*row, "cost_type"), static_cast<int>(intAt(*row, "cost_id")), Amount(cost));
    }
    std::string reward = textAt(*row, "reward_type");
    // A pick box is sent unopened: the request names no choice.
    call.grant(reward, static_cast<int>(intAt(*row, "reward_id")), Amount(intAt(*row, "reward_amount") * n));
    // bought is already 0 if the period has passed, so this also replaces an outdated count.
    exchangeCounts(call, contentId)[key] = bought + n;
    // Must be written together with the count: exchangeBought uses this time to decide whether the
    // count still holds.
    objectAt(objectAt(call.notes(), "gift_exchange_at"), std::to_string(contentId))[key] = call.now();
    call.reply["player_gift_shop"] = me;
    // A single object for the item just bought, whereas exchangePage sends an array under the same
    // name.
    call.reply["player_gift_exchange"] =
        json::object{{"shop_id", shopId},
                     {"buy_count", bought + n},
                     {"refresh_at", nextRenewalAt(textAt(*row, "refresh_type"), call.now())}};
}

/// A store purchase of a gift product adds its gift points to the open content that sells it.
void afterPurchase(Call& call) {
    // The account test comes first, because everything further down reads or changes the player's
    // notes.
    if (!call.hasAccount() || !call.reply.contains("inapp_user")) return;
    std::string_view action = call.action();
    // freeClaim also puts inapp_user in its reply, so the presence of that field does not prove a
    // store purchase. Without this test, other actions that reply with a record could earn points.
    if (action != "in_app/buy_in_app/ambrisk/purchase_token") return;
    int64_t storeId = intAt(call.reply.at("inapp_user").as_object(), "shop_inapp_id");
    for (auto& r : rows(call, "gift_shop")) {
        auto& row = r.as_object();
        // There is no early exit: if more than one open content sells the same store entry, each
        // of them receives its points.
        if (intAt(row, "shop_product_id") != storeId || intAt(row, "is_free_package") == 1) continue;
        auto* content = contentRow(call, intAt(row, "id"));
        if (!content || call.now() <= intAt(*content, "start_at") || call.now() >= intAt(*content, "end_at")) continue;
        // The small entry of content 1 brings 600 points and 600 tokens: a standing of 700 points
        // goes to 1300 and passes the threshold at 1000.
        addPoints(call, intAt(row, "id"), intAt(row, "giftpoints_value"));
    }
}

// The id is also used for gift_shop_id and is added to 8100 for mail_id, so content 2 has 8102.
// The period fields stay 0 in the table and are filled in by pageContent.
json::object content(int id, const char* name, int order, int unlockLevel, int achieveCycle) {
    return json::object{{"id", id},
                        {"name", name},
                        {"gift_shop_id", id},
                        {"start_at", 0},
                        {"end_at", kFarEnd},
                        {"is_cycle", 1},
                        {"cycle_interval", 7},
                        {"is_achieve_cycle", achieveCycle},
                        {"mail_id", 8100 + id},
                        {"order", order},
                        {"unlock_level_value", unlockLevel},
                        {"gift_cycle_index", 1},
                        {"period_key", 0},
                        {"period_start_at", 0},
                        {"period_end_at", 0}};
}

// Points are given separately from the price and need not match it: the large product costs 1999
// and brings 2000 points.
json::object product(int content, int idx, int storeEntry, int points, int price, bool free) {
    return json::object{{"id", content},
                        {"idx", idx},
                        {"shop_product_id", storeEntry},
                        {"giftpoints_value", points},
                        {"price", price},
                        {"is_free_package", free ? 1 : 0}};
}

// Here too "id" is the content. Within a content, slots must count up from 1 and their point
// counts must rise with them, as claimable and achieveAllClear depend on both.
json::object threshold(int content, int slot, int count, const char* type, int id, int value) {
    return json::object{{"id", content},   {"slot_id", slot},       {"achieve_count", count}, {"reward_type", type},
                        {"reward_id", id}, {"reward_value", value}, {"is_cycle", 0},          {"mail_id", 8200}};
}

// In these rows the content stands under "short_gift_id", not "id". shop_id needs to be unique
// only within its content.
json::object exchange(int content, int shopId, const char* reward, int rewardId, int amount, const char* cost,
                      int costAmount, int max, const char* objective = "", int objectiveValue = 0, int hide = 0) {
    return json::object{{"short_gift_id", content},
                        {"shop_id", shopId},
                        {"reward_type", reward},
                        {"reward_id", rewardId},
                        {"reward_amount", amount},
                        {"cost_type", cost},
                        {"cost_id", 0},
                        {"cost_amount", costAmount},
                        {"max_buy_count", max},
                        {"objective", objective},
                        {"objective_value", objectiveValue},
                        {"start_at", 0},
                        {"end_at", kFarEnd},
                        {"refresh_type", "Always"},
                        {"is_hide", hide}};
}

json::object giftShopTable() {
    json::array contents{content(1, say("Spring Gifts", "春日好礼"), 2, 0, 1),
                         content(2, say("Festival Gifts", "节庆好礼"), 1, 4, 0)};
    // The store entries have to exist in the in-app catalogue as well; a free package whose entry
    // is missing there is not offered by freeClaimable and is refused by freeClaim.
    json::array products{product(1, 1, kGiftFreeEntry, 50, 0, true), product(1, 2, kGiftSmallEntry, 600, 600, false),
                         product(1, 3, kGiftLargeEntry, 2000, 1999, false),
                         product(2, 1, kGiftFestivalEntry, 3000, 3000, false),
                         product(2, 2, kGiftFestivalFreeEntry, 100, 0, true)};
    json::array thresholds;
    const int spring[] = {100, 300, 600, 1000, 1500, 2200, 3000};
    const char* kinds[] = {"GachaTicket", "Cash", "Magicite", "GachaTicket", "Cash", "SkinTicket", "Cash"};
    const int values[] = {1, 50, 20000, 3, 150, 1, 500};
    // The three arrays are read side by side and must keep the same length as the loop bound. At s
    // = 2 they give slot 3, reached at 600 points and paying 20000 Magicite.
    for (int s = 0; s < 7; ++s) thresholds.push_back(threshold(1, s + 1, spring[s], kinds[s], 0, values[s]));
    thresholds.push_back(threshold(2, 1, 500, "Cash", 0, 100));
    thresholds.push_back(threshold(2, 2, 1500, "GachaTicket", 0, 5));
    thresholds.push_back(threshold(2, 3, 3000, "SkinTicket", 0, 2));
    // Good 5 of content 1 is the hidden one: it is neither listed nor sold, and giftShopEntry does
    // not count it when deciding has_gift_exchange.
    json::array goods{exchange(1, 1, "GachaTicket", 0, 1, "GiftToken", 100, 5),
                      exchange(1, 2, "PickHero", 1, 1, "GiftToken", 300, 1),
                      exchange(1, 3, "HeroSkin", 101, 1, "GiftToken", 800, 1),
                      exchange(1, 4, "Magicite", 0, 50000, "GiftToken", 50, 20, "StageClearCount", 100000),
                      exchange(1, 5, "Cash", 0, 100, "GiftToken", 10, 1, "", 0, 1),
                      exchange(2, 1, "SkinTicket", 0, 1, "GiftToken", 500, 3)};
    return json::object{{"gift_shop_model_set", json::object{{"gift_contents", std::move(contents)},
                                                             {"gift_shop", std::move(products)},
                                                             {"gift_achieve_reward", std::move(thresholds)},
                                                             {"gift_exchange", std::move(goods)}}}};
}

}  // namespace

void installGiftShop(Server& server) {
    server.table("gift_shop", giftShopTable);
    // The veteran has points in the spring content past two thresholds (one claimed), tokens to spend, and has
    // bought one exchange good.
    server.sample([](json::object& account, SampleContext& s) {
        if (!s.veteran()) return;
        auto& notes = objectAt(account, "_sandbox");
        auto& spring = objectAt(objectAt(notes, "gift_shop"), "1");
        // Uses the keys and fields of giftShopStanding, including content_id, without which the
        // first request would set the standing back to zero. At 700 points with slot 1 claimed,
        // slots 2 and 3 are ready to claim.
        spring = json::object{{"player_id", intAt(objectAt(account, "player"), "id")},
                              {"content_id", 1},
                              {"period_key", ServerClock::weekOf(s.now)},
                              {"points", 700},
                              {"gift_token", 450},
                              {"achieve_cycle", 0},
                              {"achieve_slot", 1},
                              {"pending_points", 0},
                              {"pending_gift_token", 0},
                              {"update_at", s.now}};
        // Content 1, good 1: two pieces of the five allowed.
        objectAt(objectAt(notes, "gift_exchange"), "1")["1"] = 2;
    });
    server.on("gift_shop/page", giftShopPage);
    server.on("gift_shop/entry", giftShopEntry);
    server.on("gift_shop/achieve_all_clear", achieveAllClear);
    server.on("gift_shop/free_claim", freeClaim);
    server.on("gift_shop/exchange_page", exchangePage);
    server.on("gift_shop/exchange_buy", exchangeBuy);
    // A hook and not a route, because store purchases are handled by an action elsewhere; this one
    // works from the reply that action leaves.
    server.afterAction(afterPurchase);
}

}  // namespace sandbox
