#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UITypeSetting.h"

/// One formation cell of a party summary: the hero's face over the colour of its element, an empty cell, or a
/// hidden one, with the slot number and a mark when the hero may not fight here.
class SlotFormationPos : public engine::Component {
    COMPONENT(SlotFormationPos)
public:
    static constexpr int EMPTY_LOOK = 4, HIDDEN_LOOK = 5;

    VIEW(UITypeSetting, _attributeTypeSetting);
    VIEW(engine::Image, _heroThumbnail);
    VIEW_OPTIONAL(engine::Label, _slotIdText);
    VIEW_OPTIONAL(engine::GameObject, _banObj);

    /// Cell `index` (from 0) shows the hero, or an empty cell for id 0.
    void Build(int index, int heroId, int skin, bool ban, bool hidden);
    int slotId() const { return _slotId; }

private:
    int _slotId = 0;
};

/// The party summary of a content page: six formation cells, the familiar, the pet, the captain preset and the
/// way to the party edit page for that content.
class UIPartyInfoMini : public engine::Component {
    COMPONENT(UIPartyInfoMini)
public:
    VIEW(engine::Button, _partyEditBtn);
    VIEW_LIST(SlotFormationPos, _partySlotList);
    VIEW(engine::Image, _familiarThumb);
    VIEW(UITypeSetting, _familiarType);
    VIEW_OPTIONAL(engine::Image, _parThumb);
    VIEW_OPTIONAL(UITypeSetting, _parType);
    VIEW(engine::Label, _captainPresetIdText);
    VIEW(engine::Image, _captainPresetRoleImage);
    VIEW(UITypeSetting, _captainPresetAttributeType);
    VIEW(engine::Label, _captainPresetNameText);

    /// Keeps the content and the action run once the party edit page is open.
    void OnCreate(features::PartyType partyType, std::function<void()> partyEditCb);
    void OnActivate();
    void BuildPet();
    void OnClickPartyEditBtn();

private:
    features::PartyType _partyType = features::PartyType::Basic;
    std::function<void()> _partyEditCb;
    bool _created = false;
};
