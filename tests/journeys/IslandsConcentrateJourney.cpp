// A hero's island mark with real taps from the hero's page: the mark page with the hero's total level, a star's
// detail, one level up paid in meteor stones, the level kept after a restart, and the paid steps whose replies are
// lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "features/contents/islands/screens/PageIslandConcentrateCollect.h"
#include "features/contents/islands/screens/PopupIslandConcentrateDetail.h"
#include "features/contents/islands/screens/PopupIslandConcentrateSelect.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace islands_concentrate_journey {

using namespace features;
using namespace testing_support;
using D = IslandsDataSet;
using foundation::Locale;

namespace {

/// Hero 2's mark: its first stage full, its second open with stars at 10, 4 and 0.
constexpr int kHero = 2, kStar = 200022;

/// From the sign-in through the heroes page to the favourite hero's page.
void openHeroPage(Driver& driver) {
    // An ASSERT that fails in a helper returns from that helper only. Callers therefore wrap these
    // helpers in ASSERT_NO_FATAL_FAILURE, which also ends the calling function; without it a test
    // would go on tapping on the wrong screen.
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 1)) << why;
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    // Index 0 is the first card in the list. The mark helpers build on this card being hero 2,
    // because they then wait for that hero's data.
    auto card = tapIn(driver, "_thisBtn", "Page-HeroList", 0);
    ASSERT_TRUE(card.ok) << card.output;
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
}

/// The favourite hero's island mark.
void openMarkPage(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    auto tapped = tapIn(driver, "Btn_concentrate", "Page-HeroInfo");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("PageIslandConcentrate").ok);
    // The page can be up before the hero's mark has arrived. Tests dereference GetConcentrateHero
    // right after this helper, so it waits until the record is there, with a limit of 5.
    ASSERT_TRUE(waitUntil(driver, [] { return D::GetConcentrateHero(kHero) != nullptr; }, 5));
    driver.wait(0.5);
}

/// The mark page at its second stage, with the detail of that stage's second star open.
void openSecondStarDetail(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(openMarkPage(driver));
    // The page opens on its first stage, and one tap to the right moves it to the second.
    ASSERT_TRUE(tapIn(driver, "Btn_Right", "PageIslandConcentrate").ok);
    driver.wait(0.3);
    // The index counts from zero, so 1 is the second star of the stage, the one kStar names, which
    // starts at level 4.
    ASSERT_TRUE(tapIn(driver, "Button", "PageIslandConcentrate", 1).ok);
    ASSERT_TRUE(driver.until("PopupIslandConcentrateDetail").ok);
    driver.wait(0.5);
}

// The expected title is built with the rules' own formatter, so the tests do not depend on its
// wording. It carries hero 2's name and does not fit a page showing another hero.
std::string titleOf(int level) {
    return IslandsConcentrateRules::FormatConcentrateHeroTitle(HeroDataSet::GetName(kHero), level);
}

PageIslandConcentrate* page() { return UIManager::get<PageIslandConcentrate>(UI::Type::PageIslandConcentrate); }

std::string levelText() {
    auto* popup = UIManager::get<PopupIslandConcentrateDetail>(UI::Type::PopupIslandConcentrateDetail);
    return popup ? popup->_textLevel->text() : "no popup";
}

// The expected text for a star at this level: the level and the next one, so 4 gives the pair 4
// and 5. It goes through the popup's own ColorizeNumbers because levelText returns the label with
// that colouring in it.
std::string levelPair(int level) {
    auto* popup = UIManager::get<PopupIslandConcentrateDetail>(UI::Type::PopupIslandConcentrateDetail);
    return popup ? popup->ColorizeNumbers(Locale::format(Locale::get("ISLANDS.CONCENTRATE_STAR_LEVEL_PAIR"),
                                                         {std::to_string(level), std::to_string(level + 1)}))
                 : "no popup";
}

}  // namespace

