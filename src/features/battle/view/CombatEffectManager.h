#pragma once
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/CommonEnum.h"

namespace engine {
class GameObject;
class Graphic;
class ParticleSystem;
}  // namespace engine

namespace features {

class CombatFxObject;

/// One particle system's colour for each element.
struct ParticleAttributeData {
    engine::Handle<engine::ParticleSystem> particle;
    std::unordered_map<foundation::Attribute, engine::Color> colorDict;
    void SetColor(foundation::Attribute attribute);
    void CheckInit();
};

/// The instances of one effect: idle ones waiting and the ones in play. It grows by one whenever it runs dry.
class InstantEffectControl {
public:
    InstantEffectControl(std::string key, std::shared_ptr<engine::GameObject> prefab);
    std::string eff_key;
    std::shared_ptr<engine::GameObject> eff_prefab;
    int make_count = 1;
    std::deque<engine::Handle<CombatFxObject>> entryQueue;
    std::vector<engine::Handle<CombatFxObject>> usingList;
    void FillEntry();
    CombatFxObject* GetEffectObject();
    void ReturnEffectObject(CombatFxObject& fx);
    void Reset();
};

/// One played effect: a pivot that mirrors it, its particles, the parts shown only in high quality and the parts
/// that lie on the ground. It ends itself two seconds of game time after it starts.
class CombatFxObject : public engine::Component {
    COMPONENT(CombatFxObject)
public:
    static constexpr float kLifetime = 2.0f;
    std::string key;
    double end_time = 0;
    engine::Handle<engine::GameObject> fxTransform;
    std::vector<engine::Handle<engine::GameObject>> m_optObjList;
    std::vector<engine::Handle<engine::Graphic>> m_groundObjRenderer;
    std::vector<engine::Handle<engine::ParticleSystem>> m_particleList;
    bool highQualityMode = false;
    GameMode curGameMode = GameMode::None;

    /// Puts the template's own children under the mirroring pivot.
    void MakePivot();
    virtual void init(const std::string& key);
    virtual void Play(float scale, CombatUnitDir direction, foundation::Attribute attribute);
    void AdjustQuality(bool on);
    void AdjustGroundOrder(GameMode mode);
    void End();

protected:
    void update() override;
};

/// An effect whose particles take the colour of the caster's element.
class CombatFxAttributeObject : public CombatFxObject {
    COMPONENT(CombatFxAttributeObject)
public:
    foundation::Attribute curAttribute = foundation::Attribute::NONE;
    std::vector<ParticleAttributeData> attributeParticleList;
    void SetAttribute(foundation::Attribute attribute);
    void Play(float scale, CombatUnitDir direction, foundation::Attribute attribute) override;
};

/// Plays the battle's short effects by key from pools, loading each template once.
class CombatEffectManager : public engine::Component {
    COMPONENT(CombatEffectManager)
public:
    static constexpr const char* DEFAULT_MONSTER_DIE_FX_01 = "fx_prefab/fx_raid_die_immediate.prefab";
    static constexpr const char* DEFAULT_BOSS_BOOM_FX = "fx_prefab/fx_boss_die_bomb.prefab";
    static constexpr const char* DFEAULT_FAMILIAR_ATK_FX = "fx_prefab/fx_using_skill.prefab";
    static constexpr float DEFAULT_MONSTER_FX_SCALE = 2.0f;
    static constexpr float DEFAULT_PVP_FX_SCALE = 1.3f;

    static inline engine::Handle<CombatEffectManager> instance;
    static inline bool isInit = false;
    static std::unordered_map<std::string, std::unique_ptr<InstantEffectControl>>& effControlDict();

    engine::Handle<engine::GameObject> eff_layer;

    /// The scale of a skill's effect on a target: monsters and bosses a fixed size, others by their own scale.
    static float SkillFxScale(bool targetIsMonster, float targetScale);
    static void PlayFx(const std::string& key, engine::Vec3 pos, float scale, CombatUnitDir direction,
                       foundation::Attribute attribute, engine::GameObject* parent);
    static void PlayFx(const std::string& key, float x, float y, float z, float scale);
    static void PlayFx(CombatFxObject& fx, engine::Vec3 pos, float scale, CombatUnitDir direction,
                       foundation::Attribute attribute, engine::GameObject* parent);
    /// What a play by key asked for, kept while its template loads.
    struct FxArgs {
        std::string key;
        engine::Vec3 pos;
        float scale = 1;
        CombatUnitDir direction = CombatUnitDir::right;
        foundation::Attribute attribute = foundation::Attribute::NONE;
        engine::Handle<engine::GameObject> parent;
    };
    /// A template has arrived: the first of a key makes its pool, a later one is dropped; then the effect plays.
    static void LoadFxCallback(const FxArgs& args, engine::GameObject* loaded);
    static void EndEffect(CombatFxObject& fx);
    static void ResetCombatEffect();
    void AttachToEffectLayer(engine::GameObject& obj);
    /// The world point (z 0) under the pointer, through the battle's main camera.
    static engine::Vec3 getWorldPosFromMouse();
    /// Lets effect templates describe their particle systems (`<particles .../>`), with their element colours and
    /// whether they lie on the ground or show only in high quality.
    static void AddTemplateElements();

protected:
    void update() override;
    void onDestroy() override;
};

}  // namespace features
