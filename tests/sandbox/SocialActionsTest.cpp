// The social actions of the servers act only on what the caller holds: their own mails, friends and requests, the
// channel they are in and their own guild's chat, stamps they own, players they blocked, and a referral they may
// still make or claim. A refusal changes nothing.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace social_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// Each test drives the sandbox servers as a client would: `post` sends a form and returns the
// reply, while `stored()` gives the account as it stands, and the checks hold one against the
// other. The helpers call `stored()` anew each time, so they see what earlier posts changed; a
// value kept in a local does not. Success is status 200 and a refusal 406, save for one 400 in the
// referral test.
class SocialSandboxTest : public VeteranSandboxTest {
protected:
    /// The id of the first mail whose reward target is `target` ("" for a notice).
    int64_t mailWith(const std::string& target) {
        // The local keeps the JSON alive while the loop holds references into its mailbox array.
        auto account = stored();
        for (auto& m : account.at("_sandbox").as_object().at("mailbox").as_array())
            if (textAt(m.as_object(), "reward_target") == target) return intAt(m.as_object(), "id");
        // `ADD_FAILURE` marks the test failed but lets it run on, which a function returning a
        // value needs, as the `ASSERT_` macros return nothing. The caller then goes on with id 0.
        ADD_FAILURE() << "no mail with " << target;
        return 0;
    }
    int64_t playerId() { return intAt(stored().at("player").as_object(), "id"); }
    // Returned by value, so the result is a snapshot: call it again after a post to see the
    // change.
    object referral() { return stored().at("player_refferal").as_object(); }
};

// The mailbox's count is of the mails left to receive: a notice is listed but not counted, so deleting it, which the
// client counts as no change, leaves the count true; each receipt takes one off.
TEST_F(SocialSandboxTest, TheMailboxCountsTheMailsLeftToReceive) {
    // Each call tests as well as counts: the rewards are added up from the listed rows and must
    // equal `mail_total_count`. That holds only while the page lists every mail the count covers.
    auto count = [&] {
        auto page = post("/game/mail/page", {{"language", "en"}});
        int64_t rewards = 0;
        for (auto& m : page.response().at("mail_view_list").as_array())
            rewards += textAt(m.as_object(), "reward_target").empty() ? 0 : 1;
        EXPECT_EQ(intAt(page.response(), "mail_total_count"), rewards);
        return intAt(page.response(), "mail_total_count");
    };
    int64_t before = count();
    // With no reward mail at the start, the step down by one at the end could not be shown.
    ASSERT_GT(before, 0);
    // An empty reward target is what marks the notice, so `mailWith("")` finds it. Form fields are
    // text, hence the `to_string`.
    ASSERT_EQ(post("/game/mail/delete", {{"mail_id", std::to_string(mailWith(""))}}).status, 200);
    EXPECT_EQ(count(), before) << "a deleted notice was never counted";
    ASSERT_EQ(post("/game/mail/receive", {{"mail_id", std::to_string(mailWith("Cash"))}, {"type", "Reward"}}).status,
              200);
    // Were the first count 7, it would still be 7 after the notice went and 6 after the Cash mail
    // was received.
    EXPECT_EQ(count(), before - 1);
}

// Receive all takes every mail with a reward: a choose-one box goes whole to the storehouse and comes back under
// "pick_item_reward_list", not as a reward line; the notice stays, and nothing is left to count.
TEST_F(SocialSandboxTest, ReceiveAllTakesTheChooseOneBoxesToTheStorehouse) {
    // How many soul boxes of id 5 the storehouse holds, 0 when it has no such row. The
    // `int64_t{0}` keeps both returns of one type, which a lambda without a stated return type
    // must have. The row has to be within the first 200 for this to find it.
    auto boxes = [&] {
        auto list = post("/game/storehouse/pick_item_list", {{"limit", "200"}, {"offset", "0"}});
        for (auto& r : list.response().at("pick_item_list").as_array())
            if (textAt(r.as_object(), "pick_target") == "PickSoul" && intAt(r.as_object(), "pick_item_id") == 5)
                return intAt(r.as_object(), "count");
        return int64_t{0};
    };
    int64_t before = boxes(), mailed = 0;
    size_t rewards = 0;
    array picked;
    // What the reply should hold is worked out from the stored mailbox beforehand, since receiving
    // the mails takes the rewards out of it.
    auto account = stored();
    for (auto& m : account.at("_sandbox").as_object().at("mailbox").as_array()) {
        auto& mail = m.as_object();
        auto target = textAt(mail, "reward_target");
        // Counted before the `continue` below, so that boxes and plain rewards both go into the
        // total.
        rewards += target.empty() ? 0 : 1;
        // `rfind` from position 0 can match only at the very start, which makes this a prefix
        // test: "PickSoul" gives 0 and goes on, while "Cash" and the empty target of a notice give
        // `npos` and are skipped.
        if (target.rfind("Pick", 0) != 0) continue;
        int64_t count = sandbox::Amount::parse(textAt(mail, "reward_amount")).value().whole();
        // The rows are built in mailbox order because the comparison with the reply is exact:
        // another order, a missing box or an extra field fails it.
        picked.push_back(object{{"pick_target", target}, {"pick_item_id", intAt(mail, "reward_id")}, {"count", count}});
        if (target == "PickSoul" && intAt(mail, "reward_id") == 5) mailed += count;
    }
    // Without a box of this kind in the mail, the storehouse checks below would pass with nothing
    // moved.
    ASSERT_GT(mailed, 0);
    auto all = post("/game/mail/receive_all", {{"language", "en"}});
    ASSERT_EQ(all.status, 200);
    auto& reply = all.response();
    EXPECT_EQ(reply.at("receive_mail_view_list").as_array().size(), rewards) << "every mail with a reward";
    EXPECT_EQ(reply.at("pick_item_reward_list").as_array(), picked);
    // The same prefix test the other way round: `npos` means that the target does not start with
    // "Pick".
    for (auto& line : reply.at("result").as_array())
        EXPECT_EQ(textAt(line.as_object(), "target").rfind("Pick", 0), std::string::npos)
            << "a box twice, as a reward line too";
    EXPECT_EQ(intAt(reply, "mail_total_count"), 0);
    // The size is asserted first, because the next line reads element 0.
    ASSERT_EQ(reply.at("mail_view_list").as_array().size(), 1u);
    EXPECT_EQ(textAt(reply.at("mail_view_list").as_array()[0].as_object(), "type"), "Notice");
    EXPECT_EQ(boxes(), before + mailed);
    // A second call has nothing to take, so the boxes must not be added again: with 2 held and 3
    // mailed, the storehouse shows 5 after the first call and still 5 after this one.
    auto again = post("/game/mail/receive_all", {{"language", "en"}});
    EXPECT_TRUE(again.response().at("receive_mail_view_list").as_array().empty());
    EXPECT_EQ(boxes(), before + mailed);
}

