/*
 * Checks how the gate's replies choose a server, allow a version and bring the language's texts,
 * with an in-process HTTP client in place of a network. The client answers from `replies`, keyed
 * by the path after /service/, and notes each path in `actions` and each locale field in
 * `locales`. A test of a request therefore calls ZVManager, lets frames() carry the answer back
 * and then compares what was asked. Server lists need no request here: they are handed straight to
 * successGetAllServiceData().
 */
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Setting.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ZVManager.h"
#include "support/EngineFixture.h"

namespace zvmanager_test {

using namespace foundation;

namespace {
class Host : public engine::Component {
    COMPONENT(Host)
};

class ZVManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZVManager::reset();
        Comm::reset();
        Lock::reset();
        Setting::reset();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        root = engine::GameObject::create("Start");
        Comm::init(root->addComponent<Host>());
        Comm::setSite(CommType::service, "http://svc.test/service/");
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            // The 9 is the length of "/service/" and skips it, which leaves a key such as
            // zv/gate/info/update.
            actions.push_back(r.url.substr(r.url.find("/service/") + 9));
            for (auto& [name, value] : r.fields)
                if (name == "locale") locales.push_back(value);
            engine::InProcessHttpClient::Reply reply;
            // An action without a prepared reply gets an empty object, and asking count() first
            // keeps operator[] from adding an entry for it.
            reply.body = replies.count(actions.back()) ? replies[actions.back()] : "{}";
            return reply;
        }));
    }
    void TearDown() override {
        // The client goes first, because its handler writes into this fixture.
        engine::HttpClient::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        ZVManager::reset();
        Comm::reset();
        Lock::reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> root;
    std::vector<std::string> actions;
    std::vector<std::string> locales;
    std::map<std::string, std::string> replies;
};
}  // namespace

// Compared as text, 1.2.10 would fall below 1.2.9; as numbers 10 beats 9. The last case fixes that
// a client version of two parts is let through, even against 9.9.9.
TEST(ZVVersionTest, PartsCompareAsNumbers) {
    struct Case {
        const char *client, *server;
        bool allowed;
    } cases[] = {{"1.2.10", "1.2.9", true}, {"1.3.0", "1.2.9", true},  {"1.2.9", "1.3.0", false},
                 {"1.2.9", "1.2.9", true},  {"0.9.9", "1.0.0", false}, {"1.2", "9.9.9", true}};
    for (auto& c : cases)
        EXPECT_EQ(ZVManager::checkVersion(c.client, c.server), c.allowed) << c.client << " " << c.server;
}

TEST_F(ZVManagerTest, TheLowestServerIsChosenAndStaysChosen) {
    Setting::gameUrl = "http://profile.test/game/";
    // The lock stands for a start flow in progress; handling the list must release it.
    Lock::start(LockKey::start_flow);
    ZVManager::successGetAllServiceData(engine::Json::parse(
        R"({"is_master":false,"server":[{"idx":3,"state":1,"game_url":"c/"},{"idx":1,"state":0,"game_url":"a/"},)"
        R"({"idx":2,"state":1,"game_url":"b/"}],"provider":{"limit_version":"1.2.0","recom_version":""},)"
        R"("locale":[{"locale":"chinesesimplified","checksum":5},{"locale":"chinesesimplified","checksum":9}]})"));
    EXPECT_FALSE(Lock::onLock(LockKey::start_flow));
    // The smallest idx wins, whatever the order in the list and the state: of 3, 1 and 2 it is 1,
    // though its state is 0.
    EXPECT_EQ(ZVManager::getGameServerUrl(), "a/");
    EXPECT_EQ(ZVManager::getGameServer()->state, 0);
    EXPECT_EQ(ZVManager::zvLocale->serverChecksum, 5) << "the first entry of the language";
    Setting::version = "1.1.9";
    EXPECT_FALSE(ZVManager::isCheckLimitVersion());
    EXPECT_TRUE(ZVManager::isCheckRecommendVersion()) << "an empty rule allows";

    // The new list lacks the chosen server 1. The choice is not moved to 5: the server is then
    // null and the address falls back to Setting::gameUrl.
    ZVManager::successGetAllServiceData(engine::Json::parse(R"({"server":[{"idx":5,"state":1,"game_url":"e/"}]})"));
    EXPECT_EQ(ZVManager::defaultServerIdx, 1);
    EXPECT_EQ(ZVManager::getGameServer(), nullptr);
    EXPECT_EQ(ZVManager::getGameServerUrl(), "http://profile.test/game/");
}

