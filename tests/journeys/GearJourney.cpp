// Hero gear played through: alchemy creates pieces that a hero then wears and enchants with crests, and the role
// enchant climbs by hand and by itself and keeps its levels over a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/logic/AlchemyLogic.h"
#include "features/gear/logic/EnchantLogic.h"
#include "features/gear/screens/PageAlchemy.h"
#include "features/gear/screens/UIEnchant.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/ContentsNews.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace gear_journey {

using features::AlchemyDataSet;
using features::EnchantLogic;
using features::EquipmentData;
using features::EquipmentDataSet;
using features::HeroDataSet;
using features::PlayerDataSet;
using foundation::Role;
using foundation::StatType;
using namespace testing_support;

namespace {

/// Signs the veteran in and opens the alchemy page, which has no lesson for it any more; null, saying why, when it
/// does not open.
features::PageAlchemy* openAlchemy(Driver& driver, std::string* why) {
    if (!testing_support::signInForHeroes(driver, why, 1)) return nullptr;
    *why = "the alchemy page did not open";
    if (!driver.until("BottomMenu").ok || !tapPast(driver, "_alchemyBtn", 0, 20).ok || !driver.until("Alchemy").ok)
        return nullptr;
    expectNoLesson(driver);
    return UIManager::get<features::PageAlchemy>(UI::Type::Alchemy);
}

int64_t material(int target) {
    return PlayerDataSet::playerResource()->GetResource(static_cast<foundation::ResultItemTarget>(target)).toInt();
}

/// How many requests of that action the servers saw since the last call.
int requestsOf(Driver& driver, const std::string& action) {
    std::string seen = driver.requests();
    int n = 0;
    for (size_t at = seen.find(action); !action.empty() && at != std::string::npos; at = seen.find(action, at + 1)) ++n;
    return n;
}

// The veteran's alchemy opens on tier 2; the whole selection is created and revealed, the stocks fall and the
// offers are used. Hero 2's new weapon is worn from its equipment tab, which raises its attack; its crests are
// rolled, one is locked, which changes the price, and a second roll keeps it.
TEST(GearJourney, AlchemyMakesAPieceThatIsWornAndCrested) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;

