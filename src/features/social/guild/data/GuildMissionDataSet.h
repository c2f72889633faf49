#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// One guild mission: an objective of the daily counters at one difficulty.
class GuildMissionModel : public foundation::Bean {
public:
    int id = 0;
    int objective_value = 0;
    int unlock_level = 0;
    int difficulty = 0;
    BEAN_FIELDS(id, objective_value, unlock_level, difficulty)
    MissionObjective objective = MissionObjective::NONE;
    void setdata(const engine::Json& json) override;
};

/// The rewards of one difficulty; the screens show the torches or the cash.
class GuildMissionDifficultyModel : public foundation::Bean {
public:
    int difficulty = 0;
    int torch = 0;
    int fame = 0;
    int guild_contribution = 0;
    int guild_coin = 0;
    int guild_cash = 0;
    BEAN_FIELDS(difficulty, torch, fame, guild_contribution, guild_coin, guild_cash)
};

/// The player's guild mission of one difficulty.
class PlayerGuildMission : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_guild_mission";
    ENUM_NESTED(Difficulty, int, NONE = 0, Easy = 1, Normal = 2, Hard = 3)
    int mission_id = 0;
    BEAN_FIELDS(mission_id)
    /// The difficulty as its number: the data uses 1 to 5, of which the enumeration names the first three.
    int difficulty = 0;
    MissionState state = MissionState::Ready;
    void setdata(const engine::Json& json) override;
};

/// The guild missions of the session: the mission and reward tables and the player's mission per difficulty.
class GuildMissionDataSet {
public:
    static constexpr int DifficultyCount = 5;

    /// Loads "guild_mission_model_set" and empties the player's missions.
    static void InitModel(const engine::Json& json);
    static engine::Ref<GuildMissionModel> GetModel(int id) { return _modelDic.get(id, nullptr); }
    static engine::Ref<GuildMissionDifficultyModel> GetDifficultyModel(int difficulty) {
        return _difficultyModelDic.get(difficulty, nullptr);
    }
    static engine::Ref<PlayerGuildMission> GetPlayerMission(int difficulty) {
        return _playerMissionDic.get(difficulty, nullptr);
    }
    static void SetPlayerMission(const engine::Ref<PlayerGuildMission>& mission);
    /// One object or an array of them; anything else changes nothing. Missions not named stay.
    static void SetPlayerMission(const engine::Json& json);
    static void setGuildMissionRewardList(const engine::Json& reply);
    static const std::optional<std::vector<foundation::ResultItemRef>>& getGuildMissionRewardList() {
        return _rewardList;
    }
    static std::string GetMissionDescLocale(int missionId);
    static bool IsExistCanClear();
    static void clear();
    /// Forgets the signed-in player's guild missions and their last rewards, keeping the tables.
    static void ClearPlayerSessionData() {
        _playerMissionDic = {};
        _rewardList.reset();
    }

private:
    static inline engine::Dict<int, engine::Ref<GuildMissionModel>> _modelDic;
    static inline engine::Dict<int, engine::Ref<GuildMissionDifficultyModel>> _difficultyModelDic;
    static inline engine::Dict<int, engine::Ref<PlayerGuildMission>> _playerMissionDic;
    static inline std::optional<std::vector<foundation::ResultItemRef>> _rewardList;
};

}  // namespace features
