/*
 * Fills the guild detail popup and runs the editors around it. A caller packs the guild, its
 * members and its research into a parameter, onActivate unpacks them into fields, and the Build
 * methods turn the fields into texts and button states. The editors take the player's own guild
 * from GuildDataSet, send a change through GuildLogic and publish GuildInfoChange from the
 * completion callback, upon which an open detail popup takes the guild again and redraws. Click
 * handlers are registered in onCreate, while onActivate resets what belongs to one opening.
 */
#include "features/social/guild/screens/GuildInfoScreens.h"

#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild/screens/PopupGuildCommon.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// ---- SlotGuildMaster

void SlotGuildMaster::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The handler reads _playerGuild at the moment of the tap, so this one registration serves
    // every later build. Before the first build there is no member and a tap does nothing.
    infoButton->onClick.add(*this, [this] {
        if (!_playerGuild) return;
        PopupUserInfo::ShowPlayer(_playerGuild->player_id);
    });
}

// The member is stored ahead of the null check, so a null member also stops the profile tap from
// opening the previous member's page.
void SlotGuildMaster::build(const Ref<PlayerGuild>& member) {
    _playerGuild = member;
    if (!member) return;
    _loadingObj->setActive(true);
    _captainSD->gameObject().setActive(false);
    // The look may arrive after this card is gone, so the callback holds a handle and looks the
    // object up again instead of keeping a pointer to it.
    auto loading = _loadingObj->handle();
    SDManager::loadCaptainAssetUI(&*_captainSD, member->captainView, "", [loading] {
        if (auto* l = loading.tryGet()) l->setActive(false);
    });
    memberNameText->setText(GuildScreenUtil::Name(member->player_name));
    memberLevelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(member->player_level)));
    _tagText->setText(PlayerDataSet::GetTagName(member->tag));
}

// ---- SlotGuildInfoResearch

ParamRef SlotGuildInfoResearch::MakeParam(const Ref<GuildResearch>& research) {
    auto p = ::makeParam();
    p->set("guild_research", research);
    return p;
}

// Runs again for each research that a recycled row takes over, so both fields are replaced before
// anything is drawn. A research whose model is not found leaves the labels untouched.
void SlotGuildInfoResearch::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _guildResearch = param.get<Ref<GuildResearch>>("guild_research");
    _guildResearchModel = _guildResearch ? GuildDataSet::getResearchModel(_guildResearch->research_id) : nullptr;
    if (!_guildResearch || !_guildResearchModel) return;
    auto& research = _guildResearch;
    auto& model = _guildResearchModel;
    _nameText->setText(
        Locale::getValue("GUILD.RESEARCH_NAME_TITLE", model->GetName(), ZUtil::commaNotation(research->level)));
    _descText->setText(model->GetDesc());
    auto level = GuildDataSet::getResearchLevelModel(research->research_id, research->level);
    // A level without a row in the level table is formatted from a default BBNumber, so the effect
    // label is written in either case.
    _effectValueText->setText(model->ValueText(level ? level->value : BBNumber()));
}

// ---- PopupGuildInfo

ParamRef PopupGuildInfo::MakeParam(const Ref<Guild>& guild, const MemberList& members, const ResearchList& research,
                                   bool isRanking) {
    // The keys set here are the ones onActivate reads. is_ranking is read there without a default,
    // so a popup opened with a parameter built by hand has to set it too.
    auto p = ::makeParam();
    p->set("guild", guild);
    p->set("member_list", members);
    p->set("research_list", research);
    p->set("is_ranking", isRanking);
    return p;
}

void PopupGuildInfo::onCreate() {
    UIBase::onCreate();
    // The position is looked up on each tap and not captured here, so a player who loses the
    // manager role while the popup is open can no longer enter the editors through a button still
    // on screen.
    auto manager = [] {
        auto mine = GuildDataSet::getPlayerGuild();
        return mine && mine->isManagePosition();
    };
    _emblemBtn->onClick.add(*this, [manager] {
        if (manager()) UIManager::show(UI::Type::GuildEmblemEdit);
    });
    _infoBtn->onClick.add(*this, [manager] {
        if (manager()) UIManager::show(UI::Type::GuildInfoEdit);
    });
    // Renaming is narrower than the two editors above: a manager who is not the master gets no
    // further than this check.
    _nameChangeBtn->onClick.add(*this, [] {
        auto mine = GuildDataSet::getPlayerGuild();
        if (mine && mine->position == PlayerGuild::MemberPosition::master) UIManager::show(UI::Type::GuildNameChange);
    });
    // Agreeing only starts the leaving. This popup closes when guild_quit_confirm is published,
    // through OnQuit.
    _quitBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::CommonPopup, PopupCommon::makeParam(
                                                   CommonPopupType::YesOrNo, Locale::get("GUILD.GUILD_QUIT"),
                                                   [] { GuildLogic::leaveGuild(); }, nullptr));
    });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _infoToggle->onValueChanged.add(*this, [this](bool on) { _infoTab->setActive(on); });
    // The research page goes through OnResearchTab because its list is built when the page opens,
    // not when the popup does.
    _researchToggle->onValueChanged.add(*this, [this](bool on) { OnResearchTab(on); });
    // The list hands over row objects that it reuses. isInit keeps OnCreate to one call for each
    // object, while OnActivate runs for each index shown.
    _researchScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotGuildInfoResearch>();
        if (!slot || !_researchList) return;
        if (!slot->isInit) slot->OnCreate();
        // The index stays below the size that OnResearchTab passed to build, which at() relies on.
        // The temporary parameter lives until the end of this statement, so the row may read it
        // during the call but must not keep a reference to it.
        slot->OnActivate(*SlotGuildInfoResearch::MakeParam(_researchList->at(static_cast<size_t>(i))));
    };
    _emblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
    // The master's card is a slot inside this popup and gets its OnCreate from here, once, which
    // registers its profile tap.
    _guildMasterInfo->OnCreate();
}

