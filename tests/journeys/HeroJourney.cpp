#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PageHeroList.h"
#include "features/heroes/screens/PanelHeroInfoLevelup.h"
#include "features/heroes/screens/PopupHeroInfoLevelUp.h"
#include "features/heroes/screens/PopupHeroInfoResult.h"
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"
#include "features/heroes/screens/PopupSoulConversion.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/SlotHeroCardList.h"
#include "features/heroes/screens/reveal/HeroReveal.h"
#include "features/heroes/screens/soul_link/ObjHeroListSoulLink.h"
#include "features/heroes/screens/soul_link/PageSoulLink.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UITypeSetting.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace hero_journey {

using features::HeroDataSet;
using features::PlayerDataSet;
using namespace testing_support;

namespace {

bool signIn(Driver& driver, std::string* why) { return testing_support::signInForHeroes(driver, why, 1); }

// The veteran from the title; with a folder, a second driver over it is a restart.
DriverOptions veteran(const std::filesystem::path& dir = {}) {
    DriverOptions options = veteranAtTitle();
    if (!dir.empty()) options.dataDir = dir.string();
    return options;
}

// The heroes page from the veteran's sign-in.
void openHeroListPage(Driver& driver) {
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
}

// The page of the first hero card of the heroes page (the favourite), past its first visit's tutorial.
void openHeroPage(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(openHeroListPage(driver));
    ASSERT_TRUE(tapIn(driver, "_thisBtn", "Page-HeroList", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
}

// The soul link from the hero strip's button, past its first visit's tutorial.
void openSoulLink(Driver& driver) {
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(driver.open("HeroList").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "HeroList", "_soulLinkBtn").ok);
    ASSERT_TRUE(driver.until("SoulLink").ok);
    driver.wait(0.5);
    passTutorial(driver);
}

// The heroes page through the hero strip's button, with the strip taken away so that the page's cards count first.
void openHeroListPageFromStrip(Driver& driver) {
    ASSERT_TRUE(driver.open("HeroList").ok);
    driver.wait(0.5);
    // The captain's card at its head shows the captain's own figure, in the looks the player chose.
    EXPECT_NE(driver.find("UI-HeroList/_captainSD"), nullptr);
    shot(driver, "hero-strip");
    ASSERT_TRUE(driver.tap("_expansionBtn").ok);
    ASSERT_TRUE(driver.until("HeroListPage").ok);
    UIManager::hide(UI::Type::HeroList);
    driver.wait(0.5);
}

void expectNoErrors(Driver& driver) {
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The heroes page lists the veteran's heroes; the first card (the favourite, level 220) opens its page, whose
// level-up button buys one level for its price, kept over a restart.
TEST(HeroJourney, ALevelCostsMagiciteAndSurvivesARestart) {
    TempFolder dir("hero-journey");
    auto options = veteran(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        // The strip of the Heroes tab leads to the whole page.
        ASSERT_NO_FATAL_FAILURE(openHeroListPageFromStrip(driver));
        shot(driver, "hero-list");
        // The filter bar narrows the page: an element, then a role as well; its reset brings every hero back.
        auto* page = UIManager::get<features::PageHeroList>(UI::Type::HeroListPage);
        ASSERT_NE(page, nullptr);
        size_t all = page->CurrentHeroModelList().size();
        ASSERT_TRUE(tapIn(driver, "_fireToggle", "Page-HeroList").ok);
        driver.wait(0.3);
        auto fire = page->CurrentHeroModelList();
        EXPECT_FALSE(fire.empty());
        EXPECT_LT(fire.size(), all);
        for (auto& m : fire) EXPECT_EQ(m->attribute, foundation::Attribute::Fire) << m->id;
        ASSERT_TRUE(tapIn(driver, "_tankerToggle", "Page-HeroList").ok);
        driver.wait(0.3);
        EXPECT_LE(page->CurrentHeroModelList().size(), fire.size());
        for (auto& m : page->CurrentHeroModelList()) EXPECT_EQ(m->role, foundation::Role::Tanker) << m->id;
        shot(driver, "hero-list-filtered");
        ASSERT_TRUE(tapIn(driver, "_resetBtn", "Page-HeroList").ok);
        driver.wait(0.3);
        EXPECT_EQ(page->CurrentHeroModelList().size(), all);
        ASSERT_EQ(HeroDataSet::getHero(2)->level, 220);
        auto tapped = driver.tap("Page-HeroList/_thisBtn", 0);
        ASSERT_TRUE(tapped.ok) << tapped.output;
        ASSERT_TRUE(driver.until("HeroInfo").ok);
        driver.wait(0.5);
        passTutorial(driver, 0, 0.5);
        shot(driver, "hero-info");
        BBNumber before = PlayerDataSet::playerResource()->magicite;
        BBNumber price = HeroDataSet::GetDiffLevelUpCost(220, 1);
        auto up = driver.tap("_levelUpBtn");
        ASSERT_TRUE(up.ok) << up.output;
        driver.wait(1);
        EXPECT_EQ(HeroDataSet::getHero(2)->level, 221);
        EXPECT_NEAR((before - PlayerDataSet::playerResource()->magicite).toDouble() / price.toDouble(), 1.0, 1e-4);
        expectNoErrors(driver);
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(HeroDataSet::getHero(2)->level, 221);
        expectNoErrors(driver);
    }
}

// At the nineteenth level of a step of twenty the level-up button takes its second look, which names the party's
// enhancement; a level later it is back to the first.
TEST(HeroJourney, TheLevelUpButtonTakesItsStepLookAtTheNineteenthLevel) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    auto* page = UIManager::get<features::PageHeroInfo>(UI::Type::HeroInfo);
    ASSERT_NE(page, nullptr);
    auto* panel = driver.find("_levelUpPanel");
    ASSERT_NE(panel, nullptr);
    auto* levelUp = panel->getComponent<features::PanelHeroInfoLevelup>();
    ASSERT_NE(levelUp, nullptr);
    auto* holder = panel->findDeep("_levelUpBtnType");
    ASSERT_NE(holder, nullptr) << "the button carries its numbered looks";
    auto* looks = holder->getComponent<UITypeSetting>();
    ASSERT_NE(looks, nullptr);
    auto* label = panel->findDeep("_levelUpLabel")->getComponent<engine::Label>();
    int heroId = page->heroModel()->id;
    for (auto [level, look] : {std::pair{219, 1}, std::pair{220, 0}, std::pair{39, 1}}) {
        auto hero = engine::makeRef<features::Hero>(*HeroDataSet::getHero(heroId));
        hero->level = level;
        HeroDataSet::updateHero(hero);
        page->UpdateHero();
        levelUp->BuildButton();
        EXPECT_EQ(looks->currentId, look) << level;
        EXPECT_EQ(label->text(),
                  foundation::Locale::get(look ? "TARRANT.LEVELUP.CONFIRM_UNITY" : "TARRANT.LEVELUP.CONFIRM"))
            << level;
    }
    expectNoErrors(driver);
}

// The numbers explained: from the hero page the status popup, the attack breakdown and its toast, the carried
// effects and the role toast, each closed again.
TEST(HeroJourney, TheHeroPageExplainsItsNumbers) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    // The numbers explained: the status popup, the attack breakdown and its toast, the carried effects and
    // the role toast, each closed by a tap beside it.
    ASSERT_TRUE(tapIn(driver, "_infoBtn", "_levelUpPanel", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfoStatus").ok);
    driver.wait(0.5);
    shot(driver, "hero-status");
    ASSERT_TRUE(driver.tap("_atkInfoBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoAtk").ok);
    driver.wait(0.5);
    shot(driver, "hero-atk");
    ASSERT_TRUE(tapIn(driver, "_infoBtn", "Popup-HeroInfo_ATK", 0).ok);
    ASSERT_TRUE(driver.until("ToastInfoATK").ok);
    for (int i = 0; i < 3; ++i) {
        driver.back();
        driver.wait(0.3);
    }
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfoStatus));
    ASSERT_TRUE(tapIn(driver, "_carryingEffectBtn", "_levelUpPanel", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfoCarryingEffect").ok);
    driver.wait(0.5);
    shot(driver, "hero-carrying");
    driver.back();
    driver.wait(0.3);
    auto role = driver.tap("_etcBtn");
    ASSERT_TRUE(role.ok) << role.output;
    auto shown = driver.until("HeroInfoToastRole", 5);
    std::string open;
    for (auto& name : driver.screens()) open += name + " ";
    ASSERT_TRUE(shown.ok) << open;
    driver.back();
    driver.wait(0.3);
    expectNoErrors(driver);
}

// A tap on the hero's figure plays one of its reactions at random: each is a clip of the shared figure, so none
// logs an error or leaves the figure deaf to the taps after it.
TEST(HeroJourney, EveryReactionOfTheHerosFigureIsOneOfItsClips) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    driver.wait(1);
    auto* figure = driver.find("_mainSD");
    ASSERT_NE(figure, nullptr);
    auto* graphic = figure->getComponent<engine::SkeletonGraphic>();
    ASSERT_TRUE(graphic && graphic->valid());
    for (auto& [anim, quote] : features::PageHeroInfo::animSoundList) EXPECT_TRUE(graphic->hasAnimation(anim)) << anim;
    // The heroes walking about the ship's facilities laugh, grow angry and reel as well.
    for (auto* anim : {"laugh", "angry", "stun"}) EXPECT_TRUE(graphic->hasAnimation(anim)) << anim;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(driver.tap("_mainSDBtn").ok);
        driver.wait(1.5);
    }
    expectNoErrors(driver);
}

// A refused level-up leaves the hero as it was, shows no popup, and the page shows the level it still has.
TEST(HeroJourney, ARefusedLevelUpChangesNothing) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    driver.fail("hero/level_up", 406);
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(1);
    EXPECT_EQ(HeroDataSet::getHero(2)->level, 220);
    for (auto& s : driver.screens()) EXPECT_NE(s, "SystemPopup");
    auto* level = driver.find("_levelText");
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->getComponent<engine::Label>()->plainText().find("220"), std::string::npos);
    expectNoErrors(driver);
}

