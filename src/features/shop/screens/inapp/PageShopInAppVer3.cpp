/*
 * Shows the in-app shop page: a toggle for each shop type switches between a package list and a
 * list of cash groups, next to token, cash and mileage balances. Activation only stores the
 * requested tab, the entry to open and the close callback; AfterActivate then switches the toggle,
 * and OnToggle shows one panel and hides the other. If an entry was asked for, a routine waits for
 * its data and opens its purchase popup. The panels redraw on ShopInAppRefresh, and the page
 * redraws its balances on their own messages.
 */
#include "features/shop/screens/inapp/PageShopInAppVer3.h"

#include <algorithm>
#include <map>

#include "features/platform/sdk/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/logic/ShopLogic.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;
using T = foundation::ResultItemTarget;

ParamRef PageNewShopInApp::MakeParam(ShopInAppType shopType) {
    auto p = makeParam();
    p->set("shop_inapp_type", shopType);
    return p;
}

ParamRef PageShopInAppVer3::MakeParam(int shopInAppType, int defaultSelectId, std::function<void()> closeCb) {
    auto p = PageNewShopInApp::MakeParam(static_cast<ShopInAppType>(shopInAppType));
    // An id of 0 or less is left out; the page then reads -1 and opens no purchase popup.
    if (defaultSelectId > 0) p->set("default_select_id", defaultSelectId);
    if (closeCb) p->set("close_cb", std::move(closeCb));
    return p;
}

ShopInAppList PanelShopInAppPackageVer3::ListedEntries(ShopInAppType shopType) {
    ShopInAppList listed;
    for (auto& e : InAppDataSet::GetInAppModelList(shopType)) {
        if (!e->isView()) continue;
        if (e->tabType == ShopInAppTabType::Chain) {
            // Of a chain only entries with step_up_id 0 are listed, and isAvailable is not asked
            // for them. Other kinds of entry must be available.
            if (e->step_up_id != 0) continue;
        } else if (!e->isAvailable()) {
            continue;
        }
        listed.push_back(e);
    }
    // Buyable entries first; each half keeps its order.
    ShopInAppList out, soldOut;
    // With A and C sold out, the list A, B, C, D becomes B, D, A, C.
    for (auto& e : listed) (InAppDataSet::IsRemainBuyCount(*e) ? out : soldOut).push_back(e);
    out.insert(out.end(), soldOut.begin(), soldOut.end());
    return out;
}

void PanelShopInAppPackageVer3::OnCreate() {
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    // Rows look up their entry by index when they are filled, so `_entries` has to be replaced
    // before the scroll is built.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotShopInAppPackageVer3>();
        if (!slot || i < 0 || i >= static_cast<int>(_entries.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotShopInAppPackageVer3::MakeParam(_entries[static_cast<size_t>(i)]->id));
    };
}

void PanelShopInAppPackageVer3::OnActivate(ShopInAppType shopType) {
    _shopType = shopType;
    Build();
    gameObject().setActive(true);
    // Leaving first keeps a single subscription when the panel is activated twice in a row, as
    // when the player goes from Package to Special, which share this panel.
    MM::unsub(MMKey::ShopInAppRefresh, this, &PanelShopInAppPackageVer3::Refresh);
    MM::sub(MMKey::ShopInAppRefresh, this, &PanelShopInAppPackageVer3::Refresh);
}

void PanelShopInAppPackageVer3::Build() {
    _entries = ListedEntries(_shopType);
    _scroll->build(static_cast<int>(_entries.size()));
}

// Redraws from the entries already held: one that has just sold out keeps its place until the next
// Build sorts the list again.
void PanelShopInAppPackageVer3::Refresh() { _scroll->refresh(); }

void PanelShopInAppPackageVer3::OnDeactivate() {
    gameObject().setActive(false);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PanelShopInAppPackageVer3::Refresh);
}