// The refusals come first and use the ids that later succeed. An accepted delete and receipt at
// the end show that the ids were good and that the refusals left both mails in place.
TEST_F(SocialSandboxTest, MailsAreOnlyTheCallersAndKeepTheirKind) {
    auto cash = std::to_string(mailWith("Cash"));
    auto notice = std::to_string(mailWith(""));
    // Two different reasons to refuse: here no such mail is held, and on the next line the mail is
    // held but `type` names another kind.
    EXPECT_EQ(post("/game/mail/receive", {{"mail_id", "99999"}, {"type", "Reward"}}).status, 406) << "not held";
    EXPECT_EQ(post("/game/mail/receive", {{"mail_id", cash}, {"type", "Notice"}}).status, 406) << "not of that kind";
    EXPECT_EQ(post("/game/mail/read", {{"mail_id", "99999"}, {"type", "Notice"}, {"language", "en"}}).status, 406);
    EXPECT_EQ(post("/game/mail/delete", {{"mail_id", cash}}).status, 406) << "a reward mail is not deleted";
    EXPECT_EQ(
        post("/game/mail/receive_pick", {{"mail_id", cash}, {"type", "Reward"}, {"pick_id", "1"}, {"language", "en"}})
            .status,
        406)
        << "only a pick box is picked from";
    // The same request twice: the first removes the notice, so the second names a mail no longer
    // held.
    EXPECT_EQ(post("/game/mail/delete", {{"mail_id", notice}}).status, 200);
    EXPECT_EQ(post("/game/mail/delete", {{"mail_id", notice}}).status, 406) << "once";
    // Kept for last: three refused actions named this mail above, and it can still be received.
    EXPECT_EQ(post("/game/mail/receive", {{"mail_id", cash}, {"type", "Reward"}}).status, 200);
}

// A mail keeps its words in both languages and reads in the language of the servers answering, whichever wrote
// it: the veteran's mails made with the account, and a coupon's mail sent later.
TEST_F(SocialSandboxTest, MailsReadInTheLanguageOfTheServersThatAnswer) {
    // Titles in the order the page lists them; the comparisons below are of whole vectors, so
    // order counts as much as wording. It signs in on every call because it is used both before
    // and after the servers are reopened.
    auto titles = [&] {
        signIn();
        auto page = post("/game/mail/page", {{"language", "en"}});
        std::vector<std::string> out;
        for (auto& m : page.response().at("mail_view_list").as_array()) {
            EXPECT_FALSE(m.as_object().contains("_words")) << "the servers' own notes stay theirs";
            out.push_back(textAt(m.as_object(), "title"));
        }
        return out;
    };
    // The id is taken now, so that the same mail can be read and deleted once the servers answer
    // in Chinese.
    auto notice = std::to_string(mailWith(""));
    // Used while the servers speak English and before the first listing, which expects the
    // coupon's mail as its ninth and last title. The Chinese listing then shows that mail in a
    // language it was not sent under.
    ASSERT_EQ(post("/game/coupon/ambrisk/use", {{"code", "CORVANE2026"}}).status, 200);
    // Last guild boss season's reward, a mail a kind: gems, a hero's souls and a familiar's.
    const std::string season = "Guild boss season reward";
    EXPECT_EQ(titles(),
              (std::vector<std::string>{season, season, season, "Welcome gift", "Maintenance notice", "Soul chest",
                                        "Mystery recruit", "Magicite crate", "Coupon CORVANE2026"}));

    // Only the speech of the servers differs from the first run; the account is the same, so the
    // coupon's mail is still there after reopening.
    auto chinese = options();
    chinese.account = "veteran";
    chinese.speech = sandbox::Speech::Chinese;
    open(chinese);
    const std::string seasonZh = "公会首领赛季奖励";
    EXPECT_EQ(titles(), (std::vector<std::string>{seasonZh, seasonZh, seasonZh, "欢迎礼物", "维护公告", "灵魂宝箱",
                                                  "神秘新船员", "魔晶石箱", "兑换码 CORVANE2026"}));
    // The form still asks for "en", yet the Chinese words are expected: the servers' own speech
    // decides, not the request's `language` field.
    auto read = post("/game/mail/read", {{"mail_id", notice}, {"type", "Notice"}, {"language", "en"}});
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(textAt(read.at("mail_view"), "title"), "维护公告");
    EXPECT_EQ(textAt(read.at("mail_view"), "content"), "港口已于昨夜完成检修，感谢耐心等待。");
    ASSERT_EQ(post("/game/mail/delete", {{"mail_id", notice}}).status, 200);

    // The notice was deleted under the Chinese servers, and reopening with the speech left at its
    // default must show it in English. This covers the list of deleted mails, which `titles` does
    // not read.
    auto english = options();
    english.account = "veteran";
    open(english);
    // Needed here because this part reads the page directly and not through `titles`, which would
    // have signed in.
    signIn();
    auto page = post("/game/mail/page", {{"language", "en"}});
    auto& gone = page.response().at("delete_mail_view_list").as_array();
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(textAt(gone.at(0).as_object(), "title"), "Maintenance notice") << "a deleted mail as well";
}

