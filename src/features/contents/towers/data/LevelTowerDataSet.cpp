/*
 * Keeps the level tower's data in static members and answers questions about it: the configured
 * tables, the player's progress, and the rules that decide what is unlocked or can be bought.
 * initModel fills the tables, and the response setters fill the player's part as replies come in.
 * The rule methods combine the two with the player's level and mission counts, so they need the
 * tables loaded and a page reply stored to give useful answers. Changes to the player's tower
 * record are published as messages, which lets screens refresh without being called from here.
 */
#include "features/contents/towers/data/LevelTowerDataSet.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/contents/towers/data/TowerRows.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Log;
using D = LevelTowerDataSet;

namespace {

// Passed to the row helpers along with the table's key or name.
constexpr const char* kOwner = "[LevelTower]";

/// A record of a reply: filled from an object, blank for anything else.
template <class T>
Ref<T> recordOf(const Json& json, const char* key) {
    // A missing key and a value of another type both end as a blank record, not null. Callers such
    // as setMagiciteChestPageResponse read fields of the result without a check and rely on this.
    Json v = json.isObject() ? json[key] : Json();
    return v.isObject() ? Bean::makeBean<T>(v) : engine::makeRef<T>();
}

template <class T>
std::vector<Ref<T>> listOf(const Json& json, const char* key) {
    return tower_rows::rowsOf<T>(json, key, kOwner);
}

/// The rows ordered by a key; rows of an equal key keep their order.
template <class T, class Key>
std::vector<Ref<T>> sortedBy(const std::vector<Ref<T>>& rows, Key key) {
    // Sorts indices instead of rows, so that the index can break ties; std::sort alone does not
    // keep equal elements in order. Keys 5, 3, 5 give the index order 1, 0, 2. The rows must not
    // be null, as the key is read from each.
    std::vector<size_t> idx(rows.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        auto ka = key(*rows[a]), kb = key(*rows[b]);
        return ka != kb ? ka < kb : a < b;
    });
    std::vector<Ref<T>> out;
    for (size_t i : idx) out.push_back(rows[i]);
    return out;
}

// Checks the outer value first, so that a reply that is not an object is not indexed.
bool isObjectAt(const Json& json, const char* key) { return json.isObject() && json[key].isObject(); }

// Gives -1 without a player, which is below any required level of 1 or more.
int playerLevel() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->level : -1;
}

// A missing text or one that names no mission objective counts as 0, so a requirement of at least
// 1 stays unmet.
int64_t missionCount(const std::optional<std::string>& raw) {
    auto objective = raw ? foundation::ZUtil::parseEnum<MissionObjective>(*raw) : std::nullopt;
    return objective ? MissionDataSet::getMissionTotalCount(*objective) : 0;
}

}  // namespace

// Drops the tables and the player's data. The constants become a blank record rather than null, so
// readers still find an object there.
void LevelTowerDataSet::clear() {
    _const = engine::makeRef<LevelTowerConstModel>();
    _floorDic.clear();
    _floorRewardDic.clear();
    _idleDic.clear();
    _idleCostDic.clear();
    _idleMilestoneDic.clear();
    _laboratoryDic.clear();
    _laboratoryLevelDic.clear();
    _passList.clear();
    _rewardItemDic.clear();
    _shopDic.clear();
    _dailyMagiciteChestList.clear();
    _stageList.clear();
    ClearPlayerSessionData();
}

// Forgets what belongs to the current player and leaves the configured tables loaded, so they need
// not be read again for the next session.
void LevelTowerDataSet::ClearPlayerSessionData() {
    _playerLevelTower = nullptr;
    _playerDaily = nullptr;
    _playerLaboratoryList.clear();
    _researchingLaboratory = nullptr;
    _redDot = nullptr;
    _nextFloor = nullptr;
    _idlePreview = nullptr;
    _magiciteChestInfo = nullptr;
    _levelTowerRankingDic.clear();
    _myLevelTowerRanking = nullptr;
    _levelTowerRankGroup = 0;
    _levelTowerRankType.clear();
}

