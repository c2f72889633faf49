#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/social/guild_boss/data/GuildBossTables.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"

namespace features {

using engine::Dict;

/// Everything the client knows of the guild boss for the session: its tables, the season, the guild's boss and
/// the monster fought, the player's tickets and purifications, the members who joined and their line-ups, last
/// season's result, the guild's rank and the lines of the last battle report. Replies replace what they carry and
/// clear what they lack; the screens keep no copies.
class GuildBossDataSet {
public:
    static constexpr int REFRESH_TIME = 5;
    static constexpr int ATTRIBUTE_COUNT = 4;
    static inline int64_t GUILD_BOSS_BATTLE_JOIN_ABLE_TIME = 86400;

    /// Loads "guild_boss_model_set" and forgets the state of the account before.
    static void InitModel(const engine::Json& json);

    static Ref<GuildBossConstModel> GetConst() { return _constModel; }
    static Ref<GuildBossModel> GetBossModel(int id) { return _bossModelDic.get(id, nullptr); }
    static Ref<GuildBossMonsterModel> GetMonsterModel(int id) { return _monsterModelDic.get(id, nullptr); }
    static Ref<GuildBossSeasonRewardModel> GetSeasonRewardModel(int leagueId) {
        return _seasonRewardModelDic.get(leagueId, nullptr);
    }
    /// The row of the grade, else of the grades 4, 8, ... below it; none once the grade tried is 0 or less.
    static Ref<GuildBossRewardModel> GetRewardModel(int grade);
    static Ref<GuildBossMonsterGradeModel> GetMonsterGradeModel(int gradeSetId, int grade);
    static Ref<GuildBossMonsterGradeModel> GetMonsterGradeModelBySeason(int grade);
    static std::vector<Ref<GuildBossSeasonRewardModel>> GetSeasonRewardModelList();
    static std::vector<Ref<GuildBossMonsterModel>> GetMonsterModelListBySeason();

    static void SetGuildBoss(const engine::Json& json);
    static void SetGuildBossMonster(const engine::Json& json);
    static void SetPlayerGuildBoss(const engine::Json& json);
    static void SetPlayerGuildBossBattleInfo(const engine::Json& json);
    static void SetGuildBossSeason(const engine::Json& json);
    static void SetGuildBossSnapshot(const engine::Json& json);
    static void SetJoinMemberBattleInfo(const engine::Json& array);
    /// An array replaces every line-up; one object adds or replaces that member's.
    static void SetGuildBossPartyView(const engine::Json& json);
    static void SetGuildBossSeasonHistory(const engine::Json& array);
    static void SetBattleRewardList(std::optional<std::vector<foundation::ResultItemRef>> lines) {
        BattleRewardList = std::move(lines);
    }
    /// The rank as the servers write it; 0 when absent or not a number.
    static void SetMyGuildRanking(const engine::Json& text);

    static Ref<GuildBoss> GetGuildBoss() { return _guildBoss; }
    static Ref<GuildBossMonster> GetGuildBossMonster() { return _guildBossMonster; }
    static Ref<PlayerGuildBoss> GetPlayerGuildBoss() { return _playerGuildBoss; }
    static Ref<PlayerGuildBossBattleInfo> GetPlayerGuildBossBattleInfo() { return _playerGuildBossBattleInfo; }
    static Ref<GuildBossSeason> GetGuildBossSeason() { return _guildBossSeason; }
    static Ref<GuildBossSnapshot> GetGuildBossSnapshot() { return _guildBossSnapshot; }
    static const std::vector<Ref<GuildBossSeasonHistory>>& GetGuildBossSeasonHistoryList() {
        return _guildBossSeasonHistoryList;
    }
    static Ref<PlayerGuildBossBattleInfo> GetMemberBattleInfo(int playerId) {
        return _joinMemberBattleInfoDic.get(playerId, nullptr);
    }
    static Ref<GuildBossPartyView> GetGuildBossPartyView(int playerId) {
        return _guildBossPartyViewDic.get(playerId, nullptr);
    }
    static std::vector<Ref<PlayerGuildBossBattleInfo>> GetMemberBattleInfoList() {
        return _joinMemberBattleInfoDic.values();
    }
    /// The joined members by season purifications, most first; equal counts keep the reply's order.
    static std::vector<Ref<PlayerGuildBossBattleInfo>> GetMemberBattleInfoRank();
    /// Battle infos by season purifications, most first; equal counts keep their order.
    static std::vector<Ref<PlayerGuildBossBattleInfo>> SortByPurifyCount(
        std::vector<Ref<PlayerGuildBossBattleInfo>> rows);

