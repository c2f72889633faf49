#pragma once
#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// How reward and cost lines that name a hero, its souls or a skin reach the hero data set.
struct HeroRewards {
    using Line = foundation::ResultItem;
    static void hero(Line& line, const engine::Json& bean);
    /// Souls gained add to the hero (or make a souls-only hero); souls spent take away.
    static void heroSoul(Line& line, const engine::Json& bean);
    static void heroSkin(Line& line, const engine::Json& bean);
};

}  // namespace features
