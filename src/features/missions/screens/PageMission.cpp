/*
 * Runs one screen that serves three pages, main, abyss and islands, over a shared scroll list,
 * title and claim-all button. _currentPageIndex picks the page, _missionType the main page's tab,
 * and the toggles tAbyssTab3 and tAbyssTab4 the tab of the other two. A change writes this state
 * first and then runs BuildTitle, BuildList and BuildAllClearBtn, which read it back. BuildList
 * turns it into _entries, and the scroll's fill callback hands those to the rows. onActivate notes
 * the page asked for and AfterActivate enters it. Server replies and published changes lead back
 * to the same builders.
 */
#include "features/missions/screens/PageMission.h"

#include <algorithm>

#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"

#include "features/battle/data/BattleParse.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/MissionRewards.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/screens/SlotMission.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;
using Missions = MissionDataSet;

namespace {
// The sorts below rest on the numeric order of MissionState, so reordering that enum reorders the
// lists.
int rankOf(MissionState s) { return static_cast<int>(s); }
// Claimable first, in progress next, finished last: the rank is the state's own number.
int abyssRank(const std::string& state) { return rankOf(SlotMission::StateOfText(state)); }

/// A tab's label is the first text under it; a tab without one keeps what it has.
void writeLabel(engine::Toggle& tab, const std::string& text) {
    if (auto* label = tab.gameObject().getComponentInChildren<engine::Label>(true)) label->setText(text);
}
}  // namespace

// Opening the page with this param leads onActivate to the islands; without the key the tab is
// chosen by what can be claimed.
ParamRef PageMission::MakeIslandsOpenParam() {
    auto p = makeParam();
    p->set("open_page_index", IslandsPageIndex);
    return p;
}

std::vector<ParamRef> PageMission::BuildIslandsEntries(bool achievement) {
    using I = IslandsDataSet;
    std::vector<ParamRef> out;
    // The player's missions once the page has answered; before that the season's table, one row a mission.
    auto views = I::GetIslandsMissionViewList(achievement);
    // Once the page has answered, an empty view list means no missions and gives an empty list;
    // the table serves only before that.
    if (!views.empty() || I::HasLoadedMissionPage) {
        // Claimable first and finished last; the data set's mission and step order within each.
        stableSort(views, [](auto& a, auto& b) { return abyssRank(a->state) < abyssRank(b->state); });
        for (auto& v : views) out.push_back(SlotMission::MakeParamIslands(v->mission_id, v->idx));
        return out;
    }
    std::vector<int> seen;
    for (auto& row : I::GetIslandsMissionModelList(achievement)) {
        // Keeps the first row met for each mission: rows (1,1), (1,2), (2,1), as mission and step,
        // give (1,1) and (2,1).
        if (std::find(seen.begin(), seen.end(), row->mission_id) != seen.end()) continue;
        seen.push_back(row->mission_id);
        out.push_back(SlotMission::MakeParamIslands(row->mission_id, row->idx));
    }
    return out;
}

// Collects id and state for one tab, sorts by state and turns the ids into row params. The state
// serves the order alone and is not passed on; passId goes unchanged into each param.
std::vector<ParamRef> PageMission::BuildMainEntries(MissionType type, int passId) {
    struct Row {
        int id;
        MissionState state;
    };
    std::vector<Row> rows;
    if (type == MissionType::Achievement) {
        for (auto& step : Missions::GetPlayerAchievementModelList()) {
            auto player = Missions::GetPlayerAchievement(step->mission_id);
            // An achievement's state is worked out by getResultState, where the other types use
            // their stored state. In both branches a mission without a player record ranks as
            // Ready.
            rows.push_back({step->mission_id, player ? player->getResultState() : MissionState::Ready});
        }
    } else {
        for (auto& row : Missions::GetModelList(type)) {
            MissionState state = MissionState::Ready;
            if (type == MissionType::Repeat) {
                if (auto s = Missions::GetRepeat(row->mission_id)) state = s->state;
            } else if (auto s = Missions::GetLimit(row->mission_id)) {
                state = s->state;
            }
            rows.push_back({row->mission_id, state});
        }
    }
    // The sort must be stable to keep the table's order within a state: missions 4, 7 and 9 with
    // only 7 claimable come out as 7, 4, 9.
    stableSort(rows, [](const Row& a, const Row& b) { return rankOf(a.state) < rankOf(b.state); });
    std::vector<ParamRef> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(SlotMission::MakeParam(type, r.id, passId));
    return out;
}

