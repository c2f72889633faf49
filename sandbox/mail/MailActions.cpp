// The mailbox: the page, receiving one mail, all of them or a choose-one box after the choice, reading and deleting
// a mail without a reward. Mails past their expiry are dropped; received and deleted mails are kept for a while to
// be listed as such.
#include <algorithm>

#include "mail/Mailbox.h"
#include "rewards/RewardRules.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr size_t kKeptDeleted = 30;

json::array& mailbox(json::object& account) { return arrayAt(objectAt(account, "_sandbox"), "mailbox"); }
json::array& deleted(json::object& account) { return arrayAt(objectAt(account, "_sandbox"), "mailbox_deleted"); }

json::object words(const Wording& w) { return json::object{{"english", w.english}, {"chinese", w.chinese}}; }

/// A mail as the servers answering now write it: its title and text in their language, from the words the mail
/// keeps (a mail kept from before it had them reads as it was written).
json::object spoken(json::object mail) {
    if (auto* kept = mail.if_contains("_words"); kept && kept->is_object()) {
        // A copy: writing the mail's own keys may move its members, and the words with them.
        json::object words = kept->as_object();
        for (const char* key : {"title", "content"})
            if (auto* w = words.if_contains(key); w && w->is_object())
                mail[key] = Wording{textAt(w->as_object(), "english"), textAt(w->as_object(), "chinese")}.said();
        mail.erase("_words");
    }
    return mail;
}

json::array spoken(const json::array& mails) {
    json::array out;
    for (auto& m : mails) out.push_back(spoken(m.as_object()));
    return out;
}

bool hasReward(const json::object& mail) { return !textAt(mail, "reward_target").empty(); }

bool isPickBox(const std::string& target) { return target.rfind("Pick", 0) == 0; }

/// Drops expired mails and says, on the account, whether any is left to receive.
void tidy(json::object& account, int64_t now) {
    auto& mails = mailbox(account);
    json::array kept;
    for (auto& m : mails) {
        auto& mail = m.as_object();
        int64_t expire = intAt(mail, "expire_at");
        if (expire == 0 || expire > now) kept.push_back(m);
    }
    mails = std::move(kept);
    account["mail_is_exist"] = !mails.empty();
}

json::object& mailOf(Call& call, int64_t id, std::optional<std::string> type) {
    for (auto& m : mailbox(call.account())) {
        auto& mail = m.as_object();
        if (intAt(mail, "id") == id && (!type || textAt(mail, "type") == *type)) return mail;
    }
    call.refuse(406, "not_found_mail");
}

/// Moves a mail from the mailbox to the front of the received and deleted list.
void retire(Call& call, int64_t id) {
    auto& mails = mailbox(call.account());
    auto at = std::find_if(mails.begin(), mails.end(), [id](auto& m) { return intAt(m.as_object(), "id") == id; });
    if (at == mails.end()) return;
    auto mail = at->as_object();
    mails.erase(at);
    auto& gone = deleted(call.account());
    gone.insert(gone.begin(), json::value(std::move(mail)));
    if (gone.size() > kKeptDeleted) gone.resize(kKeptDeleted);
}

void answerBox(Call& call) {
    tidy(call.account(), call.now());
    call.reply["mail_view_list"] = spoken(mailbox(call.account()));
    call.reply["delete_mail_view_list"] = spoken(deleted(call.account()));
    // The mails left to receive: a notice, which has nothing to receive and may only be deleted, is not one of them,
    // so that the count the client keeps stays true when it deletes one.
    auto& mails = mailbox(call.account());
    call.reply["mail_total_count"] = static_cast<int64_t>(
        std::count_if(mails.begin(), mails.end(), [](auto& m) { return hasReward(m.as_object()); }));
    call.reply["mail_is_exist"] = call.account()["mail_is_exist"];
}

void grantMail(Call& call, const json::object& mail) {
    std::string target = textAt(mail, "reward_target");
    int rewardId = static_cast<int>(intAt(mail, "reward_id"));
    auto amount = Amount::parse(textAt(mail, "reward_amount")).value_or(Amount(0));
    if (target == "RandomHero") {
        // A random hero box gives one hero of the standard pool for each unit.
        auto pool = poolOf(kBasePool);
        if (pool.empty()) call.refuse(406, "empty_box");
        json::array heroes;
        for (int64_t i = 0; i < std::max<int64_t>(1, amount.whole()); ++i) {
            int hero = pool[static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(pool.size()) - 1))];
            call.grant("Hero", hero, Amount(1));
        }
        return;
    }
    call.grant(target, rewardId, amount);
}

void mailPage(Call& call) {
    call.text("language");
    answerBox(call);
}

void receive(Call& call) {
    int64_t id = call.integer("mail_id");
    auto& mail = mailOf(call, id, call.text("type"));
    if (!hasReward(mail)) call.refuse(406, "mail_no_reward");
    if (isPickBox(textAt(mail, "reward_target"))) call.refuse(406, "mail_need_pick");
    grantMail(call, mail);
    retire(call, id);
    tidy(call.account(), call.now());
    call.reply["mail_is_exist"] = call.account()["mail_is_exist"];
}

void receivePick(Call& call) {
    int64_t id = call.integer("mail_id");
    auto& mail = mailOf(call, id, call.text("type"));
    int64_t pickId = call.integer("pick_id");
    call.text("language");
    std::string target = textAt(mail, "reward_target");
    if (!isPickBox(target)) call.refuse(406, "mail_not_pick");
    auto amount = Amount::parse(textAt(mail, "reward_amount")).value_or(Amount(1));
    grantPicked(call, target, intAt(mail, "reward_id"), pickId, std::max<int64_t>(1, amount.whole()));
    retire(call, id);
    tidy(call.account(), call.now());
    call.reply["mail_is_exist"] = call.account()["mail_is_exist"];
}

