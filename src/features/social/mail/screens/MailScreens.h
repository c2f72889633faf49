#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/mail/data/MailDataSet.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A mail button for any layout: a red dot while the mailbox holds mails to receive, and a tap that fetches the
/// mailbox and opens it (after the holder's own step, when it set one).
class UIObjMailBtn : public engine::Component {
    COMPONENT(UIObjMailBtn)
public:
    VIEW(engine::Button, _mailBtn);
    VIEW(engine::GameObject, _reddot);

    void SetBeforeOpenMailCallback(std::function<void()> cb) { _beforeOpenMail = std::move(cb); }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void BuildReddot();
    void OnClickMailBtn();
    /// The mailbox opens once the page has come.
    static void AfterMailPage();

private:
    std::function<void()> _beforeOpenMail;
};

ENUM(SlotMailType, int, Normal = 0, Adv = 1)

/// One mail of the mailbox: title, send date and time left, a new mark while unread and its reward. A tap opens
/// the mail (marking it read first) or, for the advert mail, plays the advert.
class SlotMail : public CustomSlotInterface {
    COMPONENT(SlotMail)
public:
    using SlotMailType = features::SlotMailType;
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _newIcon);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    /// 0 a mail with a reward, 1 without, 2 the advert mail.
    VIEW(UITypeSetting, _typeSetting);

    static ParamRef MakeParam(const MailViewRef& mail, SlotMailType type, bool isDeleted);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildNormalMail();
    void BuildAdvMail();
    void OnClickThisBtn();
    void OnClickInfoBtn();
    void OnClickAdvBtn();
    void OnClickReceiveBtn();
    void OnClickDeleteBtn();
    const MailViewRef& mail() const { return _mailView; }

private:
    SlotMailType _mailType = SlotMailType::Normal;
    MailViewRef _mailView;
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    foundation::ResultItemRef _pickReward;
    bool _isDelete = false;
};

ENUM(MailState, int, Normal = 0, Delete = 1)

/// The mailbox: the mails to receive, newest first, and in a second tab those received or deleted; receive-all and
/// the count of mails the server still holds. It keeps nothing of its own: every build reads the store.
class PopupMail : public UIBase, public engine::SlotSource {
    COMPONENT(PopupMail)
public:
    using MailState = features::MailState;
    static constexpr const char* LocaleRemainingMailText = "MAIL.REMAINING_MAIL_COUNT";

    VIEW(engine::Toggle, _normalToggle);
    VIEW(engine::Toggle, _deleteToggle);
    VIEW(engine::GameObject, normalObj);
    VIEW(engine::GameObject, deleteObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::RecyclingList, _deleteScroll);
    VIEW(SlotMail, _tempSlot);
    VIEW(engine::GameObject, _emptyText);
    VIEW(engine::Button, _receiveAllBtn);
    VIEW_OPTIONAL(engine::Label, Text_remainingMail);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void OnNormalToggle(bool on);
    void OnDeleteToggle(bool on);
    void BuildScroll();
    void BuildReceiveAllBtn();
    void BuildRemainingMailText();
    void BuildAll();
    void OnClickReceiveAllBtn();
    MailState curState = MailState::Normal;
    /// The entries of the tab shown, in list order.
    const std::vector<ParamRef>& entries() const { return _entries; }

    engine::GameObject* takeSlot(engine::RecyclingList& list) override;
    void returnSlot(engine::GameObject& slot) override;
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    void AfterReceive() { BuildAll(); }
    void DeleteCb() { BuildAll(); }
    void AfterReceiveAll();
    void AfterRefreshMailPage();
    std::unique_ptr<SlotPool<SlotMail>> _slotPool, _deleteSlotPool;
    std::vector<ParamRef> _entries;
    bool _isEmpty = true;
};

/// One mail in full: its text, its reward and the one thing to do with it: receive the reward, or delete a mail
/// without one. A received or deleted mail only shows.
class PopupMailInfo : public UIBase {
    COMPONENT(PopupMailInfo)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _messageText);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW(engine::Button, _deleteBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef makeParam(const MailViewRef& mail, bool isDeleted);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void initBtns();
    void buildInfo();
    void onClickDeleteBtn();
    void onClickConfirmBtn();
    void onDeactivate() override;

private:
    /// The mailbox changed (a receipt, or the servers' list asked again): a mail no longer held closes its detail.
    void AfterMailboxChange();
    MailViewRef _mailView;
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    foundation::ResultItemRef _pickReward;
    bool _isDelete = false;
};

/// The send date of a mail and, while it can still be received, the time left in red.
std::string MailTimeText(const MailView& mail, bool isDeleted);

/// Receives one mail as its detail popup and its row both do: a pick box asks for the choice first (closing the
/// choice sends nothing), anything else is received at once. `done` runs after the reply, before the rewards show.
void ReceiveMail(const MailViewRef& mail, std::function<void()> done);

}  // namespace features
