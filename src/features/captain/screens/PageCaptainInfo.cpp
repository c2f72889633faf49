/*
 * Runs the captain's page and the tabs it hosts. The page owns the chosen preset id and the combat
 * data built from it; the tabs reach both through the page pointer given in OnCreate. Toggles feed
 * OnTab, which keeps one active panel. A tab sends its change to CaptainLogic, and the follow-up
 * renews the page's combat data before the tab draws again, because the drawing reads that data.
 * Messages link page, tabs and popups: what a page or tab subscribes on opening it drops on
 * closing, while the result messages are subscribed for one answer.
 */
#include "features/captain/screens/PageCaptainInfo.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/captain/screens/SDManager.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/PanelHeroInfoPromote.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/startup/UIMain.h"
#include "foundation/core/CSave.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/MultiLevelPicker.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::EquipPart;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::StatType;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// Gives the player's stock as a BBNumber, so that costs can be compared and amounts drawn in one
// way. Without a resource row the answer is zero, which makes a positive cost count as lacking. A
// target outside the three cases is zero too, so a new kind of cost needs its own case here.
BBNumber owned(Target t) {
    auto res = PlayerDataSet::playerResource();
    if (!res) return BBNumber::Zero;
    switch (t) {
        case Target::Magicite:
            return res->magicite;
        case Target::PureSoul:
            return BBNumber(res->pure_soul);
        case Target::AwakenStone:
            return BBNumber(res->awaken_stone);
        default:
            return BBNumber::Zero;
    }
}

}  // namespace

// ---- the level-up tab ----

void PanelCaptainInfoLevelup::OnCreate(PageCaptainInfo* page) {
    // The Build methods test this pointer for null but the tap handlers use it directly, so
    // OnCreate has to run before the buttons can be tapped.
    _captainInfo = page;
    // The button's price and its look live inside the button.
    auto& face = _levelUpBtn->gameObject();
    // Both lookups go by object name and may find nothing. The handles then stay empty, which is
    // why BuildInfo and BuildButton go through tryGet instead of using them directly.
    if (auto* o = face.findDeep("_needMagiciteText"))
        _needMagiciteText = o->getComponent<engine::Label>()->handle<engine::Label>();
    if (auto* o = face.findDeep("_levelUpBtnType"))
        _levelUpBtnType = o->getComponent<UITypeSetting>()->handle<UITypeSetting>();
    _infoBtn->onClick.add(*this, [this] {
        // Without combat data there are no stats to list, so the tap does nothing.
        if (_captainInfo->CaptainCombatData())
            UIManager::show(UI::Type::CaptainInfoStatus,
                            PopupCaptainInfoStatus::MakeParam(_captainInfo->CaptainCombatData()));
    });
    _resetBtn->onClick.add(*this, [this] { OnClickResetLevelBtn(); });
    _skillBtn->onClick.add(*this, [this] {
        auto data = _captainInfo->CaptainCombatData();
        // The skill comes from the preset, the awakening from the captain: the toast shows the
        // skill at the captain's own awakening, or at 0 when there is no captain.
        auto skill = data ? data->playerPreset->GetCombatSkillModel() : nullptr;
        auto c = PlayerDataSet::GetPlayerCaptain();
        if (skill)
            UIManager::show(UI::Type::ToastInfoSkill, PopupToastInfoSkill::MakeParam(skill->id, c ? c->awake : 0));
    });
    _weaponBtn->onClick.add(*this, [this] { OpenEquip(EquipPart::Weapon); });
    _armorBtn->onClick.add(*this, [this] { OpenEquip(EquipPart::Armor); });
    _accessoryBtn->onClick.add(*this, [this] { OpenEquip(EquipPart::Accessory); });
    for (auto* effect : _objGradeEffectList.all()) effect->OnCreate();
    _objAwakenEffect->OnCreate();
    _levelUpBtn->onClick().add(*this, [this] { OnClickLevelupBtn(); });
    _magiciteEnum->OnCreate(Target::Magicite, false);
}

void PanelCaptainInfoLevelup::OnActivate() {
    // The effects of a level bought last time are put away, and the tab built, before it shows: nothing of the last
    // opening plays again for a moment.
    _levelUpPercentTextObj->gameObject().setActive(false);
    _levelUpUnityTextObj->setActive(false);
    _levelUp20PanelEffect->setActive(false);
    BuildEquip();
    BuildSkill();
    BuildEffects();
    BuildMagicite();
    UIPanel::OnActivate();
    BuildInfo(Level());
    // The button's look follows the level from the start, not only from the first level bought here: a tab opened
    // at the nineteenth level of a step already tells that the next level raises the party.
    BuildButton();
    // A preset switch builds the whole tab again from the page (its stats and awakening effect are the preset's
    // too), so the tab hears only these two.
    MM::sub(MMKey::ChangeMagicite, this, &PanelCaptainInfoLevelup::BuildMagicite);
    MM::sub(MMKey::CaptainChangeJob, this, &PanelCaptainInfoLevelup::BuildSkill);
}

// Drops exactly the two subscriptions OnActivate made, key and method alike. The page closes and
// reopens tabs freely, so a subscription added above needs its partner here, or the handler would
// still be registered while the tab is hidden.
void PanelCaptainInfoLevelup::OnDeactivate() {
    MM::unsub(MMKey::ChangeMagicite, this, &PanelCaptainInfoLevelup::BuildMagicite);
    MM::unsub(MMKey::CaptainChangeJob, this, &PanelCaptainInfoLevelup::BuildSkill);
    // A press held while the tab goes away never sees its release: the next opening starts unpressed.
    isClick = false;
    UIPanel::OnDeactivate();
}

// Falls back to 1 without a captain, so that the cost and stat lookups built on it still start
// from a real level.
int PanelCaptainInfoLevelup::Level() const {
    auto c = PlayerDataSet::GetPlayerCaptain();
    return c ? c->GetCaptainLevel(PartyType::None) : 1;
}

// A slot gets null in two cases, when there is no combat data and when the part wears nothing, so
// an emptied part is drawn again instead of keeping its last piece.
void PanelCaptainInfoLevelup::BuildEquip() {
    auto data = _captainInfo ? _captainInfo->CaptainCombatData() : nullptr;
    _weaponSlot->OnActivate(data ? data->GetMountCaptainEquip(EquipPart::Weapon) : nullptr);
    _armorSlot->OnActivate(data ? data->GetMountCaptainEquip(EquipPart::Armor) : nullptr);
    _accessorySlot->OnActivate(data ? data->GetMountCaptainEquip(EquipPart::Accessory) : nullptr);
}

void PanelCaptainInfoLevelup::BuildSkill() {
    auto data = _captainInfo ? _captainInfo->CaptainCombatData() : nullptr;
    auto skill = data ? data->playerPreset->GetCombatSkillModel() : nullptr;
    // Without a skill the icon is asked for under id 0, so the image is set again on each build
    // and does not keep the previous preset's skill.
    _skillIconImage->setSprite(SkillDataSet::GetCombatSkillIcon(skill ? skill->id : 0).name);
    auto c = PlayerDataSet::GetPlayerCaptain();
    _skillType->active(c && c->IsAwaken() ? 1 : 0);
}

