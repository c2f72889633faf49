#include "features/contents/dungeons/DungeonsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"
#include "features/contents/dungeons/screens/PageMagiciteMine.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installDungeons() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<ObjWorldmapMagiciteMine>();
    ComponentRegistry::add<PageMagiciteMine>();
    ComponentRegistry::add<PopupMagiciteMineSweep>();
    ComponentRegistry::add<PopupMagiciteMineReward>();
    ComponentRegistry::add<PopupBattleResultMagiciteMine>();
    ComponentRegistry::add<PopupMagiciteMinePay>();
    installMagiciteMineBattle();

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::MagiciteMineSweep, [] {
        auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
        return PopupMagiciteMineSweep::MakeParam(mine && mine->stage > 0 ? mine->stage : 1);
    });
    samples.set(Type::MagiciteMineBattleResult, [] { return UIBattleResultBase::makeParam(true); });
}

}  // namespace features