// Every refused row names something the caller lacks or already has, and all of them run between
// two snapshots of the account. The two accepted actions come after the comparison, since they are
// meant to change these lists.
TEST_F(SocialSandboxTest, FriendActionsNeedTheFriendOrTheRequestOfTheCaller) {
    // One action under "/game/" and the form sent with it. The two request rows are crossed on
    // purpose: request 2 exists but was received, and request 1 exists but was sent, so what is
    // tested is the direction and not a missing id.
    struct Case {
        const char* action;
        sandbox::Pairs fields;
    } refused[] = {
        {"friend/send_gift", {{"friend_id", "5010"}}},              // not a friend
        {"friend/delete_friend", {{"friend_id", "5010"}}},          // not a friend
        {"friend/apply_friend", {{"target_id", "5010"}}},           // never asked
        {"friend/cancel_send_request", {{"request_id", "2"}}},      // received, not sent
        {"friend/reject_received_request", {{"request_id", "1"}}},  // sent, not received
        {"friend/send_request", {{"target_id", "5001"}}},           // already a friend
        {"friend/send_request", {{"target_id", "99"}}},             // nobody
        {"friend/send_request", {{"target_id", "5006"}}},           // already asked
    };
    // One snapshot covers all the refusals together. A change is reported by the key it touched,
    // not by the action that made it.
    auto before = stored();
    for (auto& c : refused) EXPECT_EQ(post(std::string("/game/") + c.action, c.fields).status, 406) << c.action;
    auto after = stored();
    for (const char* key : {"friend", "send_friend_request", "receive_friend_request", "player_friend"})
        EXPECT_EQ(before.at(key), after.at(key)) << key << " unchanged";
    // The same action as the refused row for 5010; the difference is that 5007 has a request
    // waiting.
    EXPECT_EQ(post("/game/friend/apply_friend", {{"target_id", "5007"}}).status, 200) << "the one who asked";
    EXPECT_EQ(post("/game/friend/send_request", {{"target_id", "7001"}}).status, 200) << "a captain met in chat";
}

// A captain's last sign-in is the captain's, whichever list shows the captain and whenever the record was made:
// the veteran's requests made with the account, a friend made of one a day later, the friend page at that moment.
TEST_F(SocialSandboxTest, ACaptainsLastSignInReadsTheSameAsARequestAndAsAFriend) {
    // Looks a captain up by `info_id` in whichever list it is given, so request rows, friend rows
    // and search results are read alike. The return type is written out because the two returns
    // would otherwise differ, `int64_t` and `int`.
    auto loginOf = [](const sandbox::json::value& list, int64_t captain) -> int64_t {
        for (auto& v : list.as_array())
            if (intAt(v.as_object(), "info_id") == captain) return intAt(v.as_object(), "login_at");
        ADD_FAILURE() << "captain " << captain << " not listed";
        return 0;
    };
    // 86400 + 7200 = 93600 seconds, a day and two hours. If the sign-in time were taken from the
    // moment a record is made, the friend made below would show one 26 hours off from the request
    // made with the account.
    servers->moveClock(86400 + 2 * 3600);
    auto page = post("/game/friend/friend_page");
    ASSERT_EQ(page.status, 200);
    // Read before the request is accepted, while 5007 is still listed among the requests received.
    // Both times are plain numbers, so they stay valid when `page` is replaced below.
    int64_t asked = loginOf(page.response().at("receive_friend_request"), 5007);
    int64_t sent = loginOf(page.response().at("send_friend_request"), 5006);
    auto applied = post("/game/friend/apply_friend", {{"target_id", "5007"}});
    ASSERT_EQ(applied.status, 200);
    EXPECT_EQ(loginOf(applied.response().at("friend"), 5007), asked) << "the one who asked, now a friend";
    page = post("/game/friend/friend_page");
    EXPECT_EQ(loginOf(page.response().at("friend"), 5007), asked);
    EXPECT_EQ(loginOf(page.response().at("send_friend_request"), 5006), sent);
    // The search uses the name on the first sent request and then looks for 5006 in the result, so
    // it counts on 5006 being that first row.
    auto found = post("/game/friend/search",
                      {{"name", sandbox::textAt(page.response().at("send_friend_request").as_array().at(0).as_object(),
                                                "player_name")}});
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(loginOf(found.response().at("friend_view_list"), 5006), sent) << "the one asked, found by name";
    for (auto& f : page.response().at("friend").as_array())
        EXPECT_LE(intAt(f.as_object(), "login_at"), servers->now()) << "no sign-in later than now";
}

// The day's gift count holds the gifts the veteran's friends show as sent, and grows with each gift sent after.
TEST_F(SocialSandboxTest, TheGiftsSentTodayCountTheFriendsAlreadyGiven) {
    // A friend whose `available_send_reward` is false has already been given today's gift, so the
    // sum is worked out from the friends and not from the counter it is checked against.
    auto sentAmong = [](const object& account) {
        int sent = 0;
        for (auto& f : account.at("friend").as_array())
            if (!f.as_object().at("available_send_reward").as_bool()) ++sent;
        return sent;
    };
    auto account = stored();
    int given = sentAmong(account);
    // Were none given, the next check could pass as 0 against 0 and prove nothing.
    ASSERT_GT(given, 0) << "the veteran has sent some of today's gifts";
    EXPECT_EQ(intAt(account.at("player_friend").as_object(), "today_send_gift"), given);
    ASSERT_EQ(post("/game/friend/exchange_gift_all").status, 200);
    // Taken again, because the earlier copy does not follow the exchange. With 20 friends and 3
    // already given, the counter should go from 3 to 20, not to 23: a friend given earlier is not
    // counted twice.
    account = stored();
    EXPECT_EQ(sentAmong(account), static_cast<int>(account.at("friend").as_array().size()));
    EXPECT_EQ(intAt(account.at("player_friend").as_object(), "today_send_gift"), sentAmong(account));
}

// The refused and the accepted posts differ in one field each, the channel for a message and the
// stamp for a stamp, so a 406 can be put down to that field alone.
TEST_F(SocialSandboxTest, ChatSpeaksOnTheCallersChannelWithOwnedStampsAndUnblocksOnlyTheBlocked) {
    // Read from the account, since the accepted posts have to name the channel the caller is
    // really in.
    auto channel = std::to_string(intAt(stored(), "chat_channel"));
    EXPECT_EQ(post("/game/chat/send_chat", {{"chat_channel_id", "77"}, {"msg", "hi"}}).status, 406) << "not in it";
    EXPECT_EQ(post("/game/chat/send_chat_stamp", {{"chat_channel_id", channel}, {"stamp_id", "99"}}).status, 406)
        << "a stamp not owned";
    // 7001 is a real captain, the one met in chat in the friend test, and is refused only for not
    // being blocked; 424242 on the next line is refused for not existing.
    EXPECT_EQ(post("/game/chat/unblock", {{"unblocked_player_id", "7001"}}).status, 406) << "not blocked";
    EXPECT_EQ(post("/game/chat/block", {{"blocked_player_id", "424242"}}).status, 406) << "nobody";
    EXPECT_EQ(post("/game/chat/change_chat_channel", {{"change_channel_id", "0"}}).status, 406);
    EXPECT_EQ(post("/game/chat/send_chat", {{"chat_channel_id", channel}, {"msg", "hi"}}).status, 200);
    EXPECT_EQ(post("/game/chat/send_chat_stamp", {{"chat_channel_id", channel}, {"stamp_id", "2"}}).status, 200);
}

