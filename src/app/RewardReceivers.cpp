/*
 * Ties each kind of reward to the code that stores it. A receiver is given the reward line and its
 * JSON bean, and passes the bean on to the data set or feature class that owns the state. Several
 * targets share one receiver when their lines carry the same record, so a ticket is stored by
 * renewing the record it belongs to and not by adding the line's amount. Of the functions written
 * here only the timed ad removal uses the line itself. The table is handed to ResultItem target by
 * target, and this has to happen before the first reward line is applied.
 */
#include "app/RewardReceivers.h"

#include <utility>
#include <vector>

#include "features/captain/logic/CaptainRewards.h"
#include "features/companions/logic/CompanionRewards.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/framework/logic/EventRewards.h"
#include "features/gear/logic/GearRewards.h"
#include "features/heroes/logic/HeroRewards.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/player/logic/PlayerRewards.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/core/ResultItem.h"

namespace app {

using features::CaptainRewards;
using features::CompanionRewards;
using features::EventRewards;
using features::GearRewards;
using features::HeroRewards;
using features::PlayerRewards;
using foundation::ResultItem;
using T = foundation::ResultItemTarget;

namespace {

// The change messages of these lines follow from the lines' own rules, once each, after their receivers.

/// Both mine tickets come with the whole mine state.
void mineTicket(ResultItem&, const engine::Json& bean) { features::MagiciteMineDataSet::SetPlayerMagiciteMine(bean); }

/// An infinite-tower ticket or star line carries the infinite tower's new state.
void towerInfinite(ResultItem&, const engine::Json& bean) { features::TowerDataSet::setPlayerTowerInfinite(bean); }

// The bean is taken as the arena record and stored in place of counting tickets. Login goes
// through setSignInPlayerArena, so anything special to signing in does not belong in this path.
void arenaTicket(ResultItem&, const engine::Json& bean) { features::ArenaDataSet::setPlayerArena(bean); }
// Summoning stones are part of the raid record, so the line renews it through the same setter that
// login uses for player_raid.
void summonStone(ResultItem&, const engine::Json& bean) { features::RaidDataSet::SetPlayerRaid(bean); }

/// The coast's shovels, gun charges and coins come with the whole coast record.
void coast(ResultItem&, const engine::Json& bean) { features::StarryCoastDataSet::SetPlayer(bean); }

// Serves all the islands currencies with one rule: the keys in the bean say what changes, so
// neither the target nor the line's amount is needed here.
void islandsWallet(ResultItem&, const engine::Json& bean) {
    // A line without an object as its bean leaves the wallet untouched, and the lookup of the
    // nested key below is reached only with an object.
    if (!bean.isObject()) return;
    features::IslandsDataSet::MergeWallet(bean);
    // The nested wallet goes last, so it has the final word where both levels name one currency.
    // If the bean holds 5 for a currency and its nested wallet holds 7, the wallet is merged with
    // 5 and then with 7. A bean without a nested wallet is merged once.
    if (bean["player_islands_wallet"].isObject()) features::IslandsDataSet::MergeWallet(bean["player_islands_wallet"]);
}

void universalCollection(ResultItem&, const engine::Json& bean) {
    // The bean is passed on as it is, whatever its shape; unlike the islands wallet there is no
    // check here, so ApplyMainPatch is the place that judges it.
    features::UniversalCollectionDataSet::ApplyMainPatch(bean);
}

}  // namespace

// Fills a local table of target and receiver and registers it in one loop at the end. A new target
// needs just one row: name an existing receiver if its bean carries the same record, or add a
// small function above if not. Keep a target to a single row, since a second one would register it
// again. Calling this function again only repeats the same registrations.
void installRewardReceivers() {
    // One row a target, in the order of the targets. Rows of features still to come are marked where they belong.
    const std::vector<std::pair<T, ResultItem::Receiver>> rows{
        {T::Cash, PlayerRewards::cash},
        {T::Mana, PlayerRewards::mana},
        {T::Tag, PlayerRewards::tag},
        {T::TagLimit, PlayerRewards::tagLimit},
        {T::BlackCash, PlayerRewards::resources},
        {T::AbyssStone, PlayerRewards::resources},
        {T::PurchaseToken, PlayerRewards::resources},
        {T::HeroSoul, HeroRewards::heroSoul},
        {T::Magicite, PlayerRewards::resources},
        {T::AwakenStone, PlayerRewards::resources},
        {T::PureSoul, PlayerRewards::resources},
        {T::MutateAwakenStone, PlayerRewards::resources},
        {T::Essence, PlayerRewards::essence},
        {T::PowerStar, PlayerRewards::resources},
        {T::Metal, PlayerRewards::metal},
        {T::FriendPoint, PlayerRewards::resources},
        {T::FlyTicket,
         [](ResultItem&, const engine::Json& bean) { features::FlyIslandDataSet::SetPlayerFlyIsland(bean); }},
        {T::FireMaterial, PlayerRewards::resources},
        {T::WaterMaterial, PlayerRewards::resources},
        {T::EarthMaterial, PlayerRewards::resources},
        {T::WindMaterial, PlayerRewards::resources},
        {T::ChaosMaterial, PlayerRewards::resources},
        {T::Cube, PlayerRewards::resources},
        {T::EquipmentOrb, PlayerRewards::resources},
        {T::GuildCoin, PlayerRewards::resources},
        {T::ArenaTicket, arenaTicket},
        {T::HonorCoin, PlayerRewards::resources},
        {T::PetDungeonTicket, CompanionRewards::petDungeon},
        {T::PetCrystal, CompanionRewards::petDungeon},
        {T::TowerInfiniteTicket, towerInfinite},
        {T::TowerInfiniteStar, towerInfinite},
        {T::SummonStone, summonStone},
        {T::RaidPoint, PlayerRewards::resources},
        {T::GachaTicket, PlayerRewards::resources},
        {T::CaptainEquipment, CaptainRewards::equipment},
        {T::CaptainSkin, CaptainRewards::skin},
        {T::CaptainHair, CaptainRewards::hair},
        {T::CaptainColor, CaptainRewards::color},
        {T::CaptainFace, CaptainRewards::face},
        {T::Core, PlayerRewards::resources},
        {T::Mileage, PlayerRewards::resources},
        {T::IdleReward2H,
         [](ResultItem&, const engine::Json& bean) { features::IdleRewardDataSet::SetPlayerIdleRewardBase(bean); }},
        {T::PlayerBuffSet, PlayerRewards::buffSet},
        {T::HolidayEventToken, EventRewards::holiday},
        {T::GVGEventToken, [](ResultItem&, const engine::Json& bean) { features::GVGDataSet::SetPlayerGVG(bean); }},
        {T::GVGEventEntry, [](ResultItem&, const engine::Json& bean) { features::GVGDataSet::SetPlayerGVG(bean); }},
        {T::CoastShovel, coast},
        {T::CoastGun, coast},
        {T::CoastCoin, coast},
        {T::MineTicket, mineTicket},
        {T::MineSweepBonusTicket, mineTicket},
        {T::SeasonalEventToken, EventRewards::seasonal},
        {T::SeasonalEventMiniGameTicket, EventRewards::seasonalTicket},
        {T::DungeonEventTokenA, EventRewards::dungeon},
        {T::DungeonEventMiniGameTicket, EventRewards::dungeonTicket},
        {T::DungeonEventTicket, EventRewards::dungeon},
        {T::DungeonEventTokenB, EventRewards::dungeon},
        {T::ShortEventToken, EventRewards::shortEvent},
        {T::ShortEventMiniGameTicket, EventRewards::shortEvent},
        {T::ComponentBox,
         [](ResultItem&, const engine::Json& bean) { features::CorvaneComponentDataSet::SetPlayerComponent(bean); }},
        {T::CorvaneComponentMetal, PlayerRewards::resources},
        {T::AwakenOrb, PlayerRewards::resources},
        {T::AbyssRune,
         [](ResultItem&, const engine::Json& bean) {
             // The runes are turned into a typed bean before they are stored, while the ticket in
             // the next row passes its JSON on directly. Anything but an object skips the
             // conversion, so the stored runes stay as they were.
             if (bean.isObject())
                 features::AbyssDungeonDataSet::SetPlayerAbyssRune(
                     foundation::Bean::makeBean<features::PlayerAbyssRune>(bean));
         }},
        {T::AbyssTicket,
         [](ResultItem&, const engine::Json& bean) { features::AbyssDungeonDataSet::SetPlayerAbyss(bean); }},
        // A collection line's bean is the collection's new state.
        {T::UniversePoints, universalCollection},
        {T::CollectionValue, universalCollection},
        {T::CollectorExperience, universalCollection},
        // An islands currency line patches the islands wallet with its bean, then with the bean's nested wallet.
        {T::IslHealPill, islandsWallet},
        {T::IslUndyingItem, islandsWallet},
        {T::IslLgCoin, islandsWallet},
        {T::IslRarePowerStar, islandsWallet},
        {T::IslShell, islandsWallet},
        {T::IslMeteorStone, islandsWallet},
        {T::IslConcCrystal, islandsWallet},
        {T::IslOccupyPoint, islandsWallet},
        {T::IslPearlOrb, islandsWallet},
        {T::IslTicket, islandsWallet},
        {T::MagiciteEssence,
         [](ResultItem&, const engine::Json& bean) { features::LevelTowerDataSet::MergePlayerDaily(bean); }},
        {T::AfkCore,
         [](ResultItem&, const engine::Json& bean) { features::LevelTowerDataSet::MergePlayerLevelTower(bean); }},
        {T::LevelEssence,
         [](ResultItem&, const engine::Json& bean) { features::LevelTowerDataSet::MergePlayerLevelTower(bean); }},
        // A season pass score or experience line carries the pass's new state; its reward id is the pass.
        {T::PassSeasonScore,
         [](ResultItem&, const engine::Json& bean) { features::PassDataSet::SetPlayerPassSeason(bean); }},
        {T::PassSeasonExp,
         [](ResultItem&, const engine::Json& bean) { features::PassDataSet::SetPlayerPassSeason(bean); }},
        {T::SkinTicket, PlayerRewards::resources},
        {T::RelationshipExp, PlayerRewards::resources},
        // The ad remover carries the player's whole ad state; a timed removal carries its period, which extends
        // the removal by as many periods as the line's amount and names the line.
        {T::AdsRemove, [](ResultItem&, const engine::Json& bean) { features::AdvContentsDataSet::SetPlayerAdv(bean); }},
        {T::AdvRemovePeriod,
         [](ResultItem& line, const engine::Json& bean) {
             // Without a bean there is no period to count with, so neither the line nor the
             // removal is changed.
             if (!bean.isObject()) return;
             auto period = foundation::Bean::makeBean<features::AdvRemovePeriodModel>(bean);
             // The line is taken by reference, so this change reaches the caller: whatever reads
             // the line after the receiver sees the period's id as its reward. That is why the
             // parameter is named here and left unnamed in the other receivers of this table.
             line.reward_id = period->id;
             // One call covers the whole amount. A line with an amount of 3 extends the removal by
             // three of the bean's periods, with no loop needed here.
             features::AdvContentsDataSet::CalcRemoveAdv(*period, line.amount);
         }},
        {T::Hero, HeroRewards::hero},
        {T::HeroSkin, HeroRewards::heroSkin},
        {T::Corvane,
         [](ResultItem&, const engine::Json& bean) {
             // Only the id is taken from the bean, and the new one is added to those already held,
             // whereas login sets the whole state from the corvane key. An object without an id is
             // passed on as 0; a bean that is no object adds nothing.
             if (bean.isObject()) features::CorvaneDataSet::AddCorvane(foundation::Bean::GetJsonInt(bean, "id", 0));
         }},
        {T::Familiar, CompanionRewards::familiar},
        {T::FamiliarSoul, CompanionRewards::familiarSoul},
        {T::FamiliarMagicite, PlayerRewards::resources},
        {T::Equipment, GearRewards::equipment},
    };
    // Each row is registered on its own, so the order of distinct targets has no effect on the
    // result and serves the reader. A target without a row is left here as it was.
    for (const auto& [target, receiver] : rows) ResultItem::setReceiver(target, receiver);
}

}  // namespace app