// Uses the player's views when there are any, and otherwise the table with a row for every step,
// unlike the islands list, which shows one row a mission.
std::vector<ParamRef> PageMission::BuildAbyssEntries(bool achievement) {
    std::vector<ParamRef> out;
    auto views = Missions::GetAbyssMissionViewList(achievement);
    if (!views.empty()) {
        stableSort(views, [](auto& a, auto& b) {
            // State first, then mission, then step. A claimable step 2 of mission 3 goes before
            // steps 1 and 2 of mission 1 while those are in progress.
            int ra = abyssRank(a->state), rb = abyssRank(b->state);
            if (ra != rb) return ra < rb;
            return a->mission_id != b->mission_id ? a->mission_id < b->mission_id : a->idx < b->idx;
        });
        for (auto& v : views) out.push_back(SlotMission::MakeParamAbyss(v->mission_id, v->idx));
        return out;
    }
    auto steps = Missions::GetAbyssMissionModelList(achievement);
    stableSort(steps, [](auto& a, auto& b) {
        return a->mission_id != b->mission_id ? a->mission_id < b->mission_id : a->idx < b->idx;
    });
    for (auto& s : steps) out.push_back(SlotMission::MakeParamAbyss(s->mission_id, s->idx));
    return out;
}

void PageMission::onCreate() {
    UIBase::onCreate();
    // The toggles report both being switched on and being switched off; the handlers act on the
    // first only.
    _dailyToggle->onValueChanged.add(*this, [this](bool on) { OnMainToggle(MissionType::Daily, on); });
    _weeklyToggle->onValueChanged.add(*this, [this](bool on) { OnMainToggle(MissionType::Weekly, on); });
    _repeatToggle->onValueChanged.add(*this, [this](bool on) { OnMainToggle(MissionType::Repeat, on); });
    _achievementToggle->onValueChanged.add(*this, [this](bool on) { OnMainToggle(MissionType::Achievement, on); });
    tAbyssTab3->onValueChanged.add(*this, [this](bool on) { OnAbyssToggle(on); });
    tAbyssTab4->onValueChanged.add(*this, [this](bool on) { OnAbyssToggle(on); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _allClearBtn->onClick.add(*this, [this] { OnClickAllClear(); });
    tBtn_Convert->onClick.add(*this, [this] { OnClickConvert(); });
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotMission>();
        // Rows are filled by index from _entries, so an index outside the present list leaves the
        // row untouched instead of reading past its end.
        if (slot && i >= 0 && i < static_cast<int>(_entries.size()))
            slot->OnActivate(*_entries[static_cast<size_t>(i)]);
    };
    // Ten rows are made with the page, so that its first list shows without making any.
    _slotPool.Init(*_scroll, *_tempSlot, 10);
    // Two timers with separate jobs: this one counts down for the title of the tab shown, while
    // the daily one waits for the reset whichever tab is open.
    _missionTypeTimer.setTickCallback([this] { WriteTimeText(); });
    _dailyTimer.setCompleteCallback([this] { OnDailyReset(); });
}

void PageMission::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // -1 stands for no page asked for, and AfterActivate then chooses a tab itself.
    _openPageIndex = param && param->has("open_page_index") ? param->getOr("open_page_index", -1) : -1;
    // Only the islands are set this early, ahead of BuildRedDots below. A request for the abyss
    // waits in _openPageIndex, as AfterActivate still has to test whether that page can be opened.
    _currentPageIndex = _openPageIndex == IslandsPageIndex ? IslandsPageIndex : MainPageIndex;
    auto season = EventDataSet::GetEventByType(GameEventType::SeasonPass);
    // With no season pass event the pass id is 0, and the main page's rows are made with that.
    _passId = season ? season->content_id : 0;
    BuildRedDots();
    // The islands page has no daily missions: no reset reloads them while it is open.
    if (_openPageIndex == IslandsPageIndex)
        _dailyTimer.tickOff();
    else if (auto manager = Missions::playerMissionManager())
        _dailyTimer.setTime(manager->daily_refresh_at);
    // These three subscriptions are paired with the ones taken off in onDeactivate; add or remove
    // them in both places.
    MM::sub(MMKey::MissionChange, this, &PageMission::OnMissionChange);
    MM::sub(MMKey::MissionUpdateRedDot, this, &PageMission::BuildRedDots);
    MM::sub(MMKey::IslandsMissionChanged, this, &PageMission::OnIslandsMissionChange);
    // The abyss missions' red dots, whether or not the abyss page can be opened; a page opened for the abyss or the
    // islands asks for its own data when it enters. Before the sign-in there is no game server to ask.
    if (_openPageIndex != AbyssPageIndex && _openPageIndex != IslandsPageIndex &&
        foundation::Comm::site(foundation::CommType::main)) {
        // The reply may come after the page is gone, so the callback keeps a handle and looks the
        // page up again.
        auto self = handle<PageMission>();
        AbyssLogic::MissionPage([self] {
            if (auto* page = self.tryGet()) page->BuildRedDots();
        });
    }
}