void PanelCaptainInfoLevelup::BuildEffects() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    int grade = c ? c->grade : 1;
    for (size_t i = 0; i < _objGradeEffectList.size(); ++i) {
        // The list starts at grade 2, as grade 1 has no entry. For a captain of grade 3, index 0
        // (grade 2) and index 1 (grade 3) are reached, while index 2 (grade 4) is not.
        int g = static_cast<int>(i) + 2;
        _objGradeEffectList[static_cast<long long>(i)].OnActivate(g, grade >= g);
    }
    auto data = _captainInfo ? _captainInfo->CaptainCombatData() : nullptr;
    auto row = data ? data->playerPreset->GetCaptainModel() : nullptr;
    auto effect = row ? CarryingEffectDataSet::GetModel(row->awaken_effect_1) : nullptr;
    bool awake = c && c->IsAwaken();
    // A captain not yet awakened sees the effect as it would be at the first awakening, with the
    // last argument false to tell that it is not held yet.
    _objAwakenEffect->OnActivateHeroAwaken(effect, awake ? c->awake : 1, awake);
}

void PanelCaptainInfoLevelup::BuildMagicite() { _magiciteEnum->BuildValue(owned(Target::Magicite)); }

// Draws the price of the next level and the stats at the level given. The gain in brackets is the
// difference between two full calculations, not a stored step: with an attack of 500 at this level
// and 512 at the next, the text is made from 12.
void PanelCaptainInfoLevelup::BuildInfo(int level) {
    BBNumber cost = HeroDataSet::GetDiffLevelUpCost(level, 1);
    // Holding exactly the cost is enough: 300 magicite against a cost of 300 is not lacking, and
    // 299 is. The tap handler compares the same way, so the colour and the answer to a tap agree.
    bool lacking = owned(Target::Magicite) < cost;
    if (auto* text = _needMagiciteText.tryGet())
        text->setText(ResultItemUtil::getAmountStr(Target::Magicite, cost, true));
    _levelUpBtn->SetLackResourceColor(lacking);
    _levelText->setText(CaptainScreenUtil::LevelText(level));
    auto data = _captainInfo ? _captainInfo->CaptainCombatData() : nullptr;
    // Without combat data the stat texts keep what they showed; the price, the level and the
    // button are still drawn.
    if (data) {
        BBNumber atk = data->CalcBaseAtk(level, nullptr), hp = data->CalcBaseMaxHp(level, nullptr);
        _atkStatText->setText(CommonEnumUtil::getStatStr(StatType::Atk, atk));
        _hpStatText->setText(CommonEnumUtil::getStatStr(StatType::MaxHp, hp));
        _atkStatPlusText->setText(
            "(+" + CommonEnumUtil::getStatStr(StatType::Atk, data->CalcBaseAtk(level + 1, nullptr) - atk) + ")");
        _hpStatPlusText->setText(
            "(+" + CommonEnumUtil::getStatStr(StatType::MaxHp, data->CalcBaseMaxHp(level + 1, nullptr) - hp) + ")");
    }
    _levelUpBtn->gameObject().setActive(true);
    _levelUpBtn->EnableSettingActive(!lacking);
}

// Look 1 marks the level just before a multiple of twenty: 19 and 39 give 1, while 20 and 38 give
// 0.
int PanelCaptainInfoLevelup::buttonLook() const { return Level() % 20 == 19 ? 1 : 0; }

void PanelCaptainInfoLevelup::BuildButton() {
    if (auto* look = _levelUpBtnType.tryGet()) look->active(buttonLook());
}

// Plays the sound, the effect and the gain at once and only then sends the request, so the tap is
// answered without waiting. The level is read once at the top, and the cost check, the gain and
// the request all use that one value.
void PanelCaptainInfoLevelup::OnClickLevelupBtn() {
    int level = Level();
    if (owned(Target::Magicite) < HeroDataSet::GetDiffLevelUpCost(level, 1)) {
        UIManager::playToast(Locale::get("SERVER_lack_magicite"));
        return;
    }
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_use_magicite");
    // Sent before the request because the page's BuildLevelUpEff picks its effect from the
    // captain's level as it stands. At 19 the remainder is 19 and the large effect plays; read at
    // 20 the remainder would be 0.
    MM::pub(MMKey::CaptainLevelUpEff);
    // The captain's gain names attack and health by their plain status pictures; a hero's tints them with the text.
    std::string gain;
    // With no combat data the gain stays an empty string, and the level is still requested.
    if (auto data = _captainInfo ? _captainInfo->CaptainCombatData() : nullptr)
        gain = "<sprite name=icon_status_1> +" +
               CommonEnumUtil::getStatStr(StatType::Atk,
                                          data->CalcBaseAtk(level + 1, nullptr) - data->CalcBaseAtk(level, nullptr)) +
               "\n<sprite name=icon_status_2> +" +
               CommonEnumUtil::getStatStr(
                   StatType::MaxHp, data->CalcBaseMaxHp(level + 1, nullptr) - data->CalcBaseMaxHp(level, nullptr));
    PlayGain(level % 20 == 19, gain);
    // The request names the level it starts from and asks for one more. Success renews the page's
    // data and the button; failure only draws the figures again from the current level.
    CaptainLogic::levelUpCaptain(level, 1, [this] { AfterLevelUp(); }, [this] { AfterLevelUpFailed(); });
}

void PanelCaptainInfoLevelup::PlayGain(bool step, const std::string& gain) {
    // Hidden, written and shown again, so that what shows plays from its start; the step of twenty adds its mark and
    // its effect, and a level within a step leaves them as they were.
    if (step) {
        _levelUpUnityTextObj->setActive(false);
        _levelUpPercentTextObj->gameObject().setActive(false);
        _levelUp20PanelEffect->setActive(false);
        _levelUpPercentTextObj->setText(gain);
        _levelUpUnityTextObj->setActive(true);
        _levelUpPercentTextObj->gameObject().setActive(true);
        _levelUp20PanelEffect->setActive(true);
        return;
    }
    // Buying level 22 from 21 comes here and restarts the text alone, while buying 20 from 19
    // takes the branch above and restarts all three.
    _levelUpPercentTextObj->gameObject().setActive(false);
    _levelUpPercentTextObj->setText(gain);
    _levelUpPercentTextObj->gameObject().setActive(true);
}

// The page goes first: its AfterChangeCaptain builds new combat data, and BuildInfo reads the
// stats from that data. The button comes last, since its look depends on the level reached.
void PanelCaptainInfoLevelup::AfterLevelUp() {
    _captainInfo->AfterChangeCaptain();
    BuildInfo(Level());
    BuildButton();
}

void PanelCaptainInfoLevelup::AfterLevelUpFailed() { BuildInfo(Level()); }

// The form for a caller that reports the outcome as a flag. A failure only redraws the figures; a
// success takes the same follow-up as a single level and then publishes the effect message itself.
void PanelCaptainInfoLevelup::AfterLevelUp(bool isSuccess) {
    if (!isSuccess) {
        BuildInfo(Level());
        return;
    }
    AfterLevelUp();
    MM::pub(MMKey::CaptainLevelUpEff);
}

// The press and release only set a flag. The waiting is done in update, and OnDeactivate clears
// the flag as well.
void PanelCaptainInfoLevelup::DownLevelUpBtn() { isClick = true; }
void PanelCaptainInfoLevelup::UpLevelUpBtn() { isClick = false; }

// Turns a long press into the popup for choosing levels, which receives this panel as its
// parameter. The magicite is compared only once the hold is reached, and the popup opens only if
// at least one level can be paid.
void PanelCaptainInfoLevelup::update() {
    if (!foundation::MultiLevelPicker::HoldReached(isClick, clickTime, minClickTime)) return;
    if (owned(Target::Magicite) >= HeroDataSet::GetDiffLevelUpCost(Level(), 1))
        UIManager::show(UI::Type::CaptainInfoLevelup, PopupCaptainInfoLevelUp::MakeParam(this));
}

