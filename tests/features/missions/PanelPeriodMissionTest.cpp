// The period mission panel on the third day of its run: the day tabs lock what is not reached, the list puts the
// claimable first, the score steps stand where their thresholds fall on the gauge, and however often the panel is shown
// again (its countdown's end shows it again too) it listens once and goes quiet when it closes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "MissionScreens.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/package/PackageRuntime.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/Kit.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/missions/period/PeriodMissionLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace panel_period_mission_test {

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
          "model_detail":[{"period_mission_id":1,"day":3,"id":1,"objective":"Attendance","objective_value":3,
                           "reward_score":10},
                          {"period_mission_id":1,"day":3,"id":2,"objective":"GachaCount","objective_value":2,
                           "reward_score":10},
                          {"period_mission_id":1,"day":5,"id":1,"objective":"Attendance","objective_value":5,
                           "reward_score":20}],
          "model_score":[{"period_mission_id":1,"id":1,"score":4},{"period_mission_id":1,"id":2,"score":20},
                         {"period_mission_id":1,"id":3,"score":40}]}})"));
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
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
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

// The gauge runs to the sum of every detail's score (40), so a step stands where its threshold falls on it, not at an
// even spacing: with steps near the start, at the middle and at the very end, each mark is under its own point of
// the track, and the slots at the ends stay inside it.
TEST_F(PanelPeriodMissionTest, EachScoreStepStandsUnderItsScoreOnTheGauge) {
    panel->OnActivate(event);
    frames(2);
    auto track = panel->_scoreSlider->gameObject().getComponent<engine::RectTransform>()->worldRect();
    ASSERT_GT(track.w, 300.f);
    for (auto [step, share] : {std::pair{1, 0.1f}, {2, 0.5f}, {3, 1.0f}}) {
        auto& slot = panel->_slotScoreDic[step];
        ASSERT_TRUE(slot.gameObject().activeSelf()) << step;
        auto mark = slot._markObj->getComponent<engine::RectTransform>()->worldRect();
        EXPECT_NEAR(mark.x + mark.w / 2, track.x + share * track.w, 1.f) << "step " << step;
        auto box = slot.gameObject().getComponent<engine::RectTransform>()->worldRect();
        EXPECT_GE(box.x, track.x - 0.5f) << "step " << step;
        EXPECT_LE(box.x + box.w, track.x + track.w + 0.5f) << "step " << step;
    }
}

// A claim-all refreshes the panel as a detail claim does: the shown day's mark follows the store, and the marks of the
// other days are those of the panel's last showing until it is shown again.
TEST_F(PanelPeriodMissionTest, AClaimAllRefreshesTheShownDaysMarkOnly) {
    panel->OnActivate(event);
    frames(2);
    ASSERT_TRUE(panel->_slotDayDic[3]._reddotObj->activeSelf());
    ASSERT_FALSE(panel->_slotDayDic[2]._reddotObj->activeSelf());
    // Day 2 became claimable through play while the panel shows; one state stored alone leaves the marks alone.
    PeriodMissionDataSet::SetPlayerDetail(
        Json::parse(R"({"period_mission_id":1,"day":2,"detail_id":1,"state":"CanClear"})"));
    expectErrors();
    panel->_clearAllBtn->onClick();
    Response res;
    int64_t start = kNow - 2 * 86400 - 60;
    res.json = Json::parse(fmt::format(
        R"({{"player_period_mission":{{"period_mission_id":1,"start_at":{},"end_at":{},"view_start_at":{},
            "view_end_at":{},"score":10}},
            "player_period_mission_detail":[{{"period_mission_id":1,"day":3,"detail_id":2,"state":"Clear"}}]}})",
        start, start + 7 * 86400, start, start + 7 * 86400));
    PeriodMissionLogic::AfterClearDetailAll(res);
    EXPECT_FALSE(panel->_slotDayDic[3]._reddotObj->activeSelf()) << "the claimed day has nothing left to claim";
    EXPECT_FALSE(panel->_slotDayDic[2]._reddotObj->activeSelf()) << "another day waits for the next showing";
    panel->OnActivate(event);
    EXPECT_TRUE(panel->_slotDayDic[2]._reddotObj->activeSelf());
}

