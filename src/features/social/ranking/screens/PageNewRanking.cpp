/*
 * Drives the ranking hub from a small set of fields: the page shown and the ranking remembered for
 * the Player, Contents and Guild pages. Activation fills these fields from the parameters, and
 * Build then turns them into visible buttons, a title and one panel; the arrows only change the
 * page and call Build again. Panels are made on demand and held by handle, so code that reaches
 * for one must allow for it not being there. The newcomers' ranking is no page of its own but a
 * view laid over the Player page.
 */
#include "features/social/ranking/screens/PageNewRanking.h"

#include "features/contents/abyss/screens/PanelAbyssRanking.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ranking/screens/RankingPanels.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PanelOnDemand.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using PageState = PageNewRanking::PageState;
using RankingState = PageNewRanking::RankingState;
using GuildRankingState = PageNewRanking::GuildRankingState;

/// A stored None asks the panel for its own default.
template <class Panel, class E>
ParamRef panelParam(E state) {
    return state == E::None ? nullptr : Panel::makeParam(state);
}
}  // namespace

// onActivate reads these four keys back by name, so a key renamed here must be renamed there too.
ParamRef PageNewRanking::makeParam(PageState pageState, RankingState playerState, RankingState contentsState,
                                   GuildRankingState guildState) {
    auto p = ::makeParam();
    p->set("page_state", pageState);
    p->set("player_state", playerState);
    p->set("contents_state", contentsState);
    p->set("guild_state", guildState);
    return p;
}

// The level is checked here and not in the page itself. A missing player counts as level 0; with
// OpenLevel at 4, level 3 gets the toast and level 4 opens the hub.
void PageNewRanking::Open(ParamRef param, bool isSavePrev) {
    auto player = PlayerDataSet::getPlayer();
    if ((player ? player->level : 0) < OpenLevel) {
        UIManager::playToast(
            Locale::getValue("CONTENTS.CAPTAIN_LEVEL_LOCKED", {foundation::ZUtil::commaNotation(OpenLevel)}));
        return;
    }
    UIManager::show(UI::Type::NewRanking, std::move(param), isSavePrev);
}

void PageNewRanking::onCreate() {
    UIBase::onCreate();
    for (auto* close :
         {&*_confirmBtn, &*_confirmNewbieBtn, &*_confirmContentsBtn, &*_confirmGuildBtn, &*_confirmAbyssBtn})
        close->onClick.add(*this, [this] { onBack(); });
    _leftBtn->onClick.add(*this, [this] { OnClickLeftBtn(); });
    _rightBtn->onClick.add(*this, [this] { OnClickRightBtn(); });
    _searchBtn->onClick.add(*this, [this] { OnClickGuildSearchBtn(); });
    _newbieInfoBtn->onClick.add(*this, [this] { OnClickNewbieInfoBtn(); });
    _newbieRankingBtn->onClick.add(*this, [this] { OnClickNewbieRankingBtn(); });
}

template <class Panel>
Panel* PageNewRanking::PanelOf(engine::Handle<Panel>& held, const char* layout) {
    // The set-up hands the panel this page, to which it reports the ranking it shows.
    return foundation::panelOnDemand(held, layout, *_panelRoot, [this](Panel& panel) { panel.onCreate(*this); });
}

template <class Panel>
void PageNewRanking::Hide(engine::Handle<Panel>& held) {
    foundation::hidePanel(held);
}

// Only chooses what to show; AfterActivate does the building. Each activation overwrites all four
// fields, and each missing key falls back on its own: parameters holding just a Guild page open it
// at Fame.
void PageNewRanking::onActivate(const ParamRef& param) {
    ranking_panel::logOpen();
    UIBase::onActivate(param);
    _curPageState = param ? param->getOr("page_state", PageState::Player) : PageState::Player;
    _curPlayerState = param ? param->getOr("player_state", RankingState::Promote) : RankingState::Promote;
    _curContentsState = param ? param->getOr("contents_state", RankingState::Arena) : RankingState::Arena;
    _curGuildState = param ? param->getOr("guild_state", GuildRankingState::Fame) : GuildRankingState::Fame;
}

