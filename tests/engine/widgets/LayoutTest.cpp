#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"

namespace layout_test {

using namespace engine;

namespace {
class LayoutTest : public testing_support::WidgetTest {};

RectTransform& rt(GameObject* o) { return *o->getComponent<RectTransform>(); }
Rect world(GameObject* o) {
    Layout::flush();
    return rt(o).worldRect();
}
float height(GameObject* o) {
    Layout::flush();
    return rt(o).size().y;
}
}  // namespace

TEST_F(LayoutTest, AnchorsOffsetsAndPivotPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 amin, amax, pivot, omin, omax;
        Rect expect;  // in the 720 x 1280 canvas
    };
    const Case cases[] = {
        {"fills the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
        {"fills less margins", {0, 0}, {1, 1}, {.5f, .5f}, {10, 20}, {-30, -40}, {10, 20, 680, 1220}},
        {"a point anchor at the top right", {1, 1}, {1, 1}, {1, 1}, {-100, -50}, {0, 0}, {620, 1230, 100, 50}},
        {"a band across the top", {0, 1}, {1, 1}, {.5f, 1}, {0, -120}, {0, 0}, {0, 1160, 720, 120}},
        {"centred, 200 by 100", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-100, -50}, {100, 50}, {260, 590, 200, 100}},
    };
    for (auto& c : cases) {
        auto o = GameObject::create("Box", canvas);
        auto& r = o->addComponent<RectTransform>();
        r.setAnchors(c.amin, c.amax);
        r.setPivot(c.pivot);
        r.setOffsets(c.omin, c.omax);
        EXPECT_EQ(world(o.get()), c.expect) << c.what;
        o->destroy();
    }
}

TEST_F(LayoutTest, PivotIsWhereScaleTurnsAndPositionMovesItByCode) {
    auto o = GameObject::create("Box", canvas);
    auto& r = o->addComponent<RectTransform>();
    r.setAnchors({0, 0}, {0, 0});
    r.setPivot({0, 0});
    r.setSizeDelta({100, 40});
    r.setAnchoredPosition({50, 60});
    EXPECT_EQ(world(o.get()), (Rect{50, 60, 100, 40}));
    o->setLocalScale({2, 2, 1});
    EXPECT_EQ(world(o.get()), (Rect{50, 60, 200, 80})) << "scaling about a lower-left pivot keeps that corner";
    r.setPivot({.5f, .5f});  // the pivot moves, the position and size stay
    EXPECT_EQ(r.anchoredPosition(), (Vec2{50, 60}));
    EXPECT_EQ(world(o.get()), (Rect{50 - 100, 60 - 40, 200, 80}));
    EXPECT_TRUE(r.contains({60, 50}));
    EXPECT_FALSE(r.contains({160, 50}));
}

