#include "features/social/chat/screens/PageChat.h"

#include <algorithm>
#include <cctype>
#include "features/social/chat/ChatLanguage.h"

#include "engine/animation/Tween.h"
#include "engine/layout/RectTransform.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

bool blank(const std::string& text) { return ZUtil::isBlank(text); }

/// Rows are as tall as their layout asks, by the kind of each.
float heightOf(engine::GameObject& row) {
    auto* rt = row.getComponent<engine::RectTransform>();
    return rt ? rt->preferredSize(INFINITY).y : 100;
}

/// Where the list stands between its oldest line (0) and its newest (1); a list that fits counts as at the newest.
float endPosition(const engine::RecyclingList& list) {
    float max = list.maxScroll().y;
    return max <= 0 ? 1.f : list.scrollPosition().y / max;
}

void toNewest(engine::RecyclingList& list) { list.setScrollPosition({list.scrollPosition().x, list.maxScroll().y}); }

/// At the end of the frame, once the list has laid its rows out, it shows its newest line.
engine::Routine BuildScrollLast(engine::Handle<engine::RecyclingList> list) {
    co_await engine::endOfFrame();
    if (auto* l = list.tryGet()) toNewest(*l);
}

/// The list's cells are built anew, with the newest line kept at the end the player reads.
void buildList(engine::RecyclingList& list, int count, bool isRefresh, bool isLastPos) {
    if (isRefresh)
        list.refresh(count);
    else
        list.build(count, std::max(0, count - 1));
    if (isLastPos)
        if (auto* root = startup::GameMain::instance)
            root->startRoutine(BuildScrollLast(list.handle<engine::RecyclingList>()));
}

/// Before a player has signed in there is no channel to enter; the tab only shows what it holds.
bool signedIn() { return PlayerDataSet::getPlayer() != nullptr; }

/// What a list of lines does when new lines may have come: a player reading older lines keeps the place and sees
/// the rows refreshed; one at the newest line whose list already holds every line sees nothing change; anyone else
/// sees the list built again at its newest line. `build` is the tab's own build (refresh, at the newest line).
template <class Build>
void onNewLines(const engine::RecyclingList& list, int rowsHeld, int linesNow, Build&& build) {
    float p = endPosition(list);
    if (p <= 0.98f && rowsHeld > std::max(1, list.columns)) return build(true, false);
    if (p > 0.98f && rowsHeld == linesNow) return;
    build(false, true);
}

/// The toast of a send tapped during the cooldown.
void playCooldownToast() { UIManager::playToast(Locale::get("CHAT.CHAT_COOLTIME", "잠시 후에 다시 시도해주세요.")); }

}  // namespace

// ---- what the tabs with lines share

void ChatLinesTab::InitLists(SlotChatTeamwork* teamwork, const std::vector<ChatSlotType>& kinds) {
    if (auto* content = _scroll->content())
        _slotChatPool.Init(
            content->gameObject(),
            {&*_tempSlotChat, &*_tempSlotChatSystem, &*_tempSlotChatNotice, &*_tempSlotChatStamp, teamwork}, kinds);
    float heights[5] = {heightOf(_tempSlotChat->gameObject()), heightOf(_tempSlotChatSystem->gameObject()),
                        teamwork ? heightOf(teamwork->gameObject()) : 100.f,
                        heightOf(_tempSlotChatNotice->gameObject()), heightOf(_tempSlotChatStamp->gameObject())};
    _scroll->rowSize = [this, heights](int i) { return heights[static_cast<size_t>(kindAt(i))]; };
    _scroll->setSource(this);
    _tempStampSlot->gameObject().setActive(false);
    _stampSlotPool = std::make_unique<SlotPool<SlotChatStampSelect>>(*_stampTr, _tempStampSlot->gameObject(), 10);
}

void ChatLinesTab::ClearStampList() {
    for (auto* slot : _stampList) _stampSlotPool->returnObj(*slot);
    _stampList.clear();
}

