#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/session/SceneManager.h"
#include "support/Driver.h"

using namespace features;
using foundation::StatType;
using testing_support::Driver;

namespace {

// Through the title with real taps, until the main stage fights.
bool enterStage(Driver& driver, std::string* why) {
    if (!driver.start(why)) return false;
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        driver.tap("_agreeToggle");
    if (auto r = driver.tap("_startBtn"); !r.ok) {
        *why = r.output;
        return false;
    }
    using foundation::SceneManager;
    for (int i = 0; i < 600 && SceneManager::checkSceneActive(foundation::SceneType::title); ++i) driver.wait(0.1);
    driver.wait(1);
    if (!driver.until("Home").ok) {
        *why = "the home screen did not open";
        return false;
    }
    for (int i = 0; i < 300 && !CombatMain::isPlaying(); ++i) driver.wait(0.1);
    if (!CombatMain::isPlaying()) {
        *why = "no battle started on the main stage";
        return false;
    }
    return true;
}

UnitRef heroNamed(const std::string& name) {
    auto* root = CombatMain::instance();
    if (!root) return nullptr;
    for (auto& u : root->m_playerGroup.m_unitList)
        if (u->info().m_unitName == name) return u;
    return nullptr;
}

// The veteran's grade 4 hero "alicia" fights in the main party with the stats its hero page shows, and every blow
// it lands on the stage's monsters is critical.
TEST(BattleJourney, APartyHeroFightsWithItsAssembledStatsAndItsKit) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(enterStage(driver, &why)) << why;

    auto alicia = heroNamed("alicia");
    ASSERT_TRUE(alicia) << "the main party fields hero 1";
    auto hero = HeroDataSet::getHero(1);
    ASSERT_TRUE(hero);
    ASSERT_GE(hero->grade, 4);
    // The record carries the hero's own stat, not the table's bare value.
    EXPECT_EQ(alicia->info().GetBaseStat(StatType::Atk).toDouble(),
              hero->CalcBaseAtk(alicia->info().m_level, &alicia->info()).toDouble());
    EXPECT_GT(alicia->info().GetBaseStat(StatType::Atk).toDouble(), hero->heroModel()->base_atk * 2.0);

    // The counts outlive the test: the unit may still swing after it.
    auto blows = std::make_shared<int>(0), crits = std::make_shared<int>(0);
    auto count = [blows, crits](CombatAttackInfo& b, CombatUnit&) {
        ++*blows;
        *crits += b.IsCritical();
    };
    alicia->RegisterAdditionalAttackAction(count);
    alicia->RegisterAdditionalSkillAction(count);
    for (int i = 0; i < 100 && *blows < 3; ++i) driver.wait(0.1);
    EXPECT_GE(*blows, 1) << "alicia swings at the stage's monsters";
    EXPECT_EQ(*crits, *blows);
}

}  // namespace
