#pragma once

namespace features {
/// Registers the shop's screens and slots: the in-app shop, its purchase and suggestion popups, the bonuses, the
/// step-up chains, the token, mileage and skin shops and the spending campaign.
void installShop();
}  // namespace features
