#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "WidgetFixture.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Pager.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "support/ScreenAudit.h"

namespace widgets_widgets_test {
// Counts what is asked of the heap, for the test of a list that scrolls.
std::atomic<long> allocations{0};
}  // namespace widgets_widgets_test

void* operator new(size_t n) {
    ++widgets_widgets_test::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace widgets_widgets_test {

using namespace engine;

namespace {
class WidgetsTest : public testing_support::WidgetTest {
protected:
    /// A button in the middle of the screen that writes its events into the journal.
    Button& journalButton() {
        GameObject* root = load(R"(<box><button name="B" plain="Go" anchor="center" width="200" height="80"/></box>)");
        auto& b = *root->find("B")->getComponent<Button>();
        b.onPress.add([this] { journal.push_back("press"); });
        b.onRelease.add([this] { journal.push_back("release"); });
        b.onClick.add([this] { journal.push_back("click"); });
        settle();
        return b;
    }
    std::vector<std::string> journal;
};
}  // namespace

TEST_F(WidgetsTest, AButtonPressesReleasesThenClicksAndAnswersVisibly) {
    Button& b = journalButton();
    Vec2 at = centreOf(b.gameObject());
    Input::injectPointerDown(at);
    frames(10);
    EXPECT_TRUE(b.isPressed());
    EXPECT_LT(b.gameObject().localScale().x, 1) << "a held button shrinks";
    Input::injectPointerUp(at);
    frames(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_FLOAT_EQ(b.gameObject().localScale().x, 1) << "and springs back";

    // The unusable look greys it but still takes taps; a button that is not interactable says nothing.
    journal.clear();
    b.setUsableLook(false);
    tap(at);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release", "click"}));
    journal.clear();
    b.interactable = false;
    tap(at);
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetsTest, AButtonCoveredBeforeTheReleaseDoesNotClick) {
    Button& b = journalButton();
    Vec2 at = centreOf(b.gameObject());
    Input::injectPointerDown(at);
    frames(1);
    // A popup opens over it while the finger is down.
    auto cover = GameObject::create("Cover", canvas);
    cover->addComponent<RectTransform>().stretch();
    cover->addComponent<Image>().color = Color(0, 0, 0, 0.5f);
    frames(1);
    Input::injectPointerUp(at);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release"}));

    // Released away from the button: no click either; dragged off and back, the drag cancels it.
    cover->destroy();
    frames(1);
    journal.clear();
    Input::injectPointerDown(at);
    frames(1);
    Input::injectPointerUp({10, 10});
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release"}));
}

TEST_F(WidgetsTest, InAToggleGroupTheOneSwitchedOffReportsFirst) {
    GameObject* root =
        load(R"(<tabs><tab name="A" on="1" plain="A"/><tab name="B" plain="B"/><tab name="C" plain="C"/></tabs>)");
    settle();
    std::vector<std::string> j;
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = root->child(i).getComponent<Toggle>();
        std::string name = root->child(i).name();
        t[i]->onValueChanged.add([&j, name](bool on) { j.push_back(name + (on ? " on" : " off")); });
    }
    auto* group = root->getComponent<ToggleGroup>();
    ASSERT_EQ(group->toggles().size(), 3u);
    EXPECT_EQ(group->activeIndex(), 0);

    tap(centreOf(t[1]->gameObject()));
    EXPECT_EQ(j, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_TRUE(t[1]->gameObject().find("On")->activeSelf()) << "the on look follows";
    EXPECT_FALSE(t[0]->gameObject().find("On")->activeSelf());

    j.clear();
    tap(centreOf(t[1]->gameObject()));
    t[1]->setOn(true);
    EXPECT_TRUE(j.empty()) << "the one that is on stays on, and setting what is already so says nothing";
    t[2]->setOnSilently(true);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(group->activeIndex(), 2);
    EXPECT_FALSE(t[1]->isOn());
    group->select(0);
    EXPECT_EQ(j, (std::vector<std::string>{"C off", "A on"}));
}

TEST_F(WidgetsTest, ACheckBoxShowsItsTickOnlyWhileOn) {
    GameObject* root = load(R"(<box><toggle name="T" check="1" plain="agree" anchor="center"/></box>)");
    settle();
    auto* t = root->find("T")->getComponent<Toggle>();
    GameObject* tick = root->find("T/Box/On");
    ASSERT_TRUE(t && tick);
    EXPECT_FALSE(tick->activeSelf());
    tap(centreOf(t->gameObject()));
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(tick->activeSelf());
    tap(centreOf(t->gameObject()));
    EXPECT_FALSE(tick->activeSelf());
}

TEST_F(WidgetsTest, SlidersKeepTheirValueInRangeAndSayOnlyRealChanges) {
    GameObject* root = load(R"(<box><slider name="S" anchor="center" width="400"/></box>)");
    auto& s = *root->find("S")->getComponent<Slider>();
    int events = 0;
    s.onValueChanged.add([&](float) { ++events; });
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        float set, expect, normalized;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"inside", 0, 10, false, 2.5f, 2.5f, 0.25f},
        {"below", 0, 10, false, -3, 0, 0},
        {"above", 0, 10, false, 99, 10, 1},
        {"whole steps", 0, 10, true, 3.6f, 4, 0.4f},
        {"whole steps stay inside", 0.5f, 9.5f, true, 9.4f, 9, 0.9444444f},
        {"a half step goes to the even number", 1, 24, true, 2.5f, 2, 1 / 23.f},
        {"and up to it when it lies above", 1, 24, true, 3.5f, 4, 3 / 23.f},
        {"below zero too", -10, 10, true, -2.5f, -2, 0.4f},
        {"a range run backwards", 10, 0, false, 2, 2, 0.8f},
        {"a range run backwards clamps", 10, 0, false, 20, 10, 0},
        {"an empty range", 5, 5, false, 7, 5, 0},
    };
    for (auto& c : cases) {
        s.setWholeNumbers(c.whole);
        s.setRange(c.min, c.max);
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expect) << c.what;
        EXPECT_NEAR(s.normalizedValue(), c.normalized, 1e-5) << c.what;
    }
    s.setWholeNumbers(false);
    s.setRange(0, 10);
    s.setValue(4);
    events = 0;
    s.setValue(nan);
    s.setRange(nan, 3);
    EXPECT_FLOAT_EQ(s.value(), 4) << "NaN changes nothing";
    EXPECT_FLOAT_EQ(s.maxValue(), 10);
    s.setValue(4);
    s.setValueSilently(6);
    EXPECT_EQ(events, 0);
    s.setValue(7);
    EXPECT_EQ(events, 1);

    // A press jumps to the pointer; the fill follows.
    settle();
    Rect r = s.gameObject().getComponent<RectTransform>()->worldRect();
    tap({r.x + r.w * 0.75f, r.center().y});
    EXPECT_NEAR(s.value(), 7.5f, 0.01f);
    Layout::flush();
    EXPECT_NEAR(s.gameObject().find("Track/Fill")->getComponent<RectTransform>()->size().x, 300, 0.5f);
    // In whole steps a press halfway between two steps takes the even one, as a value set from code does.
    s.setWholeNumbers(true);
    s.setRange(0, 4);
    tap({r.x + r.w * 0.625f, r.center().y});
    EXPECT_FLOAT_EQ(s.value(), 2);
}

