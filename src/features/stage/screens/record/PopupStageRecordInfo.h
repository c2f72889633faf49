#pragma once
#include <memory>
#include <optional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "features/battle/view/HpSliders.h"
#include "features/stage/logic/StageLogic.h"
#include "foundation/ui/UIBase.h"

namespace features {
class CombatMain;
class CombatUnit;
}  // namespace features

/// One recorded main-stage battle: won or lost, the stage, the damage dealt and how long it took.
class StageBattleRecordItem : public engine::Component {
    COMPONENT(StageBattleRecordItem)
public:
    VIEW(engine::Label, Text_outcome);
    VIEW(engine::Label, Text_stage);
    VIEW(engine::Label, Text_harm);
    VIEW_OPTIONAL(engine::Label, Text_woundHarm);
    VIEW_OPTIONAL(engine::Label, Text_frostbiteHarm);
    VIEW(engine::Label, Text_recordingTime);

    /// Shows the record, or hides the row without one.
    void Build(const std::optional<features::StageBattleRecordLogic::RecordData>& record);
};

/// The running stage live (its number, the time it has left, the boss's health) above the last recorded battles
/// and the time until the next battle is recorded.
class PopupStageRecordInfo : public UIBase {
    COMPONENT(PopupStageRecordInfo)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW_LIST(StageBattleRecordItem, StageBattleRecordItems);
    /// Shown while nothing has been recorded yet.
    VIEW_OPTIONAL(engine::GameObject, _emptyNote);
    VIEW(engine::Label, Text_curStage);
    VIEW(engine::Label, Text_countdown);
    VIEW(engine::Label, Text_BossHPValue);
    VIEW_OPTIONAL(engine::Label, Text_saveCountdown);
    VIEW(features::HpSlider, HP_Boss);
    VIEW(engine::Gauge, Slider_Time);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void BuildRecordList();
    void UpdateRealtimeBattleInfo();
    void UpdateSaveCountdownText();
    /// The boss among the foes, else the first foe; none without foes.
    static std::shared_ptr<features::CombatUnit> GetCurrentBossUnit(features::CombatMain* root);
    void OnClickDimBtn();

protected:
    void update() override;

private:
    std::weak_ptr<features::CombatUnit> _cachedBossUnit;
};
