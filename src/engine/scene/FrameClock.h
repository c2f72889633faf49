#pragma once

#include <functional>

namespace engine {

/// The wall-clock time the current frame has taken so far, for work that may wait a frame when the frame is long:
/// a screen full of new texts then comes in over a few frames rather than in one long one.
class FrameClock {
public:
    /// Called by the world as each frame begins and ends. Outside a frame (a draw asked for by hand) nothing waits.
    static void startFrame();
    static void endFrame();
    static double elapsedMs();
    /// Whether one more new text may be laid out in this frame: always the first few, and any while the frame has
    /// worked less than its share; past that the text waits for the next frame. Counts the text when it may.
    static bool mayLayOutText();
    /// How many new texts the latest frame held back for the frames after it.
    static int textsHeldBack();

    /// Work that no frame waits for, done ahead for later frames (what a text shown soon will likely ask for),
    /// waits for a frame with time to spare: `piece` does one piece of it and says whether it did any.
    static void whenSpare(std::function<bool()> piece);
    /// Called by the world once a frame's work is done: while the frame has taken less than kSpareMs, the work
    /// waiting for spare time goes on, piece by piece. Outside a frame all of it is done.
    static void useSpareTime();

    static constexpr int kTextsAlways = 4;
    static constexpr double kTextBudgetMs = 8;
    static constexpr double kSpareMs = 0.5;
};

}  // namespace engine
