#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One blocked player, with the button that lifts the block.
class SlotChatBlockList : public CustomSlotInterface {
    COMPONENT(SlotChatBlockList)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _unblockBtn);
    static ParamRef MakeParam(const engine::Ref<PlayerNameView>& view);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickUnblock();

private:
    engine::Ref<PlayerNameView> _playerNameView;
};

/// The players blocked in chat, against the limit shown, each of whom can be unblocked.
class PopupChatBlockList : public UIBase, public ParamSlotSource<SlotChatBlockList> {
    COMPONENT(PopupChatBlockList)
public:
    VIEW(engine::Label, _blockCountText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotChatBlockList, _tempSlot);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Button, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
};

/// The world chat's channel, and a move to another by its number.
class PopupChatChannel : public UIBase {
    COMPONENT(PopupChatChannel)
public:
    VIEW(engine::InputField, _inputField);
    VIEW(engine::Label, _curChannelText);
    VIEW(engine::Button, _changeChannelBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickChange();
};

/// The one-line chat preview of the stage: the newest line worth showing; a tap opens the chat.
class UIObjChat : public engine::Component {
    COMPONENT(UIObjChat)
public:
    VIEW(engine::Button, _chatBtn);
    VIEW(engine::Label, _contentText);
    void OnCreate();
    void OnActivate(ChatType chatType, bool isGuildBoss);
    void OnDeactivate();
    void Build();
    void afterChangeChatChannel();
    void OnClickChatBtn();
    void lateUpdate() override;
    ChatType chatType() const { return _chatType; }
    /// The most of a line's message the preview shows.
    static constexpr size_t kPreviewChars = 40;
    /// The preview text of the newest line of the list that is not a blocked player's, its message cut after
    /// `messageChars` characters; empty for none.
    static std::string PreviewOf(const std::vector<ChatBoardRef>& lines, size_t messageChars = kPreviewChars);
    static std::string PreviewOf(const std::vector<engine::Ref<GuildBoard>>& lines,
                                 size_t messageChars = kPreviewChars);

private:
    void showPreview(const std::vector<ChatBoardRef>& lines) {
        showFitted([&lines](size_t chars) { return PreviewOf(lines, chars); });
    }
    /// Shows `preview(n)` with its message cut after n characters, n as many as the box holds on one line.
    void showFitted(const std::function<std::string(size_t)>& preview);
    void worldPreview();
    float _fittedWidth = -1;  // the text's width when the preview was last fitted
    ChatType _chatType = ChatType::NONE;
    bool _isGuildBoss = false;
    bool _subscribed = false;
};

}  // namespace features
