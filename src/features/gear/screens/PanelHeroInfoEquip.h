#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

class PageHeroInfo;

/// The equipment tab of the hero page: the three worn pieces, the hero's pieces of one part at one tier in all
/// four rarities, the owning bonus of every piece the hero owns, the crest orbs and souls, and the emblem.
class PanelHeroInfoEquip : public engine::Component {
    COMPONENT(PanelHeroInfoEquip)
public:
    VIEW(engine::Toggle, _weaponToggle);
    VIEW(engine::Toggle, _armorToggle);
    VIEW(engine::Toggle, _accessoryToggle);
    VIEW(SlotEquipMount, _weaponMount);
    VIEW(SlotEquipMount, _armorMount);
    VIEW(SlotEquipMount, _accessoryMount);
    VIEW(engine::Button, _weaponMountBtn);
    VIEW(engine::Button, _armorMountBtn);
    VIEW(engine::Button, _accessoryMountBtn);
    VIEW_LIST(SlotEquipList, _equipmentSlotList);
    VIEW(UIObjEnum, _orbEnum);
    VIEW(UIObjEnum, _soulEnum);
    VIEW(engine::Button, _autoMountBtn);
    VIEW(engine::Label, _headerText);
    VIEW(engine::Button, _leftTierBtn);
    VIEW(engine::Button, _rightTierBtn);
    VIEW(SlotStat, _atkStat);
    VIEW(SlotStat, _hpStat);
    VIEW(SlotStat, _defStat);
    VIEW(SlotEmblem, _emblemSlot);
    VIEW(engine::GameObject, _emblemCraftEff);
    VIEW(engine::Label, _emblemReinforceText);

    void OnCreate(PageHeroInfo& page);
    void OnActivate();
    void OnDeactivate();

    EquipPart currentPart() const { return _currentEquipPart; }
    int currentTier() const { return _currentTier; }

private:
    Ref<Hero> hero() const;
    int heroId() const;
    void OnChangePart(EquipPart part);
    void BuildTierBtn();
    void BuildCurrent();
    void BuildList();
    void BuildHeader();
    void BuildOwnBonus();
    void BuildSoul();
    void BuildEmblem();
    void OnClickMount(EquipPart part);
    void OnClickAutoMount();
    void OnClickEmblem();
    void OnChangeMount();
    void BuildOrb();
    void OnEmblemCraft();
    void OnEmblemReinforce();
    void MoveTier(int delta);
    static engine::Routine SelectWeaponLater(engine::Handle<PanelHeroInfoEquip> self);
    SlotEquipMount& mountOf(EquipPart part);

    PageHeroInfo* _pageHeroInfo = nullptr;
    /// The three worn-part slots by part, and the four list entries by rarity; filled once at creation.
    Dict<EquipPart, SlotEquipMount*> _currentSlotDic;
    Dict<EquipRarity, SlotEquipList*> _equipmentSlotDic;
    EquipPart _currentEquipPart = EquipPart::Weapon;
    int _currentTier = 1;
};

}  // namespace features
