#include "features/captain/logic/CaptainRewards.h"

#include <algorithm>

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/FeatureTypeManager.h"

namespace features {

namespace {

/// Adds an owned id to one of the captain's lists, keeping the list's text in step.
void own(std::vector<int>& list, std::string& text, int id) {
    if (std::find(list.begin(), list.end(), id) != list.end()) return;
    list.push_back(id);
    text += (text.empty() ? "" : " ") + std::to_string(id);
}

}  // namespace

// A captain line's record is the piece as it stands after the change, so a line is applied whether it was gained
// or spent. A line whose record is not an object changes nothing: handed on, it would empty the equipment.

void CaptainRewards::equipment(Line&, const engine::Json& bean) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (captain && bean.isObject()) captain->SetCaptainEquip(bean);
}

void CaptainRewards::skin(Line&, const engine::Json& bean) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain || !bean.isObject()) return;
    auto outfit = foundation::Bean::makeBean<CaptainSkinModel>(bean);
    bool owned = captain->isHaveSkin(outfit->id);
    own(captain->skinList, captain->skin_list, outfit->id);
    PlayerDataSet::setPlayerCaptain(captain);
    // The outfit's account bonus counts from now on, not from the next login; an outfit owned already counts once.
    if (owned) return;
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

namespace {

/// A hair style, colour or eye style joins the owned ones under the id of its row (the line's reward id by now).
void ownLook(const CaptainRewards::Line& line, const engine::Json& bean, std::vector<int> PlayerCaptain::* list,
             std::string PlayerCaptain::* text) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain || !bean.isObject()) return;
    own((*captain).*list, (*captain).*text, line.reward_id);
    PlayerDataSet::setPlayerCaptain(captain);
}

}  // namespace

void CaptainRewards::hair(Line& line, const engine::Json& bean) {
    ownLook(line, bean, &PlayerCaptain::hairList, &PlayerCaptain::hair_list);
}

void CaptainRewards::color(Line& line, const engine::Json& bean) {
    ownLook(line, bean, &PlayerCaptain::colorList, &PlayerCaptain::color_list);
}

void CaptainRewards::face(Line& line, const engine::Json& bean) {
    ownLook(line, bean, &PlayerCaptain::eyeList, &PlayerCaptain::eye_list);
}

}  // namespace features
