/*
 * Checks the parts of a battle that the player sees as its stage: cells, the field and its ship,
 * the moving sky, the two groups and the places of the companions. The fixture swaps the resource
 * manager's instantiator for a function that builds a small field in code and counts its calls, so
 * a test can tell a fresh load from a reused field. Tests that need an installed field go through
 * load(), which starts the manager's routine and lets two frames pass before the result is read.
 * The other tests put their objects together by hand and call the code under test directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatField.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/stage/battle/AnimatorEventCallback.h"
#include "foundation/assets/ResourceManager.h"
#include "support/EngineFixture.h"

namespace battle_field_test {

using namespace features;
using engine::GameObject;

namespace {
/// Hears what a field tells a companion cell.
class CellProbe : public engine::Component {
    COMPONENT(CellProbe)
public:
    std::vector<std::string> heard;
    // Keeps the arguments in the order they arrive, so a test can compare the whole sequence. A
    // message of another name returns false and leaves no trace in the list.
    bool onMessage(std::string_view message, const std::string& argument) override {
        if (message != "PlayEmptyCellEffect") return false;
        heard.push_back(argument);
        return true;
    }
};
}  // namespace

namespace {
// The "dead" trigger leads from the looping "fly" to "down", which plays the 3 s clip. At 60
// frames a second its events fall near frames 60, 120 and 180 after the trigger, and the frame
// counts in the ship's test are chosen around those points.
const char* kShipAnimator = R"({"parameters": {"hitEffect": "Trigger", "dead": "Trigger"},
  "clips": {"dead": {"length": 3, "events": [{"time": 1, "function": "AnimEventAction_01"},
                                            {"time": 2, "function": "AnimEventAction_02"},
                                            {"time": 3, "function": "AnimEventAction_03"}]}},
  "layers": [{"name": "base", "default": "fly", "states": [{"name": "fly", "loop": true}, {"name": "down", "clip": "dead"}],
              "transitions": [{"from": "fly", "to": "down", "conditions": [["dead", "If"]]}]}]})";

/// A field of two cells a side; a ship when asked.
std::shared_ptr<GameObject> makeField(const std::string& name, bool ship) {
    auto root = GameObject::create(name);
    // Both branches end as a pointer to the base type, so the layers and cell markers below are
    // filled in the same way for a ship and for a plain field.
    CombatFieldObject* field =
        ship ? &root->addComponent<CombatShipObject>() : &root->addComponent<CombatFieldObject>();
    field->playerUnitLayer = GameObject::create("player_anchor", root.get())->handle();
    field->enemyUnitLayer = GameObject::create("enemy_anchor", root.get())->handle();
    for (int i = 0; i < 2; ++i) {
        auto p = GameObject::create("p" + std::to_string(i), root.get());
        // The player's markers run to the left and the enemy's to the right, mirrored: index 0
        // gives -1 and 1, index 1 gives -2 and 2. A later test reads the -2 back from the second
        // player cell.
        p->setPosition({-1.f - i, 0, 0});
        field->playerCellMarkers.push_back(p->handle());
        auto e = GameObject::create("e" + std::to_string(i), root.get());
        e->setPosition({1.f + i, 0, 0});
        field->enemyCellMarkers.push_back(e->handle());
    }
    if (ship) {
        auto& a = root->addComponent<engine::Animator>();
        a.setController(engine::AnimatorController::parse(kShipAnimator));
        // The cast holds because the component was created as a CombatShipObject under this same
        // condition; for a plain field it would be undefined.
        static_cast<CombatShipObject*>(field)->shipAnimator = a.handle<engine::Animator>();
    }
    return root;
}

class BattleFieldTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
        // The instantiator is shared by the whole process, so the one in place is kept here for
        // TearDown to put back.
        saved = ResourceManager::instantiator();
        // The function captures this fixture, so it must not stay installed longer than the
        // fixture lives. The path becomes the field's name, and its prefix alone decides between a
        // ship and a plain field.
        ResourceManager::instantiator() = [this](const std::string& path) -> std::shared_ptr<GameObject> {
            ++loads;
            return makeField(path, path.starts_with("corvane/"));
        };
        auto host = GameObject::create("field_root");
        manager = &host->addComponent<CombatFieldManager>();
        players = GameObject::create("player_units");
        enemies = GameObject::create("enemy_units");
        // One figure under each unit layer, which lets a test see by the child count whether the
        // figures stayed with their layer when the field changed.
        GameObject::create("hero", players.get());
        GameObject::create("slime", enemies.get());
        // The manager is a raw pointer to a component of this object, so the object is held for as
        // long as the test runs.
        hostObj = host;
    }
    void TearDown() override {
        // Put back before the base class tears the engine down, so that nothing after this point
        // can call into the fixture through the captured pointer.
        ResourceManager::instantiator() = saved;
        EngineTest::TearDown();
    }
    // Installs the field of the given key under the manager and hands it both unit layers. An
    // empty key takes the present field away. The routine needs frames to finish, so callers may
    // read the result only after the two run here.
    void load(const std::string& key) {
        manager->startRoutine(manager->LoadFieldObject(key, players->handle(), enemies->handle()));
        frames(2);
    }
    ResourceManager::Instantiator saved;
    std::shared_ptr<GameObject> hostObj, players, enemies;
    CombatFieldManager* manager = nullptr;
    // Counts the fields that were built, not the calls of load(): asking for the installed key
    // again, or for none, leaves it as it was.
    int loads = 0;
};
}  // namespace

// A cell set up hides its own picture of the template, and records where it stands, its depth at its height.
TEST_F(BattleFieldTest, ACellSetUpHidesItsOwnPictureAndStandsAtItsHeight) {
    auto picture = GameObject::create("cell");
    // Height and depth differ on purpose, -1 and 5, so that the check on stage_pos.z shows which
    // of the two was recorded.
    picture->setPosition({2, -1, 5});
    StageCell cell;
    cell.m_cellObject = picture->handle();
    cell.init(1);
    EXPECT_FALSE(picture->activeSelf()) << "hidden by the cell's own set-up";
    EXPECT_EQ(cell.stage_pos.x, 2);
    EXPECT_EQ(cell.stage_pos.y, -1);
    EXPECT_EQ(cell.stage_pos.z, -1);
}

// A cell is where its object on the field stands now: moved with its field, it answers its new place (depth equal
// to height), while the place recorded when it was set up stays that of the loading.
TEST_F(BattleFieldTest, ACellAnswersWhereItsFieldHasMovedIt) {
    load("corvane/corvane_1.prefab");
    ASSERT_TRUE(manager->combatFieldObj);
    auto* cell = manager->combatFieldObj->playerCells()[1];
    auto before = cell->cellPos();
    auto& field = manager->combatFieldObj->gameObject();
    // Only the field's root is moved. The cell's marker is a child of it, so the cell's new answer
    // has to come through the parent's position.
    field.setPosition(field.position() + engine::Vec3{3, 1, 0});
    EXPECT_FLOAT_EQ(cell->cellPos().x, before.x + 3);
    EXPECT_FLOAT_EQ(cell->cellPos().y, before.y + 1);
    EXPECT_FLOAT_EQ(cell->cellPos().z, before.y + 1);
    EXPECT_FLOAT_EQ(cell->GetGroundPos().x, before.x + 3);
    EXPECT_FLOAT_EQ(cell->stage_pos.x, before.x) << "the place recorded at loading";
}

// The sky's speed-up takes its first step as it starts, with the frame's time, and then one a frame until a second
// has passed: from still to 20.
TEST_F(BattleFieldTest, TheSkysSpeedUpStepsAtOnceAndThenEveryFrameForASecond) {
    auto root = std::make_unique<CombatMain>();
    auto bg = GameObject::create("Bg");
    auto& manager = bg->addComponent<CombatBgManager>();
    auto& sky = GameObject::create("Sky", bg.get())->addComponent<CombatBgObject>();
    // The ship's relay has no link of its own to the sky: the way there leads from the battle root
    // to the background manager and from it to this object.
    manager.bgObject = sky.handle<CombatBgObject>();
    root->m_combatBg = manager.handle<CombatBgManager>();
    auto ship = GameObject::create("Ship");
    auto& relay = AnimatorEventCallback::on(*ship);
    // A frame goes by first, so that the deltaTime used for the first step is that of a real
    // frame.
    frames(1);
    sky.m_curFlowSpd = 0;
    relay.startRoutine(relay.BgFlowCoroutine());
    EXPECT_FLOAT_EQ(sky.m_curFlowSpd, static_cast<float>(engine::Time::deltaTime) * AnimatorEventCallback::END_SPD)
        << "the first step comes at once";
    frames(30);
    // One step at the start and 30 more make 31 steps of 20 / 60, about 10.33.
    EXPECT_NEAR(sky.m_curFlowSpd, 31.f / 60 * 20, 1e-3);
    frames(60);
    // By now 91 steps could have been taken, which would give about 30.3 if nothing stopped them.
    // The tolerance is just over one step of 0.333, so one step more or less at the end is
    // accepted.
    EXPECT_NEAR(sky.m_curFlowSpd, 20, 0.34) << "a second's steps and no more";
}

// The session's opening sets the two groups up afresh before it reads the saved stage: whatever a battle left in
// them, the crew is group 1 on the left and the foes are monsters, group 2 on the right.
TEST_F(BattleFieldTest, TheOpeningSetsTheTwoGroupsUpAfresh) {
    expectErrors();  // no stage tables here: the saved stage has no row
    CombatMain main;
    main.m_enemyGroup.groupType = GroupType::enemy_player;
    main.m_enemyGroup.group_id = 7;
    main.m_playerGroup.groupSide = GroupSide::right;
    main.m_playerGroup.SetOppoGroup(nullptr);
    // No frame runs between the start and the checks, so the groups must be set up before the
    // routine first waits.
    auto opening = engine::Routines::start(nullptr, main.OpeningRoutine());
    EXPECT_EQ(main.m_enemyGroup.groupType, GroupType::enemy_monster);
    EXPECT_EQ(main.m_enemyGroup.group_id, 2);
    EXPECT_EQ(main.m_playerGroup.groupSide, GroupSide::left);
    EXPECT_EQ(main.m_playerGroup.oppoGroup, &main.m_enemyGroup);
    // The routine works on the local battle root, so it is stopped before that root goes out of
    // scope.
    opening.stop();
}

// Walks the manager through a ship, the same ship again, another field, no field and that other
// field once more. The unit layers belong to the test and are only hung under the field's anchors,
// so they must be moved out before a field is destroyed with its children.
TEST_F(BattleFieldTest, UnitLayersRideTheFieldAndSurviveItsReplacementAndRemoval) {
    load("corvane/corvane_1.prefab");
    ASSERT_TRUE(manager->combatFieldObj);
    EXPECT_TRUE(players->isChildOf(*manager->combatFieldObj->playerUnitLayer));
    EXPECT_TRUE(enemies->isChildOf(*manager->combatFieldObj->enemyUnitLayer));
    ASSERT_EQ(manager->combatFieldObj->playerCells().size(), 2u);
    EXPECT_FLOAT_EQ(manager->combatFieldObj->playerCells()[1]->position().x, -2);
    EXPECT_FLOAT_EQ(manager->combatFieldObj->enemyCells()[0]->targeting_prob, 1);

    load("corvane/corvane_1.prefab");
    EXPECT_EQ(loads, 1) << "the installed field is not loaded again";

    load("field/field_arena.prefab");
    frames(1);  // the old field is destroyed at the end of the frame
    EXPECT_FALSE(players->isDestroying());
    EXPECT_EQ(players->childCount(), 1) << "the figures stay with their layer";
    EXPECT_TRUE(players->isChildOf(*manager->combatFieldObj->playerUnitLayer));

    load("");
    frames(1);
    EXPECT_FALSE(manager->combatFieldObj);
    EXPECT_FALSE(players->isDestroying()) << "a removed field leaves the unit layers behind";
    load("field/field_arena.prefab");
    // The ship, the arena and the arena after the removal make three; the repeated ship key and
    // the empty key add nothing.
    EXPECT_EQ(loads, 3) << "after a removal the same key loads anew";
    EXPECT_TRUE(enemies->isChildOf(*manager->combatFieldObj->enemyUnitLayer));
}

TEST_F(BattleFieldTest, TheShipGoesDownOnItsClipsThreeEventsAndBombsLandOnWholeRows) {
    load("corvane/corvane_2.prefab");
    auto* ship = dynamic_cast<CombatShipObject*>(manager->combatFieldObj.get());
    ASSERT_NE(ship, nullptr);
    float left = 0, right = 0;
    for (int i = 0; i < 60; ++i) {
        auto p = ship->GetBombPos();
        auto base = ship->playerUnitLayer->position();
        // Offsets from the player's anchor are turned into battle units, so that rows become the
        // whole numbers 0, 1 and 2. The comparison below is exact, and a bomb between two rows
        // fails it.
        float dy = (p.y - base.y) / kBattleUnit, dx = (p.x - base.x) / kBattleUnit;
        EXPECT_TRUE(dy == 0 || dy == 1 || dy == 2) << dy;
        EXPECT_LE(std::abs(dx), 2.f);
        left = std::min(left, dx);
        right = std::max(right, dx);
    }
    EXPECT_GT(right - left, 1.f) << "the bombs spread along the deck, not on one spot";
    CombatGroup group(1, GroupType::player, GroupSide::left);
    int steps = 0;
    // The ship binds its callbacks during this call, so the test can wrap them only afterwards;
    // wrapped earlier, they would be overwritten.
    ship->PlayDeadEffect(group);
    auto* relay = ship->gameObject().getComponent<AnimatorEventCallback>();
    ASSERT_NE(relay, nullptr) << "the ship binds its steps to its event relay";
    auto bomb = relay->animEventCallback_01;
    // The wrapper holds a copy of the ship's own step and still calls it. The three wrappers add
    // 1, 10 and 100, so one number tells which events fired and how often: 11 means the first and
    // the second, once each.
    relay->animEventCallback_01 = [&, bomb] {
        ++steps;
        bomb();
    };
    auto end = relay->animEventCallback_02;
    relay->animEventCallback_02 = [&, end] {
        steps += 10;
        end();
    };
    // Unlike the two above, this one replaces what was bound and does not call it.
    relay->animEventCallback_03 = [&] { steps += 100; };
    // The checks come after 50, 70, 130 and 190 frames in all, on either side of the events near
    // 60, 120 and 180.
    frames(50);
    EXPECT_EQ(steps, 0) << "nothing before the first event";
    frames(20);
    EXPECT_EQ(steps, 1);
    frames(60);
    EXPECT_EQ(steps, 11);
    frames(60);
    EXPECT_EQ(steps, 111);
}

// The familiar's place shows only once the raid, which brings the familiar, is open; the empty-place glow is asked
// for either way. The pet's place always shows.
TEST_F(BattleFieldTest, TheFamiliarsPlaceShowsOnceTheRaidIsOpenAndThePetsAlways) {
    // The content tables are static, so they are emptied here and again at the end, to keep this
    // raid row away from other tests.
    ContentsDataSet::reset();
    ContentsDataSet::initModel(engine::Json::parse(R"({"contents_model_set":{"model":[
      {"id":2,"contents_type":"Raid","unlock_type":"Level","unlock_value":10,"is_active":true}],
      "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
      "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
    auto root = makeField("field/field_arena.prefab", false);
    auto* field = root->getComponent<CombatFieldObject>();
    auto familiar = GameObject::create("familiar_cell", root.get());
    auto pet = GameObject::create("pet_cell", root.get());
    auto& familiarHeard = familiar->addComponent<CellProbe>();
    auto& petHeard = pet->addComponent<CellProbe>();
    field->PlayFamiliarCellAlarm(true);
    EXPECT_TRUE(familiarHeard.heard.empty()) << "a field without its cells ignores the alarm";
    field->familiarCell = familiar->handle();
    field->petCell = pet->handle();
    // Switched off first, so that the later check proves the alarm itself turned the pet's place
    // on.
    pet->setActive(false);
    field->PlayFamiliarCellAlarm(true);
    EXPECT_FALSE(familiar->activeSelf()) << "the raid is locked";
    field->PlayPetCellAlarm(true);
    EXPECT_TRUE(pet->activeSelf());
    // The list names id 2, the raid's row in the table above, and that opens the raid for this
    // player.
    ContentsDataSet::SetPlayerContents(
        engine::Json::parse(R"({"contents_list":"2","tutorial_list":"","cutscene_list":""})"), false);
    // The alarm is switched off in this call and the place still appears: the argument sets the
    // glow, while the raid's state decides whether the place shows.
    field->PlayFamiliarCellAlarm(false);
    EXPECT_TRUE(familiar->activeSelf()) << "the raid is open";
    // The "1" was sent while the raid was still locked and the place hidden, the "0" after it
    // opened.
    EXPECT_EQ(familiarHeard.heard, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(petHeard.heard, (std::vector<std::string>{"1"}));
    ContentsDataSet::reset();
}

}  // namespace battle_field_test
