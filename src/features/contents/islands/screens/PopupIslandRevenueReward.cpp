/*
 * Shows what stationed islands earn, how long they have been earning and what is waiting to be
 * claimed. BuildTimer derives the earned time from the player's record and, when the earned minute
 * changes, asks for the pending income again; the answer redraws the pending cells. Rewards are
 * summed by type and id before they are drawn with pooled cells, which go back to their pools
 * before each redraw. Activation subscribes to station changes and deactivation stops the timer
 * and unsubscribes, so the two must stay paired.
 */
#include "features/contents/islands/screens/PopupIslandRevenueReward.h"

#include <algorithm>

#include "engine/json/Json.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/scene/GameObject.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {

// Negative spans are shown as zero.
std::string seconds(int64_t s) { return TimeControl::getSecondsToStr(static_cast<double>(std::max<int64_t>(0, s))); }

}  // namespace

void PopupIslandRevenueReward::onCreate() {
    UIBase::onCreate();
    _getBtn->onClick.add(*this, [this] { OnClickGet(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _ruleBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::PopupCommonRule,
                        PopupCommonRule::MakeParam("ISLANDS_REVENUE_RULE_TITLE", "ISLANDS_REVENUE_RULE_DESC"));
    });
    _tempSlot->gameObject().setActive(false);
    // The second group of pending cells uses its own template if the layout has one, else the
    // common one.
    auto& diff = _diffTempSlot ? _diffTempSlot->gameObject() : _tempSlot->gameObject();
    diff.setActive(false);
    _perHourSlotPool = std::make_unique<SlotPool<SlotResultRewardBtn>>(*_perHourSlotParent, _tempSlot->gameObject(), 3);
    _pendingSlotPool = std::make_unique<SlotPool<SlotResultRewardBtn>>(*_pendingSlotParent, _tempSlot->gameObject(), 3);
    // Shares its parent with the pending pool, so both groups stand in one layout, yet each cell
    // must return to the pool it came from.
    _diffSlotPool = std::make_unique<SlotPool<SlotResultRewardBtn>>(*_pendingSlotParent, diff, 3);
    _perHourLayout = _perHourSlotParent->getComponent<engine::LayoutGroup>();
    _pendingLayout = _pendingSlotParent->getComponent<engine::LayoutGroup>();
    // The unscaled size is kept because each build multiplies it again. With a base of 100 and a
    // scale of 0.8, every build gives 80; scaling the current size would give 64 on the second.
    if (_perHourLayout) _perHourBaseCellSize = _perHourLayout->cellSize();
    if (_pendingLayout) _pendingBaseCellSize = _pendingLayout->cellSize();
    _timer.setTickCallback([this] { BuildTimer(); });
    // With the game away past the cap the countdown ends without a tick: the end draws the earned time again.
    _timer.setCompleteCallback([this] { BuildTimer(); });
}

void PopupIslandRevenueReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // No earned minute is negative, so the first BuildTimer sees a change and asks for the income.
    _lastRefreshedMinute = -1;
    _titleText->setText(Locale::get("ISLANDS.REVENUE_TITLE", "占岛营收"));
    _timeText->setText(Locale::get("ISLANDS.REVENUE_PERHOUR", "每分钟收益"));
    BuildTimer();
    BuildPerHourRewards();
    // Draws the pending rewards already held; a refresh started by BuildTimer redraws them when it
    // succeeds.
    BuildPendingRewards();
    MM::sub(MMKey::IslandsStationChanged, this, &PopupIslandRevenueReward::OnStationChanged);
}

void PopupIslandRevenueReward::onDeactivate() {
    UIBase::onDeactivate();
    _timer.tickOff();
    MM::unsub(MMKey::IslandsStationChanged, this, &PopupIslandRevenueReward::OnStationChanged);
}

void PopupIslandRevenueReward::OnStationChanged() {
    BuildTimer();
    BuildPerHourRewards();
}

// With last at 4000 and a cap of 3600, a time of 5000 gives 1000 seconds and a time of 10000 gives
// 3600. Without a stationed party nothing is earned.
int64_t PopupIslandRevenueReward::EarnedSeconds(int64_t now, int64_t last, int64_t cap, bool stationed) {
    if (!stationed) return 0;
    // A server clock that lags behind a fresh claim would count backwards.
    int64_t e = std::max<int64_t>(0, now - last);
    return std::min(e, std::max<int64_t>(0, cap));
}

