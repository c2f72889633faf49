#include "features/rewards/logic/ResultItemPopup.h"

#include "features/gear/screens/EquipmentRewardPopups.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::ResultItem;

void ResultItemPopup::ShowGetResultItemPopup(const std::vector<foundation::ResultItemRef>& lines,
                                             std::function<void()> closeCb) {
    if (lines.empty() || !lines.front()) return;
    switch (lines.front()->target) {
        case ResultItem::Target::Hero:
            UIManager::show(UI::Type::RewardListHero, PopupRewardListHero::MakeParam(lines, std::move(closeCb)));
            return;
        case ResultItem::Target::Equipment:
            PopupResultItemEquipReward::ShowChain(lines, std::move(closeCb));
            return;
        case ResultItem::Target::Familiar:
            UIManager::show(UI::Type::RaidSearchResult,
                            PageRaidSearchResult::MakeParam(lines, false, std::move(closeCb)), true);
            return;
        default:
            UIManager::show(UI::Type::RewardList,
                            PopupRewardList::MakeParam(lines, std::nullopt, std::move(closeCb), false, false, false));
    }
}

void ResultItemPopup::ShowGetResultItemPopupOver(UI::Type popup, const std::vector<foundation::ResultItemRef>& lines) {
    if (lines.empty() || !lines.front()) return;
    if (lines.front()->target != ResultItem::Target::Familiar) {
        ShowGetResultItemPopup(lines);
        return;
    }
    UIManager::hide(popup);
    ShowGetResultItemPopup(lines, [popup] { UIManager::show(popup); });
}

void ResultItemPopup::ShowPickItemPopup(ResultItem::Target target, int boxId, std::function<void(int)> selectCb) {
    if (!ResultItem::isPickItem(target)) return;
    UIManager::show(UI::Type::ResultItemSelect, PopupResultItemSelect::MakeParam(target, boxId, std::move(selectCb)));
}

}  // namespace features
