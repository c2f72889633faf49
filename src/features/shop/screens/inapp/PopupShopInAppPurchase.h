#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/shop/data/InAppTables.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// What a premium-currency pack gives and costs before the player buys it; the buy button is the caller's.
class PopupShopInAppPurchaseDia : public UIBase {
    COMPONENT(PopupShopInAppPurchaseDia)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Label, _priceText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _mileageText);
    VIEW(engine::Label, _infoText);
    VIEW(engine::Button, _buyBtn);

    static ParamRef MakeParam(int shopInAppModelId, std::function<void()> buyCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    std::function<void()> _buyCb;
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
};

/// What any other product gives (its items, a premium product's daily items, a pass's gold track) and costs; the
/// buy button is the caller's and looks disabled, still answering, once the entry is sold out.
class PopupShopInAppPurchasePackage : public UIBase {
    COMPONENT(PopupShopInAppPurchasePackage)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Label, _priceText);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::Label, _mileageText);
    VIEW(engine::Label, _descText);
    VIEW_OPTIONAL(engine::Label, _descNewText);
    VIEW(engine::RecyclingList, _itemScroll);
    VIEW_OPTIONAL(SlotShopInAppItemInfo, _tempItemSlot);

    static ParamRef MakeParam(int shopInAppModelId, std::function<void()> buyCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    struct Line {
        Ref<ShopInAppProductItemModel> item;
        int bonus = 0;
    };
    /// The lines the popup lists for an entry.
    static std::vector<Line> LinesOf(const ShopInAppModel& entry, const ShopInAppProductModel& product);
    const std::vector<Line>& lines() const { return _lines; }

private:
    PooledSlots<SlotShopInAppItemInfo> _scrollInterface;
    void buildHeader(bool itemView);
    std::function<void()> _buyCb;
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
    std::vector<Line> _lines;
};

}  // namespace features
