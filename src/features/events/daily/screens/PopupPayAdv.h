#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The buy-tickets popup of the contents: a ticket for a rewarded video while the day's videos last, or for a price
/// while the day's purchases last. The content that opens it says everything through its handler: the currency and
/// its balance, the counts left and their totals, the price, and what each button does; each button hands the
/// handler a refresh that rebuilds the balance and the pressed part once its reply is in.
class PopupPayAdv : public UIBase {
    COMPONENT(PopupPayAdv)
public:
    class IPopupPayAdv {
    public:
        virtual ~IPopupPayAdv() = default;
        virtual int32_t AdvRemainCount() const = 0;
        virtual int32_t AdvTotalCount() const = 0;
        virtual void AdvCb(std::function<void()> refresh) = 0;
        virtual int32_t PayRemainCount() const = 0;
        virtual int32_t PayTotalCount() const = 0;
        virtual void PayCb(std::function<void()> refresh) = 0;
        virtual foundation::ResultItem::Target PayCostType() const = 0;
        /// The player's balance and the next price, both 32-bit counts.
        virtual int32_t PayCurrentValue() const = 0;
        virtual int32_t PayCost() const = 0;
        virtual std::string DescText() const = 0;
    };

    VIEW(UIObjEnum, _currencyEnum);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _advBtn);
    VIEW(engine::Label, _advCountText);
    VIEW(engine::CostButton, _payBtn);
    VIEW(engine::Label, _payCountText);
    VIEW(engine::Button, _closeBtn);

    /// {"popupPayAdv"}: the handler, which must outlive the popup as long as `owner` lives.
    static ParamRef MakeParam(IPopupPayAdv& handler, const engine::Lifetime& owner);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildCurrency();
    void BuildAdv();
    void BuildPay();

private:
    IPopupPayAdv* handler() const;
    IPopupPayAdv* _handler = nullptr;
    std::weak_ptr<void> _owner;
};

}  // namespace features
