/*
 * Runs the raid lobby: a season header with a countdown, and three tabs of which the toggles show
 * one. onCreate wires the buttons and tabs, onActivate draws the header and subscribes to pass and
 * raid messages, and AfterActivate opens the summon tab. Raid messages redraw the header from
 * RaidDataSet, while the end of the countdown asks the server for the page again. onDeactivate
 * stops the timer and undoes the subscriptions.
 */
#include "features/social/raid/screens/PageRaid.h"

#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/player/data/PlayerBeans.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "features/social/raid/screens/RaidSummon.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

Ref<features::PlayerResource> PanelRaid::PlayerResource() { return PlayerDataSet::playerResource(); }

// Visibility and isActive change together, so switch tabs through this pair and not by the object
// alone.
void PanelRaid::OnActivate() {
    gameObject().setActive(true);
    isActive = true;
}

void PanelRaid::OnDeactivate() {
    gameObject().setActive(false);
    isActive = false;
}

// The key must stay the same as the one onActivate reads, which refuses to open the page without a
// parameter.
ParamRef PageRaid::MakeParam(bool afterBattle) {
    auto p = ::makeParam();
    p->set("afterBattle", afterBattle);
    return p;
}

void PageRaid::EnterLobby(bool afterBattle) {
    ContentLobby::Enter(GameMode::RaidReady, PartyType::Raid, UI::Type::Raid, MakeParam(afterBattle));
}

void PageRaid::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    _formationBtn->onClick.add(*this, [this] { OnClickFormationBtn(); });
    // The familiar button is optional in the layout, so each use of it on this page is guarded.
    if (_familiarBtn)
        _familiarBtn->_thisBtn->onClick.add(
            *this, [] { UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(PartyType::Raid)); });
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _rewardInfoBtn->onClick.add(*this, [this] { OnClickRewardInfoBtn(); });
    _passBtn->onClick.add(*this, [this] { OnClickPassBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _summonToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSummonToggle(on); });
    _recordToggle->onValueChanged.add(*this, [this](bool on) { OnChangeRecordToggle(on); });
    _researchToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSearchToggle(on); });
    _panelSummon->OnCreate(*this);
    _panelRecord->OnCreate(*this);
    _panelSearch->OnCreate(*this);
    // Hidden directly and not through OnDeactivate, as no tab has been activated yet;
    // AfterActivate opens the first.
    for (PanelRaid* tab : std::initializer_list<PanelRaid*>{&*_panelSummon, &*_panelRecord, &*_panelSearch})
        tab->gameObject().setActive(false);
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    _seasonTimer.setCompleteCallback([this] { OnCompleteRemainSeasonTimer(); });
}

void PageRaid::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    // Every way in says whether it comes from a fight; a caller that does not is at fault.
    if (!param) engine::fail("the raid page is opened with whether it comes from a fight");
    afterBattle = param->get<bool>("afterBattle");
    if (_familiarBtn) _familiarBtn->onActivate();
    BuildAll();
    // Each subscription here has its partner in onDeactivate. A new one needs the same, or a
    // closed page would go on receiving messages.
    MM::sub(MMKey::PassSeasonUpdate, this, &PageRaid::BuildPassReddot);
    MM::sub(MMKey::PassContentsUpdate, this, &PageRaid::BuildPassReddot);
    MM::sub(MMKey::RaidCalculate, this, &PageRaid::AfterBattleChange);
    MM::sub(MMKey::RaidAssist, this, &PageRaid::AfterBattleChange);
}

void PageRaid::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    // If the toggle is already on, setting it again would change nothing, so the handler is called
    // by hand; otherwise setOn reaches it through onValueChanged.
    if (_summonToggle->isOn())
        OnChangeSummonToggle(true);
    else
        _summonToggle->setOn(true);
}

void PageRaid::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    if (_familiarBtn) _familiarBtn->onDeactivate();
    // Keeps a closed page from ticking on and from asking for the raid page when the season
    // closes.
    _seasonTimer.tickOff();
    MM::unsub(MMKey::PassSeasonUpdate, this, &PageRaid::BuildPassReddot);
    MM::unsub(MMKey::PassContentsUpdate, this, &PageRaid::BuildPassReddot);
    MM::unsub(MMKey::RaidCalculate, this, &PageRaid::AfterBattleChange);
    MM::unsub(MMKey::RaidAssist, this, &PageRaid::AfterBattleChange);
}

