#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/events/framework/data/EventTables.h"
#include "features/events/framework/data/GameEvent.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

using engine::Dict;
using engine::Ref;
struct CombatUnitInfo;

template <class Row>
using ByKey = Dict<int, Ref<Row>>;
template <class Row>
using ByTwoKeys = Dict<int, ByKey<Row>>;
template <class Row>
using ByThreeKeys = Dict<int, ByTwoKeys<Row>>;
template <class Row>
using ListByKey = Dict<int, std::vector<Ref<Row>>>;

/// What a token shop item allows now: purchases made and left, and what stops a purchase.
struct EventShopItemState {
    int bought = 0, remaining = 0;
    bool soldOut = false;
    /// The objective that unlocks it is not reached yet.
    bool locked = false;
    /// Outside the item's sale window.
    bool timedOut = false;
    bool canBuy() const { return !soldOut && !locked && !timedOut; }
};

/// Where a slot of an achievement track stands for the player.
ENUM(EventAchieveSlotState, int, Locked = 0, Claimed = 1, Due = 2)

/// The client's copy of the server's event calendar, the static tables of every event kind and the player's state
/// in each. The calendar is rebuilt whole from "event/event_list" whenever a reply carries a new event checksum;
/// the tables are replaced at each login; the player's states are replaced whole by the replies that carry them.
/// Rows are shared with the screens that hold them, so a reload leaves those with valid, stale rows.
class EventDataSet {
public:
    // ---- the calendar ----
    static const Dict<int, Ref<GameEvent>>& getEventMap() { return eventMap; }
    /// Every row in the order of the last event-list reply.
    static std::vector<Ref<GameEvent>> GetEventList() { return eventMap.values(); }
    static std::vector<Ref<GameEvent>> getEventListByType(GameEventType type);
    static Ref<GameEvent> GetGameEvent(int eventId) { return eventMap.get(eventId, nullptr); }
    static Ref<GameEvent> getHolidayEvent(int contentId) { return _holidayEventMap.get(contentId, nullptr); }
    static Ref<GameEvent> getSeasonalEvent(int contentId) { return _seasonalEventMap.get(contentId, nullptr); }
    static Ref<GameEvent> getDungeonEvent(int contentId) { return _dungeonEventMap.get(contentId, nullptr); }
    /// The first row of the type whose view window has not ended. Its view start is not tested, so a row not yet
    /// in view that stands first hides a later one that is.
    static Ref<GameEvent> GetEventByType(GameEventType type);
    /// The current row's view window holds now (its start included).
    static bool IsEventView(GameEventType type);
    /// The current row's active window holds now (its start included).
    static bool IsEventActive(GameEventType type);
    /// The event that gates a season pass (1 to 5), or none.
    static Ref<GameEvent> GetSeasonPassEvent(int passId);
    static bool IsSeasonPassActive(int passId);
    /// Latest start first, equal starts in reply order; none when the type has no rows.
    static std::optional<std::vector<Ref<GameEvent>>> getEventListOrderByStart(GameEventType type);
    static bool IsBannerEvent(const Ref<GameEvent>& row);
    static bool IsBannerEvent(int eventId) { return IsBannerEvent(GetGameEvent(eventId)); }
    static bool IsPageEvent(const Ref<GameEvent>& row);
    static bool IsPageEvent(int eventId) { return IsPageEvent(GetGameEvent(eventId)); }
    /// The window that applies to the player: a period mission's own, the row itself for the other kinds.
    static Ref<PlayerEventContent> GetPlayerEventContent(const Ref<GameEvent>& row);
    static Ref<PlayerEventContent> GetPlayerEventContent(int eventId) {
        return GetPlayerEventContent(GetGameEvent(eventId));
    }
    /// Up to ten rows to show as banners (or as page entries) now, in reply order.
    static std::vector<Ref<GameEvent>> getBannerEvents();
    static std::vector<Ref<GameEvent>> GetPageEvents();
    static bool IsReddot(const Ref<GameEvent>& row);
    static bool IsReddot(int eventId) { return IsReddot(GetGameEvent(eventId)); }
    /// The next instant at which the viewable banners change; 0 when none will.
    static int64_t getEventViewRefreshTime();
    static Ref<PlayerEvent> getEventData(int eventId) { return eventDataMap.get(eventId, nullptr); }
    static void setEventData(const Ref<PlayerEvent>& row);
    static void testPrint();

