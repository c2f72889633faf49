// The season map: islands from the stage table under the map reply, the climb's layers and difficulty, and the
// stations that the map rows, the station list and the party statuses keep in line.
#include <algorithm>
#include <charconv>

#include "features/battle/data/BattleParse.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::StatType;
namespace ij = islands_json;

namespace {

// Gives 0 when there is no current player. ResolveIslandStatus takes 0 as "owner unknown" and then
// leaves the row's status as it is.
int ownPlayerId() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->id : 0;
}

}  // namespace

// The order matters: the player's island data is merged before the rows are used, because
// SyncStationListFromMap takes player and season ids from it for rows without an occupant.
void IslandsDataSet::ApplyMap(const Json& r) {
    if (!r.isObject()) return;
    ApplySeasonOf(r);
    MergePlayerIslands(ij::object(r, "player_islands"));
    ApplyPartyUnlockAndStatus(r);
    // The rows are replaced as a whole. A reply without an islands_map array leaves the list
    // empty; the two calls below then leave island statuses and stations as they were.
    _islandsMapList.clear();
    if (auto arr = ij::array(r, "islands_map"); arr.isArray())
        for (Json e : arr.elements())
            if (e.isObject()) _islandsMapList.push_back(Bean::makeBean<IslandsMapModel>(e));
    ApplyMapToIslandList();
    SyncStationListFromMap();
}

// Updates the existing object in place and creates it on first use, so holders of the reference
// see the new values. ApplyWithdraw differs: it puts a new object in its place.
void IslandsDataSet::MergePlayerIslands(const Json& json) {
    if (!json.isObject()) return;
    if (!_playerIslands) _playerIslands = engine::makeRef<::features::PlayerIslands>();
    _playerIslands->setdata(json);
}

// Searches by smallIslandsId, whereas GetIsland searches by islandId. MakeIslandFromStage sets
// both from the same column, so the two agree for islands built there.
std::shared_ptr<IslandsInfo> IslandsDataSet::findIsland(int id) {
    for (auto& i : _islandList)
        if (i->smallIslandsId == id) return i;
    return nullptr;
}

// Lays the map rows over the islands built from the stage table. The page is built here only when
// the list is still empty, since a rebuild would discard statuses and guard HP already applied and
// reset the selection.
void IslandsDataSet::ApplyMapToIslandList() {
    if (_islandList.empty()) ApplyPageFromConfig();
    if (_islandsMapList.empty()) return;
    std::map<int, Ref<IslandsMapModel>> byId;
    // Rows with an id of 0 or less are skipped, and when two rows share an id the later one wins.
    for (auto& row : _islandsMapList)
        if (row->small_islands_id > 0) byId[row->small_islands_id] = row;
    int own = ownPlayerId();
    for (auto& island : _islandList) {
        auto it = byId.find(island->smallIslandsId);
        if (it == byId.end()) it = byId.find(island->islandId);
        if (it == byId.end()) {
            // An island that no row mentions becomes locked, but keeps its guards, HP and name.
            island->status = IslandsStatus::Locked;
            continue;
        }
        auto& row = *it->second;
        island->status = ResolveIslandStatus(row, own);
        // Must be set before ApplyIslandNpcHp, which reads npcStatus to decide what an empty HP
        // list means.
        island->npcStatus = IslandsNpcStatusRules::Normalize(row.npc_status);
        // Also needed before the HP step, which computes the total ratio over these ids. Text with
        // no usable id leaves the guards from the stage table in place.
        if (auto ids = ParseHeroIdList(row.monster_list)) island->guardHeroIds = *ids;
        ApplyIslandNpcHp(island.get(), row.HpEntries, island->guardHeroIds);
        if (!row.name.empty()) island->name = row.name;
    }
}

// A row can say "self occupied" while naming another occupant. With occupant 7 and own id 9 the
// result is OtherOccupied; if either id is 0 or less, nothing can be compared and the row's status
// stands.
IslandsStatus IslandsDataSet::ResolveIslandStatus(const IslandsMapModel& row, int ownPlayerId) {
    auto status = row.ToIslandStatus();
    if (status == IslandsStatus::SelfOccupied && row.occupy && row.occupy->player_id > 0 && ownPlayerId > 0 &&
        row.occupy->player_id != ownPlayerId)
        return IslandsStatus::OtherOccupied;
    return status;
}