    static Ref<GuildBossMonsterModel> GetCurrentBossModel();
    static int GetCurrentBossNeedPurifyCount();
    /// The boss the fight spawns: one record of the current grade's monster.
    static std::vector<UnitInfoRef> MakeGuildBossInfo();
    static BBNumber GetGuildBossHp(const BBNumber& baseHp, int grade, int level);
    static BBNumber GetGuildBossAtk(const BBNumber& baseAtk, int grade, int level);

    static bool IsTorchActive();
    /// The torch's share of a level's health, with the account's torch bonus.
    static BBNumber GetTorchDamageRatio();
    /// What the burning torch adds to a blow on the target: its share of the guild boss's level health, else zero.
    /// Every blow on the boss, a familiar's too, takes it.
    static BBNumber TorchDamageOn(CombatUnit& target);

    static std::string GetGuildBossName(int bossId);
    static std::string GetGradeStr(int grade);
    static foundation::SpriteKey GetBossThumb(int bossId);
    static foundation::SpriteKey GetBossThumbFull(int bossId);
    static std::string GetGuildBossSkillName(int bossId);
    static std::string GetGuildBossSkillDesc(int bossId);

    /// Starts the manual refresh's cooldown.
    static void Refresh();
    static void OnCompleteRefreshTimer() { CanRefresh = true; }
    static foundation::RemainTimer& RefreshTimer() { return *_refreshTimer; }

    static inline std::optional<std::vector<foundation::ResultItemRef>> BattleRewardList;
    static inline int MyGuildRanking = 0;
    static inline bool CanRefresh = true;
    /// The purifications reached in the running fight.
    static inline int battleLevel = 0;

    static void clear();
    /// Forgets the player's and the guild's state, keeping the tables.
    static void ClearPlayerSessionData() { resetState(); }

private:
    static void resetState();
    static inline Ref<GuildBossConstModel> _constModel;
    static inline Dict<int, Ref<GuildBossModel>> _bossModelDic;
    static inline Dict<int, Dict<int, Ref<GuildBossMonsterGradeModel>>> _monsterGradeModelDic;
    static inline Dict<int, Ref<GuildBossMonsterModel>> _monsterModelDic;
    static inline Dict<int, Ref<GuildBossRewardModel>> _rewardModelDic;
    static inline Dict<int, Ref<GuildBossSeasonRewardModel>> _seasonRewardModelDic;
    static inline Ref<GuildBoss> _guildBoss;
    static inline Ref<GuildBossMonster> _guildBossMonster;
    static inline Ref<PlayerGuildBoss> _playerGuildBoss;
    static inline Ref<PlayerGuildBossBattleInfo> _playerGuildBossBattleInfo;
    static inline Dict<int, Ref<PlayerGuildBossBattleInfo>> _joinMemberBattleInfoDic;
    static inline Ref<GuildBossSeason> _guildBossSeason;
    static inline Ref<GuildBossSnapshot> _guildBossSnapshot;
    static inline Dict<int, Ref<GuildBossPartyView>> _guildBossPartyViewDic;
    static inline std::vector<Ref<GuildBossSeasonHistory>> _guildBossSeasonHistoryList;
    static inline std::unique_ptr<foundation::RemainTimer> _refreshTimer = std::make_unique<foundation::RemainTimer>();
};

}  // namespace features