void PageRaid::BuildAll() {
    BuildSeason();
    BuildPassReddot();
    if (_familiarBtn) _familiarBtn->Build(PartyType::Raid);
}

void PageRaid::BuildSeason() {
    auto s = RaidDataSet::RaidSeason;
    // Before the raid state is loaded there may be no player row; points and records then show as
    // zeros.
    auto p = PlayerRaid();
    _seasonText->setText(fmt::format("{} {}", Locale::get("RAID.SEASON"), s ? s->id : 0));
    _raidPointText->setText(ResultItemUtil::getAmountStr(
        ResultItem::Target::RaidPoint, static_cast<int64_t>(p ? p->accumulate_raid_point : 0), false));
    _bestRecordText->setText(RaidDataSet::GetTierLevelStr(p ? p->tier : 0, p ? p->level : 0));
    _sweepRecordText->setText(RaidDataSet::GetTierLevelStr(p ? p->sweep_tier : 0, p ? p->sweep_level : 0));
    int64_t now = TimeControl::getCurrentServerTime();
    // The same bounds as RaidSeason::IsRunning, but without its state: with start 100 and close
    // 200 the countdown shows from 101 to 200. Outside that, the timer is stopped first so that an
    // older countdown cannot write over the fixed text.
    if (!s || now <= s->start_at || now > s->close_at) {
        _seasonTimer.tickOff();
        _remainSeasonText->setText(Locale::get("WORLDMAP.PAYING"));
        return;
    }
    _seasonTimer.setTime(s->close_at);
    // Draws the remaining time at once instead of leaving the old text until the first tick.
    OnTickSeasonTimer();
}

void PageRaid::OnTickSeasonTimer() {
    _remainSeasonText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _seasonTimer.end_time()));
}

void PageRaid::OnCompleteRemainSeasonTimer() {
    // The page may be gone by the time the reply arrives, so the callback holds a handle and not
    // `this`.
    auto self = handle<PageRaid>();
    RaidLogic::Page([self] {
        if (auto* page = self.tryGet()) page->AfterPage();
    });
}

void PageRaid::BuildPassReddot() { _passReddotObj->setActive(PassDataSet::CanGetRewardPass()); }

// Redraws only the header and the pass badge; the open tab is not rebuilt from here.
void PageRaid::AfterBattleChange() {
    BuildSeason();
    BuildPassReddot();
}

void PageRaid::OnClickFormationBtn() {
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::Raid), true);
}

void PageRaid::OnClickRewardInfoBtn() {
    auto self = handle<PageRaid>();
    // The reward popup opens from the reply, so the season pass data is asked for before it is
    // shown. If the page is gone by then, nothing opens.
    PassLogic::SeasonPage([self] {
        if (auto* page = self.tryGet()) page->AfterSeasonPage();
    });
}

void PageRaid::AfterSeasonPage() { UIManager::show(UI::Type::RaidRewardInfo); }

void PageRaid::OnClickPassBtn() { UIManager::show(UI::Type::Pass, PagePass::MakeParam(true, 2), true); }

// The index given to _panelType follows the tab order: 0 summon, 1 record, 2 search. Turning a
// toggle off only deactivates its own panel and leaves _panelType alone, so the result is the same
// whether the old tab's off or the new tab's on is reported first.
void PageRaid::OnChangeSummonToggle(bool on) {
    if (on) {
        _panelType->active(0);
        _panelSummon->OnActivate();
    } else {
        _panelSummon->OnDeactivate();
    }
}

void PageRaid::OnChangeRecordToggle(bool on) {
    if (on) {
        _panelType->active(1);
        _panelRecord->OnActivate();
    } else {
        _panelRecord->OnDeactivate();
    }
}

// A further tab needs its own index, its own handler and a place in the list of panels hidden in
// onCreate.
void PageRaid::OnChangeSearchToggle(bool on) {
    if (on) {
        _panelType->active(2);
        _panelSearch->OnActivate();
    } else {
        _panelSearch->OnDeactivate();
    }
}

}  // namespace features