TEST_F(WidgetsTest, APopupThatDrawsItsOwnHeadingHasNoEmptyTitleBarAboveIt) {
    // How far below the panel's top edge the body's first row begins.
    auto firstRowGap = [&](std::string_view xml) {
        GameObject* root = load(xml);
        settle();
        auto top = [&](const char* path) {
            return root->find(path)->getComponent<RectTransform>()->worldRect().yMax();
        };
        return top("Panel") - top("Panel/Inner/Body/R");
    };
    float own = firstRowGap(R"(<popup close="0"><row name="R"><label plain="Own heading"/></row></popup>)");
    EXPECT_LE(own, 3 + 16 + 1) << "the row sits at the panel's margin, with no bar above it";
    GameObject* plain = load(R"(<popup close="0"><label plain="Body"/></popup>)");
    EXPECT_EQ(plain->find("Panel/Inner/Header"), nullptr);

    float titled = firstRowGap(R"(<popup title="T.TITLE" close="0"><row name="R"><label plain="Body"/></row></popup>)");
    EXPECT_GT(titled, own + 30) << "a title has its bar";
    float closing = firstRowGap(R"(<popup><row name="R"><label plain="Body"/></row></popup>)");
    EXPECT_GT(closing, own + 30) << "the close button has its bar";
}

