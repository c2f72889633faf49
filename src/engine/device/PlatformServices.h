#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An argument of a call into the publisher's SDK: a text, or a whole number that reaches the SDK as a number.
struct SdkArgument {
    enum class Kind { Text, Integer };
    SdkArgument(std::string value) : text(std::move(value)) {}
    SdkArgument(const char* value) : text(value) {}
    SdkArgument(int value) : kind(Kind::Integer), integer(value) {}
    SdkArgument(int64_t value) : kind(Kind::Integer), integer(value) {}
    bool operator==(const SdkArgument&) const = default;

    Kind kind = Kind::Text;
    std::string text;
    int64_t integer = 0;
};

/// The publisher's SDK on the device: static calls by method name with text or whole-number arguments, and answers
/// that come back later as messages (a JSON text) to a named method of a named scene object.
class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;
    /// Whether the SDK's bridge could be reached at all.
    virtual bool bridgeAvailable() const = 0;
    /// A call that returns nothing.
    virtual void call(std::string_view method, const std::vector<SdkArgument>& args = {}) = 0;
    /// A getter; "" when the SDK has no such value.
    virtual std::string get(std::string_view method) = 0;
    /// Delivers the answers that are due. Called once a frame, so an answer never arrives inside its call.
    virtual void poll() = 0;
    /// Whether the call of that name shows the player a page of its own (a notice board, a community page).
    virtual bool showsPage(std::string_view method) const { return bridgeAvailable(); }
    /// Where the messages go: object name, method name, message text.
    std::function<void(const std::string&, const std::string&, const std::string&)> deliver;
};

/// The ad-mediation SDK's rewarded video: it loads, may go stale, shows, and reports a verified reward and its
/// closing through the two handlers.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool isLoaded() const = 0;
    virtual bool isValid() const = 0;
    /// Starts the video; false when the SDK refuses.
    virtual bool show() = 0;
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;
    std::function<void(bool verified)> onRewardVerified;
    std::function<void()> onClosed;
};

struct AdMediationConfig {
    int64_t mediaId = 0;
    std::string mediaName;
    std::string mediaKey;
    bool debug = false;
    bool shakeInteraction = false;
    bool allowAdvertisingId = false;
};

/// The SDK's loader of videos.
class AdLoader {
public:
    virtual ~AdLoader() = default;
    virtual void loadRewardedVideo(int64_t spaceId, std::function<void(std::shared_ptr<RewardedVideo>)> loaded,
                                   std::function<void(int code, std::string message)> failed) = 0;
};

/// The ad-mediation SDK: a start with its configuration, then a loader of rewarded videos.
class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;
    /// `done` gets whether the start succeeded; `failed` a failure that the SDK reports itself.
    virtual void start(const AdMediationConfig& config, std::function<void(bool success)> done,
                       std::function<void(int code, std::string message)> failed) = 0;
    virtual std::shared_ptr<AdLoader> createLoader() = 0;
    virtual void poll() = 0;
};

/// The platform's local notifications: scheduled by delay, cancelled all at once.
struct ScheduledNotification {
    std::string title;
    std::string body;
    int delaySeconds = 0;
    std::string smallIcon;
    std::string smallIconColour;
};
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void schedule(ScheduledNotification notification) = 0;
    virtual void cancelAll() = 0;
};

/// How an in-app web view shows a page, and the events it reports.
struct WebViewOptions {
    bool fullScreen = true;
    bool portrait = true;
    bool clearCookies = true;
    bool clearCache = true;
    bool navigationBar = false;
    std::string navigationColour;
    std::string title;
    bool backForwardButtons = false;
    bool multipleWindows = false;
    std::vector<std::string> customSchemes;
};
enum class WebViewEvent { Open, Close, PageLoaded, CustomScheme, MultiWindowOpen, MultiWindowClose, Back, Forward };
using WebViewHandler = std::function<void(WebViewEvent, const std::string& data, const std::string& error)>;
class WebView {
public:
    virtual ~WebView() = default;
    virtual void open(const std::string& url, const WebViewOptions& options, WebViewHandler handler) = 0;
    virtual void poll() = 0;
};

/// The platform's own sign-in (a phone's account services) and its online game services.
class PlatformSignIn {
public:
    virtual ~PlatformSignIn() = default;
    /// `done` gets the user id, or nothing when the sign-in failed or was cancelled. Always answers later.
    virtual void signIn(std::string_view platform, std::function<void(std::optional<std::string> uid)> done) = 0;
    /// Starts the game services of an environment; one of the two answers comes later.
    virtual void startGameServices(std::string_view environment, std::function<void()> success,
                                   std::function<void(std::string message)> error) = 0;
    /// Reports an achievement's progress in per cent; the answer is not awaited.
    virtual void reportAchievement(std::string_view id, double percent) = 0;
    virtual void poll() = 0;
};

