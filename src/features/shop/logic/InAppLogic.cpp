/*
 * Runs the in-app shop: catalogue reloads, free and paid purchases, and the popups that suggest
 * products. Several requests keep their callback in a member, and the matching After method
 * applies the reply to the data sets and calls it. A paid purchase goes from `callbackBuy` through
 * the purchase popup and the balance check to `BuyPurchaseToken` and `ProcessBuyInApp`.
 * Suggestions of the sequence take turns through the `InAppFlow` lock, while `isAbleInduce` holds
 * back the timed ones until the sequence is over.
 */
#include "features/shop/logic/InAppLogic.h"

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/events/contents/screens/HolidayEventScreens.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/ads/AdsManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "features/shop/screens/inapp/PopupNewInAppInducePurchase.h"
#include "features/shop/screens/inapp/PopupShopInAppPurchase.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::CSave;
using foundation::Locale;
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using T = foundation::ResultItemTarget;

namespace {

/// Sends an action; a failure takes the common error popup and then `onFail`, so that a waiting flow goes on.
void send(const std::string& action, foundation::ResponseCallback success, const foundation::Params& params,
          InAppLogic::Action onFail) {
    // With nothing waiting on a failure, the plain request is enough.
    if (!onFail) {
        Comm::request(action, std::move(success), params);
        return;
    }
    auto b = Comm::newBuilder(CommType::main);
    if (!b) {
        // Without a builder nothing is sent, so `onFail` runs before `send` returns. Callers must
        // have set their flags and locks before they call.
        onFail();
        return;
    }
    b->setAction(action)
        .setSuccessCallback(std::move(success))
        .setFailCallback([onFail](Response&) { onFail(); })
        .setOnlyCallbackOnFail(false)
        .addParams(params);
    Comm::call(*b);
}

void showRewards(const std::vector<ResultItemRef>& lines, std::function<void()> closeCb, bool isMail, bool isAdv) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, std::move(closeCb), isMail, isAdv, false));
}

// Also handed to the reward popup as its close callback, so that the shop redraws when the player
// has seen the rewards.
void publishRefresh() { MM::pub(MMKey::ShopInAppRefresh); }

void applyMissions(const engine::Json& reply) { MissionDataSet::SetCanClearViewList(reply, true); }
}  // namespace

// Forgets the flags of the suggestion flow and the waiting callbacks, so a reply that arrives
// afterwards finds none of the old ones to call.
void InAppLogic::reset() {
    isAbleInduce = false;
    _inSequence = false;
    isShop = false;
    _shopType = ShopInAppType::Special;
    _checkViewCb = nullptr;
    _turnEndedLate = false;
    _pageCb = _viewCb = _freeCb = _tokenCb = nullptr;
    _firstCb = nullptr;
    _repeatCb = nullptr;
}

void InAppLogic::Page(Action cb, Action onFail) {
    // There is one slot for the callback: a second `Page` before the reply replaces the first
    // caller's callback.
    _pageCb = std::move(cb);
    ServerOverlay::show();
    send("in_app/page", &InAppLogic::AfterPage, {}, std::move(onFail));
}

void InAppLogic::AfterPage(Response& res) {
    // The catalogue and the player's states are in place before the callback runs, because callers
    // look up entries in it straight away.
    InAppDataSet::InitModel(res.json);
    InAppDataSet::updateInappUserList(res.json);
    // The copy keeps the function alive while it runs, even if it calls `Page` again and so
    // overwrites `_pageCb`.
    if (auto cb = _pageCb) cb();
    ServerOverlay::hide();
}

void InAppLogic::ViewPopup(int id, Action cb, Action onFail) {
    _viewCb = std::move(cb);
    ServerOverlay::show();
    send("in_app/view_popup", &InAppLogic::AfterViewPopup, {{"id", id}}, std::move(onFail));
}

void InAppLogic::AfterViewPopup(Response& res) {
    // A single product's state is updated here; the catalogue itself is not reloaded.
    InAppDataSet::updateInappUser(res.json);
    ServerOverlay::hide();
    if (auto cb = _viewCb) cb();
}

