#pragma once

namespace features {

/// The root of the lobby scene in which a content's party waits on the ship before its fight. Others ask it only
/// whether the lobby is up: a party change must not restart the main stage then, and "back" returns to it.
class CombatLobbyMain {
public:
    /// The lobby scene is loaded.
    static bool isLobbyState() { return _isLobbyState; }
    /// A lobby build is running; further requests to enter are ignored meanwhile.
    static bool isLobbyMaking() { return _isLobbyMaking; }

private:
    // TODO(battle): the lobby's entry and exit set and clear them; until the lobby is built it is never up.
    static inline bool _isLobbyState = false;
    static inline bool _isLobbyMaking = false;
};

}  // namespace features
