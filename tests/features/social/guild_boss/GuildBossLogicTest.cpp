// The guild boss requests against scripted replies: what they send, what a reply stores and clears, which failures
// reach the caller, and the members' list refilled for a new day or a new season.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Clock.h"
#include "engine/net/InProcessHttpClient.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ScriptedGuildServer.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace guild_boss_logic_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

class GuildBossLogicTest : public testing_support::ScriptedGuildServerTest {
protected:
    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        GuildBossLogic::reset();
        GuildBossDataSet::InitModel(Json::parse(R"({"guild_boss_model_set":{"const":{"max_ticket":2,
            "join_member_count":2},
            "model":[],"monster_grade":[],"monster":[],"reward":[],"season_reward":[]}})"));
    }
    void TearDown() override {
        GuildBossLogic::reset();
        GuildBossDataSet::clear();
        GuildDataSet::clear();
        ScriptedGuildServerTest::TearDown();
    }
};

TEST_F(GuildBossLogicTest, ThePartyChangeSendsItsSlotsInOrder) {
    GuildBossLogic::ChangeParty({5, 0, 0, 9, 0, 0}, 2, 3, nullptr);
    frames(10);
    EXPECT_EQ(fields["hero_id_arr"], "5,0,0,9,0,0");
    EXPECT_EQ(fields["captain_preset_id"], "2");
    EXPECT_EQ(fields["familiar_id"], "3");
}

TEST_F(GuildBossLogicTest, AProgressReportStoresWhatItCarriesAndClearsTheRest) {
    GuildBossDataSet::SetGuildBossMonster(Json::parse(R"({"grade":3,"purify_count":1})"));
    replies["guild_boss/battle_update"] = {200, R"({"guild_boss":{"current_grade":3,
        "join_member_0":{"player_id":4},"join_member_1":{"player_id":0}},
        "player_guild_boss_battle_info_join":[{"player_id":4,"total_purify_count":2}]})"};
    std::vector<bool> answers;
    int failed = 0;
    GuildBossLogic::BattleUpdate(1, [&](bool complete) { answers.push_back(complete); }, [&] { ++failed; });
    frames(10);
    EXPECT_EQ(fields["purify_count"], "1");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]) << "no completion named: not complete";
    ASSERT_TRUE(GuildBossDataSet::GetGuildBoss());
    EXPECT_EQ(GuildBossDataSet::GetGuildBoss()->joinMemberList.size(), 2u);
    EXPECT_FALSE(GuildBossDataSet::GetGuildBossMonster()) << "a reply without the monster clears it";
    EXPECT_EQ(GuildBossDataSet::GetMemberBattleInfoList().size(), 1u);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));

    // Any refusal but the one that ends the player's part in the fight is dropped: no popup, no callback.
    expectErrors();  // the transport logs the refusal
    replies["guild_boss/battle_update"] = {406, R"({"message":"guild_boss_busy"})"};
    GuildBossLogic::BattleUpdate(2, [&](bool complete) { answers.push_back(complete); }, [&] { ++failed; });
    frames(10);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
}

TEST_F(GuildBossLogicTest, TheEndReportTellsCompletionAndStoresTheLineUps) {
    replies["guild_boss/battle_end"] = {200, R"({"is_complete_purify":"True",
        "guild_boss_party_view":[{"player_id":4,"hero_1":{"hero_id":3},"hero_2":{"hero_id":0}}]})"};
    bool complete = false;
    GuildBossLogic::BattleEnd(2, [&](bool c) { complete = c; }, nullptr);
    frames(10);
    EXPECT_TRUE(complete);
    auto view = GuildBossDataSet::GetGuildBossPartyView(4);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->heroList.size(), 6u);
    EXPECT_EQ(view->heroList[0]->hero_id, 3);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
}

