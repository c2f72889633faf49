/*
 * Fills one recycling list from three sources: items and souls are read when the popup activates,
 * while the free boxes come later in a server reply. Each tab hands its list to BuildScroll, which
 * copies it into _shown, and the fill callback set in onCreate reads its rows from there by index.
 * The free list and its version map are replaced together, because a tap looks up the version of
 * the tapped row by kind and id. That tap opens the count picker, whose success callback asks for
 * the free list again, so counts and versions are read afresh after a use.
 */
#include "features/rewards/screens/purchase/PopupInventory.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

// A kind that is not in the table gets the largest int and so sorts after PickCommon with its 12.
int PopupInventory::FreeItemSortOrder(T target) {
    static const engine::Dict<T, int> order{{T::PickRune, 1},
                                            {T::PickRuneCondition, 2},
                                            {T::PickHero, 3},
                                            {T::PickHeroCondition, 4},
                                            {T::PickSoul, 5},
                                            {T::PickSoulCondition, 6},
                                            {T::PickEquipment, 7},
                                            {T::PickEquipmentCondition, 8},
                                            {T::PickFamiliarSoul, 9},
                                            {T::PickFamiliarSoulCondition, 10},
                                            {T::PickCaptainSkinColorStone, 11},
                                            {T::PickCommon, 12}};
    return order.get(target, std::numeric_limits<int>::max());
}

// ReadFreeList stores versions under this key and OnClickFreeItem looks them up with it, so both
// must build it here. PickHero with id 3 becomes "PickHero_3".
std::string PopupInventory::GetFreeItemKey(T target, int itemId) {
    return std::string(engine::enumName(target)) + "_" + std::to_string(itemId);
}

std::vector<PopupInventory::View> PopupInventory::ReadFreeList(const engine::Json& reply,
                                                               engine::Dict<std::string, int>& versions) {
    std::vector<View> list;
    // Cleared before the reply is checked, so a reply without the array leaves no old versions
    // beside an empty list.
    versions = {};
    if (reply.isObject() && reply["pick_item_list"].isArray())
        for (engine::Json row : reply["pick_item_list"].elements()) {
            auto name = foundation::Bean::GetJsonText(row, "pick_target");
            T target =
                name ? foundation::ZUtil::stringToEnum(std::optional<std::string_view>(*name), T::None) : T::None;
            // A missing name and one the enum does not know both end up as None, and the row is
            // dropped.
            if (target == T::None) continue;
            int id = foundation::Bean::GetJsonInt(row, "pick_item_id", 0);
            int64_t count = foundation::Bean::GetJsonLong(row, "count", 0);
            // Tested before the version is stored, so the map gains no entry for a row that is not
            // listed.
            if (count < 1) continue;
            versions.set(GetFreeItemKey(target, id), foundation::Bean::GetJsonInt(row, "version", 0));
            list.push_back({target, id, BBNumber(count)});
        }
    // PickHero 5, PickRune 9, PickRune 2 come out as PickRune 2, PickRune 9, PickHero 5. Rows
    // equal in kind and id keep the order of the reply.
    stableSort(list, [](const View& a, const View& b) {
        int oa = FreeItemSortOrder(a.target), ob = FreeItemSortOrder(b.target);
        return oa != ob ? oa < ob : a.id < b.id;
    });
    return list;
}

void PopupInventory::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _itemToggle->onValueChanged.add(*this, [this](bool on) { OnChangeItemToggle(on); });
    _soulToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSoulToggle(on); });
    _freeToggle->onValueChanged.add(*this, [this](bool on) { OnChangeFreeToggle(on); });
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    // Reads _shown and _shownFree at the moment a row is filled, so rows that scroll into view
    // later still follow the current tab. The index check skips a row that lies past the end of a
    // shorter list.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotResultRewardBtn>();
        if (!slot || i >= static_cast<int>(_shown.size())) return;
        auto& v = _shown[static_cast<size_t>(i)];
        auto p = SlotResultRewardBtn::makeParam(v.target, v.id, v.amount);
        // Rows of the item and soul tabs get no callback from here; a free row passes its own
        // kind, id and amount to OnClickFreeItem.
        if (_shownFree)
            p->set("clickCb",
                   RewardClick([this](T t, int id, const BBNumber& amount) { OnClickFreeItem(t, id, amount); }));
        slot->OnActivate(*p);
    };
}

