#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Toggle.h"
#include "features/shop/data/InAppTables.h"
#include "features/shop/screens/inapp/SlotNewInAppItemGroup.h"
#include "features/shop/screens/inapp/SlotShopInAppPackageVer3.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The short parameters of the in-app shop page: the tab alone.
class PageNewShopInApp {
public:
    static ParamRef MakeParam(ShopInAppType shopType);
};

/// The package, special and limited tabs: a package slot per listed entry, the buyable ones first.
class PanelShopInAppPackageVer3 : public engine::Component {
    COMPONENT(PanelShopInAppPackageVer3)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotShopInAppPackageVer3, _tempSlot);

    void OnCreate();
    void OnActivate(ShopInAppType shopType);
    void Build();
    void Refresh();
    void OnDeactivate();
    /// The entries of a tab as the panel lists them.
    static ShopInAppList ListedEntries(ShopInAppType shopType);
    const ShopInAppList& entries() const { return _entries; }

private:
    ShopInAppType _shopType = ShopInAppType::NONE;
    ShopInAppList _entries;
    PooledSlots<SlotShopInAppPackageVer3> _scrollInterface;
};

/// The cash tab: one group slot per catalogue group, in ascending group id.
class PanelShopInAppCashVer3 : public engine::Component {
    COMPONENT(PanelShopInAppCashVer3)
public:
    VIEW(engine::ScrollView, _scroll);
    VIEW(SlotNewInAppItemGroup, _tempSlot);

    void OnCreate();
    void OnActivate();
    void BuildScroll();
    void ClearSlot();
    void Refresh();
    void OnDeactivate();

private:
    std::unique_ptr<SlotPool<SlotNewInAppItemGroup>> _slotPool;
    std::vector<SlotNewInAppItemGroup*> _slotList;
};

/// The in-app shop: the catalogue's entries of one shop page at a time under tabs, the purchase-token, cash and
/// mileage balances, and the way to the mileage shop.
class PageShopInAppVer3 : public UIBase {
    COMPONENT(PageShopInAppVer3)
public:
    VIEW(engine::Button, _mileageShopBtn);
    VIEW(UIObjEnum, _purchaseTokenEnum);
    VIEW(UIObjEnum, _cashEnum);
    VIEW(UIObjEnum, _mileageEnum);
    VIEW_MAP(ShopInAppType, engine::Toggle, _toggleDic);
    VIEW(PanelShopInAppPackageVer3, _packagePanel);
    VIEW(PanelShopInAppCashVer3, _cashPanel);
    VIEW(engine::Button, _backBtn);

    static ParamRef MakeParam(int shopInAppType, int defaultSelectId, std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void OnToggle(bool isOn, ShopInAppType shopType);
    ShopInAppType shopType() const { return _shopType; }

private:
    engine::Routine PurchasePopupRoutine(int id);
    void BuildPurchaseToken();
    void BuildCash();
    void BuildMileage();
    ShopInAppType _shopType = ShopInAppType::NONE;
    int _defaultSelectId = -1;
    std::function<void()> _closeCb;
};

}  // namespace features
