// Friends as the veteran meets them: the friend button of the stage, the friends sorted, the day's gifts collected
// and sent, a recommendation asked, a received request accepted, and the profile's frame chosen and kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Label.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "foundation/core/CSave.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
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
        EXPECT_EQ(textOf(driver, "_sendRewardCountText"), "Gifts sent today 2/30") << "the two friends given today";
        auto byLogin = rowIds(*page);
        EXPECT_TRUE(std::is_sorted(byLogin.begin(), byLogin.end(), [](int a, int b) {
            return FriendDataSet::getFriend(a)->login_at > FriendDataSet::getFriend(b)->login_at;
        })) << "the latest login first";
        shot(driver, "friends");

        ASSERT_TRUE(tapIn(driver, "_sortBtn", "Page-Friend").ok);
        ASSERT_TRUE(driver.until("FriendSortingOption").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_levelToggle", "Popup-Friend_SortingOption").ok);
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Friend_SortingOption").ok);
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "_sortText"), "Level");
        auto byLevel = rowIds(*page);
        EXPECT_TRUE(std::is_sorted(byLevel.begin(), byLevel.end(), [](int a, int b) {
            return FriendDataSet::getFriend(a)->player_level > FriendDataSet::getFriend(b)->player_level;
        })) << "highest level first";

        ASSERT_TRUE(tapIn(driver, "_infoBtn", "Page-Friend").ok);
        ASSERT_TRUE(driver.until("FriendInfo").ok);
        driver.wait(0.4);
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-Friend_Info").ok);
        driver.wait(0.4);

        int points = features::PlayerDataSet::playerResource()->friend_point;
        ASSERT_TRUE(tapIn(driver, "_sendGiftAllBtn", "Page-Friend").ok);
        ASSERT_TRUE(driver.until("RewardList", 5).ok);
        EXPECT_EQ(takeRequestsOf(driver, "friend/exchange_gift_all"), 1);
        EXPECT_EQ(features::PlayerDataSet::playerResource()->friend_point, points + 60)
            << "three gifts taken and three sent, ten points each";
        EXPECT_EQ(FriendDataSet::getPlayerFriend()->today_send_gift, 5) << "two sent earlier today and three now";
        ASSERT_TRUE(closeRewards(driver));
        // The farm seeds the same tap exchanged follow in a list of their own, once the hearts' list is closed.
        driver.wait(1);
        ASSERT_TRUE(driver.until("RewardList", 5).ok) << "the farm seeds' rewards were not shown";
        auto* seeds = UIManager::get<features::PopupRewardList>(UI::Type::RewardList);
        ASSERT_NE(seeds, nullptr);
        EXPECT_GT(seeds->shownSlots(), 0);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "a third list";
        // A second tap finds every gift and seed given: the seeds are still asked for after the gifts, and the
        // servers' answer of none sent is no failure.
        int seedRequests = driver.sent("game/farm/exchange_farmseed_all").count;
        ASSERT_TRUE(tapIn(driver, "_sendGiftAllBtn", "Page-Friend").ok);
        driver.wait(1.5);
        EXPECT_EQ(driver.sent("game/farm/exchange_farmseed_all").count, seedRequests + 1)
            << "the seeds were not asked for";
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "the seeds' answer was told as a failure";
        EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "nothing was given";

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
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Player_Emblem_Edit").ok);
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

namespace {

/// Whether the servers let the player send today's gift to that friend (and have one waiting from them).
bool serverGiftFlag(Driver& driver, int friendId, const char* flag) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* list = account ? account->if_contains("friend") : nullptr;
    if (list && list->is_array())
        for (auto& f : list->as_array()) {
            auto* id = f.is_object() ? f.as_object().if_contains("friend_id") : nullptr;
            auto* v = f.is_object() ? f.as_object().if_contains(flag) : nullptr;
            if (id && id->is_int64() && id->as_int64() == friendId) return v && v->is_bool() && v->as_bool();
        }
    return false;
}

