#pragma once
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/UIBase.h"

namespace platform {

/// A small options popup with the captain, the name, the version and one sound switch. It has no row in the screen
/// table: a scene places it itself. Its switch lives only in the popup object and its apply button does nothing, so
/// it changes no setting.
class PopupOption : public UIBase {
    COMPONENT(PopupOption)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _userNameText);
    VIEW(engine::Label, _currentLanguageText);
    VIEW(engine::Label, _versionText);
    VIEW(engine::Toggle, _soundToggle);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _applyBtn);
    VIEW(engine::Button, _dimBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    bool currentSound() const { return _currentSound; }

private:
    bool _currentSound = false;
};

}  // namespace platform
