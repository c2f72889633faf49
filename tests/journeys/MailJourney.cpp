// The mailbox as the veteran meets it: from the mail button of a reward list to the mails, newest first; a notice
// read before it opens, a gift received with its toast and reward list, and after a restart the gift in the
// received tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/widgets/Button.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/mail/screens/MailScreens.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace mail_journey {

using features::MailDataSet;
using features::PopupMail;
using features::SlotMail;
using namespace testing_support;

namespace {

bool shows(Driver& driver, const std::string& text) { return driver.tree().find(text) != std::string::npos; }

/// From the reward list on the screen through its mail button to the mailbox.
bool mailFromRewards(Driver& driver, std::string* why) {
    if (!driver.until("RewardList", 5).ok) return *why = "no reward list", false;
    driver.wait(2);
    if (auto r = tapIn(driver, "_mailBtn", "Popup-RewardList"); !r.ok) return *why = "mail button: " + r.output, false;
    if (!driver.until("Mail", 5).ok) return *why = "no mailbox", false;
    driver.wait(0.5);
    return true;
}

/// From the stage's friend button through the day's gifts and their reward lists to the mailbox.
bool mailFromFriends(Driver& driver, std::string* why) {
    if (auto r = tapPast(driver, "_friendBtn"); !r.ok) return *why = "friend button: " + r.output, false;
    if (!driver.until("Friend").ok) return *why = "no friend page", false;
    driver.wait(0.8);
    if (auto r = tapIn(driver, "_sendGiftAllBtn", "Page-Friend"); !r.ok) return *why = "gift all: " + r.output, false;
    // The hearts' list first; the farm seeds' list, which follows it, leads to the mailbox.
    if (!closeRewards(driver)) return *why = "no hearts' reward list", false;
    driver.wait(1);
    return mailFromRewards(driver, why);
}

/// From the stage's voyage log through its reward list's mail button to the mailbox.
bool openMailbox(Driver& driver, std::string* why) {
    driver.clock(2 * 3600);
    driver.wait(1);
    if (auto r = tapPast(driver, "_voyageLogBtn"); !r.ok) return *why = "voyage log: " + r.output, false;
    if (!driver.until("PopupIdleRewardBase").ok) return *why = "no voyage log", false;
    driver.wait(0.5);
    if (auto r = driver.tap("_getBtn"); !r.ok) return *why = "collect: " + r.output, false;
    return mailFromRewards(driver, why);
}

/// Taps the row of the mailbox that shows the mail of that title.
Driver::Result tapMail(Driver& driver, const std::string& title) {
    // The row's own button, not the one of the reward inside it.
    for (int n = 0;; ++n) {
        auto* o = driver.find("_thisBtn", n);
        if (!o) return {false, "no row for " + title};
        auto* row = o->parent() ? o->parent()->getComponent<SlotMail>() : nullptr;
        if (row && row->mail() && row->mail()->title == title) return driver.tap("_thisBtn", n);
    }
}

/// Units of a choose-one box in the storehouse, as the servers keep it.
int64_t storedBoxes(Driver& driver, const std::string& target, int64_t box) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* store = account ? account->if_contains("storehouse_pick") : nullptr;
    if (!store || !store->is_array()) return 0;
    for (auto& r : store->as_array())
        if (sandbox::textAt(r.as_object(), "pick_target") == target &&
            sandbox::intAt(r.as_object(), "pick_item_id") == box)
            return sandbox::intAt(r.as_object(), "count");
    return 0;
}

std::vector<std::string> titles(PopupMail& box) {
    std::vector<std::string> out;
    // The advert mail, first while its cooldown has passed, is no mail of the list.
    for (auto& e : box.entries())
        if (auto mail = e->getOr<features::MailViewRef>("mail_view", nullptr)) out.push_back(mail->title);
    return out;
}

}  // namespace

