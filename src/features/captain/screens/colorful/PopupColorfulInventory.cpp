/*
 * Shows which colour stones the player holds, and defines the stone entry that the smelting popup
 * also uses. Each activation reads the counts from PageColorful, turns every count above zero into
 * an entry param and has the list build that many entries. An entry draws itself from its param
 * and reports taps through the callback packed in it, so it knows nothing of the popup around it.
 */
#include "features/captain/screens/colorful/PopupColorfulInventory.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"

namespace features {

UIParam SlotColorfulSkinBag::MakeParam(int itemId, int count, std::function<void(int)> clickCb, bool isLocked) {
    UIParam p;
    p.set("itemId", itemId);
    p.set("count", count);
    p.set("clickCb", std::move(clickCb));
    p.set("isLocked", isLocked);
    return p;
}

void SlotColorfulSkinBag::OnCreate() {
    CustomSlotInterface::OnCreate();
    thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotColorfulSkinBag::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _itemId = param.getOr<int>("itemId", 0);
    // Without a callback in the param this becomes empty, which also drops the one from an earlier
    // activation; a tap then does nothing.
    _clickCb = param.getOr<std::function<void(int)>>("clickCb", nullptr);
    _isLocked = param.getOr<bool>("isLocked", false);
    item->BuildInfo(foundation::ResultItem::Target::CaptainSkinColorStone, _itemId,
                    BBNumber(static_cast<double>(param.getOr<int>("count", 0))));
    ApplyLocked(_isLocked);
}

void SlotColorfulSkinBag::ApplyLocked(bool locked) {
    _isLocked = locked;
    tlock->setActive(locked);
}

void SlotColorfulSkinBag::OnClickThisBtn() {
    if (_clickCb) _clickCb(_itemId);
}

void PopupColorfulInventory::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, PooledEntries);
}

void PopupColorfulInventory::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Ids index the array directly, which is why it has eight places for seven stones and place 0
    // stays unused.
    for (int id = ColorStoneItemIdMin; id <= ColorStoneItemIdMax; ++id)
        _bagCounts[static_cast<size_t>(id)] = PageColorful::GetStoneCount(id);
    BuildStoneScroll();
}

void PopupColorfulInventory::BuildStoneScroll() {
    // Rebuilt from nothing, so no entry of an earlier opening remains. With 2 of stone 1, 5 of
    // stone 4 and no others, two params are made and the list builds two entries.
    _params.clear();
    for (int id = ColorStoneItemIdMin; id <= ColorStoneItemIdMax; ++id)
        if (int n = _bagCounts[static_cast<size_t>(id)]; n > 0)
            _params.push_back(std::make_shared<UIParam>(
                SlotColorfulSkinBag::MakeParam(id, n, [this](int i) { OnClickStoneBag(i); }, false)));
    _emptyText->setActive(_params.empty());
    _scroll->build(static_cast<int>(_params.size()));
}

}  // namespace features
