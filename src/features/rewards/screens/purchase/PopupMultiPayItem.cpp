/*
 * Runs one "how many" popup for many kinds of purchase through a state machine. The popup owns the
 * slider, the count, the price button and the reward slot; the state picked by "payType" fills
 * them and carries out the buy. A state reads its own parameters and then calls the base OnBegin,
 * which runs the build steps in a fixed order. Each later change of the count makes the current
 * state work out the price again. After a successful buy the states here close the popup first and
 * show the rewards afterwards, and closing puts the machine back into its empty state.
 */
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"

#include <algorithm>
#include <string>

#include "features/contents/abyss/screens/AbyssPopups.h"
#include "features/contents/farm/screens/FarmShopPayState.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/towers/screens/TowerInfiniteShop.h"
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/rewards/screens/PopupCloseThen.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/screens/content/ContentShop.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "features/social/guild/screens/GVGScreens.h"
#include "features/startup/StartMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using Lines = std::vector<ResultItemRef>;

// A derived state must fill its own fields before calling this, because the build steps called
// below read them. Whatever it wants to differ from the defaults set here, such as a label, it
// must set after the call.
void PopupMultiPayItemState::OnBegin(const ParamRef&) {
    // Only a use of the storehouse is not a purchase.
    outer.SetPurchase(state != static_cast<int>(PopupMultiPayItem::PayType::StorehousePick));
    // An earlier state may have hidden this row; one that has no cost to show hides it again in
    // BuildEnum.
    outer._costEnumObj->gameObject().setActive(true);
    outer.Text_EnumName->setText(Locale::get("COMMON.ENUM_AMOUNT"));
    outer._currentCount = 1;
    // The order matters: ShowReward stores the reward kind that SetSliderRange checks for goods
    // sold once, and the cost comes last because it is multiplied by the count the slider step
    // sets.
    BuildResultItem();
    BuildSlider();
    BuildEnum();
    BuildCost();
}

namespace {
/// The popup closed: nothing sold, nothing shown.
class InitState : public PopupMultiPayItemState {
public:
    explicit InitState(PopupMultiPayItem& o) : PopupMultiPayItemState(o, 0) {}
    // The reward is left as it was: the next opening's state names its own before anything reads it.
    void BuildResultItem() override {}
    // The slider set to nothing counts the popup down to 0 of 0 through its own change.
    void BuildSlider() override {
        // With a maximum of 0 the up button has nowhere to go while the popup is closed.
        outer._maxCount = 0;
        outer._slider->setRange(0, 0);
        outer._slider->setValue(0);
    }
    void BuildEnum() override { outer._costEnumObj->BuildValue(BBNumber(0)); }
    void BuildCost() override { outer.SetPrice("", false); }
    void OnClickBuy() override {}
};
}  // namespace

