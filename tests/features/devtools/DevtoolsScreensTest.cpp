/*
 * Opens the developer screens from their layouts under one canvas and checks what a user would
 * notice: the texts, the views that are shown and what a click sets off. A screen goes through
 * open(), which builds it and calls onCreate(), and then through onActivate() where the case hands
 * it parameters; its parts are read and clicked by their path below its root. The last case builds
 * a list from layout text instead and follows its glide over a counted number of frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Pager.h"
#include "engine/widgets/RecyclingList.h"
#include "features/devtools/DevtoolsInstall.h"
#include "features/devtools/samples/TestExtension.h"
#include "features/devtools/screens/FindNode.h"
#include "features/devtools/screens/UITestCutscene.h"
#include "features/devtools/screens/UITestHeroViewPopup.h"
#include "features/devtools/screens/UITestPopup.h"
#include "features/heroes/data/Hero.h"
#include "foundation/core/MM.h"
#include "support/EngineFixture.h"

namespace devtools_screens_test {

namespace {

using namespace features;

/// The developer screens built from their layouts on a canvas, with the developer classes registered.
class DevtoolsScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        // The developer classes have to be registered before a case opens a layout that uses them.
        devtools::setInstalled(true);
        foundation::MM::reset();
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        // The screens go first, while their classes are still registered; the message
        // subscriptions made by a case are dropped after that.
        ui->destroy();
        ui.reset();
        devtools::setInstalled(false);
        foundation::MM::reset();
        EngineTest::TearDown();
    }
    template <class T>
    T& open(const std::string& layout) {
        auto* screen = engine::Layouts::open<T>(layout, ui.get());
        // Throws because an ASSERT macro returns without a value and so cannot be used in a
        // function that returns a reference. The exception ends the case with the layout's name.
        if (!screen) throw std::runtime_error("no screen " + layout);
        screen->onCreate();
        return *screen;
    }
    static std::string text(engine::GameObject& root, const std::string& path) {
        auto* obj = findNode(root, path);
        auto* label = obj ? obj->getComponent<engine::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // Calls the button's handler directly, with no pointer input involved. The path must lead to
    // an object that has a Button.
    static void click(engine::GameObject& root, const std::string& path) {
        findNode(root, path)->getComponent<engine::Button>()->onClick();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(DevtoolsScreensTest, TheHeroViewFillsOneOrElevenSlots) {
    auto& popup = open<UITestHeroViewPopup>("Test/UI-TestHeroViewPopup");
    std::vector<engine::Ref<HeroView>> heroes;
    // The values follow from the index, so a text tells which hero filled a slot: index 9 has id
    // 109, grade 1 + 9 % 5 = 5 and stone 90. Only the last hero is new.
    for (int i = 0; i < 11; ++i) {
        auto h = engine::makeRef<HeroView>();
        h->hero_id = 100 + i;
        h->grade = 1 + i % 5;
        h->stone = 10 * i;
        h->is_new = i == 10;
        heroes.push_back(h);
    }
    int closed = 0;
    popup.onActivate(UITestHeroViewPopup::makeParam(1, heroes, [&] { ++closed; }));
    auto& root = popup.gameObject();
    EXPECT_FALSE(root.find("HeroOne")->activeSelf());
    EXPECT_TRUE(root.find("Hero11")->activeSelf());
    EXPECT_EQ(text(root, "Hero11/hero1/heroText"), "id : 100 - 1");
    // Slots count from 1 and heroes from 0, so hero10 shows index 9. The eleventh hero goes to
    // heroBonus, where "new!" stands in place of its stone count of 100.
    EXPECT_EQ(text(root, "Hero11/hero10/stoneText"), "90");
    EXPECT_EQ(text(root, "Hero11/heroBonus/stoneText"), "new!");
    click(root, "Hero11/Btn/YesButton");
    EXPECT_EQ(closed, 1);

    // Without parameters the views stay as they were.
    popup.onActivate(nullptr);
    EXPECT_TRUE(root.find("Hero11")->activeSelf());
    // Type 0 shows the single view with the first hero.
    popup.onActivate(UITestHeroViewPopup::makeParam(0, {heroes[3]}, nullptr));
    EXPECT_TRUE(root.find("HeroOne")->activeSelf());
    // Index 3 gives id 103 and grade 1 + 3 % 5 = 4.
    EXPECT_EQ(text(root, "HeroOne/hero/heroText"), "id : 103 - 4");
}

TEST_F(DevtoolsScreensTest, TheCutsceneListHasAButtonPerCutscene) {
    auto& list = open<UITestCutscene>("Common/UI-TestCutscene");
    // Inactive children are passed over, so only the buttons on show are compared, in the order of
    // the children.
    std::vector<std::string> labels;
    for (auto& child : list._btnTransform->children())
        if (child->activeSelf()) labels.push_back(text(*child, "Text"));
    EXPECT_EQ(labels, (std::vector<std::string>{"Cutscene10001", "Cutscene10002", "Cutscene10003"}));
}

TEST_F(DevtoolsScreensTest, TheTestShopsExitTellsThatTheShopIsGoneAndThePopupTitlesItself) {
    auto& shop = open<UITestShop>("Test/UI-TestShop");
    // The subscriber is a plain function pointer and cannot capture, so the count is static. It is
    // set to 0 here because a static keeps its value if the case runs again.
    static int unloaded = 0;
    unloaded = 0;
    foundation::MM::sub(foundation::MMKey::UnloadShop, +[] { ++unloaded; });
    click(shop.gameObject(), "ExitButton");
    EXPECT_EQ(unloaded, 1);

    // The popup is never activated here, so its title must come from onCreate() alone.
    auto& popup = open<UITestPopup>("Test/UI-TestPopup");
    EXPECT_EQ(text(popup.gameObject(), "Frame/Text"), "Init Locale Test");
}

TEST_F(DevtoolsScreensTest, TheListSampleColoursTheSelectedCellAndGlidesToIt) {
    openScreen();
    auto root = engine::GameObject::create("sample", ui.get());
    root->addComponent<engine::RectTransform>().stretch();
    auto* view = engine::Layouts::loadText("sample", R"(<list name="list" height="400">
        <button name="cell" template="1" height="100"><label name="_text"/><label name="_pageText"/></button>
      </list>)",
                                           root.get());
    ASSERT_TRUE(view);
    auto* listObj = root->find("list");
    auto& scroll = listObj->addComponent<TestExtensionScroll>();
    frames(2);
    std::vector<TestExtensionData> rows;
    // Thirty rows of 100 make 3000 in a view of 400, so the list can scroll as far as 2600 and row
    // 5 can reach the top.
    for (int i = 0; i < 30; ++i) rows.push_back({i});
    scroll.updateData(rows);
    frames(2);
    scroll.selectSlot(5);
    auto* list = listObj->getComponent<engine::RecyclingList>();
    // The glide begins within selectSlot() itself, before any frame has run.
    EXPECT_TRUE(list->isGliding());
    frames(10);  // 1/6 s: still on the way
    EXPECT_TRUE(list->isGliding());
    // With the 10 frames before, this makes 22 frames of 1/60 s, about 0.367 s, just past the
    // glide's 0.35 s.
    frames(12);
    EXPECT_FALSE(list->isGliding()) << "there in 0.35 s";
    // Row 5 at the top means an offset of 5 * 100 = 500.
    EXPECT_NEAR(list->scrollPosition().y, 500, 1);
    frames(1);
    // Cells are reused as the list scrolls, so each visible one is checked both ways: row 5 must
    // be green and the others must not, which would show a colour left over from an earlier row.
    for (auto& [i, h] : list->visibleSlots()) {
        auto* image = h.tryGet()->getComponent<engine::Image>();
        ASSERT_TRUE(image);
        bool green = image->color.r == 0 && image->color.g == 1;
        EXPECT_EQ(green, i == 5) << i;
        EXPECT_EQ(text(*h.tryGet(), "_pageText"), "This is " + std::to_string(i));
    }
}

}  // namespace

}  // namespace devtools_screens_test
