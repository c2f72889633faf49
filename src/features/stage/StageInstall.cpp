#include "features/stage/StageInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/screens/UIStageMain.h"
#include "foundation/session/Comm.h"

namespace stage {

void install() {
    engine::ComponentRegistry::add<UIStageMain>();
    // A session that the servers end stops the progress sync, so nothing stale is sent after it.
    foundation::Comm::hooks().stopSync = [] { features::PlayerStageInfo::SyncStop = true; };
}

}  // namespace stage
