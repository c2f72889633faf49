#pragma once
#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// Where the familiar and pet reward lines store their beans.
class CompanionRewards {
public:
    using Line = foundation::ResultItem;
    /// A gained familiar (a familiar at a grade and its souls).
    static void familiar(Line& line, const engine::Json& bean);
    /// Souls of a familiar: the line carries the whole familiar.
    static void familiarSoul(Line& line, const engine::Json& bean);
    /// Pet dungeon tickets and pet crystals: the line carries the pet dungeon state.
    static void petDungeon(Line& line, const engine::Json& bean);
};

}  // namespace features
