// Other players' words as a careless or hostile player writes them (markup, control characters, right-to-left
// marks, 200-letter words, mixed scripts, nothing at all), with real taps through the screens that show them: the
// chat's channels, the friends' lists, the mailbox, the rankings and a profile, the seasonal event's ranking, the
// guild's main page and its tabs, a stranger guild's list and info, the farm's visitors, the arena's opponents and a
// fight's head, and the contents' own lists (raids, the islands', towers' and rookie contest's rankings, the guild
// boss, the referral search); and every such screen opened as the game opens it. Nothing of it is read as markup, no
// control character shows, every text stays in its box, and nothing breaks. And what the servers refuse of another
// player's things, each told with a popup while the client keeps what it shows: help on a stranger's farm, a guild
// notice by a master no more, a mail gone from the mailbox, a friend request past the servers' limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>

#include "engine/widgets/InputField.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/mail/screens/MailScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/ScreenWays.h"
#include "support/TitleSignIn.h"

namespace others_text_journey {

using namespace features;
using namespace testing_support;

namespace {

/// What the screens show of the spoiled texts now: how many texts carry one, and what is wrong with them.
struct Look {
    int spoiled = 0;
    std::vector<std::string> faults;
};

Look look(engine::GameObject* root) {
    Look seen;
    ScreenAudit audit;
    for (auto& f : audit.check(root))
        if (f.kind == "clipped text" || f.kind == "overlapping text" || f.kind == "off screen" || f.kind == "no height")
            seen.faults.push_back(f.kind + ": " + f.where + " " + f.detail);
    auto words = othersWords(root);
    seen.spoiled = words.shown;
    for (auto& f : words.faults) seen.faults.push_back(f.kind + ": " + f.where + " " + f.detail);
    return seen;
}

/// Checks the screen that `open` brought up, then goes home.
void visit(Driver& driver, const std::string& what, UI::Type screen, int atLeast,
           const std::function<bool(std::string*)>& open) {
    std::string why;
    if (!open(&why)) {
        ADD_FAILURE() << what << ": " << why;
        driver.home();
        return;
    }
    driver.wait(1.5);
    auto* row = UIMeta::find(screen);
    auto* root = row ? row->obj.tryGet() : nullptr;
    if (!root) {
        ADD_FAILURE() << what << ": " << engine::enumName(screen) << " is not up";
        driver.home();
        return;
    }
    auto seen = look(root);
    EXPECT_GE(seen.spoiled, atLeast) << what << " shows others' words";
    for (auto& f : seen.faults) ADD_FAILURE() << what << ": " << f;
    shot(driver, "others-" + what);
    EXPECT_TRUE(driver.home().ok) << what;
}

bool opened(Driver& driver, const Driver::Result& tap, const std::string& screen, std::string* why) {
    if (tap.ok && driver.until(screen, 15).ok) return true;
    *why = screen + " did not open: " + tap.output;
    return false;
}

/// From the stage's friend button through the day's gifts and their reward lists to the mailbox.
bool toMailbox(Driver& driver, std::string* why) {
    if (!opened(driver, tapPast(driver, "_friendBtn"), "Friend", why)) return false;
    driver.wait(0.8);
    if (!opened(driver, tapIn(driver, "_sendGiftAllBtn", "Page-Friend"), "RewardList", why)) return false;
    // The hearts' list first; the farm seeds' list, which follows it, leads to the mailbox.
    if (!closeRewards(driver)) return *why = "the hearts' list did not close", false;
    driver.wait(1);
    if (!driver.until("RewardList", 5).ok) return *why = "no farm seeds' list", false;
    driver.wait(2);
    return opened(driver, tapIn(driver, "_mailBtn", "Popup-RewardList"), "Mail", why);
}

/// Changes the account as the servers hold it, behind the client's back, as another player's act would.
void behindTheClient(Driver& driver, const std::function<void(boost::json::object&)>& change) {
    auto& servers = driver.servers();
    auto account = servers.storedAccount(servers.accountName());
    ASSERT_TRUE(account);
    change(*account);
    servers.saveAccount(servers.accountName(), *account);
}

/// Closes the refusal's popup after checking that it tells the servers' words for `code`.
void expectRefusal(Driver& driver, const std::string& code) {
    ASSERT_TRUE(driver.until("SystemPopup", 5).ok) << code << ": the refusal shows";
    driver.wait(0.8);
    EXPECT_NE(driver.tree().find(foundation::Locale::get("SERVER_" + code)), std::string::npos) << code;
    shot(driver, "others-refused-" + code);
    ASSERT_TRUE(closeErrorPopup(driver));
}

/// The refusals' own lines are the only errors expected.
void expectOnlyRefusalsLogged(Driver& driver) {
    for (auto& e : driver.unexpectedErrors())
        if (e.find("fail406") == std::string::npos) ADD_FAILURE() << "error logged: " << e;
}

/// The servers spoil what other players wrote from the first sign-in on.
DriverOptions spoilingOthers(DriverOptions options) {
    options.beforeBoot = [](sandbox::Sandbox& servers) {
        servers.configure([](sandbox::Switches& s) { s.hostileText = true; });
    };
    return options;
}

}  // namespace

TEST(OthersTextJourney, HostileNamesAndLinesNeverBreakAScreen) {
    Driver driver(spoilingOthers(veteranAtTitle()));
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    closePopups(driver);

    visit(driver, "chat", UI::Type::Chat, 2, [&](std::string* why) {
        driver.wait(25);  // a rival's line comes every 20 seconds
        return opened(driver, tapPast(driver, "_chatBtn"), "Chat", why);
    });
    visit(driver, "friends", UI::Type::Friend, 3,
          [&](std::string* why) { return opened(driver, tapPast(driver, "_friendBtn"), "Friend", why); });
    // The friends page's other lists: the requests received and sent, and the players it recommends.
    // The one the veteran asked comes with no name.
    for (auto [tab, atLeast] :
         {std::pair{"_receivedReqToggle", 1}, std::pair{"_sendReqToggle", 0}, std::pair{"_recommendToggle", 1}})
        visit(driver, std::string("friends") + tab, UI::Type::Friend, atLeast, [&, tab](std::string* why) {
            if (!opened(driver, tapPast(driver, "_friendBtn"), "Friend", why)) return false;
            driver.wait(0.8);
            auto tap = tapIn(driver, tab, "Page-Friend");
            if (!tap.ok) return *why = std::string("no tab ") + tab + ": " + tap.output, false;
            return true;
        });
    // The chat's guild channel.
    visit(driver, "chat-guild", UI::Type::Chat, 2, [&](std::string* why) {
        if (!opened(driver, tapPast(driver, "_chatBtn"), "Chat", why)) return false;
        driver.wait(0.8);
        auto tap = tapIn(driver, "_guildToggle", "Page-Chat");
        if (!tap.ok) return *why = std::string("no guild channel: ") + tap.output, false;
        return true;
    });
    visit(driver, "mail", UI::Type::Mail, 0, [&](std::string* why) { return toMailbox(driver, why); });
    visit(driver, "ranking", UI::Type::NewRanking, 5,
          [&](std::string* why) { return opened(driver, tapPast(driver, "_rankingBtn"), "NewRanking", why); });
    // Every page and tab of the rankings: the players', the contents', the guilds' and the abyss's.
    struct RankingTab {
        int page;
        const char* tab;
    };
    for (auto [page, tab] : std::initializer_list<RankingTab>{{0, "_promoteToggle"},
                                                              {0, "_stageToggle"},
                                                              {1, "_towerToggle"},
                                                              {1, "_arenaToggle"},
                                                              {1, "_levelTowerToggle"},
                                                              {1, "_wastelandToggle"},
                                                              {2, "_fameToggle"},
                                                              {2, "_bossToggle"},
                                                              {3, "_dailyToggle"},
                                                              {3, "_seasonToggle"}})
        visit(driver, "ranking-" + std::to_string(page) + tab, UI::Type::NewRanking, 3,
              [&, page = page, tab = tab](std::string* why) {
                  if (!opened(driver, tapPast(driver, "_rankingBtn"), "NewRanking", why)) return false;
                  driver.wait(1);
                  for (int k = 0; k < page; ++k) {
                      if (!tapOnScreen(driver, "NewRanking", "_rightBtn").ok) return *why = "no next page", false;
                      driver.wait(0.8);
                  }
                  auto tap = tapOnScreen(driver, "NewRanking", tab);
                  if (!tap.ok) return *why = std::string("no tab ") + tab + ": " + tap.output, false;
                  driver.wait(0.8);
                  return true;
              });
    visit(driver, "profile", UI::Type::UserInfoPopup, 1, [&](std::string* why) {
        if (!opened(driver, tapPast(driver, "_rankingBtn"), "NewRanking", why)) return false;
        driver.wait(1);
        return opened(driver, tapIn(driver, "_thisBtn", "_scroll"), "UserInfoPopup", why);
    });
    visit(driver, "event-ranking", UI::Type::PopupSesonalEventRanking, 3, [&](std::string* why) {
        if (!opened(driver, tapPast(driver, "_seasonalEventBtn"), "SesonalEvent", why)) return false;
        driver.wait(1);
        if (!opened(driver, tapOnScreen(driver, "SesonalEvent", "_rankingBtn"), "PopupSesonalEventRanking", why))
            return false;
        if (driver.until("RewardList", 3).ok) closeRewards(driver);
        return true;
    });
    visit(driver, "guild", UI::Type::GuildMain, 1, [&](std::string* why) {
        if (!opened(driver, tapPast(driver, "_guildBtn"), "GuildMain", why)) return false;
        if (driver.until("RewardList", 5).ok) closeRewards(driver);
        return true;
    });
    // The guild page's tabs of others' words: its members, its chat and its teamworks' makers.
    for (auto [tab, atLeast] : {std::pair{"toggleMember", 3}, {"toggleChat", 3}, {"toggleTeamworkBoard", 1}})
        visit(driver, std::string("guild-") + tab, UI::Type::GuildMain, atLeast, [&, tab = tab](std::string* why) {
            if (!opened(driver, tapPast(driver, "_guildBtn"), "GuildMain", why)) return false;
            if (driver.until("RewardList", 3).ok) closeRewards(driver);
            auto tap = driver.tap(tab);
            if (!tap.ok) return *why = std::string("no tab ") + tab + ": " + tap.output, false;
            return true;
        });
    visit(driver, "guild-info", UI::Type::GuildInfo, 1, [&](std::string* why) {
        if (!opened(driver, tapPast(driver, "_guildBtn"), "GuildMain", why)) return false;
        if (driver.until("RewardList", 3).ok) closeRewards(driver);
        return opened(driver, driver.tap("Page-Guild_Main/_infoBtn"), "GuildInfo", why);
    });
    auto toFarmVisits = [&](std::string* why) {
        UIManager::HideAllPopup();
        if (!opened(driver, driver.tap("_worldmapBtn"), "Worldmap", why)) return false;
        driver.wait(0.5);
        if (!opened(driver, driver.tap("tBtn_Farm/_btn"), "PageWorldmapFarm", why)) return false;
        driver.wait(1);
        return opened(driver, tapOnScreen(driver, "PageWorldmapFarm", "tBtn_FriendVistor"), "PopupFarmFriendVistor",
                      why);
    };
    visit(driver, "farm-visitors", UI::Type::PopupFarmFriendVistor, 1, toFarmVisits);
    // The farms the player visited, named by their owners.
    visit(driver, "farm-my-visits", UI::Type::PopupFarmFriendVistor, 1, [&](std::string* why) {
        if (!toFarmVisits(why)) return false;
        driver.wait(1);
        auto tap = tapOnScreen(driver, "PopupFarmFriendVistor", "Tab_2");
        if (!tap.ok) return *why = "no tab of the player's visits: " + tap.output, false;
        return true;
    });
    // A visitor's farm, from the visitor's profile: its owner's name and guild head the farm.
    visit(driver, "farm-visited", UI::Type::PageWorldmapFarm, 1, [&](std::string* why) {
        if (!toFarmVisits(why)) return false;
        driver.wait(2);
        if (!opened(driver, tapUnder(driver, "_thisBtn", "Popup-Farm_FriendVisitor", 0, 0.5), "UserInfoPopup", why))
            return false;
        driver.wait(1);
        if (!tapOnScreen(driver, "UserInfoPopup", "_visitFarmBtn").ok) return *why = "no visit button", false;
        auto page = [] { return UIManager::get<PageWorldmapFarm>(UI::Type::PageWorldmapFarm); };
        if (!waitUntil(driver, [&] { return page() && page()->isVisiting(); }, 15))
            return *why = "the visitor's farm did not open", false;
        return true;
    });
    auto toArena = [&](std::string* why) {
        UIManager::HideAllPopup();
        if (!opened(driver, driver.tap("_worldmapBtn"), "Worldmap", why)) return false;
        driver.wait(1);
        return opened(driver, driver.tap("_arena/_btn"), "Arena", why);
    };
    // The season that ended shows its champions first.
    visit(driver, "arena-champions", UI::Type::ArenaSeasonChampion, 2,
          [&](std::string* why) { return toArena(why) && opened(driver, {true, ""}, "ArenaSeasonChampion", why); });
    for (const char* tab : {"_recordToggle", "_rankingToggle"})
        visit(driver, std::string("arena") + tab, UI::Type::Arena, 1, [&](std::string* why) {
            if (!toArena(why)) return false;
            for (auto type : {UI::Type::ArenaSeasonChampion, UI::Type::ArenaSeasonReward}) UIManager::hide(type);
            driver.wait(0.5);
            auto tap = driver.tap(tab);
            if (!tap.ok) return *why = tap.output, false;
            return true;
        });
    // A shown fight against an opponent whose name carries markup: the fight's head names the opponent.
    visit(driver, "arena-fight", UI::Type::BattleInfo_Enemy, 1, [&](std::string* why) {
        if (!toArena(why)) return false;
        for (auto type : {UI::Type::ArenaSeasonChampion, UI::Type::ArenaSeasonReward}) UIManager::hide(type);
        driver.wait(0.5);
        auto markupSlot = [] {
            int slot = 0;
            for (int k = 3; k >= 1; --k)
                if (ArenaDataSet::GetTargetInfo(k).name.find('<') != std::string::npos) slot = k;
            return slot;
        };
        // The three opponents offered may all have plain names; a refresh offers three others.
        int slot = markupSlot();
        if (slot == 0 && driver.find("_refreshBtn") && tapUnder(driver, "_refreshBtn", "_seedPanel").ok) {
            driver.wait(1.5);
            slot = markupSlot();
        }
        if (slot == 0) return *why = "no opponent's name carries markup", false;
        return opened(driver, tapUnder(driver, "_battleBtn", "_seedPanel", slot - 1), "BattleInfo_Enemy", why);
    });
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The contents' own lists of other players: the raids to assist and a raid's ranking, the islands', the endless
// tower's and the rookie contest's rankings, the guild boss's page, its last season's podium and its members' battles,
// and the referral search.
TEST(OthersTextJourney, HostileNamesInTheContentsListsNeverBreakAScreen) {
    Driver driver(spoilingOthers(veteranAtTitle()));
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    closePopups(driver);
    auto toWorldmap = [&](std::string* why) {
        UIManager::HideAllPopup();
        driver.wait(0.5);
        if (!opened(driver, driver.tap("_worldmapBtn"), "Worldmap", why)) return false;
        driver.wait(1);
        return true;
    };
    auto toRaidAssist = [&](std::string* why) {
        if (!toWorldmap(why) || !opened(driver, driver.tap("_raid/_btn"), "Raid", why)) return false;
        driver.wait(1);
        return opened(driver, driver.tap("_assistBtn"), "RaidAssist", why);
    };
    visit(driver, "raid-assist", UI::Type::RaidAssist, 1, toRaidAssist);
    visit(driver, "raid-rank", UI::Type::RaidRank, 1, [&](std::string* why) {
        if (!toRaidAssist(why)) return false;
        driver.wait(1);
        if (!tapOnScreen(driver, "RaidAssist", "_thisBtn").ok) return *why = "no raid to assist", false;
        driver.wait(0.5);
        return opened(driver, tapOnScreen(driver, "RaidAssist", "_rankingBtn"), "RaidRank", why);
    });
    visit(driver, "islands-ranking", UI::Type::PageIslandRanking, 3, [&](std::string* why) {
        if (!toWorldmap(why) || !opened(driver, driver.tap("tBtn_Islands/_btn"), "PageWorldmapIsland", why))
            return false;
        driver.wait(1);
        return opened(driver, driver.tap("_rankBtn"), "PageIslandRanking", why);
    });
    visit(driver, "tower-ranking", UI::Type::TowerInfiniteRanking, 3, [&](std::string* why) {
        if (!toWorldmap(why) || !opened(driver, driver.tap("_tower/_btn"), "TowerChoice", why)) return false;
        driver.wait(0.5);
        if (!opened(driver, driver.tap("Popup-Worldmap_Choice_Tower/_thisBtn", 1), "TowerInfinite", why)) return false;
        driver.wait(1);
        if (UIManager::isActive(UI::Type::PopupMoneyInfo)) UIManager::hide(UI::Type::PopupMoneyInfo);
        driver.wait(0.5);
        return opened(driver, driver.tap("_rankingBtn"), "TowerInfiniteRanking", why);
    });
    visit(driver, "rookie-ranking", UI::Type::PageRookieKingRanking, 3, [&](std::string* why) {
        UIManager::HideAllPopup();
        if (!opened(driver, tapPast(driver, "_RookieKingBtn"), "PageRookieKingEnter", why)) return false;
        driver.wait(0.5);
        return opened(driver, tapOnScreen(driver, "PageRookieKingEnter", "_rankingBtn"), "PageRookieKingRanking", why);
    });
    auto toGuildBoss = [&](std::string* why) {
        if (!toWorldmap(why) || !opened(driver, driver.tap("_guildBoss/_btn"), "PopupWorldmapChoiceGuild", why))
            return false;
        driver.wait(0.6);
        return opened(driver, driver.tap("guildBossBtn/_thisBtn"), "GuildBoss", why);
    };
    // Last season's podium comes over the page at the first visit.
    visit(driver, "guild-boss-champions", UI::Type::GuildBossSeasonChampion, 1, [&](std::string* why) {
        return toGuildBoss(why) && opened(driver, {true, ""}, "GuildBossSeasonChampion", why);
    });
    visit(driver, "guild-boss", UI::Type::GuildBoss, 1, [&](std::string* why) {
        if (!toGuildBoss(why)) return false;
        driver.wait(1);
        UIManager::HideAllPopup();
        return true;
    });
    visit(driver, "guild-boss-members", UI::Type::GuildBossInfo, 2, [&](std::string* why) {
        if (!toGuildBoss(why)) return false;
        driver.wait(1);
        UIManager::HideAllPopup();
        driver.wait(0.5);
        if (!opened(driver, tapOnScreen(driver, "GuildBoss", "_bossInfoBtn"), "GuildBossInfo", why)) return false;
        driver.wait(1);
        auto tap = tapOnScreen(driver, "GuildBossInfo", "_guildMemberToggle");
        if (!tap.ok) return *why = "no member tab: " + tap.output, false;
        return true;
    });
    auto toReferralSearch = [&](std::string* why) {
        UIManager::HideAllPopup();
        if (!opened(driver, tapPast(driver, "_menuBtn"), "QuickMenu", why)) return false;
        driver.wait(0.5);
        if (!opened(driver, driver.tap("_recommendBtn"), "Refferal", why)) return false;
        driver.wait(0.8);
        // The field keeps what an earlier search typed.
        if (auto* field = driver.find("_searchInput"))
            if (auto* input = field->getComponent<engine::InputField>()) input->setText("");
        if (!tapIn(driver, "_searchInput", "Popup-Recommend").ok || !driver.type("ir").ok ||
            !tapIn(driver, "_searchBtn", "Popup-Recommend").ok)
            return *why = "the search could not be typed", false;
        driver.wait(1);
        return true;
    };
    // Of the two captains found, one comes with no name at all.
    visit(driver, "referral-search", UI::Type::Refferal, 1, toReferralSearch);
    // The captain named as the referrer, asked about once more.
    visit(driver, "referral-confirm", UI::Type::RefferalConfirm, 1, [&](std::string* why) {
        if (!toReferralSearch(why)) return false;
        return opened(driver, tapIn(driver, "_refferalBtn", "Popup-Recommend", 1), "RefferalConfirm", why);
    });
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Every screen that shows what other players wrote as the veteran meets it, opened the way the game opens it while
// the servers spoil those words: each shows some of them, none is read as markup or drawn with its control
// characters or reordering marks, and no text runs past its box, its panel or its button, or over another text.
// The screens that only taps reach are the visits above. In either text column, whose fonts differ.
static void everyScreenOfOthersWords(bool chinese) {
    auto options = spoilingOthers(veteranOnStage());
    options.chinese = chinese;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    markFirstVisitGuidesSeen();
    // The screen, and how many texts of others it shows at least.
    const std::pair<const char*, int> screens[] = {
        {"NewRanking", 5},
        {"PageRookieKingVanGuard", 1},
        {"PageRookieKingRanking", 5},
        {"GuildBefore", 3},
        {"Friend", 2},
        {"TowerInfiniteRanking", 5},
        {"GuildInfo", 1},
        {"GuildMemberManage", 1},
        {"PopupCashBossRanking", 3},
        {"GuildNameChange", 1},
        {"UserInfoPopup", 1},
        {"ArenaBattleInfo", 1},
        {"RaidAssist", 1},
        {"GuildBoss", 1},
        {"GuildBossMasonry", 1},
        {"GuildBossSeasonReward", 1},
        {"GuildMain", 2},
        {"GuildNoticeEdit", 1},
        {"TowerInfinite", 3},
        {"PageLevelTower", 2},  // its top three, the first with no name
        {"GuildInfoEdit", 2},
        {"PageMemoir", 1},
        {"ChatBlockList", 1},
    };
    const std::set<std::string> textFaults = {"clipped text",        "overlapping text", "text out of its button",
                                              "text past its frame", "off screen",       "no height",
                                              "badge on text"};
    ScreenAudit audit;
    for (auto& [name, atLeast] : screens) {
        SCOPED_TRACE(name);
        UIManager::HideAllPopup();
        driver.wait(0.3);
        auto open = openAsTheGameDoes(driver, name);
        ASSERT_TRUE(open.ok) << open.output;
        driver.wait(0.5);
        auto type = engine::enumTryParse<UI::Type>(name);
        ASSERT_TRUE(type);
        auto* row = UIMeta::find(*type);
        auto* root = row ? row->obj.tryGet() : nullptr;
        ASSERT_TRUE(root) << "not up";
        // A page is looked at without the popups its opening brought over it (a season's roll-back reward).
        if (row->layer == UI::Layer::Page) {
            UIManager::HideAllPopup();
            driver.wait(0.5);
        }
        for (auto& f : audit.check(root))
            if (textFaults.count(f.kind)) ADD_FAILURE() << f.kind << ": " << f.where << " " << f.detail;
        auto words = othersWords(root);
        EXPECT_GE(words.shown, atLeast) << "shows others' words";
        for (auto& f : words.faults) ADD_FAILURE() << f.kind << ": " << f.where << " " << f.detail;
        shot(driver, std::string("others-screen-") + name);
        closeAsTheGameDoes(driver, name);
    }
    driver.stop();
}

TEST(OthersTextJourney, EveryScreenOfOthersWordsShowsThemAsTypedAndInTheirBoxes) { everyScreenOfOthersWords(false); }

TEST(OthersTextJourney, EveryScreenOfOthersWordsShowsThemAsTypedAndInTheirBoxesInChinese) {
    everyScreenOfOthersWords(true);
}

// A player in no guild meets the guilds of others: the list of recommended guilds and a guild's info.
TEST(OthersTextJourney, HostileGuildsInTheListAndTheirInfo) {
    Driver driver(spoilingOthers(returningAtTitle()));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    visit(driver, "guild-list", UI::Type::GuildBefore, 2,
          [&](std::string* why) { return opened(driver, tapPast(driver, "_guildBtn"), "GuildBefore", why); });
    // Another guild's info: its name, introduction, master and members. Its name comes empty; its master's name and
    // its introduction show.
    visit(driver, "guild-other-info", UI::Type::GuildInfo, 2, [&](std::string* why) {
        if (!opened(driver, tapPast(driver, "_guildBtn"), "GuildBefore", why)) return false;
        driver.wait(1);
        return opened(driver, driver.tap("btnInfo"), "GuildInfo", why);
    });
    // The guilds a search finds by name.
    visit(driver, "guild-search", UI::Type::GuildSearch, 1, [&](std::string* why) {
        if (!opened(driver, tapPast(driver, "_guildBtn"), "GuildBefore", why)) return false;
        driver.wait(1);
        if (!opened(driver, tapOnScreen(driver, "GuildBefore", "searchBtn"), "GuildSearch", why)) return false;
        driver.wait(0.6);
        if (!tapOnScreen(driver, "GuildSearch", "_inputField").ok || !driver.type("Harbor").ok ||
            !tapOnScreen(driver, "GuildSearch", "_searchBtn").ok)
            return *why = "the search could not be typed", false;
        driver.wait(1);
        return true;
    });
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A visitor's profile leads to a farm of someone who is not a friend: the farm shows, but help there is refused
// with the servers' text, nothing is counted, and the way home to the own farm still works.
// Random taps from the guild's lobby with every other player's text spoiled: the driver looks at each spoiled text
// that shows once the screens stand still, on whatever screen the taps reach, and logs one shown wrongly (read as
// markup, a control or reordering mark drawn, out of its box, over another text, off the screen) as a fault.
TEST(OthersTextJourney, RandomTapsReachNoScreenThatShowsThemWrongly) {
    DriverOptions options;
    options.account = "veteran";
    options.seed = 7;
    options.hostileText = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto in = driver.enter("guild");
    ASSERT_TRUE(in.ok) << in.output;
    EXPECT_GT(othersWords(nullptr).shown, 0) << "the lobby shows other players' words";
    auto taps = driver.monkey(200);
    EXPECT_TRUE(taps.ok) << taps.output;
    EXPECT_TRUE(driver.home().ok);
    // What the taps asked of the guild that the servers refuse (a rename with no name) is their own line.
    expectOnlyRefusalsLogged(driver);
}

TEST(OthersThingsJourney, HelpOnAStrangersFarmIsRefusedWithAPopupAndPlayGoesOn) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    UIManager::HideAllPopup();
    ASSERT_TRUE(opened(driver, driver.tap("_worldmapBtn"), "Worldmap", &why)) << why;
    driver.wait(0.5);
    ASSERT_TRUE(opened(driver, driver.tap("tBtn_Farm/_btn"), "PageWorldmapFarm", &why)) << why;
    driver.wait(1);
    ASSERT_TRUE(
        opened(driver, tapOnScreen(driver, "PageWorldmapFarm", "tBtn_FriendVistor"), "PopupFarmFriendVistor", &why))
        << why;
    driver.wait(2);
    ASSERT_TRUE(opened(driver, tapUnder(driver, "_thisBtn", "Popup-Farm_FriendVisitor", 0, 0.5), "UserInfoPopup", &why))
        << why;
    driver.wait(1);
    auto page = [] { return UIManager::get<PageWorldmapFarm>(UI::Type::PageWorldmapFarm); };
    auto visit = tapOnScreen(driver, "UserInfoPopup", "_visitFarmBtn");
    ASSERT_TRUE(visit.ok) << visit.output;
    ASSERT_TRUE(waitUntil(driver, [&] { return page() && page()->isVisiting(); }, 15)) << "the stranger's farm opens";
    driver.wait(1);

    int growing = 0;
    for (auto& l : FarmDataSet::LandList())
        if (l && l->seed_id > 0 && PageWorldmapFarm::GetFarmlandSeedState(l.tryGet()) != 3 &&
            (growing == 0 || l->land_index < growing))
            growing = l->land_index;
    ASSERT_GT(growing, 0);
    int used = FarmDataSet::AssistDaily() ? FarmDataSet::AssistDaily()->help_water_used : 0;
    ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBtn_Farmland", growing - 1).ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBtn_water").ok);
    ASSERT_NO_FATAL_FAILURE(expectRefusal(driver, "farm_not_friend"));
    EXPECT_EQ(FarmDataSet::AssistDaily() ? FarmDataSet::AssistDaily()->help_water_used : 0, used);
    ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "Btn_homeFarm").ok);
    EXPECT_TRUE(waitUntil(
        driver, [&] { return page() && !page()->isVisiting() && page()->isActive; }, 15))
        << "the way home opens the own farm";
    EXPECT_TRUE(driver.home().ok);
    expectOnlyRefusalsLogged(driver);
}

