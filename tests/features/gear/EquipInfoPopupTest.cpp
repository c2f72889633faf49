// The equipment detail popup built from its layout.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "features/gear/GearInstall.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/gear/screens/PopupEquipInfo.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace equip_info_popup_test {

using namespace features;

class EquipInfoPopupTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installGear();
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        UIManager::hooks().guideScreenHidden = nullptr;
        ui.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// Closing runs the screen's own closing first, while the roll's effect still shows; the effect goes after it.
TEST_F(EquipInfoPopupTest, ClosingHidesTheRollEffectAfterTheScreensOwnClosing) {
    expectErrors();  // the test draws no art
    auto* popup = engine::Layouts::open<PopupEquipInfo>("gear/Popup-Equip_Info", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->_crestChangeEffect->setActive(true);
    int told = 0;
    bool effectShownAtClose = false;
    UIManager::hooks().guideScreenHidden = [&](UI::Type) {
        ++told;
        effectShownAtClose = popup->_crestChangeEffect->activeSelf();
    };
    popup->onDeactivate();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(effectShownAtClose) << "the effect was hidden before the screen's own closing";
    EXPECT_FALSE(popup->_crestChangeEffect->activeSelf());
}

// A list entry and a worn part activate their icon slot as a slot, which shows it however it was left.
TEST_F(EquipInfoPopupTest, ListEntriesAndWornPartsActivateTheirIconSlot) {
    expectErrors();  // the test draws no art and loads no tables
    auto* entry = engine::Layouts::open<SlotEquipList>("gear/Slot-EquipList", ui.get());
    auto* worn = engine::Layouts::open<SlotEquipMount>("gear/Slot-EquipMount", ui.get());
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(worn, nullptr);
    entry->OnCreate();
    entry->_equipmentSlot->gameObject().setActive(false);
    entry->OnActivate(EquipmentData{}, false);
    EXPECT_TRUE(entry->_equipmentSlot->gameObject().activeSelf()) << "the list entry's icon slot";
    worn->_equipmentSlot->gameObject().setActive(false);
    worn->OnActivate(engine::makeRef<PlayerEquipment>(1, 1, EquipRarity::Rare));
    EXPECT_TRUE(worn->_equipmentSlot->gameObject().activeSelf()) << "the worn part's icon slot";
}

}  // namespace equip_info_popup_test
