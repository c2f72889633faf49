#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleTables.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/package/Package.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatEffectManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace battle_effects_journey {

using namespace features;
using namespace testing_support;

namespace {
// Every effect the game's code plays by its own key.
const std::vector<std::string> kCodeKeys = {
    CombatEffectManager::DEFAULT_MONSTER_DIE_FX_01,
    CombatEffectManager::DEFAULT_BOSS_BOOM_FX,
    CombatEffectManager::DFEAULT_FAMILIAR_ATK_FX,
    "fx_prefab/fx_kitchen_buff_global.prefab",
    "fx_prefab/fx_captain_trait_50002.prefab",
    "fx_prefab/fx_common_buff.prefab",
    "fx_prefab/fx_common_debuff.prefab",
    "fx_prefab/fx_skill_active.prefab",
    "fx_prefab/fx_magicitecrystal_hit.prefab",
    "fx_prefab/fx_magicitecrystal_death.prefab",
    "fx_prefab/fx_boss_souldevoulora_after.prefab",
    "fx_prefab/state/fx_buff_invincible.prefab",
    "fx_prefab/state/fx_buff_shield.prefab",
    "fx_prefab/state/fx_debuff_darkness.prefab",
    "fx_prefab/state/fx_debuff_silence.prefab",
    "fx_prefab/state/fx_debuff_targeting.prefab",
    "fx_prefab/state/fx_debuff_wound.prefab",
    "fx_prefab/state/fx_state_daze.prefab",
    "fx_prefab/state/fx_state_burn.prefab",
};

/// An effect of the key on show.
CombatFxObject* shownEffect(const std::string& key) {
    auto& pools = CombatEffectManager::effControlDict();
    auto it = pools.find(key);
    if (it == pools.end()) return nullptr;
    for (auto& fx : it->second->usingList)
        if (fx && fx->gameObject().activeInHierarchy()) return fx.get();
    return nullptr;
}
}  // namespace

// The stage plays its skills' hits: the effect shows at its target with its particles, ends by itself two seconds
// later and waits in its pool for the next; every effect the code and the tables name has its template.
TEST(BattleEffectsJourney, HitsShowAtTheirTargetsEndByThemselvesAndEveryKeyHasItsTemplate) {
    TempFolder dir("battle-effects");
    DriverOptions options;
    options.account = "new";
    options.dataDir = dir.string();
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(CombatEffectManager::isInit) << "the battle scene starts its effect manager";

    // The heroes' skills hit with the effect their table rows name.
    const std::string hit = "fx_prefab/fx_skill_hit.prefab";
    CombatFxObject* fx = nullptr;
    for (int i = 0; i < 300 && !fx; ++i) {
        game.frames(3);
        fx = shownEffect(hit);
    }
    ASSERT_NE(fx, nullptr) << "no skill's hit showed";
    auto handle = fx->handle<CombatFxObject>();
    std::string key = fx->key;
    double ends = fx->end_time;
    EXPECT_NEAR(ends - engine::Time::time, CombatFxObject::kLifetime, 0.2);
    ASSERT_FALSE(fx->m_particleList.empty()) << key;
    // It stands in the battle's world, near one of the fighters, not at the screen's corner.
    auto at = fx->gameObject().position();
    float nearest = 1e9f;
    for (auto* group : {&CombatMain::instance()->m_playerGroup, &CombatMain::instance()->m_enemyGroup})
        for (auto& u : group->m_unitList)
            if (u && u->unitView) {
                auto p = u->unitView->Pos();
                nearest = std::min(nearest, std::abs(p.x - at.x) + std::abs(p.y - at.y));
            }
    EXPECT_LT(nearest, 200) << key << " at " << at.x << "," << at.y;
    game.frames(2);
    int alive = 0;
    for (auto& p : fx->m_particleList)
        if (p) alive += p->particleCount();
    EXPECT_GT(alive, 0) << key << " shows no particles";
    // Its parts share the effects' sheet of pictures and draw in one batch.
    const engine::Texture* sheet = nullptr;
    for (auto& p : fx->m_particleList)
        if (p && p->sprite) {
            if (!sheet) sheet = p->sprite->texture.get();
            EXPECT_EQ(p->sprite->texture.get(), sheet) << p->gameObject().name();
        }
    int batches = 0;
    for (auto& b : engine::Renderer::lastFrame().batches()) batches += b.texture == sheet;
    EXPECT_EQ(batches, 1) << "the effect breaks the frame's batches";
    shot(game, "battle-effect");

    game.wait(2.3);
    ASSERT_TRUE(handle) << "an effect is pooled, never destroyed";
    auto& pool = *CombatEffectManager::effControlDict().at(key);
    bool idle = std::find(pool.entryQueue.begin(), pool.entryQueue.end(), handle) != pool.entryQueue.end();
    EXPECT_TRUE(idle || handle->end_time > ends) << key << " did not end and go back to its pool";
    if (idle) EXPECT_FALSE(handle->gameObject().activeSelf());

    // Every key resolves to a template of the package.
    auto package = ResourceManagerYoo::Instance().package();
    ASSERT_TRUE(package);
    std::vector<std::string> keys = kCodeKeys;
    for (auto& row : sandbox::skillEffectRows())
        if (auto fxRes = std::string(row.as_object().at("fx_res").as_string()); !fxRes.empty()) keys.push_back(fxRes);
    for (auto& k : keys) {
        auto* record = package->find(k);
        EXPECT_TRUE(record && record->kind == engine::package::AssetKind::Template) << k << " has no template";
    }
    EXPECT_TRUE(game.unexpectedErrors().empty()) << game.unexpectedErrors().front();
}

}  // namespace battle_effects_journey
