// What the shop's actions and tables share: the catalogue, which the server builds from its clock because the sale
// windows are relative to now, and the ids the sample accounts refer to.
#pragma once
#include "server/Sandbox.h"

namespace sandbox {

/// The ad remover, the premium products and the timed content offer whose personal window the samples open.
constexpr int kAdRemoverEntry = 200;
constexpr int kPremiumEntry = 300, kFarmPremiumEntry = 305;
constexpr int kTimedOfferEntry = 500;
/// The gift shop's store entries: no shop tab lists them, the gift shop sells them.
constexpr int kGiftSmallEntry = 601, kGiftLargeEntry = 602, kGiftFreeEntry = 603, kGiftFestivalEntry = 604,
              kGiftFestivalFreeEntry = 605;
/// The newcomer contest's store packs: the contest's rush-pack page sells them.
constexpr int kRookiePackEntry = 611, kRookiePackProduct = 6101, kRookieBigPackEntry = 612,
              kRookieBigPackProduct = 6102;

/// The magicite mine's package: no shop tab lists it, the mine's page sells it on its bonus days.
constexpr int kMinePackageEntry = 3033, kMinePackageProduct = 2006;

/// The renewal period holding a moment for an allowance of that refresh type ("Daily", "Weekly", "Monthly" or their
/// "Limited" forms, which renew at the game day's, week's or month's change), or -1 for one that never renews.
int64_t renewalPeriodOf(std::string_view refreshType, int64_t unixSeconds);
/// When the allowance next renews after `now`, or 0 when it never does.
int64_t nextRenewalAt(std::string_view refreshType, int64_t now);

/// A player's counter row of a catalogue entry that was never bought, with no personal sale window.
json::object newInAppUser(int64_t playerId, int64_t entryId);
/// Counts one purchase of a catalogue entry on the player's counter row, with the time its allowance renews.
void countInAppPurchase(json::object& user, const json::object& entry, int64_t now);

/// "in_app_data_set" as "player/main" and "in_app/page" send it.
json::object inAppCatalogue(int64_t now);
/// The catalogue entry of an id, or null.
const json::object* inAppEntry(const json::object& catalogue, int64_t id);
const json::object* inAppProduct(const json::object& catalogue, int64_t productId);
/// The rows of one table of the catalogue.
const json::array& inAppRows(const json::object& catalogue, std::string_view table);

}  // namespace sandbox
