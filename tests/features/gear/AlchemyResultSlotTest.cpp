// The alchemy result slot: the clip it plays for a new piece or a changed one, and the one effect of its rarity.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/events/EventScreens.h"
#include "features/gear/GearInstall.h"
#include "features/gear/screens/PageAlchemy.h"
#include "foundation/ui/ResultClip.h"
#include "support/EngineFixture.h"

namespace alchemy_result_slot_test {

using namespace features;

class AlchemyResultSlotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installGear();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(AlchemyResultSlotTest, ANewPieceSpringsUpAnOwnedOneTurnsOverAndOnlyItsRaritysEffectShows) {
    expectErrors();  // the pieces' rows and pictures are not loaded here
    auto* root =
        engine::Layouts::loadText("probe-alchemy-slot.xml", R"(<use layout="gear/Slot-AlchemyEquipList"/>)", ui.get());
    auto* slot = root ? root->getComponentInChildren<SlotAlchemyEquipList>(true) : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->onCreate();
    const struct {
        EquipRarity rarity;
        bool isNew;
        int orb;
        const char* clip;
    } cases[] = {
        {EquipRarity::Epic, true, 0, foundation::ResultClip::New},
        {EquipRarity::Rare, false, 30, foundation::ResultClip::Change},
        {EquipRarity::Legendary, true, 0, foundation::ResultClip::New},
        {EquipRarity::NONE, false, 5, foundation::ResultClip::Change},
        {EquipRarity::Advanced, false, 5, foundation::ResultClip::Change},
    };
    for (const auto& c : cases) {
        auto view = engine::makeRef<EquipmentView>();
        view->equipment_id = 1;
        view->tier = 1;
        view->rarity = c.rarity;
        view->is_new = c.isNew;
        view->orb = c.orb;
        slot->onActivate(view);
        frames(2);
        auto* clips = slot->_anim->getComponent<engine::ClipAnimation>();
        ASSERT_NE(clips, nullptr);
        ASSERT_NE(clips->current(), nullptr);
        EXPECT_EQ(clips->current()->name, c.clip) << static_cast<int>(c.rarity);
        EXPECT_TRUE(clips->isPlaying());
        EXPECT_EQ(slot->_orbText->plainText().empty(), c.isNew);
        int i = 0;
        for (auto* fx : slot->_rarityEffectObjList.all())
            EXPECT_EQ(fx->activeSelf(), i++ == static_cast<int>(c.rarity))
                << "effect " << i - 1 << " for rarity " << static_cast<int>(c.rarity);
        EXPECT_EQ(i, 4);
    }
    // Hidden, the slot plays its clip as the reveal shows it.
    slot->gameObject().setActive(false);
    auto view = engine::makeRef<EquipmentView>();
    view->is_new = true;
    slot->onActivate(view);
    frames(2);
    slot->gameObject().setActive(true);
    auto* clips = slot->_anim->getComponent<engine::ClipAnimation>();
    EXPECT_TRUE(clips->isPlaying());
    EXPECT_EQ(clips->current()->name, foundation::ResultClip::New);
    EXPECT_FLOAT_EQ(clips->time(), 0);
}

}  // namespace alchemy_result_slot_test
