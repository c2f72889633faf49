// The skin package banner slot's set-up: its object is switched off and on once as it is made, so that whatever
// starts when it is switched on (its looks, its loading marker) starts from the beginning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopScreenFixture.h"
#include "engine/layout/Layouts.h"
#include "features/shop/screens/skin/SlotSkinGroup.h"

namespace skin_package_slot_test {

using namespace features;

namespace {

/// Notes each time the object it sits on is switched on or off.
class SwitchRecorder : public engine::Component {
    COMPONENT(SwitchRecorder)
public:
    std::vector<std::string> history;
    void onEnable() override { history.push_back("on"); }
    void onDisable() override { history.push_back("off"); }
};

class SkinPackageSlotTest : public shop_screen_fixture::ShopScreenTest {};

}  // namespace

TEST_F(SkinPackageSlotTest, MakingThePackageSlotSwitchesItsObjectOffAndOnOnce) {
    auto* slot = engine::Layouts::open<SlotShopSkinPackage>("shop/Slot-ShopSkinPackage", host.get());
    ASSERT_NE(slot, nullptr);
    auto& recorder = slot->gameObject().addComponent<SwitchRecorder>();
    recorder.history.clear();
    slot->OnCreate();
    EXPECT_EQ(recorder.history, (std::vector<std::string>{"off", "on"}));
    EXPECT_TRUE(slot->gameObject().activeSelf()) << "the slot is left showing";
}

}  // namespace skin_package_slot_test
