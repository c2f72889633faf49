#pragma once

namespace home {

/// The popups of the day that open one at a time when the player reaches the home screen after login: the
/// offline reward, the notice board, the idle reward, the purchase suggestions, the newly opened contents. Each
/// popup's close or reply runs the chain again; the steps already done are skipped by their flags and conditions.
class HomeEntryChain {
public:
    /// Runs the chain from where it stands (the screen manager's eventUpdateCheck).
    static void eventUpdateCheck();

    /// Seconds after the last notice step before the notice board opens again.
    static constexpr int NOTICE_INTERVAL = 1800;
    static constexpr const char* LAST_LOGIN_KEY = "PLAYER_LAST_LOGIN";
    static constexpr const char* GVG_CHECK_KEY = "PLAYER_GVG_CHECK";
};

}  // namespace home
