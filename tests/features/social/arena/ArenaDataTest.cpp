// The arena's records and data set: leagues and their thresholds, the season, the histories, the previous season,
// the opponent snapshot and the units built from it, and the rules the screens derive from them.
#include <gtest/gtest.h>

#include <cstring>

#include "app/StartupTables.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "features/social/arena/screens/ArenaPanels.h"
#include "features/social/arena/screens/PageArena.h"
#include "features/social/arena/screens/PopupBattleResultArena.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace arena_data_test {

using namespace features;
using engine::Json;
using D = ArenaDataSet;

namespace {

/// Eight leagues, tiers 1 to 8, of 500 points each; tiers from `top` are top leagues.
void loadTables(const std::string& topLeague = R"(,"start_top_league":6)") {
    // Builds the rows by id: league 3 needs (3 - 1) * 500 = 1000 points and pays 300 and 1500 at
    // the season's end. League 1 starts at 0 points.
    std::string leagues;
    for (int id = 1; id <= 8; ++id)
        leagues += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"league":)" +
                   std::to_string(id) + R"(,"required_point":)" + std::to_string((id - 1) * 500) +
                   R"(,"season_dia_reward":)" + std::to_string(id * 100) + R"(,"season_coin_reward":)" +
                   std::to_string(id * 500) + "}";
    // The topLeague text is pasted inside the const model after "ticket_tick", so it must be empty
    // or begin with a comma.
    D::initModel(Json::parse(R"({"arena_model_set":{"arena_const_model":{"max_ticket":5,"ticket_tick":60)" + topLeague +
                             R"(},"arena_league_model":[)" + leagues + "]}}"));
}

// A record with nothing but its id, enough to follow its place in a list.
Json history(int id) { return Json::parse(R"({"id":)" + std::to_string(id) + "}"); }

class ArenaDataTest : public ::testing::Test {
protected:
    // Loading the tables also drops the player's record, the candidates and the previous score
    // that an earlier test left in the static data set. The last opponent is not dropped, so a
    // test that reads it must set it first.
    void SetUp() override { loadTables(); }
    void TearDown() override { D::initModel(Json::parse("{}")); }
};

// The target is the required score of the next row, so league 3 aims at league 4's (4 - 1) * 500 =
// 1500. A result of -1 means there is no target, and callers must not treat it as a score.
TEST_F(ArenaDataTest, TheNextLeaguesScoreStopsAtTheTopAndAtTheLastLeague) {
    D::setPlayerArena(Json::parse(R"({"league_id":3,"score":1200,"ticket_count":4})"));
    auto p = D::getPlayerArena();
    ASSERT_TRUE(p->CurrentLeagueModel && p->NextLeagueModel);
    EXPECT_EQ(p->NextLeagueRequiredPoint(), 1500);
    EXPECT_FALSE(p->IsMaxTicket());
    D::setPlayerArena(Json::parse(R"({"league_id":6,"ticket_count":5})"));
    EXPECT_EQ(D::getPlayerArena()->NextLeagueRequiredPoint(), -1) << "a top league has a next row but no target";
    EXPECT_TRUE(D::getPlayerArena()->IsMaxTicket());
    EXPECT_TRUE(D::isTopLeague(6));
    EXPECT_FALSE(D::isTopLeague(5));
    // League 8 is the last row, so here there is no next row to read a score from, and the answer
    // is the same -1.
    D::setPlayerArena(Json::parse(R"({"league_id":8})"));
    EXPECT_EQ(D::getPlayerArena()->NextLeagueRequiredPoint(), -1);
    // Loads the same leagues without "start_top_league" to reach the fallback.
    loadTables("");
    EXPECT_TRUE(D::isTopLeague(6)) << "without the key tier 6 is the first top league";
    // Tier 99 lies above the first top league but has no row, so being high enough is not
    // sufficient.
    EXPECT_FALSE(D::isTopLeague(99));
}

