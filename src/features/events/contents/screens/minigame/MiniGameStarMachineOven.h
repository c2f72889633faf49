#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/events/contents/screens/minigame/MiniGamePanels.h"
#include "foundation/ui/TweenAnimationManager.h"
#include "foundation/ui/UIButtonUtil.h"

namespace engine {
class ParticleSystem;
}

namespace features {

/// The star machine: one play or ten, one authored animation of the machine per reply, then the prizes. A tap on
/// the machine shows its odds.
class SlotMiniGameStarMachine : public SlotMiniGame {
    COMPONENT(SlotMiniGameStarMachine)
public:
    VIEW(TweenAnimationManager, _machineAnimation);
    VIEW(UIButtonUtil, _slotBtn);
    VIEW(UIButtonUtil, _onceBtn);
    VIEW(engine::Image, _onceImg);
    VIEW(UIButtonUtil, _multiBtn);
    VIEW(engine::Image, _multiImg);

    void OnCreate() override;
    void OnActivate(bool isSeasonal, int contentId) override;
    void BuildButton();
    void OnClickSlotBtn();
    void OnClickOnceBtn();
    void OnClickMultiBtn();
    void AfterClick();
    /// The machine's animation has ended: the layout binds its end here.
    VIEW_EVENT(AfterStarMachine);

protected:
    void Redraw() override { BuildButton(); }

private:
    void send(bool useMulti);
};

/// The oven: each ticket stacks it one step fuller, each stack pays a prize, and a full oven is cooked for its own
/// prize. Its fill level is the server's; the fire grows with it.
class SlotMiniGameOven : public SlotMiniGame {
    COMPONENT(SlotMiniGameOven)
public:
    /// How full the oven is, and how it looks at that level.
    enum class Stage { Small = 0, Medium = 1, Full = 2 };

    VIEW(engine::GameObject, _smallParticleSystem);
    VIEW(engine::GameObject, _mediumParticleSystem);
    VIEW(engine::GameObject, _largeParticleSystem);
    VIEW(engine::GameObject, _glowParticleSystem);
    VIEW(SlotResultRewardBtn, _slotResultRewardBtn);
    /// The full-oven prize with its title.
    VIEW_OPTIONAL(engine::GameObject, _fullObj);
    VIEW(UIButtonUtil, _slotBtn);
    VIEW(engine::Label, _descText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Label, _sliderText);
    VIEW(UIButtonUtil, _onceBtn);
    VIEW(engine::Image, _onceImg);
    VIEW(UIButtonUtil, _multiBtn);
    VIEW(UIButtonUtil, _cookBtn);

    void OnCreate() override;
    void OnActivate(bool isSeasonal, int contentId) override;
    void Build();
    void BuildInfo();
    void BuildSlot();
    void BuildButton();
    void OnClickSlotBtn();
    void OnClickOnceBtn();
    void OnClickMultiBtn();
    void OnClickCookBtn();
    void AfterOven();

    int current() const;
    int max() const;
    int small() const;
    /// The oven is full (or past full, which a changed table can leave).
    bool isMax() const;
    /// The look of a fill level against the oven's steps.
    static Stage StageOf(int current, int small, int max);
    Stage stage() const { return _stage; }

protected:
    void Redraw() override { Build(); }

private:
    void stack(bool isMax);
    engine::ParticleSystem* fire(engine::GameObject& node) const;
    Stage _stage = Stage::Small;
};

}  // namespace features
