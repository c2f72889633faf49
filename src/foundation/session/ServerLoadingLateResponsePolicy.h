#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ui/UIManager.h"

namespace foundation {

/// What a request remembers of the server overlay when it is sent: the overlay session it belongs to (0 for none
/// yet; a request sent in the frame of its overlay, before it opens, is bound to it then), whether it was sent while
/// a late reply was being handled, the frame it was sent in (-1 for the context of a deferred callback), and whether
/// the overlay of its session was raised for it (see `ServerLoadingLateResponsePolicy`).
struct ServerLoadingRequestContext {
    int LoadingSessionId = 0;
    bool InheritsLateResponse = false;
    int DispatchFrame = 0;
    bool OwnsSession = false;
};
using RequestContextRef = std::shared_ptr<ServerLoadingRequestContext>;

/// The server overlay closes itself after its countdown even when a reply has not come. This policy remembers which
/// overlay session each request belonged to, so that a reply arriving after its overlay closed itself is recognised
/// as late: its data is applied, but while its callbacks run no screen, popup or toast opens except the reward list,
/// and it closes no overlay but one raised for a request of its own. A reply closes the overlay only when it ends
/// the last open session it belongs to.
///
/// A session is paired with the request it was raised for: the first request sent after it in the frame it opened
/// (a request sent before it in that frame is bound to it but is not its own: the game's own requests go out in the
/// same frames as the player's actions). That request's reply closes it even when the reply counts as late because
/// the request went out while a late reply was being handled (a late page reply that asks for the page's next part
/// behind an overlay of its own); a late reply closes no session that it did not raise, such as the one of a later
/// try the player made once the overlay had given up.
class ServerLoadingLateResponsePolicy {
public:
    struct ResponseState {
        RequestContextRef RequestContext;
        bool IsLateResponse = false;
    };

    /// Leaving the scope (its destruction or `end`) pops the reply it entered, once.
    class ResponseScope {
    public:
        explicit ResponseScope(ServerLoadingLateResponsePolicy* owner) : _owner(owner) {}
        ResponseScope(ResponseScope&& o) noexcept : _owner(o._owner) { o._owner = nullptr; }
        ResponseScope(const ResponseScope&) = delete;
        ~ResponseScope() { end(); }
        void end();

    private:
        ServerLoadingLateResponsePolicy* _owner;
    };

    static constexpr const char* LateRewardListParamKey = UIManager::LateRewardListParamKey;

    static ServerLoadingLateResponsePolicy& Shared();

    /// Opens a session for a server overlay that starts in `frame`, and binds the unbound requests of that frame.
    int BeginLoading(int frame);
    RequestContextRef CaptureRequestContext(int dispatchFrame);
    ResponseScope EnterResponse(const RequestContextRef& context);
    /// A callback that, run later, keeps the late or timely standing of the reply being handled now.
    std::function<void()> WrapCurrentResponse(std::function<void()> callback);
    /// The overlay closed itself: every open session has timed out.
    void MarkAutoClosed();
    /// Whether the server overlay may close now, closing the session that asks.
    bool TryEndLoading();

    bool IsHandlingLateResponse() const;
    bool ShouldSkipCustomResultPresentation() const { return IsHandlingLateResponse(); }
    bool CanShowPresentation(bool isRewardList) const { return !IsHandlingLateResponse() || isRewardList; }

    int latestActiveLoadingSessionId() const { return _latestActiveLoadingSessionId; }
    size_t openSessionCount() const { return _activeLoadingSessions.size(); }
    /// Forgets every session; for a test's clean start.
    void reset();
    /// Lets the screen manager ask this policy whether a late reply is being handled, so that it opens no screen but
    /// the reward list meanwhile; every install that needs the gate calls this one.
    static void gateScreens();

private:
    void pop();
    void refreshLatest();
    std::set<int> _activeLoadingSessions;
    std::set<int> _timedOutLoadingSessions;
    std::vector<RequestContextRef> _pendingUnboundRequests;
    std::vector<ResponseState> _responseStack;
    int _nextLoadingSessionId = 0;
    int _latestActiveLoadingSessionId = 0;
    /// The session opened last, while no request of its frame is bound to it yet.
    int _unpairedSessionId = 0;
    int _unpairedFrame = 0;
};

/// The countdown of a shown server overlay: 15 seconds of real time, shown in whole seconds.
class ServerLoadingCountdown {
public:
    static constexpr float DurationSeconds = 15;
    static constexpr const char* LocaleKey = "SYSTEM.SERVER_LOADING_AUTO_CLOSE";
    static const char* DefaultLocaleText;
    static constexpr const char* GoldColor = "#FFDC47";
    static constexpr const char* CountdownStyleOpenTag = "<size=26><b>";
    static constexpr const char* CountdownStyleCloseTag = "</b></size>";

    int RemainingDisplaySeconds() const;
    bool IsExpired() const { return _elapsedSeconds >= DurationSeconds; }
    void Advance(float seconds);
    /// The message with the seconds in gold, its last line bold at size 26.
    static std::string BuildDisplayText(int seconds, const std::string& templateText);

private:
    float _elapsedSeconds = 0;
};

}  // namespace foundation
