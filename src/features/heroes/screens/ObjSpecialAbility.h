#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The icon of one special ability (a hero's grade effect, a carrying effect, the captain's grade effect or a hero's
/// awaken effect), lit once it is had. A tap explains it in the ability toast.
class ObjSpecialAbility : public engine::Component {
    COMPONENT(ObjSpecialAbility)
public:
    /// Also what the ability toast is told it explains.
    ENUM_NESTED(EffectType, int, HeroGradeEffect = 0, CarryingEffect = 1, CaptainGradeEffect = 2,
                HeroAwakenCarryingEffect = 3)

    VIEW(engine::Image, _iconImage);
    VIEW_OPTIONAL(engine::Button, _thisBtn);
    /// 0 dimmed, 1 lit, 2 lit for the captain's grade effect.
    VIEW(UITypeSetting, _activeTypeSetting);

    void OnCreate();
    /// A hero grade effect; none hides the icon and leaves it dimmed.
    void OnActivate(const Ref<HeroGradeEffectModel>& effectModel, int grade, bool isActive);
    /// A carrying effect; none hides the icon and leaves it dimmed.
    void OnActivate(const Ref<CarryingEffectModel>& effectModel, int grade, bool isActive);
    /// A hero's awaken effect at an awakening level.
    void OnActivateHeroAwaken(const Ref<CarryingEffectModel>& effectModel, int awaken, bool isActive);
    /// The captain's grade effect.
    void OnActivate(int captainGrade, bool isActive);
    void OnClickThisBtn();

    EffectType effectType() const { return _effectType; }
    bool isLit() const { return _activeTypeSetting->currentId != 0; }

private:
    void showIcon(const std::string& sprite, bool shown);
    EffectType _effectType = EffectType::HeroGradeEffect;
    Ref<HeroGradeEffectModel> _effectModel;
    Ref<CarryingEffectModel> _carryingEffectModel;
    int _grade = 0;
    int _awaken = 0;
    bool _created = false;
};

}  // namespace features