TEST_F(ArenaDataTest, ScoresAndSeasonStates) {
    // Zero and negative scores both show a dash; from 1 up the number is grouped by thousands. The
    // icon tag stands before either.
    for (auto [score, text] :
         std::vector<std::pair<int, std::string>>{{0, "-"}, {-5, "-"}, {1, "1"}, {1234567, "1,234,567"}})
        EXPECT_EQ(D::GetScoreStr(score), "<sprite name=\"icon_resultitem_602_s\"> " + text);
    // The end lies far ahead in every case, so it is the state alone that closes the season. A
    // state the code does not know, "strange", counts as closed too.
    for (const char* state : {"notStarted", "waiting", "calculating", "done", "undone", "strange"}) {
        D::setArenaSeason(Json::parse(std::string(R"({"state":")") + state + R"(","end_at":99999999999})"));
        EXPECT_TRUE(D::getArenaSeason()->isSeasonClosed()) << state;
    }
    D::setArenaSeason(Json::parse(R"({"state":"running","end_at":99999999999})"));
    EXPECT_FALSE(D::getArenaSeason()->isSeasonClosed());
    // An end_at of 1 is long past on any real clock, so the result does not depend on when the
    // test runs.
    D::setArenaSeason(Json::parse(R"({"state":"running","end_at":1})"));
    EXPECT_TRUE(D::getArenaSeason()->isSeasonClosed()) << "a running season closes at its end";
}

TEST_F(ArenaDataTest, RankTextsTheTicketCapAndTheSeasonsLastDay) {
    using foundation::Locale;
    // The first three ranks have texts of their own; the others, 0 included, go through the
    // default text with the number grouped by thousands. The expected words come from Locale as
    // well, so the test does not depend on the language loaded.
    for (auto [rank, text] :
         std::vector<std::pair<int, std::string>>{{1, Locale::get("ARENA.RANK_FIRST")},
                                                  {2, Locale::get("ARENA.RANK_SECOND")},
                                                  {3, Locale::get("ARENA.RANK_THIRD")},
                                                  {4, Locale::getValue("ARENA.RANK_DEFAULT", "4")},
                                                  {0, Locale::getValue("ARENA.RANK_DEFAULT", "0")},
                                                  {12345, Locale::getValue("ARENA.RANK_DEFAULT", "12,345")}}) {
        D::setPlayerArena(Json::parse(R"({"ranking":)" + std::to_string(rank) + "}"));
        EXPECT_EQ(D::getPlayerArena()->getRankingStr(), text) << rank;
    }
    // Tickets can exceed the cap of 5, so 6 must count as full; a test for equality would miss it.
    for (auto [tickets, full] : std::vector<std::pair<int, bool>>{{4, false}, {5, true}, {6, true}}) {
        D::setPlayerArena(Json::parse(R"({"ticket_count":)" + std::to_string(tickets) + "}"));
        EXPECT_EQ(D::getPlayerArena()->IsMaxTicket(), full) << tickets;
    }
    // The server's time is set to the device's present second, so the distances to the closing
    // time below are exact.
    auto now = static_cast<int64_t>(foundation::TimeControl::deviceNow().seconds);
    foundation::TimeControl::setServerTime(now);
    // The last day begins when less than 86400 seconds remain: exactly one day left is not yet in
    // it, one second less is. With nothing left it still counts, as the end is set an hour after
    // the closing.
    for (auto [left, lastDay] : std::vector<std::pair<int64_t, bool>>{{86400, false}, {86399, true}, {0, true}}) {
        D::setArenaSeason(Json::parse(R"({"state":"running","close_at":)" + std::to_string(now + left) +
                                      R"(,"end_at":)" + std::to_string(now + left + 3600) + "}"));
        EXPECT_EQ(D::getArenaSeason()->isSeasonRemainDay(), lastDay) << left;
    }
    // Sixty seconds before closing would be the last day by time alone; the state rules it out.
    D::setArenaSeason(Json::parse(R"({"state":"waiting","close_at":)" + std::to_string(now + 60) + "}"));
    EXPECT_FALSE(D::getArenaSeason()->isSeasonRemainDay()) << "only a running season has a last day";
}

TEST_F(ArenaDataTest, TheAttackListKeepsTenNewestFirst) {
    // An empty list replaces whatever the static list held, so the sizes below start from zero.
    D::SetBattleHistoryAttackList(Json::parse("[]"));
    // Each update puts its record at the front, so after the loop the order is 9 down to 1.
    for (int id = 1; id <= 9; ++id) D::UpdateBattleHistoryAttack(history(id));
    EXPECT_EQ(D::battleHistoryAttackList.size(), 9u);
    D::UpdateBattleHistoryAttack(history(10));
    EXPECT_EQ(D::battleHistoryAttackList.size(), 10u);
    // The eleventh record pushes out id 1 at the back and leaves 11 down to 2.
    D::UpdateBattleHistoryAttack(history(11));
    ASSERT_EQ(D::battleHistoryAttackList.size(), 10u);
    EXPECT_EQ(D::battleHistoryAttackList.front()->id, 11);
    EXPECT_EQ(D::battleHistoryAttackList.back()->id, 2) << "the oldest went";
    EXPECT_EQ(D::GetRecentBattleHistory()->id, 11);
    // The record held only an id, and its party still has six places, so a screen can walk the
    // places without checking the size.
    EXPECT_EQ(D::battleHistoryAttackList.front()->playerParty->heroViewList.size(), 6u);
    D::SetBattleHistoryDefenseList(Json());
    EXPECT_TRUE(D::battleHistoryDefenseList.empty()) << "no key leaves the list as it was";
}

// The snapshot names only the league; the rewards are looked up in that league's row, here 3 * 100
// and 3 * 500. The tables must therefore be loaded before the page.
TEST_F(ArenaDataTest, APreviousSeasonCarriesItsLeaguesRewardsUntilAPageWithoutIt) {
    D::SetPrevSeasonData(Json::parse(R"({"prev_season_snapshot":{"league_id":3,"score":1400},
        "season_history":[{"name":"A","rank":1},{"name":"B","rank":2}]})"));
    ASSERT_TRUE(D::prevSeasonData);
    EXPECT_EQ(D::prevSeasonData->prevSeasonCash, 300);
    EXPECT_EQ(D::prevSeasonData->prevSeasonHonorCoin, 1500);
    EXPECT_EQ(D::prevSeasonData->seasonHistoryList.size(), 2u);
    // Unlike the player's own record, which a reply without it keeps, this one is dropped when the
    // page does not carry it.
    D::SetPrevSeasonData(Json::parse(R"({"player_arena":{}})"));
    EXPECT_FALSE(D::prevSeasonData);
}

/// A start reply: a captain, a party with heroes in slots 2 and 5, and a hero named in no slot.
Json startReply(const std::string& extra = "") {
    // The extra text goes in just before the closing brace, so it must begin with a comma. Hero 3
    // has two emblems, to show which one is answered.
    return Json::parse(R"({"target_arena":{"player_id":50007,"name":"Rival7","score":3300},
        "target_captain":{"player_id":50007,"level":41,"grade":2},
        "target_captain_preset":{"preset_id":1,"role":"Tanker"},
        "target_party":{"hero_2":3,"hero_5":4},
        "target_hero":[{"hero_id":3,"level":50,"battle_power":"1"},{"hero_id":4,"level":60,"battle_power":"1"},{"hero_id":9,"level":5,"battle_power":"1"}],
        "target_emblem":[{"hero_id":3,"reinforce":2},{"hero_id":3,"reinforce":5}])" +
                       extra + "}");
}

