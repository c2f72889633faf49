#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/json/Json.h"
#include "features/social/mail/data/MailDataSet.h"

namespace foundation {
struct Response;
}

namespace features {

/// The mailbox's requests: the page, receiving one mail, all mails or a pick-box mail after the choice, marking a
/// mail read and deleting a mail without a reward. Each reply refills `MailDataSet`; every action but the read then
/// recomputes the new-mail flag from what is left to receive.
class MailLogic {
public:
    using Callback = std::function<void()>;
    static constexpr const char* LocaleMailReceiveToast = "MAIL.TPIS_RECEIVE_DONE";

    static void Page(Callback cb);
    static void Receive(MailViewType type, int64_t mailId, Callback cb);
    static void ReceiveAll(Callback cb);
    static void ReceivePick(MailViewType type, int64_t mailId, int pickId, Callback cb);
    static void Read(MailViewType type, int64_t mailId, Callback cb);
    static void Delete(MailViewType type, int64_t mailId, Callback cb);

    static void AfterPage(foundation::Response& res);
    static void AfterReceive(foundation::Response& res, MailViewType type, int64_t mailId);
    static void AfterReceiveAll(foundation::Response& res);
    static void AfterReceivePick(foundation::Response& res, MailViewType type, int64_t mailId);
    static void AfterRead(foundation::Response& res);
    static void AfterDelete(foundation::Response& res, MailViewType type, int64_t mailId);

    /// The rewards of the last single receive: a lone pick or random box in its own gained-item popup over a hidden
    /// mailbox (which comes back when it closes), anything else in the reward list.
    static void LoadMailRewardPopup(foundation::ResultItemTarget rewardTarget);
    /// "Received n, m left"; nothing when none was received.
    static void ShowReceiveToast(int receivedCount, int remainingCount);

    /// The seed ids of the gained farm-seed rows of a reply's "result", in row order (only ids of 1 or more).
    static std::vector<int> ExtractFarmSeedIdsFromResult(const engine::Json& reply);
    /// Gives the seed lines without an id the collected ids in order; lines past the last id keep theirs.
    static MailRewardLines PatchFarmSeedRewardIds(MailRewardLines lines, const std::vector<int>& seedIds);
    /// The gained lines of a receive-all, then a line per chosen pick-box reward, seed ids patched.
    static MailRewardLines BuildReceiveAllRewardList(const engine::Json& reply);
    static void MergeIslandsWalletIfAny(const engine::Json& reply);

private:
    static inline Callback _pageCb, _receiveCb, _receiveAllCb, _receivePickCb, _readCb, _deleteCb;
};

}  // namespace features