TEST_F(WidgetsTest, ALabelsBackgroundIsAPanelOfItsOwnBehindItsPaddedText) {
    // A sale tag padded around its text, a tick in a round badge of its own size, and the same text bare.
    GameObject* root = load(R"(
<row anchor="topLeft" spacing="16">
  <label name="Bare" plain="Sale" size="18" bold="1"/>
  <label name="Tag" plain="Sale" size="18" bold="1" bg="#ff0000" radius="8" padding="2,6"/>
  <label name="Badge" plain="✔" width="36" height="36" textAlign="center" bg="#0e1326dd" radius="18"/>
</row>)");
    settle();
    auto rectOf = [&](const char* name) { return root->find(name)->getComponent<RectTransform>()->worldRect(); };
    Rect bare = rectOf("Bare"), tag = rectOf("Tag"), badge = rectOf("Badge");
    EXPECT_FLOAT_EQ(tag.w, bare.w + 12) << "the row gives the tag its text and its padding";
    EXPECT_FLOAT_EQ(tag.h, bare.h + 4);
    EXPECT_FLOAT_EQ(badge.w, 36) << "a label of a size of its own keeps it";

    // The bounds and the colour of each batch a label adds to a frame.
    struct Batch {
        Rect bounds;
        Color32 colour;
    };
    auto drawn = [&](const char* name) {
        DrawList list;
        root->find(name)->getComponent<Label>()->draw(list);
        std::vector<Batch> out;
        for (const auto& b : list.batches()) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            Color32 colour;
            for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
                const Vertex& v = list.vertices()[list.indices()[i]];
                x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
                x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
                colour = v.color;
            }
            out.push_back({{x0, y0, x1 - x0, y1 - y0}, colour});
        }
        return out;
    };
    auto t = drawn("Tag");
    ASSERT_EQ(t.size(), 2u) << "the panel, then the text over it";
    EXPECT_NEAR(t[0].bounds.x, tag.x, 0.01f);
    EXPECT_NEAR(t[0].bounds.w, tag.w, 0.01f);
    EXPECT_NEAR(t[0].bounds.y, tag.y, 0.01f);
    EXPECT_NEAR(t[0].bounds.h, tag.h, 0.01f);
    EXPECT_EQ(t[0].colour, (Color32{255, 0, 0, 255}));
    auto plain = drawn("Bare");
    ASSERT_EQ(plain.size(), 1u) << "no background, no panel";
    EXPECT_NEAR(t[1].bounds.x - tag.x, plain[0].bounds.x - bare.x + 6, 0.5f) << "the text sits inside the padding";
    EXPECT_NEAR(t[1].bounds.w, plain[0].bounds.w, 0.5f);
    auto b = drawn("Badge");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[0].bounds.w, 36, 0.01f);
    EXPECT_NEAR(b[0].bounds.h, 36, 0.01f);
    EXPECT_EQ(b[0].colour.a, 0xdd);

    // A fading label fades its panel with it; with no text there is no panel.
    auto& label = *root->find("Tag")->getComponent<Label>();
    label.color.a = 0.5f;
    EXPECT_EQ(drawn("Tag")[0].colour.a, 128);
    label.setText("");
    EXPECT_TRUE(drawn("Tag").empty());
}

