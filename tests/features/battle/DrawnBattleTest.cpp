#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleFixture.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/CombatUI.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/DrawnUnitFigure.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/SlotBattleBuffView.h"
#include "features/battle/view/StateMachineController.h"
#include "features/battle/view/TarrantAnimController.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "features/companions/battle/CombatPet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "foundation/core/TextResources.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace drawn_battle_test {

using namespace features;

namespace {

/// The battle of the battle tests, with drawn figures.
struct DrawnBattle : battle_test::BattleFixture {
    void TestBody() override {}
    void open() { SetUp(); }
    void close() { TearDown(); }
    using BattleFixture::cells;
    using BattleFixture::creature;
    using BattleFixture::humanoid;
    using BattleFixture::record;
    using BattleFixture::root;
    using BattleFixture::startBattle;
};

class DrawnBattleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // No captain tables: a captain's figure asks the asset facade for its skeleton alone.
        CaptainDataSet::reset();
        installBattleView();
        battle.open();
        // Every unit is drawn: a pooled view whose animator plays its clips.
        FigureProvider::install();
        FigureProvider::skeletonSource = [](const std::string& key) {
            return key == "hero" ? DrawnBattle::humanoid : DrawnBattle::creature;
        };
    }
    void TearDown() override {
        battle.close();
        FigureProvider::skeletonSource = nullptr;
        CombatUnitView::ClearPools();
        EngineTest::TearDown();
    }
    /// A boss of that kind felled: it explodes while it falls, and the end of its fall wins the fight.
    void fallOnce(CombatUnitType kind);
    /// Frames of the engine and of the battle together, as the game runs them.
    void play(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60 + 0.5); ++k) {
            frames(1);
            battle.root->CombatUpdate(1.0f / 60);
        }
    }
    /// A drawn slime of that health in an arena battle, against `crew` (or alone, without one).
    void arenaWithSlime(double hp, std::vector<UnitInfoRef> crew = {}) {
        auto slime = battle.record("slime", CombatUnitType::monster, 0, 0, hp);
        slime->m_skeletonKey = "slime";
        battle.root->changeFSMState(GameMode::Arena);
        if (!crew.empty()) battle.root->UpdateHeroGroup(crew, true);
        battle.root->UpdateEnemyGroup({slime}, GroupType::enemy_monster);
    }
    DrawnBattle battle;
};

/// Hears the moments of a boss's fall that its figure's animation tells.
class FallListener : public engine::Component {
    COMPONENT(FallListener)
public:
    int bombs = 0, ends = 0;
    bool onMessage(std::string_view message, const std::string&) override {
        if (message == "BossDeadBombEventHandler") ++bombs;
        if (message == "BossDeadEndEventHandler") ++ends;
        return false;
    }
};

TarrantAnimController& controller(CombatUnitView& view) { return *view.controller(); }

}  // namespace

TEST_F(DrawnBattleTest, EachSwingOfADrawnFigureLandsOneBlowOnItsEvent) {
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    arenaWithSlime(1e9, {hero});
    auto& h = *battle.root->m_playerGroup.m_unitList.at(0);
    auto& m = *battle.root->m_enemyGroup.m_unitList.at(0);
    auto* drawn = dynamic_cast<DrawnUnitFigure*>(h.unitView.get());
    ASSERT_NE(drawn, nullptr) << "the battle's figure is the drawn one";
    ASSERT_NE(drawn->view(), nullptr);
    // The monster walks in on its animator's entry clip and is ready only when the clip says so.
    EXPECT_EQ(m.unit_state, CombatUnitState::none);
    play(1.5);
    EXPECT_EQ(m.unit_state, CombatUnitState::idle);
    EXPECT_EQ(FigureProvider::ViewOf(m.unitView.get())->skeleton()->sortingLayer,
              engine::SortingLayers::index("field_back"));

    int events = 0, blows = 0;
    h.unitView->state->onEvent.add([&](engine::TrackEntry&, const engine::EventKey& key) {
        if (h.unitView->state->data().events.at(key.event).name == "atk_eff") ++events;
    });
    m.onDamageText.add([&](CombatUnit&, const std::string&, DmgTxtType, bool) { ++blows; });
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    play(6);
    EXPECT_GE(events, 3);
    EXPECT_EQ(blows, events) << "one blow a swing, landed by one listener only";
    // While it swings, the next swing waits.
    auto* ctrl = drawn->view()->controller();
    for (int k = 0; k < 240 && ctrl->curState != "attack"; ++k) play(1.0 / 60);
    EXPECT_FALSE(h.unitView->IsAttackable());
    EXPECT_EQ(h.unitView->Current(), "attack");
}

