/*
 * Lets the player spend a familiar's souls on raising its transcend effects. The popup receives
 * the familiar and three pairs of effect and level, shows the soul balance and passes one pair to
 * each slot. A slot finds its effect's top level from the table, draws the current and next values
 * with the price, and sends the purchase to FamiliarLogic. When that calls back, the slot
 * publishes messages, one of which makes the popup redraw the balance, then raises its own copy of
 * the level and redraws itself.
 */
#include "features/companions/screens/familiar/PopupFamiliarTranscend.h"

#include "features/companions/CompanionUtil.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/logic/FamiliarLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {
// A familiar without a record has no souls, so callers can compare the result with a cost without
// checking for null.
int soulsOf(int familiarId) {
    auto f = FamiliarDataSet::getFamiliar(familiarId);
    return f ? f->exp : 0;
}
}  // namespace

// Only remembers what the slot stands for and shows it; the derived slot calls this first, since
// its own lookups rely on these ids.
void PopupFamiliarTranscend::SlotTranscend::OnActivate(int familiarId, int effId, int effLevel) {
    _familiar_id = familiarId;
    _eff_id = effId;
    _eff_level = effLevel;
    gameObject().setActive(true);
}

void PopupFamiliarTranscend::SlotTranscend::OnDeactivate() { gameObject().setActive(false); }

ParamRef PopupFamiliarTranscend::MakeParam(int familiarId, int effect1, int effectLevel1, int effect2, int effectLevel2,
                                           int effect3, int effectLevel3) {
    auto p = ::makeParam();
    p->set("familiar_id", familiarId);
    p->set("effect_1", effect1);
    p->set("effect_level_1", effectLevel1);
    p->set("effect_2", effect2);
    p->set("effect_level_2", effectLevel2);
    p->set("effect_3", effect3);
    p->set("effect_level_3", effectLevel3);
    return p;
}

void PopupFamiliarTranscend::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    for (size_t i = 0; i < _slotFamiliarTranscendEffectList.size(); ++i)
        if (auto* slot =
                _slotFamiliarTranscendEffectList[static_cast<long long>(i)].getComponent<SlotFamiliarTranscendEffect>())
            slot->OnCreate();
}

void PopupFamiliarTranscend::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Falls back key by key, so a null parameter object and one that lacks a single key are both
    // handled. Without parameters the popup shows familiar 1 with effects 1, 2 and 3 at level 0.
    auto get = [&](const char* k, int fallback) { return param ? param->getOr<int>(k, fallback) : fallback; };
    _familiar_id = get("familiar_id", 1);
    _effect_list = {get("effect_1", 1), get("effect_2", 2), get("effect_3", 3)};
    _effect_level_list = {get("effect_level_1", 0), get("effect_level_2", 0), get("effect_level_3", 0)};
    BuildSouls();
    // Only three effects are passed in, so slots beyond the third are left alone even if the
    // layout has more.
    for (size_t i = 0; i < _slotFamiliarTranscendEffectList.size() && i < 3; ++i)
        if (auto* slot = _slotFamiliarTranscendEffectList[i].getComponent<SlotFamiliarTranscendEffect>())
            slot->OnActivate(_familiar_id, _effect_list[i], _effect_level_list[i]);
    // Published by a slot after a purchase; this is how the balance follows the spending without
    // the slot knowing the popup.
    MM::sub(MMKey::FamiliarTranscendExp, this, &PopupFamiliarTranscend::BuildSouls);
}

void PopupFamiliarTranscend::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::FamiliarTranscendExp, this, &PopupFamiliarTranscend::BuildSouls);
}

void PopupFamiliarTranscend::BuildSouls() {
    _uiObjEnum->OnCreate(foundation::ResultItem::Target::FamiliarSoul, _familiar_id, false);
    _uiObjEnum->BuildValue(BBNumber(soulsOf(_familiar_id)));
}

void SlotFamiliarTranscendEffect::OnCreate() {
    // Both the popup's creation and each activation call this. Without the guard every activation
    // would add another click listener, and one tap would start several purchases.
    if (_created) return;
    _created = true;
    auto& face = _transcendBtn->gameObject();
    // The soul picture and the price are looked up by name inside the button's object, so these
    // child names must stay as they are in the layout; later drawing uses both.
    if (auto* o = face.findDeep("_soulImg")) _soulImg = o->getComponent<engine::Image>()->handle<engine::Image>();
    if (auto* o = face.findDeep("_costTxt")) _costTxt = o->getComponent<engine::Label>()->handle<engine::Label>();
    _transcendBtn->onClick().add(*this, [this] { OnClickTranscend(); });
}

