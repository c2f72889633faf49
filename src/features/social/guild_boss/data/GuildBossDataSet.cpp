/*
 * Holds the guild boss tables and the session's guild boss state in static members, and answers
 * questions that need both. InitModel fills the tables, and the setters then store what the
 * replies bring. Many lookups follow one chain: the fought monster gives the grade, the season
 * gives the boss, the boss names a set of grades, and the row found there names the monster model.
 * A missing link ends the chain with null, zero or an empty list, so tables, season and monster
 * must all be set before a fight can be described.
 */
#include "features/social/guild_boss/data/GuildBossDataSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "features/battle/battle/records/BossRecord.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/social/guild_boss/data/GuildBossJson.h"
#include "features/stage/data/StageTables.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Log;
using foundation::StatType;
using foundation::TimeControl;

namespace {

// A missing or wrongly typed table is logged and read as no rows, so the dictionary filled from it
// ends up empty and the other tables still load.
template <class T>
std::vector<Ref<T>> rowsOf(const Json& set, const char* key) {
    if (!set.isObject() || !set[key].isArray()) {
        Log::e("[GuildBossDataSet] the guild boss tables lack", key);
        return {};
    }
    return Bean::makeBeanList<T>(set[key]);
}

/// Base x (tier x F + 1) x L^steps: the grade raises by F every four grades, the level by L every five levels.
BBNumber grown(const BBNumber& base, int grade, int level, float gradeFactor, float levelFactor) {
    // Say the factors are 0.5 for grade and 1.1 for level. Grade 9 gives tier 2 and a multiplier
    // of 2 x 0.5 + 1 = 2; level 12 gives 2 steps and 1.1^2 = 1.21. A base of 100 becomes 242.
    int tier = static_cast<int>(std::floor(grade * 0.25));
    double g = tier * static_cast<double>(gradeFactor) + 1.0;
    // As a float, 0.2f lies slightly above one fifth, so level 5 or 15 reaches its whole step
    // instead of falling just short of it.
    float steps = std::floor(static_cast<float>(level) * 0.2f);
    return base * BBNumber(g) * BBNumber::Pow(BBNumber(levelFactor), steps);
}

}  // namespace

// Without the model set everything is cleared, so no tables of an earlier load remain in use.
void GuildBossDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["guild_boss_model_set"] : Json();
    if (!set.isObject()) {
        Log::w("[GuildBossDataSet] the tables have no guild_boss_model_set");
        clear();
        return;
    }
    // A missing "const" object gives a default one, so after a successful load GetConst is not
    // null.
    _constModel = set.isObject() && set["const"].isObject()
                      ? Bean::makeBean<GuildBossConstModel>(set["const"])
                      : Ref<GuildBossConstModel>(std::make_shared<GuildBossConstModel>());
    _bossModelDic = {};
    for (auto& r : rowsOf<GuildBossModel>(set, "model")) _bossModelDic.set(r->id, r);
    // Two keys deep: rows with the same id form one set, and the grade picks the row within it.
    _monsterGradeModelDic = {};
    for (auto& r : rowsOf<GuildBossMonsterGradeModel>(set, "monster_grade"))
        _monsterGradeModelDic[r->id].set(r->grade, r);
    _monsterModelDic = {};
    for (auto& r : rowsOf<GuildBossMonsterModel>(set, "monster")) _monsterModelDic.set(r->id, r);
    _rewardModelDic = {};
    for (auto& r : rowsOf<GuildBossRewardModel>(set, "reward")) _rewardModelDic.set(r->grade, r);
    _seasonRewardModelDic = {};
    for (auto& r : rowsOf<GuildBossSeasonRewardModel>(set, "season_reward")) _seasonRewardModelDic.set(r->id, r);

    resetState();
}

// The old timer is destroyed here, and its countdown with it. A reference taken from
// RefreshTimer() must not be kept across this call.
void GuildBossDataSet::resetState() {
    _refreshTimer = std::make_unique<foundation::RemainTimer>();
    _refreshTimer->setCompleteCallback(&GuildBossDataSet::OnCompleteRefreshTimer);
    _guildBoss = nullptr;
    _guildBossMonster = nullptr;
    _playerGuildBoss = nullptr;
    _playerGuildBossBattleInfo = nullptr;
    _guildBossSeason = nullptr;
    _guildBossSnapshot = nullptr;
    _joinMemberBattleInfoDic = {};
    _guildBossPartyViewDic = {};
    _guildBossSeasonHistoryList.clear();
}

