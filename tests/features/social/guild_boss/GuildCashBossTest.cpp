// The guild cash boss's records, data set and requests: the texts its records split, the current level's rows,
// what each reply stores, what the requests send, and which failures reach the caller.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/events/EventScreens.h"
#include "features/home/screens/ObjSoul.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/ScriptedGuildServer.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild_boss/GuildBossInstall.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/guild_boss/screens/PageGuildBossMasonry.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"

namespace guild_cash_boss_test {

using namespace features;
using engine::Json;

namespace {

/// Levels 1 to 3 (sent out of order), rewards for levels 3, 1 and 2, and their contents.
const char* kTables = R"({"guild_cash_boss_model_set":{"const":{"battle_time":45},
  "monster":[{"id":1,"monster_id":0,"attribute":"fIrE","base_atk":"40","base_life":"2,5E12"},{"id":2}],
  "level":[{"level":2,"attack":"20","hp":"2.5E12"},{"level":1,"attack":"10","hp":"1000"},{"level":3,"hp":"9"}],
  "reward":[{"level":3,"reward_list":"5 6 x"},{"level":1,"reward_list":"5  6"},{"level":2,"reward_list":""}],
  "reward_content":[{"id":5,"reward_type":"GuildCoin","reward_amount":40},{"id":6,"reward_type":"Nothing"}]}})";

// The two parsers treat a broken text differently. A hero list drops an empty piece, so "12  7"
// with two blanks gives 12 and 7, and "12,7" gives no hero at all because the comma is no
// separator. An empty text gives an empty list.
TEST(GuildCashBossRecords, TextsOfIdsSplitAtSingleBlanks) {
    struct Case {
        const char* text;
        std::vector<int> heroes;
    };
    for (auto& c : {Case{"12 7 31", {12, 7, 31}}, Case{"12  7", {12, 7}}, Case{"12,7", {}}, Case{"", {}}})
        EXPECT_EQ(ParseBattleHeroes(c.text), c.heroes) << c.text;
    // Here a piece that is no number still takes its place as a 0: "5 6 x" gives 5, 6, 0, and the
    // second blank in "5  6" leaves a 0 between the ids. Only an empty text gives no entry, not a
    // single 0.
    GuildCashBossRewardModel reward;
    for (auto& [text, ids] :
         std::vector<std::pair<const char*, std::vector<int>>>{{"5 6 x", {5, 6, 0}}, {"5  6", {5, 0, 6}}, {"", {}}}) {
        // One record serves the three cases, so the id list must follow the text it holds now. Ids
        // kept from "5 6 x" would fail the next case.
        reward.reward_list = text;
        EXPECT_EQ(reward.GetRewardIdList(), ids) << text;
    }
}

TEST(GuildCashBossRecords, TheDebugTextListsEveryFieldInOrderWithTheFoughtHeroes) {
    PlayerGuildCashBoss player;
    player.setdata(Json::parse(
        R"({"player_id":7,"season_id":2,"ticket":1,"battle_grade":3,"battle_count":4,"battle_hero":"12 31",
            "daily_refresh_at":99})"));
    // The hero list is written back joined by blanks, in the form the server sends it.
    EXPECT_EQ(DebugText(player),
              "player_id:7, season_id:2, ticket:1, battle_grade:3, battle_count:4, "
              "battleHeroList:12 31, daily_refresh_at:99");
    GuildCashBoss guild;
    // Fields the reply leaves out print as 0, and a flag prints as True with a capital. The time
    // is in milliseconds and far above the 32-bit limit of 2147483647, so it needs a 64-bit field
    // to come out unchanged.
    guild.setdata(Json::parse(R"({"guild_id":5,"history_max_grade":true,"score_change_at":1700000000123})"));
    EXPECT_EQ(DebugText(guild),
              "guild_id:5, season_id:0, recent_member_id:0, current_grade:0, "
              "history_max_grade:True, score_change_at:1700000000123");
}