void LevelTowerDataSet::initModel(const Json& json) {
    Json set = json.isObject() ? json[MODEL_SET_KEY] : Json();
    // A missing model set is treated as an empty value and not as an error; the constants then
    // become a blank record.
    if (!set.isObject()) set = Json();
    _const = recordOf<LevelTowerConstModel>(set, LevelTowerConstModel::KEY);
    // Each table is emptied before it is filled, so loading again leaves no rows of the previous
    // configuration behind.
    _floorDic.clear();
    for (auto& r : listOf<LevelTowerFloor>(set, LevelTowerFloor::KEY))
        tower_rows::put(_floorDic, r->id, r, "floor", kOwner);
    _floorRewardDic.clear();
    // Keyed by the floor the reward belongs to, so a floor's number finds its reward directly.
    for (auto& r : listOf<LevelTowerFloorReward>(set, LevelTowerFloorReward::KEY)) _floorRewardDic.set(r->floor, r);
    _idleDic.clear();
    for (auto& r : listOf<LevelTowerIdle>(set, LevelTowerIdle::KEY)) _idleDic.set(r->level, r);
    _idleCostDic.clear();
    for (auto& r : listOf<LevelTowerIdleLevelCost>(set, LevelTowerIdleLevelCost::KEY)) _idleCostDic.set(r->level, r);
    _idleMilestoneDic.clear();
    for (auto& r : listOf<LevelTowerIdleMilestone>(set, LevelTowerIdleMilestone::KEY))
        _idleMilestoneDic.set(r->level, r);
    _laboratoryDic.clear();
    for (auto& r : listOf<LevelTowerLaboratory>(set, LevelTowerLaboratory::KEY))
        tower_rows::put(_laboratoryDic, r->id, r, "laboratory", kOwner);
    _laboratoryLevelDic.clear();
    int levelRows = 0;
    for (auto& r : listOf<LevelTowerLaboratoryLevel>(set, LevelTowerLaboratoryLevel::KEY)) {
        // Two levels of lookup: the laboratory first, then the level. The inner table has to exist
        // before at() is used on it, so the first row of a laboratory creates it. A row for
        // laboratory 3 at level 2 ends up under 3, then 2.
        if (!_laboratoryLevelDic.contains(r->laboratory_id)) _laboratoryLevelDic.set(r->laboratory_id, {});
        _laboratoryLevelDic.at(r->laboratory_id).set(r->level, r);
        // Counts the rows read, while the dictionary's size counts laboratories; the log line
        // shows both.
        ++levelRows;
    }
    _passList = listOf<LevelTowerPass>(set, LevelTowerPass::KEY);
    _rewardItemDic.clear();
    int rewardRows = 0;
    for (auto& r : listOf<LevelTowerRewardItem>(set, LevelTowerRewardItem::KEY)) {
        // A reward group can hold several items, which are kept in the order of the table.
        if (!_rewardItemDic.contains(r->reward_group)) _rewardItemDic.set(r->reward_group, {});
        _rewardItemDic.at(r->reward_group).push_back(r);
        ++rewardRows;
    }
    _dailyMagiciteChestList = listOf<LevelTowerDailyMagiciteChestCount>(set, LevelTowerDailyMagiciteChestCount::KEY);
    _stageList = listOf<LevelTowerStage>(set, LevelTowerStage::KEY);
    Log::i(foundation::Locale::format("[LevelTower] 配置加载 floor={0} floorReward={1} idle={2} ",
                                      {std::to_string(_floorDic.size()), std::to_string(_floorRewardDic.size()),
                                       std::to_string(_idleDic.size())}) +
           foundation::Locale::format("idleCost={0} idleMilestone={1} laboratory={2} ",
                                      {std::to_string(_idleCostDic.size()), std::to_string(_idleMilestoneDic.size()),
                                       std::to_string(_laboratoryDic.size())}) +
           foundation::Locale::format("laboratoryLevel={0}(组 {1}) ",
                                      {std::to_string(levelRows), std::to_string(_laboratoryLevelDic.size())}) +
           foundation::Locale::format("pass={0} ", {std::to_string(_passList.size())}) +
           foundation::Locale::format("rewardItem={0}(组 {1}) ",
                                      {std::to_string(rewardRows), std::to_string(_rewardItemDic.size())}) +
           foundation::Locale::format("dailyChest={0}", {std::to_string(_dailyMagiciteChestList.size())}));
}