    // ---- the reload ----
    /// Called after every successful reply with a positive "event_check": a new checksum reloads the calendar.
    static void checkEvent(int64_t check);
    static void loadEvent();
    static void EventLoaded(foundation::Response& res);
    /// The next reply with a positive checksum reloads the calendar whatever its value.
    static void forceReloadEventReady() { eventCheck = 0; }
    static void EventDataLoded(foundation::Response& res);
    static int64_t getEventCheck() { return eventCheck; }

    // ---- the tables ----
    /// Reads the set "event"; a missing or malformed table fails the load and keeps the previous tables. Empties
    /// the player's event states and purchase rows, which the player's data fills again.
    static void InitModel(const engine::Json& json);

    // ---- dungeon event ----
    static inline Ref<PlayerEventDungeon> _playerEventDungeon;
    static inline Ref<EventDungeonScoreModel> _dungeonScoreModel;
    static void SetPlayerDungeon(const engine::Json& json);
    static void SetPlayerDungeon(const Ref<PlayerEventDungeon>& state);
    static Ref<EventDungeonModel> getDungeonModel(int id) { return _dungeonModelDic.get(id, nullptr); }
    static Ref<EventDungeonFloorModel> GetDungeonFloorModel(int id, int floor);
    static std::optional<std::vector<Ref<EventDungeonFloorModel>>> GetDungeonFloorModelList(int id);
    static Ref<EventDungeonModel> getNowDungeonModel();
    /// The floor's boss as the one enemy of its battle.
    static std::vector<std::shared_ptr<CombatUnitInfo>> MakeEventBossInfo(int eventId, int floor);
    static foundation::SpriteKey getDungeonEventSprite(int id);

    // ---- token shops ----
    static void SetPlayerSeasonalShop(const engine::Json& json);
    static void SetPlayerSeasonalShop(const Ref<PlayerEventSeasonalShop>& row);
    static void SetPlayerDungeonShop(const engine::Json& json);
    static void SetPlayerDungeonShop(const Ref<PlayerEventDungeonShop>& row);
    static void SetPlayerShortShop(const engine::Json& json);
    static void SetPlayerShortShop(const Ref<PlayerEventShortShop>& row);
    static Ref<PlayerEventSeasonalShop> GetPlayerEventSeasonalShop(int eventId, int shopId);
    static Ref<PlayerEventDungeonShop> GetPlayerEventDungeonShop(int eventId, int shopId);
    static Ref<PlayerEventShortShop> GetPlayerEventShortShop(int eventId, int shopId);
    static Ref<EventSeasonalShopModel> GetSeasonalShopModel(int eventId, int shopId);
    static Ref<EventDungeonShopModel> GetDungeonShopModel(int eventId, int shopId);
    static Ref<EventShortShopModel> GetShortShopModel(int eventId, int shopId);
    static std::optional<std::vector<Ref<EventSeasonalShopModel>>> GetSeasonalShopModelList(int eventId);
    static std::optional<std::vector<Ref<EventDungeonShopModel>>> GetDungeonShopModelList(int eventId);
    static std::optional<std::vector<Ref<EventShortShopModel>>> GetShortShopModelList(int eventId);
    /// What the player may do with an item: purchases left, its unlocking objective and its sale window.
    template <class ShopRow>
    static EventShopItemState GetShopItemState(const ShopRow& row, const Ref<PlayerEventShop>& bought);
    /// Whether the current short event's free package can still be taken.
    static bool CanBuyShortFreePackage();
    /// The player's overall count of a mission objective; 0 for none.
    static int64_t objectiveCount(MissionObjective objective);
    /// The sale window has not begun or has ended; a zero end counts as long past.
    static bool saleWindowClosed(int64_t start, int64_t end);

