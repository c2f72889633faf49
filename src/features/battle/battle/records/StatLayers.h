#pragma once
#include <functional>
#include <map>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class CombatUnit;

/// The bonuses that other parts of the game lend to a unit at battle start, one named term each. A feature that owns
/// a term sets it from its install(); until then each answers its neutral value.
struct BattleStatTerms {
    using StatType = foundation::StatType;
    /// The account level bonus factor (1.03 to the power of level - 1 with the default tuning).
    std::function<BBNumber()> accountLevelFactor;
    /// The ship parts' bonus for a stat, for a unit that fits their target bases; and for stages.
    std::function<BBNumber(const CombatUnitInfo&, StatType)> shipPartsBonus;
    std::function<BBNumber(StatType)> shipPartsStageBonus;
    /// Training research: the term of one stat for one unit (element trainings already multiplied in).
    std::function<float(const CombatUnitInfo&, StatType)> trainingBonus;
    std::function<BBNumber()> strategyAtkFactor;
    std::function<BBNumber()> kitchenMaxHpFactor;
    /// The enchant bonus of a role in the main stage loop.
    std::function<BBNumber(foundation::Role)> enchantBonus;
    /// Ship components and guild research, by stat and by research number. Like the parts', these stay big
    /// numbers: a single-precision step would round the factors they make.
    std::function<BBNumber(StatType)> componentStat;
    std::function<BBNumber(int)> guildResearch;
    /// The owned ships' attack effect in ship battles.
    std::function<float()> corvaneAtkEffect;
};

/// The three layers a unit's base stats pass through when its stat block is built: the party enhance factor, the
/// ship's bonuses, and the bonuses that count only on the main stage and in the level tower.
class StatLayers {
public:
    static BattleStatTerms& terms();
    /// Whether a record's units fight on its own stats, with no battle-start layer: islands units and every unit
    /// outside the player's and the arena opponent's parties.
    static bool WithoutLayers(const CombatUnitInfo& info) {
        return info.useIslandsBattleStat || !(info.isPlayerParty() || info.isArenaEnemyParty());
    }
    static std::map<foundation::StatType, BBNumber> MakeGroundStat(const CombatUnitInfo& info, CombatUnit* unit);
    static std::map<foundation::StatType, BBNumber> MakeIndoorStat(
        const CombatUnitInfo& info, const std::map<foundation::StatType, BBNumber>& stat);
    static std::map<foundation::StatType, BBNumber> MakeStageStat(const CombatUnitInfo& info,
                                                                  const std::map<foundation::StatType, BBNumber>& stat);
};

}  // namespace features