// The day tabs are one row of tabs: a tapped day is the only one shown as chosen, and a tap on the chosen one leaves
// it chosen, also after the panel is shown again on another day.
TEST_F(PanelPeriodMissionTest, OneDayTabIsChosenAtATime) {
    auto chosen = [this] {
        std::vector<int> on;
        for (int day = 1; day <= 7; ++day)
            if (panel->_slotDayDic[day]._thisToggle->isOn()) on.push_back(day);
        return on;
    };
    auto tap = [this](int day) { panel->_slotDayDic[day]._thisToggle->onPointerClick(engine::PointerData{}); };
    panel->OnActivate(event);
    frames(2);
    EXPECT_EQ(chosen(), std::vector<int>{3});
    tap(1);
    EXPECT_EQ(chosen(), std::vector<int>{1});
    EXPECT_EQ(panel->currentDay(), 1);
    tap(1);
    EXPECT_EQ(chosen(), std::vector<int>{1}) << "the chosen tab stays chosen";
    EXPECT_EQ(panel->currentDay(), 1);
    panel->OnDeactivate();
    panel->OnActivate(event);
    frames(2);
    EXPECT_EQ(chosen(), std::vector<int>{3}) << "shown again, the panel opens on the player's day alone";
    EXPECT_EQ(panel->currentDay(), 3);
}

// A detail's claim is greyed by its state's look, not by the slot; a day tab chooses its day through its own
// selection callback; after the activation the day's tab is chosen and then the list built, also when choosing the
// tab built it already.
TEST_F(PanelPeriodMissionTest, TheLooksGreyTheClaimAndTheTabsChooseThroughTheirCallback) {
    int fills = 0;
    auto fill = panel->_detailScroll->onFill;
    panel->_detailScroll->onFill = [&](engine::GameObject& row, int i) {
        ++fills;
        fill(row, i);
    };
    panel->OnActivate(event);
    frames(2);
    EXPECT_EQ(fills, 4) << "the day's two rows, chosen by its tab and then built";

    auto button = [&](int row) {
        auto* slot = panel->_detailScroll->slotOf(row)->getComponent<SlotPeriodMissionDetail>();
        return slot->_getRewardBtn->gameObject().getComponent<engine::Image>();
    };
    ASSERT_EQ(panel->detailRows().size(), 2u);
    EXPECT_FALSE(button(0)->grey) << "claimable";
    EXPECT_TRUE(button(1)->grey) << "not yet met";

    int chosen = 0;
    panel->_slotDayDic[2]._selectedCb = [&](int day) { chosen = day; };
    panel->_slotDayDic[2]._thisToggle->onPointerClick(engine::PointerData{});
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(panel->currentDay(), 3) << "the panel hears the day through the tab's callback alone";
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
        testing_support::installMissionScreens();
        host = testing_support::makeUiCanvas();
        page = engine::Layouts::open<PagePass>("missions/Page-Pass", host.get());
        ASSERT_NE(page, nullptr);
        page->onCreate();
    }
    void TearDown() override {
        host.reset();
        PassDataSet::InitModel(Json::parse("{}"));
        ContentsDataSet::reset();
        engine::Sprites::setResolver(nullptr);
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
        frames(1);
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

TEST_F(PagePassTest, EachContentsPassShowsItsOwnBannerAndALockedOneKeepsTheShownPass) {
    PassDataSet::InitModel(Json::parse(R"({"pass":{"model_contents":[{"id":1,"objective":"StageClearCount"},
        {"id":2,"objective":"StageClearCount"},{"id":3,"objective":"RPCount"}],"model_contents_level":[],
        "model_season":[],"model_season_level":[]}})"));
    // The tower is open, the raid is not.
    ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[
        {"id":18,"contents_type":"Tower","unlock_type":"Stage","unlock_value":1,"is_active":true},
        {"id":17,"contents_type":"Raid","unlock_type":"Stage","unlock_value":900,"is_active":true}],
        "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
        "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
    ContentsDataSet::SetPlayerContents(Json::parse(R"({"contents_list":"18","tutorial_list":"","cutscene_list":""})"),
                                       false);
    auto& panel = *page->_contentsPanel;
    auto banner = [&] {
        auto& image = *panel._bannerImage;
        return image.gameObject().activeSelf() && image.sprite() ? image.sprite()->name : std::string("hidden");
    };
    page->onActivate(PagePass::MakeParam(false, 1));
    page->AfterActivate();
    frames(1);
    EXPECT_EQ(panel.currentType(), ContentsPassType::StoryPass);
    EXPECT_EQ(banner(), "02Resource/UI/loadImg/banner/pass_contents_1.png");
    panel._toggleDic[ContentsPassType::TowerPass].setOn(true);
    EXPECT_EQ(panel.currentType(), ContentsPassType::TowerPass);
    EXPECT_EQ(banner(), "02Resource/UI/loadImg/banner/pass_contents_2.png") << "the banner follows the pass";
    panel._toggleDic[ContentsPassType::RaidPass].setOn(true);
    EXPECT_EQ(panel.currentType(), ContentsPassType::TowerPass) << "a locked pass is not shown";
    EXPECT_EQ(banner(), "02Resource/UI/loadImg/banner/pass_contents_2.png");
    page->onDeactivate();
}

