/*
 * Asks the service server for the start-up information and keeps it in static state from which the
 * other methods answer: the game server's address, the gate's verdict, the texts to load and the
 * versions allowed. getAllServiceData comes first, as checkLocaleServer and gateVerdict read what
 * its reply stored. Both start-up steps release their lock on success and on failure alike, so a
 * failed request does not hold the flow. Later tickProviderServer renews the provider part alone,
 * and can end the game when the version has fallen below the limit. reset returns the state to its
 * starting point.
 */
#include "foundation/session/ZVManager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SessionText.h"

namespace foundation {
namespace {
// A missing key and an explicit null both give an empty string, so callers need to test only for
// empty.
std::string textOf(const engine::Json& j, const char* key) {
    auto v = j[key];
    return v.exists() && !v.isNull() ? v.asText() : std::string();
}
// Text of blanks alone gives an empty string. Otherwise both searches succeed: for "  ab " b is 2
// and e is 3, so two characters are kept.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
/// A configured base address always ends with "/", so that actions append to it.
std::string baseAddress(const char* key) {
    // An unset address stays empty and does not become "/", so that emptiness can still be tested.
    auto url = BuildConfig::get(key);
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}
std::string withoutSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}
struct Overrides {
    std::string _editorServiceUrlOverride, _editorClientKeyOverride, _bootstrapServiceUrlOverride,
        _bootstrapClientKeyOverride;
};
// Built on first use, so it does not depend on the order in which static objects are initialised.
// The reference is writable, and the setters and reset change the overrides through it.
Overrides& O() {
    static Overrides o;
    return o;
}
/// The language as the service server's requests name it: the language's own name, as the game's other requests do.
std::string requestLanguage() { return std::string(engine::enumName(Locale::getCurLocaleLang())); }
// Lower case because the result is compared exactly with the "locale" field of the reply's
// entries. The unsigned char parameter matters: std::tolower is undefined for negative values
// other than EOF.
std::string lowerLanguage() {
    auto name = Locale::getCurLocaleLangStr();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}
}  // namespace

// A server without "state" gets 0, which gateVerdict counts as under maintenance; a server without
// "idx" gets index 0.
ZVServer ZVServer::from(const engine::Json& j) {
    return {j["idx"].exists() ? j["idx"].asInt() : 0, textOf(j, "code"), j["state"].exists() ? j["state"].asInt() : 0,
            textOf(j, "game_url")};
}
ZVProvider ZVProvider::from(const engine::Json& j) {
    return {textOf(j, "provider"), textOf(j, "update_url"), textOf(j, "limit_version"), textOf(j, "recom_version")};
}
ZVMessage ZVMessage::from(const engine::Json& j) {
    return {textOf(j, "stop_link"), textOf(j, "stop_message"), textOf(j, "stop_title"), textOf(j, "notice_message"),
            textOf(j, "notice_title")};
}
// Numbers absent from the reply keep the defaults of UserBan, while absent texts become empty.
UserBan UserBan::from(const engine::Json& j) {
    UserBan b;
    if (j["type"].exists()) b.type = j["type"].asInt();
    if (j["start_at"].exists()) b.start_at = j["start_at"].asInt64();
    if (j["end_at"].exists()) b.end_at = j["end_at"].asInt64();
    b.name = textOf(j, "name");
    b.cs_id = textOf(j, "cs_id");
    return b;
}
UserPlatform UserPlatform::from(const engine::Json& j) {
    return {textOf(j, "platform"), textOf(j, "uid"), j["is_linked"].exists() && j["is_linked"].asBool()};
}

std::string ZVManager::zvServiceDevUrl() { return baseAddress("dev_service_url"); }
std::string ZVManager::zvServiceDevKey() { return BuildConfig::get("dev_client_key"); }
std::string ZVManager::zvServiceLiveUrl() { return baseAddress("service_url"); }
std::string ZVManager::zvServiceLiveKey() { return BuildConfig::get("client_key"); }
std::string ZVManager::zvServiceLiveChinaUrl() { return baseAddress("china_service_url"); }
std::string ZVManager::zvServiceLiveChinaKey() { return BuildConfig::get("china_client_key"); }
std::string ZVManager::EditorServerTestUrl() { return baseAddress("test_service_url"); }
std::string ZVManager::EditorServerTestClientKey() { return BuildConfig::get("test_client_key"); }
std::string ZVManager::EditorServerLocalUrl() { return baseAddress("local_service_url"); }
std::string ZVManager::EditorServerLocalClientKey() { return BuildConfig::get("local_client_key"); }

