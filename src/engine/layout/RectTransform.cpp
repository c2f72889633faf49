#include "engine/layout/RectTransform.h"

#include <memory>
#include <new>
#include <unordered_set>
#include <utility>

#include "engine/layout/LayoutGroup.h"
#include "engine/layout/OwnComponent.h"
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"
#include "engine/widgets/ScrollView.h"

namespace engine {
namespace {
/// Keeps the nodes a set lets go for its next ones, rather than giving them back to the heap: the sets of a layout
/// pass fill and empty again every frame. Arrays of buckets come from the heap as usual. Layout runs on the game's
/// thread only.
template <class T>
struct KeptNodes {
    using value_type = T;
    KeptNodes() = default;
    template <class U>
    KeptNodes(const KeptNodes<U>&) {}
    T* allocate(size_t n) {
        if (n == 1 && spare) return reinterpret_cast<T*>(std::exchange(spare, spare->next));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if (n != 1 || sizeof(T) < sizeof(Spare)) return std::allocator<T>().deallocate(p, n);
        spare = new (p) Spare{spare};
    }
    template <class U>
    bool operator==(const KeptNodes<U>&) const {
        return true;
    }

private:
    struct Spare {
        Spare* next;
    };
    static inline Spare* spare = nullptr;
};

long long gPlaced = 0;
std::vector<Handle<RectTransform>> gQueue;  // roots with something dirty below
// Rectangles to place again only because they moved at the same size: their wish and their children's are as at the
// last pass. Any other mark takes a rectangle out, and each pass ends with none.
std::unordered_set<const RectTransform*, std::hash<const RectTransform*>, std::equal_to<>,
                   KeptNodes<const RectTransform*>>
    gMovedOnly;
// Dirty rectangles whose parent neither arranges nor fits its children, so that a change of theirs stays inside it:
// each is placed in its parent's rectangle as it stands, without a walk from the root down to it.
std::vector<Handle<RectTransform>> gInParent;
// The lists of passes done, emptied, so that a pass takes its lists and leaves new ones without the heap. A pass may
// run inside another (placing asks a rectangle that something marked meanwhile), so there may be a few.
std::vector<std::vector<Handle<RectTransform>>> gSpareLists;

/// The list that `marks` held, leaving it a spare one to fill meanwhile.
std::vector<Handle<RectTransform>> takeList(std::vector<Handle<RectTransform>>& marks) {
    std::vector<Handle<RectTransform>> taken = std::move(marks);
    marks.clear();
    if (!gSpareLists.empty()) {
        marks = std::move(gSpareLists.back());
        gSpareLists.pop_back();
    }
    return taken;
}
void spareList(std::vector<Handle<RectTransform>>& done) {
    done.clear();
    if (gSpareLists.size() < 8) gSpareLists.push_back(std::move(done));
}

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

/// The scroll view on `rt`'s object when it fits its content: its wish is then its content's, so a change inside the
/// content reaches the rows and columns that hold the view.
ScrollView* fittingView(const RectTransform& rt) {
    if (!rt.fitWidth() && !rt.fitHeight()) return nullptr;
    auto* view = ownComponent<ScrollView>(rt.gameObject());
    return view && view->content() ? view : nullptr;
}
}  // namespace

struct LayoutPass {
    static void visit(RectTransform& rt, Rect parentRect, bool parentIsGroup, bool force);
    static void markMoved(RectTransform& rt);
    /// Whether `rt`'s parent only holds it (no row, column or grid, no size fitted to what it holds); if so, `rt`
    /// waits to be placed in it.
    static bool placeInParent(RectTransform& rt);
    static bool holdsOnly(const RectTransform& parent) {
        return !parent._fitW && !parent._fitH && !ownComponent<LayoutGroup>(parent.gameObject());
    }
};

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    if (_anchorMin == min && _anchorMax == max) return;
    _anchorMin = min;
    _anchorMax = max;
    markDirty();
}

void RectTransform::setPivot(Vec2 pivot) {
    if (_pivot == pivot) return;
    Vec2 pos = anchoredPosition(), size = sizeDelta();
    _pivot = pivot;
    _offsetMin = pos - size * _pivot;
    _offsetMax = _offsetMin + size;
    markDirty();
}