// In a plain run other players write as players do: no markup, braces or entities in the channel's lines over a
// quarter of an hour, in the guild's board or in their names; the hostile run's switch spoils the same lines.
TEST_F(SocialSandboxTest, APlainRunsPlayersWriteAsPlayersDoAndAHostileRunSpoilsThem) {
    auto channel = std::to_string(intAt(stored(), "chat_channel"));
    // False as soon as one of the five characters turns up, so "hi all" passes and "a<b" does not.
    auto looksTyped = [](const std::string& text) { return text.find_first_of("<>&{}") == std::string::npos; };
    // Gathers the messages and names of both boards, the channel's and the guild's, as they stand
    // at the moment of the call. It is called again after each move of the clock to pick up the
    // lines of that time.
    auto linesOf = [&] {
        std::vector<std::string> texts;
        for (bool guild : {false, true}) {
            const char* action = guild ? "/game/chat/guild_chat_list" : "/game/chat/chat_list";
            auto me = std::to_string(intAt(stored().at("player").as_object(), "id"));
            auto reply = guild ? post(action, {{"guild_id", "100"}, {"player_id", me}, {"is_new", "False"}})
                               : post(action, {{"chat_channel_id", channel}, {"is_new", "False"}});
            EXPECT_EQ(reply.status, 200) << action;
            // `EXPECT_EQ` does not stop the test, so a failed reply is skipped here before its
            // messages are read.
            if (reply.status != 200) continue;
            // A key that is absent, not a string or empty adds nothing, so rows without a text do
            // not break the walk.
            for (auto& v : reply.response().at("message_all").as_array())
                for (const char* key : {"message", "player_name"})
                    if (auto* t = v.as_object().if_contains(key); t && t->is_string() && !t->as_string().empty())
                        texts.emplace_back(t->as_string());
        }
        return texts;
    };
    int spoiled = 0;
    // Five readings three minutes apart, at 0, 3, 6, 9 and 12 minutes. The move after the last one
    // brings the clock to 15, which is when the hostile reading is made.
    for (int turn = 0; turn < 5; ++turn) {
        for (auto& text : linesOf()) EXPECT_TRUE(looksTyped(text)) << text;
        servers->moveClock(180);
    }
    // Switched on only after the plain readings, and on the same running servers, so the
    // difference comes from the switch and not from another account.
    servers->configure([](sandbox::Switches& s) { s.hostileText = true; });
    // Each text with one of the characters adds 1. At least one is enough, as not every line need
    // be spoiled.
    for (auto& text : linesOf()) spoiled += !looksTyped(text);
    EXPECT_GT(spoiled, 0) << "the hostile run's lines carry markup";
}

TEST_F(SocialSandboxTest, TheGuildChatIsOnlyTheCallersOwnGuildAsThemselves) {
    auto me = std::to_string(playerId());
    // Another guild as oneself, one's own guild as another player, and no guild at all: each half
    // of the pair is wrong in turn while the other is right. Every row is tried for both reading
    // and speaking.
    struct Case {
        const char* guild;
        std::string player;
    } refused[] = {{"101", me}, {"100", "30002"}, {"0", me}};
    for (auto& c : refused) {
        EXPECT_EQ(post("/game/chat/guild_chat_list", {{"guild_id", c.guild}, {"player_id", c.player}}).status, 406)
            << c.guild << " as " << c.player;
        EXPECT_EQ(
            post("/game/chat/send_guild_chat", {{"guild_id", c.guild}, {"player_id", c.player}, {"msg", "hi"}}).status,
            406);
    }
    EXPECT_EQ(
        post("/game/chat/send_guild_chat_stamp", {{"guild_id", "100"}, {"player_id", me}, {"stamp_id", "6"}}).status,
        406)
        << "a stamp not owned";
    // Two spaces, not an empty text: a message of blanks alone is refused as well.
    EXPECT_EQ(post("/game/chat/send_guild_chat", {{"guild_id", "100"}, {"player_id", me}, {"msg", "  "}}).status, 406)
        << "nothing to say";
    auto sent = post("/game/chat/send_guild_chat", {{"guild_id", "100"}, {"player_id", me}, {"msg", "hi all"}});
    ASSERT_EQ(sent.status, 200);
    // A reference into `sent`, which therefore has to outlive the size check at the end. The reply
    // carries the board with the new line last, so `back()` is the one just said.
    auto& lines = sent.response().at("message_all").as_array();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(textAt(lines.back().as_object(), "message"), "hi all");
    EXPECT_EQ(intAt(lines.back().as_object(), "player_id"), playerId());
    // Read afresh, because the reply to the sending would show the line even if it had not been
    // kept.
    auto listed = post("/game/chat/guild_chat_list", {{"guild_id", "100"}, {"player_id", me}, {"is_new", "False"}});
    ASSERT_EQ(listed.status, 200);
    EXPECT_EQ(listed.response().at("message_all").as_array().size(), lines.size()) << "the line was kept";
}

