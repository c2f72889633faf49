/*
 * Draws the guild lobby page, the member page with its applications, and the popups and list rows
 * around them. A scroll's onFill sets up a pooled row on first use, then activates it with the
 * entry its index picks from the list the screen holds. Screens read the guild and player data
 * sets, send changes through GuildLogic, and redraw on MM messages that they hear only between
 * activation and deactivation. Answers that arrive later reach a popup through a handle, since the
 * popup may be gone by then.
 */
#include "features/social/guild/screens/GuildPanels.h"

#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildEntryScreens.h"
#include "features/social/guild/screens/GuildInfoScreens.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {

/// A member's portrait behind its loading mark.
/// The portrait hides behind the loading mark until its skeleton is in. The loader shows a portrait it loaded; a card
/// that asks for it (showAtEnd) also shows the portrait when the load ends without one.
void loadPortrait(engine::SkeletonGraphic& sd, engine::GameObject& loading, const Ref<CaptainView>& view,
                  bool showAtEnd) {
    loading.setActive(true);
    sd.gameObject().setActive(false);
    // The load can end after the row is destroyed, so the callback holds handles and not the
    // references passed in; tryGet then gives null and that step is skipped.
    auto mark = loading.handle();
    auto shown = sd.gameObject().handle();
    SDManager::loadCaptainAssetUI(&sd, view, "", [mark, shown, showAtEnd] {
        if (auto* l = mark.tryGet()) l->setActive(false);
        if (!showAtEnd) return;
        if (auto* s = shown.tryGet()) s->setActive(true);
    });
}

// Shared by the member list row and the member name card, so both write position, name, level and
// tag alike. The position's enum value is passed on as a plain number to choose the mark, so
// renumbering the enum would change which mark shows.
void fillMember(const PlayerGuild& m, UITypeSetting& position, engine::Label& name, engine::Label& level,
                engine::Label& tag) {
    position.active(static_cast<int>(m.position));
    name.setText(GuildScreenUtil::Name(m.player_name));
    level.setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(m.player_level)));
    tag.setText(PlayerDataSet::GetTagName(m.tag));
}

}  // namespace

// ---- PanelGuildLobby

void PanelGuildLobby::OnCreate() {
    _changeStateBtn->onClick.add(*this, [] { OnClickChangeStateBtn(); });
    // The guild boss's page replaces the guild behind the cover; leaving the guild ends its lobby scene.
    _guildBossBtn->onClick.add(*this, [] { OnClickGuildBossBtn(); });
    tBtn_CashBoss->onClick.add(*this, [] { onClickBtnCashBoss(); });
}

void PanelGuildLobby::OnClickChangeStateBtn() { UIManager::show(UI::Type::GuildMemberLobbyState); }

void PanelGuildLobby::onClickBtnCashBoss() {
    // The cash boss's page opens over the guild, which stays below it.
    GuildBossLogic::CashPage(
        [] { LoadingManager::startLoading(LoadingType::Common, [] { UIManager::show(UI::Type::GuildBossMasonry); }); });
}

void PanelGuildLobby::OnClickGuildBossBtn() {
    GuildBossLogic::Page([] { AfterGuildBoss(); });
}

// Runs once the boss page's data step has called back. The page switch waits for HideGuildMainUI's
// own callback, and GuildMain is hidden before GuildBoss is shown, so the two are not up together.
void PanelGuildLobby::AfterGuildBoss() {
    UIGuildUtil::HideGuildMainUI([] {
        UIManager::hide(UI::Type::GuildMain);
        UIManager::show(UI::Type::GuildBoss);
    });
}

// The page is drawn once before it subscribes, so it does not depend on a fame message to get its
// first content. Each later ChangeFame message redraws all three sections, not only the fame
// figures.
void PanelGuildLobby::OnActivate() {
    GuildPanel::OnActivate();
    Build();
    MM::sub(MMKey::ChangeFame, this, &PanelGuildLobby::Build);
}

// The key, object and method must match the ones given to sub in OnActivate, or the page would go
// on redrawing after it is closed.
void PanelGuildLobby::OnDeactivate() {
    GuildPanel::OnDeactivate();
    MM::unsub(MMKey::ChangeFame, this, &PanelGuildLobby::Build);
}

void PanelGuildLobby::Build() {
    BuildMonthlyFame();
    BuildMvp();
    BuildGuildBoss();
}

// Without a guild the fame reads 0 and the rank "-". A fame_rank of -1 also means no place: -1
// gives "-", while 3 goes through COMMON.RANK_PLACE.
void PanelGuildLobby::BuildMonthlyFame() {
    auto guild = GuildDataSet::getGuild();
    _monthlyFameText->setText(ZUtil::commaNotation(guild ? guild->fame : 0));
    _monthlyFameRankText->setText(!guild || guild->fame_rank == -1
                                      ? std::string("-")
                                      : Locale::getValue("COMMON.RANK_PLACE", ZUtil::commaNotation(guild->fame_rank)));
}