// Logic and data sets are static and outlive a test, so they are reset on both sides of it. SetUp
// loads kTables after the base is up, and a test starts with tables but no boss and no player
// record.
class GuildCashBossTest : public testing_support::ScriptedGuildServerTest {
protected:
    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        GuildBossLogic::reset();
        GuildCashBossDataSet::InitModel(Json::parse(kTables));
    }
    void TearDown() override {
        GuildBossLogic::reset();
        GuildCashBossDataSet::clear();
        GuildDataSet::clear();
        ScriptedGuildServerTest::TearDown();
    }
    // Puts the boss at a grade with a record that holds nothing else. The number goes into the
    // JSON as it is, so a grade outside the table, such as -1, can be set too.
    static void level(int grade) {
        GuildCashBossDataSet::SetGuildCashBossMonster(
            Json::parse(R"({"current_grade":)" + std::to_string(grade) + "}"));
    }
};

TEST_F(GuildCashBossTest, TheTablesAnswerByTheBossesCurrentLevel) {
    auto monster = GuildCashBossDataSet::GetMonsterModel();
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->id, 1) << "only the first monster row counts";
    // The row says "fIrE": the element's name is matched whatever its case.
    EXPECT_EQ(monster->attribute, foundation::Attribute::Fire);
    // The text is "2,5E12", with a comma for the decimal point, and must read as 2.5e12, not as
    // 25e12 or 2. The tolerance of 1 is tiny next to that size.
    EXPECT_NEAR(monster->base_life.toDouble(), 2.5e12, 1);
    EXPECT_EQ(GuildCashBossDataSet::GetMaxLevel(), 3);
    // The rows arrive as levels 3, 1, 2 and must come back sorted by level.
    auto rewards = GuildCashBossDataSet::GetAllRewardModels();
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0]->level, 1);
    EXPECT_EQ(rewards[2]->level, 3);
    EXPECT_EQ(GuildCashBossDataSet::GetRewardContentModel(6)->GetRewardTarget(), foundation::ResultItem::Target::None);
    EXPECT_EQ(GuildCashBossDataSet::GetRewardContentModel(5)->GetRewardTarget(),
              foundation::ResultItem::Target::GuildCoin);
    // The element and the reward kind travel as names only: a number names neither.
    GuildCashBossRewardContentModel content;
    content.setdata(Json::parse(R"({"id":7,"reward_type":"3"})"));
    EXPECT_EQ(content.GetRewardTarget(), foundation::ResultItem::Target::None) << "a number names no reward kind";
    GuildCashBossMonsterModel numbered;
    numbered.setdata(Json::parse(R"({"id":3,"attribute":"1"})"));
    EXPECT_EQ(numbered.attribute, foundation::Attribute::Normal) << "a number names no element";
    numbered.setdata(Json::parse(R"({"id":3,"attribute":"WATER"})"));
    EXPECT_EQ(numbered.attribute, foundation::Attribute::Water);

    EXPECT_TRUE(GuildCashBossDataSet::GetCurrentLevelHp() == BBNumber::Zero) << "no boss yet";
    level(2);
    // The row is found by its level, not its place. Level 2 is sent first, so taking the table's
    // index 2 would give level 3's hp of 9, and index 1 would give level 1's 1000.
    EXPECT_NEAR(GuildCashBossDataSet::GetCurrentLevelHp().toDouble(), 2.5e12, 1);
    EXPECT_NEAR(GuildCashBossDataSet::GetCurrentLevelAttack().toDouble(), 20, 1e-9);
    ASSERT_EQ(GuildCashBossDataSet::MakeGuildCashBossInfo().size(), 1u);
    EXPECT_EQ(GuildCashBossDataSet::MakeGuildCashBossInfo()[0]->m_level, 2);
    // The table holds levels 1 to 3. A grade above or below it answers with zeros and no reward
    // row, so callers must check the reward before using it.
    for (int grade : {7, -1}) {
        level(grade);
        EXPECT_TRUE(GuildCashBossDataSet::GetCurrentLevelHp() == BBNumber::Zero) << grade;
        EXPECT_TRUE(GuildCashBossDataSet::GetCurrentLevelAttack() == BBNumber::Zero) << grade;
        EXPECT_FALSE(GuildCashBossDataSet::GetCurrentLevelReward()) << grade;
    }
    // No player record has been stored in this test, and the ticket count then reads 0.
    EXPECT_EQ(GuildCashBossDataSet::GetGuildCashBossTicket(), 0);
    // A second load forgets the account's state, not the last fight's id and lines; signing out forgets those too.
    GuildCashBossDataSet::SetBattleId("41");
    // The list is optional, and an empty list is not the same as none: has_value tells whether
    // lines are held, even when there are no entries.
    GuildCashBossDataSet::BattleRewardList = std::vector<foundation::ResultItemRef>{};
    GuildCashBossDataSet::InitModel(Json::parse(kTables));
    EXPECT_FALSE(GuildCashBossDataSet::GetGuildCashBossMonster());
    EXPECT_EQ(GuildCashBossDataSet::GetBattleId(), "41");
    EXPECT_TRUE(GuildCashBossDataSet::BattleRewardList.has_value());
    GuildCashBossDataSet::ClearPlayerSessionData();
    EXPECT_FALSE(GuildCashBossDataSet::GetBattleId().has_value());
    EXPECT_FALSE(GuildCashBossDataSet::BattleRewardList.has_value());
}

