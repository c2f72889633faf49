// The event table set: which table fills which map with which keys, and the player's states and purchase rows.
#include "features/events/framework/data/EventDataSet.h"

#include "features/events/daily/data/BingoDataSet.h"
#include "foundation/core/Log.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::Log;

namespace {

/// The rows of one table of the set; a missing table or one that is not a list fails the load.
template <class Row>
std::vector<Ref<Row>> tableRows(const Json& set, const char* key) {
    // An empty list passes and gives an empty map; only an absent key or a value of another kind
    // stops the load.
    if (!set.contains(key) || !set[key].isArray()) engine::fail(std::string("the event table ") + key + " is missing");
    return Bean::makeBeanList<Row>(set[key]);
}

// For tables that hold one object instead of a list. A list under such a key is refused, even one
// with a single row.
template <class Row>
Ref<Row> singleRow(const Json& set, const char* key) {
    if (!set.contains(key) || !set[key].isObject()) engine::fail(std::string("the event table ") + key + " is missing");
    return Bean::makeBean<Row>(set[key]);
}

/// Keeps the later row of a repeated key, in the place of the first, and says so: the key is meant to be unique.
template <class Row>
void setUnique(ByKey<Row>& map, int key, const Ref<Row>& row, const char* table) {
    if (map.contains(key)) Log::w("[EventDataSet]", table, "repeats the key", key, "; the later row is kept");
    map.set(key, row);
}

// Owner is deduced apart from Row because a pointer to an inherited field has the base class's
// type; with Row alone, a key declared in a base would not compile.
template <class Row, class Owner>
ByKey<Row> oneLevel(const std::vector<Ref<Row>>& rows, int Owner::* key, const char* table) {
    ByKey<Row> map;
    for (auto& row : rows) setUnique(map, (*row).*key, row, table);
    return map;
}

// The inner key has to be unique only within its outer key: shop 1 of event 7 and shop 1 of event
// 8 both stay. The warning names the inner key alone.
template <class Row, class Owner>
ByTwoKeys<Row> twoLevels(const std::vector<Ref<Row>>& rows, int Owner::* outer, int Owner::* inner, const char* table) {
    ByTwoKeys<Row> map;
    for (auto& row : rows) setUnique(map[(*row).*outer], (*row).*inner, row, table);
    return map;
}

// Repeated keys are expected here, so nothing is replaced or logged. Rows stay in table order,
// which GetSeasonalDailyRewardModelByRank depends on, since it takes the first row that fits.
template <class Row, class Owner>
ListByKey<Row> grouped(const std::vector<Ref<Row>>& rows, int Owner::* key) {
    ListByKey<Row> map;
    for (auto& row : rows) map[(*row).*key].push_back(row);
    return map;
}

/// A weighted slot table: the later row of a repeated slot stands, and every row read adds to its id's total.
template <class Row>
void weighted(const std::vector<Ref<Row>>& rows, ByTwoKeys<Row>& slots, Dict<int, int>& totals) {
    // Both maps must come in empty, as weights are added to what is already there. Two slots of id
    // 1 weighing 30 and 70 give a total of 100 under key 1.
    for (auto& row : rows) {
        slots[row->id].set(row->slot_id, row);
        totals[row->id] += row->weight;
    }
}

// The last key is unique within the first two. A repeated triple is replaced by the later row
// without the warning that setUnique gives.
template <class Row, class Owner>
ByThreeKeys<Row> threeLevels(const std::vector<Ref<Row>>& rows, int Owner::* a, int Owner::* b, int Owner::* c) {
    ByThreeKeys<Row> map;
    for (auto& row : rows) map[(*row).*a][(*row).*b].set((*row).*c, row);
    return map;
}

// Uses find and not the index operator, which would add an empty inner map for an unknown key and
// make values2 report that key as present.
template <class Row>
Ref<Row> find2(const ByTwoKeys<Row>& map, int a, int b) {
    auto* inner = map.find(a);
    return inner ? inner->get(b, nullptr) : nullptr;
}

// Null when the key is missing at any of the three levels.
template <class Row>
Ref<Row> find3(const ByThreeKeys<Row>& map, int a, int b, int c) {
    auto* middle = map.find(a);
    return middle ? find2(*middle, b, c) : nullptr;
}

// Keeps two cases apart: nullopt says the table has no such outer key, a list says it does. The
// list is a new vector in the map's own order.
template <class Row>
std::optional<std::vector<Ref<Row>>> values2(const ByTwoKeys<Row>& map, int a) {
    auto* inner = map.find(a);
    if (!inner) return std::nullopt;
    return inner->values();
}

// For callers that only loop over the rows and need not tell an unknown id from an empty one.
template <class Row>
std::vector<Ref<Row>> valuesOrEmpty(const ByTwoKeys<Row>& map, int a) {
    return values2(map, a).value_or(std::vector<Ref<Row>>{});
}

/// The purchase rows of a reply: an array of them, or one.
void storeShopRows(ByTwoKeys<PlayerEventShop>& map, const Json& json) {
    // A reply without this part, or with null in it, leaves the stored rows as they are.
    if (!json.exists() || json.isNull()) return;
    // Rows are merged one by one and the rest is kept: if shops 1 and 2 are stored for an event, a
    // reply with shop 2 alone replaces that row and leaves shop 1.
    auto store = [&](const Ref<PlayerEventShop>& row) { map[row->contents_id].set(row->shop_id, row); };
    // A value that is neither a list nor an object is ignored, unlike in the tables, where it
    // stops the load.
    if (json.isArray())
        for (auto& row : Bean::makeBeanList<PlayerEventShop>(json)) store(row);
    else if (json.isObject())
        store(Bean::makeBean<PlayerEventShop>(json));
}

}  // namespace

