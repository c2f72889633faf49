// The information and odds popups around finished features, each opened by the button a player taps: the alchemy,
// enchant and emblem popups, the familiar and pet popups, the ship popups of the hero status, the shop's lesser
// popups, the odds of the boxes of chance sold in the friend shop, and the profile's buff and tag popups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/companions/screens/familiar/PopupFamiliarTranscend.h"
#include "features/companions/screens/pet/PagePetDungeon.h"
#include "features/gear/screens/EquipmentRewardPopups.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace side_screens_journey {

using namespace testing_support;

namespace {

// On the open screen `from`, the button opens `to`; its picture is taken and it is closed again.
void reach(Driver& driver, const std::string& from, const std::string& button, const std::string& to, int k = 0,
           bool keep = false) {
    SCOPED_TRACE(from + " -> " + button + " -> " + to);
    auto tapped = tapOnScreen(driver, from, button, k);
    ASSERT_TRUE(tapped.ok) << tapped.output;
    auto opened = driver.until(to, 10);
    ASSERT_TRUE(opened.ok) << opened.output;
    driver.wait(0.6);
    shot(driver, to);
    if (keep) return;
    UIManager::hide(*engine::enumTryParse<UI::Type>(to));
    driver.wait(0.4);
}

// A popup left by its dimmed background alone: it shows no close mark, and a tap beside its panel closes it.
void leaveBeside(Driver& driver, const std::string& screen) {
    SCOPED_TRACE(screen + ", a tap beside its panel");
    EXPECT_LT(nthOnScreen(driver, screen, "_closeBtn"), 0) << "a close mark the popup has none of";
    auto beside = tapBeside(driver, screen);
    ASSERT_TRUE(beside.ok) << beside.output;
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(*engine::enumTryParse<UI::Type>(screen)));
}

void signIn(Driver& driver) {
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 2)) << why;
    ASSERT_TRUE(driver.until("BottomMenu").ok);
}

Driver::Result tapHeroCard(Driver& driver, int heroId) {
    // A stage change's cover ignores taps; a player waits for it to lift.
    for (int i = 0; i < 60 && foundation::LoadingManager::GetNowLoading(); ++i) driver.wait(0.1);
    for (int nth = 0; nth < 200; ++nth) {
        auto* o = driver.find("Page-HeroList/_thisBtn", nth);
        if (!o) break;
        for (auto* p = o; p; p = p->parent())
            if (auto* card = p->getComponent<features::SlotHeroCard>()) {
                if (card->heroId() == heroId) return driver.tap("Page-HeroList/_thisBtn", nth);
                break;
            }
    }
    return {false, "hero " + std::to_string(heroId) + " is not in the visible list"};
}

