/*
 * Drives battle figures through both of their paths: view components stepped by scene frames, and
 * skeleton figures that the battle itself advances. The cases build small skeletons from lists of
 * clip names and bind units to them, most with callbacks that count blows, skills and arrivals.
 * They then fire triggers, step frames and compare the controller's state, the clip on track 0 and
 * the counters. Pools and hooks are static, so teardown clears the pools, and a case that sets a
 * hook puts it back to null before it ends.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Random.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/heroes/HeroUnit.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/BattleViewClock.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/TarrantAnimController.h"
#include "features/battle/view/UnitAnimator.h"
#include "support/EngineFixture.h"

namespace unit_view_test {

using namespace features;

namespace {

/// A figure whose clips are named in `animations`: an attack of 0.8 s with its blow at 0.4 s, a skill of 1 s with
/// its effect at 0.5 s, and short hit, death and victory clips.
std::shared_ptr<const engine::SkeletonData> figure(std::vector<std::string> animations) {
    // Clip entries are joined by hand into the body of the "animations" object, so an empty
    // `animations` still gives valid JSON with no clips.
    std::string list;
    for (auto& name : animations) {
        // The default for a name matched below by none of the exact comparisons, such as "damage",
        // "dead", "promote" or "skill_tanker": 0.3 s and no event, so these clips cannot trigger a
        // blow or a skill.
        std::string body = R"("duration": 0.3)";
        if (name == "attack") body = R"("duration": 0.8, "events": [{"time": 0.4, "name": "atk_eff"}])";
        if (name == "skill") body = R"("duration": 1, "events": [{"time": 0.5, "name": "skill_eff"}])";
        if (name == "idle" || name == "move") body = R"("duration": 1)";
        // Doubled braces are fmt's escape for a literal one. For "idle" as the first name this
        // adds `"idle": {"duration": 1}`; later names get a comma in front.
        list += fmt::format(R"({}"{}": {{{}}})", list.empty() ? "" : ",", name, body);
    }
    return engine::SkeletonData::parse(fmt::format(R"({{"name": "unit", "bones": [{{"name": "root"}}],
          "slots": [{{"name": "body", "bone": "root", "attachment": "body"}}],
          "skins": {{"default": {{"body": {{"body": {{"y": 0.5, "width": 1, "height": 1}}}}}}}},
          "events": {{"atk_eff": {{}}, "skill_eff": {{}}}}, "animations": {{{}}}}})",
                                                   list),
                                       "unit.json");
}

// Holds the plain "skill" but no role clips; the captain cases append those to a copy.
const std::vector<std::string> kFull = {"idle", "move", "attack", "skill", "damage", "damage2", "dead", "promote"};

// Fixture whose counters are shared by all figures that make() builds in one test. Loops that
// build several figures therefore reset the counter they check at the top of each round.
class UnitViewTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
        // A fixed seed makes the random picks, such as which hit clip is chosen, repeat from run
        // to run.
        engine::Random::seed(7);
    }
    void TearDown() override {
        // Pooled figures are engine objects held statically, so they are released while the engine
        // fixture is still up; left in place they would also count in the next test that uses the
        // same key.
        CombatUnitView::ClearPools();
        EngineTest::TearDown();
    }
    // Builds a figure through the same Create call the pools use and binds a unit whose callbacks
    // feed the counters. The returned reference is kept valid by the owner stored in `objects`, so
    // callers may hold it for the whole test unless they destroy the object.
    CombatUnitView& make(CombatUnitType type, std::vector<std::string> anims = kFull, std::string key = "unit") {
        auto obj = CombatUnitView::Create(key, figure(std::move(anims)), UnitAnimator::shared());
        objects.push_back(obj);
        auto& view = obj->requireComponent<CombatUnitView>();
        auto unit = std::make_shared<CombatUnitViewTarget>();
        unit->unitType = type;
        unit->doNormalAttack = [this] { ++attacks; };
        unit->doSkill = [this] { ++skills; };
        unit->becomeIdle = [this] { ++ready; };
        // Reads the member at each call instead of copying it, so a test can set the speed before
        // or after the figure is made.
        unit->atkSpdRatio = [this] { return atkSpd; };
        view.SetUnit(unit);
        return view;
    }
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    int attacks = 0, skills = 0, ready = 0;
    float atkSpd = 1;
};

}  // namespace

// Checks each moment from both sides with a few frames of slack, since the trigger needs a frame
// or so to be taken. Counted from the trigger at speed 1: frame 22 no blow, 26 one blow, 44 still
// swinging, 52 attackable again.
TEST_F(UnitViewTest, ABlowLandsOnTheSwingsEventAndTheNextWaitsUntilTheSwingHasEnded) {
    struct Case {
        float atkSpd;
        int framesToBlow;  // 0.4 s of clip at that speed, in frames of 1/60 s
        int framesToEnd;
    };
    // Frames are clip time times 60 divided by speed: the blow at 0.4 s gives 24, 96 and 12, and
    // the end at 0.8 s gives 48, 192 and 24.
    for (Case c : {Case{1, 24, 48}, Case{0.25f, 96, 192}, Case{2, 12, 24}}) {
        atkSpd = c.atkSpd;
        attacks = 0;
        auto& view = make(CombatUnitType::hero);
        auto& ctrl = *view.controller();
        // Lets the animator settle in idle first, so the swing is known to start from there.
        frames(2);
        ASSERT_EQ(ctrl.curState, "idle");
        view.PlayAnim("attackOn", false, 1);
        frames(2);
        EXPECT_EQ(ctrl.curState, "attack") << c.atkSpd;
        EXPECT_FALSE(ctrl.IsAttackable());
        // Two frames have run since the trigger, so this stops two short of the blow; the four
        // that follow go two past it.
        frames(c.framesToBlow - 4);
        EXPECT_EQ(attacks, 0) << "no blow before the event, at speed " << c.atkSpd;
        frames(4);
        EXPECT_EQ(attacks, 1) << c.atkSpd;
        // Brings the count since the trigger to four frames before the swing's end: 2 + 20 + 4 +
        // 18 = 44 of 48 at speed 1.
        frames(c.framesToEnd - c.framesToBlow - 6);
        EXPECT_FALSE(ctrl.IsAttackable()) << "still swinging at speed " << c.atkSpd;
        frames(8);
        EXPECT_TRUE(ctrl.IsAttackable()) << c.atkSpd;
        EXPECT_EQ(ctrl.curState, "idle");
        // Still one: playing out the swing and returning to idle must not fire the event a second
        // time.
        EXPECT_EQ(attacks, 1);
    }
}

TEST_F(UnitViewTest, TheSkillLandsOnItsEventAndAFigureBackInItsPoolLandsNothing) {
    auto& view = make(CombatUnitType::hero);
    frames(1);
    view.PlayAnim("skillOn", false, 1);
    // 40 frames are about 0.67 s, past the effect at 0.5 s but short of the clip's end at 1 s, so
    // the skill is still the current animation when it is checked below.
    frames(40);
    EXPECT_EQ(skills, 1);
    EXPECT_EQ(view.controller()->curAnimType, AnimType::Skill);
    frames(40);
    view.PlayAnim("attackOn", false, 1);
    // Only two frames into a swing whose blow is due around frame 24. The 60 frames after the
    // return would reach it if the pooled figure kept playing.
    frames(2);
    CombatUnitView::ReturnToEntryQueue(view);
    frames(60);
    EXPECT_EQ(attacks, 0);
    EXPECT_EQ(CombatUnitView::PooledCount("unit"), 1u);
}

// A captain's figure carries the captain's controller, so its skill plays the clip of its role; a hero's plays the
// plain skill.
TEST_F(UnitViewTest, ACaptainsFigurePlaysTheSkillOfItsRole) {
    auto anims = kFull;
    anims.insert(anims.end(), {"skill_tanker", "skill_meleedealer", "skill_rangedealer", "skill_supporter"});
    struct Case {
        CombatUnitType type;
        foundation::Role role;
        const char* clip;
    };
    for (auto c : {Case{CombatUnitType::player_captain, foundation::Role::Supporter, "skill_supporter"},
                   Case{CombatUnitType::enemy_captain, foundation::Role::Tanker, "skill_tanker"},
                   Case{CombatUnitType::hero, foundation::Role::Tanker, "skill"}}) {
        // Calls Create directly, since make() does not pass the last argument, which is true here
        // for both captains and false for the hero.
        auto obj = CombatUnitView::Create("unit", figure(anims), UnitAnimator::shared(), nullptr,
                                          c.type != CombatUnitType::hero);
        objects.push_back(obj);
        auto& view = obj->requireComponent<CombatUnitView>();
        auto unit = std::make_shared<CombatUnitViewTarget>();
        unit->unitType = c.type;
        unit->role = c.role;
        // The attack and skill callbacks stay unset. The role clips carry no event, and the hero's
        // plain skill has its own at 0.5 s, far beyond the three frames run after the trigger.
        unit->atkSpdRatio = [] { return 1.f; };
        view.SetUnit(unit);
        view.SetUnitRole();
        frames(1);
        view.PlayAnim("skillOn", false, 1);
        frames(3);
        auto* e = view.skeleton()->state().current(0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->animationName(), c.clip) << static_cast<int>(c.type);
    }
}

// The battle's own figure of a captain plays the skill of its role too; a skeleton without that clip keeps playing
// what it plays rather than the plain skill.
TEST_F(UnitViewTest, TheBattlesCaptainFigurePlaysOnlyTheSkillOfItsRole) {
    struct Case {
        CombatUnitType type;
        foundation::Role role;
        bool roleClips;
        const char* clip;
    };
    // Four outcomes: a role with its clip, a captain with no role falling back to the plain skill,
    // a role whose clip is absent leaving "idle" running, and a hero ignoring its role although
    // the role clips exist.
    for (auto c : {Case{CombatUnitType::player_captain, foundation::Role::RangeDealer, true, "skill_rangedealer"},
                   Case{CombatUnitType::player_captain, foundation::Role::NONE, true, "skill"},
                   Case{CombatUnitType::enemy_captain, foundation::Role::Tanker, false, "idle"},
                   Case{CombatUnitType::hero, foundation::Role::Tanker, true, "skill"}}) {
        auto anims = kFull;
        if (c.roleClips)
            anims.insert(anims.end(), {"skill_tanker", "skill_meleedealer", "skill_rangedealer", "skill_supporter"});
        auto figureOf = UnitFigure::fromSkeleton(figure(anims));
        ASSERT_TRUE(figureOf);
        auto unit = std::make_shared<CaptainUnit>();
        auto info = std::make_shared<CombatUnitInfo>();
        info->m_unitType = c.type;
        info->m_unitRole = c.role;
        unit->unit_info = info;
        figureOf->Bind(unit.get());
        // Gives the figure something to keep playing; the row without role clips expects exactly
        // this clip afterwards.
        figureOf->PlayAnim("idle");
        figureOf->PlayAnim("skillOn");
        EXPECT_EQ(figureOf->Current(), c.clip) << static_cast<int>(c.type) << " " << static_cast<int>(c.role);
        // Bind took a raw pointer, and `unit`, declared after `figureOf`, is destroyed before it.
        // Unbinding here keeps the figure from outliving the unit it points to.
        figureOf->Unbind();
    }
}

// Compares the clip really on the track with the controller's own record in curAnim: whichever of
// the two hit clips plays, the record must read "damage". That record is what makes a second hit
// leave the running clip alone.
TEST_F(UnitViewTest, HitReactionsRecordDamageWhicheverClipPlays) {
    struct Case {
        std::vector<std::string> anims;
        bool anyPlays;
    };
    for (const Case& c : {Case{{"idle", "damage"}, true}, Case{{"idle", "damage", "damage2"}, true},
                          Case{{"idle", "damage2"}, false}}) {
        int played = 0, recordedWhenPlayed = 0;
        // The clip is picked at random, so many tries are needed, each on a new figure because a
        // hit already recorded would block the next one.
        for (int i = 0; i < 40; ++i) {
            auto& view = make(CombatUnitType::hero, c.anims);
            auto& ctrl = *view.controller();
            ctrl.Damage();
            std::string now = ctrl.GetCurAnimName(0);
            if (now == "damage" || now == "damage2") {
                ++played;
                recordedWhenPlayed += ctrl.curAnim[0] == "damage";
                // A second hit while the first is recorded does not restart it.
                float t = ctrl.skeletonAnimation()->state().current(0)->trackTime;
                // Moves 0.1 s into a 0.3 s clip, so it is still running at the second hit; a
                // restart would put the track time back to the start.
                ctrl.skeletonAnimation()->state().update(0.1f);
                ctrl.Damage();
                EXPECT_GT(ctrl.skeletonAnimation()->state().current(0)->trackTime, t);
            }
            objects.back()->destroy();
        }
        if (c.anyPlays) {
            // With "damage" alone, about half the hits pick "damage2" and play nothing.
            if (c.anims.size() == 2) {
                EXPECT_GT(played, 5);
                EXPECT_LT(played, 35);
            } else {
                EXPECT_EQ(played, 40);
            }
            EXPECT_EQ(recordedWhenPlayed, played);
        } else {
            // With "damage2" as the sole hit clip, no hit plays anything, not even when the pick
            // falls on it.
            EXPECT_EQ(played, 0);
        }
    }
}

TEST_F(UnitViewTest, DeathClearsPendingSwingsAndTheWinningPosePlaysThreeTimes) {
    auto& view = make(CombatUnitType::hero);
    frames(1);
    auto& a = *view.animator();
    a.setTrigger("skillOn");  // pending, not yet taken
    view.SetDieState(true);
    frames(2);
    EXPECT_EQ(view.controller()->curState, "dead");
    EXPECT_EQ(view.controller()->GetCurAnimName(0), "dead");
    view.PlayRevive();
    frames(2);
    // A trigger that survived the death would start the skill once the figure is revived, so idle
    // here shows that it was dropped.
    EXPECT_EQ(view.controller()->curState, "idle");
    EXPECT_EQ(skills, 0);

    view.PlaySpineAnimator("winning_pose");
    frames(2);
    int completions = 0;
    view.skeleton()->state().onComplete.add(
        [&](engine::TrackEntry& e) { completions += e.animationName() == "promote"; });
    // Three rounds of the 0.3 s clip take about 54 frames; 120 leave ample time for a fourth to
    // show up if the pose looped on.
    frames(120);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(view.controller()->GetCurAnimName(0), "promote");
}

TEST_F(UnitViewTest, EachKindOfUnitHasItsLayerSortingAndStart) {
    using T = CombatUnitType;
    struct Row {
        T type;
        const char* layer;  // "" for none
        const char* sorting;
        bool waitsForEntry;
    };
    const Row rows[] = {
        {T::none, "", "field_unit", false},
        {T::player_captain, "player_unit", "field_unit", false},
        {T::enemy_captain, "arena_enemy_unit", "field_unit", false},
        {T::hero, "hero_unit", "field_unit", false},
        {T::monster, "monster_unit", "field_back", true},
        {T::boss, "boss_unit", "field_back", true},
        {T::wasteland_boss, "wasteland_boss", "field_back", false},
        {T::enemy_souldungeon, "souldungeon_enemy_unit", "field_unit", true},
        {T::enemy_hero, "arena_enemy_unit", "field_unit", false},
        // Heroes fighting on the enemy side (the captain trial's foes, the islands' guards) swing like arena foes:
        // without a layer of their own their attacks never play and never land.
        {T::enemy_promote, "arena_enemy_unit", "field_unit", false},
        {T::event_boss, "boss_unit", "field_back", true},
        {T::guildraid_boss, "guildboss_unit", "field_back", false},
        {T::guildraid_cash_boss, "guildboss_unit", "field_back", false},
        {T::farm_boss, "wasteland_boss", "field_back", true},
        {T::magicite_crystal, "monster_unit", "field_unit", false},
        {T::tower_infinite_boss, "boss_unit", "field_back", true},
        {T::pet_dungeon_boss, "wasteland_boss", "field_back", true},
        {T::gvg_boss, "wasteland_boss", "field_back", true},
    };
    // A new unit type fails here until it gets a row, instead of going unchecked.
    ASSERT_EQ(std::size(rows), engine::enumInfo<T>().values.size());
    for (const Row& r : rows) {
        // The previous row's figure has already had its 90 frames, so its arrival is not counted
        // for this one.
        ready = 0;
        auto& view = make(r.type);
        auto* a = view.animator();
        // Starts past layer 0, the base layer; -1 stands for no weighted layer and matches the ""
        // rows.
        int weighted = -1;
        for (int i = 1; i < a->layerCount(); ++i)
            if (a->getLayerWeight(i) > 0) weighted = i;
        std::string name = weighted < 0 ? "" : a->controller()->layers[static_cast<size_t>(weighted)].name;
        EXPECT_EQ(name, r.layer) << engine::enumName(r.type);
        EXPECT_EQ(view.skeleton()->sortingLayer, engine::SortingLayers::index(r.sorting)) << engine::enumName(r.type);
        // 1.5 s, longer than a walk-in at normal speed, so the types that wait must have reported
        // exactly once and the others not at all.
        frames(90);
        EXPECT_EQ(ready, r.waitsForEntry ? 1 : 0) << engine::enumName(r.type);
    }
}

TEST_F(UnitViewTest, AMonsterWalksInAtTheShipsSpeedAndFightsOnlyWhenItsEntrySaysSo) {
    for (float speed : {1.f, 2.f}) {
        ready = 0;
        // The hook is static and outlives the loop, so the lambda takes the speed by value. It
        // must be set before the figure is made and stepped.
        BattleViewClock::corvaneSpeedHook = [speed] { return speed; };
        auto& view = make(CombatUnitType::monster);
        frames(2);
        EXPECT_EQ(view.controller()->curState, "move");
        // The walk-in takes about a second divided by the speed. At speed 1 the checks fall at
        // frames 58 and 66, at speed 2 at frames 30 and 38.
        frames(static_cast<int>(56 / speed));
        EXPECT_EQ(ready, 0) << speed;
        frames(8);
        EXPECT_EQ(ready, 1) << speed;
        EXPECT_EQ(view.controller()->curState, "idle");
    }
    // The checks above are EXPECTs, which do not leave the test, so the reset is reached even when
    // one fails.
    BattleViewClock::corvaneSpeedHook = nullptr;
}

TEST_F(UnitViewTest, FiguresOfOneKeyShareAPoolAndPlacesStayNearTheirAnchors) {
    std::vector<CombatUnitView*> views;
    for (int i = 0; i < 3; ++i) views.push_back(&make(CombatUnitType::monster, kFull, "slime"));
    // Three figures of this key exist, but none is idle in the pool yet, so another would still
    // have to be loaded.
    EXPECT_TRUE(CombatUnitView::CheckNeedToLoad("slime"));
    for (auto* v : views) CombatUnitView::ReturnToEntryQueue(*v);
    EXPECT_EQ(CombatUnitView::PooledCount("slime"), 3u);
    auto* again = CombatUnitView::GetEntryFromQueue("slime");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(CombatUnitView::PooledCount("slime"), 2u);
    EXPECT_EQ(CombatUnitView::GetEntryFromQueue("dragon"), nullptr);
    // A figure that goes takes the idle ones of every key with it, as they all go with the battle's scene.
    again->gameObject().destroy();
    frames(1);
    EXPECT_EQ(CombatUnitView::PooledCount("slime"), 0u);

    // A huge boss: hit points and numbers keep within half a unit of the anchors.
    auto& boss = make(CombatUnitType::boss);
    // At 40 by 60 battle units, a scatter that grew with the figure's size would soon break the
    // half-unit limits below; repeated draws make that likely to show.
    boss.bound = {40 * kBattleUnit, 60 * kBattleUnit};
    auto centre = boss.GetCenterPos(), ui = boss.GetUIPos();
    for (int i = 0; i < 50; ++i) {
        auto hit = boss.GetHitPos();
        EXPECT_LE(std::abs(hit.x - centre.x), 0.5f * kBattleUnit);
        EXPECT_LE(std::abs(hit.y - centre.y), 0.5f * kBattleUnit);
        auto txt = boss.GetDmgTxtPos(CombatUnitType::boss, 0, false);
        EXPECT_LE(std::abs(txt.y - ui.y), 0.5f * kBattleUnit);
        EXPECT_EQ(txt.z, 0);
    }
    // Facing turns the skeleton's object about its upright axis; the skeleton keeps the template's scale.
    auto right = [&] {
        // World x of the object's local x axis with its position subtracted: positive when
        // unturned, negative after half a turn about y.
        auto& m = boss.m_spineObj->worldMatrix();
        return m.transformPoint({1, 0, 0}).x - m.transformPoint({0, 0, 0}).x;
    };
    boss.SetDir(0);
    EXPECT_LT(right(), 0) << "direction 0 faces left";
    EXPECT_FLOAT_EQ(boss.m_spineObj->localEulerAngles().y, 180);
    EXPECT_EQ(boss.skeleton()->skeletonScale.x, boss.m_dirScale.x);
    boss.SetDir(1);
    EXPECT_GT(right(), 0);
    EXPECT_EQ(boss.m_spineObj->localEulerAngles().y, 0);
    EXPECT_EQ(boss.skeleton()->skeletonScale.x, boss.m_dirScale.x);

    // A figure hidden by a death without animation takes no hit.
    boss.PlayDie(false);
    boss.PlayHitAnimation(true, 1);
    EXPECT_FALSE(boss.m_spineObj->activeSelf());
}

TEST_F(UnitViewTest, UnitsGetDrawnFiguresWhoseTimeTheBattleMoves) {
    // Knows a single key; any other gives null, which the "ghost" check below relies on.
    FigureProvider::skeletonSource = [](const std::string& key) { return key == "hero_1" ? figure(kFull) : nullptr; };
    CombatUnitInfo info;
    info.m_skeletonKey = "hero_1";
    info.m_scale = 1.5f;
    auto fig = FigureProvider::Make(info);
    ASSERT_NE(fig, nullptr);
    auto* view = FigureProvider::ViewOf(fig.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->skeleton()->stateRef(), fig->state) << "one state: what the battle plays is what is drawn";
    EXPECT_FLOAT_EQ(view->m_spineObj->localScale().x, 1.5f);
    fig->PlayAnim("attackOn");
    // Half a second of scene frames: a view that advanced the shared state itself would leave the
    // track near 0.5 instead of 0.
    frames(30);
    EXPECT_NEAR(fig->state->current(0)->trackTime, 0, 1e-6) << "drawing does not move it";
    fig->Advance(0.5f);
    EXPECT_NEAR(fig->state->current(0)->trackTime, 0.5f, 1e-6);

    info.m_skeletonKey = "ghost";
    EXPECT_EQ(FigureProvider::Make(info), nullptr) << "no art, no figure";
    FigureProvider::skeletonSource = nullptr;
    // This figure came from FigureProvider, not make(), so `objects` does not hold it and the test
    // removes it itself.
    view->gameObject().destroy();
}

}  // namespace unit_view_test
