/*
 * Shows a hero's emblem in a slot, in the main popup, in the crafting popup and in an info toast.
 * PopupEmblem handles reinforcing, crests and presets: a click checks the cost locally,
 * EmblemLogic sends the request, and the callback redraws from EmblemDataSet and publishes a
 * message for other screens. The preset toggles drive the crest area, since their handler decides
 * whether to draw, switch or offer a purchase. The popups hold a hero id and look the emblem up
 * again when they need it, so a redraw shows the stored state. The crest slot objects keep raw
 * pointers to the popup and its nodes and must not outlive them.
 */
#include "features/gear/screens/EmblemScreens.h"

#include <fmt/format.h>
#include "features/gear/screens/GearScreenShared.h"

#include "features/gear/logic/EmblemLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {
// All the emblem popups here that take a hero read this same key in onActivate, so the key and its
// int type must match there.
ParamRef heroParam(int heroId) {
    auto p = makeParam();
    p->set("heroId", heroId);
    return p;
}

int elementOf(int heroId) {
    auto row = HeroDataSet::getHeroModel(heroId);
    // The element's number picks the look of the attribute type; a hero without a row gives 0.
    return row ? static_cast<int>(row->attribute) : 0;
}

void buildStats(SlotStat& main1, SlotStat& main2, SlotStat& sub, const EmblemModel& model, int reinforce) {
    // The two main stats follow the reinforce level, while the sub stat comes from the emblem's
    // own row and is the same at every level. A level without a row shows 0 for both main stats.
    auto row = EmblemDataSet::GetReinforceModel(reinforce);
    main1.buildStat(model.mainStat1, BBNumber(row ? row->main_stat_value_1 : 0.0f));
    main2.buildStat(model.mainStat2, BBNumber(row ? row->main_stat_value_2 : 0.0f));
    sub.buildStat(model.subStat, BBNumber(model.sub_stat_value));
}
}  // namespace

void SlotEmblem::OnCreate(std::function<void()> onClick) {
    if (onClick) _thisBtn->onClick.add(*this, std::move(onClick));
}

void SlotEmblem::OnActivate(int heroId, bool isActive, bool isCollection, int reinforceOverride) {
    _type->active(elementOf(heroId));
    _haveType->setActive(!isActive);
    // A level of 0 or more is shown as given, without looking at the player's emblem, and the
    // stored reference is cleared so that the previous hero's emblem does not linger. A negative
    // level means the player's own. An override of 5 shows +5, and an override of 0 shows nothing.
    if (reinforceOverride >= 0) {
        playerEmblem = {};
        bool show = reinforceOverride != 0 && !isCollection;
        _reinforceText->gameObject().setActive(show);
        _reinforceText->setText(show ? "+" + ZUtil::commaNotation(reinforceOverride) : "");
        return;
    }
    playerEmblem = EmblemDataSet::GetPlayerEmblem(heroId);
    if (playerEmblem) {
        // The player's own emblem shows its level even at 0, unlike an override of 0.
        _reinforceText->gameObject().setActive(true);
        _reinforceText->setText("+" + ZUtil::commaNotation(playerEmblem->reinforce));
    } else {
        _reinforceText->gameObject().setActive(false);
        _reinforceText->setText("");
    }
    // Comes last because the branch above may just have switched the text on; a collection slot
    // never shows the level.
    if (isCollection) _reinforceText->gameObject().setActive(false);
}

ParamRef PopupEmblem::MakeParam(int heroId) { return heroParam(heroId); }

engine::Toggle& PopupEmblem::toggleOf(int presetId) {
    auto* toggle = _presetToggleDic.find(presetId);
    // An id without a toggle falls back to the first one, so callers always get a valid reference.
    return toggle ? **toggle : *_preset0Toggle;
}

PopupEmblem::SlotCrest::SlotCrest(PopupEmblem& outer, SlotEmblemCrest& node, int idx)
    : Idx(idx),
      TypeSetting(node._typeSetting.get()),
      StatSlot(node._statSlot.get()),
      LockBtn(node._lockBtn ? node._lockBtn.get() : nullptr),
      CrestEffect(node._crestEffect.get()),
      gameObject(&node.gameObject()),
      _outer(&outer) {
    TypeSetting->active(0);
}

