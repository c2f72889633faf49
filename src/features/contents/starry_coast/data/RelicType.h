#pragma once
#include "engine/core/Enum.h"

namespace features {

/// The constellation of a relic, numbered as the relic table numbers them; tables name it.
ENUM(RelicType, int, NONE = 0, Cancer = 1, Aries = 2, Libra = 3, Aquarius = 4, Sagitta = 5, Pisces = 6, Scorpio = 7,
     Taurus = 8, Draco = 9, Leo = 10, Gemini = 11)

}  // namespace features
