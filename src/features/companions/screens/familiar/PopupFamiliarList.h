#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One familiar of the table in the list: its picture, grade mark, level and souls, and a red dot when its souls
/// pay for the next grade. A tap opens the familiar's page.
class SlotFamiliarList : public CustomSlotInterface {
    COMPONENT(SlotFamiliarList)
public:
    VIEW(UITypeSetting, _onOffTypeSetting);
    VIEW(UITypeSetting, _iconTypeSetting);
    VIEW(UITypeSetting, _viewTypeSetting);
    VIEW_OPTIONAL(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Image, _attributeImage);
    VIEW(ObjFamiliarGrade, _objFamiliarGrade);
    VIEW(engine::Label, _soulAmountText);
    /// One soul picture a familiar, by familiar id from 1.
    VIEW(UITypeSetting, _soulIconSetting);
    VIEW(engine::GameObject, _reddot);
    VIEW(engine::Button, _btn);

    static ParamRef makeParam(int familiarId, PartyType partyType);
    void OnCreate() override;
    /// Reads the parameters of `makeParam`.
    void OnActivate(const UIParam& param) override;
    void OnActivate(int familiarId, PartyType partyType);

private:
    int _familiarId = 0;
    PartyType partyType = PartyType::None;
    bool _isLive = false;
};

/// Every familiar of the table, owned or not, with the account-wide attack and health that all owned familiars
/// carry. Opened for the party being edited (or for none, which hides the equip button of the familiar page). Its
/// rows come from a pool of ten made ahead under the list.
class PopupFamiliarList : public UIBase, public ParamSlotSource<SlotFamiliarList> {
    COMPONENT(PopupFamiliarList)
public:
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Label, _atkText);
    VIEW(engine::Label, _hpText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotFamiliarList, _tempSlot);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _exchangeBtn);
    /// Opens the look screen of the familiar in use; shown only while one is in use.
    VIEW(engine::Button, _skinBtn);

    static ParamRef MakeParam(PartyType partyType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildScroll();
    void BuildValue();
    float atkValue = 0, hpValue = 0;
    /// Idle rows of the pool.
    int pooledRows() const { return _slotPool ? _slotPool->queueCount() : 0; }

private:
    PartyType partyType = PartyType::None;
};

/// The row of the new-look notice; it shows nothing of its own.
class SlotFamiliarNew : public engine::Component {
    COMPONENT(SlotFamiliarNew)
public:
    void onActivate(int familiarId) {}
};

/// The notice of a newly gained familiar look; nothing in the game opens it yet.
class PopupFamiliarNew : public UIBase {
    COMPONENT(PopupFamiliarNew)
public:
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _closeBtn);
    VIEW(SlotFamiliarNew, _newSlot);
    static ParamRef makeParam(int familiarId, int familiarGrade);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
