// The top three of the sky tower's and the wasteland's rankings on their pages: other players' names shown as they
// are, ranks 1 to 3 in order, "-" for a ranking with no rows. The wasteland page's period countdown, which reads zero
// once the period is over until the next reply.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/contents/dungeons/DungeonsInstall.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/dungeons/screens/PageWasteland.h"
#include "features/contents/towers/TowersInstall.h"
#include "features/contents/towers/screens/PageTower.h"
#include "features/events/EventScreens.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/stage/StageInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace content_top_three_test {

using namespace features;
using engine::Json;

// The fixture puts the screens' installs and a bare screen root in place, and each test opens
// pages from their layouts under that root. A test fills the static data sets as a server reply
// would, calls the page's own Build method and compares the label texts. Nothing redraws the
// labels in between, so the data must be set before Build is called. Data sets, server time and
// clock are all static and outlive a test, which is why the fixture clears them.
class ContentTopThreeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RankingDataSet::Clear();
        installKit();
        testing_support::installEventScreens();
        stage::install();
        installDungeons();
        installTowers();
        ui = testing_support::makeScreenRoot();
    }
    // The pages go first, with a frame run after them, while the data they were built from is
    // still there. Putting back the null clock matters because the countdown test installs a
    // manual one.
    void TearDown() override {
        ui.reset();
        frames(1);
        RankingDataSet::Clear();
        WastelandDataSet::reset();
        foundation::TimeControl::reset();
        engine::Clock::install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// One template serves both pages because their three place labels have the same names. The texts
// come back in the order of the places, so a wrong order fails the comparison.
template <class Page>
std::vector<std::string> shown(Page& page) {
    return {page._rankingFirstText->text(), page._rankingSecondText->text(), page._rankingThirdText->text()};
}

TEST_F(ContentTopThreeTest, OtherPlayersNamesShowAsTheyAreInRankOrder) {
    // The rows arrive out of order, rank 2 before rank 1, so placing them by their position in the
    // list would fail. Rank 5 has no place among the three.
    const char* rows = R"([{"player_id":1,"rank":2,"name":"Bo"},{"player_id":2,"rank":1,"name":"<b>Ann</b>"},
                           {"player_id":3,"rank":5,"name":"Cy"}])";
    // The markup in a name is escaped, so the label shows the tags as characters instead of
    // applying them. The third place is empty and not "-", since the dash stands for a ranking
    // without any rows.
    const std::vector<std::string> expected = {"&lt;b&gt;Ann&lt;/b&gt;", "Bo", ""};
    expectErrors();  // the pages' pictures are not packed here
    auto* wasteland = engine::Layouts::open<PageWasteland>("dungeons/Page-Worldmap_Wasteland", ui.get());
    auto* tower = engine::Layouts::open<PageTower>("towers/Page-Worldmap_Tower", ui.get());
    ASSERT_NE(wasteland, nullptr);
    ASSERT_NE(tower, nullptr);

    wasteland->BuildRanking();
    tower->BuildRanking();
    EXPECT_EQ(shown(*wasteland), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(shown(*tower), (std::vector<std::string>{"-", "-", "-"}));

    // Each page reads a list of its own, so both are set, and the second build must also replace
    // the dashes left by the first.
    RankingDataSet::setRankingWastelandList(Json::parse(rows));
    RankingDataSet::setRankingTowerList(Json::parse(rows));
    wasteland->BuildRanking();
    tower->BuildRanking();
    EXPECT_EQ(shown(*wasteland), expected) << "the wasteland";
    EXPECT_EQ(shown(*tower), expected) << "the sky tower";
}

TEST_F(ContentTopThreeTest, TheWastelandsCountdownReadsZeroOnceThePeriodIsOver) {
    constexpr int64_t kNow = 1'800'000'000;
    // The clock counts in milliseconds and the server time in seconds. A manual clock stands
    // still, so the remaining time can be compared to the second.
    engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 0));
    foundation::TimeControl::setServerTime(kNow);
    foundation::Locale::localeDataSet("COMMON.LIMIT_TIME||Left {0}");
    expectErrors();  // the page's pictures are not packed here
    auto* page = engine::Layouts::open<PageWasteland>("dungeons/Page-Worldmap_Wasteland", ui.get());
    ASSERT_NE(page, nullptr);
    // 3661 seconds are one hour, one minute and one second. An end ten seconds ago stops at zero
    // instead of going negative, and a hundred hours stay hours without turning into days.
    const struct {
        int64_t refreshAt;
        const char* left;
    } cases[] = {{kNow + 3661, "01:01:01"},
                 {kNow - 10, "00:00:00"},
                 {kNow + 100 * 3600, "100:00:00"},
                 {0, "00:00:00"}};  // a period with no end set yet reads zero too
    // One page serves all the cases, so each build must also replace the text of the case before
    // it.
    for (const auto& c : cases) {
        WastelandDataSet::SetPlayerWasteland(
            Json::parse(R"({"wasteland_level":3,"refresh_at":)" + std::to_string(c.refreshAt) + "}"));
        page->BuildRemainTimer();
        EXPECT_EQ(page->_remainTimeText->text(), std::string("Left ") + c.left) << c.refreshAt - kNow;
    }
}

}  // namespace content_top_three_test
