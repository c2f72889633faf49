/*
 * Holds the layer names in a list whose index is the layer number, and turns names into numbers
 * and bit masks. `define` replaces the whole list, so numbers and masks taken earlier may no
 * longer match.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string>& layerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void Layers::define(std::vector<std::string> names) {
    // A mask has 32 bits, so names past the first 32 are dropped; this also keeps the shift in
    // `mask` within range.
    if (names.size() > 32) {
        Log::e("[Layers] {} layer names given; only 32 layers exist", names.size());
        names.resize(32);
    }
    if (names.empty()) names.push_back("Default");
    layerNames() = std::move(names);
}

int Layers::nameToLayer(std::string_view name) {
    auto& t = layerNames();
    // Of two equal names, the lower layer wins.
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return static_cast<int>(i);
    Log::e("[Layers] no layer named {}", name);
    return -1;
}

std::string Layers::layerToName(int layer) {
    auto& t = layerNames();
    return layer >= 0 && static_cast<size_t>(layer) < t.size() ? t[static_cast<size_t>(layer)] : std::string();
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // Unknown names add no bit. Names at layers 0 and 3 give 1 | 8 = 9.
    for (auto n : names)
        if (int l = nameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

}  // namespace engine
