#pragma once
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
class MonsterResourceModel;

/// The guild war's settings: tickets (cap, purchases, price, regeneration) and the war's dates.
class GVGConstModel : public foundation::Bean {
public:
    int max_ticket = 0, max_ticket_buy = 0, ticket_cost = 0, ticket_tick = 0, max_level = 0;
    int64_t start_at = 0, end_at = 0, view_end_at = 0;
    BEAN_FIELDS(max_ticket, max_ticket_buy, ticket_cost, ticket_tick, max_level, start_at, end_at, view_end_at)
};

/// One floor of the guild war: its first-clear rewards, its token reward and its boss.
class GVGFloorModel : public foundation::Bean {
public:
    int floor = 0, first_cash = 0, first_essence = 0, level_reward = 0, monster_id = 0;
    float base_def = 0, base_penetration = 0, base_atkspd = 0, atk_cooltime = 0, base_crit_prob = 0, base_crit_mag = 0,
          base_crit_res = 0;
    BEAN_FIELDS(floor, first_cash, first_essence, level_reward, monster_id, base_def, base_penetration, base_atkspd,
                atk_cooltime, base_crit_prob, base_crit_mag, base_crit_res)
    foundation::Attribute attribute = foundation::Attribute::Normal;
    BBNumber base_atk, base_life;
    void setdata(const engine::Json& json) override;
    Ref<MonsterResourceModel> GetResourceModel() const;
    std::string getBossName() const;
    /// The boss's name, as the battle names its units.
    std::string getName() const { return getBossName(); }
};

/// One row of the guild war's token shop.
class GVGShopModel : public foundation::Bean {
public:
    int shop_id = 0, reward_id = 0, reward_value = 0, cost = 0, max_buy_count = 0;
    BEAN_FIELDS(shop_id, reward_id, reward_value, cost, max_buy_count)
    foundation::ResultItemTarget reward_type = foundation::ResultItemTarget::None;
    void setdata(const engine::Json& json) override;
};

/// The guild war's pass: tokens per level.
class PassGVGModel : public foundation::Bean {
public:
    int id = 0, mail_id = 0, level_score = 0, max_level = 0;
    BEAN_FIELDS(id, mail_id, level_score, max_level)
};

/// One level of the guild war's pass: the free reward and the gold one.
class PassGVGLevelModel : public foundation::Bean {
public:
    int pass_id = 0, level = 0, base_reward_id = 0, base_reward_value = 0, gold_reward_id = 0, gold_reward_value = 0;
    BEAN_FIELDS(pass_id, level, base_reward_id, base_reward_value, gold_reward_id, gold_reward_value)
    foundation::ResultItemTarget base_reward_type = foundation::ResultItemTarget::None;
    foundation::ResultItemTarget gold_reward_type = foundation::ResultItemTarget::None;
    void setdata(const engine::Json& json) override;
};

/// The player's guild war: the highest floor cleared, tokens, tickets and the battle under way.
class PlayerGVG : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_gvg";
    int floor = 0, token = 0, accumulate_token = 0, ticket = 0, ticket_buy = 0;
    int64_t last_ticket_at = 0, refresh_at = 0;
    BEAN_FIELDS(floor, token, accumulate_token, ticket, ticket_buy, last_ticket_at, refresh_at)
    int battle_id = 0, battle_floor = 0;
    void setdata(const engine::Json& json) override;
    /// Every cleared floor and the next one.
    bool CanPlayFloor(int f) const { return f <= floor + 1; }
    /// One ticket more, up to the cap, on the countdown's end; the server's records replace it.
    void UpdateTicket();
};

class PlayerGVGFloor : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_gvg_floor";
    int floor = 0, level = 0;
    bool is_first_clear = false;
    BEAN_FIELDS(floor, level, is_first_clear)
    BBNumber damage;
    void setdata(const engine::Json& json) override;
};

/// The player's pass: the levels claimed on each track, and whether the gold one is bought.
class PlayerGVGPass : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_gvg_pass";
    int player_id = 0, base_level = 0, gold_level = 0;
    bool is_gold = false;
    BEAN_FIELDS(player_id, base_level, gold_level, is_gold)
    /// Whether a reached level waits to be claimed on a track the player has.
    bool CanGetReward() const;
};