Ref<GuildBossRewardModel> GuildBossDataSet::GetRewardModel(int grade) {
    // Steps of four keep the grade's position within its group of four. With rows for grades 1 to
    // 4 only, grade 10 tries 10, then 6, then finds 2. The row is looked up before the stop test,
    // so grade 0 is tried once too.
    for (int g = grade;; g -= ATTRIBUTE_COUNT) {
        if (auto row = _rewardModelDic.get(g, nullptr)) return row;
        if (g <= 0) return nullptr;
    }
}

// The same walk down in fours as GetRewardModel, but inside one grade set; an unknown set gives
// null.
Ref<GuildBossMonsterGradeModel> GuildBossDataSet::GetMonsterGradeModel(int gradeSetId, int grade) {
    auto* set = _monsterGradeModelDic.find(gradeSetId);
    if (!set) return nullptr;
    for (int g = grade;; g -= ATTRIBUTE_COUNT) {
        if (auto row = set->get(g, nullptr)) return row;
        if (g <= 0) return nullptr;
    }
}

// Goes from the season to its boss and from there to the boss's grade set. Null when the season is
// not set or its boss has no row.
Ref<GuildBossMonsterGradeModel> GuildBossDataSet::GetMonsterGradeModelBySeason(int grade) {
    if (!_guildBossSeason) return nullptr;
    auto boss = GetBossModel(_guildBossSeason->guild_boss_id);
    return boss ? GetMonsterGradeModel(boss->monster_grade_id, grade) : nullptr;
}

std::vector<Ref<GuildBossSeasonRewardModel>> GuildBossDataSet::GetSeasonRewardModelList() {
    auto rows = _seasonRewardModelDic.values();
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a->id < b->id; });  // ids are unique
    return rows;
}

// One entry per grade row whose monster exists, so a monster used by several grades appears
// several times. The order is that of the dictionary's values, not sorted here.
std::vector<Ref<GuildBossMonsterModel>> GuildBossDataSet::GetMonsterModelListBySeason() {
    std::vector<Ref<GuildBossMonsterModel>> out;
    if (!_guildBossSeason) return out;
    auto boss = GetBossModel(_guildBossSeason->guild_boss_id);
    auto* set = boss ? _monsterGradeModelDic.find(boss->monster_grade_id) : nullptr;
    if (!set) return out;
    for (auto& g : set->values())
        if (auto m = GetMonsterModel(g->monster_id)) out.push_back(m);
    return out;
}

// Like the single-object setters after it, this assigns the whole result over the held one and
// merges nothing, so fields from an earlier reply do not linger.
void GuildBossDataSet::SetGuildBoss(const Json& json) { _guildBoss = guildBossBeanOrNone<GuildBoss>(json); }
void GuildBossDataSet::SetGuildBossMonster(const Json& json) {
    _guildBossMonster = guildBossBeanOrNone<GuildBossMonster>(json);
}
void GuildBossDataSet::SetPlayerGuildBoss(const Json& json) {
    _playerGuildBoss = guildBossBeanOrNone<PlayerGuildBoss>(json);
}
void GuildBossDataSet::SetPlayerGuildBossBattleInfo(const Json& json) {
    _playerGuildBossBattleInfo = guildBossBeanOrNone<PlayerGuildBossBattleInfo>(json);
}
void GuildBossDataSet::SetGuildBossSeason(const Json& json) {
    _guildBossSeason = guildBossBeanOrNone<GuildBossSeason>(json);
}
void GuildBossDataSet::SetGuildBossSnapshot(const Json& json) {
    _guildBossSnapshot = guildBossBeanOrNone<GuildBossSnapshot>(json);
}

void GuildBossDataSet::SetJoinMemberBattleInfo(const Json& array) {
    // Emptied before the type check, so a reply without an array leaves no members behind.
    _joinMemberBattleInfoDic = {};
    if (!array.isArray()) return;
    for (auto& row : Bean::makeBeanList<PlayerGuildBossBattleInfo>(array))
        _joinMemberBattleInfoDic.set(row->player_id, row);
}

