// What goes wrong in the shop and at recruitment leaves the game playable and loses nothing: a refused or dropped
// purchase changes no currency and can be tried again, a double tap buys once, a failed catalogue reload does not
// stop the suggestions, a sold-out offer opened from its info button is refused before payment, a closed timed skin
// suggestion lets the next ones come, a timed suggestion's shop button opens the shop, a home suggestion's shop button
// has the rest noted as seen at once, a timed suggestion whose catalogue comes late or is refused lets the next come on
// the main stage, a late banner stays off a recycled slot, a premium countdown keeps counting from its reply, a pull
// that the server refuses keeps the tickets, and a reveal without its timelines, or one that no result page follows,
// gives the screens back.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/animation/Timeline.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/screens/recruit/GachaDirection.h"
#include "features/rewards/screens/recruit/PageGacha.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "features/shop/screens/inapp/PopupNewInAppInducePurchase.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "features/shop/screens/inapp/SlotShopInAppPackageVer3.h"
#include "foundation/core/Lock.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "journeys/ShopSteps.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace shop_and_recruit_faults_journey {

using namespace features;
using namespace testing_support;
using foundation::LoadingManager;
using foundation::LoadingType;

namespace {

int tokens() { return PlayerDataSet::playerResource()->purchase_token; }
int cash() { return PlayerDataSet::playerCash()->totalCash(); }
int tickets() { return PlayerDataSet::playerResource()->gacha_ticket; }

}  // namespace

// A purchase the server refuses, then one whose connection drops: each shows its error, changes no currency and
// leaves the pack on sale; the next try buys it once, even when its yes is tapped twice.
TEST(ShopAndRecruitFaultsJourney, ARefusedOrDroppedPurchaseChangesNothingAndTheNextBuysOnce) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 2)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(openShopTab(driver, "_cashTab"));
    int t0 = tokens(), c0 = cash();
    for (int status : {406, 0}) {
        SCOPED_TRACE(status);
        ASSERT_TRUE(askForPack(driver, 101));
        driver.fail("in_app/buy_in_app/ambrisk/purchase_token", status);
        ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-Common").ok);
        driver.wait(1);
        EXPECT_TRUE(closeErrorPopup(driver)) << "the failure is told";
        EXPECT_EQ(tokens(), t0);
        EXPECT_EQ(cash(), c0);
        EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the server cover lifts";
        closePopups(driver, 0.6);
    }
    takeRequestsOf(driver, "");
    ASSERT_TRUE(askForPack(driver, 101));
    int yes = nthIn(driver, "_yesBtn", "Popup-Common");
    ASSERT_GE(yes, 0);
    ASSERT_TRUE(driver.tap("_yesBtn", yes).ok);
    driver.tap("_yesBtn", yes);  // a second tap on the same spot
    ASSERT_TRUE(collectTheMail(driver));
    EXPECT_EQ(takeRequestsOf(driver, "in_app/buy_in_app/ambrisk/purchase_token"), 1) << "one purchase";
    EXPECT_LT(tokens(), t0);
    EXPECT_GT(cash(), c0);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A suggestion whose catalogue reload fails: the suggestion sequence is not held busy, the failure is told, and
