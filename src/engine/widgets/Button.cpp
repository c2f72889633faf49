/*
 * Turns pointer events into a button's press, release and click events, with a scale animation as
 * feedback and a greyed look while it is not usable. A press or click first has to pass the
 * interactable check up the parent chain; a click is also dropped while a hold registered for the
 * button still reports true. While the click handlers run, the button is published as the one
 * being clicked, so code they call can find it and register a hold on it. Holds live in a map
 * shared by the buttons, keyed by address and owned by whoever made them.
 */
#include "engine/widgets/Button.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/layout/Theme.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/TapHold.h"

namespace engine {

// Walks from the widget's own object up to the root; one enabled group that is not interactable
// blocks everything below it, while a disabled group is ignored.
bool interactableInHierarchy(const Component& widget, bool own) {
    if (!own || !widget.isActiveAndEnabled()) return false;
    for (GameObject* o = &widget.gameObject(); o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

struct Button::SavedLook {
    std::optional<std::pair<Color, Color>> gradient;
    Color color, shadow;
    std::vector<std::pair<Handle<Label>, Color>> labels;
};

void Button::awake() { _restScale = gameObject().localScale(); }

void Button::onEnable() {
    // A button hidden while held comes back at its resting size.
    _pressed = false;
    _factor = 1;
    gameObject().setLocalScale(_restScale);
}

// An unknown event name returns false and `fn` is dropped without being connected.
bool Button::connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) {
    Event<>* e = event == "Press" ? &onPress : event == "Release" ? &onRelease : event == "Click" ? &onClick : nullptr;
    if (!e) return false;
    e->add(owner, std::move(fn));
    return true;
}

void Button::onPointerDown(const PointerData&) {
    if (!interactableInHierarchy(*this, interactable)) return;
    _pressed = true;
    if (pressFeedback) {
        _anim.stop();
        _anim = startRoutine(animate(pressScale));
    }
    onPress();
}

void Button::onPointerUp(const PointerData&) {
    // Only a press that was accepted gets a release. Interactability is not asked again, so a
    // button blocked while held still springs back and reports its release.
    if (!_pressed) return;
    _pressed = false;
    if (pressFeedback) {
        _anim.stop();
        _anim = startRoutine(animate(1));
    }
    onRelease();
}

namespace {
Handle<Button>& clickingNow() {
    static Handle<Button> h;
    return h;
}
/// The holds of each button, with the button they were made for (an address may come back for another button).
struct Holds {
    std::weak_ptr<Component> owner;
    std::vector<std::weak_ptr<std::function<bool()>>> holds;
};
std::unordered_map<const Button*, Holds>& holdsOf() {
    static std::unordered_map<const Button*, Holds> m;
    return m;
}
}  // namespace

Button* TapHold::clicking() { return clickingNow().tryGet(); }

// The previous button is kept and put back by the destructor, so a click raised inside another
// click's handler leaves the outer one current again. These objects must therefore end in reverse
// order of their making.
TapHold::Clicking::Clicking(Button& button) : _outer(std::exchange(clickingNow(), button.handle<Button>())) {}

TapHold::Clicking::~Clicking() { clickingNow() = std::move(_outer); }

void TapHold::hold(Button& button, const Hold& hold) {
    if (!hold) return;
    // The buttons whose holds have all ended are forgotten.
    std::erase_if(holdsOf(), [](const auto& kv) {
        return std::all_of(kv.second.holds.begin(), kv.second.holds.end(), [](auto& w) { return w.expired(); });
    });
    auto& entry = holdsOf()[&button];
    auto self = button.weak_from_this();
    // Neither owner ordering before the other means both share one control block. This also works
    // once the old button has expired, so a new button at a reused address starts with an empty
    // list.
    if (entry.owner.owner_before(self) || self.owner_before(entry.owner)) entry = {self, {}};
    std::erase_if(entry.holds, [](const auto& w) { return w.expired(); });
    entry.holds.push_back(hold);
}

bool TapHold::held(const Button& button) {
    auto& m = holdsOf();
    auto it = m.find(&button);
    if (it == m.end()) return false;
    auto self = button.weak_from_this();
    auto& entry = it->second;
    if (entry.owner.owner_before(self) || self.owner_before(entry.owner)) {
        m.erase(it);
        return false;
    }
    std::erase_if(entry.holds, [](const auto& w) { return w.expired(); });
    bool held = false;
    // There is no early exit: each living hold is asked, even after one has said true.
    for (auto& w : entry.holds)
        if (auto h = w.lock(); h && *h && (*h)()) held = true;
    if (entry.holds.empty()) m.erase(it);
    return held;
}

void Button::onPointerClick(const PointerData&) {
    if (!interactableInHierarchy(*this, interactable)) return;
    if (TapHold::held(*this)) {
        Log::i("[Button] {}: what its last tap sent is still out; this tap is not taken", gameObject().name());
        return;
    }
    TapHold::Clicking clicking(*this);
    onClick();
}

void Button::applyScale() { gameObject().setLocalScale(_restScale * _factor); }

Routine Button::animate(float target) {
    // From wherever the last change had got to, so a quick release springs back from a half press.
    float from = _factor, elapsed = 0;
    while (elapsed < pressTime) {
        elapsed += Time::deltaTime;
        // The clamp makes a long last frame end exactly at the target. With a `pressTime` of 0 the
        // loop is skipped and the target is set at once.
        float t = clamp01(elapsed / std::max(1e-4f, pressTime));
        // Smooth easing, slow at both ends: going from 1 to 0.9, t = 0.25 gives a weight of
        // 0.15625 and a factor of about 0.984, and t = 0.5 gives 0.95.
        _factor = from + (target - from) * t * t * (3 - 2 * t);
        applyScale();
        co_await nextFrame();
    }
    _factor = target;
    applyScale();
}

void Button::setUsableLook(bool usable) {
    // Without this, a second call with false would save the greyed colours as the ones to restore.
    if (_usable == usable) return;
    _usable = usable;
    auto* image = gameObject().getComponent<Image>();
    if (!usable) {
        _saved = std::make_shared<SavedLook>();
        if (image) {
            _saved->gradient = image->gradient;
            _saved->color = image->color;
            _saved->shadow = image->shadowColor;
            image->gradient.reset();
            image->color = Theme::color("disabled");
            image->shadowColor = Theme::color("well");
        }
        for (auto* label : gameObject().getComponentsInChildren<Label>(true)) {
            _saved->labels.push_back({label->handle<Label>(), label->color});
            label->color = Theme::color("quiet");
        }
        usableLookChanged();
        return;
    }
    if (!_saved) return;
    if (image) {
        image->gradient = _saved->gradient;
        image->color = _saved->color;
        image->shadowColor = _saved->shadow;
    }
    // Labels are held by handle because one may be gone by now; those are skipped.
    for (auto& [h, c] : _saved->labels)
        if (auto* l = h.tryGet()) l->color = c;
    _saved.reset();
    usableLookChanged();
}

}  // namespace engine
