/*
 * Fills the cells of the captain's equipment, preset, trait and battle screens, and holds the
 * trait plan that the trait cells share. A cell is rebuilt through its OnActivate or Build from
 * CaptainDataSet and PlayerDataSet, while its button handlers read the cell's members at tap time,
 * so one wiring serves a cell that later shows something else. Preset, trait and awakening-stage
 * cells announce taps over MM rather than changing the screen themselves, and server-side changes
 * go through CaptainLogic. Trait cells and tier lists hold a plain pointer to the popup's
 * PopupCaptainInfoTraitData; they need OnCreate before OnActivate, and the plan must outlive them.
 */
#include "features/captain/screens/CaptainSlots.h"

#include <algorithm>

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// Grades run from 1 to 3 and the array from 0, hence the shift by one. A null record turns all
// three stars off, which is how a stage without a player record is shown.
void ObjPureStar::Build(const Ref<PlayerCaptainAwakenBattleStage>& record) {
    engine::GameObject* stars[] = {&*_pureStar1, &*_pureStar2, &*_pureStar3};
    for (int g = 1; g <= 3; ++g) stars[g - 1]->setActive(record && record->IsClearGrade(g));
}

// ---- equipment ----

void SlotCaptainEquipBase::OnActivate(int equipmentId) {
    // An id without a table row leaves the pictures the cell already had.
    if (auto row = CaptainDataSet::GetEquipmentModel(equipmentId)) Build(*row);
}

void SlotCaptainEquipBase::Build(const CaptainEquipmentModel& row) {
    // The piece's picture comes from the equipment icons' own atlas.
    auto icon = CaptainDataSet::GetEquipIcon(row.id);
    _equipIcon->setSprite(ResourceManager::getSpriteFromAtlas(icon.atlas, icon.name));
    _attributeIcon->setSprite(foundation::CommonEnumUtil::getAttributeSprite(row.attribute).name);
}

void SlotCaptainEquipList::OnCreate() {
    // OnActivate calls this on each rebuild; without the guard each one would add a further
    // listener and a single tap would ask for the popup several times.
    if (_created) return;
    _created = true;
    _thisBtn->onClick.add(*this, [this] {
        if (_equipModel && _combatData)
            UIManager::show(UI::Type::CaptainEquipInfo,
                            PopupCaptainEquipInfo::MakeParam(_combatData, _equipModel->id, true));
    });
}

void SlotCaptainEquipList::OnActivate(const Ref<CaptainEquipmentModel>& row,
                                      const std::shared_ptr<CaptainCombatData>& data) {
    OnCreate();
    _equipModel = row;
    _combatData = data;
    _slotBase->OnActivate(row->id);
    // A null data counts as not owned, and the short circuit on the next line then keeps
    // IsMountCaptainEquip from being called on it. The row itself is read unchecked, so callers
    // must pass a real one.
    bool owned = data && data->GetCaptainEquip(row->id);
    bool worn = owned && data->IsMountCaptainEquip(row->id);
    _objMount->setActive(worn);
    _activeTypeSetting->active(owned ? 1 : 0);
}

void SlotCaptainEquipMount::OnActivate(const Ref<CaptainEquipment>& equip) {
    _captainEquip = equip;
    // Exactly one of the two objects is on: the empty mark for a null piece, the mounted one
    // otherwise.
    _objEmpty->setActive(!equip);
    _objMount->setActive(static_cast<bool>(equip));
    if (equip) _slotBase->OnActivate(equip->equipment_id);
}

// ---- presets ----

ParamRef SlotCaptainInfoPreset::MakeParam(int presetId, bool isCurrent) {
    auto p = makeParam();
    p->set("presetId", presetId);
    p->set("isCurrent", isCurrent);
    return p;
}

void SlotCaptainInfoPreset::OnCreate() {
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    // Only switching on is announced, and only for an owned preset; the toggle of a preset still
    // to be bought selects nothing.
    _selectToggle->onValueChanged.add(*this, [this](bool on) {
        if (on && _preset) MM::pub(MMKey::CaptainInfoPresetSelect, {std::any(_presetId)});
    });
    _editNameBtn->onClick.add(*this, [this] {
        if (!_preset) return;
        UIManager::show(UI::Type::CommonPopupChangeText,
                        PopupCommonChangeText::MakeParam(
                            Locale::get("FORMATION.PRESET_TITLE_DESC"),
                            [this](const std::string& text) { Rename(text); }, _preset->name));
    });
    _unlockBtn->onClick.add(*this, [this] { OnClickUnlock(); });
}

