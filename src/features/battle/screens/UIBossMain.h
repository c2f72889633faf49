#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/battle/view/HpSliders.h"
#include "features/battle/view/SlotBattleBuffView.h"
#include "foundation/core/BBNumber.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIParam.h"

namespace features {

class CombatUnit;
class CombatGroup;

/// The boss bar over a boss fight: the boss's name, health and number, the crew's health and number, and the time
/// left. When it opens the time bar fills and both numbers count up; only then does it follow the fight.
class UIBossMain : public UIBase {
    COMPONENT(UIBossMain)
public:
    VIEW(HpSlider, m_hpSlider);
    VIEW(PlayerGroupHpSlider, m_playerHpSlider);
    VIEW(engine::Gauge, m_bossTimeSlider);
    VIEW(engine::Label, m_bossNameTxt);
    VIEW(engine::Label, m_bossHpTxt);
    VIEW(engine::Label, m_playerHpTxt);
    VIEW_OPTIONAL(engine::Image, m_attributeObj);
    engine::ViewList<SlotBattleBuffView> m_buffList{this, "m_buffList", false};

    float animPlayTime = 1, animDelayTime = 1;
    bool isActivated = false;

    static ParamRef MakeParam(engine::Ref<CombatUnit> bossUnit, const std::string& desc, float animTime,
                              float delayTime);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void InitTimeSlider(float initTime, float delayTime);
    /// The share of the time limit left, for any of the boss bars.
    static float TimeLeftRatio();
    /// Fills the buff icons with a unit's running buffs, in the order they came, as far as there are icons.
    static void FillBuffIcons(const engine::ViewList<SlotBattleBuffView>& icons, const CombatUnit* unit);
    void UpdateBossBuff();
    void UpdateTimer() { m_bossTimeSlider->setValue(TimeLeftRatio()); }
    /// On the ground the crew has no shared health: the bar follows the units' summed health, with its trailing
    /// bar, and the number is that sum.
    BBNumber UpdateGroundBattlePlayerHp();

protected:
    void update() override;
    /// The boss's number of the opening count: counted up to, and shown when the count ends. The plain bar counts to
    /// the health the boss has (counted even when dead) and ends on it (nothing when dead).
    virtual BBNumber IntroBossHp(bool atEnd) const;
    /// A content's own lines of the bar (its level, hearts, element), filled once the boss is known and before the
    /// bar shows.
    virtual void BuildContentInfo(const ParamRef&) {}
    const std::shared_ptr<CombatUnit>& targetBoss() const { return m_targetBoss; }

private:
    engine::Routine InitTimeSliderCoroutine(float initTime, float delayTime);
    std::shared_ptr<HpBarUnit> bossSource() const;
    std::shared_ptr<HpBarGroup> groupSource() const;
    std::shared_ptr<CombatUnit> m_targetBoss;
    engine::RoutineHandle timeInitCoroutine;
};

}  // namespace features