// The master sets the guild's notice, which the page and the servers take; then the master opens the notice's
// editor again, and before the next notice goes out, a sub-master takes the guild over (as the servers allow of a
// master long away). That notice is refused with the servers' words, the guild's notice stays the one set before on
// the page, and the guild page plays on.
TEST(OthersThingsJourney, ANoticeOfAMasterNoMoreIsRefusedWithAPopupAndTheNoticeStays) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(opened(driver, tapPast(driver, "_guildBtn"), "GuildMain", &why)) << why;
    if (driver.until("RewardList", 5).ok) closeRewards(driver);
    driver.wait(1);
    ASSERT_TRUE(GuildDataSet::getGuild());
    ASSERT_TRUE(opened(driver, tapOnScreen(driver, "GuildMain", "_noticeBtn"), "GuildNoticeEdit", &why)) << why;
    driver.wait(0.6);
    const std::string notice = "muster at dawn";
    ASSERT_TRUE(tapIn(driver, "noticeInput", "Popup-Guild_OneLineNotice").ok);
    ASSERT_TRUE(driver.type(notice).ok);
    ASSERT_TRUE(tapIn(driver, "changeBtn", "Popup-Guild_OneLineNotice").ok);
    driver.wait(0.5);
    EXPECT_NE(driver.tree().find(foundation::Locale::get("GUILD.NOTICE_CHANGE_SUCCESS")), std::string::npos)
        << "the new notice is told as set";
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildNoticeEdit)) << "the editor closes once the notice is set";
    EXPECT_EQ(GuildDataSet::getGuild()->notice, notice);
    EXPECT_NE(driver.tree().find(notice), std::string::npos) << "the page shows the new notice";
    {
        auto account = driver.servers().storedAccount(driver.servers().accountName());
        ASSERT_TRUE(account);
        std::string held;
        for (auto& g : (*account)["_sandbox"].as_object()["guild_world"].as_array())
            if (g.as_object()["guild"].as_object()["id"].to_number<int64_t>() == 100)
                held = g.as_object()["guild"].as_object()["notice"].as_string().c_str();
        EXPECT_EQ(held, notice) << "the servers keep the new notice";
    }
    ASSERT_TRUE(opened(driver, tapOnScreen(driver, "GuildMain", "_noticeBtn"), "GuildNoticeEdit", &why)) << why;
    driver.wait(0.6);
    ASSERT_NO_FATAL_FAILURE(behindTheClient(driver, [](boost::json::object& account) {
        account["player_guild"].as_object()["position"] = "member";
        for (auto& g : account["_sandbox"].as_object()["guild_world"].as_array())
            if (g.as_object()["guild"].as_object()["id"].to_number<int64_t>() == 100) {
                auto& member = g.as_object()["members"].as_array().at(0).as_object();
                member["position"] = "master";
                g.as_object()["guild"].as_object()["leader_id"] = member["player_id"];
            }
    }));
    ASSERT_TRUE(tapIn(driver, "noticeInput", "Popup-Guild_OneLineNotice").ok);
    ASSERT_TRUE(driver.type("ours now").ok);
    ASSERT_TRUE(tapIn(driver, "changeBtn", "Popup-Guild_OneLineNotice").ok);
    ASSERT_NO_FATAL_FAILURE(expectRefusal(driver, "not_guild_manager"));
    EXPECT_EQ(GuildDataSet::getGuild()->notice, notice) << "the notice the servers keep";
    EXPECT_NE(driver.tree().find(notice), std::string::npos) << "the page shows the notice the servers keep";
    EXPECT_EQ(driver.tree().find(foundation::Locale::get("GUILD.NOTICE_CHANGE_SUCCESS")), std::string::npos)
        << "nothing tells the refused notice as set";
    EXPECT_TRUE(UIManager::isActive(UI::Type::GuildMain)) << "the guild page stays";
    EXPECT_TRUE(driver.home().ok);
    expectOnlyRefusalsLogged(driver);
}

