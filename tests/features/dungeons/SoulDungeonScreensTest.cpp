// The soul dungeon's screens built from their layouts: the floor's enemy level, and the counts of tickets and free
// refreshes, are written as the servers' numbers stand.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/contents/dungeons/DungeonsInstall.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/screens/PageSoulDungeon.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace soul_dungeon_screens_test {

using namespace features;
using engine::Json;

namespace {

using testing_support::anySprite;

class SoulDungeonScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        home::install();
        installRewards();
        installDungeons();
        engine::Sprites::setResolver(anySprite);
        foundation::Locale::localeDataSet("SOULDUNGEON.ENEMY_LEVEL||Level {0}\n");
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        SoulDungeonDataSet::reset();
        foundation::Locale::clear();
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// Tables loaded again forget the player's state on the dungeon, which the next reply brings anew, and nothing else:
// the last fight's rewards and its new-floor mark stay for the result that shows them.
TEST_F(SoulDungeonScreensTest, ATableReloadForgetsThePlayersStateOnly) {
    const char* tables = R"({"soul_dungeon_model_set":{"model":[{"id":1,"difficulty":"Normal"}]}})";
    SoulDungeonDataSet::initModel(Json::parse(tables));
    SoulDungeonDataSet::setPlayerSoulDungeon(Json::parse(R"({"max_floor_id":1})"));
    SoulDungeonDataSet::setRewardItem({engine::makeRef<foundation::ResultItem>()});
    SoulDungeonDataSet::CheckUnlock(0);
    ASSERT_TRUE(SoulDungeonDataSet::IsNewFloorUnlock);
    SoulDungeonDataSet::initModel(Json::parse(tables));
    EXPECT_FALSE(SoulDungeonDataSet::playerSoulDungeon());
    EXPECT_EQ(SoulDungeonDataSet::rewardItemList.size(), 1u);
    EXPECT_TRUE(SoulDungeonDataSet::IsNewFloorUnlock);
}

// The level is a plain number: a floor of level 1200 reads "Level 1200", not with a thousands comma.
TEST_F(SoulDungeonScreensTest, TheEnemyLevelIsThePlainNumberOfTheFloorsRow) {
    SoulDungeonDataSet::initModel(Json::parse(R"({"soul_dungeon_model_set":{"const":{"ghost_skin_id":2},
        "model":[{"id":1,"difficulty":"Normal","level":1200,"reward":10,"equipment_orb":3},
                 {"id":2,"difficulty":"Normal","level":40,"reward":10,"equipment_orb":3}]}})"));
    auto* popup = engine::Layouts::open<PopupSoulDungeonEnemyInfo>("dungeons/Popup-Worldmap_Soul_EnemyInfo", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    for (auto [floor, text] : {std::pair{1, "Level 1200"}, std::pair{2, "Level 40"}}) {
        popup->onActivate(PopupSoulDungeonEnemyInfo::MakeParam(floor));
        EXPECT_EQ(popup->_enemyLevelText->text(), text);
    }
}

// The tickets held against their cap, on the page and on the world map's button, and the free refreshes left against
// theirs, are plain numbers over plain numbers.
TEST_F(SoulDungeonScreensTest, TheCountsArePlainNumbers) {
    SoulDungeonDataSet::initModel(Json::parse(R"({"soul_dungeon_model_set":{
        "const":{"max_ticket_count":5000,"max_refresh_count":2000,"refresh_cost":10},
        "model":[{"id":1,"difficulty":"Normal","level":1}]}})"));
    SoulDungeonDataSet::setPlayerSoulDungeon(Json::parse(R"({"ticket_count":1200,"refresh_count":1000})"));
    auto* page = engine::Layouts::open<PageSoulDungeon>("dungeons/Page-Worldmap_Soul", ui.get());
    ASSERT_TRUE(page);
    page->onCreate();
    page->BuildTicket();
    page->BuildRefresh();
    EXPECT_EQ(page->_ticketCountText->text(), "1200 / 5000");
    ASSERT_TRUE(page->_refreshCountText);
    EXPECT_EQ(page->_refreshCountText->text(), "1000 / 2000");

    auto* root = engine::Layouts::loadText("Obj-SoulEntry", R"(<box class="ObjWorldmapSoulDungeon">
  <label name="_ticketText" plain=""/><label name="_lockInfoText" plain=""/><label name="_reddotObj" plain=""/>
  <button name="_btn" plain=""/><looks name="_typeSetting" class="UITypeSetting"><look/><look/></looks>
</box>)",
                                           ui.get());
    ASSERT_TRUE(root);
    auto* entry = root->getComponent<ObjWorldmapSoulDungeon>();
    ASSERT_TRUE(entry);
    entry->OnCreate();
    entry->BuildTicket();
    EXPECT_EQ(root->find("_ticketText")->getComponent<engine::Label>()->text(), "1200 / 5000");
}

// The result makes its orb and skin places ready when it is made, before any reward comes to them.
TEST_F(SoulDungeonScreensTest, TheResultMakesItsOrbAndSkinPlacesReadyWithItself) {
    auto* popup = engine::Layouts::open<PopupBattleResultSoul>("dungeons/Popup-BattleResult_SoulDungeon", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    EXPECT_TRUE(popup->_equipmentOrbSlot->isInit);
    EXPECT_TRUE(popup->_skinSlot->isInit);
}

}  // namespace

}  // namespace soul_dungeon_screens_test
