/*
 * Runs developer battles with players read from text, and inspects or buffs units of a running
 * battle. A file becomes a TestPlayerData, which turns its hero lines into battle records;
 * CombatTest keeps two of these and hands the records out through its current instance.
 * CombatTestSystem needs its calls in order: InitCombatTestSystem takes the groups from the
 * battle, SelectGroup picks one and SetTargetUnit picks a living unit, which the stat texts and
 * custom buffs then work on. DataTestUnit sets up grade effects 3 to 5 only while the matching
 * switch of CombatTest is on.
 */
#include "features/devtools/battle/CombatTest.h"
#include "features/devtools/battle/CombatTestSystem.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/scene/Handle.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/stats/CombatBuffInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/heroes/data/Hero.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/core/Log.h"

namespace features {
namespace {
// Being a handle, it makes instance() give null once the component is gone, with no dangling
// pointer.
engine::Handle<CombatTest> s_instance;

// Splits at each '\n' and keeps empty pieces: "a\nb\n" gives "a", "b" and "". After the last piece
// start is one past the text's size, which ends the loop; an empty text gives one empty line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
}  // namespace

// ---- TestPlayerData ----

TestPlayerData::TestPlayerData(const std::string& text, GroupType type) : groupType(type) {
    for (auto line : lines(text)) {
        // A file with Windows line ends leaves a '\r' on each line, which would otherwise reach
        // the unit reader as part of the last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        // The try encloses a single line, so a refused line does not stop the ones after it. Only
        // GameError is caught; any other exception leaves the constructor.
        try {
            TestUnitData data(line, type);
            switch (data.unitType) {
                case CombatUnitType::player_captain:
                case CombatUnitType::enemy_captain:
                    m_playerCaptain = std::make_shared<PlayerCaptain>(data);
                    break;
                case CombatUnitType::hero:
                case CombatUnitType::enemy_hero:
                    m_heroDataList.push_back(data);
                    m_heroList.push_back(engine::makeRef<Hero>(data));
                    break;
                default:
                    break;
            }
        } catch (const engine::GameError& e) {
            foundation::Log::w("[TestPlayerData] a test player's line is left out (" + std::string(e.what()) +
                               "): " + line);
        }
    }
    // This comes after the loop so that the arena receives the opponent with its captain and
    // heroes already read.
    if (groupType == GroupType::enemy_player) ArenaDataSet::SetTestBattleEnemyInfo(*this);
}

std::vector<UnitInfoRef> TestPlayerData::MakeInfoList() const {
    // Without a captain the heroes' records are still made, with a captain grade of 1.
    int captainGrade = 1;
    if (m_playerCaptain)
        captainGrade = m_playerCaptain->grade;
    else
        foundation::Log::w("player captain is null. checkthisout");
    std::vector<UnitInfoRef> out;
    for (size_t i = 0; i < m_heroDataList.size(); ++i) {
        const auto& data = m_heroDataList[i];
        if (data.modelId == 0) continue;
        // The cell comes from the position in the list, not from the number of records made: if
        // the second of three heroes has model 0, the others get cells 1 and 3.
        if (auto info = HeroRecords::FromTestHero(data, captainGrade, static_cast<int>(i) + 1)) out.push_back(info);
    }
    return out;
}

// ---- CombatTest ----

CombatTest* CombatTest::instance() { return s_instance.tryGet(); }

// The battle reads the switches from the test's start, and its players come then; before it, as in a scene without
// a test, every switch reads off.
void CombatTest::start() {
    s_instance = handle<CombatTest>();
    LoadPlayerData01();
    LoadPlayerData02();
}

void CombatTest::onDestroy() {
    // The handle is cleared only while it still points here, so destroying an older test does not
    // drop one that started later.
    if (s_instance.tryGet() == this) s_instance = {};
}

void CombatTest::LoadPlayerData01() {
    if (!playerData_01) return;
    // If the load gives nothing, the file already in the slot is used. The player is then built
    // anew, so its earlier captain and heroes are replaced as a whole.
    if (auto text = ResourceManager::loadTextAsset(PLAYER_DATA_01)) playerData_01 = text;
    player01 = std::make_shared<TestPlayerData>(playerData_01->text, GroupType::player);
}

void CombatTest::LoadPlayerData02() {
    if (!playerData_02) return;
    if (auto text = ResourceManager::loadTextAsset(PLAYER_DATA_02)) playerData_02 = text;
    // Building the enemy side also passes it to the arena, so each reload renews the test
    // opponent.
    player02 = std::make_shared<TestPlayerData>(playerData_02->text, GroupType::enemy_player);
}

std::vector<UnitInfoRef> CombatTest::MakePlayerData(int playerIndex) {
    auto* test = instance();
    if (!test) return {};
    // The conditional yields a temporary shared_ptr, and binding it to the const reference keeps
    // the player alive until the function returns.
    const auto& player = playerIndex == 1 ? test->player01 : playerIndex == 2 ? test->player02 : nullptr;
    return player ? player->MakeInfoList() : std::vector<UnitInfoRef>{};
}

void CombatTest::StartStageTest() {
    if (stageIdx == 0) {
        foundation::Log::w("Test Stage idx is 0.");
        return;
    }
    if (auto* root = CombatMain::instance()) root->StartStage(stageIdx, false);
}

void CombatTest::StartMonsterTest() {
    if (!monsterPrefab) {
        foundation::Log::w("Prefab is NULL!!");
        return;
    }
    // A stageIdx of 0 stands for the current stage here, whereas StartStageTest refuses it.
    if (auto* root = CombatMain::instance())
        root->StartMonsterViewTest(monsterPrefab, stageIdx != 0 ? stageIdx : CombatMain::m_curStageIdx());
}

void CombatTest::StartPvpTest() {
    // Both players are reloaded before the switch to the arena state, so the battle starts from
    // the files as they load now.
    LoadPlayerData01();
    LoadPlayerData02();
    auto* root = CombatMain::instance();
    if (!root) return;
    foundation::FSMParam param;
    param.set("TestMode", std::any(true));
    root->changeFSMState(GameMode::Arena, &param);
    foundation::Log::i("Start PVP Test");
}

void CombatTest::TestHit() { startRoutine(TestHitProc()); }

engine::Routine CombatTest::TestHitProc() {
    auto* root = CombatMain::instance();
    if (!root) co_return;
    const auto& players = root->m_playerGroup.GetAllUnitList();
    if (players.empty()) co_return;
    // The attacker and the targets are held by shared pointers because the routine sleeps between
    // volleys, and a unit must not be freed in the meantime. The target list is fixed here, so
    // units that join later are not hit.
    std::shared_ptr<CombatUnit> attacker = players.front().shared();
    std::vector<std::shared_ptr<CombatUnit>> targets;
    for (const auto& t : root->m_enemyGroup.GetAllUnitList()) targets.push_back(t.shared());
    // Every volley strikes each target once: a TestCount of 3 against 4 targets makes 12 attacks.
    // The pause also follows the last volley.
    for (int volley = 0; volley < TestCount; ++volley) {
        for (auto& target : targets)
            CombatAttackInfo(*attacker, *target, SkillEffectType::Attack, BBNumber(1), false).ExecAction();
        co_await engine::seconds(0.1f);
    }
}

// ---- CombatTestSystem ----

void CombatTestSystem::InitCombatTestSystem() {
    // Without a running battle nothing is set, and isInit keeps its value.
    auto* root = CombatMain::instance();
    if (!root) return;
    m_playerGroup = &root->m_playerGroup;
    m_enemyGroup = &root->m_enemyGroup;
    isInit = true;
}

void CombatTestSystem::SelectGroup(int index) {
    // An index other than 0 or 1 keeps the earlier selection, so the warning comes only when no
    // group is selected at all.
    if (index == 0) m_selectedGroup = m_playerGroup;
    if (index == 1) m_selectedGroup = m_enemyGroup;
    if (!m_selectedGroup) foundation::Log::w("seleced group is null.");
}

void CombatTestSystem::SetTargetUnit(int index) {
    if (!m_selectedGroup) return;
    auto alive = m_selectedGroup->GetAliveUnitList();
    // With nobody alive, the earlier target and its texts stay.
    if (alive.empty()) return;
    // An index out of range falls back to the first living unit: with three alive, both 3 and -1
    // pick unit 0. The index counts living units only, so it can mean another unit after a death.
    if (index < 0 || index >= static_cast<int>(alive.size())) index = 0;
    m_targetUnit = alive[static_cast<size_t>(index)].shared();
    m_targetUnitView = m_targetUnit->unitView;
    UpdateUnitData();
}

// The three texts are a snapshot of the moment of the call. Each is gathered in a local and
// assigned when complete, replacing the earlier text.
void CombatTestSystem::UpdateUnitData() {
    if (!m_targetUnit) return;
    using foundation::StatType;
    auto& unit = *m_targetUnit;
    const auto& info = unit.info();
    std::string text = "[ common bonus ]\n" + info.GetTestDataToString(StatType::None, showBonusDetail) + "\n";
    text += "HP : " + unit.GetCurHp().ToString() + " / " + unit.GetStat(StatType::MaxHp).ToString() + "\n";
    text += fmt::format("{} Lv.{} ({} (+{})\n--------------------\n", info.m_unitName, info.m_level, info.m_unitGrade,
                        info.m_awake);
    constexpr StatType kStats[] = {
        StatType::Atk,        StatType::MaxHp,       StatType::Def,         StatType::Threat,
        StatType::AtkSpd,     StatType::Penetration, StatType::CritProb,    StatType::CritMag,
        StatType::CritRes,    StatType::SkillProb,   StatType::ResistWater, StatType::ResistFire,
        StatType::ResistWind, StatType::ResistEarth, StatType::ResistAll,   StatType::HitDmgDec};
    for (auto s : kStats) {
        // Attack and health come from the unit's record of stats, the rest from its stat query.
        bool fromRecord = s == StatType::Atk || s == StatType::MaxHp;
        text += fmt::format("{} : {}\n", engine::enumName(s),
                            fromRecord ? unit.GetStatString(s) : unit.GetStat(s).ToString());
        if (showStatBonus) text += info.GetTestDataToString(s, showBonusDetail) + "\n";
    }
    m_unitStatData = text;

    std::string buffs;
    for (const auto& buff : unit.stat->GetBuffInfoList())
        if (buff && buff->IsAvailableBuff()) buffs += buff->GetCurrentBuffData();
    m_unitBuffData = buffs;

    std::string buffStats;
    // This walks every stat type but keeps only those for which the unit reports buff data, one
    // tab-separated line each.
    for (auto s : engine::enumValues<StatType>())
        if (auto data = unit.GetBuffStatData(s); !data.empty()) buffStats += engine::enumName(s) + "\t" + data + "\n";
    m_buffTypeData = buffStats;
}

void CombatTestSystem::AddCustomBuff() {
    if (buffCategory == BuffCategory::None || checkTurnType == CheckTurnType::None || buffType == BuffType::None ||
        duration == 0 || !m_targetUnit) {
        foundation::Log::w("Invalid Value. Checkthisout");
        return;
    }
    // The random id is repeated in the name, so an id of 123456 gives "Test_Buff_123456".
    int id = engine::Random::current().range(100000, 1000000);
    CombatBuffModel model;
    model.SetCustomBuffData(id, typeId, "Test_Buff_" + std::to_string(id), buffCategory, buffType, checkTurnType,
                            statType, effectValue, duration, 1, true);
    // The target is also passed as the first argument, so the buff needs no second unit.
    m_targetUnit->ProcBuff(m_targetUnit.get(), model);
    foundation::Log::i("AddCustomBuff()");
}

// ---- DataTestUnit ----

namespace {
/// Whether the combat test lets a grade effect be set up; in a scene without a test, as every switch, it is off.
bool gradeEffectOn(bool CombatTest::* flag) {
    // The switch comes in as a pointer to member, so one helper serves all three grades and reads
    // the current value on each call.
    auto* test = CombatTest::instance();
    return test && test->*flag;
}
}  // namespace

// The switch starts as true, so in a scene with a test the effect is set up unless a developer
// turns it off; the next two methods work alike.
void DataTestUnit::InitGradeEffect_03(const HeroGradeEffectModel& row) {
    if (!gradeEffectOn(&CombatTest::testHeroGradeEffect_3)) return;
    foundation::Log::w("DataTestUnit::InitGradeEffect_3()");
    InitGradeEffectBase(row);
}

void DataTestUnit::InitGradeEffect_04(const HeroGradeEffectModel& row) {
    if (!gradeEffectOn(&CombatTest::testHeroGradeEffect_4)) return;
    foundation::Log::w("DataTestUnit::InitGradeEffect_4()");
    InitGradeEffectBase(row);
}

void DataTestUnit::InitGradeEffect_05(const HeroGradeEffectModel& row) {
    if (!gradeEffectOn(&CombatTest::testHeroGradeEffect_5)) return;
    foundation::Log::w("DataTestUnit::InitGradeEffect_5()");
    InitGradeEffectBase(row);
}

}  // namespace features
