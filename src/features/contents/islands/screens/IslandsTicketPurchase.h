#pragma once
#include <functional>

namespace features {

/// Buying sea tickets with cash, as the map and the pre-battle popup offer it: the day's allowance, the buy-several
/// popup, the cash check and the reward list; `afterBuy` runs once the purchase has been applied.
void OpenIslandsTicketPurchase(std::function<void()> afterBuy);

}  // namespace features
