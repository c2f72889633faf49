#include <gtest/gtest.h>

#include "app/StartupTables.h"
#include "engine/device/PlatformServices.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/platform/AmbriskManager.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/startup/logic/StartFlow.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/session/Comm.h"
#include "foundation/session/CommEvent.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace start_flow_test {

using namespace foundation;
using startup::StartFlow;
using startup::StartFlowLogin;

namespace {
class Runner : public engine::Component {
    COMPONENT(Runner)
protected:
    void update() override { platform::PluginManager::update(); }
};

/// The two login phases against a scripted pair of servers: each action answers from a table the test fills, and
/// every action is recorded in order.
class StartFlowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        expectErrors();  // failing steps write error lines by design
        for (auto reset : {&Comm::reset, &ZVManager::reset, &StartFlowLogin::reset, &Lock::reset, &MM::reset,
                           &Setting::reset, &platform::AmbriskManager::reset, &CommEvent::reset})
            reset();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        BuildConfig::clear();
        BuildConfig::parse("service_url=http://svc.test/service\nclient_key=secret-key\nlog_url=\ntracking_url=\n");
        SettingInfo::rebuild();
        Setting::init({.uid = "device-1"}, "ChineseSimplified");
        root = engine::GameObject::create("Start");
        runner = &root->addComponent<Runner>();
        engine::PlatformServices::reset();
        platform::PluginManager::reset();
        platform::PluginManager::mb = runner;
        platform::SocialPlatformManager::init();
        Comm::init(*runner);
        LoadingManager::createIn(*root);
        engine::HttpClient::install(
            std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) { return serve(r); }));
        inits.clear();
        StartFlowLogin::modelInitializer().clear();
        for (auto key : {"hero", "stage", "shop"})
            StartFlowLogin::modelInitializer().set(key, [this, key = std::string(key)](const engine::Json& j) {
                if (j.contains("broken")) engine::fail("unreadable");
                inits.push_back(key);
            });
        StartFlowLogin::playerMainRows() = {
            {"player", [this](const engine::Json& r) { playerName = r["player"]["name"].asText(); }},
            {"none", [](const engine::Json&) { Lock::end(LockKey::start_flow); }}};

        replies["zv/gate/info"] = R"({"server":[{"idx":1,"state":1,"game_url":"http://game.test/game/"}],)"
                                  R"("provider":{"limit_version":"","recom_version":""}})";
        replies["auth/login/ambrisk"] = R"({"time":1767225600,"timezone":8,"user_id":42,"cs_id":"CS1"})";
        replies["model/list"] = R"({"model":[{"key":"hero","checksum":3},{"key":"stage","checksum":5},)"
                                R"({"key":"shop","checksum":2}]})";
        replies["model/detail_multi"] = R"({"hero":{"h":1},"stage":{"s":1},"shop":{"x":1}})";
        replies["player/main"] = R"({"player":{"name":"Ada"}})";
    }
    void TearDown() override {
        // The plug-in host is this test's runner, gone with the test: a later test must not start waits on it.
        platform::PluginManager::reset();
        engine::HttpClient::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        BuildConfig::clear();
        SettingInfo::rebuild();
        StartFlowLogin::modelInitializer().clear();
        StartFlowLogin::playerMainRows().clear();
        EngineTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const engine::HttpRequest& r) {
        auto path = r.url.substr(r.url.find(".test/") + 6);
        auto action = path.substr(path.find('/') + 1);
        actions.push_back(action);
        fields[action] = r.fields;
        engine::InProcessHttpClient::Reply reply;
        if (auto s = statuses.find(action); s != statuses.end()) reply.status = s->second;
        if (failFirst[action] > 0) {
            --failFirst[action];
            reply.status = 500;
        }
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : std::string("{}")) + "}";
        return reply;
    }
    /// Runs a phase to its end (or for at most ten seconds of frames).
    bool run(engine::Routine phase) {
        auto handle = runner->startRoutine(std::move(phase));
        for (int i = 0; i < 600 && !handle.done(); ++i) frames(1);
        return handle.done();
    }
    std::string field(const std::string& action, const std::string& name) {
        for (auto& [n, v] : fields[action])
            if (n == name) return v;
        return "<absent>";
    }

    std::shared_ptr<engine::GameObject> root;
    Runner* runner = nullptr;
    std::map<std::string, std::string> replies;
    std::map<std::string, int> statuses, failFirst;
    std::vector<std::string> actions, inits;
    std::map<std::string, engine::HttpPairs> fields;
    std::string playerName;
};
}  // namespace

