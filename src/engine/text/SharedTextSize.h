#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Label;

/// Keeps the names below its object at one size: every shown label that shrinks to fit its box on one line (the
/// names of a row of buttons, not a badge pinned to a corner) shows at the size the most shrunk of them fits at, so
/// that a long name made small does not stand among full-size siblings. Each label still asks the layout for its
/// own size; a name that fits again lets the others grow back with it.
class SharedTextSize : public Component {
    COMPONENT(SharedTextSize)
public:
    void lateUpdate() override;
    void onDisable() override;
    /// The size the names show at now; 0 while none is held below its own.
    float size() const { return _size; }

private:
    /// One name of the set as it was last sized: its label, its text and its box.
    struct Member {
        Handle<Label> label;
        std::string text;
        float w = 0, h = 0;
    };
    /// Whether a name of the set has changed, gone or been hidden since the set was last sized.
    bool changed() const;
    void resize();

    std::vector<Member> _members;
    // Starts due, so that the first frame gathers the set.
    int _framesSinceCollected = 1 << 20;
    float _size = 0;
};

}  // namespace engine
