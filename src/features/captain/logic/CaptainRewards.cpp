#include "features/captain/logic/CaptainRewards.h"

#include <algorithm>

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/MM.h"

namespace features {

namespace {

/// Adds an owned id to one of the captain's lists, keeping the list's text in step.
void own(std::vector<int>& list, std::string& text, int id) {
    if (std::find(list.begin(), list.end(), id) != list.end()) return;
    list.push_back(id);
    text += (text.empty() ? "" : " ") + std::to_string(id);
}

}  // namespace

void CaptainRewards::equipment(Line& line, const engine::Json& bean) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain || line.type != foundation::ResultItemType::Acquire) return;
    if (bean.isObject())
        captain->SetCaptainEquip(bean);
    else if (!captain->GetCaptainEquip(line.reward_id)) {
        auto equip = engine::makeRef<CaptainEquipment>();
        equip->equipment_id = line.reward_id;
        captain->SetCaptainEquip(equip);
    }
    foundation::MM::pub(foundation::MMKey::CaptainInfoChangeEquip);
}

void CaptainRewards::skin(Line& line, const engine::Json& bean) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain || line.type != foundation::ResultItemType::Acquire) return;
    // The line's record is the outfit's row; a line without one names the outfit of the table by its id.
    auto outfit = bean.isObject() ? foundation::Bean::makeBean<CaptainSkinModel>(bean)
                                  : CaptainDataSet::GetCaptainSkinModel(line.reward_id);
    if (bean.isObject()) line.reward_id = outfit->id;
    if (line.reward_id == 0) return;
    bool owned =
        std::find(captain->skinList.begin(), captain->skinList.end(), line.reward_id) != captain->skinList.end();
    own(captain->skinList, captain->skin_list, line.reward_id);
    // The outfit's account bonus counts from now on, not from the next login; an outfit owned already counts once.
    if (outfit && !owned) {
        using foundation::FeatureListType;
        auto list = foundation::FeatureTypeManager::getFeatureData(FeatureListType::CaptainSkin);
        if (!list) {
            list = engine::makeRef<foundation::FeatureData>();
            list->type = FeatureListType::CaptainSkin;
        }
        for (int effectId : outfit->effectList)
            if (auto effect = CaptainDataSet::getSkinEffectModel(effectId);
                effect && effect->featureType != foundation::FeatureType::NONE)
                list->addFeatureValue(effect->featureType, effect->featureValue);
        foundation::FeatureTypeManager::setFeatureData(FeatureListType::CaptainSkin, list);
    }
    foundation::MM::pub(foundation::MMKey::ChangeCaptainCostumeRedDot);
}

void CaptainRewards::hair(Line& line, const engine::Json&) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (captain && line.type == foundation::ResultItemType::Acquire)
        own(captain->hairList, captain->hair_list, line.reward_id);
}

void CaptainRewards::color(Line& line, const engine::Json&) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (captain && line.type == foundation::ResultItemType::Acquire)
        own(captain->colorList, captain->color_list, line.reward_id);
}

void CaptainRewards::face(Line& line, const engine::Json&) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (captain && line.type == foundation::ResultItemType::Acquire)
        own(captain->eyeList, captain->eye_list, line.reward_id);
}

void CaptainRewards::colorStone(Line&, const engine::Json& bean) {
    if (!bean.isObject()) return;
    // The stock of every other stone stays: only this record is merged in.
    auto json = engine::Json::parse("[" + bean.dump() + "]");
    CaptainSkinColorDataSet::MergePlayerCaptainSkinColorStone(json);
}

void CaptainRewards::skinColor(Line&, const engine::Json& bean) {
    if (bean.isObject())
        CaptainSkinColorDataSet::MergePlayerCaptainSkinColor(engine::Json::parse("[" + bean.dump() + "]"));
}

}  // namespace features
