/*
 * Previews the grade above the hero's own, with its price, effect and stats, and sends the
 * promotion. Build works out _isMaxGrade and _currentGrade, which the builders after it rely on,
 * so it must have run before one of them is called alone. BuildPromote leaves the price for the
 * click handler, and BuildAbility leaves the record that the result popup receives. The tab is
 * rebuilt on the HeroPromoteResult message and not on the reply to the request, while a soul
 * conversion redraws only the parts that depend on souls.
 */
#include "features/heroes/screens/PanelHeroInfoPromote.h"

#include "features/battle/battle/records/HeroRecords.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PopupHeroInfoResult.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "features/home/screens/ObjSoul.h"
#include "features/platform/AmbriskManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::StatType;
using foundation::ZUtil;

namespace {

// Paired by index with the slots array in BuildAbility, so the two must keep the same order and
// length.
constexpr StatType kRows[] = {StatType::Atk, StatType::MaxHp, StatType::Def, StatType::Penetration};

}  // namespace

// With 150 now and 120 before, the text is 150 followed by a coloured (+30); without an earlier
// record it is 150 alone.
std::string StatGainText(const CombatUnitInfo& now, const CombatUnitInfo* before, StatType type) {
    auto value = now.GetBaseStat(type);
    if (!before) return value.toDmgString(0, 2);
    return value.toDmgString(0, 2) + " <color=#AF6B00>(+" + (value - before->GetBaseStat(type)).toDmgString(0, 2) +
           ")</color>";
}

void PanelHeroInfoPromote::OnClickCarryingEffectBtn() {
    auto model = _pageHeroInfo->heroModel();
    auto h = hero();
    if (model)
        UIManager::show(UI::Type::HeroInfoCarryingEffect,
                        PopupHeroInfoCarryingEffect::MakeParam(model->id, h ? h->grade : 0));
}

void PanelHeroInfoPromote::OnCreate(PageHeroInfo& page) {
    _pageHeroInfo = &page;
    if (auto* o = _promoteBtn->gameObject().findDeep("_promoteCostText"))
        _promoteCostText = o->getComponent<engine::Label>()->handle<engine::Label>();
    _carryingEffectBtn->onClick.add(*this, [this] { OnClickCarryingEffectBtn(); });
    _promoteBtn->onClick().add(*this, [this] { OnClickPromoteBtn(); });
    _objAbility->OnCreate();
    _soulEnum->OnCreate(foundation::ResultItem::Target::HeroSoul, false);
}

Ref<Hero> PanelHeroInfoPromote::hero() const { return _pageHeroInfo ? _pageHeroInfo->hero() : nullptr; }

void PanelHeroInfoPromote::OnActivate() {
    // Shown first: the button helpers read their looks when they first wake.
    gameObject().setActive(true);
    Build();
    // Dropped again in OnDeactivate, so conversions made while the tab is hidden do not reach it;
    // the Build at the next opening reads the souls anew.
    MM::sub(MMKey::HeroSoulConvert, this, &PanelHeroInfoPromote::AfterSoulConvert);
}

void PanelHeroInfoPromote::OnDeactivate() {
    gameObject().setActive(false);
    MM::unsub(MMKey::HeroSoulConvert, this, &PanelHeroInfoPromote::AfterSoulConvert);
}

void PanelHeroInfoPromote::Build() {
    auto h = hero();
    _isMaxGrade = h && h->grade == HeroDataSet::maxGrade();
    int grade = h ? h->grade : 0;
    // This is the grade on show, not the one the hero has. Below the top, a hero of grade 3 gives
    // 4; at the top the hero's own grade stays; with no hero it is 1.
    _currentGrade = _isMaxGrade ? grade : grade + 1;
    _nextText->setText(_isMaxGrade ? "" : Locale::get("TARRANT.PROMOTE_NEXT"));
    BuildPromote();
    BuildAbility();
    BuildSoul();
}

