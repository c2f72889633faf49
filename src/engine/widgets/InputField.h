#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace engine {

/// A one-line text field. A tap gives it the keyboard (and the IME, whose composition shows in place until it is
/// committed); Enter submits, a tap elsewhere ends the editing. What is typed is shown exactly as typed, never read
/// as markup. Its parts "Text" and "Placeholder" are labels, children of its own or of its child "Field"; while it is
/// being edited its part "Caret", when it has one, blinks after the text. Setting the text from code raises
/// `onValueChanged` only on a real change; `setTextSilently` raises nothing.
class InputField : public Component, public ClickHandler, public EventSource {
    COMPONENT(InputField)
public:
    Event<const std::string&> onValueChanged, onSubmit, onEndEdit;
    bool interactable = true;
    /// Most characters (code points) it takes; 0 for no limit.
    int characterLimit = 0;
    /// Called when typing or pasting ran past a field's limit and the rest was dropped (the game tells the player),
    /// once an editing.
    static inline std::function<void(InputField&)> onCut;

    const std::string& text() const { return _text; }
    void setText(std::string_view text) { set(text, true); }
    void setTextSilently(std::string_view text) { set(text, false); }

    void focus();
    void blur();
    bool focused() const { return _focused == this; }
    /// The field being edited, if any.
    static InputField* current() { return _focused; }

    bool connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) override;
    void onPointerClick(const PointerData&) override;

protected:
    void awake() override { show(); }
    void update() override;
    void onDisable() override;
    void onDestroy() override {
        if (_focused == this) _focused = nullptr;
    }

private:
    void set(std::string_view text, bool notify);
    void show();
    GameObject* part(std::string_view name);
    void placeCaret(const std::string& shown);
    std::string _text;
    /// When the caret last started a blink: at the focus and at each change, so it stays lit while the player types.
    double _blinkFrom = 0;
    bool _toldCut = false;
    static inline InputField* _focused = nullptr;
};

/// Cuts a UTF-8 text to at most `limit` code points, never inside one.
std::string utf8Truncate(std::string_view text, int limit);
/// Drops the last code point.
void utf8PopBack(std::string& text);

}  // namespace engine
