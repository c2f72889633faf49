#pragma once
#include <climits>
#include <memory>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/battle/view/HpSliders.h"

namespace features {
class CombatUnit;
class StageData;
}  // namespace features

/// The stage panel of the stage display: the stage's name and number, the health of the monster being fought, the
/// time the stage has left as a bar and a countdown. The battle tells it of each stage and each monster; it reads
/// the battle's clock each frame.
class StageMonsterInfo : public engine::Component {
    COMPONENT(StageMonsterInfo)
public:
    static constexpr int EMPTY_SEC = INT_MIN;
    static inline StageMonsterInfo* instance = nullptr;
    static inline bool isInit = false;

    VIEW(engine::Label, m_stageNameText);
    VIEW(engine::Label, m_stageIdxText);
    VIEW(engine::Gauge, m_timeSlider);
    /// The time bar's fill, which turns yellow and then red as the time runs out; the bar's own when not given.
    VIEW_OPTIONAL(engine::Image, m_timeFillImg);
    VIEW(features::HpSlider, m_hpSlider);

    /// Once, by the display at its creation, with its countdown label.
    void Init(engine::Label& countdown);
    static void SetStageIdx(const features::StageData& data);
    static void SetTargetUnit(const std::shared_ptr<features::CombatUnit>& unit);
    static void UpdateTargetHpRatio(features::CombatUnit& unit);
    /// The countdown's text for the seconds left ("3s"), or empty.
    static std::string countdownText(double secondsLeft);

    bool isTimerOn = false;

protected:
    void update() override;
    void onDestroy() override;

private:
    void UpdateTimer();
    void RefreshMainLineCountdownText();
    void InitTimeSlider();
    engine::Routine fillTime(float playTime);
    std::weak_ptr<features::CombatUnit> m_targetUnit;
    engine::Handle<engine::Label> _mainLineCountdownText;
    int _mainLineCountdownLastSec = EMPTY_SEC;
    engine::RoutineHandle _fill;
};
