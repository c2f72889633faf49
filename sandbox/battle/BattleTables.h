#pragma once
#include "server/Sandbox.h"

namespace sandbox {

/// The battle's tuning numbers, every key the client reads, for the stage tables to carry.
json::array combatValueRows();

/// The skill-effect rows the sandbox serves.
json::array skillEffectRows();

}  // namespace sandbox
