/*
 * Connects the ship feature to the shared systems through installCorvane. It gives reward lines
 * their ship names, descriptions and icons, lends the battle code the bonuses that come from
 * research, facilities, components and ships, registers the feature's components, and sets sample
 * parameters for screens that need them. What it stores are functions that read the data sets when
 * they are called, so later changes to the player's data show up without installing again.
 */
#include "features/corvane/CorvaneInstall.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/effects/CombatSkillAction.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/corvane/screens/component/UIComponent.h"
#include "features/corvane/screens/engine/UIEngine.h"
#include "features/corvane/screens/engine/UIEngineObj.h"
#include "features/corvane/screens/hub/FacilityHeroObj.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityFormation.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityLevelUp.h"
#include "features/corvane/screens/hub/UICorvane.h"
#include "features/corvane/screens/research/SlotCorvaneFacilityResearch.h"
#include "features/corvane/screens/ship/CorvaneAnimation.h"
#include "features/corvane/screens/ship/CorvaneToggle.h"
#include "features/corvane/screens/ship/PopupCorvaneInfo.h"
#include "features/corvane/screens/ship/PopupHeroInfoCorvaneAtk.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
void lendBattleTerms() {
    auto& terms = StatLayers::terms();
    // A party unit uses the player's research list, an arena foe uses the list in its snapshot,
    // and any other unit gets 0. The snapshot is taken by reference at each call, so a new
    // opponent's research counts at once. The lambda names no return type, so all its returns must
    // have the same type; that is why the zero is written 0.0f.
    terms.trainingBonus = [](const CombatUnitInfo& info, foundation::StatType stat) {
        if (info.isPlayerParty())
            return TrainingDataSet::GetTrainingBonus(info, stat, TrainingDataSet::getPlayerTrainingList());
        // Outside the party only an arena opponent trains, with its own research, and only in an arena battle:
        // the snapshot stays from the last arena fight, and no other content's foe fights with that research.
        auto& enemy = ArenaDataSet::battleEnemyInfo;
        if (!CombatMain::IsArenaMode() || enemy.empty()) return 0.0f;
        return TrainingDataSet::GetTrainingBonus(info, stat, enemy.trainList);
    };
    terms.strategyAtkFactor = [] { return FacilityDataSet::GetStrategyAtkBonus(); };
    terms.kitchenMaxHpFactor = [] { return FacilityDataSet::GetKitchenMaxHpBonus(); };
    terms.componentStat = [](foundation::StatType stat) { return CorvaneComponentDataSet::GetStatValue(stat); };
    terms.corvaneAtkEffect = [] { return CorvaneDataSet::GetCorvaneAtkEffect(); };
    // This hook sits on CombatSkillAction and not in the terms table: it is an action that changes
    // mana, while the terms above only return values.
    CombatSkillAction::addMana = [](float factor) { EngineLogic::AddMana(factor); };
}
}  // namespace

