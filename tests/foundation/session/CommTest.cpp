#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/session/Comm.h"
#include "foundation/session/CommEvent.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/PlayerDataVersion.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"
#include "support/EngineFixture.h"

namespace comm_test {

using namespace foundation;

namespace {
class Host : public engine::Component {
    COMPONENT(Host)
};

/// The transport against a stand-in server that answers from a table the test fills, and records what it got.
class CommTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Comm::reset();
        ServerLoadingLateResponsePolicy::Shared().reset();
        root = engine::GameObject::create("Start");
        Comm::init(root->addComponent<Host>());
        LoadingManager::createIn(*root);
        Comm::setSite(CommType::main, "http://game.test/game/");
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            sent.push_back(r);
            return reply;
        }));
        Comm::hooks() = {};
        Comm::hooks().showSystemPopup = [this](const std::string& m, std::function<void()> confirm) {
            popups.push_back(m);
            confirmLast = std::move(confirm);
        };
        Comm::hooks().stopSync = [this] { ++syncStops; };
        Comm::hooks().quit = [this] { ++quits; };
        _log = engine::Log::listen([this](engine::LogLevel, std::string_view marked) {
            auto line = foundation::Log::plain(marked);
            logs.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::unlisten(_log);
        engine::HttpClient::install(nullptr);
        Comm::hooks() = {};
        Comm::reset();
        EngineTest::TearDown();
    }
    void answer(int status, std::string body) {
        reply = {};
        reply.status = status;
        reply.body = std::move(body);
    }
    bool serverOverlayOpen() { return LoadingManager::GetNowLoading(LoadingType::Server); }

    std::shared_ptr<engine::GameObject> root;
    engine::InProcessHttpClient::Reply reply;
    std::vector<engine::HttpRequest> sent;
    std::vector<std::string> popups, logs;
    std::function<void()> confirmLast;
    int syncStops = 0, quits = 0;
    int _log = 0;
};
}  // namespace

TEST_F(CommTest, FieldsGoInOrderAsTextsAndSecretsStayOutOfTheLog) {
    answer(200, R"({"event_check":7,"response":{"x":1}})");
    std::vector<std::string> order;
    Comm::hooks().checkEvent = [&](int64_t v) { order.push_back("event " + std::to_string(v)); };
    Response got;
    Comm::request("hero/set_skin",
                  [&](Response& r) {
                      got = r;
                      order.push_back("success");
                  },
                  {{"hero_id", 12},
                   {"auto", true},
                   {"skin", std::nullopt},
                   {"rate", 0.5},
                   {"hero_id", 13},
                   {"access_token", "t0k"},
                   {"device_uid", "dev-9"},
                   {"off", false}});
    EXPECT_TRUE(order.empty()) << "callbacks never run inside the call";
    frames(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].url, "http://game.test/game/hero/set_skin");
    EXPECT_EQ(sent[0].fields, (engine::HttpPairs{{"hero_id", "13"},
                                                 {"auto", "True"},
                                                 {"rate", "0.5"},
                                                 {"access_token", "t0k"},
                                                 {"device_uid", "dev-9"},
                                                 {"off", "False"}}));
    EXPECT_EQ(order, (std::vector<std::string>{"success", "event 7"}));
    EXPECT_EQ(got.json, engine::Json::parse(R"({"x":1})"));
    EXPECT_EQ(got.eventCheck, 7);
    bool logged = false;
    for (auto& l : logs) {
        EXPECT_EQ(l.find("t0k"), std::string::npos) << l;
        EXPECT_EQ(l.find("dev-9"), std::string::npos) << l;
        if (l.find("] http://game.test/game/hero/set_skin\thero_id=13&auto=True&rate=0.5") != std::string::npos)
            logged = true;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(takeErrors(), (std::vector<std::string>{"RequestBuilder\taddParamArray\thave_null_param"}))
        << "an absent value is left out as a fault";
}

