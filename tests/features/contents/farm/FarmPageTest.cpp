// The farm page's rules: how a land's picture is chosen from its record, the order of the seeds offered, the plan of
// sowing every empty land, the assist limits, when a crop is ripe, the client's stage windows, the durations shown,
// and the land views and crop bubble built from their layouts.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "features/contents/farm/FarmInstall.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmLandViews.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"
#include "support/GameServerFixture.h"

namespace farm_page_test {

using namespace features;
using engine::Json;

namespace {

constexpr int64_t kNow = 1767218390;

/// Type 1 at quality 1 grows 100 + 200 + 300 s; type 2 at quality 2 has stage times 600, 600, 2400 (3600 s in
/// all); type 3 at quality 1 has an inactive first stage.
const char* kTables = R"({"farm_model_set":{
  "const":[{"field":"assist_in_watering","value":"4"},{"field":"assist_in_fertilizing","value":"6"},
           {"field":"self_water_count","value":"1"},{"field":"friend_water_count","value":"2"},
           {"field":"friend_max_count","value":"5"},{"field":"water_reduce_time","value":"3661"}],
  "boss_monster":[],"boss_stage":[],"boss_seed_drop":[],
  "seed":[{"id":10101,"state":1,"quality":1,"stage_time":100,"is_active":1},
          {"id":10102,"state":2,"quality":1,"stage_time":200,"is_active":1},
          {"id":10103,"state":3,"quality":1,"stage_time":300,"is_active":1},
          {"id":20201,"state":1,"quality":2,"stage_time":600,"is_active":1},
          {"id":20202,"state":2,"quality":2,"stage_time":600,"is_active":1},
          {"id":20203,"state":3,"quality":2,"stage_time":2400,"is_active":1},
          {"id":30101,"state":1,"quality":1,"stage_time":100,"is_active":0},
          {"id":40301,"state":1,"quality":3,"stage_time":100,"is_active":1}],
  "fruit":[],"steal_seed":[],"weight_factor":[],"seed_synthesize":[],
  "level":[{"id":1,"unlock_land_count":3}],"level_exp":[],"shop":[],
  "boss_mileage_reward":[],"boss_monthly_reward":[],"boss_reward_content":[]}})";

/// What every fixture here stands on: the tables above, a player, a still clock at kNow and no stage windows kept;
/// leave() takes it all down again.
struct FarmWorld {
    static void enter() {
        engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000));
        foundation::TimeControl::setServerTime(kNow);
        FarmDataSet::InitModel(Json::parse(kTables));
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":100,"level":20}})"));
        FarmLandStageWindowCache::ByLandIndex.clear();
    }
    static void leave() {
        FarmDataSet::ClearPlayerFarmPage();
        PlayerDataSet::ClearSessionPlayerForAccountSwitch();
        FarmLandStageWindowCache::ByLandIndex.clear();
        engine::Clock::install(nullptr);
    }
};

class FarmPageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The countdowns are read whole seconds after the server time is set: a clock that moves on its own would
        // now and then cross a second between the two.
        FarmWorld::enter();
    }
    void TearDown() override {
        FarmWorld::leave();
        EngineTest::TearDown();
    }
    static void apply(const std::string& json) { FarmDataSet::ApplyFarmResponse(Json::parse(json), false); }
    static Ref<PlayerFarmLand> land(const std::string& json) {
        return foundation::Bean::makeBean<PlayerFarmLand>(Json::parse(json));
    }
};

TEST_F(FarmPageTest, ReduceDurationsNameOnlyTheUnitsTheyHave) {
    // The units and the boost banner are the game's own words: texts the servers lay over the packaged ones, under
    // any key, leave them as they stand.
    foundation::Locale::localeDataSet(
        "FARM.DURATION_HOUR||{0}h\nFARM.DURATION_MINUTE||{0}m\nFARM.DURATION_SECOND||{0}s\nFARM.BUFF_ACTIVE||Boost "
        "({0})");
    EXPECT_EQ(PageWorldmapFarm::BuffBannerText().rfind("桂月丰穰生效中(", 0), 0u) << PageWorldmapFarm::BuffBannerText();
    const std::pair<int, const char*> cases[] = {{0, "0秒"},         {-5, "0秒"},          {59, "59秒"},
                                                 {60, "1分钟"},      {61, "1分钟1秒"},     {3600, "1小时"},
                                                 {3601, "1小时1秒"}, {3660, "1小时1分钟"}, {3661, "1小时1分钟1秒"}};
    for (auto& [seconds, text] : cases)
        EXPECT_EQ(PageWorldmapFarm::FormatFarmReduceDurationSeconds(seconds), text) << seconds;
}

