// Every feature of the stand-in servers, in the order they are installed. A feature adds its actions, tables and
// its share of the sample accounts in its own folder and gets one line here.
#include "server/Server.h"

namespace sandbox {

// Builds a server's full set of features by passing one Server object through a fixed chain of
// install functions. The functions are only declared here and are defined in the features' own
// sources, so this code needs no header from any of them. Each one registers what it has on the
// shared server, as installAbyss does with its table, sample, wallet kinds, request handlers and
// new-day hook. Nothing is returned, so the server itself carries all the results. The order of
// the declarations has no effect, while the order of the calls in installFeatures is the order of
// installation.
void installStartup(Server& server);
void installPlayer(Server& server);
void installContents(Server& server);
void installStory(Server& server);
void installMemoir(Server& server);
void installBattle(Server& server);
void installStage(Server& server);
void installHeroes(Server& server);
void installParty(Server& server);
void installIdleReward(Server& server);
void installCaptain(Server& server);
void installEvents(Server& server);
void installRewards(Server& server);
void installCorvane(Server& server);
void installShop(Server& server);
void installGear(Server& server);
void installMissionActions(Server& server);
void installPassActions(Server& server);
void installPeriodMissionActions(Server& server);

// These prototypes must match the definitions exactly. A different parameter list would declare
// another overload, and the mistake would show only when linking.
void installCompanions(Server& server);
void installGuild(Server& server);
void installGuildBoss(Server& server);
void installAbyss(Server& server);
void installDungeons(Server& server);
void installTowers(Server& server);
void installIslands(Server& server);
void installFarm(Server& server);
void installAccount(Server& server);
void installMail(Server& server);
void installFriends(Server& server);
void installReferral(Server& server);
void installCommunityFollow(Server& server);
void installChat(Server& server);
void installPlatform(Server& server);
void installRanking(Server& server);
void installGiftShop(Server& server);
void installRookieKing(Server& server);
void installBingo(Server& server);
void installAdvContents(Server& server);
void installAttendance(Server& server);
void installArena(Server& server);
void installRaid(Server& server);
void installRelics(Server& server);
void installStarryCoast(Server& server);
void installCollections(Server& server);
void installUniversalCollection(Server& server);
void installOthersText(Server& server);

// A new feature needs both a declaration above and a call in this body, placed before
// installOthersText. A declaration alone compiles without complaint and installs nothing.
void installFeatures(Server& server) {
    installStartup(server);
    installPlayer(server);
    installContents(server);
    installStory(server);
    installMemoir(server);
    installBattle(server);
    installStage(server);
    installHeroes(server);
    installParty(server);
    installIdleReward(server);
    installCaptain(server);
    installEvents(server);
    installRewards(server);
    installCompanions(server);
    installGuild(server);
    installGuildBoss(server);
    // installAbyss calls two more installers of its own, for its missions and its altar, so those
    // need no line here.
    installAbyss(server);
    installDungeons(server);
    installTowers(server);
    installIslands(server);
    installFarm(server);
    installCorvane(server);
    installShop(server);
    installGiftShop(server);
    installRookieKing(server);
    installBingo(server);
    installAdvContents(server);
    installAttendance(server);
    installGear(server);
    installPlatform(server);
    installMissionActions(server);
    installPassActions(server);
    installPeriodMissionActions(server);
    installAccount(server);
    installMail(server);
    installFriends(server);
    installReferral(server);
    installCommunityFollow(server);
    installRanking(server);
    installArena(server);
    installRaid(server);
    installRelics(server);
    installStarryCoast(server);
    installCollections(server);
    installUniversalCollection(server);
    installChat(server);
    // Last: it rewrites what the others wrote in the reply every action above made.
    installOthersText(server);
}

}  // namespace sandbox
