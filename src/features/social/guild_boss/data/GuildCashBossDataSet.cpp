/*
 * Holds the cash boss tables and the latest records from the replies in static members, and joins
 * the two on request. InitModel replaces the tables and drops the records, so it has to run before
 * the setters of a session. The boss record's current_grade is the level by which attack, health
 * and reward rows are found. The resets nest: clear empties the tables and calls resetState, which
 * in turn calls resetRecords.
 */
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"

#include <algorithm>

#include "features/battle/battle/records/BossRecord.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/social/guild_boss/data/GuildBossJson.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Log.h"

namespace features {

using engine::Json;
using foundation::Log;

namespace {

// A missing set or a key that holds no array gives an empty list, so callers can loop over the
// result without checks.
template <class T>
std::vector<Ref<T>> cashBossRowsOf(const Json& set, const char* key) {
    return set.isObject() && set[key].isArray() ? Bean::makeBeanList<T>(set[key]) : std::vector<Ref<T>>{};
}

/// The cash boss as the battle takes it in, at the given level.
UnitInfoRef bossInfo(GuildCashBossMonsterModel& row, int level) {
    // Attack, defence, life and penetration are the row's base values; the level is only noted in
    // the look and scales nothing here.
    auto look = BossLook::Of(row, CombatUnitType::guildraid_cash_boss);
    look.level = level;
    look.modelId = row.monster_id;
    look.skillId = row.base_skill_id;
    return MakeBossRecord(row, look, row.base_atk, BBNumber(row.base_def), row.base_life,
                          BBNumber(row.base_penetration));
}

}  // namespace

void GuildCashBossDataSet::InitModel(const Json& json) {
    // A reply without the set still runs through every step below, leaving the tables empty rather
    // than keeping the old ones.
    Json set = json.isObject() ? json["guild_cash_boss_model_set"] : Json();
    _constModel = set.isObject() ? guildBossBeanOrNone<GuildCashBossConstModel>(set["const"]) : nullptr;
    auto monsters = cashBossRowsOf<GuildCashBossMonsterModel>(set, "monster");
    // Only the first monster row is kept; the same boss serves every level.
    _monsterModel = monsters.empty() ? nullptr : monsters.front();
    _levelModelDic = {};
    // Keyed by level rather than by the row's id, because lookups start from the boss's
    // current_grade. Reward contents further down are keyed by id instead.
    for (auto& r : cashBossRowsOf<GuildCashBossLevelModel>(set, "level")) _levelModelDic.set(r->level, r);
    _rewardModelDic = {};
    for (auto& r : cashBossRowsOf<GuildCashBossRewardModel>(set, "reward")) _rewardModelDic.set(r->level, r);
    _rewardContentDic = {};
    for (auto& r : cashBossRowsOf<GuildCashBossRewardContentModel>(set, "reward_content"))
        _rewardContentDic.set(r->id, r);
    // A load forgets the records of the boss; the last fight's id and lines stay until the next fight or sign-out.
    resetRecords();
}

void GuildCashBossDataSet::resetRecords() {
    _playerGuildCashBoss = nullptr;
    _guildCashBossSeason = nullptr;
    _guildCashBossMonster = nullptr;
    _guildCashBoss = nullptr;
    _playerGuildCashBossBattleInfo.clear();
    _playerGuildCashBossBattleInfoJoin = {};
}

// Unlike a table load, this also drops the battle id and the paid lines.
void GuildCashBossDataSet::resetState() {
    resetRecords();
    BattleRewardList.reset();
    _battleId.reset();
}

void GuildCashBossDataSet::clear() {
    _constModel = nullptr;
    _monsterModel = nullptr;
    _levelModelDic = {};
    _rewardModelDic = {};
    _rewardContentDic = {};
    resetState();
}

Ref<GuildCashBossMonsterModel> GuildCashBossDataSet::GetCurrentCashBossModel() {
    // The error line does not stop the call: null is still returned, and the caller has to handle
    // it.
    if (!_monsterModel) Log::e("GuildCashBossDataSet :: monsterModel is null!");
    return _monsterModel;
}

std::vector<Ref<GuildCashBossRewardModel>> GuildCashBossDataSet::GetAllRewardModels() {
    auto rows = _rewardModelDic.values();
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a->level < b->level; });  // levels are keys
    return rows;
}