void PopupEmblem::SlotCrest::Build() {
    auto emblem = _outer->playerEmblem();
    if (!emblem) return;
    auto& crest = emblem->GetCurrentPresetCrest()[static_cast<size_t>(Idx)];
    // Look 1 is a slot without a stat, 2 a rolled crest and 3 a locked one. The stat text is
    // written for the last two, so an empty slot returns early.
    if (crest.statType() == StatType::None) {
        TypeSetting->active(1);
        return;
    }
    TypeSetting->active(crest.IsLock ? 3 : 2);
    StatSlot->BuildCrestStatStr(crest.statType(), BBNumber(crest.StatValue()));
}

void PopupEmblem::SlotCrest::OnClickLockBtn() {
    auto emblem = _outer->playerEmblem();
    if (!emblem) return;
    auto& crest = emblem->GetCurrentPresetCrest()[static_cast<size_t>(Idx)];
    // A crest that has not been rolled has nothing to lock, so the click sends no request.
    if (crest.CrestProbId == 0) return;
    // The callback gets copies of the popup pointer and the index, not this slot, because the slot
    // list can be rebuilt before the reply comes. The index is tested against the list's size for
    // the same reason.
    auto* outer = _outer;
    int idx = Idx;
    EmblemLogic::SetCrestLock(outer->_heroId, idx, !crest.IsLock, [outer, idx] {
        if (idx < static_cast<int>(outer->_crestSlotList.size()))
            outer->_crestSlotList[static_cast<size_t>(idx)].Build();
        // The cost is read from the emblem again, so it reflects the lock state stored by the
        // reply.
        outer->BuildCrestCost();
    });
}

void PopupEmblem::onCreate() {
    UIBase::onCreate();
    _soulEnum->OnCreate(ResultItemTarget::HeroSoul, false);
    _orbEnum->OnCreate(ResultItemTarget::EquipmentOrb, false);
    // The button's face label is optional. It is kept as a handle, and BuildReinforce skips the
    // text when the handle finds nothing.
    if (auto* l = faceLabel(_reinforceBtn->gameObject(), "_reinforceBtnText"))
        _reinforceBtnText = l->handle<engine::Label>();
    _reinforceInfoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::EmblemReinforceInfo); });
    _reinforceBtn->onClick().add(*this, [this] { OnClickReinforceBtn(); });
    _crestInfoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::EmblemCrestInfo); });
    _crestBtn->onClick.add(*this, [this] { OnClickCrestBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _presetToggleDic = {};
    _presetToggleDic.set(0, _preset0Toggle.get());
    _presetToggleDic.set(1, _preset1Toggle.get());
    _presetToggleDic.set(2, _preset2Toggle.get());
    _presetTypeDic = {};
    // Presets 1 and 2 have a look for being locked; preset 0 has none and is left out of this map.
    _presetTypeDic.set(1, _preset1Type.get());
    _presetTypeDic.set(2, _preset2Type.get());
    // Needs the toggle map filled first, as the handlers are added by walking it, and each one
    // carries its own preset id.
    for (auto& [id, toggle] : _presetToggleDic)
        toggle->onValueChanged.add(*this, [this, id](bool on) { OnChangePresetToggle(id, on); });
    _crestSlotList.clear();
    int i = 0;
    // Slots are numbered in node order, and that number is the index into the preset's crest
    // array.
    for (auto* node : _crestSlotNodes.all()) _crestSlotList.emplace_back(*this, *node, i++);
    for (size_t k = 0; k < _crestSlotList.size(); ++k)
        if (auto* lock = _crestSlotList[k].LockBtn)
            lock->onClick.add(*this, [this, k] { _crestSlotList[k].OnClickLockBtn(); });
}

// The soul count is read from the hero data at each call, so the costs and lack checks follow a
// reinforcement without a stored copy to refresh. A hero the player does not have counts as 0.
int PopupEmblem::heroSoul() const {
    auto hero = HeroDataSet::getHero(_heroId);
    return hero ? hero->soul : 0;
}

void PopupEmblem::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _heroId = param->get<int>("heroId");
    // Without an emblem or its model nothing is drawn and no message is subscribed to;
    // AfterActivate tests the same two before it builds the presets.
    if (!playerEmblem()) return;
    _model = EmblemDataSet::GetModelByHeroId(_heroId);
    if (!_model) return;
    BuildResource();
    BuildBase();
    BuildReinforce();
    MM::sub(MMKey::ChangeEquipmentOrb, this, &PopupEmblem::BuildResource);
}

void PopupEmblem::AfterActivate() {
    UIBase::AfterActivate();
    // Building the presets can set off the toggle handlers, which use the hero id, so it has to
    // follow onActivate.
    if (playerEmblem() && _model) BuildPreset();
}