    // ---- seasonal event ----
    static inline Ref<PlayerEventSeasonal> _playerEventSeasonal;
    static inline Ref<EventSeasonalScoreModel> _seasonalScoreModel;
    static inline int rewardSeasonalRank = 0;
    static void SetPlayerSeasonal(const engine::Json& json);
    static void SetPlayerSeasonal(const Ref<PlayerEventSeasonal>& state);
    static void setRewardSeasonalRank(int rank) { rewardSeasonalRank = rank; }
    static Ref<EventSeasonalModel> getSeasonalModel(int id) { return _seasonalModelDic.get(id, nullptr); }
    static Ref<EventSeasonalModel> getNowSeasonalModel();
    static std::vector<Ref<EventSeasonalDailyRewardModel>> getSeasonalDailyRankingRewardModelList(int eventId);
    static std::vector<Ref<EventSeasonalAllRewardModel>> getSeasonalAllRankingRewardModelList(int eventId);
    /// The first daily row whose range holds the rank; a row with a negative bound holds every rank.
    static Ref<EventSeasonalDailyRewardModel> GetSeasonalDailyRewardModelByRank(int eventId, int rank);
    static foundation::SpriteKey getSeasonalTokenSprite(int id);
    static foundation::SpriteKey getSeasonalEventSprite(int id);
    static std::string getSeasonalEventTitle(int id);

    // ---- achievement tracks ----
    static Ref<EventAchieveReward> getAchieveReward(int trackId, int slotId);
    static std::vector<Ref<EventAchieveReward>> getAchieveRewardList(int trackId);
    static EventAchieveSlotState GetAchieveSlotState(const EventAchieveReward& slot, int points, int claimed);
    /// The next unclaimed slot of the track is reached by the points.
    static bool IsAchieveRewardDue(int trackId, int points, int claimed);
    /// The rows a claim of `slotId` paid, from the reply's start slot on.
    static std::vector<Ref<EventAchieveReward>> GetAchieveClaimRows(int trackId, int startSlotId, int slotId);

    // ---- boosts, hot time and growth buffs ----
    static Ref<EventBoostModel> GetEventBoostModel(int id) { return _boostModelDic.get(id, nullptr); }
    /// The first boost event of the type, while its window runs; a later event of the type is not considered.
    static Ref<GameEvent> GetEventBoostEvent(EventBoostType type);
    static bool IsEventBoostActive(EventBoostType type) { return GetEventBoostEvent(type) != nullptr; }
    /// The multiplier of a running boost of the type, 1 when none runs.
    static float GetEventBoostValue(EventBoostType type);
    static Ref<GameEvent> GetEventBoostByType(EventBoostType type);
    static Ref<GameEvent> GetEventBoostByContentId(int id);
    static float GetSeasonalTotalBuffValue(EventSeasonalBuffType type);
    static float GetDungeonFloorBuffValue(EventDungeonBuffType type, const std::vector<int>& heroIds);
    static float GetBuffValue(bool isSeasonal, int buffId, int index);
    static int GetEventBuffId(bool isSeasonal, bool isNormal);
    static std::string getEventBuffLocale(bool isSeasonal, int buffId, const std::string& value);
    static std::string getSeasoanlEventBuffLocale(int buffId, const std::string& value);
    static std::string getDungeonEventBuffLocale(int buffId, const std::string& value);
    static Ref<EventSeasonalBuffModel> GetSeasonalBuffModel(int id) { return _seasonalBuffModelDic.get(id, nullptr); }
    static Ref<EventDungeonBuffModel> GetDungeonBuffModel(int id) { return _dungeonBuffModelDic.get(id, nullptr); }
    static inline Ref<PlayerEventHotTime> _playerEventHotTime;
    static Ref<EventHotTimeModel> getNowHotTimeModel();
    static std::vector<Ref<EventHotTimeRewardModel>> GetHotTimeRewardModel(int hotTimeId);
    static void SetPlayerHotTime(const engine::Json& json);
    static void SetPlayerHotTime(const Ref<PlayerEventHotTime>& state);
    /// Why a claim of the current hot time is refused, as a text key: its end has come, or the player took this
    /// hot-time event's rewards already. Empty when the claim may go out.
    static std::string HotTimeClaimRefusal();

