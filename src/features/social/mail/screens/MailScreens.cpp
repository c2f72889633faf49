/*
 * Draws the mail button, the mailbox with its rows, and the single-mail popup, and turns taps into
 * `MailLogic` requests. Replies land in `MailDataSet`, which the button and the mailbox read again
 * on each build, while rows and the detail popup get their mail through a parameter under
 * "mail_view" and "is_deleted". Those keys must match between the functions that write them and
 * the `OnActivate`/`onActivate` that read them. Redraws after a change are driven by the
 * `MailReceive` and `MailDelete` messages, which the popups hear only between activation and
 * deactivation. Callbacks that touch a row or popup after a reply mostly go through a handle,
 * since it may be gone by then.
 */
#include "features/social/mail/screens/MailScreens.h"

#include "engine/layout/RectTransform.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/logic/AdvContentsLogic.h"
#include "features/platform/ads/AdsManager.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/mail/logic/MailLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::TimeControl;

std::string MailTimeText(const MailView& mail, bool isDeleted) {
    // The label carries its own separator ("发送时间："): the date follows it directly.
    std::string text = Locale::get("MAIL.SEND_DATA") + TimeControl::getTimeToStrUntilEndNotice(mail.send_at);
    // A mail in the deleted tab can no longer be received, so its time left is dropped and only
    // the send date shows.
    if (isDeleted) return text;
    // An `expire_at` of 0 marks a mail without an end, so it is tested before any remaining time
    // is worked out.
    std::string left = mail.expire_at == 0 ? Locale::get("INAPP.NO_EXPIRATION") : mail.getRemainTimeStr();
    return text + " <color=#ff3e3e>(" + left + "</color>)";
}

void ReceiveMail(const MailViewRef& mail, std::function<void()> done) {
    if (!mail) return;
    // The callbacks below run after this function has returned, so they capture these copies and
    // not `mail`, a reference that may no longer be valid then.
    auto type = mail->type;
    auto id = mail->id;
    auto target = mail->rewardTarget;
    if (ResultItem::isPickItem(target)) {
        ResultItemUtil::ShowPickItemPopup(target, mail->reward_id, [type, id, done](int pickId) {
            // A pick of 0 means that the choice was closed. `done` is not run either, so a detail
            // popup that started the receipt stays open.
            if (pickId == 0) return;
            MailLogic::ReceivePick(type, id, pickId, [done] {
                if (done) done();
                // The store's list is optional and may also be empty; in both cases the mailbox
                // stays as it is and no reward popup opens.
                auto& lines = MailDataSet::ReceiveRewardList;
                if (!lines || lines->empty()) return;
                // Copied out of the store, so the popup does not depend on a list that a later
                // reply may refill.
                auto line = lines->front();
                UIManager::hide(UI::Type::Mail);
                ResultItemUtil::ShowGetResultItemPopup(line, [] { UIManager::show(UI::Type::Mail); });
            });
        });
        return;
    }
    MailLogic::Receive(type, id, [target, done] {
        // `done` goes first so that the detail popup is already closed when the reward popup
        // opens.
        if (done) done();
        MailLogic::LoadMailRewardPopup(target);
    });
}

// ---- the mail button

void UIObjMailBtn::awake() {
    _mailBtn->onClick.add(*this, [this] { OnClickMailBtn(); });
}

// Draws the dot before subscribing, because a change published while the button was disabled was
// not heard. The subscription is paired with the one removed in `onDisable`.
void UIObjMailBtn::onEnable() {
    BuildReddot();
    MM::sub(MMKey::MailChangeNew, this, &UIObjMailBtn::BuildReddot);
}

void UIObjMailBtn::onDisable() { MM::unsub(MMKey::MailChangeNew, this, &UIObjMailBtn::BuildReddot); }

void UIObjMailBtn::BuildReddot() { _reddot->setActive(MailDataSet::ExistNewMail); }

void UIObjMailBtn::OnClickMailBtn() {
    if (_beforeOpenMail) _beforeOpenMail();
    // The mailbox is shown from the callback and not at the tap, so its first build already reads
    // the fetched page.
    MailLogic::Page([] { AfterMailPage(); });
}

void UIObjMailBtn::AfterMailPage() { UIManager::show(UI::Type::Mail); }