TEST(SideScreensJourney, GearPopupsOpenFromTheirButtons) {
    Driver driver(veteranAtTitle());
    signIn(driver);
    auto alchemy = tapPast(driver, "_alchemyBtn", 0, 20);
    ASSERT_TRUE(alchemy.ok) << alchemy.output;
    ASSERT_TRUE(driver.until("Alchemy").ok);
    passTutorial(driver, 1.2, 0.3);
    reach(driver, "Alchemy", "_rateBtn", "AlchemyRate");
    reach(driver, "Alchemy", "_refreshBtn", "AlchemyRefresh", 0, true);
    // The refresh popup leaves by its close button or a tap beside its panel, and has no cancel button besides.
    EXPECT_FALSE(driver.tap("Popup-Alchemy_Refresh/_cancelBtn").ok) << "no cancel button";
    ASSERT_TRUE(driver.tap("Popup-Alchemy_Refresh/_closeBtn").ok);
    driver.wait(0.4);
    EXPECT_FALSE(UIManager::isActive(UI::Type::AlchemyRefresh));
    reach(driver, "Alchemy", "_refreshBtn", "AlchemyRefresh", 0, true);
    ASSERT_TRUE(driver.tap("Popup-Alchemy_Refresh/_dimBtn").ok);
    driver.wait(0.4);
    EXPECT_FALSE(UIManager::isActive(UI::Type::AlchemyRefresh));
    reach(driver, "Alchemy", "_infoBtn", "AlchemyEquipInfo");
    UIManager::hide(UI::Type::Alchemy);
    driver.wait(0.5);

    auto enchant = tapPast(driver, "_enchantBtn", 0, 20);
    ASSERT_TRUE(enchant.ok) << enchant.output;
    ASSERT_TRUE(driver.until("Enchant").ok);
    passTutorial(driver, 1.2, 0.3);
    reach(driver, "Enchant", "_infoBtn", "EnchantInfo");
    UIManager::hide(UI::Type::Enchant);
    driver.wait(0.5);

    // Hero 3 wears an emblem; hero 4 is awakened enough to craft one.
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    auto card = tapHeroCard(driver, 3);
    ASSERT_TRUE(card.ok) << card.output;
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    passTutorial(driver, 1.2, 0.3);
    // The level tab shows what the hero wears: its emblem and its weapon tell what they give.
    reach(driver, "HeroInfo", "_emblemSlot/_thisBtn", "EmblemToastInfo");
    reach(driver, "HeroInfo", "_weaponBtn", "HeroInfoToastEquip");
    ASSERT_TRUE(tapOnScreen(driver, "HeroInfo", "_equipmentToggle").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "HeroInfo", "_emblemSlot/_thisBtn").ok);
    ASSERT_TRUE(driver.until("Emblem").ok);
    driver.wait(0.5);
    reach(driver, "Emblem", "_reinforceInfoBtn", "EmblemReinforceInfo");
    reach(driver, "Emblem", "_crestInfoBtn", "EmblemCrestInfo");
    UIManager::hide(UI::Type::Emblem);
    driver.wait(0.4);
    // Hero 3 owns weapons of tier 3 and an accessory of tier 1: the first tier's list shows the accessory.
    bool piece = false;
    for (int k = 0; k < 12 && !piece; ++k) {
        if (!tapOnScreen(driver, "HeroInfo", "_equipmentSlotList/_thisBtn", k).ok) break;
        piece = driver.until("EquipInfo", 1).ok;
    }
    ASSERT_TRUE(piece) << "a piece of hero 3's equipment opens its popup";
    passTutorial(driver, 1.2, 0.3);
    reach(driver, "EquipInfo", "_crestRateBtn", "EquipCrestRate");
    UIManager::hide(UI::Type::EquipInfo);
    UIManager::hide(UI::Type::HeroInfo);
    for (int i = 0; i < 20 && UIManager::isActive(UI::Type::HeroInfo); ++i) driver.wait(0.1);
    driver.wait(0.5);
    card = tapHeroCard(driver, 4);
    ASSERT_TRUE(card.ok) << card.output;
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.8);
    passTutorial(driver, 1.2, 0.3);
    auto tab = tapOnScreen(driver, "HeroInfo", "_equipmentToggle");
    ASSERT_TRUE(tab.ok) << tab.output;
    driver.wait(0.5);
    reach(driver, "HeroInfo", "_emblemSlot/_thisBtn", "EmblemCraft");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The party editor opens the familiars and the pet; their information popups open from their buttons.
