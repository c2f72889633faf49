#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Handle.h"
#include "features/platform/sdk/TrackingParam.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// Every "event/" action of the game server: one sending function that stores its caller's callback in the
/// action's slot and shows the server overlay, and one after-handler that feeds the reply to the data sets, hides
/// the overlay and calls the slot. Several actions share a slot, so a second call before the first reply replaces
/// the first caller's callback. Failures get the transport's common handling: a popup, no callback, no change.
class EventLogic {
public:
    using Action = std::function<void()>;
    using IntCallback = std::function<void(int)>;
    using LineCallback = std::function<void(foundation::ResultItemRef)>;
    using LinesCallback = std::function<void(std::vector<foundation::ResultItemRef>)>;

    /// How often, and after what pauses, the day's event check is sent again after a failure that is not fatal.
    static constexpr int CheckEventStartTries = 5;
    static float checkEventStartPause(int attempt) { return float(1 << (attempt - 1)); }
    /// Where the pauses between tries run; the game's root when unset.
    static inline engine::Handle<engine::Component> retryHost;

    // ---- the calendar and the day ----
    static void eventList(foundation::ResponseCallback cb);
    static void eventData(foundation::ResponseCallback cb, const std::vector<int>& eventIds);
    /// The new day's event start: the player's event states of the day. Retries on failures other than
    /// maintenance and a duplicate login, with pauses; gives up after a few tries with a popup.
    static void CheckEventStart(Action cb, bool isFailed);
    static void AfterCheckEventStart(foundation::Response& res);
    static void AfterCheckEventStartFailed(foundation::Response& res);
    /// Asks the server to roll the calendar over; its event checksum brings the new day's events.
    static void Refresh();
    /// The login's day handler: the refresh and then the event start check, without a callback.
    static void OnNewDay();

    // ---- pages ----
    /// With `failed`, a page that fails tells the player nothing and runs `failed`: for a page asked again after
    /// an action's failure, which the player was told of.
    static void SeasonalEventPage(Action cb, Action failed = nullptr);
    static void AfterSeasonalEventPage(foundation::Response& res);
    static void DungeonEventPage(Action cb, Action failed = nullptr);
    static void AfterDungeonEventPage(foundation::Response& res);
    static void DungeonPage(Action cb);
    static void AfterDungeonPage(foundation::Response& res);
    static void ShortEventPage(Action cb, Action failed = nullptr);
    static void AfterShortEventPage(foundation::Response& res);

    // ---- the dungeon ----
    /// `failed` runs when the servers refuse the start (after their popup).
    static void DungeonBattleStart(int floor, Action cb, Action failed = nullptr);
    static void AfterDungeonBattleStart(foundation::Response& res);
    /// The report and the sweep are paid in the dungeon's tickets (the servers take a fight's ticket with its
    /// report, and clear its floor): after a failure, a lost or broken reply among them, the holdings and then the
    /// event's page are asked again, its tickets are announced to its screens, and `failed` runs, also when the
    /// page fails too.
    static void DungeonBattleEnd(int battleId, int level, Action cb, Action failed = nullptr);
    static void AfterDungeonBattleEnd(foundation::Response& res);
    static void DungeonSweep(int floor, int count, Action cb, Action failed);
    static void AfterDungeonSweep(foundation::Response& res);

    // ---- missions and achievement tracks ----
    /// The callback gets the first slot of the range the claim paid.
    static void getSeasonalAchieveReward(int slotId, IntCallback cb);
    static void getDungeonAchieveReward(int slotId, IntCallback cb);
    static void AfterGetAchieveReward(bool isSeasonal, foundation::Response& res);
    static void missionAllClear(bool isSeasonal, Action cb);
    static void shortMissionAllClear(Action cb);
    static void AfterMissionAllClear(int kind, foundation::Response& res);
    static void miniGameMissionClear(bool isSeasonal, Action cb);
    static void AfterMiniGameMissionClear(foundation::Response& res);

    // ---- mini-games ----
    /// The plays are paid in the event's tickets (the oven's cook in its fill): after a failure, a lost or broken
    /// reply among them, the holdings and then the event's page are asked again, its tickets are announced to its
    /// popup, and `failed` runs, also when the page fails too.
    /// The callback gets the cell's index from 0.
    static void roulette(bool isSeasonal, int id, IntCallback cb, bool useMulti, Action failed);
    static void ovenStack(bool isSeasonal, int id, bool isMax, Action cb, Action failed);
    static void ovenComplete(bool isSeasonal, int id, Action cb, Action failed);
    static void starMachine(bool isSeasonal, int id, bool useMulti, Action cb, Action failed);
    /// The callback gets the die's face from 0.
    static void blueMarble(bool isSeasonal, int id, IntCallback cb, Action failed);
    static void Mooncake(bool isSeasonal, int id, IntCallback cb, bool useMulti, Action failed);
    static void AfterRoulette(foundation::Response& res);
    static void AfterOven(foundation::Response& res);
    static void AfterStarMachine(foundation::Response& res);
    static void AfterBlueMarble(foundation::Response& res);
    static void AfterMooncake(foundation::Response& res);
    /// The common steps of every mini-game reply; the game's own key, read minus 1, or -1 when it has none.
    static int AfterMiniGame(foundation::Response& res, const char* slotKey);

