#pragma once
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/gear/data/EquipmentTables.h"

namespace features {

class Hero;
struct HeroModel;
struct TestUnitData;

/// The records of heroes: the hero screens' context record, table-made heroes (enemy heroes and the promotion and
/// awakening previews) and the player's own heroes as a party brings them into battle.
class HeroRecords {
public:
    /// The row's raw values, with no bonus: it only tells the hero's stat assembly the unit type, level and
    /// captain grade.
    static UnitInfoRef Context(const HeroModel& row, int level, int grade, int awake, int skin, int captainGrade);
    /// The context record of an owned hero at a level: its row, grade, awakening and worn skin, and the grade of
    /// the player's captain. The hero's stats and the screens' breakdowns are computed for it.
    static UnitInfoRef Context(const Hero& hero, int level);
    /// A hero made from its row alone: grade, awakening and level factors and its reveal base share, nothing of an
    /// account.
    static UnitInfoRef FromRow(const HeroModel& row, CombatUnitType type, int grade, int level, int awake, int cellIdx,
                               bool islandsBattleStat);
    /// A hero written as numbers (the captain's awakening trials' enemies) wearing the hero's own equipment of one
    /// tier and rarity: the row's stats with level, grade, awakening and reveal terms and that equipment, nothing of
    /// an account. A tier of 0 or less wears nothing. Null, with a warning, when the hero has no row.
    static UnitInfoRef FromTestData(const TestUnitData& data, int equipTier, EquipRarity equipRarity, int cellIdx);
    /// A hero of a party with every bonus of its owner. The hero's equipment caches are refreshed first.
    static UnitInfoRef PlayerHero(Hero& hero, int level, int captainGrade, CombatUnitType type, int cellIdx,
                                  bool islandsBattleStat);
    /// A hero written as numbers that fights as a hero of its own (a developer test player's): a hero made from
    /// the numbers wears gear of the record's three tiers, at the arena's level rule. Null, with a warning, when
    /// the hero has no row.
    static UnitInfoRef FromTestHero(const TestUnitData& data, int captainGrade, int cellIdx);
    // The enemy heroes of the captain's promotion trials are row records and those of its awakening trials are
    // heroes written as numbers; the captain's own records are made with the captain's battle data.

    /// The grade of the player's captain, which some bonuses of the player's heroes depend on.
    static int PlayerCaptainGrade();
    /// The skill of a hero row at an awakening: the plain form below awakening 1, the awakened one from it.
    static engine::Ref<CombatSkillModel> SkillFor(const HeroModel& row, int awake);
    /// The relic type of the hero's reveal row, as the unit record keeps it; none without that row.
    static int RelicTypeOf(const HeroModel& row);
};

}  // namespace features
