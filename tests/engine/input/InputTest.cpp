/*
 * Checks the path of input from injected events to what components read, the mapping between
 * window pixels and design units, and the search for colliders under a point. Injected events wait
 * for the next frame; a probe component then writes all it can read into one string, so a whole
 * sequence is compared at once. The mapping and collider tests need no frames and call the static
 * functions directly.
 */
#include <gtest/gtest.h>

#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace input_test {

using namespace engine;

namespace {
/// Writes what it sees of the input each frame.
class InputProbe : public Component {
    COMPONENT(InputProbe)
public:
    std::vector<std::string> seen;
    void update() override {
        std::string s;
        for (auto& e : Input::pointerEvents())
            s += fmt::format("{}({:.0f},{:.0f}) ", "DMU"[static_cast<int>(e.kind)], e.position.x, e.position.y);
        if (Input::pointerPressed()) s += "pressed ";
        if (Input::pointerReleased()) s += "released ";
        if (Input::pointerHeld()) s += "held ";
        if (Input::wheelDelta() != 0) s += fmt::format("wheel{:.0f} ", Input::wheelDelta());
        if (Input::backPressed()) s += "back ";
        if (!Input::textTyped().empty()) s += "text:" + Input::textTyped() + " ";
        if (!Input::composition().empty()) s += "ime:" + Input::composition() + " ";
        // A quiet frame adds an empty string too, which keeps one entry for each frame and lets
        // the test prove that nothing arrived.
        seen.push_back(s);
    }
};
}  // namespace

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, InjectedEventsArriveInOrderAtTheNextFrame) {
    auto& probe = GameObject::create("Probe")->addComponent<InputProbe>();
    // A tap within one frame: both the press and the release are seen, in order.
    Input::injectPointerDown({100, 200});
    Input::injectPointerUp({100, 200});
    frames(1);
    // A drag over three frames.
    Input::injectPointerDown({10, 10});
    frames(1);
    Input::injectPointerMove({10, 60});
    Input::injectPointerMove({10, 60});  // no movement, no event
    frames(1);
    Input::injectPointerUp({10, 90});
    Input::injectWheel(-60);
    frames(1);
    // Escape is never released in this test. The second press therefore gives no new "back", and
    // the key still counts as held at the end.
    Input::injectKey(Key::Escape, true);
    Input::injectComposition("ni");
    frames(1);
    Input::injectKey(Key::Escape, true);  // held, not pressed again
    Input::injectText("你");
    frames(1);
    // It must not move the pointer either: the last position checked below is still (10, 90).
    Input::injectPointerUp({0, 0});  // a release with nothing pressed is ignored
    frames(1);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{
                              "D(100,200) U(100,200) pressed released ",
                              "D(10,10) pressed held ",
                              "M(10,60) held ",
                              "U(10,90) released wheel-60 ",
                              "back ime:ni ",
                              "text:你 ",
                              "",
                          }));
    EXPECT_TRUE(Input::keyHeld(Key::Escape));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{10, 90}));
}

TEST_F(InputTest, WindowPixelsMapToDesignUnitsThroughTheLetterbox) {
    // A landscape window 1000 x 500: the portrait screen is 281.25 wide, centred.
    int w = Screen::pixelWidth, h = Screen::pixelHeight;
    // The window size is shared state, so the old values are put back at the end. The checks
    // between do not leave the test when they fail, so that step is still reached.
    Screen::pixelWidth = 1000;
    Screen::pixelHeight = 500;
    EXPECT_FLOAT_EQ(Screen::scale(), 500.f / 1280);
    // Pixels count down from the top and design units up from the bottom, so pixel row 0 becomes
    // 1280.
    Vec2 topLeft = Screen::toDesign({Screen::viewport().x, 0});
    EXPECT_NEAR(topLeft.x, 0, 0.01);
    EXPECT_NEAR(topLeft.y, 1280, 0.01);
    Vec2 centre = Screen::toDesign({500, 250});
    // At this scale one pixel is 2.56 design units, so a tolerance of 2 in x allows for less than
    // one pixel of offset.
    EXPECT_NEAR(centre.x, 360, 2);
    EXPECT_NEAR(centre.y, 640, 0.01);
    Vec2 back = Screen::toPixels(Screen::toDesign({600, 100}));
    EXPECT_NEAR(back.x, 600, 0.01);
    EXPECT_NEAR(back.y, 100, 0.01);
    Screen::pixelWidth = w;
    Screen::pixelHeight = h;
}

TEST_F(InputTest, PointProbesHitCollidersOfActiveObjectsTopmostFirst) {
    auto cam = GameObject::create("Camera");
    auto& camera = cam->addComponent<Camera>();
    // The size is half the visible height: 20 world units over 1280 design units make 64 each.
    camera.orthographicSize = 10;  // 64 design units a world unit
    cam->setLocalPosition({5, 0, 0});
    auto monster = GameObject::create("Monster");
    monster->setLocalPosition({5, 2, 0});
    monster->addComponent<CircleCollider2D>().radius = 1;
    auto chest = GameObject::create("Chest");
    chest->setLocalPosition({5, 2.5f, 0});
    chest->setLocalScale({2, 2, 1});
    chest->addComponent<BoxCollider2D>().size = {1, 0.5f};  // 2 x 1 in the world, from y 2 to 3
    // The screen's centre (360, 640) looks at the camera's (5, 0), so this tap lands at (5, 2.8).
    // The monster's circle spans y 1 to 3 there and the chest 2 to 3, so both are hit and the
    // chest must come first.
    Vec3 tap = camera.screenToWorld({360, 640 + 2.8f * 64});
    EXPECT_NEAR(tap.x, 5, 1e-4);
    EXPECT_NEAR(tap.y, 2.8f, 1e-4);
    EXPECT_EQ(Physics2D::overlapPoint(tap.xy()), chest->getComponent<Collider2D>());
    EXPECT_EQ(Physics2D::overlapPointAll(tap.xy()).size(), 2u);
    // At y 1.2 the point is below the chest but 0.8 from the monster's centre, within its radius
    // of 1. The next point, (7, 2), is 2 away from the monster and outside the chest, which ends
    // at x 6.
    EXPECT_EQ(Physics2D::overlapPoint({5, 1.2f}), monster->getComponent<Collider2D>());
    EXPECT_EQ(Physics2D::overlapPoint({7, 2}), nullptr);
    chest->setActive(false);
    EXPECT_EQ(Physics2D::overlapPoint(tap.xy()), monster->getComponent<Collider2D>());
    monster->setLayer(3);
    // The mask has every bit but that of layer 3, so the monster is passed over, and the chest is
    // still inactive.
    EXPECT_EQ(Physics2D::overlapPoint(tap.xy(), ~(1 << 3)), nullptr);
}

}  // namespace input_test
