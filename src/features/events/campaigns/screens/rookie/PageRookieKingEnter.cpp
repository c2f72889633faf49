/*
 * Draws the contest's hub from the enter model and leads on to the linked screens. onCreate wires
 * the buttons; onActivate reads the model again, subscribes to messages and starts a minute loop,
 * and onDeactivate ends both. Each tick runs UpdateCountdown, which calls Build for the window
 * states and then writes the contest's remaining time, whereas messages lead to BuildRedDots. The
 * ranking, spending, pack and mission buttons ask their logic for page data first and show the
 * screen from its callback; the others open theirs directly.
 */
#include "features/events/campaigns/screens/rookie/PageRookieKingEnter.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/campaigns/logic/RookieKingLogic.h"
#include "features/events/campaigns/screens/rookie/RookieKingScreens.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/period/PeriodMissionLogic.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {
/// Whether the game has the screen that a button leads to.
bool canOpen(UI::Type type) {
    // Both parts are needed: an entry for the type and a registered component for its script
    // class. A type that has an entry but no registered class counts as missing.
    auto* meta = UIMeta::find(type);
    return meta && engine::ComponentRegistry::has(meta->script_class);
}

int64_t secondsUntil(int64_t at) { return TimeControl::getRemainTimeValue(at).whole(); }
}  // namespace

void PageRookieKingEnter::onCreate() {
    UIBase::onCreate();
    _exitBtn->onClick.add(*this, [this] { onBack(); });
    _rankingBtn->onClick.add(*this, [this] { OnClickRanking(); });
    _leftBtn1->onClick.add(*this, [this] { OnClickPeriodMission(); });
    _leftBtn2->onClick.add(*this, [this] { OnClickBingo(); });
    _rightBtn1->onClick.add(*this, [this] { OnClickSpend(); });
    _rightBtn2->onClick.add(*this, [this] { OnClickRushPack(); });
    _bottomRBtn->onClick.add(*this, [this] { OnClickChainPackage(); });
    _bottomLBtn->onClick.add(*this, [this] { OnClickFirstPurchase(); });
    model = RookieKingDataSet::GetEnterModel();
    // Starts with the locks and masks hidden. These views are optional, hence the raw pointers
    // handed to showIfPresent, which takes a null for a view the layout lacks.
    for (auto* obj : {Lock.get(), lLock1.get(), lLock2.get(), rLock1.get(), rLock2.get(), _maskRanking.get(),
                      _maskLeft1.get(), _maskLeft2.get(), _maskRight1.get(), _maskRight2.get()})
        showIfPresent(obj, false);
    Build();
}

void PageRookieKingEnter::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    subscribe(true);
    model = RookieKingDataSet::GetEnterModel();
    // Keeps the chain offer found now; OnClickChainPackage later opens that one and does nothing
    // if there was none.
    BuildChainPackage();
    _leftText1->setText(Locale::get("ROOKIEKING_SEVEN_DAY", "七日目标"));
    _leftText2->setText(Locale::get("ROOKIEKING_BINGO", "猜谜小游戏"));
    _rightText1->setText(Locale::get("ROOKIEKING_SPEND", "累计消耗"));
    _rightText2->setText(Locale::get("ROOKIEKING_RUSH_PACK", "冲榜礼包"));
    _bottomRText->setText(Locale::get("ROOKIEKING_CHAIN_PACKAGE", "新人连锁"));
    _bottomLText->setText(Locale::get("ROOKIEKING_BOTTOM_LEFT", "特惠充值"));
    // The seven-day missions open on the event page, the quiz board on its own screen: a button whose screen the
    // game lacks stays hidden.
    showIfPresent(&_leftBtn1->gameObject(), canOpen(UI::Type::Event));
    showIfPresent(&_leftBtn2->gameObject(), canOpen(UI::Type::Bingo));
    BuildRedDots();
    UpdateCountdown();
    // The minute's refresh counts from now, on real time. The hub's own object may not be shown yet, so the wait
    // runs on the UI's root and ends with the hub.
    _countdownRoutine.stop();
    // The casts give both branches the same type, Component&, which the conditional needs to yield
    // a reference. Without a UIMain the hub itself runs the routine.
    engine::Component& host = startup::UIMain::instance ? static_cast<engine::Component&>(*startup::UIMain::instance)
                                                        : static_cast<engine::Component&>(*this);
    _countdownRoutine = host.startRoutine(CountdownLoop(handle<PageRookieKingEnter>()));
}

void PageRookieKingEnter::onDeactivate() {
    // Stopping here and before each start leaves at most one loop per hub, however often it is
    // activated.
    _countdownRoutine.stop();
    _countdownRoutine = {};
    subscribe(false);
    UIBase::onDeactivate();
}

void PageRookieKingEnter::onBack() {
    UIBase::onBack();
    // Leaving by the back action returns the spending page to index 1, the value OnClickSpend then
    // passes at its next request. Deactivation alone keeps the index.
    RookieKingDataSet::SetCurrentSpendIdx(1);
}

