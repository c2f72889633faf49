/*
 * Runs the raid's reward search: a tab that spends raid points or cash, a popup with the rates per
 * grade, a popup that searches in return for an advert, and a page that reveals the prizes. A paid
 * search goes from its button through a count chooser to RaidLogic, whose answer opens the result
 * page and refreshes the tab. The advert search passes through its popup, the advert and
 * RaidLogic, then reaches the tab as a RaidSearchAdv message. Answers come back through callbacks
 * that hold handles, so they do nothing once their screen is gone.
 */
#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/json/Json.h"
#include "features/companions/data/FamiliarTables.h"
#include "features/companions/screens/familiar/PopupFamiliarResult.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "features/platform/ads/AdsManager.h"
#include "features/player/data/PlayerBeans.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/RewardPopupParams.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using Lines = std::vector<ResultItemRef>;

namespace {

// Reads as searches left out of the total, such as "2 / 5" with two of five left. The tab and the
// advert popup share it, so they can't disagree.
std::string advCountText() {
    auto p = RaidDataSet::PlayerRaid;
    auto c = RaidDataSet::GetConst();
    int total = c ? c->adv_search_count : 0;
    return ZUtil::commaNotation(p ? p->RemainAdvSearchCount() : 0) + " / " + ZUtil::commaNotation(total);
}

// End of the advert cooldown: a start of 1000 and a tick of 600 give 1600. Both values must be in
// the unit of the server time they are compared with.
int64_t advReadyAt() {
    auto p = RaidDataSet::PlayerRaid;
    auto c = RaidDataSet::GetConst();
    return (p ? p->adv_search_at : 0) + (c ? c->adv_search_tick : 0);
}

int64_t cashHeld() {
    auto cash = PlayerDataSet::playerCash();
    return cash ? cash->totalCash() : 0;
}

int64_t raidPointHeld() {
    auto r = PlayerDataSet::playerResource();
    return r ? r->raid_point : 0;
}

}  // namespace

// ---- the tab ----

int PanelRaidSearch::MaxSearchCount(int64_t held, int cost) {
    // Counts the whole searches the holdings pay for, up to 30: at a cost of 100, 950 held allow 9
    // and 10000 allow 30. This test also keeps a zero cost out of the division below.
    if (cost <= 0 || held <= 0) return 0;
    // The minimum is taken in 64 bits, so a very large quotient is capped before the cast to int.
    return static_cast<int>(std::min<int64_t>(held / cost, 30));
}

void PanelRaidSearch::OnCreate(PageRaid& page) {
    PanelRaid::OnCreate(page);
    _raidPointEnum->OnCreate(ResultItem::Target::RaidPoint, false);
    _diaEnum->OnCreate(ResultItem::Target::Cash, false);
    _rateBtn->onClick.add(*this, [this] { OnClickRateBtn(); });
    _searchBtn->onClick.add(*this, [this] { OnClickSearchBtn(); });
    _diaSearchBtn->onClick.add(*this, [this] { OnClickDiaSearchBtn(); });
    _advSearchBtn->onClick.add(*this, [this] { OnClickAdvSearchBtn(); });
    _advSearchTimer.setTickCallback([this] { OnTickAdvSearchTimer(); });
    _advSearchTimer.setCompleteCallback([this] { OnCompleteAdvSearchTimer(); });
}

void PanelRaidSearch::OnActivate() {
    PanelRaid::OnActivate();
    BuildResources();
    BuildUserInfo();
    BuildSearchAdv();
    // The flag keeps a repeated activation from subscribing again, which could run the handlers
    // twice per message.
    if (!_subscribed) {
        MM::sub(MMKey::RaidSearchAdv, this, &PanelRaidSearch::AfterSearchAdv);
        MM::sub(MMKey::ChangeRaidPoint, this, &PanelRaidSearch::BuildResources);
        _subscribed = true;
    }
}

void PanelRaidSearch::OnDeactivate() {
    PanelRaid::OnDeactivate();
    if (_subscribed) {
        // Each unsub names the same key, object and method as its sub in OnActivate; a handler
        // added there needs its counterpart here.
        MM::unsub(MMKey::RaidSearchAdv, this, &PanelRaidSearch::AfterSearchAdv);
        MM::unsub(MMKey::ChangeRaidPoint, this, &PanelRaidSearch::BuildResources);
        _subscribed = false;
    }
    // Stops the countdown while the tab is off. BuildSearchAdv sets it again at the next
    // activation if the cooldown is still running.
    _advSearchTimer.tickOff();
}