TEST_F(SocialSandboxTest, EveryGuildTheRankingsListHasItsInfo) {
    // The rankings' guilds are no guilds of the world's lists; tapping one still shows it as ranked.
    struct Ranking {
        const char* action;
        const char* rows;
    } rankings[] = {{"/game/ranking/ranking_guild_fame", "rank_fame_all"},
                    {"/game/ranking/ranking_guild_boss", "rank_guild_boss_all"}};
    // The binding follows the order of the members: first the path to post, then the key its rows
    // are listed under.
    for (auto& [ranking, key] : rankings) {
        auto listed = post(ranking);
        ASSERT_EQ(listed.status, 200) << ranking;
        auto& rows = listed.response().at(key).as_array();
        // An empty ranking would pass the loop below without a single guild checked.
        ASSERT_FALSE(rows.empty()) << ranking;
        for (auto& r : rows) {
            auto& row = r.as_object();
            auto id = std::to_string(intAt(row, "guild_id"));
            auto info = post("/game/guild/guild_info", {{"guild_id", id}});
            ASSERT_EQ(info.status, 200) << ranking << ": guild " << id << " is not found";
            auto& guild = info.at("target_guild");
            EXPECT_EQ(textAt(guild, "name"), textAt(row, "name")) << id;
            EXPECT_EQ(intAt(guild, "level"), intAt(row, "level")) << id;
            EXPECT_EQ(intAt(guild, "member"), intAt(row, "member")) << id;
            // The count on the ranking row has to match the members really listed on the guild's
            // page, not only the number that page states.
            EXPECT_EQ(info.response().at("target_guild_member_list").as_array().size(),
                      static_cast<size_t>(intAt(row, "member")))
                << id;
        }
    }
    EXPECT_EQ(post("/game/guild/guild_info", {{"guild_id", "999"}}).status, 406) << "a guild nobody names";
}

TEST_F(SocialSandboxTest, TheGuildBossRankingShowsThePlayersGuildAsItsBossPageDoes) {
    auto page = post("/game/guild_boss/page");
    ASSERT_EQ(page.status, 200);
    // The page gives the place as text. `atoll` turns an empty or unreadable one into 0, which the
    // next line then refuses.
    int64_t place = std::atoll(textAt(page.response(), "ranking").c_str());
    ASSERT_GE(place, 1);
    auto& monster = page.at("guild_boss_monster");
    auto listed = post("/game/ranking/ranking_guild_boss");
    ASSERT_EQ(listed.status, 200);
    auto& mine = listed.at("rank_guild_boss");
    EXPECT_EQ(intAt(mine, "rank"), place);
    EXPECT_EQ(intAt(mine, "grade"), intAt(monster, "grade"));
    EXPECT_EQ(intAt(mine, "purify_count"), intAt(monster, "purify_count"));
    // Its place in the list is its own, the list best first: by grade, then purifications.
    std::pair<int64_t, int64_t> last{INT64_MAX, INT64_MAX};
    // Pairs compare by the first number and then by the second: (4, 1) may be followed by (3, 10),
    // but not by (4, 2). Equal rows are allowed, and the starting maximum lets any first row pass.
    for (auto& r : listed.response().at("rank_guild_boss_all").as_array()) {
        auto& row = r.as_object();
        // Both sides are booleans, so this checks two things at once: guild 100 stands at its own
        // place, and no other guild does.
        EXPECT_EQ(intAt(row, "guild_id") == 100, intAt(row, "rank") == place) << "place " << intAt(row, "rank");
        std::pair<int64_t, int64_t> now{intAt(row, "grade"), intAt(row, "purify_count")};
        EXPECT_LE(now, last) << "place " << intAt(row, "rank");
        last = now;
    }
}

// Another player bears one name and one level in every list, ranking, fight and profile that shows them, a name
// players type (Latin letters or Chinese, never a made-up "Rival" and a number), and the players of one list are
// named apart.
TEST_F(SocialSandboxTest, AnotherPlayerIsNamedAlikeEverywhereAndTheirListsNameThemApart) {
    // What the first sighting of each player said, by player id. `emplace` leaves an existing
    // entry alone, so later rows are held against the first, and the profiles are held against
    // these maps at the end.
    std::map<int64_t, std::string> names;
    std::map<int64_t, int64_t> levels;
    std::map<int64_t, std::string> guilds;
    std::map<int64_t, sandbox::json::value> looks;
    // The caller's own rows are left out of the checks in `walk`.
    int64_t own = playerId();
    // Each row that names a player by id: the ranking rows, the arena's targets, guild members, friends' views.
    std::function<void(const sandbox::json::value&, const std::string&)> walk = [&](const sandbox::json::value& v,
                                                                                    const std::string& where) {
        // The set belongs to this one array, so names must differ within a list, while the same
        // player may appear again in another list or deeper down.
        if (v.is_array()) {
            std::set<std::string> seen;
            for (auto& e : v.as_array()) {
                walk(e, where);
                if (!e.is_object()) continue;
                auto& o = e.as_object();
                // Rows carry the id as `player_id` or, failing that, as `info_id`, and the name as
                // `player_name` before `name`. A row lacking either is not taken for a player.
                int64_t id = intAt(o, "player_id", intAt(o, "info_id"));
                std::string name = o.contains("player_name") ? textAt(o, "player_name") : textAt(o, "name");
                if (id > 0 && id != own && !name.empty())
                    EXPECT_TRUE(seen.insert(name).second) << where << ": two players named " << name;
            }
            return;
        }
        if (!v.is_object()) return;
        auto& o = v.as_object();
        int64_t id = intAt(o, "player_id", intAt(o, "info_id"));
        std::string name = o.contains("player_name") ? textAt(o, "player_name") : textAt(o, "name");
        if (id > 0 && id != own && !name.empty()) {
            EXPECT_EQ(name.rfind("Rival", 0), std::string::npos) << where << ": " << name;
            // For a new id, `it` points to the name just stored and the check passes by itself;
            // for a known id it points to the first name seen, and this row has to repeat it.
            auto [it, fresh] = names.emplace(id, name);
            EXPECT_EQ(it->second, name) << where << ": player " << id << " under two names";
            // A row without a level, or with 0, is neither stored nor compared, so it cannot clash
            // with rows that do give one.
            if (int64_t level = intAt(o, "player_level", intAt(o, "level")); level > 0) {
                auto [at, first] = levels.emplace(id, level);
                EXPECT_EQ(at->second, level) << where << ": player " << id << " at two levels";
            }
            // Only recorded here, not compared between rows; the profile check further down is
            // what uses it.
            if (o.contains("guild_name")) guilds.emplace(id, textAt(o, "guild_name"));
            if (auto* look = o.if_contains("captain_view"); look && look->is_object()) {
                auto [at, first] = looks.emplace(id, *look);
                EXPECT_EQ(at->second, *look) << where << ": player " << id << " with two looks";
            }
        }
        // Goes into every field whether or not the object was a player, so rows nested under other
        // objects are reached too.
        for (auto& [key, value] : o) walk(value, where);
    };
    for (const char* path :
         {"/game/ranking/ranking_stage", "/game/ranking/ranking_arena", "/game/arena/page", "/game/wasteland/page",
          "/game/friend/recommend_list", "/game/raid/page", "/game/ranking/ranking_wasteland",
          "/game/ranking/ranking_event_seasonal", "/game/friend/friend_page"}) {
        auto reply = post(path);
        ASSERT_EQ(reply.status, 200) << path;
        walk(sandbox::json::value(reply.response()), path);
    }
    // Members' rows are read through the same `walk`, so a player met in a ranking above must keep
    // the same name, level and look here.
    for (const char* guild : {"100", "101", "714"}) {
        auto reply = post("/game/guild/guild_info", {{"guild_id", guild}});
        ASSERT_EQ(reply.status, 200) << guild;
        walk(sandbox::json::value(reply.response()), std::string("guild ") + guild);
    }
    // Shows that the walk really recognised players. If the rows' keys changed, the maps would
    // stay empty and the loop below would pass unnoticed.
    ASSERT_GT(names.size(), 30u);
    int latin = 0, chinese = 0;
    // Sorts names by their first byte, which exists because only names with text were stored. In
    // UTF-8 a Latin letter is below 0x80 ("M" is 0x4D) and a Chinese character starts above it
    // ("公" with 0xE5). The cast matters where `char` is signed, as no byte would then compare as
    // 0x80 or more.
    for (auto& [id, name] : names) {
        (static_cast<unsigned char>(name[0]) >= 0x80 ? chinese : latin) += 1;
        auto info = post("/game/player/player_info", {{"player_id", std::to_string(id)}});
        ASSERT_EQ(info.status, 200) << id;
        EXPECT_EQ(textAt(info.at("player_info"), "player_name"), name) << "the profile of " << id;
        // `contains` comes first because `levels[id]` would add a 0 for a player whose level was
        // never seen, and that would then be expected of the profile.
        if (levels.contains(id))
            EXPECT_EQ(intAt(info.at("player_info"), "player_level"), levels[id]) << "the profile of " << id;
        if (guilds.contains(id))
            EXPECT_EQ(textAt(info.at("player_info"), "guild_name"), guilds[id]) << "the profile of " << id;
        if (looks.contains(id))
            EXPECT_EQ(info.at("player_info").at("captain_view"), looks[id]) << "the profile of " << id;
    }
    EXPECT_GT(latin, 0);
    EXPECT_GT(chinese, 0);
    EXPECT_GT(levels.size(), 30u);
    // An arena opponent's party fights at the power their profile gives their arena party.
    auto arena = post("/game/arena/page");
    ASSERT_EQ(arena.status, 200);
    // The digit ties the two halves together: `target_arena1` says who the opponent is, and
    // `target_party1` holds the party they fight with.
    for (const char* k : {"1", "2", "3"}) {
        int64_t id = intAt(arena.at(std::string("target_arena") + k), "player_id");
        auto info = post("/game/player/player_info", {{"player_id", std::to_string(id)}});
        ASSERT_EQ(info.status, 200) << id;
        EXPECT_EQ(textAt(arena.at(std::string("target_party") + k), "battle_power"),
                  textAt(info.at("player_info").at("arena_party_view").as_object(), "battle_power"))
            << "opponent " << id;
    }
}

