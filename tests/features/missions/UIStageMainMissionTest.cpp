// The main stage's mission box built from its layout: what it shows for a claimable daily mission.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIStageMainMission.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace stage_main_mission_test {

using namespace features;
using engine::Json;

namespace {

using testing_support::anySprite;

class UIStageMainMissionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installMissions();
        engine::Sprites::setResolver(anySprite);
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        MissionDataSet::InitModel(Json::parse("{}"));
        MissionDataSet::CanClearDaily = false;
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// A claimable daily mission shows its reward's amount under the reward's own icon, the kind's icon that the guide
// step's reward shows too, whatever id the mission's row names.
TEST_F(UIStageMainMissionTest, AClaimableDailyMissionShowsItsRewardByItsKindsIcon) {
    MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"model":[
        {"mission_id":1,"mission_type":"Daily","objective":"GachaCount","objective_value":1,
         "reward_type":"IslMeteorStone","reward_id":2,"reward_value":5}]}})"));
    MissionDataSet::SetPlayerMissionLimit(
        Json::parse(R"([{"mission_id":1,"mission_type":"Daily","state":"CanClear"}])"));
    MissionDataSet::CanClearDaily = true;
    auto* box = engine::Layouts::open<UIStageMainMission>("missions/UI-StageMainMission", ui.get());
    ASSERT_TRUE(box);
    box->OnCreate();
    box->OnActivate();
    EXPECT_TRUE(box->_missionObj->activeSelf());
    EXPECT_EQ(box->_missionNameText->text(), foundation::Locale::get("MISSION.DAILY"));
    ASSERT_TRUE(box->_rewardImage->sprite());
    EXPECT_EQ(box->_rewardImage->sprite()->name, "icon_resultitem_3505");
    EXPECT_EQ(box->_rewardValueText->plainText(), "5");
    box->OnDeactivate();
}

}  // namespace
}  // namespace stage_main_mission_test
