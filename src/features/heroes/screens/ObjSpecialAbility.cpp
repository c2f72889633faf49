#include "features/heroes/screens/ObjSpecialAbility.h"

#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

void ObjSpecialAbility::OnCreate() {
    if (_created) return;
    _created = true;
    // The icon is its own button when the layout names it after its use.
    auto* button = _thisBtn ? &*_thisBtn : gameObject().getComponent<engine::Button>();
    if (button) button->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void ObjSpecialAbility::OnActivate(const Ref<HeroGradeEffectModel>& effectModel, int, bool isActive) {
    OnCreate();
    _effectType = EffectType::HeroGradeEffect;
    _effectModel = effectModel;
    _carryingEffectModel = nullptr;
    if (effectModel)
        showSprite(*_img, HeroDataSet::GetGradeEffectIcon(effectModel->id).name);
    else
        showSprite(*_img, "skill_buff_atk");
    _img->grey = !isActive || !effectModel;
}

void ObjSpecialAbility::OnActivate(const Ref<CarryingEffectModel>& carryingEffectModel, int awaken, bool isActive) {
    OnCreate();
    _effectType = EffectType::HeroAwakenCarryingEffect;
    _carryingEffectModel = carryingEffectModel;
    _effectModel = nullptr;
    _awaken = awaken;
    if (carryingEffectModel) showSprite(*_img, CarryingEffectDataSet::GetIcon(carryingEffectModel->id).name);
    _img->grey = !isActive || !carryingEffectModel;
}

void ObjSpecialAbility::OnClickThisBtn() {
    if (_effectModel) {
        UIManager::playToast(HeroDataSet::GetGradeEffectName(_effectModel->id) + "\n" +
                             HeroDataSet::GetGradeEffectDesc(_effectModel->id));
    } else if (_carryingEffectModel) {
        UIManager::playToast(CarryingEffectDataSet::GetCarryingEffectName(_carryingEffectModel) + "\n" +
                             CarryingEffectDataSet::GetCarryingEffectDescByAwake(_carryingEffectModel, _awaken));
    }
}

}  // namespace features
