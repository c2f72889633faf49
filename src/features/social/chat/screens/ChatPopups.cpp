/*
 * Shows the block list with its unblock buttons, the popup that changes the channel, and the
 * one-line chat preview with the button that opens the chat page. All of them read ChatDataSet
 * (the preview also GuildDataSet) and leave changes to ChatLogic. The block list and the preview
 * subscribe to messages while active and build themselves again when one comes, so each
 * subscription needs its counterpart on deactivation. The preview also fits its text to the width
 * of its box, and does so again when that width changes.
 */
#include "features/social/chat/screens/ChatPopups.h"

#include <algorithm>
#include <charconv>

#include "engine/layout/RectTransform.h"
#include "engine/text/Markup.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/chat/screens/ChatRows.h"
#include "features/social/chat/screens/PageChat.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// ---- the block list

ParamRef SlotChatBlockList::MakeParam(const engine::Ref<PlayerNameView>& view) {
    // The key must be the one OnActivate reads; under another key the row would come up empty.
    auto p = makeParam();
    p->set("playerNameView", view);
    return p;
}

void SlotChatBlockList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _unblockBtn->onClick.add(*this, [this] { OnClickUnblock(); });
}

void SlotChatBlockList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // A row can be activated before it was created, and its button needs the handler by then.
    if (!isInit) OnCreate();
    _playerNameView = param.getOr<engine::Ref<PlayerNameView>>("playerNameView", nullptr);
    // Escaped, so that a name with markup characters shows as typed. A row without a player shows
    // no name, and its button does nothing.
    _nameText->setText(_playerNameView ? engine::markup::escapeLine(_playerNameView->name) : "");
}

void SlotChatBlockList::OnClickUnblock() {
    if (!_playerNameView) return;
    // Id and name are copied for the two callbacks: by the time the player confirms or the server
    // answers, the row may have been activated for someone else.
    int id = _playerNameView->id;
    std::string name = engine::markup::escapeLine(_playerNameView->name);
    UIManager::showYesnoPopup(Locale::getValue("CHAT.BLOCK_UNDO_CHECK", name), [id, name] {
        ChatLogic::Unblock(id, [name] {
            UIManager::playToast(Locale::getValue("CHAT.BLOCK_UNDO_COMPLETE", name));
            // Unblock has stored the new list before this callback runs, so the popup's Build
            // reads it without the player.
            MM::pub(MMKey::ChatBlockUpdate);
        });
    });
}

void PopupChatBlockList::onCreate() {
    UIBase::onCreate();
    _confirmBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, 10);
    if (auto* rt = _tempSlot->gameObject().getComponent<engine::RectTransform>()) {
        // Measured once on the template and used for each row, so the rows are all of one height.
        float h = rt->preferredSize(INFINITY).y;
        _scroll->rowSize = [h](int) { return h; };
    }
}

void PopupChatBlockList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
    // Build has just run for the present list; the subscription covers later changes and ends in
    // onDeactivate.
    MM::sub(MMKey::ChatBlockUpdate, this, &PopupChatBlockList::Build);
}

void PopupChatBlockList::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChatBlockUpdate, this, &PopupChatBlockList::Build);
}

void PopupChatBlockList::Build() {
    auto& blocked = ChatDataSet::blockPlayerList;
    // Three blocked players read as "3/50".
    _blockCountText->setText(ZUtil::commaNotation(static_cast<int>(blocked.size())) + "/" +
                             ZUtil::commaNotation(ChatDataSet::BLOCK_COUNT));
    _params.clear();
    for (auto& view : blocked) _params.push_back(SlotChatBlockList::MakeParam(view));
    // The scroll gets only the count, so _params must be filled before it builds.
    _scroll->build(static_cast<int>(_params.size()));
    _emptyObj->setActive(_params.empty());
}

// ---- the channel

