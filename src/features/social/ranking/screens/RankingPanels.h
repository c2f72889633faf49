#pragma once
#include "engine/widgets/Button.h"
#include "features/social/ranking/data/RankingItems.h"
#include "features/social/ranking/screens/RankingPanel.h"
#include "features/social/ranking/screens/SlotGuildRanking.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/ui/UIButtonUtil.h"

namespace features {

using PlayerRankingPanel = RankingPanel<SlotRanking, ranking_states::RankingState, RankingItem>;
using GuildRankingPanel = RankingPanel<SlotGuildRanking, ranking_states::GuildRankingState, RankingItemGuild>;

/// The Player page of the hub: players by hero promotion and by stage. Both are channel rankings: a player without
/// a channel sees the empty view. Each showing also brings the newcomers' end notice once their window has run out
/// and until they mark it ended.
class PanelPlayerRanking : public PlayerRankingPanel {
    COMPONENT(PanelPlayerRanking)
public:
    using UIPlayerRankingState = PlayerRankingPanel::State;

    VIEW(engine::Button, _seasonRewardBtn);
    VIEW(engine::Toggle, _promoteToggle);
    VIEW(engine::Toggle, _stageToggle);
    VIEW(SlotRanking, _mySlotRanking);

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Promote when missing or not one of this panel's.
    void onActivate(const ParamRef& param);
    void onDeactivate();
    void RefreshMyCaptainSD() { _mySlotRanking->RefreshCaptainSDIfLocal(); }
    bool isChannelRank() const;
    void OnClickArenaSeasonRewardBtn();

    SlotRanking& MySlot() override { return *_mySlotRanking; }
    void BuildMyRow(Enum state, engine::Ref<RankingItem> row) override;
    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnStateBegin(Enum state) override;
    bool CanShowList() const override { return !isChannelRank() || ranking_panel::hasChannel(); }
};

/// The Contents page: the tower, arena, wasteland and level tower rankings, with the season countdowns of the first
/// three, each of which fetches its ranking again when it runs out. The arena shows its season reward button.
class PanelContentsRanking : public PlayerRankingPanel {
    COMPONENT(PanelContentsRanking)
public:
    using UIContentsRankingState = PlayerRankingPanel::State;

    VIEW(engine::Button, _seasonRewardBtn);
    VIEW(engine::Toggle, _towerToggle);
    VIEW(engine::Toggle, _arenaToggle);
    VIEW(engine::Toggle, _levelTowerToggle);
    VIEW(engine::Toggle, _wastelandToggle);
    VIEW(SlotRanking, _mySlotRanking);

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Arena when missing or not one of this panel's.
    void onActivate(const ParamRef& param);
    void onDeactivate();
    void RefreshMyCaptainSD() { _mySlotRanking->RefreshCaptainSDIfLocal(); }
    bool isChannelRank() const;
    void OnClickArenaSeasonRewardBtn();

    SlotRanking& MySlot() override { return *_mySlotRanking; }
    void BuildMyRow(Enum state, engine::Ref<RankingItem> row) override;
    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnStateBegin(Enum state) override;
    bool CanShowList() const override { return !isChannelRank() || ranking_panel::hasChannel(); }
};

/// The Guild page: guilds by fame (a monthly countdown) and by guild boss result (the guild boss season's). The own
/// guild's row stands apart from the list; an empty ranking shows the empty view.
class PanelGuildRanking : public GuildRankingPanel {
    COMPONENT(PanelGuildRanking)
public:
    using UIGuildRankingState = GuildRankingPanel::State;

    VIEW(engine::Toggle, _fameToggle);
    VIEW(engine::Toggle, _bossToggle);
    VIEW(SlotGuildRanking, _myGuildSlotRanking);

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Fame when missing.
    void onActivate(const ParamRef& param);
    void onDeactivate();

    SlotGuildRanking& MySlot() override { return *_myGuildSlotRanking; }
    void BuildMyRow(Enum state, engine::Ref<RankingItemGuild> row) override;
    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnListBuilt() override;
};

/// The newcomers' rankings: promotion and stage among new players, the countdown to the window's end and the
/// reward claim. A player at captain level 3 or lower sees the empty view.
class PanelNewbieRanking : public PlayerRankingPanel {
    COMPONENT(PanelNewbieRanking)
public:
    using UINewbieRankingState = PlayerRankingPanel::State;

    VIEW(engine::Toggle, _promoteToggle);
    VIEW(engine::Toggle, _stageToggle);
    VIEW(SlotRanking, _mySlotRanking);
    VIEW(UIButtonUtil, _getRewardBtn);
    VIEW(engine::Button, _rewardInfoBtn);

    foundation::RemainTimer _timer;

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Promote when missing or not one of this panel's.
    void onActivate(const ParamRef& param);
    void onDeactivate();
    void RefreshMyCaptainSD() { _mySlotRanking->RefreshCaptainSDIfLocal(); }
    void onTickSeasonTimer();
    void onCompleteSeasonTimer();
    void afterRefresh();
    void OnClickRewardGetBtn();
    void afterClickRewardGet();
    void OnClickRewardInfoBtn();

    SlotRanking& MySlot() override { return *_mySlotRanking; }
    void BuildMyRow(Enum state, engine::Ref<RankingItem> row) override;
    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnStateBegin(Enum state) override;
    bool CanShowList() const override;
    void OnBuilt() override;

    /// Whether a reward can be claimed now.
    static bool RewardAvailable();
};

}  // namespace features
