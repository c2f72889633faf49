#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The calls into the publisher's SDK on the device, each a static call by method name. The SDK answers later by
/// message to the scene object "Ambrisk".
class SdkInterface {
public:
    static void init(const std::string& callbackclass, const std::string& callback);
    /// The update notice of the agreement popup: the SDK's init again, whose answer comes to `InitCallback`.
    static void showUpdateNotice();
    static void login(const std::string& callback, const std::string& logoutcallback);
    static void logout();
    static void onLoginResp(const std::string& token);
    /// A role event; the parameters travel as a flat JSON object of texts, in their order.
    static void postEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& params);
    static void exit(const std::string& callback);
    static void gotoBrowser(const std::string& url);
    /// Only a log line: the store review of this platform has nothing to call.
    static void appReview(const std::string& callback);
    static std::string GetPublisherChannel();
    static std::string GetAppId();
    static void screenToShare(int sort, const std::string& filePath, const std::string& callback);
    /// Where a share button's picture goes: "<data folder>/qorvtScreenShot/screenshot_<yyyy-MM-dd>_<HH-mm-ss>.png",
    /// by the device's local time now. The party page, the soul link and the memoir share pictures of one kind.
    static std::string shareScreenshotPath();
    /// Writes the last drawn frame to `path` as the picture a share hands on: an opaque PNG (red, green and blue, no
    /// alpha channel), its folder made when missing. False with the reason in `failure`; it logs nothing, so that
    /// each share tells what went wrong in its own words.
    static bool writeShareScreenshot(const std::string& path, std::string& failure);
    /// The publisher's notice board, then at once the next of the home screen's start-up popups.
    static void callNoticeDialog();
    /// Whether the SDK's call of that name shows the player a page ("callNoticeDialog", "openTaptapMoment", "init"
    /// for the update notice); where it does not, the button that asked tells the player so.
    static bool showsPage(const char* method);
    static void openTaptapMoment();
    static void openTapTapReview();
    /// Where the SDK's messages go; set once at start.
    static void connect();
};

}  // namespace platform
