// The automatic component draw against scripted replies: it draws until the boxes are gone, a cancel ends it at the
// next cycle, a refused cycle ends it with the busy flag cleared and the screen told, and starting it again while a
// cycle is on its way leaves one draw running, not two; each end writes its log line. And the sale of the undecided
// draws, which always asks for the reward list.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/logic/CorvaneComponentLogic.h"
#include "features/corvane/screens/component/UIComponent.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/EngineFixture.h"

namespace corvane_component_logic_test {

using namespace features;
using namespace foundation;

namespace {

class ComponentDrawHost : public engine::Component {
    COMPONENT(ComponentDrawHost)
};

class CorvaneComponentLogicTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Comm::reset();
        MM::reset();
        Lock::reset();
        CorvaneComponentDataSet::clear();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        root = engine::GameObject::create("UIMain");
        runner = &root->addComponent<ComponentDrawHost>();
        Comm::init(*runner);
        Comm::setSite(CommType::main, "http://game.test/game/");
        LoadingManager::createIn(*root);
        MM::sub(MMKey::CorvaneComponentAutoResult, &onResult);
        results = 0;
        logListener = engine::Log::listen([this](engine::LogLevel, std::string_view marked) {
            auto line = foundation::Log::plain(marked);
            logged += line;
        });
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            ++sent;
            engine::InProcessHttpClient::Reply reply;
            reply.delaySeconds = delay;
            if (sent == refuseAt) {
                reply.status = 406;
                reply.body = R"({"message":"lack_corvane_component_box"})";
                return reply;
            }
            // Each cycle opens one box; the last one leaves none.
            boxes = std::max(0, boxes - 1);
            (void)r;
            reply.body =
                R"({"response":{"corvane_component_temp":[],"result":[{"type":"Consume","target":"ComponentBox",
                "reward_id":0,"amount":1,"bean":{"level":1,"box":)" +
                std::to_string(boxes) + "}}]}}";
            return reply;
        }));
        CorvaneComponentDataSet::SetPlayerComponent(engine::Json::parse(R"({"level":1,"box":3})"));
        // The game's table of reward receivers is not installed here: the box line is applied as it would be.
        ResultItem::setReceiver(ResultItem::Target::ComponentBox, [](ResultItem&, const engine::Json& bean) {
            CorvaneComponentDataSet::SetPlayerComponent(bean);
        });
    }
    void TearDown() override {
        engine::Log::unlisten(logListener);
        CorvaneComponentLogic::reset();
        engine::HttpClient::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        CorvaneComponentDataSet::clear();
        MM::reset();
        Comm::reset();
        EngineTest::TearDown();
    }
    static void onResult() { ++results; }
    static inline int results = 0;
    std::shared_ptr<engine::GameObject> root;
    ComponentDrawHost* runner = nullptr;
    int sent = 0, refuseAt = -1, boxes = 3;
    double delay = 0;
    int logListener = 0;
    std::string logged;
};

// Selling every undecided draw closes the inventory, tells the sale and opens the reward list with what the sale
// gained, also when it gained nothing (this reply only spends a box): the list is asked for either way.
TEST_F(CorvaneComponentLogicTest, SellingTheDrawsOpensTheRewardListAlsoWithNothingGained) {
    installKit();
    installCorvane();
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    auto* inventory = engine::Layouts::open<PopupComponentInventory>("corvane/Popup-Component_Inventory", ui.get());
    ASSERT_NE(inventory, nullptr);
    inventory->onCreate();
    CorvaneComponentDataSet::SetComponentTemp(
        engine::Json::parse(R"({"id":5,"type":"Gear","corvane_component_id":3,"grade":1,"level":1,"battle_power":1})"));
    static int sold;
    sold = 0;
    MM::sub(MMKey::CorvaneComponentSellTemp, +[] { ++sold; });
    inventory->_sellBtn->onClick();
    frames(10);
    EXPECT_FALSE(CorvaneComponentDataSet::IsExistTemp());
    EXPECT_EQ(sold, 1);
    // No screen manager runs here: the reward list asked for says so in the log.
    EXPECT_NE(logged.find("RewardList"), std::string::npos) << "the reward list was not asked for";
}

TEST_F(CorvaneComponentLogicTest, TheAutomaticDrawRunsUntilTheBoxesAreGone) {
    CorvaneComponentLogic::StartAutoPick(runner);
    frames(60 * 12);
    EXPECT_EQ(sent, 3) << "one box a cycle, then the empty box ends the draw";
    EXPECT_FALSE(CorvaneComponentDataSet::IsAutoPick);
    EXPECT_EQ(results, 4) << "after each cycle, and once more when it stops";
    EXPECT_FALSE(CorvaneComponentLogic::autoPickRunning());
    EXPECT_NE(logged.find("AutoPick : 박스 수량 부족"), std::string::npos) << logged;
}

TEST_F(CorvaneComponentLogicTest, ACancelTakesEffectAtTheNextCycle) {
    boxes = 100;
    CorvaneComponentDataSet::SetPlayerComponent(engine::Json::parse(R"({"level":1,"box":100})"));
    CorvaneComponentLogic::StartAutoPick(runner);
    frames(2);
    CorvaneComponentDataSet::IsAutoPick = false;  // the screen's cancel
    frames(60 * 4);
    EXPECT_EQ(sent, 1) << "the cycle in flight is applied, no further one is sent";
    EXPECT_FALSE(CorvaneComponentLogic::autoPickRunning());
    EXPECT_NE(logged.find("AutoPick : 취소됨"), std::string::npos) << logged;
}

TEST_F(CorvaneComponentLogicTest, ARefusedCycleEndsTheDrawAndFreesTheManualOne) {
    refuseAt = 2;
    expectErrors();  // the refusal is logged
    CorvaneComponentLogic::StartAutoPick(runner);
    frames(60 * 8);
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(CorvaneComponentDataSet::IsAutoPick);
    EXPECT_FALSE(Lock::onLock(LockKey::CorvaneComponentAuto)) << "the busy flag is cleared";
    EXPECT_EQ(results, 2);
    EXPECT_FALSE(CorvaneComponentLogic::autoPickRunning());
}

// A cycle waits on the busy flag, not on its reply: once the flag is clear the cycle goes on and tells the screen.
TEST_F(CorvaneComponentLogicTest, ACycleWaitsOnTheBusyFlag) {
    delay = 1000;
    CorvaneComponentLogic::StartAutoPick(runner);
    frames(10);
    EXPECT_EQ(results, 0) << "the reply is still out";
    Lock::end(LockKey::CorvaneComponentAuto);
    frames(2);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(sent, 1);
}

TEST_F(CorvaneComponentLogicTest, StartingAgainWithinACycleKeepsOneDraw) {
    boxes = 100;
    CorvaneComponentDataSet::SetPlayerComponent(engine::Json::parse(R"({"level":1,"box":100})"));
    CorvaneComponentLogic::StartAutoPick(runner);
    frames(2);
    CorvaneComponentDataSet::IsAutoPick = false;   // the screen's cancel
    CorvaneComponentLogic::StartAutoPick(runner);  // and a new start before the cycle is over
    frames(60 * 9);
    // One draw: a cycle every 1.8 seconds, so five or six in nine seconds, not twice that.
    EXPECT_LE(sent, 7);
    EXPECT_GE(sent, 4);
}

}  // namespace

}  // namespace corvane_component_logic_test