void ChatLinesTab::BuildStamp() {
    ClearStampList();
    auto owned = ChatDataSet::playerChatStamp;
    auto self = handle<ChatLinesTab>();
    for (auto& stamp : ChatDataSet::getChatStampModelList()) {
        if (!stamp->isValid() || !owned || !owned->isHaveStamp(stamp->id)) continue;
        auto* cell = _stampSlotPool->getObj();
        if (!cell) break;
        cell->OnActivate(*SlotChatStampSelect::MakeParam(stamp, [self](const engine::Ref<ChatStampModel>& s) {
            if (auto* tab = self.tryGet()) tab->CallBackStamp(s);
        }));
        _stampList.push_back(cell);
    }
}

engine::GameObject* ChatLinesTab::takeSlotAt(engine::RecyclingList&, int index) {
    auto* slot = _slotChatPool.GetSlot(kindAt(index));
    return slot ? &slot->gameObject() : nullptr;
}

bool ChatLinesTab::fitsSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotChatBase>();
    return s && index >= 0 && index < static_cast<int>(_rows.size()) && kindAt(index) == s->slotType;
}

void ChatLinesTab::returnSlot(engine::GameObject& slot) { _slotChatPool.ReturnSlot(slot.getComponent<SlotChatBase>()); }

void ChatLinesTab::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotChatBase>();
    if (!s || index < 0 || index >= static_cast<int>(_rows.size())) return;
    _rows[static_cast<size_t>(index)]->set("idx", index);
    s->OnActivate(*_rows[static_cast<size_t>(index)]);
}

// ---- the world tab

void PageChatWorld::OnClickBlockListBtn() { UIManager::show(UI::Type::ChatBlockList); }

void PageChatWorld::OnCreate() {
    _blockListBtn->onClick.add(*this, [] { OnClickBlockListBtn(); });
    _manageToggle->onValueChanged.add(*this, [this](bool on) { OnChangeManageToggle(on); });
    _chatBtn->onClick.add(*this, [this] { OnClickChatBtn(); });
    _stampBtn->onClick.add(*this, [this] { OnClickStampBtn(); });
    _stampCloseBtn->onClick.add(*this, [this] { CloseStamp(); });
    InitLists(nullptr, {ChatSlotType::Normal, ChatSlotType::System, ChatSlotType::Notice, ChatSlotType::Stamp});
}

void PageChatWorld::OnActivate() {
    _isManage = false;
    _canChatSend = true;
    // The lines are built first and the tab shown after them; a list still hidden goes to its newest line once it
    // has its size.
    BuildScroll(false, true);
    gameObject().setActive(true);
    if (!isLanguageTab()) _stampObj->setActive(false);
    MM::sub(MMKey::ChatUpdate, this, &PageChatWorld::AfterChatUpdate);
    if (!isLanguageTab()) MM::sub(MMKey::ChatChangeChannel, this, &PageChatWorld::AfterChatUpdate);
    MM::sub(MMKey::ChatBlockUpdate, this, &PageChatWorld::AfterChatBlock);
}

void PageChatWorld::OnDeactivate() {
    gameObject().setActive(false);
    if (_manageToggle->isOn()) _manageToggle->setOn(false);
    if (_chatSendRoutine.valid()) _chatSendRoutine.stop();
    _canChatSend = true;
    if (!isLanguageTab()) _stampObj->setActive(false);
    MM::unsub(MMKey::ChatUpdate, this, &PageChatWorld::AfterChatUpdate);
    MM::unsub(MMKey::ChatChangeChannel, this, &PageChatWorld::AfterChatUpdate);
    MM::unsub(MMKey::ChatBlockUpdate, this, &PageChatWorld::AfterChatBlock);
}

