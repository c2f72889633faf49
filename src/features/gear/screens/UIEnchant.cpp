/*
 * Runs the enchant tab, where mana buys levels for four roles by tap, by hold or automatically.
 * UIEnchant sets up one slot per role, redraws the slots on messages and drives the automatic
 * switch. A press goes through SlotEnchant::OnClickLevelUpBtn to EnchantLogic::levelUp, whose
 * callback returns through AfterLevelUp to LevelUp; an automatic purchase arrives as an
 * EnchantAuto message and joins at LevelUp. Gain texts circulate between a waiting and an active
 * queue. A slot needs OnCreate before Build, and what onActivate and AfterActivate start,
 * onDeactivate ends.
 */
#include "features/gear/screens/UIEnchant.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/layout/RectTransform.h"
#include "engine/scene/Time.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/gear/logic/EnchantLogic.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::Role;

namespace {
BBNumber mana() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->mana() : BBNumber::Zero;
}

/// Sparks that burst once from their object when it plays; `big` for the fiftieth level's larger burst.
engine::ParticleSystem& sparksOn(engine::GameObject& obj, bool big) {
    auto& sparks = obj.getOrAddComponent<engine::ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.loop = false;
    sparks.duration = 0.2f;
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, big ? 28 : 10}};
    sparks.startLifetime = {0.4f, big ? 1.0f : 0.7f};
    sparks.startSpeed = {40, big ? 160.0f : 90.0f};
    sparks.startSize = {5, big ? 12.0f : 8.0f};
    sparks.startColor = engine::Color::hex(big ? 0xffa62b : 0x6fe39a);
    sparks.colorTo = {1, 1, 1, 0};
    sparks.coneAngle = 180;
    sparks.maxParticles = 40;
    sparks.raycastTarget = false;
    return sparks;
}

/// The gain of the level before `level`, as the purchase texts show it.
std::string gainText(int level) { return "+" + EnchantLogic::IncrementPercent(level - 1).toSimpleString(2, 2) + "%"; }
}  // namespace

void EnchantSlotTextObj::onCreate(std::function<void()> cb) {
    _cb = std::move(cb);
    _canvasGroup = &gameObject().getOrAddComponent<engine::CanvasGroup>();
    // Alpha rather than deactivation keeps the text unseen until its first play. Raycasts pass
    // through it so that a text rising from the button does not take the presses meant for the
    // button.
    _canvasGroup->alpha = 0;
    _canvasGroup->blocksRaycasts = false;
    _sparks = &sparksOn(*_particleFx, false);
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) _origin = rect->anchoredPosition();
}

void EnchantSlotTextObj::onActivate(const std::string& text) {
    _canvasGroup->alpha = 1;
    _levelUpText->setText(text);
    gameObject().setActive(true);
}

void EnchantSlotTextObj::PlaySlotText(const std::string& text, float fontSize) {
    gameObject().setActive(true);
    _canvasGroup->alpha = 1;
    _sparks->play();
    _levelUpText->setText(text);
    if (fontSize != 0) _levelUpText->setFontSize(fontSize);
    // An earlier rise may still be running, so it is stopped before the rewind; otherwise two
    // routines would both move the text through setRise.
    if (_tweenAnim.valid()) _tweenAnim.stop();
    setRise(0);
    _tweenAnim = startRoutine(TweenAnim());
}

// Ends a rise both when TweenAnim has run out and when LevelUp cuts the oldest text short. The
// callback comes last because it returns the text to the waiting queue, from where LevelUp may
// play it again at once.
void EnchantSlotTextObj::HideSlot() {
    _canvasGroup->alpha = 0;
    _sparks->stop(true, true);
    if (_tweenAnim.valid() && !_tweenAnim.done()) _tweenAnim.stop();
    _tweenAnim = {};
    setRise(0);
    if (_cb) _cb();
}

