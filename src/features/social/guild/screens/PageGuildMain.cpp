/*
 * Runs a guild's main page: a banner over five tab panels. Creation wires the toggles so that
 * their callbacks switch the panels on and off. Each opening caches the guild in _curGuild, draws
 * the banner and subscribes to guild messages, and AfterActivate then picks the tab stored by
 * onActivate. Message handlers redraw parts of the banner, some after fetching the guild again.
 * Closing switches off the panels and undoes the subscriptions, the scene load and the hiding of
 * the battle stage.
 */
#include "features/social/guild/screens/PageGuildMain.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildInfoScreens.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::SceneManager;
using foundation::SceneType;
using foundation::ZUtil;

ParamRef PageGuildMain::MakeParam(PageGuildMainState state) {
    auto p = ::makeParam();
    p->set("state", state);
    return p;
}

void PageGuildMain::onCreate() {
    UIBase::onCreate();
    _chatPanel->OnCreate(ChatPageType::Guild);
    _chatPanel->gameObject().setActive(false);
    _lobbyPanel->OnCreate();
    _teamworkPanel->OnCreate();
    _memberPanel->OnCreate();
    _researchPanel->OnCreate();
    // These callbacks are how a tab change reaches its panel, so code elsewhere on the page turns
    // a toggle on and lets the callback do the work.
    toggleTeamworkBoard->onValueChanged.add(*this, [this](bool on) {
        if (on)
            _teamworkPanel->OnActivate();
        else
            _teamworkPanel->OnDeactivate();
    });
    toggleChat->onValueChanged.add(*this, [this](bool on) {
        if (!on)
            _chatPanel->OnDeactivate();
        else if (_curGuild)
            _chatPanel->OnActivate();
        else
            Log::w("[PageGuildMain] _curGuild is null");
    });
    toggleResearch->onValueChanged.add(*this, [this](bool on) {
        if (on)
            _researchPanel->OnActivate();
        else
            _researchPanel->OnDeactivate();
    });
    toggleLobby->onValueChanged.add(*this, [this](bool on) { OnLobbyTab(on); });
    toggleMember->onValueChanged.add(*this, [this](bool on) { OnMemberTab(on); });
    _emblemBtn->onClick.add(*this, [this] { OnOpenInfo(); });
    _infoBtn->onClick.add(*this, [this] { OnOpenInfo(); });
    _noticeBtn->onClick.add(*this, [this] { OnClickNotice(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _emblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
}

void PageGuildMain::onActivate(const ParamRef& param) {
    SceneManager::load(SceneType::guild_lobby);
    platform::PluginManager::LogEvent("log_ui_open_guild_main", false);
    UIBase::onActivate(param);
    // Must come before BuildInfo and BuildEmblem, which both do nothing while _curGuild is null.
    _curGuild = GuildDataSet::getGuild();
    BuildInfo();
    GuildLogic::releaseTeamworkLock();
    BuildEmblem();
    BuildRedDot();
    // Only stored here; AfterActivate applies it. Without a param, or with one that has no
    // "state", the page opens on the lobby.
    _activateState = param && param->has("state") ? param->get<PageGuildMainState>("state") : PageGuildMainState::Lobby;
    // Each subscription here has its matching unsub in onDeactivate; a new message needs both
    // lines.
    MM::sub(MMKey::guild_reload, this, &PageGuildMain::OnReload);
    MM::sub(MMKey::guild_quit_confirm, this, &PageGuildMain::OnQuitConfirm);
    MM::sub(MMKey::GuildInfoChange, this, &PageGuildMain::OnInfoChange);
    MM::sub(MMKey::GuildEmblemChange, this, &PageGuildMain::OnEmblemChange);
    MM::sub(MMKey::GuildMoveToPanelTeamwork, this, &PageGuildMain::OnMoveToTeamwork);
    MM::sub(MMKey::ChangeFame, this, &PageGuildMain::OnChangeFame);
    MM::sub(MMKey::GuildMissionUpdate, this, &PageGuildMain::BuildRedDot);
}

void PageGuildMain::AfterActivate() {
    UIBase::AfterActivate();
    if (_curGuild && GuildDataSet::isGetReward()) {
        // A missing reward list becomes an empty one, so the popup is still opened and the flag
        // below is still cleared.
        auto lines = GuildDataSet::getGuildAttendenceRewardList().value_or(std::vector<foundation::ResultItemRef>{});
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, true));
        // Cleared once the popup is shown, so reopening the page does not show the same reward
        // again until the flag is set anew.
        GuildDataSet::setIsReward(false);
    }
    switch (_activateState) {
        case PageGuildMainState::Member:
            toggleMember->setOn(true);
            break;
        case PageGuildMainState::Research:
            toggleResearch->setOn(true);
            break;
        case PageGuildMainState::Teamwork:
            // onDeactivate switches the panels off but does not touch the toggles, so this one may
            // still be on from the last visit. In that case the panel is activated directly
            // instead of through the toggle's callback.
            if (toggleTeamworkBoard->isOn())
                _teamworkPanel->OnActivate();
            else
                toggleTeamworkBoard->setOn(true);
            break;
        case PageGuildMainState::Chat:
            if (toggleChat->isOn())
                _chatPanel->OnActivate();
            else
                toggleChat->setOn(true);
            break;
        default:
            if (toggleLobby->isOn())
                OnLobbyTab(true);
            else
                toggleLobby->setOn(true);
            break;
    }
    foundation::SoundManager::PlayContentBgm(true, "bgm_guild_normal");
    // The battle may not exist, hence the null check; onDeactivate enables the stage again in the
    // same way.
    if (auto* main = CombatMain::instance()) main->SetStageEnable(false);
}

void PageGuildMain::onDeactivate() {
    UIBase::onDeactivate();
    SceneManager::unload(SceneType::guild_lobby);
    // All five panels are deactivated whichever tab is showing, so the page does not have to track
    // the active one.
    _lobbyPanel->OnDeactivate();
    _chatPanel->OnDeactivate();
    _teamworkPanel->OnDeactivate();
    // Leaving the teamwork tab calls only OnDeactivate; closing the page also stops the countdowns
    // explicitly.
    _teamworkPanel->StopCountdowns();
    _researchPanel->OnDeactivate();
    _memberPanel->OnDeactivate();
    MM::unsub(MMKey::guild_reload, this, &PageGuildMain::OnReload);
    MM::unsub(MMKey::guild_quit_confirm, this, &PageGuildMain::OnQuitConfirm);
    MM::unsub(MMKey::GuildInfoChange, this, &PageGuildMain::OnInfoChange);
    MM::unsub(MMKey::GuildEmblemChange, this, &PageGuildMain::OnEmblemChange);
    MM::unsub(MMKey::GuildMoveToPanelTeamwork, this, &PageGuildMain::OnMoveToTeamwork);
    MM::unsub(MMKey::ChangeFame, this, &PageGuildMain::OnChangeFame);
    MM::unsub(MMKey::GuildMissionUpdate, this, &PageGuildMain::BuildRedDot);
    // Returns the emblem's objects to the pool; the next onActivate builds them again through
    // BuildEmblem.
    _emblemPool->OnDeactiveAllObj();
    foundation::SoundManager::PlayContentBgm(false, "");
    if (auto* main = CombatMain::instance()) main->SetStageEnable(true);
}

engine::Routine PageGuildMain::OnBackLoadingEnumerator() {
    co_await foundation::GameTimeManager::WaitForSeconds(0.5f);
    LoadingManager::endLoading(LoadingType::Common);
}

// Closing waits for HideGuildMainUI to run the callback. It holds a handle rather than this, so a
// page destroyed in the meantime is skipped. The base onBack is named explicitly because a plain
// onBack would come back here and start the hiding again.
void PageGuildMain::onBack() {
    auto self = handle<PageGuildMain>();
    UIGuildUtil::HideGuildMainUI([self] {
        if (auto* page = self.tryGet()) page->UIBase::onBack();
    });
}

// Name, level and notice come from the cached guild, which is fetched again only on opening and in
// OnInfoChange and OnEmblemChange. With no guild the old texts stay.
void PageGuildMain::BuildInfo() {
    if (!_curGuild) return;
    _guildNameText->setText(GuildScreenUtil::Name(_curGuild->name));
    _guildLevelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_curGuild->level)));
    _noticeText->setText(_curGuild->notice.empty() ? Locale::get("GUILD.DEFAULT_NOTICE", "공동 작전에 참여하세요!")
                                                   : GuildScreenUtil::Notice(_curGuild->notice));
    // Forces the bar to be redrawn even when the experience is the same: with exp 500 and savedExp
    // 500, BuildExp would return early, but against -1 it draws.
    savedExp = -1;
    BuildExp();
}

