// Drawing and text: a full screen of cards in the software renderer, and labels cached and laid out afresh.
#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/text/TextEngine.h"

using namespace engine;

namespace {
/// A nine-sliced panel with round corners, as the theme draws cards and buttons.
class Panel : public Graphic {
    COMPONENT(Panel)
public:
    SpriteRef sprite;
    // The sprite is dereferenced unchecked, so it must be assigned before the first draw, as
    // buildHeroList does right after adding the component.
    void draw(DrawList& list) override { list.sprite(*sprite, world(), rect(), color, true); }
};

// Makes a white square whose corners are cut out in the alpha channel alone, so a panel's colour
// can tint it.
SpriteRef roundedPanel(int size, int radius) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // How far the pixel's centre lies beyond the centre of the nearest corner circle, or 0
            // between the corners. With size 48 and radius 16, x = 0 gives 15.5 and x = 24 gives
            // 0.
            float dx = std::max({0.f, radius - x - 0.5f, x + 0.5f - static_cast<float>(size - radius)});
            float dy = std::max({0.f, radius - y - 0.5f, y + 0.5f - static_cast<float>(size - radius)});
            // The half pixel turns the edge into a ramp one pixel wide. At x = 0, y = 24 the
            // result is 16 - 15.5 + 0.5 = 1, opaque; at the corner pixel the distance is about
            // 21.9, which clamps to 0.
            float inside = std::clamp(static_cast<float>(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            px[static_cast<size_t>(y * size + x) * 4 + 3] = static_cast<uint8_t>(255 * inside);
        }
    auto s = Sprite::whole("panel", Texture::create(size, size, px));
    auto r = static_cast<float>(radius);
    // Borders as wide as the radius keep the whole curve inside the corner slices, so stretching a
    // panel leaves its corners round.
    s->border = {r, r, r, r};
    return s;
}

bool openScreen() {
    // The static runs the start once per process; later calls get the same answer, a failure
    // included.
    static bool open = [] {
        AppConfig config;
        config.headless = true;
        return Application::start(config);
    }();
    return open;
}

// The local handle ends with the call, so the returned reference relies on the parent to keep the
// label's object.
Label& addLabel(GameObject& parent, Rect r, std::string text, TextStyle style) {
    auto o = GameObject::create("Label", &parent);
    auto& l = o->addComponent<Label>();
    l.setRect(r);
    l.setStyle(style);
    l.setText(text);
    return l;
}

/// A hero list: sixteen cards with frames, portraits, levels and stars, over a backdrop, with a tab bar.
void buildHeroList() {
    auto panel = roundedPanel(48, 16);
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto& back = GameObject::create("Back", screen.get())->addComponent<SolidRect>();
    back.setRect({0, 0, 720, 1280});
    back.color = Color::hex(0x161c33);
    const uint32_t grades[] = {0x8b95ad, 0x4cb872, 0x3f9bf0, 0xa86bf0, 0xffa62b};
    TextStyle level;
    level.size = 26;
    level.bold = true;
    level.align = TextAlign::Center;
    level.outlineWidth = 2;
    TextStyle small;
    small.size = 18;
    small.align = TextAlign::Center;
    TextStyle icon = small;
    icon.size = 64;
    for (int i = 0; i < 16; ++i) {
        auto card = GameObject::create("Card", screen.get());
        // Four columns, filled row by row: card 5 lands at x = 20 + 172 = 192 and y = 1050 - 215 =
        // 835. The steps leave gaps of 8 and 10 around a card of 164 by 205.
        card->setLocalPosition({20 + static_cast<float>(i % 4) * 172, 1050 - static_cast<float>(i / 4) * 215, 0});
        auto& frame = card->addComponent<Panel>();
        frame.sprite = panel;
        frame.setRect({0, 0, 164, 205});
        frame.color = Color::hex(grades[i % 5]);
        auto& inner = GameObject::create("Inner", card.get())->addComponent<Panel>();
        inner.sprite = panel;
        // An inset of 4 on each side lets the grade's colour show as a frame around the darker
        // inside.
        inner.setRect({4, 4, 156, 197});
        inner.color = Color::hex(0x2f3b69);
        addLabel(*card, {0, 80, 164, 110}, "🧙", icon);
        // The levels run from 220 down to 25, so each card has a level text of its own, while the
        // icons and stars repeat.
        addLabel(*card, {0, 30, 164, 34}, fmt::format("Lv. {}", 220 - i * 13), level);
        addLabel(*card, {0, 6, 164, 24}, "<color=#ffd65c>★★★★</color>", small);
    }
    for (int i = 0; i < 7; ++i) {
        auto tab = GameObject::create("Tab", screen.get());
        tab->setLocalPosition({static_cast<float>(i) * 103, 0, 0});
        auto& f = tab->addComponent<Panel>();
        f.sprite = panel;
        f.setRect({2, 2, 99, 110});
        f.color = Color::hex(0x232c50);
        addLabel(*tab, {0, 8, 103, 30}, "Heroes", small);
    }
}

void BM_FullScreenFrame(benchmark::State& state) {
    if (!openScreen()) {
        state.SkipWithError("no headless screen");
        return;
    }
    World::reset();
    buildHeroList();
    // An untimed first frame takes the work done only once, such as drawing the texts, out of the
    // measurement.
    Application::frame(1.0 / 60);
    for (auto _ : state) Application::frame(1.0 / 60);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    World::reset();
}
BENCHMARK(BM_FullScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_CachedLabel(benchmark::State& state) {
    World::reset();
    auto o = GameObject::create("Label");
    auto& l = o->addComponent<Label>();
    l.setRect({0, 0, 300, 40});
    l.setText("Attack <b>84,120</b> <color=#6fe39a>→ 91,660</color>");
    DrawList list;
    // Drawn once before timing, so the loop measures a label whose text and style stay the same.
    l.draw(list);
    for (auto _ : state) {
        // Without this the list would grow with each iteration.
        list.clear();
        l.draw(list);
    }
    World::reset();
}
BENCHMARK(BM_CachedLabel)->Unit(benchmark::kMicrosecond);

/// A label whose text changes to one shown before: a lookup in the cache of drawn texts.
void BM_LabelTextSeenBefore(benchmark::State& state) {
    World::reset();
    auto o = GameObject::create("Label");
    auto& l = o->addComponent<Label>();
    l.setRect({0, 0, 300, 40});
    const std::string texts[] = {"Attack <b>84,120</b> <color=#6fe39a>→ 91,660</color>",
                                 "Health <b>1.02M</b> <color=#6fe39a>→ 1.11M</color>"};
    DrawList list;
    // Both texts are drawn once here, so the timed loop never meets a new one.
    for (auto& t : texts) {
        l.setText(t);
        l.draw(list);
    }
    int n = 0;
    for (auto _ : state) {
        // The index runs 1, 0, 1, 0, so from the second iteration on each call switches to the
        // other text.
        l.setText(texts[++n & 1]);
        list.clear();
        l.draw(list);
    }
    World::reset();
}
BENCHMARK(BM_LabelTextSeenBefore)->Unit(benchmark::kMicrosecond);

void BM_LabelLaidOutAfresh(benchmark::State& state) {
    TextStyle style;
    int n = 0;
    for (auto _ : state) {
        // The counter makes each text of a run new, so no earlier result can be reused.
        std::string text = fmt::format("Attack <b>{}</b> <color=#6fe39a>→ 91,660</color>", ++n);
        benchmark::DoNotOptimize(TextEngine::render({text, &style, Color{}, {300, 40}, 1, -1}));
    }
    // The counter starts again at 1 whenever the library calls this function anew; texts left in
    // the cache would turn that run into lookups.
    TextEngine::clearCache();
}
BENCHMARK(BM_LabelLaidOutAfresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
