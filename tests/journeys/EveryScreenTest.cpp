#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/ScrollView.h"
#include "features/captain/screens/colorful/PopupColorfulIllustration.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/social/guild_boss/screens/GuildBossBattleScreens.h"
#include "features/startup/UIMain.h"
#include "foundation/ui/UIManager.h"
#include "others/PlayerNames.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/ScreenWays.h"

namespace every_screen_test {

using namespace testing_support;

/// A share of the screens that have a class, in the order of the screen table: part `part` of `parts` takes the
/// `part`th run of them, so that the parts run side by side.
struct ScreenShare {
    int part = 0, parts = 1;
};
void PrintTo(const ScreenShare& s, std::ostream* os) { *os << s.part + 1 << " of " << s.parts; }

/// A screen that closes itself when opened bare at the title, and whether it says so in an error line.
struct ClosesBare {
    const char* without;
    bool errorLine = false;
};
const ClosesBare* closesBare(const std::string& name) {
    static const ClosesBare fruit{"its fruit"}, research{"its tables", true}, outfit{"an outfit"};
    if (name == "PopupFarmSellOpt") return &fruit;
    if (name == "PopupLevelTowerLaboratoryDes" && features::LevelTowerDataSet::getLaboratoryList().empty())
        return &research;
    if (name == "ColorfulGamut") {
        auto* sample = UIManager::sampleParams().find(UI::Type::ColorfulGamut);
        if (!sample || !(*sample)()) return &outfit;
    }
    return nullptr;
}

// Opens every screen that has a class, one after another, and reports what the audit finds on each. With `built`
// open, also lists the screens that have a class. Signed in, each opens as the game opens it (after the request the
// game makes first, with its calling page's arguments), filled as the player sees it; at the title, bare. With a
// share, only the screens of that share.
void openEachClean(Driver& driver, ScreenAudit& audit, std::ofstream* built = nullptr, bool signedIn = false,
                   ScreenShare share = {}) {
    auto openOne = [&](UI::Type type, UIMeta& row) {
        auto name = engine::enumName(type);
        UIManager::HideAllPopup();
        driver.wait(0.3);
        audit.clearMissing();
        // At the title no tables or warehouse have come, so a few screens close themselves when opened bare (signed
        // in each opens filled): the fruit sale without its fruit, the laboratory detail (with its error line) on a
        // research the tables do not hold, the colour range without an outfit that has variants.
        const ClosesBare* bare = signedIn ? nullptr : closesBare(name);
        if (bare && bare->errorLine) driver.expectErrorLine();
        auto opened = signedIn ? openAsTheGameDoes(driver, name) : driver.open(name);
        if (bare) {
            EXPECT_FALSE(opened.ok) << name << " stays open without " << bare->without;
            return;
        }
        EXPECT_TRUE(opened.ok) << opened.output;
        if (!opened.ok) return;
        for (auto& f : audit.check(row.obj.tryGet()))
            ADD_FAILURE() << name << ": " << f.kind << " " << f.where << " " << f.detail;
        if (signedIn)
            closeAsTheGameDoes(driver, name);
        else
            UIManager::hide(type);
    };
    // Signed in, a screen filled only in another turn of a rotation opens last, once the game has played on into it
    // (the nearest turn first), and so does one whose opening changes the game for the screens after it.
    std::vector<UI::Type> later;
    size_t withClass = 0;
    for (auto& [type, row] : UIMeta::dictionary()) withClass += engine::ComponentRegistry::has(row->script_class);
    size_t from = withClass * share.part / share.parts, to = withClass * (share.part + 1) / share.parts, index = 0;
    for (auto& [type, row] : UIMeta::dictionary()) {
        if (!engine::ComponentRegistry::has(row->script_class)) continue;
        size_t at = index++;
        if (at < from || at >= to) continue;
        auto name = engine::enumName(type);
        if (built && *built) *built << name << "\n";
        if (signedIn && (timeToTurnOf(driver, name) > 0 || opensLast(name)))
            later.push_back(type);
        else
            openOne(type, *row);
    }
    while (!later.empty()) {
        auto type = takeNextOfTheLater(driver, later);
        enterTurnOf(driver, engine::enumName(type));
        openOne(type, *UIMeta::dictionary().at(type));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// Opens the screen as the game does and gives the texts it shows, one after another.
std::string textsOpened(Driver& driver, const char* screen) {
    UIManager::HideAllPopup();
    driver.wait(0.3);
    auto opened = openAsTheGameDoes(driver, screen);
    EXPECT_TRUE(opened.ok) << opened.output;
    if (!opened.ok) return {};
    driver.wait(0.5);
    auto type = engine::enumTryParse<UI::Type>(screen);
    std::string texts;
    for (auto* label : shownLabels(UIMeta::dictionary().at(*type)->obj.tryGet())) texts += label->plainText() + " | ";
    closeAsTheGameDoes(driver, screen);
    return texts;
}

// The popups that show what a content pays (the mine's, the guild war's, the pet dungeon's, the guild boss's, the
// raid's and the wasteland's rewards, the guild boss's season frames) show each reward's kind with no amount, where
// they read "0".
TEST(EveryScreen, RewardPreviewsShowWhatAContentPaysWithNoAmount) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    for (auto* screen : {"MagiciteMineReward", "GVGRewardList", "PetDungeonReward", "GuildBossRewardInfo",
                         "RaidRewardInfo", "WastelandReward"}) {
        auto texts = " | " + textsOpened(driver, screen);
        EXPECT_EQ(texts.find(" | 0 | "), std::string::npos) << screen << ": " << texts;
    }
}

// Every screen that has a class opens for the veteran player and shows no fault a player would see: no text key,
// no missing picture, no clipped or overlapping text, no buttons over each other, nothing off the screen, no button
// that does nothing.
TEST(EveryScreen, OpensCleanForTheVeteran) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    testing_support::ScreenAudit audit;
    // The screens that have a class, for ./test to hold against the screens the journeys reached.
    std::ofstream built;
    if (const char* build = std::getenv("CORVANE_BUILD"))
        built.open(std::filesystem::path(build) / "screens-with-class.txt", std::ios::trunc);
    openEachClean(driver, audit, &built);
}

// The world map's buttons find a node for every optional view they fill (the guild boss's second ticket counter, the
// arena's, raid's and towers' tickets): the map leaves out only the event marks, which no content on it shows, the
// ticket counters of the buttons that count no ticket and the pet dungeon's button, which the map does not hold.
TEST(EveryScreen, TheWorldMapsButtonsHaveANodeForWhatTheyFill) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    auto opened = openAsTheGameDoes(driver, "Worldmap");
    ASSERT_TRUE(opened.ok) << opened.output;
    driver.wait(0.5);
    std::set<std::string> leftOut;
    for (auto& v : absentOptionalViews(UIMeta::dictionary().at(UI::Type::Worldmap)->obj.tryGet())) {
        if (v.ends_with(" _eventObj")) continue;
        leftOut.insert(v);
    }
    const std::set<std::string> expected = {"ObjWorldmapCaptainPromoteBattle _ticketText",
                                            "ObjWorldmapFarm _ticketText",
                                            "ObjWorldmapIslands _ticketText",
                                            "ObjWorldmapSanctuary _ticketText",
                                            "ObjWorldmapWasteland _ticketText",
                                            "PageWorldmap _petDungeon"};
    EXPECT_EQ(leftOut, expected);
    closeAsTheGameDoes(driver, "Worldmap");
}

