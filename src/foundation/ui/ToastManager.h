#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

#include "foundation/ui/UITypeSetting.h"

ENUM(ToastType, int, Base = 0, GuildBoss = 1)

/// The slot of a plain or guild-boss toast. Its look comes from its type settings; it shows for its hold time,
/// fades and then reports that it is done.
class SlotToastMessage : public CustomSlotInterface {
    COMPONENT(SlotToastMessage)
public:
    using ToastType = ::ToastType;
    VIEW(engine::Label, _text);
    VIEW(UITypeSetting, _type);
    /// How long the toast stays, in scaled game seconds, fade-in and fade-out included.
    VIEW_VALUE(float, _showSeconds, 1.8f);

    using CustomSlotInterface::OnActivate;
    void OnActivate(const std::string& text, ToastType type);
    void SetCompleteCb(std::function<void(SlotToastMessage&)> cb) { _finishCb = std::move(cb); }
    /// The end of the toast's animation.
    void Complete();
    /// Ends the toast at once, if it still shows.
    void Withdraw();
    bool showing() const { return _showing; }
    const std::string& text() const { return _shownText; }

private:
    engine::Routine play();
    std::function<void(SlotToastMessage&)> _finishCb;
    engine::RoutineHandle _playing;
    std::string _shownText;
    bool _showing = false;
};

/// Hosts the toasts on the toast layer: every toast shows at once, above those already shown, and finished slots
/// wait in a queue for reuse.
class ToastManager : public engine::Component {
    COMPONENT(ToastManager)
public:
    VIEW(SlotToastMessage, _tempSlot);
    VIEW(engine::GameObject, _slotParent);

    /// The toast host of the UI scene, if it is built.
    static ToastManager* instance();
    /// Builds the pools and queues and makes this the common toast host; run once by whoever hosts it.
    void OnCreate();
    /// Builds the pools and queues only: a scene's own toast area, apart from the common host.
    void BuildPools();
    void PlayToast(const std::string& text);
    void PlayGuildBossToast(const std::string& text);
    // The mission and achievement toasts have a host of their own over this one, made by the missions.

    SlotToastMessage* GetSlot();
    void FinishToast(SlotToastMessage& slot);
    size_t waitingSlots() const { return _toastQueue.size(); }

protected:
    void onDestroy() override;

private:
    void play(const std::string& text, ToastType type);
    std::unique_ptr<SlotPool<SlotToastMessage>> _slotPool;
    std::deque<engine::Handle<SlotToastMessage>> _toastQueue;
};

/// A notice that scrolls across a bar, 5 units a frame, from 1500 units right to 1500 units left, and again.
class UrgentMessage : public UIBase {
    COMPONENT(UrgentMessage)
public:
    static constexpr float NOTICE_SCROLL_SPEED = 5.0f;
    static constexpr float MAX_NOTICE_SCROLL = 1500.0f;

    void init();
    void urgentOn(const std::string& text);
    void urgentOff() { isUrgentOn = false; }

    float curNoticePos = 0;
    bool isUrgentOn = false;

protected:
    void update() override;

private:
    void place();
    engine::Handle<engine::RectTransform> scrollRectTr;
    engine::Handle<engine::Label> toastText;
};

/// An earlier toast slot that wraps its text into at most five lines itself.
class SlotToastMessage_Old : public CustomSlotInterface {
    COMPONENT(SlotToastMessage_Old)
public:
    VIEW_VALUE(int, maxWidth, 490);
    VIEW_VALUE(bool, onInit, false);
    VIEW_LIST(engine::Label, toastText);
    VIEW_LIST(engine::Label, realText);
    VIEW(engine::Label, textZ);

    void OnCreate() override;
    void build(const std::string& text);

private:
    engine::Routine play();
    /// The slot's pop-in, restarted by every text.
    engine::RoutineHandle toastAnim;
};
