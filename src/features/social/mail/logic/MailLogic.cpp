/*
 * Sends the mailbox requests and applies their replies to MailDataSet. A request stores its
 * callback and goes out with a matching After handler, which updates the mail data, recomputes the
 * new-mail flag where the lists changed, runs the callback and then hides the server overlay.
 * Receipts go through PlayerLogic::SendPaid, which also takes askMailboxAgain for replies that
 * can't be relied on. Reward lines from a receipt may lack seed or meteor stone ids, so they are
 * completed from other parts of the reply before being stored for the reward popups.
 */
#include "features/social/mail/logic/MailLogic.h"

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItem;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using foundation::ZUtil;

namespace {

std::string language() { return engine::enumName(Locale::getCurLocaleLang()); }

// The comparison ignores case; a value that is not text matches nothing.
bool sameText(const engine::Json& value, std::string_view text) {
    auto s = value.isText() ? std::optional<std::string>(value.asText()) : std::nullopt;
    return s && ZUtil::equalsIgnoreCase(*s, text);
}

// Anything but an array gives no rows, so callers can loop over an absent key without checking it
// first.
std::vector<engine::Json> rowsOf(const engine::Json& array) {
    std::vector<engine::Json> rows;
    if (array.isArray())
        for (auto row : array.elements()) rows.push_back(row);
    return rows;
}

void runIfSet(const MailLogic::Callback& cb) {
    if (cb) cb();
}

/// After a receipt whose reply was refused, lost or broken, the servers may have paid the mail: the holdings and
/// the mailbox are asked again, and the mailbox shows the servers' list.
void askMailboxAgain() {
    // The message is published from Page's callback, which AfterPage runs once the new lists are
    // stored. Published earlier, it would make listeners draw the old list.
    MailLogic::Page([] { MM::pub(MMKey::MailReceive); });
}

// Receiving all passes use status 1 with the mail's read flag as status; reading a mail passes 0
// and 1.
void trackMail(const MailView& mail, int useStatus, int status) {
    auto param = platform::AmbriskManager::CreateTrackingExtendParam(
        {"email_id", mail.id, "email_send_time", mail.send_at, "email_use_status", useStatus, "email_status", status});
    platform::AmbriskManager::TrackingInfo("d0007", &param);
}

}  // namespace

void MailLogic::Page(Callback cb) {
    // There is one callback slot for this request: calling Page again before the reply replaces
    // the earlier callback. askMailboxAgain also goes through here and takes the slot.
    _pageCb = std::move(cb);
    ServerOverlay::send("mail/page", &MailLogic::AfterPage, {{"language", language()}});
}

void MailLogic::Receive(MailViewType type, int64_t mailId, Callback cb) {
    _receiveCb = std::move(cb);
    // The kind and id are captured for the reply handler, which uses them to find the held mail
    // and take it off the list.
    PlayerLogic::SendPaid("mail/receive", [type, mailId](Response& res) { AfterReceive(res, type, mailId); },
                          askMailboxAgain, {{"mail_id", mailId}, {"type", type}});
}

void MailLogic::ReceiveAll(Callback cb) {
    _receiveAllCb = std::move(cb);
    PlayerLogic::SendPaid("mail/receive_all", &MailLogic::AfterReceiveAll, askMailboxAgain, {{"language", language()}});
}

// Like Receive, with the player's choice sent along as pick_id.
void MailLogic::ReceivePick(MailViewType type, int64_t mailId, int pickId, Callback cb) {
    _receivePickCb = std::move(cb);
    PlayerLogic::SendPaid("mail/receive_pick", [type, mailId](Response& res) { AfterReceivePick(res, type, mailId); },
                          askMailboxAgain,
                          {{"mail_id", mailId}, {"type", type}, {"pick_id", pickId}, {"language", language()}});
}

void MailLogic::Read(MailViewType type, int64_t mailId, Callback cb) {
    _readCb = std::move(cb);
    ServerOverlay::send("mail/read", &MailLogic::AfterRead,
                        {{"type", type}, {"mail_id", mailId}, {"language", language()}});
}

