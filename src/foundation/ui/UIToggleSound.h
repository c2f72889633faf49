#pragma once
#include <list>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIDirection.h"

ENUM(ToggleSoundType, int, True = 0, False = 1, Always = 2)

/// The click sound of a toggle: only for the player's own press, and only for the change it is set up for.
class UIToggleSound : public engine::Component, public engine::PressHandler {
    COMPONENT(UIToggleSound)
public:
    using ToggleSoundType = ::ToggleSoundType;
    /// A click sound by its kind's name; "NONE" is silent.
    VIEW_VALUE(std::string, sound, "BottomMenu");
    VIEW_VALUE(ToggleSoundType, toggleSoundType, ToggleSoundType::True);

    void init();
    void addSound();
    void removeSound();
    void onChangeToggle(bool isChange);
    void OnPointerDown(const engine::PointerData& data) { onPointerDown(data); }
    void onPointerDown(const engine::PointerData&) override { _isPointer = true; }
    engine::Toggle* toggle() { return _toggle.tryGet(); }

protected:
    void awake() override;

private:
    engine::Handle<engine::Toggle> _toggle;
    bool _isPointer = false;
};

/// An authoring aid on a screen's root: gathers the click sounds of every button and toggle below it so that they
/// can be edited in one place, and writes them back. The running game never calls it.
class UISoundTool : public engine::Component {
    COMPONENT(UISoundTool)
public:
    struct ButtonSoundData {
        engine::Handle<UIButtonUtil> buttonUtil;
        engine::Handle<engine::Button> button;
        std::string sound;
    };
    struct ToggleSoundData {
        engine::Handle<engine::Toggle> toggle;
        engine::Handle<UIToggleSound> toggleSound;
        std::string sound = "NONE";
        ToggleSoundType soundType = ToggleSoundType::True;
    };
    std::vector<ButtonSoundData> buttonSoundList;
    std::vector<ToggleSoundData> toggleSoundList;

    void load();
    void save();
};

/// Flips an image through a list of sprites at a fixed interval, once or in a loop.
class UISpriteListPlay : public UIDirection {
    COMPONENT(UISpriteListPlay)
public:
    /// The frames' sprite names, in order.
    VIEW_VALUE(std::string, _spriteList, "");
    VIEW_VALUE(bool, _isReplay, true);
    VIEW_VALUE(float, _interval, 0.1f);

    void onCreate() override;
    void play() override;
    const std::string& shownFrame() const { return _shown; }

private:
    engine::Routine animate();
    engine::Handle<engine::Image> _image;
    std::list<std::string> _spriteLinkedList;
    std::list<std::string>::iterator _currentNode;
    engine::RoutineHandle _coroutine;
    std::string _shown;
};
