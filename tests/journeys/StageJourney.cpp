#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/animation/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/device/PlatformServices.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/json/Json.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "features/companions/battle/CombatPet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/gear/logic/EnchantLogic.h"
#include "features/heroes/data/Hero.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/stage/battle/CombatStageBossState.h"
#include "features/stage/battle/CombatStageState.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "features/stage/screens/PopupDefeatTip.h"
#include "features/stage/screens/PopupStageMainBoss.h"
#include "features/stage/screens/StageMonsterInfo.h"
#include "features/stage/screens/StageResourceToast.h"
#include "features/stage/screens/UIStageMain.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "features/stage/screens/worldmap/PageWorldmap.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/BGScroll.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/ScreenWays.h"
#include "support/TempFolder.h"

namespace stage_journey {

using features::CombatMain;
using features::MoneySpentDataSet;
using features::PlayerDataSet;
using namespace testing_support;

namespace {

int stageNow() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->GetStage() : 0;
}

/// Plays until the progress reaches `stage`; false after `limit` seconds of game time.
bool playUntil(Driver& driver, int stage, double limit) {
    for (double t = 0; t < limit && stageNow() < stage; t += 0.5) driver.wait(0.5);
    return stageNow() >= stage;
}

bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

/// The music playing on the stage's music source, empty when it plays none.
std::string musicNow() {
    auto* source = foundation::SoundManager::battleBgmSource();
    return source && source->isPlaying() && source->clip ? foundation::SoundManager::currentBgm() : std::string();
}

/// Opens the main stage's line-up with the party button and reads its first-visit guide.
bool openPartyPage(Driver& driver) {
    if (!driver.tap("_partyBtn").ok || !driver.until("PartyEdit").ok) return false;
    readTutorial(driver);
    return true;
}

}  // namespace

// A new player's ship sails on by itself: the stages count up with metal, stage 10 is elite and is reported and
// synced as the stage after it. A relaunch opens on the saved stage with the metal kept, and once the monsters
// outgrow the crew a stage that runs out of time sends the ship five stages back.
TEST(StageJourney, StagesCountUpTheEliteSyncsATimeOutDropsFiveAndARelaunchResumes) {
    TempFolder dir("stage-journey");
    testing_support::DriverOptions options;
    options.dataDir = dir.string();
    int saved = 0;
    std::string savedMetal;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(UIManager::isActive(UI::Type::StageMain));
        driver.wait(2);
        ASSERT_TRUE(CombatMain::isPlaying());
        driver.requests();
        ASSERT_TRUE(playUntil(driver, 12, 120)) << "the ship is still on stage " << stageNow();
        EXPECT_GT(PlayerDataSet::getPlayerStageInfo()->getMetal(), BBNumber::Zero);
        auto log = driver.requests();
        EXPECT_TRUE(has(log, "game stage/stage_progression stage_id=5 is_win=True -> 200")) << log;
        EXPECT_TRUE(has(log, "game stage/elite_progression stage=10 is_win=True -> 200")) << log;
        // Saved after the win has moved the progress on: the stage synced is the one about to be played.
        EXPECT_TRUE(has(log, "game player/sync stage=11 ")) << log;
        EXPECT_FALSE(has(log, "stage_progression stage_id=10")) << log;

        driver.wait(2);
        saved = stageNow();
        savedMetal = PlayerDataSet::getPlayerStageInfo()->getMetal().ToString();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        int expected =
            features::StageModel::GetStageType(saved) == features::StageType::NormalStage ? saved : saved - 1;
        // The first stage of the relaunch may already be won by the time the display is up.
        EXPECT_GE(stageNow(), expected);
        EXPECT_LE(stageNow(), expected + 2);
        EXPECT_GE(PlayerDataSet::getPlayerStageInfo()->getMetal(), BBNumber(savedMetal));
        // The crew tires: a normal stage that runs out of time sends the ship five stages back.
        int drop = 0, from = 0;
        for (double t = 0; t < 900 && !drop; t += 0.25) {
            int before = stageNow();
            bool normal = CombatMain::curStageType() == features::StageType::NormalStage;
            driver.wait(0.25);
            if (stageNow() < before && normal) drop = before - stageNow(), from = before;
        }
        ASSERT_GT(from, 0) << "no stage was ever lost";
        EXPECT_EQ(drop, std::min(5, from - 1)) << "lost stage " << from;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace stage_agreement {

/// The stage the display shows, as a number; 0 when it shows none.
int shownStage(Driver& driver) {
    auto* node = driver.find("m_stageIdxText");
    auto* label = node ? node->getComponent<engine::Label>() : nullptr;
    if (!label) return 0;
    std::string digits;
    for (char c : label->text())
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? 0 : std::stoi(digits);
}

/// The stage the servers keep from the last sync they took.
int64_t storedStage(Driver& driver) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    if (!account) return -1;
    auto* sync = account->if_contains("player_sync_data");
    auto* stage = sync && sync->is_object() ? sync->as_object().if_contains("stage") : nullptr;
    return stage && stage->is_int64() ? stage->as_int64() : -1;
}

/// Plays for `seconds` of game time; whenever a stage is being fought the display shows the stage the client holds.
void playShowingTheHeldStage(Driver& driver, double seconds) {
    int mismatches = 0;
    for (double t = 0; t < seconds; t += 0.5) {
        driver.wait(0.5);
        if (!CombatMain::isPlaying()) continue;
        if (shownStage(driver) != stageNow() && ++mismatches <= 3)
            ADD_FAILURE() << "the display shows stage " << shownStage(driver) << " where the client holds "
                          << stageNow();
    }
}

}  // namespace stage_agreement

