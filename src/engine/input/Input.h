#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Keys the game reads. Escape is the back key.
enum class Key {
    None,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Space,
    F1,
    F2,
    Insert,
    /// The number row, 0 to 9 (developer scenes read them).
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    /// The letter M (a developer key of the raid assist list).
    M,
    /// The letter H (the settings bar of the weather demonstration).
    H,
    Count
};

/// One pointer event, in design units. The mouse is the finger: a press is a touch, moving while pressed a drag.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    Vec2 position;
    /// Whether the pointer was pressed when this event happened (true for Down and for drags).
    bool pressed = false;
};

/// One finger on a touch screen this frame, in design units.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Vec2 position, deltaPosition;
    Phase phase = Phase::Began;
};

/// The input of the current frame. Platform events (and injected ones) queue up between frames and are taken in
/// at the start of each frame, in order, so a press and a release inside one frame are both seen.
class Input {
public:
    // The pointer.
    static Vec2 pointerPosition();
    static bool pointerHeld();
    /// A press or a release began this frame.
    static bool pointerPressed();
    static bool pointerReleased();
    /// Every pointer event of this frame, in order.
    static const std::vector<PointerEvent>& pointerEvents();
    /// The wheel's scroll this frame, in design units; positive scrolls the content up (towards its start).
    static float wheelDelta();

    // Touches (fingers on a touch screen), in the order they began. An ended or cancelled finger shows for the
    // frame it left in, then goes.
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    /// Whether the device has a touch screen (or touches were injected).
    static bool touchSupported();
    /// With multi-touch off only the first finger down is followed.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);

    // Keys.
    static bool keyHeld(Key key);
    /// Pressed this frame, or repeated by being held (the back key does not repeat).
    static bool keyPressed(Key key);
    static bool keyReleased(Key key);
    /// The back key was pressed this frame.
    static bool backPressed() { return keyPressed(Key::Escape); }

    // Text entry.
    /// Asks the platform for text input (a keyboard, an IME) for a field at `designRect`.
    static void startTextInput(Rect designRect);
    static void stopTextInput();
    static bool textInputActive();
    /// Text committed this frame, in UTF-8.
    static const std::string& textTyped();
    /// The IME's composition under way (shown in the field, not yet committed), and the cursor in it.
    static const std::string& composition();

    // Injection: real events at design-unit positions, for tests and the scripted driver. They join the queue like
    // the platform's and are taken in at the start of the next frame.
    static void injectPointerDown(Vec2 design);
    static void injectPointerMove(Vec2 design);
    static void injectPointerUp(Vec2 design);
    static void injectWheel(float delta);
    static void injectTouchDown(int fingerId, Vec2 design);
    static void injectTouchMove(int fingerId, Vec2 design);
    static void injectTouchUp(int fingerId, Vec2 design, bool canceled = false);
    static void injectKey(Key key, bool down);
    static void injectText(std::string_view utf8);
    static void injectComposition(std::string_view utf8);

    /// Takes the queued events into this frame's state; called by the frame loop before the updates.
    static void beginFrame();
    /// Forgets everything (a test's clean start).
    static void reset();

    // The platform side (the application's event pump) feeds these.
    struct Raw;
    static void queue(const Raw& event);
};

/// The queued form of one event.
struct Input::Raw {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        Composition,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel
    };
    Kind kind = Kind::PointerMove;
    Vec2 position;
    float amount = 0;  // the wheel's scroll; for a key, 1 when it repeats
    Key key = Key::None;
    std::string text;
    int fingerId = 0;
};

}  // namespace engine