TEST_F(WidgetsTest, AnInputFieldTakesTypingAndTheImeAndShowsItAsTyped) {
    // Laid out as the popups lay their fields out: in a column, at the height the field asks for.
    GameObject* root = load(
        R"(<box><column name="C" anchor="center" width="400" fit="height"><input name="I" plain="Name" limit="5"/></column></box>)");
    auto& f = *root->find("C/I")->getComponent<InputField>();
    std::vector<std::string> changes;
    f.onValueChanged.add([&](const std::string& t) { changes.push_back(t); });
    settle();
    auto part = [&](const char* name) { return root->find(std::string("C/I/Field/") + name); };
    auto height = [&](const char* name) { return part(name)->getComponent<RectTransform>()->worldRect().h; };
    EXPECT_GT(height("Placeholder"), 24) << "the placeholder is laid out a line high";
    EXPECT_FALSE(part("Caret")->activeSelf());
    tap(centreOf(f.gameObject()));
    ASSERT_TRUE(f.focused());
    Input::injectText("<b>안녕");
    frames(1);
    EXPECT_EQ(f.text(), "<b>안녕") << "five code points, the markup kept as text";
    EXPECT_EQ(part("Text")->getComponent<Label>()->plainText(), "<b>안녕") << "the field shows what is typed";
    EXPECT_FALSE(part("Placeholder")->activeSelf());
    EXPECT_GT(height("Text"), 24) << "the typed text is laid out a line high";
    ASSERT_TRUE(part("Caret")->activeSelf()) << "the caret shows while the player types";
    float textLeft = part("Text")->getComponent<RectTransform>()->worldRect().x;
    EXPECT_GT(part("Caret")->getComponent<RectTransform>()->worldRect().x, textLeft + 20) << "after the text";
    int cuts = 0;
    InputField::onCut = [&](InputField& cut) { cuts += &cut == &f; };
    Input::injectText("x");
    frames(1);
    EXPECT_EQ(f.text(), "<b>안녕") << "beyond the limit nothing is added";
    EXPECT_EQ(cuts, 1) << "and the player is told";
    Input::injectText("y");
    frames(1);
    EXPECT_EQ(cuts, 1) << "once an editing";
    InputField::onCut = nullptr;
    Input::injectKey(Key::Backspace, true);
    frames(1);
    EXPECT_EQ(f.text(), "<b>안");
    EXPECT_EQ(changes.size(), 2u);
    f.setText("<b>안");
    f.setTextSilently("ok");
    EXPECT_EQ(changes.size(), 2u);
    tap({10, 10});
    EXPECT_FALSE(f.focused()) << "a tap elsewhere ends the editing";
    EXPECT_FALSE(part("Caret")->activeSelf());
}

namespace {
/// Rows made in code for list tests: each row records the index it was last filled with.
class RowSource : public SlotSource {
public:
    explicit RowSource(GameObject& parent, std::function<void(GameObject&)> make = nullptr)
        : _parent(parent), _make(std::move(make)) {}
    GameObject* takeSlot(RecyclingList&) override {
        if (!idle.empty()) {
            GameObject* o = idle.back();
            idle.pop_back();
            o->setActive(true);
            return o;
        }
        auto o = GameObject::create("Row", &_parent);
        o->addComponent<RectTransform>();
        if (_make) _make(*o);
        ++made;
        return o.get();
    }
    void returnSlot(GameObject& slot) override {
        slot.setActive(false);
        idle.push_back(&slot);
    }
    void fillSlot(GameObject& slot, int index) override {
        filled[&slot] = index;
        ++fills;
        if (onFill) onFill(slot, index);
    }
    void selectSlot(GameObject& slot, bool on) override { selected[&slot] = on; }
    std::function<void(GameObject&, int)> onFill;
    int made = 0, fills = 0;
    std::vector<GameObject*> idle;
    std::map<GameObject*, int> filled;
    std::map<GameObject*, bool> selected;

private:
    GameObject& _parent;
    std::function<void(GameObject&)> _make;
};
}  // namespace

