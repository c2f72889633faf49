/*
 * Fills the level, stat, gear, skill and effect displays from the page's hero, and turns taps and
 * holds of one button into level-ups. The hero is fetched from the page on each call instead of
 * being kept here, so the callbacks of a request refresh the page first and redraw afterwards.
 * OnCreate stores the page and wires the buttons, and must come before everything else; OnActivate
 * and OnDeactivate form a pair around the magicite subscription. The press state is shared by the
 * button events, update and the click handler, which keeps a long hold from also buying a single
 * level.
 */
#include "features/heroes/screens/PanelHeroInfoLevelup.h"

#include "features/battle/data/SkillDataSet.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PopupHeroInfoLevelUp.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/MultiLevelPicker.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using foundation::StatType;
using foundation::ZUtil;

namespace {

// Without a resource record the amount counts as zero, so every positive cost reads as
// unaffordable and callers need no null check.
BBNumber ownedMagicite() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->magicite : BBNumber(0);
}

int playerCaptainGrade() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    return captain ? captain->grade : 0;
}

// The label may sit on the holder itself or somewhere beneath it, so both places are written; a
// holder with no label is left as it is.
void showText(engine::GameObject& holder, const std::string& text) {
    if (auto* label = holder.getComponent<engine::Label>()) label->setText(text);
    for (auto* label : holder.getComponentsInChildren<engine::Label>()) label->setText(text);
}

}  // namespace

std::string PanelHeroInfoLevelup::GainText(const BBNumber& atk, const BBNumber& hp) {
    return "<sprite name=\"icon_status_1\" tint=1> +" + CommonEnumUtil::getStatStr(StatType::Atk, atk) +
           "\n<sprite name=\"icon_status_2\" tint=1> +" + CommonEnumUtil::getStatStr(StatType::MaxHp, hp);
}

// The page is stored first because the handlers wired below reach the hero through it. Listeners
// are added here and not removed in OnDeactivate, so this belongs to creation and not to each
// opening of the tab.
void PanelHeroInfoLevelup::OnCreate(PageHeroInfo& page) {
    _pageHeroInfo = &page;
    auto& face = _levelUpBtn->gameObject();
    // Parts of the button's face are found by node name. A name that isn't found leaves its handle
    // empty, and later uses go through tryGet and skip that part.
    if (auto* o = face.findDeep("_needMagiciteText"))
        _needMagiciteText = o->getComponent<engine::Label>()->handle<engine::Label>();
    if (auto* o = face.findDeep("_levelUpTextObj")) _levelUpTextObj = o->handle();
    if (auto* o = face.findDeep("_levelUpBtnType"))
        if (auto* looks = o->getComponent<UITypeSetting>()) _levelUpBtnType = looks->handle<UITypeSetting>();
    _resetBtn->onClick.add(*this, [this] { OnClickResetBtn(); });
    // The hero is looked up when the tap happens, not when the handler is wired, so the popup
    // follows whichever hero the page holds by then.
    _infoBtn->onClick.add(*this, [this] {
        if (auto h = hero()) UIManager::show(UI::Type::HeroInfoStatus, PopupHeroInfoStatus::MakeParam(h->hero_id));
    });
    _carryingEffectBtn->onClick.add(*this, [this] {
        auto model = _pageHeroInfo->heroModel();
        auto h = hero();
        if (model)
            UIManager::show(UI::Type::HeroInfoCarryingEffect,
                            PopupHeroInfoCarryingEffect::MakeParam(model->id, h ? h->grade : 0));
    });
    _skillBtn->onClick.add(*this, [this] {
        auto model = _pageHeroInfo->heroModel();
        auto h = hero();
        if (!model) return;
        UIManager::show(UI::Type::ToastInfoSkill,
                        PopupToastInfoSkill::MakeParam(model->combat_skill_id, h && h->awake > 0 ? h->awake : 0));
    });
    _weaponBtn->onClick.add(*this, [this] { OnClickEquipBtn(foundation::EquipPart::Weapon); });
    _armorBtn->onClick.add(*this, [this] { OnClickEquipBtn(foundation::EquipPart::Armor); });
    _accessoryBtn->onClick.add(*this, [this] { OnClickEquipBtn(foundation::EquipPart::Accessory); });
    _emblemSlot->OnCreate([this] { OnClickEmblemBtn(); });
    for (auto* ability : _objGradeEffectList.all()) ability->OnCreate();
    _objAwakenEffect->OnCreate();
    _objReveal->onCreate();
    _levelUpBtn->onClick().add(*this, [this] { OnClickLevelUpBtn(); });
    _magiciteEnum->OnCreate(ResultItem::Target::Magicite, false);
}

