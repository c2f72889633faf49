#include "features/captain/logic/CaptainRewards.h"

#include <algorithm>

#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/player/data/PlayerDataSet.h"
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

void CaptainRewards::skin(Line& line, const engine::Json&) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain || line.type != foundation::ResultItemType::Acquire || line.reward_id == 0) return;
    own(captain->skinList, captain->skin_list, line.reward_id);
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
