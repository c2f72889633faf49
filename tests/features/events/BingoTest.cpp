// The bingo board's rules: the cells each line holds, the lines a set of opened cells completes, the opened
// cells' text, the achievement steps' states, when a next board may be asked for, and when the home entry shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/widgets/Kit.h"
#include "features/events/daily/DailyInstall.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace bingo_test {

using namespace features;
using engine::Json;
using D = BingoDataSet;
using S = BingoDataSet::AchieveState;

namespace {

// The board and the mission flag are static, so both are put back after each test; a test begins
// with a table but no board.
class BingoTest : public testing::Test {
protected:
    void SetUp() override {
        // The steps of difficulty 1 are listed with id 1 before id 0 to tell table order from id
        // order. Difficulty 2 is the last one with steps.
        D::InitModel(Json::parse(R"({
            "bingo_reward_model":[{"difficulty":1,"id":8,"reward_type":"cash","reward_amount":5}],
            "bingo_achieve_reward_model":[{"difficulty":1,"id":1,"achieve_count":3},{"difficulty":1,"id":0,"achieve_count":1},
                                          {"difficulty":2,"id":0,"achieve_count":1}]})"));
        // HasReddot reads this flag as well as the board, so a value left by another test would
        // light the dot.
        MissionDataSet::CanClearBingo = false;
    }
    void TearDown() override {
        D::clear();
        MissionDataSet::CanClearBingo = false;
    }
    static void board(const char* json) { D::SetPlayerBingo(Json::parse(json)); }
};

TEST_F(BingoTest, OpenedCellsCompleteTheirRowsColumnsAndDiagonals) {
    struct Case {
        std::vector<int> cells;
        std::vector<int> lines;
    } cases[] = {
        {{0, 1, 2, 3}, {0}},
        {{0, 5, 10, 15}, {8}},
        {{3, 6, 9, 12}, {9}},
        {{0, 4, 8, 12}, {4}},
        {{0, 1, 2}, {}},
        {{15, 11, 7, 3}, {7}},
        {{12, 13, 14, 15}, {3}},
        {{0, 0, 1, 2}, {}},
        {{0, 1, 2, 3, 16, -1}, {0}},  // a repeated cell counts once, a number off the board none
    };
    for (auto& c : cases) {
        auto done = D::CompletedLines(c.cells);
        std::vector<int> lines;
        // The result is one flag for each line, gathered here in rising order to compare with the
        // expected list.
        for (int k = 0; k < D::Lines; ++k)
            if (done[static_cast<size_t>(k)]) lines.push_back(k);
        EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.cells);
        // Checks the other direction: the cells LineCells names for a completed line must all be
        // among the opened ones, so the two functions agree on the numbering.
        for (int line : c.lines) {
            auto cells = D::LineCells(line);
            EXPECT_TRUE(
                std::all_of(cells.begin(), cells.end(),
                            [&](int n) { return std::find(c.cells.begin(), c.cells.end(), n) != c.cells.end(); }))
                << "line " << line;
        }
    }
    std::vector<int> all;
    for (int n = 0; n < 16; ++n) all.push_back(n);
    // The sixteen cells complete four rows, four columns and two diagonals, which makes 10, while
    // the reply claims 2.
    board(R"({"difficulty":1,"obj_opened":"0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15","total_bingo":2})");
    D::Recount();
    EXPECT_EQ(D::GetPlayerBingo()->total_bingo, 10) << "the recount overwrites the server's count";
}

TEST_F(BingoTest, OpenedCellsReadFromTheirTextAndAnAbsentBoardLeavesTheHeldOne) {
    board(R"({"difficulty":1,"obj_opened":"0 5 10","bingo_count":2})");
    EXPECT_EQ(D::GetPlayerBingo()->obj_opened, (std::vector<int>{0, 5, 10}));
    EXPECT_TRUE(D::GetPlayerBingo()->IsOpened(5));
    // A null value is taken as no news and changes nothing, while an object, even one without
    // fields, replaces the held board, as the loop below shows.
    D::SetPlayerBingo(Json());
    EXPECT_EQ(D::GetPlayerBingo()->bingo_count, 2);
    for (const char* json : {R"({"obj_opened":""})", R"({})"}) {
        board(json);
        EXPECT_TRUE(D::GetPlayerBingo()->obj_opened.empty()) << json;
    }
    // The table writes the type in lower case here, and it still reads as Cash.
    EXPECT_EQ(D::GetBingoRewardModelList(1, 8)->rewardType, foundation::ResultItemTarget::Cash);
    // An unknown id gives a null pointer, so callers must check before reading the row.
    EXPECT_EQ(D::GetBingoRewardModelList(1, 7), nullptr);
}