// The first match wins: editor override, bootstrap override, local environment, live (China or
// general), then dev. GetZvClientKey must test in the same order, or an address would be paired
// with another server's key. Overrides are returned as stored, without the slash that baseAddress
// adds.
std::string ZVManager::GetServiceBaseUrl() {
    if (HasEditorServiceOverride()) return O()._editorServiceUrlOverride;
    if (HasBootstrapServiceOverride()) return O()._bootstrapServiceUrlOverride;
    if (SettingInfo::build().serverEnvironment == "local") return baseAddress("local_service_url");
    if (Setting::isLive)
        return baseAddress(Setting::buildType == BuildType::china ? "china_service_url" : "service_url");
    return baseAddress("dev_service_url");
}

std::string ZVManager::GetZvClientKey() {
    if (HasEditorServiceOverride()) return O()._editorClientKeyOverride;
    if (HasBootstrapServiceOverride()) return O()._bootstrapClientKeyOverride;
    if (SettingInfo::build().serverEnvironment == "local") return EditorServerLocalClientKey();
    if (Setting::isLive) return Setting::buildType == BuildType::china ? zvServiceLiveChinaKey() : zvServiceLiveKey();
    return zvServiceDevKey();
}

void ZVManager::SetEditorServiceOverride(const std::string& url, const std::string& key) {
    O()._editorServiceUrlOverride = url;
    O()._editorClientKeyOverride = key;
}
void ZVManager::ClearEditorServiceOverride() {
    O()._editorServiceUrlOverride.clear();
    O()._editorClientKeyOverride.clear();
}
// Blanks around the values are dropped, so a value of blanks alone counts as empty and leaves the
// override off.
void ZVManager::SetBootstrapServiceOverride(const std::string& url, const std::string& key) {
    O()._bootstrapServiceUrlOverride = trim(url);
    O()._bootstrapClientKeyOverride = trim(key);
}
void ZVManager::ClearBootstrapServiceOverride() {
    O()._bootstrapServiceUrlOverride.clear();
    O()._bootstrapClientKeyOverride.clear();
}
// Both halves are required; an address without a key, or a key without an address, is ignored as a
// whole.
bool ZVManager::HasBootstrapServiceOverride() {
    return !O()._bootstrapServiceUrlOverride.empty() && !O()._bootstrapClientKeyOverride.empty();
}

namespace {
// Trailing slashes do not count, since the configured address has one added and the given one may
// not. An empty side never matches, so an unconfigured server is not taken for a match with an
// empty address.
bool sameServiceUrl(const std::string& url, const std::string& configured) {
    return !url.empty() && !configured.empty() && withoutSlash(url) == withoutSlash(configured);
}
}  // namespace

bool ZVManager::IsTestServiceUrl(const std::string& url) { return sameServiceUrl(url, EditorServerTestUrl()); }
bool ZVManager::IsLocalServiceUrl(const std::string& url) { return sameServiceUrl(url, EditorServerLocalUrl()); }

// The start_flow lock is released by either callback. Failure also closes the server loading and
// leaves the stored data as it was.
void ZVManager::getAllServiceData() {
    Comm::request(
        CommType::service, "zv/gate/info", [](Response& r) { successGetAllServiceData(r.json); },
        [](Response&) {
            LoadingManager::endLoading(LoadingType::Server);
            Lock::end(LockKey::start_flow);
        },
        {{"locale", requestLanguage()},
         {"client_key", GetZvClientKey()},
         {"provider", Setting::getProvider()},
         {"version", Setting::version}});
}