// The veteran talks in the guild's chat, then is sent out of the guild elsewhere (a new master's act): the next line
// the player sends is refused with the servers' words, it joins no board, the page's lines stay those the servers
// sent, and the way home is open.
TEST(OthersThingsJourney, AGuildChatLineAfterTheGuildIsLeftIsRefusedWithAPopup) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(opened(driver, tapPast(driver, "_guildBtn"), "GuildMain", &why)) << why;
    if (driver.until("RewardList", 5).ok) closeRewards(driver);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("toggleChat").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_chatPanel/_inputField").ok);
    ASSERT_TRUE(driver.type("ships ready").ok);
    ASSERT_TRUE(driver.tap("_chatPanel/_chatBtn").ok);
    driver.wait(1);
    ASSERT_FALSE(GuildDataSet::getGuildBoardList().empty());
    ASSERT_EQ(GuildDataSet::getGuildBoardList().back()->message, "ships ready") << "a member's line goes out";
    // The chat takes a line a few seconds after the last.
    driver.wait(6);
    size_t lines = GuildDataSet::getGuildBoardList().size();
    ASSERT_NO_FATAL_FAILURE(behindTheClient(driver, [](boost::json::object& account) {
        auto& row = account["player_guild"].as_object();
        row["guild_id"] = 0;
        row["position"] = "member";
    }));
    ASSERT_TRUE(driver.tap("_chatPanel/_inputField").ok);
    ASSERT_TRUE(driver.type("still here").ok);
    ASSERT_TRUE(driver.tap("_chatPanel/_chatBtn").ok);
    ASSERT_NO_FATAL_FAILURE(expectRefusal(driver, "not_guild_member"));
    EXPECT_EQ(GuildDataSet::getGuildBoardList().size(), lines) << "no line joined the board";
    for (auto& line : GuildDataSet::getGuildBoardList())
        EXPECT_NE(line->message, "still here") << "the refused line shows as sent";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "an overlay stays up";
    EXPECT_TRUE(driver.home().ok);
    expectOnlyRefusalsLogged(driver);
}

