/*
 * Prepares a stretched canvas with an event system for widget tests, and turns taps into injected
 * pointer events with frames run between them.
 */
#include "WidgetFixture.h"

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/widgets/Kit.h"

namespace testing_support {

void WidgetTest::SetUp() {
    EngineTest::SetUp();
    openScreen();
    engine::installWidgets();
    const char* root = std::getenv("CORVANE_ROOT");
    engine::Layouts::setDirectory(std::string(root ? root : ".") + "/content");
    // Follows the widget installation and the choice of directory.
    engine::Layouts::loadTheme();
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    events = &ui->addComponent<engine::EventSystem>();
    canvas = ui.get();
}

engine::GameObject* WidgetTest::load(std::string_view xml, const std::string& file) {
    return engine::Layouts::loadText(file, xml, canvas);
}

void WidgetTest::settle() { frames(1); }

void WidgetTest::tap(engine::Vec2 at) {
    engine::Input::injectPointerDown(at);
    // Gives the press a frame of its own before the release.
    frames(1);
    engine::Input::injectPointerUp(at);
    frames(1);
}

engine::Vec2 WidgetTest::centreOf(engine::GameObject& o) {
    // Applies pending layout first, so the centre is not read from an outdated rectangle.
    engine::Layout::flush();
    return o.getComponent<engine::RectTransform>()->worldRect().center();
}

}  // namespace testing_support
