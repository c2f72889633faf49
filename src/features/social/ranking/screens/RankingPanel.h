#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ranking/screens/RankingStates.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UI.h"

namespace features {

class PageNewRanking;

namespace ranking_panel {
/// Where the panels' waiting routines run: the game's root, which outlives a hidden panel; the panel itself when
/// there is no root (a panel shown on its own).
engine::Component& routineHost(engine::Component& panel);
/// The screen-open event the hub logs when it opens and every panel when it is shown: the name alone, without the
/// running time.
void logOpen();
/// Whether the player has a ranking channel; a channel ranking shows nothing to a player without one.
bool hasChannel();
/// Whether a screen of another content is built yet: a button to one that is not stays hidden.
bool canOpen(UI::Type type);
}  // namespace ranking_panel

/// The shape every panel of the ranking hub shares. A panel shows one ranking at a time, chosen by its toggles: a
/// small state machine holds one state per ranking and an idle one. Entering a ranking fetches it; a routine waits
/// for the reply and then fills the recycling list and the player's own row from the ranking store. Staying in a
/// state never fetches again, and a panel that the hub only hides keeps its state, list and countdowns.
///
/// TSlot is the list's row, TEnum the panel's rankings and TRowBase the kind of row the rankings hold.
template <class TSlot, class TEnum, class TRowBase>
class RankingPanel : public engine::Component, public engine::SlotSource {
public:
    using Slot = TSlot;
    using Enum = TEnum;
    using RowBase = TRowBase;

    VIEW(engine::GameObject, _listObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _remainSeasonText);
    VIEW(engine::RecyclingList, _scroll);

    class State;
    foundation::FSMSystem<TEnum, State> _fsmSystem;
    engine::Handle<PageNewRanking> pageRanking;

    /// {"ranking_state"}: the ranking to show.
    static ParamRef makeParam(TEnum state) {
        auto p = ::makeParam();
        p->set("ranking_state", state);
        return p;
    }
    /// The ranking shown, None while idle.
    TEnum rankingState() const { return _fsmSystem.getCurrentStateEnum(); }

    /// The rows' parameters, in list order; the list asks for rows only as they come into view.
    void BuildScroll(std::vector<ParamRef> list) {
        _rows = std::move(list);
        _scroll->build(static_cast<int>(_rows.size()));
        OnListBuilt();
    }
    const std::vector<ParamRef>& rows() const { return _rows; }

    /// Nothing while idle; otherwise the list, or the empty view where the ranking cannot be shown, and then the
    /// current state's build once its reply is in.
    void BuildFsmSystem() {
        auto current = _fsmSystem.currentState;
        if (!current || rankingState() == TEnum::None) return;
        bool empty = !CanShowList();
        _listObj->setActive(!empty);
        _emptyObj->setActive(empty);
        current->BuildMyWorld();
        OnBuilt();
    }

    /// Asks the ranking shown again, as entering it does, and builds once it is answered; the list and the
    /// countdown stay as they are until then. Nothing while idle.
    void FetchShownAgain() {
        auto current = _fsmSystem.currentState;
        if (!current || rankingState() == TEnum::None) return;
        current->OnBegin(nullptr);
        BuildFsmSystem();
    }

    /// A toggle turned on changes to its ranking, tells the page and builds; a toggle turned off is ignored.
    void OnChangeRankingStateToggle(TEnum state, bool on) {
        if (!on) return;
        _fsmSystem.ChangeState(state);
        TellPage(state);
        BuildFsmSystem();
    }

    // The list's rows come from the panel's pool, whose template is the player's own row.
    engine::GameObject* takeSlot(engine::RecyclingList&) override { return GetSlot(); }
    void returnSlot(engine::GameObject& slot) override { ReturnSlot(slot); }
    void fillSlot(engine::GameObject& slot, int index) override {
        auto* s = slot.getComponent<TSlot>();
        if (!s || index < 0 || index >= static_cast<int>(_rows.size())) return;
        s->OnActivate(*_rows[static_cast<size_t>(index)]);
    }
    engine::GameObject* GetSlot() {
        auto* slot = _podiumSlotPool ? _podiumSlotPool->getObj() : nullptr;
        return slot ? &slot->gameObject() : nullptr;
    }
    void ReturnSlot(engine::GameObject& slot) {
        if (auto* s = slot.getComponent<TSlot>(); s && _podiumSlotPool) _podiumSlotPool->returnObj(*s);
    }

