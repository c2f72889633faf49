#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/battle/view/HpSliders.h"
#include "features/battle/view/SlotBattleBuffView.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIParam.h"

namespace features {

class LevelingBossUnit;

/// The bar over a boss that rises a level each time enough damage piles up: the health left in the level, the
/// level, and colours that change with every level, the bar behind always wearing the colours of the next. The
/// crew's health shows unless the content hides it.
class UIBossMain_Wasteland : public UIBase {
    COMPONENT(UIBossMain_Wasteland)
public:
    using ColorPair = std::pair<engine::Color, engine::Color>;

    VIEW(HpSlider, m_hpSlider);
    VIEW(PlayerGroupHpSlider, m_playerHpSlider);
    VIEW(engine::Gauge, m_bossTimeSlider);
    VIEW(engine::Label, m_bossNameTxt);
    VIEW(engine::Label, m_bossHpTxt);
    VIEW(engine::Label, m_playerHpTxt);
    VIEW(engine::Label, m_bossLevelTxt);
    VIEW(engine::Image, m_hpFrontImg);
    VIEW(engine::Image, m_hpBackImg);
    VIEW(engine::GameObject, bossHpBg);
    engine::ViewList<SlotBattleBuffView> m_buffList{this, "m_buffList", false};

    float animPlayTime = 1, animDelayTime = 1;
    bool isActivated = false;
    bool showPlayerHp = true;
    std::string bossName;
    /// The colours of the levels, in turn.
    static const std::array<ColorPair, 5>& colorList();

    static ParamRef MakeParam(engine::Ref<LevelingBossUnit> bossUnit, const std::string& desc, float animTime,
                              float delayTime, bool showPlayerHp);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    virtual void SetBossName();
    virtual void UpdateBossBuff();
    void UpdateBarColor(const ColorPair& front, const ColorPair& back);
    void UpdateTimer();
    void InitTimeSlider(float initTime, float delayTime);
    /// The pairs of the front bar and of the bar behind for a level.
    static std::pair<int, int> ColorIndexes(int level);
    LevelingBossUnit* targetBoss() const { return m_targetBoss.get(); }

protected:
    void update() override;
    /// The farm's bar differs in these few points.
    virtual bool alwaysShowsPlayerHp() const { return false; }
    virtual bool hpBackgroundAfterIntro() const;
    virtual bool emptiesIconsEachFrame() const { return true; }
    /// Whether the bar takes the colours of the boss's level as it climbs; otherwise it keeps its first pair.
    virtual bool barFollowsLevel() const { return true; }
    /// The boss's number while it lives: the health left in its current level.
    virtual BBNumber shownBossHp() const;
    std::shared_ptr<LevelingBossUnit> m_targetBoss;

private:
    engine::Routine InitTimeSliderCoroutine(float initTime, float delayTime);
    engine::RoutineHandle timeInitCoroutine;
};

/// The farm boss's bar: the leveling boss's, with the crew's health always shown and its buff icons kept when the
/// boss falls.
class UIBossMainFame : public UIBossMain_Wasteland {
    COMPONENT(UIBossMainFame)
public:
    static ParamRef MakeParam(engine::Ref<LevelingBossUnit> bossUnit, const std::string& desc, float animTime,
                              float delayTime);
    void SetBossName() override;
    void UpdateBossBuff() override;

protected:
    bool alwaysShowsPlayerHp() const override { return true; }
    bool hpBackgroundAfterIntro() const override { return true; }
    bool emptiesIconsEachFrame() const override { return false; }
};

}  // namespace features
