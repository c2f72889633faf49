/*
 * Gives controls their feedback: the shrink while held, the click sound, the usable and lack
 * looks, hold and long-press timing, and tween switching. Layout values choose the behaviour,
 * awake resolves nodes and components into handles, and pointer or enable events then act through
 * them. Handles are tested at each use, because the target may be gone by then. Shrinking runs as
 * a routine on the helper's own component, while hold-to-repeat counts frame time in its update.
 */
#include "foundation/ui/UIButtonUtil.h"

#include <cctype>

#include "engine/animation/KeyCurve.h"
#include "engine/core/Log.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {
// Splits on whitespace without copying: the views point into the given text, which must outlive
// them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // Trailing whitespace leaves j equal to i, and no empty word is added for it.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}
}  // namespace

// The press answer.

void PressScale::capture(engine::GameObject& o) { _rest = o.localScale(); }

// Undoes a press cut short: a node disabled while shrunk comes back at its captured size, with the
// factor at 1 for the next press.
void PressScale::restore(engine::GameObject& o) {
    _running.stop();
    _factor = 1;
    o.setLocalScale(_rest);
}

void PressScale::start(engine::Component& host, float target, float time) {
    // Two running answers would both write the scale every frame, so the old one ends first.
    _running.stop();
    _running = host.startRoutine(animate(host.gameObject().handle(), this, target, time));
}

// Scales the captured rest size by a factor that runs from its present value to the target. From 1
// to 0.9 over 0.1 seconds, the factor is 0.95 at 0.05; a release at that moment starts from 0.95,
// without a jump. The node is looked up again each frame since it may be destroyed between frames.
engine::Routine PressScale::animate(engine::Handle<engine::GameObject> o, PressScale* self, float target, float time) {
    auto curve = engine::KeyCurve::linear(0, self->_factor, time, target);
    float elapsed = 0;
    while (elapsed <= time) {
        elapsed += engine::Time::deltaTime;
        self->_factor = curve.evaluate(elapsed);
        auto* obj = o.tryGet();
        if (!obj) co_return;
        obj->setLocalScale(self->_rest * self->_factor);
        co_await engine::nextFrame();
    }
    // The last frame rarely lands on the end time, so the exact target is written once more.
    if (auto* obj = o.tryGet()) obj->setLocalScale(self->_rest * target);
}

// The button helper.

engine::Button& UIButtonUtil::button() {
    // The found button is kept as a handle and searched for again only once that handle is dead.
    if (auto* b = _button.tryGet()) return *b;
    auto* b = gameObject().getComponent<engine::Button>();
    if (!b) engine::fail(fmt::format("[UIButtonUtil] {} has no button", gameObject().path()));
    _button = b->handle<engine::Button>();
    return *b;
}

namespace {
/// The nodes of a button's looks list ("node:1", "node/Class:0"), under the button or the button itself.
std::vector<UIButtonUtil::ButtonEnableSetting> readSettings(UIButtonUtil& util) {
    std::vector<UIButtonUtil::ButtonEnableSetting> settings;
    auto& self = util.gameObject();
    for (auto entry : words(*util.enableSettingList)) {
        // The state is read after the last colon and the class after the first slash:
        // "icon/Image:1" gives node "icon", class "Image", usable look. Without a colon the entry
        // belongs to the unusable look.
        auto colon = entry.rfind(':');
        UIButtonUtil::ButtonEnableSetting setting;
        setting.isActiveState = colon != std::string_view::npos && entry.substr(colon + 1) == "1";
        std::string_view path = colon == std::string_view::npos ? entry : entry.substr(0, colon);
        std::string_view cls;
        if (auto slash = path.find('/'); slash != std::string_view::npos) {
            cls = path.substr(slash + 1);
            path = path.substr(0, slash);
        }
        // The button's own name selects the button itself, before any search below it.
        engine::GameObject* node = path == self.name() ? &self : self.findDeep(path);
        engine::Component* c = nullptr;
        if (node)
            for (auto& comp : node->components())
                if (cls.empty() ? comp->className() != "RectTransform" : comp->className() == cls) {
                    c = comp.get();
                    break;
                }
        // An entry that finds nothing is still stored, with an empty handle, and
        // EnableSettingActive ends its walk there. The order of the list therefore matters.
        if (!c) engine::Log::w("[UIButtonUtil] {} has no {} to switch", self.name(), entry);
        if (c) setting.behaviour = c->handle<engine::Component>();
        settings.push_back(setting);
    }
    return settings;
}
}  // namespace

