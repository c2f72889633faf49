#pragma once
#include <string>

#include "engine/json/Json.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// What the islands' requests and screens do alike.
class IslandsUtil {
public:
    /// Runs the action when there is one.
    static void Run(const IslandsLogic::Action& action) {
        if (action) action();
    }
    /// The code a refusal names, empty when it names none.
    static std::string CodeOf(const foundation::Response& res) { return res.message.value_or(""); }
    /// Whether a reply carries its payload object.
    static bool HasPayload(const foundation::Response& res) { return res.json.isObject(); }
    /// The rewards a reply's payload gives, applied to the player.
    static IslandsLogic::Lines Acquired(const engine::Json& payload) {
        auto lines = foundation::ResultItemUtil::setResultItemAndGetAcquireList(payload);
        return lines ? *lines : IslandsLogic::Lines{};
    }
    /// Before the login there is no game server to ask: a screen shows what the client holds.
    static bool Online() { return foundation::Comm::site(foundation::CommType::main).has_value(); }
};

}  // namespace features
