#pragma once
#include <cstdint>

namespace engine {

/// The frame's view of time. `deltaTime` is scaled by `timeScale`; the unscaled values follow the clock.
struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;          // scaled seconds since start
    static inline double unscaledTime = 0;  // real seconds since start
    static inline float timeScale = 1;
    static inline int64_t frameCount = 0;
    /// Frames a second the loop aims at: 30, 45 or 60.
    static inline int targetFrameRate = 60;
    /// Upper bound on one frame's delta, so a stall does not jump the game ahead.
    static inline float maximumDeltaTime = 1.f / 3.f;
};

}  // namespace engine
