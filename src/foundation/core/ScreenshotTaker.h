#pragma once
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace foundation {

/// A developer's aid on the start object: the Insert key saves the frame drawn as it goes down as
/// "Screenshots/<date> <time>.png" in the working folder.
class ScreenshotTaker : public engine::Component {
    COMPONENT(ScreenshotTaker)
public:
    /// The file of a capture taken now: "Screenshots/2026-12-29 05.48.07.png".
    static std::string fileName();

protected:
    void update() override;

private:
    engine::Routine capture(std::string file);
};

}  // namespace foundation
