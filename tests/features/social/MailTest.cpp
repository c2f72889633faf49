// The mailbox: its order, the new-mail flag, the time left of a mail, and each request with its fields and the
// changes its reply makes to the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/render/Canvas.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/social/CommunityInstall.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/mail/logic/MailLogic.h"
#include "features/social/mail/screens/MailScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "support/GameServerFixture.h"

namespace mail_test {

using namespace features;
using engine::Json;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::TimeControl;

namespace {

// Builds one mail as a JSON object. The extra text is pasted in just before the closing brace, so
// it has to begin with a comma; the type is put in quotes, so a type of 1 reaches the parser as a
// string.
std::string mail(int id, const char* type, int64_t sendAt, const std::string& extra = "") {
    return R"({"id":)" + std::to_string(id) + R"(,"title":"t)" + std::to_string(id) + R"(","type":")" + type +
           R"(","send_at":)" + std::to_string(sendAt) + extra + "}";
}

// Runs the mail logic against a scripted server: a test puts a JSON body under an action in
// replies, calls the logic, steps a few frames for the reply to be handled, then checks the static
// store and the recorded request.
class MailTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        MailDataSet::clear();
        // Expiry times in the tests are written as kNow plus an offset, so the clock has to stand
        // at kNow before any time left is worked out.
        TimeControl::setServerTime(kNow);
        foundation::Locale::localeDataSet(
            "MAIL.TIME_DAY||{0} d\nMAIL.TIME_HOUR||{0} h\nMAIL.TIME_LESS_THAN_HOUR||<1 h\n"
            "MAIL.TPIS_RECEIVE_DONE||got {0}, {1} left\nMAIL.SEND_DATA||sent:\nINAPP.NO_EXPIRATION||forever");
        // The fixture itself is the receiver, so TearDown has to unsubscribe it before the object
        // is destroyed.
        MM::sub(MMKey::MailChangeNew, this, &MailTest::onFlag);
    }
    void TearDown() override {
        MM::unsub(MMKey::MailChangeNew, this, &MailTest::onFlag);
        MailDataSet::clear();
        GameServerTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        actions.push_back(action);
        // Only the latest request of an action keeps its fields, while actions keeps one entry for
        // each request and can be counted.
        fields[action] = r.fields;
        engine::InProcessHttpClient::Reply reply;
        // An action without a script answers with an empty object. The count check comes first
        // because indexing the map for a missing action would insert an empty string and leave the
        // body invalid JSON.
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}";
        return reply;
    }
    void onFlag() { ++published; }
    // Fills the store the way the game does, through a real page request and its reply. Further
    // reply keys go in more, which starts with a comma. The script stays in replies until it is
    // replaced.
    void page(const std::string& list, const std::string& more = "") {
        replies["mail/page"] = R"({"mail_view_list":[)" + list + "]" + more + "}";
        MailLogic::Page(nullptr);
        frames(5);
    }
    std::vector<std::string> names(const engine::HttpPairs& pairs) {
        std::vector<std::string> out;
        for (auto& [n, v] : pairs) out.push_back(n);
        return out;
    }
    // Reduces a list to its ids so that one comparison checks both content and order.
    std::vector<int64_t> ids(const std::vector<MailViewRef>& mails) {
        std::vector<int64_t> out;
        for (auto& m : mails) out.push_back(m->id);
        return out;
    }

    static constexpr int64_t kNow = 1'800'000'000;
    int published = 0;
    std::map<std::string, std::string> replies;
    std::vector<std::string> actions;
    std::map<std::string, engine::HttpPairs> fields;
};