/// Builds every table into fresh maps first, so a table that fails leaves the previous load whole.
struct EventTablesLoad {
    // Works in two halves: first the tables are read into locals, then the locals are moved into
    // the set. The strings are the keys of the table set and must match it exactly.
    static void run(const Json& set) {
        using E = EventDataSet;
        // Keyed by track and then by slot id, since the claim rules step from one slot id to the
        // next.
        auto achieve = twoLevels(tableRows<EventAchieveReward>(set, "achieve_reward"), &EventAchieveReward::id,
                                 &EventAchieveReward::slot_id, "achieve_reward");
        auto seasonal =
            oneLevel(tableRows<EventSeasonalModel>(set, "seasonal_model"), &EventSeasonalModel::id, "seasonal_model");
        auto seasonalShop = twoLevels(tableRows<EventSeasonalShopModel>(set, "seasonal_shop_model"),
                                      &EventSeasonalShopModel::seasonal_event_id, &EventSeasonalShopModel::shop_id,
                                      "seasonal_shop_model");
        auto seasonalBuff = oneLevel(tableRows<EventSeasonalBuffModel>(set, "seasonal_buff_model"),
                                     &EventSeasonalBuffModel::id, "seasonal_buff_model");
        // Ranking rewards are looked up by a range of ranks and not by a key, so they are kept as
        // a list for each event.
        auto daily = grouped(tableRows<EventSeasonalDailyRewardModel>(set, "seasonal_daily_ranking_reward_model"),
                             &EventSeasonalDailyRewardModel::seasonal_event_id);
        auto all = grouped(tableRows<EventSeasonalAllRewardModel>(set, "seasonal_all_ranking_reward_model"),
                           &EventSeasonalAllRewardModel::seasonal_event_id);
        // The score and constant tables are single objects, hence singleRow.
        auto seasonalScore = singleRow<EventSeasonalScoreModel>(set, "seasonal_score_model");
        auto dungeon =
            oneLevel(tableRows<EventDungeonModel>(set, "dungeon_model"), &EventDungeonModel::id, "dungeon_model");
        auto dungeonShop =
            twoLevels(tableRows<EventDungeonShopModel>(set, "dungeon_shop_model"),
                      &EventDungeonShopModel::dungeon_event_id, &EventDungeonShopModel::shop_id, "dungeon_shop_model");
        auto floors = twoLevels(tableRows<EventDungeonFloorModel>(set, "dungeon_floor_model"),
                                &EventDungeonFloorModel::id, &EventDungeonFloorModel::floor, "dungeon_floor_model");
        auto dungeonBuff = oneLevel(tableRows<EventDungeonBuffModel>(set, "dungeon_buff_model"),
                                    &EventDungeonBuffModel::id, "dungeon_buff_model");
        auto dungeonScore = singleRow<EventDungeonScoreModel>(set, "dungeon_score_model");
        auto miniConst = singleRow<EventMiniGameConstModel>(set, "miniGame_const_model");
        // A weighted table fills two maps in one pass: the slots, and the sum of their weights
        // under the same id. The two must be moved into the set together, or the totals would
        // belong to another load.
        ByTwoKeys<EventMiniGameRouletteModel> roulette;
        Dict<int, int> rouletteTotal;
        weighted(tableRows<EventMiniGameRouletteModel>(set, "miniGame_roulette_model"), roulette, rouletteTotal);
        ByTwoKeys<EventMiniGameOvenModel> oven;
        Dict<int, int> ovenTotal;
        weighted(tableRows<EventMiniGameOvenModel>(set, "miniGame_oven_model"), oven, ovenTotal);
        // The oven has a second table, keyed by its own id and without weights.
        auto ovenReward = oneLevel(tableRows<EventMiniGameOvenRewardModel>(set, "miniGame_oven_reward_model"),
                                   &EventMiniGameOvenRewardModel::id, "miniGame_oven_reward_model");
        ByTwoKeys<EventMiniGameStarMachineModel> star;
        Dict<int, int> starTotal;
        weighted(tableRows<EventMiniGameStarMachineModel>(set, "miniGame_starmachine_model"), star, starTotal);
        // The board's slots are keyed like the weighted tables, but no total is kept for them.
        auto board = twoLevels(tableRows<EventMiniGameBlueMarbleModel>(set, "miniGame_bluemarble_model"),
                               &EventMiniGameBlueMarbleModel::id, &EventMiniGameBlueMarbleModel::slot_id,
                               "miniGame_bluemarble_model");
        auto boardReward =
            oneLevel(tableRows<EventMiniGameBlueMarbleRewardModel>(set, "miniGame_bluemarble_reward_model"),
                     &EventMiniGameBlueMarbleRewardModel::id, "miniGame_bluemarble_reward_model");
        ByTwoKeys<EventMiniGameMooncakeModel> mooncake;
        Dict<int, int> mooncakeTotal;
        weighted(tableRows<EventMiniGameMooncakeModel>(set, "miniGame_mooncake_model"), mooncake, mooncakeTotal);
        auto boost = oneLevel(tableRows<EventBoostModel>(set, "boost_model"), &EventBoostModel::id, "boost_model");
        auto hotTime =
            oneLevel(tableRows<EventHotTimeModel>(set, "hot_time_model"), &EventHotTimeModel::id, "hot_time_model");
        // One hot-time id has several rewards, told apart by reward_idx.
        auto hotTimeReward =
            twoLevels(tableRows<EventHotTimeRewardModel>(set, "hot_time_reward_model"), &EventHotTimeRewardModel::id,
                      &EventHotTimeRewardModel::reward_idx, "hot_time_reward_model");
        auto shortModel = oneLevel(tableRows<EventShortModel>(set, "short_model"), &EventShortModel::id, "short_model");
        auto shortShop =
            twoLevels(tableRows<EventShortShopModel>(set, "short_shop_model"), &EventShortShopModel::short_event_id,
                      &EventShortShopModel::shop_id, "short_shop_model");
        auto shortFloor = twoLevels(tableRows<EventShortFloorModel>(set, "short_floor_model"),
                                    &EventShortFloorModel::id, &EventShortFloorModel::floor, "short_floor_model");
        // Normal rewards are keyed by event and idx alone, while the special ones below also
        // depend on the floor and so need three levels.
        auto normal =
            twoLevels(tableRows<EventShortMiniGameRewardNormalModel>(set, "short_miniGame_reward_normal_model"),
                      &EventShortMiniGameRewardNormalModel::id, &EventShortMiniGameRewardNormalModel::idx,
                      "short_miniGame_reward_normal_model");
        using Special = EventShortMiniGameRewardSpecialModel;
        auto special = threeLevels(tableRows<Special>(set, "short_miniGame_reward_special_model"), &Special::id,
                                   &Special::floor, &Special::idx);
        // The middle key is day. CanGetShortScoreReward reads this table with the next reward step
        // as the day and 1 as idx.
        auto score = threeLevels(tableRows<EventShortScoreModel>(set, "short_score_model"), &EventShortScoreModel::id,
                                 &EventShortScoreModel::day, &EventShortScoreModel::idx);
        using Trading = EventShortMiniGameTradingModel;
        // Trades and bingo rows are both kept by event, floor and idx, so that a whole floor can
        // be listed as well as a single row.
        auto trading = threeLevels(tableRows<Trading>(set, "short_miniGame_trading_model"), &Trading::id,
                                   &Trading::floor, &Trading::idx);
        auto bingo = threeLevels(tableRows<EventShortBingoModel>(set, "short_bingo_model"), &EventShortBingoModel::id,
                                 &EventShortBingoModel::floor, &EventShortBingoModel::idx);

        // Reading ends above this line. A new table has to be read before it, or a failure would
        // leave the set half old and half new. The player's states are also reset only after this
        // point, so a failed load keeps them.
        E::_achieveRewardDic = std::move(achieve);
        E::_seasonalModelDic = std::move(seasonal);
        E::_seasonalShopModelDic = std::move(seasonalShop);
        E::_seasonalBuffModelDic = std::move(seasonalBuff);
        E::_seasonalDailyRankingRewardDict = std::move(daily);
        E::_seasonalAllRankingRewardDict = std::move(all);
        // The single rows are references and not maps, so they are simply assigned.
        E::_seasonalScoreModel = seasonalScore;
        E::_dungeonModelDic = std::move(dungeon);
        E::_dungeonShopModelDic = std::move(dungeonShop);
        E::_dungeonFloorModelDic = std::move(floors);
        E::_dungeonBuffModelDic = std::move(dungeonBuff);
        E::_dungeonScoreModel = dungeonScore;
        E::_miniGameConstModel = miniConst;
        E::_miniGameRouletteModelDic = std::move(roulette);
        E::_miniGameRouletteTotalWeightDic = std::move(rouletteTotal);
        E::_miniGameOvenModelDic = std::move(oven);
        E::_miniGameOvenTotalWeightDic = std::move(ovenTotal);
        E::_miniGameOvenRewardModelDic = std::move(ovenReward);
        E::_miniGameStarMachineModelDic = std::move(star);
        E::_miniGameStarMachineTotalWeightDic = std::move(starTotal);
        E::_miniGameBlueMarbleDic = std::move(board);
        E::_miniGameBlueMarbleRewardModelDic = std::move(boardReward);
        E::_miniGameMooncakeModelDic = std::move(mooncake);
        E::_miniGameMooncakeTotalWeightDic = std::move(mooncakeTotal);
        E::_boostModelDic = std::move(boost);
        E::_hotTimeModelDic = std::move(hotTime);
        E::_hotTimeRewardModelDic = std::move(hotTimeReward);
        E::_shortModelDic = std::move(shortModel);
        E::_shortShopModelDic = std::move(shortShop);
        E::_shortFloorModelDic = std::move(shortFloor);
        E::_shortMiniGameRewardNormalModelDic = std::move(normal);
        E::_shortMiniGameRewardSpecialModelDic = std::move(special);
        E::_shortScoreModelDic = std::move(score);
        E::_tradingModelDic = std::move(trading);
        E::_bingoModelDic = std::move(bingo);

        // The player's side starts again; the player's data and the event replies fill it. The trades go too: a
        // sign-in with another account would otherwise show the floors the last account traded as taken, and the
        // short event's page, which every trading screen waits for, brings the player's own again.
        E::_playerEventSeasonal = nullptr;
        E::_playerEventDungeon = nullptr;
        E::_playerEventHotTime = nullptr;
        E::_playerEventShort = nullptr;
        E::_playerSeasonalShopDic.clear();
        E::_playerDungeonShopDic.clear();
        E::_playerShortShopDic.clear();
        E::_playerShortTradingDic.clear();
    }
};

