#pragma once
#include <utility>
#include <vector>

#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/corvane/data/FacilityTables.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityLevelUp.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

class PopupCorvaneFacilityFormation;

/// What a hero slot of the crew popup shows: the hero, its two room skills, the room it stands in, and whether
/// one of its skills belongs to this room.
class SlotCorvaneFacilityHero : public CustomSlotInterface {
public:
    VIEW(engine::Image, _thumbnail);
    VIEW(SlotFacilityStat, _statSlot1);
    VIEW(SlotFacilityStat, _statSlot2);
    VIEW(engine::Image, _abilityIcon1);
    VIEW(engine::Image, _abilityIcon2);
    VIEW(engine::Image, _facilityIcon);
    VIEW(engine::Looks, _typeSetting);
    int heroId() const { return _heroId; }

protected:
    /// The open crew popup, looked up as the slot is made.
    void FindPopup();
    void ShowThumbnail();
    /// The two skills' lines and icons, then the look of whether one belongs to this room.
    void ShowSkills();
    /// The mark of the room the hero stands in, if any.
    void ShowStandingRoom();
    int _heroId = 0;
    FacilityType _facilityType = FacilityType::NONE;
    /// The open crew popup that a tap tells.
    engine::Handle<PopupCorvaneFacilityFormation> _popupCorvaneFacilityFormation;
};

/// One of the room's two places.
class SlotCorvaneFacilityFormationMount : public SlotCorvaneFacilityHero {
    COMPONENT(SlotCorvaneFacilityFormationMount)
public:
    VIEW(engine::Button, _removeBtn);
    VIEW(engine::GameObject, _emptyText);
    void OnCreate() override;
    void Show(int heroId, FacilityType type);
};

/// A hero of the list; a tap puts it in the first empty place.
class SlotCorvaneFacilityFormationList : public SlotCorvaneFacilityHero {
    COMPONENT(SlotCorvaneFacilityFormationList)
public:
    VIEW(engine::Button, _thisBtn);
    static ParamRef makeParam(FacilityType type, int heroId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
};

/// The crew of a room: two places and the heroes to choose from, an automatic choice and the save.
class PopupCorvaneFacilityFormation : public UIBase {
    COMPONENT(PopupCorvaneFacilityFormation)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _autoBtn);
    VIEW(engine::Button, _saveBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(SlotCorvaneFacilityFormationMount, _mountSlot1);
    VIEW(SlotCorvaneFacilityFormationMount, _mountSlot2);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCorvaneFacilityFormationList, _tempSlot);
    /// Hero rows kept ready under the list from the popup's making.
    static constexpr int PooledEntries = 7;

    static ParamRef makeParam(FacilityType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void setHero(int heroId);
    void removeHero(int heroId);
    void OnClickAuto();
    void OnClickSave();
    std::pair<int, int> currentHero() const { return _currentHero; }
    const std::vector<int>& listed() const { return _listed; }

private:
    void BuildMounts();
    void BuildList(bool first);
    FacilityType _facilityType = FacilityType::NONE;
    std::pair<int, int> _currentHero{0, 0};
    std::vector<int> _listed;
    PooledSlots<SlotCorvaneFacilityFormationList> _slotPool;
};

}  // namespace features
