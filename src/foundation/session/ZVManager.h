#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"

namespace foundation {

struct Response;

/// One game server of the gate list; a `state` below 1 means it is in maintenance.
struct ZVServer {
    int idx = 0;
    std::string code;
    int state = 0;
    std::string game_url;
    static ZVServer from(const engine::Json& j);
};

/// The version rules of the client's provider: the store page of the update, the lowest allowed and the lowest
/// recommended version (three dot-separated numbers, or empty for no rule).
struct ZVProvider {
    std::string provider, update_url, limit_version, recom_version;
    static ZVProvider from(const engine::Json& j);
};

/// The maintenance texts and link (the notice texts are kept and shown nowhere).
struct ZVMessage {
    std::string stop_link, stop_message, stop_title, notice_message, notice_title;
    static ZVMessage from(const engine::Json& j);
};

/// A ban reported by the game-server login; `type` 4 shows no remaining time.
struct UserBan {
    int type = 0;
    int64_t start_at = 0, end_at = 0;
    std::string name, cs_id;
    static UserBan from(const engine::Json& j);
};

/// One login platform linked to the account.
struct UserPlatform {
    std::string platform, uid;
    bool is_linked = false;
    static UserPlatform from(const engine::Json& j);
};

/// The checksums of the service server's texts: the one cached on the device and the one the gate reports.
struct ZVLocale {
    int64_t clientChecksum = 0;
    int64_t serverChecksum = 0;
};

/// The client of the maker's service server: before the game login it asks which game servers exist and whether
/// they are in maintenance, which client versions are allowed, the maintenance texts, free settings and the checksum
/// of the server texts; it fetches those texts, reports the user after login and re-checks the version during play.
/// Its addresses and client keys come from the build's configuration; the keys are sent only as the pair
/// "client_key" and never logged.
class ZVManager {
public:
    /// What the title does with the gate's answer, checked in this order.
    enum class GateVerdict { Maintenance, LimitVersion, RecommendVersion, Pass };

    static constexpr int RENEW_ZVPROVIDER_TIME = 60;
    static constexpr const char* zvCOUPONWEBKEY = "coupon_web_view";
    static constexpr const char* zvTIKTOKCOMMUNITYKEY = "tiktok_community";

    static inline bool isMaster = false;
    static inline engine::Dict<std::string, std::string> zvValueDict;
    static inline engine::Dict<int, ZVServer> zvServerDict;
    static inline std::optional<ZVProvider> zvProvider;
    static inline std::optional<ZVMessage> zvMessage;
    static inline std::optional<ZVLocale> zvLocale;
    static inline int defaultServerIdx = 999999;
    static inline bool isGetProvider = false;
    static inline int checkProviderTime = 0;

    /// The service servers of the configuration, each with its client key.
    static std::string zvServiceDevUrl();
    static std::string zvServiceDevKey();
    static std::string zvServiceLiveUrl();
    static std::string zvServiceLiveKey();
    static std::string zvServiceLiveChinaUrl();
    static std::string zvServiceLiveChinaKey();
    static std::string EditorServerTestUrl();
    static std::string EditorServerTestClientKey();
    static std::string EditorServerLocalUrl();
    static std::string EditorServerLocalClientKey();

    static std::string GetServiceBaseUrl();
    static std::string GetZvClientKey();
    static void SetEditorServiceOverride(const std::string& url, const std::string& key);
    static void ClearEditorServiceOverride();
    static void SetBootstrapServiceOverride(const std::string& url, const std::string& key);
    static void ClearBootstrapServiceOverride();
    /// This program has no editor, so the editor override never applies.
    static bool HasEditorServiceOverride() { return false; }
    static bool HasBootstrapServiceOverride();
    static bool IsEndpointBootstrapApplied() { return HasBootstrapServiceOverride(); }
    static bool IsTestServiceUrl(const std::string& url);
    /// Whether an address is the local development service server of the configuration.
    static bool IsLocalServiceUrl(const std::string& url);

    /// "zv/gate/info"; the reply or the failure releases `start_flow`.
    static void getAllServiceData();
    static void successGetAllServiceData(const engine::Json& reply);
    /// The texts step: loads the cached server texts, or fetches them when the checksum changed; releases
    /// `LocaleFlow`.
    static void checkLocaleServer();

    static std::string getGameServerUrl();
    static const ZVServer* getGameServer();
    static const std::optional<ZVProvider>& getProvider() { return zvProvider; }
    static const std::optional<ZVMessage>& getMessage() { return zvMessage; }
    static std::string getUpdateUrl();
    static std::string getMaintenanceUrl();
    static bool isCheckLimitVersion();
    static bool isCheckRecommendVersion();
    /// Whether the client version is at least the server version, part by part as numbers. A version that does not
    /// have three numeric parts imposes no rule.
    static bool checkVersion(const std::string& client, const std::string& server);
    static std::optional<std::string> getValue(const std::string& key);
    /// The chosen server in maintenance (unless this device is a master), then a version below the limit, then one
    /// below the recommendation; otherwise the login goes on.
    static GateVerdict gateVerdict();

    /// "zv/user/check", not awaited.
    static void userCheck();
    /// Once a second after login: every 62nd tick asks again whether this version is still allowed.
    static void tickProviderServer();
    static void GetProviderServer();
    static void successGetProvider(Response& r);
    static void failGetProvider(Response& r);

    /// Forgets the gate data and overrides; for a test's clean start.
    static void reset();
};

}  // namespace foundation