void SlotFamiliarTranscendEffect::OnActivate(int familiarId, int effId, int effLevel) {
    SlotTranscend::OnActivate(familiarId, effId, effLevel);
    OnCreate();
    // Probes the table upwards from level 0 until a level is missing. Rows for 0 to 10 end at 10,
    // and no rows at all leave -1, which is then raised to 0. A gap in the levels would end the
    // count early.
    _transcend_max_level = -1;
    while (FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(_eff_id, _transcend_max_level + 1))
        ++_transcend_max_level;
    _transcend_max_level = std::max(0, _transcend_max_level);
    _iconImg->setSprite(::ResourceManager::getSpriteFromAtlas(
        AtlasName::FAMILIAR, CompanionUtil::Filled("icon_familiar_transcend_effect_{0}", _eff_id)));
    CompanionUtil::ShowIcon(*_soulImg, foundation::ResultItemUtil::getResultItemSprite(
                                           foundation::ResultItemTarget::FamiliarSoul, _familiar_id));
    Build();
}

void SlotFamiliarTranscendEffect::OnDeactivate() { SlotTranscend::OnDeactivate(); }

std::string SlotFamiliarTranscendEffect::valueText(int level) const {
    auto row = FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(_eff_id, level);
    auto effect = FamiliarDataSet::GetFamiliarTranscendEffectModel(_eff_id);
    BBNumber v = row ? row->statValue : BBNumber::Zero;
    // Stat effects are stored as fractions and shown as whole percentages. The cast drops the
    // rest: 0.15 gives +15%, and 0.125 gives +12%. Other effects use the shared feature format,
    // and a missing level counts as zero.
    if (effect && effect->statType != foundation::StatType::None)
        return "+" + ZUtil::commaNotation(static_cast<int64_t>((v * 100).toDouble())) + "%";
    return foundation::CommonEnumUtil::getFeatureTypeValueStr(
        effect ? effect->featureType : foundation::FeatureType::NONE, v, false);
}

void SlotFamiliarTranscendEffect::Build() {
    _titleTxt->setText(Locale::get(CompanionUtil::Filled("FAMILIAR.TRANSCEND_EFFECT_TITLE_{0}", _eff_id)));
    _effectTxt->setText(Locale::get(CompanionUtil::Filled("FAMILIAR.TRANSCEND_EFFECT_DESC_{0}", _eff_id)));
    bool hasRows = FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(_eff_id, _eff_level) != nullptr;
    _amountBefore->setText(hasRows ? valueText(_eff_level) : std::string());
    bool next = FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(_eff_id, _eff_level + 1) != nullptr;
    // State 1 has room for the value after the purchase, so that label is filled only when a next
    // level exists.
    _maxLevelSetting->active(next ? 1 : 0);
    if (next) _amountAfter->setText(valueText(_eff_level + 1));
    auto row = FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(_eff_id, _eff_level);
    // The price of a step is kept in the row of the level it starts from, so going from 3 to 4
    // costs what row 3 says. An effect without a row here counts as being at the top, which also
    // keeps the code below from reading a null row.
    bool atTop = !hasRows || _eff_level >= _transcend_max_level;
    _costTxt->gameObject().setActive(!atTop);
    if (atTop) {
        _transcendBtn->EnableSettingActive(false);
    } else {
        // Having exactly the price is enough: at a cost of 30, 30 souls will do and 29 are too
        // few.
        bool lack = soulsOf(_familiar_id) < row->cost_soul;
        _costTxt->setText(ZUtil::commaNotation(row->cost_soul));
        _transcendBtn->EnableSettingActive(!lack);
        _transcendBtn->SetLackResourceColor(lack);
    }
    _levelTxt->setText("Lv." + std::to_string(_eff_level) + "/" + std::to_string(_transcend_max_level));
}

void SlotFamiliarTranscendEffect::OnClickTranscend() {
    // The top level is checked before the souls, so a finished effect is reported as finished even
    // when the player has no souls left.
    if (_eff_level >= _transcend_max_level) {
        UIManager::playToast(Locale::get("SERVER_max_level"));
        return;
    }
    auto row = FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(_eff_id, _eff_level);
    if (!row || soulsOf(_familiar_id) < row->cost_soul) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    // The level was handed in as a parameter, so the slot has to raise its own copy once the
    // purchase calls back. Build comes after the increase, or it would draw the old level and
    // price again. FamiliarSoulChange also rebuilds the rows of the familiar list while that is
    // active.
    FamiliarLogic::Transcend(_familiar_id, _eff_id, [this] {
        MM::pub(MMKey::FamiliarSoulChange);
        MM::pub(MMKey::FamiliarTranscend);
        MM::pub(MMKey::FamiliarTranscendExp);
        ++_eff_level;
        Build();
    });
}

}  // namespace features