// The veteran sails into the stages its crew cannot hold, wins and loses there, and restarts twice: the display always
// shows the stage the client holds, a restart opens where the last session stood (or on the stage before an elite or
// boss stage) rather than on the stage last lost, and the servers are told that stage.
TEST(StageJourney, TheStageShownHeldAndStoredAgreeAcrossRestartsAtTheCrewsLimit) {
    using namespace stage_agreement;
    TempFolder dir("stage-agreement");
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.dataDir = dir.string();
    int saved = 0;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        if (run > 0) {
            int expected =
                features::StageModel::GetStageType(saved) == features::StageType::NormalStage ? saved : saved - 1;
            EXPECT_GE(stageNow(), expected) << "the restart opened behind stage " << saved;
            EXPECT_LE(stageNow(), expected + 2) << "the restart opened ahead of stage " << saved;
            driver.wait(1);
            EXPECT_GE(storedStage(driver), saved) << "the servers keep a stage below the one held at the close";
        }
        playShowingTheHeldStage(driver, run == 0 ? 600 : 150);
        saved = stageNow();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A veteran who plays on switches on both automatic purchases with real taps, the enchant's (bought with mana) and
// the engine's reinforcement (bought with metal), and keeps climbing: the best stage of the third ten minutes of play
// beats that of the second by far, where a crew whose growth stops at what it held would loop on the same stages.
TEST(StageJourney, AVeteranWhoSpendsWhatItEarnsKeepsClimbing) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    features::EnchantLogic::setAutoLevelUp(false);
    features::EngineLogic::autoLevelUp(false);
    auto r = tapPast(driver, "_enchantBtn", 0, 20);
    ASSERT_TRUE(r.ok) << r.output;
    ASSERT_TRUE(driver.until("Enchant").ok);
    settleScreenChange(driver);
    r = driver.tap("_autoLevelUpToggle");
    ASSERT_TRUE(r.ok) << r.output;
    r = tapPast(driver, "_engineBtn", 0, 20);
    ASSERT_TRUE(r.ok) << r.output;
    ASSERT_TRUE(driver.until("Engine").ok);
    settleScreenChange(driver);
    r = tapPast(driver, "_infoBtn", 0, 20);
    ASSERT_TRUE(r.ok) << r.output;
    ASSERT_TRUE(driver.until("EngineInfo").ok);
    driver.wait(0.5);
    r = tapPast(driver, "_autoToggle", 0, 5);
    ASSERT_TRUE(r.ok) << r.output;
    driver.wait(0.2);
    ASSERT_TRUE(features::EnchantLogic::isAutoLevelUp()) << "the enchant's switch did not turn its purchase on";
    ASSERT_TRUE(features::EngineLogic::isAutoLevelUp()) << "the engine's switch did not turn its reinforcement on";
    int enchant = features::EnchantLogic::getEnchantLevel(features::Role::Tanker);
    int grade = features::EngineDataSet::playerEngine()->grade;
    int best[3] = {0, 0, 0};
    for (int second = 0; second < 1800; second += 5) {
        driver.wait(5);
        best[second / 600] = std::max(best[second / 600], stageNow());
    }
    EXPECT_GT(features::EnchantLogic::getEnchantLevel(features::Role::Tanker), enchant) << "no enchant was bought";
    EXPECT_GT(features::EngineDataSet::playerEngine()->grade, grade) << "the engine was not reinforced";
    EXPECT_GT(best[2], best[1] + 100) << "the crew loops: best stage " << best[0] << ", " << best[1] << ", " << best[2]
                                      << " in each ten minutes";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Once the main stage has passed the first boss's stage, the HUD's boss button opens the list; the battle opens on
// the server's word, the boss falls, the level-up popup shows the new level, and the back key closes it and sends
// the ship back to its endless stages. The stages play their music from the end of the opening on, the boss its
// own, and the stages' comes back after it.
TEST(StageJourney, TheFirstBossIsBeatenAndTheBackKeyReturnsToTheStages) {
    std::vector<std::string> silent;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("no clip to play") != std::string::npos)
            silent.emplace_back(line);
    });
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    EXPECT_EQ(musicNow(), "bgm_main") << "the stage's music after the opening";
    ASSERT_TRUE(playUntil(driver, 11, 120)) << "the ship is still on stage " << stageNow();
    int level = PlayerDataSet::getPlayer()->level;
    ASSERT_TRUE(driver.tap("_bossBtn").ok);
    ASSERT_TRUE(driver.until("StageMainBoss").ok);
    // The first visit explains the bosses.
    driver.wait(1);
    for (int i = 0; i < 5 && driver.find("_nextBtn"); ++i) driver.tap("_nextBtn"), driver.wait(0.5);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/stage-bosses.png");
    // Each boss of the list shows its element; the first boss brings no battle effect, so none is listed.
    auto* element = driver.find("_bossAttributeIcon");
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->getComponent<engine::Image>()->sprite());
    auto* effects = driver.find("_effectText");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->getComponent<engine::Label>()->plainText(), "");
    // The list stays out of sight while the popup opens and shows once it is built, after the opening.
    auto* bosses = UIManager::get<PopupStageMainBoss>(UI::Type::StageMainBoss);
    ASSERT_NE(bosses, nullptr);
    bosses->onDeactivate();
    bosses->onActivate(nullptr);
    EXPECT_FALSE(bosses->_scroll->gameObject().activeSelf()) << "the list waits for the popup to open";
    bosses->AfterActivate();
    EXPECT_TRUE(bosses->_scroll->gameObject().activeSelf());
    EXPECT_EQ(bosses->selectedBossId(), PlayerDataSet::getPlayer()->last_boss_id + 1);
    // The list keeps its slots ready from its creation, more than the rows in view.
    int slots = 0;
    for (auto& child : bosses->_scroll->content()->gameObject().children())
        if (child->getComponent<SlotStageMainBossList>()) ++slots;
    EXPECT_GE(slots, PopupStageMainBoss::SLOTS_MADE_AHEAD);
    // A reward of the chosen boss tells what it is when tapped, over the list.
    ASSERT_TRUE(driver.tap("_essenceSlot").ok);
    ASSERT_TRUE(driver.until("RewardInfo").ok);
    driver.back();
    driver.wait(0.5);
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMainBoss));
    // The list's exit button closes it; the boss button opens it again.
    ASSERT_TRUE(driver.tap("_exitBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::StageMainBoss));
    ASSERT_TRUE(driver.tap("_bossBtn").ok);
    ASSERT_TRUE(driver.until("StageMainBoss").ok);
    driver.wait(1);
    auto battle = driver.tap("_battleBtn");
    ASSERT_TRUE(battle.ok) << battle.output;
    driver.wait(0.5);
    // A crew of one leaves slots empty: the player is asked first.
    if (driver.find("_yesBtn")) ASSERT_TRUE(driver.tap("_yesBtn").ok);
    ASSERT_TRUE(driver.until("BossMain", 10).ok);
    EXPECT_TRUE(CombatMain::IsBossMode());
    EXPECT_EQ(musicNow(), foundation::SoundName::BGM_BATTLE_BOSS);
    ASSERT_TRUE(driver.until("ReturnLevelUp", 60).ok);
    auto log = driver.requests();
    EXPECT_TRUE(has(log, "game stage/boss_start stage_id=1 -> 200")) << log;
    EXPECT_TRUE(has(log, "game stage/boss_end battle_id=1 is_win=True")) << log;
    EXPECT_EQ(PlayerDataSet::getPlayer()->level, level + 1);
    EXPECT_EQ(PlayerDataSet::getPlayer()->last_boss_id, 1);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/boss-level-up.png");
    // Each reward of the win tells what it is when tapped, over the level reached.
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_magiciteSlot").ok);
    ASSERT_TRUE(driver.until("RewardInfo").ok);
    driver.back();
    driver.wait(0.5);
    EXPECT_TRUE(UIManager::isActive(UI::Type::ReturnLevelUp));
    // What the new level is worth opens over it and closes back to it.
    driver.wait(0.5);
    auto worth = driver.tap("_buffBtn");
    ASSERT_TRUE(worth.ok) << worth.output;
    ASSERT_TRUE(driver.until("UserInfoBuff").ok);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    EXPECT_TRUE(UIManager::isActive(UI::Type::ReturnLevelUp));
    driver.back();
    driver.wait(3);
    // The story goes on after the first boss: its scene is read through before the stages resume.
    for (double t = 0; t < 120 && features::ContentsDataSet::isCutscenePlaying(); t += 0.2) {
        if (driver.find("_choiceBtn"))
            driver.tap("_choiceBtn");
        else if (driver.find("_coverBtn"))
            driver.tap("_coverBtn");
        driver.wait(0.2);
    }
    driver.wait(2);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnLevelUp));
    EXPECT_TRUE(CombatMain::IsStageMode());
    // A crew that wins its stages quickly may be between two of them.
    EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc());
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    int resumed = stageNow();
    driver.wait(15);
    EXPECT_GT(stageNow(), resumed) << "the stages did not go on after the boss";
    EXPECT_EQ(musicNow(), "bgm_main") << "the stage's music after the boss";
    engine::Log::unlisten(listener);
    for (auto& w : silent) ADD_FAILURE() << "warning logged: " << w;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A boss whose result the server refuses still sends the ship back to its stages, after the error's popup.
TEST(StageJourney, ARefusedBossResultStillReturnsToTheStages) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(playUntil(driver, 11, 120)) << "the ship is still on stage " << stageNow();
    ASSERT_TRUE(driver.tap("_bossBtn").ok);
    ASSERT_TRUE(driver.until("StageMainBoss").ok);
    driver.wait(1);
    for (int i = 0; i < 5 && driver.find("_nextBtn"); ++i) driver.tap("_nextBtn"), driver.wait(0.5);
    auto battle = driver.tap("_battleBtn");
    ASSERT_TRUE(battle.ok) << battle.output;
    driver.wait(0.5);
    if (driver.find("_yesBtn")) ASSERT_TRUE(driver.tap("_yesBtn").ok);
    ASSERT_TRUE(driver.until("BossMain", 10).ok);
    driver.fail("stage/boss_end", 500);
    for (int i = 0; i < 600 && CombatMain::IsBossMode(); ++i) driver.wait(0.1);
    driver.wait(2);
    EXPECT_TRUE(CombatMain::IsStageMode());
    EXPECT_TRUE(CombatMain::isPlaying());
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnLevelUp));
    EXPECT_EQ(PlayerDataSet::getPlayer()->last_boss_id, 0);
}