void PanelRaidSearch::BuildResources() {
    _raidPointEnum->BuildValue(BBNumber(raidPointHeld()));
    _diaEnum->BuildValue(BBNumber(cashHeld()));
}

void PanelRaidSearch::BuildUserInfo() {
    auto p = PlayerRaid();
    auto c = RaidDataSet::GetConst();
    auto g = RaidDataSet::CurrentRewardGradeModel();
    _gradeText->setText(Locale::get("RAID.SEARCH_GRADE") + " " + ZUtil::commaNotation(p ? p->reward_grade : 0));
    // A next_grade_exp of -1 marks the top grade. A missing grade model is shown the same way,
    // with a full bar.
    if (!g || g->next_grade_exp == -1) {
        _expText->setText(Locale::get("RAID.SEARCH_MAX"));
        _expSlider->setValue(1);
    } else {
        int exp = p ? p->reward_exp : 0;
        _expText->setText(fmt::format("{} / {}", ZUtil::commaNotation(exp), ZUtil::commaNotation(g->next_grade_exp)));
        // The casts keep the fraction: 150 of 200 gives 0.75, where integer division would give 0.
        // A threshold of 0 leaves the bar empty instead of dividing by zero.
        _expSlider->setValue(g->next_grade_exp > 0 ? static_cast<float>(exp) / static_cast<float>(g->next_grade_exp)
                                                   : 0);
    }
    _costText->setText(ResultItemUtil::getAmountStr(ResultItem::Target::RaidPoint,
                                                    static_cast<int64_t>(c ? c->reward_cost : 0), false));
    _costTextCash->setText(std::to_string(c ? c->reward_cost_dia : 0));
}

// Decides only how the button looks. OnClickAdvSearchBtn tests the conditions again one by one,
// because each has its own toast.
bool PanelRaidSearch::AdvReady() const {
    auto p = PlayerRaid();
    return p && p->RemainAdvSearchCount() >= 1 && TimeControl::getCurrentServerTime() >= advReadyAt();
}

void PanelRaidSearch::BuildSearchAdv() {
    _advSearchCountText->setText(advCountText());
    if (TimeControl::getCurrentServerTime() >= advReadyAt()) {
        _advSearchTimer.tickOff();
        _advSearchTimeText->setText("");
    } else {
        // The end time goes in first because the tick handler reads it back from the timer.
        // Calling the handler directly fills the text at once instead of leaving the old one until
        // the first tick.
        _advSearchTimer.setTime(advReadyAt());
        OnTickAdvSearchTimer();
    }
    _advSearchBtn->setUsableLook(AdvReady());
}

void PanelRaidSearch::OnTickAdvSearchTimer() {
    _advSearchTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _advSearchTimer.end_time()));
}

// Does the full rebuild because the end of the cooldown changes the button's look as well as the
// time text.
void PanelRaidSearch::OnCompleteAdvSearchTimer() {
    BuildSearchAdv();
    _advSearchTimeText->setText("");
}

void PanelRaidSearch::OnClickRateBtn() {
    auto p = PlayerRaid();
    UIManager::show(UI::Type::RaidSearchRate, PopupRaidSearchRate::MakeParam(p ? p->reward_grade : 1));
}

void PanelRaidSearch::OnClickSearchBtn() {
    auto c = RaidDataSet::GetConst();
    OpenSearchChooser(ResultItem::Target::RaidPoint, raidPointHeld(), c ? c->reward_cost : 0,
                      "CSave_MULTIPAY_USE_MAX_RAID_SEARCH", &PanelRaidSearch::Search);
}

void PanelRaidSearch::OnClickDiaSearchBtn() {
    auto c = RaidDataSet::GetConst();
    OpenSearchChooser(ResultItem::Target::Cash, cashHeld(), c ? c->reward_cost_dia : 0,
                      "CSave_MULTIPAY_USE_MAX_RAID_SEARCH_DIA", &PanelRaidSearch::SearchDia);
}

