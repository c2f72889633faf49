/*
 * Shows a long list with row objects for the rows in view only. `measure` turns the item count,
 * view size and row sizes into `_rowStart` and `_rowExtent`; `place` looks up the rows touching
 * the view there, gives the others back to the slot source and takes, positions and fills what is
 * missing. `_visible` maps each item in view to its row object. Scrolling runs `place` alone,
 * while a new count or view size needs `measure` first, as `place` trusts its tables.
 */
#include "engine/widgets/RecyclingList.h"

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/OwnComponent.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

/// Gives back the rows in view that `gone` picks. They are gathered first, a few at a time on the stack, as giving one
/// back may reach the list again: a list that scrolls so spares copying its whole map of rows every frame.
template <class Gone, class GiveBack>
void giveBackWhere(const std::map<int, Handle<GameObject>>& visible, Gone gone, GiveBack giveBack) {
    // Ends only because `giveBack` takes each picked index out of the map before the next scan
    // starts from the front. With 70 rows to go the passes take 32, 32 and 6.
    for (bool more = true; more;) {
        std::array<int, 32> picked;
        size_t n = 0;
        more = false;
        for (const auto& [i, h] : visible) {
            if (!gone(i, h)) continue;
            if (n == picked.size()) {
                more = true;
                break;
            }
            picked[n++] = i;
        }
        for (size_t k = 0; k < n; ++k) giveBack(picked[k]);
    }
}

using Rows = std::map<int, Handle<GameObject>>;
/// Entries of rows that scrolled out of view, kept for the rows that scroll in (of any list).
std::vector<Rows::node_type>& spareRows() {
    static auto* spare = new std::vector<Rows::node_type>;  // lists may outlive the statics
    return *spare;
}
// Beyond this many, entries are freed with their rows instead of kept.
constexpr size_t kSpareRows = 64;

}  // namespace

/// The source a list makes for itself: clones of its template, reused first in, first out.
class TemplateSlots : public SlotSource {
public:
    explicit TemplateSlots(RecyclingList& list) : _list(list) {}
    GameObject* takeSlot(RecyclingList& list) override {
        // The queue holds handles, not ownership: a row object destroyed while idle is dropped
        // here and the next one tried.
        while (!_idle.empty()) {
            Handle<GameObject> h = _idle.front();
            _idle.pop_front();
            if (auto* o = h.tryGet()) {
                o->setAsLastSibling();
                o->setActive(true);
                return o;
            }
        }
        GameObject* tmpl = list._template.tryGet();
        RectTransform* content = list.content();
        if (!tmpl || !content) {
            Log::e("[RecyclingList] {}: no template or content to make rows from", list.gameObject().path());
            return nullptr;
        }
        GameObject* made = Layouts::clone(*tmpl, &content->gameObject());
        if (made) {
            ++list._madeSlots;
            made->setActive(true);
        }
        return made;
    }
    // The row stays a hidden child of the content until it is taken again.
    void returnSlot(GameObject& slot) override {
        slot.setActive(false);
        _idle.push_back(slot.handle());
    }
    void fillSlot(GameObject& slot, int index) override {
        if (_list.onFill) _list.onFill(slot, index);
    }

private:
    RecyclingList& _list;
    std::deque<Handle<GameObject>> _idle;
};

// The template is hidden so that it does not show as a row itself; `ready` also recognises a
// template in the layout by its being inactive.
void RecyclingList::setTemplate(GameObject& templateObject) {
    _template = templateObject.handle();
    templateObject.setActive(false);
}

void RecyclingList::setSource(SlotSource* source) {
    // Must come before the switch, since `giveBack` returns rows to whatever `source()` is at that
    // moment. Entries whose object is gone are left for `place` to drop. No rows are taken from
    // the new source until the next `place`.
    giveBackWhere(_visible, [](int, const Handle<GameObject>& h) { return h.alive(); }, [&](int i) { giveBack(i); });
    _source = source;
}

SlotSource* RecyclingList::source() {
    if (_source) return _source;
    if (!_own) _own = std::make_unique<TemplateSlots>(*this);
    return _own.get();
}

