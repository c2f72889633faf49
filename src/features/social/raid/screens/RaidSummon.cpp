/*
 * Runs the raid tab that shows the stones and the player's raid, and the popup that picks a new
 * boss's tier and level. Both draw from the shared RaidDataSet. Clicks go out through RaidLogic,
 * and the callbacks return through a handle, so a screen that is gone by then is skipped. The
 * popup never calls the tab: it hides itself and publishes RaidSummon, which the tab hears only
 * between OnActivate and OnDeactivate. Drawing the stones also restarts their countdown, so the
 * count and the timer are always set together.
 */
#include "features/social/raid/screens/RaidSummon.h"

#include <algorithm>
#include <cmath>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "features/platform/ads/AdsManager.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

namespace {

// Shared by the tab and the popup, so both show the same count against the same cap. Missing
// player data or constants count as 0 and the line still draws.
std::string stonesText() {
    auto p = RaidDataSet::PlayerRaid;
    auto c = RaidDataSet::GetConst();
    return ResultItemUtil::GetCurrentMaxAmountStr(ResultItem::Target::SummonStone, 0, p ? p->summon_stone : 0,
                                                  c ? c->summon_stone_count : 0, false);
}

// A missing season reads as not running, so callers need no null test of their own.
bool seasonRunning() { return RaidDataSet::RaidSeason && RaidDataSet::RaidSeason->IsRunning(); }

}  // namespace

// ---- the summon tab ----

void PanelRaidSummon::OnCreate(PageRaid& page) {
    PanelRaid::OnCreate(page);
    _refreshBtn->onClick.add(*this, [this] { OnClickRefreshBtn(); });
    _battleBtn->onClick.add(*this, [this] { OnClickBattleBtn(); });
    _sweepBtn->onClick.add(*this, [this] { OnClickSweepBtn(); });
    _summonBtn->onClick.add(*this, [this] { OnClickSummonBtn(); });
    _myListBtn->onClick.add(*this, [this] { OnClickMyListBtn(); });
    _assistBtn->onClick.add(*this, [this] { OnClickAssistBtn(); });
    _raidBattleInfo.Bind(*_raidBattleInfoObj);
    _raidBattleInfo.Init(nullptr);
    // The callbacks are set once; from then on BuildSummonStone only gives the timer a new end.
    _summonStoneTimer.setTickCallback([this] { OnTickSummonStoneTimer(); });
    _summonStoneTimer.setCompleteCallback([this] { OnCompleteSummonStoneTimer(); });
}

void PanelRaidSummon::OnActivate() {
    _summonStoneTimer.tickOff();
    // The guide is for the raid just fought, which is taken from BattleRaidInfo: _myBattleInfo is
    // not filled until BuildRaidInfo further down.
    if (_page && _page->afterBattle && RaidDataSet::BattleRaidInfo)
        BuildAssistGuide(RaidDataSet::BattleRaidInfo->battle_id);
    PanelRaid::OnActivate();
    BuildSummonStone();
    BuildRaidInfo();
    BuildAssistReddot();
    BuildMyListReddot();
    // The flag keeps a second activation, with no deactivation between, from registering the
    // handlers twice.
    if (!_subscribed) {
        MM::sub(MMKey::RaidRefresh, this, &PanelRaidSummon::AfterPage);
        MM::sub(MMKey::RaidSummon, this, &PanelRaidSummon::AfterSummon);
        MM::sub(MMKey::RaidCalculate, this, &PanelRaidSummon::AfterCalculate);
        MM::sub(MMKey::RaidAssist, this, &PanelRaidSummon::AfterAssist);
        _subscribed = true;
    }
}

void PanelRaidSummon::OnDeactivate() {
    PanelRaid::OnDeactivate();
    _myBattleInfo = nullptr;
    _summonStoneTimer.tickOff();
    _raidBattleInfo.OnDeactivate();
    // These four pairs must mirror the ones in OnActivate. A key added there and not here would
    // leave a hidden tab redrawing on messages.
    if (_subscribed) {
        MM::unsub(MMKey::RaidRefresh, this, &PanelRaidSummon::AfterPage);
        MM::unsub(MMKey::RaidSummon, this, &PanelRaidSummon::AfterSummon);
        MM::unsub(MMKey::RaidCalculate, this, &PanelRaidSummon::AfterCalculate);
        MM::unsub(MMKey::RaidAssist, this, &PanelRaidSummon::AfterAssist);
        _subscribed = false;
    }
}

