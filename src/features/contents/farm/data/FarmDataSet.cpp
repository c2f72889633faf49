// The farm data set as a whole: the table load, the clearing of the farm on screen and the reading of a reply.
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/battle/data/BattleParse.h"

#include <algorithm>

#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"

namespace features {

using engine::Json;

namespace {

/// The rows of a sub-table that must be there.
template <class T>
FarmDataSet::List<T> required(const Json& set, const char* key) {
    // A key that is absent and one that holds another type fail alike here, with the table named
    // in the message. An empty array passes and gives an empty list, so a table may have no rows
    // but may not be left out.
    Json v = set[key];
    if (!v.isArray()) engine::fail(std::string("farm table lacks \"") + key + "\"");
    return farmBeanList<T>(v);
}

// Indexes rows by the key that the callback reads from each one. emplace refuses a key that is
// already in the map, and that refusal becomes the failure: two seed rows with id 101 end the load
// with a message naming "seed" instead of one silently hiding the other.
template <class T, class K, class F>
std::map<K, Ref<T>> uniqueBy(const FarmDataSet::List<T>& rows, const char* table, F key) {
    std::map<K, Ref<T>> out;
    for (auto& r : rows)
        if (!out.emplace(key(*r), r).second) engine::fail(std::string("farm table \"") + table + "\" repeats a key");
    return out;
}

// A null, a list or a text under the key comes back as the same default Json as a missing key, so
// callers can test exists() alone before they build a bean from the result.
Json objectAt(const Json& j, const char* key) {
    Json v = j[key];
    return v.isObject() ? v : Json();
}

// Gives an empty Ref unless the key holds an object. Callers assign the result straight to a
// member, so a reply that sends the key as null drops the bean held until then.
template <class T>
Ref<T> beanOrNone(const Json& j, const char* key) {
    return j.contains(key) && j[key].isObject() ? Bean::makeBean<T>(j[key]) : Ref<T>();
}

/// A counter sent as a number or its text; one past the 32-bit range of the counters is no number.
std::optional<int> integerText(const Json& v) {
    // No value is reported apart from zero, so each caller decides what an unreadable counter
    // means: the unlocked land count falls to 0, while the token, ticket and cash amounts stay as
    // they are. A sent 12 and a sent "12" both pass through TryTextInt and so meet the same range
    // check.
    if (!v.exists() || v.isNull() || v.isObject() || v.isArray()) return std::nullopt;
    if (v.isText()) return Bean::TryTextInt(v.text());
    if (v.isInteger()) return Bean::TryTextInt(v.asText());
    return std::nullopt;
}

}  // namespace

// A key that is in the text table with an empty text counts as missing, so the fallback is used
// instead of a blank label.
std::string farmText(std::string_view key, std::string_view fallback) {
    if (foundation::Locale::has(key)) {
        auto t = foundation::Locale::get(key);
        if (!t.empty()) return t;
    }
    return std::string(fallback);
}

// The 0 stands for no logged-in player. Code that compares it with an owner id first tests that it
// is above 0, or two unknown ids would look like the same player.
int FarmDataSet::MyPlayerId() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->id : 0;
}

// Both ids must be known before a farm counts as someone else's. With player 7 and owner 9 this is
// true; with owner 0, as after ClearPlayerFarmPage, it is false.
bool FarmDataSet::IsVisitingOtherFarm() {
    int me = MyPlayerId();
    return me > 0 && _currentFarmOwnerPlayerId > 0 && _currentFarmOwnerPlayerId != me;
}

// ---------------------------------------------------------------------------------------------------------------
// Tables

