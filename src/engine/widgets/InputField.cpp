#include "engine/widgets/InputField.h"

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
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
    std::string next = utf8Truncate(text, characterLimit);
    if (next == _text) return;
    _text = std::move(next);
    show();
    if (notify) onValueChanged(_text);
}

void InputField::show() {
    if (!attached()) return;
    const std::string& composing = focused() ? Input::composition() : std::string();
    if (GameObject* t = gameObject().find("Text"))
        if (auto* label = t->getComponent<Label>()) {
            TextStyle style = label->style();
            style.markup = false;  // a player's text is shown as typed
            label->setStyle(style);
            label->setText(_text + composing);
        }
    if (GameObject* p = gameObject().find("Placeholder")) p->setActive(_text.empty() && composing.empty());
}

void InputField::focus() {
    if (focused() || !interactableInHierarchy(*this, interactable)) return;
    if (_focused) _focused->blur();
    _focused = this;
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
    next += Input::textTyped();
    if (Input::keyPressed(Key::Backspace) && Input::composition().empty()) utf8PopBack(next);
    set(next, true);
    show();
    if (Input::keyPressed(Key::Enter)) {
        onSubmit(_text);
        blur();
    }
}

}  // namespace engine