// Replaces the player's state with that of the page reply. Records missing from the reply become
// blank, the laboratory list is read anew, and the message goes out last so that listeners see the
// whole new state.
void LevelTowerDataSet::setPageResponse(const Json& json) {
    _playerLevelTower = recordOf<PlayerLevelTower>(json, PlayerLevelTower::KEY);
    _playerDaily = recordOf<PlayerLevelTowerDaily>(json, PlayerLevelTowerDaily::KEY);
    _playerLaboratoryList = listOf<PlayerLevelTowerLaboratory>(json, PAGE_LABORATORY_LIST_KEY);
    _redDot = recordOf<LevelTowerRedDot>(json, LevelTowerRedDot::KEY);
    // Unlike the records above, a missing next floor is stored as null. The fight state tests for
    // this and returns to the lobby instead of starting.
    _nextFloor =
        isObjectAt(json, PAGE_NEXT_FLOOR_KEY) ? Bean::makeBean<LevelTowerFloor>(json[PAGE_NEXT_FLOOR_KEY]) : nullptr;
    // The party is left as it was when the reply does not carry one.
    bool party = isObjectAt(json, PAGE_PARTY_KEY);
    if (party) PartyDataSet::SetParty(json[PAGE_PARTY_KEY]);
    Log::i(foundation::Locale::format("[LevelTower] page 解析 主数据={0} 日钱包={1} ",
                                      {_playerLevelTower ? "True" : "False", _playerDaily ? "True" : "False"}) +
           foundation::Locale::format("研究所={0} 红点={1} ",
                                      {std::to_string(_playerLaboratoryList.size()), _redDot ? "True" : "False"}) +
           "下一层=" + (_nextFloor ? std::to_string(_nextFloor->id) : std::string("null")) +
           " 编队=" + (party ? "有" : "无"));
    NotifyLevelTowerResourceChanged();
}

// Takes either a reply that wraps the record under its key or the bare record itself. The held
// record is filled in place, so anyone who already holds the reference sees the new values.
void LevelTowerDataSet::setPlayerLevelTower(const Json& json) {
    if (!json.isObject()) return;
    Json source = isObjectAt(json, PlayerLevelTower::KEY) ? json[PlayerLevelTower::KEY] : json;
    if (!_playerLevelTower) _playerLevelTower = engine::makeRef<PlayerLevelTower>();
    _playerLevelTower->setdata(source);
    NotifyLevelTowerResourceChanged();
}

void LevelTowerDataSet::MergePlayerLevelTower(const Json& json) { setPlayerLevelTower(json); }

// A wrapped record replaces the held one, while a bare one is written into it. Code that keeps an
// old reference therefore follows the second case but not the first.
void LevelTowerDataSet::MergePlayerDaily(const Json& json) {
    if (!json.isObject()) return;
    if (isObjectAt(json, PlayerLevelTowerDaily::KEY)) {
        _playerDaily = Bean::makeBean<PlayerLevelTowerDaily>(json[PlayerLevelTowerDaily::KEY]);
        return;
    }
    if (!_playerDaily) _playerDaily = engine::makeRef<PlayerLevelTowerDaily>();
    _playerDaily->setdata(json);
}

void LevelTowerDataSet::setMagiciteChestPageResponse(const Json& json) {
    MergePlayerDaily(json);
    _magiciteChestInfo = recordOf<MagiciteChestInfo>(json, MagiciteChestInfo::KEY);
    // The red dot follows the chest's state at once, without waiting for another page reply.
    // Before the first page reply there is no dot to update.
    if (_redDot) _redDot->has_level_tower_magicite_chest = _magiciteChestInfo->claimable;
    // The key is tested here because setPlayerLevelTower would otherwise take the whole chest
    // reply for a bare player record.
    if (isObjectAt(json, PlayerLevelTower::KEY)) setPlayerLevelTower(json[PlayerLevelTower::KEY]);
}

