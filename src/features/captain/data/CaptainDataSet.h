#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/captain/data/CaptainTables.h"
#include "features/captain/data/PlayerCaptain.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace foundation {
class ResultItem;
}

namespace features {

/// The captain's tables and the part of the player's captain that is not on the captain bean: the presets, the
/// traits learned in each, the awaken battles' progress and the result of the last one. Lookups answer none, 0 or
/// an empty list for an unknown key. A table load empties the player state, which "player/main" fills again.
class CaptainDataSet {
public:
    static constexpr int AWAKEN_BATTLE_START_CUTSCENE = 10004;
    static constexpr int AWAKEN_BATTLE_END_CUTSCENE = 10005;
    static constexpr int AWAKEN_BATTLE_STAGE_TOTAL_GRADE = 3;
    static constexpr int MAX_GRADE = 5;
    static constexpr const char* RETURN_BONUS_TOGGLE_KEY = "return_bonus_toggle";
    static constexpr const char* CAPTAIN_COLOR_BROWSE_KEY = "CAPTAIN_COLOR_BROWSE_";
    static constexpr const char* CAPTAIN_HAIR_BROWSE_KEY = "CAPTAIN_HAIR_BROWSE_";
    static constexpr const char* CAPTAIN_EYE_BROWSE_KEY = "CAPTAIN_EYE_BROWSE_";
    static constexpr const char* CAPTAIN_ATTRIBUTE_NOTICE = "CAPTAIN_ATTRIBUTE_NOTICE";
    static inline const std::vector<int> CAPTAIN_BASE_COLOR_LIST{301, 302, 303, 309, 401, 402, 403, 409};
    static inline const std::vector<int> CAPTAIN_BASE_HAIR_STYLE_LIST{101, 102, 103, 105, 107, 201, 203, 205, 207, 209};
    static inline const std::vector<int> CAPTAIN_BASE_EYE_STYLE_LIST{101, 102, 103, 104, 105, 106,
                                                                     201, 202, 203, 204, 205, 206};

    /// The table set of "captain": every row type, then the player state emptied.
    static void initModel(const engine::Json& json);
    static void reset();
    /// Forgets the player's presets, traits and awakening battle; the tables stay.
    static void resetPlayerState();

    // ---- the player's state ----
    static void SetPlayerPreset(const Ref<PlayerCaptainPreset>& preset);
    /// An object stores one preset, an array each of its elements; anything else changes nothing.
    static void SetPlayerPreset(const engine::Json& json);
    static void SetPlayerAwakenBattle(const Ref<PlayerCaptainAwakenBattle>& state);
    static void SetPlayerAwakenBattle(const engine::Json& json);
    static void SetPlayerAwakenBattleStage(const Ref<PlayerCaptainAwakenBattleStage>& stage);
    /// Empties the stage records (also for an absent array), then stores every element.
    static void SetPlayerAwakenBattleStage(const engine::Json& array);
    static void SetPlayerTrait(const Ref<PlayerCaptainTrait>& trait);
    /// Empties the traits of every preset (also for an absent array), then stores every element.
    static void SetPlayerTrait(const engine::Json& array);
    /// Empties one preset's traits, then stores every element under its own preset; an absent array changes
    /// nothing.
    static void SetPlayerTrait(int presetId, const engine::Json& array);
    static void AfterAwakenBattle(int battleStage, std::optional<std::vector<Ref<foundation::ResultItem>>> rewardList,
                                  const std::string& newGrade);
    static void setReturnMagicite(const Ref<foundation::ResultItem>& reward);

    static Ref<PlayerCaptainPreset> GetPlayerPreset(int presetId);
    /// The stored trait; a level-0 one is stored and returned when there is none.
    static Ref<PlayerCaptainTrait> GetPlayerTrait(int presetId, int traitId);
    /// The preset's learned traits as they stand (a caller that keeps them copies them); empty without any.
    static const Dict<int, Ref<PlayerCaptainTrait>>& GetPlayerTraitList(int presetId);
    static Ref<PlayerCaptainAwakenBattle> GetPlayerAwakenBattle() { return _playerAwakenBattle; }
    static Ref<PlayerCaptainAwakenBattleStage> GetPlayerAwakenBattleStage(int stageId);

