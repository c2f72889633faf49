#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "foundation/core/ResultItem.h"

namespace features {

using foundation::Attribute;

/// The emblem's constants: the souls a craft takes, the crest slots shown and the price of a roll by locks.
struct EmblemConstModel : Bean {
    int craft_soul = 0;
    int max_preset_count = 0;
    int max_crest_count = 0;
    int crest_cost_lock_0 = 0, crest_cost_lock_1 = 0, crest_cost_lock_2 = 0, crest_cost_lock_3 = 0;
    int unlock_preset_cost = 0;
    BEAN_FIELDS(craft_soul, max_preset_count, max_crest_count, crest_cost_lock_0, crest_cost_lock_1, crest_cost_lock_2,
                crest_cost_lock_3, unlock_preset_cost)
    /// Orbs for a roll with that many crests locked; nothing with all four locked.
    int GetCrestCost(int lockCount) const;
};

/// The emblem of one element: its two main stats, its sub stat and what reinforcing it takes.
struct EmblemModel : Bean {
    float sub_stat_value = 0;
    Attribute attribute = Attribute::NONE;
    StatType mainStat1 = StatType::None, mainStat2 = StatType::None, subStat = StatType::None;
    int reinforceMainMaterial = -1, reinforceSubMaterial = -1;
    BEAN_FIELDS(sub_stat_value)
    void setdata(const engine::Json& json) override;
};

/// One reinforce level: the main stat values there and the cost of the next level.
struct EmblemReinforceModel : Bean {
    int reinforce = 0;
    int cost_soul = 0, cost_main_material = 0, cost_sub_material = 0;
    float main_stat_value_1 = 0, main_stat_value_2 = 0;
    BEAN_FIELDS(reinforce, cost_soul, cost_main_material, cost_sub_material, main_stat_value_1, main_stat_value_2)
};

/// One result an emblem crest can roll.
struct EmblemCrestProbModel : Bean {
    int id = 0;
    float value = 0;
    int weight = 0;
    int battle_power = 0;
    StatType stat_type = StatType::None;
    BEAN_FIELDS(id, value, weight, battle_power, stat_type)
    StatType statType() const { return stat_type; }
};

/// One crest slot of an emblem.
struct PlayerEmblemCrest {
    int CrestProbId = 0;
    bool IsLock = false;
    Ref<EmblemCrestProbModel> CrestProbModel;
    PlayerEmblemCrest() = default;
    PlayerEmblemCrest(int id, bool lock);
    StatType statType() const { return CrestProbModel ? CrestProbModel->stat_type : StatType::None; }
    float StatValue() const { return CrestProbModel ? CrestProbModel->value : 0.0f; }
};

/// A hero's crafted emblem as the server last sent it; every update replaces it whole.
class PlayerEmblem : public Bean {
public:
    static constexpr const char* KEY = "player_emblem";
    int player_id = 0, hero_id = 0, reinforce = 0, preset_id = 0;
    std::vector<int> unlockPresetId;
    std::array<std::array<PlayerEmblemCrest, 4>, 3> crestArr{};
    BEAN_FIELDS(player_id, hero_id, reinforce, preset_id)
    void setdata(const engine::Json& json) override;

    const std::array<PlayerEmblemCrest, 4>& GetCurrentPresetCrest() const;
    int GetCurrentPresetCrestCost() const;
    Dict<StatType, BBNumber> GetEmblemMainStat() const;
    Dict<StatType, BBNumber> GetEmblemSubStat() const;
    Dict<StatType, BBNumber> GetCrestStats() const;
    bool IsUnlockPreset(int presetId) const;
};

/// The emblem tables and the player's emblems for the session; every change comes from the server.
class EmblemDataSet {
public:
    static void InitModel(const engine::Json& json);
    static Ref<EmblemConstModel> GetConst() { return _const; }
    static Ref<EmblemModel> GetModel(Attribute attribute) { return _modelDic.get(attribute, {}); }
    static Ref<EmblemModel> GetModelByHeroId(int heroId);
    static Ref<EmblemReinforceModel> GetReinforceModel(int reinforce) { return _reinforceModelDic.get(reinforce, {}); }
    static Ref<EmblemCrestProbModel> GetCrestProbModel(int id) { return _crestProbModelDic.get(id, {}); }
    static const Dict<StatType, CrestRangeData>& GetCrestRangeDataDic() { return _crestProbRangeDataDic; }
    static Ref<PlayerEmblem> GetPlayerEmblem(int heroId) { return _playerEmblemDic.get(heroId, {}); }
    static void SetPlayerEmblem(const Ref<PlayerEmblem>& emblem);
    /// An object stores one emblem, an array every emblem in it; an absent value changes nothing.
    static void SetPlayerEmblem(const engine::Json& json);
    static std::string GetEmblemName(Attribute attribute);
    static bool IsMaxReinforce(int reinforce);
    static Ref<EmblemReinforceModel> maxReinforceModel() { return _maxReinforceModel; }
    static void reset();
    /// Forgets the player's emblems and keeps the tables (the table load and the sign-out).
    static void ClearPlayerSessionData();

private:
    static inline Ref<EmblemConstModel> _const = engine::makeRef<EmblemConstModel>();
    static inline Dict<Attribute, Ref<EmblemModel>> _modelDic;
    static inline Dict<int, Ref<EmblemReinforceModel>> _reinforceModelDic;
    static inline Dict<int, Ref<EmblemCrestProbModel>> _crestProbModelDic;
    static inline Dict<StatType, CrestRangeData> _crestProbRangeDataDic;
    static inline Ref<EmblemReinforceModel> _maxReinforceModel;
    static inline Dict<int, Ref<PlayerEmblem>> _playerEmblemDic;
};

}  // namespace features