/// The friends whose row draws a gift to send or to take otherwise than the servers keep it, one a line.
std::string giftRowsThatDiffer(Driver& driver) {
    std::string out;
    for (int k = 0; auto* b = driver.find("_rewardSendBtn", k); ++k) {
        auto* row = b->getComponentInParent<SlotFriend>();
        if (!row) continue;
        auto f = FriendDataSet::getFriend(row->friendId);
        bool send = serverGiftFlag(driver, row->friendId, "available_send_reward");
        bool take = serverGiftFlag(driver, row->friendId, "available_receive_reward");
        if (!f || f->available_send_reward != send || (row->_rewardSendSetting->currentId == 0) != send)
            out += "friend " + std::to_string(row->friendId) + ": the gift to send\n";
        if (!f || f->available_receive_reward != take || (row->_rewardReceiveSetting->currentId == 0) != take)
            out += "friend " + std::to_string(row->friendId) + ": the gift to take\n";
    }
    return out;
}

/// The index of the send button of the first friend who may have today's gift; -1 when none shows.
int firstGiftToSend(Driver& driver, int besides = 0) {
    return nthWhere<SlotFriend>(driver, "_rewardSendBtn", [besides](SlotFriend& s) {
        auto f = FriendDataSet::getFriend(s.friendId);
        return s.friendId != besides && f && f->available_send_reward;
    });
}

}  // namespace

// Today's gift sent to a friend, or the gifts taken and sent to all, the reply lost or cut short after the servers
// made it: after the one popup, and no other, each row draws the gifts as the servers keep them, the friend points
// are theirs, and the next tap sends no gift the servers would refuse.
TEST(FriendJourney, GiftsWhoseRepliesAreLostShowTheServersFriends) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "to all, cut short" : "to one, lost");
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(tapPast(driver, "_friendBtn").ok);
        ASSERT_TRUE(driver.until("Friend").ok);
        driver.wait(0.8);
        ASSERT_EQ(giftRowsThatDiffer(driver), "");
        int64_t sentBefore = serverValue(driver, "player_friend", "today_send_gift");
        int given = 0;
        if (all) {
            driver.loseReply("friend/exchange_gift_all", true);
            ASSERT_TRUE(tapIn(driver, "_sendGiftAllBtn", "Page-Friend").ok);
        } else {
            int k = firstGiftToSend(driver);
            ASSERT_GE(k, 0) << "no friend may have a gift";
            given = driver.find("_rewardSendBtn", k)->getComponentInParent<SlotFriend>()->friendId;
            driver.loseReply("friend/send_gift");
            ASSERT_TRUE(driver.tap("_rewardSendBtn", k).ok);
        }
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
        ASSERT_GT(serverValue(driver, "player_friend", "today_send_gift"), sentBefore) << "the servers did not send";
        EXPECT_EQ(giftRowsThatDiffer(driver), "");
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        // The next tap: the gifts to all again, or today's gift to the next friend.
        if (all) {
            ASSERT_TRUE(tapIn(driver, "_sendGiftAllBtn", "Page-Friend").ok);
            driver.wait(1);
        } else {
            int next = firstGiftToSend(driver);
            ASSERT_GE(next, 0);
            EXPECT_NE(driver.find("_rewardSendBtn", next)->getComponentInParent<SlotFriend>()->friendId, given)
                << "the friend given a gift is offered one again";
            int64_t sent = serverValue(driver, "player_friend", "today_send_gift");
            ASSERT_TRUE(driver.tap("_rewardSendBtn", next).ok);
            driver.wait(1);
            EXPECT_EQ(serverValue(driver, "player_friend", "today_send_gift"), sent + 1)
                << "the next gift was not sent";
        }
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "the next tap was refused";
        if (UIManager::isActive(UI::Type::RewardList)) EXPECT_TRUE(closeRewards(driver));
        EXPECT_EQ(giftRowsThatDiffer(driver), "");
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