TEST_F(FarmPageTest, ALandsPictureFollowsItsRecordInOrder) {
    struct Case {
        const char* land;
        int state;
        const char* why;
    };
    // Stage times of 20201..20203: 600, 600, 2400; planted long enough ago only where said.
    const Case cases[] = {
        {R"({"land_index":1})", 0, "no seed"},
        {R"({"land_index":1,"seed_id":20201,"harvested":1})", 0, "harvested"},
        {R"({"land_index":1,"seed_id":20200,"plant_at":1767214790})", 3, "the whole growth has passed"},
        {R"({"land_index":1,"seed_id":20200,"plant_at":1767218000,"status":"  RiPe "})", 3, "a ripe status"},
        {R"({"land_index":1,"seed_id":20202,"plant_at":1767218000})", 2, "the seed's own stage digit"},
        {R"({"land_index":1,"seed_id":20200,"stage_begin_at":0,"stage_end_at":0})", 1, "no window at all"},
        {R"({"land_index":1,"seed_id":20200,"stage_begin_at":1767217000,"stage_end_at":1767217600})", 2,
         "a window of stage 1's length that ended more than 3 s ago"},
        {R"({"land_index":1,"seed_id":20200,"stage_begin_at":1767217800,"stage_end_at":1767218389})", 1,
         "a window of stage 1's length that ends within 3 s"},
        {R"({"land_index":1,"seed_id":20200,"stage_begin_at":1767216000,"stage_end_at":1767218400})", 3,
         "a window of stage 3's length"},
    };
    for (auto& c : cases) EXPECT_EQ(PageWorldmapFarm::GetFarmlandSeedState(land(c.land).get()), c.state) << c.why;
}

TEST_F(FarmPageTest, TheClosestStagePrefersTheLowerOnATieAndSkipsAShortFirstStage) {
    // Type 1, quality 1: 100, 200, 300. 150 s lies as near to 100 as to 200.
    EXPECT_EQ(PageWorldmapFarm::BestStageByClosestDuration(1, 1, 150, 1, 3), 1);
    EXPECT_EQ(PageWorldmapFarm::BestStageByClosestDuration(1, 1, 260, 1, 3), 3);
    EXPECT_EQ(PageWorldmapFarm::BestStageByClosestDuration(1, 1, 260, 3, 1), 3) << "from past to: from, kept in 1..3";
    EXPECT_EQ(PageWorldmapFarm::BestStageByClosestDuration(9, 9, 260, 2, 3), 2) << "no rows: the first stage";
    // A 120 s window is nearest to stage 1, but stage 1 (100 s) is shorter than it: stage 2 is inferred.
    auto l = land(R"({"seed_id":10100,"stage_begin_at":1000,"stage_end_at":1120})");
    EXPECT_EQ(PageWorldmapFarm::InferGrowthPhaseFromServerSegmentDuration(l.get()), 2);
}

TEST_F(FarmPageTest, TheBubbleOffersLockedAtlasLinesFirstAndPlantAllFillsTheEmptyLandsInThatOrder) {
    // Line 101 has an unlocked atlas page; lines 202 and 403 have none. 30101 is inactive, 10102 is no first stage.
    apply(R"({"atlas_list_all":[{"chain_id":10101,"stage_list":[{"seed_id":10101,"state":1,"is_unlocked":1}]}],
      "seed_list":[{"seed_id":10101,"count":4},{"seed_id":20201,"count":2},{"seed_id":30101,"count":9},
                   {"seed_id":10102,"count":3},{"seed_id":40301,"count":0},{"seed_id":40301,"count":5}],
      "land_list":[{"land_index":1},{"land_index":2,"seed_id":10101},{"land_index":3},{"land_index":4}],
      "player_farm":{"player_id":100,"level":1}})");
    std::vector<int> order;
    for (auto& s : PageWorldmapFarm::GetSortedBubbleSeeds()) order.push_back(s->seed_id);
    EXPECT_EQ(order, (std::vector<int>{40301, 20201, 10101})) << "locked lines by quality, then the unlocked one";
    EXPECT_EQ(PageWorldmapFarm::GetPlantableEmptyLandIndexes(), (std::vector<int>{1, 3}))
        << "land 4 is past the three unlocked lands";
    auto plan = PageWorldmapFarm::BuildPlantAllPlan();
    ASSERT_EQ(plan.size(), 1u) << "the first seed covers both empty lands";
    EXPECT_EQ(plan[0].SeedId, 40301);
    EXPECT_EQ(plan[0].LandIndexes, (std::vector<int>{1, 3}));
}

