/*
 * Takes a player without a guild into one, through recommended guilds, a search, or the two-step
 * creation of a new guild. Both lists draw their guilds with SlotGuildList, whose join or apply
 * button asks for confirmation before calling GuildLogic. After a join, the confirmed result popup
 * publishes guild_join_or_create_confirm; the entry page then closes the popups, reloads the guild
 * and opens the main page, while an open search redraws its rows. Answers that touch a screen go
 * through a handle, because the screen may be gone by then. Screens subscribe in onActivate and
 * must unsubscribe in onDeactivate.
 */
#include "features/social/guild/screens/GuildEntryScreens.h"

#include <random>
#include <set>

#include "engine/scene/Time.h"
#include "engine/text/Markup.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildInfoScreens.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild/screens/PageGuildMain.h"
#include "features/social/guild/screens/PopupGuildCommon.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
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
using foundation::TimeControl;
using foundation::ZUtil;

namespace {
void clickSound() { foundation::SoundManager::playClickSound(foundation::SoundClickType::Button); }
}  // namespace

// ---- UIGuildUtil

void UIGuildUtil::ShowGuildMainUI(GuildMainTab tab) {
    // The main page is shown from the loading callback, so the change of page is left to the
    // loading manager's timing.
    LoadingManager::startLoading(LoadingType::Common,
                                 [tab] { UIManager::show(UI::Type::GuildMain, PageGuildMain::MakeParam(tab), false); });
}

void UIGuildUtil::HideGuildMainUI(std::function<void()> cb) {
    // Kept in state shared by the whole class, since AfterHideGuildMainUI is called without
    // arguments; a later call replaces the callback held here.
    _hideGuildMainUIAction = std::move(cb);
    LoadingManager::startLoading(LoadingType::Common, [] { AfterHideGuildMainUI(); });
}

// Runs the stored callback first, while the loading is still up, then waits half a second before
// ending it, which gives the next screen time to appear. The callback is dropped last; an empty
// one is skipped.
void UIGuildUtil::AfterHideGuildMainUI() {
    if (_hideGuildMainUIAction) _hideGuildMainUIAction();
    UIManager::run([]() -> engine::Routine {
        co_await foundation::GameTimeManager::WaitForSeconds(0.5f);
        LoadingManager::endLoading(LoadingType::Common);
        _hideGuildMainUIAction = nullptr;
    }());
}

// ---- SlotGuildList

ParamRef SlotGuildList::MakeParam(const Ref<Guild>& guild, bool canJoin) {
    // Show receives these values through OnActivate, which reads them by the same names and types;
    // change both sides together.
    auto p = ::makeParam();
    p->set("guild", guild);
    p->set("can_join", canJoin);
    return p;
}

void SlotGuildList::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The flag tells OnClickJoin which way to go: false joins at once, true sends a request that
    // the guild has to answer.
    btnJoin->onClick.add(*this, [this] { OnClickJoin(false); });
    btnApply->onClick.add(*this, [this] { OnClickJoin(true); });
    btnInfo->onClick.add(*this, [this] { OnClickInfo(); });
    btnUnableApply->onClick.add(*this, [] { UIManager::playToast(Locale::get("GUILD.UNABLE_APPLY_GUILD_MSG")); });
    btnApplying->onClick.add(*this, [] { UIManager::playToast(Locale::get("GUILD.APPLYING_GUILD_MSG")); });
    btnReject->onClick.add(*this, [] { UIManager::playToast(Locale::get("GUILD.REJECT_GUILD_MSG")); });
    _objGuildEmblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
}

void SlotGuildList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    Show(param.get<Ref<Guild>>("guild"), param.get<bool>("can_join"));
}

