#pragma once
#include "engine/core/Enum.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/PopupHeroInfoResult.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// Explains one special ability: a hero's grade effect with the buffs it grants, a carrying effect, the captain's
/// grade effect, or an awakened hero's carrying effect, with the grade marks where they matter.
class PopupToastInfoAbility : public UIBase {
    COMPONENT(PopupToastInfoAbility)
public:
    using EffectType = features::ObjSpecialAbility::EffectType;
    VIEW(engine::Image, _iconImage);
    VIEW(UITypeSetting, _activeTypeSetting);
    VIEW(engine::GameObject, _gradeRoot);
    VIEW(features::ObjHeroGradeGrid, _gradeObj);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW_LIST(features::SlotHeroFootnote, _footnoteList);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(EffectType effectType, int gradeEffectId, int grade);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// The grade effect's buffs, one a footnote row; rows beyond them are hidden.
    void BuildFootnote(int gradeEffectId);

private:
    void buildGrade(int grade, int awaken);
    void hideFootnotes();
};

/// A hero's level and ten stat lines: a hero the player fields, the table's first level of any hero, or the
/// captain's level.
class PopupToastInfoLevel : public UIBase {
    COMPONENT(PopupToastInfoLevel)
public:
    /// The hero id that stands for the captain.
    static constexpr int CAPTAIN_ID = -1;
    VIEW(engine::Label, _levelText);
    HeroStatSlots _statSlots{this};
    VIEW(engine::GameObject, _informationText);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int heroId, bool isCollection);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    engine::Dict<foundation::StatType, SlotStat*> _slotDic;
};

/// The fixed explanation of attack.
class PopupToastInfoAtk : public UIBase {
    COMPONENT(PopupToastInfoAtk)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

/// The fixed explanation of the party screen.
class PopupToastInfoEtc : public UIBase {
    COMPONENT(PopupToastInfoEtc)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};
