/*
 * Drives the publisher SDK's sign-in and keeps its result in static state that the tracking code
 * and the store and view checks read. Init and Login hand the SDK the names of callbacks, and its
 * answers come back through OnMessage, which picks the handler. A login waits until InitCallback
 * has set _isInit. LoginCallback then stores the ids, renews the saved sign-in in the preference
 * store and ends the authentication lock. A logout leads back to the title through a restart,
 * unless the title itself is switching accounts.
 */
#include "features/platform/sdk/AmbriskManager.h"

#include "engine/scene/Component.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/StartMain.h"
#include "features/startup/TitleMain.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace platform {
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;

namespace {
constexpr int64_t kDaySeconds = 86400;

/// The device's local clock, as whole seconds from 1970-01-01 00:00 of local time: the sign-in's saved time and
/// its age are both reckoned on it.
int64_t nowSeconds() { return foundation::TimeControl::getCurrentClientTime(); }

/// A message's "code" as an integer, whether it came as a number or as its decimal text; nothing when neither.
std::optional<int> codeOf(const engine::Json& reply) {
    if (!reply.isObject() || !reply.contains("code")) return std::nullopt;
    auto code = reply["code"];
    try {
        if (code.isNumber() || code.isText()) return code.asInt();
    } catch (const std::exception&) {
    }
    // A missing code, another type or text that is no number all end here. An empty optional never
    // equals 0, so callers that compare with 0 take it as no success.
    return std::nullopt;
}

// The nine app ids of the publisher's stores; any other id is the default store's.
const std::pair<const char*, AmbriskStore> kStores[] = {
    {"100001", AmbriskStore::AppStore}, {"100002", AmbriskStore::TikTok},   {"100003", AmbriskStore::TikTok},
    {"100004", AmbriskStore::Tencent},  {"100005", AmbriskStore::BiliBili}, {"100006", AmbriskStore::Xiao7},
    {"100007", AmbriskStore::LeiDian},  {"100008", AmbriskStore::MuMu},     {"100000", AmbriskStore::TapTap},
};
}  // namespace

// _isInit turns true in InitCallback, not here, so until that answer arrives a further call goes
// to the SDK again.
void AmbriskManager::Init() {
    if (_isInit) return;
    Log::i("[AmbriskManager] Init");
    SdkInterface::init(kObjectName, "InitCallback");
}

void AmbriskManager::Login() {
    Log::i("[AmbriskManager] Login");
    // Dropped before the wait, so an earlier login's success does not stand while the new one is
    // under way.
    IsLoginSuccess = false;
    if (auto* host = PluginManager::host())
        host->startRoutine(WaitInit());
    else
        Log::e("[AmbriskManager] Login: no scene object to wait on");
}

// Has no time limit: it checks once a frame until InitCallback has run. When that has already
// happened, the login goes out without waiting a frame.
engine::Routine AmbriskManager::WaitInit() {
    while (!_isInit) co_await engine::nextFrame();
    SdkInterface::login("LoginCallback", "LogoutCallback");
}

void AmbriskManager::Logout() { SdkInterface::logout(); }

void AmbriskManager::OnLoginResponse(const std::string& token) { SdkInterface::onLoginResp(token); }

// The names must match those that Init and WaitInit give the SDK. A name changed on one side only
// ends in the warning, and for InitCallback the login would then wait on.
void AmbriskManager::OnMessage(const std::string& method, const std::string& msg) {
    if (method == "InitCallback") return InitCallback(msg);
    if (method == "LoginCallback") return LoginCallback(msg);
    if (method == "LogoutCallback") return LogoutCallback(msg);
    Log::w("[AmbriskManager] a message for an unknown method: " + method);
}

void AmbriskManager::InitCallback(const std::string& msg) {
    auto reply = GetCallbackParam(msg);
    auto method = reply.isObject() && reply.contains("method") ? reply["method"].asNullableText() : std::nullopt;
    auto code = codeOf(reply);
    Log::i("[AmbriskManager] InitCallback method " + method.value_or("") + " code " +
           (code ? std::to_string(*code) : std::string("?")));
    if (code == 0 && method == "init") Log::i("[AmbriskManager] InitCallback success");
    // Whatever the SDK answered, the login may go ahead.
    _isInit = true;
}

void AmbriskManager::LoginCallback(const std::string& msg) {
    Log::i("[AmbriskManager] LoginCallback arrived");
    LoginJsonData = msg;
    auto& store = engine::PreferenceStore::current();
    foundation::Setting::networkType.clear();
    foundation::Setting::networkData.clear();
    // Must come before network_time is rewritten below, because IsChecked judges the age of the
    // earlier sign-in. With the new time already stored, data of any age would pass. On a failed
    // login the restored values stay in Setting.
    if (IsChecked()) {
        foundation::Setting::networkType = store.getText("network_type");
        foundation::Setting::networkData = store.getText("network_data");
    }
    auto reply = GetCallbackParam(msg);
    auto code = codeOf(reply);
    int status = 0;
    // A reply that cannot be read is a failed login like any other.
    if (code != 0) {
        Log::i("[AmbriskManager] LoginCallback fail");
        IsLoginSuccess = false;
    } else {
        IsLoginSuccess = true;
        foundation::Setting::networkType = "ambrisk";
        store.setText("network_type", foundation::Setting::networkType);
        store.setText("network_data", foundation::Setting::networkData);
        store.setText("network_time", std::to_string(nowSeconds()));
        store.save();
        OpenId = reply.contains("openId") && !reply["openId"].isNull() ? reply["openId"].asText() : std::string();
        // Unlike OpenId, which is emptied when the reply has none, the app id keeps its earlier
        // value.
        if (reply.contains("appId") && !reply["appId"].isNull()) {
            _appId = reply["appId"].asText();
            Log::i("[AmbriskManager] appId " + _appId);
        }
        Log::i("[AmbriskManager] LoginCallback success code 0 openId " + OpenId);
        status = 1;
    }
    // The comparison passes a bool and so picks the overload that first looks for the channel. It
    // runs after _appId is set, so the post carries this reply's id. Failed logins are reported
    // too, with status 0, and both outcomes end the lock.
    TrackingEvent("A0006", status == 1);
    Lock::end(LockKey::social_platform_auth);
}

