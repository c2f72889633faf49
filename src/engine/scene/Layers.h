#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Names of the engine layers (0..31) that objects sit on and cameras choose by (`Camera::cullingMask`). The game
/// names them once at start; layer 0 is "Default".
struct Layers {
    /// Names layers 0, 1, 2, ... in this order.
    static void define(std::vector<std::string> names);
    /// The layer of that name, or -1 with an error line.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    /// The bits of the named layers, for a camera's culling mask.
    static uint32_t mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