void InAppLogic::BuyFreeInapp(int id, Action cb, bool isAdv) {
    _freeCb = std::move(cb);
    // The id and the ad flag travel in the lambda, so `AfterBuyFreeInapp` knows which product the
    // reply belongs to.
    ServerOverlay::send("in_app/buy_free_inapp", [id, isAdv](Response& res) { AfterBuyFreeInapp(res, id, isAdv); },
                        {{"id", id}, {"is_adv", isAdv}});
}

void InAppLogic::AfterBuyFreeInapp(Response& res, int id, bool isAdv) {
    std::vector<ResultItemRef> lines;
    // The popup's lines come from the catalogue, while the items themselves are booked from the
    // reply by `setResultItemList`. If the entry or its product is gone by now, the list stays
    // empty.
    if (auto entry = InAppDataSet::GetInAppModel(id))
        if (auto product = entry->shopInAppProductModel()) lines = product->getRewardItemList(id);
    AdvContentsDataSet::SetPlayerAdv(res.json["player_adv"]);
    applyMissions(res.json);
    InAppDataSet::updateInappUser(res.json);
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    showRewards(lines, nullptr, true, isAdv);
    // Follows the state updates above, so listeners that redraw on the message read the new
    // values.
    publishRefresh();
    if (auto cb = _freeCb) cb();
}

void InAppLogic::BuyPurchaseToken(const Ref<InAppProviderModel>& providerModel, Action cb) {
    // The reply handler finds the bought product through this stored provider, so it must be set
    // before the request goes out. The provider must not be null, as its code is read below.
    InAppDataSet::SetBuyInAppProviderModel(providerModel);
    // Kept as the callers expect; what follows a payment is the reward popup and the refresh message.
    _tokenCb = std::move(cb);
    ServerOverlay::send("in_app/buy_in_app/ambrisk/purchase_token", &InAppLogic::ProcessBuyInApp,
                        {{"code", providerModel->code}});
}