// The guilds of the guild ranking go by names their founders typed, each its own, and a ranked guild's page gives
// the name its row does.
TEST_F(SocialSandboxTest, ARankedGuildIsNamedAlikeOnItsRowAndItsPage) {
    auto ranking = post("/game/ranking/ranking_guild_fame");
    ASSERT_EQ(ranking.status, 200);
    std::set<std::string> seen;
    // Stays 0 when the reply has no row for the player's guild; then no guild is skipped below.
    int64_t own = 0;
    if (auto* mine = ranking.response().if_contains("rank_fame_guild"); mine && mine->is_object())
        own = intAt(mine->as_object(), "guild_id");
    for (auto& r : ranking.response().at("rank_fame_all").as_array()) {
        auto& row = r.as_object();
        int64_t id = intAt(row, "guild_id");
        std::string name = textAt(row, "name");
        ASSERT_FALSE(name.empty()) << "guild " << id;
        EXPECT_EQ(name.rfind("Guild ", 0), std::string::npos) << name;
        EXPECT_TRUE(seen.insert(name).second) << "two guilds named " << name;
        // The own guild has had its name checked by now; only the comparison with its page is
        // passed over.
        if (id == own) continue;
        auto page = post("/game/guild/guild_info", {{"guild_id", std::to_string(id)}});
        ASSERT_EQ(page.status, 200) << id;
        EXPECT_EQ(textAt(page.at("target_guild"), "name"), name) << "the page of guild " << id;
    }
    // The set holds distinct names, so this asks for ten different ones and also fails when the
    // ranking is short or empty.
    EXPECT_GE(seen.size(), 10u);
}

