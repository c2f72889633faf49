#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/render/Canvas.h"
#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/logic/GachaLogic.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "features/rewards/screens/recruit/GachaDirection.h"
#include "features/rewards/screens/recruit/PageGacha.h"
#include "features/rewards/screens/recruit/PageGachaResult.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace recruit_journey {

using namespace features;
using namespace testing_support;

namespace {

bool signIn(Driver& driver, std::string* why) { return testing_support::signInForHeroes(driver, why, 8); }

int tickets() { return PlayerDataSet::playerResource()->gacha_ticket; }

/// Whether the battle's own canvas (the units' bars) draws.
bool battleCanvasDraws() {
    auto* battle = CombatMain::instance();
    auto* obj = battle ? battle->m_combatCanvas.tryGet() : nullptr;
    auto* canvas = obj ? obj->getComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->enabled();
}

/// The clip the revealed hero's figure plays now, empty without a figure.
std::string figureClip(PageGachaResult& result) {
    auto* entry = result._heroFigure->valid() ? result._heroFigure->state().current(0) : nullptr;
    return entry ? entry->animationName() : std::string();
}

/// The bottom menu's recruit tab, tapped until the login's entry popups (the idle reward among them) are gone, as a
/// player closes them; then the recruit page.
void openRecruitPastTheEntryPopups(Driver& driver) {
    auto recruit = driver.tap("_recruitBtn");
    for (int i = 0; i < 100 && !recruit.ok; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
        recruit = driver.tap("_recruitBtn");
    }
    ASSERT_TRUE(recruit.ok) << recruit.output;
    ASSERT_TRUE(driver.until("Gacha").ok);
    driver.wait(0.5);
}

// The recruitment page loads its data and opens on the running pick-up banner; its odds mark the pick-up heroes.
// An 11-hero pull plays the reveal (touch, the best grade's burst) and then shows the heroes one by one and in the
// grid; a 110-hero pull fills ten pages; the full mileage gauge buys a chosen pick-up hero. All of it is kept over
// a restart, and the pick-up's period reads the same minutes after it.
TEST(RecruitJourney, PullsRevealHeroesFillTheGaugeAndSurviveARestart) {
    TempFolder dir("recruit-journey");
    auto options = veteranAtTitleIn(dir);
    int heroCount = 0, ticketsLeft = 0;
    std::string period;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        // The bottom menu's recruit tab asks for the page's data and opens it.
        ASSERT_TRUE(driver.until("BottomMenu").ok);
        // The entry popups of the login (the idle reward among them) go first, as a player closes them.
        ASSERT_NO_FATAL_FAILURE(openRecruitPastTheEntryPopups(driver));
        auto* page = UIManager::get<PageGacha>(UI::Type::Gacha);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->getCurrentGachaId(), 3) << "the pick-up banner comes first";
        period = page->_periodText->text();
        ASSERT_FALSE(period.empty()) << "the pick-up names its period";
        shot(driver, "recruit-page.png");
        // A drag turns the carousel a page; the texts, price and gauge follow the banner shown, and back again.
        ASSERT_TRUE(driver.drag("_pager", -420, 0).ok);
        driver.wait(0.8);
        EXPECT_EQ(page->currentIdx(), 1);
        EXPECT_NE(page->getCurrentGachaId(), 3);
        EXPECT_EQ(page->_bannerPager->page(), 1) << "the small banners follow the large one";
        ASSERT_TRUE(driver.drag("_pager", 420, 0).ok);
        driver.wait(0.8);
        ASSERT_EQ(page->currentIdx(), 0);
        ASSERT_EQ(page->getCurrentGachaId(), 3);
        // The small banners turn the page as well, each the banner of its page.
        ASSERT_EQ(page->_bannerPager->pageCount(), page->totalCount());
        ASSERT_TRUE(driver.drag("_bannerPager", -420, 0).ok);
        driver.wait(0.8);
        EXPECT_EQ(page->currentIdx(), 1);
        shot(driver, "recruit-page-second.png");
        ASSERT_TRUE(driver.drag("_bannerPager", 420, 0).ok);
        driver.wait(0.8);
        ASSERT_EQ(page->currentIdx(), 0);
        EXPECT_EQ(page->_gachaScroll->selectedIndex(), 0);
        // The arrow turns the large banner along an eased glide of its own, not the drag's spring.
        ASSERT_TRUE(driver.tap("_rightBtn").ok);
        driver.wait(0.1);
        EXPECT_TRUE(page->_gachaScroll->_pager->isGliding()) << "the arrow's turn glides to its page";
        driver.wait(0.5);
        EXPECT_FALSE(page->_gachaScroll->_pager->isGliding()) << "and is there well within half a second";
        EXPECT_EQ(page->currentIdx(), 1);
        ASSERT_TRUE(driver.tap("_leftBtn").ok);
        driver.wait(0.6);
        ASSERT_EQ(page->currentIdx(), 0);

