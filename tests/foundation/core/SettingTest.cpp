/*
 * Checks how the game's settings are put together from three sources: the build configuration
 * text, the device's identity and the settings list sent by the server. The state behind
 * BuildConfig, SettingInfo and Setting is static, so the fixture loads one known configuration
 * before each test and clears it afterwards. The tests then call Setting::init or feed it a JSON
 * reply, and read the results back through Setting.
 */
#include <gtest/gtest.h>

#include "foundation/core/BuildConfig.h"
#include "foundation/core/Setting.h"

namespace setting_test {

using namespace foundation;

namespace {
class SettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildConfig::clear();
        // The text mixes the forms the parser must cope with: a comment, spaces around a key and
        // its value, a line with no equals sign and an empty line. Clearing first keeps keys of an
        // earlier text from showing through.
        BuildConfig::parse(
            "# sandbox\nprofile=live\n log_url = http://127.0.0.1:9/log/ \nbroken line\nclient_key=k\n\ngame_url=x\n");
        SettingInfo::rebuild();
        Setting::reset();
    }
    void TearDown() override {
        BuildConfig::clear();
        SettingInfo::rebuild();
        Setting::reset();
    }
    static std::vector<std::string> names(const Params& p) {
        std::vector<std::string> out;
        for (auto& x : p) out.push_back(x.name);
        return out;
    }
};
}  // namespace

TEST_F(SettingTest, ABuiltGameTakesTheLiveProfileWithItsConfiguredAddresses) {
    // The spaces around the key and the value in the configuration are trimmed, or neither this
    // lookup nor the exact address would match.
    EXPECT_EQ(BuildConfig::get("log_url"), "http://127.0.0.1:9/log/");
    EXPECT_FALSE(BuildConfig::has("broken line"));
    DeviceIdentity device;
    device.uid = "dev-1";
    device.model = "Desk Top/1";
    Setting::init(device, "ChineseSimplified");
    EXPECT_EQ(Setting::logLevel, LogLevel::TRACE);
    EXPECT_TRUE(Setting::isLive);
    EXPECT_EQ(Setting::zvType, ZVType::live);
    EXPECT_EQ(Setting::buildType, BuildType::ambrisk);
    EXPECT_EQ(Setting::gameUrl, std::optional<std::string>(""));
    EXPECT_EQ(Setting::logUrl, std::optional<std::string>("http://127.0.0.1:9/log/"));
    // The key is random within a range, so the test checks bounds instead of a value; std::stoi
    // throws if the text does not start with a number.
    int key = std::stoi(*Setting::session_key);
    EXPECT_TRUE(key >= 10001 && key <= 99998);
    EXPECT_EQ(Setting::customCultureInfo->decimalSeparator, '.');
    EXPECT_EQ(SettingInfo::setting().size(), 6u);
}

TEST_F(SettingTest, IdentityPairsComeInTheirOrder) {
    Setting::init({}, "ChineseSimplified");
    auto login = Setting::getParamForGameLogin();
    EXPECT_EQ(names(login),
              (std::vector<std::string>{"device_uid", "device_type", "provider", "network_type", "network_uid",
                                        "version", "lang_user", "lang_device", "culture", "country", "extra1", "extra2",
                                        "extra3", "extra4", "extra5", "build_type"}));
    // Index 9 is "country" in the list above. The pair keeps its place even without a value, so
    // positions do not shift.
    EXPECT_FALSE(login[9].value.present()) << "no country before the geo-IP reply";
    EXPECT_EQ(login.back().value.text(), "1");
    auto platform = Setting::getParamForGameLoginPlatform("google", "g-1");
    // The 16 login pairs and two more for the platform, whose uid comes last.
    EXPECT_EQ(platform.size(), 18u);
    EXPECT_EQ(platform.back().name, "platform_uid");
    Setting::clientKey = [] { return std::string("key"); };
    auto zv = Setting::getParamForZVLogin();
    EXPECT_EQ(names(zv), (std::vector<std::string>{"client_key", "device_uid", "provider", "version", "locale",
                                                   "network_type", "network_uid", "extra1", "extra2", "extra3",
                                                   "extra4", "extra5", "build_type"}));
    EXPECT_EQ(zv[0].value.text(), "key");
    // Setting::clientKey is a static callable, so it is emptied here and not left for code that
    // runs after this test.
    Setting::clientKey = nullptr;
}

TEST_F(SettingTest, ServerSettingsAreReadStrictly) {
    EXPECT_EQ(Setting::GetInteger("name_change_cost"), 0) << "no list at all";
    // Raid start mana falls back to 2, where GetInteger falls back to 0.
    EXPECT_EQ(Setting::GetIntegerRaidStartMana("raid"), 2);
    Setting::initSetttingValue(engine::Json::parse(
        R"({"setting_list":[{"key":"name_change_cost","value":"abc"},{"key":"is_inapp_new","value":"7"},)"
        R"({"key":"f","value":"1.5"},{"key":"g","value":"1.5x"}]})"));
    EXPECT_EQ(Setting::GetInteger("name_change_cost"), 0);
    EXPECT_EQ(Setting::GetInteger("is_inapp_new"), 7);
    Setting::initSetttingValue(engine::Json::parse(
        R"({"setting_list":[{"key":"name_change_cost","value":"abc"},{"key":"is_inapp_new","value":"7"},)"
        R"({"key":"f","value":"1.5"},{"key":"g","value":"1.5x"},{"key":"a","value":" 12 "},{"key":"b","value":"+3"},)"
        R"({"key":"c","value":"-4"},{"key":"d","value":"1.0"},{"key":"e","value":"+-1"},{"key":"h","value":" "}]})"));
    struct Case {
        // White space around a number and a single sign are accepted; a decimal point, two signs
        // or a blank text make the whole value unreadable, which gives 0.
        const char* key;
        int read;
    } cases[] = {{"a", 12}, {"b", 3}, {"c", -4}, {"d", 0}, {"e", 0}, {"h", 0}};
    for (auto& c : cases) EXPECT_EQ(Setting::GetInteger(c.key), c.read) << c.key;
    EXPECT_EQ(Setting::GetIntegerRaidStartMana("b"), 3);
    // "d" holds "1.0", which is no whole number, so the fallback of 2 is used and not a 1 read
    // from its start.
    EXPECT_EQ(Setting::GetIntegerRaidStartMana("d"), 2);
    EXPECT_FLOAT_EQ(Setting::GetFloat("f"), 1.5f);
    // GetFloat has no fallback: unlike GetInteger, it throws for an unreadable value and for a
    // missing key.
    EXPECT_ANY_THROW(Setting::GetFloat("g")) << "a fraction is read whole or not at all";
    EXPECT_ANY_THROW(Setting::GetFloat("missing"));
    Setting::initSetttingValue(engine::Json::parse(R"({"time":1})"));
    EXPECT_EQ(Setting::get("is_inapp_new"), std::optional<std::string>("7")) << "a reply without a list keeps them";
}

}  // namespace setting_test