TEST(SideScreensJourney, FamiliarAndPetPopupsOpenFromTheirButtons) {
    Driver driver(veteranAtTitle());
    signIn(driver);
    auto party = tapPast(driver, "_partyBtn", 0, 20);
    ASSERT_TRUE(party.ok) << party.output;
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    driver.wait(1);
    for (int i = 0; i < 30 && driver.find("_nextBtn"); ++i) {
        driver.tap("_nextBtn");
        driver.wait(0.5);
    }
    ASSERT_TRUE(tapOnScreen(driver, "PartyEdit", "_familiarBtn").ok);
    ASSERT_TRUE(driver.until("FamiliarList").ok);
    driver.wait(0.5);
    reach(driver, "FamiliarList", "_infoBtn", "FamiliarCarryingEffect", 0, true);
    leaveBeside(driver, "FamiliarCarryingEffect");
    // The first row is familiar 1, at the last grade.
    ASSERT_TRUE(tapOnScreen(driver, "FamiliarList", "_btn").ok);
    ASSERT_TRUE(driver.until("FamiliarInfo").ok);
    driver.wait(0.5);
    reach(driver, "FamiliarInfo", "_tierEffectBtn", "FamiliarEffectList", 0, true);
    leaveBeside(driver, "FamiliarEffectList");
    reach(driver, "FamiliarInfo", "_evolutionInfoBtn", "FamiliarEvolutionInfo", 0, true);
    leaveBeside(driver, "FamiliarEvolutionInfo");
    reach(driver, "FamiliarInfo", "_transcendInfoBtn", "FamiliarTranscendInfo", 0, true);
    leaveBeside(driver, "FamiliarTranscendInfo");
    reach(driver, "FamiliarInfo", "_carryingEffectBtn", "FamiliarCarryingEffect", 0, true);
    leaveBeside(driver, "FamiliarCarryingEffect");
    reach(driver, "FamiliarInfo", "_evolutionBtn", "FamiliarTranscend", 0, true);
    {
        // Each effect shows its icon of the familiar atlas.
        auto* transcend = UIManager::get<features::PopupFamiliarTranscend>(UI::Type::FamiliarTranscend);
        ASSERT_NE(transcend, nullptr);
        int shown = 0;
        for (size_t i = 0; i < transcend->_slotFamiliarTranscendEffectList.size(); ++i) {
            auto& row = transcend->_slotFamiliarTranscendEffectList[static_cast<long long>(i)];
            auto* slot = row.getComponent<features::SlotFamiliarTranscendEffect>();
            if (!slot || !row.activeSelf()) continue;
            auto shownIcon = slot->_iconImg->sprite();
            ASSERT_NE(shownIcon, nullptr) << "row " << i;
            EXPECT_TRUE(shownIcon->name.starts_with("icon_familiar_transcend_effect_")) << shownIcon->name;
            EXPECT_EQ(ResourceManager::getSpriteFromAtlas(AtlasName::FAMILIAR, shownIcon->name), shownIcon)
                << shownIcon->name;
            ++shown;
        }
        EXPECT_EQ(shown, 3);
    }
    leaveBeside(driver, "FamiliarTranscend");
    UIManager::hide(UI::Type::FamiliarInfo);
    driver.wait(0.5);
    reach(driver, "FamiliarList", "_exchangeBtn", "PopupFamiliarExchange", 0, true);
    leaveBeside(driver, "PopupFamiliarExchange");
    leaveBeside(driver, "FamiliarList");

    ASSERT_TRUE(tapOnScreen(driver, "PartyEdit", "_petBtn").ok);
    ASSERT_TRUE(driver.until("PetInfo").ok);
    driver.wait(0.5);
    reach(driver, "PetInfo", "_effectInfoBtn", "PetSubInfo", 0, true);
    leaveBeside(driver, "PetSubInfo");
    // The packages are on the shop's tab.
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_shopToggle").ok);
    driver.wait(0.3);
    reach(driver, "PetInfo", "_petPackageBtn", "PetPackage", 0, true);
    auto* packages = UIManager::get<features::PopupPetPackage>(UI::Type::PetPackage);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->slotCount(), 3u) << "the three steps of the pet's chain";
    {
        // A step shows its rewards and its price on the buy button; no title, purchases left or time of its own.
        auto rows = packages->gameObject().getComponentsInChildren<features::SlotPetPackage>();
        EXPECT_EQ(rows.size(), 3u);
        for (auto* row : rows)
            for (auto* label : row->gameObject().getComponentsInChildren<engine::Label>()) {
                auto& o = label->gameObject();
                bool part =
                    o.isChildOf(row->_buyBtn->gameObject()) || o.getComponentInParent<features::SlotResultRewardBtn>();
                EXPECT_TRUE(part || label->plainText().empty())
                    << "a step shows \"" << label->plainText() << "\" at " << o.path();
            }
    }
    // With fewer purchase tokens than the price, the first step is bought through the shop's own purchase.
    int tokens = features::PlayerDataSet::playerResource()->purchase_token;
    features::PlayerDataSet::playerResource()->purchase_token = 0;
    ASSERT_TRUE(tapOnScreen(driver, "PetPackage", "_buyBtn").ok);
    ASSERT_TRUE(driver.until("ShopInAppPurchasePackage").ok);
    driver.wait(0.5);
    UIManager::hide(UI::Type::ShopInAppPurchasePackage);
    features::PlayerDataSet::playerResource()->purchase_token = tokens;
    driver.wait(0.4);
    // With the tokens the price asks for, the step is bought with them at once: no question comes first.
    takeRequestsOf(driver, "");
    ASSERT_TRUE(tapOnScreen(driver, "PetPackage", "_buyBtn").ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup)) << "no confirmation before the purchase";
    ASSERT_TRUE(closeRewards(driver));
    EXPECT_EQ(takeRequestsOf(driver, "in_app/buy_in_app/ambrisk/purchase_token"), 1);
    EXPECT_LT(features::PlayerDataSet::playerResource()->purchase_token, tokens);
    UIManager::hide(UI::Type::PetPackage);
    driver.wait(0.4);
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_infoToggle").ok);
    driver.wait(0.3);
    // Two levels make the pet's first ascension, whose stars the grade grid explains.
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_levelUpBtn").ok);
    driver.wait(1);
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_levelUpBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(1);
    reach(driver, "PetInfo", "_petGradeGridBtn", "PopupPetAscendValue", 0, true);
    leaveBeside(driver, "PopupPetAscendValue");
    UIManager::HideAllPopup();
    UIManager::hide(UI::Type::PartyEdit);
    driver.wait(0.5);

    ASSERT_NO_FATAL_FAILURE(throughWastelandChoice(driver, "_petDungeonBtn/_thisBtn", "PetDungeon"));
    reach(driver, "PetDungeon", "_rewardBtn", "PetDungeonReward");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The hero status shows what the ship adds; the component room explains a component, offers the swap of a drawn
