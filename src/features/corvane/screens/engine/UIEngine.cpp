/*
 * Draws the mana engine screen and its info popup from the player's engine data, and turns taps on
 * the up button into a reinforce, an upgrade or a pass to the next grade. BuildUp redraws the
 * whole screen, while BuildButton redoes the part that depends on the player's metal. Both share
 * canGradePass: BuildButton sets it, and BuildAmounts and the click handler read it to pick the
 * price and the request. A confirmed step comes back through StepFeedback, which rebuilds and
 * plays the effect. Message subscriptions and the bar routine last from activation to
 * onDeactivate.
 */
#include "features/corvane/screens/engine/UIEngine.h"

#include "engine/layout/RectTransform.h"

#include "engine/layout/Layouts.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

// Switching the object off first gives it a fresh activation; setActive(true) alone would change
// nothing on an effect that is still showing from the previous step.
void UIEngineReinforceObj::PlayEffect() {
    _effectObj->setActive(false);
    _effectObj->setActive(true);
}

namespace {
// Counts as zero while there is no player resource, so the price checks below treat the player as
// having no metal.
BBNumber engineMetal() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->Metal() : BBNumber::Zero;
}
}  // namespace

void UIEngine::onCreate() {
    UIBase::onCreate();
    _infoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::EngineInfo); });
    // The ship's components open with their own tab's content; until then the button says what opens them.
    _componentBtn->onClick.add(*this, [] {
        if (!ContentsDataSet::IsContentsUnlock(ContentsType::ComponentTab)) {
            UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::ComponentTab));
            return;
        }
        UIManager::show(UI::Type::CorvaneComponent);
    });
    _upBtn->onClick.add(*this, [this] { OnClickUpBtn(); });
    _autoToggle->onValueChanged.add(*this, [this](bool on) { OnChangeAutoToggle(on); });
    // The first marker is the template of the others and stands in the row like them; ten more wait in the pool.
    engine::Layouts::placeAsRow(_reinforceTemplate->gameObject());
    _reinforceTemplate->gameObject().setActive(true);
    // The template starts in the list of shown markers, not in the pool, so the first BuildUp
    // hands it back behind the ten clones and it is reused like them.
    _reinforceObjList = {_reinforceTemplate.get()};
    for (int i = 0; i < 10; ++i)
        if (auto* obj = engine::Layouts::clone(_reinforceTemplate->gameObject(), _reinforceParent.get()))
            if (auto* m = obj->getComponent<UIEngineReinforceObj>()) {
                // A clone of the active template starts active too, so it is hidden until
                // takeMarker hands it out.
                obj->setActive(false);
                _reinforceObjPool.push_back(m);
            }
    _reinforceEffect->setActive(false);
    _upgradeEffect->setActive(false);
    _manaEffect->setActive(false);
}

void UIEngine::onActivate(const ParamRef& param) {
    platform::PluginManager::LogEvent("log_ui_open_engine");
    UIBase::onActivate(param);
    _reinforceEffect->setActive(false);
    _upgradeEffect->setActive(false);
    _manaEffect->setActive(false);
    BuildUp(false);
    // Each subscription here has its matching unsub in onDeactivate; add or remove them in pairs,
    // or a closed screen keeps receiving messages.
    MM::sub(MMKey::ChangeMetal, this, &UIEngine::OnChangeMetal);
    MM::sub(MMKey::EngineWork, this, &UIEngine::OnEngineWork);
    MM::sub(MMKey::DailyTimerComplete, this, &UIEngine::OnDailyTimer);
    MM::sub(MMKey::AutoReinforce, this, &UIEngine::OnAutoReinforce);
    // A content that opens while the screen is open takes its padlock off at once.
    MM::sub(MMKey::TutorialUpdate, this, &UIEngine::BuildLocks);
    // The Transparent loading is ended from the callback of the Below one, so the two end in that
    // order.
    foundation::LoadingManager::endLoading(foundation::LoadingType::Below, [] {
        foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    });
}

void UIEngine::AfterActivate() {
    UIBase::AfterActivate();
    // The routine is started on UIMain, not on this screen, so closing the screen has to stop it
    // explicitly through _barRoutine.
    if (startup::UIMain::instance) _barRoutine = startup::UIMain::instance->startRoutine(BarRoutine());
    bool stored = EngineLogic::isAutoLevelUp();
    bool unlocked = ContentsDataSet::IsContentsUnlock(ContentsType::AutoReinforce);
    // The switch must end up showing the stored mode, and the mode must be applied once. When the
    // two already agree, setOn would change nothing, so the handler is called directly; otherwise
    // setOn reaches it through onValueChanged. With the content locked, a switch still on is
    // turned off, which also stores the mode off.
    if (unlocked) {
        if (_autoToggle->isOn() == stored)
            OnChangeAutoToggle(stored);
        else
            _autoToggle->setOn(stored);
    } else if (_autoToggle->isOn()) {
        _autoToggle->setOn(false);
    }
}

