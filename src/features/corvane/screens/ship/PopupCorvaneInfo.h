#pragma once
#include <functional>
#include <vector>

#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One ship of the ship list.
class SlotCorvaneThumbnail : public CustomSlotInterface {
    COMPONENT(SlotCorvaneThumbnail)
public:
    ENUM_NESTED(TypeSetting, int, Base = 0, Equipped = 1, NonHave = 2)
    using Click = std::function<void(int index, int corvaneId)>;
    VIEW(engine::Looks, _typeSetting);
    VIEW(engine::Image, _corvaneImage);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _selectObj);
    static ParamRef MakeParam(int corvaneId, Click cb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override { _selectObj->setActive(isSelect); }
    int corvaneId() const { return _corvaneId; }

private:
    int _corvaneId = 0;
    Click _onClickAction;
};

/// The ships: one looked at in detail, the list of released ships, the total of the owned ships' effects and the
/// change of the flown ship.
class PopupCorvaneInfo : public UIBase, public ParamSlotSource<SlotCorvaneThumbnail> {
    COMPONENT(PopupCorvaneInfo)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _conditionText);
    VIEW(engine::Label, _effectText);
    VIEW(engine::Label, _totalEffectText);
    VIEW(engine::Image, _corvaneImage);
    VIEW(engine::Looks, _haveTypeSetting);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCorvaneThumbnail, _tempSlot);
    VIEW(engine::Button, _changeBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    /// The list keeps this many thumbnails ready from the start.
    static constexpr int kReadySlots = 5;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void fillSlot(engine::GameObject& slot, int index) override;
    void OnClickSlot(int index, int corvaneId);
    void OnClickChange();
    int currentCorvane() const { return _currentCorvane; }
    const std::vector<int>& listed() const { return _listed; }

private:
    void BuildCurrent();
    void BuildList(bool first);
    void BuildTotal();
    int _currentCorvane = 0, _selected = 0;
    std::vector<int> _listed;
};

/// The static explanations of a hero's ship status and of the ship attack.
class PopupHeroInfoCorvaneStatus : public UIBase {
    COMPONENT(PopupHeroInfoCorvaneStatus)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

class PopupToastInfoCorvaneAtk : public UIBase {
    COMPONENT(PopupToastInfoCorvaneAtk)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

}  // namespace features
