/*
 * Stores the bingo reward tables by difficulty together with the player's board, and derives from
 * them the finished lines, the state of each line-count reward and whether the entry and its red
 * dot show. InitModel clears everything, the board included, so SetPlayerBingo has to follow it.
 * Recount turns the opened cells into total_bingo, the number StateOf and HasReddot rely on; it is
 * not called when a board is set, so it is up to the caller to run it once the opened cells
 * change.
 */
#include "features/events/daily/data/BingoDataSet.h"

#include <algorithm>
#include <sstream>
#include "features/events/daily/data/DailyRewardRows.h"

#include "features/events/framework/data/BingoLines.h"
#include "features/missions/data/MissionDataSet.h"

namespace features {

using foundation::Bean;
using foundation::ResultItem;

namespace {
/// Cell numbers from a text of numbers separated by single spaces; none for an absent or empty text.
std::vector<int> cellsOf(const engine::Json& value) {
    std::vector<int> out;
    if (!value.isText()) return out;
    std::istringstream in{std::string(value.text())};
    std::string part;
    while (std::getline(in, part, ' ')) {
        // Two spaces in a row yield an empty part. With the catch below, "3  7 x 12" gives 3, 7
        // and 12: a part that is no number, or too large for an int, is skipped without losing the
        // rest.
        if (part.empty()) continue;
        try {
            out.push_back(std::stoi(part));
        } catch (const std::exception&) {
        }
    }
    return out;
}
}  // namespace

void BingoOpenRewardModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    engine::Json type = json["reward_type"];
    rewardType = type.isText() ? ResultItem::parseTarget(std::string(type.text())) : foundation::ResultItemTarget::None;
}

void BingoRewardModel::setdata(const engine::Json& json) {
    // The base reads the shared reward part first; what is read here after it falls back to 0 when
    // absent.
    BingoOpenRewardModel::setdata(json);
    id = Bean::GetJsonInt(json, "id", 0);
}

void BingoAchieveRewardModel::setdata(const engine::Json& json) {
    BingoOpenRewardModel::setdata(json);
    id = Bean::GetJsonInt(json, "id", 0);
    achieve_count = Bean::GetJsonInt(json, "achieve_count", 0);
}

void PlayerBingo::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The cell lists come as text and not as arrays, so they are parsed here.
    obj_opened = cellsOf(json["obj_opened"]);
    reward_claimed = cellsOf(json["reward_claimed"]);
}

bool PlayerBingo::IsOpened(int cell) const {
    return std::find(obj_opened.begin(), obj_opened.end(), cell) != obj_opened.end();
}

void BingoDataSet::InitModel(const engine::Json& json) {
    // Done before the check, so input that is not an object leaves empty tables and no board
    // instead of the old ones.
    clear();
    if (!json.isObject()) return;
    for (auto& row : dailyRowsOf<BingoOpenRewardModel>(json["bingo_open_reward_model"]))
        _openRewardDic[row->difficulty] = row;
    for (auto& row : dailyRowsOf<BingoRewardModel>(json["bingo_reward_model"]))
        _rewardDic[row->difficulty][row->id] = row;
    for (auto& row : dailyRowsOf<BingoAchieveRewardModel>(json["bingo_achieve_reward_model"]))
        _achieveRewardDic[row->difficulty][row->id] = row;
}

void BingoDataSet::clear() {
    _openRewardDic.clear();
    _rewardDic.clear();
    _achieveRewardDic.clear();
    _playerBingo = nullptr;
}

Ref<BingoRewardModel> BingoDataSet::GetBingoRewardModelList(int difficulty, int id) {
    auto* rows = _rewardDic.find(difficulty);
    return rows ? rows->get(id, nullptr) : nullptr;
}

Ref<BingoAchieveRewardModel> BingoDataSet::GetBingoAchieveRewardModelList(int difficulty, int id) {
    auto* rows = _achieveRewardDic.find(difficulty);
    return rows ? rows->get(id, nullptr) : nullptr;
}

