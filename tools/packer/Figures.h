#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Raster.h"
#include "Unit.h"

// The figures of the game: heroes and captains as paper dolls (shared SVG parts on one shared skeleton, varied by
// palette, hair, hat and weapon), monsters, bosses and familiars as a glyph on a small skeleton, the ships, and the
// effects. Each is one row of a table in content/figures; the packer dresses the rig of the row with its parts and
// writes the skeleton file, the parts atlas and the thumbnails.
namespace packer {

/// A sprite of the icon table that goes into an atlas the figures make (the atlas of their thumbnails), so that the
/// one atlas holds both: its name, the character it stands for, and how it is drawn.
struct FigureAtlasIcon {
    std::string atlas, sprite;
    char32_t code = 0;
    std::function<Picture()> draw;
};

/// What the icon table adds to the figures' atlases: the sprites, the table rows they come from and the files they
/// are drawn with, which decide together when the figures are made again.
struct FigureAtlasIcons {
    std::vector<FigureAtlasIcon> icons;
    std::string rows;
    std::vector<Input> inputs;
};

/// The atlases that the figures' thumbnails go into.
std::set<std::string> figureThumbnailAtlases(const std::filesystem::path& content);

/// Adds the figures bundle when content/figures/figures.tsv exists.
void planFigures(const std::filesystem::path& content, const std::vector<std::string>& files, std::vector<Unit>& units,
                 FigureAtlasIcons icons = {});

}  // namespace packer
