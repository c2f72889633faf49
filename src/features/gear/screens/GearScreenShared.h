#pragma once
#include "engine/routines/Routine.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/LoadingManager.h"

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

}  // namespace features
