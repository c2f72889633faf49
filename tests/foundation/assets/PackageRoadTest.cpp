/*
 * Drives the whole way from start-up to a usable package: finding the version, fetching and
 * checking the manifest, importing shipped bundles, downloading the rest, and falling back when a
 * step fails. Helpers write complete package versions to a temporary folder, one as the shipped
 * copy and, if published, one as the content server's, and an in-process HTTP client serves the
 * latter. The fixture's bringUp() starts the road as a routine and steps game time until it ends,
 * while requests and progress reports are recorded for the tests to compare. Calling it again in
 * one test plays the part of a later start, because the data folder and preferences stay. Further
 * tests drive single stages such as the update gate and the manifest installer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/json/Json.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/package/PackageFormat.h"
#include "engine/package/PackageRuntime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/YooAssetBuildinFiles.h"
#include "foundation/assets/YooAssetResourceUpdateGate.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace package_road_test {

namespace fs = std::filesystem;
namespace pkg = engine::package;

namespace {
// Has no behaviour of its own and is there so that routines can be started on it.
class Host : public engine::Component {
    COMPONENT(Host)
};

/// A package version as the packer writes it: one text asset per bundle.
struct Version {
    std::string version;
    std::map<std::string, std::string> bundles;  // bundle name -> the text it holds
};

// The name carries the first 16 hex digits of the content's SHA-256, so changed content gets a new
// file name and equal content keeps its name across versions. That is what lets a new version
// reuse bundles already at hand.
std::string bundleFile(const std::string& name, const std::string& bytes) {
    return name + "_" + pkg::sha256Hex(bytes).substr(0, 16) + ".bundle";
}

/// Writes a version's files into a folder: bundles, manifest, hash, version file and catalogue.
void writeVersion(const fs::path& folder, const Version& v) {
    fs::create_directories(folder);
    pkg::Manifest m{"DefaultPackage", v.version, {}, {}};
    std::string wrappers;
    for (auto& [name, text] : v.bundles) {
        auto bytes = pkg::writeBundle({{"texts/" + name + ".txt", text}});
        auto file = bundleFile(name, bytes);
        std::ofstream(folder / file, std::ios::binary) << bytes;
        // The last field is the index of the asset's bundle, taken as the list's size before the
        // bundle is added. Swapping this with the next statement would make every asset point one
        // bundle too far.
        m.assets.push_back({"texts/" + name + ".txt", name, pkg::AssetKind::Text, static_cast<int>(m.bundles.size())});
        m.bundles.push_back({name, file, bytes.size(), pkg::sha256Hex(bytes)});
        // The JSON is put together by hand with a comma before all entries but the first. Names
        // are not escaped, so they must hold no quotes or backslashes.
        wrappers +=
            std::string(wrappers.empty() ? "" : ",") + R"({"BundleGUID":")" + name + R"(","FileName":")" + file + "\"}";
    }
    auto text = m.write();
    // Written in binary, because the hash is taken from the text in memory and must match the
    // bytes on disk.
    std::ofstream(folder / pkg::manifestFileName("DefaultPackage", v.version), std::ios::binary) << text;
    std::ofstream(folder / pkg::hashFileName("DefaultPackage", v.version)) << pkg::sha256Hex(text);
    std::ofstream(folder / pkg::versionFileName("DefaultPackage")) << v.version << "\n";
    std::ofstream(folder / pkg::kBuiltinCatalogFile) << R"({"PackageName":"DefaultPackage","PackageVersion":")"
                                                     << v.version << R"(","Wrappers":[)" << wrappers << "]}";
}

/// The package road against a content server in this process: a shipped v2.10.1.1 and, when published, a remote
/// v2.10.2.1 that changes one bundle and adds one.
class PackageRoadTest : public testing_support::EngineTest {
protected:
    // base and sound hold the same text in both versions and so have the same file names. pics
    // differs and voice exists only in the remote one, so two bundles are left to download.
    const Version shipped{"v2.10.1.1", {{"base", "base one"}, {"pics", "shipped picture"}, {"sound", "la"}}};
    const Version remote{"v2.10.2.1",
                         {{"base", "base one"}, {"pics", "hot picture"}, {"sound", "la"}, {"voice", "hello"}}};

    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test runs side by side apart, and removing the folder first clears
        // what a broken run with the same id left behind.
        dir = fs::temp_directory_path() / ("corvane-road-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        writeVersion(dir / "app/yoo/DefaultPackage", shipped);
        // The two roots are static members, so they are set again for each test before the road
        // can read them.
        ResourceManagerYoo::BuildinRoot = (dir / "app").string();
        ResourceManagerYoo::PersistentDataPath = (dir / "data").string();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>((dir / "data").string()));
        pkg::PackageRuntime::reset();
        // The client's handler points back at this fixture, which is why TearDown uninstalls it.
        engine::HttpClient::install(
            std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) { return serve(r); }));
        host = engine::GameObject::create("Host");
        hostComponent = &host->addComponent<Host>();
    }
    void TearDown() override {
        // The host goes first, then the shared client, store and package runtime, and the folder
        // is deleted only after the objects that work in it have been let go.
        host.reset();
        engine::HttpClient::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        pkg::PackageRuntime::reset();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }

    engine::InProcessHttpClient::Reply serve(const engine::HttpRequest& r) {
        auto path = r.url.substr(std::string("http://cdn/").size());
        path = path.substr(0, path.find('?'));
        // Recorded before any failure is played, so the counts in the tests include failed tries.
        requests.push_back(path);
        // A full outage comes before single failures and before the files.
        if (down) return {.status = downStatus};
        // A positive count runs down to zero and the file is then served. A negative one moves
        // away from zero, so -1 fails for as long as a test runs.
        if (auto f = fails.find(path); f != fails.end() && f->second.times != 0) {
            --f->second.times;
            return {.status = f->second.status};
        }
        auto file = dir / "cdn" / path;
        std::ifstream in(file, std::ios::binary);
        if (!in) return {.status = 404, .body = "not found"};
        std::ostringstream s;
        s << in.rdbuf();
        return {.status = 200, .body = s.str()};
    }
    void publish(const Version& v) {
        writeVersion(dir / "cdn/PC" / v.version, v);
        // The pointer file sits beside the version folders and is named for the channel 2.10,
        // while its content names a full version. Publishing again therefore redirects the
        // channel.
        std::ofstream(dir / "cdn/PC/DefaultPackage_2.10.version") << v.version << "\n";
    }
    /// Runs the road to its end, in frames of a quarter second; each report notes the game time it was made at.
    void bringUp(bool allowRemote = true, EPlayMode mode = EPlayMode::HostPlayMode) {
        reports.clear();
        reportedAt.clear();
        // Shared with the routine, so a road that outlasts the loop still writes to live memory.
        auto done = std::make_shared<bool>(false);
        hostComponent->startRoutine(run(yoo, mode, allowRemote, &reports, &reportedAt, done));
        // At most 4000 frames of 0.25, which is 1000 seconds at normal speed and leaves room for
        // many 5-second pauses. The assertion below leaves only this helper, so the calling test
        // goes on even when it fails.
        for (int i = 0; i < 4000 && !*done; ++i) frames(1, 0.25);
        ASSERT_TRUE(*done) << "the road did not end";
    }
    // A static function that gets all it needs as parameters, since those are kept in the
    // coroutine's frame across its waits. The pointers among them must outlive the routine.
    static engine::Routine run(ResourceManagerYoo& yoo, EPlayMode mode, bool allow,
                               std::vector<std::pair<float, std::string>>* out, std::vector<double>* at,
                               std::shared_ptr<bool> done) {
        co_await yoo.InitAndDownload(
            mode, std::string("http://cdn"),
            [out, at](float p, std::string m) {
                out->emplace_back(p, m);
                at->push_back(engine::Time::time);
            },
            nullptr, allow);
        *done = true;
    }
    std::string loaded(const std::string& name) {
        auto package = yoo.package();
        if (!package) return "(no package)";
        // The two placeholder texts tell a missing package apart from a package without this
        // asset.
        return package->loadText("texts/" + name + ".txt").value_or("(none)");
    }
    // Counts requests whose path contains the text, so a piece such as voice_ finds a bundle
    // without its hash.
    int count(const std::string& needle) const {
        int n = 0;
        for (auto& r : requests) n += r.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    bool reported(const std::string& message) const {
        for (auto& [p, m] : reports)
            if (m == message) return true;
        return false;
    }
    fs::path cachedBundle(const Version& v, const std::string& name) {
        // Works out the cached file's name by building the same bundle bytes again. It throws if
        // the version has no bundle of that name.
        return dir / "data/yoo/DefaultPackage/BundleFiles" /
               bundleFile(name, pkg::writeBundle({{"texts/" + name + ".txt", v.bundles.at(name)}}));
    }

    struct Fail {
        int status;
        // How many more requests fail, with a negative number for no end.
        int times;
    };
    fs::path dir;
    ResourceManagerYoo yoo;
    std::shared_ptr<engine::GameObject> host;
    Host* hostComponent = nullptr;
    std::vector<std::string> requests;
    std::map<std::string, Fail> fails;
    std::vector<std::pair<float, std::string>> reports;
    std::vector<double> reportedAt;
    bool down = false;
    int downStatus = 500;
};
}  // namespace

TEST_F(PackageRoadTest, ARemoteVersionImportsWhatShipsDownloadsTheRestAndIsRememberedForTheNextStarts) {
    publish(remote);
    // The start's progress lines are its own words, whatever texts a last session's servers left laid over.
    foundation::Locale::clear();
    foundation::Locale::localeDataSet(
        "SYSTEM.RES_DONE||Done\nSYSTEM.RES_LOAD_SHIPPED||Loading\nSYSTEM.RES_USING_LOCAL||Local\n"
        "SYSTEM.RES_USING_SHIPPED||Shipped\n");
    bringUp();
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_EQ(yoo.ActivePackageVersion(), "v2.10.2.1");
    EXPECT_EQ(yoo.LastBuildinPackageVersion, "v2.10.1.1");
    EXPECT_EQ(loaded("pics"), "hot picture");
    // Four bundles are in the remote version, and base and sound are taken from the shipped files.
    EXPECT_EQ(count(".bundle"), 2) << "only the changed and the new bundle are fetched";
    EXPECT_TRUE(reported("加载包内资源（不消耗流量）"));
    EXPECT_EQ(reports.back(), (std::pair<float, std::string>(100, "完成")));
    EXPECT_FALSE(yoo.UsedOfflineFallback);

    // The content server fails: the last complete download serves, with no download at all.
    requests.clear();
    down = true;
    bringUp();
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_TRUE(yoo.UsedOfflineFallback);
    EXPECT_EQ(loaded("pics"), "hot picture");
    EXPECT_EQ(count(".bundle"), 0);
    EXPECT_EQ(reports.back().second, "已使用本地完整资源");

    // A bundle of that version is gone from the cache: the shipped version serves instead.
    fs::remove(cachedBundle(remote, "pics"));
    bringUp();
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_EQ(yoo.ActivePackageVersion(), "v2.10.1.1");
    EXPECT_EQ(loaded("pics"), "shipped picture");
    EXPECT_EQ(reports.back().second, "已使用包内资源");
    foundation::Locale::clear();
}

TEST_F(PackageRoadTest, AVersionOfAnotherChannelIsNotRetriedAndTheShippedOneServes) {
    // The pointer file of channel 2.10 now names a 2.9 version. The request itself succeeds, so
    // this is a wrong answer and not a network failure.
    publish(Version{"v2.9.3.1", {{"base", "old"}}});
    bringUp();
    // One request means no retry, whereas a failed request for the same file is repeated.
    EXPECT_EQ(count("DefaultPackage_2.10.version"), 1);
    EXPECT_EQ(count(".bytes") + count(".bundle"), 0);
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_EQ(yoo.ActivePackageVersion(), "v2.10.1.1");
    EXPECT_TRUE(yoo.UsedOfflineFallback);
    EXPECT_EQ(loaded("base"), "base one");
}

TEST_F(PackageRoadTest, RetriesCountAndPauseAsAnnounced) {
    publish(remote);
    // Two failures followed by success make three requests, and the manifest hash is set up the
    // same way.
    fails["PC/DefaultPackage_2.10.version"] = {500, 2};
    fails["PC/v2.10.2.1/DefaultPackage_v2.10.2.1.hash"] = {0, 2};
    bringUp();
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_EQ(count("DefaultPackage_2.10.version"), 3);
    // The two steps report retries differently. The version step stays at 20.75 and counts its
    // tries in the pause notice. The manifest step gives no count there, falls back to 41 for the
    // notice, and adds 0.15 for each further try: 41.15, then 41.3.
    std::vector<std::pair<float, std::string>> expected = {
        {20.75f, "获取版本号"},
        {20.75f, "当前网络异常，5秒后重试（1/5）"},
        {20.75f, "获取版本号（重试 2/5）"},
        {20.75f, "当前网络异常，5秒后重试（2/5）"},
        {20.75f, "获取版本号（重试 3/5）"},
        {41.f, "更新资源清单"},
        {41.f, "当前网络异常，5秒后重试"},
        {41.15f, "更新资源清单（重试 2/5）"},
        {41.f, "当前网络异常，5秒后重试"},
        {41.3f, "更新资源清单（重试 3/5）"},
    };
    std::vector<std::pair<float, std::string>> seen;
    for (auto& r : reports)
        if (r.first > 20 && r.first < 50) seen.push_back(r);
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(seen[i].first, expected[i].first, 1e-4) << i;
        EXPECT_EQ(seen[i].second, expected[i].second) << i;
    }
}

// The pauses between retries are game seconds, like every timed wait of a routine.
TEST_F(PackageRoadTest, RetryPausesCountGameTime) {
    publish(remote);
    fails["PC/DefaultPackage_2.10.version"] = {500, 1};
    fails["PC/v2.10.2.1/DefaultPackage_v2.10.2.1.hash"] = {0, 1};
    // One download pass tries a bundle three times, so three failures use up the first pass and
    // the second one succeeds after a pause.
    fails["PC/v2.10.2.1/" + bundleFile("voice", pkg::writeBundle({{"texts/voice.txt", "hello"}}))] = {500, 3};
    // At half speed the two clocks drift apart. A pause of 5 real seconds would measure only 2.5
    // game seconds, far outside the tolerance below.
    engine::Time::timeScale = 0.5f;
    bringUp();
    // Set back before the first assertion, which could leave the test early and pass the slow
    // clock on to others.
    engine::Time::timeScale = 1;
    ASSERT_TRUE(yoo.IsReady());
    // Gives the game time between a notice and the first later report that begins with the second
    // text. If either is missing the result is -1, which no expectation below accepts.
    auto pause = [this](const std::string& notice, const std::string& next) {
        auto from = std::find_if(reports.begin(), reports.end(), [&](auto& r) { return r.second == notice; });
        auto to = std::find_if(from, reports.end(), [&](auto& r) { return r.second.starts_with(next); });
        if (to == reports.end()) return -1.0;
        return reportedAt[static_cast<size_t>(to - reports.begin())] -
               reportedAt[static_cast<size_t>(from - reports.begin())];
    };
    EXPECT_NEAR(pause("当前网络异常，5秒后重试（1/5）", "获取版本号（重试 2/5）"), 5.0, 0.2);
    EXPECT_NEAR(pause("当前网络异常，5秒后重试", "更新资源清单（重试 2/5）"), 5.0, 0.2);
    EXPECT_NEAR(pause("当前网络异常，5秒后重试（2/5）", "下载中"), 5.0, 0.3);
}

TEST_F(PackageRoadTest, ADownloadThatNeverCompletesIsNotRememberedAndFallsBack) {
    publish(remote);
    fails["PC/v2.10.2.1/" + bundleFile("voice", pkg::writeBundle({{"texts/voice.txt", "hello"}}))] = {500, -1};
    bringUp();
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_EQ(yoo.ActivePackageVersion(), "v2.10.1.1");
    EXPECT_FALSE(yoo.GetLastKnownGoodVersion()) << "an incomplete version is never recorded";
    int notices = 0;
    // The notice names the pass that comes next, so five passes give four notices, numbered 2 to
    // 5.
    for (int pass = 2; pass <= 5; ++pass)
        notices += reported("当前网络异常，5秒后重试（" + std::to_string(pass) + "/5）") ? 1 : 0;
    EXPECT_EQ(notices, 4);
    // That makes 15 requests for the one bundle.
    EXPECT_EQ(count("voice_"), 5 * 3) << "five passes of three tries";
}

TEST_F(PackageRoadTest, AManifestThatDoesNotMatchItsHashIsRefused) {
    publish(remote);
    // Overwrites the published hash with 64 letters, the length of a real SHA-256 in hex, so it is
    // the comparison that fails and not the format.
    std::ofstream(dir / "cdn/PC/v2.10.2.1" / pkg::hashFileName("DefaultPackage", "v2.10.2.1")) << std::string(64, 'a');
    bringUp();
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_EQ(yoo.ActivePackageVersion(), "v2.10.1.1");
    EXPECT_EQ(count(".bundle"), 0);
}

TEST_F(PackageRoadTest, ARefusedStartMakesNoRequestAndOfflineNeedsTheShippedVersion) {
    publish(remote);
    // The remote version is published and reachable, so the empty request list shows that the
    // refusal alone kept the road local.
    bringUp(false);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(yoo.SkipHotDownload);
    EXPECT_TRUE(yoo.UsedOfflineFallback);
    ASSERT_TRUE(yoo.IsReady());
    EXPECT_EQ(loaded("pics"), "shipped picture");

    // Takes away the file that names the shipped version, which leaves offline mode nothing to
    // start from.
    fs::remove(dir / "app/yoo/DefaultPackage/DefaultPackage.version");
    bringUp(true, EPlayMode::OfflinePlayMode);
    EXPECT_FALSE(yoo.IsReady());
    EXPECT_FALSE(reported("资源加载失败，请检查安装包或网络")) << "offline mode reports only its steps";
    // An unsupported mode ends with one message at progress 0 that names the mode.
    bringUp(true, EPlayMode::WebPlayMode);
    EXPECT_EQ(reports.back(), (std::pair<float, std::string>(0, "不支持的资源运行模式: WebPlayMode")));
}

TEST_F(PackageRoadTest, ADownloaderThatCannotBeMadeIsAFailureNotSuccess) {
    // Starts as true, so false can only come from the callback. No bring-up ran before this, so
    // there is no package to make a downloader from.
    bool outcome = true;
    auto done = std::make_shared<bool>(false);
    struct Run {
        static engine::Routine go(ResourceManagerYoo& y, bool* out, std::shared_ptr<bool> d) {
            co_await y.OfficialDownloadPackageFiles(nullptr, nullptr, [out](bool r) { *out = r; });
            *d = true;
        }
    };
    hostComponent->startRoutine(Run::go(yoo, &outcome, done));
    for (int i = 0; i < 200 && !*done; ++i) frames(1, 0.25);
    ASSERT_TRUE(*done);
    EXPECT_FALSE(outcome) << "with no package nothing was checked";
}

// Where the shipped files are read through web requests, the version file has its time-out and the bundle list none.
TEST_F(PackageRoadTest, TheShippedBundleListIsWaitedForWithoutATimeOut) {
    std::vector<std::pair<std::string, double>> seen;
    // Takes the place of the fixture's client, notes the file name and time-out of each request,
    // and answers 404 so that both reads end quickly.
    engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([&](const engine::HttpRequest& r) {
        seen.emplace_back(r.url.substr(r.url.rfind('/') + 1), r.timeout);
        return engine::InProcessHttpClient::Reply{.status = 404};
    }));
    ResourceManagerYoo::BuildinRoot = "http://app";
    struct Run {
        static engine::Routine go(ResourceManagerYoo& y, int* done) {
            co_await y.ReadBuildinPackageVersionAsync([](OptText) {});
            co_await y.ReadBuildinCatalogJsonAsync([](std::optional<BuildinCatalogJsonDto>) {});
            ++*done;
        }
    };
    int done = 0;
    hostComponent->startRoutine(Run::go(yoo, &done));
    for (int i = 0; i < 20 && !done; ++i) frames(1);
    ASSERT_EQ(done, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, YooAssetBuildinFileReader::RequestTimeoutSeconds) << seen[0].first;
    // A time-out of 0 stands for no limit here.
    EXPECT_EQ(seen[1], (std::pair<std::string, double>{"BuildinCatalog.json", 0.0}));
}

TEST_F(PackageRoadTest, TheGateAsksAgainAtOnceAndOnlyThenGivesUp) {
    std::vector<std::string> seen;
    int status = 500;
    engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([&](const engine::HttpRequest& r) {
        seen.push_back(r.url.substr(0, r.url.find('?')));
        engine::InProcessHttpClient::Reply reply{.status = status};
        // The access file is served whatever the gate's status is. Its body has a byte order mark
        // in front and a line break behind, and both must be ignored for it to match the
        // configured text.
        if (r.url.find("ResourceUpdateAccess.txt") != std::string::npos) {
            reply.status = 200;
            reply.body =
                "\xEF\xBB\xBF"
                "CORVANE_INNER_NETWORK\r\n";
        }
        return reply;
    }));
    foundation::BuildConfig::set("resource_access_text", "CORVANE_INNER_NETWORK");
    // Runs the gate once with the given status and returns its decision, or nothing if it did not
    // end within 100 frames. The request list is cleared first, so it covers the latest run only.
    auto resolve = [&](int gateStatus) {
        status = gateStatus;
        seen.clear();
        std::optional<bool> allowed;
        struct Run {
            static engine::Routine go(std::optional<bool>* out) {
                co_await YooAssetResourceUpdateGate::Resolve(
                    "http://cdn/", "PC", "http://inner/",
                    [out](YooAssetRemoteUpdatePlan p) { *out = p.ShouldUseRemoteYooAsset; });
            }
        };
        hostComponent->startRoutine(Run::go(&allowed));
        for (int i = 0; i < 100 && !allowed; ++i) frames(1);
        return allowed;
    };
    EXPECT_EQ(resolve(500), false);
    // A server error is asked about three times in all and then counts as a refusal, with no
    // request to the inner network.
    EXPECT_EQ(seen, std::vector<std::string>(3, "http://cdn/PC/ResourceUpdateGate.json"));
    EXPECT_EQ(resolve(404), true);
    EXPECT_EQ(seen.size(), 1u) << "a missing gate never asks the company network";
    // A gate that exists leaves the decision to the access file on the inner network: allowed when
    // its text equals the configured one, and refused below once the setting differs.
    EXPECT_EQ(resolve(200), true);
    EXPECT_EQ(seen.back(), "http://inner/ResourceUpdateAccess.txt");
    foundation::BuildConfig::set("resource_access_text", "CORVANE_OTHER_NETWORK");
    EXPECT_EQ(resolve(200), false);
    // The setting is shared, so it is emptied again for later tests.
    foundation::BuildConfig::set("resource_access_text", "");
}

TEST_F(PackageRoadTest, TheShippedManifestIsInstalledWithItsHashLast) {
    auto src = dir / "app/yoo/DefaultPackage";
    auto dst = dir / "data/m";
    auto hash = pkg::hashFileName("DefaultPackage", "v2.10.1.1");
    auto manifest = pkg::manifestFileName("DefaultPackage", "v2.10.1.1");
    fs::create_directories(dst);
    // The target starts with a half-finished file and an old hash, as an interrupted install could
    // leave it. The install has to cope with both.
    std::ofstream(dst / (hash + ".installing")) << "left over";
    std::ofstream(dst / hash) << "old hash";
    // Runs one install with a chosen source manifest and turns a routine that does not end within
    // ten frames into a failed result, so the checks below always have something to read.
    auto install = [&](const fs::path& sourceManifest) {
        std::optional<YooAssetBuildinManifestInstallResult> result;
        struct Run {
            static engine::Routine go(std::string a, std::string b, std::string c, std::string d,
                                      std::optional<YooAssetBuildinManifestInstallResult>* out) {
                co_await YooAssetBuildinManifestInstaller::Install(
                    a, b, c, d, 5, [out](YooAssetBuildinManifestInstallResult r) { *out = r; });
            }
        };
        hostComponent->startRoutine(Run::go((src / hash).string(), sourceManifest.string(), (dst / hash).string(),
                                            (dst / manifest).string(), &result));
        for (int i = 0; i < 10 && !result; ++i) frames(1);
        return result.value_or(YooAssetBuildinManifestInstallResult{false, "did not end"});
    };
    auto missing = install(src / "nothing.bytes");
    EXPECT_FALSE(missing.Succeeded);
    EXPECT_EQ(missing.Error,
              "Read build-in manifest failed: Build-in file does not exist: " + (src / "nothing.bytes").string());
    EXPECT_TRUE(fs::exists(dst / hash)) << "a failed read leaves the old files";

    auto ok = install(src / manifest);
    EXPECT_TRUE(ok.Succeeded) << ok.Error.value_or("");
    EXPECT_FALSE(fs::exists(dst / (hash + ".installing")));
    std::ifstream h(dst / hash), m(dst / manifest);
    // The manifest is read whole, since its hash covers every byte, while the hash is read as one
    // word so that white space around it does not count.
    std::string hashText, manifestText((std::istreambuf_iterator<char>(m)), {});
    h >> hashText;
    EXPECT_EQ(hashText, pkg::sha256Hex(manifestText));

    // The scheme is recognised in upper case too, and a plain path is read from disk.
    EXPECT_TRUE(YooAssetBuildinFileReader::RequiresWebRequest("JAR:file:///a!/b"));
    EXPECT_TRUE(YooAssetBuildinFileReader::RequiresWebRequest("http://a/b"));
    EXPECT_FALSE(YooAssetBuildinFileReader::RequiresWebRequest("/a/b"));
}

TEST_F(PackageRoadTest, TheDevelopmentRoadActivatesWhatItsRemoteNames) {
    // A development server holds one version's files beside its pointer.
    publish(remote);
    // Writes the remote version's files straight into the platform folder, without a version
    // folder in between, because this road's remote is rooted there.
    writeVersion(dir / "cdn/PC", remote);
    OptText version;
    auto done = std::make_shared<bool>(false);
    struct Run {
        static engine::Routine go(ResourceManagerYoo& y, pkg::HostParameters p, OptText* out, std::shared_ptr<bool> d) {
            co_await y.StandardInitializeAndActivateLocalPackage(p, "dev", nullptr, nullptr,
                                                                 [out](OptText v) { *out = v; });
            *d = true;
        }
    };
    // The cache folder is this test's own, so nothing downloaded by the normal road can stand in
    // for a file.
    pkg::HostParameters parameters{
        (dir / "app/yoo/DefaultPackage").string(), (dir / "data/dev").string(),
        std::make_shared<ResourceManagerYoo::HostRemoteServices>("http://cdn/PC", "DefaultPackage", "2.10", true)};
    hostComponent->startRoutine(Run::go(yoo, parameters, &version, done));
    for (int i = 0; i < 400 && !*done; ++i) frames(1, 0.25);
    ASSERT_TRUE(*done);
    EXPECT_EQ(version, "v2.10.2.1");
    EXPECT_TRUE(yoo.initialized);
}

}  // namespace package_road_test