TEST(IslandsConcentrateJourney, AStarIsRaisedOneLevelFromItsDetailAndKeepsItAfterARestart) {
    // The folder is shared by the two drivers below, so the level raised in the first block is
    // what the second block must find.
    TempFolder dir("islands-journey-concentrate");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(openMarkPage(driver));
        int total = D::GetConcentrateTotalLevel(kHero);
        // The second stage's stars give 10 + 4 + 0 = 14, which leaves 30 for the full first stage.
        EXPECT_EQ(total, 44);
        EXPECT_EQ(page()->Text_Title->text(), titleOf(total));
        // The second stage, then its second star.
        ASSERT_TRUE(tapIn(driver, "Btn_Right", "PageIslandConcentrate").ok);
        driver.wait(0.3);
        // The pointer is kept while the detail popup is open, so that the title of the page behind
        // it can be checked after the level up.
        auto* mark = page();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->currentStageIndex(), 2);
        ASSERT_TRUE(tapIn(driver, "Button", "PageIslandConcentrate", 1).ok);
        ASSERT_TRUE(driver.until("PopupIslandConcentrateDetail").ok);
        driver.wait(0.5);
        EXPECT_EQ(levelText(), levelPair(4));
        // Read before the tap, because the check below is about the difference: with 10 stones
        // before, 8 must be left after one level.
        int stones = D::Wallet()->isl_meteor_stone_1;
        ASSERT_TRUE(tapIn(driver, "Btn_oneUp", "PopupIslandConcentrateDeTail").ok);
        // The level changes only once the request has been answered, so the test polls the data
        // instead of trusting a fixed pause. The short wait that follows gives the labels time to
        // be redrawn.
        ASSERT_TRUE(waitUntil(driver, [] { return D::GetConcentrateHero(kHero)->GetStarLevel(kStar) == 5; }, 5));
        driver.wait(0.5);
        EXPECT_EQ(levelText(), levelPair(5));
        EXPECT_EQ(D::Wallet()->isl_meteor_stone_1, stones - 2);
        EXPECT_EQ(D::GetConcentrateTotalLevel(kHero), total + 1);
        EXPECT_EQ(mark->Text_Title->text(), titleOf(total + 1)) << "the page behind follows";
        // The message after a gtest check is evaluated only when the check fails. front() is
        // therefore reached only when the list has an entry.
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(openMarkPage(driver));
        // This driver has made no level up itself, so a 5 here can only come from what the first
        // run saved.
        EXPECT_EQ(D::GetConcentrateHero(kHero)->GetStarLevel(kStar), 5);
        // The total of the first block is out of scope here, hence the plain number: 44 and the
        // one level gained.
        EXPECT_EQ(page()->Text_Title->text(), titleOf(45));
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

// In the Chinese column the mark reads the names the servers give its stages and stars, and its effect lines, in
// Chinese.
TEST(IslandsConcentrateJourney, AMarkIsNamedInChineseInTheChineseColumn) {
    auto options = veteranInChinese();
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(openSecondStarDetail(driver));
    auto* mark = page();
    ASSERT_NE(mark, nullptr);
    // The mark was left on its second stage by openSecondStarDetail, so the stage name must carry
    // the number 2.
    EXPECT_EQ(mark->_titleText->plainText(), "第2阶");
    auto* detail = UIManager::get<PopupIslandConcentrateDetail>(UI::Type::PopupIslandConcentrateDetail);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->_textCurDes);
    auto effect = detail->_textCurDes->plainText();
    // Two checks on one line of text: it must read as Chinese, and it must name attack, so a
    // Chinese line about some other effect would fail as well.
    EXPECT_TRUE(readsChinese(effect)) << effect;
    EXPECT_NE(effect.find("攻击力"), std::string::npos) << effect;
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

/// The collection from the hero's page, on the water tab where hero 2's card is.
void openCollection(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    auto tapped = tapIn(driver, "Btn_collect", "Page-HeroInfo");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("PageIslandConcentrateCollect").ok);
    driver.wait(0.5);
}

// Looks the page up again on each call. A test that leaves the collection and comes back should
// use this and not hold on to an earlier pointer.
PageIslandConcentrateCollect* collection() {
    return UIManager::get<PageIslandConcentrateCollect>(UI::Type::PageIslandConcentrateCollect);
}

