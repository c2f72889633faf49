// The mission page opened for the islands against scripted replies: claiming everything refreshes the list where it
// stands, so a list scrolled down stays scrolled.
#include <gtest/gtest.h>

#include <string>

#include "MissionScreens.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/PageMission.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "support/GameServerFixture.h"

namespace islands_mission_page_test {

using namespace features;
using engine::Json;

namespace {

class IslandsMissionPageTest : public testing_support::ScriptedServerTest {
protected:
    // The islands data is static and outlives a test, so it is cleared here as well as in
    // TearDown, whatever ran before.
    void SetUp() override {
        ScriptedServerTest::SetUp();
        testing_support::installMissionScreens();
        IslandsDataSet::ClearPlayerSessionData();
    }
    void TearDown() override {
        IslandsDataSet::ApplyMissionModels(Json::parse("{}"));
        IslandsDataSet::ClearPlayerSessionData();
        engine::Sprites::setResolver(nullptr);
        ScriptedServerTest::TearDown();
    }
    /// Sixteen normal missions, the first `ready` of them claimable.
    static std::string views(int ready) {
        // Ids run from 1, so views(3) marks 1 to 3 as CanClear and 4 to 16 as Ready, while
        // views(0) leaves nothing to claim. Every row has is_achievement 0, which is what leaves
        // the achievement tab empty.
        std::string rows;
        for (int id = 1; id <= 16; ++id) {
            if (!rows.empty()) rows += ",";
            rows += R"({"mission_id":)" + std::to_string(id) +
                    R"(,"idx":1,"current_idx":1,"current_count":1,"state":")" + (id <= ready ? "CanClear" : "Ready") +
                    R"(","objective":"IslandsAttack","objective_name":"Attack","objective_value":3,)"
                    R"("reward_type":"Mana","reward_id":0,"reward_value":5,"is_achievement":0})";
        }
        return R"({"islands_mission_list":[)" + rows + "]}";
    }
};

}  // namespace

