#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "features/platform/sdk/TrackingParam.h"

namespace engine {
class Component;
}

namespace platform {

ENUM(AdsManagerType, int, Mediation = 0, Ambrisk = 1)

/// One tracking SDK's manager, as the fan-out below speaks to it.
class ITrackingManager {
public:
    virtual ~ITrackingManager() = default;
    virtual void Init() = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const TrackingParam& param) = 0;
    virtual void TrackAdRevenue(AdsManagerType lastSource, double value, const std::string& currency,
                                const std::string& network) = 0;
    virtual void LogInAppEvent(const std::string& currency, double amount, const std::string& productSKU,
                               const std::string& productName, const std::string& productCategory, int productQuantity,
                               double productPrice) = 0;
    virtual void SetCustomUserId(const std::string& socialId) = 0;
};

/// The install-attribution SDK's manager. Its SDK is not part of this game, so every operation is empty and
/// nothing registers it.
class AttributionManager : public ITrackingManager {
public:
    void Init() override {}
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const TrackingParam&) override {}
    void TrackAdRevenue(AdsManagerType, double, const std::string&, const std::string&) override {}
    void LogInAppEvent(const std::string&, double, const std::string&, const std::string&, const std::string&, int,
                       double) override {}
    void SetCustomUserId(const std::string&) override {}
};

/// Hands each operation to every registered tracking manager, in order.
class TrackingManager {
public:
    static std::vector<std::shared_ptr<ITrackingManager>>& _trackingManagerList();
    static void Init();
    static void LogEvent(const std::string& name, const TrackingParam* param);
    static void TrackAdRevenue(AdsManagerType lastSource, double value, const std::string& currency,
                               const std::string& network);
    static void LogInAppEvent(const std::string& currency, double amount, const std::string& productSKU,
                              const std::string& productName, const std::string& productCategory, int productQuantity,
                              double productPrice);
    static void SetCustomUserId(const std::string& socialId);
};

/// The platform plug-ins: brings them up once at start on the start scene's long-lived object, and records named
/// events in the event log and every tracking SDK.
class PluginManager {
public:
    /// The start scene's controller, once `init` has run; the advert routines run on it.
    static inline engine::Component* mb = nullptr;
    static inline bool started = false;

    static void init(engine::Component& host);
    /// The object that waits run on: `mb`, or before `init` the start scene's controller.
    static engine::Component* host();
    static engine::Component* startHost();
    static void LogEvent(const std::string& name, bool sendAppTime = true, const TrackingParam* param = nullptr);
    /// Moves the device services on; once a frame, from the start scene's controller.
    static void update();
    static void reset();
};

/// The sign-in of the build: the publisher's login in the publisher build.
class SocialPlatformManager {
public:
    static inline std::map<std::string, std::string> achievementIdMap = {{"achievement_test", "CgkIcorvane_test01"}};
    static void init();
    static void ProcessAuthentication();
    static bool IsChecked();
    /// Forgets the saved network sign-in (not its time) and, in the publisher build, logs out of the SDK.
    static void Logout();
    static void CompleteAchievement(const std::string& id);
    static void ProcessLoadedAchievements(const std::vector<std::string>&) {}
    static void checkAndSendAchieve() {}
};

/// Brings up the platform's online game services; the result is only logged.
class GameServicesManager {
public:
    static void Init();
    static void OnSuccess();
    static void OnError(const std::string& message);
};

}  // namespace platform