void PopupEmblem::onDeactivate() {
    // Switching the effect off here keeps it from still being on when the popup is opened again.
    _reinforceEff->setActive(false);
    MM::unsub(MMKey::ChangeEquipmentOrb, this, &PopupEmblem::BuildResource);
    UIBase::onDeactivate();
}

void PopupEmblem::BuildResource() {
    if (!_model) return;
    _soulEnum->BuildValue(BBNumber(heroSoul()));
    auto target = static_cast<ResultItemTarget>(_model->reinforceMainMaterial);
    // Which material is needed depends on the emblem's model, so this counter is set up on every
    // build, while souls and orbs are set up once in onCreate.
    _materialEnum->OnCreate(target, false);
    auto res = PlayerDataSet::playerResource();
    _materialEnum->BuildValue(res ? res->GetResource(target) : BBNumber::Zero);
    _orbEnum->BuildValue(BBNumber(equipmentOrbs()));
}

void PopupEmblem::BuildBase() {
    _nameText->setText(EmblemDataSet::GetEmblemName(_model->attribute));
    _attributeType->active(static_cast<int>(_model->attribute));
}

void PopupEmblem::BuildReinforce() {
    auto emblem = playerEmblem();
    if (!emblem || !_model) return;
    int r = emblem->reinforce;
    auto row = EmblemDataSet::GetReinforceModel(r);
    _reinforceText->setText("+" + ZUtil::commaNotation(r));
    buildStats(*_mainStat1, *_mainStat2, *_subStat, *_model, r);
    auto material = static_cast<ResultItemTarget>(_model->reinforceMainMaterial);
    // A level without a row costs 0, so nothing is reported as lacking and the maximum test alone
    // decides whether the button is enabled.
    int costSoul = row ? row->cost_soul : 0, costMaterial = row ? row->cost_main_material : 0;
    _soulSlot->BuildInfo(ResultItemTarget::HeroSoul, _heroId, BBNumber(costSoul));
    _materialSlot1->BuildInfo(material, 0, BBNumber(costMaterial));
    auto res = PlayerDataSet::playerResource();
    // Having exactly the cost is enough. With 50 souls needed, 49 is a lack and 50 is not.
    bool lackSoul = heroSoul() < costSoul;
    bool lackMaterial = (res ? res->GetResource(material) : BBNumber::Zero) < BBNumber(costMaterial);
    bool isMax = EmblemDataSet::IsMaxReinforce(r);
    // At the maximum there is no next step to pay for, so the amounts that BuildInfo was just
    // given are blanked.
    if (isMax) {
        _soulSlot->BuildAmountStrEmpty();
        _materialSlot1->BuildAmountStrEmpty();
    }
    if (auto* l = _reinforceBtnText.tryGet())
        l->setText(Locale::get(isMax ? "EMBLEM.REINFORCE_MAX" : "EMBLEM.REINFORCE"));
    _soulSlot->BuildLackCountTextColor(lackSoul);
    _materialSlot1->BuildLackCountTextColor(lackMaterial);
    _reinforceBtn->EnableSettingActive(!lackSoul && !lackMaterial && !isMax);
}

void PopupEmblem::OnClickReinforceBtn() {
    auto emblem = playerEmblem();
    if (!emblem || !_model) return;
    auto row = EmblemDataSet::GetReinforceModel(emblem->reinforce);
    auto res = PlayerDataSet::playerResource();
    auto material = static_cast<ResultItemTarget>(_model->reinforceMainMaterial);
    // The first rule that fails picks the toast: maximum level, then souls, then material. A
    // missing row is caught together with the maximum, so the branches below can read its costs.
    if (EmblemDataSet::IsMaxReinforce(emblem->reinforce) || !row)
        UIManager::playToast(Locale::get("SERVER_max_reinforced"));
    else if (heroSoul() < row->cost_soul)
        UIManager::playToast(Locale::get("SERVER_lack_soul"));
    else if ((res ? res->GetResource(material) : BBNumber::Zero) < BBNumber(row->cost_main_material))
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
    else
        EmblemLogic::Reinforce(_heroId, [this] { AfterReinforce(); });
}

void PopupEmblem::AfterReinforce() {
    // Off before the redraw and on after it, so that the effect starts over when the player
    // reinforces several times in a row.
    _reinforceEff->setActive(false);
    BuildResource();
    BuildReinforce();
    MM::pub(MMKey::EmblemReinforce);
    _reinforceEff->setActive(true);
}

