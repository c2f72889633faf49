#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace stage_party_journey {

using features::PartyDataSet;
using features::PartyUtil;
using features::PlayerDataSet;
using namespace testing_support;

namespace {

bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

std::vector<int> presetHeroes(int id) {
    auto preset = PartyDataSet::GetPreset(id);
    return {preset->heroList.begin(), preset->heroList.end()};
}

}  // namespace

// The record button shows the stage being fought live over the recorded battles; the boss list's party summary
// leads to the boss party's page, where the line-up is stored in a preset, renamed, emptied, loaded back, and its
// enhancement looked up; cancelling returns to the boss list. The stored preset is there after a relaunch.
TEST(StagePartyJourney, TheBossPartyGoesIntoAPresetAndComesBackFromIt) {
    TempFolder dir("stage-party");
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.dataDir = dir.string();
    std::vector<int> saved;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        driver.wait(3);

        ASSERT_TRUE(driver.tap("Btn_battleInfo").ok);
        ASSERT_TRUE(driver.until("PopupStageRecordInfo").ok);
        driver.wait(0.5);
        shot(driver, "stage-records");
        auto stagePattern = foundation::Locale::get("STAGE_RECORD.CURRENT_STAGE");
        EXPECT_EQ(textOf(driver, "Text_curStage").rfind(stagePattern.substr(0, stagePattern.find("{0}")), 0), 0u)
            << textOf(driver, "Text_curStage");
        EXPECT_NE(textOf(driver, "Text_curStage"), foundation::Locale::getValue("STAGE_RECORD.CURRENT_STAGE", "0"));
        EXPECT_NE(textOf(driver, "Text_countdown"), foundation::Locale::getValue("STAGE_RECORD.STAGE_COUNTDOWN", "0"))
            << "the stage's time runs";
        EXPECT_NE(textOf(driver, "Text_BossHPValue"), "0/0") << "the bar follows the foe being fought";
        driver.back();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupStageRecordInfo));

        ASSERT_TRUE(driver.tap("_bossBtn").ok);
        ASSERT_TRUE(driver.until("StageMainBoss").ok);
        readTutorial(driver);
        shot(driver, "stage-bosses-party");
        auto edit = driver.tap("_partyEditBtn");
        ASSERT_TRUE(edit.ok) << edit.output;
        ASSERT_TRUE(driver.until("PartyEdit").ok);
        EXPECT_FALSE(UIManager::isActive(UI::Type::StageMainBoss)) << "the boss list steps aside";
        readTutorial(driver);
        auto boss = PartyUtil::heroList();

        // Save the boss party into the first preset.
        ASSERT_TRUE(driver.tap("_presetBtn").ok);
        ASSERT_TRUE(driver.until("PartyPreset").ok);
        driver.wait(0.5);
        shot(driver, "party-presets");
        driver.requests();
        auto save = driver.tap("Popup-PartyEdit_PresetList/_saveBtn");
        ASSERT_TRUE(save.ok) << save.output;
        driver.wait(1);
        auto log = driver.requests();
        EXPECT_TRUE(has(log, "game party/change_preset preset_id=1 ")) << log;
        EXPECT_EQ(presetHeroes(1), boss);
        EXPECT_TRUE(UIManager::isActive(UI::Type::PartyPreset)) << "saving keeps the list open";

        // A name too long is refused without a request; a good one is sent.
        ASSERT_TRUE(driver.tap("Popup-PartyEdit_PresetList/_nameChangeBtn").ok);
        ASSERT_TRUE(driver.until("CommonPopupChangeText").ok);
        driver.wait(0.5);
        auto input = driver.tap("_inputField");
        ASSERT_TRUE(input.ok) << input.output;
        ASSERT_TRUE(driver.type("一二三四五六七八九十").ok);
        ASSERT_TRUE(driver.tap("_confirmBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(has(driver.requests(), "change_preset_name"));
        EXPECT_TRUE(UIManager::isActive(UI::Type::CommonPopupChangeText));
        driver.back();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("Popup-PartyEdit_PresetList/_nameChangeBtn").ok);
        ASSERT_TRUE(driver.until("CommonPopupChangeText").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_inputField").ok);
        ASSERT_TRUE(driver.type("Boss crew").ok);
        ASSERT_TRUE(driver.tap("_confirmBtn").ok);
        driver.wait(1);
        EXPECT_TRUE(has(driver.requests(), "game party/change_preset_name preset_id=1 preset_name=Boss crew"));
        EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopupChangeText));
        EXPECT_EQ(PartyDataSet::GetPreset(1)->preset_name, "Boss crew");
        driver.back();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PartyPreset));

        // Empty the line-up, then load the preset back: the list closes and the places fill again.
        ASSERT_TRUE(driver.tap("_resetBtn").ok);
        driver.wait(0.3);
        EXPECT_EQ(PartyUtil::heroList(), std::vector<int>(6, 0));
        ASSERT_TRUE(driver.tap("_presetBtn").ok);
        ASSERT_TRUE(driver.until("PartyPreset").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("Popup-PartyEdit_PresetList/_loadBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PartyPreset));
        EXPECT_EQ(PartyUtil::heroList(), boss);

        ASSERT_TRUE(driver.tap("_enhanceBtn").ok);
        ASSERT_TRUE(driver.until("PartyEnhance").ok);
        driver.wait(0.5);
        shot(driver, "party-enhance");
        EXPECT_FALSE(textOf(driver, "_valueText").empty());
        driver.back();
        driver.wait(0.5);

        ASSERT_TRUE(driver.tap("_cancelBtn").ok);
        ASSERT_TRUE(driver.until("StageMainBoss", 5).ok) << "the boss list comes back when the page closes";
        saved = presetHeroes(1);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_EQ(presetHeroes(1), saved);
        EXPECT_EQ(PartyDataSet::GetPreset(1)->preset_name, "Boss crew");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The voyage log's quick earnings open from its own button, pay by items through the use-several popup and by an
// advert, each with the list of what it paid, and close with the back key.
TEST(StagePartyJourney, TheVoyageLogOpensItsQuickEarnings) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_voyageLogBtn").ok);
    ASSERT_TRUE(driver.until("PopupIdleRewardBase").ok);
    readTutorial(driver);
    ASSERT_TRUE(driver.tap("_getNowBtn").ok);
    ASSERT_TRUE(driver.until("PopupIdleRewardBaseGetNow").ok);
    driver.wait(0.5);
    shot(driver, "voyage-quick");
    int items = features::IdleRewardDataSet::playerIdleRewardBase()->two_hours_item_count;
    ASSERT_GT(items, 0);
    auto tapped = tapOnScreen(driver, "PopupIdleRewardBaseGetNow", "_getBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("MultiPay").ok);
    driver.wait(0.5);
    driver.requests();
    tapped = tapOnScreen(driver, "MultiPay", "_confirmBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("RewardList", 5).ok) << "the items' earning shows what it paid";
    EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay));
    EXPECT_LT(features::IdleRewardDataSet::playerIdleRewardBase()->two_hours_item_count, items);
    EXPECT_NE(driver.requests().find("idle_reward/base_reward_item"), std::string::npos);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    ASSERT_FALSE(UIManager::isActive(UI::Type::RewardList));
    tapped = tapOnScreen(driver, "PopupIdleRewardBaseGetNow", "_advGetBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("RewardList", 5).ok) << "the advert's earning shows what it paid";
    EXPECT_EQ(features::IdleRewardDataSet::playerIdleRewardBase()->adv_count, 1);
    EXPECT_NE(driver.requests().find("idle_reward/base_reward_adv"), std::string::npos);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    // A watched advert stamps the stamp card, which shows itself after the list.
    if (UIManager::isActive(UI::Type::EventStamp)) driver.back(), driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIdleRewardBaseGetNow));
    EXPECT_TRUE(UIManager::isActive(UI::Type::PopupIdleRewardBase));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A boss fought with an emptied party asks first, is lost, and the stages go on under the defeat's tips, which
// lead away from the stage with their buttons.
TEST(StagePartyJourney, ABossLostWithAnEmptiedPartyShowsTheDefeatTips) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (double t = 0; t < 120 && PlayerDataSet::getPlayerStageInfo()->GetStage() < 11; t += 0.5) driver.wait(0.5);
    ASSERT_GE(PlayerDataSet::getPlayerStageInfo()->GetStage(), 11);
    ASSERT_TRUE(driver.tap("_bossBtn").ok);
    ASSERT_TRUE(driver.until("StageMainBoss").ok);
    readTutorial(driver);
    ASSERT_TRUE(driver.tap("_partyEditBtn").ok);
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    readTutorial(driver);
    ASSERT_TRUE(driver.tap("_resetBtn").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_saveBtn").ok);
    ASSERT_TRUE(driver.until("StageMainBoss", 10).ok);
    driver.wait(0.5);
    EXPECT_EQ(PartyDataSet::GetParty(features::PartyType::StageBoss)->heroIdList(), std::vector<int>(6, 0));
    ASSERT_TRUE(driver.tap("_battleBtn").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.find("_yesBtn")) << "an empty place is asked about";
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    ASSERT_TRUE(driver.until("BossMain", 10).ok);
    auto tips = driver.until("DefeatTip", 120);
    ASSERT_TRUE(tips.ok) << tips.output;
    driver.wait(0.5);
    shot(driver, "defeat-tips");
    EXPECT_TRUE(has(driver.requests(), "stage/boss_end battle_id=1 is_win=False"));
    EXPECT_EQ(PlayerDataSet::getPlayer()->last_boss_id, 0);
    driver.back();
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::DefeatTip));
    EXPECT_TRUE(features::CombatMain::IsStageMode());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The party editor's heroes rise from the ground as they take their places, then stand idle: the rise is a clip of
