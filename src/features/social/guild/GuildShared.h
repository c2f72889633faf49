#pragma once
#include <functional>

#include "engine/json/Json.h"
#include "features/player/data/PlayerDataSet.h"

namespace features {

/// A field of a guild reply or table; anything but an object has none.
inline engine::Json guildField(const engine::Json& json, const char* name) {
    return json.isObject() ? json[name] : engine::Json();
}

/// The signed-in player's id; 0 before a player is loaded.
inline int guildMyPlayerId() {
    auto player = PlayerDataSet::getPlayer();
    return player ? player->id : 0;
}

/// Calls a guild request's callback when the caller gave one.
inline void runGuildAction(const std::function<void()>& cb) {
    if (cb) cb();
}

}  // namespace features
