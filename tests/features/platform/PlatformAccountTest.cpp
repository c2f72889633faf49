/*
 * Checks the stored table of linked platforms and the text, address and version rules behind the
 * option popups. The table tests feed server-shaped JSON to PlatformDataSet and read it back
 * through its lookups; that table is static, so their fixture empties it around each test. The
 * option tests call static functions with values at the edges of each rule, without opening a
 * popup. Where they write static state such as the locale, the player, the device or the build
 * type, they tidy it up by hand at their end.
 */
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/json/Json.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "features/platform/account/screens/AccountPopups.h"
#include "features/platform/options/GameSettingPage.h"
#include "features/platform/options/PopupGameOption.h"
#include "features/platform/options/PopupGameOptionChina.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Setting.h"
#include "support/FakeDevice.h"

namespace platform_account_test {

using engine::Json;
using platform::PlatformDataSet;

namespace {

class PlatformDataSetTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformDataSet::reset(); }
    void TearDown() override { PlatformDataSet::reset(); }
};

TEST_F(PlatformDataSetTest, TheListReplacesTheTableAndAnAbsentListLeavesItAlone) {
    PlatformDataSet::setPlatformList(Json::parse(
        R"({"user_platform_list":[{"platform":"Google","uid":"g1","is_linked":true},
                                  {"platform":"IOS","uid":"i1","is_linked":false}]})"));
    EXPECT_TRUE(PlatformDataSet::isLinked("Google"));
    EXPECT_FALSE(PlatformDataSet::isLinked("IOS")) << "an entry with is_linked false is not linked";
    EXPECT_FALSE(PlatformDataSet::getPlatform("Line")) << "a platform never stored is null";
    EXPECT_EQ(PlatformDataSet::getPlatformList().size(), 2u);

    PlatformDataSet::setPlatformList(Json::parse(R"({"player":{}})"));
    EXPECT_EQ(PlatformDataSet::getPlatformList().size(), 2u) << "a reply without the list changes nothing";

    // The login clears first: a "player/main" without the list leaves the table empty.
    PlatformDataSet::clearPlatformList();
    // An absent list leaves the table as it is, so it is the clear just before that empties it;
    // without that call the two earlier entries would still be there.
    PlatformDataSet::setPlatformList(Json::parse(R"({"player":{}})"));
    EXPECT_TRUE(PlatformDataSet::getPlatformList().empty());
}

TEST_F(PlatformDataSetTest, APlatformNamedTwiceKeepsItsLastEntry) {
    PlatformDataSet::setPlatformList(Json::parse(
        R"({"user_platform_list":[{"platform":"Google","uid":"old","is_linked":true},
                                  {"platform":"Google","uid":"new","is_linked":true}]})"));
    // Size 1 shows that the platform name is the key: the second entry overwrites the first.
    // ASSERT stops the test here because the next line dereferences the lookup's result.
    ASSERT_EQ(PlatformDataSet::getPlatformList().size(), 1u);
    EXPECT_EQ(PlatformDataSet::getPlatform("Google")->uid, "new");
}

TEST_F(PlatformDataSetTest, ALinkOrUnlinkReplyPatchesOneEntry) {
    PlatformDataSet::setPlatform(Json::parse(R"({"user_platform":{"platform":"Google","uid":"g1","is_linked":true}})"));
    EXPECT_TRUE(PlatformDataSet::isLinked("Google"));
    PlatformDataSet::setPlatform(Json::parse(R"({"result":true})"));
    EXPECT_TRUE(PlatformDataSet::isLinked("Google")) << "a reply without the entry leaves the table";
    PlatformDataSet::setPlatform(
        Json::parse(R"({"user_platform":{"platform":"Google","uid":"g1","is_linked":false}})"));
    ASSERT_TRUE(PlatformDataSet::getPlatform("Google")) << "an unlinked platform stays in the table";
    EXPECT_FALSE(PlatformDataSet::isLinked("Google"));
}

TEST(OptionTexts, PercentagesRunFromTheSliderFloorToItsTop) {
    using P = platform::GameSettingPage;
    // With a floor of -40 and a top of 0 the share is (value + 40) / 40: -10 gives 30 / 40, or
    // 75%. -80 lies below the floor and is clamped to 0%. -35 and -25 land on 12.5 and 37.5 and go
    // up to 13% and 38%.
    struct Case {
        float value;
        const char* volume;
    } cases[] = {{-80, "0%"}, {-40, "0%"}, {-20, "50%"}, {-10, "75%"}, {0, "100%"}, {-35, "13%"}, {-25, "38%"}};
    for (auto& c : cases) EXPECT_EQ(P::volumePercent(c.value, -40, 0), c.volume) << c.value;
    EXPECT_EQ(P::voicePercent(0.2f, 0, 1), "20%");
    EXPECT_EQ(P::voicePercent(1, 0, 1), "100%");
    // A half percent goes up, as the whole-percent pattern writes it.
    EXPECT_EQ(P::voicePercent(0.125f, 0, 1), "13%");
}