// A gift mail runs out on the servers while the mailbox is open: opening it is refused with the servers' words, no
// detail opens, the holdings stay the servers', and the next mail is received.
TEST(OthersThingsJourney, AMailGoneFromTheMailboxIsRefusedWithAPopupAndTheHoldingsStay) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(toMailbox(driver, &why)) << why;
    driver.wait(0.5);
    auto mailTitled = [](const std::string& title) -> MailViewRef {
        for (auto& m : MailDataSet::GetMailList())
            if (m && m->title == title) return m;
        return nullptr;
    };
    auto gone = mailTitled("Welcome gift");
    ASSERT_TRUE(gone);
    ASSERT_NO_FATAL_FAILURE(behindTheClient(driver, [&](boost::json::object& account) {
        auto& box = account["_sandbox"].as_object()["mailbox"].as_array();
        box.erase(
            std::remove_if(box.begin(), box.end(),
                           [&](auto& m) { return m.as_object()["id"].template to_number<int64_t>() == gone->id; }),
            box.end());
    }));
    auto tapMail = [&](const std::string& title) {
        for (int n = 0;; ++n) {
            auto* o = driver.find("_thisBtn", n);
            if (!o) return false;
            auto* row = o->parent() ? o->parent()->getComponent<SlotMail>() : nullptr;
            if (row && row->mail() && row->mail()->title == title) return driver.tap("_thisBtn", n).ok;
        }
    };
    auto openMail = [&](const std::string& title) { return tapMail(title) && driver.until("MailInfo", 5).ok; };
    // An unread mail is read before it opens: the reading is refused.
    ASSERT_TRUE(tapMail("Welcome gift"));
    ASSERT_NO_FATAL_FAILURE(expectRefusal(driver, "not_found_mail"));
    EXPECT_FALSE(UIManager::isActive(UI::Type::MailInfo)) << "no detail of a mail the servers do not hold";
    EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "nothing told as received";
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings are the servers'";
    EXPECT_TRUE(UIManager::isActive(UI::Type::Mail)) << "the mailbox stays";
    driver.wait(0.5);
    ASSERT_TRUE(openMail("Magicite crate"));
    driver.wait(0.5);
    ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Mail_Info").ok);
    EXPECT_TRUE(driver.until("RewardList", 5).ok) << "the next mail is received";
    closeRewards(driver);
    EXPECT_TRUE(driver.home().ok);
    expectOnlyRefusalsLogged(driver);
}