void MailLogic::Delete(MailViewType type, int64_t mailId, Callback cb) {
    _deleteCb = std::move(cb);
    ServerOverlay::send("mail/delete", [type, mailId](Response& res) { AfterDelete(res, type, mailId); },
                        {{"mail_id", mailId}});
}

// The lists go in before UpdateExistMail, which derives the flag from them, and before the
// callback, which can then draw the new page.
void MailLogic::AfterPage(Response& res) {
    MailDataSet::SetMailList(res.json["mail_view_list"]);
    MailDataSet::SetDeleteMailList(res.json["delete_mail_view_list"]);
    MailDataSet::SetRemainingMailCount(res.json["mail_total_count"]);
    MailDataSet::UpdateExistMail();
    runIfSet(_pageCb);
    ServerOverlay::hide();
}

void MailLogic::AfterReceive(Response& res, MailViewType type, int64_t mailId) {
    int heldMeteorId = 0;
    // The held mail's meteor stone id has to be read before RemoveMail, because GetMail searches
    // just the mails still to receive. It stays 0 for other rewards.
    if (auto mail = MailDataSet::GetMail(type, mailId); mail && mail->rewardTarget == ResultItemTarget::IslMeteorStone)
        heldMeteorId = mail->reward_id;
    MailDataSet::RemoveMail(type, mailId);
    MailDataSet::DecreaseRemainingMailCount();
    // A reply without result items gives an empty list here, so the stored reward list is set but
    // empty rather than nullopt.
    auto lines = PatchFarmSeedRewardIds(ResultItemUtil::setResultItemList(res.json).value_or(MailRewardLines{}),
                                        ExtractFarmSeedIdsFromResult(res.json));
    if (res.json["result"].isArray()) {
        // The reply's own rows get the first chance to supply meteor stone ids; the id remembered
        // from the held mail is the second source.
        IslandsRewardRules::FillMissingMeteorStoneRewardIdsFromResultRows(&lines, res.json["result"]);
        IslandsRewardRules::FillMissingMeteorStoneRewardId(&lines, heldMeteorId);
    }
    MailDataSet::SetReceiveRewardList(std::move(lines));
    MissionDataSet::SetCanClearViewList(res.json, true);
    MailDataSet::UpdateExistMail();
    // The count was lowered above, so receiving one of five mails reports 1 received and 4
    // remaining.
    ShowReceiveToast(1, MailDataSet::RemainingMailCount);
    // The callback sees the updated mailbox and reward lines but runs before the islands wallet is
    // merged. MailReceive comes last, when both are in place.
    runIfSet(_receiveCb);
    ServerOverlay::hide();
    MergeIslandsWalletIfAny(res.json);
    MM::pub(MMKey::MailReceive);
}

// The reply carries the whole mailbox, so the lists are replaced instead of removing mails one at
// a time. The received mails come in their own list, which supplies the toast's count, the meteor
// stone ids and the tracking.
void MailLogic::AfterReceiveAll(Response& res) {
    MailDataSet::SetMailList(res.json["mail_view_list"]);
    MailDataSet::SetDeleteMailList(res.json["delete_mail_view_list"]);
    auto lines = BuildReceiveAllRewardList(res.json);
    // Just the acquired rows are passed on as a source of meteor stone ids, so rows of another
    // type can't lend theirs to a reward line.
    auto acquired = engine::JsonBuilder::array();
    for (auto& row : rowsOf(res.json["result"]))
        if (row.isObject() && sameText(row["type"], "Acquire")) acquired.push(row);
    IslandsRewardRules::FillMissingMeteorStoneRewardIdsFromResultRows(&lines, acquired.build());
    std::vector<MailViewRef> received;
    if (res.json["receive_mail_view_list"].isArray()) {
        for (auto row : res.json["receive_mail_view_list"].elements())
            if (row.isObject()) received.push_back(foundation::Bean::makeBean<MailView>(row));
        // The second source is the received mails themselves, in reply order. Mails without a
        // positive id are left out, as they have nothing to fill in.
        std::vector<int> ids;
        for (auto& mail : received)
            if (mail->rewardTarget == ResultItemTarget::IslMeteorStone && mail->reward_id > 0)
                ids.push_back(mail->reward_id);
        IslandsRewardRules::FillMissingMeteorStoneRewardIds(&lines, &ids);
    }
    MailDataSet::SetReceiveRewardList(std::move(lines));
    // Without a usable total the count falls back to the number of mails still held, which is why
    // SetMailList has to run first.
    if (res.json.contains("mail_total_count") && !res.json["mail_total_count"].isNull())
        MailDataSet::SetRemainingMailCount(res.json["mail_total_count"]);
    else
        MailDataSet::SetRemainingMailCount(static_cast<int>(MailDataSet::GetMailList().size()));
    MailDataSet::UpdateExistMail();
    // If the reply lists no received mails the size is 0 and ShowReceiveToast stays silent.
    ShowReceiveToast(static_cast<int>(received.size()), MailDataSet::RemainingMailCount);
    runIfSet(_receiveAllCb);
    ServerOverlay::hide();
    MergeIslandsWalletIfAny(res.json);
    for (auto& mail : received) trackMail(*mail, 1, mail->is_read ? 1 : 0);
}

