#pragma once
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace foundation {

/// A full-screen canvas that fades in, runs its start callback once the screen is covered, and fades out on close;
/// a close asked for during the fade-in waits for the fade-in to end.
///
/// Every start is a fade of its own: it runs from the opacity it finds to full over the whole time it is given (so a
/// start while the screen is already covered still waits that long), and its callback runs when that fade ends. A
/// start while another is still fading keeps the earlier one and its callback, which ends at its own time; the screen
/// only ever grows darker while any of them runs. A close waits for the last of them, and a start during the
/// fade-out turns the cover back from where it got to, keeping the close's callback for the fade-out that follows.
class UICommonLoading : public engine::Component, public ILoading {
    COMPONENT(UICommonLoading)
public:
    void startLoading(float time, Callback cb) override;
    void endLoading(Callback cb) override;
    engine::Canvas* canvas() override;
    bool nowLoading() const override { return _nowLoading; }

protected:
    void awake() override;
    void update() override;
    /// One fade-in has ended: runs `_startCb`, the callback of that fade.
    virtual void FinishFadeInCb();
    virtual void End();
    /// Runs the callbacks of every close asked for since the cover last went.
    virtual void FinishFadeOutCb();

    engine::CanvasGroup* _canvasGroup = nullptr;
    float _time = 0;
    bool _isFinish = false;
    bool _isEndCall = false;
    Callback _startCb;
    std::vector<Callback> _endCb;
    bool _nowLoading = false;

private:
    struct FadeIn {
        int id = 0;
        float from = 0;
        float elapsed = 0;
        float time = 0;
        Callback cb;
    };
    std::vector<FadeIn> _fadeIns;
    int _nextFadeId = 0;
    bool _fadingOut = false;
    float _fadeOutFrom = 0;
    float _fadeOutElapsed = 0;
};

/// The overlay of server requests. It blocks input at once but shows itself only after a second; then it counts
/// down from 15 and closes itself when the count ends, whether or not the reply has come.
class UIServerLoading : public engine::Component, public ILoading {
    COMPONENT(UIServerLoading)
public:
    static constexpr float BASE_DELAY_TIME = 1.0f;

    void startLoading(float time, Callback cb) override;
    void endLoading(Callback cb) override;
    engine::Canvas* canvas() override;
    bool nowLoading() const override { return _nowLoading; }

    /// The visible part and the countdown text, set when the overlay is built.
    engine::GameObject* _tweenObj = nullptr;
    engine::Label* Text_point = nullptr;
    bool countdownRunning() const { return _waitCoroutine.valid() && !_waitCoroutine.done(); }

private:
    engine::Routine countdown(float delay);
    void closeVisual();
    void showText(int seconds);
    engine::RoutineHandle _waitCoroutine;
    bool _nowLoading = false;
};

/// An invisible overlay that blocks input while at least one of its users holds it open.
class UITransparentLoading : public engine::Component, public ILoading {
    COMPONENT(UITransparentLoading)
public:
    void startLoading(float time, Callback cb) override;
    void endLoading(Callback cb) override;
    engine::Canvas* canvas() override { return nullptr; }
    bool nowLoading() const override { return _nowLoading; }
    int count = 0;

protected:
    void awake() override;

private:
    bool _nowLoading = false;
};

/// The fade of the lower screen area, opened as a screen of its own rather than through the manager. It fades in
/// over game time; a close waits for the fade-in, runs its callback, and fades out a tenth of a second later.
class UIBelowLoading : public engine::Component, public ILoading {
    COMPONENT(UIBelowLoading)
public:
    void startLoading(float time, Callback cb) override;
    void endLoading(Callback cb) override;
    engine::Canvas* canvas() override;
    bool nowLoading() const override { return _nowLoading; }

private:
    engine::Routine fadeIn(float time);
    engine::Routine close();
    engine::RoutineHandle _fadeIn, _fadeOut;
    void setAlpha(float a);
    float _time = 0;
    bool _isFadeInFinish = false;
    Callback _startCb;
    Callback _endCb;
    bool _nowLoading = false;
};

/// A white fade outside the manager's slots. Its start callback is kept and never run; the close runs its callback
/// at the end of the fade-out.
class UICommonWhiteLoading : public engine::Component, public ILoading {
    COMPONENT(UICommonWhiteLoading)
public:
    void startLoading(float time, Callback cb) override;
    void endLoading(Callback cb) override;
    engine::Canvas* canvas() override;
    bool nowLoading() const override { return _nowLoading; }

protected:
    void update() override;

private:
    float _time = 0;
    float _alpha = 0;
    int _direction = 0;
    Callback _finishCb;
    bool _nowLoading = false;
};

}  // namespace foundation
