#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/ui/UI.h"

namespace engine {
class GameObject;
}
class UIParam;
namespace foundation {
enum class Attribute : int;
}  // namespace foundation

namespace features {

class CombatBgManager;
class CombatCameraManager;
enum class CamMode : int;
class CombatLobbyManager;
struct EventDungeonModel;
enum class PartyType : int;

/// The root of the lobby scene in which a content's party waits on the ship before its fight: the content's own
/// background, a lounge with the party's figures, its music and its camera, while the main stage goes on hidden
/// and muted behind it. The static entry points open, rebuild and close it; others ask it only whether it is up: a
/// party change must not restart the main stage then, and "back" returns to it.
class CombatLobbyMain : public engine::Component {
    COMPONENT(CombatLobbyMain)
public:
    using Param = std::shared_ptr<UIParam>;

    /// The lobby scene is loaded.
    static bool isLobbyState() { return _isLobbyState; }
    /// A lobby build is running; further requests to enter are ignored meanwhile.
    static bool isLobbyMaking() { return _isLobbyMaking; }
    /// The live lobby root, or null.
    static CombatLobbyMain* instance() { return _instance.tryGet(); }
    /// The parameters of the lobby now shown or being built.
    static const Param& curParam() { return _curParam; }

    static Param MakeBaseParam(GameMode mode, PartyType party, UI::Type screen, Param screenParam);
    static Param MakeIslandParam(GameMode mode, int islandId, bool afterBattle, Param screenParam);
    /// Nothing builds a lobby from it: it names no screen and no party, which the build needs.
    static Param MakeTowerParam(GameMode mode, int floor, bool afterBattle, bool isClear);
    static Param MakeEventDungeonParam(engine::Ref<EventDungeonModel> row);

    /// Opens the lobby, or rebuilds it in place when it is up, then runs `after`. Dropped while a build runs.
    static void EnterLobby(Param param, std::function<void()> after = nullptr);
    /// Closes the lobby scene, when it is up.
    static void LeaveLobby();
    /// Forgets a lobby of an earlier session, whose scenes have gone with it.
    static void ResetSession();

    // The scenery of each content.
    static std::string GetLobbyKey(GameMode mode);
    static std::string GetBgmKey(GameMode mode);
    static CamMode GetCamMode(GameMode mode);
    static std::string GetBgKey(GameMode mode);
    /// The fly island's background follows the element its ladder favours.
    static std::string GetBgKey(foundation::Attribute bonus);
    /// An event dungeon's lobby takes its background and music from its row, as they stand (empty: none).
    static std::string GetBgKey(const EventDungeonModel& row);
    static std::string GetBgmKey(const EventDungeonModel& row);
    /// Whether a mode shows no lounge (its scenery is all background).
    static bool SkipsLounge(GameMode mode);

    /// The lobby scene: registered with the world under this name.
    static constexpr const char* SCENE = "CombatLobby";
    /// The engine layer of what the lobby shows: its camera sees no other. A background or lounge of the lobby comes
    /// with every one of its objects on it, as each arrives; setting the layer later touches the root alone.
    static constexpr const char* LAYER = "CombatLobby";
    static void PutOnLobbyLayer(engine::GameObject& made);
    static void registerScene();

    engine::Handle<CombatCameraManager> lobbyCameraManager;
    engine::Handle<CombatLobbyManager> lobbyFieldManager;
    engine::Handle<CombatBgManager> lobbyBgManager;
    engine::Handle<engine::GameObject> bgLayer, fieldLayer, playerLayer, enemyLayer;
    PartyType partyType{};

    /// Starts the build again on this root.
    void MakeLobbyProc();
    void UpdateLobby();
    void RefreshLevelTowerLobbyBg();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    static engine::Routine MakeLobby(engine::Handle<CombatLobbyMain> self);
    static void AfterLoadingOverlay();
    static inline engine::Handle<CombatLobbyMain> _instance;
    static inline std::function<void()> afterLobbyAction;
    static inline Param _curParam;
    static inline bool _isLobbyState = false;
    static inline bool _isLobbyMaking = false;
    engine::RoutineHandle _build;
};

}  // namespace features