TEST_F(MailTest, TheListIsNewestFirstWithRewardsBeforeNoticesOfTheSameTime) {
    page(mail(1, "Notice", 50) + "," + mail(2, "Reward", 50) + "," + mail(3, "Reward", 90) + "," +
             mail(4, "Nonsense", 10) + "," + mail(5, "1", 20),
         R"(,"delete_mail_view_list":[)" + mail(7, "Reward", 5) + R"(],"mail_total_count":4)");
    // Send times run 90, 50, 50, 20, 10. Mails 2 and 1 tie at 50, and the reward goes before the
    // notice although the notice came first in the reply.
    EXPECT_EQ(ids(MailDataSet::GetMailList()), (std::vector<int64_t>{3, 2, 1, 5, 4}));
    EXPECT_EQ(MailDataSet::GetMail(MailViewType::Reward, 4)->type, MailViewType::Reward) << "unknown kinds are rewards";
    ASSERT_TRUE(MailDataSet::GetMail(MailViewType::Reward, 5)) << "a kind is a name, never a number";
    EXPECT_EQ(ids(MailDataSet::GetDeleteMailList()), std::vector<int64_t>{7});
    // The count is the reply's own mail_total_count, not the size of the list, which holds five
    // mails here.
    EXPECT_EQ(MailDataSet::RemainingMailCount, 4);
    EXPECT_TRUE(MailDataSet::ExistNewMail);
    EXPECT_EQ(names(fields["mail/page"]), std::vector<std::string>{"language"});
    EXPECT_EQ(fields["mail/page"][0].second, "ChineseSimplified");

    // A page without the count keeps it; one without lists empties both.
    page("");
    EXPECT_EQ(MailDataSet::RemainingMailCount, 4);
    EXPECT_TRUE(MailDataSet::GetMailList().empty());
    EXPECT_TRUE(MailDataSet::GetDeleteMailList().empty());
    // A page sets the flag from what it brought, so an empty one lowers it.
    EXPECT_FALSE(MailDataSet::ExistNewMail);
}

TEST_F(MailTest, OtherRepliesOnlyRaiseTheFlagAndANewSignInForgetsEverything) {
    MailDataSet::SetExistNewMail(Json::parse(R"({"other":1})"));
    EXPECT_EQ(published, 0) << "no key, no message";
    MailDataSet::SetExistNewMail(Json::parse(R"({"mail_is_exist":true})"));
    MailDataSet::SetExistNewMail(Json::parse(R"({"mail_is_exist":false})"));
    EXPECT_TRUE(MailDataSet::ExistNewMail) << "false never lowers it";
    // The reply with false publishes as well, though the flag keeps its value: two replies with
    // the key give two messages, and the one without it gives none.
    EXPECT_EQ(published, 2);

    // Gives the list, the count and the flag something to lose, so that the checks after clear()
    // prove more than the starting values.
    page(mail(1, "Reward", 5), R"(,"mail_total_count":1)");
    MailDataSet::clear();
    EXPECT_FALSE(MailDataSet::ExistNewMail);
    EXPECT_TRUE(MailDataSet::GetMailList().empty());
    EXPECT_EQ(MailDataSet::RemainingMailCount, 0);
}

TEST_F(MailTest, TheTimeLeftCountsDaysThenHoursFromTwoThenLessThanAnHour) {
    // An expire_at of 0 means no expiry and gives an empty text. One hour and 59 minutes is still
    // under two hours and reads as less than an hour; 27 hours read as one day with the other
    // three dropped; a mail 600 seconds past its expiry gets the shortest text, not a negative
    // one.
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {{0, ""}, {3600 + 59 * 60, "<1 h"}, {2 * 3600 + 30, "2 h"}, {27 * 3600, "1 d"}, {-600, "<1 h"}};
    for (auto& c : cases) {
        MailView view;
        view.expire_at = c.left == 0 ? 0 : kNow + c.left;
        EXPECT_EQ(view.getRemainTimeStr(), c.text) << c.left;
    }
}

// The send date joins its label as it stands; a mail that can still be received adds its time left in red.
TEST_F(MailTest, TheDateLineIsTheLabelThenTheSendTimeThenTheTimeLeft) {
    MailView view;
    view.send_at = kNow;
    // The expected date comes from the same formatter, so this test fixes how the parts are joined
    // and not how a date looks.
    std::string sent = "sent:" + TimeControl::getTimeToStrUntilEndNotice(kNow);
    EXPECT_EQ(MailTimeText(view, true), sent);
    // With no expiry set the time left is empty, and the line shows the no-expiration text in its
    // place.
    EXPECT_EQ(MailTimeText(view, false), sent + " <color=#ff3e3e>(forever</color>)");
    view.expire_at = kNow + 2 * 3600 + 30;
    EXPECT_EQ(MailTimeText(view, false), sent + " <color=#ff3e3e>(2 h</color>)");
}