// the shop still opens from its button.
TEST(ShopAndRecruitFaultsJourney, AFailedCatalogueReloadDoesNotStopTheSuggestions) {
    Driver driver(returningAtTitle());
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    driver.fail("in_app/page", 500);
    bool told = false;
    for (int i = 0; i < 300 && !told; ++i) {
        driver.wait(0.1);
        // The guild war's presentation comes first in the home's chain; the suggestions follow its close.
        if (UIManager::isActive(UI::Type::GVGPackage)) tapOnScreen(driver, "GVGPackage", "_dimBtn");
        told = UIManager::isActive(UI::Type::SystemPopup);
    }
    ASSERT_TRUE(told) << "the failed reload is told";
    EXPECT_TRUE(closeErrorPopup(driver));
    for (int i = 0; i < 100 && foundation::Lock::onLock(foundation::LockKey::InAppFlow); ++i) {
        driver.wait(0.2);
        // The suggestions that follow come as usual; the player closes each.
        if (UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin))
            tapIn(driver, "_closeBtn", "Popup-CostumePurchase");
        else if (UIManager::isActive(UI::Type::ShopInAppInducePurchase))
            tapIn(driver, "_closeBtn", "Popup-Induce_Purchase_new");
    }
    EXPECT_FALSE(foundation::Lock::onLock(foundation::LockKey::InAppFlow)) << "the sequence is not held busy";
    closePopups(driver, 2);
    ASSERT_TRUE(tapPast(driver, "_inappBtn").ok);
    EXPECT_TRUE(driver.until("ShopInApp", 30).ok) << "the shop still opens";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A package bought to its limit, opened again from its info button: the popup's buy is refused on the client with
// "no purchases left", and nothing is sent for payment.
TEST(ShopAndRecruitFaultsJourney, ASoldOutOfferOpenedFromItsInfoButtonIsRefusedBeforePayment) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 2)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(openShopTab(driver, "_packageTab"));
    auto newbie = [](SlotShopInAppPackageVer3& s) { return s.entry() && s.entry()->id == 202; };
    ASSERT_TRUE(buyPackage(driver, 202));
    ASSERT_FALSE(InAppDataSet::IsRemainBuyCount(*InAppDataSet::GetInAppModel(202)));
    closePopups(driver, 1);
    takeRequestsOf(driver, "");
    int info = nthWhere<SlotShopInAppPackageVer3>(driver, "_infoBtn", newbie);
    ASSERT_GE(info, 0);
    ASSERT_TRUE(driver.tap("_infoBtn", info).ok);
    ASSERT_TRUE(driver.until("ShopInAppPurchasePackage").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_buyBtn", "Popup-Shop_PurchasePackage").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup)) << "no payment question";
    EXPECT_EQ(takeRequestsOf(driver, "in_app/buy_in_app/ambrisk/purchase_token"), 0);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A timed skin suggestion holds the other timed ones back while it is up; closed, it lets them come again, as the
// general suggestion popup does.
TEST(ShopAndRecruitFaultsJourney, AClosedTimedSkinSuggestionLetsTheNextOnesCome) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    closePopups(driver, 1);
    auto skin = InAppDataSet::GetInAppModel(206);
    ASSERT_TRUE(skin && skin->shopInAppProductModel());
    ASSERT_EQ(skin->shopInAppProductModel()->productType, InAppProductType::Skin);
    // What a timed suggestion does as it opens: the next ones wait.
    InAppLogic::changeIsAbleInduce(false);
    UIManager::show(UI::Type::ShopInAppInducePurchaseSkin,
                    PopupNewInAppInducePurchaseSkin::MakeParam(206, nullptr, nullptr, true));
    ASSERT_TRUE(driver.until("ShopInAppInducePurchaseSkin").ok);
    driver.wait(0.8);
    ASSERT_FALSE(InAppLogic::IsAbleInduce()) << "the others wait while it is up";
    ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-CostumePurchase").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin));
    EXPECT_TRUE(InAppLogic::IsAbleInduce()) << "closed, it lets the next timed suggestions come";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The stage's timed suggestion comes on its own, with no sequence after it to open the shop: its shop button opens
// the shop at once, on the offer's tab.
TEST(ShopAndRecruitFaultsJourney, ATimedSuggestionsShopButtonOpensTheShopOnItsTab) {
    Driver driver(returningAtTitle());
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    // The login's own suggestions and popups come first; the player closes each.
    PopupNewInAppInducePurchase* timed = nullptr;
    for (int i = 0; i < 1500 && !timed; ++i) {
        driver.wait(0.1);
        if (UIManager::isActive(UI::Type::ShopInAppInducePurchase)) {
            auto* popup = UIManager::get<PopupNewInAppInducePurchase>(UI::Type::ShopInAppInducePurchase);
            if (popup && popup->isSpecialInduce()) {
                timed = popup;
                break;
            }
            driver.wait(0.5);
            tapIn(driver, "_closeBtn", "Popup-Induce_Purchase_new");
        } else if (UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin)) {
            driver.wait(0.5);
            tapIn(driver, "_closeBtn", "Popup-CostumePurchase");
        } else if (UIManager::IsLayerActive(UI::Layer::Popup)) {
            // Another popup: closed with the back key once nothing is coming up over it.
            driver.wait(0.6);
            bool suggestion = UIManager::isActive(UI::Type::ShopInAppInducePurchase) ||
                              UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin);
            if (!suggestion && !foundation::LoadingManager::GetNowLoading(LoadingType::Server)) driver.back();
        }
    }
    ASSERT_TRUE(timed && timed->entry()) << "the timed suggestion came";
    EXPECT_FALSE(foundation::Lock::onLock(foundation::LockKey::InAppFlow)) << "no sequence is running";
    ShopInAppType offered = timed->entry()->shopType;
    driver.wait(0.8);
    std::string shopName = nthIn(driver, "_shopBtn1", "Popup-Induce_Purchase_new") >= 0 ? "_shopBtn1" : "_shopBtn2";
    ASSERT_TRUE(tapIn(driver, shopName, "Popup-Induce_Purchase_new").ok);
    auto shown = driver.until("ShopInApp", 10);
    ASSERT_TRUE(shown.ok) << "the shop opens from the timed suggestion: " << shown.output;
    driver.wait(0.5);
    auto* page = UIManager::get<PageShopInAppVer3>(UI::Type::ShopInApp);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shopType(), offered) << "on the offer's tab";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The home screen's suggestion whose shop button is pressed: the suggestions still due after it are only noted as
