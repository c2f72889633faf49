#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace draw_list_test {

using namespace engine;

namespace {
/// A solid rectangle that notes its name when drawn.
class Marker : public Graphic {
    COMPONENT(Marker)
public:
    std::vector<std::string>* order = nullptr;
    void draw(DrawList& list) override {
        if (order) order->push_back(name());
        list.rect(world(), rect(), color);
    }
};
}  // namespace

TEST(DrawList, JoinsRunsOfOneTextureAndClipAndKeepsTheirOrder) {
    DrawList list;
    auto a = Texture::create(1, 1, std::vector<uint8_t>(4, 255));
    Vec2 q[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    list.quad(a, q, {0, 0, 1, 1}, Color{});
    list.quad(a, q, {0, 0, 1, 1}, Color{});
    list.rect({0, 0, 5, 5}, Color{});  // solid: another texture
    list.quad(a, q, {0, 0, 1, 1}, Color{});
    list.pushClip({0, 0, 4, 4});
    list.quad(a, q, {0, 0, 1, 1}, Color{});
    list.popClip();
    list.pushClip({100, 100, 4, 4});
    list.pushClip({0, 0, 4, 4});  // no overlap with the outer clip: nothing to draw
    list.quad(a, q, {0, 0, 1, 1}, Color{});
    list.popClip();
    list.popClip();
    ASSERT_EQ(list.batches().size(), 4u);
    EXPECT_EQ(list.batches()[0].indexCount, 12u);
    EXPECT_EQ(list.batches()[1].texture, Texture::white().get());
    EXPECT_EQ(list.batches()[3].clip, (Rect{0, 0, 4, 4}));
    EXPECT_EQ(list.triangleCount(), 10u);
}

// Rows of a list draw a frame, an icon and a text from three pictures: a later draw joins an earlier batch of its
// picture when it overlaps nothing drawn in between, so the rows take three batches, and no two draws that overlap
// ever change their order.
TEST(DrawList, LaterDrawsJoinEarlierBatchesOnlyPastWhatTheyDoNotOverlap) {
    TextureRef pics[3];
    for (auto& p : pics) p = Texture::create(4, 4, std::vector<uint8_t>(64, 255));
    DrawList list;
    auto put = [&](int pic, Rect r) {
        Vec2 q[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        list.quad(pics[pic], q, {0, 0, 1, 1}, Color{});
    };
    for (int row = 0; row < 10; ++row) {
        float y = 1000 - 60.f * static_cast<float>(row);
        put(0, {0, y, 700, 50});
        put(1, {10, y + 5, 40, 40});
        put(2, {60, y + 10, 200, 30});
    }
    EXPECT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.triangleCount(), 60u);

    // A wholly clear face over each row (a button's) changes no pixel: it adds nothing, so it neither makes batches
    // of its own nor stands between one row's pieces and the next row's. Faded to nothing by its group, the same.
    list.clear();
    for (int row = 0; row < 10; ++row) {
        float y = 1000 - 60.f * static_cast<float>(row);
        put(0, {0, y, 700, 50});
        put(1, {10, y + 5, 40, 40});
        list.rect({0, y, 700, 50}, Color{0, 0, 0, 0});
        list.pushAlpha(0);
        put(2, {60, y + 10, 200, 30});
        list.popAlpha();
    }
    EXPECT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.triangleCount(), 40u);
    EXPECT_EQ(list.vertices().size(), 80u);

    // A dozen pieces of one picture in two columns (a grid of cards) keep their places apart, so the gap between the
    // columns stays free: a piece of another picture drawn there after them still joins its own earlier batch.
    list.clear();
    put(0, {200, 1100, 100, 50});
    for (int i = 0; i < 12; ++i) put(1, {i % 2 ? 400.f : 0.f, 1000 - 80.f * static_cast<float>(i), 100, 50});
    put(0, {200, 300, 100, 50});
    EXPECT_EQ(list.batches().size(), 2u);

    // Scattered quads of three pictures, many overlapping: whatever joins where, each pair that overlaps keeps its
    // order, which is what keeps the picture the same.
    std::vector<Rect> placed;
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % n);
    };
    list.clear();
    for (int i = 0; i < 400; ++i) {
        Rect r{next(700), next(1200), 5 + next(120), 5 + next(80)};
        placed.push_back(r);
        put(static_cast<int>(next(3)), r);
    }
    EXPECT_LT(list.batches().size(), 300u);
    std::vector<size_t> drawn;  // draws in the order they now go to the screen
    for (const DrawBatch& b : list.batches())
        for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; k += 6) drawn.push_back(list.indices()[k] / 4);
    ASSERT_EQ(drawn.size(), placed.size());
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b)
            if (drawn[a] > drawn[b])
                ASSERT_FALSE(placed[drawn[a]].overlaps(placed[drawn[b]]))
                    << "draw " << drawn[b] << " went before " << drawn[a] << ", which it overlaps";
}

