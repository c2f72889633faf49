/*
 * Connects the main stage to the engine, the battle and the UI in one call. It registers the
 * components first, then the battle scene and the factories for the two stage modes. After that it
 * sets the hooks through which the UI manager and the session code reach the stage without
 * including its screens. Most of what it sets up runs later: the factories, hooks and sample
 * parameters are functions that look up their data when called.
 */
#include "features/stage/StageInstall.h"

#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/engine/CombatRoot.h"
#include "features/captain/screens/ObjWorldmapCaptainPromoteBattle.h"
#include "features/stage/battle/AnimatorEventCallback.h"
#include "features/stage/battle/CombatStageBossState.h"
#include "features/stage/battle/CombatStageParticle.h"
#include "features/stage/battle/CombatStageState.h"
#include "features/stage/battle/StageCompanionCells.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/screens/PopupDefeatTip.h"
#include "features/stage/screens/PopupReturnLevelUp.h"
#include "features/stage/screens/PopupStageMainBoss.h"
#include "features/stage/screens/StageResourceToast.h"
#include "features/stage/screens/UIStageMain.h"
#include "features/stage/screens/idle/PopupIdleRewardBase.h"
#include "features/stage/screens/idle/PopupIdleRewardBaseGetNow.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/stage/screens/party/PartyPresetScreens.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "features/stage/screens/record/PopupStageRecordInfo.h"
#include "features/stage/screens/record/StageSkillBtn.h"
#include "features/stage/screens/returns/PopupReturnToggleConfirm.h"
#include "features/stage/screens/returns/ReturnResultScreens.h"
#include "features/stage/screens/worldmap/PageWorldmap.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace stage {