// A reply that is not an object changes nothing but still releases the lock. In an object, the
// values and servers are emptied even when their keys are absent, whereas the master flag,
// provider, message and locale keep their earlier content unless the reply brings new.
void ZVManager::successGetAllServiceData(const engine::Json& reply) {
    if (reply.isObject()) {
        if (reply.contains("is_master")) isMaster = reply["is_master"].asBool();
        zvValueDict.clear();
        if (reply.contains("value"))
            for (auto v : reply["value"].elements()) zvValueDict.set(textOf(v, "key"), textOf(v, "value"));
        zvServerDict.clear();
        if (reply.contains("server"))
            for (auto s : reply["server"].elements()) {
                auto server = ZVServer::from(s);
                zvServerDict.set(server.idx, server);
            }
        // The lowest index becomes the default server: with servers 3, 1 and 2 and a starting
        // value of 999999, the result is 1.
        for (auto& [idx, server] : zvServerDict)
            if (idx < defaultServerIdx) defaultServerIdx = idx;
        if (reply.contains("provider")) zvProvider = ZVProvider::from(reply["provider"]);
        if (reply.contains("message")) zvMessage = ZVMessage::from(reply["message"]);
        if (reply.contains("locale")) {
            ZVLocale l;
            // The checksum of the stored texts is taken now and set beside the server's, for
            // checkLocaleServer to compare.
            l.clientChecksum = Locale::getLocaleChecksum();
            auto language = lowerLanguage();
            Log::i("language : " + language);
            for (auto entry : reply["locale"].elements())
                if (textOf(entry, "locale") == language) {
                    l.serverChecksum = entry["checksum"].asInt64();
                    break;
                }
            // Stored even when no entry matched the language; the server checksum then keeps its
            // default.
            zvLocale = l;
        }
    }
    Lock::end(LockKey::start_flow);
}

// Lays the stored texts over the packaged ones when the checksums agree, and otherwise fetches the
// server's. Each path, the two callbacks included, ends the LocaleFlow lock exactly once.
void ZVManager::checkLocaleServer() {
    if (BuildConfig::get("texts") == "packaged") {
        // Asked to show the packaged texts only: the server's are neither fetched nor laid over them.
        Lock::end(LockKey::LocaleFlow);
        return;
    }
    if (!zvLocale) {
        Log::i("Check Locale Checksum Failed!!");
        Lock::end(LockKey::LocaleFlow);
        return;
    }
    if (zvLocale->clientChecksum == zvLocale->serverChecksum) {
        // The stored texts are the servers' still, unless the store no longer has them (or another run of the game
        // on this device wrote others over them): then they are fetched again, as the checksum alone cannot tell.
        auto stored = Locale::getLocaleText();
        // A server checksum of 0 accepts even an empty store, so no fetch is made in that case.
        if (!stored.empty() || zvLocale->serverChecksum == 0) {
            Locale::localeDataSet(stored);
            Lock::end(LockKey::LocaleFlow);
            return;
        }
    }
    Comm::request(
        CommType::service, "zv/gate/locale/get",
        [](Response& r) {
            Locale::setLocaleText(r.text);
            engine::Log::i("success get locale");
            Locale::localeDataSet(r.text);
            // The checksum is recorded after the text, so that it does not vouch for texts not yet
            // stored. zvLocale is tested again because reset may have cleared it while the request
            // was under way.
            Locale::setLocaleChecksum(zvLocale ? zvLocale->serverChecksum : 0);
            Lock::end(LockKey::LocaleFlow);
        },
        [](Response&) {
            Log::i("Get Locale Failed!!");
            Lock::end(LockKey::LocaleFlow);
        },
        ResponseType::text, {{"locale", requestLanguage()}, {"client_key", GetZvClientKey()}});
}

// The configured address serves only when no default server is known; a known server with an empty
// game_url gives an empty address.
std::string ZVManager::getGameServerUrl() {
    auto* s = getGameServer();
    return s ? s->game_url : Setting::gameUrl.value_or("");
}

const ZVServer* ZVManager::getGameServer() { return zvServerDict.find(defaultServerIdx); }
std::string ZVManager::getUpdateUrl() { return zvProvider ? zvProvider->update_url : std::string(); }
std::string ZVManager::getMaintenanceUrl() { return zvMessage ? zvMessage->stop_link : std::string(); }

// True when the client is at least as new as the server's version. Parts are compared as numbers,
// so 1.10.0 passes against 1.9.5 because 10 is above 9, which a text comparison would get wrong.
// If either version cannot be read, the answer is true and the player is not held back.
bool ZVManager::checkVersion(const std::string& client, const std::string& server) {
    auto parts = [](const std::string& v, int out[3]) {
        size_t at = 0;
        for (int i = 0; i < 3; ++i) {
            auto end = v.find('.', at);
            auto piece = v.substr(at, end == std::string::npos ? std::string::npos : end - at);
            auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out[i]);
            // The whole piece must be a number that fits an int: "3b", an empty piece or an
            // overflow makes the version unreadable.
            if (piece.empty() || ec != std::errc() || p != piece.data() + piece.size()) return false;
            // The text ended here, which is valid only at the third part: "1.2" is refused.
            // Anything after a third dot is ignored.
            if (end == std::string::npos) return i == 2;
            at = end + 1;
        }
        return true;
    };
    int c[3], s[3];
    if (!parts(client, c) || !parts(server, s)) return true;
    for (int i = 0; i < 3; ++i) {
        if (c[i] > s[i]) return true;
        if (c[i] < s[i]) return false;
    }
    return true;
}