// A refused selector tap puts the shown pass's selector back on as a tap would, so the shown pass is drawn again;
// a pass without a table row draws nothing and leaves the panel as it was.
TEST_F(PagePassTest, ARefusedContentsSelectorDrawsTheShownPassAgainAndAPassWithoutARowDrawsNothing) {
    PassDataSet::InitModel(Json::parse(R"({"pass":{"model_contents":[{"id":1,"objective":"StageClearCount"},
        {"id":3,"objective":"RPCount"}],"model_contents_level":[
        {"pass_id":1,"level":1,"condition_value":1},{"pass_id":1,"level":2,"condition_value":2}],
        "model_season":[],"model_season_level":[]}})"));
    ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[
        {"id":18,"contents_type":"Tower","unlock_type":"Stage","unlock_value":1,"is_active":true},
        {"id":17,"contents_type":"Raid","unlock_type":"Stage","unlock_value":900,"is_active":true}],
        "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
        "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
    ContentsDataSet::SetPlayerContents(Json::parse(R"({"contents_list":"18","tutorial_list":"","cutscene_list":""})"),
                                       false);
    auto& panel = *page->_contentsPanel;
    page->onActivate(PagePass::MakeParam(false, 1));
    page->AfterActivate();
    frames(1);
    ASSERT_EQ(panel._scroll->count(), 2);
    const std::string title = panel._titleText->text();
    ASSERT_FALSE(title.empty());
    panel._titleText->setText("");
    panel._toggleDic[ContentsPassType::RaidPass].setOn(true);
    EXPECT_EQ(panel.currentType(), ContentsPassType::StoryPass);
    EXPECT_TRUE(panel._toggleDic[ContentsPassType::StoryPass].isOn());
    EXPECT_EQ(panel._titleText->text(), title) << "the story pass is drawn again";
    panel._titleText->setText("");
    panel._toggleDic[ContentsPassType::TowerPass].setOn(true);
    EXPECT_EQ(panel.currentType(), ContentsPassType::TowerPass);
    EXPECT_EQ(panel._titleText->text(), "") << "the tower pass has no row: nothing is drawn";
    EXPECT_EQ(panel._scroll->count(), 2) << "the list stays as it was";
    page->onDeactivate();
}

