// The bingo board of the game server: two boards of sixteen cells, each opening paid by an earned opening, lines
// that pay their rewards when completed, achievement steps by the number of lines, and the move to the second
// board once every step of the first is claimed.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Ten lines are the four rows, four columns and two diagonals of a 4x4 board. The same number
// bounds the line rewards and the claim steps in bingoTable and is the value nextStage waits for,
// so it must agree with lineIds.
constexpr int kLastBoard = 2, kBingoLines = 10;

// Reads numbers separated by whitespace and stops at the first piece that is not one. Empty text
// gives an empty set, and a repeated cell counts once.
std::set<int> cellsOf(const json::object& board, std::string_view key) {
    std::set<int> out;
    std::istringstream in(textAt(board, key));
    int n = 0;
    while (in >> n) out.insert(n);
    return out;
}

// Writes the form cellsOf reads back, in ascending order whatever the order of opening: {10, 0, 5}
// becomes "0 5 10".
std::string textOfCells(const std::set<int>& cells) {
    std::string out;
    for (int n : cells) out += (out.empty() ? "" : " ") + std::to_string(n);
    return out;
}

// Cells are numbered 4 * row + column. Each full line adds one, so {0, 1, 2, 3, 4, 8, 12} gives 2,
// for the top row and the left column. The lines tested here must stay the same as those in
// lineIds, or the count and the paid rewards drift apart.
int completedLines(const std::set<int>& cells) {
    int lines = 0;
    auto full = [&](std::initializer_list<int> line) {
        return std::all_of(line.begin(), line.end(), [&](int n) { return cells.count(n) == 1; });
    };
    for (int r = 0; r < 4; ++r) lines += full({4 * r, 4 * r + 1, 4 * r + 2, 4 * r + 3});
    for (int c = 0; c < 4; ++c) lines += full({c, c + 4, c + 8, c + 12});
    lines += full({0, 5, 10, 15});
    lines += full({3, 6, 9, 12});
    return lines;
}

/// The ids of the lines a set of cells completes.
std::set<int> lineIds(const std::set<int>& cells) {
    // Rows take ids 0 to 3, columns 4 to 7 and the diagonals 8 and 9. These ids are matched
    // against "id" in bingo_reward_model, so renumbering a line changes what it pays.
    std::set<int> out;
    auto full = [&](std::initializer_list<int> line) {
        return std::all_of(line.begin(), line.end(), [&](int n) { return cells.count(n) == 1; });
    };
    for (int r = 0; r < 4; ++r)
        if (full({4 * r, 4 * r + 1, 4 * r + 2, 4 * r + 3})) out.insert(r);
    for (int c = 0; c < 4; ++c)
        if (full({c, c + 4, c + 8, c + 12})) out.insert(4 + c);
    if (full({0, 5, 10, 15})) out.insert(8);
    if (full({3, 6, 9, 12})) out.insert(9);
    return out;
}

const json::array& tableRows(Call& call, const char* key) { return call.table("bingo").at(key).as_array(); }

// A negative id matches the first row of the difficulty, which is how the opening reward is found.
// Null means no such row, and open then grants nothing for it.
const json::object* rowOf(Call& call, const char* key, int64_t difficulty, int64_t id = -1) {
    for (auto& r : tableRows(call, key)) {
        auto& row = r.as_object();
        if (intAt(row, "difficulty") == difficulty && (id < 0 || intAt(row, "id") == id)) return &row;
    }
    return nullptr;
}

void grantBingoRow(Call& call, const json::object& row) {
    call.grant(textAt(row, "reward_type"), static_cast<int>(intAt(row, "reward_id")),
               Amount(intAt(row, "reward_amount")));
}

// A state without a difficulty starts on board 1, since reward rows are looked up by that number.
json::object& board(Call& call) {
    auto& b = call.state("player_bingo");
    if (!b.contains("difficulty")) b["difficulty"] = 1;
    return b;
}

// All refusals come before the first grant or write.
void open(Call& call) {
    int64_t cell = call.integer("obj_id");
    if (cell < 0 || cell >= 16) call.refuse(406, "bingo_wrong_cell");
    auto& b = board(call);
    if (intAt(b, "bingo_count") < 1) call.refuse(406, "lack_bingocount");
    auto cells = cellsOf(b, "obj_opened");
    if (cells.count(static_cast<int>(cell))) call.refuse(406, "bingo_already_opened");
    // The lines are taken before the new cell goes in, so that only lines this opening completes
    // are paid. One cell can finish several: cell 0 may close row 0, column 0 and diagonal 8
    // together.
    auto before = lineIds(cells);
    cells.insert(static_cast<int>(cell));
    int64_t difficulty = intAt(b, "difficulty");
    if (auto* reward = rowOf(call, "bingo_open_reward_model", difficulty)) grantBingoRow(call, *reward);
    for (int line : lineIds(cells))
        if (!before.count(line))
            if (auto* reward = rowOf(call, "bingo_reward_model", difficulty, line)) grantBingoRow(call, *reward);
    b["obj_opened"] = textOfCells(cells);
    b["bingo_count"] = intAt(b, "bingo_count") - 1;
    b["total_bingo"] = completedLines(cells);
    call.reply["player_bingo"] = b;
}