TEST_F(StartFlowTest, AFirstLoginRunsEveryStepInOrderAndASecondUsesTheCachedTables) {
    // The download's line gives the engine's seconds it took: at least the frame its reply came in.
    double loadSeconds = -1;
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        constexpr std::string_view mark = "Model Load End - time : ";
        if (auto at = line.find(mark); at != std::string_view::npos)
            loadSeconds = std::stod(std::string(line.substr(at + mark.size())));
    });
    ASSERT_TRUE(run(StartFlow::phase1()));
    EXPECT_EQ(Comm::site(CommType::main), std::optional<std::string>("http://game.test/game/"));
    EXPECT_EQ(field("zv/gate/info", "client_key"), "secret-key");
    ASSERT_TRUE(run(StartFlow::phase2()));
    EXPECT_FALSE(StartFlow::failed);
    EXPECT_EQ(actions, (std::vector<std::string>{"zv/gate/info", "auth/login/ambrisk", "zv/user/check", "model/list",
                                                 "model/detail_multi", "player/main"}));
    EXPECT_EQ(field("model/detail_multi", "key"), "hero,stage,shop");
    EXPECT_NE(field("auth/login/ambrisk", "json"), "<absent>") << "the publisher's login data";
    EXPECT_EQ(field("auth/login/ambrisk", "country"), "<absent>") << "no country before the geo-IP reply";
    EXPECT_EQ(Setting::user_id, 42);
    EXPECT_EQ(playerName, "Ada");
    EXPECT_EQ(CSave::getModelChecksum("stage"), 5);
    engine::Log::unlisten(listener);
    EXPECT_GE(loadSeconds, 1.0 / 60) << "the download's time is the engine's, frame by frame";

    // The same device logs in again: the tables come from the store, and the tick handlers are not doubled.
    // The home entry of the session before ran its once-a-session steps; this session runs them again.
    actions.clear();
    inits.clear();
    UIManager::noticeChecked = UIManager::idleChecked = UIManager::researchChecked = UIManager::trainingChecked = true;
    UIManager::isFirstInPageChk = false;
    features::InAppLogic::changeIsAbleInduce(true);
    ASSERT_TRUE(run(StartFlow::phase1()));
    ASSERT_TRUE(run(StartFlow::phase2()));
    for (bool flag : {UIManager::noticeChecked, UIManager::idleChecked, UIManager::researchChecked,
                      UIManager::trainingChecked, !UIManager::isFirstInPageChk, features::InAppLogic::IsAbleInduce()})
        EXPECT_FALSE(flag) << "a new session starts its home entry afresh";
    EXPECT_EQ(actions, (std::vector<std::string>{"zv/gate/info", "auth/login/ambrisk", "zv/user/check", "model/list",
                                                 "player/main"}));
    EXPECT_EQ(inits, (std::vector<std::string>{"hero", "stage", "shop"}));
    EXPECT_EQ(MM::count(MMKey::DailyTimerTick, false), 2u)
        << "the version re-check and the server-time check, once each";
    EXPECT_EQ(MM::count(MMKey::DailyTimerComplete, false), 1u);
}

TEST_F(StartFlowTest, StaleOrBrokenTablesAreDownloadedAndAMissingOneIsReported) {
    CSave::setModelChecksum("hero", 3);
    CSave::setModelData("hero", R"({"broken":true})");  // a cached text its data set cannot read
    CSave::setModelChecksum("stage", 0);
    CSave::setModelData("stage", R"({"s":1})");  // a checksum of 0 never matches, even the server's 0
    replies["model/list"] = R"({"model":[{"key":"hero","checksum":3},{"key":"stage","checksum":0},)"
                            R"({"key":"shop","checksum":2},{"key":"pet","checksum":1}]})";
    replies["model/detail_multi"] = R"({"hero":{"h":1},"stage":{"s":1},"pet":{}})";
    int alerts = 0;
    Comm::hooks().showSystemPopup = [&](const std::string&, std::function<void()>) { ++alerts; };
    ASSERT_TRUE(run(StartFlow::phase1()));
    ASSERT_TRUE(run(StartFlow::phase2()));
    EXPECT_EQ(field("model/detail_multi", "key"), "hero,stage,shop,pet");
    EXPECT_EQ(inits, (std::vector<std::string>{"hero", "stage"})) << "shop is missing from the batch";
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(CSave::getModelChecksum("shop"), 0);
    EXPECT_EQ(CSave::getModelChecksum("pet"), 1) << "a table without initialiser is still cached";
    EXPECT_EQ(playerName, "Ada") << "the other tables are applied and the login goes on";
    Comm::hooks() = {};
}