// The fields are filled before the Build calls, which read nothing from the parameter themselves.
// The three subscriptions are taken back one by one in onDeactivate, so a key added here needs its
// partner there.
void PopupGuildInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _guild = param->getOr<Ref<Guild>>("guild", nullptr);
    _memberList = param->getOr<MemberList>("member_list", std::nullopt);
    // A research list set to null becomes an absent one before the typed read. OnResearchTab
    // treats absent and empty alike.
    _researchList = param->isNull("research_list") ? std::nullopt : param->get<ResearchList>("research_list");
    isRanking = param->get<bool>("is_ranking");
    BuildEmblem();
    BuildButtons();
    BuildInfo();
    MM::sub(MMKey::GuildInfoChange, this, &PopupGuildInfo::OnInfoChange);
    MM::sub(MMKey::GuildEmblemChange, this, &PopupGuildInfo::OnEmblemChange);
    MM::sub(MMKey::guild_quit_confirm, this, &PopupGuildInfo::OnQuit);
}

void PopupGuildInfo::AfterActivate() {
    UIBase::AfterActivate();
    // Every opening starts on the info page. If the toggle is already on, setOn is skipped and no
    // change event follows, so the next two lines set both pages directly.
    if (!_infoToggle->isOn()) _infoToggle->setOn(true);
    _infoTab->setActive(_infoToggle->isOn());
    _researchTab->setActive(!_infoToggle->isOn());
}

void PopupGuildInfo::onDeactivate() {
    UIBase::onDeactivate();
    _emblemPool->OnDeactiveAllObj();
    MM::unsub(MMKey::GuildInfoChange, this, &PopupGuildInfo::OnInfoChange);
    MM::unsub(MMKey::GuildEmblemChange, this, &PopupGuildInfo::OnEmblemChange);
    MM::unsub(MMKey::guild_quit_confirm, this, &PopupGuildInfo::OnQuit);
}

void PopupGuildInfo::BuildEmblem() {
    // A look-up that found no guild has nothing to show: the emblem stays hidden.
    _emblemPool->Build(_guild ? _guild->frame_id : 0, _guild ? _guild->thumb_id : 0);
}

void PopupGuildInfo::BuildButtons() {
    auto mine = GuildDataSet::getPlayerGuild();
    // The test for a guild id of 0 keeps a player without a guild from matching a guild whose id
    // is also 0. Since own is true only when mine exists, the lines below may follow the pointer
    // once own holds.
    bool own = _guild && mine && mine->guild_id != 0 && mine->guild_id == _guild->id;
    bool manager = own && mine->isManagePosition();
    // The ranking view hides all four buttons whatever the player's role: a master who opens the
    // own guild there has own and manager true, yet isRanking turns each condition false.
    _emblemBtn->gameObject().setActive(!isRanking && manager);
    _infoBtn->gameObject().setActive(!isRanking && manager);
    _quitBtn->gameObject().setActive(!isRanking && own);
    _nameChangeBtn->gameObject().setActive(!isRanking && own && mine->position == PlayerGuild::MemberPosition::master);
    // The first member in the master position fills the card. Without a member list, or with no
    // master in it, the card is hidden.
    Ref<PlayerGuild> master;
    if (_memberList)
        for (auto& m : *_memberList)
            if (m && m->position == PlayerGuild::MemberPosition::master) {
                master = m;
                break;
            }
    _guildMasterInfo->gameObject().setActive(master != nullptr);
    if (master) _guildMasterInfo->build(master);
}

