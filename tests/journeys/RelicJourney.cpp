// The relics as the veteran meets them: the home screen's relic button with its dot, the relic ready to restore,
// its restoration with the animation and the result, the effect list, and the restoration kept over a restart.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/screens/RelicScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace relic_journey {

using namespace features;
using namespace testing_support;
using D = RelicDataSet;

namespace {

constexpr int kReady = 101;    // five pieces, waiting
constexpr int kPartial = 301;  // three pieces

// The id alone is not enough: a cell that is switched off may carry it too, so the cell must also
// be active. The index is a place among the "_btn" matches; look it up again whenever the list may
// have changed.
int cellOf(Driver& driver, int relicId) {
    return nthWhere<ObjRelic>(driver, "_btn", [relicId](ObjRelic& cell) {
        return cell.relicId == relicId && cell.gameObject().activeInHierarchy();
    });
}

// A dot that is absent and one hidden by itself or by a parent both count as not shown, so the
// check after the restoration holds in either case.
bool dotShown(Driver& driver) {
    auto* dot = driver.find("_relicRedDot");
    return dot && dot->activeInHierarchy();
}

/// The rows of a kind under a list's content, shown or kept ready.
template <class Row>
int rowsOf(engine::RecyclingList& list) {
    int rows = 0;
    // Looks at the direct children of the content only, and does not ask whether they are active.
    // Children without a Row component add nothing.
    for (auto& child : list.content()->gameObject().children()) rows += child->getComponent<Row>() ? 1 : 0;
    return rows;
}

}  // namespace

