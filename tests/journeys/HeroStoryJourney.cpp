#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace hero_story_journey {

using features::HeroDataSet;
using features::PopupHeroInfoStoryDetail;
using namespace testing_support;

namespace {

PopupHeroInfoStoryDetail* story() { return UIManager::get<PopupHeroInfoStoryDetail>(UI::Type::HeroInfoStoryDetail); }

std::string labelOf(Driver& driver, const std::string& name) {
    auto* o = driver.find(name);
    auto* label = o ? o->getComponent<engine::Label>() : nullptr;
    return label ? label->text() : "";
}

/// Opens the hero page of the first card and its story popup.
void openStory(Driver& driver) {
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_thisBtn", "Page-HeroList", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    auto tapped = driver.tap("_storyBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("HeroInfoStoryDetail").ok);
    driver.wait(1);
}

}  // namespace

// The hero's figure steps in as the story popup opens: up from a little lower, growing to its size. Its figure is
// loaded while the popup is still hidden, where a routine of the popup's own would not start, so it only stood.
TEST(HeroStoryJourney, TheFigureStepsInAsThePopupOpens) {
    std::vector<std::string> warnings;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("routine not started") != std::string::npos)
            warnings.emplace_back(line);
    });
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_thisBtn", "Page-HeroList", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    ASSERT_TRUE(driver.tap("_storyBtn").ok);
    float smallest = 1;
    for (int i = 0; i < 60; ++i) {
        driver.wait(0.02);
        if (auto* popup = story(); popup && popup->_mainSD->gameObject().activeInHierarchy())
            smallest = std::min(smallest, popup->_mainSD->gameObject().localScale().x);
    }
    ASSERT_TRUE(story());
    EXPECT_LT(smallest, 0.95f) << "the figure stood at its size from the first frame";
    EXPECT_FLOAT_EQ(story()->_mainSD->gameObject().localScale().x, 1.f) << "the figure ends at its size";
    engine::Log::unlisten(listener);
    for (auto& w : warnings) ADD_FAILURE() << "warning logged: " << w;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The interface the eye hid stays hidden when the popup is closed and opened again: only a tap brings it back.