TEST_F(FarmPageTest, PlantAllSplitsTheLandsBetweenSeedsByCount) {
    apply(R"({"seed_list":[{"seed_id":20201,"count":2},{"seed_id":10101,"count":5}],
      "land_list":[{"land_index":1},{"land_index":2},{"land_index":3}],"player_farm":{"player_id":100,"level":1}})");
    auto plan = PageWorldmapFarm::BuildPlantAllPlan();
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].SeedId, 20201);
    EXPECT_EQ(plan[0].LandIndexes, (std::vector<int>{1, 2}));
    EXPECT_EQ(plan[1].SeedId, 10101);
    EXPECT_EQ(plan[1].LandIndexes, (std::vector<int>{3}));
}

// A batch button's cooldown counts the frame of its tap: its dimming starts to clear in that frame, and the button
// takes a tap again from the first frame that begins with the half second spent.
TEST_F(FarmPageTest, ABatchCooldownCountsItsTapsFrameAndFreesTheFrameAfterItsHalfSecond) {
    installKit();
    installFarm();
    auto canvas = testing_support::makeUiCanvas();
    auto* page = engine::Layouts::open<PageWorldmapFarm>("farm/Page-Worldmap_Farm", canvas.get());
    ASSERT_TRUE(page);
    page->onCreate();
    apply(R"({"seed_list":[{"seed_id":10101,"count":5}],"land_list":[{"land_index":1},{"land_index":2}],
      "player_farm":{"player_id":100,"level":1}})");
    expectErrors();  // no servers here: the sowing itself is refused
    auto& fill = *page->imgPlant_cd;
    frames(1, 0.1);
    page->OnClickPlantAll();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.8f) << "the tap's frame counts";
    frames(3, 0.1);
    EXPECT_NEAR(fill.fillAmount(), 0.2f, 1e-5f);
    frames(1, 0.1);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.f);
    page->OnClickPlantAll();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.f) << "the frame that spends the half second still holds the button";
    frames(1, 0.1);
    page->OnClickPlantAll();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.8f) << "the next frame takes the tap and starts a new cooldown";
}

TEST_F(FarmPageTest, AssistLimitsFallBackFromTheRecordToTheConstants) {
    EXPECT_EQ(PageWorldmapFarm::AssistDailyLimit(true), 4) << "no record: the constant";
    apply(R"({"assist_limit":{"assist_in_watering":7,"assist_in_fertilizing":0,"assist_in_fertilization":3},
              "assist_daily":{"help_water_used":9,"help_fertilize_used":1}})");
    EXPECT_EQ(PageWorldmapFarm::AssistDailyLimit(true), 7);
    EXPECT_EQ(PageWorldmapFarm::AssistDailyLimit(false), 3) << "the other spelling of the record";
    EXPECT_EQ(PageWorldmapFarm::GetMyAssistRemainCount(true), 0) << "never negative";
    EXPECT_EQ(PageWorldmapFarm::GetMyAssistRemainCount(false), 2);
    apply(R"({"assist_limit":{"assist_in_watering":0,"assist_in_fertilizing":0,"assist_in_fertilization":0}})");
    EXPECT_EQ(PageWorldmapFarm::AssistDailyLimit(false), 6) << "both record values 0: the constant";
}

