/*
 * Fills the equipment tab from a part and a tier, both kept here, and from the hero held by the
 * owning page. A toggle or a tier arrow changes one of the two and then redraws the list, the
 * header and the arrows; the worn pieces, bonus, orbs, souls and emblem have their own Build
 * methods. OnCreate has to run first, because it stores the page and fills the slot dictionaries
 * that the rest looks up. Between OnActivate and OnDeactivate the tab listens for mount, orb and
 * emblem messages and redraws the parts they touch.
 */
#include "features/gear/screens/PanelHeroInfoEquip.h"

#include "features/gear/logic/EquipmentLogic.h"
#include "features/gear/screens/PopupEquipInfo.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;

// The hero and its id come from two sources, the page's Hero and its heroModel(). A non-zero
// heroId() therefore doesn't prove that hero() is set, and code that needs fields such as awake or
// soul checks hero() itself.
Ref<Hero> PanelHeroInfoEquip::hero() const { return _pageHeroInfo ? _pageHeroInfo->hero() : nullptr; }
int PanelHeroInfoEquip::heroId() const {
    return _pageHeroInfo && _pageHeroInfo->heroModel() ? _pageHeroInfo->heroModel()->id : 0;
}

// find() returns a pointer to the stored pointer, hence the double dereference. A part missing
// from the dictionary gets the weapon slot, so callers have a slot to work on without a null
// check.
SlotEquipMount& PanelHeroInfoEquip::mountOf(EquipPart part) {
    auto* slot = _currentSlotDic.find(part);
    return slot ? **slot : *_weaponMount;
}

void PanelHeroInfoEquip::OnCreate(PageHeroInfo& page) {
    _pageHeroInfo = &page;
    _orbEnum->OnCreate(ResultItemTarget::EquipmentOrb, false);
    _soulEnum->OnCreate(ResultItemTarget::HeroSoul, false);
    _currentSlotDic = {};
    _currentSlotDic.set(EquipPart::Weapon, _weaponMount.get());
    _currentSlotDic.set(EquipPart::Armor, _armorMount.get());
    _currentSlotDic.set(EquipPart::Accessory, _accessoryMount.get());
    // The first four entries of the layout's list, rarest last.
    _equipmentSlotDic = {};
    auto entries = _equipmentSlotList.all();
    // Stops at the shorter of the two lists: a layout entry beyond the last rarity is neither
    // created nor entered in the dictionary, so BuildList doesn't fill it.
    for (size_t i = 0; i < entries.size() && i < kEquipRarities.size(); ++i) {
        entries[i]->OnCreate();
        _equipmentSlotDic.set(kEquipRarities[i], entries[i]);
    }
    // The handlers ignore the on/off value, so going from weapon to armor runs OnChangePart twice,
    // first for the weapon and then for the armor.
    _weaponToggle->onValueChanged.add(*this, [this](bool) { OnChangePart(EquipPart::Weapon); });
    _armorToggle->onValueChanged.add(*this, [this](bool) { OnChangePart(EquipPart::Armor); });
    _accessoryToggle->onValueChanged.add(*this, [this](bool) { OnChangePart(EquipPart::Accessory); });
    _weaponMountBtn->onClick.add(*this, [this] { OnClickMount(EquipPart::Weapon); });
    _armorMountBtn->onClick.add(*this, [this] { OnClickMount(EquipPart::Armor); });
    _accessoryMountBtn->onClick.add(*this, [this] { OnClickMount(EquipPart::Accessory); });
    _autoMountBtn->onClick.add(*this, [this] { OnClickAutoMount(); });
    _leftTierBtn->onClick.add(*this, [this] { MoveTier(-1); });
    _rightTierBtn->onClick.add(*this, [this] { MoveTier(1); });
    _emblemSlot->OnCreate([this] { OnClickEmblem(); });
    // Placeholder figures until BuildOwnBonus puts in the hero's sums at activation.
    _atkStat->buildStatStr(StatType::Atk, "0%");
    _hpStat->buildStatStr(StatType::MaxHp, "0%");
    _defStat->buildStatStr(StatType::Def, "0%");
}

void PanelHeroInfoEquip::OnActivate() {
    _currentEquipPart = EquipPart::Weapon;
    _currentTier = 1;
    BuildTierBtn();
    BuildCurrent();
    BuildOwnBonus();
    BuildOrb();
    BuildSoul();
    BuildEmblem();
    gameObject().setActive(true);
    // Each subscription here needs its counterpart in OnDeactivate with the same key and method,
    // otherwise a closed tab would go on redrawing.
    MM::sub(MMKey::EquipChangeMount, this, &PanelHeroInfoEquip::OnChangeMount);
    MM::sub(MMKey::ChangeEquipmentOrb, this, &PanelHeroInfoEquip::BuildOrb);
    MM::sub(MMKey::EmblemCraft, this, &PanelHeroInfoEquip::OnEmblemCraft);
    MM::sub(MMKey::EmblemReinforce, this, &PanelHeroInfoEquip::OnEmblemReinforce);
    // The list appears a frame later, always on the weapon at tier 1.
    // The interface's root runs it, so it comes whatever becomes of the tab in the meantime.
    if (auto* root = UIBase::uiRootOrNull())
        root->startRoutine(SelectWeaponLater(handle<PanelHeroInfoEquip>()));
    else
        OnChangePart(EquipPart::Weapon);
}