// A popup's list is as tall as its rows, up to the height its layout gives, so the popup is as tall as what it shows
// (and so is the column that holds it with its note of an empty list); with nothing in it, or told not to, it keeps
// that height. A list outside a popup keeps it too.
TEST_F(WidgetsTest, APopupsListFitsItsRowsUpToItsHeight) {
    GameObject* root = load(R"(<box>
        <popup name="P" title="T">
          <column name="Frame"><list name="Fits" height="500" spacing="10"/><label free="1" anchor="center" plain="None"/></column>
          <list name="Kept" height="300" fitRows="0"/>
        </popup>
        <list name="Outside" anchor="bottom" width="600" height="300"/>
      </box>)");
    ASSERT_NE(root, nullptr);
    auto height = [&](const char* name) {
        return root->findDeep(name)->getComponent<RectTransform>()->size().y;  // the popup eases in: its own size
    };
    struct Lists {
        RecyclingList* list;
        std::unique_ptr<RowSource> rows;
    };
    std::vector<Lists> lists;
    for (const char* name : {"Fits", "Kept", "Outside"}) {
        auto* list = root->findDeep(name)->getComponent<RecyclingList>();
        auto rows = std::make_unique<RowSource>(list->content()->gameObject());
        list->setSource(rows.get());
        list->rowSize = [](int) { return 80.f; };
        lists.push_back({list, std::move(rows)});
    }
    lists[0].list->build(0);
    settle();
    EXPECT_FLOAT_EQ(height("Fits"), 500) << "an empty list keeps its room for its note";
    EXPECT_FLOAT_EQ(height("Frame"), 500);
    for (auto& l : lists) l.list->build(2);
    settle();
    EXPECT_FLOAT_EQ(height("Fits"), 170) << "two rows and the space between";
    EXPECT_FLOAT_EQ(height("Frame"), 170) << "the column around the list follows it";
    EXPECT_FLOAT_EQ(height("Kept"), 300);
    EXPECT_FLOAT_EQ(height("Outside"), 300);
    lists[0].list->build(30);
    settle();
    EXPECT_FLOAT_EQ(height("Fits"), 500) << "many rows scroll within the height given";
    EXPECT_FLOAT_EQ(height("Frame"), 500);
    EXPECT_FLOAT_EQ(lists[0].list->content()->size().y, 30 * 80 + 29 * 10);
}

// A popup's list that fills a box of a fixed height keeps the box's height whatever its rows: the screens' checks see
// it with any rows, not only when a new account's few leave it empty. A list that takes its height itself, one told
// to keep its frame and one outside a popup are left alone.
TEST_F(WidgetsTest, TheScreensCheckSeesAPopupsListFillingABoxOfFixedHeight) {
    GameObject* root = load(R"(<box>
        <popup name="P" title="T">
          <box height="400"><list name="Boxed" free="1" anchor="fill"/></box>
          <box height="400"><list name="Kept" free="1" anchor="fill" fitRows="0"/></box>
          <list name="Own" height="400"/>
        </popup>
        <box anchor="bottom" width="600" height="300"><list name="Outside" free="1" anchor="fill"/></box>
      </box>)");
    ASSERT_NE(root, nullptr);
    auto* boxed = root->findDeep("Boxed")->getComponent<RecyclingList>();
    RowSource rows(boxed->content()->gameObject());
    boxed->setSource(&rows);
    boxed->rowSize = [](int) { return 80.f; };
    boxed->build(2);
    settle();
    EXPECT_FLOAT_EQ(boxed->gameObject().getComponent<RectTransform>()->size().y, 400) << "two rows in a box of 400";
    for (auto [name, fills] : {std::pair{"Boxed", true}, {"Kept", false}, {"Own", false}, {"Outside", false}})
        EXPECT_EQ(testing_support::fillsFixedBox(*root->findDeep(name)), fills) << name;
}