void PanelGuildLobby::BuildMvp() {
    // With no best member the portrait is hidden and both texts are blanked, because a redraw
    // would otherwise leave the previous best member on the page.
    if (auto best = GuildDataSet::GetBestMonthlyFameGuildMember()) {
        _mvpFameSD->gameObject().setActive(true);
        SDManager::loadCaptainAssetUI(&*_mvpFameSD, best->captainView, "");
        _mvpFameNameText->setText(GuildScreenUtil::Name(best->player_name));
        _mvpFameText->setText(ZUtil::commaNotation(best->month_fame));
    } else {
        _mvpFameSD->gameObject().setActive(false);
        _mvpFameNameText->setText("");
        _mvpFameText->setText("");
    }
}

void PanelGuildLobby::BuildGuildBoss() {
    // Without a ranking (0: none, or not a number) the boss is shown as it starts: grade 1, never purified. Any other
    // ranking shows its place; one without the boss's state shows it over the same starting values.
    int rank = GuildBossDataSet::MyGuildRanking;
    bool ranked = rank != 0;
    // Null here covers two cases, no ranking and a ranking without boss state, so the grade and
    // purify lines below need just one check. With rank 0 the page reads "-", grade 1 and 0
    // purifications; with rank 5 and no state it reads 5 over the same grade and count.
    auto monster = ranked ? GuildBossDataSet::GetGuildBossMonster() : nullptr;
    _guildBossRankText->setText(
        Locale::getValue("GUILDBOSS.RANKING_UNIT", ranked ? ZUtil::commaNotation(rank) : std::string("-")));
    _guildBossGradeText->setText(
        Locale::getValue("RANKING.GUILD_BOSS_GRADE_TEXT", ZUtil::commaNotation(monster ? monster->grade : 1)));
    _guildBossPurifyText->setText(
        Locale::getValue("RANKING.GUILD_BOSS_PURIFY_TEXT", ZUtil::commaNotation(monster ? monster->purify_count : 0)));
}

// ---- SlotGuildMemberLobbyState

ParamRef SlotGuildMemberLobbyState::MakeParam(int id, Action cb) {
    // The callback is optional. An empty one is stored as an explicit null, which OnActivate reads
    // back through nullable, and the click handler tests it before calling.
    auto p = ::makeParam();
    p->set("id", id);
    if (cb)
        p->set("cb", std::move(cb));
    else
        p->setNull("cb");
    return p;
}

void SlotGuildMemberLobbyState::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Registered once per row object. It reads _cb and _id at the moment of the click, so a row
    // reused for another state reports the state it shows now.
    _thisBtn->onClick.add(*this, [this] {
        if (_cb) _cb(idx, _id);
    });
}

void SlotGuildMemberLobbyState::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _id = param.get<int>("id");
    _cb = param.nullable<Action>("cb");
    auto icon = GuildDataSet::GetLobbyStateEmoji(_id);
    // The icon is looked up by name and may not be found. The emoji object is then hidden, so a
    // reused row does not show an empty picture or the one before.
    auto sprite = engine::Sprites::tryFind(icon.name);
    _emoji->setSprite(sprite);
    _emoji->gameObject().setActive(sprite != nullptr);
    _nameText->setText(GuildDataSet::GetLobbyStateName(_id));
    // Marks the state stored on the player's guild record. It is separate from the selection mark
    // set by BuildIsSelect, which follows taps that have not been confirmed yet.
    auto mine = GuildDataSet::getPlayerGuild();
    _equipObj->setActive(mine && mine->lobby_state_id == _id);
}

void SlotGuildMemberLobbyState::BuildIsSelect(bool isSelect) { _selectObj->setActive(isSelect); }

// ---- PopupGuildMemberLobbyState

void PopupGuildMemberLobbyState::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    // Fills one visible row. The isInit check keeps OnCreate to a single run per row object;
    // running it on every fill would add another click listener each time, and one tap would then
    // report several times.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotGuildMemberLobbyState>();
        if (!slot) return;
        if (!slot->isInit) slot->OnCreate();
        auto& p = *_rows.at(static_cast<size_t>(i));
        // The index is written into the stored param before activation, so the row can hand it
        // back through its callback and OnClickSlot knows which scroll entry to select.
        p.set("idx", i);
        slot->OnActivate(p);
        // Set on each fill, since a reused row may still carry the selection mark of the entry it
        // showed before.
        slot->BuildIsSelect(_scroll->selected() == i);
    };
}

// BuildScroll has to come before BuildInfo: it settles _currentId, and BuildInfo writes the name
// of that state.
void PopupGuildMemberLobbyState::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildSD();
    BuildScroll();
    BuildInfo();
}

void PopupGuildMemberLobbyState::BuildSD() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain) return;
    // The loader shows the preview once its look is in; a look that never comes leaves it hidden.
    _captainSD->gameObject().setActive(false);
    SDManager::loadCaptainAssetUI(&*_captainSD, captain->captainView, captain->captainView->set_skin, "idle_general",
                                  nullptr, true, 0);
}

