#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleFixture.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/CombatUI.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/DrawnUnitFigure.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/TarrantAnimController.h"
#include "support/EngineFixture.h"

using namespace features;

namespace {

/// The battle of the battle tests, with drawn figures.
struct DrawnBattle : battle_test::BattleFixture {
    void TestBody() override {}
    void open() { SetUp(); }
    void close() { TearDown(); }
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
    /// Frames of the engine and of the battle together, as the game runs them.
    void play(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60 + 0.5); ++k) {
            frames(1);
            battle.root->CombatUpdate(1.0f / 60);
        }
    }
    DrawnBattle battle;
};

}  // namespace

TEST_F(DrawnBattleTest, EachSwingOfADrawnFigureLandsOneBlowOnItsEvent) {
    auto hero = battle.record("swordsman", CombatUnitType::hero, 0, 10, 1e6);
    hero->m_skeletonKey = "hero";
    auto slime = battle.record("slime", CombatUnitType::monster, 0, 0, 1e9);
    slime->m_skeletonKey = "slime";
    battle.root->changeFSMState(GameMode::Arena);
    battle.root->UpdateHeroGroup({hero}, true);
    battle.root->UpdateEnemyGroup({slime}, GroupType::enemy_monster);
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
    auto slime = battle.record("slime", CombatUnitType::monster, 0, 0, 400);
    slime->m_skeletonKey = "slime";
    battle.root->changeFSMState(GameMode::Arena);
    battle.root->UpdateHeroGroup({hero}, true);
    battle.root->UpdateEnemyGroup({slime}, GroupType::enemy_monster);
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
    auto slime = battle.record("slime", CombatUnitType::monster, 0, 0, 1e9);
    slime->m_skeletonKey = "slime";
    battle.root->changeFSMState(GameMode::Arena);
    battle.root->UpdateEnemyGroup({slime}, GroupType::enemy_monster);
    play(1.5);
    battle.root->CombatBegin();
    battle.root->SetStagePlay(StageType::Arena);
    auto& m = *battle.root->m_enemyGroup.m_unitList.at(0);
    std::vector<float> lifts;
    m.onDamageText.add([&](CombatUnit& u, const std::string&, DmgTxtType, bool) { lifts.push_back(u.textLift); });
    for (int i = 0; i < 6; ++i) {
        m.PrintDmgFont(DmgTxtType::NormalAtk, "1.2K", false, false);
        play(0.05);
    }
    m.PrintDmgFont(DmgTxtType::Bomb, "9", false, true);
    play(0.7);
    m.PrintDmgFont(DmgTxtType::Crit, "3.4K", true, false);
    std::vector<float> want = {0, 0.2f, 0.4f, 0.6f, 0.8f, 0, 0, 0};
    ASSERT_EQ(lifts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(lifts[i], want[i], 1e-5f) << "number " << i;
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