// the shared figure, so no figure is left without it and no warning is written.
TEST(StagePartyJourney, ThePartyEditorsHeroesRiseAsTheyTakeTheirPlaces) {
    std::vector<std::string> warnings;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("revive") != std::string::npos) warnings.emplace_back(line);
    });
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(features::PartyType::Basic));
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    driver.wait(0.3);
    auto clips = [&] {
        std::vector<std::string> names;
        for (int n = 0; auto* node = driver.find("_heroSD", n); ++n) {
            auto* figure = node->getComponent<engine::SkeletonGraphic>();
            auto* track = figure && figure->valid() ? figure->state().current(0) : nullptr;
            if (track && track->isEmpty()) track = nullptr;
            names.push_back(track ? track->animationName() : "");
        }
        return names;
    };
    auto rising = clips();
    ASSERT_FALSE(rising.empty()) << "the party shows no hero";
    for (auto& clip : rising) EXPECT_EQ(clip, "revive");
    driver.wait(1.5);
    for (auto& clip : clips()) EXPECT_EQ(clip, "idle") << "a hero does not stand idle after rising";
    engine::Log::unlisten(listener);
    for (auto& w : warnings) ADD_FAILURE() << "warning logged: " << w;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A hero that a line-up bars shows its mark on its place from the editor's first opening on: the places are filled