void PageMission::AfterActivate() {
    UIBase::AfterActivate();
    // Starts from the main page whatever was asked for, so the frame is valid before a tab or page
    // is chosen.
    _currentPageIndex = MainPageIndex;
    RefreshPageFrame();
    if (_openPageIndex < 0) {
        ChooseByRedDots(true);
        return;
    }
    int index = _openPageIndex;
    // Used up before the page is entered. BuildRedDots also reads this field, and a value left at
    // the islands index would keep the islands' dots on the tabs after a change of page.
    _openPageIndex = -1;
    // A request for the abyss turns into the main page when its pass is not active or the dungeon
    // is still locked.
    if (index == AbyssPageIndex && !IsAbyssPageAvailable()) index = MainPageIndex;
    EnterPage(index);
}

void PageMission::onDeactivate() {
    MM::unsub(MMKey::MissionChange, this, &PageMission::OnMissionChange);
    MM::unsub(MMKey::MissionUpdateRedDot, this, &PageMission::BuildRedDots);
    MM::unsub(MMKey::IslandsMissionChanged, this, &PageMission::OnIslandsMissionChange);
    UIBase::onDeactivate();
}

bool PageMission::IsAbyssPageAvailable() const {
    // Both are needed: a running abyss pass, and the abyss dungeon unlocked for this player.
    return PassDataSet::IsSeasonPassActive(SeasonPassType::AbyssPass) &&
           ContentsDataSet::IsContentsUnlock(ContentsType::AbyssDungeon);
}

// Opens the first tab with something to claim, in the order daily, weekly, repeat, achievement,
// abyss, and daily when there is nothing. EnterPage passes false, because there the main page
// itself was asked for.
void PageMission::ChooseByRedDots(bool includeAbyss) {
    if (Missions::CanClearDaily) return SelectMainTab(MissionType::Daily);
    if (Missions::CanClearWeekly) return SelectMainTab(MissionType::Weekly);
    if (Missions::CanClearRepeat) return SelectMainTab(MissionType::Repeat);
    if (Missions::CanClearAchievement) return SelectMainTab(MissionType::Achievement);
    if (includeAbyss && IsAbyssPageAvailable() &&
        (Missions::CanClearAbyssNormal || Missions::CanClearAbyssAchievement)) {
        _currentPageIndex = AbyssPageIndex;
        RefreshPageFrame();
        // While _building is set, the toggle handlers return at once, so choosing the tabs from
        // code does not build the list as a tap would.
        _building = true;
        // With both kinds claimable the normal tab wins; the achievement tab opens only when
        // normal missions have nothing to claim.
        tAbyssTab3->setOnSilently(Missions::CanClearAbyssNormal);
        tAbyssTab4->setOnSilently(!Missions::CanClearAbyssNormal);
        _building = false;
        BuildTitle();
        BuildList(true);
        BuildAllClearBtn();
        return;
    }
    SelectMainTab(MissionType::Daily);
}