// The fight record names the boss by its monster's name text, as every boss record does; a name without a text
// reads as its key.
TEST_F(GuildCashBossTest, TheFightRecordIsNamedByItsMonstersNameText) {
    // The boss's name, prefab and model come from the stage tables, joined on monster_id 7, so
    // those tables must be filled before a record is made.
    StageDataSet::initModel(Json::parse(R"({"stage_data_set":{"monster_resource_model":[
        {"monster_id":7,"monster_name":"MONSTER.SEVEN","prefab_key":"p7","skeleton_key":"s7"}]}})"));
    std::string tables = kTables;
    // The 14 is the length of the replaced text, quotes included. The find stops at the first
    // match, which is the first monster row, the one the data set uses. If kTables changes so that
    // the text is gone, replace throws out_of_range.
    tables.replace(tables.find("\"monster_id\":0"), 14, "\"monster_id\":7");
    GuildCashBossDataSet::InitModel(Json::parse(tables));
    // The boss is set after InitModel, since loading the tables drops the boss held before.
    level(1);
    foundation::Locale::clear();
    ASSERT_EQ(GuildCashBossDataSet::MakeGuildCashBossInfo().size(), 1u);
    auto info = GuildCashBossDataSet::MakeGuildCashBossInfo()[0];
    EXPECT_EQ(info->m_unitName, "MONSTER.SEVEN");
    EXPECT_EQ(info->m_prefabKey, "p7");
    EXPECT_EQ(info->m_unitModelId, 7);
    EXPECT_EQ(info->viewIdentifier, 7);
    foundation::Locale::localeDataSet("MONSTER.SEVEN||Seventh Boss");
    // The record is made anew here: the name is looked up as the record is built, so the text
    // added a line earlier shows up only in a new one.
    EXPECT_EQ(GuildCashBossDataSet::MakeGuildCashBossInfo()[0]->m_unitName, "Seventh Boss");
    // This class's TearDown names neither the locale nor the stage tables, so the test clears both
    // itself.
    foundation::Locale::clear();
    StageDataSet::reset();
}