// while their rows are still hidden, where the mark was left to the figure's rise, which a hidden row never starts.
TEST(StagePartyJourney, ABarredHeroShowsItsMarkFromTheEditorsFirstOpening) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    // Every hero has spent its battles in the abyss, which bars them from its line-up for the season.
    std::string spent;
    for (auto& hero : features::HeroListManager::HaveHeroList())
        if (hero)
            spent += (spent.empty() ? "" : ",") + std::string("{\"hero_id\":") + std::to_string(hero->hero_id) +
                     ",\"battle_count\":99}";
    features::AbyssDungeonDataSet::SetPlayerAbyssPartyList(engine::Json::parse("[" + spent + "]"));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(features::PartyType::AbyssDungeon));
        ASSERT_TRUE(driver.until("PartyEdit").ok);
        driver.wait(0.5);
        auto* page = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
        ASSERT_NE(page, nullptr);
        int placed = 0;
        for (size_t i = 0; i < page->_slotPartyList.size(); ++i) {
            auto& slot = page->_slotPartyList[static_cast<long long>(i)];
            if (slot.HeroId() == 0 || !slot._banObj) continue;
            ++placed;
            EXPECT_TRUE(slot._banObj->activeSelf()) << "place " << i + 1 << " shows no bar mark on its barred hero";
        }
        EXPECT_GT(placed, 0) << "the line-up shows no hero";
        UIManager::hide(UI::Type::PartyEdit);
        driver.wait(1);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A fly island ladder's line-up has its own title; auto-fill puts the heroes of the ladder's element first in each
