/*
 * Lists the steps of a step-up chain as pooled rows and pages between chains when several are
 * given. SwitchChain does the main work: it looks up the chain, gives the old rows back to the
 * pool and activates one row per step. On activation a row works out four purchase conditions and
 * stores them as flags, which both the look of the buy button and the tap handler read. The flags
 * are therefore as fresh as the last activation, and AfterBuy repeats it for each row on a
 * ShopInAppRefresh message.
 */
#include "features/shop/screens/chain/PopupChainPackage.h"

#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;

void SlotChainPackage::OnCreate() {
    CustomSlotInterface::OnCreate();
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
    for (auto* slot : _rewardSlotList.all())
        if (slot && !slot->isInit) slot->OnCreate();
}

void SlotChainPackage::ClearRewardSlot() {
    for (auto* slot : _rewardSlotList.all())
        if (slot) slot->gameObject().setActive(false);
}

void SlotChainPackage::OnActivate(const Ref<ShopInAppModel>& entry) {
    gameObject().setActive(true);
    _shopInAppModel = entry;
    if (!entry) return;
    auto& e = *entry;
    _providerModel = InAppDataSet::GetInAppProviderModel(e.key);
    if (_nameText) _nameText->setText(InAppDataSet::GetShopInAppModelTitle(e.id));
    // Hides every reward slot first, since a reused row may have shown more rewards: after a step
    // with four, a step with two would otherwise keep slots 2 and 3 visible.
    ClearRewardSlot();
    auto items = InAppDataSet::GetInAppProductItemModelList(e.product_id);
    // Stops at the shorter of the two lists, so rewards beyond the row's slots are not shown.
    for (size_t i = 0; i < items.size() && i < _rewardSlotList.size(); ++i) {
        auto* slot = &_rewardSlotList[static_cast<long long>(i)];
        if (!slot) continue;
        slot->BuildInfo(items[i]->rewardType, items[i]->reward_id,
                        BBNumber(static_cast<double>(items[i]->reward_value)));
        slot->gameObject().setActive(true);
    }
    auto user = InAppDataSet::GetInappUser(e.id);
    auto deadline = DeadlineOf(e);
    // No deadline counts as still on sale; otherwise the step is open until the deadline has
    // passed.
    _isRemainDay = !deadline || !TimeControl::nowIsAfter(*deadline);
    if (_remainTimeText) _remainTimeText->setText(deadline ? DeadlineText(*deadline) : std::string());
    if (_remainTimeObj) _remainTimeObj->setActive(deadline.has_value());
    // A player without a record has bought nothing. With a limit of 3 and one purchase the label
    // reads 2/3; after three purchases the remainder is 0 and the step is sold out.
    int remaining = e.buy_count - (user ? user->buy_count : 0);
    _isRemainCount = remaining > 0;
    if (_buyCountText)
        _buyCountText->setText(ZUtil::commaNotation(remaining) + "/" + ZUtil::commaNotation(e.buy_count));
    std::string price = _providerModel ? InappManager::GetPriceStr(_providerModel->key) : "";
    _priceText->setText(price);
    _buyBtn->setCost(price);
    // An id below 1 means that no earlier step is required. Otherwise the earlier step must be
    // bought out: with a limit of 2, one purchase keeps this step locked, and so does a missing
    // model or player record.
    if (e.step_up_id < 1) {
        _isBuyStepUp = true;
    } else {
        auto prev = InAppDataSet::GetInAppModel(e.step_up_id);
        auto prevUser = InAppDataSet::GetInappUser(e.step_up_id);
        _isBuyStepUp = prev && prevUser && prevUser->buy_count >= prev->buy_count;
    }
    _isCondition = InAppDataSet::IsObjectiveConditionCheck(e.id);
    BuildBuyBtn();
}

std::optional<int64_t> SlotChainPackage::DeadlineOf(const ShopInAppModel& entry) {
    if (!entry.isLimited()) return std::nullopt;
    if (entry.limit_time < 1) return entry.end_at;
    auto user = InAppDataSet::GetInappUser(entry.id);
    if (!user) return std::nullopt;
    return user->end_at;
}

std::string SlotChainPackage::DeadlineText(int64_t deadline) {
    return Locale::getValue("INAPP.TIME_LIMIT",
                            {TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm, deadline)});
}

// Runs the activation again with the stored entry, which reads the player's purchases anew and
// recomputes all four flags.
void SlotChainPackage::Refresh() {
    CustomSlotInterface::Refresh();
    OnActivate(_shopInAppModel);
}

void SlotChainPackage::BuildBuyBtn() {
    _buyBtn->gameObject().setActive(true);
    // Changes the look through setUsableLook and leaves the click handler in place, which
    // OnClickBuyBtn needs to explain a refusal.
    _buyBtn->setUsableLook(buyable());
}

// Only the first failed check is reported: a step both sold out and expired gives the message
// about the count. The checks cover the same four flags as buyable(), so a new condition belongs
// in both places.
void SlotChainPackage::OnClickBuyBtn() {
    auto toast = [](const char* key) { UIManager::playToast(Locale::get(key)); };
    if (!_isRemainCount) return toast("SERVER_lack_count");
    if (!_isRemainDay) return toast("SERVER_inapp_no_valid_time");
    if (!_isBuyStepUp) return toast("SERVER_not_buy_prev_step_up");
    if (!_isCondition) return toast("SERVER_inapp_lack_objective_count");
    Purchase();
}