// After an opening the local chest info is set to nothing left and nothing to claim, and the red
// dot goes out, so the screen is up to date without asking for the chest page again.
void LevelTowerDataSet::setMagiciteChestOpenResponse(const Json& json) {
    if (!json.isObject()) return;
    MergePlayerDaily(json);
    if (isObjectAt(json, PlayerLevelTower::KEY)) setPlayerLevelTower(json[PlayerLevelTower::KEY]);
    if (_magiciteChestInfo) {
        _magiciteChestInfo->remain_count = 0;
        _magiciteChestInfo->claimable = false;
    }
    ClearMagiciteChestRedDot();
}

void LevelTowerDataSet::ClearMagiciteChestRedDot() {
    if (_redDot) _redDot->has_level_tower_magicite_chest = false;
}

// Updates the wallet and the player's record; the chest info and the red dot stay as they are.
void LevelTowerDataSet::setMagiciteChestMakeupResponse(const Json& json) {
    if (!json.isObject()) return;
    MergePlayerDaily(json);
    if (isObjectAt(json, PlayerLevelTower::KEY)) setPlayerLevelTower(json[PlayerLevelTower::KEY]);
}

// The old ranking is dropped first, so rows of two lists do not mix. A reply without a group or a
// type gives 0 and an empty text, and one that is not an object changes nothing.
void LevelTowerDataSet::ApplyRankList(const Json& json) {
    if (!json.isObject()) return;
    _levelTowerRankingDic.clear();
    for (auto& row : listOf<RankingItemLevelTower>(json, RANK_LIST_KEY)) _levelTowerRankingDic.set(row->rank, row);
    _myLevelTowerRanking = tower_rows::fresh<RankingItemLevelTower>(json[RANK_SELF_KEY]);
    _levelTowerRankGroup = Bean::GetJsonInt(json, RANK_GROUP_KEY, 0);
    _levelTowerRankType = Bean::GetJsonText(json, RANK_TYPE_KEY).value_or("");
}

void LevelTowerDataSet::setIdleInfoResponse(const Json& json) {
    setPlayerLevelTower(json);
    // Without a preview in the reply this becomes a blank record, so an earlier preview does not
    // linger.
    _idlePreview = recordOf<LevelTowerIdlePreview>(json, LevelTowerIdlePreview::KEY);
}

void LevelTowerDataSet::setLaboratoryPageResponse(const Json& json) {
    _playerLaboratoryList = listOf<PlayerLevelTowerLaboratory>(json, PAGE_LABORATORY_LIST_KEY);
    // With nothing under this key the result is a blank record, so a null test does not tell
    // whether research is running.
    _researchingLaboratory = recordOf<PlayerLevelTowerLaboratory>(json, "researching");
}

// The rows are collected in a local dictionary and moved into place after the last one has passed.
// A repeated id throws before that point, so the shop and the player's record stay as they were.
void LevelTowerDataSet::setShopPageResponse(const Json& json) {
    if (!json.isObject()) return;
    engine::Dict<int, Ref<LevelTowerShop>> rows;
    for (auto& r : listOf<LevelTowerShop>(json, LevelTowerShop::KEY)) {
        // The caller tells of it, once; nothing of the reply is kept.
        if (rows.contains(r->id))
            throw std::runtime_error("重复的商品 id=" + std::to_string(r->id) + "; the shop keeps its previous rows");
        rows.set(r->id, r);
    }
    _shopDic = std::move(rows);
    if (isObjectAt(json, PlayerLevelTower::KEY)) setPlayerLevelTower(json[PlayerLevelTower::KEY]);
}

// Sends one message for each of the two resources, whether or not their amounts changed.
void LevelTowerDataSet::NotifyLevelTowerResourceChanged() {
    foundation::MM::pub(foundation::MMKey::ChangeLevelEssence);
    foundation::MM::pub(foundation::MMKey::ChangeAfkCore);
}

// ---- lookups

Ref<PlayerLevelTowerLaboratory> LevelTowerDataSet::getPlayerLaboratory(int laboratoryId) {
    for (auto& row : _playerLaboratoryList)
        if (row->laboratory_id == laboratoryId) return row;
    return nullptr;
}