engine::Routine EnchantSlotTextObj::TweenAnim() {
    for (float elapsed = 0; elapsed < RISE_SECONDS;) {
        co_await engine::nextFrame();
        elapsed += engine::Time::deltaTime;
        float t = std::min(1.0f, elapsed / RISE_SECONDS);
        // Cubic ease-out: at 0.4 s t is 0.5 and the rise is 1 - 0.125 = 0.875, so the text is
        // already 49 of its 56 units up. setRise fades by this eased value, which gives an alpha
        // of 0.25 at that moment.
        setRise(1 - (1 - t) * (1 - t) * (1 - t));
    }
    // The handle is emptied before HideSlot, which would otherwise find this routine still running
    // and stop it from within itself.
    _tweenAnim = {};
    HideSlot();
}

void EnchantSlotTextObj::setRise(float t) {
    if (auto* rect = gameObject().getComponent<engine::RectTransform>())
        rect->setAnchoredPosition({_origin.x, _origin.y + RISE_UNITS * t});
    // Full for the first half of the rise, then fading out.
    _canvasGroup->alpha = t < 0.5f ? 1.0f : 2.0f * (1.0f - t);
}

void SlotEnchant::OnCreate(UIEnchant& screen, Role role) {
    _uiEnchant = &screen;
    _role = role;
    _levelUpListener = &_levelUpBtnUtil->gameObject().getOrAddComponent<DownListener>();
    _levelUpListener->init(
        DownListener::WAIT_DELAY, DownListener::ACTIVE_DELAY, [this] { OnClickLevelUpBtn(); },
        [this] { OnUpLevelUpBtn(); });
    _nameText->setText(EnchantLogic::getEnchantTitle(role));
    if (auto* l = faceLabel(_levelUpBtnUtil->gameObject(), "_costText")) _costText = l->handle<engine::Label>();
    _levelUpFxObj->setActive(false);
    _level100UpFxObj->setActive(false);
    _levelUpSparks = &sparksOn(*_levelUpFx, false);
    _level100UpSparks = &sparksOn(*_level100UpFx, true);
    _levelUpText = _levelUpTextObj.get();
    _level100UpTextObj->setActive(false);
    // The layout's gain texts all start waiting.
    _waitQueue.clear();
    _activeQueue.clear();
    for (auto* text : _slotTextList.all()) {
        text->onCreate([this] { LevelUpEffObjCompleteCb(); });
        _waitQueue.push_back(text);
    }
}

void SlotEnchant::Build() {
    BuildInfo();
    BuildCanLevelUp();
    BuildButton();
}

void SlotEnchant::BuildInfo() {
    int level = EnchantLogic::getEnchantLevel(_role);
    _levelText->setText(Locale::getValue("COMMON.LEVEL", foundation::ZUtil::commaNotation(level)));
    if (auto* l = _costText.tryGet())
        l->setText(ResultItemUtil::getAmountStr(ResultItemTarget::Mana, EnchantLogic::getLevelUpCost(_role), true));
    _rateText->setText(EnchantLogic::getEnchantStatStr(_role));
    _plusRateText->setText("<color=#CD8527>(+" + EnchantLogic::IncrementPercent(level).toSimpleString(2, 2) +
                           "%)</color> ");
    _level100TypeSetting->active(level % 50 == 0 ? 1 : 0);
}

// Judges by the price of a single level, even while a hold is buying five; mana exactly equal to
// the price is enough.
void SlotEnchant::BuildCanLevelUp() {
    bool can = mana() >= EnchantLogic::getLevelUpCost(_role);
    _levelUpBtnUtil->EnableSettingActive(can);
    _levelUpBtnUtil->SetLackResourceColor(!can);
}

void SlotEnchant::BuildButton() {
    // A fiftieth level arms its press; any other level leaves the press as it stands (a press clears it).
    if (EnchantLogic::getEnchantLevel(_role) % 50 == 0) isPromote = true;
    lvlUpAmount = 1;
}