const engine::Dict<int, Ref<BingoAchieveRewardModel>>* BingoDataSet::GetBingoAchieveRewardModelList(int difficulty) {
    return _achieveRewardDic.find(difficulty);
}

Ref<BingoOpenRewardModel> BingoDataSet::GetBingoOpenRewardModel(int difficulty) {
    return _openRewardDic.get(difficulty, nullptr);
}

void BingoDataSet::SetPlayerBingo(const engine::Json& json) {
    // A reply without a board keeps the current one; otherwise the whole board is replaced,
    // total_bingo with it.
    if (!json.isObject()) return;
    _playerBingo = Bean::makeBean<PlayerBingo>(json);
}

std::array<int, 4> BingoDataSet::LineCells(int line) {
    if (line < 4) return {4 * line, 4 * line + 1, 4 * line + 2, 4 * line + 3};
    if (line < 8) {
        int c = line - 4;
        return {c, c + 4, c + 8, c + 12};
    }
    if (line == 8) return {0, 5, 10, 15};
    return {3, 6, 9, 12};
}

std::array<bool, BingoDataSet::Lines> BingoDataSet::CompletedLines(const std::vector<int>& opened) {
    return completedBingoLines<4, true>(opened, 0);
}

std::array<bool, BingoDataSet::Lines> BingoDataSet::Recount() {
    // No board gives an array of all false.
    if (!_playerBingo) return {};
    // The line count takes the same cell sent twice once and a number off the board not at all: counted per number
    // sent, a repeated cell would complete a line that is not open, and a number past the board has no row.
    auto done = CompletedLines(_playerBingo->obj_opened);
    // Overwrites the total that came with the board, so the rewards are judged by the cells that
    // are open.
    _playerBingo->total_bingo = static_cast<int>(std::count(done.begin(), done.end(), true));
    return done;
}

BingoDataSet::AchieveState BingoDataSet::StateOf(const BingoAchieveRewardModel& row, const PlayerBingo& player) {
    // achieve_reward_count is measured in lines, like achieve_count, and not in rewards taken. For
    // a reward at 4 lines, a total of 3 is Locked; a total of 5 is CanClear while the player's
    // mark is 3, and Cleared once it is 4.
    if (player.total_bingo < row.achieve_count) return AchieveState::Locked;
    return player.achieve_reward_count >= row.achieve_count ? AchieveState::Cleared : AchieveState::CanClear;
}

bool BingoDataSet::CanNextStage(const PlayerBingo& player) {
    // Needs the reward for all lines to be claimed, not just the lines to be finished.
    return player.achieve_reward_count == AllLines && player.difficulty != LastDifficulty;
}

bool BingoDataSet::IsEntryVisible() {
    if (!_playerBingo) return false;
    // Until the last reward of this difficulty is claimed the entry stays. After that it shows
    // only if the tables hold achievement rewards for the next difficulty, so it goes away after
    // the last one.
    if (_playerBingo->achieve_reward_count != AllLines) return true;
    auto* next = GetBingoAchieveRewardModelList(_playerBingo->difficulty + 1);
    return next && !next->empty();
}

bool BingoDataSet::HasReddot() {
    // Without a board nothing is reached and no line is drawn, but a bingo mission may still wait.
    if (!_playerBingo) return MissionDataSet::CanClearBingo;
    // The waiting mission and bingo_count settle the answer without going through the rewards.
    // Past them, a single claimable reward of the current difficulty is enough.
    if (MissionDataSet::CanClearBingo || _playerBingo->bingo_count > 0) return true;
    if (auto* rows = GetBingoAchieveRewardModelList(_playerBingo->difficulty))
        for (auto& [id, row] : *rows)
            if (row && StateOf(*row, *_playerBingo) == AchieveState::CanClear) return true;
    return false;
}

}  // namespace features
