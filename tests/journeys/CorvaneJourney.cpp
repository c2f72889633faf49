// The ship's systems played with real taps: the engine makes mana and takes its steps for metal, by hand and by
// itself; a room takes its crew by the automatic choice and rises to the Bridge's level; a short research is
// started, comes due and is completed; component boxes are drawn, kept, drawn automatically until none are left and
// sold. All of it is kept over a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/FigureProvider.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/corvane/screens/component/UIComponent.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityFormation.h"
#include "features/corvane/screens/hub/UICorvane.h"
#include "features/corvane/screens/research/SlotCorvaneFacilityResearch.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/ContentsNews.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace corvane_journey {

using namespace features;
using namespace testing_support;
namespace json = sandbox::json;

namespace {

// The bottom menu's tab, once the login's entry popups are out of the way.
Driver::Result tab(Driver& driver, const std::string& name) {
    auto r = tapInWhenFree(driver, name, "BottomMenu");
    for (int i = 0; i < 50 && !r.ok; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
        r = tapInWhenFree(driver, name, "BottomMenu");
    }
    return r;
}

int boxes() { return CorvaneComponentDataSet::GetPlayerComponent()->box; }

/// Holds the stages still while it lives, with the lock the game itself holds them by under a cutscene: the fight
/// stops, and a stage that starts meanwhile (after a win that was on its way) waits too, so that no win's metal falls
/// between two readings of the purse.
struct StagesHeld {
    StagesHeld() {
        features::CombatMain::ChangePlayState(false);
        features::CombatMain::playStateLock = true;
    }
    ~StagesHeld() {
        features::CombatMain::playStateLock = false;
        features::CombatMain::ChangePlayState(true);
    }
    StagesHeld(const StagesHeld&) = delete;
};

TEST(CorvaneJourney, TheEngineRoomsResearchAndComponentsWorkAndSurviveARestart) {
    TempFolder dir("ship-journey");
    auto options = veteranAtTitleIn(dir);
    int grade = 0, labLevel = 0;
    std::pair<int, int> crew;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 6)) << why;
        EngineLogic::autoLevelUp(false);

        // The engine: the bar fills and mana rises each period; the up button passes to the next grade for metal.
        auto r = tab(driver, "_engineBtn");
        ASSERT_TRUE(r.ok) << r.output;
        ASSERT_TRUE(driver.until("Engine").ok);
        driver.wait(0.5);
        expectNoLesson(driver);
        BBNumber mana = PlayerDataSet::playerResource()->mana();
        driver.wait(4);
        EXPECT_GT(PlayerDataSet::playerResource()->mana(), mana) << "a production every period";
        shot(driver, "engine");
        grade = EngineDataSet::playerEngine()->grade;
        {
            // One marker a reinforce step of the grade, the steps taken filled.
            auto count = [&](const std::string& name) {
                int n = 0;
                while (driver.find(name, n)) ++n;
                return n;
            };
            auto& e = *EngineDataSet::playerEngine();
            EXPECT_EQ(count("_fullDot"), e.reinforce);
            EXPECT_EQ(count("_fullDot") + count("_emptyDot"), e.Model->reinforce_count);
        }
        // Metal the steps' prices show against: the stage progress keeps six significant digits. The stages are
        // held meanwhile, so that no win's metal falls between the two readings.
        BBNumber metal, price, paid;
        {
            StagesHeld held;
            PlayerDataSet::playerResource()->setMetal(BBNumber(2e6));
            driver.wait(0.2);
            metal = PlayerDataSet::playerResource()->Metal();
            price = EngineDataSet::GetUpGradePrice(*EngineDataSet::playerEngine());
            r = driver.tap("_upBtn");
            ASSERT_TRUE(r.ok) << r.output;
            paid = metal - PlayerDataSet::playerResource()->Metal();
        }
        driver.wait(1);
        EXPECT_EQ(EngineDataSet::playerEngine()->grade, grade + 1) << "enough metal for every step passes the grade";
        EXPECT_NEAR(paid.toDouble() / price.toDouble(), 1.0, 1e-4);
        PlayerDataSet::playerResource()->setMetal(BBNumber(4e12));
        // Switched on, the automatic mode takes steps while the player is elsewhere.
        ASSERT_TRUE(tapInWhenFree(driver, "_infoBtn", "UI-Engine").ok);
        ASSERT_TRUE(driver.until("EngineInfo").ok);
        driver.wait(0.5);
        // A tap beside its panel closes it.
        ASSERT_TRUE(tapOnScreen(driver, "EngineInfo", "_dimBtn").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::EngineInfo));
        r = driver.tap("_autoToggle");
        ASSERT_TRUE(r.ok) << r.output;
        ASSERT_TRUE(tab(driver, "_homeBtn").ok);
        driver.wait(3);
        EXPECT_GT(EngineDataSet::playerEngine()->grade, grade + 1) << "the automatic mode raised the engine";
        EngineLogic::autoLevelUp(false);
        grade = EngineDataSet::playerEngine()->grade;

        // The ship: the Kitchen's crew by the automatic choice, saved; then a level-up up to the Bridge's level.
        r = tab(driver, "_corvaneBtn");
        ASSERT_TRUE(r.ok) << r.output;
        ASSERT_TRUE(driver.until("Corvane").ok);
        settleScreenChange(driver);
        expectNoLesson(driver);
        shot(driver, "ship-hub");
        r = tapInWhenFree(driver, "_thisBtn", "_kitchenBtn");
        ASSERT_TRUE(r.ok) << r.output;
        ASSERT_TRUE(driver.until("CorvaneFacility").ok);
        settleScreenChange(driver);
        expectNoLesson(driver);
        BBNumber hpBefore = FacilityDataSet::GetKitchenMaxHpBonus();
        ASSERT_TRUE(driver.tap("_formationBtn").ok);
        ASSERT_TRUE(driver.until("FacilityFormation").ok);
        driver.wait(0.5);
        expectNoLesson(driver);
        {
            // The hero list takes its rows from seven made ahead under it, and only as many more as it shows.
            auto* formation = UIManager::get<PopupCorvaneFacilityFormation>(UI::Type::FacilityFormation);
            ASSERT_NE(formation, nullptr);
            int shown = static_cast<int>(formation->_scroll->visibleSlots().size());
            EXPECT_EQ(rowObjectsOf(formation->_scroll->content()->gameObject(), formation->_tempSlot->gameObject()),
                      std::max(PopupCorvaneFacilityFormation::PooledEntries, shown));
        }
        // Each room popup closes with a tap beside its panel, as the ships popup does.
        ASSERT_TRUE(tapBeside(driver, "FacilityFormation").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::FacilityFormation));
        ASSERT_TRUE(driver.tap("_formationBtn").ok);
        ASSERT_TRUE(driver.until("FacilityFormation").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_autoBtn").ok);
        shot(driver, "formation");
        ASSERT_TRUE(driver.tap("_saveBtn").ok);
        driver.wait(1.5);
        crew = {FacilityDataSet::GetFacility(FacilityType::Kitchen)->heroes[0],
                FacilityDataSet::GetFacility(FacilityType::Kitchen)->heroes[1]};
        EXPECT_NE(crew.first, 0);
        EXPECT_NE(crew.second, 0);
        EXPECT_GT(FacilityDataSet::GetKitchenMaxHpBonus(), hpBefore) << "the crew's skills raise the party's health";
        EXPECT_EQ(FacilityDataSet::GetHeroFacilityInfo(crew.first), FacilityType::Kitchen);
        shot(driver, "kitchen");
        int level = FacilityDataSet::GetFacility(FacilityType::Kitchen)->level;
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "UI-Corvane_Facility").ok);
        ASSERT_TRUE(driver.until("FacilityLevelUp").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "Popup-Corvane_Facility_LevelUp").ok);
        ASSERT_TRUE(driver.until("FacilityLevelUpResult").ok);
        EXPECT_EQ(FacilityDataSet::GetFacility(FacilityType::Kitchen)->level, level + 1);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_confirmBtn").ok);
        driver.wait(0.5);
        // Now at the Bridge's level: the next level-up is refused on the client and sends nothing.
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "UI-Corvane_Facility").ok);
        ASSERT_TRUE(driver.until("FacilityLevelUp").ok);
        driver.wait(0.5);
        driver.requests();
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "Popup-Corvane_Facility_LevelUp").ok);
        driver.wait(0.5);
        EXPECT_EQ(driver.requests().find("facility/level_up"), std::string::npos);
        EXPECT_EQ(FacilityDataSet::GetFacility(FacilityType::Kitchen)->level, level + 1);
        ASSERT_TRUE(tapBeside(driver, "FacilityLevelUp").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::FacilityLevelUp));
        // The Bridge raised, the Kitchen may follow, and the party's health rises with it.
        int bridge = FacilityDataSet::GetFacility(FacilityType::Bridge)->level;
        ASSERT_TRUE(driver.tap("_backBtn").ok);
        ASSERT_TRUE(driver.until("Corvane").ok);
        settleScreenChange(driver);
        ASSERT_TRUE(tapInWhenFree(driver, "_thisBtn", "_bridgeBtn").ok);
        ASSERT_TRUE(driver.until("CorvaneFacility").ok);
        settleScreenChange(driver);
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "UI-Corvane_Facility").ok);
        ASSERT_TRUE(driver.until("FacilityLevelUp").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "Popup-Corvane_Facility_LevelUp").ok);
        ASSERT_TRUE(driver.until("FacilityLevelUpResult").ok);
        EXPECT_EQ(FacilityDataSet::GetFacility(FacilityType::Bridge)->level, bridge + 1);
        driver.wait(0.5);
        ASSERT_TRUE(tapBeside(driver, "FacilityLevelUpResult").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::FacilityLevelUpResult));
        // The Bridge leads to the ships: the second one is owned and becomes the flown one.
        ASSERT_TRUE(tapInWhenFree(driver, "_corvaneBtn", "UI-Corvane_Facility").ok);
        ASSERT_TRUE(driver.until("CorvaneInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapInWhenFree(driver, "_thisBtn", "Popup-Corvane_Info", 1).ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_changeBtn").ok);
        driver.wait(1);
        EXPECT_EQ(CorvaneDataSet::playerCorvane()->corvane_id, 2);
        shot(driver, "ships");
        // The total effect is a plain line: the ship popup opens no bonus bubble of its own.
        EXPECT_EQ(driver.find("_totalEffectInfoBtn"), nullptr);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneBuff));
        // A tap beside its panel closes it.
        ASSERT_TRUE(tapBeside(driver, "CorvaneInfo").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneInfo));
        ASSERT_TRUE(tapInWhenFree(driver, "_infoBtn", "UI-Corvane_Facility").ok);
        ASSERT_TRUE(driver.until("FacilityInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapBeside(driver, "FacilityInfo").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::FacilityInfo));
        ASSERT_TRUE(driver.tap("_backBtn").ok);
        ASSERT_TRUE(driver.until("Corvane").ok);
        settleScreenChange(driver);
        r = tapInWhenFree(driver, "_thisBtn", "_kitchenBtn");
        ASSERT_TRUE(r.ok) << r.output << driver.tree();
        ASSERT_TRUE(driver.until("CorvaneFacility").ok);
        settleScreenChange(driver);
        BBNumber hp = FacilityDataSet::GetKitchenMaxHpBonus();
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "UI-Corvane_Facility").ok);
        ASSERT_TRUE(driver.until("FacilityLevelUp").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "Popup-Corvane_Facility_LevelUp").ok);
        ASSERT_TRUE(driver.until("FacilityLevelUpResult").ok);
        EXPECT_EQ(FacilityDataSet::GetFacility(FacilityType::Kitchen)->level, level + 2);
        EXPECT_GT(FacilityDataSet::GetKitchenMaxHpBonus(), hp);
        UIManager::HideAllPopup();
        driver.wait(0.5);

        // The laboratory: a ten-second research, started, due, completed; the result shows the new level.
        ASSERT_TRUE(driver.tap("_backBtn").ok);
        ASSERT_TRUE(driver.until("Corvane").ok);
        settleScreenChange(driver);
        r = tapInWhenFree(driver, "_thisBtn", "_laboraotryBtn");
        ASSERT_TRUE(r.ok) << r.output;
        ASSERT_TRUE(driver.until("CorvaneFacility").ok);
        settleScreenChange(driver);
        ASSERT_TRUE(driver.tap("_abilityBtn").ok);
        ASSERT_TRUE(driver.until("FacilityResearch").ok);
        driver.wait(0.5);
        expectNoLesson(driver);
        {
            // The research list takes its rows from eight made ahead under it, and only as many more as it shows.
            auto* list = UIManager::get<PopupFacilityResearch>(UI::Type::FacilityResearch);
            ASSERT_NE(list, nullptr);
            int shown = static_cast<int>(list->_scroll->visibleSlots().size());
            EXPECT_EQ(rowObjectsOf(list->_scroll->content()->gameObject(), list->_tempSlot->gameObject()),
                      std::max(PopupFacilityResearch::PooledEntries, shown));
        }
        labLevel = LaboratoryDataSet::levelOf(1);
        ASSERT_TRUE(tapInWhenFree(driver, "_researchBtn", "Popup-Corvane_Facility_Research", 0).ok);
        ASSERT_TRUE(driver.until("FacilityResearchDesc").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_payBtn").ok);
        driver.wait(1);
        ASSERT_EQ(CorvaneDataSet::playerCorvane()->laboratory_id, 1);
        shot(driver, "research");
        driver.wait(11);
        EXPECT_TRUE(CorvaneDataSet::playerCorvane()->IsLaboratoryLevelingFinish());
        ASSERT_TRUE(tapInWhenFree(driver, "_researchBtn", "Popup-Corvane_Facility_Research", 0).ok);
        ASSERT_TRUE(driver.until("FacilityResearchDesc").ok);
        driver.wait(0.5);
        shot(driver, "research-done");
        EXPECT_EQ(LaboratoryDataSet::levelOf(1), labLevel + 1);
        {
            // The result is the row's own research, built again at the level reached.
            auto* result = UIManager::get<PopupCorvaneFacilityResearchDesc>(UI::Type::FacilityResearchDesc);
            ASSERT_NE(result, nullptr);
            ASSERT_TRUE(result->slotState());
            EXPECT_NE(result->slotState()->outer, nullptr) << "a summary stood in for the row's research";
            EXPECT_EQ(result->slotState()->Level, labLevel + 1);
        }
        labLevel = LaboratoryDataSet::levelOf(1);
        UIManager::HideAllPopup();
        driver.wait(0.5);

        // The components: a draw kept fills its slot; the automatic draw runs until the boxes are gone; selling
        // every undecided draw pays metal.
        ASSERT_TRUE(driver.open("CorvaneComponent").ok);
        driver.wait(1);
        expectNoLesson(driver);
        int64_t power = CorvaneComponentDataSet::TotalBattlePower();
        int before = boxes();
        ASSERT_TRUE(driver.tap("_pickBtn").ok);
        driver.wait(1);
        {
            // A tap beside the choice's panel leaves the draw undecided; the draw button then opens the
            // undecided draws, whose list keeps ten rows ready, and a row opens the choice again.
            const char* choice = UIManager::isActive(UI::Type::CorvaneComponentChange) ? "CorvaneComponentChange"
                                                                                       : "CorvaneComponentGet";
            ASSERT_TRUE(tapBeside(driver, choice).ok);
            driver.wait(0.5);
            EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponentGet));
            EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponentChange));
            ASSERT_TRUE(CorvaneComponentDataSet::IsExistTemp());
            ASSERT_TRUE(driver.tap("_pickBtn").ok);
            ASSERT_TRUE(driver.until("CorvaneComponentInventory").ok);
            driver.wait(0.5);
            auto* inventory = UIManager::get<PopupComponentInventory>(UI::Type::CorvaneComponentInventory);
            ASSERT_NE(inventory, nullptr);
            int shown = static_cast<int>(inventory->_scroll->visibleSlots().size());
            EXPECT_EQ(rowObjectsOf(inventory->_scroll->content()->gameObject(), inventory->_tempSlot->gameObject()),
                      std::max(PopupComponentInventory::PooledEntries, shown));
            ASSERT_TRUE(tapInWhenFree(driver, "_thisBtn", "Popup-Component_Inventory").ok);
            driver.wait(0.5);
        }
        ASSERT_TRUE(driver.tap("_selectBtn").ok);
        driver.wait(1);
        EXPECT_EQ(boxes(), before - 1);
        EXPECT_FALSE(CorvaneComponentDataSet::IsExistTemp());
        EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponentInventory)) << "the last draw decided closes it";
        EXPECT_NE(CorvaneComponentDataSet::TotalBattlePower(), power) << "the kept component counts";
        // An equipped component's card closes with a tap beside it.
        for (auto& c : CorvaneComponentDataSet::GetComponentList())
            if (!c->IsEmpty()) {
                UIManager::show(UI::Type::CorvaneComponentInfo, PopupComponentInfo::MakeParam(c->type));
                break;
            }
        ASSERT_TRUE(driver.until("CorvaneComponentInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapBeside(driver, "CorvaneComponentInfo").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponentInfo));
        shot(driver, "components");
        // The box's level: its odds now and after, and one level bought with component metal.
        ASSERT_TRUE(driver.tap("_probBtn").ok);
        ASSERT_TRUE(driver.until("CorvaneComponentLevel").ok);
        driver.wait(0.5);
        shot(driver, "box-level");
        ASSERT_TRUE(tapInWhenFree(driver, "_levelUpBtn", "Popup-Corvane_Component_Enchant").ok);
        driver.wait(1);
        EXPECT_EQ(CorvaneComponentDataSet::GetPlayerComponent()->level, 2);
        ASSERT_TRUE(tapBeside(driver, "CorvaneComponentLevel").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponentLevel));
        ASSERT_TRUE(driver.tap("_autoBtn").ok);
        ASSERT_TRUE(driver.until("CorvaneComponentAutoPick").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapBeside(driver, "CorvaneComponentAutoPick").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponentAutoPick));
        ASSERT_TRUE(driver.tap("_autoBtn").ok);
        ASSERT_TRUE(driver.until("CorvaneComponentAutoPick").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapInWhenFree(driver, "_grade7Toggle", "Popup-Corvane_Component_AutoOpen").ok);
        ASSERT_TRUE(tapInWhenFree(driver, "_autoBtn", "Popup-Corvane_Component_AutoOpen").ok);
        for (int i = 0; i < 60 && CorvaneComponentDataSet::IsAutoPick; ++i) driver.wait(1);
        EXPECT_FALSE(CorvaneComponentDataSet::IsAutoPick);
        EXPECT_EQ(boxes(), 0);
        if (CorvaneComponentDataSet::IsExistTemp()) {
            int metal = PlayerDataSet::playerResource()->corvane_component_metal;
            ASSERT_TRUE(driver.tap("_pickBtn").ok);
            ASSERT_TRUE(driver.until("CorvaneComponentInventory").ok);
            driver.wait(0.5);
            ASSERT_TRUE(tapInWhenFree(driver, "_sellBtn", "Popup-Component_Inventory").ok);
            driver.wait(1);
            EXPECT_FALSE(CorvaneComponentDataSet::IsExistTemp());
            EXPECT_GT(PlayerDataSet::playerResource()->corvane_component_metal, metal);
            // The screen's metal names the gain and asks its amount for the change effect.
            auto* components = UIManager::get<UIComponent>(UI::Type::CorvaneComponent);
            ASSERT_NE(components, nullptr);
            EXPECT_EQ(components->_addMetalText->text().rfind('+', 0), 0u) << components->_addMetalText->text();
            EXPECT_GT(components->_metalEnum->directionsAsked(), 0);
            ASSERT_TRUE(components->_metalEnum->_direction) << "the metal's layout prepares its effect";
            EXPECT_TRUE(components->_metalEnum->_direction->gameObject().activeSelf()) << "and it played";
            EXPECT_EQ(
                components->_metalEnum->_enumValueText->text(),
                foundation::ResultItemUtil::getAmountStr(
                    foundation::ResultItem::Target::CorvaneComponentMetal,
                    BBNumber(static_cast<int64_t>(PlayerDataSet::playerResource()->corvane_component_metal)), false));
        }
        // How long the frame that opens each screen takes, once the screen has been made (best of three).
        using Clock = std::chrono::steady_clock;
        const std::pair<UI::Type, ParamRef> screens[] = {
            {UI::Type::Engine, nullptr},
            {UI::Type::CorvaneComponent, nullptr},
            {UI::Type::CorvaneFacility, UICorvaneFacility::MakeParam(FacilityType::Kitchen)},
            {UI::Type::FacilityFormation, PopupCorvaneFacilityFormation::makeParam(FacilityType::Kitchen)},
            {UI::Type::FacilityResearch, PopupFacilityResearch::MakeParam(FacilityType::Laboratory)},
            {UI::Type::CorvaneInfo, nullptr}};
        for (auto& [type, param] : screens) {
            double best = 1e9;
            for (int i = 0; i < 3; ++i) {
                UIManager::HideAllPopup();
                driver.wait(0.3);
                // The show and the frame that draws the screen first.
                auto start = Clock::now();
                UIManager::show(type, param);
                for (int f = 0; f < 30 && !UIManager::isActive(type); ++f) {
                    start = Clock::now();
                    driver.frames(1);
                }
                driver.frames(1);
                double worst = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                best = std::min(best, worst);
                driver.wait(0.5);
            }
            RecordProperty(std::string(engine::enumName(type)) + "_open_ms", std::to_string(best));
            std::printf("open %s %.2f ms\n", std::string(engine::enumName(type)).c_str(), best);
        }
        UIManager::HideAllPopup();
        driver.wait(0.3);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
        EngineLogic::autoLevelUp(false);
        EXPECT_GE(EngineDataSet::playerEngine()->grade, grade);
        auto kitchen = FacilityDataSet::GetFacility(FacilityType::Kitchen);
        EXPECT_EQ(kitchen->heroes[0], crew.first);
        EXPECT_EQ(kitchen->heroes[1], crew.second);
        EXPECT_EQ(LaboratoryDataSet::levelOf(1), labLevel);
        EXPECT_EQ(boxes(), 0);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// An engine step the servers refuse, break or drop takes no metal, moves nothing and tells nothing (a step is tried