void PopupGuildInfo::BuildInfo() {
    if (!_guild) {
        _nameText->setText("-");
        _descText->setText("");
        return;
    }
    auto& g = *_guild;
    _nameText->setText(GuildScreenUtil::Name(g.name));
    _descText->setText(GuildScreenUtil::Plain(g.intro));
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(g.level)));
    GuildScreenUtil::BuildExp(*_expSlider, *_sliderText, g);
    _memberCountText->setText(ZUtil::commaNotation(g.member) + " / " + ZUtil::commaNotation(g.max_member));
    _acceptTypeText->setText(GuildDataSet::GetAcceptTypeStr(g.guildAccept));
    // A rank of -1 means that there is none and shows as a dash, while a rank of 12 goes through
    // the text COMMON.RANK_PLACE as "12". The boss rank below follows the same rule.
    _fameRankingText->setText(
        g.fame_rank == -1 ? "-" : Locale::getValue("COMMON.RANK_PLACE", ZUtil::commaNotation(g.fame_rank)));
    auto season = GuildBossDataSet::GetGuildBossSeason();
    _guildBossTitleText->setText(
        Locale::getValue("GUILD.RANKING_GUILDBOSS", season ? ZUtil::commaNotation(season->id) : std::string("-")));
    _guildBossText->setText(
        g.boss_rank == -1 ? "-" : Locale::getValue("COMMON.RANK_PLACE", ZUtil::commaNotation(g.boss_rank)));
}

void PopupGuildInfo::OnResearchTab(bool on) {
    _researchTab->setActive(on);
    if (!on) return;
    // With nothing to list, the empty notice is shown and the list is not built. The other path
    // has to hide the notice again, as an earlier opening may have left it on.
    if (!_researchList || _researchList->empty()) {
        _emptyObj->setActive(true);
        return;
    }
    _emptyObj->setActive(false);
    _researchScroll->build(static_cast<int>(_researchList->size()));
}

void PopupGuildInfo::OnInfoChange() {
    // The guild object may have been replaced by the change, so the player's guild is fetched
    // anew. Emblem and buttons are left as they are.
    _guild = GuildDataSet::getGuild();
    BuildInfo();
}

void PopupGuildInfo::OnEmblemChange() {
    _guild = GuildDataSet::getGuild();
    BuildEmblem();
}

// ---- PopupGuildInfoEdit

void PopupGuildInfoEdit::onCreate() {
    UIBase::onCreate();
    _slotGuildInfo->OnCreate();
    // The popup stays open while the request runs and closes from the callback. The message goes
    // out first, so the detail popup redraws with the new intro and join setting.
    _confirmBtn->onClick.add(*this, [this] {
        GuildLogic::ChangeSettingInfo(_slotGuildInfo->GetDescInputValue(), _slotGuildInfo->Accept, [this] {
            MM::pub(MMKey::GuildInfoChange);
            onBack();
        });
    });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGuildInfoEdit::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _slotGuildInfo->Init();
    _slotGuildInfo->OnActivate(GuildDataSet::getGuild());
}

// ---- PopupGuildNameChange

void PopupGuildNameChange::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    dimBtn->onClick.add(*this, [this] { onBack(); });
    changeBtn->onClick.add(*this, [this] { OnClickChange(); });
    guildNameInput->onValueChanged.add(*this, [this](const std::string& text) { _guildName = text; });
}

void PopupGuildNameChange::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto guild = GuildDataSet::getGuild();
    // The stored text is normally written by the field's change handler. It is cleared by hand
    // because the field is emptied silently, and the current name appears only as the placeholder.
    _guildName.clear();
    guildNameInput->setTextSilently("");
    GuildScreenUtil::SetPlaceholder(*guildNameInput, guild ? guild->name : std::string());
}

// Checks the waiting time first, then an unchanged name, and only then opens the confirmation. The
// request itself is sent from PopupGuildNameConfirm.
void PopupGuildNameChange::OnClickChange() {
    auto guild = GuildDataSet::getGuild();
    if (!guild) return;
    if (!foundation::TimeControl::nowIsAfter(guild->next_name_change_at)) {
        UIManager::show(UI::Type::GuildCommon1,
                        PopupGuildCommon1::makeParam(
                            0, Locale::get("GUILD.NAME_EDIT_DELAY_MSG"), nullptr,
                            Locale::getValue("GUILD.NAME_EDIT_DELAY_TIME",
                                             foundation::TimeControl::getRemainTimeStr(
                                                 foundation::TimeStrType::HH_mm_ss, guild->next_name_change_at))));
        return;
    }
    if (_guildName == guild->name) {
        UIManager::playToast(Locale::get("GUILD.GUILD_NAME_CAN_NOT_USE_SAME", "이전과 동일한 길드이름입니다."));
        return;
    }
    // The confirmation runs this callback after it has closed itself, so onBack here closes the
    // editor, and the detail popup is told to redraw last.
    UIManager::show(UI::Type::GuildNameConfirm, PopupGuildNameConfirm::makeParam(_guildName, [this] {
                        UIManager::playToast(Locale::get("GUILD.NAME_EDIT_SUCCESS", "길드이름을 변경했습니다."));
                        onBack();
                        MM::pub(MMKey::GuildInfoChange);
                    }));
}

