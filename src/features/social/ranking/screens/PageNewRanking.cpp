#include "features/social/ranking/screens/PageNewRanking.h"

#include "features/contents/abyss/screens/PanelAbyssRanking.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ranking/screens/RankingPanels.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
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

ParamRef PageNewRanking::makeParam(PageState pageState, RankingState playerState, RankingState contentsState,
                                   GuildRankingState guildState) {
    auto p = ::makeParam();
    p->set("page_state", pageState);
    p->set("player_state", playerState);
    p->set("contents_state", contentsState);
    p->set("guild_state", guildState);
    return p;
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
    panelNewbieRanking->onCreate(*this);
    panelPlayerRanking->onCreate(*this);
    panelGuildRanking->onCreate(*this);
    panelContentsRanking->onCreate(*this);
    panelAbyssRanking->onCreate(*this);
}

void PageNewRanking::onActivate(const ParamRef& param) {
    platform::PluginManager::LogEvent("log_ui_open_ranking");
    UIBase::onActivate(param);
    _curPageState = param ? param->getOr("page_state", PageState::Player) : PageState::Player;
    _curPlayerState = param ? param->getOr("player_state", RankingState::Promote) : RankingState::Promote;
    _curContentsState = param ? param->getOr("contents_state", RankingState::Arena) : RankingState::Arena;
    _curGuildState = param ? param->getOr("guild_state", GuildRankingState::Fame) : GuildRankingState::Fame;
}

void PageNewRanking::AfterActivate() {
    UIBase::AfterActivate();
    MM::unsub(MMKey::CaptainChangeSkin, this, &PageNewRanking::OnCaptainChangeSkin);
    MM::sub(MMKey::CaptainChangeSkin, this, &PageNewRanking::OnCaptainChangeSkin);
    Build();
}

void PageNewRanking::Build() {
    bool player = _curPageState == PageState::Player, guild = _curPageState == PageState::Guild,
         contents = _curPageState == PageState::Contents, abyss = _curPageState == PageState::Abyss;
    _newbieInfoBtn->gameObject().setActive(player && NewbieRankingOpen());
    panelNewbieRanking->gameObject().setActive(false);
    _confirmNewbieBtn->gameObject().setActive(false);
    panelPlayerRanking->gameObject().setActive(player);
    panelGuildRanking->gameObject().setActive(guild);
    panelContentsRanking->gameObject().setActive(contents);
    panelAbyssRanking->gameObject().setActive(abyss);
    // TODO(guild): the guild search; its button shows once its screen is built.
    _searchBtn->gameObject().setActive(guild && ranking_panel::canOpen(UI::Type::GuildSearch));
    _confirmContentsBtn->gameObject().setActive(contents);
    _confirmGuildBtn->gameObject().setActive(guild);
    _confirmAbyssBtn->gameObject().setActive(abyss);
    switch (_curPageState) {
        case PageState::Player:
            _titleTabText->setText(Locale::get("RANKING_USER_TAB"));
            panelPlayerRanking->onActivate(panelParam<PanelPlayerRanking>(_curPlayerState));
            break;
        case PageState::Guild:
            _titleTabText->setText(Locale::get("GUILD.TAB_RANKING"));
            panelGuildRanking->onActivate(panelParam<PanelGuildRanking>(_curGuildState));
            break;
        case PageState::Contents:
            _titleTabText->setText(Locale::get("RANKING_CONTENTS_TAB"));
            panelContentsRanking->onActivate(panelParam<PanelContentsRanking>(_curContentsState));
            break;
        case PageState::Abyss:
            _titleTabText->setText(Locale::get("RANKING.ABYSS"));
            panelAbyssRanking->onActivate();
            break;
    }
}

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

void PageNewRanking::onDeactivate() {
    MM::unsub(MMKey::CaptainChangeSkin, this, &PageNewRanking::OnCaptainChangeSkin);
    UIBase::onDeactivate();
    panelNewbieRanking->onDeactivate();
    panelPlayerRanking->onDeactivate();
    panelGuildRanking->onDeactivate();
    panelContentsRanking->onDeactivate();
    panelAbyssRanking->onDeactivate();
}

void PageNewRanking::OnClickGuildSearchBtn() { UIManager::show(UI::Type::GuildSearch, nullptr, false); }

bool PageNewRanking::NewbieRankingOpen() {
    auto newbie = PlayerDataSet::playerNewbie();
    if (!newbie || newbie->is_end) return false;
    return !newbie->is_start || foundation::TimeControl::getRemainTime(newbie->end_ranking_at) >= 1;
}

void PageNewRanking::OnClickNewbieInfoBtn() {
    panelPlayerRanking->gameObject().setActive(false);
    _newbieInfoBtn->gameObject().setActive(false);
    panelNewbieRanking->gameObject().setActive(true);
    _confirmNewbieBtn->gameObject().setActive(true);
    panelNewbieRanking->onActivate(panelParam<PanelNewbieRanking>(_curPlayerState));
}

void PageNewRanking::OnClickArenaSeasonRewardBtn() { UIManager::show(UI::Type::ArenaSeasonRewardInfo, nullptr, false); }

void PageNewRanking::OnCaptainChangeSkin() {
    panelPlayerRanking->RefreshMyCaptainSD();
    panelContentsRanking->RefreshMyCaptainSD();
    panelNewbieRanking->RefreshMyCaptainSD();
    panelAbyssRanking->RefreshMyCaptainSD();
}

}  // namespace features