void FarmDataSet::InitModel(const Json& json) {
    // A reply that is no object becomes a default Json, so it fails on the same check as a missing
    // set, before a single table has been changed.
    Json set = json.isObject() ? json["farm_model_set"] : Json();
    if (!set.isObject()) engine::fail("farm table lacks \"farm_model_set\"");
    _constModel = FarmConstModel::Parse(set["const"]);
    _bossMonsterModelDic = uniqueBy<FarmBossMonsterModel, int>(required<FarmBossMonsterModel>(set, "boss_monster"),
                                                               "boss_monster", [](auto& r) { return r.id; });
    _bossStageModelDic = uniqueBy<FarmBossStageModel, int>(required<FarmBossStageModel>(set, "boss_stage"),
                                                           "boss_stage", [](auto& r) { return r.id; });
    // Each table is read whole before it replaces the one held: a broken table fails the load and leaves it, and
    // every table after it, as it was.
    std::map<int, List<FarmBossSeedDropModel>> drops;
    // Several rows may share a difficulty, so they are grouped rather than passed through
    // uniqueBy.
    for (auto& r : required<FarmBossSeedDropModel>(set, "boss_seed_drop")) drops[r->difficulty_id].push_back(r);
    // Puts the heaviest drops first: weights 10, 30 and 20 come out as 30, 20, 10.
    // GetBossSeedDropList hands the rows out in this order.
    for (auto& [_, list] : drops) stableSort(list, [](auto& a, auto& b) { return a->weight > b->weight; });
    _bossSeedDropModelDic = std::move(drops);
    _seedModelDic =
        uniqueBy<FarmSeedModel, int>(required<FarmSeedModel>(set, "seed"), "seed", [](auto& r) { return r.id; });
    // The caches are built from the rows just stored, so _seedModelDic has to be filled before
    // this point.
    List<FarmSeedModel> seeds;
    for (auto& [_, r] : _seedModelDic) seeds.push_back(r);
    BuildSeedModelCaches(seeds);
    auto fruit = required<FarmFruitModel>(set, "fruit");
    _fruitModelDic = uniqueBy<FarmFruitModel, int>(fruit, "fruit", [](auto& r) { return r.id; });
    // A second index over the fruit rows. Rows whose seed_id is below 1 can still be found by
    // their own id, and when two fruits name the same seed the first in table order is kept, as
    // emplace does not overwrite.
    _fruitModelBySeedIdDic.clear();
    for (auto& r : fruit)
        if (r->seed_id > 0) _fruitModelBySeedIdDic.emplace(r->seed_id, r);
    std::map<int, List<FarmStealSeedModel>> stealSeeds;
    for (auto& r : required<FarmStealSeedModel>(set, "steal_seed"))
        if (r->seed_id > 0) stealSeeds[r->seed_id].push_back(r);
    _stealSeedModelBySeedIdDic = std::move(stealSeeds);
    // One factor is held per quality: the first row of a quality is kept, later ones are ignored
    // without failing the load, and qualities below 1 are dropped.
    std::map<int, Ref<FarmStealWeightFactorModel>> factors;
    for (auto& r : required<FarmStealWeightFactorModel>(set, "weight_factor"))
        if (r->quality > 0) factors.emplace(r->quality, r);
    _stealWeightFactorDic = std::move(factors);
    // The rows are held twice, by id and as a list in table order. The map has to be built before
    // the list is moved into its member, since the move takes the rows out of this variable.
    auto synthesis = required<FarmSeedSynthesizeModel>(set, "seed_synthesize");
    _seedSynthesizeModelDic =
        uniqueBy<FarmSeedSynthesizeModel, int>(synthesis, "seed_synthesize", [](auto& r) { return r.id; });
    _seedSynthesizeModelList = std::move(synthesis);
    _levelModelDic =
        uniqueBy<FarmLevelModel, int>(required<FarmLevelModel>(set, "level"), "level", [](auto& r) { return r.id; });
    // Every experience row names its behaviour, by which the rest of the farm finds it.
    if (set["level_exp"].isArray())
        for (Json e : set["level_exp"].elements())
            if (e.isObject() && (!e["behavior"].exists() || e["behavior"].isNull()))
                engine::fail("farm table \"level_exp\" has a row without a behavior");
    _levelExpModelDic = uniqueBy<FarmLevelExpModel, std::string>(required<FarmLevelExpModel>(set, "level_exp"),
                                                                 "level_exp", [](auto& r) { return r.behavior; });
    _shopModelList = required<FarmShopModel>(set, "shop");
    _bossMileageRewardModelDic =
        uniqueBy<FarmBossMileageRewardModel, int>(required<FarmBossMileageRewardModel>(set, "boss_mileage_reward"),
                                                  "boss_mileage_reward", [](auto& r) { return r.id; });
    _bossMonthlyRewardModelDic =
        uniqueBy<FarmBossMonthlyRewardModel, int>(required<FarmBossMonthlyRewardModel>(set, "boss_monthly_reward"),
                                                  "boss_monthly_reward", [](auto& r) { return r.id; });
    _bossRewardContentModelDic =
        uniqueBy<FarmBossRewardContentModel, int>(required<FarmBossRewardContentModel>(set, "boss_reward_content"),
                                                  "boss_reward_content", [](auto& r) { return r.id; });
    // Dress-up rows do not go through required, so a set without this table is not refused by that
    // check. Both maps are filled in place and the type lists are appended to, so without the
    // clearing a second load would add its rows to the old ones.
    _dressUpModelDic.clear();
    _dressUpModelListByTypeDic.clear();
    for (auto& r : farmBeanList<FarmDressUpModel>(set["dress_up"])) {
        if (r->dress_id <= 0) continue;
        _dressUpModelDic.emplace(r->dress_id, r);
        // A row without a type can still be found by its id but is in no type list.
        if (!r->dress_type.empty()) _dressUpModelListByTypeDic[r->dress_type].push_back(r);
    }
    for (auto& [_, list] : _dressUpModelListByTypeDic)
        stableSort(list, [](auto& a, auto& b) { return a->dress_id < b->dress_id; });
    // The farm on screen was filled under the former tables, so it is dropped once the new ones
    // are in place. A load that fails earlier does not reach this line and keeps the farm shown.
    ClearPlayerFarmPage();
}

