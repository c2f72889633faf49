#pragma once
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/json/Json.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// What the dungeons' tables, requests and pages do alike.
class DungeonsUtil {
public:
    /// Whether a table value is there and not null.
    static bool Present(const engine::Json& j) { return j.exists() && !j.isNull(); }
    /// A member of a reply; absent when the reply is no object.
    static engine::Json Member(const engine::Json& reply, const char* name) {
        return reply.isObject() ? reply[name] : engine::Json();
    }
    /// The record that a reply must carry for its page (the player's state on the content): a reply without it,
    /// or with a value of another kind, is broken and fails as one, so the player is told and the state read
    /// before stays.
    static engine::Json Record(const engine::Json& reply, const char* name) {
        auto record = Member(reply, name);
        if (!record.isObject()) engine::fail(std::string("the reply holds no record ") + name);
        return record;
    }
    /// The rewards a reply gives, applied to the player.
    static std::vector<foundation::ResultItemRef> Gained(const engine::Json& reply) {
        auto lines = foundation::ResultItemUtil::setResultItemAndGetAcquireList(reply);
        return lines ? *lines : std::vector<foundation::ResultItemRef>{};
    }
    /// "held / most", both plain numbers (no thousands marks): a count of tickets or tries against its cap.
    static std::string CountOf(int held, int most) { return std::to_string(held) + " / " + std::to_string(most); }
    /// The player's level, 0 before the player's record is in.
    static int PlayerLevel() {
        auto player = PlayerDataSet::getPlayer();
        return player ? player->level : 0;
    }
};

}  // namespace features
