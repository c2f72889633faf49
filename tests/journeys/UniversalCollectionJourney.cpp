// The universal collection as the veteran meets it: the own profile's collection button, the collection page with
// the collector's level and the attack bonus, the ships' book, a ship raised from two stars to three with the
// attack line (its new star swelling clear of the row's texts), the collector ranks with a reward to claim, the
// privacy settings, and the new star and the bonus kept over a restart. A stranger's hidden collection answers with its
// toast.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"

#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerBeans.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/screens/PageCollect.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "features/social/collections/universal/screens/PopupCollectInfo.h"
#include "features/social/collections/universal/screens/PopupCollectLevelUp.h"
#include "features/social/collections/universal/screens/PopupCollectPrivacy.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "others/PlayerNames.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace universal_collection_journey {

using namespace features;
using namespace testing_support;
using D = UniversalCollectionDataSet;
using T = foundation::ResultItem::Target;

namespace {

// Serves both as the CollectionId of a book slot on the collection page and as the GetId of a row
// in the privacy popup, so the two screens are expected to number their books alike.
constexpr int kShips = 1;
// A reward_id, not a book id. It is compared together with the Corvane reward type in rowOf and
// starOf, and the data is expected to hold it at two stars at the start of the first test.
constexpr int kTwoStarShip = 2;
/// The farm dress-up book and the kinds of its two tabs, as the stand-in servers list them.
constexpr int kFarm = 4, kFarmBuildings = 41, kFarmFields = 42;

/// Plays the result's star sequence a frame at a time: the star swells on the star the row gains (the third), and at
/// no frame does it reach the row's name, its icon or its value.
void expectStarSwellClear(Driver& driver, PopupCollectLevelUpResult& result) {
    // Measures in world space, so objects under different parents can be compared directly. The
    // component is dereferenced unchecked, so each object passed in must carry a RectTransform.
    auto rectOf = [](engine::GameObject& o) { return o.getComponent<engine::RectTransform>()->worldRect(); };
    auto& row = *result.tSlotCollectBookReward;
    auto* line = row.gameObject().findDeep("_starText");
    // A fatal assertion in a void helper leaves the helper alone, which is why the caller wraps
    // the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_NE(line, nullptr);
    // Stays 0 if the star is never seen active. The check on it after the loop then fails, so a
    // sequence that never ran cannot pass merely because no frame was measured.
    float widest = 0;
    // The sequence starts once the popup has opened, and lasts under a second.
    for (int i = 0; i < 2 * Driver::kFrameRate; ++i) {
        // Advances one frame per pass so that the short peak of the swell is measured too. The
        // loop covers 2 * kFrameRate frames, two seconds of play, which leaves room for the
        // opening and the sequence.
        driver.frames(1);
        // Frames before the star appears and after it goes have no position worth measuring and
        // are passed over, but they still count toward the two seconds.
        if (!result.PromoteStar->activeInHierarchy()) continue;
        auto star = rectOf(*result.PromoteStar);
        auto stars = rectOf(*line);
        widest = std::max(widest, star.w);
        // The line's text in canvas units: the popup may still be scaling in.
        float scale = stars.w / line->getComponent<engine::RectTransform>()->rect().w;
        // Uses the width of the text, not of its box, because the box may be wider than the stars
        // in it. With a box 200 wide in canvas units and 100 in world units, scale is 0.5, and a
        // preferred width of 90 becomes 45.
        float text = line->getComponent<engine::Label>()->preferredSize().x * scale;
        // Three equal stars starting at the left edge of the line have their centres at 0.5, 1.5
        // and 2.5 thirds of the text. For a text 90 wide the third centre lies 75 from the left,
        // and the swelling star may be off by 3 at most.
        EXPECT_NEAR(star.x + star.w / 2, stars.x + text * 2.5f / 3, 3) << "on the third star";
        EXPECT_NEAR(star.y + star.h / 2, stars.y + stars.h / 2, 2) << "on the star line";
        for (auto* o : {&row.name->gameObject(), &row.Text_num->gameObject(), &row.Img_icon->gameObject(),
                        &row.tSlotResultReward->gameObject()}) {
            // The rectangles count as overlapping only when the shared part has both width and
            // height, so a star that merely touches an edge passes.
            auto overlap = rectOf(*o).intersect(star);
            EXPECT_TRUE(overlap.w <= 0 || overlap.h <= 0) << "the star over " << o->path() << " at frame " << i;
        }
    }
    // Proves that the star really grew while it was measured; without it the overlap checks could
    // pass on a star that stayed small.
    EXPECT_GT(widest, 30) << "the star swelled past the row's stars";
    // After two seconds the sequence must have ended by itself, since nothing in the loop taps or
    // skips it.
    EXPECT_FALSE(result.sequenceRunning());
    EXPECT_FALSE(result.PromoteStar->activeSelf()) << "the star went when the row showed the new one";
}

// Gives the position among the objects called clickButton, not the book's id, so the result is
// meant for tap or find with that same name. Callers check that it is not negative before using
// it.
int bookOf(Driver& driver, int moduleId) {
    return nthWhere<SlotCollectBook>(driver, "clickButton", [moduleId](SlotCollectBook& book) {
        return book.CollectionId == moduleId && book.gameObject().activeInHierarchy();
    });
}

// The item is tested for null before it is read, because a row may hold none. Type and id are both
// compared, as another type of reward could carry the same number.
int rowOf(Driver& driver, int rewardId) {
    return nthWhere<SlotCollectBookReward>(driver, "_thisBtn", [rewardId](SlotCollectBookReward& row) {
        return row.gameObject().activeInHierarchy() && row.item() && row.item()->rewardType == T::Corvane &&
               row.item()->reward_id == rewardId;
    });
}

// Reads the data set and not the screen, from whichever book detail is held at the moment, so the
// ships' book has to be opened first. Without a detail or a matching item it returns -1, which
// matches no star count the tests expect.
int starOf(int rewardId) {
    auto view = D::GetModuleDetail();
    if (!view) return -1;
    for (auto& item : view->item_list)
        if (item->rewardType == T::Corvane && item->reward_id == rewardId) return item->star_level;
    return -1;
}

// Expects a signed-in driver whose login popups are already closed, and goes through Home and the
// player's own profile. When it succeeds the collection page is open and has had a second to
// settle.
void openCollection(Driver& driver) {
    ASSERT_TRUE(driver.until("Home").ok);
    ASSERT_TRUE(driver.tap("_captainRoomBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoPopup").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "UserInfoPopup", "_collectBtn").ok);
    ASSERT_TRUE(driver.until("PageCollect").ok);
    driver.wait(1);
}

}  // namespace

