#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/player/data/PlayerBeans.h"
#include "features/social/ranking/data/NewbieRankingBeans.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "foundation/core/BBNumber.h"

namespace foundation {
struct Response;
}

namespace features {

using engine::Ref;
class PlayerCaptain;
struct PrivilegeReturnBonusModel;
class CaptainCombatData;

ENUM(UserInfoBuffType, int, Stat = 0, IncMetalEarn = 1, IdleRewardMetal = 2, IdleRewardMagicite = 3,
     IdleRewardEssence = 4)

/// The signed-in player: the account, cash and resources, the stage progress and its synchronisation, the return to
/// base, the title tags with their bonus, the account buffs and the small tables that go with them. Every feature
/// reads the player here; the login and the reward lines write through the setters.
/// The player's level and experience just before a return to base.
struct BeforeReturnData {
    int level = 0;
    BBNumber exp;
};

class PlayerDataSet {
public:
    /// Loads the "player" tables and forgets the previous player's state.
    static void initModel(const engine::Json& json);
    /// Forgets the signed-in player, and the bonuses of every source, for an account switch.
    static void ClearSessionPlayerForAccountSwitch();
    /// The captain's battle data of the party last sent into a fight: its preset's equipment is what the heroes of
    /// the fight wear the bonus of. None until the first fight.
    static inline std::shared_ptr<CaptainCombatData> captainCombatData;

    static void setPlayer(const engine::Json& reply);
    static void updatePlayer(const engine::Json& player);
    static void setCsId(const engine::Json& reply);
    static void setPlayerCash(const engine::Json& cash);
    static void SetPlayerResource(const engine::Json& resource);
    /// Replaces the captain with a new bean; screens holding the old one keep it.
    static void setPlayerCaptain(const engine::Json& captain);
    /// The captain given becomes the player's (a reward line hands back the one it changed).
    static void setPlayerCaptain(const Ref<PlayerCaptain>& captain) { _playerCaptain = captain; }
    static void SetPlayerReturn(const engine::Json& json);
    static void SetPlayerNewbie(const engine::Json& json);
    static void SetPlayerComeback(const engine::Json& json);
    /// An array replaces every buff; one object adds or replaces its buff.
    static void SetPlayerBuff(const engine::Json& json);
    static void setTagList(const engine::Json& reply);
    static void setTag(const Ref<Tag>& tag);
    static void setTag(const engine::Json& reply);
    /// Makes sure the player owns the tag and that its row exists, even before the tables name it.
    static void setTag(int tagId);
    static void SetPlayerTagLimit(const engine::Json& reply);
    static void SetPlayerTagLimit(const Ref<PlayerTagLimit>& tagLimit);
    static void SetPlayerStageInfoGameStart(const engine::Json& reply);
    static void setPlayerStageInfoAfterReturnBase(const engine::Json& json);
    static void setBeforeReturnPlayerLevel();
    static void UpdateBeforeReturnData();
    static void LocalSaveSyncData(const std::string& text);

    static Ref<PlayerStageInfo> getPlayerStageInfo() { return playerStageInfo; }
    static void SaveData(bool serverSync, bool isRepeatStage);
    static void ServerSaveSyncData(const Ref<PlayerStageInfo>& stageInfo, bool isRepeatStage,
                                   std::function<void()> callback);
    static void AfterSyncCallback(foundation::Response& res);
    static void AfterFailSyncCallback(foundation::Response& res);

