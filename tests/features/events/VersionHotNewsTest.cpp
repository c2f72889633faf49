// The version news page's rules: the banners in order then id, only strictly inside their window, from their level,
// for the apps they name, and with their screen's target there for the player; a screen row's data pairs.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/events/daily/screens/news/PageVersionHotNews.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/TimeControl.h"

namespace version_hot_news_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

// The banner rows below write this same second out as 1800000000, which puts their start or end
// exactly on the present moment.
constexpr int64_t kNow = 1'800'000'000;

// Holds the clock and the server time at kNow, with a player of level 20. The data sets are
// static, so TearDown empties them, or the next test would find this one's banners and records.
class VersionHotNewsTest : public testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        PlayerDataSet::updatePlayer(Json::parse(R"({"id":1,"level":20})"));
    }
    void TearDown() override {
        VersionHotNewsDataSet::clear();
        AttendanceDataSet::clear();
        PlayerDataSet::reset();
        TimeControl::reset();
        engine::Clock::install(nullptr);
    }
    // Takes the banner rows as a JSON array, brackets included, and loads them with an empty
    // community table. Only the tables are read here; the player's own records are set apart from
    // them.
    static void rows(const std::string& list) {
        VersionHotNewsDataSet::InitModel(Json::parse(R"({"version_hot_news_data_set":{"version_hot_news_model":)" +
                                                     list + R"(,"community_follow_model":[]}})"));
    }
    // Keeps the order the page gives, so comparing with its result checks the sorting as well as
    // the filtering.
    static std::vector<int> shown() {
        std::vector<int> ids;
        for (auto& row : PageVersionHotNews::ShownRows()) ids.push_back(row->id);
        return ids;
    }
    std::shared_ptr<engine::ManualClock> clock;
};

// Rows 5 and 3 share order 2 and come in the data with the higher id first, so only a sort by id
// puts 3 ahead. Rows 1 and 2 fail because their window starts or ends at this very second, and row
// 4 because it asks for level 21 of a player at 20.
TEST_F(VersionHotNewsTest, BannersComeInOrderThenIdAndOnlyWhereTheyAreMeantToBeSeen) {
    rows(R"([
        {"id":5,"order":2,"start_at":1,"end_at":4000000000},
        {"id":3,"order":2,"start_at":1,"end_at":4000000000,"callback_type":"ExternalLink","data":"https://x.example/a"},
        {"id":9,"order":1,"start_at":1,"end_at":4000000000,"view_app_id":""},
        {"id":1,"order":3,"start_at":1800000000,"end_at":4000000000},
        {"id":2,"order":3,"start_at":1,"end_at":1800000000},
        {"id":4,"order":3,"start_at":1,"end_at":4000000000,"level":21},
        {"id":6,"order":3,"start_at":1,"end_at":4000000000,"view_app_id":"am_1 am_2"}])");
    EXPECT_EQ(shown(), (std::vector<int>{9, 3, 5})) << "a window that starts or ends now, a higher level, other apps";
    // The app list is split at the spaces. GetModel finds row 6 although the page does not show
    // it: the filters belong to the page, not to the table.
    EXPECT_EQ(VersionHotNewsDataSet::GetModel(6)->viewAppIdList, (std::vector<std::string>{"am_1", "am_2"}));
    // Row 5 names no callback type and reads as Popup.
    EXPECT_EQ(VersionHotNewsDataSet::GetModel(5)->callbackType, VersionHotNewsCallbackType::Popup);
    EXPECT_EQ(VersionHotNewsDataSet::GetModel(3)->callbackType, VersionHotNewsCallbackType::ExternalLink);
}