void RecyclingList::ready() {
    if (_prepared) return;
    // Set before `prepare`, which chooses the content's anchors by these two flags. As this runs
    // once, a direction changed later does not reach them.
    horizontal = direction == ListDirection::Horizontal;
    vertical = !horizontal;
    prepare();
    if (!_template) {
        // A layout's list names its row template as a child of its content, or of itself.
        for (GameObject* parent : {content() ? &content()->gameObject() : nullptr, &gameObject()}) {
            if (!parent || _template) continue;
            for (auto& child : parent->children())
                if (!child->activeSelf() && child->name() != "Empty") {
                    setTemplate(*child);
                    break;
                }
        }
    }
}

void RecyclingList::measure() {
    Vec2 view = viewportSize();
    _measuredView = view;
    int cols = std::max(1, columns);
    float cross = along() ? view.x - padding.horizontal() : view.y - padding.vertical();
    // Room across the list for one cell: a view 340 wide with 10 of padding on both sides, spacing
    // 10 and 3 columns gives (320 - 20) / 3 = 100.
    _cellCross = std::max(0.f, (cross - spacing * static_cast<float>(cols - 1)) / static_cast<float>(cols));
    // Rounds up, so 7 items in 3 columns make 3 rows.
    int rows = (_count + cols - 1) / cols;
    float templateExtent = 0;
    if (!rowSize) {
        if (auto* t = _template.tryGet())
            if (auto* rt = t->getComponent<RectTransform>()) {
                Vec2 p = rt->preferredSize(along() ? _cellCross : INFINITY);
                templateExtent = along() ? p.y : p.x;
            }
        if (templateExtent <= 0) templateExtent = 100;
        // Rows of the template's size never shrink below what a filled row has already asked for
        // since the last `build`.
        templateExtent = std::max(templateExtent, _filledExtent);
    }
    _rowStart.assign(static_cast<size_t>(rows), 0);
    _rowExtent.assign(static_cast<size_t>(rows), 0);
    float at = along() ? padding.top : padding.left;
    for (int r = 0; r < rows; ++r) {
        float e = rowSize ? rowSize(r) : templateExtent;
        // A bad size counts as zero, which keeps it from spoiling the start of every row after it.
        if (!std::isfinite(e) || e < 0) e = 0;
        _rowStart[static_cast<size_t>(r)] = at;
        _rowExtent[static_cast<size_t>(r)] = e;
        // Spacing goes between rows, not after the last. Three rows of 50 with spacing 5 and
        // padding 10 at both ends start at 10, 65 and 120, and the content is 180 long.
        at += e + (r + 1 < rows ? spacing : 0);
    }
    at += along() ? padding.bottom : padding.right;
    if (fitRows && mostLength > 0)
        if (auto* rt = ownComponent<RectTransform>(gameObject())) {
            float length = _count > 0 ? std::min(mostLength, at) : mostLength;
            if (along())
                rt->setFixedSize(rt->fixedWidth(), length);
            else
                rt->setFixedSize(length, rt->fixedHeight());
        }
    // The scroll range comes from the content's size, so it has to span all rows, not just those
    // that have objects.
    if (auto* c = content()) {
        if (along())
            c->setFixedSize(RectTransform::kAuto, at);
        else
            c->setFixedSize(at, RectTransform::kAuto);
    }
    if (GameObject* empty = gameObject().find("Empty")) empty->setActive(_count == 0);
}

void RecyclingList::giveBack(int index) {
    auto it = _visible.find(index);
    if (it == _visible.end()) return;
    Handle<GameObject> h = it->second;
    // The entry leaves the map before the source is called, so a source that reaches back into the
    // list no longer finds this row. Its map node is kept for reuse, sparing an allocation per row
    // scrolled.
    if (spareRows().size() < kSpareRows) {
        auto entry = _visible.extract(it);
        entry.mapped() = {};
        spareRows().push_back(std::move(entry));
    } else {
        _visible.erase(it);
    }
    if (auto* o = h.tryGet()) {
        // Clears the selected look first, or the object would carry it to the next item it shows.
        if (index == _selected) source()->selectSlot(*o, false);
        source()->returnSlot(*o);
    }
}

