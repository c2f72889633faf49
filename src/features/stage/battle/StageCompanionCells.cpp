/*
 * Keeps a companion's cell dark: a direct call and the field's message end in the same routine,
 * which clears the alarm flag and hides both empty-cell objects whatever was asked.
 */
#include "features/stage/battle/StageCompanionCells.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace features {

void StageCompanionCell::PlayEmptyCellEffect(bool) {
    emptyAlarm = false;
    if (auto* effect = gameObject().findDeep("EmptyCellEffect")) {
        if (auto* particles = effect->getComponent<engine::ParticleSystem>()) particles->stop(true, true);
        effect->setActive(false);
    }
    if (auto* empty = gameObject().findDeep("EmptyCellObj")) empty->setActive(false);
}

bool StageCompanionCell::onMessage(std::string_view message, const std::string& argument) {
    if (message != "PlayEmptyCellEffect") return false;
    // Any argument but "1" reads as false.
    PlayEmptyCellEffect(argument == "1");
    return true;
}

}  // namespace features