// The event log's reports are posted and forgotten, in their own field order; without a log address nothing goes.
TEST_F(CommTest, EventLogReportsCarryTheirFieldsInOrderAndNoneGoWithoutAnAddress) {
    answer(500, "");
    Setting::reset();
    Setting::uid = "dev-1";
    Setting::session_key = "12345";
    CommEvent::init(*root->getComponent<Host>(), std::string());
    CommEvent::start();
    CommEvent::login();
    CommEvent::log("app_start", "app_time:3");
    frames(2);
    EXPECT_TRUE(sent.empty());

    CommEvent::init(*root->getComponent<Host>(), std::string("http://log.test/log/"));
    CommEvent::log("app_start", "app_time:3");
    CommEvent::login();
    frames(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url, "http://log.test/log/api/log");
    EXPECT_EQ(sent[0].fields, (engine::HttpPairs{{"user_id", "0"},
                                                 {"device_uid", "dev-1"},
                                                 {"session_key", "12345"},
                                                 {"log_type", "app_start"},
                                                 {"data", "app_time:3"}}));
    EXPECT_EQ(sent[1].url, "http://log.test/log/api/login");
    EXPECT_EQ(sent[1].fields, (engine::HttpPairs{{"user_id", "0"}, {"device_uid", "dev-1"}, {"session_key", "12345"}}));
    EXPECT_TRUE(popups.empty()) << "a refused report is never shown";
    CommEvent::reset();
    Setting::reset();
}

TEST_F(CommTest, BodiesWithoutEnvelopeOrEmptyStillSucceedAndNumbersRise) {
    answer(200, R"({"model":[]})");
    engine::Json whole;
    Comm::request("model/list", [&](Response& r) { whole = r.json; });
    frames(2);
    EXPECT_TRUE(whole.isObject() && whole.contains("model"));
    answer(200, "");
    bool emptyCalled = false;
    Comm::request("player/main", [&](Response& r) { emptyCalled = r.json.isAbsent(); });
    frames(2);
    EXPECT_TRUE(emptyCalled);
    std::vector<int> numbers;
    for (auto& l : logs)
        if (l.rfind("[Comm #", 0) == 0 && l.find("] http") != std::string::npos)
            numbers.push_back(std::stoi(l.substr(7)));
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[1], numbers[0] + 1);
}

TEST_F(CommTest, FailuresWithoutAFailCallbackCloseTheOverlayAndPopupByStatus) {
    expectErrors();
    struct Case {
        int status;
        std::string body;
        std::vector<std::string> popups;
        int syncStops;
    };
    std::vector<Case> cases = {
        {404, "", {}, 0},
        {500, "{}", {"SERVER_internal_server_error"}, 0},
        {401, R"({"message":"x"})", {"Unauthorized"}, 0},
        {406, R"({"message":"not_enough_cash"})", {"Not enough cash."}, 0},
        {406, R"({"message":"gone_without_a_text"})", {"The servers did not accept it."}, 0},
        {0, "", {"SERVER_comm_error"}, 0},
        {409, "", {"SERVER_duplicate_user"}, 1},
        {503, "", {"SERVER_server_in_maintenance"}, 1},
    };
    // A refusal's code is told by its text; one with no text of its own by the general one, never by its key.
    Locale::localeDataSet(
        "SERVER_not_enough_cash||Not enough cash.\nSYSTEM.ACTION_REFUSED||The servers did not accept it.");
    for (auto& c : cases) {
        popups.clear();
        syncStops = 0;
        answer(c.status, c.body);
        LoadingManager::startLoading(LoadingType::Server);
        bool called = false;
        Comm::request("stage/clear", [&](Response&) { called = true; });
        frames(2);
        EXPECT_FALSE(called) << c.status;
        EXPECT_FALSE(serverOverlayOpen()) << c.status;
        EXPECT_EQ(popups, c.popups) << c.status;
        EXPECT_EQ(syncStops, c.syncStops) << c.status;
    }
    Locale::localeDataSet("SERVER_not_enough_cash||\nSYSTEM.ACTION_REFUSED||");
    EXPECT_EQ(quits, 0) << "the game ends only when the quit popup is confirmed";
    confirmLast();
    EXPECT_EQ(quits, 1);
}

