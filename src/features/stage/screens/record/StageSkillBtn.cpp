/*
 * Runs a tap-started countdown that ignores further taps until it ends. onCreate wires the timer
 * and pointer callbacks; onClick sets isCooltime and endtime, which the tick reads and the
 * completion clears the way for. The child objects are optional, so the wait still works without
 * them.
 */
#include "features/stage/screens/record/StageSkillBtn.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIButtonUtil.h"

using foundation::TimeControl;

void StageSkillBtn::onCreate(int id) {
    skillId = id;
    cooltimeObj = gameObject().find("CooltimeObj");
    cooltimeText = nullptr;
    if (cooltimeObj) {
        if (auto* text = cooltimeObj->find("CooltimeText")) cooltimeText = text->getComponent<engine::Label>();
        cooltimeObj->setActive(false);
    }
    cooltimeTimer.setTickCallback([this] { tickCooltimeTimer(); });
    cooltimeTimer.setCompleteCallback([this] { completeCooltimeTimer(); });
    auto* listener = gameObject().getComponent<PointerListener>();
    if (!listener) listener = &gameObject().addComponent<PointerListener>();
    listener->init(PointerListener::baseDelay, [this] { onClick(); }, [this] { onDown(); });
}

void StageSkillBtn::onClick() {
    if (isCooltime) return;
    isCooltime = true;
    // The wait grows with the id given to onCreate: 2 gives 2 * 30 = 60 seconds from server time.
    endtime = TimeControl::getCurrentServerTime() + static_cast<int64_t>(skillId) * COOLTIME;
    if (cooltimeObj) cooltimeObj->setActive(true);
    // Draws the text now, using the new endtime, instead of leaving the old one until the first
    // tick.
    tickCooltimeTimer();
    cooltimeTimer.setTime(endtime);
}

void StageSkillBtn::tickCooltimeTimer() {
    if (cooltimeText) cooltimeText->setText(TimeControl::getRemainMinuteAndSecondStr(endtime));
}

void StageSkillBtn::completeCooltimeTimer() {
    isCooltime = false;
    if (cooltimeObj) cooltimeObj->setActive(false);
    cooltimeTimer.tickOff();
}
