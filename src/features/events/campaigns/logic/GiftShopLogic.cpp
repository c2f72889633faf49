/*
 * Sends the gift shop's requests and turns their replies into stored data, reward popups and
 * messages to open screens. A request first puts its callback, and the content id where it has
 * one, into static fields, because the handler that later runs is a plain static function that
 * gets nothing but the response. The handler then feeds the data sets inside a guarded step, hides
 * the overlay if the request went through it, shows what was gained and calls the stored callback.
 * Reward lines come from the reply itself, from its list of mailed rewards, or from the store
 * entry of a free package.
 */
#include "features/events/campaigns/logic/GiftShopLogic.h"

#include <exception>
#include <string>

#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Comm;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using Lines = std::vector<ResultItemRef>;
using T = foundation::ResultItemTarget;

namespace {
/// Runs one step of an after-handler; a reply the data cannot take is logged under the handler's name, and the
/// handler goes on, so that the overlay goes and the screen that waits hears back.
template <class F>
void guarded(const char* name, F&& step) {
    try {
        // A throw skips the rest of the step, but what it had already stored stays, and variables
        // it fills from outside keep their last value.
        step();
    } catch (const std::exception& e) {
        Log::e(std::string("GiftShopLogic.") + name + " error: " + e.what());
    }
}

// Callers may pass an empty callback; calling an empty std::function would throw, so it is tested
// here.
void run(const GiftShopLogic::Action& cb) {
    if (cb) cb();
}

void showRewards(const Lines& lines, bool isMail) {
    // No popup opens without lines, which is also what happens when a handler's step failed before
    // it filled them.
    if (lines.empty()) return;
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, isMail, false, false));
}

// Null lines go too, whatever the targets, so the caller can read the remaining ones without a
// check.
void dropTargets(Lines& lines, std::initializer_list<T> targets) {
    std::erase_if(lines, [&](const ResultItemRef& line) {
        if (!line) return true;
        for (T t : targets)
            if (line->target == t) return true;
        return false;
    });
}
}  // namespace

void GiftShopLogic::Page(int contentId, Action cb) {
    _pageCb = std::move(cb);
    _requestContentId = contentId;
    ServerOverlay::send("gift_shop/page", &GiftShopLogic::AfterPage, {{"content_id", contentId}});
}

void GiftShopLogic::Entry(Action cb) {
    _entryCb = std::move(cb);
    Comm::request("gift_shop/entry", &GiftShopLogic::AfterEntry);
}

void GiftShopLogic::EntryRefreshMain(Action cb) {
    // This goes through Entry and so takes the same callback slot; the refresh message is
    // published before the caller's own callback runs.
    Entry([cb = std::move(cb)] {
        MM::pub(MMKey::GiftShopRefresh);
        run(cb);
    });
}

void GiftShopLogic::AchieveAllClear(int contentId, Action cb) {
    _achieveAllClearCb = std::move(cb);
    _requestContentId = contentId;
    ServerOverlay::send("gift_shop/achieve_all_clear", &GiftShopLogic::AfterAchieveAllClear,
                        {{"content_id", contentId}});
}

void GiftShopLogic::FreeClaim(int contentId, int idx, Action cb) {
    _freeClaimCb = std::move(cb);
    _requestContentId = contentId;
    // Kept for the reply, which may need it to look up the package's contents.
    _requestIdx = idx;
    ServerOverlay::send("gift_shop/free_claim", &GiftShopLogic::AfterFreeClaim,
                        {{"content_id", contentId}, {"idx", idx}});
}

void GiftShopLogic::ExchangePage(int contentId, Action cb) {
    _exchangePageCb = std::move(cb);
    _requestContentId = contentId;
    ServerOverlay::send("gift_shop/exchange_page", &GiftShopLogic::AfterExchangePage, {{"content_id", contentId}});
}

void GiftShopLogic::ExchangeBuy(int contentId, int shopId, int count, LinesAction cb, Action failed) {
    _exchangeBuyCb = std::move(cb);
    _requestContentId = contentId;
    foundation::Params params{{"content_id", contentId}, {"shop_id", shopId}};
    // A count goes out from 2 upwards: a count of 3 adds the field, while 1 or less sends the
    // request without it.
    if (count >= 2) params.push_back({"count", count});
    PlayerLogic::SendPaid(
        "gift_shop/exchange_buy", &GiftShopLogic::AfterExchangeBuy,
        [contentId, failed = std::move(failed)] { ExchangePage(contentId, failed); }, params);
}

void GiftShopLogic::AfterPage(Response& res) {
    guarded("AfterPage", [&] { GiftShopDataSet::ApplyPage(_requestContentId, res.json); });
    // Hiding the overlay and calling back stay outside the guarded step, so a reply that throws
    // there still releases the waiting screen.
    ServerOverlay::hide();
    run(_pageCb);
}

void GiftShopLogic::AfterEntry(Response& res) {
    guarded("AfterEntry", [&] { GiftShopDataSet::ApplyEntry(res.json); });
    run(_entryCb);
}