// One player of the leaderboards, met in every place that lists them, is one player there: each row gives the name,
// level, title, guild and captain's look their profile gives, and the guild their rows name opens its page under that
// name with them among its members, alike again; the profile's best stage and places are the leaderboards'.
TEST_F(SocialSandboxTest, OnePlayerMetInEveryPlaceShowsTheNameLevelGuildAndLookOfTheirProfile) {
    constexpr int64_t kMet = 50012;  // the stage and hero rankings' twelfth, a raid's summoner, in a guild
    // The profile is the yardstick: its values are taken once here, and every list below is
    // compared with them, so a failure names the place that disagrees.
    auto profile = post("/game/player/player_info", {{"player_id", std::to_string(kMet)}});
    ASSERT_EQ(profile.status, 200);
    auto& info = profile.at("player_info");
    const std::string name = textAt(info, "player_name"), guild = textAt(info, "guild_name");
    const int64_t level = intAt(info, "player_level"), tag = intAt(info, "tag_id");
    const auto look = info.at("captain_view");
    ASSERT_FALSE(guild.empty()) << "a player in a guild";
    // The guild's id, as the guild rankings give it to open its page.
    std::string guildId;
    auto ranking = post("/game/ranking/ranking_guild_fame");
    // The profile gives the guild's name but not its id, so the id is found by matching names.
    // This leans on ranked guilds having different names.
    for (auto& r : ranking.response().at("rank_fame_all").as_array())
        if (textAt(r.as_object(), "name") == guild) guildId = std::to_string(intAt(r.as_object(), "guild_id"));
    ASSERT_FALSE(guildId.empty()) << guild << " is ranked, so its page opens from the ranking";

    struct Place {
        const char* path;
        sandbox::Pairs form;
    };
    // Only the tower's list and the guild page need fields in the form. The guild page is here
    // because its member rows must show the player as the rankings do.
    const Place places[] = {
        {"/game/ranking/ranking_stage", {}},
        {"/game/ranking/ranking_hero", {}},
        {"/game/ranking/ranking_arena", {}},
        {"/game/ranking/ranking_wasteland", {}},
        {"/game/ranking/ranking_event_seasonal", {}},
        {"/game/ranking/ranking_tower", {}},
        {"/game/level_tower/rank_list", {{"offset", "1"}, {"count", "30"}}},
        {"/game/raid/page", {}},
        {"/game/guild/guild_info", {{"guild_id", guildId}}},
    };
    for (auto& place : places) {
        auto reply = post(place.path, place.form);
        ASSERT_EQ(reply.status, 200) << place.path;
        int met = 0;
        std::function<void(const sandbox::json::value&)> walk = [&](const sandbox::json::value& v) {
            if (v.is_array())
                for (auto& e : v.as_array()) walk(e);
            if (!v.is_object()) return;
            auto& row = v.as_object();
            // The fields are walked before the row itself is judged, so the player is found even
            // inside an object that is not a row about them.
            for (auto& [key, value] : row) walk(value);
            // A row counts only with this player's id and some name; an id mentioned without a
            // name has nothing to compare.
            if (intAt(row, "player_id") != kMet || !(row.contains("name") || row.contains("player_name"))) return;
            ++met;
            EXPECT_EQ(row.contains("player_name") ? textAt(row, "player_name") : textAt(row, "name"), name)
                << place.path;
            EXPECT_EQ(intAt(row, "player_level", intAt(row, "level")), level) << place.path;
            // Guild, title and look are checked only where a row sends them, since the lists do
            // not all carry the same fields. Name and level are asked of every row.
            if (row.contains("guild_name")) EXPECT_EQ(textAt(row, "guild_name"), guild) << place.path;
            if (row.contains("tag")) EXPECT_EQ(intAt(row, "tag"), tag) << place.path << ": the title";
            if (auto* shown = row.if_contains("captain_view"); shown && !shown->is_null())
                EXPECT_EQ(*shown, look) << place.path;
        };
        walk(sandbox::json::value(reply.response()));
        // A place that left the player out would otherwise pass with nothing compared.
        EXPECT_GT(met, 0) << place.path << " lists the player";
    }
    // The profile's best stage and places are those the stage ranking and the arena's leaderboard give.
    auto rowOf = [&](const Reply& reply, const char* list) {
        // The row is returned as a copy, and it has to be: the calls below pass a reply that is
        // gone once the statement ends, so a reference into it would dangle.
        for (auto& r : reply.response().at(list).as_array())
            if (intAt(r.as_object(), "player_id") == kMet) return r.as_object();
        ADD_FAILURE() << list << " does not list " << kMet;
        return sandbox::json::object{};
    };
    auto stage = rowOf(post("/game/ranking/ranking_stage"), "rank_stage_all");
    EXPECT_EQ(intAt(info, "best_stage"), intAt(stage, "stage"));
    EXPECT_EQ(intAt(info, "current_stage_ranking"), intAt(stage, "rank"));
    auto arena = rowOf(post("/game/ranking/ranking_arena"), "rank_arena_all");
    // The profile's two arena fields come from one leaderboard row, the league from `league_id`
    // and the place from `rank`.
    EXPECT_EQ(intAt(info, "current_arena_league"), intAt(arena, "league_id"));
    EXPECT_EQ(intAt(info, "current_arena_ranking"), intAt(arena, "rank"));
}

// The player's own row names the player's guild on the arena's leaderboard as on the others, and holds the abyss's
// best floor on the abyss's two leaderboards.
TEST_F(SocialSandboxTest, TheArenaAndAbyssRowsOfThePlayerShowTheGuildAndTheBestFloor) {
    auto guild = post("/game/guild/guild_info", {{"guild_id", "100"}});
    ASSERT_EQ(guild.status, 200);
    std::string name = textAt(guild.at("target_guild"), "name");
    ASSERT_FALSE(name.empty());
    auto stage = post("/game/ranking/ranking_stage");
    ASSERT_EQ(stage.status, 200);
    EXPECT_EQ(textAt(stage.at("rank_stage_player"), "guild_name"), name);
    auto arena = post("/game/ranking/ranking_arena");
    ASSERT_EQ(arena.status, 200);
    EXPECT_EQ(textAt(arena.at("rank_arena_player"), "guild_name"), name);
    int64_t own = intAt(stored().at("player").as_object(), "id");
    // The player need not be among the listed rows, so this checks the guild only if they are; the
    // own row above is checked in any case.
    for (auto& row : arena.response().at("rank_arena_all").as_array())
        if (intAt(row.as_object(), "player_id") == own) EXPECT_EQ(textAt(row.as_object(), "guild_name"), name);
    int64_t best = intAt(stored().at("player_abyss").as_object(), "best_floor");
    // A best floor of 0 could agree with a row that was never filled in.
    ASSERT_GT(best, 0);
    // The daily leaderboard is held to the same stored `best_floor` as the other one, not to a
    // figure for the day.
    for (auto [path, row] : {std::pair{"/game/ranking/ranking_abyss", "rank_abyss_player"},
                             std::pair{"/game/ranking/ranking_abyss_daily", "rank_abyss_daily_player"}}) {
        auto ranked = post(path);
        ASSERT_EQ(ranked.status, 200) << path;
        EXPECT_EQ(intAt(ranked.at(row), "best_floor"), best) << path;
    }
}

