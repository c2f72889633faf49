/*
 * Sends the collection's requests to the game server and turns the replies into data-set changes
 * and callbacks. An action stores its callback, and the request values its handler needs, in
 * static fields; the matching handler applies the JSON and ends the action through Finish. The
 * fields exist once, and some are shared between actions, so a later call overwrites what an
 * earlier one stored. Loading the player's own page, or a star-up to star 3 or higher, chains a
 * bonus request before the callback runs. CheckVisitorAccess stands apart: its lambdas carry the
 * callback and it bypasses the overlay.
 */
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"

#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::MM;
using foundation::MMKey;
using foundation::ServerOverlay;
using DS = UniversalCollectionDataSet;
using L = UniversalCollectionLogic;

namespace {

// A null, array or plain-value body counts as no payload. Handlers then leave the data set as it
// was but still finish, so the caller's callback runs either way.
bool hasPayload(const foundation::Response& res) { return res.json.isObject(); }

}  // namespace

void L::Request(const std::string& action, foundation::ResponseCallback after, const foundation::Params& params) {
    ServerOverlay::send(action, std::move(after), params);
}

// The overlay goes down before the callback runs, because the callback may send another request
// whose overlay must stay up. An empty callback is allowed.
void L::Finish(const Action& cb) {
    ServerOverlay::hide();
    if (cb) cb();
}

void L::publish() { MM::pub(MMKey::UniversalCollectionUpdate); }

void L::Main(int targetPlayerId, Action cb) {
    _mainCb = std::move(cb);
    // Stored before sending, since the handler receives only the response and has to know whose
    // collection was asked for.
    _requestTargetPlayerId = targetPlayerId;
    Request("universal_collection/main", &L::AfterMain, {{"target_player_id", targetPlayerId}});
}

void L::AfterMain(Response& res) {
    if (hasPayload(res)) DS::ApplyMain(res.json);
    // Another player's collection, or a reply without payload, ends here with no update published.
    // Target 0 with a payload goes on to the bonus request instead.
    if (_requestTargetPlayerId != 0 || !hasPayload(res)) {
        Finish(_mainCb);
        return;
    }
    publish();
    // Finish is not called on this path: the callback is handed on and the overlay stays up until
    // AfterBonusDetail ends both. The page therefore draws with the new bonus already applied.
    RefreshBonusDetail(_mainCb, true);
}

void L::CheckVisitorAccess(int targetPlayerId, std::function<void(bool blocked)> cb) {
    _requestTargetPlayerId = targetPlayerId;
    // The first lambda takes an accepted reply, the second a refused one. Passing the second lets
    // a refusal serve as an answer here.
    Comm::request(
        CommType::main, "universal_collection/main",
        [cb](Response& res) {
            if (hasPayload(res)) DS::ApplyMain(res.json);
            auto main = DS::GetMain();
            // Mode 2 blocks the visit. With no main data held, the visit counts as not blocked.
            if (cb) cb(main && main->privacy_mode == 2);
        },
        [cb](Response& res) {
            std::string message = res.message.value_or("");
            // This refusal means the same as mode 2, so it reports blocked without a popup. Any
            // other refusal shows its message, with the raw text as fallback, and reports false;
            // false therefore doesn't prove that the collection was loaded.
            if (message == "collection_hidden") {
                if (cb) cb(true);
                return;
            }
            UIManager::showSystemPopup(foundation::Locale::get(message, message));
            if (cb) cb(false);
        },
        {{"target_player_id", targetPlayerId}});
}

void L::ModuleDetail(int moduleId, int targetPlayerId, Action cb) {
    _moduleDetailCb = std::move(cb);
    _requestTargetPlayerId = targetPlayerId;
    Request("universal_collection/module_detail", &L::AfterModuleDetail,
            {{"module_id", moduleId}, {"target_player_id", targetPlayerId}});
}

void L::AfterModuleDetail(Response& res) {
    if (hasPayload(res)) DS::ApplyModuleDetail(res.json);
    Finish(_moduleDetailCb);
}

