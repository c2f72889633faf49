#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The three transcend effects of a familiar at its last grade; each row raises its effect by one level for the
/// familiar's own souls.
class PopupFamiliarTranscend : public UIBase {
    COMPONENT(PopupFamiliarTranscend)
public:
    /// The base of one effect row: which familiar, which effect, at which level.
    class SlotTranscend : public engine::Component {
    public:
        virtual void OnCreate() {}
        virtual void OnActivate(int familiarId, int effId, int effLevel);
        virtual void OnDeactivate();

    protected:
        int _familiar_id = 0, _eff_id = 0, _eff_level = 0;
    };

    VIEW(engine::Button, _dimBtn);
    /// The souls of the familiar.
    VIEW(UIObjEnum, _uiObjEnum);
    VIEW_LIST(engine::GameObject, _slotFamiliarTranscendEffectList);

    static ParamRef MakeParam(int familiarId, int effect1, int effectLevel1, int effect2, int effectLevel2, int effect3,
                              int effectLevel3);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildSouls();

private:
    int _familiar_id = 0;
    std::vector<int> _effect_list, _effect_level_list;
};

class SlotFamiliarTranscendEffect : public PopupFamiliarTranscend::SlotTranscend {
    COMPONENT(SlotFamiliarTranscendEffect)
public:
    VIEW(engine::Image, _iconImg);
    VIEW(engine::Label, _titleTxt);
    VIEW(engine::Label, _effectTxt);
    VIEW(engine::Label, _amountBefore);
    VIEW(engine::Label, _amountAfter);
    VIEW(engine::Label, _levelTxt);
    VIEW(UIButtonUtil, _transcendBtn);
    /// The soul picture and the cost on the transcend button's face, which belongs to the button's own class.
    engine::Handle<engine::Image> _soulImg;
    engine::Handle<engine::Label> _costTxt;
    VIEW(UITypeSetting, _maxLevelSetting);

    void OnCreate() override;
    void OnActivate(int familiarId, int effId, int effLevel) override;
    void OnDeactivate() override;
    void OnClickTranscend();
    int level() const { return _eff_level; }
    int maxLevel() const { return _transcend_max_level; }

private:
    void Build();
    std::string valueText(int level) const;
    int _transcend_max_level = 0;
    bool _created = false;
};

}  // namespace features