void PopupChatChannel::onCreate() {
    UIBase::onCreate();
    _changeChannelBtn->onClick.add(*this, [this] { OnClickChange(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupChatChannel::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Read at activation only; a change made here closes the popup, and the next opening shows the
    // new channel.
    _curChannelText->setText(
        Locale::getValue("CHAT.CURRENT_CHANNEL", ZUtil::commaNotation(ChatDataSet::curChatChannel)));
}

void PopupChatChannel::OnClickChange() {
    const std::string& text = _inputField->text();
    int channel = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), channel);
    // The whole text must be one number that fits an int. "12" passes; "12a" stops at the letter,
    // " 5" fails at the space because from_chars skips none, and a number too large sets ec. The
    // popup then stays open for another try.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        foundation::Log::d("[PopupChatChannel] not a channel number: " + text);
        return;
    }
    // The popup may be gone before the server answers, so the callback holds a handle and hides it
    // only if it is still there.
    auto self = handle<PopupChatChannel>();
    ChatLogic::ChangeChannel(channel, false, [self] {
        if (auto* popup = self.tryGet()) UIManager::hide(*popup);
    });
}

// ---- the preview

void UIObjChat::OnCreate() {
    _chatBtn->onClick.add(*this, [this] { OnClickChatBtn(); });
}

// NONE shows a preview without settling on a chat: _chatType keeps its value until a ChatUpdate
// runs Build or the channel changes.
void UIObjChat::OnActivate(ChatType chatType, bool isGuildBoss) {
    if (chatType != ChatType::NONE) {
        _chatType = chatType;
        Build();
    } else {
        worldPreview();
    }
    _isGuildBoss = isGuildBoss;
    // Activated again while active, it refreshes its text but must not subscribe twice.
    if (_subscribed) return;
    _subscribed = true;
    MM::sub(MMKey::ChatUpdate, this, &UIObjChat::Build);
    MM::sub(MMKey::ChatChangeChannel, this, &UIObjChat::afterChangeChatChannel);
}

void UIObjChat::OnDeactivate() {
    // Lets the next OnActivate subscribe again, and stops lateUpdate from fitting an inactive
    // preview.
    _subscribed = false;
    MM::unsub(MMKey::ChatUpdate, this, &UIObjChat::Build);
    MM::unsub(MMKey::ChatChangeChannel, this, &UIObjChat::afterChangeChatChannel);
}

void UIObjChat::worldPreview() {
    showPreview(ChatDataSet::IsExistLanguageChat() ? ChatDataSet::getLanguageChatBoardList()
                                                   : ChatDataSet::getChatBoardList());
}

void UIObjChat::Build() {
    switch (_chatType) {
        case ChatType::Language:
            if (!ChatDataSet::IsExistLanguageChat()) {
                _chatType = ChatType::World;
                worldPreview();
            } else {
                showPreview(ChatDataSet::getLanguageChatBoardList());
            }
            break;
        case ChatType::NONE:
            // Language is chosen only when that chat exists, so the call below lands in a case
            // that draws and the recursion ends there.
            _chatType =
                ChatDataSet::IsExistLanguageChat() && ChatDataSet::isLanguage ? ChatType::Language : ChatType::World;
            Build();
            break;
        case ChatType::World:
            worldPreview();
            break;
        case ChatType::Guild: {
            auto lines = GuildDataSet::getGuildBoardList();
            // The lines may be captured by reference, as showFitted calls the preview only before
            // it returns.
            showFitted([&lines](size_t chars) { return PreviewOf(lines, chars); });
            break;
        }
        case ChatType::System:
            break;
    }
}