// The bar over a unit follows its health and hides when it falls; bars wait in their pool between units.
TEST_F(DrawnBattleTest, TheOverheadBarFollowsItsUnitAndWaitsInThePoolBetweenUnits) {
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 50, 1e6);
    hero->m_skeletonKey = "hero";
    arenaWithSlime(400, {hero});
    play(1.5);
    auto made = engine::GameObject::create("overhead");
    auto& bar = made->addComponent<CombatUI>();
    auto hpBar = engine::GameObject::create("m_objHpBar", made.get());
    bar.m_objHpBar = hpBar->handle();
    bar.m_imgCurHp = hpBar->addComponent<engine::Image>().handle<engine::Image>();
    auto& m = battle.root->m_enemyGroup.m_unitList.at(0);
    EXPECT_EQ(CombatUI::GetEntryFromQueue(), nullptr) << "no bar waits at first";
    bar.SetTargetUnit(m.shared());
    play(0.1);
    EXPECT_TRUE(hpBar->activeSelf());
    EXPECT_FLOAT_EQ(bar.m_imgCurHp->fillAmount(), 1.f);
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    float lowest = 1;
    for (int i = 0; i < 600 && m->IsAlive(); ++i) {
        play(1.0 / 60);
        if (m->IsAlive()) lowest = std::min(lowest, bar.m_imgCurHp->fillAmount());
    }
    EXPECT_LT(lowest, 1.f) << "the bar goes down with the blows";
    play(0.1);
    EXPECT_FALSE(hpBar->activeSelf()) << "a fallen unit's bar hides";
    CombatUI::ReturnToEntryQueue(bar);
    CombatUI::ReturnToEntryQueue(bar);
    EXPECT_EQ(CombatUI::idleCount(), 1u) << "a bar is idle once";
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(CombatUI::GetEntryFromQueue(), &bar);
    EXPECT_TRUE(made->activeSelf());
    EXPECT_TRUE(bar.m_targetUnit.expired()) << "the pool let its unit go";
    CombatUI::ClearPool();
}

// Numbers in a quick run over one unit stand a step higher each, the count starting over after five and after a
// pause; a number that keeps no order stays on its anchor. The shown numbers never cover each other.
TEST_F(DrawnBattleTest, AQuickRunOfNumbersOverAUnitStandsOneStepHigherEach) {
    arenaWithSlime(1e9);
    play(1.5);
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    auto& m = *battle.root->m_enemyGroup.m_unitList.at(0);
    std::vector<float> lifts;
    // Where each number was put: a number of the run stands at the depth of its height, so that the higher ones
    // are drawn over the lower; one that keeps no order stands on its anchor, at the anchor's depth.
    std::vector<engine::Vec3> places;
    m.onDamageText.add([&](CombatUnit& u, const std::string&, DmgTxtType, bool) {
        lifts.push_back(u.textLift.value_or(-1));
        ASSERT_FALSE(CombatDmgFontObject::usingList.empty());
        places.push_back(CombatDmgFontObject::usingList.back()->gameObject().position());
    });
    for (int i = 0; i < 6; ++i) {
        m.PrintDmgFont(DmgTxtType::NormalAtk, "1.2K", false, false);
        play(0.05);
    }
    m.PrintDmgFont(DmgTxtType::Bomb, "9", false, true);
    play(0.7);
    m.PrintDmgFont(DmgTxtType::Crit, "3.4K", true, false);
    std::vector<float> want = {0, 0.2f, 0.4f, 0.6f, 0.8f, 0, -1, 0};
    ASSERT_EQ(lifts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(lifts[i], want[i], 1e-5f) << "number " << i;
    ASSERT_EQ(places.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(places[i].y, places[0].y + std::max(want[i], 0.f) * kBattleUnit, 1e-3f) << "number " << i;
        EXPECT_NEAR(places[i].z, want[i] < 0 ? 0 : -places[i].y, 1e-3f) << "number " << i;
    }
    // The run's numbers on screen stand clear of each other.
    play(0.2);
    m.PrintDmgFont(DmgTxtType::NormalAtk, "5", false, false);
    m.PrintDmgFont(DmgTxtType::SkillCrit, "12.3M", true, false);
    m.PrintDmgFont(DmgTxtType::Heal, "800", false, false);
    play(0.3);
    std::vector<std::pair<float, float>> spans;
    for (auto* text : CombatTextBase::shown()) {
        auto* label = text->txtFont.tryGet();
        ASSERT_NE(label, nullptr);
        auto& node = label->gameObject();
        auto r = label->rect();
        float s = text->gameObject().localScale().y * node.localScale().y, y = node.position().y;
        spans.push_back({y + r.y * s, y + (r.y + r.h) * s});
    }
    ASSERT_GE(spans.size(), 3u);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].first + 0.5f, spans[i - 1].second) << "numbers " << i - 1 << " and " << i << " overlap";
}

namespace {
size_t viewCount() {
    size_t n = 0;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots()) n += root->getComponentsInChildren<CombatUnitView>(true).size();
    return n;
}
}  // namespace

