/*
 * Fills the three reward cards shared by the idle popups and turns the time since the last
 * collection into a label text and amounts. create has to run first: until then slot answers null
 * for each target and show skips it. BuildAccumulated joins the two halves, as it reads the
 * collection time, caps the time gone by, steers the caller's timer and hands the amounts to show.
 */
#include "features/stage/screens/idle/IdleRewardSlots.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

using features::IdleRewardDataSet;
using features::SlotResultRewardBtn;
using foundation::ResultItem;

void IdleRewardSlots::create(engine::GameObject& parent, engine::GameObject& templateObject) {
    // A second call stops here, so the pool and the card pointers kept in the map stay those of
    // the first.
    if (_slotPool) return;
    templateObject.setActive(false);
    _slotPool = std::make_unique<SlotPool<SlotResultRewardBtn>>(parent, templateObject, 3);
    for (auto target : {ResultItem::Target::Metal, ResultItem::Target::Magicite, ResultItem::Target::Essence})
        if (auto* s = _slotPool->getObj()) _rewardSlotDic[target] = s;
}

SlotResultRewardBtn* IdleRewardSlots::slot(ResultItem::Target target) const {
    auto it = _rewardSlotDic.find(target);
    return it == _rewardSlotDic.end() ? nullptr : it->second;
}

void IdleRewardSlots::show(const IdleRewardDataSet::Amounts& amounts) {
    if (auto* s = slot(ResultItem::Target::Metal)) s->BuildInfo(ResultItem::Target::Metal, 0, amounts.metal);
    if (auto* s = slot(ResultItem::Target::Magicite)) s->BuildInfo(ResultItem::Target::Magicite, 0, amounts.magicite);
    if (auto* s = slot(ResultItem::Target::Essence))
        s->BuildInfo(ResultItem::Target::Essence, 0, BBNumber(amounts.essence));
}

int64_t IdleRewardSlots::BuildAccumulated(engine::Label& timeText, IdleRewardSlots& slots,
                                          foundation::RemainTimer* timer) {
    using foundation::TimeControl;
    auto base = IdleRewardDataSet::playerIdleRewardBase();
    // Without a stored state the count starts at the present, so the time gathered comes out as
    // about 0.
    int64_t rewardAt = base ? base->reward_at : TimeControl::getCurrentServerTime();
    // A collection time a moment ahead of the clock counts as none: a negative time would show negative amounts.
    int64_t rewardTime = std::max<int64_t>(0, TimeControl::getCurrentServerTime() - rewardAt);
    int64_t max = IdleRewardDataSet::GetMaxRewardTime();
    if (rewardTime < max) {
        timeText.setText(TimeControl::getSecondsToStr(static_cast<double>(rewardTime)));
        // The end is a fixed moment, not a length: a collection at 1000 with a maximum of 600 ends
        // at 1600, however often this is called in between.
        if (timer) timer->setTime(rewardAt + max);
    } else {
        rewardTime = max;
        timeText.setText(TimeControl::getSecondsToStr(static_cast<double>(max)) + " " +
                         foundation::Locale::get("COMMON.MAX"));
        if (timer) timer->tickOff();
    }
    auto player = features::PlayerDataSet::getPlayer();
    // Takes the capped time, so the amounts stop growing together with the label.
    slots.show(IdleRewardDataSet::CalculateIdleRewardBase(rewardTime, player ? player->level : 1, true));
    return rewardTime;
}

void IdleRewardSlots::ShowBaseRewardList(bool isAdv) {
    UIManager::show(UI::Type::RewardList,
                    features::PopupRewardList::MakeParam(IdleRewardDataSet::BaseRewardList(), std::nullopt, nullptr,
                                                         false, isAdv, false));
}

void IdleRewardSlots::ShowCollected() {
    ShowBaseRewardList();
    foundation::MM::pub(foundation::MMKey::IdleRewardGetBase);
}