TEST_F(FarmPageTest, ACropRipensWhenItsGrowthLessItsReductionsHasPassed) {
    // 20200's line grows 3600 s; 600 s watered and 600 s fertilised away leave 2400 s.
    auto at = [&](int64_t ago, int water, int fertilize) {
        return land(
            fmt::format(R"({{"seed_id":20200,"plant_at":{},"water_reduce_total":{},"fertilize_reduce_total":{}}})",
                        kNow - ago, water, fertilize));
    };
    EXPECT_FALSE(FarmCropBubble::IsLandTotalGrowRemainingZero(at(2399, 600, 600).get()));
    EXPECT_TRUE(FarmCropBubble::IsLandTotalGrowRemainingZero(at(2400, 600, 600).get()));
    EXPECT_TRUE(FarmCropBubble::IsLandTotalGrowRemainingZero(at(1, 5000, 0).get())) << "reductions past the total";
    EXPECT_FALSE(FarmCropBubble::IsLandTotalGrowRemainingZero(at(0, 5000, 0).get())) << "at least one second";
    EXPECT_EQ(
        FarmCropBubble::GetRemainingFruitFromLand(land(R"({"remaining_fruit":-1,"pending_fruit_count":5})").get()), 5);
    EXPECT_EQ(FarmCropBubble::GetRemainingFruitFromLand(land(R"({"remaining_fruit":2,"pending_fruit_count":5})").get()),
              2);
}

TEST_F(FarmPageTest, AClientStageWindowIsKeptUntilThreeSecondsAfterItsEnd) {
    auto l = land(R"({"land_index":2,"seed_id":20200,"growth_id":7,"stage_begin_at":10,"stage_end_at":20})");
    FarmLandStageWindowCache::SetSynthetic(2, 7, 20200, 1, kNow - 600, kNow - 2, 10, 20);
    int64_t begin = 0, end = 0;
    EXPECT_TRUE(FarmLandStageWindowCache::TryGetSynthetic(l.get(), 1, begin, end)) << "ended 2 s ago";
    EXPECT_EQ(end, kNow - 2);
    EXPECT_FALSE(FarmLandStageWindowCache::TryGetSynthetic(l.get(), 2, begin, end)) << "another stage";
    FarmLandStageWindowCache::SetSynthetic(2, 7, 20200, 1, kNow - 600, kNow - 4, 10, 20);
    EXPECT_FALSE(FarmLandStageWindowCache::TryGetSynthetic(l.get(), 1, begin, end)) << "ended 4 s ago";
    FarmLandStageWindowCache::SetSynthetic(2, 7, 20200, 1, kNow, kNow + 60, 10, 20);
    auto moved = land(R"({"land_index":2,"seed_id":20200,"growth_id":7,"stage_begin_at":10,"stage_end_at":30})");
    EXPECT_FALSE(FarmLandStageWindowCache::TryGetSynthetic(moved.get(), 1, begin, end)) << "a new server window";
}

/// The land views and the bubble from their layouts.
class FarmPageViewsTest : public FarmPageTest {
protected:
    void SetUp() override {
        FarmPageTest::SetUp();
        installKit();
        installFarm();
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        // Where the farm atlas is missing, its missing pictures are the only error lines allowed.
        if (_onlyMissingFarmPictures)
            for (auto& line : takeErrors())
                EXPECT_NE(line.find("UIAtlas_Farm_System.atlas] is NOT EXIST"), std::string::npos) << line;
        ui.reset();
        FarmPageTest::TearDown();
    }
    /// No farm atlas is loaded here: each picture asked of it is logged as missing, and nothing else may be.
    void expectMissingFarmPictures() {
        expectErrors();
        _onlyMissingFarmPictures = true;
    }
    std::shared_ptr<engine::GameObject> ui;

private:
    bool _onlyMissingFarmPictures = false;
};

