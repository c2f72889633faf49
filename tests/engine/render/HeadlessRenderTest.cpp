#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/PictureRows.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace headless_render_test {

using namespace engine;

namespace {
class SpriteGraphic : public Graphic {
    COMPONENT(SpriteGraphic)
public:
    Sprite sprite;
    bool sliced = false;
    void draw(DrawList& list) override { list.sprite(sprite, world(), rect(), color, sliced); }
};

struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    /// The pixel at design point (x, y), y up.
    std::array<int, 4> at(float x, float y) const {
        Vec2 p = Screen::toPixels({x, y});
        size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};
}  // namespace

class HeadlessRender : public testing_support::EngineTest {
protected:
    Pixels grab() {
        Pixels p;
        p.rgba = Renderer::readPixels(p.w, p.h);
        return p;
    }
};

TEST_F(HeadlessRender, DrawsTheSceneWithColoursAlphaClipAndSprites) {
    openScreen();
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto red = GameObject::create("Red", screen.get());
    red->addComponent<SolidRect>().color = Color::hex(0xff0000);
    red->getComponent<SolidRect>()->setRect({0, 0, 360, 640});  // the lower-left quarter
    auto faded = GameObject::create("Faded", screen.get());
    faded->addComponent<CanvasGroup>().alpha = 0.5f;
    auto& white = faded->addComponent<SolidRect>();
    white.setRect({360, 0, 360, 640});
    // A checker of four squares (blue top-left), stretched over the top half and clipped to its left half by a mask.
    std::vector<uint8_t> checker(16 * 16 * 4, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool blue = (x < 8) == (y < 8);
            uint8_t* px = &checker[static_cast<size_t>(y * 16 + x) * 4];
            px[0] = 0, px[1] = blue ? 0 : 255, px[2] = blue ? 255 : 0;
        }
    auto tex = Texture::create(16, 16, checker);
    auto mask = GameObject::create("Mask", screen.get());
    mask->addComponent<RectMask>();
    mask->addComponent<SolidRect>().setRect({0, 640, 360, 640});
    mask->getComponent<SolidRect>()->color = Color{0, 0, 0, 0};
    auto icon = GameObject::create("Icon", mask.get());
    auto& sg = icon->addComponent<SpriteGraphic>();
    sg.sprite.texture = tex;
    sg.sprite.region = {0, 0, 16, 16};
    sg.setRect({0, 640, 720, 640});
    frames(1);

    Pixels p = grab();
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);
    EXPECT_EQ(p.at(100, 100), (std::array<int, 4>{255, 0, 0, 255}));
    auto half = p.at(500, 100);  // white at half alpha over the well colour #0e1326
    EXPECT_NEAR(half[0], (255 + 0x0e) / 2, 2);
    EXPECT_NEAR(half[2], (255 + 0x26) / 2, 2);
    EXPECT_EQ(p.at(100, 1200), (std::array<int, 4>{0, 0, 255, 255})) << "top-left texel is blue";
    EXPECT_EQ(p.at(100, 700), (std::array<int, 4>{0, 255, 0, 255})) << "bottom-left texel is green";
    EXPECT_EQ(p.at(500, 1200), (std::array<int, 4>{0x0e, 0x13, 0x26, 255})) << "clipped by the mask";

    // Hidden: an inactive object and a disabled canvas draw nothing.
    red->setActive(false);
    frames(1);
    EXPECT_EQ(grab().at(100, 100), (std::array<int, 4>{0x0e, 0x13, 0x26, 255}));
    screen->getComponent<Canvas>()->setEnabled(false);
    frames(1);
    EXPECT_EQ(grab().at(500, 100), (std::array<int, 4>{0x0e, 0x13, 0x26, 255}));

    testing_support::TempFolder folder("capture");
    auto path = folder / "capture.png";
    EXPECT_TRUE(Renderer::capture(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

// The world's light dims what lies in the world, the stage under the screens, and leaves the screens as they are.
TEST_F(HeadlessRender, TheWorldsLightDimsTheWorldAndNotTheScreens) {
    openScreen();
    auto ground = GameObject::create("Ground");
    auto& lit = ground->addComponent<SolidRect>();
    lit.color = Color::hex(0xffffff);
    lit.setRect({0, 0, 720, 1280});
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto panel = GameObject::create("Panel", screen.get());
    panel->addComponent<SolidRect>().color = Color::hex(0xffffff);
    panel->getComponent<SolidRect>()->setRect({0, 0, 360, 1280});
    frames(1);
    EXPECT_EQ(grab().at(600, 600), (std::array<int, 4>{255, 255, 255, 255})) << "in full light as drawn";
    Lighting::globalIntensity = 0.25f;
    frames(1);
    Pixels p = grab();
    Lighting::globalIntensity = 1;
    auto dimmed = p.at(600, 600);
    EXPECT_NEAR(dimmed[0], 64, 2) << "a quarter of the light";
    EXPECT_NEAR(dimmed[2], 64, 2);
    EXPECT_EQ(p.at(100, 600), (std::array<int, 4>{255, 255, 255, 255})) << "the screen keeps its colour";
}

// A packed page is decoded when first drawn and lets its pixels go once the renderer holds its copy; the copies of
// pages not drawn lately go past the budget, the least recently drawn first, and a page drawn again is decoded
// again and looks the same.
// The frame list keeps the storage of a large frame while such frames go on, and gives it back once half a second of
// frames needs far less (a content's page closed over the stage).
TEST_F(HeadlessRender, TheFrameListGivesBackALargeFramesStorageOnceFramesNeedLess) {
    openScreen();
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto page = GameObject::create("Page", screen.get());
    for (int i = 0; i < 3000; ++i)
        GameObject::create("Cell", page.get())
            ->addComponent<SolidRect>()
            .setRect({static_cast<float>(i % 60) * 12, static_cast<float>(i / 60) * 12, 10, 10});
    GameObject::create("Corner", screen.get())->addComponent<SolidRect>().setRect({0, 1200, 10, 10});
    frames(2);
    size_t large = Renderer::lastFrame().vertices().capacity();
    ASSERT_GE(large, 12000u);
    page->setActive(false);
    frames(10);
    EXPECT_EQ(Renderer::lastFrame().vertices().capacity(), large) << "a moment of small frames keeps it";
    frames(30);
    EXPECT_LT(Renderer::lastFrame().vertices().capacity(), large / 8);
    EXPECT_FALSE(Renderer::lastFrame().vertices().empty()) << "the frame still draws what shows";
}

TEST_F(HeadlessRender, PagesAreDecodedWhenDrawnAndTheirCopiesStayWithinTheBudget) {
    openScreen();
    constexpr int kSide = 1024;  // 4 MB a page: four of them pass the budget
    std::vector<int> made(5, 0);
    std::vector<TextureRef> pages;
    for (int i = 0; i < 5; ++i)
        pages.push_back(Texture::deferred(kSide, kSide, [&made, i] {
            ++made[static_cast<size_t>(i)];
            std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4, 255);
            for (size_t p = 0; p < px.size(); p += 4) px[p + 1] = static_cast<uint8_t>(i * 50);
            return px;
        }));
    EXPECT_FALSE(pages[0]->hasPixels()) << "nothing is decoded before it is needed";
    EXPECT_EQ(pages[0]->width(), kSide);

    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    for (int i = 0; i < 5; ++i) {
        auto icon = GameObject::create("Page" + std::to_string(i), screen.get());
        auto& sg = icon->addComponent<SpriteGraphic>();
        sg.sprite.texture = pages[static_cast<size_t>(i)];
        sg.sprite.region = {0, 0, kSide, kSide};  // all of it, so that the renderer holds it whole
        sg.setRect({static_cast<float>(i) * 100, 0, 100, 100});
    }
    auto show = [&](std::vector<int> which) {
        for (int i = 0; i < 5; ++i)
            screen->children()[static_cast<size_t>(i)]->setActive(std::count(which.begin(), which.end(), i) > 0);
        frames(2);
    };
    show({0});
    EXPECT_EQ(made, (std::vector<int>{1, 0, 0, 0, 0})) << "the drawn page once, the hidden ones never";
    EXPECT_FALSE(pages[0]->hasPixels()) << "the renderer's copy is all that is kept";
    EXPECT_EQ(grab().at(50, 50), (std::array<int, 4>{255, 0, 255, 255}));

    // Three more pages pass the budget: the copy of the page drawn longest ago goes, those drawn now stay.
    show({1, 2, 3});
    show({4});
    show({0, 1, 2, 3, 4});
    EXPECT_EQ(made[0], 2) << "the oldest copy went and was made again";
    EXPECT_EQ(made[1] + made[2] + made[3], 4) << "one of the next oldest went to fit the fifth page";
    EXPECT_EQ(made[4], 1);
    Pixels p = grab();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.at(static_cast<float>(i) * 100 + 50, 50), (std::array<int, 4>{255, i * 50, 255, 255}))
            << "page " << i;
}

