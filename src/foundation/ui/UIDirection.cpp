/*
 * Runs the show and hide effects of a screen, and two effects that move a value over time. The
 * manager turns names from its layout into handles once, then starts the effects at activation and
 * switches them off or pauses them at deactivation. The slider fill and the number roll are
 * routines: each play stops the routine before it, so only one writes to its widget. Both finish
 * by writing the exact end value.
 */
#include "foundation/ui/UIDirection.h"

#include <cctype>

#include "engine/animation/Tween.h"
#include "engine/core/Checked.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIButtonUtil.h"

namespace {
// The space added to the text ends the last word, which would otherwise never be stored.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : text + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}
}  // namespace

void UIDirection::onEnable() {
    if (*playWhenLoaded) play();
}

// Applies one start state to the object and its tween player; switching on also restarts the tween
// under the player's own id, so it plays from its beginning at every show.
void UIDirectionInitSetting::setActive(bool active) {
    if (auto* o = gameObject.tryGet()) o->setActive(active);
    if (auto* a = animation.tryGet()) {
        a->setEnabled(active);
        if (active) a->restart(a->id);
    }
}

void UIDirectionManager::awake() { resolve(); }

// Does its work once, whoever calls first: awake, or an activation, deactivation or settings call
// that arrives earlier. The flag stops a second pass from adding every name twice.
void UIDirectionManager::resolve() {
    if (_resolved) return;
    _resolved = true;
    auto& root = gameObject();
    for (auto& name : wordsOf(*_uiDirectionList)) {
        _directionNames.push_back(name);
        auto* node = root.findDeep(name);
        auto* d = node ? node->getComponent<UIDirection>() : nullptr;
        // A name that finds no direction keeps an empty handle, so each activation can report it.
        // Particles differ: a missing one is left out silently.
        _directions.push_back(d ? d->handle<UIDirection>() : engine::Handle<UIDirection>());
    }
    for (auto& entry : wordsOf(*_initSettingList)) {
        auto colon = entry.rfind(':');
        UIDirectionInitSetting s;
        // "glow:1" is on at activation; "glow:0" and plain "glow" are off.
        s.isActive = colon != std::string::npos && entry.substr(colon + 1) == "1";
        if (auto* node = root.findDeep(entry.substr(0, colon))) {
            s.gameObject = node->handle();
            if (auto* t = node->getComponent<engine::TweenPlayer>()) s.animation = t->handle<engine::TweenPlayer>();
        }
        _initSettings.push_back(s);
    }
    for (auto& name : wordsOf(*_allUIParticle))
        if (auto* node = root.findDeep(name))
            if (auto* p = node->getComponent<engine::ParticleSystem>())
                _particles.push_back(p->handle<engine::ParticleSystem>());
    for (auto& name : wordsOf(*_allTweenManager)) {
        auto* node = root.findDeep(name);
        auto* m = node ? node->getComponent<DoTweenAnimationManager>() : nullptr;
        _tweenManagers.push_back(m ? m->handle<DoTweenAnimationManager>() : engine::Handle<DoTweenAnimationManager>());
    }
}

void UIDirectionManager::onActivate() {
    resolve();
    for (auto& h : _directions) {
        auto* d = h.tryGet();
        if (!d) {
            engine::Log::e("[UIDirectionManager] UIDirection is null!! Object is {}", gameObject().name());
            continue;
        }
        if (*d->playWhenLoaded) d->play();
    }
    ApplyInitSettings(true);
    for (auto& h : _particles)
        if (auto* p = h.tryGet()) p->play();
    for (auto& h : _tweenManagers) {
        if (auto* m = h.tryGet())
            m->setEnabled(true);
        else
            engine::Log::e("[UIDirectionManager] DoTweenAnimationManager is null!! Object is {}", gameObject().name());
    }
}

// Switches every listed start object off, whatever its own state, since the false passed here
// overrides it.
void UIDirectionManager::onDeactivate() {
    resolve();
    ApplyInitSettings(false);
    for (auto& h : _tweenManagers) {
        if (auto* m = h.tryGet())
            m->setEnabled(false);
        else
            engine::Log::e("[UIDirectionManager] DoTweenAnimationManager is null!! Object is {}", gameObject().name());
    }
    // Paused, not stopped: the effects hold where they are and go on from there at the next activation.
    for (auto& h : _particles)
        if (auto* p = h.tryGet()) p->pause();
}

void UIDirectionManager::ApplyInitSettings(bool useInitActive) {
    resolve();
    // Walking from the end keeps erasing simple: removing entry 1 of 3 moves the old entry 2 down,
    // and that one has been visited already.
    for (size_t i = _initSettings.size(); i-- > 0;) {
        auto& s = _initSettings[i];
        if (s.IsNull()) {
            _initSettings.erase(_initSettings.begin() + static_cast<long>(i));
            continue;
        }
        // With true, only entries marked 1 come on and the rest go off; with false, all go off.
        s.setActive(useInitActive && s.isActive);
    }
}

