// The captain page's level-up and equipment tabs built from their layouts: what a tab put away or changed while it
// was hidden stays so when it shows again, and a level bought by a tap shows its gain, mark and effect in turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/heroes/HeroesInstall.h"
#include "features/home/HomeInstall.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace captain_info_tabs_test {

using namespace features;

namespace {

/// Notes each time its object comes on, by the object's name.
class EnableProbe : public engine::Component {
    COMPONENT(EnableProbe)
public:
    std::vector<std::string>* log = nullptr;

protected:
    void onEnable() override {
        if (log) log->push_back(gameObject().name());
    }
};

class CaptainInfoTabsTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        home::install();
        installHeroes();
        installCaptain();
    }
    void probe(engine::GameObject& object) { object.addComponent<EnableProbe>().log = &enabled; }
    std::vector<std::string> enabled;
};

TEST_F(CaptainInfoTabsTest, TheLevelTabPutsAwayTheLastGainBeforeItShowsAndPlaysAStepsThreePiecesInTurn) {
    auto* panel = engine::Layouts::open<PanelCaptainInfoLevelup>("captain/Panel-CaptainInfoLevelup", host.get());
    ASSERT_NE(panel, nullptr);
    panel->OnCreate(nullptr);
    panel->OnActivate();
    // A step's level bought, and the tab left while its effects still play.
    panel->PlayGain(true, "+1");
    panel->OnDeactivate();
    engine::GameObject* unity = &*panel->_levelUpUnityTextObj;
    engine::GameObject* gain = &panel->_levelUpPercentTextObj->gameObject();
    engine::GameObject* effect = &*panel->_levelUp20PanelEffect;
    for (auto* o : {unity, gain, effect}) probe(*o);

    panel->OnActivate();
    EXPECT_TRUE(enabled.empty()) << "the last opening's effects came on again as the tab showed";
    EXPECT_FALSE(unity->activeSelf());
    EXPECT_FALSE(gain->activeSelf());
    EXPECT_FALSE(effect->activeSelf());

    // A step of twenty: the mark, the gain, then the effect.
    enabled.clear();
    panel->PlayGain(true, "+2");
    EXPECT_EQ(enabled, (std::vector<std::string>{unity->name(), gain->name(), effect->name()}));
    EXPECT_EQ(panel->_levelUpPercentTextObj->text(), "+2");
    // A level within a step plays the gain alone and leaves the mark and the effect as they were.
    enabled.clear();
    panel->PlayGain(false, "+3");
    EXPECT_EQ(enabled, std::vector<std::string>{gain->name()});
    EXPECT_TRUE(unity->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    panel->OnDeactivate();
}

TEST_F(CaptainInfoTabsTest, TheEquipmentTabDrawsTheWornPiecesBeforeItShows) {
    auto* panel = engine::Layouts::open<PanelCaptainInfoEquip>("captain/Panel-CaptainInfoEquip", host.get());
    ASSERT_NE(panel, nullptr);
    panel->OnCreate(nullptr);
    panel->OnActivate();
    // The weapon box showed a piece when the tab was left; none is worn now.
    panel->_slotWeapon->OnActivate(engine::Ref<CaptainEquipment>(std::make_shared<CaptainEquipment>()));
    panel->OnDeactivate();
    engine::GameObject* mount = &*panel->_slotWeapon->_objMount;
    ASSERT_TRUE(mount->activeSelf());
    probe(*mount);

    panel->OnActivate();
    EXPECT_TRUE(enabled.empty()) << "the weapon box showed its old piece as the tab came on";
    EXPECT_FALSE(mount->activeSelf());
    EXPECT_TRUE(panel->_slotWeapon->_objEmpty->activeSelf());
    panel->OnDeactivate();
}

// A piece's picture is the equipment icons' atlas's own: a picture of the same name found elsewhere (here any name
// at all) does not stand in for it while that atlas is not loaded.
TEST_F(CaptainInfoTabsTest, AWornPieceTakesItsPictureFromTheEquipmentIconsAtlas) {
    expectErrors();  // the equipment icons' atlas is not loaded here
    CaptainDataSet::initModel(engine::Json::parse(R"({"captain_model_set":{
      "captain_model":[],"captain_grade_effect_model":[],
      "captain_equipment_model":[{"id":7,"equip_part":"Weapon","attribute":"Fire","stat_main":"Atk"}],
      "captain_equipment_grade_model":[],"captain_equipment_effect_model":[],"captain_skin_effect_model":[],
      "captain_skin_model":[{"id":0}],"promote_battle_model":[],"promote_model":[],"const_model":{},
      "awaken_model":[],"awaken_battle_grade_model":[],"awaken_battle_stage_model":[],"trait_model":[],
      "trait_level_model":[],"trait_tier_model":[]}})"));
    auto* panel = engine::Layouts::open<PanelCaptainInfoEquip>("captain/Panel-CaptainInfoEquip", host.get());
    ASSERT_NE(panel, nullptr);
    panel->OnCreate(nullptr);
    auto piece = std::make_shared<CaptainEquipment>();
    piece->equipment_id = 7;
    panel->_slotWeapon->OnActivate(engine::Ref<CaptainEquipment>(piece));
    auto icon = CaptainDataSet::GetEquipIcon(7);
    EXPECT_EQ(panel->_slotWeapon->_slotBase->_equipIcon->sprite(),
              ResourceManager::getSpriteFromAtlas(icon.atlas, icon.name));
    takeErrors();
    CaptainDataSet::reset();
}

// A piece of the list shows the table's row of its id, whatever record of it the list hands over.
TEST_F(CaptainInfoTabsTest, AListedPieceShowsTheTablesRowOfItsId) {
    expectErrors();  // the equipment icons' atlas is not loaded here
    CaptainDataSet::initModel(engine::Json::parse(R"({"captain_model_set":{
      "captain_model":[],"captain_grade_effect_model":[],
      "captain_equipment_model":[{"id":7,"equip_part":"Weapon","attribute":"Fire","stat_main":"Atk"}],
      "captain_equipment_grade_model":[],"captain_equipment_effect_model":[],"captain_skin_effect_model":[],
      "captain_skin_model":[{"id":0}],"promote_battle_model":[],"promote_model":[],"const_model":{},
      "awaken_model":[],"awaken_battle_grade_model":[],"awaken_battle_stage_model":[],"trait_model":[],
      "trait_level_model":[],"trait_tier_model":[]}})"));
    auto* slot = engine::Layouts::open<SlotCaptainEquipList>("captain/Slot-CaptainEquipList", host.get());
    ASSERT_NE(slot, nullptr);
    auto record = std::make_shared<CaptainEquipmentModel>(*CaptainDataSet::GetEquipmentModel(7));
    record->attribute = foundation::Attribute::Water;
    slot->OnActivate(engine::Ref<CaptainEquipmentModel>(record), nullptr);
    EXPECT_EQ(slot->_slotBase->_attributeIcon->sprite()->name,
              foundation::CommonEnumUtil::getAttributeSprite(foundation::Attribute::Fire).name);
    takeErrors();
    CaptainDataSet::reset();
}

}  // namespace

}  // namespace captain_info_tabs_test
