#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "foundation/assets/ResourceManager.h"
#include "support/EngineFixture.h"

namespace battle_effects_test {

using namespace features;

namespace {
class BattleEffectsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
        saved = ResourceManager::instantiator();
        ResourceManager::instantiator() = [this](const std::string& path) -> std::shared_ptr<engine::GameObject> {
            ++loads;
            if (path == "fx_prefab/none.prefab") return nullptr;
            // An effect of two parts, a spark and a glow.
            auto root = engine::GameObject::create(path);
            for (const char* part : {"spark", "glow"})
                engine::GameObject::create(part, root.get())->addComponent<engine::ParticleSystem>();
            return root;
        };
        root = std::make_unique<CombatMain>();
        auto host = engine::GameObject::create("effects");
        host->addComponent<CombatEffectManager>();
        hostObj = host;
        frames(1);
    }
    void TearDown() override {
        hostObj->destroy();
        frames(1);
        root.reset();
        ResourceManager::instantiator() = saved;
        EngineTest::TearDown();
    }
    InstantEffectControl& pool(const std::string& key) { return *CombatEffectManager::effControlDict().at(key); }
    ResourceManager::Instantiator saved;
    std::shared_ptr<engine::GameObject> hostObj;
    std::unique_ptr<CombatMain> root;
    int loads = 0;
};
const std::string kHit = "fx_prefab/fx_hit.prefab";
}  // namespace

TEST_F(BattleEffectsTest, TwoEarlyRequestsLoadTwicePlayTwiceAndLeaveOnePool) {
    ASSERT_TRUE(CombatEffectManager::isInit);
    CombatEffectManager::PlayFx(kHit, 0, 0, 0, 1);
    CombatEffectManager::PlayFx(kHit, 1, 0, 0, 1);
    frames(2);
    EXPECT_GE(loads, 2) << "each early request loads";
    ASSERT_EQ(CombatEffectManager::effControlDict().size(), 1u);
    EXPECT_EQ(pool(kHit).usingList.size(), 2u);

    // Three at once: the pool grows by one; after two seconds all are idle again.
    for (int i = 0; i < 3; ++i) CombatEffectManager::PlayFx(kHit, 0, 0, 0, 1);
    EXPECT_EQ(pool(kHit).usingList.size(), 5u);
    frames(125);
    EXPECT_TRUE(pool(kHit).usingList.empty());
    EXPECT_EQ(pool(kHit).entryQueue.size(), 5u);

    CombatEffectManager::PlayFx("fx_prefab/none.prefab", 0, 0, 0, 1);
    frames(2);
    EXPECT_EQ(CombatEffectManager::effControlDict().count("fx_prefab/none.prefab"), 0u)
        << "a failed load leaves no pool";
}

// The purified guild boss listens to its new skeleton's state: its effect plays on every "purification_fx" the
// state tells, in the purification and in whatever clip follows it.
TEST_F(BattleEffectsTest, ThePurifiedGuildBossPlaysItsEffectOnEveryCueOfItsState) {
    auto clip = [](const char* name, float duration) {
        return fmt::format(R"("{}": {{"duration": {}, "events": [{{"time": 0.1, "name": "purification_fx"}}]}})", name,
                           duration);
    };
    auto purified = engine::SkeletonData::parse(
        fmt::format(R"({{"name": "purified", "bones": [{{"name": "root"}}, {{"name": "effect", "parent": "root"}}],
            "slots": [], "skins": {{"default": {{}}}}, "events": {{"purification_fx": {{}}}},
            "animations": {{{}, {}}}}})",
                    clip("Purification", 0.5f), clip("idle", 10)),
        "purified.json");
    auto figure = engine::GameObject::create("boss");
    auto& skel = figure->addComponent<engine::SkeletonAnimation>();
    skel.skeletonData = purified;
    skel.initialize();
    auto& boss = figure->addComponent<GuildBossController>();
    boss.purifyBossAsset = purified;
    frames(1);
    boss.PlayPurify();
    frames(60);
    const std::string fx = "fx_prefab/fx_boss_souldevoulora_after.prefab";
    ASSERT_EQ(CombatEffectManager::effControlDict().count(fx), 1u);
    EXPECT_EQ(pool(fx).usingList.size(), 2u) << "once in the purification, once in the idle after it";
    figure->destroy();
    frames(1);
}