std::vector<Ref<LevelTowerLaboratory>> LevelTowerDataSet::getLaboratoryList() {
    std::vector<Ref<LevelTowerLaboratory>> out;
    for (auto& [id, row] : _laboratoryDic) out.push_back(row);
    return out;
}

// Null for an unknown laboratory as well as for a level it does not have, for example the one
// after its last.
Ref<LevelTowerLaboratoryLevel> LevelTowerDataSet::getLaboratoryLevel(int laboratoryId, int level) {
    const auto* levels = _laboratoryLevelDic.find(laboratoryId);
    return levels ? levels->get(level, nullptr) : nullptr;
}

std::vector<Ref<LevelTowerPass>> LevelTowerDataSet::getPassList() {
    return sortedBy(_passList, [](const LevelTowerPass& row) { return row.floor; });
}

// Returns a copy, empty for an unknown group, so the caller may change it without touching the
// table.
std::vector<Ref<LevelTowerRewardItem>> LevelTowerDataSet::getRewardItemList(int rewardGroup) {
    const auto* rows = _rewardItemDic.find(rewardGroup);
    return rows ? *rows : std::vector<Ref<LevelTowerRewardItem>>{};
}

std::vector<Ref<LevelTowerShop>> LevelTowerDataSet::getShopList() {
    std::vector<Ref<LevelTowerShop>> out;
    for (auto& [id, row] : _shopDic) out.push_back(row);
    return out;
}

// The order comes from the sort on the rank and does not depend on how the dictionary walks its
// rows.
std::vector<Ref<RankingItemLevelTower>> LevelTowerDataSet::getLevelTowerRankingList() {
    std::vector<Ref<RankingItemLevelTower>> out;
    for (auto& [rank, row] : _levelTowerRankingDic) out.push_back(row);
    return sortedBy(out, [](const RankingItemLevelTower& row) { return row.rank; });
}

// ---- rules

Ref<LevelTowerStage> LevelTowerDataSet::GetStage(int floor) {
    Ref<LevelTowerStage> best;
    for (auto& row : _stageList)
        if (row->min_floor <= floor && (!best || row->min_floor > best->min_floor)) best = row;
    return best;
}

// Both ends of a range are included, and the first matching row wins. With ranges 1 to 10 and 11
// to 20, floor 10 uses the first and floor 11 the second. A floor outside the ranges gives 0
// chests.
int LevelTowerDataSet::GetDailyMagiciteChestCount(int maxClearedFloor) {
    for (auto& row : _dailyMagiciteChestList)
        if (row->min_floor <= maxClearedFloor && maxClearedFloor <= row->max_floor)
            return row->daily_magicite_chest_count;
    return 0;
}

// Finds the lowest milestone above the last one claimed. It compares with the claimed level, not
// with the idle level, so the result may already be reached and waiting to be claimed. With
// milestones at 10, 20 and 30 and 10 claimed it returns 20; once 30 is claimed it returns null.
Ref<LevelTowerIdleMilestone> LevelTowerDataSet::GetNextIdleMilestone() {
    int claimed = _playerLevelTower ? _playerLevelTower->milestone_claimed_level : 0;
    Ref<LevelTowerIdleMilestone> next;
    for (auto& [level, row] : _idleMilestoneDic)
        if (level > claimed && (!next || level < next->level)) next = row;
    return next;
}

// Looks the floor up in the configured table and collects its effects in slot order. An id of 0
// marks an empty slot, and an id without an effect row is left out, so the list can be shorter
// than the number of slots in use. An unknown floor gives an empty list.
std::vector<Ref<CombatGroupEffectModel>> LevelTowerDataSet::GetFloorEffectList(int floorId) {
    std::vector<Ref<CombatGroupEffectModel>> out;
    auto floor = getFloor(floorId);
    if (!floor) return out;
    for (int id :
         {floor->group_effect_id_1, floor->group_effect_id_2, floor->group_effect_id_3, floor->group_effect_id_4})
        if (id != 0)
            if (auto effect = SkillDataSet::GetCombatGroupEffectModel(id)) out.push_back(effect);
    return out;
}

