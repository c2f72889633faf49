/*
 * Implements the overlays as small state machines, driven either by update (the canvas and white
 * fades) or by routines (the server and lower-area overlays); the transparent one only counts its
 * users. In each, startLoading and endLoading just record what is wanted and the later frames
 * carry it out, apart from the server and transparent overlays, which open and close on the spot.
 * The canvas and server overlays switch their own canvas off when they close but rely on the
 * caller to switch it on. Callbacks may call back into the overlay, so state is settled before
 * they run.
 */
#include "foundation/session/LoadingOverlays.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "foundation/core/Locale.h"

namespace foundation {
using engine::Time;

// Canvas fade.

void UICommonLoading::awake() { _canvasGroup = &gameObject().getOrAddComponent<engine::CanvasGroup>(); }

engine::Canvas* UICommonLoading::canvas() { return gameObject().getComponent<engine::Canvas>(); }

void UICommonLoading::startLoading(float time, Callback cb) {
    _time = time;
    _isFinish = false;
    // This withdraws a close that is still waiting for a fade-in; its callback stays in _endCb and
    // runs after the next fade-out.
    _isEndCall = false;
    _nowLoading = true;
    _fadingOut = false;  // the cover turns back from where its fade-out got to
    float from = _canvasGroup ? _canvasGroup->alpha : 0.f;
    _fadeIns.push_back({++_nextFadeId, from, 0.f, time, std::move(cb)});
}

void UICommonLoading::endLoading(Callback cb) {
    if (cb) _endCb.push_back(std::move(cb));
    _nowLoading = false;
    // Fully covered, the fade-out can begin now; otherwise the request is remembered and
    // FinishFadeInCb acts on it.
    if (_isFinish)
        End();
    else
        _isEndCall = true;
}

void UICommonLoading::update() {
    if (!_canvasGroup) return;
    float dt = Time::unscaledDeltaTime;
    if (!_fadeIns.empty()) {
        // The cover is as far in as the furthest of its fades, and never goes back while they run.
        float alpha = _canvasGroup->alpha;
        // Ids are collected first and looked up again below, because a callback that starts the
        // cover pushes to _fadeIns and may move its elements.
        std::vector<int> ended;
        for (auto& f : _fadeIns) {
            f.elapsed += dt;
            // A time of 0 or less ends on the next update and avoids a division by zero.
            float t = f.time > 0 ? std::min(1.f, f.elapsed / f.time) : 1.f;
            // Example: one fade of 1 s starts at opacity 0, and at 0.5 s a second of 1 s starts
            // from 0.5. At 1 s the first gives 1 and the second 0.75, so the screen is covered and
            // the first callback runs, but a close waits until 1.5 s.
            alpha = std::max(alpha, f.from + (1.f - f.from) * t);
            if (t >= 1.f) ended.push_back(f.id);
        }
        _canvasGroup->alpha = std::min(1.f, alpha);
        // In the order they began; a callback may start or end the cover again, which adds to or reads the list.
        for (int id : ended) {
            auto it = std::find_if(_fadeIns.begin(), _fadeIns.end(), [id](const FadeIn& f) { return f.id == id; });
            if (it == _fadeIns.end()) continue;
            _startCb = std::move(it->cb);
            _fadeIns.erase(it);
            FinishFadeInCb();
        }
    } else if (_fadingOut) {
        _fadeOutElapsed += dt;
        // The fade-out lasts as long as the time given to the latest start.
        float t = _time > 0 ? std::min(1.f, _fadeOutElapsed / _time) : 1.f;
        _canvasGroup->alpha = _fadeOutFrom * (1.f - t);
        if (t >= 1.f) {
            _fadingOut = false;
            _canvasGroup->alpha = 0;
            FinishFadeOutCb();
        }
    }
}

void UICommonLoading::FinishFadeInCb() {
    // Covered once no fade is still coming in; a close waits for the last of them.
    _isFinish = _fadeIns.empty();
    // _isFinish is already set, so a close made inside the callback goes straight to End. If the
    // callback starts the cover again, both flags are cleared and the next line does nothing.
    if (auto cb = std::exchange(_startCb, nullptr)) cb();
    if (_isFinish && _isEndCall) End();
}

void UICommonLoading::End() {
    if (_fadingOut) return;  // a fade-out under way keeps its own end
    _fadingOut = true;
    _fadeOutFrom = _canvasGroup ? _canvasGroup->alpha : 0.f;
    _fadeOutElapsed = 0;
}

void UICommonLoading::FinishFadeOutCb() {
    // Disabled before the callbacks, so that one which opens the cover again through the manager
    // leaves the canvas enabled.
    if (auto* c = canvas()) c->setEnabled(false);
    for (auto& cb : std::exchange(_endCb, {}))
        if (cb) cb();
}

// Server overlay.

engine::Canvas* UIServerLoading::canvas() { return gameObject().getComponent<engine::Canvas>(); }

void UIServerLoading::startLoading(float time, Callback) {
    // The policy is told of every start, even one that joins an overlay already open and returns
    // on the next line without restarting the countdown.
    ServerLoadingLateResponsePolicy::Shared().BeginLoading(static_cast<int>(Time::frameCount));
    if (_nowLoading && countdownRunning()) return;
    _nowLoading = true;
    if (_tweenObj) _tweenObj->setActive(false);
    _waitCoroutine = startRoutine(countdown(time < 0 ? BASE_DELAY_TIME : time));
}

engine::Routine UIServerLoading::countdown(float delay) {
    co_await engine::realSeconds(delay);
    ServerLoadingCountdown count;
    int shown = count.RemainingDisplaySeconds();
    showText(shown);
    if (_tweenObj) _tweenObj->setActive(true);
    double last = Time::unscaledTime;
    while (true) {
        co_await engine::nextFrame();
        // Measured on unscaled time, so the count goes on when game time is slowed or stopped.
        double now = Time::unscaledTime;
        count.Advance(static_cast<float>(now - last));
        last = now;
        if (count.RemainingDisplaySeconds() != shown) {
            shown = count.RemainingDisplaySeconds();
            showText(shown);
        }
        if (count.IsExpired()) {
            // The routine lets go of its own handle and then returns, so countdownRunning() is
            // false and the next start opens afresh.
            _waitCoroutine = {};
            ServerLoadingLateResponsePolicy::Shared().MarkAutoClosed();
            closeVisual();
            co_return;
        }
    }
}

void UIServerLoading::showText(int seconds) {
    if (!Text_point) return;
    Text_point->setText(ServerLoadingCountdown::BuildDisplayText(
        seconds, Locale::get(ServerLoadingCountdown::LocaleKey, ServerLoadingCountdown::DefaultLocaleText)));
}

void UIServerLoading::endLoading(Callback) {
    // The policy may refuse the close; the overlay and its countdown then carry on.
    if (!ServerLoadingLateResponsePolicy::Shared().TryEndLoading()) return;
    if (_waitCoroutine.valid()) _waitCoroutine.stop();
    _waitCoroutine = {};
    closeVisual();
}

void UIServerLoading::closeVisual() {
    _nowLoading = false;
    if (_tweenObj) _tweenObj->setActive(false);
    if (auto* c = canvas()) c->setEnabled(false);
}

// Transparent overlay.

void UITransparentLoading::awake() { gameObject().setActive(false); }

void UITransparentLoading::startLoading(float, Callback) {
    ++count;
    gameObject().setActive(true);
    _nowLoading = true;
}

void UITransparentLoading::endLoading(Callback cb) {
    if (--count <= 0) {
        // An extra close must not leave the count negative, or the next start would bring it only
        // to 0 and its own close would no longer balance it.
        count = 0;
        gameObject().setActive(false);
        _nowLoading = false;
    }
    if (cb) cb();
}

// Lower-area fade.

engine::Canvas* UIBelowLoading::canvas() { return gameObject().getComponent<engine::Canvas>(); }

void UIBelowLoading::setAlpha(float a) { gameObject().getOrAddComponent<engine::CanvasGroup>().alpha = a; }

void UIBelowLoading::startLoading(float time, Callback cb) {
    // Replaced even when the overlay is already open: during a fade-in the newest callback runs in
    // place of the earlier one.
    _startCb = std::move(cb);
    if (_nowLoading) return;
    _nowLoading = true;
    _time = time;
    _isFadeInFinish = false;
    if (_fadeIn.valid()) _fadeIn.stop();  // the fade-in starts again
    _fadeIn = startRoutine(fadeIn(time));
}

engine::Routine UIBelowLoading::fadeIn(float time) {
    setAlpha(0);
    float elapsed = 0;
    while (elapsed < time) {
        co_await engine::nextFrame();
        elapsed += Time::deltaTime;
        setAlpha(std::min(1.f, elapsed / time));
    }
    setAlpha(1);
    _isFadeInFinish = true;
    // Called through a copy, since the callback may itself call startLoading and overwrite
    // _startCb while it runs.
    if (auto cb = _startCb) cb();
}

void UIBelowLoading::endLoading(Callback cb) {
    _nowLoading = false;
    _endCb = std::move(cb);
    // Two closing routines would both write the opacity, so the earlier one is stopped.
    if (_fadeOut.valid()) _fadeOut.stop();
    _fadeOut = startRoutine(close());
}

engine::Routine UIBelowLoading::close() {
    co_await engine::until([this] { return _isFadeInFinish; });
    // Taken out of the member, so it runs once.
    if (auto cb = std::exchange(_endCb, nullptr)) {
        cb();
        co_await engine::seconds(0.1f);
    }
    float elapsed = 0;
    float time = _time > 0 ? _time : 0.5f;
    while (elapsed < time) {
        co_await engine::nextFrame();
        elapsed += Time::deltaTime;
        setAlpha(std::max(0.f, 1.f - elapsed / time));
    }
    setAlpha(0);
}

// White fade.

engine::Canvas* UICommonWhiteLoading::canvas() { return gameObject().getComponent<engine::Canvas>(); }

void UICommonWhiteLoading::startLoading(float time, Callback) {
    _nowLoading = true;
    _time = time;
    _alpha = 0;
    _direction = 1;
}

void UICommonWhiteLoading::endLoading(Callback cb) {
    _finishCb = std::move(cb);
    _nowLoading = false;
    // The fade-out begins from full white even if the fade-in had not got there.
    _alpha = 1;
    _direction = -1;
}

void UICommonWhiteLoading::update() {
    if (_direction == 0) return;
    // With _time 0.5 and a frame of 0.1 s the step is 0.2, so a full fade takes five frames;
    // without a time it takes one.
    float step = _time > 0 ? Time::unscaledDeltaTime / _time : 1.f;
    _alpha = std::clamp(_alpha + step * static_cast<float>(_direction), 0.f, 1.f);
    gameObject().getOrAddComponent<engine::CanvasGroup>().alpha = _alpha;
    if (_direction > 0 && _alpha >= 1) _direction = 0;
    if (_direction < 0 && _alpha <= 0) {
        // Cleared before the callback, so a fade started inside it is kept.
        _direction = 0;
        if (auto cb = std::exchange(_finishCb, nullptr)) cb();
    }
}

}  // namespace foundation