// Expects the main page to be current already. It sets the tab but not _currentPageIndex, and the
// builders it calls look at the page first.
void PageMission::SelectMainTab(MissionType type) {
    _missionType = type;
    _building = true;
    _dailyToggle->setOnSilently(type == MissionType::Daily);
    _weeklyToggle->setOnSilently(type == MissionType::Weekly);
    _repeatToggle->setOnSilently(type == MissionType::Repeat);
    _achievementToggle->setOnSilently(type == MissionType::Achievement);
    _building = false;
    tText_AchievementDesc->setActive(_currentPageIndex == MainPageIndex && type == MissionType::Achievement);
    BuildTitle();
    BuildList(true);
    BuildAllClearBtn();
}

void PageMission::EnterPage(int index) {
    _currentPageIndex = index;
    RefreshPageFrame();
    // The frame may have turned the page back to main, but this test uses the index asked for.
    if (index == MainPageIndex) {
        ChooseByRedDots(false);
        return;
    }
    if (index == IslandsPageIndex) {
        // The season's missions as the data set holds them, then as the page's reply brings them; as for the abyss,
        // a refused or lost reply must not leave the last page's list under the islands tabs.
        auto self = handle<PageMission>();
        if (foundation::Comm::site(foundation::CommType::main))
            IslandsLogic::MissionPage(
                [self] {
                    // Dropped when the page is gone or the player has moved on; otherwise the
                    // reply would write islands missions over another page's list.
                    if (auto* page = self.tryGet(); page && page->_currentPageIndex == IslandsPageIndex) {
                        page->SetNormalTab();
                        page->BuildRedDots();
                        page->BuildTitle();
                        page->BuildList(true);
                        page->BuildAllClearBtn();
                    }
                },
                nullptr);
        // Runs without waiting for the reply, from what the data set holds now.
        SetNormalTab();
        BuildTitle();
        BuildList(true);
        BuildAllClearBtn();
        return;
    }
    // Entered for the abyss, the page opens on its normal missions.
    LoadAbyssPage(true);
}

void PageMission::LoadAbyssPage(bool normalTab) {
    // The page shows the abyss missions the store holds at once, and the page reply brings them up to date: waiting
    // for the reply alone would leave the main page's list under the abyss tabs, for good when the reply is refused
    // or lost. Entered for the abyss it turns to the normal missions; switched to from the main page it keeps the
    // tab last chosen.
    auto self = handle<PageMission>();
    AbyssLogic::MissionPage([self, normalTab] {
        // A late reply counts only while the abyss is still the page shown.
        if (auto* page = self.tryGet(); page && page->_currentPageIndex == AbyssPageIndex) {
            if (normalTab) page->SetNormalTab();
            page->BuildTitle();
            page->BuildList(true);
            page->BuildAllClearBtn();
        }
    });
    if (normalTab) SetNormalTab();
    BuildTitle();
    BuildList(true);
    BuildAllClearBtn();
}

// Changes the two toggles and nothing else; callers run the builders afterwards.
void PageMission::SetNormalTab() {
    _building = true;
    tAbyssTab3->setOnSilently(true);
    tAbyssTab4->setOnSilently(false);
    _building = false;
}

void PageMission::RefreshPageFrame() {
    // An abyss that has closed in the meantime falls back to main here, so code after this call
    // should read _currentPageIndex rather than rely on the value it set.
    if (_currentPageIndex == AbyssPageIndex && !IsAbyssPageAvailable()) _currentPageIndex = MainPageIndex;
    bool main = _currentPageIndex == MainPageIndex, islands = _currentPageIndex == IslandsPageIndex;
    // The switch between main and abyss; the islands page has no way across and hides it.
    tBtn_Convert->gameObject().setActive(!islands && IsAbyssPageAvailable());
    tMainTab->setActive(main);
    // The abyss and islands pages share this tab group, which is why its labels are rewritten
    // below.
    tAbyssTab->setActive(!main);
    // A two-tab page with neither tab chosen turns to its normal tab, which builds it.
    if (!main && !tAbyssTab3->isOn() && !tAbyssTab4->isOn()) tAbyssTab3->setOn(true);
    // The page's title and its two tabs' labels: the islands page names its own, the other pages the abyss ones.
    if (islands) {
        tText_BigTitle->setText(Locale::get("MISSION.BIG_TITLE_ISLANDS", "dado任务"));
        writeLabel(*tAbyssTab3, Locale::get("MISSION.ISLANDS_TITLE_NORMAL", "群岛任务"));
        writeLabel(*tAbyssTab4, Locale::get("MISSION.ISLANDS_TITLE_ACHIEVEMENT", "群岛成就"));
    } else {
        tText_BigTitle->setText(Locale::get(main ? "MISSION.BIG_TITLE" : "MISSION.BIG_TITLE_ABYSS"));
        writeLabel(*tAbyssTab3, Locale::get("MISSION.ABYSS_TITLE_3"));
        writeLabel(*tAbyssTab4, Locale::get("MISSION.ABYSS_TITLE_4"));
    }
    tText_AchievementDesc->setActive(main && _missionType == MissionType::Achievement);
}

