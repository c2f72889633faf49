#pragma once
#include "engine/scene/Component.h"

namespace engine {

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
    float _size = 0;
};

}  // namespace engine
