// The friends' page built from its layout: the order of the friend tab in both directions and by both keys, the sort
// label, which rows the recommendation tab lists from a search or a page of recommendations, and what a row shows of
// a friend's farm and raid.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/CommunityInstall.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace friend_page_test {

using namespace features;
using engine::Json;

namespace {

class FriendPageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCommunity();
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet(
            "FRIEND.SORT_1||Last login\nFRIEND.SORT_2||Level\nFRIEND.RAID_REMAIN_COUNT||{0}/{1}");
        PlayerDataSet::reset();
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":1}})"));
        FriendDataSet::clear();
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
        page = engine::Layouts::open<PageFriend>("Friend/Page-Friend", ui.get());
        ASSERT_NE(page, nullptr);
        page->onCreate();
    }
    void TearDown() override {
        FriendDataSet::clear();
        features::RaidDataSet::InitModel(Json::parse("{}"));
        PlayerDataSet::reset();
        foundation::Locale::clear();
        ui.reset();
        facade.reset();
        EngineTest::TearDown();
    }
    /// The player ids of the open tab's rows, and whether each is a friend row in edit mode ('e'), a friend row
    /// ('f') or a recommendation ('r').
    std::vector<std::pair<int, char>> rows() const {
        std::vector<std::pair<int, char>> out;
        for (auto& p : page->rows()) {
            auto kind = p->getOr<FriendState>("friend_state", FriendState::Friend);
            char k = kind == FriendState::Recommend ? 'r' : p->getOr<bool>("is_friend_edit", false) ? 'e' : 'f';
            out.emplace_back(p->getOr<int>("friend_id", 0), k);
        }
        return out;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (auto& [id, kind] : rows()) out.push_back(id);
        return out;
    }
    static FriendViewRef view(int id) {
        return foundation::Bean::makeBean<FriendView>(Json::parse(R"({"info_id":)" + std::to_string(id) + "}"));
    }
    std::shared_ptr<engine::GameObject> ui, facade;
    PageFriend* page = nullptr;
};

}  // namespace

// Friends of one login time or one level keep their ids' ascending order whichever direction the list goes; the
// label names the key chosen.
TEST_F(FriendPageTest, TiesGoByFriendIdInBothDirectionsAndTheLabelNamesTheKey) {
    FriendDataSet::initFriend(Json::parse(R"({"friend":[
        {"friend_id":5,"info_id":5,"login_at":100,"player_level":3},
        {"friend_id":2,"info_id":2,"login_at":100,"player_level":7},
        {"friend_id":9,"info_id":9,"login_at":200,"player_level":3}]})"));
    page->onActivate(nullptr);
    EXPECT_EQ(page->_sortText->text(), "Last login");
    page->_sortToggle->setOnSilently(false);
    page->OpenTab(FriendState::Friend);
    EXPECT_EQ(ids(), (std::vector<int>{9, 2, 5})) << "latest login first";
    page->_sortToggle->setOn(true);
    EXPECT_EQ(ids(), (std::vector<int>{2, 5, 9})) << "earliest login first";

    page->OnSortChange({std::any(PageFriend::SortType::Level)});
    EXPECT_EQ(page->_sortText->text(), "Level");
    EXPECT_EQ(ids(), (std::vector<int>{5, 9, 2})) << "lowest level first";
    page->_sortToggle->setOn(false);
    EXPECT_EQ(ids(), (std::vector<int>{2, 5, 9})) << "highest level first";
    page->onDeactivate();

    page->onActivate(nullptr);
    EXPECT_EQ(page->_sortText->text(), "Last login") << "every visit starts by last login";
    page->onDeactivate();
}

// A visit starts on the friend tab a frame after the page is activated, whatever tab the last one ended on, so the
// page is never drawn on the old tab; the sort popup likewise marks the sort it was opened with a frame later.
TEST_F(FriendPageTest, AVisitStartsOnTheFriendTabAFrameAfterActivation) {
    page->onActivate(nullptr);
    frames(1);
    page->_sendReqToggle->setOn(true);
    page->onDeactivate();
    page->onActivate(nullptr);
    EXPECT_EQ(page->curState, FriendState::SendReq) << "not yet in the frame of the activation";
    frames(1);
    EXPECT_EQ(page->curState, FriendState::Friend);
    EXPECT_TRUE(page->_friendToggle->isOn());
    page->onDeactivate();

    auto* sort = engine::Layouts::open<PopupFriendSortingOption>("Friend/Popup-Friend_SortingOption", ui.get());
    ASSERT_NE(sort, nullptr);
    sort->onCreate();
    auto* level = sort->_sortToggleDic.find(FriendSortType::Level);
    ASSERT_NE(level, nullptr);
    sort->onActivate(PopupFriendSortingOption::MakeParam(FriendSortType::Level));
    frames(1);
    EXPECT_TRUE(level->isOn());
}

