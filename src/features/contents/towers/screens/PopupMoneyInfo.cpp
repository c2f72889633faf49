#include "features/contents/towers/screens/PopupMoneyInfo.h"

#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "foundation/core/ZUtil.h"

namespace features {

void PopupMoneyInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotResultRewardBtn>();
        if (!slot || i < 0 || i >= static_cast<int>(_items.size())) return;
        if (!slot->isInit) slot->OnCreate();
        auto& item = _items[static_cast<size_t>(i)];
        slot->OnActivate(*SlotResultRewardBtn::makeParam(item.target, item.id, item.amount));
    };
}

void PopupMoneyInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // TODO(towers): "mode" = "tower_back" shows the infinite tower's roll-back rewards with their claim.
    _titleText->setText("开学金奖");
    _descText->gameObject().setActive(false);
    _claimBtn->gameObject().setActive(false);
    _items.clear();
    if (auto mission = MoneySpentDataSet::GetDailyLoopMission())
        for (auto& line : mission->reward_item_list) {
            auto target = foundation::ZUtil::parseEnum<foundation::ResultItemTarget>(line->reward_type);
            if (!target || *target == foundation::ResultItemTarget::None) continue;
            _items.push_back({*target, line->DisplayItemId(), BBNumber(static_cast<double>(line->reward_value))});
        }
    _scroll->build(static_cast<int>(_items.size()));
}

}  // namespace features
