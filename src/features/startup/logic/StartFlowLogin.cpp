#include "features/startup/logic/StartFlowLogin.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/logic/AttendanceLogic.h"

#include <string_view>

#include "engine/core/Log.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/shop/logic/InAppLogic.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/CommEvent.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace startup {
using foundation::Comm;
using foundation::CommType;
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::Response;
using foundation::Setting;
using platform::AmbriskManager;

namespace {
void deleteStoredChecksum(const std::string& key) { foundation::CSave::deleteChecksum(key); }

/// The table's text is stored before its checksum on every download path, so that a checksum is never kept for a
/// text that was not written: a login that stops between the two downloads the table again.
void cacheTable(const std::string& key, const engine::Json& table, int64_t checksum) {
    foundation::CSave::setModelData(key, table.dump());
    foundation::CSave::setModelChecksum(key, checksum);
}

/// Counts the sign-ins, so that a table asked for again before the latest one is not taken into it.
int signIns = 0;

/// A table asked for again that did not come: a log line, and the old table stays. The two failures that end the
/// game (another device signed in, the servers' maintenance) are told as the transport tells them.
void tableAgainFailed(const std::string& key, const char* step, Response& res) {
    Log::w("[StartFlowLogin] the table " + key + " was not taken again (" + step + "): status", res.statusCode,
           res.message.value_or(res.error));
    if (res.statusCode == 409 || res.statusCode == 503) foundation::tellFailureIfSilent([] {}, res);
}

/// The alert popup, which queues alerts while one is open; before the UI scene has its popups, the system popup.
void alert(const std::string& text) {
    if (UIManager::hasPopupLayers())
        UIManager::showAlertPopup(text);
    else
        Comm::showSystemPopup(text, nullptr);
}

/// A request whose failures keep the transport's common popups and also release the login's busy flag, so that the
/// login stops there and can be tried again instead of waiting for ever.
void requestReleasingOnFailure(const std::string& action, foundation::ResponseCallback success,
                               const foundation::Params& params, bool* abortFlag) {
    auto builder = Comm::newBuilder(CommType::main);
    if (!builder) {
        *abortFlag = true;
        Lock::end(LockKey::start_flow);
        return;
    }
    builder->setAction(action).setSuccessCallback(std::move(success)).addParams(params);
    builder->setCommonCallback([abortFlag](Response& r) {
        if (r.success) return;
        *abortFlag = true;
        Lock::end(LockKey::start_flow);
    });
    Comm::call(*builder);
}
}  // namespace

engine::Dict<std::string, StartFlowLogin::ModelInit>& StartFlowLogin::modelInitializer() {
    static engine::Dict<std::string, ModelInit> table;
    return table;
}

std::vector<StartFlowLogin::PlayerMainRow>& StartFlowLogin::playerMainRows() {
    static std::vector<PlayerMainRow> rows;
    return rows;
}

StartFlowLogin::Hooks& StartFlowLogin::hooks() {
    static Hooks h;
    return h;
}

void StartFlowLogin::gameServerLogin() {
    WasLastGameServerLoginAborted = false;
    auto pairs = Setting::getParamForGameLogin();
    if (Setting::buildType == foundation::BuildType::ambrisk) {
        pairs.push_back({"json", AmbriskManager::LoginJsonData});
        Comm::request(
            CommType::main, "auth/login/ambrisk", [](Response& r) { AmbriskLoginLoaded(r.json); },
            [](Response&) {
                WasLastGameServerLoginAborted = true;
                Lock::end(LockKey::start_flow);
            },
            pairs);
        return;
    }
    auto action = Setting::zvType == foundation::ZVType::none ? "auth/login/dev" : "auth/login";
    requestReleasingOnFailure(
        action, [](Response& r) { gameLoginLoaded(r.json); }, pairs, &WasLastGameServerLoginAborted);
}