// ---- one mail of the list

ParamRef SlotMail::MakeParam(const MailViewRef& mail, SlotMailType type, bool isDeleted) {
    auto p = makeParam();
    if (mail)
        p->set("mail_view", mail);
    else
        p->setNull("mail_view");
    p->set("mailType", type);
    p->set("is_deleted", isDeleted);
    return p;
}

void SlotMail::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
    _rewardSlot->OnCreate();
}

void SlotMail::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Slots are reused for many rows. Running `OnCreate` at every refill would add one more click
    // handler to `_thisBtn` each time, so a single tap would act several times.
    if (!isInit) OnCreate();
    _mailType = param.getOr<SlotMailType>("mailType", SlotMailType::Normal);
    _isDelete = param.getOr<bool>("is_deleted", false);
    if (_mailType == SlotMailType::Adv) {
        // Drops the mail of the row this slot showed before. The click handlers test `_mailView`,
        // so an advert row cannot act on that earlier mail.
        _mailView = nullptr;
        BuildAdvMail();
        return;
    }
    _mailView = param.getOr<MailViewRef>("mail_view", nullptr);
    BuildNormalMail();
}

void SlotMail::BuildNormalMail() {
    if (!_mailView) return;
    _rewardType = _mailView->rewardTarget;
    _pickReward = nullptr;
    _titleText->setText(_mailView->title);
    _timeText->setText(MailTimeText(*_mailView, _isDelete));
    _newIcon->setActive(!_mailView->is_read);
    if (_mailView->hasReward()) {
        _rewardSlot->BuildInfo(_rewardType, _mailView->reward_id, _mailView->reward_amount);
        _typeSetting->active(0);
    } else {
        _typeSetting->active(1);
    }
}

// The advert row has no mail view behind it: its texts come from the locale and its amount from
// the constants, 0 when these are not there. With no read state to follow, its new mark is always
// on.
void SlotMail::BuildAdvMail() {
    _typeSetting->active(2);
    _rewardType = ResultItemTarget::Cash;
    auto consts = AdvContentsDataSet::GetConstModel();
    _rewardSlot->BuildInfo(ResultItemTarget::Cash, 0, BBNumber(consts ? consts->adv_mail_reward_cash : 0));
    _titleText->setText(Locale::get("MAIL.AD_NAME"));
    _timeText->setText(Locale::get("MAIL.AD_DESC"));
    _newIcon->setActive(true);
}

void SlotMail::OnClickThisBtn() {
    // The deleted flag is tested before the type, so a row of the deleted tab can only open its
    // detail and never starts an advert.
    if (_isDelete)
        OnClickInfoBtn();
    else if (_mailType == SlotMailType::Adv)
        OnClickAdvBtn();
    else
        OnClickInfoBtn();
}

void SlotMail::OnClickInfoBtn() {
    if (_mailType == SlotMailType::Adv || !_mailView) return;
    if (_isDelete) {
        UIManager::show(UI::Type::MailInfo, PopupMailInfo::makeParam(_mailView, true));
        return;
    }
    if (!_mailView->is_read) {
        auto mail = _mailView;
        // The slot may be destroyed before the reply comes. The handle lets the callback find that
        // out, while the copied `mail` keeps the data it needs.
        auto self = handle<SlotMail>();
        MailLogic::Read(mail->type, mail->id, [mail, self] {
            // The server's copy replaced the held one and the detail shows it; the row's own copy is read now too,
            // so that opening it again asks nothing.
            mail->is_read = true;
            auto read = MailDataSet::GetMail(mail->type, mail->id);
            // Falls back to the held copy when the store no longer has this mail, so the detail
            // still opens with content.
            UIManager::show(UI::Type::MailInfo, PopupMailInfo::makeParam(read ? read : mail, false));
            // The slot may have scrolled on to another mail in the meantime. Comparing the mail
            // keeps the reply from clearing that other row's new mark.
            if (auto* slot = self.tryGet())
                if (slot->_mailView == mail) slot->_newIcon->setActive(false);
        });
        return;
    }
    UIManager::show(UI::Type::MailInfo, PopupMailInfo::makeParam(_mailView, false));
}

