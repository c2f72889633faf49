#include "engine/input/Input.h"

#include <SDL.h>

#include <array>

#include "engine/render/Renderer.h"

namespace engine {
namespace {
struct InputState {
    std::vector<Input::Raw> queue;
    Vec2 pointer;
    bool held = false, pressed = false, released = false;
    std::vector<PointerEvent> events;
    float wheel = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyPressed{}, keyReleased{};
    std::string typed, composition;
    bool textInput = false;
};
InputState& I() {
    static InputState s;
    return s;
}
size_t slot(Key k) { return std::min(static_cast<size_t>(k), static_cast<size_t>(Key::Count) - 1); }
}  // namespace

Vec2 Input::pointerPosition() { return I().pointer; }
bool Input::pointerHeld() { return I().held; }
bool Input::pointerPressed() { return I().pressed; }
bool Input::pointerReleased() { return I().released; }
const std::vector<PointerEvent>& Input::pointerEvents() { return I().events; }
float Input::wheelDelta() { return I().wheel; }
bool Input::keyHeld(Key key) { return I().keyHeld[slot(key)]; }
bool Input::keyPressed(Key key) { return I().keyPressed[slot(key)]; }
bool Input::keyReleased(Key key) { return I().keyReleased[slot(key)]; }
const std::string& Input::textTyped() { return I().typed; }
const std::string& Input::composition() { return I().composition; }
bool Input::textInputActive() { return I().textInput; }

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
void Input::injectKey(Key key, bool down) { queue({down ? Raw::Kind::KeyDown : Raw::Kind::KeyUp, {}, 0, key}); }
void Input::injectText(std::string_view utf8) { queue({Raw::Kind::Text, {}, 0, Key::None, std::string(utf8)}); }
void Input::injectComposition(std::string_view utf8) {
    queue({Raw::Kind::Composition, {}, 0, Key::None, std::string(utf8)});
}

void Input::beginFrame() {
    auto& s = I();
    s.pressed = s.released = false;
    s.events.clear();
    s.wheel = 0;
    s.keyPressed.fill(false);
    s.keyReleased.fill(false);
    s.typed.clear();
    auto queued = std::move(s.queue);
    s.queue.clear();
    for (const Raw& e : queued) {
        switch (e.kind) {
            case Raw::Kind::PointerDown:
                if (s.held) break;  // a second button while one is down is the same finger
                s.pointer = e.position;
                s.held = s.pressed = true;
                s.events.push_back({PointerEvent::Kind::Down, e.position, true});
                break;
            case Raw::Kind::PointerMove:
                if (e.position == s.pointer) break;
                s.pointer = e.position;
                s.events.push_back({PointerEvent::Kind::Move, e.position, s.held});
                break;
            case Raw::Kind::PointerUp:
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
        }
    }
}

void Input::reset() { I() = InputState{}; }

}  // namespace engine
