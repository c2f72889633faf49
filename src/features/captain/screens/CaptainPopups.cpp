/*
 * Runs the captain's popups: levelling up, one piece of equipment, the promotion and awakening
 * results, the job, the presets, the traits, and the stat and battle power figures. A static
 * MakeParam packs what a popup needs, onCreate wires buttons and prepares child objects, and
 * onActivate reads the parameters, with fallbacks, and draws. Changes to the captain go through
 * CaptainLogic with callbacks, and the popups report back to other screens by MM messages or, for
 * a level up, through a handle to the panel. The preset and trait popups subscribe while active
 * and unsubscribe in onDeactivate with the same key and method.
 */
#include "features/captain/screens/CaptainPopups.h"

#include "features/heroes/screens/PopupHeroInfoLevelUp.h"
#include "features/player/logic/ContentsLogic.h"

#include "engine/animation/Tween.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::StatType;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

// ---- several levels at once ----

ParamRef PopupCaptainInfoLevelUp::MakeParam(PanelCaptainInfoLevelup* panel) {
    auto p = makeParam();
    // A null panel is stored as an empty handle, so the key is there with the type that onActivate
    // asks for. A handle rather than a pointer lets the reply find out later whether the panel
    // still exists.
    p->set("panel_captain_info_levelup",
           panel ? panel->handle<PanelCaptainInfoLevelup>() : engine::Handle<PanelCaptainInfoLevelup>());
    return p;
}

void PopupCaptainInfoLevelUp::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    _objEnum->OnCreate(Target::Magicite, false);
    // The picker ties the slider and the four step buttons to one amount, and its callback redraws
    // the figures that depend on that amount.
    _picker.bind(*_slider, {*_downBtn, *_down10Btn, *_upBtn, *_up10Btn}, [this] { BuildText(); });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
}

void PopupCaptainInfoLevelUp::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _panelCaptainInfoLevelup =
        param ? param->getOr<engine::Handle<PanelCaptainInfoLevelup>>("panel_captain_info_levelup", {})
              : engine::Handle<PanelCaptainInfoLevelup>();
    BuildMax();
}

// Works out how many levels the owned magicite pays for and offers that range to the picker.
// Without a captain it counts from level 1, and without resources from zero magicite, so the popup
// still draws with nothing to buy.
void PopupCaptainInfoLevelUp::BuildMax() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    auto res = PlayerDataSet::playerResource();
    BBNumber owned = res ? res->magicite : BBNumber::Zero;
    int level = c ? c->GetCaptainLevel(PartyType::None) : 1;
    _objEnum->BuildValue(owned);
    if (_nameText) {
        auto player = PlayerDataSet::getPlayer();
        _nameText->setText(player ? player->name : std::string());
    }
    if (_captainImage) {
        std::string key = c ? c->GetSkeletonKey() : std::string();
        // The sprite name is a fixed prefix plus the skeleton key. With no captain or an empty key
        // it becomes "captain_thum_playable_captain_male", so the image has a name to load in
        // either case.
        _captainImage->setSprite("captain_thum_" + (key.empty() ? std::string("playable_captain_male") : key));
    }
    int n = PopupHeroInfoLevelUp::AffordableLevels(level, owned);
    // The offer has to come before BuildText, which reads both the picked amount and the most that
    // can be picked.
    _picker.offer(n);
    _currLevel->setText(CaptainScreenUtil::LevelText(level));
    _confirmBtn->setUsableLook(n >= 1);
    BuildText();
}

// Redraws what follows from the picked amount: the level reached, the unity gain, the cost and the
// button's lack state. The captain is read afresh on each call, so the base level is the current
// one.
void PopupCaptainInfoLevelUp::BuildText() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    int level = c ? c->GetCaptainLevel(PartyType::None) : 1;
    _nextLevel->setText(CaptainScreenUtil::LevelText(level + _picker.amount()));
    // The unity stat grows by one for every 20 full levels, by integer division. The gain is the
    // difference of two quotients, not amount / 20: from level 38 with 5 picked, 38 / 20 is 1 and
    // 43 / 20 is 2, so the text shows +1 and a gain of 1, where 5 / 20 would give 0.
    _unityText->setText(Locale::getValue(
        "UNITY.STAT", "+" + ZUtil::commaNotation(level / 20) + " <color=#009C5C>(+" +
                          ZUtil::commaNotation((level + _picker.amount()) / 20 - level / 20) + ")</color>"));
    _cost = HeroDataSet::GetDiffLevelUpCost(level, _picker.amount());
    _levelValueText->setText("+ " + ZUtil::commaNotation(static_cast<float>(_slider->value()), 2));
    _confirmBtn->setCost(ResultItemUtil::getAmountStr(Target::Magicite, _cost, true));
    _confirmBtn->setLack(_picker.most() < 1);
}

