#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/data/SkillTables.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// The battle's skill tables for the session: skills by id and form, skill effects, buffs, target rules and group
/// effects, filled from the table set "skill". Rows are shared by reference with every battle and screen that looked
/// them up, so a reload never pulls a row out from under a running battle.
class SkillDataSet {
public:
    /// Share of the target's current health a wound adds to a blow.
    static constexpr float WOUND_DAMAGE_RATIO = 0.02f;

    /// Loads the table set; a missing array or a repeated id is a GameError, and the tables replaced before it keep
    /// their new rows. The effect table comes first, since skills resolve their effects against it.
    static void initModel(const engine::Json& json);

    static engine::Ref<CombatSkillModel> GetSkillModel(int id, CombatSkillType type);
    static engine::Ref<CombatSkillEffectModel> GetSkillEffectModel(int id);
    static engine::Ref<CombatTargetModel> GetSkillTargetModel(const std::string& key);
    static engine::Ref<CombatBuffModel> GetCombatBuffModel(int id);
    static std::vector<engine::Ref<CombatBuffModel>> GetCombatBuffModelList();
    static engine::Ref<CombatGroupEffectModel> GetCombatGroupEffectModel(int id);

    static std::string GetCombatSkillName(int skillId);
    static std::string GetCombatSkillDesc(int skillId, bool awake);
    static std::string GetBuffName(int buffId);
    static std::string GetBuffDesc(int buffId);
    static std::string GetCombatGroupEffectModelName(int id);
    static foundation::SpriteKey GetCombatSkillIcon(int skillId);
    static foundation::SpriteKey GetBuffSprite(int buffId);

private:
    static inline std::map<int, std::map<CombatSkillType, engine::Ref<CombatSkillModel>>> combatSkillDict;
    static inline engine::Dict<std::string, engine::Ref<CombatTargetModel>> combatTargetDict;
    static inline engine::Dict<int, engine::Ref<CombatSkillEffectModel>> combatSkillEffDict;
    static inline engine::Dict<int, engine::Ref<CombatBuffModel>> combatBuffDict;
    static inline engine::Dict<int, engine::Ref<CombatGroupEffectModel>> groupEffectDict;
};

}  // namespace features
