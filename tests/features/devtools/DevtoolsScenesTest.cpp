/*
 * Puts developer components on bare scene objects and checks what each does there: a trait
 * snapshot that overrides levels, a row of backgrounds shown one at a time, objects that follow
 * bones, and an animation held at a slider's position. Apart from the trait test, which answers
 * without a frame, the cases set public fields and then run frames so that the components start
 * and take them up. The two skeleton cases share one small rig whose positions can be added up by
 * hand. Refusals are checked by their text in the log lines that the fixture keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/RecyclingList.h"
#include "features/devtools/captain/CaptainTraitTest.h"
#include "features/devtools/skeleton/SkeletonCheckers.h"
#include "foundation/core/Log.h"
#include "support/EngineFixture.h"

namespace devtools_scenes_test {

namespace {

using namespace features;

/// A clean world, with the warning lines kept.
class DevtoolsScenesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The level is ignored, so lines of every level are kept and a case can match any of them.
        _listener = engine::Log::listen([this](engine::LogLevel, std::string_view marked) {
            auto line = foundation::Log::plain(marked);
            lines.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::unlisten(_listener);
        EngineTest::TearDown();
    }
    bool logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    /// Three bones in a row and a slot on each, with one animation that moves the tip from x 0 to x 100 in 2 s.
    static std::shared_ptr<const engine::SkeletonData> skeleton() {
        // A bone's position is relative to its parent, so at rest the tip lies exactly on the arm,
        // at (10, 20) from the root. The animation moves the tip evenly by 50 a second, and that
        // offset comes on top of the arm's 10.
        return engine::SkeletonData::parse(R"({"name": "rig",
          "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 20},
                    {"name": "tip", "parent": "arm", "x": 0, "y": 0}],
          "slots": [{"name": "s_root", "bone": "root"}, {"name": "s_arm", "bone": "arm"}, {"name": "s_tip", "bone": "tip"}],
          "skins": {"default": {}, "other": {}},
          "animations": {"reach": {"duration": 2, "bones": {"tip": {"translate": [{"time": 0, "x": 0, "y": 0},
                                                                                  {"time": 2, "x": 100, "y": 0}]}}}}})",
                                           "rig");
    }
    std::vector<std::string> lines;

private:
    int _listener = 0;
};

TEST_F(DevtoolsScenesTest, TheTraitTestLaysItsSnapshotOverTheTraitsWhileOn) {
    EXPECT_FALSE(CaptainTraitTest::testState()) << "no trait test in the scene";
    auto obj = engine::GameObject::create("traits");
    auto& test = obj->addComponent<CaptainTraitTest>();
    // The field is set directly because TestEnable(true) would take a snapshot of the captain, and
    // this case wants its own list.
    test.m_testState = true;
    // Each entry pairs a trait id with its level. Id 3 therefore reads 5, while id 4, which is not
    // in the list, reads 0 and logs a line.
    test.traitDataList = {{3, 5}};
    EXPECT_TRUE(CaptainTraitTest::testState());
    EXPECT_EQ(CaptainTraitTest::GetTestTraitLevel(3), 5);
    EXPECT_EQ(CaptainTraitTest::GetTestTraitLevel(4), 0);
    EXPECT_TRUE(logged("4 is invalid trait ID!!"));
    // Switching off also empties the snapshot, so old levels cannot show up when the test is
    // switched on again.
    test.TestEnable(false);
    EXPECT_FALSE(CaptainTraitTest::testState());
    EXPECT_TRUE(test.traitDataList.empty());
    // Switched on with no captain to take the snapshot of: an error line and an empty snapshot.
    expectErrors();
    test.TestEnable(true);
    EXPECT_TRUE(logged("CaptainTraitTest:: PlayerDataSet.captainCombatData is null"));
    EXPECT_TRUE(test.traitDataList.empty());
    obj->destroy();
}

TEST_F(DevtoolsScenesTest, TheBackgroundTestShowsOneAtATimeByIndexOrNumberKey) {
    auto root = engine::GameObject::create("bg_test");
    auto& test = root->addComponent<BgTestMain>();
    std::vector<std::shared_ptr<engine::GameObject>> bgs;
    for (int i = 0; i < 10; ++i) {
        // The list only gets handles; the vector and the parent keep the objects, so bgs can be
        // read directly below.
        bgs.push_back(engine::GameObject::create("bg" + std::to_string(i), root.get()));
        test.testBgList.push_back(bgs.back()->handle());
    }
    frames(1);
    // Collects the indices of all active backgrounds, so comparing with a list of one also proves
    // that the other nine are hidden.
    auto shown = [&] {
        std::vector<int> on;
        for (int i = 0; i < 10; ++i)
            if (bgs[static_cast<size_t>(i)]->activeSelf()) on.push_back(i);
        return on;
    };
    EXPECT_EQ(shown(), std::vector<int>{0}) << "the first at start";
    test.ShowBg(12);
    EXPECT_EQ(shown(), std::vector<int>{9}) << "past the end: the last";
    test.ShowBg(-3);
    EXPECT_EQ(shown(), std::vector<int>{0}) << "below the start: the first";
    // The key has to be down while a frame runs to be seen, and it is released afterwards so that
    // the next key is read alone. Key 3 means index 2, and key 0 comes after 9, so it means index
    // 9.
    engine::Input::injectKey(engine::Key::Digit0, true);
    frames(1);
    engine::Input::injectKey(engine::Key::Digit0, false);
    EXPECT_EQ(shown(), std::vector<int>{9}) << "the key 0 is the tenth";
    engine::Input::injectKey(engine::Key::Digit3, true);
    frames(1);
    engine::Input::injectKey(engine::Key::Digit3, false);
    EXPECT_EQ(shown(), std::vector<int>{2});
    root->destroy();
}

TEST_F(DevtoolsScenesTest, BoneFollowersMarkTheChosenBonesAndMoveWithThem) {
    auto obj = engine::GameObject::create("figure");
    obj->setLocalPosition({100, 50, 0});
    auto& figure = obj->addComponent<engine::SkeletonAnimation>();
    figure.setSkeletonData(skeleton());
    auto& checker = obj->addComponent<SkeletonBoneChecker>();
    // The chosen bones are named before the first frame, in which the checker builds its
    // followers.
    checker.selectedBoneList = {"arm", "tip"};
    frames(1);
    EXPECT_EQ(checker.boneDict.size(), 2u);
    EXPECT_EQ(checker.slotDict.size(), 3u) << "an empty slot list marks every slot";
    // Without the follower resource, the followers are empty objects named after their bones.
    auto* arm = checker.boneFollowerDict.at("arm").tryGet();
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->name(), "arm");
    EXPECT_EQ(arm->parent()->name(), "bone_layer");
    // The follower sits at the figure's position plus the bone's: 100 + 10 = 110 and 50 + 20 = 70.
    auto at = arm->position();
    EXPECT_FLOAT_EQ(at.x, 110);
    EXPECT_FLOAT_EQ(at.y, 70);
    // Disabling the checker hides its followers without destroying them, so the same object is
    // shown again afterwards.
    checker.setEnabled(false);
    EXPECT_FALSE(arm->activeSelf());
    checker.setEnabled(true);
    EXPECT_TRUE(arm->activeSelf());
    obj->destroy();
}

TEST_F(DevtoolsScenesTest, TheAnimationCheckerScrubsItsTargetAndRefusesAnUnknownOne) {
    auto obj = engine::GameObject::create("figure");
    // The object stays inactive while its parts are put together, so the components start only
    // once the skeleton data and the target animation are in place.
    obj->setActive(false);
    auto& figure = obj->addComponent<engine::SkeletonAnimation>();
    figure.skeletonData = skeleton();
    auto& checker = obj->addComponent<SkeletonAnimationChecker>();
    checker.targetAnimation = "reach";
    obj->setActive(true);
    frames(1);
    ASSERT_TRUE(checker.curAnimation());
    // The slider is a fraction of the animation's length: 0.5 of 2 s is 1 s, where the tip has
    // moved 50, and the arm's 10 makes 60.
    checker.animationSlider = 0.5f;
    frames(1);
    EXPECT_NEAR(figure.skeleton().findBone("tip")->worldX, 60, 1e-3) << "half of 2 s: the tip half way";
    frames(5);
    EXPECT_NEAR(figure.skeleton().findBone("tip")->worldX, 60, 1e-3) << "the slider holds the pose";
    // An unknown name is logged and not taken over, so the last valid key stays "reach".
    checker.targetAnimation = "wave";
    frames(1);
    EXPECT_TRUE(logged("wave is not valid animation. check this out"));
    EXPECT_EQ(checker.lastAnimationKey, "reach");
    obj->destroy();
}

}  // namespace

}  // namespace devtools_scenes_test