void PopupCaptainInfoLevelUp::OnSlider() { _picker.fromSlider(); }

void PopupCaptainInfoLevelUp::SetAmount(int amount) { _picker.set(amount); }

void PopupCaptainInfoLevelUp::OnConfirm() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    // The button can still be tapped when no level is affordable, as only its look changes, so the
    // request is stopped here.
    if (!c || _picker.most() < 1) return;
    // The popup closes at once; the reply reaches the tab below it, which the popup may not outlive.
    auto panel = _panelCaptainInfoLevelup;
    // The level sent is the one held at the moment of the tap, together with the picked amount.
    // Success and failure both end in AfterLevelUp of the panel, told apart by the flag, and are
    // dropped if the panel is gone. The lambdas hold the copied handle and not this popup.
    CaptainLogic::levelUpCaptain(
        c->GetCaptainLevel(PartyType::None), _picker.amount(),
        [panel] {
            if (auto* p = panel.tryGet()) p->AfterLevelUp(true);
        },
        [panel] {
            if (auto* p = panel.tryGet()) p->AfterLevelUp(false);
        });
    UIManager::hide(*this);
}

// ---- one piece of equipment ----

ParamRef PopupCaptainEquipInfo::MakeParam(std::shared_ptr<CaptainCombatData> data, int equipId, bool isEquipPage) {
    auto p = makeParam();
    p->set("captainCombatData", std::move(data));
    p->set("equipId", equipId);
    p->set("isEquipPage", isEquipPage);
    return p;
}

void PopupCaptainEquipInfo::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    // The handlers read the preset and the piece when tapped, not when wired, so one wiring serves
    // whichever piece the popup shows. The check is needed because onActivate can leave either
    // pointer empty.
    _mountBtn->onClick.add(*this, [this] {
        if (_captainCombatData && _model)
            CaptainLogic::EquipMount(_captainCombatData->playerPreset->preset_id, _model->id, [this] { AfterMount(); });
    });
    _unmountBtn->onClick.add(*this, [this] {
        if (_captainCombatData && _model)
            CaptainLogic::EquipUnmount(_captainCombatData->playerPreset->preset_id, _model->id,
                                       [this] { AfterMount(); });
    });
}

void PopupCaptainEquipInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // No parameters at all means the player's first preset. Parameters without the combat data
    // give null instead, and the popup then stops before drawing the piece.
    _captainCombatData = param ? param->getOr<std::shared_ptr<CaptainCombatData>>("captainCombatData", nullptr)
                               : CaptainCombatData::ForPlayer(1);
    int equipId = param ? param->getOr<int>("equipId", 1) : 1;
    _isEquipPage = param && param->getOr<bool>("isEquipPage", false);
    _model = CaptainDataSet::GetEquipmentModel(equipId);
    // Both buttons are hidden before the early return and before the ownership check below, so a
    // button left on by an earlier opening can't stay visible for a piece that may not be worn or
    // taken off.
    _mountBtn->gameObject().setActive(false);
    _unmountBtn->gameObject().setActive(false);
    // Without the row or the captain's data there is no grade to show the piece at: no view and no button.
    if (!_model || !_captainCombatData) return;
    auto& c = _captainCombatData->playerCaptain;
    _equipImage->setSprite(CaptainDataSet::GetEquipIcon(_model->id).name);
    _gradeObj->Build(*c);
    _nameText->setText(CaptainDataSet::GetEquipName(_model->id));
    auto grade = CaptainDataSet::GetEquipGradeModel(_model->id, c->grade);
    // With no grade row for this piece at the captain's grade, a stat line reads "-" instead of a
    // misleading zero. The 0.0f in the calls below only keeps them from reading the missing row
    // and is not drawn.
    auto line = [&](SlotStat& slot, StatType type, float value) {
        if (grade)
            slot.buildStat(type, BBNumber(value));
        else
            slot.buildStatStr(type, "-");
    };
    line(*_mainStatSlot, _model->statMain, grade ? grade->stat_main : 0.0f);
    line(*_subStatSlot1, _model->statSub1, grade ? grade->stat_sub_1 : 0.0f);
    line(*_subStatSlot2, _model->statSub2, grade ? grade->stat_sub_2 : 0.0f);
    _ownEffectText->setText(CaptainDataSet::GetEquipEffectText(_model->own_effect, 0));
    _wearEffectText->setText(CaptainDataSet::GetEquipEffectText(_model->wear_effect, 0));
    // Wearing is offered only when the popup was opened from the equipment page and the captain's
    // data holds the piece. Exactly one button then shows: unmount for a piece being worn, mount
    // for the others.
    if (_captainCombatData->GetCaptainEquip(_model->id) && _isEquipPage) {
        bool worn = _captainCombatData->IsMountCaptainEquip(_model->id);
        _unmountBtn->gameObject().setActive(worn);
        _mountBtn->gameObject().setActive(!worn);
    }
}

