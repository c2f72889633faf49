/*
 * Loads the stage, monster and boss tables and answers from them which row a stage uses, which
 * monster comes next and what a clear pays. initModel has to run first, since every lookup reads
 * the containers it fills. From then on GetStageData finds the row for a stage index, writes the
 * index and type into that row's StageData, and the record hands out monsters from its own
 * shuffled queue. Rewards are computed from the stage number, with feature bonuses and, for metal,
 * the player's level and a battle buff on top.
 */
#include "features/stage/data/StageTables.h"
#include "features/battle/battle/engine/CombatMain.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/MonsterRecords.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/story/data/StoryTables.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {
using foundation::FeatureType;
using foundation::FeatureTypeManager;
using foundation::Locale;
using foundation::Log;

// Monsters.

std::string MonsterModel::getName() {
    auto res = GetResourceModel();
    return res ? Locale::get(res->monster_name) : std::string();
}

Ref<MonsterResourceModel> MonsterModel::GetResourceModel() {
    // Only a found row is remembered; after a miss the next call searches again.
    if (!_resource) _resource = StageDataSet::GetMonsterResourceModel(monster_id);
    return _resource;
}

std::string MonsterModel::getAttributeName() const { return foundation::CommonEnumUtil::getAttributeName(attribute); }

// Stage rows.

void StageModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Must follow the base call, which fills the pool text. The old record is then dropped because
    // its queue was shuffled from the previous list.
    parsePool();
    stageData.reset();
}

void StageModel::parsePool() {
    monster_list.clear();
    // Integers separated by single blanks; a piece that is not a number is reported and left out.
    std::string_view pool = monster_pool;
    while (!pool.empty()) {
        auto cut = pool.find(' ');
        auto piece = pool.substr(0, cut);
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The whole piece has to be consumed: "12a" parses as 12 but stops before the end, so it
        // is rejected. Two blanks in a row give an empty piece, which is skipped without a
        // warning.
        if (ec == std::errc() && end == piece.data() + piece.size())
            monster_list.push_back(v);
        else if (!piece.empty())
            Log::w(
                fmt::format("[StageModel] stage row {} has a monster pool entry that is not a number: {}", id, piece));
        // Without this break the last piece would loop forever, because npos + 1 wraps to 0 and
        // nothing would be removed.
        if (cut == std::string_view::npos) break;
        pool.remove_prefix(cut + 1);
    }
}

StageModel::StageType StageModel::GetStageType(int stageIdx) {
    int cycle = StageDataSet::bossStageCycle();
    // With a cycle of 10, stage 20 is elite and 21 is normal. The check for a positive cycle also
    // prevents a division by zero. BossStage is never chosen here.
    if (cycle > 0 && stageIdx % cycle == 0) return StageType::EliteStage;
    return StageType::NormalStage;
}

// The row must already be owned by a shared pointer for shared_from_this to work. Each call
// replaces the record and shuffles anew.
void StageModel::MakeStageData() { stageData = engine::makeRef<StageData>(Ref<StageModel>(shared_from_this())); }

Ref<StageData> StageModel::GetStageData(int stageIdx) {
    if (!stageData) MakeStageData();
    // One record serves all stages of the row. Asking for another stage changes the index and type
    // seen by whoever still holds it, and the monster queue carries on where it was.
    stageData->SetStageData(stageIdx, GetStageType(stageIdx));
    return stageData;
}

void StageModel::SetTutorialStageModel(const TutorialStageModel& row) {
    // The tutorial row carries the keys of a stage row, apart from the boss.
    if (row.row.isObject()) Bean::setdata(row.row);
    // These come after the bean read so that the tutorial's own values win over whatever the row
    // carried.
    id = row.id;
    start_idx = row.start_idx;
    end_idx = row.end_idx;
    boss_id = 0;
    // The base setdata was called directly, bypassing this class's override, so the pool has to be
    // parsed here.
    parsePool();
}

// The stage record.

StageData::StageData(const Ref<StageModel>& model) : _row(model.shared()) { shuffleQueue(model->monster_list); }

StageData::StageData(const TutorialStageModel& row, int stageIdx) : _owned(engine::makeRef<StageModel>()) {
    // The row must be filled before the shuffle below, which reads its parsed monster list.
    _owned->SetTutorialStageModel(row);
    SetStageData(stageIdx, TutorialStageModel::GetTutorialStageType(stageIdx));
    shuffleQueue(_owned->monster_list);
}

