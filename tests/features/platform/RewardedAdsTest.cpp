#include <gtest/gtest.h>

#include "engine/device/PlatformServices.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/platform/ads/AdsManager.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace rewarded_ads_test {

using namespace platform;

namespace {

/// A tracking SDK that keeps the names it was told.
struct Recorder : AttributionManager {
    // Borrowed, not owned: the fixture's logged vector must outlive this recorder, which is why
    // TearDown clears the tracking list before the fixture goes.
    std::vector<std::string>* names;
    explicit Recorder(std::vector<std::string>* n) : names(n) {}
    void LogEvent(const std::string& name) override { names->push_back(name); }
};

class Host : public engine::Component {
    COMPONENT(Host)
protected:
    void update() override { PluginManager::update(); }
};

// Walks one flow through idle, loading, ready, showing and idle again, trying calls that do not
// fit the current state on the way. Those must return false or leave the state as it was.
TEST(MediationRewardFlowTest, OnlyTheListedTransitionsChangeTheState) {
    MediationRewardFlow flow;
    EXPECT_FALSE(flow.TryBeginShow()) << "nothing to show while idle";
    EXPECT_TRUE(flow.TryBeginLoad());
    EXPECT_FALSE(flow.TryBeginLoad()) << "one load at a time";
    flow.DiscardReadyAd();
    EXPECT_TRUE(flow.IsLoading()) << "only a ready video is discarded";
    flow.MarkLoaded();
    EXPECT_TRUE(flow.IsReady());
    flow.MarkLoadFailed();
    EXPECT_TRUE(flow.IsReady()) << "a late failure does not undo a load";
    EXPECT_FALSE(flow.AcceptReward(true)) << "no reward outside a show";
    ASSERT_TRUE(flow.TryBeginShow());
    // An unverified reward is refused without using up the show's single acceptance, so the
    // verified one on the next line still counts.
    EXPECT_FALSE(flow.AcceptReward(false));
    EXPECT_TRUE(flow.AcceptReward(true));
    EXPECT_FALSE(flow.AcceptReward(true)) << "a second verification in the same show is ignored";
    // Accepting the reward does not end the show. The finished flag waits for CompleteShow, which
    // also returns the state to idle so that another load can begin.
    EXPECT_FALSE(flow.IsShowFinished);
    flow.CompleteShow();
    EXPECT_TRUE(flow.IsShowFinished);
    EXPECT_TRUE(flow.WasRewardVerified);
    EXPECT_EQ(flow.state(), FlowState::Idle);
    ASSERT_TRUE(flow.TryBeginLoad());
    flow.MarkLoaded();
    ASSERT_TRUE(flow.TryBeginShow());
    EXPECT_FALSE(flow.WasRewardVerified) << "a new show starts unverified";
}

/// The advert front with the stand-in SDK on a host object, frames of 1/30 s.
class RewardedAdsTest : public testing_support::EngineTest {
protected:
    // Resets come before the installs, so nothing left by an earlier test reaches the new store,
    // SDK and host.
    void SetUp() override {
        EngineTest::SetUp();
        // No screen manager runs here: the failure popup of a failed advert only writes an error line.
        expectErrors();
        UIManager::reset();
        engine::PlatformServices::reset();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        foundation::BuildConfig::clear();
        sdk = std::make_shared<engine::StandInAdMediation>();
        // Installed as the base type while sdk keeps the concrete one, so tests can set its
        // switches and read its counters during a run.
        engine::PlatformServices::install(std::shared_ptr<engine::AdMediationSdk>(sdk));
        root = engine::GameObject::create("Start");
        PluginManager::reset();
        PluginManager::mb = &root->addComponent<Host>();
        AdsManager::reset();
        features::AdvContentsDataSet::clear();
        logged.clear();
        // Replaces the whole list, so the recorder is the sole tracker and logged holds the event
        // names in the order sent.
        TrackingManager::_trackingManagerList() = {std::make_shared<Recorder>(&logged)};
    }
    void TearDown() override {
        TrackingManager::_trackingManagerList().clear();
        AdsManager::reset();
        PluginManager::reset();
        engine::PlatformServices::reset();
        engine::PreferenceStore::install(nullptr);
        UIManager::reset();
        EngineTest::TearDown();
    }
    // Gives null when the registered manager is of another type; the tests dereference the result
    // without checking.
    std::shared_ptr<MediationAdsManager> mediation() {
        return std::dynamic_pointer_cast<MediationAdsManager>(AdsManager::manager(AdsManagerType::Mediation));
    }
    // The counters add up over a test's shows, so a second show's result is read as a change from
    // the first.
    void show() {
        AdsManager::Show(AdType::Gacha, [this] { ++successes; }, [this] { ++failures; });
    }
    // The frame count is cut to a whole number: 0.5 s gives 15 frames and 16 s gives 480.
    void run(double seconds) { frames(static_cast<int>(seconds * 30), 1.0 / 30); }