// Common entry for both ways of filling a row: OnActivate with parameters, and the direct calls
// from the entry page and the search popup. The latter do not call OnCreate, so it is done here on
// first use, which also makes the emblem pool needed below.
void SlotGuildList::Show(const Ref<Guild>& guild, bool canJoin) {
    if (!isInit) OnCreate();
    _guild = guild;
    _isCanJoin = canJoin;
    // A row without a guild keeps its old texts, but its join and info taps do nothing because
    // both test _guild.
    if (!guild) return;
    guildNameText->setText(GuildScreenUtil::Name(guild->name));
    levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(guild->level)));
    _fameText->setText(ZUtil::commaNotation(guild->fame));
    // The list shows the start of the introduction; the guild's info shows it whole.
    introText->setText(engine::markup::escapeLine(guild->intro, 80));
    memnumText->setText(ZUtil::commaNotation(guild->member) + "/" + ZUtil::commaNotation(guild->max_member));
    BuildAcceptSetting();
    // The row is reused for other guilds, so the former emblem is returned to the pool before the
    // new one is built.
    _objGuildEmblemPool->OnDeactiveAllObj();
    _objGuildEmblemPool->Build(guild->frame_id, guild->thumb_id);
}

// Picks the entry of acceptSetting to show, so the numbers must match that view's setup: 0 join at
// once, 1 apply, 2 full, 3 request already sent, 4 closed to joining, 6 joining not possible for
// this player. The order matters: a guild with 30 of 30 members gives 2 even if its setting is
// Instant.
int SlotGuildList::AcceptState() const {
    if (!_isCanJoin) return 6;
    if (!_guild) return 6;
    if (_guild->member >= _guild->max_member) return 2;
    switch (_guild->guildAccept) {
        case Guild::GuildAccept::Apply:
            // A request already sent turns the apply state 1 into 3, so the same guild is not
            // offered for a second request.
            return GuildDataSet::isSendRequestGuild(_guild->id) ? 3 : 1;
        case Guild::GuildAccept::Instant:
            return 0;
        default:
            return 4;
    }
}

void SlotGuildList::BuildAcceptSetting() { acceptSetting->active(AcceptState()); }

void SlotGuildList::OnClickJoin(bool apply) {
    if (!_guild) return;
    // The checks run from general to particular: guild content unlocked, then the rejoin delay
    // over. Either one stops the tap before the confirmation popup.
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Guild)) {
        ContentsDataSet::PlayToastContentsUnlock(ContentsType::Guild);
        return;
    }
    auto mine = GuildDataSet::getPlayerGuild();
    int64_t rejoinAt = mine ? mine->rejoin_at : 0;
    // After leaving a guild the player may have to wait until rejoin_at; until then a popup shows
    // the time left and no request goes out. Without a record the time is taken as 0.
    if (!TimeControl::nowIsAfter(rejoinAt)) {
        UIManager::show(
            UI::Type::GuildCommon1,
            PopupGuildCommon1::makeParam(
                0, Locale::get("GUILD.REJOIN_DELAY_MSG"), nullptr,
                Locale::getValue("GUILD.REJOIN_DELAY_TIME",
                                 TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, rejoinAt))));
        return;
    }
    // The id is copied now because the row can be refilled with another guild while the popup is
    // open; the confirmation must act on the guild that was tapped.
    int guildId = _guild->id;
    auto self = handle<SlotGuildList>();
    std::function<void()> confirm;
    std::string message;
    if (apply) {
        message = Locale::get("GUILD.SEND_JOIN_REQUEST_GUILD");
        confirm = [guildId, self] {
            GuildLogic::sendJoinGuild(guildId, [self] {
                // The request has been sent whether or not the row still exists. A living row also
                // redraws its state; otherwise only the message is shown.
                if (auto* s = self.tryGet())
                    s->sendJoinCallback();
                else
                    UIManager::showYesPopup(Locale::get("GUILD.JOIN_GUILD_REQUEST_OKAY"));
            });
        };
    } else {
        // A player with a request pending elsewhere gets a different question before joining at
        // once.
        message = Locale::get(GuildDataSet::isSendRequest() ? "GUILD.JOIN_GUILD_HAVE_REQ" : "GUILD.JOIN_GUILD");
        // The join's follow-up is static and needs no row, so it works even when the list has been
        // rebuilt or closed.
        confirm = [guildId] { GuildLogic::joinGuild(guildId, [] { joinCallback(); }); };
    }
    UIManager::show(
        UI::Type::GuildCommon,
        PopupGuildCommon::makeParam(message, confirm, GuildScreenUtil::Name(_guild->name), std::nullopt, 1, 0, 0));
}

// The message is published when the player confirms the result popup, not when the answer arrives,
// so the change to the main page does not cut the popup off.
void SlotGuildList::joinCallback() {
    UIManager::showYesPopup(Locale::get("GUILD.JOIN_GUILD_OKAY"), [] { MM::pub(MMKey::guild_join_or_create_confirm); });
}