// Null rows are skipped and the sorting is done on a copy, so the caller's list keeps its order.
// Because rows are added in ascending id, each cached list is ascending too: ids 1201, 1202 and
// 1203 all fall under line key 12, in the order of their stages.
void FarmDataSet::BuildSeedModelCaches(const List<FarmSeedModel>& rows) {
    _fruitByQualityDic.clear();
    _seedByTypeDic.clear();
    _seedByQualityLineDic.clear();
    List<FarmSeedModel> sorted;
    for (auto& r : rows)
        if (r) sorted.push_back(r);
    stableSort(sorted, [](auto& a, auto& b) { return a->id < b->id; });
    for (auto& r : sorted) {
        _seedByTypeDic[GetSeedTypeKey(r->id)].push_back(r);
        _seedByQualityLineDic[GetSeedQualityLineKey(r->id)].push_back(r);
        // The quality lists take just the rows in state 3 with a quality from 1 to 10. A row
        // outside these bounds is still in the type and line caches.
        if (r->state == 3 && r->quality >= 1 && r->quality <= 10) _fruitByQualityDic[r->quality].push_back(r);
    }
}

// Looks up with find rather than operator[], so asking for an unknown key does not add an empty
// entry to the table. The miss gives a default value: an empty Ref for single rows, an empty list
// for grouped ones. A list that is found is returned as a copy.
template <class M>
static auto findIn(const M& map, const typename M::key_type& key) -> typename M::mapped_type {
    auto it = map.find(key);
    return it == map.end() ? typename M::mapped_type() : it->second;
}