// Runs once mounting or unmounting has succeeded. The message goes out before the popup closes, so
// listeners can redraw the worn pieces first.
void PopupCaptainEquipInfo::AfterMount() {
    MM::pub(MMKey::CaptainEquipChangeMount);
    onBack();
}

// ---- the promotion's result ----

ParamRef PopupCaptainInfoPromoteResult::MakeParam(std::shared_ptr<CombatUnitInfo> unitInfo) {
    auto p = makeParam();
    p->set("unitInfo", std::move(unitInfo));
    return p;
}

void PopupCaptainInfoPromoteResult::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    _objGradeEffect->OnCreate();
    // The callback is added once here rather than at each opening, where a further one would pile
    // up and pop the new star several times.
    _gradeSequentialPlay->addFinishCb(this, &PopupCaptainInfoPromoteResult::PopNewGrade);
}

void PopupCaptainInfoPromoteResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _unitInfo = param ? param->getOr<std::shared_ptr<CombatUnitInfo>>("unitInfo", nullptr) : nullptr;
    auto c = PlayerDataSet::GetPlayerCaptain();
    // Opened by name alone, it shows the captain of the first preset at its own grade.
    if (!_unitInfo && c)
        if (auto data = CaptainCombatData::ForPlayer(1))
            _unitInfo = data->MakeUnitInfo(1, c->grade, 1, CombatUnitType::player_captain);
    SDManager::loadCaptainAssetUI(&*_captainSD, c ? c->captainView : nullptr, SDManager::ANIM_IDLE);
    // The stats come from the unit passed in or the one built just above. With neither, both lines
    // read "-".
    if (_unitInfo) {
        _attackSlot->buildStat(StatType::Atk, _unitInfo->GetBaseStat(StatType::Atk));
        _hpSlot->buildStat(StatType::MaxHp, _unitInfo->GetBaseStat(StatType::MaxHp));
    } else {
        _attackSlot->buildStatStr(StatType::Atk, "-");
        _hpSlot->buildStatStr(StatType::MaxHp, "-");
    }
    // The grade is kept in a member because PopNewGrade needs it after the star sequence has
    // ended, long after this method has returned.
    _grade = c ? c->grade : 1;
    // Grade 1 has no grade effect.
    _objGradeEffect->gameObject().setActive(_grade >= 2);
    if (_grade >= 2) _objGradeEffect->OnActivate(_grade, true);
    _abilityNameText->setText(_grade >= 2 ? CaptainDataSet::GradeEffectTitle(_grade) : "-");
    _abilityDescText->setText(_grade >= 2 ? CaptainDataSet::GradeEffectDesc(_grade) : "");
    for (auto* row : _footnoteList.all()) row->OnDeactivate();
    // The opening: the stars start dark and come in one by one as the popup eases in.
    _gradeSequentialPlay->setChildActive(false);
    PlayGradeGridSequential("effect_promote_star");
}

void PopupCaptainInfoPromoteResult::PlayGradeGridSequential(const std::string& clip) {
    // The finish callback takes no arguments, so the clip is stored for PopNewGrade to use on the
    // last star.
    _clip = clip;
    // The sequence covers the stars held before this promotion and the finish callback adds the
    // new one: at grade 4 the play gets 3 and PopNewGrade then gets 4. The lower bound keeps a
    // grade of 0 from giving a negative count.
    _gradeSequentialPlay->play(std::max(_grade - 1, 0), clip);
}

void PopupCaptainInfoPromoteResult::PlaySoundEffect(const std::string& clip) {
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, clip);
}

void PopupCaptainInfoPromoteResult::PopNewGrade() { PopNewMark(*_gradeSequentialPlay, _grade, _clip); }

int PopupCaptainInfoPromoteResult::litStars() const { return LitMarks(*_gradeSequentialPlay); }

void PopupCaptainInfoPromoteResult::onBack() {
    UIManager::hide(*this);
    // What the new grade opened is announced here alone: the home screen's chain of popups is not run.
    ContentsLogic::ShowContentsOpen(ContentsDataSet::GetNewSpecialContentsOpenList());
    // Sent last, after this popup was told to hide and the newly opened contents were announced,
    // so listeners react once both have been started.
    MM::pub(MMKey::CaptainPromoteResult);
}

// ---- the awakening's result ----

ParamRef PopupCaptainInfoAwakenResult::MakeParam(int presetId) {
    auto p = makeParam();
    p->set("presetId", presetId);
    return p;
}

void PopupCaptainInfoAwakenResult::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    _objAwakenEffect->OnCreate();
    _gradeSequentialPlay->addFinishCb(this, &PopupCaptainInfoAwakenResult::PopNewAwaken);
}

void PopupCaptainInfoAwakenResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto data = CaptainCombatData::ForPlayer(param ? param->getOr<int>("presetId", 1) : 1);
    auto c = PlayerDataSet::GetPlayerCaptain();
    // The figure stands still, and shows only once its look is in.
    _captainSD->gameObject().setActive(false);
    // The look may finish loading after the popup is gone. The callback therefore holds a handle
    // to the figure's object and switches it on only if that object still exists.
    SDManager::loadCaptainAssetUI(&*_captainSD, c ? c->captainView : nullptr, "",
                                  [figure = _captainSD->gameObject().handle()] {
                                      if (auto* g = figure.tryGet()) g->setActive(true);
                                  });
    // The skill panel and the footnote rows are cleared on each opening, because only the first
    // awakening fills them further down.
    _skillObj->setActive(false);
    for (auto* row : _slotFootnoteList.all()) row->OnDeactivate();
    _awake = c ? c->awake : 0;
    _gradeSequentialPlay->setChildActive(false);
    // Everything below needs both the preset's data and the captain. Without them the marks stay
    // dark, the skill panel stays hidden and no sequence is played.
    if (!data || !c) return;
    auto row = data->playerPreset->GetCaptainModel();
    // The preset's captain row names the awakening effect. Without that row the effect is null,
    // and the name falls back to "-" and the description to an empty text.
    auto effect = row ? CarryingEffectDataSet::GetModel(row->awaken_effect_1) : nullptr;
    _objAwakenEffect->OnActivate(effect, 1, true);
    _abilityNameText->setText(effect ? CarryingEffectDataSet::GetCarryingEffectName(effect) : "-");
    _abilityDescText->setText(effect ? CarryingEffectDataSet::GetCarryingEffectDescByAwake(effect, c->awake) : "");
    auto unit = data->MakeUnitInfo(1, c->grade, c->awake, CombatUnitType::player_captain);
    _attackSlot->buildStat(StatType::Atk, unit->GetBaseStat(StatType::Atk));
    _hpSlot->buildStat(StatType::MaxHp, unit->GetBaseStat(StatType::MaxHp));
    // The combat skill is presented only when the captain has just reached awakening 1. From 2 on
    // the unlock text is hidden and the skill panel keeps the hidden state set above.
    bool first = c->awake == 1;
    _unlockContentsText->setActive(first);
    if (first) {
        auto skill = data->playerPreset->GetCombatSkillModel(true);
        int id = skill ? skill->id : 0;
        _skillIcon->setSprite(SkillDataSet::GetCombatSkillIcon(id).name);
        _skillNameText->setText(SkillDataSet::GetCombatSkillName(id));
        _skillDescText->setText(SkillDataSet::GetCombatSkillDesc(id, true));
        // The buffs the awakened skill names, each explained in a row of its own.
        std::vector<int> buffs = skill ? skill->GetBuffIDList() : std::vector<int>{};
        // The loop stops at the shorter of the two lists. With 3 rows and 2 buffs the third row
        // stays off, and with more buffs than rows the extra ones are not shown.
        for (size_t i = 0; i < _slotFootnoteList.size() && i < buffs.size(); ++i)
            _slotFootnoteList[static_cast<long long>(i)].OnActivate(buffs[i]);
        _skillObj->setActive(true);
    }
    PlayAwakenGridSequential();
}

void PopupCaptainInfoAwakenResult::PlaySoundEffect(const std::string& clip) {
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, clip);
}

void PopupCaptainInfoAwakenResult::PlayAwakenGridSequential() {
    // Counts like the promotion popup: at awakening 3 the sequence gets 2 and PopNewAwaken then
    // handles mark 3. At awakening 1 it gets 0, as no mark was held before.
    _gradeSequentialPlay->play(std::max(_awake - 1, 0), "effect_promote_star");
}

void PopupCaptainInfoAwakenResult::PopNewAwaken() { PopNewMark(*_gradeSequentialPlay, _awake, "effect_promote_star"); }

int PopupCaptainInfoAwakenResult::litMarks() const { return LitMarks(*_gradeSequentialPlay); }

void PopupCaptainInfoAwakenResult::onBack() {
    UIManager::hide(*this);
    MM::pub(MMKey::CaptainAwakenResult);
}

// ---- the job ----

ParamRef PopupCaptainInfoJob::MakeParam(int presetId) {
    auto p = makeParam();
    p->set("presetId", presetId);
    return p;
}

void PopupCaptainInfoJob::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    // The role is copied into each handler, since the loop's own binding is gone by the time a
    // toggle changes.
    for (auto& [role, toggle] : _roleToggleDic.items())
        toggle.tryGet()->onValueChanged.add(*this, [this, role = role](bool on) { OnChangeRoleToggle(role, on); });
    for (auto& [attribute, toggle] : _attributeToggleDic.items())
        toggle.tryGet()->onValueChanged.add(
            *this, [this, attribute = attribute](bool on) { OnChangeAttributeToggle(attribute, on); });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
}

