#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

/// Space kept free inside a rectangle, in UI units.
struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    static constexpr Edges all(float v) { return {v, v, v, v}; }
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    constexpr bool operator==(const Edges&) const = default;
};

/// Something on a UI object whose content decides how big it wants to be: a label's text, an image's sprite.
/// `maxWidth` is the width it may take (infinity when free); text wraps to it.
class SizeSource {
public:
    virtual ~SizeSource() = default;
    virtual Vec2 preferredSize(float maxWidth) = 0;
};

/// The rectangle of a UI object. Its place in the parent's rectangle comes from anchors (fractions of the parent),
/// offsets (units added to the anchored corners) and a pivot (the point that scale and rotation turn about) — unless
/// the parent is a row, column or grid, which then decides the rectangle from the sizing hints below.
///
/// Coordinates are UI units with y up; the object's local position is kept at its pivot, relative to the parent's
/// pivot. Changes only mark the rectangle dirty; `Layout::update` places what changed, and nothing else.
class RectTransform : public Component, public RectSource {
    COMPONENT(RectTransform)
public:
    RectSource* rectSource() override { return this; }
    static constexpr float kAuto = NAN;

    // Placement by anchors.
    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 offsetMin() const { return _offsetMin; }
    Vec2 offsetMax() const { return _offsetMax; }
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 pivot);
    void setOffsets(Vec2 min, Vec2 max);
    /// Where the pivot sits relative to the anchors' reference point (the anchors' own pivot-weighted point).
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    /// The size beyond the anchors' span: the full size when both anchors of an axis are equal.
    Vec2 sizeDelta() const { return _offsetMax - _offsetMin; }
    void setSizeDelta(Vec2 size);
    /// Fills the parent, less the given margins.
    void stretch(Edges margins = {});

    // Sizing hints, read by a parent row, column or grid and by `fit`.
    /// A fixed width or height; kAuto lets the content decide.
    void setFixedSize(float width, float height);
    float fixedWidth() const { return _fixedW; }
    float fixedHeight() const { return _fixedH; }
    void setMinSize(Vec2 min);
    Vec2 minSize() const { return _min; }
    /// Share of the free space of a row or column along its direction.
    void setGrow(float grow);
    float grow() const { return _grow; }
    /// Left out of the parent's row or column; placed by its anchors instead.
    void setIgnoreLayout(bool ignore);
    bool ignoreLayout() const { return _ignoreLayout; }
    /// Makes the rectangle follow its content's preferred width or height (for scroll contents, hugging popups). A
    /// scroll view that fits is as long as its content along that direction, and a fixed size there is its most: a
    /// popup's text or few rows end with them, however tall the frame may grow for a long one.
    void setFit(bool width, bool height);
    bool fitWidth() const { return _fitW; }
    bool fitHeight() const { return _fitH; }
    /// With `fit`: never smaller than the anchors' span, so that a short content still fills what it hangs in (and
    /// its row's or column's justify places what it holds there).
    void setFitFillsSpan(bool fills);
    bool fitFillsSpan() const { return _fitFillsSpan; }
    /// Hidden, it still takes its place in a row, column or grid: an item waiting its turn in a reveal, so that what
    /// holds it is already as large as it will be once every item is in.
    void setHoldsPlace(bool holds);
    bool holdsPlace() const { return _holdsPlace; }

    // Results, valid after the layout pass.
    /// The rectangle in the object's own space: its lower left corner is -pivot * size.
    Rect rect() const { return _rect; }
    Vec2 size() const { return {_rect.w, _rect.h}; }
    /// The bounds on the canvas, after every parent's scale and rotation.
    Rect worldRect() const;
    /// Whether a point on the canvas lies inside the rectangle, honouring scale and rotation.
    bool contains(Vec2 canvasPoint) const;
    /// Canvas point to the object's own space.
    Vec2 toLocal(Vec2 canvasPoint) const;

    /// The content's wish, from fixed sizes, a row or column below, or a size source.
    Vec2 preferredSize(float maxWidth = INFINITY);

    /// Marks this rectangle for placement in the next pass, and the parents that size themselves from it.
    void markDirty();
    /// The rectangle the graphics on this object draw in; places what is dirty first.
    Rect localRect() const override;
    void contentChanged() override { markDirty(); }
    RectTransform* parentRect() const;
    /// Moves under another object and marks both places dirty.
    void setParent(GameObject* parent);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Layout;
    friend class LayoutGroup;
    friend struct LayoutPass;
    void place(Rect parentRect);
    void placeDriven(Rect inParent);
    void markAncestors();

    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _offsetMin{}, _offsetMax{};
    float _fixedW = kAuto, _fixedH = kAuto;
    Vec2 _min{};
    float _grow = 0;
    bool _ignoreLayout = false;
    bool _fitW = false, _fitH = false;
    bool _fitFillsSpan = false;
    bool _holdsPlace = false;

    Rect _rect{};
    bool _driven = false;  // a row, column or grid placed it last
    Rect _drivenRect{};    // that placement, in the parent's rectangle space
    Rect _rootArea{};      // the area a root was last placed in
    bool _dirty = true;    // needs placing
    bool _below = true;    // something below needs placing
    bool _queued = false;  // a root waiting in the pass's queue
    bool _prefValid = false;
    float _prefWidthFor = 0;
    Vec2 _pref{};
};

/// The pass that places dirty rectangles. Screens never call it: the canvas runs it before hits and drawing.
class Layout {
public:
    /// Places every dirty rectangle under `root`, which fills `area` of its parent space.
    static void update(RectTransform& root, Rect area);
    /// Places whatever was marked dirty since the last pass, in every tree. Hits and drawing call it first.
    static void flush();
    /// How many rectangles the passes placed since start; a test counts work with it.
    static long long placedCount();
};

}  // namespace engine
