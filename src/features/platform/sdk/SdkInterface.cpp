/*
 * Turns the game's requests into calls by name on the publisher's SDK and routes the SDK's
 * messages back to `AmbriskManager`. Most methods pass their arguments on and return at once,
 * while the two id getters read a value directly. `connect` must run before any call whose answer
 * matters, because it installs the handler for those answers. The screenshot helpers work without
 * the SDK: one builds a path from the clock and the other writes the picture there.
 */
#include "features/platform/sdk/SdkInterface.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "engine/render/Renderer.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/TimeControl.h"

#include "engine/device/PlatformServices.h"
#include "engine/json/JsonQuote.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/platform/web/RewardPageManager.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace platform {
using engine::PlatformServices;
using foundation::Log;

void SdkInterface::connect() {
    PlatformServices::publisher().deliver = [](const std::string& object, const std::string& method,
                                               const std::string& msg) {
        // A message addressed to any other object name is dropped without a log line.
        if (object == AmbriskManager::kObjectName) AmbriskManager::OnMessage(method, msg);
    };
}

// Both arguments are names sent as text. The handler set in `connect` passes on only messages for
// `AmbriskManager::kObjectName`, so an answer sent to another `callbackclass` would not arrive.
void SdkInterface::init(const std::string& callbackclass, const std::string& callback) {
    PlatformServices::publisher().call("init", {callbackclass, callback});
}

void SdkInterface::showUpdateNotice() { init(AmbriskManager::kObjectName, "InitCallback"); }

void SdkInterface::login(const std::string& callback, const std::string& logoutcallback) {
    PlatformServices::publisher().call("login", {callback, logoutcallback});
}

void SdkInterface::logout() { PlatformServices::publisher().call("logout"); }

void SdkInterface::onLoginResp(const std::string& token) { PlatformServices::publisher().call("onLoginResp", {token}); }

void SdkInterface::postEvent(const std::string& eventName,
                             const std::vector<std::pair<std::string, std::string>>& params) {
    std::string json = "{";
    for (auto& [key, value] : params) {
        // The text is just "{" until the first pair is in, so a length above 1 means a comma is
        // due. The pairs a=1 and b=2 give {"a":"1","b":"2"}, with the numbers as quoted texts, and
        // an empty list gives {}.
        if (json.size() > 1) json += ",";
        json += engine::jsonQuote(key) + ":" + engine::jsonQuote(value);
    }
    PlatformServices::publisher().call("postEvent", {eventName, json + "}"});
}

void SdkInterface::exit(const std::string& callback) { PlatformServices::publisher().call("exit", {callback}); }

void SdkInterface::gotoBrowser(const std::string& url) {
    // Without the store's own browser the machine's opens the page, or the player is told it cannot.
    if (!showsPage("gotoBrowser")) {
        // `OpenPage` tells the player itself when it fails, so nothing is left to do here. The
        // return keeps the SDK from being asked as well.
        OpenUrlManager::OpenPage(url);
        return;
    }
    PlatformServices::publisher().call("gotoBrowser", {url});
}

void SdkInterface::appReview(const std::string&) { Log::i("review"); }

std::string SdkInterface::GetPublisherChannel() {
    auto& sdk = PlatformServices::publisher();
    // Without the bridge the result is an empty string and a warning, so callers must be ready for
    // an empty channel.
    if (!sdk.bridgeAvailable()) {
        Log::w("[SdkInterface] GetPublisherChannel: the SDK cannot be reached");
        return {};
    }
    return sdk.get("getChannelId");
}

std::string SdkInterface::GetAppId() {
    auto& sdk = PlatformServices::publisher();
    if (!sdk.bridgeAvailable()) {
        Log::w("[SdkInterface] GetAppId: the SDK cannot be reached");
        return {};
    }
    auto id = sdk.get("getAppId");
    Log::i("[SdkInterface] GetAppId " + id);
    return id;
}

void SdkInterface::screenToShare(int sort, const std::string& filePath, const std::string&) {
    PlatformServices::publisher().call("screenToShare", {sort, filePath});
}

std::string SdkInterface::shareScreenshotPath() {
    auto t = foundation::TimeControl::deviceNow().parts();
    // Each field is padded with zeros, so names of one folder sort by time: month 3, day 5 at
    // 9:07:03 ends in "-03-05_09-07-03.png". The clock is read on every call, so take the path
    // once and use it for both writing and sharing.
    return ResourceManagerYoo::PersistentDataPath +
           fmt::format("/qorvtScreenShot/screenshot_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}.png", t.year, t.month, t.day,
                       t.hour, t.minute, t.second);
}

bool SdkInterface::writeShareScreenshot(const std::string& path, std::string& failure) {
    std::error_code ec;
    // With `ec` a failure is reported instead of thrown, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        failure = "its folder cannot be made: " + ec.message();
        return false;
    }
    return engine::Renderer::captureOpaque(path, failure);
}

void SdkInterface::callNoticeDialog() {
    PlatformServices::publisher().call("callNoticeDialog");
    UIManager::eventUpdateCheck();
}

bool SdkInterface::showsPage(const char* method) { return PlatformServices::publisher().showsPage(method); }

void SdkInterface::openTaptapMoment() { PlatformServices::publisher().call("openTaptapMoment"); }

void SdkInterface::openTapTapReview() { PlatformServices::publisher().call("openTapTapReview"); }

}  // namespace platform
