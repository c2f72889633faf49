#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/json/Json.h"
#include "engine/storage/PreferenceStore.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/home/logic/HomeEntryChain.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace home_entry_chain_test {

using engine::Json;
using features::PlayerDataSet;
using foundation::CSave;
using foundation::TimeControl;
using home::HomeEntryChain;

namespace {
constexpr int64_t kNow = 1'760'000'000;

class HomeEntryChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60));
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        PlayerDataSet::reset();
        // No server settings yet (an earlier sign-in's would open the purchase suggestions' step).
        foundation::Setting::reset();
        features::ContentsDataSet::clearNewOpenContentsList();
        // No guild war's tables (an earlier test's would open its presentation).
        features::GVGDataSet::clear();
        UIManager::reset();
        // Today's attendance was asked for already.
        features::AttendanceDataSet::refreshAt = kNow;
        // The publisher's notice board hands the chain straight back to it.
        UIManager::hooks().eventUpdateCheck = &HomeEntryChain::eventUpdateCheck;
    }
    void TearDown() override {
        UIManager::reset();
        PlayerDataSet::reset();
        features::AttendanceDataSet::refreshAt = -1;
    }
    static void player(const char* json) { PlayerDataSet::setPlayer(Json::parse(json)); }
};

// Players below level 2, without a name, or in the middle of a return to base get nothing; the chain leaves no
// trace for them.
TEST_F(HomeEntryChainTest, OnlyANamedPlayerOfLevelTwoEnters) {
    struct Case {
        const char* player;
        bool returning;
        bool enters;
    } cases[] = {
        {R"({"player":{"id":1,"name":"Aldric","level":2}})", false, true},
        {R"({"player":{"id":1,"name":"Aldric","level":1}})", false, false},
        {R"({"player":{"id":1,"name":"","level":80}})", false, false},
        {R"({"player":{"id":1,"level":80}})", false, false},
        {R"({"player":{"id":1,"name":"Aldric","level":80}})", true, false},
    };
    for (const auto& c : cases) {
        UIManager::reset();
        UIManager::hooks().eventUpdateCheck = &HomeEntryChain::eventUpdateCheck;
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        player(c.player);
        UIManager::isTutorialReturnChk = c.returning;
        HomeEntryChain::eventUpdateCheck();
        EXPECT_EQ(UIManager::noticeChecked, c.enters) << c.player;
        EXPECT_EQ(CSave::GetLong(HomeEntryChain::LAST_LOGIN_KEY, 0), c.enters ? kNow : 0) << c.player;
        EXPECT_EQ(CSave::GetBool(HomeEntryChain::GVG_CHECK_KEY, false), c.enters) << c.player;
        EXPECT_FALSE(UIManager::isProgressEventChk) << "a chain that ran to its end is no longer in progress";
    }
}

// Each step goes once a run: a second pass ten minutes later leaves the notice step's time as it was.
TEST_F(HomeEntryChainTest, StepsRunOncePerRun) {
    player(R"({"player":{"id":1,"name":"Aldric","level":5}})");
    HomeEntryChain::eventUpdateCheck();
    for (bool flag : {UIManager::noticeChecked, UIManager::idleChecked, UIManager::inAppChecked,
                      UIManager::hotTimeChecked, UIManager::researchChecked, UIManager::trainingChecked})
        EXPECT_TRUE(flag);
    TimeControl::setServerTime(kNow + 600);
    HomeEntryChain::eventUpdateCheck();
    EXPECT_EQ(CSave::GetLong(HomeEntryChain::LAST_LOGIN_KEY, 0), kNow) << "the notice step ran only once";
}

// Attendance comes first, once a game day: while it has not been asked for today the chain goes no further (its
// reply runs the chain again).
TEST_F(HomeEntryChainTest, AttendanceComesFirstOnceAGameDay) {
    player(R"({"player":{"id":1,"name":"Aldric","level":5}})");
    for (int64_t checkedAt : {int64_t{-1}, int64_t{0}, kNow - 86400}) {
        UIManager::reset();
        features::AttendanceDataSet::refreshAt = checkedAt;
        HomeEntryChain::eventUpdateCheck();
        EXPECT_FALSE(UIManager::noticeChecked) << checkedAt;
        EXPECT_TRUE(UIManager::isProgressEventChk) << checkedAt;
    }
    UIManager::reset();
    features::AttendanceDataSet::refreshAt = kNow - 60;
    HomeEntryChain::eventUpdateCheck();
    EXPECT_TRUE(UIManager::noticeChecked) << "asked for earlier today";
}

}  // namespace

}  // namespace home_entry_chain_test