void PopupCaptainInfoJob::OnChangeRoleToggle(foundation::Role role, bool isOn) {
    // When the choice moves from one toggle to another, the one going off is ignored. Only the
    // toggle that comes on names the current role.
    if (!isOn) return;
    _currentRole = role;
    BuildRole();
}

void PopupCaptainInfoJob::OnChangeAttributeToggle(foundation::Attribute attribute, bool isOn) {
    if (!isOn) return;
    _currentAttribute = attribute;
    BuildAttribute();
}

// Only records the preset's role and attribute; AfterActivate does the drawing through the
// toggles. Without a preset it starts from Tanker and Normal, the same pair that onDeactivate puts
// the toggles back to.
void PopupCaptainInfoJob::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _playerPreset = CaptainDataSet::GetPlayerPreset(param ? param->getOr<int>("presetId", 1) : 1);
    _currentRole = _playerPreset ? _playerPreset->role : foundation::Role::Tanker;
    _currentAttribute = _playerPreset ? _playerPreset->attribute : foundation::Attribute::Normal;
}

void PopupCaptainInfoJob::AfterActivate() {
    UIBase::AfterActivate();
    // Both values are copied first, because switching a toggle on runs its handler, which writes
    // the current role or attribute. The copies keep the preset's own choice for both lookups.
    auto role = _currentRole;
    auto attribute = _currentAttribute;
    // A toggle that is off is switched on, and its handler then draws the part. One that is
    // already on has no change to report, so the part is drawn directly. A Tanker preset takes the
    // direct way when the toggle still stands where onDeactivate left it.
    if (auto* t = _roleToggleDic.find(role); t && !t->isOn())
        t->setOn(true);
    else
        BuildRole();
    if (auto* t = _attributeToggleDic.find(attribute); t && !t->isOn())
        t->setOn(true);
    else
        BuildAttribute();
}

// Puts the toggles back to Tanker and Normal for the next opening. Their handlers may rewrite the
// current role and attribute here, which does no harm because onActivate sets both again.
void PopupCaptainInfoJob::onDeactivate() {
    if (auto* t = _roleToggleDic.find(foundation::Role::Tanker)) t->setOn(true);
    if (auto* t = _attributeToggleDic.find(foundation::Attribute::Normal)) t->setOn(true);
    UIBase::onDeactivate();
}

void PopupCaptainInfoJob::BuildRole() {
    auto row = CaptainDataSet::GetCaptainModelByRole(_currentRole);
    _roleText->setText(CommonEnumUtil::GetRoleStr(_currentRole));
    _roleDescText->setText(CommonEnumUtil::GetRoleDesc(_currentRole));
    // Skill id 0 stands for no skill: the name then reads "-" and the description is empty. With a
    // skill, the description depends on whether the captain has been awakened at all.
    int skill = row ? row->combat_skill_id : 0;
    auto c = PlayerDataSet::GetPlayerCaptain();
    _skillIconImage->setSprite(SkillDataSet::GetCombatSkillIcon(skill).name);
    _skillNameText->setText(skill ? SkillDataSet::GetCombatSkillName(skill) : "-");
    _skillDescText->setText(skill ? SkillDataSet::GetCombatSkillDesc(skill, c && c->awake != 0) : "");
}

void PopupCaptainInfoJob::BuildAttribute() {
    _attributeText->setText(CommonEnumUtil::GetAttributeStr(_currentAttribute));
    _attributeDescText->setText(CommonEnumUtil::GetAttributeDesc(_currentAttribute));
}

void PopupCaptainInfoJob::OnConfirm() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    // A job change needs at least one awakening. This is checked before any request, and the popup
    // stays open so the player can still read the jobs.
    if (!c || c->awake < 1) {
        UIManager::playToast(Locale::get("SERVER_not_awaken"));
        return;
    }
    if (!_playerPreset) return;
    // Choosing an attribute other than Normal clears the saved notice flag as soon as the request
    // is made, without waiting for the reply.
    if (_currentAttribute != foundation::Attribute::Normal)
        foundation::CSave::SetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, false);
    // The popup stays open until the change has succeeded. It then shows the toast, closes itself
    // and tells the other screens, in that order.
    CaptainLogic::JobChange(_playerPreset->preset_id, _currentRole, _currentAttribute, [this] {
        UIManager::playToast(Locale::get("CAPTAIN.ROLE_CHANGE_COMPLETE"));
        onBack();
        MM::pub(MMKey::CaptainChangeJob);
    });
}

// ---- the presets ----

