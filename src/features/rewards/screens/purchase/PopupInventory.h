#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// What the player holds, in three tabs: items, hero souls, and the free boxes of the storehouse, whose tap uses
/// several units at once.
class PopupInventory : public UIBase {
    COMPONENT(PopupInventory)
public:
    using View = foundation::ResultItemUtil::InventoryView;
    VIEW(engine::Toggle, _itemToggle);
    VIEW(engine::Toggle, _soulToggle);
    VIEW(engine::Toggle, _freeToggle);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotResultRewardBtn, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, Tab_3_empty);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void OnChangeItemToggle(bool on);
    void OnChangeSoulToggle(bool on);
    void OnChangeFreeToggle(bool on);
    void RequestFreeList();
    void AfterRequestFreeList(foundation::Response& res);
    void BuildItemScroll();
    void BuildSoulScroll();
    void BuildFreeScroll();
    void BuildScroll(const std::vector<View>& entries, bool free);
    void OnClickFreeItem(foundation::ResultItemTarget target, int itemId, const BBNumber& amount);
    static std::string GetFreeItemKey(foundation::ResultItemTarget target, int itemId);
    static int FreeItemSortOrder(foundation::ResultItemTarget target);
    /// The free boxes in their order: by kind, then by item id.
    static std::vector<View> ReadFreeList(const engine::Json& reply, engine::Dict<std::string, int>& versions);

    const std::vector<View>& freeList() const { return _freeList; }
    int shownCount() const { return static_cast<int>(_shown.size()); }

private:
    /// Ten item slots are kept ready from the popup's creation.
    PooledSlots<SlotResultRewardBtn> _scrollInterface;
    std::vector<View> _itemList, _soulList, _freeList, _shown;
    engine::Dict<std::string, int> _freeItemVersionMap;
    bool _shownFree = false;
};

}  // namespace features
