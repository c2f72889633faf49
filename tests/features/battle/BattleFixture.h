#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletonData.h"
#include "engine/core/Random.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/SkillDataSet.h"

namespace battle_test {

using namespace features;
using foundation::StatType;

/// Draws queued values first, then a fixed one: crits, targets and chances become exact.
class ScriptedRandom : public engine::Random {
public:
    float fixed = 0.5f;
    std::deque<float> queued;
    float value() override {
        if (queued.empty()) return fixed;
        float v = queued.front();
        queued.pop_front();
        return v;
    }
    int range(int lo, int hi) override { return hi > lo ? lo + static_cast<int>(value() * (hi - lo - 1) + 0.5f) : lo; }
};

/// A fight state for tests: ship or ground, and it records how the battle ended.
class TestFightState : public CombatState {
public:
    TestFightState(CombatMain& root, GameMode mode, CombatType type)
        : CombatState(root, mode, StateType::Combat, type) {}
    int clears = 0, defeats = 0;
    void clear(bool t) override {
        CombatState::clear(t);
        ++clears;
    }
    void defeat(bool t) override {
        CombatState::defeat(t);
        ++defeats;
    }
};

/// The battle root with two sides of seven cells, the packed figures of the content folder and the test tables.
class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A record with plain stats: attack speed 200 (factor 1), cooldown 1 s.
    static UnitInfoRef record(const std::string& name, CombatUnitType type, int cell, double atk, double hp,
                              foundation::Role role = foundation::Role::MeleeDealer);
    /// Both sides built and begun, in a mode of the test state, with the clock running.
    void startBattle(std::vector<UnitInfoRef> players, std::vector<UnitInfoRef> enemies,
                     GameMode mode = GameMode::Arena, StageType stage = StageType::Arena);
    /// Runs frames of 1/60 s; stops early when the battle ends. Returns the frames run.
    int run(double seconds);
    CombatUnit& player(int i) { return *root->m_playerGroup.m_unitList.at(i); }
    CombatUnit& enemy(int i) { return *root->m_enemyGroup.m_unitList.at(i); }
    TestFightState& state() { return *static_cast<TestFightState*>(root->currentState()); }

    std::shared_ptr<ScriptedRandom> rnd;
    std::unique_ptr<CombatMain> root;
    std::vector<std::unique_ptr<StageCell>> cells;
    static std::shared_ptr<const engine::SkeletonData> humanoid, creature;
};

}  // namespace battle_test
