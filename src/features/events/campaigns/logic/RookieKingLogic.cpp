/*
 * Sends the contest's requests to the server and feeds their replies into RookieKingDataSet. A
 * request stores the caller's callback in a static slot, and its After handler applies the reply,
 * hides the overlay and runs that slot. The three claims share AfterClaim, which makes a second
 * round trip for the entry before the caller hears back. Reading a reply happens inside guarded,
 * while hiding the overlay and answering the caller stay outside it, so a malformed reply cannot
 * leave the caller waiting.
 */
#include "features/events/campaigns/logic/RookieKingLogic.h"

#include <exception>
#include <string>

#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using D = RookieKingDataSet;

namespace {
/// Applies a reply under a guard: what the data cannot take is logged with the prefix, and the step goes on.
template <class F>
void guarded(const char* prefix, const Response& res, F&& apply) {
    // An absent or null body counts as nothing to apply: it is not logged, the data stays as it
    // was, and the handler carries on to its callback.
    if (res.json.isAbsent() || res.json.isNull()) return;
    try {
        apply();
    } catch (const std::exception& e) {
        Log::e(std::string(prefix) + e.what());
    }
}

// Calling an empty std::function throws, so callers may pass none and this check absorbs it.
void run(const RookieKingLogic::Action& cb) {
    if (cb) cb();
}
}  // namespace

void RookieKingLogic::Entry(Action cb) {
    _pageEnterCb = std::move(cb);
    ServerOverlay::send("rookie_king/entry", &RookieKingLogic::AfterEntry);
}

void RookieKingLogic::RankingPage(Action cb) {
    _rankingPageCb = std::move(cb);
    ServerOverlay::send("rookie_king/ranking_page", &RookieKingLogic::AfterRankingPage);
}

void RookieKingLogic::RankingReward(Action cb) {
    _rankingRewardCb = std::move(cb);
    ServerOverlay::send("rookie_king/ranking_reward_list", &RookieKingLogic::AfterRankingReward);
}

void RookieKingLogic::VanguardPage(Action cb) {
    _vanguardPageCb = std::move(cb);
    ServerOverlay::send("rookie_king/vanguard_page", &RookieKingLogic::AfterVanguardPage);
}

void RookieKingLogic::VanguardReward(Action cb) {
    _vanguardrewardCb = std::move(cb);
    ServerOverlay::send("rookie_king/vanguard_claim", &RookieKingLogic::AfterVanguardReward);
}

void RookieKingLogic::SpendPage(int idx, Action cb) {
    _spendPageCb = std::move(cb);
    ServerOverlay::send("rookie_king/spend_page", &RookieKingLogic::AfterSpendPage, {{"idx", idx}});
}

void RookieKingLogic::SpendClaim(int idx, Action cb) {
    _spendClaimCb = std::move(cb);
    ServerOverlay::send("rookie_king/spend_claim", &RookieKingLogic::AfterSpendClaim, {{"idx", idx}});
}

void RookieKingLogic::PackPage(Action cb) {
    _packPageCb = std::move(cb);
    ServerOverlay::send("rookie_king/pack_page", &RookieKingLogic::AfterPackPage);
}

void RookieKingLogic::PackClaim(int order, Action cb) {
    _packClaimCb = std::move(cb);
    ServerOverlay::send("rookie_king/pack_claim", &RookieKingLogic::AfterPackClaim, {{"order", order}});
}

void RookieKingLogic::ApplyEntryResponse(const engine::Json& reply, bool publishRefresh) {
    // A reply that is not an object changes nothing and publishes nothing.
    if (!reply.isObject()) return;
    D::ApplyEntry(reply["rookie_king_entry"].isObject() ? reply["rookie_king_entry"] : reply);
    // Comes after ApplyEntry, so listeners read the new entry. If ApplyEntry throws, the message
    // is not sent.
    if (publishRefresh) MM::pub(MMKey::RookieKingRefresh);
}

