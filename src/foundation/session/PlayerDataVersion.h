#pragma once

#include <cstdint>

namespace foundation {

/// Moves whenever what the game holds of the player may have changed: around the handlers of every reply of the
/// servers, answered or failed, and at every sign-out. What is made from the player's data may be kept as long as it
/// stands still.
class PlayerDataVersion {
public:
    static uint64_t current() { return _version; }
    static void bump() { ++_version; }

private:
    static inline uint64_t _version = 0;
};

}  // namespace foundation
