/*
 * Shows one ability icon and, on a tap, opens a toast that explains it. Each activation records
 * which kind of effect the icon stands for, with its row or level, then sets the sprite and the
 * lit state. The tap handler reads those fields back to build the toast's parameters, so it
 * explains whatever was activated last. An activation also clears the row it does not use, so that
 * a stale one cannot linger.
 */
#include "features/heroes/screens/ObjSpecialAbility.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/InfoToasts.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

// Each activation calls this too, so the guard keeps the tap handler from being added again, which
// would open the toast more than once for one tap.
void ObjSpecialAbility::OnCreate() {
    if (_created) return;
    _created = true;
    // The icon is its own button when the layout names it after its use.
    auto* button = _thisBtn ? &*_thisBtn : gameObject().getComponent<engine::Button>();
    if (button) button->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void ObjSpecialAbility::showIcon(const std::string& sprite, bool shown) {
    if (shown) showSprite(*_iconImage, sprite);
    _iconImage->gameObject().setActive(shown);
}

void ObjSpecialAbility::OnActivate(const Ref<HeroGradeEffectModel>& effectModel, int grade, bool isActive) {
    OnCreate();
    _effectType = EffectType::HeroGradeEffect;
    _effectModel = effectModel;
    _carryingEffectModel = nullptr;
    _grade = grade;
    showIcon(effectModel ? HeroDataSet::GetGradeEffectIcon(effectModel->id).name : "", effectModel != nullptr);
    _activeTypeSetting->active(effectModel && isActive ? 1 : 0);
}

void ObjSpecialAbility::OnActivate(const Ref<CarryingEffectModel>& effectModel, int grade, bool isActive) {
    OnCreate();
    _effectType = EffectType::CarryingEffect;
    _carryingEffectModel = effectModel;
    _effectModel = nullptr;
    _grade = grade;
    showIcon(effectModel ? CarryingEffectDataSet::GetIcon(effectModel->id).name : "", effectModel != nullptr);
    _activeTypeSetting->active(effectModel && isActive ? 1 : 0);
}

// Without an effect the icon object stays shown here, and the lit state follows isActive alone.
// The level goes to _awaken and leaves _grade as it was.
void ObjSpecialAbility::OnActivateHeroAwaken(const Ref<CarryingEffectModel>& effectModel, int awaken, bool isActive) {
    OnCreate();
    _effectType = EffectType::HeroAwakenCarryingEffect;
    _carryingEffectModel = effectModel;
    _effectModel = nullptr;
    _awaken = awaken;
    showIcon(effectModel ? CarryingEffectDataSet::GetIcon(effectModel->id).name : "", true);
    _activeTypeSetting->active(isActive ? 1 : 0);
}

void ObjSpecialAbility::OnActivate(int captainGrade, bool isActive) {
    OnCreate();
    _effectType = EffectType::CaptainGradeEffect;
    _effectModel = nullptr;
    _carryingEffectModel = nullptr;
    _grade = captainGrade;
    showIcon(CaptainDataSet::GradeEffectIcon(captainGrade).name, true);
    _activeTypeSetting->active(isActive ? 2 : 0);
}

void ObjSpecialAbility::OnClickThisBtn() {
    int id = 0, grade = 0;
    switch (_effectType) {
        case EffectType::HeroGradeEffect:
            if (!_effectModel) return;
            id = _effectModel->id;
            grade = _grade;
            break;
        // Only the hero grade effect needs its row for the toast to open. The two carrying kinds
        // pass id 0 when they hold none, and this one leaves the grade at 0.
        case EffectType::CarryingEffect:
            id = _carryingEffectModel ? _carryingEffectModel->id : 0;
            break;
        case EffectType::CaptainGradeEffect:
            grade = _grade;
            break;
        case EffectType::HeroAwakenCarryingEffect:
            id = _carryingEffectModel ? _carryingEffectModel->id : 0;
            grade = _awaken;
            break;
    }
    UIManager::show(UI::Type::HeroInfoToastAbility, PopupToastInfoAbility::MakeParam(_effectType, id, grade), false);
}

}  // namespace features
