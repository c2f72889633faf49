#pragma once
#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// Where the reward and cost lines of the event tokens and tickets put the player's state they carry: each line
/// holds the whole state of its event, which replaces the stored one.
struct EventRewards {
    static void seasonal(foundation::ResultItem& line, const engine::Json& bean);
    /// The ticket line's id becomes the mini-game kind of its event, as its icon is chosen by it.
    static void seasonalTicket(foundation::ResultItem& line, const engine::Json& bean);
    static void dungeon(foundation::ResultItem& line, const engine::Json& bean);
    static void dungeonTicket(foundation::ResultItem& line, const engine::Json& bean);
    static void shortEvent(foundation::ResultItem& line, const engine::Json& bean);
    static void holiday(foundation::ResultItem& line, const engine::Json& bean);
};

}  // namespace features