TEST_F(ZVManagerTest, TheTitleChecksMaintenanceThenTheLimitThenTheRecommendation) {
    using V = ZVManager::GateVerdict;
    // The rows pin the order of the checks. State 0 stops a player who is not a master before any
    // version is looked at; a master gets past that and then fails the limit, 1.0.0 under 2.0.0. A
    // version equal to a rule satisfies it, and empty rules let the client pass.
    struct Case {
        int state;
        bool master;
        const char *version, *limit, *recommended;
        V verdict;
    } cases[] = {
        {0, false, "1.0.0", "2.0.0", "2.0.0", V::Maintenance},
        {0, true, "1.0.0", "2.0.0", "2.0.0", V::LimitVersion},
        {1, false, "1.0.0", "2.0.0", "2.0.0", V::LimitVersion},
        {1, false, "2.0.0", "2.0.0", "2.1.0", V::RecommendVersion},
        {1, false, "2.1.0", "2.0.0", "2.1.0", V::Pass},
        {-1, true, "2.1.0", "", "", V::Pass},
    };
    for (auto& c : cases) {
        ZVManager::reset();
        Setting::version = c.version;
        ZVManager::successGetAllServiceData(engine::Json::parse(
            "{\"is_master\":" + std::string(c.master ? "true" : "false") +
            ",\"server\":[{\"idx\":1,\"state\":" + std::to_string(c.state) + "}],\"provider\":{\"limit_version\":\"" +
            c.limit + "\",\"recom_version\":\"" + c.recommended + "\"}}"));
        EXPECT_EQ(ZVManager::gateVerdict(), c.verdict) << c.state << " " << c.master << " " << c.version;
    }
}

TEST_F(ZVManagerTest, TextsAreFetchedOnlyWhenTheirChecksumChanged) {
    replies["zv/gate/locale/get"] = "TITLE.HELLO||你好\n";
    ZVManager::zvLocale = ZVLocale{0, 7};
    Lock::start(LockKey::LocaleFlow);
    ZVManager::checkLocaleServer();
    frames(2);
    EXPECT_EQ(actions, (std::vector<std::string>{"zv/gate/locale/get"}));
    EXPECT_FALSE(Lock::onLock(LockKey::LocaleFlow));
    EXPECT_EQ(Locale::get("TITLE.HELLO"), "你好");
    // The request names the language as the language's own name; the gate's list names it in lower case.
    EXPECT_EQ(locales, (std::vector<std::string>{std::string(engine::enumName(Locale::getCurLocaleLang()))}));

    // With the texts cleared from memory, the next lookup has to be served from the saved copy, as
    // the list again names checksum 7 and no request goes out.
    Locale::clear();
    ZVManager::successGetAllServiceData(
        engine::Json::parse(R"({"locale":[{"locale":"chinesesimplified","checksum":7}]})"));
    Lock::start(LockKey::LocaleFlow);
    ZVManager::checkLocaleServer();
    frames(2);
    EXPECT_EQ(actions.size(), 1u) << "the cached texts serve";
    EXPECT_EQ(Locale::get("TITLE.HELLO"), "你好");

    // The same checksum over texts the store no longer gives (another run of the game wrote others there): the
    // texts are fetched again rather than none laid over the packaged ones.
    Locale::clear();
    Locale::setLocaleText("");
    Lock::start(LockKey::LocaleFlow);
    ZVManager::checkLocaleServer();
    frames(2);
    EXPECT_EQ(actions.size(), 2u);
    EXPECT_FALSE(Lock::onLock(LockKey::LocaleFlow));
    EXPECT_EQ(Locale::get("TITLE.HELLO"), "你好");
}

TEST_F(ZVManagerTest, TheVersionIsCheckedAgainEverySixtySecondTick) {
    ZVManager::zvProvider = ZVProvider{};
    // Sixty fits twice into 124 with four ticks to spare, so exactly two requests are due, and the
    // frame after each tick gives a reply time to arrive.
    for (int tick = 1; tick <= 124; ++tick) {
        ZVManager::tickProviderServer();
        frames(1);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"zv/gate/info/update", "zv/gate/info/update"}));
}

// A damaged version reply is an error of that check only: the provider stays as it was and the next checks go out.
TEST_F(ZVManagerTest, ADamagedVersionReplyDoesNotStopTheNextChecks) {
    for (const char* damaged : {R"({"provider":"garbled"})", R"({"provider":["garbled"]})"}) {
        SCOPED_TRACE(damaged);
        actions.clear();
        ZVManager::reset();
        ZVManager::zvProvider = ZVProvider{};
        // A value to recognise: if the damaged reply replaced the provider, this limit would be
        // gone.
        ZVManager::zvProvider->limit_version = "0.0.1";
        replies["zv/gate/info/update"] = damaged;
        expectErrors();
        for (int tick = 1; tick <= 124; ++tick) {
            ZVManager::tickProviderServer();
            frames(1);
        }
        EXPECT_EQ(actions, (std::vector<std::string>{"zv/gate/info/update", "zv/gate/info/update"}));
        // The next line reads through the optional, so an empty one has to end the test here.
        ASSERT_TRUE(ZVManager::zvProvider);
        EXPECT_EQ(ZVManager::zvProvider->limit_version, "0.0.1");
        EXPECT_FALSE(takeErrors().empty()) << "the damage is logged";
    }
}

}  // namespace zvmanager_test