namespace {
/// A picture of varied pixels, partly transparent, with an opaque square (filtered when stretched) at 256..400.
std::vector<uint8_t> noisePicture(int side, uint32_t seed) {
    std::vector<uint8_t> px(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    uint32_t state = seed;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 4; ++c) {
                state = state * 1664525u + 1013904223u;
                p[c] = static_cast<uint8_t>(state >> 24);
            }
            if (x >= 256 && x < 400 && y >= 256 && y < 400) p[3] = 255;
        }
    return px;
}

struct Placed {
    Rect region;          // in page pixels
    Rect rect;            // where it goes, in design units
    float angle = 0;      // turned about its object's origin, in degrees
    Vec3 scale{1, 1, 1};  // a negative side mirrors it
    Color color = Color::hex(0xffffff);
    SliceBorder border;
};
}  // namespace

// The software renderer holds a large page only in the parts that frames draw. Drawn from those, every kind of draw
// looks as it does drawn from the whole page: copies at their size, stretched (filtered where opaque), turned and
// mirrored triangles, nine slices, tints, regions across the tiles' edges and at the page's edge, and regions that
// overlap others drawn in the same frame.
TEST_F(HeadlessRender, APageHeldInPartsDrawsAsTheWholePage) {
    openScreen();
    constexpr int kSide = 1024;
    std::vector<int> made(1, 0);
    auto page = Texture::deferred(kSide, kSide, [&made] {
        ++made[0];
        return noisePicture(kSide, 7);
    });
    std::vector<Placed> placed = {
        {{60, 60, 10, 10}, {10, 10, 10, 10}},                                        // across a tile's corner
        {{2, 2, 100, 100}, {30, 10, 300, 300}, 0, {1, 1, 1}, Color{1, 1, 1, 0.6f}},  // stretched, blended
        {{256, 256, 120, 120}, {340, 10, 370, 370}},                                 // stretched, opaque: filtered
        {{900, 900, 122, 122}, {10, 400, 180, 180}},                                 // at the page's edge
        {{500, 100, 80, 150}, {300, 500, 80, 150}, 30},                              // turned: triangles
        {{130, 700, 90, 60}, {500, 450, 90, 60}, 0, {-1, 1, 1}},                     // mirrored
        {{130, 700, 90, 60}, {400, 700, 120, 90}, -50, {-1.5f, 1, 1}, Color{1, 0.5f, 0.2f, 0.8f}},
        {{300, 600, 100, 100}, {20, 700, 330, 210}, 0, {1, 1, 1}, Color::hex(0xffffff), {20, 25, 30, 15}},
        // A small region, then one around it, then the small one again.
        {{130, 130, 20, 20}, {200, 950, 60, 60}, 15},
        {{100, 100, 100, 100}, {300, 950, 150, 150}},
        {{130, 130, 20, 20}, {500, 950, 60, 60}, -15},
        {{700, 40, 300, 40}, {20, 1150, 680, 90}},  // wider than a tile
    };
    // Turned regions all over the page, drawn small: a triangle's texture coordinates carried over to its part
    // must find the same texels wherever the part lies.
    for (int i = 0; i < 48; ++i)
        placed.push_back({{static_cast<float>(37 * i % 800 + 3), static_cast<float>(53 * i % 800 + 3),
                           static_cast<float>(90 + i % 50), static_cast<float>(70 + i % 40)},
                          {static_cast<float>(60 + i % 8 * 85), static_cast<float>(420 + i / 8 * 90), 60, 50},
                          static_cast<float>(10 + i * 7)});
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    for (size_t i = 0; i < placed.size(); ++i) {
        auto& p = placed[i];
        auto icon = GameObject::create("Piece" + std::to_string(i), screen.get());
        icon->setLocalPosition({p.rect.x, p.rect.y, 0});
        icon->setLocalEulerAngles({0, 0, p.angle});
        icon->setLocalScale(p.scale);
        auto& sg = icon->addComponent<SpriteGraphic>();
        sg.sprite.texture = page;
        sg.sprite.region = p.region;
        sg.sprite.border = p.border;
        sg.sliced = p.border.any();
        sg.color = p.color;
        sg.setRect({0, 0, p.rect.w, p.rect.h});
    }
    size_t before = Renderer::heldPictureBytes();
    frames(1);
    Pixels parted = grab();
    size_t held = Renderer::heldPictureBytes() - before;
    EXPECT_EQ(made[0], 1) << "the page is decoded once for all its parts";
    EXPECT_GT(held, 0u);
    EXPECT_LE(held, size_t{kSide} * kSide * 4) << "parts that would overlap past the page's size give way to it";

    Renderer::softwarePartsFrom = 0;
    frames(1);
    Pixels whole = grab();
    EXPECT_EQ(Renderer::heldPictureBytes() - before, size_t{kSide} * kSide * 4) << "now the page is held whole";
    Renderer::softwarePartsFrom = 512;
    ASSERT_EQ(parted.rgba.size(), whole.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < whole.rgba.size(); i += 4) differ += std::memcmp(&whole.rgba[i], &parted.rgba[i], 4) != 0;
    EXPECT_EQ(differ, 0u) << "pixels that differ between the page drawn whole and in parts";
    EXPECT_NE(whole.at(50, 50), whole.at(600, 1250)) << "the pictures are drawn at all";
}

