#pragma once
#include "engine/routines/Routine.h"

namespace startup {

/// The login sequence in two phases, for the base title: phase 1 signs in with the platform, asks the service
/// gateway and its texts and chooses the game server; phase 2 logs in to the game server, reports the user, brings
/// the static tables up to date and loads the player. Each step waits on its busy flag. A phase that fails stops
/// there with `failed` set, so the title can offer to try again.
class StartFlow {
public:
    static engine::Routine phase1();
    static engine::Routine phase2();
    /// The last phase 2 stopped at a failed step.
    static inline bool failed = false;
    /// Points the game site at the chosen server and copies the device id for the login.
    static void chooseGameServer();
};

}  // namespace startup