TEST(IslandsConcentrateJourney, TheFullUpgradeRaisesAStarAsFarAsTheStonesPayOneLevelAtATime) {
    // No folder is needed here, since nothing is checked over a restart.
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(openSecondStarDetail(driver));
    // Ten stones at two a level: five levels, from 4 to 9.
    int stones = D::Wallet()->isl_meteor_stone_1;
    // A fatal check, because the target level of 9 and the empty wallet below follow from exactly
    // ten stones.
    ASSERT_EQ(stones, 10);
    ASSERT_TRUE(tapIn(driver, "Btn_fullUp", "PopupIslandConcentrateDeTail").ok);
    ASSERT_TRUE(confirmYes(driver));
    // The limit is twice the usual 5, because five level ups are sent one after the other.
    ASSERT_TRUE(waitUntil(driver, [] { return D::GetConcentrateHero(kHero)->GetStarLevel(kStar) == 9; }, 10));
    auto* popup = UIManager::get<PopupIslandConcentrateDetail>(UI::Type::PopupIslandConcentrateDetail);
    ASSERT_NE(popup, nullptr);
    // The star can reach 9 in the data before the popup has finished its run, so the test waits
    // for the popup too before it reads the stones, the remaining count and the label.
    ASSERT_TRUE(waitUntil(driver, [&] { return !popup->isUpgrading(); }, 5));
    EXPECT_EQ(D::Wallet()->isl_meteor_stone_1, 0);
    // Nothing may be left of the planned five steps; a run that stopped early would still count
    // some.
    EXPECT_EQ(popup->remainingBatchCount(), 0);
    EXPECT_EQ(levelText(), levelPair(9));
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsConcentrateJourney, ACardIsClaimedFromTheCollectionAndKeepsItsLevelAfterARestart) {
    TempFolder dir("islands-journey-collect");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(openCollection(driver));
        auto* page = collection();
        ASSERT_NE(page, nullptr);
        // Hero 2 is of water, the fourth tab.
        ASSERT_TRUE(tapIn(driver, "_waterTab", "PageIslandConcentrateCollect").ok);
        driver.wait(0.3);
        // The index counts from zero, so the fourth tab is 3.
        EXPECT_EQ(page->filterIndex(), 3);
        // Only the cards with something to claim.
        ASSERT_TRUE(tapIn(driver, "_filterBtn", "PageIslandConcentrateCollect").ok);
        ASSERT_TRUE(driver.until("PopupIslandConcentrateCollectFilter").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_filterCanCollect", "PopupIslandConcentrateCollectFilter").ok);
        // The choice in the popup takes effect on the collection only with this button, so the
        // filter is checked after it.
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "PopupIslandConcentrateCollectFilter").ok);
        driver.wait(0.5);
        EXPECT_EQ(page->filterType(), PageIslandConcentrateCollect::FilterType::CanCollect);
        // Exactly one card may remain. This also makes sure that the claim button with index 0,
        // tapped below, belongs to hero 2.
        ASSERT_EQ(page->shownHeroIds(), std::vector<int>{kHero});
        auto card = D::GetConcentrateCollectCard(kHero);
        ASSERT_TRUE(card && card->can_collect);
        // Copied into a plain number before the claim, because the claim is what changes the card.
        // The level available now must be the card's level afterwards.
        int level = card->available_level;
        auto cash = PlayerDataSet::playerCash()->totalCash();
        auto atkBefore = D::GetConcentrateCollectAtkBonus();
        std::string atkText = page->_atkText->text();
        ASSERT_TRUE(tapIn(driver, "Btn_Collect", "PageIslandConcentrateCollect", 0).ok);
        // The card is fetched again on each poll, so the wait sees the record as it is after the
        // reply and not the one taken before the tap.
        ASSERT_TRUE(waitUntil(driver, [&] { return !D::GetConcentrateCollectCard(kHero)->can_collect; }, 5));
        driver.wait(0.5);
        EXPECT_EQ(D::GetConcentrateCollectCard(kHero)->level, level);
        // The reward is taken from the constants the game itself uses, so the check holds when
        // that amount is changed.
        EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(),
                  cash + D::GetConstModel()->hero_concentrate_collect_cash_reward);
        EXPECT_GT(D::GetConcentrateCollectAtkBonus(), atkBefore);
        EXPECT_NE(page->_atkText->text(), atkText) << "the main stages' attack text follows";
        // nthIn gives -1 when the page shows no such button. With the filter still on claimable
        // cards, the one card was the last that had one.
        EXPECT_EQ(nthIn(driver, "Btn_Collect", "PageIslandConcentrateCollect", 0), -1) << "nothing left to claim here";
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(openCollection(driver));
        auto card = D::GetConcentrateCollectCard(kHero);
        ASSERT_TRUE(card);
        EXPECT_FALSE(card->can_collect);
        // The level claimed in the first run, as a plain number because the variable that held it
        // is gone.
        EXPECT_EQ(card->level, 21);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

