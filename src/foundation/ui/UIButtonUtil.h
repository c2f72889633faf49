#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Pointer.h"

namespace engine {
class Graphic;
}

/// The shrink-while-held answer of a control, shared by the button helpers: it starts from wherever the last one
/// got to, runs on the scaled clock, and ends exactly at its target.
class PressScale {
public:
    void capture(engine::GameObject& o);
    void restore(engine::GameObject& o);
    void press(engine::Component& host, float scale, float time) { start(host, scale, time); }
    void release(engine::Component& host, float time) { start(host, 1, time); }
    float factor() const { return _factor; }

private:
    void start(engine::Component& host, float target, float time);
    // Runs on the component that owns this answer, so it stops before the answer goes.
    static engine::Routine animate(engine::Handle<engine::GameObject> o, PressScale* self, float target, float time);
    engine::Vec3 _rest{1, 1, 1};
    float _factor = 1;
    engine::RoutineHandle _running;
};

/// What every tappable control of the game adds to the engine's button on its node: the press answer, the click
/// sound, the usable and unusable looks, and the red cost when the player cannot pay. The layout chooses which.
class UIButtonUtil : public engine::Component, public engine::PressHandler {
    COMPONENT(UIButtonUtil)
public:
    VIEW_VALUE(bool, isActiveAnim, false);
    VIEW_VALUE(float, time, 0.1f);
    VIEW_VALUE(float, scale, 0.9f);
    VIEW_VALUE(bool, isActiveSound, false);
    /// A click sound by its kind's name ("Base", "Confirm" ...).
    VIEW_VALUE(std::string, sound, "Base");
    VIEW_VALUE(bool, isActiveEnableSetting, false);
    /// "node:1 node:0 node/Class:1": each named node's component (its first, or the named class) and the look it
    /// belongs to, 1 usable and 0 unusable.
    VIEW_VALUE(std::string, enableSettingList, "");
    VIEW_VALUE(bool, isActiveLackResource, false);
    /// The node under the button whose graphic takes the lack tint, usually the cost label.
    VIEW_VALUE(std::string, graphic, "");
    VIEW_VALUE(engine::Color, normalColor, engine::Color(1, 1, 1, 1));
    VIEW_VALUE(engine::Color, lackColor, engine::Color(1, 0, 0, 1));

    struct ButtonEnableSetting {
        engine::Handle<engine::Component> behaviour;
        bool isActiveState = false;
    };

    engine::Button& button();
    engine::Event<>& onClick() { return button().onClick; }
    void EnableSettingActive(bool isEnable);
    void SetLackResourceColor(bool isLack);
    /// The entries of the usable and unusable looks, as resolved from the layout.
    std::vector<ButtonEnableSetting>& enableSettings() { return _settings; }

    /// Plays a click sound by its kind's name; the sound system sets it when it installs.
    static inline std::function<void(const std::string&)> playClickSound;

    void onPointerDown(const engine::PointerData&) override;
    void onPointerUp(const engine::PointerData&) override;

protected:
    void awake() override;
    void onEnable() override;

private:
    engine::Handle<engine::Button> _button;
    engine::Handle<engine::Graphic> _graphic;
    void findGraphic();
    std::vector<ButtonEnableSetting> _settings;
    PressScale _press;
};

/// The press answer alone.
class UIButtonAnim : public engine::Component, public engine::PressHandler {
    COMPONENT(UIButtonAnim)
public:
    VIEW_VALUE(float, _time, 0.1f);
    VIEW_VALUE(float, _scale, 0.9f);
    void onPointerDown(const engine::PointerData&) override;
    void onPointerUp(const engine::PointerData&) override;

protected:
    void awake() override;
    void onEnable() override;

private:
    PressScale _press;
};

/// The click sound alone.
class UIButtonSound : public engine::Component {
    COMPONENT(UIButtonSound)
public:
    VIEW_VALUE(std::string, sound, "Base");
    void init();
    void addClickSound();
    void removeClickSound();
    void onClickBtn();

protected:
    void awake() override;

private:
    engine::Handle<engine::Button> button;
};

/// Hold to repeat: the callback runs at the press, then after a wait, then at every interval until the release.
class DownListener : public engine::Component, public engine::PressHandler, public engine::ClickHandler {
    COMPONENT(DownListener)
public:
    static constexpr float WAIT_DELAY = 0.6f;
    static constexpr float ACTIVE_DELAY = 0.1f;

    void init(float waitDelay, float activeDelay, std::function<void()> cb, std::function<void()> upCb);
    void setActiveDelay(float activeDelay) { _activeDelay = activeDelay; }
    void stop();
    float waitDelay() const { return _waitDelay; }
    float activeDelay() const { return _activeDelay; }

    void onPointerClick(const engine::PointerData&) override {}
    void onPointerDown(const engine::PointerData&) override;
    void onPointerUp(const engine::PointerData&) override { stop(); }

protected:
    void update() override;

private:
    float _waitDelay = WAIT_DELAY, _activeDelay = ACTIVE_DELAY;
    std::function<void()> _cb, _upCb;
    bool _isWait = false, _isDown = false, _isActive = false;
    float _waitTime = 0, _activeTime = 0;
};

/// A tap or a long press, never both.
class PointerListener : public engine::Component, public engine::PressHandler, public engine::ClickHandler {
    COMPONENT(PointerListener)
public:
    static inline float baseDelay = 0.6f;

    void init(float delayTime, std::function<void()> clickCb, std::function<void()> downCb);
    void onPointerClick(const engine::PointerData&) override;
    void onPointerDown(const engine::PointerData&) override;
    void onPointerUp(const engine::PointerData&) override;

private:
    engine::Routine waitLongPress(float delay);
    float _delayTime = 0.6f;
    std::function<void()> _clickCb, _downCb;
    bool _isDown = false;
    engine::RoutineHandle _wait;
};

/// Plays, rewinds, pauses or kills the tweens of its node when it is shown and hidden, and on request.
class DoTweenAnimationManager : public engine::Component {
    COMPONENT(DoTweenAnimationManager)
public:
    /// 0 nothing, 1 play, 2 restart, 3 restart from where the node is now, on the next frame.
    VIEW_VALUE(int, onEnableBehaviour, 0);
    /// 0 nothing, 1 pause, 2 rewind, 3 kill, 4 complete then kill, 5 kill and destroy the node.
    VIEW_VALUE(int, onDisableBehaviour, 0);

    void DOPlay();
    void DORewind();
    void DORestart();
    void DOPause();
    void DOComplete();
    void DOKill();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    engine::TweenPlayer* player();
    engine::Handle<engine::TweenPlayer> _player;
    bool _restartPending = false;
};

/// A button that pauses and resumes the tweens of a node.
class DOTweenSwitchBtn : public engine::Component {
    COMPONENT(DOTweenSwitchBtn)
public:
    VIEW(engine::TweenPlayer, doween);
    VIEW(engine::Button, thisBtn);
    bool isTweenPlaying() const { return _isTweenPlaying; }

protected:
    void onEnable() override;
    void start() override;

private:
    void toggle();
    void play();
    void pause();
    bool _isTweenPlaying = true;
};