// Follows AfterReceive, but also applies the reply's hero data before the callback runs, so a
// screen opened from it can find a hero just picked.
void MailLogic::AfterReceivePick(Response& res, MailViewType type, int64_t mailId) {
    MailDataSet::RemoveMail(type, mailId);
    MailDataSet::DecreaseRemainingMailCount();
    MailDataSet::SetReceiveRewardList(
        PatchFarmSeedRewardIds(ResultItemUtil::setResultItemList(res.json).value_or(MailRewardLines{}),
                               ExtractFarmSeedIdsFromResult(res.json)));
    HeroDataSet::updateHeroList(res.json["hero"]);
    MissionDataSet::SetCanClearViewList(res.json, true);
    MailDataSet::UpdateExistMail();
    ShowReceiveToast(1, MailDataSet::RemainingMailCount);
    runIfSet(_receivePickCb);
    ServerOverlay::hide();
    MergeIslandsWalletIfAny(res.json);
    MM::pub(MMKey::MailReceive);
}

void MailLogic::AfterRead(Response& res) {
    auto view = res.json["mail_view"];
    MailViewRef mail;
    // Only an object is a mail: anything else leaves the held copy as it was.
    if (view.isObject()) {
        mail = foundation::Bean::makeBean<MailView>(view);
        // Stores the server's copy over the held one, so the read state shown afterwards comes
        // from the reply.
        MailDataSet::SetMail(mail);
    }
    runIfSet(_readCb);
    ServerOverlay::hide();
    // Tracked just when the reply brought a mail, since the id and send time are taken from it.
    if (mail) trackMail(*mail, 0, 1);
}

void MailLogic::AfterDelete(Response& res, MailViewType type, int64_t mailId) {
    MailDataSet::RemoveMail(type, mailId);
    // Deleting the last held mail turns the flag off here, and the message lets the mail buttons
    // follow.
    MailDataSet::UpdateExistMail();
    runIfSet(_deleteCb);
    ServerOverlay::hide();
}

// Shows what the last receipt stored in ReceiveRewardList, so it has to be called after that
// receipt's handler has set it. A nullopt list shows nothing.
void MailLogic::LoadMailRewardPopup(ResultItemTarget rewardTarget) {
    auto& lines = MailDataSet::ReceiveRewardList;
    if (!lines) return;
    // A single pick or random item gets its own popup with the mailbox hidden meanwhile; the
    // callback brings the mailbox back. With two or more lines the reward list is used, even for
    // such a target.
    if (lines->size() == 1 && ResultItem::IsPickOrRandomItem(rewardTarget)) {
        UIManager::hide(UI::Type::Mail);
        ResultItemUtil::ShowGetResultItemPopup(lines->front(), [] { UIManager::show(UI::Type::Mail); });
        return;
    }
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(ResultItemUtil::MergeResultItemList(*lines),
                                                                     std::nullopt, nullptr, false, false, false));
}