std::vector<ParamRef> PageChatWorld::MakeScrollParamList() const {
    std::vector<ParamRef> rows;
    for (auto& line : lines()) rows.push_back(SlotChatBase::MakeParam(line, _isManage));
    return rows;
}

void PageChatWorld::BuildScroll(bool isRefresh, bool isLastPos) {
    _rows = MakeScrollParamList();
    buildList(*_scroll, static_cast<int>(_rows.size()), isRefresh, isLastPos);
}

void PageChatWorld::AfterChatUpdate() {
    onNewLines(*_scroll, static_cast<int>(_rows.size()), static_cast<int>(lines().size()),
               [this](bool refresh, bool last) { BuildScroll(refresh, last); });
}

void PageChatWorld::AfterChatBlock() {
    _scroll->build(0);
    BuildScroll(false, true);
}

void PageChatWorld::OnChangeManageToggle(bool on) {
    _isManage = on;
    BuildScroll(true, false);
}

void PageChatWorld::OnClickChatBtn() {
    if (!_canChatSend) return playCooldownToast();
    const std::string& text = _inputField->text();
    if (text.empty() || blank(text)) return;
    send(text);
}

void PageChatWorld::send(const std::string& text) {
    auto self = handle<PageChatWorld>();
    ChatLogic::sendAllChat(ChatDataSet::curChatChannel, text, [self] {
        if (auto* tab = self.tryGet()) tab->AfterSendChat();
    });
}

void PageChatWorld::sendStamp(int stampId) {
    auto self = handle<PageChatWorld>();
    ChatLogic::sendAllChatStamp(ChatDataSet::curChatChannel, stampId, [self] {
        if (auto* tab = self.tryGet()) tab->AfterSendChatStamp();
    });
}

void PageChatWorld::AfterSendChat() {
    BuildScroll(false, true);
    _inputField->setText("");
    _chatSendRoutine = startRoutine(ChatSendEnumerator());
}

engine::Routine PageChatWorld::ChatSendEnumerator() {
    _canChatSend = false;
    co_await engine::seconds(ChatDataSet::CHAT_SEND_DELAY_TIME);
    _canChatSend = true;
}

void PageChatWorld::OnClickStampBtn() {
    BuildStamp();
    _stampObj->setActive(true);
    BuildScroll(false, true);
}

void PageChatWorld::CallBackStamp(const engine::Ref<ChatStampModel>& stamp) {
    if (!stamp) return;
    if (!_canChatSend) return playCooldownToast();
    sendStamp(stamp->id);
}

void PageChatWorld::AfterSendChatStamp() {
    _stampObj->setActive(false);
    BuildScroll(false, true);
    _chatSendRoutine = startRoutine(ChatSendEnumerator());
}

void PageChatWorld::CloseStamp() {
    _stampObj->setActive(false);
    BuildScroll(false, true);
}

ChatSlotType PageChatWorld::kindAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_rows.size())) return ChatSlotType::Normal;
    auto line = _rows[static_cast<size_t>(index)]->getOr<ChatBoardRef>("chat_board", nullptr);
    return line ? SlotChatBase::GetSlotType(*line) : ChatSlotType::Normal;
}

void PageChatLanguage::send(const std::string& text) {
    auto self = handle<PageChatLanguage>();
    ChatLogic::sendLanguageChat(text, [self] {
        if (auto* tab = self.tryGet()) tab->AfterSendChat();
    });
}

void PageChatLanguage::sendStamp(int stampId) {
    auto self = handle<PageChatLanguage>();
    ChatLogic::sendLanguageChatStamp(stampId, [self] {
        if (auto* tab = self.tryGet()) tab->AfterSendChatStamp();
    });
}

// ---- the guild tab