void PopupIslandRevenueReward::BuildTimer() {
    int64_t now = TimeControl::getCurrentServerTime();
    auto record = IslandsDataSet::PlayerIslands();
    // Without a claim time the span starts now, so the earned time is zero.
    int64_t last = record && record->income_last_claim_at >= 1 ? record->income_last_claim_at : now;
    auto c = IslandsDataSet::GetConstModel();
    int64_t cap = static_cast<int64_t>(c ? c->offline_income_max_hour : 0) * 3600;
    // While the VIP time runs, the larger limit applies, so it can raise the cap but not lower it:
    // 8 and 12 hours give 43200 seconds instead of 28800.
    if (record && now < record->vip_income_expire_at)
        cap = std::max(cap, static_cast<int64_t>(c ? c->vip_offline_income_max_hour : 0) * 3600);
    int64_t used = record ? record->income_daily_used_sec : 0;
    bool stationed = false;
    // One occupied island with a party slot above zero is enough for time to count.
    for (auto& row : IslandsDataSet::GetIslandsMapList())
        if (row->occupied && IslandsDataSet::GetStationPartySlot(row->small_islands_id) > 0) stationed = true;
    std::string label = Locale::get("ISLANDS.REVENUE_DURATION", "营收时长：");
    int64_t e = 0;
    if (cap < 1 || used < cap) {
        e = EarnedSeconds(now, last, cap, stationed);
        if (e < cap) {
            _countText->setText(label + seconds(e));
            // The countdown ends at the moment the cap is reached: a last claim at 10000 with a
            // cap of 28800 ends at 38800.
            _timer.setTime(last + cap);
        } else {
            _countText->setText(label + seconds(cap) + " " + Locale::get("COMMON.MAX"));
            _timer.tickOff();
        }
    } else {
        _countText->setText(label + seconds(0));
        // Once the daily time is used up, the timer is set one day (86400 seconds) ahead rather
        // than stopped, so BuildTimer keeps being called.
        _timer.setTime(now + 86400);
    }
    if (_durationText)
        _durationText->setText(Locale::format(Locale::get("ISLANDS.REVENUE_DAILY_DURATION", "今日已收获时长：{0}/{1}"),
                                              {seconds(used), seconds(cap)}));
    // Whole minutes limit the requests: 60 and 119 seconds both give minute 1, so ticks between
    // them ask for nothing. A drop in the minute also counts as a change.
    int minute = e >= 1 ? static_cast<int>(e / 60) : 0;
    if (minute != _lastRefreshedMinute) {
        _lastRefreshedMinute = minute;
        RefreshPendingIncome();
    }
}

void PopupIslandRevenueReward::RefreshPendingIncome() {
    // Before the sign-in there is no game server to ask: the popup shows what the data set holds.
    if (_refreshing || !foundation::Comm::site(foundation::CommType::main)) return;
    // Only one request runs at a time. Both outcomes clear the flag, or a failure would block
    // every later refresh.
    _refreshing = true;
    IslandsLogic::RefreshIncome(
        [this] {
            _refreshing = false;
            BuildPendingRewards();
        },
        [this] { _refreshing = false; });
}

// Clearing the list along with the return keeps a cell from being handed back twice.
void PopupIslandRevenueReward::ReturnCells(std::vector<SlotResultRewardBtn*>& shown,
                                           SlotPool<SlotResultRewardBtn>& pool) {
    for (auto* cell : shown) pool.returnObj(*cell);
    shown.clear();
}

