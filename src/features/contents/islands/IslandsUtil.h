#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "engine/json/Json.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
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
    /// Codes a caller knows, each with the default of its words.
    using CodeTexts = std::span<const std::pair<const char*, const char*>>;
    /// The words of a refusal, looked up by its own code: with the default of a code the caller knows, else with
    /// `other`, else with the code as it stands (the servers' message may be words of their own).
    static std::string TextOfCode(const std::string& code, CodeTexts defaults, const std::string& other = {}) {
        for (auto& [c, text] : defaults)
            if (code == c) return foundation::Locale::get(code, text);
        return foundation::Locale::get(code, other.empty() ? code : other);
    }
    static std::string TextOfCode(const std::string& code,
                                  std::initializer_list<std::pair<const char*, const char*>> defaults,
                                  const std::string& other = {}) {
        return TextOfCode(code, CodeTexts(defaults.begin(), defaults.size()), other);
    }
    /// Toasts the words of a refusal's code, as TextOfCode finds them.
    static void ToastByCode(const std::string& code, CodeTexts defaults, const std::string& other = {});
    static void ToastByCode(const std::string& code,
                            std::initializer_list<std::pair<const char*, const char*>> defaults,
                            const std::string& other = {}) {
        ToastByCode(code, CodeTexts(defaults.begin(), defaults.size()), other);
    }
    /// Whether a reply carries its payload object.
    static bool HasPayload(const foundation::Response& res) { return res.json.isObject(); }
    /// A success that cannot be used fails with no code: its message is the transport's status text, never a
    /// refusal, and would be shown as words of the servers.
    static foundation::Response& WithoutCode(foundation::Response& res) {
        res.message.reset();
        return res;
    }
    /// The rewards a reply's payload gives, applied to the player.
    static IslandsLogic::Lines Acquired(const engine::Json& payload) {
        auto lines = foundation::ResultItemUtil::setResultItemAndGetAcquireList(payload);
        return lines ? *lines : IslandsLogic::Lines{};
    }
    /// An island's name as the screens write it, from its small island id.
    static std::string IslandName(int smallIslandId) {
        return foundation::Locale::format(foundation::Locale::get("ISLANDS.ISLAND_NAME", "岛屿{0}"),
                                          {std::to_string(smallIslandId)});
    }
    /// The season's time left as the map and the ranking write it: "-" for a season without an end. The words
    /// before the time are the game's own, whatever texts the servers lay over.
    static std::string SeasonLeftText(int64_t endAt) {
        if (endAt <= 0) return "-";
        return "剩余时间：" + foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, endAt);
    }
    /// Before the login there is no game server to ask: a screen shows what the client holds.
    static bool Online() { return foundation::Comm::site(foundation::CommType::main).has_value(); }
};

}  // namespace features