void UIDirectionManager::FindAll() {
    // The managers met on the walk from this node replace the list held so far.
    _tweenManagers.clear();
    gameObject().visit([&](engine::GameObject& o) {
        if (auto* m = o.getComponent<DoTweenAnimationManager>())
            _tweenManagers.push_back(m->handle<DoTweenAnimationManager>());
        return true;
    });
}

// The slider fill.

engine::Slider& UISliderDirection::getSlider() {
    // The slider is searched for on first use and again only if the kept handle is dead.
    if (auto* s = _slider.tryGet()) return *s;
    auto* s = gameObject().getComponent<engine::Slider>();
    if (!s) engine::fail(fmt::format("[UISliderDirection] {} has no slider", gameObject().path()));
    _slider = s->handle<engine::Slider>();
    return *s;
}

void UISliderDirection::play() {
    _playCoroutine.stop();
    // Without a curve, a straight one from 0 to 1 over the lap time is made and kept, so a later
    // change of the lap time does not affect it.
    if (_sliderCurve.empty()) _sliderCurve = engine::KeyCurve::linear(0, 0, *_lapSeconds, 1);
    _playCoroutine = startRoutine(fill());
}

void UISliderDirection::play(float resultValue) {
    _resultValue = resultValue;
    play();
}

// Moves the slider from its present value by the curve's share of the difference: from 0.2 to 0.8,
// a curve value of 0.5 shows 0.5. The curve's length sets the duration.
engine::Routine UISliderDirection::fill() {
    auto& slider = getSlider();
    float start = slider.value();
    float diff = _resultValue - slider.value();
    float elapsed = 0;
    float lap = _sliderCurve.duration();
    while (elapsed < lap) {
        elapsed += engine::Time::deltaTime;
        float value = _sliderCurve.evaluate(elapsed) * diff + start;
        float max = slider.maxValue();
        if (*_isMaxSliderActive && value >= max) {
            // Time starts over, so each further lap gets the whole curve.
            elapsed = 0;
            // A full lap uses up one maximum: with a maximum of 1, a result of 2.3 leaves 1.3
            // after the first lap and 0.3 after the second.
            _resultValue -= max;
            start = max - value;
            slider.setValue(start);
            diff = _resultValue - slider.value();
            _maxSliderCb();
        } else {
            slider.setValue(value);
        }
        co_await engine::nextFrame();
    }
    slider.setValue(_resultValue);
    _finishCb();
}

// The number roll.

void UIRollingEffect::init(int value) {
    initImage();
    initText(value);
    // A roll still under way would write over the value just set.
    _rollingCoroutine.stop();
}

void UIRollingEffect::initImage() {
    if (_changeImage) _changeImage->color = *_imageInitColor;
}

void UIRollingEffect::initText(int value) {
    if (!_changeText) return;
    _changeText->setText(foundation::ZUtil::commaNotation(value));
    _changeText->color = *_textInitColor;
}

void UIRollingEffect::effectStart(int startValue, int endValue) {
    _startValue = startValue;
    _endValue = endValue;
    play();
}

void UIRollingEffect::play() {
    effectImage();
    effectText();
}

void UIRollingEffect::effectImage() {
    if (_changeImage) _changeImage->color = *_imageChangeColor;
}

// The change colour stays for the length of the roll, and the roll itself puts the first colour
// back. Without a text there is nothing to roll.
void UIRollingEffect::effectText() {
    if (!_changeText) return;
    _rollingCoroutine.stop();
    _changeText->color = *_textChangeColor;
    _rollingCoroutine = startRoutine(roll());
}

// Shows a new number every 0.1 seconds, counting fixed steps, not measured time. Rolling from 100
// to 200, a curve value of 0.5 shows 150.
engine::Routine UIRollingEffect::roll() {
    float t = 0;
    // Taken as double because the difference of two ints can exceed an int: from -2000000000 to
    // 2000000000 it is 4000000000.
    double diff = static_cast<double>(_endValue) - _startValue;
    float total = *_playTime;
    while (t <= total) {
        t += 0.1f;
        // A play time of zero would divide by zero, so the curve is read at 1 instead, for a
        // single step.
        double shown = _curve.evaluate(total > 0 ? t / total : 1) * diff + _startValue;
        auto value = static_cast<int64_t>(shown);  // toward zero
        if (_changeText) _changeText->setText(foundation::ZUtil::commaNotation(value));
        engine::Log::i("{} / {}", t, value);
        co_await engine::seconds(0.1f);
    }
    // Restores both first colours and writes the exact end value, whatever the last step showed.
    initImage();
    initText(_endValue);
}