    // ---- the tables ----
    static Ref<CaptainConstModel> GetConst() { return _constModel; }
    static Ref<CaptainModel> GetCaptainModel(int id);
    /// The row of a role; the row with id 1 when the role has none.
    static Ref<CaptainModel> GetCaptainModelByRole(Role role);
    static Ref<CaptainAwakenModel> GetAwakenModel(int awaken);
    static Ref<CaptainAwakenBattleStageModel> GetAwakenBattleStageModel(int stage);
    static std::vector<Ref<CaptainAwakenBattleStageModel>> GetAwakenBattleStageModelList();
    static Ref<CaptainAwakenBattleGradeModel> GetAwakenBattleGradeModel(int id);
    static int GetTotalPureStar();
    static Ref<CaptainTraitModel> GetTraitModel(int traitId);
    /// The tier's traits in table order; none for a tier without traits.
    static std::optional<std::vector<Ref<CaptainTraitModel>>> GetTraitModelListByTier(int tier);
    static Ref<CaptainTraitLevelModel> GetTraitLevelModel(int traitId, int level);
    static Ref<CaptainTraitTierModel> GetTraitTierModel(int tier);
    static int GetTraitMaxLevel(int traitId);
    /// Every trait in table order; none before the tables are loaded.
    static std::optional<std::vector<Ref<CaptainTraitModel>>> GetCaptainTraitModelList();
    static Ref<CaptainPromoteModel> GetPromoteModel(int grade);
    static Ref<CaptainPromoteBattleModel> GetPromoteBattleModel(int id);
    static std::vector<Ref<CaptainPromoteBattleModel>> GetPromoteBattleModelList();
    static Ref<CaptainEquipmentModel> GetEquipmentModel(int equipId);
    static std::vector<Ref<CaptainEquipmentModel>> GetEquipmentModelList(EquipPart part);
    static Ref<CaptainEquipmentGradeModel> GetEquipGradeModel(int equipId, int grade);
    static Ref<CaptainEquipmentEffectModel> GetEquipEffectModel(int id, int level);
    static Ref<CaptainSkinModel> GetCaptainSkinModel(int id);
    static std::vector<Ref<CaptainSkinModel>> getCaptainSkinModelList();
    static Ref<CaptainSkinEffectModel> GetSkinEffectModel(int id);
    static Ref<CaptainSkinEffectModel> getSkinEffectModel(int id) { return GetSkinEffectModel(id); }
    static Ref<CaptainColorModel> getColorModel(const std::string& type, int id);
    static std::optional<std::vector<Ref<CaptainColorModel>>> getColorModelList(const std::string& type);
    static Ref<CaptainStyleHairModel> getHairStyleModel(CaptainGender gender, int id);
    static Ref<CaptainStyleHairModel> getHairStyleModel(int id);
    static std::optional<std::vector<Ref<CaptainStyleHairModel>>> getHairStyleModelList(CaptainGender gender);
    static Ref<CaptainStyleEyeModel> getEyeStyleModel(CaptainGender gender, int id);
    static Ref<CaptainStyleEyeModel> getEyeStyleModel(int id);
    static std::optional<std::vector<Ref<CaptainStyleEyeModel>>> getEyeStyleModelList(CaptainGender gender);
    static Ref<CaptainStyleWeaponModel> getWeaponStyleModel(int id);
    static Ref<ReturnBonusModel> GetReturnBonusModel(int id);

    static int MaxAwaken() { return _maxAwaken; }
    static int TraitMaxTier() { return _traitMaxTier; }
    static int AwakenBattleLastStage() { return _awakenBattleLastStage; }
    static int AwakenBattleStage() { return _awakenBattleStage; }
    static const std::optional<std::vector<Ref<foundation::ResultItem>>>& AwakenBattleRewardList() {
        return _awakenBattleRewardList;
    }
    static const std::vector<int>& AwakenBattleNewGrade() { return _awakenBattleNewGrade; }

    /// The magicite the last return granted; zero when it granted none.
    static inline BBNumber returnMagicite = BBNumber::Zero;

    // ---- what the captain adds to unit stats ----
    /// The grade effects that a captain of a grade lends to one unit, for one stat; 0 below grade 2.
    static float GetCaptainGradeEffect(const CombatUnitInfo& info, int grade, StatType type);
    /// The stat effects of every skin the player owns, for one stat.
    static BBNumber GetCaptainCostumeStatBonus(StatType type);

    // ---- texts, icons and the customisation's new marks ----
    static std::string GradeEffectTitle(int grade);
    static std::string GradeEffectDesc(int grade);
    static std::string PromoteBattleTitle(int grade);
    static std::string GetCaptainAwakenBattleGradeDesc(int modelId);
    static std::string GetTraitTierStr(int tier);
    static std::string GetTraitName(int traitId);
    /// Empty for a level without a row.
    static std::string GetTraitEffect(int traitId, int level);
    static std::string GetEquipName(int equipModelId);
    static std::string GetEquipEffectText(int effectId, int level);
    static std::string GetCaptainSkinName(int skinId);
    static std::string GetCaptainSkinDesc(int skinId);
    static std::string GetCaptainSkinEffectStr(int skinEffectId);
    static std::string GetCaptainSkinEffectListStr(const std::vector<int>* effectList);
    static foundation::SpriteKey GradeEffectIcon(int grade);
    static foundation::SpriteKey GetTraitIcon(int traitId);
    static foundation::SpriteKey GetEquipIcon(int equipModelId);
    static foundation::SpriteKey GetCaptainSkinIcon(int skinId);
    static int GetTraitTierUIType(int tier);
    static bool GetCaptainCustomizeRedDotView(const CaptainColorModel* color, const CaptainStyleHairModel* hair,
                                              const CaptainStyleEyeModel* eye);
    static void SetCaptainCustomizeRedDotView(const CaptainColorModel* color, const CaptainStyleHairModel* hair,
                                              const CaptainStyleEyeModel* eye);
    /// Whether anything owned in the customisation is still unseen; NONE asks for both genders.
    static bool isExistCustomizeRedDot(CaptainGender gender);

