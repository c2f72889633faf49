/*
 * Builds the smallest battle the tests can fight and steps it by hand. SetUp installs a scripted
 * random source, a few table rows, test states for three game modes and a figure provider, and
 * then creates the battle root with two rows of seven cells. A test fills both sides through
 * startBattle() and moves time on with run(), in frames of 1/60 s. Much of this is global to the
 * process, so TearDown takes the random source, the states, the provider and the tuning values
 * back out.
 */
#include "BattleFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/Json.h"
#include "engine/scene/Time.h"
#include "features/battle/data/CombatValue.h"
#include "features/player/data/PlayerDataSet.h"

namespace battle_test {

// Parsed by the first SetUp that finds them empty and then shared by the later tests, so the rig
// files are read once. They are const because the figures of many tests are built on them.
std::shared_ptr<const engine::SkeletonData> BattleFixture::humanoid, BattleFixture::creature;

namespace battle_fixture {

/// A rig of the content folder as a bare skeleton, without the packer: its attachments become the default skin and
/// its row placeholders take plain values. Clip lengths and event times are the rig's own.
std::shared_ptr<const engine::SkeletonData> rig(const std::string& name) {
    // Without the variable the content folder is looked for under the current directory.
    const char* root = std::getenv("CORVANE_ROOT");
    std::ifstream in(std::string(root ? root : ".") + "/content/figures/rigs/" + name + ".json");
    if (!in) throw std::runtime_error("the rig " + name + " cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. This matters for "part", whose replacement
        // contains the searched text itself: starting again at the same place would find it
        // without end.
        for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
    };
    // This opens two objects where the rig had one, and the next replacement adds the brace that
    // closes the second. The two belong together, and the closing one relies on "events" following
    // on a new line after exactly one space.
    replaceAll("\"attachments\": {", "\"skins\": {\"default\": {");
    replaceAll("},\n \"events\"", "}},\n \"events\"");
    replaceAll("\"part\":", "\"width\": 10, \"height\": 10, \"part\":");
    replaceAll("{size}", "40");
    replaceAll("{facing}", "1");
    return engine::SkeletonData::parse(text, name);
}

/// The least tables the tests fight with.
const char* kTables = R"({"skill_data_set":{
  "combat_skill_effect_model":[
    {"id":1,"type":"Attack","target":"CurTarget","data":"2"},
    {"id":2,"type":"BDC","target":"CurTarget","data":"3001"}
  ],
  "combat_buff_model":[
    {"type_id":301,"id":3001,"buff_category":"CC","buff_type":"Stun","check_turn":"StartAttack","effect_stat":"None","effect_value":0,"duration":1,"removable":1},
    {"type_id":501,"id":5001,"buff_category":"Debuff","buff_type":"Stat","check_turn":"OnAttack","effect_stat":"Def","effect_value":-0.2,"duration":2,"removable":1},
    {"type_id":401,"id":4001,"buff_category":"Buff","buff_type":"Stat","check_turn":"StartAttack","effect_stat":"Atk","effect_value":0.5,"duration":3,"removable":1},
    {"type_id":401,"id":4002,"buff_category":"Buff","buff_type":"Stat","check_turn":"StartAttack","effect_stat":"Atk","effect_value":2.0,"duration":5,"removable":1}
  ],
  "combat_target_model":[
    {"key":"CurTarget","target_group":"Enemy","target_base":"Target","target_count":-1,"condition":"NoCond"},
    {"key":"CasterSelf","target_group":"Ally","target_base":"Caster","target_count":-1,"condition":"NoCond"},
    {"key":"AllEnemies","target_group":"Enemy","target_base":"All","target_count":-1,"condition":"NoCond"},
    {"key":"TargetAndAroundAll","target_group":"Enemy","target_base":"TargetAndAround","target_count":-1,"condition":"NoCond"},
    {"key":"CasterAroundAll","target_group":"Ally","target_base":"CasterAround","target_count":-1,"condition":"NoCond"}
  ],
  "combat_group_effect_model":[
    {"id":1,"base_group":"PlayerGroup","target_base":"All","interval":1,"data":"BDC|Id:4001 CheckTrigger:None TargetKey:CasterSelf MaxCount:1"}
  ],
  "combat_skill_model":[
    {"id":10,"type":"Normal","effect_list":"1 2","name":"","icon":"","desc":""}
  ]
}})";

}  // namespace battle_fixture
using battle_fixture::kTables;
using battle_fixture::rig;

