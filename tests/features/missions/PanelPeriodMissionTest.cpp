// The period mission panel on the third day of its run: the day tabs lock what is not reached, the list puts the
// claimable first, and however often the panel is shown again (its countdown's end shows it again too) it listens
// once and goes quiet when it closes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/Kit.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

constexpr int64_t kNow = 1773178200;

class PanelPeriodMissionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        MM::reset();
        TickGenerator::reset();
        int64_t start = kNow - 2 * 86400 - 60;
        PeriodMissionDataSet::InitModel(Json::parse(R"({"period_mission":{"model":[{"id":1,"title_locale_key":"T"}],
          "model_detail":[{"period_mission_id":1,"day":3,"id":1,"objective":"Attendance","objective_value":3},
                          {"period_mission_id":1,"day":3,"id":2,"objective":"GachaCount","objective_value":2},
                          {"period_mission_id":1,"day":5,"id":1,"objective":"Attendance","objective_value":5}],
          "model_score":[{"period_mission_id":1,"id":1,"score":10}]}})"));
        PeriodMissionDataSet::SetPlayerMission(Json::parse(fmt::format(
            R"([{{"period_mission_id":1,"start_at":{},"end_at":{},"view_start_at":{},"view_end_at":{},"score":0}}])",
            start, start + 7 * 86400, start, start + 7 * 86400)));
        PeriodMissionDataSet::SetPlayerDetail(Json::parse(
            R"([{"period_mission_id":1,"day":3,"detail_id":1,"state":"Ready"},
                {"period_mission_id":1,"day":3,"detail_id":2,"state":"CanClear"},
                {"period_mission_id":1,"day":5,"detail_id":1,"state":"CanClear"}])"));
        PeriodMissionDataSet::SetPlayerCount(Json::parse(
            R"([{"period_mission_id":1,"objective":"Attendance","count":3},
                {"period_mission_id":1,"objective":"GachaCount","count":2}])"));
        openScreen();
        engine::installWidgets();
        ui::install();
        home::install();
        installRewards();
        installMissions();
        const char* root = std::getenv("CORVANE_ROOT");
        engine::Layouts::setDirectory(std::string(root ? root : ".") + "/content");
        engine::Layouts::loadTheme();
        host = engine::GameObject::create("UI");
        host->addComponent<engine::RectTransform>().stretch();
        host->addComponent<engine::Canvas>();
        panel = engine::Layouts::open<PanelPeriodMission>("missions/Panel-PeriodMission", host.get());
        ASSERT_NE(panel, nullptr);
        panel->OnCreate();
        event = engine::makeRef<GameEvent>();
        event->content_id = 1;
        event->type = GameEventType::PeriodMission;
    }
    void TearDown() override {
        host.reset();
        PeriodMissionDataSet::InitModel(Json::parse("{}"));
        MM::reset();
        engine::PreferenceStore::install(nullptr);
        engine::Clock::install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::GameObject> host;
    PanelPeriodMission* panel = nullptr;
    Ref<GameEvent> event;
};

TEST_F(PanelPeriodMissionTest, TheThirdDayIsChosenLaterDaysAreLockedAndTheClaimableComesFirst) {
    panel->OnActivate(event);
    frames(2);
    EXPECT_EQ(panel->currentDay(), 3);
    for (int day = 1; day <= 7; ++day) {
        auto& tab = panel->_slotDayDic[day];
        EXPECT_EQ(tab._lockObj->activeSelf(), day > 3) << day;
        EXPECT_EQ(tab._reddotObj->activeSelf(), day == 3) << day << ": a locked day shows no dot";
    }
    ASSERT_EQ(panel->detailRows().size(), 2u);
    EXPECT_EQ(panel->detailRows()[0]->id, 2) << "the claimable detail heads the list";
    EXPECT_TRUE(panel->_slotScoreDic[1].gameObject().activeSelf());
    EXPECT_FALSE(panel->_slotScoreDic[1].canReward());
}

TEST_F(PanelPeriodMissionTest, ShownAgainItListensOnceAndClosedItListensNoMore) {
    panel->OnActivate(event);
    panel->OnActivate(event);  // as the countdown's end does
    EXPECT_EQ(MM::count(MMKey::PeriodMissionDetailClear, false), 1u);
    EXPECT_EQ(MM::count(MMKey::PeriodMissionScoreReward, false), 1u);
    panel->OnDeactivate();
    EXPECT_EQ(MM::count(MMKey::PeriodMissionDetailClear, false), 0u);
    EXPECT_EQ(panel->subscriptions(), 0);
}

}  // namespace

namespace {

// The pass page shows one panel at a time: the panel of the tab left goes quiet, and so does the shown one when the
// page closes, so that reopening never doubles what listens.
class PagePassTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MM::reset();
        openScreen();
        engine::installWidgets();
        ui::install();
        home::install();
        installRewards();
        installMissions();
        const char* root = std::getenv("CORVANE_ROOT");
        engine::Layouts::setDirectory(std::string(root ? root : ".") + "/content");
        engine::Layouts::loadTheme();
        host = engine::GameObject::create("UI");
        host->addComponent<engine::RectTransform>().stretch();
        host->addComponent<engine::Canvas>();
        page = engine::Layouts::open<PagePass>("missions/Page-Pass", host.get());
        ASSERT_NE(page, nullptr);
        page->onCreate();
    }
    void TearDown() override {
        host.reset();
        MM::reset();
        EngineTest::TearDown();
    }
    static size_t listening() { return MM::count(MMKey::PassContentsUpdate, false); }
    std::shared_ptr<engine::GameObject> host;
    PagePass* page = nullptr;
};

TEST_F(PagePassTest, LeavingATabOrClosingThePageQuietsItsPanel) {
    for (int opening = 0; opening < 3; ++opening) {
        page->onActivate(PagePass::MakeParam(false, 1));
        page->AfterActivate();
        EXPECT_EQ(page->currentType(), PassPanelType::Contents);
        EXPECT_TRUE(page->_contentsPanel->gameObject().activeSelf());
        EXPECT_EQ(listening(), 2u) << "the page's dots and the contents panel, once each";
        page->_toggleDic[PassPanelType::Season].setOn(true);
        EXPECT_EQ(page->currentType(), PassPanelType::Season);
        EXPECT_FALSE(page->_contentsPanel->gameObject().activeSelf()) << "one panel at a time";
        EXPECT_TRUE(page->_seasonPanel->gameObject().activeSelf());
        EXPECT_EQ(listening(), 1u);
        page->_toggleDic[PassPanelType::Contents].setOn(true);
        EXPECT_FALSE(page->_seasonPanel->gameObject().activeSelf());
        page->onDeactivate();
        EXPECT_EQ(listening(), 0u) << "closed, nothing of the page listens";
    }
}

}  // namespace
