#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

ENUM(MailViewType, int, Reward = 0, Notice = 1)

/// One mail the server keeps for the player: a title, a text, at most one reward line, when it was sent and when
/// it expires (0: never).
class MailView : public foundation::Bean {
public:
    using MailViewType = features::MailViewType;

    int64_t id = 0;
    std::string title;
    std::string content;
    MailViewType type = MailViewType::Reward;
    /// None means the mail carries no reward.
    foundation::ResultItemTarget rewardTarget = foundation::ResultItemTarget::None;
    int reward_id = 0;
    BBNumber reward_amount;
    bool is_read = false;
    int64_t send_at = 0;
    int64_t expire_at = 0;

    BEAN_FIELDS(id, title, content, reward_id, is_read, send_at, expire_at)
    /// The listed keys, then the kind, the reward target and the amount, which come as names and as text.
    void setdata(const engine::Json& json) override;
    bool hasReward() const { return rewardTarget != foundation::ResultItemTarget::None; }
    /// The time left before the mail expires, in days, in hours from two hours on, or less than an hour; empty for
    /// a mail that never expires.
    std::string getRemainTimeStr() const;
};

using MailViewRef = engine::Ref<MailView>;
using MailRewardLines = std::vector<foundation::ResultItemRef>;

/// The player's mailbox as the last replies told it: the mails still to receive (reward mails and notices), the
/// mails received or deleted, the reward lines of the last receive, how many mails the server still holds, and the
/// new-mail flag behind the mail buttons' red dots. Only replies fill it; nothing is kept on the device.
class MailDataSet {
public:
    static constexpr const char* IS_EXIST = "mail_is_exist";

    /// Every receivable mail, newest first; on equal send times reward mails before notices, each kind in the
    /// order it was stored.
    static std::vector<MailViewRef> GetMailList();
    static const std::vector<MailViewRef>& GetDeleteMailList() { return _mailDeleteList; }
    static MailViewRef GetMail(MailViewType type, int64_t mailId);
    /// Replaces both kinds' mails with those of the array; none leaves both empty.
    static void SetMailList(const engine::Json& array);
    /// Stores a mail under its kind and id, in the place of an older copy.
    static void SetMail(const MailViewRef& mail);
    static void SetMail(const engine::Json& object);
    /// The received and deleted mails, in the array's order; none empties them.
    static void SetDeleteMailList(const engine::Json& array);
    static void SetReceiveRewardList(std::optional<MailRewardLines> lines) { ReceiveRewardList = std::move(lines); }
    /// "mail_is_exist" true raises the flag (false never lowers it); whenever the key is present, `MailChangeNew`
    /// is published.
    static void SetExistNewMail(const engine::Json& reply);
    /// The count from a reply's token as it stands; an absent token keeps the count.
    static void SetRemainingMailCount(const engine::Json& token);
    /// The count given, never below 0.
    static void SetRemainingMailCount(int count) { RemainingMailCount = count < 0 ? 0 : count; }
    static void DecreaseRemainingMailCount() {
        if (RemainingMailCount > 0) --RemainingMailCount;
    }
    /// Moves a held mail to the front of the received and deleted list; an unknown mail changes nothing.
    static void RemoveMail(MailViewType type, int64_t mailId);
    /// The flag becomes whether any mail is still to receive, read or not; `MailChangeNew` is published.
    static void UpdateExistMail();
    static bool isExistNewMail() { return ExistNewMail; }
    /// Forgets the mailbox: the next account signing in within this process starts from nothing.
    static void clear();

    static inline std::optional<MailRewardLines> ReceiveRewardList = MailRewardLines{};
    static inline bool ExistNewMail = false;
    static inline int RemainingMailCount = 0;

private:
    static std::vector<MailViewRef>& kind(MailViewType type) {
        return _mailDic.at(type == MailViewType::Notice ? MailViewType::Notice : MailViewType::Reward);
    }
    /// The receivable mails of each kind, in the order they were stored (one id once); both kinds are there from
    /// the start.
    static inline std::map<MailViewType, std::vector<MailViewRef>> _mailDic{{MailViewType::Reward, {}},
                                                                            {MailViewType::Notice, {}}};
    static inline std::vector<MailViewRef> _mailDeleteList;
};

}  // namespace features
