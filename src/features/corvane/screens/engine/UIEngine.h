#pragma once
#include <vector>

#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One reinforce step of the engine's grade on the engine screen.
class UIEngineReinforceObj : public engine::Component {
    COMPONENT(UIEngineReinforceObj)
public:
    VIEW(engine::Looks, _typeSetting);
    VIEW(engine::GameObject, _effectObj);
    void SetFill(bool filled) { _typeSetting->active(filled ? 1 : 0); }
    void PlayEffect();
};

/// The mana engine tab: grade, reinforce markers, one production and the bar toward the next, the single up button
/// (a reinforce, an upgrade, or a pass to the next grade when the metal covers every remaining step) and the
/// automatic mode.
class UIEngine : public UIBase {
    COMPONENT(UIEngine)
public:
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _componentBtn);
    VIEW(engine::GameObject, _componentLock);
    VIEW(engine::GameObject, _reinforceParent);
    VIEW(UIEngineReinforceObj, _reinforceTemplate);
    VIEW(engine::Label, _manaText);
    VIEW(engine::GameObject, _manaEffect);
    VIEW(engine::Gauge, _manaSlider);
    VIEW(engine::Label, _reinforceText);
    VIEW(engine::Toggle, _autoToggle);
    VIEW(engine::GameObject, _autoLock);
    VIEW(engine::CostButton, _upBtn);
    VIEW(engine::Label, _reinforceState);
    VIEW(engine::Label, _upgradeState);
    VIEW(engine::GameObject, _reinforceEffect);
    VIEW(engine::GameObject, _upgradeEffect);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void BuildUp(bool withEffect);
    void OnClickUpBtn();
    void OnChangeAutoToggle(bool on);
    /// The feedback of a confirmed step: everything rebuilt, the step's effect and sound.
    void StepFeedback(bool reinforce);
    bool canGradePass = false;
    const BBNumber& upCost() const { return _upCost; }
    int markerCount() const { return static_cast<int>(_reinforceObjList.size()); }

private:
    void BuildButton();
    void BuildAmounts();
    /// The padlocks of the automatic switch and of the component button, as their contents stand now.
    void BuildLocks();
    void OnChangeMetal() { BuildButton(); }
    void OnEngineWork();
    void OnDailyTimer();
    void OnAutoReinforce(const foundation::MM::Args& args);
    engine::Routine BarRoutine();
    UIEngineReinforceObj* takeMarker();

    std::vector<UIEngineReinforceObj*> _reinforceObjPool, _reinforceObjList;
    BBNumber _createManaAmount, _upCost;
    engine::RoutineHandle _barRoutine;
};

/// The engine's name, grade, description and production.
class PopupEngineInfo : public UIBase {
    COMPONENT(PopupEngineInfo)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _statTitle);
    VIEW(engine::Label, _statValue);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