void EventDataSet::InitModel(const Json& json) {
    // The kind is tested before the key, and the key before its value, so a reply of the wrong
    // shape ends in the message below.
    if (!json.isObject() || !json.contains("event") || !json["event"].isObject())
        engine::fail("the event table set has no \"event\" object");
    // Replaces the tables and the player's states but does not touch the event list, its maps by
    // type or the pending reward lists; clear() and ClearPlayerSessionData reset those.
    EventTablesLoad::run(json["event"]);
}

// Empties the event list, the tables and the player's side. A map added to EventTablesLoad needs
// its own line here too, or its rows outlive the clear.
void EventDataSet::clear() {
    eventMap.clear();
    eventTypeMap.clear();
    _holidayEventMap.clear();
    _seasonalEventMap.clear();
    _dungeonEventMap.clear();
    _shortEventMap.clear();
    eventDataMap.clear();
    eventCheck = 0;
    isProcessEvent = false;
    _achieveRewardDic.clear();
    _seasonalModelDic.clear();
    _seasonalShopModelDic.clear();
    _seasonalBuffModelDic.clear();
    _seasonalDailyRankingRewardDict.clear();
    _seasonalAllRankingRewardDict.clear();
    // After a clear the single rows are null until the next InitModel, so their readers have to
    // allow for that.
    _seasonalScoreModel = nullptr;
    _dungeonModelDic.clear();
    _dungeonShopModelDic.clear();
    _dungeonFloorModelDic.clear();
    _dungeonBuffModelDic.clear();
    _dungeonScoreModel = nullptr;
    _miniGameConstModel = nullptr;
    _miniGameRouletteModelDic.clear();
    // The weight totals go with their slots; a total left behind would no longer match the rows.
    _miniGameRouletteTotalWeightDic.clear();
    _miniGameOvenModelDic.clear();
    _miniGameOvenTotalWeightDic.clear();
    _miniGameOvenRewardModelDic.clear();
    _miniGameStarMachineModelDic.clear();
    _miniGameStarMachineTotalWeightDic.clear();
    _miniGameBlueMarbleDic.clear();
    _miniGameBlueMarbleRewardModelDic.clear();
    _miniGameMooncakeModelDic.clear();
    _miniGameMooncakeTotalWeightDic.clear();
    _boostModelDic.clear();
    _hotTimeModelDic.clear();
    _hotTimeRewardModelDic.clear();
    _shortModelDic.clear();
    _shortShopModelDic.clear();
    _shortFloorModelDic.clear();
    _shortMiniGameRewardNormalModelDic.clear();
    _shortMiniGameRewardSpecialModelDic.clear();
    _shortScoreModelDic.clear();
    _tradingModelDic.clear();
    _bingoModelDic.clear();
    // The player's side is cleared by the shared method, so that both ways of resetting it stay
    // alike.
    ClearPlayerSessionData();
}