// A page that can give its rows one at a time (a packed page) gives the parts a frame draws from its rows, read once
// and only as far down as the parts reach: its whole pixels are never made on the way, and it draws as the whole page
// does, stretched opaque regions included. A page whose rows fail is drawn from its whole pixels.
TEST_F(HeadlessRender, APageReadRowByRowDrawsAsTheWholePageWithoutMakingIt) {
    openScreen();
    constexpr int kSide = 1024;
    const auto picture = noisePicture(kSide, 11);
    struct Counts {
        int made = 0, reads = 0, lastRow = -1;
    };
    auto pageOf = [&](Counts& c, int failAt) {
        auto page = Texture::deferred(kSide, kSide, [&c, &picture] {
            ++c.made;
            return picture;
        });
        setRowSource(*page, [&c, &picture, failAt](const RowSink& sink) {
            ++c.reads;
            for (int y = 0; y < kSide; ++y) {
                if (y == failAt) return false;
                c.lastRow = y;
                if (!sink(y, picture.data() + static_cast<size_t>(y) * kSide * 4)) break;
            }
            return true;
        });
        return page;
    };
    const std::vector<Placed> placed = {
        {{60, 60, 10, 10}, {10, 10, 10, 10}},                                        // across a tile's corner
        {{2, 2, 100, 100}, {30, 10, 300, 300}, 0, {1, 1, 1}, Color{1, 1, 1, 0.6f}},  // stretched, blended
        {{256, 256, 120, 120}, {340, 10, 370, 370}},                                 // stretched, opaque
        {{500, 100, 80, 150}, {300, 500, 80, 150}, 30},                              // turned: triangles
        {{300, 400, 100, 100}, {20, 700, 330, 210}, 0, {1, 1, 1}, Color::hex(0xffffff), {20, 25, 30, 15}},
        {{700, 40, 300, 40}, {20, 1150, 680, 90}},  // wider than a tile
    };
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    std::vector<SpriteGraphic*> pieces;
    for (size_t i = 0; i < placed.size(); ++i) {
        auto& p = placed[i];
        auto icon = GameObject::create("Piece" + std::to_string(i), screen.get());
        icon->setLocalPosition({p.rect.x, p.rect.y, 0});
        icon->setLocalEulerAngles({0, 0, p.angle});
        icon->setLocalScale(p.scale);
        auto& sg = icon->addComponent<SpriteGraphic>();
        sg.sprite.region = p.region;
        sg.sprite.border = p.border;
        sg.sliced = p.border.any();
        sg.color = p.color;
        sg.setRect({0, 0, p.rect.w, p.rect.h});
        pieces.push_back(&sg);
    }
    auto drawFrom = [&](const TextureRef& page) {
        for (auto* sg : pieces) sg->sprite.texture = page;
        frames(1);
        return grab();
    };
    Counts byRows;
    auto rowPage = pageOf(byRows, -1);
    Pixels fromRows = drawFrom(rowPage);
    EXPECT_EQ(byRows.made, 0) << "the whole page is never made";
    EXPECT_EQ(byRows.reads, 1) << "its rows are read once for all its parts";
    EXPECT_LT(byRows.lastRow, 640) << "and no further down than the parts reach";
    EXPECT_FALSE(rowPage->hasPixels());

    Counts failing;
    Pixels fromPixels = drawFrom(pageOf(failing, 300));
    EXPECT_EQ(failing.reads, 1);
    EXPECT_EQ(failing.made, 1) << "rows that fail give way to the whole page";

    Counts whole;
    Renderer::softwarePartsFrom = 0;
    Pixels fromWhole = drawFrom(pageOf(whole, -1));
    Renderer::softwarePartsFrom = 512;
    for (const Pixels* p : {&fromRows, &fromPixels}) {
        ASSERT_EQ(p->rgba.size(), fromWhole.rgba.size());
        size_t differ = 0;
        for (size_t i = 0; i < p->rgba.size(); i += 4) differ += std::memcmp(&p->rgba[i], &fromWhole.rgba[i], 4) != 0;
        EXPECT_EQ(differ, 0u) << "pixels that differ from the page drawn whole";
    }
    EXPECT_NE(fromWhole.at(50, 50), fromWhole.at(600, 1250)) << "the pictures are drawn at all";
}