void PageNewRanking::AfterActivate() {
    UIBase::AfterActivate();
    // Dropping the subscription first keeps it single when the page is activated again without a
    // deactivation in between.
    MM::unsub(MMKey::CaptainChangeSkin, this, &PageNewRanking::OnCaptainChangeSkin);
    MM::sub(MMKey::CaptainChangeSkin, this, &PageNewRanking::OnCaptainChangeSkin);
    Build();
}

// Can be called again at any time, since it sets every page-dependent widget from the current
// fields and does not rely on what was shown before. A new page needs its own case here and in
// both arrow handlers.
void PageNewRanking::Build() {
    bool player = _curPageState == PageState::Player, guild = _curPageState == PageState::Guild,
         contents = _curPageState == PageState::Contents, abyss = _curPageState == PageState::Abyss;
    _newbieInfoBtn->gameObject().setActive(false);
    // The offer is judged only when the page is built, so a window that runs out while the page is
    // up leaves the button in place until the next build.
    _newbieRankingBtn->gameObject().setActive(player && NewbieRankingOpen());
    // The newcomers' view is closed on every build, whatever the page, because no page state
    // stands for it. This is how the arrows lead out of it.
    Hide(panelNewbieRanking);
    _confirmNewbieBtn->gameObject().setActive(false);
    if (!player) Hide(panelPlayerRanking);
    if (!guild) Hide(panelGuildRanking);
    if (!contents) Hide(panelContentsRanking);
    if (!abyss) Hide(panelAbyssRanking);
    _searchBtn->gameObject().setActive(guild);
    _confirmContentsBtn->gameObject().setActive(contents);
    _confirmGuildBtn->gameObject().setActive(guild);
    _confirmAbyssBtn->gameObject().setActive(abyss);
    switch (_curPageState) {
        case PageState::Player:
            _titleTabText->setText(Locale::get("RANKING_USER_TAB"));
            // When the panel cannot be made, the page keeps its title and buttons and shows no
            // list.
            if (auto* panel = PanelOf(panelPlayerRanking, "ranking/Panel-PlayerRanking")) {
                // The panel may still be hidden from an earlier page change, so it is switched on
                // before it is activated.
                panel->gameObject().setActive(true);
                panel->onActivate(panelParam<PanelPlayerRanking>(_curPlayerState));
            }
            break;
        case PageState::Guild:
            _titleTabText->setText(Locale::get("GUILD.TAB_RANKING"));
            if (auto* panel = PanelOf(panelGuildRanking, "ranking/Panel-GuildRanking")) {
                panel->gameObject().setActive(true);
                panel->onActivate(panelParam<PanelGuildRanking>(_curGuildState));
            }
            break;
        case PageState::Contents:
            _titleTabText->setText(Locale::get("RANKING_CONTENTS_TAB"));
            if (auto* panel = PanelOf(panelContentsRanking, "ranking/Panel-ContentsRanking")) {
                panel->gameObject().setActive(true);
                panel->onActivate(panelParam<PanelContentsRanking>(_curContentsState));
            }
            break;
        case PageState::Abyss:
            _titleTabText->setText(Locale::get("RANKING.ABYSS"));
            if (auto* panel = PanelOf(panelAbyssRanking, "Abyss/Panel-AbyssRanking")) {
                panel->gameObject().setActive(true);
                // The page remembers no Abyss ranking, so this panel is activated without a
                // parameter.
                panel->onActivate();
            }
            break;
    }
}