void PopupMultiPayItem::onCreate() {
    UIBase::onCreate();
    _downBtn->onClick.add(*this, [this] { OnClickDownBtn(); });
    _upBtn->onClick.add(*this, [this] { OnClickUpBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
    // The states are made once and begun again for each opening, so OnBegin has to overwrite every
    // field that a former opening may have left.
    _fsmSystem.AddState(std::make_shared<InitState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupMultiPayItemTokenState>(*this));
    _fsmSystem.AddState(std::make_shared<HolidayEventState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupMultiPayItemGVGState>(*this));
    _fsmSystem.AddState(std::make_shared<EventSeasonalState>(*this));
    _fsmSystem.AddState(std::make_shared<EventDungeonState>(*this));
    _fsmSystem.AddState(std::make_shared<EventShortState>(*this));
    _fsmSystem.AddState(std::make_shared<TowerInfiniteState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupMultiPayItemAbyssState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupMultiPayItemFarmState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupMultiPayItemGiftShopState>(*this));
    _fsmSystem.AddState(std::make_shared<StorehousePickState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupMultiPayItemCommonState>(*this));
    // No state is current until the first opening begins one.
}

void PopupMultiPayItem::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opening without parameters, or with parameters that lack "payType", leads to the empty
    // state.
    if (!param) {
        _fsmSystem.ChangeState(PayType::NONE);
        return;
    }
    _fsmSystem.ChangeState(param->getOr<PayType>("payType", PayType::NONE), param);
}

void PopupMultiPayItem::onDeactivate() {
    UIBase::onDeactivate();
    // From here until the next opening the current state is the one whose OnClickBuy does nothing.
    _fsmSystem.ChangeState(PayType::NONE);
}

void PopupMultiPayItem::ShowReward(T target, int id, const BBNumber& amount, const std::string& name) {
    // Stored even for None, where the slot is not rebuilt, because ownsRewardAlready and
    // SetSliderRange go by these fields and would otherwise judge the previous reward.
    _rewardTarget = target;
    _rewardId = id;
    if (target != T::None) _rewardSlot->BuildInfo(target, id, amount);
    _rewardName->setText(name);
}

// Owning the reward counts only for kinds the shop sells once; other kinds can be bought again and
// again.
bool PopupMultiPayItem::ownsRewardAlready() const {
    return ShopSellsOnce(_rewardTarget) && ContentShop::OwnsReward(_rewardTarget, _rewardId);
}

// Call it after ShowReward, whose reward kind can lower the limit. A maximum of 50 for something
// sold once becomes 1, or 0 if the player owns it. In the latter case the slider runs from 1 to 1,
// the label reads "1/0" and the up button does nothing.
void PopupMultiPayItem::SetSliderRange(int max) {
    if (ShopSellsOnce(_rewardTarget)) max = std::min(max, ownsRewardAlready() ? 0 : 1);
    _maxCount = max;
    // The slider never goes below one unit, whatever the shop's rule says.
    _slider->setRange(1, static_cast<float>(std::max(1, max)));
    // Silent, so no price is worked out halfway through the set-up; the state's BuildCost follows
    // as its own step.
    _slider->setValueSilently(1);
    _currentCount = 1;
    BuildCountText();
}

void PopupMultiPayItem::BuildCountText() {
    _countText->setText(ZUtil::commaNotation(_currentCount) + "/" + ZUtil::commaNotation(std::max(0, _maxCount)));
}

void PopupMultiPayItem::SetPrice(const std::string& text, bool lacking) {
    // A use that costs nothing gives the button's own word as its price: the button says it once.
    _buyBtn->setCost(text == _buyWord ? std::string() : text);
    _buyBtn->setLack(lacking);
}

// Must run before the state's BuildCost, since SetPrice compares the price text with the word
// stored here.
void PopupMultiPayItem::SetPurchase(bool purchase) {
    _buyWord = Locale::get(purchase ? "STORE.BUY" : "COMMON.CONFIRM");
    _buyBtn->setText(_buyWord);
}

void PopupMultiPayItem::OnChangeSlider() {
    _currentCount = static_cast<int>(_slider->value());
    // There is no current state before the first opening, hence the check.
    if (auto* current = currentState()) current->BuildCost();
    BuildCountText();
}

void PopupMultiPayItem::OnClickDownBtn() {
    if (_currentCount <= 1) return;
    _currentCount -= 1;
    // Not silent, unlike the step buttons of PopupMultiPay: the slider's change runs
    // OnChangeSlider, which redraws the count label. That is why this method does not call
    // BuildCountText itself.
    _slider->setValue(static_cast<float>(_currentCount));
    if (auto* current = currentState()) current->BuildCost();
}

void PopupMultiPayItem::OnClickUpBtn() {
    // Also stops when _maxCount is 0, where the count still stands at 1.
    if (_maxCount <= _currentCount) return;
    _currentCount += 1;
    _slider->setValue(static_cast<float>(_currentCount));
    if (auto* current = currentState()) current->BuildCost();
}

void PopupMultiPayItem::OnClickBuyBtn() {
    // Asked again on the click, because the count stays at 1 even when SetSliderRange set the
    // maximum to 0 for an owned reward.
    if (ownsRewardAlready()) {
        UIManager::playToast(Locale::get("COMMON.ALREADY_OWNED"));
        return;
    }
    if (auto* current = currentState()) current->OnClickBuy();
}

void PopupMultiPayItem::SetSelectedPickId(int pickId) {
    // For any other state, or none, the cast gives null and the id is ignored.
    if (auto* common = dynamic_cast<PopupMultiPayItemCommonState*>(currentState())) common->SetSelectedPickId(pickId);
}

std::optional<engine::RoutineHandle> PopupMultiPayItem::CloseThen(UI::Type self, std::function<void()> action,
                                                                  UI::Type waitFor) {
    return closePopupThen(self, "PopupMultiPayItem", std::move(action), waitFor, CLOSE_WAIT_MAX_FRAME);
}

ParamRef PopupMultiPayItemCommonState::MakeParam(const std::string& title, T rewardTarget, int rewardId,
                                                 int rewardValue, T costTarget, int costId, int64_t costPerUnit,
                                                 int maxCount, ResourceFunc getResourceFunc, BuyAction buyAction,
                                                 int pickId) {
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::Common);
    p->set("title", title);
    p->set("rewardTarget", rewardTarget);
    p->set("rewardId", rewardId);
    p->set("rewardValue", rewardValue);
    p->set("costTarget", costTarget);
    p->set("costId", costId);
    p->set("costPerUnit", costPerUnit);
    p->set("maxCount", maxCount);
    // Empty functions are not stored; OnBegin reads them back as null and the methods test for
    // that.
    if (getResourceFunc) p->set("getResourceFunc", std::move(getResourceFunc));
    if (buyAction) p->set("buyAction", std::move(buyAction));
    p->set("pickId", pickId);
    return p;
}

