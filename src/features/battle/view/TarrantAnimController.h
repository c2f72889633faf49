#pragma once
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/core/CommonEnum.h"

namespace engine {
class Animator;
class AnimationState;
class GameObject;
class SkeletonAnimation;
struct AnimatorStateInfo;
struct TrackEntry;
struct EventKey;
}  // namespace engine

namespace features {

/// Whether an animator state is a plain one, an attack or a skill.
ENUM(AnimType, int, None = 0, Attack = 1, Skill = 2)

/// Turns the states of a battle figure's animator into skeleton animations, and the skeleton's "atk_eff" and
/// "skill_eff" events back into blows: a unit's attack lands when its swing reaches the blow, never on a timer, and
/// its next swing waits until the animator has left "attack". Captains and some bosses derive from it.
class TarrantAnimController : public engine::Component {
    COMPONENT(TarrantAnimController)
public:
    /// A particle effect of the figure, started by a skeleton event and, with a bone, carried along by it.
    struct fxSystem {
        engine::Handle<engine::GameObject> fx;
        std::string followbone;
        std::string followevent;
    };
    using AnimationEventHandler = std::function<void()>;
    using SpineAnimEventHandler = std::function<void()>;

    static const std::array<std::string, 10> stateArr;
    static const std::vector<std::string> idleAnimList, attackAnimList, skillAnimList;

    std::vector<fxSystem> atkFX, skillFX;
    std::vector<engine::Handle<engine::GameObject>> accFxList;
    bool isGeneral = false;

    std::string curState = "idle";
    AnimType curAnimType = AnimType::None;
    std::array<std::string, 3> curAnim;
    bool isInit = false;
    /// The hash of the animator's "atk_spd" parameter, found once.
    int AtkSpdKey = 0;
    foundation::Role m_unitRole = foundation::Role::NONE;
    std::function<void()> atkEffAction, skillEffAction;

    virtual void init();
    void InitSpine();
    /// After the figure's skeleton was rebuilt (a captain dressed anew): listens to the new tracks.
    void RebindSpineAfterInitialize();
    bool hasAnimation(std::string_view name) const;

    /// Told by the animator each time it enters a state.
    virtual void SetEnterState(int hashKey, AnimType animType);
    virtual bool IsAttackable() const { return curState != "attack" && curState != "skill"; }
    virtual bool IsIdle() const { return curState == "idle"; }
    virtual bool IsMove() const { return curState == "move"; }
    virtual bool IsAttack() const { return curState == "attack"; }
    virtual bool IsSkill() const { return curState == "skill"; }
    virtual bool IsDead() const { return curState == "dead"; }
    virtual bool IsDamaged() const { return curState == "damage"; }
    virtual bool IsSleep() const { return curState == "sleep"; }
    virtual bool IsStun() const { return curState == "stun"; }
    virtual bool IsPetrification() const { return curState == "petrification"; }
    virtual bool IsWinningPose() const { return curState == "winning_pose"; }
    virtual void Idle();
    virtual void Move();
    virtual void Attack();
    virtual void StopAttack();
    virtual void Skill();
    void StopSkill();
    void Dead();
    void Damage();
    void PlayStun();
    void PlaySleep();
    void PlayPetrification();
    void PlayWinningPose();

    void UpdateAtkSpd(float speed);
    void PlayLoopAnimation(int track, const std::string& name, float speed);
    void PlayOneAnimation(int track, const std::string& name, float speed, bool loop);
    void PlayWinningAnimation(int track, const std::string& name, float speed);
    void PlayShockAnimation(int track, float speed);
    /// The figure holds its setup pose until its next state.
    void ResetAnim();
    std::string GetCurAnimName(int track) const;

    void AtkEff();
    void SkillEff();
    void ShowAccFx(bool on);
    void SetUnitRole(foundation::Role role) { m_unitRole = role; }
    void RegisterAnimEventHandler(AnimationEventHandler handler) { animEventHandler = std::move(handler); }
    void AnimEventListener();
    void RegisterBossDeadBombEvent(SpineAnimEventHandler h) { bossDeadBombEvent = std::move(h); }
    void RegisterBossDeadEndEvent(SpineAnimEventHandler h) { bossDeadEndEvent = std::move(h); }
    void BossDeadBombEventHandler();
    void BossDeadEndEventHandler();

    engine::SkeletonAnimation* skeletonAnimation() const { return _skeleton; }
    engine::Animator* animator() const { return _animator; }

    /// Clip events of the figure's animator arrive here by name.
    bool onMessage(std::string_view message, const std::string& argument) override;

protected:
    void update() override;
    float animatorSpeed() const;

private:
    void subscribe();
    void unsubscribe();
    void onTrackStart();
    void onTrackComplete();
    void onTrackEvent(const std::string& name);

    engine::SkeletonAnimation* _skeleton = nullptr;
    engine::AnimationState* skeletonState = nullptr;
    engine::Animator* _animator = nullptr;
    std::unordered_map<int, std::string> nameHashMap;
    int _startId = -1, _completeId = -1, _eventId = -1;
    AnimationEventHandler animEventHandler;
    SpineAnimEventHandler bossDeadBombEvent, bossDeadEndEvent;
};

}  // namespace features