// Shared by both paid buttons. The confirm argument is the member function, Search or SearchDia,
// that receives the count picked in the chooser. Holdings below the price of one search end in a
// toast and no chooser opens.
void PanelRaidSearch::OpenSearchChooser(ResultItem::Target use, int64_t held, int cost, const char* useMaxKey,
                                        void (PanelRaidSearch::*confirm)(int)) {
    // A cost of nothing is a broken table: the chooser would divide the holdings by it.
    if (cost <= 0 || held < cost) return UIManager::playToast(Locale::get("SERVER_lack_resource"));
    // The chooser may still be open when the tab is gone, so its callback goes through a handle
    // instead of capturing this.
    auto self = handle<PanelRaidSearch>();
    auto param = PopupMultiPay::MakeParam(
        use, ResultItem::Target::None, static_cast<int>(held), cost, MaxSearchCount(held, cost),
        Locale::get("RAID.SEARCH_TITLE"), Locale::get("RAID.SEARCH_DESC"), Locale::get(""),
        [self, confirm](int count) {
            if (auto* tab = self.tryGet()) (tab->*confirm)(count);
        },
        0, true);
    // Points and cash bring different keys, which keeps the chooser's use-max setting separate for
    // the two.
    param->set("use_max_toggle_key", std::string(useMaxKey));
    UIManager::show(UI::Type::MultiPay, param);
}

// Both outcomes return to the tab: success brings the prize lines to AfterSearch, failure goes to
// AfterFailedSearch. SearchDia does the same for cash.
void PanelRaidSearch::Search(int count) {
    auto self = handle<PanelRaidSearch>();
    RaidLogic::Search(
        count,
        [self](const Lines& lines) {
            if (auto* tab = self.tryGet()) tab->AfterSearch(lines);
        },
        [self] {
            if (auto* tab = self.tryGet()) tab->AfterFailedSearch();
        });
}

void PanelRaidSearch::SearchDia(int count) {
    auto self = handle<PanelRaidSearch>();
    RaidLogic::SearchDia(
        count,
        [self](const Lines& lines) {
            if (auto* tab = self.tryGet()) tab->AfterSearch(lines);
        },
        [self] {
            if (auto* tab = self.tryGet()) tab->AfterFailedSearch();
        });
}

void PanelRaidSearch::AfterFailedSearch() {
    // The chooser was opened on points that may be spent now.
    UIManager::hide(UI::Type::MultiPay);
    // Grade progress and holdings are redrawn from the current data, so the tab doesn't go on
    // showing the amounts the chooser was opened on.
    BuildUserInfo();
    BuildResources();
}

void PanelRaidSearch::AfterSearch(const Lines& lines) {
    UIManager::hide(UI::Type::MultiPay);
    // The false marks a paid search, so leaving the result page opens no stamp popup. No callback
    // is passed, as the tab refreshes itself right below.
    UIManager::show(UI::Type::RaidSearchResult, PageRaidSearchResult::MakeParam(lines, false, nullptr), true);
    BuildUserInfo();
    BuildResources();
}

void PanelRaidSearch::OnClickAdvSearchBtn() {
    auto p = PlayerRaid();
    // The count is tested before the cooldown, so a player with no searches left is told that and
    // not merely to wait.
    if (!p || p->RemainAdvSearchCount() < 1) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    if (TimeControl::getCurrentServerTime() < advReadyAt())
        return UIManager::playToast(Locale::get("SERVER_ad_cooldown"));
    UIManager::show(UI::Type::RaidSearchAdv);
}

// Reached through the message PopupRaidSearchAdv publishes, so the popup needs no reference to the
// tab. An advert search changes the count and cooldown, which the second call redraws.
void PanelRaidSearch::AfterSearchAdv() {
    BuildUserInfo();
    BuildSearchAdv();
}

// ---- the rates ----

std::string SlotRaidSearchRate::RateText(int weight, int totalWeight) {
    // The row's share of the total weight in percent: 25 of 2000 gives 1.25. A total of 0 gives 0
    // instead of a division by zero.
    float rate = totalWeight > 0 ? static_cast<float>(weight) / static_cast<float>(totalWeight) * 100.0f : 0.0f;
    return ZUtil::commaNotation(rate, 4) + "%";
}

ParamRef SlotRaidSearchRate::MakeParam(const Ref<RaidRewardModel>& row, int totalWeight) {
    auto p = ::makeParam();
    p->set("rewardModel", row);
    p->set("totalWeight", totalWeight);
    return p;
}

void SlotRaidSearchRate::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto row = param.getOr<Ref<RaidRewardModel>>("rewardModel", {});
    if (!row) return;
    // The name already comes with its count ("Familiar magicite x100").
    _nameText->setText(ResultItemUtil::getNameAmount(row->rewardType, row->reward_id, row->reward_value));
    _rateText->setText(RateText(row->weight, param.getOr<int>("totalWeight", 0)));
}