// Drops what belongs to the player and keeps the event list and the tables, so they need not be
// loaded again for this.
void EventDataSet::ClearPlayerSessionData() {
    _playerEventSeasonal = nullptr;
    _playerEventDungeon = nullptr;
    _playerEventHotTime = nullptr;
    _playerEventShort = nullptr;
    _playerSeasonalShopDic.clear();
    _playerDungeonShopDic.clear();
    _playerShortShopDic.clear();
    _playerShortTradingDic.clear();
    // The rank and the reward lists are reset here but not by InitModel, so loading the tables
    // again does not lose rewards still waiting in them.
    rewardSeasonalRank = 0;
    _rewardList.clear();
    _miniGameRewardList.clear();
    _bingoRewardList.clear();
    // Forgets the free package that was found, so CanBuyShortFreePackage searches the short
    // event's products afresh.
    _shortFreePackageEventId = 0;
    _shortFreePackage = 0;
}

// ---- player states: replaced whole ----

void EventDataSet::SetPlayerSeasonal(const Json& json) {
    // Only an object is read. A reply that lacks the state, or carries null, keeps the one already
    // held.
    if (json.isObject()) SetPlayerSeasonal(Bean::makeBean<PlayerEventSeasonal>(json));
}
void EventDataSet::SetPlayerSeasonal(const Ref<PlayerEventSeasonal>& state) {
    // Null is ignored, so a setter cannot erase a state; that is left to InitModel, clear and
    // ClearPlayerSessionData.
    if (state) _playerEventSeasonal = state;
}
void EventDataSet::SetPlayerDungeon(const Json& json) {
    // Goes through the overload below, so a state read from a reply and one already built are
    // stored by the same rule.
    if (json.isObject()) SetPlayerDungeon(Bean::makeBean<PlayerEventDungeon>(json));
}
void EventDataSet::SetPlayerDungeon(const Ref<PlayerEventDungeon>& state) {
    if (state) _playerEventDungeon = state;
}
void EventDataSet::SetPlayerShort(const Json& json) {
    // The score and the last reward step arrive in one state, so CanGetShortScoreReward compares
    // values of the same moment.
    if (json.isObject()) SetPlayerShort(Bean::makeBean<PlayerEventShort>(json));
}
void EventDataSet::SetPlayerShort(const Ref<PlayerEventShort>& state) {
    if (state) _playerEventShort = state;
}
void EventDataSet::SetPlayerHotTime(const Json& json) {
    if (json.isObject()) SetPlayerHotTime(Bean::makeBean<PlayerEventHotTime>(json));
}
void EventDataSet::SetPlayerHotTime(const Ref<PlayerEventHotTime>& state) {
    // The state carries the id of its event, and HotTimeClaimRefusal compares it, so a state from
    // an earlier event may stay here.
    if (state) _playerEventHotTime = state;
}