bool ZVManager::isCheckLimitVersion() {
    if (!zvProvider || zvProvider->limit_version.empty()) return true;
    return checkVersion(Setting::version, zvProvider->limit_version);
}
bool ZVManager::isCheckRecommendVersion() {
    if (!zvProvider || zvProvider->recom_version.empty()) return true;
    return checkVersion(Setting::version, zvProvider->recom_version);
}

// The order sets the priority: maintenance hides a version problem, and a forced update hides a
// recommended one. A master passes maintenance but still has the versions checked. With no known
// server the maintenance test is skipped.
ZVManager::GateVerdict ZVManager::gateVerdict() {
    auto* server = getGameServer();
    if (server && server->state < 1 && !isMaster) return GateVerdict::Maintenance;
    if (!isCheckLimitVersion()) return GateVerdict::LimitVersion;
    if (!isCheckRecommendVersion()) return GateVerdict::RecommendVersion;
    return GateVerdict::Pass;
}

// Tells a missing key (nullopt) from a key stored with an empty value.
std::optional<std::string> ZVManager::getValue(const std::string& key) {
    auto* v = zvValueDict.find(key);
    if (!v) return std::nullopt;
    return *v;
}

void ZVManager::userCheck() {
    auto pairs = Setting::getParamForZVLogin();
    // Overwrites by position, so the login parameters must keep the client key as their first
    // pair.
    pairs[0].value = GetZvClientKey();
    Comm::request(CommType::service, "zv/user/check", nullptr, pairs);
}

// Counts calls, not time, so the interval depends on how often it is called. With a limit of 10,
// eleven calls bring the count to 11 and the twelfth sends the check and starts again from 0.
void ZVManager::tickProviderServer() {
    if (checkProviderTime > RENEW_ZVPROVIDER_TIME) {
        GetProviderServer();
        checkProviderTime = 0;
    } else {
        ++checkProviderTime;
    }
}

void ZVManager::GetProviderServer() {
    Log::i("Check Provider");
    // Needs the provider from the start-up reply, and lets one check run at a time.
    if (!zvProvider || isGetProvider) {
        Log::i("Check Provider Failed!!");
        return;
    }
    isGetProvider = true;
    Comm::request(CommType::service, "zv/gate/info/update", successGetProvider, failGetProvider,
                  {{"provider", Setting::getProvider()}, {"client_key", GetZvClientKey()}});
}

void ZVManager::successGetProvider(Response& r) {
    // The check is over before the reply is read: a damaged one ends this check with an error, not the later ones.
    isGetProvider = false;
    // The new provider must be in place before the limit is tested, as isCheckLimitVersion reads
    // it. A reply without one leaves the earlier limits in force.
    if (r.json.isObject() && r.json.contains("provider")) zvProvider = ZVProvider::from(r.json["provider"]);
    if (!isCheckLimitVersion()) {
        isGetProvider = true;  // the check stays marked under way: the game ends
        Comm::stopSync();
        Comm::showSystemPopup(
            sessionText("TITLE.POPUP_FORCE_UPDATE_GAME_MESSAGE", "강제 업데이트가 있습니다. 게임이 종료됩니다."),
            Comm::quitApplication);
    }
}

void ZVManager::failGetProvider(Response&) {
    LoadingManager::endLoading(LoadingType::Server);
    Log::i("Get Provider Failed!!");
    // Clears the mark so that a later tick can try again; the provider already held stays.
    isGetProvider = false;
}

// Also drops both service overrides, so one that is still wanted must be set again afterwards.
void ZVManager::reset() {
    isMaster = false;
    zvValueDict.clear();
    zvServerDict.clear();
    zvProvider.reset();
    zvMessage.reset();
    zvLocale.reset();
    // A high starting value, so that the next server list can lower it to its own smallest index.
    defaultServerIdx = 999999;
    isGetProvider = false;
    checkProviderTime = 0;
    O() = {};
}

}  // namespace foundation