void SlotEnchant::OnClickLevelUpBtn() {
    _levelUpListener->setActiveDelay(LEVEL_UP_SPEED_FIRST);
    if (!_amountRoutine.valid() || _amountRoutine.done()) _amountRoutine = startRoutine(UpdateLevelAmount());
    if (mana() < EnchantLogic::getAnyLevelUpCost(_role, lvlUpAmount)) {
        UIManager::playToast(Locale::get("ENCHANT.NOMANA"));
        _levelUpListener->stop();
        // The release handler puts the amount back to 1 and ends the routine. The mana check
        // covers a whole step, so a step of five can fail while one level is still affordable;
        // BuildCanLevelUp then leaves the button enabled.
        OnUpLevelUpBtn();
        BuildCanLevelUp();
        return;
    }
    int level = EnchantLogic::getEnchantLevel(_role);
    // Buying from 49 to 50 leaves isPromote false, so the next press at 50 only sets it and
    // returns, and the press after that buys 51. If Build ran at level 50, BuildButton has already
    // set the flag and the first press buys.
    if (level % 50 == 0) {
        // One press is spent at each fiftieth level, which shows the level's promotion look.
        if (!isPromote) {
            isPromote = true;
            return;
        }
        isPromote = false;
    } else {
        isPromote = false;
    }
    EnchantLogic::levelUp(_role, lvlUpAmount, [this] { AfterLevelUp(); });
    // Leads to SlotClickCb, which turns the automatic switch off. Presses that returned above, for
    // want of mana or for the promotion, do not get here and leave the switch alone.
    MM::pub(MMKey::EnchantSlotClick);
}

engine::Routine SlotEnchant::UpdateLevelAmount() {
    co_await engine::seconds(LEVEL_UP_ADD_SPEED_DELAY);
    while (true) {
        // Steps of five begin on a multiple of 5 so that they land on the fiftieth levels: held
        // from 12, single levels go on to 15, then come 20, 25 and so on up to 50. Steps of five
        // from 48 would jump to 53 and pass over 50.
        if (EnchantLogic::getEnchantLevel(_role) % 5 == 0) {
            lvlUpAmount = 5;
            co_return;
        }
        co_await engine::seconds(0.1f);
    }
}

void SlotEnchant::OnUpLevelUpBtn() {
    // Without this stop a routine still waiting would raise the amount to 5 after the button was
    // let go, and the next tap would buy five.
    if (_amountRoutine.valid()) _amountRoutine.stop();
    _amountRoutine = {};
    lvlUpAmount = 1;
}

void SlotEnchant::AfterLevelUp() {
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect,
                                            foundation::SoundName::EFFECT_ENCHANT_LEVEL_UP);
    LevelUp();
}

void SlotEnchant::LevelUp() {
    BuildInfo();
    // The figures above are refreshed in any case; just the effects are left out while the
    // screen's sequence plays.
    if (_uiEnchant && _uiEnchant->SlotSequentialPlay().isPlaying) return;
    int level = EnchantLogic::getEnchantLevel(_role);
    _levelUpTextObj->gameObject().setActive(false);
    // The purchase is already made, so level is the new one and gainText steps back by one: going
    // from 12 to 13 shows IncrementPercent(12), the figure _plusRateText carried before the
    // purchase.
    _levelUpText->setText(gainText(level));
    _levelUpTextObj->gameObject().setActive(true);
    // Each purchase also sends a gain text rising; when all are in the air the oldest starts again.
    if (_waitQueue.empty() && !_activeQueue.empty()) _activeQueue.front()->HideSlot();
    if (!_waitQueue.empty()) {
        auto* text = _waitQueue.front();
        _waitQueue.pop_front();
        _activeQueue.push_back(text);
        text->PlaySlotText(gainText(level), 0);
    }
    // The larger effect marks leaving a fiftieth level: 50 to 51 leaves a remainder of 1, and a
    // step of five from 50 to 55 leaves 5. A single step from 54 to 55 also leaves 5, hence the
    // check of the amount.
    bool big = level % 50 == 1 || (lvlUpAmount == 5 && level % 50 == 5);
    auto& fx = big ? *_level100UpFxObj : *_levelUpFxObj;
    fx.setActive(false);
    fx.setActive(true);
    (big ? _level100UpSparks : _levelUpSparks)->play();
}