void StartFlowLogin::gameLoginLoaded(const engine::Json& reply) {
    WasLastGameServerLoginAborted = false;
    foundation::TimeControl::setServerTime(reply.at("time").asInt64());
    if (reply.contains("timezone")) foundation::TimeControl::setServerTimezone(reply["timezone"].asInt());
    Setting::initSetttingValue(reply);
    if (reply.contains("user_ban")) {
        auto ban = foundation::UserBan::from(reply["user_ban"]);
        AmbriskManager::Logout();
        if (hooks().showUserBanPopup) hooks().showUserBanPopup(ban);
        return;  // the ban popup only quits: the login goes no further
    }
    Setting::user_id = reply.contains("user_id") ? reply["user_id"].asInt() : 0;
    // A new session: the home entry runs each of its once-a-session steps again (due research is completed by
    // itself), and the purchase suggestions wait for this session's own sequence.
    UIManager::resetSessionFlags();
    features::InAppLogic::reset();
    features::PlayerDataSet::setCsId(reply);
    ++signIns;
    foundation::DailyTimer::Init();
    // A second login in one run must not add the handlers again: each would then run twice a tick.
    using foundation::MM;
    using foundation::MMKey;
    MM::unsub(MMKey::DailyTimerTick, &foundation::ZVManager::tickProviderServer);
    MM::sub(MMKey::DailyTimerTick, &foundation::ZVManager::tickProviderServer);
    MM::unsub(MMKey::DailyTimerTick, &features::PlayerLogic::tickCheckServerTime);
    MM::sub(MMKey::DailyTimerTick, &features::PlayerLogic::tickCheckServerTime);
    MM::unsub(MMKey::DailyTimerComplete, &StartFlowLogin::OnDayChange);
    MM::sub(MMKey::DailyTimerComplete, &StartFlowLogin::OnDayChange);
    Lock::end(LockKey::start_flow);
}

void StartFlowLogin::TakeTableAgain(const std::string& key, std::function<bool(const engine::Json&)> take,
                                    std::function<void(TableAgain)> done) {
    auto finish = [done](TableAgain result) {
        if (done) done(result);
    };
    int session = signIns;
    auto stale = [session, key] {
        if (session == signIns) return false;
        Log::i("[StartFlowLogin] a reply for the table " + key + " from before the latest sign-in is dropped");
        return true;
    };
    Comm::request(
        CommType::main, "model/list",
        [=](Response& list) {
            if (stale()) return;
            int64_t checksum = 0;
            if (list.json.isObject() && list.json["model"].isArray())
                for (auto entry : list.json["model"].elements())
                    if (entry.isObject() && entry["key"].isText() && entry["key"].text() == key &&
                        entry["checksum"].isInteger())
                        checksum = entry["checksum"].asInt64();
            if (checksum < 1) {
                Log::w("[StartFlowLogin] the servers' list of tables has no " + key + "; the table stays");
                return finish({});
            }
            if (checksum == storedChecksum(key)) return finish({true, false});
            Comm::request(
                CommType::main, "model/detail",
                [=](Response& table) {
                    if (stale()) return;
                    bool taken = false;
                    try {
                        taken = take && take(table.json);
                    } catch (const std::exception& e) {
                        Log::w("[StartFlowLogin] the table " + key + " cannot be read:", e.what());
                    }
                    if (!taken) {
                        Log::w("[StartFlowLogin] the table " + key +
                               " the servers sent cannot be used; the table stays");
                        return finish({});
                    }
                    cacheTable(key, table.json, checksum);
                    finish({true, true});
                },
                [=](Response& res) {
                    if (stale()) return;
                    tableAgainFailed(key, "its download", res);
                    finish({});
                },
                {{"key", key}});
        },
        [=](Response& res) {
            if (stale()) return;
            tableAgainFailed(key, "the list of tables", res);
            finish({});
        });
}

void StartFlowLogin::OnDayChange() {
    // Besides the attendance and the events, the new day's attendance table is taken: a game left running over the
    // turn of the day would otherwise show the calendars of the turn before.
    features::AttendanceDataSet::refreshAt = 0;
    Log::i("[StartFlowLogin] a new game day");
    features::AttendanceLogic::takeTableOfTheDay(nullptr);
    features::EventLogic::OnNewDay();
}

void StartFlowLogin::AmbriskLoginLoaded(const engine::Json& reply) {
    if (reply.contains("ambrisk_result") && !reply["ambrisk_result"].isNull() &&
        reply["ambrisk_result"].asText() == "0") {
        WasLastGameServerLoginAborted = true;
        if (hooks().showAmbriskLoginFailedPopup) hooks().showAmbriskLoginFailedPopup();
        Lock::end(LockKey::start_flow);
        return;
    }
    gameLoginLoaded(reply);
    AmbriskManager::Event(platform::AmbriskEventType::ConnectServer);
    AmbriskManager::OnLoginResponse(reply.contains("access_token") ? reply["access_token"].asText() : std::string());
}

