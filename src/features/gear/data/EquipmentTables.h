#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Dict;
using engine::Ref;
using foundation::Bean;
using foundation::EquipPart;
using foundation::StatType;

/// How rare a piece is; rarer pieces wear more sub stats.
ENUM(EquipRarity, int, NONE = -1, Advanced = 0, Rare = 1, Epic = 2, Legendary = 3)

/// The four rarities a piece can have, rarest last.
inline constexpr std::array<EquipRarity, 4> kEquipRarities = {EquipRarity::Advanced, EquipRarity::Rare,
                                                              EquipRarity::Epic, EquipRarity::Legendary};
/// The three parts a hero wears, in the order the screens show them.
inline constexpr std::array<EquipPart, 3> kEquipParts = {EquipPart::Weapon, EquipPart::Armor, EquipPart::Accessory};

/// The few constants of equipment; only the price of a further crest preset is read.
struct EquipmentConstModel : Bean {
    int max_crest_count = 0;
    int max_preset_count = 0;
    int unlock_preset_cost = 0;
    BEAN_FIELDS(max_crest_count, max_preset_count, unlock_preset_cost)
};

/// One hero's equipment of one part: which stat it gives as main, sub and owning stat.
struct EquipmentModel : Bean {
    int id = 0;
    int hero_id = 0;
    EquipPart equip_part = EquipPart::Weapon;
    StatType stat_main = StatType::None;
    StatType stat_sub_1 = StatType::None;
    StatType stat_sub_2 = StatType::None;
    StatType stat_own = StatType::None;
    BEAN_FIELDS(id, hero_id, equip_part, stat_main, stat_sub_1, stat_sub_2, stat_own)
    EquipPart equipPart() const { return equip_part; }
    StatType statMain() const { return stat_main; }
    StatType statSub1() const { return stat_sub_1; }
    StatType statSub2() const { return stat_sub_2; }
    StatType statOwn() const { return stat_own; }
};

/// The stat values of an equipment at one tier. The ids 1, 2 and 3 also stand for any weapon, armor and accessory.
struct EquipmentTierModel : Bean {
    int equipment_id = 0;
    int tier = 0;
    float stat_main = 0, stat_sub_1 = 0, stat_sub_2 = 0;
    BEAN_FIELDS(equipment_id, tier, stat_main, stat_sub_1, stat_sub_2)
};

/// What a piece of one tier and rarity costs to roll and how many crests and shown sub stats it has.
struct EquipmentDataModel : Bean {
    int tier = 0;
    EquipRarity rarity = EquipRarity::NONE;
    int get_orb = 0;
    int crest_orb = 0, crest_orb_lock_1 = 0, crest_orb_lock_2 = 0;
    int stat_sub_count = 0;
    int crest_count = 0;
    int alchemy_exp = 0;
    float stat_own_value = 0;
    BEAN_FIELDS(tier, rarity, get_orb, crest_orb, crest_orb_lock_1, crest_orb_lock_2, stat_sub_count, crest_count,
                alchemy_exp, stat_own_value)
};

/// One result a crest roll can give: a stat and its value.
struct CrestValueProbModel : Bean {
    int id = 0;
    EquipPart equip_part = EquipPart::NONE;
    StatType stat_type = StatType::None;
    float value = 0;
    int weight = 0;
    int battle_power = 0;
    BEAN_FIELDS(id, equip_part, stat_type, value, weight, battle_power)
    StatType statType() const { return stat_type; }
};

class PlayerEquipment;

/// Names one piece: an equipment at a tier and rarity. A small value that is copied; its two rows are looked up
/// when it is made and take no part in comparisons.
struct EquipmentData {
    int modelId = 0;
    int tier = 0;
    EquipRarity rarity = EquipRarity::NONE;
    Ref<EquipmentModel> model;
    Ref<EquipmentTierModel> tierModel;

    EquipmentData() = default;
    EquipmentData(int modelId, int tier, EquipRarity rarity);
    explicit EquipmentData(const PlayerEquipment& piece);

