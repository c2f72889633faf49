/*
 * Turns chat and guild lines into list rows and lends those rows out of a pool per kind. A list
 * packs each line with `MakeParam`, asks `GetSlotType` which kind it is, takes a row from
 * `SlotChatPool` and activates it with the packed line. `OnActivate` unpacks the line and hands it
 * to the virtual `Build`, so each row class fills its own labels. Rows are reused for other lines,
 * so a build has to overwrite what the last one left, and `slotType` has to match the pool the row
 * came from, since it decides where the row goes back.
 */
#include "features/social/chat/screens/ChatRows.h"

#include "engine/text/Markup.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/GuildEntryScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {
// With no player loaded this is false, so no line then counts as the player's own.
bool isMe(int playerId) {
    auto p = PlayerDataSet::getPlayer();
    return p && p->id == playerId;
}

// Hides the image when there is no sprite and shows it again when there is one, as a reused row
// may have been hidden by the line before.
void showSprite(engine::Image& image, const engine::SpriteRef& sprite) {
    image.setSprite(sprite);
    image.gameObject().setActive(static_cast<bool>(sprite));
}
}  // namespace

// ---- the base

ParamRef SlotChatBase::MakeParam(const ChatBoardRef& line, bool manage) {
    // The keys are read back by name in `OnActivate`; a key renamed here alone makes the row fall
    // back to its defaults.
    auto p = makeParam();
    p->set("chat_board", line);
    p->set("is_manage", manage);
    return p;
}

// An action type not listed becomes a message row. World lines yield only System, Stamp or Normal.
ChatSlotType SlotChatBase::GetSlotType(const ChatBoard& line) {
    switch (line.actionType) {
        case ChatActionType::RaidSummon:
        case ChatActionType::RaidWin:
        case ChatActionType::HeroGacha:
        case ChatActionType::HeroPromote:
        case ChatActionType::HeroAwake:
        case ChatActionType::Channel:
            return SlotType::System;
        case ChatActionType::Stamp:
            return SlotType::Stamp;
        default:
            return SlotType::Normal;
    }
}

// The "guild_board" key is what sends `OnActivate` down the guild branch.
ParamRef SlotChatBase::MakeParam(const engine::Ref<GuildBoard>& line, PageType pageType) {
    auto p = makeParam();
    p->set("guild_board", line);
    p->set("page_type", pageType);
    return p;
}

// The named cases come before the comparison by number in the default, so a season start or a
// message stays a member's line whatever its number is. An action type added below Stamp turns
// into a system row without any change here.
ChatSlotType SlotChatBase::GetSlotType(const GuildBoard& line) {
    using Action = GuildBoard::ActionType;
    switch (line.action_type) {
        case Action::Teamwork:
            return SlotType::Teamwork;
        case Action::WarSeasonStart:
        case Action::Message:
            return SlotType::Normal;
        case Action::Stamp:
            return SlotType::Stamp;
        default:
            // Every guild event up to the heroes' news is told as a line of what happened; anything newer is a
            // member's line.
            return static_cast<int>(line.action_type) < static_cast<int>(Action::Stamp) ? SlotType::System
                                                                                        : SlotType::Normal;
    }
}

// Unlike the world line's build, this one also resets the row's kind from the line, replacing what
// `OnCreate` set.
void SlotChatBase::Build(const GuildBoard& line) {
    chatId = line.chat_id;
    slotType = GetSlotType(line);
}

void SlotChatBase::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // The buttons are wired here at the latest, before any line is built.
    if (!isInit) OnCreate();
    if (param.has("guild_board")) {
        auto line = param.getOr<engine::Ref<GuildBoard>>("guild_board", nullptr);
        // Page type and manage mode are set before `Build`, because the builds of the stamp and
        // system rows already pick their layout by the page type. Manage mode is cleared
        // explicitly, since a reused row could still have it on.
        pageType = param.getOr<PageType>("page_type", PageType::Chat);
        isManage = false;
        if (line) Build(*line);
        return;
    }
    // With neither key the row keeps what it showed; a null line likewise skips `Build`.
    if (!param.has("chat_board")) return;
    auto line = param.getOr<ChatBoardRef>("chat_board", nullptr);
    pageType = PageType::Chat;
    isManage = param.getOr<bool>("is_manage", false);
    if (line) Build(*line);
}