TEST_F(CommTest, AFailCallbackHandlesTheFailureAlone) {
    expectErrors();
    answer(500, R"({"message":"no_such_hero"})");
    LoadingManager::startLoading(LoadingType::Server);
    std::optional<std::string> message;
    Comm::request(CommType::main, "hero/promote", [](Response&) {}, [&](Response& r) { message = r.message; });
    frames(2);
    EXPECT_EQ(message, std::optional<std::string>("no_such_hero"));
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(serverOverlayOpen()) << "the callback owns the overlay";

    for (const char* unreadable : {"<html>", "null"}) {
        message.reset();
        answer(500, unreadable);
        Comm::request(CommType::main, "hero/promote", [](Response&) {}, [&](Response& r) { message = r.message; });
        frames(2);
        EXPECT_EQ(message, std::optional<std::string>("DATA_PARSE_ERROR")) << unreadable;
    }
}

// What the game keeps of the player's data is let go around every reply's handlers, answered or refused: before
// them, so nothing made earlier outlives what they change, and after them, so nothing they made in passing does.
TEST_F(CommTest, ThePlayersDataVersionMovesAroundEveryReplysHandlers) {
    expectErrors();
    for (int status : {200, 500}) {
        answer(status, status == 200 ? R"({"x":1})" : R"({"message":"no"})");
        uint64_t before = PlayerDataVersion::current(), during = 0;
        auto handler = [&](Response&) { during = PlayerDataVersion::current(); };
        Comm::request(CommType::main, "hero/level_up", handler, handler);
        frames(2);
        EXPECT_GT(during, before) << status;
        EXPECT_GT(PlayerDataVersion::current(), during) << status;
    }
}

TEST_F(CommTest, UnusableRepliesAndAddressesAreFailuresSoWaitersAreReleased) {
    expectErrors();
    int failures = 0;
    answer(200, "[1,2]");
    Comm::request(
        CommType::main, "player/main", [](Response&) { FAIL() << "not a JSON object"; },
        [&](Response& r) {
            EXPECT_EQ(r.statusCode, 0);
            ++failures;
        });
    Comm::setSite(CommType::ip_api, "not an address/");
    Comm::request(CommType::ip_api, "json", [](Response&) { FAIL(); }, [&](Response&) { ++failures; });
    EXPECT_EQ(failures, 0) << "a failure is handled later, never inside the call that sent it";
    frames(3);
    EXPECT_EQ(failures, 2);

    popups.clear();
    Comm::request(CommType::reward, "x", [](Response&) { FAIL(); });  // a site with no address sends nothing
    frames(2);
    EXPECT_TRUE(popups.empty());
}

// A damaged reply that parses but lacks what its handler needs (a key left out, a value of the wrong kind) makes the
// handler throw: that fails like a reply that never came, so the overlay ends, the player is told, and a caller with
// its own failure handling is released.
TEST_F(CommTest, ARepliedValueTheHandlerCannotUseFailsTheExchange) {
    expectErrors();
    answer(200, R"({"response":{"hero":"garbled"}})");
    LoadingManager::startLoading(LoadingType::Server);
    Comm::request("hero/level_up", [](Response& r) { (void)r.json["hero"]["level"].asInt(); });
    frames(2);
    EXPECT_FALSE(serverOverlayOpen()) << "the overlay waits out its countdown instead";
    EXPECT_EQ(popups, (std::vector<std::string>{"SERVER_comm_error"}));
    bool logged = false;
    for (auto& l : logs)
        logged |= l.find("hero/level_up") != std::string::npos && l.find("could not be used") != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the action whose reply was damaged";

    int failures = 0;
    Comm::request(
        CommType::main, "player/sync", [](Response& r) { (void)r.json["missing"].asInt(); },
        [&](Response& r) {
            EXPECT_EQ(r.statusCode, 0);
            ++failures;
        });
    frames(2);
    EXPECT_EQ(failures, 1);
}