void RectTransform::setOffsets(Vec2 min, Vec2 max) {
    if (_offsetMin == min && _offsetMax == max) return;
    // The same size elsewhere (a toast floating up, a list's content scrolled) changes nobody's wish: only this
    // rectangle is placed again, and what it holds keeps its arrangement.
    bool moved = max - min == _offsetMax - _offsetMin;
    _offsetMin = min;
    _offsetMax = max;
    if (moved)
        LayoutPass::markMoved(*this);
    else
        markDirty();
}

Vec2 RectTransform::anchoredPosition() const {
    return {_offsetMin.x * (1 - _pivot.x) + _offsetMax.x * _pivot.x,
            _offsetMin.y * (1 - _pivot.y) + _offsetMax.y * _pivot.y};
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    Vec2 size = sizeDelta();
    Vec2 min = position - size * _pivot;
    setOffsets(min, min + size);
}

void RectTransform::setSizeDelta(Vec2 size) {
    Vec2 min = anchoredPosition() - size * _pivot;
    setOffsets(min, min + size);
}

void RectTransform::stretch(Edges m) {
    setAnchors({0, 0}, {1, 1});
    setOffsets({m.left, m.bottom}, {-m.right, -m.top});
}

void RectTransform::setFixedSize(float width, float height) {
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (same(_fixedW, width) && same(_fixedH, height)) return;
    _fixedW = width;
    _fixedH = height;
    markDirty();
}

void RectTransform::setMinSize(Vec2 min) {
    if (_min == min) return;
    _min = min;
    markDirty();
}

void RectTransform::setGrow(float grow) {
    if (_grow == grow) return;
    _grow = grow;
    markDirty();
}

void RectTransform::setIgnoreLayout(bool ignore) {
    if (_ignoreLayout == ignore) return;
    _ignoreLayout = ignore;
    _driven = false;
    markDirty();
}

void RectTransform::setFit(bool width, bool height) {
    if (_fitW == width && _fitH == height) return;
    _fitW = width;
    _fitH = height;
    markDirty();
}

void RectTransform::setHoldsPlace(bool holds) {
    if (_holdsPlace == holds) return;
    _holdsPlace = holds;
    // Shown or hidden, the rows and columns above count it anew.
    markAncestors();
}

void RectTransform::setFitFillsSpan(bool fills) {
    if (_fitFillsSpan == fills) return;
    _fitFillsSpan = fills;
    markDirty();
}