Ref<Hero> PanelHeroInfoLevelup::hero() const { return _pageHeroInfo ? _pageHeroInfo->hero() : nullptr; }

// False in two cases: the page has no model to show, or the model's hero is not active for the
// player.
bool PanelHeroInfoLevelup::IsHave() const {
    auto model = _pageHeroInfo ? _pageHeroInfo->heroModel() : nullptr;
    return model && HeroDataSet::IsActiveHero(model->id);
}

void PanelHeroInfoLevelup::OnActivate() {
    // Shown first: the button helpers read their looks when they first wake.
    gameObject().setActive(true);
    // Turns off effects left on by an earlier level-up, so that reopening the tab does not show
    // them again.
    _levelUpPanelEffect->setActive(false);
    _levelUp20PanelEffect->setActive(false);
    auto h = hero();
    BuildHaveLevelInfo(h ? h->GetHeroLevel(0) : 1);
    BuildEquipment();
    BuildSkill();
    BuildPromote();
    BuildAwaken();
    if (auto model = _pageHeroInfo->heroModel()) _objReveal->onActivate(model->id, false);
    BuildMagicite();
    BuildEmblem();
    BuildButton();
    // The counter was already drawn above; from here on it follows changes until OnDeactivate
    // unsubscribes with the same key, object and method.
    MM::sub(MMKey::ChangeMagicite, this, &PanelHeroInfoLevelup::BuildMagicite);
}

// The weapon slot doubles as the default, so the function has a slot to return for whatever value
// it is given.
SlotEquipMount& PanelHeroInfoLevelup::equipSlot(foundation::EquipPart part) {
    switch (part) {
        case foundation::EquipPart::Armor:
            return *_armorSlot;
        case foundation::EquipPart::Accessory:
            return *_accessorySlot;
        default:
            return *_weaponSlot;
    }
}

void PanelHeroInfoLevelup::BuildEquipment() {
    auto h = hero();
    for (auto part : {foundation::EquipPart::Weapon, foundation::EquipPart::Armor, foundation::EquipPart::Accessory}) {
        auto& slot = equipSlot(part);
        if (h) {
            slot.OnActivate(h->getEquipment(part));
        } else {
            slot.BuildEmpty();
            // OnClickEquipBtn compares the slot's data with this default to tell an empty slot, so
            // it must be reset along with the picture; otherwise a tap could show the gear of the
            // hero displayed before.
            slot.equipmentData = EquipmentData::Default;
        }
    }
}

void PanelHeroInfoLevelup::BuildEmblem() {
    auto h = hero();
    _emblemSlot->OnActivate(h ? h->hero_id : 0, h && h->getEmblem(), false, -1);
}

void PanelHeroInfoLevelup::OnClickEquipBtn(foundation::EquipPart part) {
    auto& data = equipSlot(part).equipmentData;
    if (data == EquipmentData::Default) {
        UIManager::playToast(Locale::get("TARRANT.EQUIPMENT_IS_EMPTY"));
        return;
    }
    UIManager::show(UI::Type::HeroInfoToastEquip, PopupToastInfoEquip::MakeParam(data));
}

void PanelHeroInfoLevelup::OnClickEmblemBtn() {
    auto h = hero();
    if (!h) return;
    // Awakening 5 is the threshold: at 4 a tap answers that the emblem is locked, at 5 it shows
    // the emblem or says that the slot is empty.
    if (h->awake < 5) {
        UIManager::playToast(Locale::get("SERVER_emblem_is_locked"));
        return;
    }
    if (h->getEmblem())
        UIManager::show(UI::Type::EmblemToastInfo, PopupToastInfoEmblem::MakeParam(h->hero_id));
    else
        UIManager::playToast(Locale::get("TARRANT.EQUIPMENT_IS_EMPTY"));
}