// The contents panel makes ten level rows with itself, and picks the pass it was opened for once the frame is over,
// not in the frame it opens.
TEST_F(PagePassTest, TheContentsPanelMakesItsRowsAheadAndPicksItsPassAtTheEndOfTheFrame) {
    PassDataSet::InitModel(Json::parse(R"({"pass":{"model_contents":[{"id":1,"objective":"StageClearCount"},
        {"id":4,"objective":"StageClearCount"}],"model_contents_level":[
        {"pass_id":1,"level":1,"condition_value":1},{"pass_id":4,"level":1,"condition_value":1},
        {"pass_id":4,"level":2,"condition_value":2},{"pass_id":4,"level":3,"condition_value":3}],
        "model_season":[],"model_season_level":[]}})"));
    ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[
        {"id":39,"contents_type":"StarryCoast","unlock_type":"Stage","unlock_value":1,"is_active":true}],
        "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
        "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
    ContentsDataSet::SetPlayerContents(Json::parse(R"({"contents_list":"39","tutorial_list":"","cutscene_list":""})"),
                                       false);
    auto& panel = *page->_contentsPanel;
    EXPECT_EQ(panel.pooledRows(), 10) << "ten rows made with the panel";
    page->onActivate(PagePass::MakeParam(false, 4));
    page->AfterActivate();
    EXPECT_EQ(panel._scroll->count(), 0) << "nothing is picked in the frame the panel opens";
    frames(1);
    EXPECT_EQ(panel.currentType(), ContentsPassType::RelicPass);
    EXPECT_EQ(panel._scroll->count(), 3);
    EXPECT_EQ(panel.pooledRows(), 7) << "the rows shown come from those made ahead";
    page->onDeactivate();
    auto* raid = engine::Layouts::open<PanelPassRaid>("missions/Panel-PassRaid", host.get());
    ASSERT_NE(raid, nullptr);
    raid->OnCreate();
    EXPECT_EQ(raid->pooledRows(), 10) << "the raid pass's panel makes its ten too";
}

// The season banner comes later, from the package. A banner that arrives once another pass is shown is dropped, so
// that a pass whose own picture never comes is not shown under the last one's.
TEST_F(PagePassTest, ASeasonBannerThatArrivesAfterAnotherPassWasChosenIsDropped) {
    namespace fs = std::filesystem;
    testing_support::TempFolder data("pass-banner");
    const char* build = std::getenv("CORVANE_BUILD");
    ResourceManagerYoo::BuildinRoot = std::string(build ? build : "build/dev") + "/package";
    ResourceManagerYoo::PersistentDataPath = data.string();
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>(data.string()));
    engine::package::PackageRuntime::reset();
    auto up = page->startRoutine(
        ResourceManagerYoo::Instance().InitAndDownload(EPlayMode::OfflinePlayMode, std::nullopt, nullptr));
    for (int i = 0; i < 600 && !up.done(); ++i) frames(1);
    ASSERT_TRUE(ResourceManagerYoo::Instance().IsReady());
    WebBannerManager::runner = [this]() -> engine::Component* { return page; };

    auto clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
    engine::Clock::install(clock);
    TimeControl::reset();
    TimeControl::setServerTime(kNow);
    auto event = [](int id, const char* type, int content) {
        return fmt::format(R"({{"id":{},"type":"{}","event_target_type":"Everyone","event_show_type":"All",
            "content_id":{},"view_start_at":{},"start_at":{},"end_at":{},"view_end_at":{},"banner_img":""}})",
                           id, type, content, kNow - 60, kNow - 60, kNow + 86400, kNow + 86400);
    };
    Response calendar;
    calendar.json = Json::parse("{\"event\":[" + event(1, "SeasonPass", 7) + "," + event(2, "SeasonalEvent", 8) + "]}");
    EventDataSet::EventLoaded(calendar);
    // The seasonal event's pass names a picture the package does not have.
    PassDataSet::InitModel(Json::parse(R"({"pass":{"model_contents":[],"model_contents_level":[],"model_season":[
        {"id":1,"content_id":7,"level_score":100,"banner_url":"pass_season_1"},
        {"id":3,"content_id":8,"level_score":100,"banner_url":"pass_season_none"}],"model_season_level":[]}})"));
    auto& panel = *page->_seasonPanel;
    auto& banner = *panel._bannerImage;

    page->onActivate(PagePass::MakeParam(true, 1));
    page->AfterActivate();
    frames(1);
    EXPECT_EQ(panel.currentType(), SeasonPassType::SeasonPass);
    EXPECT_FALSE(banner.gameObject().activeSelf()) << "the picture is still on its way";
    frames(5);
    ASSERT_TRUE(banner.gameObject().activeSelf()) << "left alone, the season pass's banner arrives";
    ASSERT_TRUE(banner.sprite());

    panel._toggleDic[SeasonPassType::SeasonPass].setOn(false);
    panel.OnChangeToggle(true, SeasonPassType::SeasonPass);
    panel._toggleDic[SeasonPassType::SeasonalEventPass].setOn(true);
    EXPECT_EQ(panel.currentType(), SeasonPassType::SeasonalEventPass);
    frames(5);
    EXPECT_FALSE(banner.gameObject().activeSelf()) << "the season pass's late banner is not shown for the event's";

    page->onDeactivate();
    WebBannerManager::runner = nullptr;
    EventDataSet::clear();
    ResourceManagerYoo::Instance().StandardDestroyCurrentPackage();
    engine::package::PackageRuntime::reset();
    engine::PreferenceStore::install(nullptr);
    TimeControl::reset();
    engine::Clock::install(nullptr);
}

