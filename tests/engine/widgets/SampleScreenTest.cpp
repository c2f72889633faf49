/*
 * Opens three sample layouts through the engine, fills them with data, and checks how their
 * widgets answer simulated taps. Each component class holds the views and event methods for one
 * layout or card, and its show method puts data into the views before a test taps anything. SetUp
 * must register these classes before a test opens a layout by component type. Screenshots are
 * written only when CORVANE_SHOTS is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "WidgetFixture.h"
#include "engine/layout/Looks.h"
#include "engine/layout/Theme.h"
#include "engine/layout/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace sample_screen_test {

using namespace engine;

// All has to stay ahead of the elements: the page test casts 1, 2 and 3 to Fire, Water and Leaf.
ENUM(HeroElement, int, All, Fire, Water, Leaf, Wind)

namespace {
/// The screen class behind the sample layout: views named like its nodes, and the methods its events call.
class PopupSampleLevelUp : public Component {
    COMPONENT(PopupSampleLevelUp)
public:
    VIEW(RewardSlot, _heroSlot);
    VIEW(Label, _heroName);
    VIEW(Label, _levelText);
    VIEW(Label, _atkText);
    VIEW(Label, _hpText);
    VIEW(Slider, _slider);
    VIEW(CostButton, _confirmBtn);
    VIEW(Button, _closeBtn);
    VIEW(Looks, _lackLook);

    int level = 220, affordable = 10, confirmed = 0;

    void show(std::string_view name) {
        _heroName->setText(name);
        // The silent setter raises no event, so the texts, cost and lack are worked out by the
        // direct call that follows.
        _slider->setValueSilently(1);
        OnAmountChanged();
    }
    VIEW_EVENT(OnAmountChanged) {
        // Every text derives from this one count. At 8 the level reads 228, attack 90152, health
        // 1.09M and the cost 2.1B.
        int n = static_cast<int>(_slider->value());
        _levelText->setText(fmt::format("Lv. {} → <color=#6fe39a>{}</color>", level, level + n));
        _atkText->setText(fmt::format("84,120 → <color=#6fe39a>{}</color>", 84120 + 754 * n));
        _hpText->setText(fmt::format("1.02M → <color=#6fe39a>{:.2f}M</color>", 1.02 + 0.009 * n));
        _confirmBtn->setCost(fmt::format("✨ {:.1f}B", 0.26 * n));
        // The comparison is strict, so a count equal to affordable still counts as payable. The
        // button and the note use the same test and so change together.
        _confirmBtn->setLack(n > affordable);
        _lackLook->active(n > affordable);
    }
    VIEW_EVENT(OnConfirm) { ++confirmed; }
    VIEW_EVENT(OnCancel) { gameObject().setActive(false); }
};

/// One hero card of the grid.
class SampleHeroCard : public Component {
    COMPONENT(SampleHeroCard)
public:
    VIEW(Label, _glyph);
    VIEW(Label, _level);
    VIEW(Label, _stars);
    void show(const char* glyph, int level, int grade) {
        _glyph->setText(glyph);
        _level->setText(fmt::format("Lv. {}", level));
        std::string stars;
        // The star takes several bytes in UTF-8, so it is appended as a string and not as a char.
        // A grade of zero leaves the text empty.
        for (int i = 0; i < grade; ++i) stars += "★";
        _stars->setText(stars);
        // Needs an Image on the card's own object. The theme colour is looked up by a built name,
        // such as grade5 for grade 5.
        gameObject().getComponent<Image>()->gradient =
            std::pair{Theme::color(fmt::format("grade{}", grade)), Theme::color("card")};
    }
};

/// A page that lists heroes by element in a recycling grid.
class PageSampleHeroes : public Component {
    COMPONENT(PageSampleHeroes)
public:
    VIEW_MAP(HeroElement, Toggle, _elementTabs);
    VIEW(Label, _countText);
    VIEW(Gauge, _collectionGauge);
    VIEW(RecyclingList, _heroList);

    struct Hero {
        HeroElement element;
        const char* glyph;
        int level, grade;
    };
    // The full roster and the filtered copy that the grid's row indices refer to.
    std::vector<Hero> all, shown;

    void show() {
        // Set before OnElementChanged, whose build needs it to fill rows. Row i is looked up in
        // shown, not in all.
        _heroList->onFill = [this](GameObject& row, int i) {
            const Hero& h = at(shown, i);
            row.getComponent<SampleHeroCard>()->show(h.glyph, h.level, h.grade);
        };
        OnElementChanged();
    }
    VIEW_EVENT(OnElementChanged) {
        // With no tab on, the pick stays All and nothing is filtered out; if several were on, the
        // last one visited would win.
        HeroElement pick = HeroElement::All;
        for (auto& [key, toggle] : _elementTabs.items())
            if (toggle->isOn()) pick = key;
        shown.clear();
        for (auto& h : all)
            if (pick == HeroElement::All || h.element == pick) shown.push_back(h);
        // Counts the whole roster, so with 16 heroes it reads 16 / 24 whichever tab is on.
        _countText->setText(fmt::format("{} / 24", all.size()));
        _collectionGauge->setProgress(static_cast<float>(all.size()), 24);
        // Comes after shown is refilled, because the row count and the fill callback both depend
        // on it. Zero is a valid count and brings up the list's Empty object.
        _heroList->build(static_cast<int>(shown.size()));
    }
};

/// One role's row of the enchant panel; the three rows are one included shape with its own names.
class PanelSampleEnchant : public Component {
    COMPONENT(PanelSampleEnchant)
public:
    VIEW_LIST(GameObject, _rows);
    VIEW_MAP(int, Toggle, _stepTabs);

    void show(const std::vector<std::pair<int, bool>>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            // The layout must hold at least as many rows as the data passed in; the test asserts
            // three before calling show.
            GameObject& row = _rows[static_cast<long long>(i)];
            auto [level, affordable] = rows[i];
            // Reads the title the row already has and puts the level after it in smaller type.
            row.findDeep("_title")->getComponent<Label>()->setText(
                fmt::format("{} <size=18><color=#a5b0cf>Lv. {}</color></size>",
                            row.findDeep("_title")->getComponent<Label>()->text(), level));
            // Each level is worth five percent, so level 128 shows 640% turning into 645%.
            row.findDeep("_effect")->getComponent<Label>()->setText(
                fmt::format("ATK +{}% → <color=#6fe39a>+{}%</color>", level * 5, level * 5 + 5));
            auto* btn = row.findDeep("_enchantBtn")->getComponent<CostButton>();
            btn->setCost(fmt::format("🔮 {:.1f}M", 1.2 + 0.1 * static_cast<double>(i)));
            // Changes the look only: a button set unusable here still receives clicks.
            btn->setUsableLook(affordable);
            btn->setLack(!affordable);
        }
    }
};

class SampleScreenTest : public testing_support::WidgetTest {
protected:
    void SetUp() override {
        // Runs first because it installs the widgets and loads the theme. The directory set below
        // replaces the one the base chose, so the tests open their layouts from the test content.
        WidgetTest::SetUp();
        ComponentRegistry::add<PopupSampleLevelUp>();
        ComponentRegistry::add<PageSampleHeroes>();
        ComponentRegistry::add<SampleHeroCard>();
        ComponentRegistry::add<PanelSampleEnchant>();
        const char* root = std::getenv("CORVANE_ROOT");
        Layouts::setDirectory(std::string(root ? root : ".") + "/tests/engine/widgets/content");
    }
};
}  // namespace

TEST_F(SampleScreenTest, ATypicalPopupLoadsBindsDrawsAndAnswersTaps) {
    // The dim of the popup layer, then the popup.
    auto dim = GameObject::create("Dim", canvas);
    dim->addComponent<RectTransform>().stretch();
    dim->addComponent<Image>().color = Color(0.02f, 0.03f, 0.08f, 0.7f);
    auto* popup = Layouts::open<PopupSampleLevelUp>("sample/PopupSampleLevelUp", canvas);
    ASSERT_NE(popup, nullptr);
    // Set before show, which already compares the count with it.
    popup->affordable = 6;
    popup->show("Ember Blade");
    frames(20);  // the popup eases in

    Rect track = popup->_slider->gameObject().getComponent<RectTransform>()->worldRect();
    // Three quarters along a track from 1 to 10 is 7.75, which rounds to 8. That exceeds the 6
    // affordable, so the lack note must appear.
    tap({track.x + track.w * 0.75f, track.center().y});
    EXPECT_EQ(popup->_slider->value(), 8) << "1 + 9 * 0.75, in whole levels";
    EXPECT_TRUE(popup->gameObject().find("Panel/Inner/Body/_maxNote")->activeSelf()) << "the look for lacking";
    // The confirm tap counts even though the cost is lacking.
    tap(centreOf(popup->_confirmBtn.object()));
    EXPECT_EQ(popup->confirmed, 1);

    frames(2);
    if (const char* out = std::getenv("CORVANE_SHOTS")) Renderer::capture(std::string(out) + "/sample-level-up.png");
    tap(centreOf(*popup->gameObject().find("Panel/Inner/Body/row/_cancelBtn")));
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(SampleScreenTest, ATypicalPageFiltersAGridByItsTabs) {
    auto* page = Layouts::open<PageSampleHeroes>("sample/PageSampleHeroes", canvas);
    ASSERT_NE(page, nullptr);
    const char* glyphs[] = {"🧙", "🧝", "🧛", "🧜", "🧚", "🦸"};
    // Elements cycle through Fire, Water and Leaf, giving 6, 5 and 5 heroes and none of Wind.
    // Levels fall from 220 to 25 and grades from 5 to 2.
    for (int i = 0; i < 16; ++i)
        page->all.push_back({static_cast<HeroElement>(1 + i % 3), glyphs[i % 6], 220 - i * 13, 5 - i / 4});
    page->show();
    frames(2);
    if (const char* out = std::getenv("CORVANE_SHOTS")) Renderer::capture(std::string(out) + "/sample-heroes.png");
    EXPECT_EQ(page->_heroList->count(), 16);
    EXPECT_FALSE(page->_heroList->gameObject().find("Empty")->activeSelf());

    tap(centreOf(page->_elementTabs[HeroElement::Water].gameObject()));
    EXPECT_EQ(page->_heroList->count(), 5);
    tap(centreOf(page->_elementTabs[HeroElement::Wind].gameObject()));
    EXPECT_EQ(page->_heroList->count(), 0);
    EXPECT_TRUE(page->_heroList->gameObject().find("Empty")->activeSelf()) << "an empty list says so";
    frames(1);
    if (const char* out = std::getenv("CORVANE_SHOTS"))
        Renderer::capture(std::string(out) + "/sample-heroes-empty.png");
}

TEST_F(SampleScreenTest, ListRowsWithCostButtonsShowWhatThePlayerCannotAfford) {
    auto* panel = Layouts::open<PanelSampleEnchant>("sample/PanelSampleEnchant", canvas);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->_rows.size(), 3u);
    panel->show({{128, true}, {131, true}, {140, false}});
    frames(2);
    if (const char* out = std::getenv("CORVANE_SHOTS")) Renderer::capture(std::string(out) + "/sample-enchant.png");
    auto* last = panel->_rows[2].findDeep("_enchantBtn")->getComponent<CostButton>();
    EXPECT_FALSE(last->usableLook());
    int clicks = 0;
    last->onClick.add([&] { ++clicks; });
    tap(centreOf(last->gameObject()));
    EXPECT_EQ(clicks, 1) << "a greyed button still takes the tap, so the screen can say why";
    // The key is the step value 10, not a position among the tabs.
    tap(centreOf(panel->_stepTabs[10].gameObject()));
    EXPECT_TRUE(panel->_stepTabs[10].isOn());
}

}  // namespace sample_screen_test
