#pragma once
#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// What reward and cost lines of the player's own holdings do with their records: cash, resources, tags, mana,
/// metal and the buff sets.
class PlayerRewards {
public:
    using Line = foundation::ResultItem;
    static void cash(Line& line, const engine::Json& bean);
    /// The player's materials, coins and tickets: only the keys present change.
    static void resources(Line& line, const engine::Json& bean);
    static void essence(Line& line, const engine::Json& bean);
    /// Mana and metal lines add their big amount to the stage progress, negated for a cost.
    static void mana(Line& line, const engine::Json& bean);
    static void metal(Line& line, const engine::Json& bean);
    static void tag(Line& line, const engine::Json& bean);
    static void tagLimit(Line& line, const engine::Json& bean);
    static void buffSet(Line& line, const engine::Json& bean);
};

}  // namespace features
