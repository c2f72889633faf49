// The main stage's mission box built from its layout: what it shows for a claimable daily mission, what its tap
// sends for an abyss mission, and the sound of a claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIStageMainMission.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TextResources.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"
#include "support/GameServerFixture.h"
#include "support/TempFolder.h"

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

/// Holds the sound sources of a test.
class SoundHost : public engine::Component {
    COMPONENT(SoundHost)
};

/// Runs the screen manager's routines in a test.
class ScreenRunner : public engine::Component {
    COMPONENT(ScreenRunner)
};

/// A box whose claims go to scripted replies.
class UIStageMainMissionClaimTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        installKit();
        installMissions();
        engine::Sprites::setResolver(anySprite);
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        foundation::SoundManager::cleanup();
        MissionDataSet::InitModel(Json::parse("{}"));
        MissionDataSet::CanClearDaily = MissionDataSet::CanClearAbyssNormal = false;
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        ScriptedServerTest::TearDown();
    }
    UIStageMainMission* openBox() {
        auto* box = engine::Layouts::open<UIStageMainMission>("missions/UI-StageMainMission", ui.get());
        if (box) {
            box->OnCreate();
            box->OnActivate();
        }
        return box;
    }
    std::shared_ptr<engine::GameObject> ui;
};

// An abyss mission already claimed elsewhere while its flag still stands: the box keeps what it showed, and its
// tap sends no claim for the view it found before.
TEST_F(UIStageMainMissionClaimTest, AnAbyssViewNoLongerClaimableIsNotClaimedAgain) {
    MissionDataSet::SetAbyssMissionPage(Json::parse(R"({"abyss_mission_list":[
        {"mission_id":3,"idx":1,"state":"CanClear","objective_name":"Clear a floor","reward_type":"IslMeteorStone",
         "reward_value":5}]})"));
    MissionDataSet::CanClearAbyssNormal = true;
    auto* box = openBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->currentType(), StageMissionType::AbyssNormal);
    MissionDataSet::GetAbyssMissionViewList(false).front()->state = "Clear";
    box->OnActivate();
    EXPECT_EQ(box->_missionDescText->text(), "Clear a floor") << "the box keeps its previous content";
    box->_rewardBtn->onClick();
    settle();
    EXPECT_EQ(formOf("abyss/mission_clear"), "(none)");
    box->OnDeactivate();
}

// A claim from the box sounds its effect on the interface's effect source, not on the battle's.
TEST_F(UIStageMainMissionClaimTest, AClaimSoundsOnTheEffectSource) {
    testing_support::TempFolder dir("stage-mission-sound");
    {
        // Two seconds of silence, 8-bit mono at 8 kHz: longer than the claim takes.
        std::vector<uint8_t> pcm(16000, 128);
        auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
        std::ofstream o(dir / "btn_8.wav", std::ios::binary);
        o.write("RIFF", 4);
        u32(o, 36 + static_cast<uint32_t>(pcm.size()));
        o.write("WAVEfmt ", 8);
        u32(o, 16);
        u16(o, 1);
        u16(o, 1);
        u32(o, 8000);
        u32(o, 8000);
        u16(o, 1);
        u16(o, 8);
        o.write("data", 4);
        u32(o, static_cast<uint32_t>(pcm.size()));
        o.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
    }
    auto oldRoot = foundation::TextResources::root();
    foundation::TextResources::setRoot(dir.string());
    auto root = engine::GameObject::create("Game");
    foundation::SoundManager::init(root->addComponent<SoundHost>(), nullptr);

    MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"model":[
        {"mission_id":1,"mission_type":"Daily","objective":"GachaCount","objective_value":1,
         "reward_type":"IslMeteorStone","reward_id":0,"reward_value":5}]}})"));
    MissionDataSet::SetPlayerMissionLimit(
        Json::parse(R"([{"mission_id":1,"mission_type":"Daily","state":"CanClear"}])"));
    MissionDataSet::CanClearDaily = true;
    reply("mission/limit_clear", R"({"player_mission_limit":{"mission_id":1,"mission_type":"Daily","state":"Clear"}})");
    // The claim's reward list is shown through the screen manager; its screen is not built here.
    UIManager::init(ui->addComponent<ScreenRunner>());
    auto saved = ResourceManager::instantiator();  // put back after, for the tests that follow
    ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
    expectErrors();
    auto* box = openBox();
    ASSERT_TRUE(box);
    box->_rewardBtn->onClick();
    settle();
    UIManager::reset();
    ResourceManager::instantiator() = saved;
    EXPECT_EQ(formOf("mission/limit_clear"), "mission_id=1&");
    auto* effect = root->find("AudioEffect")->getComponent<engine::AudioSource>();
    auto* battle = root->find("AudioBattle")->getComponent<engine::AudioSource>();
    EXPECT_EQ(effect->oneShotsPlaying(), 1);
    EXPECT_EQ(battle->oneShotsPlaying(), 0);
    box->OnDeactivate();
    foundation::SoundManager::cleanup();
    root.reset();
    foundation::TextResources::setRoot(oldRoot);
}

}  // namespace
}  // namespace stage_main_mission_test
