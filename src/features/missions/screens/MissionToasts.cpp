/*
 * Plays the claim notices for missions and achievements on the toast layer. Mission notices each
 * get an element of their own: GetSlotMission hands one out, OnActivate starts its animation, and
 * the animation's end calls Complete, which brings it back to the host's queue through
 * FinishMissionToast. Achievements share one element instead, so the host queues them and a timed
 * routine moves from one to the next. The host itself is found through a single static handle,
 * which instance fills and onDestroy clears.
 */
#include "features/missions/screens/MissionToasts.h"

#include <algorithm>

#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/widgets/Tween.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/ToastManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using Missions = MissionDataSet;

namespace {
// A handle rather than a pointer, so a destroyed host reads as null and instance can open a new
// one.
engine::Handle<MissionToastHost>& current() {
    static engine::Handle<MissionToastHost> h;
    return h;
}
// The toasts fade as a whole, so that an animation run to its end leaves its toast unseen.
void setAlpha(engine::GameObject& o, float a) { o.getOrAddComponent<engine::CanvasGroup>().alpha = a; }
}  // namespace

std::string SlotMissionToast::AbyssTitle(const AbyssMissionView& view) {
    int64_t remaining = 0;
    // A mission in the Clear state shows 0 steps left, whatever its index says.
    if (view.state != "Clear") {
        int n = static_cast<int>(Missions::GetAbyssMissionModelsByMissionId(view.mission_id).size());
        // The current step counts from 1, and a value below 1 means none is given, so the view's
        // own idx stands in.
        int s = view.current_idx < 1 ? view.idx : view.current_idx;
        // The current step still counts as left. With 5 steps and step 3 current, 2 are behind and
        // 3 remain; the clamp keeps an index beyond the table at 0 left instead of a negative
        // number.
        remaining = std::max(0, n - std::clamp(s - 1, 0, n));
    }
    std::string key =
        std::string(view.is_achievement == 1 ? "MISSION.ABYSS_ACHIEVEMENT_TITLE_" : "MISSION.ABYSS_NORMAL_TITLE_") +
        std::to_string(view.mission_id);
    return Locale::getValue(key, ZUtil::commaNotation(remaining));
}

void SlotMissionToast::OnActivate(const PlayerMissionLimit& state) { show(Missions::GetMissionName(state.mission_id)); }
void SlotMissionToast::OnActivate(const PlayerMissionRepeat& state) {
    show(Missions::GetMissionName(state.mission_id));
}
void SlotMissionToast::OnActivate(const AbyssMissionView& view) { show(AbyssTitle(view)); }

void SlotMissionToast::show(const std::string& title) {
    _titleText->setText(title);
    gameObject().setActive(true);
    // An animation still running is stopped first, or two routines would write the alpha and scale
    // of one element.
    if (_playing.valid() && !_playing.done()) _playing.stop();
    _playing = startRoutine(play());
}

engine::Routine SlotMissionToast::play() {
    engine::Handle<engine::GameObject> self = gameObject().handle();
    // The time shown includes both fades: 2.2 seconds give 0.2 in, 1.8 held and 0.2 out. The floor
    // of 0.5 keeps the held part positive, at 0.1 seconds.
    float total = std::max(0.5f, *_showSeconds), fade = 0.2f;
    // The tween steps hold a handle and look the object up each time, so a step that runs after
    // the element is gone does nothing.
    co_await engine::tweenValue(0, 1, fade, engine::easing::outCubic, [self](float t) {
        if (auto* o = self.tryGet()) {
            setAlpha(*o, t);
            o->setLocalScale({0.92f + 0.08f * t, 0.92f + 0.08f * t, 1});
        }
    });
    co_await engine::seconds(total - 2 * fade);
    co_await engine::tweenValue(1, 0, fade, engine::easing::linear, [self](float t) {
        if (auto* o = self.tryGet()) setAlpha(*o, t);
    });
    // Reached only when the animation runs to its end. This is what returns the element for reuse.
    Complete();
}

void SlotMissionToast::Complete() {
    // Calls a copy, so the function stays alive through the call even if the callback sets another
    // one.
    auto cb = _completeCb;
    if (cb) cb(*this);
}

void SlotAchievementToast::OnActivate(const PlayerAchievement& state) {
    gameObject().setActive(false);
    // The name comes from the chain's current step; when the table has no such step, the mission's
    // own name is used.
    auto step = Missions::GetAchievementModel(state.mission_id, state.current_idx);
    _titleText->setText(step ? Missions::GetAchievementName(*step) : Missions::GetAchievementName(state.mission_id));
    gameObject().setActive(true);
    if (_playing.valid() && !_playing.done()) _playing.stop();
    _playing = startRoutine(play());
}

