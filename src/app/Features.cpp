/*
 * Brings the features into the program by walking a fixed table of plain function pointers from
 * top to bottom and calling each one once. The entries take nothing and return nothing, so the
 * position in the table is the one way stated here for a feature to rely on another. Game::boot
 * makes the call after the engine, the preference store and the readers of the server's tables are
 * set up, and before it loads the start scene, so every installer has returned by the time that
 * scene loads.
 */
#include "app/Features.h"

#include "features/captain/CaptainInstall.h"
#include "features/companions/CompanionsInstall.h"
#include "features/contents/abyss/AbyssInstall.h"
#include "features/contents/dungeons/DungeonsInstall.h"
#include "features/contents/farm/FarmInstall.h"
#include "features/contents/islands/IslandsInstall.h"
#include "features/contents/starry_coast/StarryCoastInstall.h"
#include "features/contents/towers/TowersInstall.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/events/campaigns/CampaignsInstall.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/daily/DailyInstall.h"
#include "features/events/framework/EventsInstall.h"
#include "features/gear/GearInstall.h"
#include "features/heroes/HeroesInstall.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/platform/PlatformInstall.h"
#include "features/platform/options/OptionsInstall.h"
#include "features/player/PlayerFeature.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "features/social/CommunityInstall.h"
#include "features/social/arena/ArenaInstall.h"
#include "features/social/collections/CollectionsInstall.h"
#include "features/social/collections/universal/UniversalCollectionInstall.h"
#include "features/social/guild/GuildInstall.h"
#include "features/social/guild_boss/GuildBossInstall.h"
#include "features/social/raid/RaidInstall.h"
#include "features/social/ranking/RankingInstall.h"
#include "features/stage/StageInstall.h"
#include "features/story/StoryInstall.h"
#include "foundation/ui/UIInstall.h"

namespace app {
namespace {
using Install = void (*)();

// One feature a line. The screen framework comes first: features build on its popups and widgets.
// clang-format off
constexpr Install kFeatures[] = {
    &ui::install,
    &home::install,
    &features::installPlayer,
    &features::installHeroes,
    &features::installCaptain,
    &stage::install,
    &features::installEvents,
    &features::installStory,
    &features::installRewards,
    &features::installShop,
    &features::installCampaigns,
    &features::installDaily,
    &features::installCompanions,
    &features::installAbyss,
    &features::installTowers,
    &features::installIslands,
    &features::installMissions,
    &features::installCorvane,
    &features::installGear,
    &features::installDungeons,
    &features::installFarm,
    &features::installCommunity,
    &features::installGuild,
    &features::installGuildBoss,
    &platform::installOptions,
    &platform::install,
    &features::installRanking,
    &features::installArena,
    &features::installRaid,
    &features::installStarryCoast,
    &features::installCollections,
    &features::installUniversalCollection,
    &features::installEventContents,
};
// clang-format on
}  // namespace

// A process may start the game, shut it down and start it again, and each boot runs the whole
// table, so an installer cannot count on being called only once. A new feature needs its header
// above and a line in the table below whatever it builds on.
void installFeatures() {
    // There is no result to look at: an installer that throws ends the loop, and the entries after
    // it are not installed.
    for (Install install : kFeatures) install();
}

}  // namespace app
