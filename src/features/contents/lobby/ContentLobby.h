#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/text/Markup.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "features/battle/data/BattleEnums.h"
#include "features/battle/data/BattleParse.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UIWidgets.h"

namespace features {

/// The countdown of a content page's tickets (or of its period) to the next refill: every second it writes the time
/// left into the page's label, inside the page's text (its {0}) or alone, and at the end it calls the page back. A
/// time not ahead stops it and leaves the label empty.
class UITicketTimer {
public:
    /// `textKey` holds the time left as its {0}; empty shows the time alone, after `prefix` (a text of the game's own
    /// that no servers' texts replace).
    explicit UITicketTimer(std::string textKey = "COMMON.LIMIT_TIME", std::string prefix = "");
    UITicketTimer(const UITicketTimer&) = delete;
    UITicketTimer& operator=(const UITicketTimer&) = delete;

    void setCompleteCallback(std::function<void()> fn);
    /// What a countdown whose end has already passed shows: nothing, or the time left once (zero); `Drawn` leaves an
    /// end of 0 (none set) empty, `DrawnEvenUnset` writes zero for it too.
    enum class PastEnd { Empty, Drawn, DrawnEvenUnset };
    /// Counts down to `endAt` (server seconds) into `text`, writing the first value at once. An end already past
    /// starts nothing and completes nothing.
    void Start(engine::Label& text, int64_t endAt, PastEnd past = PastEnd::Empty);
    /// Stops the countdown and empties its label.
    void Stop();
    bool running() const { return _timer.is_tick(); }
    int64_t endAt() const { return _timer.end_time(); }

private:
    void write();
    std::string _textKey, _prefix;
    engine::Handle<engine::Label> _text;
    /// The end the label counts to, as given: the timer keeps its last end when handed none (0).
    int64_t _shownEnd = 0;
    foundation::RemainTimer _timer;
};

/// The steps every content page with tickets takes around its fight: the refused start, the question about an open
/// party slot, and the way back into the lobby after a result or a report the servers did not take.
namespace ContentLobby {

/// A start that cannot go on: the toast of `toastKey` (nothing for an empty key) and the back key freed again.
void RefuseStart(PageWorldmapContents& page, std::string_view toastKey);
/// What a start does when the player holds no party of the content at all: ask as for an open slot, or stop
/// there, silently, with the back key freed.
enum class WithoutParty { Ask, Stop };
/// Starts at once when the content's party has no open slot a hero could fill; otherwise asks first, and a no frees
/// the back key again.
void ConfirmPartyThenStart(PageWorldmapContents& page, PartyType party, std::function<void()> start,
                           WithoutParty without = WithoutParty::Ask);
/// The whole ticketed start of a page whose only condition is a ticket: the back key blocked, no ticket refused with
/// `lackToastKey`, then the party question.
void StartWithTicket(PageWorldmapContents& page, int tickets, std::string_view lackToastKey, PartyType party,
                     std::function<void()> start, WithoutParty without = WithoutParty::Ask);
/// Enters the content's lobby with its page over the battle (after a result, or after a refused report); `after`
/// runs once the lobby stands.
void Enter(GameMode readyMode, PartyType party, UI::Type page, ParamRef pageParam = nullptr,
           std::function<void()> after = nullptr);

/// The top three of a content's ranking on its page: "-" in each text when the ranking has no row; otherwise the
/// names of the rows ranked 1 to 3, in rank order, shown as the players wrote them (escaped, on one line), and an
/// empty text where no such row is left.
template <class Row>
void FillTopThree(engine::Label* const (&texts)[3], const std::vector<engine::Ref<Row>>& rows) {
    if (rows.empty()) {
        for (auto* text : texts) text->setText("-");
        return;
    }
    std::vector<engine::Ref<Row>> top;
    for (auto& row : rows)
        if (row && row->rank < 4) top.push_back(row);
    stableSort(top, [](auto& a, auto& b) { return a->rank < b->rank; });
    for (size_t i = 0; i < 3; ++i)
        texts[i]->setText(i < top.size() ? engine::markup::escapeLine(top[i]->name.value_or("")) : std::string());
}

}  // namespace ContentLobby

/// The base of a content's sweep popup: how many runs with a slider and its minus and plus buttons, the tickets the
/// runs take against those held, and the sweep button, which sends the derived popup's request and, on its reply,
/// closes the popup and shows the rewards. A count of 0 sends nothing.
class PopupCountSweep : public UIBase {
public:
    VIEW_OPTIONAL(UIObjEnum, _ticketEnum);
    VIEW(engine::Slider, _slider);
    VIEW_OPTIONAL(engine::Button, _minusBtn);
    VIEW_OPTIONAL(engine::Button, _plusBtn);
    VIEW(engine::Label, _ticketCountText);
    VIEW_OPTIONAL(engine::Label, _costText);
    VIEW(engine::Button, _cancelBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    /// The area beside the panel, where the layout lays one: a tap there closes the popup as the close mark does.
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW(engine::Button, _sweepBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;

    using Rewards = std::vector<foundation::ResultItemRef>;
    /// The tickets a run takes.
    virtual foundation::ResultItem::Target TicketTarget() const = 0;
    /// Which of that target's tickets, where a content has one a season (0 for the target's own).
    virtual int TicketId() const { return 0; }
    virtual int HeldTickets() const = 0;
    /// The most runs the popup offers (the tickets held unless the derived popup says less).
    virtual int MaxCount() const { return HeldTickets(); }
    /// Sends the sweep of `count` runs; `done` takes the rewards of the reply. A popup that hands the count to the
    /// screen that opened it leaves `done` alone: that screen sends the sweep and shows its rewards.
    virtual void SendSweep(int count, std::function<void(Rewards)> done) = 0;
    /// Every change of the count: the texts follow it.
    virtual void AfterChangeSlider();
    /// What stands between the chosen count and the tickets held.
    virtual const char* CountSeparator() const { return "/"; }
    /// The sweep button's cost label, if the layout has one.
    virtual engine::Label* CostLabel() const { return _costText ? _costText.get() : nullptr; }
    /// The count from 1 to the most runs, on 1; nothing to choose without a run.
    void SetSlider();
    void OnClickSweepBtn();
    int Count() const { return _sliderUtil ? _sliderUtil->CurrentValue() : 0; }

private:
    std::unique_ptr<UICountSliderUtil> _sliderUtil;
};

}  // namespace features