void GuildBossDataSet::SetGuildBossPartyView(const Json& json) {
    // The single object is handled first and returns before the dictionary is emptied, which keeps
    // the other members' line-ups. Anything that is neither object nor array clears them all.
    if (json.isObject()) {
        auto view = Bean::makeBean<GuildBossPartyView>(json);
        _guildBossPartyViewDic.set(view->player_id, view);
        return;
    }
    _guildBossPartyViewDic = {};
    if (!json.isArray()) return;
    for (auto& view : Bean::makeBeanList<GuildBossPartyView>(json)) _guildBossPartyViewDic.set(view->player_id, view);
}

void GuildBossDataSet::SetGuildBossSeasonHistory(const Json& array) {
    _guildBossSeasonHistoryList = array.isArray() ? Bean::makeBeanList<GuildBossSeasonHistory>(array)
                                                  : std::vector<Ref<GuildBossSeasonHistory>>{};
}

void GuildBossDataSet::SetMyGuildRanking(const Json& text) {
    MyGuildRanking = 0;
    if (text.isAbsent() || text.isNull()) return;
    std::string s = text.asText();
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be a number that fits an int: "12" gives 12, while "12th", " 12",
    // "+12" and an overflowing value leave 0.
    if (!s.empty() && ec == std::errc() && ptr == s.data() + s.size()) MyGuildRanking = value;
}

std::vector<Ref<PlayerGuildBossBattleInfo>> GuildBossDataSet::GetMemberBattleInfoRank() {
    return SortByPurifyCount(_joinMemberBattleInfoDic.values());
}

std::vector<Ref<PlayerGuildBossBattleInfo>> GuildBossDataSet::SortByPurifyCount(
    std::vector<Ref<PlayerGuildBossBattleInfo>> rows) {
    // Most first; the position breaks ties, so that equal counts keep the order they came in.
    std::vector<std::pair<Ref<PlayerGuildBossBattleInfo>, size_t>> keyed;
    for (size_t i = 0; i < rows.size(); ++i) keyed.emplace_back(rows[i], i);
    std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) {
        // A null row counts as 0 purifications. Counts 5, 9, 5 at positions 0, 1, 2 come out as 9,
        // then the 5 from position 0, then the 5 from position 2.
        int x = a.first ? a.first->total_purify_count : 0, y = b.first ? b.first->total_purify_count : 0;
        return x != y ? x > y : a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].first;
    return rows;
}

// Needs both the monster and the season: the first gives the grade, the second the grade set to
// look it up in.
Ref<GuildBossMonsterModel> GuildBossDataSet::GetCurrentBossModel() {
    if (!_guildBossMonster) return nullptr;
    auto g = GetMonsterGradeModelBySeason(_guildBossMonster->grade);
    return g ? GetMonsterModel(g->monster_id) : nullptr;
}

// Returns 0 when the monster, the season or the grade row is missing, so a caller should be ready
// for 0 before dividing by it.
int GuildBossDataSet::GetCurrentBossNeedPurifyCount() {
    if (!_guildBossMonster) return 0;
    auto g = GetMonsterGradeModelBySeason(_guildBossMonster->grade);
    return g ? g->need_purify : 0;
}

// Gives an empty list when the current boss cannot be worked out. The row's stats are handed over
// as they stand; growth by grade and level is computed separately in GetGuildBossHp and
// GetGuildBossAtk.
std::vector<UnitInfoRef> GuildBossDataSet::MakeGuildBossInfo() {
    auto row = GetCurrentBossModel();
    if (!row) return {};
    auto look = BossLook::Of(*row, CombatUnitType::guildraid_boss);
    if (!row->GetResourceModel()) look.name = "NO_NAME";
    // _guildBossMonster is not null here, because GetCurrentBossModel returns no row without it.
    look.grade = _guildBossMonster->grade;
    // Every guild boss is the same participant to the battle, whatever its row.
    look.modelId = look.viewIdentifier = 1;
    look.skillId = row->combat_skill_id;
    return {MakeBossRecord(*row, look, row->atk, BBNumber(row->def), row->maxHp, BBNumber(row->penetration))};
}

