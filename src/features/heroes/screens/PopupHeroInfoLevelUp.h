#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/data/Hero.h"
#include "foundation/ui/MultiLevelPicker.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

class PanelHeroInfoLevelup;

/// Buys several levels of one hero at once: a slider and four step buttons pick how many, up to what the owned
/// magicite pays for; the popup shows the target level, the party-enhance steps crossed and the price.
class PopupHeroInfoLevelUp : public UIBase {
    COMPONENT(PopupHeroInfoLevelUp)
public:
    /// The panel is told whether the level-up went through, once the reply is in, if it is still there.
    static ParamRef MakeParam(int heroId, PanelHeroInfoLevelup* panel);
    /// How many levels from `level` the magicite `owned` pays for, each priced on its own. Heroes and the captain level
    /// on the same price table.
    static int AffordableLevels(int level, const BBNumber& owned);

    VIEW(engine::Image, _heroImage);
    VIEW(engine::Label, _heroName);
    VIEW(UIObjEnum, _objEnum);
    VIEW(engine::Label, _currLevel);
    VIEW(engine::Label, _nextLevel);
    VIEW(engine::Label, _unityText);
    VIEW(engine::Label, _levelValueText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Button, _downBtn);
    VIEW(engine::Button, _down10Btn);
    VIEW(engine::Button, _upBtn);
    VIEW(engine::Button, _up10Btn);
    VIEW(engine::CostButton, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_EVENT(OnSlider);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    Ref<Hero> hero() const;
    void BuildMax();
    void BuildText();
    void SetAmount(int amount);
    void OnConfirm();
    int maxLevel() const { return _picker.most(); }
    int amount() const { return _picker.amount(); }

private:
    int _heroId = 0;
    engine::Handle<PanelHeroInfoLevelup> _panelHeroInfoLevelup;
    foundation::MultiLevelPicker _picker;
    BBNumber _cost;
};

/// Says that every 20 levels of a hero raise the party-enhance step; its toggle hides it from then on.
class PopupHeroInfoPartyEnhanceNotice : public UIBase {
    COMPONENT(PopupHeroInfoPartyEnhanceNotice)
public:
    VIEW(engine::Toggle, _toggle);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    void onCreate() override;
};

}  // namespace features