// Sorts a level's unlock condition into a kind. A missing level, an empty text or a required value
// below 1 means there is no condition. The two level conditions are recognised by their text
// before the mission objective is looked at; a text that fits none of these is logged and becomes
// Unknown.
D::LaboratoryObjective LevelTowerDataSet::GetLaboratoryObjective(const LevelTowerLaboratoryLevel* level) {
    if (!level || !level->objective_raw || level->objective_raw->empty() || level->objective_value < 1)
        return LaboratoryObjective::None;
    if (*level->objective_raw == "PlayerLevelTotal") return LaboratoryObjective::PlayerLevel;
    if (*level->objective_raw == "IdleLevelTotal") return LaboratoryObjective::IdleLevel;
    if (level->objective != MissionObjective::NONE) return LaboratoryObjective::MissionCount;
    Log::eEditor("[LevelTower] 研究所遇到未登记的解锁条件 objective=" + *level->objective_raw +
                 foundation::Locale::format("（laboratory_id={0}, level={1}）",
                                            {std::to_string(level->laboratory_id), std::to_string(level->level)}));
    return LaboratoryObjective::Unknown;
}

// No condition counts as met and an unknown one as unmet, so a new kind of condition in the tables
// keeps a laboratory locked until it is handled here.
bool LevelTowerDataSet::IsLaboratoryObjectiveMet(const LevelTowerLaboratoryLevel* level) {
    switch (GetLaboratoryObjective(level)) {
        case LaboratoryObjective::None:
            return true;
        case LaboratoryObjective::PlayerLevel:
            return PlayerDataSet::getPlayer() && playerLevel() >= level->objective_value;
        case LaboratoryObjective::IdleLevel:
            return _playerLevelTower && _playerLevelTower->idle_level >= level->objective_value;
        case LaboratoryObjective::MissionCount:
            return MissionDataSet::getMissionTotalCount(level->objective) >= level->objective_value;
        default:
            return false;
    }
}

D::TextKey LevelTowerDataSet::GetLaboratoryObjectiveName(const LevelTowerLaboratoryLevel* level) {
    if (GetLaboratoryObjective(level) == LaboratoryObjective::IdleLevel)
        return {"LEVEL_TOWER.LAB_IDLE_LEVEL", "挂机等级"};
    return {"LEVEL_TOWER.LAB_ADVENTURE_LEVEL", "冒险等级"};
}

// The {0} in the text is left for the caller to fill with the required level.
D::TextKey LevelTowerDataSet::GetLaboratoryObjectiveDesc(const LevelTowerLaboratoryLevel* level) {
    if (GetLaboratoryObjective(level) == LaboratoryObjective::IdleLevel)
        return {"LEVEL_TOWER.LAB_DESC_IDLE_LEVEL", "需要挂机等级 {0}"};
    return {"LEVEL_TOWER.LAB_DESC_ADVENTURE_LEVEL", "需要冒险等级 {0}"};
}

// Used for shop goods and floors, which can also depend on the highest cleared floor. The value is
// tested first, so "LevelTowerFloor" with 30 is a floor condition and the same text with 0 is
// none. Other texts have to name a mission objective; this is parsed here because these rows bring
// the raw text.
D::ShopObjective LevelTowerDataSet::GetObjective(const std::optional<std::string>& objective, int objectiveValue) {
    if (objectiveValue < 1 || !objective || objective->empty()) return ShopObjective::None;
    if (*objective == "LevelTowerFloor") return ShopObjective::Floor;
    if (*objective == "PlayerLevelTotal") return ShopObjective::PlayerLevel;
    if (*objective == "IdleLevelTotal") return ShopObjective::IdleLevel;
    auto mission = foundation::ZUtil::parseEnum<MissionObjective>(*objective);
    if (mission && *mission != MissionObjective::NONE) return ShopObjective::MissionCount;
    Log::eEditor(foundation::Locale::format("[LevelTower] 遇到未登记的解锁条件 objective={0}（value={1}）",
                                            {*objective, std::to_string(objectiveValue)}));
    return ShopObjective::Unknown;
}

