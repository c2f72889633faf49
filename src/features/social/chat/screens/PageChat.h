#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/social/chat/screens/ChatRows.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// What the chat page asks of each of its tabs.
class IPageChat {
public:
    virtual ~IPageChat() = default;
    virtual void OnActivate() = 0;
};

/// What the tabs with lines to send share: the list whose rows come from a pool per row kind, a text input with its
/// send button, and the stamp panel whose cells hand a pick to the tab.
class ChatLinesTab : public engine::Component, public engine::SlotSource, public IPageChat {
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::InputField, _inputField);
    VIEW(engine::Button, _chatBtn);
    VIEW(engine::Button, _stampBtn);
    VIEW(engine::Button, _stampCloseBtn);
    VIEW(engine::GameObject, _stampObj);
    VIEW(engine::GameObject, _stampTr);
    VIEW(SlotChatStampSelect, _tempStampSlot);
    VIEW(SlotChat, _tempSlotChat);
    VIEW(SlotChatSystem, _tempSlotChatSystem);
    VIEW(SlotChatNotice, _tempSlotChatNotice);
    VIEW(SlotChatStamp, _tempSlotChatStamp);

    void BuildStamp();
    void ClearStampList();
    virtual void CallBackStamp(const engine::Ref<ChatStampModel>& stamp) = 0;
    const std::vector<ParamRef>& rows() const { return _rows; }
    const std::vector<SlotChatStampSelect*>& stampList() const { return _stampList; }

    /// The row for a line comes from the pool of its kind.
    engine::GameObject* takeSlot(engine::RecyclingList& list) override { return takeSlotAt(list, 0); }
    engine::GameObject* takeSlotAt(engine::RecyclingList& list, int index) override;
    bool fitsSlot(engine::GameObject& slot, int index) override;
    void returnSlot(engine::GameObject& slot) override;
    void fillSlot(engine::GameObject& slot, int index) override;

protected:
    /// Makes the row pools of the kinds the tab's lines can have (the teamwork row from its template, if any), the
    /// rows' heights by kind and the stamp panel's pool.
    void InitLists(SlotChatTeamwork* teamwork, const std::vector<ChatSlotType>& kinds);
    /// The row kind of the line at a row; a message row past the end.
    virtual ChatSlotType kindAt(int index) const = 0;
    SlotChatPool _slotChatPool;
    std::unique_ptr<SlotPool<SlotChatStampSelect>> _stampSlotPool;
    std::vector<SlotChatStampSelect*> _stampList;
    std::vector<ParamRef> _rows;
};

/// The world tab, and (with its own board and sends) the language tab: the lines of the channel, a text to send
/// with a cooldown, stamps, and a manage mode that puts report and block on other players' lines.
class PageChatWorld : public ChatLinesTab {
    COMPONENT(PageChatWorld)
public:
    VIEW(engine::Button, _blockListBtn);
    VIEW(engine::Toggle, _manageToggle);

    void OnCreate();
    void OnActivate() override;
    void OnDeactivate();
    void BuildScroll(bool isRefresh, bool isLastPos);
    std::vector<ParamRef> MakeScrollParamList() const;
    void OnClickChatBtn();
    void OnClickStampBtn();
    void CloseStamp();
    static void OnClickBlockListBtn();
    void OnChangeManageToggle(bool on);
    void CallBackStamp(const engine::Ref<ChatStampModel>& stamp) override;
    void AfterSendChat();
    void AfterSendChatStamp();
    void AfterChatUpdate();
    void AfterChatBlock();
    bool canChatSend() const { return _canChatSend; }

protected:
    virtual std::vector<ChatBoardRef> lines() const { return ChatDataSet::getChatBoardList(); }
    virtual void send(const std::string& text);
    virtual void sendStamp(int stampId);
    virtual bool isLanguageTab() const { return false; }
    ChatSlotType kindAt(int index) const override;

private:
    engine::Routine ChatSendEnumerator();
    bool _isManage = false;
    bool _canChatSend = true;
    engine::RoutineHandle _chatSendRoutine;
};

