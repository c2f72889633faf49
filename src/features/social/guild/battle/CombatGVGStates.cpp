// The guild war's fight: the floor's boss climbs levels with the damage taken, and the report names how far it got.
#include "features/social/guild/battle/CombatGVGStates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/logic/GVGLogic.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Log;
using T = foundation::ResultItemTarget;

// A floor row has the base columns of the content bosses but no skill or resistance columns.
UnitInfoRef GVGBossUnitInfo(const GVGFloorModel& row) {
    // Describes the boss as it stands at the start of a fight. Nothing in here grows with level;
    // that is left to GVGBossUnit, which derives later levels from the same base health and
    // attack.
    auto info = std::make_shared<CombatUnitInfo>();
    info->cellIdx = 0;
    info->m_unitName = row.getBossName();
    // Stays at 1 during the climb, which is counted in GVGBossUnit::curLevel.
    info->m_level = 1;
    info->m_unitGrade = 1;
    info->m_unitRole = foundation::Role::MeleeDealer;
    info->m_unitType = CombatUnitType::gvg_boss;
    info->m_unitAttribute = row.attribute;
    info->m_unitModelId = row.monster_id;
    // A monster without a resource row leaves both keys at their defaults; the stats are filled in
    // all the same.
    if (auto resource = row.GetResourceModel()) {
        info->m_prefabKey = resource->prefab_key;
        info->m_skeletonKey = resource->skeleton_key;
    }
    info->m_scale = 1;
    info->m_atkCooltime = row.atk_cooltime;
    using foundation::StatType;
    auto& s = info->m_baseStat;
    s[StatType::Atk] = row.base_atk;
    s[StatType::Def] = BBNumber(row.base_def);
    s[StatType::MaxHp] = row.base_life;
    s[StatType::Penetration] = BBNumber(row.base_penetration);
    s[StatType::AtkSpd] = BBNumber(row.base_atkspd);
    s[StatType::CritProb] = BBNumber(row.base_crit_prob);
    s[StatType::CritMag] = BBNumber(row.base_crit_mag);
    s[StatType::CritRes] = BBNumber(row.base_crit_res);
    // Threat is not read from the row: it is the same for the boss of any floor.
    s[StatType::Threat] = BBNumber::One;
    return info;
}

// ---- the boss ----

namespace {
// Compound growth: base times factor to the power of level - 1. With base 100 and factor 1.5,
// level 2 gives 150 and level 3 gives 225. Level 1 and anything below return the base untouched,
// so a negative exponent cannot shrink it.
BBNumber grown(const BBNumber& base, float factor, int level) {
    if (level <= 1) return base;
    return base * BBNumber(std::pow(static_cast<double>(factor), level - 1));
}
}  // namespace

BBNumber GVGBossUnit::LevelHp(const BBNumber& baseHp, int level) {
    return grown(baseHp, CombatValue::GVG_BOSS_HP_FACTOR(), level);
}

BBNumber GVGBossUnit::LevelAtk(const BBNumber& baseAtk, int level) {
    return grown(baseAtk, CombatValue::GVG_BOSS_ATK_FACTOR(), level);
}

// Starts the climb afresh. With nextLevelDmg at zero, UpdateLevel does nothing until
// SetBossBaseStat supplies the first threshold, so that call has to come after this one.
void GVGBossUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    LevelingBossUnit::SetUnitInfo(group, std::move(info));
    curLevel = 1;
    prevTotalDmg = BBNumber::Zero;
    nextLevelDmg = BBNumber::Zero;
    usingRangeAttack = true;
}

// Sets the first threshold to the health of level 1, which is the base health itself, and gives
// the boss that much health. The base class takes the new stats first because bossBaseHp is read
// right after.
void GVGBossUnit::SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(hp, atk);
    nextLevelDmg = LevelHp(bossBaseHp, 1);
    SetBossHp(nextLevelDmg);
}

