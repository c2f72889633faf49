/*
 * Turns the events of a figure's skeleton animation into sounds, particle bursts, callbacks and
 * pooled battle effects. The lists and bindings are filled first; start then calls Init, which
 * indexes the records by key, groups the bindings by event name and subscribes to the skeleton's
 * animation state. When an event fires, HandleAnimationStateEvent finds its bindings and passes
 * each to the play method of its kind, which looks up the record and runs it. The two effect kinds
 * share placeFor to choose a position from the unit, its target or their groups. The key maps hold
 * pointers into the lists, so changing a list calls for another Init before the next event.
 */
#include "features/battle/view/SpineEventHandler.h"

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"

namespace features {

namespace {

/// The unit a figure shows now, or null for a figure without one.
std::shared_ptr<CombatUnit> unitOf(CombatUnitView* view) {
    // The member unit is itself a callable that may be unset, so it is tested before the call
    // below.
    if (!view || !view->m_combatUnit || !view->m_combatUnit->unit) return nullptr;
    return view->m_combatUnit->unit();
}

// Origin and Here differ for an effect that is part of the figure: Origin moves it back to local
// zero, Here leaves it untouched. Skip means the effect does not play.
enum class Place { Origin, At, Here, Skip };

/// Where an effect aimed by target and point goes: the figure's origin, a point, where it already is, or nowhere.
std::pair<Place, engine::Vec3> placeFor(CombatUnitView* view, EffectTargetType target, EffectPos pos) {
    // Without a target kind no combat unit is needed, so a figure shown without one can still
    // place an effect on its own centre.
    if (target == EffectTargetType::None) {
        if (pos == EffectPos::center && view) return {Place::At, view->GetCenterPos()};
        return {Place::Origin, {}};
    }
    auto unit = unitOf(view);
    // With no unit there is neither a group nor a target to ask, so the effect falls back to the
    // figure itself.
    if (!unit) return {Place::Origin, {}};
    switch (target) {
        case EffectTargetType::AllyField:
            if (!unit->unit_group) return {Place::Here, {}};
            return {Place::At, unit->unit_group->GetGroupCenterPos()};
        case EffectTargetType::EnemyField: {
            // The enemy field is found through the unit's current target; with no target, or one
            // outside a group, the effect keeps its place.
            auto* t = unit->GetTargetUnit();
            if (!t || !t->unit_group) return {Place::Here, {}};
            return {Place::At, t->unit_group->GetGroupCenterPos()};
        }
        case EffectTargetType::Target:
        case EffectTargetType::Caster: {
            CombatUnit* who = target == EffectTargetType::Target ? unit->GetTargetUnit() : unit.get();
            // A missing or dead target or caster cancels the effect, whereas the field cases above
            // do not look at whether a unit lives.
            if (!who || !who->IsAlive()) return {Place::Skip, {}};
            // No point means the origin of the figure that owns the effect, even when the aim is
            // Target.
            if (pos == EffectPos::None) return {Place::Origin, {}};
            return {Place::At, who->GetFxPos(pos)};
        }
        default:
            return {Place::Origin, {}};
    }
}

}  // namespace

// ---- the reactions ----

void SoundData::PlaySound() {
    if (audioClip.empty()) {
        engine::Log::w("{} has No AudioClip. Check this out", key);
        return;
    }
    // The offset goes both ways around the base: 0.9 with an offset of 0.05 gives a pitch between
    // 0.85 and 0.95.
    float pitch = basePitch + engine::Random::current().range(-randomPitchOffset, randomPitchOffset);
    if (foundation::SoundManager::isInit()) {
        foundation::SoundManager::playEffectSound(audioClip, pitch);
        return;
    }
    // On its own (a figure shown outside the game) the figure plays the sound itself, at its source's pitch.
    auto* source = audioSource.tryGet();
    if (!source) return;
    source->clip = ResourceManager::loadSound(audioClip);
    if (source->clip) source->play();
}

void EffectData::PlayEffect(CombatUnitView* view) {
    auto* effect = effectSource.tryGet();
    if (!effect) {
        engine::Log::w("{} has No EffectSource. Check this out", key);
        return;
    }
    if (!startup::GameOptionManager::IsCombatFxOn()) return;
    // A burst still running is stopped so that play below starts it afresh. This happens before
    // the place is known, so an event whose target is dead also ends the burst of the event before
    // it.
    if (effect->isPlaying()) effect->stop(true, true);
    auto& obj = effect->gameObject();
    auto [place, at] = placeFor(view, effTarget, effPos);
    switch (place) {
        case Place::Skip:
            obj.setLocalPosition({0, 0, 0});
            return;
        case Place::Origin:
            // Origin is a local position and follows the figure, while At below is set as a
            // position from the battle field.
            obj.setLocalPosition({0, 0, 0});
            break;
        case Place::At:
            obj.setPosition(at);
            break;
        case Place::Here:
            break;
    }
    effect->play();
}

void FxPlayData::PlayEffect(CombatUnitView* view) {
    if (!startup::GameOptionManager::IsCombatFxOn()) return;
    if (!CombatEffectManager::isInit) {
        engine::Log::w("------CombatEffectManager.isInit is False------");
        return;
    }
    auto [place, at] = placeFor(view, effTarget, effPos);
    // Skip has to be handled before the fallback below, which would otherwise give a cancelled
    // effect a position and play it.
    if (place == Place::Skip) return;
    // A pooled effect has no place of its own: without a point it plays at the world's origin.
    if (place != Place::At) at = {0, 0, 0};
    auto unit = unitOf(view);
    // The effect takes the attribute of the figure's own unit, even when it is placed on the
    // target; without a unit or its info it is NONE.
    auto attribute = unit && unit->unit_info ? unit->info().m_unitAttribute : foundation::Attribute::NONE;
    CombatEffectManager::PlayFx(fxResKey, at, 1, CombatUnitDir::right, attribute, nullptr);
}

// ---- the handler ----

SpineEventHandler& SpineEventHandler::AttachToFigure(engine::GameObject& root, const engine::SkeletonData& data) {
    // An existing handler is reused and its lists are replaced, so the maps have to be rebuilt by
    // Init before the new records can be used.
    auto& handler = root.getOrAddComponent<SpineEventHandler>();
    handler.m_soundDataList = {{"step", {}, "sound/battle/step.wav", 1.0f, 0.1f},
                               {"land", {}, "sound/battle/land.wav", 0.9f, 0.05f}};
    // The sparks are part of the figure: a short burst that the effect places on the caster's centre.
    auto sparks = engine::GameObject::create("fx_cast", &root);
    auto& burst = sparks->addComponent<engine::ParticleSystem>();
    burst.loop = false;
    burst.playOnAwake = false;
    burst.duration = 0.3f;
    // With a rate of zero, particles come from the burst list alone.
    burst.rateOverTime = 0;
    burst.bursts = {{0, 14}};
    burst.startLifetime = {0.3f, 0.5f};
    burst.startSpeed = {120, 220};
    burst.startSize = {6, 12};
    burst.coneAngle = 180;
    burst.startColor = engine::Color::hex(0xffd65c);
    burst.colorTo = {1, 1, 1, 0};
    burst.stop(true, true);  // it may have started as it was added
    handler.m_effectDataList = {
        {"cast", burst.handle<engine::ParticleSystem>(), EffectTargetType::Caster, EffectPos::center}};
    handler.m_dataList.clear();
    // Each row gives the event name, the kind of reaction and the record's key. The last two must
    // agree with the lists above: "entrance_end" plays the sound record "land". Rows for events
    // the skeleton lacks are dropped below, so Init has nothing to warn about.
    const HandleData bindings[] = {{"step", HandleType::Sound, "step"},
                                   {"entrance_end", HandleType::Sound, "land"},
                                   {"skill_eff", HandleType::Effect, "cast"}};
    for (auto& b : bindings)
        if (data.findEvent(b.eventName) >= 0) handler.m_dataList.push_back(b);
    return handler;
}

void SpineEventHandler::start() {
    // A figure shown on its own, before the game's scenes are up, plays its sounds itself.
    if (!foundation::SceneManager::isInit()) {
        // Test mode and its source must be set before Init, which copies the source into the sound
        // records.
        m_isTestMode = true;
        m_testAudioSource = gameObject().getOrAddComponent<engine::AudioSource>().handle<engine::AudioSource>();
    }
    Init();
}

// The listeners capture this component, so they must be gone before it is.
void SpineEventHandler::onDestroy() { unsubscribe(); }

void SpineEventHandler::unsubscribe() {
    if (auto* spine = m_targetSpine.tryGet()) {
        if (_rebuildId >= 0) spine->onRebuild.remove(_rebuildId);
        // The listener id is valid only for the state that issued it. After a rebuild the skeleton
        // has another state, where the same number could belong to a different listener, so the
        // remove is done only if the two states match.
        if (auto state = spine->stateRef(); state && _listenId >= 0 && state == _listenedState.lock())
            state->onEvent.remove(_listenId);
    }
    _listenId = _rebuildId = -1;
    _listenedState.reset();
}

void SpineEventHandler::Init() {
    // Runs first, while m_targetSpine still names the old skeleton. Without it a second Init would
    // leave two listeners and each event would react twice.
    unsubscribe();
    m_targetUnitView = {};
    if (auto* view = gameObject().getComponent<CombatUnitView>()) m_targetUnitView = view->handle<CombatUnitView>();
    auto* spine = gameObject().getComponentInChildren<engine::SkeletonAnimation>(true);
    if (!spine) return;
    m_targetSpine = spine->handle<engine::SkeletonAnimation>();
    if (!spine->valid() && !spine->initialize(false)) return;
    if (!spine->valid()) return;

    // Maps each key to the address of its record in the list. emplace does not overwrite, so with
    // two records "step" the first stays and the second is reported.
    auto keyed = [this](auto& list, auto& dict, const char* kind) {
        dict.clear();
        for (auto& record : list)
            if (!dict.emplace(record.key, &record).second)
                engine::Log::w("{}::{} is a second {} of that key; the first is kept", gameObject().name(), record.key,
                               kind);
    };
    if (m_isTestMode)
        for (auto& sound : m_soundDataList) sound.audioSource = m_testAudioSource;
    keyed(m_soundDataList, m_soundDict, "sound");
    keyed(m_funcDataList, m_funcDict, "callback");
    keyed(m_effectDataList, m_effectDict, "effect");
    keyed(m_fxPlayDataList, m_fxDataDict, "pooled effect");

    auto state = spine->stateRef();
    // Kept as a weak reference: the handler can recognise the state later without keeping it
    // alive.
    _listenedState = state;
    _listenId = state->onEvent.add(
        [this](engine::TrackEntry& entry, const engine::EventKey& key) { HandleAnimationStateEvent(entry, key); });
    // A rebuilt skeleton comes with a new animation state: listen to that one.
    _rebuildId = spine->onRebuild.add([this](engine::SkeletonAnimation&) {
        // A rebuild that kept the state needs nothing. Otherwise Init removes this very listener
        // and adds a new one, so the call stands last.
        if (_listenedState.lock() != m_targetSpine->stateRef()) Init();
    });

    m_handleDataDict.clear();
    const auto& data = spine->state().data();
    for (auto& binding : m_dataList) {
        if (data.findEvent(binding.eventName) < 0) {
            engine::Log::w("{}::{} is Invalid Event Name!!", gameObject().name(), binding.eventName);
            continue;
        }
        // One event can carry several bindings; they run in the order of m_dataList.
        m_handleDataDict[binding.eventName].push_back(binding);
    }
}

void SpineEventHandler::HandleAnimationStateEvent(engine::TrackEntry&, const engine::EventKey& key) {
    auto* view = m_targetUnitView.tryGet();
    // A dummy figure stays silent, while a figure with no view at all still reacts.
    if (view && view->isDummy) return;
    auto* spine = m_targetSpine.tryGet();
    if (!spine || !spine->valid()) return;
    const auto& events = spine->state().data().events;
    // The key holds an index into the skeleton's event list, so it is range-checked before it is
    // turned into a name.
    if (key.event < 0 || key.event >= static_cast<int>(events.size())) return;
    const std::string& name = events[static_cast<size_t>(key.event)].name;
    if (logDebugMessage) engine::Log::i("Event fired! {}", name);
    auto it = m_handleDataDict.find(name);
    if (it == m_handleDataDict.end()) return;
    // A reaction may rebuild the maps (a callback that swaps the skeleton): run over a copy.
    auto bindings = it->second;
    // Each play method looks its record up again by key, so the copied bindings find the current
    // records even if an earlier reaction ran Init.
    for (auto& binding : bindings) {
        switch (binding.handleType) {
            case HandleType::Sound:
                SoundPlay(binding);
                break;
            case HandleType::Effect:
                EffectPlay(binding);
                break;
            case HandleType::Action:
                FuncCall(binding);
                break;
            case HandleType::FX:
                FxPlay(binding);
                break;
            // None and TMP_HitTiming end here and do nothing.
            default:
                break;
        }
    }
}

void SpineEventHandler::SoundPlay(const HandleData& data) {
    // Data keys are not checked in Init, so a binding with an unknown key is reported here at each
    // event.
    auto it = m_soundDict.find(data.dataKey);
    if (it == m_soundDict.end()) {
        engine::Log::w("{}::{} is Invalid Sound Data Key.", gameObject().name(), data.dataKey);
        return;
    }
    it->second->PlaySound();
}

void SpineEventHandler::EffectPlay(const HandleData& data) {
    auto it = m_effectDict.find(data.dataKey);
    if (it == m_effectDict.end()) {
        engine::Log::w("{}::{} is Invalid Effect Data Key.", gameObject().name(), data.dataKey);
        return;
    }
    // The view may be null; placeFor accepts that.
    it->second->PlayEffect(m_targetUnitView.tryGet());
}

void SpineEventHandler::FuncCall(const HandleData& data) {
    auto it = m_funcDict.find(data.dataKey);
    if (it == m_funcDict.end()) {
        engine::Log::w("{}::{} is Invalid Func Data Key.", gameObject().name(), data.dataKey);
        return;
    }
    // Copied because a callback may replace the lists and with them the record being read. Empty
    // functions are skipped, since calling one would throw.
    auto callbacks = it->second->act;
    for (auto& call : callbacks)
        if (call) call();
}

void SpineEventHandler::FxPlay(const HandleData& data) {
    auto it = m_fxDataDict.find(data.dataKey);
    if (it == m_fxDataDict.end()) {
        engine::Log::w("{}::{} is Invalid FxPlay Fx Data Key.", gameObject().name(), data.dataKey);
        return;
    }
    it->second->PlayEffect(m_targetUnitView.tryGet());
}

}  // namespace features
