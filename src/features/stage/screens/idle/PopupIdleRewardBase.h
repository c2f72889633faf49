#pragma once
#include <cstdint>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/stage/screens/idle/IdleRewardSlots.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"

/// The voyage log: the time the voyage has gathered since the last collection, what it pays in metal, magicite and
/// essence, the collection, and the way to the quick earnings. The display counts on each second until it is full,
/// also while the log is closed.
class PopupIdleRewardBase : public UIBase {
    COMPONENT(PopupIdleRewardBase)
public:
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Button, _getNowBtn);
    VIEW(engine::Button, _getBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _slotParent);
    VIEW(engine::GameObject, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildLevel();
    void BuildTimer();
    void OnTickTimer() { BuildTimer(); }
    void OnClickGetNowBtn();
    void OnClickGetBtn();
    void AfterGet();
    int64_t rewardTime() const { return _rewardTime; }

private:
    IdleRewardSlots _slots;
    foundation::RemainTimer _timer;
    int64_t _rewardTime = 0;
};

/// Collects the gathered idle reward at once, showing what it was.
class PopupIdleRewardAutoReceive : public UIBase {
    COMPONENT(PopupIdleRewardAutoReceive)
public:
    VIEW(engine::Label, _timeText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _slotParent);
    VIEW(engine::GameObject, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
    void AfterGet();

private:
    IdleRewardSlots _slots;
    int64_t _rewardTime = 0;
};

/// What the ship fought while the game was closed: the time away and the stages before and after. It shows once;
/// closing it goes on with the login's entry popups.
class PopupIdleRewardOffline : public UIBase {
    COMPONENT(PopupIdleRewardOffline)
public:
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _beforeStageText);
    VIEW(engine::Label, _afterStageText);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();

private:
    engine::Ref<features::OfflineRewardData> _offlineRewardData;
};