void RookieKingLogic::RefreshEntryAfterClaim(Action cb) {
    // The callback travels inside the lambda instead of a static slot, so each refresh answers its
    // own caller even when two overlap.
    ServerOverlay::send("rookie_king/entry", [cb = std::move(cb)](Response& res) {
        guarded("RookieKingLogic.RefreshEntryAfterClaim error: ", res, [&] { ApplyEntryResponse(res.json, true); });
        ServerOverlay::hide();
        run(cb);
    });
}

void RookieKingLogic::AfterEntry(Response& res) {
    // Opening the entry passes false: the caller learns of the new data through its callback
    // alone, whereas the refresh after a claim also publishes.
    guarded("RookieKingLogic.AfterEntry error: ", res, [&] { ApplyEntryResponse(res.json, false); });
    ServerOverlay::hide();
    run(_pageEnterCb);
}

void RookieKingLogic::AfterRankingPage(Response& res) {
    guarded("RookieKingLogic.AfterRankingPage error: ", res, [&] { D::ApplyRanking(res.json); });
    ServerOverlay::hide();
    run(_rankingPageCb);
}

void RookieKingLogic::AfterRankingReward(Response& res) {
    guarded("RookieKingLogic.AfterPage error: ", res, [&] {
        // Anything but an array leaves the reward list untouched, and the callback still runs.
        if (res.json["rookie_king_reward_list"].isArray()) D::ApplyRewardList(res.json["rookie_king_reward_list"]);
    });
    ServerOverlay::hide();
    run(_rankingRewardCb);
}

void RookieKingLogic::AfterVanguardPage(Response& res) {
    guarded("RookieKingLogic.AfterVanguardPage error: ", res, [&] { D::ApplyVanguardList(res.json); });
    ServerOverlay::hide();
    run(_vanguardPageCb);
}

void RookieKingLogic::AfterSpendPage(Response& res) {
    guarded("RookieKingLogic.AfterSpendPage error: ", res, [&] {
        D::ApplySpendPage(res.json["rookie_king_spend_page"].isObject() ? res.json["rookie_king_spend_page"]
                                                                        : res.json);
        // The player's part is optional and is applied after the page, so a reply without it still
        // updates the page.
        if (res.json["player_rookie_king"].isObject()) D::ApplyPlayer(res.json["player_rookie_king"]);
    });
    ServerOverlay::hide();
    run(_spendPageCb);
}

void RookieKingLogic::AfterPackPage(Response& res) {
    // A pack page the data cannot take is logged like the other pages, and the page still answers.
    guarded("RookieKingLogic.AfterPackPage error: ", res, [&] {
        D::ApplyPackPage(res.json["rookie_king_pack_page"].isObject() ? res.json["rookie_king_pack_page"] : res.json);
    });
    ServerOverlay::hide();
    run(_packPageCb);
}

// The order matters: the player's data first, then the granted items, then the popup. An exception
// in one skips those after it, but the entry is still requested and the caller still answered.
void RookieKingLogic::AfterClaim(Response& res, const char* prefix, Action& slot) {
    guarded(prefix, res, [&] {
        if (res.json["player_rookie_king"].isObject()) D::ApplyPlayer(res.json["player_rookie_king"]);
        // A reply that yields no list becomes an empty one, so the popup call needs no separate
        // case.
        auto lines = ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<ResultItemRef>{});
        ResultItemUtil::ShowGetResultItemPopup(lines, nullptr);
    });
    ServerOverlay::hide();
    // The slot is copied into the refresh, so the caller's callback runs only after the second
    // reply, and a later claim may overwrite the slot meanwhile.
    RefreshEntryAfterClaim(slot);
}

void RookieKingLogic::AfterVanguardReward(Response& res) {
    AfterClaim(res, "RookieKingLogic.AfterVanguardReward error: ", _vanguardrewardCb);
}

void RookieKingLogic::AfterSpendClaim(Response& res) {
    AfterClaim(res, "RookieKingLogic.AfterSpendClaim error: ", _spendClaimCb);
}

void RookieKingLogic::AfterPackClaim(Response& res) {
    AfterClaim(res, "RookieKingLogic.AfterPackClaim error: ", _packClaimCb);
}

}  // namespace features