void PanelCaptainInfoLevelup::OpenEquip(EquipPart part) {
    auto data = _captainInfo->CaptainCombatData();
    auto worn = data ? data->GetMountCaptainEquip(part) : nullptr;
    // Missing combat data also leaves worn null, so past this point both the data and the piece
    // exist.
    if (!worn) {
        UIManager::playToast(Locale::get("TARRANT.EQUIPMENT_IS_EMPTY"));
        return;
    }
    UIManager::show(UI::Type::CaptainEquipInfo, PopupCaptainEquipInfo::MakeParam(data, worn->equipment_id, false));
}

void PanelCaptainInfoLevelup::OnClickResetLevelBtn() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    // A captain at level 1 has nothing to reset and gets the toast before any price is looked up.
    if (!c || c->level == 1) {
        UIManager::playToast(Locale::get("SERVER_level_reset_unable"));
        return;
    }
    auto cost = HeroDataSet::GetConstModel();
    int price = cost ? cost->level_reset_cost : 0;
    auto cash = PlayerDataSet::playerCash();
    // The popup is opened whatever the player holds and is handed both the stock and the price.
    // The decision falls in AfterResetLevelConfirm, which runs on the confirm.
    UIManager::show(UI::Type::CommonPopupPay, PopupCommonPay::MakeParam(
                                                  Locale::get("CAPTAIN.LEVELUP.RESET.NOTICE"), Target::Cash,
                                                  BBNumber(cash ? cash->totalCash() : 0), BBNumber(price), nullptr,
                                                  [this] { AfterResetLevelConfirm(); }, "", true));
}

// Looks the price up again and checks the cash at the moment of confirming, as the popup opened
// without such a check. Too little cash leads to the purchase prompt and no request is sent.
void PanelCaptainInfoLevelup::AfterResetLevelConfirm() {
    auto cost = HeroDataSet::GetConstModel();
    int price = cost ? cost->level_reset_cost : 0;
    if (!PlayerDataSet::isCashEnough(price)) {
        UIManager::showPurchaseInducement();
        return;
    }
    CaptainLogic::ResetLevel([this](const CaptainLogic::Lines& lines) { AfterResetLevel(lines); });
}

// Renews the combat data before BuildInfo reads it, and marks the page as changed so that closing
// it publishes CaptainChange. The button is rebuilt too, because its look belongs to the level
// left behind.
void PanelCaptainInfoLevelup::AfterResetLevel(const CaptainLogic::Lines& lines) {
    _captainInfo->RefreshCaptainCombatData();
    _captainInfo->SetIsChangeTrue();
    BuildInfo(Level());
    BuildButton();
    // The list tells what the reset gave back, even when that is nothing.
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(lines.value_or(RewardLines{}), std::nullopt,
                                                                     nullptr, false, false, false));
}

// ---- the equipment tab ----

void PanelCaptainInfoEquip::OnCreate(PageCaptainInfo* page) {
    _pageCaptainInfo = page;
    // All three toggles share one handler and differ only in the part they pass. A toggle going
    // off reports here as well, and the handler ignores that report.
    _toggleWeapon->onValueChanged.add(*this, [this](bool on) { OnChanageMountToggle(EquipPart::Weapon, on); });
    _toggleArmor->onValueChanged.add(*this, [this](bool on) { OnChanageMountToggle(EquipPart::Armor, on); });
    _toggleAccessory->onValueChanged.add(*this, [this](bool on) { OnChanageMountToggle(EquipPart::Accessory, on); });
    for (auto* slot : _slotEquipList.all()) slot->OnCreate();
}

void PanelCaptainInfoEquip::OnActivate() {
    // Each opening starts at the weapons, whatever part was shown last. The part is set at once,
    // although its list is filled only at the end of the frame.
    _currentEquipPart = EquipPart::Weapon;
    // The worn pieces are drawn before the tab shows, so a slot emptied since the last opening never shows its piece.
    BuildCurrentEquip();
    UIPanel::OnActivate();
    // The weapon list comes at the end of the frame, from the game's root, which outlives the panel.
    engine::Component* host = startup::GameMain::instance;
    host = host ? host : this;
    // The routine is given a handle and not the bare pointer, since it may still be waiting on the
    // root after this panel has been destroyed.
    host->startRoutine(ShowWeaponListAtEndOfFrame(handle<PanelCaptainInfoEquip>()));
    MM::sub(MMKey::CaptainEquipChangeMount, this, &PanelCaptainInfoEquip::AfterChangeMount);
    MM::sub(MMKey::CaptainInfoPresetChange, this, &PanelCaptainInfoEquip::AfterPresetChange);
}

engine::Routine PanelCaptainInfoEquip::ShowWeaponListAtEndOfFrame(engine::Handle<PanelCaptainInfoEquip> self) {
    co_await engine::endOfFrame();
    // An empty handle means the panel went away during the wait, and there is nothing left to
    // fill.
    auto* panel = self.tryGet();
    if (!panel) co_return;
    // A toggle that is already on would not change by being set on, so its handler is called
    // directly. In the other case setting it on brings the same handler through onValueChanged.
    // Without the direct call a second opening with the weapon toggle still on could keep the old
    // list.
    if (panel->_toggleWeapon->isOn())
        panel->OnChanageMountToggle(EquipPart::Weapon, true);
    else
        panel->_toggleWeapon->setOn(true);
}

void PanelCaptainInfoEquip::OnDeactivate() {
    MM::unsub(MMKey::CaptainEquipChangeMount, this, &PanelCaptainInfoEquip::AfterChangeMount);
    MM::unsub(MMKey::CaptainInfoPresetChange, this, &PanelCaptainInfoEquip::AfterPresetChange);
    UIPanel::OnDeactivate();
}

void PanelCaptainInfoEquip::OnChanageMountToggle(EquipPart part, bool isOn) {
    // Moving from weapon to armor can report an off for the one and an on for the other. Answering
    // the off too would set the part back to the one being left.
    if (!isOn) return;
    _currentEquipPart = part;
    BuildCurrentInfo();
    BuildEquipList();
}

void PanelCaptainInfoEquip::BuildCurrentInfo() {
    _currentInfoText->setText(EquipmentDataSet::GetPartsEmoji(_currentEquipPart) + " " +
                              CommonEnumUtil::GetEquipPartName(_currentEquipPart));
}

// Draws the three worn pieces together, whichever part's list is open, because a preset switch can
// change all of them. Null stands for an empty part, as on the level-up tab.
void PanelCaptainInfoEquip::BuildCurrentEquip() {
    auto data = _pageCaptainInfo ? _pageCaptainInfo->CaptainCombatData() : nullptr;
    _slotWeapon->OnActivate(data ? data->GetMountCaptainEquip(EquipPart::Weapon) : nullptr);
    _slotArmor->OnActivate(data ? data->GetMountCaptainEquip(EquipPart::Armor) : nullptr);
    _slotAccessory->OnActivate(data ? data->GetMountCaptainEquip(EquipPart::Accessory) : nullptr);
}

void PanelCaptainInfoEquip::BuildEquipList() {
    auto rows = CaptainDataSet::GetEquipmentModelList(_currentEquipPart);
    // Rows beyond the part's pieces are hidden: left as they were, they would show another part's pieces.
    for (size_t k = 0; k < _slotEquipList.size(); ++k) {
        // The loop runs over the slots, not the rows. With 8 slots and 5 rows, slots 0 to 4 are
        // filled and 5 to 7 hidden. The slots are a fixed set from the view, so their number
        // bounds how many pieces can be shown.
        bool has = k < rows.size();
        _slotEquipList[k].gameObject().setActive(has);
        if (has) _slotEquipList[k].OnActivate(rows[k], _pageCaptainInfo->CaptainCombatData());
    }
}

