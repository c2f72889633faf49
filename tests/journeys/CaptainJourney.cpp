#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/captain/screens/colorful/PopupColorfulInventory.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "features/heroes/screens/UIHeroList.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/ContentsNews.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace captain_journey {

using features::CaptainDataSet;
using features::PlayerDataSet;
using namespace testing_support;

namespace {

// Through the title as a player goes, until the captain has arrived with the player's data.
bool signIn(Driver& driver, std::string* why) {
    if (!tapThroughTitle(driver, why)) return false;
    for (int i = 0; i < 600 && !(PlayerDataSet::GetPlayerCaptain() && CaptainDataSet::GetPlayerPreset(1)); ++i)
        driver.wait(0.1);
    // The home screen and the day's popups come after the data; the journey starts on a quiet home.
    driver.until("Home");
    driver.wait(1);
    driver.closeDayPopups();
    if (!PlayerDataSet::GetPlayerCaptain()) *why = "the player's captain did not arrive";
    return PlayerDataSet::GetPlayerCaptain() != nullptr;
}

/// Starts a battle, agreeing to fight with an open party slot when asked.
void start(Driver& driver, const char* button) {
    ASSERT_TRUE(driver.tap(button).ok);
    driver.wait(0.5);
    if (driver.find("_yesBtn")) ASSERT_TRUE(driver.tap("_yesBtn").ok);
}

/// Taps through a playing cutscene's dialogue, taking a choice with its first button.
void readThrough(Driver& driver, double timeout = 120) {
    for (double t = 0; t < timeout && features::ContentsDataSet::isCutscenePlaying(); t += 0.2) {
        if (driver.find("_choiceBtn"))
            driver.tap("_choiceBtn");
        else if (driver.find("_coverBtn"))
            driver.tap("_coverBtn");
        driver.wait(0.2);
    }
}

/// The opening of a new player: after the prologue the identity card asks for a look, then a name; its stamp lets
/// the story go on. The profile then shows the name and the look.
void makeTheCaptain(Driver& driver) {
    for (int i = 0; i < 100 && !features::ContentsDataSet::isCutscenePlaying() &&
                    !UIManager::isActive(UI::Type::TutorialCapatinCustom);
         ++i)
        driver.wait(0.1);
    readThrough(driver);
    ASSERT_TRUE(driver.until("TutorialCapatinCustom").ok) << "the identity card did not come up";
    driver.wait(1);
    shot(driver, "captain-card-empty");
    // The name waits for the look.
    ASSERT_TRUE(driver.tap("_changeNameBtn").ok);
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::UserInfoNameChange));
    ASSERT_TRUE(driver.tap("_customBtn").ok);
    ASSERT_TRUE(driver.until("Customize").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("femaleToggle").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("confirmBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->gender, features::CaptainGender::Female);
    ASSERT_TRUE(driver.tap("_changeNameBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoNameChange").ok);
    driver.wait(0.3);
    // The first name is free: no price shows.
    auto* price = driver.find("Popup-UserInfo_NameChange/_costText");
    EXPECT_TRUE(!price || !price->activeInHierarchy()) << "the free first name shows a price";
    ASSERT_TRUE(driver.tap("_nicknameInput").ok);
    ASSERT_TRUE(driver.type("Marisol").ok);
    ASSERT_TRUE(driver.tap("_tutorialChangeBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(1);
    EXPECT_EQ(PlayerDataSet::getPlayer()->name, "Marisol");
    EXPECT_FALSE(UIManager::isActive(UI::Type::UserInfoNameChange)) << "the name popup closes on its own";
    shot(driver, "captain-card-filled");
    ASSERT_TRUE(driver.tap("Popup-TutoCaptain/_confirmBtn").ok);
    driver.wait(0.5);
    shot(driver, "captain-card-stamped");
    // The stamp settles, the card goes and the story goes on.
    for (int i = 0; i < 60 && UIManager::isActive(UI::Type::TutorialCapatinCustom); ++i) driver.wait(0.1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::TutorialCapatinCustom));
    for (int i = 0; i < 50 && !features::ContentsDataSet::isCutscenePlaying(); ++i) driver.wait(0.1);
    readThrough(driver);
    driver.wait(1);
    driver.closeDayPopups();
    for (int i = 0; i < 10; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
    }
    ASSERT_TRUE(driver.until("Home").ok);
    ASSERT_TRUE(driver.tap("_captainRoomBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoPopup").ok);
    driver.wait(0.5);
    shot(driver, "captain-new-profile");
    EXPECT_EQ(driver.find("Popup-UserInfo/_nameText")->getComponent<engine::Label>()->plainText(), "Marisol");
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);
}

int pureSouls() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->pure_soul : -1;
}

