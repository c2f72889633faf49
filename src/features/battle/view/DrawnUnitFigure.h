#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Handle.h"
#include "features/battle/battle/units/UnitFigure.h"

namespace engine {
class GameObject;
}

namespace features {

class CombatUnitView;
struct CombatUnitViewTarget;

/// The figure of a unit that is drawn: the battle's calls become the triggers and flags of the unit view's
/// animator, whose controller plays the clips and lands the blows on the skeleton's "atk_eff" and "skill_eff". The
/// battle still moves the skeleton's time, so blows fall on the battle's clock whether anything is drawn or not.
class DrawnUnitFigure : public UnitFigure {
public:
    explicit DrawnUnitFigure(CombatUnitView& view);
    ~DrawnUnitFigure() override;

    CombatUnitView* view() const;

    void Bind(CombatUnit* unit) override;
    void Unbind() override;
    void ReturnToPool() override;
    std::shared_ptr<UnitFigure> MakeCopy() const override;
    void LoadCaptainSkeleton(const CombatUnitInfo& info, const std::string& key) override;
    void ApplyUnitRole() override;
    void PlaceUnder(engine::GameObject* layer) override;
    void Advance(float dt) override;
    void PlayAnim(const std::string& key) override;
    bool IsAttackable() const override;
    void StopAction() override;
    /// The view starts the entrance when the unit is bound; a kind that walks in fights on its entry clip's event.
    void PlayEntrance() override {}
    void SetCcStates(bool petrification, bool stun, bool sleep) override;
    void PlayHitAnimation(bool useHitAnim) override;
    /// The animator's "winning_pose", which its controller plays as the pose.
    void PlayWinningPose() override;
    void PlayDie(std::function<void()> done) override;
    /// The animator state the figure is in.
    std::string Current() const override;
    engine::Vec3 CenterPos() const override;
    engine::Vec3 RandomHitPos() const override;
    engine::Vec3 UiPos() const override;

protected:
    void onEvent(const std::string& name) override;

private:
    void present(CombatUnit& unit);
    void stopPresenting();
    engine::Handle<CombatUnitView> _view;
    std::weak_ptr<CombatUnit> _presented;
    int _dmgId = -1, _statusId = -1, _fxId = -1;
    std::shared_ptr<CombatUnitViewTarget> _target;
    // Where the figure was last stood, under which parent and at which standing: once stood, it rides its parent,
    // and only a new place, a new parent or a new standing stands it again.
    const CombatUnitView* _stoodView = nullptr;
    const engine::GameObject* _stoodParent = nullptr;
    engine::Vec3 _stoodAt{NAN, NAN, NAN}, _stoodLocal{};
    int _stoodStandings = -1;
};

}  // namespace features