// The combat data is renewed before the two builds, since both take the worn pieces from it; the
// other way round they would draw what was worn before.
void PanelCaptainInfoEquip::AfterChangeMount() {
    _pageCaptainInfo->SetIsChangeTrue();
    _pageCaptainInfo->RefreshCaptainCombatData();
    BuildCurrentEquip();
    BuildEquipList();
}

// Renews nothing itself: the page handles the same message and has already switched its data to
// the new preset. The part shown stays as it was.
void PanelCaptainInfoEquip::AfterPresetChange(const MM::Args&) {
    BuildCurrentEquip();
    BuildEquipList();
}

// ---- the promotion tab ----

void PanelCaptainInfoPromote::OnCreate(PageCaptainInfo* page) {
    _page = page;
    _pureSoulEnum->OnCreate(Target::PureSoul, false);
    _promoteBtn->onClick().add(*this, [this] { OnClickPromote(); });
    // The cost is paid in pure souls at any grade, so the icon is set once here and only the
    // amount is redrawn in Build.
    showSprite(*_promoteCostIcon, ResultItemUtil::getResultItemSprite(Target::PureSoul, 0).name);
    _abilityObj->OnCreate();
}

void PanelCaptainInfoPromote::OnActivate() {
    UIPanel::OnActivate();
    Build();
}

// Shows the grade a promotion would lead to, with its effect and the stats it adds. Without a
// captain or combat data it returns early and leaves the tab as it was. The two members set here
// are read again by OnClickPromote, so a change of grade must be followed by another Build.
void PanelCaptainInfoPromote::Build() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    auto data = _page ? _page->CaptainCombatData() : nullptr;
    if (!c || !data) return;
    _isMaxGrade = c->grade >= HeroDataSet::maxGrade();
    // A captain of grade 3 is shown grade 4, the one to be gained; at the top there is no next one
    // and the own grade is shown.
    _currentGrade = _isMaxGrade ? c->grade : c->grade + 1;
    _gradeGrid->BuildGrade(_currentGrade, 0);
    // Index 0 belongs to grade 2, as in the level-up tab's list. When grade 4 is shown, only index
    // 2 is active; at the top grade all of them are hidden.
    for (size_t i = 0; i < _gradeEffectObjList.size(); ++i)
        _gradeEffectObjList[static_cast<long long>(i)].setActive(!_isMaxGrade &&
                                                                 static_cast<int>(i) + 2 == _currentGrade);
    _promoteBtn->EnableSettingActive(!_isMaxGrade);
    _promoteBtnTypeSetting->active(0);
    // The price is looked up under the captain's own grade, not the grade shown: going from 3 to 4
    // is priced by the row of 3. No row gives a dash.
    auto row = CaptainDataSet::GetPromoteModel(c->grade);
    _promoteCostText->setText(row ? "x " + ResultItemUtil::getAmountStr(Target::PureSoul, row->pure_soul, false) : "-");
    _abilityObj->OnActivate(_currentGrade, true);
    _abilityNameText->setText(CaptainDataSet::GradeEffectTitle(_currentGrade));
    _abilityDescText->setText(CaptainDataSet::GradeEffectDesc(_currentGrade));
    // The base stats of the grade, as every promotion tab shows them: a captain at level 1 with one awakening, at the
    // grade shown and at the one before.
    _currentUnitInfo = data->MakeUnitInfo(1, _currentGrade, 1, CombatUnitType::player_captain);
    // At the top grade there is nothing to compare with, so the earlier stats are null and
    // StatGainText gets only the current ones.
    _beforeUnitInfo =
        _isMaxGrade ? nullptr : data->MakeUnitInfo(1, _currentGrade - 1, 1, CombatUnitType::player_captain);
    const std::pair<SlotStat*, StatType> slots[] = {{&*_attackSlot, StatType::Atk},
                                                    {&*_maxHpSlot, StatType::MaxHp},
                                                    {&*_defenceSlot, StatType::Def},
                                                    {&*_penetrationSlot, StatType::Penetration}};
    for (auto& [slot, stat] : slots)
        slot->buildStatStr(stat, StatGainText(*_currentUnitInfo, _beforeUnitInfo.get(), stat));
    _pureSoulEnum->BuildValue(owned(Target::PureSoul));
}

void PanelCaptainInfoPromote::OnClickPromote() {
    // This flag is the one the last Build set, so the tap answers for the state the tab shows.
    if (_isMaxGrade) {
        UIManager::playToast(Locale::get("SERVER_already_max_grade"));
        return;
    }
    auto res = PlayerDataSet::playerResource();
    if (!res || res->pure_soul <= 0) {
        UIManager::playToast(Locale::get("SERVER_lack_pure_soul"));
        return;
    }
    // The unit info handed to the result popup was made by Build for the next grade. No Build has
    // run since, so it describes the grade just reached. The subscription is made before the popup
    // is shown, so that the popup's message finds its listener.
    CaptainLogic::promoteCaptain([this] {
        platform::PluginManager::LogEvent("log_captain_promote", false);
        MM::sub(MMKey::CaptainPromoteResult, this, &PanelCaptainInfoPromote::AfterPromoteResult);
        UIManager::show(UI::Type::CaptainPromoteResult, PopupCaptainInfoPromoteResult::MakeParam(_currentUnitInfo));
    });
}

// Unsubscribes first, as the subscription is made anew with each promotion; left in place, it
// would add up with the next one. Build comes last because it reads the page's renewed data.
void PanelCaptainInfoPromote::AfterPromoteResult() {
    MM::unsub(MMKey::CaptainPromoteResult, this, &PanelCaptainInfoPromote::AfterPromoteResult);
    _page->RefreshCaptainCombatData();
    _page->AfterChangeCaptain();
    Build();
}

// ---- the awakening tab ----

ParamRef CaptainAwakenObjAwakenSoul::MakeParam(bool isEmpty, int heroId, bool isLack) {
    // The keys set here are the ones BuildInfo reads back, so a renamed key must change in both
    // methods: a key not found there falls back to its default.
    auto p = makeParam();
    p->set("is_empty", isEmpty);
    p->set("hero_id", heroId);
    p->set("is_lack", isLack);
    return p;
}

void CaptainAwakenObjAwakenSoul::BuildInfo(const ParamRef& param) {
    // Without parameters the soul counts as empty, with hero 0 and not lacking. A parameter that
    // leaves out is_empty is taken as empty too.
    _isEmpty = !param || param->getOr<bool>("is_empty", true);
    _heroId = param ? param->getOr<int>("hero_id", 0) : 0;
    _isLack = param && param->getOr<bool>("is_lack", false);
    _uiTypeSetting->active(_isEmpty ? 1 : 0);
    if (!_isEmpty) _objSoul->onActive(::ObjSoul::MakeParam(_heroId));
    // Red marks a lack and white is set explicitly otherwise, so that a red from an earlier call
    // does not stay.
    _enumValueText->color = _isLack ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

// Brings a picker back to its unpicked state. It runs for both pickers at every build of the tab,
// so the hero list is cleared before it is filled, and a pick does not outlive an awakening.
void PanelCaptainInfoAwaken::SlotAwakenSelectSoul::Init() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    _awakenModel = CaptainDataSet::GetAwakenModel(c ? c->awake : 0);
    _heroSoulList.clear();
    // Heroes of base grade 3 and above qualify, and those of 1 and 2 are left out. The sort below
    // puts them in ascending id order.
    for (auto& row : HeroListManager::ActiveHeroModelList())
        if (row->base_grade > 2) _heroSoulList.push_back(row);
    std::sort(_heroSoulList.begin(), _heroSoulList.end(), [](auto& a, auto& b) { return a->id < b->id; });
    HeroId = 0;
    _objAwakenSoul->BuildInfo(CaptainAwakenObjAwakenSoul::MakeParam(true, 0, true));
    // The select button keeps the colour its last pick gave it.
    Build();
}

