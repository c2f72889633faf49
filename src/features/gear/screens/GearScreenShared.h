#pragma once
#include "engine/routines/Routine.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"

namespace features {

/// The crest orbs the player holds.
inline int equipmentOrbs() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->equipment_orb : 0;
}

/// Lifts the see-through loading cover half a second after a gear action, once its effect has shown.
inline engine::Routine endTransparentLater() {
    co_await engine::seconds(0.5f);
    foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
}

/// A crest changed (an emblem's or a piece's): the see-through cover holds taps while its effect shows, lifted half
/// a second later (at once with no root screen to wait on), and the alchemy sound plays.
inline void playCrestChange() {
    foundation::LoadingManager::startLoading(foundation::LoadingType::Transparent);
    if (auto* root = startup::UIMain::instance)
        root->startRoutine(endTransparentLater());
    else
        foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect,
                                            foundation::SoundName::EFFECT_ALCHEMY_MAGIC_POWDER);
}

}  // namespace features
