/*
 * Turns table rows and replies into the collection beans and answers questions about one bean at a
 * time. Each setdata lets Bean::setdata fill the plain fields first, then reads by hand the enums,
 * id lists and reward targets that need parsing. Player beans hold only ids and levels, so they
 * look up their table rows in CollectionDataSet whenever they are asked. The tables therefore have
 * to be loaded before a relationship value or a pass reward check means anything.
 */
#include "features/social/collections/data/CollectionBeans.h"

#include <charconv>

#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::looseEnum;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;

// The three enums stand outside BEAN_FIELDS, so the base call leaves them alone and they are read
// here, with NONE as the value to fall back on.
void CollectionEquipmentDataModel::setdata(const Json& json) {
    Bean::setdata(json);
    equipPart = looseEnum(json, "equip_part", EquipPart::NONE);
    rarity = looseEnum(json, "rarity", EquipRarity::NONE);
    statType = looseEnum(json, "stat_type", StatType::None);
}

void RelationshipModel::setdata(const Json& json) {
    Bean::setdata(json);
    statType = looseEnum(json, "stat_type", StatType::None);
    // Filling the same bean again would otherwise append the members a second time.
    targetIdList.clear();
    std::string text = GetJsonText(json, "target_id_list").value_or("");
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        // Two spaces in a row give an empty piece, which is skipped without a warning.
        if (end > start) {
            int heroId = 0;
            auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, heroId);
            // The whole piece must be a number: from "101 12a 103" the list keeps 101 and 103, and
            // 12a is logged.
            if (ec == std::errc() && ptr == text.data() + end)
                targetIdList.push_back(heroId);
            else
                foundation::Log::w("relationship", id, "a member id that is not a number:", text);
        }
        // For the last piece this steps one past the size, which ends the loop.
        start = end + 1;
    }
}

int RelationshipLevelModel::GetExpReward(int memberCount) const {
    switch (memberCount) {
        case 2:
            return exp_reward_2;
        case 3:
            return exp_reward_3;
        case 4:
            return exp_reward_4;
        default:
            return 0;
    }
}

void RelationshipPassModel::setdata(const Json& json) {
    Bean::setdata(json);
    auto target = [&](const char* key) { return foundation::ResultItem::parseTarget(GetJsonText(json, key)); };
    base_reward_type_1 = target("base_reward_type_1");
    base_reward_type_2 = target("base_reward_type_2");
    base_reward_type_3 = target("base_reward_type_3");
    gold_reward_type_1 = target("gold_reward_type_1");
    gold_reward_type_2 = target("gold_reward_type_2");
}

std::vector<ResultItemRef> RelationshipPassModel::GetBaseRewardList() const {
    return BuildRewardList({{base_reward_type_1, base_reward_id_1, base_reward_value_1},
                            {base_reward_type_2, base_reward_id_2, base_reward_value_2},
                            {base_reward_type_3, base_reward_id_3, base_reward_value_3}});
}

std::vector<ResultItemRef> RelationshipPassModel::GetGoldRewardList() const {
    return BuildRewardList({{gold_reward_type_1, gold_reward_id_1, gold_reward_value_1},
                            {gold_reward_type_2, gold_reward_id_2, gold_reward_value_2}});
}

// Unfilled slots are dropped, so an index into the result is not a slot number: with slot 2 at
// amount 0, slot 3 comes out second.
std::vector<ResultItemRef> RelationshipPassModel::BuildRewardList(const std::vector<Slot>& slots) {
    std::vector<ResultItemRef> out;
    for (const auto& slot : slots)
        if (slot.target != Target::None && slot.amount > 0)
            out.push_back(ResultItemUtil::MakeResultItem(slot.target, slot.id, slot.amount));
    return out;
}

// A row worth 0.02 per level gives 0.1 at claimed level 5; without a table row the value is 0.
float PlayerRelationship::getValue() const {
    auto row = CollectionDataSet::getRelationshipModel(relationship_id);
    return row ? row->value_per_level * static_cast<float>(level) : 0.0f;
}

bool PlayerRelationshipPass::CanGetReward(int relationshipLevel) const {
    for (const auto& row : CollectionDataSet::getRelationshipPassModelList(content_id)) {
        // The scan goes on past a closed row, so requirements need not rise with the pass level.
        if (row->relationship_exp > relationshipLevel) continue;
        // With base_level 5, gold_level 2 and five opened rows, only a bought gold track answers
        // true, at row 3.
        if (row->level > base_level || (is_gold && row->level > gold_level)) return true;
    }
    return false;
}

Ref<RelationshipPassPurchaseState> RelationshipPassPurchaseState::FromJson(const Json& json) {
    if (!json.isObject()) return nullptr;
    auto state = engine::makeRef<RelationshipPassPurchaseState>();
    if (json["stages"].isArray())
        state->stages = Bean::makeBeanList<RelationshipPassPurchaseStageModel>(json["stages"]);
    // An offer without a bundle object leaves bundle null, and one without a stages array leaves
    // the list empty, so callers check both.
    if (json["bundle"].isObject()) state->bundle = Bean::makeBean<RelationshipPassPurchaseBundleModel>(json["bundle"]);
    return state;
}

Ref<RelationshipPassPurchaseStageModel> RelationshipPassPurchaseState::GetStage(int contentId) const {
    for (const auto& stage : stages)
        if (stage && stage->content_id == contentId) return stage;
    // Null means that no offer for this content was sent.
    return nullptr;
}

}  // namespace features
