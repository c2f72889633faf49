#pragma once
#include <functional>
#include <string>
#include <vector>

#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/ParamValue.h"

namespace foundation {
struct Response;
}

namespace features {

/// The requests and triggers around content unlocks: the world-map page, the refresh of the content state, the
/// promotion cutscene report, and what follows a stage clear, a promotion battle or a new relationship level (a
/// story cutscene or the content-open popup).
class ContentsLogic {
public:
    using Callback = std::function<void()>;

    static void worldmapPage(Callback cb, bool showLoading);
    static void afterWorldmapPage(foundation::Response& res);
    /// An action paid for in a content whose state comes with the world map's (its tickets, its purchases): after
    /// any failure the player's holdings and then the world map's states are asked again, and `redraw` runs.
    static void SendPaid(const std::string& action, std::function<void(foundation::Response&)> after, Callback redraw,
                         const foundation::Params& params = {});
    /// The same for an action with its own failure path, which runs first.
    static void SendPaid(const std::string& action, std::function<void(foundation::Response&)> after,
                         std::function<void(foundation::Response&)> fail, Callback redraw,
                         const foundation::Params& params = {});
    /// What these do after a failure: the holdings, then the world map's states asked again, then `redraw`. Also
    /// for a reply that arrived but cannot be used after the servers made the action.
    static void AskAgain(Callback redraw);

    static void ViewPromoteCutscene(Callback cb);
    static void AfterViewPromoteCutscene(foundation::Response& res);
    static void ShowPromoteCutscene();
    static void AfterPromoteStageClear(int promoteBattleId);

    static void AfterStageClear(int stage, bool isStoryBoss);
    static void CheckCutscene(int stage);
    static void ShowNewSpecialContents();

    static void OnRelationshipLevelReached(int oldLevel, int newLevel);
    static void ShowRelationshipContentsOpenIfNeeded(int oldLevel, int newLevel);
    static void EnsureRelationshipContentsOpenedOnServer(Callback cb);
    /// One refresh at a time: later calls wait for the one under way and may add its overlay.
    static void RefreshPlayerContents(Callback cb, bool showLoading);
    static void AfterRefreshPlayerContents(foundation::Response& res);
    static void AfterRefreshPlayerContentsFail(foundation::Response& res);

    static void CheckTutorialId(int tutorialId);
    static void CheckTutorial(int stage);

    /// Opens the content-open popup for these contents (at least one).
    static void ShowContentsOpen(const std::vector<ContentsType>& contents);
    static bool refreshing() { return _refreshingPlayerContents; }
    static void reset();

private:
    static void FinishRefreshPlayerContents();
    static void playCutscene(int id);
    static inline Callback _worldmapPageCb;
    static inline bool _worldmapPageShowLoading = false;
    static inline Callback _viewPromoteCutsceneCb;
    static inline std::vector<ContentsType> _specialContentsList;
    static inline bool _refreshingPlayerContents = false;
    static inline bool _refreshPlayerContentsShowLoading = false;
    static inline std::vector<Callback> _refreshPlayerContentsCbs;
};

}  // namespace features
