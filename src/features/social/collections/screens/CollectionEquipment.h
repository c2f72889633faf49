#pragma once
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/social/collections/data/CollectionBeans.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// What the tier groups of the equipment tab read: the collection rows of the part on show.
class IUIEquipmentInfo {
public:
    virtual ~IUIEquipmentInfo() = default;
    virtual const std::vector<Ref<CollectionEquipmentDataModel>>& CurrentEquipmentModelList() const = 0;
};

/// One equipment collection (a part, tier and rarity): its level, the pieces counted toward the next one, the stat
/// it raises, the level-up and the list of the pieces it counts.
class SlotCollectionEquipLevelUp : public engine::Component {
    COMPONENT(SlotCollectionEquipLevelUp)
public:
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Button, _infoBtn);
    VIEW(UIButtonUtil, _levelUpBtn);
    VIEW(engine::GameObject, _levelUpBtnUiEffect);
    VIEW(engine::Label, _rarityLevelText);
    VIEW(engine::Image, _statImage);
    VIEW(engine::Label, _statText);
    VIEW(engine::Gauge, _slider);
    VIEW(engine::Label, _sliderText);
    VIEW(engine::GameObject, _fxObj);

    void OnCreate();
    void Build(const Ref<CollectionEquipmentDataModel>& row);
    void BuildLevel();
    void BuildButton();
    void OnClickLevelUpBtn();
    void OnClickInfoBtn();
    Ref<PlayerEquipmentCollection> PlayerEquipmentCollection() const;
    bool canLevelUp() const { return _canLevelUp; }
    const Ref<CollectionEquipmentDataModel>& row() const { return _collectionEquipmentDataModel; }

private:
    void AfterLevelUp();
    Ref<CollectionEquipmentDataModel> _collectionEquipmentDataModel;
    bool _canLevelUp = false;
    bool _created = false;
};

/// One tier of the part on show: an entry for each rarity.
class CollectionGroupEquipmentSlot : public CustomSlotInterface {
    COMPONENT(CollectionGroupEquipmentSlot)
public:
    VIEW(engine::Label, _titleText);
    VIEW_LIST(SlotCollectionEquipLevelUp, _slotList);

    static ParamRef MakeParam(EquipPart part, int tier, IUIEquipmentInfo* source);
    void OnCreate() override;
    using CustomSlotInterface::OnActivate;
    void OnActivate(const UIParam& param) override;
    int tier() const { return _tier; }

private:
    EquipPart _equipPart = EquipPart::Weapon;
    int _tier = 0;
    IUIEquipmentInfo* _iUiEquipmentInfo = nullptr;
};

/// The equipment tab of the collection book: the collections of one part by tier, and what all of them add.
class UICollectionEquipment : public engine::Component,
                              public IUIEquipmentInfo,
                              public ParamSlotSource<CollectionGroupEquipmentSlot> {
    COMPONENT(UICollectionEquipment)
public:
    VIEW(engine::Toggle, _weaponToggle);
    VIEW(engine::Toggle, _armorToggle);
    VIEW(engine::Toggle, _accessoryToggle);
    VIEW(engine::GameObject, _weaponReddotObj);
    VIEW(engine::GameObject, _armorReddotObj);
    VIEW(engine::GameObject, _accessoryReddotObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(CollectionGroupEquipmentSlot, _tempSlot);
    VIEW(SlotStat, _atkStatType);
    VIEW(SlotStat, _defStatType);
    VIEW(SlotStat, _maxHpStatType);
    VIEW(engine::GameObject, _statFxObject);

    void OnCreate();
    void OnActivate();
    void OnDeactivate();
    void OnChangeEquipPart(EquipPart part, bool on);
    void BuildStat();
    void BuildReddot(EquipPart part);
    void BuildScroll(bool refresh = false);
    void AfterLevelUp(const foundation::MM::Args& args);
    const std::vector<Ref<CollectionEquipmentDataModel>>& CurrentEquipmentModelList() const override {
        return _currentEquipmentModelList;
    }
    EquipPart currentEquipPart() const { return _currentEquipPart; }

private:
    engine::Routine afterFrame();
    engine::Toggle& toggleOf(EquipPart part);
    engine::Dict<EquipPart, engine::GameObject*> _redDotDic;
    EquipPart _currentEquipPart = EquipPart::Weapon;
    std::vector<Ref<CollectionEquipmentDataModel>> _currentEquipmentModelList;
    engine::RoutineHandle _deferred;
};

/// One piece an equipment collection counts: its icon, the hero who wears it, its tier and element, owned or not.
class SlotCollectionEquip : public CustomSlotInterface {
    COMPONENT(SlotCollectionEquip)
public:
    VIEW(UITypeSetting, _ownUiTypeSetting);
    VIEW(SlotEquip, _slotEquip);
    VIEW(engine::Image, _heroImg);
    VIEW(engine::Image, _tierIcon);
    VIEW(engine::Image, _attributeIcon);

    static ParamRef MakeParam(const EquipmentData& data);
    using CustomSlotInterface::OnActivate;
    void OnActivate(const UIParam& param) override;
    bool owned() const { return _ownUiTypeSetting->currentId == 1; }

private:
    EquipmentData _equipmentData;
};

/// Every hero's piece of one part at one tier and rarity, the owned ones marked.
class PopupCollectionEquipInfo : public UIBase, public ParamSlotSource<SlotCollectionEquip> {
    COMPONENT(PopupCollectionEquipInfo)
public:
    VIEW(engine::Label, _descText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCollectionEquip, _tempSlot);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int tier, EquipRarity rarity, EquipPart part);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    int _tier = 1;
    EquipRarity _rarity = EquipRarity::Advanced;
    EquipPart _currentEquipPart = EquipPart::Weapon;
};

}  // namespace features
