#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/captain/data/CaptainTables.h"

namespace features {

struct CombatUnitInfo;
class CombatEffectData;
struct TestUnitData;
class CombatSkillModel;
struct CaptainSkinColorModel;
enum class PartyType : int;

/// One piece of captain equipment the player owns, with its refine level.
class CaptainEquipment : public Bean {
public:
    static constexpr const char* KEY = "captain_equipment";
    int equipment_id = 0;
    int refine = 0;
    BEAN_FIELDS(equipment_id, refine)
    Ref<CaptainEquipmentModel> GetModel;
    void setdata(const engine::Json& json) override;

    /// The piece's three stats at a captain grade.
    Dict<StatType, BBNumber> GetEquipStats(int grade) const;
    BBNumber GetEquipStat(int grade, StatType type) const;
    /// What owning, or wearing, the piece lends one unit.
    BBNumber GetEquipOwnBonusStat(const CombatUnitInfo* unit, StatType type) const;
    BBNumber GetEquipWearBonusStat(const CombatUnitInfo* unit, StatType type) const;
};

/// A captain's looks and summary as anybody may see them.
class CaptainView : public Bean {
public:
    static constexpr const char* KEY = "captain_view";
    int player_id = 0;
    int captain_id = 0;
    CaptainGender gender = CaptainGender::Male;
    int set_skin = 0;
    int skin_color_id = 0;
    int hair_idx = 101;
    int hair_color = 301;
    int eye_idx = 101;
    int eye_color = 401;
    int grade = 1;
    int awake = 0;
    int corvane_id = 0;
    BEAN_FIELDS(player_id, captain_id, set_skin, skin_color_id, hair_idx, hair_color, eye_idx, eye_color, grade, awake,
                corvane_id)
    CaptainView() = default;
    explicit CaptainView(const class PlayerCaptain& captain);
    /// An unknown gender name is read as Female.
    void setdata(const engine::Json& json) override;
};

/// The captain as the server last reported it: level, grade, awakening, owned looks and equipment, pure stars.
/// A reply brings a new bean in place of this one; only the equipment map changes in place (reward lines).
class PlayerCaptain : public Bean {
public:
    /// The captain's gender; declared beside the style tables, which read it too.
    using Gender = CaptainGender;
    static constexpr const char* KEY = "player_captain";
    int player_id = 0;
    int level = 1;
    int grade = 1;
    int awake = 0;
    std::string skin_list;
    std::vector<int> skinList;
    BBNumber battle_power = BBNumber::Zero;
    int promote_battle_id = 0;
    int clear_promote_battle = 0;
    Ref<CaptainView> captainView;
    std::map<int, Ref<CaptainEquipment>> captainEquipDic;
    std::string hair_list, eye_list, color_list;
    std::vector<int> hairList, eyeList, colorList;
    int preset_count = 1;
    int pure_star = 0;
    BEAN_FIELDS(player_id, grade, awake, skin_list, clear_promote_battle, hair_list, eye_list, color_list, preset_count,
                pure_star)

    PlayerCaptain() : captainView(engine::makeRef<CaptainView>()) {}
    /// The developer test player's captain: the "captain" section's id, grade, awake and level.
    explicit PlayerCaptain(const TestUnitData& data);
    /// A text line of tab-separated fields: captain id, (unused), grade, awake.
    explicit PlayerCaptain(const std::string& line);

    void setdata(const engine::Json& json) override;
    /// A list replaces every record (none empties them); an object adds or replaces one.
    void SetCaptainEquip(const engine::Json& json);
    void SetCaptainEquip(const Ref<CaptainEquipment>& equip);

    /// The level the captain fights at in a content.
    int GetCaptainLevel(PartyType partyType) const;
    std::string GetPrefabKey() const;
    std::string GetSkeletonKey() const;
    /// The colour variant worn with the captain's current skin in the local colour state, when one is set and known.
    Ref<CaptainSkinColorModel> GetEquippedColorModel() const;
    bool CanPromote() const;
    bool isHaveSkin(int skinId) const;
    bool isHaveColor(int id) const;
    bool isHaveEye(int id) const;
    bool isHaveHair(int id) const;
    std::vector<Ref<CaptainEquipment>> GetCaptainEquipList() const;
    Ref<CaptainEquipment> GetCaptainEquip(int equipmentId) const;
    Ref<CaptainSkinModel> GetCaptainSkinModel() const;
    bool IsAwaken() const { return awake > 0; }
};

/// One of the player's captain presets: the captain's role and attribute there, the pieces worn in each part and
/// the pure stars spent in each trait tier. A party names its captain by preset id.
class PlayerCaptainPreset : public Bean {
public:
    static constexpr const char* KEY = "player_captain_preset";
    int player_id = 0;
    int preset_id = 0;
    std::string name;
    Attribute attribute = Attribute::Normal;
    Role role = Role::MeleeDealer;
    std::map<EquipPart, int> equipDic;
    Dict<int, int> traitPureStarDic;
    BBNumber battlePowerForCaptain = BBNumber::Zero;
    BBNumber battlePowerForHero = BBNumber::Zero;
    BEAN_FIELDS(player_id, preset_id, name)

    void setdata(const engine::Json& json) override;
    /// The preset of an opponent built from test data: preset 1, Normal, MeleeDealer.
    void SetDefault();
    int GetTotalTraitPureStar() const;
    int GetTraitPureStar(int tier) const { return traitPureStarDic.get(tier, 0); }
    Ref<CaptainModel> GetCaptainModel() const;
    /// The skill in its awakened form when `awakened`, else the normal one.
    Ref<CombatSkillModel> GetCombatSkillModel(bool awakened) const;
    Ref<CombatSkillModel> GetCombatSkillModel() const;
    std::string GetName() const;
    bool IsRemainPureStar() const;
    bool IsRedDot() const;
};

/// The level of one trait in one preset; level 0 is a trait not learned.
class PlayerCaptainTrait : public Bean {
public:
    static constexpr const char* KEY = "player_captain_trait";
    int preset_id = 0;
    int trait_id = 0;
    int level = 0;
    BEAN_FIELDS(preset_id, trait_id, level)
    PlayerCaptainTrait() = default;
    PlayerCaptainTrait(int presetId, int traitId) : preset_id(presetId), trait_id(traitId) {}
    /// The battle effects of the trait at its level; empty at level 0 or without its rows.
    std::vector<std::shared_ptr<CombatEffectData>> GetTraitData() const;
};

/// The awaken battles: the best stage cleared and the battle under way.
class PlayerCaptainAwakenBattle : public Bean {
public:
    static constexpr const char* KEY = "player_captain_awaken_battle";
    int best_stage = 0;
    int battle_id = 0;
    int battle_stage = 0;
    BEAN_FIELDS(best_stage, battle_id, battle_stage)
};

/// The three conditions of one awaken-battle stage and whether each has been met.
class PlayerCaptainAwakenBattleStage : public Bean {
public:
    static constexpr const char* KEY = "player_captain_awaken_battle_stage";
    int stage = 0;
    std::map<int, bool> gradeClearDic;
    BEAN_FIELDS(stage)
    void setdata(const engine::Json& json) override;
    bool IsClearGrade(int grade) const;
    int GetClearGradeCount() const;
};

}  // namespace features
