#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/storage/PreferenceStore.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "features/stage/screens/returns/ReturnResultScreens.h"
#include "foundation/core/CSave.h"
#include "support/EngineFixture.h"

namespace defeat_tip_test {

using features::DefeatTipManager;
using T = DefeatTipManager::TipType;

namespace {

class DefeatTipTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A device in UTC+8 on a Tuesday at 10:00.
        clock = std::make_shared<engine::ManualClock>(int64_t{1767060000} * 1000, 8 * 60);
        engine::Clock::install(clock);
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    }
    void TearDown() override {
        engine::Clock::install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::ManualClock> clock;
};

// Closing with "not today" keeps the tips away for a whole day from that close; without it, or before any close,
// they are due; a stored date that cannot be read is treated as due.
TEST_F(DefeatTipTest, TheNotTodayChoiceHoldsForADayFromTheClose) {
    struct Case {
        const char* what;
        bool notToday;
        double laterSeconds;
        bool due;
    };
    EXPECT_TRUE(DefeatTipManager::IsDue()) << "never closed";
    for (auto c : {Case{"a minute later", true, 60, false}, Case{"one second short of a day", true, 86399, false},
                   Case{"a day later", true, 86400, true}, Case{"closed without the choice", false, 60, true}}) {
        SCOPED_TRACE(c.what);
        DefeatTipManager::HideDefeatTip(c.notToday);
        clock->advance(c.laterSeconds);
        EXPECT_EQ(DefeatTipManager::IsDue(), c.due);
    }
    // The close is stored as the game's culture writes a local date and time.
    DefeatTipManager::HideDefeatTip(true);
    EXPECT_EQ(foundation::CSave::GetString(DefeatTipManager::CSAVE_DATE, ""), "01/01/2026 10:01:59");
    foundation::CSave::SetString(DefeatTipManager::CSAVE_DATE, "10.01.2026 um 10 Uhr");
    foundation::CSave::SetBool(DefeatTipManager::CSAVE_SHOW, true);
    EXPECT_TRUE(DefeatTipManager::IsDue()) << "an unreadable date";
}

// The component box tip waits for the component tab and a box to open; either alone is not enough.
TEST_F(DefeatTipTest, TheComponentTipWaitsForItsTabAndABox) {
    using features::ContentsDataSet;
    using C = features::ContentsType;
    int id = static_cast<int>(C::ComponentTab);
    ContentsDataSet::initModel(engine::Json::parse(R"({"contents_model_set":{"model":[{"id":)" + std::to_string(id) +
                                                   R"(,"contents_type":"ComponentTab","unlock_type":"Stage",
        "unlock_value":5,"is_active":true}],"tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],
        "cutscene_dialogue":[],"cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],
        "external_source":[]}})"));
    struct Case {
        bool open;
        int boxes;
        bool shown;
    };
    for (auto c : {Case{true, 0, false}, Case{true, 2, true}, Case{false, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.open) + " " + std::to_string(c.boxes));
        ContentsDataSet::SetPlayerContents(
            engine::Json::parse(std::string(R"({"contents_list":")") + (c.open ? std::to_string(id) : "") +
                                R"(","tutorial_list":"","cutscene_list":""})"),
            false);
        features::CorvaneComponentDataSet::SetPlayerComponent(
            engine::Json::parse(R"({"level":1,"box":)" + std::to_string(c.boxes) + "}"));
        EXPECT_EQ(DefeatTipManager::IsShowShortcut(T::Component), c.shown);
    }
    ContentsDataSet::reset();
}