Ref<FarmSeedModel> FarmDataSet::GetSeedModel(int id) { return findIn(_seedModelDic, id); }
Ref<FarmFruitModel> FarmDataSet::GetFruitModel(int id) { return findIn(_fruitModelDic, id); }
Ref<FarmLevelModel> FarmDataSet::GetLevelModel(int level) { return findIn(_levelModelDic, level); }
Ref<FarmBossMonsterModel> FarmDataSet::GetBossMonsterModel(int id) { return findIn(_bossMonsterModelDic, id); }
Ref<FarmBossStageModel> FarmDataSet::GetBossStageModel(int id) { return findIn(_bossStageModelDic, id); }
Ref<FarmBossMileageRewardModel> FarmDataSet::GetBossMileageRewardModel(int id) {
    return findIn(_bossMileageRewardModelDic, id);
}
Ref<FarmBossMonthlyRewardModel> FarmDataSet::GetBossMonthlyRewardModel(int id) {
    return findIn(_bossMonthlyRewardModelDic, id);
}
Ref<FarmBossRewardContentModel> FarmDataSet::GetBossRewardContentModel(int id) {
    return findIn(_bossRewardContentModelDic, id);
}
Ref<FarmFruitModel> FarmDataSet::GetFruitModelBySeedId(int seedId) { return findIn(_fruitModelBySeedIdDic, seedId); }
Ref<FarmSeedSynthesizeModel> FarmDataSet::GetSeedSynthesizeModel(int id) { return findIn(_seedSynthesizeModelDic, id); }
Ref<FarmLevelExpModel> FarmDataSet::GetLevelExpModel(const std::string& behavior) {
    return findIn(_levelExpModelDic, behavior);
}
Ref<FarmDressUpModel> FarmDataSet::GetDressUpModel(int dressId) {
    return dressId > 0 ? findIn(_dressUpModelDic, dressId) : nullptr;
}
FarmDataSet::List<FarmDressUpModel> FarmDataSet::GetDressUpModelListByType(const std::string& type) {
    return findIn(_dressUpModelListByTypeDic, type);
}
FarmDataSet::List<FarmBossSeedDropModel> FarmDataSet::GetBossSeedDropList(int difficultyId) {
    return findIn(_bossSeedDropModelDic, difficultyId);
}

// ---------------------------------------------------------------------------------------------------------------
// The farm on screen

void FarmDataSet::ClearPlayerFarmPage() {
    // Returns the screen state to what it is before a first reply. The player's own farm level and
    // the two harvest reminder flags are not reset here, so they outlast a change of farm. With
    // the owner id at 0, IsVisitingOtherFarm answers false until an id is set again.
    _playerFarm = nullptr;
    _currentFarmOwnerPlayerId = 0;
    _unlockLandCount = 0;
    _landList = {};
    _seedList = {};
    _atlasStageList = {};
    _atlasPageDic.clear();
    _atlasHintDic.clear();
    _visitLogList = {};
    _myVisitLogList = {};
    _everyLandAssistList = {};
    _bossStagePageList = {};
    _bossStageSummaryList = {};
    _farmAtkList = {};
    _assistDaily = nullptr;
    _assistLimit = nullptr;
    _stealDaily = nullptr;
    _ownerStealDaily = nullptr;
    _lastStealSeedStolenTotal = 0;
    _lastStealOpResultList = {};
    _lastCollectOpResultList = {};
    _lastCollectResponseSuccess = false;
    _lastCollectDewRewardTotal = 0;
    _bossBattleId.clear();
    _battleStage = nullptr;
    _lastBossBattleStageId = 0;
    _lastBossAttackLevel = 0;
    _isFarmBossBattleMode = false;
    _playerFarmShopDic.clear();
    _activeShopList = {};
    _currentFarmShopTurn = nullptr;
    ClearWarehousePage();
    ClearDressUpPage();
    _visitOwnerGuard = nullptr;
    ClearVisitStealableList();
    _visitStealLocked = false;
}

