#include "features/events/daily/data/AdvContentsDataSet.h"

#include "foundation/core/TimeControl.h"

namespace features {

bool PlayerAdv::isAdvRemoved() const {
    return adv_removed == 1 || foundation::TimeControl::nowIsBefore(adv_remove_finish_at);
}

void AdvContentsDataSet::SetPlayerAdv(const engine::Json& json) {
    if (!json.isObject()) return;
    _playerAdv = foundation::Bean::makeBean<PlayerAdv>(json);
}

}  // namespace features
