/*
 * Draws the equipment tab of the collection book and the popup listing the pieces one collection
 * counts. The tab fetches the rows of the chosen part and makes one parameter set per tier; a tier
 * group reads those rows back through the tab's interface pointer and hands them to its entries by
 * rarity. A level-up goes from the entry to CollectionLogic, whose callback redraws the entry and
 * publishes a message; on it the tab redraws its totals and red dot without rebuilding the list.
 * Activation subscribes the tab to that message and deactivation must undo it.
 */
#include "features/social/collections/screens/CollectionEquipment.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/logic/CollectionLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using D = CollectionDataSet;

namespace {

/// How many slot objects the tier list and the piece list make before they are first shown.
constexpr int kListPool = 10;

// The order fixes which entry of a tier group shows which rarity: entry 0 is Advanced, entry 3
// Legendary. Reordering it moves the rows on screen.
constexpr EquipRarity kRarities[] = {EquipRarity::Advanced, EquipRarity::Rare, EquipRarity::Epic,
                                     EquipRarity::Legendary};

}  // namespace

// ---- one rarity of a tier ----

void SlotCollectionEquipLevelUp::OnCreate() {
    // Both the tier group and every Build call this. Without the guard each rebuild would add the
    // click listeners again, and one tap could send several level-ups.
    if (_created) return;
    _created = true;
    _fxObj->setActive(false);
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _levelUpBtn->onClick().add(*this, [this] { OnClickLevelUpBtn(); });
}

// Null without a row, and also when the data set has no entry for it; callers treat both as level
// 0 with nothing counted.
Ref<PlayerEquipmentCollection> SlotCollectionEquipLevelUp::PlayerEquipmentCollection() const {
    return _collectionEquipmentDataModel
               ? EquipmentDataSet::GetPlayerEquipmentCollection(_collectionEquipmentDataModel->id)
               : nullptr;
}

void SlotCollectionEquipLevelUp::Build(const Ref<CollectionEquipmentDataModel>& row) {
    OnCreate();
    _collectionEquipmentDataModel = row;
    gameObject().setActive(row != nullptr);
    if (!row) return;
    // A recycled tier group may now show another tier: its entries start without the last level-up's effect.
    _fxObj->setActive(false);
    _uiTypeSetting->active(row->rarity);
    showSprite(*_statImage, D::GetStatIcon(row->equipPart).name);
    BuildLevel();
    BuildButton();
}

void SlotCollectionEquipLevelUp::BuildLevel() {
    const auto& row = _collectionEquipmentDataModel;
    if (!row) return;
    auto entry = PlayerEquipmentCollection();
    int level = entry ? entry->level : 0;
    int count = entry ? entry->count : 0;
    // The target grows with the level: at 3 pieces per level, level 0 needs 3 and level 2 needs 9.
    // With 7 counted at level 2 the button stays locked; with 11 it opens, the bar stops at 9 and
    // the text still shows the full count.
    int max = row->count_per_level * (level + 1);
    _canLevelUp = entry && count >= max;
    _rarityLevelText->setText(EquipmentDataSet::GetRarityName(row->rarity) + " " +
                              Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level)));
    // The upper end is at least 1, so a target of 0 does not collapse the slider's range.
    _slider->setRange(0.0f, static_cast<float>(std::max(1, max)));
    _slider->setValue(static_cast<float>(std::min(count, max)));
    float value = entry ? entry->GetStatValue() * 100.0f : 0.0f;
    _statText->setText(D::GetStatStr(row->equipPart, BBNumber(value)).value_or(""));
    // Without an entry both counts read as plain numbers; with one, the count is grouped.
    std::string counted = entry ? ZUtil::commaNotation(count) : ZUtil::commaNotation(0.0f, 2);
    _sliderText->setText(counted + " / " + ZUtil::commaNotation(static_cast<float>(max), 2));
}

void SlotCollectionEquipLevelUp::BuildButton() {
    // The effect object is on while a level-up is not possible and off once it is. It relies on
    // _canLevelUp, so BuildLevel has to run first.
    _levelUpBtnUiEffect->setActive(!PlayerEquipmentCollection() || !_canLevelUp);
}

void SlotCollectionEquipLevelUp::OnClickLevelUpBtn() {
    if (!_collectionEquipmentDataModel) return;
    // The button still takes taps while locked and answers with a toast instead of a request.
    if (!_canLevelUp) {
        UIManager::playToast(Locale::get("SERVER_lack_level"));
        return;
    }
    auto self = handle<SlotCollectionEquipLevelUp>();
    auto row = _collectionEquipmentDataModel;
    CollectionLogic::collectionEquipmentLevelUp(row->id, [self, row] {
        // By the time the reply comes, the slot may be gone or recycled for another tier. The
        // handle covers the first case and the row comparison the second; the message goes out
        // either way, so the tab still updates.
        auto* slot = self.tryGet();
        if (slot && slot->row() == row) slot->AfterLevelUp();
        MM::pub(MMKey::CollectionEquipmentLevelUp, MM::Args{row->equipPart});
    });
}