// A side rebuilt for the next foes hands its figures back to their pool, and the next foes of the same look take
// them: the stage loop does not pile up figures. A unit kept for the next stage keeps its figure while its key
// stays, and takes another when its key changes.
TEST_F(DrawnBattleTest, FiguresGoBackToTheirPoolAndTheNextFoesTakeThem) {
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    battle.root->changeFSMState(GameMode::Arena);
    battle.root->UpdateHeroGroup({hero}, true);
    std::weak_ptr<UnitFigure> heroFigure = battle.root->m_playerGroup.m_unitList.at(0)->unitView;
    std::vector<CombatUnitView*> first;
    for (int wave = 0; wave < 5; ++wave) {
        std::vector<UnitInfoRef> foes;
        for (int k = 0; k < 3; ++k) {
            auto foe = battle.record("slime" + std::to_string(wave) + "_" + std::to_string(k), CombatUnitType::monster,
                                     k, 0, 400);
            foe->m_skeletonKey = "slime";
            foes.push_back(foe);
        }
        battle.root->UpdateEnemyGroup(foes, GroupType::enemy_monster);
        std::vector<CombatUnitView*> views;
        for (auto& u : battle.root->m_enemyGroup.m_unitList) views.push_back(FigureProvider::ViewOf(u->unitView.get()));
        std::sort(views.begin(), views.end());
        if (wave == 0)
            first = views;
        else
            EXPECT_EQ(views, first) << "wave " << wave << " stands in the figures of the first";
        play(0.2);
    }
    EXPECT_EQ(viewCount(), 4u) << "three foes and the hero, whatever the number of waves";
    // The hero, kept for the next stage with the same key, keeps its figure.
    battle.root->UpdateHeroGroup({hero}, false);
    EXPECT_EQ(battle.root->m_playerGroup.m_unitList.at(0)->unitView, heroFigure.lock());
    // With another key it takes another; the old one is let go and its view waits in its pool for the new one.
    auto dressed = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    dressed->m_skeletonKey = "hero";
    dressed->m_prefabKey = "hero_dressed";
    battle.root->UpdateHeroGroup({dressed}, false);
    auto& h = *battle.root->m_playerGroup.m_unitList.at(0);
    EXPECT_TRUE(heroFigure.expired());
    ASSERT_NE(h.unitView, nullptr);
    EXPECT_EQ(h.unitView->m_resKey, "hero_dressed");
    EXPECT_EQ(h.unit_state, CombatUnitState::idle);
}

// A figure still bound to a unit that is gone (the figure outlives it in the pool) takes it for dead, at the
// speed of one, rather than reach the unit.
TEST_F(DrawnBattleTest, AFigureWhoseUnitIsGoneTakesItForDead) {
    auto info = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    info->m_skeletonKey = "hero";
    auto unit = CombatUnit::MakeCombatUnit(*info);
    unit->SetUnitInfo(&battle.root->m_playerGroup, info);
    unit->InitView();
    auto figure = unit->unitView;
    auto* view = FigureProvider::ViewOf(figure.get());
    ASSERT_NE(view, nullptr);
    auto target = view->m_combatUnit;
    ASSERT_TRUE(target && target->alive && target->atkSpdRatio);
    EXPECT_TRUE(target->alive());
    EXPECT_EQ(target->atkSpdRatio(), unit->GetCurAtkSpdRatio());
    std::weak_ptr<CombatUnit> gone = unit.shared();
    unit.reset();
    ASSERT_TRUE(gone.expired()) << "nothing else holds the unit";
    EXPECT_FALSE(target->alive());
    EXPECT_EQ(target->atkSpdRatio(), 1.f);
}

// A unit whose figure cannot be made says so and stays out of the fight: it is never ready and never swings.
TEST_F(DrawnBattleTest, AUnitWithoutAFigureIsLoggedAndNeverFights) {
    expectErrors();
    FigureProvider::skeletonSource = [](const std::string& key) -> std::shared_ptr<const engine::SkeletonData> {
        return key == "hero" ? DrawnBattle::humanoid : nullptr;
    };
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = hero->m_prefabKey = "hero_without_art";
    battle.root->changeFSMState(GameMode::Arena);
    battle.root->UpdateHeroGroup({hero}, true);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("hero_without_art load asset is failed. check."), std::string::npos) << errors[0];
    auto& h = *battle.root->m_playerGroup.m_unitList.at(0);
    EXPECT_EQ(h.unitView, nullptr);
    EXPECT_EQ(h.unit_state, CombatUnitState::none) << "a unit is set ready by its figure";
}