// The metal a won stage pays flies to the top of the bottom menu: the interface's root knows where the menu stands,
// where it measured nothing and sent the metal to the foot of the screen, under the menu.
TEST(EveryScreen, TheInterfaceKnowsWhereTheMenuBelowStands) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(0.5);
    auto* root = startup::UIMain::instance;
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->mainBelowRect) << "no node for the menu below";
    auto* menu = UIMeta::dictionary().at(UI::Type::BottomMenu)->obj.tryGet();
    ASSERT_NE(menu, nullptr);
    auto* bar = menu->child(0).getComponent<engine::RectTransform>();
    auto* below = root->mainBelowRect->getComponent<engine::RectTransform>();
    ASSERT_TRUE(bar && below);
    auto barRect = bar->worldRect(), belowRect = below->worldRect();
    EXPECT_FLOAT_EQ(belowRect.h, barRect.h);
    EXPECT_FLOAT_EQ(belowRect.y + belowRect.h, barRect.y + barRect.h);
}

// The colour album's outfit tabs sit in a strip that scrolls sideways, so that tabs beyond the popup's width can be
// reached, where they stood in a plain row and ran out of it.
TEST(EveryScreen, TheColourAlbumsTabsScrollSideways) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    auto opened = openAsTheGameDoes(driver, "ColorfulIllustration");
    ASSERT_TRUE(opened.ok) << opened.output;
    driver.wait(0.5);
    auto* album = UIManager::get<features::PopupColorfulIllustration>(UI::Type::ColorfulIllustration);
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(album->_scrollNames) << "no strip for the tabs";
    EXPECT_TRUE(album->_scrollNames->horizontal);
    bool inStrip = false;
    for (auto* o = &album->_scrollNamesContent.object(); o && !inStrip; o = o->parent())
        inStrip = o == &album->_scrollNames->content()->gameObject();
    EXPECT_TRUE(inStrip) << "the tabs are not in the strip";
    closeAsTheGameDoes(driver, "ColorfulIllustration");
}