void PopupEmblem::BuildPreset() {
    auto emblem = playerEmblem();
    if (!emblem) return;
    auto& toggle = toggleOf(emblem->preset_id);
    // A toggle that is on already would not report a change, so its handler is called by hand;
    // otherwise turning it on calls the handler. Either way the crest area is drawn once for the
    // preset in use.
    if (toggle.isOn())
        OnChangePresetToggle(emblem->preset_id, true);
    else
        toggle.setOn(true);
    // Look 0 is an unlocked preset, 1 a locked one.
    for (auto& [id, look] : _presetTypeDic) look->active(emblem->IsUnlockPreset(id) ? 0 : 1);
}

void PopupEmblem::OnChangePresetToggle(int presetId, bool isOn) {
    // The toggle being left reports a change too; just the one switched on matters.
    if (!isOn) return;
    auto emblem = playerEmblem();
    if (!emblem) return;
    // The preset in use is merely drawn, and this is what ends the round trip. If preset 0 is in
    // use and 2 is picked, ChangePreset is sent; once the reply has made 2 the current one,
    // AfterChangePreset calls BuildPreset, which comes back here with 2 and draws the crests.
    if (presetId == emblem->preset_id) {
        BuildCrest();
        return;
    }
    if (emblem->IsUnlockPreset(presetId)) {
        EmblemLogic::ChangePreset(_heroId, presetId, [this] { AfterChangePreset(); });
        return;
    }
    auto cash = PlayerDataSet::playerCash();
    UIManager::show(
        UI::Type::CommonPopupPay,
        PopupCommonPay::MakeParam(
            Locale::get("EQUIP.MAGICCREST_ADD_SLOT_DESC"), ResultItemTarget::Cash,
            BBNumber(cash ? cash->totalCash() : 0), BBNumber(EmblemDataSet::GetConst()->unlock_preset_cost),
            [this] {
                // Puts the toggle back on the preset still in use, since the click has already
                // moved it to the locked one. That runs this handler again, which then simply
                // redraws. The second callback sends the purchase.
                if (auto e = playerEmblem()) toggleOf(e->preset_id).setOn(true);
            },
            [this, presetId] { EmblemLogic::UnlockPreset(_heroId, presetId, [this] { AfterChangePreset(); }); }, "",
            true));
}

void PopupEmblem::AfterChangePreset() {
    // Needs the new preset id stored before the callback runs, or the toggles would jump back to
    // the old preset.
    BuildPreset();
    MM::pub(MMKey::EmblemChangePreset);
}

void PopupEmblem::BuildCrest() {
    // At most 4 slots are shown, whatever the constant allows. With max_crest_count 3, slots 0 to
    // 2 are built and slot 3 is hidden without reading its crest.
    int shown = std::min(4, EmblemDataSet::GetConst()->max_crest_count);
    for (auto& slot : _crestSlotList) {
        slot.gameObject->setActive(slot.Idx < shown);
        if (slot.Idx < shown) slot.Build();
    }
    BuildCrestCost();
}

void PopupEmblem::BuildCrestCost() {
    auto emblem = playerEmblem();
    _crestCostText->setText(ResultItemUtil::getAmountStr(
        ResultItemTarget::EquipmentOrb, int64_t{emblem ? emblem->GetCurrentPresetCrestCost() : 0}, true));
}

void PopupEmblem::OnClickCrestBtn() {
    auto emblem = playerEmblem();
    if (!emblem) return;
    // Orbs equal to the cost are enough; the request goes out unless there are fewer.
    if (equipmentOrbs() < emblem->GetCurrentPresetCrestCost()) {
        UIManager::playToast(Locale::get("SERVER_lack_orb"));
        return;
    }
    // Switched off before the request so that AfterCrest can switch it on and have it play from
    // the start.
    _crestChangeEff->setActive(false);
    EmblemLogic::Crest(_heroId, [this] { AfterCrest(); });
}

void PopupEmblem::AfterCrest() {
    playCrestChange();
    _crestChangeEff->setActive(true);
    if (auto emblem = playerEmblem())
        for (auto& slot : _crestSlotList) {
            auto& crest = emblem->GetCurrentPresetCrest()[static_cast<size_t>(slot.Idx)];
            // Locked crests keep their stat through a roll, so their slots do not flash.
            if (crest.IsLock) continue;
            // Off and on again restarts an effect that is still on from the previous roll.
            slot.CrestEffect->setActive(false);
            slot.CrestEffect->setActive(true);
        }
    BuildCrest();
    MM::pub(MMKey::EmblemCrest);
    // The popup subscribes to this message itself, and its BuildResource then redraws the orb
    // count after the spending.
    MM::pub(MMKey::ChangeEquipmentOrb);
}

