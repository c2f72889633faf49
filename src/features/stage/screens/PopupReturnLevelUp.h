#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"

/// The level the player reached with a stage boss win, and the boss's essence and magicite. Closing it, by its
/// button or by the back key, runs the caller's close action once: the game goes back to its endless stages.
class PopupReturnLevelUp : public UIBase {
    COMPONENT(PopupReturnLevelUp)
public:
    VIEW(engine::Label, _beforeLevelText);
    VIEW(engine::Label, _afterLevelText);
    VIEW(engine::RewardSlot, _essenceSlot);
    VIEW(engine::RewardSlot, _magiciteSlot);
    VIEW(engine::Button, _btn);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(std::function<void()> closeCb, const std::vector<foundation::ResultItemRef>& rewards);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void onDeactivate() override;

private:
    /// The close action, taken out when it runs so that a second close does nothing.
    void runClose();
    std::function<void()> _closeCb;
};