// The refused relic comes before the ready one, so its check runs while nothing has been restored
// yet. The second run uses the same options and reads only the data.
TEST(RelicJourney, TheReadyRelicIsRestoredItsEffectListedAndItStaysRestored) {
    TempFolder dir("relic-journey");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        closePopups(driver, 1);
        ASSERT_TRUE(driver.until("Home").ok);
        driver.wait(1);
        EXPECT_TRUE(dotShown(driver)) << "a relic waits to be restored";
        ASSERT_TRUE(driver.tap("_relicBtn").ok);
        ASSERT_TRUE(driver.until("RelicList").ok);
        driver.wait(0.8);
        shot(driver, "relic-page");
        auto* page = UIManager::get<PageRelic>(UI::Type::RelicList);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentTier, 1);
        // At least, not exactly: the list may hold more rows than the number made in advance.
        EXPECT_GE(rowsOf<SlotRelicList>(*page->_scroll), PageRelic::PooledRows) << "rows kept ready from the making";

        // Three pieces of five: the restoration is refused on the spot and nothing is asked.
        int partial = cellOf(driver, kPartial);
        ASSERT_GE(partial, 0);
        auto* cell = driver.find("_btn", partial)->getComponentInParent<ObjRelic>();
        EXPECT_EQ(cell->_progressText->plainText(), "3/5");
        ASSERT_TRUE(driver.tap("_btn", partial).ok);
        ASSERT_TRUE(driver.until("RelicRestore").ok);
        driver.wait(0.5);
        // Empties the record of restore requests first, so the zero below speaks for this one tap.
        takeRequestsOf(driver, "relic/restore");
        ASSERT_TRUE(tapOnScreen(driver, "RelicRestore", "_restoreBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "relic/restore"), 0);
        ASSERT_TRUE(tapOnScreen(driver, "RelicRestore", "_closeBtn").ok);
        driver.wait(0.6);

        // Looked up anew, because the earlier index belongs to the relic with three pieces.
        int ready = cellOf(driver, kReady);
        ASSERT_GE(ready, 0);
        cell = driver.find("_btn", ready)->getComponentInParent<ObjRelic>();
        EXPECT_EQ(cell->_progressText->plainText(), "5/5");
        EXPECT_TRUE(cell->_glowObj->activeSelf()) << "a relic ready to restore glows";
        ASSERT_TRUE(driver.tap("_btn", ready).ok);
        ASSERT_TRUE(driver.until("RelicRestore").ok);
        driver.wait(0.5);
        auto* popup = UIManager::get<PopupRelicRestore>(UI::Type::RelicRestore);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->_nameText->plainText(), D::GetRelicNameStr(kReady));
        shot(driver, "relic-restore");
        ASSERT_TRUE(tapOnScreen(driver, "RelicRestore", "_restoreBtn").ok);
        // The next steps must fall inside the animation, so the test waits for its flag and not
        // for a fixed time.
        ASSERT_TRUE(waitUntil(driver, [&] { return popup->animationPlaying; }, 5)) << "the restoration plays";
        // The relic is restored already: a second tap during the animation says so and asks nothing.
        takeRequestsOf(driver, "relic/restore");
        // The request of the first tap has just been taken out, so one counted below could only
        // come from this second tap.
        ASSERT_TRUE(tapOnScreen(driver, "RelicRestore", "_restoreBtn").ok);
        // Two frames are enough for the toast to appear; a longer wait could let the animation end
        // before the back key is tried.
        driver.frames(2);
        // Searches within the text of all toasts shown, since others may be up at the same time.
        EXPECT_NE(toastsShown().find(foundation::Locale::get("SERVER_already_restore")), std::string::npos)
            << toastsShown();
        EXPECT_EQ(takeRequestsOf(driver, "relic/restore"), 0);
        driver.back();
        // Checked straight after the key, with no wait, while the animation still runs. The result
        // popup that follows shows that the key did not cut it short.
        EXPECT_TRUE(UIManager::isActive(UI::Type::RelicRestore)) << "the back key waits for the animation";
        ASSERT_TRUE(driver.until("RelicRestoreResult").ok);
        driver.wait(0.5);
        shot(driver, "relic-restored");
        EXPECT_TRUE(D::IsHaveRelic(kReady));
        // By the time the result is up the flag must be down again, or the popup would go on
        // refusing to close.
        EXPECT_FALSE(popup->animationPlaying);
        {
            // The clip that ended the restoration is rewound to its start and switched off.
            auto* clip = popup->_relicLarge->gameObject().getComponent<engine::ClipAnimation>();
            ASSERT_NE(clip, nullptr);
            EXPECT_FLOAT_EQ(clip->time(), 0.0f);
            EXPECT_FALSE(clip->enabled());
        }
        // The result lies over the restoration popup, so it is closed first and the popup beneath
        // it second.
        ASSERT_TRUE(tapOnScreen(driver, "RelicRestoreResult", "_dimBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "RelicRestore", "_closeBtn").ok);
        driver.wait(0.5);

        ASSERT_TRUE(driver.tap("_effectListBtn").ok);
        ASSERT_TRUE(driver.until("RelicEffectList").ok);
        driver.wait(0.5);
        // The comparison covers order as well as content. Only 101 is restored in this run, so 201
        // was already restored in the veteran's save.
        EXPECT_EQ(PopupRelicEffectList::RestoredRelicIds(), (std::vector<int>{101, 201}));
        EXPECT_GE(nthWhere<SlotRelicEffectList>(driver, "_effectText",
                                                [](SlotRelicEffectList& s) { return s.relicId == kReady; }),
                  0)
            << "the new relic's effect is listed";
        shot(driver, "relic-effects");
        // A missing popup is recorded without leaving the test, so the screens are still closed
        // and the restart is still checked.
        if (auto* effects = UIManager::get<PopupRelicEffectList>(UI::Type::RelicEffectList))
            EXPECT_GE(rowsOf<SlotRelicEffectList>(*effects->_scroll), PopupRelicEffectList::PooledRows)
                << "two effects listed, on rows kept ready from the making";
        else
            ADD_FAILURE() << "no effect list";
        ASSERT_TRUE(tapOnScreen(driver, "RelicEffectList", "_dimBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "RelicList", "_backBtn").ok);
        ASSERT_TRUE(driver.until("Home").ok);
        driver.wait(0.5);
        // The counterpart of the check at the start: relic 301 still stands at three pieces of
        // five, and that must not light the dot.
        EXPECT_FALSE(dotShown(driver)) << "nothing more to restore";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // A new driver on the same folder has to sign in again, so the relic found here comes from
        // what was stored and not from the first run's screens.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        EXPECT_TRUE(D::IsHaveRelic(kReady)) << "the restoration survives a restart";
        // With 101 restored and 301 still short of pieces, no relic may count as ready after the
        // restart either.
        EXPECT_FALSE(D::CanLevelUpRelic());
    }
}

}  // namespace relic_journey