void L::ItemDetail(int moduleId, Target rewardType, int rewardId, int targetPlayerId, Action cb) {
    _itemDetailCb = std::move(cb);
    _requestTargetPlayerId = targetPlayerId;
    _requestRewardType = rewardType;
    _requestRewardId = rewardId;
    Request("universal_collection/item_detail", &L::AfterItemDetail,
            {{"module_id", moduleId},
             {"reward_type", rewardType},
             {"reward_id", rewardId},
             {"target_player_id", targetPlayerId}});
}

void L::AfterItemDetail(Response& res) {
    if (hasPayload(res)) DS::ApplyItemDetail(res.json);
    Finish(_itemDetailCb);
}

void L::BoxClaim(int moduleId, Action cb) {
    _boxClaimCb = std::move(cb);
    Request("universal_collection/box_claim", &L::AfterBoxClaim, {{"module_id", moduleId}});
}

void L::AfterBoxClaim(Response& res) {
    if (hasPayload(res)) {
        // Building the claim's reward lines applies them to the player's state.
        DS::ApplyBoxClaim(res.json);
        // Lets open views redraw, for example the book's red dot in PageCollect. Without a payload
        // nothing was applied, so nothing is published.
        publish();
    }
    Finish(_boxClaimCb);
}

void L::StarUp(int moduleId, Target rewardType, int rewardId, int targetStar, Action cb) {
    _starUpCb = std::move(cb);
    // The item and the target star are kept for AfterStarUp, which passes the item to
    // FinalizeStarUp and tests the star.
    _requestRewardType = rewardType;
    _requestRewardId = rewardId;
    _requestTargetStar = targetStar;
    Request(
        "universal_collection/star_up", &L::AfterStarUp,
        {{"module_id", moduleId}, {"reward_type", rewardType}, {"reward_id", rewardId}, {"target_star", targetStar}});
}

void L::AfterStarUp(Response& res) {
    if (!hasPayload(res)) {
        Finish(_starUpCb);
        return;
    }
    DS::ApplyStarUp(res.json);
    foundation::ResultItemUtil::setResultItemList(res.json);
    // Runs last of the three steps, on the same JSON, and takes the item from the request fields
    // rather than from the reply.
    DS::FinalizeStarUp(res.json, _requestRewardType, _requestRewardId);
    publish();
    // The star that was requested decides, not one read from the reply. A star-up to 2 finishes at
    // once; one to 3 keeps the overlay and fetches the bonus first.
    if (_requestTargetStar < 3) {
        Finish(_starUpCb);
        return;
    }
    RefreshBonusDetail(_starUpCb, true);
}

void L::AchieveInfo(int targetPlayerId, Action cb) {
    _achieveInfoCb = std::move(cb);
    _requestTargetPlayerId = targetPlayerId;
    Request("universal_collection/achieve_info", &L::AfterAchieveInfo, {{"target_player_id", targetPlayerId}});
}

void L::AfterAchieveInfo(Response& res) {
    if (hasPayload(res)) DS::ApplyAchieveInfo(res.json);
    Finish(_achieveInfoCb);
}

void L::AchieveReward(int slotId, Action cb) {
    _achieveRewardCb = std::move(cb);
    Request("universal_collection/achieve_reward", &L::AfterAchieveReward, {{"slot_id", slotId}});
}

void L::AfterAchieveReward(Response& res) {
    if (hasPayload(res)) {
        // Building the claim's reward lines applies them to the player's state.
        DS::ApplyAchieveReward(res.json);
        // The claim's reply also feeds the mail data set, so the mail state is set before the
        // update goes out.
        MailDataSet::SetExistNewMail(res.json);
        publish();
    }
    Finish(_achieveRewardCb);
}

void L::BonusDetail(Action cb) {
    _bonusDetailCb = std::move(cb);
    // Request goes through the overlay, so the shared handler has to take it down.
    // RefreshBonusDetail uses the same callback slot and flag, and the latest of the two calls
    // decides how the reply ends.
    _bonusShowsOverlay = true;
    Request("universal_collection/bonus_detail", &L::AfterBonusDetail);
}

