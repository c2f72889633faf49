#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/guild/data/GuildBeans.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

ENUM(ChatSlotType, int, Normal = 0, System = 1, Teamwork = 2, Notice = 3, Stamp = 4)
ENUM(ChatPageType, int, Chat = 0, Guild = 1)

/// One line of a chat list. The kind of row follows the line's kind; each kind has its own layout and pool.
class SlotChatBase : public CustomSlotInterface {
public:
    using SlotType = ChatSlotType;
    using PageType = ChatPageType;
    int64_t chatId = 0;
    SlotType slotType = SlotType::Normal;
    PageType pageType = PageType::Chat;
    bool isManage = false;

    static ParamRef MakeParam(const ChatBoardRef& line, bool isManage);
    /// A guild line, in the chat page's guild tab or in the guild's own chat panel; never in the manage mode.
    static ParamRef MakeParam(const engine::Ref<GuildBoard>& line, PageType pageType);
    static SlotType GetSlotType(const ChatBoard& line);
    static SlotType GetSlotType(const GuildBoard& line);
    void OnActivate(const UIParam& param) override;
    virtual void Build(const GuildBoard& line);
    virtual void Build(const ChatBoard& line) { chatId = line.chat_id; }
    int GetTypeSettingId() const { return static_cast<int>(pageType); }
};

/// A player's line, and the base of the stamp line: name, title tag, text and time, with report and block in the
/// manage mode and the sender's profile on a tap.
class SlotChat : public SlotChatBase {
    COMPONENT(SlotChat)
public:
    /// As many characters as the chat's field takes.
    static constexpr size_t kLineChars = 100;
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, _nameText);
    VIEW_OPTIONAL(engine::Label, _contentText);
    VIEW(engine::Label, _timeText);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Button, _reportBtn);
    VIEW(engine::Button, _muteBtn);
    VIEW(engine::Button, _userInfoBtn);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(const ChatBoard& line) override;
    void Build(const GuildBoard& line) override;
    void BuildManage();
    void OnClickReport();
    void OnClickMute();
    void OnClickUserInfo();
    int playerId() const { return _playerId; }

protected:
    /// What a report quotes of the line.
    virtual std::string reportedText() const;
    void BuildSender(int playerId, int tagId, const std::string& name, const std::string& message, int64_t createAt);
    int _playerId = 0;
    /// The sender's name as typed, never read as markup.
    std::string _name;
    std::string _content;
};

/// A player's stamp.
class SlotChatStamp : public SlotChat {
    COMPONENT(SlotChatStamp)
public:
    VIEW(engine::Image, _stampIcon);
    void OnCreate() override;
    void Build(const ChatBoard& line) override;
    void Build(const GuildBoard& line) override;
    std::string stampIdStr;

protected:
    std::string reportedText() const override;

private:
    void BuildStamp(const std::string& stampId);
};

/// A line of what happened: raids, heroes, the channel entered.
class SlotChatSystem : public SlotChatBase {
    COMPONENT(SlotChatSystem)
public:
    VIEW(engine::Label, _contentText);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Label, _timeText);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(const ChatBoard& line) override;
    void Build(const GuildBoard& line) override;
};

/// A teamwork a member started: its text and age, with a shortcut to the guild's teamworks.
class SlotChatTeamwork : public SlotChatBase {
    COMPONENT(SlotChatTeamwork)
public:
    VIEW(engine::Label, _contentText);
    VIEW(engine::Button, _shortcutBtn);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Label, _timeText);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(const GuildBoard& line) override;
    void OnClickShortcut();
};

/// The notice row: no line is of its kind, so it shows nothing of its own.
class SlotChatNotice : public SlotChatBase {
    COMPONENT(SlotChatNotice)
public:
    void OnCreate() override;
};

/// A stamp of the stamp panel; a tap sends it through the panel's callback.
class SlotChatStampSelect : public CustomSlotInterface {
    COMPONENT(SlotChatStampSelect)
public:
    using Pick = std::function<void(const engine::Ref<ChatStampModel>&)>;
    VIEW(engine::Image, _stampIcon);
    VIEW(engine::Button, _thisBtn);
    static ParamRef MakeParam(const engine::Ref<ChatStampModel>& stamp, Pick callback);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    const engine::Ref<ChatStampModel>& stamp() const { return _stampModel; }

private:
    Pick _thisCallback;
    engine::Ref<ChatStampModel> _stampModel;
};

/// One pool of rows per row kind under one list, so that a list can mix the kinds.
class SlotChatPool {
public:
    /// The row templates of the tab's layout; a kind without one gets no pool.
    struct Templates {
        SlotChat* chat = nullptr;
        SlotChatSystem* system = nullptr;
        SlotChatNotice* notice = nullptr;
        SlotChatStamp* stamp = nullptr;
        SlotChatTeamwork* teamwork = nullptr;
    };
    /// Makes a pool of ten for each kind of the list, once per kind.
    void Init(engine::GameObject& parent, const Templates& templates, const std::vector<ChatSlotType>& kinds);
    /// A row of that kind; any kind without a pool of its own takes a message row.
    SlotChatBase* GetSlot(ChatSlotType kind);
    /// Back to the pool of the row's own kind; nothing for none.
    void ReturnSlot(SlotChatBase* slot);
    bool hasPool(ChatSlotType kind) const {
        auto* pool = PoolOf(kind);
        return pool && pool->get;
    }

private:
    struct KindPool {
        std::function<SlotChatBase*()> get;
        std::function<void(SlotChatBase&)> put;
    };
    /// The pool of a row kind; none for a value that is no kind.
    const KindPool* PoolOf(ChatSlotType kind) const;
    KindPool* PoolOf(ChatSlotType kind) { return const_cast<KindPool*>(std::as_const(*this).PoolOf(kind)); }
    KindPool _slotChatPool, _slotChatSystemPool, _slotChatTeamworkPool, _slotChatNoticePool, _slotChatStampPool;
};

}  // namespace features