// How many requests of the action a log of requests holds.
int requestsOf(const std::string& log, const std::string& action) {
    int n = 0;
    for (auto at = log.find(" " + action + " "); at != std::string::npos; at = log.find(" " + action + " ", at + 1))
        ++n;
    return n;
}

features::PageHeroInfo* heroPage() { return UIManager::get<features::PageHeroInfo>(UI::Type::HeroInfo); }

// Every showing of the hero page asks again, quietly, for the islands cards, and the collect button's reply sets the
// page's collect tip before the collection opens over it.
TEST(HeroJourney, TheHeroPageAsksForTheIslandsCardsAtEveryShowing) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    EXPECT_EQ(requestsOf(driver.requests(), "islands/concentrate_collect_page"), 1);
    driver.back();
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_thisBtn", "Page-HeroList", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    EXPECT_EQ(requestsOf(driver.requests(), "islands/concentrate_collect_page"), 1) << "the second showing";

    auto* page = heroPage();
    ASSERT_TRUE(page && page->_collectRewardTip);
    ASSERT_TRUE(page->_collectRewardTip->activeSelf()) << "the veteran has a card to collect";
    // The cards forgotten on this side: the tip goes out until the collect button's reply brings them back.
    features::IslandsDataSet::ClearConcentrateCollectSessionData();
    page->RefreshCollectRewardTip();
    ASSERT_FALSE(page->_collectRewardTip->activeSelf());
    ASSERT_TRUE(driver.tap("Btn_collect").ok);
    ASSERT_TRUE(driver.until("PageIslandConcentrateCollect").ok);
    EXPECT_TRUE(page->_collectRewardTip->activeSelf());
    expectNoErrors(driver);
}