void PanelHeroInfoLevelup::OnDeactivate() {
    _levelUpUnityTextObj->setActive(false);
    _levelUpPercentTextObj->gameObject().setActive(false);
    gameObject().setActive(false);
    MM::unsub(MMKey::ChangeMagicite, this, &PanelHeroInfoLevelup::BuildMagicite);
    // The tab can close in the middle of a press. Clearing the press and its time keeps a leftover
    // hold from counting when the tab opens again.
    _isClick = false;
    _clickTime = 0;
}

// Empty for a missing or soul-linked hero, so no gain is promised where a level can't be bought.
// The stat is read with the same arguments as in OnClickLevelUpBtn, so the bracketed gain agrees
// with the one shown over the button.
std::string PanelHeroInfoLevelup::gainText(StatType type) const {
    auto h = hero();
    if (!h || h->is_soul_link) return "";
    return "(+" + CommonEnumUtil::getStatStr(type, h->GetStatValue(type, playerCaptainGrade(), GameMode::Stage, true)) +
           ")";
}

// The price comes from the level passed in, while the stats come from the hero's applied level, so
// callers pass the level of the hero as it stands after a refresh. Without a hero nothing is
// touched.
void PanelHeroInfoLevelup::BuildHaveLevelInfo(int level) {
    auto h = hero();
    if (!h) return;
    // The cost of a single step up from this level. The tap and the hold test the same amount, so
    // the button's colour agrees with what they will do.
    BBNumber cost = HeroDataSet::GetDiffLevelUpCost(level, 1);
    bool lack = ownedMagicite() < cost;
    if (auto* text = _needMagiciteText.tryGet())
        text->setText(ResultItemUtil::getAmountStr(ResultItem::Target::Magicite, cost, true));
    _levelUpBtn->SetLackResourceColor(lack);
    auto own = Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(h->GetHeroOriginalLevel()));
    // A linked hero shows its display level first and its own level in brackets: with 120 and 15
    // as the two strings, the label reads 120(15).
    _levelText->setText(h->is_soul_link ? h->GetDisplayLevelStr() + "(" + own + ")" : own);
    h->UpdateEquipStat();
    auto atk = CommonEnumUtil::getStatStr(StatType::Atk, h->CalcBaseAtk(h->GetApplyLevel()));
    auto hp = CommonEnumUtil::getStatStr(StatType::MaxHp, h->CalcBaseMaxHp(h->GetApplyLevel()));
    _atkStatText->setText(h->is_soul_link ? HeroDataSet::WrapLinkLevelStr(atk) : atk);
    _hpStatText->setText(h->is_soul_link ? HeroDataSet::WrapLinkLevelStr(hp) : hp);
    _atkStatPlusText->setText(gainText(StatType::Atk));
    _hpStatPlusText->setText(gainText(StatType::MaxHp));
    _levelUpBtn->gameObject().setActive(true);
    // Enabled only when the magicite suffices and the hero is not linked. The click handler tests
    // both again, so it does not depend on this state.
    _levelUpBtn->EnableSettingActive(!lack && !h->is_soul_link);
    if (auto* obj = _levelUpTextObj.tryGet()) obj->setActive(true);
}

void PanelHeroInfoLevelup::BuildSkill() {
    auto model = _pageHeroInfo->heroModel();
    auto h = hero();
    if (!model) return;
    showSprite(*_skillIconImage, SkillDataSet::GetCombatSkillIcon(model->combat_skill_id).name);
    _skillType->active(h && h->awake > 0);
}

void PanelHeroInfoLevelup::BuildPromote() {
    auto model = _pageHeroInfo->heroModel();
    auto h = hero();
    if (!model) return;
    // Base grades 1, 2 and 3 select looks 0, 1 and 2. The clamp holds other grades inside that
    // range: 0 still gives look 0, and 5 gives look 2.
    _carryingEffectType->active(std::clamp(model->base_grade - 1, 0, 2));
    for (size_t i = 0; i < _objGradeEffectList.size() && i < 3; ++i) {
        // Entry i stands for grade i + 3, so the entries cover grades 3, 4 and 5. A hero of grade
        // 4 passes true for the first two and false for the third; entries past the third are not
        // filled.
        int grade = static_cast<int>(i) + 3;
        _objGradeEffectList[static_cast<long long>(i)].OnActivate(HeroDataSet::GetGradeEffectModel(model->id, grade),
                                                                  grade, h && h->grade >= grade);
    }
}

