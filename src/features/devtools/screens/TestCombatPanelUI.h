#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/UIBase.h"

namespace features {

class CombatTest;

/// The developer's combat panel, opened from the bottom menu's test toggle of a developer build. Its controls set
/// the battle scene's test switches, start the stage, PvP and hit tests and run the battle inspector. The screen
/// itself keeps the base behaviour of every hook.
class TestCombatPanelUI : public UIBase {
    COMPONENT(TestCombatPanelUI)
public:
    VIEW(engine::Toggle, _onlyNormalToggle);
    VIEW(engine::Toggle, _onlySkillToggle);
    VIEW(engine::Toggle, _oneDmgToggle);
    VIEW(engine::Toggle, _tenThousandDmgToggle);
    VIEW(engine::Toggle, _ignoreDefToggle);
    VIEW(engine::Toggle, _traitTestToggle);
    VIEW(engine::InputField, _stageInput);
    VIEW(engine::Button, _stageTestBtn);
    VIEW(engine::Button, _pvpTestBtn);
    VIEW(engine::Button, _hitTestBtn);
    VIEW(engine::Button, _playerGroupBtn);
    VIEW(engine::Button, _enemyGroupBtn);
    VIEW(engine::Button, _nextUnitBtn);
    VIEW(engine::Button, _addBuffBtn);
    VIEW(engine::Label, _unitStatText);
    VIEW(engine::Label, _unitBuffText);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildBanner() {}

private:
    void readSwitches();
    void setSwitch(bool on, bool CombatTest::* flag);
    void showInspector();
    int _unitIndex = 0;
};

}  // namespace features