TEST_F(GuildBossLogicTest, ARefusedPageStillLetsTheCallerLeave) {
    expectErrors();  // the transport logs the refusal
    replies["guild_boss/page"] = {500, R"({"message":"internal"})"};
    int done = 0, left = 0;
    GuildBossLogic::Page([&] { ++done; }, [&] { ++left; });
    frames(20);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(left, 1) << "a fight that waits on the page must not be stuck in the ended battle";
}

// The page and its refresh store their members each in its own order: a member that cannot be read ends the reply
// there, so what was stored before it is held and what comes after it is not.
TEST_F(GuildBossLogicTest, ThePageAndItsRefreshStoreTheirMembersInTheirOrder) {
    struct Case {
        const char* path;
        const char* unreadable;  // the member that cannot be read
        bool playerHeld;         // the player's tickets, stored after the season
        int ranking;             // the guild's rank, "3" in every reply
    };
    const Case cases[] = {
        {"guild_boss/page", R"("guild_boss":{"current_grade":"x"})", true, 0},
        {"guild_boss/page", R"("season_history":[1])", true, 0},
        {"guild_boss/refresh", R"("guild_boss":{"current_grade":"x"})", true, 0},
        {"guild_boss/refresh", R"("guild_boss_party_view":[1])", true, 3},
    };
    expectErrors();  // each unreadable member is logged
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.unreadable);
        GuildBossDataSet::clear();
        replies[c.path] = {200,
                           std::string(R"({"guild_boss_season":{"id":4},"player_guild_boss":{"battle_count":2},)") +
                               R"("ranking":"3",)" + c.unreadable + "}"};
        if (std::string(c.path) == "guild_boss/page")
            GuildBossLogic::Page(nullptr);
        else
            GuildBossLogic::Refresh(nullptr);
        frames(10);
        EXPECT_TRUE(GuildBossDataSet::GetGuildBossSeason());
        EXPECT_EQ(static_cast<bool>(GuildBossDataSet::GetPlayerGuildBoss()), c.playerHeld);
        EXPECT_EQ(GuildBossDataSet::MyGuildRanking, c.ranking);
        foundation::LoadingManager::endLoading(foundation::LoadingType::Server);
    }
}

TEST_F(GuildBossLogicTest, TheMembersListRefillsANewDayAndResetsAnotherSeason) {
    GuildBossDataSet::SetGuildBossSeason(Json::parse(R"({"id":7,"state":"running"})"));
    replies["guild_boss/get_member_guild_boss"] = {200, R"({"player_guild_boss":[
            {"player_id":1,"season_id":7,"ticket":0,"battle_count":3,"battle_hero":"4 5","daily_refresh_at":)" +
                                                            std::to_string(kNow - 10) + R"(},
            {"player_id":2,"season_id":6,"ticket":0,"battle_count":9,"daily_refresh_at":)" +
                                                            std::to_string(kNow + 100) + R"(},
            {"player_id":3,"season_id":7,"ticket":1,"battle_count":3,"daily_refresh_at":)" +
                                                            std::to_string(kNow + 100) + R"(}]})"};
    std::vector<Ref<PlayerGuildBoss>> got;
    GuildBossLogic::GetMemberGuildBoss([&](auto list) { got = std::move(list); });
    frames(10);
    ASSERT_EQ(got.size(), 3u);
    // Battles, most first, ties in the reply's order; last season's member starts again.
    EXPECT_EQ(got[0]->player_id, 1);
    EXPECT_EQ(got[1]->player_id, 3);
    EXPECT_EQ(got[2]->player_id, 2);
    EXPECT_EQ(got[2]->battle_count, 0);
    EXPECT_EQ(got[2]->ticket, 2);
    EXPECT_EQ(got[0]->ticket, 2) << "past the refill time: full tickets";
    EXPECT_TRUE(got[0]->battleHeroList.empty());
    EXPECT_EQ(got[1]->ticket, 1);
}

}  // namespace

}  // namespace guild_boss_logic_test
