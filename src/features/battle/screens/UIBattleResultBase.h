#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIParam.h"

namespace engine {
class Animator;
struct AnimatorController;
class Button;
class CanvasGroup;
class Label;
class SkeletonGraphic;
class Toggle;
}  // namespace engine

namespace features {

/// The base of every content's battle result popup: it reads the outcome, plays the win or defeat animation, and
/// can continue by itself after a countdown of whole real seconds while its remembered toggle is on. Closing it
/// tells the battle screens that the result was confirmed.
class UIBattleResultBase : public UIBase {
public:
    static ParamRef makeParam(bool isWin);
    /// The result animation every result popup plays unless its layout brings its own: "BattleResult_Flag" 1 plays
    /// the win, -1 the defeat, 0 puts the panel back at rest.
    static std::shared_ptr<const engine::AnimatorController> ResultController();

    engine::Handle<engine::Button> _confirmBtn;
    engine::Handle<engine::Animator> _anim;
    engine::Handle<engine::Toggle> _autoContinueTog;
    engine::Handle<engine::Label> _autoContinueNoticeText;
    engine::Handle<engine::CanvasGroup> _autoContinueBtns;
    /// The captain as the most valuable fighter, on popups that have the figure.
    engine::Handle<engine::SkeletonGraphic> _mvpSD;
    /// The reward the popup shows, on popups that have one; it is made ready here for the derived popup to fill.
    VIEW_OPTIONAL(SlotResultRewardAnim, _rewardSlot);
    /// The layout's auto-continue toggle, its notice and the group they fade in with, on popups that continue by
    /// themselves; they become the countdown's pieces when the popup is made.
    VIEW_OPTIONAL(engine::Toggle, _autoToggle);
    VIEW_OPTIONAL(engine::Label, _autoNotice);
    VIEW_OPTIONAL(engine::CanvasGroup, _autoGroup);
    bool _isWin = false;

    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onCreate() override;
    void onDestroy() override;

    virtual engine::Routine PlayAnimEnumerator();
    virtual void BuildResultItem() {}
    virtual void OnClickConfirmBtn() {}
    /// Where the auto-continue toggle is remembered; empty: no auto-continue.
    virtual std::string GetAutoContinueSaveKey() const { return {}; }
    virtual float GetAutoContinueCountdownSec() const { return 2; }
    virtual void OnAutoContinueCountdownFinished() {}
    virtual bool GetAutoContinueDefault() const { return false; }

    static void PlayAnimationSound(const std::string& clip);
    void StartAutoCountdown();
    void StopAutoCountdown();
    void RefreshAutoContinueNoticeText();
    void InitAutoContinueIfNeeded();
    void BuildMvpCaptainSD();
    void OnAutoContinueTogChanged(bool isOn);
    /// Whole seconds a countdown of that length shows: at least one.
    static int CountdownSeconds(float seconds);
    bool counting() const { return _counting; }

private:
    engine::Routine AutoCountdownEnumerator();
    static std::string accountId();
    engine::RoutineHandle _autoCountdownRoutine, _animRoutine;
    bool _counting = false;
};

}  // namespace features