    // What each panel says of itself.
    /// The row that shows the player's own result (or their guild's).
    virtual TSlot& MySlot() = 0;
    virtual void BuildMyRow(TEnum state, engine::Ref<TRowBase> row) = 0;
    /// Stores the ranking in the page, which shows it again when the page comes back.
    virtual void TellPage(TEnum state) = 0;
    /// The toggle of a ranking; none for a ranking the panel has no toggle for.
    virtual engine::Toggle* ToggleOf(TEnum state) = 0;
    /// Entering a ranking: the panel's own widgets for it.
    virtual void OnStateBegin(TEnum state) {}
    /// Whether entering a ranking empties the countdown, which then belongs to the ranking shown; a panel whose
    /// countdown is its own keeps it.
    virtual bool CountdownFollowsRanking() const { return true; }
    virtual bool CanShowList() const { return true; }
    /// After a build was asked for, and after the list was filled.
    virtual void OnBuilt() {}
    virtual void OnListBuilt() {}

protected:
    /// The pool of rows, the own row's set-up and the page. Made once, with the page.
    void CreateBase(engine::Handle<PageNewRanking> page);
    /// Logs the hub's opening event once more and shows a ranking: the given one, or `fallback` when it is missing
    /// or has no toggle here. A toggle already on changes the state and builds at once; otherwise turning it on
    /// does it through its handler.
    TEnum ActivateBase(const ParamRef& param, TEnum fallback) {
        ranking_panel::logOpen();
        TEnum state = param ? param->getOr<TEnum>("ranking_state", fallback) : fallback;
        if (!ToggleOf(state)) state = fallback;
        TellPage(state);
        auto* toggle = ToggleOf(state);
        if (toggle->isOn()) {
            _fsmSystem.ChangeState(state);
            BuildFsmSystem();
        } else {
            toggle->setOn(true);
        }
        return state;
    }
    void BindToggle(engine::Toggle& toggle, TEnum state) {
        toggle.onValueChanged.add(*this, [this, state](bool on) { OnChangeRankingStateToggle(state, on); });
    }

    std::unique_ptr<SlotPool<TSlot>> _podiumSlotPool;
    std::vector<ParamRef> _rows;
};

/// One state of a ranking panel. Holds its panel by handle: a reply or a routine that outlives the panel finds it
/// gone and does nothing.
template <class TSlot, class TEnum, class TRowBase>
class RankingPanel<TSlot, TEnum, TRowBase>::State : public foundation::FSMState,
                                                    public std::enable_shared_from_this<State> {
public:
    using Panel = RankingPanel<TSlot, TEnum, TRowBase>;
    using Action = std::function<void()>;

    State(TEnum s, Panel& outer) : _outer(outer.template handle<Panel>()), _state(s) { state = static_cast<int>(s); }

    engine::Handle<Panel> _outer;
    TEnum _state;
    /// The state's last fetch has been answered.
    bool _isServerFinish = false;

    /// Only when the state really changes: the panel's own widgets, the countdown, the title, and the fetch.
    void OnBegin(const foundation::FSMParam*) override {
        if (_state == TEnum::None) return;
        _isServerFinish = false;
        if (auto* p = _outer.tryGet()) {
            p->OnStateBegin(_state);
            if (p->CountdownFollowsRanking()) p->_remainSeasonText->setText("");
            p->_titleText->setText(foundation::Locale::get(TitleKey(), TitleDefault()));
        }
        // Nobody has signed in (a screen shown at the title): there is no ranking to ask for.
        if (!PlayerDataSet::getPlayer()) return;
        Fetch(Answer(&State::AfterServer));
    }
    virtual const char* TitleKey() const { return ""; }
    /// The title's own words where the texts lack its key; most titles have none.
    virtual std::optional<std::string_view> TitleDefault() const { return std::nullopt; }
    /// Sends the ranking's request; `cb` runs once it is answered, never after a failure.
    virtual void Fetch(Action cb) {}
    virtual void AfterServer() { _isServerFinish = true; }
    virtual void BuildMyRanking() {}
    virtual std::vector<ParamRef> MakeSlotParamList() { return {}; }
    /// What the waiting routine builds once the reply is in: the list, then the own row.
    virtual void BuildWorld() {
        if (auto* p = _outer.tryGet()) p->BuildScroll(MakeSlotParamList());
        BuildMyRanking();
    }
    /// Builds once the state's fetch is answered (at once when it was already). The wait runs on the game's root,
    /// so a hidden panel is still built; it ends when the panel or the state is gone.
    void BuildMyWorld() {
        if (auto* p = _outer.tryGet())
            ranking_panel::routineHost(*p).startRoutine(WaitBuildMyWorld(this->weak_from_this()));
    }
    static engine::Routine WaitBuildMyWorld(std::weak_ptr<State> weak) {
        while (true) {
            auto self = weak.lock();
            if (!self || !self->_outer) co_return;
            if (self->_isServerFinish) {
                self->BuildWorld();
                co_return;
            }
            self.reset();
            co_await engine::nextFrame();
        }
    }

protected:
    /// A callback that reaches this state only while it lives.
    template <class S>
    Action Answer(void (S::*method)()) {
        std::weak_ptr<State> weak = this->weak_from_this();
        return [weak, method] {
            if (auto self = weak.lock()) (static_cast<S&>(*self).*method)();
        };
    }
};

/// The idle state every panel begins and ends in: no fetch, no rows, no own row.
template <class Panel>
class UIRankingInitState : public Panel::State {
public:
    explicit UIRankingInitState(Panel& outer) : Panel::State(Panel::Enum::None, outer) {}
};

/// A ranking the store holds: its title, its fetch, its rows and the player's own row.
template <class Panel, class Row, class Base = typename Panel::State>
class RankingListState : public Base {
public:
    using Fetcher = void (*)(std::function<void()>);
    using Lister = std::vector<engine::Ref<Row>> (*)();

