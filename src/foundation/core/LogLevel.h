#pragma once
#include "engine/core/Enum.h"

namespace foundation {

/// The levels of the game's log, in order: a line is written when its level is at least the build's.
ENUM(LogLevel, int, TRACE = 1, INFO = 2, WARN = 3, ERROR = 4)

}  // namespace foundation
