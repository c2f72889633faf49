// The popups of reward lines. The lines are data of the core floor; the popups are screens, so the toolbox's
// showing half lives here, with the screen manager.

#include <memory>

#include "foundation/core/ResultItem.h"
#include "foundation/ui/RewardPopupParams.h"
#include "foundation/ui/UIManager.h"

namespace foundation {

namespace {
using Lines = std::vector<ResultItemRef>;
using T = ResultItem::Target;

/// The one-piece equipment popups, one after another; `cb` runs when the last one closes.
void showEquipmentFrom(std::shared_ptr<const Lines> lines, size_t next, ResultItemUtil::Done cb) {
    if (next >= lines->size()) {
        if (cb) cb();
        return;
    }
    const auto& line = (*lines)[next];
    ResultItemUtil::Done closed = [lines, next, cb] { showEquipmentFrom(lines, next + 1, cb); };
    UIManager::show(UI::Type::ResultItemEquipReward, RewardPopupParams::equipReward(line->EquipmentView, closed),
                    false);
    if (ResultItemUtil::updateCanEquip) ResultItemUtil::updateCanEquip(line->EquipmentView);
}
}  // namespace

void ResultItemUtil::ShowPickItemPopup(ResultItem::Target rewardType, int rewardId, std::function<void(int)> selectCb) {
    if (!ResultItem::isPickItem(rewardType)) return;
    UIManager::show(UI::Type::ResultItemSelect,
                    RewardPopupParams::itemSelect(rewardType, rewardId, std::move(selectCb)), false);
}

void ResultItemUtil::ShowGetResultItemPopup(const std::vector<ResultItemRef>& lines, Done cb) {
    if (lines.empty()) return;
    switch (lines.front()->target) {
        case T::Equipment: {
            auto withViews = std::make_shared<Lines>();
            for (auto& line : lines)
                if (line->EquipmentView) withViews->push_back(line);
            // A line without its equipment (it came without a bean) has nothing to show.
            showEquipmentFrom(withViews, 0, std::move(cb));
            return;
        }
        case T::Familiar:
            UIManager::show(UI::Type::RaidSearchResult,
                            RewardPopupParams::raidSearchResult(lines, false, std::move(cb)), true);
            return;
        case T::Hero:
            UIManager::show(UI::Type::RewardListHero, RewardPopupParams::rewardListHero(lines, std::move(cb)), false);
            return;
        default:
            UIManager::show(UI::Type::RewardList,
                            RewardPopupParams::rewardList(lines, std::nullopt, std::move(cb), false, false, false),
                            false);
    }
}

void ResultItemUtil::ShowGetResultItemPopup(const ResultItemRef& line, Done cb) {
    if (!line) return;
    ShowGetResultItemPopup(Lines{line}, std::move(cb));
}

}  // namespace foundation