void SlotCaptainInfoPreset::OnActivate(const UIParam& param) {
    OnCreate();
    CustomSlotInterface::OnActivate(param);
    _presetId = param.getOr<int>("presetId", 1);
    bool isCurrent = param.getOr<bool>("isCurrent", false);
    _presetIdText->setText(ZUtil::commaNotation(_presetId));
    _preset = CaptainDataSet::GetPlayerPreset(_presetId);
    // A preset the player lacks gets one of two lock looks. With preset_count 3, slot 4 is the
    // next to buy and gets look 1, while slot 5 gets look 2. Before the captain's record is in,
    // slot 2 counts as the next. The return skips the role, element and name, which need the
    // preset.
    if (!_preset) {
        auto captain = PlayerDataSet::GetPlayerCaptain();
        int next = captain ? captain->preset_count + 1 : 2;
        _lockType->active(_presetId == next ? 1 : 2);
        return;
    }
    _activeType->active(isCurrent ? 1 : 0);
    _attributeType->active(CaptainScreenUtil::PresetAttributeLook(_preset->attribute));
    _lockType->active(0);
    _roleImage->setSprite(foundation::CommonEnumUtil::getRoleSprite(_preset->role).name);
    _nameText->setText(_preset->GetName());
    // The toggle is touched only when its state differs from the wanted one, so rebuilding a row
    // that is already right leaves it alone.
    if (isCurrent && !_selectToggle->isOn())
        _selectToggle->setOn(true);
    else if (!isCurrent && _selectToggle->isOn())
        _selectToggle->setOnSilently(false);
}

void SlotCaptainInfoPreset::OnDeactivate() { _selectToggle->setOnSilently(false); }

void SlotCaptainInfoPreset::Rename(const std::string& text) {
    // The limit is on the length getBytesLength reports, and a name of exactly NAME_LIMIT passes.
    // Both refusals return before any request, and the text popup is hidden only in the success
    // callback, so the player can correct the entry.
    if (ZUtil::getBytesLength(text) > NAME_LIMIT) {
        UIManager::playToast(Locale::get("FORMATION.PRESET_TEXT_LENGTH_LIMIT"));
        return;
    }
    if (ZUtil::isBlank(text)) {
        UIManager::playToast(Locale::get("COMMON.ENTER_TEXT_TOAST"));
        return;
    }
    // Fixing the id here makes the request, the reread and the published message all name the same
    // preset.
    int id = _presetId;
    CaptainLogic::PresetNameChange(id, text, [this, id] {
        _preset = CaptainDataSet::GetPlayerPreset(id);
        if (_preset) _nameText->setText(_preset->GetName());
        MM::pub(MMKey::CaptainInfoPresetChange, {std::any(id)});
        UIManager::hide(UI::Type::CommonPopupChangeText);
    });
}

void SlotCaptainInfoPreset::OnClickUnlock() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain || _preset) return;
    // Presets are bought in order. With preset_count 3, slot 5 is refused because 5 > 4, while
    // slot 4 goes on to the payment popup.
    if (_presetId > captain->preset_count + 1) {
        UIManager::playToast(Locale::get("SOULLINK.LOCKED_CANNOT_OPEN"));
        return;
    }
    auto cash = PlayerDataSet::playerCash();
    auto constants = CaptainDataSet::GetConst();
    // Nothing is bought here: PresetBuy runs from the popup's callback, and the message goes out
    // from PresetBuy's own callback. Neither lambda captures the cell, so neither depends on it
    // still being there.
    UIManager::show(
        UI::Type::CommonPopupPay,
        PopupCommonPay::MakeParam(
            Locale::get("CAPTAIN.PRESET_UNLOCK_DIA_DESC"), foundation::ResultItem::Target::Cash,
            BBNumber(cash ? cash->totalCash() : 0), BBNumber(constants ? constants->buy_preset_cost : 0), nullptr,
            [] { CaptainLogic::PresetBuy([] { MM::pub(MMKey::CaptainInfoPresetBuy); }); }, "", true));
}

// ---- traits ----