// Takes a list or one row and merges it into the seasonal purchases. The three shops keep separate
// maps, as the same event and shop ids may occur in each.
void EventDataSet::SetPlayerSeasonalShop(const Json& json) { storeShopRows(_playerSeasonalShopDic, json); }
void EventDataSet::SetPlayerSeasonalShop(const Ref<PlayerEventShop>& row) {
    // Uses the same two keys in the same order as storeShopRows; GetPlayerEventSeasonalShop finds
    // the row only while they agree.
    if (row) _playerSeasonalShopDic[row->contents_id].set(row->shop_id, row);
}
void EventDataSet::SetPlayerDungeonShop(const Json& json) { storeShopRows(_playerDungeonShopDic, json); }
// Replaces the row of one shop and leaves the event's other purchases alone.
void EventDataSet::SetPlayerDungeonShop(const Ref<PlayerEventShop>& row) {
    if (row) _playerDungeonShopDic[row->contents_id].set(row->shop_id, row);
}
// The short event's purchases follow the same merging rule, in a map of their own.
void EventDataSet::SetPlayerShortShop(const Json& json) { storeShopRows(_playerShortShopDic, json); }
void EventDataSet::SetPlayerShortShop(const Ref<PlayerEventShop>& row) {
    if (row) _playerShortShopDic[row->contents_id].set(row->shop_id, row);
}

