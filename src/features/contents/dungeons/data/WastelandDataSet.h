#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/data/BattleEnums.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

struct CombatUnitInfo;

/// The golem of the wasteland: its look (a monster row), its level-1 health and attack, and its other stats. It has
/// no skill chance whatever the row says.
struct WastelandBossModel : foundation::Bean {
    int id = 0;
    int monster_id = 0;
    float base_atk = 0, base_def = 0, base_life = 0, base_penetration = 0, base_atkspd = 0, atk_cooltime = 0;
    float base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, monster_id, base_atk, base_def, base_life, base_penetration, base_atkspd, atk_cooltime,
                base_crit_prob, base_crit_mag, base_crit_res, base_resist_all, base_resist_fire, base_resist_water,
                base_resist_earth, base_resist_wind, base_resist_debuff, base_resist_cc)
    foundation::Attribute attribute = foundation::Attribute::Fire;
    float base_skill_prob = 0;
    void setdata(const engine::Json& json) override;
    engine::Ref<MonsterResourceModel> GetResourceModel();
    std::string getName();

private:
    engine::Ref<MonsterResourceModel> _resourceModel;
};

/// A ship part: the player level from which it can be acquired, and either the stat it raises for the units its
/// target names or the account feature it gives.
struct CorvanePartsModel : foundation::Bean {
    int id = 0;
    int unlock_level = 0;
    BEAN_FIELDS(id, unlock_level)
    foundation::StatType statType = foundation::StatType::None;
    foundation::FeatureType featureType = foundation::FeatureType::NONE;
    TargetBase targetBase = TargetBase::None;
    void setdata(const engine::Json& json) override;
};

/// One rank of a ship part: its value, the cores an attempt from it costs, and the weights of the server's roll.
struct CorvanePartsLevelModel : foundation::Bean {
    int corvane_parts_id = 0;
    int level = 0;
    float stat_value = 0;
    int64_t core_cost = 0;
    int down_weight = 0, keep_weight = 0, up_weight = 0;
    int down_level = 0;
    BEAN_FIELDS(corvane_parts_id, level, stat_value, core_cost, down_weight, keep_weight, up_weight, down_level)
    /// The chance that an attempt from this rank raises it. The weights are shown as they come: three zero weights
    /// give no number.
    float UpWeight = 0;
    void setdata(const engine::Json& json) override;
};

/// A ship part the player has acquired, at its rank.
struct CorvaneParts : foundation::Bean {
    static constexpr const char* KEY = "corvane_parts";
    int corvane_parts_id = 0;
    int level = 0;
    BEAN_FIELDS(corvane_parts_id, level)
};

/// The player's wasteland period: whether it was fought yet (level 0 when not) and when it ends.
struct PlayerWasteland : foundation::Bean {
    static constexpr const char* KEY = "player_wasteland";
    int wasteland_level = 0;
    int64_t refresh_at = 0;
    BEAN_FIELDS(wasteland_level, refresh_at)
};

/// One slot of the best run's party: the hero as it was then, and the damage it dealt.
struct WastelandPartyHeroView : foundation::Bean {
    int hero_id = 0, grade = 0, awake = 0, level = 0;
    BEAN_FIELDS(hero_id, grade, awake, level)
    BBNumber damage = BBNumber::Zero;
    void setdata(const engine::Json& json) override;
};

/// The player's best run: the level reached, the six slots, the greatest hit and who dealt it, and the total.
struct PlayerWastelandParty : foundation::Bean {
    static constexpr const char* KEY = "player_wasteland_party";
    int wasteland_level = 0;
    int best_damage_hero_id = 0;
    BEAN_FIELDS(wasteland_level, best_damage_hero_id)
    std::vector<engine::Ref<WastelandPartyHeroView>> heroViewList;
    BBNumber bestDamage = BBNumber::Zero;
    BBNumber captainDamage = BBNumber::Zero;
    BBNumber TotalDamage = BBNumber::Zero;
    void setdata(const engine::Json& json) override;
};

ENUM(WastelandType, int, Wasteland = 0, Pet = 1)