engine::Routine SlotAchievementToast::play() {
    engine::Handle<engine::GameObject> self = gameObject().handle();
    // Shown for 2.4 seconds, this is 0.25 in, 1.9 held and 0.25 out; at the floor of 0.5 the fades
    // meet with nothing held. No Complete follows, as the host times this element itself.
    float total = std::max(0.5f, *_animSeconds), fade = 0.25f;
    co_await engine::tweenValue(0, 1, fade, engine::easing::outBack, [self](float t) {
        if (auto* o = self.tryGet()) {
            // The outBack easing overshoots 1 before it settles. The scale follows it for a small
            // bounce, while alpha is capped at 1.
            setAlpha(*o, std::min(1.f, t));
            o->setLocalScale({0.8f + 0.2f * t, 0.8f + 0.2f * t, 1});
        }
    });
    co_await engine::seconds(total - 2 * fade);
    co_await engine::tweenValue(1, 0, fade, engine::easing::linear, [self](float t) {
        if (auto* o = self.tryGet()) setAlpha(*o, t);
    });
}

MissionToastHost* MissionToastHost::instance() {
    if (auto* host = current().tryGet()) return host;
    auto* toasts = ToastManager::instance();
    if (!toasts) return nullptr;
    auto* host = engine::Layouts::open<MissionToastHost>("missions/UI-MissionToast", &toasts->gameObject());
    // On either failure nothing is stored, so the next call tries again; callers must accept null.
    if (!host) return nullptr;
    // The mission element in the layout is a template for the pool and stays hidden; the
    // achievement element is the one shown, hidden until its first use.
    host->_tempMissionSlot->gameObject().setActive(false);
    host->_slotAchievement->gameObject().setActive(false);
    current() = host->handle<MissionToastHost>();
    return host;
}

void MissionToastHost::onDestroy() {
    // Only the registered host clears the handle, so the end of another instance leaves it in
    // place.
    if (current().tryGet() == this) current() = {};
}

SlotMissionToast* MissionToastHost::GetSlotMission() {
    // Oldest first. Handles whose element has been destroyed are dropped on the way, and the pool
    // is asked only when none is left.
    while (!_slotMissionQueue.empty()) {
        auto h = _slotMissionQueue.front();
        _slotMissionQueue.pop_front();
        if (auto* s = h.tryGet()) return s;
    }
    if (!_slotMissionPool)
        _slotMissionPool =
            std::make_unique<SlotPool<SlotMissionToast>>(*_slotMissionParent, _tempMissionSlot->gameObject(), 0);
    auto* slot = _slotMissionPool->getObj();
    if (!slot) return nullptr;
    slot->gameObject().setActive(false);
    // Counts new elements, not reuses. The completion callback is set here once and stays with the
    // element when it comes back from the queue.
    ++_made;
    slot->SetCompleteCb([this](SlotMissionToast& s) { FinishMissionToast(s); });
    return slot;
}

void MissionToastHost::FinishMissionToast(SlotMissionToast& slot) {
    // Hidden before it is queued, so a waiting element takes no place on screen.
    slot.gameObject().setActive(false);
    _slotMissionQueue.push_back(slot.handle<SlotMissionToast>());
}

void MissionToastHost::PlayMissionToast(const std::vector<Ref<PlayerMissionLimit>>& daily,
                                        const std::vector<Ref<PlayerMissionLimit>>& weekly,
                                        const std::vector<Ref<PlayerMissionRepeat>>& repeat) {
    // Moving the element to the end of its siblings puts a reused one after those already showing.
    // Notices thus follow the order of the lists: daily, weekly, then repeat.
    auto place = [this](auto& entry) {
        auto* slot = GetSlotMission();
        if (!slot) return;
        slot->gameObject().setAsLastSibling();
        slot->OnActivate(*entry);
    };
    for (auto& e : daily) place(e);
    for (auto& e : weekly) place(e);
    for (auto& e : repeat) place(e);
}

void MissionToastHost::PlayAbyssMissionToast(const std::vector<Ref<AbyssMissionView>>& views) {
    for (auto& v : views) {
        auto* slot = GetSlotMission();
        // Without an element for this view, the rest of the list is given up too.
        if (!slot) return;
        slot->gameObject().setAsLastSibling();
        slot->OnActivate(*v);
    }
}

void MissionToastHost::PlayAchievementToast(const std::vector<Ref<PlayerAchievement>>& chains) {
    for (auto& c : chains) _achievementQueue.push_back(c);
    // One chain of waits shows the queue: a later hand-over joins it rather than cutting the one on screen short,
    // and a second chain of waits beside the first would show every later chain for half its length.
    if (!_achievementRunner.valid() || _achievementRunner.done()) PlayAchievementToastQueue();
}

void MissionToastHost::PlayAchievementToastQueue() {
    // With none waiting the element is left as its last animation ended it, faded out.
    if (_achievementQueue.empty()) return;
    // Taken off the queue before it is shown, so queuedAchievements counts only those still
    // waiting. Three chains at 2.4 seconds start at about 0, 2.4 and 4.8 seconds.
    auto next = _achievementQueue.front();
    _achievementQueue.pop_front();
    _slotAchievement->OnActivate(*next);
    _achievementRunner = startRoutine(waitAchievement(_slotAchievement->AnimTime()));
}

// Starts the next one from the tail of the runner itself. The test for a running chain therefore
// sits in PlayAchievementToast and not in the queue method, which is called here before this
// routine has returned.
engine::Routine MissionToastHost::waitAchievement(float seconds) {
    co_await engine::seconds(seconds);
    PlayAchievementToastQueue();
}

}  // namespace features
