/*
 * Runs the publisher sign-in, keeps its result in the settings and the preference store, and sends
 * tracking events. Login only notes a request; a later poll answers it through LoginCallback,
 * which ends the sign-in lock, so poll has to keep being called while a login is pending. The
 * pending flag and the codes already sent live in one state for the whole process. The last two
 * functions write named events to the log and decide at startup whether a sign-in is needed.
 */
#include "features/platform/AmbriskManager.h"

#include "engine/net/HttpClient.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/session/CommEvent.h"

namespace platform {
using foundation::Lock;
using foundation::LockKey;
namespace {
struct State {
    bool loginPending = false;
    std::set<std::string> sent;
};
// Built on first use, so it is ready even for a call made while other static objects are being set
// up.
State& S() {
    static State s;
    return s;
}
// These codes go out every time; any other code is sent once until reset.
bool repeatable(const std::string& code) { return code == "B0018" || code == "C0005" || code == "C0006"; }
}  // namespace

std::string AmbriskManager::appId() { return foundation::BuildConfig::get("publisher_app_id", "corvane"); }

void AmbriskManager::Login() {
    IsLoginSuccess = false;
    S().loginPending = true;
}

void AmbriskManager::poll() {
    if (!S().loginPending) return;
    // Cleared before the callback, so a Login made from within it stays pending for the next poll.
    S().loginPending = false;
    // The stand-in SDK: the device itself is the account.
    LoginCallback(R"({"code":0,"uid":")" + foundation::Setting::uid + R"(","channel":"desktop"})");
}

// Only an object whose code is 0 counts as success; text that cannot be parsed is a failure like
// any other code. Success stores the new identity, while failure reads back the one stored last.
void AmbriskManager::LoginCallback(const std::string& message) {
    LoginJsonData = message;
    auto parsed = engine::Json::tryParse(message);
    bool ok = parsed && parsed->isObject() && parsed->contains("code") && (*parsed)["code"].asInt() == 0;
    auto& store = engine::PreferenceStore::current();
    if (ok) {
        IsLoginSuccess = true;
        foundation::Setting::networkType = "ambrisk";
        foundation::Setting::networkData = (*parsed)["uid"].exists() ? (*parsed)["uid"].asText() : std::string();
        store.setText("network_type", foundation::Setting::networkType);
        store.setText("network_data", foundation::Setting::networkData);
        store.setText("network_time", std::to_string(static_cast<long long>(engine::Time::unscaledTime)));
    } else {
        foundation::Setting::networkType = store.getText("network_type");
        foundation::Setting::networkData = store.getText("network_data");
    }
    TrackingEvent("A0006", ok);
    // Ended after a failure too, or whoever waits on the lock would wait on.
    Lock::end(LockKey::social_platform_auth);
}

void AmbriskManager::Logout() {
    IsLoginSuccess = false;
    foundation::Log::i("[AmbriskManager] logout");
}

void AmbriskManager::Event(EventType type) {
    foundation::Log::i("[AmbriskManager] role event", engine::enumName(type));
}

void AmbriskManager::OnLoginResponse(const std::string&) {
    // The token belongs to the publisher's SDK; the client keeps nothing of it.
    foundation::Log::i("[AmbriskManager] login response");
}

void AmbriskManager::TrackingEvent(const std::string& code, bool status) {
    // The insert both tests and marks: its second value is false for a code already there. From
    // here on the code counts as sent, whatever becomes of the request.
    if (!repeatable(code) && !S().sent.insert(code).second) return;
    auto url = foundation::BuildConfig::get("tracking_url");
    if (url.empty()) return;
    if (url.back() != '/') url += '/';
    try {
        engine::HttpRequest r;
        r.url = url + "event";
        r.keepAlive = false;
        r.fields = {{"code", code}, {"is_status", status ? "True" : "False"}, {"app_id", appId()}};
        engine::HttpClient::current().send(std::move(r));
    } catch (const std::exception&) {
        // Tracking never disturbs the game.
    }
}

// Marks the codes a record holds as true, so they are not sent again. It only adds: a null or
// false entry leaves a code as it was.
void AmbriskManager::SetEventTracking(const engine::Json& record) {
    if (!record.isObject()) return;
    for (auto [key, value] : record.members())
        if (!value.isNull() && value.asBool()) S().sent.insert(std::string(key));
}

const std::set<std::string>& AmbriskManager::sentCodes() { return S().sent; }

void AmbriskManager::reset() {
    S() = State{};
    LoginJsonData.clear();
    IsLoginSuccess = false;
}

void PluginManager::LogEvent(const std::string& name, bool sendAppTime) {
    if (name.empty()) return;
    // The time is cut to whole seconds, so 75.9 is logged as "app_time:75".
    if (sendAppTime)
        foundation::CommEvent::log(name, "app_time:" + std::to_string(static_cast<long long>(engine::Time::time)));
    else
        foundation::CommEvent::log(name);
}

// In the publisher's build the sign-in lock stays until poll has answered, while the title lock
// ends at once in either case.
void SocialPlatformManager::ProcessAuthentication() {
    if (foundation::Setting::buildType == foundation::BuildType::ambrisk)
        AmbriskManager::Login();
    else
        Lock::end(LockKey::social_platform_auth);  // other builds have no platform sign-in to wait for
    Lock::end(LockKey::title);
}

}  // namespace platform
