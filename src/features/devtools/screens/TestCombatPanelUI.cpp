/*
 * Wires a panel of toggles and buttons to the battle test, the trait test and the unit inspector.
 * The panel keeps little state of its own: toggles write flags on the test components, and
 * activation reads them back. Inspector buttons change the chosen unit or its buffs first and then
 * call showInspector, which copies the finished texts to the labels. Each handler looks its target
 * up when it fires, so the panel also works in a scene without these components.
 */
#include "features/devtools/screens/TestCombatPanelUI.h"

#include <charconv>

#include "features/devtools/battle/CombatTest.h"
#include "features/devtools/battle/CombatTestSystem.h"
#include "features/devtools/captain/CaptainTraitTest.h"
#include "foundation/ui/ToastManager.h"

namespace features {
namespace {
CombatTestSystem* inspector() {
    // The inspector is expected on the same object as the combat test; without either one the
    // result is null.
    auto* test = CombatTest::instance();
    return test ? test->gameObject().getComponent<CombatTestSystem>() : nullptr;
}
}  // namespace

void TestCombatPanelUI::onCreate() {
    UIBase::onCreate();
    _onlyNormalToggle->onValueChanged.add(*this, [this](bool on) { setSwitch(on, &CombatTest::useOnlyNormalAttack); });
    _onlySkillToggle->onValueChanged.add(*this, [this](bool on) { setSwitch(on, &CombatTest::useOnlySkill); });
    _oneDmgToggle->onValueChanged.add(*this, [this](bool on) { setSwitch(on, &CombatTest::use1Dmg); });
    _tenThousandDmgToggle->onValueChanged.add(*this, [this](bool on) { setSwitch(on, &CombatTest::use10000dmg); });
    _ignoreDefToggle->onValueChanged.add(*this, [this](bool on) { setSwitch(on, &CombatTest::useIgnoreDef); });
    _traitTestToggle->onValueChanged.add(*this, [](bool on) {
        if (auto* test = CaptainTraitTest::instance()) test->TestEnable(on);
    });
    _stageTestBtn->onClick.add(*this, [this] {
        auto* test = CombatTest::instance();
        if (!test) return;
        const auto& text = _stageInput->text();
        int stage = 0;
        // Parsing reads leading digits and leaves the value alone when there are none: "12a" gives
        // stage 12, while "abc" or an empty field gives 0. A number too large for an int also
        // stays at 0.
        std::from_chars(text.data(), text.data() + text.size(), stage);
        test->stageIdx = stage;
        test->StartStageTest();
    });
    _pvpTestBtn->onClick.add(*this, [] {
        if (auto* test = CombatTest::instance()) test->StartPvpTest();
    });
    _hitTestBtn->onClick.add(*this, [this] {
        if (auto* test = CombatTest::instance()) test->TestHit();
        showInspector();
    });
    auto pick = [this](int group) {
        if (auto* system = inspector()) {
            // The inspector is set up on the first group pick, as its groups must be known before
            // one is selected.
            if (!system->isInit) system->InitCombatTestSystem();
            system->SelectGroup(group);
            // A new group starts again at its first unit, since the old index belonged to the
            // other group.
            _unitIndex = 0;
            system->SetTargetUnit(_unitIndex);
        }
        showInspector();
    };
    // The handlers copy the lambda, because the local one is gone once onCreate returns.
    _playerGroupBtn->onClick.add(*this, [pick] { pick(0); });
    _enemyGroupBtn->onClick.add(*this, [pick] { pick(1); });
    _nextUnitBtn->onClick.add(*this, [this] {
        // The index moves on only when an inspector exists, and this handler sets no upper limit
        // on it.
        if (auto* system = inspector()) system->SetTargetUnit(++_unitIndex);
        showInspector();
    });
    _addBuffBtn->onClick.add(*this, [this] {
        if (auto* system = inspector()) {
            system->AddCustomBuff();
            // The inspector's texts are stored strings, so they are rebuilt after the buff is
            // added and before showInspector reads them.
            system->UpdateUnitData();
        }
        showInspector();
    });
}

void TestCombatPanelUI::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    readSwitches();
    showInspector();
}

void TestCombatPanelUI::readSwitches() {
    auto* test = CombatTest::instance();
    // Without a combat test its five toggles show off. The silent setter is used because these
    // values come from the test and need not be written back to it.
    _onlyNormalToggle->setOnSilently(test && test->useOnlyNormalAttack);
    _onlySkillToggle->setOnSilently(test && test->useOnlySkill);
    _oneDmgToggle->setOnSilently(test && test->use1Dmg);
    _tenThousandDmgToggle->setOnSilently(test && test->use10000dmg);
    _ignoreDefToggle->setOnSilently(test && test->useIgnoreDef);
    _traitTestToggle->setOnSilently(CaptainTraitTest::testState());
}

// The member pointer names the flag to write, so one method serves all five combat toggles; with
// no test in the scene the change is dropped.
void TestCombatPanelUI::setSwitch(bool on, bool CombatTest::* flag) {
    if (auto* test = CombatTest::instance()) test->*flag = on;
}

void TestCombatPanelUI::showInspector() {
    auto* system = inspector();
    // Both texts fall back to a dash without a target unit, and the buff text also does so when
    // the unit has no buff text.
    bool shown = system && system->m_targetUnit;
    _unitStatText->setText(shown ? system->m_unitStatData : std::string("-"));
    _unitBuffText->setText(shown && !system->m_unitBuffData.empty() ? system->m_unitBuffData : std::string("-"));
}

}  // namespace features