// The collection opens on every card each time, and its filter popup shows the filter the collection shows: after a
// filter confirmed on the collection's last opening, and after a choice tapped and closed without confirming.
TEST(IslandsConcentrateJourney, TheFilterPopupShowsTheFilterTheCollectionShows) {
    using FilterType = PageIslandConcentrateCollect::FilterType;
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(openCollection(driver));
    // Reports a failed step as null, because gtest's ASSERT macros return without a value and
    // cannot be used in a lambda that returns a pointer. Each caller therefore checks the result
    // before using it.
    auto openFilter = [&]() -> PopupIslandConcentrateCollectFilter* {
        if (!tapIn(driver, "_filterBtn", "PageIslandConcentrateCollect").ok) return nullptr;
        if (!driver.until("PopupIslandConcentrateCollectFilter").ok) return nullptr;
        driver.wait(0.5);
        return UIManager::get<PopupIslandConcentrateCollectFilter>(UI::Type::PopupIslandConcentrateCollectFilter);
    };
    // Joins the numbers of all toggles that are on with spaces. A result of 0 means that the
    // toggle for every card is on and the other two are off; a second toggle left on would add its
    // number and fail the comparison.
    auto shown = [](PopupIslandConcentrateCollectFilter& popup) {
        std::string on;
        for (auto type : {FilterType::All, FilterType::CanCollect, FilterType::NotReach})
            if (auto* toggle = popup._toggleDic.find(static_cast<int>(type)); toggle && toggle->isOn())
                on += (on.empty() ? "" : " ") + std::to_string(static_cast<int>(type));
        return on;
    };
    auto* popup = openFilter();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shown(*popup), "0");
    ASSERT_TRUE(tapIn(driver, "_filterCanCollect", "PopupIslandConcentrateCollectFilter").ok);
    ASSERT_TRUE(tapIn(driver, "_confirmBtn", "PopupIslandConcentrateCollectFilter").ok);
    driver.wait(0.5);
    // A filter other than All must really be in force before the collection is left, or the next
    // opening would have nothing to reset.
    ASSERT_EQ(collection()->filterType(), FilterType::CanCollect);

    // The collection opened again shows every card, and so does its filter.
    driver.back();
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "Btn_collect", "Page-HeroInfo").ok);
    ASSERT_TRUE(driver.until("PageIslandConcentrateCollect").ok);
    driver.wait(0.5);
    // The page is looked up anew here, since it has been left and opened again since the last
    // check.
    ASSERT_EQ(collection()->filterType(), FilterType::All);
    popup = openFilter();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shown(*popup), "0") << "the popup shows the filter chosen at the collection's last opening";

    // A choice closed without confirming changes nothing: the popup opens again on the collection's filter.
    ASSERT_TRUE(tapIn(driver, "_filterNotReach", "PopupIslandConcentrateCollectFilter").ok);
    // Leaves through the close button, so the tapped choice must be dropped and not handed to the
    // collection.
    ASSERT_TRUE(tapIn(driver, "_closeBtn", "PopupIslandConcentrateCollectFilter").ok);
    driver.wait(0.5);
    EXPECT_EQ(collection()->filterType(), FilterType::All);
    popup = openFilter();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shown(*popup), "0") << "the popup shows the choice closed without confirming";
    // Confirming without a new tap shows which filter the popup really holds. If it still kept the
    // dropped choice behind a correct display, the collection would change here.
    ASSERT_TRUE(tapIn(driver, "_confirmBtn", "PopupIslandConcentrateCollectFilter").ok);
    driver.wait(0.5);
    EXPECT_EQ(collection()->filterType(), FilterType::All);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(IslandsConcentrateJourney, TheMarkHeroesOpenFromTheMapAndTheirListComesBackOnTheMarksBack) {
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_concentrate"));
    ASSERT_TRUE(driver.until("PopupIslandConcentrateSelect").ok);
    driver.wait(0.5);
    auto* select = UIManager::get<PopupIslandConcentrateSelect>(UI::Type::PopupIslandConcentrateSelect);
    ASSERT_NE(select, nullptr);
    // The same popup serves two purposes. In Browse mode a tap on a hero opens that hero's mark
    // page; in Swap mode, used further down, it only selects the hero.
    EXPECT_EQ(select->mode(), PopupIslandConcentrateSelect::SelectMode::Browse);
    EXPECT_EQ(select->Text_btnContent->text(), "关闭") << "the browse list's button has its own fixed words";
    ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, kHero));
    ASSERT_TRUE(driver.until("PageIslandConcentrate").ok);
    driver.wait(0.5);
    EXPECT_EQ(page()->heroId(), kHero);
    ASSERT_TRUE(tapIn(driver, "Btn_Back", "PageIslandConcentrate").ok);
    // Going back from the mark page must lead to the list it was opened from, not straight to the
    // map.
    ASSERT_TRUE(driver.until("PopupIslandConcentrateSelect").ok);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

