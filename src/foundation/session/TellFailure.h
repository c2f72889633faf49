#pragma once
#include <functional>

#include "foundation/session/Comm.h"

namespace foundation {

/// Runs `step`, the own failure path of a player's action for `failed`, and when it told the player nothing (and did
/// not keep quiet on purpose) tells of the failure as the transport tells it to a request without such a path: the
/// words of a refusal, the servers' error, the lost connection.
void tellFailureIfSilent(const std::function<void()>& step, Response& failed);
/// Called by a failure path that says nothing on purpose: it asks again in silence and that answer tells, or the
/// failure is of a request no longer wanted. tellFailureIfSilent then says nothing either.
void keepFailureQuiet();

}  // namespace foundation
