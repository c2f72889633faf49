#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class GameObject;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

namespace features {

class CaptainView;
class CombatCameraManager;

/// A figure on another guild member's ship, or in a lounge: it shows a hero or a captain and, while told to, swings
/// on its own. It deals no damage.
class DummyUnitView : public engine::Component {
    COMPONENT(DummyUnitView)
public:
    int currentHeroId = 0, currentSkinId = 0;
    engine::Handle<engine::GameObject> skelObject;
    engine::Handle<engine::SkeletonAnimation> skelAnim;
    bool isActive = false;
    bool attackState = false;

    engine::Routine SetDummyHero(int heroId, int skinId);
    /// The captain of `look` (another player's) or, without one, the player's own.
    engine::Routine SetDummyCaptain(std::string skeletonKey, engine::Ref<CaptainView> look = nullptr);
    /// Loads a hero's figure; false, with an error line, when its skin or skeleton is missing.
    bool InitHeroView(int heroId, int skinId);
    bool InitCaptainView(const std::string& skeletonKey, const engine::Ref<CaptainView>& look = nullptr);
    void AfterLoadSuccessCallback(std::shared_ptr<const engine::SkeletonData> data);
    bool IsIdle() const;
    void PlayAnimation(const std::string& name, bool loop);
    void PlayAttack();
    void PlaySkill();
    void PlayCombatAnimation();
    void PlayIdle();
    void PlayWin();
    void PlayInit();
    void PlayLaugh();
    void PlayCry();
    bool PlayOneShotThenIdle(std::initializer_list<const char*> names);
    void ResetDummyUnit();

protected:
    void start() override;
    void update() override;

private:
    /// The skeleton of a key, or none with the load's error line.
    std::shared_ptr<const engine::SkeletonData> loadKey(const std::string& key);
};

/// What a ship slot shows of a guild member: the name, the ship, the captain's skeleton and six hero slots.
struct DummyMember {
    std::string player_name;
    int corvane_id = 0;
    std::string captainSkeletonKey;
    /// The member's captain: its skin, hair and eyes dress the figure.
    engine::Ref<CaptainView> captainLook;
    std::optional<std::array<std::pair<int, int>, 6>> heroes;  // hero id and skin of slots 1 to 6; none: no line-up
};

/// One slot of the guild boss field that shows another member's ship with its crew, one member at a time: later
/// requests wait their turn, and a member taken out in the middle of entering leaves nothing half-made behind.
class DummyShipObject : public engine::Component {
    COMPONENT(DummyShipObject)
public:
    /// The guild's members as the slot shows them; the guild sets it.
    static inline std::function<std::optional<DummyMember>(int playerId)> memberSource;
    /// A line for the guild boss toast; the screens set it.
    static inline std::function<void(const std::string&)> toast;
    static inline engine::Handle<CombatCameraManager> cameraManager;
    /// Builds a member's ship by its id when the game draws its ships itself; unset, the ship comes from its
    /// template asset.
    static inline std::function<std::shared_ptr<engine::GameObject>(int shipId)> shipMaker;

    bool isActive = false;
    engine::Handle<engine::GameObject> adjustTransform, sideShipObject;
    engine::Handle<engine::Animator> shipAnimator;
    std::vector<engine::Handle<DummyUnitView>> viewList;
    int dummyPlayerId = 0, reservedPlayerId = 0, shipId = 0;

    void SetDummyPlayer(int playerId, int shipIdArg);
    void StartDummyPlay() { PlayCombatAnimation(); }
    void PlayCombatAnimation();
    void PlayIdleAnimation();
    void PlayWiningAnimation();
    void PlayHitAnimation();
    void ResetDummyPlayer(bool immediate);
    void ResetUnit();
    void ResetShip();

protected:
    void start() override;

private:
    engine::Routine SetDummy(int playerId);
    engine::Routine ResetDummy(bool immediate);
    /// Ends an entry still loading or waiting; what it made so far is taken down by the reset.
    void cancelEntry();
    engine::RoutineHandle _entry;
    int _entryGeneration = 0;
};

/// A figure's place on a ship or in a lounge: the cell "figure<index>" at `position` under `parent`, holding a dummy
/// figure drawn on `sorting` whose skeleton stays hidden until a figure is set.
DummyUnitView& AddDummyFigureCell(engine::GameObject& parent, int index, engine::Vec3 position, int sorting);

}  // namespace features