engine::Routine PanelHeroInfoEquip::SelectWeaponLater(engine::Handle<PanelHeroInfoEquip> self) {
    co_await engine::endOfFrame();
    // A tab destroyed with its page has no toggle left to switch.
    auto* tab = self.tryGet();
    if (!tab) co_return;
    // If the weapon toggle is already on, the handler is called directly, so that the list is
    // built without relying on setOn to report a change. Otherwise setOn brings the same handler
    // to run through the toggle.
    if (tab->_weaponToggle->isOn())
        tab->OnChangePart(EquipPart::Weapon);
    else
        tab->_weaponToggle->setOn(true);
}

// Undoes OnActivate. The craft effect is switched off as well, so it isn't still on when the tab
// is opened again.
void PanelHeroInfoEquip::OnDeactivate() {
    _emblemCraftEff->setActive(false);
    MM::unsub(MMKey::EquipChangeMount, this, &PanelHeroInfoEquip::OnChangeMount);
    MM::unsub(MMKey::ChangeEquipmentOrb, this, &PanelHeroInfoEquip::BuildOrb);
    MM::unsub(MMKey::EmblemCraft, this, &PanelHeroInfoEquip::OnEmblemCraft);
    MM::unsub(MMKey::EmblemReinforce, this, &PanelHeroInfoEquip::OnEmblemReinforce);
    gameObject().setActive(false);
}

void PanelHeroInfoEquip::OnChangePart(EquipPart part) {
    // The toggle switched off reports first, so the one switched on ends current.
    _currentEquipPart = part;
    BuildList();
    BuildHeader();
    BuildTierBtn();
}

// A step outside 1 to getMaxTier() is dropped without a redraw: at tier 1 a delta of -1 gives 0
// and returns. The worn pieces don't depend on the shown tier, so BuildCurrent isn't needed.
void PanelHeroInfoEquip::MoveTier(int delta) {
    int next = _currentTier + delta;
    if (next < 1 || next > EquipmentDataSet::getMaxTier()) return;
    _currentTier = next;
    BuildTierBtn();
    BuildList();
    BuildHeader();
}

void PanelHeroInfoEquip::BuildTierBtn() {
    _leftTierBtn->gameObject().setActive(_currentTier != 1);
    // With a maximum of 5, tier 3 shows both arrows and tier 5 only the left one. At tier 1 the
    // right arrow shows whatever the maximum is; if that is 1 too, MoveTier refuses the step.
    _rightTierBtn->gameObject().setActive(_currentTier == 1 || _currentTier != EquipmentDataSet::getMaxTier());
}

void PanelHeroInfoEquip::BuildCurrent() {
    auto h = hero();
    for (auto part : kEquipParts) {
        if (h)
            mountOf(part).OnActivate(EquipmentDataSet::GetCurrentEquipment(h->hero_id, part));
        else {
            mountOf(part).BuildEmpty();
            // OnClickMount reads this field, so it is reset together with the look; a tap must not
            // act on the piece of a hero shown earlier.
            mountOf(part).equipmentData = EquipmentData::Default;
        }
    }
    _autoMountBtn->gameObject().setActive(MissionDataSet::IsGuidePassed(MissionObjective::EquipmentEquipCount));
}

// Every rarity entry gets a piece described by model, tier and rarity, whether or not the player
// owns it. Without a model the id is 0, and without a hero no entry is marked as worn.
void PanelHeroInfoEquip::BuildList() {
    auto model = EquipmentDataSet::GetModel(heroId(), _currentEquipPart);
    auto h = hero();
    auto worn = h ? EquipmentDataSet::GetCurrentEquipment(h->hero_id, _currentEquipPart) : PlayerEquipmentRef{};
    for (auto& [rarity, slot] : _equipmentSlotDic) {
        EquipmentData data(model ? model->id : 0, _currentTier, rarity);
        // The worn piece is compared in full, so the mark appears only while the list stands at
        // its own tier: a worn tier 3 piece marks nothing at tier 2.
        slot->OnActivate(data, worn && worn->IsEqual(data));
    }
}

void PanelHeroInfoEquip::BuildHeader() {
    _headerText->setText(Locale::get("EQUIP.TIER") + " " + EquipmentDataSet::GetTierEmoji(_currentTier));
}

