#pragma once
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UISequentialPlay.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One buff that an effect or skill uses: its icon, name and what it does.
class SlotHeroFootnote : public engine::Component {
    COMPONENT(SlotHeroFootnote)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Image, _iconImage);
    void OnActivate(int buffId);
    void OnDeactivate();
};

/// Lights the mark a promotion or awakening has just won, the `mark`-th of the row (from 1), after the ones before it
/// came in one by one: it pops in larger and settles, with the clip of the row.
void PopNewMark(UISequentialPlay& marks, int mark, const std::string& clip);

/// How many marks of a row are lit.
int LitMarks(const UISequentialPlay& marks);

/// Celebrates a promotion: the hero, its level-1 attack and health at the new grade, the grade effect it unlocked
/// and the stars lit one after another. Closing it tells the promote tab to refresh.
class PopupHeroInfoPromoteResult : public UIBase {
    COMPONENT(PopupHeroInfoPromoteResult)
public:
    VIEW(engine::SkeletonGraphic, _heroSD);
    VIEW(UISequentialPlay, _heroGridSequentialPlay);
    VIEW(engine::Label, _heroNameText);
    VIEW(SlotStat, _attackSlot);
    VIEW(SlotStat, _hpSlot);
    VIEW(engine::Image, _abilityIcon);
    VIEW(UITypeSetting, _abilityTypeSetting);
    VIEW(engine::Label, _abilityNameText);
    VIEW(engine::Label, _abilityDescText);
    VIEW_LIST(SlotHeroFootnote, _footnoteList);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(int heroId, UnitInfoRef unitInfo);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void PlayGradeGridSequential(const std::string& clip);
    void PlaySoundEffect(const std::string& clip);
    int litStars() const { return LitMarks(*_heroGridSequentialPlay); }

private:
    void PopNewGrade();
    Ref<Hero> _hero;
    UnitInfoRef _unitInfo;
    std::string _clip;
};

/// Celebrates an awakening: the hero, its attack and health at the top grade with the new awakening, the awaken
/// effect at its new strength, the awakened skill the first time, and the awakening marks.
class PopupHeroInfoAwakenResult : public UIBase {
    COMPONENT(PopupHeroInfoAwakenResult)
public:
    VIEW(engine::SkeletonGraphic, _heroSD);
    VIEW(engine::Label, _heroNameText);
    VIEW(UISequentialPlay, _awakenSequentialPlay);
    VIEW(ObjSpecialAbility, _carryingEffectObj);
    VIEW(engine::Label, _carryingEffectNameText);
    VIEW(engine::Label, _carryingEffectDescText);
    VIEW(SlotStat, _attackSlot);
    VIEW(SlotStat, _hpSlot);
    VIEW(engine::GameObject, _skillObj);
    VIEW(engine::Image, _skillIconImage);
    VIEW(engine::Label, _skililNameText);
    VIEW(engine::Label, _skillDescText);
    VIEW_LIST(SlotHeroFootnote, _slotFootnoteList);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(int heroId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void PlayAwakenGridSequential();
    void PlaySoundEffect(const std::string& clip);
    int litMarks() const { return LitMarks(*_awakenSequentialPlay); }

private:
    void PopNewAwaken();
    Ref<Hero> _hero;
    UnitInfoRef _unitInfo;
};

}  // namespace features