// Ends in one of three states: no countdown and a blank time when the stones are full or data is
// missing, a running countdown when the next stone is still to come, or the completion step at
// once when its time has passed.
void PanelRaidSummon::BuildSummonStone() {
    _summonStoneTimer.tickOff();
    _summonStoneText->setText(stonesText());
    auto p = PlayerRaid();
    auto c = RaidDataSet::GetConst();
    if (!p || !c || p->summon_stone >= c->summon_stone_count) {
        _summonStoneTimeText->setText("");
        return;
    }
    // The end is the last stone's time plus one tick. With a base of 1000 and a tick of 600 it is
    // 1600: at 1300 the countdown runs, at 1700 the stone is already due.
    _summonStoneTimer.setTime(p->last_summon_stone_at + c->summon_stone_tick);
    // The first tick is drawn by hand, so the label does not show an old text until the timer's
    // own tick.
    if (_summonStoneTimer.is_tick())
        OnTickSummonStoneTimer();
    else
        OnCompleteSummonStoneTimer();
}

void PanelRaidSummon::OnTickSummonStoneTimer() {
    _summonStoneTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _summonStoneTimer.end_time()));
}

void PanelRaidSummon::OnCompleteSummonStoneTimer() {
    _summonStoneTimer.tickOff();
    auto p = PlayerRaid();
    auto c = RaidDataSet::GetConst();
    // At the cap BuildSummonStone takes its early return and blanks the time, so the two methods
    // do not call each other again.
    if (!p || !c || p->summon_stone >= c->summon_stone_count) return BuildSummonStone();
    // The regeneration is the server's; locally the stone only moves the count until the next reply. A base so old
    // that several stones are due (the game was away for more than a tick) is brought up to date one stone at a
    // time, never in a loop that cannot end: a countdown set to an end already past would otherwise stand at zero
    // with the stones it owes never counted.
    int64_t before = p->last_summon_stone_at;
    p->UpdateSummonStone();
    // The base time is the measure of progress. If the update left it unmoved, BuildSummonStone
    // would set the same past end and come straight back here without end.
    if (p->last_summon_stone_at == before) return;
    // Goes round once for each stone due. If an update moves the base by one tick, a base of 1000
    // with a tick of 600 at time 2300 passes 1600 and 2200, then counts down to 2800.
    BuildSummonStone();
}

// The last raid decides which of the two groups is shown, never both. Without one, the count, the
// sweep look and the boss type keep their old values, as nothing below the early return runs.
void PanelRaidSummon::BuildRaidInfo() {
    _myBattleInfo = RaidDataSet::GetMyLastBattleInfo();
    _battleObj->setActive(_myBattleInfo != nullptr);
    _summonObj->setActive(_myBattleInfo == nullptr);
    if (!_myBattleInfo) {
        _raidBattleInfo.OnDeactivate();
        return;
    }
    _raidBattleInfo.OnActivate(_myBattleInfo);
    // The pair comes as limit, then left, but the text takes left first: a limit of 3 with 1 left
    // is passed as 1, 3.
    auto [limit, left] = RaidDataSet::GetBattleCount(*_myBattleInfo);
    _battleCountText->setText(
        Locale::getValue("RAID.BATTLE_COUNT", ZUtil::commaNotation(left), ZUtil::commaNotation(limit)));
    // Only the look changes here. The click asks CanSweep again before anything is sent.
    _sweepBtn->setUsableLook(RaidDataSet::CheckCanSweep(*_myBattleInfo));
    _goldBossType->active(_myBattleInfo->is_gold ? 1 : 0);
}

// Lights when another player's unfinished raid still has a battle for this player. A raid not
// joined yet has no entry and counts as open; a joined one with 0 battles left does not.
void PanelRaidSummon::BuildAssistReddot() {
    bool show = false;
    if (seasonRunning())
        for (auto& raid : RaidDataSet::GetOtherRaidBattleInfoList()) {
            if (raid->isRaidEnd()) continue;
            auto entry = RaidDataSet::GetMyJoinPlayerRaidBattle(raid->battle_id);
            if (!entry || entry->remain_battle_count > 0) show = true;
        }
    _assistReddot->setActive(show);
}

