#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/social/ranking/screens/RankingStates.h"
#include "foundation/ui/UIBase.h"

namespace features {

class PanelPlayerRanking;
class PanelGuildRanking;
class PanelContentsRanking;
class PanelNewbieRanking;
class PanelAbyssRanking;

/// The one screen through which every leaderboard is browsed: the Player, Contents, Guild and Abyss pages, each
/// shown by its panel and switched with the left and right buttons. The page remembers which ranking each panel
/// showed, so a page that comes back shows it again; a panel the page leaves is only hidden, with its list and
/// countdown as they were. The contents open it straight at their page and ranking (`makeParam`).
///
/// While the player's newcomers' ranking runs or waits to start, the Player page offers it (`_newbieRankingBtn`).
/// The newcomers' information button stays hidden: the newcomers' panel opens that notice itself.
class PageNewRanking : public UIBase {
    COMPONENT(PageNewRanking)
public:
    using PageState = ranking_states::PageState;
    using RankingState = ranking_states::RankingState;
    using GuildRankingState = ranking_states::GuildRankingState;

    VIEW(engine::Label, _titleTabText);
    VIEW(engine::Button, _leftBtn);
    VIEW(engine::Button, _rightBtn);
    VIEW(engine::Button, _searchBtn);
    VIEW(engine::Button, _newbieInfoBtn);
    VIEW(engine::Button, _newbieRankingBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _confirmNewbieBtn);
    VIEW(engine::Button, _confirmContentsBtn);
    VIEW(engine::Button, _confirmGuildBtn);
    VIEW(engine::Button, _confirmAbyssBtn);
    /// Where the panels go. Each is made the first time the page shows it, so that opening the hub builds only
    /// the panel it shows.
    VIEW(engine::GameObject, _panelRoot);
    engine::Handle<PanelPlayerRanking> panelPlayerRanking;
    engine::Handle<PanelGuildRanking> panelGuildRanking;
    engine::Handle<PanelContentsRanking> panelContentsRanking;
    engine::Handle<PanelNewbieRanking> panelNewbieRanking;
    engine::Handle<PanelAbyssRanking> panelAbyssRanking;

    /// {"page_state", "player_state", "contents_state", "guild_state"}; a None ranking is the panel's default.
    static ParamRef makeParam(PageState pageState, RankingState playerState, RankingState contentsState,
                              GuildRankingState guildState);

    /// The captain level from which the rankings open.
    static constexpr int OpenLevel = 4;
    /// Opens the hub with its parameters once the captain has reached `OpenLevel`; before that a toast says so.
    static void Open(ParamRef param = nullptr, bool isSavePrev = false);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void changePlayerState(RankingState state) { _curPlayerState = state; }
    void changeContentsState(RankingState state) { _curContentsState = state; }
    void changeGuildState(GuildRankingState state) { _curGuildState = state; }

    void Build();
    void OnClickLeftBtn();
    void OnClickRightBtn();
    void OnClickGuildSearchBtn();
    /// The newcomers' information notice.
    void OnClickNewbieInfoBtn();
    /// Shows the newcomers' rankings in place of the Player page's.
    void OnClickNewbieRankingBtn();
    void OnClickArenaSeasonRewardBtn();
    void OnCaptainChangeSkin();

    /// The newcomers' ranking runs or waits to start, or its reward waits to be claimed, ended or not.
    static bool NewbieRankingOpen();

    PageState pageState() const { return _curPageState; }
    RankingState playerState() const { return _curPlayerState; }
    RankingState contentsState() const { return _curContentsState; }
    GuildRankingState guildState() const { return _curGuildState; }

private:
    /// The panel, made from its layout and set up when the page first needs it; null when its layout fails.
    template <class Panel>
    Panel* PanelOf(engine::Handle<Panel>& held, const char* layout);
    /// Hides a panel if it has been made.
    template <class Panel>
    static void Hide(engine::Handle<Panel>& held);

    PageState _curPageState = PageState::Player;
    RankingState _curPlayerState = RankingState::Promote;
    RankingState _curContentsState = RankingState::Arena;
    GuildRankingState _curGuildState = GuildRankingState::Fame;
};

}  // namespace features
