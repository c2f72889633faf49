/*
 * Draws the first-purchase popup with its daily rewards and the repeat-purchase popup with its
 * numbered sets and their steps. Both read their state from `InAppDataSet` on every build and send
 * claims through `InAppLogic`. The first popup rebuilds itself in its claim's callback, while a
 * claimed repeat step only publishes messages: one rebuilds the repeat popup, the other updates
 * the first popup's red dot. Each popup listens only between `onActivate` and `onDeactivate`.
 */
#include "features/shop/screens/bonus/PopupFirstPurchase.h"

#include "features/battle/data/BattleParse.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {
void toast(const char* key) { UIManager::playToast(Locale::get(key)); }
void showLines(const std::vector<ResultItemRef>& lines, bool mail) {
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(lines, std::nullopt, nullptr, mail, false, false));
}
}  // namespace

void SlotFirstPurchase::OnCreate() {
    for (auto* slot : _rewardSlotList.all())
        if (slot && !slot->isInit) slot->OnCreate();
}

void SlotFirstPurchase::Build(int day) {
    auto state = InAppDataSet::PlayerFirstPurchase();
    // Looks: 2 for a day already received, 0 for one that can be received now, 1 for the rest,
    // including when there is no purchase state yet. Received is tested first and wins.
    int look = state && state->IsAlreadyGet(day) ? 2 : state && state->IsCanGetDay(day) ? 0 : 1;
    _getType->active(look);
    if (_dayText) _dayText->setText(Locale::getValue("INAPP.FIRST_DAY", {std::to_string(day)}));
    auto rows = InAppDataSet::GetFirstPurchaseModelList(day);
    for (size_t i = 0; i < _rewardSlotList.size(); ++i) {
        auto* slot = &_rewardSlotList[static_cast<long long>(i)];
        if (!slot) continue;
        // The number of slots is fixed by the layout. With two rewards and three slots the third
        // is hidden; rewards beyond the last slot are not drawn.
        bool shown = i < rows.size();
        slot->gameObject().setActive(shown);
        if (shown) slot->BuildInfo(rows[i]->rewardType, rows[i]->reward_id, BBNumber(rows[i]->reward_value));
    }
}

void PopupFirstPurchase::onCreate() {
    UIBase::onCreate();
    _purchaseBtn->onClick.add(*this, [this] { OnClickPurchaseBtn(); });
    _rewardBtn->onClick.add(*this, [this] { OnClickRewardBtn(); });
    _shopRepeatPurchaseBtn->onClick.add(*this, [this] { OnClickRepeatBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _shopBtn->onClick.add(*this, [this] { OnClickShopBtn(); });
    for (auto* row : _rewardSlotList.all())
        if (row) row->OnCreate();
}

void PopupFirstPurchase::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MMKey::ShopInAppRefresh, this, &PopupFirstPurchase::BuildReddot);
    Build();
}

void PopupFirstPurchase::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ShopInAppRefresh, this, &PopupFirstPurchase::BuildReddot);
}

void PopupFirstPurchase::Build() {
    auto state = InAppDataSet::PlayerFirstPurchase();
    bool purchased = state && state->is_purchase;
    _purchaseBtn->gameObject().setActive(!purchased);
    _rewardBtn->gameObject().setActive(purchased);
    // `OnClickRewardBtn` tests the state again and answers a press that cannot claim with a toast.
    _rewardBtn->setUsableLook(purchased && state->CanGetReward());
    // Rows count from 0 and days from 1, so the first row shows day 1.
    for (size_t i = 0; i < _rewardSlotList.size(); ++i)
        _rewardSlotList[static_cast<long long>(i)].Build(static_cast<int>(i) + 1);
    // Must agree with the test in `OnClickRepeatBtn`: a `reward_day` of 1 is refused there, 2
    // opens the popup.
    _shopRepeatPurchaseBtn->setUsableLook(state && state->reward_day > 1);
    BuildReddot();
}

void PopupFirstPurchase::BuildReddot() { _repeatReddot->setActive(InAppDataSet::CanGetRepeatPurchaseReward()); }

void PopupFirstPurchase::OnClickPurchaseBtn() {
    onBack();
    UIManager::show(UI::Type::ShopInApp, PageNewShopInApp::MakeParam(ShopInAppType::Cash));
}