// ---- PopupGuildNameConfirm

ParamRef PopupGuildNameConfirm::makeParam(const std::string& changeName, std::function<void()> yesCb) {
    // The leading colons select the free function. Without them the name would resolve to this
    // two-argument member and the call would not compile.
    auto p = ::makeParam();
    if (yesCb)
        p->set("yes_cb", std::move(yesCb));
    else
        p->setNull("yes_cb");
    p->set("change_name", changeName);
    return p;
}

void PopupGuildNameConfirm::onCreate() {
    UIBase::onCreate();
    _cashEnumObj->OnCreate(foundation::ResultItemTarget::Cash, false);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _yesBtn->onClick.add(*this, [this] { OnClickYes(); });
}

void PopupGuildNameConfirm::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _yesCb = param->nullable<std::function<void()>>("yes_cb");
    _changeName = param->text("change_name");
    _nameText->setText(GuildScreenUtil::Name(_changeName));
    auto model = GuildDataSet::getGuildModel();
    // A missing model counts as a price of 0 here and again in OnClickYes, so the price shown and
    // the price checked agree.
    _itemValueText->setText(ZUtil::commaNotation(model ? model->name_change_price : 0));
}

void PopupGuildNameConfirm::OnClickYes() {
    auto guild = GuildDataSet::getGuild();
    auto model = GuildDataSet::getGuildModel();
    // The editor compared the names already, but the guild may have changed while the confirmation
    // was open, so the comparison is made again on the tap.
    if (guild && _changeName == guild->name) {
        UIManager::playToast(Locale::get("GUILD.NAME_SAME_NAME", "이전과 동일한 길드이름입니다."));
        return;
    }
    // Too little cash opens the purchase offer and sends no request. The confirmation stays open
    // behind it.
    if (!PlayerDataSet::isCashEnough(model ? model->name_change_price : 0)) {
        UIManager::showPurchaseInducement();
        return;
    }
    // The reply can come after the popup is gone. With a handle, leave then finds nothing and ends
    // without running the callback.
    auto self = handle<PopupGuildNameConfirm>();
    auto leave = [self] {
        auto* popup = self.tryGet();
        if (!popup) return;
        // The callback is copied out first because onBack closes the popup that owns it. Closing
        // comes before the call, since the callback goes on to close the editor underneath.
        auto cb = popup->_yesCb;
        popup->onBack();
        if (cb) cb();
    };
    // After a failure the guild asked again shows the name the servers hold: a lost or broken reply whose name the
    // servers took leaves the editor as after a change; a name they did not take (a refusal) leaves this
    // confirmation and the editor open as they were.
    GuildLogic::ChangeGuildName(_changeName, leave, [leave, name = _changeName] {
        // The name was copied into this lambda because the popup may no longer exist. If "Lion"
        // was asked for and the guild is now called "Lion", leave runs as after a success; if it
        // still has its old name, nothing closes.
        auto guild = GuildDataSet::getGuild();
        if (guild && guild->name == name) leave();
    });
}

// ---- PopupGuildNoticeChange

void PopupGuildNoticeChange::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { UIManager::hide(*this); });
    dimBtn->onClick.add(*this, [this] { UIManager::hide(*this); });
    changeBtn->onClick.add(*this, [this] { OnClickChange(); });
    noticeInput->onValueChanged.add(*this, [this](const std::string& text) { notice = text; });
}

void PopupGuildNoticeChange::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Cleared together with the field, so a notice typed in an earlier opening cannot be sent by a
    // tap in this one.
    notice.clear();
    noticeInput->setTextSilently("");
    auto guild = GuildDataSet::getGuild();
    GuildScreenUtil::SetPlaceholder(*noticeInput, guild ? guild->notice : std::string());
}

void PopupGuildNoticeChange::OnClickChange() {
    auto guild = GuildDataSet::getGuild();
    if (!guild) return;
    // The comparison is exact, so a difference in a single space counts as a change and is sent.
    if (notice == guild->notice) {
        UIManager::playToast(Locale::get("GUILD.NOTICE_CHANGE_SAME"));
        return;
    }
    GuildLogic::ChangeNotice(notice, [this] {
        MM::pub(MMKey::GuildInfoChange);
        UIManager::playToast(Locale::get("GUILD.NOTICE_CHANGE_SUCCESS"));
        UIManager::hide(*this);
    });
}

}  // namespace features