// ---- a player's line

void SlotChat::OnCreate() {
    SlotChatBase::OnCreate();
    slotType = SlotType::Normal;
    // The handlers read the row's fields at the time of the tap, so wiring them once serves every
    // line the row shows later.
    _reportBtn->onClick.add(*this, [this] { OnClickReport(); });
    _muteBtn->onClick.add(*this, [this] { OnClickMute(); });
    _userInfoBtn->onClick.add(*this, [this] { OnClickUserInfo(); });
}

void SlotChat::OnActivate(const UIParam& param) {
    SlotChatBase::OnActivate(param);
    // Comes after the base's activation, which sets both the manage mode and, through `Build`, the
    // sender this depends on.
    BuildManage();
    _typeSetting->active(GetTypeSettingId());
}

void SlotChat::Build(const ChatBoard& line) {
    SlotChatBase::Build(line);
    BuildSender(line.player_id, line.tag_id, line.player_name, line.message, line.create_at);
}

void SlotChat::Build(const GuildBoard& line) {
    SlotChatBase::Build(line);
    BuildSender(line.player_id, line.tag_id, line.player_name, line.message, line.create_at);
}

void SlotChat::BuildSender(int playerId, int tagId, const std::string& name, const std::string& message,
                           int64_t createAt) {
    _playerId = playerId;
    // Tag 0 means no title; the empty text clears the one a former line left.
    _tagText->setText(tagId ? PlayerDataSet::GetTagName(tagId) : "");
    _name = name;
    // What a player typed is shown as typed; the own name's colour is added after that.
    std::string shown = engine::markup::escapeLine(_name);
    _nameText->setText(isMe(_playerId) ? "<color=#2882fc>" + shown + "</color>" : shown);
    // The whole message is kept for a report and only the label is cut: of 150 characters, the
    // label takes 100 and the report quotes 150.
    _content = message;
    // A line is one line as typed, at most as long as the chat's field takes: a longer one (another client's) would
    // not fit its row, which drew nothing of it.
    if (_contentText) _contentText->setText(engine::markup::escapeLine(_content, kLineChars));
    _timeText->setText(TimeControl::getPassingTimeStr(createAt));
}

// Report and mute take the place of the time. On the player's own line, say sender 7 seen by
// player 7, `manage` is false even in manage mode, so the time stays and nobody can report or
// block themselves.
void SlotChat::BuildManage() {
    bool manage = isManage && !isMe(_playerId);
    _timeText->gameObject().setActive(!manage);
    _reportBtn->gameObject().setActive(manage);
    _muteBtn->gameObject().setActive(manage);
}

std::string SlotChat::reportedText() const { return _content; }

void SlotChat::OnClickReport() {
    // Copies, not the row, go into the popup's callbacks: by the time the player answers, the row
    // may be showing another sender's line.
    int id = _playerId;
    std::string name = _name, text = reportedText();
    UIManager::showYesnoPopup(
        Locale::getValue("CHAT.REPORT_CHECK", engine::markup::escapeLine(name)), [id, name, text] {
            ChatLogic::Report(id, text, [name] {
                UIManager::playToast(Locale::getValue("CHAT.REPORT_COMPLETE", engine::markup::escapeLine(name)));
                // The world tab listens to this message and rebuilds its list from scratch.
                MM::pub(MMKey::ChatBlockUpdate);
            });
        });
}

void SlotChat::OnClickMute() {
    // Copied for the same reason as in a report; the block goes by id, and the name only serves
    // the texts.
    int id = _playerId;
    std::string name = _name;
    UIManager::showYesnoPopup(Locale::getValue("CHAT.BLOCK_CHECK", engine::markup::escapeLine(name)), [id, name] {
        ChatLogic::Block(id, [name] {
            UIManager::playToast(Locale::getValue("CHAT.BLOCK_COMPLETE", engine::markup::escapeLine(name)));
            MM::pub(MMKey::ChatBlockUpdate);
        });
    });
}