// The count and receive-all stand beside both tabs: a mailbox change seen on the received tab redraws them too.
TEST_F(MailTest, AMailboxChangeOnTheReceivedTabRedrawsTheCountAndReceiveAll) {
    installKit();
    home::install();
    installRewards();
    installCommunity();
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    auto* popup = engine::Layouts::open<PopupMail>("Mail/Popup-Mail", ui.get());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->Text_remainingMail.get(), nullptr);
    // The test drives the popup's life cycle by hand, in this order, before it reads any text.
    popup->onCreate();
    popup->onActivate(nullptr);
    popup->AfterActivate();
    frames(2);
    EXPECT_EQ(popup->Text_remainingMail->text(), "剩余邮件0封");
    popup->_deleteToggle->setOn(true);
    frames(2);
    ASSERT_EQ(popup->curState, PopupMail::MailState::Delete);
    MailDataSet::SetRemainingMailCount(1234);
    // No frame runs between this message and the next check, so the redraw has to happen inside
    // the publish call.
    MM::pub(MMKey::MailReceive);
    EXPECT_EQ(popup->Text_remainingMail->text(), "剩余邮件1,234封");
    // The scripted server never sent a mail, so the list is empty and only the count of 1,234 says
    // that something is left to receive.
    popup->OnClickReceiveAllBtn();
    frames(5);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "mail/receive_all"), 1) << "receive-all knows mails are left";
    // The popup lives under ui and is held here by a plain pointer, so it is deactivated first and
    // not touched after the reset.
    popup->onDeactivate();
    ui.reset();
    frames(1);
}

TEST_F(MailTest, ReceivingOneMovesItToTheDeletedListAndKeepsTheCountAtZero) {
    page(mail(1, "Reward", 5, R"(,"reward_target":"Cash","reward_amount":"100")") + "," + mail(2, "Notice", 6),
         R"(,"mail_total_count":0)");
    replies["mail/receive"] = R"({"result":[{"type":"Acquire","target":"Cash","amount":100}]})";
    bool done = false;
    // The count starts at 0 here, so taking one mail off it must stop at 0 and not reach -1.
    MailLogic::Receive(MailViewType::Reward, 1, [&] { done = true; });
    frames(5);
    EXPECT_TRUE(done);
    EXPECT_EQ(names(fields["mail/receive"]), (std::vector<std::string>{"mail_id", "type"}));
    // The type travels as its name, not as the number of the enum value.
    EXPECT_EQ(fields["mail/receive"][1].second, "Reward");
    EXPECT_EQ(ids(MailDataSet::GetDeleteMailList()), std::vector<int64_t>{1});
    EXPECT_EQ(MailDataSet::RemainingMailCount, 0);
    ASSERT_TRUE(MailDataSet::ReceiveRewardList);
    EXPECT_EQ(MailDataSet::ReceiveRewardList->size(), 1u);
    EXPECT_TRUE(MailDataSet::ExistNewMail) << "an unread notice alone keeps the dot";

    // Deleting sends the id alone; the last mail gone lowers the flag.
    MailLogic::Delete(MailViewType::Notice, 2, nullptr);
    frames(5);
    EXPECT_EQ(names(fields["mail/delete"]), std::vector<std::string>{"mail_id"});
    // Mail 2 is both the later one sent (6 against 5) and the last one removed, so either order
    // would give this list.
    EXPECT_EQ(ids(MailDataSet::GetDeleteMailList()), (std::vector<int64_t>{2, 1}));
    EXPECT_FALSE(MailDataSet::ExistNewMail);

    // A reply for a mail the store no longer holds still runs to its end.
    done = false;
    MailLogic::Receive(MailViewType::Reward, 99, [&] { done = true; });
    frames(5);
    EXPECT_TRUE(done);
    EXPECT_EQ(MailDataSet::GetDeleteMailList().size(), 2u);
}

