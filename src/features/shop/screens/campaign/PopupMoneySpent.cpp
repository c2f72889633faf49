/*
 * Shows the spending campaign from the page model held by MoneySpentDataSet and turns taps into
 * claims or a trip to the shop. Build copies the page's missions into _missions, and the list's
 * onFill callback hands them to the rows by index, so _missions has to be filled before the list
 * is built or refreshed. A row receives its mission and a claim callback as parameters; the claim
 * itself is made by the popup through MoneySpentLogic::ClaimAll. While the popup is active, a
 * MoneySpentRefresh message rebuilds it.
 */
#include "features/shop/screens/campaign/PopupMoneySpent.h"

#include "features/shop/logic/MoneySpentLogic.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {
std::string progressOf(const MoneySpentMissionModel& m) {
    return ZUtil::commaNotation(m.progress) + " / " + ZUtil::commaNotation(m.objective_value);
}
}  // namespace

ParamRef SlotMoneySpentMission::MakeParam(const Ref<MoneySpentMissionModel>& mission,
                                          std::function<void()> onClaimAll) {
    auto p = makeParam();
    p->set("mission", mission);
    // An empty callback is left out; OnActivate then falls back to null, and a tap on a claimable
    // mission does nothing.
    if (onClaimAll) p->set("on_claim_all", std::move(onClaimAll));
    return p;
}

void SlotMoneySpentMission::OnCreate() {
    CustomSlotInterface::OnCreate();
    Btn_Claim->onClick.add(*this, [this] { OnClickClaim(); });
    for (auto* slot : slotResultRewardList.all()) slot->OnCreate();
}

void SlotMoneySpentMission::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Rows are reused, so both fields are overwritten on every activation. Without a mission,
    // Build clears the row instead of leaving the previous one's texts.
    _model = param.getOr<Ref<MoneySpentMissionModel>>("mission", nullptr);
    _onClaimAll = param.getOr<std::function<void()>>("on_claim_all", nullptr);
    Build();
}

void SlotMoneySpentMission::Clear() {
    Text_Title->setText("");
    Text_RefreshType->setText("");
    Text_Progress->setText("");
    Btn_Claim->gameObject().setActive(true);
    Btn_Claim->interactable = false;
    if (Obj_Reddot) Obj_Reddot->setActive(false);
    if (Claim_UITypeSetting) Claim_UITypeSetting->active(1);
    for (auto* slot : slotResultRewardList.all()) slot->Clear();
}

void SlotMoneySpentMission::Build() {
    if (!_model) return Clear();
    auto& m = *_model;
    Text_Title->setText(m.IsAttendance() ? Locale::get("MONEY_SPENT.MISSION_ATTENDANCE", "每日签到")
                                         : Locale::format(Locale::get("MONEY_SPENT.MISSION_SPENT", "累计消耗{0}"),
                                                          {ZUtil::commaNotation(m.objective_value)}));
    Text_RefreshType->setText(m.IsDaily() ? Locale::get("MONEY_SPENT.REFRESH_DAILY", "刷新: 每天")
                                          : Locale::get("MONEY_SPENT.REFRESH_LIMIT", "刷新: 限定"));
    Text_Progress->setText(progressOf(m));
    // A mission that has reached its goal but is still locked is not claimable: it shows no red
    // dot and its button leads to the shop.
    bool claimable = m.unlocked && m.IsCanClear();
    bool finished = m.IsCleared();
    if (Obj_Reddot) Obj_Reddot->setActive(claimable);
    Btn_Claim->gameObject().setActive(true);
    // The button stays tappable while there is nothing to claim, because the tap then opens the
    // shop. Only a finished mission disables it.
    Btn_Claim->interactable = !finished;
    // The order of the cases matters: finished wins over claimable, and attendance has to be
    // tested before the general claim text.
    if (Text_Claim)
        Text_Claim->setText(finished                        ? Locale::get("MONEY_SPENT.BTN_CLAIMED", "已领取")
                            : claimable && m.IsAttendance() ? Locale::get("MONEY_SPENT.BTN_FREE", "免费")
                            : claimable                     ? Locale::get("MONEY_SPENT.BTN_CLAIM", "领取")
                                                            : Locale::get("MONEY_SPENT.BTN_GO", "前往"));
    if (Claim_UITypeSetting) Claim_UITypeSetting->active(m.GetClaimUiTypeIdx());
    auto slots = slotResultRewardList.all();
    // Runs over the slots rather than the rewards, so that leftovers of a reused row are cleared.
    // With five slots and two rewards, slots 0 and 1 are filled and 2 to 4 cleared.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i >= static_cast<size_t>(MaxRewardCount) || i >= m.reward_item_list.size()) {
            slots[i]->Clear();
            continue;
        }
        auto& line = *m.reward_item_list[i];
        auto target = line.Target();
        // A reward without a target empties its own slot; the later rewards keep their positions.
        if (!target) {
            slots[i]->Clear();
            continue;
        }
        slots[i]->BuildInfo(*target, line.DisplayItemId(), BBNumber(static_cast<double>(line.reward_value)), finished);
    }
}

