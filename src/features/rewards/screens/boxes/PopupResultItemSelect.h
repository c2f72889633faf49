#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/data/HeroTables.h"
#include "features/rewards/data/PickItemTables.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

class PopupResultItemSelect;

/// What one kind of choose-one box lists and which id a chosen entry hands back. The popup keeps one per kind.
class PopupItemSelectState : public foundation::FSMStateOf<const ParamRef&> {
public:
    /// A state is registered under its box kind.
    PopupItemSelectState(PopupResultItemSelect& outer, foundation::ResultItemTarget rewardType, bool isUseFilter)
        : outer(outer), rewardType(rewardType), isUseFilter(isUseFilter) {
        state = static_cast<int>(rewardType);
    }
    void OnBegin(const ParamRef& param) override;
    void OnEnd() override { _isNoneHave = false; }
    virtual void BuildScroll() {}
    virtual void OnClickSlot(int slotIndex, int id);
    virtual void OnChangeNoneHaveToggle(bool isOn) {}
    static ParamRef MakeParam(int boxId);

    PopupResultItemSelect& outer;
    foundation::ResultItemTarget rewardType;
    int rewardId = 0;
    bool isUseFilter = true;
    bool _isNoneHave = false;
    int CurrentId = 0;
    /// The rows of a list state, made from its entry template on the popup's one list, ten kept ready from the
    /// popup's creation; the list takes its rows from the state shown.
    PooledSlots<CustomSlotInterface> slots;
    /// How the list lays out this state's rows: the entry template they are made from, cells a row and the gap.
    engine::GameObject* rowTemplate = nullptr;
    int columns = 1;
    float spacing = 0;
};

/// When an offer of the mixed box can be chosen, and what the player is told while it cannot.
struct MixedOfferRules {
    /// An objective of no name, "NONE" or a name this client does not know asks nothing and is met.
    static bool met(const std::string& objective, int64_t value);
    /// The text of each objective that asks something, one a line; the generic lock text when none does.
    static std::string lockReason(const PickMixedModel& offer);
};

/// A choose-one box: its entries, filtered by element (and for heroes by awakening and by what the player lacks);
/// the chosen id reaches the caller once the popup has left the screen.
class PopupResultItemSelect : public UIBase, public IFilter {
    COMPONENT(PopupResultItemSelect)
public:
    enum class AwakenFilterType { All = 0, NotFullAwaken = 1, FullAwaken = 2 };
    static constexpr int CLOSE_WAIT_MAX_FRAME = 120;

    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(UIObjFilter, _uiFilter);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(CustomSlotInterface, _tempHeroSlot);
    VIEW(CustomSlotInterface, _tempSoulSlot);
    VIEW(CustomSlotInterface, _tempFamiliarSoulSlot);
    VIEW(CustomSlotInterface, _tempEquipSlot);
    VIEW(CustomSlotInterface, _tempCommonSlot);
    VIEW(CustomSlotInterface, tSlotResultItemRune);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _selectBtn);
    VIEW(engine::GameObject, _noneHaveObj);
    VIEW(engine::Toggle, _isNoneHaveToggle);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::GameObject, _awakenFilterParent);
    VIEW(engine::Button, _awakenFilterBtn);
    VIEW(engine::Label, _awakenFilterBtnText);
    VIEW(engine::GameObject, _awakenFilterPopup);
    /// Behind the choices: stops taps on the list under them, and a tap on it closes them.
    VIEW(engine::Button, _awakenFilterPopupBg);
    VIEW(engine::Button, _awakenFilterAllBtn);
    VIEW(engine::Button, _awakenFilterNotFullBtn);
    VIEW(engine::Button, _awakenFilterFullBtn);
    VIEW(engine::GameObject, _awakenFilterAllSelected);
    VIEW(engine::GameObject, _awakenFilterNotFullSelected);
    VIEW(engine::GameObject, _awakenFilterFullSelected);

    static ParamRef MakeParam(foundation::ResultItemTarget target, int boxId, std::function<void(int)> selectCb);
    static ParamRef MakeParamMileageColorStone(std::function<void(int)> selectCb);
    static ParamRef MakeParamAbyssConversion(const std::string& quality, std::function<void(int)> selectCb,
                                             int forbiddenRuneId);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickSelectBtn();
    void closeThen(std::function<void()> callback, UI::Type waitFor);
    void OnChangeIsNoneHaveToggle(bool isOn);
    void OnClickAwakenFilterBtn();
    /// Shows or hides the awakening choices and their background together.
    void ShowAwakenChoices(bool shown);
    void OnSelectAwakenFilter(AwakenFilterType type);
    void ResetAwakenFilter();
    bool ShouldShowByAwakenFilter(int heroId) const;
    void CompleteFilter() override;
    foundation::FilterManager& FilterManager() { return _filter; }
    foundation::FilterManager& filterManager() override { return _filter; }
    PopupItemSelectState* CurrentState() const { return _fsmSystem.currentState.get(); }

    /// Lists the entries, nothing chosen, in the rows of the current state.
    void BuildList(std::vector<ParamRef> entries, bool ownsEmptyMark);
    void MarkSelected(int index);
    void ChangeState(foundation::ResultItemTarget target, const ParamRef& param);
    const std::vector<ParamRef>& entries() const { return _entries; }

private:
    foundation::FSMSystem<foundation::ResultItemTarget, PopupItemSelectState> _fsmSystem;
    std::function<void(int)> _selectCb;
    int _forbiddenRuneId = 0;
    AwakenFilterType _currentAwakenFilter = AwakenFilterType::All;
    foundation::FilterManager _filter;
    std::vector<ParamRef> _entries;
};

}  // namespace features