void InAppLogic::ProcessBuyInApp(Response& res) {
    using platform::AmbriskManager;
    AmbriskManager::TrackingEvent("C0006", true);
    // Read before the reply is applied: `SetPlayerShopFirstPurchase` further down replaces this
    // state, and the choice between C0001 and C0002 depends on the one before this purchase.
    auto before = InAppDataSet::PlayerFirstPurchase();
    AmbriskManager::TrackingEvent(before && before->is_purchase ? "C0002" : "C0001", true);
    if (auto player = PlayerDataSet::getPlayer(); player && player->IsSecondDay())
        AmbriskManager::TrackingEvent("C0009", true);

    InAppDataSet::updateInappUser(res.json);
    // What was really granted is kept for the familiar lines at the end; a reply without items
    // gives an empty list.
    auto granted = ResultItemUtil::setResultItemList(res.json).value_or(std::vector<ResultItemRef>{});
    AdvContentsDataSet::SetPlayerAdv(res.json["player_adv"]);
    PlayerDataSet::setPlayer(res.json);
    // A premium product's new period comes with its purchase: read here, the shop's slot counts it down at once
    // rather than after the catalogue is next asked for.
    InAppDataSet::SetPremiumStatusList(res.json);
    auto provider = InAppDataSet::BuyInAppProviderModel();
    // The way back to the product goes from the stored provider's key to the shop entry and from
    // there to its product; a gap at any step leaves `product` null.
    auto entry = provider ? InAppDataSet::GetShopInAppModelByKey(provider->key) : nullptr;
    auto product = entry ? entry->shopInAppProductModel() : nullptr;
    ServerOverlay::hide();
    MailDataSet::SetExistNewMail(res.json);
    applyMissions(res.json);
    InAppDataSet::SetPlayerShopFirstPurchase(res.json["player_shop_first_purchase"]);
    InAppDataSet::SetPlayerShopRepeatPurchase(res.json["player_shop_repeat_purchase"]);
    InAppDataSet::SetPlayerShopRepeatPurchaseMission(res.json["player_shop_repeat_purchase_mission"]);
    // The reply's general state has been applied and the overlay hidden by now, so this exit skips
    // the reward popup and the pass updates but not the player's new values.
    if (!entry || !product) {
        Log::e("[InAppLogic] a purchase reply for a product the catalogue does not sell");
        return;
    }
    // A pass is shown as one line. A relationship pass names its content id, an islands pass its
    // shop entry id, and other passes use the product's own reward.
    if (product->productType == InAppProductType::Pass) {
        ResultItemRef line;
        if (InAppDataSet::IsRelationshipPassShopId(entry->id))
            line = ResultItemUtil::MakeResultItem(T::PassRelationship,
                                                  InAppDataSet::GetRelationshipPassContentIdByShopId(entry->id), 1);
        else if (IslandsDataSet::IsIslandsPassShopId(entry->id))
            line = ResultItemUtil::MakeResultItem(T::PassIslands, entry->id, 1);
        else
            line = ResultItemUtil::MakeResultItem(product->rewardType, product->reward_id, product->reward_value);
        PassDataSet::SetPlayerPassContents(res.json["player_pass_contents"]);
        PassDataSet::SetPlayerPassSeason(res.json["player_pass_season"]);
        GVGDataSet::SetPlayerGVGPass(res.json[PlayerGVGPass::KEY]);
        CollectionDataSet::SetPlayerRelationshipPassList(res.json["player_relationship_pass"]);
        // The guard leaves the stored purchase state alone when the reply does not carry one.
        if (res.json["relationship_pass_purchase_state"].isObject())
            CollectionDataSet::SetRelationshipPassPurchaseState(res.json["relationship_pass_purchase_state"]);
        CollectionDataSet::SetRelationshipPassClear(res.json);
        // Without the flag in the reply, the clear state is worked out locally. This comes after
        // the pass list is set above, so that the refresh can take the new pass into account.
        if (!res.json.contains("has_relationship_pass_clear")) CollectionDataSet::RefreshRelationshipPassClearLocal();
        if (res.json["player_islands_pass"].isObject())
            IslandsDataSet::ApplyPlayerIslandsPass(res.json["player_islands_pass"]);
        if (res.json["islands_pass_purchase_state"].isObject())
            IslandsDataSet::ApplyPassPurchaseState(res.json["islands_pass_purchase_state"]);
        showRewards({line}, publishRefresh, false, false);
        // These messages go out at once, after the pass states are set, whereas the shop refresh
        // waits for the popup to close.
        MM::pub(MMKey::PassSeasonUpdate);
        MM::pub(MMKey::PassContentsUpdate);
        MM::pub(MMKey::RelationshipPassUpdate);
        if (IslandsDataSet::IsIslandsPassShopId(entry->id)) MM::pub(MMKey::IslandsPassChanged);
        return;
    }
    auto lines = product->getRewardItemList(entry->id);
    // The popup shows the familiar actually granted.
    for (auto& line : lines) {
        // A line that already has its view is left as it is.
        if (line->target != T::Familiar || line->FamiliarView) continue;
        for (auto& g : granted)
            if (g->target == T::Familiar && g->reward_id == line->reward_id) {
                // The view is taken from the first granted familiar with the same reward id: a
                // line for familiar 12 takes the view of granted familiar 12. Without a match the
                // line is shown as the catalogue made it.
                line->FamiliarView = g->FamiliarView;
                break;
            }
    }
    showRewards(lines, publishRefresh, true, false);
}

void InAppLogic::FirstPaidReward(FirstPurchaseCallback cb) {
    _firstCb = std::move(cb);
    ServerOverlay::send("in_app/first_paid_reward", &InAppLogic::AfterFirstPaidReward);
}

void InAppLogic::AfterFirstPaidReward(Response& res) {
    InAppDataSet::SetPlayerShopFirstPurchase(res.json["player_shop_first_purchase"]);
    std::vector<Ref<ShopFirstPurchaseModel>> rows;
    // These rows are read as first-purchase table rows, not as result items, and are handed to the
    // callback for display. Without an array the callback still runs, with an empty list.
    if (res.json["reward_list"].isArray())
        rows = foundation::Bean::makeBeanList<ShopFirstPurchaseModel>(res.json["reward_list"]);
    ServerOverlay::hide();
    if (auto cb = _firstCb) cb(rows);
    publishRefresh();
}

void InAppLogic::Review() {
    ServerOverlay::send("in_app/review", [](Response& res) {
        ContentsDataSet::SetPlayerContents(res.json["player_contents"], false);
        ServerOverlay::hide();
    });
}