// Id 0 stands for no pick: the prompt replaces the name and the count is blank. A picked hero for
// whom getHero finds nothing counts as 0 souls. The number needed is shown in either case.
void PanelCaptainInfoAwaken::SlotAwakenSelectSoul::Build() {
    auto hero = HeroId ? HeroDataSet::getHero(HeroId) : nullptr;
    _soulText->setText(HeroId ? HeroDataSet::GetName(HeroId) : Locale::get("CAPTAIN.AWAKEN_PICK_HERO"));
    _objAwakenSoul->_enumValueText->setText(HeroId ? ZUtil::commaNotation(hero ? hero->soul : 0) : "");
    _needCountText->setText(ResultItemUtil::getAmountStr(Target::HeroSoul, needCount(), false));
}

void PanelCaptainInfoAwaken::SlotAwakenSelectSoul::SelectHero(int heroId) {
    HeroId = heroId;
    if (heroId == 0) return;
    _objAwakenSoul->BuildInfo(CaptainAwakenObjAwakenSoul::MakeParam(false, heroId, false));
    Build();
    auto hero = HeroDataSet::getHero(heroId);
    // The button is coloured as lacking if the hero is not found or has fewer souls than needed;
    // having exactly the number needed is enough.
    _selectBtn->SetLackResourceColor(!hero || hero->soul < needCount());
    // The awaken button depends on both pickers, so the panel judges it again, after HeroId has
    // been stored above.
    _outer->RefreshAwakenButton();
}

void PanelCaptainInfoAwaken::SlotAwakenSelectSoul::OnClickSelectBtn() {
    // The list opens on this picker's own hero: confirming it untouched keeps the pick instead of clearing it.
    UIManager::show(UI::Type::SoulList, PopupSoulList::MakeParam(this, HeroId, _otherSlot ? _otherSlot->HeroId : 0),
                    false);
}

void PanelCaptainInfoAwaken::OnCreate(PageCaptainInfo* page) {
    _info = page;
    _slotAwakenSelect1 = {};
    // The links follow the reset of the first picker, which would have wiped its link. Each picker
    // points at the other so that its list can be told which hero is taken there.
    _slotAwakenSelect1._otherSlot = &_slotAwakenSelect2;
    _slotAwakenSelect2._otherSlot = &_slotAwakenSelect1;
    _awakenStoneObj->OnCreate(Target::AwakenStone, false);
    _awakenStoneObj2->OnCreate(Target::MutateAwakenStone, false);
    _pureSoulObj->OnCreate(Target::PureSoul, false);
    _carryingEffectObj->OnCreate();
    // Numbers the child names looked up below: the first button holds _soulText1 and the second
    // _soulText2. It has to go up once per pair.
    int n = 1;
    for (auto [slot, btn] :
         {std::pair{&_slotAwakenSelect1, &*_selectBtn1}, std::pair{&_slotAwakenSelect2, &*_selectBtn2}}) {
        auto& face = btn->gameObject();
        auto part = [&face, n](const char* name) { return face.findDeep(name + std::to_string(n)); };
        slot->_outer = this;
        if (auto* o = part("_objAwakenSoul")) slot->_objAwakenSoul = o->getComponent<CaptainAwakenObjAwakenSoul>();
        if (auto* o = part("_soulText")) slot->_soulText = o->getComponent<engine::Label>();
        if (auto* o = part("_needCountText")) slot->_needCountText = o->getComponent<engine::Label>();
        // Stops at creation with the picker's number. Init and Build use all three parts without
        // testing them, so a missing one would otherwise surface only when the tab is opened.
        if (!slot->_objAwakenSoul || !slot->_soulText || !slot->_needCountText)
            engine::fail("the awakening's picker " + std::to_string(n) + " lacks its soul or its texts");
        slot->_selectBtn = btn;
        // The handler keeps a pointer to the picker, which is a member of this panel and so lasts
        // as long as the panel does.
        btn->onClick().add(*this, [slot] { slot->OnClickSelectBtn(); });
        ++n;
    }
    _awakenBtn->onClick.add(*this, [this] { OnClickAwaken(); });
    _awakenBattleBtn->onClick.add(*this, [this] { OnClickAwakenBattle(); });
    // The skill as it reads once awakened.
    _skillBtn->onClick.add(*this, [this] {
        auto data = _info->CaptainCombatData();
        auto skill = data ? data->playerPreset->GetCombatSkillModel() : nullptr;
        if (skill) UIManager::show(UI::Type::ToastInfoSkill, PopupToastInfoSkill::MakeParam(skill->id, 1));
    });
}

void PanelCaptainInfoAwaken::OnActivate() {
    UIPanel::OnActivate();
    Build();
    MM::sub(MMKey::CaptainChangeJob, this, &PanelCaptainInfoAwaken::BuildSkill);
    MM::sub(MMKey::CaptainInfoPresetChange, this, &PanelCaptainInfoAwaken::AfterCaptainPresetChange);
}

void PanelCaptainInfoAwaken::OnDeactivate() {
    MM::unsub(MMKey::CaptainChangeJob, this, &PanelCaptainInfoAwaken::BuildSkill);
    MM::unsub(MMKey::CaptainInfoPresetChange, this, &PanelCaptainInfoAwaken::AfterCaptainPresetChange);
    UIPanel::OnDeactivate();
}