// The bar over a unit's head: the first comes from its template a frame later and sits on the battle's canvas;
// a unit that leaves gives it back, and the next unit takes it from the pool at once. A unit never holds two.
TEST_F(DrawnBattleTest, AnAttachedBarComesFromItsTemplateAndGoesBackToThePool) {
    engine::installWidgets();
    ui::install();
    testing_support::loadRepositoryLayouts();
    auto host = engine::GameObject::create("battle_host");
    battle.root->m_host = host->addComponent<engine::Image>().handle<engine::Component>();
    auto canvas = engine::GameObject::create("combat_canvas");
    canvas->addComponent<engine::Canvas>();
    battle.root->m_combatCanvas = canvas->handle();
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    arenaWithSlime(400, {hero});
    auto m = battle.root->m_enemyGroup.m_unitList.at(0);
    m->AttachUiView();
    EXPECT_FALSE(m->m_uiView) << "the template is made in a later frame";
    play(0.1);
    ASSERT_TRUE(m->m_uiView);
    auto* bar = m->m_uiView.get();
    EXPECT_EQ(bar->gameObject().parent(), canvas.get()) << "the bar sits on the battle's canvas";
    EXPECT_EQ(bar->m_targetUnit.lock(), m.shared());
    ASSERT_TRUE(bar->m_imgCurHp);
    EXPECT_EQ(bar->m_buffViewList.size(), 5u);
    // The bar follows the blows.
    play(1.5);
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    float lowest = 1;
    for (int i = 0; i < 600 && m->IsAlive(); ++i) {
        play(1.0 / 60);
        if (m->IsAlive()) lowest = std::min(lowest, bar->m_imgCurHp->fillAmount());
    }
    EXPECT_LT(lowest, 1.f);
    // The foe leaves: its bar waits for the next one, which gets it without waiting a frame.
    auto next = battle.record("slime2", CombatUnitType::monster, 0, 0, 400);
    next->m_skeletonKey = "slime";
    battle.root->UpdateEnemyGroup({next}, GroupType::enemy_monster);
    EXPECT_FALSE(m->m_uiView);
    EXPECT_EQ(CombatUI::idleCount(), 1u);
    auto n = battle.root->m_enemyGroup.m_unitList.at(0);
    n->AttachUiView();
    ASSERT_TRUE(n->m_uiView);
    EXPECT_EQ(n->m_uiView.get(), bar);
    EXPECT_EQ(bar->m_targetUnit.lock(), n.shared());
    // A second bar for the same unit sends the first back.
    auto* spare = engine::Layouts::load("Battle/CombatUI", canvas.get());
    ASSERT_NE(spare, nullptr);
    // Before its first frame a bar empties every icon slot, whether or not it has a unit yet.
    auto& spareSlots = spare->getComponent<CombatUI>()->m_buffViewList;
    ASSERT_FALSE(spareSlots.empty());
    spareSlots.back()->m_viewObj.setActive(true);
    frames(1);
    EXPECT_FALSE(spareSlots.back()->m_viewObj.object().activeSelf());
    n->LoadUiViewSuccessCallback(*spare->getComponent<CombatUI>());
    EXPECT_EQ(n->m_uiView.get(), spare->getComponent<CombatUI>());
    EXPECT_EQ(CombatUI::idleCount(), 1u) << "the first bar went back";
    // A bar made elsewhere stays where it is when bound and goes to the battle's canvas on its first frame.
    auto* loose = engine::Layouts::load("Battle/CombatUI", host.get());
    ASSERT_NE(loose, nullptr);
    n->LoadUiViewSuccessCallback(*loose->getComponent<CombatUI>());
    EXPECT_EQ(loose->parent(), host.get());
    frames(1);
    EXPECT_EQ(loose->parent(), canvas.get());
    CombatUI::ClearPool();
}

// The developer's view test puts a copy of a figure in a unit's place on a cell; without a figure the unit keeps
// none and stands on the cell all the same.
TEST_F(DrawnBattleTest, ACustomViewPutsACopyOfAFigureOnTheCell) {
    arenaWithSlime(400);
    auto& m = *battle.root->m_enemyGroup.m_unitList.at(0);
    auto sample = FigureProvider::MakeView("sample_figure", DrawnBattle::humanoid, false);
    ASSERT_NE(sample, nullptr);
    auto* cell = battle.root->m_enemyGroup.groupCellList.at(2);
    m.TestCustomView(sample.get(), cell);
    ASSERT_NE(m.unitView, nullptr);
    EXPECT_NE(m.unitView, sample) << "the unit wears a copy";
    EXPECT_EQ(m.unitView->m_resKey, "sample_figure(copy)");
    auto* view = FigureProvider::ViewOf(m.unitView.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->skeleton()->skeletonData, DrawnBattle::humanoid);
    EXPECT_EQ(m.unit_cell, cell);
    m.TestCustomView(nullptr, battle.root->m_enemyGroup.groupCellList.at(3));
    EXPECT_EQ(m.unitView, nullptr);
    EXPECT_EQ(m.unit_cell, battle.root->m_enemyGroup.groupCellList.at(3));
}