// Goes round Player, Contents, Guild, Abyss and back to Player, so four clicks end where they
// began. OnClickLeftBtn walks the same ring backwards, and the two orders must stay mirrored.
void PageNewRanking::OnClickRightBtn() {
    switch (_curPageState) {
        case PageState::Player:
            _curPageState = PageState::Contents;
            break;
        case PageState::Contents:
            _curPageState = PageState::Guild;
            break;
        case PageState::Guild:
            _curPageState = PageState::Abyss;
            break;
        case PageState::Abyss:
            _curPageState = PageState::Player;
            break;
    }
    Build();
}

void PageNewRanking::OnClickLeftBtn() {
    switch (_curPageState) {
        case PageState::Player:
            _curPageState = PageState::Abyss;
            break;
        case PageState::Abyss:
            _curPageState = PageState::Guild;
            break;
        case PageState::Guild:
            _curPageState = PageState::Contents;
            break;
        case PageState::Contents:
            _curPageState = PageState::Player;
            break;
    }
    Build();
}

// Changing pages only hides panels, so this is where every panel made so far is deactivated,
// hidden ones included. A panel that was never made has an empty handle and is skipped.
void PageNewRanking::onDeactivate() {
    MM::unsub(MMKey::CaptainChangeSkin, this, &PageNewRanking::OnCaptainChangeSkin);
    UIBase::onDeactivate();
    if (auto* p = panelNewbieRanking.tryGet()) p->onDeactivate();
    if (auto* p = panelPlayerRanking.tryGet()) p->onDeactivate();
    if (auto* p = panelGuildRanking.tryGet()) p->onDeactivate();
    if (auto* p = panelContentsRanking.tryGet()) p->onDeactivate();
    if (auto* p = panelAbyssRanking.tryGet()) p->onDeactivate();
}

void PageNewRanking::OnClickGuildSearchBtn() { UIManager::show(UI::Type::GuildSearch, nullptr, false); }

bool PageNewRanking::NewbieRankingOpen() {
    auto newbie = PlayerDataSet::playerNewbie();
    if (!newbie) return false;
    // The claim does not wait on the window: a reward the server still owes stays reachable after its end.
    if (newbie->available_receive_reward) return true;
    if (newbie->is_end == 1) return false;
    // Before the start the end time is not looked at. Once started, a remaining time of 1 still
    // counts as open and 0 does not.
    return newbie->is_start == 0 || foundation::TimeControl::getRemainTime(newbie->end_ranking_at) >= 1;
}

void PageNewRanking::OnClickNewbieInfoBtn() { UIManager::show(UI::Type::NewbieRankingInfo, nullptr, false); }

// The page state stays Player: the right arrow leads from here to Contents, and coming back to
// Player shows the ordinary panel again. The widgets changed here are put back by the next Build.
void PageNewRanking::OnClickNewbieRankingBtn() {
    Hide(panelPlayerRanking);
    _newbieRankingBtn->gameObject().setActive(false);
    _confirmNewbieBtn->gameObject().setActive(true);
    if (auto* panel = PanelOf(panelNewbieRanking, "ranking/Panel-NewbieRanking")) {
        panel->gameObject().setActive(true);
        // The newcomers' panel is given the ranking remembered for the Player page, as the two
        // share one field.
        panel->onActivate(panelParam<PanelNewbieRanking>(_curPlayerState));
    }
}

void PageNewRanking::OnClickArenaSeasonRewardBtn() { UIManager::show(UI::Type::ArenaSeasonRewardInfo, nullptr, false); }

// Hidden panels are refreshed as well, so they do not come back with the old look. The guild panel
// takes no part in this.
void PageNewRanking::OnCaptainChangeSkin() {
    if (auto* p = panelPlayerRanking.tryGet()) p->RefreshMyCaptainSD();
    if (auto* p = panelContentsRanking.tryGet()) p->RefreshMyCaptainSD();
    if (auto* p = panelNewbieRanking.tryGet()) p->RefreshMyCaptainSD();
    if (auto* p = panelAbyssRanking.tryGet()) p->RefreshMyCaptainSD();
}

}  // namespace features
