#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "foundation/core/TickGenerator.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

/// A button of its own cool-down: a tap starts a wait of thirty seconds per skill level, shown by the child
/// "CooltimeObj" with its countdown text "CooltimeText"; taps during the wait do nothing.
class StageSkillBtn : public engine::Component {
    COMPONENT(StageSkillBtn)
public:
    static constexpr int COOLTIME = 30;

    void onCreate(int skillId);
    void onClick();
    /// A long press does nothing.
    void onDown() {}
    void tickCooltimeTimer();
    void completeCooltimeTimer();

    bool isCooltime = false;
    int64_t endtime = 0;
    int skillId = 0;

private:
    engine::GameObject* cooltimeObj = nullptr;
    engine::Label* cooltimeText = nullptr;
    foundation::RemainTimer cooltimeTimer;
};