// The hero's figure, once loaded, steps in from a little smaller to its size, and its box is the skeleton's own.
TEST(HeroJourney, TheHerosFigureStepsInWithItsOwnBox) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    auto* page = heroPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.tap("_rightHeroBtn").ok);
    auto& figure = page->_mainSD->gameObject();
    for (int i = 0; i < 100 && !figure.activeSelf(); ++i) driver.wait(0.01);
    ASSERT_TRUE(figure.activeSelf());
    driver.wait(0.05);
    EXPECT_LT(figure.localScale().x, 0.99f) << "the step-in has begun";
    EXPECT_GE(figure.localScale().x, 0.85f);
    driver.wait(0.5);
    EXPECT_FLOAT_EQ(figure.localScale().x, 1.f);
    // Fitted when it loaded; the idle clip has moved the skeleton a little since.
    auto box = page->_mainSD->bounds();
    auto rect = figure.getComponent<engine::RectTransform>()->rect();
    EXPECT_NEAR(rect.w, box.w, box.w * 0.1f);
    EXPECT_NEAR(rect.h, box.h, box.h * 0.1f);

    // The story popup's figure is fitted to its skeleton in the same way once it loads.
    ASSERT_TRUE(driver.tap("_storyBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoStoryDetail").ok);
    auto* story = UIManager::get<features::PopupHeroInfoStoryDetail>(UI::Type::HeroInfoStoryDetail);
    ASSERT_NE(story, nullptr);
    for (int i = 0; i < 100 && !story->_mainSD->valid(); ++i) driver.wait(0.01);
    driver.wait(0.5);
    auto storyBox = story->_mainSD->bounds();
    auto storyRect = story->_mainSD->gameObject().getComponent<engine::RectTransform>()->rect();
    EXPECT_NEAR(storyRect.w, storyBox.w, storyBox.w * 0.1f);
    EXPECT_NEAR(storyRect.h, storyBox.h, storyBox.h * 0.1f);
    expectNoErrors(driver);
}

// A favourite mark set and then the story popup opened and closed on the same hero: the page shows that hero
// afresh, as after a move, so the mark is sent then, once, and stays as the player set it.
TEST(HeroJourney, AFavouriteMarkIsSentWhenTheStoryClosesOnTheSameHero) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openHeroPage(driver));
    auto* page = heroPage();
    ASSERT_NE(page, nullptr);
    int heroId = page->heroModel()->id;
    bool was = HeroDataSet::getHero(heroId)->is_favorite;
    ASSERT_TRUE(driver.tap("_favoriteBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(requestsOf(driver.requests(), "hero/set_favorite"), 0) << "nothing is sent at the tap";
    ASSERT_TRUE(driver.tap("_storyBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoStoryDetail").ok);
    driver.wait(0.5);
    driver.back();
    driver.wait(1);
    ASSERT_FALSE(UIManager::isActive(UI::Type::HeroInfoStoryDetail));
    EXPECT_EQ(page->heroModel()->id, heroId);
    EXPECT_EQ(requestsOf(driver.requests(), "hero/set_favorite"), 1);
    EXPECT_EQ(HeroDataSet::getHero(heroId)->is_favorite, !was);
    EXPECT_EQ(page->isFavoriteAfter(), !was);
    EXPECT_EQ(page->_favoriteSetting->currentId, was ? 0 : 1);
    driver.back();
    driver.wait(0.5);
    EXPECT_EQ(requestsOf(driver.requests(), "hero/set_favorite"), 0) << "one change is sent once";
    expectNoErrors(driver);
}

}  // namespace

