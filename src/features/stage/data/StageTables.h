#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/stage/data/StageType.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
class StageData;
class CombatGroupEffectModel;
class TutorialStageModel;

/// The figure, name and thumbnail of a monster; every content that shows a monster finds its look here.
class MonsterResourceModel : public foundation::Bean {
public:
    int monster_id = 0;
    std::string monster_name, monster_desc, prefab_key, skeleton_key, thumb_key;
    BEAN_FIELDS(monster_id, monster_name, monster_desc, prefab_key, skeleton_key, thumb_key)
};

/// One monster's base strength; the stage index scales it into the enemy that is fought.
class MonsterModel : public foundation::Bean {
public:
    int id = 0;
    int monster_id = 0;
    float scale = 1, boss_scale = 1;
    foundation::Attribute attribute = foundation::Attribute::Fire;
    float base_atk = 0, base_def = 0, base_life = 0, base_penetration = 0, base_atkspd = 0, atk_cooltime = 0;
    float base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0;
    int combat_skill_id = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0;
    float base_resist_wind = 0, base_resist_debuff = 0, base_resist_cc = 0;
    /// Not a key of the table, so it stays 0.
    float base_skill_prob = 0;
    BEAN_FIELDS(id, monster_id, scale, boss_scale, attribute, base_atk, base_def, base_life, base_penetration,
                base_atkspd, atk_cooltime, base_crit_prob, base_crit_mag, base_crit_res, combat_skill_id,
                base_resist_all, base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind,
                base_resist_debuff, base_resist_cc)

    std::string getName();
    /// Looked up on first use and kept.
    Ref<MonsterResourceModel> GetResourceModel();
    std::string getAttributeName() const;
    /// A monster's element has no picture of its own: always none, so callers fall back to the element's icon.
    static foundation::SpriteKey getAttributeSprite(int) { return {}; }
    int GetCombatSkill() const { return combat_skill_id; }

private:
    Ref<MonsterResourceModel> _resource;
};

/// One stage row: it serves a range of stage indices with one name, background and monster pool.
class StageModel : public foundation::Bean, public std::enable_shared_from_this<StageModel> {
public:
    using StageType = features::StageType;

    int id = 0;
    int start_idx = 0, end_idx = 0;
    std::string stage_name_key, bg_res_key, monster_pool;
    int boss_id = 0;
    int level_adjust = 0;
    float light_weight = 1;
    bool is_boss_appear = false;
    BEAN_FIELDS(id, start_idx, end_idx, stage_name_key, bg_res_key, monster_pool, boss_id, level_adjust, light_weight,
                is_boss_appear)

    std::vector<int> monster_list;

    void setdata(const engine::Json& json) override;
    /// Elite on every multiple of the boss cycle, otherwise normal; the unwrapped index decides.
    static StageType GetStageType(int stageIdx);
    /// The row's one record, set to this index.
    Ref<StageData> GetStageData(int stageIdx);
    /// Makes the row's record afresh; the tables do so for each row as they are read (a row is read before it is
    /// shared, so its own reading cannot).
    void MakeStageData();
    bool isNightStage() const { return light_weight <= 0.25f; }
    void SetTutorialStageModel(const TutorialStageModel& row);

private:
    void parsePool();
    Ref<StageData> stageData;
};

/// The stage being fought: its row, index and type, and the monster queue that rotates through the row's pool for
/// the whole session.
class StageData {
public:
    /// The record of a table row, which owns it.
    explicit StageData(const Ref<StageModel>& model);
    /// A tutorial stage: a row of its own is made from the tutorial row.
    StageData(const TutorialStageModel& row, int stageIdx);

    void SetStageData(int stageIdx, StageModel::StageType type);
    /// The next pooled monster; it goes to the back of the queue.
    Ref<MonsterModel> GetNextMonsterModel();
    /// The monster this stage spawns: the row's boss on a boss stage (the next pooled one when the boss is unknown).
    Ref<MonsterModel> GetSpawnMonsterModel();
    /// The level added to the stage index for the spawned monster.
    int spawnLevelAdjust() const;
    /// The enemy side of the stage: exactly one monster, in cell 0, at the stage's level.
    std::vector<UnitInfoRef> GetMonsterInfoList();

