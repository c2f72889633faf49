#pragma once
#include <string>
#include <vector>

#include "Raster.h"
#include "engine/package/AtlasFormat.h"

namespace packer {

/// Collects pictures and packs them onto as few square pages as fit, each at most `maxPage` pixels a side.
class AtlasBuilder {
public:
    struct Item {
        engine::package::RegionRecord region;  // name, pivot, borders and code; the place is filled in by pack()
        Picture picture;
        int group = 0;  // lower groups are packed first, so that a group's pictures share the first pages
    };
    void add(Item item) { _items.push_back(std::move(item)); }
    bool empty() const { return _items.empty(); }

    /// Packs and encodes: the region table and the page pictures as PNG, in page order. Page entry names are
    /// `pagePrefix` followed by ".page<N>.png".
    struct Result {
        engine::package::AtlasRecord record;
        std::vector<std::string> pagePngs;
    };
    Result pack(const std::string& name, const std::string& pagePrefix, bool point, float scale, int maxPage = 2048);

private:
    std::vector<Item> _items;
};

}  // namespace packer