void PanelHeroInfoLevelup::BuildAwaken() {
    auto model = _pageHeroInfo->heroModel();
    auto h = hero();
    if (!model) return;
    auto row = CarryingEffectDataSet::GetModel(model->awaken_effect_1);
    bool awakened = h && h->awake > 0;
    // Before the first awakening the view receives level 1 with a false flag, so it previews the
    // first level as not yet gained instead of asking for level 0.
    _objAwakenEffect->OnActivateHeroAwaken(row, awakened ? h->awake : 1, awakened);
}

void PanelHeroInfoLevelup::BuildMagicite() { _magiciteEnum->BuildValue(ownedMagicite()); }

void PanelHeroInfoLevelup::BuildButton() {
    auto h = hero();
    // At the nineteenth level of a step the button's second look says that the next level raises the party enhance.
    bool step = h && h->GetHeroLevel(0) % 20 == 19;
    if (auto* looks = _levelUpBtnType.tryGet()) looks->active(step ? 1 : 0);
}

void PanelHeroInfoLevelup::OnClickLevelUpBtn() {
    // Clearing the flag limits the swallowing to one click, so the next tap buys a level again.
    if (_holdOpened) {
        _holdOpened = false;
        return;
    }
    auto h = hero();
    if (!h) return;
    int level = h->GetHeroLevel(0);
    // Tested before the price, so a linked hero whose owner is also short of magicite gets the
    // message about the link.
    if (h->is_soul_link) {
        UIManager::playToast(Locale::get("SERVER_soul_link_level_up_unable"));
        return;
    }
    if (ownedMagicite() < HeroDataSet::GetDiffLevelUpCost(level, 1)) {
        UIManager::playToast(Locale::get("SERVER_lack_magicite"));
        return;
    }
    // Sound, message and effects start before the request is sent, so the feedback does not wait
    // for its answer. On failure the page and the texts are brought back in line by
    // AfterLevelUpFailed.
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_use_magicite");
    MM::pub(MMKey::HeroLevelUpEff);
    // Read ahead of the request, while the hero is still at the old level, so the text belongs to
    // the level being bought and not to the one after it.
    std::string gain = GainText(h->GetStatValue(StatType::Atk, playerCaptainGrade(), GameMode::Stage, true),
                                h->GetStatValue(StatType::MaxHp, playerCaptainGrade(), GameMode::Stage, true));
    // Levels 19 and 39 take this branch, since both leave 19 when divided by 20, and the purchase
    // brings them to 20 and 40. Level 20 leaves 0 and takes the plain branch.
    if (level % 20 == 19) {
        // Everything is switched off before it is switched on, so a quick second tap activates the
        // objects afresh instead of finding them already active. The texts are written while their
        // objects are hidden.
        _levelUpUnityTextObj->setActive(false);
        _levelUpPercentTextObj->gameObject().setActive(false);
        _levelUpPanelEffect->setActive(false);
        _levelUp20PanelEffect->setActive(false);
        showText(*_levelUpPanelEffect, gain);
        _levelUpPercentTextObj->setText(gain);
        _levelUpUnityTextObj->setActive(true);
        _levelUpPercentTextObj->gameObject().setActive(true);
        _levelUp20PanelEffect->setActive(true);
    } else {
        _levelUpPanelEffect->setActive(false);
        showText(*_levelUpPanelEffect, gain);
        _levelUpPercentTextObj->gameObject().setActive(false);
        _levelUpPercentTextObj->setText(gain);
        _levelUpPercentTextObj->gameObject().setActive(true);
    }
    _levelUpPanelEffect->setActive(true);
    // The level sent is the one the price was checked against above, with a count of one.
    HeroLogic::levelUp(h->hero_id, level, 1, [this] { AfterOneLevelUp(); }, [this] { AfterLevelUpFailed(); });
}

// The page refreshes first, so hero() below returns the new state. The button's look is rebuilt
// too, since one level more can enter or leave the last level of a step.
void PanelHeroInfoLevelup::AfterOneLevelUp() {
    _pageHeroInfo->AfterChangeHeroInfo();
    if (auto h = hero()) BuildHaveLevelInfo(h->GetHeroLevel(0));
    BuildButton();
}