void PopupCaptainInfoTraitData::Init(int presetId) {
    // Starts a fresh plan as a copy of the saved levels and stars. Later edits touch only these
    // copies, so dropping the plan leaves the player's preset as it was.
    currentTraitId = 0;
    _traitLevelDic.clear();
    for (auto& [id, trait] : CaptainDataSet::GetPlayerTraitList(presetId))
        _traitLevelDic.set(trait->trait_id, trait->level);
    // Stars per tier are taken from the preset's own record, not added up from the levels;
    // change() then moves both by the same amount.
    _pureStarDic.clear();
    if (auto preset = CaptainDataSet::GetPlayerPreset(presetId))
        for (auto& [tier, stars] : preset->traitPureStarDic) _pureStarDic.set(tier, stars);
}

int PopupCaptainInfoTraitData::GetTotalPureStar() const {
    int sum = 0;
    for (auto& [tier, stars] : _pureStarDic) sum += stars;
    return sum;
}

int PopupCaptainInfoTraitData::budget() const {
    // A captain set on the plan takes precedence over the player's own. With neither, the budget
    // is 0 and no level can be added.
    auto c = captain ? captain : PlayerDataSet::GetPlayerCaptain();
    return c ? c->pure_star : 0;
}

// One level costs one star, so the trait's level and its tier's stars move by the same delta. No
// range is checked here; the callers keep the level between 0 and its maximum and the total within
// the budget.
void PopupCaptainInfoTraitData::change(int traitId, int delta) {
    auto row = CaptainDataSet::GetTraitModel(traitId);
    if (!row) return;
    _traitLevelDic.set(traitId, GetTraitLevel(traitId) + delta);
    _pureStarDic.set(row->tier, GetPureStar(row->tier) + delta);
}

void PopupCaptainInfoTraitData::AddTraitLevel() {
    if (!currentTraitId) return;
    int level = GetTraitLevel(currentTraitId);
    // Both limits may be reached but not passed. At level 4 of 5 with 9 of 10 stars planned, one
    // more is taken; the next call is refused.
    if (level + 1 > CaptainDataSet::GetTraitMaxLevel(currentTraitId) || GetTotalPureStar() + 1 > budget()) return;
    change(currentTraitId, 1);
}

void PopupCaptainInfoTraitData::MinusTraitLevel() {
    if (!currentTraitId || GetTraitLevel(currentTraitId) - 1 < 0) return;
    change(currentTraitId, -1);
}

void PopupCaptainInfoTraitData::SetTraitMinLevel() {
    if (!currentTraitId) return;
    // Taking back the whole level also returns its stars: a trait at level 3 lowers its tier's
    // count by 3.
    change(currentTraitId, -GetTraitLevel(currentTraitId));
}

void PopupCaptainInfoTraitData::SetTraitMaxLevel() {
    if (!currentTraitId) return;
    int level = GetTraitLevel(currentTraitId), max = CaptainDataSet::GetTraitMaxLevel(currentTraitId);
    int total = GetTotalPureStar(), stars = budget();
    // The step is the smaller of the free stars and the levels left. At level 2 of 10 with 12
    // stars planned, a budget of 15 gives 3, since 15 < 20, and a budget of 30 gives 8.
    int step = stars < max + total - level ? stars - total : max - level;
    // A budget below the plan (stars the captain no longer holds) or a level above a shortened table gives a step
    // below zero; raising to the maximum must never lower a level, let alone below 0, so only a rise is taken.
    if (step > 0) change(currentTraitId, step);
}

// Empties the plan and the selection in memory; the saved preset is not touched.
void PopupCaptainInfoTraitData::Reset() {
    _traitLevelDic.clear();
    _pureStarDic.clear();
    currentTraitId = 0;
}

// Checks each tier against the one above it: once tier t + 1 holds a star, tier t must hold its
// next_tier_pure_star. The check is needed at saving because lowering a level looks at no other
// tier. If tier 1 asks for 10 and holds 9, one star in tier 2 refuses the plan, while an empty
// tier 2 lets it pass.
bool PopupCaptainInfoTraitData::CanSave() const {
    for (int t = 0; t + 1 <= CaptainDataSet::TraitMaxTier(); ++t) {
        auto row = CaptainDataSet::GetTraitTierModel(t);
        if (row && GetPureStar(t + 1) >= 1 && GetPureStar(t) < row->next_tier_pure_star) return false;
    }
    return true;
}