// again with the next tap); a slow reply tapped twice takes one step. A refused draw keeps the boxes.
TEST(CorvaneJourney, FailedOrSlowStepsAndDrawsLoseNothing) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
    EngineLogic::autoLevelUp(false);
    ASSERT_TRUE(tab(driver, "_engineBtn").ok);
    ASSERT_TRUE(driver.until("Engine").ok);
    driver.wait(0.5);
    expectNoLesson(driver);
    // No win's metal may fall into the purse that the failed steps must leave as it is.
    std::optional<StagesHeld> held;
    held.emplace();
    auto& engine = *EngineDataSet::playerEngine();
    ASSERT_FALSE(engine.upgradeNext()) << "a reinforce step comes next";
    // Enough metal for a step, not for the whole grade.
    PlayerDataSet::playerResource()->setMetal(EngineDataSet::GetUpPrice(engine) * BBNumber(1.5));
    ASSERT_LT(PlayerDataSet::playerResource()->Metal(), EngineDataSet::GetUpGradePrice(engine));
    driver.wait(0.3);
    int grade = engine.grade, reinforce = engine.reinforce;
    auto requests = [&] {
        std::string seen = driver.requests();
        int n = 0;
        for (size_t at = seen.find("engine/reinforce"); at != std::string::npos;
             at = seen.find("engine/reinforce", at + 1))
            ++n;
        return n;
    };
    for (int status : {406, 500, 0}) {
        SCOPED_TRACE(status);
        BBNumber metal = PlayerDataSet::playerResource()->Metal();
        driver.fail("engine/reinforce", status);
        ASSERT_TRUE(tapInWhenFree(driver, "_upBtn", "UI-Engine").ok);
        driver.wait(1);
        EXPECT_EQ(PlayerDataSet::playerResource()->Metal(), metal);
        EXPECT_EQ(EngineDataSet::playerEngine()->grade, grade);
        EXPECT_EQ(EngineDataSet::playerEngine()->reinforce, reinforce);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a failed step shows no popup";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        EXPECT_FALSE(EngineLogic::IsRequesting);
    }
    requests();
    BBNumber metal = PlayerDataSet::playerResource()->Metal();
    BBNumber price = EngineDataSet::GetUpPrice(*EngineDataSet::playerEngine());
    driver.delay("engine/reinforce", 2);
    ASSERT_TRUE(tapInWhenFree(driver, "_upBtn", "UI-Engine").ok);
    driver.tap("_upBtn");  // covered by the server's overlay, or refused while the first is out
    driver.wait(3);
    EXPECT_EQ(requests(), 1) << "one step for two taps";
    EXPECT_EQ(EngineDataSet::playerEngine()->reinforce, reinforce + 1);
    EXPECT_NEAR((metal - PlayerDataSet::playerResource()->Metal()).toDouble() / price.toDouble(), 1.0, 1e-4);

    // A draw the server refuses keeps the boxes and frees the next one.
    ASSERT_TRUE(tapInWhenFree(driver, "_componentBtn", "UI-Engine").ok);
    ASSERT_TRUE(driver.until("CorvaneComponent").ok);
    driver.wait(0.5);
    expectNoLesson(driver);
    int before = boxes();
    ASSERT_GT(before, 0);
    driver.fail("corvane_component/pick", 406);
    auto pick = tapInWhenFree(driver, "_pickBtn", "UI-Component");
    ASSERT_TRUE(pick.ok) << pick.output;
    driver.wait(1);
    for (int i = 0; i < 30 && !UIManager::isActive(UI::Type::SystemPopup); ++i) driver.wait(0.1);
    ASSERT_TRUE(UIManager::isActive(UI::Type::SystemPopup)) << "the refusal is told";
    driver.wait(0.3);
    ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-System").ok);
    driver.wait(0.5);
    EXPECT_EQ(boxes(), before);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponentGet));
    pick = tapInWhenFree(driver, "_pickBtn", "UI-Component");
    ASSERT_TRUE(pick.ok) << pick.output;
    // A new part shows on its own; one of a type already fitted shows beside it.
    for (int i = 0; i < 50 && !UIManager::isActive(UI::Type::CorvaneComponentGet) &&
                    !UIManager::isActive(UI::Type::CorvaneComponentChange);
         ++i)
        driver.wait(0.1);
    EXPECT_TRUE(UIManager::isActive(UI::Type::CorvaneComponentGet) ||
                UIManager::isActive(UI::Type::CorvaneComponentChange))
        << "the next draw goes through";
    EXPECT_EQ(boxes(), before - 1);
    held.reset();
    // A dropped step is logged by the transport and again by the step's own failure handler.
    for (auto& e : driver.unexpectedErrors())
        if (e.find("the connection closed without a reply") == std::string::npos)
            ADD_FAILURE() << "error logged: " << e;
}