void InAppLogic::ClearRepeatPurchaseMission(int id, int idx, LinesCallback cb) {
    _repeatCb = std::move(cb);
    ServerOverlay::send("in_app/clear_repeat_purchase_mission", &InAppLogic::AfterClearMission,
                        {{"id", id}, {"idx", idx}});
}

void InAppLogic::AfterClearMission(Response& res) {
    // A reply without the mission object leaves the stored mission unchanged, and the rewards
    // below are still booked.
    if (res.json["player_shop_repeat_purchase_mission"].isObject())
        InAppDataSet::SetPlayerShopRepeatPurchaseMission(foundation::Bean::makeBean<PlayerShopRepeatPurchaseMission>(
            res.json["player_shop_repeat_purchase_mission"]));
    auto lines = ResultItemUtil::setResultItemList(res.json).value_or(std::vector<ResultItemRef>{});
    // The callback runs with the overlay still up, after mission and items are updated.
    if (auto cb = _repeatCb) cb(lines);
    ServerOverlay::hide();
}

void InAppLogic::showRewardedAd(Action done) {
    platform::AdsManager::Show(platform::AdType::ShopInApp, std::move(done), nullptr);
}

void InAppLogic::callbackBuy(const Ref<ShopInAppModel>& entry) {
    if (!entry) return;
    // Checked before the product type, so a used-up free or ad product starts neither an ad nor a
    // request.
    if (InAppDataSet::IsBoughtOut(*entry)) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto product = entry->shopInAppProductModel();
    // An entry without a product counts as NONE and ends up at the purchase popup with the paid
    // ones.
    auto type = product ? product->productType : InAppProductType::NONE;
    int id = entry->id;
    if (type == InAppProductType::Ad) {
        // The claim is handed to the ad as its callback and is not sent from here. It carries the
        // id alone, and the reply handler looks the entry up again.
        showRewardedAd([id] { BuyFreeInapp(id, nullptr, true); });
    } else if (type == InAppProductType::Free) {
        BuyFreeInapp(id, nullptr, false);
    } else {
        ShowPopupShopInAppPurchase(entry);
    }
}

void InAppLogic::ShowPopupShopInAppPurchase(const Ref<ShopInAppModel>& entry) {
    if (!entry) return;
    auto product = entry->shopInAppProductModel();
    // Both popups get the same buy action, so the checks before payment are the same whichever one
    // is shown.
    Action buy = [entry] { CheckInAppAfterPopupShopInAppPurchase(entry); };
    // Cash products have a popup of their own; the rest, and an entry without a product, take the
    // package one.
    if (product && product->productType == InAppProductType::Cash)
        UIManager::show(UI::Type::ShopInAppPurchaseDia, PopupShopInAppPurchaseDia::MakeParam(entry->id, buy));
    else
        UIManager::show(UI::Type::ShopInAppPurchasePackage, PopupShopInAppPurchasePackage::MakeParam(entry->id, buy));
}

// Goes through the remaining count, the price row, the balance and the player's consent in that
// order, and sends the purchase after the last. Each refusal shows a toast and leaves the purchase
// popup open.
void InAppLogic::CheckInAppAfterPopupShopInAppPurchase(const Ref<ShopInAppModel>& entry) {
    if (!entry) return;
    // A sold-out entry opened by an info button is refused here too, before any payment.
    if (!InAppDataSet::IsRemainBuyCount(*entry)) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto provider = InAppDataSet::GetInAppProviderModel(entry->key);
    auto price = provider ? InAppDataSet::GetInAppProviderPriceModel(provider->code) : nullptr;
    // Both rows are needed: the price gives the amount to compare and the provider the code to
    // send.
    if (!provider || !price) {
        Log::e("[InAppLogic] no provider or price row for", entry->key);
        UIManager::playToast(Locale::get("SERVER_not_found_inapp"));
        return;
    }
    int amount = price->GetPrice();
    auto resource = PlayerDataSet::playerResource();
    // A balance equal to the price is enough: with a price of 500, 499 is refused and 500 goes on
    // to the question.
    if (!resource || resource->purchase_token < amount) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    UIManager::showYesnoPopup(Locale::getValue("INAPP.PURCHASE_TOKEN_CONFIRM",
                                               std::vector<std::string>{foundation::ZUtil::commaNotation(amount)}),
                              [provider] {
                                  // The purchase popup is closed here and not earlier, so it is
                                  // still there while the question is open.
                                  if (UIManager::isActive(UI::Type::ShopInAppPurchasePackage))
                                      UIManager::hide(UI::Type::ShopInAppPurchasePackage);
                                  else if (UIManager::isActive(UI::Type::ShopInAppPurchaseDia))
                                      UIManager::hide(UI::Type::ShopInAppPurchaseDia);
                                  BuyPurchaseToken(provider, nullptr);
                              });
}