void PopupIslandRevenueReward::BuildPerHourRewards() {
    ReturnCells(_perHourShown, *_perHourSlotPool);
    if (_perHourLayout) _perHourLayout->setCellSize(_perHourBaseCellSize * _perHourRewardScale);
    Sums sums;
    for (auto& row : IslandsDataSet::GetIslandsMapList()) {
        if (!row->occupied || IslandsDataSet::GetStationPartySlot(row->small_islands_id) < 1) continue;
        auto reward = IslandsDataSet::GetPveStageReward(row->small_islands_id);
        if (!reward) continue;
        for (auto& line : IslandsDataSet::GetStageRewardContentList(reward->continue_capture_reward)) {
            // Islands paying the same type and id share one entry, so amounts of 5 and 7 become a
            // single cell showing 12.
            auto& sum = sums[{line->rewardType, line->reward_id}];
            sum = sum + BBNumber(line->reward_amount);
        }
    }
    for (auto& [key, amount] : sums) {
        auto* cell = _perHourSlotPool->getObj();
        // A pool that gives no cell ends the drawing; the cells already shown are recorded and
        // will be returned.
        if (!cell) break;
        _perHourShown.push_back(cell);
        cell->BuildInfo(key.first, key.second, amount);
        cell->SetRewardScale(_perHourRewardScale);
    }
}

// Reads an object whose keys are a target, optionally followed by a colon and an id, and whose
// values are amounts. Entries are added to what sums already holds, and text that is not a
// readable object changes nothing.
void PopupIslandRevenueReward::AppendPendingEntries(const std::string& text, Sums& sums) {
    if (text.empty() || text == "{}") return;
    engine::Json json;
    try {
        json = engine::Json::parse(text);
    } catch (...) {
        return;
    }
    if (!json.isObject()) return;
    try {
        for (auto member : json.members()) {
            const auto& name = member.key;
            const auto& value = member.value;
            std::string_view n = name;
            auto colon = n.find(':');
            // Without a colon the substring is the whole key, and the id stays 0.
            auto target = foundation::ZUtil::parseEnum<Target>(n.substr(0, colon));
            if (!target) continue;
            int id = 0;
            if (colon != std::string_view::npos) {
                std::string idText(n.substr(colon + 1));
                try {
                    size_t used = 0;
                    id = std::stoi(idText, &used);
                    // stoi stops at the first character that is no digit: "12x" reads 12 but uses
                    // 2 of 3 characters, so the id becomes 0. Text with no number throws and also
                    // ends as 0.
                    if (used != idText.size()) id = 0;
                } catch (...) {
                    id = 0;
                }
            }
            BBNumber amount(value.asText());
            // Zero and negative amounts get no entry, so no cell is drawn for them.
            if (amount <= BBNumber::Zero) continue;
            auto& sum = sums[MakeRewardKey(*target, id)];
            sum = sum + amount;
        }
    } catch (...) {
        // What was read before the damaged member stays.
    }
}

void PopupIslandRevenueReward::BuildPendingRewards() {
    ReturnCells(_pendingShown, *_pendingSlotPool);
    ReturnCells(_diffShown, *_diffSlotPool);
    if (_pendingLayout) _pendingLayout->setCellSize(_pendingBaseCellSize * _pendingRewardScale);
    _shownPending = 0;
    auto record = IslandsDataSet::PlayerIslands();
    // The two sums are kept apart, so a reward present in both is drawn as two cells. Without a
    // record both stay empty and the old cells are simply gone.
    Sums a, b;
    if (record) {
        AppendPendingEntries(record->income_pending_json, a);
        AppendPendingEntries(record->income_diff_pending_json, b);
    }
    auto fill = [this](const Sums& sums, SlotPool<SlotResultRewardBtn>& pool,
                       std::vector<SlotResultRewardBtn*>& shown) {
        for (auto& [key, amount] : sums) {
            auto* cell = pool.getObj();
            if (!cell) break;
            shown.push_back(cell);
            cell->BuildInfo(key.first, key.second, amount);
            cell->SetRewardScale(_pendingRewardScale);
            // Counts the cells of both groups, since fill runs once for each.
            ++_shownPending;
        }
    };
    fill(a, *_pendingSlotPool, _pendingShown);
    fill(b, *_diffSlotPool, _diffShown);
}

// After a successful claim the pending cells and the timer are drawn again from the data set. If
// the claim moved the earned time from 600 seconds to 0, the minute falls from 10 to 0 and
// BuildTimer also asks for fresh income. The reward list opens only if something was received.
void PopupIslandRevenueReward::OnClickGet() {
    IslandsLogic::IncomeClaim(
        [this](const IslandsLogic::Lines& lines) {
            BuildPendingRewards();
            BuildTimer();
            MM::pub(MMKey::IslandsShopBuy);
            if (!lines.empty())
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
        },
        nullptr, false);
}

}  // namespace features