void PopupFirstPurchase::OnClickShopBtn() {
    UIManager::show(UI::Type::ShopInApp,
                    PageShopInAppVer3::MakeParam(static_cast<int>(ShopInAppType::Special), -1, nullptr));
    onBack();
}

void PopupFirstPurchase::OnClickRewardBtn() {
    auto state = InAppDataSet::PlayerFirstPurchase();
    if (!state || !state->is_purchase) return toast("SERVER_not_first_buy");
    // Both must hold: days are left and one can be received now. With a last day of 3, a
    // `reward_day` of 2 may still claim, while 3 goes to the toast without a request.
    if (state->reward_day < InAppDataSet::FirstPurchaseMaxDay() && state->CanGetReward()) {
        // The reply may arrive after this popup is destroyed. The handle is captured by value and
        // asked first, so `this` is touched only while the object still exists.
        auto handle = gameObject().handle();
        InAppLogic::FirstPaidReward([this, handle](const std::vector<Ref<ShopFirstPurchaseModel>>& rows) {
            if (handle.tryGet()) AfterClaim(rows);
        });
        return;
    }
    toast("SERVER_already_earn_first_paid_reward");
}

void PopupFirstPurchase::AfterClaim(const std::vector<Ref<ShopFirstPurchaseModel>>& rows) {
    // Redraws from the new state first, so the buttons and day rows are already current beneath
    // the reward list.
    Build();
    std::vector<ResultItemRef> lines;
    for (auto& row : rows)
        lines.push_back(ResultItemUtil::MakeResultItem(row->rewardType, row->reward_id, row->reward_value));
    showLines(lines, true);
}

void PopupFirstPurchase::OnClickRepeatBtn() {
    auto state = InAppDataSet::PlayerFirstPurchase();
    if (!state || state->reward_day < 2) return toast("SERVER_not_first_buy");
    UIManager::show(UI::Type::ShopRepeatPurchase);
}

ParamRef SlotRepeatPurchaseToggle::MakeParam(int id, std::function<void(int)> clickCb, bool isSelected) {
    auto p = makeParam();
    p->set("id", id);
    // Left out when empty; `OnActivate` then falls back to null and the toggle ignores presses.
    if (clickCb) p->set("click_cb", std::move(clickCb));
    p->set("is_selected", isSelected);
    return p;
}

void SlotRepeatPurchaseToggle::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Added once, but reads `_clickCb` and `_id` at the moment of the press, so a reused toggle
    // acts for the set it was last activated with.
    _thisBtn->onClick.add(*this, [this] {
        if (_clickCb) _clickCb(_id);
    });
}

void SlotRepeatPurchaseToggle::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _id = param.get<int>("id");
    _clickCb = param.getOr<std::function<void(int)>>("click_cb", nullptr);
    _isSelected = param.get<bool>("is_selected");
    _titleText->setText(Locale::getValue("STORE.REPEAT_PURCHASE_ID", {ZUtil::commaNotation(_id)}));
    _selectTypeSetting->active(_isSelected ? 1 : 0);
}

ParamRef SlotShopRepeatPurchase::MakeParam(const Ref<ShopRepeatPurchaseModel>& model) {
    auto p = makeParam();
    p->set("model", model);
    return p;
}

void SlotShopRepeatPurchase::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
    _receiveBtn->onClick.add(*this, [this] { OnClickReceive(); });
}

void SlotShopRepeatPurchase::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _model = param.get<Ref<ShopRepeatPurchaseModel>>("model");
    auto mission = InAppDataSet::GetPlayerShopRepeatPurchaseMission(_model->id, _model->idx);
    // A step the player has no record for counts as `Ready`, the same default that `StepsOf` sorts
    // by.
    _state = mission ? mission->state : ShopMissionState::Ready;
    _missionText->setText(
        Locale::getValue("STORE.REPEAT_PURCHASE_MISSION", {ZUtil::commaNotation(_model->objective_value)}));
    _rewardSlot->BuildInfo(_model->rewardType, _model->reward_id, BBNumber(static_cast<double>(_model->reward_value)));
    // The enum's number picks the look, so the order of `ShopMissionState` and that of the looks
    // must stay in step.
    _typeSetting->active(static_cast<int>(_state));
}