TEST_F(BingoTest, StepsNextBoardsAndTheHomeEntryFollowTheLinesAndTheClaims) {
    auto step = D::GetBingoAchieveRewardModelList(1, 1);  // three lines
    // The number paid is compared with the step's achieve_count, not with its id: with 5 lines
    // made and 2 paid, the step of 3 can still be claimed, though its id is 1. At 3 paid it is
    // cleared, and with only 2 lines made it is locked.
    struct Case {
        int total, paid;
        S state;
    } cases[] = {{2, 0, S::Locked}, {3, 0, S::CanClear}, {3, 3, S::Cleared}, {5, 2, S::CanClear}};
    for (auto& c : cases) {
        PlayerBingo p;
        p.total_bingo = c.total;
        p.achieve_reward_count = c.paid;
        EXPECT_EQ(D::StateOf(*step, p), c.state) << c.total << "/" << c.paid;
    }
    ASSERT_EQ(D::GetBingoAchieveRewardModelList(1)->keys(), (std::vector<int>{1, 0})) << "table order";

    // The next board needs all ten lines paid for and a further difficulty in the table; 9 paid is
    // too few, and difficulty 2 has nothing after it.
    struct Next {
        int difficulty, paid;
        bool can;
    } nexts[] = {{1, 10, true}, {1, 9, false}, {2, 10, false}};
    for (auto& n : nexts) {
        PlayerBingo p;
        p.difficulty = n.difficulty;
        p.achieve_reward_count = n.paid;
        EXPECT_EQ(D::CanNextStage(p), n.can) << n.difficulty << " " << n.paid;
    }

    // These two checks must come before the first call of board below, as they rely on no board
    // being held.
    EXPECT_FALSE(D::IsEntryVisible()) << "no board";
    EXPECT_FALSE(D::HasReddot()) << "no board, nothing to claim";
    MissionDataSet::CanClearBingo = true;
    EXPECT_TRUE(D::HasReddot()) << "a bingo mission to claim before the first board";
    MissionDataSet::CanClearBingo = false;
    board(R"({"difficulty":1,"achieve_reward_count":10})");
    EXPECT_TRUE(D::IsEntryVisible()) << "the second board has steps";
    board(R"({"difficulty":2,"achieve_reward_count":10})");
    EXPECT_FALSE(D::IsEntryVisible()) << "nothing after the last board";

    // The reply names no total_bingo, so Recount has to find the completed first row before the
    // dot is asked for. One line made and none paid makes the step of 1 claimable.
    board(R"({"difficulty":1,"obj_opened":"0 1 2 3","achieve_reward_count":0})");
    D::Recount();
    EXPECT_TRUE(D::HasReddot()) << "a step to claim";
    // The step of 1 is now paid, and the step of 3 is out of reach with one line, so the board
    // itself gives no dot.
    board(R"({"difficulty":1,"obj_opened":"0 1 2 3","achieve_reward_count":1})");
    D::Recount();
    EXPECT_FALSE(D::HasReddot());
    MissionDataSet::CanClearBingo = true;
    EXPECT_TRUE(D::HasReddot()) << "a mission to claim";
}

// The achievement bar names the lines made and its last step as they stand, and the mission panel its count of
// missions done; the step under the bar groups its digits.
class BingoScreensTest : public testing_support::EngineTest {};