void PanelShopInAppCashVer3::OnCreate() {
    // Without a content object no pool is made; ClearSlot and BuildScroll then return early and
    // the panel stays empty.
    if (auto* content = _scroll->content())
        _slotPool =
            std::make_unique<SlotPool<SlotNewInAppItemGroup>>(content->gameObject(), _tempSlot->gameObject(), 3);
}

void PanelShopInAppCashVer3::OnActivate() {
    BuildScroll();
    gameObject().setActive(true);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PanelShopInAppCashVer3::Refresh);
    MM::sub(MMKey::ShopInAppRefresh, this, &PanelShopInAppCashVer3::Refresh);
}

void PanelShopInAppCashVer3::ClearSlot() {
    if (!_slotPool) return;
    // Rows go back to the pool before the list is cleared, as the list is what knows which rows
    // are in use.
    for (auto* slot : _slotList) _slotPool->returnObj(*slot);
    _slotList.clear();
}

void PanelShopInAppCashVer3::BuildScroll() {
    // Returning the old rows first removes the previous groups and lets the pool hand the same
    // rows out again.
    ClearSlot();
    if (!_slotPool) return;
    // The map sorts groups by ascending id, while entries keep their data order within a group:
    // group ids 2, 1, 2 give group 1 with one entry, then group 2 with two.
    std::map<int, ShopInAppList> groups;
    for (auto& e : InAppDataSet::GetInAppModelList(ShopInAppType::Cash)) groups[e->group_id].push_back(e);
    for (auto& [group, list] : groups) {
        auto* slot = _slotPool->getObj();
        // A group without a row is skipped, so `_slotList` never holds null and Refresh can use it
        // unchecked.
        if (!slot) continue;
        slot->OnActivate(*SlotNewInAppItemGroup::MakeParam(list));
        _slotList.push_back(slot);
    }
}

void PanelShopInAppCashVer3::Refresh() {
    for (auto* slot : _slotList) slot->Refresh();
}

void PanelShopInAppCashVer3::OnDeactivate() {
    gameObject().setActive(false);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PanelShopInAppCashVer3::Refresh);
}

void PageShopInAppVer3::onCreate() {
    UIBase::onCreate();
    _mileageShopBtn->onClick.add(
        *this, [] { ShopLogic::Page([] { UIManager::show(UI::Type::ShopInAppMileage, nullptr, true); }); });
    _purchaseTokenEnum->OnCreate(T::PurchaseToken, false);
    _cashEnum->OnCreate(T::Cash, false);
    _mileageEnum->OnCreate(T::Mileage, false);
    _packagePanel->OnCreate();
    _cashPanel->OnCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    for (auto& [type, handle] : _toggleDic.items()) {
        // Each callback keeps its own copy of the type, as it runs long after this loop has ended.
        ShopInAppType t = type;
        auto* toggle = handle.tryGet();
        if (!toggle) continue;
        toggle->onValueChanged.add(*this, [this, t](bool on) { OnToggle(on, t); });
    }
}

void PageShopInAppVer3::onActivate(const ParamRef& param) {
    // Both panels start hidden, so no earlier tab shows before AfterActivate picks one.
    _packagePanel->gameObject().setActive(false);
    _cashPanel->gameObject().setActive(false);
    // Each value is set on every opening, with a fallback for a missing parameter, so nothing is
    // left over from the last one: the Special tab, no entry to open and no callback.
    _shopType = param ? param->getOr<ShopInAppType>("shop_inapp_type", ShopInAppType::Special) : ShopInAppType::Special;
    _defaultSelectId = param ? param->getOr<int>("default_select_id", -1) : -1;
    _closeCb = param ? param->getOr<std::function<void()>>("close_cb", nullptr) : nullptr;
    UIBase::onActivate(param);
    // The publisher counts the players who come to the cash shop.
    platform::AmbriskManager::TrackingEvent("C0007", true);
    // Drawn once by hand, because the messages subscribed to below only report later changes.
    BuildPurchaseToken();
    BuildCash();
    BuildMileage();
    MM::sub(MMKey::ChangePurchaseToken, this, &PageShopInAppVer3::BuildPurchaseToken);
    MM::sub(MMKey::ChangeCash, this, &PageShopInAppVer3::BuildCash);
    MM::sub(MMKey::ShopInAppRefresh, this, &PageShopInAppVer3::BuildMileage);
}