// Moves the front of the queue, not a text named by the caller. The two agree because texts are
// queued in the order they start and share one RISE_SECONDS, so the oldest ends first; LevelUp
// cuts short the front one as well.
void SlotEnchant::LevelUpEffObjCompleteCb() {
    if (_activeQueue.empty()) return;
    auto* text = _activeQueue.front();
    _activeQueue.pop_front();
    _waitQueue.push_back(text);
}

void SlotEnchant::AfterAutoLevelUp(const BBNumber& before) {
    _beforeValue = before;
    LevelUp();
}

void SlotEnchant::OnClickTutorialLevelUpBtn() {
    _beforeValue = EnchantLogic::GetEnchantStat(_role);
    // Goes straight to the purchase, without the mana check, the promotion press or the
    // EnchantSlotClick message of OnClickLevelUpBtn.
    EnchantLogic::levelUp(_role, 1, [this] { AfterLevelUp(); });
}

void UIEnchant::onCreate() {
    UIBase::onCreate();
    _tankerSlot->OnCreate(*this, Role::Tanker);
    _meleeDealerSlot->OnCreate(*this, Role::MeleeDealer);
    _rangeDealerSlot->OnCreate(*this, Role::RangeDealer);
    _supporterSlot->OnCreate(*this, Role::Supporter);
    _autoLevelUpToggle->onValueChanged.add(*this, [this](bool on) { OnChangeAutoLevelUpToggle(on); });
    _infoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::EnchantInfo); });
}

SlotEnchant* UIEnchant::slotOf(Role role) {
    switch (role) {
        case Role::Tanker:
            return _tankerSlot.get();
        case Role::MeleeDealer:
            return _meleeDealerSlot.get();
        case Role::RangeDealer:
            return _rangeDealerSlot.get();
        case Role::Supporter:
            return _supporterSlot.get();
        default:
            return nullptr;
    }
}

void UIEnchant::onActivate(const ParamRef& param) {
    platform::PluginManager::LogEvent("log_ui_open_enchant");
    UIBase::onActivate(param);
    BuildManaEarn();
    BuildSlots();
    BuildAutoEnchantBtn();
    MM::sub(MMKey::ChangeMana, this, &UIEnchant::UpdateCanLevelUp);
    MM::sub(MMKey::AfterReturnBase, this, &UIEnchant::AfterReturnBase);
    MM::sub(MMKey::EnchantAuto, this, &UIEnchant::AutoEnchantCb);
    MM::sub(MMKey::EnchantSlotClick, this, &UIEnchant::SlotClickCb);
    MM::sub(MMKey::StageBossFinish, this, &UIEnchant::BuildManaEarn);
    // The automatic purchase opens with a guide step that is claimed while this tab is open: its padlock comes off
    // at once, or the switch would turn on and spend under a cover that says it is still closed.
    MM::sub(MMKey::TutorialUpdate, this, &UIEnchant::BuildAutoEnchantBtn);
    foundation::LoadingManager::endLoading(foundation::LoadingType::Below, [] {
        foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    });
}

void UIEnchant::AfterActivate() {
    UIBase::AfterActivate();
    // The routine is started on UIMain and not on this screen, so onDeactivate has to stop it.
    // Without a UIMain the progress bar is not driven.
    if (auto* root = startup::UIMain::instance) _manaRoutine = root->startRoutine(ManaTimeEnumerator());
    bool on = EnchantLogic::isAutoLevelUp();
    // EnchantLogic holds the state and the switch follows it. A changed value reaches the handler
    // through setOn; when the switch already agrees, the handler is called by hand so that it runs
    // on this path too.
    if (_autoLevelUpToggle->isOn() == on)
        OnChangeAutoLevelUpToggle(on);
    else
        _autoLevelUpToggle->setOn(on);
}