TEST(UniversalCollectionJourney, AShipRaisedToThreeStarsLendsAttackAndKeepsItOverARestart) {
    // Declared before both drivers and outside their blocks, so the folder outlives the first
    // driver and the second one starts on what was saved there.
    TempFolder dir("universal-collection-journey");
    auto options = veteranAtTitleIn(dir);
    // Kept outside the blocks because the value of after, read in the first run, is compared with
    // the bonus of the second.
    float before = 0, after = 0;
    {
        // The driver lives until the end of this block. Its destruction there and the construction
        // of the next one from the same options make up the restart.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        closePopups(driver, 1);
        openCollection(driver);
        shot(driver, "collection-page");
        auto* page = UIManager::get<PageCollect>(UI::Type::PageCollect);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(D::IsViewingSelf());
        EXPECT_EQ(page->Text_currentLv->plainText(), std::to_string(D::GetMain()->collector_level) + "阶")
            << "the tier reads its number and the game's own suffix, whatever texts the servers lay over";
        // Has to be read before the star is raised, as it is the base that the later bonus must
        // exceed.
        before = D::GetHoldAtkBonus();
        EXPECT_EQ(before, 0.0f) << "the veteran's three-star ship is of a kind that lends no attack";
        EXPECT_TRUE(page->Degree->activeSelf());
        EXPECT_TRUE(page->CollectLv_Reddot->activeSelf()) << "a rank reward waits";

        // The collector ranks: the second rank's reward is claimed.
        ASSERT_TRUE(tapOnScreen(driver, "PageCollect", "Btn_CollectLvDetail").ok);
        ASSERT_TRUE(driver.until("PageCollectorDetail").ok);
        driver.wait(0.8);
        shot(driver, "collector-ranks");
        // A row can be on screen with its reward not open to claiming, so the button must be
        // interactable as well. The index counts objects named Btn_receive, the name tapped next.
        int receive = nthWhere<SlotCollectorLvReward>(driver, "Btn_receive", [](SlotCollectorLvReward& row) {
            return row.gameObject().activeInHierarchy() && row.Btn_receive->interactable;
        });
        ASSERT_GE(receive, 0);
        ASSERT_TRUE(driver.tap("Btn_receive", receive).ok);
        ASSERT_TRUE(driver.until("PopupCollectorSuccess").ok);
        driver.wait(0.5);
        shot(driver, "collector-success");
        // The success popup lies over the rank page, so it is dismissed first; the exit button
        // beneath is tapped afterwards.
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectorSuccess", "_dimBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "PageCollectorDetail", "_exitBtn").ok);
        driver.wait(0.5);

        // The privacy settings: the ships' book hidden from visitors, saved.
        ASSERT_TRUE(tapOnScreen(driver, "PageCollect", "privacyBtn").ok);
        ASSERT_TRUE(driver.until("PopupCollectPrivacy").ok);
        driver.wait(0.5);
        shot(driver, "collection-privacy");
        int stage = nthWhere<ObjCollectStage>(driver, "clickBtn", [](ObjCollectStage& row) {
            return row.gameObject().activeInHierarchy() && row.GetId() == kShips;
        });
        ASSERT_GE(stage, 0);
        ASSERT_TRUE(driver.tap("clickBtn", stage).ok);
        ASSERT_TRUE(driver.until("PopupCollectAnyPrivacy").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectAnyPrivacy", "_wholeModeToggle").ok);
        driver.wait(0.3);
        auto* any = UIManager::get<PopupCollectAnyPrivacy>(UI::Type::PopupCollectAnyPrivacy);
        ASSERT_NE(any, nullptr);
        // Mode 2 is what the toggle for the whole book selects; the toggle for single tabs is seen
        // further down to give 3.
        EXPECT_EQ(any->GetSelectedLocalMode(), 2);
        shot(driver, "collection-privacy-module");
        // A failed save keeps the popup and the setting, and tells no success.
        auto held = D::GetPrivacyDetail();
        // Counts how often the success text occurs in the whole tree. A count is compared before
        // and after, since the text may already be somewhere in the tree and its mere presence
        // would prove nothing.
        auto savedShown = [&] {
            std::string tree = driver.tree(), saved = foundation::Locale::get("UNIVERSAL_COLLECTION.PRIVACY_SAVED");
            size_t n = 0;
            for (size_t at = tree.find(saved); at != std::string::npos; at = tree.find(saved, at + 1)) ++n;
            return n;
        };
        size_t savedBefore = savedShown();
        // Set right before the tap so that it strikes this save. The same button is tapped again
        // below, and that second save is expected to go through.
        driver.fail("universal_collection/privacy_set", 500);
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectAnyPrivacy", "saveBtn").ok);
        driver.wait(1);
        EXPECT_TRUE(UIManager::isActive(UI::Type::PopupCollectAnyPrivacy));
        EXPECT_EQ(D::GetPrivacyDetail(), held);
        EXPECT_EQ(savedShown(), savedBefore) << "no success shown for a failed save";
        // The error popup must go before the save button behind it can be tapped for the second
        // attempt. Asserting that it closed also confirms that the failure was told to the player.
        ASSERT_TRUE(closeErrorPopup(driver));
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectAnyPrivacy", "saveBtn").ok);
        driver.wait(1);
        dismissSystemPopups(driver);
        ASSERT_TRUE(D::GetPrivacyDetail());
        // Looks at the first editable id and not at kShips, so it relies on that list beginning
        // with the ships' book saved above.
        EXPECT_EQ(D::GetCollectionLocalPrivacyMode(D::GetPrivacyDetail(), D::GetEditableCollectionIdList().front()), 2);

        // The farm book's two tabs hidden, the later one chosen first: the setting names them in the tabs' order.
        int farm = nthWhere<ObjCollectStage>(driver, "clickBtn", [](ObjCollectStage& row) {
            return row.gameObject().activeInHierarchy() && row.GetId() == kFarm;
        });
        ASSERT_GE(farm, 0);
        ASSERT_TRUE(driver.tap("clickBtn", farm).ok);
        ASSERT_TRUE(driver.until("PopupCollectAnyPrivacy").ok);
        driver.wait(0.5);
        // The mode is switched to single tabs first, and the short wait lets the popup show the
        // toggles that the next taps need.
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectAnyPrivacy", "_tabsModeToggle").ok);
        driver.wait(0.3);
        // Position 1 is tapped before position 0, so a list kept in the order of the taps would
        // read 42, 41 and fail the comparison with 41, 42 below.
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectAnyPrivacy", "_toggle", 1).ok);
        driver.wait(0.2);
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectAnyPrivacy", "_toggle", 0).ok);
        driver.wait(0.2);
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectAnyPrivacy", "saveBtn").ok);
        driver.wait(1);
        dismissSystemPopups(driver);
        ASSERT_TRUE(D::GetPrivacyDetail());
        EXPECT_EQ(D::GetPrivacyDetail()->hidden_tab_type_ids, (std::vector<int>{kFarmBuildings, kFarmFields}));
        EXPECT_EQ(D::GetCollectionLocalPrivacyMode(D::GetPrivacyDetail(), kFarm), 3);
        // The module popup is reused: a row whose book has no name leaves no earlier book's name in its title.
        UIManager::show(UI::Type::PopupCollectAnyPrivacy, PopupCollectAnyPrivacy::MakeParam("", kFarm));
        // The popup is shown directly with an empty name, not by a tap on a row, because the farm
        // row would pass a name of its own. It had just shown that book, so a leftover title would
        // be caught here.
        ASSERT_TRUE(driver.until("PopupCollectAnyPrivacy").ok);
        driver.wait(0.3);
        EXPECT_EQ(UIManager::get<PopupCollectAnyPrivacy>(UI::Type::PopupCollectAnyPrivacy)->title->plainText(), "");
        // Both privacy popups close by a tap beside their panels, on their dims.
        ASSERT_TRUE(tapBeside(driver, "PopupCollectAnyPrivacy", "dimBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupCollectAnyPrivacy));
        ASSERT_TRUE(tapBeside(driver, "PopupCollectPrivacy", "dimBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupCollectPrivacy));

        // The ships' book and its two-star ship.
        int ships = bookOf(driver, kShips);
        ASSERT_GE(ships, 0);
        ASSERT_TRUE(driver.tap("clickButton", ships).ok);
        ASSERT_TRUE(driver.until("PageCollectBook").ok);
        driver.wait(0.8);
        shot(driver, "collection-ships");
        // Confirms the starting point, so that the three stars found later are the result of this
        // raise and not of the data the veteran began with.
        EXPECT_EQ(starOf(kTwoStarShip), 2);
        int row = rowOf(driver, kTwoStarShip);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(driver.tap("_thisBtn", row).ok);
        ASSERT_TRUE(driver.until("PopupCollectInfo").ok);
        driver.wait(0.8);
        shot(driver, "collection-item");
        // The way to the new star leads from the book's row to the item popup, then to the
        // confirmation and the result; each popup is waited for before its button is tapped.
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectInfo", "_levelupBtn").ok);
        ASSERT_TRUE(driver.until("PopupCollectLevelUp").ok);
        driver.wait(0.5);
        shot(driver, "collection-star-up");
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectLevelUp", "_confirmBtn").ok);
        ASSERT_TRUE(driver.until("PopupCollectLevelUpResult").ok);
        auto* result = UIManager::get<PopupCollectLevelUpResult>(UI::Type::PopupCollectLevelUpResult);
        ASSERT_NE(result, nullptr);
        // Called with no wait or screenshot in between, because the star sequence begins as the
        // popup opens and frames spent elsewhere would escape the measurement.
        ASSERT_NO_FATAL_FAILURE(expectStarSwellClear(driver, *result));
        driver.wait(1.5);
        shot(driver, "collection-star-up-result");
        EXPECT_EQ(result->newStar(), 3);
        EXPECT_TRUE(result->Text_Desc_2->gameObject().activeSelf()) << "the third star's attack line";
        ASSERT_TRUE(tapOnScreen(driver, "PopupCollectLevelUpResult", "Btn_OK").ok);
        driver.wait(0.5);
        // The item detail and the book's list are two separate views in the data set. Both are
        // checked, since refreshing one does not show that the other followed.
        EXPECT_EQ(D::GetItemDetail()->star_level, 3);
        EXPECT_EQ(starOf(kTwoStarShip), 3);
        after = D::GetHoldAtkBonus();
        EXPECT_GT(after, before) << "the bonus rises with the new third star";
        // The item popup closes by a tap beside its panel, on the dim behind it.
        ASSERT_TRUE(tapBeside(driver, "PopupCollectInfo", "dim").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupCollectInfo));
        ASSERT_TRUE(tapOnScreen(driver, "PageCollectBook", "_CloseBtn").ok);
        driver.wait(0.5);
        // Read while the driver still exists, at the end of its block, and added as non-fatal
        // failures so that all logged errors are reported together.
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        closePopups(driver, 1);
        driver.wait(1);
        // Checked before the collection is opened in this run, so the value must have come with
        // signing in and not from loading the collection page.
        EXPECT_FLOAT_EQ(D::GetHoldAtkBonus(), after) << "the bonus comes back with the login";
        openCollection(driver);
        // starOf reads the held book detail, so the ships' book is opened again before the star is
        // checked.
        int ships = bookOf(driver, kShips);
        ASSERT_GE(ships, 0);
        ASSERT_TRUE(driver.tap("clickButton", ships).ok);
        ASSERT_TRUE(driver.until("PageCollectBook").ok);
        driver.wait(0.5);
        EXPECT_EQ(starOf(kTwoStarShip), 3) << "the new star survives a restart";
    }
}

// In the Chinese column the servers' names of the collection read Chinese: the books on the collection page, the
// collector's rank, and the ships of a book with its tab.
TEST(UniversalCollectionJourney, TheBooksAndTheirThingsAreNamedInChineseInTheChineseColumn) {
    // Starts from its own options, without the folder of the first test, so the star raised there
    // plays no part here.
    Driver driver(veteranInChinese());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    closePopups(driver, 1);
    openCollection(driver);
    auto* page = UIManager::get<PageCollect>(UI::Type::PageCollect);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(readsChinese(page->Text_HonorTag->plainText())) << page->Text_HonorTag->plainText();
    int ships = bookOf(driver, kShips);
    ASSERT_GE(ships, 0);
    // The index leads to the button alone; the slot that carries the name is found by climbing to
    // its parent component.
    auto* book = driver.find("clickButton", ships)->getComponentInParent<SlotCollectBook>();
    ASSERT_NE(book, nullptr);
    // Compares the exact name, which is stricter than the check on the rank above, where any text
    // that reads as Chinese will do.
    EXPECT_EQ(book->TagName->plainText(), "天空舰队");
    ASSERT_TRUE(driver.tap("clickButton", ships).ok);
    ASSERT_TRUE(driver.until("PageCollectBook").ok);
    driver.wait(0.8);
    int row = rowOf(driver, kTwoStarShip);
    ASSERT_GE(row, 0);
    auto* ship = driver.find("_thisBtn", row)->getComponentInParent<SlotCollectBookReward>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->name->plainText(), "紫晶号");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(UniversalCollectionJourney, AVisitorMeetsWhatTheOwnerHides) {
    TempFolder dir("universal-collection-visit");
    Driver driver(veteranAtTitleIn(dir));
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(driver.until("Home").ok);
    // A rival's profile, as a ranking row opens it.
    auto openProfile = [&](int playerId) {
        // The profile is shown from the callback, once the player's data has arrived. If none
        // comes nothing is shown, the wait below runs out, and the helper returns false for the
        // caller's assertion.
        PlayerLogic::GetPlayerInfo(playerId, [](engine::Ref<PlayerInfo> info) {
            if (info) UIManager::show(UI::Type::UserInfoPopup, PopupUserInfo::MakeParam(info, false));
        });
        return driver.until("UserInfoPopup").ok;
    };

    // A player below the collection's level shows it dimmed, and its button tells the level without asking the
    // servers; the two rivals below stand on the leaderboards, past that level.
    int unlock = ContentsDataSet::GetContentsUnlockLevel(ContentsType::Collection);
    // With an unlock level of 1 no player could stand below it, and the search that follows would
    // have nobody to find.
    ASSERT_GT(unlock, 1);
    // Zero means none found yet and also ends the loop at the first match, so the lowest fitting
    // id between 5001 and 5040 is taken.
    int young = 0;
    for (int id = 5001; id <= 5040 && young == 0; ++id)
        if (sandbox::playerLevelOf(id) < unlock) young = id;
    ASSERT_GT(young, 0) << "a recommended friend below the collection's level";
    ASSERT_TRUE(openProfile(young));
    driver.wait(0.5);
    auto* youngProfile = UIManager::get<PopupUserInfo>(UI::Type::UserInfoPopup);
    ASSERT_NE(youngProfile, nullptr);
    EXPECT_EQ(youngProfile->_levelText->plainText(),
              foundation::Locale::getValue("COMMON.LEVEL", std::to_string(sandbox::playerLevelOf(young))));
    // A full colour has a red part of 1, so anything below that is enough to tell the dimmed look;
    // the exact shade is left open.
    EXPECT_LT(youngProfile->_collectIcon->color.r, 1.f) << "the collection's look is dimmed";
    // The result is dropped on purpose: requests made up to here must not count toward the zero
    // expected after the tap.
    takeRequestsOf(driver, "universal_collection/main");
    ASSERT_TRUE(tapOnScreen(driver, "UserInfoPopup", "_collectBtn").ok);
    driver.wait(1);
    EXPECT_EQ(takeRequestsOf(driver, "universal_collection/main"), 0) << "nothing asked of a collection still shut";
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageCollect));
    EXPECT_NE(toastsShown().find(foundation::Locale::getValue("UNIVERSAL_COLLECTION.NOT_UNLOCKED",
                                                              foundation::ZUtil::commaNotation(unlock))),
              std::string::npos)
        << toastsShown();
    // Closes this profile before the next is opened, so that the wait for UserInfoPopup in
    // openProfile cannot be met by the one already showing.
    driver.back();
    driver.wait(0.5);

    ASSERT_TRUE(openProfile(50015));
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "UserInfoPopup", "_collectBtn").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageCollect)) << "everything hidden: the toast, no page";
    EXPECT_TRUE(UIManager::isActive(UI::Type::UserInfoPopup));
    driver.back();
    driver.wait(0.5);

    ASSERT_TRUE(openProfile(50016));
    driver.wait(0.5);
    auto* profile = UIManager::get<PopupUserInfo>(UI::Type::UserInfoPopup);
    ASSERT_NE(profile, nullptr);
    // Copied as a string now, while the profile is in front, and compared with the rank's name
    // once the rival's collection has been loaded.
    std::string badgeTitle = profile->_collectorTagText->plainText();
    ASSERT_TRUE(tapOnScreen(driver, "UserInfoPopup", "_collectBtn").ok);
    ASSERT_TRUE(driver.until("PageCollect").ok);
    driver.wait(1);
    // The rival's badge told the rival's own collector level, which their collection now shows.
    auto rivalMain = UniversalCollectionDataSet::GetMain();
    ASSERT_NE(rivalMain, nullptr);
    // A level of 2 or more means the badge is matched against a rank above the first, so a title
    // stuck at the lowest rank would not pass.
    EXPECT_GE(rivalMain->collector_level, 2);
    auto rank = UniversalCollectionDataSet::GetAchieveModel(rivalMain->collector_level);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(badgeTitle, rank->name);
    shot(driver, "collection-visit");
    // The same flag is true in the first test. Here it goes together with the two differences
    // checked below, the missing privacy button and the missing bonus.
    EXPECT_FALSE(D::IsViewingSelf());
    auto* page = UIManager::get<PageCollect>(UI::Type::PageCollect);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->privacyBtn->gameObject().activeSelf());
    EXPECT_FALSE(page->Degree->activeSelf()) << "a visitor sees no attack bonus";

    // The farm book must still be listed although its owner hides it; what is tested is that
    // tapping it neither asks the servers nor opens a page.
    int farm = bookOf(driver, 4);
    ASSERT_GE(farm, 0);
    // Empties the count again, so the zero checked after the tap speaks of this tap alone.
    takeRequestsOf(driver, "universal_collection/module_detail");
    ASSERT_TRUE(driver.tap("clickButton", farm).ok);
    driver.wait(0.8);
    EXPECT_EQ(takeRequestsOf(driver, "universal_collection/module_detail"), 0) << "a hidden book asks nothing";
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageCollectBook));

    int ships = bookOf(driver, kShips);
    ASSERT_GE(ships, 0);
    ASSERT_TRUE(driver.tap("clickButton", ships).ok);
    ASSERT_TRUE(driver.until("PageCollectBook").ok);
    driver.wait(0.8);
    auto* book = UIManager::get<PageCollectBook>(UI::Type::PageCollectBook);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->currentTabTypeId(), 11) << "the first tab the owner shows";
    EXPECT_FALSE(book->ObjEnumSlot->gameObject().activeSelf());
    // The hidden tab is still active on the page and can be tapped. The tap is expected to leave
    // tab 11 current, so the test must find tab 12 first and not treat its absence as success.
    int flagships = nthWhere<SlotCollectBookTag>(driver, "_thisBtn", [](SlotCollectBookTag& tag) {
        return tag.gameObject().activeInHierarchy() && tag.TabTypeId == 12;
    });
    ASSERT_GE(flagships, 0);
    ASSERT_TRUE(driver.tap("_thisBtn", flagships).ok);
    driver.wait(0.5);
    EXPECT_EQ(book->currentTabTypeId(), 11) << "a hidden tab keeps the rows of the shown one";
    shot(driver, "collection-visit-ships");
    ASSERT_TRUE(tapOnScreen(driver, "PageCollectBook", "_CloseBtn").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "PageCollect", "exitBtn").ok);
    // The pages are left from the inside out, book first and then collection, and the profile they
    // were reached from must be standing again at the end.
    ASSERT_TRUE(driver.until("UserInfoPopup").ok) << "back returns to the rival's profile";
    // The hidden collection's refusal is the one error line the transport writes here.
    for (auto& e : driver.unexpectedErrors())
        if (e.find("fail406") == std::string::npos) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace universal_collection_journey
