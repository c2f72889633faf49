#include "foundation/ui/UIBase.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "foundation/ui/UIDirection.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"

void UIBase::onCreate() { baseOnCreate(); }

void UIBase::baseOnCreate() {
    initLocale();
    _uiDirectionManager = gameObject().getComponent<UIDirectionManager>();
    // TODO(story): look up the screen's tutorial anchors; TODO(missions): hand its guide-arrow anchors to the guide
    // manager.
}

void UIBase::AfterActivate() {
    showTutorial();
    baseAfterActivate();
}

void UIBase::showTutorial() {
    // TODO(story): start the tutorial bound to this screen type unless the player has seen it.
}

void UIBase::baseAfterActivate() {
    if (_uiDirectionManager) _uiDirectionManager->onActivate();
    // TODO(missions): show the screen's guide arrow.
}

void UIBase::onDeactivate() { baseOnDeactivate(); }

void UIBase::baseOnDeactivate() {
    if (_uiDirectionManager) _uiDirectionManager->onDeactivate();
    // TODO(missions): hide the screen's guide arrow.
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
