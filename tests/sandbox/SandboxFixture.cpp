/*
 * Gives each test a folder of its own, opens the servers on it and plays the client against them
 * within the process, passing requests straight to their handler. SetUp lays out files but opens
 * nothing, so a plain test calls open, then signIn, then the game actions that need a session. The
 * cookie is the state that links the calls: post takes it from a reply that sets one and sends it
 * with the next request, while get sends none.
 */
#include "SandboxFixture.h"

#include <fstream>
#include <random>

namespace sandbox_testing {

// The result points into this reply's body, so the Reply has to outlive it.
const object& Reply::response() const {
    auto& whole = body.as_object();
    auto* inner = whole.if_contains("response");
    return inner ? inner->as_object() : whole;
}

void SandboxTest::SetUp() {
    // A random name keeps tests that run at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("sandbox-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "repo/content/startup");
    std::ofstream(dir / "repo/content/startup/texts.tsv")
        << "# key, Chinese, English\nTITLE.START\t开始\tStart\nTITLE.ONLY_ZH\t只\t\n";
    std::filesystem::create_directories(dir / "package/PC");
    std::ofstream(dir / "package/PC/ResourceUpdateGate.json") << "{}";
    // Lies beside the package folder, not in it, so that a content request can try to reach it.
    std::ofstream(dir / "secret.txt") << "outside";
}

void SandboxTest::TearDown() {
    // Closed first, so that the database is no longer open when its folder is removed.
    servers.reset();
    std::filesystem::remove_all(dir);
}

sandbox::SandboxOptions SandboxTest::options() const {
    sandbox::SandboxOptions o;
    o.dataDir = dir / "data";
    o.root = dir / "repo";
    o.contentDir = dir / "package";
    o.clockStart = kBeforeDayChange;
    return o;
}

void SandboxTest::open(sandbox::SandboxOptions o) {
    // make_unique alone would build the new servers while the old ones still had the same data
    // folder open; closing first also makes this a true reopening.
    servers.reset();
    servers = std::make_unique<sandbox::Sandbox>(std::move(o));
}

Reply SandboxTest::post(const std::string& path, sandbox::Pairs fields) {
    sandbox::HttpRequest request;
    request.path = path;
    request.body = sandbox::Form(std::move(fields)).encode();
    request.headers = {{"Host", "127.0.0.1:9"}, {"Content-Type", "application/x-www-form-urlencoded"}};
    if (!cookie.empty()) request.headers.emplace_back("Cookie", "session=" + cookie);
    Reply reply;
    reply.http = servers->handle(request);
    reply.status = reply.http.status;
    // Skips the 8 characters of "session=" and stops before the semicolon: "session=abc; Path=/"
    // has it at 11, and 11 - 8 = 3 characters give "abc". Without a semicolon the length is huge
    // and substr runs to the end.
    if (auto set = reply.http.header("Set-Cookie")) cookie = set->substr(8, set->find(';') - 8);
    boost::system::error_code ec;
    // A reply of another type, such as a content file, leaves the body null and is read through
    // `http`.
    if (reply.http.contentType == "application/json") reply.body = sandbox::json::parse(reply.http.body, ec);
    return reply;
}

Reply SandboxTest::get(const std::string& path) {
    sandbox::HttpRequest request;
    request.method = "GET";
    request.path = path;
    Reply reply;
    reply.http = servers->handle(request);
    reply.status = reply.http.status;
    return reply;
}

Reply SandboxTest::signIn(const std::string& device) {
    post("/service/zv/gate/info", {{"locale", "ChineseSimplified"},
                                   {"client_key", "sandbox-client-key"},
                                   {"provider", "pc"},
                                   {"version", "1.0.0"}});
    return post("/game/auth/login/ambrisk", {{"device_uid", device}, {"version", "1.0.0"}, {"json", "{\"uid\":1}"}});
}

void VeteranSandboxTest::SetUp() {
    // The base goes first, because options() builds its paths from the folder chosen there.
    SandboxTest::SetUp();
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
}

}  // namespace sandbox_testing
