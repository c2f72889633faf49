/*
 * Draws how far a hero's ability is revealed and runs the attempts that raise it, across a page
 * tab, a result popup and a toast. A tap on the tab sends a request through HeroLogic or
 * IslandsLogic; on success the tab reloads the page's hero, compares its level with the earlier
 * one and opens the popup. The popup can repeat the ordinary attempt by itself, judging each reply
 * against the record it kept and telling the tab when the level rose. SlotReveal does the drawing
 * for all three from HeroDataSet. An update replaces a hero's record there, so it has to be
 * fetched again after each reply.
 */
#include "features/heroes/screens/reveal/HeroReveal.h"

#include <algorithm>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ZUtil;

namespace {
// Top of the reveal scale: the range of both gauges, the level at which attempts are refused, and
// what an awakened collection hero shows.
constexpr int kMaxRevealLevel = 100;

void setGauge(engine::Gauge& gauge, float value) { gauge.setProgress(value, kMaxRevealLevel); }

// The effect objects restart their animation when switched off and on.
void restart(engine::GameObject& fx) {
    fx.setActive(false);
    fx.setActive(true);
}
}  // namespace

// The reveal display.

void SlotReveal::BuildName(int heroId) {
    // The name is set even when the model is missing; the icon then keeps the sprite it had.
    auto model = HeroDataSet::getHeroModel(heroId);
    _nameText->setText(HeroDataSet::GetHeroRevealName(heroId));
    if (model) showSprite(*_icon, HeroDataSet::GetRevealEffectIcon(model->reveal_id).name);
}

// Shared by Build and BuildChange. False means the hero has no record and nothing was drawn, so
// callers must stop there; after true they use the record without another null check.
bool SlotReveal::BuildGauges(int heroId) {
    auto hero = HeroDataSet::getHero(heroId);
    if (!hero) return false;
    BuildName(heroId);
    // Each star opens ten levels: grade 5 with awake 2 gives a limit of 70, and the second gauge
    // below is filled with the remaining 30 as the locked part.
    int limit = (hero->grade + hero->awake) * 10;
    _limitValue->setText(ZUtil::commaNotation(limit));
    setGauge(*_slider, static_cast<float>(hero->reveal_level));
    // Reads the value back from the gauge, so it has to follow the setGauge call that fills it.
    _valueText->setText(ZUtil::commaNotation(_slider->value(), 2));
    setGauge(*_limitSlider, static_cast<float>(kMaxRevealLevel - limit));
    return true;
}

void SlotReveal::Build(int heroId, bool pageLook) {
    _heroId = heroId;
    // The look is switched only for a page; otherwise the slot keeps whichever look it has.
    if (pageLook) _uiTypeSetting->active(0);
    if (!BuildGauges(heroId)) return;
    int applied = HeroDataSet::getHero(heroId)->GetApplyRevealLevel();
    _potentialText->setText(HeroDataSet::GetRevealLocale(heroId, true, applied, false));
    _revealText->setText(HeroDataSet::GetRevealLocale(heroId, false, applied, false));
}

void SlotReveal::BuildChange(int heroId, int levelBefore) {
    if (!BuildGauges(heroId)) return;
    int applied = HeroDataSet::getHero(heroId)->GetApplyRevealLevel();
    // The effect texts go by the applied level, which can differ from the stored one, so the old
    // level is held down to it: 80 before with 70 applied describes 70, not 80.
    int before = std::min(levelBefore, applied);
    _potentialText->setText(HeroDataSet::GetRevealLocale(heroId, true, before, false));
    _revealText->setText(HeroDataSet::GetRevealLocale(heroId, false, before, false));
    // The two "after" labels are optional views, so a layout without them shows only the earlier
    // texts.
    if (_afterPotentialText) _afterPotentialText->setText(HeroDataSet::GetRevealLocale(heroId, true, applied, true));
    if (_afterRevealText) _afterRevealText->setText(HeroDataSet::GetRevealLocale(heroId, false, applied, true));
}

// Works from the model alone, since the hero may not be owned. With base grade 4, the plain form
// shows limit 40, gauge 0 and 60 locked; the awakened form shows limit 100, a full gauge and
// nothing locked. A missing model counts as base 0, which locks the whole gauge.
void SlotReveal::BuildCollection(int heroId, bool awakened) {
    BuildName(heroId);
    auto model = HeroDataSet::getHeroModel(heroId);
    int base = model ? model->base_grade * 10 : 0;
    _limitValue->setText(ZUtil::commaNotation(awakened ? kMaxRevealLevel : base));
    setGauge(*_slider, awakened ? kMaxRevealLevel : 0);
    _valueText->setText(ZUtil::commaNotation(_slider->value(), 2));
    setGauge(*_limitSlider, awakened ? 0 : static_cast<float>(kMaxRevealLevel - base));
    int level = awakened ? kMaxRevealLevel : 0;
    _potentialText->setText(HeroDataSet::GetRevealLocale(heroId, true, level, false));
    _revealText->setText(HeroDataSet::GetRevealLocale(heroId, false, level, false));
}