void SlotGuildList::sendJoinCallback() {
    UIManager::showYesPopup(Locale::get("GUILD.JOIN_GUILD_REQUEST_OKAY"));
    // AcceptState asks GuildDataSet again, so an apply button becomes the waiting one as soon as
    // the request is recorded there.
    BuildAcceptSetting();
}

void SlotGuildList::OnClickInfo() {
    if (!_guild) return;
    // The info is fetched anew by id, with members and research, instead of being built from the
    // shorter data of the list row.
    GuildLogic::guildInfo(_guild->id, [](const Ref<Guild>& guild, const GuildLogic::MemberList& members,
                                         const GuildLogic::ResearchList& research) {
        UIManager::show(UI::Type::GuildInfo, PopupGuildInfo::MakeParam(guild, members, research, false));
    });
}

// ---- PageGuildBefore

ParamRef PageGuildBefore::MakeParam(const std::vector<Ref<Guild>>& guildListFromServer) {
    auto p = ::makeParam();
    p->set("guild_list", guildListFromServer);
    return p;
}

void PageGuildBefore::swapGuildList(std::vector<Ref<Guild>>& list) {
    // Needed before the range is made: size() is unsigned, so size() - 1 on an empty list would
    // wrap to a huge index.
    if (list.empty()) return;
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
    for (size_t i = 0; i < list.size(); ++i) std::swap(list[i], list[pick(random)]);
}

void PageGuildBefore::onCreate() {
    UIBase::onCreate();
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        // The index refers to _shown, not to the list as received, so _shown must be complete
        // before the scroll is built. Rows here are offered as joinable, the entry page being for
        // players without a guild.
        if (auto* slot = row.getComponent<SlotGuildList>()) slot->Show(_shown.at(static_cast<size_t>(i)), true);
    };
    refreshBtn->onClick.add(*this, [this] { OnClickRefresh(); });
    createBtn->onClick.add(*this, [this] { OnClickCreate(); });
    searchBtn->onClick.add(*this, [] { UIManager::show(UI::Type::GuildSearch); });
    requestBtn->onClick.add(*this, [] { UIManager::show(UI::Type::GuildRequest); });
    _closeBtn->onClick.add(*this, [this] { UIManager::hide(type); });
}

void PageGuildBefore::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto self = handle<PageGuildBefore>();
    GuildLogic::recommGuildList([self](const GuildLogic::GuildList& list) {
        if (auto* page = self.tryGet()) page->BuildList(list);
    });
    // Paired with the unsub in onDeactivate, so a join confirmed while this page is not active
    // does not make it open the main page.
    MM::sub(MMKey::guild_join_or_create_confirm, this, &PageGuildBefore::loadGuildBoard);
}

void PageGuildBefore::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::guild_join_or_create_confirm, this, &PageGuildBefore::loadGuildBoard);
}

void PageGuildBefore::BuildList(const std::optional<std::vector<Ref<Guild>>>& list) {
    // No answer and an empty answer are treated alike: the empty notice is shown and the method
    // ends before the rows are touched.
    if (!list || list->empty()) {
        empty->setActive(true);
        return;
    }
    empty->setActive(false);
    _shown.clear();
    std::set<int> seen;
    for (auto& guild : *list)
        if (guild && seen.insert(guild->id).second) _shown.push_back(guild);
    _scroll->build(static_cast<int>(_shown.size()));
}

void PageGuildBefore::OnClickRefresh() {
    clickSound();
    // Here true means that a refresh was made and its waiting time still runs; taps in that time
    // make the click sound but ask for no new list.
    if (isRefreshAble) return;
    isRefreshAble = true;
    auto self = handle<PageGuildBefore>();
    GuildLogic::recommGuildList([self](const GuildLogic::GuildList& list) {
        if (auto* page = self.tryGet()) page->BuildList(list);
    });
}

// Counts the wait after a refresh and runs only while the page is active. With curRefreshCount at
// 5, taps are ignored until the frame times add up to 5; then the flag and the timer are both
// reset for the next round.
void PageGuildBefore::update() {
    if (!isRefreshAble || !isActive) return;
    curTimer += engine::Time::deltaTime;
    if (curTimer >= curRefreshCount) {
        isRefreshAble = false;
        curTimer = 0;
    }
}

