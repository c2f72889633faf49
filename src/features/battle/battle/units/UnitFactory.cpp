// Which class fights for a record.
#include "features/battle/battle/heroes/HeroKits.h"
#include "features/battle/battle/heroes/HeroUnit.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/companions/battle/CombatPetDungeonStates.h"
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"
#include "features/contents/dungeons/battle/CombatWastelandStates.h"
#include "features/contents/farm/battle/FarmBossUnit.h"
#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/events/contents/battle/CombatEventDungeonStates.h"
#include "features/social/guild/battle/CombatGVGStates.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "features/stage/battle/StageMonsterUnit.h"

namespace features {

UnitRef CombatUnit::MakeCombatUnit(const CombatUnitInfo& info) {
    using T = CombatUnitType;
    switch (info.m_unitType) {
        case T::hero:
        case T::enemy_hero:
        case T::enemy_souldungeon:
        case T::enemy_promote:
            return HeroKits::Make(info.m_unitName);
        case T::player_captain:
        case T::enemy_captain:
            return UnitRef(std::make_shared<CaptainUnit>());
        case T::monster:
            return UnitRef(std::make_shared<StageMonsterUnit>());
        case T::boss:
            return UnitRef(std::make_shared<StageBossUnit>());
        case T::magicite_crystal:
            return UnitRef(std::make_shared<MagiciteCrystal>());
        case T::wasteland_boss:
            return UnitRef(std::make_shared<WastelandBossUnit>());
        case T::event_boss:
            return UnitRef(std::make_shared<EventDungeonBossUnit>());
        case T::guildraid_boss:
            return UnitRef(std::make_shared<GuildBossUnit>());
        case T::guildraid_cash_boss:
            return UnitRef(std::make_shared<GuildCashBossUnit>());
        case T::farm_boss:
            return UnitRef(std::make_shared<FarmBossUnit>());
        case T::tower_infinite_boss:
            return UnitRef(std::make_shared<TowerInfiniteBossUnit>());
        case T::pet_dungeon_boss:
            return UnitRef(std::make_shared<PetDungeonBossUnit>());
        // The guild war's floor boss is a kind of the war's own: its fight is shaped by the war, whose boss never
        // falls but climbs a level each time the damage covers its health, grown by the war's own attack and health
        // factors. No other content's boss climbs on those factors, so it has a kind and a class of its own.
        case T::gvg_boss:
            return UnitRef(std::make_shared<GVGBossUnit>());
        // A record of no known kind fights as a stage monster: a bare unit never reports its fall, so a side
        // holding one could never be beaten and the battle would not end.
        default:
            return UnitRef(std::make_shared<StageMonsterUnit>());
    }
}

}  // namespace features