// The reveal icon.

void ObjReveal::onCreate() {
    // The parameters are built at the tap, so the toast follows the latest hero and awaken toggle
    // without a new listener.
    _thisBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::ToastInfoReveal, PopupToastInfoReveal::MakeParam(_heroId, _isCollection, _isAwaken));
    });
}

void ObjReveal::onActivate(int heroId, bool isCollection) {
    _heroId = heroId;
    _isCollection = isCollection;
    // Each collection hero starts unawakened; ChangeCollectionAwaken has to come after this call
    // to have an effect.
    if (isCollection) _isAwaken = false;
    if (auto model = HeroDataSet::getHeroModel(heroId))
        showSprite(*_img, HeroDataSet::GetRevealEffectIcon(model->reveal_id).name);
}

// The reveal tab.

Ref<Hero> PanelHeroinfoReveal::hero() const { return _pageHeroInfo ? _pageHeroInfo->hero() : nullptr; }

// Must run before the rest of the panel is used: hero() gives null without the page, and Refresh
// uses the page pointer unchecked. The panel only borrows the page.
void PanelHeroinfoReveal::OnCreate(PageHeroInfo& page) {
    _pageHeroInfo = &page;
    _revealBtn->onClick().add(*this, [this] { onClickRevealBtn(); });
    _revealBtn2->onClick().add(*this, [this] { onClickRevealBtn2(); });
    _objEnum->OnCreate(ResultItem::Target::PowerStar, false);
    _objEnum2->OnCreate(ResultItem::Target::IslRarePowerStar, false);
}

void PanelHeroinfoReveal::OnActivate() {
    Build();
    // The ordinary star count affects both the counters and the button, hence two subscriptions to
    // one key; the islands wallet affects only the counters. OnDeactivate has to mirror this list.
    MM::sub(MMKey::ChangePowerStar, this, &PanelHeroinfoReveal::BuildPowerStar);
    MM::sub(MMKey::ChangePowerStar, this, &PanelHeroinfoReveal::BuildButton);
    MM::sub(MMKey::IslandsWalletChanged, this, &PanelHeroinfoReveal::BuildPowerStar);
}

void PanelHeroinfoReveal::OnDeactivate() {
    MM::unsub(MMKey::ChangePowerStar, this, &PanelHeroinfoReveal::BuildPowerStar);
    MM::unsub(MMKey::ChangePowerStar, this, &PanelHeroinfoReveal::BuildButton);
    MM::unsub(MMKey::IslandsWalletChanged, this, &PanelHeroinfoReveal::BuildPowerStar);
}

void PanelHeroinfoReveal::Build() {
    BuildPowerStar();
    BuildInfo();
    if (auto h = hero()) _objReveal->Build(h->hero_id, true);
    BuildButton();
}

void PanelHeroinfoReveal::BuildPowerStar() {
    _objEnum->BuildValue(BBNumber(PopupRevealResult::power_star()));
    _objEnum2->BuildValue(BBNumber(IslandsDataSet::Wallet()->isl_rare_power_star));
}

void PanelHeroinfoReveal::BuildInfo() {
    auto h = hero();
    // Grade and awakening share one row of stars: 5 and 2 light the first seven and give 70 as the
    // open share. Without a hero the row is dark and the share is 0.
    int stars = h ? h->grade + h->awake : 0;
    for (size_t i = 0; i < _starList.size(); ++i)
        _starList[static_cast<long long>(i)].setActive(static_cast<int>(i) < stars);
    _maxPercentText->setText(ZUtil::commaNotation(stars * 10));
}

void PanelHeroinfoReveal::BuildButton() {
    // The effect shows while there is no star to spend. It is set even without a hero, while the
    // chance text then stays as it was.
    _uiEffect->setActive(PopupRevealResult::power_star() < 1);
    if (auto h = hero()) _probabilityText->setText(HeroDataSet::GetRevealProb(h->reveal_level));
}

void PanelHeroinfoReveal::onClickRevealBtn() {
    auto h = hero();
    if (!h) return;
    // Checked before the stars, so a finished hero gets the maximum message even when the player
    // has none left.
    if (h->reveal_level == kMaxRevealLevel) {
        UIManager::playToast(Locale::get("SERVER_reveal_max_level"));
        return;
    }
    if (PopupRevealResult::power_star() >= 1) {
        HeroLogic::reveal(h->hero_id, [this] { AfterClickRevealBtn(); });
        return;
    }
    UIManager::playToast(Locale::get("SERVER_lack_resource"));
}

