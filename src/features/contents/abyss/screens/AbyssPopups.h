#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/shop/screens/content/ContentShop.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The season chest of a roll-back: what it holds, why the floor went back, and the claim.
class PopupAbyssRollbackClaim : public UIBase, public LoopScrollSource<SlotShopInAppItemInfo> {
    COMPONENT(PopupAbyssRollbackClaim)
public:
    VIEW(engine::RecyclingList, _itemScroll);
    VIEW(SlotShopInAppItemInfo, tSlotShopItemList);
    VIEW(engine::Button, _claimBtn);
    VIEW(engine::GameObject, mask);
    VIEW(engine::Label, Text_pointOut);
    VIEW(engine::Label, Text_btn);
    VIEW(engine::Label, _desText);
    VIEW_OPTIONAL(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build();
    void OnClickClaim();
    /// The chest's rows: tickets, black cash, abyss stones, then each random resource with a count.
    static std::vector<Ref<ShopInAppProductItemModel>> RewardRows(const PlayerAbyssRollbackReward* chest);
    int rowCount() const { return static_cast<int>(_rows.size()); }

    // The list's rows come from a pool of ten made with the popup.
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    void BuildRewardList();
    void BuildClaimState();
    void BuildDesText();
    void AfterClaimSuccess(const std::vector<foundation::ResultItemRef>& lines);
    void AfterClaimFail();
    std::vector<Ref<ShopInAppProductItemModel>> _rows;
};

/// One good of the abyss shop.
class SlotAbyssTokenShop : public SlotContentShop {
    COMPONENT(SlotAbyssTokenShop)
public:
    static ParamRef MakeParam(const Ref<AbyssShopModel>& row, int buyCount);
    Ref<AbyssShopModel> model() const { return _abyssShopModel; }

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    std::vector<Check> Checks() const override { return {Check::Skin, Check::Count, Check::Resource}; }
    Route RouteOf() const override;
    /// Premium cash, black cash and abyss stones are checked; a good priced in anything else always passes.
    bool ChecksCost(foundation::ResultItemTarget cost) const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::AbyssShopBuy; }

private:
    Ref<AbyssShopModel> _abyssShopModel;
};

/// The abyss shop: season goods for premium cash, black cash and abyss stones, with the season's time left.
class PopupAbyssTokenShop : public PopupContentShop {
    COMPONENT(PopupAbyssTokenShop)
public:
    VIEW(UIObjEnum, _tokenUIObjEnum);
    VIEW(UIObjEnum, _tokenUIObjEnum2);
    VIEW(UIObjEnum, _tokenUIObjEnum3);
    void onCreate() override;
    static std::vector<ParamRef> ListOf();

protected:
    void BuildToken() override;
    std::vector<ParamRef> MakeScrollParamList() override { return ListOf(); }
    int64_t SeasonEnd() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::AbyssShopBuy; }
    void Load() override;
};

/// The buy-several popup for a good of the abyss shop.
class PopupMultiPayItemAbyssState : public ContentShopPayState {
public:
    explicit PopupMultiPayItemAbyssState(PopupMultiPayItem& o)
        : ContentShopPayState(o, static_cast<int>(PopupMultiPayItem::PayType::Abyss)) {}
    static ParamRef MakeParam(int shopId);

protected:
    bool ReadGood(const ParamRef& param, ContentShopGood& good) override;
    std::string Title() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::AbyssShopBuy; }
    /// A chosen hero or piece of gear shows in its own popup.
    BoughtShown ShownIn() const override { return BoughtShown::ByFirstLine; }
};

/// The abyss shop's good as the shared shop sees it.
ContentShopGood AbyssShopGood(const AbyssShopModel& row);

}  // namespace features
