#pragma once
#include <functional>
#include <optional>

#include "engine/routines/Routine.h"
#include "foundation/ui/UI.h"

namespace features {

/// Closes a popup, then runs an action from a routine on the start scene's long-lived host, so that the action
/// outlives the popup: once the popup has gone, and once the screen waited for is up (each wait at most
/// `maxFrames` frames). Without that host the popup closes and the action runs at once, with an error line that
/// names the popup's class. Returns the routine's handle, or nothing when the action already ran.
std::optional<engine::RoutineHandle> closePopupThen(UI::Type self, const char* className, std::function<void()> action,
                                                    UI::Type waitFor, int maxFrames);

}  // namespace features