    static const EquipmentData Default;
    bool IsNull() const { return modelId == 0 && tier == 0 && rarity == EquipRarity::NONE; }
    bool Equals(const EquipmentData& o) const { return modelId == o.modelId && tier == o.tier && rarity == o.rarity; }
    friend bool operator==(const EquipmentData& a, const EquipmentData& b) { return a.Equals(b); }
};

struct EquipmentDataHash {
    size_t operator()(const EquipmentData& d) const {
        return std::hash<long long>()((static_cast<long long>(d.modelId) << 20) ^
                                      (static_cast<long long>(d.tier) << 4) ^ (static_cast<int>(d.rarity) + 1));
    }
};

/// One crest slot of a piece: the crest row it rolled (0 for none) and whether the player locked it.
struct PlayerEquipmentCrest {
    int crestValueProbId = 0;
    bool isLock = false;
    Ref<CrestValueProbModel> valueProbModel;

    PlayerEquipmentCrest() = default;
    PlayerEquipmentCrest(int id, bool lock);
    StatType statType() const { return valueProbModel ? valueProbModel->stat_type : StatType::None; }
    float StatValue() const { return valueProbModel ? valueProbModel->value : 0.0f; }
    /// Percentages for the ratio stats, the plain value (two decimals at most) for the others.
    std::string GetStatValueStr() const;
};

/// A piece the player owns, as the server last reported it; a later record of the same piece replaces it whole.
class PlayerEquipment : public Bean {
public:
    static constexpr const char* KEY = "player_equipment";
    int equipment_id = 0;
    int tier = 0;
    EquipRarity rarity = EquipRarity::NONE;
    bool is_equip = false;
    int preset_id = 0;
    std::vector<int> unlockPresetIdList;
    /// Crests by preset (0 to 2) and slot (0 to 2).
    std::array<std::array<PlayerEquipmentCrest, 3>, 3> crestArr{};
    Ref<EquipmentModel> model;
    bool isCrestOpened = false;

    BEAN_FIELDS(equipment_id, tier, rarity, is_equip, preset_id)

    PlayerEquipment() = default;
    /// A piece just won: not worn, preset 0 current and the only one unlocked, no crests.
    PlayerEquipment(int equipmentId, int tier, EquipRarity rarity);
    void setdata(const engine::Json& json) override;

    const PlayerEquipmentCrest& GetCrest(int idx) const;
    bool IsAllCrestLock() const;
    int GetCrestOrbCost() const;
    bool IsUnlockPreset(int presetId) const;
    bool IsEqual(const EquipmentData& d) const {
        return d.modelId == equipment_id && d.tier == tier && d.rarity == rarity;
    }
    bool IsEqual(const PlayerEquipment& o) const {
        return o.equipment_id == equipment_id && o.tier == tier && o.rarity == rarity;
    }
    EquipPart part() const { return model ? model->equip_part : EquipPart::NONE; }
    int heroId() const { return model ? model->hero_id : 0; }
    Dict<StatType, BBNumber> GetEquipmentStats() const;
    Dict<StatType, BBNumber> GetCrestStats() const;
    Dict<StatType, BBNumber> GetEquipOwnStat() const;
};

using PlayerEquipmentRef = Ref<PlayerEquipment>;

/// The piece a reward line names: new, or turned into crest orbs because the player had it.
struct EquipmentView : Bean {
    int equipment_id = 0;
    int tier = 0;
    EquipRarity rarity = EquipRarity::NONE;
    bool is_new = false;
    int orb = 0;
    BEAN_FIELDS(equipment_id, tier, rarity, is_new, orb)
    void setdata(const engine::Json& json) override;
    Ref<EquipmentModel> getModel() const;
};

/// Adds a value under a stat in a stat map, skipping `None`.
void addStat(Dict<StatType, BBNumber>& map, StatType stat, const BBNumber& value);

}  // namespace features