    // ---- mini-games ----
    static inline Ref<EventMiniGameConstModel> _miniGameConstModel;
    static std::vector<Ref<EventMiniGameRouletteModel>> getMiniGameRoulette(int id);
    static Ref<EventMiniGameRouletteModel> getMiniGameRoulette(int id, int slotId);
    static std::vector<Ref<EventMiniGameOvenModel>> getMiniGameOven(int id);
    static std::vector<Ref<EventMiniGameStarMachineModel>> getMiniGameStarMachine(int id);
    static std::vector<Ref<EventMiniGameMooncakeModel>> getMiniGameMooncake(int id);
    static Ref<EventMiniGameMooncakeModel> getMiniGameMooncake(int id, int slotId);
    static std::vector<Ref<EventMiniGameBlueMarbleModel>> getMiniGameBlueMarble(int id);
    static int GetMiniGameRouletteTotalWeight(int id) { return _miniGameRouletteTotalWeightDic.get(id, 0); }
    static int GetMiniGameOvenTotalWeight(int id) { return _miniGameOvenTotalWeightDic.get(id, 0); }
    static int GetMiniGameStarMachineTotalWeight(int id) { return _miniGameStarMachineTotalWeightDic.get(id, 0); }
    static int GetMiniGameMooncakeTotalWeight(int id) { return _miniGameMooncakeTotalWeightDic.get(id, 0); }
    static Ref<EventMiniGameOvenRewardModel> getMiniGameOvenReward(int id) {
        return _miniGameOvenRewardModelDic.get(id, nullptr);
    }
    static Ref<EventMiniGameBlueMarbleRewardModel> getMiniGameBlueMarbleReward(int id) {
        return _miniGameBlueMarbleRewardModelDic.get(id, nullptr);
    }
    static const std::vector<foundation::ResultItemRef>& MiniGameRewardList() { return _miniGameRewardList; }
    static void SetMiniGameRewardList(std::vector<foundation::ResultItemRef> lines) {
        _miniGameRewardList = std::move(lines);
    }
    /// The mini-game kind of the seasonal (or dungeon) event row `contentsId`; NONE when unknown.
    static MiniGameType GetMiniGameType(bool isSeasonal, int contentsId);

    // ---- short event ----
    static inline Ref<PlayerEventShort> _playerEventShort;
    static void SetPlayerShort(const engine::Json& json);
    static void SetPlayerShort(const Ref<PlayerEventShort>& state);
    static Ref<EventShortModel> getShortModel(int id) { return _shortModelDic.get(id, nullptr); }
    static Ref<EventShortModel> getNowShortModel();
    static Ref<EventShortFloorModel> GetEventShortFloorModel(int id, int floor);
    static std::optional<std::vector<Ref<EventShortMiniGameRewardNormalModel>>>
    GetEventShortMiniGameRewardNormalModelList(int id);
    static Ref<EventShortMiniGameRewardSpecialModel> GetEventShortMiniGameRewardSpecialModelList(int id, int floor,
                                                                                                 int idx);
    static std::optional<std::vector<Ref<EventShortScoreModel>>> GetEventShortScoreModelList(int id, int day);
    static Ref<EventShortScoreModel> GetEventShortScoreModel(int id, int day, int idx);
    static bool CanGetShortScoreReward();
    /// The day of the short event, 1 on the game day of its start; 0 without one.
    static int getShortEventDays();
    static foundation::SpriteKey getShortEventSprite(int id);

    // ---- short event bingo and trading ----
    static Ref<EventShortBingoModel> GetEventShortBingoModel(int id, int floor, int idx);
    static std::optional<std::vector<Ref<EventShortBingoModel>>> GetEventShortBingoModelList(int id, int floor);
    static Ref<EventShortMiniGameTradingModel> GetEventShortMiniGameTradingModel(int id, int floor, int idx);
    static std::optional<std::vector<Ref<EventShortMiniGameTradingModel>>> GetEventShortMiniGameTradingModelList(
        int id, int floor);
    static Ref<PlayerEventShortTrading> GetPlayerEventShortTrading(int shortEventId, int floor);
    static void SetPlayerShortTrading(const engine::Json& json);
    static void SetPlayerShortTrading(const Ref<PlayerEventShortTrading>& row);
    static const std::vector<foundation::ResultItemRef>& BingoRewardList() { return _bingoRewardList; }
    static void SetBingoRewardList(const engine::Json& array);

    // ---- reward lines kept for result screens ----
    static const std::vector<foundation::ResultItemRef>& RewardList() { return _rewardList; }
    static void SetRewardList(std::vector<foundation::ResultItemRef> lines) { _rewardList = std::move(lines); }

    /// Forgets everything, the checksum included; for a test's clean start.
    static void clear();
    /// Forgets the signed-in player's event states, shops, trades and reward lines, keeping the tables.
    static void ClearPlayerSessionData();

private:
    friend struct EventTablesLoad;