// seen, all at once, none waiting for another's reply, and the shop then opens on the pressed offer's tab.
TEST(ShopAndRecruitFaultsJourney, AfterASuggestionsShopButtonTheRestAreNotedAsSeenAtOnce) {
    Driver driver(returningAtTitle());
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    PopupNewInAppInducePurchase* first = nullptr;
    for (int i = 0; i < 600 && !first; ++i) {
        driver.wait(0.1);
        if (UIManager::isActive(UI::Type::GVGPackage)) tapOnScreen(driver, "GVGPackage", "_dimBtn");
        if (UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin)) {
            driver.wait(0.5);
            tapIn(driver, "_closeBtn", "Popup-CostumePurchase");
        }
        if (UIManager::isActive(UI::Type::ShopInAppInducePurchase))
            first = UIManager::get<PopupNewInAppInducePurchase>(UI::Type::ShopInAppInducePurchase);
    }
    ASSERT_TRUE(first && first->entry()) << "a home suggestion opens";
    ASSERT_FALSE(first->isSpecialInduce());
    // The suggestions still due after this one, in the sequence's order.
    auto all = InAppDataSet::GetAllInAppModelList();
    auto at = std::find(all.begin(), all.end(), first->entry());
    ASSERT_NE(at, all.end());
    int due = static_cast<int>(
        std::count_if(std::next(at), all.end(), [](auto& e) { return e->isAvailable() && e->isInducePopup(); }));
    ASSERT_GE(due, 2) << "the sample offers enough suggestions to tell the two orders apart";
    ShopInAppType offered = first->entry()->shopType;
    driver.wait(0.8);
    takeRequestsOf(driver, "");
    // The popup's own note comes a second late; the first silent note would hold any that waited on it.
    driver.delay("in_app/view_popup", 1.0);
    std::string shopName = nthIn(driver, "_shopBtn1", "Popup-Induce_Purchase_new") >= 0 ? "_shopBtn1" : "_shopBtn2";
    ASSERT_TRUE(tapIn(driver, shopName, "Popup-Induce_Purchase_new").ok);
    driver.wait(0.3);
    driver.delay("in_app/view_popup", 3.0);
    driver.wait(2.0);
    EXPECT_EQ(takeRequestsOf(driver, "in_app/view_popup"), 1 + due) << "the popup's note, then every other at once";
    ASSERT_TRUE(driver.until("ShopInApp", 10).ok);
    driver.wait(0.5);
    auto* page = UIManager::get<PageShopInAppVer3>(UI::Type::ShopInApp);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shopType(), offered) << "on the pressed offer's tab";
    driver.wait(3.0);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A timed suggestion whose catalogue comes after its overlay gave up, with the player gone on to the hero list
