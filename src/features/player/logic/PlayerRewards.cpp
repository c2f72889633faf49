#include "features/player/logic/PlayerRewards.h"

#include "foundation/session/SoundManager.h"

#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/MM.h"

namespace features {

using foundation::FeatureData;
using foundation::FeatureListType;
using foundation::FeatureTypeManager;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemType;

void PlayerRewards::cash(Line& line, const engine::Json& bean) {
    PlayerDataSet::setPlayerCash(bean);
    if (line.type == ResultItemType::Acquire && line.amount >= 1) {
        foundation::SoundManager::playRealSound(foundation::SoundType::Effect,
                                                foundation::SoundName::EFFECT_REWARD_DIA);
        MM::pub(MMKey::PlusCash, {std::any(line.amount)});
    }
}

void PlayerRewards::resources(Line&, const engine::Json& bean) { PlayerDataSet::SetPlayerResource(bean); }

void PlayerRewards::essence(Line&, const engine::Json& bean) {
    auto res = PlayerDataSet::playerResource();
    int64_t before = res ? res->essence : 0;
    PlayerDataSet::SetPlayerResource(bean);
    MM::pub(MMKey::ChangeEssence);
    int64_t after = PlayerDataSet::playerResource() ? PlayerDataSet::playerResource()->essence : 0;
    if (after > before) MM::pub(MMKey::PlusEssence, {std::any(after - before)});
}

namespace {
/// The change a mana or metal line makes: its big amount, taken away for a cost.
BBNumber signedBigAmount(const foundation::ResultItem& line) {
    return line.type == ResultItemType::Consume ? -line.big_amount : line.big_amount;
}

/// Stores the stage progress with the line in it at once: a restart before the next save would otherwise weigh the
/// servers' copy, which has the line, against a local save made after their last sync and take the latter.
void storeProgressLocally() {
    if (auto info = PlayerDataSet::getPlayerStageInfo()) PlayerDataSet::LocalSaveSyncData(info->MakeDataToJson());
}
}  // namespace

// Mana and metal are counted on the device and synced to the servers, so a line that the servers have already
// added to their copy must be added here as well: the next sync would otherwise take it back from them.
void PlayerRewards::mana(Line& line, const engine::Json&) {
    auto res = PlayerDataSet::playerResource();
    if (!res) return;
    res->addMana(signedBigAmount(line));
    storeProgressLocally();
}

void PlayerRewards::metal(Line& line, const engine::Json&) {
    auto res = PlayerDataSet::playerResource();
    if (!res) return;
    res->AddMetal(signedBigAmount(line));
    storeProgressLocally();
}

void PlayerRewards::tag(Line& line, const engine::Json&) { PlayerDataSet::setTag(line.reward_id); }

void PlayerRewards::tagLimit(Line& line, const engine::Json&) {
    PlayerDataSet::setTag(line.reward_id);
    auto effect = PlayerDataSet::GetTagEffectModel(line.reward_id);
    if (!effect) return;
    auto list = FeatureTypeManager::getFeatureData(FeatureListType::TagEffect);
    if (!list) {
        if (effect->feature_type == foundation::FeatureType::NONE) return;
        list = engine::makeRef<FeatureData>();
        list->type = FeatureListType::TagEffect;
    }
    list->addFeatureValue(effect->feature_type, effect->feature_value);
    FeatureTypeManager::setFeatureData(list->type, list);
}

void PlayerRewards::buffSet(Line&, const engine::Json& bean) { foundation::Bean::makeBean<PlayerBuffSetView>(bean); }

}  // namespace features
