/*
 * Hooks the tower features into the engine and the UI. One function does it in three steps: it
 * adds the component classes to the engine's registry, runs the two battle installers, and gives
 * the UI manager sample params for some of the screens. The samples are stored as lambdas, so
 * their bodies, including the reads of level tower data, run when a lambda is called and not
 * during the install. The function keeps no state of its own; what it sets up lives in the
 * registry and in the manager's sample table.
 */
#include "features/contents/towers/TowersInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/towers/battle/CombatLevelTowerStates.h"
#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/contents/towers/screens/PageLevelTower.h"
#include "features/contents/towers/screens/PageTower.h"
#include "features/contents/towers/screens/PageTowerInfinite.h"
#include "features/contents/towers/screens/PopupBattleResultLevelTower.h"
#include "features/contents/towers/screens/PopupBattleResultTower.h"
#include "features/contents/towers/screens/PopupMagiciteMineDailyReward.h"
#include "features/contents/towers/screens/PopupMoneyInfo.h"
#include "features/contents/towers/screens/TowerInfiniteRanking.h"
#include "features/contents/towers/screens/TowerInfiniteShop.h"
#include "features/contents/towers/screens/TowerPopups.h"
#include "features/contents/towers/screens/WorldmapTower.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installTowers() {
    using engine::ComponentRegistry;
    // The class is passed as a template argument, with no name string or instance, so a new
    // component needs both its header included above and a line of its own in this list.
    ComponentRegistry::add<ObjWorldmapTower>();
    ComponentRegistry::add<ObjWorldmapTowerBtn>();
    ComponentRegistry::add<PopupWorldmapChoiceTower>();
    ComponentRegistry::add<SlotWorldContentsTowerLevel>();
    ComponentRegistry::add<PopupWorldContentsTowerLevel>();
    ComponentRegistry::add<PageTower>();
    ComponentRegistry::add<PageTowerInfinite>();
    ComponentRegistry::add<SlotTowerInfiniteStage>();
    ComponentRegistry::add<SlotTowerRewardList>();
    ComponentRegistry::add<PopupTowerRewardList>();
    ComponentRegistry::add<PopupTowerSeasonReward>();
    ComponentRegistry::add<PopupTowerInfiniteNextLv>();
    ComponentRegistry::add<SlotTowerInfiniteProgress>();
    ComponentRegistry::add<PopupBattleResultTower>();
    ComponentRegistry::add<PopupBattleResultTowerInfinite>();
    ComponentRegistry::add<SlotTowerInfiniteShop>();
    ComponentRegistry::add<PopupTowerInfiniteShop>();
    ComponentRegistry::add<SlotTowerInfiniteRanking>();
    ComponentRegistry::add<PageTowerInfiniteRanking>();
    ComponentRegistry::add<SlotTowerInfiniteRankingReward>();
    ComponentRegistry::add<PopupTowerInfiniteRankingReward>();
    ComponentRegistry::add<PopupMagiciteMineDailyReward>();
    ComponentRegistry::add<PageLevelTower>();
    ComponentRegistry::add<LevelTowerLobbyBg>();
    ComponentRegistry::add<PopupBattleResultLevelTower>();
    ComponentRegistry::add<PopupLevelTowerIdleReward>();
    ComponentRegistry::add<SlotLevelTowerLaboratory>();
    ComponentRegistry::add<PopupLevelTowerLaboratory>();
    ComponentRegistry::add<PopupLevelTowerLaboratoryDes>();
    ComponentRegistry::add<SlotLevelTowerShop>();
    ComponentRegistry::add<PopupLevelTowerShop>();
    // Battle setup hangs on this function too: a caller of installTowers needs no separate call
    // for either kind of tower.
    installTowerBattles();
    installLevelTowerBattles();

    using Type = UI::Type;
    // Taken by reference, so the entries set below land in the manager's own table; a plain auto
    // would ask for a copy.
    auto& samples = UIManager::sampleParams();
    samples.set(Type::PopupMoneyInfo, [] { return PopupMoneyInfo::MakeTowerBackParam(); });
    samples.set(Type::BattleResultTower, [] { return UIBattleResultBase::makeParam(false); });
    samples.set(Type::BattleResultTowerInfinite,
                [] { return PopupBattleResultTowerInfinite::makeParam(true, 1, "101"); });
    samples.set(Type::TowerInfiniteRankingReward, [] { return PopupTowerInfiniteRankingReward::MakeParam(1); });
    samples.set(Type::MagiciteMineDailyReward, [] {
        // A new object is made on each call, so a popup that changes its chest info leaves the
        // next sample untouched.
        auto chests = engine::makeRef<MagiciteChestInfo>();
        // The chained assignment gives both fields 2, so the remaining count starts equal to the
        // daily limit.
        chests->daily_limit = chests->remain_count = 2;
        chests->single_magicite_reward = 5000;
        chests->claimable = true;
        return PopupMagiciteMineDailyReward::MakePreviewParam(chests, nullptr);
    });
    samples.set(Type::PopupBattleResultLevelTower, [] { return PopupBattleResultLevelTower::makeParam(true, 10); });
    // The preview is fetched inside the lambda, so each call passes on what the data set returns
    // at that moment.
    samples.set(Type::PopupLevelTowerIdleReward,
                [] { return PopupLevelTowerIdleReward::MakeParam(LevelTowerDataSet::getIdlePreview()); });
    samples.set(Type::PopupLevelTowerLaboratoryDes, [] {
        // A research the player holds, else the first the tables know: the detail closes itself on any other.
        auto held = LevelTowerDataSet::getPlayerLaboratoryList();
        // The empty test has to come first, since front() must not be called on an empty list; the
        // second test covers a null first entry. A first entry with laboratory_id 7 gives
        // MakeParam(7), and the tables are not read.
        if (!held.empty() && held.front()) return PopupLevelTowerLaboratoryDes::MakeParam(held.front()->laboratory_id);
        auto labs = LevelTowerDataSet::getLaboratoryList();
        // The condition groups as (empty or null first entry) ? 1 : id, so with no usable row the
        // param is still built, with id 1.
        return PopupLevelTowerLaboratoryDes::MakeParam(labs.empty() || !labs.front() ? 1 : labs.front()->id);
    });
}

}  // namespace features
