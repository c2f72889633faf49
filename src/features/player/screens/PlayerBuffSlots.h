#pragma once
#include <functional>
#include <string>

#include "foundation/core/TickGenerator.h"

namespace features {

// TODO(ui): the popup "Player/Popup-PlayerBuff" binds these slots to its layout (four buff slots, the pioneer part,
// the close button) and shows `toast` texts; until the layouts of the popup exist the slots keep what they show.

/// One account buff in the buff popup: its name and effect, the time left, and the advert that renews it.
class SlotPlayerBuff {
public:
    static constexpr int RETURN_BUFF_ID = 4;
    /// Display variants of the remaining time.
    enum DurationType { Running = 0, Ended = 1, ReturnRunning = 2 };

    void OnCreate(int buffId);
    void OnActivate();
    void BuildInfo();
    void BuildAdv();
    /// Refuses with a toast when no advert is left or the cool-down runs; otherwise plays the advert, after which
    /// the buff is renewed.
    void OnClickAdvBtn();
    void OnTickDuration();
    void OnCompleteDuration();
    void OnTickAdv();
    void OnCompleteAdv();
    void GetPlayerBuff();
    void AfterGetPlayerBuff();

    /// How a toast is shown, and how an advert is played (its argument runs when the advert completes).
    static inline std::function<void(const std::string&)> toast;
    static inline std::function<void(std::function<void()> completed)> showAdvert;

    int _playerBuffId = 0;
    int _buffTypeSetting = 0;
    std::string _titleText, _descText, _durationText, _advText, _advTimeText;
    int _durationType = Ended;
    bool _advBtnVisible = true;
    foundation::RemainTimer _durationTimer, _advTimer;
};

/// The pioneer buff that grows after a return to base, up to its maximum.
class SlotPioneerBuff {
public:
    enum Variant { Inactive = 0, Growing = 1, AtMax = 2 };
    void OnCreate();
    void OnActivate();
    void BuildTimer();
    void onDeactive() { _timer.tickOff(); }

    int _uiTypeSetting = Inactive;
    std::string _conditionNtimeText, _percentText, _maxPercentText, _descriptionText;
    int64_t _buffTime = 0;
    foundation::RemainTimer _timer;
};

}  // namespace features
