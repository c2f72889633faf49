// The publisher's tracking codes, posted from the device straight to the publisher beside the game server.
#include <cmath>

#include "engine/json/JsonQuote.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace platform {
using foundation::Log;

namespace {
constexpr float kChannelWaitSeconds = 5.f;

// Without a player none of these fields is added, not even the open id, so a code from before the
// game login carries only what its caller put in.
void addPlayerFields(engine::HttpPairs& fields) {
    auto player = features::PlayerDataSet::getPlayer();
    if (!player) return;
    fields.emplace_back("username", AmbriskManager::OpenId);
    fields.emplace_back("role_id", std::to_string(player->id));
    fields.emplace_back("role_name", player->name);
    fields.emplace_back("server_id", std::to_string(player->channel));
    fields.emplace_back("server_name", features::PlayerDataSet::GetPlayerChannelName(player->channel));
}

// Gives null both when no address is configured and when sending throws, so callers must test the
// result before hanging a handler on it.
std::shared_ptr<engine::HttpExchange> post(engine::HttpPairs fields) {
    engine::HttpRequest request;
    request.url = AmbriskManager::TRACKING_URI();
    // A build configured without a tracking address sends nothing.
    if (request.url.empty()) return nullptr;
    request.fields = std::move(fields);
    request.keepAlive = false;
    request.timeout = 20;
    try {
        return engine::HttpClient::current().send(std::move(request));
    } catch (const std::exception& e) {
        // Tracking never stands in the way of the game: the code goes out again at its next occasion.
        Log::w(std::string("[AmbriskManager] Tracking could not be sent: ") + e.what());
        return nullptr;
    }
}

// The tracking endpoint reports success with code 1, whereas the SDK's callbacks use 0. A body
// that is no JSON object, or a code that cannot be read as an integer, counts as refused.
bool acceptedReply(const std::string& body) {
    auto reply = engine::Json::tryParse(body);
    if (!reply || !reply->isObject() || !reply->contains("code")) return false;
    try {
        return (*reply)["code"].asInt() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// Guide objectives and their values to the B codes of the publisher's funnel; 0 stands for any value.
struct GuideCode {
    // Compared with the enumerator's name as text, so renaming an objective in the enum silently
    // loses its codes.
    const char* objective;
    int value;
    const char* code;
};
// guideCode takes the first row that fits. A row with value 0 placed before other rows of the same
// objective would therefore hide them.
constexpr GuideCode kGuideCodes[] = {
    {"GachaCount", 10, "B0017"},          {"GachaCount", 20, "B0031"},
    {"ReturnCount", 1, "B0014"},          {"ReturnCount", 2, "B0035"},
    {"ReturnCount", 3, "B0052"},          {"PlayerLevelTotal", 4, "B0029"},
    {"PlayerLevelTotal", 5, "B0061"},     {"TarrantLevelUpCount", 1, "B0016"},
    {"TarrantLevelUpCount", 60, "B0050"}, {"BridgeLevel", 2, "B0009"},
    {"BridgeLevel", 4, "B0053"},          {"VoyageLogCount", 0, "B0020"},
    {"GuideCount", 0, "B0001"},           {"EnchantMeleeDealer", 10, "B0002"},
    {"EnchantMeleeDealer", 20, "B0007"},  {"EnchantMeleeDealer", 30, "B0012"},
    {"EnchantMeleeDealer", 60, "B0056"},  {"EnchantTanker", 15, "B0006"},
    {"EnchantTanker", 30, "B0011"},       {"EnchantTanker", 60, "B0058"},
    {"EnchantSupporter", 60, "B0059"},    {"EnchantMaxLevel", 40, "B0022"},
    {"EnchantMaxLevel", 50, "B0038"},     {"EnchantMaxLevel", 150, "B0045"},
    {"StageClearCheck", 10, "B0003"},     {"StageClearCheck", 40, "B0008"},
    {"StageClearCheck", 60, "B0021"},     {"StageClearCheck", 70, "B0023"},
    {"StageClearCheck", 80, "B0024"},     {"StageClearCheck", 90, "B0026"},
    {"StageClearCheck", 100, "B0027"},    {"StageClearCheck", 120, "B0036"},
    {"StageClearCheck", 140, "B0037"},    {"StageClearCheck", 160, "B0040"},
    {"StageClearCheck", 180, "B0042"},    {"StageClearCheck", 200, "B0044"},
    {"StageClearCheck", 260, "B0062"},    {"StageClearCheck", 360, "B0063"},
    {"StageClearCheck", 420, "B0064"},    {"StageClearCheck", 600, "B0065"},
    {"BossStageClearCheck", 2, "B0013"},  {"BossStageClearCheck", 3, "B0028"},
    {"BossStageClearCheck", 4, "B0046"},  {"BossStageClearCheck", 5, "B0051"},
    {"PositionDoza", 0, "B0004"},         {"EngineGrade", 1, "B0005"},
    {"EngineGrade", 3, "B0025"},          {"EngineGrade", 5, "B0041"},
    {"DudidedozBridge", 0, "B0010"},      {"DudidedozDozaLevel", 10, "B0015"},
    {"PositionTarrants", 3, "B0019"},     {"PositionTarrants", 4, "B0030"},
    {"WastelandBattle", 0, "B0033"},      {"CorvanePartsUnlock", 0, "B0034"},
    {"CaptainLevel", 30, "B0057"},        {"CaptainLevel", 40, "B0032"},
    {"CaptainLevel", 60, "B0048"},        {"EnchantMaxLevelTwice", 150, "B0054"},
    {"Tarrants20LvCount", 2, "B0039"},    {"Tarrants20LvCount", 3, "B0043"},
    {"Tarrants30LvCount", 4, "B0060"},    {"Tarrants30LvCount", 5, "B0055"},
};
}  // namespace

// Two forms are kept: the quoted one goes into the JSON as a value, the plain one serves when the
// item is a key.
TrackingValue::TrackingValue(const std::string& s) : _json(engine::jsonQuote(s)), _text(s) {}

// JSON has no way to write NaN or infinity, so these become 0. Copying _json into _text needs
// _json to be declared first in the class, because members are initialised in the order of their
// declaration.
TrackingValue::TrackingValue(double d) : _json(std::isfinite(d) ? fmt::format("{}", d) : "0"), _text(_json) {}

std::string AmbriskManager::TRACKING_URI() {
    // Set by the configuration (the stand-in servers in a local run); without one no code leaves the device.
    auto base = foundation::BuildConfig::get("tracking_url");
    // Must come before back(), which may not be called on an empty string. The next line adds a
    // slash only where there is none, so a base with or without one gives the same address.
    if (base.empty()) return {};
    if (base.back() != '/') base += '/';
    return base + "event";
}

void AmbriskManager::TrackingEvent(const std::string& eventName, bool isStatus) {
    int status = isStatus ? 1 : 0;
    // The int argument selects the overload that posts. Passing the bool on instead would call
    // this same function again.
    if (!PublisherChannel.empty()) return TrackingEvent(eventName, status);
    // The answer may still be empty, and then each later code asks again. Since the channel is
    // shared, one code's answer also ends the wait of the codes already waiting.
    PublisherChannel = SdkInterface::GetPublisherChannel();
    // The wait runs on the start scene's controller; with none to run it, the code goes out with what is known.
    if (auto* host = PluginManager::startHost())
        host->startRoutine(WaitPublisherChannel(eventName, status));
    else
        TrackingEvent(eventName, status);
}

// The name is taken by value because the routine outlives the call that started it, and a
// reference could point to a string already gone. With a channel at hand the loop is skipped.
// Otherwise it adds up frame times, about 250 frames at 0.02 s each, and then posts even if the
// channel is still empty.
engine::Routine AmbriskManager::WaitPublisherChannel(std::string eventName, int status) {
    float waited = 0;
    while (PublisherChannel.empty() && waited < kChannelWaitSeconds) {
        waited += engine::Time::deltaTime;
        co_await engine::nextFrame();
    }
    TrackingEvent(eventName, status);
}

// Sends a code until the publisher has accepted it once, except for the codes of
// NOT_FIRST_TRACKING_LIST, which go out at every call. The checks are made here, after any wait
// for the channel, so a mark set in the meantime still counts.
void AmbriskManager::TrackingEvent(const std::string& eventName, int status) {
    bool everyTime = std::find(NOT_FIRST_TRACKING_LIST.begin(), NOT_FIRST_TRACKING_LIST.end(), eventName) !=
                     NOT_FIRST_TRACKING_LIST.end();
    if (!everyTime) {
        // Either mark is enough. The account's list is null until SetEventTracking has run, and
        // until then the local mark decides alone, under a key such as
        // "ambrisk_event_tracking_A0006".
        if (EventTracking && EventTracking->IsAlreadyTracking(eventName)) return;
        if (foundation::CSave::GetBool(LOCAL_SAVE_KEY + eventName, false)) return;
    }
    // The extend field is itself JSON in a text, here {"is_status":1} or {"is_status":0}. A number
    // needs no escaping, so it is joined by hand.
    engine::HttpPairs fields = {{"app_id", _appId},
                                {"event_num", eventName},
                                {"ld", PublisherChannel},
                                {"extend", R"({"is_status":)" + std::to_string(status) + "}"}};
    addPlayerFields(fields);
    auto exchange = post(std::move(fields));
    if (!exchange) return;
    // The reply comes after this function has returned, so the handler holds its own copy of the
    // name.
    exchange->onDone([eventName](engine::HttpExchange& done) {
        Log::i("[AmbriskManager] Tracking " + eventName + " response: " + done.body());
        // A failed or refused post leaves no mark, so the next call for this code sends it again.
        if (!done.ok() || !acceptedReply(done.body())) return;
        foundation::CSave::SetBool(LOCAL_SAVE_KEY + eventName, true);
        // The server keeps its record per account, so it is told only when a player is loaded. A
        // code accepted earlier than that has the local mark alone.
        if (features::PlayerDataSet::getPlayer()) AmbriskLogic::EventTracking(eventName);
    });
}

// Posts at every call: it neither reads nor sets the marks, does not wait for the channel and
// sends no "ld" field. A null param leaves out the extend field, while an empty one sends "{}".
void AmbriskManager::TrackingInfo(const std::string& eventName, const TrackingParam* param) {
    engine::HttpPairs fields = {{"app_id", _appId}, {"event_num", eventName}};
    std::string extend;
    if (param) {
        extend = "{";
        for (auto& [key, value] : *param) {
            // A length above 1 means that a pair already follows the opening brace, so the comma
            // goes between pairs and not before the first.
            if (extend.size() > 1) extend += ",";
            // Only the key is quoted here. The value is already JSON, and quoting it again would
            // turn numbers into text and double the quotes of strings.
            extend += engine::jsonQuote(key) + ":" + value.json();
        }
        extend += "}";
        fields.emplace_back("extend", extend);
    }
    addPlayerFields(fields);
    Log::i("[AmbriskManager] TrackingInfo " + eventName + " extendData " + extend);
    auto exchange = post(std::move(fields));
    if (!exchange) return;
    exchange->onDone([eventName](engine::HttpExchange& done) {
        Log::i("[AmbriskManager] Tracking " + eventName + " response: " + done.body());
    });
}

TrackingParam AmbriskManager::CreateTrackingExtendParam(const std::vector<TrackingValue>& values) {
    TrackingParam out;
    if (values.size() % 2 != 0) {
        Log::w("[AmbriskManager] CreateTrackingExtendParam: Invalid values length");
        return out;
    }
    // The even length checked above keeps i + 1 in range. The order is kept: "a", 1, "b", 2 gives
    // a with 1, then b with 2.
    for (size_t i = 0; i < values.size(); i += 2) out.emplace_back(values[i].text(), values[i + 1]);
    return out;
}

void AmbriskManager::TrackItemConsumption(const std::string& operationType, foundation::ResultItemTarget itemTarget,
                                          int itemId, int quantity, bool) {
    auto player = features::PlayerDataSet::getPlayer();
    // Keys and values alternate, so a new entry must add both. A single extra item makes the
    // length odd, and the code would go out with an empty extend.
    auto param = CreateTrackingExtendParam(
        {"is_status", 1, "consume_time", foundation::TimeControl::getCurrentServerTime(), "operation_type",
         operationType, "item_name", foundation::ResultItemUtil::GetName(itemTarget, itemId), "item_id_consumed",
         itemId, "quantity_consumed", quantity, "player_level", player ? player->level : 0});
    // The pointer to a local is enough, since TrackingInfo turns the pairs into text before it
    // returns.
    TrackingInfo("D0009", &param);
}

// For "StageClearCheck" the value must match exactly: 40 gives "B0008" and 41 gives an empty text.
// "GuideCount" has a row with value 0, so 7 or any other number gives "B0001".
std::string AmbriskManager::guideCode(const std::string& objective, int objectiveValue) {
    for (auto& row : kGuideCodes)
        if (objective == row.objective && (row.value == 0 || row.value == objectiveValue)) return row.code;
    return {};
}

// An unknown guide, or one whose objective and value have no code, sends nothing. The rest go
// through TrackingEvent, so a guide cleared again after its code was accepted is not reported
// twice.
void AmbriskManager::GuideClearTracking(int guideId) {
    auto guide = features::MissionDataSet::GetGuideModel(guideId);
    if (!guide) return;
    auto code = guideCode(engine::enumName(guide->objective), guide->objective_value);
    if (!code.empty()) TrackingEvent(code, true);
}

// Replaces the whole record. Missing or non-object data gives a record with no codes instead of
// null, and the local marks then decide what is still to be sent.
void AmbriskManager::SetEventTracking(const engine::Json& json) {
    EventTracking = foundation::Bean::makeBean<AmbriskEventTracking>(
        json.exists() && json.isObject() ? json : engine::Json::parse("{}"));
}

}  // namespace platform
