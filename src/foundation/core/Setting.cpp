#include "foundation/core/Setting.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace foundation {
namespace {
/// Form-field escaping: letters, digits and "-_.*" stay, a blank becomes "+", every other byte "%XX".
std::string escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

/// A server setting read as a whole number, as the servers write them: blanks around it and a sign are allowed,
/// anything else (a fraction, a word, a number too large) is no number.
std::optional<int> wholeNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto first = text->find_first_not_of(" \t\r\n"), last = text->find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    std::string_view digits(text->data() + first, last - first + 1);
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

Params loginPairs() {
    return {
        {"device_uid", Setting::device_uid},
        {"device_type", Setting::device_type},
        {"provider", Setting::getProvider()},
        {"network_type", Setting::networkType},
        {"network_uid", Setting::networkData},
        {"version", Setting::version},
        {"lang_user", Setting::language},
        {"lang_device", Setting::device.systemLanguage},
        {"culture", Setting::device.culture},
        {"country", Setting::countryInfo},
        {"extra1", escape(Setting::device.model)},
        {"extra2", escape(Setting::device.operatingSystem)},
        {"extra3", Setting::device.systemMemoryMb},
        {"extra4", Setting::device.graphicsName},
        {"extra5", Setting::device.graphicsMemoryMb},
        {"build_type", Setting::buildType == BuildType::china ? 2 : 1},
    };
}
}  // namespace

void Setting::init(const DeviceIdentity& identity, const std::string& interfaceLanguage) {
    device = identity;
    uid = identity.uid;
    device_type = "aos";
    const auto& profile = SettingInfo::build();
    logLevel = profile.logLevel;
    Log::setLevel(static_cast<Log::Level>(logLevel));
    isLive = profile.isLive;
    debugReporter = profile.debugReporter;
    gameUrl = profile.gameUrl;
    buildType = profile.buildType;
    zvType = profile.zvType;
    logUrl = profile.getLogUrl();
    version = SettingInfo::version;
    serviceUrl = BuildConfig::get("dev_service_url");
    serviceServerKey = BuildConfig::get("dev_client_key");
    language = interfaceLanguage;
    locale = language;
    // From the game's seeded stream, so that a seeded run sends the same event log twice.
    session_key = std::to_string(engine::Random::stream("session_key").range(10001, 99999));
    engine::Log::i("[Setting] device culture {}", identity.culture);
    // Numbers and dates are written with fmt, which ignores the process locale; the culture keeps only its name.
    customCultureInfo = CultureInfo{identity.culture.empty() ? "en-US" : identity.culture, '.'};
}

std::string Setting::getProvider() { return "am_" + (publisherAppId ? publisherAppId() : std::string()); }

Params Setting::getParamForGameLogin() { return loginPairs(); }
Params Setting::getParamForGetToken() { return loginPairs(); }

Params Setting::getParamForGameLoginPlatform(const std::string& platform, const std::string& platformUserId) {
    auto p = loginPairs();
    p.push_back({"platform", platform});
    p.push_back({"platform_uid", platformUserId});
    return p;
}

Params Setting::getParamForZVLogin() {
    return {
        {"client_key", clientKey ? clientKey() : std::string()},
        {"device_uid", device_uid},
        {"provider", getProvider()},
        {"version", version},
        {"locale", language},
        {"network_type", networkType},
        {"network_uid", networkData},
        {"extra1", escape(device.model)},
        {"extra2", escape(device.operatingSystem)},
        {"extra3", device.systemMemoryMb},
        {"extra4", device.graphicsName},
        {"extra5", device.graphicsMemoryMb},
        {"build_type", buildType == BuildType::china ? 2 : 1},
    };
}

void Setting::initSetttingValue(const engine::Json& reply) {
    if (!reply.isObject() || !reply.contains("setting_list")) return;
    engine::Dict<std::string, SettingValue> map;
    for (auto item : reply["setting_list"].elements()) {
        SettingValue v{item["key"].asText(), item["value"].asText()};
        // A repeated key keeps its first place and takes the later value.
        map.set(v.key, v);
    }
    settingValueDict = std::move(map);
}

std::optional<std::string> Setting::get(const std::string& key) {
    if (!settingValueDict) return std::nullopt;
    auto* v = settingValueDict->find(key);
    if (!v) return std::nullopt;
    return v->value;
}

int Setting::GetInteger(const std::string& key) { return wholeNumber(get(key)).value_or(0); }

float Setting::GetFloat(const std::string& key) {
    // Read as every table number is read: a setting that is absent or not a number is the caller's error, never a
    // silent 0 or the number that begins the text.
    return ZUtil::parseFloat(get(key).value_or(""));
}

int Setting::GetIntegerRaidStartMana(const std::string& key) { return wholeNumber(get(key)).value_or(2); }

void Setting::setTargetFrameRate(int framesPerSecond) { engine::Time::targetFrameRate = framesPerSecond; }

void Setting::reset() {
    logLevel = LogLevel::INFO;
    isLive = false;
    version.clear();
    uid.clear();
    device_type.reset();
    networkType.clear();
    networkData.clear();
    user_id = 0;
    session_key.reset();
    gameUrl.reset();
    logUrl.reset();
    buildType = BuildType::korean;
    zvType = ZVType::none;
    device_uid.clear();
    locale.clear();
    language.clear();
    customCultureInfo.reset();
    countryInfo.reset();
    settingValueDict.reset();
    device = {};
}

}  // namespace foundation
