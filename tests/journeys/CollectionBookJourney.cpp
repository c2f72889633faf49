// The collection book as the veteran meets it: the quick menu's entry with its dot, a hero's grade reward claimed
// from its card, the hero's collection page with its awakened look and its arrows, an equipment collection levelled
// while another one below its count only says so, the list of the pieces a collection counts, and all of it kept
// over a restart; the recruitment page's portraits open the same hero page, and a new account claims its first
// hero's grade once a refused claim has changed nothing.
#include <gtest/gtest.h>

#include "engine/layout/RectTransform.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/recruit/PageGacha.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/screens/CollectionEquipment.h"
#include "features/social/collections/screens/PageCollection.h"
#include "features/social/collections/screens/PageHeroCollection.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace collection_book_journey {

using namespace features;
using namespace testing_support;

namespace {

// Gives -1 when the player has no record of the hero, which keeps "no such hero" apart from a hero
// at grade 0.
int collectionGrade(int heroId) {
    auto hero = HeroDataSet::getHero(heroId);
    return hero ? hero->collection_grade : -1;
}

// Reads the player's data anew on each call, so a value stored before a claim can be set against a
// later call.
int64_t cash() { return PlayerDataSet::playerCash()->totalCash(); }

// Returns a place among the objects named "_rewardBtn", to be passed to the driver's find and tap
// with that same name. The callers take a negative result as no card found. The place is only good
// for the list as it is now, so look it up again after the page changes.
int claimableCard(Driver& driver) {
    return nthWhere<SlotCollectionHeroCard>(driver, "_rewardBtn", [](SlotCollectionHeroCard& card) {
        return card.gameObject().activeInHierarchy() && card.state() == SlotCollectionHeroCard::CanClaim;
    });
}

// Works like claimableCard, but counts "_thisBtn" objects. The two results are not
// interchangeable, even for the same card.
int cardOf(Driver& driver, int heroId) {
    return nthWhere<SlotCollectionHeroCard>(driver, "_thisBtn", [heroId](SlotCollectionHeroCard& card) {
        return card.gameObject().activeInHierarchy() && card.heroId() == heroId;
    });
}

/// The level-up button of the shown equipment collection that the pick chooses.
template <class Pick>
int equipEntry(Driver& driver, Pick pick) {
    // The row is tested before the pick runs, so a pick may read the entry's row without a null
    // check. The player's own record may still be missing, and a pick that needs it has to ask for
    // it.
    return nthWhere<SlotCollectionEquipLevelUp>(driver, "_levelUpBtn", [&](SlotCollectionEquipLevelUp& entry) {
        return entry.gameObject().activeInHierarchy() && entry.row() && pick(entry);
    });
}

}  // namespace