// The islands map opens from every button that opens it with its own header and buttons on screen, within reach of
// a tap: from the world map, from its own collection's islands button, and from the collection's islands button
// reached through the marks (the map's marks button, a hero, its mark page) or through a hero's page.
TEST(IslandsConcentrateJourney, TheIslandsMapShowsItsHeaderAndButtonsFromEveryButtonThatOpensIt) {
    // One route to the map: a name for the failure trace and the taps that lead there. The
    // function returns nothing, so ASSERTs can be used inside it.
    struct Way {
        const char* name;
        std::function<void(Driver&)> go;
    };
    // The last part of the two routes that reach the collection from the map. The route from a
    // hero's page does without it, because openCollection has already waited for the page.
    auto collectionsIslandsButton = [](Driver& driver) {
        ASSERT_TRUE(driver.until("PageIslandConcentrateCollect").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_islandsMainBtn", "PageIslandConcentrateCollect").ok);
    };
    // Some routes capture the lambda above by reference, which holds because they are called
    // within this test only.
    const Way ways[] = {
        {"the world map", [](Driver& driver) { signInToIslands(driver); }},
        {"the map's collection",
         [&](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
             ASSERT_TRUE(tapIn(driver, "_collectBtn", "Page-Worldmap_Island").ok);
             collectionsIslandsButton(driver);
         }},
        {"the marks' collection",
         [&](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
             ASSERT_TRUE(tapIn(driver, "Btn_concentrate", "Page-Worldmap_Island").ok);
             ASSERT_TRUE(driver.until("PopupIslandConcentrateSelect").ok);
             driver.wait(0.5);
             ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, kHero));
             ASSERT_TRUE(driver.until("PageIslandConcentrate").ok);
             driver.wait(0.5);
             ASSERT_TRUE(tapIn(driver, "_collectBtn", "PageIslandConcentrate").ok);
             collectionsIslandsButton(driver);
         }},
        {"a hero page's collection",
         [&](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(openCollection(driver));
             ASSERT_TRUE(tapIn(driver, "_islandsMainBtn", "PageIslandConcentrateCollect").ok);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each route gets a new driver, so pages left open by one cannot change what the next one
        // finds.
        Driver driver(veteranAtTitle());
        // Catches fatal failures inside the route, also from helpers it calls without a wrapper of
        // their own. Such a failure ends the test, and the routes after it are not played.
        ASSERT_NO_FATAL_FAILURE(way.go(driver));
        ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
        driver.wait(1);
        // The map must be the current page of its layer; being open beneath another page is not
        // enough.
        EXPECT_EQ(UIManager::current(UI::Layer::Page)->type, UI::Type::PageWorldmapIsland);
        EXPECT_GE(nthIn(driver, "_timeText", "Page-Worldmap_Island"), 0) << "the header's countdown";
        for (const char* button : {"Btn_Close", "Btn_concentrate", "_collectBtn", "_ruleBtn", "Btn_Home", "_heroBtn",
                                   "Btn_Formation", "_reportBtn", "_revenueBtn"}) {
            int nth = nthIn(driver, button, "Page-Worldmap_Island");
            EXPECT_GE(nth, 0) << button << " is not shown";
            // A button that is not shown has no valid index to pass on. It is already reported
            // above, and the loop goes on with the others.
            if (nth < 0) continue;
            // Being shown is not enough: this asks whether a tap at the button would get to it,
            // and its output tells what was found if not.
            auto reached = driver.reach(button, nth);
            EXPECT_TRUE(reached.ok) << reached.output;
        }
        EXPECT_GE(nthIn(driver, "_thisButton", "Page-Worldmap_Island"), 0) << "the islands";
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

TEST(IslandsConcentrateJourney, TwoHeroesSwapTheirMarksForCash) {
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(openMarkPage(driver));
    ASSERT_TRUE(tapIn(driver, "Btn_swap", "PageIslandConcentrate").ok);
    ASSERT_TRUE(driver.until("PopupIslandConcentrateSelect").ok);
    driver.wait(0.5);
    auto* select = UIManager::get<PopupIslandConcentrateSelect>(UI::Type::PopupIslandConcentrateSelect);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->mode(), PopupIslandConcentrateSelect::SelectMode::Swap);
    auto& listed = select->listedHeroIds();
    // A hero cannot swap with itself, so the source hero must be missing from the list, while hero
    // 3, the partner used below, must be in it.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), kHero), 0) << "never the source hero";
    ASSERT_NE(std::count(listed.begin(), listed.end(), 3), 0);
    // The remaining swaps and the cash are read before the swap, because both are checked by how
    // much they fall.
    int remain = D::GetConcentrateSwapRemain();
    auto cash = PlayerDataSet::playerCash()->totalCash();
    ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 3));
    EXPECT_EQ(select->selectedHeroId(), 3);
    ASSERT_TRUE(tapIn(driver, "Btn_Red", "PopupIslandConcentrateSelect").ok);
    ASSERT_TRUE(confirmYes(driver));
    // The chooser closes when the swap is done, so its closing serves as the signal to read the
    // results.
    ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::PopupIslandConcentrateSelect); }, 5));
    driver.wait(0.5);
    // The marks change places whole: hero 3 takes over the total of 44, and hero 2 is left with
    // the 0 that hero 3 had.
    EXPECT_EQ(D::GetConcentrateTotalLevel(3), 44);
    EXPECT_EQ(D::GetConcentrateTotalLevel(kHero), 0);
    EXPECT_EQ(D::GetConcentrateSwapRemain(), remain - 1);
    EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(), cash - D::GetConcentrateSwapCostCash());
    EXPECT_EQ(page()->Text_Title->text(), titleOf(0)) << "the mark page follows";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsConcentrateJourney, ANewAccountIsToldTheIslandsAreLocked) {
    // Default options stand for a new account, so the test starts the driver directly instead of
    // using the veteran's sign-in helpers.
    DriverOptions fresh;
    Driver driver(fresh);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    auto card = tapIn(driver, "_thisBtn", "Page-HeroList", 0);
    ASSERT_TRUE(card.ok) << card.output;
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    // The button can be tapped on a new account as well. What matters is that the mark page does
    // not open after it.
    auto tapped = tapIn(driver, "Btn_concentrate", "Page-HeroInfo");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageIslandConcentrate));
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

