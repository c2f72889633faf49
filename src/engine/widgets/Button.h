#pragma once
#include <optional>

#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace engine {

/// Whether widgets under an object take input: their own flag, and no group above that says otherwise.
bool interactableInHierarchy(const Component& widget, bool own);

/// A tappable control. A press raises `onPress`, the release `onRelease`, and a release over the button that took
/// the press `onClick`, in that order; nothing laid over the button before the release lets it click. While held it
/// shrinks a little and springs back on release. A button that is not `interactable` raises nothing; the unusable
/// look (`setUsableLook(false)`) only greys it and still takes taps, so the screen can explain why.
class Button : public Component, public PressHandler, public ClickHandler, public EventSource {
    COMPONENT(Button)
public:
    Event<> onPress, onRelease, onClick;
    bool interactable = true;
    /// The press answer: scale while held and how long the change takes (scaled game seconds).
    bool pressFeedback = true;
    float pressScale = 0.92f;
    float pressTime = 0.1f;

    bool isPressed() const { return _pressed; }
    void setUsableLook(bool usable);
    bool usableLook() const { return _usable; }

    bool connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) override;
    void onPointerDown(const PointerData&) override;
    void onPointerUp(const PointerData&) override;
    void onPointerClick(const PointerData&) override;

protected:
    void awake() override;
    void onEnable() override;
    /// After the look changed between usable and greyed; a button whose labels carry meaning repaints them.
    virtual void usableLookChanged() {}

private:
    Routine animate(float target);
    void applyScale();
    Vec3 _restScale{1, 1, 1};
    float _factor = 1;
    RoutineHandle _anim;
    bool _pressed = false;
    bool _usable = true;
    struct SavedLook;
    std::shared_ptr<SavedLook> _saved;
};

}  // namespace engine
