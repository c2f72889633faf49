// A spending campaign mission's row shows one reward slot for each of its lines that names a reward kind, "none"
// among them, and clears the slots of lines that name none.
#include <gtest/gtest.h>

#include "ShopScreenFixture.h"
#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/shop/screens/campaign/PopupMoneySpent.h"

namespace money_spent_mission_slot_test {

using namespace features;

class MoneySpentMissionSlotTest : public shop_screen_fixture::ShopScreenTest {
protected:
    void TearDown() override {
        MoneySpentDataSet::Clear();
        shop_screen_fixture::ShopScreenTest::TearDown();
    }
};

TEST_F(MoneySpentMissionSlotTest, EachLineNamingARewardKindHasASlot) {
    MoneySpentDataSet::ApplyPage(engine::Json::parse(R"({"phase":"show","mission_list":[
        {"mission_id":7,"mission_type":"Spent","objective_value":100,"state":"CanClear","unlocked":true,
         "reward_item_list":[{"reward_type":"Cash","reward_value":100},{"reward_type":"None","reward_value":1},
                             {"reward_type":"nothing","reward_value":1},{"reward_type":"","reward_value":1}]}]})"));
    auto mission = MoneySpentDataSet::FindMission(7);
    ASSERT_TRUE(mission);
    auto* slot = engine::Layouts::open<SlotMoneySpentMission>("shop/Slot-MoneySpentMission", host.get());
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    slot->OnActivate(*SlotMoneySpentMission::MakeParam(mission, nullptr));
    auto slots = slot->slotResultRewardList.all();
    ASSERT_GE(slots.size(), 4u);
    const bool shown[] = {true, true, false, false};
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i]->gameObject().activeSelf(), i < 4 && shown[i]) << "reward slot " << i;
}

}  // namespace money_spent_mission_slot_test