void PageChatGuild::OnCreate(ChatPageType pageType) {
    _pageType = pageType;
    _chatBtn->onClick.add(*this, [this] { OnClickChatBtn(); });
    _stampBtn->onClick.add(*this, [this] { OnClickStampBtn(); });
    _stampCloseBtn->onClick.add(*this, [this] { CloseStamp(); });
    InitLists(&*_tempSlotChatTeamwork, {ChatSlotType::Normal, ChatSlotType::System, ChatSlotType::Notice,
                                        ChatSlotType::Teamwork, ChatSlotType::Stamp});
    _refreshTimer.setCompleteCallback([this] { OnCompleteRefreshTimer(); });
}

void PageChatGuild::OnActivate() {
    // Unlike the world tab's, the guild's stamps stay as the player left them.
    _canChatStampSend = true;
    LoadChat();
    gameObject().setActive(true);
}

void PageChatGuild::OnDeactivate() {
    gameObject().setActive(false);
    _refreshTimer.tickOff();
}

void PageChatGuild::LoadChat() {
    // Before the sign-in there is no guild to ask: the tab shows what the guild data holds.
    auto mine = GuildDataSet::getPlayerGuild();
    if (!signedIn() || !mine || mine->guild_id <= 0) {
        BuildScroll(false, true);
        return;
    }
    auto self = handle<PageChatGuild>();
    ChatLogic::getGuildChatList(
        [self] {
            if (auto* tab = self.tryGet()) tab->AfterLoadChat();
        },
        false, true);
}

void PageChatGuild::AfterLoadChat() {
    BuildScroll(false, true);
    BuildTimer();
}

void PageChatGuild::BuildTimer() {
    _refreshTimer.setCount(static_cast<int>(ChatDataSet::ChatRefreshTime));
    _refreshTimer.tickOn();
}

void PageChatGuild::OnCompleteRefreshTimer() {
    auto self = handle<PageChatGuild>();
    ChatLogic::getGuildChatList(
        [self] {
            if (auto* tab = self.tryGet()) tab->AfterGetGuildChatList();
        },
        false, false);
}

void PageChatGuild::AfterGetGuildChatList() {
    if (!gameObject().activeSelf()) return;
    int lines = static_cast<int>(GuildDataSet::getGuildBoardList().size());
    onNewLines(*_scroll, static_cast<int>(_rows.size()), lines,
               [this](bool refresh, bool last) { BuildScroll(refresh, last); });
}

std::vector<ParamRef> PageChatGuild::MakeScrollParamList() const {
    std::vector<ParamRef> rows;
    for (auto& line : GuildDataSet::getGuildBoardList()) {
        // A teamwork that is over or full is no longer offered.
        if (line->action_type == GuildBoard::ActionType::Teamwork && !line->isViewTeamwork()) continue;
        rows.push_back(SlotChatBase::MakeParam(line, _pageType));
    }
    return rows;
}

void PageChatGuild::BuildScroll(bool isRefresh, bool isLastPos) {
    _rows = MakeScrollParamList();
    buildList(*_scroll, static_cast<int>(_rows.size()), isRefresh, isLastPos);
}

void PageChatGuild::OnClickChatBtn() {
    const std::string& text = _inputField->text();
    if (text.empty() || blank(text)) return;
    auto self = handle<PageChatGuild>();
    ChatLogic::sendGuildChat(text, [self] {
        if (auto* tab = self.tryGet()) tab->AfterSendChat();
    });
}

void PageChatGuild::AfterSendChat() {
    BuildScroll(false, true);
    _inputField->setText("");
}

void PageChatGuild::OnClickStampBtn() {
    BuildStamp();
    _stampObj->setActive(true);
    BuildScroll(false, true);
}

void PageChatGuild::CallBackStamp(const engine::Ref<ChatStampModel>& stamp) {
    // One stamp at a time: a pick while one is on its way sends nothing.
    if (!stamp || !_canChatStampSend) return;
    _canChatStampSend = false;
    auto self = handle<PageChatGuild>();
    ChatLogic::sendGuildChatStamp(stamp->id, [self] {
        if (auto* tab = self.tryGet()) tab->AfterSendChatStamp();
    });
}

