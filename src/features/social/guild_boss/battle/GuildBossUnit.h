#pragma once
#include <memory>
#include <string>
#include <vector>

#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/battle/view/TarrantAnimController.h"

namespace engine {
class SkeletonData;
}

namespace features {

/// The guild boss's figure: it idles, swings and casts on its own clips, rises with "init" when the fight opens, and
/// after its fall turns into its purified self.
class GuildBossController : public TarrantAnimController {
    COMPONENT(GuildBossController)
public:
    /// The boss's skeleton before and after its purification; the purified one falls back to the first.
    std::shared_ptr<const engine::SkeletonData> orgBossAsset, purifyBossAsset;

    bool IsIdle() const override;
    bool IsAttack() const override;
    /// The animator's fall shows the boss's own "boss_dead"; the animator's clip keeps telling its bomb and end.
    void SetEnterState(int hashKey, AnimType animType) override;
    void Idle() override;
    void Attack() override;
    void Skill() override;
    /// Puts the boss's own skeleton back on the figure, as at the start of a fight.
    void ResetBoss();
    void PlayInit();
    void PlayPurify();

private:
    void rebuild(const std::shared_ptr<const engine::SkeletonData>& data);
    float attackSpeed() const;
};

/// What the guild's two bosses share in a fight: a skill every few seconds, no turning, effects on the figure or under
/// it, and a fall that clears the fight.
class GuildFightBossUnit : public LevelingBossUnit {
public:
    static constexpr float SKILL_COOLTIME = 5;

    GuildBossController* bossAnimController = nullptr;
    /// Battle-clock second after which the next skill may start, kept as a single float as the skill clocks are.
    float nextSkillUseTime = 0;
    /// From the start of the fall until it has played.
    bool isDieProc = false;

    void InitBossAnim();
    bool CheckSkillUse() override;
    void SetSkillCooltime();
    void DoSkill() override;
    void SetDir(CombatUnit* target) override;
    engine::Vec3 GetFxPos(EffectPos posType) const override;
    void DoDie() override;
};

/// The guild boss in the fight. Damage never empties it: each time the damage fills a level the boss is purified
/// once more and climbs to the next level. It falls when this fight's purifications, with the guild's, reach the
/// grade's need; it is falling (`isDieProc`) from the start of the fall until the purification begins.
class GuildBossUnit : public GuildFightBossUnit {
public:
    int bossGrade = 0;

    GuildBossUnit();
    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) override;
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    /// Climbs as many levels as the damage covers, then lets the boss fall once the grade's need is met.
    void UpdateLevel();
    void DoNormalAttack() override;
    /// The fall at a clear: white flash at its blast, then the purification.
    void PlayDieAnim();
    void StartWhiteOut();
    void StartPurify();
    /// The fight is left before the fall has run its course: its white flash, if up, ends, and the rest of the
    /// fall shows nothing more.
    void CutFallShort();

private:
    bool _whiteOut = false;
};

/// The guild cash boss in the fight. It never climbs a level within a fight: the fight takes up the health the guild
/// left in the level, and the boss falls when the damage on the level reaches its full health.
class GuildCashBossUnit : public GuildFightBossUnit {
public:
    int bossLevel = 0;

    GuildCashBossUnit();
    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    /// The level's full health, what is left of it and its attack.
    void SetBossBaseStatWithCurrentHp(const BBNumber& fullHp, const BBNumber& currentHp, const BBNumber& atk);
    void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) override;
    /// All damage on the level so far, earlier members' fights included.
    BBNumber GetBattleDamage() const { return totalDmg; }
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    void DoNormalAttack() override;
    void PlayDieAnim();
    void OnDieAnimEnd() { isDieProc = false; }
};

}  // namespace features
