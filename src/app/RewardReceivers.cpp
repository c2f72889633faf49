#include "app/RewardReceivers.h"

#include <utility>
#include <vector>

#include "features/captain/logic/CaptainRewards.h"
#include "features/companions/logic/CompanionRewards.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/events/framework/logic/EventRewards.h"
#include "features/gear/logic/GearRewards.h"
#include "features/heroes/logic/HeroRewards.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/player/logic/PlayerRewards.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/core/MM.h"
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

void installRewardReceivers() {
    // One row a target, in the order of the targets. Rows of features still to come are marked where they belong.
    const std::vector<std::pair<T, ResultItem::Receiver>> rows{
        {T::Cash, PlayerRewards::cash},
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
        // TODO(dungeons): FlyTicket stores the fly-island state.
        {T::FireMaterial, PlayerRewards::resources},
        {T::WaterMaterial, PlayerRewards::resources},
        {T::EarthMaterial, PlayerRewards::resources},
        {T::WindMaterial, PlayerRewards::resources},
        {T::ChaosMaterial, PlayerRewards::resources},
        {T::Cube, PlayerRewards::resources},
        {T::EquipmentOrb, PlayerRewards::resources},
        {T::GuildCoin, PlayerRewards::resources},
        // TODO(arena): ArenaTicket stores the arena state.
        {T::HonorCoin, PlayerRewards::resources},
        {T::PetDungeonTicket, CompanionRewards::petDungeon},
        {T::PetCrystal, CompanionRewards::petDungeon},
        // TODO(towers): TowerInfiniteTicket and TowerInfiniteStar store the infinite tower state.
        // TODO(raid): SummonStone stores the raid state.
        {T::RaidPoint, PlayerRewards::resources},
        {T::GachaTicket, PlayerRewards::resources},
        {T::CaptainEquipment, CaptainRewards::equipment},
        {T::CaptainSkin, CaptainRewards::skin},
        {T::CaptainSkinColorStone, CaptainRewards::colorStone},
        {T::CaptainSkinColor, CaptainRewards::skinColor},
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
        // TODO(starry-coast): CoastShovel, CoastGun, CoastCoin. TODO(dungeons): MineTicket, MineSweepBonusTicket.
        {T::SeasonalEventToken, EventRewards::seasonal},
        {T::SeasonalEventMiniGameTicket, EventRewards::seasonalTicket},
        {T::DungeonEventTokenA, EventRewards::dungeon},
        {T::DungeonEventMiniGameTicket, EventRewards::dungeonTicket},
        {T::DungeonEventTicket, EventRewards::dungeon},
        {T::DungeonEventTokenB, EventRewards::dungeon},
        {T::ShortEventToken, EventRewards::shortEvent},
        {T::ShortEventMiniGameTicket, EventRewards::shortEvent},
        {T::ComponentBox,
         [](ResultItem&, const engine::Json& bean) {
             features::CorvaneComponentDataSet::SetPlayerComponent(bean);
             foundation::MM::pub(foundation::MMKey::CorvaneComponentBoxChange);
         }},
        {T::CorvaneComponentMetal, PlayerRewards::resources},
        {T::AwakenOrb, PlayerRewards::resources},
        // TODO(abyss): AbyssRune. TODO(islands): the islands wallet targets.
        // TODO(collections): UniversePoints, CollectionValue, CollectorExperience.
        // TODO(towers): MagiciteEssence, AfkCore, LevelEssence.
        // A season pass score or experience line carries the pass's new state; its reward id is the pass.
        {T::PassSeasonScore,
         [](ResultItem&, const engine::Json& bean) { features::PassDataSet::SetPlayerPassSeason(bean); }},
        {T::PassSeasonExp,
         [](ResultItem&, const engine::Json& bean) { features::PassDataSet::SetPlayerPassSeason(bean); }},
        {T::SkinTicket, PlayerRewards::resources},
        {T::RelationshipExp, PlayerRewards::resources},
        // TODO(daily): AdsRemove and AdvRemovePeriod.
        {T::Hero, HeroRewards::hero},
        {T::HeroSkin, HeroRewards::heroSkin},
        {T::Corvane,
         [](ResultItem&, const engine::Json& bean) {
             if (bean.isObject()) features::CorvaneDataSet::AddCorvane(foundation::Bean::GetJsonInt(bean, "id", 0));
         }},
        {T::Familiar, CompanionRewards::familiar},
        {T::FamiliarSoul, CompanionRewards::familiarSoul},
        {T::FamiliarMagicite, PlayerRewards::resources},
        {T::Equipment, GearRewards::equipment},
    };
    for (const auto& [target, receiver] : rows) ResultItem::setReceiver(target, receiver);
}

}  // namespace app
