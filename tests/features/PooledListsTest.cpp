// Lists that keep a number of rows ready from their opening: the rows are copied from the row template under the
// list's content when the list is set up (a few each frame after), before any row is listed, and stay hidden until
// one is. A list that copied its template only as rows came into view would open with none ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/Features.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/Time.h"
#include "engine/widgets/RecyclingList.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/captain/screens/PanelCaptainSkin.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/chat/screens/PageChat.h"
#include "features/social/guild/screens/GuildEmblemScreens.h"
#include "features/social/guild/screens/GuildPanels.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/startup/StartupInstall.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "support/EngineFixture.h"

namespace pooled_lists_test {

namespace {

// Gives the tests below a canvas fixture with the game's own screens installed. A case loads a
// layout under the fixture's host, finds one list in it, notes what the list's content already
// holds, runs the screen's set-up, steps frames by hand and then counts the new rows. No case
// feeds the list any data, so the rows counted are those the set-up asked for in advance.
class PooledLists : public testing_support::LayoutCanvasTest {
protected:
    // The set-ups fetch screen components from the loaded objects by type, and rows are recognised
    // by class name, so the features that bring those classes have to be installed before a layout
    // is loaded.
    void installScreens() override {
        startup::install();
        features::installBattleView();
        app::installFeatures();
    }
};

// A screen's layout, the name of its list below the root (empty: the root itself) and its set-up, which is the
// screen's own creation unless a case gives another.
struct Screen {
    // Passed as it stands to Layouts::load. Several cases may share one layout, since a fresh copy
    // is loaded for each of them.
    std::string layout;
    // May hold a path such as "_packagePanel/_scroll": the first name is searched for below the
    // root, the next below the object just found.
    std::string list;
    // Most cases give two values and leave this an empty function, which tests false and selects
    // the screen's own onCreate. One that is given replaces that call, so it must do the whole
    // set-up itself.
    std::function<void(engine::GameObject& root)> create;
};

// The row objects of that class made under the list's content since `before`, and how many of them show.
struct Count {
    // Hidden rows count in made as well, so shown is a part of made and not a number beside it.
    int made = 0, shown = 0;
};
// Objects are told apart by address: whatever stood under the content before the set-up is passed
// over, even when it carries the row class. Rows are looked for among the content's direct
// children, not deeper.
Count rowsMade(engine::RecyclingList& list, const std::string& slotClass, const std::set<engine::GameObject*>& before) {
    Count count;
    // A list without content has no rows to count. The zeros returned then fail any case that
    // expects rows.
    if (!list.content()) return count;
    for (auto& child : list.content()->gameObject().children()) {
        if (before.count(child.get())) continue;  // the layout's own template
        // The class name has to match exactly, so a row of another class on the same list is left
        // to the case that names it. The break below makes an object count once, even if two of
        // its components bear the name.
        for (auto& c : child->components())
            if (c->className() == slotClass) {
                ++count.made;
                // This reads the row's own flag, not its ancestors'. A row switched on inside a
                // hidden tab still counts as shown, so a closed tab cannot hide a row that was
                // listed too early.
                count.shown += child->activeSelf() ? 1 : 0;
                break;
            }
    }
    return count;
}

}  // namespace

TEST_F(PooledLists, EachListKeepsItsRowsReadyFromItsOpening) {
    // The picker is set up through its roster entry, with callbacks that return fixed answers. The
    // hero list is empty, so no card has anything to show and the cards found are the ones kept
    // ready.
    auto asRoster = [](engine::GameObject& root) {
        root.getComponent<ObjPartyEditList>()->OnCreateForRoster(
            [] { return std::vector<engine::Ref<features::Hero>>{}; }, [](int) { return 0; }, [](int) { return false; },
            [](int) { return true; }, [](int, int) {}, [](int) {});
    };
    // A guild panel is set up by the guild page it sits in.
    auto guildPanel = [](engine::GameObject& root) {
        // Matching on the base class lets one set-up serve the member, teamwork and research
        // panels, whichever concrete panel the root carries.
        for (auto& c : root.components())
            if (auto* panel = dynamic_cast<features::GuildPanel*>(c.get())) panel->OnCreate();
    };
    // Does nothing when the root has no such panel; the case then fails on its row count instead
    // of crashing here.
    auto pageEvent = [](engine::GameObject& root) {
        if (auto* panel = root.getComponent<features::PanelPageEvent>()) panel->OnCreate();
    };
    struct Case {
        const char* name;
        Screen screen;
        // Cases on one list are kept apart by this class. The choose-one box expects 20 heroes, 20
        // pieces of equipment, 30 souls, 10 familiar souls, 20 runes and 10 mixed offers, 110 rows
        // under a single content, and each of its six cases counts its own share.
        const char* slotClass;
        // An exact number, not a minimum: a row too many fails as one too few does. Zero states
        // that the list makes no rows ahead, as for the farm's kind tabs.
        int ready;
    } cases[] = {
        {"the party picker's hero cards", {"stage/Obj-PartyEditList", "_scroll", asRoster}, "SlotHeroCardList", 10},
        {"the look popup's hair styles, male",
         {"captain/Popup-Customize", "_maleHairScroll"},
         "SlotCaptainCustomHair",
         10},
        {"and female", {"captain/Popup-Customize", "_femaleHairScroll"}, "SlotCaptainCustomHair", 10},
        {"its eye styles, male", {"captain/Popup-Customize", "_maleEyeScroll"}, "SlotCaptainCustomEye", 6},
        {"and female", {"captain/Popup-Customize", "_femaleEyeScroll"}, "SlotCaptainCustomEye", 6},
        {"the captain's skin panel",
         {"captain/Panel-CaptainSkin", "_scroll",
          [](engine::GameObject& root) { root.getComponent<features::PanelCaptainSkin>()->OnCreate(nullptr); }},
         "SlotCaptainSkin",
         3},
        {"the equipment box's choices",
         {"gear/Popup-ResultItem_EquipSelect", "_scroll"},
         "SlotResultItemEquipSelect",
         10},
        {"a resource box's odds", {"rewards/Popup-ResultItem_Rate_Enum", "_scroll"}, "SlotResultItemRate", 5},
        {"the hero box's choices", {"rewards/Popup-ResultItem_HeroSelect", "_scroll"}, "SlotResultItemHeroSelect", 10},
        {"the recruit mileage's hero choices",
         {"rewards/Popup-ResultItem_HeroSelect_Gacha", "_scroll"},
         "SlotResultItemHeroSelect",
         10},
        {"the skin shop's entries", {"shop/Page-Shop_Skin_ver.3", "_scroll"}, "SlotShopSkinVer3", 3},
        {"a skin package's items", {"shop/Popup-Shop_PurchaseSkinCostume", "_itemScroll"}, "SlotShopSkinItemInfo", 10},
        {"the farm dress-up's thumbnails", {"farm/Popup-Farm_Dressup", "_scroll"}, "SlotFarmThumbnail", 5},
        {"and its kind tabs, none", {"farm/Popup-Farm_Dressup", "_idScroll"}, "SlotFarmToggle", 0},
        {"the farm's visitor log", {"farm/Popup-Farm_FriendVisitor", "_slotScroll"}, "SlotFarmVistorTrack", 10},
        {"the farm's seeds", {"farm/Popup-Farm_Reinforce", "_seedList"}, "SlotResultRewardSeepBtn", 10},
        {"the farm's warehouse", {"farm/Popup-Farm_SellReinforce", "_grid"}, "SlotFarmFruitRewardSeepBtn", 10},
        {"the token shop's items", {"shop/Page-ShopToken", "_scroll"}, "SlotShopToken", 10},
        {"the spending campaign's missions", {"shop/Popup-MoneySpent", "_scroll"}, "SlotMoneySpentMission", 8},
        {"the spirit altar's slots", {"Abyss/Page-AbyssDuck", "_scroll"}, "SlotResultRewardRuneDuckBtn", 10},
        {"and its rune list", {"Abyss/Page-AbyssDuck", "tObjAbyssDuckRuneList/_scroll"}, "SlotResultRewardBtn", 10},
        {"the relationship list", {"Relationship/Page-Relationship", "_scroll"}, "SlotRelationshipList", 10},
        {"the relationship pass",
         {"Relationship/Popup-RelationshipPass", "_scroll"},
         "SlotRelationshipPassResultList",
         6},
        {"the guild's members", {"Guild/Panel-GuildMember", "_memberScroll", guildPanel}, "SlotGuildMemberList", 3},
        {"and its requests", {"Guild/Panel-GuildMember", "_requestScroll", guildPanel}, "SlotGuildApplicationList", 3},
        {"the guild's request popup", {"Guild/Popup-Guild_RequestList", "_requestScroll"}, "GuildRequestSlot", 10},
        {"the guild's applications",
         {"Guild/Popup-Guild_Application", "_applicationScroll"},
         "SlotGuildApplicationList",
         10},
        {"the members' lobby states",
         {"Guild/Popup-GuildMemberLobbyState", "_scroll"},
         "SlotGuildMemberLobbyState",
         10},
        {"the guild's teamwork", {"Guild/Panel-GuildTeamwork", "_scroll", guildPanel}, "SlotGuildTeamwork", 10},
        {"the guild's research", {"Guild/Panel-GuildResearch", "_scroll", guildPanel}, "SlotGuildResearch", 10},
        {"the guild war's floors", {"GVG/Page-Worldmap_GVG", "_scroll"}, "SlotGVGFloor", 10},
        {"the guild emblem's choices",
         {"Guild/Slot-GuildEmblem", "_scroll",
          [](engine::GameObject& root) { root.getComponent<features::SlotGuildEmblem>()->OnCreate(); }},
         "SlotGuildEmblemList",
         10},
        {"the cash boss's rewards", {"guild_boss/Popup-CashBoss_Reward", "_scroll"}, "CashBossRewardItem", 6},
        {"the cash boss's ranking", {"guild_boss/Popup-CashBoss_Ranking", "_scroll"}, "SlotCashBossRanking", 7},
        {"the familiar looks", {"companions/UI-Familiar", "_scroll"}, "SlotFamiliarSkinList", 10},
        {"the soul list", {"heroes/Popup-SoulList", "_scroll"}, "SoulListSlot", 16},
        {"the soul box's frame", {"rewards/Popup-ResultItemSoulSelect", "_scroll"}, "SoulListSlot", 10},
        {"the endless tower's floors",
         {"towers/Page-Worldmap_Tower_Infinite", "_stageScroll"},
         "SlotTowerInfiniteStage",
         10},
        {"the inventory", {"rewards/Popup-Inventory", "_scroll"}, "SlotResultRewardBtn", 10},
        {"the period missions",
         {"missions/Panel-PeriodMission", "_detailScroll", pageEvent},
         "SlotPeriodMissionDetail",
         10},
        // The choose-one box keeps ten rows on its one list for each kind of box it shows.
        {"the box's heroes, plain and by condition",
         {"rewards/Popup-ResultItem_Select", "_scroll"},
         "SlotResultItemHeroSelect",
         20},
        {"its equipment, the same", {"rewards/Popup-ResultItem_Select", "_scroll"}, "SlotResultItemEquipSelect", 20},
        {"its souls, the same and the colour stones",
         {"rewards/Popup-ResultItem_Select", "_scroll"},
         "SlotResultItemSoulSelect",
         30},
        {"its familiar souls", {"rewards/Popup-ResultItem_Select", "_scroll"}, "SlotResultItemFamiliarSoulSelect", 10},
        {"its runes, plain and by condition", {"rewards/Popup-ResultItem_Select", "_scroll"}, "SlotResultItemRune", 20},
        {"its mixed offers", {"rewards/Popup-ResultItem_Select", "_scroll"}, "SlotResultRewardBtn", 10},
        {"the friends, each tab", {"Friend/Page-Friend", "_friendScroll"}, "SlotFriend", 10},
        {"", {"Friend/Page-Friend", "_recommendScroll"}, "SlotFriend", 10},
        {"", {"Friend/Page-Friend", "_sendReqScroll"}, "SlotFriend", 10},
        {"", {"Friend/Page-Friend", "_receivedReqScroll"}, "SlotFriend", 10},
        {"the profile's titles", {"captain/Popup-UserInfo_Tag", "_scroll"}, "SlotUserInfoTagList", 10},
        {"the dungeon event's floors",
         {"Event/Page-Worldmap_EventDungeon", "_scroll"},
         "SlotEventDungeonBattleStage",
         10},
        {"a prize's reward lines", {"shop/Popup-MoneyInfo", "_itemScroll"}, "SlotShopInAppItemInfo", 10},
        {"the ship parts", {"dungeons/Popup-CorvaneParts", "_scroll"}, "SlotCorvaneParts", 10},
        {"the fly island's floors",
         {"dungeons/Page-Worldmap_FlyIsland", "_scroll"},
         "SlotWorldContentsFlyIslandStage",
         10},
        {"the hero list's cards", {"heroes/Page-HeroList", "_heroList"}, "SlotHeroCard", 10},
        {"a package's item lines", {"shop/Popup-Shop_PurchasePackage", "_itemScroll"}, "SlotShopInAppItemInfo", 10},
        {"the in-app shop's packages",
         {"shop/Page-Shop_InApp_ver.3", "_packagePanel/_scroll"},
         "SlotShopInAppPackageVer3",
         10},
        {"the captain's awaken battle stages",
         {"captain/Page-Worldmap_CaptainAwaken", "_stageScroll"},
         "SlotCaptainAwakenBattleStage",
         10},
        {"the soul link's members", {"heroes/Page-SoulLink", "_scroll"}, "SlotSoulLinkMember", 10},
        {"the relic collection", {"Relic/Page-Relic", "_scroll"}, "SlotRelicList", 10},
        {"and its effects", {"Relic/Popup-Relic_EffectList", "_scroll"}, "SlotRelicEffectList", 10},
        {"the coast's research", {"Relic/Popup-Worldmap_Coast_Research", "_scroll"}, "SlotStarryCoastResearch", 5},
        {"the islands' battle reports", {"islands/PopupIslandReport", "_scroll"}, "SlotIslandReport", 8},
        {"the islands' ranking rewards",
         {"islands/PopupIslandRankingReward", "_scroll"},
         "SlotEventRankingRewardList",
         10},
        {"the arena's league rewards",
         {"arena/Popup-Worldmap_Arena_SeasonRewardInfo", "_scroll",
          [](engine::GameObject& root) {
              // The popup lists the league table at once; another test's table would list its rows here.
              features::ArenaDataSet::initModel(engine::Json::parse("{}"));
              // Has to come after the table is emptied, because the popup reads it during this
              // call. It is called by hand since a case with its own set-up skips the default one.
              root.getComponent<UIBase>()->onCreate();
          }},
         "SlotLeagueRewardInfo",
         10},
        {"the arena's ranking tab", {"arena/Panel-ArenaRanking", "_scroll"}, "SlotArenaRanking", 2},
        {"the rookie contest's ranking",
         {"RookieKing/Page-RookieKingRanking", "_scrollRect"},
         "SlotRookieKingRanking",
         10},
        {"the peak tower's laboratory", {"towers/PopupLevelTowerLaboratory", "_scroll"}, "SlotLevelTowerLaboratory", 8},
        {"the chat's blocked players", {"Chat/Popup-Chat_BlockList", "_scroll"}, "SlotChatBlockList", 10},
        {"the referral search's results", {"Common/Popup-Recommend", "_refferalScroll"}, "SlotRefferal", 10},
        {"the help topics", {"Help/Popup-Help", "_scroll"}, "SlotHelpList", 10},
        {"the bingo's missions", {"Common/Popup-Bingo", "_missionPanel/_scroll"}, "SlotBingoMission", 10},
        {"the islands' pass", {"islands/PagePassIsland", "_scroll"}, "SlotIslandPassRewardList", 10},
        {"the gift shop's rewards", {"GiftShop/Page-GiftShop", "_scroll"}, "SlotGiftShopReward", 10},
        {"the rookie contest's spending", {"RookieKing/Page-RookieKingSpend", "_scroll"}, "SlotRookieKingSpend", 10},
        {"and its packs", {"RookieKing/Page-RookieKingRushPack", "_scrollRect"}, "SlotRookieKingPack", 10},
        {"the story's chapters", {"story/Page-Story", "_scroll"}, "SlotStoryList", 10},
        {"the islands' roster pick", {"islands/PopupIslandRosterSet", "_scroll"}, "SlotHeroIslandRoster", 18},
        {"and its heroes", {"islands/PopupIslandRosterGet", "_scroll"}, "SlotHeroIslandRoster", 18},
        {"the chat's system lines",
         {"Chat/Page-Chat", "_systemObj/_scroll",
          [](engine::GameObject& root) {
              // The chat's system tab is set up by a component on the tab object, not on the root,
              // so the tab is found by name first. The case's list path starts from the same
              // object.
              if (auto* tab = root.findDeep("_systemObj")) tab->getComponent<features::PageChatSystem>()->OnCreate();
          }},
         "SlotChatSystem",
         10},
    };
    // Loading and destroying the layout within the pass keeps cases on the same screen from
    // counting one another's rows.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = engine::Layouts::load(c.screen.layout, host.get());
        // A failed ASSERT leaves the whole test, so the cases after a missing layout or list are
        // not run.
        ASSERT_NE(root, nullptr);
        // A name, or names one below the other where a screen has two lists of one name.
        engine::GameObject* node = root;
        // For "_systemObj/_scroll", 18 characters long, the first pass takes 0 to 10 and the
        // second 11 to 18; from is then 19, past the end, and the walk stops. An empty path stops
        // it at once, leaving the root as the node, and a name that is not found stops it with
        // null.
        for (size_t from = 0; node && from <= c.screen.list.size() && !c.screen.list.empty();) {
            // The last name has no slash after it, so find gives npos, which min brings down to
            // the path's length. Left at npos, adding one would wrap from to 0 and start the path
            // again.
            size_t to = std::min(c.screen.list.find('/', from), c.screen.list.size());
            // Searching below the previous node is what separates two lists of one name: on the
            // spirit altar's page a bare "_scroll" is looked for from the root, the rune list's
            // from inside its own panel.
            node = node->findDeep(c.screen.list.substr(from, to - from));
            from = to + 1;
        }
        // A path that led nowhere and a node without a list both end as null here, and the next
        // line reports either with the path it tried.
        auto* list = node ? node->getComponent<engine::RecyclingList>() : nullptr;
        ASSERT_NE(list, nullptr) << c.screen.list;
        std::set<engine::GameObject*> before;
        // Must be taken before the set-up. Taken later, it would include the rows just made and
        // the count would come out too low.
        if (list->content())
            for (auto& child : list->content()->gameObject().children()) before.insert(child.get());
        // The two ways exclude each other, so no screen is created twice. A root with neither gets
        // no set-up.
        if (c.screen.create)
            c.screen.create(*root);
        else if (auto* ui = root->getComponent<UIBase>())
            ui->onCreate();
        // No engine loop runs here, so frames are stepped by hand. makeSome is told no list, so
        // rows awaited by the screen's other lists may use up part of the work; the number of
        // passes must leave room for the largest screen, the choose-one box with its 110 rows.
        for (int frame = 0; frame < 100; ++frame) {
            ++engine::Time::frameCount;  // the rows kept ready are made in the frames after the set-up
            SlotBacklog::makeSome();
        }
        Count count = rowsMade(*list, c.slotClass, before);
        // EXPECT rather than ASSERT, so a wrong count still reaches the destroy below and the
        // remaining cases run.
        EXPECT_EQ(count.made, c.ready);
        // A row showing here means the set-up listed something by itself, as the arena's reward
        // popup would with a filled league table.
        EXPECT_EQ(count.shown, 0) << "kept ready, hidden until a row is listed";
        // Removes the screen and its rows from the shared host before the next case loads its own.
        root->destroy();
    }
}

}  // namespace pooled_lists_test