// Turns total damage into a level. prevTotalDmg is the damage used up by finished levels and
// nextLevelDmg the health of the current one. With base health 100 and factor 1.5, a total of 300
// passes 100 and then 250, which gives level 3 with 225 more needed, so the next step is at 475.
// Reaching a threshold exactly counts as passing it.
void GVGBossUnit::UpdateLevel() {
    // A loop, because a single large hit can carry the boss through several levels at once.
    while (nextLevelDmg > BBNumber::Zero && totalDmg >= prevTotalDmg + nextLevelDmg) {
        BBNumber before = prevTotalDmg;
        prevTotalDmg += nextLevelDmg;
        // A factor that no longer grows the running total (below one, or a table without health) ends the climb.
        if (!(prevTotalDmg > before)) break;
        // The level goes up before the health is looked up, so the new threshold belongs to the
        // level just entered.
        curLevel += 1;
        nextLevelDmg = LevelHp(bossBaseHp, curLevel);
    }
}

// ---- ready ----

bool CombatGVGReadyState::PlaceBoss(CombatMain& main) {
    // The floor comes from the player's war record, or is 0 without one. A floor without a table
    // row is logged and answered with false before the enemy group is touched.
    auto gvg = GVGDataSet::PlayerGVG();
    int floor = gvg ? gvg->battle_floor : 0;
    auto row = GVGDataSet::GetFloorModel(floor);
    if (!row) {
        Log::e("[CombatGVGReadyState] the guild war tables have no floor " + std::to_string(floor));
        return false;
    }
    // The boss is the only enemy. Its base stats are given after the group has been updated, since
    // the unit is taken from that group and SetUnitInfo clears the thresholds.
    main.UpdateEnemyGroup({GVGBossUnitInfo(*row)}, GroupType::enemy_monster);
    const auto& units = main.m_enemyGroup.GetAllUnitList();
    if (!units.empty())
        if (auto* boss = dynamic_cast<GVGBossUnit*>(units.front().tryGet()))
            boss->SetBossBaseStat(row->base_life, row->base_atk);
    return true;
}

void CombatGVGReadyState::LeaveWithoutBoss() { CombatGVGState::ReturnToLobby(); }

// ---- the fight ----

GVGBossUnit* CombatGVGState::curBossUnit() const {
    // Null when the group is empty or its first unit is of another kind; the report methods below
    // turn that into level 1 and zero damage.
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<GVGBossUnit*>(units.front().tryGet());
}

int CombatGVGState::ReportedLevel() const {
    auto* boss = curBossUnit();
    return std::max(1, boss ? boss->curLevel : 1);
}

BBNumber CombatGVGState::ReportedDamage() const {
    auto* boss = curBossUnit();
    return boss ? boss->totalDmg : BBNumber::Zero;
}

// Reads the stored choice, off by default, and keeps it in useFastMode as well, so the member
// matches what was saved.
bool CombatGVGState::SavedFastMode() const {
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    return useFastMode;
}

// Saves under the same key that SavedFastMode reads, so the choice carries over to the next fight.
void CombatGVGState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

void CombatGVGState::ShowFightScreens() {
    // The heads-up of this fight: the war's party, its speed and its look, not those of the fight before.
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::GVG, PlayerDataSet::getPlayer(), &combatMain->m_playerGroup, 2, 1),
        true);
    // Without a war record or a table row the boss bar still appears, with an empty name and floor
    // 0.
    auto gvg = GVGDataSet::PlayerGVG();
    auto row = GVGDataSet::GetFloorModel(gvg ? gvg->battle_floor : 0);
    std::string name = row ? row->getBossName() : std::string();
    ShowBossBar(BossTitle(name, row ? row->floor : 0));
}

// With the pattern given here, boss "Kraken" on floor 3 reads "Kraken 第3层"; an empty name leaves
// just "第3层", without a leading space.
std::string CombatGVGState::BossTitle(const std::string& bossName, int floor) {
    std::string floorText =
        foundation::Locale::format(foundation::Locale::get("GVG.BOSS_FLOOR_NAME", "第{0}层"), {std::to_string(floor)});
    return bossName.empty() ? floorText : bossName + " " + floorText;
}