// meanwhile, opens nothing there; one whose catalogue is refused tells it. Either way the next timed one still
// comes, once no page covers the main stage.
TEST(ShopAndRecruitFaultsJourney, ATimedSuggestionsLateOrRefusedCatalogueLetsTheNextComeOnTheMainStage) {
    for (bool late : {true, false}) {
        SCOPED_TRACE(late ? "answered late" : "refused");
        TempFolder dir("timed-late-journey");
        auto options = returningAtTitle();
        options.dataDir = dir.path().string();
        // The offer's window has just opened: its first showing is eight hours away.
        options.beforeBoot = [](sandbox::Sandbox& servers) {
            auto account = servers.makeAccount("returning");
            for (auto& row : account["inapp_user"].as_array()) {
                auto& user = row.as_object();
                user["start_at"] = sandbox::intAt(user, "start_at") + 8 * 3600;
            }
            servers.saveAccount("returning", account);
        };
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
        auto suggestionUp = [] {
            return UIManager::isActive(UI::Type::ShopInAppInducePurchase) ||
                   UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin);
        };
        // The login's own suggestions and popups, closed one by one, until the home screen is quiet.
        for (int quiet = 0, i = 0; i < 1500 && quiet < 30; ++i) {
            driver.wait(0.1);
            bool busy = foundation::Lock::onLock(foundation::LockKey::InAppFlow) || !InAppLogic::IsAbleInduce() ||
                        UIManager::IsLayerActive(UI::Layer::Popup);
            quiet = busy ? 0 : quiet + 1;
            if (UIManager::isActive(UI::Type::ShopInAppInducePurchase)) {
                driver.wait(0.5);
                tapIn(driver, "_closeBtn", "Popup-Induce_Purchase_new");
            } else if (UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin)) {
                driver.wait(0.5);
                tapIn(driver, "_closeBtn", "Popup-CostumePurchase");
            } else if (UIManager::IsLayerActive(UI::Layer::Popup)) {
                driver.wait(0.6);
                if (!suggestionUp() && !LoadingManager::GetNowLoading(LoadingType::Server)) driver.back();
            }
        }
        ASSERT_TRUE(InAppLogic::IsAbleInduce()) << "the home screen's suggestions are done";
        ASSERT_FALSE(suggestionUp());
        // Eight hours on, the main stage offers the timed suggestion; its catalogue comes late, or is refused.
        if (late) {
            driver.delay("in_app/page", 20);
            driver.clock(8 * 3600 + 60);
            ASSERT_TRUE(waitUntil(
                driver, [] { return LoadingManager::GetNowLoading(LoadingType::Server); }, 5))
                << "the timed suggestion asks for its catalogue";
            driver.wait(16);
            ASSERT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the overlay gave up";
            ASSERT_TRUE(tapPast(driver, "_tarrantBtn").ok);
            driver.wait(6);
            EXPECT_TRUE(UIManager::isActive(UI::Type::HeroList));
            EXPECT_FALSE(suggestionUp()) << "no suggestion over the hero list";
        } else {
            driver.fail("in_app/page", 406);
            driver.clock(8 * 3600 + 60);
            EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
            driver.wait(1);
            EXPECT_FALSE(suggestionUp());
        }
        // Eight hours more, with the shop's page open: the offer's next showing waits for the main stage.
        ASSERT_TRUE(tapIn(driver, "_homeBtn", "UI-BottomMenu").ok);
        ASSERT_TRUE(tapPast(driver, "_inappBtn").ok);
        ASSERT_TRUE(driver.until("ShopInApp", 20).ok);
        driver.clock(8 * 3600);
        driver.wait(3);
        EXPECT_FALSE(suggestionUp()) << "no timed suggestion over a page";
        driver.back();
        EXPECT_TRUE(waitUntil(
            driver,
            [] {
                auto* popup = UIManager::get<PopupNewInAppInducePurchase>(UI::Type::ShopInAppInducePurchase);
                return UIManager::isActive(UI::Type::ShopInAppInducePurchase) && popup && popup->isSpecialInduce();
            },
            10))
            << "the next timed suggestion comes on the main stage";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The package list hands its slots to other entries as it scrolls: a banner still on its way for the entry a slot