void SlotMail::OnClickAdvBtn() {
    auto adv = AdvContentsDataSet::GetPlayerAdv();
    // Checked again at the tap, because the row was placed by an earlier build and the cooldown
    // may have restarted since. Without player data the advert counts as cooling down.
    if (!adv || !foundation::TimeControl::nowIsAfter(adv->adv_mail_refresh_at)) {
        UIManager::playToast(Locale::get("SERVER_ad_cooldown"));
        return;
    }
    platform::AdsManager::Show(
        platform::AdType::Gacha,
        [] {
            // The reward is requested from the advert's callback, not at the tap. An empty reply
            // opens no reward list.
            AdvContentsLogic::AdvMail([](const AdvContentsLogic::Lines& lines) {
                if (!lines.empty())
                    UIManager::show(UI::Type::RewardList,
                                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, true, false));
            });
        },
        nullptr);
}

void SlotMail::OnClickReceiveBtn() {
    if (_isDelete || !_mailView || !_mailView->hasReward()) return;
    ReceiveMail(_mailView, nullptr);
}

void SlotMail::OnClickDeleteBtn() {
    // The opposite of the test for receiving: a mail with a reward is refused here, so deleting
    // cannot throw a reward away.
    if (_isDelete || !_mailView || _mailView->hasReward()) return;
    // The message is what redraws the mailbox, through `DeleteCb`; the row does not remove itself.
    MailLogic::Delete(_mailView->type, _mailView->id, [] { MM::pub(MMKey::MailDelete); });
}

// ---- the mailbox

void PopupMail::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _receiveAllBtn->onClick.add(*this, [this] { OnClickReceiveAllBtn(); });
    // The template is only cloned, never shown. Both pools clone it, each under the content of its
    // own list.
    _tempSlot->gameObject().setActive(false);
    if (auto* content = _scroll->content())
        _slotPool = std::make_unique<SlotPool<SlotMail>>(content->gameObject(), _tempSlot->gameObject(), 10);
    if (auto* content = _deleteScroll->content())
        _deleteSlotPool = std::make_unique<SlotPool<SlotMail>>(content->gameObject(), _tempSlot->gameObject(), 10);
    _scroll->setSource(this);
    _deleteScroll->setSource(this);
    // Rows are as tall as the slot's layout asks.
    float rowHeight = 100;
    // The height is measured once from the template, with no width limit, and used for every row.
    // 100 remains only when the template has no `RectTransform`.
    if (auto* rt = _tempSlot->gameObject().getComponent<engine::RectTransform>())
        rowHeight = rt->preferredSize(INFINITY).y;
    _scroll->rowSize = _deleteScroll->rowSize = [rowHeight](int) { return rowHeight; };
    _normalToggle->onValueChanged.add(*this, [this](bool on) { OnNormalToggle(on); });
    _deleteToggle->onValueChanged.add(*this, [this](bool on) { OnDeleteToggle(on); });
}

void PopupMail::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MMKey::MailReceive, this, &PopupMail::AfterReceive);
    MM::sub(MMKey::MailDelete, this, &PopupMail::DeleteCb);
}

void PopupMail::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::MailReceive, this, &PopupMail::AfterReceive);
    MM::unsub(MMKey::MailDelete, this, &PopupMail::DeleteCb);
}

void PopupMail::AfterActivate() {
    UIBase::AfterActivate();
    // Turning the toggle on runs `OnNormalToggle`, which sets the state and builds everything, so
    // returning here avoids a second build. When the toggle is already on there is no change to
    // report, and the same steps are done by hand below.
    if (!_normalToggle->isOn()) {
        _normalToggle->setOn(true);
        return;
    }
    curState = MailState::Normal;
    normalObj->setActive(true);
    deleteObj->setActive(false);
    BuildAll();
}

void PopupMail::OnNormalToggle(bool on) {
    // Only the toggle that is switched on builds. The one going off would otherwise bring its own
    // tab back.
    if (!on) return;
    curState = MailState::Normal;
    normalObj->setActive(true);
    deleteObj->setActive(false);
    BuildAll();
}

void PopupMail::OnDeleteToggle(bool on) {
    if (!on) return;
    curState = MailState::Delete;
    normalObj->setActive(false);
    deleteObj->setActive(true);
    // Switching tabs changes neither the count nor the receive-all button, so only the list is
    // rebuilt.
    BuildScroll();
}