// A crew member whose figure never loads (its skeleton is missing from the package, so the loader never answers)
// must not hold the hub behind its overlays: the wait ends, that figure stays hidden, and the rooms answer taps.
TEST(CorvaneJourney, AFigureThatNeverLoadsLeavesTheHubUsable) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
    EngineLogic::autoLevelUp(false);
    FacilityType crewed = FacilityType::NONE;
    for (auto type : engine::enumValues<FacilityType>()) {
        auto room = type != FacilityType::NONE ? FacilityDataSet::GetFacility(type) : nullptr;
        if (room && room->heroes[0] != 0 && crewed == FacilityType::NONE) crewed = type;
    }
    ASSERT_NE(crewed, FacilityType::NONE) << "the veteran has a crewed room";
    int heroId = FacilityDataSet::GetFacility(crewed)->heroes[0];
    std::string missing = HeroDataSet::getHero(heroId)->GetSkeletonKey();
    auto source = FigureProvider::skeletonSource;
    FigureProvider::skeletonSource = [source, missing](const std::string& key) {
        return key == missing || !source ? nullptr : source(key);
    };
    features::CombatMain::ChangePlayState(false);
    ASSERT_TRUE(tab(driver, "_corvaneBtn").ok);
    ASSERT_TRUE(driver.until("Corvane").ok);
    for (int i = 0; i < 600 && foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent); ++i)
        driver.wait(0.1);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent))
        << "the overlays ended";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Below));
    auto* hub = UIManager::get<UICorvane>(UI::Type::Corvane);
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->button(crewed)->_heroSpine1->gameObject().activeSelf()) << "the figure stays hidden";
    FigureProvider::skeletonSource = source;
    features::CombatMain::ChangePlayState(true);
    expectNoLesson(driver);
    auto r = tapInWhenFree(driver, "_thisBtn", "_bridgeBtn");
    ASSERT_TRUE(r.ok) << r.output;
    EXPECT_TRUE(driver.until("CorvaneFacility").ok) << "the hub takes taps";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The workers of a room on the ship's hub walk about below the room's name and level, inside its card, whichever way
