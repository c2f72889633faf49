#include "features/battle/view/CombatEffectManager.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManager.h"

namespace features {

using foundation::Attribute;

// Element colours.

void ParticleAttributeData::SetColor(Attribute attribute) {
    if (!particle) return;
    auto it = colorDict.find(attribute);
    particle->startColor = it == colorDict.end() ? engine::Color{1, 1, 1, 1} : it->second.withAlpha(1);
}

void ParticleAttributeData::CheckInit() {
    for (auto a : {Attribute::Fire, Attribute::Water, Attribute::Wind, Attribute::Earth, Attribute::Normal})
        colorDict.try_emplace(a, engine::Color{1, 1, 1, 1});
}

// Pools.

InstantEffectControl::InstantEffectControl(std::string key, std::shared_ptr<engine::GameObject> prefab)
    : eff_key(std::move(key)), eff_prefab(std::move(prefab)) {
    FillEntry();
}

void InstantEffectControl::FillEntry() {
    for (int i = 0; i < make_count; ++i) {
        std::shared_ptr<engine::GameObject> obj;
        if (entryQueue.empty() && usingList.empty() && eff_prefab && !eff_prefab->activeSelf()) {
            obj = eff_prefab;  // the loaded template is the first instance
        } else {
            obj = ResourceManager::instantiate(eff_key);
        }
        if (!obj) return;
        auto* fx = obj->getComponent<CombatFxObject>();
        if (!fx) fx = &obj->addComponent<CombatFxObject>();
        fx->MakePivot();
        fx->init(eff_key);
        obj->setActive(false);
        entryQueue.push_back(fx->handle<CombatFxObject>());
    }
}

CombatFxObject* InstantEffectControl::GetEffectObject() {
    while (true) {
        if (entryQueue.empty()) FillEntry();
        if (entryQueue.empty()) return nullptr;
        auto fx = entryQueue.front();
        entryQueue.pop_front();
        if (!fx) continue;  // destroyed with its scene
        usingList.push_back(fx);
        return fx.get();
    }
}

void InstantEffectControl::ReturnEffectObject(CombatFxObject& fx) {
    std::erase_if(usingList, [&](auto& h) { return !h || h.get() == &fx; });
    entryQueue.push_back(fx.handle<CombatFxObject>());
}

void InstantEffectControl::Reset() {
    for (auto& fx : usingList)
        if (fx) {
            fx->gameObject().setActive(false);
            entryQueue.push_back(fx);
        }
    usingList.clear();
}

// An instance.

void CombatFxObject::MakePivot() {
    if (fxTransform) return;
    auto& root = gameObject();
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < root.childCount(); ++i) children.push_back(&root.child(i));
    auto pivot = engine::GameObject::create("fx_transform", &root);
    pivot->setSiblingIndex(0);
    for (auto* c : children) c->setParent(pivot.get(), false);
    fxTransform = pivot->handle();
    m_particleList.clear();
    for (auto* p : pivot->getComponentsInChildren<engine::ParticleSystem>(true))
        m_particleList.push_back(p->handle<engine::ParticleSystem>());
}

void CombatFxObject::init(const std::string& k) {
    key = k;
    AdjustQuality(CombatMain::testHighQualityMode);
    AdjustGroundOrder(CombatMain::isInit() ? CombatMain::gameMode() : GameMode::Stage);
}

void CombatFxObject::AdjustQuality(bool on) {
    highQualityMode = on;
    for (auto& o : m_optObjList)
        if (o) o->setActive(on);
}

void CombatFxObject::AdjustGroundOrder(GameMode mode) {
    curGameMode = mode;
    bool stage = mode == GameMode::Stage;
    int layer = engine::SortingLayers::index(stage ? "field_back" : "field_ground");
    for (auto& g : m_groundObjRenderer)
        if (g) {
            g->sortingLayer = layer;
            g->sortingOrder = stage ? -1 : 1;
        }
}

void CombatFxObject::Play(float scale, CombatUnitDir direction, Attribute) {
    GameMode mode = CombatMain::isInit() ? CombatMain::gameMode() : GameMode::Stage;
    if (mode != curGameMode) AdjustGroundOrder(mode);
    if (CombatMain::testHighQualityMode != highQualityMode) AdjustQuality(CombatMain::testHighQualityMode);
    end_time = engine::Time::time + kLifetime;
    gameObject().setLocalScale({scale, scale, scale});
    // Pointing the pivot's right axis to the world's left mirrors the whole effect.
    if (fxTransform) fxTransform->setLocalScale({direction == CombatUnitDir::left ? -1.f : 1.f, 1, 1});
    gameObject().setActive(true);
    for (auto& p : m_particleList)
        if (p) p->play();
}

void CombatFxObject::End() {
    for (auto& p : m_particleList)
        if (p) p->stop();
    gameObject().setActive(false);
    CombatEffectManager::EndEffect(*this);
}