        auto rated = driver.tap("_rateBtn");
        ASSERT_TRUE(rated.ok) << rated.output;
        ASSERT_TRUE(driver.until("GachaRate").ok);
        driver.wait(0.5);
        shot(driver, "recruit-odds.png");
        auto* rate = UIManager::get<PopupGachaRate>(UI::Type::GachaRate);
        ASSERT_NE(rate, nullptr);
        int pickUps = 0;
        for (auto* row : rate->gradeList(3)) pickUps += row->_isPickUp;
        EXPECT_EQ(pickUps, 3) << "the three grade-3 pick-up heroes are blue";
        {
            // Only a pick-up hero's chance is blue: its name reads like every other row's.
            const engine::Label* plain = nullptr;
            for (int grade = 1; grade <= 3 && !plain; ++grade)
                for (auto* row : rate->gradeList(grade))
                    if (!row->_isPickUp) plain = &*row->_nameText;
            ASSERT_NE(plain, nullptr);
            for (auto* row : rate->gradeList(3)) {
                if (!row->_isPickUp) continue;
                EXPECT_EQ(row->_nameText->color, plain->color) << row->_nameText->plainText();
                EXPECT_NE(row->_probText->text().find("<color="), std::string::npos);
            }
        }
        ASSERT_TRUE(driver.tap("_closeBtn", 1).ok) << "the odds popup's own close button";
        driver.wait(0.5);
        ASSERT_FALSE(UIManager::isActive(UI::Type::GachaRate));

