#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/events/contents/screens/PrizeWheel.h"
#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"
#include "features/events/contents/screens/minigame/MiniGamePanels.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace engine {
class Tween;
}

namespace features {

/// A prize wheel of eight cells. x1 and x10 show their rewards at once; the automatic mode plays one x1 after
/// another, spinning the wheel onto each drawn cell and showing the rewards a second before the next, until the
/// tickets run out or the player stops it. The two wheels differ in their rows, their request and their looks.
class SlotMiniGameWheel : public SlotMiniGameAuto {
public:
    static constexpr float kTurnSeconds = 0.15f;
    static constexpr int kFastTurns = 2;
    static constexpr float kLandSeconds = 1.f;

    VIEW(engine::GameObject, _wheelTransform);
    VIEW(UIButtonUtil, _onceBtn);
    VIEW(UIButtonUtil, _multiBtn);
    VIEW(engine::Image, _onceImg);
    VIEW(engine::Image, _multiImg);
    VIEW(engine::Label, _autoText);
    VIEW(UITypeSetting, _autoBtnUITypeSetting);
    VIEW(engine::Button, _rateBtn);

    SlotMiniGameWheel();
    void OnCreate() override;
    void OnActivate(bool isSeasonal, int contentId) override;

    void BuildSlot();
    void BuildButton() override;
    void OnClickOnceBtn();
    void OnClickMultiBtn();
    void OnClickRateBtn();
    void AfterAuto(int cellIndex);
    void WheelDirection();
    void WheelDirectionFinish();

    int rewardId() const { return _rewardId; }
    const engine::Dict<int, AngleData>& angleDataDic() const { return _angleDataDic; }

protected:
    virtual MiniGameType gameType() const = 0;
    /// The roulette tints its costs in the lacking colour; the mooncake wheel does not.
    virtual bool tintsLack() const = 0;
    /// The wheel's reward cells, in wheel order.
    virtual std::vector<SlotMiniGameRouletteReward*> cells() const = 0;
    /// The reward row of a cell (slot ids from 1); null when the table has none.
    virtual Ref<EventMiniGameSlotRow> rowOf(int slotId) const = 0;
    /// Sends one play (or ten), calls back with the drawn cell index, or runs `failed` after a failure.
    virtual void request(bool useMulti, std::function<void(int)> cb, std::function<void()> failed) = 0;
    /// After x1 or x10: the rewards at once, the wheel stands still.
    void AfterPlay(int cellIndex);
    void Redraw() override { BuildButton(); }
    /// The wheel's own after-handler of x1 and x10.
    virtual void AfterResult(int cellIndex) = 0;

    void RequestAuto() override;

    int _rewardId = 0;
    std::shared_ptr<engine::Tween> _wheelSequence;
    engine::Dict<int, AngleData> _angleDataDic;

private:
    void send(bool useMulti, void (SlotMiniGameWheel::*after)(int));
};

/// The roulette: the seasonal or dungeon event's prize wheel of eight cells.
class SlotMiniGameRoulette : public SlotMiniGameWheel {
    COMPONENT(SlotMiniGameRoulette)
public:
    VIEW_LIST(SlotMiniGameRouletteReward, _rewardSlotList);
    VIEW(engine::Button, _autoBtn);
    void AfterRoulette(int cellIndex) { AfterPlay(cellIndex); }

protected:
    MiniGameType gameType() const override { return MiniGameType::Roulette; }
    bool tintsLack() const override { return true; }
    std::vector<SlotMiniGameRouletteReward*> cells() const override { return _rewardSlotList.all(); }
    Ref<EventMiniGameSlotRow> rowOf(int slotId) const override;
    void request(bool useMulti, std::function<void(int)> cb, std::function<void()> failed) override;
    void AfterResult(int cellIndex) override { AfterRoulette(cellIndex); }
};

/// The mooncake wheel: the same wheel with its own rows and request, and no lacking colour on its costs.
class SlotMiniGameMooncake : public SlotMiniGameWheel {
    COMPONENT(SlotMiniGameMooncake)
public:
    VIEW_LIST(SlotMiniGameMooncakeReward, _rewardSlotList);
    void AfterMooncake(int cellIndex) { AfterPlay(cellIndex); }

protected:
    MiniGameType gameType() const override { return MiniGameType::Mooncake; }
    bool tintsLack() const override { return false; }
    std::vector<SlotMiniGameRouletteReward*> cells() const override;
    Ref<EventMiniGameSlotRow> rowOf(int slotId) const override;
    void request(bool useMulti, std::function<void(int)> cb, std::function<void()> failed) override;
    void AfterResult(int cellIndex) override { AfterMooncake(cellIndex); }
};

}  // namespace features