// A new captain wins the first trial for one pure soul and spends it on a new star; both survive a restart.
TEST(CaptainJourney, ATrialWonPaysThePromotionAndSurvivesARestart) {
    TempFolder dir("captain-journey-new");
    testing_support::DriverOptions options;
    options.account = "new";
    options.title = true;
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        makeTheCaptain(driver);
        // A new captain's trials are still locked on the world map; the journey opens their page itself.
        ASSERT_TRUE(driver.open("CaptainPromoteBattle").ok);
        skipIntro(driver);
        shot(driver, "captain-trials");
        int souls = pureSouls();
        start(driver, "_battleBtn");
        ASSERT_TRUE(waitFor(driver, "BattleResultCaptainPromote")) << "the trial never ended";
        driver.wait(0.5);
        shot(driver, "captain-trial-result");
        ASSERT_EQ(PlayerDataSet::GetPlayerCaptain()->clear_promote_battle, 1) << "the first trial was lost";
        EXPECT_EQ(pureSouls(), souls + 1);
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("CaptainPromoteBattle").ok);
        driver.wait(1);
        auto toCaptain = driver.tap("_captainBtn");
        ASSERT_TRUE(toCaptain.ok) << toCaptain.output;
        ASSERT_TRUE(driver.until("CaptainInfo").ok);
        skipIntro(driver);
        driver.wait(0.5);
        shot(driver, "captain-page");
        ASSERT_TRUE(driver.tap("_promoteToggle").ok);
        driver.wait(0.3);
        shot(driver, "captain-promote");
        {
            // The tab offers grade 2 with its effect and what it adds.
            auto* page = UIManager::get<features::PageCaptainInfo>(UI::Type::CaptainInfo);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->_panelPromote->currentGrade(), 2);
            EXPECT_EQ(page->_panelPromote->_abilityNameText->plainText(), CaptainDataSet::GradeEffectTitle(2));
            EXPECT_NE(page->_panelPromote->_attackSlot->_valueText->plainText().find("(+"), std::string::npos);
        }
        {
            // The gain is that of the grade's base stats: a captain at level 1 with one awakening, at grade 2
            // against grade 1.
            auto* page = UIManager::get<features::PageCaptainInfo>(UI::Type::CaptainInfo);
            auto attack = [&](int grade) {
                return page->CaptainCombatData()
                    ->MakeUnitInfo(1, grade, 1, features::CombatUnitType::player_captain)
                    ->GetBaseStat(foundation::StatType::Atk);
            };
            std::string previewed = page->_panelPromote->_attackSlot->_valueText->plainText();
            EXPECT_EQ(previewed.rfind(attack(2).toDmgString() + " ", 0), 0u) << previewed;
            EXPECT_NE(previewed.find("(+" + (attack(2) - attack(1)).toDmgString() + ")"), std::string::npos)
                << previewed;
        }
        ASSERT_TRUE(driver.tap("_promoteBtn").ok);
        ASSERT_TRUE(driver.until("CaptainPromoteResult").ok);
        {
            // The stars come one after another: the old one first, then the new one.
            auto* result = UIManager::get<features::PopupCaptainInfoPromoteResult>(UI::Type::CaptainPromoteResult);
            ASSERT_NE(result, nullptr);
            driver.wait(0.05);
            EXPECT_LE(result->litStars(), 1);
            driver.wait(1.5);
            EXPECT_EQ(result->litStars(), 2);
            EXPECT_EQ(result->_abilityNameText->plainText(), CaptainDataSet::GradeEffectTitle(2));
        }
        shot(driver, "captain-promote-result");
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->grade, 2);
        EXPECT_EQ(pureSouls(), souls);
        EXPECT_EQ(serverValue(driver, "player_captain", "grade"), 2);
        EXPECT_EQ(serverValue(driver, "player_resource", "pure_soul"), souls);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        {
            auto* page = UIManager::get<features::PageCaptainInfo>(UI::Type::CaptainInfo);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->_gradeGrid->grade, 2) << "the header's grid shows the new grade";
            EXPECT_EQ(page->_panelPromote->currentGrade(), 3) << "the tab moves on to the next grade";
        }
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->grade, 2);
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->clear_promote_battle, 1);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The veteran's grade-5 captain awakens with two heroes' souls, which opens the job and the traits; the job
// changes, the first awaken stage is won for stars, a star goes into a trait and a weapon is worn; a second preset
// is bought. All of it is still there after a restart.
TEST(CaptainJourney, AnAwakenedCaptainChangesJobWinsStarsAndKeepsItAll) {
    TempFolder dir("captain-journey-veteran");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        ASSERT_TRUE(driver.open("CaptainInfo").ok);
        driver.wait(0.5);
        EXPECT_EQ(driver.find("_jobChangeBtn"), nullptr) << "the job button shows before the awakening";
        auto* panel = UIManager::get<features::PageCaptainInfo>(UI::Type::CaptainInfo);
        ASSERT_NE(panel, nullptr);
        {
            // At the highest grade the promotion tab shows the grade's base stats, of a captain at level 1 with one
            // awakening, not the veteran's own.
            ASSERT_TRUE(driver.tap("_promoteToggle").ok);
            driver.wait(0.3);
            ASSERT_TRUE(panel->_panelPromote->isMaxGrade());
            auto unit = panel->CaptainCombatData()->MakeUnitInfo(1, PlayerDataSet::GetPlayerCaptain()->grade, 1,
                                                                 features::CombatUnitType::player_captain);
            EXPECT_EQ(panel->_panelPromote->_attackSlot->_valueText->plainText(),
                      unit->GetBaseStat(foundation::StatType::Atk).toDmgString());
        }
        {
            // Closing a promotion's result announces what has opened, and runs none of the home screen's popups.
            ContentsNews news(driver, {features::ContentsType::Gacha});
            ASSERT_TRUE(news.ready());
            ASSERT_TRUE(driver.open("CaptainPromoteResult").ok);
            driver.wait(0.5);
            news.before();
            news.opened();
            auto& chain = UIManager::hooks().eventUpdateCheck;
            auto saved = chain;
            int chained = 0;
            chain = [&chained] { ++chained; };
            ASSERT_TRUE(driver.back().ok);
            driver.wait(0.3);
            chain = saved;
            EXPECT_EQ(chained, 0);
            ASSERT_TRUE(driver.until("ContentsOpen").ok);
            ASSERT_TRUE(driver.back().ok);
            driver.wait(0.5);
            features::ContentsDataSet::clearNewOpenContentsList();
        }
        ASSERT_TRUE(driver.tap("_awakenToggle").ok);
        driver.wait(0.3);
        pickAwakenSouls(driver, "_selectBtn1");
        {
            // A pick short of souls colours its picker; emptied when the tab shows again, the picker keeps the
            // colour until the next pick.
            auto& picker = panel->_panelAwaken->_slotAwakenSelect1;
            auto hero = features::HeroDataSet::getHero(picker.HeroId);
            ASSERT_TRUE(hero);
            int souls = hero->soul;
            hero->soul = 0;
            picker.SelectHero(hero->hero_id);
            hero->soul = souls;
            auto* count = driver.find("_needCountText1");
            ASSERT_NE(count, nullptr);
            auto lacking = *panel->_panelAwaken->_selectBtn1->lackColor;
            EXPECT_EQ(count->getComponent<engine::Label>()->color, lacking);
            ASSERT_TRUE(driver.tap("_promoteToggle").ok);
            driver.wait(0.3);
            ASSERT_TRUE(driver.tap("_awakenToggle").ok);
            driver.wait(0.3);
            EXPECT_EQ(picker.HeroId, 0);
            EXPECT_EQ(count->getComponent<engine::Label>()->color, lacking);
        }
        pickAwakenSouls(driver, "_selectBtn1");
        pickAwakenSouls(driver, "_selectBtn2");
        // Opened again, the list starts on the pick: confirming it untouched keeps it.
        int first = panel->_panelAwaken->_slotAwakenSelect1.HeroId;
        ASSERT_NE(first, 0);
        ASSERT_TRUE(driver.tap("_selectBtn1").ok);
        ASSERT_TRUE(driver.until("SoulList").ok);
        driver.wait(0.5);
        EXPECT_EQ(UIManager::get<features::PopupSoulList>(UI::Type::SoulList)->selectHeroId(), first);
        ASSERT_TRUE(driver.tap("Popup-SoulList/_confirmBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(panel->_panelAwaken->_slotAwakenSelect1.HeroId, first);
        shot(driver, "captain-awaken");
        ASSERT_TRUE(driver.tap("_awakenBtn").ok);
        ASSERT_TRUE(driver.until("CaptainInfoAwakenResult").ok);
        driver.wait(0.5);
        shot(driver, "captain-awaken-result");
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->awake, 1);
        EXPECT_EQ(serverValue(driver, "player_captain", "awake"), 1);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.3);
        EXPECT_FALSE(panel->_panelAwaken->_awakenBtn->usableLook()) << "the pickers are empty again";
        ASSERT_NE(driver.find("_jobChangeBtn"), nullptr);
        ASSERT_NE(driver.find("_traitBtn"), nullptr);

        driver.wait(0.5);
        auto job = driver.tap("_jobChangeBtn");
        ASSERT_TRUE(job.ok) << job.output;
        driver.wait(0.5);
        shot(driver, "captain-after-awaken");
        ASSERT_TRUE(driver.until("CaptainInfoJob").ok);
        skipIntro(driver);
        driver.wait(0.3);
        auto skillIcon = [&] {
            auto* page = UIManager::get<features::PageCaptainInfo>(UI::Type::CaptainInfo);
            auto sprite = page ? page->_panelAwaken->_skillIconImage->sprite() : nullptr;
            return sprite ? sprite->name : std::string();
        };
        std::string iconBefore = skillIcon();
        ASSERT_TRUE(driver.tap("_jobRangeDealer").ok);
        ASSERT_TRUE(driver.tap("_jobFire").ok);
        shot(driver, "captain-job");
        // The element's name alone: its glyph is on its toggle.
        EXPECT_EQ(textOf(driver, "Popup-Captaininfo_Job/_attributeText"),
                  foundation::CommonEnumUtil::GetAttributeStr(foundation::Attribute::Fire));
        ASSERT_TRUE(driver.tap("_confirmBtn").ok);
        driver.wait(1);
        EXPECT_NE(skillIcon(), iconBefore) << "the new job brings its own skill";
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(1)->role, foundation::Role::RangeDealer);
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(1)->attribute, foundation::Attribute::Fire);

        ASSERT_TRUE(driver.tap("_awakenBattleBtn").ok);
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        skipIntro(driver);
        shot(driver, "captain-awaken-battles");
        // The awaken party's line-up shows its captain preset, which the preset popup changes.
        ASSERT_TRUE(driver.tap("_formationBtn").ok);
        ASSERT_TRUE(driver.until("PartyEdit").ok);
        skipIntro(driver);
        driver.wait(0.5);
        shot(driver, "captain-awaken-party");
        {
            auto* preset = driver.find("_captainInfo/_presetIdText");
            ASSERT_NE(preset, nullptr) << "the line-up shows the captain";
            EXPECT_EQ(preset->getComponent<engine::Label>()->plainText(), "1");
        }
        ASSERT_TRUE(driver.tap("_captainInfo/_presetBtn").ok);
        ASSERT_TRUE(driver.until("CaptainInfoPreset").ok);
        driver.wait(0.3);
        // The presets' explanation reads as its text, not as its key.
        driver.wait(0.5);
        auto info = tapIn(driver, "_infoBtn", "Popup-Captaininfo_Preset");
        ASSERT_TRUE(info.ok) << info.output;
        ASSERT_TRUE(driver.until("CommonPopupTitle").ok);
        driver.wait(0.3);
        {
            auto* message = driver.find("Popup-CommonTitle/_messageText");
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->getComponent<engine::Label>()->plainText(),
                      foundation::Locale::get("CAPTAIN.PRESET_DESC"));
        }
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("Page-PartyEdit/_cancelBtn").ok);
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        driver.wait(0.5);
        start(driver, "_battleStartBtn");
        ASSERT_TRUE(waitFor(driver, "BattleResultCaptainAwakenBattle")) << "the awaken battle never ended";
        driver.wait(0.5);
        shot(driver, "captain-awaken-battle-result");
        ASSERT_EQ(CaptainDataSet::GetPlayerAwakenBattle()->best_stage, 1) << "the first awaken stage was lost";
        int stars = PlayerDataSet::GetPlayerCaptain()->pure_star;
        EXPECT_GE(stars, 1);
        EXPECT_EQ(serverValue(driver, "player_captain", "pure_star"), stars);
        EXPECT_EQ(serverValue(driver, "player_captain_awaken_battle", "best_stage"), 1);
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        driver.wait(0.5);
        EXPECT_NE(driver.find("_lockMark"), nullptr) << "stage 2 and later stay locked";

        ASSERT_TRUE(driver.tap("_captainBtn").ok);
        ASSERT_TRUE(driver.until("CaptainInfo").ok);
        skipIntro(driver);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_traitBtn").ok);
        ASSERT_TRUE(driver.until("CaptainInfoTrait").ok);
        skipIntro(driver);
        driver.wait(0.5);
        shot(driver, "captain-traits-open");
        // The plan counts as a bare figure over the captain's stars with their separators, nothing else in the text.
        auto starText = [&] {
            return std::to_string(CaptainDataSet::GetPlayerPreset(1)->GetTotalTraitPureStar()) + "/" +
                   foundation::ZUtil::commaNotation(PlayerDataSet::GetPlayerCaptain()->pure_star);
        };
        EXPECT_EQ(textOf(driver, "Popup-Captaininfo_Trait/_pureStarText"), starText());
        {
            // Its explanation, too, reads as its text.
            auto info = tapIn(driver, "_infoBtn", "Popup-Captaininfo_Trait");
            ASSERT_TRUE(info.ok) << info.output;
            ASSERT_TRUE(driver.until("CommonPopupTitle").ok);
            driver.wait(0.3);
            auto* message = driver.find("Popup-CommonTitle/_messageText");
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->getComponent<engine::Label>()->plainText(),
                      foundation::Locale::get("CAPTAIN.TRAIT_DESC"));
            ASSERT_TRUE(driver.back().ok);
            driver.wait(0.3);
        }
        // The first trait's slot; the cells of the screens below are covered.
        bool tapped = false;
        for (int n = 0; n < 30 && !tapped; ++n) tapped = driver.tap("_thisBtn", n).ok;
        ASSERT_TRUE(tapped);
        int planned = CaptainDataSet::GetPlayerPreset(1)->GetTotalTraitPureStar();
        ASSERT_TRUE(driver.tap("_addBtn").ok);
        shot(driver, "captain-traits");
        EXPECT_EQ(textOf(driver, "Popup-Captaininfo_Trait/_pureStarText"),
                  std::to_string(planned + 1) + "/" +
                      foundation::ZUtil::commaNotation(PlayerDataSet::GetPlayerCaptain()->pure_star));
        ASSERT_TRUE(driver.tap("_confirmBtn").ok);
        driver.wait(1);
        ASSERT_EQ(CaptainDataSet::GetPlayerTraitList(1).size(), 1u);
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(1)->GetTotalTraitPureStar(), 1);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.3);

        ASSERT_TRUE(driver.tap("_equipToggle").ok);
        driver.wait(0.3);
        shot(driver, "captain-equipment");
        bool piece = false;
        for (int n = 0; n < 30 && !piece; ++n) piece = driver.tap("_thisBtn", n).ok;
        ASSERT_TRUE(piece);
        ASSERT_TRUE(driver.until("CaptainEquipInfo").ok);
        skipIntro(driver);
        driver.wait(0.3);
        {
            // The piece reads the captain's rank as the hero ranks do, and each stat as a stat line: its name and
            // its value at the captain's grade.
            auto c = PlayerDataSet::GetPlayerCaptain();
            auto* marks = driver.find(c->awake > 0 ? "_gradeObj/_awakenGradeObjList" : "_gradeObj/_normalGradeObjList");
            ASSERT_NE(marks, nullptr) << "the rank is a grade grid";
            int shown = 0;
            for (auto& mark : marks->children()) shown += mark->activeSelf();
            EXPECT_EQ(shown, c->awake > 0 ? c->awake : c->grade);
            auto model = CaptainDataSet::GetEquipmentModel(1);
            auto grade = CaptainDataSet::GetEquipGradeModel(1, c->grade);
            ASSERT_TRUE(model && grade);
            auto* name = driver.find("_mainStatSlot/_nameText");
            auto* value = driver.find("_mainStatSlot/_valueText");
            ASSERT_TRUE(name && value) << "the main stat is a stat line";
            EXPECT_EQ(name->getComponent<engine::Label>()->plainText(),
                      foundation::CommonEnumUtil::getStatTypeLocaleShort(model->statMain));
            EXPECT_EQ(value->getComponent<engine::Label>()->plainText(),
                      foundation::CommonEnumUtil::getStatStr(model->statMain, BBNumber(grade->stat_main)));
        }
        auto attack = [] {
            auto data = features::CaptainCombatData::ForPlayer(1);
            return data
                ->MakeUnitInfo(PlayerDataSet::GetPlayerCaptain()->level, PlayerDataSet::GetPlayerCaptain()->grade,
                               PlayerDataSet::GetPlayerCaptain()->awake, features::CombatUnitType::player_captain)
                ->GetBaseStat(foundation::StatType::Atk);
        };
        auto atkBefore = attack();
        ASSERT_TRUE(driver.tap("_mountBtn").ok);
        driver.wait(1);
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(1)->equipDic[foundation::EquipPart::Weapon], 1);
        EXPECT_GT(attack().toDouble(), atkBefore.toDouble()) << "the weapon adds to the attack";

        ASSERT_TRUE(driver.tap("_presetBtn").ok);
        ASSERT_TRUE(driver.until("CaptainInfoPreset").ok);
        skipIntro(driver);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_unlockBtn").ok);
        ASSERT_TRUE(driver.until("CommonPopupPay").ok);
        driver.wait(0.3);
        bool paid = false;
        for (int n = 0; n < 5 && !paid; ++n) paid = driver.tap("_confirmBtn", n).ok;
        ASSERT_TRUE(paid);
        driver.wait(1);
        ASSERT_TRUE(CaptainDataSet::GetPlayerPreset(2));
        EXPECT_TRUE(CaptainDataSet::GetPlayerTraitList(2).empty());
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(2)->equipDic[foundation::EquipPart::Weapon], 0);
        shot(driver, "captain-presets");
        // The bought preset is renamed from its row.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_editNameBtn", 1));
        ASSERT_TRUE(driver.until("CommonPopupChangeText").ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_inputField").ok);
        ASSERT_TRUE(driver.type("Vanguard").ok);
        ASSERT_TRUE(driver.tap("Popup-CommonChangeText/_confirmBtn").ok);
        driver.wait(1);
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(2)->name, "Vanguard");

        // The own profile from the home's captain room; a new nickname for cash. The awaken battles' home
        // button leads straight back to the stage, and the bottom menu home.
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Page-Worldmap_CaptainAwaken/_homeBtn"));
        for (int i = 0; i < 100 && UIManager::isActive(UI::Type::CaptainAwakenBattle); ++i) driver.wait(0.1);
        driver.wait(1);
        EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "UI-BottomMenu/_homeBtn"));
        ASSERT_TRUE(driver.until("Home").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_captainRoomBtn").ok);
        ASSERT_TRUE(driver.until("UserInfoPopup").ok);
        skipIntro(driver);
        shot(driver, "captain-profile");
        EXPECT_EQ(driver.find("_nameText")->getComponent<engine::Label>()->plainText(), "Aldric");
        ASSERT_TRUE(driver.tap("_editBtn").ok);
        ASSERT_TRUE(driver.until("UserInfoEdit").ok);
        skipIntro(driver);
        // The stage goes on behind; a tap that lands while its change covers the screen is tried again.
        for (int i = 0; i < 3 && !UIManager::isActive(UI::Type::UserInfoNameChange); ++i) {
            driver.wait(0.5);
            if (driver.find("_nameBtn")) driver.tap("_nameBtn");
            driver.wait(0.5);
        }
        ASSERT_TRUE(driver.until("UserInfoNameChange").ok);
        skipIntro(driver);
        // A new name costs cash, priced on the change button; the empty field shows the name now.
        auto* price = driver.find("Popup-UserInfo_NameChange/_costText");
        ASSERT_TRUE(price && price->activeInHierarchy()) << "the paid change shows no price on its button";
        EXPECT_NE(price->getComponent<engine::Label>()->plainText().find("100"), std::string::npos);
        EXPECT_EQ(driver.find("Popup-UserInfo_NameChange/Placeholder")->getComponent<engine::Label>()->plainText(),
                  "Aldric");
        ASSERT_TRUE(driver.tap("_nicknameInput").ok);
        ASSERT_TRUE(driver.type("Corsair").ok);
        ASSERT_TRUE(driver.tap("_changeBtn").ok);
        driver.wait(1);
        EXPECT_EQ(PlayerDataSet::getPlayer()->name, "Corsair");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        auto captain = PlayerDataSet::GetPlayerCaptain();
        EXPECT_EQ(captain->awake, 1);
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(1)->role, foundation::Role::RangeDealer);
        EXPECT_EQ(CaptainDataSet::GetPlayerTraitList(1).size(), 1u);
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(1)->equipDic[foundation::EquipPart::Weapon], 1);
        ASSERT_TRUE(CaptainDataSet::GetPlayerPreset(2));
        EXPECT_EQ(CaptainDataSet::GetPlayerPreset(2)->name, "Vanguard");
        EXPECT_EQ(CaptainDataSet::GetPlayerAwakenBattle()->best_stage, 1);
        EXPECT_EQ(PlayerDataSet::getPlayer()->name, "Corsair");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The captain's card leads the hero strip and opens its page; the page explains itself: the role toast, the status
