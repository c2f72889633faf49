// Every page from every button that opens it: from the main stage, with real taps along the way a player goes, each
// way in ends on its page, and the page shows its own header (its title and close button, where it has one) and
// every one of its buttons within the window, uncovered. A page that opens blank, under another screen or with its
// buttons off the screen is a fault of the way in, whichever button it was. The pages whose buttons only another player
// sees (one without a guild, a captain before his last grade, a crew that loses to its next boss, a guide not yet
// done) are reached from that player's stage.
// The ways out are played as well: each content page's back button, back key and home button, and the pages that
// hand back the page below them.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/collections/universal/screens/PageCollect.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "features/stage/screens/PopupDefeatTip.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace page_ways_journey {

using namespace testing_support;

namespace {

/// One tap of a way in: the button (the nth of its name on that screen, when one is named; "Parent/name" as the
/// driver reads it) and the screen it opens (none: a tap within the screen, such as a reveal's first touch). A step
/// without a button taps nothing and waits for the screen that comes by itself, such as a fight's result.
struct Step {
    // Names the screen the button is looked for on, by its UI::Type name, which nthOn parses. With
    // null the search covers all visible nodes, as for the buttons of the main stage. A name that
    // does not parse, or a screen that is not up, counts as no button found. A step with its own
    // pick does not use this field for the search.
    const char* on;
    // With null, play skips the tap and goes straight to waiting for the screen in `opens`.
    const char* button;
    // Must be the exact name of a UI::Type value, since play dereferences the parsed result
    // without a check. With null, play waits one second and returns. The last step of a Way needs
    // a value here, because the sweep takes the page to check from it.
    const char* opens;
    // Counts from 0 among the visible nodes of that name inside the `on` screen, not among those
    // the driver finds over all screens. nthOn turns it into the driver's index, so 1 on "Friend"
    // is the second such button in Friend, however many stand on other screens.
    int nth = 0;
    /// How long the screen may take to come, in seconds of game time.
    double seconds = 20;
    /// Which of the buttons of that name to tap, where the right one is told by what it shows (the driver's index).
    int (*pick)(Driver&) = nullptr;
};

/// A way into a page: its steps from the main stage, the last of which opens the page.
struct Way {
    // Serves as the trace printed with a failure and, through shotName, as the picture's file
    // name, so two ways need names that still differ once their punctuation has become dashes.
    const char* name;
    std::vector<Step> steps;
};

// The steps shared by several ways. Those that begin on the main stage have a null screen, so
// their button is looked for among all visible nodes; the others name the screen that the step
// before them opened, and therefore have to follow it in a way.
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
// The index is left at 0, so this opens the first visible cell of the heroes page, whichever hero
// stands there.
const Step kHeroPage{"HeroListPage", "_thisBtn", "HeroInfo"};
const Step kSoulDungeon{"Worldmap", "_soulDungeon/_btn", "SoulDungeon"};
const Step kFlyIslands{"Worldmap", "_flyIsland/_btn", "FlyIslandChoice"};
const Step kFlyIsland{"FlyIslandChoice", "_thisBtn", "FlyIsland"};
const Step kMine{"Worldmap", "_magiciteMine/_btn", "MagiciteMine"};
const Step kPetDungeon{"WastelandChoice", "_petDungeonBtn/_thisBtn", "PetDungeon"};
const Step kWasteland{"WastelandChoice", "_wastelandBtn/_thisBtn", "Wasteland"};
const Step kFarm{"Worldmap", "tBtn_Farm/_btn", "PageWorldmapFarm"};
const Step kFarmBoss{"PageWorldmapFarm", "tBtn_Relic", "PageWorldmapFarmBattle"};
// The tiles of the tower choice share one name, and only the index tells them apart: 0 opens
// Tower, 1 TowerInfinite and 2 PageLevelTower. A change in the order of the tiles has to be
// carried into each step that taps one.
const Step kTower{"TowerChoice", "Popup-Worldmap_Choice_Tower/_thisBtn", "Tower", 0};
const Step kLevelTower{"TowerChoice", "Popup-Worldmap_Choice_Tower/_thisBtn", "PageLevelTower", 2};
const Step kEventDungeon{"Worldmap", "_eventDungeon/_btn", "EventDungeon"};
const Step kArena{"Worldmap", "_arena/_btn", "Arena"};
const Step kGuildWar{"Worldmap", "_gvg/_btn", "GVG"};
const Step kRaid{"Worldmap", "_raid/_btn", "Raid"};
const Step kSanctuary{"Worldmap", "_sanctuary/_btn", "CaptainAwakenBattle"};
const Step kStarryCoast{"Worldmap", "_starryCoast/_btn", "StarryCoast"};
const Step kAbyss{nullptr, "tBtn_BattleAbyssBoss", "PageAbyssInfinit"};
const Step kSeasonPass{nullptr, "_passContentsBtn", "Pass"};
const Step kFriends{nullptr, "_friendBtn", "Friend"};
// Index 1 takes the second visible _infoBtn on the friends page.
const Step kFriendProfile{"Friend", "_infoBtn", "UserInfoPopup", 1};
// The toggle changes what the raid page shows and opens no screen, so `opens` is null and play
// gives the page a second before the next step looks for its search buttons.
const Step kRaidSearches{"Raid", "_researchToggle", nullptr};
const Step kGuild{"Home", "_guildBtn", "GuildMain"};
const Step kLooks{nullptr, "tBtn_ColorSkin", "Colorful"};
const Step kFirstPurchase{nullptr, "_firstPurchaseBtn", "PopupFirstPurchase"};
const Step kProfile{"Home", "_captainRoomBtn", "UserInfoPopup"};
// Needs the account from veteranBeforeTheSanctuary: the stock veteran has the sanctuary on his
// world map instead, and kSanctuary is the step for that.
const Step kTrials{"Worldmap", "_captainPromoteBattle/_btn", "CaptainPromoteBattle"};
const Step kBosses{nullptr, "_bossBtn", "StageMainBoss"};
const Step kCollectionBook{"UserInfoPopup", "_collectBtn", "PageCollect"};

/// The islands map's cell of the next island to take.
int nextIsland(Driver& driver) {
    // Asked of the data set anew at each try, because play calls pick again on every retry. The
    // step thus follows the account's own progress and holds no fixed island number.
    int next = features::IslandsDataSet::GetPlayableTopLayer();
    // The cell is recognised by its island id, not by its place on the map, so scrolling or a
    // different number of visible cells does not send the tap to another island. The id is
    // captured by value.
    return nthWhere<features::SlotWorldmapIsland>(
        driver, "_thisButton", [next](features::SlotWorldmapIsland& cell) { return cell.smallIslandsId() == next; });
}

// The 0 and 20 repeat the defaults for nth and seconds; they are written out because pick comes
// after them in the aggregate. Once pick is set, nth plays no part.
const Step kNextIsland{"PageWorldmapIsland", "_thisButton", "PopupBattleInfoIsland", 0, 20, nextIsland};

// Both are declared ahead because ownHero and storehouseBox call them, while their bodies stand
// further down beside play.
int nthOf(Driver& driver, engine::GameObject& node);
int nthOn(Driver& driver, const char* screen, const std::string& name, int k);

/// The first hero of the island's own party.
int ownHero(Driver& driver) {
    // While the popup is not up yet the answer is -1, which play takes as "not there yet" and
    // tries again after a short wait.
    auto* popup = UIManager::get<features::PopupBattleInfoIsland>(UI::Type::PopupBattleInfoIsland);
    if (!popup) return -1;
    // Empty entries, slots without a button and hidden slots are passed over, so the first slot
    // that could really be tapped decides. Its index comes from nthOf, which counts nodes by their
    // own name; the step must therefore name that same node, "_thisBtn".
    for (auto* slot : popup->self_SlotArenaBattleInfos.all())
        if (slot && slot->_thisBtn && slot->gameObject().activeInHierarchy())
            return nthOf(driver, slot->_thisBtn->gameObject());
    return -1;
}

/// A player in another state than the veteran's, for the pages the veteran has no button to.
DriverOptions returningOnStage() {
    // Only the account name is set, so this player boots with the account as the sandbox makes it.
    // returningAtGuideStep builds on these options and adds its own change.
    DriverOptions options;
    options.account = "returning";
    return options;
}

/// A player who has just begun: the guide's first step stands in the stage's mission box.
DriverOptions newOnStage() { return DriverOptions{}; }

/// The returning player at that step of the guide, which the stage's mission box then shows.
template <int step>
DriverOptions returningAtGuideStep() {
    // The step is a template argument because Part::player is a plain function pointer, which has
    // no room for a value. Each instance, such as returningAtGuideStep<8>, is a function of its
    // own that fits the pointer.
    DriverOptions options = returningOnStage();
    // Runs on the sandbox servers before the game boots, so the game meets the changed guide step
    // at its first load. The lambda needs no capture, as the step is a compile-time constant.
    options.beforeBoot = [](sandbox::Sandbox& servers) {
        auto account = servers.makeAccount("returning");
        account["mission_manager"].as_object()["guide_id"] = step;
        // The account edited above is a local value; this call hands the edit back to the servers.
        servers.saveAccount("returning", account);
    };
    return options;
}

using Tip = features::DefeatTipManager::TipType;

/// The defeat's tip of that kind.
template <Tip tip>
int defeatTip(Driver& driver) {
    // The tip's kind is a template argument so that the function fits Step::pick, a plain pointer
    // taking only the driver. The picks below are templates for the same reason. Slots that exist
    // but are hidden are left out, since a tap needs a visible node.
    return nthWhere<SlotDefeatTip>(driver, "_thisBtn", [](SlotDefeatTip& slot) {
        return slot.tipType() == tip && slot.gameObject().activeInHierarchy();
    });
}

/// The collection's book of that module.
template <int module>
int collectionBook(Driver& driver) {
    // The books share the name "clickButton", so the book is told by its CollectionId:
    // collectionBook<3> picks the book whose id is 3, wherever it stands on the page.
    return nthWhere<features::SlotCollectBook>(driver, "clickButton", [](features::SlotCollectBook& book) {
        return book.CollectionId == module && book.gameObject().activeInHierarchy();
    });
}

/// The storehouse's box of that kind.
template <foundation::ResultItem::Target target>
int storehouseBox(Driver& driver) {
    // Unlike the picks that ask the slots themselves, this one reads the popup's list of boxes and
    // turns a place in the list into a place on the screen.
    auto* inventory = UIManager::get<features::PopupInventory>(UI::Type::PopupInventory);
    if (!inventory) return -1;
    const auto& boxes = inventory->freeList();
    // The first box of the kind wins. Its list index is used as the button's index inside the
    // popup, so a box at boxes[2] means the third visible _thisBtn there. That holds only while
    // the visible buttons follow the order of freeList, with no other _thisBtn of the popup
    // standing before them.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].target == target) return nthOn(driver, "PopupInventory", "_thisBtn", static_cast<int>(i));
    return -1;
}

/// The box's offer of a reward of that kind.
template <foundation::ResultItem::Target target>
int boxOffer(Driver& driver) {
    // Offers are matched by the kind of reward alone; when several offers are of the same kind,
    // this condition does not tell them apart.
    return nthWhere<features::SlotResultRewardBtn>(driver, "_thisBtn", [](features::SlotResultRewardBtn& slot) {
        return slot.target() == target && slot.gameObject().activeInHierarchy();
    });
}

/// The open book's tab of that kind.
template <int kind>
int collectionTab(Driver& driver) {
    // In the open book the tabs and the item rows both use the name "_thisBtn". Asking for the
    // tab's component type is what keeps a row from being taken for a tab; collectionItem does the
    // same for rows.
    return nthWhere<features::SlotCollectBookTag>(driver, "_thisBtn", [](features::SlotCollectBookTag& tab) {
        return tab.TabTypeId == kind && tab.gameObject().activeInHierarchy();
    });
}

/// The row of that item in the open book.
template <foundation::ResultItem::Target target, int id>
int collectionItem(Driver& driver) {
    // A row counts only when it is visible, has an item, and that item matches in both kind and
    // id. The item is tested for null before its fields are read, so a row without one is passed
    // over. The id alone would not be enough, because the kind is part of what names an item.
    return nthWhere<features::SlotCollectBookReward>(driver, "_thisBtn", [](features::SlotCollectBookReward& row) {
        return row.gameObject().activeInHierarchy() && row.item() && row.item()->rewardType == target &&
               row.item()->reward_id == id;
    });
}

/// The veteran as he was before his captain's last grade: the trials stand on the world map where the sanctuary
/// will stand.
DriverOptions veteranBeforeTheSanctuary() {
    // Starts from the veteran's usual options, so everything but the account data below stays as
    // in the other parts. The assignment to beforeBoot replaces whatever hook those options may
    // carry.
    DriverOptions options = veteranOnStage();
    options.beforeBoot = [](sandbox::Sandbox& servers) {
        auto account = servers.makeAccount("veteran");
        auto& captain = account["player_captain"].as_object();
        // The captain's state and the list of opened contents are changed together: grade and
        // fights put him before his last promotion, and dropping the sanctuary from the contents
        // keeps its button from taking the trials' place on the map.
        captain["grade"] = 3;
        captain["clear_promote_battle"] = 2;
        // The sanctuary's id is looked up in the servers' own tables by its contents type, so
        // renumbering the table does not break this player. Ids in the table are integers while
        // the account's list is text, hence the conversion to a string.
        std::string sanctuary;
        const auto& set = servers.tables().get("contents").at("contents_model_set").as_object();
        // The loop runs over the whole table without stopping, so if two rows had this type, the
        // last one would give the id.
        for (auto& row : set.at("model").as_array())
            if (row.as_object().at("contents_type").as_string() == "CaptainAwakenBattle")
                sanctuary = std::to_string(row.as_object().at("id").as_int64());
        auto& contents = account["player_contents"].as_object();
        // The account keeps its opened contents as one string of ids parted by spaces. Reading it
        // with the stream operator splits it into ids and copes with repeated spaces.
        std::istringstream open(std::string(contents["contents_list"].as_string()));
        std::string kept;
        // Rebuilds the list without the sanctuary's id and puts a space only between ids. With the
        // list "4 7 9" and the sanctuary at 7, `kept` grows from "4" to "4 9". Whole ids are
        // compared, so a 7 does not touch a 17 or a 70.
        for (std::string id; open >> id;)
            if (id != sanctuary) kept += (kept.empty() ? "" : " ") + id;
        contents["contents_list"] = kept;
        // Has to come after both the captain's and the contents' changes, since they are made on
        // the local account and reach the servers through this call.
        servers.saveAccount("veteran", account);
    };
    return options;
}

/// A boss fight lost, from the stage to the defeat's tips: the returning player's next boss outclasses his crew, whose
/// empty place the fight first asks about.
const std::vector<Step> kLostBoss{
    kBosses, {"StageMainBoss", "_battleBtn", "CommonPopup"}, {"CommonPopup", "_yesBtn", "DefeatTip", 0, 120}};
/// The way's first steps, then one more.
std::vector<Step> then(std::vector<Step> steps, const Step& last) {
    // The steps are taken by value, so the push works on a copy: kLostBoss stays as it is and each
    // of the three defeat ways gets a list of its own.
    steps.push_back(last);
    return steps;
}

/// A part of the sweep: its ways, each from the main stage of a player in the state that shows their buttons.
struct Part {
    // Played in order on one running game, so what one way spends or changes on the account is
    // still so for the ways after it. Ways that need a fresh account belong in a part of their
    // own.
    std::vector<Way> ways;
    // Called by the test when it builds its driver, not when the table is built. A part that
    // leaves it out plays as the veteran.
    DriverOptions (*player)() = veteranOnStage;
};

/// The ways, in parts that each play within a minute.
const std::vector<Part>& parts() {
    // Built once, on the first call, and kept for the whole run, so the references the tests take
    // into it stay valid. A part's place in the list is its test parameter: a part put in the
    // middle moves the numbers of all parts after it, while one added at the end leaves them
    // alone.
    static const std::vector<Part> all = {
        {{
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
        }},
        {{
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
        }},
        {{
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
        }},
        {{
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
        }},
        {{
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
        }},
        {{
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
        }},
        {{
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
        }},
        {{
            {"the contest's ranking", {kContest, {"PageRookieKingEnter", "_rankingBtn", "PageRookieKingRanking"}}},
            {"the contest's spending", {kContest, {"PageRookieKingEnter", "_rightBtn1", "PageRookieKingSpend"}}},
            {"the contest's rush pack", {kContest, {"PageRookieKingEnter", "_rightBtn2", "PageRookieKingRushPack"}}},
            {"the islands' pass", {kMap, kIslands, {"PageWorldmapIsland", "Btn_islandPass", "PagePassIsland"}}},
            {"the islands' ranking", {kMap, kIslands, {"PageWorldmapIsland", "_rankBtn", "PageIslandRanking"}}},
            {"the farm's boss",
             {kMap,
              {"Worldmap", "tBtn_Farm/_btn", "PageWorldmapFarm"},
              {"PageWorldmapFarm", "tBtn_Relic", "PageWorldmapFarmBattle"}}},
        }},
        {{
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
        }},
        {{
            {"the party from the soul dungeon", {kMap, kSoulDungeon, {"SoulDungeon", "_formationBtn", "PartyEdit"}}},
            {"the party from the flying island",
             {kMap, kFlyIslands, kFlyIsland, {"FlyIsland", "_formationBtn", "PartyEdit"}}},
            {"the party from the magicite mine", {kMap, kMine, {"MagiciteMine", "_formationBtn", "PartyEdit"}}},
            {"the party from the pet dungeon",
             {kMap, kWastelands, kPetDungeon, {"PetDungeon", "_formationBtn", "PartyEdit"}}},
            {"the party from the wasteland",
             {kMap, kWastelands, kWasteland, {"Wasteland", "_formationBtn", "PartyEdit"}}},
            {"the party from the farm's boss",
             {kMap, kFarm, kFarmBoss, {"PageWorldmapFarmBattle", "_formationBtn", "PartyEdit"}}},
            {"the party from the level tower",
             {kMap, kTowers, kLevelTower, {"PageLevelTower", "_formationBtn", "PartyEdit"}}},
            {"the party from the tower", {kMap, kTowers, kTower, {"Tower", "_formationBtn", "PartyEdit"}}},
        }},
        {{
            {"the party from the event dungeon", {kMap, kEventDungeon, {"EventDungeon", "_formationBtn", "PartyEdit"}}},
            {"the party from the arena", {kMap, kArena, {"Arena", "_formationBtn", "PartyEdit"}}},
            {"the defence from the arena", {kMap, kArena, {"Arena", "_DefenseFormationBtn", "PartyEdit"}}},
            {"the party from the guild war", {kMap, kGuildWar, {"GVG", "_formationBtn", "PartyEdit"}}},
            {"the party from the raid", {kMap, kRaid, {"Raid", "_formationBtn", "PartyEdit"}}},
            {"the party from the sanctuary", {kMap, kSanctuary, {"CaptainAwakenBattle", "_formationBtn", "PartyEdit"}}},
        }},
        {{
            {"the ranking from the tower", {kMap, kTowers, kTower, {"Tower", "_rankingBtn", "NewRanking"}}},
            {"the ranking from the level tower",
             {kMap, kTowers, kLevelTower, {"PageLevelTower", "_rankingBtn", "NewRanking"}}},
            {"the ranking from the abyss", {kAbyss, {"PageAbyssInfinit", "tBtn_Ranking", "NewRanking"}}},
            {"the pass from the abyss", {kAbyss, {"PageAbyssInfinit", "tBtn_PassContents", "Pass"}}},
            {"the pass from the starry coast", {kMap, kStarryCoast, {"StarryCoast", "_passBtn", "Pass"}}},
            {"the pass from the event dungeon", {kMap, kEventDungeon, {"EventDungeon", "_passBtn", "Pass"}}},
            {"the pass from the stage", {kSeasonPass}},
            {"the missions from the pass", {kSeasonPass, {"Pass", "_missionBtn", "Mission"}}},
            {"the missions from the islands' pass",
             {kMap,
              kIslands,
              {"PageWorldmapIsland", "Btn_islandPass", "PagePassIsland"},
              {"PagePassIsland", "Btn_Mission", "Mission"}}},
        }},
        {{
            {"the captain from the heroes page",
             {kCrew, {"HeroList", "_expansionBtn", "HeroListPage"}, {"HeroListPage", "_captainBtn", "CaptainInfo"}}},
            {"the captain from the soul link",
             {kCrew, {"HeroList", "_soulLinkBtn", "SoulLink"}, {"SoulLink", "_captainBtn", "CaptainInfo"}}},
            {"the captain from the party",
             {{nullptr, "_partyBtn", "PartyEdit"}, {"PartyEdit", "_captainInfo/_infoBtn", "CaptainInfo"}}},
            {"a hero's collection from the collection",
             {kMenu, {"QuickMenu", "_collectionBtn", "Collection"}, {"Collection", "_thisBtn", "HeroCollection"}}},
            {"a hero's collection from the recruitment",
             {{nullptr, "_recruitBtn", "Gacha"}, {"Gacha", "_thumbBtn", "HeroCollection"}}},
            {"the islands' party from its slots",
             {kMap,
              kIslands,
              {"PageWorldmapIsland", "Btn_Formation", "PopupPartyEditIsland"},
              {"PopupPartyEditIsland", "_saveBtn", "PageIslandPartyEdit", 1}}},
        }},
        {{
            {"the collection from the profile", {kShip, kProfile, {"UserInfoPopup", "_collectBtn", "PageCollect"}}},
            {"a friend's farm from his profile",
             {kFriends, kFriendProfile, {"UserInfoPopup", "_visitFarmBtn", "PageWorldmapFarm"}}},
            {"a rival's collection from his profile",
             {{nullptr, "_rankingBtn", "NewRanking"},
              {"NewRanking", "_thisBtn", "UserInfoPopup"},
              {"UserInfoPopup", "_collectBtn", "PageCollect"}}},
            {"the friends from the farm", {kMap, kFarm, {"PageWorldmapFarm", "tBtn_Buddy", "Friend"}}},
            {"a friend's farm from the friends", {kFriends, {"Friend", "Btn_visitFarm", "PageWorldmapFarm"}}},
            {"the altar from the abyss", {kAbyss, {"PageAbyssInfinit", "TBtn_AbyssDuck", "PageAbyssDuck"}}},
            {"the holiday's shop from the stage", {{nullptr, "_holidayEventShopBtn", "HolidayEventShop"}}},
        }},
        {{
            {"the guild boss from the guild", {kShip, kGuild, {"GuildMain", "_guildBossBtn", "GuildBoss"}}},
            {"the crystal giant from the guild", {kShip, kGuild, {"GuildMain", "tBtn_CashBoss", "GuildBossMasonry"}}},
            {"the recruitment's result",
             {{nullptr, "_recruitBtn", "Gacha"},
              {"Gacha", "_multiBtn", "CommonPopup"},
              {"CommonPopup", "_yesBtn", nullptr},
              {nullptr, "_startBtn", "GachaResult"}}},
            {"the raid's search result",
             {kMap,
              kRaid,
              kRaidSearches,
              {"Raid", "_searchBtn", "MultiPay"},
              {"MultiPay", "_confirmBtn", "RaidSearchResult"}}},
            {"the raid's wide search result",
             {kMap,
              kRaid,
              kRaidSearches,
              {"Raid", "_advSearchBtn", "RaidSearchAdv"},
              {"RaidSearchAdv", "_searchBtn", "RaidSearchResult"}}},
        }},
        {{
            {"the farm's boss from the captain's looks",
             {kLooks, {"Colorful", "tBtn_Relic", "PageWorldmapFarmBattle"}}},
            {"the captain's looks back from the farm's boss",
             {kLooks,
              {"Colorful", "tBtn_Relic", "PageWorldmapFarmBattle"},
              {"PageWorldmapFarmBattle", "_closeBtn", "Colorful"}}},
            {"the farm back from its boss",
             {kMap, kFarm, kFarmBoss, {"PageWorldmapFarmBattle", "_closeBtn", "PageWorldmapFarm"}}},
            {"the world map back from the arena", {kMap, kArena, {"Arena", "_backBtn", "Worldmap"}}},
            {"the world map back from the guild war", {kMap, kGuildWar, {"GVG", "_closeBtn", "Worldmap"}}},
            {"the world map back from the guild boss",
             {kMap,
              kGuildBosses,
              {"PopupWorldmapChoiceGuild", "guildBossBtn/_thisBtn", "GuildBoss"},
              {"GuildBoss", "_backBtn", "Worldmap"}}},
            {"the shop from the holiday's package",
             {{nullptr, "_holidayEventPackageBtn", "HolidayEventPackage"},
              {"HolidayEventPackage", "_shopBtn", "ShopInApp"}}},
        }},
        {{
            {"the pass from the seasonal event",
             {{nullptr, "_seasonalEventBtn", "SesonalEvent"}, {"SesonalEvent", "_passBtn", "Pass"}}},
            {"the pass from the dungeon event",
             {{nullptr, "_dungeonEventBtn", "DungeonEvent"}, {"DungeonEvent", "_passBtn", "Pass"}}},
            {"the pass from the event dungeon's event",
             {kMap,
              kEventDungeon,
              {"EventDungeon", "_eventBtn", "DungeonEvent"},
              {"DungeonEvent", "_passBtn", "Pass"}}},
            {"the shop from the return's privilege",
             {kShip,
              {"Home", "_returnBtn", "ReturnConfirm"},
              {"ReturnConfirm", "_privilegeBtn", "PopupCommonTitleV2"},
              {"PopupCommonTitleV2", "tBtn_Confirm", "ShopInApp"}}},
            {"the shop from the spending campaign",
             {{nullptr, "Btn_MoneySpent", "PopupMoneySpent"}, {"PopupMoneySpent", "Btn_Claim", "ShopInApp", 1}}},
        }},
        {{
            {"a hero from the growth diary",
             {{nullptr, "_eventGrowthDiaryBtn", "EventGrowthDiary"}, {"EventGrowthDiary", "_shortcutBtn", "HeroInfo"}}},
            {"a visitor's farm from the farm's visitors",
             {kMap,
              kFarm,
              {"PageWorldmapFarm", "tBtn_FriendVistor", "PopupFarmFriendVistor"},
              {"PopupFarmFriendVistor", "Btn_Following", "PageWorldmapFarm"}}},
            {"a hero from the islands' roster",
             {kMap,
              kIslands,
              {"PageWorldmapIsland", "_heroBtn", "PopupIslandRosterGet"},
              {"PopupIslandRosterGet", "infoBtn", "HeroInfo"}}},
            {"the farm from the stage's harvest tip", {{nullptr, "Btn_Farm_harvestTips", "PageWorldmapFarm"}}},
        }},
        {{
            {"the guild boss after its fight",
             {kMap,
              kGuildBosses,
              {"PopupWorldmapChoiceGuild", "guildBossBtn/_thisBtn", "GuildBoss"},
              {"GuildBoss", "_battleBtn", "CommonPopup"},
              {"CommonPopup", "_yesBtn", "GuildBossBattleMain", 0, 40},
              {"GuildBossBattleMain", nullptr, "GuildBossBattleResult", 0, 120},
              {"GuildBossBattleResult", "_confirm", "GuildBoss"}}},
        }},
        {{
            {"the crystal giant after its fight",
             {kMap,
              kGuildBosses,
              {"PopupWorldmapChoiceGuild", "cashBossBtn/_thisBtn", "GuildBossMasonry"},
              {"GuildBossMasonry", "tBtn_Battle", "CommonPopup"},
              {"CommonPopup", "_yesBtn", "GuildBossBattleMain", 0, 40},
              {"GuildBossBattleMain", nullptr, "GuildBossBattleResult", 0, 120},
              {"GuildBossBattleResult", "_confirm", "GuildBossMasonry"}}},
        }},
        {{
            {"the islands after a won fight",
             {kMap,
              kIslands,
              kNextIsland,
              {"PopupBattleInfoIsland", "_filterBtnTemplate", nullptr, 1},
              {"PopupBattleInfoIsland", "Btn_OK", "UIBattleIsland", 0, 60},
              {"UIBattleIsland", nullptr, "PopupBattleResultIsland", 0, 120},
              {"PopupBattleResultIsland", "_confirm", "PageWorldmapIsland"}}},
            {"a hero's mark from an island's party",
             {kMap,
              kIslands,
              kNextIsland,
              {"PopupBattleInfoIsland", "_thisBtn", "PageIslandConcentrate", 0, 20, ownHero}}},
        }},
        {
            {
                {"the shop from the first purchase's offer",
                 {kFirstPurchase, {"PopupFirstPurchase", "_shopBtn", "ShopInApp"}}},
                {"the shop from the first purchase's buy",
                 {kFirstPurchase, {"PopupFirstPurchase", "_purchaseBtn", "ShopInApp"}}},
            },
            returningOnStage,
        },
        {
            {
                {"the guild's entry from the ship", {kShip, {"Home", "_guildBtn", "GuildBefore"}}},
                {"the guild's founding from its entry",
                 {kShip, {"Home", "_guildBtn", "GuildBefore"}, {"GuildBefore", "createBtn", "GuildCreate"}}},
                {"the guild's entry from the world map",
                 {kMap, {"Worldmap", "_guildBoss/_btn", "CommonPopup"}, {"CommonPopup", "_yesBtn", "GuildBefore"}}},
            },
            returningOnStage,
        },
        {
            {
                {"the trials from the world map", {kMap, kTrials}},
                {"the captain from the trials",
                 {kMap, kTrials, {"CaptainPromoteBattle", "_captainBtn", "CaptainInfo"}}},
                {"the party from the trials", {kMap, kTrials, {"CaptainPromoteBattle", "_formationBtn", "PartyEdit"}}},
            },
            veteranBeforeTheSanctuary,
        },
        {
            {
                {"the heroes page from the defeat's level-up tip",
                 then(kLostBoss, {"DefeatTip", "_thisBtn", "HeroListPage", 0, 20, defeatTip<Tip::HeroLevelUp>})},
                {"the party from the defeat's party tip",
                 then(kLostBoss, {"DefeatTip", "_thisBtn", "PartyEdit", 0, 20, defeatTip<Tip::PartyEdit>})},
                {"the recruitment from the defeat's recruitment tip",
                 then(kLostBoss, {"DefeatTip", "_thisBtn", "Gacha", 0, 20, defeatTip<Tip::Gacha>})},
            },
            returningOnStage,
        },
        {
            {
                {"the recruitment from the guide's mission box", {{nullptr, "_missionObj/_rewardBtn", "Gacha"}}},
            },
            newOnStage,
        },
        {
            {
                {"the world map from the guide's mission box", {{nullptr, "_missionObj/_rewardBtn", "Worldmap"}}},
            },
            returningAtGuideStep<8>,
        },
        {
            {
                {"the alchemy from the guide's mission box", {{nullptr, "_missionObj/_rewardBtn", "Alchemy"}}},
            },
            returningAtGuideStep<9>,
        },
        {{
            {"the heroes page from the return's result",
             {kShip,
              {"Home", "_returnBtn", "ReturnConfirm"},
              {"ReturnConfirm", "_returnBtn", "CommonPopup"},
              {"CommonPopup", "_yesBtn", "ReturnResult", 0, 40},
              {"ReturnResult", "_magiciteBtn", "HeroListPage"}}},
        }},
        {{
            {"a hero from the event dungeon's bonus heroes",
             {kMap, kEventDungeon, {"EventDungeon", "_objHeroCircleList/_thisBtn", "HeroInfo"}}},
            {"the looks shop from a hero look of the collection",
             {kShip,
              kProfile,
              kCollectionBook,
              {"PageCollect", "clickButton", "PageCollectBook", 0, 20, collectionBook<3>},
              {"PageCollectBook", "_thisBtn", "PopupCollectInfo", 0, 20,
               collectionItem<foundation::ResultItem::Target::HeroSkin, 501>},
              {"PopupCollectInfo", "_getBtn", "ShopInAppSkin"}}},
            {"a familiar's reveal from the storehouse's mixed box",
             {{nullptr, "_inventoryBtn", "PopupInventory"},
              {"PopupInventory", "_freeToggle", nullptr},
              {"PopupInventory", "_thisBtn", "MultiPayItem", 0, 20,
               storehouseBox<foundation::ResultItem::Target::PickCommon>},
              {"MultiPayItem", "_buyBtn", "ResultItemSelect"},
              {"ResultItemSelect", "_thisBtn", nullptr, 0, 20, boxOffer<foundation::ResultItem::Target::Familiar>},
              {"ResultItemSelect", "_selectBtn", "RaidSearchResult"}}},
            {"the farm from a farm look of the collection",
             {kShip,
              kProfile,
              kCollectionBook,
              {"PageCollect", "clickButton", "PageCollectBook", 0, 20, collectionBook<4>},
              {"PageCollectBook", "_thisBtn", nullptr, 0, 20, collectionTab<42>},
              {"PageCollectBook", "_thisBtn", "PopupCollectInfo", 0, 20,
               collectionItem<foundation::ResultItem::Target::FarmDressUpField, 104>},
              {"PopupCollectInfo", "_getBtn", "PageWorldmapFarm"}}},
        }},
    };
    return all;
}

/// The nth visible node of that name on the screen, or -1.
int nthOn(Driver& driver, const char* screen, const std::string& name, int k) {
    // The result stays empty both when no screen was asked for and when the name is not a
    // UI::Type; the check two lines below tells these cases apart.
    auto type = screen ? engine::enumTryParse<UI::Type>(screen) : std::nullopt;
    auto* ui = type ? UIManager::get(*type) : nullptr;
    // A screen that was named but is not up gives -1. Without this line the empty `ui` would read
    // as "any screen", and a button of the same name elsewhere could be tapped.
    if (screen && !ui) return -1;
    // Walks the driver's own numbering, which spans all screens, until the driver has no further
    // node of that name. The number returned is therefore one that driver.tap takes as it is.
    for (int nth = 0;; ++nth) {
        auto* o = driver.find(name, nth);
        if (!o) return -1;
        // The order of the test matters: k is counted down only for nodes inside the screen. With
        // k = 1 and visible nodes in the order other, ours, ours, the first leaves k alone, the
        // second lowers it to 0, and the third matches, so 2 is returned.
        if ((!ui || o->isChildOf(ui->gameObject())) && k-- == 0) return nth;
    }
}

/// The driver's index of that node among the visible ones of its name, or -1.
int nthOf(Driver& driver, engine::GameObject& node) {
    // Nodes are compared by address, as many share a name. The number belongs to the node's bare
    // name and is only good for a driver call with that same name, and only while the same nodes
    // stay visible.
    for (int nth = 0;; ++nth) {
        auto* o = driver.find(node.name(), nth);
        // Reached when the driver runs out of nodes of that name, which means the node is not
        // among those the driver counts as shown.
        if (!o) return -1;
        if (o == &node) return nth;
    }
}

/// Taps the step's button once it can be pressed, and waits for its screen and the loading behind it. The screens
/// the way has opened so far stay open.
void play(Driver& driver, const Step& step, std::set<UI::Type>& opened) {
    // Only used in messages: a step without a button that times out reads "nothing tapped did not
    // open ...".
    std::string button = step.button ? step.button : "nothing tapped";
    if (step.button) {
        // Starts as a failure with its own text, so if no try finds the button, the assertion
        // below says that it was not visible. Once a tap has been tried, the driver's own reason
        // takes its place.
        Driver::Result r{false, "no visible " + button};
        // Up to 20 tries with 0.2 seconds between them, so a button has about 4 seconds of game
        // time to appear and become pressable, for instance while a screen is still sliding in.
        for (int i = 0; i < 20 && !r.ok; ++i) {
            // The index is worked out again at each try, because screens that come or go between
            // tries shift the driver's numbering and an old index could point at another button.
            int nth = step.pick ? step.pick(driver) : nthOn(driver, step.on, step.button, step.nth);
            if (nth >= 0) r = driver.tap(step.button, nth);
            if (!r.ok) driver.wait(0.2);
        }
        // An ASSERT leaves only this function. The callers wrap play in ASSERT_NO_FATAL_FAILURE so
        // that the way stops too and does not tap on from a wrong screen.
        ASSERT_TRUE(r.ok) << button << ": " << r.output;
    }
    // A tap within a screen gets one second to take effect. Nothing is added to `opened` and no
    // popup is closed, so whatever the tap brought up is still there for the next step.
    if (!step.opens) {
        driver.wait(1);
        return;
    }
    // The step's own time limit applies here; most steps keep the 20 seconds, while those that
    // wait for a fight's result allow 120.
    if (!driver.until(step.opens, step.seconds).ok) {
        std::string open;
        // The message lists what is open instead, and the picture shows it, since a step often
        // fails because some other screen came up.
        for (auto& screen : driver.screens()) open += " " + screen;
        shot(driver, "page-ways-failed-" + std::string(step.opens));
        FAIL() << button << " did not open " << step.opens << "; open:" << open;
    }
    // Steps frame by frame until the loading is over, for at most 20 * kFrameRate frames. Running
    // out is not reported here; a cover that stays shows up in the later steps or checks.
    for (int i = 0; i < 20 * Driver::kFrameRate && foundation::LoadingManager::GetNowLoading(); ++i) driver.frames(1);
    driver.wait(1);
    // Comes after the loading has gone, and before the popups are closed, so that a guide which
    // starts with the new screen is out of the way first.
    passTutorial(driver, 0, 0.4);
    // What the screen brings up as it opens (a season's result, an intro) is closed as a player closes it.
    opened.insert(*engine::enumTryParse<UI::Type>(step.opens));
    // The screen just opened has to be in the set before this call, because the set tells which
    // screens belong to the way and must stay; otherwise a step whose target is itself a popup
    // could lose it here.
    closeEntryPopups(driver, opened);
}

/// Whether the node lies in a scrolled list, where a button may stand out of the window until scrolled to.
bool inList(engine::GameObject& node, engine::GameObject& page) {
    // Goes up from the node's parent and stops short of the page's root, so neither the node
    // itself nor the root is tested for a scroll view. A missing parent ends the walk as well.
    for (auto* o = node.parent(); o && o != &page; o = o->parent())
        if (o->getComponent<engine::ScrollView>()) return true;
    return false;
}

/// The page stands on top of its layer, with its own header and every button outside its lists in reach.
void expectShowsItsOwn(Driver& driver, UI::Type type) {
    // The type on top of the page layer is compared, not just whether the page is active: a page
    // that is open but lies under another one fails here.
    auto top = UIManager::current(UI::Layer::Page);
    ASSERT_NE(top, nullptr) << "no page shows";
    // These first checks are fatal to this function, since examining the buttons of the wrong page
    // would only bury the real cause under more failures. The caller does not stop on them, so the
    // ways that follow are still played.
    ASSERT_EQ(top->type, type) << "another page shows";
    auto* current = UIManager::get(type);
    ASSERT_NE(current, nullptr);
    auto& root = current->gameObject();
    // The page can be registered as current and still have its root or one of its parents switched
    // off, which would leave the player with nothing to see.
    ASSERT_TRUE(root.activeInHierarchy()) << "the page is hidden";
    int shown = 0;
    // Only a node "Header" directly under a child "page" of the root counts as the page's own
    // header. Pages built without one skip these checks, and no failure is raised for its absence.
    for (auto& child : root.children())
        if (child->name() == "page")
            for (auto& part : child->children())
                if (part->name() == "Header") {
                    EXPECT_TRUE(part->activeInHierarchy()) << "the header is hidden";
                    // One label with text anywhere under the header is enough; the wording is not
                    // compared, so the check does not depend on the language.
                    bool titled = false;
                    for (auto* label : part->getComponentsInChildren<engine::Label>())
                        titled = titled || !label->text().empty();
                    EXPECT_TRUE(titled) << "the header has no title";
                }
    // From here on the checks do not stop at the first failure, so a page with several unreachable
    // buttons reports each of them in one run.
    for (auto* button : root.getComponentsInChildren<engine::Button>()) {
        auto& node = button->gameObject();
        // Buttons in lists are not counted in `shown` either, so a page whose buttons all stand in
        // scrolled lists would fail the last check.
        if (inList(node, root)) continue;
        ++shown;
        // The driver takes a name and an index, not a node, so the node is first turned into its
        // index. This keeps a button of the same name on a screen below from being examined in its
        // place.
        int nth = nthOf(driver, node);
        // Without an index there is nothing to ask the driver about, so this is noted as a failure
        // and the next button is taken.
        if (nth < 0) {
            ADD_FAILURE() << node.path() << " is not found as shown";
            continue;
        }
        auto reached = driver.reach(node.name(), nth);
        EXPECT_TRUE(reached.ok) << node.path() << ": " << reached.output;
    }
    // Guards against a page that comes up blank: the loop above would then have nothing to examine
    // and would pass without a word.
    EXPECT_GT(shown, 0) << "the page shows no button";
}

/// The picture's file name of a way: its words joined by dashes.
std::string shotName(const std::string& way) {
    // The prefix ends in a dash, so back() has a character to read from the start, and a name that
    // began with punctuation would not get a second dash.
    std::string name = "page-ways-";
    // Each run of other characters becomes one dash: "the guild war's shop" gives
    // "page-ways-the-guild-war-s-shop", where the apostrophe turns into a dash as a space does.
    // Letters keep their case.
    for (char c : way) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold for bytes outside ASCII.
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (name.back() != '-')
            name += '-';
    }
    return name;
}

