/*
 * Starts the whole client against a sandbox content server and checks which package version,
 * bundles and code patch it ends up using. Each test works on its own copy of the built package
 * folder, changes what the server side of that copy offers, then boots one or more Drivers on it.
 * Results are read from the servers' request log and from the client's own state. Drivers within a
 * test share one data folder, so what an earlier start stored is there for the next, and the order
 * of the starts matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/package/PackageFormat.h"
#include "features/startup/GameInit.h"
#include "foundation/assets/IFixPatchLoader.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/WebBannerManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace asset_journey_test {

namespace fs = std::filesystem;
namespace pkg = engine::package;
using namespace testing_support;
using testing_support::DriverOptions;

namespace {
// Binary mode keeps the bytes exact, since digests are taken over the result. A file that can't be
// opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
// The unnamed stream closes at the end of its statement, so the bytes are written out before the
// next step reads the file or boots a client.
void writeAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

const std::string kBanner = "02Resource/UI/loadImg/banner/banner_1.png";
const std::string kHotBanner = "02Resource/UI/loadImg/banner_hot/banner_1.png";

/// A copy of the packed client and content server, with a remote v2.10.2.1 that gives the first banner a hot
/// picture (its bundle changes) and adds a bundle of its own.
class AssetJourney : public ::testing::Test {
protected:
    // The process id keeps test processes running at once apart, and the first removal clears what
    // an earlier run with the same id left. The parent folder must exist before the recursive
    // copy.
    void SetUp() override {
        const char* b = std::getenv("CORVANE_BUILD");
        build = b ? b : "build/dev";
        dir = fs::temp_directory_path() / ("corvane-asset-journey-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(build + "/package", dir / "package", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The package the client ships with; the versions offered by the server lie under package/PC
    // instead.
    fs::path shipped() const { return dir / "package/yoo/DefaultPackage"; }
    // Edits a copy of the shipped manifest, so untouched bundles keep their record and need no
    // download.
    void publishRemote() {
        auto manifest =
            *pkg::Manifest::parse(readAll(shipped() / pkg::manifestFileName("DefaultPackage", "v2.10.1.1")), nullptr);
        manifest.version = "v2.10.2.1";
        auto remote = dir / "package/PC/v2.10.2.1";
        // -1 means no asset has the banner's address; the check below stops before it could be
        // used as a vector index.
        int index = -1;
        for (auto& a : manifest.assets)
            if (a.path == kBanner) index = a.bundle;
        ASSERT_GE(index, 0);
        // A reference into the bundles vector: all its uses must come before the push_back further
        // down, which may move the elements.
        auto& record = manifest.bundles[static_cast<size_t>(index)];
        auto entries = *pkg::readBundle(readAll(shipped() / record.file), nullptr);
        std::string picture;
        for (auto& e : entries)
            if (e.name == kBanner) picture = e.bytes;
        // The same picture under a second address: tests tell the two banners apart by address,
        // not by pixels.
        entries.push_back({kHotBanner, picture});
        auto bytes = pkg::writeBundle(entries);
        record.file = record.name + "_hot.bundle";
        record.size = bytes.size();
        record.sha256 = pkg::sha256Hex(bytes);
        writeAll(remote / record.file, bytes);
        manifest.assets.push_back({kHotBanner, "", pkg::AssetKind::Image, index});
        changedBundle = record.file;

        auto added = pkg::writeBundle({{"texts/remote_note.txt", "new in v2.10.2.1"}});
        manifest.bundles.push_back({"remote_note", "remote_note_1.bundle", added.size(), pkg::sha256Hex(added)});
        // The asset names its bundle by position, so the bundle is pushed first: with 5 bundles
        // before, the new one has index 5.
        manifest.assets.push_back(
            {"texts/remote_note.txt", "", pkg::AssetKind::Text, static_cast<int>(manifest.bundles.size() - 1)});
        writeAll(remote / "remote_note_1.bundle", added);

        // Written once, after the last edit, so that the stored digest covers exactly the text
        // that is served.
        auto text = manifest.write();
        writeAll(remote / pkg::manifestFileName("DefaultPackage", "v2.10.2.1"), text);
        writeAll(remote / pkg::hashFileName("DefaultPackage", "v2.10.2.1"), pkg::sha256Hex(text));
        writeAll(dir / "package/PC/DefaultPackage_2.10.version", "v2.10.2.1\n");
    }
    DriverOptions options() const {
        DriverOptions o;
        o.title = true;
        o.dataDir = (dir / "data").string();
        o.packageDir = (dir / "package").string();
        return o;
    }
    // Counts content requests whose action contains the needle, whatever answer they got.
    static int count(const std::vector<sandbox::RequestRecord>& requests, const std::string& needle) {
        int n = 0;
        for (auto& r : requests) n += r.site == "content" && r.action.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    /// The picture the title's first banner would show: its address once loaded.
    static std::string bannerShown(Driver& driver) {
        // Stays empty if the callback hasn't run by the end of the wait or no address resolves, so
        // a comparison with either banner then fails.
        std::string shown;
        WebBannerManager::ImageLoad("https://cdn.example/banner/banner_1.png", [&](engine::SpriteRef) {
            shown = WebBannerManager::ResolveAddressPreferHot(kBanner).value_or("");
        });
        driver.wait(0.2);
        return shown;
    }

    std::string build;
    fs::path dir;
    std::string changedBundle;
};
}  // namespace

TEST_F(AssetJourney, ANewVersionDownloadsOnlyWhatChangedAndSurvivesAFailingServerAndALostBundle) {
    publishRemote();
    {
        Driver driver(options());
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        auto requests = driver.servers().takeRequests();
        EXPECT_EQ(count(requests, ".bundle"), 2) << "only the changed and the new bundle are fetched";
        EXPECT_EQ(ResourceManagerYoo::Instance().ActivePackageVersion(), "v2.10.2.1");
        EXPECT_EQ(bannerShown(driver), kHotBanner);
    }
    {
        auto o = options();
        // Every content request fails, so this start can reach the new version only from what the
        // first one stored.
        o.beforeBoot = [](sandbox::Sandbox& s) { s.spoilContent("*", sandbox::ContentFault::ServerError); };
        Driver driver(o);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_EQ(count(driver.servers().takeRequests(), ".bundle"), 0);
        EXPECT_EQ(ResourceManagerYoo::Instance().ActivePackageVersion(), "v2.10.2.1");
        EXPECT_EQ(bannerShown(driver), kHotBanner);
    }
    // Done between two Drivers, while no client runs. With the server failing, the lost bundle
    // can't be fetched again, and the whole package is expected to fall back to the shipped
    // version.
    fs::remove(dir / "data/client/yoo/DefaultPackage/BundleFiles" / changedBundle);
    {
        auto o = options();
        o.beforeBoot = [](sandbox::Sandbox& s) { s.spoilContent("*", sandbox::ContentFault::ServerError); };
        Driver failing(o);
        std::string why;
        ASSERT_TRUE(failing.start(&why)) << why;
        EXPECT_EQ(ResourceManagerYoo::Instance().ActivePackageVersion(), "v2.10.1.1");
        EXPECT_EQ(bannerShown(failing), kBanner) << "the shipped picture";
    }
}

TEST_F(AssetJourney, APatchAppliesOnlyWithItsDigestAndAClosedGateAsksForNothing) {
    auto patch = readAll(build + "/corvane-sample-patch.so");
    ASSERT_FALSE(patch.empty());
    writeAll(dir / "package/PC/CorvaneClient_2.10.patch.bytes", patch);
    auto o = options();
    // The digest is taken from the intact patch and stays in the options for the later starts.
    o.extraConfig = "patch_sha256_PC_2.10=" + pkg::sha256Hex(patch) + "\n";
    // The unpatched loading line: the start-up's own words.
    auto calm = [] { return std::string("加载资源（此过程不消耗流量）"); };
    {
        Driver driver(o);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_TRUE(IFixPatchLoader::Loaded);
        // Shows that patched code really runs, beyond the loader's flag.
        EXPECT_NE(startup::StartupLoadingPresentationPolicy::ResourceLoadingMessage(""), calm());
    }
    // Flips the lowest bit of the middle byte, 0x41 to 0x40 for instance: the length stays the
    // same and the digest no longer matches.
    patch[patch.size() / 2] = static_cast<char>(patch[patch.size() / 2] ^ 1);
    writeAll(dir / "package/PC/CorvaneClient_2.10.patch.bytes", patch);
    {
        Driver driver(o);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_FALSE(IFixPatchLoader::Loaded);
        EXPECT_EQ(startup::StartupLoadingPresentationPolicy::ResourceLoadingMessage(""), calm());
    }
    writeAll(dir / "package/PC/ResourceUpdateGate.json", "{}");
    o.beforeBoot = [](sandbox::Sandbox& s) { s.setAccessText("SOMEONE_ELSES_NETWORK"); };
    {
        Driver driver(o);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        auto requests = driver.servers().takeRequests();
        // The altered patch is still on the server and would be refused anyway, so the request
        // count, not the loader's flag, shows that the gate was closed.
        EXPECT_EQ(count(requests, "patch.bytes"), 0);
        EXPECT_EQ(count(requests, "DefaultPackage_2.10.version"), 0);
        EXPECT_TRUE(ResourceManagerYoo::Instance().IsReady()) << "the game still starts";
        EXPECT_TRUE(driver.find("_startBtn"));
    }
}

// The next version the packer leaves for the content server: asked to offer it, the servers make a fresh start
// fetch only its changed and its added bundle, and the banner takes its hot picture.
TEST_F(AssetJourney, TheStandingNextVersionIsFetchedWhenTheServersOfferIt) {
    // Doesn't call publishRemote: the newer version must already be in the package folder copied
    // from the build.
    auto o = options();
    o.beforeBoot = [](sandbox::Sandbox& s) { s.setOfferUpdate(true); };
    Driver driver(o);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    EXPECT_EQ(count(driver.servers().takeRequests(), ".bundle"), 2);
    EXPECT_EQ(ResourceManagerYoo::Instance().ActivePackageVersion(), "v2.10.2.1");
    EXPECT_EQ(bannerShown(driver), kHotBanner);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace asset_journey_test