// A caller with its own failure path owns the popup for the servers' refusals and dropped connections, and may show
// nothing; a damaged reply (not JSON, or a value its handler cannot use) is none of those, so when that path shows
// nothing the player is still told that the exchange failed.
TEST_F(CommTest, ADamagedReplyToACallerThatShowsNothingIsStillShown) {
    expectErrors();
    struct Case {
        int status;
        const char* body;
        bool shown;
    } cases[] = {
        {200, "{\"response\":", true},                         // cut short
        {200, R"({"response":{"captain":"garbled"}})", true},  // the handler cannot use it
        {406, R"({"message":"lack_gold"})", false},            // the caller's own refusal handling
        {0, "", false},                                        // a dropped connection, the caller's too
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.body);
        popups.clear();
        answer(c.status, c.body);
        int failures = 0;
        Comm::request(
            CommType::main, "captain/level_up", [](Response& r) { (void)r.json["captain"]["level"].asInt(); },
            [&](Response&) { ++failures; });
        frames(2);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(popups, c.shown ? std::vector<std::string>{"SERVER_comm_error"} : std::vector<std::string>{});
    }
}

// A caller's own failure path that tells of a damaged reply itself is the one popup shown.
TEST_F(CommTest, ADamagedReplyToACallerThatTellsOfItIsShownOnce) {
    expectErrors();
    answer(200, "{\"response\":");
    Comm::request(
        CommType::main, "captain/level_up", [](Response&) {},
        [](Response&) { Comm::showSystemPopup("its own words", nullptr); });
    frames(2);
    EXPECT_EQ(popups, std::vector<std::string>{"its own words"});
}

// A player's action with its own failure path: where that path tells the player nothing, the failure is told as the
// transport tells it to any other action, once; a path that tells, or keeps quiet on purpose (it asks again), is
// left to itself.
TEST_F(CommTest, AnActionsFailureItsOwnPathSaysNothingOfIsToldOnce) {
    expectErrors();
    Locale::localeDataSet("SERVER_lack_ticket||No tickets left.");
    enum Path { Silent, Tells, Quiet };
    struct Case {
        int status;
        const char* body;
        Path path;
        std::vector<std::string> popups;
    } cases[] = {
        {406, R"({"message":"lack_ticket"})", Silent, {"No tickets left."}},
        {500, R"({"message":"boom"})", Silent, {"SERVER_internal_server_error"}},
        {0, "", Silent, {"SERVER_comm_error"}},
        {406, R"({"message":"lack_ticket"})", Tells, {"its own words"}},
        {500, "{}", Tells, {"its own words"}},
        {406, R"({"message":"lack_ticket"})", Quiet, {}},
        {0, "", Quiet, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.path));
        popups.clear();
        answer(c.status, c.body);
        int failures = 0;
        ServerOverlay::send(
            "gvg/battle_start", [](Response&) { FAIL() << "refused"; },
            [&](Response& r) {
                ++failures;
                ServerOverlay::hide();
                if (c.path == Tells) Comm::showSystemPopup("its own words", nullptr);
                if (c.path == Quiet) keepFailureQuiet();
                if (c.status == 406) EXPECT_EQ(r.message, std::optional<std::string>("lack_ticket"));
            });
        frames(2);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(popups, c.popups);
        EXPECT_FALSE(serverOverlayOpen());
    }
    Locale::localeDataSet("SERVER_lack_ticket||");
}