void PageMission::BuildTitle() {
    // Hidden first and shown again only when a target time is found, so a tab without a deadline
    // shows no countdown.
    _infoTimeObj->setActive(false);
    int64_t target = 0;
    std::string key;
    auto manager = Missions::playerMissionManager();
    if (_currentPageIndex == IslandsPageIndex) {
        key = tAbyssTab4->isOn() ? "MISSION.ISLANDS_TITLE_ACHIEVEMENT" : "MISSION.ISLANDS_TITLE_NORMAL";
        auto season = IslandsDataSet::Season();
        // No season, or no player mission manager further down, gives 0, which counts as no
        // deadline.
        target = season ? season->end_at : 0;
    } else if (_currentPageIndex == AbyssPageIndex) {
        if (tAbyssTab3->isOn()) {
            key = "MISSION.ABYSS_TITLE_3";
            auto event = EventDataSet::GetEventByType(GameEventType::AbyssPass);
            // The normal abyss missions count down to the end of the event's viewing time; the
            // achievement tab sets no target.
            if (event) target = event->view_end_at;
        } else {
            key = tAbyssTab4->isOn() ? "MISSION.ABYSS_TITLE_4" : "MISSION.ABYSS_TITLE";
        }
    } else {
        switch (_missionType) {
            case MissionType::Daily:
                key = "MISSION.DAILY";
                target = manager ? manager->daily_refresh_at : 0;
                break;
            case MissionType::Weekly:
                key = "MISSION.WEEKLY";
                target = manager ? manager->weekly_refresh_at : 0;
                break;
            case MissionType::Repeat:
                key = "MISSION.REPEAT";
                // Repeat missions and achievements have no reset to wait for, so the countdown of
                // the tab left behind is stopped.
                _missionTypeTimer.tickOff();
                break;
            case MissionType::Achievement:
                key = "MISSION.ACHIEVEMENT";
                _missionTypeTimer.tickOff();
                break;
        }
    }
    // The islands titles bring a fallback text with their key; the other titles rely on the key
    // alone.
    if (key == "MISSION.ISLANDS_TITLE_NORMAL")
        _titleText->setText(Locale::get(key, "群岛任务"));
    else if (key == "MISSION.ISLANDS_TITLE_ACHIEVEMENT")
        _titleText->setText(Locale::get(key, "群岛成就"));
    else
        _titleText->setText(Locale::get(key));
    if (target > 0) {
        // The timer must have its new end before WriteTimeText, which reads the time from it.
        // Writing at once spares the player the old text until the next tick.
        _missionTypeTimer.setTime(target);
        _infoTimeObj->setActive(true);
        WriteTimeText();
    }
}

void PageMission::WriteTimeText() {
    TimeStrType format;
    // The page is tested before the type, because _missionType keeps the last main tab while
    // another page is open. Spans that can pass a day get a format with days; the daily one needs
    // hours at most.
    if ((_currentPageIndex == AbyssPageIndex && tAbyssTab3->isOn()) || _currentPageIndex == IslandsPageIndex)
        format = TimeStrType::d_HH_mm_ss;
    else if (_missionType == MissionType::Weekly)
        format = TimeStrType::d_HH_mm_ss;
    else if (_missionType == MissionType::Daily)
        format = TimeStrType::HH_mm_ss;
    else
        return _infoTimeText->setText("");
    _infoTimeText->setText(TimeControl::getRemainTimeStr(format, _missionTypeTimer.end_time()));
}

