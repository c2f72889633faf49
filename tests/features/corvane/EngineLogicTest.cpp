// The engine's step requests against scripted replies: the client takes the step's metal when the server confirms
// it, gives it back (announced as any metal gain) when the confirmed engine is not the next state, and reports what
// it spent to the publisher's tracking, a price beyond the int range at the int's bound.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/corvane/screens/engine/UIEngine.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UITutorialData.h"
#include "support/EngineFixture.h"

namespace engine_logic_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

class EngineRequestHost : public engine::Component {
    COMPONENT(EngineRequestHost)
};

class EngineLogicTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Comm::reset();
        MM::reset();
        FeatureTypeManager::clear();
        PlayerDataSet::reset();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        BuildConfig::set("tracking_url", "http://track.test/");
        root = engine::GameObject::create("GameMain");
        runner = &root->addComponent<EngineRequestHost>();
        Comm::init(*runner);
        Comm::setSite(CommType::main, "http://game.test/game/");
        LoadingManager::createIn(*root);
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            engine::InProcessHttpClient::Reply reply;
            if (r.url.find("track.test") != std::string::npos) {
                for (auto& [k, v] : r.fields)
                    if (k == "extend") tracked += v;
                reply.body = "{}";
                return reply;
            }
            reply.body = R"({"response":{"player_engine":)" + confirmed + "}}";
            return reply;
        }));
        EngineDataSet::InitModel(Json::parse(
            R"({"engine_model_set":{"engine_const":{"get_mana_time":3},
                "engine_model":[{"grade":1,"reinforce_count":100},{"grade":2,"reinforce_count":100}]}})"));
        PlayerDataSet::SetPlayerResource(Json::parse(R"({"essence":0})"));
        PlayerDataSet::SetPlayerStageInfoGameStart(Json::parse(R"({"player":{"id":12}})"));
        MM::sub(MMKey::PlusMetal, &onGain);
        gains = 0;
    }
    /// The engine screen, made on a canvas of its own under `ui`, as the game makes it.
    UIEngine* openEngineScreen(engine::GameObject& ui) {
        installKit();
        installCorvane();
        // The up button carries the tutorial's pointer, which the tutorial's own set-up registers in the game.
        if (!engine::ComponentRegistry::has(ObjTutorialIndicator::kClassName))
            engine::ComponentRegistry::add<ObjTutorialIndicator>();
        ui.addComponent<engine::RectTransform>().stretch();
        ui.addComponent<engine::Canvas>();
        auto* screen = engine::Layouts::open<UIEngine>("corvane/UI-Engine", &ui);
        if (screen) screen->onCreate();
        return screen;
    }
    void TearDown() override {
        EngineLogic::reset();
        engine::HttpClient::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        BuildConfig::set("tracking_url", "");
        EngineDataSet::clear();
        PlayerDataSet::reset();
        MM::reset();
        Comm::reset();
        EngineTest::TearDown();
    }
    static void onGain(const MM::Args&) { ++gains; }
    static inline int gains = 0;
    static void onWork() { ++works; }
    static inline int works = 0;
    std::shared_ptr<engine::GameObject> root;
    EngineRequestHost* runner = nullptr;
    std::string confirmed, tracked;
};

TEST_F(EngineLogicTest, AConfirmedStepCostsItsPriceAndAnUnexpectedOneGivesItBack) {
    struct Case {
        int reinforce;
        const char* confirmed;
        bool spent;
    };
    const Case cases[] = {{0, R"({"grade":1,"reinforce":1})", true},
                          {0, R"({"grade":1,"reinforce":0})", false},
                          {3, R"({"grade":1,"reinforce":3})", false}};
    // The handler settles the metal and says nothing of it in the log.
    std::vector<std::string> warnings;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        if (foundation::Log::severity(written, marked) != engine::LogLevel::Info) warnings.emplace_back(marked);
    });
    for (auto& c : cases) {
        EngineDataSet::SetPlayerEngine(Json::parse(R"({"grade":1,"reinforce":)" + std::to_string(c.reinforce) + "}"));
        BBNumber price = EngineDataSet::GetUpPrice(*EngineDataSet::playerEngine());
        auto resource = PlayerDataSet::playerResource();
        resource->setMetal(BBNumber(100000));
        confirmed = c.confirmed;
        gains = 0;
        bool called = false;
        EngineLogic::Reinforce(1, c.reinforce, [&] { called = true; });
        frames(30);
        EXPECT_TRUE(called) << c.confirmed;
        EXPECT_FALSE(EngineLogic::IsRequesting);
        EXPECT_NEAR(resource->Metal().toDouble(), 100000 - (c.spent ? price.toDouble() : 0), 0.01) << c.confirmed;
        EXPECT_EQ(gains, c.spent ? 0 : 1) << "the metal given back shows as a gain: " << c.confirmed;
    }
    engine::Log::unlisten(listener);
    EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());
}

TEST_F(EngineLogicTest, TheTrackingReportsAPriceBeyondTheIntRangeAtItsBound) {
    EngineDataSet::SetPlayerEngine(Json::parse(R"({"grade":1,"reinforce":60})"));
    ASSERT_GT(EngineDataSet::GetUpPrice(*EngineDataSet::playerEngine()).toDouble(), 3.0e9);
    PlayerDataSet::playerResource()->setMetal(BBNumber(1.0e15));
    confirmed = R"({"grade":1,"reinforce":61})";
    EngineLogic::Reinforce(1, 60, nullptr);
    frames(30);
    EXPECT_NE(tracked.find(R"("operation_type":"EngineReinforce")"), std::string::npos) << tracked;
    EXPECT_NE(tracked.find(R"("quantity_consumed":2147483647)"), std::string::npos) << tracked;
}