void EventDataSet::SetPlayerShortTrading(const Json& json) {
    // As with the shops, a missing or null part leaves the known trades in place.
    if (!json.exists() || json.isNull()) return;
    if (json.isArray())
        for (auto& row : Bean::makeBeanList<PlayerEventShortTrading>(json)) SetPlayerShortTrading(row);
    else if (json.isObject())
        SetPlayerShortTrading(Bean::makeBean<PlayerEventShortTrading>(json));
}
void EventDataSet::SetPlayerShortTrading(const Ref<PlayerEventShortTrading>& row) {
    // Trades are kept by event and floor, so there is one row for a floor and a newer one replaces
    // it.
    if (row) _playerShortTradingDic[row->contents_id].set(row->floor, row);
}

void EventDataSet::SetBingoRewardList(const Json& array) {
    // Cleared before the kind is tested, so a reply without a list leaves no rewards from the last
    // one. The player states above do the opposite and keep what they had.
    _bingoRewardList.clear();
    if (!array.isArray()) return;
    // The rows are the daily bingo's reward rows, read as that bean reads them.
    for (auto& row : Bean::makeBeanList<BingoRewardModel>(array))
        _bingoRewardList.push_back(
            foundation::ResultItemUtil::MakeResultItem(row->rewardType, row->reward_id, row->reward_amount));
}

// ---- lookups ----