void PopupInventory::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Both lists are a reading taken at this activation; switching tabs reuses them without
    // reading the inventory again.
    _itemList = ResultItemUtil::GetInventoryList();
    _soulList = ResultItemUtil::GetInventorySoulList();
    // The boxes of the last opening go before the new request, so that the free tab does not offer
    // them while the reply is pending.
    _freeList.clear();
    _freeItemVersionMap = {};
    Tab_3_empty->setActive(false);
    RequestFreeList();
}

void PopupInventory::AfterActivate() {
    UIBase::AfterActivate();
    // A toggle that is already on reports no change, so its list is built directly here. With none
    // on, switching the item toggle on builds the list through OnChangeItemToggle.
    if (_itemToggle->isOn())
        BuildItemScroll();
    else if (_soulToggle->isOn())
        BuildSoulScroll();
    else if (_freeToggle->isOn())
        BuildFreeScroll();
    else
        _itemToggle->setOn(true);
}

// In all three handlers the report of a toggle going off is ignored; the one going on rebuilds the
// shared list.
void PopupInventory::OnChangeItemToggle(bool on) {
    if (on) BuildItemScroll();
}
void PopupInventory::OnChangeSoulToggle(bool on) {
    if (on) BuildSoulScroll();
}
void PopupInventory::OnChangeFreeToggle(bool on) {
    if (on) BuildFreeScroll();
}

void PopupInventory::RequestFreeList() {
    // Before the player has signed in there is no storehouse to ask.
    if (!foundation::Comm::site(foundation::CommType::main)) {
        foundation::Log::i("[PopupInventory] no game server yet: the free tab stays empty");
        return;
    }
    ServerOverlay::show();
    // The reply can arrive after the popup is gone, so the callback holds a handle and not this.
    // In that case it must still hide the overlay shown above, which AfterRequestFreeList does
    // otherwise.
    engine::Handle<PopupInventory> self = handle<PopupInventory>();
    foundation::Comm::request("storehouse/pick_item_list",
                              [self](foundation::Response& res) {
                                  if (auto* popup = self.tryGet())
                                      popup->AfterRequestFreeList(res);
                                  else
                                      ServerOverlay::hide();
                              },
                              {{"limit", 200}, {"offset", 0}});
}

void PopupInventory::AfterRequestFreeList(foundation::Response& res) {
    _freeList = ReadFreeList(res.json, _freeItemVersionMap);
    ServerOverlay::hide();
    // With another tab open the new list just waits in _freeList until the free toggle is turned
    // on.
    if (_freeToggle->isOn()) BuildFreeScroll();
}

void PopupInventory::BuildItemScroll() {
    Tab_3_empty->setActive(false);
    BuildScroll(_itemList, false);
}

void PopupInventory::BuildSoulScroll() {
    Tab_3_empty->setActive(false);
    BuildScroll(_soulList, false);
}

void PopupInventory::BuildFreeScroll() {
    // The other two tabs switch this notice off, since it belongs to the free list alone.
    Tab_3_empty->setActive(_freeList.empty());
    BuildScroll(_freeList, true);
}

void PopupInventory::BuildScroll(const std::vector<View>& entries, bool free) {
    // A copy, so a reply that replaces _freeList does not change the rows under the list on
    // screen. Both fields are set before build, because the fill callback reads them.
    _shown = entries;
    _shownFree = free;
    _scroll->build(static_cast<int>(_shown.size()));
}

void PopupInventory::OnClickFreeItem(T target, int itemId, const BBNumber& amount) {
    // A box without a stored version is sent with version 0.
    int version = _freeItemVersionMap.get(GetFreeItemKey(target, itemId), 0);
    int max = amount.toInt();
    if (max < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    // The use may finish when this popup no longer exists; the handle then makes the callback do
    // nothing.
    engine::Handle<PopupInventory> self = handle<PopupInventory>();
    UIManager::show(UI::Type::MultiPayItem, StorehousePickState::MakeParam(target, itemId, max, version, [self] {
                        if (auto* popup = self.tryGet()) popup->RequestFreeList();
                    }));
}

}  // namespace features
