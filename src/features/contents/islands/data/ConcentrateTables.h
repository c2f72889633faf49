#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

class CombatEffectData;

using engine::Ref;
using foundation::Bean;

/// The rows of the island mark tables, loaded with the islands tables. The rules that read them live with the
/// island mark itself.
struct HeroConcentrateTypeModel : Bean {
    int type_id = 0;
    std::string type_name, type_category, type_desc;
    BEAN_FIELDS(type_id, type_name, type_category, type_desc)
};

struct HeroConcentrateStageModel : Bean {
    int stage_id = 0;
    std::string stage_name;
    int stage_ascend_item_id = 0, stage_ascend_item_num = 0, unlock_tarrant_star = 0, unlock_equip_count = 0,
        unlock_find_effect = 0, unlock_pre_stage_max = 0, star_count = 0, max_level = 0;
    BEAN_FIELDS(stage_id, stage_name, stage_ascend_item_id, stage_ascend_item_num, unlock_tarrant_star,
                unlock_equip_count, unlock_find_effect, unlock_pre_stage_max, star_count, max_level)
    foundation::ResultItemTarget stageAscendItemType = foundation::ResultItemTarget::IslConcCrystal;
    void setdata(const engine::Json& json) override;
    /// An id below 100 is a bare index that serves that stage of every type.
    int StageIndex() const { return stage_id < 100 ? stage_id : stage_id % 100; }
    bool NeedPreStageMax() const { return unlock_pre_stage_max == 1; }
};

struct HeroConcentrateStarModel : Bean {
    int star_id = 0;
    std::string star_name;
    int belong_stage_id = 0, star_index = 0, unlock_pre_star_max = 0, level_up_id = 0;
    float initial_value = 0;
    int max_level = 0;
    std::string data_1, desc_1;
    float per_level_add_value_1 = 0;
    std::string data_2, desc_2;
    float per_level_add_value_2 = 0;
    std::string data, desc;
    float per_level_add_value = 0;
    BEAN_FIELDS(star_id, star_name, belong_stage_id, star_index, unlock_pre_star_max, level_up_id, initial_value,
                max_level, data_1, desc_1, per_level_add_value_1, data_2, desc_2, per_level_add_value_2, data, desc,
                per_level_add_value)
    int star_resource = 0;
    int concentrateTypeId = 0;
    void setdata(const engine::Json& json) override;

    bool NeedPreStarMax() const { return unlock_pre_star_max == 1; }
    /// Filled first or second effect fields switch the row to its two-effect form.
    bool HasIndexedEffectConfig() const {
        return !data_1.empty() || !desc_1.empty() || !data_2.empty() || !desc_2.empty();
    }
    /// Both effects start from `initial_value`; level 0 (or less) is that value alone.
    float GetEffectValue(int level, int effectIndex = 1) const;
    /// The shown line of the level's effects, pieces joined with "、".
    std::string GetDesc(int level) const;
    /// The battle effects of the level; none below level 1.
    std::vector<std::shared_ptr<CombatEffectData>> MakeCombatEffectData(int level) const;
    /// The level's fractions of one stat, summed by the key of the units they reach.
    engine::Dict<std::string, float> GetStatBonusByTarget(int level, foundation::StatType stat) const;
};

/// One cost line of a star level.
struct HeroConcentrateStarItemModel : Bean {
    int id = 0, item_id = 0, item_num = 0;
    BEAN_FIELDS(id, item_id, item_num)
    foundation::ResultItemTarget itemType = foundation::ResultItemTarget::IslMeteorStone;
    void setdata(const engine::Json& json) override;
};

/// One collection level, shared by all heroes.
struct HeroConcentrateCollectModel : Bean {
    int star_id = 0;
    BEAN_FIELDS(star_id)
    float atk_value = 0, isl_atk_value = 0, isl_hp_value = 0;
    void setdata(const engine::Json& json) override;
};

/// The collection bonus record: the product the collection gives and its main attack fraction, as the server
/// computed them.
struct PlayerIslandsConcentrateCollectAtk : Bean {
    static constexpr const char* KEY = "player_islands_concentrate_collect_atk";
    BBNumber total_mult = BBNumber::One, total_atk_bonus;
    void setdata(const engine::Json& json) override;
};

/// The collection page: the raw cards (read by the island mark itself), the cash shown on a card and the bonus.
struct IslandsConcentrateCollectInfo : Bean {
    engine::Json collectList;
    int cashReward = 0;
    Ref<PlayerIslandsConcentrateCollectAtk> collectAtk;
    void setdata(const engine::Json& json) override;
};

}  // namespace features