// A season pass (1) and an abyss pass (5) running now, with the abyss open to the player or locked behind a stage
// the player has not reached.
void runningSeasonAndAbyssPasses(bool abyssUnlocked) {
    engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 0));
    TimeControl::reset();
    TimeControl::setServerTime(kNow);
    auto event = [](int id, const char* type, int content) {
        return fmt::format(R"({{"id":{},"type":"{}","event_target_type":"Everyone","event_show_type":"All",
            "content_id":{},"view_start_at":{},"start_at":{},"end_at":{},"view_end_at":{},"banner_img":""}})",
                           id, type, content, kNow - 60, kNow - 60, kNow + 86400, kNow + 86400);
    };
    Response calendar;
    calendar.json = Json::parse("{\"event\":[" + event(1, "SeasonPass", 7) + "," + event(2, "AbyssPass", 9) + "]}");
    EventDataSet::EventLoaded(calendar);
    PassDataSet::InitModel(Json::parse(R"({"pass":{"model_contents":[],"model_contents_level":[],"model_season":[
        {"id":1,"content_id":7,"level_score":100,"banner_url":"pass_season_1"},
        {"id":5,"content_id":9,"level_score":100,"banner_url":"pass_season_5"}],"model_season_level":[]}})"));
    ContentsDataSet::initModel(Json::parse(fmt::format(R"({{"contents_model_set":{{"model":[
        {{"id":59,"contents_type":"AbyssDungeon","unlock_type":"Stage","unlock_value":{},"is_active":true}}],
        "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
        "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}}}})",
                                                       abyssUnlocked ? 1 : 900)));
    ContentsDataSet::SetPlayerContents(
        Json::parse(fmt::format(R"({{"contents_list":"{}","tutorial_list":"","cutscene_list":""}})",
                                abyssUnlocked ? "59" : "")),
        false);
}

// The abyss pass shows its button to buy levels whatever the abyss's constants hold; every other pass hides it.
TEST_F(PagePassTest, TheAbyssPassAloneShowsItsLevelPurchase) {
    runningSeasonAndAbyssPasses(/*abyssUnlocked=*/true);
    AbyssDungeonDataSet::reset();  // an earlier test may have left the abyss's constants loaded
    ASSERT_FALSE(AbyssDungeonDataSet::GetConstModel()) << "the abyss's constants are not loaded here";
    auto& panel = *page->_seasonPanel;
    ASSERT_TRUE(panel.tBuyLvBtn);
    page->onActivate(PagePass::MakeParam(true, 5));
    page->AfterActivate();
    frames(1);
    EXPECT_EQ(panel.currentType(), SeasonPassType::AbyssPass);
    EXPECT_TRUE(panel.tBuyLvBtn->gameObject().activeSelf()) << "the abyss pass shows its level purchase";
    panel._toggleDic[SeasonPassType::SeasonPass].setOn(true);
    EXPECT_EQ(panel.currentType(), SeasonPassType::SeasonPass);
    EXPECT_FALSE(panel.tBuyLvBtn->gameObject().activeSelf()) << "another pass hides it";
    page->onDeactivate();
    EventDataSet::clear();
    TimeControl::reset();
    engine::Clock::install(nullptr);
}