void PopupMail::BuildAll() {
    BuildScroll();
    // The count and receive-all stand beside both tabs, so every mailbox change redraws them, whichever tab shows.
    BuildReceiveAllBtn();
    BuildRemainingMailText();
}

void PopupMail::BuildScroll() {
    // The entries must be complete before `build`, since `fillSlot` looks them up by index. With
    // the advert ready and three mails there are four entries: the advert at 0 and the mails at 1
    // to 3.
    _entries.clear();
    bool normal = curState == MailState::Normal;
    if (normal) {
        // The advert mail comes first once its cooldown has passed.
        if (auto adv = AdvContentsDataSet::GetPlayerAdv();
            adv && foundation::TimeControl::nowIsAfter(adv->adv_mail_refresh_at))
            _entries.push_back(SlotMail::MakeParam(nullptr, SlotMailType::Adv, false));
        for (auto& mail : MailDataSet::GetMailList())
            _entries.push_back(SlotMail::MakeParam(mail, SlotMailType::Normal, false));
    } else {
        for (auto& mail : MailDataSet::GetDeleteMailList())
            _entries.push_back(SlotMail::MakeParam(mail, SlotMailType::Normal, true));
    }
    auto& list = normal ? *_scroll : *_deleteScroll;
    bool empty = _entries.empty();
    // An empty list is hidden rather than built, so rows from an earlier build are not seen behind
    // the empty text.
    if (!empty) list.build(static_cast<int>(_entries.size()));
    list.gameObject().setActive(!empty);
    _emptyText->setActive(empty);
}

void PopupMail::BuildReceiveAllBtn() {
    // Follows the remaining count and not the rows shown, so an advert row alone does not enable
    // receive-all. The click handler tests `_isEmpty` itself, as only the button's look is changed
    // here.
    _isEmpty = MailDataSet::RemainingMailCount < 1;
    _receiveAllBtn->setUsableLook(!_isEmpty);
}

void PopupMail::BuildRemainingMailText() {
    if (!Text_remainingMail) return;
    // {0} takes the count: with 12 left the fallback text reads "剩余邮件12封".
    Text_remainingMail->setText(Locale::format(Locale::get(LocaleRemainingMailText, "剩余邮件{0}封"),
                                               {foundation::ZUtil::commaNotation(MailDataSet::RemainingMailCount)}));
}

void PopupMail::OnClickReceiveAllBtn() {
    if (_isEmpty) return;
    MailLogic::ReceiveAll([this] { AfterReceiveAll(); });
}

void PopupMail::AfterReceiveAll() {
    // Taken by value before the page is requested, so the rewards shown below are those of this
    // receive-all whatever the next reply does to the store. An unset list becomes an empty one.
    auto lines = MailDataSet::ReceiveRewardList.value_or(MailRewardLines{});
    auto self = handle<PopupMail>();
    // Asks for the page again so that the rows and the count match what is left. The reward list
    // below does not wait for this reply.
    MailLogic::Page([self] {
        if (auto* popup = self.tryGet()) popup->AfterRefreshMailPage();
    });
    if (!lines.empty())
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(ResultItemUtil::MergeResultItemList(lines),
                                                                         std::nullopt, nullptr, false, false, false));
}

void PopupMail::AfterRefreshMailPage() {
    BuildAll();
    // Tells other listeners too: an open `PopupMailInfo` closes if its mail is gone. This popup
    // also subscribes, so while active it builds once more.
    MM::pub(MMKey::MailReceive);
}

engine::GameObject* PopupMail::takeSlot(engine::RecyclingList& list) {
    // Both lists use this popup as their source, so the list's address decides the pool. Without a
    // pool the caller gets null.
    auto& pool = &list == _deleteScroll.get() ? _deleteSlotPool : _slotPool;
    auto* slot = pool ? pool->getObj() : nullptr;
    return slot ? &slot->gameObject() : nullptr;
}

void PopupMail::returnSlot(engine::GameObject& slot) {
    auto* s = slot.getComponent<SlotMail>();
    if (!s) return;
    // A slot goes back to the pool of the list whose content holds it.
    bool inDelete = _deleteScroll->content() && slot.parent() == &_deleteScroll->content()->gameObject();
    auto& pool = inDelete ? _deleteSlotPool : _slotPool;
    if (pool) pool->returnObj(*s);
}

