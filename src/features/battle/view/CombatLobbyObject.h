#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

namespace features {

class CaptainView;
class DummyUnitView;
class Familiar;
class Hero;
struct PlayerPet;
enum class PartyType : int;

/// A lounge of the lobby: the place where a content's party stands before its fight. Figure 0 is the captain,
/// figures 1 to 6 the heroes in party-slot order; a spark shows while the party has open places left.
class CombatLobbyObject : public engine::Component {
    COMPONENT(CombatLobbyObject)
public:
    /// The islands' captain stands this much higher, in battle units.
    static constexpr float ISLANDS_CAPTAIN_OFFSET_Y = 3.0f;
    std::vector<engine::Handle<DummyUnitView>> viewList;
    engine::Handle<engine::ParticleSystem> emptySlotAlarm;

    /// Shows the party of that type: its captain and heroes, reloading only figures whose hero or skin changed.
    virtual void SetPlayerPartyView(PartyType type);
    /// What the lounge plays as the fight begins; the plain lounge only waits a frame.
    virtual engine::Routine PlayCombatEnterAnimation();
    /// Plays the empty-place spark while fewer figures stand than places are open (both count the captain).
    void PlayEmptyCellAlarm(int validCount, int unlockCount);
    /// Whether the spark is playing.
    bool emptySlotAlarmPlaying() const;

protected:
    using Slots = std::vector<engine::Ref<Hero>>;
    /// The captain wears the look handed to it with its skeleton's key; the heroes follow in their places.
    static engine::Routine FigureRoutine(engine::Handle<CombatLobbyObject> self, engine::Ref<CaptainView> look,
                                         std::string captainKey, Slots slots, bool hasSlots);
    static engine::Routine IslandsRoutine(engine::Handle<CombatLobbyObject> self, engine::Ref<CaptainView> look,
                                          std::string captainKey, Slots slots);
    /// Each refresh outdates the figure routines of the ones before.
    int _generation = 0;
};

/// The ship's lounge: the party's figures on the player's ship, with the familiar and the pet beside it.
class CombatLobbyShipObject : public CombatLobbyObject {
    COMPONENT(CombatLobbyShipObject)
public:
    engine::Handle<engine::SkeletonAnimation> m_shipSkeleton, m_familiarSkeleton, m_petSkeleton;
    engine::Handle<engine::GameObject> m_familiarAlarmObject, m_petAlarmObject;
    engine::Handle<engine::ParticleSystem> m_alarmParticle;
    engine::Vec3 _shipSkeletonDefaultLocalPos{};
    bool _shipSkeletonDefaultLocalPosCached = false;

    void SetPlayerPartyView(PartyType type) override;
    /// The big ships sit higher on the lounge than the template's place.
    void ApplyShipSkeletonLocalPosition();

private:
    static engine::Routine LoadCorvaneSkeleton(engine::Handle<CombatLobbyShipObject> self);
    static engine::Routine LoadFamiliarSkeleton(engine::Handle<CombatLobbyShipObject> self,
                                                engine::Ref<Familiar> familiar);
    static engine::Routine LoadPetSkeleton(engine::Handle<CombatLobbyShipObject> self, engine::Ref<PlayerPet> pet);
};

/// Loads the lounge of the lobby by key and swaps it in when it has arrived; the same key keeps the lounge.
class CombatLobbyManager : public engine::Component {
    COMPONENT(CombatLobbyManager)
public:
    std::string curFieldKey;
    engine::Handle<CombatLobbyObject> combatLobbyObj;

    engine::Routine LoadFieldObject(std::string key, engine::Handle<engine::GameObject> playerLayer,
                                    engine::Handle<engine::GameObject> enemyLayer);
    void LoadFieldSuccessCallback(const std::string& key, engine::GameObject* instance);
    void ResetField();
    void SetLayerMask(const std::string& layerName);
    void UpdateLobbyView(PartyType type);
    /// Runs the lounge's entry to its end; ends at once without a lounge.
    engine::Routine PlayCombatEnter();

    /// A lounge for a key the package ships no template of: the ship's lounge for the ship's keys, an open deck
    /// for the others, each with its seven figure places.
    static std::shared_ptr<engine::GameObject> MakePlainLounge(const std::string& key);
};

}  // namespace features
