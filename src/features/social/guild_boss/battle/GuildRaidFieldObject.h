#pragma once
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace features {

class DummyShipObject;

/// The other guild members fighting the same boss, shown around the field on their own ships: each member who
/// enters takes a free place, gives it back on leaving, and the whole crowd swings, flinches, rests and cheers in
/// step with the fight. It deals no damage.
class GuildRaidFieldObject : public engine::Component {
    COMPONENT(GuildRaidFieldObject)
public:
    /// The crowd of the battle field; made with the field and gone with it.
    static inline engine::Handle<GuildRaidFieldObject> current;
    /// Places the field makes when it builds the crowd.
    static constexpr int PLACE_COUNT = 4;

    engine::Handle<engine::GameObject> m_fieldTransform;
    std::vector<engine::Handle<DummyShipObject>> dummyShipList;
    std::vector<int> newPlayerList, curPlayerList;
    std::deque<DummyShipObject*> dummyShipEntry;
    std::map<int, DummyShipObject*> usingDummyDict;
    bool useDummyUpdate = true;
    bool needUpdate = false;

    /// The crowd under the battle root, with its places; the one already there when it exists.
    static GuildRaidFieldObject& Ensure(engine::GameObject& root);
    /// Another member's ship as a place shows it: the hull, the animator that brings it in, shakes it and takes it
    /// away, and the seven figures of its captain and crew.
    static std::shared_ptr<engine::GameObject> MakeSideShip(int shipId);

    /// The members in the fight's seats, in seat order. Each report leaves the free seats (player 0) out; the crowd
    /// starts from every seat, free ones too, and the first report's list then gives their place back.
    static std::vector<int> JoinedIds(bool withFreeSeats = false);

    void StartDummy();
    void PlayAttack();
    void UpdateEntryPlayer(const std::vector<int>& ids);
    void UpdateDummyPlayers();
    void PlayHitAnimation();
    void PlayIdleAnimation();
    void PlayWinningAnimation();
    void EndDummy(bool immediate);
    void StopDummy();
    void SetDummyPlayer(int playerId, int shipId);
    void ResetDummyPlayer(int playerId);

protected:
    void onDestroy() override;

private:
    void AdjustPosition();
    void ResetDummy(bool immediate);
    engine::Routine UpdateRoutine();
    engine::RoutineHandle _update;
};

}  // namespace features
