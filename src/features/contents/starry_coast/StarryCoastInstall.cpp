#include "features/contents/starry_coast/StarryCoastInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/screens/RelicScreens.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {

/// The first active relic of the table, for the screens the gallery opens without a caller.
int sampleRelic() {
    for (auto& row : RelicDataSet::GetRelicModelList())
        if (row->is_active) return row->id;
    return 0;
}

}  // namespace

void installStarryCoast() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<ObjRelic>();
    ComponentRegistry::add<SlotRelicList>();
    ComponentRegistry::add<PageRelic>();
    ComponentRegistry::add<ObjRelicParts>();
    ComponentRegistry::add<ObjRelicLarge>();
    ComponentRegistry::add<PopupRelicRestore>();
    ComponentRegistry::add<PopupRelicRestoreResult>();
    ComponentRegistry::add<SlotRelicEffectList>();
    ComponentRegistry::add<PopupRelicEffectList>();
    UIManager::sampleParams().set(UI::Type::RelicRestore, [] { return PopupRelicRestore::MakeParam(sampleRelic()); });
    UIManager::sampleParams().set(UI::Type::RelicRestoreResult,
                                  [] { return PopupRelicRestoreResult::MakeParam(sampleRelic()); });
}

}  // namespace features