// Brings the row objects in line with the scroll position. Rows already in view are moved to their
// measured place but filled again only with `refill`; rows that have just come in are filled
// either way.
void RecyclingList::place(bool refill) {
    if (!_built) return;
    Vec2 view = viewportSize();
    int cols = std::max(1, columns);
    float from = along() ? _pos.y : _pos.x;
    float to = from + (along() ? view.y : view.x);
    int rows = static_cast<int>(_rowStart.size());
    // The rows that touch the view.
    auto first = std::partition_point(_rowStart.begin(), _rowStart.end(), [&](const float& start) {
        // The search passes a reference to the start alone, so the row's number is worked out from
        // its address.
        size_t r = static_cast<size_t>(&start - _rowStart.data());
        return start + _rowExtent[r] < from;
    });
    int r0 = static_cast<int>(first - _rowStart.begin());
    int r1 = r0;
    while (r1 < rows && _rowStart[static_cast<size_t>(r1)] <= to) ++r1;
    // With 3 columns, rows 2 to 4 in view and 13 items, this gives items 6 to 12; the last row is
    // not full.
    int i0 = r0 * cols, i1 = std::min(_count, r1 * cols);

    // Giving back comes before taking, so that the objects of rows leaving the view can serve the
    // rows entering it.
    giveBackWhere(
        _visible, [&](int i, const Handle<GameObject>& h) { return i < i0 || i >= i1 || !h.alive(); },
        [&](int i) { giveBack(i); });

    float wanted = 0;
    for (int i = i0; i < i1; ++i) {
        if (refill && _visible.count(i))
            if (auto* held = _visible[i].tryGet(); held && !source()->fitsSlot(*held, i)) giveBack(i);
        bool fresh = !_visible.count(i);
        GameObject* slot = fresh ? source()->takeSlotAt(*this, i) : _visible[i].tryGet();
        // A source with nothing to give ends the pass; the remaining rows are tried again at the
        // next `place`.
        if (!slot) break;
        if (fresh && !spareRows().empty()) {
            auto entry = std::move(spareRows().back());
            spareRows().pop_back();
            // A node out of the map may have its key changed, so an old entry goes in again under
            // the new index.
            entry.key() = i;
            entry.mapped() = slot->handle();
            _visible.insert(std::move(entry));
        } else if (fresh) {
            _visible[i] = slot->handle();
        }
        auto& rt = slot->getOrAddComponent<RectTransform>();
        rt.setIgnoreLayout(true);
        rt.setAnchors({0, 1}, {0, 1});
        rt.setPivot({0, 1});
        size_t r = static_cast<size_t>(i / cols);
        float cross = (along() ? padding.left : padding.top) + static_cast<float>(i % cols) * (_cellCross + spacing);
        rt.setFixedSize(RectTransform::kAuto, RectTransform::kAuto);
        if (along()) {
            // Offsets count from the content's top left corner with y pointing up: a row starting
            // at 65 and 50 long lies between -115 and -65.
            rt.setOffsets({cross, -_rowStart[r] - _rowExtent[r]}, {cross + _cellCross, -_rowStart[r]});
        } else {
            rt.setOffsets({_rowStart[r], -cross - _cellCross}, {_rowStart[r] + _rowExtent[r], -cross});
        }
        if (fresh || refill) {
            // A row whose filling throws is logged and stays in view, and the rows after it are
            // still filled.
            try {
                source()->fillSlot(*slot, i);
                source()->selectSlot(*slot, i == _selected);
            } catch (const std::exception& e) {
                Log::e("[RecyclingList] {}: filling row {} failed: {}", gameObject().path(), i, e.what());
            }
            if (!rowSize) {
                Vec2 p = rt.preferredSize(along() ? _cellCross : INFINITY);
                wanted = std::max(wanted, along() ? p.y : p.x);
            }
        }
    }
    // A filled row that wants more room than the rows have: all rows grow to it, and those in view move down.
    if (!rowSize && wanted > _filledExtent && !_rowExtent.empty() && wanted > _rowExtent.front() + 0.5f) {
        // If rows are 100 long and one wants 130, all become 130 and are placed again. The nested
        // call fills only rows new to the view, and goes round again only for one wanting still
        // more, so it comes to an end.
        _filledExtent = wanted;
        measure();
        place(false);
    }
}

