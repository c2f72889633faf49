/*
 * Prices and requests a level-up of one hero by several levels at a time. onActivate settles on a
 * hero and calls BuildMax, which turns the owned magicite into the picker's upper bound; after
 * that the picker holds the count and calls BuildText back to redraw the target level and the
 * price. OnConfirm sends the hero's current level with that count and hides the popup without
 * waiting for the reply, which reaches the panel through a handle. The small notice popup at the
 * end saves its toggle when its button closes it.
 */
#include "features/heroes/screens/PopupHeroInfoLevelUp.h"

#include <limits>

#include <fmt/format.h>

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/PanelHeroInfoLevelup.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

// The panel travels as a handle, not a raw pointer, because it may be destroyed before the
// level-up reply arrives. A null panel becomes an empty handle.
ParamRef PopupHeroInfoLevelUp::MakeParam(int heroId, PanelHeroInfoLevelup* panel) {
    auto param = makeParam();
    param->set("hero_id", heroId);
    param->set("panel_hero_info_levelup",
               panel ? panel->handle<PanelHeroInfoLevelup>() : engine::Handle<PanelHeroInfoLevelup>());
    return param;
}

void PopupHeroInfoLevelUp::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The picker is wired once here and gets its range later from BuildMax; each change it reports
    // redraws the texts.
    _picker.bind(*_slider, {*_downBtn, *_down10Btn, *_upBtn, *_up10Btn}, [this] { BuildText(); });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    _objEnum->OnCreate(foundation::ResultItem::Target::Magicite, false);
}

void PopupHeroInfoLevelUp::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _heroId = param && param->has("hero_id") ? param->get<int>("hero_id") : 0;
    // Opened without a hero (the screen audit does), it offers the first hero of the list.
    if (!_heroId) {
        auto heroes = HeroListManager::HaveHeroList();
        if (!heroes.empty()) _heroId = heroes.front()->hero_id;
    }
    _panelHeroInfoLevelup = param ? param->getOr<engine::Handle<PanelHeroInfoLevelup>>("panel_hero_info_levelup", {})
                                  : engine::Handle<PanelHeroInfoLevelup>();
    BuildMax();
}

int PopupHeroInfoLevelUp::AffordableLevels(int level, const BBNumber& owned) {
    // Each further level is priced on its own until the magicite runs out.
    BBNumber sum = 0;
    // Starts at -1 because the loop also counts the level that breaks the budget. With prices 10,
    // 12, 15 and 25 owned, the sum goes 10 (n=0), 22 (n=1), 37 (n=2); 37 exceeds 25, so 2 levels
    // are affordable.
    int n = -1;
    // The second condition keeps level + n + 1 within int.
    while (sum <= owned && n < std::numeric_limits<int>::max() - level) {
        sum += HeroDataSet::GetDiffLevelUpCost(level + n + 1, 1);
        ++n;
    }
    return n;
}

Ref<Hero> PopupHeroInfoLevelUp::hero() const { return HeroDataSet::getHero(_heroId); }

void PopupHeroInfoLevelUp::BuildMax() {
    auto h = hero();
    if (!h) {
        // No hero to level (none owned yet): the popup shows nothing to buy.
        _picker.offer(0, true);
        for (auto* label : {&*_heroName, &*_currLevel, &*_nextLevel, &*_unityText, &*_levelValueText})
            label->setText("");
        _objEnum->BuildValue(BBNumber(0));
        _confirmBtn->setUsableLook(false);
        return;
    }
    auto res = PlayerDataSet::playerResource();
    BBNumber owned = res ? res->magicite : BBNumber(0);
    // The owned amount is read once per opening, and both this display and the range below come
    // from that same reading.
    _objEnum->BuildValue(owned);
    _heroName->setText(HeroDataSet::GetName(_heroId));
    _heroImage->setSprite(h->set_skin == 0 ? fmt::format("thum_{}", _heroId)
                                           : fmt::format("thum_{}_{}", _heroId, h->set_skin));
    int level = h->GetHeroLevel(0);
    int n = AffordableLevels(level, owned);
    _picker.offer(n);
    _currLevel->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level)));
    _confirmBtn->setUsableLook(n >= 1);
    BuildText();
}

// Also the picker's callback, so it must cope with a missing hero by itself.
void PopupHeroInfoLevelUp::BuildText() {
    auto h = hero();
    if (!h) return;
    int level = h->GetHeroLevel(0);
    _nextLevel->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level + _picker.amount())));
    // Integer division counts whole steps of 20 levels. At level 38 with 5 more picked it shows +1
    // now and (+1) to gain, since 38/20 is 1 and 43/20 is 2.
    _unityText->setText(Locale::getValue(
        "UNITY.STAT", "+" + ZUtil::commaNotation(level / 20) + " <color=#009C5C>(+" +
                          ZUtil::commaNotation((level + _picker.amount()) / 20 - level / 20) + ")</color>"));
    _cost = HeroDataSet::GetDiffLevelUpCost(level, _picker.amount());
    _levelValueText->setText("+ " + ZUtil::commaNotation(static_cast<float>(_slider->value()), 2));
    _confirmBtn->setCost(
        foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::Magicite, _cost, true));
    _confirmBtn->setLack(_picker.most() < 1);
}

void PopupHeroInfoLevelUp::OnSlider() { _picker.fromSlider(); }

void PopupHeroInfoLevelUp::SetAmount(int amount) { _picker.set(amount); }

void PopupHeroInfoLevelUp::OnConfirm() {
    auto h = hero();
    // The count is bounded by the range built when the popup opened, and no more: the price is the server's to
    // check, so a count the magicite no longer covers is still sent and the panel hears of the refusal.
    if (!h) return;
    // The callbacks capture this copy of the handle and not the popup, which is hidden before they
    // are needed.
    auto panel = _panelHeroInfoLevelup;
    HeroLogic::levelUp(
        _heroId, h->GetHeroLevel(0), _picker.amount(),
        [panel] {
            if (auto* p = panel.tryGet()) p->AfterLevelUp(true);
        },
        [panel] {
            if (auto* p = panel.tryGet()) p->AfterLevelUp(false);
        });
    UIManager::hide(*this);
}

void PopupHeroInfoPartyEnhanceNotice::onCreate() {
    UIBase::onCreate();
    if (_closeBtn)
        _closeBtn->onClick.add(*this, [this] {
            foundation::CSave::SetBool(HeroLogic::HERO_UNITY, _toggle->isOn());
            onBack();
        });
}

}  // namespace features