// A fallen figure thrown off the field: the ragdoll comes from its template, wears the figure's skeleton in grey
// and falls; it goes back to its pool and is taken again.
TEST_F(DrawnBattleTest, ARagdollWearsTheFallenFigureAndFallsOffTheField) {
    auto resources = foundation::TextResources::root();
    const char* root = std::getenv("CORVANE_ROOT");
    foundation::TextResources::setRoot(std::string(root ? root : ".") + "/content/Battle/resources");
    engine::installWidgets();
    ui::install();
    testing_support::loadRepositoryLayouts();
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    battle.root->changeFSMState(GameMode::Arena);
    battle.root->UpdateHeroGroup({hero}, true);
    auto* view = FigureProvider::ViewOf(battle.root->m_playerGroup.m_unitList.at(0)->unitView.get());
    ASSERT_NE(view, nullptr);
    auto at = view->gameObject().position();
    view->gameObject().setPosition({at.x, at.y, -2});
    auto* ragdoll = CombatUnitRagdoll::DropRagdoll(*view, "hero", "default");
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->gameObject().name(), "unit_ragdoll") << "made from its template";
    EXPECT_FLOAT_EQ(ragdoll->end_pos.z, -2) << "it falls towards a point at the figure's depth";
    ASSERT_TRUE(ragdoll->mesh_renderer);
    EXPECT_EQ(ragdoll->mesh_renderer->skeletonData, DrawnBattle::humanoid);
    EXPECT_LT(ragdoll->mesh_renderer->color.r, 1.f) << "grey";
    float y = ragdoll->gameObject().position().y;
    // It falls on the battle's clock, which runs while the battle plays.
    CombatMain::ChangePlayState(true);
    play(0.3);
    EXPECT_LT(ragdoll->gameObject().position().y, y) << "it falls";
    CombatUnitRagdoll::ReturnToEntry(*ragdoll);
    EXPECT_FALSE(ragdoll->gameObject().activeSelf());
    EXPECT_EQ(CombatUnitRagdoll::GetRagdollFromEntry(), ragdoll);
    CombatUnitRagdoll::ReturnToEntry(*ragdoll);

    // A figure without a skeleton throws nothing: the ragdoll goes back at once with a plain line.
    auto bare = engine::GameObject::create("bare");
    auto& empty = bare->addComponent<CombatUnitView>();
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    int listener = engine::Log::listen([&](engine::LogLevel level, std::string_view line) {
        if (line.find("checkthisout") != std::string_view::npos) lines.emplace_back(level, std::string(line));
    });
    EXPECT_EQ(CombatUnitRagdoll::DropRagdoll(empty, "ghost", "default"), ragdoll);
    engine::Log::unlisten(listener);
    EXPECT_FALSE(ragdoll->gameObject().activeSelf());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].second, "ghost is invalid key. checkthisout");
    CombatUnitRagdoll::ClearPool();
    foundation::TextResources::setRoot(resources);
}

// A figure's animator tells its controller each state it enters through the hook on its states, which finds the
// controller once.
TEST_F(DrawnBattleTest, TheAnimatorsHookTellsTheControllerEachState) {
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    arenaWithSlime(1e9, {hero});
    auto& h = *battle.root->m_playerGroup.m_unitList.at(0);
    auto* view = FigureProvider::ViewOf(h.unitView.get());
    ASSERT_NE(view, nullptr);
    auto* hook = view->m_spineObj->getComponent<StateMachineController>();
    ASSERT_NE(hook, nullptr);
    play(1.5);
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    for (int k = 0; k < 240 && view->controller()->curState != "attack"; ++k) play(1.0 / 60);
    EXPECT_TRUE(hook->initialized);
    EXPECT_EQ(hook->tarrantAnim.tryGet(), view->controller());
    EXPECT_EQ(hook->animType, AnimType::Attack) << "the attack state is tagged as one";
    EXPECT_EQ(view->controller()->curAnimType, AnimType::Attack);
}

// A captain's new figure is dressed in the captain's skeleton and looks, though it was made in that skeleton (an
// opponent's captain gets its own hair and colours so). Kept for the next stage in the same outfit it keeps its
// figure; a changed skeleton is put on that figure, which goes on swinging on the new skeleton's clock. Keeping the
// figure clears the captain's changed mark; only a figure bound anew takes the stage's identifier.
TEST_F(DrawnBattleTest, AKeptCaptainTakesOnAChangedSkeletonAndFightsOn) {
    auto captain = battle.record("captain", CombatUnitType::player_captain, 0, 10, 1e6);
    captain->m_prefabKey = "captain_outfit";
    captain->m_skeletonKey = "hero";
    // Here no asset facade serves skeletons, so the figure asks for each and keeps what it wears.
    expectErrors();
    battle.root->m_stageIdentifier = 1111;
    arenaWithSlime(1e9, {captain});
    auto& c = *battle.root->m_playerGroup.m_unitList.at(0);
    ASSERT_NE(c.unitView, nullptr);
    EXPECT_EQ(c.unitView->m_captainSkeletonKey, "hero") << "a new figure wears the record's skeleton";
    EXPECT_EQ(c.unitIdentifier, 1111);
    EXPECT_EQ(c.unitView->viewIdentifier, 1111) << "the figure takes the stage it was bound in";
    auto dressed = takeErrors();
    ASSERT_EQ(dressed.size(), 1u) << "the new figure is dressed as the captain";
    EXPECT_NE(dressed[0].find("hero"), std::string::npos);
    auto figure = c.unitView;
    auto redressed = battle.record("captain", CombatUnitType::player_captain, 0, 10, 1e6);
    redressed->m_prefabKey = "captain_outfit";
    redressed->m_skeletonKey = "hero_redressed";
    CaptainLogic::IsCaptainChanged = true;
    battle.root->m_stageIdentifier = 2222;
    battle.root->UpdateHeroGroup({redressed}, false);
    EXPECT_EQ(c.unitView, figure) << "the same outfit keeps its figure";
    EXPECT_FALSE(CaptainLogic::IsCaptainChanged) << "the kept figure has taken the change";
    EXPECT_EQ(c.unitIdentifier, 2222);
    EXPECT_EQ(c.unitView->viewIdentifier, 1111) << "a kept figure is not bound again";
    EXPECT_EQ(c.unitView->m_captainSkeletonKey, "hero_redressed");
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("hero_redressed"), std::string::npos) << "the new skeleton was asked for";
    play(1.5);
    int blows = 0;
    battle.root->m_enemyGroup.m_unitList.at(0)->onDamageText.add(
        [&](CombatUnit&, const std::string&, DmgTxtType, bool) { ++blows; });
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    play(4);
    EXPECT_GT(blows, 0) << "the captain still lands its blows";
}

