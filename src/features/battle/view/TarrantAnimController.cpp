/*
 * Plays the skeleton clip that matches each state of a figure's animator, and reports the end of
 * attack and skill clips back to the animator as triggers. init finds the skeleton and animator,
 * prepares the effect records and attaches the hook that calls SetEnterState; InitSpine then
 * subscribes to the animation state. curAnim keeps the last requested name per track, which stops
 * a repeated request from restarting its clip. Events on the skeleton run the attack and skill
 * callbacks and start the particles bound to them. skeletonState is a plain pointer into the
 * skeleton, so RebindSpineAfterInitialize must run after the skeleton is initialized again.
 */
#include "features/battle/view/TarrantAnimController.h"

#include <algorithm>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/StateMachineController.h"
#include "foundation/core/ZUtil.h"

namespace features {

// These names are hashed in InitSpine and compared with the hashes the animator reports, so they
// must equal its state names exactly. They are not always clip names: "winning_pose" plays the
// clip "promote".
const std::array<std::string, 10> TarrantAnimController::stateArr = {
    "idle", "move", "attack", "skill", "dead", "stun", "petrification", "sleep", "damage", "winning_pose"};
const std::vector<std::string> TarrantAnimController::idleAnimList = {"idle", "bsk_idle"};
// When one of these clips completes on track 0, onTrackComplete ends the attack; an attack clip
// not listed here would raise no attackOff there.
const std::vector<std::string> TarrantAnimController::attackAnimList = {"attack", "bsk_attack", "bsk_attack2"};
const std::vector<std::string> TarrantAnimController::skillAnimList = {"skill", "skill_tanker", "skill_meleedealer",
                                                                       "skill_rangedealer", "skill_supporter"};

namespace {
bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
// Gives null for an empty handle as well as for an object without particles, so callers need a
// single test.
engine::ParticleSystem* particlesOf(const engine::Handle<engine::GameObject>& fx) {
    return fx ? fx->getComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}
}  // namespace

// Reached from update, from the hook's first state and from a rebind, whichever comes first; later
// calls return at once.
void TarrantAnimController::init() {
    if (isInit) return;
    _skeleton = gameObject().getComponent<engine::SkeletonAnimation>();
    _animator = gameObject().getComponent<engine::Animator>();
    if (_skeleton && !_skeleton->valid() && _skeleton->skeletonData) _skeleton->initialize();
    // Stays null without a valid skeleton; the play methods test it and then do nothing.
    skeletonState = _skeleton && _skeleton->valid() ? &_skeleton->state() : nullptr;
    for (auto* list : {&atkFX, &skillFX}) {
        for (auto& rec : *list) {
            if (!rec.fx) continue;
            // The particles are held stopped until onTrackEvent sees the record's event.
            if (auto* ps = particlesOf(rec.fx)) ps->stop(true, false);
            if (rec.followbone.empty() || !_skeleton || !_skeleton->valid()) continue;
            // A bone the skeleton does not have leaves the effect where it is, with no follower
            // added.
            if (_skeleton->skeletonData->findBone(rec.followbone) < 0) continue;
            auto& follower = rec.fx->getOrAddComponent<engine::BoneFollower>();
            follower.skeleton = _skeleton->handle<engine::SkeletonAnimation>();
            follower.boneName = rec.followbone;
        }
    }
    // The animator's states reach this controller through their hook.
    if (_animator) gameObject().getOrAddComponent<StateMachineController>().Attach();
    // The flag below is set last, once the state is subscribed and the name map is filled.
    InitSpine();
    isInit = true;
}

void TarrantAnimController::InitSpine() {
    // Adds listeners without removing earlier ones, so a caller must first have unsubscribed or
    // moved to a new state; otherwise each callback would run twice.
    subscribe();
    nameHashMap.clear();
    for (auto& name : stateArr) nameHashMap[engine::Animator::stringToHash(name)] = name;
    curState = "idle";
    AtkSpdKey = engine::Animator::stringToHash("atk_spd");
    if (skeletonState) {
        // A mix time of zero makes an attack or skill cut in from idle without blending. The way
        // back to idle is not set here. Clips the skeleton lacks are left out.
        for (const char* to :
             {"skill", "skill_meleedealer", "skill_rangedealer", "skill_supporter", "skill_tanker", "attack"})
            if (hasAnimation(to)) skeletonState->setMix("idle", to, 0);
        bool d = hasAnimation("damage"), d2 = hasAnimation("damage2");
        // Hits come and go quickly in both directions, so each pair is set both ways. With both
        // damage clips that is three pairs and six calls; with "damage" alone it is one pair and
        // two calls.
        auto both = [&](const char* a, const char* b) {
            skeletonState->setMix(a, b, 0);
            skeletonState->setMix(b, a, 0);
        };
        if (d) both("idle", "damage");
        if (d && d2) both("damage", "damage2");
        if (d2) both("idle", "damage2");
    }
}

void TarrantAnimController::subscribe() {
    if (!skeletonState) return;
    _startId = skeletonState->onStart.add(*this, [this](engine::TrackEntry&) { onTrackStart(); });
    _completeId = skeletonState->onComplete.add(*this, [this](engine::TrackEntry&) { onTrackComplete(); });
    _eventId = skeletonState->onEvent.add(*this, [this](engine::TrackEntry&, const engine::EventKey& key) {
        const auto& events = skeletonState->data().events;
        // The key holds an index into the skeleton's event list; out of range it is ignored.
        if (key.event >= 0 && key.event < static_cast<int>(events.size())) onTrackEvent(events[key.event].name);
    });
}

void TarrantAnimController::unsubscribe() {
    // This uses the pointer, so the state must still be alive when it is called.
    if (!skeletonState) return;
    skeletonState->onStart.remove(_startId);
    skeletonState->onComplete.remove(_completeId);
    skeletonState->onEvent.remove(_eventId);
    _startId = _completeId = _eventId = -1;
}

void TarrantAnimController::RebindSpineAfterInitialize() {
    // The old state may already be gone with the old skeleton; removing by id from a live one is enough.
    if (skeletonState && _skeleton && _skeleton->valid() && &_skeleton->state() == skeletonState) unsubscribe();
    // Repeated for the case where unsubscribe was skipped: ids of a state that is gone must not be
    // used on the new one.
    _startId = _completeId = _eventId = -1;
    _skeleton = gameObject().getComponent<engine::SkeletonAnimation>();
    _animator = gameObject().getComponent<engine::Animator>();
    if (!_skeleton || !_skeleton->valid()) {
        skeletonState = nullptr;
        return;
    }
    // The new state plays nothing yet. With the old names kept, a request for the same clip would
    // be taken as already playing and dropped.
    curAnim = {};
    if (isInit) {
        skeletonState = &_skeleton->state();
        InitSpine();
    } else {
        init();
    }
    // Triggers raised for the old skeleton are dropped, so they cannot start or end an attack or
    // skill on the new one.
    if (_animator)
        for (const char* t : {"attackOn", "attackOff", "skillOn", "skillOff"}) _animator->resetTrigger(t);
}

bool TarrantAnimController::hasAnimation(std::string_view name) const {
    return _skeleton && _skeleton->valid() && _skeleton->hasAnimation(name);
}

void TarrantAnimController::SetEnterState(int hashKey, AnimType animType) {
    auto it = nameHashMap.find(hashKey);
    // A state whose name is not in stateArr changes nothing: the clip and curState stay as they
    // were.
    if (it == nameHashMap.end()) return;
    // State and type are stored before the tests below, which take no arguments and so depend on
    // what the controller holds. The first test that matches decides the clip.
    curState = it->second;
    curAnimType = animType;
    if (IsIdle())
        Idle();
    else if (IsMove())
        Move();
    else if (IsAttack())
        Attack();
    else if (IsSkill())
        Skill();
    else if (IsDead())
        Dead();
    else if (IsDamaged())
        Damage();
    else if (IsStun())
        PlayStun();
    else if (IsSleep())
        PlaySleep();
    else if (IsPetrification())
        PlayPetrification();
    else if (IsWinningPose())
        PlayWinningPose();
}

float TarrantAnimController::animatorSpeed() const {
    // An animator without the parameter gives normal speed. The value becomes the clip's time
    // scale, so 1.5 plays an attack one and a half times as fast.
    return _animator && _animator->hasParameter("atk_spd") ? _animator->getFloat(AtkSpdKey) : 1.f;
}

void TarrantAnimController::Idle() { PlayLoopAnimation(0, isGeneral ? "idle_general" : "idle", 1); }
void TarrantAnimController::Move() { PlayLoopAnimation(0, isGeneral ? "move_general" : "move", 1); }
// Not looped, so its completion marks the end of the attack and lets onTrackComplete raise
// attackOff.
void TarrantAnimController::Attack() { PlayOneAnimation(0, "attack", animatorSpeed(), false); }
void TarrantAnimController::Skill() { PlayOneAnimation(0, "skill", animatorSpeed(), false); }
// A figure without a death clip asks for "damage", which PlayOneAnimation may turn into "damage2".
void TarrantAnimController::Dead() { PlayOneAnimation(0, hasAnimation("dead") ? "dead" : "damage", 1, false); }
void TarrantAnimController::Damage() {
    if (hasAnimation("damage")) PlayOneAnimation(0, "damage", 1, false);
}
void TarrantAnimController::PlayStun() {
    // Tested here so that a figure without this clip keeps its current one quietly;
    // PlayLoopAnimation would log a warning.
    if (hasAnimation("stun")) PlayLoopAnimation(0, "stun", 1);
}
void TarrantAnimController::PlaySleep() {
    if (hasAnimation("sleep")) PlayLoopAnimation(0, "sleep", 1);
}
void TarrantAnimController::PlayPetrification() {
    if (hasAnimation("petrification")) PlayLoopAnimation(0, "petrification", 1);
}
void TarrantAnimController::PlayWinningPose() {
    if (hasAnimation("promote")) PlayWinningAnimation(0, "promote", 1);
}

void TarrantAnimController::StopAttack() {
    if (!_animator) return;
    // attackOff is raised only during an attack, since a trigger nobody consumes would stay
    // pending and could cut a later one short. attackOn is reset in either case, so a waiting
    // attack does not start.
    if (IsAttack()) _animator->setTrigger("attackOff");
    _animator->resetTrigger("attackOn");
}

void TarrantAnimController::StopSkill() {
    if (!_animator) return;
    // Same rule as in StopAttack, with the skill triggers.
    if (IsSkill()) _animator->setTrigger("skillOff");
    _animator->resetTrigger("skillOn");
}

void TarrantAnimController::UpdateAtkSpd(float speed) {
    // Set every frame: through the hash, and silently where the figure's animator has no such parameter.
    if (_animator) _animator->setFloat(AtkSpdKey, speed);
}

void TarrantAnimController::PlayLoopAnimation(int track, const std::string& name, float speed) {
    // The range test must come before curAnim is read, as it has slots for tracks 0 to 2. A loop
    // already requested goes on without a restart.
    if (!skeletonState || track < 0 || track >= 3 || curAnim[track] == name) return;
    if (!hasAnimation(name)) {
        engine::Log::w("[TarrantAnimController] {} has no animation {}", gameObject().name(), name);
        return;
    }
    skeletonState->setAnimation(track, name, true).timeScale = speed;
    // Recorded only after the clip was set, so a request that failed can be tried again.
    curAnim[track] = name;
}

void TarrantAnimController::PlayOneAnimation(int track, const std::string& name, float speed, bool loop) {
    // A finished clip still counts as the current one: a second "attack" plays only after another
    // name was recorded, for example "idle", or after ResetAnim.
    if (!skeletonState || track < 0 || track >= 3 || curAnim[track] == name) return;
    std::string key = name;
    if (name == "damage") key = foundation::ZUtil::isHit(0.5f) ? "damage" : "damage2";
    // Checks the variant that was picked, not the name asked for; if it is missing, the current
    // clip and curAnim stay unchanged.
    if (!hasAnimation(key)) return;
    skeletonState->setAnimation(track, key, loop).timeScale = speed;
    curAnim[track] = name;  // "damage" is what was asked for, even while "damage2" plays
}

void TarrantAnimController::PlayWinningAnimation(int track, const std::string& name, float speed) {
    if (!skeletonState || track < 0 || track >= 3 || curAnim[track] == name || !hasAnimation("promote")) return;
    skeletonState->setAnimation(0, "promote", false).timeScale = speed;
    // Queued twice behind the first, so the clip runs three times in all and then ends. The given
    // speed is set on the first run.
    skeletonState->addAnimation(0, "promote", false);
    skeletonState->addAnimation(0, "promote", false);
    curAnim[track] = name;
}

void TarrantAnimController::PlayShockAnimation(int track, float speed) {
    // The object's own name is recorded in place of a clip name, so a repeated call is ignored
    // until another request overwrites it.
    const std::string& marker = gameObject().name();
    if (!skeletonState || track < 0 || track >= 3 || curAnim[track] == marker) return;
    if (!hasAnimation("shock")) {
        engine::Log::w("{} has no animation like shock", marker);
        return;
    }
    skeletonState->setAnimation(0, "shock", true).timeScale = speed;
    curAnim[track] = marker;
}

void TarrantAnimController::ResetAnim() {
    if (!skeletonState) return;
    // Forgetting the name lets the next request through, even for the clip that was just playing.
    curAnim[0].clear();
    skeletonState->setEmptyAnimation(0, 0);
}

std::string TarrantAnimController::GetCurAnimName(int track) const {
    // Asks the skeleton what really plays, unlike curAnim: during the second hit clip this gives
    // "damage2" while curAnim holds "damage". An empty track or empty animation gives an empty
    // string.
    auto* entry = skeletonState ? skeletonState->current(track) : nullptr;
    return entry && entry->animation && !entry->isEmpty() ? entry->animationName() : std::string();
}

void TarrantAnimController::AtkEff() {
    if (atkEffAction) atkEffAction();
}
void TarrantAnimController::SkillEff() {
    if (skillEffAction) skillEffAction();
}

void TarrantAnimController::ShowAccFx(bool on) {
    for (auto& fx : accFxList)
        if (fx) fx->setActive(on);
}

void TarrantAnimController::AnimEventListener() {
    if (animEventHandler)
        animEventHandler();
    else
        engine::Log::i("AnimationEventHandler is NULL");
}
void TarrantAnimController::BossDeadBombEventHandler() {
    if (bossDeadBombEvent) bossDeadBombEvent();
}
void TarrantAnimController::BossDeadEndEventHandler() {
    if (bossDeadEndEvent) bossDeadEndEvent();
}

// Maps a message's name to its handler; the result tells the sender whether the name was known
// here.
bool TarrantAnimController::onMessage(std::string_view message, const std::string&) {
    if (message == "AnimEventListener")
        AnimEventListener();
    else if (message == "BossDeadBombEventHandler")
        BossDeadBombEventHandler();
    else if (message == "BossDeadEndEventHandler")
        BossDeadEndEventHandler();
    else
        return false;
    return true;
}

void TarrantAnimController::update() {
    // Covers a figure that no other path has set up by its first update.
    if (!isInit) init();
}

void TarrantAnimController::onTrackStart() {
    // Applies to any clip that starts while the figure is dead, so triggers raised in the meantime
    // are cleared too.
    if (!IsDead() || !_animator) return;
    // Nothing may swing behind a death.
    for (const char* t : {"attackOff", "attackOn", "skillOff", "skillOn"}) _animator->resetTrigger(t);
    _animator->setBool("move", false);
}

void TarrantAnimController::onTrackComplete() {
    if (!_animator) return;
    // Loops complete as well, but "idle" or "move" is in neither list and raises nothing. The end
    // of "skill_tanker" raises skillOff and drops a waiting skillOn.
    std::string now = GetCurAnimName(0);
    if (contains(attackAnimList, now)) {
        _animator->setTrigger("attackOff");
        _animator->resetTrigger("attackOn");
    } else if (contains(skillAnimList, now)) {
        _animator->setTrigger("skillOff");
        _animator->resetTrigger("skillOn");
    }
}

void TarrantAnimController::onTrackEvent(const std::string& name) {
    // The callback runs before the particles. The two are independent: a record whose followevent
    // is "atk_eff" plays in addition to the callback, and both lists are searched for any event
    // name.
    if (name == "atk_eff") AtkEff();
    if (name == "skill_eff") SkillEff();
    for (auto* list : {&atkFX, &skillFX})
        for (auto& rec : *list)
            if (rec.followevent == name && rec.fx)
                if (auto* ps = particlesOf(rec.fx)) ps->play();
}

}  // namespace features
