#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "features/battle/data/BattleEnums.h"

namespace engine {
class AnimationState;
class GameObject;
class SkeletonData;
}  // namespace engine

namespace features {

class CombatUnit;
struct CombatUnitInfo;

/// The skeleton a unit fights with. Blows land when its animation reaches "atk_eff" or "skill_eff", so the battle's
/// outcome follows clip lengths and event times; time moves here whether the figure is drawn or not. The battle
/// advances the figure itself unless whoever draws it already does (a figure on screen moves with its component).
class UnitFigure {
public:
    explicit UnitFigure(std::shared_ptr<engine::AnimationState> state, bool advancedByBattle = true);
    virtual ~UnitFigure();
    /// Makes the figure of a record; the presentation sets it, and without it units have no figure (and never
    /// attack). `fromSkeleton` builds one on a skeleton for callers that load their own.
    static inline std::function<std::shared_ptr<UnitFigure>(const CombatUnitInfo&)> provider;
    static std::shared_ptr<UnitFigure> fromSkeleton(std::shared_ptr<const engine::SkeletonData> data);
    /// The figure of a skeleton key for a unit of no kind (a companion); none without the provider, for an empty key,
    /// or when none comes.
    static std::shared_ptr<UnitFigure> forKey(const std::string& key);

    std::shared_ptr<engine::AnimationState> state;
    /// The resource key the figure was made for, and the captain skeleton it wears (captains only).
    std::string m_resKey, m_captainSkeletonKey;
    /// The battle's stage identifier when the figure was bound to its unit.
    int viewIdentifier = 0;
    bool advancedByBattle = true;
    /// Lobby and preview figures show a unit without fighting: their events are ignored.
    bool isDummy = false;
    engine::Vec2 position{};
    CombatUnitDir dir = CombatUnitDir::right;
    /// Which animation plays now, for whoever draws it.
    engine::Event<UnitFigure&, const std::string&> onAnimation;
    engine::Event<UnitFigure&> onHit;

    virtual void Bind(CombatUnit* unit);
    virtual void Unbind();
    /// Hands the figure back to the pool it came from, hidden; a figure of no pool just stays unused.
    virtual void ReturnToPool() {}
    /// A new figure on the same skeleton, named after this one; null when this one has none to copy.
    virtual std::shared_ptr<UnitFigure> MakeCopy() const;
    /// Loads the skeleton of `key` with the captain's looks of the record into the figure. Once it is there the
    /// figure follows the new skeleton's time and events, and its animator weighs only the player's unit layer.
    virtual void LoadCaptainSkeleton(const CombatUnitInfo& info, const std::string& key) {}
    /// Gives the figure the role of its unit again (the skill a captain plays follows it).
    virtual void ApplyUnitRole() {}
    /// Puts the figure under its side's layer, in that layer's render layer; from then on it goes where the layer
    /// goes. A figure that is not drawn stands nowhere but its place.
    virtual void PlaceUnder(engine::GameObject* layer) {}
    /// Stands the figure at that place of the world, also when it already stood there and its layer has moved since.
    void StandAt(engine::Vec2 at) {
        position = at;
        ++standings;
    }
    /// How often the figure was stood at a place.
    int standings = 0;
    CombatUnit* unit() const { return _unit; }
    /// Moves the figure's time by the frame's scaled seconds; swings run at the unit's attack speed.
    virtual void Advance(float dt);
    /// "attackOn" and "skillOn" start a swing; any other key names an animation.
    virtual void PlayAnim(const std::string& key);
    /// Free to start a new swing: neither attacking nor casting.
    virtual bool IsAttackable() const;
    /// Cuts the running swing short (its blow never lands) and cancels what the figure had scheduled.
    virtual void StopAction();
    virtual void PlayEntrance();
    virtual void SetCcStates(bool petrification, bool stun, bool sleep);
    virtual void PlayHitAnimation(bool useHitAnim);
    /// The winning side's pose: three promotions, the last one held.
    virtual void PlayWinningPose();
    /// The death pose; `done` runs once when the death has played out.
    virtual void PlayDie(std::function<void()> done);
    void SetDir(CombatUnitDir d) { dir = d; }
    /// Points of the figure for effects: its place, its middle, a random point of its body and its overhead
    /// anchor. A figure that is not drawn has them all at its place.
    engine::Vec3 Pos() const { return {position.x, position.y, position.y}; }
    virtual engine::Vec3 CenterPos() const { return Pos(); }
    virtual engine::Vec3 RandomHitPos() const { return CenterPos(); }
    virtual engine::Vec3 UiPos() const { return CenterPos(); }
    /// Runs `fn` after that many seconds of the figure's time, unless a stop or a re-binding comes first.
    void Schedule(float seconds, std::function<void()> fn);
    bool HasAnimation(const std::string& name) const;
    virtual std::string Current() const;

protected:
    /// A skeleton event of the figure; a drawn figure leaves the blows to its animation controller.
    virtual void onEvent(const std::string& name);
    CombatUnit* _unit = nullptr;
    std::function<void()> _deathDone;

    /// The skeleton a figure made by `fromSkeleton` stands on, for copies.
    std::shared_ptr<const engine::SkeletonData> _skeletonData;
    /// Follows another animation state from now on (the skeleton under the figure was rebuilt).
    void RebindState(std::shared_ptr<engine::AnimationState> next);

private:
    void setLoop(const std::string& name);
    int _eventHandler = -1, _completeHandler = -1;
    struct Pending {
        float at;
        std::function<void()> fn;
    };
    std::vector<Pending> _pending;
    float _clock = 0;
    std::string _ccLoop;
};

}  // namespace features
