// The screen manager's shortcuts, the mission guide's shortcut and the small navigation helpers around them.
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace {

void selectTab(UI::Type tabScreen) {
    if (UIManager::hooks().selectBottomMenuTab) UIManager::hooks().selectBottomMenuTab(tabScreen);
}

void stageMainClick(UI::Type type) {
    if (UIManager::hooks().stageMainClick) UIManager::hooks().stageMainClick(type);
}

// Without the hook the parameter is null, which is also what the shortcuts that need no parameters
// pass to show.
ParamRef shortCutParam(UI::Type type) {
    return UIManager::hooks().shortCutParam ? UIManager::hooks().shortCutParam(type) : nullptr;
}

struct GuideRow {
    std::string_view objective;
    UI::Type target;
};
// Rows are matched by exact text from the top and the first match wins. The target is handed to
// ShortCut, so it needs a non-empty chain in shortCutDict; otherwise the objective leads nowhere.
constexpr GuideRow kGuide[] = {
    {"GachaCount", UI::Type::Gacha},
    {"AlchemyCount", UI::Type::Alchemy},
    {"DudidedozAlchemy", UI::Type::Alchemy},
    {"AlchemyRefreshCount", UI::Type::Alchemy},
    {"ReturnCount", UI::Type::Home},
    {"PlayerLevelTotal", UI::Type::Home},
    {"BridgeLevel", UI::Type::Corvane},
    {"EngineroomLevel", UI::Type::Corvane},
    {"DudidedozBridge", UI::Type::Corvane},
    {"DozaEngineroom", UI::Type::Corvane},
    {"PositionSteelmill", UI::Type::Corvane},
    {"PositionLaboratory", UI::Type::Corvane},
    {"ResearchCount", UI::Type::Corvane},
    {"FlyIslandWin", UI::Type::Worldmap},
    {"ArenaBattle", UI::Type::Worldmap},
    {"TowerBattle", UI::Type::Worldmap},
    {"WastelandBattle", UI::Type::Worldmap},
    {"TempleWin", UI::Type::Worldmap},
    {"FlyIslandEarthClear", UI::Type::Worldmap},
    {"ArenaPromote", UI::Type::Worldmap},
    {"StarryCoastStart", UI::Type::Worldmap},
    {"RelicPieceCount", UI::Type::Worldmap},
    {"CollectionRewardCount", UI::Type::Collection},
    {"EquipmentEquipCount", UI::Type::HeroList},
    {"CaptainPromoteAchieve", UI::Type::HeroList},
    {"DudidedozDozaLevel", UI::Type::HeroList},
    {"TarrantMaxLevel", UI::Type::HeroList},
    {"CaptainLevel", UI::Type::HeroList},
    {"VoyageLogCount", UI::Type::PopupIdleRewardBase},
    {"EnchantMeleeDealer", UI::Type::Enchant},
    {"EnchantTanker", UI::Type::Enchant},
    {"EnchantMaxLevel", UI::Type::Enchant},
    {"PositionDoza", UI::Type::PartyEdit},
    {"PositionTarrants", UI::Type::PartyEdit},
    {"EngineGrade", UI::Type::Engine},
    {"EngineTabCount", UI::Type::Engine},
    {"CorvanePartsUnlock", UI::Type::CorvaneParts},
    {"CoreCount", UI::Type::CorvaneParts},
    {"ComponentBoxCount", UI::Type::CorvaneComponent},
    {"ComponentBoxLevelUp", UI::Type::CorvaneComponent},
};

}  // namespace