TEST(MailJourney, ANoticeIsReadAGiftReceivedAndAfterARestartItIsAmongTheReceived) {
    TempFolder dir("mail-journey");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        EXPECT_TRUE(MailDataSet::ExistNewMail) << "the veteran's mails light the dot at sign-in";
        ASSERT_TRUE(mailFromFriends(driver, &why)) << why;
        auto* box = UIManager::get<PopupMail>(UI::Type::Mail);
        ASSERT_TRUE(box);
        // Last guild boss season's rewards came as it ended, before the rest: gems, a hero's souls, a familiar's.
        const std::string season = "Guild boss season reward";
        EXPECT_EQ(titles(*box),
                  (std::vector<std::string>{"Magicite crate", "Mystery recruit", "Soul chest", "Maintenance notice",
                                            "Welcome gift", season, season, season}))
            << "newest first";
        EXPECT_TRUE(shows(driver, "never expires"));
        EXPECT_TRUE(shows(driver, "under 1 h left")) << "one hour fifty-nine minutes is less than an hour";
        shot(driver, "mailbox");

        takeRequestsOf(driver, "");
        ASSERT_TRUE(tapMail(driver, "Maintenance notice").ok);
        ASSERT_TRUE(driver.until("MailInfo", 5).ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "mail/read"), 1) << "an unread mail is marked read before it opens";
        EXPECT_TRUE(driver.find("_deleteBtn")) << "a notice without a reward can be deleted";
        EXPECT_FALSE(driver.find("_confirmBtn"));
        shot(driver, "mail-notice");
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-Mail_Info").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapMail(driver, "Maintenance notice").ok);
        ASSERT_TRUE(driver.until("MailInfo", 5).ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "mail/read"), 0) << "a read mail opens at once";
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-Mail_Info").ok);
        driver.wait(0.5);

        ASSERT_TRUE(tapMail(driver, "Welcome gift").ok);
        ASSERT_TRUE(driver.until("MailInfo", 5).ok);
        driver.wait(0.5);
        EXPECT_FALSE(driver.find("_deleteBtn")) << "a mail with a reward is only received";
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Mail_Info").ok);
        ASSERT_TRUE(driver.until("RewardList", 5).ok);
        // Seven mails to receive (the notice has nothing to receive): one received, six left.
        EXPECT_TRUE(shows(driver, "Mails received: 1, left: 6")) << "the receive toast";
        EXPECT_EQ(takeRequestsOf(driver, "mail/receive"), 1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::MailInfo));
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(titles(*box).size(), 7u) << "the list follows the receive";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openMailbox(driver, &why)) << why;
        auto* box = UIManager::get<PopupMail>(UI::Type::Mail);
        ASSERT_TRUE(box);
        ASSERT_TRUE(tapIn(driver, "_deleteToggle", "Popup-Mail").ok);
        driver.wait(0.5);
        EXPECT_EQ(titles(*box), std::vector<std::string>{"Welcome gift"}) << "the received gift is kept";
        EXPECT_FALSE(shows(driver, "left)")) << "no time left in the received tab";
        shot(driver, "mailbox-received");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// Receive all takes every mail with a reward, the soul boxes too: they go to the storehouse to be opened
