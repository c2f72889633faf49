/*
 * Builds the battle records of heroes from bare rows, from test numbers or from the player's own
 * heroes. Identity, level, grade and the islands flag go into a record before its stats, because
 * the stat formulas are run on that record or are handed it. Ten base stats come from those
 * formulas, except in a context record, which takes the row's plain numbers; the seven resistances
 * are written separately. Player heroes can also be served from a keeper: while at least one
 * KeptHeroRecords object lives, a record whose key still matches is copied instead of being
 * computed again.
 */
#include "features/battle/battle/records/HeroRecords.h"

#include <map>
#include <string>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/KeptHeroRecords.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/data/TestUnitData.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/session/PlayerDataVersion.h"

namespace features {

using StatType = foundation::StatType;

namespace {

// The resistances that are copied as plain row numbers, without grade, awakening or gear. Records
// computed through a Hero do not use this list.
constexpr StatType kResists[] = {StatType::ResistAll,   StatType::ResistFire, StatType::ResistWater,
                                 StatType::ResistEarth, StatType::ResistWind, StatType::ResistDebuff,
                                 StatType::ResistCC};

/// Identity and look that every record made from a hero row shares.
UnitInfoRef fromRowIdentity(const HeroModel& row, int level, int grade, int awake, int skin) {
    // The type, cell, captain grade and islands flag are not set here. A caller that runs stat
    // formulas on the record has to set the flag first, since the formulas choose their rule by
    // it.
    auto i = std::make_shared<CombatUnitInfo>();
    i->m_unitName = row.name;
    i->m_level = level;
    i->m_unitGrade = grade;
    i->m_awake = awake;
    i->m_unitRole = row.role;
    i->m_unitAttribute = row.attribute;
    i->m_skinId = skin;
    i->m_prefabKey = row.GetSkinPrefabKey(skin);
    i->m_skeletonKey = row.GetSkinSkeletonKey(skin);
    i->m_scale = 1;
    i->m_atkCooltime = row.atk_cooltime;
    i->m_unitModelId = i->viewIdentifier = row.id;
    i->m_relicType = HeroRecords::RelicTypeOf(row);
    i->m_combatSkillModel = HeroRecords::SkillFor(row, awake);
    return i;
}

void addRowResists(CombatUnitInfo& i, const HeroModel& row) {
    for (auto s : kResists) i.m_baseStat[s] = BBNumber(row.getBaseStat(s));
}

/// The stats a hero's own numbers give its record at the record's level, all but the resistances.
void addHeroBaseStats(const Hero& hero, CombatUnitInfo& i) {
    // The record is passed along with each call, so its level, grade, type and islands flag must
    // be final by now. Only attack and health are given the level, as the level bonus scales just
    // those two stats.
    auto& b = i.m_baseStat;
    b[StatType::Atk] = hero.CalcBaseAtk(i.m_level, &i);
    b[StatType::Def] = hero.CalcBaseDef(&i);
    b[StatType::MaxHp] = hero.CalcBaseMaxHp(i.m_level, &i);
    b[StatType::Penetration] = hero.CalcBasePen(&i);
    b[StatType::AtkSpd] = hero.CalcBaseAtkSpd(&i);
    b[StatType::CritProb] = hero.CalcBaseCritProb(&i);
    b[StatType::CritMag] = hero.CalcBaseCritMag(&i);
    b[StatType::CritRes] = hero.CalcBaseCritRes(&i);
    b[StatType::SkillProb] = hero.CalcBaseSkillProb(&i);
    b[StatType::Threat] = hero.CalcBaseThreat(&i);
}

}  // namespace

// Without a captain the grade is 0, so callers need no null check.
int HeroRecords::PlayerCaptainGrade() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    return captain ? captain->grade : 0;
}

// A row whose reveal id finds no reveal row gets relic type 0.
int HeroRecords::RelicTypeOf(const HeroModel& row) {
    auto reveal = HeroDataSet::getHeroRevealModel(row.reveal_id);
    return reveal ? static_cast<int>(reveal->relicType) : 0;
}

