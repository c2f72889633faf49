#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "foundation/core/BBNumber.h"
#include "foundation/ui/MultiLevelPicker.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// Several levels of one familiar in one request: from one to the most the magicite held pays for without
/// passing the familiar's cap, with the levels before and after and the total price.
class PopupFamiliarEnchant : public UIBase {
    COMPONENT(PopupFamiliarEnchant)
public:
    /// The player's familiar magicite.
    VIEW(UIObjEnum, _objEnum);
    VIEW(engine::Label, _currLevel);
    VIEW(engine::Label, _nextLevel);
    VIEW(engine::Label, _levelValueText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Button, _downBtn);
    VIEW(engine::Button, _downMinBtn);
    VIEW(engine::Button, _upBtn);
    VIEW(engine::Button, _upMaxBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::CostButton, _confirmBtn);
    VIEW_EVENT(OnSlider);

    static ParamRef MakeParam(int familiarId);
    /// The most levels that `magicite` pays for from `level` without passing `maxLevel`; a level whose cost is -1
    /// (no further level) ends the count before it.
    static int FindMaxAmount(int level, int maxLevel, const BBNumber& magicite);
    static BBNumber TotalCost(int level, int amount);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void SetAmount(int amount);
    void BuildText();
    void OnConfirm();
    int amount() const { return _picker.amount(); }

private:
    int _familiarId = 0;
    int _maxLevel = 0;
    int _level = 0;
    foundation::MultiLevelPicker _picker;
    BBNumber _cost;
};

}  // namespace features
