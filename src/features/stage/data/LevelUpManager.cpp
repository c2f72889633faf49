#include "features/stage/data/LevelUpManager.h"

#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"

namespace features {

namespace {
/// Far beyond any count a player's mana could buy; it only bounds the walk for an absurd amount.
constexpr int kMaxLevels = 1'000'000;
}  // namespace

BBNumber LevelUpManager::levelCost(int level) { return BBNumber(10) * BBNumber::Pow(BBNumber(1.05), level); }

int LevelUpManager::nextBracket(int count) {
    int step = 10;
    while (step <= count / 10) step *= 10;
    return count + step;
}

LevelUpManager::MultiReinforce LevelUpManager::getMaxMultiReinforce(int currentLevel) {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return getMaxMultiReinforce(currentLevel, info ? info->getMana() : BBNumber::Zero);
}

LevelUpManager::MultiReinforce LevelUpManager::getMaxMultiReinforce(int currentLevel, const BBNumber& mana) {
    MultiReinforce result;
    BBNumber total = BBNumber::Zero;
    int count = 0, bracket = 10;
    // A level is added while the mana covers what was added before it, as the shop has always counted.
    for (int level = currentLevel; mana >= total && count < kMaxLevels; ++level) {
        total = total + levelCost(level);
        total.gameRounding();
        ++count;
        if (count == bracket) {
            result.count = bracket;
            result.cost = total;
            if (bracket == 50) result.costOf50 = total;
            bracket = nextBracket(bracket);
        }
    }
    return result;
}

}  // namespace features