TEST_F(ArenaDataTest, TheSnapshotAnswersFromItsOwnListsAndLeavesOutWhatIsMissing) {
    // Stores a candidate with the same player id as the start reply. That match is how the start
    // finds which candidate is being fought.
    D::SetTargetInfo(1, Json::parse(R"({"player_id":50007,"name":"Rival7"})"),
                     Json::parse(R"({"hero_2":{"hero_id":3}})"), Json::parse("{}"),
                     Json::parse(R"([{"hero_id":3,"level":1,"battle_power":"0"}])"));
    D::SetBattleEnemyInfo(startReply());
    // A reference to the static snapshot, so it shows the newest opponent after each later call,
    // not the one set here.
    auto& e = D::battleEnemyInfo;
    EXPECT_EQ(e.GetHeroEmblem(3)->reinforce, 2) << "the first emblem of a hero";
    // An empty slot's id 0 and an id not in the list both give a blank hero with id 0, not a null
    // pointer, so the result can be read without a check.
    EXPECT_EQ(e.GetHero(0)->hero_id, 0);
    EXPECT_EQ(e.GetHero(77)->hero_id, 0);
    EXPECT_TRUE(e.equipList.empty() && e.relicList.empty() && e.trainList.empty());
    D::SetBattleEnemyInfo(startReply(R"(,"target_relic":[{"relic_id":201,"is_restore":true},{"relic_id":101}])"));
    ASSERT_EQ(D::battleEnemyInfo.relicList.size(), 2u) << "the opponent's relics come as records";
    EXPECT_TRUE(D::battleEnemyInfo.relicList[0]->is_restore);
    EXPECT_FALSE(D::battleEnemyInfo.relicList[1]->is_restore);
    // A plain reply again, which has no equipment, so the collection bonus below must come out as
    // zero.
    D::SetBattleEnemyInfo(startReply());
    EXPECT_EQ(e.GetEquipCollectionBonusStat(foundation::StatType::Atk), 0.0f);
    EXPECT_EQ(D::battleEnemyTargetInfo.playerId, 50007) << "the candidate of the opponent is remembered";
    // Slot n of the party lands at index n - 1: hero_2 at 1 and hero_5 at 4. Empty slots are
    // filled with blank heroes to keep six places, and hero 9, named in no slot, does not appear.
    auto party = D::getEnemyPartyHeroList();
    ASSERT_EQ(party.size(), 6u);
    EXPECT_EQ(party[1]->hero_id, 3);
    EXPECT_EQ(party[4]->hero_id, 4);
    EXPECT_EQ(party[0]->hero_id, 0);

    // Another opponent, not among the candidates: the remembered candidate stays.
    D::SetBattleEnemyInfo(Json::parse(R"({"target_arena":{"player_id":1},"target_captain":{},"target_captain_preset":{},
        "target_party":{},"target_hero":[]})"));
    EXPECT_EQ(D::battleEnemyTargetInfo.playerId, 50007);
}

