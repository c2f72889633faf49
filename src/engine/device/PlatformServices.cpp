#include "engine/device/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace engine {
namespace {

struct Slots {
    std::shared_ptr<PublisherSdk> publisher;
    std::shared_ptr<AdMediationSdk> ads;
    std::shared_ptr<LocalNotifications> notifications;
    std::shared_ptr<WebView> webView;
    std::shared_ptr<PlatformSignIn> signIn;
};
Slots& slots() {
    static Slots s;
    return s;
}

template <class T, class StandIn>
T& orStandIn(std::shared_ptr<T>& slot) {
    if (!slot) slot = std::make_shared<StandIn>();
    return *slot;
}

// Quotes and backslashes are escaped and control characters dropped, so a"b becomes "a\"b" with
// its quotes. The cast lets the bytes of UTF-8 text through.
std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

/// A video of the stand-in: it stays valid until a test says otherwise, and asks how it is watched.
class StandInVideo : public RewardedVideo {
public:
    explicit StandInVideo(StandInAdMediation& owner) : _owner(&owner) {}
    bool valid = true;
    bool isLoaded() const override { return !_destroyed; }
    bool isValid() const override { return valid && !_destroyed; }
    bool destroyed() const override { return _destroyed; }
    void destroy() override { _destroyed = true; }
    bool show() override {
        if (_destroyed || _owner->refuseShow) return false;
        // `alive` is a shared flag that outlives the video. The destructor clears it, and an
        // answer that comes after that returns before it touches `this`.
        auto finish = [this, alive = _alive](std::optional<std::string> answer) {
            if (!*alive) return;
            // The SDK reports the reward as the video ends, and the closing after it.
            _owner->later([this, alive, watched = answer.has_value()] {
                // Tested again because the video may have gone between the answer and the frame in
                // which this runs.
                if (!*alive) return;
                if (watched && onRewardVerified) onRewardVerified(true);
                if (onClosed) onClosed();
            });
        };
        if (PlatformServices::prompt) {
            PlatformServices::prompt("advert", "", finish);
        } else {
            // Read as the show starts, so a later change affects only later videos. Without a
            // prompt the closing takes two polls: the first runs finish, which queues the handlers
            // for the second.
            bool watched = _owner->watchToEnd;
            _owner->later(
                [finish, watched] { finish(watched ? std::optional<std::string>("watched") : std::nullopt); });
        }
        return true;
    }
    ~StandInVideo() override { *_alive = false; }

private:
    StandInAdMediation* _owner;
    bool _destroyed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class StandInLoader : public AdLoader {
public:
    explicit StandInLoader(StandInAdMediation& owner) : _owner(&owner) {}
    void loadRewardedVideo(int64_t, std::function<void(std::shared_ptr<RewardedVideo>)> loaded,
                           std::function<void(int, std::string)> failed) override {
        // The answer captures the owner and not the loader, so a caller may let the loader go
        // before the reply comes. The owner must still exist.
        auto* owner = _owner;
        ++owner->loads;
        auto answer = [owner, loaded, failed] {
            // Read when the answer runs, not when the load was asked for: a test can hold a load,
            // change loadSucceeds and then release it.
            if (!owner->loadSucceeds) {
                if (failed) failed(204, "no fill");
                return;
            }
            auto video = std::make_shared<StandInVideo>(*owner);
            // The owner shares each video it hands out, so a video lives on here even after the
            // game drops it.
            owner->videos.push_back(video);
            if (loaded) loaded(video);
        };
        if (owner->holdLoads)
            owner->heldLoads.push_back(std::move(answer));
        else
            owner->later(std::move(answer));
    }

private:
    StandInAdMediation* _owner;
};

}  // namespace

void LaterQueue::run() {
    // Most frames have nothing due; moving even an empty queue out allocates a new one.
    if (_items.empty()) return;
    // Answers queued while these run wait for the next frame.
    auto due = std::move(_items);
    // A deque that was moved from is valid but its content is unspecified; clearing makes sure
    // that no answer runs twice.
    _items.clear();
    for (auto& f : due) {
        // Caught one by one: the answers have already left the queue, so an exception that got out
        // of here would lose all those behind it.
        try {
            f();
        } catch (const std::exception& e) {
            Log::e("[PlatformServices] an answer failed: {}", e.what());
        }
    }
}

// The publisher's SDK.

void StandInPublisherSdk::send(std::string object, std::string method, std::string message) {
    // `deliver` is looked up when the message is due, so a receiver set after the call still gets
    // it. The queue is a member, so the closure cannot outlast `this`.
    _later.push([this, object = std::move(object), method = std::move(method), message = std::move(message)] {
        if (deliver) deliver(object, method, message);
    });
}

void StandInPublisherSdk::call(std::string_view method, const std::vector<SdkArgument>& args) {
    // Recorded before anything is decided, so methods without an effect here are listed too.
    calls.emplace_back(std::string(method), args);
    // A missing argument reads as "", and so does a whole number, whose value is not in `text`.
    auto text = [&](size_t i) { return i < args.size() ? args[i].text : std::string(); };
    // The caller names the object and the method that are to receive the answer.
    if (method == "init" && args.size() >= 2) {
        send(text(0), text(1), R"({"method":"init","code":"0"})");
    } else if (method == "login" && !args.empty()) {
        // The callback's name is copied now, because a prompt may answer long after `args` is
        // gone.
        auto reply = [this, callback = text(0)](std::optional<std::string> id) {
            // A scripted reply wins over everything, even a cancel. Otherwise no id or an empty
            // one counts as cancelled, and "desktop-player" gives
            // {"code":0,"openId":"desktop-player","appId":"100000"}.
            if (loginReply) return send("Ambrisk", callback, *loginReply);
            if (!id || id->empty()) return send("Ambrisk", callback, R"({"code":"1","msg":"cancelled"})");
            send("Ambrisk", callback,
                 R"({"code":0,"openId":)" + jsonQuoted(*id) + R"(,"appId":)" + jsonQuoted(appId) + "}");
        };
        if (PlatformServices::prompt)
            PlatformServices::prompt("login", openId, reply);
        else
            reply(openId);
    } else if (method == "logout") {
        send("Ambrisk", "LogoutCallback", R"({"code":"0"})");
    } else if (method == "gotoBrowser" && !args.empty()) {
        // Opened at once, and no message is sent back.
        Device::current().openAddress(text(0));
    }
    // The notice board, sharing, the store review and the role events have nothing to show on a desktop.
}

std::string StandInPublisherSdk::get(std::string_view method) {
    // Without the bridge every getter answers as if the value were unknown.
    if (!bridge) return {};
    if (method == "getAppId") return appId;
    if (method == "getChannelId") return channelId;
    return {};
}

void StandInPublisherSdk::poll() { _later.run(); }

// The ad-mediation SDK.

void StandInAdMediation::start(const AdMediationConfig&, std::function<void(bool)> done,
                               std::function<void(int, std::string)> failed) {
    ++starts;
    // The outcome is fixed here, unlike that of a load. A failure goes to `failed`, and `done` is
    // then not called.
    bool ok = startSucceeds;
    // There is room for one pending start: a second one before the answer replaces the first,
    // whose callbacks are then not called.
    _pendingStart = [ok, done, failed] {
        if (ok) {
            if (done) done(true);
        } else if (failed) {
            failed(-1, "the stand-in was told to fail");
        }
    };
    // At least 1, so the answer cannot come before the next poll. With 3, the polls count 2, 1, 0
    // and the third one answers.
    _startCountdown = std::max(1, startFrames);
}

std::shared_ptr<AdLoader> StandInAdMediation::createLoader() { return std::make_shared<StandInLoader>(*this); }

void StandInAdMediation::poll() {
    // Once it has reached 0, or at its initial -1, the countdown rests and only the queue is run.
    if (_startCountdown > 0 && --_startCountdown == 0) {
        auto f = std::move(_pendingStart);
        _pendingStart = nullptr;
        // Pushed before the queue runs, so the start is answered in this same poll.
        if (f) _later.push(std::move(f));
    }
    _later.run();
}

void StandInAdMediation::releaseLoads() {
    // Cleared first, so new loads go straight to the queue. The held answers keep their order and
    // arrive in the next poll.
    holdLoads = false;
    for (auto& f : heldLoads) _later.push(std::move(f));
    heldLoads.clear();
}

// The web view.

void StandInWebView::open(const std::string& url, const WebViewOptions&, WebViewHandler handler) {
    opened.push_back(url);
    // The page is opened at once and only the events wait. `shown` means that the device accepted
    // the address, not that the page has loaded.
    bool shown = Device::current().openAddress(url);
    _later.push([handler, url, shown] {
        if (!handler) return;
        // A failure is an Open event with an error text, and no PageLoaded follows.
        if (!shown) return handler(WebViewEvent::Open, "", "the page could not be opened");
        handler(WebViewEvent::Open, "", "");
        handler(WebViewEvent::PageLoaded, url, "");
    });
}

// The platform sign-in and game services.

void StandInPlatformSignIn::signIn(std::string_view platform, std::function<void(std::optional<std::string>)> done) {
    // Both ways, prompt and script, end in the queue, so `done` is not called inside signIn. An
    // empty id is passed on as nothing, like a cancel.
    auto answer = [this, done](std::optional<std::string> id) {
        _later.push([done, id] {
            if (done) done(id && !id->empty() ? id : std::nullopt);
        });
    };
    if (PlatformServices::prompt)
        PlatformServices::prompt("signin", std::string(platform), answer);
    else
        answer(uid);
}

void StandInPlatformSignIn::startGameServices(std::string_view, std::function<void()> success,
                                              std::function<void(std::string)> error) {
    // Copied now, so changing the flag before the next poll does not alter this answer.
    bool ok = gameServicesSucceed;
    _later.push([ok, success, error] {
        if (ok) {
            if (success) success();
        } else if (error) {
            error("the game services are not available on this device");
        }
    });
}

// The registry.

PublisherSdk& PlatformServices::publisher() { return orStandIn<PublisherSdk, StandInPublisherSdk>(slots().publisher); }
AdMediationSdk& PlatformServices::ads() { return orStandIn<AdMediationSdk, StandInAdMediation>(slots().ads); }
LocalNotifications& PlatformServices::notifications() {
    return orStandIn<LocalNotifications, StandInNotifications>(slots().notifications);
}
WebView& PlatformServices::webView() { return orStandIn<WebView, StandInWebView>(slots().webView); }
PlatformSignIn& PlatformServices::signIn() { return orStandIn<PlatformSignIn, StandInPlatformSignIn>(slots().signIn); }

void PlatformServices::install(std::shared_ptr<PublisherSdk> sdk) { slots().publisher = std::move(sdk); }
void PlatformServices::install(std::shared_ptr<AdMediationSdk> sdk) { slots().ads = std::move(sdk); }
void PlatformServices::install(std::shared_ptr<LocalNotifications> service) {
    slots().notifications = std::move(service);
}
void PlatformServices::install(std::shared_ptr<WebView> view) { slots().webView = std::move(view); }
void PlatformServices::install(std::shared_ptr<PlatformSignIn> service) { slots().signIn = std::move(service); }

void PlatformServices::reset() {
    slots() = Slots{};
    prompt = nullptr;
}

void PlatformServices::poll() {
    publisher().poll();
    ads().poll();
    webView().poll();
    signIn().poll();
}

}  // namespace engine
