/*
 * Drives the popups and rows for equipment that comes from rewards: one obtained piece, a choice
 * between pieces, and the odds of a random box. In the choice popup, onActivate collects the
 * candidates, BuildList narrows them to _shown, and fillSlot draws rows from _shown by index; a
 * tap comes back through OnTapRow and OnClickSelect reports the result. The odds popup borrows its
 * lines from three pools, one per part, and returns them on the next activation.
 */
#include "features/gear/screens/EquipmentRewardPopups.h"

#include <fmt/format.h>

#include "engine/render/Sprite.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/RewardPopupParams.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemTarget;

ParamRef PopupResultItemEquipReward::MakeParam(const Ref<EquipmentView>& view, std::function<void()> closeCb) {
    return RewardPopupParams::equipReward(Ref<foundation::Bean>(view), std::move(closeCb));
}

void PopupResultItemEquipReward::onCreate() {
    UIBase::onCreate();
    _slotEquip->onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

// The view travels as a plain bean and is cast back here; without one the name is left blank and
// the slot is not activated.
void PopupResultItemEquipReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto bean = param->getOr<Ref<foundation::Bean>>("equipmentView", nullptr);
    auto view = bean ? bean.as<EquipmentView>() : nullptr;
    _closeCb = param->getOr<std::function<void()>>("closeCb", nullptr);
    if (view) _slotEquip->onActivate(view);
    _nameText->setText(view ? EquipmentDataSet::GetName(view->equipment_id, view->tier) : "");
}

void PopupResultItemEquipReward::onBack() {
    UIBase::onBack();
    // Moved into a local before it runs, because the callback may open this same popup for the
    // next piece, and onActivate would then replace _closeCb while it is still executing.
    if (auto cb = std::move(_closeCb)) cb();
}

ParamRef SlotResultItemEquipSelect::MakeParam(const EquipmentData& data, ClickCb clickCb) {
    auto p = makeParam();
    p->set("equipmentData", data);
    p->set("clickCb", std::move(clickCb));
    return p;
}

void SlotResultItemEquipSelect::OnCreate() {
    CustomSlotInterface::OnCreate();
    _slotEquip->OnCreate();
    // Registered once per row; the handler reads idx, _equipmentData and _clickCb at tap time, so
    // a reused row reports the piece it shows now.
    _thisBtn->onClick.add(*this, [this] {
        if (_clickCb) _clickCb(idx, _equipmentData);
    });
}

void SlotResultItemEquipSelect::OnActivate(const UIParam& param) {
    // Lists that reuse rows of any kind hand this row over unprepared.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _equipmentData = param.get<EquipmentData>("equipmentData");
    _clickCb = param.has("clickCb") && !param.isNull("clickCb") ? param.get<ClickCb>("clickCb") : nullptr;
    // A piece without a model asks for the thumbnail of hero 0; if no sprite comes back, the image
    // is hidden so a reused row does not keep the previous hero's face.
    int heroId = _equipmentData.model ? _equipmentData.model->hero_id : 0;
    auto sprite = ResourceManager::getHeroThumbnail(heroId, true);
    _heroImage->setSprite(sprite);
    _heroImage->gameObject().setActive(sprite != nullptr);
    _slotEquip->Show(_equipmentData, false);
    _ownObj->setActive(EquipmentDataSet::IsOwn(_equipmentData));
}

void PopupResultItemEquipSelect::onCreate() {
    PopupResultItemChoice::onCreate();
    SetUpLoopScroll(*_scroll, *_tempSlot, 10);
}

void PopupResultItemEquipSelect::fillSlot(engine::GameObject& slot, int index) {
    auto* row = slot.getComponent<SlotResultItemEquipSelect>();
    if (!row || index < 0 || index >= static_cast<int>(_shown.size())) return;
    auto p = SlotResultItemEquipSelect::MakeParam(_shown[static_cast<size_t>(index)],
                                                  [this](int at, const EquipmentData& d) { OnTapRow(at, d); });
    p->set("idx", index);
    row->OnActivate(*p);
}

void PopupResultItemEquipSelect::selectSlot(engine::GameObject& slot, bool selected) {
    if (auto* row = slot.getComponent<SlotResultItemEquipSelect>()) row->BuildIsSelect(selected);
}

void PopupResultItemEquipSelect::onActivate(const ParamRef& param) {
    PopupResultItemChoice::onActivate(param);
    // Emptied before the type check, so a reopened popup does not mix in the last box's pieces,
    // and a reward type other than these two, or a missing condition row, gives an empty list.
    _equipmentList.clear();
    if (_rewardType == ResultItemTarget::PickEquipmentCondition) {
        if (auto row = PickItemDataSet::GetEquipConditionModel(_rewardId)) _equipmentList = row->GetEquipmentDataList();
    } else if (_rewardType == ResultItemTarget::PickEquipment) {
        for (auto& row : PickItemDataSet::GetEquipList(_rewardId)) _equipmentList.push_back(row->GetEquipmentData());
    }
    BuildList();
}

void PopupResultItemEquipSelect::CompleteFilter() { BuildList(); }

void PopupResultItemEquipSelect::BuildList() {
    // Each rebuild drops the choice, since a filter may have removed the chosen row; the player
    // has to tap again before OnClickSelect will act.
    _currentEquipmentData = EquipmentData::Default;
    auto kept = HeroListManager::modelFilterSorting(HeroDataSet::getHeroModelList(), _filter);
    _shown.clear();
    for (auto& d : _equipmentList) {
        if (!d.model) continue;
        auto hero = HeroDataSet::getHeroModel(d.model->hero_id);
        // The filter removes rows; it does not reorder them.
        bool in = false;
        for (auto& k : kept)
            if (k == hero) in = true;
        if (in) _shown.push_back(d);
    }
    _scroll->select(-1);
    _scroll->build(static_cast<int>(_shown.size()));
}

