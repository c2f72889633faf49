// Friends as the veteran meets them: the friend button of the stage, the friends sorted, the day's gifts collected
// and sent, a recommendation asked, a received request accepted, and the profile's frame chosen and kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Label.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "foundation/core/CSave.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace friend_journey {

using features::FriendDataSet;
using features::FriendState;
using features::PageFriend;
using features::SlotFriend;
using namespace testing_support;

namespace {

std::vector<int> rowIds(PageFriend& page) {
    std::vector<int> out;
    for (auto& r : page.rows()) out.push_back(r->get<int>("friend_id"));
    return out;
}

}  // namespace

TEST(FriendJourney, GiftsRequestsAndTheProfileFrame) {
    TempFolder dir("friend-journey");
    auto options = veteranAtTitleIn(dir);
    int asked = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        EXPECT_TRUE(driver.find("_friendReddot")) << "two requests wait";
        takeRequestsOf(driver, "");
        ASSERT_TRUE(tapPast(driver, "_friendBtn").ok);
        ASSERT_TRUE(driver.until("Friend").ok);
        driver.wait(0.8);
        EXPECT_EQ(takeRequestsOf(driver, "friend/friend_page"), 1) << "the page is fetched before it opens";
        auto* page = UIManager::get<PageFriend>(UI::Type::Friend);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->rows().size(), 5u);
        auto byLogin = rowIds(*page);
        EXPECT_TRUE(std::is_sorted(byLogin.begin(), byLogin.end(), [](int a, int b) {
            return FriendDataSet::getFriend(a)->login_at > FriendDataSet::getFriend(b)->login_at;
        })) << "the latest login first";
        shot(driver, "friends");

        ASSERT_TRUE(tapIn(driver, "_sortBtn", "Page-Friend").ok);
        ASSERT_TRUE(driver.until("FriendSortingOption").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_levelToggle", "Popup-FriendSortingOption").ok);
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-FriendSortingOption").ok);
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "_sortText"), "Level");
        auto byLevel = rowIds(*page);
        EXPECT_TRUE(std::is_sorted(byLevel.begin(), byLevel.end(), [](int a, int b) {
            return FriendDataSet::getFriend(a)->player_level > FriendDataSet::getFriend(b)->player_level;
        })) << "highest level first";

        ASSERT_TRUE(tapIn(driver, "_infoBtn", "Page-Friend").ok);
        ASSERT_TRUE(driver.until("FriendInfo").ok);
        driver.wait(0.4);
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-FriendInfo").ok);
        driver.wait(0.4);

        int points = features::PlayerDataSet::playerResource()->friend_point;
        ASSERT_TRUE(tapIn(driver, "_sendGiftAllBtn", "Page-Friend").ok);
        ASSERT_TRUE(driver.until("RewardList", 5).ok);
        EXPECT_EQ(takeRequestsOf(driver, "friend/exchange_gift_all"), 1);
        EXPECT_EQ(features::PlayerDataSet::playerResource()->friend_point, points + 60)
            << "three gifts taken and three sent, ten points each";
        EXPECT_EQ(FriendDataSet::getPlayerFriend()->today_send_gift, 3);
        ASSERT_TRUE(closeRewards(driver));

        ASSERT_TRUE(tapIn(driver, "_recommendToggle", "Page-Friend").ok);
        driver.wait(0.8);
        EXPECT_EQ(takeRequestsOf(driver, "friend/recommend_list"), 1);
        EXPECT_EQ(page->rows().size(), 10u) << "a page of ten";
        asked = page->rows().front()->get<int>("friend_id");
        int n = nthWhere<SlotFriend>(driver, "_sendRequestBtn", [&](SlotFriend& s) { return s.friendId == asked; });
        ASSERT_GE(n, 0);
        ASSERT_TRUE(driver.tap("_sendRequestBtn", n).ok);
        driver.wait(0.8);
        EXPECT_TRUE(FriendDataSet::isSendRequestPlayer(asked));
        ASSERT_TRUE(tapIn(driver, "_searchBtn", "Page-Friend").ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "friend/search"), 0) << "an empty search stays home";
        EXPECT_TRUE(UIManager::isActive(UI::Type::CommonPopup));
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);

        ASSERT_TRUE(tapIn(driver, "_receivedReqToggle", "Page-Friend").ok);
        driver.wait(0.5);
        ASSERT_EQ(page->rows().size(), 2u);
        ASSERT_TRUE(tapIn(driver, "_acceptRequestBtn", "Page-Friend").ok);
        driver.wait(0.8);
        EXPECT_EQ(FriendDataSet::getFriendList().size(), 6u);
        EXPECT_EQ(page->rows().size(), 1u) << "the list follows the change";
        shot(driver, "friends-received");
        ASSERT_TRUE(tapIn(driver, "_backBtn", "Page-Friend").ok);
        driver.wait(0.5);

        // The player's own profile: its frame button leads to the frame editor.
        UIManager::HideAllPopup();
        ASSERT_TRUE(tapPast(driver, "_captainRoomBtn", 0, 20).ok);
        ASSERT_TRUE(driver.until("UserInfoPopup").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_frameBtn", "Popup-UserInfo").ok);
        ASSERT_TRUE(driver.until("PlayerGuildEmblemEdit").ok);
        driver.wait(0.5);
        auto* editor = UIManager::get<features::PopupPlayerEmblemEdit>(UI::Type::PlayerGuildEmblemEdit);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->curIndex, 0) << "the plain frame at first";
        ASSERT_TRUE(driver.tap("tbtn_select", 2).ok);
        driver.wait(0.3);
        shot(driver, "frame-editor");
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-PlayerEmblemEdit").ok);
        driver.wait(0.5);
        EXPECT_EQ(foundation::CSave::GetString("playerFrame", ""), "SkinGrade_2");
        EXPECT_TRUE(driver.find("_frameImage")) << "the profile wears it at once";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        EXPECT_EQ(FriendDataSet::getFriendList().size(), 6u) << "the new friend is kept";
        EXPECT_TRUE(FriendDataSet::isSendRequestPlayer(asked)) << "and the request sent";
        EXPECT_EQ(foundation::CSave::GetString("playerFrame", ""), "SkinGrade_2");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A new account meets other captains before its own farm opens: their profile offers no visit to a farm, which
// the servers would refuse, just as the world map offers no farm yet.
TEST(FriendJourney, TheNewAccountIsOfferedNoFarmVisitBeforeItsFarmOpens) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_FALSE(features::ContentsDataSet::IsContentsUnlock(features::ContentsType::Farm));
    ASSERT_TRUE(tapPast(driver, "_friendBtn").ok);
    ASSERT_TRUE(driver.until("Friend").ok);
    driver.wait(0.8);
    ASSERT_TRUE(tapIn(driver, "_recommendToggle", "Page-Friend").ok);
    driver.wait(0.8);
    int n = nthWhere<SlotFriend>(driver, "_infoBtn", [](SlotFriend& s) { return s.friendId > 0; });
    ASSERT_GE(n, 0);
    ASSERT_TRUE(driver.tap("_infoBtn", n).ok);
    ASSERT_TRUE(driver.until("UserInfoPopup").ok);
    driver.wait(0.5);
    EXPECT_TRUE(driver.find("_addFriendBtn")) << "a stranger's profile";
    EXPECT_FALSE(driver.find("_visitFarmBtn")) << "a farm visit is offered before the player's farm opens";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace friend_journey