TEST_F(ArenaDataTest, AStartReplyWithoutARequiredPartIsRefused) {
    // The parts are empty on purpose: what matters is that a key is present. An empty hero list is
    // accepted, as the second opponent in the test above shows.
    const std::vector<std::pair<std::string, std::string>> parts{{"target_arena", "{}"},
                                                                 {"target_captain", "{}"},
                                                                 {"target_captain_preset", "{}"},
                                                                 {"target_party", "{}"},
                                                                 {"target_hero", "[]"}};
    // Each pass leaves out one part and keeps the other four, so the error can only come from the
    // missing one.
    for (size_t left = 0; left < parts.size(); ++left) {
        // The text begins as a single brace, so a length above 1 means a part is already there and
        // a comma is due. That holds even when the first part is the one left out.
        std::string text = "{";
        for (size_t k = 0; k < parts.size(); ++k)
            if (k != left) text += (text.size() > 1 ? "," : "") + ("\"" + parts[k].first + "\":" + parts[k].second);
        EXPECT_THROW(D::SetBattleEnemyInfo(Json::parse(text + "}")), engine::GameError) << parts[left].first;
    }
}

TEST_F(ArenaDataTest, ATableLoadClearsThePlayersStateButKeepsTheLastOpponent) {
    D::setPlayerArena(Json::parse(R"({"league_id":2})"));
    // Only the candidate's own record is given; the three empty values stand for the party, the
    // captain's part and the heroes.
    D::SetTargetInfo(1, Json::parse(R"({"player_id":3})"), Json(), Json(), Json());
    D::SetBattleEnemyInfo(startReply());
    D::SetPrevArenaScore(40);
    loadTables();
    EXPECT_FALSE(D::getPlayerArena());
    EXPECT_FALSE(D::TargetInfoDic.contains(1));
    EXPECT_EQ(D::prevArenaScore, 0);
    EXPECT_FALSE(D::battleEnemyInfo.empty());
}

// Replies that do not speak of the arena keep the record; a sign-in without one (an account that has not met the
// arena, after another account in the same run, the tables kept) leaves none.
TEST_F(ArenaDataTest, ASignInWithoutARecordLeavesNoneWhereOtherRepliesKeepIt) {
    // Registers the rows by which a sign-in hands each part of its reply to a data set. The list
    // is shared, so it is emptied again at the end.
    app::installPlayerMainRows();
    // Points into the shared list, so it is good only while the list is not changed.
    const startup::StartFlowLogin::PlayerMainRow* signIn = nullptr;
    for (auto& row : startup::StartFlowLogin::playerMainRows())
        if (std::strcmp(row.reads, "player_arena") == 0) signIn = &row;
    ASSERT_NE(signIn, nullptr);
    D::setPlayerArena(Json::parse(R"({"league_id":2,"score":700})"));
    // The setter gets an empty value here, as when a reply lacks the key. The sign-in row below is
    // given the whole reply instead and finds the key itself, so it can tell that the record is
    // missing and clear it.
    D::setPlayerArena(Json());
    ASSERT_TRUE(D::getPlayerArena()) << "a reply without the record keeps it";
    signIn->apply(Json::parse(R"({"player_arena":{"league_id":3,"score":1100}})"));
    ASSERT_TRUE(D::getPlayerArena());
    EXPECT_EQ(D::getPlayerArena()->score, 1100);
    signIn->apply(Json::parse(R"({"player":{"id":9}})"));
    EXPECT_FALSE(D::getPlayerArena()) << "the last account's record outlived the sign-in";
    startup::StartFlowLogin::playerMainRows().clear();
}