// they walk: none stands over the words.
TEST(CorvaneJourney, TheRoomsWorkersWalkBelowTheRoomsNameAndLevel) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
    ASSERT_TRUE(tab(driver, "_corvaneBtn").ok);
    ASSERT_TRUE(driver.until("Corvane").ok);
    settleScreenChange(driver);
    auto* hub = UIManager::get<UICorvane>(UI::Type::Corvane);
    ASSERT_NE(hub, nullptr);
    int seen = 0;
    for (int sample = 0; sample < 12; ++sample) {
        driver.wait(0.5);
        for (auto type : engine::enumValues<FacilityType>()) {
            auto* room = type != FacilityType::NONE ? hub->button(type) : nullptr;
            if (!room) continue;
            auto words = room->_levelText->gameObject().getComponent<engine::RectTransform>()->worldRect();
            auto card = room->gameObject().getComponent<engine::RectTransform>()->worldRect();
            for (auto* worker : {&*room->_heroSpine1, &*room->_heroSpine2}) {
                if (!worker->gameObject().activeInHierarchy() || !worker->isLoadFinish()) continue;
                auto& figure = *worker->_heroSD;
                auto local = figure.bounds();
                auto at = figure.gameObject().position();
                engine::Rect drawn{at.x + local.x, at.y + local.y, local.w, local.h};
                ++seen;
                EXPECT_LT(drawn.yMax(), words.y + 1)
                    << engine::enumName(type) << ": a worker stands over the room's level, its top at " << drawn.yMax()
                    << " over " << words.y;
                EXPECT_GE(drawn.y, card.y - 1) << engine::enumName(type) << ": a worker stands below its card";
            }
        }
    }
    EXPECT_GT(seen, 0) << "the veteran's rooms have workers";
    // A tap on a worker is the worker's own: it reacts where it stands, and its room does not open.
    FacilityHeroObj* tapped = nullptr;
    for (auto type : engine::enumValues<FacilityType>()) {
        auto* room = type != FacilityType::NONE ? hub->button(type) : nullptr;
        if (!room || tapped) continue;
        for (auto* worker : {&*room->_heroSpine1, &*room->_heroSpine2})
            if (!tapped && worker->gameObject().activeInHierarchy() && worker->isLoadFinish()) tapped = worker;
    }
    ASSERT_NE(tapped, nullptr);
    auto at = tapped->_heroSD->gameObject().getComponent<engine::RectTransform>()->worldRect().center();
    engine::Input::injectPointerDown(at);
    driver.frames(1);
    engine::Input::injectPointerUp(at);
    driver.frames(2);
    EXPECT_EQ(tapped->currentState(), FacilityHeroObj::HeroSDState::Action);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneFacility)) << "the room stays closed";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A room whose content opened since the last return to base comes aboard with the next return: until then its hub