/// The services of the phone around the game, each replaceable by a test. On a desktop each is a stand-in of our
/// own that answers in a later frame; where a person must decide (a sign-in, an advert) it asks through `prompt`
/// when one is set, else it takes the outcome that the stand-in's script names.
class PlatformServices {
public:
    static PublisherSdk& publisher();
    static AdMediationSdk& ads();
    static LocalNotifications& notifications();
    static WebView& webView();
    static PlatformSignIn& signIn();
    static void install(std::shared_ptr<PublisherSdk> sdk);
    static void install(std::shared_ptr<AdMediationSdk> sdk);
    static void install(std::shared_ptr<LocalNotifications> service);
    static void install(std::shared_ptr<WebView> view);
    static void install(std::shared_ptr<PlatformSignIn> service);
    /// Puts the stand-ins back.
    static void reset();
    /// Moves every service on; once a frame.
    static void poll();

    /// A question to a person: the kind ("login", "advert", "signin"), a detail, and the answer: nothing for a
    /// cancel, else the text chosen (an open id, a user id, "watched").
    using Answer = std::function<void(std::optional<std::string>)>;
    static inline std::function<void(const std::string& kind, const std::string& detail, Answer)> prompt;
};

/// Answers due in a later frame, in order.
class LaterQueue {
public:
    void push(std::function<void()> f) { _items.push_back(std::move(f)); }
    void run();
    bool empty() const { return _items.empty(); }

private:
    std::deque<std::function<void()>> _items;
};

/// The publisher's SDK on a desktop. The login asks `PlatformServices::prompt` ("login", with the suggested open
/// id); without one it signs in as `openId`. Every call is kept in `calls` for tests, each argument with its kind.
class StandInPublisherSdk : public PublisherSdk {
public:
    std::string openId = "desktop-player";
    std::string appId = "100000";
    std::string channelId = "desktop";
    bool bridge = true;
    /// A login reply to give instead of the usual one (tests).
    std::optional<std::string> loginReply;
    std::vector<std::pair<std::string, std::vector<SdkArgument>>> calls;

    bool bridgeAvailable() const override { return bridge; }
    /// A desktop has no notice board, update notice, community, review or browser page of the store's: the game
    /// opens its links with the machine's own browser.
    bool showsPage(std::string_view) const override { return false; }
    void call(std::string_view method, const std::vector<SdkArgument>& args) override;
    std::string get(std::string_view method) override;
    void poll() override;

private:
    void send(std::string object, std::string method, std::string message);
    LaterQueue _later;
};

/// The ad-mediation SDK on a desktop: starts and loads in a later frame; a video asks `PlatformServices::prompt`
/// ("advert") whether it is watched to the end or closed early, else plays as `watchToEnd` says.
class StandInAdMediation : public AdMediationSdk {
public:
    bool startSucceeds = true;
    /// Frames before the start answers; a large number keeps it starting.
    int startFrames = 1;
    bool loadSucceeds = true;
    bool watchToEnd = true;
    bool refuseShow = false;
    int starts = 0;
    int loads = 0;
    /// The videos handed out, for tests (a test may mark one stale).
    std::vector<std::shared_ptr<RewardedVideo>> videos;

    void start(const AdMediationConfig& config, std::function<void(bool)> done,
               std::function<void(int, std::string)> failed) override;
    std::shared_ptr<AdLoader> createLoader() override;
    void poll() override;
    void later(std::function<void()> f) { _later.push(std::move(f)); }
    /// Holds back load answers until released (tests of late replies).
    bool holdLoads = false;
    std::vector<std::function<void()>> heldLoads;
    void releaseLoads();

private:
    LaterQueue _later;
    int _startCountdown = -1;
    std::function<void()> _pendingStart;
};

/// Local notifications on a desktop: kept in a list that tests read.
class StandInNotifications : public LocalNotifications {
public:
    std::vector<ScheduledNotification> pending;
    void schedule(ScheduledNotification n) override { pending.push_back(std::move(n)); }
    void cancelAll() override { pending.clear(); }
};

/// The web view on a desktop: the page opens in the system browser; the view reports it opened and loaded.
class StandInWebView : public WebView {
public:
    std::vector<std::string> opened;
    void open(const std::string& url, const WebViewOptions& options, WebViewHandler handler) override;
    void poll() override { _later.run(); }

private:
    LaterQueue _later;
};

/// The platform sign-in on a desktop: asks `PlatformServices::prompt` ("signin", the platform), else signs in
/// as `uid` (nothing: fails).
class StandInPlatformSignIn : public PlatformSignIn {
public:
    std::optional<std::string> uid = "desktop-platform-user";
    bool gameServicesSucceed = true;
    std::vector<std::pair<std::string, double>> achievements;
    void signIn(std::string_view platform, std::function<void(std::optional<std::string>)> done) override;
    void startGameServices(std::string_view environment, std::function<void()> success,
                           std::function<void(std::string)> error) override;
    void reportAchievement(std::string_view id, double percent) override {
        achievements.emplace_back(std::string(id), percent);
    }
    void poll() override { _later.run(); }

private:
    LaterQueue _later;
};

}  // namespace engine
