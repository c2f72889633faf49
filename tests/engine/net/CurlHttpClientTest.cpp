/*
 * Exercises CurlHttpClient over real loopback sockets: form encoding, cookies, statuses,
 * time-outs, aborts, refused addresses and certificate checks. LocalServer answers on its own
 * thread, while the test thread drives the client by calling poll() until the exchange is done or
 * a deadline passes. The fixture shares one server across its tests but gives each test a new
 * client, so no cookies carry over. The certificate test stands apart from the fixture and starts
 * a TLS server of its own.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/Error.h"
#include "engine/net/HttpClient.h"
#include "support/TempFolder.h"

namespace curl_http_client_test {

using namespace engine;

namespace {

/// A small server on the loopback interface, in a thread of its own, for the network client to talk to.
class LocalServer {
public:
    // The routes are registered before the thread starts, so the first request already finds them
    // all.
    LocalServer() {
        // Body and content type come back joined by "|", so one comparison covers both.
        _server.Post("/echo", [](const httplib::Request& rq, httplib::Response& rs) {
            rs.set_content(rq.body + "|" + rq.get_header_value("Content-Type"), "text/plain");
        });
        // The target is the path with its query still encoded, which lets a test see how the
        // client wrote it.
        _server.Get("/echo",
                    [](const httplib::Request& rq, httplib::Response& rs) { rs.set_content(rq.target, "text/plain"); });
        _server.Get("/login", [](const httplib::Request& rq, httplib::Response& rs) {
            // Path=/ makes the cookie valid for /whoami too, not just for the path that set it.
            rs.set_header("Set-Cookie", "session=" + rq.get_param_value("who") + "; Path=/");
            rs.set_content("{}", "application/json");
        });
        _server.Post("/whoami", [](const httplib::Request& rq, httplib::Response& rs) {
            rs.set_content(rq.get_header_value("Cookie"), "text/plain");
        });
        _server.Get(R"(/status/(\d+))", [](const httplib::Request& rq, httplib::Response& rs) {
            // The route admits digits only, so the match is always a number: /status/404 answers
            // with 404.
            rs.status = std::stoi(rq.matches[1]);
            rs.set_content(R"({"message":"refused"})", "application/json");
        });
        _server.Get("/bytes", [](const httplib::Request&, httplib::Response& rs) {
            // The explicit length keeps the zero byte; built from the literal alone, the string
            // would end after "a".
            rs.set_content(std::string("a\0b\xff", 4), "application/octet-stream");
        });
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& rs) {
            // Well beyond the 0.3 s limit of the time-out test, so the reply cannot arrive first.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            rs.set_content("late", "text/plain");
        });
        // Binding here rather than on the thread makes the port known before url() is called. The
        // system picks a free one, so test runs side by side do not collide.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // A stop that comes before the loop has started is lost and the join would wait for ever.
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // A stop that comes before the listening loop has begun is lost, and the join would wait for ever.
        for (int i = 0; i < 2000 && _port > 0 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Ends the listening loop so that the thread can finish. The join must follow, because
        // destroying a std::thread that is still joinable terminates the program.
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Held by pointer so that the server starts with the suite and not during static
    // initialisation.
    static void SetUpTestSuite() { server = new LocalServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // Returns the exchange even if the deadline passed first; it is then not done, and the
    // caller's own expectations have to show it.
    std::shared_ptr<HttpExchange> run(HttpRequest rq) {
        auto ex = client.send(std::move(rq));
        waitFor(*ex);
        return ex;
    }
    void waitFor(const HttpExchange& ex, double seconds = 10) {
        // The steady clock keeps the deadline right even if the system time is changed meanwhile.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!ex.done() && std::chrono::steady_clock::now() < end) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Leaves the method at the request's default, which the server's POST routes answer.
    HttpRequest post(const std::string& path, HttpPairs fields = {}) {
        HttpRequest rq;
        rq.url = server->url(path);
        rq.fields = std::move(fields);
        return rq;
    }
    HttpRequest get(const std::string& path) {
        HttpRequest rq;
        rq.method = "GET";
        rq.url = server->url(path);
        return rq;
    }

    static inline LocalServer* server = nullptr;
    CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, PostsRepeatedFormNamesInOrder) {
    // Fields keep their order and repeats: b, a, b. In the value a space becomes "+", "&" becomes
    // %26, "=" becomes %3D, and "é" its two UTF-8 bytes, %C3%A9.
    auto ex = run(post("/echo", {{"b", "2"}, {"a", "x y&z=é"}, {"b", "3"}}));
    EXPECT_EQ(ex->status(), 200);
    EXPECT_EQ(ex->reason(), "OK");
    EXPECT_EQ(ex->body(), "b=2&a=x+y%26z%3D%C3%A9&b=3|application/x-www-form-urlencoded");
    // The lower-case name finds the header the server sent as Content-Type.
    EXPECT_EQ(ex->header("content-type"), "text/plain");

    // With no fields the body is empty, yet the form content type is still sent.
    auto empty = run(post("/echo"));
    EXPECT_EQ(empty->body(), "|application/x-www-form-urlencoded");

    // A GET has its fields appended to the address instead of a body.
    auto rq = get("/echo");
    rq.fields = {{"k", "1"}, {"k", "2"}};
    EXPECT_EQ(run(rq)->body(), "/echo?k=1&k=2");
}

TEST_F(CurlHttpClientTest, KeepsTheCookiesAServerSetsForLaterRequests) {
    auto rq = get("/login");
    rq.url += "?who=ada";
    ASSERT_TRUE(run(rq)->ok());
    EXPECT_EQ(run(post("/whoami"))->body(), "session=ada");

    CurlHttpClient other;  // another client starts with an empty jar
    // run() polls the fixture's client only, so this one needs its own loop.
    auto ex = other.send(post("/whoami"));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ex->done() && std::chrono::steady_clock::now() < end) other.poll();
    EXPECT_EQ(ex->body(), "");
}

TEST_F(CurlHttpClientTest, GivesStatusReasonAndRawBytes) {
    // An error status is still a reply: ok() is false, but the body is readable and error() stays
    // empty.
    for (auto [status, reason] : std::vector<std::pair<int, std::string>>{
             {406, "Not Acceptable"}, {409, "Conflict"}, {503, "Service Unavailable"}, {404, "Not Found"}}) {
        auto ex = run(get("/status/" + std::to_string(status)));
        EXPECT_EQ(ex->status(), status);
        EXPECT_EQ(ex->reason(), reason);
        EXPECT_FALSE(ex->ok());
        EXPECT_EQ(ex->body(), R"({"message":"refused"})");
        EXPECT_EQ(ex->error(), "");
    }
    auto bytes = run(get("/bytes"));
    // Stops the test on a wrong size, so that index 3 below stays within the data.
    ASSERT_EQ(bytes->bytes().size(), 4u);
    EXPECT_EQ(bytes->bytes()[3], 0xff);
}

TEST_F(CurlHttpClientTest, FailsWithoutAReplyOnTimeOutAndRefusal) {
    auto rq = get("/slow");
    rq.timeout = 0.3;
    auto slow = run(rq);
    // Status 0 stands for no reply at all; the reason is then in error().
    EXPECT_EQ(slow->status(), 0);
    EXPECT_NE(slow->error().find("timed out"), std::string::npos) << slow->error();
    EXPECT_EQ(slow->body(), "");

    HttpRequest refused;
    // Nothing is expected to listen on port 1, so the connection is refused without waiting for a
    // time-out.
    refused.url = "http://127.0.0.1:1/nothing";
    auto ex = run(refused);
    EXPECT_TRUE(ex->done());
    EXPECT_EQ(ex->status(), 0);
    EXPECT_FALSE(ex->error().empty());
}

TEST_F(CurlHttpClientTest, AbortEndsAnExchangeWithoutItsCompletion) {
    int completions = 0;
    auto ex = client.send(get("/slow"));
    ex->onDone([&](HttpExchange&) { ++completions; });
    // One poll before the abort lets the client work on the transfer first.
    client.poll();
    ex->abort();
    EXPECT_TRUE(ex->done());
    EXPECT_TRUE(ex->aborted());
    // The abort takes the exchange off the client's count at once, without a further poll.
    EXPECT_EQ(client.running(), 0u);
    // Further polls give a wrongly kept completion the chance to fire.
    for (int i = 0; i < 20; ++i) client.poll();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ex->status(), 0);
}

TEST_F(CurlHttpClientTest, RefusesAddressesThatAreNotHttp) {
    // In turn: two other schemes, no scheme, no host, and a space in the host. send() throws for
    // them instead of returning a failed exchange.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x", "http://", "http://a b/"}) {
        HttpRequest rq;
        rq.url = url;
        EXPECT_THROW(client.send(rq), GameError) << url;
    }
    auto rq = post("/echo");
    // A line break inside a value would end the header and turn the rest into a header of its own.
    rq.headers = {{"X-Evil", "a\r\nInjected: 1"}};
    EXPECT_THROW(client.send(rq), GameError);
}

// Writes a self-signed certificate for 127.0.0.1 and its key; no authority the system trusts has signed it.
void writeSelfSigned(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("prime256v1");
    X509* cert = X509_new();
    // Versions are stored counting from zero, so 2 means X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, so expiry is not the reason for a refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Naming the subject as issuer and signing with the certificate's own key makes it
    // self-signed. Signing comes last because the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(certPath.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(keyPath.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST(CurlHttpClientTls, RefusesAServerWhoseCertificateIsNotTrusted) {
    testing_support::TempFolder dir("tls");
    std::filesystem::create_directories(dir);
    auto cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // Both files must be complete before the server's constructor loads them.
    writeSelfSigned(cert, key);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    // Checked before the thread starts, since a failed assertion returns from the test and must
    // not leave a running thread behind.
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& rs) { rs.set_content("secret", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    CurlHttpClient client;
    HttpRequest rq;
    rq.method = "GET";
    rq.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    auto ex = client.send(rq);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ex->done() && std::chrono::steady_clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The thread uses the local server by reference, so it has to end before either goes out of
    // scope.
    server.stop();
    thread.join();
    EXPECT_TRUE(ex->done());
    // No status and an empty body show that the refusal came before any reply was handed over.
    EXPECT_EQ(ex->status(), 0);
    EXPECT_EQ(ex->body(), "");
    EXPECT_NE(ex->error().find("certificate"), std::string::npos) << ex->error();
}

}  // namespace

}  // namespace curl_http_client_test