void PopupMultiPayItemCommonState::OnBegin(const ParamRef& param) {
    _title = param->get<std::string>("title");
    _rewardTarget = param->get<T>("rewardTarget");
    _rewardId = param->get<int>("rewardId");
    _rewardValue = param->get<int>("rewardValue");
    _costTarget = param->get<T>("costTarget");
    _costId = param->getOr<int>("costId", 0);
    _costPerUnit = param->get<int64_t>("costPerUnit");
    _maxCount = std::max(1, param->get<int>("maxCount"));
    _getResourceFunc = param->getOr<ResourceFunc>("getResourceFunc", nullptr);
    _buyAction = param->getOr<BuyAction>("buyAction", nullptr);
    _pickId = param->getOr<int>("pickId", 0);
    // A cost kind of None marks a free offer: no cost row, no price and no check of what the
    // player holds.
    _isNoCost = _costTarget == T::None;
    outer._titleText->setText(_title);
    PopupMultiPayItemState::OnBegin(param);
}

void PopupMultiPayItemCommonState::BuildResultItem() {
    outer.ShowReward(_rewardTarget, _rewardId, BBNumber(_rewardValue),
                     foundation::ResultItemUtil::GetName(_rewardTarget, _rewardId));
}

void PopupMultiPayItemCommonState::BuildSlider() {
    // With 950 held and a unit cost of 200 the player can afford 4, so a _maxCount of 10 is cut to
    // 4. A unit cost below 1 skips the division, which would fail on 0, and counts as 100
    // affordable.
    int64_t affordable = _costPerUnit < 1 ? 100 : std::min<int64_t>(owned() / _costPerUnit, 100);
    // Never below 1: a player who cannot afford a single unit still sees the price of one, marked
    // as lacking, and OnClickBuy refuses it.
    int max = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>({_maxCount, affordable, 100})));
    outer.SetSliderRange(max);
}

void PopupMultiPayItemCommonState::BuildEnum() {
    if (_isNoCost) {
        outer._costEnumObj->gameObject().setActive(false);
        return;
    }
    outer._costEnumObj->OnCreate(_costTarget, _costId, false);
    outer._costEnumObj->BuildValue(BBNumber(owned()));
}

void PopupMultiPayItemCommonState::BuildCost() {
    if (_isNoCost) {
        outer.SetPrice(Locale::get("COMMON.CONFIRM"), false);
        return;
    }
    // Kept in a field because OnClickBuy compares against it, so this must run after each change
    // of the count. Three units at 200 make 600, which is marked as lacking when 500 are held.
    _cost = _costPerUnit * outer._currentCount;
    outer.SetPrice(ResultItemUtil::getAmountStr(_costTarget, _costId, _cost, true), owned() < _cost);
}

