// The farm boss's screens as they read the tables and the store: the difficulty a page and its picker open on,
// the return flag that outlives re-entries, the seed odds by quality and by seed, and when a fight earns two chests.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "features/contents/farm/FarmInstall.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupBattleResultFarm.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace farm_boss_screens_test {

using namespace features;
using engine::Json;

namespace {

/// Difficulty 1 drops qualities 3, 1 and 3 (weights 10, 20, 30); difficulty 2 one row of five seeds with a repeat
/// and a zero, behind a row of no weight; stage 2 pays two chests from level 4.
const char* kTables = R"({"farm_model_set":{"const":[],"boss_monster":[],
  "boss_stage":[{"id":1,"monster_id":1,"unlock_level":1,"monster_level_max":5,"monster_level_reward":1},
                {"id":2,"monster_id":2,"unlock_level":10,"monster_level_max":9,"monster_level_reward":4}],
  "boss_seed_drop":[{"id":1,"difficulty_id":1,"quality":3,"weight":10,"drop_seed":"30101"},
                    {"id":2,"difficulty_id":1,"quality":1,"weight":20,"drop_seed":"10101"},
                    {"id":3,"difficulty_id":1,"quality":3,"weight":30,"drop_seed":"30201"},
                    {"id":4,"difficulty_id":2,"quality":2,"weight":0,"drop_seed":"99"},
                    {"id":5,"difficulty_id":2,"quality":2,"weight":5,"drop_seed":"20101 20201 20101 0 20301 20401 20501"}],
  "seed":[],"fruit":[],"steal_seed":[],"weight_factor":[],"seed_synthesize":[],"level":[],"level_exp":[],"shop":[],
  "boss_mileage_reward":[],"boss_monthly_reward":[],"boss_reward_content":[]}})";

// The return flag is a static member, so it outlives a single test. The fixture clears it on both
// sides, so that a case which sets it cannot decide what the next one reads.
class FarmBossScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FarmDataSet::InitModel(Json::parse(kTables));
        PageWorldmapFarmBattle::s_returnToColorful = false;
    }
    void TearDown() override {
        FarmDataSet::ClearPlayerFarmPage();
        PageWorldmapFarmBattle::s_returnToColorful = false;
        EngineTest::TearDown();
    }
};

// The read and the write are checked apart because both clamp. The getter would turn a stored 42
// into 10 by itself, so the save is checked through CSave directly.
TEST_F(FarmBossScreensTest, AStoredDifficultyIsReadWithinOneToTen) {
    using P = PopupFarmBattleDifficulty;
    EXPECT_EQ(P::GetSavedDifficultyId(), 1) << "nothing stored";
    // Values outside the range are pulled to the nearer end: 15 reads as 10, while 0 and -3 read
    // as 1. The 7 passes through unchanged.
    for (auto [stored, read] : {std::pair{0, 1}, {15, 10}, {7, 7}, {-3, 1}}) {
        foundation::CSave::SetInt(P::SAVE_KEY_SELECTED_DIFFICULTY, stored);
        EXPECT_EQ(P::GetSavedDifficultyId(), read) << stored;
    }
    P::SaveSelectedDifficultyId(42);
    EXPECT_EQ(foundation::CSave::GetInt(P::SAVE_KEY_SELECTED_DIFFICULTY, 0), 10) << "stored clamped";
    // The parameter carries the difficulty as text, so it is read back as a string. The 12 is
    // clamped to 10 before it is written.
    auto param = P::MakeParam(nullptr, 12);
    EXPECT_EQ(param->getOr<std::string>("default_difficulty_id", ""), "10");
    // Zero is not raised to 1 here as the getter does with a stored 0; the key is left out
    // altogether.
    EXPECT_FALSE(P::MakeParam(nullptr, 0)->has("default_difficulty_id")) << "no default: the stored choice";
}