    ASSERT_TRUE(driver.until("BottomMenu").ok);
    auto home = tapPast(driver, "_alchemyBtn", 0, 20);
    ASSERT_TRUE(home.ok) << home.output;
    ASSERT_TRUE(driver.until("Alchemy").ok);
    expectNoLesson(driver);
    auto* page = UIManager::get<features::PageAlchemy>(UI::Type::Alchemy);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTier(), 2) << "the highest open tier";
    // The page stands on the last of the two events, in the normal state too, where the event panel hides them.
    EXPECT_TRUE(page->_specialPrevBtn->gameObject().activeSelf());
    EXPECT_FALSE(page->_specialNextBtn->gameObject().activeSelf());

    ASSERT_TRUE(driver.tap("_selectAllBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(page->selection().size(), 5u) << "the used offer is left out";
    int needed = 0;
    for (auto& [element, amount] : page->needs())
        if (amount > BBNumber::Zero) ++needed;
    EXPECT_EQ(needed, 4) << "all four materials";
    shot(driver, "alchemy-selected");
    // An element's block tells what the selected offers of that element cost; nothing is sent from there.
    ASSERT_TRUE(driver.tap("_fireCostBtn").ok);
    ASSERT_TRUE(driver.until("AlchemyConfirm").ok);
    driver.wait(0.5);
    shot(driver, "alchemy-cost");
    ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Alchemy_Confirm").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::AlchemyConfirm));
    EXPECT_EQ(page->selection().size(), 5u) << "the selection stays";
    // A closed tier only tells its floor; the choice goes back to tier 2, which starts over with nothing selected.
    ASSERT_TRUE(driver.tap("_tier3Toggle").ok);
    driver.wait(0.3);
    EXPECT_EQ(page->currentTier(), 2);
    EXPECT_TRUE(page->selection().empty());
    ASSERT_TRUE(driver.tap("_selectAllBtn").ok);
    driver.wait(0.3);
    ASSERT_EQ(page->selection().size(), 5u);
    int64_t fireBefore = material(401);
    ASSERT_TRUE(driver.tap("_createBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(page->isDirecting());
    shot(driver, "alchemy-result");
    EXPECT_LT(material(401), fireBefore);
    for (auto& offer : *AlchemyDataSet::playerAlchemy()->HeroDataList(2)) EXPECT_GT(offer.count, 0);
    driver.wait(2);
    auto confirm = driver.tap("_confirmBtn");
    ASSERT_TRUE(confirm.ok) << confirm.output;
    driver.wait(0.3);
    EXPECT_FALSE(page->isDirecting());
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);

    // Hero 2's new tier-2 weapon.
    auto model = EquipmentDataSet::GetModel(2, foundation::EquipPart::Weapon);
    ASSERT_TRUE(model);
    int rarity = -1;
    for (auto r : features::kEquipRarities)
        if (EquipmentDataSet::IsOwn(EquipmentData(model->id, 2, r))) rarity = static_cast<int>(r);
    ASSERT_GE(rarity, 2) << "alchemy makes epic pieces or better";
    BBNumber atkBefore = HeroDataSet::getHero(2)->GetStatValueSoulLink(StatType::Atk);

    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("Page-HeroList/_thisBtn", 0).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    expectNoLesson(driver);
    ASSERT_TRUE(driver.tap("_equipmentToggle").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_rightTierBtn").ok);
    driver.wait(0.3);
    shot(driver, "hero-equipment");
    auto entry = tapIn(driver, "_thisBtn", "_equipmentSlotList", rarity);
    ASSERT_TRUE(entry.ok) << entry.output;
    ASSERT_TRUE(driver.until("EquipInfo").ok);
    expectNoLesson(driver);
    expectNoLesson(driver);
    auto mount = tapIn(driver, "_mountBtn", "Popup-Equip_Info");
    ASSERT_TRUE(mount.ok) << mount.output;
    driver.wait(1);
    auto worn = EquipmentDataSet::GetCurrentEquipment(2, foundation::EquipPart::Weapon);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->tier, 2);
    EXPECT_GT(HeroDataSet::getHero(2)->GetStatValueSoulLink(StatType::Atk), atkBefore);

    ASSERT_TRUE(driver.tap("_weaponMountBtn").ok);
    ASSERT_TRUE(driver.until("EquipInfo").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_crestBtn", "Popup-Equip_Info").ok);
    driver.wait(1);
    auto rolled = EquipmentDataSet::GetCurrentEquipment(2, foundation::EquipPart::Weapon);
    ASSERT_NE(rolled->GetCrest(0).crestValueProbId, 0);
    int price = rolled->GetCrestOrbCost();
    shot(driver, "equip-rolled");
    auto lock = tapIn(driver, "_lockBtn", "Popup-Equip_Info");
    ASSERT_TRUE(lock.ok) << lock.output;
    driver.wait(0.5);
    auto locked = EquipmentDataSet::GetCurrentEquipment(2, foundation::EquipPart::Weapon);
    ASSERT_TRUE(locked->GetCrest(0).isLock);
    EXPECT_NE(locked->GetCrestOrbCost(), price) << "a lock changes the price";
    int kept = locked->GetCrest(0).crestValueProbId;
    ASSERT_TRUE(tapIn(driver, "_crestBtn", "Popup-Equip_Info").ok);
    driver.wait(1);
    shot(driver, "equip-crests");
    EXPECT_EQ(EquipmentDataSet::GetCurrentEquipment(2, foundation::EquipPart::Weapon)->GetCrest(0).crestValueProbId,
              kept);
    // The piece's popup has no close mark of its own: a tap beside its panel closes it.
    EXPECT_FALSE(driver.tap("Popup-Equip_Info/_closeBtn").ok) << "no close mark";
    ASSERT_TRUE(driver.tap("Popup-Equip_Info/_dimBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::EquipInfo));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A creation whose reply brings no list of results (the single creation answers with one result, not a list) has
// nothing to reveal: the page must not count as presenting, or its back and create buttons stay dead for good.
TEST(GearJourney, ACreationWithNothingToRevealLeavesThePageUsable) {
    Driver driver(veteranAtTitle());
    std::string why;
    auto* page = openAlchemy(driver, &why);
    ASSERT_NE(page, nullptr) << why;
    const features::PlayerAlchemy::HeroData* offer = nullptr;
    for (auto& o : *AlchemyDataSet::playerAlchemy()->HeroDataList(page->currentTier()))
        if (o.count < 1 && !offer) offer = &o;
    ASSERT_NE(offer, nullptr);
    int64_t fireBefore = material(401);
    features::AlchemyLogic::Creation(offer->heroId, std::string(engine::enumName(offer->equipPart)),
                                     page->currentTier(), [page] { page->AfterCreation(); });
    driver.wait(1);
    EXPECT_LT(material(401), fireBefore) << "the creation went through";
    EXPECT_FALSE(page->isDirecting()) << "nothing was revealed";
    // Create answers again (a toast, as nothing is selected), and the back button closes the page.
    driver.requests();
    ASSERT_TRUE(driver.tap("_createBtn").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Alchemy));
    for (auto& e : driver.unexpectedErrors())
        if (e.find("equipmentView is null") == std::string::npos) ADD_FAILURE() << "error logged: " << e;
}

// A creation the servers refuse, break or drop is told and changes nothing: the stocks, the offers and the
// selection stay and the page presents nothing. A slow reply tapped twice creates once.
TEST(GearJourney, AFailedOrSlowCreationLosesNothingAndCreatesOnce) {
    Driver driver(veteranAtTitle());
    std::string why;
    auto* page = openAlchemy(driver, &why);
    ASSERT_NE(page, nullptr) << why;
    ASSERT_TRUE(driver.tap("_selectAllBtn").ok);
    driver.wait(0.3);
    auto selected = page->selection();
    ASSERT_FALSE(selected.empty());
    int64_t fire = material(401);
    auto used = [&] {
        int n = 0;
        for (auto& o : *AlchemyDataSet::playerAlchemy()->HeroDataList(page->currentTier())) n += o.count > 0;
        return n;
    };
    int usedBefore = used();
    for (int status : {406, 500, 0}) {
        SCOPED_TRACE(status);
        driver.fail("alchemy/creation_multi", status);
        ASSERT_TRUE(driver.tap("_createBtn").ok);
        driver.wait(1);
        EXPECT_TRUE(closeErrorPopup(driver)) << "the failure is told";
        EXPECT_EQ(material(401), fire);
        EXPECT_EQ(used(), usedBefore);
        EXPECT_EQ(page->selection(), selected);
        EXPECT_FALSE(page->isDirecting());
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    driver.requests();
    driver.delay("alchemy/creation_multi", 2);
    ASSERT_TRUE(driver.tap("_createBtn").ok);
    driver.tap("_createBtn");  // the second tap finds the server's cover, or the page already busy
    driver.wait(3);
    EXPECT_EQ(requestsOf(driver, "alchemy/creation_multi"), 1) << "one creation for two taps";
    EXPECT_TRUE(page->isDirecting());
    EXPECT_LT(material(401), fire);
    EXPECT_EQ(used(), usedBefore + static_cast<int>(selected.size()));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Holding the tanker's button buys level after level for mana, later five at a time; the automatic purchase
// raises all four roles while the tab is closed; after a save the levels and the automatic switch survive a restart.
TEST(GearJourney, TheEnchantClimbsByHandAndByItselfAndKeepsItsLevels) {
    TempFolder dir("gear-journey");
    auto options = veteranAtTitle();
    options.dataDir = dir.string();
    int saved[4] = {0, 0, 0, 0};
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
        ASSERT_TRUE(driver.until("BottomMenu").ok);
        auto tab = tapPast(driver, "_enchantBtn", 0, 20);
        ASSERT_TRUE(tab.ok) << tab.output;
        ASSERT_TRUE(driver.until("Enchant").ok);
        expectNoLesson(driver);
        int start = EnchantLogic::getEnchantLevel(Role::Tanker);
        // A purse in the range of the next levels' prices, so that what they cost shows in it.
        PlayerDataSet::playerResource()->setMana(EnchantLogic::LevelUpCostAt(start) * BBNumber(200));
        BBNumber manaBefore = PlayerDataSet::playerResource()->mana();
        // One tap buys one level for its price (the engine's production comes in seconds apart).
        ASSERT_TRUE(driver.tap("_levelUpBtnUtil").ok);
        EXPECT_LT(PlayerDataSet::playerResource()->mana(), manaBefore);
        EXPECT_EQ(EnchantLogic::getEnchantLevel(Role::Tanker), start + 1);
        // The gain it adds flies up beside the button, clear of the price it shows, all the way up.
        {
            auto* button = driver.find("_levelUpBtnUtil");
            ASSERT_TRUE(button && button->parent());
            auto face = button->getComponent<engine::RectTransform>()->worldRect();
            int gains = 0;
            for (int step = 0; step < 8; ++step) {
                for (auto* label : button->parent()->getComponentsInChildren<engine::Label>()) {
                    if (!label->gameObject().activeInHierarchy() || !label->plainText().starts_with("+")) continue;
                    ++gains;
                    auto r = label->gameObject().getComponent<engine::RectTransform>()->worldRect();
                    EXPECT_FALSE(r.x < face.xMax() && face.x < r.xMax())
                        << label->plainText() << " over the button, " << step * 0.1 << " s after the tap";
                }
                if (step == 1) shot(driver, "enchant-gain-flying");
                driver.wait(0.1);
            }
            EXPECT_GT(gains, 0) << "the gain is shown";
        }
        auto held = driver.hold("_levelUpBtnUtil", 1.6);
        ASSERT_TRUE(held.ok) << held.output;
        driver.wait(0.3);
        int after = EnchantLogic::getEnchantLevel(Role::Tanker);
        // One at the press, single levels every 0.1 s from 0.6 s, five a step once held a second.
        EXPECT_GT(after - start, 12);
        EXPECT_EQ(after % 5, 0) << "bulk purchases land on multiples of five";
        shot(driver, "enchant-held");

        ASSERT_TRUE(driver.tap("_autoLevelUpToggle").ok);
        driver.wait(0.2);
        EXPECT_TRUE(EnchantLogic::isAutoLevelUp());
        ASSERT_TRUE(driver.tap("_homeBtn").ok);
        driver.wait(2);
        ASSERT_TRUE(driver.tap("_enchantBtn").ok);
        driver.wait(0.5);
        for (auto role : {Role::MeleeDealer, Role::RangeDealer, Role::Supporter})
            EXPECT_GT(EnchantLogic::getEnchantLevel(role), start) << engine::enumName(role);
        // The stage progress is saved every minute; whatever was saved comes back.
        for (int i = 0; i < 4; ++i) saved[i] = EnchantLogic::getEnchantLevel(EnchantLogic::ENCHANT_TYPE_LIST[i]);
        driver.wait(65);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(EnchantLogic::getEnchantLevel(EnchantLogic::ENCHANT_TYPE_LIST[i]), saved[i]);
        EXPECT_TRUE(EnchantLogic::isAutoLevelUp());
        // The automatic purchase starts again with the in-game loops, once the first stage runs.
        for (int i = 0; i < 50 && !EnchantLogic::isAutoRunning(); ++i) driver.wait(0.2);
        EXPECT_TRUE(EnchantLogic::isAutoRunning());
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The purchase that crosses a fiftieth level shows the large effect, and the gain of the level just bought.
TEST(GearJourney, AnEnchantPastItsFiftiethLevelShowsTheLargeEffect) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 1)) << why;
    ASSERT_TRUE(driver.until("BottomMenu").ok);
    auto tab = tapPast(driver, "_enchantBtn", 0, 20);
    ASSERT_TRUE(tab.ok) << tab.output;
    ASSERT_TRUE(driver.until("Enchant").ok);
    expectNoLesson(driver);
    driver.wait(1);
    PlayerDataSet::getPlayerStageInfo()->setEnchantLevel(Role::Tanker, 50);
    PlayerDataSet::playerResource()->setMana(EnchantLogic::LevelUpCostAt(50) * BBNumber(10));
    auto* slot = driver.find("_tankerSlot");
    ASSERT_TRUE(slot && slot->getComponent<features::SlotEnchant>());
    slot->getComponent<features::SlotEnchant>()->Build();
    ASSERT_TRUE(driver.tap("_levelUpBtnUtil").ok);
    ASSERT_EQ(EnchantLogic::getEnchantLevel(Role::Tanker), 51) << "the slot opened at level 50 buys at once";
    auto* big = driver.find("_level100UpFxObj");
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->activeInHierarchy());
    auto* promote = driver.find("_level100UpTextObj");
    EXPECT_FALSE(promote && promote->activeInHierarchy()) << "the large effect alone";
    auto* gain = driver.find("_levelUpTextObj");
    ASSERT_TRUE(gain && gain->getComponent<engine::Label>());
    EXPECT_EQ(gain->getComponent<engine::Label>()->plainText(), "+6%");
    // The slot's rebuild only arms a fiftieth level's press, it never takes an armed one back: armed at 100, rebuilt
    // at 123, the press at 150 (reached without a rebuild) still buys at once.
    auto& tanker = *slot->getComponent<features::SlotEnchant>();
    PlayerDataSet::getPlayerStageInfo()->setEnchantLevel(Role::Tanker, 100);
    tanker.Build();
    PlayerDataSet::getPlayerStageInfo()->setEnchantLevel(Role::Tanker, 123);
    tanker.Build();
    EXPECT_TRUE(tanker.isPromote) << "armed at 100, not taken back at 123";
    PlayerDataSet::getPlayerStageInfo()->setEnchantLevel(Role::Tanker, 150);
    PlayerDataSet::playerResource()->setMana(EnchantLogic::LevelUpCostAt(150) * BBNumber(10));
    ASSERT_TRUE(driver.tap("_levelUpBtnUtil").ok);
    EXPECT_EQ(EnchantLogic::getEnchantLevel(Role::Tanker), 151) << "the armed press buys at once";
    // The hold is the press listener's: its release alone ends bulk buying, the button's own release event does not
    // end it a second time.
    tanker.lvlUpAmount = 5;
    tanker._levelUpBtnUtil->button().onRelease();
    EXPECT_EQ(tanker.lvlUpAmount, 5);
    tanker._levelUpBtnUtil->gameObject().getComponent<DownListener>()->onPointerUp({});
    EXPECT_EQ(tanker.lvlUpAmount, 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The automatic purchase opens with a guide step that a new player claims from the stage's mission box while the
// enchant tab lies open under it: the switch loses its padlock at once, so that what it shows is what it does.
TEST(GearJourney, TheAutomaticEnchantLosesItsPadlockAsItOpensUnderTheOpenTab) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    EnchantLogic::setAutoLevelUp(false);
    ContentsNews news(driver, {features::ContentsType::AutoEnchant});
    ASSERT_TRUE(news.ready());
    news.before();
    auto tab = tapPast(driver, "_enchantBtn", 0, 20);
    ASSERT_TRUE(tab.ok) << tab.output;
    ASSERT_TRUE(driver.until("Enchant").ok);
    expectNoLesson(driver);
    auto covered = [&] {
        auto* lock = driver.find("_autoLevelUpLockObj");
        return lock && lock->activeInHierarchy();
    };
    EXPECT_TRUE(covered());
    news.opened();
    driver.wait(0.5);
    EXPECT_FALSE(covered()) << "the switch keeps its padlock while the tab is open";
    ASSERT_TRUE(driver.tap("_autoLevelUpToggle").ok);
    driver.wait(0.2);
    EXPECT_TRUE(EnchantLogic::isAutoLevelUp());
    shot(driver, "enchant-auto-opened");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The storehouse's equipment box lists its pieces in their own rows; the not-owned switch leaves out what the
// player has, and the chosen piece comes in its reward popup and is the player's from then on.
TEST(GearJourney, AnEquipmentBoxListsItsPiecesAndGivesTheChosenOne) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 8)) << why;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(openStorehouseBox(driver, foundation::ResultItemTarget::PickEquipment, &why))
        << why << " (the veteran keeps an equipment box)";
    auto* select = UIManager::get<features::PopupResultItemSelect>(UI::Type::ResultItemSelect);
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->_scroll->rowTemplate(), &select->_tempEquipSlot->gameObject())
        << "pieces take the equipment rows";
    EXPECT_EQ(select->_scroll->columns, 2);
    size_t all = select->entries().size();
    ASSERT_GE(all, 1u);
    shot(driver, "gear-box-choose");
    ASSERT_TRUE(driver.tap("_isNoneHaveToggle").ok);
    driver.wait(0.3);
    size_t lacking = select->entries().size();
    EXPECT_LE(lacking, all);
    for (auto& e : select->entries())
        EXPECT_FALSE(EquipmentDataSet::IsOwn(e->get<EquipmentData>("equipmentData"))) << "owned pieces are left out";
    if (lacking == 0) {
        ASSERT_TRUE(driver.tap("_isNoneHaveToggle").ok);
        driver.wait(0.3);
    }
    auto chosen = select->entries().front()->get<EquipmentData>("equipmentData");
    bool ownedBefore = EquipmentDataSet::IsOwn(chosen);
    ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-ResultItem_Select").ok);
    EXPECT_GT(select->CurrentState()->CurrentId, 0) << "the row's choice id";
    ASSERT_TRUE(driver.tap("Popup-ResultItem_Select/_selectBtn").ok);
    // A piece won comes in its own reward popup, new or turned into crest orbs.
    ASSERT_TRUE(driver.until("ResultItemEquipReward").ok);
    driver.wait(1.0);
    shot(driver, "gear-box-reward");
    int newMarks = 0;
    for (auto* label : testing_support::shownLabels(driver.find("Popup-ResultItem_EquipReward")))
        if (label->plainText() == "New") ++newMarks;
    EXPECT_LE(newMarks, 1) << "a new piece is marked new once, on its icon";
    EXPECT_TRUE(EquipmentDataSet::IsOwn(chosen)) << (ownedBefore ? "still" : "now") << " the player's";
    // A stage change behind may cover the screen for a moment and swallow a tap.
    for (int i = 0; i < 10 && UIManager::isActive(UI::Type::ResultItemEquipReward); ++i) {
        tapIn(driver, "_closeBtn", "Popup-ResultItem_EquipReward");
        driver.wait(0.5);
    }
    EXPECT_FALSE(UIManager::isActive(UI::Type::ResultItemEquipReward));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace gear_journey