// The party button opens the main stage's line-up; Auto fills the open places from the heroes the player owns,
// Save sends it, and the stage being fought restarts with the new crew.
TEST(StageJourney, AnAutoFilledPartyIsSavedAndTheStageRestartsWithIt) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(3);
    size_t before = CombatMain::instance()->m_playerGroup.m_unitList.size();
    ASSERT_TRUE(driver.tap("_partyBtn").ok);
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    // The first visit explains the line-up, and its framed steps take no other tap until they are played.
    driver.wait(1);
    passTutorial(driver);
    auto autoSet = driver.tap("_autoSetBtn");
    ASSERT_TRUE(autoSet.ok) << autoSet.output;
    driver.wait(1);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/party-edit.png");
    // A new player's later places are locked and say what opens them; the filled ones show their heroes.
    auto* page = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
    ASSERT_NE(page, nullptr);
    int locked = 0;
    for (size_t i = 0; i < page->_slotPartyList.size(); ++i) {
        auto& slot = page->_slotPartyList[i];
        SCOPED_TRACE(slot.SlotId());
        if (!features::PartyDataSet::IsSlotUnlock(slot.SlotId())) {
            ++locked;
            EXPECT_EQ(slot.look(), SlotPartyEdit::Look::Locked);
            EXPECT_FALSE(slot._lockText->plainText().empty());
        } else if (slot.HeroId()) {
            EXPECT_EQ(slot.look(), SlotPartyEdit::Look::Hero);
        }
    }
    EXPECT_GT(locked, 0) << "a new player has places still to open";
    // The locked places from the third on lie under covers, each saying what opens its own place; an open place
    // has none. The fourth place's cover goes first, while no other toast is up.
    engine::Button* covers[] = {page->_slot2.get(), page->_slot3.get(), page->_slot4.get(), page->_slot5.get()};
    for (int cover : {3, 2, 4, 5}) {
        SCOPED_TRACE(cover);
        int place = cover + 1;
        ASSERT_NE(covers[cover - 2], nullptr);
        bool closed = !features::PartyDataSet::IsSlotUnlock(place);
        EXPECT_EQ(covers[cover - 2]->gameObject().activeSelf(), closed);
        if (!closed) continue;
        ASSERT_TRUE(driver.tap("_slot" + std::to_string(cover)).ok);
        driver.wait(0.3);
        auto toast = features::ContentsDataSet::GetLockToastMessage(features::PartyDataSet::GetSlotContentsType(place));
        EXPECT_NE(driver.tree().find(toast), std::string::npos) << "the toast says " << toast;
    }
    // The battle power's frame answers a tap with nothing; the familiar's button is there for a stage party.
    auto screens = driver.screens();
    ASSERT_TRUE(driver.tap("_battlePowerBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(driver.screens(), screens);
    ASSERT_TRUE(page->_familiarBtn);
    EXPECT_TRUE(page->_familiarBtn->gameObject().activeSelf());
    driver.requests();
    ASSERT_TRUE(driver.tap("_saveBtn").ok);
    driver.wait(3);
    auto log = driver.requests();
    EXPECT_TRUE(has(log, "game party/change party_type=Basic hero_id_arr=")) << log;
    EXPECT_FALSE(UIManager::isActive(UI::Type::PartyEdit));
    auto party = features::PartyDataSet::GetParty(features::PartyType::Basic);
    int heroes = 0;
    for (int id : party->heroIdList()) heroes += id != 0;
    EXPECT_GT(heroes, 1) << log;
    // The stage being fought restarts with the new crew once its change has come through.
    for (int i = 0; i < 100 && CombatMain::instance()->m_playerGroup.m_unitList.size() <= before; ++i) driver.wait(0.1);
    EXPECT_GT(CombatMain::instance()->m_playerGroup.m_unitList.size(), before);
    EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {
struct Purse {
    BBNumber metal, magicite;
    int64_t essence = 0;
};
Purse purse() {
    Purse p;
    if (auto info = PlayerDataSet::getPlayerStageInfo()) p.metal = info->getMetal();
    if (auto res = PlayerDataSet::playerResource()) p.magicite = res->magicite, p.essence = res->essence;
    return p;
}
}  // namespace

// The veteran's voyage gathers while the clock runs on: the voyage log collects metal, magicite and essence and
// starts its time again. The return home at the double grade flies the ship off behind a white fade, pays magicite
// and starts the stages over; a second try within the cool time only toasts.
TEST(StageJourney, TheVoyageLogPaysThreeCurrenciesAndAReturnHomeStartsTheStagesOver) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.clock(2 * 3600);
    driver.wait(1);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/stage-companions.png");
    {
        // The familiar and the pet stand beside the ship where the stage's view shows them: what is under a
        // finger at each one's middle is its own figure, not the side columns nor the sky past the screen's edge.
        auto* rig = features::CombatCameraManager::battleRig.tryGet();
        auto* camera = rig ? rig->m_mainCam.tryGet() : nullptr;
        auto* root = CombatMain::instance();
        ASSERT_TRUE(camera && root);
        for (features::CombatUnit* c : {static_cast<features::CombatUnit*>(root->m_familiar.get()),
                                        static_cast<features::CombatUnit*>(root->m_pet.get())}) {
            auto* view = c ? features::FigureProvider::ViewOf(c->unitView.get()) : nullptr;
            ASSERT_NE(view, nullptr) << "the veteran's familiar and pet stand beside the ship";
            auto* hit = engine::EventSystem::hit(camera->worldToScreen(view->GetCenterPos()));
            EXPECT_TRUE(hit && hit->isChildOf(view->gameObject()))
                << view->gameObject().name() << " is covered by " << (hit ? hit->name() : std::string("nothing"));
        }
    }
    auto before = purse();
    ASSERT_TRUE(driver.tap("_voyageLogBtn").ok);
    ASSERT_TRUE(driver.until("PopupIdleRewardBase").ok);
    driver.wait(0.5);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/voyage-log.png");
    driver.requests();
    ASSERT_TRUE(driver.tap("_getBtn").ok);
    ASSERT_TRUE(driver.until("RewardList", 5).ok);
    auto after = purse();
    EXPECT_GT(after.metal, before.metal);
    EXPECT_GT(after.magicite, before.magicite);
    EXPECT_GT(after.essence, before.essence);
    EXPECT_LT(features::IdleRewardDataSet::GetAccumulatedSeconds(), 5) << "the voyage's time starts again";
    EXPECT_TRUE(has(driver.requests(), "game idle_reward/base_reward stage="));
    driver.wait(2);
    ASSERT_TRUE(driver.tap("_closeBtn", 1).ok);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIdleRewardBase));

    int stageBefore = stageNow();
    ASSERT_GT(stageBefore, 1);
    auto magicite = purse().magicite;
    ASSERT_TRUE(driver.tap("_returnBtn").ok);
    ASSERT_TRUE(driver.until("ReturnConfirm").ok);
    readTutorial(driver);
    ASSERT_TRUE(driver.tap("tab", 1).ok) << "the double grade";
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/return-confirm.png");
    EXPECT_FALSE(CombatMain::isPlaying()) << "the battle waits while the player decides";
    auto iconOf = [&](const std::string& name) {
        auto* o = driver.find(name);
        auto* image = o ? o->getComponent<engine::Image>() : nullptr;
        return image && image->sprite() ? image->sprite()->name : std::string("no picture");
    };
    // The total is in magicite, drawn with the icon the result then shows for it.
    std::string confirmIcon = iconOf("Popup-Return_ToggleConfirm/_totalMagiciteIcon");
    // The start-stage research's value stands under its name, as every other line of the popup.
    auto textOf = [&](const std::string& name) {
        auto* o = driver.find(name);
        auto* label = o && o->activeInHierarchy() ? o->getComponent<engine::Label>() : nullptr;
        return label ? label->plainText() : std::string("not shown");
    };
    EXPECT_EQ(textOf("Popup-Return_ToggleConfirm/_startStageName"), "Starting stage");
    EXPECT_EQ(textOf("Popup-Return_ToggleConfirm/_startStageText").substr(0, 1), "+");
    ASSERT_TRUE(driver.tap("_returnBtn", 1).ok);
    driver.wait(0.5);
    // The question names what the return takes: each currency it starts over is told.
    std::string question = textOf("Popup-Common/_messageText");
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/return-question.png");
    auto held = PlayerDataSet::getPlayerStageInfo();
    ASSERT_TRUE(held);
    BBNumber manaBefore = held->getMana(), metalBefore = held->getMetal();
    // The familiar and the pet stand beside the ship and fly home on it, as far as it goes.
    auto companions = [] {
        auto* root = CombatMain::instance();
        std::vector<features::CombatUnitView*> views;
        for (features::CombatUnit* c : {static_cast<features::CombatUnit*>(root ? root->m_familiar.get() : nullptr),
                                        static_cast<features::CombatUnit*>(root ? root->m_pet.get() : nullptr)})
            if (auto* view = c ? features::FigureProvider::ViewOf(c->unitView.get()) : nullptr) views.push_back(view);
        return views;
    };
    auto shipX = [] {
        auto* root = CombatMain::instance();
        auto* field = root && root->m_combatField ? root->m_combatField->combatFieldObj.tryGet() : nullptr;
        return field ? field->gameObject().position().x : 0.f;
    };
    auto beside = companions();
    ASSERT_EQ(beside.size(), 2u) << "the veteran's familiar and pet stand beside the ship";
    std::vector<float> companionsFrom;
    for (auto* view : beside) companionsFrom.push_back(view->gameObject().position().x);
    float shipFrom = shipX(), shipFlown = 0;
    std::vector<float> companionsFlown(beside.size(), 0.f);
    bool flightShot = false;
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    bool flewOff = false, crewFlewOff = false, white = false;
    for (int i = 0; i < 20 * Driver::kFrameRate && !UIManager::isActive(UI::Type::ReturnResult); ++i) {
        driver.frames(1);
        auto* root = CombatMain::instance();
        auto* field = root && root->m_combatField ? root->m_combatField->combatFieldObj.tryGet() : nullptr;
        flewOff = flewOff || (field && field->gameObject().localPosition().x > 400);
        if (auto now = companions(); now.size() == beside.size() && shipX() - shipFrom > shipFlown) {
            shipFlown = shipX() - shipFrom;
            for (size_t k = 0; k < now.size(); ++k)
                companionsFlown[k] = now[k]->gameObject().position().x - companionsFrom[k];
        }
        if (const char* out = std::getenv("CORVANE_SHOTS"); out && !flightShot && shipX() - shipFrom > 300) {
            driver.shot(std::string(out) + "/return-flight.png");
            flightShot = true;
        }
        // The crew stands on the ship: the captain's figure flies with it, as far as the ship goes and no further.
        features::CombatUnitView* captain = nullptr;
        if (root && !root->m_playerGroup.m_unitList.empty())
            captain = features::FigureProvider::ViewOf(root->m_playerGroup.m_unitList[0]->unitView.get());
        if (captain && field) {
            crewFlewOff = crewFlewOff || captain->gameObject().position().x > 400;
            EXPECT_LT(captain->gameObject().position().x, field->gameObject().position().x + 1) << "ahead of its ship";
        }
        white = white || foundation::LoadingManager::GetNowLoading(foundation::LoadingType::CommonWhite);
    }
    ASSERT_TRUE(UIManager::isActive(UI::Type::ReturnResult));
    EXPECT_TRUE(flewOff) << "the ship flies off";
    EXPECT_TRUE(crewFlewOff) << "with its crew aboard";
    EXPECT_GT(shipFlown, 400);
    for (size_t k = 0; k < companionsFlown.size(); ++k)
        EXPECT_NEAR(companionsFlown[k], shipFlown, 1)
            << (k == 0 ? "the familiar" : "the pet") << " flies with the ship";
    EXPECT_TRUE(white) << "behind a white fade";
    auto log = driver.requests();
    EXPECT_TRUE(has(log, "game captain/return_base stage=")) << log;
    EXPECT_TRUE(has(log, "return_type=1 ")) << log;
    EXPECT_GT(purse().magicite, magicite);
    EXPECT_GT(features::CaptainDataSet::returnMagicite, BBNumber::Zero);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/return-result.png");
    driver.wait(1);
    EXPECT_EQ(confirmIcon, iconOf("Popup-Return_Result/_iconImage")) << "the confirm's total shows another icon";
    EXPECT_LT(stageNow(), stageBefore) << "the stages start over";
    auto lower = [](std::string text) {
        for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    auto taken = [&](const char* nameKey, const BBNumber& before, const BBNumber& after) {
        std::string name = lower(foundation::Locale::get(nameKey));
        if (after < before)
            EXPECT_NE(lower(question).find(name), std::string::npos)
                << name << " is taken, the question does not say so";
    };
    taken("REWARD.NAME_1", manaBefore, PlayerDataSet::getPlayerStageInfo()->getMana());
    taken("REWARD.NAME_200", metalBefore, PlayerDataSet::getPlayerStageInfo()->getMetal());
    ASSERT_TRUE(driver.tap("_magiciteBtn").ok);
    driver.wait(2);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnResult));
    EXPECT_TRUE(CombatMain::IsStageMode());
    EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc());

    // The cool time: the confirmation only toasts.
    UIManager::HideAll();
    UIManager::ReturnMainStage();
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_returnBtn").ok);
    ASSERT_TRUE(driver.until("ReturnConfirm").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_returnBtn", 1).ok);
    driver.wait(0.5);
    EXPECT_FALSE(driver.find("_yesBtn")) << "no question during the cool time";
    EXPECT_FALSE(has(driver.requests(), "captain/return_base"));
    driver.back();
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnConfirm));
    EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc()) << "closing it lets the battle go on";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The map button asks for the world map's data and opens the map; its captain button (or, once the awakening is