namespace {

// The level-19 hero bought to level 20 for 551 magicite crosses a party-enhance step and opens the notice; held
// for a second and a half the button opens the multi-level popup, which buys many levels at once. Promoted to
// grade 5 and awakened with the souls of two other fire heroes, the hero keeps it all over a restart and hits
// harder.
TEST(HeroJourney, ALevelledPromotedAwakenedHeroKeepsItAll) {
    TempFolder dir("hero-journey-upgrades");
    auto options = veteran(dir);
    BBNumber attackBefore;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        attackBefore = HeroDataSet::getHero(1)->CalcBaseAtk(HeroDataSet::getHero(1)->level);
        ASSERT_TRUE(driver.open("HeroListPage").ok);
        driver.wait(0.5);
        // Hero 1 (level 19) is the fifteenth card of the veteran's list.
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Page-HeroList", 14).ok);
        ASSERT_TRUE(driver.until("HeroInfo").ok);
        driver.wait(0.5);
        passTutorial(driver, 0, 0.5);
        BBNumber before = PlayerDataSet::playerResource()->magicite;
        ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
        ASSERT_TRUE(driver.until("HeroInfoPartyEnhanceNotice").ok);
        EXPECT_EQ(HeroDataSet::getHero(1)->level, 20);
        // The price is 551; the veteran's 320M magicite travels as a text of seven digits, so it moves in hundreds.
        EXPECT_NEAR(HeroDataSet::GetDiffLevelUpCost(19, 1).toDouble(), 551, 1e-6);
        EXPECT_NEAR((before - PlayerDataSet::playerResource()->magicite).toDouble(), 551, 100);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_toggle").ok);
        ASSERT_TRUE(driver.tap("_closeBtn", 1).ok);
        driver.wait(0.5);
        EXPECT_TRUE(foundation::CSave::GetBool(features::HeroLogic::HERO_UNITY, false));

        auto held = driver.hold("_levelUpBtn", 1.6);
        ASSERT_TRUE(held.ok) << held.output;
        ASSERT_TRUE(driver.until("HeroLevelUp").ok);
        driver.wait(0.5);
        // The owned magicite is the magicite counter, with its icon, not a bare amount.
        auto* levelUp = UIManager::get<features::PopupHeroInfoLevelUp>(UI::Type::HeroLevelUp);
        ASSERT_NE(levelUp, nullptr);
        auto* counterObj = levelUp->gameObject().findDeep("_objEnum");
        auto* counter = counterObj ? counterObj->getComponent<UIObjEnum>() : nullptr;
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->enumType(), foundation::ResultItem::Target::Magicite);
        // The hold opened the popup; it bought no level on its own.
        EXPECT_EQ(HeroDataSet::getHero(1)->level, 20);
        ASSERT_TRUE(driver.tap("_down10Btn").ok);
        for (int i = 0; i < 9; ++i) ASSERT_TRUE(driver.tap("_upBtn").ok);
        ASSERT_TRUE(driver.tap("_confirmBtn").ok);
        // Tapped twice at once, the confirm still buys the ten levels once.
        driver.tap("_confirmBtn");
        driver.wait(1);
        EXPECT_EQ(HeroDataSet::getHero(1)->level, 30);

        ASSERT_TRUE(driver.tap("_promoteToggle").ok);
        driver.wait(0.5);
        shot(driver, "hero-promote");
        {
            // Enough souls: the need is written in the light colour, whose channels past full draw white.
            auto* need = driver.find("_haveSoulText");
            ASSERT_NE(need, nullptr);
            EXPECT_EQ(need->getComponent<engine::Label>()->color, engine::Color(255, 233, 209, 255));
        }
        int souls = HeroDataSet::getHero(1)->soul;
        ASSERT_TRUE(driver.tap("_promoteBtn").ok);
        ASSERT_TRUE(driver.until("HeroInfoPromoteResult").ok);
        // The stars come in one by one, the new grade's last.
        auto* promoted = UIManager::get<features::PopupHeroInfoPromoteResult>(UI::Type::HeroInfoPromoteResult);
        ASSERT_NE(promoted, nullptr);
        EXPECT_LT(promoted->litStars(), 5);
        driver.wait(1.5);
        EXPECT_EQ(promoted->litStars(), 5);
        {
            // The figure plays its promotion once and then holds its last pose: nothing is queued after it.
            auto* played = promoted->_heroSD->state().current(0);
            ASSERT_NE(played, nullptr);
            driver.wait(played->animation->duration);
            played = promoted->_heroSD->state().current(0);
            ASSERT_NE(played, nullptr);
            EXPECT_EQ(played->animationName(), "promote");
            EXPECT_FALSE(played->loop);
        }
        shot(driver, "hero-promote-result");
        EXPECT_EQ(HeroDataSet::getHero(1)->grade, 5);
        EXPECT_EQ(HeroDataSet::getHero(1)->soul, souls - HeroDataSet::getHeroGradeModel(4)->soul_next);
        ASSERT_TRUE(driver.tap("_closeBtn", 1).ok);
        driver.wait(0.5);