TEST_F(LayoutTest, RowsAndColumnsSizeThemselves) {
    // One column of fixed and growing children, one row inside it that sizes to its content.
    GameObject* root = load(R"(
      <column name="Col" padding="10" spacing="5">
        <box name="A" height="100"/>
        <row name="R" spacing="4" padding="2">
          <box name="R1" width="50" height="30"/>
          <box name="R2" width="60" height="40"/>
          <box name="Hidden" width="999" active="0"/>
        </row>
        <box name="Grow" grow="1"/>
        <box name="Free" free="1" anchor="bottomLeft" width="7" height="7"/>
        <row name="Spread" height="20" justify="between"><box width="10"/><box width="10"/><box width="10"/></row>
      </column>)");
    ASSERT_NE(root, nullptr);
    auto at = [&](const char* path) { return world(root->find(path)); };
    struct Case {
        const char* path;
        Rect expect;
    };
    const Case cases[] = {
        {"A", {10, 1170, 700, 100}},   {"R", {10, 1121, 700, 44}},     // 40 tall plus padding 2 + 2, stretched across
        {"R/R1", {12, 1128, 50, 30}},                                  // centred across the row
        {"R/R2", {66, 1123, 60, 40}},  {"Grow", {10, 35, 700, 1081}},  // what is left: 1260 - 100 - 44 - 20 - 3 * 5
        {"Free", {0, 0, 7, 7}},                                        // placed by its anchors, outside the column
        {"Spread", {10, 10, 700, 20}},
    };
    for (auto& c : cases) EXPECT_EQ(at(c.path), c.expect) << c.path;
    EXPECT_EQ(world(&root->find("Spread")->child(2)).x, 700.f) << "the last of a spread row ends at the far edge";

    // Showing a hidden child re-arranges its row, and only what the change reaches is placed again.
    long long before = Layout::placedCount();
    root->find("R/Hidden")->setActive(true);
    EXPECT_EQ(at("R/R2").x, 66.f);
    EXPECT_EQ(at("R").w, 700.f);
    EXPECT_FLOAT_EQ(rt(root->find("R")).preferredSize().x, 50 + 60 + 999 + 8 + 4);
    long long placed = Layout::placedCount() - before;
    EXPECT_GT(placed, 0);
    EXPECT_LE(placed, 8) << "a change inside one row must not place the whole screen again";
    before = Layout::placedCount();
    Layout::flush();
    EXPECT_EQ(Layout::placedCount(), before) << "nothing dirty, nothing placed";
}

// A button too narrow for its text: the text gives back what is missing and shrinks into the button's padded
// room, where it ran past the button's sides; a button with room to spare and a plain row of texts keep their
// texts' widths.
TEST_F(LayoutTest, AButtonsTextShrinksIntoAButtonTooNarrowForIt) {
    GameObject* root = load(R"(
      <column name="Col" align="start" spacing="8">
        <button name="Narrow" width="150" plain="Too long a name"/>
        <button name="Wide" width="400" plain="Too long a name"/>
        <row name="Row" width="150"><label name="Name" plain="Too long a name here" shrink="1"/></row>
      </column>)");
    ASSERT_NE(root, nullptr);
    float natural = rt(root->find("Wide/Text")).preferredSize().x;
    ASSERT_GT(natural, 150.f) << "the sample text must be wider than the narrow button";
    ASSERT_LT(natural, 236.f) << "and fit in twice the narrow button's padded room";
    float label = rt(root->find("Row/Name")).preferredSize().x;
    ASSERT_GT(label, 150.f) << "the row's text must be wider than its row";
    Rect button = world(root->find("Narrow")), text = world(root->find("Narrow/Text"));
    EXPECT_FLOAT_EQ(text.x, button.x + 16) << "the text starts inside the padding";
    EXPECT_FLOAT_EQ(text.xMax(), button.xMax() - 16) << "and ends inside it";
    EXPECT_FLOAT_EQ(world(root->find("Wide/Text")).w, natural) << "a button with room keeps the text's width";
    EXPECT_FLOAT_EQ(world(root->find("Row/Name")).w, label) << "a plain row is left as it was";
}

// Names that shrink as one set: the long name of a row of buttons shrinks, and its siblings show at its size, a
// badge pinned to a corner aside; once the long name is short again every name is back at its own size.
TEST_F(LayoutTest, TheNamesOfASetShrinkTogether) {
    GameObject* root = load(R"(
      <row name="Row" anchor="topLeft" spacing="8" sameTextSize="1">
        <button name="A" width="150" plain="Short"/>
        <button name="B" width="150" plain="A far too long a name"/>
        <button name="C" width="150" plain="Mid"><label name="Dot" free="1" plain="99" size="18" shrink="1" wrap="0"/></button>
      </row>)");
    ASSERT_NE(root, nullptr);
    auto* a = root->find("A/Text")->getComponent<Label>();
    auto* b = root->find("B/Text")->getComponent<Label>();
    auto* c = root->find("C/Text")->getComponent<Label>();
    auto* dot = root->find("C/Dot")->getComponent<Label>();
    settle();
    float full = a->style().size, shrunk = b->fittedSize();
    ASSERT_LT(shrunk, full - 2) << "the long name must shrink";
    EXPECT_NEAR(a->fittedSize(), shrunk, 0.5f);
    EXPECT_NEAR(c->fittedSize(), shrunk, 0.5f);
    EXPECT_FLOAT_EQ(dot->fittedSize(), 18) << "a badge is no name of the set";
    EXPECT_FLOAT_EQ(world(root->find("A/Text")).w, rt(root->find("A/Text")).preferredSize().x)
        << "each name still asks the layout for its own size";
    b->setText("Long");
    settle();
    EXPECT_FLOAT_EQ(a->fittedSize(), full);
    EXPECT_FLOAT_EQ(b->fittedSize(), full);
}

