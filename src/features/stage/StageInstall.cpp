#include "features/stage/StageInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/stage/screens/UIStageMain.h"

namespace stage {

void install() { engine::ComponentRegistry::add<UIStageMain>(); }

}  // namespace stage