TEST_F(MailTest, AReadStoresTheServersCopyOnlyWhenItIsAMail) {
    page(mail(1, "Notice", 5));
    // The server's copy differs from the held one only in is_read, which shows that the reply's
    // mail replaced it.
    replies["mail/read"] = R"({"mail_view":)" + mail(1, "Notice", 5, R"(,"is_read":true)") + "}";
    MailLogic::Read(MailViewType::Notice, 1, nullptr);
    frames(5);
    EXPECT_EQ(names(fields["mail/read"]), (std::vector<std::string>{"type", "mail_id", "language"}));
    EXPECT_TRUE(MailDataSet::GetMail(MailViewType::Notice, 1)->is_read);
    // Taken after the first read, so the comparison below covers the broken reply alone.
    int before = published;
    replies["mail/read"] = R"({"mail_view":"broken"})";
    MailLogic::Read(MailViewType::Notice, 1, nullptr);
    frames(5);
    EXPECT_TRUE(MailDataSet::GetMail(MailViewType::Notice, 1)->is_read) << "the held copy stays";
    EXPECT_EQ(published, before) << "a read leaves the flag alone";
}

TEST_F(MailTest, ReceiveAllCountsWhatIsLeftAndAddsTheChosenBoxRewards) {
    page(mail(1, "Reward", 5, R"(,"reward_target":"Cash","reward_amount":"10")") + "," +
         mail(2, "Reward", 6, R"(,"reward_target":"PickHero","reward_id":1,"reward_amount":"1")"));
    // The reply's list is what stays in the mailbox: mail 2 is still there, while mail 1 was
    // received and gives the Cash line. Of the three pick entries only the one with a count of 30
    // can become a reward.
    replies["mail/receive_all"] = R"({"mail_view_list":[)" +
                                  mail(2, "Reward", 6, R"(,"reward_target":"PickHero","reward_id":1)") +
                                  R"(],"result":[{"type":"Acquire","target":"Cash","amount":10}],
        "pick_item_reward_list":[{"pick_target":"Magicite","pick_item_id":0,"count":30},
            {"pick_target":"Magicite","count":0},{"pick_target":"NoSuchThing","count":3}]})";
    MailLogic::ReceiveAll(nullptr);
    frames(5);
    ASSERT_TRUE(MailDataSet::ReceiveRewardList);
    ASSERT_EQ(MailDataSet::ReceiveRewardList->size(), 2u) << "a count of 0 and an unknown target add nothing";
    // The chosen box rewards are added behind the lines made from result, so Magicite is at index
    // 1.
    EXPECT_EQ((*MailDataSet::ReceiveRewardList)[1]->target, ResultItemTarget::Magicite);
    EXPECT_EQ((*MailDataSet::ReceiveRewardList)[1]->amount, 30);
    EXPECT_EQ(MailDataSet::RemainingMailCount, 1) << "no total: the receivable mails left";
}

TEST_F(MailTest, SeedLinesWithoutIdsTakeTheCollectedIdsInOrder) {
    auto reply = Json::parse(R"({"result":[
        {"type":"acquire","target":"farmseed","bean":{"seed_id":7}},
        {"type":"Acquire","target":"FarmSeed","bean":{"source_id":0}},
        {"type":"Consume","target":"FarmSeed","bean":{"seed_id":8}},
        {"type":"Acquire","target":"FarmSeed","bean":{"source_id":9,"seed_id":3}}]})");
    // The first row matches although its type and target are in lower case. The second has only a
    // source_id of 0 and gives no id, the third is consumed and not acquired, and in the last the
    // seed_id of 3 wins over the source_id of 9.
    EXPECT_EQ(MailLogic::ExtractFarmSeedIdsFromResult(reply), (std::vector<int>{7, 3}));
    auto seed = [](int id) { return foundation::ResultItemUtil::MakeResultItem(ResultItemTarget::FarmSeed, id, 1); };
    // Only a line without an id draws from the list. The first 0 takes the 7, the 5 keeps its own
    // id and uses up nothing, and the second 0 finds the list empty.
    auto lines = MailLogic::PatchFarmSeedRewardIds({seed(0), seed(5), seed(0), seed(-1)}, {7});
    EXPECT_EQ(lines[0]->reward_id, 7);
    EXPECT_EQ(lines[1]->reward_id, 5);
    EXPECT_EQ(lines[2]->reward_id, 0) << "the ids ran out";
    EXPECT_EQ(lines[3]->reward_id, -1);
}

