/*
 * Starts the platform plug-ins in a fixed order and copies named events and revenue records to the
 * tracking managers. An event given to `PluginManager::LogEvent` goes to the event log first and
 * then, through `TrackingManager`, to each manager in one shared list. Start-up keeps a pointer to
 * the host component, starts the services and then ends the plug-in lock. The publisher's login
 * and logout are called only when the build type is `ambrisk`.
 */
#include "features/platform/sdk/PluginManager.h"

#include "engine/device/PlatformServices.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "features/platform/ads/AdsManager.h"
#include "features/platform/notify/LocalNotificationManager.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/platform/signin/SignInManager.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/startup/StartMain.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/session/CommEvent.h"

namespace platform {
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;

// The list is built on the first call, so it can be used even while other static objects are still
// being set up. The caller gets the list itself, not a copy, and registers a manager by adding to
// it.
std::vector<std::shared_ptr<ITrackingManager>>& TrackingManager::_trackingManagerList() {
    static std::vector<std::shared_ptr<ITrackingManager>> list;
    return list;
}

void TrackingManager::Init() {
    for (auto& m : _trackingManagerList()) m->Init();
}

void TrackingManager::LogEvent(const std::string& name, const TrackingParam* param) {
    for (auto& m : _trackingManagerList()) {
        // A null `param` selects the overload without parameters, so no manager has to deal with a
        // null pointer.
        if (param)
            m->LogEvent(name, *param);
        else
            m->LogEvent(name);
    }
}

void TrackingManager::TrackAdRevenue(AdsManagerType lastSource, double value, const std::string& currency,
                                     const std::string& network) {
    for (auto& m : _trackingManagerList()) m->TrackAdRevenue(lastSource, value, currency, network);
}

void TrackingManager::LogInAppEvent(const std::string& currency, double amount, const std::string& productSKU,
                                    const std::string& productName, const std::string& productCategory,
                                    int productQuantity, double productPrice) {
    for (auto& m : _trackingManagerList())
        m->LogInAppEvent(currency, amount, productSKU, productName, productCategory, productQuantity, productPrice);
}

void TrackingManager::SetCustomUserId(const std::string& socialId) {
    for (auto& m : _trackingManagerList()) m->SetCustomUserId(socialId);
}

void PluginManager::init(engine::Component& host) {
    LogEvent("app_plugin_init_start", true);
    // Set before the services start, so a `host()` call made by one of them already gets this
    // component. The pointer does not own it: the component must live until `reset` clears the
    // pointer.
    mb = &host;
    SocialPlatformManager::init();
    AdsManager::Init();
    GameServicesManager::Init();
    LocalNotificationManager::Init();
    SignInManager::Init(host);
    TrackingManager::Init();
    // The flag and the lock follow the last Init call. The game services report through callbacks
    // that only log, so their failure does not hold this up.
    started = true;
    Lock::end(LockKey::PluginFlow);
    LogEvent("app_plugin_init_end", true);
}

engine::Component* PluginManager::startHost() {
    // Prefers the start scene's controller and falls back to `mb`, the reverse of `host()`. The
    // result is null when neither is set.
    return startup::StartMain::Instance ? static_cast<engine::Component*>(startup::StartMain::Instance) : mb;
}

engine::Component* PluginManager::host() { return mb ? mb : startHost(); }

void PluginManager::LogEvent(const std::string& name, bool sendAppTime, const TrackingParam* param) {
    if (name.empty()) return;
    // The time loses its fraction: 12.9 is logged as "app_time:12". It goes to the event log only,
    // not to the tracking managers.
    if (sendAppTime)
        foundation::CommEvent::log(name, "app_time:" + std::to_string(static_cast<long long>(engine::Time::time)));
    else
        foundation::CommEvent::log(name);
    TrackingManager::LogEvent(name, param);
}

void PluginManager::update() {
    engine::PlatformServices::poll();
    OpenUrlManager::CheckOpened();
}

void PluginManager::reset() {
    mb = nullptr;
    started = false;
}

void SocialPlatformManager::init() {
    // The message handler goes in first, so that an answer sent while `AmbriskManager::Init` runs
    // finds it in place.
    SdkInterface::connect();
    AmbriskManager::Init();
}

void SocialPlatformManager::ProcessAuthentication() {
    Log::i("[SocialPlatformManager] ProcessAuthentication");
    if (foundation::Setting::buildType == foundation::BuildType::ambrisk)
        AmbriskManager::Login();
    else
        // Other builds have no publisher login, and nothing else would end the wait of the callers.
        Lock::end(LockKey::social_platform_auth);
    // Ended in both kinds of build as soon as the branch above returns, whatever the login's
    // outcome.
    Lock::end(LockKey::title);
}

bool SocialPlatformManager::IsChecked() { return AmbriskManager::IsChecked(); }

void SocialPlatformManager::Logout() {
    auto& store = engine::PreferenceStore::current();
    store.remove("network_type");
    store.remove("network_data");
    if (foundation::Setting::buildType == foundation::BuildType::ambrisk) AmbriskManager::Logout();
}

void SocialPlatformManager::CompleteAchievement(const std::string& id) {
    // Translates the game's id into the platform's. An id with no entry is ignored, and `find`
    // keeps the lookup from adding an empty one.
    auto it = achievementIdMap.find(id);
    if (it == achievementIdMap.end()) return;
    engine::PlatformServices::signIn().reportAchievement(it->second, 100.0);
}

void GameServicesManager::Init() {
    engine::PlatformServices::signIn().startGameServices("production", &GameServicesManager::OnSuccess,
                                                         &GameServicesManager::OnError);
}

void GameServicesManager::OnSuccess() { Log::i("[GameServicesManager] the game services are initialised"); }

void GameServicesManager::OnError(const std::string& message) {
    Log::e("[GameServicesManager] the game services failed to initialise: " + message + ".");
}

}  // namespace platform