void PageMission::BuildList(bool fresh) {
    // _entries is replaced before the scroll is told, since filling the rows reads it by index.
    // The count passed on must be the size of this same list.
    _entries = _currentPageIndex == AbyssPageIndex     ? BuildAbyssEntries(tAbyssTab4->isOn())
               : _currentPageIndex == IslandsPageIndex ? BuildIslandsEntries(tAbyssTab4->isOn())
                                                       : BuildMainEntries(_missionType, _passId);
    int count = static_cast<int>(_entries.size());
    // A change of state refreshes the rows in place and keeps the scroll position; a new tab or
    // page builds the list anew.
    if (!fresh) return _scroll->refresh(count);
    _scroll->build(count);
    // On the main page a fresh list is filled once more at once, with the same entries.
    if (_currentPageIndex == MainPageIndex && count > 0) _scroll->refresh(count);
}

void PageMission::BuildAllClearBtn() {
    if (_currentPageIndex == IslandsPageIndex) {
        _allClearBtn->gameObject().setActive(true);
        // Lit when either tab has something to claim, as one islands claim covers both. The abyss
        // claims tab by tab, so there only the open tab counts.
        _allClearBtn->setUsableLook(IslandsDataSet::CanClearIslandsMissionNormal ||
                                    IslandsDataSet::CanClearIslandsMissionAchievement);
        return;
    }
    if (_currentPageIndex == AbyssPageIndex) {
        _allClearBtn->gameObject().setActive(true);
        _allClearBtn->setUsableLook(tAbyssTab4->isOn() ? Missions::CanClearAbyssAchievement
                                                       : Missions::CanClearAbyssNormal);
        return;
    }
    // Achievements have no claim-all, so the button is hidden. The value worked out below falls to
    // the repeat flag for them and is not seen.
    _allClearBtn->gameObject().setActive(_missionType != MissionType::Achievement);
    bool can = _missionType == MissionType::Daily    ? Missions::CanClearDaily
               : _missionType == MissionType::Weekly ? Missions::CanClearWeekly
                                                     : Missions::CanClearRepeat;
    // This sets the look. OnClickAllClear tests the flags again and answers with a toast when
    // there is nothing to claim.
    _allClearBtn->setUsableLook(can);
}

void PageMission::BuildRedDots() {
    // The dots copy flags held by the data sets, so those must be brought up to date before this
    // runs.
    _dailyRedDot->setActive(Missions::CanClearDaily);
    _weeklyRedDot->setActive(Missions::CanClearWeekly);
    _repeatRedDot->setActive(Missions::CanClearRepeat);
    _achievementRedDot->setActive(Missions::CanClearAchievement);
    // The page tabs' dots are the islands ones on the islands page, and while the page is being opened for it.
    bool islands = _currentPageIndex == IslandsPageIndex || _openPageIndex == IslandsPageIndex;
    tAbyssRedDot3->setActive(islands ? IslandsDataSet::CanClearIslandsMissionNormal : Missions::CanClearAbyssNormal);
    tAbyssRedDot4->setActive(islands ? IslandsDataSet::CanClearIslandsMissionAchievement
                                     : Missions::CanClearAbyssAchievement);
}

void PageMission::OnMainToggle(MissionType type, bool on) {
    // A tap switches one tab off and another on. Acting on the second alone builds the list once,
    // and _building shuts out changes made by code.
    if (!on || _building) return;
    _missionType = type;
    tText_AchievementDesc->setActive(_currentPageIndex == MainPageIndex && type == MissionType::Achievement);
    BuildTitle();
    BuildList(true);
    BuildAllClearBtn();
}

// Serves both tabs of the abyss and the islands. It need not know which one was tapped, since the
// builders ask the toggles.
void PageMission::OnAbyssToggle(bool on) {
    if (!on || _building) return;
    BuildTitle();
    BuildList(true);
    BuildAllClearBtn();
}