// The reverse of the assist dot: here an ended raid is what lights it, and the season is not
// asked, so the dot can still show once the season is over.
void PanelRaidSummon::BuildMyListReddot() {
    bool show = false;
    for (auto& raid : RaidDataSet::GetMyRaidBattleInfoList())
        if (raid->isRaidEnd()) show = true;
    _myListReddot->setActive(show);
}

void PanelRaidSummon::BuildAssistGuide(int64_t battleId) {
    auto raid = RaidDataSet::GetMyRaidBattleInfo(battleId);
    if (!raid || !raid->can_assist) return;
    // The guide counts as seen only when the date exists and the flag is true. A flag without a
    // date shows it again.
    bool seen =
        CSave::isExist(PopupRaidAssistGuide::CSAVE_DATE) && CSave::GetBool(PopupRaidAssistGuide::CSAVE_SHOW, false);
    if (!seen) UIManager::show(UI::Type::RaidAssistGuide);
}

void PanelRaidSummon::OnClickRefreshBtn() {
    if (!RaidDataSet::TryRefresh()) return;
    auto self = handle<PanelRaidSummon>();
    RaidLogic::Page([self] {
        if (auto* tab = self.tryGet()) tab->AfterPage();
    });
    // Stands outside the callback, so it runs whether or not a reply comes.
    RaidDataSet::Refresh();
}

// Serves both the refresh button's reply and the RaidRefresh message, and so redraws the whole tab
// and the page's season.
void PanelRaidSummon::AfterPage() {
    BuildSummonStone();
    BuildRaidInfo();
    BuildAssistReddot();
    BuildMyListReddot();
    if (_page) _page->BuildSeason();
}

void PanelRaidSummon::OnClickBattleBtn() {
    if (!RaidDataSet::CanBattle(_myBattleInfo, true)) return;
    // Back stays blocked while the start is under way. Both callbacks release it, and another way
    // of ending the request would have to do so too, or the page stays locked.
    if (_page) _page->setBlockBack(true);
    auto self = handle<PanelRaidSummon>();
    RaidLogic::BattleStart(
        _myBattleInfo->battle_id,
        [self] {
            if (auto* tab = self.tryGet()) tab->AfterBattle();
        },
        [self] {
            if (auto* tab = self.tryGet()) tab->AfterBattleFail();
        });
}

// Back is released last, after the page is hidden and the combat mode changed. On failure the page
// stays open and only the block is lifted.
void PanelRaidSummon::AfterBattle() {
    UIManager::hide(UI::Type::Raid);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::RaidReady);
    if (_page) _page->setBlockBack(false);
}

void PanelRaidSummon::AfterBattleFail() {
    if (_page) _page->setBlockBack(false);
}

void PanelRaidSummon::OnClickSweepBtn() {
    if (!RaidDataSet::CanSweep(_myBattleInfo, true)) return;
    auto self = handle<PanelRaidSummon>();
    RaidLogic::Sweep(_myBattleInfo->battle_id, [self](const std::vector<foundation::ResultItemRef>& lines) {
        if (auto* tab = self.tryGet()) tab->AfterSweep(lines);
    });
}

void PanelRaidSummon::AfterSweep(const std::vector<foundation::ResultItemRef>& lines) {
    // The id is taken before BuildRaidInfo replaces _myBattleInfo, because the guide must ask
    // about the raid that was swept. It is 0 if the tab was deactivated while the sweep was under
    // way.
    int64_t battleId = _myBattleInfo ? _myBattleInfo->battle_id : 0;
    BuildRaidInfo();
    BuildSummonStone();
    BuildAssistReddot();
    BuildMyListReddot();
    if (_page) _page->BuildSeason();
    auto self = handle<PanelRaidSummon>();
    // The guide is left to the reward list's callback, so it does not open on top of the rewards
    // straight away.
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(
                                              lines, std::nullopt,
                                              [self, battleId] {
                                                  if (auto* tab = self.tryGet()) tab->BuildAssistGuide(battleId);
                                              },
                                              false, false, false));
}