// button says so, on the button and when tapped, instead of the stage it opened at, which the player has passed.
TEST(CorvaneJourney, ARoomOpenedSinceTheLastReturnSaysItComesWithTheNext) {
    TempFolder dir("ship-room-at-return");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
    }
    // The servers hold the content open but not yet the room, as after the stage that opens it.
    options.beforeBoot = [](sandbox::Sandbox& servers) {
        auto account = servers.storedAccount(servers.accountName());
        if (!account) return;
        json::array kept;
        for (auto& r : (*account)["facility_list"].as_array())
            if (r.as_object().at("facility_type").as_string() != "Laboratory") kept.push_back(r);
        (*account)["facility_list"] = std::move(kept);
        servers.saveAccount(servers.accountName(), *account);
    };
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
    EngineLogic::autoLevelUp(false);
    ASSERT_TRUE(FacilityDataSet::IsFacilityUnlock(FacilityType::Laboratory));
    ASSERT_FALSE(FacilityDataSet::GetFacility(FacilityType::Laboratory));
    ASSERT_TRUE(tab(driver, "_corvaneBtn").ok);
    ASSERT_TRUE(driver.until("Corvane").ok);
    for (int i = 0; i < 600 && foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent); ++i)
        driver.wait(0.1);
    driver.wait(0.5);
    auto* hub = UIManager::get<UICorvane>(UI::Type::Corvane);
    ASSERT_NE(hub, nullptr);
    auto* lab = hub->button(FacilityType::Laboratory);
    EXPECT_EQ(lab->look(), 0) << "locked until it is aboard";
    std::string said = foundation::Locale::get("CORVANE.FACILITY_AT_RETURN");
    EXPECT_EQ(lab->_openLevelText->plainText(), said);
    shot(driver, "room-at-return");
    auto r = tapInWhenFree(driver, "_thisBtn", "_laboraotryBtn");
    ASSERT_TRUE(r.ok) << r.output;
    driver.wait(0.3);
    EXPECT_NE(toastsShown().find(said), std::string::npos) << toastsShown();
    EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneFacility));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The engine screen and the components screen, open while the automatic switch, the components and a slot are