// there and show among the rewards. The toast counts the seven mails, the mailbox keeps only the notice, and
// Receive all goes dark, so that a second tap asks the servers for nothing.
TEST(MailJourney, ReceiveAllTakesEveryRewardMailAndThenGoesDark) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(mailFromFriends(driver, &why)) << why;
    auto* box = UIManager::get<PopupMail>(UI::Type::Mail);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->_receiveAllBtn->usableLook());
    // The soul chest, and the hero's souls of the guild boss season's reward, come in the same box.
    int64_t chests = storedBoxes(driver, "PickSoul", 5), mailed = 0;
    for (auto& mail : MailDataSet::GetMailList())
        if (mail->rewardTarget == foundation::ResultItemTarget::PickSoul && mail->reward_id == 5)
            mailed += mail->reward_amount.toLong();
    ASSERT_GE(mailed, 2);
    takeRequestsOf(driver, "");
    ASSERT_TRUE(tapIn(driver, "_receiveAllBtn", "Popup-Mail").ok);
    ASSERT_TRUE(driver.until("RewardList", 5).ok);
    EXPECT_NE(toastsShown().find("Mails received: 7, left: 0"), std::string::npos) << toastsShown();
    EXPECT_EQ(storedBoxes(driver, "PickSoul", 5), chests + mailed) << "the soul boxes are in the storehouse";
    // The reward list merges its lines into the first of each kind.
    auto& lines = MailDataSet::ReceiveRewardList.value();
    auto soulBox = std::find_if(lines.begin(), lines.end(), [](auto& line) {
        return line->target == foundation::ResultItemTarget::PickSoul && line->reward_id == 5;
    });
    ASSERT_NE(soulBox, lines.end()) << "the soul boxes among the rewards";
    EXPECT_EQ((*soulBox)->amount, mailed);
    driver.wait(2);
    shot(driver, "mailbox-all-rewards");
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
    EXPECT_EQ(titles(*box), std::vector<std::string>{"Maintenance notice"});
    EXPECT_EQ(MailDataSet::RemainingMailCount, 0);
    EXPECT_FALSE(box->_receiveAllBtn->usableLook()) << "Receive all still lit with nothing to receive";
    shot(driver, "mailbox-all-received");
    ASSERT_TRUE(tapIn(driver, "_receiveAllBtn", "Popup-Mail").ok);
    driver.wait(1);
    EXPECT_EQ(takeRequestsOf(driver, "mail/receive_all"), 1) << "the dark button asked again";
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A receipt whose reply is lost, or comes cut short, after the servers paid the mail: after the popup the mailbox
// shows the servers' list without it, its detail has closed, and the holdings are the servers'.
TEST(MailJourney, AReceiptWhoseReplyIsLostShowsTheServersMailbox) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(mailFromFriends(driver, &why)) << why;
    auto* box = UIManager::get<PopupMail>(UI::Type::Mail);
    ASSERT_TRUE(box);
    for (auto [title, cut] : {std::pair{"Welcome gift", false}, std::pair{"Magicite crate", true}}) {
        SCOPED_TRACE(title);
        size_t listed = titles(*box).size();
        ASSERT_TRUE(tapMail(driver, title).ok);
        ASSERT_TRUE(driver.until("MailInfo", 5).ok);
        driver.wait(0.5);
        driver.loseReply("mail/receive", cut);
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Mail_Info").ok);
        EXPECT_TRUE(closeErrorPopup(driver));
        driver.wait(1.5);
        auto now = titles(*box);
        EXPECT_EQ(std::count(now.begin(), now.end(), std::string(title)), 0) << "the paid mail is still listed";
        EXPECT_EQ(now.size(), listed - 1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::MailInfo)) << "the paid mail's detail is still open";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// In the Chinese column the mails read as the servers write them in Chinese: the mailbox's titles, and a notice's
// title and text.
TEST(MailJourney, TheMailsAreWrittenInChineseInTheChineseColumn) {
    Driver driver(veteranInChinese());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(mailFromFriends(driver, &why)) << why;
    auto* box = UIManager::get<PopupMail>(UI::Type::Mail);
    ASSERT_TRUE(box);
    const std::string season = "公会首领赛季奖励";
    EXPECT_EQ(titles(*box), (std::vector<std::string>{"魔晶石箱", "神秘新船员", "灵魂宝箱", "维护公告", "欢迎礼物",
                                                      season, season, season}));
    ASSERT_TRUE(tapMail(driver, "维护公告").ok);
    ASSERT_TRUE(driver.until("MailInfo", 5).ok);
    driver.wait(0.5);
    auto* info = UIManager::get<features::PopupMailInfo>(UI::Type::MailInfo);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->_titleText->plainText(), "维护公告");
    EXPECT_TRUE(readsChinese(info->_messageText->plainText())) << info->_messageText->plainText();
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

}  // namespace mail_journey
