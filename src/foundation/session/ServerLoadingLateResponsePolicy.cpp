#include "foundation/session/ServerLoadingLateResponsePolicy.h"

#include <cmath>

#include <fmt/format.h>

namespace foundation {

ServerLoadingLateResponsePolicy& ServerLoadingLateResponsePolicy::Shared() {
    static ServerLoadingLateResponsePolicy shared;
    return shared;
}

int ServerLoadingLateResponsePolicy::BeginLoading(long long frame) {
    int session = ++_nextLoadingSessionId;
    _activeLoadingSessions.insert(session);
    _latestActiveLoadingSessionId = session;
    for (auto& pending : _pendingUnboundRequests)
        if (pending->DispatchFrame == frame) pending->LoadingSessionId = session;
    _pendingUnboundRequests.clear();
    return session;
}

RequestContextRef ServerLoadingLateResponsePolicy::CaptureRequestContext(long long dispatchFrame) {
    int session = _latestActiveLoadingSessionId;
    if (session == 0 && !_responseStack.empty() && _responseStack.back().RequestContext)
        session = _responseStack.back().RequestContext->LoadingSessionId;
    auto context = std::make_shared<ServerLoadingRequestContext>(
        ServerLoadingRequestContext{session, IsHandlingLateResponse(), dispatchFrame});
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
    bool late = top.IsLateResponse;
    return [this, session, late, callback = std::move(callback)] {
        auto scope = EnterResponse(
            std::make_shared<ServerLoadingRequestContext>(ServerLoadingRequestContext{session, late, -1}));
        callback();
    };
}

void ServerLoadingLateResponsePolicy::MarkAutoClosed() {
    _timedOutLoadingSessions.insert(_activeLoadingSessions.begin(), _activeLoadingSessions.end());
    _activeLoadingSessions.clear();
    _latestActiveLoadingSessionId = 0;
}

bool ServerLoadingLateResponsePolicy::TryEndLoading() {
    if (_activeLoadingSessions.empty()) return true;
    if (_responseStack.empty()) {
        _activeLoadingSessions.erase(_latestActiveLoadingSessionId);
    } else {
        const auto& top = _responseStack.back();
        if (!top.RequestContext || top.IsLateResponse) return false;
        int session = top.RequestContext->LoadingSessionId;
        if (session == 0 || _activeLoadingSessions.count(session) == 0) return false;
        _activeLoadingSessions.erase(session);
    }
    refreshLatest();
    return _activeLoadingSessions.empty();
}

void ServerLoadingLateResponsePolicy::refreshLatest() {
    _latestActiveLoadingSessionId = _activeLoadingSessions.empty() ? 0 : *_activeLoadingSessions.rbegin();
}

bool ServerLoadingLateResponsePolicy::IsHandlingLateResponse() const {
    return !_responseStack.empty() && _responseStack.back().IsLateResponse;
}

void ServerLoadingLateResponsePolicy::reset() { *this = ServerLoadingLateResponsePolicy(); }

const char* ServerLoadingCountdown::DefaultLocaleText =
    "资源加载中...加载结果将在关闭后自动处理，请留意到账情况\n{0}秒后将自动关闭加载界面";

int ServerLoadingCountdown::RemainingDisplaySeconds() const {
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
    for (size_t at = message.find("{0}"); at != std::string::npos; at = message.find("{0}", at + number.size()))
        message.replace(at, 3, number);
    auto lastBreak = message.rfind('\n');
    size_t insertAt = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    message.insert(insertAt, CountdownStyleOpenTag);
    return message + CountdownStyleCloseTag;
}

}  // namespace foundation
