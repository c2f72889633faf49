#include "features/battle/view/CombatEffectManager.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManager.h"

namespace features {

using engine::ParticleSystem;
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
    // An effect lives in the world where it is played: the screen placement its template was read with goes. What
    // that placement still has to do is done first, so that it cannot move the effect once played.
    engine::Layout::flush();
    root.visit([](engine::GameObject& o) {
        if (auto* rect = o.getComponent<engine::RectTransform>()) {
            rect->setEnabled(false);
            o.destroyComponent(*rect);
        }
        return true;
    });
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
    // Facing left turns the pivot about its upright axis, so that its right axis points to the world's left and the
    // whole effect faces the other way.
    if (fxTransform) fxTransform->setLocalEulerAngles({0, direction == CombatUnitDir::left ? 180.f : 0.f, 0});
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
    // Before the battle scene's manager first runs there is no layer to place an effect under and no routine to load
    // it on: the request is dropped rather than left to fail on the missing manager.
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

// Templates.

namespace {
ParticleSystem::Range rangeOf(const engine::LayoutAttrs& a, std::string_view key, float fallback) {
    auto v = a.vec2(key, {fallback, fallback});
    return {v.x, v.y};
}

/// One particle system of an effect template. It bursts once when played and stops by itself; the instance's own
/// end time hides it afterwards.
engine::BuiltNode particlesElement(const engine::LayoutAttrs& a, engine::GameObject& parent) {
    auto obj = engine::GameObject::create(a.text("name", "particles"), &parent);
    auto& p = obj->addComponent<ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    p.raycastTarget = false;
    p.duration = a.number("duration", 0.2f);
    p.startDelay = a.number("delay", 0);
    p.rateOverTime = a.number("rate", 0);
    p.bursts = {{0, a.integer("count", 8)}};
    p.maxParticles = a.integer("max", 64);
    p.startLifetime = rangeOf(a, "life", 0.5f);
    p.startSpeed = rangeOf(a, "speed", 100);
    p.startSize = rangeOf(a, "size", 16);
    p.startRotation = rangeOf(a, "rotation", 0);
    p.angularVelocity = rangeOf(a, "spin", 0);
    p.shapeRadius = a.number("radius", 0);
    p.coneAngle = a.number("cone", 180);
    p.direction = a.number("direction", 90);
    p.gravity = a.vec2("gravity", {0, 0});
    p.drag = a.number("drag", 0);
    p.randomSeed = static_cast<uint32_t>(a.integer("seed", 1));
    p.startColor = a.color("color", {1, 1, 1, 1});
    p.colorFrom = {1, 1, 1, 1};
    p.colorTo = {1, 1, 1, a.number("fadeTo", 0)};
    auto grow = a.vec2("sizeOverLife", {1, 1});
    if (grow.x != 1 || grow.y != 1) p.sizeOverLifetime = engine::KeyCurve::linear(0, grow.x, 1, grow.y);
    if (a.has("sprite")) {
        p.sprite = engine::Sprites::tryFind(a.text("sprite"));
        if (!p.sprite) a.error("no picture " + a.text("sprite"));
    }
    // Effects draw with the units, in front of them.
    p.sortingLayer = engine::SortingLayers::index("field_unit");
    p.sortingOrder = a.integer("order", 100);
    auto* fx = parent.getComponentInParent<CombatFxObject>();
    if (fx && a.flag("ground", false)) fx->m_groundObjRenderer.push_back(p.handle<engine::Graphic>());
    if (fx && a.flag("highQuality", false)) fx->m_optObjList.push_back(obj->handle());
    // An element effect names a colour per element; the ones it leaves out play white.
    if (auto* tinted = dynamic_cast<CombatFxAttributeObject*>(fx)) {
        static const std::pair<const char*, Attribute> kElements[] = {{"fire", Attribute::Fire},
                                                                      {"water", Attribute::Water},
                                                                      {"wind", Attribute::Wind},
                                                                      {"earth", Attribute::Earth},
                                                                      {"normal", Attribute::Normal}};
        ParticleAttributeData data;
        data.particle = p.handle<ParticleSystem>();
        for (auto& [name, attribute] : kElements)
            if (a.has(name)) data.colorDict[attribute] = a.color(name, {1, 1, 1, 1});
        if (!data.colorDict.empty()) tinted->attributeParticleList.push_back(std::move(data));
    }
    return {obj.get(), obj.get()};
}
}  // namespace

void CombatEffectManager::AddTemplateElements() {
    if (!engine::Layouts::hasTag("particles")) engine::Layouts::addTag("particles", particlesElement);
}

}  // namespace features
