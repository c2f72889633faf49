/*
 * Sells sea tickets for cash through one function. It reads the price and daily limit from the
 * islands constants, then caps the amount by the purchases left today and the cash in hand, and
 * hands a confirm callback to the multi-pay popup. Confirming sends the purchase to IslandsLogic.
 * The returned lines go to the reward list after afterBuy has run and the chooser is hidden.
 */
#include "features/contents/islands/screens/IslandsTicketPurchase.h"

#include <algorithm>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using Target = foundation::ResultItem::Target;

void OpenIslandsTicketPurchase(std::function<void()> afterBuy) {
    auto c = IslandsDataSet::GetConstModel();
    int price = c ? c->daily_buy_ticket_need_cash : 0, limit = c ? c->daily_buy_ticket_max_count : 0;
    // Missing constants leave both values at 0 and end here, which also keeps the later division
    // by price from dividing by zero.
    if (price <= 0 || limit <= 0)
        return UIManager::playToast(Locale::get("ISLANDS.TICKET_BUY_NO_CONFIG", "征海令购买未开放"));
    auto wallet = IslandsDataSet::Wallet();
    int left = limit - (wallet ? wallet->ticket_buy_count : 0);
    if (left < 1) return UIManager::playToast(Locale::get("ISLANDS.TICKET_BUY_LIMIT", "今日购买次数已达上限"));
    auto cash = PlayerDataSet::playerCash();
    int have = cash ? cash->totalCash() : 0;
    // With 5 purchases left, 250 cash and a price of 100, the cap is min(5, 2) = 2. With 50 cash
    // the 0 is raised to 1, so the popup still opens and confirm reports the shortage.
    int max = std::max(1, std::min(left, have / price));
    auto confirm = [price, afterBuy](int count) {
        if (count <= 0) return;
        // Checked for the chosen count because the cap of 1 may be unaffordable and cash may have
        // changed while the popup was open.
        if (!PlayerDataSet::isCashEnough(count * price))
            return UIManager::playToast(Locale::get("ISLANDS.TICKET_BUY_LACK_CASH", "钻石不足"));
        IslandsLogic::BuyTicket(
            count,
            [afterBuy](const IslandsLogic::Lines& lines) {
                if (afterBuy) afterBuy();
                UIManager::hide(UI::Type::MultiPay);
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
            },
            nullptr,
            // The chooser was opened on gems and a day's allowance that may be spent now; the screens under it
            // redraw their tickets as the wallet comes again.
            [] { UIManager::hide(UI::Type::MultiPay); });
    };
    auto p = PopupMultiPay::MakeParam(Target::Cash, Target::IslTicket, have, price, max,
                                      Locale::get("ISLANDS.TICKET_BUY_TITLE", "购买征海令"),
                                      Locale::get("ISLANDS.TICKET_BUY_DESC", "消耗钻石购买征海令，每日次数有限"),
                                      Locale::get("ISLANDS.TICKET_BUY_AMOUNT", "购买数量"), confirm, 0, true);
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_ISLANDS_BUY_TICKET"));
    UIManager::show(UI::Type::MultiPay, p);
}

}  // namespace features
