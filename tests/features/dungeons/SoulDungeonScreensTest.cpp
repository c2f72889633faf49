// The soul dungeon's enemy popup built from its layout: the floor's enemy level is written as the table has it.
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

engine::SpriteRef anySprite(std::string_view name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::string(name);
    sprite->region = {0, 0, 8, 8};
    return sprite;
}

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

}  // namespace
}  // namespace soul_dungeon_screens_test