void SlotShopRepeatPurchase::OnClickReceive() {
    if (!_model) return;
    // The callback captures nothing of the slot, so it can run even if the row was reused or
    // destroyed meanwhile. The rest of the screen learns of the claim through the messages.
    InAppLogic::ClearRepeatPurchaseMission(_model->id, _model->idx, [](const std::vector<ResultItemRef>& lines) {
        showLines(lines, false);
        MM::pub(MMKey::PurchaseMissionClear);
        MM::pub(MMKey::ShopInAppRefresh);
    });
}

// Gives the highest set that gets a tab, judged by each set's first step. Sets 1 and 2 are shown
// without a check. From 3 on, the count stops at the first set still `Ready`, which is included,
// or just before the first without a record: set 3 under way and set 4 `Ready` gives 4, no record
// for set 3 gives 2.
int PopupShopRepeatPurchase::SetCount() {
    for (int set = 3;; ++set) {
        auto mission = InAppDataSet::GetPlayerShopRepeatPurchaseMission(set, 1);
        if (!mission) return set - 1;
        if (mission->state == ShopMissionState::Ready) return set;
    }
}

std::vector<Ref<ShopRepeatPurchaseModel>> PopupShopRepeatPurchase::StepsOf(int id) {
    // A copy of the list, so the sort leaves the data set's own order alone.
    auto steps = InAppDataSet::GetShopRepeatPurchaseModelList(id);
    auto rank = [](const Ref<ShopRepeatPurchaseModel>& s) {
        auto m = InAppDataSet::GetPlayerShopRepeatPurchaseMission(s->id, s->idx);
        auto state = m ? m->state : ShopMissionState::Ready;
        // Claimable steps come first, then those not yet reached, then the rest. The stable sort
        // keeps the order within a group: with step 1 claimed, 2 and 4 claimable and 3 `Ready`,
        // the result is 2, 4, 3, 1.
        return state == ShopMissionState::CanClear ? 0 : state == ShopMissionState::Ready ? 1 : 2;
    };
    stableSort(steps, [&](auto& a, auto& b) { return rank(a) < rank(b); });
    return steps;
}

void PopupShopRepeatPurchase::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // Set only here, so activating the popup again keeps the set chosen last.
    _currentId = 1;
    _missionScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotShopRepeatPurchase>();
        if (!slot || i < 0 || i >= static_cast<int>(_steps.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotShopRepeatPurchase::MakeParam(_steps[static_cast<size_t>(i)]));
    };
    _idScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotRepeatPurchaseToggle>();
        if (!slot) return;
        // Rows are reused by the scroll. Running `OnCreate` twice would add a second click
        // listener, and one press would then select twice.
        if (!slot->isInit) slot->OnCreate();
        int id = i + 1;
        slot->OnActivate(
            *SlotRepeatPurchaseToggle::MakeParam(id, [this](int set) { SelectId(set); }, id == _currentId));
    };
}

void PopupShopRepeatPurchase::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MMKey::PurchaseMissionClear, this, &PopupShopRepeatPurchase::Build);
    Build();
}

void PopupShopRepeatPurchase::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::PurchaseMissionClear, this, &PopupShopRepeatPurchase::Build);
}

void PopupShopRepeatPurchase::Build() {
    auto repeat = InAppDataSet::PlayerRepeatPurchase();
    _dayText->setText(
        Locale::getValue("STORE.REPEAT_PURCHASE_DAY_COUNT", {ZUtil::commaNotation(repeat ? repeat->reward_day : 0)}));
    // The fill callback reads `_steps`, so the list must be replaced before the scroll is built
    // with its size.
    _steps = StepsOf(_currentId);
    _missionScroll->build(static_cast<int>(_steps.size()));
    buildTabs(false);
}

void PopupShopRepeatPurchase::buildTabs(bool refresh) {
    // Counted anew each time, because a claim can bring a further set into view.
    _tabCount = SetCount();
    if (refresh)
        _idScroll->refresh(_tabCount);
    else
        _idScroll->build(_tabCount);
}

void PopupShopRepeatPurchase::SelectId(int id) {
    // Must be set before the tabs are refreshed, since each toggle compares its id with it to
    // decide whether it looks selected.
    _currentId = id;
    buildTabs(true);
    _steps = StepsOf(_currentId);
    _missionScroll->build(static_cast<int>(_steps.size()));
}

}  // namespace features
