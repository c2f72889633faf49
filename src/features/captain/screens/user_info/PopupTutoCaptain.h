#pragma once
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The identity card of a new player in the opening: first the captain's look, then the name, then a stamp. It
/// sends nothing itself; the customisation and the name popup do, and it follows their messages. When the stamp
/// has settled it tells the story to go on.
class PopupTutoCaptain : public UIBase {
    COMPONENT(PopupTutoCaptain)
public:
    VIEW(engine::GameObject, _popupObj);
    VIEW(engine::Label, _nameText);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _emptyCaptain);
    VIEW(engine::GameObject, _captainObj);
    VIEW(engine::GameObject, _arrowCaptain);
    VIEW(engine::GameObject, _arrowName);
    VIEW(engine::Button, _customBtn);
    VIEW(engine::Button, _changeNameBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _optionBtn);
    VIEW(engine::GameObject, _finishCustom);
    VIEW(engine::GameObject, _uiShiny);

    bool isFirstCustom = true;
    bool isFirstName = true;
    bool isFinish = false;

    void initLocale() override { UIBase::initLocale(); }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void build() { buildInfo(); }
    void buildInfo();
    void afterChangeCustom();
    void afterChangeName();
    void onClickCustom();
    void onClickChangeName();
    void onClickConfirmBtn();
    void afterConfirm();
    void finishTweenAnim();
    void endAll();
    void onClickOptionBtn();

private:
    engine::Routine waitCorutine();
    bool _finished = false;
    std::shared_ptr<engine::Tween> _stampTween;
};

}  // namespace features
