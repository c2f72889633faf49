#pragma once
#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// How a reward line of a piece of equipment reaches the equipment data set: a new piece is owned from now on, a
/// piece the player had turns into crest orbs.
struct GearRewards {
    static void equipment(foundation::ResultItem& line, const engine::Json& bean);
};

}  // namespace features
