/*
 * Draws a group of shop entries as a title, a sale badge, a period line and one pooled slot per
 * entry. Title and slots come from the whole list, while the badge, the product and the period
 * line follow its first entry, so the order of the list matters. OnCreate has to run first, as it
 * makes the slot pool and hooks up the timer. OnActivate then clears the countdown, stores the
 * list and draws; the timer callbacks later work from the models stored there.
 */
#include "features/shop/screens/inapp/SlotNewInAppItemGroup.h"

#include "features/shop/data/InAppDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::TimeStrType;

namespace {
// Needs a non-empty list, which the callers check first. A lone entry is titled by its product, so
// product_id 12 looks up SHOP_IN_APP_12; two or more are titled by the first one's group, so
// group_id 3 looks up INAPP.SHOP_IN_APP_GROUP_3.
std::string groupTitle(const ShopInAppList& list) {
    auto& first = list.front();
    if (list.size() < 2) return Locale::get("SHOP_IN_APP_" + std::to_string(first->product_id));
    return Locale::get("INAPP.SHOP_IN_APP_GROUP_" + std::to_string(first->group_id));
}
}  // namespace

// Chooses which end time counts: the user's own period for a premium product, otherwise the user's
// period if one is set, then the entry's own. The first entry must not be null, while the product
// and the user record may be.
void InAppGroupPeriod::build(engine::Label& text, RemainTimer& timer, const Ref<ShopInAppModel>& first,
                             const Ref<ShopInAppProductModel>& product) {
    int64_t now = InAppDataSet::now();
    auto user = InAppDataSet::GetInappUser(first->id);
    auto hide = [&] {
        text.gameObject().setActive(false);
        timer.setTime(0);
    };
    // The timer is set before the draw because tick reads the end time back from it. Drawing at
    // once spares the label from showing old text until the first tick.
    auto countTo = [&](int64_t end) {
        text.gameObject().setActive(true);
        timer.setTime(end);
        tick(text, timer, product);
    };
    // A premium line needs a user period with both ends set and still running: with end_at 1000 it
    // counts at 999 and is hidden at 1000.
    if (product && product->productType == InAppProductType::Premium) {
        if (user && user->start_at != 0 && user->end_at != 0 && now < user->end_at)
            countTo(user->end_at);
        else
            hide();
        return;
    }
    // A limited entry with a limit_time of 1 or more runs on a period of the user's own, so the
    // line stays hidden until that user has both a start and an end. With limit_time 0 the line
    // shows without a user record.
    if (!first->isLimited() || !(first->limit_time < 1 || (user && user->start_at != 0 && user->end_at != 0))) {
        hide();
        return;
    }
    text.gameObject().setActive(true);
    // The user's period wins over the entry's, so a personal end at 500 is counted down even if
    // the entry itself runs to 900.
    if (user && user->start_at >= 1 && user->end_at >= 1) {
        if (now < user->end_at)
            countTo(user->end_at);
        else
            text.setText(Locale::get("INAPP.LIMITED_PERIOD_END"));
    } else if (first->start_at >= 1 && first->end_at >= 1) {
        if (now < first->end_at)
            countTo(first->end_at);
        else
            text.setText(Locale::get("INAPP.LIMITED_PERIOD_END"));
    }
}

// Rewrites the text alone; whether the line shows and which end it counts to were settled in
// build. Premium gets the DD form inside a sentence, the rest a bare time down to seconds.
void InAppGroupPeriod::tick(engine::Label& text, const RemainTimer& timer, const Ref<ShopInAppProductModel>& product) {
    if (product && product->productType == InAppProductType::Premium)
        text.setText(Locale::getValue("INAPP.PREMIUM_DAY_REMAIN",
                                      {TimeControl::getRemainTimeStr(TimeStrType::DD, timer.end_time())}));
    else
        text.setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, timer.end_time()));
}

ParamRef SlotNewInAppItemGroup::MakeParam(const ShopInAppList& list) {
    auto p = makeParam();
    p->set("shopInAppModelList", list);
    return p;
}

void SlotNewInAppItemGroup::OnCreate() {
    CustomSlotInterface::OnCreate();
    _slotPool = std::make_unique<SlotPool<SlotShopInApp>>(*_gridTr, _tempSlot->gameObject(), 10);
    _periodTimer.setTickCallback([this] { OnTickPeriodTimer(); });
    // With the game away past the sale's end the countdown ends without a tick: the end shows the sale as over,
    // as the slot shows it once built after the end.
    _periodTimer.setCompleteCallback([this] { BuildPeriodTime(); });
}

