// The level tower shop's goods: a tap checks the stock and the floor as the tower's records hold them at the tap.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "features/contents/towers/TowersInstall.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/events/EventScreens.h"
#include "support/EngineFixture.h"

namespace level_tower_shop_test {

using namespace features;
using engine::Json;
using D = LevelTowerDataSet;

class LevelTowerShopTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        D::clear();
        installKit();
        testing_support::installEventScreens();
        installTowers();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        D::clear();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(LevelTowerShopTest, ATapChecksTheFloorAndStockTheRecordsHoldThen) {
    D::setShopPageResponse(Json::parse(R"({
        "shop_list":[{"id":1,"reward_type":"Magicite","reward_id":0,"reward_value":10,"cost_type":"LevelEssence",
                      "cost_value":10,"buy_count":3,"bought_count":0,"objective":"LevelTowerFloor",
                      "objective_value":50}],
        "player_level_tower":{"max_cleared_floor":49,"level_essence":1000}})"));
    expectErrors();  // the price icons are not packed here
    auto* root = engine::Layouts::loadText(
        "probe-level-tower-slot.xml", R"(<use layout="shop/Slot-ContentShop" class="SlotLevelTowerShop"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotLevelTowerShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    auto row = D::getShopList().at(0);
    slot->OnActivate(*SlotLevelTowerShop::MakeParam(row));
    ASSERT_TRUE(slot->hasGood());
    EXPECT_EQ(slot->StockLook(), ContentShop::Locked);
    EXPECT_EQ(slot->Refusal(), "LEVEL_TOWER.SHOP_FLOOR_LOCK");

    // The floor is cleared while the row still shows its lock: the tap lets the purchase go on.
    D::getPlayerLevelTower()->max_cleared_floor = 50;
    EXPECT_EQ(slot->Refusal(), "");

    // The good's purchases reach its limit while the row still shows it on sale: the tap says it is sold out.
    row->bought_count = 3;
    EXPECT_EQ(slot->Refusal(), "SERVER_lack_count");
}

}  // namespace level_tower_shop_test