void PageShopInAppVer3::AfterActivate() {
    UIBase::AfterActivate();
    ShopInAppType shown = _shopType;
    auto* toggle = _toggleDic.find(shown);
    // The assignment inside the call also changes `shown`, so a type without a toggle opens
    // Special and OnToggle is told Special too.
    if (!toggle) toggle = _toggleDic.find(shown = ShopInAppType::Special);
    if (toggle) {
        // Switching on a toggle that is already on changes no value, so its panel is opened
        // directly. Otherwise the change raised by setOn leads to OnToggle.
        if (toggle->isOn())
            OnToggle(true, shown);
        else
            toggle->setOn(true);
    }
    if (_defaultSelectId > 0) startRoutine(PurchasePopupRoutine(_defaultSelectId));
}

engine::Routine PageShopInAppVer3::PurchasePopupRoutine(int id) {
    co_await engine::nextFrame();
    // The entry may not be loaded yet, so it is looked up ten times with nine waits of 0.1
    // seconds, about 0.9 seconds in all. If it never appears, the routine ends without a popup.
    for (int i = 0; i < 10; ++i) {
        if (auto entry = InAppDataSet::GetInAppModel(id)) {
            InAppLogic::ShowPopupShopInAppPurchase(entry);
            co_return;
        }
        if (i < 9) co_await engine::seconds(0.1f);
    }
}

void PageShopInAppVer3::OnToggle(bool isOn, ShopInAppType shopType) {
    // The tab shown follows the toggle; `_shopType` stays the tab the page was asked for.
    if (!isOn) return;
    if (shopType == ShopInAppType::Cash) {
        _packagePanel->OnDeactivate();
        _cashPanel->OnActivate();
    } else if (shopType == ShopInAppType::Package || shopType == ShopInAppType::Special ||
               shopType == ShopInAppType::Limit) {
        // Three types share this panel, and the type passed decides which entries it lists. A type
        // outside both branches changes neither panel.
        _packagePanel->OnActivate(shopType);
        _cashPanel->OnDeactivate();
    }
}

void PageShopInAppVer3::BuildPurchaseToken() {
    auto resource = PlayerDataSet::playerResource();
    int tokens = resource ? resource->purchase_token : 0;
    // The token balance is hidden at 0, but its value is still set, so it is right when it
    // appears.
    _purchaseTokenEnum->gameObject().setActive(tokens >= 1);
    _purchaseTokenEnum->BuildValue(BBNumber(tokens));
}

void PageShopInAppVer3::BuildCash() {
    auto cash = PlayerDataSet::playerCash();
    _cashEnum->BuildValue(BBNumber(cash ? cash->totalCash() : 0));
}

void PageShopInAppVer3::BuildMileage() {
    auto resource = PlayerDataSet::playerResource();
    _mileageEnum->BuildValue(resource ? resource->GetResource(T::Mileage) : BBNumber());
}

void PageShopInAppVer3::onBack() {
    // Taken out before closing, because onDeactivate clears the member and closing may run it. The
    // callback runs last, once the base has handled the close, and at most once per opening.
    auto cb = std::move(_closeCb);
    _closeCb = nullptr;
    UIBase::onBack();
    if (cb) cb();
}

void PageShopInAppVer3::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangePurchaseToken, this, &PageShopInAppVer3::BuildPurchaseToken);
    MM::unsub(MMKey::ChangeCash, this, &PageShopInAppVer3::BuildCash);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PageShopInAppVer3::BuildMileage);
    // A page hidden by another way than onBack drops its callback without calling it.
    _closeCb = nullptr;
}

}  // namespace features