// Rebuilds the whole tab from the captain and the page's combat data and empties both pickers on
// the way. A handler that has to keep the picked heroes must therefore call a smaller build
// instead. Without a captain or data nothing is touched.
void PanelCaptainInfoAwaken::Build() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    auto data = _info ? _info->CaptainCombatData() : nullptr;
    if (!c || !data) return;
    int max = CaptainDataSet::MaxAwaken();
    bool atMax = c->awake >= max;
    // With the top grade or an awakening the grid shows the step ahead: an awakening of 2 is drawn
    // as 3, and the last one as the maximum. Any other captain sees the fifth grade without
    // awakening, under the title that names the condition.
    if (c->grade == CaptainDataSet::MAX_GRADE || c->IsAwaken()) {
        _nextText->setText(Locale::get("TARRANT.PROMOTE_NEXT"));
        _gradeGrid->BuildGrade(5, atMax ? HeroDataSet::MaxAwake() : c->awake + 1);
    } else {
        _nextText->setText(Locale::get("TARRANT.AWAKENING_CONDITION"));
        _gradeGrid->BuildGrade(5, 0);
    }
    auto res = PlayerDataSet::playerResource();
    _awakenStoneObj->BuildValue(BBNumber(res ? res->awaken_stone : 0));
    _awakenStoneObj2->BuildValue(BBNumber(res ? res->mutate_awaken_stone : 0));
    _pureSoulObj->BuildValue(BBNumber(res ? res->pure_soul : 0));
    auto row = data->playerPreset->GetCaptainModel();
    auto effect = row ? CarryingEffectDataSet::GetModel(row->awaken_effect_1) : nullptr;
    _carryingEffectObj->OnActivate(effect, 1, true);
    _carryingEffectNameText->setText(effect ? CarryingEffectDataSet::GetCarryingEffectName(effect) : "-");
    // Stats are taken at level 1 and the top grade whatever the captain's real level and grade, so
    // the comparison shows the awakening alone.
    auto now = data->MakeUnitInfo(1, CaptainDataSet::MAX_GRADE, c->awake, CombatUnitType::player_captain);
    // Stats stand without a gain in two cases: no awakening is left, or the grade does not allow
    // one yet. Only otherwise is next built, and the loop below reads it only when plain is false.
    bool plain = atMax || c->grade < CaptainDataSet::MAX_GRADE;
    auto next = plain ? nullptr
                      : data->MakeUnitInfo(1, CaptainDataSet::MAX_GRADE, c->awake + 1, CombatUnitType::player_captain);
    const std::pair<SlotStat*, StatType> slots[] = {{&*_atkSlot, StatType::Atk},
                                                    {&*_maxHpSlot, StatType::MaxHp},
                                                    {&*_defenceSlot, StatType::Def},
                                                    {&*_penetrationSlot, StatType::Penetration}};
    for (auto& [slot, stat] : slots)
        slot->buildStatStr(stat, plain ? StatGainText(*now, nullptr, stat) : StatGainText(*next, now.get(), stat));
    // The description is that of the next awakening: 0 reads the text of 1, and a captain at the
    // maximum reads the text of the maximum.
    _carryingEffectDescText->setText(
        effect ? CarryingEffectDataSet::GetCarryingEffectDescByAwake(effect, atMax ? max : c->awake + 1) : "");
    BuildSkill();
    // The row is keyed by the awakening held now, so going from 2 to 3 is priced by the row of 2.
    // CanAwake uses the same row, which keeps the price shown and the price checked alike.
    auto cost = CaptainDataSet::GetAwakenModel(c->awake);
    _awakenObj->setActive(!atMax);
    _awakenBtn->gameObject().setActive(!atMax);
    if (!atMax && cost) {
        _needPureSoulText->setText(ResultItemUtil::getAmountStr(Target::PureSoul, cost->pure_soul, false));
        _needAwakenStoneText->setText(ResultItemUtil::getAmountStr(Target::AwakenStone, cost->awaken_stone, true));
    }
    // Both pickers are emptied before the button is judged at the end, because CanAwake reads
    // their hero ids.
    _slotAwakenSelect1.Init();
    _slotAwakenSelect2.Init();
    // The pickers are empty again, so the button looks as a tap would answer, not as the last pick left it: after
    // an awakening it would look usable while a tap asks for two heroes.
    _awakenBtn->setUsableLook(CanAwake(false));
}

// Kept apart from Build so that a change of job or preset can redraw the icon without emptying the
// pickers.
void PanelCaptainInfoAwaken::BuildSkill() {
    auto data = _info ? _info->CaptainCombatData() : nullptr;
    auto skill = data ? data->playerPreset->GetCombatSkillModel() : nullptr;
    _skillIconImage->setSprite(SkillDataSet::GetCombatSkillIcon(skill ? skill->id : 0).name);
}

// Tells whether an awakening can be asked for and, if wanted, plays a toast for the first thing
// missing. The order of the checks decides which toast that is: maximum reached, awaken stones,
// pure souls, then the heroes. Called with false it stays silent and only serves the button's
// look.
bool PanelCaptainInfoAwaken::CanAwake(bool isPlayToast) {
    auto fail = [isPlayToast](const char* key) {
        if (isPlayToast) UIManager::playToast(Locale::get(key));
        return false;
    };
    auto c = PlayerDataSet::GetPlayerCaptain();
    auto res = PlayerDataSet::playerResource();
    auto row = c ? CaptainDataSet::GetAwakenModel(c->awake) : nullptr;
    if (!row || row->awaken == CaptainDataSet::MaxAwaken()) return fail("SERVER_already_max_awake");
    if (!res || res->totalAwakenStone() < row->awaken_stone) return fail("SERVER_lack_resource");
    if (res->pure_soul < row->pure_soul) return fail("SERVER_lack_pure_soul");
    int id1 = _slotAwakenSelect1.HeroId, id2 = _slotAwakenSelect2.HeroId;
    auto h1 = id1 ? HeroDataSet::getHero(id1) : nullptr;
    // Both picks are required and each hero must have the full number of souls. With 50 needed,
    // heroes with 60 and 40 are refused for too few souls; the two are not added up. A missing
    // pick or a hero not found falls through to the toast that asks for a choice.
    if (id1 && id2 && h1) {
        if (h1->soul < row->hero_soul) return fail("SERVER_not_enough_soul");
        if (auto h2 = HeroDataSet::getHero(id2)) {
            if (h2->soul >= row->hero_soul) return true;
            return fail("SERVER_not_enough_soul");
        }
    }
    return fail("TARRANT.AWAKE_SELECT_HERO_DESC");
}

void PanelCaptainInfoAwaken::RefreshAwakenButton() { _awakenBtn->setUsableLook(CanAwake(false)); }

void PanelCaptainInfoAwaken::OnClickAwaken() {
    if (!CanAwake(true)) return;
    auto c = PlayerDataSet::GetPlayerCaptain();
    // Only the first awakening sets this mark. BuildRedDot reads it for the dot on the job button,
    // and AfterAwaken runs that build, so the mark has to be stored by then.
    if (c && c->awake == 0) foundation::CSave::SetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, true);
    // The two picks are read when the request is made. On success the tab subscribes before it
    // shows the result popup, so that the popup's message is not missed.
    CaptainLogic::Awaken(_slotAwakenSelect1.HeroId, _slotAwakenSelect2.HeroId, [this] {
        MM::sub(MMKey::CaptainAwakenResult, this, &PanelCaptainInfoAwaken::AfterAwakenResult);
        UIManager::show(UI::Type::CaptainInfoAwakenResult, PopupCaptainInfoAwakenResult::MakeParam(_info->presetId()));
    });
}

// Listens for a single result and then lets go, as the next awakening subscribes again. The page
// renews its data first, and Build then shows the following step with empty pickers.
void PanelCaptainInfoAwaken::AfterAwakenResult() {
    MM::unsub(MMKey::CaptainAwakenResult, this, &PanelCaptainInfoAwaken::AfterAwakenResult);
    _info->AfterAwaken();
    Build();
}

void PanelCaptainInfoAwaken::OnClickAwakenBattle() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    // The grade is checked before the lobby is entered; a captain below the top grade gets the
    // toast instead.
    if (!c || c->grade < CaptainDataSet::MAX_GRADE) {
        UIManager::playToast(Locale::get("CONTENTS.CAPTAIN_GRADE_LOCKED"));
        return;
    }
    PageCaptainAwakenBattle::EnterLobby();
}

// Redraws only the skill. A full Build would run Init on both pickers and lose the heroes already
// chosen.
void PanelCaptainInfoAwaken::AfterCaptainPresetChange(const MM::Args&) {
    _info->RefreshCaptainCombatData();
    BuildSkill();
}

// ---- the page ----

ParamRef PageCaptainInfo::MakeParam(const PageHeroInfo::IUIHeroInfo* iUIHeroInfo, int presetId, bool openSkinTab) {
    auto p = makeParam();
    // The opener's list as it is now: the opener may be let go while the page is up.
    p->set("iUIHeroInfo", PageHeroInfo::holdHeroes(iUIHeroInfo));
    p->set("presetId", presetId);
    p->set(KeyOpenSkinTab, openSkinTab);
    return p;
}

