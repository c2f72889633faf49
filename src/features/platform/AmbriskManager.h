#pragma once
#include <functional>
#include <set>
#include <string>

#include "engine/core/Enum.h"
#include "engine/json/Json.h"

namespace platform {

ENUM(AmbriskEventType, int, ConnectServer = 0, CreateAccount = 1, Login = 2)

/// The publisher's SDK as the start-up and login see it: its application id, the login with its result, role events,
/// tracking codes and the access token of the game server. On a desktop there is no publisher SDK: a stand-in answers
/// its initialisation and its login at once with success, so the publisher's title flow runs as it would on a phone.
class AmbriskManager {
public:
    using EventType = AmbriskEventType;

    /// The application id from the build's configuration ("publisher_app_id").
    static std::string appId();
    static inline std::string LoginJsonData;
    static inline bool IsLoginSuccess = false;

    /// Opens the login; its answer arrives in a later frame through `LoginCallback`.
    static void Login();
    /// The SDK's login answer (a JSON text with "code"): keeps the data, sets the sign-in network on success, sends
    /// "A0006" and releases `social_platform_auth` whatever the outcome.
    static void LoginCallback(const std::string& message);
    static void Logout();
    static void Event(EventType type);
    static void OnLoginResponse(const std::string& accessToken);
    /// Sends a tracking code once per account (some codes every time) to the tracking address of the configuration.
    static void TrackingEvent(const std::string& code, bool status);
    /// The codes the server has already seen for this account.
    static void SetEventTracking(const engine::Json& record);
    static const std::set<std::string>& sentCodes();
    static void reset();

    /// A frame step of the stand-in SDK: delivers a pending login answer.
    static void poll();
};

/// The platform plug-ins' entry for tracked events: each goes to the event log, with the game time when asked.
class PluginManager {
public:
    static void LogEvent(const std::string& name, bool sendAppTime = true);
};

/// Starts the sign-in of the build: the publisher's login in the publisher build; in every build it then releases
/// the busy flag `title`.
class SocialPlatformManager {
public:
    static void ProcessAuthentication();
};

}  // namespace platform
