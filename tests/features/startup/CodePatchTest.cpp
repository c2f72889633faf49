#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/net/InProcessHttpClient.h"
#include "engine/package/CodePatch.h"
#include "engine/package/PackageFormat.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "features/startup/GameInit.h"
#include "foundation/assets/IFixPatchLoader.h"
#include "foundation/core/BuildConfig.h"
#include "support/EngineFixture.h"

namespace code_patch_test {

namespace {
class Host : public engine::Component {
    COMPONENT(Host)
};

std::string samplePatch() {
    const char* build = std::getenv("CORVANE_BUILD");
    std::ifstream in(std::string(build ? build : "build/dev") + "/corvane-sample-patch.so", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The code patch of this channel, fetched once per process from a content server in this process.
class CodePatchTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::code_patch::revertAll();
        IFixPatchLoader::Attempted = IFixPatchLoader::Loaded = false;
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            ++requests;
            return reply;
        }));
        host = engine::GameObject::create("Host");
    }
    void TearDown() override {
        engine::code_patch::revertAll();
        IFixPatchLoader::Attempted = IFixPatchLoader::Loaded = false;
        foundation::BuildConfig::set(IFixPatchLoader::DigestSettingKey("PC"), "");
        engine::HttpClient::install(nullptr);
        host.reset();
        EngineTest::TearDown();
    }
    std::optional<bool> fetch(std::string folder = "PC") {
        std::optional<bool> outcome;
        struct Run {
            static engine::Routine go(std::string f, std::optional<bool>* out) {
                co_await IFixPatchLoader::TryDownloadAndLoad("http://cdn/content/", f, [out](bool r) { *out = r; });
            }
        };
        host->addComponent<Host>().startRoutine(Run::go(folder, &outcome));
        for (int i = 0; i < 60 && !outcome; ++i) frames(1);
        return outcome;
    }
    static std::string line() { return startup::StartupLoadingPresentationPolicy::ResourceLoadingMessage("x"); }

    std::shared_ptr<engine::GameObject> host;
    engine::InProcessHttpClient::Reply reply{.status = 404};
    int requests = 0;
};
}  // namespace

TEST_F(CodePatchTest, APatchWhoseDigestMatchesChangesTheGameForTheRestOfTheProcess) {
    auto bytes = samplePatch();
    ASSERT_FALSE(bytes.empty()) << "the sample patch is built beside the tests";
    foundation::BuildConfig::set(IFixPatchLoader::DigestSettingKey("PC"), engine::package::sha256Hex(bytes));
    auto before = line();
    reply = {.status = 200, .body = bytes};
    EXPECT_EQ(fetch(), true);
    EXPECT_TRUE(IFixPatchLoader::Loaded);
    EXPECT_NE(line(), before) << "the patched function now answers";
    EXPECT_EQ(fetch(), true);
    EXPECT_EQ(requests, 1) << "one request per process";
}

TEST_F(CodePatchTest, BytesThatAreNotVouchedForAreNeverLoaded) {
    auto bytes = samplePatch();
    auto before = line();
    struct Case {
        const char* what;
        bool configure;
        bool alter;
    } cases[] = {{"no digest configured", false, false}, {"one byte altered", true, true}};
    for (auto& c : cases) {
        IFixPatchLoader::Attempted = false;
        foundation::BuildConfig::set(IFixPatchLoader::DigestSettingKey("PC"),
                                     c.configure ? engine::package::sha256Hex(bytes) : "");
        auto served = bytes;
        if (c.alter) served[served.size() / 2] = static_cast<char>(served[served.size() / 2] ^ 1);
        reply = {.status = 200, .body = served};
        EXPECT_EQ(fetch(), false) << c.what;
        EXPECT_FALSE(IFixPatchLoader::Loaded) << c.what;
        EXPECT_EQ(line(), before) << c.what;
    }
}

TEST_F(CodePatchTest, MissingEmptyAndFailedAnswersLeaveTheStartUnpatched) {
    struct Case {
        int status;
        std::string body;
        OptionalPatchDownloadDecision decision;
    } cases[] = {{404, "", OptionalPatchDownloadDecision::Missing},
                 {200, "", OptionalPatchDownloadDecision::Failed},
                 {500, "x", OptionalPatchDownloadDecision::Failed},
                 {0, "", OptionalPatchDownloadDecision::Failed}};
    for (auto& c : cases) {
        IFixPatchLoader::Attempted = false;
        requests = 0;
        reply = {.status = c.status, .body = c.body};
        EXPECT_EQ(fetch(), false) << c.status;
        EXPECT_EQ(requests, 1);
        EXPECT_EQ(IFixPatchDownloadPolicy::Resolve(c.status >= 200 && c.status < 300, c.status,
                                                   static_cast<int64_t>(c.body.size())),
                  c.decision);
    }
    EXPECT_EQ(fetch(), false) << "a second call answers from the first";
    EXPECT_EQ(requests, 1);

    IFixPatchLoader::Attempted = false;
    requests = 0;
    EXPECT_EQ(fetch(""), false);
    EXPECT_EQ(requests, 0) << "no platform folder, no address";
}

TEST_F(CodePatchTest, OnlyDeclaredFunctionsCanBeRebound) {
    auto names = engine::code_patch::names();
    EXPECT_NE(std::find(names.begin(), names.end(), "startup.loading_message"), names.end());
    std::string error;
    EXPECT_FALSE(engine::code_patch::load("not a module", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace code_patch_test