TEST_F(CommTest, ALateQuitPopupIsStillShown) {
    expectErrors();
    Comm::hooks().showSystemPopup = [this](const std::string& m, std::function<void()>) {
        // The screen layer refuses popups while a late reply is handled.
        if (!ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse()) popups.push_back(m);
    };
    LoadingManager::startLoading(LoadingType::Server);
    answer(503, "");
    reply.delaySeconds = 20;
    Comm::request("stage/clear", [](Response&) {});
    frames(17 * 60);
    EXPECT_FALSE(serverOverlayOpen()) << "closed by its countdown";
    frames(4 * 60);
    EXPECT_EQ(popups, (std::vector<std::string>{"SERVER_server_in_maintenance"}));
    EXPECT_EQ(syncStops, 1);
}

// A purchase tried again once its overlay gave up, the first try's reply coming after the second's: the replies say
// nothing of the order the servers made them in, so the first's holdings are asked for again once it has been
// handled (the second may have come first or not); a fight's start waits for the latest try, and the first start's
// reply is dropped. A reply within its overlay's time, or with no later try, is taken as it comes.
TEST_F(CommTest, AReplyOvertakenByALaterTryIsAskedAgainOrDroppedWhenAFightWaitsForTheLatest) {
    for (bool start : {false, true}) {
        SCOPED_TRACE(start ? "a fight's start" : "a purchase");
        int asked = 0, defaultAsked = 0;
        std::vector<int> handled;
        Comm::hooks().askHoldingsAgain = [&] { ++defaultAsked; };
        auto tryOnce = [&](int n, double delay) {
            answer(200, R"({"response":{"try":)" + std::to_string(n) + "}}");
            reply.delaySeconds = delay;
            LoadingManager::startLoading(LoadingType::Server);
            Comm::WhenOvertaken overtaken([&] { ++asked; }, start);
            Comm::request("shop/buy", [&](Response& r) {
                handled.push_back(r.json["try"].asInt());
                LoadingManager::endLoading(LoadingType::Server);
            });
            frames(1);
        };
        tryOnce(1, 20);
        frames(17 * 60);
        ASSERT_FALSE(serverOverlayOpen()) << "closed by its countdown";
        tryOnce(2, 0);
        frames(5 * 60);
        EXPECT_EQ(handled, start ? std::vector<int>{2} : (std::vector<int>{2, 1}));
        EXPECT_EQ(asked, 1) << "the first try's holdings are asked for again once";
        EXPECT_EQ(defaultAsked, 0);
        bool told = false;
        for (auto& l : logs) told = told || l.find("a later try went out") != std::string::npos;
        EXPECT_TRUE(told) << "no log line tells of the overtaken reply";
        EXPECT_FALSE(serverOverlayOpen());
        // Within the overlay's time the later try does not make the first reply untrusted: it shows the order.
        handled.clear();
        asked = 0;
        tryOnce(3, 5);
        tryOnce(4, 0);
        frames(6 * 60);
        EXPECT_EQ(handled, (std::vector<int>{4, 3}));
        // Past the overlay's time with no later try, the reply is the latest the servers made of it.
        handled.clear();
        tryOnce(5, 20);
        frames(22 * 60);
        EXPECT_EQ(handled, std::vector<int>{5});
        EXPECT_EQ(asked, 0);
        logs.clear();
    }
    // A request that names nothing of its own to ask again asks for the player's gems and resources.
    int defaultAsked = 0;
    Comm::hooks().askHoldingsAgain = [&] { ++defaultAsked; };
    for (double delay : {20.0, 0.0}) {
        answer(200, "{}");
        reply.delaySeconds = delay;
        LoadingManager::startLoading(LoadingType::Server);
        Comm::request("pass/buy", [](Response&) { LoadingManager::endLoading(LoadingType::Server); });
        frames(delay > 0 ? 17 * 60 : 1);
    }
    frames(5 * 60);
    EXPECT_EQ(defaultAsked, 1);
}

