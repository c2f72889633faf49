#pragma once
#include <functional>
#include <string>

#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "foundation/core/TickGenerator.h"

namespace features {

/// One account buff in the buff popup: its name and effect, the time left, and the advert that renews it. What it
/// shows is kept in plain fields and written to the layout's nodes when the slot sits in one.
class SlotPlayerBuff : public engine::Component {
    COMPONENT(SlotPlayerBuff)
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
    VIEW_EVENT(OnClickAdvBtn);
    void OnTickDuration();
    void OnCompleteDuration();
    void OnTickAdv();
    void OnCompleteAdv();
    void GetPlayerBuff();
    void AfterGetPlayerBuff();

    /// Where a test hears the refusals (unset, they are toasts of the toast layer), and how an advert is played
    /// (its argument runs when the advert completes).
    static inline std::function<void(const std::string&)> toast;
    static inline std::function<void(std::function<void()> completed)> showAdvert;

    int _playerBuffId = 0;
    int buffTypeSetting = 0;
    std::string titleText, descText, durationText, advText, advTimeText;
    int durationType = Ended;
    bool advBtnVisible = true;
    foundation::RemainTimer _durationTimer, _advTimer;

    VIEW_OPTIONAL(engine::Looks, _buffTypeSetting);
    VIEW_OPTIONAL(engine::Label, _titleText);
    VIEW_OPTIONAL(engine::Label, _descText);
    VIEW_OPTIONAL(engine::Label, _durationText);
    VIEW_OPTIONAL(engine::Looks, _durationType);
    VIEW_OPTIONAL(engine::Label, _advText);
    VIEW_OPTIONAL(engine::Button, _advBtn);
    VIEW_OPTIONAL(engine::Label, _advTimeText);

private:
    void buildInfo();
    void buildAdv();
    /// Writes the fields to the layout's nodes.
    void show();
};

/// The pioneer buff that grows after a return to base, up to its maximum.
class SlotPioneerBuff : public engine::Component {
    COMPONENT(SlotPioneerBuff)
public:
    enum Variant { Inactive = 0, Growing = 1, AtMax = 2 };
    void OnCreate();
    void OnActivate();
    void BuildTimer();
    void onDeactive() { _timer.tickOff(); }

    int uiTypeSetting = Inactive;
    std::string conditionNtimeText, percentText, maxPercentText, descriptionText;
    int64_t _buffTime = 0;
    foundation::RemainTimer _timer;

    VIEW_OPTIONAL(engine::Looks, _uiTypeSetting);
    VIEW_OPTIONAL(engine::Label, _conditionNtimeText);
    VIEW_OPTIONAL(engine::Label, _percentText);
    VIEW_OPTIONAL(engine::Label, _maxPercentText);
    VIEW_OPTIONAL(engine::Label, _descriptionText);

private:
    void activate();
    void buildTimer();
    void show();
};

}  // namespace features
