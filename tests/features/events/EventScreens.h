// What the event screens' tests load their layouts with: the features whose classes those layouts name, and a
// canvas to open them under.
#pragma once
#include <memory>

#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/framework/EventsInstall.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"

namespace testing_support {

/// Installs the features of the event screens (the kit's own classes come from the engine fixture).
inline void installEventScreens() {
    home::install();
    features::installRewards();
    features::installShop();
    features::installMissions();
    features::installEvents();
    features::installEventContents();
}

/// A canvas that fills the screen.
inline std::shared_ptr<engine::GameObject> makeScreenRoot() {
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    return ui;
}

}  // namespace testing_support
