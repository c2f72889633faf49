/*
 * Draws what moves behind a battle: sliding strips, scenery that flies past in depth, a ground and
 * sky towers. CombatBgManager loads a background by key, swaps it in when it arrives and passes
 * later calls on to whichever one is installed. That background holds one flow speed and hands it
 * each frame to its layers and strips, which scale it by ratios of their own. Motion runs on the
 * engine's frame time, so a battle clock that stands still does not by itself halt the scenery. A
 * separate switcher picks a skeleton by abyss floor.
 */
#include "features/battle/view/CombatBackground.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"

#include <cmath>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/animation/Tween.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/session/SoundManager.h"

namespace features {

// Sky strips.

void SpriteScroller::init() {
    _renderer = gameObject().getComponent<engine::TextureScroll>();
    auto s = gameObject().localScale();
    if (_renderer) {
        // Only this object's own scale counts here, not its parents': a rect 100 wide at scale 2
        // gives 200.
        auto r = _renderer->rect();
        renderer_size = {r.w * s.x, r.h * s.y};
    }
}

void SpriteScroller::UpdateScroll(float flowSpeed) {
    if (is_no_move) return;
    float dt = engine::Time::deltaTime;
    // An offset of 1 is one whole picture, so only the fraction is kept: 0.98 plus a step of 0.05
    // gives 0.03. A negative speed gives offsets between -1 and 0, since fmod keeps the sign.
    curOffset.x = std::fmod(curOffset.x + scroll_spd_x * flowSpeed * scroll_ratio * dt, 1.f);
    curOffset.y = std::fmod(curOffset.y + scroll_spd_y * flowSpeed * scroll_ratio * dt, 1.f);
    if (_renderer) _renderer->offset = curOffset;
}

// Scenery.

void CombatMapFloatingObject::Init(BgType lighting, float startDepth, float endDepth, bool autoLoop) {
    auto* animator = gameObject().getComponent<engine::Animator>();
    m_animator = animator ? animator->handle<engine::Animator>() : engine::Handle<engine::Animator>{};
    // Emptied first, so a second Init does not list the same graphics twice.
    m_sprList.clear();
    for (auto* g : gameObject().getComponentsInChildren<engine::Graphic>(true))
        m_sprList.push_back(g->handle<engine::Graphic>());
    m_orgColor = lighting == BgType::Night ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
    m_startZ = startDepth;
    m_endZ = endDepth;
    m_moveSpd = 1;
    // The fade takes the first tenth of the depth below zero. With an end of -15 the range is 1.5
    // and the line -1.5.
    m_fadeRange = std::abs(endDepth) / 10;
    m_fadeLine = -m_fadeRange;
    isAutoLoop = autoLoop;
}

void CombatMapFloatingObject::ActiveObject(bool on) {
    isActive = on;
    gameObject().setActive(on);
}

float CombatMapFloatingObject::AlphaAt(float z) const {
    // Objects are hidden in front of depth 0, fade in down to the fade line and stay opaque after
    // it; with a range of 1.5, depth -0.75 gives 0.5. Nothing fades out at the far end. The range
    // check keeps an end depth of 0 from dividing by zero.
    if (z > 0) return 0;
    if (z < m_fadeLine) return 1;
    return m_fadeRange > 0 ? std::abs(z) / m_fadeRange : 1;
}

void CombatMapFloatingObject::UpdatePos(float speed) {
    if (!isActive) return;
    auto p = gameObject().localPosition();
    float z = p.z;
    // The end is tested before the move, so an object may spend one frame past it. A looping
    // object then restarts from its start depth and the overshoot is dropped; any other switches
    // itself off and stays still until ActiveObject(true).
    if (z <= m_endZ) {
        if (!isAutoLoop) return ActiveObject(false);
        z = m_startZ;
    }
    z -= engine::Time::deltaTime * speed * m_moveSpd * m_moveSpdRatio;
    gameObject().setLocalPosition({p.x, p.y, z});
    // Colour is rewritten from m_orgColor on each move, so a tint set on these graphics elsewhere
    // does not last.
    float alpha = AlphaAt(z);
    for (auto& g : m_sprList)
        if (g) g->color = m_orgColor.withAlpha(alpha);
}

void CombatMapFloatingObject::setAngle(float degrees) {
    // The graphics are turned one by one while this object keeps its own rotation. Their y and z
    // angles are set to 0 each time.
    _angle = degrees;
    for (auto& g : m_sprList)
        if (g) g->gameObject().setLocalEulerAngles({degrees, 0, 0});
}

void CombatMapFloatingObject::SetStartView(bool on) {
    if (!isRotatable) return;
    // A turn still running from an earlier call would overwrite the angle set below, so it is
    // stopped first.
    stopAllRoutines();
    if (on)
        setAngle(90);
    else
        startRoutine(layCoroutine(2));
}

engine::Routine CombatMapFloatingObject::layCoroutine(float time) {
    // Starts from 90 whatever the present angle is, and takes `time` seconds to reach 0: with 2
    // seconds it turns 45 degrees a second. The clamp makes the last step land on exactly 0.
    float angle = 90;
    while (true) {
        angle = std::max(0.f, angle - 90 * engine::Time::deltaTime / time);
        setAngle(angle);
        co_await engine::nextFrame();
        if (angle <= 0) break;
    }
}

// Ground.

void CombatMapGroundScroller::init() {
    auto* ground = gameObject().find("ground_obj");
    m_groundObj = ground ? ground->handle() : engine::Handle<engine::GameObject>{};
    auto* spr = ground ? ground->getComponent<engine::Graphic>() : nullptr;
    m_groundSpr = spr ? spr->handle<engine::Graphic>() : engine::Handle<engine::Graphic>{};
    // Without a ground graphic the wrap length stays 0 and the offset is never brought back.
    m_startY = 0;
    m_endY = 0;
    // The wrap length is the picture's height as drawn in the world, so every scale above it counts.
    if (spr) {
        float scale = 1;
        // For example, a picture 1000 high at scale 0.5 under a parent at scale 2 wraps after
        // 1000. A mirrored, negative scale still gives a positive length.
        for (auto* o = ground; o; o = o->parent()) scale *= o->localScale().y;
        m_endY = spr->rect().h * std::abs(scale);
    }
}

void CombatMapGroundScroller::UpdateScroll(float speed) {
    float delta = engine::Time::deltaTime * speed;
    y_offset += delta;
    // The overshoot is kept so the ground does not jerk: with a length of 10, 9.9 plus 0.3 becomes
    // 0.2. Backward motion wraps the other way. The test for a zero delta keeps a standing ground
    // from being shifted by a whole length.
    if (std::abs(y_offset) >= m_endY && delta != 0) y_offset += delta > 0 ? -m_endY : m_endY;
    if (m_groundObj) {
        auto p = m_groundObj->localPosition();
        m_groundObj->setLocalPosition({p.x, y_offset, p.z});
    }
}

// Layers.

void CombatFlowLayer::Init(BgType lighting) {
    if (m_scrollLayer) m_scrollLayer->init();
    endY = -15;
    if (!m_flowObjLayer) return;
    // Setup may run again on the same layer, so the list is rebuilt from the direct children.
    staticObjectList.clear();
    for (int i = 0; i < m_flowObjLayer->childCount(); ++i) {
        auto& child = m_flowObjLayer->child(i);
        auto* obj = child.getComponent<CombatMapFloatingObject>();
        if (!obj) continue;
        // The child's world height at this moment becomes the local z it returns to after each
        // wrap. All of these objects loop.
        obj->Init(lighting, child.position().y, endY, true);
        staticObjectList.push_back(obj->handle<CombatMapFloatingObject>());
        // Needed after Init, which leaves the active flag alone: UpdatePos does nothing while that
        // flag is off.
        obj->ActiveObject(true);
    }
}

void CombatFlowLayer::SetStartView(bool on) {
    for (auto& o : staticObjectList)
        if (o) o->SetStartView(on);
}

void CombatFlowLayer::UpdateLayer(float speed) {
    // The sign of scrollRatio turns only the scroll layer around; the objects always get its
    // magnitude. A ratio of -0.5 at speed 2 scrolls by -1 and moves the objects by 1.
    UpdateScroll(scrollRatio * speed);
    UpdateFloatingObject(std::abs(scrollRatio) * speed);
}

void CombatFlowLayer::UpdateScroll(float speed) {
    if (m_scrollLayer) m_scrollLayer->UpdateScroll(speed);
}

void CombatFlowLayer::UpdateFloatingObject(float speed) {
    for (auto& o : staticObjectList)
        if (o) o->UpdatePos(speed);
}

void CombatFlowLayer::ActiveFlowObjectLayer(bool on) {
    // Switches the parent node and not the objects' own flags, so UpdateLayer keeps moving them
    // while they are hidden.
    if (m_flowObjLayer) m_flowObjLayer->setActive(on);
}

// The background.

void CombatBgObject::setUp() {
    m_bgScrollList.clear();
    auto* layer = gameObject().find("bg_layer");
    m_bgLayer = layer ? layer->handle() : engine::Handle<engine::GameObject>{};
    if (layer)
        for (auto* s : layer->getComponentsInChildren<SpriteScroller>(false)) {
            s->init();
            m_bgScrollList.push_back(s->handle<SpriteScroller>());
        }
    if (m_groundLayer) m_groundLayer->Init(m_bgType);
    if (m_skyLayer) m_skyLayer->Init(m_bgType);
    is_init = true;
}

void CombatBgObject::update() {
    // Setup waits for the first update because MakeSkyBackground adds this component before it
    // sets the lighting and builds the strips that setUp collects.
    if (!is_init) setUp();
    if (m_groundLayer) m_groundLayer->UpdateLayer(m_curFlowSpd);
    if (m_skyLayer) m_skyLayer->UpdateLayer(m_curFlowSpd);
    // The sky strips drift with the ship as well, so the whole picture travels.
    for (auto& s : m_bgScrollList)
        if (s) s->UpdateScroll(m_curFlowSpd);
}

void CombatBgObject::uninit() {
    is_init = false;
    gameObject().destroy();
}

void CombatBgObject::SetBgFlow(float speed) {
    // Callers may repeat the same speed freely: returning here keeps the particles from being
    // cleared and restarted. Rays run only above speed 1, so going from 1 to 2 starts them and
    // going back stops them.
    if (speed == m_curFlowSpd) return;
    m_curFlowSpd = speed;
    PlayRayParticleEffect(speed > 1.0f);
    PlayFlowParticleEffect(true);
}

void CombatBgObject::PlayBgm() {
    if (!m_bgm.empty()) foundation::SoundManager::playRealSound(foundation::SoundType::BGM, m_bgm);
}

void CombatBgObject::SetStartView(bool on) {
    // Only the ground's scenery has a start view; the sky layer is left as it is.
    if (m_groundLayer) m_groundLayer->SetStartView(on);
}

namespace {
void playAll(std::vector<engine::Handle<engine::ParticleSystem>>& list, bool on, bool clearFirst) {
    for (auto& p : list) {
        if (!p) continue;
        if (!on) {
            p->stop();
            continue;
        }
        // Clearing drops particles still alive from the last run, so rays and flow begin empty.
        // Weather skips this and carries on from what is already in the air.
        if (clearFirst) p->clear();
        p->play();
    }
}
}  // namespace

void CombatBgObject::PlayRayParticleEffect(bool on) { playAll(m_rayParticleList, on, true); }
void CombatBgObject::PlayFlowParticleEffect(bool on) { playAll(m_flowParticleList, on, true); }
void CombatBgObject::PlayWeatherEffect(bool on) { playAll(m_weatherParticleList, on, false); }

void CombatBgObject::PlaySkyTowerUpAnim() {
    for (auto& t : towerSkeletonList) {
        if (!t || !t->valid()) continue;
        if (t->hasAnimation("towerup")) t->state().setAnimation(0, "towerup", false);
        // Queued behind the rise on the same track, so the tower settles into its loop when the
        // rise ends.
        if (t->hasAnimation("idle")) t->state().addAnimation(0, "idle", true, 0);
    }
}

void CombatBgObject::PlaySkyTowerIdleAnim() {
    for (auto& t : towerSkeletonList)
        if (t && t->valid() && t->hasAnimation("idle")) t->state().setAnimation(0, "idle", true);
}

void CombatBgObject::PlaySkyTowerEnterAnim() {
    // Nothing is queued after the entry; the idle loop needs its own call.
    for (auto& t : towerSkeletonList)
        if (t && t->valid() && t->hasAnimation("entry")) t->state().setAnimation(0, "entry", false);
}

// The manager.

engine::Routine CombatBgManager::loadBgObject(std::string key) {
    // A key counts as loaded only while its background is still installed, so the same key loads
    // again after ResetBg.
    if (bgObject && key == curResKey) co_return;
    if (key.empty()) {
        ResetBg();
        co_return;
    }
    // The manager may be gone when the load finishes. The handle shows that, and the new object is
    // then destroyed instead of being left without an owner.
    auto self = handle<CombatBgManager>();
    // Loads may overlap: each installs itself when it arrives, so the last to arrive stays.
    co_await ResourceManager::procInstantiateAsync(key, [self, key](engine::GameObject* obj) {
        if (self)
            self->LoadMapSuccessCallback(key, obj);
        else if (obj)
            obj->destroy();
    });
}

std::shared_ptr<engine::GameObject> CombatBgManager::MakeSkyBackground(const std::string& key) {
    auto root = engine::GameObject::create("sky_" + key);
    auto& bg = root->addComponent<CombatBgObject>();
    bool night = key.find("night") != std::string::npos, dusk = key.find("dusk") != std::string::npos;
    // The wasteland's sky is the dusk's, over dunes of dust where the clouds would be.
    bool wasteland = key.find("wasteland") != std::string::npos;
    dusk = dusk || wasteland;
    // The guild boss fights in a fog over a forest's green; the cash boss in the violet glow of its crystals.
    bool fog = key.find("fogforest") != std::string::npos, crystal = key.find("guildCashBoss") != std::string::npos;
    bg.m_bgType = night ? BgType::Night : BgType::Day;
    // The voyage's music: the main stage plays it as each stage that is not a boss's starts. A content that fights
    // under the same sky plays its own.
    bg.m_bgm = "bgm_main";
    // The first match wins, so a key with both "night" and "wasteland" gets the night tint. A
    // plain dusk key changes only the sky picture and keeps a white tint.
    engine::Color tint = night       ? engine::Color{0.42f, 0.48f, 0.78f, 1}
                         : wasteland ? engine::Color{0.93f, 0.74f, 0.52f, 1}
                         : fog       ? engine::Color{0.68f, 0.80f, 0.72f, 1}
                         : crystal   ? engine::Color{0.80f, 0.70f, 0.96f, 1}
                                     : engine::Color{1, 1, 1, 1};
    int back = engine::SortingLayers::index("background"), ground = engine::SortingLayers::index("field_ground"),
        front = engine::SortingLayers::index("foreground");
    auto layer = engine::GameObject::create("bg_layer", root.get());
    // A strip of picture that slides by itself; `flow` is its share of the picture a second at the ship's speed 1.
    auto strip = [&](const char* name, const char* sprite, engine::Rect rect, int sorting, int order, float flow,
                     engine::Color color) {
        auto o = engine::GameObject::create(name, layer.get());
        auto& t = o->addComponent<engine::TextureScroll>();
        t.sprite = engine::Sprites::tryFind(sprite);
        t.setRect(rect);
        t.color = color;
        t.sortingLayer = sorting;
        t.sortingOrder = order;
        t.raycastTarget = false;
        auto& s = o->addComponent<SpriteScroller>();
        s.scroll_spd_x = flow;
        // A strip without flow, here only the sky, is skipped by UpdateScroll altogether.
        s.is_no_move = flow == 0;
        return t.sprite != nullptr;
    };
    // The view is 720 by 1280 around the camera; the pictures reach past it so a shake shows no edge.
    strip("sky", night || dusk ? "bg/sky_dusk.png" : "bg/sky.png", {-420, -720, 840, 1440}, back, 0, 0, tint);
    // What lies below the ship: the cloud sea of the open sky, thick below its edge, with nearer clouds that pass
    // faster at the view's foot; the guild boss's forest under its fog, or the cash boss's field of crystals.
    struct Below {
        const char *far, *near;
        uint32_t fill;
        engine::Color color;
        float height;
    };
    const engine::Color own{1, 1, 1, 1};
    Below below = fog ? Below{"Atlas_GuildBossBg/forest_far", "Atlas_GuildBossBg/fog", 0x2f5a46, own, 270}
                  : crystal
                      ? Below{"Atlas_GuildBossBg/crystal_far", "Atlas_GuildBossBg/crystal_near", 0x4a3578, own, 360}
                      : Below{"Atlas_Sky/cloud_bank", "Atlas_Sky/cloud_bank", 0xf4faff, tint, 270};
    strip("cloud_bank", below.far, {-420, -300, 840, below.height}, ground, 1, 0.03f, below.color);
    auto sea = engine::GameObject::create("cloud_sea", layer.get());
    auto& fill = sea->addComponent<engine::SolidRect>();
    // The fill's top is at -240 and the far strip's foot at -300, so they overlap by 60 and no gap
    // opens between them.
    fill.setRect({-420, -800, 840, 560});
    // The tint multiplies the fill, so the open sky's cloud sea darkens with its clouds at night;
    // white leaves the forest and crystal colours unchanged.
    fill.color = below.color * engine::Color::hex(below.fill);
    fill.sortingLayer = ground;
    fill.raycastTarget = false;
    // The fog drifts over the forest's foot as well, slower than it passes in front.
    if (fog) strip("fog_low", "Atlas_GuildBossBg/fog", {-420, -330, 840, 230}, ground, 2, 0.015f, own);
    // At speed 1 this strip passes one picture in 12.5 seconds, the far one in about 33, which
    // gives the depth.
    strip("cloud_near", below.near, {-420, -800, 840, 300}, front, 0, 0.08f, below.color);
    // The sky figure is optional: without a source, or without data from it, the strips stand
    // alone.
    if (skeletonSource)
        if (auto data = skeletonSource("bg/skeleton/sky_SkeletonData.asset")) {
            auto figure = engine::GameObject::create("sky_figure", root.get());
            auto& skel = figure->addComponent<engine::SkeletonAnimation>();
            if (skel.setSkeletonData(data) && skel.hasAnimation("idle")) skel.state().setAnimation(0, "idle", true);
            skel.sortingLayer = back;
            // One above the sky strip's order 0 in the same sorting layer, so the figure is drawn
            // over the sky.
            skel.sortingOrder = 1;
            skel.color = tint;
        }
    return root;
}

void CombatBgManager::LoadMapSuccessCallback(const std::string& key, engine::GameObject* instance) {
    auto* bg = instance ? instance->getComponent<CombatBgObject>() : nullptr;
    // A failed load leaves the installed background and its key untouched.
    if (!bg) {
        engine::Log::w("[CombatBgManager] {} is no background", key);
        if (instance) instance->destroy();
        return;
    }
    bg->SetMapKey(key);
    instance->setParent(&gameObject(), true);
    // The old background goes only once the new one has arrived, so the old picture stays up
    // during a load.
    if (bgObject && bgObject.get() != bg) bgObject->uninit();
    curResKey = key;
    bgObject = bg->handle<CombatBgObject>();
}

void CombatBgManager::SetLayerMask(const std::string& layerName) {
    // The root alone: the strips and scenery keep the layer they came with (the lobby's backgrounds come on its own).
    int layer = engine::Layers::nameToLayer(layerName);
    if (bgObject && layer >= 0) bgObject->gameObject().setLayer(layer);
}

void CombatBgManager::ResetBg() {
    // The key of the last background stays; with none installed the next load of any key loads anew.
    if (bgObject) bgObject->uninit();
    // Cleared here so that loadBgObject and the forwarding calls see at once that no background is
    // installed.
    bgObject = {};
}

void CombatBgManager::SetBgFlow(float speed) {
    // The speed is not remembered here. With no background it is lost, and a newly loaded one
    // starts at its own speed, so callers set the flow again after a load.
    if (bgObject) bgObject->SetBgFlow(speed);
}
void CombatBgManager::PlayBgm() {
    if (bgObject) bgObject->PlayBgm();
}
void CombatBgManager::SetStartView(bool on) {
    if (bgObject) bgObject->SetStartView(on);
}
void CombatBgManager::PlaySkyTowerUpAnim() {
    if (bgObject) bgObject->PlaySkyTowerUpAnim();
}
void CombatBgManager::PlaySkyTowerIdleAnim() {
    if (bgObject) bgObject->PlaySkyTowerIdleAnim();
}
void CombatBgManager::PlaySkyTowerEnterAnim() {
    if (bgObject) bgObject->PlaySkyTowerEnterAnim();
}

// Abyss variants.

int CombatBgSpineSwitcher::VariantIndex(int floor, int count) {
    // With no variants the result is still 0, so a caller must check for an empty list before
    // using it as an index, as start does.
    if (count <= 0) return 0;
    // A floor below 1 would give a negative index; it shows the first variant.
    int f = std::max(1, floor);
    // Floors count from 1, hence the subtraction. If LevelsPerBackground were 10 with 3 variants,
    // floor 25 would give 24 / 10 = 2, and floor 31 would wrap round to 0.
    return ((f - 1) / LevelsPerBackground) % count;
}

void CombatBgSpineSwitcher::start() {
    auto abyss = AbyssDungeonDataSet::GetPlayerAbyss();
    // Without abyss data the first floor's variant is shown.
    int floor = abyss ? abyss->floor : 1;
    if (_backgroundSpines.empty()) return;
    int index = VariantIndex(floor, static_cast<int>(_backgroundSpines.size()));
    auto& data = _backgroundSpines[static_cast<size_t>(index)];
    // An empty slot keeps the skeleton already set. The warning counts variants from 1, hence
    // index + 1.
    if (!data) {
        engine::Log::w("CombatBgSpineSwitcher: 第 {} 个背景 Spine 未赋值（关卡 {}）", index + 1, floor);
        return;
    }
    if (!_skeletonAnimation) return;
    _skeletonAnimation->setSkeletonData(data);
    if (_skeletonAnimation->hasAnimation(DefaultAnimationName))
        _skeletonAnimation->state().setAnimation(0, DefaultAnimationName, true);
}

void AddFlatRect(engine::GameObject& parent, const char* label, engine::Rect area, uint32_t color, int sorting,
                 int order) {
    auto o = engine::GameObject::create(label, &parent);
    auto& g = o->addComponent<engine::SolidRect>();
    g.setRect(area);
    g.color = engine::Color::hex(color);
    g.sortingLayer = sorting;
    g.sortingOrder = order;
    // Purely a picture: it must not catch touches meant for what lies behind it.
    g.raycastTarget = false;
}

}  // namespace features