ParamRef PopupCaptainInfoPreset::MakeParam(int currentPresetId) {
    auto p = makeParam();
    p->set("currentPresetId", currentPresetId);
    return p;
}

void PopupCaptainInfoPreset::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    _confirmBtn->onClick.add(*this, [this] {
        // Preset ids start at 1, so 0 means that nothing is chosen and the tap does nothing.
        if (_selectPresetId == 0) return;
        UIManager::hide(*this);
        // The id travels as an int inside std::any. A listener must cast it back to exactly int,
        // because std::any_cast throws on any other type.
        MM::pub(MMKey::CaptainInfoPresetChange, {std::any(_selectPresetId)});
    });
    _infoBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::CommonPopupTitle,
                        PopupCommonTitle::makeParam(Locale::get("CAPTAIN.PRESET_TITLE"),
                                                    Locale::get("CAPTAIN.PRESET_DESC"), false));
    });
    for (auto* slot : _slotList.all()) slot->OnCreate();
}

void PopupCaptainInfoPreset::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _currentPresetId = _selectPresetId = param ? param->getOr<int>("currentPresetId", 1) : 1;
    // The rows are drawn before the popup listens: the page's row coming on as it is drawn is no pick.
    BuildSlots();
    MM::sub(MMKey::CaptainInfoPresetSelect, this, &PopupCaptainInfoPreset::AfterSelect);
    MM::sub(MMKey::CaptainInfoPresetBuy, this, &PopupCaptainInfoPreset::BuildSlots);
}

void PopupCaptainInfoPreset::onDeactivate() {
    // The subscriptions end before the rows are switched off, so nothing a row reports while
    // closing can be taken for a pick.
    MM::unsub(MMKey::CaptainInfoPresetSelect, this, &PopupCaptainInfoPreset::AfterSelect);
    MM::unsub(MMKey::CaptainInfoPresetBuy, this, &PopupCaptainInfoPreset::BuildSlots);
    for (auto* slot : _slotList.all()) slot->OnDeactivate();
    UIBase::onDeactivate();
}

void PopupCaptainInfoPreset::BuildSlots() {
    // Saved because redrawing the page's own row can report it as picked while the popup is
    // listening. With preset 1 on the page, 3 picked and 4 just bought, the rebuild may set the
    // pick back to 1; the saved 3 is restored below and its row is switched on again.
    int keep = _selectPresetId;
    for (size_t i = 0; i < _slotList.size(); ++i) {
        int id = static_cast<int>(i) + 1;
        _slotList[i].OnActivate(*SlotCaptainInfoPreset::MakeParam(id, id == _currentPresetId));
    }
    // The page's preset keeps its look and comes on with the rebuild; a pick made before a purchase is kept, and
    // its slot comes on again, which switches the others off.
    _selectPresetId = keep;
    // The pick is switched on again only if it differs from the page's preset, falls within the
    // rows and belongs to the player. Row index and id differ by one, so preset 3 is row 2.
    if (keep != _currentPresetId && keep >= 1 && keep <= static_cast<int>(_slotList.size()) &&
        CaptainDataSet::GetPlayerPreset(keep))
        _slotList[static_cast<size_t>(keep - 1)]._selectToggle->setOn(true);
}

void PopupCaptainInfoPreset::AfterSelect(const MM::Args& args) {
    // A message without arguments leaves the pick as it was, and the rows that don't match it are
    // still switched off.
    if (!args.empty()) _selectPresetId = std::any_cast<int>(args[0]);
    // The rows' toggles belong to no group: the others go off here, or two rows would show the tick of one pick.
    for (size_t i = 0; i < _slotList.size(); ++i)
        if (static_cast<int>(i) + 1 != _selectPresetId) _slotList[i].OnDeactivate();
}

// ---- the traits ----

ParamRef PopupCaptainInfoTrait::MakeParam(int presetId) {
    auto p = makeParam();
    p->set("presetId", presetId);
    return p;
}

void PopupCaptainInfoTrait::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    _infoBtn->onClick.add(*this, [] {
        UIManager::show(
            UI::Type::CommonPopupTitle,
            PopupCommonTitle::makeParam(Locale::get("CAPTAIN.TRAIT_TITLE"), Locale::get("CAPTAIN.TRAIT_DESC"), false));
    });
    // The reset and level buttons work on the plan held in _data and then redraw. OnConfirm is the
    // step that hands the plan to CaptainLogic. A reset can touch every tier, so it redraws
    // everything, while a level button redraws only what AfterLevelChange covers.
    _resetBtn->onClick.add(*this, [this] {
        _data.Reset();
        BuildAll();
    });
    _minusBtn->onClick.add(*this, [this] {
        _data.MinusTraitLevel();
        AfterLevelChange();
    });
    _addBtn->onClick.add(*this, [this] {
        _data.AddTraitLevel();
        AfterLevelChange();
    });
    _minBtn->onClick.add(*this, [this] {
        _data.SetTraitMinLevel();
        AfterLevelChange();
    });
    _maxBtn->onClick.add(*this, [this] {
        _data.SetTraitMaxLevel();
        AfterLevelChange();
    });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    // Every tier list of the layout is prepared with its tier, not only the tables' tiers: the popup can be made
    // before the captain tables are in, and a list left unprepared would show cells that answer no tap. A list past
    // the tables' tiers holds no traits and shows none.
    for (auto& [tier, list] : _traitListDic.items()) list.tryGet()->OnCreate(&_data, tier);
}