void SlotMoneySpentMission::OnClickClaim() {
    if (!_model || _model->IsCleared()) return;
    // The same test as in Build, made again on the tap, so the model's present state decides and
    // not the text on the button.
    if (!(_model->unlocked && _model->IsCanClear())) {
        UIManager::hide(UI::Type::PopupMoneySpent);
        UIManager::show(UI::Type::ShopInApp,
                        PageShopInAppVer3::MakeParam(static_cast<int>(ShopInAppType::Limit), -1, [] {
                            // Passed to the shop page as the way back here. It captures nothing,
                            // so it does not depend on this row, whose popup has just been hidden.
                            MoneySpentLogic::Page([] { UIManager::show(UI::Type::PopupMoneySpent); }, true);
                        }));
        return;
    }
    if (_onClaimAll) _onClaimAll();
}

void PopupMoneySpent::onCreate() {
    UIBase::onCreate();
    Btn_Back->onClick.add(*this, [this] { onBack(); });
    Btn_prize->onClick.add(*this, [this] { OnClickPrize(); });
    _scrollInterface.Init(*_scroll, *tSlotMoneySpentMission, 8);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotMoneySpentMission>();
        if (!slot || i < 0 || i >= static_cast<int>(_missions.size())) return;
        // A row that comes back for another mission is already set up; creating it again would add
        // a second click handler.
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(
            *SlotMoneySpentMission::MakeParam(_missions[static_cast<size_t>(i)], [this] { OnClaimAllMissions(); }));
    };
    _countdownTimer.setTickCallback([this] { RefreshCountdown(); });
    _countdownTimer.setCompleteCallback([this] { OnCountdownComplete(); });
    Text_Title->setText(Locale::get("MONEY_SPENT.TITLE", "开学狂欢"));
}

void PopupMoneySpent::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MMKey::MoneySpentRefresh, this, &PopupMoneySpent::OnMoneySpentRefresh);
    Build(false);
}

// Undoes onActivate and also stops the timer, whose callbacks write to this popup's labels.
void PopupMoneySpent::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::MoneySpentRefresh, this, &PopupMoneySpent::OnMoneySpentRefresh);
    _countdownTimer.tickOff();
}

// Without a page nothing is touched, so the earlier texts, missions and prize look stay. The flag
// chooses between building the list on opening and refreshing it on later updates.
void PopupMoneySpent::Build(bool refresh) {
    auto page = MoneySpentDataSet::GetPageModel();
    if (!page) return;
    Text_TotalSpent->setText(Locale::format(Locale::get("MONEY_SPENT.TOTAL_SPENT", "充值积分达到: {0}"),
                                            {ZUtil::commaNotation(page->total_spent)}));
    // Counts towards the end while the page is shown, and towards the close afterwards. A time
    // below 1 means no countdown: the timer stops and the label is emptied.
    int64_t end = page->IsShow() ? page->money_spent_end : page->money_spent_close;
    if (end < 1) {
        _countdownTimer.tickOff();
        Text_Countdown->setText("");
    } else {
        _countdownTimer.setTime(end);
        RefreshCountdown();
    }
    if (auto prize = MoneySpentDataSet::GetDailyLoopMission()) {
        Text_Progress->setText(progressOf(*prize));
        _prizeTypeIdx = prize->GetClaimUiTypeIdx();
        tUITypeSetting->active(_prizeTypeIdx);
    }
    _missions.clear();
    // The daily loop mission has its own place as the prize, so it gets no row: a page of six
    // missions that includes it gives five rows.
    for (auto& m : page->mission_list)
        if (m->mission_id != MoneySpentDataSet::DailyLoopMissionId) _missions.push_back(m);
    if (refresh)
        _scroll->refresh(static_cast<int>(_missions.size()));
    else
        _scroll->build(static_cast<int>(_missions.size()));
}

void PopupMoneySpent::RefreshCountdown() {
    Text_Countdown->setText(
        TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _countdownTimer.end_time()));
}

void PopupMoneySpent::OnCountdownComplete() {
    MoneySpentLogic::Page([this] { Build(true); }, true);
}

// Index 0 is the only look in which a tap claims; with any other the tap opens the info popup. The
// index dates from the last Build, so HasClear is asked again before claiming.
void PopupMoneySpent::OnClickPrize() {
    if (_prizeTypeIdx != 0) {
        UIManager::show(UI::Type::PopupMoneyInfo);
        return;
    }
    if (MoneySpentDataSet::HasClear()) MoneySpentLogic::ClaimAll(nullptr);
}

// Claims for the whole campaign, whichever row was tapped.
void PopupMoneySpent::OnClaimAllMissions() {
    if (MoneySpentDataSet::HasClear()) MoneySpentLogic::ClaimAll(nullptr);
}

}  // namespace features