// During the sequence a press on the shop button is just noted, with the entry's shop type.
// `InducePopupEnumerator` reads both: it stops showing suggestions and opens that shop at its end.
void InAppLogic::callbackShop(const Ref<ShopInAppModel>& entry) {
    isShop = true;
    if (entry) _shopType = entry->shopType;
    // A timed or ad-removal suggestion has no sequence to end: its shop button opens the shop at once.
    if (_inSequence || !entry) return;
    // The page is opened right here, so no request for it may be left over for a sequence.
    isShop = false;
    ShopInAppType type = entry->shopType;
    Page([type] { UIManager::show(UI::Type::ShopInApp, PageNewShopInApp::MakeParam(type)); });
}

void InAppLogic::checkViewPopup(Action cb) {
    // With the setting off no sequence starts, and the caller goes on at once.
    if (foundation::Setting::GetInteger("is_inapp_shop_open") <= 0) {
        if (cb) cb();
        return;
    }
    _checkViewCb = std::move(cb);
    isShop = false;
    _shopType = ShopInAppType::Special;
    // Off for the whole sequence, so no timed suggestion comes on top of it; the enumerator turns
    // it on again at its end.
    isAbleInduce = false;
    _inSequence = true;
    // On the game root: the sequence outlives screen changes, and ends with the game scene.
    startup::GameMain::run(InducePopupEnumerator());
}

void InAppLogic::endSuggestionTurn(bool timed) {
    bool late = foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse();
    if (timed) {
        // A timed suggestion that opened no popup has no close to let the next ones come: its turn ends here. The
        // next comes from the main stage's tick, so only while the main stage is the page shown.
        if (late) Log::i("[InAppLogic] a timed suggestion's catalogue came past its overlay; it opens no popup");
        // While a sequence runs the flag stays off, since the sequence turns it on itself when it
        // ends.
        if (!_inSequence) isAbleInduce = true;
        return;
    }
    // Must be noted before the lock is released, because `waitForTurn` reads the flag as soon as
    // it sees the lock free.
    if (_inSequence && late) _turnEndedLate = true;
    Lock::end(LockKey::InAppFlow);
}

// Both conditions count: the main page can be the one shown while another of its tabs is active.
bool InAppLogic::atHome() { return UIManager::isMainPage() && UIManager::isActive(UI::Type::Home); }

// Waits for the current suggestion to let go of the lock. `wentOn` belongs to the enumerator,
// which stays suspended here meanwhile, so the reference remains valid. It is set and never taken
// back, so one late turn counts until the sequence ends.
engine::Routine InAppLogic::waitForTurn(bool& wentOn) {
    co_await engine::whileTrue([] { return Lock::onLock(LockKey::InAppFlow); });
    // The exchange comes first so that the late mark is used up even when the player is at home;
    // otherwise it would be charged to a later turn.
    if (!std::exchange(_turnEndedLate, false) || atHome()) co_return;
    // Past the overlay the player was free to go on (to the hero list, a content); a suggestion over that page would
    // come out of nowhere, so it waits for the home screen, where the sequence shows its suggestions.
    wentOn = true;
    Log::i("[InAppLogic] a suggestion's turn ended past its overlay; the next waits for the home screen");
    co_await engine::whileTrue([] { return !atHome(); });
}