void PanelHeroInfoLevelup::AfterLevelUpFailed() {
    _pageHeroInfo->UpdateHero();
    if (auto h = hero()) BuildHaveLevelInfo(h->GetHeroLevel(0));
}

// A new press also drops a stale _holdOpened, left when a hold's release never arrived as a click;
// otherwise that flag would swallow this press's tap.
void PanelHeroInfoLevelup::DownLevelUpBtn() {
    _isClick = true;
    _holdOpened = false;
}

void PanelHeroInfoLevelup::UpLevelUpBtn() { _isClick = false; }

void PanelHeroInfoLevelup::update() {
    // Counting the time up to minClickTime is left to HoldReached; elsewhere in the class
    // _clickTime is only reset to zero.
    if (!foundation::MultiLevelPicker::HoldReached(_isClick, _clickTime, minClickTime)) return;
    auto h = hero();
    if (!h) return;
    // A hold that can't pay for even one level opens nothing. _holdOpened stays false then, so a
    // click from the release is handled as an ordinary tap and can explain the shortage.
    if (ownedMagicite() < HeroDataSet::GetDiffLevelUpCost(h->GetHeroLevel(0), 1)) return;
    // Set before the popup is shown, so the flag is in place whenever the release arrives.
    _holdOpened = true;
    UIManager::show(UI::Type::HeroLevelUp, PopupHeroInfoLevelUp::MakeParam(h->hero_id, this), false);
}

// The popup may have bought several levels at once, so success shows the larger effect whatever
// level was reached. It is switched off first to let it start again, and stays off after a
// failure.
void PanelHeroInfoLevelup::AfterLevelUp(bool isSuccess) {
    _levelUp20PanelEffect->setActive(false);
    if (isSuccess) {
        _pageHeroInfo->AfterChangeHeroInfo();
        if (auto h = hero()) BuildHaveLevelInfo(h->GetHeroLevel(0));
        BuildButton();
        _levelUp20PanelEffect->setActive(true);
        MM::pub(MMKey::HeroLevelUpEff);
    } else {
        _pageHeroInfo->UpdateHero();
        if (auto h = hero()) BuildHaveLevelInfo(h->GetHeroLevel(0));
    }
}

void PanelHeroInfoLevelup::OnClickResetBtn() {
    auto h = hero();
    if (!h) return;
    // Level 1 is the floor, so there is nothing to give back. The player's cash is not tested at
    // this point: the popup opens and shows the balance beside the price.
    if (h->GetHeroLevel(0) <= 1) {
        UIManager::playToast(Locale::get("SERVER_level_reset_unable"));
        return;
    }
    auto cash = PlayerDataSet::playerCash();
    UIManager::show(UI::Type::CommonPopupPay, PopupCommonPay::MakeParam(
                                                  Locale::get("TARRANT.LEVELUP.RESET.NOTICE"), ResultItem::Target::Cash,
                                                  BBNumber(cash ? cash->totalCash() : 0),
                                                  BBNumber(HeroDataSet::GetConstModel()->level_reset_cost), nullptr,
                                                  [this] { AfterResetConfirm(); }, "", true));
}

void PanelHeroInfoLevelup::AfterResetConfirm() {
    auto h = hero();
    if (!h) return;
    // Tested on confirmation because the balance can change while the popup is open. Too little
    // cash leads to the purchase prompt, and no reset is requested.
    if (!PlayerDataSet::isCashEnough(HeroDataSet::GetConstModel()->level_reset_cost)) {
        UIManager::showPurchaseInducement();
        return;
    }
    HeroLogic::resetLevel(h->hero_id, [this](Ref<ResultItem> item) { AfterReset(std::move(item)); });
}

// The tab is redrawn at the new level before the reward list opens over it. A null item skips the
// list but not the redraw.
void PanelHeroInfoLevelup::AfterReset(Ref<ResultItem> item) {
    _pageHeroInfo->AfterChangeHeroInfo();
    if (auto h = hero()) BuildHaveLevelInfo(h->GetHeroLevel(0));
    BuildButton();
    if (item)
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(item, std::nullopt, nullptr, false, false));
}

}  // namespace features