// Writes the plan as id_level pairs parted by spaces: trait 3 at level 2, trait 5 at 0 and trait 7
// at 1 give "3_2 7_1". Level 0 is left out, and a plan without levels gives an empty string, which
// must not reach pop_back.
std::string PopupCaptainInfoTraitData::MakeParam() const {
    std::string out;
    for (auto& [id, level] : _traitLevelDic)
        if (level != 0) out += std::to_string(id) + "_" + std::to_string(level) + " ";
    if (!out.empty()) out.pop_back();
    return out;
}

void SlotCaptainInfoTrait::OnCreate(PopupCaptainInfoTraitData* data, int traitId) {
    _traitData = data;
    _traitModel = CaptainDataSet::GetTraitModel(traitId);
    // The trait's picture comes from the trait atlas's own.
    auto icon = CaptainDataSet::GetTraitIcon(traitId);
    _traitIcon->setSprite(ResourceManager::getSpriteFromAtlas(icon.atlas, icon.name));
    // The plan, trait and picture above are renewed on each call, but the click is wired once.
    if (_wired) return;
    _wired = true;
    _thisBtn->onClick.add(*this, [this] {
        if (!_traitData || !_traitModel) return;
        // The selection is written before the message goes out, so that listeners reading the
        // shared plan find the new trait.
        _traitData->currentTraitId = _traitModel->id;
        MM::pub(MMKey::CaptainTraitSelect);
    });
}

void SlotCaptainInfoTrait::OnActivate() {
    gameObject().setActive(static_cast<bool>(_traitModel));
    if (!_traitData || !_traitModel) return;
    int id = _traitModel->id, level = _traitData->GetTraitLevel(id);
    _selectType->active(_traitData->currentTraitId == id ? 1 : 0);
    _haveType->active(level > 0 ? CaptainDataSet::GetTraitTierUIType(_traitModel->tier) : 0);
    // Levels are written as bare figures; only the tier's star count takes separators.
    _levelText->setText(Locale::getValue("COMMON.LEVEL", std::to_string(level)) + "/" +
                        std::to_string(CaptainDataSet::GetTraitMaxLevel(id)));
}

void SlotCaptainInfoTraitList::OnCreate(PopupCaptainInfoTraitData* data, int tier) {
    _traitData = data;
    _tier = tier;
    _tierText->setText(CaptainDataSet::GetTraitTierStr(tier));
    _tierModel = CaptainDataSet::GetTraitTierModel(tier);
    // The tier before holds the threshold that unlocks this one; where it has no row, OnActivate
    // never shows this tier as locked.
    _beforeTierModel = CaptainDataSet::GetTraitTierModel(tier - 1);
    _nextTierModel = CaptainDataSet::GetTraitTierModel(tier + 1);
    auto traits = CaptainDataSet::GetTraitModelListByTier(tier);
    // Slots beyond the tier's traits are given id 0; a slot whose trait has no row hides itself in
    // OnActivate.
    for (size_t i = 0; i < _traitSlotList.size(); ++i)
        _traitSlotList[i].OnCreate(data, traits && i < traits->size() ? (*traits)[i]->id : 0);
    _unlockInfoText->setText(
        _nextTierModel ? Locale::getValue("CAPTAIN.TRAIT_PURESTAR_CONDITION", ZUtil::commaNotation(tier + 1)) : "");
}

void SlotCaptainInfoTraitList::OnActivate(int presetId) {
    _presetId = presetId;
    if (!_traitData) return;
    // Counts come from the plan, not the saved preset, so the lock follows each edit. If the tier
    // before asks for 10, this tier shows locked at 9 planned stars there and open at 10. A tier
    // that asks for nothing shows its bare count, without "/need".
    int stars = _traitData->GetPureStar(_tier);
    int need = _tierModel ? _tierModel->next_tier_pure_star : 0;
    _pureStarText->setText(ZUtil::commaNotation(stars) + (need ? "/" + std::to_string(need) : ""));
    bool locked = _beforeTierModel && _traitData->GetPureStar(_tier - 1) < _beforeTierModel->next_tier_pure_star;
    _checkConditionType->active(locked ? 1 : 0);
    for (auto* slot : _traitSlotList.all()) slot->OnActivate();
}

// ---- captain battles ----

void SlotCaptainBattleEnemy::SlotThumb::OnCreate(int heroId, bool isAwaken) {
    if (heroId == 0 || !thumbnail) return;
    // An awakened enemy shows the hero's own picture; any other shows the hero as the player dresses it.
    thumbnail->setSprite(::ResourceManager::getHeroThumbnail(heroId, isAwaken));
}

