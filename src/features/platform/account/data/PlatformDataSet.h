#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/session/ZVManager.h"

namespace platform {

/// The sign-in platforms a game account can be linked to. Their names are what travels to the server.
ENUM(AccountType, int, Google = 0, Line = 1, IOS = 2, Facebook = 3)

/// The two views of the account reset popup; both send the same request.
ENUM(AccountResetType, int, Delete = 0, Reset = 1)

/// The account's linked sign-in platforms as the server last reported them, and what the last platform sign-in
/// on this device gave. Lives as long as the process.
class PlatformDataSet {
public:
    using UserPlatform = foundation::UserPlatform;

    static void clearPlatformList();
    /// Replaces the whole table from "user_platform_list" when the object has it; otherwise leaves it alone.
    static void setPlatformList(const engine::Json& json);
    /// Stores the one entry under "user_platform", replacing the entry of the same platform.
    static void setPlatform(const engine::Json& json);
    static std::vector<engine::Ref<UserPlatform>> getPlatformList();
    /// The entry of a platform, or an empty reference.
    static engine::Ref<UserPlatform> getPlatform(const std::string& platform);
    /// Whether a platform's entry exists and is linked.
    static bool isLinked(const std::string& platform);

    /// The last completed platform sign-in; cleared before each new one.
    static inline std::optional<std::string> loginPlatform;
    static inline std::optional<std::string> loginPlatformUid;
    /// What the last login precheck said.
    static inline bool tempPlatformExist = false;
    static inline std::optional<std::string> tempCsId;

    static void reset();

private:
    static inline engine::Dict<std::string, engine::Ref<UserPlatform>> platformDict;
};

}  // namespace platform