// The parameter is an index into parts() rather than the Part itself, so GoogleTest prints a
// readable number for it. The suites for the ways out and back below do likewise.
class PageWaysJourney : public ::testing::TestWithParam<int> {};

}  // namespace

// Plays one part on one game: each way starts at the main stage, runs its steps, takes a picture
// and then has its last page examined. A step that cannot be played ends the whole part, while a
// page that fails its checks does not.
TEST_P(PageWaysJourney, EveryPageShowsItsHeaderAndButtonsFromEveryButtonThatOpensIt) {
    Driver driver(parts()[GetParam()].player());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (const auto& way : parts()[GetParam()].ways) {
        SCOPED_TRACE(way.name);
        // Returning to the main stage before each way clears away the page the previous way ended
        // on, so the ways of a part do not depend on where the one before them stopped.
        auto home = driver.home();
        ASSERT_TRUE(home.ok) << home.output;
        // Fresh for each way, so a screen that an earlier way opened on purpose is not spared when
        // it turns up as a popup in this one.
        std::set<UI::Type> opened;
        // The macro ends the test when play fails fatally; the remaining ways of the part are then
        // not played, and the trace above names the way that broke.
        for (const auto& step : way.steps) ASSERT_NO_FATAL_FAILURE(play(driver, step, opened));
        auto page = engine::enumTryParse<UI::Type>(way.steps.back().opens);
        ASSERT_TRUE(page.has_value());
        // Taken before the page is examined, so there is a picture to look at even when the checks
        // below fail.
        shot(driver, shotName(way.name));
        expectShowsItsOwn(driver, *page);
    }
    // Asked once at the end, so it speaks for the whole part: an error here is not tied to one way
    // by the trace.
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// GoogleTest works out the range when it registers the tests, before any of them runs. That is why
// the tables hold only names, numbers and function pointers, and no driver is needed to build
// them.
INSTANTIATE_TEST_SUITE_P(Parts, PageWaysJourney, ::testing::Range(0, static_cast<int>(parts().size())));

// The farm from a farm look of the collection goes the farm's one way in: with its atlas refused, the refusal is
// shown, the loading cover comes down and the game plays on, as from the world map.
TEST(PageWaysRefusals, TheFarmFromACollectionLookWithItsAtlasRefusedLeavesNoCover) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto home = driver.home();
    ASSERT_TRUE(home.ok) << home.output;
    std::set<UI::Type> opened;
    // The same steps as the sweep's way to the farm from a farm look, but without the last one, so
    // that the loop ends with the item's popup open and its button not yet pressed.
    for (const auto& step :
         std::vector<Step>{kShip,
                           kProfile,
                           kCollectionBook,
                           {"PageCollect", "clickButton", "PageCollectBook", 0, 20, collectionBook<4>},
                           {"PageCollectBook", "_thisBtn", nullptr, 0, 20, collectionTab<42>},
                           {"PageCollectBook", "_thisBtn", "PopupCollectInfo", 0, 20,
                            collectionItem<foundation::ResultItem::Target::FarmDressUpField, 104>}})
        ASSERT_NO_FATAL_FAILURE(play(driver, step, opened));
    // Set only now, after the way has been played, so the requests made until here are answered as
    // usual and the refusal meets the load that the next tap starts.
    driver.fail("farm/atlas_page", 500);
    // Tapped directly and not through play, which would wait for the farm to open and fail when it
    // does not. The fixed wait below gives the request time to be refused and the error to show.
    ASSERT_TRUE(driver.tap("_getBtn").ok);
    driver.wait(3);
    // Does two things at once: its result says whether an error popup was there, and closing it
    // clears the screen for the checks that follow.
    EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is shown";
    driver.wait(1);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "no cover is left over the game";
    // The farm must not count as open after a refused load; the look at the loading just above
    // would not notice a half-opened page without a cover.
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapFarm));
    // Getting back to the main stage is the proof that the game still takes input after the
    // refusal.
    auto back = driver.home();
    EXPECT_TRUE(back.ok) << back.output;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

