/*
 * Fills the login's table of readers: under the name of each server table goes a small function
 * that passes the table's JSON on to the data set that keeps it. Nothing is read here; the
 * functions run later, when a login hands the tables over. Game::boot calls this on every start,
 * before the start flow and the features are installed. The functions capture nothing, so they
 * hold no state of the start that made them, and what they change is reached through the static
 * functions of the data sets.
 */
#include "app/StartupTables.h"

#include "features/battle/data/SkillDataSet.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/platform/sdk/AmbriskDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/rewards/data/RandomItemTables.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/shop/data/PrivilegeDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/referral/data/RefferalDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/startup/logic/StartFlowLogin.h"

namespace app {

// Every static table of the game server, in the order the login hands them over, with the data set that reads it.
// A table whose data set is not built yet is accepted and left unread, so that a later login still caches it.
void installModelInitializers() {
    // This has to stay a reference: a copy would be filled and dropped at the end of the function,
    // and the login would see none of it.
    auto& t = startup::StartFlowLogin::modelInitializer();
    // The table outlives a start, so a second start in the same process begins from an empty one
    // instead of setting names on top of the entries left by the first.
    t.clear();
    using J = const engine::Json&;
    using features::PlayerDataSet;
    // The first argument is the name the table is found by: the JSON handed over as "player" ends
    // in PlayerDataSet. The compiler cannot check these strings, so a misspelt one still builds
    // and leaves its data set without a table. Game::shutdown resets this data set, so a later
    // start depends on its own login to fill it.
    t.set("player", [](J j) { PlayerDataSet::initModel(j); });
    t.set("hero", [](J j) { features::HeroDataSet::initModel(j); });
    t.set("guild", [](J j) { features::GuildDataSet::initModel(j); });
    // The stage tables read no skill row as they load (a boss's group effects are looked up when asked for), so
    // the stages keep their place before the skills.
    t.set("stage", [](J j) { features::StageDataSet::initModel(j); });
    // On a first login the skills are still empty while the stages load. A stage reader changed to
    // look up a skill as it loads would find nothing, and these two lines would have to change
    // places.
    t.set("skill", [](J j) { features::SkillDataSet::initModel(j); });
    t.set("gacha", [](J j) { features::GachaDataSet::initModel(j); });
    t.set("arena", [](J j) { features::ArenaDataSet::initModel(j); });
    t.set("tower", [](J j) { features::TowerDataSet::initModel(j); });
    t.set("level_tower", [](J j) { features::LevelTowerDataSet::initModel(j); });
    // Some data sets declare their reader as initModel and others as InitModel. C++ tells the two
    // apart, so a new line has to follow the spelling of its own class.
    t.set("party", [](J j) { features::PartyDataSet::InitModel(j); });
    t.set("corvane", [](J j) { features::CorvaneDataSet::initModel(j); });
    t.set("facility", [](J j) { features::FacilityDataSet::InitModel(j); });
    // This is the data set of the features that sits beside the corvane and facility ones; it has
    // nothing to do with the engine namespace that Json comes from.
    t.set("engine", [](J j) { features::EngineDataSet::InitModel(j); });
    t.set("familiar", [](J j) { features::FamiliarDataSet::initModel(j); });
    t.set("laboratory", [](J j) { features::LaboratoryDataSet::initModel(j); });
    // No header of this name is included above: the class comes in through one of the others, so
    // removing an include that looks unused can break this line.
    t.set("training", [](J j) { features::TrainingDataSet::initModel(j); });
    t.set("captain", [](J j) { features::CaptainDataSet::initModel(j); });
    t.set("equipment", [](J j) { features::EquipmentDataSet::initModel(j); });
    t.set("alchemy", [](J j) { features::AlchemyDataSet::InitModel(j); });
    t.set("fly_island", [](J j) { features::FlyIslandDataSet::initModel(j); });
    t.set("collection", [](J j) { features::CollectionDataSet::initModel(j); });
    // Game::shutdown resets the contents as well, so whatever that reset drops stays gone until a
    // login runs this reader again.
    t.set("contents", [](J j) { features::ContentsDataSet::initModel(j); });
    t.set("soul_dungeon", [](J j) { features::SoulDungeonDataSet::initModel(j); });
    t.set("mission", [](J j) { features::MissionDataSet::InitModel(j); });
    t.set("raid", [](J j) { features::RaidDataSet::InitModel(j); });
    t.set("friend", [](J j) { features::FriendDataSet::initModel(j); });
    t.set("carrying_effect", [](J j) { features::CarryingEffectDataSet::initModel(j); });
    t.set("shop", [](J j) { features::ShopDataSet::InitModel(j); });
    t.set("pick_item", [](J j) { features::PickItemDataSet::InitModel(j); });
    t.set("random_item", [](J j) { features::RandomItemDataSet::InitModel(j); });
    t.set("attendance", [](J j) { features::AttendanceDataSet::InitModel(j); });
    t.set("idle_reward", [](J j) { features::IdleRewardDataSet::InitModel(j); });
    t.set("period_mission", [](J j) { features::PeriodMissionDataSet::InitModel(j); });
    t.set("pass", [](J j) { features::PassDataSet::InitModel(j); });
    // The key is spelt as the data set spells it. Changing the spelling here alone would put the
    // reader under another name than before, with no error from the compiler.
    t.set("refferal", [](J j) { features::RefferalDataSet::InitModel(j); });
    t.set("wasteland", [](J j) { features::WastelandDataSet::InitModel(j); });
    t.set("adv_contents", [](J j) { features::AdvContentsDataSet::InitModel(j); });
    t.set("holiday_event", [](J j) { features::HolidayEventDataSet::InitModel(j); });
    t.set("event", [](J j) { features::EventDataSet::InitModel(j); });
    t.set("starry_coast", [](J j) { features::StarryCoastDataSet::InitModel(j); });
    t.set("relic", [](J j) { features::RelicDataSet::InitModel(j); });
    t.set("guild_boss", [](J j) { features::GuildBossDataSet::InitModel(j); });
    t.set("guild_cash_boss", [](J j) { features::GuildCashBossDataSet::InitModel(j); });
    t.set("guild_mission", [](J j) { features::GuildMissionDataSet::InitModel(j); });
    // A sign-in starts the war from its tables alone: the last session's records go with it.
    t.set("gvg", [](J j) {
        // The order matters: the clear drops what an earlier sign-in left, and the reader then
        // fills the empty data set. The other way round, the clear would run over the tables just
        // read. It happens at each hand-over of this table, so it also covers a second sign-in
        // within one start.
        features::GVGDataSet::clear();
        features::GVGDataSet::InitModel(j);
    });
    t.set("abyss_dungeon", [](J j) { features::AbyssDungeonDataSet::initModel(j); });
    t.set("magicite_mine", [](J j) { features::MagiciteMineDataSet::InitModel(j); });
    t.set("chat", [](J j) { features::ChatDataSet::InitModel(j); });
    t.set("emblem", [](J j) { features::EmblemDataSet::InitModel(j); });
    t.set("bingo", [](J j) { features::BingoDataSet::InitModel(j); });
    // Game::shutdown clears this data set because it also holds the player's pending draws.
    t.set("corvane_component", [](J j) { features::CorvaneComponentDataSet::InitModel(j); });
    t.set("version_hot_news", [](J j) { features::VersionHotNewsDataSet::InitModel(j); });
    t.set("pet", [](J j) { features::PetDataSet::InitModel(j); });
    t.set("farm", [](J j) { features::FarmDataSet::InitModel(j); });
    // This reader lives in the platform namespace, while the others here belong to features.
    t.set("ambrisk", [](J json) { platform::AmbriskDataSet::InitModel(json); });
    t.set("privilege", [](J j) { features::PrivilegeDataSet::initModel(j); });
    // The gift shop is emptied at shutdown too, so that its page has no tables to ask the servers
    // with before the next login has run this line.
    t.set("gift_shop", [](J j) { features::GiftShopDataSet::InitModel(j); });
    t.set("universal_collection", [](J j) { features::UniversalCollectionDataSet::InitModel(j); });
    // Cleared at shutdown like the gift shop, together with the tab the player last opened.
    t.set("rookie_king", [](J j) { features::RookieKingDataSet::initModel(j); });
    t.set("islands", [](J j) { features::IslandsDataSet::InitModel(j); });
    // A new table goes where the login's order puts it, not simply at the end: a reader that looks
    // into another data set as it loads can count only on the lines above its own.
    t.set("money_spent", [](J j) { features::MoneySpentDataSet::InitModel(j); });
}

}  // namespace app
