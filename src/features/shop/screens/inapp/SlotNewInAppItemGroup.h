#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "features/shop/data/InAppTables.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "features/shop/screens/inapp/SlotShopInAppPackageVer3.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"

namespace features {

using foundation::RemainTimer;
using ShopInAppList = std::vector<Ref<ShopInAppModel>>;

/// The period line of a group: the premium days left, a limited offer's countdown, or its end.
class InAppGroupPeriod {
public:
    void build(engine::Label& text, RemainTimer& timer, const Ref<ShopInAppModel>& first,
               const Ref<ShopInAppProductModel>& product);
    static void tick(engine::Label& text, const RemainTimer& timer, const Ref<ShopInAppProductModel>& product);
};

/// One group of catalogue entries on the cash tab: a title, a sale badge, a period line, and a tile per entry.
class SlotNewInAppItemGroup : public CustomSlotInterface {
    COMPONENT(SlotNewInAppItemGroup)
public:
    VIEW(SlotShopInApp, _tempSlot);
    VIEW(engine::GameObject, _gridTr);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _periodText);
    VIEW(engine::GameObject, _saleObj);

    static ParamRef MakeParam(const ShopInAppList& list);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Refresh() override;
    void Clear() override;
    void BuildInApp();
    void BuildList();
    void BuildPeriodTime();
    void OnTickPeriodTimer();
    const std::vector<SlotShopInApp*>& slots() const { return _slotList; }

private:
    void ClearList();
    RemainTimer _periodTimer;
    std::unique_ptr<SlotPool<SlotShopInApp>> _slotPool;
    std::vector<SlotShopInApp*> _slotList;
    ShopInAppList _shopInAppModelList;
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
};

/// The same group with a package slot per entry, for the package panels of the event shops.
class SlotNewPackageGroup : public CustomSlotInterface {
    COMPONENT(SlotNewPackageGroup)
public:
    VIEW(SlotShopInAppPackageVer3, _tempSlot1);
    VIEW(engine::GameObject, _gridTr);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _periodText);
    VIEW(engine::GameObject, _saleObj);

    static ParamRef MakeParam(const ShopInAppList& list);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Clear() override;

private:
    RemainTimer _periodTimer;
    std::unique_ptr<SlotPool<SlotShopInAppPackageVer3>> _package1SlotPool;
    std::vector<SlotShopInAppPackageVer3*> _slotList1;
    ShopInAppList _shopInAppModelList;
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
};

/// The parameters of one package slot of a package group.
class SlotNewShopInAppPackage1 {
public:
    static ParamRef MakeParam(int shopInAppModelId);
};

}  // namespace features