TEST(HeroStoryJourney, AHiddenInterfaceStaysHiddenOverAReopening) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
    ASSERT_NO_FATAL_FAILURE(openStory(driver));
    ASSERT_TRUE(driver.tap("_uiOffBtn").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    ASSERT_FALSE(UIManager::isActive(UI::Type::HeroInfoStoryDetail));
    ASSERT_TRUE(driver.tap("_storyBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoStoryDetail").ok);
    driver.wait(1);
    EXPECT_FALSE(driver.find("_prevBtn")) << "the arrows came back by themselves";
    EXPECT_TRUE(driver.find("_uiOnBtn"));
    ASSERT_TRUE(driver.tap("_uiOnBtn").ok);
    driver.wait(0.3);
    EXPECT_TRUE(driver.find("_prevBtn"));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The story popup from the hero page: the arrows page round the list, the eye hides all but the illustration, an
// owned look is worn (kept over a restart), one not owned only toasts, and closing shows the hero it ended on.
TEST(HeroStoryJourney, TheStoryPagesRoundTheHeroesAndWearsAnOwnedLook) {
    TempFolder dir("story-journey");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
        openStory(driver);
        auto* popup = story();
        ASSERT_TRUE(popup);
        int first = popup->heroModel()->id;
        EXPECT_EQ(labelOf(driver, "_nameText"), HeroDataSet::GetName(first));
        EXPECT_FALSE(labelOf(driver, "_storyText").empty());
        shot(driver, "hero-story");

        // The previous arrow from the first hero goes round to the last; the next one comes back.
        ASSERT_TRUE(driver.tap("_prevBtn").ok);
        driver.wait(0.5);
        int last = popup->heroModel()->id;
        EXPECT_NE(last, first);
        ASSERT_TRUE(driver.tap("_nextBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(popup->heroModel()->id, first);

        // The eye hides everything but the illustration; a tap anywhere brings it back.
        ASSERT_TRUE(driver.tap("_uiOffBtn").ok);
        driver.wait(0.3);
        EXPECT_FALSE(driver.find("_prevBtn"));
        EXPECT_FALSE(driver.find("_skinEquipBtn"));
        shot(driver, "hero-story-illustration");
        ASSERT_TRUE(driver.tap("_uiOnBtn").ok);
        driver.wait(0.3);
        EXPECT_TRUE(driver.find("_skinEquipBtn"));

        // Hero 1 has several looks: walk to it.
        for (int i = 0; i < 80 && popup->heroModel()->id != 1; ++i) {
            ASSERT_TRUE(driver.tap("_nextBtn").ok);
            driver.wait(0.2);
        }
        ASSERT_EQ(popup->heroModel()->id, 1);
        driver.wait(1);
        // Owned 0, 1 and 2, worn 0; 3 on sale; 4 hidden and not owned, 5 not out yet.
        std::vector<int> listed;
        for (auto& skin : popup->listedSkins()) listed.push_back(skin->skin_id);
        EXPECT_EQ(listed, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(popup->selectedSkinIndex(), 0);
        shot(driver, "hero-story-skins");

        // Wearing the worn look only says so.
        driver.requests();
        ASSERT_TRUE(driver.tap("_skinEquipBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(driver.requests().find("hero/set_skin"), std::string::npos);

        // A look not owned: a preview, and a toast instead of a request.
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-HeroInfo_StoryDetail", 3).ok);
        driver.wait(1);
        EXPECT_EQ(popup->currentSkin()->skin_id, 3);
        EXPECT_EQ(popup->selectedSkinIndex(), 3);
        ASSERT_TRUE(driver.tap("_skinEquipBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(driver.requests().find("hero/set_skin"), std::string::npos);

        // An owned look is worn.
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-HeroInfo_StoryDetail", 2).ok);
        driver.wait(1);
        EXPECT_EQ(popup->currentSkin()->skin_id, 2);
        EXPECT_EQ(labelOf(driver, "_skinNameText"), HeroDataSet::GetSkinName(1, 2));
        shot(driver, "hero-story-skin-2");
        ASSERT_TRUE(driver.tap("_skinEquipBtn").ok);
        driver.wait(1);
        EXPECT_EQ(HeroDataSet::getHero(1)->set_skin, 2);
        EXPECT_EQ(popup->selectedSkinIndex(), 2);

        // Closing shows the hero the popup ended on.
        driver.back();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfoStoryDetail));
        EXPECT_TRUE(UIManager::isActive(UI::Type::HeroInfo));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
        EXPECT_EQ(HeroDataSet::getHero(1)->set_skin, 2);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The hero page's numbers go on to the basic stats, and the soul link's order is chosen in its own popup.
TEST(HeroStoryJourney, TheStatusLeadsToTheBasicStatsAndTheSoulLinkToItsOrder) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_thisBtn", "Page-HeroList", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    ASSERT_TRUE(tapIn(driver, "_infoBtn", "_levelUpPanel", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfoStatus").ok);
    driver.wait(0.5);
    auto basic = driver.tap("_basicStatBtn");
    ASSERT_TRUE(basic.ok) << basic.output;
    ASSERT_TRUE(driver.until("HeroInfoBasicStatus").ok);
    driver.wait(0.5);
    shot(driver, "hero-basic-status");
    driver.back();
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfoBasicStatus));
    driver.back();
    driver.wait(0.3);
    driver.back();
    driver.wait(0.5);

    // The soul link is the hero strip's, under the heroes page.
    UIManager::hide(UI::Type::HeroListPage);
    ASSERT_TRUE(driver.open("HeroList").ok);
    driver.wait(0.5);
    auto toLink = tapOnScreen(driver, "HeroList", "_soulLinkBtn");
    ASSERT_TRUE(toLink.ok) << toLink.output;
    ASSERT_TRUE(driver.until("SoulLink").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    auto sort = driver.tap("_sortBtn");
    ASSERT_TRUE(sort.ok) << sort.output;
    ASSERT_TRUE(driver.until("SoulLinkSort").ok);
    driver.wait(0.5);
    shot(driver, "soul-link-sort");
    ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-SoulLink_SortingOption", 0).ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SoulLinkSort));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace hero_story_journey