void SlotChat::OnClickUserInfo() { PopupUserInfo::ShowPlayer(_playerId); }

// ---- a stamp

void SlotChatStamp::OnCreate() {
    // The base sets the kind to Normal, so Stamp has to be set after it.
    SlotChat::OnCreate();
    slotType = SlotType::Stamp;
}

void SlotChatStamp::Build(const ChatBoard& line) {
    SlotChat::Build(line);
    // In a stamp line this field carries the stamp's id as text.
    BuildStamp(line.target_name_1);
}

void SlotChatStamp::Build(const GuildBoard& line) {
    SlotChat::Build(line);
    BuildStamp(line.target_name_1);
}

void SlotChatStamp::BuildStamp(const std::string& stampId) {
    stampIdStr = stampId;
    int id = 0;
    // `std::stoi` throws on text with no leading number and on one too large for an int. "7" gives
    // 7, while "abc" or an empty text gives 0; the icon is hidden if that id has no sprite.
    try {
        id = std::stoi(stampIdStr);
    } catch (...) {
        id = 0;
    }
    showSprite(*_stampIcon, ChatDataSet::GetStampIcon(id));
    _typeSetting->active(GetTypeSettingId());
}

// A stamp has no typed text to quote, so the report names it by its locale entry: id "7" looks up
// "CHAT.STAMP_7".
std::string SlotChatStamp::reportedText() const { return Locale::get("CHAT.STAMP_" + stampIdStr); }

// ---- a line of what happened

void SlotChatSystem::OnCreate() {
    SlotChatBase::OnCreate();
    slotType = SlotType::System;
}

void SlotChatSystem::OnActivate(const UIParam& param) {
    SlotChatBase::OnActivate(param);
    // `Build` sets the layout too, but it does not run for a null line; this covers that case.
    _typeSetting->active(GetTypeSettingId());
}

void SlotChatSystem::Build(const ChatBoard& line) {
    SlotChatBase::Build(line);
    _contentText->setText(ChatDataSet::GetContentText(line));
    _typeSetting->active(GetTypeSettingId());
    // The age is written once per build, so it moves on only when the row is built again.
    _timeText->setText(TimeControl::getPassingTimeStr(line.create_at));
}

void SlotChatSystem::Build(const GuildBoard& line) {
    SlotChatBase::Build(line);
    _contentText->setText(ChatDataSet::GetContentText(line));
    _typeSetting->active(GetTypeSettingId());
    _timeText->setText(TimeControl::getPassingTimeStr(line.create_at));
}

// ---- a teamwork of the guild

void SlotChatTeamwork::OnCreate() {
    SlotChatBase::OnCreate();
    slotType = SlotType::Teamwork;
    _shortcutBtn->onClick.add(*this, [this] { OnClickShortcut(); });
}

void SlotChatTeamwork::OnActivate(const UIParam& param) {
    SlotChatBase::OnActivate(param);
    _typeSetting->active(GetTypeSettingId());
}

void SlotChatTeamwork::Build(const GuildBoard& line) {
    SlotChatBase::Build(line);
    _contentText->setText(ChatDataSet::GetContentText(line));
    // The teamwork's own age; a teamwork the guild no longer lists falls back to the line's.
    auto teamwork = GuildDataSet::getGuildTeamwork(line.teamwork_id);
    _timeText->setText(TimeControl::getPassingTimeStr(teamwork ? teamwork->create_at : line.create_at));
}

void SlotChatTeamwork::OnClickShortcut() {
    // In the guild's own panel a message is enough to switch to the teamworks. From the chat page,
    // the chat is hidden first and the guild screen opened on that tab.
    if (pageType == PageType::Guild) {
        MM::pub(MMKey::GuildMoveToPanelTeamwork);
        return;
    }
    UIManager::hide(UI::Type::Chat);
    UIGuildUtil::ShowGuildMainUI(GuildMainTab::Teamwork);
}

void SlotChatNotice::OnCreate() {
    SlotChatBase::OnCreate();
    // Gives the row the kind by which `ReturnSlot` finds the notice pool.
    slotType = SlotType::Notice;
}

// ---- a stamp to pick

