// The popups of reward lines. The lines are data of the core floor; the popups are screens, so the toolbox's
// showing half lives here, with the screen manager.

#include <memory>

#include "foundation/core/ResultItem.h"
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
    auto param = makeParam();
    param->set("equipmentView", line->EquipmentView).set("closeCb", closed);
    UIManager::show(UI::Type::ResultItemEquipReward, param, false);
    if (ResultItemUtil::updateCanEquip) ResultItemUtil::updateCanEquip(line->EquipmentView);
}
}  // namespace

void ResultItemUtil::ShowPickItemPopup(ResultItem::Target rewardType, int rewardId, std::function<void(int)> selectCb) {
    if (!ResultItem::isPickItem(rewardType)) return;
    auto param = makeParam();
    param->set("rewardType", rewardType).set("rewardId", rewardId).set("selectCb", std::move(selectCb));
    UIManager::show(UI::Type::ResultItemSelect, param, false);
}

void ResultItemUtil::ShowGetResultItemPopup(const std::vector<ResultItemRef>& lines, Done cb) {
    if (lines.empty()) return;
    auto param = makeParam();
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
            param->set("rewardList", lines).set("isAdv", false).set("cb", std::move(cb));
            UIManager::show(UI::Type::RaidSearchResult, param, true);
            return;
        case T::Hero:
            param->set("rewardList", lines).set("closeCb", std::move(cb));
            UIManager::show(UI::Type::RewardListHero, param, false);
            return;
        default:
            param->set("reward_list", lines).setNull("msg").set("close_cb", std::move(cb));
            param->set("is_mail", false).set("is_adv", false).set("is_guild", false);
            UIManager::show(UI::Type::RewardList, param, false);
    }
}

void ResultItemUtil::ShowGetResultItemPopup(const ResultItemRef& line, Done cb) {
    if (!line) return;
    ShowGetResultItemPopup(Lines{line}, std::move(cb));
}

}  // namespace foundation