void SlotCaptainBattleEnemy::SlotThumb::SetActive(bool isActive) {
    if (obj) obj->setActive(isActive);
}

void SlotCaptainBattleEnemy::SlotThumb::SetGrey(bool isGrey) {
    uiEffect = isGrey;
    if (thumbnail) thumbnail->grey = isGrey;
}

void SlotCaptainBattleEnemy::bindThumbs() {
    // The boss's thumbnail doubles as the mark that binding is done. A second pass would append
    // the same images again and make the enemy list longer than the layout.
    if (_slotBoss.thumbnail) return;
    _slotBoss.thumbnail = &*_slotBossImage;
    _slotBoss.obj = &_slotBossImage->gameObject();
    for (auto* image : _slotEnemyImageList.all()) {
        SlotThumb t;
        t.thumbnail = image;
        t.obj = &image->gameObject();
        _slotEnemyList.push_back(t);
    }
}

void SlotCaptainBattleEnemy::BuildPromote(int bossId, const std::vector<int>& monsters, int promoteBattleId) {
    PromoteBattleId = promoteBattleId;
    BuildSlotList(bossId, monsters, false, false);
}

void SlotCaptainBattleEnemy::BuildSlotList(int bossId, const std::vector<int>& monsters, bool bossAwaken,
                                           bool monsterAwaken) {
    bindThumbs();
    // All enemies are hidden first, because a reused cell may have shown more of them. A 0 leaves
    // its own place empty: {101, 0, 103} fills the first and third slots. Monsters beyond the
    // layout's slots are not shown.
    for (auto& slot : _slotEnemyList) slot.SetActive(false);
    _slotBoss.OnCreate(bossId, bossAwaken);
    _slotBoss.SetActive(true);
    for (size_t i = 0; i < monsters.size() && i < _slotEnemyList.size(); ++i) {
        if (monsters[i] == 0) continue;
        _slotEnemyList[i].OnCreate(monsters[i], monsterAwaken);
        _slotEnemyList[i].SetActive(true);
    }
}

void SlotCaptainBattleEnemy::OnActivate(bool isActive) {
    // Binding here as well lets this be called before any enemies are built.
    bindThumbs();
    _slotBoss.SetGrey(!isActive);
    for (auto& slot : _slotEnemyList) slot.SetGrey(!isActive);
}

void SlotCaptainAwakenBattleResultProgress::Build(int gradeModelId, bool cleared) {
    _clearType->active(cleared ? 1 : 0);
    // A stage row that names no condition for the grade shows a dash, not the raw text key of grade 0.
    _descText->setText(gradeModelId ? CaptainDataSet::GetCaptainAwakenBattleGradeDesc(gradeModelId) : "-");
}

ParamRef SlotCaptainAwakenBattleStage::MakeParam(int stage, bool isSelected) {
    auto p = makeParam();
    p->set("stage", stage);
    p->set("isSelected", isSelected);
    return p;
}

void SlotCaptainAwakenBattleStage::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The tap sends the index given to OnActivate, not the stage number.
    _thisBtn->onClick.add(*this, [this] { MM::pub(MMKey::CaptainAwakenBattleStageSelect, {std::any(_index)}); });
}

void SlotCaptainAwakenBattleStage::OnActivate(int index, const UIParam& param) {
    if (!isInit) OnCreate();
    _index = index;
    int stage = param.get<int>("stage");
    _stageModel = CaptainDataSet::GetAwakenBattleStageModel(stage);
    _playerAwakenBattle = CaptainDataSet::GetPlayerAwakenBattle();
    _playerStage = CaptainDataSet::GetPlayerAwakenBattleStage(stage);
    Build();
    BuildIsSelect(param.get<bool>("isSelected"));
}

void SlotCaptainAwakenBattleStage::Build() {
    int stage = _stageModel ? _stageModel->stage : 0;
    _stageText->setText(ZUtil::commaNotation(stage));
    _pureStarObj->Build(_playerStage);
    int best = _playerAwakenBattle ? _playerAwakenBattle->best_stage : 0;
    // Stages up to one past the best cleared get look 0. With a best of 4, stage 5 gets 0 and
    // stage 6 gets 1; without a record the best is 0, so stage 2 already gets 1.
    _gradeType->active(best + 1 < stage ? 1 : 0);
}

void SlotCaptainAwakenBattleStage::BuildIsSelect(bool isSelected) { _thisBtn->setUsableLook(isSelected); }

}  // namespace features
