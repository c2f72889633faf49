#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/screens/content/ContentShop.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/PooledSlotList.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One level of the guild war's pass: the free reward and the gold one, each with its state, claimed by a tap.
class SlotPassGVG : public CustomSlotInterface {
    COMPONENT(SlotPassGVG)
public:
    VIEW_OPTIONAL(UITypeSetting, _getRewardType);
    VIEW(engine::Label, _levelText);
    VIEW(SlotResultRewardBtn, _baseRewardSlot);
    VIEW(SlotResultRewardBtn, _goldRewardSlot);
    VIEW(engine::Button, _baseRewardBtn);
    VIEW(engine::Button, _goldRewardBtn);
    VIEW(UITypeSetting, _baseRewardType);
    VIEW(UITypeSetting, _goldRewardType);

    static ParamRef MakeParam(int level);
    /// Whether the tokens earned reach a level of the pass (never without a usable pass row).
    static bool Reached(int level);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildBase();
    void BuildBaseReward();
    void BuildGoldReward();
    void OnClickBaseRewardBtn();
    void OnClickGoldRewardBtn();
    void AfterBaseReward(const std::vector<foundation::ResultItemRef>& lines);
    void AfterGoldReward(const std::vector<foundation::ResultItemRef>& lines);
    int level() const { return _levelModel ? _levelModel->level : 0; }

private:
    Ref<PassGVGModel> _model;
    Ref<PassGVGLevelModel> _levelModel;
};

/// The guild war's pass: the level the tokens earned reach and the way to the next, the time left of the war, the
/// levels with their claims, the claim of all, and the purchase of the gold track.
class PageGVGPass : public UIBase {
    COMPONENT(PageGVGPass)
public:
    VIEW(engine::Button, _purchaseBtn);
    VIEW(engine::GameObject, _purchaseCompleteObj);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Gauge, _Slider);
    VIEW(engine::Label, _tokenText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotPassGVG, _tempSlot);
    VIEW(engine::Button, _allClearBtn);
    VIEW(engine::Button, _backBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildScore();
    void BuildScroll(bool refresh);
    void BuildRemainTimer();
    void OnTickRemainTimer();
    void OnCompleteRemainTimer();
    void OnClickPurchaseBtn();
    void OnClickAllClearBtn();
    void AfterAllClear(const std::vector<foundation::ResultItemRef>& lines);
    void AfterUpdate();
    /// The highest level the tokens reach, 0 without a pass record.
    static int ReachedLevel();
    int rowCount() const { return static_cast<int>(_scrollInterface.rows().size()); }
    /// Level rows made ahead, when the page is first made.
    static constexpr int RowsMadeAhead = 10;

private:
    Ref<PassGVGModel> _model;
    foundation::RemainTimer _remainTimer;
    PooledSlotList<SlotPassGVG> _scrollInterface;
    bool _subscribed = false;
};

/// One good of the guild war's shop, paid in the war's tokens: the tokens are tested before the purchases left.
class SlotGVGShop : public SlotContentShop {
    COMPONENT(SlotGVGShop)
public:
    static ParamRef MakeParam(const Ref<GVGShopModel>& row);
    /// The purchases made of the row, 0 without a record.
    int BuyCount() const { return _playerGVGShop ? _playerGVGShop->buy_count : 0; }
    static ContentShopGood GoodOf(const GVGShopModel& row);
    /// A pick box's purchase shows its first gained line, then tells the shop.
    void AfterPick(const std::vector<foundation::ResultItemRef>& lines) override;

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    std::vector<Check> Checks() const override { return {Check::Resource, Check::Count}; }
    bool IsAlreadyOwned() const override { return false; }
    ContentShop::Look StockLookOf() const override;
    /// The price keeps its colour; a short balance is said by the tap.
    bool TintsLack() const override { return false; }
    Route RouteOf() const override;
    BBNumber owned() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::GVGShopBuy; }

private:
    Ref<GVGShopModel> _shopModel;
    Ref<PlayerGVGShop> _playerGVGShop;
};

/// The guild war's shop: the tokens held, the war's end date and time left, and the goods.
class PageGVGShop : public PopupContentShop {
    COMPONENT(PageGVGShop)
public:
    VIEW(UIObjEnum, _enumObj);
    VIEW(engine::Label, _durationText);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;

protected:
    void BuildToken() override;
    std::vector<ParamRef> MakeScrollParamList() override;
    int64_t SeasonEnd() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::GVGShopBuy; }
    /// Draws at once, or on the war's page when the shop opened before it came.
    void Load() override;
    int RowsMadeAhead() const override { return 5; }
    /// The war's time left runs on behind the hidden shop; it only writes the shop's own text.
    bool StopsCountdownWhenHidden() const override { return false; }
};

/// The buy-several popup for a good of the guild war's shop: bounded by what is left of it (at most 100), priced
/// in the war's tokens; it asks no pick box's entry and shows the lines as they come.
class PopupMultiPayItemGVGState : public ContentShopPayState {
public:
    explicit PopupMultiPayItemGVGState(PopupMultiPayItem& o)
        : ContentShopPayState(o, static_cast<int>(PopupMultiPayItem::PayType::GVG)) {}
    static ParamRef MakeParam(int shopId);

protected:
    bool ReadGood(const ParamRef& param, ContentShopGood& good) override;
    bool Read(const ParamRef& param) override;
    std::string Title() const override;
    BBNumber Owned() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::GVGShopBuy; }
    bool AsksForPick() const override { return false; }
    bool MergesLines() const override { return false; }
};

/// The guild war's four-page presentation from the home screen: the shop, the pass, the war's shop and alchemy,
/// each page's confirm leading to its screen.
class PopupGVGPackage : public UIBase {
    COMPONENT(PopupGVGPackage)
public:
    static constexpr int PageCount = 4;
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Button, _leftBtn);
    VIEW(engine::Button, _rightBtn);
    VIEW(engine::Label, _numText);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef makeParam(std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void BuildText();
    void OnClickLeftBtn();
    void OnClickRightBtn();
    void OnClickConfirmBtn();
    int curIdx() const { return _curIdx; }

private:
    void ShowPage();
    int _curIdx = 0;
    std::function<void()> _closeCb;
};

}  // namespace features