// A season selector refused for its locked content puts the shown pass back on and draws it again. The season
// panel, too, makes its ten level rows with itself and draws its pass once the opening frame is over.
TEST_F(PagePassTest, ARefusedSeasonSelectorDrawsTheShownPassAgain) {
    runningSeasonAndAbyssPasses(/*abyssUnlocked=*/false);
    auto& panel = *page->_seasonPanel;
    EXPECT_EQ(panel.pooledRows(), 10);
    page->onActivate(PagePass::MakeParam(true, 1));
    page->AfterActivate();
    EXPECT_EQ(panel._titleText->text(), "") << "nothing is drawn in the frame the panel opens";
    frames(1);
    ASSERT_EQ(panel.currentType(), SeasonPassType::SeasonPass);
    const std::string title = panel._titleText->text();
    ASSERT_FALSE(title.empty());
    panel._titleText->setText("");
    panel._toggleDic[SeasonPassType::AbyssPass].setOn(true);
    EXPECT_EQ(panel.currentType(), SeasonPassType::SeasonPass);
    EXPECT_TRUE(panel._toggleDic[SeasonPassType::SeasonPass].isOn());
    EXPECT_FALSE(panel._toggleDic[SeasonPassType::AbyssPass].isOn());
    EXPECT_EQ(panel._titleText->text(), title) << "the season pass is drawn again";
    page->onDeactivate();
    EventDataSet::clear();
    TimeControl::reset();
    engine::Clock::install(nullptr);
}

// The raid pass counts down to an hour before the raid season's start while it has not started, and to an hour
// before its end once it runs: the season closes to the player in its last hour. A moment already past shows "-".
TEST_F(PagePassTest, TheRaidPassCountsDownToAnHourBeforeTheSeasonsStartOrEnd) {
    engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 0));
    TimeControl::reset();
    TimeControl::setServerTime(kNow);
    foundation::Locale::localeDataSet("COMMON.DAY||d");
    auto* raid = engine::Layouts::open<PanelPassRaid>("missions/Panel-PassRaid", host.get());
    ASSERT_NE(raid, nullptr);
    raid->OnCreate();
    const struct {
        const char* state;
        int64_t startAt, endAt;
        const char* shown;
    } cases[] = {
        {"notStarted", kNow + 7200, kNow + 86400 * 3, "0d 01:00:00"},
        {"running", kNow - 60, kNow + 7200, "0d 01:00:00"},
        {"running", kNow - 60, kNow + 1800, "-"},
    };
    for (const auto& c : cases) {
        RaidDataSet::SetRaidSeason(
            Json::parse(fmt::format(R"({{"id":1,"raid_id":1,"state":"{}","start_at":{},"close_at":{},"end_at":{}}})",
                                    c.state, c.startAt, c.endAt, c.endAt)));
        raid->OnActivate();
        EXPECT_EQ(raid->_remainTimeText->text(), c.shown) << c.state << " " << c.endAt - kNow;
        raid->OnDeactivate();
    }
    RaidDataSet::RaidSeason = nullptr;
    TimeControl::reset();
    engine::Clock::install(nullptr);
}

// A build for the market that sells no gold track shows no purchase on any pass panel, the raid pass's included.
TEST_F(PagePassTest, ABuildThatSellsNoGoldTrackShowsNoPurchaseOnAnyPassPanel) {
    auto before = foundation::Setting::buildType;
    foundation::Setting::buildType = foundation::BuildType::china;
    auto* pass = engine::Layouts::open<PagePass>("missions/Page-Pass", host.get());
    auto* raid = engine::Layouts::open<PanelPassRaid>("missions/Panel-PassRaid", host.get());
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(raid, nullptr);
    pass->onCreate();
    raid->OnCreate();
    foundation::Setting::buildType = before;
    for (PanelPassBase* panel :
         {static_cast<PanelPassBase*>(&*pass->_seasonPanel), static_cast<PanelPassBase*>(&*pass->_contentsPanel),
          static_cast<PanelPassBase*>(raid)}) {
        EXPECT_FALSE(panel->_purchaseBtn->gameObject().activeSelf()) << panel->gameObject().name();
        EXPECT_FALSE(panel->_purchaseCompleteObj->activeSelf()) << panel->gameObject().name();
    }
}

}  // namespace

}  // namespace panel_period_mission_test
