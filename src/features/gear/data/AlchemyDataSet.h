#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "features/gear/data/EquipmentTables.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using foundation::Attribute;

/// The alchemy constants: tiers, offers per tier, free refreshes and the fly-island floor that opens each tier.
struct AlchemyConstModel : Bean {
    int max_tier = 0;
    int hero_count = 0;
    int free_refresh_count = 0;
    int creation_count = 0;
    int refresh_tick = 0;
    Dict<int, int> tierOpenDic;
    BEAN_FIELDS(max_tier, hero_count, free_refresh_count, creation_count, refresh_tick)
    void setdata(const engine::Json& json) override;
    /// The threshold shown to players: 0 for a tier the table does not name.
    int openFloor(int tier) const { return tierOpenDic.get(tier, 0); }
};

/// What one creation at a tier costs of each element's material, by its relation to the hero's element.
struct AlchemyModel : Bean {
    int tier = 0;
    int main_cost = 0, superior_cost = 0, equal_cost = 0, inferior_cost = 0;
    BEAN_FIELDS(tier, main_cost, superior_cost, equal_cost, inferior_cost)
};

/// The rarity weights at one alchemy level.
struct AlchemyLevelModel : Bean {
    int level = 0;
    Dict<EquipRarity, int> rarityWeightDic;
    int _totalWeight = 0;
    BEAN_FIELDS(level)
    void setdata(const engine::Json& json) override;
    /// The chance of a rarity in percent.
    float getProb(EquipRarity rarity) const;
};

/// A special alchemy event.
struct AlchemySpecialModel : Bean {
    int id = 0;
    int64_t event_start_at = 0, event_end_at = 0;
    std::string img_key;
    Dict<int, int> tierOpenDic;
    BEAN_FIELDS(id, event_start_at, event_end_at, img_key)
    void setdata(const engine::Json& json) override;
};

/// What one piece of a special event costs at a tier.
struct AlchemySpecialTierModel : Bean {
    int alchemy_special_id = 0;
    int tier = 0;
    int fire_material_cost = 0, water_material_cost = 0, earth_material_cost = 0, wind_material_cost = 0;
    BEAN_FIELDS(alchemy_special_id, tier, fire_material_cost, water_material_cost, earth_material_cost,
                wind_material_cost)
    int costOf(Attribute attribute) const;
};

/// The player's alchemy: free refreshes and the offers of every tier.
class PlayerAlchemy : public Bean {
public:
    static constexpr const char* KEY = "player_alchemy";
    /// One offer: a hero and the part to create; used once `count` is above 0.
    struct HeroData {
        int heroId = 0;
        EquipPart equipPart = EquipPart::NONE;
        int count = 0;
    };
    int free_refresh_count = 0;
    int64_t free_refresh_at = 0;
    std::string tier1_hero_data, tier2_hero_data, tier3_hero_data, tier4_hero_data;
    std::vector<HeroData> tier1HeroDataList, tier2HeroDataList, tier3HeroDataList, tier4HeroDataList;
    BEAN_FIELDS(free_refresh_count, free_refresh_at, tier1_hero_data, tier2_hero_data, tier3_hero_data, tier4_hero_data)
    void setdata(const engine::Json& json) override;

    int MaxFreeRefreshCount() const;
    int RemainFreeRefreshCount() const { return free_refresh_count; }
    int MaxCreationCount() const;
    const std::vector<HeroData>* HeroDataList(int tier) const;
};

/// The alchemy tables and the player's record for the session, with the tier and odds rules.
class AlchemyDataSet {
public:
    static void InitModel(const engine::Json& json);
    static bool IsTierOpen(int tier);
    static bool IsAlchemyOpen() { return IsTierOpen(1); }
    static Ref<AlchemyConstModel> ConstModel() { return _constModel; }
    static Ref<AlchemyModel> GetModel(int tier) { return _modelDic.get(tier, {}); }
    static Ref<AlchemyLevelModel> GetLevelModel(int level) { return _levelModelDic.get(level, {}); }
    static Ref<AlchemySpecialModel> GetSpecialModel(int id) { return _specialModelDic.get(id, {}); }
    static Ref<AlchemySpecialTierModel> GetSpecialTierModel(int id, int tier);
    static const std::vector<int>* getSpecialHeroPoolList(int id) { return _specialHeroPoolDic.find(id); }
    static void SetPlayerAlchemy(const engine::Json& json);
    static void SetAlchemyResult(const engine::Json& json);
    static void SetAlchemyResultList(const engine::Json& json);
    /// 1 plus the account's rarity bonus.
    static int AlchemyLevel();

    static Ref<PlayerAlchemy> playerAlchemy() { return _playerAlchemy; }
    static Ref<EquipmentView> AlchemyResult() { return _alchemyResult; }
    static const std::optional<std::vector<Ref<EquipmentView>>>& AlchemyResultList() { return _alchemyResultList; }
    static int AlchemySpecialLastId() { return _specialLastId; }
    static inline bool isAlchemyUnlocked = false;
    static void reset();
    /// The player's orbs, level and last results; the tables stay.
    static void ClearPlayerSessionData();

private:
    static inline Ref<AlchemyConstModel> _constModel = engine::makeRef<AlchemyConstModel>();
    static inline Dict<int, Ref<AlchemyModel>> _modelDic;
    static inline Dict<int, Ref<AlchemyLevelModel>> _levelModelDic;
    static inline Dict<int, Ref<AlchemySpecialModel>> _specialModelDic;
    static inline Dict<int, Dict<int, Ref<AlchemySpecialTierModel>>> _specialTierModelDic;
    static inline Dict<int, std::vector<int>> _specialHeroPoolDic;
    static inline Ref<PlayerAlchemy> _playerAlchemy;
    static inline Ref<EquipmentView> _alchemyResult;
    static inline std::optional<std::vector<Ref<EquipmentView>>> _alchemyResultList;
    static inline int _specialLastId = 1;
};

/// Works out what one creation costs of each material for a hero's element at a tier.
class AlchemyUtil {
public:
    AlchemyUtil() { InitResourceDic(); }
    void InitResourceDic();
    void ChangeHero(int heroId);
    void ChangeTier(int tier);
    void Calculate(int heroId, int tier);
    void Calculate();
    int GetResource(foundation::ResultItemTarget target) const;
    int GetResource(Attribute attribute) const;
    Attribute selectedAttribute() const { return _selectedAttribute; }
    int tier() const { return _tier; }

private:
    Attribute _selectedAttribute = Attribute::Fire;
    int _tier = 0;
    Dict<foundation::ResultItemTarget, int> _resourceDic;
};

}  // namespace features