TEST_F(WidgetsTest, ARecyclingListReusesRowsAndRefreshesInPlace) {
    GameObject* root = load(R"(<box><list name="L" anchor="center" width="600" height="500" spacing="10"/></box>)");
    auto& list = *root->find("L")->getComponent<RecyclingList>();
    RowSource rows(list.content()->gameObject());
    list.setSource(&rows);
    list.rowSize = [](int i) { return i % 2 ? 60.f : 90.f; };  // rows of two heights
    list.build(1000, 100);
    settle();
    // Rows 100.. start at 50 * (60 + 90 + 20) = 8500; the view of 500 holds about six of them.
    EXPECT_FLOAT_EQ(list.scrollPosition().y, 8500);
    ASSERT_NE(list.slotOf(100), nullptr);
    EXPECT_EQ(rows.filled[list.slotOf(100)], 100);
    EXPECT_EQ(list.slotOf(99), nullptr);
    EXPECT_LE(rows.made, 8);
    Rect first = list.slotOf(100)->getComponent<RectTransform>()->worldRect();
    Rect view = list.gameObject().getComponent<RectTransform>()->worldRect();
    EXPECT_FLOAT_EQ(first.yMax(), view.yMax());
    EXPECT_FLOAT_EQ(first.h, 90);
    EXPECT_FLOAT_EQ(list.slotOf(101)->getComponent<RectTransform>()->worldRect().h, 60);

    // Scrolling far takes no new rows: the ones that left are filled again.
    list.setScrollPosition({0, 60000});
    settle();
    EXPECT_LE(rows.made, 8);
    EXPECT_NE(list.slotOf(705), nullptr);

    // Refreshing fills the same rows again where they stand; a shorter list keeps the position it can.
    GameObject* shown = list.slotOf(705);
    int fills = rows.fills;
    list.refresh();
    EXPECT_EQ(list.slotOf(705), shown);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, 60000);
    EXPECT_GT(rows.fills, fills);
    list.select(706);
    EXPECT_TRUE(rows.selected[list.slotOf(706)]);
    list.refresh(10);
    EXPECT_EQ(list.count(), 10);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, list.maxScroll().y);

    // The wheel scrolls it; a drag moves it and, released, it glides on.
    list.build(1000);
    settle();
    Vec2 c = view.center();
    Input::injectPointerMove(c);
    Input::injectWheel(-120);
    frames(1);
    EXPECT_FLOAT_EQ(list.scrollPosition().y, 120);
    Input::injectPointerDown(c);
    frames(1);
    for (int i = 1; i <= 5; ++i) {
        Input::injectPointerMove({c.x, c.y + 30.f * static_cast<float>(i)});
        frames(1);
    }
    Input::injectPointerUp({c.x, c.y + 150});
    frames(1);
    float released = list.scrollPosition().y;
    EXPECT_NEAR(released, 120 + 150, 20) << "the content follows the finger";
    frames(10);
    EXPECT_GT(list.scrollPosition().y, released) << "inertia carries it on";
}

// Once its rows are made and their texts drawn, a list that scrolls back and forth over them asks the heap for
// nothing more than a frame that stands still: rows, their entries, their texts and their meshes are all kept.
TEST_F(WidgetsTest, AScrollingListOfTextsAsksTheHeapForNothing) {
    GameObject* root = load(R"(<box><list name="L" anchor="center" width="600" height="500" spacing="8"/></box>)");
    auto& list = *root->find("L")->getComponent<RecyclingList>();
    RowSource rows(list.content()->gameObject(), [](GameObject& row) {
        auto text = GameObject::create("Text", &row);
        text->addComponent<Label>().setRect({0, 0, 400, 40});
    });
    rows.onFill = [](GameObject& row, int index) {
        row.children().front()->getComponent<Label>()->setText("Row " + std::to_string(index));
    };
    list.setSource(&rows);
    list.rowSize = [](int) { return 60.f; };
    list.build(1000);
    float y = 0, step = 37;
    auto scroll = [&](int count) {
        long before = allocations;
        for (int i = 0; i < count; ++i) {
            y += step;
            if (y < 0 || y > 2000) step = -step, y = std::clamp(y, 0.f, 2000.f);
            list.setScrollPosition({0, y});
            frames(1);
        }
        return allocations - before;
    };
    scroll(200);  // every row it comes to is made, filled and drawn once
    long still = allocations;
    frames(40);
    still = allocations - still;
    EXPECT_EQ(scroll(40), still);
    EXPECT_LE(rows.made, 12);
}