void MailLogic::ShowReceiveToast(int receivedCount, int remainingCount) {
    // Skips a message that would report zero mails received.
    if (receivedCount <= 0) return;
    UIManager::playToast(Locale::format(Locale::get(LocaleMailReceiveToast, "已领取{0}封，剩余{1}封"),
                                        {ZUtil::commaNotation(receivedCount), ZUtil::commaNotation(remainingCount)}));
}

// Collects seed ids in row order, which PatchFarmSeedRewardIds relies on when it hands them out. A
// row counts if its target is FarmSeed, its type is Acquire and it has a bean object.
std::vector<int> MailLogic::ExtractFarmSeedIdsFromResult(const engine::Json& reply) {
    std::vector<int> ids;
    for (auto& row : rowsOf(reply.isObject() ? reply["result"] : engine::Json())) {
        if (!row.isObject() || !sameText(row["target"], "FarmSeed") || !sameText(row["type"], "Acquire")) continue;
        auto bean = row["bean"];
        if (!bean.isObject()) continue;
        int id = 0;
        // source_id is consulted just when the seed_id key is absent; a seed_id that reads as 0 is
        // dropped by the check below, not replaced.
        if (bean.contains("seed_id"))
            id = foundation::Bean::GetJsonInt(bean["seed_id"], 0);
        else if (bean.contains("source_id"))
            id = foundation::Bean::GetJsonInt(bean["source_id"], 0);
        if (id >= 1) ids.push_back(id);
    }
    return ids;
}

// Hands out the ids in order to seed lines that have none. With ids 12 and 15 and the lines seed
// 0, gold, seed 0, the first line gets 12, the gold line is passed over and the last gets 15.
// Lines beyond the supply of ids keep theirs. The lines are refs, so the objects themselves are
// changed, not copies.
MailRewardLines MailLogic::PatchFarmSeedRewardIds(MailRewardLines lines, const std::vector<int>& seedIds) {
    size_t next = 0;
    for (auto& line : lines) {
        if (next >= seedIds.size()) break;
        if (line && line->target == ResultItemTarget::FarmSeed && line->reward_id < 1)
            line->reward_id = seedIds[next++];
    }
    return lines;
}

// Joins two sources: the acquired result items, then the rewards of pick items, which the reply
// lists separately. Pick rows with an unknown target or a count below 1 are skipped.
MailRewardLines MailLogic::BuildReceiveAllRewardList(const engine::Json& reply) {
    auto lines = ResultItemUtil::setResultItemAndGetAcquireList(reply).value_or(MailRewardLines{});
    for (auto& row : rowsOf(reply["pick_item_reward_list"])) {
        if (!row.isObject()) continue;
        auto name =
            row["pick_target"].isText() ? std::optional<std::string>(row["pick_target"].asText()) : std::nullopt;
        auto target = ResultItem::parseTarget(name);
        if (target == ResultItemTarget::None) continue;
        int id = foundation::Bean::GetJsonInt(row, "pick_item_id", 0);
        int64_t count = foundation::Bean::GetJsonLong(row, "count", 0);
        if (count < 1) continue;
        auto line = ResultItemUtil::MakeResultItem(target, id, count);
        // Marks the line as acquired, like the result items it is listed with.
        line->type = foundation::ResultItemType::Acquire;
        lines.push_back(line);
    }
    // Patched after the pick rewards are appended, so a seed among them that came without an id
    // can be filled too.
    return PatchFarmSeedRewardIds(std::move(lines), ExtractFarmSeedIdsFromResult(reply));
}

void MailLogic::MergeIslandsWalletIfAny(const engine::Json& reply) {
    // Most of the receipt handlers' replies need no wallet change, so without a wallet object
    // nothing is merged and no message goes out.
    if (!reply.isObject() || !reply["player_islands_wallet"].isObject()) return;
    // A mail patches the islands wallet key by key.
    IslandsDataSet::MergeWallet(reply["player_islands_wallet"]);
    // Published after the merge, so listeners read the new amounts.
    MM::pub(MMKey::IslandsWalletChanged);
}

}  // namespace features