// A tap whose request goes out with no cover to take the next tap: while it is out, the button sends it no more (a
// refusal is told once, not once a tap); once its reply has been handled the button takes taps again. A request
// that raises the cover is left to the cover, and once the cover has given up a second try goes out.
TEST_F(CommTest, AButtonWhoseRequestIsOutWithoutACoverDoesNotSendItAgain) {
    expectErrors();
    auto holder = engine::GameObject::create("Collect");
    holder->setParent(root.get());
    auto& button = holder->addComponent<engine::Button>();
    bool covered = false;
    button.onClick.add(button, [&] {
        if (covered) return ServerOverlay::send("box/claim", [](Response&) { ServerOverlay::hide(); });
        Comm::request("collection/main", [](Response&) {});
    });
    auto tap = [&] { button.onPointerClick({}); };
    answer(406, R"({"message":"collection_hidden"})");
    reply.delaySeconds = 2;
    tap();
    frames(1);
    tap();
    tap();
    EXPECT_EQ(sent.size(), 1u) << "the taps while the request was out sent it again";
    frames(3 * 60);
    EXPECT_EQ(popups.size(), 1u) << "the refusal is told once a request";
    tap();
    frames(1);
    EXPECT_EQ(sent.size(), 2u) << "once its reply has been handled the button takes taps again";
    frames(3 * 60);

    covered = true;
    sent.clear();
    answer(200, "{}");
    reply.delaySeconds = 20;
    tap();
    frames(17 * 60);
    ASSERT_FALSE(serverOverlayOpen()) << "closed by its countdown";
    reply.delaySeconds = 0;
    tap();
    frames(1);
    EXPECT_EQ(sent.size(), 2u) << "past the cover a second try is the player's to make";
    frames(5 * 60);
    EXPECT_FALSE(serverOverlayOpen());
}

TEST_F(CommTest, FifteenDroppedProgressReportsInARowEndTheGame) {
    expectErrors();
    int battleStops = 0;
    Comm::hooks().stopBattle = [&] { ++battleStops; };
    auto sync = [&](int status) {
        answer(status, "{}");
        Comm::request(
            CommType::main, "player/sync", [](Response&) { Comm::ResetServerDisconnectCount(); },
            [](Response& r) { Comm::checkSeverDisconnect(r); });
        frames(2);
    };
    for (int i = 0; i < 14; ++i) sync(0);
    sync(200);
    EXPECT_EQ(Comm::failCount(), 0) << "a success starts the count again";
    for (int i = 0; i < 14; ++i) sync(0);
    sync(500);  // not a dropped connection: neither counts nor resets
    EXPECT_TRUE(popups.empty());
    sync(0);
    EXPECT_EQ(popups, (std::vector<std::string>{"SERVER_internal_server_error"}));
    EXPECT_EQ(battleStops, 1);
    sync(0);
    EXPECT_EQ(popups.size(), 2u) << "each further drop shows it again";
    confirmLast();
    EXPECT_EQ(quits, 1);
}

TEST_F(CommTest, AnAlternatingListOfOddLengthAddsNothingAndAnAbsentItemDropsItsPair) {
    auto odd = Comm::newBuilder(CommType::main)->setAction("a");
    odd.addParamArray({"a", 1, "b"});
    EXPECT_TRUE(odd.build()->paramList.empty());
    EXPECT_EQ(takeErrors(), (std::vector<std::string>{"RequestBuilder\taddParamArray\todds_number_param"}));
    auto gaps = Comm::newBuilder(CommType::main)->setAction("a");
    gaps.addParamArray({"a", std::nullopt, "b", 2, std::nullopt, "c"});
    EXPECT_EQ(gaps.build()->paramList, (std::vector<std::pair<std::string, std::string>>{{"b", "2"}}));
    EXPECT_EQ(takeErrors(), (std::vector<std::string>(2, "RequestBuilder\taddParamArray\thave_null_param")))
        << "each absent pair is told as an error and skipped alone";
}

}  // namespace comm_test