        ASSERT_TRUE(driver.tap("_awakenToggle").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_selectBtn", 0).ok);
        ASSERT_TRUE(driver.until("SoulList").ok);
        driver.wait(0.5);
        shot(driver, "hero-soul-list");
        {
            // The awakening filter's button says which filter holds in the popup's own words, whatever the
            // servers' texts say.
            auto* list = UIManager::get<features::PopupSoulList>(UI::Type::SoulList);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->_awakenFilterBtnText->text(), "全部");
        }
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-SoulList", 0).ok);
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-SoulList", 0).ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_selectBtn", 1).ok);
        ASSERT_TRUE(driver.until("SoulList").ok);
        driver.wait(0.5);
        // The hero of the first slot is blocked here, so the second is the other fire hero.
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-SoulList", 1).ok);
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-SoulList", 0).ok);
        driver.wait(0.5);
        shot(driver, "hero-awaken");
        int soul5 = HeroDataSet::getHero(5)->soul, soul9 = HeroDataSet::getHero(9)->soul;
        ASSERT_TRUE(driver.tap("_awakenBtn").ok);
        ASSERT_TRUE(driver.until("HeroInfoAwakenResult").ok);
        driver.wait(0.5);
        auto* awakened = UIManager::get<features::PopupHeroInfoAwakenResult>(UI::Type::HeroInfoAwakenResult);
        ASSERT_NE(awakened, nullptr);
        EXPECT_EQ(awakened->litMarks(), 1) << "the first awakening's one mark";
        shot(driver, "hero-awaken-result");
        EXPECT_EQ(HeroDataSet::getHero(1)->awake, 1);
        auto row = HeroDataSet::GetAwakeModel(0);
        EXPECT_EQ(HeroDataSet::getHero(5)->soul, soul5 - row->soul_other1);
        EXPECT_EQ(HeroDataSet::getHero(9)->soul, soul9 - row->soul_other2);
        ASSERT_TRUE(driver.tap("_closeBtn", 1).ok);
        driver.wait(0.5);
        // The page's stars turned into one awakening mark.
        auto* marks = driver.find("_awakenGradeObj");
        EXPECT_NE(marks, nullptr);
        ASSERT_TRUE(driver.tap("_closeBtn").ok);
        ASSERT_TRUE(driver.until("HeroListPage").ok);
        driver.wait(0.5);
        shot(driver, "hero-list-after");
        // The store settles before the client closes, as a player's session would.
        driver.wait(2);
        expectNoErrors(driver);
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        auto hero = HeroDataSet::getHero(1);
        EXPECT_EQ(hero->level, 30);
        EXPECT_EQ(hero->grade, 5);
        EXPECT_EQ(hero->awake, 1);
        EXPECT_GT(hero->CalcBaseAtk(hero->level).toDouble(), attackBefore.toDouble() * 1.5);
        expectNoErrors(driver);
    }
}

}  // namespace

namespace {

// Which visible node of that name is the button of the first slot of a kind that is wanted (the slot's own
// component sits on the button's parent); -1 for none.
template <class Slot>
int findSlot(Driver& driver, const std::string& button, const std::function<bool(Slot&)>& wanted) {
    for (int nth = 0; nth < 300; ++nth) {
        auto* o = driver.find(button, nth);
        if (!o) break;
        auto* slot = o->parent() ? o->parent()->getComponent<Slot>() : nullptr;
        if (slot && wanted(*slot)) return nth;
    }
    return -1;
}

template <class Slot>
Driver::Result tapSlot(Driver& driver, const std::string& button, const std::function<bool(Slot&)>& wanted) {
    int nth = findSlot<Slot>(driver, button, wanted);
    if (nth < 0) return {false, "no visible slot for " + button};
    return driver.tap(button, nth);
}

// The soul link: the automatic fill sets the origins and the link level; a level-1 hero placed in a member slot
// fights at the link level and cannot level up; removed, its slot waits and turns free by itself; a bought slot
// costs cash and adds a cell.
TEST(HeroJourney, TheSoulLinkLendsItsLevelAndItsSlotsWaitAndCanBeBought) {
    using features::PageSoulLink;
    using features::SlotHeroCardSoulLink;
    using features::SlotSoulLinkMember;
    using State = SlotSoulLinkMember::SlotState;
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openSoulLink(driver));
    ASSERT_TRUE(driver.tap("_autoBtn").ok);
    driver.wait(1);
    auto link = HeroDataSet::GetPlayerSoulLink();
    for (int i = 0; i < HeroDataSet::GetOriginSlotCount(); ++i) EXPECT_NE(link->originList.at(i), 0) << i;
    int linkLevel = link->link_level;
    EXPECT_GT(linkLevel, 1);
    shot(driver, "soul-link");

