#pragma once
#include <functional>

#include "foundation/session/Comm.h"

namespace features {

/// Every "ranking/" action of the game server: one fetch per leaderboard, sent without fields under the server
/// overlay, and one after-handler per reply that stores the rows in `RankingDataSet`, hands a season the reply
/// carries to its content, calls the caller's callback while the overlay is still up, and then hides it.
///
/// Each fetch keeps its caller's callback in a slot until the next fetch of that slot replaces it. The stage and
/// newcomer stage fetches share a slot, so do the two hero fetches and the two abyss fetches: when both of a pair are
/// under way, the callback given last answers both replies. Newcomer rankings land in the ordinary stores. A failed
/// fetch gets the transport's common handling and calls nothing.
class RankingLogic {
public:
    using Action = std::function<void()>;

    static void rankingStage(Action cb);
    static void rankingNewbieStage(Action cb);
    static void rankingHero(Action cb);
    static void rankingNewbieHero(Action cb);
    static void rankingArena(Action cb);
    static void rankingTower(Action cb);
    static void rankingWasteland(Action cb);
    static void rankingAbyss(Action cb);
    static void rankingAbyssDaily(Action cb);
    static void rankingEventSeasonal(Action cb);
    static void rankingEventDungeon(Action cb);
    static void rankingGuildFame(Action cb);
    static void rankingGuildBoss(Action cb);

    static void afterRankingStage(foundation::Response& res);
    static void afterRankingNewbieStage(foundation::Response& res);
    static void afterRankingHero(foundation::Response& res);
    static void afterRankingNewbieHero(foundation::Response& res);
    static void afterRankingArena(foundation::Response& res);
    static void afterRankingTower(foundation::Response& res);
    static void afterRankingWasteland(foundation::Response& res);
    static void afterRankingAbyss(foundation::Response& res);
    static void afterRankingAbyssDaily(foundation::Response& res);
    static void afterRankingEventSeasonal(foundation::Response& res);
    static void afterRankingEventDungeon(foundation::Response& res);
    static void afterRankingGuildFame(foundation::Response& res);
    static void afterRankingGuildBoss(foundation::Response& res);

    /// Forgets the stored callbacks, which belong to the screens of one start.
    static void reset();

private:
    static inline Action _stageCb, _arenaCb, _towerCb, _heroCb, _wasteCb, _abyssCb, _eventSeasonalCb, _eventDungeonCb,
        _guildFameCb, _guildBossCb;
};

}  // namespace features