void PanelHeroInfoEquip::BuildOwnBonus() {
    // A stat absent from the sums counts as 0, so its line falls back to a zero bonus instead of
    // keeping the last hero's figure.
    auto sums = EquipmentDataSet::GetHeroOwnBonusSums(heroId());
    _atkStat->buildStatStr(StatType::Atk, GearPercent(sums.get(StatType::Atk, 0)));
    _hpStat->buildStatStr(StatType::MaxHp, GearPercent(sums.get(StatType::MaxHp, 0)));
    _defStat->buildStatStr(StatType::Def, GearPercent(sums.get(StatType::Def, 0)));
}

// Also runs on ChangeEquipmentOrb, which PopupEquipInfo publishes after a crest roll, so the count
// behind the popup follows the spending.
void PanelHeroInfoEquip::BuildOrb() {
    auto res = PlayerDataSet::playerResource();
    _orbEnum->BuildValue(BBNumber(res ? res->equipment_orb : 0));
}

void PanelHeroInfoEquip::BuildSoul() {
    auto h = hero();
    _soulEnum->BuildValue(BBNumber(h ? h->soul : 0));
}

// The reinforce text is both hidden and emptied without an emblem, so no level of another hero
// stays in the label. An emblem at reinforce 3 shows "+3".
void PanelHeroInfoEquip::BuildEmblem() {
    int id = heroId();
    auto emblem = EmblemDataSet::GetPlayerEmblem(id);
    _emblemSlot->OnActivate(id, static_cast<bool>(emblem), false, -1);
    _emblemReinforceText->gameObject().setActive(static_cast<bool>(emblem));
    _emblemReinforceText->setText(emblem ? "+" + foundation::ZUtil::commaNotation(emblem->reinforce) : "");
}

// Opens the piece stored in the slot by BuildCurrent, not the one the list stands on; an empty
// slot only gives a toast.
void PanelHeroInfoEquip::OnClickMount(EquipPart part) {
    auto& data = mountOf(part).equipmentData;
    if (data.IsNull()) {
        UIManager::playToast(Locale::get("TARRANT.EQUIPMENT_IS_EMPTY"));
        return;
    }
    UIManager::show(UI::Type::EquipInfo, PopupEquipInfo::MakeParam(data));
}

void PanelHeroInfoEquip::OnClickAutoMount() {
    int id = heroId();
    if (EquipmentDataSet::GetHeroPlayerEquipmentList(id).empty()) {
        UIManager::playToast(Locale::get("TARRANT.NO_EQUIP"));
        return;
    }
    // The redraw waits for the result, and a false one leaves the tab as it is. OnChangeMount is
    // called directly here because it also tells the page about the changed hero.
    EquipmentLogic::AutoMount(id, [this](bool result) {
        if (!result) {
            UIManager::playToast(Locale::get("TARRANT.AUTO_EQUIP_UNABLE"));
            return;
        }
        BuildCurrent();
        BuildList();
        OnChangeMount();
        UIManager::playToast(Locale::get("TARRANT.AUTO_EQUIP_RESULT"));
    });
}

void PanelHeroInfoEquip::OnClickEmblem() {
    auto h = hero();
    if (!h) return;
    // The emblem opens from awake 5 on: at 4 the tap ends in the toast, at 5 it goes on to the
    // emblem popup or, without an emblem yet, to the craft popup.
    if (h->awake < 5) {
        UIManager::playToast(Locale::get("SERVER_emblem_is_locked"));
        return;
    }
    if (EmblemDataSet::GetPlayerEmblem(h->hero_id))
        UIManager::show(UI::Type::Emblem, PopupEmblem::MakeParam(h->hero_id));
    else
        UIManager::show(UI::Type::EmblemCraft, PopupEmblemCraft::MakeParam(h->hero_id));
}

// Handles EquipChangeMount, published by PopupEquipInfo after a mount or unmount. Part and tier
// stay as they are, so the player keeps their place in the list.
void PanelHeroInfoEquip::OnChangeMount() {
    if (_pageHeroInfo) _pageHeroInfo->AfterChangeHeroInfo();
    BuildTierBtn();
    BuildList();
    BuildHeader();
    BuildCurrent();
    // The owning bonus is drawn again too: a mount leaves it as it was, and a piece gained while the tab stood open
    // shows in it from the next refresh instead of the figure of the tab's opening.
    BuildOwnBonus();
}

void PanelHeroInfoEquip::OnEmblemCraft() {
    // The page updates its hero before anything is drawn, since BuildSoul reads the souls from the
    // hero the page returns.
    if (_pageHeroInfo) _pageHeroInfo->UpdateHero();
    // Switched off here and on again at the end, so that a second craft starts from an inactive
    // effect even if the first one's is still on.
    _emblemCraftEff->setActive(false);
    OnEmblemReinforce();
    BuildSoul();
    UIManager::playToast(Locale::get("EMBLEM.CRAFT_COMPLETE"));
    _emblemCraftEff->setActive(true);
}

void PanelHeroInfoEquip::OnEmblemReinforce() {
    if (_pageHeroInfo) _pageHeroInfo->UpdateHero();
    BuildEmblem();
    BuildSoul();
}

}  // namespace features
