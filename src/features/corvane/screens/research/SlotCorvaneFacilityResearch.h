#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "features/corvane/data/FacilityTables.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityLevelUp.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

struct PlayerCorvane;
class SlotCorvaneFacilityResearch;

/// One research item of the laboratory or the training room, as a list row: a small state machine keyed by the
/// room, whose state fills the texts and decides what the button does.
class SlotCorvaneFacilityResearch : public CustomSlotInterface {
    COMPONENT(SlotCorvaneFacilityResearch)
public:
    ENUM_NESTED(ResearchState, int, None = -1, Wait = 0, Researching = 1, Done = 2, Impossible = 3, MaxLevel = 4)

    /// What the slot shows of an item, and what it does; made alone (no slot) it is the summary of the level the
    /// running research of a room reaches.
    class SlotState : public foundation::FSMState {
    public:
        SlotState() = default;
        /// The summary of the running research of a room, made before it is completed.
        explicit SlotState(FacilityType type);
        SlotCorvaneFacilityResearch* outer = nullptr;
        int researchId = 0;
        std::string Name, Desc;
        int Level = 0;
        std::string ValueText, NextValueText;
        int64_t ResearchTime = 0;
        int Cost = 0;
        int64_t FinishAt = 0;
        std::string unlockLocaleKey;
        FacilityType facilityType = FacilityType::NONE;
        Ref<PlayerCorvane> PlayerCorvane() const;
        void OnBegin(const foundation::FSMParam* param) override;
        virtual void BuildInfo() {}
        virtual void Start() {}
        virtual void CompleteCash() {}
        virtual void Complete() {}
        int GetCashCost() const;
    };
    using StateRef = std::shared_ptr<SlotState>;

    VIEW(engine::Label, _nameText);
    VIEW(SlotFacilityStat, _statSlot);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _unlockText);
    VIEW(engine::CostButton, _researchBtn);
    VIEW(engine::Looks, _typeSetting);

    static ParamRef MakeParam(FacilityType type, int researchId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickResearchBtn();
    ResearchState researchState() const { return _researchState; }
    StateRef currentState() const;

    // The visual builders the states call.
    void BuildBase(const SlotState& s);
    void BuildWait(const SlotState& s);
    void BuildResearching(const SlotState& s);
    void BuildSet(ResearchState state);
    void BuildImpossible(const SlotState& s, int lockLevel);

protected:
    void update() override;

private:
    std::unique_ptr<foundation::FSMSystem<FacilityType, SlotState>> _fsmSystem;
    FacilityType _facilityType = FacilityType::NONE;
    int _researchId = 0;
    ResearchState _researchState = ResearchState::None;
};

/// The research list of the laboratory or the training room.
class PopupFacilityResearch : public UIBase {
    COMPONENT(PopupFacilityResearch)
public:
    VIEW(engine::Label, _titleText);
    VIEW(UIObjEnum, _essenceObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCorvaneFacilityResearch, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    /// Research rows kept ready under the list from the popup's making.
    static constexpr int PooledEntries = 8;
    static ParamRef MakeParam(FacilityType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    int itemCount() const { return static_cast<int>(_ids.size()); }

private:
    void BuildEssence();
    void Refresh();
    void BuildIds();
    FacilityType _facilityType = FacilityType::NONE;
    PooledSlots<SlotCorvaneFacilityResearch> _slotPool;
    std::vector<int> _ids;
};

/// One research in detail: its start confirmed, its instant completion for cash, or the result of a completion.
class PopupCorvaneFacilityResearchDesc : public UIBase {
    COMPONENT(PopupCorvaneFacilityResearchDesc)
public:
    using ResearchState = SlotCorvaneFacilityResearch::ResearchState;
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _statText);
    VIEW(engine::Label, _currentValueText);
    VIEW(engine::Label, _nextValueText);
    VIEW(engine::GameObject, _arrowObj);
    VIEW(engine::Label, _timeText);
    VIEW(engine::GameObject, _enumObj);
    /// The currency the player holds for this step, essence to start or cash to finish at once, and its amount.
    VIEW(engine::Image, _myEnumIcon);
    VIEW(engine::Label, _myEnumText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::CostButton, _payBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakeParam(FacilityType type, ResearchState state, SlotCorvaneFacilityResearch::StateRef slotState,
                              std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickConfirmBtn();
    ResearchState state() const { return _state; }
    /// The research shown: the row's own state, or the summary of the home check.
    const SlotCorvaneFacilityResearch::StateRef& slotState() const { return _slotState; }

private:
    engine::Routine Refresh();
    void WriteCash();
    ResearchState _state = ResearchState::None;
    SlotCorvaneFacilityResearch::StateRef _slotState;
    engine::RoutineHandle _refresh;
    std::function<void()> _closeCb;
};

}  // namespace features
