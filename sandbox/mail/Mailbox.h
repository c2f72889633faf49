#pragma once
// The player's mailbox, kept in the servers' notes: every action that pays by mail puts its mail here.
#include <cstdint>
#include <string>

#include "server/Amount.h"
#include "server/Json.h"
#include "server/Speech.h"

namespace sandbox {

class Call;

/// One mail to send. Without a target it is a notice; `expireAt` 0 never expires.
struct MailSpec {
    /// Kept in both languages: the mail reads in the language of the servers answering when it is listed or read.
    Wording title;
    Wording content;
    std::string target;
    int64_t rewardId = 0;
    Amount amount;
    int64_t expireAt = 0;
};

/// Puts the mail in the account's mailbox and marks the account's new-mail flag; answers the mail's id.
int64_t putMail(json::object& account, int64_t now, const MailSpec& mail);
/// The same from an action, whose reply then tells the client that new mail waits.
int64_t sendMail(Call& call, const MailSpec& mail);

}  // namespace sandbox
