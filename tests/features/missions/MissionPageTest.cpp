// The mission page's list: its rows come from a pool made with the page, and the main page fills a fresh list twice.
#include <gtest/gtest.h>

#include <map>

#include "MissionScreens.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/PageMission.h"
#include "support/GameServerFixture.h"

namespace mission_page_test {

using namespace features;
using engine::Json;

namespace {

// Two Daily missions and one Weekly: these set the row counts the test expects, two rows on the
// daily tab and one on the weekly. Adding a mission here shifts the fill and pool figures below.
constexpr const char* kTable = R"({"mission_model_set":{
  "model":[{"mission_id":1,"mission_type":"Daily","objective":"GachaCount","objective_value":1,"reward_type":"Cash","reward_value":50},
           {"mission_id":2,"mission_type":"Daily","objective":"StageClearCount","objective_value":5},
           {"mission_id":11,"mission_type":"Weekly","objective":"DailyClear","objective_value":5}]}})";

class MissionPageTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        testing_support::installMissionScreens();
        MissionDataSet::InitModel(Json::parse(kTable));
    }
    void TearDown() override {
        // The mission table and the picture resolver are static, so both are put back here or they
        // would carry over into the next test.
        MissionDataSet::InitModel(Json::parse("{}"));
        engine::Sprites::setResolver(nullptr);
        ScriptedServerTest::TearDown();
    }
};

}  // namespace

TEST_F(MissionPageTest, RowsComeFromAPoolOfTenAndTheMainPageFillsAFreshListTwice) {
    expectErrors();
    auto canvas = testing_support::makeUiCanvas();
    auto* page = engine::Layouts::open<PageMission>("missions/Page-Mission", canvas.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    EXPECT_EQ(page->pooledRows(), 10) << "ten rows are made with the page";
    EXPECT_FALSE(page->_tempSlot->gameObject().activeSelf()) << "the template itself is no row";
    std::map<int, int> fills;
    // The page's own callback is kept and called from the counting wrapper, so rows are still
    // filled as usual. The wrapper goes in before activation because the first build must be
    // counted too.
    auto fill = page->_scroll->onFill;
    page->_scroll->onFill = [&](engine::GameObject& row, int i) {
        ++fills[i];
        fill(row, i);
    };
    page->onActivate(nullptr);
    page->AfterActivate();
    settle();
    ASSERT_EQ(page->currentPageIndex(), PageMission::MainPageIndex);
    ASSERT_EQ(page->missionType(), MissionType::Daily);
    ASSERT_EQ(page->entries().size(), 2u);
    EXPECT_EQ(page->pooledRows(), 8) << "the two rows shown are taken from the pool";
    EXPECT_EQ(fills, (std::map<int, int>{{0, 2}, {1, 2}})) << "built, then refreshed with the same entries";

    // Cleared so that the weekly figures stand alone: one entry, row 0, again filled twice.
    fills.clear();
    page->_weeklyToggle->setOn(true);
    settle();
    ASSERT_EQ(page->missionType(), MissionType::Weekly);
    EXPECT_EQ(fills, (std::map<int, int>{{0, 2}}));
    // Both daily rows return to the pool (8 + 2 = 10) and the single weekly row is taken out,
    // leaving 9. Without the return it would be 7.
    EXPECT_EQ(page->pooledRows(), 9) << "a row that went back is queued again";
    page->onDeactivate();
}

}  // namespace mission_page_test