void StartFlowLogin::gameServerData() {
    WasLastGameServerDataAborted = false;
    int token = ++_playerMainRequestToken;
    Comm::request(
        CommType::main, "player/main",
        [token](Response& r) {
            if (token != _playerMainRequestToken) {
                Log::i("[StartFlowLogin] Ignored stale player/main success (token mismatch)");
                return;
            }
            gameDataLoaded(r.json);
        },
        [token](Response&) {
            if (token != _playerMainRequestToken) {
                Log::i("[StartFlowLogin] Ignored stale player/main fail (token mismatch)");
                return;
            }
            WasLastGameServerDataAborted = true;
            Lock::end(LockKey::start_flow);
        });
}

void StartFlowLogin::getCountryFromIpApi() {
    Comm::request(
        CommType::ip_api, "json",
        [](Response& r) {
            try {
                if (!r.json.isObject()) {
                    Log::e("get_country_json_null");
                    return;
                }
                if (!r.json.contains("status")) {
                    Log::e("get_country_status_null");
                    return;
                }
                auto status = r.json["status"].asText();
                if (status != "success") {
                    Log::e("get_country_failed", "status : " + status);
                    return;
                }
                if (r.json.contains("countryCode"))
                    Setting::countryInfo = r.json["countryCode"].asText();
                else
                    Log::e("get_country_country_code_null");
            } catch (const std::exception& e) {
                Log::e("get_country_unexpected_error", e.what());
            }
        },
        [](Response&) {
            ServerOverlay::hide();
            Log::e("get_country_request_failed");
        });
}

// Static tables.

int64_t StartFlowLogin::storedChecksum(const std::string& key) { return foundation::CSave::getModelChecksum(key); }

void StartFlowLogin::gameServerModelList() {
    WasLastModelAborted = false;
    requestReleasingOnFailure("model/list", [](Response& r) { modelListLoaded(r.json); }, {}, &WasLastModelAborted);
}

void StartFlowLogin::modelListLoaded(const engine::Json& reply) {
    requestKeyDict = {};
    if (reply.isObject() && reply.contains("model")) {
        for (auto entry : reply["model"].elements()) {
            auto key = entry["key"].asText();
            auto checksum = entry["checksum"].asInt64();
            auto stored = storedChecksum(key);
            // A table the store no longer gives as it was stored with this checksum (another run of the game on
            // the device wrote over it, which the store has told) is downloaded again, quietly: that is how two
            // copies of the game share a device, not a damaged store, so it writes no error line.
            if (auto cached = stored >= 1 && stored == checksum ? foundation::CSave::getModelData(key) : std::nullopt) {
                try {
                    initModel(key, engine::Json::parse(*cached));
                    continue;
                } catch (const std::exception& e) {
                    Log::e("[StartFlowLogin] the cached table " + key + " cannot be used", e.what());
                    deleteStoredChecksum(key);
                }
            }
            requestKeyDict.set(key, checksum);
        }
    }
    Lock::end(LockKey::start_flow);
}

void StartFlowLogin::loadModelDetailMultiRequest() {
    std::string keys;
    for (auto& [key, checksum] : requestKeyDict) keys += (keys.empty() ? "" : ",") + key;
    engine::Log::w("Request model multi : {}", keys);
    WasLastModelAborted = false;
    Comm::request(
        CommType::main, "model/detail_multi", [](Response& r) { ReceiveMultiModel(r.json, requestKeyDict); },
        [keys](Response& r) {
            ReceiveMultiFailCallbackModel(r.json, keys);
            // The download is over, though it failed: the login stops here and can be tried again.
            WasLastModelAborted = true;
            Lock::end(LockKey::ModelDataRequest);
        },
        {{"key", keys}});
}

void StartFlowLogin::ReceiveMultiModel(const engine::Json& reply, const engine::Dict<std::string, int64_t>& keys) {
    receiveDataSize += static_cast<int>(reply.dump().size());
    auto requested = keys;  // the reply handlers may rebuild the map
    for (auto& [key, checksum] : requested) {
        if (!reply.isObject() || !reply.contains(key)) {
            engine::Log::e("{} has no model data!!", key);
            deleteStoredChecksum(key);
            ReceiveMultiFailCallbackModel(reply, key);
            continue;
        }
        auto table = reply[key];
        try {
            initModel(key, table);
        } catch (const std::exception& e) {
            // A table its data set cannot read is not kept, so the next login downloads it again.
            Log::e("[StartFlowLogin] the table " + key + " cannot be read", e.what());
            deleteStoredChecksum(key);
            continue;
        }
        cacheTable(key, table, checksum);
    }
    Lock::end(LockKey::ModelDataRequest);
}

