#pragma once
#include <optional>
#include <string>

namespace engine {
class Component;
}

namespace platform {

/// The platform's own sign-in (Google on Android, Apple on iOS) for linking and loading accounts. A sign-in starts
/// when asked and, however it ends, hands its outcome to the account's sign-in, which ends the busy flag
/// (`GoogleLogin` or `IosLogin`) and, on success, keeps the platform's name and user id. A sign-in that returned
/// without an outcome would never end that flag, and the account popups would wait on it for good.
class SignInManager {
public:
    static void Init(engine::Component&) {}
    static void OnGoogleSignIn();
    static void OnIosSignIn();
    /// The iOS sign-in's answer: the user id, or nothing when it failed.
    static void AfterAppleSignIn(const std::optional<std::string>& uid);
};

}  // namespace platform
