#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "foundation/core/LogLevel.h"
#include "foundation/core/ParamValue.h"
#include "foundation/core/SettingInfo.h"

namespace foundation {

/// One key/value setting of the list that the game server sends at login.
struct SettingValue {
    std::string key;
    std::string value;
};

/// The number and date format the game uses on every device: the device's culture with '.' as decimal separator
/// and the invariant date form.
struct CultureInfo {
    std::string name = "en-US";
    char decimalSeparator = '.';
};

/// What the start scene learns of the device before the settings are filled.
struct DeviceIdentity {
    std::string uid;
    std::string model;
    std::string operatingSystem;
    int systemMemoryMb = 0;
    std::string graphicsName;
    int graphicsMemoryMb = 0;
    std::string systemLanguage = "English";
    std::string culture = "en-US";
};

/// The run-time settings: taken from the build profile at start, completed by the start flow and the login (device
/// identity, sign-in data, user id, country, the server's settings). Nothing here is stored on the device.
class Setting {
public:
    static inline LogLevel logLevel = LogLevel::INFO;
    static inline bool isLive = false;
    static inline std::string version;
    static inline std::string uid;
    static inline std::optional<std::string> device_type;
    static inline std::string networkType;
    static inline std::string networkData;
    static inline int user_id = 0;
    static inline std::optional<std::string> session_key;
    static inline std::optional<std::string> gameUrl;
    static inline std::optional<std::string> logUrl;
    static inline BuildType buildType = BuildType::korean;
    static inline ZVType zvType = ZVType::none;
    static inline bool debugReporter = false;
    static inline std::string device_uid;
    static inline std::string locale;
    static inline std::string language;
    static inline std::string advertisingId;
    static inline std::optional<CultureInfo> customCultureInfo;
    static inline std::optional<std::string> countryInfo;
    static inline std::optional<engine::Dict<std::string, SettingValue>> settingValueDict;
    static inline DeviceIdentity device;
    /// A development service address and key of the configuration; read by nothing.
    static inline std::string serviceUrl;
    static inline std::string serviceServerKey;
    /// Server setting keys that other parts read.
    static constexpr const char* IS_INAPP_SHOP_OPEN = "is_inapp_shop_open";
    static constexpr const char* IS_INAPP_NEW = "is_inapp_new";
    static constexpr const char* NAME_CHANGE_COST = "name_change_cost";

    /// The service server's client key, supplied by the service gateway client when it starts.
    static inline std::function<std::string()> clientKey;
    /// The publisher's application id, supplied by the publisher layer; empty until then.
    static inline std::function<std::string()> publisherAppId;

    /// Fills the settings from the build profile and the device. `interfaceLanguage` is the name of the language the
    /// texts are shown in.
    static void init(const DeviceIdentity& device, const std::string& interfaceLanguage);

    static std::string getProvider();
    static std::string getDeviceType() { return "aos"; }
    static bool IsOnestore() { return buildType == BuildType::onestore; }

    /// The identity pairs of the game login, the reward page's token and the account link requests, and of the
    /// service server's user report.
    static Params getParamForGameLogin();
    static Params getParamForGetToken();
    static Params getParamForGameLoginPlatform(const std::string& platform, const std::string& platformUserId);
    static Params getParamForZVLogin();

    /// Keeps the server's settings of a login reply; a reply without "setting_list" leaves them as they were.
    static void initSetttingValue(const engine::Json& reply);
    static std::optional<std::string> get(const std::string& key);
    /// The setting as a whole number; 0 when absent or not one.
    static int GetInteger(const std::string& key);
    static float GetFloat(const std::string& key);
    static int GetIntegerRaidStartMana(const std::string& key);
    static void setTargetFrameRate(int framesPerSecond);

    /// Forgets everything, for a test's clean start.
    static void reset();
};

}  // namespace foundation