// open, the sanctuary in its place) leads to the captain's battles; the back key walks back to the stage display.
TEST(StageJourney, TheMapOpensFromTheDisplayAndLeadsToTheCaptainsBattles) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.requests();
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    auto* map = UIManager::get<PageWorldmap>(UI::Type::Worldmap);
    ASSERT_NE(map, nullptr);
    // The sea lanes under the map's rows light up one after another, and back waits until they have.
    EXPECT_TRUE(map->_contentPlay->isPlaying) << "the entry plays as the map opens";
    driver.back();
    EXPECT_TRUE(UIManager::isActive(UI::Type::Worldmap)) << "back during the entry leaves the map open";
    driver.wait(1);
    EXPECT_FALSE(map->_contentPlay->isPlaying);
    for (auto& row : map->_contentPlay->gameObject().children()) EXPECT_TRUE(row->activeSelf()) << "every lane is lit";
    EXPECT_TRUE(has(driver.requests(), "game contents/worldmap_page")) << "the map asks for its data first";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Common)) << "the cover lifts";
    EXPECT_GE(map->cloudCount(), PageWorldmap::CLOUD_COUNT) << "clouds drift over the map";
    // Each cloud that sets off goes last under the cloud parent, over the ones already drifting.
    auto underParent = [](engine::GameObject* cloud) {
        auto& siblings = cloud->parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == cloud) return static_cast<int>(i);
        return -1;
    };
    auto clouds = map->clouds();
    for (auto* cloud : clouds) {
        auto* look = cloud->getComponent<engine::Image>();
        EXPECT_TRUE(look && look->sprite() && look->sprite()->name.rfind("worldmap_cloud_", 0) == 0)
            << "a cloud shows one of the cloud pictures";
    }
    for (size_t i = 1; i < clouds.size(); ++i)
        EXPECT_LT(underParent(clouds[i - 1]), underParent(clouds[i])) << "cloud " << i << " drifts over the one before";
    // Each drift is a tween of the library's own easing, 20 to 30 seconds long, which slows as the cloud crosses.
    for (auto* cloud : clouds) {
        auto* player = cloud->getComponent<engine::TweenPlayer>();
        ASSERT_NE(player, nullptr) << "a cloud drifts by a tween";
        int drifting = 0;
        for (auto& t : player->tweens())
            if (t->isPlaying()) {
                ++drifting;
                EXPECT_EQ(t->easing, engine::Ease::OutQuad);
                EXPECT_GE(t->duration, 20.f);
                EXPECT_LE(t->duration, 30.f);
            }
        EXPECT_EQ(drifting, 1);
    }
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/worldmap.png");
    bool awakening = features::ContentsDataSet::IsContentsUnlock(features::ContentsType::CaptainAwakenBattle);
    auto entry = driver.tap(awakening ? "_sanctuary/_btn" : "_captainPromoteBattle/_btn");
    ASSERT_TRUE(entry.ok) << entry.output;
    ASSERT_TRUE(driver.until(awakening ? "CaptainAwakenBattle" : "CaptainPromoteBattle").ok);
    auto visited =
        awakening ? features::ContentsType::CaptainAwakenBattle : features::ContentsType::CaptainPromoteBattle;
    EXPECT_TRUE(features::ContentsDataSet::IsWorldmapContentsAccess(visited)) << "the visit is remembered";
    for (int i = 0; i < 6 && !UIManager::isActive(UI::Type::StageMain); ++i) {
        driver.back();
        driver.wait(1);
    }
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    EXPECT_TRUE(CombatMain::IsStageMode());
    // The lobby's back returns to the map; leaving the map puts its entry away for the next opening.
    for (int i = 0; i < 6 && UIManager::isActive(UI::Type::Worldmap); ++i) {
        driver.back();
        driver.wait(1);
    }
    EXPECT_FALSE(UIManager::isActive(UI::Type::Worldmap));
    EXPECT_FALSE(map->_contentPlay->gameObject().activeSelf()) << "the entry is put away with the map";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A return the server refuses with an internal error keeps the question's popup and the paused battle, shows the
// error, and closing the popup lets the stages go on where they were.
TEST(StageJourney, ARefusedReturnKeepsTheStagesWhereTheyWere) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    int stage = stageNow();
    ASSERT_TRUE(driver.tap("_returnBtn").ok);
    ASSERT_TRUE(driver.until("ReturnConfirm").ok);
    readTutorial(driver);
    driver.fail("captain/return_base", 500);
    ASSERT_TRUE(driver.tap("_returnBtn", 1).ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    ASSERT_TRUE(driver.until("SystemPopup", 5).ok) << "the error is shown";
    EXPECT_TRUE(UIManager::isActive(UI::Type::ReturnConfirm));
    EXPECT_FALSE(CombatMain::isPlaying());
    EXPECT_FALSE(features::PlayerStageInfo::SyncStop) << "the progress sync goes on";
    driver.back();
    driver.wait(0.5);
    if (UIManager::isActive(UI::Type::SystemPopup)) driver.tap("_yesBtn"), driver.wait(0.5);
    driver.back();
    driver.wait(2);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnConfirm));
    EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc());
    EXPECT_GE(stageNow(), stage - 5) << "nothing was reset";
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnResult));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The return's question and its result both close by a tap beside their panels, as a player closes a popup
// without its close button: the question lets the battle go on, the result ends the return as its button does.
TEST(StageJourney, TheReturnsQuestionAndResultCloseByATapBesideThem) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.tap("_returnBtn").ok);
    ASSERT_TRUE(driver.until("ReturnConfirm").ok);
    readTutorial(driver);
    driver.wait(0.5);
    EXPECT_FALSE(CombatMain::isPlaying());
    auto beside = tapBeside(driver, "ReturnConfirm");
    ASSERT_TRUE(beside.ok) << beside.output;
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnConfirm)) << "a tap beside the question left it open";
    EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc()) << "the battle goes on";

    TestPanel panel(driver, {{"open_return_result", "ReturnResult", [] { UIManager::show(UI::Type::ReturnResult); }}});
    ASSERT_TRUE(panel.ok());
    ASSERT_TRUE(panel.open("open_return_result", &why)) << why;
    readTutorial(driver);
    driver.wait(0.5);
    beside = tapBeside(driver, "ReturnResult");
    ASSERT_TRUE(beside.ok) << beside.output;
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnResult)) << "a tap beside the result left it open";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

bool publisherWasAsked(const std::string& method) {
    auto* sdk = dynamic_cast<engine::StandInPublisherSdk*>(&engine::PlatformServices::publisher());
    if (!sdk) return false;
    for (auto& [name, args] : sdk->calls)
        if (name == method) return true;
    return false;
}

/// Backs out of a screen until it has closed.
void backOutOf(Driver& driver, UI::Type screen) {
    for (int i = 0; i < 4 && UIManager::isActive(screen); ++i) {
        driver.back();
        driver.wait(0.5);
    }
}

}  // namespace

// The spending campaign's button waits for the level the campaign's settings name: a new account's stage shows
// none and asks for no campaign page, so its popup is never opened empty; the veteran, far past that level, sees
// the button, and its tap opens the campaign with the page's missions.
TEST(StageJourney, TheSpendingCampaignsButtonShowsFromItsLevel) {
    for (const char* account : {"new", "veteran"}) {
        SCOPED_TRACE(account);
        testing_support::DriverOptions options = std::string(account) == "new" ? DriverOptions{} : veteranOnStage();
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        driver.wait(1);
        auto settings = MoneySpentDataSet::GetConst();
        ASSERT_TRUE(settings && settings->money_spent_level > 1) << "the campaign's settings did not arrive";
        bool due = PlayerDataSet::getPlayer()->level >= settings->money_spent_level;
        EXPECT_EQ(due, std::string(account) == "veteran") << "at level " << PlayerDataSet::getPlayer()->level;
        auto* button = driver.find("Btn_MoneySpent");
        EXPECT_EQ(button && button->activeInHierarchy(), due);
        auto log = driver.requests();
        EXPECT_EQ(has(log, "game money_spent/page"), due) << log;
        if (!due) continue;
        ASSERT_TRUE(driver.tap("Btn_MoneySpent").ok);
        ASSERT_TRUE(driver.until("PopupMoneySpent").ok);
        auto page = MoneySpentDataSet::GetPageModel();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->mission_list.empty()) << "the campaign opens without its missions";
    }
}

// The abyss entry of a new account's stage shows its lock's condition under a padlock in its icon's place and its
// name below, greyed, each readable and neither over the other, in both text columns; the veteran's open entry shows
// its icon and name.
// A skipped stage is told by the display's own toast in its plain look; a second skip while it still shows starts
// it over, and it goes once its time is up.
TEST(StageJourney, ASkippedStageShowsItsToastAndASecondSkipStartsItOver) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    auto* display = UIManager::get<UIStageMain>(UI::Type::StageMain);
    ASSERT_TRUE(display);
    auto* object = display->gameObject().findDeep("_stageSkipToast");
    ASSERT_TRUE(object);
    auto* toast = object->getComponent<SlotToastMessage>();
    ASSERT_TRUE(toast) << "the skip note is a toast";
    EXPECT_FALSE(object->activeSelf());
    foundation::MM::pub(foundation::MMKey::StageSkip);
    EXPECT_TRUE(toast->showing());
    EXPECT_EQ(toast->text(), foundation::Locale::get("MAIN.STAGE_SKIP_DESC_NEW"));
    EXPECT_EQ(toast->_type->currentId, static_cast<int>(ToastType::Base));
    driver.wait(0.5);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/stage-skip-toast.png");
    driver.wait(0.7);
    foundation::MM::pub(foundation::MMKey::StageSkip);
    driver.wait(1.2);
    EXPECT_TRUE(toast->showing()) << "the second skip started the toast over";
    EXPECT_TRUE(object->activeSelf());
    driver.wait(1.5);
    EXPECT_FALSE(toast->showing());
    EXPECT_FALSE(object->activeSelf()) << "a finished toast leaves the display";
}

