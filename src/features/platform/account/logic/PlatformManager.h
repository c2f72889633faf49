#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace foundation {
struct Response;
}
namespace features {
class Player;
class PlayerCaptain;
}  // namespace features

namespace platform {

/// The game server's platform actions: the login precheck, linking and unlinking a platform identity, the account
/// that an identity is linked to, and moving this device onto that account. One callback slot per action: a second
/// call before the first reply replaces the callback that the reply will run.
class PlatformManager {
public:
    using Action = std::function<void()>;
    using LinkPreCheckCb = std::function<void(bool alreadyLinked)>;
    using UserInfoCb = std::function<void(engine::Ref<features::Player>, engine::Ref<features::PlayerCaptain>,
                                          const std::string& csId)>;

    static void platformPrecheck(Action cb);
    static void platformLinkPreCheck(LinkPreCheckCb cb, const std::string& platform, const std::string& uid);
    static void platformLink(Action cb, const std::string& platform, const std::string& uid);
    static void platformUnlink(Action cb, const std::string& platform, const std::string& uid);
    /// Rebinds this device's login to the account of the last platform sign-in.
    static void changeLinkByPlatform(Action cb);
    static void platformLinkUserInfo(UserInfoCb cb, const std::string& platform, const std::string& uid);

    static void afterPlatformPrecheck(foundation::Response& res);
    static void afterPlatformLinkPreCheck(foundation::Response& res);
    static void afterPlatformLink(foundation::Response& res);
    static void afterPlatformUnlink(foundation::Response& res);
    static void afterChangeLinkByPlatform(foundation::Response& res);
    static void afterPlatformLinkUserInfo(foundation::Response& res);

    static void reset();

private:
    static inline Action _precheckCb, _linkCb, _unlinkCb, _changeCb;
    static inline LinkPreCheckCb _linkPreCheckCb;
    static inline UserInfoCb _userInfoCb;
};

/// Redeems a publisher coupon code; the reward arrives by mail, so the reply is not read.
class AmbriskCouponLogic {
public:
    static void Use(const std::string& code, std::function<void()> cb);
    static void AfterUse(foundation::Response& res);

private:
    static inline std::function<void()> _useCb;
};

}  // namespace platform
