// The tower pages: the boss's name line is placed as the page comes up, not at the next drawing; the level tower's
// stage bar.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "features/contents/towers/TowersInstall.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/screens/PageLevelTower.h"
#include "features/contents/towers/screens/PageTower.h"
#include "features/contents/towers/screens/PageTowerInfinite.h"
#include "features/events/EventScreens.h"
#include "features/stage/StageInstall.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace sky_tower_page_test {

using namespace features;

class Runner : public engine::Component {
    COMPONENT(Runner)
};

class SkyTowerPageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        stage::install();
        installTowers();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

/// Opens a tower page, gives its boss a longer name and brings the page up: the name's line is placed for the new
/// name at once, and the next layout pass leaves it where it is.
template <class Page>
void expectNameLinePlacedOnActivate(const char* layout, engine::GameObject* ui) {
    SCOPED_TRACE(layout);
    auto* page = engine::Layouts::open<Page>(layout, ui);
    ASSERT_NE(page, nullptr);
    auto* name = page->_bossNameText->gameObject().template getComponent<engine::RectTransform>();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(page->_bossNameTransform->template getComponent<engine::RectTransform>());
    page->_bossNameText->setText("Ox");
    engine::Layout::flush();
    float shortWidth = name->rect().w;

    page->_bossNameText->setText("Oxen of the Upper Sky");
    page->AfterActivate();
    float placed = name->rect().w;  // the rectangle as it stands, nothing placed by reading it
    EXPECT_GT(placed, shortWidth) << "the line was placed for the new name before any drawing";
    engine::Layout::flush();
    EXPECT_EQ(name->rect().w, placed);
}

TEST_F(SkyTowerPageTest, TheBossNameLineFitsTheNewNameOnceThePageIsUp) {
    expectErrors();  // the pages' pictures are not packed here
    expectNameLinePlacedOnActivate<PageTower>("towers/Page-Worldmap_Tower", ui.get());
    expectNameLinePlacedOnActivate<PageTowerInfinite>("towers/Page-Worldmap_Tower_Infinite", ui.get());
}

// The share of the stage behind the shown floor is laid over the bar's range, not written as the bar's value.
TEST_F(SkyTowerPageTest, TheLevelTowerStageBarTakesItsShareOfTheBarsRange) {
    expectErrors();  // the page's pictures are not packed here
    using engine::Json;
    LevelTowerDataSet::initModel(
        Json::parse(R"({"level_tower_model_set":{"stage":[{"min_floor":1},{"min_floor":51},{"min_floor":101}]}})"));
    LevelTowerDataSet::setPageResponse(Json::parse(R"({"next_floor":{"id":76}})"));
    auto* page = engine::Layouts::open<PageLevelTower>("towers/PageLevelTower", ui.get());
    ASSERT_NE(page, nullptr);
    UIManager::init(ui->addComponent<Runner>());
    page->onCreate();
    page->_stageProgressSlider->setRange(10, 50);
    page->onActivate(nullptr);
    EXPECT_FLOAT_EQ(page->_stageProgressSlider->value(), 30.0f) << "floor 76 lies halfway through floors 51..100";
    page->onDeactivate();
    UIManager::reset();
    LevelTowerDataSet::clear();
}

}  // namespace sky_tower_page_test