    /// Gives a cutscene a captain to draw when no tables were loaded.
    static void initTestCutscene();

private:
    static inline Dict<int, Ref<CaptainAwakenModel>> _awakenModelDic;
    static inline Dict<int, Ref<CaptainAwakenBattleGradeModel>> _awakenBattleGradeModelDic;
    static inline Dict<int, Ref<CaptainAwakenBattleStageModel>> _awakenBattleStageModelDic;
    static inline Dict<int, Ref<CaptainTraitModel>> _traitModelDic;
    static inline Dict<int, std::vector<Ref<CaptainTraitModel>>> _traitModelByTierDic;
    static inline Dict<int, Dict<int, Ref<CaptainTraitLevelModel>>> _traitLevelModelDic;
    static inline Dict<int, int> _traitMaxLevelDic;
    static inline Dict<int, Ref<CaptainTraitTierModel>> _traitTierModelDic;
    static inline Ref<PlayerCaptainAwakenBattle> _playerAwakenBattle;
    static inline Dict<int, Ref<PlayerCaptainAwakenBattleStage>> _playerAwakenBattleStageDic;
    static inline Dict<int, Ref<PlayerCaptainPreset>> _playerPresetDic;
    static inline Dict<int, Dict<int, Ref<PlayerCaptainTrait>>> _playerTraitDic;
    static inline int _maxAwaken = 0;
    static inline std::optional<std::vector<Ref<foundation::ResultItem>>> _awakenBattleRewardList;
    static inline std::vector<int> _awakenBattleNewGrade;
    static inline int _awakenBattleStage = 0;
    static inline int _traitMaxTier = 0;
    static inline int _awakenBattleLastStage = 0;
    static inline Dict<int, Ref<CaptainModel>> captainModelDict;
    static inline Dict<Role, Ref<CaptainModel>> captainModelByRoleDict;
    static inline Dict<int, Ref<CaptainGradeEffectModel>> captainGradeEffectModelDict;
    static inline Dict<int, Ref<CaptainEquipmentModel>> captainEquipModelDict;
    static inline Dict<int, Dict<int, Ref<CaptainEquipmentGradeModel>>> captainEquipGradeDict;
    static inline Dict<int, Dict<int, Ref<CaptainEquipmentEffectModel>>> captainEquipEffectDict;
    static inline Dict<int, Ref<CaptainSkinModel>> captainSkinDict;
    static inline Dict<int, Ref<CaptainSkinEffectModel>> captainSkinEffectModelDict;
    static inline std::optional<Dict<std::string, Dict<int, Ref<CaptainColorModel>>>> colorModelDict;
    static inline std::optional<Dict<CaptainGender, Dict<int, Ref<CaptainStyleHairModel>>>> hairStyleModelDict;
    static inline std::optional<Dict<CaptainGender, Dict<int, Ref<CaptainStyleEyeModel>>>> eyeStyleModelDict;
    static inline std::optional<Dict<int, Ref<CaptainStyleWeaponModel>>> weaponStyleModelDict;
    static inline Dict<int, Ref<CaptainPromoteBattleModel>> _promoteBattleModelDic;
    static inline Dict<int, Ref<CaptainPromoteModel>> _promoteModelDic;
    static inline Ref<CaptainConstModel> _constModel;
    static inline Dict<int, Ref<ReturnBonusModel>> _returnBonusModelDic;
    /// The costume totals and the number of owned skins they were built for.
    static inline std::optional<Dict<StatType, BBNumber>> _captainCostumeEffectDict;
    static inline int _skinCount = 0;
    /// By captain grade: each target base's totals by stat, the bases in the order they first appear among the rows,
    /// which is the order a unit's bonus adds them up in.
    static inline std::map<int, std::vector<std::pair<TargetBase, Dict<StatType, float>>>> gradeEffectStatDict;
    static inline bool isTestInit = false;
    static inline bool _traitTableLoaded = false;
};

}  // namespace features
