/*
 * Turns the familiar table into a scrolling list and sums the attack and health bonuses the
 * player's familiars carry. Opening the popup stores the party type, makes one parameter object
 * per familiar and builds the list from them; a row takes only the familiar id and party from its
 * object and looks the rest up in FamiliarDataSet. Tapping a row opens that familiar's page for
 * the same party. While the popup is active, messages rebuild the rows or the totals, and closing
 * it ends those subscriptions. A separate small notice names a newly gained look.
 */
#include "features/companions/screens/familiar/PopupFamiliarList.h"

#include "features/companions/CompanionUtil.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarInfo.h"
#include "features/companions/screens/familiar/PopupFamiliarResult.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {
// The messages that make the rows stale. Subscribing and unsubscribing both loop over this one
// array, so a key added here is also released on close.
constexpr MMKey kRowKeys[] = {MMKey::FamiliarChange, MMKey::PartyFamiliarChange, MMKey::FamiliarSoulChange};
}  // namespace

ParamRef SlotFamiliarList::makeParam(int familiarId, PartyType partyType) {
    auto p = ::makeParam();
    p->set("familiar_id", familiarId);
    p->set("party_type", partyType);
    return p;
}

void SlotFamiliarList::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The handler reads the fields at the moment of the tap, so a reused row opens the familiar it
    // shows now, not the one it was created for.
    _btn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::FamiliarInfo, PopupFamiliarInfo::MakeParam(_familiarId, partyType));
    });
}

void SlotFamiliarList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    OnActivate(param.getOr<int>("familiar_id", 0), param.getOr<PartyType>("party_type", PartyType::None));
}

void SlotFamiliarList::OnActivate(int familiarId, PartyType type) {
    _familiarId = familiarId;
    partyType = type;
    auto bean = FamiliarDataSet::getFamiliar(familiarId);
    // A record with grade 0 counts as not owned, just like a missing record, yet its souls still
    // feed the amount and the red dot below.
    _isLive = bean && bean->grade != 0;
    if (_nameText) _nameText->setText(FamiliarDataSet::getFamiliarName(familiarId));
    if (_isLive) {
        // State 1 marks the familiar in use, 0 one that is owned but idle, and 2 one that is not
        // owned.
        _onOffTypeSetting->active(familiarId == PartyUtil::familiarId ? 1 : 0);
        _iconTypeSetting->active(2);
        _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(bean->level)));
    } else {
        _onOffTypeSetting->active(2);
        _iconTypeSetting->active(1);
    }
    // A familiar that is not owned takes its tier from its grade 1 row, and tier 1 stands when no
    // row is found.
    int tier = 1;
    if (bean)
        if (auto row = FamiliarDataSet::getModel(familiarId, _isLive ? bean->grade : 1)) tier = row->tier;
    // Any transcendence selects view 4 whatever the tier; otherwise the views count from 0, so
    // tier 3 selects view 2.
    _viewTypeSetting->active(bean && bean->transcend > 0 ? 4 : tier - 1);
    if (_isLive)
        _objFamiliarGrade->BuildGrade(bean->grade, bean->transcend);
    else
        _objFamiliarGrade->BuildGrade(1, 0);
    CompanionUtil::ShowIcon(*_iconImage, FamiliarDataSet::getFamiliarCutIcon(familiarId, tier));
    CompanionUtil::ShowIcon(*_attributeImage, FamiliarDataSet::getAttributeIcon(familiarId));
    // A next cost of -1 means there is no further grade, so the dot stays off however many souls
    // there are. With a cost of 50, 50 souls light it and 49 do not.
    bool dot = false;
    if (bean)
        if (auto grade = FamiliarDataSet::getGradeModel(bean->grade))
            dot = grade->familiar_soul_next != -1 && bean->exp >= grade->familiar_soul_next;
    _reddot->setActive(dot);
    _soulAmountText->setText(bean ? ZUtil::commaNotation(bean->exp) : "0");
    _soulIconSetting->active(familiarId - 1);
}

ParamRef PopupFamiliarList::MakeParam(PartyType type) {
    auto p = ::makeParam();
    p->set("party_type", type);
    return p;
}