// Grades 0 to 3 and levels 0 to 4 return the base unchanged, as both the tier and the steps are
// then 0. Attack below follows the same formula with its own two factors.
BBNumber GuildBossDataSet::GetGuildBossHp(const BBNumber& baseHp, int grade, int level) {
    return grown(baseHp, grade, level, CombatValue::GUILD_BOSS_HP_GRADE_FACTOR(),
                 CombatValue::GUILD_BOSS_HP_LEVEL_FACTOR());
}

BBNumber GuildBossDataSet::GetGuildBossAtk(const BBNumber& baseAtk, int grade, int level) {
    return grown(baseAtk, grade, level, CombatValue::GUILD_BOSS_ATK_GRADE_FACTOR(),
                 CombatValue::GUILD_BOSS_ATK_LEVEL_FACTOR());
}

bool GuildBossDataSet::IsTorchActive() { return _guildBoss && _guildBoss->IsTorchActive(); }

BBNumber GuildBossDataSet::GetTorchDamageRatio() {
    // Starts from 0 while no constants are loaded, before the torch feature's bonus is applied.
    BBNumber power(_constModel ? _constModel->torch_power : 0.0f);
    return foundation::FeatureTypeManager::getResultValue(foundation::FeatureType::IncTorchEffect, power);
}

BBNumber GuildBossDataSet::TorchDamageOn(CombatUnit& target) {
    if (target.info().m_unitType != CombatUnitType::guildraid_boss || !IsTorchActive()) return BBNumber::Zero;
    // Taken from maximum health, not what is left, so the amount does not shrink as the boss is
    // worn down: a ratio of 0.02 on 5000 gives 100.
    return target.GetStat(StatType::MaxHp) * GetTorchDamageRatio();
}

std::string GuildBossDataSet::GetGuildBossName(int bossId) {
    auto res = StageDataSet::GetMonsterResourceModel(bossId);
    // The fallback is returned as written and does not go through Locale.
    return res ? foundation::Locale::get(res->monster_name) : std::string("GUILD_BOSS_NAME_DEFAULT");
}

std::string GuildBossDataSet::GetGradeStr(int grade) {
    return foundation::Locale::getValue("GUILDBOSS.INFO_GRADE", foundation::ZUtil::commaNotation(grade));
}

foundation::SpriteKey GuildBossDataSet::GetBossThumb(int bossId) {
    auto res = StageDataSet::GetMonsterResourceModel(bossId);
    // A boss without a resource row still gets the atlas, with an empty sprite name.
    return {AtlasName::MONSTER_THUMBNAIL, res ? res->thumb_key : std::string()};
}

foundation::SpriteKey GuildBossDataSet::GetBossThumbFull(int bossId) {
    // Built from the id alone, with no table lookup: boss 7 gives "monster_full_guildboss_7".
    return {AtlasName::MONSTER_THUMBNAIL, "monster_full_guildboss_" + std::to_string(bossId)};
}

std::string GuildBossDataSet::GetGuildBossSkillName(int bossId) {
    return foundation::Locale::get("GUILDBOSS.BOSS_SKILLINFO_NAME_" + std::to_string(bossId));
}

std::string GuildBossDataSet::GetGuildBossSkillDesc(int bossId) {
    return foundation::Locale::get("GUILDBOSS.BOSS_SKILLINFO_DESC_" + std::to_string(bossId));
}

// Blocks refreshing until the timer completes at server time plus REFRESH_TIME, so a start at 1000
// ends at 1005. The callback is the only thing here that lifts the block again, so it is set
// before the time.
void GuildBossDataSet::Refresh() {
    CanRefresh = false;
    _refreshTimer->setCompleteCallback(&GuildBossDataSet::OnCompleteRefreshTimer);
    _refreshTimer->setTime(TimeControl::getCurrentServerTime() + REFRESH_TIME);
}

void GuildBossDataSet::clear() {
    _constModel = nullptr;
    _bossModelDic = {};
    _monsterGradeModelDic = {};
    _monsterModelDic = {};
    _rewardModelDic = {};
    _seasonRewardModelDic = {};
    // Covers only the state that ClearPlayerSessionData also drops. The reward lines, rank,
    // refresh flag and battle level are not part of it and are reset one by one below.
    resetState();
    BattleRewardList.reset();
    MyGuildRanking = 0;
    // Set by hand because the timer that would have done it has just been replaced.
    CanRefresh = true;
    battleLevel = 0;
}

}  // namespace features