void PageMission::OnClickAllClear() {
    auto done = [this] {
        // The main claims leave their rewards in the data set's RewardList, read here when the
        // reply is in. They pass false where the abyss and islands claims, whose rewards are
        // mailed, pass true.
        showMissionRewards(Missions::RewardList, false);
        BuildList(true);
        BuildAllClearBtn();
    };
    // When the open tab has nothing to claim, control runs past the page branches to the toast at
    // the end; the achievement tab ends there too.
    if (_currentPageIndex == MainPageIndex) {
        if ((_missionType == MissionType::Daily && Missions::CanClearDaily) ||
            (_missionType == MissionType::Weekly && Missions::CanClearWeekly)) {
            MissionLogic::LimitAllClear(_missionType, done);
            return;
        }
        if (_missionType == MissionType::Repeat && Missions::CanClearRepeat) {
            MissionLogic::RepeatAllClear(done);
            return;
        }
    }
    if (_currentPageIndex == IslandsPageIndex &&
        (IslandsDataSet::CanClearIslandsMissionNormal || IslandsDataSet::CanClearIslandsMissionAchievement)) {
        // What the islands claim gives comes by mail. The list is refreshed in place by the islands mission change
        // its reply publishes, so it keeps its scroll position.
        IslandsLogic::MissionClearAll(
            [](const IslandsLogic::Lines& lines) {
                if (!lines.empty()) showMissionRewards(lines, true);
            },
            nullptr);
        return;
    }
    if (_currentPageIndex == AbyssPageIndex) {
        // Fixed at the time of the click, so the flag tested and the request sent are for the same
        // tab.
        bool achievement = tAbyssTab4->isOn();
        if (achievement ? Missions::CanClearAbyssAchievement : Missions::CanClearAbyssNormal) {
            auto self = handle<PageMission>();
            AbyssLogic::MissionAllClear(achievement, [self](const AbyssLogic::Lines& lines) {
                // The abyss claim's rewards come by mail; a claim that gives nothing opens no empty list.
                if (!lines.empty()) showMissionRewards(lines, true);
                // The rewards are shown even when the page has closed in the meantime; only the
                // list and button need the page.
                if (auto* page = self.tryGet()) {
                    page->BuildList(true);
                    page->BuildAllClearBtn();
                }
            });
            return;
        }
    }
    UIManager::playToast(Locale::get("MISSION.CANNOT_ALL_RECEIVE"));
}

void PageMission::OnClickConvert() {
    if (_currentPageIndex == AbyssPageIndex) {
        // Back to main with the tab last used there: switching abyss tabs does not touch
        // _missionType.
        _currentPageIndex = MainPageIndex;
        RefreshPageFrame();
        BuildTitle();
        BuildList(true);
        BuildAllClearBtn();
        return;
    }
    // Tested again at the click, as the button's visibility dates from the last refresh of the
    // frame.
    if (!IsAbyssPageAvailable()) return;
    _currentPageIndex = AbyssPageIndex;
    RefreshPageFrame();
    // False keeps the abyss tab chosen last. RefreshPageFrame has just made sure that one of the
    // two is on.
    LoadAbyssPage(false);
}

// Main and abyss missions share this notice, and the islands have their own. The red dots are left
// out, as they follow MissionUpdateRedDot.
void PageMission::OnMissionChange() {
    if (_currentPageIndex == IslandsPageIndex) return;
    BuildList(false);
    BuildAllClearBtn();
}

void PageMission::OnIslandsMissionChange() {
    if (_currentPageIndex != IslandsPageIndex) return;
    // The islands notice refreshes the dots itself, and does so before the list and button.
    BuildRedDots();
    BuildList(false);
    BuildAllClearBtn();
}

void PageMission::OnDailyReset() {
    // onActivate stops this timer only when the page is opened for the islands; the test here
    // covers a reset that falls due on the islands page.
    if (_currentPageIndex == IslandsPageIndex) return;
    // The new day's missions are asked for first, and title and list are built when the reply is
    // in, so that they read the data set after it and not yesterday's state.
    MissionLogic::Page([this] {
        BuildTitle();
        BuildList(true);
    });
}

}  // namespace features