// Rebuilds the rows and finds the one to select. The player's stored state wins over an earlier
// tap. With rows 1, 2, 3, a tapped 1 and a stored 3, row 1 first sets selected to 0, then row 3
// sets _currentId to 3 and selected to 2. With a tapped 3 and a stored 1, the first row already
// changes _currentId, so the last one no longer matches.
void PopupGuildMemberLobbyState::BuildScroll() {
    _rows.clear();
    auto mine = GuildDataSet::getPlayerGuild();
    int selected = -1;
    for (auto& row : GuildDataSet::GetLobbyStateModelList()) {
        if (mine && mine->lobby_state_id == row->id) _currentId = row->id;
        if (row->id == _currentId) selected = static_cast<int>(_rows.size());
        _rows.push_back(SlotGuildMemberLobbyState::MakeParam(row->id, [this](int i, int id) { OnClickSlot(i, id); }));
    }
    // The selection is set before the build because onFill compares each row with selected(). If
    // no row matches, selected stays -1 and marks nothing, while build is given 0 as its start.
    _scroll->select(selected);
    _scroll->build(static_cast<int>(_rows.size()), std::max(0, selected));
}

void PopupGuildMemberLobbyState::BuildInfo() { _nameText->setText(GuildDataSet::GetLobbyStateName(_currentId)); }

// A tap only previews: it moves the selection, the name and the animation. Nothing is sent until
// the confirm button. The refresh follows select so that the rows are compared with the new index.
void PopupGuildMemberLobbyState::OnClickSlot(int idx, int id) {
    _currentId = id;
    _scroll->select(idx);
    _scroll->refresh();
    BuildInfo();
    BuildSDAnim(id);
}

void PopupGuildMemberLobbyState::BuildSDAnim(int id) {
    // A state without a model or without an animation key leaves the current animation running;
    // the return to idle is still scheduled below.
    auto model = GuildDataSet::GetLobbyStateModel(id);
    if (model && !model->animation_key.empty())
        SDManager::setCaptainSDAnimation(*_captainSD, model->animation_key, false);
    // Each tap starts a new wait: the one an earlier tap left pending is stopped.
    if (_sdAnimCoroutine.valid()) _sdAnimCoroutine.stop();
    auto self = handle<PopupGuildMemberLobbyState>();
    // The return to idle outlives the popup: it runs on the screens' root. It waits as many seconds as the preview's
    // speed, one at normal speed.
    float wait = _captainSD->timeScale;
    // The handle and the wait are parameters of the routine and not captures. A coroutine keeps
    // its parameters in its own frame, but captures live in the lambda object, which is a
    // temporary here and is gone once this statement ends, before the wait does.
    _sdAnimCoroutine =
        UIManager::run([](engine::Handle<PopupGuildMemberLobbyState> self, float wait) -> engine::Routine {
            co_await foundation::GameTimeManager::WaitForSeconds(wait);
            // If the popup was destroyed during the wait, tryGet gives null and the routine ends
            // without touching the preview.
            if (auto* popup = self.tryGet()) popup->PlayIdleAnim();
        }(self, wait));
}

void PopupGuildMemberLobbyState::PlayIdleAnim() { SDManager::setCaptainSDAnimation(*_captainSD, "idle", true); }

void PopupGuildMemberLobbyState::OnClickConfirmBtn() {
    auto mine = GuildDataSet::getPlayerGuild();
    // Confirming the state that is already stored sends no request and shows no toast.
    if (mine && mine->lobby_state_id == _currentId) return;
    auto self = handle<PopupGuildMemberLobbyState>();
    GuildLogic::ChangeLobbyState(_currentId, [self] {
        if (auto* popup = self.tryGet()) popup->AfterChangeState();
    });
}

// BuildScroll rereads the player's guild record, so both the equip mark and the selection follow
// the state stored there when the answer arrives, not the last tap.
void PopupGuildMemberLobbyState::AfterChangeState() {
    BuildScroll();
    UIManager::playToast(Locale::get("GUILD.MEMBER_LOBBY_STATE_APPLY"));
}

// ---- SlotGuildMemberList

ParamRef SlotGuildMemberList::MakeParam(const Ref<PlayerGuild>& member, GuildSortType sortType, bool isSystem) {
    auto p = ::makeParam();
    p->set("target_player_guild", member);
    p->set("sort_type", sortType);
    p->set("is_system", isSystem);
    return p;
}

void SlotGuildMemberList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisButton->onClick.add(*this, [this] { OnClickThisBtn(); });
    _manageBtn->onClick.add(*this, [this] { OnClickManageBtn(); });
}

void SlotGuildMemberList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _targetPlayerGuild = param.get<Ref<PlayerGuild>>("target_player_guild");
    _sortType = param.get<GuildSortType>("sort_type");
    _isSystem = param.get<bool>("is_system");
    // The Build methods below dereference the member without a check, so a row without one stops
    // here. The click handlers test the same field for the same reason.
    if (!_targetPlayerGuild) return;
    BuildMemberInfo();
    BuildButton();
    BuildSortValue();
}

void SlotGuildMemberList::BuildMemberInfo() {
    auto& m = *_targetPlayerGuild;
    fillMember(m, *_positionSetting, *memberNameText, *memberLevelText, *_tagText);
    // With false, a load that brings no portrait removes the loading mark and leaves the portrait
    // object hidden. The name card passes true and shows the object in that case too.
    loadPortrait(*_captainSD, *_loadingObj, m.captainView, false);
    lastLoginTimeText->setText(foundation::TimeControl::getPassingTimeStr(m.login_at));
}