void installCorvane() {
    // Reward lines name ships from the ship tables.
    foundation::ResultItemUtil::nameSources[foundation::ResultItemTarget::Corvane] =
        [](int id) -> std::optional<std::string> { return CorvaneDataSet::GetCorvaneName(id); };
    foundation::ResultItemUtil::descSources[foundation::ResultItemTarget::Corvane] =
        [](int id) -> std::optional<std::string> { return CorvaneDataSet::GetCorvaneDesc(id); };
    // The icon getter is stored by its address, so its own signature has to fit the table's
    // function type. The name and description getters go through lambdas that return an optional
    // string.
    foundation::ResultItemUtil::iconSources[foundation::ResultItemTarget::Corvane] =
        &CorvaneDataSet::GetCorvaneThumbnailKey;
    lendBattleTerms();
    using engine::ComponentRegistry;
    // This component belongs to the engine and may already be registered elsewhere, so it is added
    // only if its name is absent. The string must match the name the class registers under. The
    // types below are added without such a test, so this function is meant to run once.
    if (!ComponentRegistry::has("SkeletonGraphic")) ComponentRegistry::add<engine::SkeletonGraphic>();
    ComponentRegistry::add<UIEngineReinforceObj>();
    ComponentRegistry::add<UIEngine>();
    ComponentRegistry::add<PopupEngineInfo>();
    ComponentRegistry::add<FacilityHeroObj>();
    ComponentRegistry::add<SlotCorvaneFacilityBtn>();
    ComponentRegistry::add<UICorvane>();
    ComponentRegistry::add<UICorvaneFacility>();
    ComponentRegistry::add<SlotFacilityStat>();
    ComponentRegistry::add<PopupCorvaneFacilityInfo>();
    ComponentRegistry::add<PopupCorvaneFacilityLevelUp>();
    ComponentRegistry::add<PopupCorvaneFacilityLevelUpResult>();
    ComponentRegistry::add<SlotCorvaneFacilityFormationMount>();
    ComponentRegistry::add<SlotCorvaneFacilityFormationList>();
    ComponentRegistry::add<PopupCorvaneFacilityFormation>();
    ComponentRegistry::add<SlotCorvaneFacilityResearch>();
    ComponentRegistry::add<PopupFacilityResearch>();
    ComponentRegistry::add<PopupCorvaneFacilityResearchDesc>();
    ComponentRegistry::add<ObjComponent>();
    ComponentRegistry::add<SlotComponentBase>();
    ComponentRegistry::add<SlotComponentInfo>();
    ComponentRegistry::add<UIComponent>();
    ComponentRegistry::add<PopupComponentGet>();
    ComponentRegistry::add<PopupComponentChange>();
    ComponentRegistry::add<PopupComponentInfo>();
    ComponentRegistry::add<SlotComponentInventory>();
    ComponentRegistry::add<PopupComponentInventory>();
    ComponentRegistry::add<SlotComponentGradeRate>();
    ComponentRegistry::add<PopupComponentLevel>();
    ComponentRegistry::add<PopupComponentAutoPick>();
    ComponentRegistry::add<SlotCorvaneThumbnail>();
    ComponentRegistry::add<PopupCorvaneInfo>();
    ComponentRegistry::add<PopupHeroInfoCorvaneStatus>();
    ComponentRegistry::add<PopupToastInfoCorvaneAtk>();
    ComponentRegistry::add<PopupHeroInfoCorvaneAtk>();
    ComponentRegistry::add<CorvaneAnimation>();
    ComponentRegistry::add<CorvaneToggle>();
    ComponentRegistry::add<UIEngineObj>();

    // What the every-screen check and the gallery open each screen with.
    using Type = UI::Type;
    // Held by reference, so the entries go into the manager's own table and not into a copy. Each
    // entry is a function run when a sample is asked for, so no player data is needed at install
    // time.
    auto& samples = UIManager::sampleParams();
    samples.set(Type::CorvaneFacility, [] { return UICorvaneFacility::MakeParam(FacilityType::Kitchen); });
    // These four screens share one parameter builder, since each is opened with just a facility
    // type. The lambda does not use t, so it captures nothing.
    for (auto t : {Type::FacilityInfo, Type::FacilityLevelUp, Type::FacilityFormation, Type::FacilityLevelUpResult})
        samples.set(t, [] { return PopupCorvaneFacilityLevelUp::MakeParam(FacilityType::Kitchen); });
    samples.set(Type::FacilityResearch, [] { return PopupFacilityResearch::MakeParam(FacilityType::Laboratory); });
    samples.set(Type::FacilityResearchDesc, [] {
        // The summary of a finished research: the first laboratory item, as though it had been running.
        auto ship = CorvaneDataSet::playerCorvane();
        auto rows = LaboratoryDataSet::getModelList();
        // SlotState receives only the facility type, so the item to show is placed in the player's
        // own record while the state is built. If nothing runs and the first row's id is 11,
        // laboratory_id goes from 0 to 11 and back to 0. If item 7 is running, it stays 7
        // throughout.
        int running = ship ? ship->laboratory_id : 0;
        if (ship && running == 0 && !rows.empty()) ship->laboratory_id = rows.front()->id;
        auto state = std::make_shared<SlotCorvaneFacilityResearch::SlotState>(FacilityType::Laboratory);
        // This must follow the building of the state and come before the return. Otherwise opening
        // a sample would leave the player's record with a research that was never started.
        if (ship) ship->laboratory_id = running;
        return PopupCorvaneFacilityResearchDesc::MakeParam(
            FacilityType::Laboratory, SlotCorvaneFacilityResearch::ResearchState::Done, state, nullptr);
    });
    samples.set(Type::HeroInfoCorvaneAtk, [] {
        // With no heroes owned the parameter is made with a null hero, because front() on an empty
        // list is undefined.
        auto heroes = HeroListManager::HaveHeroList();
        return PopupHeroInfoCorvaneAtk::MakeParam(heroes.empty() ? nullptr : heroes.front());
    });
    samples.set(Type::CorvaneComponentInfo, [] { return PopupComponentInfo::MakeParam(CorvaneComponentType::Engine); });
}

}  // namespace features
