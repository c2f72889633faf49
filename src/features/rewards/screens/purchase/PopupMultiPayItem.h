#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

class PopupMultiPayItem;
using RewardLinesCallback = std::function<void(const std::vector<foundation::ResultItemRef>&)>;

/// How one kind of purchase fills the buy-several popup: what is sold, how many at most, what it costs and which
/// request buys it.
class PopupMultiPayItemState : public foundation::FSMStateOf<const ParamRef&> {
public:
    /// A state is registered under its pay type.
    PopupMultiPayItemState(PopupMultiPayItem& outer, int payType) : outer(outer) { state = payType; }
    /// Every state reads its own keys first, then runs this.
    void OnBegin(const ParamRef& param) override;
    virtual void BuildResultItem() = 0;
    virtual void BuildSlider() = 0;
    virtual void BuildEnum() = 0;
    virtual void BuildCost() = 0;
    virtual void OnClickBuy() = 0;
    PopupMultiPayItem& outer;
};

/// Buys several units of one shop row at once, or uses several units of a storehouse box: the reward, a count,
/// what the player holds of the paying currency and the total price. What is sold decides the state.
class PopupMultiPayItem : public UIBase {
    COMPONENT(PopupMultiPayItem)
public:
    ENUM_NESTED(PayType, int, NONE = 0, Token = 1, HolidayEvent = 2, GVG = 3, EventSeasonal = 4, EventDungeon = 5,
                EventShort = 6, TowerInfinite = 7, Abyss = 8, Farm = 9, StorehousePick = 10, GiftShop = 11, Common = 12)
    static constexpr int SLIDER_MAX_VALUE = 100;
    static constexpr int CLOSE_WAIT_MAX_FRAME = 120;

    VIEW(engine::Label, _titleText);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Label, _rewardName);
    VIEW(engine::Label, _countText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Button, _downBtn);
    VIEW(engine::Button, _upBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::CostButton, _buyBtn);
    VIEW(UIObjEnum, _costEnumObj);
    VIEW(engine::Label, Text_EnumName);
    VIEW_EVENT(OnChangeSlider);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickDownBtn();
    void OnClickUpBtn();
    void OnClickBuyBtn();
    void SetSelectedPickId(int pickId);
    void CloseThenInvoke(std::function<void()> action) { closeThen(std::move(action), UI::Type::NONE); }
    std::optional<engine::RoutineHandle> closeThen(std::function<void()> action, UI::Type waitFor) {
        return CloseThen(type, std::move(action), waitFor);
    }
    /// Closes that popup, then runs the action from a routine on the start scene's host, which outlives it: once
    /// it has gone, and once the screen waited for is up (each wait at most CLOSE_WAIT_MAX_FRAME frames). Without
    /// that host the action runs at once.
    static std::optional<engine::RoutineHandle> CloseThen(UI::Type self, std::function<void()> action,
                                                          UI::Type waitFor);
    /// The reward slot and its name: one unit of what is sold or used.
    void ShowReward(foundation::ResultItemTarget target, int id, const BBNumber& amount, const std::string& name);
    /// The slider's range and value 1, with the count text. A maximum below 1 leaves the slider at 1 and shows
    /// the player that nothing can be bought. Whatever the shop's rule, a reward the player can own once (a look,
    /// a hero skin, a ship) is offered once, and not at all while it is owned.
    void SetSliderRange(int max);
    void BuildCountText();
    void SetPrice(const std::string& text, bool lacking);
    /// The frame's title and the button's word: a purchase or a use.
    void SetPurchase(bool purchase);

    int currentCount() const { return _currentCount; }
    int maxCount() const { return _maxCount; }
    PopupMultiPayItemState* currentState() const { return _fsmSystem.currentState.get(); }
    int _currentCount = 0;
    int _maxCount = 0;

private:
    /// Whether the reward shown is one the player owns already and can own only once.
    bool ownsRewardAlready() const;
    foundation::FSMSystem<PayType, PopupMultiPayItemState> _fsmSystem;
    std::string _buyWord;  // what the buy button says
    foundation::ResultItemTarget _rewardTarget = foundation::ResultItemTarget::None;
    int _rewardId = 0;
};

/// A purchase the caller sets up whole: title, reward, paying currency, unit cost, limit, how to read what the
/// player holds and how to buy.
class PopupMultiPayItemCommonState : public PopupMultiPayItemState {
public:
    using ResourceFunc = std::function<int64_t()>;
    using BuyAction = std::function<void(int count, RewardLinesCallback done)>;
    explicit PopupMultiPayItemCommonState(PopupMultiPayItem& o) : PopupMultiPayItemState(o, 12) {}
    static ParamRef MakeParam(const std::string& title, foundation::ResultItemTarget rewardTarget, int rewardId,
                              int rewardValue, foundation::ResultItemTarget costTarget, int costId, int64_t costPerUnit,
                              int maxCount, ResourceFunc getResourceFunc, BuyAction buyAction, int pickId);
    void OnBegin(const ParamRef& param) override;
    void BuildResultItem() override;
    void BuildSlider() override;
    void BuildEnum() override;
    void BuildCost() override;
    void OnClickBuy() override;
    void AfterBuy(const std::vector<foundation::ResultItemRef>& lines);
    void FillMissingRewardId(std::vector<foundation::ResultItemRef>& lines) const;
    void SetSelectedPickId(int pickId) {
        if (pickId > 0) _pickId = pickId;
    }
    int64_t owned() const { return _getResourceFunc ? _getResourceFunc() : 0; }

    std::string _title;
    foundation::ResultItemTarget _rewardTarget = foundation::ResultItemTarget::None,
                                 _costTarget = foundation::ResultItemTarget::None;
    int _rewardId = 0, _rewardValue = 0, _costId = 0, _maxCount = 1, _pickId = 0;
    int64_t _costPerUnit = 0, _cost = 0;
    ResourceFunc _getResourceFunc;
    BuyAction _buyAction;
    bool _isNoCost = false;
};

/// Uses several units of one free box of the storehouse: the player picks one entry, and that many units go to it.
class StorehousePickState : public PopupMultiPayItemState {
public:
    explicit StorehousePickState(PopupMultiPayItem& o) : PopupMultiPayItemState(o, 10) {}
    static ParamRef MakeParam(foundation::ResultItemTarget pickTarget, int pickItemId, int maxCount, int version,
                              std::function<void()> successCb);
    void OnBegin(const ParamRef& param) override;
    void BuildResultItem() override;
    void BuildSlider() override;
    void BuildEnum() override;
    void BuildCost() override;
    void OnClickBuy() override;
    void AfterUsePickItem(const std::vector<foundation::ResultItemRef>& lines);

    foundation::ResultItemTarget _pickTarget = foundation::ResultItemTarget::None;
    int _pickItemId = 0, _version = 0, _maxCount = 0, _selectedPickId = 0;
    std::function<void()> _successCb;
};

}  // namespace features