    std::shared_ptr<engine::StandInAdMediation> sdk;
    std::shared_ptr<engine::GameObject> root;
    int successes = 0, failures = 0;
    std::vector<std::string> logged;
};

TEST_F(RewardedAdsTest, ARewardCountsOnlyWhenVerifiedAndThenClosed) {
    AdsManager::InitializeAfterConsent();
    run(0.5);
    ASSERT_EQ(mediation()->_initializationState, InitializationState::Initialized);
    EXPECT_TRUE(mediation()->_flow.IsReady()) << "one video is preloaded after the start";

    show();
    run(0.5);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(std::find(logged.begin(), logged.end(), "log_ad_mediation_success") != logged.end());
    EXPECT_TRUE(mediation()->_flow.IsReady()) << "the next video is loaded after the show";
    EXPECT_EQ(sdk->videos.front()->destroyed(), true) << "a shown video is destroyed";

    sdk->watchToEnd = false;
    show();
    run(0.5);
    EXPECT_EQ(successes, 1) << "closed early: no reward";
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(std::find(logged.begin(), logged.end(), "log_ad_end") != logged.end());
}

TEST_F(RewardedAdsTest, ASecondShowWhileOneRunsFailsAndLeavesTheFirstAlone) {
    AdsManager::InitializeAfterConsent();
    run(0.5);
    // The first show waits for a person who does not answer yet.
    engine::PlatformServices::Answer pending;
    // Keeps the answer callback instead of calling it, which holds the first show open until the
    // test answers.
    engine::PlatformServices::prompt = [&pending](const std::string&, const std::string&,
                                                  engine::PlatformServices::Answer a) { pending = std::move(a); };
    show();
    run(0.2);
    ASSERT_TRUE(pending);
    show();
    run(0.2);
    EXPECT_EQ(failures, 1) << "the overlapping request fails at once";
    EXPECT_TRUE(mediation()->_showRoutineActive) << "the running show is still on";
    EXPECT_TRUE(mediation()->_flow.IsShowing());
    // Answering now lets the first show finish with its own success, untouched by the refused
    // second request.
    pending("watched");
    run(0.5);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(mediation()->_showRoutineActive);
}

TEST_F(RewardedAdsTest, AStaleVideoIsReplacedWithinTheSameWait) {
    AdsManager::InitializeAfterConsent();
    run(0.5);
    ASSERT_EQ(sdk->videos.size(), 1u);
    auto* first = dynamic_cast<engine::RewardedVideo*>(sdk->videos[0].get());
    ASSERT_TRUE(first);
    // The stand-in's video has a validity flag a test may clear.
    sdk->videos[0]->destroy();
    show();
    run(0.5);
    EXPECT_EQ(successes, 1);
    // The preload and the replacement make two. More is allowed, since the end of the show may
    // already have asked for the next video.
    EXPECT_GE(sdk->loads, 2);
}

TEST_F(RewardedAdsTest, ALateLoadReplyIsThrownAwayAndTheShowTimesOut) {
    sdk->holdLoads = true;
    AdsManager::InitializeAfterConsent();
    run(0.5);
    ASSERT_TRUE(mediation()->_flow.IsLoading());
    show();
    run(16);
    EXPECT_EQ(failures, 1) << "no video within 15 s";
    EXPECT_FALSE(mediation()->_flow.IsReady());
    // Answers both held requests together: the preload given up on and the load asked for when the
    // show failed.
    sdk->releaseLoads();
    run(0.2);
    // The show's end asked for a new video; of the two answers only that one counts.
    ASSERT_EQ(sdk->videos.size(), 2u);
    EXPECT_TRUE(sdk->videos[0]->destroyed()) << "the late video is destroyed";
    EXPECT_FALSE(sdk->videos[1]->destroyed());
    EXPECT_TRUE(mediation()->_flow.IsReady());
}

TEST_F(RewardedAdsTest, AStartStillRunningAfter15SecondsFailsTheShowButNotTheNextOne) {
    // 600 frames, or 20 s at 30 frames a second. The first run covers 480, past the 15 s wait; the
    // next adds 150, so the start is done before the second show.
    sdk->startFrames = 30 * 20;
    AdsManager::InitializeAfterConsent();
    show();
    run(16);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(mediation()->_initializationState, InitializationState::Initializing) << "the start goes on";
    run(5);
    show();
    run(0.5);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(sdk->starts, 1);
}

// Nothing is initialized and no frame runs, so the success cannot have come from the mediation
// SDK. The second call shows that empty callbacks are accepted and that the click is still logged.
TEST_F(RewardedAdsTest, WithTheAdsRemovedSuccessIsImmediate) {
    features::AdvContentsDataSet::SetPlayerAdv(engine::Json::parse(R"({"adv_removed":1})"));
    AdsManager::Show(AdType::ShopInApp, [this] { ++successes; }, nullptr);
    EXPECT_EQ(successes, 1) << "in the same call";
    AdsManager::Show(AdType::ShopInApp, nullptr, nullptr);
    EXPECT_EQ(logged, (std::vector<std::string>{"ad_button_click", "ad_button_click"}));
}

TEST_F(RewardedAdsTest, TheWatchdogEndsAShowThatNeverCloses) {
    AdsManager::InitializeAfterConsent();
    run(0.5);
    engine::PlatformServices::prompt = [](const std::string&, const std::string&, engine::PlatformServices::Answer) {};
    show();
    // Long frames count one second each, so 180 s of watching take 180 frames however slow they are.
    auto longest = engine::Time::maximumDeltaTime;
    // Raised above the 5 s step used below. The value is static, so the old one is put back before
    // the last checks.
    engine::Time::maximumDeltaTime = 10;
    frames(170, 5.0);
    EXPECT_EQ(failures, 0);
    // 170 counted seconds stay under the limit of 180; 15 more make 185 and pass it.
    frames(15, 5.0);
    engine::Time::maximumDeltaTime = longest;
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(mediation()->_showRoutineActive);
}

}  // namespace

}  // namespace rewarded_ads_test