void install() {
    engine::ComponentRegistry::add<UIStageMain>();
    // A component class nested in another is a type of its own and needs its own entry;
    // registering UIStageMain does not cover it. The same holds for PagePartyEditCaptain below.
    engine::ComponentRegistry::add<UIStageMain::UIPeriodMission>();
    engine::ComponentRegistry::add<StageMonsterInfo>();
    engine::ComponentRegistry::add<StageResourceToast>();
    engine::ComponentRegistry::add<PageWorldmap>();
    engine::ComponentRegistry::add<SlotWorldmapEvent>();
    engine::ComponentRegistry::add<ObjWorldmapSanctuary>();
    // The map's captain button belongs to the captain; the map that shows it registers it.
    engine::ComponentRegistry::add<features::ObjWorldmapCaptainPromoteBattle>();
    engine::ComponentRegistry::add<PopupStageMainBoss>();
    engine::ComponentRegistry::add<SlotStageMainBossList>();
    engine::ComponentRegistry::add<PopupReturnLevelUp>();
    engine::ComponentRegistry::add<PopupReturnLevelUpBuff>();
    engine::ComponentRegistry::add<PopupReturnConfirm>();
    engine::ComponentRegistry::add<PagePartyEdit>();
    engine::ComponentRegistry::add<PagePartyEdit::PagePartyEditCaptain>();
    engine::ComponentRegistry::add<SlotPartyEdit>();
    engine::ComponentRegistry::add<ObjPartyEditList>();
    engine::ComponentRegistry::add<SlotFormationPos>();
    engine::ComponentRegistry::add<UIPartyInfoMini>();
    engine::ComponentRegistry::add<PopupPartyEditPreset>();
    engine::ComponentRegistry::add<SlotPartyEditPreset>();
    engine::ComponentRegistry::add<PopupPartyEnhance>();
    engine::ComponentRegistry::add<PopupStageRecordInfo>();
    engine::ComponentRegistry::add<StageBattleRecordItem>();
    engine::ComponentRegistry::add<StageSkillBtn>();
    engine::ComponentRegistry::add<PopupIdleRewardBase>();
    engine::ComponentRegistry::add<PopupIdleRewardBaseGetNow>();
    engine::ComponentRegistry::add<PopupIdleRewardAutoReceive>();
    engine::ComponentRegistry::add<PopupIdleRewardOffline>();
    engine::ComponentRegistry::add<PopupReturnToggleConfirm>();
    engine::ComponentRegistry::add<PopupDefeatTip>();
    engine::ComponentRegistry::add<SlotDefeatTip>();
    engine::ComponentRegistry::add<PopupReturnResult>();
    engine::ComponentRegistry::add<PageReturnReward>();
    engine::ComponentRegistry::add<PopupReturnReward>();
    engine::ComponentRegistry::add<SlotReturnInfo>();
    engine::ComponentRegistry::add<SlotReturnStat>();
    // From here on the components belong to the battle's side of the stage and live in the
    // features namespace. AnimatorEventCallback::on also adds this first one to a ship from code.
    engine::ComponentRegistry::add<features::AnimatorEventCallback>();
    engine::ComponentRegistry::add<features::CombatStageParticle>();
    engine::ComponentRegistry::add<features::StageFamiliarCell>();
    engine::ComponentRegistry::add<features::StagePetCell>();
    // The main stage hosts the battle: the game scene loads the battle scene, whose root opens the session's stage.
    if (!engine::ComponentRegistry::has(features::CombatRoot::kClassName))
        engine::ComponentRegistry::add<features::CombatRoot>();
    // The root is added above only if its class name is not registered yet, since another mode
    // that uses the battle may have done so. The scene is registered in either case, after its
    // root component.
    features::CombatRoot::registerScene();
    // What is registered is a factory, not a state: the state is made when the battle calls it
    // with its root. The flight home asks for this mode by the same key, in
    // AnimatorEventCallback::AfterLoading.
    features::CombatMain::RegisterState(features::GameMode::Stage, [](features::CombatMain& root) {
        return std::make_shared<features::CombatStageState>(root, features::CombatStateType::Combat,
                                                            features::CombatType::CorvaneBattle);
    });
    // The boss mode passes the same state type and combat type as the normal stage. The two differ
    // by the mode they are registered under and the class that is made.
    features::CombatMain::RegisterState(features::GameMode::StageBoss, [](features::CombatMain& root) {
        return std::make_shared<features::CombatStageBossState>(root, features::CombatStateType::Combat,
                                                                features::CombatType::CorvaneBattle);
    });
    // A shortcut that ends at the stage display goes to the world map; one to the party edit opens the main stage's.
    UIManager::hooks().stageMainClick = [](UI::Type type) {
        // The main stage's screen is looked up at each click, because it may have been closed or
        // built anew since the install. Without one the click does nothing.
        if (auto* hud = UIManager::get<UIStageMain>(UI::Type::StageMain)) hud->OnClickBtn(type);
    };
    // The hook holds one function, so the earlier one is copied before it is replaced and called
    // for all types but PartyEdit. Without the copy, the parameters other features supply for
    // their shortcuts would be lost.
    auto previousParam = UIManager::hooks().shortCutParam;
    UIManager::hooks().shortCutParam = [previousParam](UI::Type type) -> ParamRef {
        // This comes before the earlier hook is asked, so an answer that hook may have for
        // PartyEdit is not used.
        if (type == UI::Type::PartyEdit) return PagePartyEdit::MakeParam(features::PartyType::Basic);
        // No earlier hook may have been set; the type then gets no parameter, where calling an
        // empty function would fail.
        return previousParam ? previousParam(type) : nullptr;
    };
    // Opened alone, the line-up shows the main stage's party, as its shortcut does,
    UIManager::sampleParams().set(UI::Type::PartyEdit,
                                  [] { return PagePartyEdit::MakeParam(features::PartyType::Basic); });
    // and its enhancement popup tells that party's step.
    UIManager::sampleParams().set(UI::Type::PartyEnhance, [] {
        // The step is read when the popup is opened, not at install time, so it follows the
        // party's current enhancement.
        return PopupPartyEnhance::MakeParam(features::PartyDataSet::GetPartyEnhanceValue(features::PartyType::Basic));
    });
    // A session that the servers end stops the progress sync, so nothing stale is sent after it; a new start syncs.
    features::PlayerStageInfo::SyncStop = false;
    // The flag is static and outlives a session within the same process. That is why install sets
    // it to false above: otherwise the true from an ended session would still hold after a new
    // start.
    foundation::Comm::hooks().stopSync = [] { features::PlayerStageInfo::SyncStop = true; };
}

}  // namespace stage
