/*
 * Opens web pages for the player, either in the game's web view or through the device. Both reward
 * routes first ask the server for a token, build the address from it and hide the server overlay
 * however the request ends. Web view events come back through `OnCallback`. Pages that cannot be
 * opened lead to one shared toast, whether that is known at once or found later by `CheckOpened`.
 * The review part decides whether a prompt may appear and saves that it was shown.
 */
#include "features/platform/web/RewardPageManager.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/startup/TitleMain.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace platform {
using engine::WebViewEvent;
using foundation::Log;

namespace {
// Lets a path be appended whether or not the configured address ends in a slash. An empty string
// stays empty instead of becoming "/".
std::string withSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::optional<std::string> tokenOf(const foundation::Response& res) {
    // The order matters: the key is looked up only once the body is known to be an object. A
    // missing or null token gives no value, which the callers treat as a failure, but an empty
    // text still counts as a token.
    if (!res.json.isObject() || !res.json.contains("token") || res.json["token"].isNull()) return std::nullopt;
    return res.json["token"].asText();
}

void requestToken(foundation::ResponseCallback success, foundation::ResponseCallback fail) {
    ServerOverlay::send("coupon/get_token", std::move(success), std::move(fail),
                        foundation::Setting::getParamForGetToken());
}

const char* eventName(WebViewEvent type) {
    switch (type) {
        case WebViewEvent::Open:
            return "Open";
        case WebViewEvent::Close:
            return "Close";
        case WebViewEvent::PageLoaded:
            return "PageLoaded";
        case WebViewEvent::CustomScheme:
            return "CustomScheme";
        case WebViewEvent::MultiWindowOpen:
            return "MultiWindowOpen";
        case WebViewEvent::MultiWindowClose:
            return "MultiWindowClose";
        case WebViewEvent::Back:
            return "Back";
        case WebViewEvent::Forward:
            return "Forward";
    }
    // Reached only by a value outside the listed events. The switch has no default, so a compiler
    // can warn when a new event is not named.
    return "Unknown";
}
}  // namespace

// Keeps what stands before the first "?" or "#": "main/login?token=abc" becomes "main/login". With
// neither sign present the search gives `npos` and the whole text is kept.
std::string addressForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

std::string RewardPageManager::baseAddress() {
    return withSlash(foundation::Setting::isLive
                         ? foundation::BuildConfig::get("reward_url", "https://reward.example.com/")
                         : foundation::BuildConfig::get("reward_dev_url", "https://reward-dev.example.com/"));
}

std::string RewardPageManager::rewardAddress(const std::string& token) {
    // The token is the server's text: encoded, so that it cannot change the address around it.
    return baseAddress() + "zv/main/login?token=" + engine::urlEncode(token);
}

void RewardPageManager::getToken() {
    requestToken(&RewardPageManager::afterGetToken, &RewardPageManager::failGetToken);
}

void RewardPageManager::afterGetToken(foundation::Response& res) {
    if (auto token = tokenOf(res))
        webViewLogin(*token);
    else
        UIManager::showYesPopup("SHOW WEBVIEW FAIL");
    ServerOverlay::hide();
}

void RewardPageManager::failGetToken(foundation::Response&) {
    UIManager::showYesPopup("SHOW WEBVIEW FAIL");
    ServerOverlay::hide();
}

void RewardPageManager::webViewLogin(const std::string& token) { ShowUrlFullScreen(rewardAddress(token)); }

void RewardPageManager::getTokenOpen() {
    requestToken(&RewardPageManager::afterGetTokenOpen, [](foundation::Response&) { ServerOverlay::hide(); });
}

void RewardPageManager::afterGetTokenOpen(foundation::Response& res) {
    if (auto token = tokenOf(res))
        OpenUrlManager::OpenURLInBrowser(rewardAddress(*token));
    else
        UIManager::showYesPopup(foundation::Locale::get("SERVER_invalid_state"));
    ServerOverlay::hide();
}

void RewardPageManager::ShowUrlFullScreen(const std::string& url) {
    engine::WebViewOptions options;
    options.fullScreen = true;
    options.portrait = true;
    options.navigationBar = true;
    options.navigationColour = "#4B96E6";
    options.title = kTitle;
    options.backForwardButtons = true;
    options.multipleWindows = true;
    // `OnCallback` compares the data of a custom scheme event with this same constant, so the two
    // must stay in step.
    options.customSchemes = {kScheme};
    engine::PlatformServices::webView().open(url, options, &RewardPageManager::OnCallback);
}