// The popup tests the season again on its own buttons, since it can end while the popup is open.
void PanelRaidSummon::OnClickSummonBtn() {
    if (seasonRunning())
        UIManager::show(UI::Type::RaidLevel);
    else
        UIManager::playToast(Locale::get("SERVER_cannot_summon_season_end"));
}

void PanelRaidSummon::OnClickMyListBtn() { UIManager::show(UI::Type::RaidSummonList); }

void PanelRaidSummon::OnClickAssistBtn() { UIManager::show(UI::Type::RaidAssist); }

void SlotRaidSummonStone::Build(bool haveSummonStone, bool canSummon) {
    _typeSetting->active(haveSummonStone ? 1 : 0);
    // Switched off first even when it is to be on, so a particle already showing goes through an
    // off step. Only canSummon lights it; holding a stone does not.
    _activeParticle->setActive(false);
    if (canSummon) _activeParticle->setActive(true);
}

// ---- the summon popup ----

void PopupRaidLevel::SaveSummonInfo(int seasonId, int tier, int level) {
    // The season id is stored beside the choice because onActivate ignores the tier and level when
    // the season differs.
    CSave::SetInt(CSAVE_SEASON_KEY, seasonId);
    CSave::SetInt(CSAVE_TIER_KEY, tier);
    CSave::SetInt(CSAVE_LEVEL_KEY, level);
    CSave::save();
}

// Gives tier 1 until onCreate has built the mover and SetData has given it a current value.
int PopupRaidLevel::CurrentTier() const { return _tierMove && _tierMove->hasCurrent() ? _tierMove->CurrentValue() : 1; }