void SlotGuildMemberList::OnClickThisBtn() {
    if (_targetPlayerGuild) PopupUserInfo::ShowPlayer(_targetPlayerGuild->player_id);
}

void SlotGuildMemberList::OnClickManageBtn() {
    if (!_targetPlayerGuild) return;
    auto mine = GuildDataSet::getPlayerGuild();
    // A sub-master cannot manage someone who also holds a managing position. The button is still
    // shown on such rows, because BuildButton checks only the player's own rank, so the refusal
    // comes here as a toast.
    if (mine && mine->position == PlayerGuild::MemberPosition::subMaster && _targetPlayerGuild->isManagePosition()) {
        UIManager::playToast(Locale::get("SERVER_lack_guild_authority"));
        return;
    }
    // The sort type goes along so that the row heading the popup shows the same figure as the list
    // it was opened from.
    UIManager::show(UI::Type::GuildMemberManage, PopupGuildMemberManage::MakeParam(_targetPlayerGuild, _sortType));
}

// The button needs all of these: a row outside the popup heading, a member of the player's own
// guild, someone other than the player, and a managing position held by the player. The result is
// written either way, since a reused row may have shown the button for its last member.
void SlotGuildMemberList::BuildButton() {
    auto mine = GuildDataSet::getPlayerGuild();
    bool show = !_isSystem && mine && _targetPlayerGuild->guild_id == mine->guild_id &&
                _targetPlayerGuild->player_id != mine->player_id && mine->isManagePosition();
    _manageBtn->gameObject().setActive(show);
}

// One of two boxes is shown. The Stage sort uses the stage box; the others share the fame box,
// which holds the total contribution for the Contribution sort and the monthly fame for the rest.
// Sorting by Login or Level therefore still shows monthly fame.
void SlotGuildMemberList::BuildSortValue() {
    auto& m = *_targetPlayerGuild;
    bool stage = _sortType == GuildSortType::Stage;
    _stageObj->setActive(stage);
    _fameObj->setActive(!stage);
    if (stage)
        _stageText->setText(Locale::getValue("GUILD.MAX_STAGE", ZUtil::commaNotation(m.max_stage)));
    else if (_sortType == GuildSortType::Contribution)
        _fameText->setText(Locale::getValue("GUILD.TOTAL_CONTRIBUTION", ZUtil::commaNotation(m.totalContribution())));
    else
        _fameText->setText("<sprite name=icon_resultitem_502_s>\n" + ZUtil::commaNotation(m.month_fame));
}

// ---- SlotGuildMemberName

ParamRef SlotGuildMemberName::MakeParam(const Ref<PlayerGuild>& member) {
    auto p = ::makeParam();
    p->set("target_player_guild", member);
    return p;
}

void SlotGuildMemberName::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisButton->onClick.add(*this, [this] {
        if (_targetPlayerGuild) PopupUserInfo::ShowPlayer(_targetPlayerGuild->player_id);
    });
}

void SlotGuildMemberName::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _targetPlayerGuild = param.get<Ref<PlayerGuild>>("target_player_guild");
    if (!_targetPlayerGuild) return;
    fillMember(*_targetPlayerGuild, *_positionSetting, *memberNameText, *memberLevelText, *_tagText);
    loadPortrait(*_captainSD, *_loadingObj, _targetPlayerGuild->captainView, true);
}

// ---- SlotGuildApplicationList

ParamRef SlotGuildApplicationList::makeParam(const Ref<GuildRequestMsg>& request) {
    auto p = ::makeParam();
    p->set("guild_request", request);
    return p;
}

// Shared by the request tab of the member page and the application popup, so both fill their rows
// the same way. A row object without the slot component is left as it is.
void SlotGuildApplicationList::FillRow(engine::GameObject& row, const Ref<GuildRequestMsg>& request) {
    auto* slot = row.getComponent<SlotGuildApplicationList>();
    if (!slot) return;
    if (!slot->isInit) slot->OnCreate();
    slot->OnActivate(*makeParam(request));
}

void SlotGuildApplicationList::OnCreate() {
    CustomSlotInterface::OnCreate();
    infoButton->onClick.add(*this, [this] {
        if (_guildRequest) PopupUserInfo::ShowPlayer(_guildRequest->player_id);
    });
    // Accepting or rejecting does not change the row itself. The lists that hold such rows are
    // rebuilt when guild_reject_or_okay is sent.
    approvalButton->onClick.add(*this, [this] {
        if (_guildRequest) GuildLogic::accept(_guildRequest->id);
    });
    rejectButton->onClick.add(*this, [this] {
        if (_guildRequest) GuildLogic::reject(_guildRequest->id);
    });
}

void SlotGuildApplicationList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _guildRequest = param.get<Ref<GuildRequestMsg>>("guild_request");
    if (!_guildRequest) return;
    auto& r = *_guildRequest;
    SDManager::loadCaptainAssetUI(&*_captainSD, r.captainView, "");
    memberNameText->setText(GuildScreenUtil::Name(r.player_name));
    memberLevelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(r.player_level)));
    _tagText->setText(PlayerDataSet::GetTagName(r.tag));
}

// ---- PanelGuildMember