TEST_F(SocialSandboxTest, TheFameRankingShowsThePlayersGuildAsItsPageDoes) {
    auto info = post("/game/guild/guild_info", {{"guild_id", "100"}});
    ASSERT_EQ(info.status, 200);
    auto& guild = info.at("target_guild");
    // The guild page's own idea of the place; both the guild's separate row and its position in
    // the list are held against it.
    int64_t place = intAt(guild, "fame_rank");
    ASSERT_GE(place, 1);
    auto listed = post("/game/ranking/ranking_guild_fame");
    ASSERT_EQ(listed.status, 200);
    auto& mine = listed.at("rank_fame_guild");
    for (auto* key : {"level", "fame", "frame_id", "thumb_id", "member"})
        EXPECT_EQ(intAt(mine, key), intAt(guild, key)) << key;
    EXPECT_EQ(textAt(mine, "name"), textAt(guild, "name"));
    EXPECT_EQ(intAt(mine, "rank"), place);
    // Its place in the list is its own, the list still best first.
    int64_t last = INT64_MAX;
    // Fame may stay level but not rise from one row to the next: 900, 900, 850 passes and 900, 950
    // does not. As with the boss ranking, guild 100 must stand at its place and nowhere else.
    for (auto& r : listed.response().at("rank_fame_all").as_array()) {
        auto& row = r.as_object();
        EXPECT_EQ(intAt(row, "guild_id") == 100, intAt(row, "rank") == place) << "place " << intAt(row, "rank");
        EXPECT_LE(intAt(row, "fame"), last);
        last = intAt(row, "fame");
    }
}
// The newcomers' rankings place the player at the ranks its newcomer reward is claimed by (the veteran's stage
// second, heroes twelfth): in the list when the list reaches that far, the list still best first.
TEST_F(SocialSandboxTest, TheNewcomersRankingsPlaceThePlayerAtTheRanksItsRewardGoesBy) {
    auto account = stored();
    auto& newbie = account.at("player_newbie").as_object();
    // What differs between the two rankings. `prefix` makes both reply keys, so "rank_stage" gives
    // "rank_stage_player" and "rank_stage_all"; `held` is the account's field for the rank, and
    // `value` the field the list is ordered by.
    struct Ranking {
        const char* path;
        const char* prefix;
        const char* held;
        const char* value;
    } rankings[] = {{"/game/ranking/ranking_newbie_stage", "rank_stage", "cur_stage_rank", "stage"},
                    {"/game/ranking/ranking_newbie_hero", "rank_hero", "cur_hero_rank", "grade3"}};
    for (auto& r : rankings) {
        // Adds the path to every failure in this pass, as the messages below name only the place.
        SCOPED_TRACE(r.path);
        int64_t place = intAt(newbie, r.held);
        ASSERT_GE(place, 1);
        auto listed = post(r.path);
        ASSERT_EQ(listed.status, 200);
        auto& mine = listed.at(std::string(r.prefix) + "_player");
        EXPECT_EQ(intAt(mine, "rank"), place);
        // `rank` counts the rows from 1, so the listed ranks must run on without a gap or a
        // repeat. After the loop it equals the length of the list.
        int64_t last = INT64_MAX, rank = 0;
        for (auto& v : listed.response().at(std::string(r.prefix) + "_all").as_array()) {
            auto& row = v.as_object();
            EXPECT_EQ(intAt(row, "rank"), ++rank);
            // Rows before and after the player's place must belong to others. When the place lies
            // beyond the list, no row may be the player's.
            EXPECT_EQ(intAt(row, "player_id") == playerId(), rank == place) << "place " << rank;
            if (rank == place) EXPECT_EQ(intAt(row, r.value), intAt(mine, r.value));
            EXPECT_LE(intAt(row, r.value), last);
            last = intAt(row, r.value);
        }
        // For a place past the end, say twelfth with ten rows listed, the player's value may not
        // exceed that of the last row; otherwise they should have been in the list.
        if (place > rank) EXPECT_LE(intAt(mine, r.value), last) << "below the last listed";
    }
}

// The order of the posts matters: the refused names come before the accepted one, to show that
// they leave the referrer unset, and the second name comes after it, to show that the choice is
// final.
TEST_F(SocialSandboxTest, AReferrerIsNamedOnceAndTiersAreClaimedInTurnWhenReached) {
    auto me = std::to_string(playerId());
    EXPECT_EQ(post("/game/refferal/refferal_player", {{"refferal_id", me}}).status, 406) << "not oneself";
    EXPECT_EQ(post("/game/refferal/refferal_player", {{"refferal_id", "99"}}).status, 406) << "nobody";
    // 0 stands for no referrer named yet, so neither refusal has stored anything.
    EXPECT_EQ(intAt(referral(), "refferal_id"), 0);
    auto named = post("/game/refferal/refferal_player", {{"refferal_id", "5003"}});
    ASSERT_EQ(named.status, 200);
    EXPECT_EQ(intAt(named.at("player_refferal"), "refferal_id"), 5003);
    EXPECT_EQ(intAt(named.at("refferal_view"), "info_id"), 5003);
    EXPECT_TRUE(named.response().contains("result")) << "the naming pays";
    EXPECT_EQ(post("/game/refferal/refferal_player", {{"refferal_id", "5004"}}).status, 406) << "once";

    // Four players named the veteran, who took the first tier: the second is due, the third not reached.
    EXPECT_EQ(post("/game/refferal/refferal_reward", {{"slot", "5"}}).status, 400);
    EXPECT_EQ(post("/game/refferal/refferal_reward", {{"slot", "1"}}).status, 406) << "taken";
    // Asked before the second tier is claimed, and refused for not being reached; the second is
    // then accepted, so the refusals around it do not block a tier that is due.
    EXPECT_EQ(post("/game/refferal/refferal_reward", {{"slot", "3"}}).status, 406) << "not reached";
    auto claimed = post("/game/refferal/refferal_reward", {{"slot", "2"}});
    ASSERT_EQ(claimed.status, 200);
    // The claim is marked in the account's own flag for that tier, and the repeat on the next line
    // is refused.
    EXPECT_TRUE(claimed.at("player_refferal").at("reward_recv2").as_bool());
    EXPECT_EQ(post("/game/refferal/refferal_reward", {{"slot", "2"}}).status, 406) << "once";

    // Read from the page afresh, after a refused second name and a claimed tier, neither of which
    // may replace the referrer.
    auto page = post("/game/refferal/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("refferal_view"), "info_id"), 5003) << "the referrer stays";
    // Two letters are enough to search by and one is not, so this pair marks the shortest name
    // accepted.
    auto found = post("/game/refferal/search", {{"name", "mi"}});
    ASSERT_EQ(found.status, 200);
    EXPECT_FALSE(found.response().at("refferal_view_list").as_array().empty());
    EXPECT_EQ(post("/game/refferal/search", {{"name", "m"}}).status, 406) << "too short";
}

}  // namespace
}  // namespace social_actions_test
}  // namespace sandbox_testing
