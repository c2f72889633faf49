#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/farm/data/FarmBeans.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One tab of the dress-up popup's row of part kinds: its name, and whether it is the chosen one.
class SlotFarmToggle : public CustomSlotInterface {
    COMPONENT(SlotFarmToggle)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _selectTypeSetting);

    static UIParam MakeParam(int id, std::function<void(int)> clickCb, bool isSelected);
    /// The tab's label: the kind's name by its index, empty outside the six kinds.
    static std::string TitleOf(int id);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void OnClickThisBtn();
    int id() const { return _id; }
    bool isSelected() const { return _isSelected; }

private:
    int _id = 0;
    std::function<void(int)> _clickCb;
    bool _isSelected = false;
};

/// One look of the dress-up list: its picture, owned, equipped or not yet owned, and whether it is chosen.
class SlotFarmThumbnail : public CustomSlotInterface {
    COMPONENT(SlotFarmThumbnail)
public:
    enum class TypeSetting { Base = 0, Equipped = 1, NonHave = 2 };
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Image, _dressupImage);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _selectObj);

    static UIParam MakeParam(const std::string& dressType, int dressId, std::function<void(int, int)> cb);
    /// The look of a part: not owned, equipped, or owned.
    static TypeSetting LookOf(const std::string& dressType, int dressId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void BuildIsSelect(bool isSelect) override;
    void OnClickThisBtn();
    int dressId() const { return _dressId; }

private:
    std::string _dressType;
    int _dressId = 0;
    std::function<void(int, int)> _cb;
};

/// The farm's looks of one kind: the chosen look previewed with its story and how it is obtained, and the change to
/// an owned one. The list's entries come from a pool of five made ahead.
class PopupFarmDressup : public UIBase, public ParamSlotSource<SlotFarmThumbnail> {
    COMPONENT(PopupFarmDressup)
public:
    VIEW(engine::Label, tText_Name);
    VIEW(engine::Label, tText_Story);
    VIEW(engine::Label, tText_Unlock);
    VIEW(engine::Image, tImg_FullView);
    VIEW(UITypeSetting, thaveTypeSetting);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotFarmThumbnail, _tempSlot);
    VIEW(engine::RecyclingList, _idScroll);
    VIEW(SlotFarmToggle, _tempToggleSlot);
    VIEW(UIButtonUtil, tBtn_Change);
    VIEW(engine::Button, tBtn_Close);
    VIEW(engine::Button, tTouch);

    /// The parts of a kind the list shows: active rows with an id, hidden ones only when owned.
    static std::vector<int> ListedDressIds(const std::string& dressType);
    static const std::string& KindAt(int partIndex);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnDressUpPageLoaded();
    void SelectPartTab(int partIndex);
    void OnToggleValueChanged(int partIndex);
    void BuildCurrentDress();
    void BuildScroll(bool refresh);
    void OnClickDressSlot(int idx, int dressId);
    void OnClickChangeBtn();
    int currentDressId() const { return _currentDressId; }
    int selectedPartIndex() const { return _selectedPartIndex; }
    int selectedEntry() const { return _selectedEntry; }
    const std::vector<int>& listed() const { return _listed; }
    /// Entries made so far, in view and idle.
    int entriesMade() const {
        return _slotPool ? _slotPool->queueCount() + static_cast<int>(_scroll->visibleSlots().size()) : 0;
    }
    /// An entry is filled from its parameters and marked when it is the chosen one.
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    void BuildTabs(bool refresh);
    void SelectEntry(int idx);
    int _currentDressId = 0;
    int _selectedPartIndex = 0;
    int _selectedEntry = -1;
    bool _tabsBuilt = false;
    std::vector<int> _listed;
};

/// The farm's decoration on its page: the background, windmill, mailbox, ship, nest and lands in the looks the farm
/// on screen has equipped; a kind with none keeps its default picture.
class UIFarmDressThing : public engine::Component {
    COMPONENT(UIFarmDressThing)
public:
    VIEW_OPTIONAL(engine::Image, tBg_farmland);
    VIEW_OPTIONAL(engine::Image, tBg_Floor);
    VIEW_OPTIONAL(engine::Image, tBg_fan);
    VIEW_OPTIONAL(engine::Image, tBg_fan1);
    VIEW_OPTIONAL(engine::Image, tBg_fan2);
    VIEW_OPTIONAL(engine::Image, tBg_Mail);
    VIEW_OPTIONAL(engine::Image, tBg_corvane);
    VIEW_OPTIONAL(engine::Image, tBg_Need);
    /// The land views; each has its ground `tImg_Farmland` and its lock `tImg_Lock`.
    engine::ViewList<engine::GameObject> tFarmFarmland{this, "tFarmFarmland", false};

    void RefreshFromDataSet();
    void ApplyDressEquip(const PlayerFarmDressEquip* dressEquip);
    /// For land view i: its ground at 2i and its lock at 2i + 1.
    std::vector<engine::Image*> GetFarmlandImages();
    engine::Image* GetFarmlandImage(int index);
};

}  // namespace features
