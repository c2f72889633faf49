#pragma once
#include <deque>
#include <functional>
#include <memory>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/ui/SlotPool.h"

namespace features {

/// The notice that a daily, weekly, repeat or abyss mission can be claimed: the mission's name, easing in and out.
class SlotMissionToast : public CustomSlotInterface {
    COMPONENT(SlotMissionToast)
public:
    VIEW(engine::Label, _titleText);
    VIEW_VALUE(float, _showSeconds, 2.2f);

    using CustomSlotInterface::OnActivate;
    void OnActivate(const PlayerMissionLimit& state);
    void OnActivate(const PlayerMissionRepeat& state);
    void OnActivate(const AbyssMissionView& view);
    void SetCompleteCb(std::function<void(SlotMissionToast&)> cb) { _completeCb = std::move(cb); }
    void Complete();
    /// The title of an abyss step: its mission's name with the steps left.
    static std::string AbyssTitle(const AbyssMissionView& view);

private:
    void show(const std::string& title);
    engine::Routine play();
    std::function<void(SlotMissionToast&)> _completeCb;
    engine::RoutineHandle _playing;
};

/// The notice of an achievement step: one element that shows the chains one after another.
class SlotAchievementToast : public engine::Component {
    COMPONENT(SlotAchievementToast)
public:
    VIEW(engine::Label, _titleText);
    VIEW_VALUE(float, _animSeconds, 2.4f);

    void OnActivate(const PlayerAchievement& state);
    void OnDeactivate() { gameObject().setActive(false); }
    float AnimTime() const { return *_animSeconds; }

private:
    engine::Routine play();
    engine::RoutineHandle _playing;
};

/// The mission half of the toast layer, laid over the screen manager's toasts: mission toasts show at once from a
/// pool of elements that are reused once finished; achievement toasts queue and show one at a time on one element.
class MissionToastHost : public engine::Component {
    COMPONENT(MissionToastHost)
public:
    VIEW(engine::GameObject, _slotMissionParent);
    VIEW(SlotMissionToast, _tempMissionSlot);
    VIEW(SlotAchievementToast, _slotAchievement);

    /// The host over the screen manager's toasts, made on first use; null when there is no toast layer.
    static MissionToastHost* instance();
    void PlayMissionToast(const std::vector<Ref<PlayerMissionLimit>>& daily,
                          const std::vector<Ref<PlayerMissionLimit>>& weekly,
                          const std::vector<Ref<PlayerMissionRepeat>>& repeat);
    void PlayAbyssMissionToast(const std::vector<Ref<AbyssMissionView>>& views);
    void PlayAchievementToast(const std::vector<Ref<PlayerAchievement>>& chains);
    /// Elements made so far, and those waiting for reuse.
    int madeSlots() const { return _made; }
    size_t waitingSlots() const { return _slotMissionQueue.size(); }
    size_t queuedAchievements() const { return _achievementQueue.size(); }

    /// The oldest finished mission element, or a new one from the pool.
    SlotMissionToast* GetSlotMission();
    /// The end of a mission element's animation: it waits, hidden, for reuse.
    void FinishMissionToast(SlotMissionToast& slot);
    /// Shows the next waiting achievement for the length of its animation, then the one after, until none waits.
    void PlayAchievementToastQueue();

protected:
    void onDestroy() override;

private:
    engine::Routine waitAchievement(float seconds);
    std::deque<engine::Handle<SlotMissionToast>> _slotMissionQueue;
    std::deque<Ref<PlayerAchievement>> _achievementQueue;
    std::unique_ptr<SlotPool<SlotMissionToast>> _slotMissionPool;
    engine::RoutineHandle _achievementRunner;
    int _made = 0;
};

}  // namespace features