// A picture held in parts that changes (a shared page of texts takes a new text) is drawn changed: the parts the
// change touches are copied again. A picture whose size changes starts its parts afresh.
TEST_F(HeadlessRender, PartsOfAChangedPictureAreCopiedAgain) {
    openScreen();
    constexpr int kSide = 512;
    std::vector<uint8_t> red(static_cast<size_t>(kSide) * kSide * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto page = Texture::create(kSide, kSide, red);
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto left = GameObject::create("Left", screen.get());
    auto& a = left->addComponent<SpriteGraphic>();
    a.sprite.texture = page;
    a.sprite.region = {100, 100, 50, 50};
    a.setRect({0, 0, 100, 100});
    auto right = GameObject::create("Right", screen.get());
    auto& b = right->addComponent<SpriteGraphic>();
    b.sprite.texture = page;
    b.sprite.region = {400, 400, 50, 50};
    b.setRect({200, 0, 100, 100});
    size_t before = Renderer::heldPictureBytes();
    frames(1);
    EXPECT_EQ(grab().at(50, 50), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_LT(Renderer::heldPictureBytes() - before, size_t{kSide} * kSide * 4 / 4) << "two small parts";

    // Green into a corner of the first region only: the part that holds it shows it, the other stays red.
    std::vector<uint8_t> green(20 * 20 * 4, 0);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    page->updateRegion(100, 100, 20, 20, green);
    frames(1);
    Pixels p = grab();
    EXPECT_EQ(p.at(10, 90), (std::array<int, 4>{0, 255, 0, 255})) << "the changed corner, at the top-left";
    EXPECT_EQ(p.at(80, 20), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(p.at(250, 50), (std::array<int, 4>{255, 0, 0, 255}));

    // Half the size, all blue: held whole now, since its sides fall under the size held in parts.
    std::vector<uint8_t> blue(static_cast<size_t>(kSide / 2) * (kSide / 2) * 4, 0);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    page->update(kSide / 2, kSide / 2, blue);
    a.sprite.region = {10, 10, 50, 50};
    right->setActive(false);
    frames(1);
    EXPECT_EQ(grab().at(50, 50), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Renderer::heldPictureBytes() - before, size_t{kSide / 2} * (kSide / 2) * 4) << "the parts went";
}

// A picture kept alive (by a cache, say) keeps the renderer's copy while nothing draws it; after a scene is unloaded
// the copies of pictures the next frame does not draw go, and one drawn again is copied again.
TEST_F(HeadlessRender, AfterAnUnloadTheCopiesOfPicturesNoLongerDrawnGo) {
    openScreen();
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto picture = [&](const char* name, int side, Rect at) {
        std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 200);
        auto tex = Texture::create(side, side, rgba);
        auto& sg = GameObject::create(name, screen.get())->addComponent<SpriteGraphic>();
        sg.sprite.texture = tex;
        sg.sprite.region = {0, 0, static_cast<float>(side), static_cast<float>(side)};
        sg.setRect(at);
        return tex;
    };
    size_t before = Renderer::heldPictureBytes();
    auto kept = picture("Kept", 64, {0, 0, 100, 100});
    auto gone = picture("Gone", 32, {200, 200, 100, 100});
    frames(1);
    const size_t both = size_t{64} * 64 * 4 + size_t{32} * 32 * 4;
    ASSERT_EQ(Renderer::heldPictureBytes() - before, both);
    World::findObject("Gone")->setActive(false);
    frames(2);
    EXPECT_EQ(Renderer::heldPictureBytes() - before, both) << "within the budget a picture not drawn stays copied";
    World::unloadUnusedAssets();
    EXPECT_EQ(Renderer::heldPictureBytes() - before, both) << "nothing goes before the next frame is drawn";
    frames(1);
    EXPECT_EQ(Renderer::heldPictureBytes() - before, size_t{64} * 64 * 4) << "only the picture still drawn is held";
    screen->find("Gone")->setActive(true);
    frames(1);
    EXPECT_EQ(Renderer::heldPictureBytes() - before, both) << "drawn again, copied again";
}

}  // namespace headless_render_test