void PageChatGuild::AfterSendChatStamp() { CloseStamp(); }

void PageChatGuild::CloseStamp() {
    _stampObj->setActive(false);
    BuildScroll(false, true);
    _canChatStampSend = true;
}

ChatSlotType PageChatGuild::kindAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_rows.size())) return ChatSlotType::Normal;
    auto line = _rows[static_cast<size_t>(index)]->getOr<engine::Ref<GuildBoard>>("guild_board", nullptr);
    return line ? SlotChatBase::GetSlotType(*line) : ChatSlotType::Normal;
}

// ---- the system tab

void PageChatSystem::OnCreate() {
    InitSlots(*_scroll, *_tempChatSystemSlot, 10);
    float h = heightOf(_tempChatSystemSlot->gameObject());
    _scroll->rowSize = [h](int) { return h; };
}

void PageChatSystem::OnActivate() {
    BuildScroll(false, true);
    gameObject().setActive(true);
    MM::sub(MMKey::ChatUpdate, this, &PageChatSystem::AfterChatUpdate);
}

void PageChatSystem::OnDeactivate() {
    gameObject().setActive(false);
    MM::unsub(MMKey::ChatUpdate, this, &PageChatSystem::AfterChatUpdate);
}

void PageChatSystem::BuildScroll(bool isRefresh, bool isLastPos) {
    _params.clear();
    for (auto& line : ChatDataSet::getChatBoardList())
        if (SlotChatBase::GetSlotType(*line) == ChatSlotType::System)
            _params.push_back(SlotChatBase::MakeParam(line, false));
    buildList(*_scroll, static_cast<int>(_params.size()), isRefresh, isLastPos);
}

void PageChatSystem::AfterChatUpdate() { BuildScroll(true, endPosition(*_scroll) >= 1.0f); }

// ---- the page

ParamRef PageChat::MakeParam(ChatType chatType, bool isGuildBoss) {
    auto p = ::makeParam();
    p->set("chatType", chatType);
    p->set("isGuildBoss", isGuildBoss);
    return p;
}

