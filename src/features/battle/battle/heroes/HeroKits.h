#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "features/battle/battle/heroes/HeroUnit.h"

namespace features {

/// The heroes that fight in their own way, chosen by exact unit name; every other name fights as a plain hero.
class HeroKits {
public:
    static UnitRef Make(const std::string& unitName);
    /// Whether a name has a kit of its own.
    static bool HasKit(const std::string& unitName);
};

/// Heroes whose every blow is critical from grade 4.
class AliciaUnit : public HeroUnit {
public:
    bool activeGradeEffect_04 = false;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override {
        InitGradeEffectBase(row);
        activeGradeEffect_04 = true;
    }
    std::unique_ptr<CombatAttackInfo> MakeNormalAttackInfo(CombatUnit& t, SkillEffectType type, float n,
                                                           bool skill) override;
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& t, SkillEffectType type, float n,
                                                          bool skill) override;
};
class JavierUnit : public AliciaUnit {};
class NezhaFireUnit : public AliciaUnit {};

/// Heroes whose skill runs several times in a row, 0.1 s of game time apart, on their figure: a crowd control, a
/// death or a re-binding stops the series.
class RepeatSkillUnit : public HeroUnit {
public:
    RepeatSkillUnit(int normal, int awakened, bool keepTargets, bool facesTarget = true)
        : _normal(normal), _awakened(awakened), _keep(keepTargets), _faces(facesTarget) {}
    void DoSkill() override;

protected:
    /// The target lists a series chose at its start, one per target key; its own, so that a second series that
    /// overlaps it and chooses again leaves them as they were.
    using KeptTargets = std::shared_ptr<const engine::Dict<std::string, std::vector<UnitRef>>>;
    /// After each run, with the lists the series kept (none for a series that chooses anew each time): the hunter
    /// marks what it hit.
    virtual void AfterRepetition(const KeptTargets&) {}
    virtual void AfterSeries() {}
    int _normal, _awakened;
    bool _keep;
    /// Whether it turns towards its target before the series.
    bool _faces;

private:
    void step(int index, int count, KeptTargets kept);
};

}  // namespace features