int GuildCashBossDataSet::GetMaxLevel() {
    // Starting from 0 gives an empty table its answer of 0.
    int best = 0;
    for (int level : _levelModelDic.keys()) best = std::max(best, level);
    return best;
}

void GuildCashBossDataSet::SetPlayerGuildCashBoss(const Json& json) {
    // Anything but an object, such as a null, erases the record held so far; the three setters
    // below do the same.
    _playerGuildCashBoss = guildBossBeanOrNone<PlayerGuildCashBoss>(json);
}
void GuildCashBossDataSet::SetGuildCashBossSeason(const Json& json) {
    _guildCashBossSeason = guildBossBeanOrNone<GuildCashBossSeason>(json);
}
void GuildCashBossDataSet::SetGuildCashBossMonster(const Json& json) {
    _guildCashBossMonster = guildBossBeanOrNone<GuildCashBossMonster>(json);
}
void GuildCashBossDataSet::SetGuildCashBoss(const Json& json) {
    _guildCashBoss = guildBossBeanOrNone<GuildCashBoss>(json);
}

void GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfo(const Json& array) {
    // Cleared before the type check, so a reply without an array empties the list instead of
    // leaving old fights in it.
    _playerGuildCashBossBattleInfo.clear();
    if (array.isArray()) _playerGuildCashBossBattleInfo = Bean::makeBeanList<PlayerGuildCashBossBattleInfo>(array);
}

void GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfoJoin(const Json& array) {
    _playerGuildCashBossBattleInfoJoin = {};
    if (!array.isArray()) return;
    // Indexed by player, so one member's part can be fetched without a search.
    for (auto& r : Bean::makeBeanList<PlayerGuildCashBossBattleInfoJoin>(array))
        _playerGuildCashBossBattleInfoJoin.set(r->player_id, r);
}

int GuildCashBossDataSet::GetGuildCashBossTicket() { return _playerGuildCashBoss ? _playerGuildCashBoss->ticket : 0; }

BBNumber GuildCashBossDataSet::GetCurrentLevelAttack() {
    // Uses current_grade, not the record's separate grade field. Zero comes back both when no boss
    // record is held and when the level has no row, as for a level of -1 in a table that starts at
    // 1.
    auto row = _guildCashBossMonster ? GetLevelModel(_guildCashBossMonster->current_grade) : nullptr;
    return row ? row->attack : BBNumber::Zero;
}

BBNumber GuildCashBossDataSet::GetCurrentLevelHp() {
    auto row = _guildCashBossMonster ? GetLevelModel(_guildCashBossMonster->current_grade) : nullptr;
    return row ? row->hp : BBNumber::Zero;
}

Ref<GuildCashBossRewardModel> GuildCashBossDataSet::GetCurrentLevelReward() {
    return _guildCashBossMonster ? GetRewardModel(_guildCashBossMonster->current_grade) : nullptr;
}

std::vector<UnitInfoRef> GuildCashBossDataSet::MakeGuildCashBossInfo() {
    // The boss record supplies the level and the monster row the fighting values, so both are
    // needed. Each gap logs its own line and yields an empty list, while success yields exactly
    // one unit.
    if (!_guildCashBossMonster) {
        Log::e("GuildCashBossDataSet :: guildCashBossMonster is null!");
        return {};
    }
    if (!_monsterModel) {
        Log::e("GuildCashBossDataSet :: the cash boss tables hold no monster row; load the tables first");
        return {};
    }
    return {bossInfo(*_monsterModel, _guildCashBossMonster->current_grade)};
}

}  // namespace features
