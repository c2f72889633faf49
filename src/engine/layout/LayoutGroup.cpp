/*
 * Sizes and places a layout object's children in two passes that share the same helpers. `measure`
 * adds up what the children prefer and returns a size with padding, while `arrange` takes the
 * rectangle actually granted and gives each child its own through `placeDriven`. Both start from
 * `visibleChildren`, and their grid branches both use `gridShape` and `rowHeight`, so a rule
 * changed in one pass must hold in the other or the measured size no longer fits the placement.
 * Rectangles have y growing upward with their origin at the bottom, so rows and columns are filled
 * downward from `yMax()`.
 */
#include "engine/layout/LayoutGroup.h"

#include "engine/layout/OwnComponent.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"

namespace engine {

// Keeps the order of the object's children, which becomes the layout order. An inactive child
// still counts when it holds its place, but one being destroyed never does.
std::vector<RectTransform*> LayoutGroup::visibleChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : gameObject().children()) {
        if (child->isDestroying()) continue;
        auto* rt = ownComponent<RectTransform>(*child);
        if (rt && !rt->ignoreLayout() && (child->activeSelf() || rt->holdsPlace())) out.push_back(rt);
    }
    return out;
}

namespace {
struct GridShape {
    int columns = 1;
    float cellW = 0;
};

// A positive column count wins; otherwise columns are fitted to a finite width, and failing that
// all children share one row. With an infinite width and no cell width, the widest child sets the
// width of every cell.
GridShape gridShape(int columns, Vec2 cell, float spacing, float innerW, const std::vector<RectTransform*>& kids) {
    GridShape g;
    int n = static_cast<int>(kids.size());
    if (columns > 0) {
        g.columns = columns;
    } else if (cell.x > 0 && std::isfinite(innerW)) {
        // The last cell has no gap after it, so one spacing is added to the width before dividing:
        // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. At least one
        // column is kept even when no cell fits.
        g.columns = std::max(1, static_cast<int>(std::floor((innerW + spacing) / (cell.x + spacing))));
    } else {
        g.columns = std::max(1, n);
    }
    if (cell.x > 0) {
        g.cellW = cell.x;
    } else if (std::isfinite(innerW)) {
        g.cellW = std::max(0.f, (innerW - spacing * static_cast<float>(g.columns - 1)) / static_cast<float>(g.columns));
    } else {
        for (auto* k : kids) g.cellW = std::max(g.cellW, k->preferredSize().x);
    }
    return g;
}

// `from` is the index of the row's first child; the last row may be short, so the loop also stops
// at the end of the list.
float rowHeight(Vec2 cell, const std::vector<RectTransform*>& kids, size_t from, int columns, float cellW) {
    if (cell.y > 0) return cell.y;
    float h = 0;
    for (size_t i = from; i < kids.size() && i < from + static_cast<size_t>(columns); ++i)
        h = std::max(h, kids[i]->preferredSize(cellW).y);
    return h;
}
}  // namespace

Vec2 LayoutGroup::measure(float maxWidth) {
    auto kids = visibleChildren();
    float innerW = maxWidth - _padding.horizontal();
    float n = static_cast<float>(kids.size());
    float gaps = kids.empty() ? 0 : _spacing * (n - 1);
    Vec2 s{};
    switch (_kind) {
        case LayoutKind::Row:
            for (auto* k : kids) {
                Vec2 p = k->preferredSize();
                s.x += p.x;
                s.y = std::max(s.y, p.y);
            }
            s.x += gaps;
            break;
        case LayoutKind::Column:
            for (auto* k : kids) {
                Vec2 p = k->preferredSize(innerW);
                s.x = std::max(s.x, p.x);
                s.y += p.y;
            }
            s.y += gaps;
            break;
        case LayoutKind::Grid: {
            // Without children, the gap terms below would count minus one gap and shrink the
            // result.
            if (kids.empty()) break;
            GridShape g = gridShape(_columns, _cell, _spacing, innerW, kids);
            // Fewer children than columns take only the width of the cells they fill, though
            // `cellW` was worked out for the full column count.
            int cols = std::min<int>(g.columns, static_cast<int>(kids.size()));
            s.x = g.cellW * static_cast<float>(cols) + _spacing * static_cast<float>(cols - 1);
            int rows = 0;
            for (size_t i = 0; i < kids.size(); i += static_cast<size_t>(g.columns), ++rows)
                s.y += rowHeight(_cell, kids, i, g.columns, g.cellW);
            s.y += _spacing * static_cast<float>(rows - 1);
            break;
        }
    }
    return {s.x + _padding.horizontal(), s.y + _padding.vertical()};
}

