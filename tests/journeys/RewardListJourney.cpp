// The reward list as a player meets it in a run: the first one of the run (the idle reward paid at sign-in) shows
// every row it was given, its huge metal as its number, and a longer list after a shorter one takes its own height.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/layout/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/TitleSignIn.h"

namespace reward_list_journey {

using features::PopupRewardList;
using namespace testing_support;

namespace {

/// The popup on top, if any.
std::optional<UI::Type> topPopup() {
    auto types = UIManager::shownTypes();
    for (auto it = types.rbegin(); it != types.rend(); ++it)
        if (auto* row = UIMeta::find(*it); row && row->layer == UI::Layer::Popup) return *it;
    return std::nullopt;
}

/// Closes the popup on top as a player does: with its close button when the back key does nothing there.
void closeTop(Driver& driver, UI::Type type) {
    auto* row = UIMeta::find(type);
    auto* screen = row ? row->obj.tryGet() : nullptr;
    if (row && screen && row->backButtonType == UI::BackType::None)
        for (int n = 0; n < 16; ++n) {
            auto* close = driver.find("_closeBtn", n);
            if (!close) break;
            if (close->path().rfind(screen->path() + "/", 0) == 0 && driver.tap("_closeBtn", n).ok) return;
        }
    driver.back();
}

/// Closes the popups that the sign-in brings, until the reward list is the one on top; false when none comes.
bool untilRewardListOnTop(Driver& driver) {
    return waitUntil(
        driver,
        [&] {
            auto top = topPopup();
            if (top == UI::Type::RewardList) return true;
            if (top) closeTop(driver, *top);
            return false;
        },
        40);
}

/// How many slots a reward list shows, and how many of them lie in its view.
struct Slots {
    int shown = 0, inSight = 0;
};

/// Once the reward list's slots are in: every slot lies in the view, or the view is at its most and scrolls to the
/// rest; the view neither leaves rows out nor runs on below them.
Slots expectEveryRowInView(Driver& driver, const std::string& picture) {
    auto* popup = UIManager::get<PopupRewardList>(UI::Type::RewardList);
    if (!popup) {
        ADD_FAILURE() << "no reward list";
        return {};
    }
    // The popup eases in while its slots come in.
    for (int i = 0; i < 40 && popup->_sequentialPlay->isPlaying; ++i) driver.wait(0.25);
    driver.wait(0.5);
    auto* view = driver.find("Popup-RewardList/_sequentialPlay");
    if (!view) {
        ADD_FAILURE() << "the reward list shows no view";
        return {};
    }
    shot(driver, picture);
    auto& rt = *view->getComponent<engine::RectTransform>();
    auto* content = popup->_sequentialPlay->scroll()->content();
    engine::Rect frame = rt.worldRect();
    EXPECT_GT(frame.h, 0) << "a view with no height shows no reward";
    EXPECT_LE(missingLength(*view), 1) << "the view is shorter than its rewards";
    EXPECT_LE(revealedEmptyLength(*view), 120) << "the view runs on below its rewards";
    bool atMost = content->size().y > frame.h + 1;
    if (atMost) EXPECT_FLOAT_EQ(frame.h, rt.fixedHeight()) << "a view cut short of its rows scrolls only at its most";
    int shown = 0, inside = 0;
    for (auto& slot : content->gameObject().children()) {
        if (!slot->activeSelf()) continue;
        ++shown;
        engine::Rect r = slot->getComponent<engine::RectTransform>()->worldRect();
        if (r.y >= frame.y - 1 && r.yMax() <= frame.yMax() + 1) ++inside;
    }
    EXPECT_EQ(shown, popup->shownSlots()) << "every line has its slot";
    if (!atMost) EXPECT_EQ(inside, shown) << "every slot in sight";
    ScreenAudit audit;
    for (auto& f : audit.check(&popup->gameObject()))
        if (f.kind == "view shorter than its content" || f.kind == "popup taller than its content")
            ADD_FAILURE() << f.kind << " at " << f.where << ": " << f.detail;
    return {shown, inside};
}

}  // namespace

// The veteran signs in with a fresh store: past the day's popups and the time away, the idle reward is paid and its
// list, the first of the run, shows its metal, magicite and essence in a view as tall as they are. The metal, far
// beyond 64 bits, reads as its own number.
TEST(RewardListJourney, TheFirstRewardListOfARunShowsEveryRow) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(untilRewardListOnTop(driver)) << "no reward list after the sign-in";
    EXPECT_GE(expectEveryRowInView(driver, "reward-list-first-of-run").inSight, 3);
    const foundation::ResultItem* metal = nullptr;
    for (auto& line : features::IdleRewardDataSet::BaseRewardList())
        if (line && line->target == foundation::ResultItemTarget::Metal) metal = line.get();
    ASSERT_NE(metal, nullptr) << "the idle reward pays metal";
    EXPECT_EQ(metal->amount, 0) << "an amount beyond 64 bits has no whole count on the wire";
    ASSERT_GT(metal->big_amount, BBNumber(1e19));
    auto said = foundation::ResultItemUtil::getAmountStr(metal->target, metal->big_amount, false);
    EXPECT_NE(driver.tree().find("\"" + said + "\""), std::string::npos) << "the metal reads " << said;
    ASSERT_TRUE(closeRewards(driver));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Lists of one row, of two and of one again in one run: each takes its own height, the longer one up to the view's
// most (where it scrolls to the rest), and the shorter one after it ends below its row. The long one is opened as
// the game's replies open theirs; the short ones come from the voyage log, tapped as a player does.
TEST(RewardListJourney, ALongerListAfterAShorterTakesItsOwnHeightAndAShorterOneAfterItToo) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto voyageLog = [&](const char* picture) {
        driver.clock(2 * 3600);
        driver.wait(1);
        ASSERT_TRUE(tapPast(driver, "_voyageLogBtn").ok);
        ASSERT_TRUE(driver.until("PopupIdleRewardBase").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_getBtn").ok);
        ASSERT_TRUE(driver.until("RewardList", 10).ok);
        auto slots = expectEveryRowInView(driver, picture);
        EXPECT_LE(slots.shown, 4) << "one row";
        EXPECT_EQ(slots.inSight, slots.shown);
        ASSERT_TRUE(closeRewards(driver));
        closePopups(driver, 1);
    };
    ASSERT_NO_FATAL_FAILURE(voyageLog("reward-list-one-row"));
    using T = foundation::ResultItemTarget;
    std::vector<foundation::ResultItemRef> lines;
    for (auto [target, amount] : {std::pair{T::Cash, 300},
                                  {T::GachaTicket, 10},
                                  {T::SkinTicket, 2},
                                  {T::Essence, 500},
                                  {T::AwakenStone, 40},
                                  {T::PowerStar, 3},
                                  {T::FriendPoint, 60}})
        lines.push_back(foundation::ResultItemUtil::MakeResultItem(target, 0, amount));
    foundation::ResultItemUtil::ShowGetResultItemPopup(lines, nullptr);
    ASSERT_TRUE(driver.until("RewardList", 10).ok);
    // Two rows stay within the view's most: both in sight, not cut to the row of the list before.
    auto slots = expectEveryRowInView(driver, "reward-list-two-rows");
    EXPECT_EQ(slots.shown, 7);
    EXPECT_EQ(slots.inSight, 7);
    ASSERT_TRUE(closeRewards(driver));
    closePopups(driver, 1);
    ASSERT_NO_FATAL_FAILURE(voyageLog("reward-list-one-row-again"));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A tap on a reward tells what it is. A title, timed or not, is named by the title it gives, on one line, rather than
// by its kind; a plain reward by its own name.
TEST(RewardListJourney, ATappedRewardIsNamedByWhatItGives) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    using T = foundation::ResultItemTarget;
    struct Case {
        T target;
        int id;
        std::string name;
    };
    const Case cases[] = {{T::Tag, 1, features::PlayerDataSet::GetTagName(1)},
                          {T::TagLimit, 101, features::PlayerDataSet::GetTagName(101)},
                          {T::Essence, 0, foundation::ResultItemUtil::GetName(T::Essence, 0)}};
    for (auto& c : cases) {
        SCOPED_TRACE(engine::enumName(c.target));
        ASSERT_FALSE(c.name.empty());
        foundation::ResultItemUtil::ShowGetResultItemPopup(
            {foundation::ResultItemUtil::MakeResultItem(c.target, c.id, 1)}, nullptr);
        ASSERT_TRUE(driver.until("RewardList", 10).ok);
        auto* list = UIManager::get<PopupRewardList>(UI::Type::RewardList);
        for (int i = 0; i < 40 && list && list->_sequentialPlay->isPlaying; ++i) driver.wait(0.25);
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-RewardList").ok);
        ASSERT_TRUE(driver.until("RewardInfo").ok);
        driver.wait(0.3);
        auto* info = UIManager::get<features::PopupResultRewardInfo>(UI::Type::RewardInfo);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->_nameText->plainText(), c.name);
        if (c.target == T::Tag) shot(driver, "reward-info-title");
        driver.back();
        driver.wait(0.5);
        ASSERT_TRUE(closeRewards(driver));
        closePopups(driver, 1);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace reward_list_journey