// Two drivers run one after the other on the same options, each in its own block, so that the
// first is gone before the second starts. The second block only proves what the first one wrote
// down in the variables declared above both.
TEST(CollectionBookJourney, AGradeRewardIsClaimedTheHeroPageBrowsesAndGearLevelsUp) {
    // Declared before the options and the drivers, so it is destroyed after them and the folder
    // outlasts both sessions.
    TempFolder dir("collection-book-journey");
    auto options = veteranAtTitleIn(dir);
    // These outlive the first driver's block: the restarted game is checked against the hero,
    // grade, collection and level reached before it.
    int claimedHero = 0, claimedGrade = 0, gearLevel = 0;
    int gearId = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        closePopups(driver, 1);
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        // The name is looked up within the quick menu, and the place found is then used with the
        // driver's plain find.
        int dotAt = nthOnScreen(driver, "QuickMenu", "_collectionReddot");
        ASSERT_GE(dotAt, 0);
        EXPECT_TRUE(driver.find("_collectionReddot", dotAt)->activeInHierarchy()) << "the veteran has rewards waiting";
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_collectionBtn").ok);
        ASSERT_TRUE(driver.until("Collection").ok);
        driver.wait(0.8);
        shot(driver, "collection-heroes");
        // This pointer serves every check until the book is closed and opened again further down,
        // where it is fetched anew.
        auto* page = UIManager::get<PageCollection>(UI::Type::Collection);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->_heroToggle->isOn());
        EXPECT_EQ(page->_collectionBase->currentAttribute(), foundation::Attribute::Fire);
        EXPECT_TRUE(page->_baseReddot->activeSelf());
        EXPECT_TRUE(page->_collectionBase->_fireReddotObj->activeSelf()) << "fire heroes have grades to claim";
        for (auto& model : page->_collectionBase->CurrentHeroModelList())
            EXPECT_EQ(model->attribute, foundation::Attribute::Fire);

        // A grade reward: the next grade's premium currency, and the card moves on to its next state.
        int card = claimableCard(driver);
        ASSERT_GE(card, 0) << "a fire hero shows its claim";
        // Climbs from the button to its card and keeps the card itself, because after the claim a
        // search for claimable cards may no longer lead to it.
        auto* slot = driver.find("_rewardBtn", card)->getComponentInParent<SlotCollectionHeroCard>();
        claimedHero = slot->heroId();
        int before = collectionGrade(claimedHero);
        // Reward rows are looked up by the grade being reached, not the one held: a hero at grade
        // 2 is paid by row 3. A hero with no further grade would have no row, which the next line
        // stops on.
        auto reward = CollectionDataSet::getHeroModel(before + 1);
        ASSERT_NE(reward, nullptr);
        // Has to be read before the tap, as the exact amount paid is checked against it.
        int64_t cashBefore = cash();
        ASSERT_TRUE(driver.tap("_rewardBtn", card).ok);
        // The grade is polled because the claim does not take effect within the tap itself. The
        // checks on cash and card below rely on this having passed.
        ASSERT_TRUE(waitUntil(driver, [&] { return collectionGrade(claimedHero) == before + 1; }, 5));
        driver.wait(0.3);
        claimedGrade = before + 1;
        EXPECT_EQ(cash(), cashBefore + reward->reward_value);
        // The expected state is worked out from the hero's data, not written as a fixed value,
        // since what comes next depends on whether another grade can already be claimed.
        EXPECT_EQ(slot->state(), SlotCollectionHeroCard::StateOf(claimedHero));
        EXPECT_TRUE(slot->_rewardEffect->activeSelf()) << "the card's own effect is the claim's feedback";
        shot(driver, "collection-claimed");

        // The hero's collection page over the fire list.
        int tile = cardOf(driver, claimedHero);
        // A new search is needed here: the place found for the reward button counts other objects
        // than the card's own button.
        ASSERT_GE(tile, 0);
        ASSERT_TRUE(driver.tap("_thisBtn", tile).ok);
        ASSERT_TRUE(driver.until("HeroCollection").ok);
        driver.wait(1.0);
        shot(driver, "hero-collection");
        // The page stays open through the toggles, arrows and story below, so this one pointer is
        // used until its close button is tapped.
        auto* hero = UIManager::get<PageHeroCollection>(UI::Type::HeroCollection);
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(hero->heroModel(), nullptr);
        EXPECT_EQ(hero->heroModel()->id, claimedHero);
        EXPECT_EQ(hero->_nameText->plainText(), HeroDataSet::GetName(claimedHero));
        {
            // Once loaded, the figure's box is its skeleton's.
            ASSERT_TRUE(hero->_mainSD->valid());
            auto* rect = hero->_mainSD->gameObject().getComponent<engine::RectTransform>();
            ASSERT_NE(rect, nullptr);
            auto box = hero->_mainSD->bounds();
            // The tolerance is a quarter of the skeleton's own size: for bounds 200 wide, a rect
            // from 150 to 250 passes. A rect left at some unrelated default size would fall
            // outside.
            EXPECT_NEAR(rect->rect().w, box.w, 0.25f * box.w);
            EXPECT_NEAR(rect->rect().h, box.h, 0.25f * box.h);
        }
        // The expected text goes through the same locale key as the page, so the check does not
        // depend on the language in use.
        EXPECT_EQ(hero->_levelPanel->_levelText->plainText(), foundation::Locale::getValue("COMMON.LEVEL", "1"));
        EXPECT_FALSE(hero->isAwaken());
        // The skill's awakened mark follows the toggle alone; the plain look starts without it.
        auto* awakenMark = hero->_levelPanel->gameObject().findDeep("_skillAwakenMark");
        ASSERT_NE(awakenMark, nullptr);
        EXPECT_FALSE(awakenMark->activeSelf());
        // Tier and rarity are read here for the plain look and again after the toggle, where both
        // must have changed.
        EXPECT_EQ(hero->_levelPanel->_weaponSlot->equipmentData.tier, 1);
        EXPECT_EQ(hero->_levelPanel->_weaponSlot->equipmentData.rarity, EquipRarity::Advanced);
        // Two quick taps on the figure play one attack; once it ends, the figure idles again.
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_mainSDBtn").ok);
        // Read straight after the tap with no wait between, while the attack is still running.
        EXPECT_TRUE(hero->isPlayingSDAnim());
        auto* track = hero->_mainSD->state().current(0);
        ASSERT_NE(track, nullptr);
        // The animation is kept beside its track so that both can be compared after the second
        // tap. A new track would show as another pointer, and a track reused for another motion as
        // another animation.
        const auto* attack = track->animation;
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_mainSDBtn").ok);
        EXPECT_EQ(hero->_mainSD->state().current(0), track) << "the second tap starts nothing";
        EXPECT_EQ(track->animation, attack);
        // The attack must run out before the look is switched, and this also proves that the
        // playing flag is cleared again.
        ASSERT_TRUE(waitUntil(driver, [&] { return !hero->isPlayingSDAnim(); }, 5));
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_awakenToggle").ok);
        driver.wait(0.8);
        EXPECT_TRUE(hero->isAwaken());
        EXPECT_TRUE(awakenMark->activeSelf());
        EXPECT_EQ(hero->_levelPanel->_weaponSlot->equipmentData.tier, 4);
        EXPECT_EQ(hero->_levelPanel->_weaponSlot->equipmentData.rarity, EquipRarity::Legendary);
        for (auto* effect : hero->_levelPanel->_objGradeEffectList.all())
            EXPECT_TRUE(effect->isLit()) << "every grade effect is had in the awakened look";
        shot(driver, "hero-collection-awakened");
        // The skill card is told only whether the look is awakened.
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_skillBtn").ok);
        ASSERT_TRUE(driver.until("ToastInfoSkill").ok);
        auto* skill = UIManager::get<PopupToastInfoSkill>(UI::Type::ToastInfoSkill);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->_awaken, 1);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.3);
        // The second tap on the same toggle puts the plain look back, so the arrows and the story
        // are tried from the look the page opened with.
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_awakenToggle").ok);
        driver.wait(0.3);
        // The arrows walk this list. It needs two heroes or more, because with a single one the
        // right arrow could not reach a different hero and the check after it would mean nothing.
        const auto& fire = page->_collectionBase->CurrentHeroModelList();
        ASSERT_GE(fire.size(), 2u);
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_rightHeroBtn").ok);
        driver.wait(0.8);
        EXPECT_NE(hero->heroModel()->id, claimedHero) << "the arrow walks the fire list";
        // The name is checked against whichever hero the page now holds, so the test does not
        // depend on the order of the list.
        EXPECT_EQ(hero->_nameText->plainText(), HeroDataSet::GetName(hero->heroModel()->id));
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_leftHeroBtn").ok);
        driver.wait(0.5);
        // One step right and one step left must cancel out, and the story check below needs the
        // claimed hero in view again.
        EXPECT_EQ(hero->heroModel()->id, claimedHero);
        // Closing the hero's story shows the page afresh on the hero the story ended on, here the same one.
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_storyBtn").ok);
        ASSERT_TRUE(driver.until("HeroInfoStoryDetail").ok);
        driver.wait(0.5);
        // The story ends on the same hero, so the old texts would still be right if nothing were
        // redrawn. Blanking them first means only a real rebuild can make the checks below pass.
        hero->_nameText->setText("");
        hero->_levelPanel->_levelText->setText("");
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        EXPECT_EQ(hero->heroModel()->id, claimedHero);
        EXPECT_EQ(hero->_nameText->plainText(), HeroDataSet::GetName(claimedHero)) << "the page is built again";
        EXPECT_EQ(hero->_levelPanel->_levelText->plainText(), foundation::Locale::getValue("COMMON.LEVEL", "1"))
            << "and so is its panel";
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_closeBtn").ok);
        ASSERT_TRUE(driver.until("Collection").ok);
        driver.wait(0.8);
        EXPECT_TRUE(page->_heroToggle->isOn());

        // The equipment collections: one below its count says so and sends nothing; one at it levels up.
        ASSERT_TRUE(tapOnScreen(driver, "Collection", "_equipmentToggle").ok);
        driver.wait(0.8);
        shot(driver, "collection-equipment");
        EXPECT_EQ(page->_collectionEquipment->currentEquipPart(), EquipPart::Weapon);
        EXPECT_TRUE(page->_collectionEquipment->_weaponReddotObj->activeSelf());
        // The pick asks for a player record as well as a count too low, because the record is read
        // through a pointer just below. Collections without a record are looked at separately
        // further on.
        int short_ = equipEntry(
            driver, [](SlotCollectionEquipLevelUp& e) { return e.PlayerEquipmentCollection() && !e.canLevelUp(); });
        ASSERT_GE(short_, 0) << "a collection short of its count";
        auto* shortEntry = driver.find("_levelUpBtn", short_)->getComponentInParent<SlotCollectionEquipLevelUp>();
        auto owned = shortEntry->PlayerEquipmentCollection();
        // The count needed is a running total, not the amount for one level: at 5 per level, a
        // collection at level 2 needs 5 * 3 = 15, and with 12 pieces it reads "12 / 15".
        int need = shortEntry->row()->count_per_level * (owned->level + 1);
        EXPECT_EQ(shortEntry->_sliderText->plainText(), std::to_string(owned->count) + " / " + std::to_string(need));
        EXPECT_TRUE(shortEntry->_levelUpBtnUiEffect->activeSelf()) << "its button is greyed";
        // The result is dropped on purpose. Requests made earlier are taken out here, so the count
        // after the tap belongs to that tap alone.
        takeRequestsOf(driver, "collection/collection_equipment");
        ASSERT_TRUE(driver.tap("_levelUpBtn", short_).ok);
        // Gives a request the time to go out. Counting at once could find none merely because it
        // was too early.
        driver.wait(0.3);
        EXPECT_EQ(takeRequestsOf(driver, "collection/collection_equipment"), 0);
        int none = equipEntry(driver, [](SlotCollectionEquipLevelUp& e) { return !e.PlayerEquipmentCollection(); });
        ASSERT_GE(none, 0);
        auto* fresh = driver.find("_levelUpBtn", none)->getComponentInParent<SlotCollectionEquipLevelUp>();
        // With no record the level counts as 0, so the need is one level's worth: at 5 per level
        // the text is "0 / 5".
        EXPECT_EQ(fresh->_sliderText->plainText(), "0 / " + std::to_string(fresh->row()->count_per_level));

        // The bonus and its line on the page are both taken before the level-up, so that the data
        // and the display can each be shown to have moved.
        auto bonus = EquipmentDataSet::GetCollectionBonusStatValue(StatType::Atk);
        std::string atkLine = page->_collectionEquipment->_atkStatType->_valueText->plainText();
        // The ready collection is of a higher tier, further down the list: the player scrolls to it.
        SlotCollectionEquipLevelUp* entry = nullptr;
        int level = 0;
        // Starts out failed, so the loop runs at least once, and "not found" is what the assertion
        // below reports if no ready entry ever turns up.
        Driver::Result levelUp{false, "not found"};
        // Each pass looks for a ready entry, taps it, and drags the list on if there was none or
        // the tap did not succeed. After six passes it gives up, and the assertion below fails.
        for (int drag = 0; drag < 6 && !levelUp.ok; ++drag) {
            // Searched again on every pass, because dragging the list can change which entries are
            // active and their places.
            int ready = equipEntry(driver, [](SlotCollectionEquipLevelUp& e) { return e.canLevelUp(); });
            if (ready >= 0) {
                entry = driver.find("_levelUpBtn", ready)->getComponentInParent<SlotCollectionEquipLevelUp>();
                gearId = entry->row()->id;
                // The level is stored before the tap and overwritten on each pass, so it belongs
                // to the tap that finally succeeds.
                level = EquipmentDataSet::GetPlayerEquipmentCollection(gearId)->level;
                levelUp = driver.tap("_levelUpBtn", ready);
            }
            if (!levelUp.ok) {
                ASSERT_TRUE(driver.drag("_equipListArea", 0, 420).ok);
                driver.wait(0.5);
            }
        }
        ASSERT_TRUE(levelUp.ok) << "the veteran's weapon collection is ready: " << levelUp.output;
        ASSERT_TRUE(waitUntil(
            driver, [&] { return EquipmentDataSet::GetPlayerEquipmentCollection(gearId)->level == level + 1; }, 5));
        driver.wait(0.3);
        gearLevel = level + 1;
        EXPECT_GT(EquipmentDataSet::GetCollectionBonusStatValue(StatType::Atk).toDouble(), bonus.toDouble());
        EXPECT_NE(page->_collectionEquipment->_atkStatType->_valueText->plainText(), atkLine)
            << "the attack line follows";
        EXPECT_TRUE(entry->_fxObj->activeSelf());
        // Compared with the data's own answer, since other collections may still be ready after
        // this one has levelled, and the dot should then stay lit.
        EXPECT_EQ(page->_equipmentReddot->activeSelf(), EquipmentDataSet::CanCollectionLevelUp());
        shot(driver, "collection-equipment-levelled");

        // The pieces the collection counts.
        ASSERT_TRUE(driver
                        .tap("_infoBtn", nthWhere<SlotCollectionEquipLevelUp>(
                                             driver, "_infoBtn",
                                             [&](SlotCollectionEquipLevelUp& e) { return e.row() == entry->row(); }))
                        .ok);
        ASSERT_TRUE(driver.until("CollectionEquipInfo").ok);
        driver.wait(0.6);
        shot(driver, "collection-equip-info");
        auto* info = UIManager::get<PopupCollectionEquipInfo>(UI::Type::CollectionEquipInfo);
        ASSERT_NE(info, nullptr);
        int weapons = 0;
        // Each comparison adds 1 or 0, so the sum is the number of weapon rows in the table: 3
        // weapons among 8 rows give 3.
        for (auto& row : EquipmentDataSet::GetModelList()) weapons += row->equip_part == EquipPart::Weapon;
        EXPECT_EQ(info->rowCount(), weapons) << "every hero's weapon of that tier and rarity";
        ASSERT_TRUE(tapBeside(driver, "CollectionEquipInfo").ok);
        driver.wait(0.5);

        // The collaboration heroes.
        ASSERT_TRUE(tapOnScreen(driver, "Collection", "_eventToggle").ok);
        driver.wait(0.6);
        shot(driver, "collection-collaboration");
        for (auto& model : page->_collaboration->CurrentHeroModelList())
            EXPECT_GE(HeroDataSet::getManageModel(model->id)->is_collaboration, 1);
        // Left on another element and another tab, the book opens again on the fire heroes.
        ASSERT_TRUE(tapOnScreen(driver, "Collection", "_heroToggle").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "Collection", "_waterToggle").ok);
        driver.wait(0.5);
        EXPECT_EQ(page->_collectionBase->currentAttribute(), foundation::Attribute::Water);
        ASSERT_TRUE(tapOnScreen(driver, "Collection", "_equipmentToggle").ok);
        driver.wait(0.3);
        ASSERT_TRUE(tapOnScreen(driver, "Collection", "_closeBtn").ok);
        driver.wait(0.5);
        // The quick menu may already be showing once the book closes, and its button is tapped
        // only if it is not.
        if (!UIManager::isActive(UI::Type::QuickMenu)) ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_collectionBtn").ok);
        ASSERT_TRUE(driver.until("Collection").ok);
        driver.wait(0.8);
        // The book was closed and opened again, so the page is fetched anew and not taken from the
        // earlier pointer.
        page = UIManager::get<PageCollection>(UI::Type::Collection);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->_heroToggle->isOn());
        EXPECT_FALSE(page->_equipmentToggle->isOn());
        EXPECT_EQ(page->_collectionBase->currentAttribute(), foundation::Attribute::Fire);
        EXPECT_TRUE(page->_collectionBase->_fireToggle->isOn());
        // This has to run inside the block, while the driver still exists. Each error is recorded
        // without stopping, so a failing run lists them all.
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // Uses the same options as the first driver, and with them the same folder, so what it
        // finds after signing in is what the first session left behind.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        EXPECT_EQ(collectionGrade(claimedHero), claimedGrade) << "the claim survives a restart";
        EXPECT_EQ(EquipmentDataSet::GetPlayerEquipmentCollection(gearId)->level, gearLevel);
        closePopups(driver, 1);
        // Reopened, the book starts again on the fire heroes.
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_collectionBtn").ok);
        ASSERT_TRUE(driver.until("Collection").ok);
        driver.wait(0.8);
        auto* page = UIManager::get<PageCollection>(UI::Type::Collection);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->_heroToggle->isOn());
        EXPECT_EQ(page->_collectionBase->currentAttribute(), foundation::Attribute::Fire);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