void PageCaptainInfo::onCreate() {
    UIBase::onCreate();
    // The close button is optional in the view; the buttons wired after it are used without such a
    // test.
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _jobInfoBtn->onClick.add(*this, [this] {
        auto c = PlayerDataSet::GetPlayerCaptain();
        // The same button leads to two places: an awakened captain gets the job popup, one not yet
        // awakened only the toast about roles.
        if (c && c->IsAwaken())
            UIManager::show(UI::Type::CaptainInfoJob, PopupCaptainInfoJob::MakeParam(_presetId));
        else
            UIManager::show(UI::Type::CaptainInfoToastRole);
    });
    _jobChangeBtn->onClick.add(
        *this, [this] { UIManager::show(UI::Type::CaptainInfoJob, PopupCaptainInfoJob::MakeParam(_presetId)); });
    _traitBtn->onClick.add(
        *this, [this] { UIManager::show(UI::Type::CaptainInfoTrait, PopupCaptainInfoTrait::MakeParam(_presetId)); });
    _presetBtn->onClick.add(
        *this, [this] { UIManager::show(UI::Type::CaptainInfoPreset, PopupCaptainInfoPreset::MakeParam(_presetId)); });
    tBtn_JewelInventory->onClick.add(
        *this, [] { ColorSkinLogic::ColorPage([] { UIManager::show(UI::Type::ColorfulInventory); }); });
    _heroLeftBtn->onClick.add(*this, [this] { OnClickMoveHero(false); });
    _heroRightBtn->onClick.add(*this, [this] { OnClickMoveHero(true); });
    // The pooled effects are placed under the same parent as the effect they are made from, so
    // they appear where it does. If it has no parent, the page's own object takes that place.
    auto* effParent = _levelUpEff->gameObject().parent();
    _levelUpEffPool = std::make_unique<SlotPool<ObjHeroLevelUpEffect>>(effParent ? *effParent : gameObject(),
                                                                       _levelUpEff->gameObject(), 3);
    _panelLevelup->OnCreate(this);
    _panelEquip->OnCreate(this);
    _panelPromote->OnCreate(this);
    _panelAwaken->OnCreate(this);
    // Pairs each toggle with its panel for the wiring below. A new tab needs its row here as well
    // as its own OnCreate call.
    const std::pair<engine::Toggle*, UIPanel*> tabs[] = {{&*_levelUpToggle, &*_panelLevelup},
                                                         {&*_equipToggle, &*_panelEquip},
                                                         {&*_promoteToggle, &*_panelPromote},
                                                         {&*_awakenToggle, &*_panelAwaken},
                                                         {&*_skinToggle, &*_panelSkin}};
    _panelSkin->OnCreate(this);
    for (auto [toggle, panel] : tabs) {
        // The panels start hidden and are opened only through OnTab, so no tab is active until
        // AfterActivate picks one.
        panel->gameObject().setActive(false);
        toggle->onValueChanged.add(*this, [this, panel = panel](bool on) { OnTab(panel, on); });
    }
}

// Copes with the off and the on of a switch in either order. If the off comes first, the old panel
// is closed and cleared, and the on opens the new one. If the on comes first, it closes the old
// panel itself, and the later off no longer matches the active panel and is ignored. Either way
// the old panel is closed once.
void PageCaptainInfo::OnTab(UIPanel* panel, bool isOn) {
    if (!isOn) {
        if (_activePanel == panel) {
            panel->OnDeactivate();
            _activePanel = nullptr;
        }
        return;
    }
    if (_activePanel && _activePanel != panel) _activePanel->OnDeactivate();
    _activePanel = panel;
    panel->OnActivate();
}

// Takes the parameters, makes the combat data and draws the header. The data has to exist before
// the Build calls, which read the preset from it. No tab is opened here: that is left to
// AfterActivate.
void PageCaptainInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Starts every opening as unchanged, so that closing publishes CaptainChange only for changes
    // made in this visit.
    _isChange = false;
    _iUIHeroInfo = PageHeroInfo::heldHeroes(param.get(), "iUIHeroInfo");
    // Preset 1 is the default if the opener names none.
    _presetId = param ? param->getOr<int>("presetId", 1) : 1;
    _openSkinTab = param && param->getOr<bool>(KeyOpenSkinTab, false);
    UpdateCaptainCombatData(_presetId);
    _levelUpEff->gameObject().setActive(false);
    _levelUp20Eff->setActive(false);
    BuildJobBtn();
    BuildCaptainInfo();
    BuildMoveHeroBtn();
    BuildRedDot();
    BuildPreset();
    // The page subscribes before any tab does, as tabs open later in AfterActivate.
    // AfterPresetChange relies on this order, and the equipment tab reads data the page has
    // already switched.
    MM::sub(MMKey::captain_custom_change, this, &PageCaptainInfo::AfterChangeCaptainInfo);
    MM::sub(MMKey::change_name, this, &PageCaptainInfo::BuildName);
    MM::sub(MMKey::CaptainLevelUpEff, this, &PageCaptainInfo::BuildLevelUpEff);
    MM::sub(MMKey::CaptainChangeJob, this, &PageCaptainInfo::AfterChangeCaptainInfo);
    MM::sub(MMKey::CaptainInfoPresetChange, this, &PageCaptainInfo::AfterPresetChange);
    MM::sub(MMKey::CaptainInfoTraitChange, this, &PageCaptainInfo::AfterTraitChange);
    MM::sub(MMKey::CaptainAwakenResult, this, &PageCaptainInfo::BuildJobBtn);
    foundation::SoundManager::SetUIState(true);
}

void PageCaptainInfo::AfterActivate() {
    UIBase::AfterActivate();
    if (_openSkinTab) {
        // The wish for the skin tab is used up here, so it counts for one opening.
        _openSkinTab = false;
        ShowSkinTab();
        return;
    }
    // The toggle can still be on from the last visit although onDeactivate has closed its panel.
    // Setting it on again would change nothing, so the panel is opened directly in that case.
    if (_levelUpToggle->isOn())
        OnTab(&*_panelLevelup, true);
    else
        _levelUpToggle->setOn(true);
}

void PageCaptainInfo::onDeactivate() {
    UIBase::onDeactivate();
    // The tab shown goes quiet with the page: a closed page's tab hears no messages, and the next opening, which
    // starts a tab afresh, subscribes it once.
    if (_activePanel) _activePanel->OnDeactivate();
    _activePanel = nullptr;
    _levelUpEff->gameObject().setActive(false);
    _levelUp20Eff->setActive(false);
    // Listeners are told once at closing, however many changes were made, and not at all if there
    // were none.
    if (_isChange) MM::pub(MMKey::CaptainChange);
    MM::unsub(MMKey::captain_custom_change, this, &PageCaptainInfo::AfterChangeCaptainInfo);
    MM::unsub(MMKey::change_name, this, &PageCaptainInfo::BuildName);
    MM::unsub(MMKey::CaptainLevelUpEff, this, &PageCaptainInfo::BuildLevelUpEff);
    MM::unsub(MMKey::CaptainChangeJob, this, &PageCaptainInfo::AfterChangeCaptainInfo);
    MM::unsub(MMKey::CaptainInfoPresetChange, this, &PageCaptainInfo::AfterPresetChange);
    MM::unsub(MMKey::CaptainInfoTraitChange, this, &PageCaptainInfo::AfterTraitChange);
    MM::unsub(MMKey::CaptainAwakenResult, this, &PageCaptainInfo::BuildJobBtn);
    foundation::SoundManager::SetUIState(false);
}

// The one place that sets the id and the data together, so that the two do not drift apart. The
// tabs fetch the data through the page each time they draw, so they see the new one as soon as
// they draw again.
void PageCaptainInfo::UpdateCaptainCombatData(int presetId) {
    _presetId = presetId;
    _captainCombatData = CaptainCombatData::ForPlayer(presetId);
}