void UIEngine::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangeMetal, this, &UIEngine::OnChangeMetal);
    MM::unsub(MMKey::EngineWork, this, &UIEngine::OnEngineWork);
    MM::unsub(MMKey::DailyTimerComplete, this, &UIEngine::OnDailyTimer);
    MM::unsub(MMKey::AutoReinforce, this, &UIEngine::OnAutoReinforce);
    MM::unsub(MMKey::TutorialUpdate, this, &UIEngine::BuildLocks);
    if (_barRoutine.valid()) _barRoutine.stop();
    _barRoutine = {};
}

// Refreshes the bar about twenty times a second until onDeactivate stops it, since the loop has no
// end of its own. The value is the elapsed share of the production period: 3 seconds out of 10
// give 0.3. A missing model or a zero period gives an empty bar instead of a division by zero.
engine::Routine UIEngine::BarRoutine() {
    auto constModel = EngineDataSet::ConstModel();
    while (true) {
        co_await engine::seconds(0.05f);
        float period = constModel ? static_cast<float>(constModel->get_mana_time) : 0.0f;
        _manaSlider->setValue(period > 0 ? EngineLogic::AddManaTime / period : 0.0f);
    }
}

void UIEngine::BuildLocks() {
    _autoLock->setActive(!ContentsDataSet::IsContentsUnlock(ContentsType::AutoReinforce));
    _componentLock->setActive(!ContentsDataSet::IsContentsUnlock(ContentsType::ComponentTab));
}

// The cost depends on canGradePass, so that flag has to be current before this runs. Without an
// engine both amounts keep their former values.
void UIEngine::BuildAmounts() {
    auto e = EngineDataSet::playerEngine();
    if (!e) return;
    _createManaAmount = EngineDataSet::CreateManaAmount(e->grade, e->TotalReinforce);
    _upCost = canGradePass ? EngineDataSet::GetUpGradePrice(*e) : EngineDataSet::GetUpPrice(*e);
}

// Rebuilds every text, padlock, button and marker from the engine data, and does nothing while
// there is no engine. With withEffect, the marker of the step just taken also plays its effect.
void UIEngine::BuildUp(bool withEffect) {
    auto e = EngineDataSet::playerEngine();
    if (!e) return;
    BuildAmounts();
    _levelText->setText(EngineDataSet::GetGradeStr(e->grade));
    auto constModel = EngineDataSet::ConstModel();
    // The production is rounded down before it is formatted, so 12.7 is passed on as 12.
    _manaText->setText("<sprite name=icon_resultitem_1_s> " +
                       fmt::format("{}/{}s",
                                   ResultItemUtil::getAmountStr(T::Mana, BBNumber::Floor(_createManaAmount), false),
                                   constModel ? constModel->get_mana_time : 0));
    int count = e->Model ? e->Model->reinforce_count : 0;
    _reinforceText->setText(EngineDataSet::IsMaxGrade(e->grade) ? std::string("MAX")
                                                                : EngineDataSet::GetLevelStr(e->reinforce) + "/" +
                                                                      foundation::ZUtil::commaNotation(count));
    BuildLocks();
    // This may change canGradePass, and it then works the amounts out again, so the cost on the
    // button never rests on the flag that the first BuildAmounts saw.
    BuildButton();
    // The markers of the grade: taken back, then one a reinforce step, the steps taken filled.
    for (auto* m : _reinforceObjList) {
        m->gameObject().setActive(false);
        _reinforceObjPool.push_back(m);
    }
    _reinforceObjList.clear();
    for (int i = 0; i < count; ++i) {
        auto* m = takeMarker();
        // With no marker to be had, the row stays shorter than the step count, which is why the
        // effect below checks the list's real size.
        if (!m) break;
        m->SetFill(i < e->reinforce);
        _reinforceObjList.push_back(m);
    }
    // Steps count from 1 and markers from 0: with reinforce at 3, the marker at index 2 plays. At
    // 0, as when a grade has no step taken yet, no marker plays.
    if (withEffect && e->reinforce >= 1 && e->reinforce <= static_cast<int>(_reinforceObjList.size()))
        _reinforceObjList[static_cast<size_t>(e->reinforce - 1)]->PlayEffect();
}

// Takes the marker that has waited longest in the pool, or clones the template when the pool is
// empty. A grade of 12 steps uses the ten clones and the template, then makes one more, which
// joins the pool at the next BuildUp. Returns null if no marker could be made.
UIEngineReinforceObj* UIEngine::takeMarker() {
    UIEngineReinforceObj* m = nullptr;
    if (!_reinforceObjPool.empty()) {
        m = _reinforceObjPool.front();
        _reinforceObjPool.erase(_reinforceObjPool.begin());
    } else if (auto* obj = engine::Layouts::clone(_reinforceTemplate->gameObject(), _reinforceParent.get())) {
        m = obj->getComponent<UIEngineReinforceObj>();
    }
    if (m) {
        // Pooled markers keep their old place among the siblings; moving each one to the end makes
        // the row follow the order in which they are taken, so the filled ones come first.
        m->gameObject().setAsLastSibling();
        m->gameObject().setActive(true);
    }
    return m;
}