// The tables, states and provider are in place before the root is created, and the cells reach the
// root last, once their neighbours are known.
void BattleFixture::SetUp() {
    // Each fight starts a session of its own: no bonus or record of an earlier test's player.
    features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    // The fixture keeps its own reference beside the installed one, so a test can queue draws or
    // change the fixed value in the middle of a fight.
    rnd = std::make_shared<ScriptedRandom>();
    engine::Random::install(rnd);
    // Some tests change the time scale, so a fight does not rely on the value the last one left.
    engine::Time::timeScale = 1;
    if (!humanoid) humanoid = rig("humanoid");
    if (!creature) creature = rig("creature_walk");
    SkillDataSet::initModel(engine::Json::parse(kTables));
    CombatValue::InitCombatValue(engine::Json::parse("[]"));
    CombatMain::ClearRegisteredStates();
    CombatMain::RegisterState(GameMode::Arena, [](CombatMain& r) {
        return std::make_shared<TestFightState>(r, GameMode::Arena, CombatType::GroundBattle);
    });
    CombatMain::RegisterState(GameMode::Islands, [](CombatMain& r) {
        return std::make_shared<TestFightState>(r, GameMode::Islands, CombatType::GroundBattle);
    });
    // The one mode registered as a ship battle; the test of the heroes' shared health starts its
    // fight in it.
    CombatMain::RegisterState(GameMode::StageBoss, [](CombatMain& r) {
        return std::make_shared<TestFightState>(r, GameMode::StageBoss, CombatType::CorvaneBattle);
    });
    UnitFigure::provider = [](const CombatUnitInfo& i) {
        return UnitFigure::fromSkeleton(i.isHero() || i.isCaptain() ? humanoid : creature);
    };
    root = std::make_unique<CombatMain>();
    std::vector<StageCell*> p, e;
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 7; ++k) {
            auto c = std::make_unique<StageCell>();
            // The place is set before init(), which records where the cell stands. Side 0 runs
            // from -1 to -7 and side 1 from 1 to 7, so index 0 is nearest the middle on both
            // sides.
            c->worldPos = {side == 0 ? -1.0f - k : 1.0f + k, 0, 0};
            c->init(1);
            (side == 0 ? p : e).push_back(c.get());
            // The fixture owns the cells, while the lists and the root get plain pointers. Moving
            // the unique_ptr leaves the cell at its address, so those pointers stay valid.
            cells.push_back(std::move(c));
        }
    // Neighbours in a row, for the "around" rules.
    for (auto* list : {&p, &e})
        for (size_t k = 0; k < list->size(); ++k) {
            // Cells at the ends have a single neighbour: cell 0 knows only cell 1, while cell 3
            // knows 2 and 4.
            if (k > 0) (*list)[k]->m_nearCellList.push_back((*list)[k - 1]);
            if (k + 1 < list->size()) (*list)[k]->m_nearCellList.push_back((*list)[k + 1]);
        }
    root->SetFieldCells(p, e);
}

void BattleFixture::TearDown() {
    // The root goes first, while the cells it points to and the global parts it fought with still
    // exist.
    root.reset();
    // A test that loads its own tuning values leaves the client's defaults to the tests after it.
    CombatValue::InitCombatValue(engine::Json::parse("[]"));
    UnitFigure::provider = nullptr;
    CombatMain::ClearRegisteredStates();
    engine::Random::install(nullptr);
}

UnitInfoRef BattleFixture::record(const std::string& name, CombatUnitType type, int cell, double atk, double hp,
                                  foundation::Role role) {
    auto i = std::make_shared<CombatUnitInfo>();
    i->m_unitName = name;
    i->m_unitType = type;
    i->cellIdx = cell;
    i->m_unitRole = role;
    i->m_unitAttribute = foundation::Attribute::Normal;
    i->m_atkCooltime = 1;
    // With defence, penetration and critical chance at 0 a blow takes off the plain attack value:
    // 100 against a health of 1000 leaves 900.
    i->m_baseStat = {{StatType::Atk, atk},       {StatType::MaxHp, hp},   {StatType::Def, 0},
                     {StatType::Penetration, 0}, {StatType::AtkSpd, 200}, {StatType::Threat, 1},
                     {StatType::CritProb, 0},    {StatType::CritMag, 2},  {StatType::CritRes, 0},
                     {StatType::SkillProb, 0}};
    return i;
}

void BattleFixture::startBattle(std::vector<UnitInfoRef> players, std::vector<UnitInfoRef> enemies, GameMode mode,
                                StageType stage) {
    // The mode is chosen before the groups are filled, so the units are built under the state that
    // will run their battle.
    root->changeFSMState(mode);
    root->UpdateHeroGroup(players, true);
    root->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    // Monsters wait for their entrance; let it play out before the clock starts.
    for (int k = 0; k < 120; ++k) root->CombatUpdate(1.0f / 60);
    root->CombatBegin();
    // Started last, so that the two seconds spent on the entrance do not count against the stage's
    // time limit.
    root->SetStagePlay(stage);
}

int BattleFixture::run(double seconds) {
    // Adding a half rounds to the nearest frame. A product that lands slightly under a whole
    // number, as 1.0 / 60 * 60 may, would otherwise lose a frame.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int k = 0; k < frames; ++k) {
        root->CombatUpdate(1.0f / 60);
        // The frame that ended the battle is counted, hence k + 1.
        if (!root->m_playState) return k + 1;
    }
    return frames;
}

}  // namespace battle_test