TEST_F(IslandsMissionPageTest, AClaimAllKeepsTheListWhereItWasScrolled) {
    expectErrors();
    reply("islands/mission_page", views(3));
    // The claim's reply has the same sixteen rows with none claimable, so the list keeps its
    // length and the old scroll position remains reachable.
    reply("islands/mission_clear_all", views(0));
    auto canvas = testing_support::makeUiCanvas();
    auto* page = engine::Layouts::open<PageMission>("missions/Page-Mission", canvas.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    page->onActivate(PageMission::MakeIslandsOpenParam());
    page->AfterActivate();
    settle();
    ASSERT_EQ(page->currentPageIndex(), PageMission::IslandsPageIndex);
    ASSERT_EQ(page->entries().size(), 16u);
    ASSERT_TRUE(IslandsDataSet::CanClearIslandsMissionNormal);
    // If all rows fitted, the furthest scroll would be 0 and the position check at the end would
    // pass without proving anything.
    float most = page->_scroll->maxScroll().y;
    ASSERT_GT(most, 0.0f) << "more missions than fit";
    page->_scroll->setScrollPosition({0.0f, most});
    frames(2);
    // Read back after two frames instead of reusing the requested value, so the comparison starts
    // from where the list really came to rest.
    float before = page->_scroll->scrollPosition().y;
    ASSERT_GT(before, 0.0f);
    page->_allClearBtn->onClick();
    settle();
    ASSERT_EQ(formOf("islands/mission_clear_all"), "");
    // The flag was true before the claim; its fall to false shows the reply was applied, so the
    // unchanged scroll below is not just a list that never refreshed.
    EXPECT_FALSE(IslandsDataSet::CanClearIslandsMissionNormal);
    EXPECT_NEAR(page->_scroll->scrollPosition().y, before, 1.0f) << "the list did not jump back to its top";
    page->onDeactivate();
}

// Entered with neither of its two tabs chosen, the page turns to the normal tab, which builds its list; the page's
// entry builds it again, and so does the page's reply.
TEST_F(IslandsMissionPageTest, EnteredWithNoTabChosenThePageTurnsToTheNormalTabWhichBuildsIt) {
    expectErrors();
    reply("islands/mission_page", views(3));
    // Filling the data before the page opens gives the builds that precede the reply a row 0 to
    // count; an empty list would have none.
    IslandsDataSet::ApplyMissionPage(Json::parse(views(3)));
    auto canvas = testing_support::makeUiCanvas();
    auto* page = engine::Layouts::open<PageMission>("missions/Page-Mission", canvas.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    int fills = 0;
    auto fill = page->_scroll->onFill;
    // Row 0 stands for one build of the list, so counting it counts builds and not rows. The
    // wrapper still calls the original fill, and it refers to locals, so it must not run after
    // this test body ends. It goes in before onActivate so that the earliest build is counted too.
    page->_scroll->onFill = [&](engine::GameObject& row, int i) {
        if (i == 0) ++fills;
        fill(row, i);
    };
    page->onActivate(PageMission::MakeIslandsOpenParam());
    page->AfterActivate();
    settle();
    EXPECT_TRUE(page->tAbyssTab3->isOn());
    EXPECT_EQ(fills, 3);
    page->onDeactivate();
}

// The islands page shows the same two-tab bar as the abyss page, with the islands' labels and the islands' red dots;
// the achievement tab lists the season's achievements under their title.
TEST_F(IslandsMissionPageTest, TheIslandsPageUsesTheSharedTwoTabBarWithItsOwnLabelsAndDots) {
    expectErrors();
    reply("islands/mission_page", views(3));
    // The abyss flags are set opposite to the islands' state, which is normal claimable and
    // achievements not. A page reading the wrong set would show the third dot off and the fourth
    // on, the reverse of what is expected below.
    MissionDataSet::CanClearAbyssNormal = false;
    MissionDataSet::CanClearAbyssAchievement = true;
    auto canvas = testing_support::makeUiCanvas();
    auto* page = engine::Layouts::open<PageMission>("missions/Page-Mission", canvas.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    page->onActivate(PageMission::MakeIslandsOpenParam());
    page->AfterActivate();
    settle();
    auto label = [](engine::Toggle& tab) {
        auto* l = tab.gameObject().getComponentInChildren<engine::Label>(true);
        // A tab without a label yields an empty text, so the comparison fails with a message
        // instead of dereferencing null.
        return l ? l->text() : std::string();
    };
    ASSERT_EQ(page->currentPageIndex(), PageMission::IslandsPageIndex);
    EXPECT_TRUE(page->tAbyssTab->activeSelf());
    EXPECT_FALSE(page->tMainTab->activeSelf());
    EXPECT_TRUE(page->tAbyssTab3->isOn());
    EXPECT_EQ(label(*page->tAbyssTab3), foundation::Locale::get("MISSION.ISLANDS_TITLE_NORMAL", "群岛任务"));
    EXPECT_EQ(label(*page->tAbyssTab4), foundation::Locale::get("MISSION.ISLANDS_TITLE_ACHIEVEMENT", "群岛成就"));
    EXPECT_TRUE(page->tAbyssRedDot3->activeSelf()) << "islands normal missions are claimable";
    EXPECT_FALSE(page->tAbyssRedDot4->activeSelf()) << "the abyss achievements' dot is not the islands page's";
    EXPECT_EQ(page->entries().size(), 16u);

    // No settle() follows, so the switch has to turn the other tab off and replace the entries at
    // once, from data already loaded.
    page->tAbyssTab4->setOn(true);
    EXPECT_FALSE(page->tAbyssTab3->isOn());
    EXPECT_TRUE(page->entries().empty()) << "the season has no achievements";
    EXPECT_EQ(page->_titleText->text(), foundation::Locale::get("MISSION.ISLANDS_TITLE_ACHIEVEMENT", "群岛成就"));
    // The message asks for the dots to be worked out again while the abyss achievement flag is
    // still true, so an update path that reads that flag would light the dot here.
    foundation::MM::pub(foundation::MMKey::MissionUpdateRedDot);
    EXPECT_FALSE(page->tAbyssRedDot4->activeSelf());
    page->onDeactivate();
    // This flag is static and the fixture's TearDown does not touch it, so the test puts it back
    // itself.
    MissionDataSet::CanClearAbyssAchievement = false;
}

}  // namespace islands_mission_page_test