TEST(StageJourney, TheAbyssEntryShowsItsLockBesideItsName) {
    struct Case {
        const char* account;
        bool packaged;
    };
    for (auto [account, packaged] : {Case{"new", false}, Case{"new", true}, Case{"veteran", false}}) {
        SCOPED_TRACE(std::string(account) + (packaged ? ", packed texts" : ""));
        bool fresh = std::string(account) == "new";
        DriverOptions options = fresh ? DriverOptions{} : veteranOnStage();
        if (packaged) options.extraConfig += "texts=packaged\n";
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        driver.wait(1);
        auto shows = [&](const char* name) {
            auto* o = driver.find(name);
            return o && o->activeInHierarchy();
        };
        EXPECT_EQ(shows("lockParent"), fresh);
        EXPECT_EQ(shows("abyssIcon"), !fresh);
        ASSERT_TRUE(shows("abyssText"));
        auto* name = driver.find("abyssText")->getComponent<engine::Label>();
        EXPECT_FALSE(name->plainText().empty());
        if (fresh) {
            auto* condition = driver.find("tText_LockCondition");
            ASSERT_TRUE(condition);
            EXPECT_EQ(condition->getComponent<engine::Label>()->plainText(),
                      features::ContentsDataSet::GetLockMessage(features::ContentsType::AbyssDungeon));
            auto a = condition->getComponent<engine::RectTransform>()->worldRect();
            auto b = name->gameObject().getComponent<engine::RectTransform>()->worldRect();
            EXPECT_FALSE(a.overlaps(b)) << "the condition lies over the name";
            // Greyed, not the open entry's white.
            EXPECT_LT(name->color.b + name->color.g + name->color.r, 2.9f);
        }
        ScreenAudit audit;
        auto checkButton = [&](const std::string& shown) {
            for (auto& f : audit.check(UIMeta::dictionary().at(UI::Type::StageMain)->obj.tryGet()))
                if (f.where.find("tBtn_BattleAbyssBoss") != std::string::npos)
                    ADD_FAILURE() << shown << ": " << f.kind << " " << f.where << " " << f.detail;
        };
        checkButton("as it stands");
        if (!fresh) continue;
        // Between seasons the panel says where the season stands, in the same place: the longest of those texts
        // fits there too.
        auto* condition = driver.find("tText_LockCondition")->getComponent<engine::Label>();
        for (auto* key : {"ABYSS.SEASON_NOT_OPEN", "ABYSS.SEASON_NOT_STARTED", "ABYSS.SEASON_WAITING",
                          "ABYSS.SEASON_CALCULATING", "ABYSS.SEASON_DONE", "ABYSS.SEASON_UNDONE"}) {
            condition->setText(foundation::Locale::get(key));
            driver.frames(2);
            if (const char* out = std::getenv("CORVANE_SHOTS"))
                driver.shot(std::string(out) + "/abyss-lock-" + key + (packaged ? "-packed" : "") + ".png");
            checkButton(key);
        }
    }
}