// The laboratory tip looks only at researches the player has begun: one never begun (it may wait for a higher
// laboratory) is no reason to go there, however much essence the player holds.
TEST_F(DefeatTipTest, TheLaboratoryTipCountsOnlyBegunResearches) {
    using features::ContentsDataSet;
    int id = static_cast<int>(features::ContentsType::Laboratory);
    ContentsDataSet::initModel(engine::Json::parse(R"({"contents_model_set":{"model":[{"id":)" + std::to_string(id) +
                                                   R"(,"contents_type":"Laboratory","unlock_type":"Stage",
        "unlock_value":5,"is_active":true}],"tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],
        "cutscene_dialogue":[],"cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],
        "external_source":[]}})"));
    ContentsDataSet::SetPlayerContents(engine::Json::parse(R"({"contents_list":")" + std::to_string(id) +
                                                           R"(","tutorial_list":"","cutscene_list":""})"),
                                       false);
    features::LaboratoryDataSet::initModel(engine::Json::parse(R"({"laboratory_model_set":{
        "laboratory_model":[{"id":1,"limit_level":1,"max_level":3}],
        "laboratory_level_model":[{"id":1,"level":0,"cost":100},{"id":1,"level":1,"cost":200}]}})"));
    features::CorvaneDataSet::SetPlayerCorvane(engine::Json::parse(R"({"laboratory_id":0})"));
    features::PlayerDataSet::SetPlayerResource(engine::Json::parse(R"({"essence":1000})"));
    EXPECT_FALSE(DefeatTipManager::IsShowShortcut(T::Laboratory)) << "no research begun";
    features::LaboratoryDataSet::setPlayerLaboratory(engine::Json::parse(R"({"id":1,"level":0})"));
    EXPECT_TRUE(DefeatTipManager::IsShowShortcut(T::Laboratory)) << "a begun research the essence pays for";
    features::LaboratoryDataSet::clear();
    features::CorvaneDataSet::clear();
    features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    ContentsDataSet::reset();
}

// Four tips at most, with the shortcut look only where a tap leads somewhere, and every tip has an icon and text.
TEST_F(DefeatTipTest, EveryTipHasItsLookAndTheRandomListNeverRepeats) {
    std::set<T> noShortcut = {T::CaptainEquip, T::Crest, T::Facility, T::Enchant};
    for (int i = 0; i <= static_cast<int>(T::Component); ++i) {
        auto tip = static_cast<T>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(DefeatTipManager::CanShowShortcut(tip), !noShortcut.count(tip));
        // The captain's equipment is never listed, so its icon may wait for its table.
        if (tip != T::CaptainEquip) EXPECT_FALSE(DefeatTipManager::GetIcon(tip).empty());
        // With no text table the key comes back: each tip has the text numbered by its own value.
        EXPECT_EQ(DefeatTipManager::GetDesc(tip), "STAGE.DEFEAT_TIP_DESC_" + std::to_string(i));
    }
    EXPECT_EQ(DefeatTipManager::GetDesc(T::Return), "STAGE.DEFEAT_TIP_DESC_0") << "the first tip's text";
    EXPECT_EQ(DefeatTipManager::GetDesc(T::Component), "STAGE.DEFEAT_TIP_DESC_18") << "the last tip's text";
    EXPECT_FALSE(DefeatTipManager::IsShowShortcut(T::CaptainEquip)) << "the captain's equipment is never suggested";
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random::current().seed(seed);
        auto list = DefeatTipManager::GetTipRandomList();
        EXPECT_LE(list.size(), 4u);
        EXPECT_EQ(std::set<T>(list.begin(), list.end()).size(), list.size()) << "seed " << seed;
    }
}

// The level comparison's lines at level 1 start from nothing; past the last line there is only a title.
TEST(ReturnStat, TheLinesFollowTheirFormulas) {
    struct Case {
        int index, level;
        const char* text;
    };
    for (auto c : {Case{0, 1, "0%"}, Case{1, 3, "20%"}, Case{2, 3, "60%"}, Case{3, 1, "0/h"}, Case{4, 1, "7.2K/h"},
                   Case{6, 5, ""}}) {
        SCOPED_TRACE(c.index * 100 + c.level);
        EXPECT_EQ(SlotReturnStat::valueText(c.index, c.level), c.text);
    }
}

}  // namespace

}  // namespace defeat_tip_test
