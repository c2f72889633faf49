#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

ENUM(SoulDungeonDifficulty, int, Normal = 0, Hard = 1, VeryHard = 2, Hell = 3)

/// One floor of the soul dungeon: its difficulty, the grade and level of the enemy hero, and what a win pays.
struct SoulDungeonModel : foundation::Bean {
    using Difficulty = SoulDungeonDifficulty;
    int id = 0;
    int grade = 0;
    int level = 0;
    int reward = 0;
    int equipment_orb = 0;
    float ghost_drop_rate = 0;
    BEAN_FIELDS(id, grade, level, reward, equipment_orb, ghost_drop_rate)
    Difficulty difficulty = Difficulty::Normal;
    void setdata(const engine::Json& json) override;
    /// The floor's number within its difficulty, 1 to 4.
    int GetIdx() const { return id - 4 * static_cast<int>(difficulty); }
};

/// The soul dungeon's constants: the ticket cap shown, the free refreshes, the cube price of one more, the ghost
/// skin and the reward bounds of the first two difficulties.
struct SoulDungeonConstModel : foundation::Bean {
    int max_ticket_count = 0;
    int max_refresh_count = 0;
    int refresh_cost = 0;
    int ghost_skin_id = 0;
    BEAN_FIELDS(max_ticket_count, max_refresh_count, refresh_cost, ghost_skin_id)
    engine::Dict<SoulDungeonDifficulty, int> _rewardMinMap, _rewardMaxMap;
    void setdata(const engine::Json& json) override;
    int getRewardMin(SoulDungeonDifficulty d) const { return _rewardMinMap.get(d, 0); }
    int getRewardMax(SoulDungeonDifficulty d) const { return _rewardMaxMap.get(d, 0); }
};

/// The player's soul dungeon: the best floor, tickets, the next refresh and the free ones left, the running fight,
/// the enemy hero of each floor and the floors played since the last refresh.
struct PlayerSoulDungeon : foundation::Bean {
    static constexpr const char* KEY = "player_soul_dungeon";
    int max_floor_id = 0;
    int ticket_count = 0;
    int64_t refresh_at = 0;
    int refresh_count = 0;
    int battle_id = 0;
    int battle_floor_id = 0;
    BEAN_FIELDS(max_floor_id, ticket_count, refresh_at, refresh_count, battle_id, battle_floor_id)
    engine::Dict<int, int> _currentHeroMap;
    std::vector<int> _playFloorList;
    void setdata(const engine::Json& json) override;

    bool isAlreadyPlay(int floor) const;
    bool isUnlock(int floor) const { return max_floor_id + 1 >= floor; }
    int getMaxTicket() const;
    int currentHeroId(int floor) const { return _currentHeroMap.get(floor, 0); }
    /// The enemy of the running fight: the floor's hero at the grade (1 to 7) and level of the fight's floor.
    std::vector<UnitInfoRef> MakeSoulDungeonUnitInfo(int floor) const;
};

/// The soul dungeon's tables and the player's state on it for the session, and the rewards of the last win or sweep.
class SoulDungeonDataSet {
public:
    static constexpr const char* SOULDUNGEON_FIELD_KEY = "field/field_souldungeon.prefab";
    static void initModel(const engine::Json& json);
    static const std::vector<engine::Ref<SoulDungeonModel>>& GetModelList() { return _modelList; }
    static std::vector<engine::Ref<SoulDungeonModel>> GetModelList(SoulDungeonDifficulty difficulty);
    static engine::Ref<SoulDungeonModel> getModel(int id) { return _modelDic.get(id, {}); }
    /// A missing object gives the empty state.
    static void setPlayerSoulDungeon(const engine::Json& json);
    static void setRewardItem(std::vector<foundation::ResultItemRef> list) { rewardItemList = std::move(list); }
    static std::string GetDifficultyName(SoulDungeonDifficulty difficulty);
    static std::string GetName(int id);
    static void CheckUnlock(int before);
    static void InitNewFloorUnlock() { IsNewFloorUnlock = false; }
    static engine::Ref<SoulDungeonConstModel> constModel() { return _const; }
    static engine::Ref<PlayerSoulDungeon> playerSoulDungeon() { return _player; }
    static void reset();
    /// The player's floors and the last fight's rewards; the tables stay.
    static void ClearPlayerSessionData();

    static inline std::vector<foundation::ResultItemRef> rewardItemList;
    static inline bool IsNewFloorUnlock = false;

private:
    static inline engine::Ref<SoulDungeonConstModel> _const = engine::makeRef<SoulDungeonConstModel>();
    static inline engine::Dict<int, engine::Ref<SoulDungeonModel>> _modelDic;
    static inline std::vector<engine::Ref<SoulDungeonModel>> _modelList;
    static inline engine::Ref<PlayerSoulDungeon> _player;
};

}  // namespace features