class PlayerGVGShop : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_gvg_shop";
    int shop_id = 0, buy_count = 0;
    BEAN_FIELDS(shop_id, buy_count)
};

/// The guild war of the session: its tables and the player's records. Storing the player's war or pass publishes
/// the change on which the guild war's screens and dots refresh.
class GVGDataSet {
public:
    /// Loads "gvg_model_set" of the table object.
    static void InitModel(const engine::Json& json);
    static Ref<GVGConstModel> GetConstModel() { return _constModel; }
    static Ref<GVGFloorModel> GetFloorModel(int floor) { return _floorModelDic.get(floor, nullptr); }
    static std::vector<Ref<GVGFloorModel>> GetFloorModelList() { return _floorModelDic.values(); }
    static Ref<GVGShopModel> GetShopModel(int shopId) { return _shopModelDic.get(shopId, nullptr); }
    static std::vector<Ref<GVGShopModel>> GetShopModelList() { return _shopModelDic.values(); }
    /// The pass in use: the row with id 1.
    static Ref<PassGVGModel> GetPassGVGModel() { return _passModelDic.get(1, nullptr); }
    static Ref<PassGVGLevelModel> GetPassGVGLevelModel(int level) { return _passLevelModelDic.get(level, nullptr); }
    static std::vector<Ref<PassGVGLevelModel>> GetPassGVGLevelModelList() { return _passLevelModelDic.values(); }
    static Ref<PlayerGVGFloor> GetPlayerFloor(int floor) { return _playerFloorDic.get(floor, nullptr); }
    static Ref<PlayerGVGShop> GetPlayerShop(int shopId) { return _playerShopDic.get(shopId, nullptr); }
    static Ref<::features::PlayerGVG> PlayerGVG() { return _playerGVG; }
    static Ref<::features::PlayerGVGPass> PlayerGVGPass() { return _playerGVGPass; }
    /// The floor of the table's last row.
    static int MaxFloor() { return _maxFloor; }
    /// The pass level the tokens earned reach; 0 without a usable pass row.
    static int PassLevel();
    /// Whether the tokens earned reach a level of the pass: never without the player's war or a usable pass row.
    static bool PassLevelReached(int level);
    static const std::vector<foundation::ResultItemRef>& BattleRewardList() { return _battleRewardList; }

    static void SetPlayerGVG(const engine::Json& json);
    static void SetPlayerGVGPass(const engine::Json& json);
    static void SetPlayerFloor(const Ref<PlayerGVGFloor>& record);
    static void SetPlayerFloor(const engine::Json& json);
    static void SetPlayerShop(const Ref<PlayerGVGShop>& record);
    static void SetPlayerShop(const engine::Json& json);
    static void SetBattleRewardList(std::vector<foundation::ResultItemRef> lines) {
        _battleRewardList = std::move(lines);
    }
    static void clear();
    /// Forgets the signed-in player's war records and last rewards, keeping the tables.
    static void ClearPlayerSessionData();

private:
    static inline Ref<GVGConstModel> _constModel;
    static inline engine::Dict<int, Ref<GVGFloorModel>> _floorModelDic;
    static inline engine::Dict<int, Ref<GVGShopModel>> _shopModelDic;
    static inline engine::Dict<int, Ref<PassGVGModel>> _passModelDic;
    static inline engine::Dict<int, Ref<PassGVGLevelModel>> _passLevelModelDic;
    static inline Ref<::features::PlayerGVG> _playerGVG;
    static inline Ref<::features::PlayerGVGPass> _playerGVGPass;
    static inline engine::Dict<int, Ref<PlayerGVGFloor>> _playerFloorDic;
    static inline engine::Dict<int, Ref<PlayerGVGShop>> _playerShopDic;
    static inline int _maxFloor = 0;
    static inline std::vector<foundation::ResultItemRef> _battleRewardList;
};

}  // namespace features