// The display's entries lead where they say: the season pass after its page, the colour workshop after its page,
// the review prompt, and the publisher's community page; the mission box no longer sits on the shop's entries.
TEST(StageJourney, TheDisplaysEntriesOpenWhatTheySay) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/stage-display.png");
    auto* mission = driver.find("_uiMission");
    auto* festival = driver.find("Btn_MoneySpent");
    if (mission && festival) {
        auto a = mission->getComponent<engine::RectTransform>()->worldRect();
        auto b = festival->getComponent<engine::RectTransform>()->worldRect();
        EXPECT_FALSE(a.overlaps(b)) << "the mission box and the spending campaign's button overlap";
    }
    driver.requests();
    ASSERT_TRUE(driver.tap("_passContentsBtn").ok);
    ASSERT_TRUE(driver.until("Pass").ok);
    EXPECT_TRUE(has(driver.requests(), "game pass/season_page")) << "the pass asks for its page first";
    backOutOf(driver, UI::Type::Pass);
    ASSERT_TRUE(driver.tap("tBtn_ColorSkin").ok);
    ASSERT_TRUE(driver.until("Colorful").ok);
    EXPECT_TRUE(has(driver.requests(), "game captain_skin_color/page"));
    backOutOf(driver, UI::Type::Colorful);
    auto feedback = driver.tap("Btn_Feedback");
    ASSERT_TRUE(feedback.ok) << feedback.output;
    ASSERT_TRUE(driver.until("PopupReview").ok);
    driver.wait(0.5);
    auto close = driver.tap("Popup-GameReview/_closeBtn");
    ASSERT_TRUE(close.ok) << close.output;
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupReview));
    ASSERT_TRUE(driver.tap("_taptapCommunityBtn").ok);
    EXPECT_TRUE(publisherWasAsked("openTaptapMoment")) << "the community page is the publisher's";
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Why a shown entry of the stage display is not wholly within reach (a strip of it under a tab's panel, or all of
// it), or empty when it is: its top and bottom edges, at its middle, must each take a tap themselves. An entry
// scrolled out of its row's view is not asked.
std::string stageEntryOutOfReach(engine::GameObject& entry) {
    auto r = entry.getComponent<engine::RectTransform>()->worldRect();
    if (auto* view = entry.getComponentInParent<engine::ScrollView>())
        if (!view->gameObject().getComponent<engine::RectTransform>()->worldRect().contains(r.center())) return {};
    for (float y : {r.y + 2, r.yMax() - 2}) {
        auto* hit = engine::EventSystem::hit({r.center().x, y});
        if (!hit || (hit != &entry && !hit->isChildOf(entry))) return hit ? hit->path() : "nothing";
    }
    return {};
}

// Every entry of the stage display that shows, checked as above; the names of those that show, in `shown`.
void expectEveryStageEntryWithinReach(const std::string& screen, std::vector<std::string>* shown = nullptr) {
    auto display = UIManager::get(UI::Type::StageMain);
    ASSERT_TRUE(display);
    display->gameObject().visit([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        auto* group = o.getComponent<engine::CanvasGroup>();
        if (group && group->alpha <= 0.01f) return false;
        if (!o.getComponent<engine::Button>()) return true;
        auto out = stageEntryOutOfReach(o);
        EXPECT_TRUE(out.empty()) << o.name() << " lies under the " << screen << " panel: " << out;
        if (shown) shown->push_back(o.name());
        return false;
    });
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

// With a tab open, its panel lies over the lower part of the stage: every entry of the display then shows whole
// above it or not at all, never drawn under the panel (or with a strip of it showing) where a tap cannot reach it;
// the upper entries and the event row stay within reach under every tab and a room's screen, and the home tab gives
// the lower ones back.
TEST(StageJourney, TheStagesEntriesAreNeverLeftUnderATabsPanel) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    const char* lower[] = {"_playerBuffBtn", "_inventoryBtn",       "tBtn_ColorSkin",
                           "_friendBtn",     "_taptapCommunityBtn", "tBtn_Taptap_2"};
    for (auto* name : lower) ASSERT_TRUE(driver.find(name)) << name << " does not show on the home tab";
    expectEveryStageEntryWithinReach("Home");
    const char* upper[] = {"_worldmapBtn",         "_menuBtn",        "_partyBtn", "_bossBtn",
                           "tBtn_BattleAbyssBoss", "_relationshipBtn"};
    auto expectUpperWithinReach = [&](const std::string& screen) {
        std::vector<std::string> shown;
        expectEveryStageEntryWithinReach(screen, &shown);
        for (auto* name : upper) EXPECT_TRUE(contains(shown, name)) << name << " is gone under the " << screen;
    };
    for (auto [tab, screen] : {std::pair{"_enchantBtn", "Enchant"}, std::pair{"_engineBtn", "Engine"},
                               std::pair{"_tarrantBtn", "HeroList"}, std::pair{"_corvaneBtn", "Corvane"}}) {
        auto opened = driver.tap(tab);
        ASSERT_TRUE(opened.ok) << opened.output;
        ASSERT_TRUE(driver.until(screen).ok);
        driver.wait(1);
        readTutorial(driver);
        expectUpperWithinReach(std::string(screen) + " tab's");
    }
    auto room = tapInWhenFree(driver, "_thisBtn", "_engineBtn");
    ASSERT_TRUE(room.ok) << room.output;
    ASSERT_TRUE(driver.until("CorvaneFacility").ok);
    driver.wait(1);
    expectUpperWithinReach("ship room's");
    ASSERT_TRUE(driver.tap("_homeBtn").ok);
    ASSERT_TRUE(driver.until("Home").ok);
    driver.wait(1);
    for (auto* name : lower) EXPECT_TRUE(driver.find(name)) << name << " does not come back on the home tab";
    auto buffs = driver.tap("_playerBuffBtn");
    ASSERT_TRUE(buffs.ok) << buffs.output;
    EXPECT_TRUE(driver.until("PlayerBuff").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A shorter column (a newer player's, with fewer entries) ends higher: its lowest entries then stay in sight and
// open under a tab whose panel does not reach them.
TEST(StageJourney, AShortColumnsLowestEntriesStayWithinReachAboveATabsPanel) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    // The entries that a newer player does not have yet, hidden as their builders would.
    for (auto* name : {"Btn_Farm_harvestTips", "Btn_memoir", "_raidFinishedBtn", "tBtn_ColorSkin"})
        if (auto* o = driver.find(name)) o->setActive(false);
    auto opened = driver.tap("_enchantBtn");
    ASSERT_TRUE(opened.ok) << opened.output;
    ASSERT_TRUE(driver.until("Enchant").ok);
    driver.wait(1);
    readTutorial(driver);
    std::vector<std::string> shown;
    expectEveryStageEntryWithinReach("Enchant tab's", &shown);
    EXPECT_TRUE(contains(shown, "_friendBtn")) << "the friends entry ends above the panel but is hidden";
    auto friends = driver.tap("_friendBtn");
    ASSERT_TRUE(friends.ok) << friends.output;
    EXPECT_TRUE(driver.until("Friend").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The veteran's event entries stand in one row under the mission box, clear of the ship's fight and of the gains
// that rise from its fallen foes; the row scrolls sideways to the last of them, which opens with a tap.
TEST(StageJourney, TheEventEntriesStandInOneRowClearOfTheFightAndScrollToTheLast) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    auto* entries = driver.find("_eventEntries");
    ASSERT_TRUE(entries);
    // Where the shown entries stand, those still to scroll to included.
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    int shown = 0;
    entries->visit([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (!o.getComponent<engine::Button>()) return true;
        auto r = o.getComponent<engine::RectTransform>()->worldRect();
        top = std::min(top, r.y), bottom = std::max(bottom, r.yMax());
        left = std::min(left, r.x), right = std::max(right, r.xMax());
        ++shown;
        return false;
    });
    EXPECT_GE(shown, 14) << "the veteran's event entries";
    engine::Rect row{left, top, right - left, bottom - top};
    EXPECT_LE(row.h, 100.f) << "the event entries stand in more than one row, over the ship";
    bool risen = false;
    for (int i = 0; i < 30 * Driver::kFrameRate; ++i) {
        driver.frames(1);
        auto* gain = driver.find("m_metalObj");
        if (!gain) continue;
        risen = true;
        auto rect = gain->getComponent<engine::RectTransform>()->worldRect();
        if (rect.overlaps(row)) {
            ADD_FAILURE() << "the metal a foe leaves rises over the event entries";
            break;
        }
    }
    EXPECT_TRUE(risen) << "no foe left metal in 30 s";
    auto news = driver.tap("_versionHotNewsBtn");
    ASSERT_TRUE(news.ok) << news.output;
    EXPECT_TRUE(driver.until("VersionHotNews").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Fewer event entries than the row can hold stand in its middle, with no gap where a hidden entry would be (the
// veteran's seven-day missions give way to the rookie king's entry), and the row does not scroll.
TEST(StageJourney, AFewEventEntriesStandInTheMiddleOfTheirRow) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    auto* entries = driver.find("_eventEntries");
    ASSERT_TRUE(entries);
    // The events of all but three entries end, as their builders then hide them.
    std::vector<engine::GameObject*> shown;
    entries->visit([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (!o.getComponent<engine::Button>()) return true;
        if (shown.size() < 3)
            shown.push_back(&o);
        else
            o.setActive(false);
        return false;
    });
    ASSERT_EQ(shown.size(), 3u);
    driver.frames(2);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/event-entries-few.png");
    float left = 1e9f, right = -1e9f;
    for (auto* o : shown) {
        auto r = o->getComponent<engine::RectTransform>()->worldRect();
        left = std::min(left, r.x), right = std::max(right, r.xMax());
    }
    auto view = entries->getComponent<engine::RectTransform>()->worldRect();
    EXPECT_NEAR((left + right) / 2, view.center().x, 1)
        << "the entries stand from " << left << " to " << right << " in a row from " << view.x << " to " << view.xMax();
    EXPECT_FLOAT_EQ(entries->getComponent<engine::ScrollView>()->maxScroll().x, 0) << "the row scrolls";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A new player's map shows every content that is still closed with the stage or level that opens it, and a tap on
// one only says so.
TEST(StageJourney, TheMapShowsWhatIsStillClosedAndSaysWhatOpensIt) {
    testing_support::DriverOptions options;
    options.account = "new";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    for (const char* name : {"_flyIsland", "_arena", "_soulDungeon", "_raid", "_tower", "_wasteland", "_starryCoast",
                             "_guildBoss", "_magiciteMine", "_eventDungeon", "tBtn_Farm", "tBtn_Islands"})
        EXPECT_NE(driver.find(name), nullptr) << name << " is on the map";
    auto lock = features::ContentsDataSet::GetLockMessage(features::ContentsType::Arena);
    EXPECT_NE(driver.tree().find(lock), std::string::npos) << "the arena shows " << lock;
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/worldmap-new.png");
    driver.requests();
    ASSERT_TRUE(driver.tap("_arena/_btn").ok);
    driver.wait(0.3);
    auto toast = features::ContentsDataSet::GetLockToastMessage(features::ContentsType::Arena);
    EXPECT_NE(driver.tree().find(toast), std::string::npos) << "the toast says " << toast;
    EXPECT_TRUE(UIManager::isActive(UI::Type::Worldmap));
    EXPECT_EQ(driver.requests().find("game "), std::string::npos) << "a closed content asks for nothing";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Nothing in the game opens the return's full-screen magicite page by itself, so a test button opens it through the
// screen manager: it shows the magicite the last return paid, a touch on it shows what the level is worth, and that
// popup's button closes both and leaves the stages going.
TEST(StageJourney, TheReturnRewardPageLeadsToWhatTheLevelIsWorth) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    features::CaptainDataSet::returnMagicite = BBNumber(12345);
    TestPanel panel(driver, {{"open_return_reward", "ReturnReward", [] { UIManager::show(UI::Type::ReturnReward); }}});
    ASSERT_TRUE(panel.ok());
    ASSERT_TRUE(panel.open("open_return_reward", &why)) << why;
    readTutorial(driver);
    shot(driver, "return-reward.png");
    auto shown =
        foundation::ResultItemUtil::getAmountStr(foundation::ResultItemTarget::Magicite, BBNumber(12345), false);
    EXPECT_NE(driver.tree().find(shown), std::string::npos) << "the page shows the return's magicite, " << shown;
    ASSERT_TRUE(driver.tap("_dimBtn").ok);
    ASSERT_TRUE(driver.until("ReturnInfo").ok);
    readTutorial(driver);
    shot(driver, "return-info.png");
    ASSERT_NE(driver.find("_slotReturnInfo"), nullptr);
    int level = PlayerDataSet::getPlayer()->level;
    EXPECT_EQ(textOf(driver, "_levelText"), foundation::ZUtil::commaNotation(level));
    ASSERT_TRUE(driver.tap("Popup-ReturnReward/_btn").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnInfo));
    EXPECT_FALSE(UIManager::isActive(UI::Type::ReturnReward));
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Nothing in the game opens the voyage's quick collection either, so a test button opens it through the screen
// manager. Refused or dropped, it collects nothing and loses none of the voyage's time, and the stages go on; the
// next opening collects the three currencies at once, shows them and starts the voyage's time again.
TEST(StageJourney, TheVoyagesQuickCollectionPaysAtOnceAndARefusalLosesNothing) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.clock(2 * 3600);
    driver.wait(1);
    TestPanel panel(driver, {{"open_auto_receive", "PopupIdleRewardAutoReceive",
                              [] { UIManager::show(UI::Type::PopupIdleRewardAutoReceive); }}});
    ASSERT_TRUE(panel.ok());
    for (int status : {500, 0}) {
        SCOPED_TRACE(status);
        auto before = purse();
        auto gathered = features::IdleRewardDataSet::GetAccumulatedSeconds();
        driver.fail("idle_reward/base_reward", status);
        ASSERT_TRUE(panel.open("open_auto_receive", &why)) << why;
        driver.wait(1);
        EXPECT_EQ(purse().metal, before.metal);
        EXPECT_EQ(purse().essence, before.essence);
        EXPECT_GE(features::IdleRewardDataSet::GetAccumulatedSeconds(), gathered) << "the voyage's time is kept";
        EXPECT_TRUE(UIManager::isActive(UI::Type::SystemPopup)) << "the failure is said";
        dismissSystemPopups(driver);
        closePopups(driver, 1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIdleRewardAutoReceive));
        EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc()) << "the stages go on";
    }
    auto before = purse();
    driver.requests();
    ASSERT_TRUE(panel.open("open_auto_receive", &why)) << why;
    shot(driver, "voyage-auto-receive-collected.png");
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
    shot(driver, "voyage-auto-receive.png");
    EXPECT_TRUE(UIManager::isActive(UI::Type::PopupIdleRewardAutoReceive));
    EXPECT_TRUE(has(driver.requests(), "game idle_reward/base_reward stage="));
    auto after = purse();
    EXPECT_GT(after.metal, before.metal);
    EXPECT_GT(after.magicite, before.magicite);
    EXPECT_GT(after.essence, before.essence);
    EXPECT_LT(features::IdleRewardDataSet::GetAccumulatedSeconds(), 5) << "the voyage's time starts again";
    EXPECT_FALSE(textOf(driver, "_timeText").empty());
    for (int i = 0; i < 10 && UIManager::isActive(UI::Type::PopupIdleRewardAutoReceive); ++i) {
        if (!tapIn(driver, "_closeBtn", "Popup-IdleReward_AutoReceive").ok) driver.back();
        driver.wait(0.5);
    }
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIdleRewardAutoReceive));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The line-up's page shares its picture and counts the share mission, explains its battle power, and its picker's
// suggestion places the list's second hero.
TEST(StageJourney, ThePartyPageSharesExplainsAndSuggests) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(openPartyPage(driver));
    auto folder = std::filesystem::path(ResourceManagerYoo::PersistentDataPath) / "qorvtScreenShot";
    std::filesystem::remove_all(folder);
    driver.requests();
    ASSERT_TRUE(driver.tap("_shareBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(publisherWasAsked("screenToShare")) << "the picture goes to the publisher's share";
    EXPECT_TRUE(has(driver.requests(), "mission/ambrisk_mission_clear")) << "the share mission counts";
    // The picture is the screen's colours alone, with no alpha channel: its header names colour type 2.
    EXPECT_EQ(pngColourTypes(folder), std::vector<int>{2});
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(driver.tap("_infoBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoToastETC").ok);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    // The last place: the picker opens on it, and its suggestion is the list's second hero.
    ASSERT_TRUE(driver.tap("_changeBtn", 5).ok);
    driver.wait(0.5);
    auto* list = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
    ASSERT_NE(list, nullptr);
    auto& picker = *list->_partyEditList;
    ASSERT_GE(picker.heroes().size(), 2u);
    // Its cards come from ten made ahead, not one copy for each card in view.
    EXPECT_GE(picker.cardsMade(), 10);
    int suggested = picker.firstHeroId();
    EXPECT_EQ(suggested, picker.heroes()[1]->hero_id);
    auto set = driver.tap("_tutorialPartySetBtn");
    ASSERT_TRUE(set.ok) << set.output;
    driver.wait(0.5);
    EXPECT_EQ(features::PartyUtil::GetPartyMember(6), suggested);
    // The places: a hero's place shows the hero in its own figure, the picker's place is lit while it is open, and
    // emptying a place puts the light out and leaves the place empty.
    driver.wait(1);
    auto& slots = list->_slotPartyList;
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[5].HeroId(), suggested);
    EXPECT_EQ(slots[5].look(), SlotPartyEdit::Look::Hero);
    EXPECT_TRUE(slots[5].figureShown()) << "the hero's figure has loaded";
    ASSERT_TRUE(driver.tap("_changeBtn", 5).ok);
    driver.wait(0.5);
    ASSERT_TRUE(slots[5]._selectToggle);
    EXPECT_TRUE(slots[5]._selectToggle->isOn());
    shot(driver, "party-picker.png");
    // The place's own hero leads the list, and its card is the one way to empty the place.
    EXPECT_EQ(driver.find("_removeBtn"), nullptr) << "the list has no remove button of its own";
    ASSERT_EQ(picker.heroes().front()->hero_id, suggested);
    ASSERT_TRUE(driver.tap("_unmountBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(slots[5]._selectToggle->isOn());
    EXPECT_EQ(features::PartyUtil::GetPartyMember(6), 0);
    EXPECT_EQ(slots[5].look(), SlotPartyEdit::Look::Empty);
    shot(driver, "party-edit-veteran.png");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A refused or dropped page request opens nothing: the error is shown, the entry stays, and a second tap works.
TEST(StageJourney, ARefusedEntryPageOpensNothingAndTheNextTapWorks) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (int status : {406, 0}) {
        SCOPED_TRACE(status);
        driver.fail("pass/season_page", status);
        ASSERT_TRUE(driver.tap("_passContentsBtn").ok);
        driver.wait(2);
        EXPECT_FALSE(UIManager::isActive(UI::Type::Pass));
        dismissSystemPopups(driver);
        EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    }
    // Twice in a row while the reply is late: one page opens.
    driver.delay("pass/season_page", 1);
    ASSERT_TRUE(driver.tap("_passContentsBtn").ok);
    driver.tap("_passContentsBtn");
    ASSERT_TRUE(driver.until("Pass").ok);
    driver.wait(1);
    int open = 0;
    for (auto& s : driver.screens()) open += s == "Pass";
    EXPECT_EQ(open, 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A line-up save the server refuses, or whose connection drops, keeps the page and the places as they were put,
// says so, and leaves the stored party as it was; a late save tapped twice is sent once and closes the page.
TEST(StageJourney, ARefusedLineUpSaveKeepsThePageAndALateOneIsSentOnce) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(openPartyPage(driver));
    auto stored = features::PartyDataSet::GetParty(features::PartyType::Basic)->heroIdList();
    // A place is emptied from its hero's card, which leads the picker of a place whose row lists that hero.
    int emptied = -1;
    for (int place = 5; place >= 0 && emptied < 0; --place) {
        if (stored[static_cast<size_t>(place)] == 0) continue;
        ASSERT_TRUE(driver.tap("_changeBtn", place).ok);
        driver.wait(0.5);
        if (driver.tap("_unmountBtn").ok)
            emptied = place;
        else
            ASSERT_TRUE(tapUnder(driver, "_closeBtn", "_partyEditList").ok);
        driver.wait(0.5);
    }
    ASSERT_GE(emptied, 0) << "no place's hero could be taken out";
    auto edited = features::PartyUtil::heroList();
    ASSERT_EQ(edited[static_cast<size_t>(emptied)], 0);
    for (int status : {406, 0}) {
        SCOPED_TRACE(status);
        driver.fail("party/change", status);
        ASSERT_TRUE(driver.tap("_saveBtn").ok);
        driver.wait(1);
        EXPECT_TRUE(UIManager::isActive(UI::Type::SystemPopup)) << "the refusal is said";
        dismissSystemPopups(driver);
        EXPECT_TRUE(UIManager::isActive(UI::Type::PartyEdit)) << "the page stays";
        EXPECT_EQ(features::PartyUtil::heroList(), edited) << "the places stay as they were put";
        EXPECT_EQ(features::PartyDataSet::GetParty(features::PartyType::Basic)->heroIdList(), stored);
    }
    driver.requests();
    driver.delay("party/change", 1);
    ASSERT_TRUE(driver.tap("_saveBtn").ok);
    driver.tap("_saveBtn");
    driver.wait(3);
    EXPECT_EQ(takeRequestsOf(driver, "party/change"), 1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PartyEdit));
    EXPECT_EQ(features::PartyDataSet::GetParty(features::PartyType::Basic)->heroIdList()[static_cast<size_t>(emptied)],
              0);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A map page the server refuses, or that never comes, opens nothing and leaves the display working; the next tap
// opens the map.
TEST(StageJourney, ARefusedMapPageOpensNothingAndTheNextTapOpensIt) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    closePopups(driver, 1);
    for (int status : {500, 0}) {
        SCOPED_TRACE(status);
        driver.fail("contents/worldmap_page", status);
        ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::Worldmap));
        dismissSystemPopups(driver);
        EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
        EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc()) << "the stages go on";
    }
    ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The ship fights on under a page over the stage: a foe met there starts the stage's time bar as it does on the
// stage, so that back on it the bar shows the time the stage has left, where it stayed empty until the next foe.
TEST(StageJourney, TheTimeBarOfAFoeMetUnderAPageShowsBackOnTheStage) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* info = StageMonsterInfo::instance;
    ASSERT_NE(info, nullptr);
    auto in = driver.enter("islands");
    ASSERT_TRUE(in.ok) << in.output;
    ASSERT_FALSE(info->gameObject().activeInHierarchy()) << "the islands' page covers the stage";
    // The foes come one after another; each bar fills in under a second once its foe is met.
    bool started = false;
    for (int i = 0; i < 40 && !started; ++i) {
        driver.wait(0.5);
        started = info->isTimerOn;
    }
    EXPECT_TRUE(started) << "no foe met under the page started the time bar";
    auto home = driver.home();
    ASSERT_TRUE(home.ok) << home.output;
    // Back on the stage the bar shows the time left (a foe that falls just then empties it for a moment).
    bool shown = false;
    for (int i = 0; i < 10 && !shown; ++i) {
        driver.wait(0.05);
        shown = info->m_timeSlider->value() > 0.f;
    }
    EXPECT_TRUE(shown) << "back on the stage the time bar is empty";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

/// The name of the clip a source plays, empty when it plays none.
std::string playing(engine::AudioSource* source) {
    return source && source->isPlaying() && source->clip ? source->clip->name() : std::string();
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// A content's page opened as the game opens it plays its own music, on the content's music source or the stage's,
// and no music is reported missing.
TEST(StageJourney, EveryContentsPagePlaysItsOwnMusic) {
    std::vector<std::string> silent;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("no clip to play") != std::string::npos)
            silent.emplace_back(line);
    });
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    struct Case {
        const char* screen;
        const char* music;
        const char* mapButton = nullptr;  // a content whose page the world map opens in its lounge
    };
    for (auto [screen, music, mapButton] :
         {Case{"SoulDungeon", "bgm_souldungeon_ready", "_soulDungeon/_btn"},
          Case{"MagiciteMine", "bgm_magicitemine_lobby", "_magiciteMine/_btn"}, Case{"GuildMain", "bgm_guild_normal"},
          Case{"GuildBoss", "bgm_guild_boss_normal"}, Case{"Gacha", "bgm_gacha_normal"},
          Case{"Colorful", "bgm_gacha_normal"}, Case{"PageWorldmapFarm", "bgm_magicitemine_lobby"},
          Case{"PageWorldmapIsland", "bgm_coast"}}) {
        SCOPED_TRACE(screen);
        if (mapButton) {
            ASSERT_TRUE(driver.home().ok);
            for (std::string step :
                 {std::string("tap _worldmapBtn"), std::string("until Worldmap"), std::string("wait 1"),
                  std::string("tap ") + mapButton, std::string("until ") + screen}) {
                auto went = driver.run(step);
                ASSERT_TRUE(went.ok) << step << ": " << went.output;
            }
        } else {
            auto open = openAsTheGameDoes(driver, screen);
            ASSERT_TRUE(open.ok) << open.output;
        }
        // A content's lounge plays its music once it is laid out.
        std::string content, stage;
        for (int i = 0; i < 20 && !endsWith(content, music) && !endsWith(stage, music); ++i) {
            driver.wait(0.25);
            content = playing(foundation::SoundManager::contentBgmSource());
            stage = playing(foundation::SoundManager::battleBgmSource());
        }
        EXPECT_TRUE(endsWith(content, music) || endsWith(stage, music))
            << "plays " << (content.empty() ? "nothing" : content) << " on the content's source and "
            << (stage.empty() ? "nothing" : stage) << " on the stage's";
        if (mapButton)
            ASSERT_TRUE(driver.home().ok);
        else
            closeAsTheGameDoes(driver, screen);
        driver.wait(0.5);
    }
    engine::Log::unlisten(listener);
    for (auto& w : silent) ADD_FAILURE() << "warning logged: " << w;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Each showing of the stage display asks the servers for its entries in one order: the newcomers' contest, the
// memoir, then (once its handlers listen) the bond pass.
TEST(StageJourney, TheStageDisplayAsksForItsEntriesInTheirOrder) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    driver.requests();
    UIManager::hide(UI::Type::StageMain);
    driver.wait(0.2);
    UIManager::show(UI::Type::StageMain);
    driver.wait(1);
    auto log = driver.requests();
    auto at = [&](const char* action) { return log.find(std::string("game ") + action); };
    ASSERT_NE(at("rookie_king/entry"), std::string::npos) << log;
    ASSERT_NE(at("memoir/entry"), std::string::npos) << log;
    ASSERT_NE(at("abyss/relationship_pass_page"), std::string::npos) << log;
    EXPECT_LT(at("rookie_king/entry"), at("memoir/entry")) << log;
    EXPECT_LT(at("memoir/entry"), at("abyss/relationship_pass_page")) << log;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The display's look follows the stage's own mode changes, and a showing again leaves it as the stage last set it;
// its dots and its stage panel answer only the messages they are built for.
TEST(StageJourney, TheDisplayKeepsTheStagesLookAndHearsOnlyItsOwnMessages) {
    using foundation::MM;
    using foundation::MMKey;
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    auto* hud = UIManager::get<UIStageMain>(UI::Type::StageMain);
    ASSERT_TRUE(hud && hud->isActive);
    // All in one frame, so that no stage start of the running battle comes between.
    MM::pub(MMKey::StoryBossReady);
    ASSERT_EQ(hud->mode(), UIStageMain::Mode::StoryBossReady);
    hud->onDeactivate();
    hud->onActivate(nullptr);
    EXPECT_EQ(hud->mode(), UIStageMain::Mode::StoryBossReady) << "a showing again reset the boss-ready look";
    MM::pub(MMKey::NormalStageStart);
    EXPECT_EQ(hud->mode(), UIStageMain::Mode::Normal);

    // Each row: what happens, and an object it must leave alone.
    struct Case {
        const char* what;
        std::function<void()> happen;
        engine::GameObject* object;
    } cases[] = {
        {"missions changed", [] { MM::pub(MMKey::MissionUpdateRedDot); }, hud->_passReddot.get()},
        {"a friend request sent", [] { MM::pub(MMKey::FriendChangeInfo); }, hud->_friendReddot.get()},
        {"a relationship levelled", [] { MM::pub(MMKey::RelationshipLevelUp); }, hud->_relationshipReddot.get()},
        {"the contest's entry reply", [hud] { hud->RefreshRookieKingEntryVisibility(); },
         &hud->_chainPackageBtn->gameObject()},
        {"a showing again",
         [hud] {
             hud->onDeactivate();
             hud->onActivate(nullptr);
         },
         hud->_GVGReddot.get()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.object);
        bool before = !c.object->activeSelf();
        c.object->setActive(before);
        c.happen();
        EXPECT_EQ(c.object->activeSelf(), before) << "rebuilt by something it does not answer";
    }
    // The stage panel is written when a stage begins, not when one is won.
    auto* number = driver.find("m_stageIdxText");
    auto* label = number ? number->getComponent<engine::Label>() : nullptr;
    ASSERT_TRUE(label);
    label->setText("unchanged");
    MM::pub(MMKey::StageClear);
    EXPECT_EQ(label->text(), "unchanged");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A new foe's time bar fills in white, though the last stage's time ran into the red.
TEST(StageJourney, ANewFoesTimeBarFillsInWhite) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* info = StageMonsterInfo::instance;
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->m_timeFillImg);
    std::shared_ptr<features::CombatUnit> foe;
    for (int i = 0; i < 40 && !foe; ++i) {
        driver.wait(0.25);
        auto& foes = CombatMain::instance()->m_enemyGroup.m_unitList;
        if (!foes.empty()) foe = foes.front().shared();
    }
    ASSERT_TRUE(foe) << "no foe came";
    info->m_timeFillImg->color = engine::Color(1, 0, 0, 1);
    StageMonsterInfo::SetTargetUnit(foe);
    auto c = info->m_timeFillImg->color;
    EXPECT_TRUE(c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1) << c.r << " " << c.g << " " << c.b;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The stage's weather follows its combat value: entering the stages shows it, leaving them hides it.
TEST(StageJourney, TheStagesWeatherShowsOnEnteringTheStagesAndGoesOnLeaving) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(0.5);
    auto* root = CombatMain::instance();
    ASSERT_TRUE(root && root->weatherController);
    auto& weather = root->weatherController->gameObject();
    // Snow over the stages, from here on.
    features::CombatValue::InitCombatValue(
        engine::Json::parse(R"([{"key": "_WEATHER_EFFECT_TYPE", "value": "1", "type": "int"}])"));
    // A background's own weather is its background's to play: the stages neither start nor stop it.
    auto* bg = root->m_combatBg ? root->m_combatBg->bgObject.tryGet() : nullptr;
    ASSERT_TRUE(bg);
    auto rain = engine::GameObject::create("rain", &bg->gameObject());
    auto& drops = rain->addComponent<engine::ParticleSystem>();
    drops.stop();
    bg->m_weatherParticleList.push_back(drops.handle<engine::ParticleSystem>());
    features::CombatStageState stages(*root, features::CombatStateType::Combat, features::CombatType::CorvaneBattle);
    stages.OnBegin(nullptr);
    EXPECT_TRUE(weather.activeSelf()) << "no weather on entering the stages";
    EXPECT_FALSE(drops.isPlaying()) << "entering the stages started the background's own weather";
    drops.play();
    stages.OnEnd();
    EXPECT_FALSE(weather.activeSelf()) << "the weather stayed on leaving the stages";
    EXPECT_TRUE(drops.isPlaying()) << "leaving the stages stopped the background's own weather";
    bg->m_weatherParticleList.pop_back();
}

// A lost boss's cover stays while the defeat tips' popup opens, and goes once its opening has played.
TEST(StageJourney, TheDefeatCoverGoesOnceTheTipsHaveOpened) {
    using foundation::LoadingManager;
    using foundation::LoadingType;
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(0.5);
    LoadingManager::startLoading(LoadingType::Transparent);
    driver.wait(0.1);
    ASSERT_TRUE(LoadingManager::GetNowLoading(LoadingType::Transparent));
    features::DefeatTipManager::SetDefeatFlag();
    features::DefeatTipManager::ShowDefeatTip();
    // Frame by frame: while the popup's panel still pops, the cover stays.
    bool popped = false, seenPlaying = false;
    for (int frame = 0; frame < 120 && !popped; ++frame) {
        driver.wait(1.0 / 60);
        auto* popup = UIManager::get<PopupDefeatTip>(UI::Type::DefeatTip);
        auto* ease = popup && UIManager::isActive(UI::Type::DefeatTip)
                         ? popup->gameObject().getComponentInChildren<engine::PopupEase>()
                         : nullptr;
        if (!ease) continue;
        if (ease->playing()) {
            seenPlaying = true;
            EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Transparent))
                << "the cover went while the popup was still opening";
        } else {
            popped = true;
        }
    }
    ASSERT_TRUE(seenPlaying) << "the popup's opening was never seen";
    driver.wait(0.1);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Transparent)) << "the cover stayed over the tips";
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::DefeatTip));
}

