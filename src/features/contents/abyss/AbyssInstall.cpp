/*
 * Makes the abyss usable by the rest of the game in one call: its screen components go into the
 * component registry, installAbyssBattle registers its battle states, and the shared reward and
 * sample-parameter code receives functions that read the abyss data. Those functions look the rune
 * rows up when they are called and not at install time, so they answer with the data of that
 * moment. The two inventory functions walk the same rune model list and differ in the source of
 * the counts: the player's rune records or the server's snapshot.
 */
#include "features/contents/abyss/AbyssInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/abyss/battle/CombatAbyssStates.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/abyss/screens/AbyssPopups.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/contents/abyss/screens/PageAbyssDuck.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

void installAbyss() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<SlotAbyssInfiniteStage>();
    ComponentRegistry::add<UIAbyssBossItem>();
    ComponentRegistry::add<SlotResultRewardAbyssBtn>();
    ComponentRegistry::add<PageAbyssInfinit>();
    ComponentRegistry::add<PopupBattleResultAbyssInfinite>();
    ComponentRegistry::add<PopupAbyssRollbackClaim>();
    ComponentRegistry::add<SlotAbyssTokenShop>();
    ComponentRegistry::add<PopupAbyssTokenShop>();
    ComponentRegistry::add<ObjAbyssRune>();
    ComponentRegistry::add<SlotResultItemRune>();
    ComponentRegistry::add<PopupAbyssRuneInfo>();
    ComponentRegistry::add<PopupInventoryAbyss>();
    ComponentRegistry::add<PopupInventoryAbyss_Inlay>();
    ComponentRegistry::add<SlotAbyssInlayRuneList>();
    ComponentRegistry::add<PopupAbyssInlayRune>();
    ComponentRegistry::add<SlotResultRewardRuneBtn>();
    ComponentRegistry::add<PopupInventoryAbyss_Fuse>();
    ComponentRegistry::add<PopupAbyssRuneFuse>();
    ComponentRegistry::add<SlotResultRewardRuneDuckBtn>();
    ComponentRegistry::add<ObjAbyssDuckRuneList>();
    ComponentRegistry::add<PageAbyssDuck>();
    ComponentRegistry::add<PopupAbyssDuckSwitch>();
    installAbyssBattle();

    // What the every-screen check and the gallery open the rune information with: the first rune of the bag.
    UIManager::sampleParams().set(UI::Type::PopupAbyssRuneInfo, [] {
        // An empty rune list falls back to id 0, so the parameters can be built even when there is
        // no rune row.
        auto runes = AbyssDungeonDataSet::GetRuneModelList();
        return PopupAbyssRuneInfo::MakeParam(runes.empty() ? 0 : runes.front()->id, false, false, false);
    });

    // A rune's icon is numbered by its row; its name and description are texts of its own (REWARD.NAME_RUNE_<id>).
    ResultItemUtil::iconSources[T::AbyssRune] = [](int id) {
        // An id without a row ends in icon number 0 instead of a null access; a row whose
        // resource_id is 7 gives "icon_resultitem_rune_7".
        auto row = AbyssDungeonDataSet::GetRuneModel(id);
        return foundation::SpriteKey{"UIAtlas_Abyss_Rune",
                                     "icon_resultitem_rune_" + std::to_string(row ? row->resource_id : 0)};
    };
    ResultItemUtil::inventoryRunes = [] {
        std::vector<ResultItemUtil::InventoryView> out;
        for (auto& row : AbyssDungeonDataSet::GetRuneModelList()) {
            // A rune the player has no record of is still listed, with a count of 0, so the result
            // has one entry per model row.
            auto rune = AbyssDungeonDataSet::GetPlayerAbyssRune(row->id);
            out.push_back({T::AbyssRune, row->id, BBNumber(rune ? rune->count : 0)});
        }
        return out;
    };
    // The snapshot's counts are whole numbers and are kept exact: going through a single-precision float would
    // round a count above sixteen million or so to a different number.
    ResultItemUtil::snapshotRunes = []() -> std::optional<std::vector<ResultItemUtil::InventoryView>> {
        // No value means that there is no snapshot, which differs from a snapshot that counts 0 of
        // a rune.
        if (!AbyssDungeonDataSet::HasServerRuneCountSnapshot()) return std::nullopt;
        std::vector<ResultItemUtil::InventoryView> out;
        // A negative count is raised to 0: -1 is listed as 0, and 5 stays 5.
        for (auto& row : AbyssDungeonDataSet::GetRuneModelList())
            out.push_back({T::AbyssRune, row->id,
                           BBNumber(std::max(0, AbyssDungeonDataSet::GetRuneCountFromServerSnapshot(row->id)))});
        return out;
    };
}

}  // namespace features
