/*
 * Drives the UI components through small XML layouts on a simulated screen and checks what they
 * show, count or report. A typical test builds its nodes with load(), reaches them through part()
 * and shown(), calls a component or injects input, moves time on with frames(), at 60 frames to
 * the second, and reads the result. Where a state before the first frame matters, loadText() is
 * called directly, because load() settles the screen before it returns. Requests that should be
 * refused stand between expectErrors() and takeErrors(). Callbacks such as UIManager::hooks(),
 * UIButtonUtil::playClickSound and TouchEffectMain::onTouch, the sprite resolver and
 * Time::timeScale are static state, so a test that sets one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ScreenFixture.h"
#include "engine/animation/Tween.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/BGScroll.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/ObjTimedEffect.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SimpleSpineAnimator.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/TouchEffectMain.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIDirection.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UISequentialPlay.h"
#include "foundation/ui/UIToggleSound.h"
#include "foundation/ui/UITypeSetting.h"
#include "foundation/ui/UIWidgets.h"

namespace ui_widgets_test {

using engine::GameObject;

// Numbers for UITypeSetting::active(), which takes an enum value as well as an int or a bool. The
// layout it is used on has three looks, numbered 0 to 2, so Owned picks the last of them and
// Beyond, at 7, lies past the end and has to be refused.
ENUM(SlotLook, int, Locked = 0, Open = 1, Owned = 2, Beyond = 7)

namespace {
/// A slot that counts its set-ups.
class CountingSlot : public CustomSlotInterface {
    // Together with the add() call in SetUp this lets a layout or a pool make the component by its
    // class name, as in class="CountingSlot".
    COMPONENT(CountingSlot)
public:
    // Counts the OnCreate() calls on this one slot. A pooled slot should stay at 1 however often
    // it is returned and taken again.
    int creates = 0;
    void OnCreate() override {
        // The count goes up before the base class runs, and the base call must stay so that the
        // slot is still set up like any other.
        ++creates;
        CustomSlotInterface::OnCreate();
    }
};

/// Holds the bound parts of a test layout.
class Holder : public engine::Component {
    // Has no behaviour of its own: layouts put it on their outer box so that the parts under test
    // sit below a plain node.
    COMPONENT(Holder)
};
}  // namespace

// Adds the two local components and three lookup helpers to ScreenTest, which supplies the root
// node, the frame stepping, the taps and the error capture used by the tests below.
class WidgetsTest : public testing_support::ScreenTest {
protected:
    // The base set-up runs first, then both classes are registered. This has to happen before a
    // test loads its XML, since the layouts refer to Holder and CountingSlot by name.
    void SetUp() override {
        ScreenTest::SetUp();
        engine::ComponentRegistry::add<CountingSlot>();
        engine::ComponentRegistry::add<Holder>();
    }
    // Builds the layout under the fixture's root and settles it, so layout and start-up work are
    // done when the caller gets the node. The pointer is not an owning one: the node belongs to
    // the tree under root. Tests that need the moment before settling, or another parent, call
    // loadText() themselves.
    GameObject* load(const std::string& xml) {
        auto* o = engine::Layouts::loadText("test/Widgets", xml, root.get());
        settle();
        return o;
    }
    // Finds a node by name at any depth below the given one and returns its T. Both the node and
    // the component must exist, because the result is dereferenced; a wrong name is reported with
    // the name first. Names are searched from the node passed in, so two layouts may use the same
    // names if each search starts from its own box.
    template <class T>
    T& part(GameObject& at, const std::string& name) {
        auto* o = at.findDeep(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<T>();
    }
    // Reads the node's own active flag, which is what the looks and reveals switch. The name must
    // exist below the given node.
    bool shown(GameObject& at, const std::string& name) { return at.findDeep(name)->activeSelf(); }
};

// A timed effect bursts: it swells in and lights up, settles and fades out over its time, then hides, and a second
// showing plays it whole again from its rest size.
TEST_F(WidgetsTest, ATimedEffectSwellsInFadesOutAndPlaysAgainWhenShown) {
    auto* o = load(R"(<box class="Holder" width="200" height="200">
      <box name="_fx" class="ObjTimedEffect" duration="1" width="100" height="100" bg="#ffffff" active="0"/>
    </box>)");
    ASSERT_NE(o, nullptr);
    auto* fx = o->findDeep("_fx");
    ASSERT_NE(fx, nullptr);
    // The second round repeats the same limits on the same node. It passes only if hiding put the
    // scale and the alpha back, since a leftover from the first round would shift the early
    // readings.
    for (int round = 0; round < 2; ++round) {
        fx->setActive(true);
        // With a duration of 1 second the checks fall at frames 6, 24, 54 and 66, which is 0.1,
        // 0.4, 0.9 and 1.1 seconds. The last one is past the end, so the effect must have hidden
        // itself by then.
        frames(6);  // a tenth of its second: swelling, not yet lit
        auto* group = fx->getComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_LT(fx->localScale().x, 1.0f) << round;
        EXPECT_GT(group->alpha, 0.2f) << round;
        EXPECT_LT(group->alpha, 0.8f) << round;
        frames(18);  // past its swell: a little over its size and lit
        EXPECT_GT(fx->localScale().x, 1.0f) << round;
        EXPECT_GT(group->alpha, 0.9f) << round;
        frames(30);  // near its end: faded
        EXPECT_LT(group->alpha, 0.5f) << round;
        frames(12);
        EXPECT_FALSE(fx->activeSelf()) << round;
        EXPECT_FLOAT_EQ(fx->localScale().x, 1.0f) << "put away at its rest size";
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    }
}

// A figure driven by its animator faces the other way by a half turn about its upright axis, its scale untouched.
TEST_F(WidgetsTest, AnAnimatedFigureTurnsToFaceTheOtherWay) {
    auto* o = load(R"(<box class="SimpleSpineMecanim" width="10" height="10"/>)");
    ASSERT_NE(o, nullptr);
    auto& figure = *o->getComponent<SimpleSpineMecanim>();
    // A scale other than 1 is set first, so that a flip made by negating the horizontal scale
    // would show up as -2 instead of the expected 2.
    o->setLocalScale({2, 2, 1});
    figure.SetFlip(-1);
    EXPECT_EQ(o->localEulerAngles(), (engine::Vec3{0, 180, 0}));
    EXPECT_EQ(o->localScale(), (engine::Vec3{2, 2, 1}));
    // The turn is checked in the matrix too: half a turn about the upright axis makes the first
    // matrix entry negative although the scale stays positive.
    EXPECT_LT(o->worldMatrix().m[0], 0) << "its horizontal axis points the other way";
    figure.SetFlip(1);
    EXPECT_EQ(o->localEulerAngles(), (engine::Vec3{0, 0, 0}));
}

// An amount's flash takes its time and its end as it is created, before any frame: played at once, it lasts its
// time and gives the amount its own colour back at the end.
TEST_F(WidgetsTest, AnAmountsFlashIsReadyAsItIsCreated) {
    // Uses loadText() rather than load(), whose settling would come between the creation and the
    // checks and could hide a value that is set too late.
    auto* o = engine::Layouts::loadText("test/Widgets", R"(<box class="UIResourceDirection" _directionTime="0.5">
      <label name="_valueText" plain="9"/><box name="_tween" tweenFade="0" tweenTime="2"/></box>)",
                                        root.get());
    ASSERT_NE(o, nullptr);
    auto& flash = *o->getComponent<UIResourceDirection>();
    ASSERT_FALSE(flash._tween->tweens().empty());
    // The layout gives two times, 2 seconds on the tween and 0.5 on _directionTime. The
    // component's own value has to win, and already at this point.
    EXPECT_FLOAT_EQ(flash._tween->tweens().front()->duration, 0.5f);
    flash.play();
    EXPECT_EQ(flash._valueText->color, *flash._directionTextColor);
    // Forty frames are about 0.67 seconds: past the 0.5 that should apply, but well short of the 2
    // seconds written on the tween. The colour is back here only if the shorter time was used.
    frames(40);
    EXPECT_EQ(flash._valueText->color, *flash._defaultTextColor);
}

// Looks are numbered in the order of their look elements, starting at 0, and active() accepts an
// int, a bool or an enum value. An accepted number is kept in currentId; a refused one reports an
// error and leaves currentId alone.
TEST_F(WidgetsTest, TypeSettingsApplyNumberedLooksAndRefuseWhatTheyLack) {
    auto* o = load(R"(<box class="Holder">
        <label name="a"/><label name="b"/>
        <looks name="_type" class="UITypeSetting">
          <look show="a" hide="b" tint="a:#ff0000"/>
          <look hide="a" show="b"/>
          <look show="a b" tint="a:#00ff00" scale="b:2"/>
        </looks></box>)");
    auto& ts = part<UITypeSetting>(*o, "_type");
    ts.active(2);
    EXPECT_TRUE(shown(*o, "a") && shown(*o, "b"));
    EXPECT_EQ(o->findDeep("b")->localScale().x, 2);
    // A bool picks between the first two looks: true is look 1 and false is look 0.
    ts.active(true);
    EXPECT_EQ(ts.currentId, 1);
    EXPECT_FALSE(shown(*o, "a"));
    ts.active(false);
    EXPECT_EQ(ts.currentId, 0);
    EXPECT_TRUE(shown(*o, "a"));
    EXPECT_FALSE(shown(*o, "b"));
    // Look 2 turned the label green, look 1 says nothing about its colour, and look 0 turns it
    // red. Red here shows that a look is applied afresh when it is picked again, with no memory of
    // having been applied before.
    EXPECT_EQ(part<engine::Label>(*o, "a").color, engine::Color(1, 0, 0, 1)) << "set 0 again wins over set 2";

    expectErrors();
    // The error capture starts before a valid number on purpose: Owned is 2 and must add no error,
    // so the two errors counted below come from 7 and 3 alone.
    ts.active(SlotLook::Owned);
    EXPECT_EQ(ts.currentId, 2);
    ts.active(SlotLook::Beyond);  // refused, and no fallback to 0
    // Three looks end at number 2, so 3 is the first number out of range and checks the boundary
    // itself, where 7 is far beyond it.
    ts.active(3);
    EXPECT_EQ(ts.currentId, 2);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("UITypeSetting error! Lack InfoList count"), std::string::npos) << errors[0];

    // A looks element without any look inside gives a different message from a number out of
    // range, and even look 0 is refused.
    auto* bare = load(R"(<box class="Holder"><looks name="_none" class="UITypeSetting"/></box>)");
    part<UITypeSetting>(*bare, "_none").active(0);
    errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UITypeSetting error! InfoList is null"), std::string::npos);
}

// The first look lists its attributes in a mixed order. The checks follow them into one list for
// each kind of change and then through the order in which active() applies those lists, which does
// not depend on the order in the XML.
TEST_F(WidgetsTest, TypeSettingsSortALookIntoSevenKindsAppliedInAFixedOrder) {
    auto* o = load(R"(<box class="Holder">
        <label name="a" plain="a"/><image name="pic"/><box name="hidden" active="0"/>
        <looks name="_type" class="UITypeSetting">
          <look material="a:default" tint="a:#ff0000 pic:#00ff00" show="hidden" scale="pic:3" text="a:COMMON.CONFIRM"
                enable="pic:Image=0"/>
          <look hide="hidden"/>
        </looks></box>)");
    auto& ts = part<UITypeSetting>(*o, "_type");
    ASSERT_EQ(ts.infoList.size(), 2u);
    auto& info = *ts.infoList[0];
    // A list exists only for a kind that the look mentions, so code that reads these lists has to
    // test each of them before using it.
    ASSERT_TRUE(info.enableList && info.gameobjectList && info.graphicColorList && info.tmpList &&
                info.rectTransformList);
    EXPECT_FALSE(info.spriteList) << "a kind the look never names stays absent";
    // One tint attribute names two targets, a and pic, and becomes two entries of the same list.
    EXPECT_EQ(info.graphicColorList->size(), 2u);
    EXPECT_EQ(info.tmpList->size(), 2u) << "the text and the material of the label";
    ts.active(0);
    EXPECT_TRUE(shown(*o, "hidden"));
    EXPECT_FALSE(part<engine::Image>(*o, "pic").enabled());
    EXPECT_EQ(part<engine::Image>(*o, "pic").color, engine::Color(0, 1, 0, 1));
    // A single number in scale applies to width and height and leaves depth alone: pic:3 gives 3,
    // 3, 1.
    EXPECT_EQ(o->findDeep("pic")->localScale(), engine::Vec3(3, 3, 1));
    EXPECT_EQ(part<engine::Label>(*o, "a").text(), foundation::Locale::get("COMMON.CONFIRM"));
    // The tint makes the label red first, then the material entry sets it back to white. Swapping
    // these two steps would leave it red.
    EXPECT_EQ(part<engine::Label>(*o, "a").color, engine::Color(1, 1, 1, 1))
        << "the font material comes after the colours, whatever the layout's order";

    // A copy takes every change but a label's text.
    UITypeSettingInfo copy;
    // Copy() fills a fresh, empty info. The lists that are present come over with their entries,
    // an absent list stays absent, and the text entries lose their locale key, so applying the
    // copy cannot overwrite a label's text.
    copy.Copy(info);
    ASSERT_TRUE(copy.tmpList);
    for (auto& font : *copy.tmpList) EXPECT_TRUE(font.localeKey.empty());
    EXPECT_EQ(copy.graphicColorList->size(), 2u);
    EXPECT_FALSE(copy.spriteList);

    // An empty place in the sets is refused by its number.
    expectErrors();
    // The layout made looks 0 and 1, so the null lands at number 2. That number is in range, which
    // makes this a different refusal from the one for a number past the end.
    ts.infoList.push_back(nullptr);
    ts.active(2);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UITypeSetting error! SettingInfo is null. ID is 2"), std::string::npos) << errors[0];
    // Look 0 was the last one applied, and the refused request leaves it current.
    EXPECT_EQ(ts.currentId, 0);
}

// Calls modifyMesh() directly with a single vertex, so the result can be read without drawing. The
// rectangle is 100 wide and 50 high with y growing upwards, which puts the top edge at y 50.
TEST_F(WidgetsTest, AGradientShadesEachVertexByItsPlaceAcrossTheGraphic) {
    auto obj = GameObject::create("Shaded", root.get());
    auto& rect = obj->addComponent<engine::SolidRect>();
    rect.setRect({0, 0, 100, 50});
    auto& gradient = obj->addComponent<SimpleGradient>();
    gradient.m_color1 = engine::Color(1, 0, 0, 1);
    gradient.m_color2 = engine::Color(0, 0, 1, 1);
    // One row of the table: the gradient's settings, the vertex's place and colour going in, and
    // the colour that must come out.
    struct Case {
        float angle;
        bool ignoreRatio;
        engine::Vec2 at;
        engine::Color32 vertex, expected;
    };
    // A white vertex leaves the gradient colour as it is, because the two are multiplied channel
    // by channel. The row with 128, 255, 255, 64 under pure red shows the product: red stays 128,
    // green and blue fall to 0 and alpha stays 64.
    const engine::Color32 white{255, 255, 255, 255};
    const Case cases[] = {
        {0, true, {50, 50}, white, {255, 0, 0, 255}},    // the top takes the first colour at 0 degrees
        {0, true, {50, 0}, white, {0, 0, 255, 255}},     // the bottom the second
        {0, true, {50, 25}, white, {128, 0, 128, 255}},  // halfway, 127.5 rounds to even
        {90, true, {100, 25}, white, {255, 0, 0, 255}},  // the right at 90 degrees
        {90, true, {0, 25}, white, {0, 0, 255, 255}},
        {0, true, {50, 50}, {128, 255, 255, 64}, {128, 0, 0, 64}},  // over the colour already there
        // In the rectangle's own proportions 45 degrees turns towards its height: the top right corner is all first
        // colour, the top left mostly the second.
        {45, false, {100, 50}, white, {255, 0, 0, 255}},
        {45, false, {0, 50}, white, {70, 0, 185, 255}},
    };
    // The same gradient component is used for the whole table, so both settings are written anew
    // for each row.
    for (auto& c : cases) {
        gradient.m_angle = c.angle;
        gradient.m_ignoreRatio = c.ignoreRatio;
        // The vertex vector is made new for each row because modifyMesh() changes the colours in
        // place.
        std::vector<engine::Vertex> v{{c.at, {0, 0}, c.vertex}};
        gradient.modifyMesh(v, rect, engine::Mat4::identity());
        EXPECT_EQ(v[0].color, c.expected)
            << c.angle << " at " << c.at.x << "," << c.at.y << ": " << int(v[0].color.r) << " " << int(v[0].color.g)
            << " " << int(v[0].color.b) << " " << int(v[0].color.a);
    }
}

// Look 0 belongs to the toggle's off state and look 1 to its on state, so the mark is hidden when
// off and shown when on.
TEST_F(WidgetsTest, AToggleTypeSettingFollowsItsToggleFromItsFirstChange) {
    auto* o = load(R"(<box class="Holder"><toggle name="t"><label name="mark" plain="✓"/>
        <looks name="_looks" class="UIToggleTypeSetting"><look hide="mark"/><look show="mark"/></looks>
        </toggle></box>)");
    EXPECT_TRUE(shown(*o, "mark")) << "the authored look stays until the first change";
    auto& t = part<engine::Toggle>(*o, "t");
    t.setOn(true);
    EXPECT_TRUE(shown(*o, "mark"));
    t.setOn(false);
    EXPECT_FALSE(shown(*o, "mark"));

    // A toggle set as its screen opens, before any frame has passed, shows the look of that change.
    auto* fresh = engine::Layouts::loadText("test/Widgets", R"(<box class="Holder"><toggle name="t">
        <label name="mark" plain="✓"/>
        <looks name="_looks" class="UIToggleTypeSetting"><look hide="mark"/><look show="mark"/></looks>
        </toggle></box>)",
                                            root.get());
    ASSERT_NE(fresh, nullptr);
    // The toggle goes on and then off again because the mark is authored visible. Only an end in
    // the off state differs from the authored look, so a lost change would leave the mark showing
    // and be caught.
    part<engine::Toggle>(*fresh, "t").setOn(true);
    part<engine::Toggle>(*fresh, "t").setOn(false);
    EXPECT_FALSE(shown(*fresh, "mark")) << "the change before the first frame is not lost";
}

// Follows slots through getObj() and returnObj(). Returned slots wait in a queue, the one returned
// earliest is handed out next, and OnCreate() runs once for each slot.
TEST_F(WidgetsTest, SlotPoolsReuseSlotsFirstInFirstOutAndSetThemUpOnce) {
    auto* o = load(R"(<box class="Holder"><column name="content">
        <box name="tmpl" template="1"/></column></box>)");
    auto& content = *o->findDeep("content");
    auto& tmpl = *o->findDeep("tmpl");
    // A pool of size 0 has nothing ready, so getObj() has to make a slot on demand. The slot made
    // this way does not count as waiting, and the queue stays at 0.
    SlotPool<CountingSlot> empty(content, tmpl, 0);
    CountingSlot* a = empty.getObj();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(empty.queueCount(), 0);
    EXPECT_EQ(a->creates, 1) << "a template without the class gets one, set up once";

    SlotPool<CountingSlot> pool(content, tmpl, 3);
    EXPECT_EQ(pool.queueCount(), 3);
    std::vector<CountingSlot*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(pool.getObj());
    // Slots are returned in the order 1, 0. A queue gives them back as 1, 0, where a stack would
    // give 0, 1.
    pool.returnObj(*taken[1]);
    pool.returnObj(*taken[0]);
    EXPECT_FALSE(taken[0]->gameObject().activeSelf());
    EXPECT_EQ(pool.getObj(), taken[1]);
    CountingSlot* again = pool.getObj();
    EXPECT_EQ(again, taken[0]);
    EXPECT_EQ(again->creates, 1) << "a slot taken again is not set up again";
    // A slot that is taken moves to the end of its parent's children. In a column this makes the
    // order of taking the order on screen, even for reused slots that stood earlier.
    EXPECT_EQ(content.children().back().get(), &again->gameObject()) << "a taken slot goes last";

    UIParam p;
    p.set("idx", 4);
    again->OnActivate(p);
    // The second call passes parameters without an idx on purpose: the 4 from the first call has
    // to survive it.
    again->OnActivate(UIParam());
    EXPECT_EQ(again->idx, 4) << "parameters without idx keep it";
}

// A recycling list fed from a pool tells each slot the row it shows, whichever way its rows are filled, and a row's
// own "idx" still wins.
TEST_F(WidgetsTest, APooledListTellsEachSlotTheRowItShows) {
    auto* o = load(R"(<box class="Holder"><list name="rows" height="600" width="300">
        <box name="tmpl" class="CountingSlot" height="40" template="1"/></list></box>)");
    auto& list = *o->findDeep("rows")->getComponent<engine::RecyclingList>();
    auto& tmpl = *o->findDeep("tmpl")->getComponent<CountingSlot>();
    // A small derived source that puts its rows straight into _params, so the test decides what
    // each row is given.
    struct Params : ParamSlotSource<CountingSlot> {
        void set(std::vector<ParamRef> p) { _params = std::move(p); }
    } params;
    params.InitSlots(list, tmpl, 2);
    // The third row carries its own idx of 9 although it stands at place 2, which makes the two
    // sources of the number easy to tell apart.
    auto own = makeParam();
    own->set("idx", 9);
    // Three rows at 40 units take 120 of the list's 600, so they all fit in view and none is left
    // out by the recycling.
    params.set({makeParam(), makeParam(), own});
    list.build(3);
    settle();
    // Counting by idx catches two mistakes at once: a wrong number gives a wrong key, and two
    // slots with the same number give a count of 2. Hidden slots are skipped, as they are waiting
    // in the pool.
    std::map<int, int> shown;  // idx -> how many slots show it
    for (auto& c : list.content()->gameObject().children())
        if (auto* s = c->getComponent<CountingSlot>(); s && c->activeSelf()) ++shown[s->idx];
    EXPECT_EQ(shown, (std::map<int, int>{{0, 1}, {1, 1}, {9, 1}}));

    PooledSlots<CountingSlot> filled;
    filled.Init(list, tmpl, 2);
    // This fill passes empty parameters and ignores its row number, so the 0 and 1 found below can
    // only have been set around the fill, not by it.
    list.onFill = [](engine::GameObject& row, int) {
        if (auto* s = row.getComponent<CountingSlot>()) s->OnActivate(UIParam());
    };
    list.build(2);
    settle();
    // The map has to be emptied first, or the counts of the earlier three rows would be added to.
    shown.clear();
    for (auto& c : list.content()->gameObject().children())
        if (auto* s = c->getComponent<CountingSlot>(); s && c->activeSelf()) ++shown[s->idx];
    EXPECT_EQ(shown, (std::map<int, int>{{0, 1}, {1, 1}})) << "rows its own fill makes are told theirs too";
}

// Checks what the pool's constructor does by itself: the copies are made at once, hidden and at
// rest, while the slot component is added only when a copy is taken.
TEST_F(WidgetsTest, APoolMakesItsFirstSlotsWithItselfHiddenAtTheListsOrigin) {
    auto* o = load(R"(<box class="Holder"><column name="content">
        <box name="tmpl" template="1"/></column></box>)");
    auto& content = *o->findDeep("content");
    auto& tmpl = *o->findDeep("tmpl");
    // The template is moved and scaled away from rest so that a copy which merely kept its values
    // would stand at 40, 30 with scale 2 instead of at the origin with scale 1.
    tmpl.setLocalPosition({40, 30, 0});
    tmpl.setLocalScale({2, 2, 1});
    // Finds the pool's copies by the template's name, which they keep, and leaves out the template
    // itself by its address. It is run again after each step because the children change place and
    // number.
    auto copiesOf = [&] {
        std::vector<engine::GameObject*> out;
        for (auto& c : content.children())
            if (c.get() != &tmpl && c->name() == "tmpl") out.push_back(c.get());
        return out;
    };
    frames(30);  // what the framework's own lists have still to make

    SlotPool<CountingSlot> pool(content, tmpl, 5);
    auto made = copiesOf();
    ASSERT_EQ(made.size(), 5u) << "made with the pool, not in the frames after it";
    EXPECT_EQ(pool.queueCount(), 5);
    for (auto* c : made) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->localPosition(), (engine::Vec3{0, 0, 0}));
        EXPECT_EQ(c->localScale(), (engine::Vec3{1, 1, 1}));
        EXPECT_EQ(c->getComponent<CountingSlot>(), nullptr) << "no slot is set up before it is taken";
    }
    frames(5);
    EXPECT_EQ(copiesOf().size(), 5u) << "no more come later";
    auto* first = pool.getObj();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), made.front()) << "the oldest goes first";
    // The copy that was made first is also the first one handed out, and being taken moves it
    // behind the other four in the content.
    EXPECT_EQ(content.children().back().get(), made.front()) << "placed last";
    EXPECT_TRUE(first->gameObject().activeSelf());
    // Five were ready and one is taken, which leaves 4 waiting, while the number of copies stays
    // 5.
    EXPECT_EQ(pool.queueCount(), 4);
    EXPECT_EQ(copiesOf().size(), 5u) << "taken from the ready ones, none made";
}

// Three toasts take three slots at the same moment instead of waiting for each other. Each slot
// goes back to the waiting queue when its toast ends, and the next toast takes the one that has
// waited longest.
TEST_F(WidgetsTest, ToastsShowAtOnceAndFinishedSlotsAreReusedInTheOrderTheyFinished) {
    auto* toasts = ToastManager::instance();
    ASSERT_NE(toasts, nullptr) << "the toast layer gets its host";
    for (const char* t : {"one", "two", "three"}) UIManager::playToast(t);
    auto& parent = *toasts->_slotParent;
    std::vector<SlotToastMessage*> slots;
    // Collects the slots in child order, which is also the order of the toasts: the newest comes
    // last and is drawn on top. The pointers are kept to recognise the same slots when they are
    // reused.
    for (auto& c : parent.children())
        if (c->activeSelf())
            if (auto* s = c->getComponent<SlotToastMessage>()) slots.push_back(s);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots.back()->_text->text(), "three") << "the newest toast is on top";
    // 150 frames are 2.5 seconds, long enough for all three toasts to run out and return their
    // slots.
    frames(150);
    EXPECT_EQ(toasts->waitingSlots(), 3u);
    UIManager::PlayGuildBossToast("boss");
    EXPECT_EQ(slots[0]->_text->text(), "boss") << "the first to finish is reused first";
    // The boss toast uses the same slots as a plain one and differs in the look chosen on _type,
    // here look 1.
    EXPECT_EQ(slots[0]->_type->currentId, 1);

    bool late = true;
    // The hook captures the local variable by reference, so it has to be cleared before the test
    // returns; otherwise a later toast would read a variable that is gone.
    UIManager::hooks().isHandlingLateResponse = [&] { return late; };
    UIManager::playToast("dropped");
    // One of the three waiting slots went to the boss toast, which leaves 2. The dropped toast
    // must not take another, so the count stays there.
    EXPECT_EQ(toasts->waitingSlots(), 2u) << "a late reply's toast is dropped";
    UIManager::hooks().isHandlingLateResponse = nullptr;
}

// Plays one short and one long message and compares rectangles in world space: the slot has to lie
// inside the toast layer, and the text inside its slot.
TEST_F(WidgetsTest, AToastWiderThanItsLayerWrapsInsideItsBacking) {
    auto* toasts = ToastManager::instance();
    ASSERT_NE(toasts, nullptr);
    for (const char* t :
         {"Short", "The other hero's island mark goes beyond what this hero can open, and then some more"})
        UIManager::playToast(t);
    // The rectangles are valid only once the layout has been worked out for the new texts, so it
    // is flushed before anything is measured.
    engine::Layout::flush();
    auto rect = [](engine::GameObject& o) { return o.getComponent<engine::RectTransform>()->worldRect(); };
    auto layer = rect(*toasts->_slotParent);
    std::vector<float> widths;
    for (auto& c : toasts->_slotParent->children()) {
        auto* s = c->getComponent<SlotToastMessage>();
        if (!s || !c->activeSelf()) continue;
        auto slot = rect(*c), text = rect(s->_text->gameObject());
        // Half a unit of slack allows for rounding at the layer's edges.
        EXPECT_GE(slot.x, layer.x - 0.5f) << s->text();
        EXPECT_LE(slot.x + slot.w, layer.x + layer.w + 0.5f) << s->text();
        EXPECT_GE(text.x, slot.x) << s->text();
        EXPECT_LE(text.x + text.w, slot.x + slot.w) << s->text();
        widths.push_back(slot.w);
    }
    ASSERT_EQ(widths.size(), 2u);
    // The newest toast is the last child, so widths[0] belongs to the short message and widths[1]
    // to the long one. If the backing had a fixed width the two would be equal.
    EXPECT_LT(widths[0], widths[1] / 2) << "a short toast keeps to its text";
}

// The slot keeps five labels in each of two columns and spreads a text over them line by line. The
// labels are fixed by the layout, so the number of lines is capped at five.
TEST_F(WidgetsTest, TheOldToastSlotWrapsIntoAtMostItsFiveLines) {
    auto* o = load(R"(<box class="SlotToastMessage_Old" maxWidth="60">
        <column name="toastText"><label/><label/><label/><label/><label/></column>
        <column name="realText"><label/><label/><label/><label/><label/></column>
        <label name="textZ" wrap="0"/></box>)");
    auto& slot = *o->getComponent<SlotToastMessage_Old>();
    slot.OnCreate();
    EXPECT_FALSE(shown(*o, "textZ"));
    // The text has 40 characters and a line is 60 units wide. To fit in five lines, eight
    // characters would have to share a line at 7.5 units each, so there is more text than the
    // labels can hold.
    slot.build("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    int lines = 0;
    for (auto* l : slot.toastText.all()) lines += l->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(lines, 5) << "lines beyond the fifth are dropped, not written past the labels";
    EXPECT_EQ(slot.toastText[0].text(), slot.realText[0].text());
    // Building an empty text after a full one checks that the labels used before are hidden again.
    slot.build("");
    EXPECT_FALSE(slot.toastText[0].gameObject().activeSelf());
}

// Covers two listeners on the same button: DownListener, which fires on the press and then repeats
// while held, and PointerListener, which decides between a click and a long press.
TEST_F(WidgetsTest, AHeldButtonRepeatsAfterItsWaitAndATapIsNotALongPress) {
    auto* o = load(R"(<box class="Holder"><button name="b" plain="+" width="200" height="100"/></box>)");
    auto& b = *o->findDeep("b");
    auto& hold = b.addComponent<DownListener>();
    int presses = 0, releases = 0;
    // The first callback runs for each press or repeat, the second once on release. WAIT_DELAY is
    // the pause before repeating begins and ACTIVE_DELAY the time between repeats.
    hold.init(DownListener::WAIT_DELAY, DownListener::ACTIVE_DELAY, [&] { ++presses; }, [&] { ++releases; });
    engine::Layout::flush();
    auto at = b.getComponent<engine::RectTransform>()->worldRect().center();
    engine::Input::injectPointerDown(at);
    frames(30);  // half a second: still waiting
    // The press itself counts at once, so there is already 1 before any repeat.
    EXPECT_EQ(presses, 1);
    frames(30);  // one second: the wait has passed and repeats began
    // The number of repeats by this frame is given as a range, 3 to 5 presses in all, so the check
    // does not hang on the exact frame in which the wait ends.
    EXPECT_GE(presses, 3);
    EXPECT_LE(presses, 5);
    engine::Input::injectPointerUp(at);
    frames(20);
    // The count is read some frames after the release and again 20 frames later; if the two are
    // equal, the repeating has stopped.
    int after = presses;
    frames(20);
    EXPECT_EQ(presses, after);
    EXPECT_EQ(releases, 1);

    auto& lp = b.addComponent<PointerListener>();
    int clicks = 0, longs = 0;
    lp.init(PointerListener::baseDelay, [&] { ++clicks; }, [&] { ++longs; });
    // The same point is held for 30 and then 42 frames, 0.5 and 0.7 seconds. The first must end as
    // a click and the second as a long press, so baseDelay has to lie between them. Exactly one of
    // each also shows that a long press is not followed by a click when it is let go.
    for (int held : {30, 42}) {
        engine::Input::injectPointerDown(at);
        frames(held);
        engine::Input::injectPointerUp(at);
        frames(2);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(longs, 1);
}

// In enableSettingList a name with 1 is enabled when the setting is on, and a name with 0 when it
// is off. The tint for a cost that cannot be paid is a separate switch, isActiveLackResource,
// acting on the node named by graphic.
TEST_F(WidgetsTest, TheButtonHelperSwitchesItsLooksAndTintsTheCost) {
    auto* o = load(R"(<box class="Holder">
        <button name="b" class="UIButtonUtil" isActiveAnim="1" isActiveEnableSetting="1"
                enableSettingList="face/Label:1 lock:0 gone:1 face2/Label:1" isActiveLackResource="1" graphic="cost">
          <label name="face" plain="Go"/><label name="lock" plain="🔒"/><label name="face2" plain="!"/>
          <label name="cost" plain="100"/>
        </button></box>)");
    auto& util = part<UIButtonUtil>(*o, "b");
    util.EnableSettingActive(false);
    EXPECT_FALSE(part<engine::Label>(*o, "face").enabled());
    EXPECT_TRUE(part<engine::Label>(*o, "lock").enabled());
    // The entry gone has no node. Had the walk gone past it, face2 would be disabled like face,
    // since both carry a 1.
    EXPECT_TRUE(part<engine::Label>(*o, "face2").enabled()) << "the walk ends at the missing entry";
    util.EnableSettingActive(true);
    EXPECT_TRUE(part<engine::Label>(*o, "face").enabled());
    EXPECT_FALSE(part<engine::Label>(*o, "lock").enabled());
    util.SetLackResourceColor(true);
    EXPECT_EQ(part<engine::Label>(*o, "cost").color, engine::Color(1, 0, 0, 1));
    util.SetLackResourceColor(false);
    EXPECT_EQ(part<engine::Label>(*o, "cost").color, engine::Color(1, 1, 1, 1));

    // A slot filled while it is not yet shown (a pooled row made inactive) switches its looks all the same.
    auto* hidden = load(R"(<box class="Holder"><box name="row" active="0">
        <button name="b" class="UIButtonUtil" isActiveEnableSetting="1" enableSettingList="dim:0">
          <box name="dim" bg="#00000080"/></button></box></box>)");
    auto& rowUtil = part<UIButtonUtil>(*hidden, "b");
    // With dim:0 an argument of true disables the dimming picture. The call is made while the row
    // is inactive, and showing the row afterwards must not undo it.
    rowUtil.EnableSettingActive(true);
    hidden->findDeep("row")->setActive(true);
    EXPECT_FALSE(part<engine::Image>(*hidden, "dim").enabled()) << "the owned look stays dimmed";

    auto& b = *o->findDeep("b");
    engine::Layout::flush();
    auto at = b.getComponent<engine::RectTransform>()->worldRect().center();
    // isActiveAnim makes the button shrink while it is pressed. Three frames are enough to see it
    // smaller, and ten after the release bring it back.
    engine::Input::injectPointerDown(at);
    frames(3);
    EXPECT_LT(b.localScale().x, 1);
    engine::Input::injectPointerUp(at);
    frames(10);
    // Compared exactly rather than nearly: a small remainder left by each press would add up over
    // many presses.
    EXPECT_EQ(b.localScale().x, 1) << "the release ends exactly at rest";
}

// A panel filled before it first shows (its tab not yet opened) tints its cost as it was told.
TEST_F(WidgetsTest, TheButtonHelperTintsItsCostWhenToldBeforeItFirstShows) {
    auto* unshown = load(R"(<box class="Holder"><box name="row" active="0">
        <button name="b" class="UIButtonUtil" isActiveLackResource="1" graphic="cost">
          <label name="cost" plain="100"/></button></box></box>)");
    // The colour is set on a helper whose node has not been active yet, and showing the row must
    // not put back the label's authored colour.
    part<UIButtonUtil>(*unshown, "b").SetLackResourceColor(true);
    unshown->findDeep("row")->setActive(true);
    EXPECT_EQ(part<engine::Label>(*unshown, "cost").color, engine::Color(1, 0, 0, 1));
}

// The helper owns its button's press answer: a layout that leaves it off gets a button that keeps its size, and
// not the engine widget's own shrink in its place.
TEST_F(WidgetsTest, AButtonHelperWithoutItsPressAnswerKeepsItsSize) {
    auto* o = load(R"(<box class="Holder">
        <button name="still" class="UIButtonUtil" free="1" width="100" height="100"/></box>)");
    auto& b = *o->findDeep("still");
    // The button's rectangle is needed to aim the press, so the layout is brought up to date
    // first.
    engine::Layout::flush();
    auto at = b.getComponent<engine::RectTransform>()->worldRect().center();
    engine::Input::injectPointerDown(at);
    frames(3);
    EXPECT_EQ(b.localScale().x, 1);
    engine::Input::injectPointerUp(at);
    frames(3);
}

// Checks the restart that the manager makes when its node is enabled again. It is held back until
// the next frame, starts from the position the node has at that time, and is cancelled if the node
// is hidden before then.
TEST_F(WidgetsTest, ATweenManagerRestartingFromHereReadsItsStartWhereTheNodeNowIs) {
    auto node = GameObject::create("Moving", root.get());
    auto& n = *node;
    engine::tween::moveTo(n, {100, 0, 0}, 0.2f);
    auto& manager = n.addComponent<DoTweenAnimationManager>();
    manager.onEnableBehaviour = 3;
    // The move takes 0.2 seconds, or 12 frames, so after 30 it has ended at 100.
    frames(30);
    ASSERT_FLOAT_EQ(n.localPosition().x, 100);

    n.setActive(false);
    // The node is placed while hidden, between the first start and the end. The restart has to
    // read 60 as its new start.
    n.setLocalPosition({60, 0, 0});
    n.setActive(true);
    EXPECT_FLOAT_EQ(n.localPosition().x, 60) << "the restart waits for the next frame";
    frames(1);
    // A restart from the move's first start would put the node far below 60 in its first frame, so
    // this one reading tells the two apart.
    EXPECT_GE(n.localPosition().x, 60) << "the move goes on from where the node stands, not from its first start";
    frames(30);
    EXPECT_FLOAT_EQ(n.localPosition().x, 100);

    // Hidden before that frame, the pending restart is dropped.
    n.setLocalPosition({20, 0, 0});
    n.setActive(false);
    n.setActive(true);
    n.setActive(false);
    frames(2);
    // With the behaviour at 0 the next enabling asks for no restart of its own. Any move away from
    // 20 after it could then come only from the request that should have been dropped.
    manager.onEnableBehaviour = 0;
    n.setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(n.localPosition().x, 20);
}

// Walks a list with the two arrow buttons. The first argument chooses between closed ends, where
// an arrow with nowhere to go is hidden, and a circle, where stepping past the last item leads to
// the first.
TEST_F(WidgetsTest, TheListMoverStepsWrapsAndHidesArrowsAtClosedEnds) {
    auto* o = load(R"(<box class="Holder"><button name="l" plain="◀"/><button name="r" plain="▶"/></box>)");
    auto& left = part<engine::Button>(*o, "l");
    auto& right = part<engine::Button>(*o, "r");
    std::vector<bool> moves;
    std::vector<int> items{10, 20, 30};
    LinkedListMove<int> open(false, [&](bool r) { moves.push_back(r); }, &left, &right, &items, 10);
    EXPECT_FALSE(left.gameObject().activeSelf());
    // A step past a closed end does nothing and does not call back, so moves stays empty. It also
    // shows that building the mover makes no call.
    open.OnClickLeftBtn();
    EXPECT_TRUE(moves.empty());
    open.OnClickRightBtn();
    EXPECT_EQ(open.CurrentValue(), 20);
    EXPECT_TRUE(left.gameObject().activeSelf() && right.gameObject().activeSelf());
    open.SetFirst(30);
    EXPECT_FALSE(right.gameObject().activeSelf());
    // One entry comes from the step to the right and the other from SetFirst(), which reports a
    // change through the same callback with true.
    EXPECT_EQ(moves, (std::vector<bool>{true, true}));
    open.SetData(nullptr, 10);
    EXPECT_EQ(open.CurrentValue(), 30) << "no items: nothing changes";
    EXPECT_FALSE(std::is_reference_v<decltype(open.CurrentValue())>)
        << "the current item is handed out as a copy, which a later list leaves as it was";

    auto* o2 = load(R"(<box class="Holder"><button name="l" plain="◀"/><button name="r" plain="▶"/></box>)");
    auto& l2 = part<engine::Button>(*o2, "l");
    auto& r2 = part<engine::Button>(*o2, "r");
    LinkedListMove<int> circle(true, nullptr, &l2, &r2, &items, 30);
    // The circle starts at 30, the last of three items, so one step to the right wraps to 10. It
    // has no callback, and stepping must cope with that.
    circle.OnClickRightBtn();
    EXPECT_EQ(circle.CurrentValue(), 10);
    EXPECT_TRUE(l2.gameObject().activeSelf() && r2.gameObject().activeSelf());
    std::vector<int> one{5};
    // With a single item there is nothing to step to, so both arrows are hidden even in a circle.
    circle.SetData(&one, 5);
    EXPECT_FALSE(l2.gameObject().activeSelf() || r2.gameObject().activeSelf());

    // Both pointers hold the value 1 but are different objects. Comparing the values would find
    // other at place 0 when asked for row; comparing the pointers finds row at place 1.
    auto row = std::make_shared<int>(1), other = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> rows{other, row};
    LinkedListMove<std::shared_ptr<int>> heroes(true, nullptr, nullptr, nullptr, &rows, std::nullopt);
    EXPECT_EQ(heroes.CurrentValue(), other) << "shared rows start on the first without a start item";
    heroes.SetFirst(row);
    EXPECT_EQ(heroes.CurrentValue(), row) << "and compare by identity";
}

// The slider part plays towards 2.5 on a slider that ends at 1. With wrapping on, it fills twice
// and stops at 0.5, calling the maximum callback at each of the two wraps.
TEST_F(WidgetsTest, ASliderFillWrapsPastItsMaximumAndANumberRollsToItsEnd) {
    auto* o = load(R"(<box class="Holder"><slider name="s" min="0" max="1"/></box>)");
    auto& s = *o->findDeep("s");
    auto& fill = s.addComponent<UISliderDirection>();
    int wraps = 0, done = 0;
    fill.addMaxSliderCb([&] { ++wraps; });
    fill.addFinishCb([&] { ++done; });
    fill._isMaxSliderActive = true;
    fill.play(2.5f);
    frames(120);
    EXPECT_EQ(wraps, 2);
    EXPECT_NEAR(s.getComponent<engine::Slider>()->value(), 0.5f, 1e-4);
    EXPECT_GE(done, 1);
    // The value is put back to 0 so that the second run has the whole way to go. Without wrapping,
    // the same 2.5 ends at the maximum and wraps keeps its count of 2.
    s.getComponent<engine::Slider>()->setValue(0);
    fill._isMaxSliderActive = false;
    fill.play(2.5f);
    frames(60);
    EXPECT_EQ(wraps, 2);
    EXPECT_EQ(s.getComponent<engine::Slider>()->value(), 1) << "without wrapping the slider clamps";

    auto* r = load(R"(<box class="UIRollingEffect" playWhenLoaded="0" _textChangeColor="#ffd65c">
        <label name="_changeText"/></box>)");
    auto& roll = *r->getComponent<UIRollingEffect>();
    auto& label = part<engine::Label>(*r, "_changeText");
    EXPECT_EQ(label.text(), "1") << "enabling shows 1";
    roll.effectStart(0, 1000);
    // Twelve frames in, the number is still rolling and the label wears the change colour. Once it
    // has ended, the number is written with a thousands separator and the rest colour returns.
    frames(12);
    EXPECT_NE(label.text(), "1,000");
    EXPECT_NE(label.color, engine::Color(255, 255, 255, 255));
    frames(60);
    EXPECT_EQ(label.text(), "1,000");
    EXPECT_EQ(label.color, engine::Color(255, 255, 255, 255)) << "an unset rest colour is 255 in every channel";
}

// The position runs from -1500 to 1500 and the grid is placed at its negative, so -1450 puts the
// grid's offset at 1450.
TEST_F(WidgetsTest, TheUrgentMarqueeMovesFiveUnitsAFrameAndWraps) {
    auto* o =
        load(R"(<box class="UrgentMessage"><box name="Frame"><box name="Grid"><label name="text"/></box></box></box>)");
    auto& m = *o->getComponent<UrgentMessage>();
    m.init();
    EXPECT_EQ(m.curNoticePos, 1500);
    m.urgentOn("Maintenance at 10:00");
    EXPECT_EQ(m.curNoticePos, -1500);
    frames(10);
    EXPECT_EQ(m.curNoticePos, -1450);
    EXPECT_EQ(o->findDeep("Grid")->getComponent<engine::RectTransform>()->offsetMin().x, 1450);
    // Together with the 10 frames before, this makes 601. At 5 units a frame 600 frames cover the
    // 3000 units up to 1500, and the next one starts again at -1500.
    frames(591);
    EXPECT_EQ(m.curNoticePos, -1500) << "one pass takes 601 frames";
    m.urgentOff();
    frames(5);
    // Switched off, the marquee has to stand still. Five more frames of movement would have
    // brought it to -1475.
    EXPECT_EQ(m.curNoticePos, -1500);
}

// Children are placed 110 apart around the middle, so three stand at -110, 0 and 110. The height
// comes from the curve at the child's horizontal place: 20 at both ends and 0 in the middle.
TEST_F(WidgetsTest, ACurveRowCentresItsShownChildrenAndLiftsThemAlongItsCurve) {
    auto* o =
        load(R"(<box class="Holder"><box name="g" class="UICurveGrid" _space="10" _curvePoints="-110:20 0:0 110:20">
        <box width="10" height="10"/><box width="10" height="10"/><box width="10" height="10"/>
        <box name="hidden" width="10" height="10" active="0"/></box></box>)");
    auto& grid = part<UICurveGrid>(*o, "g");
    grid.rebuild();
    // Indexes the grid's own list of laid children, not the node's children, so a hidden child
    // shifts the numbers.
    auto pos = [&](size_t i) { return grid.children()[i]->getComponent<engine::RectTransform>()->anchoredPosition(); };
    ASSERT_EQ(grid.children().size(), 3u) << "a hidden child takes no slot";
    EXPECT_EQ(pos(0).x, -110);
    EXPECT_EQ(pos(1).x, 0);
    EXPECT_EQ(pos(2).x, 110);
    EXPECT_EQ(pos(0).y, 20);
    EXPECT_EQ(pos(1).y, 0);
    o->findDeep("hidden")->setActive(true);
    grid.rebuild();
    // Four children at the same step of 110 start at minus one and a half steps, -165, and end at
    // 165.
    EXPECT_EQ(pos(0).x, -165);
    EXPECT_EQ(pos(3).x, 165);

    // One child swapped for another in a frame leaves the count as it was; the row is laid again all the same.
    auto& hidden = *o->findDeep("hidden");
    // Refers to the node itself, so it stays good when the grid's list is built anew without it.
    auto& first = *grid.children()[0];
    first.setActive(false);
    // From here on rebuild() is not called: the grid has to notice the change by itself during the
    // frame. This frame settles the row without the first child, so that the swap below starts
    // from three and ends at three.
    frames(1);
    ASSERT_EQ(grid.children().size(), 3u);
    hidden.setActive(false);
    first.setActive(true);
    frames(1);
    ASSERT_EQ(grid.children().size(), 3u);
    EXPECT_EQ(grid.children()[0], &first) << "the child shown again takes its slot at the end of the frame";
    EXPECT_EQ(first.getComponent<engine::RectTransform>()->anchoredPosition().x, -110);
}

// The sound needs two things: a press on the component just before the change, and a change in the
// direction that the component is set to. A change made by code alone has no press before it.
TEST_F(WidgetsTest, AToggleSoundsOnlyForThePlayersOwnPressOfTheRightKind) {
    std::vector<std::string> played;
    // Replaces the static sound player with one that writes down the names. It captures a local
    // vector, so it is cleared at the end of the test.
    UIButtonUtil::playClickSound = [&](const std::string& s) { played.push_back(s); };
    auto* o = load(R"(<box class="Holder"><toggle name="t" class="UIToggleSound" sound="Filter" plain="A"/></box>)");
    auto& t = part<engine::Toggle>(*o, "t");
    auto& ts = part<UIToggleSound>(*o, "t");
    t.setOn(true);
    EXPECT_TRUE(played.empty()) << "set by code: silent";
    t.setOn(false);
    // The press is handed straight to the component and the toggle is then set by hand, which
    // gives the same order as a real tap: pointer first, change after.
    ts.onPointerDown({});
    t.setOn(true);
    ts.onPointerDown({});
    t.setOn(false);  // the kind is "turning on": turning off is silent
    EXPECT_EQ(played, std::vector<std::string>{"Filter"});
    UIButtonUtil::playClickSound = nullptr;
}

// load() gathers the toggles below the tool's node into toggleSoundList, and save() writes the
// list back as components. NONE stands for no sound and must not leave a component behind.
TEST_F(WidgetsTest, TheSoundToolGivesASilentToggleOneClickSoundHoweverOftenItSaves) {
    auto* o = load(R"(<box class="Holder"><toggle name="t" plain="A"/></box>)");
    auto& tool = o->addComponent<UISoundTool>();
    tool.load();
    ASSERT_EQ(tool.toggleSoundList.size(), 1u);
    EXPECT_EQ(tool.toggleSoundList[0].sound, "NONE");
    tool.save();
    EXPECT_TRUE(part<engine::Toggle>(*o, "t").gameObject().getComponents<UIToggleSound>().empty())
        << "a toggle left without a sound gets no component";
    tool.toggleSoundList[0].sound = "Filter";
    tool.save();
    tool.toggleSoundList[0].sound = "Card";
    tool.save();
    // Three saves have run by now: one with NONE, one that added the component and one that had to
    // find and update it. Two components would mean two sounds for a press.
    auto sounds = part<engine::Toggle>(*o, "t").gameObject().getComponents<UIToggleSound>();
    ASSERT_EQ(sounds.size(), 1u) << "the second save sets the component the first one added";
    EXPECT_EQ(*sounds[0]->sound, "Card");
}

// The frame counts fit an interval of about six frames: f2 is on after 7 and f3 after 13. After 20
// the loop is back at f1, while a single run stays at f3.
TEST_F(WidgetsTest, ASpriteListShowsItsFramesAtItsIntervalOnceOrInALoop) {
    auto* o = load(R"(<box class="Holder"><image name="i" class="UISpriteListPlay" _spriteList="f1 f2 f3"
        _isReplay="0" playWhenLoaded="0"/></box>)");
    auto& play = part<UISpriteListPlay>(*o, "i");
    play.play();
    EXPECT_EQ(play.shownFrame(), "f1");
    frames(7);
    EXPECT_EQ(play.shownFrame(), "f2");
    frames(30);
    EXPECT_EQ(play.shownFrame(), "f3") << "played once, it stays on the last frame";
    play._isReplay = true;
    play.play();
    frames(13);
    EXPECT_EQ(play.shownFrame(), "f3");
    frames(7);
    EXPECT_EQ(play.shownFrame(), "f1") << "looped, the first frame comes back";
}

// Covers three small helpers one after the other: the count slider with its two buttons, the
// toggle's switch and reversed target, and the utility lookups for rune quality and pictures.
TEST_F(WidgetsTest, CountSlidersToggleTransitionsAndRuneQualities) {
    auto* o = load(R"(<column class="Holder" spacing="12"><slider name="s" min="0" max="10"/>
        <row><button name="minus" plain="-"/><button name="plus" plain="+"/></row>
        <toggle name="t" class="ToggleTransition" _transitionType="Switch" _targetBehaviour="mark" isReverse="1">
          <label name="_onSwitch" plain="on"/><label name="_offSwitch" plain="off"/><label name="mark" plain="!"/>
        </toggle></column>)");
    int changes = 0;
    // The two null arguments stand for optional parts that this layout leaves out, and the helper
    // has to work without them.
    UICountSliderUtil count(part<engine::Slider>(*o, "s"), nullptr, nullptr, &part<engine::Button>(*o, "minus"),
                            &part<engine::Button>(*o, "plus"), [&] { ++changes; });
    count.SetValue(1, 3, 3);
    // Read after SetValue(), so that whatever the set-up itself reports is not mixed with the
    // taps.
    int before = changes;
    ASSERT_TRUE(tap("plus"));
    EXPECT_EQ(count.CurrentValue(), 3);
    EXPECT_EQ(changes, before) << "plus at the maximum changes nothing";
    ASSERT_TRUE(tap("minus"));
    EXPECT_EQ(count.CurrentValue(), 2);
    EXPECT_EQ(changes, before + 1);

    part<engine::Toggle>(*o, "t").setOn(true);
    EXPECT_TRUE(shown(*o, "_onSwitch"));
    EXPECT_FALSE(shown(*o, "_offSwitch"));
    // The target is enabled and disabled against the toggle's state because of isReverse, while
    // the two switch labels follow the state as it is.
    EXPECT_FALSE(part<engine::Label>(*o, "mark").enabled()) << "reversed";

    expectErrors();
    EXPECT_EQ(UIUtility::GetRuneQualityIndex("Legendary"), 3);
    // An unknown name falls back to index 0 instead of failing.
    EXPECT_EQ(UIUtility::GetRuneQualityIndex("shiny"), 0);
    engine::Image img;
    UIUtility::SetQualityColor(&img, 5);
    EXPECT_EQ(img.color, engine::Color(1, 1, 1, 1));
    takeErrors();

    // A picture is looked for in the atlas it names, not wherever its name is known.
    auto elsewhere = std::make_shared<engine::Sprite>();
    // The resolver knows star whatever atlas was asked for. If the helpers turned to it after
    // failing to find the atlas, the image would get this sprite, and the check at the end would
    // fail.
    engine::Sprites::setResolver(
        [elsewhere](std::string_view name) -> engine::SpriteRef { return name == "star" ? elsewhere : nullptr; });
    expectErrors();
    UIUtility::SetImage(&img, "UIAtlas_Not_Shipped", "star");
    // The errors of the first call are taken away here so that the single error counted below
    // belongs to the second.
    takeErrors();
    expectErrors();
    // Mind the order of the arguments: SetImage() takes the atlas before the picture,
    // SetImageFromAtlas() the picture before the atlas.
    UIUtility::SetImageFromAtlas(&img, "star", "NoSuchAtlas");
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("无法加载图集: NoSuchAtlas"), std::string::npos);
    // The resolver is shared by the whole program, so the empty one is put back once the calls are
    // done.
    engine::Sprites::setResolver({});
    EXPECT_EQ(img.sprite(), nullptr) << "the image keeps what it had";
}

// The first toggle is loaded inactive so that its image can be given a sprite before the
// transition first wakes. That sprite is what the transition must fall back on for states without
// one.
TEST_F(WidgetsTest, AToggleSwapsSpritesOverTheImagesOwnAndTintsUnsetAsWhite) {
    auto* o = load(R"(<box class="Holder">
        <toggle name="swap" class="ToggleTransition" _transitionType="SpriteSwap" active="0">
          <image name="_targetGraphic"/></toggle>
        <toggle name="tint" class="ToggleTransition" _transitionType="Tint">
          <image name="_targetGraphic"/></toggle></box>)");
    // Both toggles have a child named _targetGraphic, so the search starts from the toggle and not
    // from the outer box.
    auto& pic = *o->findDeep("swap")->findDeep("_targetGraphic")->getComponent<engine::Image>();
    auto own = std::make_shared<engine::Sprite>();
    pic.setSprite(own);
    o->findDeep("swap")->setActive(true);
    EXPECT_EQ(pic.sprite(), own);
    part<engine::Toggle>(*o, "swap").setOn(true);
    EXPECT_EQ(pic.sprite(), own) << "a state with no sprite of its own shows the image's";
    part<engine::Toggle>(*o, "swap").setOn(false);
    EXPECT_EQ(pic.sprite(), own);

    auto& face = *o->findDeep("tint")->findDeep("_targetGraphic")->getComponent<engine::Image>();
    part<engine::Toggle>(*o, "tint").setOn(true);
    // Leaves the tint half a second to reach its end before the colour is read.
    frames(30);
    EXPECT_EQ(face.color, engine::Color(255, 255, 255, 255)) << "an unset tint is 255 in every channel";
}

TEST_F(WidgetsTest, AScreensDirectionsPauseItsEffectsOnDeactivationAndGoOnFromThere) {
    auto* o = load(R"(<box class="Holder"><box name="screen" class="UIDirectionManager" active="0"
        _allUIParticle="fx" _initSettingList="badge:1 gone:1"><box name="fx"/><box name="badge"/></box></box>)");
    auto& screen = *o->findDeep("screen");
    auto& fx = o->findDeep("fx")->addComponent<engine::ParticleSystem>();
    // Automatic play is off, so the particles seen below were started by the manager's
    // onActivate() and not by the system itself.
    fx.playOnAwake = false;
    fx.rateOverTime = 60;
    fx.startLifetime = {0.5f, 0.5f};
    screen.setActive(true);
    auto& manager = *screen.getComponent<UIDirectionManager>();
    manager.onActivate();
    // The list has two entries, but gone names no node in the layout, which leaves the one for
    // badge.
    EXPECT_EQ(manager.initSettings().size(), 1u) << "an entry with nothing to switch is dropped";
    frames(10);
    ASSERT_GT(fx.particleCount(), 0);
    manager.onDeactivate();
    EXPECT_FALSE(shown(*o, "badge"));
    int held = fx.particleCount();
    // A second is twice the particles' lifetime of half a second. A system that had stopped would
    // have lost them all by now, and one still running would have gone on from about 10 towards
    // 30, so an equal count means it is paused.
    frames(60);
    EXPECT_EQ(fx.particleCount(), held) << "paused, the particles hold where they are";
    manager.onActivate();
    EXPECT_TRUE(shown(*o, "badge"));
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_FALSE(fx.isPaused());
}

// Follows play(), skip() and the finish callback. The first child shows in the play() call, the
// others follow a fifth of a second, or 12 frames, apart, and the end is reported one more delay
// after the last. A reveal must report its end once, however it ends.
TEST_F(WidgetsTest, ARevealShowsChildrenOneByOneAndSkipShowsThemAll) {
    auto* o = load(R"(<box class="Holder"><column name="c" class="UISequentialPlay" playWhenLoaded="0">
        <label plain="1"/><label plain="2"/><label plain="3"/></column></box>)");
    auto& reveal = part<UISequentialPlay>(*o, "c");
    int finished = 0;
    reveal.addFinishCb([&] { ++finished; });
    auto shownCount = [&] {
        int n = 0;
        for (auto& c : o->findDeep("c")->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    // The children are known from the node's making on: a screen hides them before a reveal it starts later.
    reveal.setChildActive(false);
    EXPECT_EQ(shownCount(), 0) << "hidden before any reveal";
    // Five are asked for but there are three children, so the reveal has to end after the third.
    reveal.play(5);
    EXPECT_TRUE(reveal.isPlaying);
    EXPECT_EQ(shownCount(), 1) << "the first child shows without a delay, in the play itself";
    frames(1);
    EXPECT_EQ(shownCount(), 1);
    // That makes 27 frames in all. The second child came at about 12 and the third at about 24,
    // and the end is due at about 36, so the callback has not run yet.
    frames(26);
    EXPECT_EQ(shownCount(), 3) << "one a fifth of a second";
    EXPECT_EQ(finished, 0);
    frames(14);
    EXPECT_EQ(finished, 1) << "a delay after the last child";
    EXPECT_FALSE(reveal.isPlaying);
    reveal.play(2);
    frames(1);
    // The skip comes while one of two children is showing. It shows the second, ends the reveal
    // and calls back at once.
    reveal.skip();
    EXPECT_EQ(shownCount(), 2);
    EXPECT_EQ(finished, 2);
    reveal.play(0);
    EXPECT_EQ(finished, 3) << "nothing to show ends the reveal at once";
    frames(2);
    EXPECT_EQ(shownCount(), 0);
    EXPECT_EQ(finished, 3);

    // A reveal asked for while hidden waits on the UI root; a skip still ends it, so showing the node later
    // neither reveals again nor finishes twice.
    auto& node = *o->findDeep("c");
    node.setActive(false);
    reveal.play(3);
    frames(2);
    reveal.skip();
    EXPECT_EQ(finished, 4);
    node.setActive(true);
    // Sixty frames are more than a full reveal of three needs, so one that was still waiting would
    // have finished by now and raised the count to 5.
    frames(60);
    EXPECT_EQ(shownCount(), 3);
    EXPECT_EQ(finished, 4) << "the skipped reveal does not run on";
    EXPECT_FALSE(reveal.isPlaying);
}

// A popup's view of revealed items is as tall as the items it is about to reveal from the popup's first showing
// on, though they are measured while the popup is still hidden; a longer reveal after a shorter one takes its own
// height, up to the view's most.
TEST_F(WidgetsTest, AViewOfRevealedItemsIsAsTallAsThemFromItsFirstShowing) {
    // The popup is loaded below a hidden parent instead of through load(), because the height has
    // to be worked out while nothing is on screen.
    auto holder = GameObject::create("Hidden", root.get());
    holder->addComponent<engine::RectTransform>().stretch();
    holder->setActive(false);
    auto* o = engine::Layouts::loadText("test/Widgets", R"(<popup title="T">
        <scroll name="s" class="UIScrollSequentialPlay" layout="grid" columns="2" spacing="10" height="330"
                playWhenLoaded="0"/></popup>)",
                                        holder.get());
    ASSERT_NE(o, nullptr);
    auto& reveal = part<UIScrollSequentialPlay>(*o, "s");
    reveal.onCreate();
    auto& content = reveal.scroll()->content()->gameObject();
    // Flushes the layout before reading, so the height belongs to the current items and not to the
    // last frame's.
    auto viewHeight = [&] {
        engine::Layout::flush();
        return o->findDeep("s")->getComponent<engine::RectTransform>()->size().y;
    };
    struct Case {
        int items;
        float height;
    };
    // Items are 100 high in two columns with a gap of 10. Two items make one row, 100; six make
    // three rows, 3 times 100 plus 2 times 10, 320; eight make four rows, 430, which is cut to the
    // layout's 330.
    for (auto [items, height] : {Case{2, 100}, Case{6, 320}, Case{8, 330}}) {
        // Only the missing items are added, so a later case reuses the children of the one before
        // it. The content node keeps them alive after the returned handle is dropped.
        while (static_cast<int>(content.children().size()) < items)
            GameObject::create("Item", &content)->addComponent<engine::RectTransform>().setFixedSize(100, 100);
        // Runs after the items have been added and before play(), so that the new children are
        // part of the reveal.
        reveal.setChildTransform();
        reveal.play(items);
        holder->setActive(true);
        frames(1);
        EXPECT_FLOAT_EQ(viewHeight(), height) << items << " items, the first of them in";
        frames(120);
        EXPECT_FALSE(reveal.isPlaying);
        EXPECT_FLOAT_EQ(viewHeight(), height) << items << " items, all in";
        // Hidden again so that the next case is also measured before it shows.
        holder->setActive(false);
    }
    // A view that shows already gets its first item in the play itself.
    holder->setActive(true);
    reveal.play(2);
    EXPECT_TRUE(content.children()[0]->activeSelf()) << "the first item at once";
    EXPECT_FALSE(content.children()[1]->activeSelf());
    frames(120);
}

// The text advances in steps, and a step is either one character or one tag from its opening to
// its closing bracket. The first step is made by play() itself.
TEST_F(WidgetsTest, TheTypewriterTypesCharactersAndWholeTags) {
    auto* o = load(R"(<box class="Holder"><label name="t" class="UISequentialText" playWhenLoaded="0"
        _textSoundSpeed="2"/></box>)");
    auto& type = part<UISequentialText>(*o, "t");
    int cues = 0, finished = 0;
    type.addSequentialCb([&] { ++cues; });
    type.setFinishCb([&] { ++finished; });
    type.play("你<b>好");
    EXPECT_EQ(type.shown(), "你");
    frames(7);
    EXPECT_EQ(type.shown(), "你<b>") << "a tag is shown whole";
    // Two steps have been made with _textSoundSpeed at 2, and they give one cue, not one for each
    // step.
    EXPECT_EQ(cues, 1);
    frames(7);
    EXPECT_EQ(type.shown(), "你<b>好");
    frames(7);
    EXPECT_EQ(finished, 1);
    // A bracket that is not closed must not stall the typing or run past the end: the rest of the
    // text is shown as a single step.
    type.play("a<never closed");
    frames(7);
    EXPECT_EQ(type.shown(), "a<never closed");
    type.skip();
    EXPECT_EQ(part<engine::Label>(*o, "t").text(), "a<never closed");
}

TEST_F(WidgetsTest, TheCameraScalerTakesTheFirstEntryAboveTheScreensRatio) {
    CameraScaler scaler;
    // The ratio of 1920 by 1080 is about 1.78 and gets a depth of 0. The result is optional, so
    // this 0 is a real answer and differs from the empty one that 2.5 gets.
    EXPECT_EQ(scaler.depthFor(1920.f / 1080), 0.f);
    EXPECT_FALSE(scaler.depthFor(2.5f)) << "strictly below the maximum";
    scaler.cameraScalerDatas = {{1.3f, 1.5f, -10}, {1.3f, 2.0f, -12}, {1.3f, 3.0f, -14}};
    // 1.5 is not below the first entry's maximum of 1.5, so that entry is passed over. The second,
    // with 2.0, takes it and gives -12; the third would fit too, but the first match wins.
    EXPECT_EQ(scaler.depthFor(1.5f), -12.f);
}

// Checks the pool of burst nodes behind the touch effect. Bursts take the nodes already there, and
// one more is made when these run out.
TEST_F(WidgetsTest, TouchesShowPooledBurstsAndTellTheChat) {
    int touches = 0;
    TouchEffectMain::onTouch = [&] { ++touches; };
    auto* o = load(R"(<box class="TouchEffectMain" hit="0"><box name="_touchParent" hit="0">
        <box name="_touchObj" class="TouchEffectObj" width="40" height="40" hit="0"/></box></box>)");
    settle();
    auto shown = [&] {
        int n = 0;
        for (auto& c : o->findDeep("_touchParent")->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    // Four touches at four places, two frames each, follow so closely that the earlier bursts are
    // still on when the next one starts.
    for (int i = 0; i < 4; ++i) {
        engine::Input::injectPointerDown({100.f + i * 50, 300});
        frames(1);
        engine::Input::injectPointerUp({100.f + i * 50, 300});
        frames(1);
    }
    EXPECT_EQ(touches, 4);
    EXPECT_EQ(o->findDeep("_touchParent")->children().size(), 4u) << "two copies, the template, one more made";
    EXPECT_EQ(shown(), 3) << "the fourth touch hid the template in use";
    // The callback captures a local counter, so it is removed before the counter goes out of
    // scope.
    TouchEffectMain::onTouch = nullptr;
}

// Each entry of _rows starts with the key that PlayAnim() looks up. A key without an entry leaves
// the current animation as it is.
TEST_F(WidgetsTest, ASkeletonAnimatorPlaysByKeyAndNeverRestartsTheSameKey) {
    auto* o = load(R"(<box class="Holder"><box name="a" class="SimpleSpineAnimator"
        _rows="attack:attack:0:Once walk:walk:0:Loop"/></box>)");
    auto& anim = part<SimpleSpineAnimator>(*o, "a");
    EXPECT_EQ(anim.animDataDict.size(), 2u);
    anim.PlayAnim("attack", false, 1);
    ASSERT_NE(anim.curAnimData(), nullptr);
    anim.PlayAnim("nothing", false, 1);
    EXPECT_EQ(anim.curAnimData()->dataKey, "attack") << "unknown keys are ignored";
    anim.PlayAnim("walk", false, 1);
    EXPECT_EQ(anim.curAnimData()->playType, PlayType::Loop);

    expectErrors();
    // Both rows start with the key a. This is reported once while the layout loads, before
    // anything is played.
    load(R"(<box class="Holder"><box class="SimpleSpineAnimator" _rows="a:a:0:Once a:b:0:Loop"/></box>)");
    EXPECT_EQ(takeErrors().size(), 1u) << "a key mapped twice cannot be built";
}

TEST_F(WidgetsTest, ABackgroundScrollsOnTheGameClockAndWeatherOnlyEverShows) {
    auto* o = load(R"(<box class="Holder"><box name="bg" class="BGScroll" loop="1" left="1" speed="0.1"/>
        <box name="w" class="WeatherEffectController"><box name="snowObj" active="0"/><box name="blossomObj" active="0"/>
        <box name="confettiObj" active="0"/></box></box>)");
    auto& bg = part<BGScroll>(*o, "bg");
    frames(60);
    // The speed is 0.1 a second and left makes it negative, so 60 frames give -0.1. The tolerance
    // of 0.01 is worth about six frames of scrolling.
    EXPECT_NEAR(*bg.scrollX, -0.1f, 0.01f);
    engine::Time::timeScale = 0;
    // Had the scroll ignored the stopped clock, 30 frames would have moved it by another 0.05,
    // well outside the tolerance.
    frames(30);
    EXPECT_NEAR(*bg.scrollX, -0.1f, 0.01f) << "a stopped clock stops it";
    // The time scale is global, so it is set back before the other parts of this test need the
    // clock.
    engine::Time::timeScale = 1;
    auto& picture = o->find("bg")->addComponent<engine::TextureScroll>();
    bg.loop = false;
    bg.scrollX = 0.25f;
    frames(2);
    // The second argument is the value returned when nothing has been written. With -1 a missing
    // value cannot be mistaken for a real offset.
    EXPECT_FLOAT_EQ(picture.propertyBlock().GetFloat("_ScrollSpeed", -1), 0.25f)
        << "the offset goes to the picture's own drawing values, and stays while not looping";
    auto& weather = part<WeatherEffectController>(*o, "w");
    weather.PlayWeatherEffect(1);
    weather.PlayWeatherEffect(2);
    // No effect belongs to 9, so nothing changes. The two effects shown before stay on, because
    // playing one does not hide another.
    weather.PlayWeatherEffect(9);
    EXPECT_TRUE(shown(*o, "snowObj") && shown(*o, "blossomObj"));
    EXPECT_FALSE(shown(*o, "confettiObj"));

    // The rain and snow demonstration: the H key shows and hides its settings bar.
    auto* demo = load(R"(<box class="UIController"><box name="settingsBar"/><box name="rainObject"/>
        <box name="snowObject"/><box name="rainSliders"/><box name="snowSliders"/></box>)");
    EXPECT_TRUE(shown(*demo, "rainObject"));
    EXPECT_FALSE(shown(*demo, "snowObject"));
    engine::Input::injectKey(engine::Key::H, true);
    frames(1);
    // The key is let go for a frame between the two presses, so that the second counts as a new
    // press and not as the first one still held.
    engine::Input::injectKey(engine::Key::H, false);
    frames(1);
    EXPECT_FALSE(shown(*demo, "settingsBar"));
    engine::Input::injectKey(engine::Key::H, true);
    frames(1);
    engine::Input::injectKey(engine::Key::H, false);
    frames(1);
    EXPECT_TRUE(shown(*demo, "settingsBar"));
}

// The additive tint writes its four values to the particles' drawing values every frame, and the particles draw
// with them: tinted, and lifted towards the tint with power input on.
TEST_F(WidgetsTest, AnAdditiveTintReachesTheParticlesDrawingValues) {
    auto* o = load(R"(<box class="Holder"><box name="fx"/></box>)");
    auto* fx = o->find("fx");
    auto& particles = fx->addComponent<engine::ParticleSystem>();
    auto& tint = fx->addComponent<UICustomAdditiveCtrl>();
    tint.m_TargetColor = engine::Color(0.5f, 0, 0, 1);
    tint.m_PowerInput = true;
    frames(1);
    // A reference to the system's own values, so the readings after later frames see what was
    // written in them.
    const auto& block = particles.propertyBlock();
    EXPECT_EQ(block.GetColor("_Color").g, 0);
    EXPECT_FLOAT_EQ(block.GetFloat("_PowerInput"), 1);
    // The power of 0.5 and the _Ins of 0.1 were not set here: they are the component's starting
    // values.
    EXPECT_FLOAT_EQ(block.GetFloat("_Power"), 0.5f);
    EXPECT_FLOAT_EQ(block.GetFloat("_Ins"), 0.1f);
    tint.m_PowerInput = false;
    tint.m_Power = 2;
    frames(1);
    EXPECT_FLOAT_EQ(block.GetFloat("_PowerInput"), 0) << "written every frame, off too";
    EXPECT_FLOAT_EQ(block.GetFloat("_Power"), 2);

    particles.emit(1);
    engine::DrawList plain;
    particles.draw(plain);
    ASSERT_FALSE(plain.vertices().empty());
    EXPECT_EQ(plain.vertices().front().color.g, 0) << "tinted red";
    // The tint's red is 0.5, about 128 of 255. Power input is off, so the power of 2 set above
    // must not brighten it.
    EXPECT_LT(plain.vertices().front().color.r, 200);
    tint.m_PowerInput = true;
    tint.m_Power = 1;
    frames(1);
    // A second, empty draw list, so that its first vertex belongs to the lifted drawing and not to
    // the plain one.
    engine::DrawList lifted;
    particles.draw(lifted);
    ASSERT_FALSE(lifted.vertices().empty());
    EXPECT_EQ(lifted.vertices().front().color.r, 255) << "the glow lifts the tint's channel";
}

namespace {
/// A list owner that counts its re-filters.
struct FilterOwner : IFilter {
    foundation::FilterManager fm;
    int refilters = 0;
    foundation::FilterManager& filterManager() override { return fm; }
    void CompleteFilter() override { ++refilters; }
};
}  // namespace

// An amount's change effect is the tween its layout prepares: shown, rewound and played again when the amount asks
// for it while it allows the effect; an amount without one plays nothing, its text left as it stands.
TEST_F(WidgetsTest, AnAmountPlaysOnlyTheChangeEffectItsLayoutPrepares) {
    using Target = foundation::ResultItem::Target;
    auto* o = load(R"(<row class="UIObjEnum"><label name="_enumValueText"/></row>)");
    auto& amount = *o->getComponent<UIObjEnum>();
    auto& text = amount._enumValueText->gameObject();
    amount.OnCreate(Target::Mana, true);
    amount.ActiveDirection();
    frames(3);
    EXPECT_EQ(text.localScale().x, 1.f);
    // A layout without a _direction node must not get a tween player as a substitute. The request
    // is still counted.
    EXPECT_EQ(text.getComponent<engine::TweenPlayer>(), nullptr) << "no effect of its own";
    EXPECT_EQ(amount.directionsAsked(), 1);

    auto* prepared = load(R"(<row class="UIObjEnum">
  <box name="_direction" free="1" anchor="fill" bg="gain" alpha="0.5" tweenScale="1.2" tweenFade="0" tweenTime="0.4"/>
  <label name="_enumValueText"/>
</row>)");
    auto& withEffect = *prepared->getComponent<UIObjEnum>();
    ASSERT_TRUE(withEffect._direction);
    auto& effect = withEffect._direction->gameObject();
    // The refused case runs first, so the effect has not been played yet when the allowed case
    // starts.
    for (bool allowed : {false, true}) {
        withEffect.OnCreate(Target::Mana, allowed);
        EXPECT_FALSE(effect.activeSelf()) << "the icon's build hides the effect";
        frames(40);
        withEffect.ActiveDirection();
        EXPECT_EQ(effect.activeSelf(), allowed);
        if (!allowed) continue;
        for (auto& t : withEffect._direction->tweens()) {
            EXPECT_TRUE(t->isPlaying());
            // Read straight after ActiveDirection() with no frame between, so the tween has to
            // stand at exactly 0.
            EXPECT_EQ(t->elapsed(), 0.f) << "played from its start";
        }
        frames(2);
        EXPECT_GT(effect.localScale().x, 1.1f) << "the effect swells";
        // Together with the 2 frames before, this is about 0.53 seconds, past the tween's 0.4, so
        // scale and alpha have reached their ends.
        frames(30);
        EXPECT_FLOAT_EQ(effect.localScale().x, 1.f);
        EXPECT_FLOAT_EQ(effect.getComponent<engine::Image>()->color.a, 0.f) << "and fades out";
        // The tween has already run to its end here. Playing it without rewinding would leave the
        // scale at 1.
        withEffect.ActiveDirection();
        frames(2);
        EXPECT_GT(effect.localScale().x, 1.1f) << "played again from its start";
    }
    EXPECT_EQ(text.localScale().x, 1.f) << "the other amount is left alone";
}

// Selections of attributes widen each other: either one is enough. A dimension with nothing
// selected lets everything through, so with no role chosen the role does not matter.
TEST_F(WidgetsTest, HeroFiltersWidenWithinADimensionAndResetThroughTheirToggles) {
    using foundation::Attribute;
    using foundation::Role;
    FilterOwner owner;
    EXPECT_TRUE(owner.fm.IsRoleEmpty() && owner.fm.IsAttributeEmpty());
    EXPECT_EQ(owner.fm.SelectedAttribute(), Attribute::NONE);
    owner.fm.SelectAttribute(Attribute::Wind, true);
    owner.fm.SelectAttribute(Attribute::Fire, true);
    // Wind was selected first, yet Fire is returned, so the answer follows the order of the
    // attributes and not that of the selection.
    EXPECT_EQ(owner.fm.SelectedAttribute(), Attribute::Fire) << "the first in the fixed order";
    struct Case {
        Attribute a;
        Role r;
        bool kept;
    } cases[] = {{Attribute::Fire, Role::Tanker, true},
                 {Attribute::Wind, Role::Supporter, true},
                 {Attribute::Water, Role::Tanker, false}};
    for (auto& c : cases) EXPECT_EQ(owner.fm.Allows(c.a, c.r), c.kept);
    // Clears the selection, so the toggles below start from an empty filter that matches their off
    // state.
    owner.fm.Init();

    auto* o =
        load(R"(<row class="UIObjFilter"><toggle name="_fireToggle" plain="火"/><toggle name="_windToggle" plain="风"/>
        <box name="_fireRedDot" width="8" height="8" active="0"/><button name="_resetBtn" plain="↺"/></row>)");
    auto& filter = *o->getComponent<UIObjFilter>();
    int resets = 0;
    // The layout has two toggles, one dot and the reset button. The row has to be bound without
    // the other parts it could have.
    filter.initData(owner, [&] { ++resets; });
    ASSERT_TRUE(tap("_fireToggle"));
    ASSERT_TRUE(tap("_windToggle"));
    EXPECT_EQ(owner.refilters, 2);
    EXPECT_TRUE(owner.fm.AttributeDic.get(Attribute::Fire));
    ASSERT_TRUE(tap("_resetBtn"));
    EXPECT_EQ(resets, 1);
    // The two taps gave 2. The reset turns both toggles off, which adds 2 through their own change
    // handlers, and then filters once itself: 2 plus 2 plus 1 is 5.
    EXPECT_EQ(owner.refilters, 5) << "each toggle turned off re-filters, and the reset once more";
    EXPECT_TRUE(owner.fm.IsAttributeEmpty());
    engine::Dict<Attribute, bool> dots;
    dots.set(Attribute::Fire, true);
    dots.set(Attribute::Earth, true);  // no earth dot in this layout: skipped
    filter.SetAttributeRedDots(dots);
    EXPECT_TRUE(shown(*o, "_fireRedDot"));
}

}  // namespace ui_widgets_test
