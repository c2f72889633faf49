/*
 * Checks InProcessHttpClient, which gets its replies from a function instead of the network. The
 * fixture installs a client that passes each request to `server`, which records it and chooses the
 * reply. Tests send through HttpClient::current() and then advance time with frames(), since
 * neither the server function nor a completion runs inside send(). Delays and time-outs are
 * therefore counted in frames, not in real seconds.
 */
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace in_process_http_client_test {

using namespace engine;

namespace {

/// A stand-in server that records what it saw and answers by path.
struct Server {
    // Holds copies in the order of arrival, so tests can inspect requests after their exchanges
    // have ended.
    std::vector<HttpRequest> seen;
    // Used for every path but login and logout, and again for each request until a test replaces
    // it.
    InProcessHttpClient::Reply next;

    InProcessHttpClient::Reply operator()(const HttpRequest& rq) {
        seen.push_back(rq);
        // Login hands out a cookie and logout expires it with Max-Age=0; neither looks at `next`.
        if (rq.url.ends_with("/login")) return {200, {}, {{"Set-Cookie", "session=s1; Path=/; HttpOnly"}}, "{}"};
        if (rq.url.ends_with("/logout")) return {200, {}, {{"Set-Cookie", "session=; Max-Age=0"}}, "{}"};
        return next;
    }
};

class InProcessHttpClientTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The function captures the fixture, so this client must not stay installed once the
        // fixture is gone; TearDown replaces it.
        client = std::make_shared<InProcessHttpClient>([this](const HttpRequest& rq) { return server(rq); });
        HttpClient::install(client);
    }
    void TearDown() override {
        HttpClient::install(std::make_shared<InProcessHttpClient>(nullptr));
        EngineTest::TearDown();
    }
    std::shared_ptr<HttpExchange> post(const std::string& url, HttpPairs fields = {}, double timeout = 60) {
        HttpRequest rq;
        rq.url = url;
        rq.fields = std::move(fields);
        rq.timeout = timeout;
        // Goes through the installed client rather than the `client` member, so a test that
        // installs another one reaches that.
        return HttpClient::current().send(std::move(rq));
    }

    Server server;
    std::shared_ptr<InProcessHttpClient> client;
};

TEST_F(InProcessHttpClientTest, RepliesInALaterFrameNeverInsideSend) {
    server.next = {406, {}, {}, R"({"message":"NOT_ENOUGH"})"};
    int calls = 0;
    auto ex = post("http://game.test/game/hero/promote", {{"hero_id", "3"}, {"hero_id", "4"}});
    ex->onDone([&](HttpExchange& done) {
        ++calls;
        EXPECT_EQ(done.status(), 406);
    });
    // Nothing has run yet, so a handler attached after send() cannot miss its reply.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server.seen.empty());
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ex->reason(), "Not Acceptable");
    EXPECT_EQ(ex->body(), R"({"message":"NOT_ENOUGH"})");
    ASSERT_EQ(server.seen.size(), 1u);
    EXPECT_EQ(server.seen[0].fields, (HttpPairs{{"hero_id", "3"}, {"hero_id", "4"}}));
    // More frames must not run the completion a second time.
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(InProcessHttpClientTest, KeepsOneCookieJarPerServer) {
    post("http://game.test/game/login");
    frames(1);
    post("http://game.test/game/player/main");
    // Host names ignore case, so GAME.test shares the jar of game.test; another port or another
    // host has a jar of its own.
    post("http://GAME.test/game/player/sync");
    post("http://game.test:8080/game/player/main");
    post("http://other.test/x");
    frames(1);
    // Entry 0 is the login, so entries 1 to 4 are the four requests sent after it.
    ASSERT_EQ(server.seen.size(), 5u);
    EXPECT_EQ(server.seen[1].header("cookie"), "session=s1");
    EXPECT_EQ(server.seen[2].header("cookie"), "session=s1");
    EXPECT_EQ(server.seen[3].header("cookie"), std::nullopt);
    EXPECT_EQ(server.seen[4].header("cookie"), std::nullopt);

    post("http://game.test/game/logout");
    frames(1);
    post("http://game.test/game/player/main");
    frames(1);
    EXPECT_EQ(server.seen.back().header("cookie"), std::nullopt);
}