void StartFlowLogin::ReceiveMultiFailCallbackModel(const engine::Json&, const std::string& text) {
    ServerOverlay::hide();
    foundation::CommEvent::log("log_model_request_fail", "model_data: " + text);
    alert("몬가..몬가 잘못되고있음");
}

void StartFlowLogin::loadModelDetailRequest() {
    modelRequestCount = static_cast<int>(requestKeyDict.size());
    for (auto& [key, checksum] : requestKeyDict) {
        Comm::request(
            CommType::main, "model/detail", [key, checksum](Response& r) { ReceiveModel(r.json, key, checksum); },
            [key](Response& r) { ReceiveFailCallbackModel(r.json, key); }, {{"key", key}});
    }
}

void StartFlowLogin::ReceiveModel(const engine::Json& reply, const std::string& key, int64_t checksum) {
    receiveDataSize += static_cast<int>(reply.dump().size());
    initModel(key, reply);
    cacheTable(key, reply, checksum);
    --modelRequestCount;
}

void StartFlowLogin::ReceiveFailCallbackModel(const engine::Json&, const std::string& key) {
    ServerOverlay::hide();
    foundation::CommEvent::log("log_model_request_fail", "model_key:" + key);
}

void StartFlowLogin::loadAllModelRequest_ForTest() {
    Comm::request(
        CommType::main, "model/detail_all", [](Response& r) { ReceiveAllModel(r.json); },
        [](Response& r) { ReceiveMultiFailCallbackModel(r.json, ""); });
}

void StartFlowLogin::ReceiveAllModel(const engine::Json& reply) {
    for (auto& [key, init] : modelInitializer()) {
        if (reply.isObject() && reply.contains(key)) {
            initModel(key, reply[key]);
        } else {
            engine::Log::e("{} has no model data!!", key);
            ReceiveMultiFailCallbackModel(reply, key);
        }
    }
}

void StartFlowLogin::initModel(const std::string& key, const engine::Json& json) {
    auto* init = modelInitializer().find(key);
    if (!init) {
        Log::e("model key not mathched", key);
        return;
    }
    (*init)(json);
}

// Player data.

namespace {
void applyRow(const StartFlowLogin::PlayerMainRow& row, const engine::Json& reply) {
    try {
        row.apply(reply);
    } catch (const std::exception& e) {
        // One content's broken state must not keep the player out of the game.
        Log::e("[StartFlowLogin] player/main: " + std::string(row.reads) + " cannot be applied", e.what());
    }
}

bool rowReads(const StartFlowLogin::PlayerMainRow& row, const std::string& key) {
    std::string_view reads = row.reads;
    while (!reads.empty()) {
        auto end = reads.find(", ");
        if (reads.substr(0, end) == key) return true;
        reads = end == std::string_view::npos ? std::string_view() : reads.substr(end + 2);
    }
    return false;
}
}  // namespace

void StartFlowLogin::gameDataLoaded(const engine::Json& reply) {
    for (auto& row : playerMainRows()) applyRow(row, reply);
}

void StartFlowLogin::gameDataTakenAgain(const engine::Json& reply, const std::vector<std::string>& keys) {
    if (keys.empty() || !reply.isObject()) return;
    for (auto& key : keys)
        if (!reply.contains(key)) return;
    for (auto& row : playerMainRows())
        for (auto& key : keys)
            if (rowReads(row, key)) {
                applyRow(row, reply);
                break;
            }
}

engine::Json StartFlowLogin::onlyObject(const engine::Json& reply, const char* key) {
    auto v = reply[key];
    return v.isObject() ? v : engine::Json();
}

engine::Json StartFlowLogin::onlyArray(const engine::Json& reply, const char* key) {
    auto v = reply[key];
    return v.isArray() ? v : engine::Json();
}

bool StartFlowLogin::falseIfAbsent(const engine::Json& reply, const char* key) {
    auto v = reply[key];
    return v.exists() && !v.isNull() && v.asBool();
}

void StartFlowLogin::reset() {
    WasLastGameServerLoginAborted = WasLastGameServerDataAborted = WasLastModelAborted = false;
    _playerMainRequestToken = 0;
    requestKeyDict = {};
    modelRequestCount = receiveDataSize = 0;
}

}  // namespace startup
