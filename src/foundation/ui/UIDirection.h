#pragma once
#include <string>
#include <vector>

#include "engine/animation/KeyCurve.h"
#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"

#include "engine/effects/ParticleSystem.h"

class DoTweenAnimationManager;

/// A small show animation on one node of a screen: a reveal, a typewriter text, a fill, a roll. It plays whenever
/// its node is shown (unless the layout says otherwise) and tells when it is done.
class UIDirection : public engine::Component {
public:
    VIEW_VALUE(bool, playWhenLoaded, true);
    bool isPlaying = false;
    bool isCreate = false;

    virtual void onCreate() { isCreate = true; }
    virtual void play() = 0;
    virtual void skip() {}
    /// Adds a listener of the finish; the id removes it again.
    int addFinishCb(std::function<void()> cb) { return _finishCb.add(*this, std::move(cb)); }
    void removeFinishCb(int id) { _finishCb.remove(id); }
    template <class O>
    void addFinishCb(O* obj, void (O::*method)()) {
        _finishCb.add(obj, method);
    }
    template <class O>
    void removeFinishCb(O* obj, void (O::*method)()) {
        _finishCb.remove(obj, method);
    }

protected:
    void onEnable() override;
    engine::Event<> _finishCb;
};

/// One node (and optionally its tweens) that a screen's directions show on activation and hide on deactivation.
struct UIDirectionInitSetting {
    engine::Handle<engine::GameObject> gameObject;
    engine::Handle<engine::TweenPlayer> animation;
    bool isActive = false;
    bool IsNull() const { return !gameObject && !animation; }
    void setActive(bool active);
};

/// On a screen's root: starts the screen's directions when it is shown, sets its nodes to their first looks, and
/// plays and pauses its effects and tween switches. The lists name nodes of the layout.
class UIDirectionManager : public engine::Component {
    COMPONENT(UIDirectionManager)
public:
    /// Nodes holding the directions, in order.
    VIEW_VALUE(std::string, _uiDirectionList, "");
    /// "node:1 node:0": each node and whether it shows while the screen is active.
    VIEW_VALUE(std::string, _initSettingList, "");
    VIEW_VALUE(std::string, _allUIParticle, "");
    VIEW_VALUE(std::string, _allTweenManager, "");

    void onActivate();
    void onDeactivate();
    void ApplyInitSettings(bool useInitActive);
    /// Every tween switch under the root, hidden ones included.
    void FindAll();

    std::vector<UIDirectionInitSetting>& initSettings() { return _initSettings; }

protected:
    void awake() override;

private:
    void resolve();
    bool _resolved = false;
    std::vector<std::string> _directionNames;
    std::vector<engine::Handle<UIDirection>> _directions;
    std::vector<UIDirectionInitSetting> _initSettings;
    std::vector<engine::Handle<engine::ParticleSystem>> _particles;
    std::vector<engine::Handle<DoTweenAnimationManager>> _tweenManagers;
};

/// Runs a slider to a value along a curve; with wrapping on, a value past the maximum fills up, tells of it and
/// starts again from the bottom with the rest (a bar that passes several levels).
class UISliderDirection : public UIDirection {
    COMPONENT(UISliderDirection)
public:
    VIEW_VALUE(bool, _isMaxSliderActive, false);
    /// The seconds of one lap, and the curve's end value (its start is 0).
    VIEW_VALUE(float, _lapSeconds, 0.5f);

    engine::Slider& getSlider();
    void play() override;
    void play(float resultValue);
    void addMaxSliderCb(std::function<void()> cb) { _maxSliderCb.add(*this, std::move(cb)); }
    template <class O>
    void removeMaxSliderCb(O* obj, void (O::*method)()) {
        _maxSliderCb.remove(obj, method);
    }
    template <class O>
    void addMaxSliderCb(O* obj, void (O::*method)()) {
        _maxSliderCb.add(obj, method);
    }
    float resultValue() const { return _resultValue; }
    engine::KeyCurve _sliderCurve;

private:
    engine::Routine fill();
    engine::Event<> _maxSliderCb;
    engine::Handle<engine::Slider> _slider;
    engine::RoutineHandle _playCoroutine;
    float _resultValue = 0;
};

/// Counts a number up or down in a label in steps of a tenth of a second, tinted while it rolls.
class UIRollingEffect : public UIDirection {
    COMPONENT(UIRollingEffect)
public:
    VIEW_OPTIONAL(engine::Image, _changeImage);
    VIEW_OPTIONAL(engine::Label, _changeText);
    /// Left unset, the tints are 255 in every channel, drawn as opaque white.
    VIEW_VALUE(engine::Color, _imageInitColor, engine::Color(255, 255, 255, 255));
    VIEW_VALUE(engine::Color, _imageChangeColor, engine::Color(255, 255, 255, 255));
    VIEW_VALUE(engine::Color, _textInitColor, engine::Color(255, 255, 255, 255));
    VIEW_VALUE(engine::Color, _textChangeColor, engine::Color(255, 255, 255, 255));
    VIEW_VALUE(float, _playTime, 1.0f);
    /// Progress over normalised time; linear unless set.
    engine::KeyCurve _curve = engine::KeyCurve::linear(0, 0, 1, 1);

    void init(int value);
    void initImage();
    void initText(int value);
    void effectStart(int startValue, int endValue);
    void play() override;
    void effectImage();
    void effectText();
    int startValue() const { return _startValue; }
    int endValue() const { return _endValue; }

protected:
    void onEnable() override { init(1); }

private:
    engine::Routine roll();
    int _startValue = 0, _endValue = 0;
    engine::RoutineHandle _rollingCoroutine;
};
