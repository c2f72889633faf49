#pragma once
#include <cstdint>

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

}  // namespace testing_support