TEST_F(LayoutTest, GridsFillRowsOfCells) {
    GameObject* root = load(R"(
      <grid name="G" columns="3" spacing="10" padding="0" anchor="topLeft" width="320" fit="height">
        <box height="100"/><box height="100"/><box height="100"/><box height="100"/><box height="100"/>
      </grid>)");
    ASSERT_NE(root, nullptr);
    Layout::flush();
    auto& g = rt(root);
    EXPECT_FLOAT_EQ(g.size().x, 320);
    // Cells of (320 - 20) / 3 = 100 wide; rows as tall as their cells want.
    EXPECT_EQ(world(&root->child(0)), (Rect{0, 1180, 100, 100}));
    EXPECT_EQ(world(&root->child(4)), (Rect{110, 1070, 100, 100}));
    EXPECT_FLOAT_EQ(g.size().y, 210);
}

// A hidden child that holds its place still counts in its grid: what holds the items of a reveal is as large from
// the start as it will be with all of them in, and each shows where it will stay.
TEST_F(LayoutTest, AHiddenChildThatHoldsItsPlaceCountsInItsGrid) {
    GameObject* root = load(R"(
      <grid name="G" columns="3" spacing="10" padding="0" anchor="topLeft" width="320" fit="height">
        <box height="100"/><box height="100"/><box height="100"/><box height="100"/><box height="100"/>
      </grid>)");
    ASSERT_NE(root, nullptr);
    for (int i : {3, 4}) root->child(i).setActive(false);
    EXPECT_FLOAT_EQ(world(root).h, 100) << "hidden children take no place";
    rt(&root->child(4)).setHoldsPlace(true);
    EXPECT_FLOAT_EQ(world(root).h, 210) << "one holds its place in the second row";
    root->child(4).setActive(true);
    EXPECT_EQ(world(&root->child(4)), (Rect{0, 1070, 100, 100})) << "shown where it held its place";
    root->child(4).setActive(false);
    rt(&root->child(4)).setHoldsPlace(false);
    EXPECT_FLOAT_EQ(world(root).h, 100);
}