/// Claims every step that the completed lines reach and that is not claimed yet.
void achieveOpen(Call& call) {
    auto& b = board(call);
    // Here achieve_reward_count is the highest step claimed, and the lines are counted afresh from
    // the opened cells. With 4 lines and 2 claimed, the rows for 3 and 4 are granted and the count
    // becomes 4.
    int64_t total = completedLines(cellsOf(b, "obj_opened")), paid = intAt(b, "achieve_reward_count");
    int64_t difficulty = intAt(b, "difficulty"), reached = paid;
    for (auto& r : tableRows(call, "bingo_achieve_reward_model")) {
        auto& row = r.as_object();
        int64_t need = intAt(row, "achieve_count");
        if (intAt(row, "difficulty") != difficulty || need > total || need <= paid) continue;
        grantBingoRow(call, row);
        // Rows are compared with paid, not with reached, so the order of the table's rows cannot
        // make one be skipped.
        reached = std::max(reached, need);
    }
    if (reached == paid) call.refuse(406, "bingo_nothing_to_claim");
    b["achieve_reward_count"] = reached;
    b["total_bingo"] = total;
    call.reply["player_bingo"] = b;
}

void nextStage(Call& call) {
    auto& b = board(call);
    // Ten full lines are not enough: the steps must also have been claimed through achieveOpen.
    if (intAt(b, "achieve_reward_count") != kBingoLines) call.refuse(406, "cannot_bingo_complete");
    int64_t difficulty = intAt(b, "difficulty");
    if (difficulty >= kLastBoard) call.refuse(406, "cannot_next_difficulty");
    // Progress starts from nothing on the new board, while bingo_count is left alone, so unspent
    // openings carry over.
    b["difficulty"] = difficulty + 1;
    b["obj_opened"] = "";
    b["reward_claimed"] = "";
    b["achieve_reward_count"] = 0;
    b["total_bingo"] = 0;
    // The next board's missions start.
    auto& missions = call.list("player_mission_bingo");
    json::array fresh;
    // The tens digit comes from the board being left: going from board 1 to 2 adds missions 11 to
    // 19 with content_id 2. The list keeps its earlier rows, and the reply carries just the nine
    // new ones.
    for (int i = 1; i <= 9; ++i) {
        json::object row{{"mission_id", difficulty * 10 + i}, {"content_id", difficulty + 1}, {"state", "Ready"}};
        missions.push_back(row);
        fresh.push_back(std::move(row));
    }
    call.reply["player_bingo"] = b;
    call.reply["player_mission_bingo"] = std::move(fresh);
}

json::object bingoTable() {
    const char* kinds[] = {"Cash", "Magicite", "GachaTicket", "SkinTicket"};
    json::array opens, lines, steps;
    for (int d = 1; d <= kLastBoard; ++d) {
        opens.push_back(
            json::object{{"difficulty", d}, {"reward_type", "Mana"}, {"reward_id", 0}, {"reward_amount", 5000 * d}});
        for (int id = 0; id < kBingoLines; ++id)
            lines.push_back(json::object{{"difficulty", d},
                                         {"id", id},
                                         {"reward_type", id >= 8 ? "GachaTicket" : "Cash"},
                                         {"reward_id", 0},
                                         {"reward_amount", id >= 8 ? d : 20 * d}});
        // Kinds repeat every four steps and amounts grow with the board. Step 6 has id 5, and 5 %
        // 4 is 1, so on board 2 it pays 20000 Magicite.
        for (int id = 0; id < kBingoLines; ++id)
            steps.push_back(json::object{{"difficulty", d},
                                         {"achieve_count", id + 1},
                                         {"id", id},
                                         {"reward_type", kinds[id % 4]},
                                         {"reward_id", 0},
                                         {"reward_amount", id % 4 == 1 ? 10000 * d : (id % 4 == 0 ? 50 * d : d)}});
    }
    return json::object{{"bingo_open_reward_model", std::move(opens)},
                        {"bingo_reward_model", std::move(lines)},
                        {"bingo_achieve_reward_model", std::move(steps)}};
}

}  // namespace

void installBingo(Server& server) {
    // The name must match the one tableRows asks for.
    server.table("bingo", bingoTable);
    server.on("bingo/bingo_open", open);
    server.on("bingo/bingo_achieve_open", achieveOpen);
    server.on("bingo/next_stage", nextStage);
}

}  // namespace sandbox