// one for the kept one, and lists the undecided draws.
TEST(SideScreensJourney, ShipPopupsOpenFromTheirButtons) {
    Driver driver(veteranAtTitle());
    signIn(driver);
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapHeroCard(driver, 3).ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    passTutorial(driver, 1.2, 0.3);
    reach(driver, "HeroInfo", "_infoBtn", "HeroInfoStatus", 0, true);
    reach(driver, "HeroInfoStatus", "_corvaneStatBtn", "HeroInfoCorvaneStatus");
    reach(driver, "HeroInfoStatus", "_corvaneAtkInfoBtn", "HeroInfoCorvaneAtk", 0, true);
    auto sum = [&] {
        auto* o = driver.find("Popup-HeroInfo_CorvaneATK/_sumValueText");
        auto* l = o ? o->getComponent<engine::Label>() : nullptr;
        return l ? l->text() : std::string("(no sum shown)");
    };
    EXPECT_NE(sum(), "") << "the status's hero has its ship ATK summed";
    EXPECT_NE(sum(), "(no sum shown)");
    reach(driver, "HeroInfoCorvaneAtk", "_infoBtn", "ToastInfoCorvaneATK");
    UIManager::HideAllPopup();
    driver.wait(0.5);
    // Opened with no hero, the popup has no one to sum up rather than someone else.
    UIManager::show(UI::Type::HeroInfoCorvaneAtk);
    ASSERT_TRUE(driver.until("HeroInfoCorvaneAtk", 5).ok);
    driver.wait(0.6);
    EXPECT_EQ(sum(), "");
    UIManager::HideAllPopup();
    UIManager::hide(UI::Type::HeroInfo);
    UIManager::hide(UI::Type::HeroListPage);
    driver.wait(0.5);

    ASSERT_TRUE(driver.open("CorvaneComponent").ok);
    driver.wait(1);
    passTutorial(driver, 1.2, 0.3);
    bool info = false;
    for (int k = 0; k < 12 && !info; ++k) {
        if (!tapOnScreen(driver, "CorvaneComponent", "_thisBtn", k).ok) break;
        info = driver.until("CorvaneComponentInfo", 1).ok;
    }
    ASSERT_TRUE(info) << "a kept component explains itself";
    driver.wait(0.5);
    shot(driver, "CorvaneComponentInfo");
    UIManager::hide(UI::Type::CorvaneComponentInfo);
    driver.wait(0.4);
    // Draws are kept until one comes of a kind already kept, which offers the swap.
    bool change = false;
    for (int i = 0; i < 8 && !change; ++i) {
        ASSERT_TRUE(tapOnScreen(driver, "CorvaneComponent", "_pickBtn").ok);
        driver.wait(1);
        change = UIManager::isActive(UI::Type::CorvaneComponentChange);
        if (!change && UIManager::isActive(UI::Type::CorvaneComponentGet)) {
            ASSERT_TRUE(driver.tap("_selectBtn").ok);
            driver.wait(1);
        }
    }
    ASSERT_TRUE(change) << "a draw of a kind already kept";
    shot(driver, "CorvaneComponentChange");
    UIManager::hide(UI::Type::CorvaneComponentChange);
    driver.wait(0.5);
    reach(driver, "CorvaneComponent", "_pickBtn", "CorvaneComponentInventory");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The friend shop sells boxes of chance: a tap on each reward shows its odds, on a plain one what it is. A daily
// row's allowance bounds how many are bought at once.
TEST(SideScreensJourney, ShopRewardsShowTheirOddsAndAllowance) {
    Driver driver(veteranAtTitle());
    signIn(driver);
    auto shop = tapPast(driver, "_shopTokenBtn", 0, 20);
    ASSERT_TRUE(shop.ok) << shop.output;
    ASSERT_TRUE(driver.until("ShopToken").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "ShopToken", "_friendTab").ok);
    driver.wait(0.5);
    std::set<std::string> seen;
    const char* popups[] = {"ResultItemRateHero",  "ResultItemRateEnum", "ResultItemRateFamiliar",
                            "ResultItemRateEquip", "RewardInfo",         "ResultItemSelect"};
    for (int k = 0; k < 6; ++k) {
        auto tapped = tapOnScreen(driver, "ShopToken", "_slotReward/_thisBtn", k);
        ASSERT_TRUE(tapped.ok) << tapped.output;
        driver.wait(0.8);
        for (auto* p : popups)
            if (UIManager::isActive(*engine::enumTryParse<UI::Type>(p))) {
                seen.insert(p);
                shot(driver, p);
            }
        // A familiar box lists every familiar of the table alike, one in four.
        if (auto* odds = UIManager::get<features::PopupResultItemRateFamiliar>(UI::Type::ResultItemRateFamiliar);
            odds && UIManager::isActive(UI::Type::ResultItemRateFamiliar)) {
            EXPECT_EQ(odds->shownFamiliars(), (std::vector<int>{1, 2, 3, 4}));
            EXPECT_FLOAT_EQ(features::PopupResultItemRateFamiliar::ShareOfBox(), 0.25f);
        }
        UIManager::HideAllPopup();
        driver.wait(0.4);
    }
    for (auto* p :
         {"ResultItemRateHero", "ResultItemRateEnum", "ResultItemRateFamiliar", "ResultItemRateEquip", "RewardInfo"})
        EXPECT_TRUE(seen.count(p)) << p;

    // Essence, three a day: the popup allows three and buys them in one request.
    int64_t essence = features::PlayerDataSet::playerResource()->essence;
    ASSERT_TRUE(tapOnScreen(driver, "ShopToken", "_buyBtn").ok);
    ASSERT_TRUE(driver.until("MultiPayItem").ok);
    driver.wait(0.5);
    auto* pay = UIManager::get<features::PopupMultiPayItem>(UI::Type::MultiPayItem);
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->maxCount(), 3);
    ASSERT_TRUE(tapOnScreen(driver, "MultiPayItem", "_upBtn").ok);
    ASSERT_TRUE(tapOnScreen(driver, "MultiPayItem", "_upBtn").ok);
    ASSERT_TRUE(tapOnScreen(driver, "MultiPayItem", "_upBtn").ok);
    EXPECT_EQ(pay->currentCount(), 3) << "no more than the allowance";
    shot(driver, "MultiPayItem-token");
    ASSERT_TRUE(tapOnScreen(driver, "MultiPayItem", "_buyBtn").ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPayItem));
    EXPECT_EQ(features::PlayerDataSet::playerResource()->essence, essence + 300);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The equipment box of the storehouse gives a whole piece, which its own reward popup shows by name.