// A popup's view running down is as tall as what it holds, up to the height it is given, from its first showing on
// (it is measured as it is laid out); told to keep its frame, or outside a popup, it keeps that height.
TEST_F(LayoutTest, APopupsViewFitsItsContentUpToItsHeight) {
    struct Case {
        const char* what;
        const char* attrs;
        bool inPopup;
        int rows;
        float height;
    };
    const Case cases[] = {
        {"two rows", "", true, 2, 210},
        {"rows beyond its height", "", true, 9, 400},
        {"told to keep its frame", R"( fitContent="0")", true, 2, 400},
        {"outside a popup", "", false, 2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto holder = GameObject::create("Hidden", canvas);
        holder->addComponent<RectTransform>().stretch();
        holder->setActive(false);
        std::string rows;
        for (int i = 0; i < c.rows; ++i) rows += R"(<box height="100"/>)";
        std::string view =
            std::string(R"(<scroll name="V" height="400" spacing="10")") + c.attrs + ">" + rows + "</scroll>";
        std::string xml =
            c.inPopup ? R"(<popup title="T">)" + view + "</popup>" : R"(<column anchor="fill">)" + view + "</column>";
        GameObject* root = Layouts::loadText("test/Layout", xml, holder.get());
        ASSERT_NE(root, nullptr);
        holder->setActive(true);
        settle();
        auto* v = root->findDeep("V");
        ASSERT_NE(v, nullptr);
        // Its own size: the popup eases in at a scale.
        EXPECT_FLOAT_EQ(height(v), c.height);
        // A longer content later takes its own height, up to the most.
        auto more = GameObject::create("More", &v->child(0));
        more->addComponent<RectTransform>().setFixedSize(RectTransform::kAuto, 100);
        EXPECT_FLOAT_EQ(height(v), c.height < 400 ? 320 : 400) << "one row more";
        holder->destroy();
        settle();
    }
}

TEST_F(LayoutTest, AListRowIsAsTallAsItSaysAndAtLeastATouchTallWhenItSaysNothing) {
    struct Case {
        const char* attrs;
        float height;
    };
    const Case cases[] = {{R"( height="60")", 60}, {R"( height="150")", 150}, {"", 96}, {R"( minHeight="50")", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        auto holder = GameObject::create("Holder", canvas);
        holder->addComponent<RectTransform>().stretch();
        std::string xml = std::string(R"(<column anchor="fill"><listrow name="R")") + c.attrs +
                          R"(><box width="40" height="20"/></listrow></column>)";
        GameObject* root = Layouts::loadText("test/ListRow", xml, holder.get());
        ASSERT_NE(root, nullptr);
        settle();
        auto* row = root->findDeep("R");
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(height(row), c.height);
        holder->destroy();
        settle();
    }
}

TEST_F(LayoutTest, LabelsWrapToTheirColumnAndANewTextPlacesItsColumnAgain) {
    GameObject* root = load(R"(
      <column name="C" anchor="topLeft" width="200" fit="height" spacing="0">
        <label name="L" plain="One"/>
        <box name="Below" height="10"/>
      </column>)");
    ASSERT_NE(root, nullptr);
    auto* label = root->find("L")->getComponent<Label>();
    float oneLine = world(root->find("L")).h;
    EXPECT_GT(oneLine, 20);
    EXPECT_FLOAT_EQ(world(root).h, oneLine + 10);
    label->setText("A much longer text that cannot fit on one line of two hundred units");
    float wrapped = world(root->find("L")).h;
    EXPECT_GT(wrapped, oneLine * 2) << "wrapped to the column's width";
    EXPECT_FLOAT_EQ(world(root).h, wrapped + 10) << "the column grew with it";
    EXPECT_FLOAT_EQ(world(root->find("Below")).yMax(), world(root->find("L")).y);
}

TEST_F(LayoutTest, ARowMovedAtItsSizeKeepsItsArrangementAndAChangeInsideStillReachesIt) {
    // A toast's row floats up frame by frame without arranging its children again; a child that changes its wish
    // in the same frame as a move, before or after it, still moves the others.
    GameObject* root = load(R"(
      <row name="R" anchor="center" width="300" height="40" spacing="4" justify="start">
        <label name="L" plain="+12"/>
        <box name="B" width="30" height="30"/>
        <box name="Hidden" width="50" height="30" active="0"/>
      </row>)");
    ASSERT_NE(root, nullptr);
    auto* label = root->find("L")->getComponent<Label>();
    Rect b0 = world(root->find("B"));
    for (int i = 1; i <= 3; ++i) {
        rt(root).setAnchoredPosition({0, 10.f * i});
        EXPECT_EQ(world(root->find("B")), (Rect{b0.x, b0.y + 10.f * i, b0.w, b0.h})) << "move " << i;
    }
    rt(root).setAnchoredPosition({0, 40});
    label->setText("+123456789");
    Rect b1 = world(root->find("B"));
    EXPECT_GT(b1.x, b0.x) << "a longer text after a move pushes the box along";
    EXPECT_EQ(b1.y, b0.y + 40);
    label->setText("+1");
    rt(root).setAnchoredPosition({0, 50});
    Rect b2 = world(root->find("B"));
    EXPECT_LT(b2.x, b1.x) << "a shorter text before a move pulls it back";
    EXPECT_EQ(b2.y, b0.y + 50);
    rt(root).setAnchoredPosition({0, 60});
    root->find("Hidden")->setActive(true);
    EXPECT_EQ(world(root->find("Hidden")).x, b2.xMax() + 4) << "a child shown in a move's frame takes its place";
}

TEST_F(LayoutTest, AChangeUnderAParentThatOnlyHoldsItPlacesItAloneInThatParent) {
    // A bar's fill follows its value each frame: only the fill is placed again, in the bar as it stands, and a bar
    // resized in the same frame, before or after, still holds its fill in its new size.
    GameObject* root = load(R"(
      <column name="C" anchor="topLeft" width="400" fit="height">
        <box name="Bar" height="20">
          <box name="Fill"/>
        </box>
        <box name="Below" height="10"/>
      </column>)");
    ASSERT_NE(root, nullptr);
    auto& fill = rt(root->find("Bar/Fill"));
    fill.setOffsets({0, 0}, {0, 0});
    Rect bar = world(root->find("Bar"));
    for (float v : {0.25f, 0.5f, 1.f}) {
        long long before = Layout::placedCount();
        fill.setAnchors({0, 0}, {v, 1});
        EXPECT_EQ(world(root->find("Bar/Fill")), (Rect{bar.x, bar.y, bar.w * v, bar.h})) << v;
        EXPECT_EQ(Layout::placedCount() - before, 1) << "only the fill is placed again";
    }
    fill.setAnchors({0, 0}, {0.5f, 1});
    rt(root->find("Bar")).setFixedSize(RectTransform::kAuto, 40);
    Rect tall = world(root->find("Bar"));
    EXPECT_EQ(tall.h, 40.f);
    EXPECT_EQ(world(root->find("Bar/Fill")), (Rect{tall.x, tall.y, tall.w * 0.5f, 40}));
    EXPECT_EQ(world(root->find("Below")).yMax(), tall.y) << "the column made room for the taller bar";
    rt(root->find("Bar")).setFixedSize(RectTransform::kAuto, 30);
    fill.setAnchors({0, 0}, {0.75f, 1});
    Rect shorter = world(root->find("Bar"));
    EXPECT_EQ(world(root->find("Bar/Fill")), (Rect{shorter.x, shorter.y, shorter.w * 0.75f, 30}));
}

TEST_F(LayoutTest, ALabelAnchoredToAPointDrawsItsTextAboutItsPivot) {
    // A free label with no size of its own sits on its anchor point as a fitted one would: centred on the centre,
    // hanging inside a corner. Before, its text began at the point whatever the pivot.
    struct Case {
        const char* anchor;
        Vec2 point;  // the anchor point on the 400 x 200 box at the screen's lower left
        Vec2 pivot;
    };
    const Case cases[] = {
        {"center", {200, 100}, {.5f, .5f}}, {"topRight", {400, 200}, {1, 1}}, {"bottomLeft", {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        GameObject* root =
            load(std::string(R"(<box anchor="bottomLeft" width="400" height="200" hit="0">)") +
                 R"(<label name="L" plain="Gold" size="30" free="1" anchor=")" + c.anchor + R"("/></box>)");
        ASSERT_NE(root, nullptr);
        settle();
        DrawList list;
        auto* label = root->find("L")->getComponent<Label>();
        label->draw(list);
        ASSERT_FALSE(list.vertices().empty());
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vertex& v : list.vertices())
            x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y), x1 = std::max(x1, v.pos.x),
            y1 = std::max(y1, v.pos.y);
        Vec2 want = label->preferredSize();
        // The picture has a pixel or two of room around the text itself.
        EXPECT_NEAR(x0 + (x1 - x0) * c.pivot.x, c.point.x, 3);
        EXPECT_NEAR(y0 + (y1 - y0) * c.pivot.y, c.point.y, 3);
        EXPECT_NEAR(x1 - x0, want.x, 6);
        root->destroy();
        settle();
    }
}

}  // namespace layout_test