// Also runs alone on every metal change, since more or less metal can switch the button between a
// single step and a grade pass, and with it the price.
void UIEngine::BuildButton() {
    auto e = EngineDataSet::playerEngine();
    if (!e) return;
    BBNumber m = engineMetal();
    // The metal must exceed the pass price: with a price of 500, 501 offers the pass and 500 still
    // offers the single step. The flag is set before BuildAmounts because that call chooses
    // _upCost by it.
    canGradePass = m > EngineDataSet::GetUpGradePrice(*e);
    BuildAmounts();
    _upBtn->setCost(ResultItemUtil::getAmountStr(T::Metal, _upCost, true));
    _upBtn->setLack(m < _upCost);
    bool upgrade = e->upgradeNext() || canGradePass;
    _upBtn->setText(Locale::get(upgrade ? "ENGINE.UPGRADE" : "ENGINE.REINFORCE"));
    _upBtn->setUsableLook(m >= _upCost);
    (upgrade ? _upgradeState : _reinforceState)->setText(Locale::get(upgrade ? "ENGINE.UPGRADE" : "ENGINE.REINFORCE"));
}

// Checks run from the cheapest refusal to the request: no engine or a request already out, the
// highest grade, then too little metal. The price is worked out anew from the current engine,
// using the canGradePass that the last BuildButton left.
void UIEngine::OnClickUpBtn() {
    // A tap always ends the automatic mode.
    if (_autoToggle->isOn()) _autoToggle->setOn(false);
    auto e = EngineDataSet::playerEngine();
    if (!e || EngineLogic::IsRequesting) return;
    if (EngineDataSet::IsMaxGrade(e->grade)) {
        UIManager::playToast(Locale::get("SERVER_max_level"));
        return;
    }
    BBNumber price = canGradePass ? EngineDataSet::GetUpGradePrice(*e) : EngineDataSet::GetUpPrice(*e);
    if (engineMetal() < price) {
        UIManager::playToast(Locale::get("SERVER_lack_metal"));
        return;
    }
    // A pass goes first because it covers the remaining steps at once. Otherwise the grade's steps
    // are reinforced until its reinforce_count is reached, and then it is upgraded; an engine
    // without a model is sent as a reinforce.
    if (canGradePass)
        EngineLogic::PassUpgrade(e->grade, e->reinforce, [this] { StepFeedback(false); });
    else if (!e->Model || e->reinforce < e->Model->reinforce_count)
        EngineLogic::Reinforce(e->grade, e->reinforce, [this] { StepFeedback(true); });
    else
        EngineLogic::Upgrade(e->grade, e->reinforce, [this] { StepFeedback(false); });
}

void UIEngine::StepFeedback(bool reinforce) {
    // A step's reply can land after the screen has closed (the player left it while the request was out); a closed
    // screen's widgets and sounds are left alone, and it builds itself afresh when it opens again.
    if (!isActive) return;
    BuildUp(true);
    // Both effects go off first, so the other kind's effect does not linger and the same kind
    // starts again on repeated steps.
    _reinforceEffect->setActive(false);
    _upgradeEffect->setActive(false);
    (reinforce ? _reinforceEffect : _upgradeEffect)->setActive(true);
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect,
                                            reinforce ? "effect_engine_reinforce" : "effect_engine_upgrade");
}

void UIEngine::OnChangeAutoToggle(bool on) {
    if (on && !ContentsDataSet::IsContentsUnlock(ContentsType::AutoReinforce)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::AutoReinforce));
        // Put back off through this same handler, which stores the mode off.
        _autoToggle->setOn(false);
        return;
    }
    EngineLogic::autoLevelUp(on);
}

void UIEngine::OnEngineWork() {
    _manaEffect->setActive(false);
    _manaEffect->setActive(true);
}

// The page is asked for without a reply handler, so this call redraws nothing itself.
void UIEngine::OnDailyTimer() { EngineLogic::Page(nullptr); }

void UIEngine::OnAutoReinforce(const MM::Args& args) {
    // The pointer form of any_cast gives null for another type where the plain form would throw,
    // so it is tested first. A missing or non-bool argument counts as false and gets the upgrade
    // feedback.
    bool reinforce = !args.empty() && std::any_cast<bool>(&args[0]) && std::any_cast<bool>(args[0]);
    StepFeedback(reinforce);
}

void PopupEngineInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupEngineInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto e = EngineDataSet::playerEngine();
    // Without an engine the popup describes grade 1 and shows a production of zero.
    int grade = e ? e->grade : 1;
    _nameText->setText(EngineDataSet::GetName(grade));
    _gradeText->setText(EngineDataSet::GetGradeStr(grade));
    _descText->setText(EngineDataSet::GetDesc(grade));
    _statTitle->setText(Locale::get("ENGINE.DETAIL_MANA_EARN"));
    BBNumber amount = e ? EngineDataSet::CreateManaAmount(e->grade, e->TotalReinforce) : BBNumber::Zero;
    _statValue->setText(ResultItemUtil::getAmountStr(T::Mana, BBNumber::Floor(amount), false));
}

}  // namespace features
