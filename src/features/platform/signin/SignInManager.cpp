/*
 * Starts the platform's Google or iOS sign-in and passes the outcome, a user id or nothing, to
 * `PlatformSignIn::finish` with the matching account type.
 */
#include "features/platform/signin/SignInManager.h"

#include "engine/device/PlatformServices.h"
#include "features/platform/account/logic/PlatformSignIn.h"
#include "foundation/core/Log.h"

namespace platform {

void SignInManager::OnGoogleSignIn() {
    engine::PlatformServices::signIn().signIn("Google", [](std::optional<std::string> uid) {
        if (!uid) foundation::Log::i("[SignInManager] the Google sign-in did not succeed");
        // Runs after a failure too, with an empty `uid`; an early return behind the log line would
        // skip it.
        PlatformSignIn::finish(AccountType::Google, uid);
    });
}

void SignInManager::OnIosSignIn() {
    engine::PlatformServices::signIn().signIn("IOS", [](std::optional<std::string> uid) { AfterAppleSignIn(uid); });
}

void SignInManager::AfterAppleSignIn(const std::optional<std::string>& uid) {
    if (!uid) foundation::Log::i("[SignInManager] the iOS sign-in did not succeed");
    PlatformSignIn::finish(AccountType::IOS, uid);
}

}  // namespace platform