void UIButtonUtil::awake() {
    // This helper alone gives its button's press answer, and only when its layout asks for it: the engine widget's
    // own would double it, or shrink a button whose layout left the answer off.
    if (auto* b = gameObject().getComponent<engine::Button>()) b->pressFeedback = false;
    // The rest size has to be taken before the first press changes the scale.
    if (*isActiveAnim) _press.capture(gameObject());
    if (*isActiveSound)
        if (auto* b = gameObject().getComponent<engine::Button>())
            b->onClick.add(*this, [this] {
                // The player function is looked up at the click, so the sound system may install
                // after this button wakes.
                if (playClickSound) playClickSound(*sound);
            });
    _settings = readSettings(*this);
    findGraphic();
}

void UIButtonUtil::findGraphic() {
    // Returns at once while the graphic is known or none is named, which makes repeated calls
    // cheap.
    if (_graphic.tryGet() || graphic->empty()) return;
    if (auto* node = gameObject().findDeep(*graphic))
        if (auto* g = node->getComponent<engine::Graphic>()) _graphic = g->handle<engine::Graphic>();
}

void UIButtonUtil::onEnable() {
    if (*isActiveAnim) _press.restore(gameObject());
}

void UIButtonUtil::onPointerDown(const engine::PointerData&) {
    if (*isActiveAnim) _press.press(*this, *scale, *time);
}

void UIButtonUtil::onPointerUp(const engine::PointerData&) {
    if (*isActiveAnim) _press.release(*this, *time);
}

// Switches between the two looks: a component is enabled when its own state equals the asked one.
// With "on:1 off:0", true enables the component of "on" and disables that of "off"; false does the
// reverse.
void UIButtonUtil::EnableSettingActive(bool isEnable) {
    if (!*isActiveEnableSetting) {
        engine::Log::w("[UIButtonUtil] {} Warning!! isActiveEnableSetting is false", gameObject().name());
        return;
    }
    // A slot filled before it first shows (a pooled row made hidden) is asked before its start.
    if (_settings.empty()) _settings = readSettings(*this);
    for (auto& s : _settings) {
        auto* c = s.behaviour.tryGet();
        if (!c) break;  // the walk ends at a missing entry
        c->setEnabled(s.isActiveState == isEnable);
    }
}

void UIButtonUtil::SetLackResourceColor(bool isLack) {
    if (!*isActiveLackResource) {
        engine::Log::w("[UIButtonUtil] {} Warning!! isActiveLackResource is false", gameObject().name());
        return;
    }
    // A panel filled before it first shows tints its cost all the same.
    findGraphic();
    if (auto* g = _graphic.tryGet()) g->color = isLack ? *lackColor : *normalColor;
}

// The single-purpose helpers.

void UIButtonAnim::awake() {
    _press.capture(gameObject());
    if (auto* b = gameObject().getComponent<engine::Button>()) b->pressFeedback = false;
}
void UIButtonAnim::onEnable() { _press.restore(gameObject()); }
void UIButtonAnim::onPointerDown(const engine::PointerData&) { _press.press(*this, *_scale, *_time); }
void UIButtonAnim::onPointerUp(const engine::PointerData&) { _press.release(*this, *_time); }

void UIButtonSound::awake() {
    init();
    addClickSound();
}

// Keeps a button already found, so calling it again is harmless.
void UIButtonSound::init() {
    if (!button)
        if (auto* b = gameObject().getComponent<engine::Button>()) button = b->handle<engine::Button>();
}

void UIButtonSound::addClickSound() {
    if (auto* b = button.tryGet()) b->onClick.add(this, &UIButtonSound::onClickBtn);
}

// Removal names the same object and method pair that addClickSound registered.
void UIButtonSound::removeClickSound() {
    if (auto* b = button.tryGet()) b->onClick.remove(this, &UIButtonSound::onClickBtn);
}

void UIButtonSound::onClickBtn() {
    if (UIButtonUtil::playClickSound) UIButtonUtil::playClickSound(*sound);
}

// Hold to repeat.

void DownListener::init(float waitDelay, float activeDelay, std::function<void()> cb, std::function<void()> upCb) {
    _waitDelay = waitDelay;
    _activeDelay = activeDelay;
    _cb = std::move(cb);
    _upCb = std::move(upCb);
}

void DownListener::onPointerDown(const engine::PointerData&) {
    // The first call comes at the press itself, so a short tap still counts once.
    if (_cb) _cb();
    // Set after the callback: a stop inside the first callback does not cancel the hold.
    _isDown = false;
    _waitTime = 0;
    _isWait = true;
}

// Two stages run here: the wait before repeating, then the repeat interval. With delays of 0.6 and
// 0.1, a held press calls back at 0, then at about 0.7, 0.8 and so on. The frame that ends the
// wait already counts toward the first interval.
void DownListener::update() {
    float dt = engine::Time::deltaTime;
    if (_isWait) {
        _waitTime += dt;
        if (_waitTime >= _waitDelay) {
            _isDown = true;
            _isWait = false;
            _isActive = true;
            _activeTime = 0;
        }
    }
    if (_isActive) {
        if (!_isDown) _isActive = false;
        _activeTime += dt;
        if (_activeTime >= _activeDelay) {
            // The excess over the interval is dropped, so there is at most one call per frame, and
            // an interval shorter than a frame repeats once each frame.
            _activeTime = 0;
            if (_cb) _cb();
        }
    }
}