// A boss's fall stops play, explodes while the figure falls and only its end lets the battle see the side wiped.
void DrawnBattleTest::fallOnce(CombatUnitType kind) {
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    auto boss = battle.record("boss", kind, 0, 0, 1e9);
    boss->m_skeletonKey = "boss";
    battle.root->changeFSMState(GameMode::Arena);
    battle.root->UpdateHeroGroup({hero}, true);
    battle.root->UpdateEnemyGroup({boss}, GroupType::enemy_monster);
    play(1.5);
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    auto& b = *battle.root->m_enemyGroup.m_unitList.at(0);
    auto* view = FigureProvider::ViewOf(b.unitView.get());
    ASSERT_NE(view, nullptr);
    auto& heard = controller(*view).gameObject().addComponent<FallListener>();
    auto aura = engine::GameObject::create("aura", &view->gameObject());
    controller(*view).accFxList.push_back(aura->handle());
    b.DoDie();
    EXPECT_FALSE(CombatMain::isPlaying()) << "everything holds still while the boss falls";
    EXPECT_FALSE(aura->activeSelf()) << "the falling boss's death state puts its effects away";
    ASSERT_NE(view->animator(), nullptr);
    EXPECT_TRUE(view->animator()->getBool("dead"));
    auto& fight = *static_cast<battle_test::TestFightState*>(battle.root->currentState());
    play(0.5);
    EXPECT_EQ(fight.clears, 0) << "the fight waits for the fall";
    play(2.5);
    EXPECT_GE(heard.bombs, 1) << "the fall explodes";
    EXPECT_EQ(heard.ends, 1);
    EXPECT_EQ(fight.clears, 1) << "the end of the fall wins the fight";
    EXPECT_FALSE(view->skeleton() && view->skeleton()->gameObject().activeInHierarchy()) << "the fallen boss is gone";
}

// The stage boss and the endless tower's climbing boss fall alike.
TEST_F(DrawnBattleTest, AFallingBossExplodesBeforeItsFallEndsTheFight) { fallOnce(CombatUnitType::boss); }
TEST_F(DrawnBattleTest, AFallingClimbingBossExplodesBeforeItsFallEndsTheFight) {
    fallOnce(CombatUnitType::tower_infinite_boss);
}

// A side's figures stand under the side's layer, in that layer's render layer, and go where the layer goes (the
// ship flying home carries its crew); deployed on a cell again, a figure stands on the cell.
TEST_F(DrawnBattleTest, ASidesFiguresStandUnderItsLayerAndGoWhereItGoes) {
    auto crew = engine::GameObject::create("crew_layer");
    auto foes = engine::GameObject::create("foe_layer");
    crew->setLayer(engine::Layers::nameToLayer("Field"));
    auto& root = *battle.root;
    root.m_playerUnitLayer = crew->handle();
    root.m_enemyUnitLayer = foes->handle();
    std::vector<StageCell*> p, e;
    for (size_t k = 0; k < battle.cells.size(); ++k) (k < 7 ? p : e).push_back(battle.cells[k].get());
    root.SetFieldCells(p, e);
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    arenaWithSlime(400, {hero});
    auto& unit = *root.m_playerGroup.m_unitList.at(0);
    auto* view = FigureProvider::ViewOf(unit.unitView.get());
    auto* slime = FigureProvider::ViewOf(root.m_enemyGroup.m_unitList.at(0)->unitView.get());
    ASSERT_TRUE(view && slime);
    EXPECT_EQ(view->gameObject().parent(), crew.get());
    EXPECT_EQ(view->gameObject().name(), "swordsman") << "a bound figure is named after its unit";
    EXPECT_EQ(slime->gameObject().parent(), foes.get());
    EXPECT_EQ(view->gameObject().layer(), crew->layer()) << "the layer's render layer";
    EXPECT_EQ(view->m_spineObj->layer(), crew->layer());
    play(1.0 / 60);
    auto cell = p[0]->cellPos();
    EXPECT_FLOAT_EQ(view->gameObject().position().x, cell.x);
    crew->setPosition({100, 20, 0});
    play(1.0 / 60);
    EXPECT_FLOAT_EQ(view->gameObject().position().x, cell.x + 100) << "the crew rides its layer";
    EXPECT_FLOAT_EQ(view->gameObject().position().y, cell.y + 20);
    p[0]->DeployUnit(root.m_playerGroup.m_unitList.at(0));
    play(1.0 / 60);
    EXPECT_FLOAT_EQ(view->gameObject().position().x, cell.x) << "deployed again, it stands on its cell";
    EXPECT_FLOAT_EQ(view->gameObject().position().y, cell.y);
}