void PopupFamiliarList::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _exchangeBtn->onClick.add(*this, [] { UIManager::show(UI::Type::PopupFamiliarExchange); });
    _skinBtn->onClick.add(*this, [] {
        if (FamiliarDataSet::useFamiliar()) UIManager::show(UI::Type::Familiar);
    });
    // Familiar id 0 asks the toast for the totals instead of one familiar's bonus. The sums are
    // read at the tap, so they are those of the latest BuildValue.
    _infoBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::FamiliarCarryingEffect,
                        PopupToastInfoFamiliarCarryingEffect::MakeParam(0, atkValue, hpValue, 0));
    });
    InitSlots(*_scroll, *_tempSlot, 10);
}

void PopupFamiliarList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Must be set before BuildScroll, which copies the party type into each row's parameters.
    partyType = param ? param->getOr<PartyType>("party_type", PartyType::None) : PartyType::None;
    BuildScroll();
    BuildValue();
    for (auto key : kRowKeys) MM::sub(key, this, &PopupFamiliarList::BuildScroll);
    MM::sub(MMKey::FamiliarGradeChange, this, &PopupFamiliarList::BuildValue);
}

void PopupFamiliarList::onDeactivate() {
    UIBase::onDeactivate();
    for (auto key : kRowKeys) MM::unsub(key, this, &PopupFamiliarList::BuildScroll);
    MM::unsub(MMKey::FamiliarGradeChange, this, &PopupFamiliarList::BuildValue);
}

void PopupFamiliarList::BuildScroll() {
    _skinBtn->gameObject().setActive(FamiliarDataSet::useFamiliar() != nullptr);
    _params.clear();
    // The table has a row for each grade of a familiar; taking only grade 1 gives each familiar a
    // single slot.
    for (auto& row : FamiliarDataSet::getModelList())
        if (row->grade == 1) _params.push_back(SlotFamiliarList::makeParam(row->id, partyType));
    _scroll->build(static_cast<int>(_params.size()));
}

// Adds effect_num times grade, as a percentage, for each familiar: 0.02 at grade 3 adds 0.02 * 3 *
// 100 = 6. The sums restart at zero because this runs again on every grade change and would
// otherwise pile up.
void PopupFamiliarList::BuildValue() {
    atkValue = hpValue = 0;
    for (auto& familiar : FamiliarDataSet::getFamiliarList()) {
        auto row = FamiliarDataSet::getModel(familiar->familiar_id, familiar->grade);
        if (!row) continue;
        auto carry = CarryingEffectDataSet::GetModel(row->carry_effect);
        // Bonuses to magicite earnings are neither attack nor health, so they stay out of both
        // sums.
        if (!carry || carry->featureType == foundation::FeatureType::IncMagiciteEarn) continue;
        float add = carry->effect_num * static_cast<float>(familiar->grade) * 100.0f;
        if (carry->statType == foundation::StatType::MaxHp) hpValue += add;
        if (carry->statType == foundation::StatType::Atk) atkValue += add;
    }
    _atkText->setText(Locale::getValue("FAMILIAR.CARRYING_EFFECT_DESC_100001", ZUtil::commaNotation(atkValue, 2)));
    _hpText->setText(Locale::getValue("FAMILIAR.CARRYING_EFFECT_DESC_100002", ZUtil::commaNotation(hpValue, 2)));
}

ParamRef PopupFamiliarNew::makeParam(int familiarId, int familiarGrade) {
    auto p = ::makeParam();
    p->set("familiar_id", familiarId);
    p->set("familiar_grade", familiarGrade);
    return p;
}

void PopupFamiliarNew::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupFamiliarNew::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int id = param ? param->getOr<int>("familiar_id", 1) : 1;
    int grade = param ? param->getOr<int>("familiar_grade", 1) : 1;
    auto row = FamiliarDataSet::getModel(id, grade);
    _newSlot->onActivate(id);
    // Without a table row for this id and grade, the name between the colour tags is empty.
    _descText->setText("Get <color=#e2b812>" + (row ? row->getName() : std::string()) + "</color> Skin!");
}

}  // namespace features