TEST_F(FarmPageViewsTest, ALandCallsBackByItsLockAndRipeness) {
    expectMissingFarmPictures();
    auto* view = engine::Layouts::open<FarmFarmland>("farm/Slot-FarmFarmland", ui.get());
    ASSERT_TRUE(view);
    std::vector<std::string> calls;
    auto note = [&](const char* what) { return [&calls, what](FarmFarmland&) { calls.push_back(what); }; };
    view->Init(3, note("click"), note("harvest"), note("lock"), note("steal"));
    view->SetSeedState(3, 10103, true, false);
    EXPECT_TRUE(view->tBubble_mature->gameObject().activeSelf());
    view->SetLock(true);
    view->OnClickMatureBubble();
    view->SetLock(false);
    view->OnClickMatureBubble();
    view->SetMatureHarvestEnabled(false);
    view->SetMatureStealEnabled(true);
    view->OnClickMatureBubble();
    view->SetMatureStealEnabled(false);
    view->OnClickMatureBubble();
    view->SetSeedState(2, 10103, true, false);
    EXPECT_FALSE(view->tBubble_mature->gameObject().activeSelf()) << "only a ripe crop shows the bubble";
    view->OnClickMatureBubble();
    EXPECT_EQ(calls, (std::vector<std::string>{"lock", "harvest", "steal", "click", "click"}));
    EXPECT_TRUE(view->tImg_Select->gameObject().activeSelf());
    view->SetLock(true);
    EXPECT_FALSE(view->tImg_Select->gameObject().activeSelf()) << "locking drops the selection";
}

TEST_F(FarmPageViewsTest, ACropFlashesOnlyWhenItsStageChanges) {
    expectMissingFarmPictures();
    auto* view = engine::Layouts::open<FarmFarmland>("farm/Slot-FarmFarmland", ui.get());
    ASSERT_TRUE(view);
    auto& crop = *view->tFarm_Crops;
    crop.SetState(3, 10103, true, false);
    crop.SetState(3, 10103, true, false);
    EXPECT_EQ(crop.flashCount(), 1);
    auto* flash = crop.tFlash->getComponent<engine::ParticleSystem>();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->isPlaying()) << "a new stage flashes";
    crop.PlayCollectSuccessEffect();
    auto* burst = crop.tParticleSystem->getComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->isPlaying()) << "a harvest bursts";
    EXPECT_TRUE(crop.bubble_mature->activeSelf());
    crop.SetState(7, 10103, false, true);
    EXPECT_EQ(crop.state(), 3) << "above 3 draws the ripe crop";
    EXPECT_TRUE(crop.protectCover->activeSelf());
    crop.Harvest();
    EXPECT_EQ(crop.flashCount(), 2);
    for (auto* image : crop.crops.all()) EXPECT_FALSE(image->gameObject().activeSelf());
    EXPECT_FALSE(crop.protectCover->activeSelf());
    crop.SetState(-1, 0, false, false);
    EXPECT_EQ(crop.state(), 0);
}

// Each growing stage plays its own idle from its start; an empty land stands still, and a land shown again picks up
// its stage's idle.
TEST_F(FarmPageViewsTest, ACropIdlesByItsStageAndAnEmptyLandStandsStill) {
    expectMissingFarmPictures();
    auto* view = engine::Layouts::open<FarmFarmland>("farm/Slot-FarmFarmland", ui.get());
    ASSERT_TRUE(view);
    auto& crop = *view->tFarm_Crops;
    ASSERT_NE(crop.crop_Animator.get(), nullptr) << "the land's layout carries the stage animator";
    auto& animator = *crop.crop_Animator;
    auto* crops = animator.gameObject().find("crops");
    ASSERT_NE(crops, nullptr);
    for (int stage : {1, 2, 3}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        crop.SetState(stage, 10103, false, false);
        EXPECT_TRUE(animator.enabled());
        EXPECT_TRUE(animator.currentState(0).isName("Crop" + std::to_string(stage)));
        animator.advance(0.3f);
        EXPECT_GT(crops->localScale().y, 1.0f) << "the crop moves in its idle";
    }
    crop.Harvest();
    EXPECT_FALSE(animator.enabled()) << "an empty land has no idle";
    crop.SetState(2, 10103, false, false);
    view->gameObject().setActive(false);
    view->gameObject().setActive(true);
    EXPECT_TRUE(animator.enabled());
    EXPECT_TRUE(animator.currentState(0).isName("Crop2")) << "shown again, the stage's idle plays on";
}