// One awakening is enough to switch the skill: awake 0 picks the normal form, awake 1 and above
// the awakened one.
engine::Ref<CombatSkillModel> HeroRecords::SkillFor(const HeroModel& row, int awake) {
    return SkillDataSet::GetSkillModel(row.combat_skill_id,
                                       awake < 1 ? CombatSkillType::Normal : CombatSkillType::Awaken);
}

// Makes a record without running any stat formula: grade, awakening and level are stored on it but
// do not change its numbers. A row with 100 attack gives 100 attack at level 1 and at level 50
// alike.
UnitInfoRef HeroRecords::Context(const HeroModel& row, int level, int grade, int awake, int skin, int captainGrade) {
    auto i = fromRowIdentity(row, level, grade, awake, skin);
    i->m_captainGrade = captainGrade;
    i->m_unitType = CombatUnitType::hero;
    for (auto s : {StatType::Atk, StatType::Def, StatType::MaxHp, StatType::Penetration, StatType::AtkSpd,
                   StatType::CritProb, StatType::CritMag, StatType::CritRes, StatType::SkillProb, StatType::Threat})
        i->m_baseStat[s] = BBNumber(row.getBaseStat(s));
    addRowResists(*i, row);
    return i;
}

// Takes grade, awakening and skin from the hero but the level from the caller, and the captain
// grade from the player's current captain. The hero's gear does not enter the stats.
UnitInfoRef HeroRecords::Context(const Hero& hero, int level) {
    return Context(*hero.heroModel(), level, hero.grade, hero.awake, hero.set_skin, PlayerCaptainGrade());
}

// Computes a unit from its row alone, with no Hero and so no gear, crest or carry terms filled in.
// Those terms keep the defaults of StatTerms.
UnitInfoRef HeroRecords::FromRow(const HeroModel& row, CombatUnitType type, int grade, int level, int awake,
                                 int cellIdx, bool islandsBattleStat) {
    // The unit type is tested before the awakening: an enemy_souldungeon unit with awake 3 gets
    // skin 100, while other types get 1 with awake 3 and 0 with awake 0.
    int skin = type == CombatUnitType::enemy_souldungeon ? 100 : awake > 0 ? 1 : 0;
    auto i = fromRowIdentity(row, level, grade, awake, skin);
    i->cellIdx = cellIdx;
    i->m_unitType = type;
    // Has to be set before the CalcBase calls below, which read it to choose between the islands
    // rule and the rules of the other modes.
    i->useIslandsBattleStat = islandsBattleStat;
    if (islandsBattleStat) i->isIslandsDying = IslandsDataSet::IsPlayerHeroDying(row.id);
    auto terms = [&](StatType s) {
        StatTerms t;
        t.baseStat = BBNumber(row.getBaseStat(s));
        return t;
    };
    // The level bonus is a power of level - 1, so a level 1 unit is multiplied by 1. It is asked
    // for attack and health only, because the defence and penetration formulas never read it.
    auto main = [&](StatType s, bool levelled) {
        auto t = terms(s);
        if (levelled) t.levelBonus = CombatUnitInfo::CalcHeroLevelBonus(i->m_level);
        t.gradeBonus = HeroDataSet::GetHeroPromoteBonus(i->m_unitGrade, s);
        t.awakeBonus = HeroDataSet::GetHeroAwakeBonus(awake, s);
        return t;
    };
    // The reveal share is taken at reveal level 0, since a row carries no reveal progress of its
    // own.
    auto revealed = [&](StatType s) {
        auto t = terms(s);
        t.revealBaseStat = row.GetHeroRevealStatBonus(s, 0);
        return t;
    };
    auto& b = i->m_baseStat;
    b[StatType::Atk] = i->CalcBaseAtk(main(StatType::Atk, true));
    b[StatType::Def] = i->CalcBaseDef(main(StatType::Def, false));
    b[StatType::MaxHp] = i->CalcBaseMaxHp(main(StatType::MaxHp, true));
    b[StatType::Penetration] = i->CalcBasePen(main(StatType::Penetration, false));
    b[StatType::AtkSpd] = i->CalcBaseAtkSpd(revealed(StatType::AtkSpd));
    b[StatType::CritProb] = i->CalcBaseCritProb(revealed(StatType::CritProb));
    b[StatType::CritMag] = i->CalcBaseCritMag(revealed(StatType::CritMag));
    // Critical resistance gets no reveal share, as its formula does not add one under any rule.
    b[StatType::CritRes] = i->CalcBaseCritRes(terms(StatType::CritRes));
    b[StatType::SkillProb] = i->CalcBaseSkillProb(revealed(StatType::SkillProb));
    b[StatType::Threat] = i->CalcBaseThreat(revealed(StatType::Threat));
    addRowResists(*i, row);
    return i;
}

