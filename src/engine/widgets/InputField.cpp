#include "engine/widgets/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/text/Markup.h"
#include "engine/widgets/Button.h"

namespace engine {

std::string utf8Truncate(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    size_t i = 0;
    int count = 0;
    while (i < text.size()) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == limit) break;
            ++count;
        }
        ++i;
    }
    return std::string(text.substr(0, i));
}

void utf8PopBack(std::string& text) {
    while (!text.empty()) {
        bool lead = (static_cast<unsigned char>(text.back()) & 0xC0) != 0x80;
        text.pop_back();
        if (lead) break;
    }
}

void InputField::set(std::string_view text, bool notify) {
    // A text set from outside (another player's guild name to edit) holds what no keyboard types: control
    // characters and reordering marks, which would draw as boxes or turn the field's text around.
    std::string next = utf8Truncate(markup::withoutControls(text), characterLimit);
    if (next == _text) return;
    _text = std::move(next);
    _blinkFrom = Time::unscaledTime;
    show();
    if (notify) onValueChanged(_text);
}

void InputField::show() {
    if (!attached()) return;
    const std::string& composing = focused() ? Input::composition() : std::string();
    std::string shown = _text + composing;
    if (GameObject* t = part("Text"))
        if (auto* label = t->getComponent<Label>()) {
            TextStyle style = label->style();
            style.markup = false;  // a player's text is shown as typed
            label->setStyle(style);
            label->setText(shown);
        }
    if (GameObject* p = part("Placeholder")) p->setActive(shown.empty());
    placeCaret(shown);
}

GameObject* InputField::part(std::string_view name) {
    // The kit puts the parts in a "Field" that fills the padded box; a field made by hand may hold them itself.
    if (GameObject* own = gameObject().find(name)) return own;
    GameObject* field = gameObject().find("Field");
    return field ? field->find(name) : nullptr;
}

void InputField::placeCaret(const std::string& shown) {
    GameObject* caret = part("Caret");
    if (!caret) return;
    bool lit = focused() && std::fmod(Time::unscaledTime - _blinkFrom, 1.0) < 0.5;
    caret->setActive(lit);
    if (!lit) return;
    auto* rt = caret->getComponent<RectTransform>();
    auto* area = caret->parent() ? caret->parent()->getComponent<RectTransform>() : nullptr;
    float x = 0;
    if (GameObject* t = part("Text"); t && !shown.empty())
        if (auto* label = t->getComponent<Label>()) x = label->preferredSize().x;
    if (area) x = std::min(x, std::max(0.f, area->rect().w - 2));
    if (rt && rt->anchoredPosition().x != x) rt->setAnchoredPosition({x, 0});
}

void InputField::focus() {
    if (focused() || !interactableInHierarchy(*this, interactable)) return;
    if (_focused) _focused->blur();
    _focused = this;
    _toldCut = false;
    _blinkFrom = Time::unscaledTime;
    Rect area{};
    if (auto* rt = gameObject().getComponent<RectTransform>()) area = rt->worldRect();
    Input::startTextInput(area);
}

void InputField::blur() {
    if (!focused()) return;
    _focused = nullptr;
    Input::stopTextInput();
    show();
    onEndEdit(_text);
}

void InputField::onDisable() { blur(); }

void InputField::onPointerClick(const PointerData&) { focus(); }

bool InputField::connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) {
    Event<const std::string&>* e = event == "Change"    ? &onValueChanged
                                   : event == "Submit"  ? &onSubmit
                                   : event == "EndEdit" ? &onEndEdit
                                                        : nullptr;
    if (!e) return false;
    e->add(owner, [fn = std::move(fn)](const std::string&) { fn(); });
    return true;
}

void InputField::update() {
    if (!focused()) return;
    // A press anywhere but here ends the editing.
    if (Input::pointerPressed()) {
        auto* rt = gameObject().getComponent<RectTransform>();
        if (rt && !rt->contains(Input::pointerPosition())) {
            blur();
            return;
        }
    }
    std::string next = _text;
    const std::string& typed = Input::textTyped();
    next += typed;
    if (Input::keyPressed(Key::Backspace) && Input::composition().empty()) utf8PopBack(next);
    set(next, true);
    // What was typed or pasted past the limit is dropped; the player is told, not left to find the text cut.
    // Once an editing, so that each key pressed past the limit does not tell it again.
    if (!typed.empty() && characterLimit > 0 && _text.size() < markup::withoutControls(next).size() && !_toldCut) {
        _toldCut = true;
        if (onCut) onCut(*this);
    }
    show();
    if (Input::keyPressed(Key::Enter)) {
        onSubmit(_text);
        blur();
    }
}

}  // namespace engine