TEST(CollectionBookJourney, ARecruitmentPortraitOpensTheHeroPageOverItsBanner) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(tapPast(driver, "_recruitBtn").ok);
    ASSERT_TRUE(driver.until("Gacha").ok);
    driver.wait(0.8);
    // Cells that are hidden or hold no heroes are passed over, since the checks below need a first
    // hero to compare with.
    int portrait = nthWhere<SlotGachaList>(driver, "_thumbBtn", [](SlotGachaList& cell) {
        return cell.gameObject().activeInHierarchy() && !cell.CurrentHeroModelList().empty();
    });
    ASSERT_GE(portrait, 0) << "the pick-up banner shows its heroes";
    auto* cell = driver.find("_thumbBtn", portrait)->getComponentInParent<SlotGachaList>();
    // The ids are copied out before the hero page opens, so the later checks do not depend on what
    // the cell holds by then.
    std::vector<int> banner;
    for (auto& row : cell->CurrentHeroModelList())
        if (row) banner.push_back(row->id);
    // Each shown portrait carries its hero's element icon.
    for (size_t i = 0; i < banner.size(); ++i) {
        auto* icon = cell->_attributeImageList.at(i).tryGet();
        ASSERT_NE(icon, nullptr) << "place " << i;
        // An icon without a sprite counts as an empty name, so it fails as a mismatch and does not
        // crash the test.
        EXPECT_EQ(icon->sprite() ? icon->sprite()->name : "",
                  foundation::CommonEnumUtil::getAttributeSprite(HeroDataSet::getHeroModel(banner[i])->attribute).name)
            << "place " << i;
    }
    ASSERT_TRUE(driver.tap("_thumbBtn", portrait).ok);
    ASSERT_TRUE(driver.until("HeroCollection").ok);
    driver.wait(0.8);
    auto* page = UIManager::get<PageHeroCollection>(UI::Type::HeroCollection);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->heroModel(), nullptr);
    EXPECT_EQ(page->heroModel()->id, banner.front());
    // A banner with one hero has no second place to step to, so the arrow is only tried when there
    // are more.
    if (banner.size() > 1) {
        ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_rightHeroBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(page->heroModel()->id, banner[1]) << "the arrows walk the banner's heroes";
    }
    ASSERT_TRUE(tapOnScreen(driver, "HeroCollection", "_closeBtn").ok);
    EXPECT_TRUE(driver.until("Gacha").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Plain default options are used here, not a veteran's, so the tutorials have to be passed both
// before the menu and after the book opens.
TEST(CollectionBookJourney, ANewAccountClaimsItsFirstHerosGrade) {
    DriverOptions fresh;
    Driver driver(fresh);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    passTutorial(driver, 0, 0.5);
    ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
    ASSERT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_collectionBtn").ok);
    ASSERT_TRUE(driver.until("Collection").ok);
    driver.wait(0.8);
    passTutorial(driver, 0, 0.5);
    // Its heroes' first grades are waiting, wherever their element lies.
    int card = -1;
    // The loop stops on the first element that has a claimable card and leaves that tab showing,
    // because the place found is only good for the cards shown there. If no tab has one, the place
    // stays negative and the assertion below fails.
    for (const char* element : {"_fireToggle", "_waterToggle", "_earthToggle", "_windToggle"}) {
        ASSERT_TRUE(tapOnScreen(driver, "Collection", element).ok);
        driver.wait(0.5);
        card = claimableCard(driver);
        if (card >= 0) break;
    }
    ASSERT_GE(card, 0) << "a new account's hero shows its first grade to claim";
    auto* slot = driver.find("_rewardBtn", card)->getComponentInParent<SlotCollectionHeroCard>();
    int heroId = slot->heroId();
    int before = collectionGrade(heroId);
    // Grade and cash are both read before the refused tap and serve twice: they must be unchanged
    // after it, and must have moved after the second one.
    int64_t cashBefore = cash();
    // A refused claim is told and changes nothing; the next tap claims.
    driver.fail("collection/collection_hero", 500);
    ASSERT_TRUE(driver.tap("_rewardBtn", card).ok);
    driver.wait(1);
    // Closing the popup is a needed step as well as a check, as the card has to be reachable for
    // the second tap.
    EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
    EXPECT_EQ(collectionGrade(heroId), before);
    EXPECT_EQ(cash(), cashBefore);
    EXPECT_EQ(slot->state(), SlotCollectionHeroCard::CanClaim) << "the card stays as it was";
    // The same place is tapped again, which works because the refused claim left the card
    // claimable where it was.
    ASSERT_TRUE(driver.tap("_rewardBtn", card).ok);
    ASSERT_TRUE(waitUntil(driver, [&] { return collectionGrade(heroId) == before + 1; }, 5));
    EXPECT_GT(cash(), cashBefore);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace collection_book_journey
