#include "features/rewards/logic/ResultItemPopup.h"

#include "foundation/ui/UIManager.h"

namespace features {

using foundation::ResultItem;
using foundation::ResultItemUtil;

// Which screen shows which lines is decided once, by the reward toolbox of the screen floor; these are its names
// here.
void ResultItemPopup::ShowGetResultItemPopup(const std::vector<foundation::ResultItemRef>& lines,
                                             std::function<void()> closeCb) {
    if (lines.empty() || !lines.front()) return;
    ResultItemUtil::ShowGetResultItemPopup(lines, std::move(closeCb));
}

void ResultItemPopup::ShowGetResultItemPopupOver(UI::Type popup, const std::vector<foundation::ResultItemRef>& lines) {
    if (lines.empty() || !lines.front()) return;
    if (lines.front()->target != ResultItem::Target::Familiar) {
        ShowGetResultItemPopup(lines);
        return;
    }
    // A familiar's reveal is a page: on its own it would open under the popup it came from, so that popup steps
    // aside and comes back when the reveal closes.
    UIManager::hide(popup);
    ShowGetResultItemPopup(lines, [popup] { UIManager::show(popup); });
}

void ResultItemPopup::ShowPickItemPopup(ResultItem::Target target, int boxId, std::function<void(int)> selectCb) {
    ResultItemUtil::ShowPickItemPopup(target, boxId, std::move(selectCb));
}

}  // namespace features