// MakeParam also records its argument in the remembered flag, and MakeLobbyReenterUiParam, which
// takes no argument, builds from that. The order of the calls therefore matters: the last check is
// null because MakeParam(false) has just cleared the flag.
TEST_F(FarmBossScreensTest, TheReturnFlagOutlivesTheLobbysReentries) {
    auto colourful = PageWorldmapFarmBattle::MakeParam(true);
    ASSERT_TRUE(colourful);
    EXPECT_TRUE(colourful->getOr<bool>(PageWorldmapFarmBattle::ReturnToColorfulKey, false));
    auto again = PageWorldmapFarmBattle::MakeLobbyReenterUiParam();
    ASSERT_TRUE(again) << "after a fight the page still goes back to the colours";
    EXPECT_TRUE(again->getOr<bool>(PageWorldmapFarmBattle::ReturnToColorfulKey, false));
    EXPECT_FALSE(PageWorldmapFarmBattle::MakeParam(false)) << "from the farm: no parameter";
    EXPECT_FALSE(PageWorldmapFarmBattle::MakeLobbyReenterUiParam());
}

TEST_F(FarmBossScreensTest, OnlyAFlagInTheParameterReplacesTheRememberedReturn) {
    using Page = PageWorldmapFarmBattle;
    // A std::any keeps the exact type it is given, so with(1) holds an int and
    // with(std::string("1")) a string. Neither can be taken out as a bool.
    auto with = [](std::any value) {
        auto p = std::make_shared<UIParam>();
        p->set(Page::ReturnToColorfulKey, std::move(value));
        return p;
    };
    struct Case {
        bool remembered;
        ParamRef param;
        bool read;
        const char* why;
    };
    for (const auto& c :
         {Case{true, nullptr, true, "no parameter: the remembered flag"},
          Case{true, with(std::string("1")), true, "a text is no flag"},
          Case{true, with(1), true, "a number is no flag"}, Case{true, with(false), false, "a flag replaces it"},
          Case{false, with(true), true, "a flag replaces it"}}) {
        // TakeReturnFlag writes what it read back into the static, so the flag is set anew before
        // each case. Remembering true and then passing a false flag leaves false in both places.
        Page::s_returnToColorful = c.remembered;
        EXPECT_EQ(Page::TakeReturnFlag(c.param), c.read) << c.why;
        EXPECT_EQ(Page::s_returnToColorful, c.read) << c.why;
    }
}

// Odds are a quality's weight over the difficulty's total. Difficulty 1 sums to 60: quality 1 has
// 20, or 33.33%, and quality 3 has 10 + 30, or 66.67%. The result runs by ascending quality
// although the table starts with quality 3.
TEST_F(FarmBossScreensTest, SeedOddsGoByQualityAndShareTheHeaviestRowsSeeds) {
    using P = PopupFarmBattleDifficulty;
    EXPECT_EQ(P::QualityOdds(1), (std::vector<std::pair<int, std::string>>{{1, "33.33%"}, {3, "66.67%"}}));
    EXPECT_EQ(P::QualityOdds(2), (std::vector<std::pair<int, std::string>>{{2, "100%"}}))
        << "a weightless row counts not";
    EXPECT_TRUE(P::QualityOdds(3).empty());
    // Quality 3 has two rows here, but the seeds are not pooled: the row of weight 30 gives 30201,
    // and the 30101 of the row of weight 10 is left out.
    EXPECT_EQ(P::OddsSeeds(1), (std::vector<int>{30201})) << "the heaviest row only";
    // The row of weight 5 wins over the weightless one, whose seed 99 does not appear. Of its
    // seven entries the second 20101 and the 0 are dropped, and the rest keep their order.
    EXPECT_EQ(P::OddsSeeds(2), (std::vector<int>{20101, 20201, 20301, 20401, 20501}));
    // At most two decimals are kept and trailing zeros go, so 12.5 stays 12.5% and 0.004 shrinks
    // to 0%.
    for (auto [value, text] : {std::pair{20.0, "20%"}, {12.5, "12.5%"}, {100.0 / 3, "33.33%"}, {0.004, "0%"}})
        EXPECT_EQ(P::FormatPercent(value), text) << value;
}

// Stage 2 asks for level 4, so 3 fails while 4 and 9 pass. Stage 7 has no row and pays no second
// chest whatever the level, and stage 1 is met at level 1.
TEST_F(FarmBossScreensTest, TwoChestsNeedTheStagesRewardLevel) {
    struct Case {
        int level, stage;
        bool two;
    };
    for (auto c : {Case{0, 2, false}, Case{3, 2, false}, Case{4, 2, true}, Case{9, 2, true}, Case{4, 7, false},
                   Case{1, 1, true}})
        EXPECT_EQ(PopupBattleResultFarm::IsBossRewardVictory(c.level, c.stage), c.two) << c.level << " " << c.stage;
    EXPECT_EQ(PopupBattleResultFarm::TryCountText(1200), "<sprite name=icon_resultitem_2800_s> 1200")
        << "the tickets left stand in plain digits";
}

