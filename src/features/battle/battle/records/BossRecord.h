#pragma once
#include <string>
#include <type_traits>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "foundation/core/Locale.h"

namespace features {

/// Who a monster or boss is and how it looks in its battle record: everything but its stats. A content fills what
/// its table names in its own way and leaves the rest: level and grade 1, a melee dealer at scale 1 on the first
/// enemy cell, no skill.
struct BossLook {
    CombatUnitType type = CombatUnitType::boss;
    int cell = 0;
    std::string name = "NO_NAME";
    foundation::Role role = foundation::Role::MeleeDealer;
    foundation::Attribute attribute = foundation::Attribute::NONE;
    int modelId = 0, viewIdentifier = 0;
    std::string prefabKey, skeletonKey;
    float atkCooltime = 9999;
    int level = 1, grade = 1;
    float scale = 1;
    /// The Normal form of this skill is the unit's skill; 0 for none.
    int skillId = 0;

    /// The look of a row that names its monster: the name and figure of the monster's resource row (a nameless
    /// figure without one), the row's id, monster id, element and cooldown.
    template <class Row>
    static BossLook Of(Row& row, CombatUnitType type, int cell = 0) {
        BossLook look;
        look.type = type;
        look.cell = cell;
        look.name.clear();
        if (auto resource = row.GetResourceModel()) {
            look.name = foundation::Locale::get(resource->monster_name);
            look.prefabKey = resource->prefab_key;
            look.skeletonKey = resource->skeleton_key;
        }
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(row.attribute)>, foundation::Attribute>)
            look.attribute = row.attribute;
        look.modelId = row.id;
        look.viewIdentifier = row.monster_id;
        look.atkCooltime = row.atk_cooltime;
        return look;
    }

    /// A record with this look and no stats yet.
    UnitInfoRef Make() const;
};

/// The nine fighting stats of a monster or boss, each as its content reads it from its own columns.
struct BossStats {
    BBNumber atk, def, maxHp, penetration, atkSpd, critProb, critMag, critRes, skillProb;

    /// The four stats a content reads in its own way, and the speed, critical and skill-chance columns of its row
    /// under either of the two names the tables give them (`atk_spd` or `base_atkspd`, and so on).
    template <class Row>
    static BossStats Of(const Row& row, const BBNumber& atk, const BBNumber& def, const BBNumber& maxHp,
                        const BBNumber& penetration) {
        BossStats s{.atk = atk, .def = def, .maxHp = maxHp, .penetration = penetration};
        if constexpr (requires { row.atk_spd; }) {
            s.atkSpd = BBNumber(row.atk_spd);
            s.critProb = BBNumber(row.crit_prob);
            s.critMag = BBNumber(row.crit_mag);
            s.critRes = BBNumber(row.crit_res);
        } else {
            s.atkSpd = BBNumber(row.base_atkspd);
            s.critProb = BBNumber(row.base_crit_prob);
            s.critMag = BBNumber(row.base_crit_mag);
            s.critRes = BBNumber(row.base_crit_res);
        }
        if constexpr (requires { row.skill_prob; })
            s.skillProb = BBNumber(row.skill_prob);
        else
            s.skillProb = BBNumber(row.base_skill_prob);
        return s;
    }
};

/// The seven resists of a monster or boss; every such row names them the same way.
struct BossResists {
    double all = 0, fire = 0, water = 0, earth = 0, wind = 0, debuff = 0, cc = 0;

    template <class Row>
    static BossResists Of(const Row& row) {
        return {row.base_resist_all,  row.base_resist_fire,   row.base_resist_water, row.base_resist_earth,
                row.base_resist_wind, row.base_resist_debuff, row.base_resist_cc};
    }
};

/// The record of a monster or boss: its look and its 17 base stats (the nine given, threat 1 and the seven
/// resists), the developer switch's attack applied last.
UnitInfoRef MakeBossRecord(const BossLook& look, const BossStats& stats, const BossResists& resists);

/// The record of a boss whose row holds its other stats and resists (BossStats::Of, BossResists::Of).
template <class Row>
UnitInfoRef MakeBossRecord(Row& row, const BossLook& look, const BBNumber& atk, const BBNumber& def,
                           const BBNumber& maxHp, const BBNumber& penetration) {
    return MakeBossRecord(look, BossStats::Of(row, atk, def, maxHp, penetration), BossResists::Of(row));
}

}  // namespace features
