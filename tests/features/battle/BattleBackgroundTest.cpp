/*
 * Checks the battle's backgrounds: loading and replacing them by key, the wrap of the ground, the
 * fade and turn of the scenery, and the skies that are built in code. The fixture puts its own
 * instantiator in the ResourceManager, which counts its calls and builds a small background in
 * memory, so the loading test needs no assets. That test starts the manager's routines and runs
 * frames to let them finish. The scrolling test makes a background directly and calls its update
 * methods itself, while the sky tests ask the manager's static maker.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatBackground.h"
#include "foundation/assets/ResourceManager.h"
#include "support/EngineFixture.h"

namespace battle_background_test {

using namespace features;

namespace {
/// A background of a ground strip 10 high and two pieces of scenery, one of which lies flat at the start.
std::shared_ptr<engine::GameObject> makeBackground(const std::string& name) {
    auto root = engine::GameObject::create(name);
    auto& bg = root->addComponent<CombatBgObject>();
    engine::GameObject::create("bg_layer", root.get());
    auto ground = engine::GameObject::create("ground", root.get());
    auto strip = engine::GameObject::create("ground_obj", ground.get());
    // The strip reaches from -5 to 5, and this height of 10 is the wrap length the scrolling test
    // expects.
    strip->addComponent<engine::SolidRect>().setRect({-5, -5, 10, 10});
    auto& flow = ground->addComponent<CombatFlowLayer>();
    flow.m_scrollLayer = ground->addComponent<CombatMapGroundScroller>().handle<CombatMapGroundScroller>();
    auto objects = engine::GameObject::create("objects", ground.get());
    flow.m_flowObjLayer = objects->handle();
    for (int i = 0; i < 2; ++i) {
        auto rock = engine::GameObject::create("rock" + std::to_string(i), objects.get());
        // The rocks stand at heights 2 and 3 with depth 0, so a start depth taken from the height
        // can't be mistaken for the depth they were given.
        rock->setLocalPosition({0, 2.f + i, 0});
        rock->addComponent<engine::SolidRect>();
        // Only the first rock has an animator and only the second can turn, so each serves as the
        // counter-example for the other.
        if (i == 0) rock->addComponent<engine::Animator>();
        rock->addComponent<CombatMapFloatingObject>().isRotatable = i == 1;
    }
    // The links between the layers must be set before the first frame, since by the end of it the
    // background is expected to be set up with its scenery listed.
    bg.m_groundLayer = flow.handle<CombatFlowLayer>();
    return root;
}

class BattleBackgroundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
        saved = ResourceManager::instantiator();
        // The lambda keeps a pointer to this fixture, so TearDown has to put the saved
        // instantiator back before the fixture is gone.
        ResourceManager::instantiator() = [this](const std::string& path) -> std::shared_ptr<engine::GameObject> {
            // Counted ahead of the check for the missing path, so a failed load counts as well.
            ++loads;
            if (path == "bg/missing.prefab") return nullptr;
            return makeBackground(path);
        };
        auto host = engine::GameObject::create("field");
        manager = &host->addComponent<CombatBgManager>();
        hostObj = host;
    }
    void TearDown() override {
        ResourceManager::instantiator() = saved;
        EngineTest::TearDown();
    }
    ResourceManager::Instantiator saved;
    std::shared_ptr<engine::GameObject> hostObj;
    CombatBgManager* manager = nullptr;
    int loads = 0;
};
}  // namespace

// The steps build on each other: each starts from the background and key that the one before it
// left.
TEST_F(BattleBackgroundTest, KeysLoadOnceAnEmptyKeyClearsAndTheLastToArriveStays) {
    manager->startRoutine(manager->loadBgObject("bg/day.prefab"));
    frames(2);
    ASSERT_TRUE(manager->bgObject);
    EXPECT_EQ(manager->bgObject->m_mapKey, "bg/day.prefab");
    EXPECT_TRUE(manager->bgObject->gameObject().isChildOf(manager->gameObject()));
    manager->startRoutine(manager->loadBgObject("bg/day.prefab"));
    frames(2);
    EXPECT_EQ(loads, 1) << "the installed key is not loaded again";

    manager->startRoutine(manager->loadBgObject("bg/missing.prefab"));
    frames(2);
    ASSERT_TRUE(manager->bgObject) << "a failed load leaves the old background";
    EXPECT_EQ(manager->curResKey, "bg/day.prefab");

    // Both routines are started before a frame runs, so two loads are under way at once. The later
    // request must win and the other's object must not stay under the manager.
    manager->startRoutine(manager->loadBgObject("bg/night.prefab"));
    manager->startRoutine(manager->loadBgObject("bg/dusk.prefab"));
    frames(3);
    EXPECT_EQ(manager->curResKey, "bg/dusk.prefab");
    EXPECT_EQ(manager->gameObject().childCount(), 1) << "older backgrounds are gone";

    manager->startRoutine(manager->loadBgObject(""));
    frames(2);
    EXPECT_FALSE(manager->bgObject);
    EXPECT_EQ(manager->curResKey, "bg/dusk.prefab") << "the key of the last installed background stays";
    // The remembered key still equals this one, so the rule that skips an installed key must also
    // ask whether a background is there. With the key alone, nothing would load here.
    manager->startRoutine(manager->loadBgObject("bg/dusk.prefab"));
    frames(2);
    EXPECT_TRUE(manager->bgObject) << "after a reset the same key loads anew";
}

TEST_F(BattleBackgroundTest, TheGroundWrapsAndSceneryFadesInAsItComes) {
    auto root = makeBackground("bg");
    auto& bg = root->requireComponent<CombatBgObject>();
    frames(1);
    ASSERT_TRUE(bg.is_init);
    auto& ground = *bg.m_groundLayer->m_scrollLayer;
    EXPECT_FLOAT_EQ(ground.m_endY, 10);
    // The wrap length is the picture's height in the world: a scale above the strip counts too.
    ground.gameObject().setLocalScale({1, 2, 1});
    // The wrap length is measured in init, so a new scale counts only after another call: 10 times
    // 2 gives 20.
    ground.init();
    EXPECT_FLOAT_EQ(ground.m_endY, 20);
    ground.gameObject().setLocalScale({1, 1, 1});
    ground.init();
    ground.y_offset = 9.99f;
    // The offset would go from 9.99 to 19.99, past the end at 10, so it has to be brought back
    // below it.
    ground.UpdateScroll(600);  // 10 units in a frame
    EXPECT_LT(ground.y_offset, 10);
    float before = ground.y_offset;
    ground.UpdateScroll(0);
    EXPECT_FLOAT_EQ(ground.y_offset, before) << "speed 0 never wraps";

    auto& rock = *bg.m_groundLayer->staticObjectList.at(0);
    EXPECT_FLOAT_EQ(rock.m_startZ, 2) << "the start depth is the object's height";
    EXPECT_TRUE(rock.m_animator) << "the object's animator is found when it is set up";
    EXPECT_FALSE(bg.m_groundLayer->staticObjectList.at(1)->m_animator);
    // Alpha rises evenly from 0 at depth 0 to 1 at depth -1.5, so -0.75 gives one half. Outside
    // that stretch it is held at 0 or 1.
    for (auto [z, alpha] : {std::pair{0.5f, 0.f}, {0.f, 0.f}, {-0.75f, 0.5f}, {-1.5f, 1.f}, {-3.f, 1.f}})
        EXPECT_FLOAT_EQ(rock.AlphaAt(z), alpha) << z;
    // At -15 the rock is beyond its path. One update puts it back at depth 2 and takes a step of
    // 1/60 in the same call, which leaves about 1.983.
    rock.gameObject().setLocalPosition({0, 2, -15});
    rock.UpdatePos(1);
    EXPECT_NEAR(rock.gameObject().localPosition().z, 2 - 1 / 60.f, 1e-4) << "back at its start, then moving";

    // A negative ratio turns the ground back but never the scenery.
    bg.m_groundLayer->scrollRatio = -1;
    float z = rock.gameObject().localPosition().z;
    // An offset away from both ends keeps the small step back from wrapping, which would raise the
    // value and hide the direction.
    ground.y_offset = 1;
    bg.m_groundLayer->UpdateLayer(1);
    EXPECT_LT(ground.y_offset, 1);
    EXPECT_LT(rock.gameObject().localPosition().z, z);

    // Only the rotatable piece lies flat for the start view, and rises from 90 degrees.
    auto& flat = *bg.m_groundLayer->staticObjectList.at(1);
    bg.SetStartView(true);
    EXPECT_FLOAT_EQ(flat.layAngle(), 90);
    EXPECT_FLOAT_EQ(rock.layAngle(), 0);
    bg.SetStartView(false);
    // At 60 frames a second this is just over one second, with the piece still rising; the next 70
    // frames bring it past two seconds, when it must stand upright.
    frames(61);
    EXPECT_GT(flat.layAngle(), 30);
    frames(70);
    EXPECT_FLOAT_EQ(flat.layAngle(), 0);
}

// The variants repeat with the floors, as (floor - 1) % count: floor 4 of 3 variants gives 0
// again. Floor 0 would give -1 in C++, so floors below 1 must be held at index 0.
TEST_F(BattleBackgroundTest, AbyssFloorsPickTheirVariantInRange) {
    struct Case {
        int floor, count, index;
    };
    for (Case c : {Case{1, 2, 0}, Case{2, 2, 1}, Case{4, 3, 0}, Case{0, 3, 0}, Case{-5, 2, 0}, Case{7, 1, 0}})
        EXPECT_EQ(CombatBgSpineSwitcher::VariantIndex(c.floor, c.count), c.index) << c.floor << "/" << c.count;
}

TEST_F(BattleBackgroundTest, TheOpenSkyTakesTheTimeOfDayOfItsKeyAndItsCloudsPass) {
    struct Row {
        const char* key;
        BgType type;
        bool darkened;
    };
    // Dusk has a key of its own but counts as Day; only the night sky changes the type and darkens
    // the cloud sea.
    for (Row r : {Row{"bg_sky_day", BgType::Day, false}, Row{"bg_sky_dusk", BgType::Day, false},
                  Row{"bg_sky_night", BgType::Night, true}}) {
        auto sky = CombatBgManager::MakeSkyBackground(r.key);
        auto* bg = sky->getComponent<CombatBgObject>();
        ASSERT_NE(bg, nullptr) << r.key;
        EXPECT_EQ(bg->m_bgType, r.type) << r.key;
        auto* fill = sky->findDeep("cloud_sea")->getComponent<engine::SolidRect>();
        EXPECT_EQ(fill->color.b < 0.9f, r.darkened) << r.key;
        // Behind the crew, in front of the sky.
        EXPECT_EQ(fill->sortingLayer, engine::SortingLayers::index("field_ground"));
        auto* clouds = sky->findDeep("cloud_bank")->getComponent<engine::TextureScroll>();
        frames(30);
        EXPECT_GT(clouds->offset.x, 0) << "the clouds pass under the ship";
        sky->destroy();
        frames(1);
    }
}

// The guild bosses fight over scenery of their own: a forest under drifting fog, a field of violet crystals.
TEST_F(BattleBackgroundTest, TheGuildBossesFightOverTheirOwnScenery) {
    struct Row {
        const char* key;
        bool fog;
        bool green;
    };
    // One key ends in .prefab and the other does not; the maker has to know its scenery in both
    // forms.
    for (Row r : {Row{"bg/bg_fogforest", true, true}, Row{"bg/bg_guildCashBoss.prefab", false, false}}) {
        auto sky = CombatBgManager::MakeSkyBackground(r.key);
        auto* fill = sky->findDeep("cloud_sea")->getComponent<engine::SolidRect>();
        EXPECT_EQ(fill->color.g > fill->color.b, r.green)
            << r.key << ": the ground below is the forest's or the crystals'";
        EXPECT_LT(fill->color.r, 0.5f) << r.key << ": no cloud sea under the ship";
        EXPECT_EQ(sky->findDeep("fog_low") != nullptr, r.fog) << r.key;
        sky->destroy();
        frames(1);
    }
}

}  // namespace battle_background_test