void PopupResultItemEquipSelect::OnTapRow(int index, const EquipmentData& data) {
    _currentEquipmentData = data;
    _scroll->select(index);
}

void PopupResultItemEquipSelect::OnClickSelect() {
    if (_currentEquipmentData.IsNull()) return;
    if (_selectCb) _selectCb(_currentEquipmentData.modelId);
    onBack();
}

void SlotEquipmentRateList::OnActivate(int heroId, int part, int tier, float prob) {
    _id = heroId;
    _equipPart = part;
    _tier = tier;
    _prob = prob;
    // Hero 12, part 2 reads the key TARRANT.EQUIP_12_2, and the localized tier name is passed in
    // as that text's argument.
    _nameText->setText(
        Locale::getValue(fmt::format("TARRANT.EQUIP_{}_{}", heroId, part),
                         std::vector<std::string>{Locale::getValue(fmt::format("TARRANT.EQUIP_TIER_NAME_{}", tier),
                                                                   std::vector<std::string>{})}));
    _probText->setText(GearPercent(prob));
}

ParamRef PopupResultItemRateEquipment::MakeParam(ResultItemTarget target, int rewardId) {
    auto p = makeParam();
    p->set("rewardType", target);
    p->set("rewardId", rewardId);
    return p;
}

// Part numbers 1 and 2 are weapon and armor; anything else falls to accessories, so callers must
// stay within 1 to 3.
std::vector<SlotEquipmentRateList*>* PopupResultItemRateEquipment::listOf(int part) {
    return part == 1 ? &_weaponList : part == 2 ? &_armorList : &_accessoryList;
}

SlotPool<SlotEquipmentRateList>* PopupResultItemRateEquipment::poolOf(int part) const {
    return part == 1 ? _weaponPool.get() : part == 2 ? _armorPool.get() : _accessoryPool.get();
}

void PopupResultItemRateEquipment::onCreate() {
    UIBase::onCreate();
    _tempEquipSlot->gameObject().setActive(false);
    auto& temp = _tempEquipSlot->gameObject();
    // The three pools copy the same hidden template into different sections; poolOf returns null
    // until this has run.
    _weaponPool = std::make_unique<SlotPool<SlotEquipmentRateList>>(*_weaponSlotTr, temp, 0);
    _armorPool = std::make_unique<SlotPool<SlotEquipmentRateList>>(*_armorSlotTr, temp, 0);
    _accessoryPool = std::make_unique<SlotPool<SlotEquipmentRateList>>(*_accessorySlotTr, temp, 0);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupResultItemRateEquipment::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _rewardId = param->get<int>("rewardId");
    _equipCondition = RandomItemDataSet::GetRandomEquipConditionModel(_rewardId);
    // Lines go back to their own part's pool before the lists are cleared; clearing first would
    // lose the pointers, and the old lines would stay in the section beside the new ones.
    for (int part = 1; part <= 3; ++part) {
        for (auto* line : *listOf(part)) poolOf(part)->returnObj(*line);
        listOf(part)->clear();
    }
    _titleText->setText(Locale::getValue(fmt::format("REWARD.NAME_20004_{}", _rewardId), std::vector<std::string>{}));
    _descText->setText(Locale::getValue(fmt::format("REWARD.DESC_20004_{}", _rewardId), std::vector<std::string>{}));
    // Tier 3 needs a tier3_weight of exactly 1; any other weight, or no condition row, gives tier
    // 4.
    _tier = _equipCondition && _equipCondition->tier3_weight == 1 ? 3 : 4;
    int w[3] = {0, 0, 0};
    if (_equipCondition) {
        w[0] = _equipCondition->weapon_weight;
        w[1] = _equipCondition->armor_weight;
        w[2] = _equipCondition->accessory_weight;
    }
    // Weights of 2, 1 and 1 total 4 and give shares of 0.5, 0.25 and 0.25.
    int total = w[0] + w[1] + w[2];
    engine::GameObject* sections[] = {_weaponSection.get(), _armorSection.get(), _accessorySection.get()};
    engine::Label* texts[] = {_weaponProbText.get(), _armorProbText.get(), _accessoryProbText.get()};
    float share[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // A part with no share hides its section, and with no weights at all every section hides, rather than
        // keeping the last box's numbers or dividing by zero.
        share[i] = total > 0 ? static_cast<float>(w[i]) / static_cast<float>(total) : 0.0f;
        sections[i]->setActive(share[i] != 0);
        if (share[i] != 0) texts[i]->setText(GearPercent(share[i]));
    }
    auto& heroes = HeroDataSet::getOriginalHeroList();
    // Stops before the division below when there are no heroes; the section shares are already set
    // by then.
    if (heroes.empty()) return;
    // A part's share is split evenly over the heroes: with a share of 0.5 and 10 heroes, each line
    // of that part gets 0.05, or five percent.
    float factor = 1.0f / static_cast<float>(heroes.size());
    for (auto& hero : heroes)
        for (int part = 1; part <= 3; ++part) {
            auto* line = poolOf(part)->getObj();
            if (!line) continue;
            line->OnActivate(hero->id, part, _tier, share[part - 1] * factor);
            listOf(part)->push_back(line);
        }
}

}  // namespace features