void PanelHeroinfoReveal::onClickRevealBtn2() {
    auto h = hero();
    if (!h) return;
    if (h->reveal_level == kMaxRevealLevel) {
        UIManager::playToast(Locale::get("SERVER_reveal_max_level"));
        return;
    }
    if (IslandsDataSet::Wallet()->isl_rare_power_star < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    // The id is copied before the question, so the confirmation acts on the hero it named even if
    // the page has moved to another one meanwhile.
    int heroId = h->hero_id;
    auto ask =
        Locale::get("TARRANT.REVEAL_RARE_POWER_STAR_CONFIRM", "是否确认使用 1 颗 珍稀超级星\n将 {0} 的发现提升至100？");
    UIManager::showYesnoPopup(Locale::format(ask, {HeroDataSet::GetName(heroId)}), [this, heroId] {
        // After a failure the hero and the stars come again: the tab draws what the servers
        // hold.
        IslandsLogic::RarePowerStar(
            heroId, [this] { AfterClickRevealBtn(); }, nullptr,
            [self = handle<PanelHeroinfoReveal>()] {
                // The reply may come after the panel is destroyed or hidden, so the handle is
                // resolved first and only a visible panel is redrawn.
                auto* panel = self.tryGet();
                if (panel && panel->gameObject().activeInHierarchy()) panel->AfterAutoReveal();
            });
    });
}

// The old level must be read before UpdateHero, and the hero fetched again after it. A level going
// from 30 to 34 sets before to 30 and returns true; an unchanged level, or no hero, returns false.
bool PanelHeroinfoReveal::Refresh(int& before) {
    auto h = hero();
    before = h ? h->reveal_level : 0;
    _pageHeroInfo->UpdateHero();
    auto after = hero();
    return after && after->reveal_level > before;
}

// Failed attempts open the popup too, with rose false. The old level travels along because the
// reloaded hero holds only the new one.
void PanelHeroinfoReveal::AfterClickRevealBtn() {
    int before = 0;
    bool rose = Refresh(before);
    auto h = hero();
    if (h)
        UIManager::show(UI::Type::HeroInfoRevealResult, PopupRevealResult::MakeParam(h->hero_id, rose, before, this),
                        false);
    if (rose && h) {
        _objReveal->Build(h->hero_id, true);
        // Published only when the level rose, so that a failed attempt does not make the listeners
        // of HeroChange rebuild.
        MM::pub(MMKey::HeroChange);
    }
    BuildButton();
}

// Does the same refresh as AfterClickRevealBtn but opens no popup, as it also runs while the popup
// is already on screen.
void PanelHeroinfoReveal::AfterAutoReveal() {
    int before = 0;
    bool rose = Refresh(before);
    if (auto h = hero(); rose && h) {
        _objReveal->Build(h->hero_id, true);
        MM::pub(MMKey::HeroChange);
    }
    BuildButton();
}

// The result popup.

int PopupRevealResult::power_star() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->power_star : 0;
}

// The keys and types must match what onActivate reads. The panel goes in as a plain pointer that
// the popup does not own.
ParamRef PopupRevealResult::MakeParam(int heroId, bool isSuccess, int beforeLevel, PanelHeroinfoReveal* panel) {
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    p->set("is_success", isSuccess);
    p->set("before_level", beforeLevel);
    p->set("panel_hero_info_reveal", panel);
    return p;
}