void PopupCaptainInfoTrait::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _presetId = param ? param->getOr<int>("presetId", 1) : 1;
    // The tier lists were given the address of _data in onCreate, so it must hold this preset's
    // traits before BuildAll makes them draw from it.
    _data.Init(_presetId);
    BuildAll();
    MM::sub(MMKey::CaptainTraitSelect, this, &PopupCaptainInfoTrait::AfterSelect);
}

void PopupCaptainInfoTrait::onDeactivate() {
    MM::unsub(MMKey::CaptainTraitSelect, this, &PopupCaptainInfoTrait::AfterSelect);
    UIBase::onDeactivate();
}

void PopupCaptainInfoTrait::BuildAll() {
    BuildStar();
    BuildTierLists();
    BuildSelected();
}

// A choice changes neither total: the tiers and the chosen trait are drawn again, the star text is left.
void PopupCaptainInfoTrait::AfterSelect() {
    BuildTierLists();
    BuildSelected();
}

void PopupCaptainInfoTrait::BuildStar() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    // The stars planned as a plain figure, the captain's with separators; the star beside it is the layout's.
    _pureStarText->setText(std::to_string(_data.GetTotalPureStar()) + "/" + ZUtil::commaNotation(c ? c->pure_star : 0));
}

void PopupCaptainInfoTrait::BuildTierLists() {
    for (auto& [tier, list] : _traitListDic.items()) list.tryGet()->OnActivate(_presetId);
}

// Redraws the star total, the chosen trait's tier and the tier after it, so a change in tier 2
// redraws tiers 2 and 3. A tier that has no list in the layout is skipped. With no trait chosen,
// only the star text and the panel of the chosen trait are redrawn.
void PopupCaptainInfoTrait::AfterLevelChange() {
    BuildStar();
    if (auto row = _data.CurrentTraitModel()) {
        if (auto* list = _traitListDic.find(row->tier)) list->OnActivate(_presetId);
        if (auto* next = _traitListDic.find(row->tier + 1)) next->OnActivate(_presetId);
    }
    BuildSelected();
}

void PopupCaptainInfoTrait::BuildSelected() {
    auto row = _data.CurrentTraitModel();
    _emptyObj->setActive(!row);
    _traitIcon->gameObject().setActive(static_cast<bool>(row));
    // With no trait chosen the panel shows its empty object, dashes and look 0. Returning here
    // also keeps the missing row from being read below.
    if (!row) {
        _traitLevelText->setText("-");
        _traitNameText->setText("-");
        _traitEffectText->setText("");
        _tierType->active(0);
        return;
    }
    int level = _data.GetTraitLevel(row->id);
    _traitIcon->setSprite(CaptainDataSet::GetTraitIcon(row->id).name);
    _traitNameText->setText(CaptainDataSet::GetTraitName(row->id));
    _traitLevelText->setText(CaptainScreenUtil::LevelText(level) + "/" +
                             ZUtil::commaNotation(CaptainDataSet::GetTraitMaxLevel(row->id)));
    _traitEffectText->setText(CaptainDataSet::GetTraitEffect(row->id, level));
    // Look 0 also serves a chosen trait that is still at level 0; the tier's own look appears from
    // level 1.
    _tierType->active(level > 0 ? CaptainDataSet::GetTraitTierUIType(row->tier) : 0);
}

// Two checks come before the request, each with its own toast: the captain must be awakened, and
// the plan must pass CanSave. A plan that fails stays in the popup and can be corrected.
void PopupCaptainInfoTrait::OnConfirm() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    if (!c || !c->IsAwaken()) {
        UIManager::playToast(Locale::get("SERVER_not_awaken"));
        return;
    }
    if (!_data.CanSave()) {
        UIManager::playToast(Locale::get("SERVER_lack_tier_consume_pure_star"));
        return;
    }
    CaptainLogic::TraitSave(_presetId, _data.MakeParam(), [this] { AfterSave(); });
}

// Loads the preset's traits into the plan again, so further changes start from the saved state and
// not from the old plan. The redraw follows that load, and the message then tells the other
// screens. The popup itself stays open.
void PopupCaptainInfoTrait::AfterSave() {
    _data.Init(_presetId);
    BuildAll();
    UIManager::playToast(Locale::get("CAPTAIN.TRAIT_APPLY_COMPLETE"));
    MM::pub(MMKey::CaptainInfoTraitChange);
}

