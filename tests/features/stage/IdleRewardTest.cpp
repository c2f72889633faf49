/*
 * Checks the idle reward rules at three depths: the plain amount formula, the request and reply
 * cycle of IdleRewardLogic, and two popups that count time on screen. IdleRewardLogicTest answers
 * requests in process from its status and reply members, and the logic stores what comes back in
 * the static IdleRewardDataSet, where the tests read it. That state outlives a test, so the
 * fixture resets it both before and after. A request test sets the reply first, then calls the
 * logic, then runs frames so that the answer can arrive.
 */
#include <gtest/gtest.h>

#include "app/Features.h"
#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/logic/IdleRewardLogic.h"
#include "features/stage/screens/idle/PopupIdleRewardBase.h"
#include "features/stage/screens/idle/PopupIdleRewardBaseGetNow.h"
#include "features/startup/StartupInstall.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/EngineFixture.h"

namespace idle_reward_test {

using namespace features;
using engine::Json;

namespace {

// Magicite is 2 a second, times 1.1 for each level above the first: 100 s at level 3 give 200 x
// 1.21 = 242. Essence comes in whole units and is the same at levels 1 and 2: 3600 s give 9, while
// 399 s still give 0.
TEST(IdleRewardFormula, GrowsWithTimeAndLevel) {
    // Feature bonuses are static and outlast a test, so they are emptied before amounts are
    // compared with the bare formula.
    foundation::FeatureTypeManager::clear();
    struct Case {
        int64_t t;
        int level;
        double metal, magicite;
        int essence;
    };
    // Level 1 pays no metal; metal is t x (L-1) x 1500 x 2.2^(L-2) x (5L+1).
    for (auto c :
         {Case{0, 5, 0, 0, 0}, Case{3600, 1, 0, 7200, 9}, Case{399, 1, 0, 798, 0},
          Case{3600, 2, 3600.0 * 1500 * 11, 7200 * 1.1, 9}, Case{100, 3, 100.0 * 2 * 1500 * 2.2 * 16, 200 * 1.21, 0}}) {
        SCOPED_TRACE(c.t * 100 + c.level);
        auto a = IdleRewardDataSet::CalculateIdleRewardBase(c.t, c.level, true);
        // The tolerance is relative, because metal grows into the millions (3600 s at level 2 make
        // 59,400,000); the added 1e-9 leaves a margin where the expected amount is 0.
        EXPECT_NEAR(a.metal.toDouble(), c.metal, c.metal * 1e-6 + 1e-9);
        EXPECT_NEAR(a.magicite.toDouble(), c.magicite, c.magicite * 1e-6 + 1e-9);
        EXPECT_EQ(a.essence, c.essence);
    }
}

TEST(IdleRewardFormula, TheComebackIconFollowsTheStoreSwitch) {
    IdleRewardConstModel row;
    row.comeback_icon_view_taptap = 1;
    row.comeback_icon_view_ios = 0;
    EXPECT_FALSE(row.ShouldShowComebackIcon(0));  // the master switch is off
    row.comeback_icon_view = true;
    // With the master switch on, the number passed in decides: 0 is shown, 1 is hidden, and 42,
    // which neither setting above names, is shown.
    EXPECT_TRUE(row.ShouldShowComebackIcon(0));
    EXPECT_FALSE(row.ShouldShowComebackIcon(1));
    EXPECT_TRUE(row.ShouldShowComebackIcon(42));
}

// Has no behaviour of its own; it exists because Comm::init takes a component.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

class IdleRewardLogicTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        foundation::Comm::reset();
        foundation::MM::reset();
        IdleRewardDataSet::reset();
        IdleRewardLogic::reset();
        PlayerDataSet::reset();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        root = engine::GameObject::create("Game");
        auto* runner = &root->addComponent<Runner>();
        foundation::Comm::init(*runner);
        foundation::Comm::setSite(foundation::CommType::main, "http://game.test/game/");
        foundation::LoadingManager::createIn(*root);
        // The handler reads status and reply when a request comes in, so a test can change them
        // between two calls. It captures this, so it must not outlive the fixture.
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            // Keeps what follows "/game/", such as "idle_reward/page". The host cannot match by
            // mistake, since "game" is followed by a dot there.
            auto action = r.url.substr(r.url.find("/game/") + 6);
            sent.push_back(action);
            fields[action] = r.fields;
            engine::InProcessHttpClient::Reply reply;
            reply.status = status;
            // The local Reply hides the member of the same name, hence this->reply for the JSON
            // text.
            reply.body = status == 200 ? R"({"response":)" + this->reply + "}" : R"({"message":"lack_item"})";
            return reply;
        }));
        IdleRewardDataSet::InitModel(Json::parse(R"({"idle_reward_model_set":{"const":{"base_reward_time":28800,
            "base_min_limit_time":60,"base_adv_time_item":7200,"base_adv_count":2}}})"));
    }
    void TearDown() override {
        // The client goes first, because its handler points into this fixture.
        engine::HttpClient::install(nullptr);
        IdleRewardDataSet::reset();
        IdleRewardLogic::reset();
        PlayerDataSet::reset();
        foundation::MM::reset();
        foundation::Comm::reset();
        engine::PreferenceStore::install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> root;
    // Actions in the order they were sent; fields below keeps just the latest request of each
    // action.
    std::vector<std::string> sent;
    std::map<std::string, engine::HttpPairs> fields;
    std::string reply = "{}";
    int status = 200;
};