TEST(DrawList, GroupAlphaMultipliesAndTheViewMapsPositions) {
    DrawList list;
    list.pushAlpha(0.5f);
    list.pushAlpha(0.5f);
    list.pushView(Mat4::trs({100, 0, 0}, {}, {2, 2, 1}));
    list.rect({0, 0, 10, 10}, Color{1, 1, 1, 1});
    list.popView();
    list.popAlpha();
    list.rect({0, 0, 10, 10}, Color{1, 1, 1, 1});
    ASSERT_EQ(list.vertices().size(), 8u);
    EXPECT_EQ(list.vertices()[0].color.a, 64);
    EXPECT_EQ(list.vertices()[2].pos, (Vec2{120, 20}));
    EXPECT_EQ(list.vertices()[4].color.a, 128);
    EXPECT_EQ(list.vertices()[6].pos, (Vec2{10, 10}));
}

// Triangles that would read past their vertices, or that the group alpha leaves wholly transparent, add nothing:
// no vertex, no index and no batch that later draws would have to pass.
TEST(DrawList, ABrokenOrWhollyTransparentMeshAddsNothing) {
    DrawList list;
    const Vertex v[3] = {{{0, 0}, {0, 0}, {255, 255, 255, 255}},
                         {{10, 0}, {1, 0}, {255, 255, 255, 255}},
                         {{0, 10}, {0, 1}, {255, 255, 255, 1}}};
    const uint32_t broken[6] = {0, 1, 2, 2, 1, 3};
    list.triangles(nullptr, v, broken);
    EXPECT_TRUE(list.vertices().empty()) << "an index past the vertices";
    list.pushAlpha(0.001f);
    const uint32_t whole[3] = {0, 1, 2};
    list.triangles(nullptr, v, whole);
    EXPECT_TRUE(list.vertices().empty()) << "every corner rounds to no alpha";
    list.popAlpha();
    const Vertex faint[3] = {{{0, 0}, {0, 0}, {255, 255, 255, 0}},
                             {{10, 0}, {1, 0}, {255, 255, 255, 0}},
                             {{0, 10}, {0, 1}, {255, 255, 255, 1}}};
    list.triangles(nullptr, faint, whole);
    EXPECT_EQ(list.vertices().size(), 3u) << "one corner with any alpha is drawn";
    EXPECT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.indices().size(), 3u);
}

TEST(DrawList, NineSlicesKeepTheBorders) {
    DrawList list;
    Sprite s;
    s.texture = Texture::create(30, 30, std::vector<uint8_t>(30 * 30 * 4, 255));
    s.region = {0, 0, 30, 30};
    s.border = {10, 10, 10, 10};
    list.sprite(s, Mat4::identity(), {0, 0, 100, 50}, Color{}, true);
    EXPECT_EQ(list.triangleCount(), 18u);
    std::vector<float> xs;
    for (auto& v : list.vertices()) xs.push_back(v.pos.x);
    EXPECT_NE(std::find(xs.begin(), xs.end(), 10.f), xs.end());
    EXPECT_NE(std::find(xs.begin(), xs.end(), 90.f), xs.end());
    // Smaller than its borders: the borders shrink evenly and the middle vanishes.
    list.clear();
    list.sprite(s, Mat4::identity(), {0, 0, 10, 10}, Color{}, true);
    EXPECT_EQ(list.triangleCount(), 8u);
}

class RenderWalk : public testing_support::EngineTest {
protected:
    std::vector<std::string> order;
    Marker& marker(GameObject& o, Rect r) {
        auto& m = o.addComponent<Marker>();
        m.order = &order;
        m.setRect(r);
        return m;
    }
};

TEST_F(RenderWalk, DrawsInHierarchyOrderAndSkipsInactiveAndHiddenCanvases) {
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto a = GameObject::create("A", screen.get());
    auto a1 = GameObject::create("A1", a.get());
    auto b = GameObject::create("B", screen.get());
    auto off = GameObject::create("Off", screen.get());
    auto hidden = GameObject::create("Hidden");
    auto& hiddenCanvas = hidden->addComponent<Canvas>();
    auto h1 = GameObject::create("H1", hidden.get());
    for (auto* o : {a.get(), a1.get(), b.get(), off.get(), h1.get()}) marker(*o, {0, 0, 100, 100});
    off->setActive(false);
    hiddenCanvas.setEnabled(false);
    b->setAsFirstSibling();
    DrawList list;
    Renderer::collect(list);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "A1"}));
    hiddenCanvas.setEnabled(true);
    order.clear();
    Renderer::collect(list);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "A1", "H1"}));
}

