#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/HeroTables.h"

namespace features {

/// The icon of one of a hero's special abilities (a grade effect, the captain's grade effect, or the hero's awaken
/// effect), lit once the hero has it. A tap explains it in a toast.
class ObjSpecialAbility : public engine::Component {
    COMPONENT(ObjSpecialAbility)
public:
    ENUM_NESTED(EffectType, int, HeroGradeEffect = 0, CaptainGradeEffect = 1, HeroAwakenCarryingEffect = 2)

    VIEW(engine::Image, _img);
    VIEW_OPTIONAL(engine::Button, _thisBtn);

    void OnCreate();
    /// A grade effect (none leaves the icon dimmed and silent).
    void OnActivate(const Ref<HeroGradeEffectModel>& effectModel, int grade, bool isActive);
    /// The awaken effect at an awakening level.
    void OnActivate(const Ref<CarryingEffectModel>& carryingEffectModel, int awaken, bool isActive);
    void OnClickThisBtn();

    EffectType effectType() const { return _effectType; }
    bool isLit() const { return !_img->grey; }

private:
    EffectType _effectType = EffectType::HeroGradeEffect;
    Ref<HeroGradeEffectModel> _effectModel;
    Ref<CarryingEffectModel> _carryingEffectModel;
    int _awaken = 0;
    bool _created = false;
};

}  // namespace features