    auto empty = [](SlotSoulLinkMember& s) { return s.slotState() == State::Empty; };
    ASSERT_TRUE(tapSlot<SlotSoulLinkMember>(driver, "_thisBtn", empty).ok);
    driver.wait(0.5);
    shot(driver, "soul-link-picker");
    // The level-19 hero, among the first rows of free heroes.
    auto low = [](SlotHeroCardSoulLink& c) { return c.heroId() == 1; };
    ASSERT_TRUE(tapSlot<SlotHeroCardSoulLink>(driver, "_thisBtn", low).ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(1);
    auto hero = HeroDataSet::getHero(1);
    ASSERT_TRUE(hero->is_soul_link);
    EXPECT_EQ(hero->GetApplyLevel(), linkLevel);
    EXPECT_EQ(hero->level, 19);
    int member = -1;
    for (auto& m : HeroDataSet::GetPlayerSoulLinkMemberList())
        if (m->hero_id == 1) member = m->idx;
    ASSERT_GE(member, 0);
    shot(driver, "soul-link-member");
    // On its own page the linked hero shows the link level and refuses a level-up.
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    ASSERT_TRUE(driver.until("HeroList").ok);
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    auto first = [](features::SlotHeroCard& c) { return c.heroId() == 1; };
    ASSERT_TRUE(tapSlot<features::SlotHeroCard>(driver, "Page-HeroList/_thisBtn", first).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(1);
    EXPECT_EQ(HeroDataSet::getHero(1)->level, 19);
    shot(driver, "soul-link-hero");
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    // Back on the strip, under the heroes page.
    UIManager::hide(UI::Type::HeroListPage);
    driver.wait(0.5);
    auto toLink = tapOnScreen(driver, "HeroList", "_soulLinkBtn");
    ASSERT_TRUE(toLink.ok) << toLink.output;
    ASSERT_TRUE(driver.until("SoulLink").ok);
    driver.wait(0.5);

    // Removed, the slot waits; once its time is over it is free again without a tap.
    auto filled = [](SlotSoulLinkMember& s) { return s.slotState() == State::Fill && s.heroId() == 1; };
    ASSERT_TRUE(tapSlot<SlotSoulLinkMember>(driver, "_thisBtn", filled).ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(1);
    EXPECT_FALSE(HeroDataSet::getHero(1)->is_soul_link);
    auto* page = UIManager::get<PageSoulLink>(UI::Type::SoulLink);
    ASSERT_NE(page, nullptr);
    auto stateOf = [&](int idx) {
        for (auto& c : page->cells())
            if (c.idx == idx && c.state != State::CanUnlock && c.state != State::Lock) return c.state;
        return State::NONE;
    };
    EXPECT_EQ(stateOf(member), State::CoolTime);
    double waited = 0;
    while (stateOf(member) == State::CoolTime && waited < 120) {
        driver.wait(1);
        waited += 1;
    }
    EXPECT_EQ(stateOf(member), State::Empty)
        << "after " << waited << " s; the record says "
        << static_cast<int>(HeroDataSet::GetPlayerSoulLinkMember(member)->State()) << ", "
        << foundation::TimeControl::getRemainTimeValue(HeroDataSet::GetPlayerSoulLinkMember(member)->can_link_at)
               .whole();
    EXPECT_LE(waited, HeroDataSet::GetSoulLinkConstModel()->wait_member_tick + 2);

    // A bought slot: cash falls by its price and the grid gains a free cell.
    int slots = HeroDataSet::GetMaxMemberCount();
    int cash = PlayerDataSet::playerCash()->totalCash();
    auto canUnlock = [](SlotSoulLinkMember& s) { return s.slotState() == State::CanUnlock; };
    ASSERT_TRUE(tapSlot<SlotSoulLinkMember>(driver, "_thisBtn", canUnlock).ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_confirmBtn").ok);
    // A second tap at once, as an eager player's: the question is closing, so it buys nothing more.
    driver.tap("_confirmBtn");
    driver.wait(1);
    EXPECT_EQ(HeroDataSet::GetMaxMemberCount(), slots + 1);
    EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(), cash - HeroDataSet::GetSoulLinkConstModel()->add_member_cost);
    EXPECT_EQ(stateOf(slots), State::Empty);
    shot(driver, "soul-link-bought");
    expectNoErrors(driver);
}

// The hero strip's conversion button asks for today's state and opens the popup on souls: the material and the
// result come from the soul list (the material is blocked as a result), the convert button trades today's ratio and
// counts the conversion, which a restart keeps; awaken stones need a material first.
TEST(HeroJourney, ASoulConversionTradesTodaysRatioAndCountsIt) {
    TempFolder dir("hero-convert");
    auto options = veteran(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        ASSERT_TRUE(driver.open("HeroList").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_soulConvertBtn").ok);
        ASSERT_TRUE(driver.until("SoulConversion").ok);
        driver.wait(0.5);
        shot(driver, "soul-conversion-tutorial");
        passTutorial(driver, 0, 0.5);
        auto* popup = UIManager::get<features::PopupSoulConversion>(UI::Type::SoulConversion);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->isAwaken());
        auto convert = HeroDataSet::playerHeroConvert();
        int need = convert->needCount(), reward = convert->rewardCount();
        shot(driver, "soul-conversion");

        // Nothing chosen: the convert button asks for a material and sends nothing.
        ASSERT_TRUE(driver.tap("_conversionBtn").ok);
        driver.wait(0.3);
        EXPECT_EQ(popup->resourceId(), 0);

        ASSERT_TRUE(driver.tap("_resourceBtn").ok);
        ASSERT_TRUE(driver.until("SoulList").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-SoulList", 0).ok);
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-SoulList", 0).ok);
        driver.wait(0.5);
        int material = popup->resourceId();
        ASSERT_NE(material, 0);
        ASSERT_TRUE(driver.tap("_resultBtn").ok);
        ASSERT_TRUE(driver.until("SoulList").ok);
        driver.wait(0.5);
        // The material is listed but refused as its own result.
        int pick = 0;
        for (; pick < 20; ++pick) {
            ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-SoulList", pick).ok);
            auto* list = UIManager::get<features::PopupSoulList>(UI::Type::SoulList);
            if (list && list->selectHeroId() != 0 && list->selectHeroId() != material) break;
        }
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-SoulList", 0).ok);
        driver.wait(0.5);
        int result = popup->resultId();
        ASSERT_NE(result, 0);
        ASSERT_NE(result, material);
        shot(driver, "soul-conversion-chosen");

        int materialSouls = HeroDataSet::getHero(material)->soul;
        auto resultHero = HeroDataSet::getHero(result);
        int resultSouls = resultHero ? resultHero->soul : 0;
        ASSERT_TRUE(driver.tap("_conversionBtn").ok);
        driver.wait(0.5);
        // A 3-star material asks first.
        if (HeroDataSet::getHeroModel(material)->base_grade == 3) ASSERT_TRUE(driver.tap("_yesBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        driver.wait(0.5);
        EXPECT_EQ(HeroDataSet::getHero(material)->soul, materialSouls - need);
        EXPECT_EQ(HeroDataSet::getHero(result)->soul, resultSouls + reward);
        EXPECT_EQ(HeroDataSet::playerHeroConvert()->convert_count, 1);
        EXPECT_EQ(popup->resourceId(), material) << "the chosen heroes stay chosen";
        UIManager::hide(UI::Type::RewardList);
        driver.wait(0.5);

        // Awaken stones: the mode starts with no material, and converting asks for one.
        ASSERT_TRUE(driver.tap("_awakenStoneToggle").ok);
        driver.wait(0.3);
        EXPECT_TRUE(popup->isAwaken());
        EXPECT_EQ(popup->resourceId(), 0);
        driver.requests();
        ASSERT_TRUE(driver.tap("_conversionBtn").ok);
        driver.wait(0.3);
        EXPECT_EQ(driver.requests().find("convert_to_awaken_stone"), std::string::npos);
        shot(driver, "soul-conversion-stone");
        expectNoErrors(driver);
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(HeroDataSet::playerHeroConvert()->convert_count, 1);
    }
}

// The reveal tab of the favourite's page spends one power star an attempt and shows the result; the result's auto
// button tries again, half a second apart, until an attempt succeeds, and the page follows every change.
TEST(HeroJourney, ARevealSpendsAStarAndTheAutoRevealStopsAtASuccess) {
    Driver driver(veteran());
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_NO_FATAL_FAILURE(openHeroListPageFromStrip(driver));
    ASSERT_TRUE(driver.tap("Page-HeroList/_thisBtn", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    // The level tab's reveal icon shows the hidden ability as a toast.
    ASSERT_TRUE(driver.tap("_objReveal/_thisBtn").ok);
    ASSERT_TRUE(driver.until("ToastInfoReveal").ok);
    driver.wait(0.3);
    shot(driver, "hero-reveal-toast");
    driver.back();
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ToastInfoReveal));
    ASSERT_TRUE(driver.tap("_revealToggle").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    shot(driver, "hero-reveal");
    int stars = PlayerDataSet::playerResource()->power_star;
    int level = HeroDataSet::getHero(2)->reveal_level;
    ASSERT_LT(level, 100);
    auto tapped = driver.tap("_revealPanel/_revealBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("HeroInfoRevealResult").ok);
    driver.wait(0.5);
    shot(driver, "hero-reveal-result");
    EXPECT_EQ(PlayerDataSet::playerResource()->power_star, stars - 1);
    int after = HeroDataSet::getHero(2)->reveal_level;
    EXPECT_TRUE(after == level || after == level + 1);

    auto* popup = UIManager::get<features::PopupRevealResult>(UI::Type::HeroInfoRevealResult);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(driver.tap("_autoBtn").ok);
    // While it runs (an attempt that fails waits half a second before the next) the popup does not close.
    for (int i = 0; i < 300 && popup->isAutoUpgrade(); ++i) {
        driver.back();
        EXPECT_TRUE(UIManager::isActive(UI::Type::HeroInfoRevealResult));
        driver.wait(0.1);
    }
    EXPECT_FALSE(popup->isAutoUpgrade());
    EXPECT_EQ(HeroDataSet::getHero(2)->reveal_level, after + 1) << "the automatic reveal stops at its first success";
    shot(driver, "hero-reveal-auto");
    // Stopped, a tap beside the panel closes it.
    auto beside = tapBeside(driver, "HeroInfoRevealResult");
    ASSERT_TRUE(beside.ok) << beside.output;
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfoRevealResult));
    expectNoErrors(driver);
}

}  // namespace

namespace {

// The party picker's cards: the place's own hero first with its unmount button; a tap on a free hero places it; the
// unmount button empties the place. Nothing is sent until the line-up is saved, and a cancel sends nothing.
TEST(HeroJourney, ThePartyPickerPlacesAHeroAndEmptiesItsPlace) {
    Driver driver(veteran());
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    auto party = driver.tap("_partyBtn");
    for (int i = 0; i < 100 && !party.ok; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
        party = driver.tap("_partyBtn");
    }
    ASSERT_TRUE(party.ok) << party.output;
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    driver.wait(1);
    passTutorial(driver);
    driver.requests();
    auto cards = [] {
        std::vector<features::SlotHeroCardList*> out;
        if (auto* list = engine::World::findObject("_partyEditList"))
            list->visit([&](engine::GameObject& o) {
                if (auto* c = o.getComponent<features::SlotHeroCardList>(); c && o.activeInHierarchy())
                    out.push_back(c);
                return true;
            });
        return out;
    };
    ASSERT_TRUE(tapIn(driver, "_changeBtn", "Page-PartyEdit", 0).ok);
    driver.wait(0.5);
    auto* picker = engine::World::findObject("_partyEditList");
    ASSERT_NE(picker, nullptr) << "the picker opens";
    auto shown = cards();
    ASSERT_GE(shown.size(), 2u) << "the picker lists the heroes of the place's row";
    for (auto* c : shown)
        EXPECT_EQ(c->_nameText->text(), HeroDataSet::GetName(c->heroId())) << "a card shows its hero's name";
    shot(driver, "party-picker");
    int placed = features::PartyUtil::GetPartyMember(1);
    if (placed != 0) {
        EXPECT_EQ(shown.front()->heroId(), placed) << "the place's own hero comes first";
        EXPECT_TRUE(shown.front()->_unmountBtn->gameObject().activeSelf());
    }
    features::SlotHeroCardList* free = nullptr;
    for (auto* c : shown)
        if (!c->isBan() && !c->_mountObj->activeSelf() && !c->_unmountBtn->gameObject().activeSelf()) {
            free = c;
            break;
        }
    ASSERT_NE(free, nullptr) << "a hero stands nowhere yet";
    int chosen = free->heroId();
    auto tapUnder = [&](const char* name, engine::GameObject& card) -> Driver::Result {
        for (int nth = 0; nth < 200; ++nth) {
            auto* o = driver.find(name, nth);
            if (!o) break;
            for (auto* p = o; p; p = p->parent())
                if (p == &card) return driver.tap(name, nth);
        }
        return {false, std::string("no visible ") + name + " on the card"};
    };
    ASSERT_TRUE(tapUnder("_thisBtn", free->gameObject()).ok);
    driver.wait(0.5);
    EXPECT_EQ(features::PartyUtil::GetPartyMember(1), chosen);
    EXPECT_FALSE(picker->activeSelf()) << "the picker closes";

    ASSERT_TRUE(tapIn(driver, "_changeBtn", "Page-PartyEdit", 0).ok);
    driver.wait(0.5);
    shown = cards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()->heroId(), chosen);
    ASSERT_TRUE(tapUnder("_unmountBtn", shown.front()->gameObject()).ok);
    driver.wait(0.5);
    EXPECT_EQ(features::PartyUtil::GetPartyMember(1), 0) << "the place is empty";
    EXPECT_EQ(driver.requests().find("party/"), std::string::npos) << "nothing is sent before a save";
    ASSERT_TRUE(tapIn(driver, "_cancelBtn", "Page-PartyEdit", 0).ok);
    driver.wait(0.5);
    expectNoErrors(driver);
}

}  // namespace

namespace {

// A soul-link reply that never comes (the connection drops) or is refused leaves the origins as they were, says
// so, and the page still works: the next try fills them.
TEST(HeroJourney, ADroppedOrRefusedSoulLinkReplyChangesNothingAndThePageGoesOn) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openSoulLink(driver));
    auto origins = [] { return HeroDataSet::GetPlayerSoulLink()->originList; };
    auto before = origins();
    for (int status : {0, 500}) {
        driver.fail("soul_link/origin_auto", status);
        ASSERT_TRUE(driver.tap("_autoBtn").ok) << status;
        driver.wait(1.5);
        EXPECT_EQ(origins(), before) << "status " << status << " changes nothing";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server))
            << "no overlay is left up after status " << status;
        // A message says what went wrong; its button closes it.
        auto told = [] {
            return UIManager::isActive(UI::Type::SystemPopup) || UIManager::isActive(UI::Type::CommonPopup);
        };
        ASSERT_TRUE(told()) << "status " << status;
        ASSERT_TRUE(driver.tap("_yesBtn").ok) << status;
        driver.wait(0.5);
        EXPECT_FALSE(told()) << status;
    }
    ASSERT_TRUE(driver.tap("_autoBtn").ok);
    driver.wait(1);
    for (int i = 0; i < HeroDataSet::GetOriginSlotCount(); ++i) EXPECT_NE(origins().at(i), 0) << i;
    expectNoErrors(driver);
}

}  // namespace

