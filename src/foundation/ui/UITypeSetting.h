#pragma once
#include <string>
#include <type_traits>

#include "engine/layout/Looks.h"

namespace engine {
class Toggle;
}

/// Numbered sets of looks of a screen part, chosen by code with a number, a flag or an enumeration member. The sets
/// come from the layout (`<looks class="UITypeSetting">`); each shows and hides nodes, enables components, and sets
/// sprites, colours, texts and scales, in that order. A refused number is logged and changes nothing.
class UITypeSetting : public engine::Looks {
    COMPONENT(UITypeSetting)
public:
    /// The number of the set applied last.
    int currentId = 0;

    void active(int id);
    void active(bool on) { active(on ? 1 : 0); }
    template <class E>
        requires std::is_enum_v<E>
    void active(E value) {
        try {
            activeOrThrow(static_cast<int>(static_cast<std::underlying_type_t<E>>(value)));
        } catch (const std::exception& e) {
            fallback(e.what());
        }
    }
    // A set's number must be given as one of the three forms above, never as something that converts to them.
    template <class T>
        requires(!std::is_same_v<T, int> && !std::is_same_v<T, bool> && !std::is_enum_v<T>)
    void active(T) = delete;

private:
    void activeOrThrow(int id);
    void fallback(const std::string& message);
};

/// Two looks of a toggle, applied whenever the toggle on its node (or the node it sits under) changes: look 1 when
/// it turns on, look 0 when it turns off. Nothing is applied before the first change.
class UIToggleTypeSetting : public engine::Looks {
    COMPONENT(UIToggleTypeSetting)
public:
    void Active(bool isActive);

protected:
    void start() override;
};

/// Adds the look steps that type settings need beyond the engine's own ("enable", "scale" of a rectangle).
void installTypeSettingLooks();
