#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/screens/ArenaPanels.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"

namespace features {

/// The swords of the skip screen, swinging while a skipped battle runs behind the page. Its speed follows the
/// battle's, so that at ten times the game speed it still swings at its own pace.
class ArenaSkipAnim : public engine::Component {
    COMPONENT(ArenaSkipAnim)
public:
    float speed = 1;

protected:
    void update() override;

private:
    float _t = 0;
};

/// The arena: the player's league, rank, wins, streak, win rate and score, the tickets with their countdown and
/// purchase, the season's time, the opponents, records and rankings tabs, and the ways to the two formations, the
/// arena shop, the league rewards and the arena's rules. A skipped battle runs behind its skip screen.
class PageArena : public PageWorldmapContents {
    COMPONENT(PageArena)
public:
    VIEW(engine::Button, _homeBtn);
    VIEW(engine::Image, _leagueImage);
    VIEW(engine::Label, _leagueNameText);
    VIEW(engine::Label, _rankingText);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _winText);
    VIEW(engine::Label, _winStreakText);
    VIEW(engine::Label, _victoryRateText);
    VIEW(engine::Button, _seasonRewardInfoBtn);
    VIEW(engine::Label, _seasonTimeText);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _DefenseFormationBtn);
    VIEW(engine::Button, _shopTokenBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Label, _ticketText);
    VIEW(engine::Label, _ticketTimeText);
    VIEW(engine::Button, _buyTicketBtn);
    /// Where the tabs' panels go. The opponents' panel is in the page's layout, since the page opens on it; the
    /// records and rankings panels are each made from a layout of their own when their tab is first shown.
    VIEW(engine::GameObject, _panelRoot);
    VIEW(PanelArenaSeed, _seedPanel);
    engine::Handle<PanelArenaRecord> _recordPanel;
    engine::Handle<PanelArenaRanking> _rankingPanel;
    VIEW(engine::Toggle, _seedToggle);
    VIEW(engine::Toggle, _recordToggle);
    VIEW(engine::Toggle, _rankingToggle);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::GameObject, _skipScreen);
    VIEW(ArenaSkipAnim, _skipAnim);

    static Ref<features::PlayerArena> PlayerArena() { return ArenaDataSet::getPlayerArena(); }
    static Ref<features::ArenaSeason> ArenaSeason() { return ArenaDataSet::getArenaSeason(); }

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void BuildTicket();
    void BuildSeasonTime();
    void BuildUserInfo();
    void OnTickTicketTimer();
    void OnCompleteTicketTimer();
    void AfterInfo();
    void OnTickSeasonTimer();
    void OnClickBuyTicketBtn();
    static std::string GetBuyChanceText();
    void BuyTicketLogic(int count);
    void AfterBuyTicket(const std::vector<foundation::ResultItemRef>& lines);
    void BuildSkipScreen(const foundation::MM::Args& args);
    void SkipAnimSpeed(const foundation::MM::Args& args);
    void SetBlockBack(const foundation::MM::Args& args);
    void ShowChampionPopup(const foundation::MM::Args& args);
    void AfterBattleSkip();
    void OnChangeSeedToggle(bool on);
    void OnChangeRecordToggle(bool on);
    void OnChangeRankingToggle(bool on);
    void OnClickFormationBtn();
    void OnClickDefenseFormationBtn();
    void OnClickShopTokenBtn();
    void AfterOnClickShopTokenBtn();
    void OnClickSeasonRewardInfoBtn();
    void OnClickInfoBtn();

    /// The attack win rate in percent, in single precision; 0 before the first attack.
    static float VictoryRate(int wins, int losses);

private:
    foundation::RemainTimer _ticketTimer, _seasonTimer;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
    bool _waitingTutorial = false;
};

}  // namespace features