void PopupRaidLevel::onCreate() {
    UIBase::onCreate();
    _levelSlider->onValueChanged.add(*this, [this](float v) { OnChangeLevelSlider(v); });
    // The upper end is at least 1, so the range cannot be upside down: a maximum of 0 gives 1 to
    // 1. BuildDifficulty sets the real range for each tier.
    _levelSlider->setRange(1, std::max(1.0f, _levelSlider->maxValue()));
    _prevLevelBtn->onClick.add(*this, [this] { OnClickPrevLevelBtn(); });
    _nextLevelBtn->onClick.add(*this, [this] { OnClickNextLevelBtn(); });
    _prevLevelMinBtn->onClick.add(*this, [this] { OnClickPrevLevelMinBtn(); });
    _nextLevelMaxBtn->onClick.add(*this, [this] { OnClickNextLevelMaxBtn(); });
    _sweepInfoBtn->onClick.add(*this, [this] { OnClickSweepInfoBtn(); });
    _advSummonBtn->onClick.add(*this, [this] { OnClickAdvSummonBtn(); });
    _summonBtn->onClick.add(*this, [this] { OnClickSummonBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _rewardBtn->OnCreate();
    // Must be built before onActivate, which calls SetData on it without a null test.
    _tierMove = std::make_unique<LinkedListMove<int>>(
        false, [this](bool right) { TierMoveCb(right); }, &*_prevTierBtn, &*_nextTierBtn, nullptr, std::nullopt);
}

void PopupRaidLevel::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto p = PlayerRaid();
    int bestTier = p ? std::max(1, p->tier) : 1, bestLevel = p ? std::max(1, p->level) : 1;
    int tier = bestTier, level = bestLevel;
    // With a best record of tier 3, level 20, a stored 2/50 is kept, while 3/25 and 4/1 fall back
    // to 3/20. A choice from another season is not read at all.
    if (p && CSave::GetInt(CSAVE_SEASON_KEY, 1) == p->season_id) {
        tier = CSave::GetInt(CSAVE_TIER_KEY, bestTier);
        level = CSave::GetInt(CSAVE_LEVEL_KEY, bestLevel);
        // A stored choice below tier or level 1 (a store written by hand or damaged) names no floor: it falls back
        // to the best record as a choice above it does.
        if (tier > bestTier || (tier == bestTier && level > bestLevel) || tier < 1 || level < 1) {
            tier = bestTier;
            level = bestLevel;
        }
    }
    // The list is a member because the mover is given its address, not a copy made here.
    _tiers.clear();
    for (int t = 1; t <= bestTier; ++t) _tiers.push_back(t);
    _tierMove->SetData(&_tiers, tier);
    // Comes after SetData and before BuildLevel: the drawing below reads the tier from the mover
    // and the level from CurrentLevel, which this call sets.
    BuildDifficulty(tier, level);
    BuildSummonStone();
    BuildTier();
    BuildLevel();
    BuildAdvSummon();
    BuildSummonBtn();
}

// Sets the slider's range and CurrentLevel for a tier. With a best record of 3/20 and a MaxLevel
// of 50, level 35 becomes 20 on tier 3 but stays 35 on tier 2, as lower tiers are open to the top.
// The value is set silently, so callers must call BuildLevel themselves.
void PopupRaidLevel::BuildDifficulty(int tier, int level) {
    auto p = PlayerRaid();
    int bestTier = p ? std::max(1, p->tier) : 1, bestLevel = p ? std::max(1, p->level) : 1;
    int maxLevel = std::max(1, RaidDataSet::MaxLevel);
    if (tier == bestTier && bestLevel == 1) {
        // With one level to choose from, a range of 1 to 1 would have no length. The range 0 to 1
        // puts the locked handle at its far end.
        _levelSlider->setRange(0, 1);
        _levelSlider->setValueSilently(1);
        _levelSlider->interactable = false;
        CurrentLevel = 1;
    } else if (tier == bestTier) {
        _levelSlider->setRange(1, static_cast<float>(bestLevel));
        CurrentLevel = std::clamp(level, 1, bestLevel);
        _levelSlider->setValueSilently(static_cast<float>(CurrentLevel));
        _levelSlider->interactable = true;
    } else {
        _levelSlider->setRange(1, static_cast<float>(maxLevel));
        CurrentLevel = std::clamp(level, 1, maxLevel);
        _levelSlider->setValueSilently(static_cast<float>(CurrentLevel));
        _levelSlider->interactable = true;
    }
}

void PopupRaidLevel::BuildSummonStone() { _summonStoneText->setText(stonesText()); }

void PopupRaidLevel::BuildTier() { _tierText->setText(RaidDataSet::GetTierStr(CurrentTier())); }

void PopupRaidLevel::BuildLevel() {
    // The sweep type is 0 when the choice can be swept and 1 when it cannot.
    _sweepType->active(RaidDataSet::CheckCanSweep(CurrentTier(), CurrentLevel) ? 0 : 1);
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(CurrentLevel)));
    auto model = RaidDataSet::RaidSeason ? RaidDataSet::GetModel(RaidDataSet::RaidSeason->raid_id) : nullptr;
    // The reward is found from season to raid model to floor. A gap at any step shows 0 points.
    auto floor = model ? RaidDataSet::GetFloorModel(model->floor_id, CurrentTier(), CurrentLevel) : nullptr;
    _rewardBtn->BuildInfo(ResultItem::Target::RaidPoint, 0, BBNumber(floor ? floor->clear_raid_point : 0));
}

void PopupRaidLevel::BuildAdvSummon() {
    auto p = PlayerRaid();
    auto c = RaidDataSet::GetConst();
    _advSummonCountText->setText(ResultItemUtil::GetCurrentMaxAmountStr(
        ResultItem::Target::SummonStone, 0, p ? p->RemainAdvSummonCount() : 0, c ? c->adv_summon_count : 0, false));
}

void PopupRaidLevel::BuildSummonBtn() {
    auto p = PlayerRaid();
    // The button only looks unusable; a click without a stone is still answered with a toast.
    _summonBtn->setUsableLook(p && p->summon_stone >= 1);
}

void PopupRaidLevel::OnChangeLevelSlider(float value) {
    // The cast drops the fraction, so 4.9 is level 4. The floor of 1 covers the 0 that the locked
    // range allows.
    CurrentLevel = std::max(1, static_cast<int>(value));
    BuildLevel();
}

// The level buttons move the slider and leave CurrentLevel to its change handler, so the handle
// and the number stay together.
void PopupRaidLevel::OnClickPrevLevelBtn() {
    if (CurrentLevel > 1) _levelSlider->setValue(static_cast<float>(CurrentLevel - 1));
}

void PopupRaidLevel::OnClickNextLevelBtn() {
    if (CurrentLevel < RaidDataSet::MaxLevel)
        _levelSlider->setValue(std::min(_levelSlider->maxValue(), static_cast<float>(CurrentLevel + 1)));
}