void GiftShopLogic::AfterAchieveAllClear(Response& res) {
    int contentId = _requestContentId;
    Lines lines;
    guarded("AfterAchieveAllClear", [&] {
        GiftShopDataSet::SetPlayerGiftShop(contentId, res.json["player_gift_shop"]);
        GiftShopDataSet::SyncPageAchieveStates(contentId);
        MailDataSet::SetExistNewMail(res.json);
        lines = BuildRewardMailList(res.json);
    });
    ServerOverlay::hide();
    showRewards(lines, true);
    run(_achieveAllClearCb);
}

void GiftShopLogic::AfterFreeClaim(Response& res) {
    int contentId = _requestContentId;
    Lines lines;
    bool isMail = false;
    guarded("AfterFreeClaim", [&] {
        GiftShopDataSet::SetPlayerGiftShop(contentId, res.json["player_gift_shop"]);
        GiftShopDataSet::SyncPageAchieveStates(contentId);
        if (res.json.contains("player_adv")) AdvContentsDataSet::SetPlayerAdv(res.json["player_adv"]);
        MissionDataSet::SetCanClearViewList(res.json, true);
        InAppDataSet::updateInappUser(res.json);
        MailDataSet::SetExistNewMail(res.json);
        // A missing list and an empty one are treated alike, and both lead to the fallback below.
        lines = ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(Lines{});
        if (lines.empty()) {
            // The package went to the mailbox: show what it holds.
            lines = BuildFreeClaimRewardList(contentId, _requestIdx);
            // Must be a real boolean true: a number 1 or a missing key leaves the popup in its
            // ordinary, non-mail form.
            isMail = res.json["mail_is_exist"].isBool() && res.json["mail_is_exist"].asBool();
        }
        // Filtered after the fallback test on purpose of order: a reply that grants just gift
        // points is not empty there, so no package contents are looked up, and it ends here with
        // no lines and no popup.
        dropTargets(lines, {T::GiftPoints});
    });
    ServerOverlay::hide();
    showRewards(lines, isMail);
    // The open gift shop reloads on the same message as a store purchase.
    MM::pub(MMKey::ShopInAppRefresh);
    run(_freeClaimCb);
}

void GiftShopLogic::AfterExchangePage(Response& res) {
    guarded("AfterExchangePage", [&] { GiftShopDataSet::ApplyExchangePage(_requestContentId, res.json); });
    ServerOverlay::hide();
    run(_exchangePageCb);
}

void GiftShopLogic::AfterExchangeBuy(Response& res) {
    Lines lines;
    guarded("AfterExchangeBuy", [&] {
        GiftShopDataSet::ApplyExchangePage(_requestContentId, res.json);
        lines = ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(Lines{});
        // Points and tokens are left out of both the popup and the lines handed to the callback;
        // null lines are gone before the merge.
        dropTargets(lines, {T::GiftPoints, T::GiftToken});
        lines = ResultItemUtil::MergeResultItemList(lines);
    });
    ServerOverlay::hide();
    showRewards(lines, false);
    // The callback also runs with an empty list, after a failed step for example, and before the
    // message is published.
    if (_exchangeBuyCb) _exchangeBuyCb(lines);
    MM::pub(MMKey::GiftShopExchangeBuy);
}

Lines GiftShopLogic::BuildRewardMailList(const engine::Json& reply) {
    Lines lines;
    if (!reply["reward_mail_list"].isArray()) return lines;
    // Absent and null both become no value, which the target parser receives as such and the
    // amount below replaces with "0".
    auto text = [](const engine::Json& v) -> std::optional<std::string> {
        return v.isAbsent() || v.isNull() ? std::nullopt : v.asNullableText();
    };
    for (engine::Json item : reply["reward_mail_list"].elements()) {
        if (!item.isObject()) continue;
        auto target = foundation::ResultItem::parseTarget(text(item["reward_target"]));
        int id = foundation::Bean::GetJsonInt(item, "reward_id", 0);
        // The amount passes through BBNumber as text and is then narrowed to a long; an entry
        // without one still adds a line, with amount 0.
        BBNumber amount(text(item["reward_amount"]).value_or("0"));
        lines.push_back(ResultItemUtil::MakeResultItem(target, id, amount.toLong()));
    }
    return ResultItemUtil::MergeResultItemList(lines);
}

// Looks for the product by content and index, then in the page's list, where the first row with
// that index wins. An unknown product, store entry or product model gives an empty list, so the
// claim shows no popup.
Lines GiftShopLogic::BuildFreeClaimRewardList(int contentId, int idx) {
    auto product = GiftShopDataSet::GetShopProductModel(contentId, idx);
    if (!product)
        for (auto& row : GiftShopDataSet::GetPageShopProductList(contentId))
            if (row->idx == idx) {
                product = row;
                break;
            }
    if (!product) return {};
    auto entry = InAppDataSet::GetInAppModel(product->shop_product_id);
    auto model = entry ? entry->shopInAppProductModel() : nullptr;
    if (!model) return {};
    return ResultItemUtil::MergeResultItemList(model->getRewardItemList(product->shop_product_id));
}

}  // namespace features
