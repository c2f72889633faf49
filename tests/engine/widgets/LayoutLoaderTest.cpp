/*
 * Checks how XML layouts become trees of game objects and how components declared with the VIEW
 * macros find their nodes in them. SetUp registers the two sample components before a layout is
 * built, since an element's class attribute finds them by name, and serves layouts from a map that
 * tests can edit between loads. The tests on folders replace that source with a directory on disk
 * and set file times by hand. Where faults are meant, a test calls expectErrors first and then
 * reads the gathered lines with takeErrors.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "WidgetFixture.h"
#include "engine/animation/Tween.h"
#include "engine/input/Input.h"
#include "engine/layout/Looks.h"
#include "engine/layout/Theme.h"
#include "engine/layout/View.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "support/TempFolder.h"

namespace layout_loader_test {

using namespace engine;

ENUM(SampleElement, int, Fire, Water, Wind)

namespace {
/// A screen class of the kind features write: views, a list, a map, a value and two event methods.
class SamplePanel : public Component {
    COMPONENT(SamplePanel)
public:
    // A view binds to the node that bears the member's own name, underscore included, and takes
    // the component of the given type from it. A node of that name without the component is a
    // fault, as a missing node is.
    VIEW(Label, _levelText);
    VIEW(Button, _levelUpBtn);
    VIEW_LIST(Image, _stars);
    VIEW_MAP(SampleElement, Toggle, _tabs);
    // Read from the attribute holdSeconds on the element that carries the class, so without the
    // underscore. kPanel overrides the 1.5 given here with 2.25.
    VIEW_VALUE(float, _holdSeconds, 1.5f);
    VIEW_OPTIONAL(GameObject, _maybe);
    VIEW(Looks, _state);
    std::vector<std::string> journal;
    // The layout names event methods as strings, as in onPress="DownLevelUpBtn", so renaming one
    // here breaks the layouts that use it. The journal keeps the order in which they ran.
    VIEW_EVENT(DownLevelUpBtn) { journal.push_back("down"); }
    VIEW_EVENT(UpLevelUpBtn) { journal.push_back("up"); }
    VIEW_EVENT(AfterEffect) { journal.push_back("cue"); }
};

/// A slot with a view of its own, for templates and includes.
class SampleSlot : public Component {
    COMPONENT(SampleSlot)
public:
    VIEW(Label, _name);
};

class LayoutLoaderTest : public testing_support::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ComponentRegistry::add<SamplePanel>();
        ComponentRegistry::add<SampleSlot>();
        // Layout files served from memory, so a test can edit them.
        Layouts::setReader([this](const std::string& name) -> std::optional<std::string> {
            if (name == "theme/Theme") return std::nullopt;
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    // Layout name to XML text. The reader installed in SetUp looks in here at each call, so
    // changing an entry changes what it gives next. It holds a pointer to this fixture, so it may
    // run only while the fixture lives.
    std::map<std::string, std::string> files;
};

// Holds a node for each node view of SamplePanel except _maybe. The looks element keeps its states
// by position: look 0 shows _lockObj, look 1 hides it and tints _levelText with the theme's colour
// gain.
const char* kPanel = R"(
<column class="SamplePanel" holdSeconds="2.25">
  <row name="_levelRow">
    <label name="_levelText" plain="Lv. 1" style="heading"/>
    <button name="_levelUpBtn" plain="Level up" onPress="DownLevelUpBtn" onRelease="UpLevelUpBtn"/>
  </row>
  <row name="_stars"><image/><image/><image/></row>
  <tabs name="_tabs"><tab key="Fire" plain="F"/><tab key="Water" plain="W"/><tab key="Wind" plain="A"/></tabs>
  <box name="_lockObj" onLevelUpEnd="AfterEffect"/>
  <looks name="_state"><look show="_lockObj"/><look hide="_lockObj" tint="_levelText:gain"/></looks>
</column>)";
}  // namespace

TEST_F(LayoutLoaderTest, ViewsBindToTheNodesOfTheirNames) {
    GameObject* root = load(kPanel, "heroes/PanelSample");
    ASSERT_NE(root, nullptr);
    auto* panel = root->getComponent<SamplePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_levelText->text(), "Lv. 1");
    EXPECT_EQ(panel->_levelText->style().size, 30) << "the heading style of the theme applies";
    EXPECT_EQ(panel->_stars.size(), 3u);
    EXPECT_EQ(&panel->_stars[2].gameObject(), &root->find("_stars")->child(2));
    EXPECT_EQ(&panel->_tabs[SampleElement::Water].gameObject(), &root->find("_tabs")->child(1));
    EXPECT_FLOAT_EQ(*panel->_holdSeconds, 2.25f);
    EXPECT_FALSE(panel->_maybe) << "an optional view with no node stays empty, silently";
    EXPECT_THROW(panel->_maybe.object(), GameError);
    // Its layout leaving it out can be asked, and a required view never is; a node set in code ends that.
    EXPECT_TRUE(panel->_maybe.absent());
    EXPECT_FALSE(panel->_levelText.absent());
    panel->_maybe.set(*root->find("_lockObj"));
    EXPECT_FALSE(panel->_maybe.absent());

    settle();
    // The press is aimed at the button's centre, which is right only once the layout has run,
    // hence settle before it. Down and up get a frame each, so that input sees a press and then a
    // release.
    Vec2 at = centreOf(panel->_levelUpBtn.object());
    Input::injectPointerDown(at);
    frames(1);
    Input::injectPointerUp(at);
    frames(1);
    // An animation's cue reaches the node as a named message.
    EXPECT_TRUE(root->find("_lockObj")->sendMessage("LevelUpEnd"));
    EXPECT_EQ(panel->journal, (std::vector<std::string>{"down", "up", "cue"}));

    panel->_state->active(1);
    EXPECT_FALSE(root->find("_lockObj")->activeSelf());
    EXPECT_EQ(panel->_levelText->color, Theme::color("gain"));
    // The bool picks a look by its number: false is look 0, whose show undoes the hide of look 1.
    panel->_state->active(false);
    EXPECT_TRUE(root->find("_lockObj")->activeSelf());
    expectErrors();
    // With two looks, 2 is the first number out of range. It is refused with one logged error, and
    // look 0 stays current.
    panel->_state->active(2);
    EXPECT_EQ(panel->_state->currentId(), 0) << "a look past the end changes nothing";
    EXPECT_EQ(takeErrors().size(), 1u);
}

TEST_F(LayoutLoaderTest, EveryFaultIsOneLineNamingFileAndNodeAndTheRestLoads) {
    expectErrors();
    struct Case {
        const char* what;
        const char* xml;
        const char* mustName;  // besides the file name
    };
    // Give a new row exactly one fault, as the loop demands exactly one line from each. The name
    // to look for is the culprit or its node, but for an effect time without an effect it is
    // tweenScale, an attribute the row lacks.
    const Case cases[] = {
        {"missing required node", R"(<column class="SampleSlot"><label name="_other"/></column>)", "_name"},
        {"unknown class", R"(<column><row class="NoSuchScreen" name="_x"/></column>)", "NoSuchScreen"},
        {"unknown element", R"(<column><wobble name="_w"/></column>)", "wobble"},
        {"unknown method", R"(<column class="SampleSlot"><label name="_name"/><button onClick="Nope"/></column>)",
         "Nope"},
        {"unreadable number", R"(<column><box name="_b" width="wide-ish"/></column>)", "_b"},
        {"wrong component", R"(<column class="SampleSlot"><image name="_name"/></column>)", "_name"},
        {"missing include", R"(<column><use layout="heroes/Nowhere"/></column>)", "heroes/Nowhere"},
        {"malformed", R"(<column><row></column>)", "malformed"},
        {"unknown easing", R"(<column><box name="_e" tweenScale="1.2" tweenEase="Wobbly"/></column>)", "Wobbly"},
        {"effect time without an effect", R"(<column><box name="_e" tweenTime="0.3"/></column>)", "tweenScale"},
    };
    for (auto& c : cases) {
        GameObject* root = load(c.xml, "heroes/Broken");
        // Taking the lines also empties the store; otherwise the second pass would find two.
        auto lines = takeErrors();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find("heroes/Broken"), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_NE(lines[0].find(c.mustName), std::string::npos) << c.what << ": " << lines[0];
        // Malformed XML gives no tree to build from, so that row makes no claim about the root.
        if (std::string_view(c.what) != "malformed") EXPECT_NE(root, nullptr) << c.what << ": the rest still loads";
    }
    // A view left unbound by a fault ends the step that uses it, not the game.
    GameObject* root = load(R"(<column class="SampleSlot"/>)", "heroes/Broken");
    takeErrors();
    EXPECT_THROW(root->getComponent<SampleSlot>()->_name->text(), GameError);
}

// A node's prepared change effect waits at its start, untouched by the frames, until it is restarted; then it swells
// to the given scale and falls back to the node's own, its alpha fading to the given one, in the given time.
TEST_F(LayoutLoaderTest, APreparedEffectWaitsAtItsStartUntilItIsPlayed) {
    GameObject* root = load(R"(<column>
  <box name="_direction" bg="#ffffff" alpha="0.5" scale="2" tweenScale="1.5" tweenFade="0" tweenTime="0.5"/>
  <box name="_plain"/>
</column>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->find("_plain")->getComponent<TweenPlayer>(), nullptr) << "no effect unless one is prepared";
    GameObject& effect = *root->find("_direction");
    auto* player = effect.getComponent<TweenPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->tweens().size(), 2u) << "a swell and a fade";
    auto& image = *effect.getComponent<Image>();
    // More than the 31 frames that play the effect out below, so an effect that started by itself
    // would be over by now, with the alpha at 0.
    frames(40);
    EXPECT_EQ(effect.localScale().x, 2.f) << "it waits";
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    for (int pass = 0; pass < 2; ++pass) {  // played twice: the second from its start again
        // The first pass leaves the alpha at 0, so rewinding and restarting must bring back the
        // 0.5 of the start. The peak is relative to the node's own scale: 2 times 1.5 gives 3,
        // nearly met after a single frame.
        player->rewindAll();
        for (auto& t : player->tweens()) t->restart();
        frames(1);
        EXPECT_NEAR(effect.localScale().x, 3.f, 0.1f) << "swollen to 1.5 times its own scale";
        EXPECT_NEAR(image.color.a, 0.5f, 0.05f);
        frames(30);
        EXPECT_FLOAT_EQ(effect.localScale().x, 2.f) << "back to its own";
        EXPECT_FLOAT_EQ(effect.localScale().y, 2.f);
        EXPECT_FLOAT_EQ(image.color.a, 0.f) << "faded out";
    }
}

TEST_F(LayoutLoaderTest, IncludesTemplatesAndEditsAreReadAgain) {
    files["heroes/Slot-Hero"] = R"(<row class="SampleSlot" bg="card"><label name="_name" plain="Ember"/></row>)";
    // The piece is used in three ways: placed as it is, as a template that is itself an include,
    // and as a copyable node; _rowTemplate is a template written inline. Attributes given at the
    // place, such as height, apply to the included root.
    files["heroes/List"] = R"(
      <column>
        <use layout="heroes/Slot-Hero" name="_slot" height="80"/>
        <box name="_rows"><row name="_rowTemplate" template="1" class="SampleSlot"><label name="_name"/></row></box>
        <use layout="heroes/Slot-Hero" name="_slotTemplate" template="1"/>
        <use layout="heroes/Slot-Hero" name="_mine" copyable="1" height="90"/>
      </column>)";
    GameObject* root = Layouts::load("heroes/List", canvas);
    ASSERT_NE(root, nullptr);
    GameObject* slot = root->find("_slot");
    ASSERT_NE(slot, nullptr) << "an include takes the name given where it is used";
    EXPECT_EQ(slot->getComponent<SampleSlot>()->_name->text(), "Ember");
    EXPECT_FLOAT_EQ(slot->getComponent<RectTransform>()->fixedHeight(), 80);

    GameObject* tmpl = root->find("_rows/_rowTemplate");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->activeSelf()) << "a template waits, hidden";
    GameObject* a = Layouts::clone(*tmpl, root->find("_rows"));
    GameObject* b = Layouts::clone(*tmpl, root->find("_rows"));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeSelf());
    auto* sa = a->getComponent<SampleSlot>();
    auto* sb = b->getComponent<SampleSlot>();
    sa->_name->setText("first");
    EXPECT_EQ(&sa->_name.object(), a->find("_name")) << "a clone binds to its own nodes";
    // Each clone needs a label of its own: a view shared between them, or still bound to the
    // template's node, would let one slot's text change another's.
    EXPECT_NE(&sb->_name.object(), &sa->_name.object());

    // A template that includes another layout is built again from both.
    GameObject* c = Layouts::clone(*root->find("_slotTemplate"), root);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "_slotTemplate");
    EXPECT_EQ(c->getComponent<SampleSlot>()->_name->text(), "Ember");
    // Template and clone now bear the same name under root. The lookup has to give the template,
    // the earlier child, or the two pointers would be equal.
    EXPECT_NE(c->getComponent<SampleSlot>(), root->find("_slotTemplate")->getComponent<SampleSlot>());

    // A copyable node stays shown in its place; its copies are built again from the same element, under a name of
    // their own, so that its name still finds the node alone.
    GameObject* mine = root->find("_mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->activeSelf());
    EXPECT_FALSE(mine->getComponent<RectTransform>()->ignoreLayout());
    GameObject* copy = Layouts::clone(*mine, root->find("_rows"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "_mine(Clone)");
    EXPECT_FLOAT_EQ(copy->getComponent<RectTransform>()->fixedHeight(), 90) << "with the place's attributes";
    EXPECT_EQ(copy->getComponent<SampleSlot>()->_name->text(), "Ember");
    EXPECT_EQ(root->find("_mine"), mine);

    // An edited file shows at the next load, with no rebuild.
    files["heroes/Slot-Hero"] = R"(<row class="SampleSlot"><label name="_name" plain="Frost"/></row>)";
    GameObject* again = Layouts::load("heroes/Slot-Hero", canvas);
    EXPECT_EQ(again->getComponent<SampleSlot>()->_name->text(), "Frost");

    expectErrors();
    files["heroes/Loop"] = R"(<column><use layout="heroes/Loop"/></column>)";
    // Only the inner include is given up: the outer column is still built, and a single line
    // reports the loop.
    EXPECT_NE(Layouts::load("heroes/Loop", canvas), nullptr);
    auto lines = takeErrors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("includes itself"), std::string::npos);
}

// A folder of features lists the layouts it holds, and a layout added or removed while the game runs is listed
// at the next look, also after a look that found the folders long unchanged.
TEST_F(LayoutLoaderTest, AFolderOfFeaturesListsItsLayoutsAsTheyComeAndGo) {
    namespace fs = std::filesystem;
    testing_support::TempFolder dir("layout-names");
    auto write = [&](const std::string& name) {
        // Folders come first, as a file stream does not create them. The stream below is a
        // temporary, closed at the end of its statement, so the file is complete before anything
        // reads it.
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << "<box/>";
    };
    // Sets the folders an hour back, not the files. Adding or removing a file stamps its folder
    // with the current time, so a change made after this stands out against an old time.
    auto age = [&] {
        for (auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.is_directory())
                fs::last_write_time(entry, fs::file_time_type::clock::now() - std::chrono::hours(1));
        // The iterator yields what lies below the root, not the root itself.
        fs::last_write_time(dir.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    write("heroes/layouts/Popup-Hero.xml");
    write("shop/layouts/Page-Shop.xml");
    write("shop/art/Icon.png");
    age();
    Layouts::setDirectory(dir.string());
    using Names = std::vector<std::string>;
    // A name is the feature folder and the file's stem: the folder layouts drops out, the picture
    // is not listed, and the names are sorted.
    EXPECT_EQ(Layouts::names(), (Names{"heroes/Popup-Hero", "shop/Page-Shop"}));
    EXPECT_EQ(Layouts::names(), (Names{"heroes/Popup-Hero", "shop/Page-Shop"}));
    write("shop/layouts/Popup-Buy.xml");
    EXPECT_EQ(Layouts::names(), (Names{"heroes/Popup-Hero", "shop/Page-Shop", "shop/Popup-Buy"}));
    // The times move back while the contents stay, so the list must keep what it has just learned
    // rather than return to the earlier one.
    age();
    EXPECT_EQ(Layouts::names().size(), 3u);
    fs::remove(dir / "heroes/layouts/Popup-Hero.xml");
    EXPECT_EQ(Layouts::names(), (Names{"shop/Page-Shop", "shop/Popup-Buy"}));
    age();
    EXPECT_EQ(Layouts::names().size(), 2u);
    // The new folders have no earlier time of their own to compare with; among the folders already
    // known, it is the root's time that changes.
    write("gear/layouts/Slot-Gear.xml");
    EXPECT_EQ(Layouts::names(), (Names{"gear/Slot-Gear", "shop/Page-Shop", "shop/Popup-Buy"}));
}

// A layout of a folder and the piece it includes are read once while their files stay as they are, and an edit of
// either shows at the next load: one of the same length written long ago, and each of several written within the
// same second.
TEST_F(LayoutLoaderTest, AnEditedFileOfAFolderShowsAtTheNextLoad) {
    namespace fs = std::filesystem;
    testing_support::TempFolder dir("layout-edits");
    auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    };
    // The seconds keep two edits apart: a piece stamped with 0 and later one with 1 differ by at
    // least a second, which shows even where times are kept in whole seconds.
    auto age = [&](const std::string& name, int seconds) {
        fs::last_write_time(dir / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::seconds(seconds));
    };
    write("heroes/layouts/Page-Hero.xml", R"(<column><use layout="heroes/Slot-Hero"/></column>)");
    // The names put in here all have five letters, so the file's length stays the same and cannot
    // give an edit away.
    auto piece = [&](const char* name) {
        write("heroes/layouts/Slot-Hero.xml",
              std::string(R"(<row class="SampleSlot"><label name="_name" plain=")") + name + R"("/></row>)");
    };
    piece("Ember");
    age("heroes/layouts/Page-Hero.xml", 0);
    age("heroes/layouts/Slot-Hero.xml", 0);
    Layouts::setDirectory(dir.string());
    // Builds a fresh page at each call and reads its slot's label; "none" means that the page
    // failed to load or holds no SampleSlot.
    auto shown = [&] {
        GameObject* page = Layouts::load("heroes/Page-Hero", canvas);
        auto* slot = page ? page->getComponentInChildren<SampleSlot>() : nullptr;
        return slot ? slot->_name->text() : std::string("none");
    };
    EXPECT_EQ(shown(), "Ember");
    EXPECT_EQ(shown(), "Ember");
    piece("Frost");
    age("heroes/layouts/Slot-Hero.xml", 1);
    EXPECT_EQ(shown(), "Frost") << "an old file edited to the same length";
    // Writes in quick succession may share a time stamp as well as a length, so those two alone
    // cannot prove a file this recent unchanged.
    for (const char* name : {"Flame", "Blaze", "Spark"}) {
        piece(name);
        EXPECT_EQ(shown(), name) << "a file written just now";
    }
    // The opposite case: the time is put back after the edit, so the length is what tells that the
    // file changed. The new page includes nothing and so has no slot.
    auto written = fs::last_write_time(dir / "heroes/layouts/Page-Hero.xml");
    write("heroes/layouts/Page-Hero.xml", R"(<column><label plain="gone"/></column>)");
    fs::last_write_time(dir / "heroes/layouts/Page-Hero.xml", written);
    EXPECT_EQ(shown(), "none") << "the including layout edited to another length, its time kept";
}

TEST_F(LayoutLoaderTest, TextKeysFollowATableThatChangesUnderABuiltScreen) {
    // The packaged table, then the servers' lines laid over it after the screen was built.
    std::map<std::string, std::string> table = {{"T.TITLE", "packaged title"},   {"T.WAKE", "packaged wake"},
                                                {"T.OK", "packaged ok"},         {"T.HIDDEN", "packaged hidden"},
                                                {"T.LOCKED", "packaged locked"}, {"T.CODE", "packaged code"}};
    int lookups = 0;
    // Stands in for the game's text table and counts its calls, which tells a label that keeps its
    // text from one that asks again. A key with no line comes back as it is.
    Label::lookup = [&](const std::string& key) {
        ++lookups;
        auto it = table.find(key);
        return it == table.end() ? key : it->second;
    };
    files["test/Keys"] = R"(
      <popup title="T.TITLE">
        <label name="_wake" text="T.WAKE"/>
        <label name="_plain" plain="T.WAKE"/>
        <label name="_code" text="T.CODE"/>
        <button name="_ok" text="T.OK"/>
        <box name="_later"><label name="_hidden" text="T.HIDDEN"/></box>
        <label name="_state" text="T.WAKE"/>
        <looks name="_looks"><look/><look text="_state:T.LOCKED"/></looks>
      </popup>)";
    GameObject* root = Layouts::load("test/Keys", canvas);
    ASSERT_NE(root, nullptr);
    auto text = [&](const char* name) {
        GameObject* o = root->findDeep(name);
        EXPECT_NE(o, nullptr) << name;
        auto* l = o ? o->getComponentInChildren<Label>(true) : nullptr;
        return l ? l->text() : std::string("(none)");
    };
    // Three labels leave their built state before the table changes: one is hidden, one gets a
    // text from code, and one gets another key from a look.
    root->findDeep("_later")->setActive(false);
    root->findDeep("_code")->getComponent<Label>()->setText("set by the screen");
    root->findDeep("_looks")->getComponent<Looks>()->active(1);
    EXPECT_EQ(text("_wake"), "packaged wake");
    EXPECT_EQ(text("_state"), "packaged locked");

    settle();
    int built = lookups;
    for (int i = 0; i < 5; ++i) settle();
    EXPECT_EQ(lookups, built) << "a shown label looks nothing up frame by frame";

    for (auto& [key, line] : table) line = "server " + key;
    Label::textsChanged();
    EXPECT_EQ(text("_wake"), "server T.WAKE");
    EXPECT_EQ(text("_ok"), "server T.OK");
    EXPECT_EQ(text("Title"), "server T.TITLE");
    EXPECT_EQ(text("_state"), "server T.LOCKED") << "a look's text is a key too";
    EXPECT_EQ(text("_plain"), "T.WAKE") << "a plain text is not a key";
    EXPECT_EQ(text("_code"), "set by the screen") << "a text the screen set stays";
    EXPECT_EQ(text("_hidden"), "packaged hidden") << "a hidden label waits until it shows";
    // Turning the box on is enough for its label to catch up; textsChanged is not called again.
    root->findDeep("_later")->setActive(true);
    EXPECT_EQ(text("_hidden"), "server T.HIDDEN");
    int shown = lookups;
    root->findDeep("_later")->setActive(false);
    root->findDeep("_later")->setActive(true);
    EXPECT_EQ(lookups, shown) << "showing again with the same table looks nothing up";

    // A longer line is measured again, so the layout gives it its own width rather than the last line's.
    auto* wake = root->findDeep("_wake")->getComponent<Label>();
    settle();
    float before = wake->preferredSize(0).x;
    // The line grows from the 13 characters of "server T.WAKE" to 35, so more than twice the width
    // is expected; a width kept from the old line would equal before.
    table["T.WAKE"] = "a much longer line from the servers";
    Label::textsChanged();
    EXPECT_GT(wake->preferredSize(0).x, before * 2);

    // A label ended before the table changes again is forgotten.
    root->destroy();
    settle();
    table["T.WAKE"] = "after";
    Label::textsChanged();
    // This static function refers to the test's locals, so it has to be cleared before they go, or
    // a label in a later test would call into them.
    Label::lookup = nullptr;
}

}  // namespace layout_loader_test