// Works like FromRow but adds gear stats worked out from a tier and a rarity. Returns null, after
// a log line, when the model id has no row, so callers must check the result.
UnitInfoRef HeroRecords::FromTestData(const TestUnitData& data, int equipTier, EquipRarity equipRarity, int cellIdx) {
    auto row = HeroDataSet::getHeroModel(data.modelId);
    if (!row) {
        foundation::Log::w("[HeroRecords] no hero row " + std::to_string(data.modelId) +
                           " for a hero written as numbers; it is left out");
        return nullptr;
    }
    int skin = data.unitType == CombatUnitType::enemy_souldungeon ? 100 : data.awake > 0 ? 1 : 0;
    auto i = fromRowIdentity(*row, data.level, data.grade, data.awake, skin);
    i->cellIdx = cellIdx;
    i->m_unitType = data.unitType;
    Dict<StatType, BBNumber> equip;
    // With tier 0 or below the table stays empty and the lookups in it find nothing, which leaves
    // the equipment term at its default.
    if (equipTier > 0) equip = EquipmentDataSet::MakeHeroEquipStatByData(row->id, equipTier, equipRarity);
    auto terms = [&](StatType s) {
        StatTerms t;
        t.baseStat = BBNumber(row->getBaseStat(s));
        if (auto* v = equip.find(s)) t.equipStat = *v;
        return t;
    };
    // Defence and penetration also take the reveal share at level 0 here, while attack and health
    // go without it.
    auto main = [&](StatType s, bool levelled, bool revealed) {
        auto t = terms(s);
        if (levelled) t.levelBonus = CombatUnitInfo::CalcHeroLevelBonus(i->m_level);
        t.gradeBonus = HeroDataSet::GetHeroPromoteBonus(i->m_unitGrade, s);
        t.awakeBonus = HeroDataSet::GetHeroAwakeBonus(i->m_awake, s);
        if (revealed) t.revealBaseStat = row->GetHeroRevealStatBonus(s, 0);
        return t;
    };
    auto revealed = [&](StatType s) {
        auto t = terms(s);
        t.revealBaseStat = row->GetHeroRevealStatBonus(s, 0);
        return t;
    };
    auto& b = i->m_baseStat;
    b[StatType::Atk] = i->CalcBaseAtk(main(StatType::Atk, true, false));
    b[StatType::Def] = i->CalcBaseDef(main(StatType::Def, false, true));
    b[StatType::MaxHp] = i->CalcBaseMaxHp(main(StatType::MaxHp, true, false));
    b[StatType::Penetration] = i->CalcBasePen(main(StatType::Penetration, false, true));
    b[StatType::AtkSpd] = i->CalcBaseAtkSpd(revealed(StatType::AtkSpd));
    b[StatType::CritProb] = i->CalcBaseCritProb(revealed(StatType::CritProb));
    b[StatType::CritMag] = i->CalcBaseCritMag(revealed(StatType::CritMag));
    b[StatType::CritRes] = i->CalcBaseCritRes(terms(StatType::CritRes));
    b[StatType::SkillProb] = i->CalcBaseSkillProb(revealed(StatType::SkillProb));
    b[StatType::Threat] = i->CalcBaseThreat(revealed(StatType::Threat));
    addRowResists(*i, *row);
    return i;
}