namespace {

// The soul link's share writes a picture of the page into its own folder, then shares it and counts the share
// mission; when the picture cannot be written, nothing is shared and nothing is counted.
TEST(HeroJourney, TheSoulLinkShareWritesThePictureBeforeItSharesAndCounts) {
    Driver driver(veteran());
    ASSERT_NO_FATAL_FAILURE(openSoulLink(driver));
    auto folder = std::filesystem::path(ResourceManagerYoo::PersistentDataPath) / "qorvtScreenShot";
    std::filesystem::remove_all(folder);
    driver.requests();
    ASSERT_TRUE(driver.tap("_shareBtn").ok);
    driver.wait(1);
    // One picture, of the screen's colours alone (no alpha channel: colour type 2 in its header).
    EXPECT_EQ(pngColourTypes(folder), std::vector<int>{2}) << "the folder is made and the picture written";
    EXPECT_NE(driver.requests().find("mission/ambrisk_mission_clear"), std::string::npos) << "the share counts";

    // A file where the folder should be: the picture cannot be written.
    std::filesystem::remove_all(folder);
    {
        std::ofstream(folder.string()) << "in the way";
    }
    ASSERT_TRUE(driver.tap("_shareBtn").ok);
    driver.wait(1);
    EXPECT_EQ(driver.requests().find("mission/ambrisk_mission_clear"), std::string::npos) << "nothing is counted";
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(UIManager::isActive(UI::Type::SoulLink)) << "the page goes on";
    for (auto& e : driver.unexpectedErrors())
        if (e.find("could not be written") == std::string::npos) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace hero_journey