// A friend request from a rival's profile, after the servers' list of sent requests has filled up elsewhere (another
// device of the same player): refused with the servers' words, the profile stays up, and nothing counts as sent.
TEST(OthersThingsJourney, AFriendRequestFromAProfileTheServersRefuseIsToldAndTheProfileStays) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(opened(driver, tapPast(driver, "_rankingBtn"), "NewRanking", &why)) << why;
    driver.wait(1);
    ASSERT_TRUE(opened(driver, tapIn(driver, "_thisBtn", "_scroll"), "UserInfoPopup", &why)) << why;
    driver.wait(1);
    auto* profile = UIManager::get<PopupUserInfo>(UI::Type::UserInfoPopup);
    ASSERT_TRUE(profile && profile->_addFriendBtn->gameObject().activeInHierarchy()) << "a stranger's profile";
    int sent = FriendDataSet::getSendReqCount();
    ASSERT_NO_FATAL_FAILURE(behindTheClient(driver, [](boost::json::object& account) {
        auto& list = account["send_friend_request"];
        if (!list.is_array()) list = boost::json::array{};
        for (int64_t i = 0; list.as_array().size() < 20; ++i)
            list.as_array().push_back(boost::json::object{{"id", 9000 + i},
                                                          {"player_id", 77000 + i},
                                                          {"requester_id", 0},
                                                          {"target_id", 77000 + i},
                                                          {"create_at", 0}});
    }));
    ASSERT_TRUE(tapOnScreen(driver, "UserInfoPopup", "_addFriendBtn").ok);
    ASSERT_NO_FATAL_FAILURE(expectRefusal(driver, "max_friend_request_send"));
    EXPECT_TRUE(UIManager::isActive(UI::Type::UserInfoPopup)) << "the profile stays";
    EXPECT_EQ(FriendDataSet::getSendReqCount(), sent) << "nothing counted as sent";
    EXPECT_EQ(driver.tree().find(foundation::Locale::get("FRIEND.SEND_REQUEST")), std::string::npos)
        << "no word of a request sent";
    EXPECT_TRUE(driver.home().ok);
    expectOnlyRefusalsLogged(driver);
}

}  // namespace others_text_journey
