#pragma once
#include "engine/core/Enum.h"

namespace features {

/// The kind of one entry of an effect description.
ENUM(CombatEffectType, int, None = 0, Passive = 1, Aura = 2, BDC = 3, SkillEffect = 4, ToggleEffect = 5, AtkAmp = 6,
     DeferredDmg = 7, PartyEffect = 8, Custom = 9)

/// The battle events on which stored reactions run.
ENUM(CheckTrigger, int, None = 0, CombatBegin = 1, OnCriticalAttack = 2, AttackHit = 3, NormalAttackHit = 4,
     SkillAttackHit = 5, OnUsingSkill = 6, OnEnemyKill = 7, TakeDamage = 8, OnHpLoss = 9, OnDeadlyDamage = 10,
     OnDead = 11, TakeBuff = 12, TakeDebuff = 13, TakeCC = 14, TakeShield = 15, EndBuff = 16, EndDebuff = 17,
     EndCC = 18, EndShield = 19, OnEnemyDead = 20, OnAllyDead = 21, OnEnemyUsingSkill = 22, OnAllyUsingSkill = 23,
     OnEnemyTakeCC = 24, OnAllyTakeCC = 25, OnAllyCriticalAttack = 26, OnEnemyCriticalAttack = 27, OnThirdAttack = 28,
     AttackStart = 29, SkillStart = 30)

/// A test on one unit.
ENUM(CondType, int, None = 0, NoCond = 1, TargetIsHero = 2, TargetIsMonster = 3, PartyWith = 4, TargetInShield = 5,
     TargetCc = 6, TargetBurn = 7, TargetHasProvoke = 8, TargetWound = 9, TargetBuff = 10, TargetDebuff = 11,
     TargetNoDebuff = 12, HpRatio_100 = 13, HpRatioUnder_100 = 14, HpRatioOver_50 = 15, HpRatioUnder_50 = 16,
     HpRatioUnder_30 = 17, HpRatioUnder_25 = 18, HpRatioUnder_10 = 19, NewHpRatioTop_10 = 20, NewHpRatioUnder_10 = 21,
     HpRatioUnder_5 = 22, WaterResistUnder_0 = 23, FireResistUnder_0 = 24, EarthResistUnder_0 = 25,
     WindResistUnder_0 = 26, DefUnder_1 = 27, TargetAttributeFire = 28, TargetAttributeWater = 29,
     TargetAttributeEarth = 30, TargetAttributeWind = 31, TargetAttributeNormal = 32)

/// The event that counts one turn off a buff or a shield.
ENUM(CheckTurnType, int, None = 0, StartAttack = 1, OnDamage = 2, OnAttack = 3)

/// The side that receives a group effect.
ENUM(BaseGroup, int, None = 0, PlayerGroup = 1, EnemyGroup = 2)

/// Where an animation event's visual effect is played, relative to the unit whose figure raised it.
ENUM(EffectTargetType, int, None = 0, Caster = 1, Target = 2, AllyField = 3, EnemyField = 4)

/// A point on a unit for a visual effect.
ENUM(EffectPos, int, None = 0, ground = 1, ground_rand = 2, center = 3, center_rand = 4)

/// The battle modes: one ready and one fight mode per content, two fight modes for the main stage. The guild war's
/// floor fight takes the two numbers after all the others.
ENUM(GameMode, int, None = 0, Stage = 1, StageBoss = 2, Arena = 3, ArenaReady = 4, Island = 5, IslandReady = 6,
     SoulDungeonReady = 7, SoulDungeon = 8, TowerReady = 9, Tower = 10, TowerInfiniteReady = 11, TowerInfinite = 12,
     RaidReady = 13, Raid = 14, CaptainPromoteReady = 15, CaptainPromote = 16, WastelandReady = 17, Wasteland = 18,
     EventDungeonReady = 19, EventDungeon = 20, GuildBossReady = 21, GuildBoss = 22, GuildCashBossReady = 23,
     GuildCashBoss = 24, MagiciteReady = 25, MagiciteCombat = 26, CaptainAwakeReady = 27, CaptainAwakeBattle = 28,
     PetDungeonReady = 29, PetDungeon = 30, AbyssReady = 31, Abyss = 32, FarmReady = 33, Farm = 34, IslandsReady = 35,
     Islands = 36, LevelTowerReady = 37, LevelTower = 38, GVGReady = 39, GVG = 40)

/// The kinds of fighter.
ENUM(CombatUnitType, int, none = 0, player_captain = 1, enemy_captain = 2, hero = 3, monster = 4, boss = 5,
     wasteland_boss = 6, enemy_souldungeon = 7, enemy_hero = 8, enemy_promote = 9, event_boss = 10, guildraid_boss = 11,
     guildraid_cash_boss = 12, farm_boss = 13, magicite_crystal = 14, tower_infinite_boss = 15, pet_dungeon_boss = 16,
     gvg_boss = 17)

ENUM(CombatUnitState, int, none = 0, init = 1, idle = 2, attack = 3, die = 4)
ENUM(CombatUnitDir, int, left = -1, right = 1)

/// The form of a skill.
ENUM(CombatSkillType, int, None = 0, Normal = 1, Awaken = 2)

/// What one skill effect does.
ENUM(SkillEffectType, int, None = 0, Attack = 1, BDC = 2, RemoveDebuff = 3, RemoveBuff = 4, RemoveCC = 5,
     RemoveShield = 6, Heal = 7, Heal_MaxHpRatio = 8, Heal_LostHpRatio = 9, Heal_CasterMaxHpRatio = 10, RandomBuff = 11,
     RandomEffect = 12, Atk_IgnoreDef = 13, Atk_IgnoreDefHalf = 14, Atk_MaxHpRatio = 15, Atk_CurHpRatio = 16,
     Atk_IgnoreDefAndMaxHpRatio = 17, Custom_GuardianHeal = 18, Custom_BurnExplosion = 19, ManaEarn = 20,
     Atk_LifeSteal = 21, Atk_Executable = 22)

/// What a skill effect does to a unit on which its condition holds.
ENUM(SkillEffectAction, int, None = 0, Alter = 1, Add = 2, BDC = 3)

ENUM(BuffCategory, int, None = 0, Buff = 1, Debuff = 2, CC = 3, Shield = 4)

ENUM(BuffType, int, None = 0, Stat = 1, Immune_Damage = 2, Immune_Debuff = 3, Immune_CC = 4, Provoke = 5,
     Invincible = 6, Undying = 7, Stealth = 8, DotHeal = 9, Targeting = 10, Darkness = 11, Burn = 12, Silence = 13,
     Ban_Heal = 14, Ban_Buff = 15, Stun = 16, Daze = 17, Petrification = 18, Sleep = 19, Stiff = 20,
     Shield_CasterBase = 21, Shield_TargetBase = 22, ResonanceMark = 23, Frostbite = 24, Wound = 25)

ENUM(TargetGroup, int, None = 0, Ally = 1, Enemy = 2)

ENUM(TargetBase, int, None = 0, All = 1, Caster = 2, CasterAround = 3, CasterAndAround = 4, Target = 5,
     TargetAround = 6, TargetAndAround = 7, Melee = 8, Range = 9, FireAttribute = 10, WindAttribute = 11,
     WaterAttribute = 12, EarthAttribute = 13, RoleMD = 14, RoleRD = 15, RoleTK = 16, RoleSPT = 17, Captain = 18,
     RevealRelicType_Aquarius = 19, RevealRelicType_Aries = 20, RevealRelicType_Cancer = 21, RevealRelicType_Libra = 22,
     RevealRelicType_Leo = 23, RevealRelicType_Gemini = 24)

ENUM(TargetCondition, int, None = 0, NoCond = 1, Random = 2, MinHpRatio = 3, RangeFirst = 4, MeleeFirst = 5,
     ExceptCaster = 6, CcStateFirst = 7, AttributeFire = 8, AttributeWind = 9, AttributeWater = 10, AttributeEarth = 11,
     CasterSameAttribute = 12, BestAtk = 13, BestDef = 14, BestAtkSpd = 15, BestMaxHp = 16, RoleMDOnly = 17,
     RoleRDOnly = 18, RoleTKOnly = 19, RoleSPTOnly = 20)

/// How an aura's stack count is formed.
ENUM(AuraStackType, int, Stack = 0, BuffDebuffCount = 1, AllyCount = 2, AllyWaterCount = 3, AllyFireCount = 4,
     AllyWindCount = 5, AllyEarthCount = 6, AllySameAttributeCount = 7, LostHpRatio_2 = 8, LeftHpRatio_2 = 9,
     BuffCount = 10, DebuffCount = 11, AllyMeleeDealerCount = 12, AllyRangeDealerCount = 13, AllyTankerCount = 14,
     AllySupporterCount = 15, GradeAwakenCount = 16, AliciaCustom = 17, AllyAttributeCount = 18, HeroExists = 19)

/// The style of a number shown over a unit.
ENUM(DmgTxtType, int, NormalAtk = 0, Skill = 1, Crit = 2, SkillCrit = 3, Bomb = 4, Miss = 5, Heal = 6)
/// The style of a status text shown over a unit.
ENUM(StatusType, int, Buff = 0, Debuff = 1, CC = 2, Status = 3)

}  // namespace features
