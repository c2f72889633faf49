#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/shop/data/InAppTables.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A list of rewards under a title, in two uses. With "mode" = "tower_back" it is the endless tower's roll-back
/// reward: the cash and stars of last season's league, which must be claimed before the popup closes. Otherwise it
/// lists the spending campaign's daily prize, with the claim button and description hidden.
class PopupMoneyInfo : public UIBase {
    COMPONENT(PopupMoneyInfo)
public:
    static constexpr const char* MODE_TOWER_BACK = "tower_back";
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _claimBtn);
    VIEW_OPTIONAL(engine::Label, _claimBtnText);
    VIEW(engine::Button, Btn_Back);
    VIEW(engine::RecyclingList, _itemScroll);
    VIEW_OPTIONAL(SlotShopInAppItemInfo, tSlotShopItemList);

    static ParamRef MakeTowerBackParam();
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build();
    void OnClickClaimBtn();
    bool isTowerBack() const { return _towerBack; }
    const std::vector<Ref<ShopInAppProductItemModel>>& items() const { return _items; }

private:
    PooledSlots<SlotShopInAppItemInfo> _scrollInterface;
    void BuildTowerBack();
    void ShowTitle(const std::string& title);
    /// The lines shown, each a product's reward line (name and amount beside the reward), none as a bonus.
    std::vector<Ref<ShopInAppProductItemModel>> _items;
    bool _towerBack = false;
    /// The popup's own title in its header.
    engine::Label* _headerTitle = nullptr;
};

}  // namespace features
