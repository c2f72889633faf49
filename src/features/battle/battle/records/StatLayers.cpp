#include "features/battle/battle/records/StatLayers.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/CombatValue.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/player/data/PlayerDataSet.h"

namespace features {

using StatType = foundation::StatType;

BattleStatTerms& StatLayers::terms() {
    static BattleStatTerms t = [] {
        BattleStatTerms n;
        // The local player's account level, for every side of a ship battle (an arena opponent's too).
        n.accountLevelFactor = [] {
            auto player = PlayerDataSet::getPlayer();
            return player ? PlayerDataSet::GetUserInfoBuff(UserInfoBuffType::Stat, player->level) : BBNumber(1);
        };
        // The wasteland's ship parts: a unit's bonus by the parts' targets, and the stage-only bonuses.
        n.shipPartsBonus = [](const CombatUnitInfo& info, StatType s) {
            return static_cast<float>(WastelandDataSet::GetPartsBuffStat(s, info).toDouble());
        };
        n.shipPartsStageBonus = [](StatType s) {
            return static_cast<float>(WastelandDataSet::GetPartsBuffForStage(s).toDouble());
        };
        // The ship's systems set these at install: training research, the strategy room, the kitchen, ship
        // components and the ships' attack. Without them each term is neutral.
        n.trainingBonus = [](const CombatUnitInfo&, StatType) { return 0.0f; };
        n.strategyAtkFactor = [] { return BBNumber(1); };
        n.kitchenMaxHpFactor = [] { return BBNumber(1); };
        n.componentStat = [](StatType) { return 0.0f; };
        n.corvaneAtkEffect = [] { return 0.0f; };
        // The role enchant sets its bonus when it is installed.
        n.enchantBonus = [](foundation::Role) { return 0.0f; };
        // The guild's research lends its values when the guild is installed.
        n.guildResearch = [](int) { return 0.0f; };
        return n;
    }();
    return t;
}

std::map<StatType, BBNumber> StatLayers::MakeGroundStat(const CombatUnitInfo& info, CombatUnit* unit) {
    if (info.useIslandsBattleStat || !(info.isPlayerParty() || info.isArenaEnemyParty())) return info.m_baseStat;
    BBNumber e = unit && unit->unit_group ? unit->unit_group->GetPartyEnhanceEffect() : BBNumber(1);
    std::map<StatType, BBNumber> out;
    for (auto& [s, v] : info.m_baseStat) out[s] = (s == StatType::Atk || s == StatType::MaxHp) ? v * e : v;
    return out;
}

std::map<StatType, BBNumber> StatLayers::MakeIndoorStat(const CombatUnitInfo& info,
                                                        const std::map<StatType, BBNumber>& stat) {
    auto& t = terms();
    BBNumber b = t.accountLevelFactor();
    std::map<StatType, BBNumber> out;
    for (auto& [s, v] : stat) {
        float p = t.shipPartsBonus(info, s == StatType::AtkSpd ? StatType::AtkSpdRatio : s);
        float tr = t.trainingBonus(info, s);
        BBNumber oneT(1 + tr), oneP(1 + p);
        switch (s) {
            case StatType::Atk:
                out[s] = v * oneT * b * oneP * t.strategyAtkFactor();
                break;
            case StatType::MaxHp:
                out[s] = v * oneT * b * oneP * t.kitchenMaxHpFactor();
                break;
            case StatType::Def:
            case StatType::Penetration:
            case StatType::AtkSpd:
            case StatType::Threat:
                out[s] = v * oneT * oneP;
                break;
            case StatType::CritProb:
            case StatType::CritMag:
            case StatType::SkillProb:
                out[s] = v + BBNumber(tr) + BBNumber(p);
                break;
            default:
                out[s] = v;
        }
    }
    return out;
}

std::map<StatType, BBNumber> StatLayers::MakeStageStat(const CombatUnitInfo& info,
                                                       const std::map<StatType, BBNumber>& stat) {
    auto& t = terms();
    BBNumber n(1 + t.enchantBonus(info.m_unitRole));
    std::map<StatType, BBNumber> out;
    for (auto& [s, v] : stat) {
        switch (s) {
            case StatType::Atk:
                out[s] = v * BBNumber(1 + t.shipPartsStageBonus(StatType::Atk_Stage)) * n *
                         BBNumber(1 + t.componentStat(StatType::Atk_Stage));
                break;
            case StatType::MaxHp:
                out[s] = v * n * BBNumber(1 + t.componentStat(StatType::MaxHp));
                break;
            case StatType::Penetration:
                out[s] = v * BBNumber(1 + t.guildResearch(5));
                break;
            case StatType::AtkSpd:
                out[s] = v * BBNumber(1 + t.guildResearch(6)) * BBNumber(1 + t.componentStat(StatType::AtkSpdRatio));
                break;
            case StatType::CritProb:
                out[s] = v + BBNumber(t.componentStat(StatType::CritProb));
                break;
            case StatType::CritMag:
                out[s] = v + BBNumber(t.guildResearch(8)) + BBNumber(t.componentStat(StatType::CritMag));
                break;
            case StatType::SkillProb:
                out[s] = v + BBNumber(t.guildResearch(7));
                break;
            default:
                out[s] = v;
        }
    }
    return out;
}

}  // namespace features