// Sends the level and damage reached and then decides the outcome from the war record as it stands
// after the reply. The second callback goes straight back to the lobby without a result popup.
void CombatGVGState::Report() {
    auto gvg = GVGDataSet::PlayerGVG();
    int battleId = gvg ? gvg->battle_id : 0, battleFloor = gvg ? gvg->battle_floor : 0;
    // Kept from before the request, so the reply can be compared with it. Clearing floor 5 with 4
    // cleared before is a win with the cutscene; fighting floor 3 again is a win without it, as
    // the cleared floor has not risen.
    int clearedBefore = gvg ? gvg->floor : 0;
    GVGLogic::BattleEnd(
        battleId, battleFloor, ReportedLevel(), ReportedDamage(),
        [battleFloor, clearedBefore] {
            if (leavesInsteadOfResult(&CombatGVGState::ReturnToLobby)) return;
            auto after = GVGDataSet::PlayerGVG();
            // Won when the fought floor now counts as cleared (a floor cleared before stays a win).
            bool isWin = after && after->floor >= battleFloor && battleFloor > 0;
            if (after && after->floor > clearedBefore) GVGLogic::PlayGVGCutscene();
            UIManager::show(UI::Type::BattleResultGVG, UIBattleResultBase::makeParam(isWin));
        },
        [] { ReturnToLobby(); });
}

// Static, so the report's callbacks can use it without holding on to the fight state. The fight's
// own screens are hidden before the lobby is entered.
void CombatGVGState::ReturnToLobby() {
    UIManager::hide(UI::Type::BossMain_Wasteland);
    UIManager::hide(UI::Type::BattleInfo);
    ContentLobby::Enter(GameMode::GVGReady, PartyType::GVG, UI::Type::GVG);
}

// ---- the result ----

void PopupBattleResultGVG::onCreate() {
    UIBattleResultBase::onCreate();
    _firstClearCash->OnCreate();
    _firstClearEssence->OnCreate();
    // The defeat's token slot shows a reward like the others, so it is set up as they are and answers a tap.
    _defeatRewardSlot->OnCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupBattleResultGVG::onActivate(const ParamRef& param) {
    // The base class takes the parameter first, because the title and the choice between the win
    // and defeat bodies depend on _isWin.
    UIBattleResultBase::onActivate(param);
    _titleText->setText(foundation::Locale::get(_isWin ? "GVG.RESULT_CLEAR" : "GVG.RESULT_FAIL"));
    BuildResultItem();
    if (_winObj) _winObj->setActive(_isWin);
    if (_defeatObj) _defeatObj->setActive(!_isWin);
}

void PopupBattleResultGVG::BuildResultItem() {
    // The slots are hidden before the rewards are read, so one filled in an earlier opening does
    // not stay visible when this fight gave no such reward. _rewardSlot may be absent from the
    // layout, so it is tested at each use.
    UIBattleResultBase::BuildResultItem();
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _firstClearCash->gameObject().setActive(false);
    _firstClearEssence->gameObject().setActive(false);
    _defeatRewardSlot->gameObject().setActive(false);
    auto fill = [](SlotResultRewardAnim& slot, const foundation::ResultItem& line) {
        slot.BuildInfo(line);
        slot.gameObject().setActive(true);
    };
    // Null lines and other targets are skipped. If two lines share a target, the later one
    // replaces the earlier in its slot. Tokens go to both the win and the defeat slot, since
    // onActivate shows only the body that fits the outcome.
    for (auto& line : GVGDataSet::BattleRewardList()) {
        if (!line) continue;
        if (line->target == T::Cash) fill(*_firstClearCash, *line);
        if (line->target == T::Essence) fill(*_firstClearEssence, *line);
        if (line->target == T::GVGEventToken) {
            if (_rewardSlot) fill(*_rewardSlot, *line);
            fill(*_defeatRewardSlot, *line);
        }
    }
}

void PopupBattleResultGVG::OnClickConfirmBtn() {
    // Leads to the same lobby and page as ReturnToLobby, after a win or a defeat alike.
    ContentLobby::Enter(GameMode::GVGReady, PartyType::GVG, UI::Type::GVG);
    UIManager::hide(*this);
    UIBattleResultBase::OnClickConfirmBtn();
}

// Must run before either mode is entered. Each factory builds a new state for the CombatMain it is
// given: the ready mode places the boss, the other runs the fight and reports it.
void installGVGBattle() {
    CombatMain::RegisterState(GameMode::GVGReady, [](CombatMain& root) {
        return std::make_shared<CombatGVGReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::GVG, [](CombatMain& root) {
        return std::make_shared<CombatGVGState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
