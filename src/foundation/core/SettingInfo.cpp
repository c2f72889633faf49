/*
 * Fills a table of named build profiles from the build configuration and hands out references into
 * it. The table is made on first use and shared by `build`, `editor` and `setting`; `rebuild`
 * assigns a freshly read table over it, so a reference taken earlier should not be kept across
 * that call. The configuration has to be loaded before the first lookup, because later changes to
 * it show only after `rebuild`.
 */
#include "foundation/core/SettingInfo.h"

#include "engine/core/Log.h"
#include "foundation/core/BuildConfig.h"

namespace foundation {
namespace {
/// A configured server address, ending with "/" so that actions append to it.
std::optional<std::string> configured(const char* key) {
    if (!BuildConfig::has(key)) return std::nullopt;
    auto url = BuildConfig::get(key);
    // A key that is present but empty stays empty text without a slash, so it differs from an
    // absent key, which gives none. "a/b" becomes "a/b/".
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

engine::Dict<std::string, SettingInfo> makeSettingTable() {
    engine::Dict<std::string, SettingInfo> t;
    t.set("build", SettingInfo{});

    SettingInfo live;
    live.logLevel = LogLevel::TRACE;
    live.serverEnvironment = "live";
    live.isLive = true;
    live.debugReporter = false;
    live.zvType = ZVType::live;
    live.gameUrl = std::string();  // the service gateway names the game server
    live.logUrl = configured("log_url");
    live.buildType = BuildType::ambrisk;
    t.set("live", live);

    // The development profiles name development servers; a build that is not configured for them leaves them empty.
    SettingInfo base;
    base.gameUrl = configured("dev_game_url_a");
    base.buildType = BuildType::ambrisk;
    base.zvType = ZVType::dev;
    t.set("base", base);

    SettingInfo onestore;
    onestore.isLive = false;
    onestore.debugReporter = false;
    onestore.zvType = ZVType::dev;
    onestore.logLevel = LogLevel::TRACE;
    onestore.gameUrl = configured("dev_game_url_a");
    onestore.logUrl = configured("log_url");
    onestore.buildType = BuildType::onestore;
    t.set("onestore", onestore);

    SettingInfo dev;
    dev.logLevel = LogLevel::TRACE;
    dev.gameUrl = configured("dev_game_url_b");
    dev.logUrl = configured("dev_log_url");
    dev.buildType = BuildType::ambrisk;
    dev.zvType = ZVType::dev;
    t.set("dev", dev);

    SettingInfo dev2;
    dev2.logLevel = LogLevel::TRACE;
    dev2.gameUrl = configured("dev_game_url_c");
    dev2.buildType = BuildType::korean;
    dev2.zvType = ZVType::dev;
    t.set("dev2", dev2);
    return t;
}

engine::Dict<std::string, SettingInfo>& table() {
    // A function-local static, so the configuration is read at the first call and not during
    // static initialisation.
    static engine::Dict<std::string, SettingInfo> t = makeSettingTable();
    return t;
}
}  // namespace

const engine::Dict<std::string, SettingInfo>& SettingInfo::setting() { return table(); }
void SettingInfo::rebuild() { table() = makeSettingTable(); }

const SettingInfo& SettingInfo::editor(const std::string& editorUid) {
    engine::Log::i("Editor UID\t{}", editorUid);
    auto* mapped = machineMap.find(editorUid);
    std::string name = mapped ? *mapped : "base";
    // Two fallbacks: an unmapped machine gets "base", while a mapped name that has no profile gets
    // "dev". Both names must stay in the table for `at` below.
    if (!table().contains(name)) name = "dev";
    engine::Log::i("Game Setting\teditor\t{}", name);
    return table().at(name);
}

const SettingInfo& SettingInfo::build() {
    engine::Log::i("Game Setting\tbuild\t{}", buildSetting);
    return table().at(buildSetting);
}

}  // namespace foundation