// Splits on whitespace, commas and semicolons and keeps positive integers in their order,
// duplicates included: "101,,0; 205" gives {101, 205}. It returns nullopt rather than an empty
// vector, so the caller can tell "nothing usable" from a list and keep its old ids.
std::optional<std::vector<int>> IslandsDataSet::ParseHeroIdList(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::vector<int> out;
    std::string_view s = *text;
    size_t i = 0;
    auto sep = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';'; };
    while (i < s.size()) {
        while (i < s.size() && sep(s[i])) ++i;
        // After the separators are skipped, [i, j) is one token. Trailing separators leave it
        // empty with i at the end, which also ends the outer loop.
        size_t j = i;
        while (j < s.size() && !sep(s[j])) ++j;
        if (j > i)
            if (auto v = Bean::TryTextInt(s.substr(i, j - i)); v && *v > 0) out.push_back(*v);
        i = j;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Anything but an array, and entries that fail to parse, simply add nothing; the other overload
// then decides what an empty set means.
void IslandsDataSet::ApplyIslandNpcHp(IslandsInfo* island, const Json& hpList, const std::vector<int>& allHeroIds) {
    std::vector<IslandsBattleHpEntry> entries;
    if (hpList.isArray())
        for (Json e : hpList.elements())
            if (auto entry = IslandsBattleHpRules::TryParseNpcHpEntry(e)) entries.push_back(*entry);
    ApplyIslandNpcHp(island, entries, allHeroIds);
}

// Three outcomes: usable entries replace the stored HP; none on an occupied island resets it to
// full; none otherwise keeps the stored entries and only refreshes the total.
void IslandsDataSet::ApplyIslandNpcHp(IslandsInfo* island, const std::vector<IslandsBattleHpEntry>& entries,
                                      const std::vector<int>& allHeroIds) {
    if (!island) return;
    std::vector<IslandsBattleHpEntry> kept;
    // A maximum of 0 or less gives no meaningful ratio, so such entries are dropped. If all are
    // dropped, the call behaves as if no HP had been sent.
    for (auto& e : entries)
        if (e.max_hp > 0) kept.push_back(e);
    if (!kept.empty()) {
        island->guardHpEntries.clear();
        island->guardHpRatios.clear();
        for (auto& e : kept) {
            island->guardHpEntries.push_back(e);
            // Entries without a hero id stay in guardHpEntries, which the total is computed from,
            // but get no ratio of their own.
            if (e.hero_id >= 1)
                if (auto r = IslandsBattleHpRules::TryGetRatio(e.hp, e.max_hp)) island->guardHpRatios[e.hero_id] = *r;
        }
        island->guardHpRatio =
            IslandsBattleHpRules::TryGetIslandNpcTotalRatio(&allHeroIds, island->guardHpEntries).value_or(1.f);
        return;
    }
    // With no HP data for an occupied island, old damage must not linger, so the entries go and
    // the ratio returns to 1.
    if (island->npcStatus == IslandsNpcStatusRules::Occupied) {
        island->guardHpEntries.clear();
        island->guardHpRatios.clear();
        island->guardHpRatio = 1;
        return;
    }
    // The guard ids may have changed since the entries were stored, hence the new total. If none
    // can be computed, the previous ratio stays.
    if (auto r = IslandsBattleHpRules::TryGetIslandNpcTotalRatio(&allHeroIds, island->guardHpEntries))
        island->guardHpRatio = *r;
}

// Updates one island from a detail reply. False means the reply was no object or named an unknown
// island; true says only that the island was found, even if no HP came with it.
bool IslandsDataSet::ApplyIslandInfo(const Json& r) {
    if (!r.isObject()) return false;
    auto island = GetIsland(Bean::GetJsonInt(r, "small_islands_id", 0));
    if (!island) return false;
    island->npcStatus = IslandsNpcStatusRules::Normalize(r["npc_status"].isText() ? r["npc_status"].text() : "");
    Json list = ij::array(r, "hp_list");
    // The HP list may sit at the top level or inside "npc"; the nested one is read only when the
    // first is absent.
    if (list.isAbsent()) list = ij::array(ij::object(r, "npc"), "hp_list");
    ApplyIslandNpcHp(island.get(), list, island->guardHeroIds);
    return true;
}

// Rebuilds every island from the stage table, dropping whatever the map had applied, and moves the
// selection to the first stage, or to 0 when the table is empty. Map rows have to be applied again
// afterwards.
void IslandsDataSet::ApplyPageFromConfig() {
    _islandList.clear();
    for (auto& stage : _pveStageList) _islandList.push_back(MakeIslandFromStage(*stage));
    SelectedIslandId = _islandList.empty() ? 0 : _islandList.front()->islandId;
    EnsureIslandsParty();
}

// Builds the island as the table alone describes it: unoccupied, with its guards.
// ApplyMapToIslandList later overwrites status, guard ids and name from the map row.
std::shared_ptr<IslandsInfo> IslandsDataSet::MakeIslandFromStage(const IslandsPveStageModel& s) {
    auto i = std::make_shared<IslandsInfo>();
    i->islandId = i->smallIslandsId = s.small_islands_id;
    i->bigIslandsId = s.big_islands_id;
    i->orderNo = i->level = s.order_no;
    // Both names are fixed words of the map, not texts of the table.
    i->name = Locale::format("第{0}层", {std::to_string(s.order_no)});
    i->resourceType = IslandsResourceType::Gold;
    i->productionPerHour = 0;
    i->status = IslandsStatus::Unoccupied;
    i->guardHeroIds = s.monsterList;
    // Level and grade start at 1, while awaken and the counts below may be 0, so blank or negative
    // table values still give a valid guard.
    i->guardLevel = std::max(1, s.monster_level);
    i->guardGrade = std::max(1, s.monster_grade);
    i->guardAwaken = std::max(0, s.monster_awaken);
    // A separate equipment row takes precedence as a whole. Without one, tier and rarity come from
    // the stage itself and there are no crest probability ids.
    if (auto eq = GetPveStageEquipment(s.small_islands_id)) {
        i->guardEquipmentTier = std::max(0, eq->monster_equipment_tier);
        i->guardEquipmentRarity = eq->equipmentRarity;
        i->guardEquipCrestProbIds = eq->GetCrestProbIds();
    } else {
        i->guardEquipmentTier = std::max(0, s.monster_equipment_tier);
        i->guardEquipmentRarity = s.equipmentRarity;
        i->guardEquipCrestProbIds.clear();
    }
    i->guardReveal = std::max(0, s.monster_reveal);
    i->guardEmblem = std::max(0, s.monster_emblem);
    i->guardConcentrate = std::max(0, s.monster_concentrate);
    i->guardEmblemCrestIds = s.GetEmblemCrestIds();
    i->atkMultiplier = s.atk_multiplier;
    i->defMultiplier = s.def_multiplier;
    i->lifeMultiplier = s.life_multiplier;
    i->penetrationMultiplier = s.penetration_multiplier;
    i->atkSpdMultiplier = s.atkspd_multiplier;
    i->critProbMultiplier = s.crit_prob_multiplier;
    i->critMagMultiplier = s.crit_mag_multiplier;
    i->skillProbMultiplier = s.skill_prob_multiplier;
    i->defenderCaptainName = Locale::format("守卫船长·第{0}层", {std::to_string(s.order_no)});
    return i;
}

std::shared_ptr<IslandsInfo> IslandsDataSet::GetIsland(int islandId) {
    for (auto& i : _islandList)
        if (i->islandId == islandId) return i;
    return nullptr;
}

// An unknown id leaves the current selection untouched.
void IslandsDataSet::SelectIsland(int islandId) {
    if (GetIsland(islandId)) SelectedIslandId = islandId;
}

// Nullopt means no ratio is known for that hero, which differs from 0, a guard with no HP left.
// Stored ratios are not clamped, so the limit to 0..1 is applied here on reading.
std::optional<float> IslandsDataSet::TryGetGuardHpRatio(int islandId, int heroId) {
    auto island = GetIsland(islandId);
    if (!island) return std::nullopt;
    auto it = island->guardHpRatios.find(heroId);
    if (it == island->guardHpRatios.end()) return std::nullopt;
    return std::clamp(it->second, 0.f, 1.f);
}

// Recomputes from the stored entries and falls back to guardHpRatio only when they give no total.
// A null island counts as full HP.
float IslandsDataSet::GetIslandNpcHpRatio(const IslandsInfo* island) {
    if (!island) return 1;
    float r = IslandsBattleHpRules::TryGetIslandNpcTotalRatio(&island->guardHeroIds, island->guardHpEntries)
                  .value_or(island->guardHpRatio);
    return std::clamp(r, 0.f, 1.f);
}

// The bonus is that of the highest defeated stage for the stat, not a sum: with stages of order 3
// and 5 defeated, worth 100 and 250, the result is 250. For attack, a non-zero value from the
// player's own attack data takes precedence over the table.
BBNumber IslandsDataSet::GetPveStageHoldBonus(StatType stat) {
    if (stat == StatType::None) return BBNumber::Zero;
    if (stat == StatType::Atk && _playerIslandsAtk && _playerIslandsAtk->atk_value != 0)
        return BBNumber(_playerIslandsAtk->atk_value);
    Ref<IslandsPveStageAtkModel> winner;
    int best = 0;
    for (auto& row : _pveStageAtkList) {
        if (row->statType != stat || !IsPveStageDefeated(row->small_islands_id)) continue;
        auto stage = GetPveStage(row->small_islands_id);
        // Rows rank by order_no; the id stands in when the stage is missing or has no order. On
        // equal keys the earlier row stays, because the comparison is strict.
        int key = stage && stage->order_no >= 1 ? stage->order_no : row->small_islands_id;
        if (!winner || key > best) {
            winner = row;
            best = key;
        }
    }
    return winner && winner->value != 0 ? BBNumber(winner->value) : BBNumber::Zero;
}

// Everything up to the highest cleared stage counts as defeated, and so does any island the player
// holds.
bool IslandsDataSet::IsPveStageDefeated(int id) {
    if (id < 1) return false;
    int cleared = _playerIslands ? _playerIslands->max_cleared_small_id : 0;
    if (cleared > 0) {
        auto a = GetPveStage(cleared), b = GetPveStage(id);
        // Ids need not follow the climb, so orders are compared when both are known. With cleared
        // id 205 at order 5 and id 301 at order 3, the stage counts as defeated although 205 <
        // 301. A failed comparison still goes on to the occupation check below.
        if (a && b && a->order_no > 0 && b->order_no > 0) {
            if (a->order_no >= b->order_no) return true;
        } else if (cleared >= id) {
            return true;
        }
    }
    auto island = GetIsland(id);
    return island && island->status == IslandsStatus::SelfOccupied;
}

// Anything but an object clears the attack data, unlike ApplyConcentrateCollectAtk, which then
// keeps the old value.
void IslandsDataSet::ApplyPlayerIslandsAtk(const Json& json) {
    _playerIslandsAtk = json.isObject() ? Bean::makeBean<::features::PlayerIslandsAtk>(json) : nullptr;
}

void IslandsDataSet::ApplyConcentrateCollectAtk(const Json& json) {
    if (json.isObject()) _concentrateCollectAtk = Bean::makeBean<PlayerIslandsConcentrateCollectAtk>(json);
}

// ---------------------------------------------------------------------------------------------------------------
// Layers and difficulty

namespace {

// Sorts a copy, so _islandList keeps its own order; islands with equal orderNo keep their relative
// places.
std::vector<std::shared_ptr<IslandsInfo>> islandsInLayerOrder(const std::vector<std::shared_ptr<IslandsInfo>>& list) {
    auto sorted = list;
    stableSort(sorted, [](const auto& a, const auto& b) { return a->orderNo < b->orderNo; });
    return sorted;
}

}  // namespace

// Returns the small island id, not the order, of the layer after the highest cleared one. For ids
// 1, 2, 3 in order: cleared 0 gives 1, cleared 2 gives 3, and cleared 3 stays at 3. A cleared id
// missing from the list is returned unchanged.
int IslandsDataSet::GetPlayableTopLayer() {
    int reached = _playerIslands ? _playerIslands->max_cleared_small_id : 0;
    auto sorted = islandsInLayerOrder(_islandList);
    if (sorted.empty()) return reached;
    if (reached < 1) return sorted.front()->smallIslandsId;
    for (size_t k = 0; k < sorted.size(); ++k)
        if (sorted[k]->smallIslandsId == reached)
            return k + 1 < sorted.size() ? sorted[k + 1]->smallIslandsId : reached;
    return reached;
}

// The stage table is asked first and the map row fills in when it has no positive value; 0 means
// no difficulty is known.
int IslandsDataSet::GetIslandDifficulty(int id) {
    if (auto s = GetPveStage(id); s && s->islands_difficulty > 0) return s->islands_difficulty;
    for (auto& row : _islandsMapList)
        if (row->small_islands_id == id) return row->islands_difficulty;
    return 0;
}

// Without a table value, the position of the retreat range serves as difficulty: with ranges 1-10
// and 11-20, id 12 has index 1 and gives 2. An id outside all ranges gives -1 + 1 = 0.
int IslandsDataSet::GetStageUnlockDifficulty(int id) {
    if (id < 1) return 0;
    if (auto s = GetPveStage(id); s && s->islands_difficulty > 0) return s->islands_difficulty;
    return GetPveStageRetreatIndex(id) + 1;
}

bool IslandsDataSet::HasIslandDifficultyData() {
    for (auto& s : _pveStageList)
        if (s->islands_difficulty >= 1) return true;
    for (auto& r : _islandsMapList)
        if (r->islands_difficulty >= 1) return true;
    return false;
}

// Looks at the stage table alone, so it can be 0 while HasIslandDifficultyData is true because of
// the map rows.
int IslandsDataSet::MaxIslandDifficulty() {
    int best = 0;
    for (auto& s : _pveStageList) best = std::max(best, s->islands_difficulty);
    return best;
}

// The result is a zero-based index, while difficulties count from 1, so difficulty 3 gives 2. A
// negative SelectedStageDifficulty means no choice was made, and the playable top layer decides.
int IslandsDataSet::ResolveCurrentDifficultyIndex() {
    if (SelectedStageDifficulty >= 0) return SelectedStageDifficulty;
    int top = GetPlayableTopLayer();
    if (int d = GetIslandDifficulty(top); d > 0) return d - 1;
    return std::max(0, GetPveStageRetreatIndex(top));
}

// Both ends of a range are inclusive and the first match wins. Callers use the list position as a
// difficulty index, so reordering the list changes difficulties.
int IslandsDataSet::GetPveStageRetreatIndex(int id) {
    for (size_t k = 0; k < _pveStageRetreatList.size(); ++k)
        if (_pveStageRetreatList[k]->min_layer <= id && id <= _pveStageRetreatList[k]->max_layer)
            return static_cast<int>(k);
    return -1;
}

int IslandsDataSet::GetPveStageRollBackLayer(int id) {
    int k = GetPveStageRetreatIndex(id);
    return k < 0 ? 0 : _pveStageRetreatList[k]->roll_back;
}

// A positive cap on the stage wins over the one on its map row; 0 means neither gives a cap, and
// callers choose their own fallback.
int IslandsDataSet::GetStageBattleCap(const IslandsPveStageModel* stage, bool isTeamBattle) {
    if (!stage) return 0;
    int own = isTeamBattle ? stage->max_team_battle : stage->max_hero_battle;
    if (own > 0) return own;
    for (auto& row : _islandsMapList)
        if (row->small_islands_id == stage->small_islands_id)
            return isTeamBattle ? row->max_team_battle : row->max_hero_battle;
    return 0;
}

int IslandsDataSet::GetUnlockedTeamBattleCount() {
    auto stage = GetPveStage(GetPlayableTopLayer());
    return std::max(1, GetStageBattleCap(stage.tryGet(), true));
}

int IslandsDataSet::GetUnlockedHeroBattleCount() {
    auto stage = GetPveStage(GetPlayableTopLayer());
    int c = GetStageBattleCap(stage.tryGet(), false);
    // Without a hero cap, each unlocked team battle counts for six heroes: 2 team battles give 12.
    if (c < 1) c = 6 * GetUnlockedTeamBattleCount();
    return std::max(0, c);
}

// Returns the first stage in table order whose cap reaches the slot, so the table must be in climb
// order for this to be the earliest unlock. With caps 1, 1, 2, slot 2 gives the third stage's id;
// 0 means no stage reaches it.
int IslandsDataSet::GetUnlockLayerByCap(int slot, const std::function<int(const IslandsPveStageModel&)>& cap) {
    if (slot < 1 || !cap) return 0;
    for (auto& s : _pveStageList)
        if (cap(*s) >= slot) return s->small_islands_id;
    return 0;
}

int IslandsDataSet::GetTeamBattleUnlockLayer(int slot) {
    // The lambda captures nothing, so GetStageBattleCap has to remain a static member.
    return GetUnlockLayerByCap(slot, [](const IslandsPveStageModel& s) { return GetStageBattleCap(&s, true); });
}

int IslandsDataSet::GetHeroBattleUnlockLayer(int slot) {
    return GetUnlockLayerByCap(slot, [](const IslandsPveStageModel& s) { return GetStageBattleCap(&s, false); });
}

int IslandsDataSet::GetMaxTeamBattleCount() {
    auto c = GetConstModel();
    int unlocked = c->default_max_team_battle >= 1 ? c->default_max_team_battle : PartyUnlockCount();
    int bound = c->max_team_battle;
    // A bound below 1 means no limit: 4 unlocked with bound 3 gives 3, with bound 0 gives 4.
    int count = bound < 1 || unlocked < bound ? unlocked : bound;
    return std::max(1, count);
}

int IslandsDataSet::MaxHeroBattleSlotCount() {
    int cap = MaxTeamBattleCap();
    return cap < 1 ? 18 : std::max(1, 6 * cap);
}

// The unlocked hero count is held to the overall slot total: 24 slots with 12 unlocked gives 12.
int IslandsDataSet::RosterSelectableCount() {
    int hero = GetUnlockedHeroBattleCount();
    if (hero < 0) return 0;
    return std::min(MaxHeroBattleSlotCount(), hero);
}

std::string IslandsDataSet::GetDifficultyName(int level) {
    static const char* defaults[] = {"普通", "困难", "噩梦", "地狱", "炼狱", "无间"};
    // Levels count from 1 and the array from 0, so this check also guards the index; a new name
    // needs the limit raised with it. The empty result makes GetDifficultyLockDesc use its
    // fallback.
    if (level < 1 || level > 6) return {};
    return Locale::get("ISLANDS.DIFFICULTY_NAME_" + std::to_string(level), defaults[level - 1]);
}

std::string IslandsDataSet::GetDifficultyLockDesc(int level, const std::string& fallback) {
    auto name = GetDifficultyName(level);
    if (name.empty()) return fallback;
    return Locale::format(Locale::get("ISLANDS.PARTY_LOCK_DESC", "抵达难度【{0}】后开放"), {name});
}

std::string IslandsDataSet::GetIslandLockDesc(int id, const std::string& fallback) {
    if (id < 1) return fallback;
    return Locale::format(Locale::get("ISLANDS.PARTY_LOCK_DESC", "抵达岛屿{0}后开放"), {std::to_string(id)});
}

// ---------------------------------------------------------------------------------------------------------------
// Stations

void IslandsDataSet::SyncStationListFromMap() {
    // An empty map says nothing about stations, so the list is kept. Likewise, a row without the
    // slot field leaves its island's station alone.
    if (_islandsMapList.empty()) return;
    for (auto& row : _islandsMapList) {
        if (row->small_islands_id <= 0 || !row->HasStationPartySlot) continue;
        int island = row->small_islands_id, slot = row->station_party_slot;
        // Matching on island or slot keeps one party per island and one island per party. If slot
        // 2 stood at island 5 and a row puts it at island 8, the old entry goes before the new one
        // is added.
        std::erase_if(_stationList, [&](const auto& s) {
            return s->small_islands_id == island || (slot >= 1 && s->party_slot == slot);
        });
        // Slot 0 reports an island without a party; the removal above has already handled it.
        if (slot < 1) continue;
        auto st = engine::makeRef<PlayerIslandsStation>();
        if (row->occupy) {
            st->player_id = row->occupy->player_id;
            st->season_id = row->occupy->season_id;
            st->station_at = row->occupy->occupy_at;
        } else if (_playerIslands) {
            st->player_id = _playerIslands->player_id;
            st->season_id = _playerIslands->season_id;
        }
        st->party_slot = slot;
        st->small_islands_id = island;
        _stationList.push_back(st);
    }
}

int IslandsDataSet::GetStationSmallIslandsIdBySlot(int slot) {
    if (slot <= 0) return 0;
    for (auto& s : _stationList)
        if (s->party_slot == slot) return s->small_islands_id;
    return 0;
}

// The sources are asked in order of authority: map rows, station list, party statuses. A row
// carrying the slot field ends the search even with 0, so a change made only to the station list
// would not show here.
int IslandsDataSet::GetStationPartySlot(int id) {
    if (id < 1) return 0;
    for (auto& row : _islandsMapList)
        if (row->small_islands_id == id && row->HasStationPartySlot) return row->station_party_slot;
    for (auto& s : _stationList)
        if (s->small_islands_id == id) return s->party_slot;
    for (auto& p : _partyStatusList)
        if (p->IsStationed() && p->station_small_islands_id == id) return p->slot;
    return 0;
}

void IslandsDataSet::ApplyStationList(const Json& array) {
    if (!array.isArray()) return;
    _stationList = ij::beans<PlayerIslandsStation>(array);
}

// Handles two reply forms: one with the full station list, which replaces the local one, and one
// that names only the withdrawn slot and island.
void IslandsDataSet::ApplyWithdraw(const Json& r, int sentSmallIslandsId) {
    if (!r.isObject()) return;
    if (auto p = ij::object(r, "player_islands"); p.isObject())
        _playerIslands = Bean::makeBean<::features::PlayerIslands>(p);
    if (auto list = ij::array(r, "station_list"); list.isArray()) {
        ApplyStationList(list);
        ApplyPartyResponse(r);
        // The list alone leaves the map rows naming the party, and a row that speaks of an island has the last word:
        // the island the request named is cleared too, so the map does not show the party that just left.
        int island =
            sentSmallIslandsId >= 1 ? sentSmallIslandsId : Bean::GetJsonInt(r, "withdrawn_small_islands_id", 0);
        // Slot 0 makes RemoveStation match by island alone. It then leaves the party statuses
        // untouched, so the loop below resets them by island.
        RemoveStation(0, island);
        // Without this check, an island of 0 would match every party that has no station and set
        // it to idle.
        if (island >= 1)
            for (auto& s : _partyStatusList)
                if (s->station_small_islands_id == island) {
                    s->status = "idle";
                    s->station_small_islands_id = 0;
                }
        return;
    }
    RemoveStation(Bean::GetJsonInt(r, "withdrawn_party_slot", 0), Bean::GetJsonInt(r, "withdrawn_small_islands_id", 0));
    ApplyPartyResponse(r);
}

// Slot and island are independent criteria, and a value of 0 or less switches one off. With p = 2
// and i = 5, both slot 2's station elsewhere and another party's station at island 5 are removed.
// Party statuses are reset by slot only.
void IslandsDataSet::RemoveStation(int p, int i) {
    if (p <= 0 && i < 1) return;
    std::erase_if(_stationList,
                  [&](const auto& s) { return (p > 0 && s->party_slot == p) || (i >= 1 && s->small_islands_id == i); });
    // Rows stay in the map with slot 0, since GetStationPartySlot reads them before the station
    // list and would otherwise still report the party.
    for (auto& row : _islandsMapList)
        if ((p >= 1 && row->station_party_slot == p) || (i >= 1 && row->small_islands_id == i))
            row->station_party_slot = 0;
    if (p >= 1)
        for (auto& s : _partyStatusList)
            if (s->slot == p) {
                s->status = "idle";
                s->station_small_islands_id = 0;
            }
}

// Records a move locally in all three places: station list, party statuses and map rows. A slot or
// island below 1 changes nothing.
void IslandsDataSet::TransferStation(int p, int i) {
    if (p < 1 || i < 1) return;
    std::erase_if(_stationList, [&](const auto& s) { return s->party_slot == p; });
    auto st = engine::makeRef<PlayerIslandsStation>();
    st->player_id = ownPlayerId();
    st->season_id = _playerIslands ? _playerIslands->season_id : 0;
    st->party_slot = p;
    st->small_islands_id = i;
    st->station_at = foundation::TimeControl::getCurrentServerTime();
    _stationList.push_back(st);
    for (auto& s : _partyStatusList)
        if (s->slot == p) {
            s->status = "stationed";
            s->station_small_islands_id = i;
        }
    for (auto& row : _islandsMapList) {
        // Clearing comes before setting so that a transfer to the island where the party already
        // stands ends with the slot set; the other way round would erase it.
        if (row->station_party_slot == p) row->station_party_slot = 0;
        if (row->small_islands_id == i) row->station_party_slot = p;
    }
}

// Empties the station list but only resets fields in the map rows and party statuses, so both of
// those lists keep their entries.
void IslandsDataSet::ClearAllStationsLocal() {
    _stationList.clear();
    for (auto& row : _islandsMapList) {
        row->station_party_slot = 0;
        // Only the party slot is reset; the occupant's other data stays on the row.
        if (row->occupy) row->occupy->occupy_party_slot = 0;
    }
    for (auto& s : _partyStatusList) {
        s->status = "idle";
        s->station_small_islands_id = 0;
    }
}

}  // namespace features
