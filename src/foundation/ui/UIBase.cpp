#include "foundation/ui/UIBase.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"

void UIBase::onCreate() { baseOnCreate(); }

void UIBase::baseOnCreate() {
    initLocale();
    // TODO(ui): look up the screen's direction player, tutorial anchors and guide-arrow anchors here once those
    // components exist, and hand the guide anchors to the guide manager (TODO(missions)).
}

void UIBase::AfterActivate() {
    showTutorial();
    baseAfterActivate();
}

void UIBase::showTutorial() {
    // TODO(story): start the tutorial bound to this screen type unless the player has seen it.
}

void UIBase::baseAfterActivate() {
    // TODO(ui): play the screen's direction on activation; TODO(missions): show its guide arrow.
}

void UIBase::onDeactivate() { baseOnDeactivate(); }

void UIBase::baseOnDeactivate() {
    // TODO(ui): stop the screen's direction; TODO(missions): hide its guide arrow.
}

void UIBase::onBack() {
    const auto& off = UIMeta::mainStageCameraOffList();
    if (std::find(off.begin(), off.end(), type) != off.end()) UIManager::ReturnMainStage();
    UIManager::hide(*this);
}

void UIBase::AfterTutorialPlaying(const std::vector<std::any>& param) {
    if (param.empty()) return;
    auto* id = std::any_cast<int>(&param[0]);
    // TODO(story): compare with the tutorial bound to this screen type; none is bound until tutorials exist.
    if (id && *id == 0) isPlayingTutorial = false;
}

void UIPanel::OnActivate() { gameObject().setActive(true); }
void UIPanel::OnDeactivate() { gameObject().setActive(false); }