/// A content page's ways out: its back button, the back key and its home button, and what each leaves shown.
struct WayOut {
    const char* name;
    // Ends with the step that opens `page`. These steps are played anew for each way out, since
    // leaving the page undoes them.
    std::vector<Step> in;
    // Must be a UI::Type name: the test dereferences the parsed value without a check. It is the
    // screen that has to be gone after each way out.
    const char* page;
    const char* backBtn;
    // With null the page has no home button to play and the test leaves that way out; the abyss is
    // the row that does so.
    const char* homeBtn;
    /// What back leaves up: the world map with the menu and the holdings bar, or (the abyss) the stage itself.
    std::vector<UI::Type> afterBack = {UI::Type::Worldmap, UI::Type::BottomMenu, UI::Type::EnumInfo};
    // Stands last, so a row that sets the player has to write out afterBack as well, even when it
    // is the default. The trials' row repeats the three usual screens for that reason.
    DriverOptions (*player)() = veteranOnStage;
};

// One row for each content page. The steps leading in are shared with the sweep above, so a button
// that moves is changed in one place for both. Rows differ mainly in the names of their buttons,
// which the pages do not share: "_backBtn", "_closeBtn", "Btn_Close" and others.
const std::vector<WayOut>& waysOut() {
    static const std::vector<WayOut> all = {
        {"soul dungeon", {kMap, kSoulDungeon}, "SoulDungeon", "_backBtn", "_homeBtn"},
        {"fly island", {kMap, kFlyIslands, kFlyIsland}, "FlyIsland", "_closeBtn", "_homeBtn"},
        {"magicite mine", {kMap, kMine}, "MagiciteMine", "_backBtn", "_homeBtn"},
        {"wasteland", {kMap, kWastelands, kWasteland}, "Wasteland", "_closeBtn", "_homeBtn"},
        {"pet dungeon", {kMap, kWastelands, kPetDungeon}, "PetDungeon", "_closeBtn", "_homeBtn"},
        {"tower", {kMap, kTowers, kTower}, "Tower", "_closeBtn", "_homeBtn"},
        {"level tower", {kMap, kTowers, kLevelTower}, "PageLevelTower", "_closeBtn", "_homeBtn"},
        {"event dungeon", {kMap, kEventDungeon}, "EventDungeon", "_backBtn", "_homeBtn"},
        {"arena", {kMap, kArena}, "Arena", "_backBtn", "_homeBtn"},
        {"guild war", {kMap, kGuildWar}, "GVG", "_closeBtn", "_homeBtn"},
        {"raid", {kMap, kRaid}, "Raid", "_closeBtn", "_homeBtn"},
        {"sanctuary", {kMap, kSanctuary}, "CaptainAwakenBattle", "_closeBtn", "_homeBtn"},
        {"starry coast", {kMap, kStarryCoast}, "StarryCoast", "_closeBtn", "_homeBtn"},
        {"farm", {kMap, kFarm}, "PageWorldmapFarm", "_closeBtn", "_homeBtn"},
        {"islands", {kMap, kIslands}, "PageWorldmapIsland", "Btn_Close", "Btn_Home"},
        {"guild boss",
         {kMap, kGuildBosses, {"PopupWorldmapChoiceGuild", "guildBossBtn/_thisBtn", "GuildBoss"}},
         "GuildBoss",
         "_backBtn",
         "_homeBtn"},
        {"endless tower",
         {kMap, kTowers, {"TowerChoice", "Popup-Worldmap_Choice_Tower/_thisBtn", "TowerInfinite", 1}},
         "TowerInfinite",
         "_closeBtn",
         "_homeBtn"},
        {"crystal giant",
         {kShip, kGuild, {"GuildMain", "tBtn_CashBoss", "GuildBossMasonry"}},
         "GuildBossMasonry",
         "_backBtn",
         "tBtn_Home"},
        {"farm boss",
         {kMap, kFarm, kFarmBoss},
         "PageWorldmapFarmBattle",
         "_closeBtn",
         "_homeBtn",
         {UI::Type::PageWorldmapFarm}},
        {"trials",
         {kMap, kTrials},
         "CaptainPromoteBattle",
         "_closeBtn",
         "_homeBtn",
         {UI::Type::Worldmap, UI::Type::BottomMenu, UI::Type::EnumInfo},
         veteranBeforeTheSanctuary},
        {"abyss",
         {kAbyss},
         "PageAbyssInfinit",
         "tBtn_Back",
         nullptr,
         {UI::Type::StageMain, UI::Type::Home, UI::Type::BottomMenu, UI::Type::EnumInfo}},
    };
    return all;
}