    static inline Dict<int, Ref<GameEvent>> eventMap;
    static inline Dict<GameEventType, std::vector<Ref<GameEvent>>> eventTypeMap;
    static inline ByKey<GameEvent> _holidayEventMap, _seasonalEventMap, _dungeonEventMap, _shortEventMap;
    static inline Dict<int, Ref<PlayerEvent>> eventDataMap;
    static inline int64_t eventCheck = 0;
    static inline bool isProcessEvent = false;

    static inline ByTwoKeys<EventAchieveReward> _achieveRewardDic;
    static inline ByKey<EventSeasonalModel> _seasonalModelDic;
    static inline ByTwoKeys<EventSeasonalShopModel> _seasonalShopModelDic;
    static inline ByKey<EventSeasonalBuffModel> _seasonalBuffModelDic;
    static inline ListByKey<EventSeasonalDailyRewardModel> _seasonalDailyRankingRewardDict;
    static inline ListByKey<EventSeasonalAllRewardModel> _seasonalAllRankingRewardDict;
    static inline ByKey<EventDungeonModel> _dungeonModelDic;
    static inline ByTwoKeys<EventDungeonShopModel> _dungeonShopModelDic;
    static inline ByTwoKeys<EventDungeonFloorModel> _dungeonFloorModelDic;
    static inline ByKey<EventDungeonBuffModel> _dungeonBuffModelDic;
    static inline ByTwoKeys<EventMiniGameRouletteModel> _miniGameRouletteModelDic;
    static inline Dict<int, int> _miniGameRouletteTotalWeightDic;
    static inline ByTwoKeys<EventMiniGameOvenModel> _miniGameOvenModelDic;
    static inline Dict<int, int> _miniGameOvenTotalWeightDic;
    static inline ByKey<EventMiniGameOvenRewardModel> _miniGameOvenRewardModelDic;
    static inline ByTwoKeys<EventMiniGameStarMachineModel> _miniGameStarMachineModelDic;
    static inline Dict<int, int> _miniGameStarMachineTotalWeightDic;
    static inline ByTwoKeys<EventMiniGameBlueMarbleModel> _miniGameBlueMarbleDic;
    static inline ByKey<EventMiniGameBlueMarbleRewardModel> _miniGameBlueMarbleRewardModelDic;
    static inline ByTwoKeys<EventMiniGameMooncakeModel> _miniGameMooncakeModelDic;
    static inline Dict<int, int> _miniGameMooncakeTotalWeightDic;
    static inline ByKey<EventBoostModel> _boostModelDic;
    static inline ByKey<EventHotTimeModel> _hotTimeModelDic;
    static inline ByTwoKeys<EventHotTimeRewardModel> _hotTimeRewardModelDic;
    static inline ByKey<EventShortModel> _shortModelDic;
    static inline ByTwoKeys<EventShortShopModel> _shortShopModelDic;
    static inline ByTwoKeys<EventShortFloorModel> _shortFloorModelDic;
    static inline ByTwoKeys<EventShortMiniGameRewardNormalModel> _shortMiniGameRewardNormalModelDic;
    static inline ByThreeKeys<EventShortMiniGameRewardSpecialModel> _shortMiniGameRewardSpecialModelDic;
    static inline ByThreeKeys<EventShortScoreModel> _shortScoreModelDic;
    static inline ByThreeKeys<EventShortMiniGameTradingModel> _tradingModelDic;
    static inline ByThreeKeys<EventShortBingoModel> _bingoModelDic;

    static inline ByTwoKeys<PlayerEventShop> _playerSeasonalShopDic, _playerDungeonShopDic, _playerShortShopDic;
    static inline ByTwoKeys<PlayerEventShortTrading> _playerShortTradingDic;

    static inline std::vector<foundation::ResultItemRef> _rewardList, _miniGameRewardList, _bingoRewardList;
    /// The short event whose free package was last looked up, and that package's product id (0 for none).
    static inline int _shortFreePackageEventId = 0;
    static inline int _shortFreePackage = 0;
};

template <class ShopRow>
EventShopItemState EventDataSet::GetShopItemState(const ShopRow& row, const Ref<PlayerEventShop>& bought) {
    EventShopItemState s;
    s.bought = bought ? bought->buy_count : 0;
    s.remaining = row.max_buy_count - s.bought;
    s.soldOut = s.bought >= row.max_buy_count;
    s.locked = row.objective_value > 0 && objectiveCount(row.objective) < row.objective_value;
    s.timedOut = saleWindowClosed(row.start_at, row.end_at);
    return s;
}

}  // namespace features
