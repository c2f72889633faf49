// The trait popup's tier row and trait cells write their counts as the plan holds them: the stars planned in a tier
// with separators, but the stars that open the next tier, a trait's level and its maximum as bare figures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Label.h"
#include "engine/widgets/Kit.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainSlots.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace captain_trait_slots_test {

using namespace features;
using engine::Json;

namespace {

// Counts large enough to need a separator: one tier of one trait, then a last tier.
const char* kTraitTables = R"({"captain_model_set":{
  "captain_model":[],"captain_grade_effect_model":[],"captain_equipment_model":[],
  "captain_equipment_grade_model":[],"captain_equipment_effect_model":[],"captain_skin_effect_model":[],
  "captain_skin_model":[{"id":0}],"return_bonus_model":[],"promote_battle_model":[],"promote_model":[],
  "const_model":{"buy_preset_cost":100},"awaken_model":[],"awaken_battle_grade_model":[],
  "awaken_battle_stage_model":[],
  "trait_model":[{"id":12,"tier":1,"data":"","base_group":"PlayerGroup","target_base":"All"},
                 {"id":15,"tier":2,"data":"","base_group":"PlayerGroup","target_base":"All"}],
  "trait_level_model":[{"trait_id":12,"level":1},{"trait_id":12,"level":1500},{"trait_id":15,"level":1}],
  "trait_tier_model":[{"tier":1,"next_tier_pure_star":1200},{"tier":2,"next_tier_pure_star":0}]}})";

class CaptainTraitSlotsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        engine::installWidgets();
        ui::install();
        installRewards();
        installCaptain();
        engine::Sprites::setResolver(testing_support::anySprite);
        testing_support::loadRepositoryLayouts();
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        CaptainDataSet::initModel(Json::parse(kTraitTables));
        PlayerDataSet::setPlayerCaptain(Json::parse(R"({"level":40,"grade":3,"awake":1,"pure_star":3000})"));
        CaptainDataSet::SetPlayerPreset(Json::parse(R"({"preset_id":1,"trait_pure_star":"1100 0"})"));
        CaptainDataSet::SetPlayerTrait(Json::parse(R"([{"preset_id":1,"trait_id":12,"level":1100}])"));
        foundation::Locale::localeDataSet("COMMON.LEVEL||Lv.{0}");
        host = testing_support::makeUiCanvas();
        // The trait pictures come from the trait atlas, which is not packed here; that is the only fault allowed.
        expectErrors();
    }
    void TearDown() override {
        for (auto& line : takeErrors()) EXPECT_NE(line.find(AtlasName::CAPTAIN_TRAIT), std::string::npos) << line;
        host.reset();
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        engine::Sprites::setResolver(nullptr);
        engine::PreferenceStore::install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> host;
};

}  // namespace

TEST_F(CaptainTraitSlotsTest, ATierWritesItsPlannedStarsWithSeparatorsAndTheOtherCountsBare) {
    auto* row = engine::Layouts::open<SlotCaptainInfoTraitList>("captain/Slot-CaptainInfoTraitList", host.get());
    ASSERT_NE(row, nullptr);
    PopupCaptainInfoTraitData plan;
    plan.Init(1);
    row->OnCreate(&plan, 1);
    row->OnActivate(1);
    EXPECT_EQ(row->_pureStarText->text(), "1,100/1200");
    EXPECT_EQ(row->_traitSlotList[0]._levelText->text(), "Lv.1100/1500");

    // The last tier opens nothing: its stars stand alone.
    auto* last = engine::Layouts::open<SlotCaptainInfoTraitList>("captain/Slot-CaptainInfoTraitList", host.get());
    ASSERT_NE(last, nullptr);
    last->OnCreate(&plan, 2);
    last->OnActivate(1);
    EXPECT_EQ(last->_pureStarText->text(), "0");
    EXPECT_EQ(last->_traitSlotList[0]._levelText->text(), "Lv.0/1");
}

// A trait's picture is the trait atlas's own: a picture of the same name found elsewhere (here any name at all) does
// not stand in for it while that atlas is not loaded.
TEST_F(CaptainTraitSlotsTest, ATraitTakesItsPictureFromTheTraitAtlas) {
    auto* row = engine::Layouts::open<SlotCaptainInfoTraitList>("captain/Slot-CaptainInfoTraitList", host.get());
    ASSERT_NE(row, nullptr);
    PopupCaptainInfoTraitData plan;
    plan.Init(1);
    row->OnCreate(&plan, 1);
    auto icon = CaptainDataSet::GetTraitIcon(12);
    EXPECT_EQ(icon.atlas, "UIAtlas_Dynamic_Trait");
    EXPECT_EQ(icon.name, "Img_trait_12");
    EXPECT_EQ(row->_traitSlotList[0]._traitIcon->sprite(), ResourceManager::getSpriteFromAtlas(icon.atlas, icon.name));
}

TEST_F(CaptainTraitSlotsTest, ThePopupPreparesEveryListAndASelectionRebuildsOnlyTheListsAndTheSelectedTrait) {
    foundation::Locale::localeDataSet(
        "CAPTAIN.TRAIT_TIER_1||Tier 1\nCAPTAIN.TRAIT_TIER_2||Tier 2\nCAPTAIN.TRAIT_TIER_3||Tier 3");
    auto* popup = engine::Layouts::open<PopupCaptainInfoTrait>("captain/Popup-Captaininfo_Trait", host.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(PopupCaptainInfoTrait::MakeParam(1));
    // The tables hold two tiers; the layout's third list is prepared too, with no traits to show.
    EXPECT_EQ(popup->_traitListDic.find(2)->_tierText->text(), "Tier 2");
    EXPECT_FALSE(popup->_traitListDic.find(3)->_traitSlotList[0].gameObject().activeSelf());
    EXPECT_EQ(popup->_pureStarText->text(), "1100/3,000");
    // The captain's stars change behind the popup; choosing a trait redraws the tiers and the trait, not the total.
    PlayerDataSet::setPlayerCaptain(Json::parse(R"({"level":40,"grade":3,"awake":1,"pure_star":2000})"));
    popup->data().currentTraitId = 12;
    foundation::MM::pub(foundation::MMKey::CaptainTraitSelect);
    EXPECT_EQ(popup->_traitNameText->text(), CaptainDataSet::GetTraitName(12));
    EXPECT_EQ(popup->_pureStarText->text(), "1100/3,000");
    popup->_addBtn->onClick();
    EXPECT_EQ(popup->_pureStarText->text(), "1101/2,000");
    popup->onDeactivate();
}

}  // namespace captain_trait_slots_test
