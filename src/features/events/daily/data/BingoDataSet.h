#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;

/// What one opened cell of a difficulty's board grants.
struct BingoOpenRewardModel : foundation::Bean {
    int difficulty = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int64_t reward_amount = 0;
    BEAN_FIELDS(difficulty, reward_id, reward_amount)
    void setdata(const engine::Json& json) override;
};

/// The reward shown beside one line of a difficulty's board (0 to 3 rows, 4 to 7 columns, 8 and 9 diagonals).
struct BingoRewardModel : BingoOpenRewardModel {
    int id = 0;
    void setdata(const engine::Json& json) override;
};

/// A step of the achievement bar: the completed lines it needs and its reward.
struct BingoAchieveRewardModel : BingoOpenRewardModel {
    int achieve_count = 0, id = 0;
    void setdata(const engine::Json& json) override;
};

/// The player's board: its difficulty, the cells opened, the openings left, and the lines completed and paid.
struct PlayerBingo : foundation::Bean {
    static constexpr const char* KEY = "player_bingo";
    int difficulty = 0;
    std::vector<int> obj_opened;
    int bingo_count = 0;
    std::vector<int> reward_claimed;
    int achieve_reward_count = 0;
    int total_bingo = 0;
    BEAN_FIELDS(difficulty, bingo_count, achieve_reward_count, total_bingo)
    void setdata(const engine::Json& json) override;
    bool IsOpened(int cell) const;
};

/// The bingo board: its tables, the player's board, the board's geometry and line count, and the rules that
/// the board, the achievement bar and the home entry read.
class BingoDataSet {
public:
    static constexpr int Cells = 16, Lines = 10, LastDifficulty = 2, AllLines = 10;
    enum class AchieveState { Locked, CanClear, Cleared };

    static void InitModel(const engine::Json& json);
    static Ref<BingoRewardModel> GetBingoRewardModelList(int difficulty, int id);
    static Ref<BingoAchieveRewardModel> GetBingoAchieveRewardModelList(int difficulty, int id);
    /// The difficulty's achievement steps by position, in table order; none without rows.
    static const engine::Dict<int, Ref<BingoAchieveRewardModel>>* GetBingoAchieveRewardModelList(int difficulty);
    static Ref<BingoOpenRewardModel> GetBingoOpenRewardModel(int difficulty);
    static Ref<PlayerBingo> GetPlayerBingo() { return _playerBingo; }
    /// Replaces the board from a reply's object; an absent object changes nothing.
    static void SetPlayerBingo(const engine::Json& json);
    static void clear();
    static void ClearPlayerSessionData() { _playerBingo = nullptr; }

    /// The cells of each line, by line id.
    static std::array<int, 4> LineCells(int line);
    /// Which lines the opened cells complete, by line id.
    static std::array<bool, Lines> CompletedLines(const std::vector<int>& opened);
    /// Counts the board's completed lines into the player's board, over what the server said; the lines completed.
    static std::array<bool, Lines> Recount();
    static AchieveState StateOf(const BingoAchieveRewardModel& row, const PlayerBingo& player);
    /// All ten lines paid and a difficulty before the last.
    static bool CanNextStage(const PlayerBingo& player);
    /// The home entry shows unless every line is paid and no later difficulty has steps.
    static bool IsEntryVisible();
    /// Something to do: a step to claim, a mission to claim, or openings to spend.
    static bool HasReddot();

private:
    static inline engine::Dict<int, Ref<BingoOpenRewardModel>> _openRewardDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<BingoRewardModel>>> _rewardDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<BingoAchieveRewardModel>>> _achieveRewardDic;
    static inline Ref<PlayerBingo> _playerBingo;
};

}  // namespace features