TEST_F(BattleEffectsTest, EffectsMirrorAsAWholeAndAResetHidesThemForReuse) {
    CombatEffectManager::PlayFx(kHit, {2, 3, 0}, 1.5f, CombatUnitDir::left, foundation::Attribute::NONE, nullptr);
    frames(2);
    auto* fx = pool(kHit).usingList.at(0).get();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->fxTransform);
    EXPECT_EQ(fx->fxTransform->childCount(), 2) << "both parts turn with the pivot";
    // Facing left turns the pivot's right axis to the world's left: the effect is turned about its upright axis,
    // not mirrored by a negative scale.
    auto right = [&] {
        auto& m = fx->fxTransform->worldMatrix();
        return m.transformPoint({1, 0, 0}).x - m.transformPoint({0, 0, 0}).x;
    };
    EXPECT_NEAR(right(), -1.5f, 1e-5);
    EXPECT_EQ(fx->fxTransform->localScale().x, 1);
    EXPECT_FLOAT_EQ(fx->fxTransform->localEulerAngles().y, 180);
    EXPECT_FLOAT_EQ(fx->gameObject().localScale().y, 1.5f);
    EXPECT_EQ(fx->gameObject().position().x, 2);
    EXPECT_TRUE(fx->gameObject().activeSelf());

    CombatEffectManager::ResetCombatEffect();
    EXPECT_FALSE(fx->gameObject().activeSelf());
    CombatEffectManager::PlayFx(kHit, {0, 0, 0}, 1, CombatUnitDir::right, foundation::Attribute::NONE, nullptr);
    EXPECT_EQ(pool(kHit).usingList.at(0).get(), fx) << "the same instance is reused";
    EXPECT_NEAR(right(), 1, 1e-5);
    EXPECT_EQ(fx->fxTransform->localEulerAngles().y, 0);

    EXPECT_FLOAT_EQ(CombatEffectManager::SkillFxScale(true, 3), 2);
    EXPECT_FLOAT_EQ(CombatEffectManager::SkillFxScale(false, 1), 1.3f);

    // An element tints; no element leaves the particles white.
    auto ps = engine::GameObject::create("ps");
    ParticleAttributeData data;
    data.particle = ps->addComponent<engine::ParticleSystem>().handle<engine::ParticleSystem>();
    data.colorDict[foundation::Attribute::Fire] = {1, 0.2f, 0.1f, 0.5f};
    data.SetColor(foundation::Attribute::Fire);
    EXPECT_FLOAT_EQ(data.particle->startColor.g, 0.2f);
    EXPECT_FLOAT_EQ(data.particle->startColor.a, 1);
    data.SetColor(foundation::Attribute::NONE);
    EXPECT_FLOAT_EQ(data.particle->startColor.g, 1);
}

// An effect counts down while the battle's root stands: played with none set up it waits, and it ends in the first
// frame once a root stands again and its two seconds are past.
TEST_F(BattleEffectsTest, AnEffectCountsDownWhileTheBattlesRootStands) {
    CombatEffectManager::PlayFx(kHit, 0, 0, 0, 1);
    frames(2);
    ASSERT_EQ(pool(kHit).usingList.size(), 1u);
    root.reset();
    ASSERT_FALSE(CombatMain::isInit());
    CombatEffectManager::PlayFx(kHit, 0, 0, 0, 1);
    EXPECT_EQ(pool(kHit).usingList.size(), 2u);
    frames(180);
    EXPECT_EQ(pool(kHit).usingList.size(), 2u) << "no effect ends while no root stands";
    root = std::make_unique<CombatMain>();
    frames(1);
    EXPECT_TRUE(pool(kHit).usingList.empty()) << "both end once a root stands";
    EXPECT_EQ(pool(kHit).entryQueue.size(), 2u);
}

// A hit on the ship that the kitchen's immunity absorbs shines half a unit over the captain's cell, at the depth the
// cell gives everything it places (its height); the next hit is spent on the shared health.
TEST_F(BattleEffectsTest, TheKitchensShineAbsorbsAHitAtTheCaptainsCellHalfAUnitUp) {
    const std::string shine = "fx_prefab/fx_kitchen_buff_global.prefab";
    CombatGroup ship{1, GroupType::player, GroupSide::left}, foes{2, GroupType::enemy_monster, GroupSide::right};
    StageCell captain;
    captain.worldPos = {2, -1, 5};
    captain.init(1);
    ship.SetGroupUnitLayer({}, {&captain});
    ship.m_groupMaxHp = ship.m_groupCurHp = BBNumber(100);
    ship.SetGroupImmuneCount(1);
    auto foe = std::make_shared<CombatUnit>();
    foe->unit_group = &foes;

    ship.TakeGroupDmg(foe.get(), nullptr, BBNumber(30));
    frames(2);
    EXPECT_EQ(ship.groupImmuneCount, 0);
    EXPECT_NEAR(ship.GetGroupCurHp().toDouble(), 100, 1e-9) << "the absorbed hit costs nothing";
    ASSERT_EQ(pool(shine).usingList.size(), 1u);
    auto at = pool(shine).usingList.front()->gameObject().position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, -0.5f);
    EXPECT_FLOAT_EQ(at.z, -1) << "the cell's stage position, whose depth is its height";

    ship.TakeGroupDmg(foe.get(), nullptr, BBNumber(30));
    EXPECT_NEAR(ship.GetGroupCurHp().toDouble(), 70, 1e-9);
    EXPECT_EQ(pool(shine).usingList.size(), 1u) << "no shine without immunity";
}

}  // namespace battle_effects_test