void PanelGuildMember::OnCreate() {
    _memberToggle->onValueChanged.add(*this, [this](bool on) { OnChangeMemberToggle(on); });
    _requestToggle->onValueChanged.add(*this, [this](bool on) { BuildRequest(on); });
    _disbandmentBtn->onClick.add(*this, [this] { onClickBreak(); });
    _sortBtn->onClick.add(
        *this, [this] { UIManager::show(UI::Type::GuildSorting, PopupGuildSortingOption::MakeParam(_sortType)); });
    // The new value is ignored because BuildMemberList reads the toggle itself. While the request
    // tab is open nothing is rebuilt; going back to the members builds the list with the direction
    // set by then.
    _sortToggle->onValueChanged.add(*this, [this](bool) {
        if (_memberToggle->isOn()) BuildMemberList();
    });
    _slotMemberPool.Init(*_memberScroll, *_memberTempSlot, 3);
    _memberScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotGuildMemberList>();
        if (!slot) return;
        if (!slot->isInit) slot->OnCreate();
        // The index is valid only while the scroll's row count matches _members, so a change to
        // _members has to be followed by a build, as BuildMemberList does.
        slot->OnActivate(*SlotGuildMemberList::MakeParam(_members.at(static_cast<size_t>(i)), _sortType, false));
    };
    _slotRequestPool.Init(*_requestScroll, *_requestTempSlot, 3);
    _requestScroll->onFill = [this](engine::GameObject& row, int i) {
        SlotGuildApplicationList::FillRow(row, _requests.at(static_cast<size_t>(i)));
    };
}

void PanelGuildMember::OnActivate() {
    GuildPanel::OnActivate();
    curGuild = GuildDataSet::getGuild();
    _sortType = SortType::Login;
    BuildManage();
    // Written at once: the sub-tab chosen below may redraw only the list.
    BuildMemberCount();
    // The flag keeps the subscriptions to one set even if the page is activated twice in a row;
    // OnDeactivate clears it after removing them.
    if (!_subscribed) {
        MM::sub(MMKey::guild_build_member, this, &PanelGuildMember::afterMemberInfochange);
        MM::sub(MMKey::guild_sort_change, this, &PanelGuildMember::AfterChangeSortOption);
        MM::sub(MMKey::guild_reject_or_okay, this, &PanelGuildMember::BuildRequestList);
        _subscribed = true;
    }
    // The sub-tab is chosen at the end of the frame the tab opened in, so that the tabs' toggles have settled first;
    // the wait runs on the game root.
    startup::GameMain::run([](engine::Handle<PanelGuildMember> self) -> engine::Routine {
        co_await engine::endOfFrame();
        // The page may be destroyed before the frame ends, so it is looked up again through its
        // handle.
        if (auto* panel = self.tryGet()) panel->SelectMemberTab();
    }(handle<PanelGuildMember>()));
}

void PanelGuildMember::SelectMemberTab() {
    // Every opening starts on the member list by last login, newest first.
    if (_memberToggle->isOn()) {
        // Switching the sort toggle off already redraws the list through its listener, so
        // BuildMember is called only when the toggle was off to begin with. This way the list is
        // built once.
        if (_sortToggle->isOn())
            _sortToggle->setOn(false);
        else
            BuildMember();
    } else {
        // The sort direction is reset first. The member toggle is still off at this point, so the
        // sort listener builds nothing; switching the member toggle on then builds the list once,
        // in the right direction.
        if (_sortToggle->isOn()) _sortToggle->setOn(false);
        _memberToggle->setOn(true);
    }
    // Set directly as well, because a member toggle that was already on does not change above, so
    // its listener does not set the scroll's visibility.
    _memberScroll->gameObject().setActive(_memberToggle->isOn());
    _requestScroll->gameObject().setActive(!_memberToggle->isOn());
}

void PanelGuildMember::OnDeactivate() {
    GuildPanel::OnDeactivate();
    if (!_subscribed) return;
    MM::unsub(MMKey::guild_build_member, this, &PanelGuildMember::afterMemberInfochange);
    MM::unsub(MMKey::guild_sort_change, this, &PanelGuildMember::AfterChangeSortOption);
    MM::unsub(MMKey::guild_reject_or_okay, this, &PanelGuildMember::BuildRequestList);
    _subscribed = false;
}

void PanelGuildMember::OnChangeMemberToggle(bool on) {
    _memberScroll->gameObject().setActive(on);
    if (on) BuildMember();
}

// Leaving the request tab also hides the empty-list text, which would otherwise stay over the
// member list.
void PanelGuildMember::BuildRequest(bool on) {
    _requestScroll->gameObject().setActive(on);
    if (on)
        BuildRequestList();
    else
        _noneTextObj->setActive(false);
}

// The request tab and its line need a managing position, the disband button needs the master, and
// the new-request mark needs both a managing position and at least one waiting request.
void PanelGuildMember::BuildManage() {
    auto mine = GuildDataSet::getPlayerGuild();
    bool manager = mine && mine->isManagePosition();
    _requestToggle->gameObject().setActive(manager);
    _lineObj->setActive(manager);
    _disbandmentBtn->gameObject().setActive(mine && mine->position == PlayerGuild::MemberPosition::master);
    _newRequestObj->setActive(manager && !GuildDataSet::getRequestList().empty());
}

