#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/gear/screens/PageAlchemy.h"
#include "features/rewards/data/RandomItemTables.h"
#include "features/rewards/screens/boxes/PopupResultItemHeroSelect.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/SlotPool.h"

namespace features {

/// One piece just obtained: new, or turned into crest orbs because the player had it. Closing it runs the caller's
/// callback, so a chain of pieces advances one popup per close.
class PopupResultItemEquipReward : public UIBase {
    COMPONENT(PopupResultItemEquipReward)
public:
    VIEW(SlotAlchemyEquipList, _slotEquip);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _closeBtn);
    /// The piece is kept as the reward line holds it, a bean, so that the reward popups of the screen floor open
    /// this one with the line's own view.
    static ParamRef MakeParam(const Ref<EquipmentView>& view, std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;

private:
    std::function<void()> _closeCb;
};

/// A choosable piece: its icon, its hero, whether the player owns it and whether it is selected.
class SlotResultItemEquipSelect : public CustomSlotInterface {
    COMPONENT(SlotResultItemEquipSelect)
public:
    using ClickCb = std::function<void(int, const EquipmentData&)>;
    VIEW(SlotEquip, _slotEquip);
    VIEW(engine::Image, _heroImage);
    VIEW(engine::GameObject, _ownObj);
    VIEW(engine::GameObject, _selectObj);
    VIEW(engine::Button, _thisBtn);
    static ParamRef MakeParam(const EquipmentData& data, ClickCb clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override { _selectObj->setActive(isSelect); }
    const EquipmentData& equipmentData() const { return _equipmentData; }

private:
    EquipmentData _equipmentData;
    ClickCb _clickCb;
};

/// The pieces a choose-one equipment box offers, filtered by hero element and role; the chosen equipment id goes
/// to the caller.
class PopupResultItemEquipSelect : public PopupResultItemChoice, public LoopScrollSource<SlotResultItemEquipSelect> {
    COMPONENT(PopupResultItemEquipSelect)
public:
    VIEW(SlotResultItemEquipSelect, _tempSlot);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void CompleteFilter() override;
    const std::vector<EquipmentData>& shown() const { return _shown; }
    const EquipmentData& selected() const { return _currentEquipmentData; }
    void OnClickSelect() override;
    void OnTapRow(int index, const EquipmentData& data);
    /// The rows: ten made from the template when the popup is made, more as the list needs them.
    void fillSlot(engine::GameObject& slot, int index) override;
    void selectSlot(engine::GameObject& slot, bool selected) override;

private:
    void BuildList();
    EquipmentData _currentEquipmentData;
    std::vector<EquipmentData> _equipmentList, _shown;
};

/// One hero's chance of one part's piece in a random equipment box.
class SlotEquipmentRateList : public CustomSlotInterface {
    COMPONENT(SlotEquipmentRateList)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _probText);
    using CustomSlotInterface::OnActivate;
    void OnActivate(int heroId, int part, int tier, float prob);
    float prob() const { return _prob; }

private:
    int _id = 0, _equipPart = 0, _tier = 0;
    float _prob = 0;
};

/// The odds of a random equipment box: each part's share and, under it, every hero's chance.
class PopupResultItemRateEquipment : public UIBase {
    COMPONENT(PopupResultItemRateEquipment)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _weaponProbText);
    VIEW(engine::Label, _armorProbText);
    VIEW(engine::Label, _accessoryProbText);
    VIEW(engine::GameObject, _weaponSection);
    VIEW(engine::GameObject, _armorSection);
    VIEW(engine::GameObject, _accessorySection);
    VIEW(engine::GameObject, _weaponSlotTr);
    VIEW(engine::GameObject, _armorSlotTr);
    VIEW(engine::GameObject, _accessorySlotTr);
    VIEW(SlotEquipmentRateList, _tempEquipSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    static ParamRef MakeParam(foundation::ResultItemTarget target, int rewardId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    int tier() const { return _tier; }
    const std::vector<SlotEquipmentRateList*>& lines(int part) const {
        return part == 1 ? _weaponList : part == 2 ? _armorList : _accessoryList;
    }

private:
    int _rewardId = 0, _tier = 4;
    Ref<RandomEquipConditionModel> _equipCondition;
    /// The lines in use in each part's section, and each section's line pool.
    std::vector<SlotEquipmentRateList*> _weaponList, _armorList, _accessoryList;
    std::unique_ptr<SlotPool<SlotEquipmentRateList>> _weaponPool, _armorPool, _accessoryPool;
    /// The list and pool of a part number, 1 to 3.
    std::vector<SlotEquipmentRateList*>* listOf(int part);
    SlotPool<SlotEquipmentRateList>* poolOf(int part) const;
};

}  // namespace features