TEST(SideScreensJourney, AnEquipmentBoxShowsThePieceItGave) {
    Driver driver(veteranAtTitle());
    signIn(driver);
    std::string why;
    ASSERT_TRUE(openStorehouseBox(driver, foundation::ResultItemTarget::PickEquipment, &why)) << why;
    ASSERT_TRUE(tapOnScreen(driver, "ResultItemSelect", "_thisBtn").ok);
    ASSERT_TRUE(tapOnScreen(driver, "ResultItemSelect", "_selectBtn").ok);
    ASSERT_TRUE(driver.until("ResultItemEquipReward").ok);
    driver.wait(1);
    shot(driver, "ResultItemEquipReward");
    auto* popup = UIManager::get<features::PopupResultItemEquipReward>(UI::Type::ResultItemEquipReward);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->_nameText->text().empty()) << "the popup names the piece";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The stage's buff button, the profile's buff and tag popups, the quick earning's count popup.
TEST(SideScreensJourney, PlayerPopupsOpenFromTheirButtons) {
    Driver driver(veteranAtTitle());
    signIn(driver);
    auto buff = tapPast(driver, "_playerBuffBtn", 0, 20);
    ASSERT_TRUE(buff.ok) << buff.output;
    ASSERT_TRUE(driver.until("PlayerBuff").ok);
    driver.wait(0.5);
    shot(driver, "PlayerBuff");
    UIManager::HideAllPopup();
    driver.wait(0.5);

    auto room = tapPast(driver, "_captainRoomBtn", 0, 20);
    ASSERT_TRUE(room.ok) << room.output;
    ASSERT_TRUE(driver.until("UserInfoPopup").ok);
    driver.wait(0.5);
    reach(driver, "UserInfoPopup", "_buffBtn", "UserInfoBuff");
    reach(driver, "UserInfoPopup", "_editBtn", "UserInfoEdit", 0, true);
    reach(driver, "UserInfoEdit", "_tagBtn", "UserInfoTag");
    UIManager::HideAllPopup();
    driver.wait(0.5);

    // A captain level reset for cash gives back its magicite, which the reward list shows.
    ASSERT_TRUE(driver.open("CaptainInfo").ok);
    driver.wait(1);
    passTutorial(driver, 1.2, 0.3);
    ASSERT_TRUE(tapOnScreen(driver, "CaptainInfo", "_resetBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopupPay").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "CommonPopupPay", "_confirmBtn").ok);
    ASSERT_TRUE(driver.until("RewardList").ok) << "the refunded magicite";
    driver.wait(1);
    shot(driver, "captain-reset-refund");
    UIManager::HideAllPopup();
    UIManager::hide(UI::Type::CaptainInfo);
    driver.wait(0.5);

    ASSERT_TRUE(driver.open("PopupIdleRewardBase").ok);
    driver.wait(0.5);
    reach(driver, "PopupIdleRewardBase", "_getNowBtn", "PopupIdleRewardBaseGetNow", 0, true);
    reach(driver, "PopupIdleRewardBaseGetNow", "_getBtn", "MultiPay");
    UIManager::HideAllPopup();
    driver.wait(0.5);

    auto heroes = tapPast(driver, "_tarrantBtn", 0, 20);
    ASSERT_TRUE(heroes.ok) << heroes.output;
    ASSERT_TRUE(driver.until("HeroList").ok);
    driver.wait(0.5);
    passTutorial(driver, 1.2, 0.3);
    reach(driver, "HeroList", "_shopBtn", "ShopInAppSkin");
    UIManager::HideAllPopup();
    driver.wait(0.5);

    // The package tab: a package's banner tells what it holds.
    auto inapp = tapPast(driver, "_inappBtn", 0, 20);
    ASSERT_TRUE(inapp.ok) << inapp.output;
    ASSERT_TRUE(driver.until("ShopInApp").ok);
    driver.wait(1);
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "ShopInApp", "_packageTab").ok);
    driver.wait(0.5);
    bool package = false;
    for (int k = 0; k < 8 && !package; ++k) {
        if (!tapOnScreen(driver, "ShopInApp", "_infoBtn", k).ok) break;
        package = driver.until("ShopInAppPurchasePackage", 1).ok;
        if (!package) UIManager::HideAllPopup();
    }
    ASSERT_TRUE(package) << "a package's banner opens what it holds";
    driver.wait(0.5);
    shot(driver, "ShopInAppPurchasePackage");
    UIManager::HideAllPopup();
    UIManager::hide(UI::Type::ShopInApp);
    driver.wait(0.5);

    // The spending campaign: its daily prize, not yet earned, tells how it is earned.
    ASSERT_TRUE(driver.open("PopupMoneySpent").ok);
    driver.wait(1);
    reach(driver, "PopupMoneySpent", "Btn_prize", "PopupMoneyInfo");
    UIManager::HideAllPopup();
    driver.wait(0.5);

    ASSERT_TRUE(driver.open("ShopInAppMileage").ok);
    driver.wait(0.5);
    reach(driver, "ShopInAppMileage", "_rouletteBtn", "MileageRoulette", 0, true);
    reach(driver, "MileageRoulette", "_rateBtn", "MileageRouletteRate");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace side_screens_journey