void LayoutGroup::arrange(Rect own) {
    auto kids = visibleChildren();
    if (kids.empty()) return;
    Rect in{own.x + _padding.left, own.y + _padding.bottom, std::max(0.f, own.w - _padding.horizontal()),
            std::max(0.f, own.h - _padding.vertical())};
    size_t n = kids.size();
    LayoutAlign cross = align();

    if (_kind == LayoutKind::Grid) {
        GridShape g = gridShape(_columns, _cell, _spacing, in.w, kids);
        int cols = std::min<int>(g.columns, static_cast<int>(n));
        float blockW = g.cellW * static_cast<float>(cols) + _spacing * static_cast<float>(cols - 1);
        float x0 = in.x;
        if (_justify == LayoutAlign::Center) x0 += (in.w - blockW) / 2;
        if (_justify == LayoutAlign::End) x0 += in.w - blockW;
        float top = in.yMax();
        for (size_t row = 0; row * static_cast<size_t>(g.columns) < n; ++row) {
            size_t from = row * static_cast<size_t>(g.columns);
            float h = rowHeight(_cell, kids, from, g.columns, g.cellW);
            for (size_t i = from; i < n && i < from + static_cast<size_t>(g.columns); ++i) {
                float x = x0 + static_cast<float>(i - from) * (g.cellW + _spacing);
                // `top` is the row's upper edge, so the cell's origin lies one row height below
                // it.
                kids[i]->placeDriven({x, top - h, g.cellW, h});
            }
            top -= h + _spacing;
        }
        return;
    }

    bool row = _kind == LayoutKind::Row;
    float mainSpace = row ? in.w : in.h;
    float crossSpace = row ? in.h : in.w;
    std::vector<float> main(n), crossSize(n);
    float used = _spacing * static_cast<float>(n - 1), growSum = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = kids[i]->preferredSize(row ? INFINITY : in.w);
        main[i] = row ? p.x : p.y;
        used += main[i];
        growSum += kids[i]->grow();
    }
    float free = mainSpace - used;
    // Shares follow `grow`: with 30 too little and grows of 1 and 2, the children give back 10 and
    // 20, but none goes below its minimum size. Free space then counts as used up, so `justify` no
    // longer shifts anything.
    if (growSum > 0) {
        // The free space goes to the growing children; when there is too little, they give it back first.
        for (size_t i = 0; i < n; ++i) {
            float g = kids[i]->grow();
            if (g <= 0) continue;
            float minMain = row ? kids[i]->minSize().x : kids[i]->minSize().y;
            main[i] = std::max(minMain, main[i] + free * g / growSum);
        }
        free = 0;
    }
    // A button too narrow for its text: first its padding gives way (an icon in a small button may reach over it);
    // when the text would pass the button's own edges, a text that may shrink gives back what the padded room lacks,
    // at most half its width, and so shrinks into the button rather than running out of it.
    if (row && gameObject().getComponent<Button>()) {
        // Summed afresh because growing may have changed the sizes; it is how far the content
        // exceeds the padded room.
        float over = _spacing * static_cast<float>(n - 1) - mainSpace, shrinkable = 0;
        for (size_t i = 0; i < n; ++i) {
            over += main[i];
            if (auto* label = ownComponent<Label>(kids[i]->gameObject()); label && label->style().shrink)
                shrinkable += main[i];
        }
        // Room of 80 with 20 of padding and one shrinking label of 120 gives `over` = 40, past
        // 20.5. The cut is min(40, 60) = 40, leaving the label at 80. Up to half a unit past the
        // padding is tolerated.
        if (over > _padding.horizontal() + 0.5f && shrinkable > 0) {
            float cut = std::min(over, shrinkable / 2);
            for (size_t i = 0; i < n; ++i)
                if (auto* label = ownComponent<Label>(kids[i]->gameObject()); label && label->style().shrink)
                    main[i] -= cut * main[i] / shrinkable;
            // What the cut did not cover stays negative, so centred or end-aligned content still
            // spreads its overrun; it never turns into free space.
            free = std::min(0.f, free + cut);
        }
    }
    float lead = 0, gap = _spacing;
    // Negative free space makes the lead negative: centred content overruns both ends equally,
    // end-aligned content only the start.
    if (_justify == LayoutAlign::Center) lead = free / 2;
    if (_justify == LayoutAlign::End) lead = free;
    if (_justify == LayoutAlign::Between && free > 0) {
        // With 60 free and three children, each of the two gaps widens by 30; a lone child has no
        // gap and is centred instead.
        if (n > 1)
            gap += free / static_cast<float>(n - 1);
        else
            lead = free / 2;
    }
    float cursor = lead;
    for (size_t i = 0; i < n; ++i) {
        float c;
        if (cross == LayoutAlign::Stretch) {
            c = crossSpace;
        } else {
            // A row child's height is asked for at its final width, so this must come after
            // growing and shrinking. A column child's width is capped at the room available, while
            // a row child's height may exceed it.
            Vec2 p = kids[i]->preferredSize(row ? main[i] : crossSpace);
            c = row ? p.y : std::min(p.x, crossSpace);
        }
        float offset = 0;  // from the start of the cross axis: the top of a row, the left of a column
        if (cross == LayoutAlign::Center) offset = (crossSpace - c) / 2;
        if (cross == LayoutAlign::End) offset = crossSpace - c;
        Rect r = row ? Rect{in.x + cursor, in.yMax() - offset - c, main[i], c}
                     : Rect{in.x + offset, in.yMax() - cursor - main[i], c, main[i]};
        kids[i]->placeDriven(r);
        cursor += main[i] + gap;
    }
}

}  // namespace engine