/// The screens opened filled, in parts that run side by side.
class EveryScreenFilled : public testing::TestWithParam<ScreenShare> {
protected:
    void openEachFilled(bool packagedTexts) {
        auto options = veteranOnStage();
        if (packagedTexts) options.extraConfig += "texts=packaged\n";
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        markFirstVisitGuidesSeen();
        testing_support::ScreenAudit audit;
        audit.checkPictures = true;  // the stage has loaded the atlases
        audit.checkCounts = true;    // and the screens open filled
        openEachClean(driver, audit, nullptr, true, GetParam());
    }
};

// The same on the main stage, where the screens show the veteran's heroes, gear and contents as the gallery draws
// them: a layout that only goes wrong once it is filled (a button pushed over another by a full row) shows there.
TEST_P(EveryScreenFilled, OpensCleanWithTheVeteransThings) { openEachFilled(false); }

// The same in the texts packed with the client (the other column): its longer or taller texts push a filled row
// over its neighbour where the servers' texts fit.
TEST_P(EveryScreenFilled, OpensCleanWithTheVeteransThingsInThePackedTexts) { openEachFilled(true); }

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryScreenFilled,
                         testing::Values(ScreenShare{0, 3}, ScreenShare{1, 3}, ScreenShare{2, 3}),
                         [](const testing::TestParamInfo<ScreenShare>& info) {
                             return std::to_string(info.param.part + 1) + "of" + std::to_string(info.param.parts);
                         });

// Opens one popup by itself over the stage, as the game opens it, and lets it settle.
testing::AssertionResult openAlone(Driver& driver, const char* screen) {
    UIManager::HideAllPopup();
    driver.wait(0.3);
    auto opened = openAsTheGameDoes(driver, screen);
    if (!opened.ok) return testing::AssertionFailure() << opened.output;
    driver.wait(0.5);
    auto type = engine::enumTryParse<UI::Type>(screen);
    if (!type || !UIManager::isActive(*type)) return testing::AssertionFailure() << screen << " is not showing";
    return testing::AssertionSuccess();
}