        int before = tickets();
        int mileage = GachaDataSet::mileageOf(3);
        auto multi = driver.tap("_multiBtn");
        ASSERT_TRUE(multi.ok) << multi.output;
        ASSERT_TRUE(confirmYes(driver));
        bool filled = false;
        for (int i = 0; i < 300 && !(GachaDirection::Instance && GachaDirection::Instance->isPlaying()); ++i) {
            filled |= page->mileageFilling();
            driver.wait(0.1);
        }
        filled |= page->mileageFilling();
        EXPECT_TRUE(filled) << "the gained points fill the gauge up";
        ASSERT_TRUE(GachaDirection::Instance && GachaDirection::Instance->isPlaying()) << "the reveal plays";
        EXPECT_FALSE(battleCanvasDraws()) << "the units' bars do not show through the reveal";
        driver.wait(1);
        shot(driver, "recruit-reveal-touch.png");
        // Past its own length the start stands on its last frame, still playing, until the touch.
        auto& start = *GachaDirection::Instance->_startDirector;
        driver.wait(start.duration());
        EXPECT_TRUE(start.isPlaying()) << "the start holds for the touch";
        EXPECT_DOUBLE_EQ(start.time(), start.duration());
        ASSERT_TRUE(driver.tap("_startBtn").ok);
        driver.wait(1);
        shot(driver, "recruit-reveal-grade.png");
        ASSERT_TRUE(driver.until("GachaResult").ok);
        auto* result = UIManager::get<PageGachaResult>(UI::Type::GachaResult);
        ASSERT_NE(result, nullptr);
        // A hero below the best grade rises into view before it stands by; one of the best grade stands at once.
        int risen = 0, lower = 0;
        auto entrance = [&] {
            auto row = HeroDataSet::getHeroModel(result->currentHeroId());
            std::string clip = figureClip(*result);
            if (!row || clip.empty()) return;
            EXPECT_NE(clip, "promote") << "hero " << row->id;
            auto& stand = result->_footholdImage->sprite();
            EXPECT_EQ(stand ? stand->name : "", "Img_Gacha_Grade" + std::to_string(row->base_grade))
                << "the stand takes the hero's grade";
            if (row->base_grade >= 3) return;
            ++lower;
            risen += clip == "revive";
        };
        entrance();
        driver.wait(0.5);
        EXPECT_FALSE(result->isSkip());
        EXPECT_EQ(result->allResults().size(), 11u);
        EXPECT_TRUE(battleCanvasDraws()) << "the bars are back once the result page is up";
        shot(driver, "recruit-result-hero.png");
        if (auto row = HeroDataSet::getHeroModel(result->currentHeroId()))
            EXPECT_EQ(result->animType(), row->base_grade) << "the reveal's type is the hero's base grade";
        // The next hero comes in; its entrance can be cut short, and the reveal then waits for the next touch. A
        // stage loading behind the page can hold the touches of a short entrance: then the next hero is tried.
        for (int hero = 0; hero < 4 && result->lastTrigger() != "Skip"; ++hero) {
            ASSERT_TRUE(driver.tap("_nextBtn").ok);
            entrance();
            for (int i = 0; i < 10 && !result->_skipBtn->gameObject().activeSelf(); ++i) driver.wait(0.02);
            for (int i = 0; i < 20 && result->lastTrigger() != "Skip" && result->_skipBtn->gameObject().activeSelf();
                 ++i)
                tapIn(driver, "_skipBtn", "Page-GachaResult");
        }
        EXPECT_EQ(result->lastTrigger(), "Skip");
        EXPECT_FALSE(result->entrancePlaying());
        EXPECT_FALSE(result->_skipBtn->gameObject().activeSelf());
        EXPECT_NE(result->currentHeroId(), 0) << "a skip keeps the hero up";
        // One touch a hero, then the grid; a touch that a passing stage fade takes is simply made again.
        for (int i = 0; i < 20 && result->lastTrigger() != "TotalSkip"; ++i) {
            ASSERT_TRUE(driver.tap("_nextBtn").ok) << i;
            entrance();
        }
        EXPECT_EQ(result->lastTrigger(), "TotalSkip");
        ASSERT_GT(lower, 0) << "eleven heroes, some of them below the best grade, each with its figure";
        EXPECT_EQ(risen, lower) << "every hero below the best grade rises into view";
        driver.wait(2);
        shot(driver, "recruit-result-grid.png");
        // A new hero keeps its card and NEW mark; one already owned has turned into its souls, counted in the cell.
        int turned = 0;
        for (auto* cell : result->_resultCells.all()) {
            if (!cell->gameObject().activeSelf()) continue;
            auto& hero = result->allResults().at(static_cast<size_t>(cell->idx));
            EXPECT_EQ(cell->soulClip(), hero->is_new ? SlotGachaResultList::NewClip : SlotGachaResultList::ChangeClip);
            EXPECT_FALSE(cell->soulAnimPlaying());
            EXPECT_EQ(cell->_heroObj->activeSelf(), hero->is_new);
            EXPECT_EQ(cell->_changeObj->activeSelf(), !hero->is_new);
            EXPECT_EQ(cell->_soulText->text(), foundation::ZUtil::commaNotation(hero->stone));
            EXPECT_EQ(cell->_rewardSlot->_amountText->text(), foundation::ZUtil::commaNotation(hero->stone));
            turned += !hero->is_new;
        }
        EXPECT_GT(turned, 0) << "the veteran owns some of the heroes it pulled";
        // A cell is framed in the colour set of its hero's own element, the fifth element too (the sample heroes
        // hold only the first four, so the pulled hero's row lends its element for the check).
        auto* cell = result->_resultCells.all().front();
        auto pulled = result->allResults().at(static_cast<size_t>(cell->idx));
        auto row = HeroDataSet::getHeroModel(pulled->hero_id);
        ASSERT_TRUE(row);
        const auto own = row->attribute;
        using foundation::Attribute;
        for (auto attribute :
             {Attribute::Fire, Attribute::Water, Attribute::Earth, Attribute::Wind, Attribute::Chaos}) {
            row->attribute = attribute;
            cell->Build(pulled, false);
            EXPECT_EQ(cell->_attributeType->currentId, static_cast<int>(attribute)) << engine::enumName(attribute);
        }
        row->attribute = own;
        cell->Build(pulled, false);
        EXPECT_EQ(tickets(), before - 10);
        EXPECT_EQ(GachaDataSet::mileageOf(3), mileage + 11);
        EXPECT_FLOAT_EQ(page->_mileageGauge->value(), static_cast<float>(std::min(mileage + 11, 100)));
        ASSERT_TRUE(driver.tap("_closeBtn").ok);
        driver.wait(0.5);
        ASSERT_FALSE(UIManager::isActive(UI::Type::GachaResult));

        // The 110 mode: ten chained pulls of eleven, the first shown at once and the rest as they arrive.
        ASSERT_TRUE(driver.tap("_changeBtn").ok);
        before = tickets();
        ASSERT_TRUE(driver.tap("_multiBtn").ok);
        ASSERT_TRUE(confirmYes(driver));
        ASSERT_TRUE(driver.until("GachaResult").ok);
        result = UIManager::get<PageGachaResult>(UI::Type::GachaResult);
        for (int i = 0; i < 100 && result->allResults().size() < 110; ++i) driver.wait(0.2);
        EXPECT_EQ(result->allResults().size(), 110u) << "each batch appears exactly once";
        EXPECT_TRUE(result->isSkip());
        EXPECT_EQ(result->totalPages(), 10);
        EXPECT_EQ(tickets(), before - 100);
        ASSERT_TRUE(driver.tap("_pageRightBtn").ok);
        EXPECT_EQ(result->pageIndex(), 1);
        driver.wait(0.5);
        shot(driver, "recruit-result-110.png");
        ASSERT_TRUE(driver.tap("_pageLeftBtn").ok);
        EXPECT_EQ(result->pageIndex(), 0);
        for (auto* cell : result->_resultCells.all())
            EXPECT_FALSE(cell->soulAnimPlaying()) << "the first page again, without its animations";
        ASSERT_TRUE(driver.tap("_closeBtn").ok);
        driver.wait(0.5);