void AmbriskManager::LogoutCallback(const std::string&) {
    auto* title = startup::TitleMainAmbrisk::Instance;
    // During an account switch from the title the logout is expected, so neither message nor
    // restart follows.
    if (title && title->_isLogoutFromAccountSwitch) return;
    // The game's account is signed out under it: the only way on is the title, so the message is one that the back
    // key cannot put away.
    UIManager::showSystemPopup(foundation::Locale::get("COMMON.LOGOUT_SUCCESS"), [] {
        // Looked up when the message is confirmed, not when it is shown, as the instance may have
        // gone by then.
        if (startup::StartMain::Instance) startup::StartMain::Instance->Restart();
    });
}

// All three keys must exist, and the time must be a whole decimal number: "12x" stops at the "x"
// and is refused. The division drops the part day, so an age of 691199 seconds counts as 7 days
// and passes, while 691200 counts as 8 and does not.
bool AmbriskManager::IsChecked() {
    auto& store = engine::PreferenceStore::current();
    if (!store.exists("network_type") || !store.exists("network_data") || !store.exists("network_time")) return false;
    auto text = store.getText("network_time");
    char* end = nullptr;
    long long at = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || !end || *end) return false;
    return (nowSeconds() - at) / kDaySeconds < 8;
}

// The result is an object for any input, so callers can ask for keys at once. Broken text, "null"
// or "[1]" gives {}, which LoginCallback then treats as a failed login for want of a code.
engine::Json AmbriskManager::GetCallbackParam(const std::string& msg) {
    auto parsed = engine::Json::tryParse(msg);
    if (!parsed || !parsed->isObject()) return engine::Json::parse("{}");
    return *parsed;
}

void AmbriskManager::Event(EventType type) {
    auto player = features::PlayerDataSet::getPlayer();
    // Without a player the same five keys go out with empty values.
    std::vector<std::pair<std::string, std::string>> params = {
        {"role_id", player ? std::to_string(player->id) : ""},
        {"role_level", player ? std::to_string(player->level) : ""},
        {"role_name", player ? player->name : ""},
        {"server_id", player ? std::to_string(player->channel) : ""},
        {"server_name", player ? features::PlayerDataSet::GetPlayerChannelName(player->channel) : ""},
    };
    std::string name;
    switch (type) {
        case EventType::ConnectServer:
            name = "enterServer";
            break;
        case EventType::CreateAccount:
            name = "createRole";
            break;
        case EventType::Login:
            name = "roleLogin";
            break;
    }
    SdkInterface::postEvent(name, params);
}

// An exact match on the app id: "100003" gives TikTok. Before a login reply has brought an id, the
// answer is TapTap.
AmbriskManager::Store AmbriskManager::GetStore() {
    for (auto& [id, store] : kStores)
        if (_appId == id) return store;
    return Store::TapTap;
}

bool AmbriskManager::IsShare() {
    auto model = AmbriskDataSet::GetConstModel();
    if (!model) return false;
    auto& list = model->shareAppIdList;
    return std::find(list.begin(), list.end(), _appId) != list.end();
}

// No list, or an empty one, means no restriction. With a list, an install whose app id is still
// unknown does not pass, even if the list holds an empty item.
bool AmbriskManager::PassesViewAppIdFilter(const std::vector<std::string>* viewAppIdList) {
    if (!viewAppIdList || viewAppIdList->empty()) return true;
    return !_appId.empty() && std::find(viewAppIdList->begin(), viewAppIdList->end(), _appId) != viewAppIdList->end();
}

void AmbriskManager::AOSReview() {
    SdkInterface::gotoBrowser(
        foundation::BuildConfig::get("publisher_review_url", "https://store.example.com/app/corvane?share=review"));
}

void AmbriskManager::OpenTapTapReview() { SdkInterface::openTapTapReview(); }

void AmbriskManager::IOSReview() { SdkInterface::appReview(""); }

// Clears memory only: the sign-in in the preference store stays, so IsChecked can still hold
// afterwards. With the channel emptied, the next tracking code asks the SDK for it again.
void AmbriskManager::reset() {
    _isInit = false;
    LoginJsonData.clear();
    IsLoginSuccess = false;
    OpenId.clear();
    PublisherChannel.clear();
    EventTracking = nullptr;
    _appId.clear();
}

}  // namespace platform
