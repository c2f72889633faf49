// The servers as the client meets them: over a socket, through the in-process client, and spoiled on purpose.
#include <httplib.h>

#include <chrono>

#include "SandboxFixture.h"
#include "support/SandboxLink.h"

namespace sandbox_testing {
namespace transport_test {
namespace {

using sandbox::textAt;

// A spoil set with delay() or fail() is spent by the one request that meets it, so each check here
// pairs a spoiled call with a plain one. The list of requests is emptied first, so that the later
// counts and the last entry speak only of what this test sent.
TEST_F(SandboxTest, SpoiledRepliesComeOnceAndTheRequestListMasksSecrets) {
    open();
    signIn();
    servers->takeRequests();
    servers->delay("player/main", 20);
    auto late = post("/game/player/main");
    EXPECT_EQ(late.status, 200);
    EXPECT_EQ(late.http.delaySeconds, 20);
    // The same action asked again reports no delay: the 20 seconds belonged to the first reply
    // alone.
    EXPECT_EQ(post("/game/player/main").http.delaySeconds, 0);

    struct Case {
        int status;
        const char* message;
    };
    // Status 0 stands for a connection that drops, so it has no message to compare. Only 406 is
    // given its message by the test; the other statuses pass an empty one and expect the servers
    // to supply the text that belongs to the status, such as "duplicate_user" for 409.
    for (auto c : {Case{0, ""}, Case{401, "invalid_session"}, Case{406, "stage_error"}, Case{409, "duplicate_user"},
                   Case{500, "internal_server_error"}, Case{503, "server_in_maintenance"}}) {
        servers->fail("player/sync", c.status, c.status == 406 ? "stage_error" : "");
        auto r = post("/game/player/sync");
        EXPECT_EQ(r.status, c.status);
        if (c.status) EXPECT_EQ(textAt(r.body.as_object(), "message"), c.message);
    }
    EXPECT_EQ(post("/game/player/sync").status, 400) << "the spoil is used up; the empty form is refused";

    // Signing in again makes the login the newest entry, which is why requests.back() can be read
    // as the login below.
    signIn();
    auto requests = servers->takeRequests();
    ASSERT_GE(requests.size(), 3u);
    auto& login = requests.back();
    EXPECT_EQ(login.site, "game");
    EXPECT_EQ(login.action, "auth/login/ambrisk");
    EXPECT_EQ(login.status, 200);
    // Both fields must be masked in the list itself, whichever of them the login form sent; other
    // fields are not looked at.
    for (auto& [name, value] : login.fields)
        if (name == "device_uid" || name == "json") EXPECT_EQ(value, "***") << name;
    // Taking the list also empties it, so a second call straight after finds nothing.
    EXPECT_TRUE(servers->takeRequests().empty());

    // A run that never asks keeps only the newest requests, not a list of everything it sent.
    const size_t many = 2 * sandbox::Sandbox::kRequestsKept + 10;
    for (size_t i = 0; i < many; ++i) post("/game/event/event_list");
    signIn();
    requests = servers->takeRequests();
    // The bounds are a range because the list may grow past kRequestsKept before old entries go.
    // With K kept, 2K + 10 posts and a sign-in are sent, and anything from K to 2K - 1 entries may
    // remain.
    EXPECT_GE(requests.size(), sandbox::Sandbox::kRequestsKept);
    EXPECT_LT(requests.size(), 2 * sandbox::Sandbox::kRequestsKept);
    EXPECT_EQ(requests.back().action, "auth/login/ambrisk") << "the newest is kept";
}

TEST_F(SandboxTest, GarbledRepliesAreDamagedAndTheAccountIsNot) {
    open();
    signIn();
    // This undamaged body is the yardstick for the whole test, so the reply to player/main must be
    // the same, byte for byte, each time it is asked of an unchanged account.
    auto clean = post("/game/player/main").http.body;
    // At 100 no reply may slip through whole, hence exactly 12 damaged out of 12. The status stays
    // 200, as the damage is to the body only.
    servers->garble(100);
    int damaged = 0;
    for (int i = 0; i < 12; ++i) {
        auto r = post("/game/player/main");
        EXPECT_EQ(r.status, 200);
        damaged += r.http.body != clean;
    }
    EXPECT_EQ(damaged, 12);
    // Read while replies are still being damaged and compared once garbling is off. The last line
    // then asks for the page again, which would differ from the clean body if the earlier calls
    // had harmed the account.
    auto stored = servers->storedAccount("new");
    EXPECT_NE(post("/service/zv/user/check", {{"client_key", "sandbox-client-key"}, {"device_uid", "d"}}).http.body,
              R"({"result":true})")
        << "the service server's replies are damaged too";
    servers->garble(0);
    EXPECT_EQ(servers->storedAccount("new"), stored);
    EXPECT_EQ(post("/game/player/main").http.body, clean);
}

TEST_F(SandboxTest, TheSameServersAnswerOverLoopback) {
    open();
    int port = servers->listen();
    ASSERT_GT(port, 0);
    httplib::Client http("127.0.0.1", port);
    auto login = http.Post("/game/auth/login", "device_uid=d&version=1.0.0", "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200);
    auto setCookie = login->get_header_value("Set-Cookie");
    ASSERT_FALSE(setCookie.empty());
    // A Cookie header takes only the name and value, so the attributes after the first semicolon
    // are cut: "session=abc; Path=/" becomes "session=abc". Without a semicolon, find gives npos
    // and the whole text is kept.
    httplib::Headers headers = {{"Cookie", setCookie.substr(0, setCookie.find(';'))}};
    auto main = http.Post("/game/player/main", headers, "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->status, 200);
    EXPECT_NE(main->body.find("player_sync_data"), std::string::npos);
    EXPECT_EQ(http.Get("/geoip/json")->body, R"({"status":"success","countryCode":"CN"})");

    // Over a real socket status 0 must show as no result at all, which httplib reports as a false
    // Result, not as a reply with an odd status.
    servers->fail("player/main", 0);
    auto dropped = http.Post("/game/player/main", headers, "", "application/x-www-form-urlencoded");
    EXPECT_FALSE(dropped) << "a dropped connection gives the client no reply";
    servers->stop();
}

// A first start's table reply, of megabytes, comes whole and at once over the loopback to a client that accepts
// every encoding, as the game's does: it is not held for seconds while it is compressed.
TEST_F(VeteranSandboxTest, TheTablesOfAFirstStartComeAtOnceOverLoopback) {
    std::string keys;
    // Joins all table names with commas and none in front: "a" and "b" give "a,b".
    for (auto& key : servers->tables().keys()) keys += (keys.empty() ? "" : ",") + key;
    int port = servers->listen();
    ASSERT_GT(port, 0);
    httplib::Client http("127.0.0.1", port);
    // The body is kept as it came over the wire, so the size check counts bytes sent and the time
    // taken holds no unpacking by the client.
    http.set_decompress(false);
    httplib::Headers headers{{"Cookie", "session=" + cookie}, {"Accept-Encoding", "br, gzip, deflate"}};
    auto started = std::chrono::steady_clock::now();
    auto tables = http.Post("/game/model/detail_multi", headers, "key=" + keys, "application/x-www-form-urlencoded");
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->status, 200);
    EXPECT_NE(tables->get_header_value("Content-Encoding"), "br") << "not held back by the slowest compression";
    EXPECT_GT(tables->body.size(), 1000000u) << "every table, whole";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    servers->stop();
}

TEST_F(SandboxTest, TheGameHttpClientReachesTheServersInProcess) {
    open();
    // The clock stands still at zero, so an exchange has to finish through polling alone, without
    // time passing.
    double now = 0;
    engine::InProcessHttpClient client(testing_support::sandboxHandler(*servers), [&] { return now; });
    auto send = [&](std::string url, engine::HttpPairs fields) {
        engine::HttpRequest request;
        request.url = std::move(url);
        request.fields = std::move(fields);
        auto exchange = client.send(std::move(request));
        // Sending does not promise a finished exchange; poll() moves it on. Five rounds are the
        // limit, so a request that hangs fails the test and does not loop for ever.
        for (int i = 0; i < 5 && !exchange->done(); ++i) client.poll();
        return exchange;
    };
    auto login = send("http://127.0.0.1:7000/game/auth/login", {{"device_uid", "d"}});
    ASSERT_TRUE(login->done());
    EXPECT_EQ(login->status(), 200);
    // No cookie is passed here: the 200 depends on the login before it having gone through the
    // same client.
    auto main = send("http://127.0.0.1:7000/game/player/main", {});
    EXPECT_EQ(main->status(), 200) << "the client's cookie jar carries the session";
    auto gate = send("http://127.0.0.1:7000/service/zv/gate/info", {{"client_key", "sandbox-client-key"}});
    // The gate must name the game's address with the host and port that the client itself used, or
    // the next requests would go elsewhere.
    EXPECT_NE(gate->body().find("http://127.0.0.1:7000/game/"), std::string::npos);
}

}  // namespace
}  // namespace transport_test
}  // namespace sandbox_testing