void CombatFxObject::update() {
    // An effect counts down while the battle's root stands. Every scene that plays effects stands with that root (the
    // battle's own, and its lobby, shown over it), so none waits for ever; one played while no root is set up ends
    // in the first frame that one is.
    if (!CombatMain::isInit()) return;
    if (end_time <= engine::Time::time) End();
}

void CombatFxAttributeObject::SetAttribute(Attribute attribute) {
    curAttribute = attribute;
    for (auto& a : attributeParticleList) a.SetColor(attribute);
}

void CombatFxAttributeObject::Play(float scale, CombatUnitDir direction, Attribute attribute) {
    SetAttribute(attribute);
    CombatFxObject::Play(scale, direction, attribute);
}

// The manager.

std::unordered_map<std::string, std::unique_ptr<InstantEffectControl>>& CombatEffectManager::effControlDict() {
    static std::unordered_map<std::string, std::unique_ptr<InstantEffectControl>> dict;
    return dict;
}

float CombatEffectManager::SkillFxScale(bool targetIsMonster, float targetScale) {
    return targetIsMonster ? DEFAULT_MONSTER_FX_SCALE : targetScale * DEFAULT_PVP_FX_SCALE;
}

void CombatEffectManager::update() {
    if (isInit && instance.get() == this) return;
    instance = handle<CombatEffectManager>();
    isInit = true;
}

void CombatEffectManager::onDestroy() {
    effControlDict().clear();
    if (instance.get() == this || !instance) {
        instance = {};
        isInit = false;
    }
}

void CombatEffectManager::PlayFx(const std::string& key, float x, float y, float z, float scale) {
    PlayFx(key, {x, y, z}, scale, CombatUnitDir::right, Attribute::NONE, nullptr);
}

void CombatEffectManager::PlayFx(const std::string& key, engine::Vec3 pos, float scale, CombatUnitDir direction,
                                 Attribute attribute, engine::GameObject* parent) {
    if (!startup::GameOptionManager::IsCombatFxOn() || key.empty()) return;
    auto& dict = effControlDict();
    if (auto it = dict.find(key); it != dict.end()) {
        if (auto* fx = it->second->GetEffectObject()) PlayFx(*fx, pos, scale, direction, attribute, parent);
        return;
    }
    // The template arrives in a later frame; every request of a key without a pool loads it, and the first to
    // arrive makes the pool.
    if (!instance) return;
    FxArgs args{key,       pos,       scale,
                direction, attribute, parent ? parent->handle() : engine::Handle<engine::GameObject>{}};
    instance->startRoutine(
        ResourceManager::procInstantiateAsync(key, [args](engine::GameObject* obj) { LoadFxCallback(args, obj); }));
}

void CombatEffectManager::LoadFxCallback(const FxArgs& args, engine::GameObject* obj) {
    if (!obj) return;
    auto& d = effControlDict();
    auto it = d.find(args.key);
    if (it == d.end()) {
        obj->setActive(false);
        it = d.emplace(args.key, std::make_unique<InstantEffectControl>(args.key, obj->shared_from_this())).first;
    } else {
        obj->destroy();
    }
    if (!startup::GameOptionManager::IsCombatFxOn()) return;
    if (auto* fx = it->second->GetEffectObject())
        PlayFx(*fx, args.pos, args.scale, args.direction, args.attribute, args.parent ? args.parent.get() : nullptr);
}

engine::Vec3 CombatEffectManager::getWorldPosFromMouse() {
    auto* root = CombatMain::instance();
    auto* rig = root ? root->stageCameraManager.tryGet() : nullptr;
    auto* cam = rig ? rig->mainCam() : engine::Camera::main();
    if (!cam) return {};
    auto p = cam->screenToWorld(engine::Input::pointerPosition(), 0);
    return {p.x, p.y, 0};
}

void CombatEffectManager::PlayFx(CombatFxObject& fx, engine::Vec3 pos, float scale, CombatUnitDir direction,
                                 Attribute attribute, engine::GameObject* parent) {
    if (!startup::GameOptionManager::IsCombatFxOn()) return;
    engine::GameObject* to = parent ? parent : (instance && instance->eff_layer ? instance->eff_layer.get() : nullptr);
    if (!to && instance) to = &instance->gameObject();
    if (to) fx.gameObject().setParent(to, true);
    fx.gameObject().setPosition(pos);
    fx.Play(scale, direction, attribute);
}

void CombatEffectManager::EndEffect(CombatFxObject& fx) {
    auto& d = effControlDict();
    if (auto it = d.find(fx.key); it != d.end()) it->second->ReturnEffectObject(fx);
}

void CombatEffectManager::ResetCombatEffect() {
    for (auto& [k, pool] : effControlDict()) pool->Reset();
}

void CombatEffectManager::AttachToEffectLayer(engine::GameObject& obj) {
    if (eff_layer) obj.setParent(eff_layer.get(), true);
}

}  // namespace features
