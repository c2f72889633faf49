#pragma once
#include <optional>
#include <string>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "foundation/core/LogLevel.h"

namespace foundation {

ENUM(BuildType, int, korean = 1, global = 2, onestore = 3, china = 4, ambrisk = 5)
/// The service server's environment.
ENUM(ZVType, int, none = 0, dev = 1, live = 2)

/// A build profile: which servers a build talks to, for which publisher it is made and how much it logs. The
/// addresses are not written here; they come from the build's configuration file (`BuildConfig`), so one program
/// serves every environment. A built game always takes the profile "live".
struct SettingInfo {
    using BuildType = foundation::BuildType;
    using ZVType = foundation::ZVType;

    bool isLive = false;
    bool debugReporter = true;
    std::string serverEnvironment = "dev";
    std::optional<std::string> gameUrl;
    std::optional<std::string> logUrl;
    BuildType buildType = BuildType::korean;
    ZVType zvType = ZVType::none;
    LogLevel logLevel = LogLevel::INFO;

    /// The log address, or empty text when the profile has none.
    std::string getLogUrl() const { return logUrl.value_or(""); }

    /// The application's version text.
    static inline std::string version = "0.1.0";
    static constexpr const char* buildSetting = "live";
    static constexpr const char* endpointChannel = "1.7";
    static constexpr const char* resourceChannel = "2.10";

    /// The address of an asset catalog on a storage service; read by nothing.
    static inline std::string cdnCatalog;
    /// Editor machines to their developers' profiles. This program has no editor, so it stays empty.
    static inline engine::Dict<std::string, std::string> machineMap;
    /// The profile of an editor machine: its developer's, "base" for an unknown one, "dev" for a name without one.
    static const SettingInfo& editor(const std::string& editorUid);

    /// The profile of this build: always "live".
    static const SettingInfo& build();
    static std::string GetBuildSetting() { return buildSetting; }
    /// The profile the program was started under: "live" for the shipped game. Only the developer program (and the
    /// test drivers standing in for it) start under another, which adds the developer test scenes and switches.
    /// It is fixed by the program at start; no stored key, server value or file can change it.
    static inline std::string runProfile = "live";
    static bool developerBuild() { return runProfile != buildSetting; }
    /// Every named profile, built from the configuration when first asked for.
    static const engine::Dict<std::string, SettingInfo>& setting();
    /// Builds the table again from the configuration as it is now (after a test changed it).
    static void rebuild();
};

}  // namespace foundation
