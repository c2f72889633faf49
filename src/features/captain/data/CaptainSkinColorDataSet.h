#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/captain/data/CaptainSkinColorTables.h"

namespace features {

using engine::Ref;

/// The colour variants of the captain's skins: their tables, read with the captain tables, and the player's share
/// (owned variants, album, stones, the variant worn per skin, mileage and the pity cycle), filled at login and from
/// the replies of the colour screens. Lookups answer null, 0 or an empty list for what is unknown. The account's
/// stat bonus from variants is summed here too and cached until the state changes.
class CaptainSkinColorDataSet {
public:
    static constexpr const char* ModelSetKey = "captain_model_set";
    static constexpr const char* PageChoiceKey = "captain_skin_color_choice";
    static constexpr const char* ColorDoneUnlockKey = "captain_skin_color_unlock";
    static constexpr const char* ColorDoneResolvedKey = "captain_skin_color_resolved";
    static constexpr const char* OwnedColorsKey = "captain_skin_color_owned";
    static constexpr int MileageExchangePickId = 101;

    static void initModel(const engine::Json& document);
    /// Another account: the player's share goes, and the tables return to what the stored captain tables say.
    static void ClearPlayerSessionData();

    // ---- the player's state
    static void SetPlayerCaptainSkinColor(const engine::Json& array);
    static void MergePlayerCaptainSkinColor(const engine::Json& array);
    static void SetPlayerCaptainSkinColorAlbum(const engine::Json& array);
    static void SetPlayerCaptainSkinColorStone(const engine::Json& array);
    static void SetPlayerCaptainSkinColorEquip(const engine::Json& array);
    static void ApplyPlayerMileage(const engine::Json& reply);
    static void ApplyResetData(const engine::Json& reply);

    static void ApplyPage(const engine::Json& reply);
    static void ApplyAtlasPage(const engine::Json& reply);
    static void ApplyColorPage(const engine::Json& reply);
    static void ApplyColorChange(const engine::Json& reply);
    static void ApplyMileageChange(const engine::Json& reply);
    /// Adds the owned variants and variant rows of the reply; the skin the reply names, 0 when none.
    static int ApplyOwnedColors(const engine::Json& reply);
    static void ApplyColorDone(const engine::Json& reply, Ref<PlayerCaptainSkinColor>& unlocked,
                               Ref<CaptainSkinColorModel>& yielded);

    // ---- lookups
    static Ref<CaptainSkinColorModel> GetColorModel(int captainskincolorId);
    static std::vector<Ref<CaptainSkinColorModel>> GetColorModelList();
    static std::vector<Ref<CaptainSkinColorModel>> GetColorModelListByCaptainSkinId(int captainskinId);
    /// The variant a skin shows: the one worn with it, else its first by order.
    static Ref<CaptainSkinColorModel> GetDisplayColorModel(int captainskinId);
    static int GetDisplayChromaId(int captainskinId);
    static Ref<PlayerCaptainSkinColorEquip> GetPlayerEquip(int captainskinId);
    static bool HasColorChoice(int captainskinId);
    static std::vector<Ref<CaptainSkinColorChoiceModel>> GetChoiceList(int captainskinId);
    static const std::vector<Ref<CaptainSkinColorChoiceModel>>& GetConfigChoiceList() { return _configChoiceList; }
    static const std::vector<Ref<CaptainSkinColorChoiceModel>>& GetPageChoiceList() { return _pageChoiceList; }
    static Ref<CaptainSkinColorConstModel> GetConstModel(const std::string& field);
    static int GetConstInt(const std::string& field, int defaultValue);
    static Ref<CaptainSkinColorItemModel> GetItemModel(int itemId);
    static std::optional<std::string> GetItemName(int itemId);
    static std::vector<Ref<CaptainSkinColorItemModel>> GetItemModelList() { return _itemByItemId.values(); }
    static Ref<CaptainSkinColorSolidRuleModel> GetSolidRuleModel(int ruleId);
    static std::vector<Ref<CaptainSkinColorSolidRuleModel>> GetSolidRuleList() { return _solidRuleById.values(); }
    static std::vector<Ref<CaptainSkinColorRatioRuleModel>> GetRatioRuleList(std::optional<int> colorId = {});
    static std::vector<Ref<CaptainSkinColorExclusiveRuleModel>> GetExclusiveRuleList(std::optional<int> colorId = {});
    static Ref<PlayerCaptainSkinColor> GetPlayerColor(int captainskincolorId);
    static int GetPlayerColorCount() { return static_cast<int>(_playerColorByChromaId.size()); }
    static std::vector<Ref<PlayerCaptainSkinColor>> GetPlayerColorList() { return _playerColorByChromaId.values(); }
    static Ref<PlayerCaptainSkinColorAlbum> GetPlayerAlbum(int captainskinId, int colorId);
    static bool IsColorSkinAlbumUnlocked(int captainskinId, int colorId);
    static bool IsColorSkinUnlockedForCombat(int captainskincolorId);
    static Ref<PlayerCaptainSkinColorStone> GetPlayerStone(int colorstoneItemId);
    static Ref<PlayerCaptainSkinColorMileage> GetPlayerMileage() { return _playerMileage; }
    static int GetCraftMileage();
    static int GetMileageRequireTimes();
    static bool CanExchangeMileage() { return GetCraftMileage() >= GetMileageRequireTimes(); }
    static int GetMileageExchangePickId() { return MileageExchangePickId; }
    static int64_t GetPityResetCycleEndTime();