// Goes through a temporary Hero, so the stats come from the hero's own calculations rather than
// from terms filled in here. Returns null when the model id has no row.
UnitInfoRef HeroRecords::FromTestHero(const TestUnitData& data, int captainGrade, int cellIdx) {
    auto row = HeroDataSet::getHeroModel(data.modelId);
    if (!row) {
        foundation::Log::w("[HeroRecords] no hero row " + std::to_string(data.modelId) +
                           " for a test player's hero; it is left out");
        return nullptr;
    }
    Hero hero(data);
    auto i = std::make_shared<CombatUnitInfo>();
    i->cellIdx = cellIdx;
    i->m_unitName = row->name;
    i->m_unitRole = row->role;
    i->m_unitAttribute = row->attribute;
    i->m_atkCooltime = row->atk_cooltime;
    // The level is the one the hero reports for the arena party, not data.level read directly, and
    // the level-scaled stats below follow it.
    i->m_level = hero.GetHeroLevel(PartyType::Arena);
    i->m_unitGrade = hero.grade;
    i->m_awake = hero.awake;
    i->m_captainGrade = captainGrade;
    i->m_unitType = data.unitType;
    int skin = data.awake > 0 ? 1 : 0;
    i->m_prefabKey = row->GetSkinPrefabKey(skin);
    i->m_skeletonKey = row->GetSkinSkeletonKey(skin);
    i->m_skinId = 0;
    i->m_scale = 1;
    i->m_unitModelId = i->viewIdentifier = row->id;
    i->m_relicType = HeroRecords::RelicTypeOf(*row);
    // The gear stats are made from the three tiers before the base stats are computed, so that the
    // calculations can count them.
    hero.MakeEquipStatByData(data.weaponTier, data.armorTier, data.accTier);
    addHeroBaseStats(hero, *i);
    auto& b = i->m_baseStat;
    for (auto s : {StatType::ResistAll, StatType::ResistFire, StatType::ResistWater, StatType::ResistEarth,
                   StatType::ResistWind})
        b[s] = hero.CalcBaseResist(s, i.get());
    for (auto s : {StatType::ResistDebuff, StatType::ResistCC}) b[s] = hero.CalcBaseBBCResist(s, i.get());
    i->m_combatSkillModel = SkillFor(*row, data.awake);
    return i;
}

namespace {

// Declared ahead because PlayerHero calls it above its definition. The unnamed namespace blocks of
// one source file are the same namespace, so both refer to one function.
UnitInfoRef makePlayerHero(Hero& hero, int level, int captainGrade, CombatUnitType type, int cellIdx,
                           bool islandsBattleStat);

/// What a kept record was made from, beyond the data sets that the player's data version stands for.
struct KeptKey {
    uint64_t version = 0;
    // Compared by address, so a hero that now resolves to another row is computed again.
    const HeroModel* row = nullptr;
    int heroId = 0, heroLevel = 0, grade = 0, soul = 0, awake = 0, skin = 0, collectionGrade = 0, revealLevel = 0;
    bool soulLink = false;
    std::string skinList;
    int level = 0, captainGrade = 0, cellIdx = 0;
    CombatUnitType type = CombatUnitType::none;
    GameMode mode = GameMode::Stage;  // the formulas follow the fight's rule
    // The defaulted comparison covers all fields, including ones added later. Whatever else can
    // change a record must either be a field here or move the player's data version, or an
    // outdated record would be served.
    bool operator==(const KeptKey&) const = default;
};

struct Kept {
    KeptKey key;
    UnitInfoRef record;  // never handed out: each wave gets a copy of its own
};

// The number of living KeptHeroRecords objects. Counting instead of a flag lets them nest: with
// two alive, the end of one leaves keeping on.
int keepers = 0;

// Holds one entry per hero address. An address can be reused by another hero, which is why the key
// also carries the hero's id and numbers.
std::map<const Hero*, Kept>& keptRecords() {
    static std::map<const Hero*, Kept> kept;
    return kept;
}

}  // namespace

