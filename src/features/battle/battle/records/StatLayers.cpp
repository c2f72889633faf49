#include "features/battle/battle/records/StatLayers.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/CombatValue.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Log.h"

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
        // Their sums stay big numbers: a single-precision step would round the factor they make.
        n.shipPartsBonus = [](const CombatUnitInfo& info, StatType s) {
            return WastelandDataSet::GetPartsBuffStat(s, info);
        };
        n.shipPartsStageBonus = [](StatType s) { return WastelandDataSet::GetPartsBuffForStage(s); };
        // The ship's systems set these at install: training research, the strategy room, the kitchen, ship
        // components and the ships' attack. Without them each term is neutral.
        n.trainingBonus = [](const CombatUnitInfo&, StatType) { return 0.0f; };
        n.strategyAtkFactor = [] { return BBNumber(1); };
        n.kitchenMaxHpFactor = [] { return BBNumber(1); };
        n.componentStat = [](StatType) { return BBNumber::Zero; };
        n.corvaneAtkEffect = [] { return 0.0f; };
        // The role enchant sets its bonus when it is installed.
        n.enchantBonus = [](foundation::Role) { return BBNumber::Zero; };
        // The guild's research lends its values when the guild is installed.
        n.guildResearch = [](int) { return BBNumber::Zero; };
        return n;
    }();
    return t;
}

// A unit without layers fights on its record's own stats: its stat block writes what the battle forces (the
// wasteland boss's berserk speed) back into the record (CombatStat::SetStatForce).
std::map<StatType, BBNumber> StatLayers::MakeGroundStat(const CombatUnitInfo& info, CombatUnit* unit) {
    if (WithoutLayers(info)) return info.m_baseStat;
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
        // The parts' own sum reads the attack speed's bonus from the parts of its ratio.
        BBNumber p = t.shipPartsBonus(info, s);
        float tr = t.trainingBonus(info, s);
        // The training term's one-plus is a single-precision sum; the parts' is a big number.
        BBNumber oneT(1 + tr), oneP = BBNumber(1) + p;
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
                out[s] = v + BBNumber(tr) + p;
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
    const BBNumber one(1);
    BBNumber n = one + t.enchantBonus(info.m_unitRole);
    BBNumber partsAtk = one + t.shipPartsStageBonus(StatType::Atk_Stage);
    BBNumber componentAtk = one + t.componentStat(StatType::Atk_Stage),
             componentHp = one + t.componentStat(StatType::MaxHp);
    // The level tower names each unit's stage factors, so a floor's strength can be traced in the log.
    if (CombatMain::gameMode() == GameMode::LevelTower)
        foundation::Log::i("[LevelTower] ", info.m_unitName, " enchant ", n, " parts ", partsAtk, " component atk ",
                           componentAtk, " component hp ", componentHp);
    std::map<StatType, BBNumber> out;
    for (auto& [s, v] : stat) {
        switch (s) {
            case StatType::Atk:
                out[s] = v * partsAtk * n * componentAtk;
                break;
            case StatType::MaxHp:
                out[s] = v * n * componentHp;
                break;
            case StatType::Penetration:
                out[s] = v * (one + t.guildResearch(5));
                break;
            case StatType::AtkSpd:
                out[s] = v * (one + t.guildResearch(6)) * (one + t.componentStat(StatType::AtkSpdRatio));
                break;
            case StatType::CritProb:
                out[s] = v + t.componentStat(StatType::CritProb);
                break;
            case StatType::CritMag:
                out[s] = v + t.guildResearch(8) + t.componentStat(StatType::CritMag);
                break;
            case StatType::SkillProb:
                out[s] = v + t.guildResearch(7);
                break;
            default:
                out[s] = v;
        }
    }
    return out;
}

}  // namespace features