// still closed, take each padlock off as soon as a reply tells the client that they opened, without a reopen.
// A crew member's figure, once loaded, is as large as what it shows, not the room's place for it.
TEST(CorvaneJourney, ALoadedCrewFigureTakesItsSkeletonsBox) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
    EngineLogic::autoLevelUp(false);
    FacilityType crewed = FacilityType::NONE;
    for (auto type : engine::enumValues<FacilityType>()) {
        auto room = type != FacilityType::NONE ? FacilityDataSet::GetFacility(type) : nullptr;
        if (room && room->heroes[0] != 0 && crewed == FacilityType::NONE) crewed = type;
    }
    ASSERT_NE(crewed, FacilityType::NONE) << "the veteran has a crewed room";
    ASSERT_TRUE(tab(driver, "_corvaneBtn").ok);
    ASSERT_TRUE(driver.until("Corvane").ok);
    auto* hub = UIManager::get<UICorvane>(UI::Type::Corvane);
    ASSERT_NE(hub, nullptr);
    auto& figure = *hub->button(crewed)->_heroSpine1;
    for (int i = 0; i < 100 && !figure.isLoadFinish(); ++i) driver.wait(0.1);
    ASSERT_TRUE(figure.isLoadFinish());
    auto* rect = figure._heroSD->gameObject().getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    auto box = figure._heroSD->bounds();
    // The box was taken as the figure loaded; its idling moves it a little since.
    EXPECT_FALSE(rect->rect().w == 80 && rect->rect().h == 96) << "the room's place for the figure";
    EXPECT_NEAR(rect->rect().w, box.w, 0.25f * box.w);
    EXPECT_NEAR(rect->rect().h, box.h, 0.25f * box.h);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(CorvaneJourney, WhatOpensWhileTheEngineRoomIsOpenLosesItsPadlockAtOnce) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    EngineLogic::autoLevelUp(false);
    ContentsNews news(driver, {ContentsType::AutoReinforce, ContentsType::ComponentTab,
                               CorvaneComponentDataSet::GetContentsType(CorvaneComponentType::Booster)});
    ASSERT_TRUE(news.ready());
    auto shown = [&](const char* name) {
        auto* node = driver.find(name);
        return node && node->activeInHierarchy();
    };
    news.before();
    ASSERT_TRUE(tab(driver, "_engineBtn").ok);
    ASSERT_TRUE(driver.until("Engine").ok);
    driver.wait(1);
    EXPECT_TRUE(shown("_autoLock"));
    EXPECT_TRUE(shown("_componentLock"));
    shot(driver, "engine-locked");
    news.opened();
    driver.wait(0.5);
    shot(driver, "engine-opened");
    EXPECT_FALSE(shown("_autoLock")) << "the automatic switch keeps its padlock while the screen is open";
    EXPECT_FALSE(shown("_componentLock")) << "the component button keeps its padlock while the screen is open";

    news.before();
    ASSERT_TRUE(driver.open("CorvaneComponent").ok);
    driver.wait(1);
    auto* screen = UIManager::get<UIComponent>(UI::Type::CorvaneComponent);
    ASSERT_TRUE(screen && screen->_slotDic.find(CorvaneComponentType::Booster));
    auto& booster = screen->_slotDic[CorvaneComponentType::Booster];
    EXPECT_EQ(booster.state(), SlotComponentBase::State::Lock);
    news.opened();
    driver.wait(0.5);
    EXPECT_NE(booster.state(), SlotComponentBase::State::Lock) << "the slot keeps its padlock while the screen is open";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The ship's tab, the last one open before a content's page, opens again when the page's home button leads back.
