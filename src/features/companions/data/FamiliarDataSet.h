#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/companions/data/FamiliarTables.h"

namespace features {

using engine::Dict;

/// The familiar tables of the session and the player's familiars, skins and transcend effects. The login fills it,
/// reward lines and the familiar replies change it; battle, screens and stat formulas read it. Lookups never fail:
/// an unknown key gives null, zero or an empty list.
class FamiliarDataSet {
public:
    /// Loads the "familiar" table object and empties the player's state until the player data follows.
    static void initModel(const engine::Json& json);
    template <class T>
    static std::vector<Ref<T>> SafeMakeBeanList(const engine::Json& json, const char* key) {
        if (!json.isObject() || !json.contains(key) || !json[key].isArray()) return {};
        return Bean::makeBeanList<T>(json[key]);
    }

    static void setFamiliarList(const engine::Json& array);
    static void setFamiliar(const Ref<Familiar>& familiar);
    static void updateFamiliar(const Ref<Familiar>& familiar) { setFamiliar(familiar); }
    static void updateFamiliar(const engine::Json& json);
    static void UpdateUseFamiliar();
    static void updateFamiliarByFamiliarView(const engine::Json& json);
    static void setFamiliarSkinList(const engine::Json& array);
    static void setFamiliarSkin(const Ref<FamiliarSkin>& skin);
    static void setFamiliarSkin(const engine::Json& json);
    static void SetFamiliarTranscendEffect(const Ref<FamiliarTranscendEffect>& effect);
    /// An object (one reply record) or an array (the login's list); either recomputes the bonus, as does null.
    static void SetFamiliarTranscendEffect(const engine::Json& json);
    static void updateFamiliarTranscendStatBonus();

    static Ref<FamiliarModel> getModel(int familiarId, int grade);
    static Ref<FamiliarModel> getModelByIdx(int idx);
    static Ref<FamiliarGradeModel> getGradeModel(int grade);
    static Ref<FamiliarLevelModel> getLevelModel(int level);
    static Ref<FamiliarEffectModel> getEffectModel(int id);
    static Ref<FamiliarCombatEffectModel> GetCombatEffectModel(int id);
    /// The grade's row, else the grade-1 row.
    static Ref<FamiliarAuraModel> getAuraModel(int id, int grade);
    /// The level's row, else the level-1 row.
    static Ref<FamiliarGroupEffectModel> GetGroupEffectModel(int id, int level);
    static Ref<FamiliarSkinModel> getSkinModel(int id);
    static Ref<FamiliarSkinModel> GetFamiliarSkinModel(int id) { return getSkinModel(id); }
    static Ref<FamiliarTranscendModel> GetFamiliarTranscendModel(int familiarId);
    static Ref<FamiliarTranscendEffectModel> GetFamiliarTranscendEffectModel(int effectId);
    static Ref<FamiliarTranscendEffectLevelModel> GetFamiliarTranscendEffectLevelModel(int effectId, int level);
    static std::vector<Ref<FamiliarModel>> getModelList();
    static std::vector<Ref<FamiliarGradeModel>> getGradeList();
    static std::vector<Ref<FamiliarSkinModel>> getSkinModelList();
    static const std::vector<Ref<FamiliarSoulExchangeStageModel>>& GetExchangeStages() { return _exchangeStageList; }
    /// None when the table has no such rows.
    static std::optional<std::vector<int>> GetExchangeCostIds();
    static std::optional<std::vector<int>> GetExchangeRewardIds();

    static Ref<Familiar> getFamiliar(int familiarId);
    static std::vector<Ref<Familiar>> getFamiliarList();
    static bool isHaveFamiliarSkin(int skinId);
    static Ref<FamiliarTranscendEffect> GetFamiliarTranscendEffect(int familiarId, int effectId);
    /// The level of an owned transcend effect, 0 without a record.
    static int GetFamiliarTranscendEffectLevel(int familiarId, int effectId);
    static Ref<FamiliarSkin> getCurrentSkin();
    /// The first worn familiar at login; the record is looked up again so that a reply's new record counts.
    static Ref<Familiar> useFamiliar();

    static BBNumber getTranscendStatBonus(foundation::StatType statType);
    static int getMaxLevel(int familiarId);
    static bool CanEvolution();

    static std::string getFamiliarName(int familiarId);
    static std::string getFamiliarGrade(int grade);
    static std::string getEquipEffectTitle(int effectId);
    static foundation::SpriteKey getFamiliarIcon(int familiarId, int tier);
    static foundation::SpriteKey getFamiliarIcon(int idx);
    static foundation::SpriteKey getFamiliarCutIcon(int familiarId, int tier);
    static foundation::SpriteKey getFamiliarCutIcon(int idx);
    static foundation::SpriteKey getAttributeIcon(int familiarId);
    static foundation::SpriteKey getSoulIcon(int familiarId);

    static constexpr const char* THUMB_ATLAS = "UIAtlas_Dynamic_TarrantThumb";
    static constexpr int LAST_GRADE = 9;

    static void clear();
    /// Forgets the player's familiars, skins and transcendence bonuses; the tables stay.
    static void ClearPlayerSessionData();

private:
    static inline Dict<int, Dict<int, Ref<FamiliarModel>>> _modelDic;
    static inline Dict<int, Ref<FamiliarModel>> _modelIdxDic;
    static inline Dict<int, Ref<FamiliarGradeModel>> _gradeModelDic;
    static inline Dict<int, Ref<FamiliarLevelModel>> _levelModelDic;
    static inline Dict<int, Ref<FamiliarEffectModel>> familiarEffectDic;
    static inline Dict<int, Dict<int, Ref<FamiliarGroupEffectModel>>> _groupEffectDic;
    static inline Dict<int, Dict<int, Ref<FamiliarAuraModel>>> _auraModelDic;
    static inline Dict<int, Ref<FamiliarCombatEffectModel>> _combatEffectDic;
    static inline Dict<int, Ref<FamiliarSkinModel>> _skinModelDic;
    static inline Dict<int, Ref<FamiliarTranscendModel>> _transcendModelDic;
    static inline Dict<int, Ref<FamiliarTranscendEffectModel>> _transcendEffectModelDic;
    static inline Dict<int, Dict<int, Ref<FamiliarTranscendEffectLevelModel>>> _transcendEffectLevelModelDic;
    static inline std::vector<Ref<FamiliarSoulExchangeStageModel>> _exchangeStageList;
    static inline std::vector<Ref<FamiliarSoulExchangeCostModel>> _exchangeCostList;
    static inline std::vector<Ref<FamiliarSoulExchangeRewardModel>> _exchangeRewardList;

    static inline Dict<int, Ref<Familiar>> _familiarDic;
    static inline Dict<int, Ref<FamiliarSkin>> _familiarSkinDic;
    static inline Dict<int, Dict<int, Ref<FamiliarTranscendEffect>>> _transcendEffectDic;
    static inline Dict<foundation::StatType, BBNumber> _transcendStatBonusDic;
    /// The id of the worn familiar; the record itself is looked up at each use, since replies replace records.
    static inline int _useFamiliarId = 0;
};

}  // namespace features
