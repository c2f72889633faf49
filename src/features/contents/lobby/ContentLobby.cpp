/*
 * Counts down ticket refills in a label, gates the start of ticketed content and drives the sweep
 * popup. A start passes the page's own start step, the ticket check and the party check in that
 * order, and a refusal on the way ends in AfterStartFail so the page is released again. In the
 * popup, slider changes rewrite the texts, and the sweep button sends the chosen count and turns
 * the reply into a reward list. The slider helper is built in onCreate, which therefore has to run
 * before SetSlider.
 */
#include "features/contents/lobby/ContentLobby.h"

#include "features/battle/view/CombatLobbyMain.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;

UITicketTimer::UITicketTimer(std::string textKey, std::string prefix)
    : _textKey(std::move(textKey)), _prefix(std::move(prefix)) {
    // The callback captures this, so the timer object must stay at one address; that is why the
    // class cannot be copied.
    _timer.setTickCallback([this] { write(); });
}

void UITicketTimer::setCompleteCallback(std::function<void()> fn) { _timer.setCompleteCallback(std::move(fn)); }

void UITicketTimer::Start(engine::Label& text, int64_t endAt, PastEnd past) {
    _text = text.handle<engine::Label>();
    _shownEnd = endAt;
    // An end equal to the current server time already counts as past. The label was stored first,
    // so Stop empties the new one, and it must run before write or it would erase the zero just
    // drawn.
    if (endAt <= TimeControl::getCurrentServerTime()) {
        Stop();
        if (past == PastEnd::DrawnEvenUnset || (past == PastEnd::Drawn && endAt > 0)) {
            _timer.setTime(endAt);
            write();
        }
        return;
    }
    _timer.setTime(endAt);
    _timer.tickOn();
    write();
}

void UITicketTimer::Stop() {
    _timer.tickOff();
    if (auto* t = _text.tryGet()) t->setText("");
}

void UITicketTimer::write() {
    // The label is held by a handle and may be gone when a tick arrives; the tick then does
    // nothing.
    auto* t = _text.tryGet();
    if (!t) return;
    auto left = TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _shownEnd);
    t->setText(_textKey.empty() ? _prefix + left : Locale::getValue(_textKey, left));
}

namespace ContentLobby {

void RefuseStart(PageWorldmapContents& page, std::string_view toastKey) {
    if (!toastKey.empty()) UIManager::playToast(Locale::get(std::string(toastKey)));
    page.AfterStartFail();
}

void ConfirmPartyThenStart(PageWorldmapContents& page, PartyType party, std::function<void()> start,
                           WithoutParty without) {
    // A missing party under Ask falls through to the same question as an open slot. The question's
    // "no" holds the page by reference, so the page must outlive the popup.
    auto p = PartyDataSet::GetParty(party);
    if (!p && without == WithoutParty::Stop) {
        page.AfterStartFail();
        return;
    }
    if (p && !p->IsEmptyHero()) {
        start();
        return;
    }
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(CommonPopupType::YesOrNo, Locale::get("FORMATION.EMPTY_NOTICE"),
                                           std::move(start), [&page] { page.AfterStartFail(); }));
}

void StartWithTicket(PageWorldmapContents& page, int tickets, std::string_view lackToastKey, PartyType party,
                     std::function<void()> start, WithoutParty without) {
    // The qualified name calls the base version directly, so a page can use this function from its
    // own OnClickStartBtn override without recursing. It comes before the checks because their
    // refusals undo it.
    page.PageWorldmapContents::OnClickStartBtn();
    if (tickets < 1) {
        RefuseStart(page, lackToastKey);
        return;
    }
    ConfirmPartyThenStart(page, party, std::move(start), without);
}

void Enter(GameMode readyMode, PartyType party, UI::Type page, ParamRef pageParam, std::function<void()> after) {
    CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeBaseParam(readyMode, party, page, std::move(pageParam)),
                                std::move(after));
}

}  // namespace ContentLobby

void PopupCountSweep::onCreate() {
    UIBase::onCreate();
    _cancelBtn->onClick.add(*this, [this] { onBack(); });
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    _sweepBtn->onClick.add(*this, [this] { OnClickSweepBtn(); });
    _sliderUtil = std::make_unique<UICountSliderUtil>(*_slider, nullptr, nullptr, _minusBtn.get(), _plusBtn.get(),
                                                      [this] { AfterChangeSlider(); });
    if (_ticketEnum) _ticketEnum->OnCreate(TicketTarget(), false);
}

// Refreshes only the held ticket display; the slider keeps its range and value until SetSlider is
// called.
void PopupCountSweep::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    if (_ticketEnum) _ticketEnum->BuildValue(BBNumber(HeldTickets()));
}

void PopupCountSweep::SetSlider() {
    // With 5 runs allowed the slider covers 1 to 5 and stands on 1. With none it is fixed at 0,
    // which makes the sweep button do nothing.
    int most = MaxCount();
    if (most < 1)
        _sliderUtil->SetValue(0, 0, 0);
    else
        _sliderUtil->SetValue(1, most, 1);
    // Drawn here as well: a slider whose value stays put tells nothing, and the tickets held may have changed since
    // the popup was last open.
    AfterChangeSlider();
}

void PopupCountSweep::AfterChangeSlider() {
    int count = Count();
    // With the default separator, 3 runs chosen out of 12 tickets held reads "3/12". The right
    // side is the tickets held, even where MaxCount allows fewer runs.
    _ticketCountText->setText(ZUtil::commaNotation(count) + CountSeparator() + ZUtil::commaNotation(HeldTickets()));
    if (auto* cost = CostLabel())
        cost->setText(foundation::ResultItemUtil::getAmountStr(TicketTarget(), TicketId(), int64_t(count), true));
}

void PopupCountSweep::OnClickSweepBtn() {
    int count = Count();
    if (count < 1) return;
    // The reply may arrive after the popup is destroyed. The token is tested before this is
    // touched, and a late reply then shows no rewards.
    auto life = lifetimeToken();
    SendSweep(count, [this, life](Rewards rewards) {
        if (life.expired()) return;
        UIManager::hide(*this);
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(rewards, std::nullopt, nullptr, false, false, false));
    });
}

}  // namespace features