Ref<PlayerEventShop> EventDataSet::GetPlayerEventSeasonalShop(int eventId, int shopId) {
    // Null means that no purchase row is stored for this shop, which callers must allow for.
    return find2(_playerSeasonalShopDic, eventId, shopId);
}
Ref<PlayerEventShop> EventDataSet::GetPlayerEventDungeonShop(int eventId, int shopId) {
    return find2(_playerDungeonShopDic, eventId, shopId);
}
Ref<PlayerEventShop> EventDataSet::GetPlayerEventShortShop(int eventId, int shopId) {
    return find2(_playerShortShopDic, eventId, shopId);
}
Ref<EventSeasonalShopModel> EventDataSet::GetSeasonalShopModel(int eventId, int shopId) {
    // This is the shop's table row, shared by all players; the player's own row for the same keys
    // comes from GetPlayerEventSeasonalShop.
    return find2(_seasonalShopModelDic, eventId, shopId);
}
Ref<EventDungeonShopModel> EventDataSet::GetDungeonShopModel(int eventId, int shopId) {
    return find2(_dungeonShopModelDic, eventId, shopId);
}
Ref<EventShortShopModel> EventDataSet::GetShortShopModel(int eventId, int shopId) {
    return find2(_shortShopModelDic, eventId, shopId);
}
// nullopt means the table has no rows for this event, so a caller must test the result before
// reading the list.
std::optional<std::vector<Ref<EventSeasonalShopModel>>> EventDataSet::GetSeasonalShopModelList(int eventId) {
    return values2(_seasonalShopModelDic, eventId);
}
std::optional<std::vector<Ref<EventDungeonShopModel>>> EventDataSet::GetDungeonShopModelList(int eventId) {
    return values2(_dungeonShopModelDic, eventId);
}
std::optional<std::vector<Ref<EventShortShopModel>>> EventDataSet::GetShortShopModelList(int eventId) {
    return values2(_shortShopModelDic, eventId);
}

Ref<EventDungeonFloorModel> EventDataSet::GetDungeonFloorModel(int id, int floor) {
    // Null for an unknown event or floor; MakeEventBossInfo then returns an empty list.
    return find2(_dungeonFloorModelDic, id, floor);
}
std::optional<std::vector<Ref<EventDungeonFloorModel>>> EventDataSet::GetDungeonFloorModelList(int id) {
    return values2(_dungeonFloorModelDic, id);
}

std::vector<Ref<EventSeasonalDailyRewardModel>> EventDataSet::getSeasonalDailyRankingRewardModelList(int eventId) {
    // An unknown event gives an empty list, so the search by rank finds nothing and returns null.
    return _seasonalDailyRankingRewardDict.get(eventId, {});
}
std::vector<Ref<EventSeasonalAllRewardModel>> EventDataSet::getSeasonalAllRankingRewardModelList(int eventId) {
    return _seasonalAllRankingRewardDict.get(eventId, {});
}

Ref<EventAchieveReward> EventDataSet::getAchieveReward(int trackId, int slotId) {
    // A slot past the end of the track gives null, which is how IsAchieveRewardDue learns that the
    // track is finished.
    return find2(_achieveRewardDic, trackId, slotId);
}
std::vector<Ref<EventAchieveReward>> EventDataSet::getAchieveRewardList(int trackId) {
    // Here an unknown track gives an empty list instead of nullopt.
    return valuesOrEmpty(_achieveRewardDic, trackId);
}

std::vector<Ref<EventHotTimeRewardModel>> EventDataSet::GetHotTimeRewardModel(int hotTimeId) {
    // Returns the rewards of one hot time as a list, though the name is in the singular.
    return valuesOrEmpty(_hotTimeRewardModelDic, hotTimeId);
}

