#pragma once
#include <functional>
#include <string>

#include "foundation/core/ParamValue.h"
#include "foundation/session/Comm.h"

namespace foundation {

/// The server overlay that brackets a player's action: shown when the action goes out, hidden by its after-handler
/// (a failure without a handler of its own is hidden by the transport). Every logic class opens and closes it here,
/// so that the pairing lives in one place.
class ServerOverlay {
public:
    static void show();
    static void hide();
    /// Shows the overlay and sends the action to the game server.
    static void send(const std::string& action, ResponseCallback after, const Params& params = {});
    /// The same with a failure handler, which then takes over the overlay and the popup; a failure that it says
    /// nothing of, unless it keeps quiet on purpose, is told as the transport tells it.
    static void send(const std::string& action, ResponseCallback after, ResponseCallback fail,
                     const Params& params = {});
    /// The same with the transport's own treatment of a failure (the overlay's end, the popup), which comes right
    /// after `failed` has run: for an action whose screen waits on the reply and must be left without it.
    static void sendThenOnFailure(const std::string& action, ResponseCallback after, std::function<void()> failed,
                                  const Params& params = {});
    /// The same, with the failed reply handed to `failed`.
    static void sendThenOnFailureWithReply(const std::string& action, ResponseCallback after, ResponseCallback failed,
                                           const Params& params = {});
};

}  // namespace foundation
