#include "engine/scene/FrameClock.h"

#include <chrono>
#include <vector>

namespace engine {

namespace {
struct State {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int texts = 0;
    int heldBack = 0;
    bool inFrame = false;
    std::vector<std::function<bool()>> spare;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void FrameClock::startFrame() {
    S().start = std::chrono::steady_clock::now();
    S().texts = 0;
    S().heldBack = 0;
    S().inFrame = true;
}

void FrameClock::endFrame() { S().inFrame = false; }

double FrameClock::elapsedMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - S().start).count();
}

bool FrameClock::mayLayOutText() {
    auto& s = S();
    if (s.inFrame && s.texts >= kTextsAlways && elapsedMs() >= kTextBudgetMs) {
        ++s.heldBack;
        return false;
    }
    ++s.texts;
    return true;
}

int FrameClock::textsHeldBack() { return S().heldBack; }

void FrameClock::whenSpare(std::function<bool()> piece) { S().spare.push_back(std::move(piece)); }

void FrameClock::useSpareTime() {
    auto& s = S();
    bool more = true;
    while (more && (!s.inFrame || elapsedMs() < kSpareMs)) {
        more = false;
        for (size_t i = 0; i < s.spare.size(); ++i) more = s.spare[i]() || more;
    }
}

}  // namespace engine
