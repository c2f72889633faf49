/*
 * Tracks overlay sessions by rising number and decides, for a server reply, whether it is late and
 * whether it may close the overlay. BeginLoading opens a session, CaptureRequestContext stamps a
 * request with it, and EnterResponse turns that stamp into a stack entry for the reply being
 * handled, whose top TryEndLoading, WrapCurrentResponse and IsHandlingLateResponse read.
 * MarkAutoClosed moves the open sessions to the timed-out set, which is what makes their replies
 * late. The countdown's arithmetic and text stand apart from this state.
 */
#include "foundation/session/ServerLoadingLateResponsePolicy.h"

#include <cmath>

#include <fmt/format.h>

namespace foundation {

ServerLoadingLateResponsePolicy& ServerLoadingLateResponsePolicy::Shared() {
    static ServerLoadingLateResponsePolicy shared;
    return shared;
}

int ServerLoadingLateResponsePolicy::BeginLoading(int frame) {
    // Numbers start at 1, which leaves 0 free to mean no session.
    int session = ++_nextLoadingSessionId;
    _activeLoadingSessions.insert(session);
    _latestActiveLoadingSessionId = session;
    _unpairedSessionId = session;
    _unpairedFrame = frame;
    // The requests of this frame sent before the overlay and bound to none are bound to it, but it is not theirs:
    // the game's own requests go out in the same frames as the player's actions, just before their overlays.
    for (auto& pending : _pendingUnboundRequests)
        if (pending->DispatchFrame == frame) pending->LoadingSessionId = session;
    // Requests left over from other frames are dropped here too and keep session 0.
    _pendingUnboundRequests.clear();
    return session;
}

RequestContextRef ServerLoadingLateResponsePolicy::CaptureRequestContext(int dispatchFrame) {
    int session = _latestActiveLoadingSessionId;
    // The overlay opened in this frame and not yet paired was raised for this request: it is this request's to
    // close, whatever the reply it is sent from.
    bool owns = _unpairedSessionId != 0 && _unpairedFrame == dispatchFrame &&
                _activeLoadingSessions.count(_unpairedSessionId) != 0;
    if (owns) {
        session = _unpairedSessionId;
        // One request uses up the pairing: if session 3 opened in frame 50, the first request of
        // that frame owns it, and a second one is given session 3 without owning it.
        _unpairedSessionId = 0;
    }
    // With no overlay open, a request sent while a reply is being handled joins that reply's
    // session.
    if (session == 0 && !_responseStack.empty() && _responseStack.back().RequestContext)
        session = _responseStack.back().RequestContext->LoadingSessionId;
    // The context is shared with the caller, so a session number that BeginLoading writes later
    // reaches the request already sent.
    auto context = std::make_shared<ServerLoadingRequestContext>(
        ServerLoadingRequestContext{session, IsHandlingLateResponse(), dispatchFrame, owns});
    if (session == 0) {
        std::erase_if(_pendingUnboundRequests,
                      [&](const RequestContextRef& c) { return c->DispatchFrame != dispatchFrame; });
        _pendingUnboundRequests.push_back(context);
    }
    return context;
}

ServerLoadingLateResponsePolicy::ResponseScope ServerLoadingLateResponsePolicy::EnterResponse(
    const RequestContextRef& context) {
    bool late = false;
    // A reply without a context counts as timely, but is still pushed so that its scope has an
    // entry of its own to pop.
    if (context)
        late = context->InheritsLateResponse ||
               (context->LoadingSessionId != 0 && _timedOutLoadingSessions.count(context->LoadingSessionId) != 0);
    _responseStack.push_back({context, late});
    return ResponseScope(this);
}

void ServerLoadingLateResponsePolicy::ResponseScope::end() {
    if (!_owner) return;
    auto* owner = _owner;
    _owner = nullptr;
    owner->pop();
}

void ServerLoadingLateResponsePolicy::pop() {
    if (!_responseStack.empty()) _responseStack.pop_back();
}

std::function<void()> ServerLoadingLateResponsePolicy::WrapCurrentResponse(std::function<void()> callback) {
    if (!callback) return nullptr;
    if (_responseStack.empty()) return callback;
    const auto& top = _responseStack.back();
    int session = top.RequestContext ? top.RequestContext->LoadingSessionId : 0;
    bool late = top.IsLateResponse, owns = top.RequestContext && top.RequestContext->OwnsSession;
    // The standing is copied because the stack entry may be gone when the callback runs. A late
    // one stays late through InheritsLateResponse; a timely one still turns late if its session
    // times out before the call.
    return [this, session, late, owns, callback = std::move(callback)] {
        auto scope = EnterResponse(
            std::make_shared<ServerLoadingRequestContext>(ServerLoadingRequestContext{session, late, -1, owns}));
        callback();
    };
}

void ServerLoadingLateResponsePolicy::MarkAutoClosed() {
    // The numbers stay here until a reset, so a reply is recognised as late however long it takes.
    _timedOutLoadingSessions.insert(_activeLoadingSessions.begin(), _activeLoadingSessions.end());
    _activeLoadingSessions.clear();
    _latestActiveLoadingSessionId = 0;
}

bool ServerLoadingLateResponsePolicy::TryEndLoading() {
    if (_activeLoadingSessions.empty()) return true;
    if (_responseStack.empty()) {
        // Outside a reply nothing tells which session is meant, so the newest one is closed.
        _activeLoadingSessions.erase(_latestActiveLoadingSessionId);
    } else {
        const auto& top = _responseStack.back();
        if (!top.RequestContext) return false;
        // A late reply closes only an overlay raised for its own request (one that its countdown has not closed);
        // any other open overlay is a later request's, left to that one's reply.
        if (top.IsLateResponse && !top.RequestContext->OwnsSession) return false;
        int session = top.RequestContext->LoadingSessionId;
        if (session == 0 || _activeLoadingSessions.count(session) == 0) return false;
        _activeLoadingSessions.erase(session);
    }
    refreshLatest();
    // With sessions 1 and 2 open, the reply of 1 closes its session but gets false; the reply of 2
    // then gets true.
    return _activeLoadingSessions.empty();
}

void ServerLoadingLateResponsePolicy::refreshLatest() {
    // The set is sorted and numbers only rise between resets, so its last element is the newest
    // open session.
    _latestActiveLoadingSessionId = _activeLoadingSessions.empty() ? 0 : *_activeLoadingSessions.rbegin();
}

bool ServerLoadingLateResponsePolicy::IsHandlingLateResponse() const {
    return !_responseStack.empty() && _responseStack.back().IsLateResponse;
}

void ServerLoadingLateResponsePolicy::reset() { *this = ServerLoadingLateResponsePolicy(); }

void ServerLoadingLateResponsePolicy::gateScreens() {
    UIManager::hooks().isHandlingLateResponse = [] { return Shared().IsHandlingLateResponse(); };
}

const char* ServerLoadingCountdown::DefaultLocaleText =
    "资源加载中...加载结果将在关闭后自动处理，请留意到账情况\n{0}秒后将自动关闭加载界面";

int ServerLoadingCountdown::RemainingDisplaySeconds() const {
    // Rounding up keeps 0 for the end: after 0.2 seconds it shows 15, after 14.5 seconds still 1.
    return std::max(0, static_cast<int>(std::ceil(DurationSeconds - _elapsedSeconds)));
}

void ServerLoadingCountdown::Advance(float seconds) {
    if (seconds <= 0 || IsExpired()) return;
    _elapsedSeconds = std::min(DurationSeconds, _elapsedSeconds + seconds);
}

std::string ServerLoadingCountdown::BuildDisplayText(int seconds, const std::string& templateText) {
    int n = std::max(0, seconds);
    std::string number = fmt::format("<color={}>{}</color>", GoldColor, n);
    std::string message = templateText.empty() ? DefaultLocaleText : templateText;
    // The search resumes behind the inserted number, so replaced text is not scanned again.
    for (size_t at = message.find("{0}"); at != std::string::npos; at = message.find("{0}", at + number.size()))
        message.replace(at, 3, number);
    auto lastBreak = message.rfind('\n');
    // Without a line break the whole message counts as the last line and the style opens at its
    // start.
    size_t insertAt = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    message.insert(insertAt, CountdownStyleOpenTag);
    return message + CountdownStyleCloseTag;
}

}  // namespace foundation