// row, and the save sends that ladder's party, which the page shows again when it reopens.
TEST(StagePartyJourney, AFlyIslandLineUpFavoursItsElementAndKeepsItsOwnParty) {
    using features::PartyType;
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto ladder = features::FlyIslandDataSet::GetModelByPartyType(PartyType::FlyIslandFire);
    ASSERT_TRUE(ladder) << "the fire ladder's row";
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::FlyIslandFire));
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    readTutorial(driver);
    auto* page = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_titleText->plainText(), foundation::Locale::get("FORMATION.TITLE_FLYISLAND_FIRE"));
    EXPECT_EQ(page->_descText->plainText(), foundation::Locale::get("FORMATION.DESC_FLYISLAND_FIRE"));
    shot(driver, "party-edit-fly-island");

    ASSERT_TRUE(driver.tap("_autoSetBtn").ok);
    driver.wait(0.5);
    auto placed = PartyUtil::heroList();
    // The stronger heroes go first; among equally strong ones the ladder's element leads. So within a row the
    // places follow that order, and no hero of the row's kind left out ranks before one that stands.
    auto rank = [&](int id) {
        auto hero = features::HeroDataSet::getHero(id);
        auto row = features::HeroDataSet::getHeroModel(id);
        return std::make_tuple(-hero->GetHeroLevel(0), -hero->awake, -hero->grade,
                               row->attribute == ladder->bonusType ? 0 : 1);
    };
    auto melee = [](int id) {
        auto row = features::HeroDataSet::getHeroModel(id);
        return row->role == foundation::Role::Tanker || row->role == foundation::Role::MeleeDealer;
    };
    bool favouredPlaced = false;
    for (auto [first, last] : {std::pair{0, 3}, std::pair{3, 6}}) {
        std::vector<int> row;
        for (int i = first; i < last; ++i)
            if (int id = placed[static_cast<size_t>(i)]) row.push_back(id);
        for (size_t i = 1; i < row.size(); ++i) EXPECT_LE(rank(row[i - 1]), rank(row[i])) << "place " << first + i;
        for (int id : row) favouredPlaced |= std::get<3>(rank(id)) == 0;
        if (row.size() < 3) continue;
        for (auto& hero : features::HeroListManager::HaveHeroList()) {
            int id = hero->hero_id;
            if (melee(id) != (first == 0) || std::find(row.begin(), row.end(), id) != row.end()) continue;
            EXPECT_GE(rank(id), rank(row.back())) << "hero " << id << " is left out before a weaker one";
        }
    }
    EXPECT_TRUE(favouredPlaced) << "the sample has fire heroes to place";
    auto stored = PartyDataSet::GetParty(PartyType::FlyIslandFire)->heroIdList();
    driver.requests();
    ASSERT_TRUE(driver.tap("_saveBtn").ok);
    driver.wait(1);
    auto log = driver.requests();
    if (placed != stored)
        EXPECT_TRUE(has(log, "game party/change party_type=FlyIslandFire hero_id_arr=")) << log;
    else
        EXPECT_FALSE(has(log, "party/change")) << "an unchanged line-up sends nothing";
    EXPECT_FALSE(UIManager::isActive(UI::Type::PartyEdit));
    EXPECT_EQ(PartyDataSet::GetParty(PartyType::FlyIslandFire)->heroIdList(), placed);
    EXPECT_EQ(PartyDataSet::GetParty(PartyType::Basic)->heroIdList(), std::vector<int>({1, 2, 3, 4, 5, 6}))
        << "the stage party is not touched";

    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::FlyIslandFire));
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    driver.wait(0.5);
    EXPECT_EQ(PartyUtil::heroList(), placed) << "the ladder's own party comes back";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Each content's line-up shows its own title, the familiar unless the fight is on land, and the enhance bonus only
