#pragma once
#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// A canvas over the screen with an event system, the kit and the theme installed, and layouts read from the
/// repository's content folder. Layout tests give their own text with `load`.
class WidgetTest : public EngineTest {
protected:
    void SetUp() override;
    /// Builds layout text under the canvas.
    engine::GameObject* load(std::string_view xml, const std::string& file = "test/Layout");
    /// Lays out and draws one frame (drawing records what the pointer can hit).
    void settle();
    /// A tap: press and release at a point, a frame each.
    void tap(engine::Vec2 at);
    engine::Vec2 centreOf(engine::GameObject& o);

    engine::GameObject* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};

}  // namespace testing_support
