#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "Unit.h"

// The figures of the game: heroes and captains as paper dolls (shared SVG parts on one shared skeleton, varied by
// palette, hair, hat and weapon), monsters, bosses and familiars as a glyph on a small skeleton, the ships, and the
// effects. Each is one row of a table in content/figures; the packer dresses the rig of the row with its parts and
// writes the skeleton file, the parts atlas and the thumbnails.
namespace packer {

/// Adds the figures bundle when content/figures/figures.tsv exists.
void planFigures(const std::filesystem::path& content, const std::vector<std::string>& files, std::vector<Unit>& units);

}  // namespace packer
