/*
 * Declares the hub of the ship, the button slots it is made of, and the screen of a single room. A
 * room's FacilityType ties them together: a slot receives it in OnCreate, the hub looks its slots
 * up by it, and the room screen is given it through the parameter from MakeParam. The slot and the
 * room screen each hold a RemainTimer beside a research start time, with a Tick and a Complete of
 * their own, so a running research is followed separately in each.
 */
#pragma once
#include <cstdint>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Dict.h"
#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "features/corvane/data/FacilityTables.h"
#include "features/corvane/screens/hub/FacilityHeroObj.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"

namespace features {

// Named here only as a reference parameter, so this declaration is enough; code that reads the
// ship's fields needs the full definition.
struct PlayerCorvane;

/// One room on the ship hub: its picture, name, level or what opens it, its research progress and its heroes.
class SlotCorvaneFacilityBtn : public engine::Component {
    COMPONENT(SlotCorvaneFacilityBtn)
public:
    /// The reveal's pop: from this share of its size to its full size, in this many seconds.
    static constexpr float RevealStartScale = 0.2f, RevealSeconds = 0.4f;
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _openLevelText);
    VIEW(engine::Image, _bgImage);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Button, _openBtn);
    VIEW(engine::GameObject, _openTween);
    VIEW(engine::Looks, _typeSetting);
    VIEW(engine::Gauge, _researchSlider);
    VIEW(FacilityHeroObj, _heroSpine1);
    VIEW(FacilityHeroObj, _heroSpine2);

    void OnCreate(FacilityType type);
    void OnActivate();
    engine::Routine BuildHeroSpine();
    void BuildResearchSlider(int64_t endTime);
    FacilityType facilityType() const { return _facilityType; }
    // Read back from the view itself, so the answer is the look now set and not a copy that could
    // fall behind it.
    int look() const { return _typeSetting->currentId(); }
    bool researchCounting() const { return _researchTimer.is_tick(); }

protected:
    void onDisable() override;

private:
    bool AwaitsReturn() const;
    std::string LockText() const;
    void OnClick();
    void OnClickOpen();
    void Tick();
    void Complete();
    FacilityType _facilityType = FacilityType::NONE;
    Ref<PlayerFacility> _playerFacility;
    foundation::RemainTimer _researchTimer;
    int64_t _researchStartTime = 0;
};

/// The ship hub: the eight rooms as buttons.
class UICorvane : public UIBase {
    COMPONENT(UICorvane)
public:
    VIEW(SlotCorvaneFacilityBtn, _bridgeBtn);
    VIEW(SlotCorvaneFacilityBtn, _engineBtn);
    VIEW(SlotCorvaneFacilityBtn, _steelMillBtn);
    VIEW(SlotCorvaneFacilityBtn, _laboraotryBtn);
    VIEW(SlotCorvaneFacilityBtn, _kitchenBtn);
    VIEW(SlotCorvaneFacilityBtn, _trainingRoomBtn);
    VIEW(SlotCorvaneFacilityBtn, _remodelRoomBtn);
    VIEW(SlotCorvaneFacilityBtn, _strategyRoomBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    // Gives nullptr for a room with no entry in the dictionary, so callers test the result before
    // using it.
    SlotCorvaneFacilityBtn* button(FacilityType type) const { return _facilityBtnDic.get(type, nullptr); }

    /// The start of a running research: its end less the research time of the level being researched.
    static int64_t ResearchStartTime(FacilityType type, const PlayerCorvane& ship);

private:
    engine::Routine ActivateButtons();
    // Raw pointers carry no ownership: an entry is good only as long as its slot component exists.
    engine::Dict<FacilityType, SlotCorvaneFacilityBtn*> _facilityBtnDic;
    engine::RoutineHandle _activateRoutine;
};

/// One room of the ship: its picture with its heroes, level and cost, and the ways to its popups.
class UICorvaneFacility : public UIBase {
    COMPONENT(UICorvaneFacility)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::SkeletonGraphic, _facilitySD);
    VIEW(engine::CostButton, _levelUpBtn);
    VIEW(engine::Label, _levelUpCostText);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, _corvaneBtn);
    VIEW(engine::Button, _familiarBtn);
    VIEW(engine::GameObject, _familiarReddot);
    VIEW(engine::Button, _abilityBtn);
    VIEW(engine::Label, _abilityText);
    VIEW(engine::GameObject, _abilityNormalObj);
    VIEW(engine::GameObject, _abilityProgressObj);
    VIEW(engine::Gauge, _abilitySlider);
    VIEW(engine::Label, _abilityTimeText);
    VIEW(FacilityHeroObj, _heroSpine1);
    VIEW(FacilityHeroObj, _heroSpine2);

    static ParamRef MakeParam(FacilityType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    FacilityType facilityType() const { return _facilityType; }
    bool isResearching() const { return _isResearching; }
    // The screen keeps no field for this record, unlike the hub's slot with its _playerFacility,
    // so callers go through this call.
    Ref<PlayerFacility> playerFacility() const;

private:
    void BuildLevel();
    void BuildHeroes();
    void BuildResearch();
    void Tick();
    void Complete();
    void OnClickLevelUp();
    void OnClickFormation();
    FacilityType _facilityType = FacilityType::NONE;
    // Kept apart from the timer, and isResearching() answers from this flag alone, so the two have
    // to be changed together.
    bool _isResearching = false;
    foundation::RemainTimer _researchTimer;
    int64_t _researchStartTime = 0, _researchEndTime = 0;
};

}  // namespace features