// showed before is not put on the entry it shows now, and the banner of that entry does come.
TEST(ShopAndRecruitFaultsJourney, ALateBannerIsNotPutOnASlotThatMovedOn) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(openShopTab(driver, "_packageTab"));
    auto weekly = [](SlotShopInAppPackageVer3& s) { return s.entry() && s.entry()->id == 204; };
    auto* slot = componentWhere<SlotShopInAppPackageVer3>(driver, "_buyBtn", weekly);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->_bannerImage->enabled()) << "the weekly package shows its banner";
    // The locked package shows no banner of its own.
    auto locked = InAppDataSet::GetInAppModel(203);
    ASSERT_TRUE(locked);
    ASSERT_LT(InAppDataSet::objectiveTotal(locked->objective), locked->objective_value);
    slot->OnActivate(*SlotShopInAppPackageVer3::MakeParam(204));
    EXPECT_FALSE(slot->_bannerImage->enabled()) << "its banner is on its way";
    slot->OnActivate(*SlotShopInAppPackageVer3::MakeParam(203));
    ASSERT_EQ(slot->entry()->id, 203);
    driver.wait(1);
    EXPECT_FALSE(slot->_bannerImage->enabled()) << "the weekly package's late banner is dropped";
    slot->OnActivate(*SlotShopInAppPackageVer3::MakeParam(204));
    driver.wait(1);
    EXPECT_TRUE(slot->_bannerImage->enabled()) << "the banner of the entry shown comes";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A premium product's time left counts from the moment its status came with the reply: shown again a minute and a
// half later, its slot shows that much less.
TEST(ShopAndRecruitFaultsJourney, APremiumCountdownCountsFromItsReplyNotFromEachShowing) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(openShopTab(driver, "_specialTab"));
    auto premium = [](SlotShopInAppPackageVer3& s) { return s.entry() && s.entry()->id == 300; };
    ASSERT_TRUE(buyPackage(driver, 300));
    closePopups(driver, 1);
    auto status = InAppDataSet::GetPremiumStatus(300);
    ASSERT_TRUE(status && status->is_active && status->remaining_seconds > 0);
    auto timeLeft = [&driver, &premium] {
        auto* slot = componentWhere<SlotShopInAppPackageVer3>(driver, "_limitTimeText", premium);
        return slot ? slot->_limitTimeText->plainText() : std::string();
    };
    std::string first = timeLeft();
    ASSERT_FALSE(first.empty()) << "the premium slot counts down";
    driver.wait(90);
    // Another tab and back: the slot is shown again from the status it has.
    ASSERT_TRUE(tapIn(driver, "_packageTab", "Page-Shop_InApp_ver.3").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_specialTab", "Page-Shop_InApp_ver.3").ok);
    driver.wait(0.5);
    std::string later = timeLeft();
    status = InAppDataSet::GetPremiumStatus(300);
    ASSERT_TRUE(status);
    auto left = foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss,
                                                          status->received_at + status->remaining_seconds);
    EXPECT_NE(later, first) << "the time did not go back";
    EXPECT_NE(later.find(left), std::string::npos) << later << " should show " << left;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A pull the server refuses keeps the tickets and the page; a reveal whose timelines are missing goes straight to