ParamRef PopupRaidSearchRate::MakeParam(int grade) {
    auto p = ::makeParam();
    p->set("grade", grade);
    return p;
}

// Gives 0 until the mover exists and reports a current entry, so BuildInfo can call it without a
// test of its own.
int PopupRaidSearchRate::CurrentGrade() const {
    return _gradeMove && _gradeMove->hasCurrent() ? _gradeMove->CurrentValue() : 0;
}

void PopupRaidSearchRate::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _list.Create(*_scroll, *_tempSlot, 10);
    _gradeMove = std::make_unique<LinkedListMove<int>>(
        false, [this](bool right) { BuildInfo(right); }, &*_leftBtn, &*_rightBtn, nullptr, std::nullopt);
}

void PopupRaidSearchRate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _grades.clear();
    for (auto& g : RaidDataSet::GetRewardGradeList(RaidDataSet::CurrentRewardGroup())) _grades.push_back(g->grade);
    int grade = param ? param->getOr<int>("grade", 1) : 1;
    // The mover gets a pointer to _grades, so the list is a member that lives as long as the
    // popup. It has to be refilled before this call, so that the starting grade is looked up among
    // those of the current reward group.
    _gradeMove->SetData(&_grades, grade);
    BuildInfo(true);
}

// The direction of the move makes no difference: the content depends only on the grade the mover
// now stands on, so opening the popup and pressing either arrow share this method.
void PopupRaidSearchRate::BuildInfo(bool) {
    int grade = CurrentGrade(), group = RaidDataSet::CurrentRewardGroup();
    _gradeText->setText(Locale::getValue("RAID.SEARCH_RATE_GRADE", ZUtil::commaNotation(grade)));
    // One total for the group and grade goes to all its rows, so their rates share the same
    // denominator.
    int total = RaidDataSet::GetRewardModelTotalWeight(group, grade);
    std::vector<ParamRef> rows;
    for (auto& row : RaidDataSet::GetRewardModelList(group, grade))
        rows.push_back(SlotRaidSearchRate::MakeParam(row, total));
    _list.Build(std::move(rows));
}

// ---- the advert search ----

void PopupRaidSearchAdv::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _searchBtn->onClick.add(*this, [this] { OnClickSearchBtn(); });
}

void PopupRaidSearchAdv::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildStack();
    BuildSearchBtn();
}

// With a stack of 3 and a cap of 10 it shows 3, the arrow and 4. At 10 the current value and arrow
// are hidden, and 10 appears with the max mark. If the data is missing, both are 0, which also
// counts as full.
void PopupRaidSearchAdv::BuildStack() {
    auto p = PlayerRaid();
    auto c = RaidDataSet::GetConst();
    int stack = p ? p->adv_search_stack : 0, cap = c ? c->adv_search_stack : 0;
    bool below = stack < cap;
    _currentStackText->gameObject().setActive(below);
    if (below) _currentStackText->setText(ZUtil::commaNotation(stack));
    _nextStackText->setText(ZUtil::commaNotation(below ? stack + 1 : cap));
    _arrowObj->setActive(below);
    _maxObj->setActive(!below);
}

void PopupRaidSearchAdv::BuildSearchBtn() { _advSearchCountText->setText(advCountText()); }

void PopupRaidSearchAdv::OnClickSearchBtn() {
    auto p = PlayerRaid();
    // Tested before the advert starts, so a player with no search left doesn't watch one for
    // nothing.
    if (!p || p->RemainAdvSearchCount() < 1) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    auto self = handle<PopupRaidSearchAdv>();
    platform::AdsManager::Show(
        platform::AdType::Gacha,
        [self] {
            if (auto* popup = self.tryGet()) popup->AfterAds();
        },
        nullptr);
}

// The search is requested only here, from the advert's callback, and not when the button is
// pressed.
void PopupRaidSearchAdv::AfterAds() {
    auto self = handle<PopupRaidSearchAdv>();
    RaidLogic::SearchAdv([self](const Lines& lines) {
        if (auto* popup = self.tryGet()) popup->AfterSearchAdv(lines);
    });
}

void PopupRaidSearchAdv::AfterSearchAdv(const Lines& lines) {
    UIManager::hide(*this);
    // The true marks an advert search, which makes the result page open the stamp popup when it is
    // left.
    UIManager::show(UI::Type::RaidSearchResult, PageRaidSearchResult::MakeParam(lines, true, nullptr), true);
    // Sent after the search has succeeded, so the tab redraws its count, cooldown and grade from
    // the updated data.
    MM::pub(MMKey::RaidSearchAdv);
}