void PopupRevealResult::onCreate() {
    UIBase::onCreate();
    _uiObjEnum->OnCreate(ResultItem::Target::PowerStar, false);
    _autoOffBtn->onClick.add(*this, [this] { StopAuto(); });
    _autoBtn->onClick.add(*this, [this] { OnClickAutoBtn(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupRevealResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _heroId = param ? param->get<int>("hero_id") : 0;
    bool success = param ? param->get<bool>("is_success") : false;
    int before = param ? param->get<int>("before_level") : 0;
    _panelHeroinfoReveal = param ? param->getOr<PanelHeroinfoReveal*>("panel_hero_info_reveal", nullptr) : nullptr;
    // Kept as the baseline for the first automatic attempt; AfterAuto compares the new record with
    // it.
    _hero = HeroDataSet::getHero(_heroId);
    // Each opening starts with the automatic mode off, whatever state the last one ended in.
    _isAutoUpgrade = false;
    _autoBtnUiTypeSetting->active(0);
    ShowResult(success, before);
}

void PopupRevealResult::ShowResult(bool success, int before) {
    _uiTypeSetting->active(success ? 0 : 1);
    _uiObjEnum->BuildValue(BBNumber(power_star()));
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect,
                                            success ? "effect_tarrantreveal_0" : "effect_tarrantreveal_1");
    // Both effects go off first, because during automatic attempts the same popup shows one result
    // after another and the last effect could still be on.
    _sucessFx->setActive(false);
    _failFx->setActive(false);
    if (success) {
        restart(*_sucessFx);
        _objReveal->BuildChange(_heroId, before);
        _beforeLevelText->setText(ZUtil::commaNotation(before));
        auto now = HeroDataSet::getHero(_heroId);
        _afterLevelText->setText(ZUtil::commaNotation(now ? now->reveal_level : before));
        // The tab takes no part in the popup's own requests, so it is told here to reload the
        // hero.
        if (_panelHeroinfoReveal) _panelHeroinfoReveal->AfterAutoReveal();
    } else {
        restart(*_failFx);
        _objReveal->Build(_heroId, false);
    }
}

// The button is a toggle: a tap during the automatic mode ends it. Otherwise the maximum is
// checked first, then the stars.
void PopupRevealResult::OnClickAutoBtn() {
    if (_isAutoUpgrade) {
        StopAuto();
        return;
    }
    auto now = HeroDataSet::getHero(_heroId);
    if (now && now->reveal_level == kMaxRevealLevel)
        UIManager::playToast(Locale::get("SERVER_reveal_max_level"));
    else if (power_star() > 0)
        StartAuto();
    else
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
}

// Sends a single attempt at once. The repetition comes from AfterAuto and WaitAndGoOn, which calls
// this again after the pause.
void PopupRevealResult::StartAuto() {
    _isAutoUpgrade = true;
    _autoBtnUiTypeSetting->active(1);
    HeroLogic::reveal(_heroId, [this] { AfterAuto(); });
}

// A request already sent is not cancelled: its result is still shown, and the flag is looked at
// again only after the pause.
void PopupRevealResult::StopAuto() {
    _isAutoUpgrade = false;
    _autoBtnUiTypeSetting->active(0);
}

void PopupRevealResult::AfterAuto() {
    // The stored record still holds the level from before the reply: the data set replaces a record on update.
    int before = _hero ? _hero->reveal_level : 0;
    // The new record becomes the baseline of the next attempt. If it is missing, the level counts
    // as unchanged and so as a failure.
    _hero = HeroDataSet::getHero(_heroId);
    int level = _hero ? _hero->reveal_level : before;
    bool success = before < level;
    ShowResult(success, before);
    // Only a failure with stars left and a level below 100 goes on: 40 to 40 with three stars
    // waits and tries again, 40 to 43 stops.
    if (success || power_star() < 1 || level == kMaxRevealLevel) {
        StopAuto();
        return;
    }
    // The wait runs on the game's root, so that it does not depend on the popup's own object.
    if (auto* root = startup::GameMain::instance)
        root->startRoutine(WaitAndGoOn());
    else
        StopAuto();
}

engine::Routine PopupRevealResult::WaitAndGoOn() {
    // Taken before the wait because the popup may be destroyed during it; after the co_await,
    // members are reached only through the resolved pointer.
    auto self = handle<PopupRevealResult>();
    co_await foundation::GameTimeManager::WaitForSeconds(0.5f);
    auto* popup = self.tryGet();
    if (!popup) co_return;
    // The player may have stopped during the pause, in which case no further attempt is sent.
    if (popup->_isAutoUpgrade)
        popup->StartAuto();
    else
        popup->_autoBtnUiTypeSetting->active(0);
}

void PopupRevealResult::onBack() {
    // Closing is refused while attempts run, by the dim as well, since its tap comes through here;
    // the player has to stop them first.
    if (_isAutoUpgrade) return;
    UIBase::onBack();
}

// The reveal toast.

ParamRef PopupToastInfoReveal::MakeParam(int heroId, bool isCollection, bool isAwaken) {
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    p->set("is_collection", isCollection);
    p->set("is_awaken", isAwaken);
    return p;
}

void PopupToastInfoReveal::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoReveal::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int heroId = param ? param->get<int>("hero_id") : 0;
    // The awaken flag counts only for a collection hero. Without parameters the toast takes the
    // owned path with hero id 0.
    if (param && param->get<bool>("is_collection"))
        _slotReveal->BuildCollection(heroId, param->get<bool>("is_awaken"));
    else
        _slotReveal->Build(heroId, true);
}

}  // namespace features
