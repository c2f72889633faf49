/*
 * Reads the random box table and turns its weights into the chances shown to the player. Loading
 * groups or keys the rows by box id; each hero condition row sums its weights as it is read and
 * works out its grade rates at once. The chances per hero wait for the first request, because they
 * also depend on the hero pools of PickRandomItemDataSet, which must be filled by then.
 */
#include "features/rewards/data/RandomItemTables.h"

#include "features/rewards/data/BoxTableRows.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "foundation/core/JsonEnum.h"

namespace features {

using foundation::Attribute;

namespace {
using box_table_rows::byBox;
using box_table_rows::kElements;

template <class T>
engine::Dict<int, engine::Ref<T>> randomUnique(const engine::Json& rows, const char* member) {
    return box_table_rows::unique<T>("random_item", rows, member);
}

engine::Json randomRequired(const engine::Json& set, const char* member) {
    return box_table_rows::required("random_item", set, member);
}
}  // namespace

void RandomResourceModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The type is an enum outside BEAN_FIELDS, so it is read here by itself, with None as the
    // fallback.
    rewardType = foundation::looseEnum(json, "reward_type", foundation::ResultItemTarget::None);
}

void RandomHeroConditionModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    const char* elementKeys[] = {"fire_weight", "water_weight", "earth_weight", "wind_weight"};
    _attributeWeightDic = {};
    _gradeWeightDic = {};
    // The totals are added up below, so a second read of the same row must start again from zero.
    totalAttributeWeight = totalGradeWeight = 0;
    for (int i = 0; i < 4; ++i) {
        int w = json.at(elementKeys[i]).asInt();
        _attributeWeightDic.set(kElements[i], w);
        totalAttributeWeight += w;
    }
    for (int g = 1; g <= 3; ++g) {
        int w = json.at("grade" + std::to_string(g) + "_weight").asInt();
        _gradeWeightDic.set(g, w);
        totalGradeWeight += w;
    }
    // Needs a second pass because each rate divides by the finished total: weights 70, 25 and 5
    // give 0.70, 0.25 and 0.05. A total of 0 gives 0 for each grade instead of a division by zero.
    _gradeRateDic = {};
    for (int g = 1; g <= 3; ++g)
        _gradeRateDic.set(g, totalGradeWeight > 0
                                 ? static_cast<float>(_gradeWeightDic.get(g, 0)) / static_cast<float>(totalGradeWeight)
                                 : 0.0f);
    // Chances made from the former weights no longer hold; the next GetRateDic makes them again.
    _rateDic.reset();
}

// The result is kept until setdata runs again, even when it is empty, so a call before the pools
// are filled would fix an empty table.
const engine::Dict<int, float>& RandomHeroConditionModel::GetRateDic() {
    if (_rateDic) return *_rateDic;
    engine::Dict<int, float> rates;
    // A row whose weights add up to nothing has no chances to show.
    if (totalAttributeWeight > 0 && totalGradeWeight > 0)
        for (int g = 3; g >= 1; --g) {
            int gw = _gradeWeightDic.get(g, 0);
            if (gw < 1) continue;
            for (auto element : kElements) {
                int aw = _attributeWeightDic.get(element, 0);
                if (aw < 1) continue;
                auto* pool = PickRandomItemDataSet::GetAttributeHeroModelList(element, g);
                // A pairing without heroes is left out and its share is not spread over the
                // others, so the chances can add up to less than 1.
                if (!pool || pool->empty()) continue;
                float a = static_cast<float>(aw) / static_cast<float>(totalAttributeWeight);
                float gr = static_cast<float>(gw) / static_cast<float>(totalGradeWeight);
                float one = 1.0f / static_cast<float>(pool->size());
                // Element share times grade share, split evenly over the pool. Element weight 25
                // of 100, grade weight 5 of 100 and 10 heroes give 0.25 * 0.05 * 0.1 = 0.00125
                // each.
                float p = a * gr * one;
                for (auto& hero : *pool) rates.set(hero->id, p);
            }
        }
    _rateDic = std::move(rates);
    return *_rateDic;
}

void RandomItemDataSet::InitModel(const engine::Json& json) {
    // Accepts both the whole data set and the bare "random_item" object.
    engine::Json set = json.contains("random_item") ? json["random_item"] : json;
    // Everything is read into locals first and moved into the maps only at the end, so an
    // exception on the way leaves the former table whole.
    auto hero = byBox<RandomHeroModel>(randomRequired(set, "hero"));
    auto heroCondition =
        randomUnique<RandomHeroConditionModel>(randomRequired(set, "hero_condition"), "hero_condition");
    auto resource = byBox<RandomResourceModel>(randomRequired(set, "resource"));
    auto equip = byBox<RandomEquipModel>(randomRequired(set, "equip"));
    auto equipCondition =
        randomUnique<RandomEquipConditionModel>(randomRequired(set, "equip_condition"), "equip_condition");
    auto familiar =
        randomUnique<RandomFamiliarConditionModel>(randomRequired(set, "familiar_condition"), "familiar_condition");
    _heroMap = std::move(hero);
    _heroConditionMap = std::move(heroCondition);
    _resourceMap = std::move(resource);
    _equipMap = std::move(equip);
    _equipConditionMap = std::move(equipCondition);
    _familiarConditionMap = std::move(familiar);
}

}  // namespace features
