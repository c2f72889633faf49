#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace engine {
class SkeletonGraphic;
}

namespace features {

class MonsterModel;

/// The fly island's constants: tickets, their price and regeneration, and the element bonus of a party hero.
struct FlyIslandConstModel : foundation::Bean {
    int max_ticket = 0;
    int max_buy_ticket_count = 0;
    int ticket_cost = 0;
    float attribute_bonus = 0;
    int ticket_tick = 0;
    BEAN_FIELDS(max_ticket, max_buy_ticket_count, ticket_cost, attribute_bonus, ticket_tick)
};

/// Days of the week as the client counts them.
ENUM(FlyIslandDay, int, Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6)

/// Whether the days hold today's weekday as the game counts it (its day starts at 06:00 server time).
bool HoldsGameToday(const std::vector<FlyIslandDay>& days);

/// One of the four elemental ladders: its bonus weekdays, the element that raises its reward and what it pays.
struct FlyIslandModel : foundation::Bean {
    int id = 0;
    std::string bg_res_key;
    std::vector<FlyIslandDay> enter_day;
    foundation::Attribute bonusType = foundation::Attribute::NONE;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    BEAN_FIELDS(id, bg_res_key)
    void setdata(const engine::Json& json) override;
    std::string getName() const;
    PartyType partyType() const;
    std::string getEnterDayStr() const;
    /// The server's weekday numbers (1 Monday to 7 Sunday) as days; anything unknown counts as Monday.
    static std::vector<FlyIslandDay> parseDays(const std::string& text);
};

/// One floor of a ladder: its reward and its boss.
struct FlyIslandFloorModel : foundation::Bean {
    int id = 0;
    int floor = 0;
    int reward_value = 0;
    int level_adjust = 0;
    int monster_id = 0;
    BEAN_FIELDS(id, floor, reward_value, level_adjust, monster_id)
    Ref<FlyIslandModel> getModel() const;
    std::string getBossName() const;
    std::vector<Ref<MonsterModel>> getMonsterList() const;
};

/// The player's fly island: tickets, purchases, the open fight and the best floor of each ladder.
struct PlayerFlyIsland : foundation::Bean {
    static constexpr const char* KEY = "player_fly_island";
    int ticket_count = 0;
    int buy_ticket_count = 0;
    int64_t buy_ticket_refresh_at = 0;
    int64_t refresh_at = 0;
    int battle_id = 0;
    engine::Dict<int, int> stage;
    BEAN_FIELDS(ticket_count, buy_ticket_count, buy_ticket_refresh_at, refresh_at, battle_id)
    void setdata(const engine::Json& json) override;
    int getStage(int ladderId) const { return stage.get(ladderId, 0); }
    /// The best floor over every ladder; 0 before any.
    int getBestStage() const;
    int getMaxTicketCount() const;
    bool IsMaxTicket() const { return ticket_count >= getMaxTicketCount(); }
    bool canPlayFloor(int ladderId, int floor) const { return getStage(ladderId) + 1 >= floor; }
};

/// The heroes of the player's last win on a ladder, by slot 1 to 6 (0 for an empty slot).
struct PlayerFlyIslandParty : foundation::Bean {
    static constexpr const char* KEY = "player_fly_island_party";
    PartyType partyType = PartyType::None;
    int floor = 0;
    engine::Dict<int, int> heroMap;
    BEAN_FIELDS(floor)
    void setdata(const engine::Json& json) override;
};

/// The fly island's tables and the player's state on it, for the session. The best floor of any ladder opens the
/// alchemy tiers.
class FlyIslandDataSet {
public:
    static void initModel(const engine::Json& json);
    /// Forgets the player's record and parties; the tables stay.
    static void ClearPlayerSessionData();
    static void SetPlayerFlyIsland(const engine::Json& json);
    static void SetPlayerFlyIslandParty(const engine::Json& json);
    static void SetBattleId(int id) { battleId = id; }
    static void SetRewardItem(foundation::ResultItemRef item) { rewardItem = std::move(item); }

    static std::vector<Ref<FlyIslandModel>> GetModelList();
    static Ref<FlyIslandModel> GetModel(int id) { return _modelDic.get(id, {}); }
    static Ref<FlyIslandModel> GetModelByPartyType(PartyType type);
    static const std::vector<Ref<FlyIslandFloorModel>>* GetFloorModelList(int ladderId);
    static Ref<FlyIslandFloorModel> GetFloorModel(int ladderId, int floor);
    static Ref<PlayerFlyIslandParty> GetPlayerFlyIslandParty(PartyType type) { return _partyDic.get(type, {}); }
    static std::vector<UnitInfoRef> GetFloorMonsterInfoList(int ladderId, int floor);
    static int GetBonusValue(const std::vector<int>& heroIds, const FlyIslandModel& ladder);
    /// Puts the floor's boss into a screen's figure.
    static void SetFlyIslandBossSD(engine::SkeletonGraphic& view, const FlyIslandFloorModel& row);

    static Ref<FlyIslandConstModel> constModel() { return _constModel; }
    static Ref<PlayerFlyIsland> playerFlyIsland() { return _playerFlyIsland; }
    static inline int battleId = 0;
    static inline foundation::ResultItemRef rewardItem;
    static void reset();

private:
    static inline Ref<FlyIslandConstModel> _constModel = engine::makeRef<FlyIslandConstModel>();
    static inline engine::Dict<int, Ref<FlyIslandModel>> _modelDic;
    static inline engine::Dict<int, std::vector<Ref<FlyIslandFloorModel>>> _floorDic;
    static inline engine::Dict<PartyType, Ref<PlayerFlyIslandParty>> _partyDic;
    static inline Ref<PlayerFlyIsland> _playerFlyIsland;
};

}  // namespace features