// A search lists every other player found, the friends among them as friend rows in edit mode; a page of
// recommendations leaves out the player and those already asked.
TEST_F(FriendPageTest, TheRecommendationTabListsSearchesAndRecommendationsByTheirRules) {
    FriendDataSet::initFriend(Json::parse(R"({"friend":[{"friend_id":5,"info_id":5}],
        "send_friend_request":[{"id":1,"player_id":31,"info_id":31}]})"));
    page->onActivate(nullptr);
    page->curState = FriendState::Recommend;
    page->isSearch = true;
    page->curSearchList = {view(7), view(5), view(30)};
    page->buildScroll(true);
    EXPECT_EQ(rows(), (std::vector<std::pair<int, char>>{{5, 'e'}, {30, 'r'}}));

    page->isSearch = false;
    page->curRecommendList = {view(7), view(31), view(32)};
    page->buildScroll(true);
    EXPECT_EQ(rows(), (std::vector<std::pair<int, char>>{{32, 'r'}}));
    EXPECT_FALSE(page->_emptyObj->activeSelf());

    page->curRecommendList = {view(31)};
    page->buildScroll(true);
    EXPECT_TRUE(page->rows().empty());
    EXPECT_TRUE(page->_emptyObj->activeSelf()) << "nothing to list shows the empty marker";
    page->onDeactivate();
}

// A row shows the seed and visit buttons only for a friend with a farm, the seed in its used look once sent; the
// raid count is the whole allowance over itself without a running raid or before joining one, and the player's own
// count once joined; a recommendation without a name shows the player's id and no farm buttons.
TEST_F(FriendPageTest, ARowShowsTheFriendsFarmAndRaidAsTheyStand) {
    features::RaidDataSet::InitModel(Json::parse(R"({"raid_model_set":{"const":{"other_battle_count":3}}})"));
    FriendDataSet::initFriend(Json::parse(R"({"friend":[{"friend_id":5,"info_id":5,"player_name":"Ann"},
        {"friend_id":6,"info_id":6,"player_name":"Bo"},{"friend_id":8,"info_id":8,"player_name":"Cy"}],
        "friend_farm_status":[{"friend_id":5,"hasFarmPage":true,"availableSendFarmSeedReward":true},
                              {"friend_id":6,"hasFarmPage":true,"availableSendFarmSeedReward":true},
                              {"friend_id":8,"hasFarmPage":false,"availableSendFarmSeedReward":true}]})"));
    FriendDataSet::MarkFriendFarmseedSent(6);
    FriendDataSet::setFriendRaidBattleInfo(Json::parse(R"([
        {"battle_id":61,"summon_player_id":6,"end_at":4102444800},
        {"battle_id":81,"summon_player_id":8,"end_at":4102444800},
        {"battle_id":82,"summon_player_id":8,"end_at":4102444800,"is_clear":true}])"));
    FriendDataSet::setMyJoinPlayerRaidBattle(Json::parse(R"([{"battle_id":81,"remain_battle_count":0}])"));
    struct Case {
        int id;
        bool farm;
        int seedLook, raidLook;
        const char* raid;
        const char* why;
    } cases[] = {{5, true, 0, 1, "3/3", "a farm and a seed to send; no raid"},
                 {6, true, 1, 0, "3/3", "the seed sent since the last load; a raid not joined yet"},
                 {8, false, 1, 1, "0/3", "no farm; the first raid of the summoner stays, and is spent"}};
    auto& row = *page->_friendSlot;
    for (auto& c : cases) {
        auto f = FriendDataSet::getFriend(c.id);
        row.OnActivate(*SlotFriend::makeParam(FriendState::Friend, c.id, f, false));
        EXPECT_EQ(row.Btn_Seep->gameObject().activeSelf(), c.farm) << c.why;
        EXPECT_EQ(row.Btn_visitFarm->gameObject().activeSelf(), c.farm) << c.why;
        if (c.farm) EXPECT_EQ(row.Btn_SeepType->currentId, c.seedLook) << c.why;
        EXPECT_EQ(row._raidSetting->currentId, c.raidLook) << c.why;
        EXPECT_EQ(row._raidRemainText->text(), c.raid) << c.why;
        EXPECT_EQ(row._typeSetting->currentId, 0);
    }
    features::RaidDataSet::InitModel(Json::parse(R"({"raid_model_set":{"const":{"other_battle_count":1200}}})"));
    row.OnActivate(*SlotFriend::makeParam(FriendState::Friend, 5, FriendDataSet::getFriend(5), false));
    EXPECT_EQ(row._raidRemainText->text(), "1200/1200") << "the counts are plain numbers";
    row.OnActivate(*SlotFriend::makeParam(FriendState::Recommend, 40, view(40), false));
    EXPECT_EQ(row._nameText->text(), "40") << "no name: the player's id";
    EXPECT_FALSE(row.Btn_Seep->gameObject().activeSelf());
    EXPECT_FALSE(row.Btn_visitFarm->gameObject().activeSelf());
    EXPECT_EQ(row._typeSetting->currentId, 2);
}

