/*
 * Opens the shared question, payment, title, guide and text popups, taps their buttons and checks
 * texts, callbacks and what is remembered afterwards. A test builds the parameters, shows the
 * popup, lets frames pass and then reads nodes by name; a node that cannot be found counts as
 * hidden. Time comes from a manual clock set together with the server's time, so the day limit of
 * a silenced question can be hit to the minute. Saved days and seen guides depend on the account,
 * which a test can supply through accountIdSource.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/core/Clock.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/CSave.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/PopupSystem.h"

namespace common_popups_test {

using foundation::TimeControl;
using Kind = PopupCommonTodayNoPromptKind;
using UI::Type;

namespace {
/// 2026-01-01 00:00 in Unix seconds; the game day starts at 06:00 of the server's clock (here UTC).
constexpr int64_t kNewYear = 1767225600;
// Days count from 0, so at(1, 5, 59) is 2 January, 05:59: 86400 + 18000 + 3540 = 107940 seconds
// after kNewYear.
int64_t at(int day, int hour, int minute = 0) { return kNewYear + day * 86400 + hour * 3600 + minute * 60; }
}  // namespace

class CommonPopupsTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::Clock::install(clock);
        // Zone 0 puts the start of the game day at 06:00 UTC, which the table of times in the
        // toggle test relies on.
        TimeControl::setServerTimezone(0);
        setNow(at(0, 12));
    }
    void TearDown() override {
        engine::Clock::install(nullptr);
        ScreenTest::TearDown();
    }
    /// The server's and the device's clocks agree, in UTC.
    void setNow(int64_t t) {
        clock->setWallMillis(t * 1000);
        TimeControl::setServerTime(t);
    }
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // A node that is not found reads "<hidden>", which keeps it apart from a visible label with an
    // empty text.
    std::string text(const std::string& node) {
        auto* o = find(node);
        return o ? o->getComponent<engine::Label>()->text() : "<hidden>";
    }
    PopupCommon& common() { return *UIManager::get<PopupCommon>(Type::CommonPopup); }
};

TEST_F(CommonPopupsTest, AConfirmOnlyQuestionConfirmsOnTheDimButNotOnTheBackKey) {
    int yes = 0;
    UIManager::showYesPopup("Saved.", [&] { ++yes; });
    pass(8);
    ASSERT_TRUE(UIManager::isActive(Type::CommonPopup));
    EXPECT_EQ(find("_noBtn"), nullptr);
    EXPECT_EQ(text("_yesMsg"), "COMMON.CONFIRM") << "a null yes text takes the confirm text";
    ASSERT_TRUE(tapCorner("_dimBtn"));
    EXPECT_EQ(yes, 1) << "the dim of a confirm-only question confirms";
    pass();
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopup));

    UIManager::showYesPopup("Saved.", [&] { ++yes; });
    pass(8);
    UIManager::onBack();
    pass();
    EXPECT_EQ(yes, 1) << "the back key closes without the yes callback";
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopup));
}

// The popup must be closed by the time its callback runs. Here the yes callback shows the same
// popup type again; a close that came afterwards could take the second question down with it.
TEST_F(CommonPopupsTest, ClosesFirstAndThenRunsTheCallbackWhichMayAskAgain) {
    std::vector<std::string> seen;
    UIManager::showYesnoPopup(
        "First?", [&] { UIManager::showYesnoPopup("Second?", [&] { seen.push_back("second yes"); }); },
        [&] { seen.push_back("first no"); }, std::string("Go"), std::string("Stay"));
    pass(8);
    EXPECT_EQ(text("_yesMsg"), "Go");
    EXPECT_EQ(text("_noMsg"), "Stay");
    ASSERT_TRUE(tap("_yesBtn"));
    pass(10);
    ASSERT_TRUE(UIManager::isActive(Type::CommonPopup)) << "the same popup opens again from its own callback";
    EXPECT_EQ(text("_messageText"), "Second?");
    // The second question was given no no-callback, so an empty `seen` also proves that the first
    // question's one did not stay behind in the popup.
    ASSERT_TRUE(tap("_noBtn"));
    pass();
    EXPECT_TRUE(seen.empty()) << "the second question was cancelled and had no no-callback";
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopup));
}

// A system message asked for while another shows waits for it and keeps its button: dropped, the restart after a
// fatal refusal or the way out of a fight went with it. One that only repeats the message shown adds nothing.
TEST_F(CommonPopupsTest, ASystemMessageAskedForWhileOneShowsWaitsAndKeepsItsButton) {
    int quits = 0;
    UIManager::showSystemPopup("The reply was broken.");
    pass(8);
    // The repeat matches the message on show and is dropped; the one with the callback is queued.
    // After two confirmations nothing is left, and `quits` is 1.
    UIManager::showSystemPopup("The reply was broken.");
    UIManager::showSystemPopup("The game will restart.", [&] { ++quits; });
    pass(8);
    ASSERT_TRUE(UIManager::isActive(Type::SystemPopup));
    EXPECT_EQ(text("_messageText"), "The reply was broken.");
    ASSERT_TRUE(tap("_yesBtn"));
    pass(10);
    ASSERT_TRUE(UIManager::isActive(Type::SystemPopup)) << "the waiting message was lost";
    EXPECT_EQ(text("_messageText"), "The game will restart.");
    ASSERT_TRUE(tap("_yesBtn"));
    pass(10);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(UIManager::isActive(Type::SystemPopup)) << "the repeated message showed again";
}

TEST_F(CommonPopupsTest, TheTodayToggleSilencesTheQuestionUntilTheNextGameDay) {
    // Shows the question without asking ShouldSkipPrompt() first: the silence is for callers to
    // look up, and the popup itself opens regardless.
    auto ask = [&] {
        auto p = PopupCommon::makeParam(CommonPopupType::YesOrNo, "Recruit?", [] {});
        p->set("today_no_prompt_kind", Kind::GachaRecruitConfirm);
        UIManager::show(Type::CommonPopup, p);
        pass(8);
    };
    setNow(at(0, 23));
    ask();
    ASSERT_NE(find("tpageToggle"), nullptr);
    EXPECT_FALSE(common().tpageToggle->isOn());
    // With the toggle on, No still saves nothing; the choice is recorded on Yes.
    ASSERT_TRUE(tap("tpageToggle"));
    ASSERT_TRUE(tap("_noBtn"));
    pass();
    EXPECT_FALSE(NoEmptySlotPromptSave::ShouldSkipPrompt(Kind::GachaRecruitConfirm)) << "no records nothing";

    ask();
    EXPECT_FALSE(common().tpageToggle->isOn()) << "each opening starts with the toggle off";
    ASSERT_TRUE(tap("tpageToggle"));
    EXPECT_TRUE(common().tpageToggle->isOn());
    ASSERT_TRUE(tap("_yesBtn"));
    pass();
    // The silence was saved at 23:00 on day 0, in a game day that runs until 06:00 on day 1. So
    // 05:59 is still skipped, 06:00 asks again, and so does noon of day 2.
    struct Case {
        int64_t now;
        bool skipped;
    } cases[] = {{at(0, 23, 30), true}, {at(1, 5, 59), true}, {at(1, 6), false}, {at(2, 12), false}};
    for (auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(NoEmptySlotPromptSave::ShouldSkipPrompt(Kind::GachaRecruitConfirm), c.skipped) << c.now;
    }

    // Back to a time at which the silence holds, so that the final check shows it was cleared and
    // did not merely run out.
    setNow(at(0, 23, 30));
    ask();
    ASSERT_TRUE(tap("_yesBtn"));  // toggle left off: the silence is cleared
    pass();
    EXPECT_FALSE(NoEmptySlotPromptSave::ShouldSkipPrompt(Kind::GachaRecruitConfirm));

    UIManager::showYesnoPopup("Plain?");
    pass(8);
    EXPECT_EQ(find("tpageToggle"), nullptr) << "a question without a kind has no toggle";
}

// Account 0 stands for no player and saves under the bare key; account 7 appends _7. What one
// account saved is not found by another, which is why the answer falls back to false at each
// change of `account`.
TEST_F(CommonPopupsTest, PromptDaysAreKeptPerAccountAndGuidesPerType) {
    int account = 0;
    NoEmptySlotPromptSave::accountIdSource = [&] { return account; };
    NoEmptySlotPromptSave::SaveTodayNoPrompt(Kind::AbyssEmptySlot);
    EXPECT_TRUE(foundation::CSave::isExist("CSave_ABYSS_NO_EMPTY_SLOT_PROMPT_DAY")) << "no player: no suffix";
    account = 7;
    EXPECT_FALSE(NoEmptySlotPromptSave::ShouldSkipPrompt(Kind::AbyssEmptySlot));
    NoEmptySlotPromptSave::SaveTodayNoPrompt(Kind::AbyssEmptySlot);
    EXPECT_TRUE(foundation::CSave::isExist("CSave_ABYSS_NO_EMPTY_SLOT_PROMPT_DAY_7"));
    account = 8;
    EXPECT_FALSE(NoEmptySlotPromptSave::ShouldSkipPrompt(Kind::AbyssEmptySlot));
    NoEmptySlotPromptSave::ClearTodayNoPrompt(Kind::IslandsRecoverAll);  // never saved: harmless
    NoEmptySlotPromptSave::SaveTodayNoPrompt(Kind::None);
    EXPECT_FALSE(NoEmptySlotPromptSave::ShouldSkipPrompt(Kind::None));
    EXPECT_FALSE(NoEmptySlotPromptSave::GetKey(Kind::None));

    EXPECT_TRUE(CommonGuideSeenSave::HasSeen("")) << "no type, no guide to open";
    EXPECT_FALSE(CommonGuideSeenSave::HasSeen("Abyss"));
    CommonGuideSeenSave::MarkSeen("Abyss");
    EXPECT_TRUE(CommonGuideSeenSave::HasSeen("Abyss"));
    account = 9;
    EXPECT_FALSE(CommonGuideSeenSave::HasSeen("Abyss"));
    // The source refers to the local `account`, so it has to go before the local does.
    NoEmptySlotPromptSave::accountIdSource = nullptr;
}

// The row with the icon stays for an amount of 0 and just its text is blank, while a question
// without a cost hides the whole row. 1500 is shown with a thousands separator. The plain question
// at the end also shows that the row of an earlier one does not linger.
TEST_F(CommonPopupsTest, ACostQuestionShowsItsIconAndLeavesAZeroAmountBlank) {
    UIManager::showItemYesNoPopup("Spend?", foundation::ResultItem::Target::Cash, BBNumber(0));
    pass(8);
    ASSERT_NE(find("_resourceObj"), nullptr);
    EXPECT_EQ(text("_resourceText"), "");
    EXPECT_NE(find("_noBtn"), nullptr);
    UIManager::onBack();
    pass();
    UIManager::showItemYesNoPopup("Spend?", foundation::ResultItem::Target::Cash, BBNumber(1500));
    pass(8);
    EXPECT_EQ(text("_resourceText"), "1,500");
    UIManager::onBack();
    pass();
    UIManager::showYesnoPopup("Plain?");
    pass(8);
    EXPECT_EQ(find("_resourceObj"), nullptr);
}

TEST_F(CommonPopupsTest, APayPopupRunsItsCallbackBeforeClosingOrStaysForMore) {
    expectErrors();  // the cost's inline icon comes from the package, which these tests do not load
    int bought = 0;
    // backOnConfirm decides what a confirmed purchase does to the popup: false leaves it open for
    // another, true closes it. The callback runs in both cases.
    auto pay = [&](bool backOnConfirm, const std::string& chance) {
        return PopupCommonPay::MakeParam(
            "Buy a ticket?", foundation::ResultItem::Target::Cash, BBNumber(300), BBNumber(50), nullptr,
            [&] { ++bought; }, chance, backOnConfirm);
    };
    ASSERT_TRUE(open(Type::CommonPopupPay, pay(false, "Left today: 3/5")));
    // Instance points at the popup while it is open and is null again after closing, so code that
    // updates the chance text must use it in between.
    EXPECT_EQ(PopupCommonPay::Instance, UIManager::get(Type::CommonPopupPay));
    EXPECT_EQ(text("_chanceText"), "Left today: 3/5");
    ASSERT_TRUE(tap("_confirmBtn"));
    pass();
    EXPECT_EQ(bought, 1);
    ASSERT_TRUE(UIManager::isActive(Type::CommonPopupPay)) << "it stays open for further purchases";
    PopupCommonPay::Instance->SetChanceText("Left today: 2/5");
    EXPECT_EQ(text("_chanceText"), "Left today: 2/5");
    ASSERT_TRUE(tapCorner("_dimBtn"));
    pass();
    EXPECT_EQ(bought, 1) << "the dim closes without a callback";
    EXPECT_EQ(PopupCommonPay::Instance, nullptr);

    ASSERT_TRUE(open(Type::CommonPopupPay, pay(true, "")));
    EXPECT_EQ(find("_chanceText"), nullptr) << "an empty extra text hides its line";
    ASSERT_TRUE(tap("_confirmBtn"));
    pass();
    EXPECT_EQ(bought, 2);
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopupPay));
    // Every logged error must be the missing icon, so an unexpected one still fails the test.
    for (auto& e : takeErrors()) EXPECT_NE(e.find("no sprite named icon_resultitem_0_s"), std::string::npos) << e;
}

// Three faults, one per show: no message, a null where a text is required, no guide key. Each must
// log one error and leave its popup closed, which gives the count of 3.
TEST_F(CommonPopupsTest, MissingOrMistypedParametersAbortOnlyThatShow) {
    expectErrors();
    auto noMessage = makeParam();
    noMessage->set("popup_type", CommonPopupType::Yes);
    UIManager::show(Type::CommonPopup, noMessage);
    pass(8);
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopup));
    auto nullChance = PopupCommonPay::MakeParam("m", foundation::ResultItem::Target::Cash, BBNumber(1), BBNumber(1),
                                                nullptr, nullptr, "");
    // An empty text is valid and hides the line; null is not, so it is put in by hand after
    // MakeParam() has filled in a proper string.
    nullChance->setNull("chanceText");
    UIManager::show(Type::CommonPopupPay, nullChance);
    pass(8);
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopupPay));
    auto noGuideKey = makeParam();
    noGuideKey->set(PopupCommonRule::ParamTitleKey, std::string("RULE.TITLE"));
    noGuideKey->set(PopupCommonRule::ParamRuleDesKey, std::string("RULE.DESC"));
    UIManager::show(Type::PopupCommonRule, noGuideKey);
    pass(8);
    EXPECT_FALSE(UIManager::isActive(Type::PopupCommonRule)) << "the guide's key is as required as the others";
    EXPECT_EQ(takeErrors().size(), 3u);
    UIManager::showYesPopup("Fine");
    pass(8);
    EXPECT_TRUE(UIManager::isActive(Type::CommonPopup)) << "the popup still opens with good parameters";
}

TEST_F(CommonPopupsTest, TitledPopupsShowTheirButtonsAsAsked) {
    ASSERT_TRUE(open(Type::CommonPopupTitle, PopupCommonTitle::makeParam("Title", "Body", false)));
    EXPECT_EQ(find("_yesBtn"), nullptr);
    UIManager::onBack();
    pass();
    ASSERT_TRUE(open(Type::CommonPopupTitle, PopupCommonTitle::makeParam("Title", "Body", true)));
    EXPECT_NE(find("_yesBtn"), nullptr);
    UIManager::onBack();
    pass();

    // This popup is not given a flag for its button: the confirm button appears when there is a
    // callback, and both buttons fall back to standard texts.
    ASSERT_TRUE(open(Type::PopupCommonTitleV2, PopupCommonTitleV2::makeParam("News", "Text")));
    EXPECT_EQ(find("tBtn_Confirm"), nullptr) << "no callback, no confirm button";
    EXPECT_EQ(text("tText_Close"), "关闭");
    UIManager::onBack();
    pass();
    int confirmed = 0;
    ASSERT_TRUE(open(Type::PopupCommonTitleV2, PopupCommonTitleV2::makeParam("News", "Text", [&] { ++confirmed; })));
    EXPECT_EQ(text("tText_BtnText"), "确认") << "an empty button text takes the confirm text";
    ASSERT_TRUE(tap("tBtn_Confirm"));
    pass();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(UIManager::isActive(Type::PopupCommonTitleV2));
}

TEST_F(CommonPopupsTest, TheGuidePagesThroughAndIsRememberedOnceClosed) {
    ASSERT_TRUE(open(Type::PopupCommonRule, PopupCommonRule::MakeParam("RULE.TITLE", "RULE.DESC", "Abyss")));
    EXPECT_EQ(text("tText_Title"), "RULE.TITLE") << "a key without a text shows the key";
    ASSERT_TRUE(tap("tBtn_GuideUI"));
    pass(8);
    ASSERT_TRUE(UIManager::isActive(Type::PopupCommonGuide));
    // The reference is used again at the end of the test, after the guide has closed and opened
    // once more, so it relies on the manager keeping the same object.
    auto& guide = *UIManager::get<PopupCommonGuide>(Type::PopupCommonGuide);
    auto page = [&] { return text("tpageNumber"); };
    EXPECT_EQ(page(), "1/3");
    EXPECT_FALSE(guide.tBtn_Left->interactable);
    EXPECT_TRUE(guide.tBtn_Right->interactable);
    // Called directly because the left button is disabled on page 1: the method itself must hold
    // the page within 1 to 3, as OnNextPage() does at the other end.
    guide.OnPrevPage();
    EXPECT_EQ(page(), "1/3");
    ASSERT_TRUE(tap("tBtn_Right"));
    ASSERT_TRUE(tap("tBtn_Right"));
    EXPECT_EQ(page(), "3/3");
    EXPECT_FALSE(guide.tBtn_Right->interactable);
    guide.OnNextPage();
    EXPECT_EQ(page(), "3/3");
    // Reaching the last page is not enough; the guide counts as seen when it closes.
    EXPECT_FALSE(CommonGuideSeenSave::HasSeen("Abyss"));
    UIManager::onBack();
    pass();
    EXPECT_TRUE(CommonGuideSeenSave::HasSeen("Abyss"));
    EXPECT_TRUE(UIManager::isActive(Type::PopupCommonRule)) << "the rules stay under the guide";
    UIManager::onBack();
    pass();

    ASSERT_TRUE(open(Type::PopupCommonRule, PopupCommonRule::MakeParam("RULE.TITLE", "RULE.DESC")));
    EXPECT_EQ(find("tBtn_GuideUI"), nullptr);
    UIManager::onBack();
    pass();
    // An unknown type has no pages: the page text is empty, both arrows are off, and closing it is
    // not remembered.
    ASSERT_TRUE(open(Type::PopupCommonGuide, PopupCommonGuide::MakeParam("Unknown")));
    EXPECT_EQ(page(), "");
    EXPECT_FALSE(guide.tBtn_Left->interactable);
    EXPECT_FALSE(guide.tBtn_Right->interactable);
    UIManager::onBack();
    pass();
    EXPECT_FALSE(CommonGuideSeenSave::HasSeen("Unknown"));
}

TEST_F(CommonPopupsTest, TheTextPopupHandsOverWhatWasTypedAndStaysOpen) {
    std::vector<std::string> offered;
    ASSERT_TRUE(open(Type::CommonPopupChangeText,
                     PopupCommonChangeText::MakeParam(
                         "Name your party", [&](const std::string& t) { offered.push_back(t); }, "   ")));
    auto& popup = *UIManager::get<PopupCommonChangeText>(Type::CommonPopupChangeText);
    EXPECT_EQ(popup._inputField->text(), "") << "only spaces empty the field";
    popup._inputField->setText("北风");
    ASSERT_TRUE(tap("_confirmBtn"));
    // The text is handed over within the tap, before a frame passes, and the popup stays until the
    // close button is tapped.
    ASSERT_EQ(offered, std::vector<std::string>{"北风"});
    pass();
    EXPECT_TRUE(UIManager::isActive(Type::CommonPopupChangeText));
    ASSERT_TRUE(tap("_closeBtn"));
    pass();
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopupChangeText));
    // Wide and no-break spaces are white space as well, as a name's refusal counts them.
    ASSERT_TRUE(
        open(Type::CommonPopupChangeText,
             PopupCommonChangeText::MakeParam(
                 "Name your party", [&](const std::string& t) { offered.push_back(t); }, "\u3000\u00a0 \u3000")));
    // In UTF-8 the wide space takes three bytes and the no-break space two, so a check of single
    // bytes for blanks would miss them.
    EXPECT_EQ(popup._inputField->text(), "") << "wide spaces empty the field";
}

}  // namespace common_popups_test
