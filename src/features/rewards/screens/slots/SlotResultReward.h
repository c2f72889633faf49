#pragma once
#include <functional>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UI.h"
#include "foundation/ui/UITypeSetting.h"

#include "features/home/screens/ObjSoul.h"

namespace features {

using RewardTarget = foundation::ResultItem::Target;
/// Told of a tap on a reward: its target, id and amount.
using RewardClick = std::function<void(RewardTarget, int, const BBNumber&)>;

/// The plain reward icon of every screen: a reward's icon in the frame of its kind, and its amount. It never
/// answers a tap.
class SlotResultReward : public CustomSlotInterface {
    COMPONENT(SlotResultReward)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _amountText);
    VIEW(UITypeSetting, uITypeSetting);
    VIEW_OPTIONAL(engine::GameObject, _soul);
    VIEW_OPTIONAL(ObjSoul, _objSoul);
    VIEW_OPTIONAL(engine::Image, tBg);
    VIEW_OPTIONAL(engine::Image, tBg_seep);

    static ParamRef makeParam(RewardTarget target, int id, const BBNumber& amount);
    void OnActivate(const UIParam& param) override;
    /// Draws a reward anew: the look of its kind, its icon and its amount.
    virtual void BuildInfo(RewardTarget target, int id, const BBNumber& amount);
    /// A reply's line: `big_amount` when `amount` holds nothing.
    void BuildInfo(const foundation::ResultItem& line);
    /// What the player has over what is needed, red when short.
    void BuildInfo(RewardTarget target, int id, const BBNumber& have, const BBNumber& need);
    void BuildLackCountTextColor(bool isLack);
    void SetGray(bool isGray);
    void SetIconSprite(const std::string& atlas, const std::string& icon);
    void BuildAmountStr(const std::string& text) { _amountText->setText(text); }
    void BuildAmountStrEmpty() { _amountText->setText("-"); }
    /// A reward's kind with no amount: what a content pays, shown before any amount is known.
    void BuildKind(RewardTarget target, int id);
    void BuildFarmWarehouseFruit(int fruitId, int quality, int count);

private:
    void showIcon(const foundation::SpriteKey& key);
};

/// A reward slot that answers a tap: the caller's callback, or the information screen that suits the reward. It can
/// show a selection mark, a lock and the grey look of something the player owns already.
class SlotResultRewardBtn : public CustomSlotInterface {
    COMPONENT(SlotResultRewardBtn)
public:
    VIEW(SlotResultReward, _rewardSlot);
    VIEW(engine::Button, _thisBtn);
    VIEW_OPTIONAL(UITypeSetting, _uiTypeSetting);
    VIEW_OPTIONAL(engine::GameObject, _selectedObj);
    VIEW_OPTIONAL(engine::GameObject, _lockObj);
    VIEW_OPTIONAL(engine::Label, _lockText);

    static ParamRef makeParam(RewardTarget target, int id, const BBNumber& amount);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override { SetSelectedEffect(isSelect); }
    void BuildInfo(RewardTarget target, int id, const BBNumber& amount);
    void BuildInfo(const foundation::ResultItem& line);
    virtual void OnClickThisBtn();
    void SetLockUi(bool isLocked, const std::string& lockText);
    void SetRewardScale(float scale);
    void BuildAmountStr(const std::string& text) { _rewardSlot->BuildAmountStr(text); }
    /// A reward's kind with no amount, as the plain slot shows it.
    void BuildKind(RewardTarget target, int id);
    void SetTypeSetting(int index);
    void SetSelectedEffect(bool isSelected);
    void SetGray(bool isGray) { _rewardSlot->SetGray(isGray); }
    /// Where a tap without a callback leads, for a target: the screen and its parameters.
    static std::pair<UI::Type, ParamRef> InfoScreenOf(RewardTarget target, int id);

    RewardTarget target() const { return _target; }
    int itemId() const { return _itemId; }

private:
    RewardTarget _target = RewardTarget::None;
    int _itemId = 0;
    BBNumber _amount;
    RewardClick _clickCb;
};

/// The slot of the reward list: a reward that tells what it is when tapped; farm seeds show their crop's quality.
class SlotResultRewardAnim : public CustomSlotInterface {
    COMPONENT(SlotResultRewardAnim)
public:
    VIEW(SlotResultReward, _rewardSlot);
    VIEW(engine::Button, _thisBtn);
    VIEW_OPTIONAL(engine::Image, tFigure);

    static ParamRef makeParam(RewardTarget target, int id, const BBNumber& amount);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildInfo(RewardTarget target, int id, const BBNumber& amount);
    void BuildInfo(const foundation::ResultItem& line);
    void OnClickThisBtn();

private:
    RewardTarget _target = RewardTarget::None;
    int _itemId = 0;
    BBNumber _amount;
};

}  // namespace features