TEST_F(FarmPageViewsTest, TheBubbleCountsTheWholeGrowthFirstAndKeepsTheStageCountdownOnceChosen) {
    foundation::Locale::localeDataSet(
        "FARM.SEED_GROWTH_TOTAL_TIME||total {0}\nFARM.SEED_GROWTH_STAGE_TIME||stage {0}\n"
        "FARM.CURRENT_REMAINING_FRUIT||fruit {0}");
    apply(R"({"player_farm":{"player_id":100,"level":1,"water_count":10,"fertilize_count":0}})");
    auto* bubble = engine::Layouts::open<FarmCropBubble>("farm/Panel-FarmCropBubble", ui.get());
    ASSERT_TRUE(bubble);
    bubble->Init(nullptr, nullptr, nullptr, nullptr);
    bubble->ShowHaveCropBubble();
    // Stage 1 of 20200 (600 s), its server window over ten minutes ago, planted 700 s ago, watered once.
    auto l = land(R"({"land_index":2,"seed_id":20200,"growth_id":3,"plant_at":1767217690,"water_self_used":1,
                      "stage_begin_at":1767216000,"stage_end_at":1767217790})");
    bubble->BindCropRuntime(l.get(), "", 1, true);
    EXPECT_TRUE(bubble->showsTotalProgress());
    EXPECT_EQ(bubble->stageEndAt() - bubble->stageBeginAt(), 600) << "a client window of the stage's length";
    EXPECT_EQ(bubble->crop_Countdown->text(), "total " + foundation::TimeControl::getSecondsToStr(2900));
    EXPECT_EQ(bubble->water_count->text(), "0") << "one own watering of one allowed on this land";
    EXPECT_FALSE(bubble->tBtn_water->interactable);
    bubble->OnClickToggleProgressMode();
    EXPECT_EQ(bubble->crop_Countdown->text(), "stage " + foundation::TimeControl::getSecondsToStr(600));
    bubble->BindCropRuntime(l.get(), "", 1, false);
    EXPECT_FALSE(bubble->showsTotalProgress()) << "a refresh keeps the stage countdown";
    EXPECT_EQ(FarmLandStageWindowCache::ByLandIndex.count(2), 1u);
    bubble->BindCropRuntime(l.get(), "", 2, false);
    EXPECT_TRUE(bubble->showsTotalProgress()) << "stage 2 always counts the whole growth";
    bubble->OnClickToggleProgressMode();
    EXPECT_TRUE(bubble->showsTotalProgress());
    EXPECT_FALSE(bubble->tBtn_change->interactable);
    auto ripe = land(R"({"land_index":2,"seed_id":20200,"remaining_fruit":-1,"pending_fruit_count":5})");
    bubble->BindCropRuntime(ripe.get(), "", 3, false);
    EXPECT_FALSE(bubble->crop_Countdown->gameObject().activeSelf());
    EXPECT_EQ(bubble->fruit_Count->text(), "fruit 5");
}

TEST_F(FarmPageViewsTest, SowSlotsShowOnlyRealSeedsAndIgnoreSlotsPastTheEnd) {
    expectMissingFarmPictures();
    auto* bubble = engine::Layouts::open<FarmCropBubble>("farm/Panel-FarmCropBubble", ui.get());
    ASSERT_TRUE(bubble);
    bubble->Init(nullptr, nullptr, nullptr, nullptr);
    int sown = 0;
    bubble->BindSowCrop(0, 10101, 3, "icon_resultitem_2810_0_1", [&](int id) { sown = id; });
    bubble->BindSowCrop(1, 0, 3, "icon_resultitem_2810_0_1", [&](int id) { sown = id; });
    bubble->BindSowCrop(7, 10101, 3, "icon_resultitem_2810_0_1", [&](int) { sown = -1; });
    bubble->HideUnusedSowSlots(2);
    EXPECT_TRUE(bubble->farmSowCrops[0].gameObject().activeSelf());
    EXPECT_FALSE(bubble->farmSowCrops[1].gameObject().activeSelf()) << "seed 0";
    EXPECT_FALSE(bubble->farmSowCrops[4].gameObject().activeSelf());
    bubble->farmSowCrops[1].OnClickSowCrop();
    EXPECT_EQ(sown, 0);
    bubble->farmSowCrops[0].OnClickSowCrop();
    EXPECT_EQ(sown, 10101);
}

}  // namespace