TEST(ArenaRules, BlindLevelsAndTheirPatterns) {
    // Pairs on both sides of each border: below 3200 nothing is hidden, from 3200 to 3999 the
    // level is 3, and from 4000 it is 6.
    for (auto [score, level] : std::vector<std::pair<int, int>>{{3199, 0}, {3200, 3}, {3999, 3}, {4000, 6}})
        EXPECT_EQ(SlotArenaSeed::BlindLevel(score), level) << score;
    // The same opponent in the same row draws the same pattern; ids and rows that add up alike share it.
    EXPECT_EQ(SlotArenaSeed::BlindPattern(1000, 1), SlotArenaSeed::BlindPattern(1000, 1));
    // The pattern depends on the sum of id and row: 1000 + 1 and 1001 + 0 are both 1001.
    EXPECT_EQ(SlotArenaSeed::BlindPattern(1000, 1), SlotArenaSeed::BlindPattern(1001, 0));
    auto p = SlotArenaSeed::BlindPattern(12345, 2);
    EXPECT_TRUE(p == "012" || p == "345" || p == "024" || p == "135") << p;
    // Each digit is a place counted from 0, so "024" hides the first, third and fifth of six.
    EXPECT_EQ(SlotArenaSeed::HiddenPlaces("024", 6), (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(SlotArenaSeed::HiddenPlaces("", 6), std::vector<bool>(6, false));
    EXPECT_EQ(SlotArenaSeed::HiddenPlaces("012345", 6), std::vector<bool>(6, true));
}

TEST(ArenaRules, PercentsRatesAndStreaks) {
    // The ratio is rounded to the nearest percent and held between 0 and 100. Infinity and NaN,
    // which a division by zero gives, become 0; clamping alone would turn infinity into 100.
    for (auto [ratio, percent] : std::vector<std::pair<float, int>>{
             {0.994f, 99}, {0.995f, 100}, {-0.2f, 0}, {1.7f, 100}, {0.0f, 0}, {INFINITY, 0}, {NAN, 0}})
        EXPECT_EQ(SlotArenaBattleInfo::RoundHpPercent(ratio), percent) << ratio;
    // Two wins and one loss make 2 / 3, or 66.67 percent.
    EXPECT_EQ(foundation::ZUtil::commaNotation(PageArena::VictoryRate(2, 1), 2), "66.67");
    EXPECT_EQ(PageArena::VictoryRate(0, 0), 0.0f) << "no attack yet";
    // The bonus is one less than the streak, with the streak held to the cap: min(2, 5) - 1 = 1
    // and min(10, 5) - 1 = 4.
    EXPECT_EQ(PopupBattleResultArena::StreakBonus(2, 5), 1);
    EXPECT_EQ(PopupBattleResultArena::StreakBonus(10, 5), 4);
    // A whole of zero gives a share of 0 and is not divided by.
    EXPECT_FLOAT_EQ(SlotArenaUnit::Share(BBNumber(5), BBNumber::Zero), 0.0f);
    EXPECT_FLOAT_EQ(SlotArenaUnit::Share(BBNumber(5), BBNumber(10)), 0.5f);
}

// The result is null both for a step that is not exactly one tier up and for a tier without an
// event, so a caller must check it before use.
TEST_F(ArenaDataTest, OnlyAStepOfOneTierUpIsTracked) {
    EXPECT_STREQ(ArenaLogic::PromotionEvent(2, 3), "log_arena_silver1");
    EXPECT_STREQ(ArenaLogic::PromotionEvent(4, 5), "log_arena_platinum1");
    EXPECT_EQ(ArenaLogic::PromotionEvent(3, 5), nullptr);
    EXPECT_EQ(ArenaLogic::PromotionEvent(3, 3), nullptr);
    EXPECT_EQ(ArenaLogic::PromotionEvent(5, 6), nullptr) << "tier 6 names no event";
}

}  // namespace

}  // namespace arena_data_test