// With the id alone this lists the slots; the overload below picks a single one and can return
// null.
std::vector<Ref<EventMiniGameRouletteModel>> EventDataSet::getMiniGameRoulette(int id) {
    return valuesOrEmpty(_miniGameRouletteModelDic, id);
}
Ref<EventMiniGameRouletteModel> EventDataSet::getMiniGameRoulette(int id, int slotId) {
    return find2(_miniGameRouletteModelDic, id, slotId);
}
std::vector<Ref<EventMiniGameOvenModel>> EventDataSet::getMiniGameOven(int id) {
    // The rows come without their weight total, which is kept in a separate map under the same id.
    return valuesOrEmpty(_miniGameOvenModelDic, id);
}
std::vector<Ref<EventMiniGameStarMachineModel>> EventDataSet::getMiniGameStarMachine(int id) {
    return valuesOrEmpty(_miniGameStarMachineModelDic, id);
}
std::vector<Ref<EventMiniGameMooncakeModel>> EventDataSet::getMiniGameMooncake(int id) {
    return valuesOrEmpty(_miniGameMooncakeModelDic, id);
}
Ref<EventMiniGameMooncakeModel> EventDataSet::getMiniGameMooncake(int id, int slotId) {
    // slotId is the table's slot id and not a position in the list returned by the overload above.
    return find2(_miniGameMooncakeModelDic, id, slotId);
}
std::vector<Ref<EventMiniGameBlueMarbleModel>> EventDataSet::getMiniGameBlueMarble(int id) {
    // The slots come in the order the map holds them; they are not sorted by slot_id here.
    return valuesOrEmpty(_miniGameBlueMarbleDic, id);
}

Ref<EventShortFloorModel> EventDataSet::GetEventShortFloorModel(int id, int floor) {
    // The floor is looked up within its event, so floor 1 of two events gives two different rows.
    return find2(_shortFloorModelDic, id, floor);
}
std::optional<std::vector<Ref<EventShortMiniGameRewardNormalModel>>>
EventDataSet::GetEventShortMiniGameRewardNormalModelList(int id) {
    // The list covers the whole event, since normal rewards have no floor key.
    return values2(_shortMiniGameRewardNormalModelDic, id);
}
Ref<EventShortMiniGameRewardSpecialModel> EventDataSet::GetEventShortMiniGameRewardSpecialModelList(int id, int floor,
                                                                                                    int idx) {
    // Returns one row and not a list, despite the name: event, floor and idx together name a
    // single reward.
    return find3(_shortMiniGameRewardSpecialModelDic, id, floor, idx);
}
std::optional<std::vector<Ref<EventShortScoreModel>>> EventDataSet::GetEventShortScoreModelList(int id, int day) {
    // The first level is searched by hand because values2 handles two levels. An unknown event and
    // an unknown day both end as nullopt.
    auto* days = _shortScoreModelDic.find(id);
    return days ? values2(*days, day) : std::nullopt;
}
Ref<EventShortScoreModel> EventDataSet::GetEventShortScoreModel(int id, int day, int idx) {
    // day comes before idx, as in the table's keys. Both are ints, so swapping them would compile
    // and read another row.
    return find3(_shortScoreModelDic, id, day, idx);
}
Ref<EventShortBingoModel> EventDataSet::GetEventShortBingoModel(int id, int floor, int idx) {
    // Null when the event, the floor or the idx has no row.
    return find3(_bingoModelDic, id, floor, idx);
}
std::optional<std::vector<Ref<EventShortBingoModel>>> EventDataSet::GetEventShortBingoModelList(int id, int floor) {
    // Finds the event's floors first and then lists one of them; nullopt when either is unknown.
    auto* floors = _bingoModelDic.find(id);
    return floors ? values2(*floors, floor) : std::nullopt;
}
Ref<EventShortMiniGameTradingModel> EventDataSet::GetEventShortMiniGameTradingModel(int id, int floor, int idx) {
    // Gives the table's trade; whether the player has made one on that floor is read from
    // GetPlayerEventShortTrading.
    return find3(_tradingModelDic, id, floor, idx);
}
std::optional<std::vector<Ref<EventShortMiniGameTradingModel>>> EventDataSet::GetEventShortMiniGameTradingModelList(
    int id, int floor) {
    // find leaves the table as it is, where the index operator would add an entry for an unknown
    // event.
    auto* floors = _tradingModelDic.find(id);
    return floors ? values2(*floors, floor) : std::nullopt;
}
Ref<PlayerEventShortTrading> EventDataSet::GetPlayerEventShortTrading(int shortEventId, int floor) {
    // Null means no trade is stored for the floor. That is also the answer right after InitModel
    // or a session clear, until the player's rows are set again.
    return find2(_playerShortTradingDic, shortEventId, floor);
}

}  // namespace features