void StageData::shuffleQueue(const std::vector<int>& pool) {
    // One random key per monster, then a sort by key that keeps the pool's order on equal keys: a shuffled order
    // that then repeats.
    struct Keyed {
        float key;
        size_t at;
        int id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(pool.size());
    auto& random = engine::Random::stream("stage-monsters");
    for (size_t i = 0; i < pool.size(); ++i) keyed.push_back({random.value(), i, pool[i]});
    // std::sort isn't stable, so the position breaks ties. Pool 7, 8, 9 with keys 0.6, 0.2, 0.6
    // becomes 8, 7, 9.
    std::sort(keyed.begin(), keyed.end(),
              [](auto& a, auto& b) { return a.key != b.key ? a.key < b.key : a.at < b.at; });
    monsterEntry.clear();
    for (auto& k : keyed) monsterEntry.push_back(k.id);
}

void StageData::SetStageData(int stageIdx, StageModel::StageType type) {
    m_stageIdx = stageIdx;
    m_stageType = type;
}

Ref<MonsterModel> StageData::GetNextMonsterModel() {
    if (monsterEntry.empty()) return nullptr;
    int id = monsterEntry.front();
    monsterEntry.pop_front();
    // The monster goes to the back, so the queue never runs out: 8, 7, 9 yields 8 and becomes 7,
    // 9, 8. Rotating before the lookup means an id without a row gives null once and does not
    // block the next call.
    monsterEntry.push_back(id);
    return StageDataSet::getMonsterModel(id);
}

Ref<MonsterModel> StageData::GetSpawnMonsterModel() {
    if (m_stageType == StageModel::StageType::BossStage) {
        int bossId = model()->boss_id;
        // A boss is returned without touching the queue; if its row is missing, the next ordinary
        // monster takes its place.
        if (auto boss = StageDataSet::getMonsterModel(bossId)) return boss;
        Log::w(fmt::format("stage :: Boss id - {} is invalid MonsterModel. Check this out", bossId));
    }
    return GetNextMonsterModel();
}

int StageData::spawnLevelAdjust() const {
    return m_stageType == StageModel::StageType::BossStage ? model()->level_adjust : 0;
}

std::vector<UnitInfoRef> StageData::GetMonsterInfoList() {
    // Outside boss stages this advances the queue, so calling it twice gives two different spawns
    // when the pool holds different monsters.
    auto monster = GetSpawnMonsterModel();
    if (!monster) return {};
    bool boss = m_stageType == StageModel::StageType::BossStage;
    return {MonsterRecords::StageMonster(*monster, m_stageIdx, spawnLevelAdjust(), boss, 0)};
}

// Stage bosses.

std::vector<Ref<CombatGroupEffectModel>> StageBossModel::EffectList() const {
    std::vector<Ref<CombatGroupEffectModel>> out;
    // An id of 0 means no effect, and ids without a row are dropped, so the list holds up to three
    // rows in field order.
    for (int id : {group_effect_id_1, group_effect_id_2, group_effect_id_3})
        if (auto row = id != 0 ? SkillDataSet::GetCombatGroupEffectModel(id) : nullptr) out.push_back(row);
    return out;
}

// The data set.

void StageDataSet::reset() {
    stageModelDic.clear();
    _stageRows.clear();
    monsterModelDic.clear();
    _monsterResourceModelDic.clear();
    _stageBossModelDic.clear();
    _stageBossList.clear();
    last_stage_idx = 0;
    // UpdateMaxStage only ever raises this value, so going back to 1 has to happen here.
    max_stage = 1;
    BossBattleId = 0;
    CombatValue::InitCombatValue(engine::Json());
}

void StageDataSet::initModel(const engine::Json& json) {
    auto set = json["stage_data_set"];
    // A table absent from the JSON is read as an empty array, which leaves its containers empty.
    auto rowsOf = [&](const char* key) { return set.contains(key) ? set[key] : engine::Json::parse("[]"); };
    auto stages = foundation::Bean::makeBeanList<StageModel>(rowsOf("stage_model"));
    auto monsters = foundation::Bean::makeBeanList<MonsterModel>(rowsOf("monster_model"));
    auto resources = foundation::Bean::makeBeanList<MonsterResourceModel>(rowsOf("monster_resource_model"));
    auto bosses = foundation::Bean::makeBeanList<StageBossModel>(rowsOf("stage_boss_model"));

    stageModelDic.clear();
    // The list keeps table order for searches by stage range, while the dictionary below serves
    // lookups by id.
    _stageRows = stages;
    for (auto& row : stages) {
        // Each row's record, with its shuffled monster queue, is made as the row is read, in table order.
        row->MakeStageData();
        stageModelDic[row->id] = row;
        // The highest end index becomes the length after which getStageModel starts repeating the
        // rows.
        last_stage_idx = std::max(last_stage_idx, row->end_idx);
    }
    monsterModelDic.clear();
    for (auto& row : monsters) monsterModelDic[row->id] = row;
    _monsterResourceModelDic.clear();
    // Keyed by monster id, not by a row id, because MonsterModel looks its resource up that way.
    for (auto& row : resources) _monsterResourceModelDic[row->monster_id] = row;
    _stageBossModelDic.clear();
    _stageBossList = bosses;
    for (auto& row : bosses) _stageBossModelDic[row->id] = row;

    // The battle's tuning numbers ride with the stage tables.
    CombatValue::InitCombatValue(set.contains("combat_value") ? set["combat_value"] : engine::Json());
}

int StageDataSet::bossStageCycle() { return CombatValue::BOSS_STAGE_CYCLE(); }
float StageDataSet::featurePlayerLevelFactor() { return CombatValue::FEATURE_PLAYER_LEVEL_FACTOR(); }

Ref<StageModel> StageDataSet::getStageModel(int stageIdx) {
    int last = last_stage_idx;
    int idx = stageIdx;
    // Past the last authored stage the rows repeat; every multiple of the last index maps to the last row.
    if (last > 0 && idx > last) idx %= last;
    // With a last index of 300, stage 650 becomes 50, and 600 becomes 0 and then 300. Stage 0
    // itself also lands on the last row.
    if (idx == 0) idx = last;
    for (auto& row : _stageRows)
        if (row->start_idx <= idx && idx <= row->end_idx) return row;
    Log::e(fmt::format("Stage Idx [{}] is Invalid Idx. Force Moving to Stage 01. And Check this out", idx));
    // The fallback is the row with id 1, and still null when the table has none.
    return GetStageModelById(1);
}

// Unlike getStageModel, this neither wraps nor falls back: an index outside the authored ranges
// gives null.
Ref<StageModel> StageDataSet::GetStageModelByStage(int stageIdx) {
    for (auto& row : _stageRows)
        if (row->start_idx <= stageIdx && stageIdx <= row->end_idx) return row;
    return nullptr;
}

namespace {
template <class M>
auto lookup(const M& dict, int key) -> typename M::mapped_type {
    // find is used because it adds no entry for an unknown key; the caller gets null instead.
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second;
}
}  // namespace

Ref<StageModel> StageDataSet::GetStageModelById(int id) { return lookup(stageModelDic, id); }
Ref<MonsterModel> StageDataSet::getMonsterModel(int id) { return lookup(monsterModelDic, id); }
Ref<MonsterResourceModel> StageDataSet::GetMonsterResourceModel(int id) { return lookup(_monsterResourceModelDic, id); }
Ref<StageBossModel> StageDataSet::GetStageBossModel(int id) { return lookup(_stageBossModelDic, id); }

Ref<StageData> StageDataSet::GetStageData(int stageIdx) {
    auto row = getStageModel(stageIdx);
    return row ? row->GetStageData(stageIdx) : nullptr;
}

void StageDataSet::UpdateMaxStage(int idx) { max_stage = std::max(max_stage, idx); }

BBNumber StageDataSet::GetStageClearMana(int stage) {
    return FeatureTypeManager::getResultValue(FeatureType::IncEngineManaEarn, BBNumber(stage) * 100);
}

BBNumber StageDataSet::GetStageClearMetal(int stage) {
    // The floors are those of single-precision products, which equal these integer quotients; the powers are big
    // numbers because they outgrow every machine type.
    BBNumber metal = BBNumber(static_cast<float>(stage) * 100.f);
    // Integer division makes the growth move in steps. Stage 250 starts from 25000, then takes
    // 1.01 to the 25th power, times 13 (250 / 20 + 1), times 4 (2 squared).
    metal = metal * BBNumber::Pow(BBNumber(1.01), stage / 10);
    metal = metal * BBNumber(stage / 20 + 1);
    metal = metal * BBNumber::Pow(BBNumber(2), stage / 100);
    metal = FeatureTypeManager::getResultValue(FeatureType::IncMetalEarn, metal);
    auto player = PlayerDataSet::getPlayer();
    // Without a player the level counts as 1, which makes the factor below exactly 1. With a level
    // factor of 0.1, level 11 would double the metal.
    int level = player ? player->level : 1;
    metal = metal * BBNumber(featurePlayerLevelFactor() * static_cast<float>(level - 1) + 1.f);
    // The buff value is the extra share: 0.5 pays one and a half times the metal.
    if (CombatMain::stageManaMetalBuffMode) metal = metal * BBNumber(CombatMain::stageMetalBuffValue + 1.f);
    return metal;
}

BBNumber StageDataSet::GetBossClearMagicite(int stage, bool isBoss) {
    if (!isBoss) return BBNumber::Zero;
    // The stage number itself is the base amount, before the feature bonus.
    return BBNumber(FeatureTypeManager::getResultValue(FeatureType::IncMagiciteEarn, stage));
}

std::string StageDataSet::GetBossStageName(int bossId) {
    // The id is first built into the text key, so boss 3 reads "BOSSSTAGE.STAGE_3", and that key
    // is then looked up.
    return Locale::get(Locale::format("BOSSSTAGE.STAGE_{0}", {std::to_string(bossId)}));
}

std::string StageDataSet::GetBossStageUnlockDesc(int bossId) {
    auto boss = GetStageBossModel(bossId);
    // An unknown boss gives an empty text.
    if (!boss) return {};
    return Locale::getValue("BOSSSTAGE.STATE_TYPE_1", foundation::ZUtil::commaNotation(boss->unlock_stage));
}

}  // namespace features