ParamRef PopupEmblemCraft::MakeParam(int heroId) { return heroParam(heroId); }

void PopupEmblemCraft::onCreate() {
    UIBase::onCreate();
    _crestInfoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::EmblemCrestInfo); });
    _craftBtn->onClick.add(*this, [this] { OnClickCraftBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _soulSlot->OnCreate(ResultItemTarget::HeroSoul, false);
}

void PopupEmblemCraft::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _heroId = param->get<int>("heroId");
    auto hero = HeroDataSet::getHero(_heroId);
    // The count is taken once on opening, and OnClickCraftBtn compares against this copy, not
    // against the hero data.
    _heroSoul = hero ? hero->soul : 0;
    _soulSlot->BuildValue(BBNumber(_heroSoul));
    auto model = EmblemDataSet::GetModelByHeroId(_heroId);
    _attributeType->active(elementOf(_heroId));
    if (model) {
        _nameText->setText(EmblemDataSet::GetEmblemName(model->attribute));
        // Level 0 previews the stats that the emblem has before any reinforcing.
        buildStats(*_mainStat1, *_mainStat2, *_subStat, *model, 0);
    }
    int need = EmblemDataSet::GetConst()->craft_soul;
    // The last value tells the soul object whether souls are lacking: with 30 owned and 50 needed
    // it is true, with 50 owned it is false.
    _soulObj->BuildInfo(ObjAwakenSoul::MakeParam(false, _heroId, _heroSoul < need));
    _needSoulText->setText(ResultItemUtil::getAmountStr(ResultItemTarget::HeroSoul, int64_t{need}, false));
}

void PopupEmblemCraft::OnClickCraftBtn() {
    if (_heroSoul < EmblemDataSet::GetConst()->craft_soul) {
        UIManager::playToast(Locale::get("SERVER_lack_soul"));
        return;
    }
    EmblemLogic::Craft(_heroId, [this] {
        // Listeners hear of the new emblem first, then the popup closes.
        MM::pub(MMKey::EmblemCraft);
        onBack();
    });
}

ParamRef PopupToastInfoEmblem::MakeParam(int heroId) { return heroParam(heroId); }

void PopupToastInfoEmblem::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _crestSlotList.clear();
    // The entries point at nodes owned by the popup, so the list is cleared and refilled on
    // creation and must not outlive them.
    for (auto* node : _crestSlotNodes.all())
        _crestSlotList.push_back({node->_typeSetting.get(), node->_statSlot.get(), &node->gameObject()});
}

void PopupToastInfoEmblem::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int heroId = param->get<int>("heroId");
    auto emblem = EmblemDataSet::GetPlayerEmblem(heroId);
    auto model = EmblemDataSet::GetModelByHeroId(heroId);
    if (!emblem || !model) {
        // A hero without an emblem is a state every new crew is in, not a fault: a warning, where an error line would
        // mark the run as broken.
        foundation::Log::w(fmt::format("[PopupToastInfoEmblem] Build() playerEmblem is null. heroId: {}", heroId));
        return;
    }
    _attributeType->active(static_cast<int>(model->attribute));
    _nameText->setText(EmblemDataSet::GetEmblemName(model->attribute));
    // The emblem popup groups the level's digits; the toast names it as it stands.
    _reinforceText->setText("+" + std::to_string(emblem->reinforce));
    buildStats(*_mainStat1, *_mainStat2, *_subStat, *model, emblem->reinforce);
    // The same cap of 4 slots as in the emblem popup, so both show equally many crests.
    int shown = std::min(4, EmblemDataSet::GetConst()->max_crest_count), i = 0;
    for (auto& slot : _crestSlotList) {
        slot.gameObject->setActive(i < shown);
        if (i < shown) {
            auto& crest = emblem->GetCurrentPresetCrest()[static_cast<size_t>(i)];
            // The toast uses look 0 for an empty crest and 2 for a rolled one, and does not tell
            // locked crests apart.
            if (crest.CrestProbId == 0) {
                slot.Type->active(0);
            } else {
                slot.Type->active(2);
                slot.StatSlot->BuildCrestStatStr(crest.statType(), BBNumber(crest.StatValue()));
            }
        }
        // Counts hidden slots as well, so a slot's position stays equal to its index in the crest
        // array.
        ++i;
    }
}

void PopupEmblemReinforceInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

}  // namespace features
