#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// One way to grow stronger after a lost boss fight: its icon and text and, for most, a tap that leads there.
class SlotDefeatTip : public engine::Component {
    COMPONENT(SlotDefeatTip)
public:
    /// Look 0 with the shortcut's arrow, look 1 without.
    VIEW(UITypeSetting, _slotType);
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _thisBtn);

    void OnCreate();
    void Build(features::DefeatTipManager::TipType tip);
    void OnClickThisBtn();
    features::DefeatTipManager::TipType tipType() const { return _tipType; }

private:
    features::DefeatTipManager::TipType _tipType = features::DefeatTipManager::TipType::Return;
};

/// The tips after a lost boss fight. Closing it remembers when, and whether to keep it away for a day.
class PopupDefeatTip : public UIBase {
    COMPONENT(PopupDefeatTip)
public:
    VIEW_LIST(SlotDefeatTip, _slotList);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Toggle, _notShowTodayToggle);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    /// The opening has played: the defeat's cover goes.
    void endAnimation();
    /// A tip's shortcut closes the popup without remembering anything.
    void closeForShortcut();

private:
    /// The defeat's cover waits for the end of this opening.
    bool _coverPending = false;
};