void UIEnchant::onDeactivate() {
    MM::unsub(MMKey::ChangeMana, this, &UIEnchant::UpdateCanLevelUp);
    MM::unsub(MMKey::AfterReturnBase, this, &UIEnchant::AfterReturnBase);
    MM::unsub(MMKey::EnchantAuto, this, &UIEnchant::AutoEnchantCb);
    MM::unsub(MMKey::EnchantSlotClick, this, &UIEnchant::SlotClickCb);
    MM::unsub(MMKey::StageBossFinish, this, &UIEnchant::BuildManaEarn);
    MM::unsub(MMKey::TutorialUpdate, this, &UIEnchant::BuildAutoEnchantBtn);
    if (_manaRoutine.valid()) _manaRoutine.stop();
    _manaRoutine = {};
    UIBase::onDeactivate();
}

void UIEnchant::BuildManaEarn() {
    auto engine = EngineDataSet::playerEngine();
    auto consts = EngineDataSet::ConstModel();
    if (!engine || !consts) {
        _createManaText->setText("");
        return;
    }
    BBNumber amount = EngineDataSet::CreateManaAmount(engine->grade, engine->TotalReinforce);
    _createManaText->setText("<sprite name=icon_resultitem_1_s> " +
                             fmt::format("{0}/{1}s",
                                         ResultItemUtil::getAmountStr(ResultItemTarget::Mana, amount, false),
                                         consts->get_mana_time));
}

engine::Routine UIEnchant::ManaTimeEnumerator() {
    while (true) {
        co_await engine::seconds(0.05f);
        auto consts = EngineDataSet::ConstModel();
        if (consts && consts->get_mana_time > 0)
            _getManaTimeSlider->setProgress(EngineLogic::AddManaTime, static_cast<float>(consts->get_mana_time));
    }
}

void UIEnchant::BuildSlots() {
    for (auto role : EnchantLogic::ENCHANT_TYPE_LIST)
        if (auto* s = slotOf(role)) s->Build();
}

void UIEnchant::BuildAutoEnchantBtn() {
    _autoLevelUpLockObj->setActive(!ContentsDataSet::IsContentsUnlock(ContentsType::AutoEnchant));
}

void UIEnchant::UpdateCanLevelUp() {
    for (auto role : EnchantLogic::ENCHANT_TYPE_LIST)
        if (auto* s = slotOf(role)) s->BuildCanLevelUp();
}

void UIEnchant::AfterReturnBase() { BuildSlots(); }

void UIEnchant::AutoEnchantCb(const MM::Args& args) {
    if (args.size() < 2) return;
    // The pointer form of any_cast gives null instead of throwing when the type differs, so a
    // message with other contents is dropped. The match is exact: a role sent as an int would be
    // ignored.
    auto* role = std::any_cast<Role>(&args[0]);
    auto* before = std::any_cast<BBNumber>(&args[1]);
    if (!role || !before) return;
    if (auto* s = slotOf(*role)) s->AfterAutoLevelUp(*before);
}

void UIEnchant::SlotClickCb() { _autoLevelUpToggle->setOn(false); }

void UIEnchant::OnChangeAutoLevelUpToggle(bool isOn) {
    if (isOn && !ContentsDataSet::IsContentsUnlock(ContentsType::AutoEnchant)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::AutoEnchant));
        // Setting the switch back brings this handler in again with false, which reaches
        // autoLevelUp(false); the return keeps the outer call from turning the purchase on.
        _autoLevelUpToggle->setOn(false);
        return;
    }
    EnchantLogic::autoLevelUp(isOn);
}

void PopupEnchantBubble::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupEnchantBubble::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _tankerText->setText(Locale::get("CONTENTS.ENCHANT_DESC"));
}

}  // namespace features
