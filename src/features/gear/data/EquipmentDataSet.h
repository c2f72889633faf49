#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "features/gear/data/EquipmentTables.h"
#include "foundation/core/CommonEnum.h"

namespace features {

struct CollectionEquipmentDataModel;

/// The smallest and largest value a crest stat can roll.
struct CrestRangeData {
    float minValue = 10000;
    float maxValue = -10000;
};

/// One equipment collection entry of the player: a collection row, its level and how many pieces it counted.
struct PlayerEquipmentCollection : Bean {
    static constexpr const char* KEY = "player_equipment_collection";
    int player_id = 0;
    int collection_id = 0;
    int level = 0;
    int count = 0;
    BEAN_FIELDS(player_id, collection_id, level, count)
    /// The collection row of this entry; none when the tables lack it.
    Ref<CollectionEquipmentDataModel> model() const;
    StatType statType() const;
    /// The row's bonus at this entry's level; 0 (and a warning) without a row.
    float GetStatValue() const;
    /// The same, but 0 when the row raises another stat.
    float GetStatValue(StatType type) const;
    bool isCanLevelUp() const;
};

/// The equipment tables and the player's pieces for the whole session: what every hero owns and wears, the crest
/// value ranges, the account-wide collection bonus and the red dots of a better piece to wear. It sends nothing;
/// replies, the login and reward lines change it.
class EquipmentDataSet {
public:
    using PieceMap = Dict<EquipmentData, PlayerEquipmentRef, EquipmentDataHash>;
    using WornMap = Dict<EquipPart, PlayerEquipmentRef>;

    static void initModel(const engine::Json& json);
    static void SetEquipmentList(const engine::Json& array);
    static void SetEquipmentCollectionList(const engine::Json& array);
    static void SetEquipment(const engine::Json& json);
    static void UpdateEquipment(const engine::Json& json) { SetEquipment(json); }
    static void UpdateEquipmentList(const engine::Json& array);
    static void SetEquipment(const PlayerEquipmentRef& piece);
    static void UpdateEquipmentView(const EquipmentView& view);
    static void SetEquipmentCollection(const engine::Json& json);
    static void SetEquipmentCollection(const Ref<PlayerEquipmentCollection>& entry);
    static void UpdateCanEquip(int heroId);
    static void UpdateCanEquip();
    /// Rebuilds the equipment and emblem stats of every owned hero: the login brings the heroes before their gear.
    static void RefreshHeroStats();

    static Ref<EquipmentConstModel> GetConst() { return _constModel; }
    static std::vector<Ref<EquipmentModel>> GetModelList();
    static Ref<EquipmentModel> GetModel(int equipmentId);
    static Ref<EquipmentModel> GetModel(int heroId, EquipPart part);
    static Ref<EquipmentTierModel> GetTierModel(int equipmentId, int tier);
    static Ref<EquipmentTierModel> TempGetTierModel(EquipPart part, int tier);
    static Ref<EquipmentDataModel> GetDataModel(int tier, EquipRarity rarity);
    static Ref<CrestValueProbModel> GetCrestValueProbModel(int id);
    static const Dict<StatType, CrestRangeData>& GetCrestRangeDataDic() { return _crestValueRangeDic; }
    static int getMaxTier() { return _maxTier; }
    static std::vector<PlayerEquipmentRef> GetHeroPlayerEquipmentList(int heroId);
    static int GetHeroEquipCollectCount(int heroId);
    static WornMap GetHeroCurrentEquipment(int heroId);
    static PlayerEquipmentRef GetCurrentEquipment(int heroId, EquipPart part);
    static PlayerEquipmentRef GetPlayerEquipment(const EquipmentData& data);
    static bool IsOwn(const EquipmentData& data) { return static_cast<bool>(GetPlayerEquipment(data)); }
    static Dict<StatType, BBNumber> MakeHeroEquipStatByData(int heroId, int tier, EquipRarity rarity);
    static Ref<PlayerEquipmentCollection> GetPlayerEquipmentCollection(int collectionId);
    static std::vector<Ref<PlayerEquipmentCollection>> GetPlayerEquipmentCollectionList();
    static Dict<StatType, float> CalcEquipCollectionBonusStat(const std::vector<Ref<PlayerEquipmentCollection>>& list);
    static BBNumber GetCollectionBonusStatValue(StatType type);
    static bool CanCollectionLevelUp();
    static bool CanCollectionLevelUpEquipPart(EquipPart part);

    /// The owning bonus of all the hero's pieces, as fractions, for attack, health and defence.
    static Dict<StatType, float> GetHeroOwnBonusSums(int heroId);

    static foundation::SpriteKey GetIcon(int equipmentId, int tier);
    static foundation::SpriteKey GetPartIcon(EquipPart part);
    static foundation::SpriteKey GetTierIcon(int tier);
    static std::string GetPartsEmoji(EquipPart part);
    static std::string GetTierEmoji(int tier);
    static std::string GetRarityName(EquipRarity rarity);
    static std::string GetTierName(int tier);
    static std::string GetName(int equipmentId, int tier);

    /// Forgets tables and pieces; for a test's clean start.
    static void reset();
    /// Forgets the player's pieces, worn sets, collection and its bonus; the tables stay.
    static void ClearPlayerSessionData();

private:
    static inline Ref<EquipmentConstModel> _constModel = engine::makeRef<EquipmentConstModel>();
    static inline Dict<int, Ref<EquipmentModel>> _modelDic;
    static inline Dict<long long, Ref<EquipmentTierModel>> _tierModelDic;
    static inline Dict<long long, Ref<EquipmentDataModel>> _dataModelDic;
    static inline Dict<int, Ref<CrestValueProbModel>> _crestValueProbModelDic;
    static inline Dict<StatType, CrestRangeData> _crestValueRangeDic;
    static inline Dict<int, PieceMap> _playerEquipmentDic;
    static inline Dict<int, WornMap> _currentEquipmentDic;
    static inline Dict<int, Ref<PlayerEquipmentCollection>> _playerEquipmentCollectionDic;
    static inline Dict<StatType, float> _playerEquipCollectionBonusStatDic;
    static inline int _maxTier = 0;
};

}  // namespace features
