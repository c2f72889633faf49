#pragma once
#include "engine/core/Enum.h"
#include "engine/layout/RectTransform.h"

namespace engine {

ENUM(LayoutKind, uint8_t, Row, Column, Grid)
/// Where children sit along an axis: at the start (left or top), centred, at the end, or spread over it.
ENUM(LayoutAlign, uint8_t, Start, Center, End, Stretch, Between)

/// Arranges the visible children of its object in a row (left to right), a column (top to bottom) or a grid (rows
/// of `columns` cells, top to bottom), inside the padding, with `spacing` between them. A child's size along the
/// direction is its fixed size or preferred size, plus its share (`grow`) of what is left; across, it stretches or
/// keeps its preferred size and is aligned. Hidden children (but those that hold their place) and children that
/// ignore layout take no place.
class LayoutGroup : public Component {
    COMPONENT(LayoutGroup)
public:
    LayoutKind kind() const { return _kind; }
    void setKind(LayoutKind kind) { set(_kind, kind); }
    Edges padding() const { return _padding; }
    void setPadding(Edges padding) { set(_padding, padding); }
    float spacing() const { return _spacing; }
    void setSpacing(float spacing) { set(_spacing, spacing); }
    /// Along the direction: Start, Center, End or Between (free space shared between the children).
    LayoutAlign justify() const { return _justify; }
    void setJustify(LayoutAlign justify) { set(_justify, justify); }
    /// Across the direction: Start, Center, End or Stretch. Columns stretch and rows centre unless told otherwise.
    LayoutAlign align() const {
        return _align.value_or(_kind == LayoutKind::Row ? LayoutAlign::Center : LayoutAlign::Stretch);
    }
    void setAlign(LayoutAlign align) { set(_align, std::optional(align)); }
    /// Grids: cells a row; 0 fits as many cells of `cellSize` as the width allows.
    int columns() const { return _columns; }
    void setColumns(int columns) { set(_columns, columns); }
    /// Grids: the cell size; a zero width shares the width among the columns, a zero height uses the tallest
    /// preferred height of the row's cells.
    Vec2 cellSize() const { return _cell; }
    void setCellSize(Vec2 cell) { set(_cell, cell); }

    /// The size the children want, with padding and spacing; `maxWidth` is the width on offer.
    Vec2 measure(float maxWidth);
    /// Places the children inside `inner` (the object's rectangle in its own space).
    void arrange(Rect own);

private:
    template <class T>
    void set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        if (auto* rt = gameObject().getComponent<RectTransform>()) rt->markDirty();
    }
    std::vector<RectTransform*> visibleChildren() const;

    LayoutKind _kind = LayoutKind::Column;
    Edges _padding{};
    float _spacing = 0;
    LayoutAlign _justify = LayoutAlign::Start;
    std::optional<LayoutAlign> _align;
    int _columns = 0;
    Vec2 _cell{};
};

}  // namespace engine
