#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/CommonEnum.h"

namespace engine {
class Animator;
struct AnimatorController;
class GameObject;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

namespace features {

class CombatUnit;
class TarrantAnimController;

/// What a figure needs of the unit it shows: its kind, role and size, and the calls by which the figure's swings
/// land. The battle fills it when it binds a unit; a figure keeps it after the unit is gone, so every call is
/// checked through `alive`.
struct CombatUnitViewTarget {
    CombatUnitType unitType = CombatUnitType::none;
    foundation::Role role = foundation::Role::NONE;
    float scale = 1;
    std::function<void()> doNormalAttack, doSkill, becomeIdle;
    std::function<float()> atkSpdRatio;
    std::function<bool()> alive;
    /// The unit itself, for the figure's own effects that aim at it, its target or its side; null once gone.
    std::function<std::shared_ptr<CombatUnit>()> unit;
    bool isCaptain() const {
        return unitType == CombatUnitType::player_captain || unitType == CombatUnitType::enemy_captain;
    }
    bool isHero() const {
        return unitType == CombatUnitType::hero || unitType == CombatUnitType::enemy_souldungeon ||
               unitType == CombatUnitType::enemy_hero || unitType == CombatUnitType::enemy_promote;
    }
};

/// The figure of one battle unit: a skeleton child with its animator and controller, and the anchors of its
/// overhead bar and hit effects. Figures are kept in pools by resource key and bound to units as they enter; the
/// battle drives them with triggers and flags, and the figure tells the unit when a swing lands.
class CombatUnitView : public engine::Component {
    COMPONENT(CombatUnitView)
public:
    /// The animator layer each kind of unit plays on; kinds without one leave every layer silent.
    static const std::unordered_map<CombatUnitType, std::string> _animatorLayerDict;
    static std::optional<std::string> AnimatorLayer(CombatUnitType type);
    /// The idle figures by resource key; emptied when the battle scene goes.
    static inline std::unordered_map<std::string, std::deque<engine::Handle<CombatUnitView>>> viewInstanceDict;
    /// The sorting layer of a kind's figure: big foes stand behind the crew.
    static std::string SortingLayerOf(CombatUnitType type);
    /// Kinds that wait for their entry animation's clip event before they fight.
    static bool EntersOnClipEvent(CombatUnitType type);
    /// Kinds whose animator is started with "init" (monsters also get their entry speed first).
    static bool StartsWithInit(CombatUnitType type);

    /// Builds a figure: root, skeleton child with animator and controller, and its two anchors.
    /// A captain's figure carries the captain's animation controller, which plays the skill of the captain's role;
    /// a kind with a controller of its own (`ControllerMakers`) gets that one.
    static std::shared_ptr<engine::GameObject> Create(const std::string& resKey,
                                                      std::shared_ptr<const engine::SkeletonData> skeleton,
                                                      std::shared_ptr<const engine::AnimatorController> controller,
                                                      engine::GameObject* parent = nullptr, bool captain = false,
                                                      CombatUnitType type = CombatUnitType::none);
    /// Kinds of unit whose figure plays through a controller of their own, added to the skeleton object; their
    /// figures are pooled apart from other kinds' figures of the same skeleton (`PoolKey`).
    using ControllerMaker = TarrantAnimController& (*)(engine::GameObject& spine);
    static inline std::unordered_map<CombatUnitType, ControllerMaker> ControllerMakers;
    static std::string PoolKey(const std::string& resKey, CombatUnitType type);

    // The pools, by resource key.
    static CombatUnitView* GetEntryFromQueue(const std::string& resKey);
    static bool CheckNeedToLoad(const std::string& resKey);
    /// Makes one figure for each key that has none idle, one key at a time, before a group is built.
    static engine::Routine CheckAndPrepare(std::vector<std::string> resKeys);
    static void ReturnToEntryQueue(CombatUnitView& view);
    static size_t PooledCount(const std::string& resKey);
    static void ClearPools();

    bool isDummy = true;
    std::string m_resKey;
    std::string m_captainSkeletonKey;
    int viewIdentifier = 0;
    std::shared_ptr<CombatUnitViewTarget> m_combatUnit;
    engine::Handle<engine::GameObject> m_spineObj, m_uiTransform, m_centerTransform;
    /// The skeleton child's renderer and controller, taken when the figure is made.
    engine::Handle<engine::SkeletonAnimation> m_meshRenderer;
    engine::Handle<TarrantAnimController> m_tarrantAnimController;
    std::string m_initSound;
    engine::Vec3 m_scale{1, 1, 1};
    engine::Vec2 m_dirScale{1, 1};
    engine::Vec2 bound{};

    TarrantAnimController* controller() const;
    engine::Animator* animator() const;
    engine::SkeletonAnimation* skeleton() const;

    void SetUnit(std::shared_ptr<CombatUnitViewTarget> unit);
    void SetUnitRole();
    void SetPosition(float x, float y, float z);
    void SetDir(int direction);
    int PlayAnim(const std::string& key, bool loop, float speed);
    void PlaySpineAnimator(const std::string& key);
    /// Sets an animation on the skeleton directly, looping, past the animator.
    void PlayAnim(const std::string& key);
    void PlayHitAnimation(bool useHitAnim, float shakePower);
    void SetStunState(bool on);
    void SetSleepState(bool on);
    void SetPetrificationState(bool on);
    void SetDieState(bool on);
    void PlayRevive() { SetDieState(false); }
    void PlayDie(bool usingDieAnim);
    void StopAction();

    float GetBoundX(float ratio) const;
    float GetBoundY(float ratio) const;
    engine::Vec3 GetCenterPos() const;
    engine::Vec3 GetUIPos() const;
    engine::Vec3 GetHitPos() const;
    engine::Vec3 GetDmgTxtPos(CombatUnitType type, int index, bool isCrit) const;

protected:
    void update() override;
    void onDestroy() override;

private:
    void InitTarrantAnimController();
    void InitMeshRenderer(CombatUnitType type);
    void InitSpineAnimator(CombatUnitType type);
    void SetEventAction();
    void ProcAttack();
    void ProcSkill();
    engine::Vec3 anchorOr(const engine::Handle<engine::GameObject>& anchor) const;
    bool bound_() const { return m_combatUnit && (!m_combatUnit->alive || m_combatUnit->alive()); }
};

/// A grey copy of a fallen figure thrown off the field, spinning as it falls.
class CombatUnitRagdoll : public engine::Component {
    COMPONENT(CombatUnitRagdoll)
public:
    static CombatUnitRagdoll* DropRagdoll(const CombatUnitView& view, const std::string& skeletonKey,
                                          const std::string& skinKey);
    /// The next idle ragdoll, shown; the pool makes `MAKE_COUNT` from the template when it runs dry. Null when the
    /// template is missing.
    static CombatUnitRagdoll* GetRagdollFromEntry();
    static constexpr const char* TEMPLATE = "Combat/unit_ragdoll_prefab";
    static constexpr int MAKE_COUNT = 1;
    /// Idle ragdolls.
    static inline std::deque<engine::Handle<CombatUnitRagdoll>> ragdollQueue;
    static void ReturnToEntry(CombatUnitRagdoll& ragdoll);
    static void ClearPool();

    engine::Handle<engine::SkeletonAnimation> mesh_renderer;
    engine::Vec3 end_pos{};
    float max_spd = 30, cur_spd = 0, acc_spd = 10, spin_spd = 90;
    std::string cur_key, skin_key = "default";

    void InitRagdoll(const CombatUnitView& view, const std::string& skeletonKey, const std::string& skinKey);

protected:
    void update() override;
};

}  // namespace features
