#pragma once
#include <string>
#include <string_view>

#include "engine/device/PlatformServices.h"

namespace foundation {
struct Response;
}

namespace platform {

/// The maker's reward page, where players redeem coupons, opened already logged in with a one-time token of the
/// game server: in the in-app web view or in the system browser.
class RewardPageManager {
public:
    static constexpr const char* kTitle = "Brenlow Reward";
    static constexpr const char* kScheme = "USER_ CUSTOM_SCHEME";
    /// The live and development base addresses (from the configuration), each ending in "/".
    static std::string baseAddress();
    /// The page's address with the token, percent-encoded.
    static std::string rewardAddress(const std::string& token);

    static void getToken();
    static void afterGetToken(foundation::Response& res);
    static void failGetToken(foundation::Response& res);
    static void webViewLogin(const std::string& token);
    static void getTokenOpen();
    static void afterGetTokenOpen(foundation::Response& res);
    static void ShowUrlFullScreen(const std::string& url);
    static void ShowUrlPopupDefault(const std::string& url);
    static void OnCallback(engine::WebViewEvent type, const std::string& data, const std::string& error);
};

/// When the store-review popup may be offered, and the mark that it was shown.
class InAppReviewManager {
public:
    static constexpr const char* ALREADY_VIEW = "in_app_already_view";
    /// Not on the game day of the player's last review.
    static bool CanShowReview();
    static void ShowReview();
};

/// Hands an address to the system. Every page the game opens outside itself goes through here, so that a player
/// whose machine cannot open it (no address configured, one that is not a page, nothing installed to open links, a
/// store's own page on a desktop) is told so on the screen, not only in the log.
class OpenUrlManager {
public:
    static void OpenURLInBrowser(const std::string& url);
    /// Opens an http, https or mail address (with `webOnly`, http and https only); false, with the player told,
    /// when it was not opened.
    static bool OpenPage(const std::string& address, bool webOnly = false);
    /// Whether an address is a plain http or https one: one piece, without a blank or a control character.
    static bool IsWebPage(const std::string& address);
    /// Tells the player that the page asked for cannot open here.
    static void TellCannotOpen();
    /// Once a frame: tells the player of each address the machine took but then could not open.
    static void CheckOpened();
};

/// An address without its query and fragment, for logs: a query may carry a token.
std::string addressForLog(const std::string& url);

}  // namespace platform