void PageChat::onCreate() {
    UIBase::onCreate();
    _languageToggle->onValueChanged.add(*this, [this](bool on) { OnChangeLanguageToggle(on); });
    _worldToggle->onValueChanged.add(*this, [this](bool on) { OnChangeWorldToggle(on); });
    _guildToggle->onValueChanged.add(*this, [this](bool on) { OnChangeGuildToggle(on); });
    _systemToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSystemToggle(on); });
    _channelBtn->onClick.add(*this, [this] { OnClickChannelChangeBtn(); });
    _communityBtn->onClick.add(*this, [this] { onClickCommunity(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _languageObj->OnCreate();
    _worldObj->OnCreate();
    _guildObj->OnCreate(ChatPageType::Chat);
    _systemObj->OnCreate();
    _languageObj->gameObject().setActive(false);
    _worldObj->gameObject().setActive(false);
    _guildObj->gameObject().setActive(false);
    _systemObj->gameObject().setActive(false);
    startTimer.setCompleteCallback([this] { enableMessage(); });
    endTimer.setCompleteCallback([this] { disableMsg(); });
}

void PageChat::OnChangeLanguageToggle(bool on) { ToggleChannelTab(*_languageObj, true, on); }

void PageChat::OnChangeWorldToggle(bool on) { ToggleChannelTab(*_worldObj, false, on); }

void PageChat::ToggleChannelTab(PageChatWorld& tab, bool isLanguage, bool on) {
    if (!on) {
        tab.OnDeactivate();
        return;
    }
    // Choosing a channel's tab enters that channel first; before the sign-in there is none to enter.
    if (!signedIn()) {
        tab.OnActivate();
        return;
    }
    auto handle = tab.handle<PageChatWorld>();
    ChatLogic::ChangeChannel(ChatDataSet::curChatChannel, isLanguage, [handle] {
        if (auto* t = handle.tryGet()) t->OnActivate();
    });
}

void PageChat::OnChangeGuildToggle(bool on) {
    if (on)
        _guildObj->OnActivate();
    else
        _guildObj->OnDeactivate();
}

void PageChat::OnChangeSystemToggle(bool on) {
    if (on)
        _systemObj->OnActivate();
    else
        _systemObj->OnDeactivate();
}

void PageChat::OnClickChannelChangeBtn() { UIManager::show(UI::Type::ChatChannel); }

void PageChat::enableMessage() { _noticeObj->setActive(true); }

void PageChat::disableMsg() { _noticeObj->setActive(false); }

void PageChat::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    if (param) {
        _chatType = param->getOr<ChatType>("chatType", ChatType::NONE);
        _isGuildBoss = param->getOr<bool>("isGuildBoss", false);
    }
    // No tab asked for (the stage's preview before its first poll names none): the channel's tab, never a page
    // with no tab open.
    if (!param || _chatType == ChatType::NONE)
        _chatType = ChatDataSet::isLanguage ? ChatType::Language : ChatType::World;
    // The notice of an earlier opening does not go on from where it stood.
    RewindMarquee();
    BuildChannel();
    BuildTab();
    BuildCaution();
    ChatDataSet::SetChatPageActive(true);
    MM::sub(MMKey::ChatChangeChannel, this, &PageChat::BuildChannel);
    MM::sub(MMKey::ChatNoticeUpdate, this, &PageChat::BuildNotice);
}

void PageChat::BuildChannel() {
    if (ChatDataSet::isLanguage)
        _channelNumText->setText(Locale::getValue("CHAT.CHANNEL", chatLanguageName()));
    else if (ChatDataSet::curChatChannel != 0)
        _channelNumText->setText(Locale::getValue("CHAT.CHANNEL", ZUtil::commaNotation(ChatDataSet::curChatChannel)));
    else
        _channelNumText->setText(Locale::get("CHAT.CHANNEL_NEWBIE"));
    _channelBtn->gameObject().setActive(!ChatDataSet::isLanguage && !_isGuildBoss);
}

void PageChat::BuildTab() {
    _languageToggle->gameObject().setActive(ChatDataSet::IsExistLanguageChat());
    _worldToggle->gameObject().setActive(true);
    // Without a guild there is no guild tab: its lines would be asked of a guild the player is not in, and the only
    // answer would be a refusal's popup.
    auto mine = GuildDataSet::getPlayerGuild();
    _guildToggle->gameObject().setActive(mine && mine->guild_id > 0);
    _systemToggle->gameObject().setActive(true);
    if (_isGuildBoss) {
        _languageToggle->gameObject().setActive(false);
        _worldToggle->gameObject().setActive(false);
        _systemToggle->gameObject().setActive(false);
    }
}

void PageChat::BuildCaution() { UIManager::playToast(Locale::get("CHAT.WARNING_TOAST")); }

void PageChat::AfterActivate() {
    UIBase::AfterActivate();
    engine::Toggle* toggle = nullptr;
    IPageChat* panel = nullptr;
    switch (_chatType) {
        case ChatType::Language:
            toggle = &*_languageToggle, panel = &*_languageObj;
            break;
        case ChatType::World:
            toggle = &*_worldToggle, panel = &*_worldObj;
            break;
        case ChatType::Guild:
            toggle = &*_guildToggle, panel = &*_guildObj;
            break;
        case ChatType::System:
            toggle = &*_systemToggle, panel = &*_systemObj;
            break;
        default:
            break;
    }
    if (!toggle) return;
    if (toggle->isOn())
        panel->OnActivate();
    else
        toggle->setOn(true);
    BuildNotice();
}

void PageChat::BuildNotice() {
    auto notice = ChatDataSet::getChatNoticeMessage();
    if (!notice || notice->getMsg().empty()) {
        startTimer.tickOff();
        endTimer.tickOff();
        _noticeObj->setActive(false);
        return;
    }
    _noticeText->setText(notice->getMsg());
    if (TimeControl::getRemainTime(notice->start_at) >= 1) {
        startTimer.setTime(notice->start_at);
        endTimer.setTime(notice->expire_at);
        _noticeObj->setActive(false);
    } else if (TimeControl::getRemainTime(notice->expire_at) < 1) {
        startTimer.tickOff();
        endTimer.tickOff();
        _noticeObj->setActive(false);
    } else {
        startTimer.tickOff();
        endTimer.setTime(notice->expire_at);
        _noticeObj->setActive(true);
    }
    _communityBtn->gameObject().setActive(!notice->getLink().empty());
    // One marquee at a time: a new notice starts it again.
    if (_marquee.valid()) _marquee.stop();
    if (auto* main = startup::UIMain::instance) _marquee = main->startRoutine(WaitNotice());
}

void PageChat::RewindMarquee() {
    // The run of an earlier showing goes back to where it started and waits there; a first showing has none.
    if (auto* player = contentRect->getComponent<engine::TweenPlayer>()) player->rewindAll();
}

engine::Routine PageChat::WaitNotice() {
    co_await engine::endOfFrame();
    auto* mask = maskRect->getComponent<engine::RectTransform>();
    auto* content = contentRect->getComponent<engine::RectTransform>();
    if (!mask || !content) co_return;
    if (auto* player = contentRect->getComponent<engine::TweenPlayer>()) player->killAll();
    float w = mask->size().x, c = content->size().x;
    // The start is taken from the window's centre, whatever node the content hangs under: 100 past the window's
    // right edge, so the notice comes in from outside it.
    engine::Vec3 pivot = contentRect->position();
    float fromCentre = mask->toLocal({pivot.x, pivot.y}).x;
    float from = content->anchoredPosition().x + (w / 2 + 100 - fromCentre), to = -w / 4 - c;
    content->setAnchoredPosition({from, content->anchoredPosition().y});
    auto handle = contentRect->handle();
    auto tween = engine::tween::value(*contentRect, from, to, (w > c ? w * 15 : c * 20) / 1000.f, [handle](float x) {
        if (auto* o = handle.tryGet())
            if (auto* rt = o->getComponent<engine::RectTransform>())
                rt->setAnchoredPosition({x, rt->anchoredPosition().y});
    });
    tween->easing = engine::Ease::Linear;
    tween->loops = -1;
}

void PageChat::clearNotice() {
    _noticeText->setText("");
    _communityBtn->gameObject().setActive(false);
    startTimer.tickOff();
    endTimer.tickOff();
}

void PageChat::onClickCommunity() {
    auto notice = ChatDataSet::getChatNoticeMessage();
    // Only web addresses open, as every outside link of the game, and in the machine's own browser.
    if (notice && !notice->getLink().empty()) platform::OpenUrlManager::OpenPage(notice->getLink(), true);
}

void PageChat::onDeactivate() {
    UIBase::onDeactivate();
    if (_languageToggle->isOn()) _languageObj->OnDeactivate();
    if (_worldToggle->isOn()) _worldObj->OnDeactivate();
    if (_guildToggle->isOn()) _guildObj->OnDeactivate();
    if (_systemToggle->isOn()) _systemObj->OnDeactivate();
    ChatDataSet::SetChatPageActive(false);
    MM::unsub(MMKey::ChatChangeChannel, this, &PageChat::BuildChannel);
    MM::unsub(MMKey::ChatNoticeUpdate, this, &PageChat::BuildNotice);
    clearNotice();
    // A run that has not started yet is called off; one that runs waits, hidden, for the next showing's rewind.
    if (_marquee.valid()) _marquee.stop();
}

}  // namespace features