void PageGuildBefore::OnClickCreate() {
    auto player = PlayerDataSet::getPlayer();
    auto model = GuildDataSet::getGuildModel();
    // The bound is inclusive: with create_req_level 10, a player of level 10 may create and one of
    // level 9 gets the message. Without guild settings the need is 0; without a player record
    // creation is refused.
    int need = model ? model->create_req_level : 0;
    if (player && player->level >= need) {
        UIManager::show(UI::Type::GuildCreate, nullptr, true);
        return;
    }
    UIManager::show(UI::Type::GuildCommon,
                    PopupGuildCommon::makeParam(Locale::getValue("GUILD.CREATE_NOT_ENOUGH_LEVEL", std::to_string(need)),
                                                nullptr, std::nullopt, std::nullopt, 1, 0, 0));
}

// Hides this page and the popups above it, the search among them, then reloads the guild. The main
// page opens from the reload's callback, so it does not start on the data from before the join.
void PageGuildBefore::loadGuildBoard() {
    UIManager::hide(*this);
    UIManager::HideAllPopup();
    GuildLogic::reloadGuild([] { UIGuildUtil::ShowGuildMainUI(GuildMainTab::Lobby); });
}

// ---- PageGuildCreate

void PageGuildCreate::onCreate() {
    UIBase::onCreate();
    // The form and the chooser are not screens of their own, so this page passes its creation on
    // to them; the chooser needs it before BuildEmblem can activate it.
    _slotGuildInfo->OnCreate();
    _slotGuildEmblem->OnCreate();
    _exitBtn->onClick.add(*this, [this] { onBack(); });
    _nextBtn->onClick.add(*this, [this] { OnClickNext(); });
    _createBtn->onClick.add(*this, [this] { OnClickCreate(); });
    _prevBtn->onClick.add(*this, [this] { BuildInfo(); });
    auto model = GuildDataSet::getGuildModel();
    // The price is written once, at creation, as it comes from the settings table; the player's
    // balance changes and is redrawn by BuildCash instead.
    _costText->setText(foundation::ResultItemUtil::getAmountStr(
        foundation::ResultItemTarget::Cash, static_cast<int64_t>(model ? model->create_price : 0), true));
}

void PageGuildCreate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Texts are cleared here, once per opening, and not in BuildInfo, which also serves the back
    // button and must keep what was typed.
    _slotGuildInfo->Init();
    BuildCash();
    BuildInfo();
}

void PageGuildCreate::BuildCash() {
    auto cash = PlayerDataSet::playerCash();
    _playerCashText->setText(ZUtil::commaNotation(cash ? cash->totalCash() : 0));
}

// Hides both steps and stops the chooser even if the emblem step was never reached; the chooser's
// OnDeactivate allows for that.
void PageGuildCreate::onDeactivate() {
    UIBase::onDeactivate();
    _infoObj->setActive(false);
    _emblmeObj->setActive(false);
    _slotGuildEmblem->OnDeactivate();
}

// First step: name, intro and join setting. Coming back to it keeps the texts but puts the join
// setting back to Instant, through the form's OnActivate.
void PageGuildCreate::BuildInfo() {
    _slotGuildInfo->OnActivate();
    _exitBtn->gameObject().setActive(true);
    _nextBtn->gameObject().setActive(true);
    _infoObj->setActive(true);
    _prevBtn->gameObject().setActive(false);
    _createBtn->gameObject().setActive(false);
    _emblmeObj->setActive(false);
}

void PageGuildCreate::BuildEmblem() {
    // The second step starts from frame 1 and picture 1 at each entry, so an emblem chosen before
    // going back is not kept. The chooser is activated before its panel is shown; its frame tab
    // opens once it is visible.
    _slotGuildEmblem->OnActivate(1, 1);
    _prevBtn->gameObject().setActive(true);
    _createBtn->gameObject().setActive(true);
    _emblmeObj->setActive(true);
    _exitBtn->gameObject().setActive(false);
    _nextBtn->gameObject().setActive(false);
    _infoObj->setActive(false);
}