TEST_F(GuildCashBossTest, ThePageReplacesTheStateAndTheFightRecords) {
    // Two records are stored beforehand. The reply below carries only the joined records, not
    // these, and a list missing from a page must end up empty instead of keeping the old players.
    GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfo(Json::parse(R"([{"player_id":1},{"player_id":2}])"));
    replies["guild_cash_boss/page"] = {200, R"({"player_guild_cash_boss":{"ticket":1,"battle_hero":"3 4"},
        "guild_cash_boss_monster":null,
        "player_guild_cash_boss_battle_info_join":[{"player_id":9,"total_purify_count":2}]})"};
    int done = 0;
    GuildBossLogic::CashPage([&] { ++done; });
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(GuildCashBossDataSet::GetGuildCashBossTicket(), 1);
    EXPECT_EQ(GuildCashBossDataSet::GetPlayerGuildCashBoss()->battleHeroList, (std::vector<int>{3, 4}));
    EXPECT_FALSE(GuildCashBossDataSet::GetGuildCashBossMonster());
    EXPECT_TRUE(GuildCashBossDataSet::GetPlayerGuildCashBossBattleInfo().empty()) << "not the previous records";
    // Joined records are looked up by player id, with the second argument as the answer when there
    // is none.
    EXPECT_TRUE(GuildCashBossDataSet::GetPlayerGuildCashBossBattleInfoJoin().get(9, nullptr));
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
}

TEST_F(GuildCashBossTest, AFightStartsWithoutTheLastFightsLinesAndEndsWithItsOwnBattle) {
    // The last fight's coin and fame stay behind: a fight that ends before its first report pays none of them.
    GuildCashBossDataSet::BattleRewardList = std::vector<foundation::ResultItemRef>{};
    replies["guild_cash_boss/battle_join"] = {200, R"({"battle_id":"77"})"};
    // Both callbacks are null here, so the join has to store its reply without anyone waiting for
    // it.
    GuildBossLogic::CashBossBattleJoin(3, nullptr, nullptr);
    settle();
    EXPECT_EQ(fields["grade"], "3");
    EXPECT_FALSE(GuildCashBossDataSet::BattleRewardList.has_value());
    EXPECT_EQ(GuildCashBossDataSet::GetBattleId(), "77");
    // A join without an id keeps the one before.
    replies["guild_cash_boss/battle_join"] = {200, "{}"};
    GuildBossLogic::CashBossBattleJoin(3, nullptr, nullptr);
    settle();
    EXPECT_EQ(GuildCashBossDataSet::GetBattleId(), "77");

    replies["guild_cash_boss/battle_end"] = {200, R"({"is_clear":"True"})"};
    bool clear = false;
    // The battle id is not an argument. The request takes the one the join stored, so a join must
    // come before the end report.
    GuildBossLogic::CashBossBattleEnd(BBNumber(2.5e9), BBNumber::Zero, true, [&](bool c) { clear = c; }, nullptr);
    settle();
    EXPECT_TRUE(clear);
    EXPECT_EQ(fields["battle_id"], "77");
    // Big numbers travel with six decimals and an exponent of a sign and at least three digits:
    // 2.5e9 goes out as 2.500000E+009, and zero as 0.000000E+000.
    EXPECT_EQ(fields["total_damage"], "2.500000E+009");
    EXPECT_EQ(fields["remain_hp"], "0.000000E+000");
    EXPECT_EQ(fields["is_kill_boss"], "True");

    GuildBossLogic::ChangeCashBossParty({11, 0, 25}, 1, 2, nullptr);
    settle();
    // The 0 is an empty slot and is sent too; dropping it would move hero 25 from the third slot
    // to the second.
    EXPECT_EQ(fields["hero_id_arr"], "11,0,25");
}

