#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/gear/data/EquipmentBoxRows.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using foundation::Bean;

// The rows of the random box table "random_item". The server draws; the client only shows the odds.

/// A hero and its weight in a random hero box.
struct RandomHeroModel : Bean {
    int id = 0;
    int hero_id = 0;
    int weight = 0;
    BEAN_FIELDS(id, hero_id, weight)
};

/// A reward and its weight in a random resource box.
struct RandomResourceModel : Bean {
    int id = 0;
    int reward_id = 0;
    int64_t reward_amount = 0;
    int weight = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    BEAN_FIELDS(id, reward_id, reward_amount, weight)
    void setdata(const engine::Json& json) override;
};

/// A random familiar box by condition: a weight per familiar grade.
struct RandomFamiliarConditionModel : Bean {
    int id = 0;
    int grade1_weight = 0, grade2_weight = 0, grade3_weight = 0, grade4_weight = 0, grade5_weight = 0,
        grade6_weight = 0, grade7_weight = 0, grade8_weight = 0, grade9_weight = 0;
    BEAN_FIELDS(id, grade1_weight, grade2_weight, grade3_weight, grade4_weight, grade5_weight, grade6_weight,
                grade7_weight, grade8_weight, grade9_weight)
};

/// A random hero box by condition: weights per element and per base grade, which make each recruitable hero's
/// chance with the hero pools.
struct RandomHeroConditionModel : Bean {
    int id = 0;
    BEAN_FIELDS(id)
    engine::Dict<foundation::Attribute, int> _attributeWeightDic;
    engine::Dict<int, int> _gradeWeightDic;
    int totalAttributeWeight = 0, totalGradeWeight = 0;
    engine::Dict<int, float> _gradeRateDic;

    void setdata(const engine::Json& json) override;
    /// Hero id to chance, grade 3 first, then Fire, Water, Earth, Wind; made on first use.
    const engine::Dict<int, float>& GetRateDic();
    float GetGradeRate(int grade) const { return _gradeRateDic.get(grade, 0.0f); }

private:
    std::optional<engine::Dict<int, float>> _rateDic;
};

/// The random box table, indexed by box id; each load replaces every index whole.
class RandomItemDataSet {
public:
    static void InitModel(const engine::Json& json);
    static std::vector<engine::Ref<RandomHeroModel>> GetHeroList(int boxId) { return _heroMap.get(boxId, {}); }
    static std::vector<engine::Ref<RandomResourceModel>> GetResourceModel(int boxId) {
        return _resourceMap.get(boxId, {});
    }
    static std::vector<engine::Ref<RandomEquipModel>> GetEquipList(int boxId) { return _equipMap.get(boxId, {}); }
    static engine::Ref<RandomHeroConditionModel> GetHeroConditionModel(int boxId) {
        return _heroConditionMap.get(boxId, nullptr);
    }
    static engine::Ref<RandomEquipConditionModel> GetRandomEquipConditionModel(int boxId) {
        return _equipConditionMap.get(boxId, nullptr);
    }
    static engine::Ref<RandomFamiliarConditionModel> GetRandomFamiliarConditionModel(int boxId) {
        return _familiarConditionMap.get(boxId, nullptr);
    }

private:
    static inline engine::Dict<int, std::vector<engine::Ref<RandomHeroModel>>> _heroMap;
    static inline engine::Dict<int, engine::Ref<RandomHeroConditionModel>> _heroConditionMap;
    static inline engine::Dict<int, std::vector<engine::Ref<RandomResourceModel>>> _resourceMap;
    static inline engine::Dict<int, std::vector<engine::Ref<RandomEquipModel>>> _equipMap;
    static inline engine::Dict<int, engine::Ref<RandomEquipConditionModel>> _equipConditionMap;
    static inline engine::Dict<int, engine::Ref<RandomFamiliarConditionModel>> _familiarConditionMap;
};

}  // namespace features
