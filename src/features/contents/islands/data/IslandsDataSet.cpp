// The islands data set as a whole: the table load, the page replies and the two clears.
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/battle/data/BattleParse.h"

#include <algorithm>

#include "features/heroes/data/HeroTables.h"
#include "features/stage/data/PartyDataSet.h"

namespace features {

using engine::Json;
namespace ij = islands_json;

namespace {

/// The first of the keys whose value is an array; absent when none is.
Json firstArray(const Json& set, std::initializer_list<const char*> keys) {
    // The keys are tried in the given order and the first array ends the search, so the spelling
    // listed first wins when a table carries several.
    for (auto k : keys)
        if (auto a = ij::array(set, k); a.isArray()) return a;
    return {};
}

// Converts the whole array to records first and then hands them over one by one. The callbacks
// capture nothing because they write to static members, and they keep a record by copying its Ref.
template <class T, class F>
void eachRow(const Json& arr, F&& f) {
    for (auto& row : ij::beans<T>(arr)) f(row);
}

}  // namespace

// Loads all islands tables in one go: empties the old ones, finds the object that holds the
// tables, then fills each from its key. The player's own state is not touched, so this can run
// again during a session.
void IslandsDataSet::InitModel(const Json& json) {
    _pveStageList.clear();
    _pveStageDic.clear();
    _pveStageAtkList.clear();
    _pveStageEquipmentDic.clear();
    _pveCaptainDic.clear();
    _heroModelDic.clear();
    _banList.clear();
    _banHeroSet.clear();
    _banBuffSet.clear();
    _passModelAllList.clear();
    _missionModelDic.clear();
    _missionModelListByAchievement[0].clear();
    _missionModelListByAchievement[1].clear();
    _constModel = engine::makeRef<IslandsConstModel>();
    // Without a table object the reward, band, shop and island mark tables stay as the last load left them.
    if (!json.isObject()) return;
    // With one, every table starts empty, present key or not.
    _stageRewardDic.clear();
    _stageRewardContentDic.clear();
    _pveStageRetreatList.clear();
    _shopList.clear();
    // The tables may sit inside a wrapper object or directly at the top level; without the wrapper
    // the whole object is taken as the set.
    Json set = ij::object(json, "islands_model_set");
    if (!set.isObject()) set = json;

    _constModel = IslandsConstModel::Parse(set["const"]);
    // When two rows carry the same island id, the later one replaces the earlier.
    eachRow<IslandsPveStageRewardModel>(firstArray(set, {"pve_stage_reward", "islands_pve_stage_reward"}),
                                        [](auto& r) { _stageRewardDic[r->small_islands_id] = r; });
    // Many rows may share one id here: they form a group, kept in table order, which
    // GetStageRewardContentList returns as a whole.
    eachRow<IslandsPveStageRewardContentModel>(
        firstArray(set, {"pve_stage_reward_content", "islands_pve_stage_reward_content"}),
        [](auto& r) { _stageRewardContentDic[r->id].push_back(r); });
    _pveStageAtkList = ij::beans<IslandsPveStageAtkModel>(firstArray(set, {"pve_stage_atk", "islands_pve_stage_atk"}));
    _pveStageList = ij::beans<IslandsPveStageModel>(ij::array(set, "pve_stage"));
    // Stages with equal order_no keep their table order because the sort is stable.
    stableSort(_pveStageList, [](const auto& a, const auto& b) { return a->order_no < b->order_no; });
    // The dictionary shares its records with the sorted list. For a repeated island id the stage
    // that comes last in the sorted order is the one found by id, while the list still holds both.
    for (auto& s : _pveStageList) _pveStageDic[s->small_islands_id] = s;
    eachRow<IslandsPveStageEquipmentModel>(
        firstArray(set, {"pve_stage_equipment", "islands_pve_stage_equipment", "_islands_pve_stage_equipment"}),
        [](auto& r) {
            if (r->small_islands_id > 0) _pveStageEquipmentDic[r->small_islands_id] = r;
        });
    eachRow<IslandsPveCaptainModel>(ij::array(set, "pve_captain"),
                                    [](auto& r) { _pveCaptainDic[r->small_islands_id] = r; });
    _pveStageRetreatList = ij::beans<IslandsPveStageRetreat>(
        firstArray(set, {"pve_stage_retreat", "islands_pve_stage_retreat", "_islands_pve_stage_retreat"}));
    // Ascending by min_layer, so readers can walk the bands from the lowest layer up.
    stableSort(_pveStageRetreatList, [](const auto& a, const auto& b) { return a->min_layer < b->min_layer; });
    _shopList = ij::beans<IslandsShopModel>(ij::array(set, "shop"));
    ApplyBanList(ij::array(set, "ban"));
    ApplyConcentrateModels(set);
    ApplyPassModels(set);
    ApplyMissionModels(set);
    eachRow<HeroModel>(firstArray(set, {"hero", "islands_hero", "_islands_hero"}), [](auto& r) {
        if (r->id > 0) _heroModelDic[r->id] = r;
    });
}

// Fills the island mark tables. The four dictionaries are emptied before the object check and the
// collection list after it, so a set that is not an object empties the dictionaries but keeps the
// old collection list.
void IslandsDataSet::ApplyConcentrateModels(const Json& set) {
    _concentrateTypeDic.clear();
    _concentrateStageDic.clear();
    _concentrateStarDic.clear();
    _concentrateStarItemDic.clear();
    if (!set.isObject()) return;
    _concentrateCollectModelList.clear();
    auto collect = ij::beans<HeroConcentrateCollectModel>(
        firstArray(set, {"hero_concentrate_collect", "_hero_concentrate_collect"}));
    for (auto& r : collect)
        if (r->star_id > 0) _concentrateCollectModelList.push_back(r);
    stableSort(_concentrateCollectModelList, [](const auto& a, const auto& b) { return a->star_id < b->star_id; });
    eachRow<HeroConcentrateTypeModel>(ij::array(set, "hero_concentrate"), [](auto& r) {
        if (r->type_id > 0) _concentrateTypeDic.set(r->type_id, r);
    });
    eachRow<HeroConcentrateStageModel>(ij::array(set, "hero_concentrate_stage"), [](auto& r) {
        if (r->stage_id > 0) _concentrateStageDic.set(r->stage_id, r);
    });
    eachRow<HeroConcentrateStarModel>(ij::array(set, "hero_concentrate_star"), [](auto& r) {
        if (r->star_id > 0) _concentrateStarDic.set(r->star_id, r);
    });
    eachRow<HeroConcentrateStarItemModel>(ij::array(set, "hero_concentrate_star_item"), [](auto& r) {
        // Rows without an id or with an amount of zero or less cost nothing and are left out, so
        // each stored line has a positive amount.
        if (r->id <= 0 || r->item_num <= 0) return;
        auto& list = _concentrateStarItemDic[r->id];
        // Lines of one id that ask for the same item are merged: 3 and then 2 of one item become a
        // single line of 5. A different type or item id gets its own line. Without this, a cost
        // list could show one item twice and a check line by line would miss the true total.
        for (auto& line : list)
            if (line->itemType == r->itemType && line->item_id == r->item_id) {
                line->item_num += r->item_num;
                return;
            }
        list.push_back(r);
    });
}

// The fallback record is not stored, so a caller never gets null, but anything written to the
// fallback is lost.
Ref<IslandsConstModel> IslandsDataSet::GetConstModel() {
    return _constModel ? _constModel : engine::makeRef<IslandsConstModel>();
}

// An unknown id gives null. The lookup uses find because the map's index operator would insert an
// empty entry for each id asked for, and the same goes for the three lookups below.
Ref<IslandsPveStageModel> IslandsDataSet::GetPveStage(int id) {
    auto it = _pveStageDic.find(id);
    return it == _pveStageDic.end() ? nullptr : it->second;
}
Ref<IslandsPveStageEquipmentModel> IslandsDataSet::GetPveStageEquipment(int id) {
    auto it = _pveStageEquipmentDic.find(id);
    return it == _pveStageEquipmentDic.end() ? nullptr : it->second;
}
Ref<IslandsPveCaptainModel> IslandsDataSet::GetPveCaptain(int id) {
    auto it = _pveCaptainDic.find(id);
    return it == _pveCaptainDic.end() ? nullptr : it->second;
}
Ref<IslandsPveStageRewardModel> IslandsDataSet::GetPveStageReward(int id) {
    auto it = _stageRewardDic.find(id);
    return it == _stageRewardDic.end() ? nullptr : it->second;
}

const std::vector<Ref<IslandsPveStageRewardContentModel>>& IslandsDataSet::GetStageRewardContentList(int groupId) {
    // A shared empty list lets the function return a reference even for an unknown group. A
    // reference to a real group ends with the next table load, which clears the map.
    static const std::vector<Ref<IslandsPveStageRewardContentModel>> none;
    auto it = _stageRewardContentDic.find(groupId);
    return it == _stageRewardContentDic.end() ? none : it->second;
}

// Wallet, season and player record follow one pattern: the held record, or a fresh empty one that
// is not kept, so callers can read fields without a null check.
Ref<PlayerIslandsWallet> IslandsDataSet::Wallet() { return _wallet ? _wallet : engine::makeRef<PlayerIslandsWallet>(); }
Ref<IslandsSeason> IslandsDataSet::Season() { return _season ? _season : engine::makeRef<IslandsSeason>(); }
Ref<::features::PlayerIslands> IslandsDataSet::PlayerIslands() {
    return _playerIslands ? _playerIslands : engine::makeRef<::features::PlayerIslands>();
}

// Brings the player's state back to its starting values so that nothing of one account shows under
// the next. The tables stay loaded. A new field of player state has to be added here as well, or
// it outlives the account.
void IslandsDataSet::ClearPlayerSessionData() {
    // This also covers the wallet, the free heal counts and the collection page, which is why they
    // do not appear below.
    ClearConcentratePlayerSessionData();
    _season = engine::makeRef<IslandsSeason>();
    _playerIslands = engine::makeRef<::features::PlayerIslands>();
    // Goes back to null, unlike its neighbours, which get empty records; readers of
    // PlayerIslandsAtk() have to expect that.
    _playerIslandsAtk = nullptr;
    _red = engine::makeRef<IslandsRed>();
    _rankInfo = engine::makeRef<IslandsRankInfo>();
    _rewardInfoResponse = engine::makeRef<IslandsRewardInfoResponse>();
    _islandsMapList.clear();
    _battleLogInfo = engine::makeRef<IslandsBattleLogInfo>();
    _playerIslandsHeroList = {};
    _partyStatusList = {};
    _stationList = {};
    _rosterList.clear();
    _rosterSlotCount = 0;
    _resetHeroLimit = 0;
    _passPageList.clear();
    _playerIslandsPass = engine::makeRef<::features::PlayerIslandsPass>();
    _passPurchaseState = engine::makeRef<IslandsPassPurchaseState>();
    _passWeeklyCap = _passAddExp = _passAddExpCash = _passMaxLevel = 0;
    _missionViewList = {};
    _missionCountDic.clear();
    CanClearIslandsMissionNormal = CanClearIslandsMissionAchievement = HasLoadedMissionPage = false;
    _islandList.clear();
    SelectedIslandId = 0;
    SelectedStageDifficulty = -1;
    // Besides the queues, this rebuilds the ban sets, so bans added for a running battle do not
    // reach the next account either.
    ClearBattleQueues();
    _lastAttackSlot = 0;
    _partySlotDic.clear();
    _partyUnlockCount = 1;
    _mapPrefetched = false;
    EditingPartySlot = 1;
    PendingReopenPartyEditIsland = PendingReopenBattleInfoIsland = PendingReopenConcentrateSelect = false;
    PendingReopenBattleInfoIslandId = 0;
    _battlePartySlot = 0;
    // The islands party lives in PartyDataSet, where resetting the fields of this class does not
    // reach it, so it is removed separately.
    PartyDataSet::RemoveParty(PartyType::IslandsBattle);
}

// Ends the running battle's data: queues, token, round time, slot and health ratios.
// _lastAttackSlot is left as it is, so it can still be read after the battle has been cleared.
void IslandsDataSet::ClearBattleQueues() {
    _battleAttackerQueue = {};
    _battleDefenderQueue = {};
    _battleToken = std::nullopt;
    _battleAttackDuration = 0;
    _battleAttackSlot = 0;
    _battleAttackerHpRatios.clear();
    _battleDefenderHpRatios.clear();
    // Drops the hero and buff bans that were added for one battle; without it they would go on
    // blocking heroes afterwards.
    RebuildBanSetsFromConfig();
}

// ---------------------------------------------------------------------------------------------------------------

void IslandsDataSet::ApplyPageData(const Json& r) {
    // The reply is read as a partial update: a section that is missing leaves the held data as it
    // was.
    if (!r.isObject()) return;
    ApplySeasonOf(r);
    if (auto p = ij::object(r, "player_islands"); p.isObject()) {
        _playerIslands = Bean::makeBean<::features::PlayerIslands>(p);
        // A new player record without a free heal count makes the old count stale, so it is
        // forgotten. When the reply does carry the count, ApplyFreeHealMeta gets to read it at the
        // end.
        if (!r.contains("free_heal_remain")) _freeHealRemain.reset();
    }
    if (auto w = ij::object(r, "player_islands_wallet"); w.isObject()) ApplyWallet(w);
    // Tests for the key alone and not for an object, unlike the sections around it, so a present
    // key with an empty value still reaches ApplyPlayerIslandsAtk.
    if (r.contains("player_islands_atk")) ApplyPlayerIslandsAtk(ij::object(r, "player_islands_atk"));
    if (auto c = ij::object(r, "player_islands_concentrate_collect_atk"); c.isObject()) ApplyConcentrateCollectAtk(c);
    if (auto h = ij::array(r, "player_islands_hero"); h.isArray())
        _playerIslandsHeroList = ij::beans<::features::PlayerIslandsHero>(h);
    // Runs after the hero list above has been replaced; the other way round, the new list would
    // overwrite whatever the merge of the party heroes had put there.
    ApplyPartyUnlockAndStatus(r);
    ApplyStationList(ij::array(r, "station_list"));
    if (auto red = ij::object(r, "islands_red"); red.isObject()) _red = Bean::makeBean<IslandsRed>(red);
    ApplyResetHeroLimit(r);
    ApplyFreeHealMeta(r);
}

void IslandsDataSet::ApplySeasonOf(const Json& r) {
    if (auto s = ij::object(r, "islands_season"); s.isObject()) _season = Bean::makeBean<IslandsSeason>(s);
}

// Differs from ApplySeasonOf in the missing case: a world map reply without a season resets the
// held one to an empty record instead of keeping it.
void IslandsDataSet::ApplyWorldmapPageData(const Json& payload) {
    auto s = ij::object(payload, "islands_season");
    _season = s.isObject() ? Bean::makeBean<IslandsSeason>(s) : engine::makeRef<IslandsSeason>();
}

void IslandsDataSet::ApplyPartyUnlockAndStatus(const Json& r) {
    if (!r.isObject()) return;
    // Stored as received, even 0 or less; PartyUnlockCount() raises it to at least 1 when it is
    // read.
    if (ij::hasNumber(r, "party_unlock_count")) _partyUnlockCount = Bean::GetJsonInt(r, "party_unlock_count", 0);
    if (auto s = ij::array(r, "party_status"); s.isArray()) {
        _partyStatusList = ij::beans<IslandsPartyStatus>(s);
        MergePartyStatusHeroesIntoGlobalPool();
    }
}

// Works once per mark: the first call after MarkMapPrefetched answers true and lowers the flag,
// the next answers false, so one prefetched map spares at most one request.
bool IslandsDataSet::TryConsumeMapPrefetch() {
    if (!_mapPrefetched) return false;
    _mapPrefetched = false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------

void IslandsDataSet::ApplyConcentrateCollectPage(const Json& payload) {
    if (!payload.isObject()) return;
    _concentrateCollectInfo = Bean::makeBean<IslandsConcentrateCollectInfo>(payload);
    // The cards are parsed from the raw list inside the page record just stored, so the record has
    // to be set first.
    _concentrateCollectList = islands_json::beans<IslandsConcentrateCollectCard>(_concentrateCollectInfo->collectList);
    // A page without this part keeps the record already held.
    if (_concentrateCollectInfo->collectAtk) _concentrateCollectAtk = _concentrateCollectInfo->collectAtk;
    _concentrateCollectPageLoaded = true;
}

// The counts are reset to unset and not to 0, so that a value not yet received can be told apart
// from a real count of zero.
void IslandsDataSet::ClearConcentratePlayerSessionData() {
    _concentrateHeroDic.clear();
    _concentrateSummaryList.clear();
    _concentrateSwapUsed.reset();
    _concentrateSwapRemain.reset();
    _concentrateSwapDailyMaxTimes.reset();
    _concentrateSwapCostCash.reset();
    _freeHealRemain.reset();
    _freeHealDailyMaxTimes.reset();
    _wallet = engine::makeRef<PlayerIslandsWallet>();
    ClearConcentrateCollectSessionData();
}

void IslandsDataSet::ClearConcentrateCollectSessionData() {
    _concentrateCollectInfo = engine::makeRef<IslandsConcentrateCollectInfo>();
    _concentrateCollectList.clear();
    _concentrateCollectAtk = engine::makeRef<PlayerIslandsConcentrateCollectAtk>();
    _concentrateCollectPageLoaded = false;
}

}  // namespace features
