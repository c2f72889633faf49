// What the mission screens' tests load their layouts with: the kit, the features whose classes those layouts name,
// every picture found by its name, and the repository's layouts.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/widgets/Kit.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace testing_support {

inline void installMissionScreens() {
    engine::installWidgets();
    ui::install();
    home::install();
    features::installRewards();
    features::installMissions();
    // Every picture the layouts name is found, by that name.
    engine::Sprites::setResolver([](std::string_view name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = std::string(name);
        return s;
    });
    loadRepositoryLayouts();
}

}  // namespace testing_support