// A star raised, a stage opened and two marks swapped, each with its reply lost or cut short after the servers made
// it: the player is told once, and the mark's page and the star's detail show the servers' stones, crystals, gems,
// levels and stages.
TEST(IslandsConcentrateJourney, PaidStepsWhoseRepliesAreLostShowTheServersMark) {
    // Each case gives its name and request, then the steps up to the screen, the steps up to the
    // payment and the single tap that pays. After these come the servers' balance, the change
    // expected in it, the balance the client shows, and the checks made at the end.
    const LostIslandsPayment cases[] = {
        {"a star", "islands/concentrate_star_up", false,
         [](Driver& driver) { ASSERT_NO_FATAL_FAILURE(openSecondStarDetail(driver)); }, [](Driver&) {},
         [](Driver& driver) { ASSERT_TRUE(tapIn(driver, "Btn_oneUp", "PopupIslandConcentrateDeTail").ok); },
         [](Driver& driver) { return serverWallet(driver, "isl_meteor_stone_1"); }, -2,
         [] { return shownCount(page()->_enumSlotMeteor1.get()); },
         [](Driver& driver) {
             // The level is read from the servers and must be at least one above the starting 4.
             // The client is then held to that same number, whatever it is.
             int64_t level = serverIslandsValue(driver, {"concentrate", "2", "stars", "200022"});
             ASSERT_GE(level, 5);
             EXPECT_EQ(D::GetConcentrateHero(kHero)->GetStarLevel(kStar), level);
             EXPECT_EQ(levelText(), levelPair(static_cast<int>(level))) << "the detail's level";
             EXPECT_EQ(page()->Text_Title->text(), titleOf(D::GetConcentrateTotalLevel(kHero)));
             // The other stars add up to 40, which is 30 from the first stage and 10 from the
             // first star of the second. A star at 5 therefore gives 45.
             EXPECT_EQ(D::GetConcentrateTotalLevel(kHero), 40 + level) << "the page's total";
         },
         true},
        // Hero 3's first stage, opened from the map's list of mark heroes.
        {"a stage", "islands/concentrate_stage_up", true,
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_concentrate"));
             ASSERT_TRUE(driver.until("PopupIslandConcentrateSelect").ok);
             driver.wait(0.5);
             ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 3));
             ASSERT_TRUE(driver.until("PageIslandConcentrate").ok);
             // The helper that opens hero 2's page is not used on this route, so the wait for the
             // mark's data is made here for hero 3.
             ASSERT_TRUE(waitUntil(driver, [] { return D::GetConcentrateHero(3) != nullptr; }, 5));
             driver.wait(0.5);
         },
         [](Driver& driver) {
             // The map and the hero's page have buttons of this name too. Naming the screen makes
             // sure that the mark page's own button is tapped.
             ASSERT_TRUE(tapIn(driver, "Btn_concentrate", "PageIslandConcentrate").ok);
             ASSERT_TRUE(driver.until("CommonPopup").ok);
             driver.wait(0.5);
         },
         [](Driver& driver) { ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-Common").ok); },
         [](Driver& driver) { return serverWallet(driver, "isl_conc_crystal"); }, -5,
         [] { return shownCount(page()->_enumSlotCrystal.get()); },
         [](Driver& driver) {
             // The servers must have opened the stage although the client never got the full
             // reply; without that, the checks on the client below would say nothing.
             ASSERT_EQ(serverIslandsValue(driver, {"concentrate", "3", "opened"}), 1);
             // The hero's record holds the opened stage in another form than its number, so it is
             // converted before it is compared with 1.
             EXPECT_EQ(D::GetConcentrateStageIndex(D::GetConcentrateHero(3)->opened_stage), 1);
             EXPECT_EQ(page()->Text_concentrate->text(), Locale::get("ISLANDS.CONCENTRATE_OPENED", "刻印"))
                 << "the page shows the stage open";
         },
         false},
        // Hero 2's marks swapped with hero 3's for gems: the chooser made on the past marks closes, so a second
        // swap is not sent on the old ones.
        {"a swap", "islands/concentrate_swap", false,
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(openMarkPage(driver));
             ASSERT_TRUE(tapIn(driver, "Btn_swap", "PageIslandConcentrate").ok);
             ASSERT_TRUE(driver.until("PopupIslandConcentrateSelect").ok);
             driver.wait(0.5);
             ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 3));
         },
         [](Driver& driver) {
             // Stops at the question, so that the tap on yes remains a step of its own and is the
             // only one that sends the payment.
             ASSERT_TRUE(tapIn(driver, "Btn_Red", "PopupIslandConcentrateSelect").ok);
             ASSERT_TRUE(driver.until("CommonPopup").ok);
             driver.wait(0.5);
         },
         [](Driver& driver) { ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-Common").ok); },
         [](Driver& driver) {
             // The servers keep the gems in two columns, while the client shows one total. Only
             // their sum can be compared with it.
             return serverValue(driver, "player_cash", "cash1") + serverValue(driver, "player_cash", "cash2");
         },
         -500, [] { return static_cast<int64_t>(PlayerDataSet::playerCash()->totalCash()); },
         [](Driver& driver) {
             EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIslandConcentrateSelect)) << "the chooser on past marks";
             // Hero 2 now has the marks of hero 3, which had no stage open, so the servers must
             // report 0 for it.
             EXPECT_EQ(serverIslandsValue(driver, {"concentrate", "2", "opened"}), 0);
             EXPECT_EQ(D::GetConcentrateTotalLevel(3), 44);
             EXPECT_EQ(D::GetConcentrateTotalLevel(kHero), 0);
             EXPECT_EQ(page()->Text_Title->text(), titleOf(0)) << "the page shows the servers' marks";
             // The count of used swaps must also come from the servers, or the player would be
             // shown a swap that is already spent.
             EXPECT_EQ(D::GetConcentrateSwapUsed(), serverIslandsValue(driver, {"concentrate_swap_used"}));
         },
         false},
    };
    for (const auto& c : cases) {
        // Adds the case's name to failures reported from the shared routine, which would otherwise
        // look the same for all three cases.
        SCOPED_TRACE(c.name);
        playLostIslandsPayment(c);
    }
}

}  // namespace islands_concentrate_journey