TEST_F(StartFlowTest, AFailedStepStopsThePhaseInsteadOfEnteringWithoutAPlayer) {
    struct Case {
        std::string action;
        int status;
    };
    for (auto c : {Case{"auth/login/ambrisk", 0}, Case{"model/list", 500}, Case{"model/detail_multi", 0},
                   Case{"player/main", 503}}) {
        statuses = {{c.action, c.status}};
        actions.clear();
        playerName.clear();
        StartFlowLogin::reset();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        ASSERT_TRUE(run(StartFlow::phase1()));
        ASSERT_TRUE(run(StartFlow::phase2())) << c.action << " must not leave the phase waiting";
        EXPECT_TRUE(StartFlow::failed) << c.action;
        EXPECT_EQ(actions.back(), c.action);
        EXPECT_TRUE(playerName.empty());
        EXPECT_FALSE(Lock::onLock(LockKey::start_flow));
        EXPECT_FALSE(Lock::onLock(LockKey::ModelDataRequest));
    }
}

TEST_F(StartFlowTest, ABanStopsTheLoginAndARefusedPublisherLoginIsReported) {
    std::optional<UserBan> ban;
    StartFlowLogin::hooks().showUserBanPopup = [&](const UserBan& b) { ban = b; };
    replies["auth/login/ambrisk"] = R"({"time":1767225600,"user_ban":{"type":4,"name":"Ada","end_at":0}})";
    ASSERT_TRUE(run(StartFlow::phase1()));
    EXPECT_FALSE(run(StartFlow::phase2())) << "the ban leaves the login waiting: its popup only quits";
    ASSERT_TRUE(ban);
    EXPECT_EQ(ban->type, 4);
    Lock::reset();

    bool refused = false;
    StartFlowLogin::hooks().showAmbriskLoginFailedPopup = [&] { refused = true; };
    replies["auth/login/ambrisk"] = R"({"time":1767225600,"ambrisk_result":0})";
    ASSERT_TRUE(run(StartFlow::phase2()));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(StartFlowLogin::WasLastGameServerLoginAborted);
    StartFlowLogin::hooks() = {};
}

TEST_F(StartFlowTest, OnlyTheLatestPlayerDataRequestCounts) {
    Comm::setSite(CommType::main, "http://game.test/game/");
    int applied = 0;
    StartFlowLogin::playerMainRows() = {{"player", [&](const engine::Json&) { ++applied; }}};
    StartFlowLogin::gameServerData();
    StartFlowLogin::gameServerData();
    frames(3);
    EXPECT_EQ(actions.size(), 2u);
    EXPECT_EQ(applied, 1) << "the reply of the first request is stale";

    failFirst["player/main"] = 1;
    Lock::start(LockKey::start_flow);
    StartFlowLogin::gameServerData();
    StartFlowLogin::gameServerData();  // its success comes after the first's failure, which must change nothing
    frames(3);
    EXPECT_FALSE(StartFlowLogin::WasLastGameServerDataAborted);
    EXPECT_EQ(applied, 2);
}

// The whole download hands the tables to their data sets in the table's own order: down the first column of keys,
// then down the second. The guild war's key, which the war's own tables ask for, sits between the guild's.
TEST(StartFlowTables, TheInitialisersAreRegisteredInTheirFixedOrder) {
    auto saved = StartFlowLogin::modelInitializer();
    app::installModelInitializers();
    std::vector<std::string> keys;
    for (auto& [key, init] : StartFlowLogin::modelInitializer()) keys.push_back(key);
    StartFlowLogin::modelInitializer() = saved;
    std::vector<std::string> expected = {
        "player", "hero", "guild", "stage", "skill", "gacha", "arena", "tower", "level_tower", "party", "corvane",
        "facility", "engine", "familiar", "laboratory", "training", "captain", "equipment", "alchemy", "fly_island",
        "collection", "contents", "soul_dungeon", "mission", "raid", "friend", "carrying_effect", "shop", "pick_item",
        "random_item",
        // the second column
        "attendance", "idle_reward", "period_mission", "pass", "refferal", "wasteland", "adv_contents", "holiday_event",
        "event", "starry_coast", "relic", "guild_boss", "guild_cash_boss", "guild_mission", "gvg", "abyss_dungeon",
        "magicite_mine", "chat", "emblem", "bingo", "corvane_component", "version_hot_news", "pet", "farm", "ambrisk",
        "privilege", "gift_shop", "universal_collection", "rookie_king", "islands", "money_spent"};
    EXPECT_EQ(keys, expected);
}

}  // namespace start_flow_test
