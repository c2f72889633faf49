// The alchemy result slot: the clip it plays for a new piece or a changed one, and the one effect of its rarity; and
// the refresh popup's countdown to the next free refresh.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/events/EventScreens.h"
#include "features/gear/GearInstall.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/screens/AlchemyPopups.h"
#include "features/gear/screens/PageAlchemy.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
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

// The countdown is set from the record when the popup opens and when the page says the record was read again; in
// between it counts down to the end it was given, whatever the record holds meanwhile.
TEST_F(AlchemyResultSlotTest, TheRefreshCountdownRunsToTheEndItWasSetTo) {
    expectErrors();  // the cube's picture is not loaded here
    // The device's clock stands still, so that no second turns between a text's writing and its check.
    auto clock = std::make_shared<engine::ManualClock>(int64_t{100000} * 1000, 0);
    engine::Clock::install(clock);
    foundation::TimeControl::setServerTime(100000);
    AlchemyDataSet::InitModel(engine::Json::parse(R"({"alchemy_data_set":{
      "alchemy_const_model":{"max_tier":3,"hero_count":3,"free_refresh_count":3,"creation_count":6,"refresh_tick":600,
                             "tier_1_open":1,"tier_2_open":5},
      "alchemy_model":[],"alchemy_level_model":[],"alchemy_special_model":[],"alchemy_special_pool_str":""}})"));
    AlchemyDataSet::SetPlayerAlchemy(engine::Json::parse(R"({"free_refresh_count":1,"free_refresh_at":99900})"));
    auto* root = engine::Layouts::loadText("probe-alchemy-refresh.xml", R"(<use layout="gear/Popup-Alchemy_Refresh"/>)",
                                           ui.get());
    auto* popup = root ? root->getComponentInChildren<PopupAlchemyRefresh>(true) : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    // The texts are read beside the time left to each end.
    auto left = [](int64_t end) {
        return foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, end);
    };
    popup->onActivate(PopupAlchemyRefresh::MakeParam(1));
    EXPECT_EQ(popup->_freeRefreshTimeText->plainText(), left(100500));
    AlchemyDataSet::SetPlayerAlchemy(engine::Json::parse(R"({"free_refresh_count":1,"free_refresh_at":100000})"));
    foundation::TickGenerator::tick();
    EXPECT_EQ(popup->_freeRefreshTimeText->plainText(), left(100500)) << "the countdown's own end";
    foundation::MM::pub(foundation::MMKey::AlchemyRefreshTick);
    EXPECT_EQ(popup->_freeRefreshTimeText->plainText(), left(100600));
    popup->onDeactivate();
    AlchemyDataSet::reset();
    foundation::TimeControl::reset();
    engine::Clock::install(nullptr);
}

}  // namespace alchemy_result_slot_test
