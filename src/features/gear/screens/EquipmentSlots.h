#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The icon of one piece in its rarity's frame, with the mark of a piece just won.
class SlotEquip : public CustomSlotInterface {
    COMPONENT(SlotEquip)
public:
    VIEW(engine::Image, _equipmentIcon);
    VIEW(engine::GameObject, _newObj);
    VIEW(UITypeSetting, _rarityTypeSetting);
    static ParamRef MakeParam(const EquipmentData& data, bool isNew);
    void OnCreate() override;
    using CustomSlotInterface::OnActivate;
    void OnActivate(const UIParam& param) override;
    void Show(const EquipmentData& data, bool isNew);
    EquipmentData _equipmentData;
};

/// One piece of a list: its icon, owned or not, and whether the hero wears it. A tap opens its details.
class SlotEquipList : public CustomSlotInterface {
    COMPONENT(SlotEquipList)
public:
    VIEW(SlotEquip, _equipmentSlot);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::GameObject, _selectedObj);
    void OnCreate() override;
    using CustomSlotInterface::OnActivate;
    void OnActivate(const EquipmentData& data, bool isMount);
    void SetMountActive(bool on) { _selectedObj->setActive(on); }
    void OnClickThisBtn();
    PlayerEquipmentRef _playerEquipment;
    EquipmentData _equipmentData;
};

/// The piece a hero wears on one part, or the empty look.
class SlotEquipMount : public engine::Component {
    COMPONENT(SlotEquipMount)
public:
    VIEW(SlotEquip, _equipmentSlot);
    VIEW(engine::GameObject, _emptySlot);
    VIEW(engine::GameObject, _mountObj);
    VIEW(engine::Image, _tierImage);
    void OnActivate(const PlayerEquipmentRef& piece);
    void BuildEmpty();
    PlayerEquipmentRef playerEquipment;
    EquipmentData equipmentData;
};

/// One crest slot of a piece: closed, open and empty, rolled, or rolled and locked; its button locks it.
class SlotEquipInfoCrest : public engine::Component {
    COMPONENT(SlotEquipInfoCrest)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(SlotStat, _statSlot);
    VIEW(engine::Button, _lockBtn);
    VIEW(engine::GameObject, _crestEffect);
    void OnCreate(int idx);
    void OnActivate(const EquipmentData& data, bool isViewOnly);
    void SetAfterCrestTypeSetting(bool isOpening);
    void EffectAfterCrest();
    void OnClickLockBtn();
    void AfterLock();
    int idx() const { return _idx; }

private:
    EquipmentData _equipmentData;
    Ref<EquipmentDataModel> _dataModel;
    PlayerEquipmentCrest _crest;
    int _idx = 0;
};

/// Everything about one piece: icon, name, rarity and tier, its stats and its crest slots.
class SlotEquipInfo : public engine::Component {
    COMPONENT(SlotEquipInfo)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Image, _equipmentImage);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _rarityText);
    VIEW(engine::Label, _tierText);
    VIEW(SlotStat, _mainStatSlot);
    VIEW(SlotStat, _subStatSlot1);
    VIEW(SlotStat, _subStatSlot2);
    VIEW_LIST(SlotEquipInfoCrest, _crestSlotList);
    VIEW(engine::GameObject, _crestEffect);
    void OnCreate();
    void OnActivate(const EquipmentData& data, bool isViewOnly);
    void SetAfterCrestSlot(bool isOpening);
};

/// One crest stat and the range it rolls in.
class SlotEquipCrestRate : public CustomSlotInterface {
    COMPONENT(SlotEquipCrestRate)
public:
    VIEW(engine::Label, _statText);
    VIEW(engine::Label, _valueText);
    using CustomSlotInterface::OnActivate;
    void OnActivate(StatType stat, float min, float max);
};

/// The range of every crest stat of equipment.
class PopupEquipCrestRate : public UIBase {
    COMPONENT(PopupEquipCrestRate)
public:
    VIEW(SlotEquipCrestRate, _tempSlot);
    VIEW(engine::GameObject, _slotParent);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;

protected:
    /// The ranges the lines show; the emblem's popup shows its own.
    virtual const Dict<StatType, CrestRangeData>& ranges() const { return EquipmentDataSet::GetCrestRangeDataDic(); }
    std::unique_ptr<SlotPool<SlotEquipCrestRate>> _slotPool;
};

/// A piece's details as a toast, read only.
class PopupToastInfoEquip : public UIBase {
    COMPONENT(PopupToastInfoEquip)
public:
    VIEW(SlotEquipInfo, _slotEquipInfo);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(const EquipmentData& data);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// A label inside another class's node (a button's face), which views cannot reach; none when it is missing.
engine::Label* faceLabel(engine::GameObject& root, std::string_view name);

/// A ratio as players read it: times 100, digits grouped, at most two decimals, then "%".
std::string GearPercent(float fraction);

}  // namespace features
