#include "features/companions/screens/familiar/PopupFamiliarEnchant.h"

#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/logic/FamiliarLogic.h"
#include "features/player/data/PlayerDataSet.h"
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
BBNumber costOf(int level) {
    auto row = FamiliarDataSet::getLevelModel(level);
    return row ? row->level_up_cost : BBNumber::MinusOne;
}
}  // namespace

ParamRef PopupFamiliarEnchant::MakeParam(int familiarId) {
    auto p = ::makeParam();
    p->set("familiar_id", familiarId);
    return p;
}

int PopupFamiliarEnchant::FindMaxAmount(int level, int maxLevel, const BBNumber& magicite) {
    BBNumber total = BBNumber::Zero;
    for (int n = 1;; ++n) {
        BBNumber step = costOf(level + n - 1);
        if (step == BBNumber::MinusOne) return n - 1;
        total += step;
        if (total > magicite) return n - 1;
        if (level + n >= maxLevel) return n;
    }
}

BBNumber PopupFamiliarEnchant::TotalCost(int level, int amount) {
    BBNumber total = BBNumber::Zero;
    for (int l = level; l < level + amount; ++l) total += costOf(l);
    return total;
}

void PopupFamiliarEnchant::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _downBtn->onClick.add(*this, [this] {
        if (_amount > 1) SetAmount(_amount - 1);
    });
    _downMinBtn->onClick.add(*this, [this] { SetAmount(1); });
    _upBtn->onClick.add(*this, [this] {
        if (_slider->maxValue() > static_cast<float>(_amount)) SetAmount(_amount + 1);
    });
    _upMaxBtn->onClick.add(*this, [this] { SetAmount(static_cast<int>(_slider->maxValue())); });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
}

void PopupFamiliarEnchant::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _familiarId = param ? param->getOr<int>("familiar_id", 1) : 1;
    auto res = PlayerDataSet::playerResource();
    BBNumber held = res ? res->familiar_magicite : BBNumber::Zero;
    _objEnum->setText("🔮 " + held.toSimpleString());
    auto bean = FamiliarDataSet::getFamiliar(_familiarId);
    _maxLevel = FamiliarDataSet::getMaxLevel(_familiarId);
    _level = bean ? bean->level : 1;
    _amount = FindMaxAmount(_level, _maxLevel, held);
    _slider->setRange(1, static_cast<float>(std::max(1, _amount)));
    _slider->setValueSilently(static_cast<float>(std::max(1, _amount)));
    _currLevel->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_level)));
    _confirmBtn->setUsableLook(_amount >= 1);
    BuildText();
}

void PopupFamiliarEnchant::OnSlider() {
    _amount = static_cast<int>(_slider->value());
    BuildText();
}

void PopupFamiliarEnchant::SetAmount(int amount) {
    _amount = amount;
    _slider->setValueSilently(static_cast<float>(amount));
    BuildText();
}

void PopupFamiliarEnchant::BuildText() {
    _nextLevel->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_level + _amount)));
    _cost = TotalCost(_level, _amount);
    _levelValueText->setText("+ " + ZUtil::commaNotation(_slider->value(), 2));
    _confirmBtn->setCost(
        foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::FamiliarMagicite, _cost, true));
}

void PopupFamiliarEnchant::OnConfirm() {
    if (_amount < 1) return;
    FamiliarLogic::MultiEnchant(_familiarId, _amount, [] {
        MM::pub(MMKey::FamiliarChange);
        MM::pub(MMKey::FamiliarMultiEnchant);
    });
    onBack();
}

}  // namespace features
