// The wasteland's record of the best run (the hero who dealt the most, the best hit, the total, the empty form) and
// the ship part's upgrade popup (the chance of a rise, and what it shows at the highest rank), and the mine's result.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/render/Graphic.h"
#include "engine/text/Label.h"
#include "features/contents/dungeons/DungeonsInstall.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/dungeons/screens/PageMagiciteMine.h"
#include "features/contents/dungeons/screens/PageWasteland.h"
#include "features/contents/dungeons/screens/PopupCorvaneParts.h"
#include "features/events/EventScreens.h"
#include "features/heroes/HeroesInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/StageInstall.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace wasteland_screens_test {

using namespace features;
using engine::Json;

class WastelandScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        stage::install();
        installHeroes();
        installDungeons();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        WastelandDataSet::reset();
        PlayerDataSet::reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(WastelandScreensTest, TheMostDamagingEntryShowsItsDamageEvenAnEmptySlotsAndNoRecordShowsDashes) {
    foundation::Locale::localeDataSet("COMMON.LEVEL||Lv. {0}");
    expectErrors();  // the heroes and their pictures are not loaded here
    auto* popup =
        engine::Layouts::open<PopupWastelandBattleInfo>("dungeons/Popup-Worldmap_Wasteland_BattleInfo", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    const struct {
        const char* record;  // empty: no record at all
        const char *level, *total, *bestHit, *mostDamage;
    } cases[] = {
        // Damages 10, 50, 50: the first of the two greatest.
        {R"({"wasteland_level":7,"best_damage_hero_id":2,"best_damage":"40","hero_1":{"hero_id":1,"damage":"10"},
             "hero_2":{"hero_id":2,"damage":"50"},"hero_3":{"hero_id":3,"damage":"50"}})",
         "Lv. 7", "110", "40", "50"},
        // An empty first slot and no damage anywhere: the empty slot is the first of the greatest, with its 0.
        {R"({"wasteland_level":1,"best_damage_hero_id":0,"best_damage":"0","hero_2":{"hero_id":2,"damage":"0"}})",
         "Lv. 1", "0", "0", "0"},
        {"", "Lv. 0", "0", "-", "-"},
    };
    for (const auto& c : cases) {
        WastelandDataSet::reset();
        if (*c.record) WastelandDataSet::SetPlayerWastelandParty(Json::parse(c.record));
        popup->Build();
        EXPECT_EQ(popup->_bestLevelText->text(), c.level) << c.record;
        EXPECT_EQ(popup->_totalDamageText->text(), c.total) << c.record;
        EXPECT_EQ(popup->_bestDealText->text(), c.bestHit) << c.record;
        EXPECT_EQ(popup->_mvpDamageText->text(), c.mostDamage) << c.record;
    }
}

// The mine's result makes its cash slot with itself, as the base makes its reward slot, before any fight fills it.
TEST_F(WastelandScreensTest, TheMinesResultMakesItsCashSlotWhenItIsMade) {
    auto* popup =
        engine::Layouts::open<PopupBattleResultMagiciteMine>("dungeons/Popup-BattleResult_MagiciteMine", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    EXPECT_TRUE(popup->_cashSlot->isInit);
}

TEST_F(WastelandScreensTest, TheUpgradeTellsTheChanceToTwoPlacesAndAtTheHighestRankOnlyItsOwnBlock) {
    foundation::Locale::localeDataSet("CORVANEPARTS.SUCCESS||{0}%\nCORVANEPARTS.RANK||Rank {0}");
    // Part 1 rises from rank 0 at weights 1, 1, 1; part 2 at 0, 0, 5; part 2's highest rank is 1.
    WastelandDataSet::InitModel(Json::parse(R"({"wasteland_model_set":{"boss_model":[],"parts_model":[
        {"id":1,"unlock_level":1,"stat_type":"Atk","target":"All"},{"id":2,"unlock_level":1,"stat_type":"Atk","target":"All"}],
        "parts_level_model":[
        {"corvane_parts_id":1,"level":0,"stat_value":0,"core_cost":10,"down_weight":1,"keep_weight":1,"up_weight":1},
        {"corvane_parts_id":1,"level":1,"stat_value":0.05,"core_cost":20,"down_weight":1,"keep_weight":1,"up_weight":1},
        {"corvane_parts_id":2,"level":0,"stat_value":0,"core_cost":10,"down_weight":0,"keep_weight":0,"up_weight":5},
        {"corvane_parts_id":2,"level":1,"stat_value":0.1,"core_cost":20,"down_weight":0,"keep_weight":0,"up_weight":5}]}})"));
    expectErrors();  // the parts' pictures are not packed here
    auto* popup = engine::Layouts::open<PopupCorvanePartsUpgrade>("dungeons/Popup-CorvanePartsUpgrade", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(PopupCorvanePartsUpgrade::MakeParam(1));
    EXPECT_EQ(popup->_percentDescText->text(), "33.33%");
    popup->onActivate(PopupCorvanePartsUpgrade::MakeParam(2));
    EXPECT_EQ(popup->_percentDescText->text(), "100%");
    EXPECT_EQ(popup->_nextLevelText->text(), "Rank 1");

    WastelandDataSet::SetCorvaneParts(Json::parse(R"({"corvane_parts_id":2,"level":1})"));
    popup->onActivate(PopupCorvanePartsUpgrade::MakeParam(2));
    EXPECT_EQ(popup->_currentLevelText->text(), "Rank 1");
    EXPECT_FALSE(popup->_nextData->activeSelf()) << "the highest rank has no next block";
    EXPECT_EQ(popup->_percentDescText->text(), "100%") << "the texts past the current block keep what they showed";
}