// where the content counts it; the arena shows no battle power.
TEST(StagePartyJourney, EachContentsLineUpShowsItsOwnTitleAndButtons) {
    using features::PartyType;
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto dungeon = features::EventDataSet::getNowDungeonModel();
    struct Case {
        PartyType type;
        std::string title;
        bool familiar, enhance;
    } cases[] = {
        {PartyType::Basic, foundation::Locale::get("FORMATION.TITLE_MAINSTAGE"), true, true},
        {PartyType::Arena, foundation::Locale::get("FORMATION.TITLE_ARENA_ATTACK"), false, false},
        {PartyType::Tower, foundation::Locale::get("FORMATION.TITLE_TOWER"), true, false},
        {PartyType::SoulDungeon, foundation::Locale::get("FORMATION.TITLE_SOULDUNGEON"), false, false},
        {PartyType::LevelTower, foundation::Locale::get("FORMATION.TITLE_LEVELTOWER"), true, false},
        {PartyType::StageBoss, foundation::Locale::get("FORMATION.TITLE_BOSSSTAGE"), true, true},
        {PartyType::EventDungeon,
         dungeon ? foundation::Locale::get("FORMATION.TITLE_EVENTDUNGEON_" + std::to_string(dungeon->id)) : "", true,
         true},
        {PartyType::GuildBoss, foundation::Locale::get("FORMATION.TITLE_GUILDBOSS"), true, true},
        {PartyType::GuildCashBoss, "碎晶巨灵队伍编队", true, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(engine::enumName(c.type)));
        UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(c.type));
        ASSERT_TRUE(driver.until("PartyEdit").ok);
        readTutorial(driver);
        driver.wait(0.3);
        auto* page = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_titleText->plainText(), c.title);
        EXPECT_EQ(page->_titleText->plainText().find("FORMATION."), std::string::npos) << "no raw key";
        EXPECT_EQ(page->_familiarBtn->gameObject().activeSelf(), c.familiar);
        EXPECT_EQ(page->_enhanceBtn->gameObject().activeSelf(), c.enhance);
        bool arena = c.type == PartyType::Arena;
        EXPECT_EQ(page->_battlePowerText->plainText() == "-", arena);
        ASSERT_TRUE(driver.tap("_cancelBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PartyEdit));
    }
    EXPECT_TRUE(dungeon) << "the veteran's calendar runs a dungeon event";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Each companion's picture answers its own change alone: a familiar change redraws the familiar, a pet change the
// pet, and a stored line-up brought back redraws the familiar it carries, never the pet, which no line-up holds.
TEST(StagePartyJourney, EachCompanionsPictureAnswersItsOwnChange) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(features::PartyType::Basic));
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    readTutorial(driver);
    driver.wait(0.3);
    auto* page = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
    ASSERT_TRUE(page && page->_familiarImage && page->_petImage);
    auto drawn = [](engine::Image& image) { return image.sprite() != nullptr; };
    ASSERT_TRUE(drawn(*page->_familiarImage));
    ASSERT_TRUE(drawn(*page->_petImage));
    auto presets = PartyDataSet::GetPresetList();
    ASSERT_FALSE(presets.empty());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool familiarRedrawn, petRedrawn;
    } cases[] = {
        {"familiar", [] { foundation::MM::pub(foundation::MMKey::PartyFamiliarChange); }, true, false},
        {"pet", [] { foundation::MM::pub(foundation::MMKey::PetChange); }, false, true},
        {"preset",
         [&] { foundation::MM::pub(foundation::MMKey::PartyPresetChange, {std::any(presets.front()->preset_id)}); },
         true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->_familiarImage->setSprite(engine::SpriteRef{});
        page->_petImage->setSprite(engine::SpriteRef{});
        c.change();
        EXPECT_EQ(drawn(*page->_familiarImage), c.familiarRedrawn);
        EXPECT_EQ(drawn(*page->_petImage), c.petRedrawn);
    }
    ASSERT_TRUE(driver.tap("_cancelBtn").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The islands line-up opened for no particular slot edits the islands party as it is stored; only an opening for a
// slot first takes that slot's heroes. Of the page's buttons it sets only the familiar's.
TEST(StagePartyJourney, TheIslandsLineUpOpenedForNoSlotEditsTheStoredParty) {
    using features::PartyType;
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    features::IslandsDataSet::EditingPartySlot = 1;
    auto slotHeroes = features::IslandsDataSet::GetPartySlotHeroIds(1);
    int first = slotHeroes.empty() ? 0 : slotHeroes.front(), stored = 0;
    for (auto& hero : features::HeroListManager::HaveHeroList())
        if (hero && hero->hero_id != first) {
            stored = hero->hero_id;
            break;
        }
    ASSERT_NE(stored, 0);
    auto party = engine::makeRef<features::Party>();
    party->partyType = PartyType::IslandsBattle;
    party->captain_preset_id = 1;
    for (int place = 1; place <= 6; ++place) party->heroMap[place] = place == 1 ? stored : 0;
    PartyDataSet::SetParty(party);
    auto open = [&driver](PartyType type) {
        UIManager::hide(UI::Type::PartyEdit);
        driver.wait(0.5);
        UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(type));
        EXPECT_TRUE(driver.until("PartyEdit").ok);
        driver.wait(0.5);
        return UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
    };
    // The islands line-up leaves the pet and the enhance bonus as the content opened before left them, and hides
    // the familiar, which its save would drop.
    for (auto [before, enhance] : {std::pair{PartyType::Tower, false}, {PartyType::Basic, true}}) {
        SCOPED_TRACE(std::string(engine::enumName(before)));
        ASSERT_TRUE(open(before));
        auto* page = open(PartyType::IslandsBattle);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->_enhanceBtn->gameObject().activeSelf(), enhance);
        EXPECT_TRUE(page->_petBtn->gameObject().activeSelf());
        EXPECT_FALSE(page->_familiarBtn->gameObject().activeSelf());
    }
    EXPECT_EQ(PartyUtil::GetPartyMember(1), stored) << "the stored islands party was replaced by slot 1's heroes";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    // Without its texts the islands line-up keeps its own title and description.
    UIManager::hide(UI::Type::PartyEdit);
    driver.wait(0.5);
    foundation::Locale::clear();
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::IslandsBattle));
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    auto* page = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->_titleText->text(), "占岛编队");
    EXPECT_EQ(page->_descText->text(), "车轮战1v1，船长不参战");
}

}  // namespace stage_party_journey