TEST_F(BingoScreensTest, TheBarAndTheMissionCountWriteTheirFiguresAsTheyStand) {
    expectErrors();  // the test draws no art
    // The widgets and the features are installed before the layout is opened, since the popup's
    // parts are built from them.
    installKit();
    ui::install();
    installRewards();
    installDaily();
    foundation::Locale::localeDataSet("EVENT.BINGO_MISSIONCOUNT||done {0}");
    // Every figure in this test has four digits, because a smaller one would read the same with
    // and without grouping.
    D::InitModel(Json::parse(R"({"bingo_reward_model":[],
        "bingo_achieve_reward_model":[{"difficulty":1,"id":0,"achieve_count":1500},
                                      {"difficulty":1,"id":1,"achieve_count":2500}]})"));
    // The total is taken as sent; no Recount follows, which would replace it with the lines found
    // in the opened cells.
    D::SetPlayerBingo(Json::parse(R"({"difficulty":1,"total_bingo":1234})"));
    std::string rows, states;
    // Builds 1001 missions and a Clear state for each, enough to take the count past 999. The
    // comma goes before every entry but the first, so the joined text stays valid JSON.
    for (int id = 1; id <= 1001; ++id) {
        rows += (id > 1 ? "," : "") + std::string(R"({"id":1,"mission_id":)") + std::to_string(id) + "}";
        states += (id > 1 ? "," : "") + std::string(R"({"mission_id":)") + std::to_string(id) + R"(,"state":"Clear"})";
    }
    MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"bingo_model":[)" + rows + "]}}"));
    MissionDataSet::SetPlayerMissionBingo(Json::parse("[" + states + "]"));
    auto canvas = testing_support::makeUiCanvas();
    auto* popup = engine::Layouts::open<PopupBingo>("Common/Popup-Bingo", canvas.get());
    ASSERT_NE(popup, nullptr);
    auto* bar = popup->gameObject().getComponentInChildren<SlotBingoAchieveReward>(true);
    ASSERT_NE(bar, nullptr);
    // The popup's own onCreate is not run here, so the bar and the mission panel are each created
    // and then built by hand, in that order.
    bar->OnCreate();
    bar->Build();
    // The second figure is the last step's count, 2500, not the next one to reach.
    EXPECT_EQ(bar->_achieveText->text(), "1234/2500");
    ASSERT_FALSE(bar->_points.all().empty());
    EXPECT_EQ(bar->_points.all().front()->_countText->text(), "1,500") << "a step groups its digits";
    popup->_missionPanel->OnCreate();
    popup->_missionPanel->Build();
    EXPECT_EQ(popup->_missionPanel->_clearCountText->text(), "done 1001");
    // The thousand missions sit in a static data set and would otherwise still be there for later
    // tests.
    MissionDataSet::InitModel(Json::parse("{}"));
    D::clear();
    foundation::Locale::clear();
}

// Closing the popup leaves the board it showed listening, and a next board closes a cell without cutting the burst
// of its opening short.
TEST_F(BingoScreensTest, TheBoardListensOnWhileThePopupIsClosedAndACellsBurstPlaysOut) {
    expectErrors();  // the test draws no art
    installKit();
    ui::install();
    installRewards();
    installDaily();
    foundation::Locale::localeDataSet("EVENT.BINGO_BINGOCOUNT||openings {0}");
    D::InitModel(Json::parse(R"({"bingo_reward_model":[],"bingo_achieve_reward_model":[]})"));
    D::SetPlayerBingo(Json::parse(R"({"difficulty":1,"bingo_count":2})"));
    auto canvas = testing_support::makeUiCanvas();
    auto* popup = engine::Layouts::open<PopupBingo>("Common/Popup-Bingo", canvas.get());
    ASSERT_NE(popup, nullptr);
    // The popup is taken through its opening by hand, and only after that does the board show its
    // count.
    popup->onCreate();
    popup->onActivate(nullptr);
    popup->AfterActivate();
    auto& board = *popup->_gamePanel;
    EXPECT_EQ(board._bingoCountText->text(), "openings 2");
    auto* cell = board._cells.all().front();
    // Switches the burst on directly, as if the cell had just been opened. The next stage
    // published below reaches this cell and must leave the effect running.
    cell->_openEffect->setActive(true);
    foundation::MM::pub(foundation::MMKey::BingoNextStage);
    EXPECT_TRUE(cell->_openEffect->activeSelf()) << "the burst plays to its end";
    popup->onDeactivate();
    // Setting the data does not redraw the board; the BingoChange message that follows does, and
    // it arrives although the popup is already closed.
    D::SetPlayerBingo(Json::parse(R"({"difficulty":1,"bingo_count":5})"));
    foundation::MM::pub(foundation::MMKey::BingoChange);
    EXPECT_EQ(board._bingoCountText->text(), "openings 5") << "the closed popup's board built again";
    // Closing the popup left the board listening, so it is deactivated itself before the data it
    // reads is cleared and the canvas goes out of scope.
    board.OnDeactivate();
    D::clear();
    foundation::Locale::clear();
}

}  // namespace

}  // namespace bingo_test
