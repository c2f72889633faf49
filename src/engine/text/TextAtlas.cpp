#include "engine/text/TextAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

constexpr int kPage = TextAtlas::kPageSize;
// Larger texts would leave too much of a page unusable; they keep a texture of their own.
constexpr int kLargestWidth = kPage / 2, kLargestHeight = kPage / 4;

/// Pages are cut into shelves, rows of one height; each shelf keeps the spans of it that are free, in order.
struct Span {
    int x, w;
};
struct Shelf {
    int y, h;
    std::vector<Span> free;
};
struct Page {
    TextAtlas::Pool pool = TextAtlas::Pool::Texts;
    TextureRef texture;
    std::vector<Shelf> shelves;
    int top = 0;  // rows already given to shelves
    int live = 0;
    long long area = 0;
};
struct AtlasState {
    std::vector<std::unique_ptr<Page>> pages;
    std::vector<uint8_t> cell;  // the pixels of one place, gaps included
};
AtlasState& atlasState() {
    // Never destroyed: texts kept by other statics let go of their places after this would have been.
    static auto* s = new AtlasState;
    return *s;
}

void release(Page* page, size_t shelfIndex, Span taken, long long area) {
    auto& a = atlasState();
    Shelf& shelf = page->shelves[shelfIndex];
    auto at =
        std::lower_bound(shelf.free.begin(), shelf.free.end(), taken.x, [](const Span& s, int x) { return s.x < x; });
    at = shelf.free.insert(at, taken);
    // Join the neighbours it touches.
    if (auto next = at + 1; next != shelf.free.end() && at->x + at->w == next->x) {
        at->w += next->w;
        shelf.free.erase(next);
    }
    if (at != shelf.free.begin()) {
        auto prev = at - 1;
        if (prev->x + prev->w == at->x) {
            prev->w += at->w;
            shelf.free.erase(at);
        }
    }
    page->area -= area;
    if (--page->live > 0) return;
    // An empty page goes; a fresh one starts transparent, which a page cut anew would not be.
    std::erase_if(a.pages, [page](const std::unique_ptr<Page>& p) { return p.get() == page; });
}

/// Frees its place when the last holder of the text lets go.
struct Lease {
    Lease(Page* p, size_t s, Span t, long long a) : page(p), shelf(s), taken(t), area(a) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { release(page, shelf, taken, area); }
    Page* page;
    size_t shelf;
    Span taken;
    long long area;
};

/// A free span of `w` on a shelf of `h` or a little more, on this page; a new shelf when none has one.
bool find(Page& page, int w, int h, size_t& shelfOut, size_t& spanOut) {
    int best = -1;
    size_t bestSpan = 0;
    for (size_t i = 0; i < page.shelves.size(); ++i) {
        const Shelf& s = page.shelves[i];
        if (s.h < h || s.h > h + h / 4 + 4) continue;
        if (best >= 0 && s.h >= page.shelves[static_cast<size_t>(best)].h) continue;
        for (size_t j = 0; j < s.free.size(); ++j)
            if (s.free[j].w >= w) {
                best = static_cast<int>(i);
                bestSpan = j;
                break;
            }
    }
    if (best >= 0) {
        shelfOut = static_cast<size_t>(best);
        spanOut = bestSpan;
        return true;
    }
    // Shelf heights go in steps of four rows, so texts of nearly one height share them.
    int shelfHeight = std::min(kPage, (h + 3) / 4 * 4);
    if (page.top + shelfHeight > kPage) return false;
    page.shelves.push_back({page.top, shelfHeight, {{0, kPage}}});
    page.top += shelfHeight;
    shelfOut = page.shelves.size() - 1;
    spanOut = 0;
    return true;
}

}  // namespace

TextPlace TextAtlas::place(int w, int h, std::span<const uint8_t> rgba, Pool pool) {
    if (w <= 0 || h <= 0) return {};
    auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (w > kLargestWidth || h > kLargestHeight) return {Texture::create(w, h, rgba), Rect{0, 0, fw, fh}, {}};
    auto& a = atlasState();
    // One transparent column to the right and one row below keep a neighbour out of the text's filtered edge.
    int cw = w + 1, ch = h + 1;
    Page* page = nullptr;
    size_t shelfIndex = 0, spanIndex = 0;
    auto onAPage = [&] {
        for (auto& p : a.pages)
            if (p->pool == pool && find(*p, cw, ch, shelfIndex, spanIndex)) {
                page = p.get();
                return true;
            }
        return false;
    };
    // Pictures no text shows give way to this one before a page is added for it.
    if (!onAPage() && pool == Pool::Texts && reclaim && reclaim()) onAPage();
    if (!page) {
        auto fresh = std::make_unique<Page>();
        fresh->pool = pool;
        // Copied from zeroed memory that is never written, which the system backs with one shared page of zeros:
        // a new page costs its own pixels once, and reading the blank costs neither memory nor, after the first
        // page, the system's work of mapping it.
        constexpr size_t kBytes = static_cast<size_t>(kPage) * kPage * 4;
        static uint8_t blank[kBytes];  // zeros, never written
        fresh->texture = Texture::create(kPage, kPage, std::span<const uint8_t>(blank, kBytes));
        a.pages.push_back(std::move(fresh));
        page = a.pages.back().get();
        find(*page, cw, ch, shelfIndex, spanIndex);
    }
    Shelf& shelf = page->shelves[shelfIndex];
    Span& span = shelf.free[spanIndex];
    Span taken{span.x, cw};
    span.x += cw;
    span.w -= cw;
    if (span.w == 0) shelf.free.erase(shelf.free.begin() + static_cast<ptrdiff_t>(spanIndex));
    // The whole cell is written, the shelf's full height and one column to its left as well: what a freed place
    // left behind never borders the new text. The text goes in straight from its rows, and the rest of the cell is
    // cleared around it: the column to its left, the one to its right and the shelf's rows below it.
    int left = taken.x > 0 ? 1 : 0;
    int cellX = taken.x - left, cellW = taken.w + left, cellH = shelf.h;
    Texture& texture = *page->texture;
    texture.updateRegion(taken.x, shelf.y, w, h, rgba);
    a.cell.assign(static_cast<size_t>(std::max(cellW * (cellH - h), h)) * 4, 0);
    if (left) texture.updateRegion(cellX, shelf.y, 1, h, a.cell);
    texture.updateRegion(taken.x + w, shelf.y, 1, h, a.cell);
    texture.updateRegion(cellX, shelf.y + h, cellW, cellH - h, a.cell);
    long long area = static_cast<long long>(w) * h;
    ++page->live;
    page->area += area;
    auto lease = std::make_shared<Lease>(page, shelfIndex, taken, area);
    return {page->texture, Rect{static_cast<float>(taken.x), static_cast<float>(shelf.y), fw, fh}, std::move(lease)};
}

size_t TextAtlas::pageCount() { return atlasState().pages.size(); }

size_t TextAtlas::pageCount(Pool pool) {
    return static_cast<size_t>(std::count_if(atlasState().pages.begin(), atlasState().pages.end(),
                                             [pool](const auto& p) { return p->pool == pool; }));
}

double TextAtlas::usedShare() {
    auto& a = atlasState();
    if (a.pages.empty()) return 0;
    long long area = 0;
    for (auto& p : a.pages) area += p->area;
    return static_cast<double>(area) / (static_cast<double>(a.pages.size()) * kPage * kPage);
}

}  // namespace engine