// The flag f is the header's fullReplace. A partial reply changes what its keys name; a full one
// also resets several parts whose keys are absent, such as the lands, the logs and the daily
// steals. The order matters: the record settles the owner id, the lands may then correct it, and
// the remaining parts follow.
void FarmDataSet::ApplyFarmResponse(const Json& j, bool f) {
    if (!j.isObject()) {
        ClearPlayerFarmPage();
        return;
    }
    // The farm record: a visit names its owner's record under one of several keys.
    Json owner;
    for (const char* k : {"owner_player_farm", "visit_player_farm", "target_player_farm", "owner_farm"})
        if (j[k].isObject()) {
            owner = j[k];
            break;
        }
    Json plain = objectAt(j, "player_farm");
    // In a full reply an owner record wins over the plain one, and with neither the former record
    // is dropped instead of being shown for the new farm.
    if (f) {
        _playerFarm = owner.exists()   ? Bean::makeBean<::features::PlayerFarm>(owner)
                      : plain.exists() ? Bean::makeBean<::features::PlayerFarm>(plain)
                                       : nullptr;
    } else if (owner.exists()) {
        _playerFarm = Bean::makeBean<::features::PlayerFarm>(owner);
    } else if (plain.exists()) {
        // With player 7 looking at farm 9, a plain record of player 7 is set aside and one of
        // player 9 is taken. A record without a player_id reads as 0 and is taken as well, as is
        // any record while the player's own farm is shown.
        int r = Bean::GetJsonInt(plain, "player_id", 0), c = _currentFarmOwnerPlayerId, m = MyPlayerId();
        // While another player's farm is on screen, a record of yet another farm leaves the shown one in place.
        bool otherFarm = r > 0 && c > 0 && r != c && m > 0 && c != m;
        if (!otherFarm) _playerFarm = Bean::makeBean<::features::PlayerFarm>(plain);
    }
    if (_playerFarm && _playerFarm->player_id > 0) {
        _currentFarmOwnerPlayerId = _playerFarm->player_id;
        int m = MyPlayerId();
        // Changes just for the player's own record, so a visit does not alter it. A level of 0 or
        // less is held as 1.
        if (m > 0 && m == _playerFarm->player_id) _selfFarmLevel = _playerFarm->level < 2 ? 1 : _playerFarm->level;
    }
    if (f || j.contains("unlock_land_count")) {
        _unlockLandCount = 0;
        if (auto n = integerText(j["unlock_land_count"])) _unlockLandCount = *n;
    }
    // Lands: the owner's whole list on a visit, else the changed lands. A partial reply whose owner list is no
    // list brings no lands at all and leaves the shown ones.
    bool ownerLands = j.contains("owner_land_list");
    Json lands = ownerLands ? (j["owner_land_list"].isArray() ? j["owner_land_list"] : Json())
                            : (j["land_list"].isArray() ? j["land_list"] : Json());
    // The empty branch keeps the shown lands. A full reply without a list goes on to the next
    // branch instead, where the default Json replaces them.
    if (!lands.exists() && !f) {
    } else if (ownerLands || f) {
        _landList = farmBeanList<PlayerFarmLand>(lands);
    } else {
        MergeLandList(lands);
    }
    // Runs after the record and unlock_land_count because it overrides both: the first land with a
    // player_id above 0 names the owner, and the count becomes the number of lands with an index
    // above 0. Six lands of which one has index 0 give 5.
    if (ownerLands && !_landList.empty()) {
        for (auto& l : _landList)
            if (l->player_id > 0) {
                _currentFarmOwnerPlayerId = l->player_id;
                break;
            }
        _unlockLandCount = static_cast<int>(
            std::count_if(_landList.begin(), _landList.end(), [](auto& l) { return l->land_index > 0; }));
    }
    // Unlike the logs below, the seeds are kept when a full reply does not name them.
    if (j.contains("seed_list")) _seedList = farmBeanList<PlayerFarmSeed>(j["seed_list"]);
    if (j.contains("atlas_stage_list")) {
        _atlasStageList = farmBeanList<PlayerFarmSeedAtlasStage>(j["atlas_stage_list"]);
        ParseAtlasStageHintList(j["atlas_stage_list"]);
    }
    if (j.contains("atlas_list_all")) ParseAtlasListAll(j["atlas_list_all"]);
    if (f || j.contains("visit_log")) _visitLogList = farmBeanList<PlayerFarmVisitLog>(j["visit_log"]);
    if (f || j.contains("my_visit_log")) _myVisitLogList = farmBeanList<PlayerFarmMyVisitLog>(j["my_visit_log"]);
    if (f || j.contains("every_land_assist"))
        _everyLandAssistList = farmBeanList<PlayerFarmEveryLandAssist>(j["every_land_assist"]);
    if (j.contains("farm_shop_turn")) _currentFarmShopTurn = beanOrNone<FarmShopTurn>(j, "farm_shop_turn");
    if (j.contains("farm_shop_list")) _activeShopList = farmBeanList<FarmShopModel>(j["farm_shop_list"]);
    if (j.contains("player_farm_shop")) ParsePlayerFarmShop(j["player_farm_shop"]);
    if (j.contains("boss_list")) _bossStagePageList = farmBeanList<FarmBossStageModel>(j["boss_list"]);
    if (j.contains("player_farm_boss_stage_summary_list"))
        _bossStageSummaryList = farmBeanList<PlayerFarmBossStageSummary>(j["player_farm_boss_stage_summary_list"]);
    if (j.contains("stage")) _battleStage = beanOrNone<FarmBossStageModel>(j, "stage");
    // A null id names no battle, so a later request sends none rather than the last one.
    if (j.contains("battle_id")) _bossBattleId = j["battle_id"].asNullableText().value_or("");
    if (Json battle = objectAt(j, "farm_boss_battle"); battle.exists()) {
        _lastBossBattleStageId = Bean::GetJsonInt(battle, "stage_id", 0);
        _lastBossAttackLevel = Bean::GetJsonInt(battle, "attack_level", 0);
    }
    // Runs after the record has been chosen, so these amounts replace the ones parsed with it. An
    // absent or unreadable amount leaves the record's value.
    if (_playerFarm) {
        if (auto n = integerText(j["farmtoken_amount"])) _playerFarm->token_count = *n;
        if (auto n = integerText(j["farmticket_amount"])) _playerFarm->ticket_count = *n;
    }
    if (j.contains("cash_amount")) {
        auto cash = PlayerDataSet::playerCash();
        if (auto n = integerText(j["cash_amount"]); cash && n) {
            // The reply sends one total for both kinds of cash, so cash2 is taken off. A total of
            // 500 with cash2 at 120 leaves 380; a total of 100 would give -20 and is held at 0.
            cash->cash1 = std::max(*n - cash->cash2, 0);
            foundation::MM::pub(foundation::MMKey::ChangeCash);
        }
    }
    // The presence of a key decides, not its content: assist_daily sent as null clears the record
    // even when my_assist_daily is filled.
    if (j.contains("assist_daily"))
        _assistDaily = beanOrNone<FarmAssistDaily>(j, "assist_daily");
    else if (j.contains("my_assist_daily"))
        _assistDaily = beanOrNone<FarmAssistDaily>(j, "my_assist_daily");
    else if (f)
        _assistDaily = nullptr;
    if (f || j.contains("assist_limit")) _assistLimit = beanOrNone<FarmAssistLimit>(j, "assist_limit");
    if (f || j.contains("steal_daily")) _stealDaily = beanOrNone<FarmStealDaily>(j, "steal_daily");
    ApplyOwnerStealDaily(j, f);
    if (j.contains("warehouse_meta") || j.contains("warehouse_slot_list")) ApplyWarehousePage(j);
    if (j.contains("dress_up_by_type") || j.contains("player_dress_equip") || j.contains("owner_dress_equip") ||
        j.contains("dress_attack_bonus"))
        ApplyDressUpPage(j);
    // The guard's fields lie at the top level of the reply, so the bean is built from the whole of
    // it. A full reply without these fields drops the guard unless it brings an owner land list,
    // in which case the one held stays.
    if (j.contains("owner_guard_active") || j.contains("owner_guard_familiar_id") || j.contains("owner_guard_end_at"))
        _visitOwnerGuard = Bean::makeBean<FarmVisitOwnerGuard>(j);
    else if (f && !ownerLands)
        _visitOwnerGuard = nullptr;
    ApplyVisitStealableList(j, f);
    ApplyVisitStealLocked(j, f);
}

}  // namespace features