// One production a period of real time, the rest of the gathered time carried over and at most one production a
// frame; the stage's mana buff raises a production but not a battle skill's grant.
TEST_F(EngineLogicTest, TheEnginePaysOneProductionAFrameAndTheStageBuffRaisesOnlyTheProduction) {
    works = 0;
    MM::sub(MMKey::EngineWork, &onWork);
    // Grade 1 after two steps: 100 x 10^0 x 2^2 = 400 a production.
    EngineDataSet::SetPlayerEngine(Json::parse(R"({"grade":1,"reinforce":2})"));
    auto resource = PlayerDataSet::playerResource();
    resource->setMana(BBNumber::Zero);
    EngineLogic::AddManaTime = 0;
    EngineLogic::ProduceStep(2.5f, 3);
    EXPECT_EQ(resource->mana().toDouble(), 0) << "no production before a whole period";
    // A long pause: ten seconds at once pay one production in that frame and the rest in the frames after.
    EngineLogic::ProduceStep(7.5f, 3);
    EXPECT_EQ(resource->mana().toDouble(), 400);
    EXPECT_FLOAT_EQ(EngineLogic::AddManaTime, 7);
    EngineLogic::ProduceStep(0, 3);
    EngineLogic::ProduceStep(0, 3);
    EngineLogic::ProduceStep(0, 3);
    EXPECT_EQ(resource->mana().toDouble(), 1200);
    EXPECT_FLOAT_EQ(EngineLogic::AddManaTime, 1);
    EXPECT_EQ(works, 3);

    CombatMain::stageManaMetalBuffMode = true;
    CombatMain::stageManaBuffValue = 0.5f;
    EngineLogic::ProduceStep(2, 3);
    EXPECT_EQ(resource->mana().toDouble(), 1800) << "the buff makes a production 1.5 times one";
    EngineLogic::AddMana(2.5f);
    EXPECT_EQ(resource->mana().toDouble(), 2800) << "a skill grants 2.5 productions, the buff left out";
    EXPECT_EQ(works, 5);
    CombatMain::stageManaMetalBuffMode = false;
    CombatMain::stageManaBuffValue = 0;
}

// The production routine counts the frame it starts in: its first step adds that frame's time before it waits.
TEST_F(EngineLogicTest, TheProductionRoutineCountsTheFrameItStartsIn) {
    EngineDataSet::SetPlayerEngine(Json::parse(R"({"grade":1,"reinforce":0})"));
    auto resource = PlayerDataSet::playerResource();
    resource->setMana(BBNumber::Zero);
    frames(1, 0.25);
    auto routine = runner->startRoutine(EngineLogic::AddMana());
    EXPECT_FLOAT_EQ(EngineLogic::AddManaTime, 0.25f) << "the starting frame's time, at once";
    frames(11, 0.25);
    EXPECT_EQ(resource->mana().toDouble(), 100) << "twelve quarter seconds make the first production of a 3 s period";
    EXPECT_FLOAT_EQ(EngineLogic::AddManaTime, 0);
    routine.stop();
}

TEST_F(EngineLogicTest, TheUpButtonLooksUsableWheneverTheMetalCoversThePriceAlsoAtTheTopGrade) {
    auto ui = engine::GameObject::create("UI");
    auto* screen = openEngineScreen(*ui);
    ASSERT_NE(screen, nullptr);
    struct Case {
        int grade, reinforce;
        double metal;
        bool usable;
    };
    // The top grade's tap only tells the player so; the button's look follows the metal as on every grade.
    const Case cases[] = {{1, 0, 100000, true}, {1, 0, 10, false}, {2, 0, 1.0e25, true}, {2, 0, 10, false}};
    for (auto& c : cases) {
        EngineDataSet::SetPlayerEngine(
            Json::parse(fmt::format(R"({{"grade":{},"reinforce":{}}})", c.grade, c.reinforce)));
        PlayerDataSet::playerResource()->setMetal(BBNumber(c.metal));
        screen->BuildUp(false);
        EXPECT_EQ(screen->_upBtn->usableLook(), c.usable) << c.grade << " " << c.metal;
    }
    EXPECT_EQ(screen->_reinforceText->text(), "MAX");
}

TEST_F(EngineLogicTest, TheAutomaticSwitchTurnedOnWhileLockedGoesBackOffAndStoresTheModeOff) {
    auto ui = engine::GameObject::create("UI");
    auto* screen = openEngineScreen(*ui);
    ASSERT_NE(screen, nullptr);
    // A flag left on by an earlier account on this device: the switch put back off runs its handler, which stores
    // the mode off, so the mode does not start by itself once the content opens.
    EngineLogic::setAutoLevelUp(true);
    ASSERT_FALSE(ContentsDataSet::IsContentsUnlock(ContentsType::AutoReinforce));
    screen->_autoToggle->setOn(true);
    EXPECT_FALSE(screen->_autoToggle->isOn());
    EXPECT_FALSE(EngineLogic::isAutoLevelUp());
}

}  // namespace

}  // namespace engine_logic_test