namespace {
/// The newest line worth a preview, world or guild: no blocked sender, no teamwork or notice row.
template <class Line>
std::string previewOf(const std::vector<engine::Ref<Line>>& lines, size_t messageChars) {
    // Goes back from the end and returns at the first line that qualifies; when none does, the
    // preview is empty.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        auto& line = **it;
        if (ChatDataSet::isBlocked(line.player_id)) continue;
        auto kind = SlotChatBase::GetSlotType(line);
        if (kind == ChatSlotType::Teamwork || kind == ChatSlotType::Notice) continue;
        // Names and lines are shown as typed, never as markup.
        std::string name = engine::markup::escapeLine(line.player_name);
        // The stamp's text is found by key: a target_name_1 of "3" gives "CHAT.STAMP_3". Stamps
        // and system lines ignore messageChars; only a typed message is cut.
        if (kind == ChatSlotType::Stamp)
            return Locale::getValue("CHAT.STAGE_CHAT_MSG", name, Locale::get("CHAT.STAMP_" + line.target_name_1));
        if (kind == ChatSlotType::System) return Locale::getValue("CHAT.SYSTEM_MSG", ChatDataSet::GetContentText(line));
        // The preview is one line: a long line is cut, the chat shows it whole.
        return Locale::getValue("CHAT.STAGE_CHAT_MSG", name, engine::markup::escapeLine(line.message, messageChars));
    }
    return "";
}
}  // namespace

std::string UIObjChat::PreviewOf(const std::vector<ChatBoardRef>& lines, size_t messageChars) {
    return previewOf(lines, messageChars);
}

std::string UIObjChat::PreviewOf(const std::vector<engine::Ref<GuildBoard>>& lines, size_t messageChars) {
    return previewOf(lines, messageChars);
}

void UIObjChat::showFitted(const std::function<std::string(size_t)>& preview) {
    auto* rt = _contentText->gameObject().getComponent<engine::RectTransform>();
    float width = rt ? rt->rect().w : 0;
    // Remembered even when it is 0, so lateUpdate can tell that the layout has changed the width
    // since.
    _fittedWidth = width;
    _contentText->setText(preview(kPreviewChars));
    // The text shrinks to fit, down to its smallest size; a line of wide letters (a long word, Chinese, pictures)
    // that runs past the box even there would show outside it, and is cut shorter, as little as it takes. A text
    // that fits whole, or shrank to a size above the smallest, fits; one at the smallest size may not.
    const auto& style = _contentText->style();
    auto fits = [&] {
        return _contentText->preferredSize().x <= width + 0.5f ||
               (style.shrink && _contentText->fittedSize() > style.minSize + 0.01f);
    };
    // Without a width there is nothing to fit to; the full text stays until lateUpdate finds one.
    if (width <= 0 || fits()) return;
    // Halves the range between a length taken to fit and one known not to. From 0 and 40 it tries
    // 20; if that fits it tries 30, if not 10, until the two are neighbours. When not even one
    // character fits, the message is cut to 0.
    size_t fitting = 0, tooLong = kPreviewChars;
    while (tooLong - fitting > 1) {
        size_t chars = (fitting + tooLong) / 2;
        // The text must really be set for each try, because fits() measures what the component
        // holds.
        _contentText->setText(preview(chars));
        (fits() ? fitting : tooLong) = chars;
    }
    // The last try may have been one that was too long, so the longest fitting one is set again.
    _contentText->setText(preview(fitting));
}

void UIObjChat::lateUpdate() {
    // Made before the layout gave the text its width, or since laid out again: fitted once more at the width it has.
    auto* rt = _contentText ? _contentText->gameObject().getComponent<engine::RectTransform>() : nullptr;
    // showFitted stores the width it used, so a changed width costs one refit and not one each
    // frame.
    if (!rt || rt->rect().w == _fittedWidth || !_subscribed) return;
    // The same preview again: a refit chooses no chat, so the stage's preview keeps none until the chat changes.
    if (_chatType == ChatType::NONE)
        worldPreview();
    else
        Build();
}

// ChangeChannel sets isLanguage before it publishes, so the flag already names the chat entered.
// The preview moves to that chat from whichever it showed, the guild's included.
void UIObjChat::afterChangeChatChannel() {
    _chatType = ChatDataSet::isLanguage ? ChatType::Language : ChatType::World;
    Build();
}

void UIObjChat::OnClickChatBtn() {
    // While the chat is locked a tap only tells why; the page is not opened.
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Chat)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::Chat));
        return;
    }
    UIManager::show(UI::Type::Chat, PageChat::MakeParam(_chatType, _isGuildBoss));
}

}  // namespace features
