// The emblem's information toast built from its layout: the level it names beside the emblem's name.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/gear/GearInstall.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/heroes/data/HeroDataSet.h"
#include "support/EngineFixture.h"

namespace emblem_toast_test {

using namespace features;
using engine::Json;

// Each test gets a fresh canvas for the layout to open under, made after the kit and the gear
// screens are installed.
class EmblemToastTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installGear();
        ui = testing_support::makeUiCanvas();
    }
    // The emblem data is static and outlasts the fixture, so it is reset here; the canvas goes
    // before the base fixture ends the engine.
    void TearDown() override {
        EmblemDataSet::reset();
        ui.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// The toast writes the emblem's level after its "+" as the figure stands, not grouped.
TEST_F(EmblemToastTest, TheToastWritesTheLevelAsItStands) {
    expectErrors();  // the test draws no art
    // Hero 1 is a Fire hero, matching the single emblem model row loaded next.
    HeroDataSet::initModel(Json::parse(R"({"hero_model_set":{"grade_effect_model":[],"hero_reveal_model":[],
        "hero_model":[{"id":1,"role":"Tanker","attribute":"Fire","base_grade":1}],
        "hero_grade_model":[{"grade":1}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
        "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
        "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],"hero_reveal_prob":"10",
        "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})"));
    // The one reinforce row stands at the emblem's own level. Below 1000 a grouped figure and a
    // plain one look alike, so the check needs a level such as 1200, which grouping would turn
    // into "1,200".
    EmblemDataSet::InitModel(Json::parse(R"({"emblem_model_set":{
        "const_model":{"craft_soul":30,"max_crest_count":4},
        "model":[{"attribute":"Fire","main_stat_1":"Atk","main_stat_2":"MaxHp","sub_stat":"ResistAll",
                  "sub_stat_value":0.05,"reinforce_main_material":"FireMaterial"}],
        "reinforce":[{"reinforce":1200,"cost_soul":10,"cost_main_material":20,"main_stat_value_1":100,
                      "main_stat_value_2":800}],
        "crest_prob":[]}})"));
    // Stored after InitModel, because loading the tables drops the player's emblems.
    EmblemDataSet::SetPlayerEmblem(
        Json::parse(R"({"hero_id":1,"reinforce":1200,"preset_id":0,"unlock_preset_id":""})"));
    auto* toast = engine::Layouts::open<PopupToastInfoEmblem>("gear/Popup-ToastInfo_Emblem", ui.get());
    ASSERT_NE(toast, nullptr);
    // The test drives the screen's steps by hand, creation before activation; the parameter 1 is
    // the hero id of the emblem stored above.
    toast->onCreate();
    toast->onActivate(PopupToastInfoEmblem::MakeParam(1));
    EXPECT_EQ(toast->_reinforceText->text(), "+1200");
}

}  // namespace emblem_toast_test
