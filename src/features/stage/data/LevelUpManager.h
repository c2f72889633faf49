#pragma once
#include "foundation/core/BBNumber.h"

namespace features {

/// The mana price of buying many levels at once, offered in rounded counts: 10, 20 ... 100, 200 ... 1000 and so on.
class LevelUpManager {
public:
    struct MultiReinforce {
        int count = 0;
        BBNumber cost = BBNumber::Zero;
        BBNumber costOf50 = BBNumber::Zero;
    };
    /// The largest offered count the player's mana reaches from `currentLevel`, with its cost and the cost of 50.
    static MultiReinforce getMaxMultiReinforce(int currentLevel);
    /// The same for a given amount of mana.
    static MultiReinforce getMaxMultiReinforce(int currentLevel, const BBNumber& mana);
    /// The mana one level costs at level `level`: 10 times 1.05 to the level.
    static BBNumber levelCost(int level);
    /// The offered count after `count`.
    static int nextBracket(int count);
};

}  // namespace features
