/*
 * Builds, pools and drives the figure a battle unit is seen as, and drops a tumbling copy of it. A
 * figure is a root object that carries the view and two anchors, with a "spine" child that carries
 * the skeleton, the Animator and the animation controller. SetUnit ties a figure to its unit; from
 * then on state changes go to the Animator as triggers and flags, while attack and skill effects
 * come back from the controller into the unit's own callbacks. Idle figures wait in shared queues
 * by key, and ragdolls in one queue of their own, to which each returns itself when its fall ends.
 */
#include "features/battle/view/CombatUnitView.h"

#include "features/battle/view/CaptainAnimController.h"

#include <algorithm>
#include <unordered_set>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/view/BattleViewClock.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CaptainAnimController.h"
#include "features/battle/view/SpineEventHandler.h"
#include "features/battle/view/TarrantAnimController.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/session/SoundManager.h"

namespace features {

namespace {
using T = CombatUnitType;

bool oneOf(T t, std::initializer_list<T> list) { return std::find(list.begin(), list.end(), t) != list.end(); }
}  // namespace

const std::unordered_map<CombatUnitType, std::string> CombatUnitView::_animatorLayerDict = {
    {T::player_captain, "player_unit"},
    {T::enemy_captain, "arena_enemy_unit"},
    {T::enemy_hero, "arena_enemy_unit"},
    // A promotion trial's foes have no layer of their own: they would play the animator's first layer, which in
    // the shared animator holds nothing, so they play as the arena's foes do instead of standing frozen.
    {T::enemy_promote, "arena_enemy_unit"},
    {T::hero, "hero_unit"},
    {T::monster, "monster_unit"},
    {T::magicite_crystal, "monster_unit"},
    {T::boss, "boss_unit"},
    {T::event_boss, "boss_unit"},
    {T::tower_infinite_boss, "boss_unit"},
    {T::wasteland_boss, "wasteland_boss"},
    {T::farm_boss, "wasteland_boss"},
    {T::pet_dungeon_boss, "wasteland_boss"},
    {T::gvg_boss, "wasteland_boss"},
    {T::enemy_souldungeon, "souldungeon_enemy_unit"},
    {T::guildraid_boss, "guildboss_unit"},
    {T::guildraid_cash_boss, "guildboss_unit"},
};

// A type without an entry gives nullopt, and InitSpineAnimator then leaves the weights it has just
// zeroed and sends no "init" trigger.
std::optional<std::string> CombatUnitView::AnimatorLayer(CombatUnitType type) {
    auto it = _animatorLayerDict.find(type);
    if (it == _animatorLayerDict.end()) return std::nullopt;
    return it->second;
}

std::string CombatUnitView::SortingLayerOf(CombatUnitType type) {
    return oneOf(type, {T::monster, T::boss, T::wasteland_boss, T::event_boss, T::guildraid_boss,
                        T::guildraid_cash_boss, T::farm_boss, T::tower_infinite_boss, T::pet_dungeon_boss, T::gvg_boss})
               ? "field_back"
               : "field_unit";
}

// Holds the same types as StartsWithInit: the trigger sent there starts the figure's entry, and
// the clip event awaited here turns the unit idle. A type added to one list needs a look at the
// other.
bool CombatUnitView::EntersOnClipEvent(CombatUnitType type) {
    return oneOf(type, {T::monster, T::boss, T::enemy_souldungeon, T::event_boss, T::farm_boss, T::tower_infinite_boss,
                        T::pet_dungeon_boss, T::gvg_boss});
}

bool CombatUnitView::StartsWithInit(CombatUnitType type) {
    return oneOf(type, {T::monster, T::boss, T::enemy_souldungeon, T::event_boss, T::farm_boss, T::tower_infinite_boss,
                        T::pet_dungeon_boss, T::gvg_boss});
}

// Assembles a figure from loaded parts, without a unit; SetUnit comes later. The controller is
// picked in order: a captain's first, then the one ControllerMakers holds for the type, then the
// common one. `resKey` becomes the pool key the figure is later returned under.
std::shared_ptr<engine::GameObject> CombatUnitView::Create(const std::string& resKey,
                                                           std::shared_ptr<const engine::SkeletonData> skeleton,
                                                           std::shared_ptr<const engine::AnimatorController> ctrl,
                                                           engine::GameObject* parent, bool captain,
                                                           CombatUnitType type) {
    auto root = engine::GameObject::create(resKey, parent);
    auto spine = engine::GameObject::create("spine", root.get());
    auto& skel = spine->addComponent<engine::SkeletonAnimation>();
    skel.skeletonData = std::move(skeleton);
    skel.animationName.clear();
    skel.initialize();
    auto& animator = spine->addComponent<engine::Animator>();
    auto maker = ControllerMakers.find(type);
    auto& controller = captain                           ? spine->addComponent<CaptainAnimController>()
                       : maker != ControllerMakers.end() ? maker->second(*spine)
                                                         : spine->addComponent<TarrantAnimController>();
    animator.setController(std::move(ctrl));
    auto& view = root->addComponent<CombatUnitView>();
    view.m_resKey = resKey;
    view.m_spineObj = spine->handle();
    view.m_meshRenderer = skel.handle<engine::SkeletonAnimation>();
    view.m_tarrantAnimController = controller.handle<TarrantAnimController>();
    // The anchors sit over the figure's bounds once it is posed.
    engine::Rect box = skel.valid() ? skel.bounds() : engine::Rect{};
    // With bounds x = -1, y = 0, w = 2, h = 3 the "ui" anchor lands at (0, 3), the middle of the
    // top edge, and "center" at (0, 1.5). An invalid skeleton gives an empty box, so both sit at
    // the root's origin.
    auto ui = engine::GameObject::create("ui", root.get());
    ui->setLocalPosition({box.x + box.w / 2, box.y + box.h, 0});
    auto centre = engine::GameObject::create("center", root.get());
    centre->setLocalPosition({box.x + box.w / 2, box.y + box.h / 2, -0.001f});
    view.m_uiTransform = ui->handle();
    view.m_centerTransform = centre->handle();
    if (skel.valid()) SpineEventHandler::AttachToFigure(*root, *skel.skeletonData);
    return root;
}

// The stored handle is set by Create; a view that has none falls back to a search of the spine
// object. Null when there is neither, so callers test the result.
TarrantAnimController* CombatUnitView::controller() const {
    if (auto* c = m_tarrantAnimController.tryGet()) return c;
    return m_spineObj ? m_spineObj->getComponent<TarrantAnimController>() : nullptr;
}
engine::Animator* CombatUnitView::animator() const {
    return m_spineObj ? m_spineObj->getComponent<engine::Animator>() : nullptr;
}
engine::SkeletonAnimation* CombatUnitView::skeleton() const {
    if (auto* s = m_meshRenderer.tryGet()) return s;
    return m_spineObj ? m_spineObj->getComponent<engine::SkeletonAnimation>() : nullptr;
}

// The controller is fixed when a figure is built, so types with a maker of their own must not
// share idle figures with the rest. For such a type "abc" becomes "abc#" and the type's name; for
// others it stays "abc".
std::string CombatUnitView::PoolKey(const std::string& resKey, CombatUnitType type) {
    return ControllerMakers.contains(type) ? resKey + "#" + engine::enumName(type) : resKey;
}

// Takes the figure that has waited longest and shows it again. Null means the caller has to make
// one; the figure still carries its previous unit until SetUnit is called.
CombatUnitView* CombatUnitView::GetEntryFromQueue(const std::string& resKey) {
    auto it = viewInstanceDict.find(resKey);
    if (it == viewInstanceDict.end()) return nullptr;
    while (!it->second.empty()) {
        auto view = it->second.front();
        it->second.pop_front();
        if (!view) continue;  // destroyed while idle
        view->gameObject().setActive(true);
        return view.get();
    }
    return nullptr;
}

// Looks only at whether the queue has entries, not at whether their figures still exist, so
// GetEntryFromQueue can return null even after this said no load was needed.
bool CombatUnitView::CheckNeedToLoad(const std::string& resKey) {
    auto it = viewInstanceDict.find(resKey);
    return it == viewInstanceDict.end() || it->second.empty();
}

size_t CombatUnitView::PooledCount(const std::string& resKey) {
    auto it = viewInstanceDict.find(resKey);
    return it == viewInstanceDict.end() ? 0 : it->second.size();
}

void CombatUnitView::ClearPools() { viewInstanceDict.clear(); }

// Fills the pools ahead of need. The keys are taken by value because the routine is suspended
// between loads and the caller's list may be gone by then.
engine::Routine CombatUnitView::CheckAndPrepare(std::vector<std::string> resKeys) {
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    // Keeps each missing key once: from {a, a, b} with b already waiting, only a is loaded, and
    // one time.
    for (auto& k : resKeys)
        if (CheckNeedToLoad(k) && seen.insert(k).second) keys.push_back(k);
    for (auto& key : keys) {
        auto obj = ResourceManager::instantiate(key);
        if (obj) {
            if (auto* view = obj->getComponent<CombatUnitView>()) {
                // The key must be set before the return, which files the view under `m_resKey`.
                view->m_resKey = key;
                ReturnToEntryQueue(*view);
            } else {
                obj->destroy();
            }
        }
        // One figure a frame, so that a long list does not stall a single frame.
        co_await engine::nextFrame();
    }
}

// Resets the animation while the figure is still active, then hides it. It does not look for the
// view among the idle ones, so a figure is to be returned once for each time it was taken: two
// entries would hand one figure to two units.
void CombatUnitView::ReturnToEntryQueue(CombatUnitView& view) {
    if (auto* c = view.controller()) c->ResetAnim();
    if (auto* a = view.animator()) a->rebind();
    viewInstanceDict[view.m_resKey].push_back(view.handle<CombatUnitView>());
    view.gameObject().setActive(false);
}

// Binds a fresh or pooled figure to a unit. A null unit just unbinds it. The order matters: the
// steps below read `m_combatUnit`, and InitSpineAnimator applies the scale set here.
void CombatUnitView::SetUnit(std::shared_ptr<CombatUnitViewTarget> unit) {
    isDummy = false;
    // PlayDie without a death clip hides the spine object, so a reused figure has to be shown
    // again.
    if (m_spineObj) m_spineObj->setActive(true);
    m_combatUnit = std::move(unit);
    if (!m_combatUnit) return;
    m_scale = {m_combatUnit->scale, m_combatUnit->scale, m_combatUnit->scale};
    InitTarrantAnimController();
    InitMeshRenderer(m_combatUnit->unitType);
    InitSpineAnimator(m_combatUnit->unitType);
    SetEventAction();
    if (!m_initSound.empty()) foundation::SoundManager::playRealSound(foundation::SoundType::Battle, m_initSound);
}

void CombatUnitView::InitTarrantAnimController() {
    auto* c = controller();
    if (!c) return;
    c->init();
    // Drops the handler of the previous unit, which a pooled figure may still hold; the types that
    // need one get their own below. ShowAccFx likewise undoes what SetDieState(true) hid.
    c->RegisterAnimEventHandler(nullptr);
    c->ShowAccFx(true);
    auto type = m_combatUnit->unitType;
    if (EntersOnClipEvent(type)) {
        // These units start fighting when their entry clip says so, whatever its length.
        std::weak_ptr<CombatUnitViewTarget> weak = m_combatUnit;
        // Holding the unit weakly keeps the controller from prolonging its life; an event that
        // comes after the unit has gone does nothing. Registered before InitSpineAnimator sends
        // "init", so the entry finds its listener in place.
        c->RegisterAnimEventHandler([weak] {
            if (auto u = weak.lock(); u && u->becomeIdle) u->becomeIdle();
        });
    } else if (type == T::guildraid_cash_boss) {
        auto* s = skeleton();
        if (s && s->valid() && s->hasAnimation("idle")) s->state().setAnimation(0, "idle", true);
    }
}

void CombatUnitView::InitMeshRenderer(CombatUnitType type) {
    auto* s = skeleton();
    if (!s) return;
    s->sortingLayer = engine::SortingLayers::index(SortingLayerOf(type));
    s->sortingOrder = 0;
    if (s->valid()) {
        // This size feeds the hit spread, the damage text height and the fallback anchor. An
        // invalid skeleton leaves the former value.
        auto box = s->bounds();
        bound = {box.w, box.h};
    }
}

// The Animator is shared by many kinds of unit, one layer each: all weights go to zero, then the
// type's own layer alone goes to one. Rebinding comes first, so that it cannot undo the weights,
// parameters and triggers set after it.
void CombatUnitView::InitSpineAnimator(CombatUnitType type) {
    if (auto* a = animator()) {
        a->rebind();
        for (int i = 0; i < a->layerCount(); ++i) a->setLayerWeight(i, 0);
        if (auto layer = AnimatorLayer(type)) {
            int index = a->getLayerIndex(*layer);
            if (index >= 0) a->setLayerWeight(index, 1);
            if (a->hasParameter("unit_layer")) a->setInteger("unit_layer", index);
            // The layer entered its first state while it weighed nothing; enter it again so the figure hears it.
            if (index >= 0) a->play("idle", index);
            if (type == T::monster) {
                // Only plain monsters enter at the battle clock's pace; the other types with an
                // entry just get the trigger.
                a->setFloat("monster_init_spd", BattleViewClock::corvaneSpeed());
                a->setTrigger("init");
            } else if (StartsWithInit(type)) {
                a->setTrigger("init");
            }
        }
    }
    if (m_spineObj) m_spineObj->setLocalScale(m_scale);
}

void CombatUnitView::SetEventAction() {
    auto* c = controller();
    if (!c) return;
    // The callbacks hold a handle instead of `this`, so a clip event that outlives the view finds
    // it empty and is ignored. Setting them again for the next unit replaces the old ones.
    auto self = handle<CombatUnitView>();
    c->atkEffAction = [self] {
        if (self) self->ProcAttack();
    };
    c->skillEffAction = [self] {
        if (self) self->ProcSkill();
    };
}

// Reached from the clip's effect event rather than when the attack starts, so the blow falls in
// step with the animation. The unit may leave the callback empty.
void CombatUnitView::ProcAttack() {
    if (bound_() && m_combatUnit->doNormalAttack) m_combatUnit->doNormalAttack();
}
void CombatUnitView::ProcSkill() {
    if (bound_() && m_combatUnit->doSkill) m_combatUnit->doSkill();
}

// Only a captain passes its role on; any other unit, or none, sets NONE, which also clears a role
// left from earlier use.
void CombatUnitView::SetUnitRole() {
    if (auto* c = controller())
        c->SetUnitRole(m_combatUnit && m_combatUnit->isCaptain() ? m_combatUnit->role : foundation::Role::NONE);
}

void CombatUnitView::SetPosition(float x, float y, float z) { gameObject().setPosition({x, y, z}); }

void CombatUnitView::SetDir(int direction) {
    // Figures are drawn facing right: facing left turns the skeleton's object about its upright axis, and the
    // skeleton keeps the scale of the template's facing.
    if (m_spineObj) m_spineObj->setLocalEulerAngles({0, direction > 0 ? 0.f : 180.f, 0});
}

// Here `key` names an Animator trigger, and the other two arguments have no effect.
int CombatUnitView::PlayAnim(const std::string& key, bool, float) {
    if (auto* a = animator()) a->setTrigger(key);
    return 0;
}

void CombatUnitView::PlaySpineAnimator(const std::string& key) {
    if (auto* a = animator()) a->setTrigger(key);
}

// Here `key` names an animation of the skeleton itself: it bypasses the Animator and loops on
// track 0. A name the skeleton lacks is ignored.
void CombatUnitView::PlayAnim(const std::string& key) {
    auto* s = skeleton();
    if (s && s->valid() && s->hasAnimation(key)) s->state().setAnimation(0, key, true);
}

// The hit effect is triggered for each hit on a visible figure, the flinch only on request, so a
// unit can flash without its current motion being broken off.
void CombatUnitView::PlayHitAnimation(bool useHitAnim, float) {
    if (!m_spineObj || !m_spineObj->activeSelf()) return;
    auto* a = animator();
    if (!a) return;
    a->setTrigger("hitEffect");
    if (useHitAnim) a->setTrigger("damage");
}

void CombatUnitView::SetStunState(bool on) {
    if (auto* a = animator()) a->setBool("stun", on);
}
void CombatUnitView::SetSleepState(bool on) {
    if (auto* a = animator()) a->setBool("sleep", on);
}
void CombatUnitView::SetPetrificationState(bool on) {
    if (auto* a = animator()) a->setBool("petrification", on);
}

// Attack, skill and running routines are stopped before the flag is raised, so none of them
// carries on over the death. Passing false only lowers the flag; the accessory effects return with
// the next SetUnit.
void CombatUnitView::SetDieState(bool on) {
    if (on) {
        StopAction();
        if (auto* c = controller()) c->ShowAccFx(false);
    }
    if (auto* a = animator()) a->setBool("dead", on);
}

void CombatUnitView::PlayDie(bool usingDieAnim) {
    if (usingDieAnim)
        SetDieState(true);
    else if (m_spineObj)
        m_spineObj->setActive(false);
}

void CombatUnitView::StopAction() {
    if (auto* c = controller()) {
        c->StopSkill();
        c->StopAttack();
    }
    // Ends every routine started on this view, not just those of an attack or skill.
    stopAllRoutines();
}

// Passes the unit's current attack speed on each frame, so a change in mid-fight reaches the
// animation without a separate call.
void CombatUnitView::update() {
    if (!bound_() || !m_combatUnit->atkSpdRatio) return;
    if (auto* c = controller()) c->UpdateAtkSpd(m_combatUnit->atkSpdRatio());
}

// A share of the figure's width, never above half a battle unit. At ratio 0.2 a figure 1 unit wide
// gives 0.2, and from 2.5 units on the result stays at 0.5.
float CombatUnitView::GetBoundX(float ratio) const { return std::clamp(bound.x * ratio, 0.f, 0.5f * kBattleUnit); }
float CombatUnitView::GetBoundY(float ratio) const { return std::clamp(bound.y * ratio, 0.f, 0.5f * kBattleUnit); }

void CombatUnitView::onDestroy() {
    // A figure goes only with the battle's scene, and the idle ones of every key go with it.
    ClearPools();
}

// Without an anchor the point is half the figure's height above its root, so GetUIPos and
// GetCenterPos then give the same place.
engine::Vec3 CombatUnitView::anchorOr(const engine::Handle<engine::GameObject>& anchor) const {
    if (anchor) return anchor->position();
    auto p = gameObject().position();
    return {p.x, p.y + bound.y / 2, p.z - 0.001f};
}

engine::Vec3 CombatUnitView::GetCenterPos() const { return anchorOr(m_centerTransform); }
engine::Vec3 CombatUnitView::GetUIPos() const { return anchorOr(m_uiTransform); }

// Scatters hits around the centre, by up to a fifth of the figure's size each way within the cap,
// so repeated effects do not land on one spot.
engine::Vec3 CombatUnitView::GetHitPos() const {
    auto c = GetCenterPos();
    auto& r = engine::Random::current();
    float bx = GetBoundX(0.2f), by = GetBoundY(0.2f);
    return {c.x + r.range(-bx, bx), c.y + r.range(-by, by), c.z};
}

// Jitters the text sideways by up to a tenth of a unit. Heroes and captains get a fixed small
// lift; others are lifted by their height, capped: 0.3 units for a figure 0.3 high, 0.5 for one 2
// high.
engine::Vec3 CombatUnitView::GetDmgTxtPos(CombatUnitType type, int, bool) const {
    auto p = GetUIPos();
    auto& r = engine::Random::current();
    bool person = m_combatUnit && (m_combatUnit->isHero() || m_combatUnit->isCaptain());
    float x = p.x + r.range(-0.1f, 0.1f) * kBattleUnit;
    if (person) return {x, p.y + 0.1f * kBattleUnit, 0};
    if (type == T::guildraid_cash_boss) x -= 2 * kBattleUnit;
    return {x, p.y + GetBoundY(1), 0};
}

// The ragdoll.

void CombatUnitRagdoll::ClearPool() { ragdollQueue.clear(); }

// Refills an empty queue with a batch of MAKE_COUNT, hidden through ReturnToEntry, then takes the
// first. Null when the template cannot be loaded or makes nothing; a failed load is tried again on
// the next call, as only a loaded template is kept.
CombatUnitRagdoll* CombatUnitRagdoll::GetRagdollFromEntry() {
    std::erase_if(ragdollQueue, [](auto& r) { return !r; });  // gone with their scene
    if (ragdollQueue.empty()) {
        static std::shared_ptr<const ObjectTemplate> tpl;
        if (!tpl) tpl = ResourceManager::loadPrefab(TEMPLATE);
        if (!tpl) engine::Log::e("[CombatUnitRagdoll] the template {} is missing", TEMPLATE);
        for (int i = 0; tpl && i < MAKE_COUNT; ++i) {
            auto* obj = tpl->instantiate();
            if (!obj) break;
            auto& ragdoll = obj->getOrAddComponent<CombatUnitRagdoll>();
            ragdoll.mesh_renderer =
                obj->getOrAddComponent<engine::SkeletonAnimation>().handle<engine::SkeletonAnimation>();
            ReturnToEntry(ragdoll);
        }
    }
    if (ragdollQueue.empty()) return nullptr;
    // No test of the handle is needed here: the dead ones were erased on entry.
    auto r = ragdollQueue.front();
    ragdollQueue.pop_front();
    r->gameObject().setActive(true);
    return r.get();
}

void CombatUnitRagdoll::ReturnToEntry(CombatUnitRagdoll& ragdoll) {
    ragdoll.gameObject().setActive(false);
    ragdollQueue.push_back(ragdoll.handle<CombatUnitRagdoll>());
}

CombatUnitRagdoll* CombatUnitRagdoll::DropRagdoll(const CombatUnitView& view, const std::string& skeletonKey,
                                                  const std::string& skinKey) {
    auto* r = GetRagdollFromEntry();
    if (r) r->InitRagdoll(view, skeletonKey, skinKey);
    return r;
}

// Dresses a pooled ragdoll as the given figure and starts its fall. The skeleton data comes from
// the view itself; `skeletonKey` serves only the log. Everything the last fall changed, such as
// place, turn and speed, has to be set anew.
void CombatUnitRagdoll::InitRagdoll(const CombatUnitView& view, const std::string& skeletonKey,
                                    const std::string& skinKey) {
    cur_key = skeletonKey;
    skin_key = skinKey;
    auto* source = view.skeleton();
    if (!source || !source->skeletonData) {
        engine::Log::i("{} is invalid key. checkthisout", cur_key);
        ReturnToEntry(*this);
        return;
    }
    if (!mesh_renderer)
        mesh_renderer = gameObject().getOrAddComponent<engine::SkeletonAnimation>().handle<engine::SkeletonAnimation>();
    auto& skel = *mesh_renderer;
    skel.animationName.clear();
    // A skin missing from the skeleton is replaced by "default", so the ragdoll still has a look
    // to show.
    bool hasSkin = source->skeletonData->findSkin(skin_key) != nullptr;
    skel.setSkeletonData(source->skeletonData, hasSkin ? skin_key : std::string("default"));
    skel.skeletonScale = view.m_dirScale;
    if (skel.hasAnimation("damage")) skel.state().setAnimation(0, "damage", false);
    auto p = view.gameObject().position();
    gameObject().setPosition(p);
    // The end lies 5 units below and anywhere from 1.5 units left to 0.5 right: a figure at x = 0
    // falls to between -1.5 and 0.5. It must stay below the start, since update() tells the
    // landing by height.
    end_pos = {p.x + engine::Random::current().range(-1.5f, 0.5f) * kBattleUnit, p.y - 5 * kBattleUnit, p.z};
    spin_spd = static_cast<float>(engine::Random::current().range(-180, 180));
    skel.sortingLayer = engine::SortingLayers::index("field_back");
    skel.sortingOrder = 0;
    cur_spd = 5 * kBattleUnit;
    gameObject().setLocalEulerAngles({0, 0, 0});
    skel.color = {0.5f, 0.5f, 0.5f, 1};
}

void CombatUnitRagdoll::update() {
    // The limit is tested before the increase, so the speed can end up to one frame's gain above
    // it.
    if (cur_spd < max_spd * kBattleUnit) cur_spd += acc_spd * kBattleUnit * engine::Time::unscaledDeltaTime;
    float dt = BattleViewClock::gameDeltaTime();
    auto p = gameObject().position();
    engine::Vec2 to{end_pos.x - p.x, end_pos.y - p.y};
    float dist = std::sqrt(to.x * to.x + to.y * to.y), step = cur_spd * dt;
    // Moves straight toward the end and stops exactly on it. With 3 left and a step of 0.5 it
    // covers a sixth of the way; with 0.4 left it takes the end point itself. That also keeps a
    // distance of zero out of the division.
    engine::Vec2 next = dist <= step || dist <= 0 ? engine::Vec2{end_pos.x, end_pos.y}
                                                  : engine::Vec2{p.x + to.x / dist * step, p.y + to.y / dist * step};
    auto e = gameObject().localEulerAngles();
    gameObject().setLocalEulerAngles({e.x, e.y, e.z + spin_spd * dt});
    // A ragdoll drifting right passes the x test from the start, so it is the y test that holds it
    // until it lands. The exact end point set above makes both true.
    if (next.x <= end_pos.x && next.y <= end_pos.y) {
        ReturnToEntry(*this);
        return;
    }
    gameObject().setPosition({next.x, next.y, 0});
}

}  // namespace features
