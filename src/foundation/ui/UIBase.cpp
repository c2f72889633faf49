/*
 * Carries the default behaviour of a screen through its life: creation collects the helpers its
 * layout calls for, and activation and hiding drive them and notify the manager's hooks. onCreate
 * and onDeactivate only forward to baseOnCreate and baseOnDeactivate, so an override that still
 * wants the shared work must call those itself. The hooks are optional functions, and an unset one
 * is skipped.
 */
#include "foundation/ui/UIBase.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "foundation/ui/UIDirection.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "foundation/ui/UITutorialData.h"

void UIBase::onCreate() { baseOnCreate(); }

void UIBase::baseOnCreate() {
    initLocale();
    _uiDirectionManager = gameObject().getComponent<UIDirectionManager>();
    // The markers that tutorial steps frame, and the anchors of the guide arrow, wherever the layout put them.
    if (!gameObject().getComponentsInChildren<ObjTutorialIndicator>(true).empty()) {
        auto& data = gameObject().getOrAddComponent<UITutorialData>();
        data.collect();
        TutorialData = &data;
    }
    if (!gameObject().getComponentsInChildren<UIGuideIndicatorAnchor>(true).empty()) {
        auto& guide = gameObject().getOrAddComponent<UIGuideIndicatorData>();
        guide.OnCreate(type);
        _uiGuideIndicatorData = &guide;
        if (auto& hook = UIManager::hooks().guideIndicatorCreated) hook(guide);
    }
}

void UIBase::AfterActivate() {
    showTutorial();
    baseAfterActivate();
}

void UIBase::showTutorial() {
    auto& h = UIManager::hooks();
    // Id 0 stands for no tutorial, and is also the answer when the lookup hook is unset.
    int id = h.tutorialInTableOf ? h.tutorialInTableOf(type) : 0;
    if (id != 0 && h.checkTutorialId) h.checkTutorialId(id);
}

void UIBase::baseAfterActivate() {
    if (_uiDirectionManager) _uiDirectionManager->onActivate();
    if (auto& hook = UIManager::hooks().guideScreenShown) hook(type);
}

void UIBase::onDeactivate() { baseOnDeactivate(); }

void UIBase::baseOnDeactivate() {
    if (_uiDirectionManager) _uiDirectionManager->onDeactivate();
    if (auto& hook = UIManager::hooks().guideScreenHidden) hook(type);
}

void UIBase::onBack() {
    // Only the screen types on this list bring the main stage back before they hide.
    const auto& off = UIMeta::mainStageCameraOffList();
    if (std::find(off.begin(), off.end(), type) != off.end()) UIManager::ReturnMainStage();
    UIManager::hide(*this);
}

void UIBase::AfterTutorialPlaying(const std::vector<std::any>& param) {
    if (param.empty()) return;
    // The pointer form of any_cast gives null for a value that is not an int, so such a call
    // changes nothing instead of throwing.
    auto* id = std::any_cast<int>(&param[0]);
    auto& h = UIManager::hooks();
    if (id && h.tutorialIdOf && *id == h.tutorialIdOf(type)) isPlayingTutorial = false;
}

void UIPanel::OnActivate() { gameObject().setActive(true); }
void UIPanel::OnDeactivate() { gameObject().setActive(false); }