void PanelGuildMember::BuildMemberCount() {
    auto guild = GuildDataSet::getGuild();
    _curMemberText->setText(Locale::getValue("GUILD.MEMBER_COUNT", ZUtil::commaNotation(guild ? guild->member : 0),
                                             ZUtil::commaNotation(guild ? guild->max_member : 0)));
}

void PanelGuildMember::BuildMember() {
    BuildMemberCount();
    BuildMemberList();
}

std::vector<Ref<PlayerGuild>> PanelGuildMember::SortedMembers(SortType sortType, bool ascending) {
    // The member list may be absent, which counts as empty. The player's own record is fetched
    // separately and added last, so among equal keys the player comes after the others.
    std::vector<Ref<PlayerGuild>> list = GuildDataSet::getGuildMemberList().value_or(std::vector<Ref<PlayerGuild>>{});
    if (auto mine = GuildDataSet::getPlayerGuild()) list.push_back(mine);
    // Turns each sort type into one number, so a single comparison serves them all. A value
    // outside the enum matches no case and falls through to the member's position.
    auto key = [sortType](const PlayerGuild& m) -> int64_t {
        switch (sortType) {
            case SortType::Login:
                return m.login_at;
            case SortType::Level:
                return m.player_level;
            case SortType::Fame:
                return m.month_fame;
            case SortType::Stage:
                return m.max_stage;
            case SortType::Contribution:
                return m.totalContribution();
        }
        return static_cast<int64_t>(m.position);
    };
    // An unknown sort type is sorted upward by position whatever the caller asks for, because
    // reversing applies only to the defined sort types.
    bool known = engine::enumDefined<SortType>(static_cast<long long>(sortType));
    bool up = ascending || !known;
    // The sort is stable and both comparisons are strict, so members with equal keys keep their
    // order in either direction. Levels 10, 30, 10 become 30, 10, 10 when descending, with the two
    // tens as they were.
    stableSort(list, [&](const Ref<PlayerGuild>& a, const Ref<PlayerGuild>& b) {
        return up ? key(*a) < key(*b) : key(*a) > key(*b);
    });
    return list;
}

void PanelGuildMember::BuildMemberList() {
    _members = SortedMembers(_sortType, _sortToggle->isOn());
    // The text keys count from 1 and the enum value is raised by one to match, so value 0 reads
    // GUILD.SORT_1. Reordering the enum would shift the texts.
    _sortText->setText(Locale::get(fmt::format("GUILD.SORT_{}", static_cast<int>(_sortType) + 1)));
    _memberScroll->build(static_cast<int>(_members.size()));
}

void PanelGuildMember::BuildRequestList() {
    _requests = GuildDataSet::getRequestList();
    // The empty-list text stands beside both lists, so it shows only with the request list: an accept or a reject
    // answered after the player went back to the members would otherwise write "no requests" over them.
    _noneTextObj->setActive(_requests.empty() && _requestToggle->isOn());
    _requestScroll->build(static_cast<int>(_requests.size()));
}

// The cast to a pointer gives null if the argument holds another type, and the match must be
// exact: an int is not taken for a SortType. With no usable argument the current sort stays and
// the list is just redrawn.
void PanelGuildMember::AfterChangeSortOption(const std::vector<std::any>& args) {
    if (!args.empty())
        if (auto* type = std::any_cast<SortType>(&args[0])) _sortType = *type;
    BuildMemberList();
}

// The player's own position may have changed too, so the manager controls are updated whichever
// tab is open. The member list is built only when visible; otherwise OnChangeMemberToggle builds
// it on return.
void PanelGuildMember::afterMemberInfochange() {
    BuildManage();
    if (_memberToggle->isOn()) BuildMember();
}

void PanelGuildMember::onClickBreak() {
    std::string message =
        Locale::get("GUILD.GUILD_BREAK",
                    "정말 길드를 해산하시겠습니까?\n\n길드 해산 시 12시간 동안 부서 가입 및 창설이 불가능하고, 현재 "
                    "부서의 시즌 보상을 받을 수 없습니다. 부서 재가입 후 24시간 동안은 길드 활동에 참여할 "
                    "수 없습니다.");
    // The guild is disbanded only from the callback handed to this popup, never by the button
    // itself.
    UIManager::show(UI::Type::GuildCommon1,
                    PopupGuildCommon1::makeParam(1, message, [] { GuildLogic::breakGuild(nullptr); }, std::nullopt));
}

// ---- PopupGuildMemberManage

ParamRef PopupGuildMemberManage::MakeParam(const Ref<PlayerGuild>& member, GuildSortType sortType) {
    auto p = ::makeParam();
    p->set("target_player_guild", member);
    p->set("sort_type", sortType);
    return p;
}