namespace {
/// Familiar 7 wears skin 70; pet 1 at level 1 is of evolution stage 1, whose figure is skin 1.
const char* kCompanionTables[] = {
    R"({"familiar_model_set":{"familiar_effect_model":[],"familiar_aura_model":[],"familiar_group_effect_model":[],
  "familiar_combat_effect_model":[],"familiar_grade_model":[],"familiar_level_model":[],"familiar_transcend_model":[],
  "familiar_transcend_effect_model":[],"familiar_transcend_effect_level_model":[],
  "familiar_model":[{"id":7,"grade":1,"tier":2,"idx":701,"base_skin":70,"damage_rate":"2","atk_spd":200,
                     "atk_cooltime":3}],
  "familiar_skin_model":[{"id":70,"prefab_key":"familiar/F7","skeleton_key":"f7"}]}})",
    R"({"pet_model_set":{"pet_const":{"max_ticket":3,"boss_id":1,"boss_level_up_factor":"1.5","shop_id":4},
  "pet_dungeon_model":[],"pet_model":[{"id":1,"pet_effect_list":""}],"pet_effect_model":[],"pet_shop_model":[],
  "pet_dungeon_reward_model":[],"pet_dungeon_boss_model":[],
  "pet_level_model":[{"level":1,"level_up_cost":5,"evolution_level":1},{"level":2,"level_up_cost":5,"evolution_level":2}],
  "pet_skin_model":[{"id":1,"skin_id":1,"prefab_key":"pet/P1","skeleton_key":"p1"},
                    {"id":1,"skin_id":2,"prefab_key":"pet/P2","skeleton_key":"p2"}]}})"};

/// What a cell is told of its empty-cell alarm, in order.
class AlarmLog : public engine::Component {
    COMPONENT(AlarmLog)
public:
    std::vector<std::string> told;
    bool onMessage(std::string_view message, const std::string& argument) override {
        if (message == "PlayEmptyCellEffect") told.push_back(argument);
        return false;
    }
};
}  // namespace

// The familiar and the pet stand on their cells of the ship under the foes' layer, which rides the ship's anchor as
// the crew's does: they stand there before the fight begins, the ship flying home carries them, and moved onto a
// place they stand on it, also on a place where they stood before the ship moved.
TEST_F(DrawnBattleTest, TheFamiliarAndThePetStandOnTheirCellsAndFlyHomeWithTheShip) {
    FamiliarDataSet::initModel(engine::Json::parse(kCompanionTables[0]));
    PetDataSet::InitModel(engine::Json::parse(kCompanionTables[1]));
    auto ship = engine::GameObject::create("ship");
    auto& deck = ship->addComponent<CombatFieldObject>();
    deck.playerUnitLayer = engine::GameObject::create("player_anchor", ship.get())->handle();
    deck.enemyUnitLayer = engine::GameObject::create("enemy_anchor", ship.get())->handle();
    auto familiarCell = engine::GameObject::create("familiar_cell", ship.get());
    familiarCell->setPosition({-420, 180, 0});
    auto petCell = engine::GameObject::create("pet_cell", ship.get());
    petCell->setPosition({-520, 60, 0});
    deck.familiarCell = familiarCell->handle();
    deck.petCell = petCell->handle();
    auto fields = engine::GameObject::create("fields");
    auto& manager = fields->addComponent<CombatFieldManager>();
    manager.combatFieldObj = deck.handle<CombatFieldObject>();
    auto crew = engine::GameObject::create("crew_layer");
    auto foes = engine::GameObject::create("foe_layer");
    deck.LoadSuccessCallback(crew.get(), foes.get());
    auto& root = *battle.root;
    root.m_combatField = manager.handle<CombatFieldManager>();
    root.m_playerUnitLayer = crew->handle();
    root.m_enemyUnitLayer = foes->handle();
    std::vector<StageCell*> p, e;
    for (size_t k = 0; k < battle.cells.size(); ++k) (k < 7 ? p : e).push_back(battle.cells[k].get());
    root.SetFieldCells(p, e);
    root.m_playerGroup.SetFamiliarCell(deck.familiarCell);
    root.changeFSMState(GameMode::StageBoss);
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    root.UpdateHeroGroup({hero}, true);
    Familiar familiar(7, 1, 0);
    PlayerPet pet;
    pet.pet_id = pet.level = 1;
    root.UpdateFamiliar(&familiar);
    root.UpdatePet(&pet);
    ASSERT_TRUE(root.m_familiar && root.m_familiar->unitView && root.m_pet && root.m_pet->unitView);
    struct Companion {
        const char* name;
        CombatUnit& unit;
        engine::GameObject& cell;
    } companions[] = {{"familiar_view", *root.m_familiar, *familiarCell}, {"pet_view", *root.m_pet, *petCell}};
    auto standsAt = [](CombatUnit& unit, engine::Vec3 at, const char* when) {
        auto& object = FigureProvider::ViewOf(unit.unitView.get())->gameObject();
        EXPECT_FLOAT_EQ(object.position().x, at.x) << object.name() << " " << when;
        EXPECT_FLOAT_EQ(object.position().y, at.y) << object.name() << " " << when;
    };
    play(1.0 / 60);
    for (auto& c : companions) {
        auto* view = FigureProvider::ViewOf(c.unit.unitView.get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->gameObject().name(), c.name);
        EXPECT_EQ(view->gameObject().parent(), foes.get()) << c.name;
        standsAt(c.unit, c.cell.position(), "on its cell before the fight");
    }
    ship->setPosition({600, 40, 0});
    play(1.0 / 60);
    for (auto& c : companions) standsAt(c.unit, {c.cell.position().x, c.cell.position().y, 0}, "flown with the ship");
    root.m_familiar->UpdatePosition(-420, 180, 0);
    root.m_pet->UpdatePosition(-520, 60, 0);
    play(1.0 / 60);
    standsAt(*root.m_familiar, {-420, 180, 0}, "moved back onto its place");
    standsAt(*root.m_pet, {-520, 60, 0}, "moved back onto its place");

    // A pet grown into its next stage changes figure on its cell, which is never left empty meanwhile: the cell's
    // alarm is only told to stay off.
    auto& alarm = petCell->addComponent<AlarmLog>();
    pet.level = 2;
    root.m_pet->CheckUpdate(pet);
    EXPECT_TRUE(root.m_pet->unitView);
    EXPECT_EQ(root.m_pet->m_resKey, "pet/P2");
    EXPECT_EQ(alarm.told, std::vector<std::string>{"0"});
    FamiliarDataSet::clear();
    PetDataSet::clear();
}