// Static and given a handle rather than this, because the loop runs on another object and may wake
// after the hub is gone; an empty handle then ends it. The wait comes first, since onActivate has
// already drawn the current state.
engine::Routine PageRookieKingEnter::CountdownLoop(engine::Handle<PageRookieKingEnter> page) {
    for (;;) {
        co_await engine::realSeconds(60.f);
        auto* hub = page.tryGet();
        if (!hub) co_return;
        hub->UpdateCountdown();
    }
}

void PageRookieKingEnter::subscribe(bool on) {
    // One list serves both directions, so a key added below is released as well. Subscribing and
    // unsubscribing must name the same method for the pair to match.
    auto sub = [on, this](MMKey key, void (PageRookieKingEnter::*method)()) {
        if (on)
            MM::sub(key, this, method);
        else
            MM::unsub(key, this, method);
    };
    sub(MMKey::RookieKingRefresh, &PageRookieKingEnter::OnRefresh);
    sub(MMKey::MissionUpdateRedDot, &PageRookieKingEnter::BuildRedDots);
    sub(MMKey::PeriodMissionScoreReward, &PageRookieKingEnter::BuildRedDots);
    sub(MMKey::BingoChange, &PageRookieKingEnter::BuildRedDots);
    sub(MMKey::BingoNextStage, &PageRookieKingEnter::BuildRedDots);
    sub(MMKey::BingoMissionClear, &PageRookieKingEnter::BuildRedDots);
    sub(MMKey::BingoAchieveRewardUpdate, &PageRookieKingEnter::BuildRedDots);
}

void PageRookieKingEnter::OnRefresh() {
    // The new model reaches the red dots at once; the window texts and button states follow at the
    // next minute's UpdateCountdown.
    model = RookieKingDataSet::GetEnterModel();
    BuildRedDots();
}

std::string PageRookieKingEnter::CountdownText(int64_t seconds, bool ceilMinutes) {
    auto split = foundation::TimeSpan{static_cast<double>(seconds < 0 ? 0 : seconds)};
    std::string day = Locale::get("COMMON.DAY", "天"), hour = Locale::get("COMMON.HOUR", "小时"),
                minute = Locale::get("COMMON.MINUTE", "分钟");
    // Under an hour the two roundings differ: 61 seconds give (61 + 59) / 60 = 2 minutes rounded
    // up but 1 rounded down, and 3599 seconds rounded up read as 60 minutes.
    if (seconds < 3600) {
        int64_t minutes =
            ceilMinutes ? (seconds + 59) / 60 : int64_t{split.days()} * 1440 + split.hours() * 60 + split.minutes();
        return Locale::format("{0}{1}", {std::to_string(minutes), minute});
    }
    // From an hour on, the remainder is dropped: 7199 seconds read as 1 hour, and 90000 seconds as
    // 1 day 1 hour.
    if (split.days() < 1) return Locale::format("{0}{1}", {std::to_string(split.hours()), hour});
    return Locale::format("{0}{1}{2}{3}", {std::to_string(split.days()), day, std::to_string(split.hours()), hour});
}

void PageRookieKingEnter::Build() {
    // Build runs every minute and its later steps can only switch buttons off, so it first
    // switches them on again; otherwise a button disabled once would stay so after new windows
    // arrive.
    for (auto* button : {&*_rankingBtn, &*_rightBtn1, &*_rightBtn2}) button->interactable = true;
    showIfPresent(_maskRanking.get(), false);
    showIfPresent(_maskRight1.get(), false);
    showIfPresent(_maskRight2.get(), false);
    if (!model) return Log::w("PageRookieKingEnter.Build: RookieKingEnterModel is null");
    if (model->rookie_king_event_list.empty()) return Log::w("PageRookieKingEnter.Build: rookie_king_event_list empty");
    auto ranking = model->Event(EventRanking);
    if (!ranking) {
        _rankingStatuText->setText("");
        return;
    }
    // Stays false unless a start or end countdown was written; the block after the two cases then
    // marks the ranking as ended and disables its button.
    bool shown = false;
    if (TimeControl::nowIsBefore(ranking->start_at)) {
        int64_t left = secondsUntil(ranking->start_at);
        if (left > 0) {
            // A text under this key replaces the countdown entirely. Without it, 90 seconds before
            // the start read as 2 minutes.
            _rankingStatuText->setText(Locale::has("ROOKIEKING_MAINSTAGE_START")
                                           ? Locale::get("ROOKIEKING_MAINSTAGE_START")
                                           : CountdownText(left, true));
            shown = true;
        }
    } else if (!TimeControl::nowIsAfter(ranking->end_at)) {
        int64_t left = secondsUntil(ranking->end_at);
        if (left > 0) {
            // The default's ending word is the game's own, not a text that the texts may replace.
            _rankingStatuText->setText(Locale::has("ROOKIEKING_MAINSTAGE_END") ? Locale::get("ROOKIEKING_MAINSTAGE_END")
                                                                               : CountdownText(left, true) + "后结束");
            shown = true;
        }
    }
    if (!shown) {
        _rankingBtn->interactable = false;
        _rankingStatuText->setText(Locale::get("COMMON.ENDED", "已结束"));
    }
    BuildRightStatus(SpendPosition, *_rightStatuText1, *_rightBtn1);
    BuildRightStatus(PackPosition, *_rightStatuText2, *_rightBtn2);
}

