/*
 * Shows a hero's stats, the breakdown of its attack and its carrying effects in read-only popups.
 * Each takes its subject from the param, or falls back to the first owned hero when opened without
 * one. The status popup is the hub: its buttons open the explanations and pass the hero it shows
 * to the attack breakdowns. Rows are matched to stats by position, so the order of the rows in the
 * layout and the numeric order of StatType have to agree.
 */
#include "features/heroes/screens/PopupHeroInfoStatus.h"

#include "features/corvane/screens/ship/PopupHeroInfoCorvaneAtk.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::StatType;

// The type None is the way to empty a row: it clears the labels and hides the whole row. Any other
// type turns the row back on, so rows can be reused from one hero to the next.
void SlotStatLevel::buildStat(StatType type, const BBNumber& value1, const BBNumber& value2) {
    if (type == StatType::None) {
        for (auto* label : {&*_nameText, &*_valueText1, &*_valueText2}) label->setText("");
        gameObject().setActive(false);
        return;
    }
    _nameText->setText(CommonEnumUtil::getStatTypeLocaleShort(type));
    _valueText1->setText(CommonEnumUtil::getStatStr(type, value1));
    _valueText2->setText(CommonEnumUtil::getStatStr(type, value2));
    gameObject().setActive(true);
}

// For values that are already formatted. None clears the three labels here but leaves the row's
// active state as it was.
void SlotStatLevel::buildStatStr(StatType type, const std::string& text1, const std::string& text2) {
    if (type == StatType::None) {
        for (auto* label : {&*_nameText, &*_valueText1, &*_valueText2}) label->setText("");
        return;
    }
    _nameText->setText(CommonEnumUtil::getStatTypeLocaleShort(type));
    _valueText1->setText(text1);
    _valueText2->setText(text2);
    gameObject().setActive(true);
}

ParamRef PopupHeroInfoStatus::MakeParam(int heroId) {
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    return p;
}

// Relies on the numeric values of StatType. Rows 0 to 4 give 15 to 19, row 5 gives 21 and row 6
// gives 22, so the value 20 is skipped. Reordering the enum would show wrong resistances without
// any compile error.
StatType PopupHeroInfoStatus::ResistOfRow(int i) { return static_cast<StatType>(i < 5 ? i + 15 : i + 16); }

void PopupHeroInfoStatus::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _basicStatBtn->onClick.add(*this, [] { UIManager::show(UI::Type::HeroInfoBasicStatus); });
    // The handler reads _hero at the time of the click, so it opens the breakdown of the hero on
    // show and does nothing while the popup is empty.
    _atkInfoBtn->onClick.add(*this, [this] {
        if (_hero) UIManager::show(UI::Type::HeroInfoAtk, PopupHeroInfoAtk::MakeParam(_hero));
    });
    _corvaneStatBtn->onClick.add(*this, [] { UIManager::show(UI::Type::HeroInfoCorvaneStatus); });
    _corvaneAtkInfoBtn->onClick.add(*this, [this] {
        if (_hero) UIManager::show(UI::Type::HeroInfoCorvaneAtk, PopupHeroInfoCorvaneAtk::MakeParam(_hero));
    });
}

void PopupHeroInfoStatus::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opened by name alone it shows the first hero.
    _hero = param ? HeroDataSet::getHero(param->get<int>("hero_id")) : HeroListManager::FirstHaveHero();
    if (!_hero) {
        _levelText->setText("");
        // The zeros are ignored, as None clears and hides the row.
        for (auto* row : _slotStatList.all()) row->buildStat(StatType::None, 0, 0);
        for (auto* row : _slotResistList.all()) row->buildStat(StatType::None, 0, 0);
        return;
    }
    _levelText->setText(_hero->GetDisplayLevelStrWithoutLocale());
    auto indoor = _hero->GetIndoorStatValue();
    for (size_t i = 0; i < _slotStatList.size(); ++i) {
        // Row 0 shows the stat with the value 1, row 1 the value 2, and so on.
        auto type = static_cast<StatType>(i + 1);
        // A stat that is missing from the indoor map is shown as zero in the second column.
        auto it = indoor.find(type);
        _slotStatList[static_cast<long long>(i)].buildStat(type, _hero->GetStatValueSoulLink(type),
                                                           it == indoor.end() ? BBNumber::Zero : it->second);
    }
    for (size_t i = 0; i < _slotResistList.size(); ++i) {
        auto type = ResistOfRow(static_cast<int>(i));
        auto value = _hero->GetStatValueSoulLink(type);
        // The same value goes into both columns: the indoor map is not consulted for resistances.
        _slotResistList[static_cast<long long>(i)].buildResistStat(type, value, value);
    }
}

// Passes the hero object itself, where the status popup passes an id and looks the hero up.
ParamRef PopupHeroInfoAtk::MakeParam(Ref<Hero> hero) {
    auto p = ::makeParam();
    p->set("hero", std::move(hero));
    return p;
}

void PopupHeroInfoAtk::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _infoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::ToastInfoATK); });
}

void PopupHeroInfoAtk::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _hero = param ? param->getOr<Ref<Hero>>("hero", nullptr) : HeroListManager::FirstHaveHero();
    if (!_hero) {
        _sumValueText->setText("");
        return;
    }
    for (size_t i = 0; i < _slotStatList.size(); ++i) {
        int idx = static_cast<int>(i);
        // The same index picks both the label and the value, so the two calls must agree on the
        // order of the factors.
        _slotStatList[idx].BuildAtkStat(idx, _hero->GetAtkStatValue(idx));
    }
    // The total is asked from the hero and not worked out from the rows above.
    _sumValueText->setText(_hero->GetStatValueSoulLink(StatType::Atk).toSimpleString(0, 2));
    const PartyType parties[] = {PartyType::CaptainPromote, PartyType::SoulDungeon};
    // Stops at the shorter of the layout's rows and the two parties; further rows are left
    // untouched.
    for (size_t i = 0; i < _partyEnhanceSlotStatList.size() && i < 2; ++i)
        _partyEnhanceSlotStatList[static_cast<long long>(i)].BuildPartyEnhance(static_cast<int>(parties[i]));
}

ParamRef PopupHeroInfoCarryingEffect::MakeParam(int heroId, int grade) {
    auto p = ::makeParam();
    p->set("heroId", heroId);
    p->set("grade", grade);
    return p;
}

void PopupHeroInfoCarryingEffect::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupHeroInfoCarryingEffect::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto first = HeroListManager::FirstHaveHero();
    int heroId = param ? param->get<int>("heroId") : first ? first->hero_id : 0;
    // The grade comes with the param and is not read from the hero, so the opener decides which
    // grade is marked.
    int grade = param ? param->get<int>("grade") : first ? first->grade : 0;
    // The clamp keeps the index in range: 7 marks 5, and -1 marks 0.
    _gradeTypeSetting->active(std::clamp(grade, 0, 5));
    auto model = HeroDataSet::getHeroModel(heroId);
    // Grades count from 1 and labels from 0, so grade 1 fills label 0. An unknown hero, or a grade
    // without an effect, gets an empty text.
    for (size_t g = 1; g <= 5 && g <= _effectTextList.size(); ++g) {
        auto row = model ? model->GetCarryingEffectModel(static_cast<int>(g)) : nullptr;
        _effectTextList[static_cast<long long>(g - 1)].setText(row ? CarryingEffectDataSet::GetCarryingEffectDesc(row)
                                                                   : "");
    }
}

// The dim button is the one control to wire here, and nothing is filled in on activation.
void PopupHeroInfoBasicStatus::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoHeroRole::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

}  // namespace features
