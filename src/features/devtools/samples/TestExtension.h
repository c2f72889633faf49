#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/ui/BGScroll.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Label;
class Pager;
class RecyclingList;
}  // namespace engine

namespace features {

/// One row of the list sample.
struct TestExtensionData {
    int id = 0;
};

/// What the cells of the list sample share: the snap lists' context, the selected index and what a click on a cell
/// does.
using TestExtensionContext = FancyContext;

/// A cell of the list sample: its row's id and page text, green while selected, and a pose that follows the
/// scroll position.
class TestExtensionSlot : public engine::Component {
    COMPONENT(TestExtensionSlot)
public:
    static const int ScrollHash;
    engine::Handle<engine::Label> _text, _pageText;
    engine::Handle<engine::Button> _button;
    engine::Handle<engine::Animator> animator;
    float currentPosition = 0;
    int index = 0;
    TestExtensionContext* context = nullptr;

    void UpdateContent(const TestExtensionData& row);
    void UpdatePosition(float position);

protected:
    void start() override;
    void onEnable() override;
};

/// The list sample: cells of rows over a recycling list; a tapped cell is selected and scrolled to.
class TestExtensionScroll : public engine::Component {
    COMPONENT(TestExtensionScroll)
public:
    TestExtensionContext context;
    engine::Handle<engine::RecyclingList> _scroller;
    engine::Handle<engine::GameObject> cellPrefab;

    engine::GameObject* CellPrefab() const { return cellPrefab.tryGet(); }
    void updateData(std::vector<TestExtensionData> rows);
    void selectSlot(int index);
    void updateSelection(int index);
    int itemCount() const { return static_cast<int>(_rows.size()); }

protected:
    void awake() override;

private:
    void refreshCells();
    std::vector<TestExtensionData> _rows;
};

/// The scene of the list sample: thirty rows and a snapping pager whose text names its page.
class TestExtension : public engine::Component {
    COMPONENT(TestExtension)
public:
    engine::Handle<TestExtensionScroll> _scroll;
    engine::Handle<engine::Pager> _horizontalScrollSnap;
    engine::Handle<engine::Label> _horizontalScrollSnapText;

    void buildHorizontalScrollSnapText(int page);

protected:
    void start() override;
};

}  // namespace features