// The end's log line tells what goes out under the cover, so the cover is already up when it is written.
TEST_F(GuildCashBossTest, TheBattleEndLineIsLoggedOnceTheCoverIsUp) {
    std::vector<bool> coveredAtLine;
    // The listener samples the cover at the moment the line is written. Checking after the call
    // could not tell which of the two came first.
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        if (marked.find("cash boss battle end") != std::string_view::npos)
            coveredAtLine.push_back(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    });
    replies["guild_cash_boss/battle_end"] = {200, "{}"};
    GuildBossLogic::CashBossBattleEnd(BBNumber(10.0), BBNumber(5.0), false, nullptr, nullptr);
    // Listening ends before the reply is handled, so the line has to be written within the call
    // itself. Comparing with a list of one true also proves that it is written exactly once.
    engine::Log::unlisten(listener);
    settle();
    EXPECT_EQ(coveredAtLine, std::vector<bool>{true});
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server)) << "the reply lifts it";
}

TEST_F(GuildCashBossTest, AReportRefusedForAnyOtherReasonLeavesAtOnce) {
    expectErrors();  // the transport logs the refusal
    replies["guild_cash_boss/battle_update"] = {406, R"({"message":"guild_cash_boss_busy"})"};
    int failed = 0;
    // Unlike the guild boss's own battle_update, which drops such a refusal silently, this one
    // calls the failure callback, once.
    GuildBossLogic::CashBossBattleUpdate(0, nullptr, [&] { ++failed; });
    settle();
    EXPECT_EQ(failed, 1);
    // Completion comes as a JSON boolean here, while battle_end sends its flag as the text "True".
    // The empty result still has to leave a list behind.
    replies["guild_cash_boss/battle_update"] = {200, R"({"is_complete":true,"result":[]})"};
    bool complete = false;
    GuildBossLogic::CashBossBattleUpdate(0, [&](bool c) { complete = c; }, nullptr);
    settle();
    EXPECT_TRUE(complete);
    EXPECT_TRUE(GuildCashBossDataSet::BattleRewardList.has_value()) << "a report's lines are the fight's";
}

TEST_F(GuildCashBossTest, ARefusedPageStillLetsTheFightLeave) {
    expectErrors();  // the transport logs the refusal
    replies["guild_cash_boss/page"] = {500, R"({"message":"internal"})"};
    int done = 0, left = 0;
    // The two callbacks exclude each other: a refused page runs the second and leaves the first
    // alone.
    GuildBossLogic::CashPage([&] { ++done; }, [&] { ++left; });
    settle();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(left, 1) << "a fight that waits on the page must not be stuck in the ended battle";
}

// These tests need widgets and layouts but no server, so they build on the plain engine fixture.
// The component types must be registered before a layout that uses them is opened.
class GuildCashBossPopupsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installRewards();
        engine::ComponentRegistry::add<ObjSoul>();  // a reward icon's soul marker
        installGuildBoss();
        engine::Sprites::setResolver(testing_support::anySprite);
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        // The screens go first and one frame runs while the sprite resolver is still set. Only
        // then is the resolver removed and the engine taken down.
        ui.reset();
        frames(1);
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(GuildCashBossPopupsTest, TheListPopupsSetUpTheirTemplateRowOnceTheyAreMade) {
    auto* reward = engine::Layouts::open<PopupCashBossReward>("guild_boss/Popup-CashBoss_Reward", ui.get());
    auto* ranking = engine::Layouts::open<PopupCashBossRanking>("guild_boss/Popup-CashBoss_Ranking", ui.get());
    ASSERT_TRUE(reward && ranking);
    // The test calls onCreate by hand after opening, and that is the step that must set up the
    // template rows. Opening alone is not what is checked here.
    reward->onCreate();
    ranking->onCreate();
    EXPECT_TRUE(reward->_tempItem->isInit) << "the reward list's template row";
    // Set-up must pass down the chain: the popup sets up its row, and the row its own button.
    EXPECT_TRUE(reward->_tempItem->tSlotResultRewardBtn->isInit) << "and the template row's own reward button";
    EXPECT_TRUE(ranking->tSlotCashBossRanking->isInit) << "the ranking list's template row";
}

}  // namespace

}  // namespace guild_cash_boss_test