void PopupRaidLevel::OnClickPrevLevelMinBtn() { _levelSlider->setValue(1); }

void PopupRaidLevel::OnClickNextLevelMaxBtn() {
    auto p = PlayerRaid();
    bool best = p && CurrentTier() == p->tier;
    _levelSlider->setValue(static_cast<float>(best ? p->level : RaidDataSet::MaxLevel));
    // Drawn by hand as well, in case the slider already stood at this value and reports no change.
    BuildLevel();
}

// The direction is not needed, as the mover already holds the new tier. The level chosen before is
// dropped for the highest one open on that tier.
void PopupRaidLevel::TierMoveCb(bool) {
    BuildTier();
    auto p = PlayerRaid();
    int level = p && CurrentTier() == p->tier ? p->level : RaidDataSet::MaxLevel;
    BuildDifficulty(CurrentTier(), level);
    BuildLevel();
}

void PopupRaidLevel::OnClickSweepInfoBtn() { UIManager::showYesPopup(Locale::get("RAID.CAN_SWEEP_DESC")); }

void PopupRaidLevel::OnClickSummonBtn() {
    auto p = PlayerRaid();
    if (!p || p->summon_stone < 1) return UIManager::playToast(Locale::get("SERVER_lack_summon_stone"));
    if (!seasonRunning()) return UIManager::playToast(Locale::get("SERVER_cannot_summon_season_end"));
    auto self = handle<PopupRaidLevel>();
    RaidLogic::Summon(
        false, CurrentTier(), CurrentLevel,
        [self] {
            if (auto* popup = self.tryGet()) popup->AfterSummon();
        },
        [self] {
            if (auto* popup = self.tryGet()) popup->AfterFailedSummon();
        });
}

void PopupRaidLevel::AfterFailedSummon() {
    // The page draws the raid's state asked again: the boss the servers may have summoned, and the stones.
    UIManager::hide(*this);
    // The tab redraws as after a success, but the choice is not saved.
    MM::pub(MMKey::RaidSummon);
}

void PopupRaidLevel::AfterSummon() {
    // Copied before the popup is hidden, so what is saved does not hang on its state afterwards.
    int tier = CurrentTier(), level = CurrentLevel;
    UIManager::hide(*this);
    MM::pub(MMKey::RaidSummon);
    if (auto p = PlayerRaid()) SaveSummonInfo(p->season_id, tier, level);
}

void PopupRaidLevel::OnClickAdvSummonBtn() {
    auto p = PlayerRaid();
    if (!p || p->RemainAdvSummonCount() < 1) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    if (!seasonRunning()) return UIManager::playToast(Locale::get("SERVER_cannot_summon_season_end"));
    auto self = handle<PopupRaidLevel>();
    // The advert starts only from the confirmation, which may come after the popup is gone, hence
    // the handle.
    UIManager::showYesnoPopup(Locale::get("RAID.SUMMON_AD_DESC"), [self] {
        if (auto* popup = self.tryGet()) popup->AdvSummon();
    });
}

void PopupRaidLevel::AdvSummon() {
    auto self = handle<PopupRaidLevel>();
    platform::AdsManager::Show(
        platform::AdType::Gacha,
        [self] {
            if (auto* popup = self.tryGet()) popup->AfterAds();
        },
        nullptr);
}

// The summon is sent only now that the advert's callback has come. The first argument is true here
// and false for a stone; a failure ends the same way for both.
void PopupRaidLevel::AfterAds() {
    auto self = handle<PopupRaidLevel>();
    RaidLogic::Summon(
        true, CurrentTier(), CurrentLevel,
        [self] {
            if (auto* popup = self.tryGet()) popup->AfterAdvSummon();
        },
        [self] {
            if (auto* popup = self.tryGet()) popup->AfterFailedSummon();
        });
}

void PopupRaidLevel::AfterAdvSummon() {
    int tier = CurrentTier(), level = CurrentLevel;
    UIManager::hide(*this);
    // Opened after this popup is hidden, and before the tab is told to redraw.
    UIManager::show(UI::Type::EventStamp, PopupEventStamp::MakeParam(false));
    MM::pub(MMKey::RaidSummon);
    if (auto p = PlayerRaid()) SaveSummonInfo(p->season_id, tier, level);
}

}  // namespace features
