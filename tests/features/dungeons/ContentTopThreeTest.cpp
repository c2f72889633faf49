// The top three of the sky tower's and the wasteland's rankings on their pages: other players' names shown as they
// are, ranks 1 to 3 in order, "-" for a ranking with no rows.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/contents/dungeons/DungeonsInstall.h"
#include "features/contents/dungeons/screens/PageWasteland.h"
#include "features/contents/towers/TowersInstall.h"
#include "features/contents/towers/screens/PageTower.h"
#include "features/events/EventScreens.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/stage/StageInstall.h"
#include "support/EngineFixture.h"

namespace content_top_three_test {

using namespace features;
using engine::Json;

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
    void TearDown() override {
        ui.reset();
        frames(1);
        RankingDataSet::Clear();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

template <class Page>
std::vector<std::string> shown(Page& page) {
    return {page._rankingFirstText->text(), page._rankingSecondText->text(), page._rankingThirdText->text()};
}

TEST_F(ContentTopThreeTest, OtherPlayersNamesShowAsTheyAreInRankOrder) {
    const char* rows = R"([{"player_id":1,"rank":2,"name":"Bo"},{"player_id":2,"rank":1,"name":"<b>Ann</b>"},
                           {"player_id":3,"rank":5,"name":"Cy"}])";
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

    RankingDataSet::setRankingWastelandList(Json::parse(rows));
    RankingDataSet::setRankingTowerList(Json::parse(rows));
    wasteland->BuildRanking();
    tower->BuildRanking();
    EXPECT_EQ(shown(*wasteland), expected) << "the wasteland";
    EXPECT_EQ(shown(*tower), expected) << "the sky tower";
}

}  // namespace content_top_three_test
