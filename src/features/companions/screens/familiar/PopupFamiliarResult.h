#pragma once
#include "engine/animation/Animator.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/companions/data/FamiliarTables.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A familiar's grade before and after an evolution, and what the new grade brings.
class PopupFamiliarResult : public UIBase {
    COMPONENT(PopupFamiliarResult)
public:
    /// The familiar and its grades, which spring up from the start at every opening; the popup's animation
    /// controller sits on it.
    VIEW(engine::GameObject, _anim);
    VIEW(engine::Image, _familiarIcon);
    VIEW(ObjFamiliarGrade, _objFamiliarGrade1);
    VIEW(ObjFamiliarGrade, _objFamiliarGrade2);
    VIEW(engine::Button, _closeBtn);
    VIEW_LIST(engine::Label, _openList);

    static ParamRef MakeParam(int familiarIdx);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onDestroy() override;
    /// The popup's animation controller: its reveal plays from the start whenever it is reset.
    engine::Animator* animator() const { return _animator; }

private:
    /// Waits until the popup shows, then starts the reveal over.
    engine::Routine ResetAnimWhenShown();

    int familiarIdx = 0;
    engine::Animator* _animator = nullptr;
    engine::RoutineHandle _revealRoutine;
};

/// One familiar or familiar-magicite line of a reward list: the familiar with its grade (and the souls that
/// came with it when it was not new), or the magicite amount.
class SlotFamiliarResult : public CustomSlotInterface {
    COMPONENT(SlotFamiliarResult)
public:
    using CustomSlotInterface::OnActivate;
    VIEW(engine::Image, _iconImg);
    VIEW(engine::Image, _attributeImg);
    VIEW(engine::Label, _amountText);
    VIEW(ObjFamiliarGrade, _objFamiliarGrade);
    VIEW(engine::Image, _soulImg);
    VIEW(engine::Label, _soulAmountText);
    VIEW(UITypeSetting, _viewUiTypeSetting);
    VIEW(UITypeSetting, _infoUiTypeSetting);
    /// What the clip moves: the slot's picture, amount and grade.
    VIEW(engine::GameObject, _anim);

    static ParamRef MakeParam(const foundation::ResultItemRef& resultItem, const Ref<FamiliarView>& familiarView);
    void OnActivate(const ParamRef& param);
    /// The clip the slot plays: a new familiar or magicite, or souls of one already owned.
    const std::string& clip() const { return _clip; }

private:
    std::string _clip;
};

/// The carried bonus of one familiar, or (for id 0) the attack and health that all owned familiars carry.
class PopupToastInfoFamiliarCarryingEffect : public UIBase {
    COMPONENT(PopupToastInfoFamiliarCarryingEffect)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _statText1);
    VIEW(engine::Label, _statText2);
    VIEW(engine::Label, _statText3);
    VIEW(engine::Label, _statText4);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int familiarId, float atkValue, float hpValue, float defValue);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
