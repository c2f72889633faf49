#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class Driver;

/// What the servers and the client each say the player holds of what only the servers change: gems and essence.
struct Holdings {
    int64_t cash = 0, essence = 0;
    bool operator==(const Holdings&) const = default;
};

/// The holdings of the account as the servers stored it.
Holdings serverHoldings(Driver& driver);
/// The holdings the client shows.
Holdings clientHoldings();

/// One counted thing the client shows the player holding, under the reward target name the servers count it by
/// (an id for targets of several kinds, as the islands' meteor stones).
struct CountedHolding {
    std::string target;
    int id = 0;
    int64_t amount = 0;
};
/// Every counted thing the client shows: the gems, the player's resources, and each content's own currencies once
/// the client has loaded that content (the islands' wallet, the guild war's tokens and entries, the level tower's
/// essences and cores, the farm's tokens, the starry coast's coins, the infinite tower's stars, the pet crystals,
/// the running events' tokens).
std::vector<CountedHolding> clientCountedHoldings();
/// Each counted thing the client shows that differs from the servers' record, one line each ("IslLgCoin: the
/// client shows 500, the servers hold 450"); empty when all agree.
std::vector<std::string> holdingsThatDiffer(Driver& driver);
/// The same lines joined for a failure message.
std::string joinedDifferences(const std::vector<std::string>& lines);

}  // namespace testing_support
