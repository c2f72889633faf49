/*
 * Handles small sound and picture duties of widgets: a toggle's click sound, a tool that edits
 * such sounds in bulk, and a sprite flipbook. The toggle sound joins two events, the press that
 * sets a flag and the value change that uses it up. The tool works in two passes: load() copies
 * the settings of buttons and toggles into lists, and save() writes the lists back. The flipbook
 * splits its names once and steps through them in a routine.
 */
#include "foundation/ui/UIToggleSound.h"

#include <cctype>

#include "engine/scene/GameObject.h"
#include "foundation/ui/UIObjEnum.h"

void UIToggleSound::awake() {
    // The toggle must be found first, because addSound does nothing without its handle.
    init();
    addSound();
}

void UIToggleSound::init() {
    if (!_toggle)
        if (auto* t = gameObject().getComponent<engine::Toggle>()) _toggle = t->handle<engine::Toggle>();
}

void UIToggleSound::addSound() {
    if (auto* t = _toggle.tryGet()) t->onValueChanged.add(this, &UIToggleSound::onChangeToggle);
}

void UIToggleSound::removeSound() {
    if (auto* t = _toggle.tryGet()) t->onValueChanged.remove(this, &UIToggleSound::onChangeToggle);
}

void UIToggleSound::onChangeToggle(bool isChange) {
    // A change made by code comes without a press, so it stays silent.
    if (*sound == "NONE" || !_isPointer) return;
    auto type = *toggleSoundType;
    bool play = type == ToggleSoundType::Always || (type == ToggleSoundType::True && isChange) ||
                (type == ToggleSoundType::False && !isChange);
    if (play && UIButtonUtil::playClickSound) UIButtonUtil::playClickSound(*sound);
    // One press covers one change, even when no sound was due: with the type True, switching off
    // plays nothing but still uses up the press.
    _isPointer = false;
}

void UISoundTool::load() {
    buttonSoundList.clear();
    toggleSoundList.clear();
    gameObject().visit([&](engine::GameObject& o) {
        if (auto* b = o.getComponent<engine::Button>()) {
            auto* util = o.getComponent<UIButtonUtil>();
            // Buttons get the sound component here if they lack one, while a toggle without one is
            // only recorded, with "NONE" as its sound.
            if (!util) util = &o.addComponent<UIButtonUtil>();
            buttonSoundList.push_back({util->handle<UIButtonUtil>(), b->handle<engine::Button>(), *util->sound});
        }
        if (auto* t = o.getComponent<engine::Toggle>()) {
            ToggleSoundData d;
            d.toggle = t->handle<engine::Toggle>();
            if (auto* ts = o.getComponent<UIToggleSound>()) {
                ts->init();
                d.toggleSound = ts->handle<UIToggleSound>();
                d.sound = *ts->sound;
                d.soundType = *ts->toggleSoundType;
            }
            toggleSoundList.push_back(d);
        }
        return true;
    });
}

void UISoundTool::save() {
    for (auto& d : buttonSoundList)
        if (auto* util = d.buttonUtil.tryGet()) {
            util->sound = d.sound;
            util->isActiveSound = true;
        }
    for (auto& d : toggleSoundList) {
        auto* ts = d.toggleSound.tryGet();
        auto* t = d.toggle.tryGet();
        if (!ts) {
            // A toggle that had no sound and was given none stays without the component.
            if (d.sound == "NONE" || !t) continue;
            // Kept in the record, so that a second save sets this one instead of adding another beside it.
            ts = &t->gameObject().addComponent<UIToggleSound>();
            d.toggleSound = ts->handle<UIToggleSound>();
        }
        ts->sound = d.sound;
        ts->toggleSoundType = d.soundType;
    }
}

void UISpriteListPlay::onCreate() {
    if (isCreate) return;
    UIDirection::onCreate();
    if (auto* i = gameObject().getComponent<engine::Image>()) _image = i->handle<engine::Image>();
    _spriteLinkedList.clear();
    std::string w;
    // The added space ends the last name, which would otherwise be dropped.
    for (char c : *_spriteList + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!w.empty()) _spriteLinkedList.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
}

void UISpriteListPlay::play() {
    onCreate();
    _coroutine.stop();
    // The routine reads the current frame before any check, so it must not start on an empty list.
    if (_spriteLinkedList.empty()) return;  // nothing to show
    _currentNode = _spriteLinkedList.begin();
    _coroutine = startRoutine(animate());
}

engine::Routine UISpriteListPlay::animate() {
    while (true) {
        _shown = *_currentNode;
        if (auto* i = _image.tryGet()) showSprite(*i, _shown);
        // Without replay the routine ends right after the last frame, which stays on the image.
        // With replay, frames a, b, c are followed by a again after one interval.
        if (++_currentNode == _spriteLinkedList.end()) {
            if (!*_isReplay) co_return;
            _currentNode = _spriteLinkedList.begin();
        }
        co_await engine::seconds(*_interval);
    }
}
