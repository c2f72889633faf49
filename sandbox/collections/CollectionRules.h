#pragma once
#include "server/Json.h"

namespace sandbox {

class Call;

// The shape of the sample collections: twelve relationships of two to four heroes, ten claimable levels each, an
// account relationship ladder whose first twenty levels cap the abyss, and three pass contents of ten levels.
constexpr int kRelationshipCount = 12;
constexpr int kRelationshipMaxLevel = 10;
constexpr int kAccountLevels = 30;
constexpr int kRestrictedLevels = 20;
constexpr int kPassContents = 3;
constexpr int kPassLevels = 10;
constexpr int kPassShopBase = 662;

/// The experience at which an account relationship level is reached: a hundred a level, as served.
int64_t accountLevelExp(int level);
/// The experience between two account relationship levels (a hundred, as served). Less brings the contents that
/// open with the level nearer, for a run that plays a new account up to them; it takes effect when the "collection"
/// table is next built (`Sandbox::changeTable`). Below 1 sets it back.
void setRelationshipStep(int exp);
/// The account relationship level a requirement of a pass row names.
inline int passRequirement(int contentId, int level) { return (contentId - 1) * kPassLevels + level; }

/// The level a relationship has reached with the player's heroes: twice the lowest grade among its members, none
/// while one is missing.
int reachableLevel(Call& call, int relationshipId);
/// The account relationship state that an experience gives.
json::object accountState(int64_t exp);
/// Whether some reached pass level is still to be claimed.
bool passClaimable(Call& call);

}  // namespace sandbox