void SlotCollectionEquipLevelUp::AfterLevelUp() {
    // Switching the object off and on again restarts the effect when it is still active from an
    // earlier level-up.
    _fxObj->setActive(false);
    _fxObj->setActive(true);
    BuildLevel();
    BuildButton();
}

void SlotCollectionEquipLevelUp::OnClickInfoBtn() {
    const auto& row = _collectionEquipmentDataModel;
    if (!row) return;
    UIManager::show(UI::Type::CollectionEquipInfo,
                    PopupCollectionEquipInfo::MakeParam(row->tier, row->rarity, row->equipPart));
}

// ---- one tier ----

ParamRef CollectionGroupEquipmentSlot::MakeParam(EquipPart part, int tier, IUIEquipmentInfo* source) {
    auto p = ::makeParam();
    p->set("equip_part", part);
    p->set("tier", tier);
    // A plain pointer that owns nothing: the source has to outlive the parameters and the slots
    // that read them.
    p->set("i_ui_equipment_info", source);
    return p;
}

void CollectionGroupEquipmentSlot::OnCreate() {
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    for (auto* entry : _slotList.all()) entry->OnCreate();
}

void CollectionGroupEquipmentSlot::OnActivate(const UIParam& param) {
    OnCreate();
    CustomSlotInterface::OnActivate(param);
    _equipPart = param.getOr<EquipPart>("equip_part", EquipPart::Weapon);
    _tier = param.getOr<int>("tier", 1);
    _iUiEquipmentInfo = param.getOr<IUIEquipmentInfo*>("i_ui_equipment_info", nullptr);
    _titleText->setText(Locale::get("COLLECTION.TIER_" + std::to_string(_tier)));
    engine::Dict<EquipRarity, Ref<CollectionEquipmentDataModel>> byRarity;
    if (_iUiEquipmentInfo)
        for (auto& row : _iUiEquipmentInfo->CurrentEquipmentModelList())
            if (row->tier == _tier && row->equipPart == _equipPart) byRarity.set(row->rarity, row);
    // A rarity with no row in this tier gets null, which hides its entry. If a tier has only Rare
    // and Epic rows, entries 0 and 3 disappear.
    for (size_t i = 0; i < _slotList.size() && i < std::size(kRarities); ++i)
        _slotList[static_cast<long long>(i)].Build(byRarity.get(kRarities[i], nullptr));
}

// ---- the tab ----

engine::Toggle& UICollectionEquipment::toggleOf(EquipPart part) {
    switch (part) {
        case EquipPart::Armor:
            return *_armorToggle;
        case EquipPart::Accessory:
            return *_accessoryToggle;
        default:
            return *_weaponToggle;
    }
}

void UICollectionEquipment::OnCreate() {
    for (EquipPart part : kEquipParts)
        toggleOf(part).onValueChanged.add(*this, [this, part](bool on) { OnChangeEquipPart(part, on); });
    _redDotDic.set(EquipPart::Weapon, _weaponReddotObj.get());
    _redDotDic.set(EquipPart::Armor, _armorReddotObj.get());
    _redDotDic.set(EquipPart::Accessory, _accessoryReddotObj.get());
    InitSlots(*_scroll, *_tempSlot, kListPool);
}

void UICollectionEquipment::OnActivate() {
    _statFxObject->setActive(false);
    _currentEquipPart = EquipPart::Weapon;
    BuildStat();
    for (EquipPart part : kEquipParts) BuildReddot(part);
    MM::sub(MMKey::CollectionEquipmentLevelUp, this, &UICollectionEquipment::AfterLevelUp);
    gameObject().setActive(true);
    // Stops a routine left from an earlier activation, so two of them cannot both build the list.
    _deferred.stop();
    _deferred = startRoutine(afterFrame());
}

engine::Routine UICollectionEquipment::afterFrame() {
    co_await engine::endOfFrame();
    // With the toggle already on, setting it again would bring no change to react to, so the list
    // is built directly. Otherwise setOn leads to OnChangeEquipPart, which builds it.
    if (_weaponToggle->isOn()) {
        BuildScroll();
    } else {
        _weaponToggle->setOn(true);
        _currentEquipPart = EquipPart::Weapon;
    }
}

void UICollectionEquipment::OnDeactivate() {
    // A routine still waiting for the end of the frame must not build the list of a closed tab.
    _deferred.stop();
    gameObject().setActive(false);
    MM::unsub(MMKey::CollectionEquipmentLevelUp, this, &UICollectionEquipment::AfterLevelUp);
}