/// The wasteland and the ship parts for the session: the tables, the player's period, best run and parts, the open
/// fight and its rewards. It also owns the golem's growth by level and the parts' bonuses that the battle adds.
class WastelandDataSet {
public:
    using WastelandType = features::WastelandType;
    static constexpr int BOSS_ID = 100001;

    static void InitModel(const engine::Json& json);
    /// Forgets the player's ship parts, record and party; the tables stay.
    static void ClearPlayerSessionData();
    static void SetPlayerWasteland(const engine::Json& json);
    static void SetPlayerWastelandParty(const engine::Json& json);
    static void SetCorvaneParts(const engine::Ref<CorvaneParts>& parts);
    /// One record (an object) or the whole list (an array); an absent value changes nothing.
    static void SetCorvaneParts(const engine::Json& json);
    static void SetBattleId(int id) { BattleId = id; }
    static void SetRewardList(std::vector<foundation::ResultItemRef> items) { RewardList = std::move(items); }

    static engine::Ref<WastelandBossModel> GetWastelandBossModel(int id) { return _bossModelDic.get(id, {}); }
    static engine::Ref<CorvanePartsModel> GetCorvanePartsModel(int id) { return _corvanePartsModelDic.get(id, {}); }
    static const std::vector<engine::Ref<CorvanePartsModel>>& GetCorvanePartsModelList() { return _partsList; }
    static engine::Ref<CorvanePartsLevelModel> GetCorvanePartsLevelModel(int id, int level);
    static std::vector<engine::Ref<CorvaneParts>> GetCorvanePartsList();
    static engine::Ref<CorvaneParts> GetCorvaneParts(int id) { return _corvanePartsDic.get(id, {}); }
    static bool IsPartsMaxLevel(int id, int level);
    static foundation::SpriteKey GetCorvanePartsIcon(int id);
    static std::string GetCorvanePartsName(int id);
    static std::string GetCorvaneEffectStr(int id, int level);
    static engine::Ref<PlayerWasteland> GetPlayerWasteland() { return _playerWasteland; }
    static engine::Ref<PlayerWastelandParty> GetPlayerWastelandParty() { return _playerWastelandParty; }

    /// The golem's health bar (and attack) at a level: the base grown by 1.1 for each level above the first.
    static BBNumber GetWastelandBossHp(const BBNumber& baseHp, int level);
    static BBNumber GetWastelandBossAtk(const BBNumber& baseAtk, int level);
    /// The parts' bonus of one stat for one unit, as a fraction (attack speed is kept as its ratio).
    static BBNumber GetPartsBuffStat(foundation::StatType statType, const CombatUnitInfo& unitInfo);
    /// The parts' bonus of a stage-only stat; nothing outside the stage-bonus battles.
    static BBNumber GetPartsBuffForStage(foundation::StatType statType);
    /// The player's cores reach the price of an attempt on some part at its current rank.
    static bool CanUpgradeAnyParts();
    static void reset();

    static inline int BattleId = 0;
    static inline std::vector<foundation::ResultItemRef> RewardList;

private:
    static void UpdateCorvanePartsStat();
    static void store(const engine::Ref<CorvaneParts>& parts);
    static inline engine::Dict<int, engine::Ref<WastelandBossModel>> _bossModelDic;
    static inline engine::Dict<int, engine::Ref<CorvanePartsModel>> _corvanePartsModelDic;
    static inline std::vector<engine::Ref<CorvanePartsModel>> _partsList;
    static inline engine::Dict<int, engine::Dict<int, engine::Ref<CorvanePartsLevelModel>>> _corvanePartsLevelModelDic;
    static inline engine::Dict<int, int> _partsMaxLevelDic;
    static inline engine::Dict<int, engine::Ref<CorvaneParts>> _corvanePartsDic;
    static inline engine::Dict<foundation::StatType, std::vector<engine::Ref<CorvanePartsLevelModel>>>
        _statPartsLevelDic;
    static inline engine::Ref<PlayerWasteland> _playerWasteland;
    static inline engine::Ref<PlayerWastelandParty> _playerWastelandParty;
};

}  // namespace features