    RankingListState(typename Panel::Enum s, Panel& outer, const char* titleKey, Fetcher fetch, Lister list,
                     engine::Ref<Row>* my)
        : Base(s, outer), _titleKey(titleKey), _fetch(fetch), _list(list), _my(my) {}

    const char* TitleKey() const override { return _titleKey; }
    void Fetch(std::function<void()> cb) override {
        if (_fetch) _fetch(std::move(cb));
    }
    std::vector<ParamRef> MakeSlotParamList() override {
        std::vector<ParamRef> out;
        if (!_list) return out;
        for (auto& row : _list()) out.push_back(Panel::Slot::makeParam(this->_state, row));
        return out;
    }
    void BuildMyRanking() override {
        if (auto* p = this->_outer.tryGet())
            p->BuildMyRow(this->_state, _my ? engine::Ref<typename Panel::RowBase>(*_my) : nullptr);
    }

private:
    const char* _titleKey;
    Fetcher _fetch;
    Lister _list;
    engine::Ref<Row>* _my;
};

/// A ranking with a season: the countdown to its end starts when the fetch is answered, ticks each second, and
/// at its end the ranking is fetched again and rebuilt. It stops when the state is left.
template <class Panel, class Row>
class RankingSeasonState : public RankingListState<Panel, Row> {
public:
    using Base = RankingListState<Panel, Row>;
    using SeasonEnd = int64_t (*)();

    /// `refetchAtEnd`: when the countdown runs out, the ranking of the next period is asked for; without it the
    /// countdown stops at its last text.
    RankingSeasonState(typename Panel::Enum s, Panel& outer, const char* titleKey, typename Base::Fetcher fetch,
                       typename Base::Lister list, engine::Ref<Row>* my, SeasonEnd seasonEnd, bool refetchAtEnd = true)
        : Base(s, outer, titleKey, fetch, list, my), _seasonEnd(seasonEnd), _refetchAtEnd(refetchAtEnd) {}

    foundation::RemainTimer _timer;

    void OnBegin(const foundation::FSMParam* param) override {
        if (!_wired) {
            _timer.setTickCallback(this->Answer(&RankingSeasonState::onTickSeasonTimer));
            if (_refetchAtEnd) _timer.setCompleteCallback(this->Answer(&RankingSeasonState::onCompleteSeasonTimer));
            _wired = true;
        }
        Base::OnBegin(param);
    }
    void OnEnd() override { _timer.tickOff(); }
    /// The countdown from the season the reply stored; without a season it stays off and its text empty.
    void AfterServer() override {
        Base::AfterServer();
        int64_t end = _seasonEnd ? _seasonEnd() : 0;
        if (end <= 0) {
            _timer.tickOff();
            return;
        }
        _timer.setTime(end);
        onTickSeasonTimer();
    }
    void onTickSeasonTimer() {
        if (auto* p = this->_outer.tryGet())
            p->_remainSeasonText->setText(
                foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _timer.end_time()));
    }
    void onCompleteSeasonTimer() { this->Fetch(this->Answer(&RankingSeasonState::afterCompleteTimer)); }
    void afterCompleteTimer() {
        AfterServer();
        if (auto* p = this->_outer.tryGet()) p->BuildFsmSystem();
    }

private:
    SeasonEnd _seasonEnd;
    bool _refetchAtEnd = true;
    bool _wired = false;
};

template <class TSlot, class TEnum, class TRowBase>
void RankingPanel<TSlot, TEnum, TRowBase>::CreateBase(engine::Handle<PageNewRanking> page) {
    TSlot& my = MySlot();
    if (auto* content = _scroll->content())
        // The list's rows are copies of the player's own row, in its look; six hidden ones wait from the start, and
        // the list makes more only when it needs more at once.
        _podiumSlotPool = std::make_unique<SlotPool<TSlot>>(content->gameObject(), my.gameObject(), 6);
    _scroll->setSource(this);
    if (!my.isInit) my.OnCreate();
    pageRanking = std::move(page);
}

}  // namespace features