void PopupMail::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotMail>();
    // An index outside the entries leaves the slot untouched instead of reading past the vector.
    if (!s || index < 0 || index >= static_cast<int>(_entries.size())) return;
    _entries[static_cast<size_t>(index)]->set("idx", index);
    s->OnActivate(*_entries[static_cast<size_t>(index)]);
}

// ---- one mail in full

ParamRef PopupMailInfo::makeParam(const MailViewRef& mail, bool isDeleted) {
    // The leading `::` is needed: inside the class the plain name finds this two-argument member,
    // which hides the global function.
    auto p = ::makeParam();
    p->set("mail_view", mail);
    p->set("is_deleted", isDeleted);
    return p;
}

void PopupMailInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    _deleteBtn->onClick.add(*this, [this] { onClickDeleteBtn(); });
    _confirmBtn->onClick.add(*this, [this] { onClickConfirmBtn(); });
    _rewardSlot->OnCreate();
}

void PopupMailInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _mailView = param ? param->getOr<MailViewRef>("mail_view", nullptr) : nullptr;
    _isDelete = param && param->getOr<bool>("is_deleted", false);
    _rewardType = _mailView ? _mailView->rewardTarget : ResultItemTarget::None;
    _pickReward = nullptr;
    // Both buttons are hidden first because `buildInfo` returns early for a missing or deleted
    // mail. Without this, a reopened popup could keep the buttons of the mail before.
    initBtns();
    buildInfo();
    MM::sub(MMKey::MailReceive, this, &PopupMailInfo::AfterMailboxChange);
}

void PopupMailInfo::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::MailReceive, this, &PopupMailInfo::AfterMailboxChange);
}

// A receipt whose reply was lost asks the mailbox again; a mail the servers paid meanwhile is gone from it, and
// its detail closes rather than offer a second receipt.
void PopupMailInfo::AfterMailboxChange() {
    // A detail opened from the deleted tab is exempt, as it offers nothing to receive.
    if (_mailView && !_isDelete && !MailDataSet::GetMail(_mailView->type, _mailView->id)) UIManager::hide(*this);
}

void PopupMailInfo::initBtns() {
    _deleteBtn->gameObject().setActive(false);
    _confirmBtn->gameObject().setActive(false);
}

void PopupMailInfo::buildInfo() {
    if (!_mailView) {
        _titleText->setText("");
        _timeText->setText("");
        _messageText->setText("");
        _rewardSlot->gameObject().setActive(false);
        return;
    }
    _titleText->setText(_mailView->title);
    _timeText->setText(MailTimeText(*_mailView, _isDelete));
    _messageText->setText(_mailView->content);
    bool reward = _mailView->hasReward();
    _rewardSlot->gameObject().setActive(reward);
    if (reward) _rewardSlot->BuildInfo(_rewardType, _mailView->reward_id, _mailView->reward_amount);
    // Leaves both buttons hidden, so a received or deleted mail can only be read.
    if (_isDelete) return;
    // A mail with a reward is only received, never deleted.
    _deleteBtn->gameObject().setActive(!reward);
    _confirmBtn->gameObject().setActive(reward);
}

void PopupMailInfo::onClickDeleteBtn() {
    if (!_mailView || _isDelete || _mailView->hasReward()) return;
    auto self = handle<PopupMailInfo>();
    MailLogic::Delete(_mailView->type, _mailView->id, [self] {
        // Published before the handle is tested, so the mailbox redraws even if this popup was
        // closed while the request ran.
        MM::pub(MMKey::MailDelete);
        if (auto* popup = self.tryGet()) UIManager::hide(*popup);
    });
}

void PopupMailInfo::onClickConfirmBtn() {
    if (!_mailView || _isDelete || !_mailView->hasReward()) return;
    auto self = handle<PopupMailInfo>();
    // The popup closes only once the reply has come. Cancelling a pick-box choice never runs this
    // callback, so the mail stays open for another try.
    ReceiveMail(_mailView, [self] {
        if (auto* popup = self.tryGet()) UIManager::hide(*popup);
    });
}

}  // namespace features