TEST_F(WastelandScreensTest, TheUpgradeButtonShowsItsLackColourWhileTheCoresFallShortOfTheCost) {
    WastelandDataSet::InitModel(Json::parse(R"({"wasteland_model_set":{"boss_model":[],"parts_model":[
        {"id":1,"unlock_level":1,"stat_type":"Atk","target":"All"}],"parts_level_model":[
        {"corvane_parts_id":1,"level":0,"stat_value":0,"core_cost":10,"down_weight":1,"keep_weight":1,"up_weight":1},
        {"corvane_parts_id":1,"level":1,"stat_value":0.05,"core_cost":20,"down_weight":1,"keep_weight":1,"up_weight":1}]}})"));
    expectErrors();  // the parts' pictures are not packed here
    auto* popup = engine::Layouts::open<PopupCorvanePartsUpgrade>("dungeons/Popup-CorvanePartsUpgrade", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    const struct {
        int cores;
        bool lack;
    } cases[] = {{9, true}, {10, false}, {0, true}};
    for (const auto& c : cases) {
        PlayerDataSet::SetPlayerResource(Json::parse(fmt::format(R"({{"core":{}}})", c.cores)));
        popup->onActivate(PopupCorvanePartsUpgrade::MakeParam(1));
        // The button itself shows the shortage, in its own lack or normal colour.
        auto* caption = popup->_upgradeBtn->gameObject().findDeep("Text");
        ASSERT_NE(caption, nullptr);
        auto* graphic = caption->getComponent<engine::Graphic>();
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->color, c.lack ? *popup->_upgradeBtn->lackColor : *popup->_upgradeBtn->normalColor)
            << c.cores << " cores";
    }
}

// A part not yet acquired names the captain level it opens at in the layout's own colour, whether the captain has
// reached it or not: only the upgrade button's look follows the level.
TEST_F(WastelandScreensTest, TheUnlockConditionKeepsItsColourWhateverTheCaptainsLevel) {
    WastelandDataSet::InitModel(Json::parse(R"({"wasteland_model_set":{"boss_model":[],"parts_model":[
        {"id":1,"unlock_level":30,"stat_type":"Atk","target":"All"}],"parts_level_model":[
        {"corvane_parts_id":1,"level":0,"stat_value":0,"core_cost":10,"down_weight":1,"keep_weight":1,"up_weight":1},
        {"corvane_parts_id":1,"level":1,"stat_value":0.05,"core_cost":20,"down_weight":1,"keep_weight":1,"up_weight":1}]}})"));
    expectErrors();  // the parts' pictures are not packed here
    auto* popup = engine::Layouts::open<PopupCorvanePartsUpgrade>("dungeons/Popup-CorvanePartsUpgrade", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto laidOut = popup->_unlockConditionDescText->color;
    for (int level : {29, 30}) {
        PlayerDataSet::setPlayer(Json::parse(fmt::format(R"({{"player":{{"id":7,"level":{}}}}})", level)));
        popup->onActivate(PopupCorvanePartsUpgrade::MakeParam(1));
        EXPECT_TRUE(popup->_unlockConditionDescText->color == laidOut) << "captain level " << level;
    }
}

}  // namespace wasteland_screens_test