void SlotChainPackage::Purchase() { InAppLogic::CheckInAppAfterPopupShopInAppPurchase(_shopInAppModel); }

ParamRef PopupChainPackage::MakeParam(const std::vector<int>& chainIds, bool isOpenLRButton) {
    auto p = makeParam();
    p->set("chainIds", chainIds);
    p->set("isOpenLRButton", isOpenLRButton);
    return p;
}

ParamRef PopupChainPackage::MakeParam(int chainId) {
    auto p = makeParam();
    p->set("chain_id", chainId);
    return p;
}

void PopupChainPackage::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    tBtn_Left->onClick.add(*this, [this] { OnClickLeftBtn(); });
    tBtn_Right->onClick.add(*this, [this] { OnClickRightBtn(); });
    _slotPool = std::make_unique<SlotPool<SlotChainPackage>>(*_slotPrent, _tempSlot->gameObject(), 3);
}

void PopupChainPackage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The popup can be opened again with other parameters, so the previous list and paging flag
    // are dropped first.
    _chainIds.reset();
    _isOpenLRButton = false;
    if (param && param->has("chainIds")) _chainIds = param->get<std::vector<int>>("chainIds");
    if (param && param->has("isOpenLRButton")) _isOpenLRButton = param->get<bool>("isOpenLRButton");
    int chain = 0;
    // A non-empty list wins over a single chain id and starts at its first chain; an empty list
    // falls through to "chain_id", or 0 without one.
    if (_chainIds && !_chainIds->empty()) {
        _currentIndex = 0;
        chain = _chainIds->front();
    } else if (param) {
        chain = param->getOr<int>("chain_id", 0);
    }
    SwitchChain(chain);
    MM::sub(MMKey::ShopInAppRefresh, this, &PopupChainPackage::AfterBuy);
    // The arrows need both the flag and a second chain, while the page text needs only the second
    // chain: three chains without the flag show 1/3 and no arrows.
    bool paging = _isOpenLRButton && _chainIds && _chainIds->size() > 1;
    tBtn_Left->gameObject().setActive(paging);
    tBtn_Right->gameObject().setActive(paging);
}

void PopupChainPackage::SwitchChain(int chainId) {
    _currentChainId = chainId;
    _chainModel = InAppDataSet::GetChainModel(chainId);
    _titleText->setText(_chainModel ? Locale::get(_chainModel->title_locale_key) : "");
    UpdatePageText();
    // The old rows go back before new ones are taken, so the pool can hand them out again for the
    // next chain.
    ClearSlot();
    for (auto& entry : InAppDataSet::GetInAppModelChainList(chainId))
        if (auto* slot = GetSlot()) slot->OnActivate(entry);
}

void PopupChainPackage::UpdatePageText() {
    bool pages = _chainIds && _chainIds->size() > 1;
    _pageText->gameObject().setActive(pages);
    if (pages) _pageText->setText(std::to_string(_currentIndex + 1) + "/" + std::to_string(_chainIds->size()));
}

// _slotList records which rows are in use, so it is emptied only after each of them has been
// returned.
void PopupChainPackage::ClearSlot() {
    for (auto* slot : _slotList) _slotPool->returnObj(*slot);
    _slotList.clear();
}

SlotChainPackage* PopupChainPackage::GetSlot() {
    auto* slot = _slotPool->getObj();
    if (slot) _slotList.push_back(slot);
    return slot;
}

void PopupChainPackage::OnClickLeftBtn() {
    if (!_chainIds || _chainIds->size() < 2) return;
    int n = static_cast<int>(_chainIds->size());
    // Adding n keeps the index from going negative: with three chains, index 0 becomes (0 - 1 + 3)
    // % 3 = 2, the last chain.
    _currentIndex = (_currentIndex - 1 + n) % n;
    SwitchChain((*_chainIds)[static_cast<size_t>(_currentIndex)]);
}

void PopupChainPackage::OnClickRightBtn() {
    if (!_chainIds || _chainIds->size() < 2) return;
    int n = static_cast<int>(_chainIds->size());
    // Wraps the other way: with three chains, index 2 becomes 0.
    _currentIndex = (_currentIndex + 1) % n;
    SwitchChain((*_chainIds)[static_cast<size_t>(_currentIndex)]);
}

// Refreshes the existing rows in place; the chain's list of steps is not read again. Buying out
// one step can unlock the next, so every row is refreshed.
void PopupChainPackage::AfterBuy() {
    for (auto* slot : _slotList) slot->Refresh();
}

// The close button also comes through here, so the stage input message goes out before the base
// class handles the closing.
void PopupChainPackage::onBack() {
    MM::pub(MMKey::FarmStageInputEnable);
    UIBase::onBack();
}

void PopupChainPackage::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ShopInAppRefresh, this, &PopupChainPackage::AfterBuy);
}

}  // namespace features