// Reads the guild from the data set rather than from _curGuild, and skips the redraw when the
// experience equals the value last drawn.
void PageGuildMain::BuildExp() {
    auto guild = GuildDataSet::getGuild();
    if (!guild || guild->exp == savedExp) return;
    savedExp = guild->exp;
    GuildScreenUtil::BuildExp(*_expSlider, *_sliderTxt, *guild);
}

void PageGuildMain::BuildEmblem() {
    if (_curGuild) _emblemPool->Build(_curGuild->frame_id, _curGuild->thumb_id);
}

void PageGuildMain::BuildRedDot() { _teamworkRedDot->setActive(GuildMissionDataSet::IsExistCanClear()); }

void PageGuildMain::OnLobbyTab(bool on) {
    if (on) {
        if (_curGuild)
            _lobbyPanel->OnActivate();
        else
            Log::w("[PageGuildMain] _curGuild is null");
        // The backgrounds follow the toggle, not the panel: they are hidden on the lobby tab even
        // when there is no guild to show.
        _bgobj1->setActive(false);
        _bgobj2->setActive(false);
    } else {
        _lobbyPanel->OnDeactivate();
        _bgobj1->setActive(true);
        _bgobj2->setActive(true);
    }
}

void PageGuildMain::OnMemberTab(bool on) {
    // Handled before the guild check, so the panel can be closed even when the guild is gone.
    if (!on) {
        _memberPanel->OnDeactivate();
        return;
    }
    if (!_curGuild) {
        Log::w("[PageGuildMain] _curGuild is null");
        return;
    }
    _memberPanel->OnActivate();
}

