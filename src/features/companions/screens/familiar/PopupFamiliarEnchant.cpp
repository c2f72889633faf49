/*
 * Lets the player pick how many levels to buy for one familiar and sends them as one request.
 * onActivate reads the held magicite, the level and the cap, works out the largest count and
 * offers it to the picker; the picker's callback runs BuildText, which prices the choice anew. The
 * limit is worked out once per opening, not while the popup is up.
 */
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

// Buys level by level until the magicite or the cap stops it. From level 5 with cap 8, prices 10,
// 20 and 30 and 35 magicite, the totals run 10, 30, 60, and 60 is too much, so the result is 2.
int PopupFamiliarEnchant::FindMaxAmount(int level, int maxLevel, const BBNumber& magicite) {
    BBNumber total = BBNumber::Zero;
    for (int n = 1;; ++n) {
        BBNumber step = costOf(level + n - 1);
        // A level without a price (-1, or no row) has no next level: the count stops below it rather than
        // lowering the running total and counting on for ever.
        if (step == BBNumber::MinusOne) return n - 1;
        total += step;
        if (total > magicite) return n - 1;
        if (level + n >= maxLevel) return n;
    }
}

// The price of a step sits on the level it starts from: level 5 and amount 2 add the costs of
// levels 5 and 6. An amount of 0 costs zero.
BBNumber PopupFamiliarEnchant::TotalCost(int level, int amount) {
    BBNumber total = BBNumber::Zero;
    for (int l = level; l < level + amount; ++l) total += costOf(l);
    return total;
}

void PopupFamiliarEnchant::onCreate() {
    UIBase::onCreate();
    _objEnum->OnCreate(foundation::ResultItem::Target::FamiliarMagicite, false);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _picker.bind(*_slider, {*_downBtn, *_downMinBtn, *_upBtn, *_upMaxBtn}, [this] { BuildText(); });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
}

void PopupFamiliarEnchant::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _familiarId = param ? param->getOr<int>("familiar_id", 1) : 1;
    auto res = PlayerDataSet::playerResource();
    BBNumber held = res ? res->familiar_magicite : BBNumber::Zero;
    _objEnum->BuildValue(held);
    auto bean = FamiliarDataSet::getFamiliar(_familiarId);
    _maxLevel = FamiliarDataSet::getMaxLevel(_familiarId);
    _level = bean ? bean->level : 1;
    // With nothing affordable the count shows none and the confirm buys nothing.
    _picker.offer(FindMaxAmount(_level, _maxLevel, held), true);
    _currLevel->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_level)));
    _confirmBtn->setUsableLook(_picker.amount() >= 1);
    BuildText();
}

void PopupFamiliarEnchant::OnSlider() { _picker.fromSlider(); }

void PopupFamiliarEnchant::SetAmount(int amount) { _picker.set(amount); }

void PopupFamiliarEnchant::BuildText() {
    _nextLevel->setText(Locale::getValue("COMMON.LEVEL", std::to_string(_level + _picker.amount())));
    _cost = TotalCost(_level, _picker.amount());
    _levelValueText->setText("+ " + ZUtil::commaNotation(_slider->value(), 2));
    _confirmBtn->setCost(
        foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::FamiliarMagicite, _cost, true));
}

void PopupFamiliarEnchant::OnConfirm() {
    if (_picker.most() < 1) return;
    // The callback captures nothing of the popup, because onBack closes it without waiting for the
    // reply.
    FamiliarLogic::MultiEnchant(_familiarId, _picker.amount(), [] {
        MM::pub(MMKey::FamiliarChange);
        MM::pub(MMKey::FamiliarMultiEnchant);
    });
    onBack();
}

}  // namespace features
