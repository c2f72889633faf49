#include "features/devtools/samples/Example.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "features/startup/OpeningManager.h"

namespace features {

void Example::start() {
    for (auto* scene : engine::World::scenes())
        for (const auto& root : scene->roots())
            if (auto* subtitles = root->getComponentInChildren<startup::SubtitleDisplayer>()) {
                // The displayer hosts its own subtitle routine: the routine reads the displayer at every step, and
                // one run on the sample would outlive a displayer that goes first.
                subtitles->Play();
                return;
            }
}

}  // namespace features
