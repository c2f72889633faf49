#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/text/Label.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "features/companions/battle/CombatPet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarExchange.h"
#include "features/companions/screens/familiar/PopupFamiliarInfo.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/companions/screens/pet/PagePetDungeon.h"
#include "features/companions/screens/pet/PopupPetInfo.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"
#include "support/TrackedNames.h"

namespace companions_journey {

using namespace features;
using namespace testing_support;

namespace {

/// Signs in and opens the main party's editor from the stage's party button, closing the login's popups first.
bool openPartyEditor(Driver& driver, std::string* why) {
    if (!testing_support::signInForHeroes(driver, why, 6)) return false;
    if (!driver.until("BottomMenu").ok) return false;
    auto party = driver.tap("_partyBtn");
    for (int i = 0; i < 100 && !party.ok; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
        party = driver.tap("_partyBtn");
    }
    if (!party.ok) *why = party.output;
    if (!party.ok || !driver.until("PartyEdit").ok) return false;
    driver.wait(1);
    // The party editor's first visit plays its tutorial; the player steps through it.
    for (int i = 0; i < 30 && driver.find("_nextBtn"); ++i) {
        driver.tap("_nextBtn");
        driver.wait(0.5);
    }
    return true;
}

BBNumber magicite() { return PlayerDataSet::playerResource()->familiar_magicite; }

/// From the pet dungeon's page, the pet from the dungeon party's editor (through the editor's lesson).
void openPetFromDungeonParty(Driver& driver) {
    ASSERT_TRUE(driver.tap("_formationBtn").ok);
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    driver.wait(1);
    for (int i = 0; i < 30 && driver.find("_nextBtn"); ++i) {
        driver.tap("_nextBtn");
        driver.wait(0.5);
    }
    auto pet = driver.tap("_petBtn");
    ASSERT_TRUE(pet.ok) << pet.output;
    ASSERT_TRUE(driver.until("PetInfo").ok);
    driver.wait(0.5);
}

// The party editor opens the familiars; one levels, levels several times by a hold, evolves, joins the party and
// stands beside the ship in the stage, and its blows land in the pet dungeon's fight; souls are exchanged; all of it
// survives a restart.
TEST(CompanionsJourney, AFamiliarGrowsJoinsThePartyFightsAndSurvivesARestart) {
    TempFolder dir("companions-journey");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openPartyEditor(driver, &why)) << why;
        auto familiars = driver.tap("_familiarBtn");
        ASSERT_TRUE(familiars.ok) << familiars.output;
        ASSERT_TRUE(driver.until("FamiliarList").ok);
        driver.wait(0.5);
        {
            // The rows come from ten made ahead under the list, not one copy made for each row in view.
            auto* list = UIManager::get<PopupFamiliarList>(UI::Type::FamiliarList);
            ASSERT_NE(list, nullptr);
            EXPECT_GE(list->pooledRows() + static_cast<int>(list->_scroll->visibleSlots().size()), 10);
        }
        // Rows follow the table: familiars 1 to 4; the second is ready to evolve.
        ASSERT_TRUE(driver.tap("_btn", nthUnder(driver, "_btn", "Popup-Familiar_List") + 1).ok);
        ASSERT_TRUE(driver.until("FamiliarInfo").ok);
        driver.wait(0.5);

        auto familiar = [] { return FamiliarDataSet::getFamiliar(2); };
        int level = familiar()->level;
        BBNumber before = magicite();
        auto enchantEffect = [] {
            auto* info = UIManager::get<PopupFamiliarInfo>(UI::Type::FamiliarInfo);
            return info && info->_particleSystem->activeSelf();
        };
        EXPECT_FALSE(enchantEffect()) << "the enchant effect plays at an enchant, not as the popup opens";
        ASSERT_TRUE(driver.tap("Popup-Familiar_Info/_enchantBtn").ok);
        driver.wait(1);
        EXPECT_TRUE(enchantEffect()) << "an enchant plays the effect";
        EXPECT_EQ(familiar()->level, level + 1);
        EXPECT_LT(magicite().toDouble(), before.toDouble());
        // The magicite left shows in the popup's currency widget, with its icon.
        {
            auto* info = UIManager::get<PopupFamiliarInfo>(UI::Type::FamiliarInfo);
            ASSERT_TRUE(info && info->_uiObjEnum->_enumValueText);
            EXPECT_EQ(info->_uiObjEnum->_enumValueText->plainText(),
                      foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::FamiliarMagicite,
                                                               magicite(), false));
            EXPECT_EQ(info->_uiObjEnum->enumType(), foundation::ResultItem::Target::FamiliarMagicite);
        }

