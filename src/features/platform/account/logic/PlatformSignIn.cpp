/*
 * Runs one platform sign-in as a routine that waits on a lock. The routine takes the lock, clears
 * the stored identity and calls the starter; finish stores the outcome and ends the lock. The
 * routine then reads the identity back from PlatformDataSet and reports it through the callback.
 */
#include "features/platform/account/logic/PlatformSignIn.h"

#include "foundation/core/Log.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"

namespace platform {

using foundation::Lock;
using foundation::LockKey;

// Facebook has no key of its own and shares Google's.
LockKey PlatformSignIn::lockKey(AccountType type) {
    switch (type) {
        case AccountType::IOS:
            return LockKey::IosLogin;
        case AccountType::Line:
            return LockKey::LineLogin;
        default:
            return LockKey::GoogleLogin;
    }
}

void PlatformSignIn::start(AccountType type, Done done) {
    if (auto* root = UIBase::uiRootOrNull())
        root->startRoutine(routine(type, std::move(done)));
    else
        UIManager::run(routine(type, std::move(done)));
}

engine::Routine PlatformSignIn::routine(AccountType type, Done done) {
    LockKey key = lockKey(type);
    // The lock must be held before the starter runs: a starter that answers at once through finish
    // would otherwise end it too early, and the loop below would wait without end.
    Lock::start(key);
    // Forget the last sign-in first: a sign-in that fails must not read as a success with the identity of the one
    // before, which the account popups would then link or load.
    PlatformDataSet::loginPlatform.reset();
    PlatformDataSet::loginPlatformUid.reset();
    if (starter) {
        starter(type);
    } else {
        foundation::Log::w("[PlatformSignIn] this build has no sign-in for", engine::enumName(type));
        finish(type, std::nullopt);
    }
    while (Lock::onLock(key)) co_await engine::nextFrame();
    bool ok = PlatformDataSet::loginPlatform && PlatformDataSet::loginPlatformUid;
    std::string uid = ok ? *PlatformDataSet::loginPlatformUid : std::string();
    if (done) done(ok, uid);
}

void PlatformSignIn::signedIn(const std::string& platform, const std::string& uid) {
    if (uid.empty()) return;
    PlatformDataSet::loginPlatform = platform;
    PlatformDataSet::loginPlatformUid = uid;
}

void PlatformSignIn::finish(AccountType type, std::optional<std::string> uid) {
    if (uid && !uid->empty()) {
        PlatformDataSet::loginPlatform = std::string(engine::enumName(type));
        PlatformDataSet::loginPlatformUid = *uid;
    } else {
        PlatformDataSet::loginPlatform.reset();
        PlatformDataSet::loginPlatformUid.reset();
    }
    // Ended last, since the waiting routine reads the identity once the lock is gone.
    Lock::end(lockKey(type));
}

}  // namespace platform