TEST_F(RenderWalk, WorldObjectsGoThroughTheCameraAndCanvasesDoNot) {
    auto cam = GameObject::create("Camera");
    cam->addComponent<Camera>().orthographicSize = 10;  // 64 design units a world unit
    cam->setLocalPosition({100, 0, 0});
    auto ship = GameObject::create("Ship");
    ship->setLocalPosition({101, 1, 0});
    marker(*ship, {0, 0, 1, 1});
    auto hud = GameObject::create("Hud");
    hud->addComponent<Canvas>();
    marker(*GameObject::create("Bar", hud.get()), {0, 0, 720, 10});
    DrawList list;
    Renderer::collect(list);
    ASSERT_EQ(list.vertices().size(), 8u);
    EXPECT_EQ(list.vertices()[0].pos, (Vec2{360 + 64, 640 + 64}));
    EXPECT_EQ(list.vertices()[2].pos, (Vec2{360 + 128, 640 + 128}));
    EXPECT_EQ(list.vertices()[6].pos, (Vec2{720, 10}));
    EXPECT_EQ(Renderer::topmostAt({360 + 100, 640 + 100}), ship->getComponent<Marker>());
}

TEST_F(RenderWalk, HitsFindTheTopmostAndRespectMasksAndGroups) {
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto back = GameObject::create("Back", screen.get());
    marker(*back, {0, 0, 720, 1280});
    auto view = GameObject::create("View", screen.get());
    view->addComponent<RectMask>();
    marker(*view, {100, 100, 200, 200}).raycastTarget = false;
    auto row = GameObject::create("Row", view.get());
    auto& rowMark = marker(*row, {100, 100, 500, 50});  // sticks out of the mask to the right
    auto glass = GameObject::create("Glass", screen.get());
    glass->addComponent<CanvasGroup>().blocksRaycasts = false;
    marker(*glass, {0, 0, 720, 1280});
    DrawList list;
    Renderer::collect(list);
    EXPECT_EQ(Renderer::topmostAt({150, 120}), &rowMark);
    EXPECT_EQ(Renderer::topmostAt({500, 120}), back->getComponent<Marker>()) << "clipped by the mask";
    EXPECT_EQ(Renderer::hitsAt({150, 120}).size(), 2u);
    glass->getComponent<CanvasGroup>()->blocksRaycasts = true;
    Renderer::collect(list);
    EXPECT_EQ(Renderer::topmostAt({150, 120}), glass->getComponent<Marker>());
}

// A message layer raised over the scenes stays on top of a screen loaded after its own, keeps its place's fade and
// takes the hits there.
TEST_F(RenderWalk, ACanvasRaisedOverScenesDrawsAndTakesHitsAfterLaterRoots) {
    auto ui = GameObject::create("Ui");
    ui->addComponent<Canvas>();
    ui->addComponent<CanvasGroup>().alpha = 0.5f;
    auto page = GameObject::create("Page", ui.get());
    marker(*page, {0, 0, 720, 1280});
    auto system = GameObject::create("System", ui.get());
    system->addComponent<Canvas>().overScenes = true;
    auto& message = marker(*GameObject::create("Message", system.get()), {100, 500, 500, 200});
    auto cutscene = GameObject::create("Cutscene");
    cutscene->addComponent<Canvas>();
    auto& cover = marker(*GameObject::create("Cover", cutscene.get()), {0, 0, 720, 1280});
    DrawList list;
    Renderer::collect(list);
    EXPECT_EQ(order, (std::vector<std::string>{"Page", "Cover", "Message"}));
    EXPECT_EQ(Renderer::topmostAt({300, 600}), &message);
    EXPECT_EQ(Renderer::topmostAt({300, 100}), &cover);
    EXPECT_EQ(list.vertices().back().color.a, 128) << "the fade of its place";
    system->setActive(false);
    order.clear();
    Renderer::collect(list);
    EXPECT_EQ(order, (std::vector<std::string>{"Page", "Cover"}));
}

// The renderer asks for the cameras every frame: they come by depth, then in scene and hierarchy order, and only
// while they are enabled on an active object that is not destroyed.
TEST_F(RenderWalk, CamerasComeByDepthThenHierarchyWhileActive) {
    auto rig = GameObject::create("Rig");
    auto back = GameObject::create("Back", rig.get());
    auto front = GameObject::create("Front");
    auto late = GameObject::create("Late", rig.get());
    auto& b = back->addComponent<Camera>();
    auto& f = front->addComponent<Camera>();
    auto& l = late->addComponent<Camera>();
    f.depth = 1;
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&b, &l, &f}));
    EXPECT_EQ(Camera::main(), &b) << "the first in hierarchy order, whatever its depth";
    late->setAsFirstSibling();
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&l, &b, &f}));
    b.setEnabled(false);
    rig->setActive(false);
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&f}));
    rig->setActive(true);
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&l, &f}));
    b.setEnabled(true);
    front->destroy();
    frames(1);
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&l, &b}));
    auto added = GameObject::create("Added", late.get());
    auto& a = added->addComponent<Camera>();
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&l, &a, &b}));
}

}  // namespace draw_list_test