// A tap beside a popup's panel falls on its dimmed background, which closes the popups whose dim closes them (the
// event boosts and diaries, the hot time, the event rewards and hubs, the guild war's packages, the relics', the
// collection's, the islands shop and mark chooser, the fruit warehouse, the islands roster pick, the newcomers', the
// mileage roulette's and the shop's, the stage bosses', the ship's stats explanations and the options), where it fell
// on the popup layer's own dim and closed nothing. The dungeon event's hub has no dim: only its close button and the
// back key close it, so a tap beside it leaves it open.
TEST(EveryScreen, APopupWithADimClosesByATapBesideItsPanel) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    struct Case {
        const char* screen;
        bool closes;
        const char* dim = "_dimBtn";  // the button of its dimmed background
    };
    const Case cases[] = {{"EventBoost", true},
                          {"PopupEventDungeonHeroBonus", true},
                          {"EventGrowthDiary", true},
                          {"EventMiniGameReward", true},
                          {"HotTime", true},
                          {"PopupSesonalEventRankingRewardInfo", true},
                          {"ShortEvent", true},
                          {"GVGPackage", true},
                          {"RelationshipStatus", true},
                          {"CollectionEquipInfo", true},
                          {"RelicEffectList", true},
                          {"RelicRestoreResult", true},
                          {"PopupCollectLevelUp", true},
                          {"PopupCollectorSuccess", true},
                          {"PopupGuildCashBossRule", true},
                          {"PopupIslandShop", true},
                          {"NewbieRankingInfo", true},
                          {"NewbieRankingRewardInfo", true},
                          {"MileageRoulette", true},
                          {"MileageRouletteRate", true},
                          {"ShopRepeatPurchase", true},
                          {"PopupShopSkinInfo", true},
                          {"FamiliarList", true},
                          {"FamiliarEffectList", true},
                          {"FamiliarEvolutionInfo", true},
                          {"FamiliarTranscendInfo", true},
                          {"FamiliarTranscend", true},
                          {"FamiliarCarryingEffect", true},
                          {"PopupFamiliarExchange", true},
                          {"PopupPetAscendValue", true},
                          {"PetSubInfo", true},
                          {"PopupAbyssRuneFuse", true},
                          {"PopupAbyssTokenShop", true},
                          {"PopupLevelTowerLaboratoryDes", true},
                          {"PopupLevelTowerShop", true},
                          {"SoulDungeonEnemyInfo", true},
                          {"WastelandChoice", true},
                          {"CorvaneParts", true},
                          {"WastelandBattleInfo", true},
                          {"PopupIslandRankingReward", true},
                          {"PopupIslandConcentrateSelect", true, "Dim"},
                          {"PopupSellFarmReinforce", true},
                          {"PopupFarmTokenShop", true},
                          {"GuildBossReward", true},
                          {"Bingo", true},
                          {"PopupFarmDressup", true, "tTouch"},
                          {"PopupAbyssRuneInfo", true, "tTouch"},
                          {"PopupPartyEditIsland", true, "TouchBtn"},
                          {"PopupIslandRosterSet", true, "Dim"},
                          {"StageMainBoss", true},
                          {"HeroInfoCorvaneStatus", true},
                          {"ToastInfoCorvaneATK", true},
                          {"Option", true},
                          {"OptionChina", true},
                          {"DungeonEvent", false},
                          {"FamiliarInfo", false},
                          {"PetInfo", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(openAlone(driver, c.screen));
        auto type = *engine::enumTryParse<UI::Type>(c.screen);
        if (c.closes) {
            auto beside = tapBeside(driver, c.screen, c.dim);
            EXPECT_TRUE(beside.ok) << beside.output;
        } else {
            const engine::Vec2 edge{12, 640};
            engine::Input::injectPointerDown(edge);
            driver.frames(1);
            engine::Input::injectPointerUp(edge);
            driver.frames(2);
        }
        driver.wait(1);
        EXPECT_EQ(UIManager::isActive(type), !c.closes) << (c.closes ? "left open" : "closed");
        if (UIManager::isActive(type)) closeAsTheGameDoes(driver, c.screen);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The popups left by their dimmed background, their own buttons and the back key show no close mark in their title
// bar, where each drew one the popup has none of: the rune fuse, the abyss, level tower and farm shops, the wasteland,
// fly island and guild choices, the guild boss grade's reward, the crystal giant's rules, the relics' result and
// effects, a member's management, the newcomers' info, the chat's block list and channel, the community, the bonds'
// status, the collections' popups, the event boosts, diaries, hot time, rewards and odds, the farm's visitors, the
// mine's sweep, a collectible's popup, the collector levels and a module; the stage's live record, the party's
// enhancement, the return's result, a hero's hidden ability and its reveal's result, the soul conversion, the
// captain's stats and battle power, a facility's level-up result, the ship parts' find, swap, details and level, what
// a reward is, the roulette's odds and a skin's preview (a tap beside each of these closes it, checked here); and a
// skin's full picture and the return's level-up, which their own buttons leave.
TEST(EveryScreen, APopupLeftByItsOwnButtonsShowsNoCloseMark) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    struct Case {
        const char* screen;
        bool beside;  // a tap beside its panel closes it, checked here too
    };
    const Case cases[] = {{"PopupAbyssRuneFuse", false},
                          {"PopupAbyssTokenShop", false},
                          {"PopupLevelTowerShop", false},
                          {"WastelandChoice", false},
                          {"PopupFarmTokenShop", false},
                          {"GuildBossReward", false},
                          {"PopupCollectLevelUpResult", false},
                          {"PopupGuildCashBossRule", false},
                          {"FlyIslandChoice", false},
                          {"RelicRestoreResult", false},
                          {"RelicEffectList", false},
                          {"GuildMemberManage", false},
                          {"PopupWorldmapChoiceGuild", false},
                          {"NewbieRankingInfo", false},
                          {"ChatBlockList", false},
                          {"ChatChannel", false},
                          {"CommunityFollow", false},
                          {"RelationshipStatus", false},
                          {"CollectionEquipInfo", false},
                          {"PopupCollectorSuccess", false},
                          {"PopupCollectLevelUp", false},
                          {"PopupEventDungeonHeroBonus", false},
                          {"EventMiniGameReward", false},
                          {"EventBoost", false},
                          {"EventGrowthDiary", false},
                          {"HotTime", false},
                          {"ShortEventFloorReward", false},
                          {"ShortEventMiniGameRewardRate", false},
                          {"EventMiniGameRate", false},
                          {"PopupFarmFriendVistor", false},
                          {"MagiciteMineSweep", false},
                          {"PopupCollectInfo", false},
                          {"PageCollectorDetail", false},
                          {"PageCollectBook", false},
                          {"PopupStageRecordInfo", true},
                          {"PartyEnhance", true},
                          {"ReturnResult", true},
                          {"ToastInfoReveal", true},
                          {"SoulConversion", true},
                          {"HeroInfoRevealResult", true},
                          {"CaptainInfoStatus", true},
                          {"CaptainInfoBattlePower", true},
                          {"FacilityLevelUpResult", true},
                          {"CorvaneComponentGet", true},
                          {"CorvaneComponentChange", true},
                          {"CorvaneComponentInfo", true},
                          {"CorvaneComponentLevel", true},
                          {"RewardInfo", true},
                          {"MileageRouletteRate", true},
                          {"PopupShopSkinInfo", true},
                          {"PopupShopSkinIllustDetail", false},
                          {"ReturnLevelUp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(openAlone(driver, c.screen));
        auto type = *engine::enumTryParse<UI::Type>(c.screen);
        EXPECT_LT(nthOnScreen(driver, c.screen, "_closeBtn"), 0) << "a close mark the popup has none of";
        if (c.beside) {
            // The return's result opens under the white of the ship's arrival; a player waits for it to lift.
            auto beside = tapBeside(driver, c.screen);
            for (int i = 0; i < 40 && !beside.ok; ++i) {
                driver.wait(0.2);
                beside = tapBeside(driver, c.screen);
            }
            EXPECT_TRUE(beside.ok) << beside.output;
            driver.wait(1);
            EXPECT_FALSE(UIManager::isActive(type)) << "left open";
        }
        if (UIManager::isActive(type)) closeAsTheGameDoes(driver, c.screen);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The result popups open as the game opens them, with the reply of the action that makes them (a mail's hero, a
// part drawn from a box, a report, a raid's entries, the idle preview, the pet's ascension, a collectible's star-up,
// a content's fight played from its lobby, the collection of an ended raid and of all of them), so the checks above
// see them filled: each shows what its action gave, where opened bare it showed an empty list, zeros or nothing.
TEST(EveryScreen, ResultPopupsOpenWithTheirActionsReply) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    // Any of the arena's generated rivals.
    std::string rivalNames;
    for (int64_t id = 50001; id <= 50060; ++id) rivalNames += (rivalNames.empty() ? "" : "|") + sandbox::playerName(id);
    struct Case {
        const char* screen;
        const char* shows;  // a pattern of the texts, in the order shown, " | " between them
    } cases[] = {
        {"RewardListHero", "★"},                                 // the hero the mail gave, with its stars
        {"CorvaneComponentGet", "Sells for"},                    // the drawn part
        {"CorvaneComponentChange", "Sells for"},                 // the drawn part beside the equipped one
        {"PopupIslandReportInfo", "Island 101"},                 // the report's opponent
        {"RaidRank", "35.29B"},                                  // the summoner's damage
        {"RaidLog", "35.29B"},                                   // the same entry in the log
        {"PopupLevelTowerIdleReward", "up to 8 h"},              // the idle preview's cap
        {"PopupPetAscendValue", "Crew attack"},                  // the first ascension's effects
        {"PopupCollectLevelUp", "300"},                          // the third star's cost, not the first's 0
        {"PopupCollectLevelUpResult", "150"},                    // the experience the star-up gained
        {"SoulDungeonBattleInfo_Enemy", "Hard 3"},               // the floor fought, from its lobby
        {"BattleResultSoul", " \\| 10 \\| "},                    // the orbs a hard floor's win paid, beside its souls
        {"BossMain", "Rock Crab"},                               // the earth ladder's boss, its floor fought
        {"BattleResultFlyIsland", "over \\| [0-9]+ \\|"},        // the earth the floor paid
        {"BattleResultWasteland", "over \\| [0-9]+ \\|"},        // the cores, and more, the damage paid
        {"BattleResultPetDungeon", "over \\| [0-9]+ \\|"},       // the crystals the levels paid
        {"BossMain_Wasteland", "Sky Tyrant"},                    // the dungeon event's boss and its level
        {"BattleResultEventDungeon", "beaten! \\| [0-9]+ \\|"},  // the candles the floor paid
        {"PopupBattleResultAbyssInfinite", "brought \\| [0-9]+ \\|"},  // the stones and runes it brought
        {"PopupBattleResultLevelTower", "cleared \\| [0-9]+ \\|"},     // the floor's rewards
        {"PopupFarmSellOpt", "1/24"},                                  // one of the chosen warehouse slot's 24 fruit
        {"PopupAbyssRollbackClaim", "floor: 18"},                      // the last season's best floor, beside its chest
        {"PopupBattleInfoIsland", "Island 104"},       // the next island's guards, against a party of the player's
        {"PageIslandPartyEdit", "Lv.194"},             // the first islands party's first hero, in its edit
        {"RaidCalculateResult", "Sky Tyrant"},         // the cleared raid collected, with its boss
        {"RaidCalculateAllResult", "900"},             // the magicite of the raid whose time ran out
        {"UIBattleIsland", "Island 104"},              // the island attacked, from its attack popup
        {"PopupBattleResultIsland", " \\| 400 \\| "},  // the coins of the island's first capture
        {"BossMain_Raid", "Tier 3 / Lv.11"},           // the raid fought, from its page
        {"BattleResultRaid", " \\| 30 \\| "},          // the raid points the fight paid
        {"BattleResultGVG", " \\| 40 \\| "},           // the next floor's first clear: its gems and essence
        {"PopupMoneyInfo", " \\| 300 \\| "},           // the endless tower's roll-back cash of last season
        {"GuildBossBattleMain", " \\| /10 \\| "},      // the guild's purifications against its grade's need
        {"GuildBossBattleResult", " \\| 20 \\| "},     // the guild coins a fight of heroes fresh today won
        {"BattleResultArena", "\\+32"},                // the win's points with its streak's bonus
        {"ArenaBattleStatistic", rivalNames.c_str()},  // the opponent's side, as the fight went
        {"ArenaTierChange", "Master League"},          // the league a win lifted the player into
        {"PopupIdleRewardOffline", " \\| 02:00:"},     // two hours away (last: the clock moves on)
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto texts = textsOpened(driver, c.screen);
        EXPECT_TRUE(std::regex_search(texts, std::regex(c.shows))) << c.screen << " shows: " << texts;
    }
    // The mine's result shows the magicite its fight dug, as much as the level the fight reached pays.
    auto mine = textsOpened(driver, "MagiciteMineBattleResult");
    EXPECT_TRUE(std::regex_search(mine, std::regex(R"(Mining over \| [1-9][0-9,.]*[KMBT]? \|)"))) << mine;
    // The guild boss's heads-up shows the next day's first fight, the day's two tickets spent above: beside the
    // player's captain, the members in the fight, where opened alone over the stage it showed the player's alone.
    {
        enterTurnOf(driver, "GuildBossBattleInfo");
        EXPECT_EQ(timeToTurnOf(driver, "GuildBossBattleInfo"), 0);
        UIManager::HideAllPopup();
        driver.wait(0.3);
        auto opened = openAsTheGameDoes(driver, "GuildBossBattleInfo");
        ASSERT_TRUE(opened.ok) << opened.output;
        auto* hud = UIManager::get<features::UIBattleInfoGuildBoss>(UI::Type::GuildBossBattleInfo);
        ASSERT_NE(hud, nullptr);
        int captains = 0;
        for (auto* toggle : hud->_toggleList.all()) captains += toggle->interactable;
        EXPECT_GT(captains, 1) << "the members in the fight beside the player";
        closeAsTheGameDoes(driver, "GuildBossBattleInfo");
    }
    // A return to base (last: the stages start again): its result, the full-screen magicite and the level summary
    // show what the return brought, where they read 0 and a level risen from 0.
    for (auto* screen : {"ReturnResult", "ReturnReward", "ReturnInfo"}) {
        auto texts = " | " + textsOpened(driver, screen);
        EXPECT_EQ(texts.find(" | 0 | "), std::string::npos) << screen << ": " << texts;
        EXPECT_EQ(texts.find("level rose"), std::string::npos) << screen << ": " << texts;
        EXPECT_EQ(texts.find("Level up!"), std::string::npos) << screen << ": " << texts;
    }
    // The stage boss's level-up (last of all: a new account signs in, the veteran having beaten every boss) shows the
    // first boss's win, the level it raised and what it paid, where it read a level risen from 0 and no reward.
    auto levelUp = " | " + textsOpened(driver, "ReturnLevelUp");
    EXPECT_TRUE(std::regex_search(levelUp, std::regex(R"( \| 1 \| → \| 2 \| .*\| 20 \| .*\| 50 \| )"))) << levelUp;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The farm boss's page opens on the difficulty the boss stands at on the servers, and its choice opens on the
// page's: the gallery showed the first difficulty on both, or the second on the page beside the first in the choice.
TEST(EveryScreen, TheFarmBossChoiceOpensOnThePagesDifficulty) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    auto page = textsOpened(driver, "PageWorldmapFarmBattle");
    EXPECT_NE(page.find("Difficulty 2"), std::string::npos) << page;
    EXPECT_NE(page.find("3/5"), std::string::npos) << "the veteran's tickets: " << page;
    UIManager::HideAllPopup();
    driver.wait(0.3);
    ASSERT_TRUE(openAsTheGameDoes(driver, "PopupFarmBattleDifficulty").ok);
    auto* choice = UIManager::get<features::PopupFarmBattleDifficulty>(UI::Type::PopupFarmBattleDifficulty);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->pendingDifficultyId(), 2);
    closeAsTheGameDoes(driver, "PopupFarmBattleDifficulty");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The island mark collection opens as its collect buttons open it, once the collection's cards have come: the
// veteran's three cards count in its progress and the fire tab it opens on lists the fire hero's full card, where
// opened bare it read "0/0" over an empty list.
TEST(EveryScreen, TheMarkCollectionOpensWithTheCardsItsButtonsLoad) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    auto page = textsOpened(driver, "PageIslandConcentrateCollect");
    EXPECT_TRUE(std::regex_search(page, std::regex(R"(Collected: 75/90 \|.* \| Collected 30/30 \|)"))) << page;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A content tells a season that ended once, on its first page after it: the arena its champions, then the league the
// player ended it in beside the one the new season starts them in; the guild boss the season's top three guilds,
// then the guild's place, grade and rewards. Opened alone in a season already told, they showed empty cards, an
// unranked last season or "Grade 0 No. 0"; played on into the next season, they open filled.
TEST(EveryScreen, TheSeasonSummariesOpenFilledInTheNextSeason) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    struct Case {
        const char* screen;
        std::string shows;
    };
    auto check = [&](const Case& c) {
        SCOPED_TRACE(c.screen);
        enterTurnOf(driver, c.screen);
        EXPECT_EQ(timeToTurnOf(driver, c.screen), 0);
        auto texts = textsOpened(driver, c.screen);
        EXPECT_NE(texts.find(c.shows), std::string::npos) << c.screen << " shows: " << texts;
    };
    // The seasons the veteran has still to be told, on the pages' first replies.
    for (auto& c : {Case{"ArenaSeasonChampion", sandbox::playerName(50042)}, Case{"ArenaSeasonReward", "2,700"},
                    Case{"GuildBossSeasonChampion", "Storm Riders"}, Case{"GuildBossSeasonReward", "No. 3"}})
        check(c);
    // The pages again: the seasons are told, and their popups wait for the next ones.
    textsOpened(driver, "ArenaBattleInfo");
    textsOpened(driver, "GuildBossInfo");
    EXPECT_GT(timeToTurnOf(driver, "ArenaSeasonChampion"), 0);
    EXPECT_GT(timeToTurnOf(driver, "GuildBossSeasonReward"), 0);
    for (auto& c : {Case{"GuildBossSeasonChampion", "Skyward Wings"},  // the veteran's guild, third
                    Case{"GuildBossSeasonReward", "Grade 4"},          // the grade it reached this season
                    Case{"ArenaSeasonChampion", sandbox::playerName(50042)},
                    Case{"ArenaSeasonReward", "3,400"},   // the score the veteran ended this season with
                    Case{"ArenaSeasonReward", "2,200"}})  // and the next season's, half the way back to the start
        check(c);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The short event's floor rewards and digging odds belong to its mining turn, which the veteran's clock is not in:
// opened there they list nothing. Played on into that turn, they open filled.
TEST(EveryScreen, TheShortEventsMiningScreensOpenFilledInTheirTurn) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    EXPECT_GT(timeToTurnOf(driver, "ShortEventFloorReward"), 0) << "the veteran's day is another game's turn";
    struct Case {
        const char* screen;
        const char* shows;
    } cases[] = {
        {"ShortEventFloorReward", "Floor 1"},        // the first floor's rewards
        {"ShortEventMiniGameRewardRate", "Portal"},  // the special finds, the portal among them
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.screen);
        enterTurnOf(driver, c.screen);
        EXPECT_EQ(timeToTurnOf(driver, c.screen), 0);
        auto texts = textsOpened(driver, c.screen);
        EXPECT_NE(texts.find(c.shows), std::string::npos) << c.screen << " shows: " << texts;
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A new account cannot open the screens of a content still locked or of a guild it is not in: they are closed to
// it, each with its reason, while the screens of what it has open are not; the veteran, who has everything open and
// a guild, has no screen closed. A new player's story page keeps its map inside its frame, the first place in the
// middle.
TEST(EveryScreen, ANewAccountsClosedScreensAreThoseItCannotOpen) {
    {
        Driver driver;
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        markFirstVisitGuidesSeen();
        EXPECT_NE(closedFor("GuildBoss").find("Guild locked"), std::string::npos) << closedFor("GuildBoss");
        EXPECT_NE(closedFor("PopupFarmTokenShop").find("Farm locked"), std::string::npos);
        EXPECT_NE(closedFor("PopupBattleResultAbyssInfinite").find("AbyssDungeon locked"), std::string::npos);
        for (auto* open : {"StageMainBoss", "Enchant", "Gacha", "Story"}) EXPECT_EQ(closedFor(open), "") << open;
        ScreenAudit audit;
        auto opened = openAsTheGameDoes(driver, "Story");
        ASSERT_TRUE(opened.ok) << opened.output;
        driver.wait(1);
        for (auto& f : audit.check(UIMeta::dictionary().at(UI::Type::Story)->obj.tryGet()))
            ADD_FAILURE() << f.kind << " " << f.where << " " << f.detail;
    }
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (auto& [type, row] : UIMeta::dictionary())
        EXPECT_EQ(closedFor(engine::enumName(type)), "") << engine::enumName(type);
}

}  // namespace every_screen_test