void PopupMultiPayItemCommonState::OnClickBuy() {
    // The holding is read again at the click, as it may have changed since the price was drawn.
    if (!_isNoCost && owned() < _cost) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    if (!_buyAction) return;
    // The popup is not closed here; AfterBuy does that once the action hands over the reward
    // lines.
    _buyAction(outer._currentCount, [this](const Lines& lines) { AfterBuy(lines); });
}

// Gives an id to reward lines that came without one. Without a pick id the meteor stone rule
// decides, using the popup's own reward id. With one, the offer supplies kind and id: if its
// reward_id is 0 and _rewardId is 7, lines of the offer's kind with an id below 1 get 7.
void PopupMultiPayItemCommonState::FillMissingRewardId(Lines& lines) const {
    if (_pickId < 1) {
        IslandsRewardRules::FillMissingMeteorStoneRewardId(&lines, _rewardId);
        return;
    }
    T target = T::None;
    int id = 0;
    if (auto offer = PickItemDataSet::GetMixedByPickId(_pickId)) {
        target = foundation::ZUtil::stringToEnum(std::optional<std::string_view>(offer->reward_type), T::None);
        id = offer->reward_id >= 1 ? offer->reward_id : _rewardId;
    } else {
        // With no offer found the kind stays None, which lets the loop below fill lines of every
        // kind.
        id = _rewardId;
    }
    if (id < 1) return;
    // Null lines are skipped and an id that is already there is kept.
    for (auto& line : lines)
        if (line && line->reward_id < 1 && (target == T::None || line->target == target)) line->reward_id = id;
}

void PopupMultiPayItemCommonState::AfterBuy(const Lines& given) {
    Lines lines = given;
    FillMissingRewardId(lines);
    Lines shown = lines.empty() ? Lines{} : ResultItemUtil::MergeResultItemList(lines);
    // The follow-up runs after the popup has gone and its state has changed, so it captures the
    // merged lines by value and nothing of this state.
    outer.closeThen(
        [shown] {
            if (!shown.empty()) ResultItemPopup::ShowGetResultItemPopup(shown);
        },
        UI::Type::NONE);
}

ParamRef StorehousePickState::MakeParam(T pickTarget, int pickItemId, int maxCount, int version,
                                        std::function<void()> successCb) {
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::StorehousePick);
    p->set("pickTarget", pickTarget);
    p->set("pickItemId", pickItemId);
    p->set("maxCount", maxCount);
    // Handed back with the use in OnClickBuy; the inventory takes it from the list reply that also
    // gave the count.
    p->set("version", version);
    if (successCb) p->set("successCb", std::move(successCb));
    return p;
}

void StorehousePickState::OnBegin(const ParamRef& param) {
    _pickTarget = param->get<T>("pickTarget");
    _pickItemId = param->get<int>("pickItemId");
    // The floor is 0 here and not 1 as in the common state, so that BuildSlider can tell that
    // nothing is left.
    _maxCount = std::max(0, param->get<int>("maxCount"));
    _version = param->get<int>("version");
    _successCb = param->getOr<std::function<void()>>("successCb", nullptr);
    _selectedPickId = 0;
    outer._titleText->setText(Locale::get("COMMON.USE"));
    PopupMultiPayItemState::OnBegin(param);
    // Has to follow the base OnBegin, which writes its own text into the same label.
    outer.Text_EnumName->setText(Locale::get("COMMON.ENUM_USE", "使用道具"));
}

void StorehousePickState::BuildResultItem() {
    // The slot shows a single unit, whatever the stock; how many are used is told by the slider
    // alone.
    outer.ShowReward(_pickTarget, _pickItemId, BBNumber(1),
                     foundation::ResultItemUtil::GetName(_pickTarget, _pickItemId));
}

void StorehousePickState::BuildSlider() {
    if (_maxCount < 1) {
        // Nothing left to use: the popup goes as soon as it came.
        outer.onBack();
        return;
    }
    // A stock larger than the slider's limit is used up in several goes.
    outer.SetSliderRange(std::min(_maxCount, PopupMultiPayItem::SLIDER_MAX_VALUE));
}

