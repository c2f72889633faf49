#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/social/raid/data/RaidTables.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"

namespace features {

struct CombatUnitInfo;

/// Everything the client knows of the raids while it runs: the tables, the season, the player's raid state, the
/// player's own raids, the raids joined and the player's part in them, the raids offered for assist, the
/// participants' public views, and the fight in progress. It also decides whether a raid may be fought or swept,
/// keeps the manual refresh to once in ten seconds, and raises the flag that one of the player's raids has ended.
class RaidDataSet {
public:
    static constexpr int REFRESH_SECONDS = 10;

    static void InitModel(const engine::Json& json);
    /// Forgets the player's raid, season and battles, joined and offered; the tables stay.
    static void ClearPlayerSessionData();
    static void SetRaidSeason(const engine::Json& json);
    static void SetPlayerRaid(const engine::Json& json);
    /// An array replaces the player's raids and an object adds one; anything else (an absent array) empties them.
    static void SetMyBattleInfo(const engine::Json& json);
    /// Puts a raid under its id, in the place of an earlier one of that id.
    static void SetMyBattleInfo(const Ref<RaidBattleInfo>& raid);
    static void SetMyJoinPlayerRaidBattle(const engine::Json& array);
    static void SetMyJoinRaidBattleInfo(const engine::Json& array);
    static void SetOtherRaidBattleInfo(const engine::Json& array);
    /// A raid still open is offered for assist; a cleared one is taken off the offer.
    static void AddOtherRaidBattleInfo(const engine::Json& json);
    static void SetRaidMemberView(const engine::Json& array);
    static void SetIsMyRaidFinished(bool finished);
    static void AfterBattle(const engine::Json& raid, const std::vector<foundation::ResultItemRef>* rewards,
                            const std::string& heartState);

    static Ref<RaidConstModel> GetConst() { return _const; }
    static Ref<RaidModel> GetModel(int id) { return _models.get(id, {}); }
    static Ref<RaidBossModel> GetBossModel(int id) { return _bosses.get(id, {}); }
    static Ref<RaidFloorModel> GetFloorModel(int floorGroupId, int tier, int level);
    static std::vector<Ref<RaidRewardModel>> GetRewardModelList(int rewardGroupId, int grade);
    static std::vector<Ref<RaidRewardGradeModel>> GetRewardGradeList(int rewardGroupId);
    static int GetRewardModelTotalWeight(int rewardGroupId, int grade);
    static Ref<RaidRewardGradeModel> GetRewardGradeModel(int rewardGroupId, int grade);
    /// The grade row of the season's raid for the player's grade.
    static Ref<RaidRewardGradeModel> CurrentRewardGradeModel();
    /// The reward group of the season's raid, or 0.
    static int CurrentRewardGroup();

    static std::vector<Ref<PlayerRaidBattle>> GetMyJoinPlayerRaidBattleList();
    static Ref<PlayerRaidBattle> GetMyJoinPlayerRaidBattle(int64_t battleId) { return _myJoin.get(battleId, {}); }
    static Ref<RaidBattleInfo> GetMyJoinRaidBattleInfo(int64_t battleId) { return _joined.get(battleId, {}); }
    static Ref<RaidBattleInfo> GetOtherRaidBattleInfo(int64_t battleId) { return _other.get(battleId, {}); }
    static std::vector<Ref<RaidBattleInfo>> GetOtherRaidBattleInfoList();
    static Ref<RaidBattleInfo> GetMyRaidBattleInfo(int64_t battleId);
    static const std::vector<Ref<RaidBattleInfo>>& GetMyRaidBattleInfoList() { return _mine; }
    static Ref<RaidMemberView> GetRaidMemberView(int playerId) { return _members.get(playerId, {}); }
    /// The player's current raid: the first own raid, in order, that has not ended and is not open to assists.
    static Ref<RaidBattleInfo> GetMyLastBattleInfo();
    static std::string GetTierStr(int tier);
    /// A raid's tier and level as every raid screen writes them together: the tier text, " / ", the level text.
    static std::string GetTierLevelStr(int tier, int level);
    static std::string GetBossName(int bossId);
    /// The boss of a raid as the battle takes it in, at the raid's level and with its health left.
    static std::vector<std::shared_ptr<CombatUnitInfo>> MakeRaidBossInfo(const RaidBattleInfo& raid);

    static bool CanBattle(const Ref<RaidBattleInfo>& raid, bool playWarningToast);
    static bool CanSweep(const Ref<RaidBattleInfo>& raid, bool playWarningToast);
    static bool CheckCanSweep(const RaidBattleInfo& raid) { return CheckCanSweep(raid.tier, raid.level); }
    static bool CheckCanSweep(int tier, int level);
    /// (fights a raid allows the player, fights left).
    static std::pair<int, int> GetBattleCount(const RaidBattleInfo& raid);
    static void Refresh();
    static void OnCompleteRefreshTimer() { CanRefresh = true; }
    /// Whether the manual refresh may go out now; otherwise it toasts the seconds left.
    static bool TryRefresh();

    static inline Ref<features::RaidSeason> RaidSeason;
    static inline Ref<features::PlayerRaid> PlayerRaid;
    static inline Ref<RaidBattleInfo> BattleRaidInfo;
    static inline std::vector<foundation::ResultItemRef> BattleRewardList;
    static inline int BattleHeartState = 0;
    static inline std::unique_ptr<foundation::RemainTimer> RefreshTimer;
    static inline bool CanRefresh = true;
    static inline bool IsMyRaidFinished = false;
    static inline int MaxTier = 0, MaxLevel = 0;

private:
    /// Empties the player's raids, the joined and the other raids and the views, and forgets the season and the
    /// player's raid state.
    static void clearRaids();
    static inline Ref<RaidConstModel> _const;
    static inline engine::Dict<int, Ref<RaidModel>> _models;
    static inline std::map<int, std::map<std::pair<int, int>, Ref<RaidFloorModel>>> _floors;
    static inline engine::Dict<int, Ref<RaidBossModel>> _bosses;
    static inline std::map<int, std::map<int, std::vector<Ref<RaidRewardModel>>>> _prizes;
    static inline std::map<int, std::map<int, int>> _totalWeights;
    static inline std::map<int, std::vector<Ref<RaidRewardGradeModel>>> _grades;
    static inline engine::Dict<int64_t, Ref<PlayerRaidBattle>> _myJoin;
    static inline engine::Dict<int64_t, Ref<RaidBattleInfo>> _joined;
    static inline engine::Dict<int64_t, Ref<RaidBattleInfo>> _other;
    static inline engine::Dict<int, Ref<RaidMemberView>> _members;
    static inline std::vector<Ref<RaidBattleInfo>> _mine;
};

}  // namespace features