void PageGuildMain::OnOpenInfo() {
    std::vector<Ref<PlayerGuild>> members = GuildDataSet::getGuildMemberDict().values();
    UIManager::show(UI::Type::GuildInfo,
                    PopupGuildInfo::MakeParam(_curGuild, members, GuildDataSet::getGuildResearch(), false));
}

void PageGuildMain::OnClickNotice() {
    auto mine = GuildDataSet::getPlayerGuild();
    // Positions 0 and 1 may edit the notice. Position 2 or higher, or having no member record,
    // gets the toast instead.
    if (!mine || static_cast<int>(mine->position) > 1) {
        UIManager::playToast(
            Locale::get("GUILD.NOTICE_CANNOT_CHANGE_POSITION", "공지는 길드장과 부길드장만 변경이 가능합니다."));
        return;
    }
    UIManager::show(UI::Type::GuildNoticeEdit);
}

void PageGuildMain::OnInfoChange() {
    _curGuild = GuildDataSet::getGuild();
    BuildInfo();
}

void PageGuildMain::OnEmblemChange() {
    _curGuild = GuildDataSet::getGuild();
    BuildEmblem();
}

void PageGuildMain::OnMoveToTeamwork() {
    if (!toggleTeamworkBoard->isOn()) toggleTeamworkBoard->setOn(true);
}

void PageGuildMain::OnChangeFame() {
    BuildExp();
    BuildInfo();
}

// Skips this class's onBack and its HideGuildMainUI step, closing the page inside the loading
// callback. The GuildBefore screen is shown even if the page no longer exists by then.
void PageGuildMain::OnQuitConfirm() {
    auto self = handle<PageGuildMain>();
    LoadingManager::startLoading(LoadingType::Common, [self] {
        if (auto* page = self.tryGet()) page->UIBase::onBack();
        UIManager::show(UI::Type::GuildBefore);
    });
}

// ---- GuildRewardSlot

void GuildRewardSlot::OnCreate() {
    CustomSlotInterface::OnCreate();
    auto& row = gameObject();
    _titleText = GuildScreenUtil::ViewAt<engine::Label>(row, TITLE_PATH, "GuildRewardSlot");
    _rewardText = GuildScreenUtil::ViewAt<engine::Label>(row, LABEL_PATH, "GuildRewardSlot");
    _rewardValueText = GuildScreenUtil::ViewAt<engine::Label>(row, VALUE_PATH, "GuildRewardSlot");
}

// Each label is checked separately, so one missing from the layout does not keep the others from
// being filled. The level is written without digit grouping, unlike the one in the page's banner.
void GuildRewardSlot::build(const GuildLevelModel& row) {
    if (auto* l = _titleText.tryGet()) l->setText(Locale::getValue("GUILD.REWARD_TITLE", std::to_string(row.level)));
    if (auto* l = _rewardText.tryGet()) l->setText(Locale::get("GUILD.REWARD_TEXT", "출석 보상 : "));
    if (auto* l = _rewardValueText.tryGet()) l->setText(row.guildlevel_bonus);
}

}  // namespace features
