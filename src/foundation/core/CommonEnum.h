#pragma once
#include <string>
#include <utility>

#include "engine/core/Enum.h"
#include "foundation/core/BBNumber.h"

namespace foundation {

/// The elements of heroes, monsters and bonuses.
ENUM(Attribute, int, NONE = -1, Fire = 0, Water = 1, Earth = 2, Wind = 3, Chaos = 4, Normal = 10)
/// The battle roles of heroes.
ENUM(Role, int, NONE = -1, Tanker = 0, MeleeDealer = 1, RangeDealer = 2, Supporter = 3)
/// Which units a content bars.
ENUM(BanType, int, None = 0, Fire = 1, Water = 2, Earth = 3, Wind = 4, Tanker = 5, MeleeDealer = 6, RangeDealer = 7,
     Supporter = 8)
ENUM(EquipPart, int, NONE = 0, Weapon = 1, Armor = 2, Accessory = 3)
/// How the values of one bonus kind from several sources combine.
ENUM(CalculateType, int, Add = 0, Multiply = 1)

/// The stat identifiers of units, tables and bonuses.
ENUM(StatType, int, None = 0, Atk = 1, MaxHp = 2, Def = 3, Penetration = 4, AtkSpd = 5, Threat = 6, CritProb = 7,
     CritMag = 8, CritRes = 9, SkillProb = 10, AtkSpdRatio = 11, MaxHpRatio = 12, CurHpRatio = 13, LostHpRatio = 14,
     ResistAll = 15, ResistFire = 16, ResistWater = 17, ResistEarth = 18, ResistWind = 19, ResistChaos = 20,
     ResistDebuff = 21, ResistCC = 22, IncStageMaxHp = 101, IncStageAtk = 102, IncStageImmune = 103,
     IncFamiliarAtkSpd = 104, IncFamiliarPenetration = 105, IncFamiliarAtk = 106, Atk_Stage = 107,
     Atk_StageMonster = 108, Atk_StageBoss = 109, HitDmgDec = 110)

/// The kinds of account-wide bonus.
ENUM(FeatureType, int, NONE = 0, FacilityMaxLevel = 1, IncMagiciteEarn = 2, IncMetalEarn = 3, IncEngineManaEarn = 6,
     DecEngineCost = 7, DecFacilityCost = 8, IncLaboratorySpeed = 9, IncTrainingSpeed = 10, DecLaboratoryCost = 11,
     DecTrainingCost = 12, IncMaterialEarn = 13, IncHonorCoinEarn = 14, IncSoulEarn = 15, IncStartStage = 16,
     IncStageSkipProb = 17, IncFlyTicketMax = 18, IncSoulTicketMax = 19, KeepEngine = 20, IncCorvaneSpeed = 21,
     IncAlchemyRarity = 22, IncAlchemyFreeRefreshCount = 23, IncAlchemyCreationCount = 24, IncCorvaneDashTime = 25,
     DecEnchantCost = 26, IncIdleRewardBaseMaxTime = 27, DecTeamworkCreateTime = 28,
     IncAttendanceGuildContribution = 29, IncTeamworkJoinGuildCoin = 30, IncAttendanceDia = 31, IncMainPenetration = 32,
     IncMainAtkSpdRatio = 33, IncMainSkillProb = 34, IncPioneerMax = 35, IncPioneerSpeed = 36, IncAttendanceCoin = 37,
     IncGuildBossRewardCoint = 38, IncGuildBossRewardEssence = 39, IncMainCritMag = 40, IncTorchEffect = 41,
     DecOriginTarrant = 42)

/// A sprite by atlas and name, which the asset layer turns into the picture.
struct SpriteKey {
    std::string atlas;
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const SpriteKey&, const SpriteKey&) = default;
};

namespace AtlasName {
inline constexpr const char* BASE_POINT = "UIAtlas_Dynamic_Base_Point";
inline constexpr const char* BASE_BILINEAR = "UIAtlas_Dynamic_Base_Bilinear";
}  // namespace AtlasName

/// Small functions on the shared enumerations: the attribute advantage cycle, the texts and icons of each member, how
/// each bonus kind combines, and the value texts of stats and bonuses.
class CommonEnumUtil {
public:
    static Attribute getSuperior(Attribute a);
    static Attribute getEqual(Attribute a);
    static Attribute getInferior(Attribute a);

    static StatType GetResistType(Attribute a);
    /// The reward target of the attribute's material, or -1.
    static int attributeToTarget(Attribute a);
    static Attribute banTypeToAttribute(BanType b);
    static Role banTypeToRole(BanType b);
    static CalculateType getCalculateType(FeatureType f);

    static std::string getRoleName(Role r);
    static std::string getRoleIcon(Role r);
    static std::string GetRoleStr(Role r);
    static std::string GetRoleDesc(Role r);
    static std::string getAttributeName(Attribute a);
    static std::string getAttributeIcon(Attribute a);
    static std::string GetAttributeStr(Attribute a);
    /// A GameError for an attribute it has no text for.
    static std::string GetAttributeDesc(Attribute a);
    static std::string getStatTypeLocaleFull(StatType s);
    static std::string getStatTypeLocaleShort(StatType s);
    static std::string GetEquipPartName(EquipPart p);
    static std::string getFacilityStatTypeStr(StatType s);

    /// Icons; a missing one is logged and replaced by the fallback of its kind.
    static SpriteKey getAttributeSprite(Attribute a);
    static SpriteKey getCardFrameSprite(Attribute a);
    static SpriteKey getRoleSprite(Role r);
    static SpriteKey getStatIcon(StatType s);
    static SpriteKey getFeatureIcon(FeatureType f);
    /// No sprite for a ban that names neither an attribute nor a role.
    static SpriteKey banTypeIcon(BanType b);

    static std::string getStatStr(StatType s, const BBNumber& value);
    static std::string getStatStrPercent(StatType s, const BBNumber& value);
    static std::string GetCrestStatStr(StatType s, const BBNumber& value);
    /// The name of a bonus kind, as the ship's rooms and their texts call it.
    static std::string getFeatureTypeName(FeatureType f);
    static std::string getFeatureTypeValueStr(FeatureType f, const BBNumber& value, bool isOnlyValue);
    /// (name, value text) of a stat, else of a bonus kind, else two empty texts.
    static std::pair<std::string, std::string> getLocaleData(StatType s, FeatureType f, const BBNumber& value);
    static std::string getLocaleDataValueOnly(StatType s, FeatureType f, const BBNumber& value);

    /// Whether an atlas has a sprite; the asset layer sets it. Until then every sprite counts as present.
    using SpriteCheck = bool (*)(const std::string& atlas, const std::string& name);
    static inline SpriteCheck spriteExists = nullptr;
};

}  // namespace foundation