void StorehousePickState::BuildEnum() { outer._costEnumObj->gameObject().setActive(false); }

// The same word that SetPurchase(false) put on the button, so SetPrice recognises it and leaves
// the price empty.
void StorehousePickState::BuildCost() { outer.SetPrice(Locale::get("COMMON.CONFIRM"), false); }

void StorehousePickState::OnClickBuy() {
    // The count, item and version are copied before the chooser opens, so the request carries what
    // stood there when the button was pressed.
    int count = outer._currentCount;
    auto target = _pickTarget;
    int item = _pickItemId, version = _version;
    ResultItemPopup::ShowPickItemPopup(_pickTarget, _pickItemId, [this, target, item, count, version](int chosen) {
        // No choice was made: nothing is sent and this popup stays open with its count.
        if (chosen <= 0) return;
        // AfterUsePickItem needs the chosen id to look up the offer and is given only the reward
        // lines.
        _selectedPickId = chosen;
        StorehouseLogic::UsePickItem(
            target, item, chosen, count, version, [this](const Lines& lines) { AfterUsePickItem(lines); }, nullptr);
    });
}

void StorehousePickState::AfterUsePickItem(const Lines& given) {
    Lines lines = given;
    if (auto offer = PickItemDataSet::GetMixedByPickId(_selectedPickId); offer && offer->reward_id > 0) {
        T t = foundation::ZUtil::stringToEnum(std::optional<std::string_view>(offer->reward_type), T::None);
        // The offer's id is lent to lines just when the offer is a meteor stone or its kind cannot
        // be read; for other kinds the lines stay as they came.
        if (t == T::IslMeteorStone || t == T::None)
            IslandsRewardRules::FillMissingMeteorStoneRewardId(&lines, offer->reward_id);
    }
    Lines shown = lines.empty() ? Lines{} : ResultItemUtil::MergeResultItemList(lines);
    // Copied to a local so that the follow-up does not reach into this state, which may have begun
    // another opening by then.
    auto success = _successCb;
    outer.closeThen(
        [success, shown] {
            // The caller is told first, which starts the inventory's new list request, and the
            // rewards are then shown over that popup.
            if (success) success();
            ResultItemPopup::ShowGetResultItemPopupOver(UI::Type::PopupInventory, shown);
        },
        UI::Type::NONE);
}

// ---- closing a popup, then its follow-up (shared with the choose-one popup) ----

namespace {
void closeThenClosePopup(UI::Type self) {
    // The popup may not exist any more, in which case there is nothing to close.
    if (auto* popup = UIManager::get(self)) popup->onBack();
}

// The arguments are taken by value because the routine outlives the call that started it. Each
// wait has its own limit: with maxFrames at 60 the action comes after 120 frames at most, even if
// a popup never closed or never opened.
engine::Routine closeThenRun(UI::Type self, UI::Type waitFor, int maxFrames, std::function<void()> action) {
    closeThenClosePopup(self);
    for (int i = 0; i < maxFrames && UIManager::isActive(self); ++i) co_await engine::nextFrame();
    // NONE means that no other popup has to appear before the action.
    if (waitFor != UI::Type::NONE)
        for (int i = 0; i < maxFrames && !UIManager::isActive(waitFor); ++i) co_await engine::nextFrame();
    if (action) action();
}
}  // namespace

// Returns the handle of the running routine, or nullopt when the action has already run by the
// time this returns.
std::optional<engine::RoutineHandle> closePopupThen(UI::Type self, const char* className, std::function<void()> action,
                                                    UI::Type waitFor, int maxFrames) {
    auto* host = startup::StartMain::Instance;
    // Without a host no frames can be waited for, so the popup is told to close and the action
    // follows at once, without checking that it has gone.
    if (!host) {
        foundation::Log::e("[" + std::string(className) + "] StartMain.Instance is null, invoke callback immediately");
        closeThenClosePopup(self);
        if (action) action();
        return std::nullopt;
    }
    // Started on the StartMain instance and not on the popup, because the wait goes on after that
    // popup has closed.
    return host->startRoutine(closeThenRun(self, waitFor, maxFrames, std::move(action)));
}

}  // namespace features
