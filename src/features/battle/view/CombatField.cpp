/*
 * Swaps a battle's field in by key, builds both sides' formation cells on it and plays out the
 * ship's destruction. LoadFieldObject awaits the load; LoadFieldSuccessCallback then checks the
 * result, removes the old field, installs the new one and has it build its cells and take the unit
 * layers. The unit layers outlast a field, so they are moved to the manager before the field
 * holding them is destroyed. For the destruction, PlayDeadEffect binds the steps and starts the
 * clip, and the clip's events then call PlayBomb, DeadEnd and StageFailProc.
 */
#include "features/battle/view/CombatField.h"

#include "engine/animation/Animator.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/TarrantAnimController.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/stage/battle/AnimatorEventCallback.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"

namespace features {

// The field.

engine::Handle<engine::ParticleSystem> CombatFieldObject::MakeEmptyCellGlow(engine::GameObject& marker) {
    // Beside the marker, not under it: the marker is hidden, the glow shows while the group's alarm asks for it.
    auto glow = engine::GameObject::create("EmptyCellEffect", marker.parent());
    // The two share a parent, so the marker's local position puts the glow right on it.
    glow->setLocalPosition(marker.localPosition());
    auto& motes = glow->addComponent<engine::ParticleSystem>();
    motes.playOnAwake = false;
    motes.loop = true;
    // Six motes a second, living about one second on average, keep roughly six in view.
    motes.rateOverTime = 6;
    motes.startLifetime = {0.8f, 1.2f};
    motes.startSpeed = {20, 40};
    motes.startSize = {6, 10};
    motes.shapeRadius = 24;
    motes.coneAngle = 15;
    motes.startColor = engine::Color::hex(0xffd65c, 0.8f);
    motes.colorTo = {1, 1, 1, 0};
    motes.stop(true, true);
    glow->setActive(false);
    return motes.handle<engine::ParticleSystem>();
}

void CombatFieldObject::LoadSuccessCallback(engine::GameObject* playerLayer, engine::GameObject* enemyLayer) {
    auto build = [](std::vector<std::unique_ptr<StageCell>>& cells,
                    const std::vector<engine::Handle<engine::GameObject>>& markers, bool glows) {
        // Clearing destroys the old cells, so pointers handed out earlier by playerCells or
        // enemyCells end here.
        cells.clear();
        for (auto& m : markers) {
            // A marker that is gone still gets a cell, so cell and marker indexes stay matched:
            // with the second of three markers gone there are three cells, the second without
            // objects.
            auto cell = std::make_unique<StageCell>();
            if (m) {
                // The marker is the cell's own object; it stays as the cell's empty-slot marker and ground.
                cell->m_cellObject = m->handle();
                cell->m_emptyCellObject = m->handle();
                cell->m_groundTransform = m->handle();
                if (glows) cell->m_emptyParticleEff = MakeEmptyCellGlow(*m);
            }
            cell->init(1.0f);
            cells.push_back(std::move(cell));
        }
    };
    build(playerPosList, playerCellMarkers, true);
    build(enemyPosList, enemyCellMarkers, false);
    if (playerLayer && playerUnitLayer) playerLayer->setParent(playerUnitLayer.get(), false);
    if (enemyLayer && enemyUnitLayer) enemyLayer->setParent(enemyUnitLayer.get(), false);
}

// The pointers are borrowed: the field owns the cells, and they last until it rebuilds its lists
// or is destroyed.
std::vector<StageCell*> CombatFieldObject::playerCells() const {
    std::vector<StageCell*> out;
    for (auto& c : playerPosList) out.push_back(c.get());
    return out;
}

std::vector<StageCell*> CombatFieldObject::enemyCells() const {
    std::vector<StageCell*> out;
    for (auto& c : enemyPosList) out.push_back(c.get());
    return out;
}

void CombatFieldObject::PlayFamiliarCellAlarm(bool on) {
    if (!familiarCell) return;
    // The familiar's place is shown only once the raid, which brings the familiar, is open.
    familiarCell->setActive(ContentsDataSet::IsContentsUnlock(ContentsType::Raid));
    // Sent even if the line above has just hidden the cell. The switch travels as text.
    familiarCell->sendMessage("PlayEmptyCellEffect", on ? "1" : "0");
}

// Unlike the familiar's cell, this one has no unlock condition and is shown even when the alarm is
// turned off.
void CombatFieldObject::PlayPetCellAlarm(bool on) {
    if (!petCell) return;
    petCell->setActive(true);
    petCell->sendMessage("PlayEmptyCellEffect", on ? "1" : "0");
}

// The ship.

void CombatShipObject::PlayHitEffect() {
    if (shipAnimator) shipAnimator->setTrigger("hitEffect");
}

namespace {
// Runs fn on the view of each living unit, skipping units without one. A null group does nothing.
template <class F>
void forAliveViews(CombatGroup* group, F fn) {
    if (!group) return;
    for (auto& unit : group->GetAliveUnitList())
        if (auto* view = FigureProvider::ViewOf(unit->unitView.get())) fn(*view);
}
}  // namespace

void CombatShipObject::PlayDeadEffect(CombatGroup& group) {
    // The group is kept as a plain pointer and read again by PlayBomb and DeadEnd, so it must
    // outlive the clip.
    m_targetGroup = &group;
    if (!animCallback) animCallback = AnimatorEventCallback::on(gameObject()).handle<AnimatorEventCallback>();
    auto& relay = *animCallback;
    relay.animEventCallback_01 = [this] { PlayBomb(); };
    relay.animEventCallback_02 = [this] { DeadEnd(); };
    relay.animEventCallback_03 = [this] { StageFailProc(); };
    forAliveViews(m_targetGroup, [](CombatUnitView& v) {
        if (auto* c = v.controller()) c->PlayShockAnimation(0, 1);
    });
    // Triggered last, so the steps are bound before the clip can raise its first event.
    if (shipAnimator) shipAnimator->setTrigger("dead");
}

engine::Vec2 CombatShipObject::GetBombPos() const {
    auto base = playerUnitLayer ? playerUnitLayer->position() : gameObject().position();
    // Anywhere along the deck, and on one of its three rows (battle units, a whole number 0 to 2).
    float dx = engine::Random::current().range(-2.f, 2.f);
    // The integer arguments matter: they pick the whole-number range, whose upper bound is left
    // out. With dx 1.5 and dy 2 the bomb lands 1.5 units right of the base and 2 units up.
    int dy = engine::Random::current().range(0, 3);
    return {base.x + dx * kBattleUnit, base.y + static_cast<float>(dy) * kBattleUnit};
}

// Each living unit draws its own facing at even odds, so the crew looks about in confusion at each
// blast.
void CombatShipObject::PlayBomb() {
    forAliveViews(m_targetGroup, [](CombatUnitView& v) { v.SetDir(foundation::ZUtil::isHit(0.5f) ? -1 : 1); });
    auto p = GetBombPos();
    CombatEffectManager::PlayFx(CombatEffectManager::DEFAULT_BOSS_BOOM_FX, p.x, p.y, 0, 5);
    // The sound does not depend on the combat effects option, which can suppress the blast above.
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/sfx_bomb_01.wav");
}

void CombatShipObject::DeadEnd() {
    forAliveViews(m_targetGroup, [](CombatUnitView& v) { v.SetDieState(true); });
    auto p = playerUnitLayer ? playerUnitLayer->position() : gameObject().position();
    CombatEffectManager::PlayFx(CombatEffectManager::DEFAULT_MONSTER_DIE_FX_01, p.x, p.y, p.z, 1);
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/sfx_bomb_02.wav");
    if (cameraManager) cameraManager->SetCamMode(CamMode::Stage, 1);
}

void CombatShipObject::StageFailProc() {
    CombatMain::ChangePlayState(true);
    CombatMain::StageClearProc(false);
}

// The manager.

engine::Routine CombatFieldManager::LoadFieldObject(std::string key, engine::Handle<engine::GameObject> playerLayer,
                                                    engine::Handle<engine::GameObject> enemyLayer) {
    // An empty key means no field: the current one is removed.
    if (key.empty()) {
        ResetField();
        co_return;
    }
    // curShipKey names the installed field, not one still loading.
    if (key == curShipKey) co_return;
    // The manager and both layers may be destroyed during the load, so handles are carried across
    // the wait and checked on arrival.
    auto self = handle<CombatFieldManager>();
    co_await ResourceManager::procInstantiateAsync(key, [self, key, playerLayer, enemyLayer](engine::GameObject* obj) {
        if (!self) {
            if (obj) obj->destroy();
            return;
        }
        self->LoadFieldSuccessCallback(key, playerLayer ? playerLayer.get() : nullptr,
                                       enemyLayer ? enemyLayer.get() : nullptr, obj);
    });
}

void CombatFieldManager::rescueUnitLayers(CombatFieldObject& field) {
    for (auto* anchor : {&field.playerUnitLayer, &field.enemyUnitLayer}) {
        if (!*anchor) continue;
        // Each move shortens the child list, so the loop keeps taking child 0; counting an index
        // upwards would skip every second child.
        auto& a = **anchor;
        while (a.childCount() > 0) a.child(0).setParent(&gameObject(), true);
    }
}

void CombatFieldManager::LoadFieldSuccessCallback(const std::string& key, engine::GameObject* playerLayer,
                                                  engine::GameObject* enemyLayer, engine::GameObject* instance) {
    auto* field = instance ? instance->getComponent<CombatFieldObject>() : nullptr;
    // On failure the old field and curShipKey stay as they were, so the same key can be requested
    // again.
    if (!field) {
        engine::Log::w("[CombatFieldManager] {} is no battle field", key);
        if (instance) instance->destroy();
        return;
    }
    if (combatFieldObj && combatFieldObj.get() != field) {
        // The layers must leave first, since destroying the field takes its children with it.
        rescueUnitLayers(*combatFieldObj);
        combatFieldObj->gameObject().destroy();
    }
    instance->setParent(&gameObject(), true);
    // The ship and its fittings stand in front of the sky and behind the crew; a template that sorts its own parts
    // keeps its choice.
    int ground = engine::SortingLayers::index("field_ground");
    // Layer 0 counts as unsorted. This runs before the unit layers are attached below, so the
    // units' own sorting is untouched.
    for (auto* g : instance->getComponentsInChildren<engine::Graphic>(true))
        if (g->sortingLayer == 0) g->sortingLayer = ground;
    curShipKey = key;
    combatFieldObj = field->handle<CombatFieldObject>();
    field->LoadSuccessCallback(playerLayer, enemyLayer);
}

void CombatFieldManager::SetLayerMask(const std::string& layerName) {
    // A negative index means the name is unknown, and the field keeps its layer.
    int layer = engine::Layers::nameToLayer(layerName);
    if (combatFieldObj && layer >= 0) combatFieldObj->gameObject().setLayer(layer);
}

void CombatFieldManager::ResetField() {
    if (combatFieldObj) {
        rescueUnitLayers(*combatFieldObj);
        combatFieldObj->gameObject().destroy();
    }
    combatFieldObj = {};
    // With the key cleared, the same field can be loaded again; otherwise LoadFieldObject would
    // take it as already installed.
    curShipKey.clear();
}

}  // namespace features