void PopupGuildMemberManage::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // The member's row heads the popup as a picture of whom it manages: it is not set up as a list row, so it opens
    // no profile, and its buttons go rather than stay buttons that do nothing (the row, built as a system row, never
    // shows its manage button here).
    _slotGuildMemberList->_thisButton->gameObject().setActive(false);
    _slotGuildMemberList->_manageBtn->gameObject().setActive(false);
    // One button does both jobs: it promotes a plain member and demotes a sub-master, and for
    // other positions it does nothing. The position is read at the click, so it follows the record
    // last fetched by AfterManageMember.
    _promoteBtn->onClick.add(*this, [this] {
        if (!_targetPlayerGuild) return;
        int id = _targetPlayerGuild->player_id;
        switch (_targetPlayerGuild->position) {
            case PlayerGuild::MemberPosition::member:
                GuildLogic::promoteUser(id, [] { UIManager::playToast(Locale::get("GUILD.MEMBER_PROMOTE")); });
                break;
            case PlayerGuild::MemberPosition::subMaster:
                foundation::SoundManager::playClickSound(foundation::SoundClickType::Button);
                GuildLogic::demoteUser(id, [] { UIManager::playToast(Locale::get("GUILD.MEMBER_DEMOTE")); });
                break;
            default:
                break;
        }
    });
    // The yes/no popup and the request both take time, and this popup may be gone before they
    // finish. The handle lets it be hidden if it still exists, while the toast is shown either
    // way.
    auto self = handle<PopupGuildMemberManage>();
    _deportBtn->onClick.add(*this, [this, self] {
        if (!_targetPlayerGuild) return;
        // The id is taken at the click and carried through the question, so the request goes to
        // the member the player was asked about even if the target record is replaced meanwhile.
        int id = _targetPlayerGuild->player_id;
        UIManager::showYesnoPopup(Locale::get("GUILD.EXPEL_REALLY"), [id, self] {
            GuildLogic::deportUser(id, [self] {
                if (auto* popup = self.tryGet()) UIManager::hide(*popup);
                UIManager::playToast(Locale::get("GUILD.DEPORT_OKAY"));
            });
        });
    });
    _successionBtn->onClick.add(*this, [this, self] {
        if (!_targetPlayerGuild) return;
        int id = _targetPlayerGuild->player_id;
        UIManager::showYesnoPopup(
            Locale::getValue("GUILD.QUESTION_DELEGATE_MASTER", GuildScreenUtil::Name(_targetPlayerGuild->player_name)),
            [id, self] {
                GuildLogic::delegateMaster(id, [self] {
                    if (auto* popup = self.tryGet()) UIManager::hide(*popup);
                    UIManager::playToast(Locale::get("GUILD.DELEGATE_MASTER_OKAY"));
                });
            });
    });
}

// The param is read without a null check, so this popup has to be opened with one built by
// MakeParam.
void PopupGuildMemberManage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _targetPlayerGuild = param->get<Ref<PlayerGuild>>("target_player_guild");
    _sortType = param->get<GuildSortType>("sort_type");
    BuildSlot();
    BuildButton();
    MM::sub(MMKey::GuildManageMember, this, &PopupGuildMemberManage::AfterManageMember);
}

void PopupGuildMemberManage::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::GuildManageMember, this, &PopupGuildMemberManage::AfterManageMember);
}

void PopupGuildMemberManage::BuildSlot() {
    _slotGuildMemberList->OnActivate(*SlotGuildMemberList::MakeParam(_targetPlayerGuild, _sortType, true));
}

// Only the master can hand over the guild, so the succession button is hidden for others. The
// other button's label follows the target's position: a plain member reads GUILD.PROMOTE, and once
// the refreshed record says sub-master it reads GUILD.DEMOTE.
void PopupGuildMemberManage::BuildButton() {
    auto mine = GuildDataSet::getPlayerGuild();
    _successionBtn->gameObject().setActive(mine && mine->position == PlayerGuild::MemberPosition::master);
    bool sub = _targetPlayerGuild && _targetPlayerGuild->position == PlayerGuild::MemberPosition::subMaster;
    _promoteTxt->setText(Locale::get(sub ? "GUILD.DEMOTE" : "GUILD.PROMOTE"));
}

// Looks the member up again by player id, as the record held here may show the position from
// before the change. The row and the buttons are then redrawn from the result.
void PopupGuildMemberManage::AfterManageMember() {
    if (!_targetPlayerGuild) return;
    // A member gone from the guild's list while the popup is open (deported by another manager) would leave no one
    // to draw or act on: the popup keeps the row it has until it closes.
    if (auto again = GuildDataSet::getGuildMember(_targetPlayerGuild->player_id)) _targetPlayerGuild = again;
    BuildSlot();
    BuildButton();
}

// ---- GuildRequestListSlot

void GuildRequestListSlot::OnCreate() {
    CustomSlotInterface::OnCreate();
    auto& row = gameObject();
    // The views are found by path inside the row and kept as handles. Each use goes through
    // tryGet, so a label or button that is not there is skipped while the rest of the row still
    // works.
    _nameText = GuildScreenUtil::ViewAt<engine::Label>(row, NAME_PATH, "GuildRequestListSlot");
    _levelText = GuildScreenUtil::ViewAt<engine::Label>(row, LEVEL_PATH, "GuildRequestListSlot");
    _timeText = GuildScreenUtil::ViewAt<engine::Label>(row, TIME_PATH, "GuildRequestListSlot");
    _acceptBtn = GuildScreenUtil::ViewAt<engine::Button>(row, ACCEPT_PATH, "GuildRequestListSlot");
    _rejectBtn = GuildScreenUtil::ViewAt<engine::Button>(row, REJECT_PATH, "GuildRequestListSlot");
    if (auto* b = _acceptBtn.tryGet())
        b->onClick.add(*this, [this] {
            if (reqMsg) GuildLogic::accept(reqMsg->id);
        });
    if (auto* b = _rejectBtn.tryGet())
        b->onClick.add(*this, [this] {
            if (reqMsg) GuildLogic::reject(reqMsg->id);
        });
}