// ---- the result page ----

ParamRef PageRaidSearchResult::MakeParam(const Lines& lines, bool isAdv, std::function<void()> cb) {
    return RewardPopupParams::raidSearchResult(lines, isAdv, std::move(cb));
}

namespace {
/// The glass swings over the prizes and settles.
engine::ClipAnimation& searchClip(engine::GameObject& anim) {
    auto& clips = anim.getOrAddComponent<engine::ClipAnimation>();
    // The clip is added only if none is stored under SEARCH_CLIP, so repeated calls don't pile up
    // copies. The rotation runs from 0 to 14 to -8 and back to 0 within 0.9 seconds, ending at its
    // starting angle.
    if (!clips.clip(PageRaidSearchResult::SEARCH_CLIP))
        clips.clips.push_back(engine::AnimationClip::fromJson(engine::Json::parse(R"({"length": 0.9, "curves": [
          {"path": "", "property": "RotationZ", "keys": [[0, 0], [0.3, 14], [0.6, -8], [0.9, 0]]}]})"),
                                                              PageRaidSearchResult::SEARCH_CLIP));
    return clips;
}
}  // namespace

void PageRaidSearchResult::onCreate() {
    UIBase::onCreate();
    // The slots are the ones already placed under _sequentialPlay; no more are created later, so
    // their number limits how many prizes the page can show.
    _slotList = _sequentialPlay->gameObject().getComponentsInChildren<SlotFamiliarResult>(true);
    for (auto* slot : _slotList) slot->OnCreate();
    searchClip(*_anim);
    _sequentialPlay->setChildActive(false);
    _skipBtn->onClick.add(*this, [this] { OnClickSkipBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

// Only stores the data, which AfterActivate then draws. The skip button is turned on again because
// a skip in an earlier showing turned it off.
void PageRaidSearchResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _rewardList = param ? param->getOr<Lines>("rewardList", {}) : Lines{};
    _cb = param ? param->getOr<std::function<void()>>("cb", {}) : nullptr;
    _isAdv = param && param->getOr<bool>("isAdv", false);
    _skipBtn->gameObject().setActive(true);
}

void PageRaidSearchResult::AfterActivate() {
    UIBase::AfterActivate();
    BuildList();
    if (auto* clips = _anim->getComponent<engine::ClipAnimation>()) clips->play(SEARCH_CLIP);
}

void PageRaidSearchResult::BuildList() {
    // Slots are reused between showings, so all of them are hidden first; otherwise a short result
    // could show prizes of a longer one before it.
    for (auto* slot : _slotList) slot->gameObject().setActive(false);
    // Keeps the index inside both lists: 10 lines with 30 slots fill slots 0 to 9, and the rest
    // stay hidden.
    size_t shown = std::min(_rewardList.size(), _slotList.size());
    for (size_t i = 0; i < shown; ++i) {
        auto& line = _rewardList[i];
        _slotList[i]->OnActivate(
            SlotFamiliarResult::MakeParam(line, line ? line->FamiliarView.as<FamiliarView>() : nullptr));
    }
    _sequentialPlay->setChildActive(false);
    // Gets the number of filled slots and not the size of the pool, so the sequence doesn't run on
    // over empty ones.
    _sequentialPlay->play(static_cast<int>(shown));
}

void PageRaidSearchResult::OnClickSkipBtn() {
    _sequentialPlay->skip();
    _skipBtn->gameObject().setActive(false);
}

void PageRaidSearchResult::onBack() {
    // Copied before closing, since the close may lead to code that replaces _cb. The callback then
    // runs after the base class has handled the back step.
    auto cb = _cb;
    UIBase::onBack();
    if (cb) cb();
}

void PageRaidSearchResult::onDeactivate() {
    UIBase::onDeactivate();
    if (auto* clips = _anim->getComponent<engine::ClipAnimation>()) clips->stop();
    _sequentialPlay->setChildActive(false);
    // Placed here and not in onBack, so it also applies when the page is closed by another route.
    // The flag is cleared afterwards, so a second deactivation doesn't open the stamp popup again.
    if (_isAdv) UIManager::show(UI::Type::EventStamp, PopupEventStamp::MakeParam(false));
    _isAdv = false;
}

}  // namespace features