Rect RectTransform::worldRect() const {
    const Mat4& m = gameObject().worldMatrix();
    Vec3 corners[4] = {m.transformPoint({_rect.x, _rect.y}), m.transformPoint({_rect.xMax(), _rect.y}),
                       m.transformPoint({_rect.x, _rect.yMax()}), m.transformPoint({_rect.xMax(), _rect.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::toLocal(Vec2 p) const {
    return gameObject().worldMatrix().inverse().transformPoint({p.x, p.y}).xy();
}

bool RectTransform::contains(Vec2 canvasPoint) const { return _rect.contains(toLocal(canvasPoint)); }

Vec2 RectTransform::preferredSize(float maxWidth) {
    if (!std::isnan(_fixedW)) maxWidth = _fixedW;
    if (_prefValid && _prefWidthFor == maxWidth) return _pref;
    Vec2 p{};
    ScrollView* view = nullptr;
    if (auto* group = ownComponent<LayoutGroup>(gameObject()); group && group->enabled()) {
        p = group->measure(maxWidth);
    } else if ((view = fittingView(*this))) {
        // Along the fitted direction the content's length; across it, the room the view is given.
        Vec2 c = view->content()->preferredSize(maxWidth);
        p = {_fitW ? c.x : 0.f, _fitH ? c.y : 0.f};
    } else if (auto* source = gameObject().getComponent<SizeSource>()) {
        p = source->preferredSize(maxWidth);
    } else if (auto* label = ownComponent<Label>(gameObject())) {
        p = label->preferredSize(std::isfinite(maxWidth) ? maxWidth : 0);
    } else {
        // A box sized by code or by its authored size takes that much room in a row.
        Vec2 delta = sizeDelta();
        if (_anchorMin.x == _anchorMax.x) p.x = std::max(0.f, delta.x);
        if (_anchorMin.y == _anchorMax.y) p.y = std::max(0.f, delta.y);
    }
    // A fitting view takes its fixed size as its most; anything else is as large as its fixed size says.
    if (!std::isnan(_fixedW)) p.x = view && _fitW ? std::min(p.x, _fixedW) : _fixedW;
    if (!std::isnan(_fixedH)) p.y = view && _fitH ? std::min(p.y, _fixedH) : _fixedH;
    p.x = std::max(p.x, _min.x);
    p.y = std::max(p.y, _min.y);
    _pref = p;
    _prefWidthFor = maxWidth;
    _prefValid = true;
    return p;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? ownComponent<RectTransform>(*p) : nullptr;
}

void RectTransform::setParent(GameObject* parent) {
    markAncestors();
    gameObject().setParent(parent, false);
    _driven = false;
    markDirty();
}

void RectTransform::markDirty() {
    if (!gMovedOnly.empty()) gMovedOnly.erase(this);
    _dirty = true;
    _prefValid = false;
    if (!LayoutPass::placeInParent(*this)) markAncestors();
}

void RectTransform::markAncestors() {
    // A change of this rectangle's wish re-arranges the rows and columns above it, as far as they size themselves
    // from their children; above that, the parents only learn that something below needs placing.
    bool sizeMatters = true;
    RectTransform* root = this;
    for (RectTransform* p = parentRect(); p; p = p->parentRect()) {
        root = p;
        p->_below = true;
        if (!sizeMatters) continue;
        auto* group = ownComponent<LayoutGroup>(p->gameObject());
        if (group || p->_fitW || p->_fitH) {
            p->_dirty = true;
            p->_prefValid = false;
            if (!gMovedOnly.empty()) gMovedOnly.erase(p);
        }
        sizeMatters = group != nullptr || fittingView(*p);
    }
    if (!root->_queued) {
        root->_queued = true;
        gQueue.push_back(root->handle<RectTransform>());
    }
}

Rect RectTransform::localRect() const {
    // Whatever moved since the last pass is placed before anything is drawn or hit.
    if (!gQueue.empty() || !gInParent.empty()) Layout::flush();
    return _rect;
}

void RectTransform::onEnable() { markDirty(); }
void RectTransform::onDisable() {
    if (!gMovedOnly.empty()) gMovedOnly.erase(this);
    markAncestors();
}

void RectTransform::place(Rect pr) {
    Rect r;
    if (_driven) {
        r = _drivenRect;
    } else {
        float x0 = pr.x + _anchorMin.x * pr.w + _offsetMin.x, x1 = pr.x + _anchorMax.x * pr.w + _offsetMax.x;
        float y0 = pr.y + _anchorMin.y * pr.h + _offsetMin.y, y1 = pr.y + _anchorMax.y * pr.h + _offsetMax.y;
        r = {x0, y0, x1 - x0, y1 - y0};
        // A fixed size wins over the anchors' span, about the pivot.
        if (!std::isnan(_fixedW)) {
            r.x += (r.w - _fixedW) * _pivot.x;
            r.w = _fixedW;
        }
        if (!std::isnan(_fixedH)) {
            r.y += (r.h - _fixedH) * _pivot.y;
            r.h = _fixedH;
        }
        if (_fitW || _fitH) {
            Vec2 want = preferredSize(_fitW ? INFINITY : r.w);
            if (_fitFillsSpan) want = {std::max(want.x, r.w), std::max(want.y, r.h)};
            if (_fitW) {
                r.x += (r.w - want.x) * _pivot.x;
                r.w = want.x;
            }
            if (_fitH) {
                r.y += (r.h - want.y) * _pivot.y;
                r.h = want.y;
            }
        }
    }
    r.w = std::max(0.f, r.w);
    r.h = std::max(0.f, r.h);
    _rect = {-_pivot.x * r.w, -_pivot.y * r.h, r.w, r.h};
    Vec3 lp = gameObject().localPosition();
    Vec3 want{r.x + _pivot.x * r.w, r.y + _pivot.y * r.h, lp.z};
    if (!(lp == want)) gameObject().setLocalPosition(want);
    ++gPlaced;
}

void RectTransform::placeDriven(Rect inParent) {
    if (_driven && sameRect(_drivenRect, inParent)) return;
    _driven = true;
    _drivenRect = inParent;
    _dirty = true;
    if (!gMovedOnly.empty()) gMovedOnly.erase(this);
}

void LayoutPass::markMoved(RectTransform& rt) {
    if (!rt._dirty && rt.isActiveAndEnabled()) gMovedOnly.insert(&rt);
    rt._dirty = true;
    if (placeInParent(rt)) return;
    RectTransform* root = &rt;
    for (RectTransform* p = rt.parentRect(); p; p = p->parentRect()) {
        root = p;
        p->_below = true;
    }
    if (!root->_queued) {
        root->_queued = true;
        gQueue.push_back(root->handle<RectTransform>());
    }
}

bool LayoutPass::placeInParent(RectTransform& rt) {
    RectTransform* parent = rt.parentRect();
    if (!parent || !holdsOnly(*parent)) return false;
    if (gInParent.empty() || gInParent.back().tryGet() != &rt) gInParent.push_back(rt.handle<RectTransform>());
    return true;
}

void LayoutPass::visit(RectTransform& rt, Rect parentRect, bool parentIsGroup, bool force) {
    GameObject& go = rt.gameObject();
    if (!go.activeInHierarchy()) return;  // its flags stay set for when it shows again
    if (!parentIsGroup && rt._driven) {
        rt._driven = false;
        rt._dirty = true;
        if (!gMovedOnly.empty()) gMovedOnly.erase(&rt);
    }
    if (!force && !rt._dirty && !rt._below) return;
    Rect before = rt._rect;
    bool placed = force || rt._dirty;
    bool movedOnly = !gMovedOnly.empty() && gMovedOnly.erase(&rt) > 0;
    if (placed) rt.place(parentRect);
    rt._dirty = false;
    auto* group = ownComponent<LayoutGroup>(go);
    if (group && !group->enabled()) group = nullptr;
    // Children sit in this rectangle's own space, which moves with its size and its pivot.
    bool resized = !sameRect(before, rt._rect);
    // A row or column that only moved, at the same size, arranges its children as it did.
    if (placed && group && (force || resized || !movedOnly)) group->arrange(rt._rect);
    for (auto& child : go.children()) {
        if (!child->activeInHierarchy()) continue;  // as below, without looking for its rectangle
        auto* c = ownComponent<RectTransform>(*child);
        if (!c) continue;
        bool driven = group && !c->_ignoreLayout;
        visit(*c, rt._rect, driven, resized && !c->_driven);
    }
    rt._below = false;
}

void Layout::update(RectTransform& root, Rect area) {
    if (!sameRect(root._rootArea, area)) {
        root._rootArea = area;
        root._dirty = true;
        if (!gMovedOnly.empty()) gMovedOnly.erase(&root);
    }
    root._driven = false;
    LayoutPass::visit(root, area, false, false);
}

void Layout::flush() {
    // Placing may mark more (a label measured for the first time); those wait for the next flush.
    auto inParent = takeList(gInParent);
    // One moved since under a parent that arranges it, or out from under any: the whole way up learns of it.
    for (auto& h : inParent)
        if (RectTransform* rt = h.tryGet(); rt && !(rt->parentRect() && LayoutPass::holdsOnly(*rt->parentRect())))
            rt->markAncestors();
    auto queue = takeList(gQueue);
    Rect screen{0, 0, Screen::designWidth, Screen::designHeight};
    for (auto& h : queue) {
        RectTransform* root = h.tryGet();
        if (!root) continue;
        root->_queued = false;
        if (root->parentRect()) continue;  // no longer a root: its new root was queued when it moved
        Layout::update(*root, screen);
    }
    // After the roots, so that each parent stands where this pass put it; one already placed on the way down from a
    // root has nothing left to place.
    for (auto& h : inParent) {
        RectTransform* rt = h.tryGet();
        RectTransform* parent = rt ? rt->parentRect() : nullptr;
        if (parent && LayoutPass::holdsOnly(*parent)) LayoutPass::visit(*rt, parent->_rect, false, false);
    }
    gMovedOnly.clear();
    spareList(queue);
    spareList(inParent);
}

long long Layout::placedCount() { return gPlaced; }

}  // namespace engine