namespace {
/// The empty-cell calls its cell was sent, "1" for on and "0" for off.
class CellAlarmRecord : public engine::Component {
    COMPONENT(CellAlarmRecord)
public:
    std::vector<std::string> sent;
    bool onMessage(std::string_view message, const std::string& argument) override {
        if (message != "PlayEmptyCellEffect") return false;
        sent.push_back(argument);
        return true;
    }
};
}  // namespace

// A familiar of another base skin brings its own figure in place of the old one: the familiar's cell calls out its
// empty place once for the party's new set-up and falls quiet once the figure stands, and is called out again only
// when the familiar leaves.
TEST_F(DrawnBattleTest, ASwappedFamiliarFigureCallsOutTheEmptyCellOnlyAtTheSetUpAndWhenItLeaves) {
    // Familiar 8 beside familiar 7, with a base skin of its own.
    std::string tables = kCompanionTables[0];
    auto put = [&tables](const std::string& after, const std::string& row) {
        tables.insert(tables.find(after) + after.size(), row);
    };
    put("\"atk_cooltime\":3}", R"(,{"id":8,"grade":1,"tier":2,"idx":801,"base_skin":80,"damage_rate":"1",
                                    "atk_spd":200,"atk_cooltime":3})");
    put("\"skeleton_key\":\"f7\"}", R"(,{"id":80,"prefab_key":"familiar/F8","skeleton_key":"f8"})");
    FamiliarDataSet::initModel(engine::Json::parse(tables));
    auto ship = engine::GameObject::create("ship");
    auto& deck = ship->addComponent<CombatFieldObject>();
    auto cell = engine::GameObject::create("familiar_cell", ship.get());
    auto& alarms = cell->addComponent<CellAlarmRecord>();
    deck.familiarCell = cell->handle();
    auto fields = engine::GameObject::create("fields");
    auto& manager = fields->addComponent<CombatFieldManager>();
    manager.combatFieldObj = deck.handle<CombatFieldObject>();
    auto foes = engine::GameObject::create("foe_layer");
    auto& root = *battle.root;
    root.m_combatField = manager.handle<CombatFieldManager>();
    root.m_enemyUnitLayer = foes->handle();
    root.m_playerGroup.SetFamiliarCell(deck.familiarCell);
    root.changeFSMState(GameMode::StageBoss);
    Familiar first(7, 1, 0), other(8, 1, 0);
    root.UpdateFamiliar(&first);
    ASSERT_TRUE(root.m_familiar && root.m_familiar->hasFigure());
    alarms.sent.clear();
    root.UpdateFamiliar(&other);
    ASSERT_TRUE(root.m_familiar && root.m_familiar->hasFigure());
    EXPECT_EQ(alarms.sent, (std::vector<std::string>{"1", "0"})) << "the swap of figures called out the cell again";
    alarms.sent.clear();
    root.UpdateFamiliar(nullptr);
    EXPECT_EQ(alarms.sent, (std::vector<std::string>{"1", "1"}));
    root.m_combatField = {};
    FamiliarDataSet::clear();
}

}  // namespace drawn_battle_test