// Walks the suggestions one after another. If the player presses the shop button on the first of
// three, the other two are reported as seen without a popup, and the shop opens after the loop.
engine::Routine InAppLogic::InducePopupEnumerator() {
    bool wentOn = false;
    // A holiday's package comes first, once: its popup ends the turn when the server has noted it as seen.
    if (auto holiday = HolidayEventDataSet::GetUnseenPackage()) {
        // Taken before the popup is shown: `waitForTurn` would otherwise find the lock free and
        // let the next suggestion come on top.
        Lock::start(LockKey::InAppFlow);
        UIManager::show(UI::Type::HolidayEventPackage, PopupEventInAppPackage::MakeParam(holiday->id, nullptr));
        co_await waitForTurn(wentOn);
    }
    for (auto& entry : InAppDataSet::GetAllInAppModelList()) {
        // Entries passed over here take no lock and no turn.
        if (!entry->isAvailable() || !entry->isInducePopup()) continue;
        if (isShop) {
            // Once the player asked for the shop, the rest are only noted as seen, all at once: nothing waits for
            // these replies, so none holds the flag.
            ViewPopup(entry->id, nullptr);
        } else {
            // Held before the reload is sent: a reload that fails at once ends the turn, and the next entry comes.
            Lock::start(LockKey::InAppFlow);
            showViewPopupUI(entry, &InAppLogic::callbackBuy, &InAppLogic::callbackShop, false);
        }
        co_await waitForTurn(wentOn);
    }
    // Cleared before the shop opens, so a shop button pressed from here on opens its page
    // directly.
    _inSequence = false;
    // The shop a suggestion's shop button asked for opens at the end, unless the player went on past an overlay
    // meanwhile: the player has been elsewhere since, and no late reply opens a page.
    if (isShop && wentOn) Log::i("[InAppLogic] the player went on past an overlay; the shop asked for does not open");
    if (isShop && !wentOn) {
        // Copied because the page opens when the reply comes, and `_shopType` may have been
        // changed by then.
        ShopInAppType type = _shopType;
        Page([type] { UIManager::show(UI::Type::ShopInApp, PageNewShopInApp::MakeParam(type)); });
    }
    if (auto cb = _checkViewCb) {
        // Emptied before the call, so that a callback which starts another check does not have its
        // new callback wiped.
        _checkViewCb = nullptr;
        cb();
    }
    isAbleInduce = true;
    ServerOverlay::hide();
}

// Reloads the catalogue and then opens the popup for the entry. `isSpecialInduce` marks a timed
// suggestion: it goes to the popup and also tells `endSuggestionTurn` whether a lock or
// `isAbleInduce` has to be released. A failed reload ends the turn just as a missing product does.
void InAppLogic::showViewPopupUI(const Ref<ShopInAppModel>& entry, EntryAction buyCb, EntryAction shopCb,
                                 bool isSpecialInduce) {
    if (!entry) return;
    int id = entry->id;
    Page(
        [id, buyCb, shopCb, isSpecialInduce] {
            // The reload has rebuilt the catalogue, so the entry is looked up again by id instead
            // of using the one passed in.
            auto fresh = InAppDataSet::GetInAppModel(id);
            auto product = fresh ? fresh->shopInAppProductModel() : nullptr;
            // A catalogue that came after its overlay gave up opens no popup (the player has gone on): the turn
            // ends with it, or the sequence would wait for a popup that never closes.
            if (!product || foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse()) {
                endSuggestionTurn(isSpecialInduce);
                return;
            }
            if (product->productType == InAppProductType::Skin)
                UIManager::show(UI::Type::ShopInAppInducePurchaseSkin,
                                PopupNewInAppInducePurchaseSkin::MakeParam(id, buyCb, shopCb, isSpecialInduce));
            else
                UIManager::show(UI::Type::ShopInAppInducePurchase,
                                PopupNewInAppInducePurchase::MakeParam(id, buyCb, shopCb, isSpecialInduce));
        },
        [isSpecialInduce] { endSuggestionTurn(isSpecialInduce); });
}

