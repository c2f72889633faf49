#pragma once
#include <array>
#include <functional>
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One kind of colour stone and how many: in the stone bag, and as the stone list of the smelting popups, where
/// a locked entry still reports its taps so that the popup can say why it takes no more.
class SlotColorfulSkinBag : public CustomSlotInterface {
    COMPONENT(SlotColorfulSkinBag)
public:
    VIEW(engine::Button, thisBtn);
    VIEW(SlotResultReward, item);
    VIEW(engine::GameObject, tlock);

    static UIParam MakeParam(int itemId, int count, std::function<void(int)> clickCb, bool isLocked);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void ApplyLocked(bool locked);
    void OnClickThisBtn();
    int itemId() const { return _itemId; }
    bool isLocked() const { return _isLocked; }

private:
    int _itemId = 0;
    bool _isLocked = false;
    std::function<void(int)> _clickCb;
};

/// The colour stones the player holds, items 1 to 7, with their counts. It only shows.
class PopupColorfulInventory : public UIBase, public ParamSlotSource<SlotColorfulSkinBag> {
    COMPONENT(PopupColorfulInventory)
public:
    static constexpr int ColorStoneItemIdMin = 1, ColorStoneItemIdMax = 7;
    /// The entries the bag's list keeps ready from its opening.
    static constexpr int PooledEntries = 3;
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotColorfulSkinBag, _tempSlot);
    VIEW(engine::GameObject, _emptyText);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildStoneScroll();
    void OnClickStoneBag(int itemId) {}

private:
    std::array<int, 8> _bagCounts{};
};

}  // namespace features