KeptHeroRecords::KeptHeroRecords() { ++keepers; }
// Ending the last keeper stops the use of kept records but does not drop them. They wait in the
// map for a later keeper, where the key decides whether they still hold; forget() is what empties
// it.
KeptHeroRecords::~KeptHeroRecords() { --keepers; }
void KeptHeroRecords::forget() { keptRecords().clear(); }

UnitInfoRef HeroRecords::PlayerHero(Hero& hero, int level, int captainGrade, CombatUnitType type, int cellIdx,
                                    bool islandsBattleStat) {
    // Islands records are always made afresh and never stored, so the key needs no islands flag.
    if (keepers == 0 || islandsBattleStat)
        return makePlayerHero(hero, level, captainGrade, type, cellIdx, islandsBattleStat);
    auto row = hero.GetCombatHeroModel(false);
    // Filled by position in the order of KeptKey's fields. Many neighbours are ints, so a field
    // added in the middle of one list but not the other would shift values without a compile
    // error.
    KeptKey key{foundation::PlayerDataVersion::current(),
                row.tryGet(),
                hero.hero_id,
                hero.level,
                hero.grade,
                hero.soul,
                hero.awake,
                hero.set_skin,
                hero.collection_grade,
                hero.reveal_level,
                hero.is_soul_link,
                hero.skin_list,
                level,
                captainGrade,
                cellIdx,
                type,
                CombatMain::gameMode()};
    // The first request for a hero inserts an empty entry, whose null record forces the making
    // below. A later change, such as level 10 to 11, fails the key comparison and overwrites the
    // same entry. The reference stays valid meanwhile, because map insertions do not move existing
    // entries.
    auto& kept = keptRecords()[&hero];
    if (!kept.record || !(kept.key == key)) {
        auto made = makePlayerHero(hero, level, captainGrade, type, cellIdx, false);
        // The version read after the making: a record made while the data moved is not kept as if it had not.
        key.version = foundation::PlayerDataVersion::current();
        kept = {std::move(key), made};
    }
    // The caller may change its copy during the fight, health or stats included, without touching
    // the kept record.
    return std::make_shared<CombatUnitInfo>(*kept.record);
}

namespace {

UnitInfoRef makePlayerHero(Hero& hero, int level, int captainGrade, CombatUnitType type, int cellIdx,
                           bool islandsBattleStat) {
    // The islands flag can select a different row than the normal fight does, and name, role,
    // cooldown, model id and skill all follow that row.
    auto row = hero.GetCombatHeroModel(islandsBattleStat);
    auto i = std::make_shared<CombatUnitInfo>();
    i->cellIdx = cellIdx;
    i->useIslandsBattleStat = islandsBattleStat;
    if (islandsBattleStat) i->isIslandsDying = IslandsDataSet::IsPlayerHeroDying(hero.hero_id);
    i->m_unitName = row->name;
    i->m_unitRole = row->role;
    i->m_unitAttribute = row->attribute;
    i->m_atkCooltime = row->atk_cooltime;
    i->m_level = level;
    i->m_unitGrade = hero.grade;
    i->m_awake = hero.awake;
    i->m_captainGrade = captainGrade;
    i->m_unitType = type;
    i->m_prefabKey = hero.GetPrefabKey();
    i->m_skeletonKey = hero.GetSkeletonKey();
    i->m_skinId = hero.set_skin;
    i->m_scale = 1;
    i->m_unitModelId = i->viewIdentifier = row->id;
    i->m_relicType = HeroRecords::RelicTypeOf(*row);
    // Gear stats are brought up to date before the base stats are computed. This step belongs to
    // the making, so it does not run when a kept record is reused.
    hero.UpdateEquipStat();
    addHeroBaseStats(hero, *i);
    // Fills the five elemental and general resistances using the record's islands flag and the
    // captain's gear; the next call adds the debuff and crowd control ones straight from the
    // hero's row.
    i->CalcBaseResist(hero);
    i->CalcBaseBBCResist(hero);
    i->m_combatSkillModel = HeroRecords::SkillFor(*row, hero.awake);
    return i;
}

}  // namespace

}  // namespace features