// The header writes each count beside its limit as plain numbers, on every tab; the countdown to the day's refresh
// runs on the friend tab, stops on another, and goes on when the page closes.
TEST_F(FriendPageTest, TheHeaderCountsArePlainAndTheCountdownOutlivesTheClose) {
    foundation::Locale::localeDataSet(
        "FRIEND.FRIEND_COUNT||{0}/{1}\nFRIEND.SEND_REWARD_COUNT||{0}/{1}\nFRIEND.SENT_COUNT||{0}/{1}\n"
        "FRIEND.RECEIVED_COUNT||{0}/{1}");
    FriendDataSet::initModel(Json::parse(R"({"friend_model_set":{"friend_const_model":{"max_friend":1200,
        "max_friend_request_send":2000,"max_friend_request_receive":3000,"max_send_gift":1500}}})"));
    FriendDataSet::initFriend(Json::parse(R"({"player_friend":{"today_send_gift":1,"friend":1001,"refresh_at":)" +
                                          std::to_string(foundation::TimeControl::getCurrentServerTime() + 3600) +
                                          "}}"));
    page->onActivate(nullptr);
    page->OpenTab(FriendState::Friend);
    EXPECT_EQ(page->_friendCountText->text(), "1001/1200");
    EXPECT_EQ(page->_sendRewardCountText->text(), "1/1500");
    EXPECT_TRUE(page->countdownRuns());
    page->OpenTab(FriendState::SendReq);
    EXPECT_EQ(page->_sendRequestCountText->text(), "0/2000");
    EXPECT_FALSE(page->countdownRuns()) << "another tab stops it";
    page->OpenTab(FriendState::ReceivedReq);
    EXPECT_EQ(page->_receivedRequestCountText->text(), "0/3000");
    page->OpenTab(FriendState::Friend);
    page->onDeactivate();
    EXPECT_TRUE(page->countdownRuns()) << "closing the page leaves it running";
}

// The frame editor: a frame tapped, then the other tab and back, is still the one highlighted, and confirm keeps
// it; a frame tapped and closed changes nothing, and the next opening highlights the frame chosen.
TEST_F(FriendPageTest, TheFrameEditorKeepsTheFrameTappedAcrossItsTabs) {
    expectErrors();  // the frames' atlas is not packed for these tests; what they show is the cells' state
    foundation::CSave::DelData("playerFrame");
    auto* editor = engine::Layouts::open<PopupPlayerEmblemEdit>("Guild/Popup-Player_Emblem_Edit", ui.get());
    ASSERT_NE(editor, nullptr);
    editor->onCreate();
    editor->onActivate(nullptr);
    auto lit = [&] {
        std::vector<int> out;
        for (auto* cell : editor->cells())
            if (cell->gameObject().activeSelf() && cell->selectBg->activeSelf()) out.push_back(cell->index);
        return out;
    };
    ASSERT_EQ(editor->cells().size(), 5u);
    EXPECT_EQ(lit(), (std::vector<int>{0})) << "the plain frame at first";
    editor->OnSelect(1);
    editor->tBtn_Thum->setOn(true);
    EXPECT_TRUE(lit().empty()) << "the other tab has no cells";
    editor->tBtn_Frame->setOn(true);
    EXPECT_EQ(lit(), (std::vector<int>{1})) << "the frame tapped stays highlighted";
    editor->OnConfirm();
    EXPECT_EQ(foundation::CSave::GetString("playerFrame", ""), "SkinGrade_1");

    editor->onActivate(nullptr);
    editor->OnSelect(3);
    editor->onBack();
    EXPECT_EQ(foundation::CSave::GetString("playerFrame", ""), "SkinGrade_1") << "closing keeps the choice";
    editor->onActivate(nullptr);
    EXPECT_EQ(lit(), (std::vector<int>{1}));
    foundation::CSave::DelData("playerFrame");
}

}  // namespace friend_page_test
