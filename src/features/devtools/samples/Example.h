#pragma once
#include "engine/scene/Component.h"

namespace features {

/// The subtitle sample: plays the scene's subtitles from its start.
class Example : public engine::Component {
    COMPONENT(Example)
protected:
    void start() override;
};

/// A sample scene component with nothing to do yet.
class TestCompression : public engine::Component {
    COMPONENT(TestCompression)
protected:
    void start() override {}
    void update() override {}
};

}  // namespace features