TEST(OptionTexts, TheResetCodeKeepsItsLeadingZeros) {
    using R = platform::PopupGameOptionAccountReset;
    EXPECT_EQ(R::formatCode(7), "0007");
    EXPECT_EQ(R::formatCode(420), "0420");
    EXPECT_EQ(R::formatCode(9999), "9999");
}

TEST(OptionTexts, MailEscapingKeepsABlankAndAPlusApart) {
    using C = platform::PopupGameOptionContactUs;
    EXPECT_EQ(C::MyEscapeURL("Aria Windward"), "Aria%20Windward");
    EXPECT_EQ(C::MyEscapeURL("a+b"), "a%2Bb");
    // Escaping works on the UTF-8 bytes: this one character is three bytes, ED 95 9C, and so
    // yields three escapes.
    EXPECT_EQ(C::MyEscapeURL("한"), "%ED%95%9C");
    EXPECT_EQ(C::MyEscapeURL("x&y=z\n"), "x%26y%3Dz%0A") << "the address's own separators are escaped";
    // The body is the support form the title's mail uses too, with the player's line first: id, name, support id.
    foundation::Locale::localeDataSet("CS_FORM||form {0}|{2}");
    features::PlayerDataSet::setPlayer(engine::Json::parse(R"({"player":{"id":12,"name":"Aria"}})"));
    // rfind with a start position of 0 can match only at the very front, so this is a starts-with
    // test that leaves the rest of the body open.
    EXPECT_EQ(C::mailBody().rfind("form 12 Aria ", 0), 0u) << C::mailBody();
    features::PlayerDataSet::reset();
    EXPECT_EQ(C::mailBody().rfind("form 0 ", 0), 0u) << "no player yet: " << C::mailBody();
    foundation::Locale::localeDataSet("CS_FORM||");
}

// Both option families open one service lounge (the community-server invite outside Korean); the community page
// is the lounge too, except in the build for China, which has its own invite.
TEST(OptionTexts, TheServiceLoungeAndTheCommunityPageOfBothFamilies) {
    auto device = std::make_shared<testing_support::FakeDevice>();
    engine::Device::install(device);
    // The build type is static and decides which community page opens, so it is kept for
    // restoring. The first call runs under whatever type was set before.
    auto kept = foundation::Setting::buildType;
    platform::openServiceLounge();
    foundation::Setting::buildType = foundation::BuildType::korean;
    platform::openCommunityPage();
    foundation::Setting::buildType = foundation::BuildType::china;
    platform::openCommunityPage();
    foundation::Setting::buildType = kept;
    // The addresses are the configuration's; none is configured here, so each is its built-in default.
    auto invite = foundation::BuildConfig::get("community_invite_url", "https://community.example.com/invite");
    auto china = foundation::BuildConfig::get("community_invite_china_url", "https://community.example.com/invite-cn");
    // The fake device records addresses in call order: the lounge, the Korean build's community
    // page, then the China build's. Only the last one differs.
    EXPECT_EQ(device->opened, (std::vector<std::string>{invite, invite, china}));
    engine::Device::install(nullptr);
}

TEST(OptionTexts, TheHelpCentreHasAPageForEveryListedLanguage) {
    using F = platform::PopupGameOptionFAQ;
    using L = foundation::Language;
    EXPECT_EQ(F::helpCode(L::English), "en-001");
    EXPECT_EQ(F::helpCode(L::ChineseTraditional), "zh-tw");
    EXPECT_EQ(F::helpAddress(L::Korean), "https://help.example.com/hc/ko");
    EXPECT_EQ(F::helpAddress(static_cast<L>(999)), "") << "a language outside the table opens nothing";
}

TEST(OptionTexts, TheTikTokCommunityShowsOnlyBelowTheServersVersion) {
    using S = platform::PopupGameOptionChina::PopupGameOptionService;
    // Each row holds the server's setting, the running version and whether the page shows. The
    // version must be strictly lower: 1.1.9 against 1.2.0 opens, an equal 1.2.0 does not. No
    // setting, a blank one and the unreadable "soon" all keep the page closed.
    struct Case {
        std::optional<std::string> setting;
        const char* version;
        bool open;
    } cases[] = {{std::nullopt, "1.1.9", false}, {"", "1.1.9", false},      {"1.2.0", "1.1.9", true},
                 {"1.2.0", "1.2.0", false},      {"1.2.0", "1.3.0", false}, {"soon", "1.1.9", false}};
    for (auto& c : cases)
        EXPECT_EQ(S::tikTokCommunityOpen(c.setting, c.version), c.open)
            << c.setting.value_or("none") << " " << c.version;
}

}  // namespace

}  // namespace platform_account_test