void PanelHeroInfoPromote::BuildPromote() {
    auto model = _pageHeroInfo->heroModel();
    auto h = hero();
    if (!model) return;
    _carryingEffectType->active(std::clamp(model->base_grade - 1, 0, 2));
    _objSoul->onActive(ObjSoul::MakeParam(model->id));
    _gradeGrid->BuildGrade(_currentGrade, 0);
    // Object i belongs to grade i + 2, so a preview of grade 4 turns on index 2 alone. A preview
    // of grade 1 matches none, and at the top grade they are all off.
    for (size_t i = 0; i < _gradeEffectObjList.size(); ++i)
        _gradeEffectObjList[static_cast<long long>(i)].setActive(!_isMaxGrade &&
                                                                 static_cast<int>(i) + 2 == _currentGrade);
    // The price stands in the row of the grade being left: a preview of grade 4 reads soul_next
    // from grade 3. A missing row gives 0. At the top this is still the price of the last step,
    // but OnClickPromoteBtn stops before using it.
    auto gradeRow = HeroDataSet::getHeroGradeModel(_currentGrade - 1);
    _needSoul = gradeRow ? gradeRow->soul_next : 0;
    int owned = h ? h->soul : 0;
    _promoteBtn->SetLackResourceColor(false);
    bool active = HeroDataSet::IsActiveHero(model->id);
    if (active && !_isMaxGrade) {
        // Short souls show red; enough show the light colour, whose channels past full draw white.
        _haveSoulText->setText(ZUtil::commaNotation(_needSoul));
        _haveSoulText->color = owned < _needSoul ? engine::Color(1, 0, 0, 1) : engine::Color(255, 233, 209, 255);
        if (auto* cost = _promoteCostText.tryGet()) cost->setText(Locale::get("TARRANT.TAB_PROMOTE"));
        // Stays enabled even when souls are short, so that a tap can reach the handler and its
        // message.
        _promoteBtn->EnableSettingActive(true);
    } else if (active) {
        _haveSoulText->setText("-");
        // The dash is never red: the colour left by a hero short of souls must not follow onto one at the top.
        _haveSoulText->color = engine::Color(1, 1, 1, 1);
        if (auto* cost = _promoteCostText.tryGet()) cost->setText(Locale::get("COMMON.COMPLETE"));
        _promoteBtn->EnableSettingActive(false);
    } else {
        // For a hero that is not active, the price goes on the disabled button itself.
        if (auto* cost = _promoteCostText.tryGet()) cost->setText(ZUtil::commaNotation(_needSoul));
        _promoteBtn->EnableSettingActive(false);
    }
}

void PanelHeroInfoPromote::BuildAbility() {
    auto model = _pageHeroInfo->heroModel();
    if (!model) return;
    // Null when the grade has no effect of its own; the texts then say so, and the view below gets
    // a false flag.
    _effectModel = model->GetGradeEffectModel(_currentGrade);
    if (_effectModel) {
        _abilityNameText->setText(HeroDataSet::GetGradeEffectName(_effectModel->id));
        _abilityDescText->setText(HeroDataSet::GetGradeEffectDesc(_effectModel->id));
    } else {
        _abilityNameText->setText(Locale::get("TARRANT.PROMOTE_NO_EFFECT"));
        _abilityDescText->setText("");
    }
    _objAbility->OnActivate(_effectModel, _currentGrade, _effectModel != nullptr);
    // The two records differ only in the grade passed in, so the gain in the slots comes from the
    // promotion alone. At the top there is no earlier record, and the slots show plain values.
    _currentUnitInfo = HeroRecords::FromRow(*model, CombatUnitType::hero, _currentGrade, 1, 0, 1, false);
    _beforeUnitInfo =
        _isMaxGrade ? nullptr : HeroRecords::FromRow(*model, CombatUnitType::hero, _currentGrade - 1, 1, 0, 1, false);
    SlotStat* slots[] = {&*_attackSlot, &*_maxHpSlot, &*_defenceSlot, &*_penetrationSlot};
    for (size_t i = 0; i < 4; ++i)
        slots[i]->buildStatStr(kRows[i], StatGainText(*_currentUnitInfo, _beforeUnitInfo.get(), kRows[i]));
}

void PanelHeroInfoPromote::BuildSoul() {
    auto h = hero();
    _soulEnum->BuildValue(BBNumber(h ? h->soul : 0));
}

void PanelHeroInfoPromote::OnClickPromoteBtn() {
    auto h = hero();
    if (!h) return;
    if (_isMaxGrade) {
        UIManager::playToast(Locale::get("SERVER_already_max_grade"));
        return;
    }
    // Compares with the price stored by the last BuildPromote. Having exactly the price is enough:
    // 50 souls pay for a cost of 50.
    if (h->soul < _needSoul) {
        UIManager::playToast(Locale::get("SERVER_not_enough_soul"));
        return;
    }
    HeroLogic::promote(h->hero_id, [this] { AfterPromote(); });
}

void PanelHeroInfoPromote::AfterPromote() {
    platform::PluginManager::LogEvent("log_tarrant_promote", false);
    auto model = _pageHeroInfo->heroModel();
    if (!model) return;
    // Subscribed just before the popup opens and dropped in AfterPromoteResult, so each promotion
    // listens for its own result. The null check comes first, so no subscription is left behind
    // without a popup.
    MM::sub(MMKey::HeroPromoteResult, this, &PanelHeroInfoPromote::AfterPromoteResult);
    // _currentUnitInfo still describes the grade just reached, because the tab has not been
    // rebuilt. A Build before this point could move the preview on to the next grade.
    UIManager::show(UI::Type::HeroInfoPromoteResult, PopupHeroInfoPromoteResult::MakeParam(model->id, _currentUnitInfo),
                    false);
}

void PanelHeroInfoPromote::AfterPromoteResult() {
    // The page has to refresh before Build, which reads the new grade through it.
    _pageHeroInfo->AfterChangeHeroInfo();
    Build();
    MM::unsub(MMKey::HeroPromoteResult, this, &PanelHeroInfoPromote::AfterPromoteResult);
}

// A conversion changes the souls and not the grade, so the ability and the stats are left alone
// and _currentGrade is used as it stands.
void PanelHeroInfoPromote::AfterSoulConvert() {
    BuildPromote();
    BuildSoul();
    _pageHeroInfo->AfterChangeHeroInfo();
}

}  // namespace features