void PageGuildCreate::OnClickNext() {
    const auto& name = _slotGuildInfo->GetNameInputValue();
    const auto& intro = _slotGuildInfo->GetDescInputValue();
    // Empty fields are caught here and answered with the texts of the matching server errors,
    // which saves a request.
    if (name.empty()) {
        UIManager::playToast(Locale::get("SERVER_no_guild_name"));
        return;
    }
    if (intro.empty()) {
        UIManager::playToast(Locale::get("SERVER_no_guild_intro"));
        return;
    }
    auto self = handle<PageGuildCreate>();
    // No emblem has been chosen yet, so the check is sent with 1 and 1, the pair the next step
    // starts from. The step changes only in the callback, so until then the player stays on the
    // form.
    GuildLogic::checkFirstValid(name, intro, 1, 1, _slotGuildInfo->Accept, [self] {
        if (auto* page = self.tryGet()) page->BuildEmblem();
    });
}

void PageGuildCreate::OnClickCreate() {
    auto model = GuildDataSet::getGuildModel();
    // The balance is tested at the tap, against the same price that onCreate printed; a player
    // short of it is led to a purchase and nothing is sent.
    if (!PlayerDataSet::isCashEnough(model ? model->create_price : 0)) {
        UIManager::showPurchaseInducement();
        return;
    }
    auto self = handle<PageGuildCreate>();
    // Sends the final values of both steps. The form is hidden at this point but still holds its
    // texts and join setting.
    GuildLogic::checkValid(
        _slotGuildInfo->GetNameInputValue(), _slotGuildInfo->GetDescInputValue(), _slotGuildEmblem->currentFrameId,
        _slotGuildEmblem->currentThumbId, _slotGuildInfo->Accept,
        [self] {
            if (auto* page = self.tryGet()) UIManager::hide(*page);
        },
        // No guild was made: the page stays on its step with the gems the servers hold.
        [self] {
            if (auto* page = self.tryGet()) page->BuildCash();
        });
}

// ---- PopupGuildSearch

void PopupGuildSearch::onCreate() {
    UIBase::onCreate();
    _searchBtn->onClick.add(*this, [this] { OnClickSearch(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (auto* slot = row.getComponent<SlotGuildList>()) slot->Show(_guildList.at(static_cast<size_t>(i)), _canJoin);
    };
}

void PopupGuildSearch::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _inputField->setTextSilently("");
    // Building with an empty list clears the results of an earlier opening and also sets _canJoin
    // for the present membership.
    BuildScroll(std::vector<Ref<Guild>>{});
    MM::sub(MMKey::guild_join_or_create_confirm, this, &PopupGuildSearch::AfterJoin);
}

void PopupGuildSearch::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::guild_join_or_create_confirm, this, &PopupGuildSearch::AfterJoin);
}

void PopupGuildSearch::OnClickSearch() {
    clickSound();
    const std::string& text = _inputField->text();
    if (text.empty()) {
        UIManager::playToast(Locale::get("GUILD.NO_SEARCH_STR", "검색어를 입력해 주세요"));
        return;
    }
    // The limits are inclusive and count bytes, not letters: in UTF-8 a Hangul syllable takes
    // three, so a word of two syllables counts as 6.
    if (text.size() < MinSearchBytes || text.size() > MaxSearchBytes) {
        UIManager::playToast(Locale::get("SERVER_invalid_search_length"));
        return;
    }
    auto self = handle<PopupGuildSearch>();
    GuildLogic::search(text, [self](const GuildLogic::GuildList& list) {
        if (auto* popup = self.tryGet()) popup->BuildScroll(list);
    });
}

void PopupGuildSearch::BuildScroll(const std::optional<std::vector<Ref<Guild>>>& list) {
    _guildList = list.value_or(std::vector<Ref<Guild>>{});
    auto mine = GuildDataSet::getPlayerGuild();
    // A player already in a guild can search but not join: with _canJoin false every row gets
    // state 6. It must be set before the build, whose fill callback hands it to the rows. A
    // missing membership record counts as being free to join.
    _canJoin = !(mine && mine->guild_id > 0);
    _scroll->build(static_cast<int>(_guildList.size()));
}

// The guilds are the same, but the membership has changed, so the rows are drawn again with a new
// _canJoin. Passing the member is harmless here: converting it to the optional parameter copies it
// before BuildScroll assigns to _guildList.
void PopupGuildSearch::AfterJoin() { BuildScroll(_guildList); }

}  // namespace features
