#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "foundation/core/Lock.h"

namespace platform {

/// The platform sign-in the account popups wait on. The sign-in itself belongs to the device's sign-in service,
/// reached through `starter`, which that service sets when it starts; it must answer through `finish` whatever the
/// outcome, success, failure or cancel, so that nothing waits for ever.
class PlatformSignIn {
public:
    using Done = std::function<void(bool ok, const std::string& uid)>;
    /// Opens the platform's sign-in; null where this build has no sign-in service.
    static inline std::function<void(AccountType)> starter;

    static foundation::LockKey lockKey(AccountType type);
    /// Runs the sign-in on the long-lived UI root, so it goes on when the popup that asked closes. Values left by
    /// an earlier sign-in are cleared first: only this sign-in's answer counts.
    static void start(AccountType type, Done done);
    /// The sign-in service's answer: the platform's user id on success, nothing on failure or cancel. Ends the
    /// busy flag.
    static void finish(AccountType type, std::optional<std::string> uid);
    /// Only the success half of an answer, for a sign-in service that ends the busy flag itself.
    static void signedIn(const std::string& platform, const std::string& uid);

    /// The routine itself, for a host of the caller's choosing.
    static engine::Routine routine(AccountType type, Done done);
};

}  // namespace platform