namespace {

/// The farm's scenery from the page's layout, laid out on the screen and created as the page creates it.
class FarmStageViewTest : public FarmPageViewsTest {
protected:
    void SetUp() override {
        FarmPageViewsTest::SetUp();
        openScreen();
        page = engine::Layouts::open<PageWorldmapFarm>("farm/Page-Worldmap_Farm", ui.get());
        ASSERT_TRUE(page);
        stage = page->tPageWorldmapFarmStage.get();
        // The page creates its scenery: without that the scenery has no touch area and no view to go back to.
        page->onCreate();
        frames(2);
        centre = stage->_totalRect->worldRect().center();
    }
    PageWorldmapFarm* page = nullptr;
    PageWorldmapFarmStage* stage = nullptr;
    engine::Vec2 centre{};
};

TEST_F(FarmStageViewTest, TheWheelAndTwoFingersZoomWithinTheBounds) {
    stage->ApplyScaleDelta(0.95f);
    engine::Input::injectWheel(60);  // one notch
    frames(1);
    EXPECT_FLOAT_EQ(stage->scale(), 2.0f) << "1.95 and one notch stop at the largest zoom";
    stage->ResetView();
    EXPECT_FLOAT_EQ(stage->scale(), 1.0f);
    // Two fingers 100 apart, then 200: only the growth after the first frame counts.
    engine::Input::injectTouchDown(1, centre);
    engine::Input::injectTouchDown(2, {centre.x + 100, centre.y});
    frames(1);
    EXPECT_TRUE(stage->isPinching());
    EXPECT_FLOAT_EQ(stage->scale(), 1.0f);
    engine::Input::injectTouchMove(2, {centre.x + 200, centre.y});
    frames(1);
    EXPECT_NEAR(stage->scale(), 1.3f, 1e-4);
    engine::Input::injectTouchUp(2, {centre.x + 200, centre.y});
    engine::Input::injectTouchUp(1, centre);
    frames(2);
    EXPECT_FALSE(stage->isPinching());
}

TEST_F(FarmStageViewTest, TheStagesHarvestReminderFollowsWhetherAnyOwnLandIsRipe) {
    // Land 2 was sown more than the 3600 s its seed grows; land 1 only just.
    apply(R"({"player_farm":{"player_id":100},"land_list":[{"land_index":1,"seed_id":20200,"plant_at":1767218000},
        {"land_index":2,"seed_id":20200,"plant_at":1767214000}]})");
    page->RefreshFarmHarvestTipsState();
    EXPECT_TRUE(FarmDataSet::IsMyFarmRiped());
    apply(R"({"land_list":[{"land_index":1,"seed_id":20200,"plant_at":1767218000},{"land_index":2}]})");
    page->RefreshFarmHarvestTipsState();
    EXPECT_FALSE(FarmDataSet::IsMyFarmRiped()) << "the last ripe land harvested: the reminder goes";
}

// The level panel's counters show the farm's counts in plain digits, a negative one as 0; the experience reads over
// at least 1 when the level row asks for none.
TEST_F(FarmStageViewTest, TheLevelPanelShowsTheCountsInPlainDigits) {
    apply(R"({"player_farm":{"player_id":100,"level":1,"exp":1234,"token_count":5,"water_count":1200,
        "fertilize_count":-3}})");
    page->RefreshFarmViewMode();
    page->RefreshFarmLevelUI();
    EXPECT_FALSE(page->isVisiting());
    EXPECT_EQ(page->Text_waterCount->text(), "1200");
    EXPECT_EQ(page->Text_manurecCount->text(), "0");
    EXPECT_EQ(page->Text_PowerCount->text(), "1/1") << "no experience asked: the exp is held at 1 over 1";
    EXPECT_EQ(page->Text_waterTime->text(), "1小时1分钟1秒");
}

// On a friend's farm the page itself hides only the bubble's shovel; the privilege card goes with the own farm's
// group of the layout, and the bubble's seed bag stays (its tap does nothing there).
TEST_F(FarmStageViewTest, AVisitedFarmHidesOnlyTheShovelAndItsGroupsDecideTheRest) {
    ASSERT_TRUE(page->tFarmCrop_Bubble);
    ASSERT_TRUE(page->Btn_farmPrivilege);
    auto& bubble = *page->tFarmCrop_Bubble;
    auto& privilege = page->Btn_farmPrivilege->gameObject();
    struct Case {
        int owner;
        bool visiting;
    };
    for (auto c : {Case{200, true}, Case{100, false}}) {
        FarmDataSet::ApplyFarmPage(Json::parse(fmt::format(R"({{"player_farm":{{"player_id":{}}}}})", c.owner)));
        page->RefreshFarmViewMode();
        ASSERT_EQ(page->isVisiting(), c.visiting);
        EXPECT_EQ(bubble.tBtn_shovel->gameObject().activeSelf(), !c.visiting);
        EXPECT_TRUE(bubble.Btn_warehouse->gameObject().activeSelf()) << "owner " << c.owner;
        EXPECT_TRUE(privilege.activeSelf()) << "owner " << c.owner << ": not hidden by the page itself";
        EXPECT_EQ(privilege.activeInHierarchy(), !c.visiting) << "owner " << c.owner << ": its group decides";
    }
}

