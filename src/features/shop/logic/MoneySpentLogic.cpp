/*
 * Sends the campaign's page and claim requests and carries each reply to the data set, the screens
 * and the caller. A request parks its callback in a static slot of its own, where the reply
 * handler picks it up. The handler stores the reply and publishes the refresh, and then hides the
 * overlay and runs the callback even when the body was empty or its handling threw, so the caller
 * is not left waiting.
 */
#include "features/shop/logic/MoneySpentLogic.h"

#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;

namespace {
/// Takes the stored callback and empties its slot, so a later reply finds none.
void runOnce(MoneySpentLogic::Action& slot) {
    // The slot is emptied before the call, not after: a callback that sends the same request again
    // parks a new callback there, which clearing afterwards would wipe out.
    auto cb = std::move(slot);
    slot = nullptr;
    if (cb) cb();
}
}  // namespace

void MoneySpentLogic::Page(Action cb, bool showLoading) {
    _pageCb = std::move(cb);
    if (showLoading) ServerOverlay::show();
    // The flag travels with the request, so the reply hides the overlay only when this call raised
    // it.
    Comm::request("money_spent/page", [showLoading](Response& res) { AfterPage(res, showLoading); });
}

void MoneySpentLogic::AfterPage(Response& res, bool showLoading) {
    try {
        if (!res.json.isAbsent() && !res.json.isNull()) {
            MoneySpentDataSet::ApplyPage(res.json);
            MM::pub(MMKey::MoneySpentRefresh);
        }
    } catch (const std::exception& e) {
        Log::e(std::string("MoneySpentLogic.AfterPage error: ") + e.what());
    }
    if (showLoading) ServerOverlay::hide();
    runOnce(_pageCb);
}

void MoneySpentLogic::Claim(int missionId, Action cb) {
    _claimCb = std::move(cb);
    ServerOverlay::send("money_spent/claim", &MoneySpentLogic::AfterClaim, {{"mission_id", missionId}});
}

void MoneySpentLogic::ClaimAll(Action cb) {
    _claimAllCb = std::move(cb);
    ServerOverlay::send("money_spent/claim_all", &MoneySpentLogic::AfterClaimAll);
}

void MoneySpentLogic::AfterClaim(Response& res) {
    try {
        if (!res.json.isAbsent() && !res.json.isNull()) {
            // Must come before the reply is applied, which changes the missions that the preview
            // is built from.
            auto preview = MoneySpentDataSet::BuildClaimableRewardPreview();
            MoneySpentDataSet::ApplyClaim(res.json);
            MailDataSet::SetExistNewMail(res.json);
            ShowClaimRewardPopup(res.json, preview);
            MM::pub(MMKey::MoneySpentRefresh);
        }
    } catch (const std::exception& e) {
        Log::e(std::string("MoneySpentLogic.AfterClaim error: ") + e.what());
    }
    ServerOverlay::hide();
    runOnce(_claimCb);
}

void MoneySpentLogic::AfterClaimAll(Response& res) {
    try {
        if (!res.json.isAbsent() && !res.json.isNull()) {
            auto preview = MoneySpentDataSet::BuildClaimableRewardPreview();
            MoneySpentDataSet::ApplyClaimAll(res.json);
            MailDataSet::SetExistNewMail(res.json);
            ShowClaimRewardPopup(res.json, preview);
            MM::pub(MMKey::MoneySpentRefresh);
        }
    } catch (const std::exception& e) {
        Log::e(std::string("MoneySpentLogic.AfterClaimAll error: ") + e.what());
    }
    ServerOverlay::hide();
    runOnce(_claimAllCb);
}

// Lines granted by the reply win. The preview stands in only when there are none, and only then
// can the mail notice show: an empty grant, a preview of two lines and a true `mail_is_exist` give
// those two lines with the notice.
void MoneySpentLogic::ShowClaimRewardPopup(const engine::Json& payload, const std::vector<ResultItemRef>& preview) {
    auto got = ResultItemUtil::setResultItemAndGetAcquireList(payload).value_or(std::vector<ResultItemRef>{});
    bool mail = false;
    std::vector<ResultItemRef> lines = got;
    if (got.empty() && !preview.empty()) {
        lines = preview;
        // The type is tested first, so a field that is missing or no boolean counts as no mail.
        mail = payload["mail_is_exist"].isBool() && payload["mail_is_exist"].asBool();
    }
    lines = ResultItemUtil::MergeResultItemList(lines);
    if (lines.empty()) return;
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(lines, std::nullopt, nullptr, mail, false, false));
}

}  // namespace features