    int stageIdx() const { return m_stageIdx; }
    StageModel::StageType stageType() const { return m_stageType; }
    const std::string& stageNameKey() const { return model()->stage_name_key; }
    const std::string& bgResKey() const { return model()->bg_res_key; }
    int levelAdjust() const { return model()->level_adjust; }
    float lightWeight() const { return model()->light_weight; }
    const std::deque<int>& queue() const { return monsterEntry; }
    /// The row; held weakly for a table row (the row holds the record), strongly for a tutorial stage.
    Ref<StageModel> model() const { return _owned ? _owned : Ref<StageModel>(_row.lock()); }

private:
    void shuffleQueue(const std::vector<int>& pool);
    std::weak_ptr<StageModel> _row;
    Ref<StageModel> _owned;
    StageModel::StageType m_stageType = StageModel::StageType::NormalStage;
    int m_stageIdx = 0;
    std::deque<int> monsterEntry;
};

/// A stage boss: the stage from which it can be fought, its level and its rewards.
class StageBossModel : public foundation::Bean {
public:
    int id = 0;
    int unlock_stage = 0;
    int level = 0;
    int boss_id = 0;
    int reward_essence = 0;
    BBNumber reward_magicite;
    int group_effect_id_1 = 0, group_effect_id_2 = 0, group_effect_id_3 = 0;
    BEAN_FIELDS(id, unlock_stage, level, boss_id, reward_essence, reward_magicite, group_effect_id_1, group_effect_id_2,
                group_effect_id_3)

    /// The group effects of the boss, in key order; an id without a group effect row, 0 among them, adds nothing.
    std::vector<Ref<CombatGroupEffectModel>> EffectList() const;
};

/// The static tables of the main stage loop and their lookups, loaded once per login, with the two session values
/// of the stage run: the highest stage won and the running boss battle.
class StageDataSet {
public:
    static void initModel(const engine::Json& json);

    static Ref<StageModel> getStageModel(int stageIdx);
    static Ref<StageModel> GetStageModelByStage(int stageIdx);
    static Ref<StageModel> GetStageModelById(int id);
    static Ref<MonsterModel> getMonsterModel(int id);
    static Ref<MonsterResourceModel> GetMonsterResourceModel(int monsterId);
    static Ref<StageBossModel> GetStageBossModel(int id);
    static std::vector<Ref<StageBossModel>> GetStageBossList() { return _stageBossList; }
    static Ref<StageData> GetStageData(int stageIdx);

    static int maxStage() { return max_stage; }
    static void UpdateMaxStage(int idx);
    static int lastStageIdx() { return last_stage_idx; }

    static BBNumber GetStageClearMana(int stage);
    static BBNumber GetStageClearMetal(int stage);
    static BBNumber GetBossClearMagicite(int stage, bool isBoss);
    static std::string GetBossStageName(int bossId);
    static std::string GetBossStageUnlockDesc(int bossId);

    /// The cadence of elite stages.
    static int bossStageCycle();
    static float featurePlayerLevelFactor();

    static inline int BossBattleId = 0;
    static void reset();

private:
    static inline std::map<int, Ref<StageModel>> stageModelDic;
    static inline std::vector<Ref<StageModel>> _stageRows;
    static inline std::map<int, Ref<MonsterModel>> monsterModelDic;
    static inline std::map<int, Ref<MonsterResourceModel>> _monsterResourceModelDic;
    static inline std::map<int, Ref<StageBossModel>> _stageBossModelDic;
    static inline std::vector<Ref<StageBossModel>> _stageBossList;
    static inline int last_stage_idx = 0;
    static inline int max_stage = 1;
};

}  // namespace features
