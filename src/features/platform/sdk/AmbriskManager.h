#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "engine/routines/Routine.h"
#include "features/platform/sdk/AmbriskDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/platform/sdk/TrackingParam.h"
#include "foundation/core/ResultItem.h"

namespace platform {

ENUM(AmbriskEventType, int, ConnectServer = 0, CreateAccount = 1, Login = 2)
ENUM(AmbriskStore, int, TapTap = 0, AppStore = 1, TikTok = 2, Tencent = 3, BiliBili = 4, Xiao7 = 5, LeiDian = 6,
     MuMu = 7)

/// The publisher's manager on the scene object "Ambrisk": the state of the SDK's sign-in (app id, open id,
/// channel, the raw login reply), the hand-over of that sign-in to the game's own login, the store of this
/// install, and the tracking codes that go from the device straight to the publisher.
class AmbriskManager {
public:
    using EventType = AmbriskEventType;
    using Store = AmbriskStore;
    static constexpr const char* kObjectName = "Ambrisk";
    static constexpr const char* LOCAL_SAVE_KEY = "ambrisk_event_tracking_";
    static inline const std::vector<std::string> NOT_FIRST_TRACKING_LIST = {"B0018", "C0005", "C0006"};

    static inline bool _isInit = false;
    static inline std::string LoginJsonData;
    static inline bool IsLoginSuccess = false;
    static inline std::string OpenId;
    static inline std::string PublisherChannel;
    static inline engine::Ref<AmbriskEventTracking> EventTracking;

    /// The publisher app id of this install, from the last login reply that carried one.
    static const std::string& appId() { return _appId; }
    /// The publisher's tracking endpoint (from the configuration; the stand-in's by default).
    static std::string TRACKING_URI();

    static void Init();
    static void Login();
    static void Logout();
    static void OnLoginResponse(const std::string& token);
    static void LoginDev() { IsLoginSuccess = true; }
    /// Routes a message of the SDK to its handler by method name.
    static void OnMessage(const std::string& method, const std::string& msg);
    static void InitCallback(const std::string& msg);
    static void LoginCallback(const std::string& msg);
    static void LogoutCallback(const std::string& msg);

    /// The saved sign-in is less than 8 whole days old.
    static bool IsChecked();
    static engine::Json GetCallbackParam(const std::string& msg);
    static void Event(EventType type);
    static Store GetStore();
    static bool IsShare();
    static bool PassesViewAppIdFilter(const std::vector<std::string>* viewAppIdList);
    static void AppReview() { AOSReview(); }
    static void AOSReview();
    static void OpenTapTapReview();
    static void IOSReview();

    // Tracking.
    /// The entry for every code: posts at once when the channel is known, else after at most 5 s of frames.
    static void TrackingEvent(const std::string& eventName, bool isStatus);
    /// The post itself, without waiting for the channel.
    static void TrackingEvent(const std::string& eventName, int status);
    static void TrackingInfo(const std::string& eventName, const TrackingParam* param);
    /// Pairs a list of alternating keys and values; an odd list gives an empty one, with a warning.
    static TrackingParam CreateTrackingExtendParam(const std::vector<TrackingValue>& values);
    static void TrackItemConsumption(const std::string& operationType, foundation::ResultItemTarget itemTarget,
                                     int itemId, int quantity, bool isSuccess);
    static void GuideClearTracking(int guideId);
    static void SetEventTracking(const engine::Json& json);
    /// The B code of a guide objective and value; "" for a pair that has none.
    static std::string guideCode(const std::string& objective, int objectiveValue);

    /// Forgets the session's state (tests, and a new process).
    static void reset();

private:
    static engine::Routine WaitInit();
    static engine::Routine WaitPublisherChannel(std::string eventName, int status);
    static inline std::string _appId;
};

}  // namespace platform