// A seed's odds item whose layout has no text for the odds still shows the seed and itself.
TEST_F(FarmBossScreensTest, AnOddsItemWithoutItsTextStillShowsItsSeed) {
    engine::installWidgets();
    // The layout below names this component by its class, so the class is registered before the
    // text is loaded.
    engine::ComponentRegistry::add<FarmSeepRewardLikelihood>();
    auto host = testing_support::makeUiCanvas();
    // The box starts inactive and holds an icon but no odds text, so the checks below show that
    // SetData itself turns the item on and gets past the absent label.
    auto* root = engine::Layouts::loadText(
        "test/SeedOdds", R"(<box class="FarmSeepRewardLikelihood" active="0"><image name="Icon_Enum"/></box>)",
        host.get());
    ASSERT_NE(root, nullptr);
    auto* item = root->getComponent<FarmSeepRewardLikelihood>();
    ASSERT_NE(item, nullptr);
    item->SetData(30101, "12.5%");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(item->seedId(), 30101);
    ASSERT_TRUE(item->Icon_Enum);
    EXPECT_TRUE(item->Icon_Enum->gameObject().activeSelf());
}

// The picker chooses the stored difficulty as it is made and writes the unlock levels then, once: a later opening
// keeps them.
TEST_F(FarmBossScreensTest, ThePickerIsMadeOnTheStoredChoiceAndWritesItsUnlockLevelsOnce) {
    installKit();
    installFarm();
    auto host = testing_support::makeUiCanvas();
    foundation::Locale::localeDataSet("FARM_BOSS_Difficulty||Lv.{0}");
    // The choice has to be stored before onCreate, because the selection is made there.
    foundation::CSave::SetInt(PopupFarmBattleDifficulty::SAVE_KEY_SELECTED_DIFFICULTY, 2);
    auto* popup = engine::Layouts::open<PopupFarmBattleDifficulty>("farm/Popup_FarmBattle_Difficulty", host.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    ASSERT_GE(popup->_difficultyBtnList.size(), 2u);
    // Buttons count from 0 and difficulties from 1, so marker(1) and unlock(1) belong to
    // difficulty 2.
    auto marker = [&](int i) { return popup->_difficultyBtnList[i].gameObject().findDeep("Img_Select"); };
    auto unlock = [&](int i) {
        return popup->_difficultyBtnList[i].gameObject().findDeep("Text_Unlock")->getComponent<engine::Label>();
    };
    ASSERT_NE(marker(1), nullptr);
    EXPECT_TRUE(marker(1)->activeSelf()) << "the stored choice is selected as the picker is made";
    EXPECT_FALSE(marker(0)->activeSelf());
    std::string written = unlock(1)->text();
    EXPECT_EQ(written, "Lv.10");
    popup->onActivate(PopupFarmBattleDifficulty::MakeParam(nullptr, 0));
    popup->onDeactivate();
    // The 17 characters replaced are exactly "unlock_level":10, which occurs once: stage 1's level
    // is a 1 followed by a comma. If the opening below wrote the texts again, the label would read
    // Lv.20.
    FarmDataSet::InitModel(Json::parse(
        std::string(kTables).replace(std::string(kTables).find("\"unlock_level\":10"), 17, "\"unlock_level\":20")));
    popup->onActivate(PopupFarmBattleDifficulty::MakeParam(nullptr, 0));
    EXPECT_EQ(unlock(1)->text(), written) << "the unlock levels are not written again";
    // A stored 1 reads the same as an empty store, so a case that starts from the default is not
    // disturbed by this one.
    foundation::CSave::SetInt(PopupFarmBattleDifficulty::SAVE_KEY_SELECTED_DIFFICULTY, 1);
    foundation::Locale::localeDataSet("FARM_BOSS_Difficulty||");
}

}  // namespace

}  // namespace farm_boss_screens_test
