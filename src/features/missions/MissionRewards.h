#pragma once
#include <optional>
#include <vector>

#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

/// The reward list a mission or pass claim opens; `isMail` says the rewards went to the mailbox.
inline void showMissionRewards(const std::vector<foundation::ResultItemRef>& lines, bool isMail) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, isMail, false, false));
}

}  // namespace features