// the result page with the white cover gone and the stage's cover allowed again; a reveal that no result page
// follows gives the screens back after a bounded wait.
TEST(ShopAndRecruitFaultsJourney, ARefusedPullKeepsTheTicketsAndABrokenRevealGivesTheScreensBack) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 8)) << why;
    ASSERT_TRUE(tapPast(driver, "_recruitBtn").ok);
    ASSERT_TRUE(driver.until("Gacha").ok);
    driver.wait(0.5);
    passTutorial(driver);
    int before = tickets();
    driver.fail("gacha/pick", 406);
    ASSERT_TRUE(driver.tap("_multiBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    driver.wait(1);
    EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
    EXPECT_EQ(tickets(), before);
    EXPECT_TRUE(UIManager::isActive(UI::Type::Gacha));

    ASSERT_TRUE(GachaDirection::Instance);
    auto* reveal = GachaDirection::Instance;
    // As if the grade timelines had not come with the client.
    std::vector<std::shared_ptr<const engine::TimelineAsset>> saved;
    for (auto* d : {&*reveal->_grade1Director, &*reveal->_grade2Director, &*reveal->_grade3Director}) {
        saved.push_back(d->asset);
        d->asset = nullptr;
    }
    ASSERT_TRUE(driver.tap("_multiBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("GachaResult").ok) << "the result page opens without the reveal";
    EXPECT_FALSE(reveal->isPlaying());
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::CommonWhite)) << "the white cover is gone";
    EXPECT_TRUE(LoadingManager::GetCanLoading(LoadingType::Stage)) << "the stage's cover is allowed again";
    EXPECT_LT(tickets(), before);
    driver.wait(1);
    ASSERT_TRUE(tapIn(driver, "_totalSkipBtn", "Page-GachaResult").ok ||
                tapIn(driver, "_nextBtn", "Page-GachaResult").ok);
    driver.wait(0.5);
    closePopups(driver, 0.4);
    ASSERT_TRUE(tapIn(driver, "_closeBtn", "Page-GachaResult").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::GachaResult));

    // The page closed, a reveal that ends finds no result page: the screens come back all the same.
    driver.back();
    driver.wait(1);
    ASSERT_FALSE(UIManager::isActive(UI::Type::Gacha));
    size_t i = 0;
    for (auto* d : {&*reveal->_grade1Director, &*reveal->_grade2Director, &*reveal->_grade3Director})
        d->asset = saved[i++];
    foundation::MM::pub(foundation::MMKey::GachaDirectionStart, foundation::MM::Args{3});
    driver.wait(0.5);
    ASSERT_TRUE(reveal->isPlaying());
    ASSERT_TRUE(driver.tap("_skipBtn").ok);
    EXPECT_TRUE(reveal->_startDirector->isPlaying()) << "a skip in the start leaves it as it stands until put away";
    driver.wait(GachaDirection::RESULT_WAIT_MAX_FRAME / static_cast<double>(Driver::kFrameRate) + 1);
    EXPECT_FALSE(reveal->gameObject().activeSelf()) << "the reveal is put away";
    EXPECT_TRUE(driver.tap("_recruitBtn").ok) << "the main screens take taps again";
    // The missing timelines are told in the log, as they should be; nothing else may go wrong.
    for (auto& e : driver.unexpectedErrors())
        if (e.find("[GachaDirection]") == std::string::npos) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace shop_and_recruit_faults_journey