/// Once the covers have lifted: every screen of `up` is shown, the page left is not, and no cover stays.
void expectShown(Driver& driver, const std::vector<UI::Type>& up, UI::Type gone, const std::string& how) {
    // The same bounded wait as in play: the screens are looked at only after the loading has
    // ended, or after 20 * kFrameRate frames at the latest.
    for (int i = 0; i < 20 * Driver::kFrameRate && foundation::LoadingManager::GetNowLoading(); ++i) driver.frames(1);
    // Leaves time for the screens below to be shown again and for the page to go, as this may go
    // on for a moment after the loading has ended.
    driver.wait(1.5);
    // Collected once and added to the messages below, so that a failure tells what was up instead.
    std::string open;
    for (auto& screen : driver.screens()) open += " " + screen;
    // All the checks here go on after a failure, so a run shows both what is missing and what
    // stayed.
    for (auto type : up)
        EXPECT_TRUE(UIManager::isActive(type)) << how << ": " << engine::enumName(type) << " is not up;" << open;
    EXPECT_FALSE(UIManager::isActive(gone)) << how << ": the page stays;" << open;
    // This is where a loading that outlasted the wait above is reported, since the wait itself
    // ends silently.
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << how << ": a cover stays over the game";
}

class PageWaysOut : public ::testing::TestWithParam<int> {};

}  // namespace