// A list's work in a frame is that of the rows in view, whatever its length: scrolled over the same rows, a list of
// 10,000 rows asks for no row's size and fills the same rows as a list of 20, and holds as many row objects.
TEST_F(WidgetsTest, AScrollingListWorksOnTheRowsInViewWhateverItsLength) {
    struct Work {
        int sizes = 0, fills = 0, made = 0;
        std::vector<int> filled;
    };
    auto scrolled = [&](int count) {
        GameObject* root = load(R"(<box><list name="L" anchor="center" width="600" height="500" spacing="8"/></box>)");
        auto& list = *root->find("L")->getComponent<RecyclingList>();
        RowSource rows(list.content()->gameObject());
        Work work;
        rows.onFill = [&](GameObject&, int index) { work.filled.push_back(index); };
        list.setSource(&rows);
        list.rowSize = [&](int) {
            ++work.sizes;
            return 60.f;
        };
        list.build(count);
        settle();
        work.sizes = 0;
        work.filled.clear();
        float y = 0, step = 37;
        for (int i = 0; i < 120; ++i) {
            y += step;
            if (y < 0 || y > 700) step = -step, y = std::clamp(y, 0.f, 700.f);
            list.setScrollPosition({0, y});
            frames(1);
        }
        work.fills = static_cast<int>(work.filled.size());
        work.made = rows.made;
        list.setSource(nullptr);
        root->destroy();
        frames(1);
        return work;
    };
    Work few = scrolled(20), many = scrolled(10000);
    EXPECT_EQ(many.sizes, 0) << "no row's size is asked for while the list scrolls";
    EXPECT_EQ(few.sizes, 0);
    EXPECT_GT(many.fills, 0);
    EXPECT_EQ(many.filled, few.filled) << "the rows filled are those that come into view, in both lists";
    EXPECT_EQ(many.made, few.made);
}

TEST_F(WidgetsTest, ARecyclingListLaysOutGridsAndHorizontalRowsFromItsTemplate) {
    GameObject* root = load(R"(
      <box>
        <list name="G" anchor="topLeft" width="330" height="400" columns="3" spacing="15">
          <box name="Cell" template="1" height="100"/>
        </list>
        <list name="H" anchor="bottomLeft" width="500" height="120" direction="horizontal" spacing="10">
          <box name="Chip" template="1" width="90"/>
        </list>
      </box>)");
    auto& grid = *root->find("G")->getComponent<RecyclingList>();
    std::vector<int> filled;
    grid.onFill = [&](GameObject&, int i) { filled.push_back(i); };
    grid.build(30);
    settle();
    // Cells of (330 - 30) / 3 = 100; rows of 100 and 15 between: four rows touch 400 units.
    EXPECT_EQ(filled.size(), 12u);
    Rect cell4 = grid.slotOf(4)->getComponent<RectTransform>()->worldRect();
    EXPECT_EQ(cell4, (Rect{115, 1280 - 215, 100, 100}));

    // Screens fill their lists before they show: a list built while hidden shows its rows once it appears.
    GameObject* hidden = root->find("H");
    hidden->setActive(false);
    auto& h = *hidden->getComponent<RecyclingList>();
    h.build(50, 10);
    hidden->setActive(true);
    settle();
    EXPECT_FLOAT_EQ(h.scrollPosition().x, 1000);
    EXPECT_EQ(h.slotOf(10)->getComponent<RectTransform>()->worldRect(), (Rect{0, 0, 90, 120}));
    EXPECT_EQ(h.slotObjects(), 6);
}

// Rows take the template's size, but the bare template may be shorter than a filled row (its texts are empty, or
// taller glyphs fill them): the rows grow to the tallest filled row, so that none lies over the next.
TEST_F(WidgetsTest, ARecyclingListsRowsGrowToARowFilledTallerThanTheTemplate) {
    GameObject* root = load(R"(
      <box>
        <list name="L" anchor="topLeft" width="300" height="600" spacing="10">
          <column name="Row" template="1"><label name="T" size="20"/></column>
        </list>
      </box>)");
    auto& list = *root->find("L")->getComponent<RecyclingList>();
    list.onFill = [](GameObject& row, int) { row.find("T")->getComponent<Label>()->setText("one\ntwo\nthree"); };
    list.build(20);
    settle();
    Rect first = list.slotOf(0)->getComponent<RectTransform>()->worldRect();
    Rect second = list.slotOf(1)->getComponent<RectTransform>()->worldRect();
    Rect text = list.slotOf(0)->find("T")->getComponent<RectTransform>()->worldRect();
    EXPECT_GE(first.h, text.h) << "the row holds its three lines";
    EXPECT_GE(first.h, 3 * 20);
    EXPECT_LE(second.yMax(), first.y - 10 + 0.5f) << "the next row starts below it, past the spacing";
}