void RecyclingList::build(int count, int startRow) {
    ready();
    _count = std::max(0, count);
    _built = true;
    // A selection still within the count survives; otherwise it is dropped without calling
    // `onSelected`.
    if (_selected >= _count) _selected = -1;
    // Every row goes back, even those that would stay in view, so that each is taken anew for its
    // item.
    giveBackWhere(_visible, [](int, const Handle<GameObject>&) { return true; }, [&](int i) { giveBack(i); });
    _filledExtent = 0;
    measure();
    Layout::flush();
    _velocity = {};
    _startRow = startRow;
    // A list that has not been laid out yet (still hidden) goes to its row once it has a size.
    _startPending = !gameObject().activeInHierarchy();
    goToStartRow();
    place(true);
}

void RecyclingList::goToStartRow() {
    int row = std::clamp(_startRow, 0, std::max(0, static_cast<int>(_rowStart.size()) - 1));
    // Leading padding is taken off so that row 0 gives position 0; a row starting at 120 after
    // padding of 10 gives 110.
    float start = _rowStart.empty() ? 0 : _rowStart[static_cast<size_t>(row)] - (along() ? padding.top : padding.left);
    Vec2 m = maxScroll();
    // Set directly rather than through `moveTo`, so neither `scrolled` nor `onScrolled` runs and
    // the caller has to call `place`.
    _pos = along() ? Vec2{0, std::clamp(start, 0.f, m.y)} : Vec2{std::clamp(start, 0.f, m.x), 0};
    if (auto* c = content()) c->setAnchoredPosition({-_pos.x, _pos.y});
}

void RecyclingList::scrollToEnd() {
    // The last row's start lies past the furthest the content can move, so going to it stops at the end.
    _startRow = std::max(0, _count - 1);
    _velocity = {};
    // `lateUpdate` will go to `_startRow` once the list is laid out.
    if (_startPending) return;
    goToStartRow();
    place(false);
}

void RecyclingList::refresh() { place(true); }

void RecyclingList::refresh(int count) {
    if (!_built) return build(count);
    _count = std::max(0, count);
    if (_selected >= _count) _selected = -1;
    // Unlike `build`, this keeps the rows below the new count with their objects, and keeps
    // `_filledExtent` too.
    giveBackWhere(_visible, [&](int i, const Handle<GameObject>&) { return i >= _count; }, [&](int i) { giveBack(i); });
    measure();
    Layout::flush();
    Vec2 m = maxScroll();
    // A shorter list may end before the old position.
    _pos = {std::min(_pos.x, m.x), std::min(_pos.y, m.y)};
    if (auto* c = content()) c->setAnchoredPosition({-_pos.x, _pos.y});
    place(true);
}

void RecyclingList::scrollToItem(int index) { scrollToItem(index, 0, nullptr); }

void RecyclingList::scrollToItem(int index, float seconds, std::function<float(float)> easing) {
    // Item 7 in 3 columns is in row 2. A negative index goes to the first row, one past the last
    // row does nothing.
    int row = std::max(0, index) / std::max(1, columns);
    if (row >= static_cast<int>(_rowStart.size())) return;
    float start = _rowStart[static_cast<size_t>(row)] - (along() ? padding.top : padding.left);
    glideTo(along() ? Vec2{0, start} : Vec2{start, 0}, seconds, std::move(easing));
}

void RecyclingList::select(int index) {
    if (index >= _count) index = -1;
    if (index == _selected) return;
    int old = _selected;
    _selected = index;
    // Only rows in view are marked here; `place` marks the others when it fills them.
    if (auto* o = slotOf(old)) source()->selectSlot(*o, false);
    if (auto* o = slotOf(index)) source()->selectSlot(*o, true);
    onSelected(index);
}

GameObject* RecyclingList::slotOf(int index) const {
    auto it = _visible.find(index);
    return it == _visible.end() ? nullptr : it->second.tryGet();
}

void RecyclingList::lateUpdate() {
    ScrollView::lateUpdate();
    // Runs after the scroll view has moved. A changed view size alters the cell width and which
    // rows fit, so the tables are made anew; rows still in view are moved but not filled again.
    if (_built && (_startPending || !(viewportSize() == _measuredView))) {
        measure();
        if (_startPending) {
            _startPending = false;
            goToStartRow();
        }
        place(false);
    }
}

}  // namespace engine
