/*
 * Runs the network part of the game's start as two coroutines. Each step follows one pattern: a
 * lock is on, a request is begun, and the coroutine waits until the lock is released. The first
 * phase goes through platform sign-in, service data and locale, and ends by pointing the main
 * connection at the game server. The second logs in there, refreshes the model tables if needed
 * and loads the player's data, reporting an abort through failed.
 */
#include "features/startup/logic/StartFlow.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "features/platform/AmbriskManager.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Setting.h"
#include "foundation/session/Comm.h"
#include "foundation/session/CommEvent.h"
#include "foundation/session/ZVManager.h"

namespace startup {
using foundation::Lock;
using foundation::LockKey;
using platform::PluginManager;

namespace {
engine::RoutineWait whileLocked(LockKey key) {
    // The key is captured by value because the condition is still evaluated after this function
    // has returned.
    return engine::whileTrue([key] { return Lock::onLock(key); });
}
}  // namespace

void StartFlow::chooseGameServer() {
    using foundation::Setting;
    // With no server type set, the configured address is used, or an empty string if there is
    // none; otherwise ZVManager supplies it.
    auto url = Setting::zvType == foundation::ZVType::none ? Setting::gameUrl.value_or("")
                                                           : foundation::ZVManager::getGameServerUrl();
    foundation::Comm::setSite(foundation::CommType::main, url);
    Setting::device_uid = Setting::uid;
}

engine::Routine StartFlow::phase1() {
    // The lock goes on before the request: were the order reversed, a request that finished at
    // once would release it too early and the wait would never end.
    Lock::start(LockKey::social_platform_auth);
    PluginManager::LogEvent("app_social_platform_auth_start");
    platform::SocialPlatformManager::ProcessAuthentication();
    co_await whileLocked(LockKey::social_platform_auth);

    PluginManager::LogEvent("app_social_platform_auth_end");
    foundation::Comm::setSite(foundation::CommType::service, foundation::ZVManager::GetServiceBaseUrl());
    Lock::start(LockKey::start_flow);
    PluginManager::LogEvent("app_service_server_init_start");
    foundation::ZVManager::getAllServiceData();
    co_await whileLocked(LockKey::start_flow);

    PluginManager::LogEvent("app_service_server_init_end");
    PluginManager::LogEvent("app_locale_init_start");
    foundation::ZVManager::checkLocaleServer();
    // This lock is not started here, so the wait ends at once if nothing holds it.
    co_await whileLocked(LockKey::LocaleFlow);

    PluginManager::LogEvent("app_locale_init_end");
    chooseGameServer();
}

engine::Routine StartFlow::phase2() {
    // Cleared first so that a repeated run does not inherit the failure of the previous one.
    failed = false;
    Lock::start(LockKey::start_flow);
    PluginManager::LogEvent("app_game_server_login_start");
    StartFlowLogin::gameServerLogin();
    co_await whileLocked(LockKey::start_flow);
    // The released lock only says that the request is over; this flag tells how it ended. The
    // coroutine finishes normally either way, so the caller has to look at failed.
    if (StartFlowLogin::WasLastGameServerLoginAborted) {
        failed = true;
        co_return;
    }

    foundation::CommEvent::login();
    PluginManager::LogEvent("app_game_server_login_end");
    foundation::ZVManager::userCheck();
    // The same key serves several steps in turn, which works because each one starts it only after
    // the previous wait has ended.
    Lock::start(LockKey::start_flow);
    PluginManager::LogEvent("app_game_model_init_start");
    StartFlowLogin::gameServerModelList();
    co_await whileLocked(LockKey::start_flow);
    if (StartFlowLogin::WasLastModelAborted) {
        failed = true;
        co_return;
    }

    double started = engine::Time::time;
    // When no table needs an update, the download and the save are both skipped.
    if (StartFlowLogin::checkModelUpdate()) {
        Lock::start(LockKey::ModelDataRequest);
        StartFlowLogin::loadModelDetailMultiRequest();
        co_await whileLocked(LockKey::ModelDataRequest);
        // The detail requests report through the same flag as the model list. Returning here also
        // skips the save below after an aborted load.
        if (StartFlowLogin::WasLastModelAborted) {
            failed = true;
            co_return;
        }
        engine::Log::w("------------------------------Model Load End - time : {} / size : {}",
                       engine::Time::time - started, StartFlowLogin::receiveDataSize);
        // The tables just received go to the store's file at once, beside the game: there for the next start, and
        // their texts out of memory.
        foundation::CSave::save();
    }

    PluginManager::LogEvent("app_game_model_init_end");
    Lock::start(LockKey::start_flow);
    PluginManager::LogEvent("app_player_data_init_start");
    StartFlowLogin::gameServerData();
    co_await whileLocked(LockKey::start_flow);
    if (StartFlowLogin::WasLastGameServerDataAborted) {
        failed = true;  // no player: the game must not open
        co_return;
    }
    PluginManager::LogEvent("app_player_data_init_end");
}

}  // namespace startup