// This row takes its request directly and not through a param. A null request is stored before
// returning, which makes both buttons do nothing, since their handlers test reqMsg.
void GuildRequestListSlot::build(const Ref<GuildRequestMsg>& request) {
    reqMsg = request;
    if (!reqMsg) return;
    if (auto* l = _levelText.tryGet()) l->setText("Lv." + std::to_string(reqMsg->player_level));
    if (auto* l = _nameText.tryGet()) l->setText(GuildScreenUtil::Name(reqMsg->player_name));
    if (auto* l = _timeText.tryGet()) l->setText(foundation::TimeControl::getGuildReqTimeToStr(reqMsg->send_at));
}

void GuildRequestListSlot::onDestroy() {
    // The listeners were added with this slot as owner. The cast selects the slot's
    // engine::Lifetime base, whose address can differ from that of the slot itself when a class
    // has several bases.
    if (auto* b = _acceptBtn.tryGet()) b->onClick.removeOwner(static_cast<const engine::Lifetime*>(this));
    if (auto* b = _rejectBtn.tryGet()) b->onClick.removeOwner(static_cast<const engine::Lifetime*>(this));
}

// ---- PopupGuildApplication

void PopupGuildApplication::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _applicationSlotPool.Init(*_applicationScroll, *_applicationSlot, 10);
    _applicationScroll->onFill = [this](engine::GameObject& row, int i) {
        SlotGuildApplicationList::FillRow(row, _requests.at(static_cast<size_t>(i)));
    };
}

void PopupGuildApplication::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildList();
    // The subscription lasts only while the popup is open, so an application answered while it is
    // closed is picked up by the BuildList at the next opening.
    MM::sub(MMKey::guild_reject_or_okay, this, &PopupGuildApplication::BuildList);
}

void PopupGuildApplication::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::guild_reject_or_okay, this, &PopupGuildApplication::BuildList);
}

void PopupGuildApplication::BuildList() {
    // The stored list and the row count are renewed together, because onFill uses the row number
    // as an index into _requests.
    _requests = GuildDataSet::getRequestList();
    _applicationScroll->build(static_cast<int>(_requests.size()));
}

// ---- GuildRequestSlot

ParamRef GuildRequestSlot::makeParam(const Ref<GuildRequestMsg>& request) {
    auto p = ::makeParam();
    p->set("guild_request", request);
    return p;
}

void GuildRequestSlot::OnCreate() {
    CustomSlotInterface::OnCreate();
    btnInfo->onClick.add(*this, [this] {
        if (!_guildRequest) return;
        // The guild's details are requested first, and the popup opens when they arrive. The
        // callback captures nothing from the row, so it does not matter if the row is reused or
        // destroyed in between.
        GuildLogic::guildInfo(
            _guildRequest->guild_id, [](const Ref<Guild>& guild, const GuildLogic::MemberList& members,
                                        const GuildLogic::ResearchList& research) {
                UIManager::show(UI::Type::GuildInfo, PopupGuildInfo::MakeParam(guild, members, research, false));
            });
    });
    btnCancel->onClick.add(*this, [this] {
        if (_guildRequest) GuildLogic::cancelRequest(_guildRequest->id);
    });
    // Created once per row and used without a check in OnActivate, so OnCreate must have run
    // first; the isInit test in the popup's onFill sees to that.
    _objGuildEmblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
}

void GuildRequestSlot::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _guildRequest = param.get<Ref<GuildRequestMsg>>("guild_request");
    if (!_guildRequest) return;
    guildNameText->setText(GuildScreenUtil::Name(_guildRequest->guild_name));
    levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_guildRequest->guild_level)));
    // The emblem objects of the previous request are switched off before the new one is built, or
    // a reused row could show both emblems at once.
    _objGuildEmblemPool->OnDeactiveAllObj();
    _objGuildEmblemPool->Build(_guildRequest->frame_id, _guildRequest->thumb_id);
}

// ---- PopupGuildRequest

void PopupGuildRequest::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _requestSlotPool.Init(*_requestScroll, *_requestSlot, 10);
    _requestScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<GuildRequestSlot>();
        if (!slot) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*GuildRequestSlot::makeParam(_requests.at(static_cast<size_t>(i))));
    };
}

void PopupGuildRequest::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildList();
    // These are the player's own applications to guilds, so the list follows guild_request_update
    // and not guild_reject_or_okay, which refreshes the applications received by the guild.
    MM::sub(MMKey::guild_request_update, this, &PopupGuildRequest::BuildList);
}

void PopupGuildRequest::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::guild_request_update, this, &PopupGuildRequest::BuildList);
}

void PopupGuildRequest::BuildList() {
    _requests = GuildDataSet::getMyRequestList();
    _requestScroll->build(static_cast<int>(_requests.size()));
}

}  // namespace features
