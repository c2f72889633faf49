/*
 * Lays pictures out in rows on texture pages, copies them into one sheet per page and returns the
 * sheets as PNG with a table of where the pictures went. pack() sorts the item indices once, tries
 * page sizes through packPage() until what is left fits, and goes round again with the leftovers.
 * packPage() writes positions straight into the shared items, so the last trial made for a page is
 * the one that counts.
 */
#include "AtlasBuilder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace packer {
namespace {
// Gap in pixels between neighbours and along the page edges: a picture 60 wide just fills a page
// 64 wide.
constexpr int kPadding = 2;

/// Shelf packing of the given items (in height order) onto one page of `side` pixels; gives the items placed.
std::vector<size_t> packPage(std::vector<AtlasBuilder::Item>& items, const std::vector<size_t>& order, int width,
                             int height) {
    std::vector<size_t> placed;
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        auto& item = items[i];
        int w = item.picture.width, h = item.picture.height;
        // Too big for this page size even when it is empty. Passing this test also means that an
        // item at the start of a shelf does not wrap, so a wrap follows a shelf that holds
        // something.
        if (w + 2 * kPadding > width || h + 2 * kPadding > height) continue;
        if (x + w + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        // Skipping rather than stopping lets a lower picture later in the order still use this
        // shelf.
        if (y + h + kPadding > height) continue;
        item.region.x = x;
        item.region.y = y;
        item.region.w = w;
        item.region.h = h;
        x += w + kPadding;
        shelf = std::max(shelf, h);
        placed.push_back(i);
    }
    return placed;
}
}  // namespace

AtlasBuilder::Result AtlasBuilder::pack(const std::string& name, const std::string& pagePrefix, bool point, float scale,
                                        int maxPage) {
    Result result;
    result.record.name = name;
    result.record.point = point;
    result.record.scale = scale;
    std::vector<size_t> left(_items.size());
    std::iota(left.begin(), left.end(), 0);
    // The name settles ties, because std::sort does not keep equal items in the order they were
    // added.
    std::sort(left.begin(), left.end(), [&](size_t a, size_t b) {
        if (_items[a].group != _items[b].group) return _items[a].group < _items[b].group;
        if (_items[a].picture.height != _items[b].picture.height)
            return _items[a].picture.height > _items[b].picture.height;
        return _items[a].region.name < _items[b].region.name;
    });
    // Guarantees progress below: the first item left fits at the top corner of an empty largest
    // page, so each round places something and the loop ends.
    for (size_t i : left)
        if (_items[i].picture.width + 2 * kPadding > maxPage || _items[i].picture.height + 2 * kPadding > maxPage)
            throw std::runtime_error("the picture " + _items[i].region.name + " is larger than an atlas page");

    int page = 0;
    while (!left.empty()) {
        // The smallest page (sides powers of two, one at most twice the other) that takes everything left, or the
        // largest page and the rest on the next.
        std::vector<std::pair<int, int>> sizes;
        for (int w = 64; w <= maxPage; w *= 2)
            for (int h : {w / 2, w, w * 2})
                if (h >= 64 && h <= maxPage) sizes.emplace_back(w, h);
        std::sort(sizes.begin(), sizes.end(), [](auto& a, auto& b) {
            return a.first * a.second != b.first * b.second ? a.first * a.second < b.first * b.second
                                                            : a.first > b.first;
        });
        std::vector<size_t> placed;
        int width = maxPage, height = maxPage;
        for (auto [w, h] : sizes) {
            placed = packPage(_items, left, w, h);
            width = w;
            height = h;
            if (placed.size() == left.size()) break;
        }
        // The trials stop at powers of two: with a maxPage of 3000 the last is 2048 by 2048.
        // Packing again at the full size also leaves the items with positions that match the page
        // drawn.
        if (placed.size() != left.size()) {
            width = height = maxPage;
            placed = packPage(_items, left, width, height);
        }
        Picture sheet(width, height);
        for (size_t i : placed) {
            auto& item = _items[i];
            item.region.page = page;
            drawOver(sheet, item.picture, item.region.x, item.region.y);
            result.record.regions.push_back(item.region);
        }
        std::string entry = pagePrefix + ".page" + std::to_string(page) + ".png";
        result.record.pages.push_back(entry);
        result.pagePngs.push_back(encodePng(sheet));
        std::vector<size_t> rest;
        for (size_t i : left)
            if (std::find(placed.begin(), placed.end(), i) == placed.end()) rest.push_back(i);
        left = std::move(rest);
        ++page;
    }
    // Regions in name order, so that the table does not change when only the packing order does.
    std::sort(result.record.regions.begin(), result.record.regions.end(),
              [](auto& a, auto& b) { return a.name < b.name; });
    return result;
}

}  // namespace packer
