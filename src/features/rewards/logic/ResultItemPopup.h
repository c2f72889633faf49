#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"
#include "foundation/ui/UI.h"

namespace features {

/// How gained lines and boxes reach their screens.
class ResultItemPopup {
public:
    /// Nothing for no lines; a list led by a hero goes to the hero reward list, anything else to the reward list.
    /// The close action runs when that screen closes.
    static void ShowGetResultItemPopup(const std::vector<foundation::ResultItemRef>& lines,
                                       std::function<void()> closeCb = nullptr);
    /// The same, from a popup that stays open: a familiar's reveal is a page, which a popup would stand over, so
    /// that popup goes while the reveal shows and comes back after it.
    static void ShowGetResultItemPopupOver(UI::Type popup, const std::vector<foundation::ResultItemRef>& lines);
    /// Opens the choose-one popup of a pick box; the action gets the chosen id once the popup has gone. Other kinds
    /// open nothing.
    static void ShowPickItemPopup(foundation::ResultItem::Target target, int boxId, std::function<void(int)> selectCb);
};

}  // namespace features