void RewardPageManager::ShowUrlPopupDefault(const std::string& url) {
    // The title, the navigation colour and the back and forward buttons are not set here and keep
    // the defaults of `WebViewOptions`. Events go to the same callback as those of the full-screen
    // page.
    engine::WebViewOptions options;
    options.fullScreen = false;
    options.portrait = true;
    options.navigationBar = false;
    options.multipleWindows = true;
    options.customSchemes = {kScheme};
    engine::PlatformServices::webView().open(url, options, &RewardPageManager::OnCallback);
}

void RewardPageManager::OnCallback(WebViewEvent type, const std::string& data, const std::string& error) {
    Log::i(std::string("[RewardPageManager] ") + eventName(type));
    switch (type) {
        case WebViewEvent::Open:
        case WebViewEvent::Close:
            if (!error.empty()) Log::e("[RewardPageManager] " + error);
            // A reward page that could not open is told on the screen as every other page the game cannot open:
            // with the log alone the player's tap would seem to do nothing.
            if (!error.empty() && type == WebViewEvent::Open) OpenUrlManager::TellCannotOpen();
            break;
        case WebViewEvent::PageLoaded:
            // The reward address carries the login token in its query: only the rest is written down.
            if (!data.empty()) Log::i("[RewardPageManager] loaded " + addressForLog(data));
            break;
        // The event is only logged. An error comes first; otherwise the data must equal `kScheme`
        // or contain "CUSTOM_SCHEME", and anything else passes without this line.
        case WebViewEvent::CustomScheme:
            if (!error.empty())
                Log::e("[RewardPageManager] " + error);
            else if (data == kScheme || data.find("CUSTOM_SCHEME") != std::string::npos)
                Log::i("[RewardPageManager] scheme " + addressForLog(data));
            break;
        default:
            Log::i(std::string("[RewardPageManager] web view event ") + eventName(type));
            break;
    }
}

bool InAppReviewManager::CanShowReview() {
    auto contents = features::ContentsDataSet::PlayerContents();
    // Without player contents there is no earlier review time to compare, so the prompt is
    // allowed. Otherwise a `review_time` within the current game day blocks it until that day is
    // over.
    if (!contents) return true;
    return !foundation::TimeControl::isTodayByGame(contents->review_time);
}

void InAppReviewManager::ShowReview() {
    foundation::CSave::SetBool(ALREADY_VIEW, true);
    // Written out at once, so the flag is not lost if the game closes soon after.
    foundation::CSave::save();
}

void OpenUrlManager::OpenURLInBrowser(const std::string& url) { OpenPage(url); }

namespace {
bool isWebPage(const std::string& address) {
    auto starts = [&](std::string_view p) {
        if (address.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != p[i]) return false;
        return true;
    };
    // A space or control character anywhere refuses the whole address, not just one at the ends.
    // Bytes above 0x7f pass, so UTF-8 text is accepted.
    bool plain = std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return plain && (starts("http://") || starts("https://"));
}
}  // namespace

bool OpenUrlManager::IsWebPage(const std::string& address) { return isWebPage(address); }

bool OpenUrlManager::OpenPage(const std::string& address, bool webOnly) {
    // Stays false on each refused path, so the single check at the end shows the toast for all of
    // them. With `webOnly` off, any address that is not empty goes to the device, whatever its
    // scheme.
    bool opened = false;
    if (address.empty())
        Log::w("[OpenUrlManager] no address to open");
    else if (webOnly && !isWebPage(address))
        Log::w("[OpenUrlManager] not a web address, not opened: " + addressForLog(address));
    else
        // Started directly by the device, never through a shell; it logs why when it cannot.
        opened = engine::Device::current().openAddress(address);
    if (!opened) TellCannotOpen();
    return opened;
}

// Called each frame from `PluginManager::update`, after the device services are polled. The failed
// opens are taken once, before the counting starts, and each gets its own toast: three failures
// give three.
void OpenUrlManager::CheckOpened() {
    // The device has logged each.
    for (size_t n = engine::Device::current().takeFailedOpens().size(); n > 0; --n) TellCannotOpen();
}

void OpenUrlManager::TellCannotOpen() {
    startup::TitleMain::playToast(foundation::Locale::get("COMMON.PAGE_CANNOT_OPEN"));
}

}  // namespace platform
