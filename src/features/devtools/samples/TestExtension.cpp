/*
 * Runs a list of thirty rows on recycled cells, next to a pager with a text for its page. The
 * scene's start hands rows to the scroll, which stores them and has the recycling list build; the
 * list then calls back to fill each cell. Cells share one context owned by the scroll, holding the
 * selected index and the click callback. A click goes from the cell through that context to
 * selectSlot, which updates the index, refreshes the cells and scrolls. Scrolling sends a position
 * between the ends of the list to the visible cells, which pose their animators by it.
 */
#include "features/devtools/samples/TestExtension.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Pager.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Tween.h"

namespace features {
namespace {
/// The component on the child of that name, or, without such a child, on the object itself.
template <class T>
engine::Handle<T> childComponent(engine::GameObject& root, const char* name) {
    auto* obj = root.find(name);
    // The fallback to the root applies only when the child is missing. A child that exists but
    // lacks the component gives an empty handle.
    auto* c = obj ? obj->getComponent<T>() : root.getComponent<T>();
    return c ? c->template handle<T>() : engine::Handle<T>{};
}
}  // namespace

// ---- TestExtensionSlot ----

const int TestExtensionSlot::ScrollHash = engine::Animator::stringToHash("scroll");

void TestExtensionSlot::start() {
    if (!_button.tryGet()) _button = childComponent<engine::Button>(gameObject(), "_button");
    if (auto* button = _button.tryGet())
        button->onClick.add(*this, [this] {
            // The index is read at the click, not when the handler is added, so a recycled cell
            // reports the row it shows now.
            if (context && context->OnCellClicked) context->OnCellClicked(index);
        });
}

// UpdatePosition stores the position but skips the play while the object is inactive, so the
// stored pose is applied once the cell is enabled.
void TestExtensionSlot::onEnable() { UpdatePosition(currentPosition); }

void TestExtensionSlot::UpdateContent(const TestExtensionData& row) {
    // The handles are looked up here as well as in start, because a cell can be filled before its
    // start has run.
    if (!_text.tryGet()) _text = childComponent<engine::Label>(gameObject(), "_text");
    if (!_pageText.tryGet()) _pageText = childComponent<engine::Label>(gameObject(), "_pageText");
    if (!_button.tryGet()) _button = childComponent<engine::Button>(gameObject(), "_button");
    if (auto* label = _text.tryGet()) label->setText(std::to_string(row.id));
    if (auto* label = _pageText.tryGet()) label->setText(fmt::format("This is {}", row.id));
    bool selected = context && index == context->SelectedIndex;
    if (auto* button = _button.tryGet())
        if (auto* image = button->gameObject().getComponent<engine::Image>())
            image->color = selected ? engine::Color{0, 1, 0, 1} : engine::Color{1, 1, 1, 1};
}

void TestExtensionSlot::UpdatePosition(float position) {
    currentPosition = position;
    auto* a = animator.tryGet();
    if (!a) return;
    if (a->gameObject().activeInHierarchy() && a->enabled()) a->play("scroll", 0, position);
    // With speed 0 the clip does not run on by itself, and the pose changes only with the next
    // position.
    a->speed = 0;
}

// ---- TestExtensionScroll ----

void TestExtensionScroll::awake() {
    if (!_scroller.tryGet())
        if (auto* list = gameObject().getComponent<engine::RecyclingList>())
            _scroller = list->handle<engine::RecyclingList>();
    context.OnCellClicked = [this](int index) { selectSlot(index); };
    auto* list = _scroller.tryGet();
    if (!list) return;
    if (auto* cell = cellPrefab.tryGet()) list->setTemplate(*cell);
    // A row object may come back for another index, so the slot component is reused and its
    // context and index are written anew before the content, which compares that index with the
    // selected one.
    list->onFill = [this](engine::GameObject& row, int i) {
        auto& slot = row.getOrAddComponent<TestExtensionSlot>();
        slot.context = &context;
        slot.index = i;
        if (i < itemCount()) slot.UpdateContent(_rows[static_cast<size_t>(i)]);
    };
    // The cells' poses follow the scroll, and the list's own selection reaches this one.
    list->onScrolled.add(*this, [this](engine::Vec2) {
        auto* l = _scroller.tryGet();
        if (!l) return;
        // The two axes are summed so that the same code serves a horizontal or a vertical list:
        // 300 scrolled of 1200 gives 0.25. The minimum of 1 prevents a division by zero when
        // everything fits.
        float span = std::max(1.f, l->maxScroll().x + l->maxScroll().y);
        for (auto& [i, h] : l->visibleSlots())
            if (auto* obj = h.tryGet())
                if (auto* slot = obj->getComponent<TestExtensionSlot>())
                    slot->UpdatePosition((l->scrollPosition().x + l->scrollPosition().y) / span);
    });
    list->onSelected.add(*this, [this](int index) { updateSelection(index); });
}

void TestExtensionScroll::updateData(std::vector<TestExtensionData> rows) {
    // The rows are stored before the build, since filling a cell reads them and their count.
    _rows = std::move(rows);
    if (auto* list = _scroller.tryGet()) list->build(itemCount());
}

void TestExtensionScroll::selectSlot(int index) {
    updateSelection(index);
    if (auto* list = _scroller.tryGet()) list->scrollToItem(index, 0.35f, engine::easing::outCubic);
}

void TestExtensionScroll::updateSelection(int index) {
    // A selection can arrive from a click or from the list's own event, so a repeated index stops
    // here without another refresh.
    if (index == context.SelectedIndex) return;
    context.SelectedIndex = index;
    refreshCells();
}

void TestExtensionScroll::refreshCells() {
    // The highlight color is set in UpdateContent, so the cells have to be filled again for a new
    // selection to show.
    if (auto* list = _scroller.tryGet()) list->refresh();
}

// ---- TestExtension ----

void TestExtension::start() {
    std::vector<TestExtensionData> rows;
    for (int id = 0; id < 30; ++id) rows.push_back({id});
    if (auto* scroll = _scroll.tryGet()) {
        // The rows go in before the selection, so that the list has an item 0 to scroll to.
        scroll->updateData(std::move(rows));
        scroll->selectSlot(0);
    }
    if (auto* pager = _horizontalScrollSnap.tryGet()) {
        pager->onPageChanged.add(*this, [this](int page) { buildHorizontalScrollSnapText(page); });
        // The handler tells only of later changes, so the text for the current page is written by
        // hand once.
        buildHorizontalScrollSnapText(pager->page());
    }
}

void TestExtension::buildHorizontalScrollSnapText(int page) {
    if (auto* label = _horizontalScrollSnapText.tryGet()) label->setText(fmt::format("Current ID is {}", page));
}

}  // namespace features