void SlotNewInAppItemGroup::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Cleared ahead of the empty-list return, so a reused slot does not go on counting for the
    // group it showed before.
    _periodTimer.setTime(0);
    _shopInAppModelList = param.get<ShopInAppList>("shopInAppModelList");
    if (_shopInAppModelList.empty()) return;
    _shopInAppModel = _shopInAppModelList.front();
    _shopInAppProductModel = InAppDataSet::GetInAppProductModel(_shopInAppModel->product_id);
    BuildInApp();
    BuildList();
    BuildPeriodTime();
}

// Redraws from the stored list and leaves the running countdown alone. Each tile looks its entry
// up again by id, which is how a new purchase count reaches the screen.
void SlotNewInAppItemGroup::Refresh() {
    if (_shopInAppModelList.empty()) return;
    BuildInApp();
    BuildList();
}

void SlotNewInAppItemGroup::Clear() {
    CustomSlotInterface::Clear();
    _periodTimer.setTime(0);
}

void SlotNewInAppItemGroup::BuildInApp() {
    _titleText->setText(groupTitle(_shopInAppModelList));
    _saleObj->setActive(_shopInAppModel->is_sale > 0);
}

// The list just tracks which pool slots are in use; they must go back to the pool before the
// pointers are dropped, or the pool could not hand them out again.
void SlotNewInAppItemGroup::ClearList() {
    for (auto* slot : _slotList) _slotPool->returnObj(*slot);
    _slotList.clear();
}

void SlotNewInAppItemGroup::BuildList() {
    // Without this a second build, as from Refresh, would add another set of tiles beside the
    // first.
    ClearList();
    for (auto& e : _shopInAppModelList) {
        auto* slot = _slotPool->getObj();
        if (!slot) continue;
        slot->OnActivate(*SlotShopInApp::MakeParam(e->id));
        _slotList.push_back(slot);
    }
}

void SlotNewInAppItemGroup::BuildPeriodTime() {
    InAppGroupPeriod().build(*_periodText, _periodTimer, _shopInAppModel, _shopInAppProductModel);
}

void SlotNewInAppItemGroup::OnTickPeriodTimer() {
    InAppGroupPeriod::tick(*_periodText, _periodTimer, _shopInAppProductModel);
}

ParamRef SlotNewPackageGroup::MakeParam(const ShopInAppList& list) {
    auto p = makeParam();
    p->set("shopInAppModelList", list);
    return p;
}

void SlotNewPackageGroup::OnCreate() {
    CustomSlotInterface::OnCreate();
    _package1SlotPool = std::make_unique<SlotPool<SlotShopInAppPackageVer3>>(*_gridTr, _tempSlot1->gameObject(), 3);
    _periodTimer.setTickCallback(
        [this] { InAppGroupPeriod::tick(*_periodText, _periodTimer, _shopInAppProductModel); });
    // build dereferences the entry, so the callback checks that an activation has stored one.
    _periodTimer.setCompleteCallback([this] {
        if (_shopInAppModel)
            InAppGroupPeriod().build(*_periodText, _periodTimer, _shopInAppModel, _shopInAppProductModel);
    });
}

void SlotNewPackageGroup::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _periodTimer.setTime(0);
    _shopInAppModelList = param.get<ShopInAppList>("shopInAppModelList");
    if (_shopInAppModelList.empty()) return;
    _shopInAppModel = _shopInAppModelList.front();
    _shopInAppProductModel = InAppDataSet::GetInAppProductModel(_shopInAppModel->product_id);
    _titleText->setText(groupTitle(_shopInAppModelList));
    _saleObj->setActive(_shopInAppModel->is_sale > 0);
    for (auto* slot : _slotList1) _package1SlotPool->returnObj(*slot);
    _slotList1.clear();
    for (auto& e : _shopInAppModelList) {
        auto* slot = _package1SlotPool->getObj();
        if (!slot) continue;
        // The parameter carries the id under shopInAppModelId, the same key
        // SlotShopInAppPackageVer3 reads in its OnActivate.
        slot->OnActivate(*SlotNewShopInAppPackage1::MakeParam(e->id));
        _slotList1.push_back(slot);
    }
    InAppGroupPeriod().build(*_periodText, _periodTimer, _shopInAppModel, _shopInAppProductModel);
}

// Stops the countdown but keeps the slots; the next activation with a non-empty list returns them
// to the pool.
void SlotNewPackageGroup::Clear() {
    CustomSlotInterface::Clear();
    _periodTimer.setTime(0);
}

ParamRef SlotNewShopInAppPackage1::MakeParam(int shopInAppModelId) {
    auto p = makeParam();
    p->set("shopInAppModelId", shopInAppModelId);
    return p;
}

}  // namespace features