TEST_F(IdleRewardLogicTest, ACollectionStoresTheNewStateAndTheGainedLines) {
    reply = R"({"player_idle_reward_base":{"reward_at":500,"adv_count":0,"two_hours_item_count":1},
        "result":[{"type":"Acquire","target":"Magicite","reward_id":0,"amount":40}]})";
    int done = 0;
    IdleRewardLogic::BaseRewardItem(1, [&] { ++done; });
    frames(5);
    ASSERT_EQ(done, 1);
    // Indexing the map adds an empty entry for an action never sent, so this must hold before
    // front() is called.
    ASSERT_FALSE(fields["idle_reward/base_reward_item"].empty());
    EXPECT_EQ(fields["idle_reward/base_reward_item"].front().first, "count");
    EXPECT_EQ(IdleRewardDataSet::playerIdleRewardBase()->reward_at, 500);
    EXPECT_EQ(IdleRewardDataSet::BaseRewardList().size(), 1u);
}

TEST_F(IdleRewardLogicTest, ARefusalChangesNothingAndANewDayAsksForThePage) {
    IdleRewardDataSet::SetPlayerIdleRewardBase(Json::parse(R"({"reward_at":100,"two_hours_item_count":0})"));
    status = 406;
    expectErrors();
    int done = 0;
    IdleRewardLogic::BaseRewardItem(1, [&] { ++done; });
    frames(5);
    // A refused request does not run the callback, and the collection time stays at the 100 stored
    // before it.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(IdleRewardDataSet::playerIdleRewardBase()->reward_at, 100);
    status = 200;
    reply = R"({"player_idle_reward_base":{"reward_at":100,"adv_count":0}})";
    // The daily message alone triggers the request; no method of the logic is called for it.
    foundation::MM::pub(foundation::MMKey::DailyTimerComplete);
    frames(5);
    EXPECT_EQ(sent.back(), "idle_reward/page");
}

// The voyage log keeps counting once it is closed: its clock is left running, and a collection answered after the
// close starts the count again from the new collection time.
TEST_F(IdleRewardLogicTest, TheVoyageLogCountsOnAfterItCloses) {
    auto clock = std::make_shared<engine::ManualClock>();
    // The manual clock must be in place before the server time is read, because the times below
    // are offsets from now.
    engine::Clock::install(clock);
    installKit();
    startup::install();
    app::installFeatures();
    int64_t now = foundation::TimeControl::getCurrentServerTime();
    IdleRewardDataSet::SetPlayerIdleRewardBase(Json::parse("{\"reward_at\":" + std::to_string(now - 100) + "}"));
    auto holder = engine::GameObject::create("Holder");
    // Hides the fixture's root of the same name; this one is the popup's layout, kept under
    // holder.
    auto* root = engine::Layouts::load("stage/Popup-IdleReward_Base", holder.get());
    auto* popup = root ? root->getComponent<PopupIdleRewardBase>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(nullptr);
    EXPECT_EQ(popup->rewardTime(), 100);
    popup->onDeactivate();
    clock->advance(2);
    foundation::TickGenerator::tick();
    EXPECT_EQ(popup->rewardTime(), 102) << "the closed voyage log stopped its count";
    // The clock stands at now + 2 by this point, so a collection time of now + 1 must read as 1
    // second, not 102.
    reply = "{\"player_idle_reward_base\":{\"reward_at\":" + std::to_string(now + 1) + "}}";
    popup->OnClickGetBtn();
    frames(5);
    EXPECT_EQ(popup->rewardTime(), 1) << "the collection answered after the close did not restart the count";

    // The quick earning's advert wait counts on too once its popup is closed.
    IdleRewardDataSet::SetPlayerIdleRewardBase(Json::parse(
        "{\"reward_at\":" + std::to_string(now) + ",\"adv_refresh_tick_at\":" + std::to_string(now + 60) + "}"));
    auto* quickRoot = engine::Layouts::load("stage/Popup-IdleReward_GetNow", holder.get());
    auto* quick = quickRoot ? quickRoot->getComponent<PopupIdleRewardBaseGetNow>() : nullptr;
    ASSERT_NE(quick, nullptr);
    quick->onCreate();
    quick->onActivate(nullptr);
    // The refresh is due at now + 60 and the clock stands at now + 2, so 58 seconds remain; three
    // more seconds must change the text.
    std::string waiting = quick->_advTickText->plainText();
    quick->onDeactivate();
    clock->advance(3);
    foundation::TickGenerator::tick();
    EXPECT_NE(quick->_advTickText->plainText(), waiting) << "the closed quick earning stopped its advert wait";
    // The popups go on counting after they close, so they are destroyed before the tick generator
    // is reset and the manual clock removed. This test installed the clock itself, so it also
    // takes it out.
    holder.reset();
    foundation::TickGenerator::reset();
    engine::Clock::install(nullptr);
}

TEST_F(IdleRewardLogicTest, TheMaximumTimeBonusAddsSeconds) {
    EXPECT_EQ(IdleRewardDataSet::GetMaxRewardTime(), 28800);
    // The bonus arrives as text and is added as seconds: 28800 + 3600 = 32400.
    foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::Laboratory,
                                                   Json::parse(R"({"IncIdleRewardBaseMaxTime":"3600"})"));
    EXPECT_EQ(IdleRewardDataSet::GetMaxRewardTime(), 28800 + 3600);
    // The fixture's TearDown does not name this manager, so the bonus is removed here.
    foundation::FeatureTypeManager::clear();
}

}  // namespace

}  // namespace idle_reward_test