        // The gauge is full: a pick-up hero of grade 3 is chosen and joins.
        ASSERT_GE(GachaDataSet::mileageOf(3), 100);
        ASSERT_TRUE(driver.tap("_mileageBtn").ok);
        ASSERT_TRUE(driver.until("GachaMileageHeroSelect").ok);
        driver.wait(0.5);
        shot(driver, "recruit-mileage.png");
        ASSERT_TRUE(driver.tap("_thisBtn", nthUnder(driver, "_thisBtn", "Popup-ResultItem_HeroSelect_Gacha")).ok);
        ASSERT_TRUE(driver.tap("_selectBtn").ok);
        ASSERT_TRUE(driver.until("CommonPopup").ok);
        auto* question = UIManager::get<PopupCommon>(UI::Type::CommonPopup);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->_messageText->text(), foundation::Locale::get("GACHA.RECRUIT_NOTICE_MILEAGE_PICKUP"))
            << "the question's own text, as it stands";
        ASSERT_TRUE(confirmYes(driver));
        ASSERT_TRUE(driver.until("RewardListHero").ok);
        driver.wait(2);
        shot(driver, "recruit-mileage-reward.png");
        ASSERT_TRUE(driver.tap("_closeBtn", 1).ok) << "the hero list's own button";
        EXPECT_LT(GachaDataSet::mileageOf(3), 100);
        heroCount = static_cast<int>(HeroDataSet::getHeroList().size());
        ticketsLeft = tickets();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(static_cast<int>(HeroDataSet::getHeroList().size()), heroCount);
        EXPECT_EQ(tickets(), ticketsLeft);
        // The servers' clock went on through the first run's minutes; the period is the same moments all the same.
        ASSERT_NO_FATAL_FAILURE(openRecruitPastTheEntryPopups(driver));
        auto* page = UIManager::get<PageGacha>(UI::Type::Gacha);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->getCurrentGachaId(), 3);
        EXPECT_EQ(page->_periodText->text(), period);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A new captain's heroes wear the stars the recruitment's odds give them: each card of the heroes page shows the
// grade of the odds section that lists the hero.
TEST(RecruitJourney, ANewCaptainsHeroesShowTheStarsTheOddsGiveThem) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    std::map<int, int> cardStars;
    for (int nth = 0; nth < 100; ++nth) {
        auto* button = driver.find("Page-HeroList/_thisBtn", nth);
        if (!button) break;
        auto* card = button->parent() ? button->parent()->getComponent<SlotHeroCard>() : nullptr;
        if (card && card->hero && card->hero->grade > 0) cardStars[card->heroId()] = card->_heroGradeObj->grade;
    }
    ASSERT_EQ(cardStars.size(), 3u) << "a new captain's three heroes";
    UIManager::hide(UI::Type::HeroListPage);
    ASSERT_TRUE(driver.open("Gacha").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_rateBtn").ok);
    ASSERT_TRUE(driver.until("GachaRate").ok);
    driver.wait(0.5);
    auto* rate = UIManager::get<PopupGachaRate>(UI::Type::GachaRate);
    ASSERT_NE(rate, nullptr);
    std::map<int, int> oddsStars;
    for (int grade = 1; grade <= 3; ++grade)
        for (auto* row : rate->gradeList(grade)) oddsStars[row->curHero->id] = grade;
    for (auto [hero, stars] : cardStars) {
        ASSERT_TRUE(oddsStars.count(hero)) << "hero " << hero << " is in the standard odds";
        EXPECT_EQ(stars, oddsStars[hero]) << "hero " << hero;
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A new captain meets the recruitment before its guide step is done: the switch that skips the reveal is hidden,
// and a device that had it on from an earlier account has it off again, so the result page's switch agrees.
TEST(RecruitJourney, BeforeTheRecruitGuideStepTheRevealIsNotSkipped) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_FALSE(MissionDataSet::IsGuidePassed(MissionObjective::GachaCount)) << "a new captain";
    foundation::CSave::SetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, true);
    foundation::CSave::save();
    ASSERT_TRUE(driver.open("Gacha").ok);
    driver.wait(0.5);
    auto* page = UIManager::get<PageGacha>(UI::Type::Gacha);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->_skipObj->activeInHierarchy());
    EXPECT_FALSE(page->_skipToggle->isOn());
    EXPECT_FALSE(foundation::CSave::GetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, true));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace recruit_journey