void UICollectionEquipment::OnChangeEquipPart(EquipPart part, bool on) {
    // The listener also hears toggles being switched off; only the one switched on selects a part.
    if (!on) return;
    _currentEquipPart = part;
    BuildScroll();
}

void UICollectionEquipment::BuildStat() {
    const std::pair<StatType, SlotStat*> lines[] = {{StatType::Atk, _atkStatType.get()},
                                                    {StatType::Def, _defStatType.get()},
                                                    {StatType::MaxHp, _maxHpStatType.get()}};
    for (auto& [stat, line] : lines)
        line->buildStatPercent(stat, EquipmentDataSet::GetCollectionBonusStatValue(stat) * BBNumber(100));
}

void UICollectionEquipment::BuildReddot(EquipPart part) {
    if (auto* dot = _redDotDic.get(part, nullptr))
        dot->setActive(EquipmentDataSet::CanCollectionLevelUpEquipPart(part));
}

void UICollectionEquipment::BuildScroll(bool refresh) {
    // The rows are replaced before the list is built, because the tier groups read them through
    // CurrentEquipmentModelList when they activate. Parameter index 0 is tier 1.
    _currentEquipmentModelList = D::GetCollectionEquipmentDataModelList(_currentEquipPart);
    _params.clear();
    for (int tier = 1; tier <= EquipmentDataSet::getMaxTier(); ++tier)
        _params.push_back(CollectionGroupEquipmentSlot::MakeParam(_currentEquipPart, tier, this));
    int count = static_cast<int>(_params.size());
    if (refresh)
        _scroll->refresh(count);
    else
        _scroll->build(count);
}

void UICollectionEquipment::AfterLevelUp(const MM::Args& args) {
    _statFxObject->setActive(false);
    _statFxObject->setActive(true);
    // One level-up brings this message twice: from the entry's callback with the part, then from
    // CollectionLogic without arguments. Only the first can refresh a red dot; the pointer form of
    // any_cast gives null for another type instead of throwing.
    if (!args.empty())
        if (auto* part = std::any_cast<EquipPart>(&args[0])) BuildReddot(*part);
    BuildStat();
}

// ---- the pieces a collection counts ----

ParamRef SlotCollectionEquip::MakeParam(const EquipmentData& data) {
    auto p = ::makeParam();
    p->set("equipment_data", data);
    return p;
}

void SlotCollectionEquip::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _equipmentData = param.getOr<EquipmentData>("equipment_data", EquipmentData::Default);
    // Index 1 means owned, and owned() relies on that number.
    _ownUiTypeSetting->active(EquipmentDataSet::GetPlayerEquipment(_equipmentData) ? 1 : 0);
    _slotEquip->OnActivate(*SlotEquip::MakeParam(_equipmentData, false));
    // Data without a model falls back to hero id 0. The attribute icon is switched both ways
    // below, since a recycled slot may have hidden it for its last piece.
    int heroId = _equipmentData.model ? _equipmentData.model->hero_id : 0;
    _heroImg->setSprite(ResourceManager::getHeroThumbnail(heroId, false));
    showSprite(*_tierIcon, EquipmentDataSet::GetTierIcon(_equipmentData.tier).name);
    auto hero = HeroDataSet::getHeroModel(heroId);
    _attributeIcon->gameObject().setActive(hero != nullptr);
    if (hero) showSprite(*_attributeIcon, CommonEnumUtil::getAttributeSprite(hero->attribute).name);
}

ParamRef PopupCollectionEquipInfo::MakeParam(int tier, EquipRarity rarity, EquipPart part) {
    auto p = ::makeParam();
    p->set("tier", tier);
    p->set("rarity", rarity);
    p->set("equip_part", part);
    return p;
}

void PopupCollectionEquipInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, kListPool);
}

void PopupCollectionEquipInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opened without parameters, the popup shows Advanced weapons of tier 1.
    _tier = param ? param->getOr<int>("tier", 1) : 1;
    _rarity = param ? param->getOr<EquipRarity>("rarity", EquipRarity::Advanced) : EquipRarity::Advanced;
    _currentEquipPart = param ? param->getOr<EquipPart>("equip_part", EquipPart::Weapon) : EquipPart::Weapon;
    _params.clear();
    // The models are filtered by part alone; the popup's tier and rarity are then stamped on each.
    // Pieces the player lacks are listed too, as ownership is looked up later by the slot.
    for (auto& row : EquipmentDataSet::GetModelList())
        if (row->equip_part == _currentEquipPart)
            _params.push_back(SlotCollectionEquip::MakeParam(EquipmentData(row->id, _tier, _rarity)));
    _scroll->build(static_cast<int>(_params.size()));
}

}  // namespace features