TEST_F(MailTest, AReceivedMeteorStoneTakesItsKindFromItsRowOrItsMail) {
    page(mail(1, "Reward", 5, R"(,"reward_target":"IslMeteorStone","reward_id":3,"reward_amount":"1")") + "," +
         mail(2, "Reward", 6, R"(,"reward_target":"IslMeteorStone","reward_id":2,"reward_amount":"1")"));
    // Follows the reward list without a null check, so each use comes after an assertion that the
    // list exists.
    auto kinds = [] {
        std::vector<int> out;
        for (auto& line : *MailDataSet::ReceiveRewardList) out.push_back(line->reward_id);
        return out;
    };
    // A row that names no kind leaves the line to the mail's own; one that does gives its own.
    replies["mail/receive"] = R"({"result":[{"type":"Acquire","target":"IslMeteorStone","amount":1},
        {"type":"Acquire","target":"IslMeteorStone","amount":1,"id":" 1"}]})";
    MailLogic::Receive(MailViewType::Reward, 1, nullptr);
    frames(5);
    ASSERT_TRUE(MailDataSet::ReceiveRewardList);
    // The first row names no kind and takes the 3 of mail 1. The second has its id as a string
    // with a leading space, which still reads as 1.
    EXPECT_EQ(kinds(), (std::vector<int>{3, 1}));
    // Receiving all: the acquired rows first, then the received mails' kinds in their order.
    replies["mail/receive_all"] = R"({"mail_view_list":[],"result":[
        {"type":"Consume","target":"IslMeteorStone","amount":1,"reward_id":1},
        {"type":"Acquire","target":"IslMeteorStone","amount":1},
        {"type":"Acquire","target":"IslMeteorStone","amount":1,"bean":{"isl_meteor_stone_3":4}},
        {"type":"Acquire","target":"IslMeteorStone","amount":1}],
        "receive_mail_view_list":[)" +
                                  mail(2, "Reward", 6, R"(,"reward_target":"IslMeteorStone","reward_id":2)") + "]}";
    MailLogic::ReceiveAll(nullptr);
    frames(5);
    ASSERT_TRUE(MailDataSet::ReceiveRewardList);
    // The consumed row gives no line. The first acquired row takes the 2 of the received mail, the
    // next gets its 3 from the end of its bean key and not from the value 4, and the last finds no
    // kind left and stays at 0.
    EXPECT_EQ(kinds(), (std::vector<int>{2, 3, 0})) << "one received mail, one kind to hand out";
}

TEST_F(MailTest, AMailPatchesTheIslandsWalletKeyByKey) {
    // Sets the starting wallet before the counter subscribes, so only the merge is counted.
    IslandsDataSet::ApplyWallet(Json::parse(R"({"isl_ticket":3,"isl_heal_pill":5})"));
    int changed = 0;
    struct Counter {
        int* n;
        void on() { ++*n; }
    } counter{&changed};
    MM::sub(MMKey::IslandsWalletChanged, &counter, &Counter::on);
    MailLogic::MergeIslandsWalletIfAny(Json::parse(R"({"player_islands_wallet":{"isl_ticket":4}})"));
    // The counter is a local object, so it must be unsubscribed before the test returns.
    MM::unsub(MMKey::IslandsWalletChanged, &counter, &Counter::on);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_ticket, 4);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_heal_pill, 5) << "what the mail does not name stays";
    EXPECT_EQ(changed, 1);
    // The islands store is static and TearDown clears only the mail store, so the wallet would
    // otherwise carry over into later tests.
    IslandsDataSet::ClearPlayerSessionData();
}

}  // namespace

}  // namespace mail_test