/// The language tab: the language board and its sends. No client language has a language chat, so its toggle
/// never shows here.
class PageChatLanguage : public PageChatWorld {
    COMPONENT(PageChatLanguage)

protected:
    std::vector<ChatBoardRef> lines() const override { return ChatDataSet::getLanguageChatBoardList(); }
    void send(const std::string& text) override;
    void sendStamp(int stampId) override;
    bool isLanguageTab() const override { return true; }
};

/// The guild's lines, both as the chat page's guild tab and as the chat panel of the guild's home: members' lines,
/// stamps and the guild's events, a text to send (no cooldown) and stamps. It keeps no board of its own: it shows
/// the guild data's list, loads it when shown and reloads it once a little later.
class PageChatGuild : public ChatLinesTab {
    COMPONENT(PageChatGuild)
public:
    VIEW(SlotChatTeamwork, _tempSlotChatTeamwork);

    void OnCreate(ChatPageType pageType);
    void OnActivate() override;
    void OnDeactivate();
    void LoadChat();
    void AfterLoadChat();
    void BuildTimer();
    void OnCompleteRefreshTimer();
    void AfterGetGuildChatList();
    void BuildScroll(bool isRefresh, bool isLastPos);
    std::vector<ParamRef> MakeScrollParamList() const;
    void OnClickChatBtn();
    void AfterSendChat();
    void OnClickStampBtn();
    void CallBackStamp(const engine::Ref<ChatStampModel>& stamp) override;
    void AfterSendChatStamp();
    void CloseStamp();
    bool canChatStampSend() const { return _canChatStampSend; }
    const foundation::RemainTimer& refreshTimer() const { return _refreshTimer; }

protected:
    ChatSlotType kindAt(int index) const override;

private:
    ChatPageType _pageType = ChatPageType::Chat;
    foundation::RemainTimer _refreshTimer;
    bool _canChatStampSend = true;
};

/// The system tab: the lines of what happened, read only.
class PageChatSystem : public engine::Component, public ParamSlotSource<SlotChatSystem>, public IPageChat {
    COMPONENT(PageChatSystem)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotChatSystem, _tempChatSystemSlot);
    void OnCreate();
    void OnActivate() override;
    void OnDeactivate();
    void BuildScroll(bool isRefresh, bool isLastPos);
    void AfterChatUpdate();
    const std::vector<ParamRef>& rows() const { return _params; }

private:
};

/// The chat: tabs of the world (or language) chat, of the guild (for a member) and of what happened, the channel with
/// its change, and the running notice with its link. While it is open the chat polls every second.
class PageChat : public UIBase {
    COMPONENT(PageChat)
public:
    VIEW(engine::Toggle, _languageToggle);
    VIEW(engine::Toggle, _worldToggle);
    VIEW(engine::Toggle, _guildToggle);
    VIEW(engine::Toggle, _systemToggle);
    VIEW(PageChatLanguage, _languageObj);
    VIEW(PageChatWorld, _worldObj);
    VIEW(PageChatGuild, _guildObj);
    VIEW(PageChatSystem, _systemObj);
    VIEW(engine::Label, _channelNumText);
    VIEW(engine::Button, _channelBtn);
    VIEW(engine::Button, _communityBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _noticeObj);
    VIEW(engine::Label, _noticeText);
    VIEW(engine::GameObject, maskRect);
    VIEW(engine::GameObject, contentRect);

    static ParamRef MakeParam(ChatType chatType, bool isGuildBoss);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildChannel();
    void BuildTab();
    void BuildCaution();
    void BuildNotice();
    void clearNotice();
    void onClickCommunity();
    void OnChangeLanguageToggle(bool on);
    void OnChangeWorldToggle(bool on);
    void OnChangeGuildToggle(bool on);
    void OnChangeSystemToggle(bool on);
    void OnClickChannelChangeBtn();
    void enableMessage();
    void disableMsg();
    ChatType chatType() const { return _chatType; }

private:
    void ToggleChannelTab(PageChatWorld& tab, bool isLanguage, bool on);
    engine::Routine WaitNotice();
    /// Puts the notice's run back at its start, stopped.
    void RewindMarquee();
    ChatType _chatType = ChatType::World;
    bool _isGuildBoss = false;
    foundation::RemainTimer startTimer, endTimer;
    engine::RoutineHandle _marquee;
};

}  // namespace features