void InAppLogic::showViewPopupOne(const Ref<ShopInAppModel>& entry) {
    // An entry must be available, viewable and marked as a banner; otherwise nothing is requested.
    if (!entry || !entry->isAvailable() || !entry->isView() || entry->is_banner <= 0) return;
    showViewPopupUI(
        entry, &InAppLogic::callbackBuy,
        [](const Ref<ShopInAppModel>& e) {
            // Opens the shop directly and leaves `isShop` and `_shopType` alone, as those belong
            // to the sequence.
            ShopInAppType type = e->shopType;
            Page([type] { UIManager::show(UI::Type::ShopInApp, PageNewShopInApp::MakeParam(type)); });
        },
        false);
}

void InAppLogic::ShowInducePopupContentsAll() {
    for (int id : contentsInappIdList) {
        // Tested again for each id, because a suggestion that starts turns the flag off and so
        // ends the loop. If its reload fails at once the flag comes back on, and the next id gets
        // its chance.
        if (!isAbleInduce) return;
        ShowInducePopupContents(id);
    }
}

void InAppLogic::ShowInducePopupContents(int inappId) {
    if (!isAbleInduce) return;
    auto entry = InAppDataSet::GetInAppModel(inappId);
    if (!entry || !entry->isAvailable() || !entry->isView()) return;
    auto user = InAppDataSet::GetInappUser(inappId);
    int64_t now = InAppDataSet::now();
    // The player's own period for the product counts here, with its start included and its end
    // excluded.
    if (!user || !(user->start_at <= now && now < user->end_at)) return;
    // The remaining time to a past moment is negative, so the sign is turned to get the time since
    // the start.
    int64_t elapsed = -static_cast<int64_t>(TimeControl::getRemainTime(user->start_at));
    std::string key;
    // The longer step is tested first, since such a value would pass the shorter test too. An
    // elapsed 60000 uses the 16 key, 30000 the 8 key, and 20000 shows nothing yet.
    if (elapsed >= 57600)
        key = INAPP_CONTENTS_IS_VIEW16 + std::to_string(inappId);
    else if (elapsed >= 28800)
        key = INAPP_CONTENTS_IS_VIEW8 + std::to_string(inappId);
    else
        return;
    // A saved mark means this step was already used for this product. The two steps have separate
    // keys, so the earlier one does not block the later.
    if (CSave::GetLong(key, 0) != 0) return;
    // Saved before the catalogue is asked for, so the step counts as used whatever becomes of the
    // reload. The test above needs just a value other than 0.
    CSave::SetLong(key, TimeControl::getCurrentServerTime());
    CSave::save();
    // Off before the catalogue is asked for: a reload refused at once ends the turn and lets the next ones come again.
    isAbleInduce = false;
    showViewPopupUI(entry, &InAppLogic::callbackBuy, &InAppLogic::callbackShop, true);
}

void InAppLogic::ShowInducePopupAdRemover() {
    if (!isAbleInduce || AdvContentsDataSet::isAdvRemoved()) return;
    auto entry = InAppDataSet::GetInAppModel(INAPP_ID_ADREMOVER);
    if (!entry || !entry->isAvailable()) return;
    int64_t watched = InAppDataSet::objectiveTotal("WatchAds");
    // Comes at each multiple of 50 watched ads: at 50, 100 and 150, but not at 51. Zero needs its
    // own test because 0 % 50 is 0 as well.
    if (watched <= 0 || watched % 50 != 0) return;
    // No lock is taken and `isAbleInduce` is not turned off here, so a failed reload has nothing
    // to release and no failure action is passed.
    Page([] {
        UIManager::show(UI::Type::ShopInAppInducePurchase,
                        PopupNewInAppInducePurchase::MakeParam(INAPP_ID_ADREMOVER, &InAppLogic::callbackBuy,
                                                               &InAppLogic::callbackShop, true));
    });
}

// Deletes the marks of both steps for the listed products, so that `ShowInducePopupContents` can
// suggest them again, along with the pickup view time. The save is written once, after all the
// keys are gone.
void InAppLogic::deleteInduceCheck() {
    CSave::DelData(INAPP_PICKUP_VIEW_TIME_KEY);
    for (int id : contentsInappIdList) {
        CSave::DelData(INAPP_CONTENTS_IS_VIEW8 + std::to_string(id));
        CSave::DelData(INAPP_CONTENTS_IS_VIEW16 + std::to_string(id));
    }
    CSave::save();
}

}  // namespace features