TEST_F(WidgetsTest, APagerSnapsToPagesAndLeavesVerticalDragsToTheListInside) {
    GameObject* root = load(R"(
      <box>
        <pager name="P" anchor="fill">
          <list name="L"><box template="1" height="100"/></list>
          <box name="Second"/>
          <box name="Third"/>
        </pager>
      </box>)");
    auto& pager = *root->find("P")->getComponent<Pager>();
    auto& list = *root->find("P/Content/L")->getComponent<RecyclingList>();
    list.build(50);
    settle();
    EXPECT_EQ(pager.pageCount(), 3);
    EXPECT_EQ(root->find("P/Dots")->childCount(), 3);
    std::vector<int> pages;
    pager.onPageChanged.add([&](int p) { pages.push_back(p); });

    auto drag = [&](Vec2 from, Vec2 by, int steps = 6) {
        Input::injectPointerDown(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::injectPointerMove(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        Input::injectPointerUp(from + by);
        frames(40);
    };
    drag({360, 400}, {0, 300});
    EXPECT_GT(list.scrollPosition().y, 250) << "the list took the vertical drag";
    EXPECT_EQ(pager.page(), 0);
    EXPECT_FLOAT_EQ(pager.scrollPosition().x, 0);

    float listAt = list.scrollPosition().y;
    drag({500, 640}, {-420, 10});
    EXPECT_EQ(pager.page(), 1) << "more than half a page over turns it";
    EXPECT_FLOAT_EQ(pager.scrollPosition().x, 720) << "and it settles exactly on the page";
    EXPECT_NEAR(list.scrollPosition().y, listAt, 1);
    drag({300, 640}, {120, 0}, 60);
    EXPECT_EQ(pager.page(), 1) << "a short slow drag springs back";
    EXPECT_EQ(pages, (std::vector<int>{1}));
}

TEST_F(WidgetsTest, ACanvasOffStopsHitsButNotItsObjectsAndGroupsGateInput) {
    GameObject* root = load(R"(
      <box>
        <box name="Screen" anchor="fill">
          <button name="B" plain="Go" anchor="center" width="200" height="80"/>
        </box>
        <scroll name="S" anchor="bottom" height="100">
          <button name="Row" plain="Row" height="300"/>
        </scroll>
      </box>)");
    GameObject* screen = root->find("Screen");
    auto& canvasOfScreen = screen->addComponent<Canvas>();
    auto& b = *screen->find("B")->getComponent<Button>();
    int clicks = 0;
    b.onClick.add([&] { ++clicks; });
    settle();
    Vec2 at = centreOf(b.gameObject());
    tap(at);
    EXPECT_EQ(clicks, 1);

    canvasOfScreen.setEnabled(false);
    settle();
    tap(at);
    EXPECT_EQ(clicks, 1) << "a screen whose canvas is off takes no taps";
    EXPECT_TRUE(b.isActiveAndEnabled()) << "but its objects keep running";
    canvasOfScreen.setEnabled(true);

    auto& group = screen->addComponent<CanvasGroup>();
    group.interactable = false;
    settle();
    tap(at);
    EXPECT_EQ(clicks, 1) << "a group that is not interactable holds its widgets back";
    group.interactable = true;
    group.blocksRaycasts = false;
    settle();
    tap(at);
    EXPECT_EQ(clicks, 1) << "and one that lets hits through leaves them to what is behind";

    // A row taller than its scroll view is clipped: the part outside the view takes no taps.
    auto& row = *root->find("S/Content/Row")->getComponent<Button>();
    int rowClicks = 0;
    row.onClick.add([&] { ++rowClicks; });
    settle();
    tap({360, 50});
    tap({360, 150});
    EXPECT_EQ(rowClicks, 1);
}

}  // namespace widgets_widgets_test
