// Every page from every button that opens it: from the main stage, with real taps along the way a player goes, each
// way in ends on its page, and the page shows its own header (its title and close button, where it has one) and
// every one of its buttons within the window, uncovered. A page that opens blank, under another screen or with its
// buttons off the screen is a fault of the way in, whichever button it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace page_ways_journey {

using namespace testing_support;

namespace {

/// One tap of a way in: the button (the nth of its name on that screen, when one is named; "Parent/name" as the
/// driver reads it) and the screen it opens.
struct Step {
    const char* on;
    const char* button;
    const char* opens;
    int nth = 0;
};

/// A way into a page: its steps from the main stage, the last of which opens the page.
struct Way {
    const char* name;
    std::vector<Step> steps;
};

const Step kMap{nullptr, "_worldmapBtn", "Worldmap"};
const Step kMenu{nullptr, "_menuBtn", "QuickMenu"};
const Step kShip{nullptr, "_homeBtn", "Home"};
const Step kCrew{nullptr, "_tarrantBtn", "HeroList"};
const Step kIslands{"Worldmap", "tBtn_Islands/_btn", "PageWorldmapIsland"};
const Step kIslandsCollection{"PageWorldmapIsland", "_collectBtn", "PageIslandConcentrateCollect"};
const Step kCollectionsIslands{"PageIslandConcentrateCollect", "_islandsMainBtn", "PageWorldmapIsland"};
const Step kTowers{"Worldmap", "_tower/_btn", "TowerChoice"};
const Step kWastelands{"Worldmap", "_wasteland/_btn", "WastelandChoice"};
const Step kGuildBosses{"Worldmap", "_guildBoss/_btn", "PopupWorldmapChoiceGuild"};
const Step kContest{nullptr, "_RookieKingBtn", "PageRookieKingEnter"};
const Step kHeroPage{"HeroListPage", "_thisBtn", "HeroInfo"};

/// The ways, in parts that each play within a minute.
const std::vector<std::vector<Way>>& parts() {
    static const std::vector<std::vector<Way>> all = {
        {
            {"the world map from the stage", {kMap}},
            {"the menu from the stage", {kMenu}},
            {"the missions from the menu", {kMenu, {"QuickMenu", "_missionBtn", "Mission"}}},
            {"the collection from the menu", {kMenu, {"QuickMenu", "_collectionBtn", "Collection"}}},
            {"the bonds from the menu", {kMenu, {"QuickMenu", "_relationshipBtn", "Relationship"}}},
            {"the bonds from the stage", {{nullptr, "_relationshipBtn", "Relationship"}}},
            {"the story from the menu", {kMenu, {"QuickMenu", "_storyBtn", "Story"}}},
            {"the recruitment from the menu", {kMenu, {"QuickMenu", "_gachaBtn", "Gacha"}}},
            {"the recruitment from the bottom menu", {{nullptr, "_recruitBtn", "Gacha"}}},
            {"the shop from the bottom menu", {{nullptr, "_inappBtn", "ShopInApp"}}},
            {"the mileage shop from the shop",
             {{nullptr, "_inappBtn", "ShopInApp"}, {"ShopInApp", "_mileageShopBtn", "ShopInAppMileage"}}},
        },
        {
            {"the friends from the stage", {{nullptr, "_friendBtn", "Friend"}}},
            {"the ranking from the stage", {{nullptr, "_rankingBtn", "NewRanking"}}},
            {"the party from the stage", {{nullptr, "_partyBtn", "PartyEdit"}}},
            {"the memoir from the stage", {{nullptr, "Btn_memoir", "PageMemoir"}}},
            {"the contest from the stage", {{nullptr, "_RookieKingBtn", "PageRookieKingEnter"}}},
            {"the event from the contest",
             {{nullptr, "_RookieKingBtn", "PageRookieKingEnter"}, {"PageRookieKingEnter", "_leftBtn1", "Event"}}},
            {"the captain's looks from the stage", {{nullptr, "tBtn_ColorSkin", "Colorful"}}},
            {"the gift shop from the stage", {{nullptr, "tBtn_GiftShop", "PageGiftShop"}}},
            {"the version news from the stage", {{nullptr, "_versionHotNewsBtn", "VersionHotNews"}}},
            {"the captain from the captain's looks",
             {{nullptr, "tBtn_ColorSkin", "Colorful"}, {"Colorful", "tBtn_Clothes", "CaptainInfo"}}},
        },
        {
            {"the guild from the ship", {kShip, {"Home", "_guildBtn", "GuildMain"}}},
            {"the token shop from the ship", {kShip, {"Home", "_shopTokenBtn", "ShopToken"}}},
            {"the missions from the ship", {kShip, {"Home", "_missionBtn", "Mission"}}},
            {"the alchemy from the ship", {kShip, {"Home", "_alchemyBtn", "Alchemy"}}},
            {"the relics from the ship", {kShip, {"Home", "_relicBtn", "RelicList"}}},
            {"the heroes page from the crew", {kCrew, {"HeroList", "_expansionBtn", "HeroListPage"}}},
            {"the looks shop from the crew", {kCrew, {"HeroList", "_shopBtn", "ShopInAppSkin"}}},
            {"a hero from the heroes page", {kCrew, {"HeroList", "_expansionBtn", "HeroListPage"}, kHeroPage}},
            {"a hero's mark from its page",
             {kCrew,
              {"HeroList", "_expansionBtn", "HeroListPage"},
              kHeroPage,
              {"HeroInfo", "Btn_concentrate", "PageIslandConcentrate"}}},
        },
        {
            {"the islands from the world map", {kMap, kIslands}},
            {"the farm from the world map", {kMap, {"Worldmap", "tBtn_Farm/_btn", "PageWorldmapFarm"}}},
            {"the arena from the world map", {kMap, {"Worldmap", "_arena/_btn", "Arena"}}},
            {"the token shop from the arena",
             {kMap, {"Worldmap", "_arena/_btn", "Arena"}, {"Arena", "_shopTokenBtn", "ShopToken"}}},
            {"the soul dungeon from the world map", {kMap, {"Worldmap", "_soulDungeon/_btn", "SoulDungeon"}}},
            {"the flying island from the world map",
             {kMap, {"Worldmap", "_flyIsland/_btn", "FlyIslandChoice"}, {"FlyIslandChoice", "_thisBtn", "FlyIsland"}}},
            {"the magicite mine from the world map", {kMap, {"Worldmap", "_magiciteMine/_btn", "MagiciteMine"}}},
            {"the event dungeon from the world map", {kMap, {"Worldmap", "_eventDungeon/_btn", "EventDungeon"}}},
        },
        {
            {"the starry coast from the world map", {kMap, {"Worldmap", "_starryCoast/_btn", "StarryCoast"}}},
            {"the relics from the starry coast",
             {kMap, {"Worldmap", "_starryCoast/_btn", "StarryCoast"}, {"StarryCoast", "_relicBtn", "RelicList"}}},
            {"the token shop from the starry coast",
             {kMap, {"Worldmap", "_starryCoast/_btn", "StarryCoast"}, {"StarryCoast", "_shopBtn", "ShopToken"}}},
            {"the raid from the world map", {kMap, {"Worldmap", "_raid/_btn", "Raid"}}},
            {"the pass from the raid", {kMap, {"Worldmap", "_raid/_btn", "Raid"}, {"Raid", "_passBtn", "Pass"}}},
            {"the sanctuary from the world map", {kMap, {"Worldmap", "_sanctuary/_btn", "CaptainAwakenBattle"}}},
            {"the captain from the sanctuary",
             {kMap,
              {"Worldmap", "_sanctuary/_btn", "CaptainAwakenBattle"},
              {"CaptainAwakenBattle", "_captainBtn", "CaptainInfo"}}},
        },
        {
            {"the tower from the world map",
             {kMap, kTowers, {"TowerChoice", "Popup-Worldmap_Choice_Tower/_thisBtn", "Tower", 0}}},
            {"the endless tower from the world map",
             {kMap, kTowers, {"TowerChoice", "Popup-Worldmap_Choice_Tower/_thisBtn", "TowerInfinite", 1}}},
            {"the level tower from the world map",
             {kMap, kTowers, {"TowerChoice", "Popup-Worldmap_Choice_Tower/_thisBtn", "PageLevelTower", 2}}},
            {"the wasteland from the world map",
             {kMap, kWastelands, {"WastelandChoice", "_wastelandBtn/_thisBtn", "Wasteland"}}},
            {"the pet dungeon from the world map",
             {kMap, kWastelands, {"WastelandChoice", "_petDungeonBtn/_thisBtn", "PetDungeon"}}},
            {"the guild boss from the world map",
             {kMap, kGuildBosses, {"PopupWorldmapChoiceGuild", "guildBossBtn/_thisBtn", "GuildBoss"}}},
            {"the crystal giant from the world map",
             {kMap, kGuildBosses, {"PopupWorldmapChoiceGuild", "cashBossBtn/_thisBtn", "GuildBossMasonry"}}},
        },
        {
            {"the guild war from the world map", {kMap, {"Worldmap", "_gvg/_btn", "GVG"}}},
            {"the guild war's shop", {kMap, {"Worldmap", "_gvg/_btn", "GVG"}, {"GVG", "_shopBtn", "GVGShop"}}},
            {"the guild war's pass", {kMap, {"Worldmap", "_gvg/_btn", "GVG"}, {"GVG", "_passBtn", "GVGPass"}}},
            {"the islands from the map's collection", {kMap, kIslands, kIslandsCollection, kCollectionsIslands}},
            {"the islands from the marks' collection",
             {kMap,
              kIslands,
              {"PageWorldmapIsland", "Btn_concentrate", "PopupIslandConcentrateSelect"},
              {"PopupIslandConcentrateSelect", "thisBtn", "PageIslandConcentrate"},
              {"PageIslandConcentrate", "_collectBtn", "PageIslandConcentrateCollect"},
              kCollectionsIslands}},
            {"the islands from a hero's mark's collection",
             {kCrew,
              {"HeroList", "_expansionBtn", "HeroListPage"},
              kHeroPage,
              {"HeroInfo", "Btn_concentrate", "PageIslandConcentrate"},
              {"PageIslandConcentrate", "_collectBtn", "PageIslandConcentrateCollect"},
              kCollectionsIslands}},
        },
        {
            {"the contest's ranking", {kContest, {"PageRookieKingEnter", "_rankingBtn", "PageRookieKingRanking"}}},
            {"the contest's spending", {kContest, {"PageRookieKingEnter", "_rightBtn1", "PageRookieKingSpend"}}},
            {"the contest's rush pack", {kContest, {"PageRookieKingEnter", "_rightBtn2", "PageRookieKingRushPack"}}},
            {"the islands' pass", {kMap, kIslands, {"PageWorldmapIsland", "Btn_islandPass", "PagePassIsland"}}},
            {"the islands' ranking", {kMap, kIslands, {"PageWorldmapIsland", "_rankBtn", "PageIslandRanking"}}},
            {"the farm's boss",
             {kMap,
              {"Worldmap", "tBtn_Farm/_btn", "PageWorldmapFarm"},
              {"PageWorldmapFarm", "tBtn_Relic", "PageWorldmapFarmBattle"}}},
        },
        {
            {"the soul link from the crew", {kCrew, {"HeroList", "_soulLinkBtn", "SoulLink"}}},
            {"the abyss from the stage", {{nullptr, "tBtn_BattleAbyssBoss", "PageAbyssInfinit"}}},
            {"the party from the abyss",
             {{nullptr, "tBtn_BattleAbyssBoss", "PageAbyssInfinit"},
              {"PageAbyssInfinit", "_partyEditBtn", "PartyEdit"}}},
            {"the party from the endless tower",
             {kMap,
              kTowers,
              {"TowerChoice", "Popup-Worldmap_Choice_Tower/_thisBtn", "TowerInfinite", 1},
              {"TowerInfinite", "_partyEditBtn", "PartyEdit"}}},
            {"the party from the guild boss",
             {kMap,
              kGuildBosses,
              {"PopupWorldmapChoiceGuild", "guildBossBtn/_thisBtn", "GuildBoss"},
              {"GuildBoss", "_partyEditBtn", "PartyEdit"}}},
        },
    };
    return all;
}

/// The nth visible node of that name on the screen, or -1.
int nthOn(Driver& driver, const char* screen, const std::string& name, int k) {
    auto type = screen ? engine::enumTryParse<UI::Type>(screen) : std::nullopt;
    auto* ui = type ? UIManager::get(*type) : nullptr;
    if (screen && !ui) return -1;
    for (int nth = 0;; ++nth) {
        auto* o = driver.find(name, nth);
        if (!o) return -1;
        if ((!ui || o->isChildOf(ui->gameObject())) && k-- == 0) return nth;
    }
}

/// The driver's index of that node among the visible ones of its name, or -1.
int nthOf(Driver& driver, engine::GameObject& node) {
    for (int nth = 0;; ++nth) {
        auto* o = driver.find(node.name(), nth);
        if (!o) return -1;
        if (o == &node) return nth;
    }
}

/// Taps the step's button once it can be pressed, and waits for its screen and the loading behind it.
void play(Driver& driver, const Step& step) {
    Driver::Result r{false, std::string("no visible ") + step.button};
    for (int i = 0; i < 20 && !r.ok; ++i) {
        if (int nth = nthOn(driver, step.on, step.button, step.nth); nth >= 0) r = driver.tap(step.button, nth);
        if (!r.ok) driver.wait(0.2);
    }
    ASSERT_TRUE(r.ok) << step.button << ": " << r.output;
    ASSERT_TRUE(driver.until(step.opens, 20).ok) << step.button << " did not open " << step.opens;
    for (int i = 0; i < 20 * Driver::kFrameRate && foundation::LoadingManager::GetNowLoading(); ++i) driver.frames(1);
    driver.wait(1);
    passTutorial(driver, 0, 0.4);
    // What the screen brings up as it opens (a season's result, an intro) is closed as a player closes it.
    closeEntryPopups(driver, {*engine::enumTryParse<UI::Type>(step.opens)});
}

/// Whether the node lies in a scrolled list, where a button may stand out of the window until scrolled to.
bool inList(engine::GameObject& node, engine::GameObject& page) {
    for (auto* o = node.parent(); o && o != &page; o = o->parent())
        if (o->getComponent<engine::ScrollView>()) return true;
    return false;
}

/// The page stands on top of its layer, with its own header and every button outside its lists in reach.
void expectShowsItsOwn(Driver& driver, UI::Type type) {
    auto top = UIManager::current(UI::Layer::Page);
    ASSERT_NE(top, nullptr) << "no page shows";
    ASSERT_EQ(top->type, type) << "another page shows";
    auto* current = UIManager::get(type);
    ASSERT_NE(current, nullptr);
    auto& root = current->gameObject();
    ASSERT_TRUE(root.activeInHierarchy()) << "the page is hidden";
    int shown = 0;
    for (auto& child : root.children())
        if (child->name() == "page")
            for (auto& part : child->children())
                if (part->name() == "Header") {
                    EXPECT_TRUE(part->activeInHierarchy()) << "the header is hidden";
                    bool titled = false;
                    for (auto* label : part->getComponentsInChildren<engine::Label>())
                        titled = titled || !label->text().empty();
                    EXPECT_TRUE(titled) << "the header has no title";
                }
    for (auto* button : root.getComponentsInChildren<engine::Button>()) {
        auto& node = button->gameObject();
        if (inList(node, root)) continue;
        ++shown;
        int nth = nthOf(driver, node);
        if (nth < 0) {
            ADD_FAILURE() << node.path() << " is not found as shown";
            continue;
        }
        auto reached = driver.reach(node.name(), nth);
        EXPECT_TRUE(reached.ok) << node.path() << ": " << reached.output;
    }
    EXPECT_GT(shown, 0) << "the page shows no button";
}

class PageWaysJourney : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(PageWaysJourney, EveryPageShowsItsHeaderAndButtonsFromEveryButtonThatOpensIt) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (const auto& way : parts()[GetParam()]) {
        SCOPED_TRACE(way.name);
        auto home = driver.home();
        ASSERT_TRUE(home.ok) << home.output;
        for (const auto& step : way.steps) ASSERT_NO_FATAL_FAILURE(play(driver, step));
        auto page = engine::enumTryParse<UI::Type>(way.steps.back().opens);
        ASSERT_TRUE(page.has_value());
        expectShowsItsOwn(driver, *page);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

INSTANTIATE_TEST_SUITE_P(Parts, PageWaysJourney, ::testing::Range(0, static_cast<int>(parts().size())));

}  // namespace page_ways_journey