    /// The key of an album entry: the skin in the upper half, the colour number in the lower.
    static int64_t AlbumKey(int captainskinId, int colorId);
    static void SortChoiceList(std::vector<Ref<CaptainSkinColorChoiceModel>>& list);
    /// Reads a blank-separated list of skin effect ids into the ids kept and their values summed by stat.
    static void ParseSkinEffectList(const std::string& text, std::vector<int>& list, Dict<StatType, BBNumber>& stats);

    // ---- the account's bonus from variants
    static BBNumber GetCaptainSkinColorStatBonus(StatType type);
    static void RebuildSkinColorStatBonusCacheIfNeeded();
    static void InvalidateSkinColorStatBonusCache();
    static int GetSkinColorDataStamp();
    static bool IsAlbumCountedForCombat(const Ref<PlayerCaptainSkinColorAlbum>& album);
    static Ref<CaptainSkinColorModel> ResolveColorModelForAlbum(const Ref<PlayerCaptainSkinColorAlbum>& album);
    static Ref<CaptainSkinColorModel> ResolveColorModelForPlayerColor(const Ref<PlayerCaptainSkinColor>& color);
    static BBNumber GetAlbumStatBonus(const Ref<PlayerCaptainSkinColorAlbum>& album, StatType type);
    static BBNumber GetColorModelStatBonus(const Ref<CaptainSkinColorModel>& row, StatType type);

private:
    static void resetPlayer();

    static inline Dict<int, Ref<CaptainSkinColorModel>> _colorModelByChromaId;
    static inline Dict<int, std::vector<Ref<CaptainSkinColorChoiceModel>>> _choiceByCaptainSkinId;
    static inline std::vector<Ref<CaptainSkinColorChoiceModel>> _configChoiceList;
    static inline Dict<std::string, Ref<CaptainSkinColorConstModel>> _constByField;
    static inline Dict<int, Ref<CaptainSkinColorItemModel>> _itemByItemId;
    static inline Dict<int, Ref<CaptainSkinColorSolidRuleModel>> _solidRuleById;
    static inline std::vector<Ref<CaptainSkinColorRatioRuleModel>> _ratioRuleList;
    static inline std::vector<Ref<CaptainSkinColorExclusiveRuleModel>> _exclusiveRuleList;
    static inline Dict<int, Ref<PlayerCaptainSkinColor>> _playerColorByChromaId;
    static inline Dict<int64_t, Ref<PlayerCaptainSkinColorAlbum>> _playerAlbumByKey;
    static inline Dict<int, Ref<PlayerCaptainSkinColorStone>> _playerStoneByItemId;
    static inline Dict<int, Ref<PlayerCaptainSkinColorEquip>> _playerEquipByCaptainSkinId;
    static inline Ref<PlayerCaptainSkinColorMileage> _playerMileage;
    static inline Ref<CaptainSkinColorResetData> _resetData;
    static inline int64_t _pityResetEndTime = 0;
    static inline std::vector<Ref<CaptainSkinColorChoiceModel>> _pageChoiceList;
    static inline std::optional<Dict<StatType, BBNumber>> _skinColorStatBonusDict;
    static inline int _cachedSkinColorDataStamp = -1;
};

}  // namespace features
