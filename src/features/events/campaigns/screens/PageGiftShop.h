#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/screens/SlotGiftShopResultReward.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One gift content's tab: its name, its off and on pictures and its red dot.
class SlotGiftShopTab : public engine::Component {
    COMPONENT(SlotGiftShopTab)
public:
    VIEW(engine::Image, off_TagIcon);
    VIEW(engine::Image, on_TagIcon);
    VIEW(engine::Label, tTagName);
    VIEW(engine::Toggle, tToggle);
    VIEW(engine::GameObject, Obj_Reddot);

    void OnCreate(const GiftContentsModel& row);
    /// Binds the tab to a content and to the group, with the listener as its only one.
    void Setup(const GiftContentsModel& row, engine::ToggleGroup* group, std::function<void(bool)> listener);
    void AddToggleListener(std::function<void(bool)> listener);
    void BindToggleGroup(engine::ToggleGroup* group);
    void SetSelected(bool selected);
    void SetToggleOn(bool on) { tToggle->setOn(on); }
    void SetReddot(bool visible) { Obj_Reddot->setActive(visible); }
    int ContentsId() const { return _contentsId; }
    std::string TagName() const { return tTagName->text(); }

private:
    int _contentsId = 0;
};

/// A product of the gift shop: its store entry's rewards, the gift points it adds, its price or free claim, and
/// how many may still be bought.
class SlotGiftShopReward : public CustomSlotInterface {
    COMPONENT(SlotGiftShopReward)
public:
    VIEW_LIST(SlotGiftShopResultReward, slotResultRewardRelationshipList);
    VIEW(engine::Label, Text_title);
    VIEW(engine::Label, Text_buyStage);
    VIEW(engine::Label, Text_buyCount);
    VIEW(engine::Label, Text_buyRenovate);
    VIEW(engine::Button, Btn_buy);
    VIEW(UITypeSetting, Btn_buy_Mode);

    static ParamRef MakeParam(const Ref<GiftShopProductModel>& product);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildInfo();
    bool IsSoldOut() const;
    /// How often the store entry may be bought; below 1 it never sells out.
    int Limit() const;
    int Purchased() const;
    std::string BuildTitle() const;
    std::string BuildBuyStage() const;
    int BuildBuyMode() const;
    std::string BuildBuyCount() const;
    std::string BuildBuyRenovate() const;
    static std::string GetRefreshTypeText(InappRefreshType type);
    /// A price in hundredths as the player pays it: whole amounts stay whole, any other shows its cents.
    static std::string PriceText(int hundredths);
    void OnClickBuyBtn();
    const Ref<GiftShopProductModel>& product() const { return _giftShopProductModel; }

private:
    Ref<GiftShopProductModel> _giftShopProductModel;
    Ref<ShopInAppModel> _shopInAppModel;
};

/// One point threshold on the bar: its reward, the points it needs, and its claim.
class SlotGiftShopAchieveRewardPoint : public engine::Component {
    COMPONENT(SlotGiftShopAchieveRewardPoint)
public:
    VIEW(SlotResultRewardBtn, _slotResultRewardBtn);
    VIEW(engine::Label, Text_achieveCount);
    VIEW(engine::GameObject, Obj_CanObtain);
    VIEW(engine::Button, Btn_Obtain);
    VIEW(engine::GameObject, Icon_Check);

    void OnCreate(std::function<void(int)> onClaim);
    void Build(int contentId, int slotId);
    void BuildInfo();
    void BuildState();
    void OnClickObtainBtn();

private:
    int _contentsId = 0, _slotId = 0;
    Ref<GiftAchieveRewardModel> _model;
    std::function<void(int)> _onClickAchieveAllClear;
};

/// The gift points bar: the points against the last threshold, each threshold's reward and claim, and the
/// repeat mark of a content whose thresholds run in cycles.
class SlotGiftShopAchieveReward : public engine::Component {
    COMPONENT(SlotGiftShopAchieveReward)
public:
    /// The view of the last threshold always stands for this slot.
    static constexpr int FinalSlotId = 7;
    VIEW(engine::Gauge, _slider);
    VIEW(engine::Label, Text_achieveExp);
    VIEW_LIST(SlotGiftShopAchieveRewardPoint, _rewardList);
    VIEW(SlotGiftShopAchieveRewardPoint, _lastReward);
    VIEW(engine::GameObject, recycle);

    void OnCreate(std::function<void()> refreshCb);
    void Build(int contentId);
    void BuildSlot();
    void OnClickAchieveAllClear(int contentId);

private:
    int _contentsId = 0;
    std::function<void()> _refreshCb;
};

/// The gift shop: a tab per open gift content, its banner and time left, its products, its points bar, and the
/// ways to its exchange shop, its rules and the mailbox.
class PageGiftShop : public UIBase, public ParamSlotSource<SlotGiftShopReward> {
    COMPONENT(PageGiftShop)
public:
    VIEW(engine::Label, Text_Title);
    VIEW(engine::Label, Text_CountdownTime);
    VIEW(engine::Image, Img_Title);
    VIEW(engine::Image, Icon_achieveExp);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, Btn_exchange);
    VIEW(engine::Button, _ruleBtn);
    VIEW(engine::Button, _mailBtn);
    VIEW(engine::GameObject, Obj_Reddot);
    VIEW(engine::GameObject, TagContent);
    VIEW(engine::ToggleGroup, TagContent_Group);
    VIEW(SlotGiftShopTab, slotGiftShopTab);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGiftShopReward, tSlotGiftShopReward);
    VIEW(SlotGiftShopAchieveReward, tSlotGiftShopAchieveReward);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    /// The open contents as their tabs stand, highest order first.
    static std::vector<Ref<GiftContentsModel>> TabContents();
    /// False when no content is open: the page has then closed itself.
    bool RefreshGiftShopTabs();
    void OnChangeGiftShopTab(int tabIndex, bool isOn);
    void RequestGiftShopEntry();
    void RequestGiftShopPage(int contentId);
    void BuildGiftShopRewardScroll(int contentId);
    void BuildTabReddot();
    void BuildMailReddot();
    void RefreshExchangeBtn(int contentId);
    void RefreshCountdownTimer(int contentId);
    static int64_t GetCountdownEndTime(int contentId);
    void OnTickCountdownTimer();
    void OnCompleteCountdownTimer();
    void RefreshAfterGiftShopPurchase();
    void RefreshAchieveReward();
    void OnClickExchange();
    void OnClickRule();
    void OnClickMail();
    int currentContentsId() const { return _currentContentsId; }
    const std::vector<SlotGiftShopTab*>& tabs() const { return _giftShopTabList; }

private:
    std::vector<SlotGiftShopTab*> _giftShopTabList;
    int _currentContentsId = 0;
    foundation::RemainTimer _countdownTimer;
    bool _subscribed = false;
};

}  // namespace features
