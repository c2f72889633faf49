/*
 * Checks the battle's camera rig: the pair of cameras each mode shows, the close-up and far view
 * that lie over a mode, the shakes, and which rig counts as the first active one. The fixture
 * wires a rig by hand from two brains and their virtual cameras, with channel 0 for the stage and
 * channel 1 for the map, and calls Init once the links are set. Two tests build their rig with
 * MakeRig instead. Time passes only through frames, so blends and shakes are checked by counting
 * frames at 60 a second.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/CameraRig.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatCameraManager.h"
#include "support/EngineFixture.h"

namespace battle_camera_test {

using namespace features;
using engine::GameObject;

namespace {
// Holds a rig whose cameras are bare objects under one root. The rig is a raw pointer to a
// component of that root, so it is valid only until the root is destroyed, which the last test
// does on purpose.
class BattleCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::create("rig");
        rig = &root->addComponent<CombatCameraManager>();
        auto brain = [&](const char* name, int channel) {
            auto o = GameObject::create(name, root.get());
            o->addComponent<engine::Camera>();
            auto& b = o->addComponent<engine::CameraBrain>();
            b.channel = channel;
            return b.handle<engine::CameraBrain>();
        };
        rig->m_stageBrain = brain("stage", 0);
        rig->m_mapBrain = brain("map", 1);
        // Only these four modes get a pair. Others, such as Arena, are left out so that a test can
        // see the rig fall back to Default.
        for (auto mode : {CamMode::Default, CamMode::Stage, CamMode::Boss, CamMode::SkyTowerLounge}) {
            CombatCameraManager::CamStateInfo info;
            info.m_mode = mode;
            info.m_stageCam =
                vcam(std::string("stage_") + std::string(engine::enumName(mode)), 0)->gameObject().handle();
            info.m_mapCam = vcam(std::string("map_") + std::string(engine::enumName(mode)), 1)->gameObject().handle();
            // Each pair starts switched off, so one that is found active was turned on by the rig.
            info.SetEnable(false);
            rig->m_camStateInfoList.push_back(info);
        }
        rig->m_stageNormalCam = vcam("normal", 0)->handle<engine::VirtualCamera>();
        rig->m_mapNormalCam = vcam("map_normal", 1)->handle<engine::VirtualCamera>();
        rig->m_stageCloseCam = vcam("close", 0)->handle<engine::VirtualCamera>();
        rig->m_stageCloseCam->gameObject().setActive(false);
        auto f1 = GameObject::create("normal_follow", root.get()), f2 = GameObject::create("close_follow", root.get());
        // The height of 2 marks this follower: the close-up's follower must take it over when the
        // close-up ends.
        f1->setPosition({1, 2, 0});
        rig->m_stageNormalCamFollower = f1->handle();
        rig->m_stageCloseCamFollower = f2->handle();
        rig->Init();  // without a UI root: a warning, and the rig still works
    }
    engine::VirtualCamera* vcam(const std::string& name, int channel) {
        auto o = GameObject::create(name, root.get());
        auto& v = o->addComponent<engine::VirtualCamera>();
        v.channel = channel;
        return &v;
    }
    // True only if both the stage and the map camera of the mode are active. A mode without an
    // entry gives false, so a fallback has to be looked for under Default.
    bool shown(CamMode mode) const {
        for (auto& i : rig->m_camStateInfoList)
            if (i.m_mode == mode) return i.m_stageCam->activeSelf() && i.m_mapCam->activeSelf();
        return false;
    }
    std::shared_ptr<GameObject> root;
    CombatCameraManager* rig = nullptr;
};
}  // namespace

TEST_F(BattleCameraTest, ModesShowTheirPairOrTheDefaultAndARepeatChangesNothing) {
    ASSERT_TRUE(rig->isInit);
    rig->SetCamMode(CamMode::Stage, 1);
    EXPECT_TRUE(shown(CamMode::Stage));
    EXPECT_FLOAT_EQ(rig->m_stageBrain->defaultBlend, 1);
    // The blend time of 5 must not arrive: a repeated mode is dropped before anything is set, so
    // the running blend keeps its 1 second.
    rig->SetCamMode(CamMode::Stage, 5);
    EXPECT_FLOAT_EQ(rig->m_stageBrain->defaultBlend, 1) << "the same mode leaves the blend alone";

    rig->SetCamMode(CamMode::Arena, 2);  // no entry of its own
    EXPECT_FALSE(shown(CamMode::Stage));
    EXPECT_TRUE(shown(CamMode::Default));
    // The rig remembers the mode it was asked for, not the Default pair it shows in its place. So
    // the next call for Default is a real change, and it must leave that same pair switched on.
    EXPECT_EQ(rig->m_curCamMode, CamMode::Arena);
    rig->SetCamMode(CamMode::Default, 0);
    EXPECT_TRUE(shown(CamMode::Default)) << "disabled and enabled again";

    rig->SetCamMode(CamMode::SkyTowerLounge, 0);
    // The mode also sets the map camera's projection: flat for the lounge, and with perspective
    // again once Boss takes over.
    EXPECT_TRUE(rig->m_mapBrain->outputCamera()->orthographic);
    rig->SetCamMode(CamMode::Boss, 2);
    EXPECT_FALSE(rig->m_mapBrain->outputCamera()->orthographic);
    EXPECT_TRUE(shown(CamMode::Boss));
    // Adding or removing a mode fails here, a reminder to look at how the rig treats it.
    EXPECT_EQ(engine::enumInfo<CamMode>().values.size(), 14u);
}

TEST_F(BattleCameraTest, TheCloseUpFollowsItsPointAndBacksOutInOneSecond) {
    rig->SetStageZoomInCamera(true, 4, 5, 0.3f);
    EXPECT_TRUE(rig->m_stageCloseCam->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(rig->m_stageBrain->defaultBlend, 0.3f);
    EXPECT_EQ(rig->m_stageCloseCamFollower->position().x, 4);
    EXPECT_TRUE(rig->m_stageBrain->ignoreTimeScale);
    // On the way out the point and the time passed in are not used: the follower returns to the
    // normal one and the blend is 1 second, not 7.
    rig->SetStageZoomInCamera(false, 0, 0, 7);
    EXPECT_FALSE(rig->m_stageCloseCam->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(rig->m_stageBrain->defaultBlend, 1);
    EXPECT_EQ(rig->m_stageCloseCamFollower->position().y, 2) << "back on the normal follower";
    EXPECT_TRUE(rig->m_stageBrain->ignoreTimeScale) << "and it keeps ignoring the time scale";
}

// The first shake would end at frame 30, and the second, started at frame 20, ends at frame 50.
// Frame 40 lies between the two ends, so a leftover end of the first would show there as a gain of
// 0; by frame 52 the second is over.
TEST_F(BattleCameraTest, ASecondShakeTakesOverAndCountsFromItsOwnStart) {
    rig->ShakeCamera(0.5f, 1);
    EXPECT_FLOAT_EQ(rig->m_stageNormalCam->amplitudeGain, 1);
    frames(20);
    rig->ShakeCamera(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(rig->m_mapNormalCam->amplitudeGain, 0.25f);
    frames(20);
    EXPECT_FLOAT_EQ(rig->m_stageNormalCam->amplitudeGain, 0.25f) << "the first shake's end is gone";
    frames(12);
    EXPECT_FLOAT_EQ(rig->m_stageNormalCam->amplitudeGain, 0);
    EXPECT_FLOAT_EQ(rig->m_stageNormalCam->frequencyGain, 0);
    rig->ShakeCamera(0, 1);
    frames(2);
    EXPECT_FLOAT_EQ(rig->m_stageNormalCam->amplitudeGain, 0) << "a shake of no length ends at once";
}

// The battle knows no rig and only calls its static shake hook with a length and a strength. Once
// the view is installed, that call must reach the fixture's rig; 16 frames are just more than the
// 0.25 seconds asked for.
TEST_F(BattleCameraTest, AHardBlowShakesTheBattlesView) {
    installBattleView();
    EXPECT_EQ(CombatCameraManager::battleRig.get(), rig);
    CombatMain::onCameraShake(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(rig->m_stageNormalCam->amplitudeGain, 0.5f);
    frames(16);
    EXPECT_FLOAT_EQ(rig->m_stageNormalCam->amplitudeGain, 0);
}

// The rig the battle scene builds: the first stage after launch has a title view of its own, wider than the stage's,
// from which the stage view takes over; a shake is driven through the channels the rig took when it started.
TEST_F(BattleCameraTest, ABuiltRigHasItsTitleViewAndShakesThroughItsChannels) {
    // The built rig is a component in this scene, so the scene has to be held for as long as the
    // reference is used.
    auto scene = GameObject::create("scene");
    auto& built = CombatCameraManager::MakeRig(*scene, false, ~0u, 0);
    built.Init();
    built.SetCamMode(CamMode::Start_01, 0);
    ASSERT_NE(built.m_curCamStateInfo, nullptr);
    // A fallback would also leave an entry here, but with Default as its mode, so a check for null
    // alone would not tell the two apart.
    EXPECT_EQ(built.m_curCamStateInfo->m_mode, CamMode::Start_01) << "not the default's stand-in";
    ASSERT_TRUE(built.m_stageStartCam_01 && built.m_stageNormalCam);
    EXPECT_TRUE(built.m_stageStartCam_01->gameObject().activeSelf());
    EXPECT_GT(built.m_stageStartCam_01->orthographicSize, built.m_stageNormalCam->orthographicSize);
    built.SetCamMode(CamMode::Stage, 2);
    EXPECT_FALSE(built.m_stageStartCam_01->gameObject().activeSelf());
    EXPECT_TRUE(built.m_stageNormalCam->gameObject().activeSelf());
    built.ShakeCamera(0.5f, 1);
    ASSERT_TRUE(built.m_stageCamShakeChannel && built.m_arenaCamShakeChannel);
    // One shake drives both the stage's and the arena's channel, whichever mode is showing.
    EXPECT_FLOAT_EQ(built.m_stageCamShakeChannel->amplitudeGain, 1);
    EXPECT_FLOAT_EQ(built.m_arenaCamShakeChannel->amplitudeGain, 1);
}

// The battle's built rig has the close-up and the far view the battle asks for: the arena's close-up on the last fall
// takes the view to its point over the mode's shot and backs out to it; the return to base looks wider.
TEST_F(BattleCameraTest, ABuiltRigClosesInOnAPointAndLooksFarOverItsMode) {
    {
        bool lobby = false;
        auto scene = GameObject::create("scene");
        auto& built = CombatCameraManager::MakeRig(*scene, lobby, ~0u, 0);
        built.Init();
        built.SetCamMode(CamMode::Stage, 0);
        frames(2);
        auto* brain = built.stageCam();
        ASSERT_TRUE(brain && built.m_stageCloseCam && built.m_stageFarCam) << lobby;
        // Taken from the Stage shot before the mode changes, as the common measure: the close-up
        // must be smaller than this and the far view larger.
        float stageSize = built.m_curCamStateInfo->m_stageCam->getComponent<engine::VirtualCamera>()->orthographicSize;
        // With a blend time of 0 the output camera can be expected exactly at the point after two
        // frames.
        built.SetStageZoomInCamera(true, 100, 50, 0);
        frames(2);
        EXPECT_EQ(brain->liveCamera(), built.m_stageCloseCam.get()) << lobby;
        auto at = brain->outputCamera()->gameObject().position();
        EXPECT_NEAR(at.x, 100, 1e-3) << lobby;
        EXPECT_NEAR(at.y, 50, 1e-3) << lobby;
        EXPECT_LT(brain->outputCamera()->orthographicSize, stageSize) << lobby;
        built.SetCamMode(CamMode::Boss, 0);
        frames(1);
        EXPECT_EQ(brain->liveCamera(), built.m_stageCloseCam.get()) << "the close-up stays over a mode change";
        built.SetStageZoomInCamera(false, 0, 0, 0);
        // Backing out takes 1 second even though 0 was passed, so 90 frames are run to be past the
        // blend. The live camera is then the Boss shot, the mode set while the close-up was on.
        frames(90);
        EXPECT_EQ(brain->liveCamera()->gameObject().name(), "shot_Boss") << lobby;
        built.SetReturnBaseCamEnable(true);
        frames(90);
        EXPECT_EQ(brain->liveCamera(), built.m_stageFarCam.get()) << lobby;
        EXPECT_GT(brain->outputCamera()->orthographicSize, stageSize) << lobby;
    }
}

// The rig that the screens place their panels by is the one a walk of the scenes meets first; it is found among the
// rigs in being, so it must follow what a walk would meet as rigs come, go inactive and go.
TEST_F(BattleCameraTest, TheFirstActiveRigIsTheOneAWalkOfTheScenesMeets) {
    // The plain search that firstActive must agree with: scenes in order, their roots in order,
    // and the first rig found in each root's children.
    auto walked = []() -> CombatCameraManager* {
        for (auto* scene : engine::World::scenes())
            for (auto& r : scene->roots())
                if (auto* found = r->getComponentInChildren<CombatCameraManager>()) return found;
        return nullptr;
    };
    auto lobby = GameObject::create("lobby");
    auto holder = GameObject::create("holder", lobby.get());
    auto* second = &holder->addComponent<CombatCameraManager>();
    // A rig like this must not be returned, though it exists as an object while all the steps run.
    CombatCameraManager loose;  // on no object: no walk meets it
    // The steps run in order on the same objects and each starts from the state the last one left,
    // so they can't be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void()> change;
        CombatCameraManager* expected;
    } steps[] = {
        {"both active: the earlier root's", [] {}, rig},
        {"the first inactive", [&] { root->setActive(false); }, second},
        {"its holder inactive too", [&] { holder->setActive(false); }, nullptr},
        {"the first active again", [&] { root->setActive(true); }, rig},
        {"the second's holder active again", [&] { holder->setActive(true); }, rig},
        {"the first destroyed",
         [&] {
             root->destroy();
             // A destroyed object is cleared away in the next frame, so the frame must run before
             // the rigs are compared.
             frames(1);
         },
         second},
        {"the second destroyed",
         [&] {
             // The second rig sits on the holder below the lobby and goes with its parent, which
             // leaves no rig to find.
             lobby->destroy();
             frames(1);
         },
         nullptr},
    };
    for (auto& step : steps) {
        step.change();
        // Checked against a fixed answer as well as the walk, so a mistake shared by the walk and
        // the rig's own search would still show.
        EXPECT_EQ(CombatCameraManager::firstActive(), step.expected) << step.what;
        EXPECT_EQ(CombatCameraManager::firstActive(), walked()) << step.what;
    }
}

}  // namespace battle_camera_test