// The kind must come from GetObjective for the same text and value; the text is read again just
// for mission counts. A value counts as reached when it is equalled: a condition on floor 30 fails
// with 29 cleared and holds with 30. Without the player's record the floor and level conditions
// are unmet.
bool LevelTowerDataSet::IsObjectiveMet(ShopObjective kind, const std::optional<std::string>& objectiveRaw,
                                       int objectiveValue) {
    switch (kind) {
        case ShopObjective::None:
            return true;
        case ShopObjective::Floor:
            return _playerLevelTower && _playerLevelTower->max_cleared_floor >= objectiveValue;
        case ShopObjective::PlayerLevel:
            return PlayerDataSet::getPlayer() && playerLevel() >= objectiveValue;
        case ShopObjective::IdleLevel:
            return _playerLevelTower && _playerLevelTower->idle_level >= objectiveValue;
        case ShopObjective::MissionCount:
            return missionCount(objectiveRaw) >= objectiveValue;
        default:
            return false;
    }
}

D::ShopObjective LevelTowerDataSet::GetShopObjective(const LevelTowerShop* shop) {
    return shop ? GetObjective(shop->objective, shop->objective_value) : ShopObjective::None;
}

// A missing good has no condition and passes here; CanBuyShop turns it away by its own test.
bool LevelTowerDataSet::IsShopObjectiveMet(const LevelTowerShop* shop) {
    if (!shop) return true;
    return IsObjectiveMet(GetShopObjective(shop), shop->objective, shop->objective_value);
}

// The text and the value fall back to the configured row separately. A floor with an empty text
// and a value of 20, whose row says "IdleLevelTotal" and 15, resolves to "IdleLevelTotal" and 20.
// Without a row the missing parts become no text and 0, which GetObjective reads as no condition.
std::pair<std::optional<std::string>, int> LevelTowerDataSet::ResolveFloorObjective(const LevelTowerFloor* floor) {
    if (!floor) return {std::nullopt, 0};
    auto row = getFloor(floor->id);
    std::optional<std::string> text =
        floor->objective && !floor->objective->empty() ? floor->objective : (row ? row->objective : std::nullopt);
    int value = floor->objective_value >= 1 ? floor->objective_value : (row ? row->objective_value : 0);
    return {text, value};
}

D::ShopObjective LevelTowerDataSet::GetFloorObjective(const LevelTowerFloor* floor) {
    auto [text, value] = ResolveFloorObjective(floor);
    return GetObjective(text, value);
}

int LevelTowerDataSet::GetFloorObjectiveValue(const LevelTowerFloor* floor) {
    return ResolveFloorObjective(floor).second;
}

// Resolves once and uses the same pair for both the kind and the check, so the two cannot
// disagree.
bool LevelTowerDataSet::IsFloorObjectiveMet(const LevelTowerFloor* floor) {
    auto [text, value] = ResolveFloorObjective(floor);
    return IsObjectiveMet(GetObjective(text, value), text, value);
}

// A buy_count of 0 means there is no limit. With a limit of 3 the good is sold out from the third
// purchase on.
bool LevelTowerDataSet::IsShopSoldOut(const LevelTowerShop* shop) {
    return shop && shop->buy_count > 0 && shop->bought_count >= shop->buy_count;
}

// Covers the limit and the unlock condition; whether the player can pay is not part of the answer.
bool LevelTowerDataSet::CanBuyShop(const LevelTowerShop* shop) {
    return shop && !IsShopSoldOut(shop) && IsShopObjectiveMet(shop);
}

// An unlock time below 1 means the tower has no opening date. The stored time is in seconds, so
// the clock's milliseconds are divided by 1000 and the rest is dropped; the tower opens in the
// very second that is given.
bool LevelTowerDataSet::IsUnlockTimeReached() {
    if (!_const || _const->unlock_time < 1) return true;
    // The device's clock decides, not the server's.
    int64_t now = engine::Clock::current().wallMillis() / 1000;
    return now >= _const->unlock_time;
}

}  // namespace features
