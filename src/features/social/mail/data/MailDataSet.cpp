/*
 * Parses mails from server replies and keeps them in static lists, one for each kind plus one for
 * received or deleted mails. A mail enters through SetMail, which holds one copy per id within its
 * kind, and RemoveMail moves it on to the deleted list. The new-mail flag and the remaining count
 * are stored apart from the lists, so a caller that changes the lists has to follow with
 * UpdateExistMail to bring the flag in line and tell listeners.
 */
#include "features/social/mail/data/MailDataSet.h"

#include <algorithm>

#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::ResultItem;
using foundation::ZUtil;

// Keys missing from the object leave their fields as they were, so a fresh mail keeps its
// defaults: a reward mail without a reward.
void MailView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    if (json.contains("type")) {
        // Kinds come by name; a number or an unknown name is a reward mail.
        auto name = json["type"].asNullableText();
        auto kind = name ? engine::enumInfo<MailViewType>().valueOfAnyCase(*name) : std::nullopt;
        type = kind ? static_cast<MailViewType>(*kind) : MailViewType::Reward;
    }
    if (json.contains("reward_target")) rewardTarget = ResultItem::parseTarget(json["reward_target"].asNullableText());
    // The amount may be a JSON number or text; null or another kind of value leaves reward_amount
    // unchanged.
    if (json.contains("reward_amount")) {
        auto amount = json["reward_amount"];
        if (amount.isNumber())
            reward_amount = BBNumber(amount.asDouble());
        else if (auto text = amount.asNullableText())
            reward_amount = BBNumber(*text);
    }
}

std::string MailView::getRemainTimeStr() const {
    // Zero means no expiry, so it must be caught before the time left is worked out from it.
    if (expire_at == 0) return "";
    auto left = foundation::TimeControl::getRemainTimeValue(expire_at);
    // Days win over hours: with 3 days and 5 hours left the text says 3 days. A mail already past
    // its expiry fails the totalSeconds test here and below, and gets the last text.
    if (left.totalSeconds > 0 && left.days() >= 1)
        return Locale::getValue("MAIL.TIME_DAY", ZUtil::commaNotation(left.days()));
    if (left.totalSeconds > 0 && left.hours() >= 2)
        return Locale::getValue("MAIL.TIME_HOUR", ZUtil::commaNotation(left.hours()));
    return Locale::get("MAIL.TIME_LESS_THAN_HOUR");
}

std::vector<MailViewRef> MailDataSet::GetMailList() {
    // Reward mails, then notices, each in stored order: the position breaks ties of the send time.
    std::vector<std::pair<size_t, MailViewRef>> all;
    // The size before the insert serves as the position. With three reward mails they take 0 to 2
    // and the first notice takes 3, which puts rewards ahead of notices on equal send times.
    for (auto& m : kind(MailViewType::Reward)) all.emplace_back(all.size(), m);
    for (auto& m : kind(MailViewType::Notice)) all.emplace_back(all.size(), m);
    // std::sort does not keep the order of equal elements, so the position has to be compared
    // explicitly.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        if (a.second->send_at != b.second->send_at) return a.second->send_at > b.second->send_at;
        return a.first < b.first;
    });
    std::vector<MailViewRef> out;
    out.reserve(all.size());
    for (auto& entry : all) out.push_back(entry.second);
    return out;
}

MailViewRef MailDataSet::GetMail(MailViewType type, int64_t mailId) {
    for (auto& mail : kind(type))
        if (mail->id == mailId) return mail;
    return nullptr;
}

void MailDataSet::SetMailList(const engine::Json& array) {
    // Both kinds are emptied before the array is checked, so a reply without a list leaves an
    // empty mailbox, not the previous one.
    kind(MailViewType::Reward).clear();
    kind(MailViewType::Notice).clear();
    if (!array.isArray()) return;
    for (auto item : array.elements())
        if (item.isObject()) SetMail(item);
}

void MailDataSet::SetMail(const MailViewRef& mail) {
    if (!mail) return;
    auto& mails = kind(mail->type);
    for (auto& held : mails)
        if (held->id == mail->id) {
            // Replacing in place keeps the mail's stored position, which GetMailList uses to break
            // ties. Refs handed out earlier still point to the older copy.
            held = mail;
            return;
        }
    mails.push_back(mail);
}

void MailDataSet::SetMail(const engine::Json& object) { SetMail(foundation::Bean::makeBean<MailView>(object)); }

void MailDataSet::SetDeleteMailList(const engine::Json& array) {
    _mailDeleteList.clear();
    if (!array.isArray()) return;
    for (auto item : array.elements())
        if (item.isObject()) _mailDeleteList.push_back(foundation::Bean::makeBean<MailView>(item));
}

void MailDataSet::SetExistNewMail(const engine::Json& reply) {
    if (!reply.isObject() || !reply.contains(IS_EXIST)) return;
    engine::Json flag = reply[IS_EXIST];
    if (flag.isBool() && flag.asBool()) ExistNewMail = true;
    // Published for a false flag too, so listeners should read isExistNewMail() and not take the
    // message itself as news of a mail.
    foundation::MM::pub(foundation::MMKey::MailChangeNew);
}

void MailDataSet::SetRemainingMailCount(const engine::Json& token) {
    if (token.isAbsent() || token.isNull()) return;
    // The current count is passed as the fallback for a token that GetJsonInt cannot turn into a
    // number.
    RemainingMailCount = foundation::Bean::GetJsonInt(token, RemainingMailCount);
}

void MailDataSet::RemoveMail(MailViewType type, int64_t mailId) {
    auto& mails = kind(type);
    auto at = std::find_if(mails.begin(), mails.end(), [mailId](const MailViewRef& m) { return m->id == mailId; });
    if (at == mails.end()) return;
    // The ref is copied first because erase invalidates the iterator, and the mail is still needed
    // for the deleted list.
    auto mail = *at;
    mails.erase(at);
    _mailDeleteList.insert(_mailDeleteList.begin(), mail);
}

// Unlike SetExistNewMail this can also lower the flag, because it recomputes it from the lists.
// Call it after the lists have changed.
void MailDataSet::UpdateExistMail() {
    ExistNewMail = !kind(MailViewType::Reward).empty() || !kind(MailViewType::Notice).empty();
    foundation::MM::pub(foundation::MMKey::MailChangeNew);
}

void MailDataSet::clear() {
    ExistNewMail = false;
    RemainingMailCount = 0;
    ReceiveRewardList = MailRewardLines{};
    // The vectors are emptied but their map entries stay, because kind() looks them up with at(),
    // which throws on a missing key. No message is published here.
    kind(MailViewType::Reward).clear();
    kind(MailViewType::Notice).clear();
    _mailDeleteList.clear();
}

}  // namespace features
