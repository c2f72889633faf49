/*
 * Times the current frame and rations work by it: `startFrame` resets the clock and counters,
 * `mayLayOutText` grants or refuses texts, and `useSpareTime` runs queued pieces in what is left.
 * All share one unlocked state, so calls belong on one thread.
 */
#include "engine/scene/FrameClock.h"

#include <chrono>
#include <vector>

namespace engine {

namespace {
struct FrameClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int texts = 0;
    int heldBack = 0;
    bool inFrame = false;
    std::vector<std::function<bool()>> spare;
};
FrameClockState& frameClockState() {
    static FrameClockState s;
    return s;
}
}  // namespace

void FrameClock::startFrame() {
    frameClockState().start = std::chrono::steady_clock::now();
    frameClockState().texts = 0;
    frameClockState().heldBack = 0;
    frameClockState().inFrame = true;
}

void FrameClock::endFrame() { frameClockState().inFrame = false; }

double FrameClock::elapsedMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameClockState().start)
        .count();
}

bool FrameClock::mayLayOutText() {
    auto& s = frameClockState();
    // With 4 texts counted, a fifth is refused at 9 ms but granted at 7 ms.
    if (s.inFrame && s.texts >= kTextsAlways && elapsedMs() >= kTextBudgetMs) {
        ++s.heldBack;
        return false;
    }
    ++s.texts;
    return true;
}

int FrameClock::textsHeldBack() { return frameClockState().heldBack; }

void FrameClock::whenSpare(std::function<bool()> piece) { frameClockState().spare.push_back(std::move(piece)); }

void FrameClock::useSpareTime() {
    auto& s = frameClockState();
    bool more = true;
    while (more && (!s.inFrame || elapsedMs() < kSpareMs)) {
        more = false;
        // The call stands before `|| more`, so every piece gets its turn in a round. The clock is
        // read between rounds only, and a round where no piece did anything ends the loop.
        for (size_t i = 0; i < s.spare.size(); ++i) more = s.spare[i]() || more;
    }
}

}  // namespace engine
