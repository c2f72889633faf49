// Skeleton figures: the time and the poses of a full battle's figures in one frame, without drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Skeleton.h"

using namespace engine;

namespace {
/// A paper doll of 16 bones in a chain of limbs, one slot each, and an idle loop that keys every bone.
std::shared_ptr<const SkeletonData> doll() {
    std::string bones = R"({"name": "root"})", slots, skin, keys;
    for (int i = 1; i < 16; ++i) {
        // Every fourth bone starts a new limb at the root: b1, b5, b9 and b13 hang from it, and
        // the others from the bone before them, so b4's transform depends on b3, b2 and b1.
        std::string n = "b" + std::to_string(i), parent = i % 4 == 1 ? "root" : "b" + std::to_string(i - 1);
        bones += R"(, {"name": ")" + n + R"(", "parent": ")" + parent + R"(", "x": 3, "y": 5})";
        slots += std::string(slots.empty() ? "" : ", ") + R"({"name": ")" + n + R"(", "bone": ")" + n +
                 R"(", "attachment": ")" + n + R"("})";
        skin += std::string(skin.empty() ? "" : ", ") + "\"" + n + "\": {\"" + n + R"(": {"width": 10, "height": 10}})";
        // The last key repeats the angle of the first, so the loop closes without a jump.
        keys += std::string(keys.empty() ? "" : ", ") + "\"" + n +
                R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20, "curve": [0.3, 0, 0.7, 1]},
                                 {"time": 1, "angle": 0}], "translate": [{"time": 0}, {"time": 0.5, "y": 2}, {"time": 1}]})";
    }
    std::string text = R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" + skin +
                       R"(}}, "events": {"step": {}}, "animations": {"idle": {"bones": {)" + keys +
                       R"(}, "events": [{"time": 0.5, "name": "step"}]}}})";
    return SkeletonData::parse(text, "doll.json");
}
}  // namespace

// One iteration is one game frame for 40 figures. They share the skeleton data, while each has its
// own pose and its own tracks.
static void BM_FiguresPosed(benchmark::State& state) {
    auto data = doll();
    struct Figure {
        Skeleton skeleton;
        std::shared_ptr<AnimationState> tracks;
    };
    std::vector<Figure> figures;
    for (int i = 0; i < 40; ++i) {
        figures.push_back({Skeleton(data), std::make_shared<AnimationState>(data)});
        // The offsets spread the figures over the loop: figure 10 starts at 0.13 s and figure 39
        // at 0.507 s, so they don't all sample the same moment.
        figures.back().tracks->setAnimation(0, "idle", true).trackTime = 0.013f * static_cast<float>(i);
    }
    for (auto _ : state) {
        for (auto& f : figures) {
            // The order matters: the time moves on first, the pose is then taken at that time, and
            // the world transforms come last because they are derived from the pose.
            f.tracks->update(1.f / 60);
            f.tracks->apply(f.skeleton);
            f.skeleton.updateWorldTransform();
        }
        // Reading a result keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(figures.front().skeleton.bones().back().worldX);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FiguresPosed)->Unit(benchmark::kMicrosecond);