TEST_F(FarmStageViewTest, ADragPansWithinTheBoundsAndStopsWithTheInput) {
    auto start = stage->_totalRect->anchoredPosition();
    stage->PanBy({2000, 0});
    EXPECT_FLOAT_EQ(stage->_totalRect->anchoredPosition().x, 1000) << "the bounds hold the content";
    stage->_dragBoundsMin = {1000, 1000};
    stage->_dragBoundsMax = {-1000, -1000};
    stage->PanBy({-5000, 0});
    EXPECT_FLOAT_EQ(stage->_totalRect->anchoredPosition().x, -1000) << "swapped bounds still hold";
    stage->ResetView();
    EXPECT_FLOAT_EQ(stage->_totalRect->anchoredPosition().x, start.x);
    // One finger on the scenery drags it; turning the input off stops the drag for good.
    engine::Input::injectTouchDown(1, centre);
    frames(1);
    EXPECT_TRUE(stage->isDragging());
    engine::Input::injectTouchMove(1, {centre.x + 40, centre.y});
    frames(1);
    EXPECT_FLOAT_EQ(stage->_totalRect->anchoredPosition().x, start.x + 40);
    stage->SetInputEnabled(false);
    EXPECT_FALSE(stage->isDragging());
    stage->SetInputEnabled(true);
    engine::Input::injectTouchMove(1, {centre.x + 90, centre.y});
    frames(1);
    EXPECT_FLOAT_EQ(stage->_totalRect->anchoredPosition().x, start.x + 40) << "re-enabling does not resume";
    engine::Input::injectTouchUp(1, {centre.x + 90, centre.y});
    frames(2);
    // A finger that lands outside the scenery moves nothing.
    engine::Input::injectTouchDown(3, {-50, -50});
    frames(1);
    EXPECT_FALSE(stage->isDragging());
    engine::Input::injectTouchUp(3, {-50, -50});
    frames(1);
}

}  // namespace

// Sowing every empty land sends one request a seed, each after the reply of the one before, and leaves the stage
// windows the client keeps for its lands to their own checks: only a single sowing forgets its land's window.
class FarmPlantAllTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        FarmWorld::enter();
    }
    void TearDown() override {
        FarmWorld::leave();
        ScriptedServerTest::TearDown();
    }
};

TEST_F(FarmPlantAllTest, EachSeedIsSentAfterTheReplyOfTheOneBeforeAndNoWindowIsForgotten) {
    installKit();
    installFarm();
    auto canvas = testing_support::makeUiCanvas();
    auto* page = engine::Layouts::open<PageWorldmapFarm>("farm/Page-Worldmap_Farm", canvas.get());
    ASSERT_TRUE(page);
    page->onCreate();
    FarmDataSet::ApplyFarmResponse(
        Json::parse(R"({"seed_list":[{"seed_id":20201,"count":2},{"seed_id":10101,"count":5}],
          "land_list":[{"land_index":1},{"land_index":2},{"land_index":3}],"player_farm":{"player_id":100,"level":1}})"),
        false);
    FarmLandStageWindowCache::SetSynthetic(3, 5, 10101, 1, kNow - 10, kNow + 90, 0, 0);
    expectErrors();  // the crops' pictures are not packed here
    page->OnClickPlantAll();
    settle();
    ASSERT_EQ(std::count(sent.begin(), sent.end(), "farm/plant"), 2);
    EXPECT_NE(formOf("farm/plant").find("seed_id=10101"), std::string::npos) << formOf("farm/plant");
    EXPECT_EQ(FarmLandStageWindowCache::ByLandIndex.count(3), 1u);
    canvas.reset();
}

}  // namespace farm_page_test
