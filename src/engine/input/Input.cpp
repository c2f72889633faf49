/*
 * Folds a queue of raw events into one shared state that the getters read for the rest of the
 * frame. `queue` and the `inject` calls just append, so nothing they add is visible until
 * `beginFrame` clears the per-frame part and replays the queue in order. Switching text input or
 * multi-touch skips the queue and acts at once.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <array>

#include "engine/render/Renderer.h"

namespace engine {
namespace {
// The flags `pressed` and `released`, their key counterparts, `events`, `wheel` and `typed` last
// one frame. The position, what is held, the composition and the touches carry over until an event
// changes them.
struct InputState {
    std::vector<Input::Raw> queue;
    Vec2 pointer;
    bool held = false, pressed = false, released = false;
    std::vector<PointerEvent> events;
    float wheel = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyPressed{}, keyReleased{};
    std::string typed, composition;
    bool textInput = false;
    std::vector<Touch> touches;
    bool touchSeen = false, multiTouch = true;
};
// Built on first use, so a call made while other statics are still being initialised finds a ready
// state.
InputState& I() {
    static InputState s;
    return s;
}
// Clamps to the last entry so that a bad value cannot index past the key arrays: `Key::Count`
// itself lands in the slot of `Key::H`.
size_t slot(Key k) { return std::min(static_cast<size_t>(k), static_cast<size_t>(Key::Count) - 1); }
}  // namespace

Vec2 Input::pointerPosition() { return I().pointer; }
bool Input::pointerHeld() { return I().held; }
bool Input::pointerPressed() { return I().pressed; }
bool Input::pointerReleased() { return I().released; }
// The reference is to the live list, which the next `beginFrame` clears, so copy what must last
// longer than the frame.
const std::vector<PointerEvent>& Input::pointerEvents() { return I().events; }
float Input::wheelDelta() { return I().wheel; }
const std::vector<Touch>& Input::touches() { return I().touches; }
// Once a touch has come down the answer stays true until `reset`. SDL is asked only when its video
// part runs, so this also works without a window.
bool Input::touchSupported() { return I().touchSeen || (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0); }
bool Input::multiTouchEnabled() { return I().multiTouch; }
// Matters only to fingers that come down later; those already listed are still followed.
void Input::setMultiTouchEnabled(bool on) { I().multiTouch = on; }
bool Input::keyHeld(Key key) { return I().keyHeld[slot(key)]; }
bool Input::keyPressed(Key key) { return I().keyPressed[slot(key)]; }
bool Input::keyReleased(Key key) { return I().keyReleased[slot(key)]; }
const std::string& Input::textTyped() { return I().typed; }
const std::string& Input::composition() { return I().composition; }
bool Input::textInputActive() { return I().textInput; }

// The flag is set even without SDL video, so a run with no window still reports text input as
// active.
void Input::startTextInput(Rect designRect) {
    I().textInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // Tell the IME where the field is, so its candidate window sits below it.
        Vec2 a = Screen::toPixels({designRect.x, designRect.yMax()}) / Screen::pixelsPerPoint;
        Vec2 b = Screen::toPixels({designRect.xMax(), designRect.y}) / Screen::pixelsPerPoint;
        SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                   static_cast<int>(b.y - a.y)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    }
}

// Drops the unfinished composition, but text already committed this frame stays readable.
void Input::stopTextInput() {
    I().textInput = false;
    I().composition.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void Input::queue(const Raw& event) { I().queue.push_back(event); }

void Input::injectPointerDown(Vec2 p) { queue({Raw::Kind::PointerDown, p}); }
void Input::injectPointerMove(Vec2 p) { queue({Raw::Kind::PointerMove, p}); }
void Input::injectPointerUp(Vec2 p) { queue({Raw::Kind::PointerUp, p}); }
void Input::injectWheel(float delta) { queue({Raw::Kind::Wheel, {}, delta}); }
void Input::injectTouchDown(int fingerId, Vec2 p) {
    Raw r{Raw::Kind::TouchDown, p};
    r.fingerId = fingerId;
    queue(r);
}
void Input::injectTouchMove(int fingerId, Vec2 p) {
    Raw r{Raw::Kind::TouchMove, p};
    r.fingerId = fingerId;
    queue(r);
}
void Input::injectTouchUp(int fingerId, Vec2 p, bool canceled) {
    Raw r{canceled ? Raw::Kind::TouchCancel : Raw::Kind::TouchUp, p};
    r.fingerId = fingerId;
    queue(r);
}
// The amount is 0, so a second injected press without a release counts as neither a new press nor
// a repeat.
void Input::injectKey(Key key, bool down) { queue({down ? Raw::Kind::KeyDown : Raw::Kind::KeyUp, {}, 0, key}); }
void Input::injectText(std::string_view utf8) { queue({Raw::Kind::Text, {}, 0, Key::None, std::string(utf8)}); }
void Input::injectComposition(std::string_view utf8) {
    queue({Raw::Kind::Composition, {}, 0, Key::None, std::string(utf8)});
}

// Runs once a frame: clears what lasts one frame, ages the touches, then replays the queue. A
// second call in the same frame would wipe the presses before they were read.
void Input::beginFrame() {
    auto& s = I();
    s.pressed = s.released = false;
    s.events.clear();
    s.wheel = 0;
    s.keyPressed.fill(false);
    s.keyReleased.fill(false);
    s.typed.clear();
    // Fingers that left last frame go; the others stand still until an event of this frame moves them.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = {};
    }
    // Taking the queue out first leaves an empty one for events that arrive later, which wait for
    // the next frame.
    auto queued = std::move(s.queue);
    s.queue.clear();
    auto finger = [&s](int id) -> Touch* {
        for (auto& t : s.touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    for (const Raw& e : queued) {
        switch (e.kind) {
            case Raw::Kind::PointerDown:
                if (s.held) break;  // a second button while one is down is the same finger
                s.pointer = e.position;
                // `pressed` is not undone by a later release, so a tap inside one frame ends with
                // `held` false and both `pressed` and `released` true.
                s.held = s.pressed = true;
                s.events.push_back({PointerEvent::Kind::Down, e.position, true});
                break;
            case Raw::Kind::PointerMove:
                if (e.position == s.pointer) break;
                s.pointer = e.position;
                s.events.push_back({PointerEvent::Kind::Move, e.position, s.held});
                break;
            case Raw::Kind::PointerUp:
                // With two buttons down, the first release ends the press and the second finds
                // nothing held and is dropped.
                if (!s.held) break;
                s.pointer = e.position;
                s.held = false;
                s.released = true;
                s.events.push_back({PointerEvent::Kind::Up, e.position, false});
                break;
            case Raw::Kind::Wheel:
                s.wheel += e.amount;
                break;
            case Raw::Kind::KeyDown:
                // A key held down repeats (amount 1), so a held backspace goes on deleting.
                if (!s.keyHeld[slot(e.key)] || e.amount > 0) s.keyPressed[slot(e.key)] = true;
                s.keyHeld[slot(e.key)] = true;
                break;
            case Raw::Kind::KeyUp:
                // A release counts only for a key that was seen going down.
                if (s.keyHeld[slot(e.key)]) s.keyReleased[slot(e.key)] = true;
                s.keyHeld[slot(e.key)] = false;
                break;
            case Raw::Kind::Text:
                s.typed += e.text;
                s.composition.clear();
                break;
            case Raw::Kind::Composition:
                s.composition = e.text;
                break;
            case Raw::Kind::TouchDown:
                s.touchSeen = true;
                // A finger already listed is not added twice. With multi-touch off any listed
                // finger blocks a new one, whose later moves then find no entry and do nothing.
                if (finger(e.fingerId) || (!s.multiTouch && !s.touches.empty())) break;
                s.touches.push_back({e.fingerId, e.position, {}, Touch::Phase::Began});
                break;
            case Raw::Kind::TouchMove:
                if (auto* t = finger(e.fingerId);
                    t && t->phase != Touch::Phase::Ended && t->phase != Touch::Phase::Canceled) {
                    // Steps add up within a frame: a finger going from 10 to 13 to 18 reports 8.
                    // One that began this frame keeps the phase `Began` even if it moved, so its
                    // start is not missed.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    if (t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
                }
                break;
            case Raw::Kind::TouchUp:
            case Raw::Kind::TouchCancel:
                if (auto* t = finger(e.fingerId)) {
                    // The last step up to the lift still counts. The entry stays for this frame
                    // and is erased by the next `beginFrame`.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = e.kind == Raw::Kind::TouchUp ? Touch::Phase::Ended : Touch::Phase::Canceled;
                }
                break;
        }
    }
}

// Also drops events still queued and turns multi-touch back on.
void Input::reset() { I() = InputState{}; }

}  // namespace engine