// The release callback runs at every stop, including one asked for by code when nothing is held.
// The flags are cleared after it, which ends the wait and the repeating together.
void DownListener::stop() {
    if (_upCb) _upCb();
    _isWait = _isActive = _isDown = false;
}

// Tap or long press.

void PointerListener::init(float delayTime, std::function<void()> clickCb, std::function<void()> downCb) {
    _delayTime = delayTime;
    _clickCb = std::move(clickCb);
    _downCb = std::move(downCb);
}

engine::Routine PointerListener::waitLongPress(float delay) {
    co_await engine::seconds(delay);
    // Marked before the callback, so that the click which follows the release is ignored.
    _isDown = true;
    if (_downCb) _downCb();
}

void PointerListener::onPointerDown(const engine::PointerData&) {
    _isDown = false;
    // A new press starts its own count; an earlier wait left running could fire too soon.
    _wait.stop();
    _wait = startRoutine(waitLongPress(_delayTime));
}

// A release before the delay cancels the long press. With a delay of 0.6, letting go at 0.4 leaves
// a tap, while at 0.8 the long press has already run.
void PointerListener::onPointerUp(const engine::PointerData&) { _wait.stop(); }

void PointerListener::onPointerClick(const engine::PointerData&) {
    // The mark stays set after a long press until the next press clears it.
    if (_isDown) return;
    if (_clickCb) _clickCb();
    _wait.stop();
}

// Tween switches.

engine::TweenPlayer* DoTweenAnimationManager::player() {
    // The tweens may be added after the node woke.
    if (!_player.alive())
        if (auto* p = gameObject().getComponent<engine::TweenPlayer>()) _player = p->handle<engine::TweenPlayer>();
    // Null when the node has no tween player; the operations below then do nothing.
    return _player.tryGet();
}

void DoTweenAnimationManager::awake() {
    if (auto* p = gameObject().getComponent<engine::TweenPlayer>()) _player = p->handle<engine::TweenPlayer>();
}

void DoTweenAnimationManager::onEnable() {
    switch (*onEnableBehaviour) {
        case 1:
            DOPlay();
            break;
        case 2:
            DORestart();
            break;
        case 3:
            // Left to the next update, where each tween restarts from the node's state at that
            // time.
            _restartPending = true;
            break;
        default:
            break;
    }
}

void DoTweenAnimationManager::update() {
    if (!_restartPending) return;
    _restartPending = false;
    if (auto* p = player())
        for (auto& t : p->tweens()) t->restartFromHere();
}

void DoTweenAnimationManager::onDisable() {
    // A node hidden before that update must not restart its tweens when it is next shown.
    _restartPending = false;
    switch (*onDisableBehaviour) {
        case 1:
            DOPause();
            break;
        case 2:
            DORewind();
            break;
        case 3:
            DOKill();
            break;
        case 4:
            // Completing needs live tweens, so it comes before the kill.
            DOComplete();
            DOKill();
            break;
        case 5:
            DOKill();
            gameObject().destroy();
            break;
        default:
            break;
    }
}

void DoTweenAnimationManager::DOPlay() {
    if (auto* p = player())
        for (auto& t : p->tweens()) t->play();
}
void DoTweenAnimationManager::DORewind() {
    if (auto* p = player()) p->rewindAll();
}
void DoTweenAnimationManager::DORestart() {
    if (auto* p = player())
        for (auto& t : p->tweens()) t->restart();
}
void DoTweenAnimationManager::DOPause() {
    if (auto* p = player())
        for (auto& t : p->tweens()) t->pause();
}
void DoTweenAnimationManager::DOComplete() {
    if (auto* p = player())
        for (auto& t : p->tweens()) t->complete();
}
void DoTweenAnimationManager::DOKill() {
    if (auto* p = player()) p->killAll();
}

void DOTweenSwitchBtn::start() {
    // The tweens are started here to match the flag, which begins as true.
    thisBtn->onClick.add(this, &DOTweenSwitchBtn::toggle);
    play();
}

void DOTweenSwitchBtn::onEnable() {
    if (!doween) return;
    if (_isTweenPlaying)
        pause();
    else
        play();
}

// The flag records what the last tap chose and changes nowhere else; it is not read from the
// tweens.
void DOTweenSwitchBtn::toggle() {
    if (_isTweenPlaying) {
        pause();
        _isTweenPlaying = false;
    } else {
        play();
        _isTweenPlaying = true;
    }
}

void DOTweenSwitchBtn::play() {
    for (auto& t : doween->tweens()) t->play();
}
void DOTweenSwitchBtn::pause() {
    for (auto& t : doween->tweens()) t->pause();
}
