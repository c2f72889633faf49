#pragma once
#include <deque>
#include <functional>
#include <map>

#include "engine/core/Enum.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

class RecyclingList;

/// Where a recycling list gets its row objects and how it fills them. A screen may hand the list its own source
/// (a pool of slot components); otherwise the list clones its template and calls `onFill`.
class SlotSource {
public:
    virtual ~SlotSource() = default;
    /// A row object, placed under the list's content; it is filled next.
    virtual GameObject* takeSlot(RecyclingList& list) = 0;
    /// A row that scrolled out of view; it is taken again later.
    virtual void returnSlot(GameObject& slot) = 0;
    virtual void fillSlot(GameObject& slot, int index) = 0;
    virtual void selectSlot(GameObject& slot, bool selected) {}
    /// A row object for that row, for lists whose rows differ in kind; any row object by default.
    virtual GameObject* takeSlotAt(RecyclingList& list, int index) { return takeSlot(list); }
    /// Whether a row object in view can show that row when the rows are filled again in place; one that cannot is
    /// given back and another taken.
    virtual bool fitsSlot(GameObject& slot, int index) { return true; }
};

ENUM(ListDirection, uint8_t, Vertical, Horizontal)

/// A scroll view over many rows that keeps row objects only for what is in view: rows scrolling out are given back
/// and taken again for the rows scrolling in. Rows may differ in size (`rowSize`), form a grid (`columns`), run
/// vertically or horizontally, and hold lists of their own. `build` starts over (at a given row), `refresh` fills
/// the rows in view again where they stand, and one row can be selected.
class RecyclingList : public ScrollView {
    COMPONENT(RecyclingList)
public:
    ListDirection direction = ListDirection::Vertical;
    /// Cells a row; 1 for a plain list.
    int columns = 1;
    float spacing = 0;
    Edges padding{};
    /// Size of row `i` along the direction; when empty every row is as large as the template wants.
    std::function<float(int)> rowSize;
    /// Whether the list is as long along its direction as its rows, up to `mostLength` (when above 0); a list with
    /// nothing in it keeps that length, for its note of an empty list. Off for a list that keeps the length it is
    /// given: one that loads more as it scrolls, or one meant to scroll inside a frame.
    bool fitRows = false;
    float mostLength = 0;
    /// Called to fill a row of the template-made source.
    std::function<void(GameObject&, int)> onFill;
    /// Called with the new selection (-1 for none).
    Event<int> onSelected;

    /// Rows are clones of this object (usually a `template` node of the layout).
    void setTemplate(GameObject& templateObject);
    /// The row template, found as the rows would find it; null when the list has none.
    GameObject* rowTemplate() {
        ready();
        return _template.tryGet();
    }
    void setSource(SlotSource* source);

    /// Shows `count` items with row `startRow` at the top (or start) of the view.
    void build(int count, int startRow = 0);
    /// Fills the rows in view again, in place; with a new count the rows beyond it go and the position stays.
    void refresh();
    void refresh(int count);
    int count() const { return _count; }
    /// The row the last build asked to start at, as asked (the view keeps it within the rows).
    int startRow() const { return _startRow; }
    /// Scrolls so that the row of item `index` is at the start of the view (as far as the ends allow).
    void scrollToItem(int index);
    /// Scrolls to the end of the list; a list not laid out yet goes there once it has a size.
    void scrollToEnd();
    /// The same over `seconds` along an easing curve.
    void scrollToItem(int index, float seconds, std::function<float(float)> easing);

    void select(int index);
    int selected() const { return _selected; }

    /// The row object showing item `index`, or null when it is out of view.
    GameObject* slotOf(int index) const;
    /// How many row objects exist (in view and idle).
    int slotObjects() const { return _madeSlots; }
    const std::map<int, Handle<GameObject>>& visibleSlots() const { return _visible; }

protected:
    void awake() override { ready(); }
    void lateUpdate() override;
    void scrolled() override { place(false); }
    bool contentFits() const override { return false; }

private:
    friend class TemplateSlots;
    /// Finds the template and readies the view; a screen may fill the list before it first shows.
    void ready();
    void measure();
    void place(bool refill);
    void giveBack(int index);
    void goToStartRow();
    bool along() const { return direction == ListDirection::Vertical; }
    SlotSource* source();

    std::unique_ptr<SlotSource> _own;
    SlotSource* _source = nullptr;
    Handle<GameObject> _template;
    int _count = 0, _selected = -1, _madeSlots = 0;
    std::vector<float> _rowStart;  // start of each row along the direction, within the content
    std::vector<float> _rowExtent;
    float _cellCross = 0;
    // The most a filled row has wanted along the direction, when the rows take the template's size: a row filled
    // with taller text than the bare template holds (another script's glyphs) makes every row that tall.
    float _filledExtent = 0;
    Vec2 _measuredView{};
    std::map<int, Handle<GameObject>> _visible;
    std::deque<Handle<GameObject>> _idle;
    bool _built = false;
    int _startRow = 0;
    bool _startPending = false;
};

}  // namespace engine
