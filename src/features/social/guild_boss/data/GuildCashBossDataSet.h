#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/social/guild_boss/data/GuildCashBossTables.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// Everything the client knows of the guild cash boss for the session: its tables and what the replies last carried
/// (the player's tickets and used heroes, the season, the boss with the health left in its level, the guild's
/// standing, its members' fights and parts), and the battle of the fight under way.
class GuildCashBossDataSet {
public:
    /// Loads "guild_cash_boss_model_set" and forgets the state of the account before.
    static void InitModel(const engine::Json& json);

    static Ref<GuildCashBossConstModel> GetConst() { return _constModel; }
    static Ref<GuildCashBossMonsterModel> GetMonsterModel() { return _monsterModel; }
    /// The same, with an error line when the tables hold none.
    static Ref<GuildCashBossMonsterModel> GetCurrentCashBossModel();
    static Ref<GuildCashBossLevelModel> GetLevelModel(int level) { return _levelModelDic.get(level, nullptr); }
    static Ref<GuildCashBossRewardModel> GetRewardModel(int level) { return _rewardModelDic.get(level, nullptr); }
    static Ref<GuildCashBossRewardContentModel> GetRewardContentModel(int id) {
        return _rewardContentDic.get(id, nullptr);
    }
    /// The reward rows by level, lowest first.
    static std::vector<Ref<GuildCashBossRewardModel>> GetAllRewardModels();
    /// The highest level of the level table; 0 without one.
    static int GetMaxLevel();

    static Ref<PlayerGuildCashBoss> GetPlayerGuildCashBoss() { return _playerGuildCashBoss; }
    static Ref<GuildCashBossSeason> GetGuildCashBossSeason() { return _guildCashBossSeason; }
    static Ref<GuildCashBossMonster> GetGuildCashBossMonster() { return _guildCashBossMonster; }
    static Ref<GuildCashBoss> GetGuildCashBoss() { return _guildCashBoss; }
    static const std::vector<Ref<PlayerGuildCashBossBattleInfo>>& GetPlayerGuildCashBossBattleInfo() {
        return _playerGuildCashBossBattleInfo;
    }
    static const engine::Dict<int, Ref<PlayerGuildCashBossBattleInfoJoin>>& GetPlayerGuildCashBossBattleInfoJoin() {
        return _playerGuildCashBossBattleInfoJoin;
    }
    static const std::optional<std::string>& GetBattleId() { return _battleId; }
    static void SetBattleId(std::optional<std::string> id) { _battleId = std::move(id); }

    static void SetPlayerGuildCashBoss(const engine::Json& json);
    static void SetGuildCashBossSeason(const engine::Json& json);
    static void SetGuildCashBossMonster(const engine::Json& json);
    static void SetGuildCashBoss(const engine::Json& json);
    /// The fight records of the array, in its order; none without one.
    static void SetPlayerGuildCashBossBattleInfo(const engine::Json& array);
    /// The members' parts of the array by player; none without one.
    static void SetPlayerGuildCashBossBattleInfoJoin(const engine::Json& array);

    /// The player's tickets; 0 while nothing is known of them.
    static int GetGuildCashBossTicket();
    static BBNumber GetCurrentLevelAttack();
    static BBNumber GetCurrentLevelHp();
    static Ref<GuildCashBossRewardModel> GetCurrentLevelReward();
    /// The boss the fight spawns at its current level; empty without the boss's state or its monster row.
    static std::vector<UnitInfoRef> MakeGuildCashBossInfo();

    /// The lines the last progress report paid.
    static inline std::optional<std::vector<foundation::ResultItemRef>> BattleRewardList;

    static void clear();
    /// Forgets the player's and the guild's state, keeping the tables.
    static void ClearPlayerSessionData() { resetState(); }

private:
    static void resetRecords();
    static void resetState();
    static inline Ref<GuildCashBossConstModel> _constModel;
    static inline Ref<GuildCashBossMonsterModel> _monsterModel;
    static inline engine::Dict<int, Ref<GuildCashBossLevelModel>> _levelModelDic;
    static inline engine::Dict<int, Ref<GuildCashBossRewardModel>> _rewardModelDic;
    static inline engine::Dict<int, Ref<GuildCashBossRewardContentModel>> _rewardContentDic;
    static inline Ref<PlayerGuildCashBoss> _playerGuildCashBoss;
    static inline Ref<GuildCashBossSeason> _guildCashBossSeason;
    static inline Ref<GuildCashBossMonster> _guildCashBossMonster;
    static inline Ref<GuildCashBoss> _guildCashBoss;
    static inline std::vector<Ref<PlayerGuildCashBossBattleInfo>> _playerGuildCashBossBattleInfo;
    static inline engine::Dict<int, Ref<PlayerGuildCashBossBattleInfoJoin>> _playerGuildCashBossBattleInfoJoin;
    static inline std::optional<std::string> _battleId;
};

}  // namespace features
