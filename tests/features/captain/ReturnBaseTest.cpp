/*
 * Drives CaptainLogic::returnBase through Comm and the HTTP client, with an in-process handler
 * playing the server. A test scripts the fixture's status, reply and message, starts the return,
 * pumps frames, then checks the recorded request fields and the player and captain data sets. Much
 * of that state is static, so the fixture resets it before and after each test. One test follows
 * an accepted return, the other two refusals.
 */
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace return_base_test {

using namespace features;
using engine::Json;

namespace {

// Has no behaviour of its own; it is there because Comm::init takes a component.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

/// The return to base against scripted replies.
class ReturnBaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        foundation::Comm::reset();
        PlayerDataSet::reset();
        CaptainDataSet::reset();
        CaptainLogic::reset();
        // The refusal test ends with the sync stopped, and a static flag would carry that into
        // whichever test runs next.
        PlayerStageInfo::SyncStop = false;
        UIManager::isTutorialReturnChk = false;
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        root = engine::GameObject::create("Game");
        auto* runner = &root->addComponent<Runner>();
        foundation::Comm::init(*runner);
        foundation::Comm::setSite(foundation::CommType::main, "http://game.test/game/");
        foundation::LoadingManager::createIn(*root);
        // The handler reads the fixture's members when a request arrives, not when it is
        // installed, so a test can change the status or message between two calls.
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            // Overwritten by each request: only the last one can be inspected.
            sent = r.fields;
            engine::InProcessHttpClient::Reply reply;
            reply.status = status;
            // Both texts are pasted in unescaped, so reply has to be valid JSON and message must
            // hold no quotes.
            reply.body = status == 200 ? R"({"response":)" + this->reply + "}" : R"({"message":")" + message + R"("})";
            return reply;
        }));
        // The return_count of 0 is what makes the return in the first test the account's first.
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":3,"return_count":0,"max_stage":80}})"));
        PlayerDataSet::SetPlayerStageInfoGameStart(
            Json::parse(R"({"player":{"id":7},"player_sync_data":{"player_id":7,"stage":80,"mana":"5000"}})"));
    }
    void TearDown() override {
        engine::HttpClient::install(nullptr);
        PlayerStageInfo::SyncStop = false;
        UIManager::isTutorialReturnChk = false;
        PlayerDataSet::reset();
        CaptainDataSet::reset();
        CaptainLogic::reset();
        foundation::Comm::reset();
        engine::PreferenceStore::install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> root;
    engine::HttpPairs sent;
    std::string reply = "{}", message;
    int status = 200;
};

TEST_F(ReturnBaseTest, TheRequestCarriesTheProgressThenTheStageLeftAndTheReplyResetsIt) {
    reply = R"({"player":{"id":7,"level":4,"return_count":1,"max_stage":1},
        "player_stage_info":{"player_id":7,"stage":1,"mana":"3000","metal":"0"},
        "player_return":{"player_id":7,"last_return_at":1000,"pioneer_start_at":1000},
        "result":[{"type":"Acquire","target":"Magicite","reward_id":0,"amount":480}]})";
    int done = 0;
    CaptainLogic::returnBase(1, 80, false, [&] { ++done; });
    // Read before any frame is pumped: the sync is held from the call itself, while the reply is
    // still to come.
    EXPECT_TRUE(PlayerStageInfo::SyncStop);
    EXPECT_TRUE(UIManager::isTutorialReturnChk);  // the account's first return
    frames(5);
    ASSERT_EQ(done, 1);
    // The progress comes first; the transport keeps one field of a name, so "stage" carries the stage left.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent.front(), (std::pair<std::string, std::string>{"stage", "80"}));
    EXPECT_EQ(sent.back(), (std::pair<std::string, std::string>{"is_tutorial", "False"}));
    // Indexed from the end, which is why the size is asserted first.
    EXPECT_EQ(sent[sent.size() - 2], (std::pair<std::string, std::string>{"return_type", "1"}));
    EXPECT_FALSE(PlayerStageInfo::SyncStop);
    // The stage falls from the fixture's 80 to the reply's 1; the 480 below comes from the reply's
    // Magicite row.
    EXPECT_EQ(PlayerDataSet::getPlayerStageInfo()->GetStage(), 1);
    EXPECT_EQ(PlayerDataSet::getPlayer()->return_count, 1);
    EXPECT_EQ(PlayerDataSet::playerReturn()->last_return_at, 1000);
    EXPECT_EQ(CaptainDataSet::returnMagicite, BBNumber(480));
}

TEST_F(ReturnBaseTest, ARefusalKeepsTheProgressAndOnlyTheCoolTimeLetsTheSyncGoOn) {
    status = 406;
    message = "return_cannot_get_reward";
    expectErrors();
    int done = 0;
    CaptainLogic::returnBase(0, 80, false, [&] { ++done; });
    frames(5);
    // The completion belongs to an accepted return; a refused one must not run it.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(PlayerStageInfo::SyncStop);
    EXPECT_EQ(PlayerDataSet::getPlayerStageInfo()->GetStage(), 80);
    // A stage the server rejects means the progress is not to be trusted: the sync stays stopped.
    message = "stage_error";
    // SyncStop was just seen to be false, so the true below can only come from this second
    // refusal, still with status 406.
    CaptainLogic::returnBase(0, 80, false, nullptr);
    frames(5);
    EXPECT_TRUE(PlayerStageInfo::SyncStop);
}

}  // namespace

}  // namespace return_base_test
