/*
 * Makes four dungeons known to the game: the magicite mine, the fly island, the soul dungeon and
 * the wasteland. For each one it registers the component types and then runs that dungeon's own
 * battle install. Afterwards it gives UIManager sample parameters for some of their screens. Each
 * sample is a lambda, so the player and table data it needs are read when it is called, not during
 * the install.
 */
#include "features/contents/dungeons/DungeonsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/dungeons/battle/CombatFlyIslandStates.h"
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"
#include "features/contents/dungeons/battle/CombatSoulDungeonStates.h"
#include "features/contents/dungeons/battle/CombatWastelandStates.h"
#include "features/contents/dungeons/screens/PageFlyIsland.h"
#include "features/contents/dungeons/screens/PageMagiciteMine.h"
#include "features/contents/dungeons/screens/PageSoulDungeon.h"
#include "features/contents/dungeons/screens/PageWasteland.h"
#include "features/contents/dungeons/screens/PopupCorvaneParts.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installDungeons() {
    using engine::ComponentRegistry;
    // Each dungeon's types stand in one block that ends with its battle install; a new screen
    // belongs in the block of its dungeon.
    ComponentRegistry::add<ObjWorldmapMagiciteMine>();
    ComponentRegistry::add<PageMagiciteMine>();
    ComponentRegistry::add<PopupMagiciteMineSweep>();
    ComponentRegistry::add<PopupMagiciteMineReward>();
    ComponentRegistry::add<PopupBattleResultMagiciteMine>();
    ComponentRegistry::add<PopupMagiciteMinePay>();
    installMagiciteMineBattle();
    ComponentRegistry::add<ObjWorldmapFlyIsland>();
    ComponentRegistry::add<ObjWorldmapFlyIslandBtn>();
    ComponentRegistry::add<PopupWorldmapChoiceFlyIsland>();
    ComponentRegistry::add<PageFlyIsland>();
    ComponentRegistry::add<SlotWorldContentsFlyIslandStage>();
    ComponentRegistry::add<PopupBattleResultFlyIsland>();
    installFlyIslandBattle();
    ComponentRegistry::add<ObjWorldmapSoulDungeon>();
    ComponentRegistry::add<PageSoulDungeon>();
    ComponentRegistry::add<SlotWorldContentsSoul>();
    ComponentRegistry::add<PopupSoulDungeonEnemyInfo>();
    ComponentRegistry::add<PopupBattleResultSoul>();
    installSoulDungeonBattle();
    ComponentRegistry::add<ObjWorldmapWasteland>();
    ComponentRegistry::add<ObjWorldmapWastelandBtn>();
    ComponentRegistry::add<PopupWorldmapChoiceWasteland>();
    ComponentRegistry::add<PageWasteland>();
    ComponentRegistry::add<SlotWastelandBattleInfo>();
    ComponentRegistry::add<PopupWastelandBattleInfo>();
    ComponentRegistry::add<PopupWastelandReward>();
    ComponentRegistry::add<PopupBattleResultWasteland>();
    // The Corvane parts sit in the wasteland block because their data comes from WastelandDataSet,
    // as the upgrade sample below shows.
    ComponentRegistry::add<SlotCorvaneParts>();
    ComponentRegistry::add<PopupCorvaneParts>();
    ComponentRegistry::add<PopupCorvanePartsUpgrade>();
    ComponentRegistry::add<WastelandBossController>();
    installWastelandBattle();

    using Type = UI::Type;
    // Bound by reference so that the entries land in UIManager's own table; a copy would be lost
    // when this function returns.
    auto& samples = UIManager::sampleParams();
    samples.set(Type::MagiciteMineSweep, [] {
        auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
        // The null test comes first, so a missing record is not read. Without a record, or at
        // stage 0, the sample uses stage 1; at stage 7 it uses 7.
        return PopupMagiciteMineSweep::MakeParam(mine && mine->stage > 0 ? mine->stage : 1);
    });
    samples.set(Type::MagiciteMineBattleResult, [] { return UIBattleResultBase::makeParam(true); });
    samples.set(Type::BattleResultFlyIsland, [] { return UIBattleResultBase::makeParam(true); });
    // The same 3 is the first argument of the MonsterInfo sample below, which shows a boss from
    // this page, so the two should change together.
    samples.set(Type::FlyIsland, [] { return PageFlyIsland::MakeParam(3); });
    // The boss card of the earth ladder's first floor, as its page's info button opens it.
    samples.set(Type::MonsterInfo, [] { return PopupMonsterInfo::makeFlyIslandParam(3, 1); });
    // The soul dungeon's result popup has its own parameter maker with two flags, while the other
    // three results share the one of UIBattleResultBase.
    samples.set(Type::BattleResultSoul, [] { return PopupBattleResultSoul::MakeParam(true, false); });
    samples.set(Type::SoulDungeonEnemyInfo, [] {
        auto p = SoulDungeonDataSet::playerSoulDungeon();
        // Falls back to floor 1 in the same way, when there is no record or no floor above 0.
        return PopupSoulDungeonEnemyInfo::MakeParam(p && p->max_floor_id > 0 ? p->max_floor_id : 1);
    });
    samples.set(Type::BattleResultWasteland, [] { return UIBattleResultBase::makeParam(true); });
    samples.set(Type::CorvanePartsUpgrade, [] {
        auto& parts = WastelandDataSet::GetCorvanePartsModelList();
        // The list must be tested before front(), which is undefined on an empty vector; an empty
        // list passes id 0.
        return PopupCorvanePartsUpgrade::MakeParam(parts.empty() ? 0 : parts.front()->id);
    });
    samples.set(Type::FlyIslandChoice, [] { return PopupWorldmapChoiceFlyIsland::MakeParam(false); });
}

}  // namespace features
