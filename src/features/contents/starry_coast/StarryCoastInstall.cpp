/*
 * Makes the coast and relic features known to the engine at start-up: it registers their component
 * types, lets the main scene register itself, and hands the UI manager sample parameters for three
 * screens. Each sample is a function that reads the data sets in its own body, so installing
 * touches no table and a sample reflects the data held when it is called. The relic samples share
 * one helper that picks a relic from the table.
 */
#include "features/contents/starry_coast/StarryCoastInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/scene/StarryCoastMain.h"
#include "features/contents/starry_coast/screens/RelicScreens.h"
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {

/// The first active relic of the table, for the screens the gallery opens without a caller.
int sampleRelic() {
    // Goes through the rows in table order and skips inactive ones: with relic 3 inactive and
    // relic 5 active, the answer is 5.
    for (auto& row : RelicDataSet::GetRelicModelList())
        if (row->is_active) return row->id;
    // An empty table or one without an active row gives 0, which the reward sample below tests
    // before it builds its stand-by pieces.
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
    ComponentRegistry::add<TileObject>();
    ComponentRegistry::add<StarryCoastMain>();
    ComponentRegistry::add<TileMapManager>();
    ComponentRegistry::add<ObjWorldmapStarryCoast>();
    ComponentRegistry::add<PageStarryCoast>();
    ComponentRegistry::add<PopupStarryCoastLevel::SlotCoastLevelRelic>();
    ComponentRegistry::add<PopupStarryCoastLevel>();
    ComponentRegistry::add<SlotStarryCoastResearch>();
    ComponentRegistry::add<PopupStarryCoastResearch>();
    ComponentRegistry::add<SlotStarryCoastRelicReward>();
    ComponentRegistry::add<PopupStarryCoastRelicReward>();
    ComponentRegistry::add<PopupStarryCoastStart>();
    ComponentRegistry::add<PopupStarryCoastFinish>();
    ComponentRegistry::add<ObjStarryCoastOpening>();
    ComponentRegistry::add<PopupStarryCoastOpening>();
    ComponentRegistry::add<PopupStarryCoastComplete>();
    StarryCoastMain::registerScene();
    UIManager::sampleParams().set(UI::Type::StarryCoastRelicReward, [] {
        // The pieces of the map in play, as a dig would show them.
        StarryCoastLogic::RelicViews views;
        for (auto& tile : StarryCoastDataSet::GetPlayerRelicTileList()) {
            // Each tile gets a view of its own, so the sample can be shown without changing the
            // player's tiles.
            auto view = engine::Ref<RelicTileGetView>::make();
            view->point = tile->point;
            view->relic_id = tile->relic_id;
            view->piece_id = tile->piece_id;
            view->is_already_get = tile->is_get;
            views.push_back(view);
        }
        // Without a map, two pieces of the first relic: one new, one held already.
        if (views.empty() && sampleRelic() != 0)
            for (int piece : {1, 2}) {
                // Only the ids and the flag are filled in, and the point keeps its default. Piece
                // 1 compares unequal to 2 and so shows as new, piece 2 as already held.
                auto view = engine::Ref<RelicTileGetView>::make();
                view->relic_id = sampleRelic();
                view->piece_id = piece;
                view->is_already_get = piece == 2;
                views.push_back(view);
            }
        return PopupStarryCoastRelicReward::MakeParam(views, nullptr);
    });
    // The relic is looked up inside the function, not while installing, so a table loaded later is
    // still seen. Without an active relic the id passed on is 0.
    UIManager::sampleParams().set(UI::Type::RelicRestore, [] { return PopupRelicRestore::MakeParam(sampleRelic()); });
    UIManager::sampleParams().set(UI::Type::RelicRestoreResult,
                                  [] { return PopupRelicRestoreResult::MakeParam(sampleRelic()); });
}

}  // namespace features