TEST_F(VersionHotNewsTest, AScreenBannerNeedsItsTargetAndReadsItsPairs) {
    // The data text is made of name:value pairs parted by spaces. Row 2 has a doubled space and a
    // stray word, and both are passed over. In row 3 neither value can be read, so the screen
    // falls back to NONE and the id to 0.
    rows(R"([
        {"id":1,"order":1,"start_at":1,"end_at":4000000000,"data":"UIType:AttendanceNew Id:2"},
        {"id":2,"order":2,"start_at":1,"end_at":4000000000,"data":"UIType:AttendanceNewbie  Id:7 extra"},
        {"id":3,"order":3,"start_at":1,"end_at":4000000000,"data":"UIType:Nothing Id:x"},
        {"id":4,"order":4,"start_at":1,"end_at":4000000000,"data":"UIType:FortuneWheel"}])");
    auto first = VersionHotNewsDataSet::GetModel(1)->ParseData();
    EXPECT_EQ(first.type, UI::Type::AttendanceNew);
    EXPECT_EQ(first.id, 2);
    auto second = VersionHotNewsDataSet::GetModel(2)->ParseData();
    EXPECT_EQ(second.type, UI::Type::AttendanceNewbie);
    EXPECT_EQ(second.id, 7);
    auto bad = VersionHotNewsDataSet::GetModel(3)->ParseData();
    EXPECT_EQ(bad.type, UI::Type::NONE);
    EXPECT_EQ(bad.id, 0);
    // Rows 1 and 2 open an attendance screen and stay hidden while the player has no record for
    // their ids. Row 3 names no known screen and row 4 one that needs no attendance, so both show.
    EXPECT_EQ(shown(), (std::vector<int>{3, 4})) << "no calendar rows of the player yet";
    // Each record answers one banner: the attendance with id 2 lets row 1 in, the newbie
    // attendance with id 7 row 2.
    AttendanceDataSet::setPlayerAttendance(Json::parse(R"({"player_attendance":[{"attendance_id":2,"cur_idx":1}]})"));
    AttendanceDataSet::SetPlayerNewbie(Json::parse(R"({"attendance_id":7,"cur_idx":0})"));
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4}));

    VersionHotNewsDataSet::SetPlayerVersionHotNews(Json::parse(R"([{"hot_news_id":4,"is_rewarded":true}])"));
    EXPECT_TRUE(VersionHotNewsDataSet::GetPlayerVersionHotNews(4)->is_rewarded);
    // A default Json stands for a reply that holds no list. It has to empty the records, not leave
    // the former ones in place.
    VersionHotNewsDataSet::SetPlayerVersionHotNews(Json());
    EXPECT_FALSE(VersionHotNewsDataSet::GetPlayerVersionHotNews(4)) << "a reply without records leaves none";

    // The community pages' records alike: a sign-in without them leaves none of an earlier account's.
    VersionHotNewsDataSet::SetPlayerCommunityFollow(Json::parse(R"([{"community_id":2,"is_rewarded":true}])"));
    EXPECT_TRUE(VersionHotNewsDataSet::IsCommunityRewarded(2));
    VersionHotNewsDataSet::SetPlayerCommunityFollow(Json());
    EXPECT_FALSE(VersionHotNewsDataSet::IsCommunityRewarded(2));

    // Reading the tables again keeps the player's rows: a claimed banner or community stays claimed.
    VersionHotNewsDataSet::SetPlayerVersionHotNews(Json::parse(R"([{"hot_news_id":4,"is_rewarded":true}])"));
    VersionHotNewsDataSet::SetPlayerCommunityFollow(Json::parse(R"([{"community_id":2,"is_rewarded":true}])"));
    // The new tables hold banner 4 and no community at all, yet community 2 still counts as
    // rewarded: the answer comes from the player's record, not from the table.
    rows(R"([{"id":4,"order":1}])");
    // Asserted first, because the next line reads through the returned pointer.
    ASSERT_TRUE(VersionHotNewsDataSet::GetPlayerVersionHotNews(4));
    EXPECT_TRUE(VersionHotNewsDataSet::GetPlayerVersionHotNews(4)->is_rewarded);
    EXPECT_TRUE(VersionHotNewsDataSet::IsCommunityRewarded(2));
}

}  // namespace

}  // namespace version_hot_news_test
