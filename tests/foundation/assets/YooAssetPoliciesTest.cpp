/*
 * Exercises the rules that pick a resource channel, build file names and URLs, open or close
 * remote updates, and decide which package version may be used. The policy functions are called
 * statically with literal values, and where a text or name is refused they answer false or an
 * empty optional. Two tests lean on shared state. The gate test puts the access text into
 * BuildConfig before it asks for plans and empties it afterwards, and the last test installs a
 * PreferenceStore before it creates a ResourceManagerYoo and takes it out at the end.
 */
#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/YooAssetPolicies.h"
#include "foundation/core/BuildConfig.h"

namespace yoo_asset_policies_test {

using Channel = YooAssetResourceChannelPolicy;
using Gate = YooAssetResourceUpdateGatePolicy;

// A channel needs more than the right shape: 2.10 and 1.12 pass, while 2.13, 2.0 and 0.1 are
// refused although each is two numbers with a point. Surrounding spaces are forgiven, but a plus
// sign, a trailing point or a number too long for an int is not.
TEST(YooAssetPolicies, ChannelsAndVersionsFitOnlyTheirOwnLine) {
    struct Case {
        const char* channel;
        bool valid;
    } channels[] = {{"2.10", true},  {" 2.10 ", true}, {"1.12", true},   {"2.0", false},
                    {"2.13", false}, {"0.1", false},   {"+2.10", false}, {"2.10.", false},
                    {"2", false},    {"2.x", false},   {"", false},      {"99999999999.1", false}};
    for (auto& c : channels) EXPECT_EQ(Channel::IsValidResourceChannel(std::string(c.channel)), c.valid) << c.channel;
    EXPECT_FALSE(Channel::IsValidResourceChannel(std::nullopt));

    struct Version {
        const char* version;
        bool fits;
    } versions[] = {{"v2.10.3.1", true},   {" v2.10.3.1\r\n", true}, {"v2.10.0.1", false}, {"V2.10.3.1", false},
                    {"v02.10.3.1", false}, {"v2.10.3", false},       {"2.10.3.1", false},  {"v2.9.3.1", false},
                    {"v2.10.3.0", false},  {"v2.10.3.1.5", false},   {"v2.10.x.1", false}, {"", false}};
    for (auto& v : versions)
        EXPECT_EQ(Channel::IsPackageVersionCompatible(std::string(v.version), std::string("2.10")), v.fits)
            << v.version;
}

TEST(YooAssetPolicies, NamesKeysAndAddressesComeFromTheChannel) {
    EXPECT_EQ(Channel::GetVersionPointerFileName(std::string("DefaultPackage"), std::string("2.10")),
              "DefaultPackage_2.10.version");
    // A package name holding a slash gives no file name at all, since the slash would turn the
    // name into a path.
    EXPECT_FALSE(Channel::GetVersionPointerFileName(std::string("a/b"), std::string("2.10")));
    // Only the package's own version file is renamed to the channel's pointer file, and its name
    // is matched without regard to case. Other names, such as a_1.bundle, pass through unchanged.
    EXPECT_EQ(
        Channel::MapRemoteVersionFileName("DEFAULTPACKAGE.VERSION", std::string("DefaultPackage"), std::string("2.10")),
        "DefaultPackage_2.10.version");
    EXPECT_EQ(Channel::MapRemoteVersionFileName("a_1.bundle", std::string("DefaultPackage"), std::string("2.10")),
              "a_1.bundle");
    EXPECT_EQ(Channel::GetLastKnownGoodKey(std::string("DefaultPackage"), std::string("Android"), std::string("2.10")),
              "YooAsset.LastKnownGood.DefaultPackage.Android.2.10");
    EXPECT_EQ(Channel::BuildPatchUrl(std::string(" http://c/content/ "), std::string("/PC/"), std::string("2.10"), 7),
              "http://c/content/PC/CorvaneClient_2.10.patch.bytes?t=7");
    EXPECT_FALSE(Channel::BuildPatchUrl(std::string("http://c"), std::string(""), std::string("2.10"), 7));
    EXPECT_EQ(Gate::BuildGateUrl(std::string("http://c//"), std::string("/test_PC/"), 42),
              "http://c/test_PC/ResourceUpdateGate.json?t=42");
    EXPECT_FALSE(Gate::BuildGateUrl(std::string(" "), std::string("PC"), 1));
    EXPECT_EQ(Gate::BuildCompanyProofUrl(std::string("http://in/"), 3), "http://in/ResourceUpdateAccess.txt?t=3");

    using Services = ResourceManagerYoo::HostRemoteServices;
    // The two differ in the last flag as well as the trailing slash. With the flag false, BuildUrl
    // answers an empty text even for the version file.
    Services on("http://c/PC/", "DefaultPackage", "2.10", true), off("http://c/PC", "DefaultPackage", "2.10", false);
    EXPECT_EQ(on.BuildUrl("DefaultPackage.version"), "http://c/PC/DefaultPackage_2.10.version");
    EXPECT_EQ(on.BuildUrl("a.bundle"), "http://c/PC/a.bundle") << "no version folder before a version is set";
    // Setting the version puts a folder before the bundles, but the version pointer stays outside
    // it, because it has to be readable before the version is known.
    on.PackageVersion = "v2.10.2.1";
    EXPECT_EQ(on.BuildUrl("a.bundle"), "http://c/PC/v2.10.2.1/a.bundle");
    EXPECT_EQ(on.BuildUrl("DefaultPackage.version"), "http://c/PC/DefaultPackage_2.10.version");
    EXPECT_EQ(on.BuildUrl(""), "http://c/PC");
    EXPECT_EQ(off.BuildUrl("DefaultPackage.version"), "");
}

TEST(YooAssetPolicies, TheGateAllowsOnlyAMissingFileOrTheExactAccessText) {
    using L = ResourceUpdateGateLookup;
    // A 404 counts as Missing even though the request is reported as failed. Present needs both
    // success and a good status, so a failed request with status 200 stays Uncertain, as does a
    // successful one with 500.
    EXPECT_EQ(Gate::ResolveGateLookup(false, 404), L::Missing);
    EXPECT_EQ(Gate::ResolveGateLookup(true, 204), L::Present);
    EXPECT_EQ(Gate::ResolveGateLookup(false, 200), L::Uncertain);
    EXPECT_EQ(Gate::ResolveGateLookup(false, 0), L::Uncertain);
    EXPECT_EQ(Gate::ResolveGateLookup(true, 500), L::Uncertain);

    // The plans below compare the body with this setting, so it has to be in place before the loop
    // runs.
    foundation::BuildConfig::set("resource_access_text", "CORVANE_INNER_NETWORK");
    // Missing opens the gate without a body, while Uncertain keeps it shut even with the right
    // text. The byte order mark is a literal of its own because a hex escape would take the C that
    // follows as a further digit.
    struct Case {
        L lookup;
        bool ok;
        int64_t status;
        OptText body;
        bool allowed;
    } cases[] = {
        {L::Missing, false, 0, std::nullopt, true},
        {L::Present, true, 200,
         std::string("\xEF\xBB\xBF"
                     "CORVANE_INNER_NETWORK\n"),
         true},
        {L::Present, true, 200, std::string(" CORVANE_INNER_NETWORK \r\n"), true},
        {L::Present, true, 200, std::string("corvane_inner_network"), false},
        {L::Present, true, 200, std::string("CORVANE_INNER NETWORK"), false},
        {L::Present, true, 404, std::string("CORVANE_INNER_NETWORK"), false},
        {L::Present, false, 200, std::string("CORVANE_INNER_NETWORK"), false},
        {L::Present, true, 200, std::nullopt, false},
        {L::Uncertain, true, 200, std::string("CORVANE_INNER_NETWORK"), false},
    };
    for (auto& c : cases) {
        auto plan = Gate::ResolvePlan(c.lookup, c.ok, c.status, c.body);
        EXPECT_EQ(plan.ShouldUseRemoteYooAsset, c.allowed) << c.body.value_or("(absent)");
        EXPECT_EQ(plan.ShouldDownloadPatch, c.allowed);
        EXPECT_EQ(plan.ShouldUseLocalOnlyYooAsset(), !c.allowed);
    }
    foundation::BuildConfig::set("resource_access_text", "");
    EXPECT_FALSE(Gate::ResolvePlan(L::Present, true, 200, std::string("")).ShouldUseRemoteYooAsset)
        << "with no access text configured nothing matches";
}

TEST(YooAssetPolicies, ThresholdsAndTheEntryRule) {
    EXPECT_TRUE(YooAssetRecoveryPolicy::CanAttemptLastKnownGood(std::string("v2.10.2.1"), true, true));
    // A blank version counts as none, so there is nothing to fall back to.
    EXPECT_FALSE(YooAssetRecoveryPolicy::CanAttemptLastKnownGood(std::string(" "), true, true));
    EXPECT_FALSE(YooAssetRecoveryPolicy::CanAttemptLastKnownGood(std::string("v2.10.2.1"), false, true));
    EXPECT_TRUE(YooAssetRecoveryPolicy::CanUseLastKnownGood(true, 0));
    // Zero is still accepted by CanUseLastKnownGood and a negative number is not.
    EXPECT_FALSE(YooAssetRecoveryPolicy::CanUseLastKnownGood(true, -1));
    EXPECT_FALSE(YooAssetRecoveryPolicy::CanUseLastKnownGood(false, 0));
    // The limit itself already counts as timed out: 5.0 does and 4.99 does not.
    EXPECT_TRUE(YooAssetRecoveryPolicy::IsLocalManifestActivationTimedOut(5.0));
    EXPECT_FALSE(YooAssetRecoveryPolicy::IsLocalManifestActivationTimedOut(4.99));
    EXPECT_FALSE(YooAssetBuildinReusePolicy::ShouldImportBeforeRemoteDownload(-1));
    EXPECT_TRUE(YooAssetBuildinReusePolicy::ShouldImportBeforeRemoteDownload(1));
    EXPECT_TRUE(YooAssetStartupGate::CanEnterGame(true, false, false, true));
    // The two middle flags cannot make up for a false first or fourth one.
    EXPECT_FALSE(YooAssetStartupGate::CanEnterGame(true, true, false, false));
    EXPECT_FALSE(YooAssetStartupGate::CanEnterGame(false, true, true, true));
    EXPECT_EQ(YooAssetEditorResourceModePolicy::ResolveRemoteServerUrl(true, std::string("http://c//")), "http://c");
    EXPECT_FALSE(YooAssetEditorResourceModePolicy::ResolveRemoteServerUrl(false, std::string("http://c")));
    EXPECT_EQ(YooAssetVersionPolicy::ResolveRequired(std::string(" v1 ")), "v1");
    EXPECT_TRUE(YooAssetCatalogPolicy::MatchesIdentity(std::string("P"), std::string("v1"), std::string("P"),
                                                       std::string("v1")));
    EXPECT_FALSE(YooAssetCatalogPolicy::MatchesIdentity(std::string("P"), std::string("v1"), std::string("p"),
                                                        std::string("v1")));
}

TEST(YooAssetPolicies, VersionTextsAreCleanedAndOrderedAsNumbers) {
    using Y = ResourceManagerYoo;
    EXPECT_EQ(Y::NormalizePackageVersion(std::string(" v2.10.3.1\r\n")), "v2.10.3.1");
    EXPECT_FALSE(Y::NormalizePackageVersion(std::string("\n")));
    // Parts compare as numbers, so 10 comes after 9 where a text comparison would put it before. A
    // missing trailing part counts as 0, the case of the v is ignored, and a blank text equals an
    // absent one, which sorts before any version.
    struct Case {
        OptText a, b;
        int order;
    } cases[] = {{std::string("v2.10.3.1"), std::string("V2.10.3.1"), 0},
                 {std::string("v2.10.3.1"), std::string("v2.10.3.1.0"), 0},
                 {std::string("v2.10.10.1"), std::string("v2.10.9.1"), 1},
                 {std::nullopt, std::string(" "), 0},
                 {std::nullopt, std::string("v1"), -1},
                 {std::string("v1"), std::nullopt, 1}};
    for (auto& c : cases)
        EXPECT_EQ(Y::ComparePackageVersion(c.a, c.b), c.order) << c.a.value_or("-") << " " << c.b.value_or("-");

    OptText url, key;
    EXPECT_TRUE(Y::TryParseEndpointContent(std::string("http://svc/\r\n\r\nkey-1\r\n"), url, key));
    EXPECT_EQ(url, "http://svc/");
    EXPECT_EQ(key, "key-1");
    // With one line only, both outputs are emptied, although they still held the values of the
    // call before.
    EXPECT_FALSE(Y::TryParseEndpointContent(std::string("http://svc/"), url, key));
    EXPECT_FALSE(url || key);
    // A second line of nothing but spaces also fails, yet here the address is filled in and the
    // key is an empty text, so the return value has to be checked rather than the outputs.
    EXPECT_FALSE(Y::TryParseEndpointContent(std::string("http://svc/\n   \n"), url, key));
    EXPECT_EQ(url, "http://svc/");
    EXPECT_EQ(key, "");
    EXPECT_EQ(Y::GetEndpointFileName(), "endpoint_1.7_PC.version");
    EXPECT_EQ(Y::GetLegacyEndpointFileUrl("http://c/"), "http://c/endpoint_1.7.version");
}

TEST(YooAssetPolicies, TheLastKnownGoodRecordKeepsOnlyVersionsOfTheChannel) {
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    ResourceManagerYoo yoo;
    auto key = yoo.GetLastKnownGoodVersionKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, "YooAsset.LastKnownGood.DefaultPackage.PC.2.10");
    // The zero in the third part makes this version unfit for channel 2.10, so nothing may be
    // written under the key.
    yoo.SaveLastKnownGoodVersion(std::string("v2.10.0.1"));
    EXPECT_FALSE(engine::PreferenceStore::current().exists(*key));
    yoo.SaveLastKnownGoodVersion(std::string(" v2.10.2.1\n"));
    EXPECT_EQ(yoo.GetLastKnownGoodVersion(), "v2.10.2.1");
    // Writing straight to the store goes round the check made on saving. The read therefore has to
    // refuse a version of channel 2.9 by itself.
    engine::PreferenceStore::current().setText(*key, "v2.9.3.1");
    EXPECT_FALSE(yoo.GetLastKnownGoodVersion());
    engine::PreferenceStore::install(nullptr);
}

}  // namespace yoo_asset_policies_test
