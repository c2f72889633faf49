/*
 * Shows the videos and purchases left for a ticket, asking the opener's handler for the numbers
 * and passing it the button presses. MakeParam packs the handler with its owner's lifetime token,
 * onActivate unpacks both, and the Build methods go through handler(), which yields null once the
 * owner is gone. Each press hands over a refresh that reads the counts again.
 */
#include "features/events/daily/screens/PopupPayAdv.h"

#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::ZUtil;

namespace {

// A raw pointer with a weak token beside it: the popup doesn't keep the handler alive, it only
// learns when the owner has gone.
struct HandlerRef {
    PopupPayAdv::IPopupPayAdv* handler = nullptr;
    std::weak_ptr<void> owner;
};

// "left/total": the videos' counts with digit grouping, the purchases' as plain numbers.
std::string advCountText(int left, int total) { return ZUtil::commaNotation(left) + "/" + ZUtil::commaNotation(total); }
std::string payCountText(int left, int total) { return std::to_string(left) + "/" + std::to_string(total); }

}  // namespace

ParamRef PopupPayAdv::MakeParam(IPopupPayAdv& handler, const engine::Lifetime& owner) {
    auto p = makeParam();
    p->set("popupPayAdv", HandlerRef{&handler, owner.lifetimeToken()});
    return p;
}

// A default weak_ptr is expired too, so a popup opened without the parameter gets null here.
PopupPayAdv::IPopupPayAdv* PopupPayAdv::handler() const { return _owner.expired() ? nullptr : _handler; }

void PopupPayAdv::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _advBtn->onClick.add(*this, [this] {
        if (auto* h = handler())
            h->AdvCb([this, life = lifetimeToken()] {
                // The handler may run this after the popup is destroyed; the token is tested
                // before `this` is touched.
                if (life.expired()) return;
                BuildCurrency();
                BuildAdv();
            });
    });
    _payBtn->onClick.add(*this, [this] {
        if (auto* h = handler())
            h->PayCb([this, life = lifetimeToken()] {
                if (life.expired()) return;
                BuildCurrency();
                BuildPay();
            });
    });
}

void PopupPayAdv::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto ref = param ? param->getOr<HandlerRef>("popupPayAdv", {}) : HandlerRef{};
    _handler = ref.handler;
    _owner = ref.owner;
    // Tested through handler(), so an owner already gone counts as no handler; past this point
    // _handler can be used directly.
    if (!handler()) {
        foundation::Log::w("[PopupPayAdv] opened without a handler");
        UIManager::hide(*this);
        return;
    }
    _currencyEnum->OnCreate(_handler->PayCostType(), false);
    _descText->setText(_handler->DescText());
    BuildCurrency();
    BuildAdv();
    BuildPay();
}

void PopupPayAdv::BuildCurrency() {
    if (auto* h = handler()) _currencyEnum->BuildValue(BBNumber(static_cast<double>(h->PayCurrentValue())));
}

void PopupPayAdv::BuildAdv() {
    auto* h = handler();
    if (!h) return;
    int left = h->AdvRemainCount();
    // With nothing left the button is off: greyed, and it takes no tap.
    _advBtn->interactable = left > 0;
    _advBtn->setUsableLook(left > 0);
    _advCountText->setText(advCountText(left, h->AdvTotalCount()));
}

void PopupPayAdv::BuildPay() {
    auto* h = handler();
    if (!h) return;
    int left = h->PayRemainCount();
    // Same rule as the video button: 3 left of 5 reads "3/5" and takes taps, 0 left greys the
    // button.
    _payBtn->interactable = left > 0;
    _payBtn->setUsableLook(left > 0);
    _payCountText->setText(payCountText(left, h->PayTotalCount()));
    // The price keeps its colour whatever the balance: a short balance is the purchase's own answer to give.
    _payBtn->setCost(foundation::ResultItemUtil::getAmountStr(h->PayCostType(), h->PayCost(), true));
}

}  // namespace features