// popup, the several-level popup by holding the level button and the colour-stone bag. Its arrows walk the strip's
// heroes and the hero page's arrows lead back; the outfits tab reaches the colour workshop; the profile breaks a
// party's power down.
TEST(CaptainJourney, TheCaptainCardOpensItsPageWhoseButtonsExplainIt) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(driver.tap("_tarrantBtn").ok);
    ASSERT_TRUE(driver.until("HeroList").ok);
    driver.wait(1);
    shot(driver, "captain-card");
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "UI-HeroList/_thisBtn", 0));
    ASSERT_TRUE(driver.until("CaptainInfo").ok);
    skipIntro(driver);
    driver.wait(0.5);
    ASSERT_NE(driver.find("_heroLeftBtn"), nullptr) << "the strip's heroes are a step away";
    {
        // Magicite reads as every counter reads it, in whole pieces, also when the idle earnings left a fraction.
        auto res = PlayerDataSet::playerResource();
        ASSERT_TRUE(res);
        auto kept = res->magicite;
        res->magicite = BBNumber::fromDouble(419.6);
        foundation::MM::pub(foundation::MMKey::ChangeMagicite);
        driver.frames(1);
        EXPECT_EQ(textOf(driver, "_magiciteEnum/_enumValueText"), "419");
        res->magicite = kept;
        foundation::MM::pub(foundation::MMKey::ChangeMagicite);
    }
    EXPECT_TRUE(foundation::SoundManager::sourceMuted(foundation::SoundType::Battle))
        << "the battle behind the page is quiet";
    // The skill's icon explains the skill.
    ASSERT_TRUE(driver.tap("_skillBtn").ok);
    ASSERT_TRUE(driver.until("ToastInfoSkill").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);

    // Not yet awakened: the job button explains the roles.
    ASSERT_TRUE(driver.tap("_jobInfoBtn").ok);
    ASSERT_TRUE(driver.until("CaptainInfoToastRole").ok);
    driver.wait(0.5);
    shot(driver, "captain-role-toast");
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);

    ASSERT_TRUE(driver.tap("_infoBtn").ok);
    ASSERT_TRUE(driver.until("CaptainInfoStatus").ok);
    driver.wait(0.5);
    shot(driver, "captain-status");
    {
        // The resistances read as the stat rows: the elements' in points, debuff and control in per cent (the
        // veteran's captain holds 0.02 of all and 0.05 of both others).
        std::vector<features::SlotStatLevel*> resists;
        if (auto* list = driver.find("_slotResistList"))
            for (auto& row : list->children())
                if (auto* slot = row->getComponent<features::SlotStatLevel>()) resists.push_back(slot);
        ASSERT_EQ(resists.size(), 7u);
        // Both columns, the captain's own and aboard, hold the same value.
        auto reads = [](features::SlotStatLevel& row) {
            return row._nameText->plainText() + "  " + row._valueText1->plainText() + "  " +
                   row._valueText2->plainText();
        };
        using foundation::StatType;
        EXPECT_EQ(reads(*resists[0]),
                  foundation::CommonEnumUtil::getStatTypeLocaleShort(StatType::ResistAll) + "  2  2");
        EXPECT_EQ(reads(*resists[5]),
                  foundation::CommonEnumUtil::getStatTypeLocaleShort(StatType::ResistDebuff) + "  5%  5%");
        EXPECT_EQ(reads(*resists[6]),
                  foundation::CommonEnumUtil::getStatTypeLocaleShort(StatType::ResistCC) + "  5%  5%");
    }
    // Its two buttons explain how the stats are made, on land and aboard.
    ASSERT_TRUE(driver.tap("Popup-CaptainInfo_Status/_basicStatBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoBasicStatus").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("Popup-CaptainInfo_Status/_corvaneStatBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoCorvaneStatus").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);

    // Holding the level button opens the popup that buys several levels; closing it buys none.
    int level = PlayerDataSet::GetPlayerCaptain()->level;
    ASSERT_TRUE(driver.hold("_levelUpBtn", 1.8).ok);
    ASSERT_TRUE(driver.until("CaptainInfoLevelup").ok);
    driver.wait(0.5);
    shot(driver, "captain-levelup-popup");
    EXPECT_EQ(textOf(driver, "Popup-CaptainInfo_LevelUp/_nameText"), PlayerDataSet::getPlayer()->name)
        << "the popup names the player's captain";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-CaptainInfo_LevelUp/_closeBtn"));
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CaptainInfoLevelup));
    EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->level, level);

    driver.requests();
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_JewelInventory"));
    ASSERT_TRUE(driver.until("ColorfulInventory").ok);
    driver.wait(0.5);
    shot(driver, "captain-stone-bag");
    {
        // The bag keeps three entries ready from its opening, whatever the stones it lists.
        auto* bag = UIManager::get<features::PopupColorfulInventory>(UI::Type::ColorfulInventory);
        ASSERT_NE(bag, nullptr);
        int entries = 0, shown = 0;
        for (auto& child : bag->_scroll->content()->gameObject().children())
            if (child->getComponent<features::SlotColorfulSkinBag>()) {
                ++entries;
                shown += child->activeSelf() ? 1 : 0;
            }
        int held = 0;
        for (int id = 1; id <= 7; ++id) held += features::PageColorful::GetStoneCount(id) > 0 ? 1 : 0;
        EXPECT_EQ(shown, held);
        EXPECT_GE(entries, std::max(held, features::PopupColorfulInventory::PooledEntries));
    }
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);

    // Right goes to the strip's first hero; from there, left closes the circle back to the captain.
    auto* strip = UIManager::get<features::UIHeroList>(UI::Type::HeroList);
    ASSERT_NE(strip, nullptr);
    ASSERT_FALSE(strip->CurrentHeroModelList().empty());
    ASSERT_TRUE(driver.tap("_heroRightBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    auto* heroPage = UIManager::get<features::PageHeroInfo>(UI::Type::HeroInfo);
    ASSERT_NE(heroPage, nullptr);
    EXPECT_EQ(heroPage->heroModel()->id, strip->CurrentHeroModelList().front()->id);
    skipIntro(driver);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Page-HeroInfo/_leftHeroBtn"));
    ASSERT_TRUE(driver.until("CaptainInfo").ok);
    driver.wait(0.5);

    // The outfits tab: an outfit with colour variants opens the creation popup. Its entries are the captain in
    // each outfit with their marks, and its buttons are the wear and the two colour ones (the stone bag is the
    // page's).
    ASSERT_TRUE(driver.tap("_skinToggle").ok);
    driver.wait(0.5);
    EXPECT_EQ(driver.find("_panelSkin/_stoneBagBtn"), nullptr);
    EXPECT_EQ(driver.find("_panelSkin/_nameText"), nullptr);
    shot(driver, "captain-outfits");
    ASSERT_TRUE(driver.tap("_panelSkin/_thisBtn", 1).ok);
    driver.wait(0.3);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_ColorfulCreate"));
    ASSERT_TRUE(driver.until("ColorfulCreate").ok);
    driver.wait(0.5);
    shot(driver, "captain-colour-create");
    UIManager::HideAllPopup();
    UIManager::hide(UI::Type::CaptainInfo);
    driver.wait(0.5);

    // The profile's party power, broken down by the captain and each hero.
    ASSERT_TRUE(driver.tap("_homeBtn").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_captainRoomBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoPopup").ok);
    skipIntro(driver);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_partyPowerBtn").ok);
    ASSERT_TRUE(driver.until("CaptainInfoBattlePower").ok);
    driver.wait(0.5);
    shot(driver, "captain-party-power");
    for (int i = 0; i < 5 && UIManager::isActive(UI::Type::CaptainInfoBattlePower); ++i) {
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
    }
    ASSERT_FALSE(UIManager::isActive(UI::Type::CaptainInfoBattlePower));

    // The profile's titles: the owned one is chosen from the list and worn.
    ASSERT_EQ(PlayerDataSet::getPlayer()->tag, 0);
    ASSERT_TRUE(driver.tap("_editBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoEdit").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_tagBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoTag").ok);
    driver.wait(0.5);
    shot(driver, "captain-titles");
    auto* titles = UIManager::get<features::PopupUserInfoTag>(UI::Type::UserInfoTag);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->curSelect(), 0) << "with no title worn none is chosen yet";
    // The list opens on its first row, marked, though confirm would still send no title until a row is tapped.
    EXPECT_EQ(titles->_scroll->selected(), 0);
    // A tap marks its row through the row's own mark; the rows in view are not filled again.
    int fills = 0;
    auto fill = titles->_scroll->onFill;
    titles->_scroll->onFill = [&](engine::GameObject& row, int i) {
        ++fills;
        fill(row, i);
    };
    ASSERT_TRUE(driver.tap("Popup-UserInfo_Tag/_thisBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(titles->curSelect(), 1);
    EXPECT_EQ(fills, 0);
    titles->_scroll->onFill = fill;
    ASSERT_TRUE(driver.tap("Popup-UserInfo_Tag/_confirmBtn").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::UserInfoTag));
    EXPECT_EQ(PlayerDataSet::getPlayer()->tag, 1);

    // The own profile opened for viewing only (as from the player's own ranking row) offers no editing, but its
    // frame is still the player's to choose; a stranger's profile offers neither, even when opened for editing.
    auto* profile = UIManager::get<features::PopupUserInfo>(UI::Type::UserInfoPopup);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->playerInfo());
    auto own = *profile->playerInfo();
    struct Case {
        int playerId;
        bool isEdit, frame;
    };
    for (auto c : {Case{own.player_id, false, true}, Case{own.player_id + 1, true, false}}) {
        auto info = engine::makeRef<features::PlayerInfo>(own);
        info->player_id = c.playerId;
        UIManager::hide(UI::Type::UserInfoPopup);
        UIManager::show(UI::Type::UserInfoPopup, features::PopupUserInfo::MakeParam(info, c.isEdit));
        driver.wait(0.3);
        profile = UIManager::get<features::PopupUserInfo>(UI::Type::UserInfoPopup);
        ASSERT_NE(profile, nullptr);
        EXPECT_FALSE(profile->_editBtn->gameObject().activeSelf()) << c.playerId;
        EXPECT_EQ(profile->_frameBtn->gameObject().activeSelf(), c.frame) << c.playerId;
        if (c.frame) {
            ASSERT_TRUE(driver.tap("Popup-UserInfo/_frameBtn").ok);
            ASSERT_TRUE(driver.until("PlayerGuildEmblemEdit").ok);
            UIManager::hide(UI::Type::PlayerGuildEmblemEdit);
        }
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace captain_journey