// Unlike the ranking, these windows are found by their place in the list, so the order of the list
// matters. An open window shows no remaining time, and a window still to come leaves its button
// usable.
void PageRookieKingEnter::BuildRightStatus(size_t position, engine::Label& text, engine::Button& button) {
    auto window = model ? model->EventAt(position) : nullptr;
    if (!window) return text.setText("");
    if (TimeControl::nowIsWithIn(window->start_at, window->end_at))
        return text.setText(Locale::get("COMMON.ONGOING", "进行中"));
    int64_t untilStart = secondsUntil(window->start_at);
    if (!TimeControl::nowIsAfter(window->end_at) && untilStart > 0)
        return text.setText(CountdownText(untilStart, false));
    text.setText(Locale::get("COMMON.ENDED", "已结束"));
    button.interactable = false;
}

void PageRookieKingEnter::UpdateCountdown() {
    Build();
    auto whole = model ? model->Event(EventWhole) : nullptr;
    // An end below 1 means there is no end to count to, and the label keeps its text.
    if (!whole || !_endTimeText || whole->end_at < 1) return;
    int64_t left = secondsUntil(whole->end_at);
    // Both texts of the end countdown are fixed in the game, whatever the texts hold.
    if (left < 1) return _endTimeText->setText("活动已结束");
    // The line has no minutes: 93600 seconds left read as 1 day 2 hours, and the last 59 minutes
    // as 0 days 0 hours.
    auto split = TimeControl::getRemainTimeValue(whole->end_at);
    _endTimeText->setText(
        Locale::format("活动结束倒计时：{0}天{1}小时", {std::to_string(split.days()), std::to_string(split.hours())}));
}

void PageRookieKingEnter::BuildChainPackage() { _chainPackageModel = InAppDataSet::GetMainLoadChain(); }

// Every dot is decided anew from the current data, which lets one method answer all the messages.
// A missing model, event or board hides its dot.
void PageRookieKingEnter::BuildRedDots() {
    showIfPresent(ReDot.get(), model && model->has_rookie_king_vanguard_clear);
    showIfPresent(_R1ReDot.get(), model && model->has_rookie_king_spend_clear);
    showIfPresent(_R2ReDot.get(), model && model->has_rookie_king_pack_clear);
    auto periodMission = EventDataSet::GetEventByType(GameEventType::PeriodMission);
    showIfPresent(_L1ReDot.get(), periodMission && EventDataSet::IsReddot(periodMission));
    auto bingo = BingoDataSet::GetPlayerBingo();
    // Lit by a bingo mission that can be cleared or by a bingo_count above 0; either is enough.
    showIfPresent(_L2ReDot.get(), bingo && (MissionDataSet::CanClearBingo || bingo->bingo_count > 0));
}

void PageRookieKingEnter::OnClickRanking() {
    RookieKingLogic::RankingPage([] { UIManager::show(UI::Type::PageRookieKingRanking, nullptr, true); });
}

void PageRookieKingEnter::OnClickPeriodMission() {
    auto event = EventDataSet::GetEventByType(GameEventType::PeriodMission);
    if (!event) return Log::w("OnClickPeriodMission: no PeriodMission event available");
    // The event is captured at the tap, so the page opens with the one that was found here, even
    // if the list changes before the callback runs.
    PeriodMissionLogic::Page([event] { UIManager::show(UI::Type::Event, PageEvent::MakeParam(event), true); });
}

void PageRookieKingEnter::OnClickBingo() { UIManager::show(UI::Type::Bingo, nullptr, false); }

void PageRookieKingEnter::OnClickSpend() {
    // Asks for the spending index kept in the data set, which onBack puts back to 1.
    RookieKingLogic::SpendPage(RookieKingDataSet::GetCurrentSpendIdx(),
                               [] { UIManager::show(UI::Type::PageRookieKingSpend, nullptr, true); });
}

void PageRookieKingEnter::OnClickRushPack() {
    RookieKingLogic::PackPage([] { UIManager::show(UI::Type::PageRookieKingRushPack, nullptr, true); });
}

void PageRookieKingEnter::OnClickChainPackage() {
    if (!_chainPackageModel) return;
    UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(_chainPackageModel->id), false);
}

void PageRookieKingEnter::OnClickFirstPurchase() { UIManager::show(UI::Type::PopupFirstPurchase, nullptr, false); }

}  // namespace features
