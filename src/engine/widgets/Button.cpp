#include "engine/widgets/Button.h"

#include "engine/layout/Theme.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"

namespace engine {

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
    if (!_pressed) return;
    _pressed = false;
    if (pressFeedback) {
        _anim.stop();
        _anim = startRoutine(animate(1));
    }
    onRelease();
}

void Button::onPointerClick(const PointerData&) {
    if (!interactableInHierarchy(*this, interactable)) return;
    onClick();
}

void Button::applyScale() { gameObject().setLocalScale(_restScale * _factor); }

Routine Button::animate(float target) {
    // From wherever the last change had got to, so a quick release springs back from a half press.
    float from = _factor, elapsed = 0;
    while (elapsed < pressTime) {
        elapsed += Time::deltaTime;
        float t = clamp01(elapsed / std::max(1e-4f, pressTime));
        _factor = from + (target - from) * t * t * (3 - 2 * t);
        applyScale();
        co_await nextFrame();
    }
    _factor = target;
    applyScale();
}

void Button::setUsableLook(bool usable) {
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
        return;
    }
    if (!_saved) return;
    if (image) {
        image->gradient = _saved->gradient;
        image->color = _saved->color;
        image->shadowColor = _saved->shadow;
    }
    for (auto& [h, c] : _saved->labels)
        if (auto* l = h.tryGet()) l->color = c;
    _saved.reset();
}

}  // namespace engine