// When its page fails there (dropped, refused, broken), the player is told, the home tab opens in its place and the
// stage comes back: the content's page never stays up with nothing to leave it by.
TEST(CorvaneJourney, AFailedShipPageOnTheWayHomeFromAContentOpensTheHomeTab) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (int status : {0, 406, 500}) {
        SCOPED_TRACE(status);
        ASSERT_TRUE(tab(driver, "_corvaneBtn").ok);
        ASSERT_TRUE(driver.until("Corvane").ok);
        ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_eventDungeon/_btn").ok);
        ASSERT_TRUE(driver.until("EventDungeon", 20).ok);
        driver.wait(1);
        driver.fail("corvane/page", status);
        auto home = tapInWhenFree(driver, "_homeBtn", "Page-Worldmap_EventDungeon");
        ASSERT_TRUE(home.ok) << home.output;
        for (int i = 0; i < 100 && !UIManager::isActive(UI::Type::SystemPopup); ++i) driver.wait(0.1);
        ASSERT_TRUE(UIManager::isActive(UI::Type::SystemPopup)) << "the failure is told";
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-System").ok);
        driver.wait(2);
        EXPECT_FALSE(UIManager::isActive(UI::Type::EventDungeon)) << "the dungeon's page stayed up";
        EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
        EXPECT_TRUE(UIManager::isActive(UI::Type::Home));
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "an overlay stayed up";
    }
    // The same failure on a tap of the ship's tab keeps the screen that shows, with its highlight, but the ship is
    // the tab the menu opens again the next time it is brought back: it was chosen before the page was asked for.
    driver.fail("corvane/page", 500);
    ASSERT_TRUE(tab(driver, "_corvaneBtn").ok);
    for (int i = 0; i < 100 && !UIManager::isActive(UI::Type::SystemPopup); ++i) driver.wait(0.1);
    ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-System").ok);
    driver.wait(1);
    EXPECT_TRUE(UIManager::isActive(UI::Type::Home));
    auto* menu = UIManager::get<UIBottomMenu>(UI::Type::BottomMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentType(), UIBottomMenu::BottomMenuType::Corvane);
    EXPECT_EQ(menu->animValue(), 0) << "the highlight moves only once the ship's page has come";
    // A dropped page is logged by the transport and again by the page's failure path.
    for (auto& e : driver.unexpectedErrors())
        if (e.find("the connection closed without a reply") == std::string::npos)
            ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

// A box level-up tells the components screen its new level; the box, waiting to be drawn, goes on breathing as it
// was, without starting its pulse again.
TEST(CorvaneJourney, ABoxLevelUpLeavesTheWaitingBoxsPulseRunning) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    ASSERT_TRUE(driver.open("CorvaneComponent").ok);
    driver.wait(1);
    auto* screen = UIManager::get<UIComponent>(UI::Type::CorvaneComponent);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->boxState(), UIComponent::BoxAnimState::CanPick);
    driver.wait(0.3);
    float before = screen->_boxIcon->localScale().x;
    ASSERT_GT(before, 1.001f) << "the waiting box breathes";
    foundation::MM::pub(foundation::MMKey::CorvaneComponentChangeLevel);
    EXPECT_FLOAT_EQ(screen->_boxIcon->localScale().x, before) << "the pulse went back to its start";
    EXPECT_EQ(screen->boxState(), UIComponent::BoxAnimState::CanPick);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace corvane_journey
