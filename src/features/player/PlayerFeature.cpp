#include "features/player/PlayerFeature.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/player/screens/FeatureTypeSlots.h"
#include "features/player/screens/PlayerBuffSlots.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/player/screens/PopupPlayerBuff.h"
#include "features/player/screens/UILocaleTool.h"

namespace features {

void installPlayer() {
    engine::ComponentRegistry::add<PopupPlayerBuff>();
    engine::ComponentRegistry::add<PopupContentsOpen>();
    engine::ComponentRegistry::add<SlotPlayerBuff>();
    engine::ComponentRegistry::add<SlotPioneerBuff>();
    engine::ComponentRegistry::add<SlotFeatureTypeStatSingle>();
    engine::ComponentRegistry::add<SlotFeatureTypeStatDouble>();
    engine::ComponentRegistry::add<PopupMainBuff>();
    engine::ComponentRegistry::add<UILocaleTool>();
}

}  // namespace features