void L::RefreshBonusDetail(Action cb, bool endsShownOverlay) {
    _bonusDetailCb = std::move(cb);
    _bonusShowsOverlay = endsShownOverlay;
    // Bypasses Request on purpose of the flag above: no new overlay is raised, whether or not an
    // earlier one is still up.
    Comm::request(CommType::main, "universal_collection/bonus_detail", &L::AfterBonusDetail);
}

void L::AfterBonusDetail(Response& res) {
    if (hasPayload(res)) {
        DS::ApplyBonusDetail(res.json);
        publish();
    }
    // The plain request ends its overlay, and so does a refresh that finishes a page load or a star-up; a refresh
    // alone showed none and must not end another's.
    if (_bonusShowsOverlay)
        Finish(_bonusDetailCb);
    else if (_bonusDetailCb)
        _bonusDetailCb();
}

void L::PrivacySet(int privacyMode, const std::string& hiddenCollectionIds, const std::string& hiddenTabTypeIds,
                   Action cb) {
    _privacySetCb = std::move(cb);
    foundation::Params params{{"privacy_mode", privacyMode}};
    // Mode 3 sends three parameters, with both lists included even when they are empty strings.
    // Mode 1 or 2 sends privacy_mode alone and ignores the list arguments.
    if (privacyMode == 3) {
        params.push_back({"hidden_collection_id", hiddenCollectionIds});
        params.push_back({"hidden_tab_type_ids", hiddenTabTypeIds});
    }
    Request("universal_collection/privacy_set", &L::AfterPrivacySet, params);
}

void L::AfterPrivacySet(Response& res) {
    // The same data-set call reads this reply and the one of PrivacyDetail, so a change to that
    // parser affects both actions.
    if (hasPayload(res)) DS::ApplyPrivacyDetail(res.json);
    Finish(_privacySetCb);
}

void L::PrivacyDetail(Action cb) {
    _privacyDetailCb = std::move(cb);
    Request("universal_collection/privacy_detail", &L::AfterPrivacyDetail);
}

void L::AfterPrivacyDetail(Response& res) {
    if (hasPayload(res)) DS::ApplyPrivacyDetail(res.json);
    Finish(_privacyDetailCb);
}

void L::DirectPurchase(int moduleId, Target rewardType, int rewardId, Action cb) {
    _directPurchaseCb = std::move(cb);
    _requestRewardType = rewardType;
    _requestRewardId = rewardId;
    Request("universal_collection/direct_purchase", &L::AfterDirectPurchase,
            {{"module_id", moduleId}, {"reward_type", rewardType}, {"reward_id", rewardId}});
}

void L::DirectPurchaseByItemId(int itemId, Action cb) {
    _directPurchaseCb = std::move(cb);
    // Shares the action name, callback slot and handler with DirectPurchase; only the parameters
    // differ, naming one item id instead of module, type and reward.
    Request("universal_collection/direct_purchase", &L::AfterDirectPurchase, {{"item_id", itemId}});
}

void L::AfterDirectPurchase(Response& res) {
    // This handler publishes no update itself, so a caller that needs a redraw does it in its
    // callback.
    if (hasPayload(res)) DS::ApplyDirectPurchase(res.json);
    Finish(_directPurchaseCb);
}

void L::reset() {
    // Requests already sent are not cancelled. A reply that arrives later still reaches its
    // handler but finds an empty callback, which is skipped.
    _mainCb = _moduleDetailCb = _itemDetailCb = _boxClaimCb = _starUpCb = _achieveInfoCb = _achieveRewardCb =
        _bonusDetailCb = _privacySetCb = _privacyDetailCb = _directPurchaseCb = nullptr;
    _requestTargetPlayerId = 0;
    _requestRewardType = Target::None;
    _requestRewardId = 0;
    _requestTargetStar = 0;
    _bonusShowsOverlay = false;
}

}  // namespace features