// ---- the numbers ----

ParamRef PopupCaptainInfoStatus::MakeParam(std::shared_ptr<CaptainCombatData> data) {
    auto p = makeParam();
    p->set("captainCombatData", std::move(data));
    return p;
}

void PopupCaptainInfoStatus::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _basicStatBtn->onClick.add(*this, [this] { onClickBasicSiatInfoBtn(); });
    _corvaneStatBtn->onClick.add(*this, [this] { onClickCorvaneSiatInfoBtn(); });
}

void PopupCaptainInfoStatus::onClickBasicSiatInfoBtn() { UIManager::show(UI::Type::HeroInfoBasicStatus); }

void PopupCaptainInfoStatus::onClickCorvaneSiatInfoBtn() { UIManager::show(UI::Type::HeroInfoCorvaneStatus); }

void PopupCaptainInfoStatus::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Only a captain's numbers build the popup; opened without them, it builds nothing (the screen checks open it
    // with the player's own, through its sample parameters).
    auto data = param ? param->getOr<std::shared_ptr<CaptainCombatData>>("captainCombatData", nullptr) : nullptr;
    if (!data) return;
    // The bare level, as the hero's status popup shows it.
    _levelText->setText(ZUtil::commaNotation(data->playerCaptain->GetCaptainLevel(PartyType::None)));
    auto indoor = data->GetIndoorStatValue();
    for (size_t i = 0; i < _slotStatList.size(); ++i) {
        // Row i shows the stat whose enum value is i + 1, so the first row is value 1. The rows in
        // the layout must therefore follow the order of StatType.
        auto t = static_cast<StatType>(i + 1);
        auto it = indoor.find(t);
        // The second figure is the indoor share of the stat, and a stat missing from that map
        // counts as zero.
        _slotStatList[static_cast<long long>(i)].buildStat(t, data->GetPlayerCaptainStat(t),
                                                           it == indoor.end() ? BBNumber::Zero : it->second);
    }
    // The ship lends no resistance: both columns hold the captain's own value.
    for (size_t i = 0; i < _slotResistList.size(); ++i) {
        // The order of the resistances comes from the hero's status popup, so both popups list
        // them alike, and a change to that mapping changes this one too.
        auto t = PopupHeroInfoStatus::ResistOfRow(static_cast<int>(i));
        BBNumber value = data->GetPlayerCaptainStat(t);
        _slotResistList[static_cast<long long>(i)].buildResistStat(t, value, value);
    }
}

void PopupToastInfoCaptainRole::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

ParamRef PopupCaptainInfoBattlePower::MakeParam(Ref<PartyView> view) {
    auto p = makeParam();
    p->set("curPartyView", std::move(view));
    return p;
}

void PopupCaptainInfoBattlePower::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupCaptainInfoBattlePower::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto view = param ? param->getOr<Ref<PartyView>>("curPartyView", nullptr) : nullptr;
    // Opened without a party (a broken parameter), it shows the player's own main party rather than nothing to read.
    if (!view)
        view =
            PartyView::GetPlayerPartyView(PartyDataSet::GetParty(PartyType::Basic), PlayerDataSet::GetPlayerCaptain());
    _battlePowerText->setText(view->battle_power.toBattlePowerString());
    _captainBattlePowerText->setText(view->captain_battle_power.toBattlePowerString());
    _captainNameText->setText(CommonEnumUtil::getAttributeIcon(view->attribute) +
                              CommonEnumUtil::getRoleIcon(view->role) + Locale::get("USERINFO.BATTLE_POWER_CAPTAIN"));
    for (size_t i = 0; i < _heroNameTextList.size(); ++i) {
        // The layout decides the number of rows. Those past the end of the party's hero list get a
        // null hero and read "-", just like a slot whose hero id is 0.
        auto hero = i < view->heroViewList.size() ? view->heroViewList[i] : nullptr;
        // A hero the tables do not know has no icons to show: its row reads as an empty one.
        auto row = hero && hero->hero_id ? HeroDataSet::getHeroModel(hero->hero_id) : nullptr;
        _heroNameTextList[i].setText(row ? CommonEnumUtil::getAttributeIcon(row->attribute) +
                                               CommonEnumUtil::getRoleIcon(row->role) + " " +
                                               HeroDataSet::GetName(hero->hero_id)
                                         : "-");
        // The power texts are a list of their own and may be fewer than the names, so the index is
        // checked again before use.
        if (i < _heroBPTextList.size())
            _heroBPTextList[i].setText(hero && hero->hero_id ? hero->battle_power.toBattlePowerString() : "-");
    }
}

}  // namespace features
