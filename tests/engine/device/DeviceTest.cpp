/*
 * Checks the device layer: which addresses may be opened, how a locale becomes a language name,
 * and how the current device is replaced. The remaining tests run a real SystemDevice over a
 * PreferenceStore, in a temporary folder made for each test. Small shell scripts written there
 * play the program that opens addresses, so what it receives, and what its failure leads to, can
 * be observed without a browser.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/PreferenceStore.h"
#include "support/FakeDevice.h"

namespace device_test {

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(Device, OpensOnlyWebAndMailAddresses) {
    struct Row {
        const char* address;
        bool openable;
    };
    for (auto row : std::vector<Row>{{"https://example.test/page?a=1&b=2", true},
                                     {"HTTP://example.test", true},
                                     {"mailto:help@example.test?subject=Hi%20there&body=x", true},
                                     {"https://", false},
                                     {"mailto:", false},
                                     {"file:///etc/passwd", false},
                                     {"javascript:alert(1)", false},
                                     {"steam://run/1", false},
                                     {"--help", false},
                                     {"example.test", false},
                                     {"https://example.test/\nsecond", false},
                                     {"", false}})
        EXPECT_EQ(isOpenableAddress(row.address), row.openable) << row.address;
}

// For Chinese the region or the script decides: CN and Hans give the simplified form, TW and Hant
// the traditional. An empty locale and the plain "C" one count as English, while a language that
// is not known gives "Unknown" and not English.
TEST(Device, NamesTheSystemLanguage) {
    struct Row {
        const char* locale;
        const char* language;
    };
    for (auto row : std::vector<Row>{{"zh_CN.UTF-8", "ChineseSimplified"},
                                     {"zh-Hans-SG", "ChineseSimplified"},
                                     {"zh_TW.UTF-8", "ChineseTraditional"},
                                     {"zh-Hant", "ChineseTraditional"},
                                     {"ko_KR.UTF-8", "Korean"},
                                     {"ja", "Japanese"},
                                     {"en_GB.UTF-8@euro", "English"},
                                     {"pt_BR", "Portuguese"},
                                     {"C.UTF-8", "English"},
                                     {"", "English"},
                                     {"tlh_001", "Unknown"}})
        EXPECT_EQ(languageOfLocale(row.locale), row.language) << row.locale;
}

TEST(Device, ATestDeviceTakesThePlaceOfTheRealOne) {
    auto fake = std::make_shared<testing_support::FakeDevice>();
    fake->battery = 0.5f;
    Device::install(fake);
    EXPECT_EQ(Device::current().batteryLevel(), 0.5f);
    EXPECT_TRUE(Device::current().openAddress("https://example.test"));
    EXPECT_EQ(fake->opened, std::vector<std::string>{"https://example.test"});
    // The installed device is shared by the whole process, so it must be taken out again or later
    // tests would talk to the fake. Installing null brings back the real one.
    Device::install(nullptr);
    EXPECT_EQ(Device::current().advertisingInfo(), untrackedAdvertising()) << "the machine's own answer is back";
}

class SystemDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folder.
        // Leftovers under the same name are removed first, so each test starts with an empty
        // folder.
        folder = fs::temp_directory_path() / ("corvane-device-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(SystemDeviceTest, KeepsItsUniqueIdInTheStore) {
    std::string id;
    {
        // The store and the device live only inside this block. The store opened after it on the
        // same path can know the id only from what this one left on disk.
        PreferenceStore store((folder / "data").string());
        SystemDevice device(&store);
        id = device.facts().uniqueId;
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        EXPECT_EQ(SystemDevice(&store).facts().uniqueId, id);
    }
    PreferenceStore store((folder / "data").string());
    EXPECT_EQ(SystemDevice(&store).facts().uniqueId, id);

    // A stored value that does not have the form of an id is not handed out; a new id is made in
    // its place.
    store.setText("device_unique_id", "garbage");
    auto fresh = SystemDevice(&store).facts().uniqueId;
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 32u);
}

TEST_F(SystemDeviceTest, DescribesTheMachine) {
    PreferenceStore store;
    SystemDevice device(&store);
    auto& facts = device.facts();
    EXPECT_FALSE(facts.model.empty());
    EXPECT_FALSE(facts.operatingSystem.empty());
    EXPECT_GT(facts.systemMemoryMb, 0);
    EXPECT_FALSE(facts.graphicsName.empty());
    EXPECT_FALSE(facts.systemLanguage.empty());
    EXPECT_FALSE(facts.culture.empty());
    float battery = device.batteryLevel();
    // The level is either a fraction from 0 to 1 or exactly -1, so callers must look for -1 before
    // using it as a fraction.
    EXPECT_TRUE(battery == -1.f || (battery >= 0 && battery <= 1)) << battery;
    EXPECT_TRUE(device.reachable());  // the loopback interface is enough
    device.setClipboardText("support id 1234");
    EXPECT_EQ(device.clipboardText(), "support id 1234");
}

TEST_F(SystemDeviceTest, HandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
    auto opener = folder / "opener";
    auto out = folder / "out";
    // The script writes its argument count and first argument to a temporary name and then renames
    // it, so the wait below never sees a half-written file. The stream is a temporary that closes
    // at the end of this statement, before the script is run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out.string() << ".tmp\nmv " << out.string()
                          << ".tmp " << out.string() << "\n";
    fs::permissions(opener, fs::perms::owner_all);

    PreferenceStore store;
    SystemDevice device(&store, opener.string());
    // Read by a shell, this address would create the "pwned" file and split at the space. Passed
    // as it is, it arrives as one argument with every character in place.
    std::string address = "https://example.test/a?b=1&c=$(touch " + (folder / "pwned").string() + ");d e";
    ASSERT_TRUE(device.openAddress(address));
    // The opener runs on its own after openAddress returns, so its output is awaited for up to 400
    // times 5 ms, two seconds.
    for (int i = 0; i < 400 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    std::string count, received;
    std::getline(in, count);
    std::getline(in, received);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(received, address);
    EXPECT_FALSE(fs::exists(folder / "pwned"));

    int warnings = 0;
    // The listener holds a reference to the local counter, so it has to be removed before the test
    // ends. The two refusals together must give exactly one warning.
    int id = Log::listen([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    fs::remove(out);
    EXPECT_FALSE(device.openAddress("file:///etc/passwd"));
    EXPECT_FALSE(device.openAddress(""));
    Log::unlisten(id);
    EXPECT_EQ(warnings, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(out));
}

// An opener that runs but finds nothing to open the address with (no browser on the machine) ends in failure: the
// address is told once as not opened, and one that opened is not.
TEST_F(SystemDeviceTest, AnOpenerThatFailsTellsTheAddressOnce) {
    auto opener = folder / "opener";
    std::ofstream(opener) << "#!/bin/sh\ncase \"$1\" in *fails*) exit 3;; esac\nexit 0\n";
    fs::permissions(opener, fs::perms::owner_all);
    PreferenceStore store;
    SystemDevice device(&store, opener.string());
    // True means only that the opener was started: this one returns true although the script will
    // exit with 3.
    ASSERT_TRUE(device.openAddress("https://example.test/fails"));
    ASSERT_TRUE(device.openAddress("https://example.test/opens"));
    std::vector<std::string> failed;
    for (int i = 0; i < 400 && failed.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        failed = device.takeFailedOpens();
    }
    // Leaves time for the second opener to end and for a repeated report to turn up, so that the
    // exact comparison below would catch either.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto& more : device.takeFailedOpens()) failed.push_back(more);
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.test/fails"});
    EXPECT_TRUE(device.takeFailedOpens().empty()) << "told once";
}

}  // namespace

}  // namespace device_test