// Two values steer this: the type asked for picks the case below, while the last entry of its
// chain is the screen most cases open. A type with no chain, or an empty one, is left without a
// message, and that test is also what makes back() valid.
void UIManager::ShortCut(UI::Type type) {
    if (type == UI::Type::NONE) return;
    const auto* chain = UIMeta::shortCutDict().find(type);
    if (!chain || chain->empty()) return;
    UI::Type target = chain->back();
    // A chain that ends in a tab screen only selects that tab, whatever led there.
    if (const UIMeta* row = UIMeta::find(target); row && row->layer == UI::Layer::Below) {
        selectTab(target);
        return;
    }
    // Reached only for targets that are not known to be tab screens, so the cases decide which tab
    // to select first and what to open over it.
    switch (type) {
        case UI::Type::Worldmap:
            stageMainClick(target);
            break;
        case UI::Type::HeroListPage:
            // The tab is selected before the page is shown, so the page comes up with the hero
            // list already chosen beneath it.
            selectTab(UI::Type::HeroList);
            show(target, nullptr, false);
            break;
        case UI::Type::Arena:
        case UI::Type::CaptainPromoteBattle:
        case UI::Type::Tower:
        case UI::Type::Wasteland:
            // The chain's target is not used for these types: the click is passed on for the world
            // map and not for the battle screen itself.
            stageMainClick(UI::Type::Worldmap);
            break;
        case UI::Type::Alchemy:
        case UI::Type::CorvaneParts:
            // Home is selected first for both types, whichever tab was chosen before, and then the
            // target is shown.
            selectTab(UI::Type::Home);
            show(target, nullptr, false);
            break;
        case UI::Type::PartyEdit:
            // Names PartyEdit itself for both the screen and its parameters, so the end of the
            // chain plays no part here.
            show(UI::Type::PartyEdit, shortCutParam(UI::Type::PartyEdit), false);
            break;
        case UI::Type::Gacha:
            selectTab(UI::Type::Gacha);
            break;
        case UI::Type::FamiliarList:
            show(target, shortCutParam(UI::Type::FamiliarList), false);
            break;
        case UI::Type::CorvaneComponent:
            selectTab(UI::Type::CorvaneComponent);
            break;
        default:
            show(target, nullptr, false);
    }
}

// The whole text has to match: "BridgeLevel" gives Corvane, while "Bridge" gives NONE.
UI::Type UIManager::guideShortCutType(std::string_view objective) {
    for (const auto& row : kGuide)
        if (row.objective == objective) return row.target;
    return UI::Type::NONE;
}

// For "EngineGrade" the table gives Engine. ShortCut then looks up Engine's chain and selects a
// tab if the chain ends in one, or else shows its last screen through the default case.
void UIManager::GuideShortCut(std::string_view objective) {
    foundation::Log::d("[UIManager] GuideShortCut " + std::string(objective));
    UI::Type type = guideShortCutType(objective);
    if (type != UI::Type::NONE) ShortCut(type);
}

// False when the stage mode hook is not set. Only the Page and Popup layers are looked at, so a
// screen on the System or Battle layer does not change the answer.
bool UIManager::isMainPage() {
    bool stage = hooks().isStageMode && hooks().isStageMode();
    return stage && !current(UI::Layer::Page) && !current(UI::Layer::Popup);
}

// When the layer is empty the type saved earlier is kept, not reset.
void UIManager::saveBelowLayer() {
    if (auto row = current(UI::Layer::Below)) saveBelowType = row->type;
}

void UIManager::PlayTutorial(int tutorialId) {
    auto& h = hooks();
    // Both hooks are tested up front, as the second is needed only after the view step: without it
    // the tutorial would be viewed and then never played.
    if (!h.viewTutorial || !h.playTutorial) {
        engine::Log::i("[UIManager] tutorial {} is not played: there is no tutorial overlay", tutorialId);
        return;
    }
    if (h.startTransparentLoading) h.startTransparentLoading();
    // Stored before viewTutorial is called, because the callback takes no arguments and reads the
    // id from this field, even if it is called at once.
    playedTutorialId = tutorialId;
    h.viewTutorial(tutorialId, &UIManager::AfterPlayTutorial);
}

void UIManager::AfterPlayTutorial() {
    // Tested again because the hook may have been cleared between PlayTutorial and this callback.
    if (hooks().playTutorial) hooks().playTutorial(playedTutorialId);
}