// Leaves one page by its back button, by the back key and, where it has one, by its home button.
// One game serves all of them, and the page is entered afresh from the main stage each time.
TEST_P(PageWaysOut, BackShowsTheWorldMapAndHomeTheStageEachWithTheMenuAndTheHoldings) {
    const auto& row = waysOut()[GetParam()];
    SCOPED_TRACE(row.name);
    Driver driver(row.player());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto page = *engine::enumTryParse<UI::Type>(row.page);
    // A null button stands for the back key. The label is more than text for messages: "home
    // button" is compared further down to choose what should be shown.
    std::vector<std::pair<std::string, const char*>> ways = {{"back button", row.backBtn}, {"back key", nullptr}};
    if (row.homeBtn) ways.push_back({"home button", row.homeBtn});
    for (const auto& [how, button] : ways) {
        auto home = driver.home();
        ASSERT_TRUE(home.ok) << home.output;
        std::set<UI::Type> opened;
        for (const auto& step : row.in) ASSERT_NO_FATAL_FAILURE(play(driver, step, opened));
        // Pressing the key and tapping the button are separate paths through the game, so both are
        // played and both must leave the same screens up.
        if (button) {
            auto r = driver.tap(button);
            ASSERT_TRUE(r.ok) << how << ": " << r.output;
        } else {
            auto r = driver.back();
            ASSERT_TRUE(r.ok) << how << ": " << r.output;
        }
        // Must match the label pushed above letter for letter; otherwise the home way would be
        // judged by what back should leave.
        bool toHome = how == "home button";
        // Home leads to the main stage with the menu and the holdings from any page, so its
        // screens are fixed here, while those for back come from the row. The farm's boss, for
        // one, hands back the farm and not the world map.
        expectShown(driver,
                    toHome ? std::vector<UI::Type>{UI::Type::StageMain, UI::Type::BottomMenu, UI::Type::EnumInfo}
                           : row.afterBack,
                    page, how);
        // Asked only after home: going back is meant to leave the world map up for most rows.
        if (toHome) EXPECT_FALSE(UIManager::isActive(UI::Type::Worldmap)) << "home leaves the world map up";
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// A page opened over another: its back (button or key) hands back what lay below, and what that screen keeps hidden
/// (a content page keeps the menu away) stays hidden.
struct WayBack {
    const char* name;
    std::vector<Step> in;
    // The page that has to be gone after the back; a UI::Type name, like the last step's `opens`.
    const char* page;
    /// The page's back button; none for the back key.
    const char* button;
    // Screens that must be up after the back. Others may be up too without failing; only those
    // listed in `down` are forbidden.
    std::vector<UI::Type> up;
    // Empty by default, so a row forbids something only when it says so. A row that sets the
    // player but forbids nothing writes {} here, because the fields are filled in order.
    std::vector<UI::Type> down = {};
    DriverOptions (*player)() = veteranOnStage;
};

const std::vector<WayBack>& waysBack() {
    // Steps that only this table shares are kept inside the function. They stand before `all`,
    // which copies them while it is being built.
    static const Step arenaParty{"Arena", "_formationBtn", "PartyEdit"};
    static const Step raidPass{"Raid", "_passBtn", "Pass"};
    static const Step mileage{"ShopInApp", "_mileageShopBtn", "ShopInAppMileage"};
    static const Step heroes{"HeroList", "_expansionBtn", "HeroListPage"};
    static const Step sanctuaryCaptain{"CaptainAwakenBattle", "_captainBtn", "CaptainInfo"};
    static const Step farmFriends{"PageWorldmapFarm", "tBtn_Buddy", "Friend"};
    static const Step guildEntry{"Home", "_guildBtn", "GuildBefore"};
    // The arena and the raid have two rows each, one for the button and one for the key, with the
    // same screens expected. In the last row the guild's entry replaced the world map instead of
    // lying over it, so the world map belongs to the screens that must not come back.
    static const std::vector<WayBack> all = {
        {"the arena from its party",
         {kMap, kArena, arenaParty},
         "PartyEdit",
         "_closeBtn",
         {UI::Type::Arena},
         {UI::Type::BottomMenu, UI::Type::EnumInfo}},
        {"the arena from its party by the key",
         {kMap, kArena, arenaParty},
         "PartyEdit",
         nullptr,
         {UI::Type::Arena},
         {UI::Type::BottomMenu, UI::Type::EnumInfo}},
        {"the raid from its pass",
         {kMap, kRaid, raidPass},
         "Pass",
         "_backBtn",
         {UI::Type::Raid},
         {UI::Type::BottomMenu, UI::Type::EnumInfo}},
        {"the raid from its pass by the key",
         {kMap, kRaid, raidPass},
         "Pass",
         nullptr,
         {UI::Type::Raid},
         {UI::Type::BottomMenu, UI::Type::EnumInfo}},
        {"the sanctuary from the captain",
         {kMap, kSanctuary, sanctuaryCaptain},
         "CaptainInfo",
         "_closeBtn",
         {UI::Type::CaptainAwakenBattle},
         {UI::Type::BottomMenu}},
        {"the farm from the friends",
         {kMap, kFarm, farmFriends},
         "Friend",
         "_backBtn",
         {UI::Type::PageWorldmapFarm},
         {UI::Type::BottomMenu}},
        {"the shop from the mileage shop",
         {{nullptr, "_inappBtn", "ShopInApp"}, mileage},
         "ShopInAppMileage",
         "_backBtn",
         {UI::Type::ShopInApp, UI::Type::BottomMenu}},
        {"the heroes from a hero", {kCrew, heroes, kHeroPage}, "HeroInfo", "_closeBtn", {UI::Type::HeroListPage}},
        {"the crew strip from the heroes",
         {kCrew, heroes},
         "HeroListPage",
         "_closeBtn",
         {UI::Type::HeroList, UI::Type::BottomMenu}},
        {"the profile from the collection",
         {kShip, kProfile, kCollectionBook},
         "PageCollect",
         "exitBtn",
         {UI::Type::UserInfoPopup, UI::Type::Home}},
        {"the ship from the missions",
         {kShip, {"Home", "_missionBtn", "Mission"}},
         "Mission",
         "_backBtn",
         {UI::Type::Home, UI::Type::BottomMenu}},
        {"the stage from the menu's missions",
         {kMenu, {"QuickMenu", "_missionBtn", "Mission"}},
         "Mission",
         nullptr,
         {UI::Type::StageMain, UI::Type::BottomMenu},
         {UI::Type::QuickMenu}},
        {"the stage from the recruitment",
         {{nullptr, "_recruitBtn", "Gacha"}},
         "Gacha",
         "_closeBtn",
         {UI::Type::StageMain, UI::Type::BottomMenu}},
        {"the pass from its missions",
         {kSeasonPass, {"Pass", "_missionBtn", "Mission"}},
         "Mission",
         "_backBtn",
         {UI::Type::Pass}},
        {"the ship from the guild's entry",
         {kShip, guildEntry},
         "GuildBefore",
         "_closeBtn",
         {UI::Type::Home, UI::Type::BottomMenu},
         {},
         returningOnStage},
        {"the guild's entry from its founding",
         {kShip, guildEntry, {"GuildBefore", "createBtn", "GuildCreate"}},
         "GuildCreate",
         "_exitBtn",
         {UI::Type::GuildBefore},
         {},
         returningOnStage},
        {"the stage from the guild's entry that took the world map's place",
         {kMap, {"Worldmap", "_guildBoss/_btn", "CommonPopup"}, {"CommonPopup", "_yesBtn", "GuildBefore"}},
         "GuildBefore",
         nullptr,
         {UI::Type::BottomMenu},
         {UI::Type::Worldmap},
         returningOnStage},
    };
    return all;
}

class PageWaysBack : public ::testing::TestWithParam<int> {};

// Unlike the ways out, each row is a single way with a game of its own, so a row starts from an
// untouched account and leaves nothing behind for the next.
TEST_P(PageWaysBack, BackHandsBackThePageBelow) {
    const auto& row = waysBack()[GetParam()];
    SCOPED_TRACE(row.name);
    Driver driver(row.player());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto home = driver.home();
    ASSERT_TRUE(home.ok) << home.output;
    std::set<UI::Type> opened;
    for (const auto& step : row.in) ASSERT_NO_FATAL_FAILURE(play(driver, step, opened));
    // A row without a button plays the back key. Either call gives the same kind of result, so one
    // check covers both.
    auto r = row.button ? driver.tap(row.button) : driver.back();
    ASSERT_TRUE(r.ok) << r.output;
    expectShown(driver, row.up, *engine::enumTryParse<UI::Type>(row.page), row.button ? row.button : "the back key");
    // Asked after expectShown, whose waiting has let the screens settle, so a menu that comes up a
    // little late is still caught.
    for (auto type : row.down) EXPECT_FALSE(UIManager::isActive(type)) << engine::enumName(type) << " comes up";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The prefix "Pages" is shared with the suite below; the suite's own name keeps their tests apart.
// The size is read from the table, so a new row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Pages, PageWaysBack, ::testing::Range(0, static_cast<int>(waysBack().size())));

INSTANTIATE_TEST_SUITE_P(Pages, PageWaysOut, ::testing::Range(0, static_cast<int>(waysOut().size())));

}  // namespace page_ways_journey