    // ---- the short event ----
    /// The games' paid actions: a tile dug and a bingo cell opened take a ticket, a trade takes tokens. After a
    /// failure, a lost or broken reply among them, the holdings and then the event's page are asked again, and
    /// `failed` runs, also when the page fails too.
    static void EventShortMiniGameOpen(int tile, LineCallback cb, Action failed);
    static void EventShortMiniGameNextFloor(int floor, LineCallback cb);
    static void AfterShortMiniGame(foundation::Response& res);
    static void AfterNextFloor(foundation::Response& res);
    /// The server pays the next unclaimed day; `day`, the caller's tab, is not sent.
    static void GetShortScoreReward(int day, LinesCallback cb);
    static void AfterGetShortScoreReward(foundation::Response& res);
    static void ShortTrade(int shortEventId, int floor, int idx, int pickId, LinesCallback cb, Action failed);
    static void AfterShortTrade(foundation::Response& res);
    static void ShortBingoOpen(int shortEventId, int cell, Action cb, Action failed);
    static void AfterBingoOpen(foundation::Response& res);

    // ---- token shops ----
    /// The purchases are paid for: after a failure the holdings and the event's page (which carries the shop's
    /// purchases) are asked again, and then `failed` redraws the shop.
    static void seasonalBuy(int seasonalEventId, int shopId, int pickId, int count, LinesCallback cb, Action failed);
    static void AfterSeasonalBuy(foundation::Response& res);
    static void dungeonBuy(int dungeonEventId, int shopId, int pickId, int count, LinesCallback cb, Action failed);
    static void AfterDungeonBuy(foundation::Response& res);
    static void ShortBuy(int shortEventId, int shopId, int pickId, int count, LineCallback cb, Action failed);
    static void AfterShortBuy(foundation::Response& res);
    /// The extend data of the seasonal purchase's tracking record: the last gained and the last spent line, with the
    /// status and the time as numbers.
    static platform::TrackingParam seasonalBuyTracking(const std::vector<foundation::ResultItemRef>& lines,
                                                       int64_t now);

    // ---- the seasonal ranking ----
    static void rankingEventSeasonal(Action cb);
    static void AfterRankingEventSeasonal(foundation::Response& res);

    // ---- the banner list ----
    /// Keeps the callback only: no action fetches the banner list yet.
    static void bannerListPage(Action cb) { callbackBanner = std::move(cb); }
    /// A reply with "banner_list" opens the notice popup with its rows, which runs the stored callback when its
    /// close button closes it; a reply without one runs the callback at once.
    static void afterBannerListPage(foundation::Response& res);

    /// Forgets every stored callback and the retry count; for a test's clean start.
    static void reset();

private:
    static inline Action callbackBanner, _checkEventCb, _seasonalEventPageCb, _dungeonEventPageCb, _shortEventPageCb,
        _dungeonPageCb, _dungeonBattleCb, _dungeonSweepCb;
    static inline IntCallback _rewardCb, _rouletteCb, _blueMarbleCb, _mooncakeCb;
    static inline Action _ovenCb, _allClearCb, _starMachineCb, _miniGameMissionCb, _rankingSeasonalCb, _bingoOpenCb;
    static inline LinesCallback _buySeasonalCb, _buyDungeonCb, _scoreRewardCb, _tradeShortCb;
    static inline LineCallback _buyShortCb, _shortMiniGameCb, _shortMiniGameAutoCb, _nextStageCb;
    static inline int _checkEventStartAttempt = 0;
};

/// The hot time's one action: taking its rewards, which come by mail.
class EventHotTimeLogic {
public:
    using Action = std::function<void()>;
    static void GetHotTimeReward(int eventId, Action cb);
    static void AfterGetHotTimeReward(foundation::Response& res);
    static void reset() { _hotTimeClaimCb = nullptr; }

private:
    static inline Action _hotTimeClaimCb;
};

/// The holiday event's two actions: a point-shop purchase, and the package popup seen.
class HolidayEventLogic {
public:
    using Action = std::function<void()>;
    using LineCallback = std::function<void(foundation::ResultItemRef)>;
    /// Paid for in points: after a failure the holdings and the holiday's records (which come with the player's
    /// state) are asked again, and then `failed` redraws the shop.
    static void Buy(int holidayId, int shopId, int pickId, int count, LineCallback cb, Action failed);
    static void AfterBuy(foundation::Response& res);
    /// `failed` runs after the common failure handling, for a flow that waits on the reply.
    static void ViewPopup(int holidayId, Action cb, Action failed = nullptr);
    static void AfterViewPopup(foundation::Response& res);
    static void reset() {
        _buyCb = nullptr;
        _viewCb = nullptr;
    }

private:
    static inline LineCallback _buyCb;
    static inline Action _viewCb;
};

}  // namespace features