        // Holding opens the several-level popup once, and its release buys nothing by itself.
        level = familiar()->level;
        ASSERT_TRUE(driver.hold("Popup-Familiar_Info/_enchantBtn", 1.7).ok);
        ASSERT_TRUE(driver.until("FamiliarEnchant").ok);
        driver.wait(0.5);
        EXPECT_EQ(familiar()->level, level);
        EXPECT_FALSE(enchantEffect()) << "and is gone once played";
        ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-Familiar_Enchant", 0, 0.4).ok);
        EXPECT_TRUE(enchantEffect()) << "a several-level enchant plays it again";
        driver.wait(1);
        EXPECT_GT(familiar()->level, level + 1);

        int grade = familiar()->grade;
        UnknownNames names;
        ASSERT_TRUE(driver.tap("_evolutionBtn").ok);
        ASSERT_TRUE(driver.until("FamiliarResult").ok);
        EXPECT_EQ(familiar()->grade, grade + 1);
        // The evolution moves the mission counter of this familiar's evolutions, under a name the game reads.
        names.expectNone("the evolution");
        // Grade 7 opens the third tier, whose new look is announced above the result.
        ASSERT_TRUE(driver.until("FamiliarNew").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-Familiar_New", 0, 0.4).ok);
        EXPECT_FALSE(UIManager::isActive(UI::Type::FamiliarNew));
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-Familiar_Result", 0, 0.4).ok);

        auto equip = driver.tap("_equipBtn");
        ASSERT_TRUE(equip.ok) << equip.output;
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::FamiliarInfo)) << "the equip button closes the page";

        // The familiar in use wears the bunny; the looks screen puts it back in its first look.
        ASSERT_EQ(FamiliarDataSet::getCurrentSkin()->skin_id, 11);
        ASSERT_TRUE(tapUnder(driver, "_skinBtn", "Popup-Familiar_List", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("Familiar").ok);
        driver.wait(0.5);
        // The back key over the looks asks whether to leave the game, as over the battle start; "no" leaves the
        // looks as they were.
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("CommonPopup").ok) << "the back key asks whether to leave the game";
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_noBtn").ok);
        driver.wait(0.5);
        ASSERT_FALSE(UIManager::isActive(UI::Type::CommonPopup));
        ASSERT_TRUE(UIManager::isActive(UI::Type::Familiar)) << "declining the question keeps the looks open";
        EXPECT_FALSE(engine::Application::quitting());
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "UI-Familiar", 0, 0.4).ok);
        ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "UI-Familiar", 0, 0.4).ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::Familiar)) << "a confirmed look closes the screen";
        ASSERT_TRUE(FamiliarDataSet::getCurrentSkin());
        EXPECT_EQ(FamiliarDataSet::getCurrentSkin()->skin_id, 10);

        // The daily exchange: 100 souls of the fox for souls of the pup.
        ASSERT_TRUE(tapUnder(driver, "_exchangeBtn", "Popup-Familiar_List", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("PopupFamiliarExchange").ok);
        driver.wait(0.8);
        ASSERT_TRUE(driver.tap("_materialBtn").ok);
        ASSERT_TRUE(driver.until("PopupFamiliarExchangeChoose").ok);
        driver.wait(0.5);
        {
            // The picker's rows come from ten made ahead under its list as well.
            auto* choose = UIManager::get<PopupFamiliarExchangeChoose>(UI::Type::PopupFamiliarExchangeChoose);
            ASSERT_NE(choose, nullptr);
            EXPECT_GE(choose->pooledRows() + static_cast<int>(choose->_scroll->visibleSlots().size()), 10);
        }
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-FamiliarExchangeChoose", 1).ok)
            << "the fox, after the panda that the veteran has no souls of";
        ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-FamiliarExchangeChoose", 0, 0.4).ok);
        ASSERT_TRUE(driver.tap("_resultBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-FamiliarExchangeChoose").ok);
        ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-FamiliarExchangeChoose", 0, 0.4).ok);
        auto* exchange = UIManager::get<PopupFamiliarExchange>(UI::Type::PopupFamiliarExchange);
        ASSERT_NE(exchange, nullptr);
        // Both chosen familiars show their souls in a reward slot of their own.
        EXPECT_TRUE(exchange->_materialSlot->gameObject().activeInHierarchy());
        EXPECT_TRUE(exchange->_materialOwnText->gameObject().activeInHierarchy()) << "and the material's owned souls";
        EXPECT_TRUE(exchange->_resultSlot->gameObject().activeInHierarchy());
        shot(driver, "soul-exchange-chosen");
        for (int i = 0; i < 40 && exchange->amount() > 100; ++i) ASSERT_TRUE(driver.tap("_decreaseBtn").ok);
        ASSERT_EQ(exchange->amount(), 100);
        EXPECT_FALSE(exchange->_decreaseBtn->interactable);
        (void)driver.tap("_decreaseBtn");
        EXPECT_EQ(exchange->amount(), 100) << "the smallest exchange cannot be stepped down to nothing";
        int souls = familiar()->exp;
        ASSERT_TRUE(tapUnder(driver, "_exchangeBtn", "Popup-FamiliarExchange", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("CommonPopup").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_yesBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        driver.wait(1);
        EXPECT_EQ(familiar()->exp, souls + 100) << "the first stage pays one for one";
        EXPECT_EQ(exchange->usedAmount(), 100);
        UIManager::HideAllPopup();
        driver.wait(0.5);
        {
            // The picker tells its caller the choice while it is still up, and closes after.
            int told = 0;
            bool upWhenTold = false;
            UIManager::show(UI::Type::PopupFamiliarExchangeChoose,
                            PopupFamiliarExchangeChoose::MakeParam(
                                {PopupFamiliarExchange::TargetFamiliarId()},
                                [&](int id) {
                                    told = id;
                                    upWhenTold = UIManager::isActive(UI::Type::PopupFamiliarExchangeChoose);
                                },
                                false));
            ASSERT_TRUE(driver.until("PopupFamiliarExchangeChoose").ok);
            driver.wait(0.5);
            ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-FamiliarExchangeChoose").ok);
            ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-FamiliarExchangeChoose", 0, 0.4).ok);
            EXPECT_EQ(told, PopupFamiliarExchange::TargetFamiliarId());
            EXPECT_TRUE(upWhenTold);
            EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFamiliarExchangeChoose));
        }

        ASSERT_TRUE(driver.tap("_saveBtn").ok);
        driver.wait(2);
        EXPECT_EQ(PartyDataSet::GetPartyFamiliarId(PartyType::Basic), 2);
        // In the stage the familiar stands beside the ship; the saved party joins at the next stage.
        auto* main = CombatMain::instance();
        ASSERT_NE(main, nullptr);
        for (int i = 0; i < 40 && !(main->m_familiar && main->m_familiar->familiarId == 2); ++i) driver.wait(1);
        ASSERT_TRUE(main->m_familiar) << "the party's familiar is in the battle";
        EXPECT_EQ(main->m_familiar->familiarId, 2);
        EXPECT_TRUE(main->m_familiar->hasFigure());
        EXPECT_GT(main->m_familiar->familiarAtk.toDouble(), 0.0);

        // Its blows land in a fight long enough for them: its cooldown starts again with each stage, which this crew
        // wins before it runs out, so the familiar joins the pet dungeon's party, whose boss holds out for a while.
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_wasteland/_btn").ok);
        ASSERT_TRUE(driver.until("WastelandChoice").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_petDungeonBtn/_thisBtn").ok);
        ASSERT_TRUE(driver.until("PetDungeon").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_formationBtn").ok);
        ASSERT_TRUE(driver.until("PartyEdit").ok);
        driver.wait(1);
        for (int i = 0; i < 30 && driver.find("_nextBtn"); ++i) driver.tap("_nextBtn"), driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_familiarBtn").ok);
        ASSERT_TRUE(driver.until("FamiliarList").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_btn", nthUnder(driver, "_btn", "Popup-Familiar_List") + 1).ok);
        ASSERT_TRUE(driver.until("FamiliarInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_equipBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        ASSERT_FALSE(UIManager::isActive(UI::Type::FamiliarList));
        ASSERT_TRUE(driver.tap("_saveBtn").ok);
        ASSERT_TRUE(driver.until("PetDungeon", 10).ok);
        driver.wait(1);
        EXPECT_EQ(PartyDataSet::GetPartyFamiliarId(PartyType::PetDungeon), 2);
        ASSERT_TRUE(driver.tap("_challengeBtn").ok);
        ASSERT_TRUE(waitUntil(driver, [] { return CombatMain::isPlaying(); }, 20));
        ASSERT_TRUE(main->m_familiar) << "the dungeon party's familiar is in the battle";
        EXPECT_EQ(main->m_familiar->familiarId, 2);
        // The player sees the familiar's blow as a number of its own look over a foe: only the familiar's blows play
        // the "bomb" motion, and the fight's log counts what they dealt. A blow on a wounded foe is more than the
        // familiar's attack, so the number is read against the log, not against the attack.
        const BBNumber atk = main->m_familiar->familiarAtk;
        auto familiarDealt = [&] {
            auto* log = CombatLogManager::getCurLog(&main->m_playerGroup);
            return log ? log->totalFamiliarDealAmount : BBNumber::Zero;
        };
        std::string shownBlow;
        auto blowShown = [&] {
            for (auto* text : CombatTextBase::shown()) {
                auto* number = dynamic_cast<CombatDmgFontObject*>(text);
                auto* label = number ? number->txtFont.tryGet() : nullptr;
                auto* anim = number ? number->anim.tryGet() : nullptr;
                if (label && anim && anim->currentState(0).isName("bomb")) {
                    shownBlow = label->text();
                    return true;
                }
            }
            return false;
        };
        bool seen = false;
        for (int i = 0; i < 300 && !seen && CombatMain::isPlaying(); ++i) {
            driver.wait(0.1);
            seen = familiarDealt().toDouble() > 0 && blowShown();
        }
        ASSERT_TRUE(seen) << "no blow of the familiar shows over the boss's side";
        BBNumber dealt = familiarDealt();
        EXPECT_GE(dealt.toDouble(), atk.toDouble()) << "the fight's log counts the familiar's blow";
        EXPECT_EQ(shownBlow, dealt.toDmgString()) << "the number shown is the blow the log counted";
        EXPECT_TRUE(driver.until("BattleResultPetDungeon", 90).ok) << "the dungeon's fight ends";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
        auto familiar = FamiliarDataSet::getFamiliar(2);
        ASSERT_TRUE(familiar);
        EXPECT_EQ(familiar->grade, 7);
        ASSERT_TRUE(FamiliarDataSet::getCurrentSkin());
        EXPECT_EQ(FamiliarDataSet::getCurrentSkin()->skin_id, 10);
        EXPECT_EQ(PartyDataSet::GetPartyFamiliarId(PartyType::Basic), 2);
    }
}

// The ship's remodel room leads to the familiars; its button carries the dot while a familiar can evolve.
TEST(CompanionsJourney, TheRemodelRoomOpensTheFamiliars) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 6)) << why;
    ASSERT_TRUE(driver.until("BottomMenu").ok);
    bool tapped = false;
    for (int i = 0; i < 50 && !tapped; ++i) {
        int n = nthIn(driver, "_corvaneBtn", "UI-BottomMenu");
        tapped = n >= 0 && driver.tap("_corvaneBtn", n).ok;
        if (!tapped) {
            UIManager::HideAllPopup();
            driver.wait(0.2);
        }
    }
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(driver.until("Corvane").ok);
    // The hub's cover lifts once its rooms are drawn.
    for (int i = 0; i < 100 && foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent); ++i)
        driver.wait(0.1);
    driver.wait(0.5);
    // The ship's first visit explains itself; the player steps through.
    for (int i = 0; i < 30 && driver.find("_nextBtn"); ++i) {
        driver.tap("_nextBtn");
        driver.wait(0.5);
    }
    ASSERT_TRUE(tapInWhenFree(driver, "_thisBtn", "_remodelRoomBtn").ok);
    ASSERT_TRUE(driver.until("CorvaneFacility").ok);
    for (int i = 0; i < 100 && foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent); ++i)
        driver.wait(0.1);
    driver.wait(0.5);
    for (int i = 0; i < 30 && driver.find("_nextBtn"); ++i) {
        driver.tap("_nextBtn");
        driver.wait(0.5);
    }
    auto* dot = driver.find("_familiarReddot");
    EXPECT_EQ(dot != nullptr, FamiliarDataSet::CanEvolution());
    ASSERT_TRUE(tapIn(driver, "_familiarBtn", "UI-Corvane_Facility").ok);
    ASSERT_TRUE(driver.until("FamiliarList").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The pet dungeon's fight: its heads-up shows the party, the boss climbs levels until time runs out, the result pays
// crystals, a ticket is gone and the record stands. The pet climbs from 899 to its ascension, which asks first and adds
// a star.
TEST(CompanionsJourney, ThePetDungeonPaysCrystalsAndThePetAscends) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    auto dungeon = [] { return PetDataSet::GetPlayerPetDungeon(); };
    int tickets = dungeon()->ticket_count, crystals = dungeon()->pet_crystal;
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    // The pet dungeon is one of the two entries of the wasteland's choice, which shows its tickets.
    ASSERT_TRUE(driver.tap("_wasteland/_btn").ok);
    ASSERT_TRUE(driver.until("WastelandChoice").ok);
    driver.wait(0.5);
    {
        auto* counter = driver.find("_petDungeonTicketObjEnum/_enumValueText");
        ASSERT_NE(counter, nullptr) << "the choice's pet dungeon shows its tickets";
        EXPECT_EQ(counter->getComponent<engine::Label>()->plainText(), std::to_string(tickets));
    }
    {
        auto enter = driver.tap("_petDungeonBtn/_thisBtn");
        ASSERT_TRUE(enter.ok) << enter.output;
    }
    ASSERT_TRUE(driver.until("PetDungeon").ok);
    driver.wait(1);
    {
        // The fight's start line follows its tracking event in the log.
        StartOrder order;
        ASSERT_TRUE(driver.tap("_challengeBtn").ok);
        ASSERT_TRUE(waitUntil(driver, [] { return CombatMain::isPlaying(); }, 20));
        auto tracked = order.at("track log_game_mode_wasteland_combat");
        auto logged = order.at("log CombatPetDungeonState :: OnBegin() param is null");
        ASSERT_LT(logged, order.count()) << "the fight's start is logged";
        EXPECT_LT(tracked, logged);
    }
    // The fight's heads-up is its own: the player's name over the party's cards, the captain's first.
    EXPECT_EQ(textOf(driver, "m_playerNameTxt"), PlayerDataSet::getPlayer()->name);
    EXPECT_NE(driver.find("UI-BattleInfo/m_captainSlot"), nullptr) << "the party's cards";
    {
        // The camera looks at the boss, the clouds drift slowly, and the pet stands on its own cell of the deck.
        auto* main = CombatMain::instance();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->stageCameraManager.tryGet(), nullptr);
        EXPECT_EQ(main->stageCameraManager->m_curCamMode, CamMode::Boss);
        auto* bg = main->m_combatBg.tryGet();
        ASSERT_TRUE(bg && bg->bgObject);
        EXPECT_FLOAT_EQ(bg->bgObject->m_curFlowSpd, 0.1f);
        auto* field = main->m_combatField ? main->m_combatField->combatFieldObj.tryGet() : nullptr;
        ASSERT_TRUE(field && field->petCell);
        ASSERT_TRUE(main->m_pet && main->m_pet->unitView) << "the pet stands beside the ship";
        EXPECT_FLOAT_EQ(main->m_pet->unitView->position.x, field->petCell->position().x);
        EXPECT_FLOAT_EQ(main->m_pet->unitView->position.y, field->petCell->position().y);
    }
    ASSERT_TRUE(driver.until("BattleResultPetDungeon", 90).ok);
    EXPECT_EQ(dungeon()->ticket_count, tickets - 1);
    EXPECT_GT(dungeon()->pet_crystal, crystals);
    EXPECT_GE(dungeon()->level, 6);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_confirm").ok);
    ASSERT_TRUE(driver.until("PetDungeon").ok);
    driver.wait(1);
    {
        // The page reads one ticket fewer and the new record.
        auto* page = UIManager::get<PagePetDungeon>(UI::Type::PetDungeon);
        ASSERT_NE(page, nullptr);
        auto text = page->_ticketText->plainText();
        EXPECT_EQ(text.substr(text.find_last_not_of("0123456789") + 1), std::to_string(tickets - 1)) << text;
        EXPECT_NE(page->_bestLevelText->plainText().find(std::to_string(dungeon()->level)), std::string::npos);
    }

    // The pet from the dungeon party's editor: from 899 to the ascension, which asks first and adds a star.
    auto hero = features::HeroDataSet::getHeroList().front();
    auto heroAtk = [&] {
        return features::HeroRecords::PlayerHero(*hero, hero->level, features::HeroRecords::PlayerCaptainGrade(),
                                                 features::CombatUnitType::hero, 0, false)
            ->GetBaseStat(foundation::StatType::Atk);
    };
    BBNumber atkBefore = heroAtk();
    ASSERT_NO_FATAL_FAILURE(openPetFromDungeonParty(driver));
    auto levelUpEffect = [] {
        auto* popup = UIManager::get<PopupPetInfo>(UI::Type::PetInfo);
        return popup && popup->_particleSystem->activeSelf();
    };
    EXPECT_FALSE(levelUpEffect()) << "the level-up effect plays at a level-up, not as the popup opens";
    int crystalsBefore = dungeon()->pet_crystal;
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(levelUpEffect()) << "switched off and on, the effect plays again";
    driver.wait(1);
    EXPECT_FALSE(levelUpEffect()) << "and is gone once played";
    EXPECT_EQ(PetDataSet::GetPlayerPet(1)->level, 900);
    EXPECT_LT(dungeon()->pet_crystal, crystalsBefore) << "the level costs crystals";
    auto* bar = driver.find("_crystalText");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getComponent<engine::Label>()->text(), "MAX") << "the next level is an ascension";
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(1);
    EXPECT_EQ(PetDataSet::GetPlayerPet(1)->level, 901);
    {
        auto* popup = UIManager::get<PopupPetInfo>(UI::Type::PetInfo);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->PetStarCount(), 1);
        EXPECT_EQ(popup->_levelText->plainText().find("1"), popup->_levelText->plainText().find_first_of("0123456789"));
        EXPECT_EQ(popup->_petGradeGrid->grade, 1) << "one star";
    }
    EXPECT_GT(heroAtk().toDouble(), atkBefore.toDouble()) << "the pet's bonus reaches the heroes";
    shot(driver, "pet-ascended");

    // The shop tab: a purchase for cash and awaken stones pays its rewards.
    ASSERT_TRUE(driver.tap("_shopToggle").ok);
    driver.wait(0.3);
    shot(driver, "pet-shop");
    int shopLevel = PetDataSet::GetPlayerPetShop() ? PetDataSet::GetPlayerPetShop()->level : 0;
    ASSERT_TRUE(driver.tap("_buyBtn").ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    driver.wait(0.5);
    EXPECT_EQ(PetDataSet::GetPlayerPetShop()->level, shopLevel + 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// A paid action of the pet's popup: how to make it, and the servers' count it moves on by one.
struct PetPayment {
    const char* name;
    const char* action;
    std::function<void(Driver&)> make;
    std::function<int64_t(Driver&)> held;
    std::function<int64_t()> shown;
};

// The pet's level-up and the pet shop's purchase, each with its reply lost and then cut short after the servers
// took the crystals or the gems: after the one popup the pet's popup draws the servers' level, shop level and
// holdings.
TEST(CompanionsJourney, PetPaymentsWhoseRepliesAreLostShowTheServersRecords) {
    const PetPayment cases[] = {
        {"level-up", "pet/level_up",
         [](Driver& driver) {
             ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_levelUpBtn").ok);
             driver.wait(0.5);
             // The level that crosses a star asks first.
             if (UIManager::isActive(UI::Type::CommonPopup))
                 ASSERT_TRUE(tapOnScreen(driver, "CommonPopup", "_yesBtn").ok);
         },
         [](Driver& driver) { return serverRowValue(driver, "player_pet", "pet_id", 1, "level"); },
         [] { return static_cast<int64_t>(PetDataSet::GetPlayerPet(1)->level); }},
        {"shop purchase", "pet/buy",
         [](Driver& driver) {
             ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_shopToggle").ok);
             driver.wait(0.3);
             ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_buyBtn").ok);
         },
         [](Driver& driver) { return serverValue(driver, "player_pet_shop", "level"); },
         [] { return static_cast<int64_t>(PetDataSet::GetPlayerPetShop()->level); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(throughWastelandChoice(driver, "_petDungeonBtn/_thisBtn", "PetDungeon"));
        ASSERT_NO_FATAL_FAILURE(openPetFromDungeonParty(driver));
        auto* popup = UIManager::get<PopupPetInfo>(UI::Type::PetInfo);
        ASSERT_NE(popup, nullptr);
        for (bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "cut short" : "lost");
            int64_t before = c.held(driver);
            driver.loseReply(c.action, cut);
            ASSERT_NO_FATAL_FAILURE(c.make(driver));
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1);
            ASSERT_EQ(c.held(driver), before + 1) << "the servers made it";
            EXPECT_EQ(c.shown(), before + 1);
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
            // What the popup shows is what it draws from the records now.
            const engine::Label* labels[] = {popup->_levelText.get(), popup->_crystalText.get(),
                                             popup->_shopLevelText.get(), popup->_costText.get()};
            std::vector<std::string> shown;
            for (auto* l : labels) shown.push_back(l->plainText());
            popup->Build();
            for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], labels[i]->plainText());
        }
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The pet dungeon is a page of the world map like the others: its back key leads back to the map and the map's to
// the stage, without asking to quit the game; its home button leads to the stage at once.
TEST(CompanionsJourney, ThePetDungeonLeadsBackToTheMapAndHome) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto enter = [&] {
        ASSERT_NO_FATAL_FAILURE(throughWastelandChoice(driver, "_petDungeonBtn/_thisBtn", "PetDungeon"));
    };
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(driver.back().ok);
    driver.wait(1.5);
    EXPECT_FALSE(driver.asksToQuit()) << "the back key asks to quit the game";
    EXPECT_FALSE(UIManager::isActive(UI::Type::PetDungeon));
    EXPECT_TRUE(UIManager::isActive(UI::Type::Worldmap)) << "the back key does not lead back to the map";
    ASSERT_TRUE(driver.back().ok);
    driver.wait(1.5);
    EXPECT_FALSE(driver.asksToQuit()) << "the map's back key asks to quit the game";
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    EXPECT_FALSE(UIManager::isActive(UI::Type::Worldmap));

    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(driver.tap("_homeBtn").ok);
    driver.wait(3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PetDungeon));
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain)) << "the home button does not lead to the stage";
    EXPECT_TRUE(CombatMain::isPlaying());
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace companions_journey