// A level, a reset or a promotion leaves the figure as it stands: its look did not change, and loading it again
// would start its idle over at every tap.
void PageCaptainInfo::AfterChangeCaptain() {
    SetIsChangeTrue();
    UpdateCaptainCombatData(_presetId);
    BuildName();
    BuildCaptainGrade();
    BuildRedDot();
}

// Unlike a level or a promotion, an awakening can bring up the job and trait buttons, so they are
// rebuilt here as well. The tab that asked for it redraws itself afterwards.
void PageCaptainInfo::AfterAwaken() {
    SetIsChangeTrue();
    UpdateCaptainCombatData(_presetId);
    BuildCaptainGrade();
    BuildRedDot();
    BuildJobBtn();
}

// Follows the same rule as AfterActivate: a toggle already on is answered by a direct call, one
// that is off by switching it.
void PageCaptainInfo::ShowSkinTab() {
    if (_skinToggle->isOn())
        OnTab(&*_panelSkin, true);
    else
        _skinToggle->setOn(true);
}

void PageCaptainInfo::BuildCaptainSD() {
    // The current look with the colour variant worn on its skin.
    auto c = PlayerDataSet::GetPlayerCaptain();
    auto view = c ? c->captainView : nullptr;
    SDManager::loadCaptainEquippedSkinPreviewUI(&*_captainSD, view, view ? view->set_skin : 0, SDManager::ANIM_IDLE2,
                                                nullptr);
}

void PageCaptainInfo::BuildName() {
    auto player = PlayerDataSet::getPlayer();
    _nameText->setText(player ? player->name : std::string());
}

// Draws all of the header that hangs on the preset or the captain, the figure included. That loads
// the figure again, so it is used where the look may have changed. Without a preset the role and
// element are blank.
void PageCaptainInfo::BuildCaptainInfo() {
    auto preset = _captainCombatData ? _captainCombatData->playerPreset : nullptr;
    // The header names the role and the element briefly; the job popup has their long names.
    _roleText->setText(preset ? CommonEnumUtil::getRoleName(preset->role) : "");
    _attributeText->setText(preset ? CommonEnumUtil::getAttributeName(preset->attribute) : "");
    BuildCaptainSD();
    BuildName();
    BuildCaptainGrade();
}

void PageCaptainInfo::BuildCaptainGrade() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    if (c)
        _gradeGrid->Build(*c);
    else
        _gradeGrid->BuildGrade(0, 0);
}

void PageCaptainInfo::BuildJobBtn() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    bool awake = c && c->IsAwaken();
    _jobChangeBtn->gameObject().setActive(awake);
    _traitBtn->gameObject().setActive(awake);
}

// Depends on two sources: the promotion dot asks the captain, the trait dot the preset in the
// combat data. Callers that change the preset therefore renew the data before calling this.
void PageCaptainInfo::BuildRedDot() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    _promoteRedDot->setActive(c && c->CanPromote());
    auto preset = _captainCombatData ? _captainCombatData->playerPreset : nullptr;
    // The job and trait dots sit on buttons shown only once the captain is awakened.
    _jobRedDot->setActive(foundation::CSave::GetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, false));
    _traitRedDot->setActive(preset && preset->IsRemainPureStar());
}

void PageCaptainInfo::BuildPreset() {
    auto preset = _captainCombatData ? _captainCombatData->playerPreset : nullptr;
    _presetIdText->setText(ZUtil::commaNotation(_presetId));
    _presetNameText->setText(preset ? preset->GetName() : "");
    _presetAttributeType->active(
        CaptainScreenUtil::PresetAttributeLook(preset ? preset->attribute : foundation::Attribute::Normal));
}

void PageCaptainInfo::BuildLevelUpEff() {
    // Every twentieth level plays the large effect again from its start; the others take a small one from the pool,
    // so quick taps overlap instead of cutting each other short.
    auto c = PlayerDataSet::GetPlayerCaptain();
    // Tests for 19 because a tap on the level-up button sends the message while the captain still
    // has the old level: at 39 the large effect plays for reaching 40.
    if (c && c->level % 20 == 19) {
        // Switching it off first makes it start over even if the last one is still showing.
        _levelUp20Eff->setActive(false);
        _levelUp20Eff->setActive(true);
        return;
    }
    // The pool may hand out nothing, and then no effect plays. An effect it does hand out returns
    // through AfterLevelUpEff once it is done, which frees it for a later tap.
    if (auto* eff = _levelUpEffPool->getObj())
        eff->Build([this](ObjHeroLevelUpEffect& done) { AfterLevelUpEff(done); });
}

void PageCaptainInfo::AfterLevelUpEff(ObjHeroLevelUpEffect& effect) { _levelUpEffPool->returnObj(effect); }

// The arrows need a list of heroes to move to: with no list from the opener, or with an empty one,
// both are hidden.
void PageCaptainInfo::BuildMoveHeroBtn() {
    bool show = _iUIHeroInfo && !_iUIHeroInfo->CurrentHeroModelList().empty();
    _heroLeftBtn->gameObject().setActive(show);
    _heroRightBtn->gameObject().setActive(show);
}

void PageCaptainInfo::OnClickMoveHero(bool isRight) {
    // The captain sits between the list's last hero and its first: left goes to the last, right to the first.
    if (!_iUIHeroInfo) return;
    const auto& list = _iUIHeroInfo->CurrentHeroModelList();
    if (list.empty()) return;
    // With heroes 101, 205 and 309 in the list, right opens 101 and left opens 309. The check for
    // an empty list has to come first, as front and back need an element.
    int heroId = isRight ? list.front()->id : list.back()->id;
    UIManager::show(
        UI::Type::HeroInfo,
        PageHeroInfo::MakeParam(heroId, _iUIHeroInfo.get(), true, _presetId, PageHeroInfo::PanelType::LevelUp), false);
}

// Answers both a changed look and a changed job. The combat data is renewed first, since the
// preset line, the header and the dots below are all drawn from it.
void PageCaptainInfo::AfterChangeCaptainInfo() {
    RefreshCaptainCombatData();
    SetIsChangeTrue();
    BuildPreset();
    BuildCaptainInfo();
    BuildRedDot();
}

void PageCaptainInfo::AfterPresetChange(const MM::Args& args) {
    // The message may carry the new preset's id as its first argument; without one the current
    // preset is loaded again. A sender has to pass a plain int, as any_cast throws on any other
    // type.
    int id = args.empty() ? _presetId : std::any_cast<int>(args[0]);
    UpdateCaptainCombatData(id);
    SetIsChangeTrue();
    BuildPreset();
    BuildCaptainInfo();
    BuildRedDot();
    // The panels subscribed after the page, so they read the new preset's data. The equipment and awakening tabs
    // follow the switch themselves, keeping the part shown and the heroes picked; any other tab shown would keep
    // the old preset's pieces, skill and figures, so it is built again.
    if (_activePanel && _activePanel != &*_panelEquip && _activePanel != &*_panelAwaken) {
        // Closing before opening keeps the tab's subscriptions paired: OnActivate alone would
        // subscribe a second time.
        _activePanel->OnDeactivate();
        _activePanel->OnActivate();
    }
}

// Traits show nowhere in the header except in the trait dot, which tells whether pure stars
// remain, so the dot is all that is redrawn once the data is renewed.
void PageCaptainInfo::AfterTraitChange() {
    RefreshCaptainCombatData();
    SetIsChangeTrue();
    BuildRedDot();
}

}  // namespace features