/// Every reward mail; notices stay. A choose-one box is not opened here: it goes to the storehouse, where the
/// player makes the choice later, and the reply lists it under "pick_item_reward_list" rather than among the
/// reward lines of "result".
void receiveAll(Call& call) {
    call.text("language");
    tidy(call.account(), call.now());
    std::vector<json::object> taken;
    for (auto& m : mailbox(call.account()))
        if (hasReward(m.as_object())) taken.push_back(m.as_object());
    json::array received, boxes;
    for (auto& mail : taken) {
        std::string target = textAt(mail, "reward_target");
        if (isPickBox(target)) {
            auto amount = Amount::parse(textAt(mail, "reward_amount")).value_or(Amount(1));
            int64_t count = std::max<int64_t>(1, amount.whole());
            storePickBox(call, target, intAt(mail, "reward_id"), count);
            boxes.push_back(
                json::object{{"pick_target", target}, {"pick_item_id", intAt(mail, "reward_id")}, {"count", count}});
        } else {
            grantMail(call, mail);
        }
        retire(call, intAt(mail, "id"));
        received.push_back(spoken(mail));
    }
    call.reply["receive_mail_view_list"] = std::move(received);
    call.reply["pick_item_reward_list"] = std::move(boxes);
    answerBox(call);
}

void read(Call& call) {
    auto type = call.text("type");
    int64_t id = call.integer("mail_id");
    call.text("language");
    auto& mail = mailOf(call, id, type);
    mail["is_read"] = true;
    call.reply["mail_view"] = spoken(mail);
}

/// Only a mail without a reward can be deleted; the form names the mail alone.
void mailRemove(Call& call) {
    int64_t id = call.integer("mail_id");
    auto& mail = mailOf(call, id, std::nullopt);
    if (hasReward(mail)) call.refuse(406, "mail_has_reward");
    retire(call, id);
    tidy(call.account(), call.now());
    call.reply["mail_is_exist"] = call.account()["mail_is_exist"];
}

void sampleMails(json::object& account, SampleContext& s) {
    account["mail_is_exist"] = !mailbox(account).empty();
    if (!s.veteran()) return;
    constexpr int64_t kHour = 3600, kDay = 24 * kHour;
    putMail(account, s.now - 3 * kDay,
            {.title = both("Welcome gift", "欢迎礼物"),
             .content = both("Gems for the road, from the crew.", "船员们为你备下的路上盘缠。"),
             .target = "Cash",
             .amount = Amount(500),
             .expireAt = s.now + 5 * kDay});
    putMail(account, s.now - 2 * kDay,
            {.title = both("Maintenance notice", "维护公告"),
             .content = both("The harbour was serviced overnight. Thank you for waiting.",
                             "港口已于昨夜完成检修，感谢耐心等待。")});
    putMail(account, s.now - 2 * kHour,
            {.title = both("Soul chest", "灵魂宝箱"),
             .content = both("Choose the hero whose souls you want.", "选择你想要获得灵魂的英雄。"),
             .target = "PickSoul",
             .rewardId = 5,
             .amount = Amount(1),
             .expireAt = s.now + kDay + 3 * kHour});
    putMail(account, s.now - kHour,
            {.title = both("Mystery recruit", "神秘新船员"),
             .content = both("A hero of the standard pool joins you.", "一位常驻卡池中的英雄将加入你的队伍。"),
             .target = "RandomHero",
             .rewardId = 1,
             .amount = Amount(1),
             .expireAt = s.now + 1 * kHour + 59 * 60});
    putMail(account, s.now - 10 * 60,
            {.title = both("Magicite crate", "魔晶石箱"),
             .content = both("Found drifting near the last island.", "在最后一座岛屿附近漂流时被人发现。"),
             .target = "Magicite",
             .amount = Amount(2000)});
}

}  // namespace

int64_t putMail(json::object& account, int64_t now, const MailSpec& spec) {
    auto& notes = objectAt(account, "_sandbox");
    int64_t id = intAt(notes, "next_mail_id", 1);
    notes["next_mail_id"] = id + 1;
    json::object mail{{"id", id},
                      {"title", spec.title.said()},
                      {"content", spec.content.said()},
                      {"_words", json::object{{"title", words(spec.title)}, {"content", words(spec.content)}}},
                      {"type", spec.target.empty() ? "Notice" : "Reward"},
                      {"reward_id", spec.rewardId},
                      {"is_read", false},
                      {"send_at", now},
                      {"expire_at", spec.expireAt}};
    if (!spec.target.empty()) {
        mail["reward_target"] = spec.target;
        mail["reward_amount"] = spec.amount.text();
    }
    mailbox(account).push_back(std::move(mail));
    account["mail_is_exist"] = true;
    return id;
}

int64_t sendMail(Call& call, const MailSpec& mail) {
    int64_t id = putMail(call.account(), call.now(), mail);
    call.reply["mail_is_exist"] = true;
    return id;
}

void installMail(Server& server) {
    server.sample(sampleMails);
    server.on("mail/page", mailPage);
    server.on("mail/receive", receive);
    server.on("mail/receive_all", receiveAll);
    server.on("mail/receive_pick", receivePick);
    server.on("mail/read", read);
    server.on("mail/delete", mailRemove);
}

}  // namespace sandbox
