#include <gtest/gtest.h>

#include "engine/camera/CameraRig.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "support/EngineFixture.h"

namespace camera_test {

using namespace engine;

class CameraTest : public testing_support::EngineTest {
protected:
    /// The x extent in design units of what the last collected frame drew in a colour.
    static float widthOf(const DrawList& list, Color c) {
        float x0 = 1e9f, x1 = -1e9f;
        auto want = Color32::from(c);
        for (auto& v : list.vertices())
            if (v.color == want) x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
        return x1 - x0;
    }
};

TEST_F(CameraTest, LayersSortingAndDepthDecideWhatEachCameraDraws) {
    SortingLayers::define({"Default", "field_back", "field_unit"});
    auto stage = GameObject::create("Stage");
    auto& stageCam = stage->addComponent<Camera>();
    stageCam.orthographicSize = 640;
    stageCam.cullingMask = 1u << 1;
    stageCam.depth = 1;
    stage->setLocalPosition({0, 0, -10});
    auto map = GameObject::create("Map");
    auto& mapCam = map->addComponent<Camera>();
    mapCam.orthographic = false;
    mapCam.fieldOfView = 90;  // at a distance d it shows d world units above the centre
    mapCam.cullingMask = 1u << 2;
    map->setLocalPosition({0, 0, -10});

    auto rect = [](const char* name, int layer, Color color, Vec3 at) {
        auto o = GameObject::create(name);
        o->setLayer(layer);
        o->setLocalPosition(at);
        auto& g = o->addComponent<SolidRect>();
        g.color = color;
        g.setRect({-10, -10, 20, 20});
        return o;
    };
    auto unit = rect("Unit", 1, Color(1, 0, 0), {0, 0, 0});
    unit->getComponent<SolidRect>()->sortingLayer = SortingLayers::index("field_unit");
    auto back = rect("Back", 1, Color(0, 1, 0), {0, 0, 0});
    back->getComponent<SolidRect>()->sortingLayer = SortingLayers::index("field_back");
    auto near = rect("NearCloud", 2, Color(0, 0, 1), {0, 0, 0});
    auto far = rect("FarCloud", 2, Color(1, 1, 0), {0, 0, 30});

    DrawList list;
    Renderer::collect(list);
    // The map camera (depth 0) first, then the stage; on the stage the back layer under the units, though the units
    // come first in the hierarchy. Of the two clouds of one layer and order the far one is drawn first, though it
    // comes second, so that the near one covers it.
    std::vector<Color32> order;
    for (auto& v : list.vertices())
        if (order.empty() || !(order.back() == v.color)) order.push_back(v.color);
    EXPECT_EQ(order, (std::vector<Color32>{Color32::from({1, 1, 0}), Color32::from({0, 0, 1}), Color32::from({0, 1, 0}),
                                           Color32::from({1, 0, 0})}));
    // In perspective a cloud four times as far looks a quarter as wide; the orthographic stage keeps sizes.
    EXPECT_NEAR(widthOf(list, {0, 0, 1}), 20 * 640 / 10.f, 0.5f);
    EXPECT_NEAR(widthOf(list, {1, 1, 0}), 20 * 640 / 40.f, 0.5f);
    EXPECT_NEAR(widthOf(list, {1, 0, 0}), 20, 1e-3);
    // Conversions through the perspective camera depend on depth; viewport corners are the screen's.
    Vec3 w = mapCam.viewportToWorld({1, 1}, 30);
    EXPECT_NEAR(w.y, 40, 1e-3);
    EXPECT_NEAR(mapCam.worldToViewport(w).x, 1, 1e-5);
    EXPECT_NEAR(stageCam.screenToWorld({360, 1280}).y, 640, 1e-3);

    Lighting::globalIntensity = 0.25f;
    Renderer::collect(list);
    Lighting::globalIntensity = 1;
    bool dimmed = false;
    for (auto& v : list.vertices()) dimmed = dimmed || v.color == Color32::from({0, 0, 0, 0.75f});
    EXPECT_TRUE(dimmed) << "the world is darkened by a quarter light";
    SortingLayers::define({});
}

// Under an orthographic camera depth changes no size, but it still orders what shares a sorting layer and order:
// the nearer is drawn over the farther whatever the hierarchy, and things at one depth keep the hierarchy's order.
TEST_F(CameraTest, DepthOrdersWhatSharesALayerAndOrder) {
    auto cam = GameObject::create("Cam");
    cam->addComponent<Camera>();
    cam->setLocalPosition({0, 0, -10});
    std::vector<Color> colors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    std::vector<float> depths = {0, -3, 0, 2};
    for (size_t i = 0; i < colors.size(); ++i) {
        auto o = GameObject::create("Text" + std::to_string(i));
        o->setLocalPosition({0, 0, depths[i]});
        auto& g = o->addComponent<SolidRect>();
        g.color = colors[i];
        g.setRect({-10, -10, 20, 20});
    }
    DrawList list;
    Renderer::collect(list);
    std::vector<Color32> order;
    for (auto& v : list.vertices())
        if (order.empty() || !(order.back() == v.color)) order.push_back(v.color);
    EXPECT_EQ(order, (std::vector<Color32>{Color32::from(colors[3]), Color32::from(colors[0]), Color32::from(colors[2]),
                                           Color32::from(colors[1])}));
}

TEST_F(CameraTest, BrainsBlendFollowShakeAndStayInsideTheConfiner) {
    auto rig = GameObject::create("Rig");
    rig->addComponent<Camera>();
    auto& brain = rig->addComponent<CameraBrain>();
    brain.defaultBlend = 1;
    brain.blendEase = Ease::Linear;
    auto a = GameObject::create("Normal");
    auto& normal = a->addComponent<VirtualCamera>();
    auto b = GameObject::create("Far");
    b->setLocalPosition({100, 0, 0});
    auto& farCam = b->addComponent<VirtualCamera>();
    farCam.orthographicSize = 1280;
    b->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(rig->position().x, 0) << "the first live camera is taken at once";
    b->setActive(true);  // shown last among equal priorities: it goes live
    frames(30, 1.0 / 60);
    EXPECT_NEAR(rig->position().x, 50, 2);
    EXPECT_NEAR(rig->getComponent<Camera>()->orthographicSize, 960, 20);
    frames(40);
    EXPECT_FLOAT_EQ(rig->position().x, 100);
    EXPECT_FALSE(brain.isBlending());

    // A second rig on its own channel is not disturbed.
    auto lobby = GameObject::create("LobbyRig");
    lobby->addComponent<Camera>();
    lobby->addComponent<CameraBrain>().channel = 1;
    auto lobbyCam = GameObject::create("LobbyCam");
    lobbyCam->setLocalPosition({-500, 0, 0});
    lobbyCam->addComponent<VirtualCamera>().channel = 1;
    frames(2);
    EXPECT_FLOAT_EQ(lobby->position().x, -500);
    EXPECT_FLOAT_EQ(rig->position().x, 100);

    // Follow and the confiner: the view of 640 x 360 half extents stays inside the box.
    b->setActive(false);
    frames(90);
    auto target = GameObject::create("Ship");
    normal.follow = target->handle();
    normal.confiner = Rect{-1000, -1000, 2000, 2000};
    target->setLocalPosition({900, 0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(rig->position().x, 1000 - 360);

    // Shake moves the camera while the gains are on, and not after.
    normal.amplitudeGain = 1;
    normal.frequencyGain = 1;
    float moved = 0;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        moved = std::max(moved, std::abs(rig->position().y));
    }
    EXPECT_GT(moved, 0.5f);
    normal.amplitudeGain = normal.frequencyGain = 0;
    frames(1);
    EXPECT_FLOAT_EQ(rig->position().y, 0);
}

TEST_F(CameraTest, LayersAreNamedOnce) {
    Layers::define({"Default", "Field", "CombatLobby"});
    EXPECT_EQ(Layers::nameToLayer("CombatLobby"), 2);
    EXPECT_EQ(Layers::mask({"Default", "CombatLobby"}), 0b101u);
    EXPECT_EQ(Layers::layerToName(1), "Field");
    expectErrors();
    EXPECT_EQ(Layers::nameToLayer("Moon"), -1);
    EXPECT_EQ(takeErrors().size(), 1u);
    Layers::define({});
}

}  // namespace camera_test