TEST_F(InProcessHttpClientTest, HeldBackRepliesArriveLateOrTimeOut) {
    struct Row {
        double delay;
        double timeout;
        int status;      // what the server answers
        int seenStatus;  // what the game sees
        int framesUntilDone;
    };
    // A frame is 1/60 s here: a delay of 0.5 s takes 30 frames. A delay of 3 s with a limit of 1 s
    // fails after 60 frames with status 0. A server answering status 0 counts as no reply and ends
    // in the first frame with an error.
    for (auto row : std::vector<Row>{{0.5, 60, 200, 200, 30}, {3, 1, 200, 0, 60}, {0, 60, 0, 0, 1}}) {
        SCOPED_TRACE(row.delay);
        server.next = {row.status, {}, {}, "body", row.delay};
        auto ex = post("http://game.test/x", {}, row.timeout);
        int n = 0;
        // The cap ends the loop if the exchange never finishes; the frame count below then fails.
        while (!ex->done() && n < 1000) {
            frames(1);
            ++n;
        }
        EXPECT_EQ(n, row.framesUntilDone);
        EXPECT_EQ(ex->status(), row.seenStatus);
        EXPECT_EQ(ex->error().empty(), row.seenStatus != 0);
        EXPECT_EQ(ex->body(), row.seenStatus ? "body" : "");
    }
}

TEST_F(InProcessHttpClientTest, GetCarriesItsFieldsInTheQuery) {
    HttpRequest rq;
    rq.method = "GET";
    rq.url = "http://cdn.test/endpoint.version";
    rq.fields = {{"a b", "1&2"}};
    HttpClient::current().send(rq);
    frames(1);
    ASSERT_EQ(server.seen.size(), 1u);
    // The space becomes "+" and "&" becomes %26, so "1&2" reads 1%262. The fields are then
    // emptied, as the address already carries them.
    EXPECT_EQ(server.seen[0].url, "http://cdn.test/endpoint.version?a+b=1%262");
    EXPECT_TRUE(server.seen[0].fields.empty());
}

TEST_F(InProcessHttpClientTest, AServerFaultIsAnErrorReplyAndAHandlerFaultIsLogged) {
    expectErrors();
    auto broken = std::make_shared<InProcessHttpClient>(
        [](const HttpRequest&) -> InProcessHttpClient::Reply { throw std::runtime_error("no such action"); });
    HttpClient::install(broken);
    auto ex = post("http://game.test/x");
    // Both exceptions must stay inside the frame: the server's turns into status 500, the
    // handler's is only logged, and they are logged in that order.
    ex->onDone([](HttpExchange&) { throw std::runtime_error("bad reply handler"); });
    frames(1);
    EXPECT_EQ(ex->status(), 500);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no such action"), std::string::npos);
    EXPECT_NE(errors[1].find("bad reply handler"), std::string::npos);
}

/// Sends one request and waits for it inside a routine, as the request transport does.
class Caller : public Component {
    COMPONENT(Caller)
public:
    std::vector<std::string> journal;
    // The address is taken by value because a coroutine keeps its own parameters across a wait,
    // whereas a reference could outlive the caller's string.
    Routine call(std::string url) {
        HttpRequest rq;
        rq.url = std::move(url);
        auto ex = HttpClient::current().send(std::move(rq));
        journal.push_back("sent");
        co_await ex->finished();
        journal.push_back("status " + std::to_string(ex->status()));
    }
};

TEST_F(InProcessHttpClientTest, ARoutineWaitsForTheExchange) {
    // 0.1 s is 6 frames, so the reply is still out after 3 and has arrived after 8.
    server.next = {200, {}, {}, "{}", 0.1};
    auto& caller = GameObject::create("caller")->addComponent<Caller>();
    // The routine runs up to its first wait at once, so "sent" is noted before any frame passes.
    caller.startRoutine(caller.call("http://game.test/x"));
    EXPECT_EQ(caller.journal, (std::vector<std::string>{"sent"}));
    frames(3);
    EXPECT_EQ(caller.journal.size(), 1u);
    frames(5);
    EXPECT_EQ(caller.journal, (std::vector<std::string>{"sent", "status 200"}));
}

TEST_F(InProcessHttpClientTest, AbortDropsTheExchangeBeforeTheServerSeesIt) {
    int calls = 0;
    auto ex = post("http://game.test/x");
    ex->onDone([&](HttpExchange&) { ++calls; });
    // The server is asked only when a frame runs, so an abort before that leaves it with no
    // request at all.
    ex->abort();
    frames(2);
    EXPECT_TRUE(ex->aborted());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server.seen.empty());
    EXPECT_EQ(client->running(), 0u);
}

}  // namespace

}  // namespace in_process_http_client_test
