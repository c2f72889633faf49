#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

/// Numbered looks of one part of a screen (locked or open, owned or not, an element's colour): each look shows
/// and hides nodes and sets colours, sprites, texts and scales. Code only says which look to show. A look changes
/// only what it names, so showing look 0, then 1, then 0 again gives the first look 0 back wherever both name it.
class Looks : public Component {
    COMPONENT(Looks)
public:
    using Step = std::function<void()>;

    /// Shows look `id`; an id past the end is refused with an error line and changes nothing.
    void active(int id);
    /// Look 1 for true, look 0 for false.
    void active(bool on) { active(on ? 1 : 0); }
    /// The look numbered like the enumeration member.
    template <class E>
        requires std::is_enum_v<E>
    void active(E value) {
        active(static_cast<int>(value));
    }
    int currentId() const { return _current; }
    int count() const { return static_cast<int>(_looks.size()); }

    void addLook(std::vector<Step> steps) { _looks.push_back(std::move(steps)); }

    /// One change of a look as the layout wrote it: the property ("show", "hide", "tint", ...), the node it changes,
    /// the value written, and the step that makes the change.
    struct Setting {
        std::string property;
        Handle<GameObject> target;
        std::string value;
        Step step;
    };
    /// Adds a look from the layout. A kind of looks may keep the settings in a form of its own; by default their
    /// steps run in the order written.
    virtual void addSettings(std::vector<Setting> settings);

protected:
    std::vector<std::vector<Step>> _looks;
    int _current = 0;
};

}  // namespace engine