// Leaving a boss fight leaves its bars up under the loading cover; the stage that follows puts them away.
TEST(StageJourney, TheBossBarsGoWhenTheStageAfterTheBossFightStarts) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(0.5);
    auto* root = CombatMain::instance();
    ASSERT_TRUE(root);
    UIManager::show(UI::Type::BossMain);
    ASSERT_TRUE(driver.until("BossMain").ok);
    features::CombatStageBossState boss(*root, features::CombatStateType::Combat, features::CombatType::CorvaneBattle);
    boss.OnEnd();
    driver.wait(0.25);
    EXPECT_TRUE(UIManager::isActive(UI::Type::BossMain)) << "the fight put its bar away itself";
    root->m_curStageType = features::StageType::BossStage;
    root->StartStage(CombatMain::m_curStageIdx(), false);
    for (int i = 0; i < 40 && UIManager::isActive(UI::Type::BossMain); ++i) driver.wait(0.25);
    EXPECT_FALSE(UIManager::isActive(UI::Type::BossMain)) << "the boss bar stayed over the stages";
}

// A stage monster that falls sends the win's toast up from the middle of its figure.
TEST(StageJourney, TheWinsToastRisesFromTheMiddleOfTheFallenMonster) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    std::shared_ptr<features::CombatUnit> foe;
    features::CombatUnitView* view = nullptr;
    for (int i = 0; i < 40 && !view; ++i) {
        driver.wait(0.25);
        auto& foes = CombatMain::instance()->m_enemyGroup.m_unitList;
        if (foes.empty() || !CombatMain::isPlaying()) continue;
        foe = foes.front().shared();
        view = foe->unitView ? features::FigureProvider::ViewOf(foe->unitView.get()) : nullptr;
    }
    ASSERT_TRUE(view) << "no foe with a figure came";
    auto* toast = StageResourceToast::instance;
    ASSERT_TRUE(toast);
    auto* rect = toast->gameObject().getComponent<engine::RectTransform>();
    ASSERT_TRUE(rect);
    auto centre = view->GetCenterPos();
    ASSERT_NE(centre.y, view->gameObject().position().y) << "the figure's middle is its feet: the case shows nothing";
    foe->DoDie();
    auto placed = rect->anchoredPosition();
    StageResourceToast::PlaceOverBattle(toast->gameObject(), centre);
    auto expected = rect->anchoredPosition();
    EXPECT_NEAR(placed.x, expected.x, 0.5f);
    EXPECT_NEAR(placed.y, expected.y, 0.5f);
}

}  // namespace stage_journey
