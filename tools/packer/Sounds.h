#pragma once
#include <map>
#include <string>

// The game's sounds, made from a recipe and a few numbers: short soft clicks, pops, hits and coins, and a calm tune
// that loops without a seam.
namespace packer {

/// The recipes known; each takes named numbers (`pitch`, `length`, `volume`, ...) with defaults.
bool knownRecipe(const std::string& recipe);
/// A 16-bit mono WAV file. Throws std::invalid_argument naming an unknown parameter.
std::string synthesise(const std::string& recipe, const std::map<std::string, float>& params);

}  // namespace packer