    static Ref<Player> getPlayer() { return _player; }
    static const std::string& getCsId() { return csId; }
    static Ref<PlayerCash> playerCash() { return _playerCash; }
    static Ref<PlayerResource> playerResource() { return _playerResource; }
    static Ref<PlayerReturn> playerReturn() { return _playerReturn; }
    static Ref<PlayerNewbie> playerNewbie() { return _playerNewbie; }
    static Ref<PlayerComeback> playerComeback() { return _playerComeback; }
    static Ref<PlayerCaptain> GetPlayerCaptain() { return _playerCaptain; }
    static Ref<ReturnConstModel> getReturnConstModel() { return returnConstModel; }
    static std::vector<Ref<TagModel>> getTagModelList();
    static std::vector<Ref<Tag>> getTagList();
    static Ref<TagModel> getTagModel(int id);
    static Ref<TagLimitModel> getTagLimitModel(int id);
    static Ref<Tag> getTag(int id);
    static Ref<TagEffectModel> GetTagEffectModel(int id);
    static Ref<PlayerTagLimit> getPlayerTagLimit(int id);
    static std::vector<Ref<PlayerBuffModel>> GetPlayerBuffModel(int id);
    static Ref<PlayerBuffBaseModel> GetPlayerBuffBaseModel(int id);
    static Ref<PlayerBuffSetModel> GetPlayerBuffSetModel(int id);
    static Ref<PlayerBuff> GetPlayerBuff(int id);
    static std::vector<Ref<PlayerBuff>> GetPlayerBuffList();
    static bool CheckPlayerStageBuff(int id);
    static std::vector<Ref<NewbieRankingRewardModel>> getNewbieRankingRewardModelList(NewbieRankingType type);
    static Ref<NewbieRankingRewardModel> GetNewbieRankingRewardModelByRank(NewbieRankingType type, int rank);
    static BBNumber GetTagEffectBonus(foundation::StatType stat);
    static bool isCashEnough(int amount);
    static int GetMaxStage();
    /// The own profile as others would see it.
    static Ref<PlayerInfo> GetPlayerInfo();
    static bool ShouldShowFeedbackBtn(int store);
    static std::string GetTagName(int tagId);
    static std::string GetBuffName(int buffId);
    static std::string GetBuffDesc(int buffId);
    static std::string GetPlayerChannelName(int channel);
    static int64_t getPioneerBuffTime();
    static int64_t getReturnCoolTime();
    static int GetReturnLevel(int stage);
    static BBNumber GetPioneerBuffBonus();
    static BBNumber GetBaseReturnMagicite(int stage, double multiplier);
    static BBNumber GetBaseReturnMagiciteForMine(int stage) { return GetBaseReturnMagicite(stage, 1.1); }
    static BBNumber GetReturnMagiciteForReturn(int stage, int bonusType, bool containPioneer, bool containEventBoost,
                                               bool containGrowthDiary);
    static BBNumber GetReturnMagiciteForMine(int stage, int bonusType, bool containPioneer, bool containEventBoost,
                                             bool containGrowthDiary);
    static BBNumber GetUserInfoBuff(UserInfoBuffType type, int level);
    /// The privilege's row of a return bonus choice for a privileged player, which replaces the normal row's cost
    /// and multiplier; none for any other player or a choice the privilege table lacks.
    static Ref<PrivilegeReturnBonusModel> GetVipReturnBonusModel(int bonusType);

    /// The daily reset of every buff.
    static void PlayerBuffRefresh();

    static int beforeReturnLevel() { return _beforeReturnLevel; }
    static const BeforeReturnData& beforeReturnData() { return _beforeReturnData; }
    /// The local key of the stage progress of an account.
    static std::string localKey(int playerId) { return std::to_string(playerId) + "_player_data"; }
    /// Forgets everything, tables included; for a test's clean start.
    static void reset();

private:
    /// The signed-in player's own records, the tables kept.
    static void clearPlayerRecords();
    static BBNumber GetReturnMagiciteInternal(int stage, int bonusType, bool containPioneer, bool containEventBoost,
                                              bool containGrowthDiary, bool isMagiciteMine, double baseMultiplier);

    static inline Ref<Player> _player;
    static inline std::string csId;
    static inline Ref<PlayerCash> _playerCash;
    static inline Ref<PlayerResource> _playerResource;
    static inline Ref<PlayerStageInfo> playerStageInfo;
    static inline Ref<PlayerCaptain> _playerCaptain;
    static inline Ref<PlayerReturn> _playerReturn;
    static inline Ref<PlayerNewbie> _playerNewbie;
    static inline Ref<PlayerComeback> _playerComeback;
    static inline std::map<int, Ref<TagModel>> tagModelDict;
    static inline std::map<int, Ref<TagLimitModel>> tagLimitModelDict;
    static inline std::map<int, Ref<TagEffectModel>> tagEffectModelDict;
    static inline std::map<int, Ref<Tag>> tagDict;
    static inline std::map<int, Ref<PlayerTagLimit>> playerTagLimitDict;
    static inline std::map<int, std::vector<Ref<PlayerBuffModel>>> buffDataDict;
    static inline std::map<int, Ref<PlayerBuffBaseModel>> buffBaseDataDict;
    static inline std::map<int, Ref<PlayerBuffSetModel>> buffSetDataDict;
    static inline std::map<int, Ref<PlayerBuff>> playerBuffDict;
    static inline Ref<ReturnConstModel> returnConstModel;
    static inline std::map<std::string, Ref<FeedbackBtnConfigModel>> feedbackBtnConfigDict;
    static inline std::map<NewbieRankingType, std::vector<Ref<NewbieRankingRewardModel>>> newbieRankingRewardDict;
    static inline std::map<foundation::StatType, BBNumber> tagEffectBonusDict;
    static inline BeforeReturnData _beforeReturnData;
    static inline int _beforeReturnLevel = 0;
    static inline std::function<void()> _serverSaveSyncCb;
    /// The stage battle record that the sync on its way carries.
    static inline std::string _sentStageRecord;
};

}  // namespace features