ParamRef SlotChatStampSelect::MakeParam(const engine::Ref<ChatStampModel>& stamp, Pick callback) {
    auto p = makeParam();
    p->set("stampModel", stamp);
    p->set("callback", std::move(callback));
    return p;
}

void SlotChatStampSelect::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] {
        // Reads the callback and stamp of the moment, so a reused cell sends the stamp it shows
        // now; without a callback a tap does nothing.
        if (_thisCallback) _thisCallback(_stampModel);
    });
}

void SlotChatStampSelect::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    if (!isInit) OnCreate();
    _stampModel = param.getOr<engine::Ref<ChatStampModel>>("stampModel", nullptr);
    _thisCallback = param.getOr<Pick>("callback", nullptr);
    _stampIcon->setSprite(_stampModel ? ChatDataSet::GetStampIcon(_stampModel->id) : nullptr);
}

// ---- the pools

namespace {
// Wraps a typed pool in two untyped functions, so that pools of different row classes fit the same
// `KindPool`. Both share ownership of the pool, which lives as long as either of them.
template <class T>
auto makeKindPool(engine::GameObject& parent, T* tmpl) {
    auto pool = std::make_shared<SlotPool<T>>(parent, tmpl->gameObject(), 10);
    return std::pair{std::function<SlotChatBase*()>([pool]() -> SlotChatBase* { return pool->getObj(); }),
                     std::function<void(SlotChatBase&)>([pool](SlotChatBase& s) {
                         // The cast ignores a row of a foreign class, but a stamp row is also a
                         // `SlotChat` and would pass for a message row; choosing the pool by kind
                         // is what keeps the two apart.
                         if (auto* t = dynamic_cast<T*>(&s)) pool->returnObj(*t);
                     })};
}
}  // namespace

const SlotChatPool::KindPool* SlotChatPool::PoolOf(ChatSlotType kind) const {
    switch (kind) {
        case ChatSlotType::Normal:
            return &_slotChatPool;
        case ChatSlotType::System:
            return &_slotChatSystemPool;
        case ChatSlotType::Teamwork:
            return &_slotChatTeamworkPool;
        case ChatSlotType::Notice:
            return &_slotChatNoticePool;
        case ChatSlotType::Stamp:
            return &_slotChatStampPool;
    }
    return nullptr;
}

void SlotChatPool::Init(engine::GameObject& parent, const Templates& t, const std::vector<ChatSlotType>& kinds) {
    for (auto kind : kinds) {
        auto* pool = PoolOf(kind);
        // A kind listed twice, or a second `Init`, keeps the first pool, whose rows may be in use.
        if (!pool || pool->get) continue;
        auto assign = [&](auto* tmpl) {
            // Without a template `get` stays empty, which is how `hasPool` and `GetSlot` tell that
            // the kind has no pool.
            if (!tmpl) return;
            tmpl->gameObject().setActive(false);
            auto [get, put] = makeKindPool(parent, tmpl);
            pool->get = std::move(get);
            pool->put = std::move(put);
        };
        switch (kind) {
            case ChatSlotType::Normal:
                assign(t.chat);
                break;
            case ChatSlotType::System:
                assign(t.system);
                break;
            case ChatSlotType::Notice:
                assign(t.notice);
                break;
            case ChatSlotType::Stamp:
                assign(t.stamp);
                break;
            case ChatSlotType::Teamwork:
                assign(t.teamwork);
                break;
        }
    }
}

SlotChatBase* SlotChatPool::GetSlot(ChatSlotType kind) {
    // A kind the tab made no pool for gets a message row rather than no row, which would leave the list a hole.
    auto* pool = PoolOf(kind);
    if (!pool || !pool->get) pool = &_slotChatPool;
    // Null only when the message pool is missing as well, so callers have to check for it.
    return pool->get ? pool->get() : nullptr;
}

void SlotChatPool::ReturnSlot(SlotChatBase* slot) {
    if (!slot) return;
    // A row of a value that is no kind has no pool to go back to: it is dropped.
    if (auto* pool = PoolOf(slot->slotType); pool && pool->put) pool->put(*slot);
}

}  // namespace features
