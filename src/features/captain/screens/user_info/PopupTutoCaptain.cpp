/*
 * Leads a new player through the identity card: look, name, then a stamp. Three flags hold the
 * step, buildInfo draws the card from them, and the click handlers use them to refuse taps out of
 * turn. The card moves on when the look and name messages arrive, not when the popups are opened.
 * Confirming plays the stamp, whose completion starts a short wait before the end is announced and
 * the card hidden.
 */
#include "features/captain/screens/user_info/PopupTutoCaptain.h"

#include "engine/animation/Tween.h"
#include "engine/scene/GameObject.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupCustomize.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::SoundClickType;
using foundation::SoundManager;

void PopupTutoCaptain::onCreate() {
    UIBase::onCreate();
    // The stamp: one animation made with the card and kept still; each confirmation plays it again from its start.
    _stampTween = engine::tween::scaleTo(*_finishCustom, {1, 1, 1}, 0.35f);
    // OutBack runs a little past the target before settling, which gives the stamp its bounce.
    _stampTween->easing = engine::Ease::OutBack;
    _stampTween->pause();
    _stampTween->onComplete.add(*this, [this] { finishTweenAnim(); });
    _customBtn->onClick.add(*this, [this] { onClickCustom(); });
    _changeNameBtn->onClick.add(*this, [this] { onClickChangeName(); });
    _confirmBtn->onClick.add(*this, [this] { onClickConfirmBtn(); });
    _optionBtn->onClick.add(*this, [this] { onClickOptionBtn(); });
}

void PopupTutoCaptain::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The steps start over on each activation, and must be reset before build, which draws from
    // them.
    isFirstCustom = true;
    isFirstName = true;
    isFinish = false;
    _finished = false;
    _finishCustom->setActive(false);
    _uiShiny->setActive(true);
    build();
    MM::sub(MMKey::captain_custom_change, this, &PopupTutoCaptain::afterChangeCustom);
    MM::sub(MMKey::change_name, this, &PopupTutoCaptain::afterChangeName);
}

void PopupTutoCaptain::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::captain_custom_change, this, &PopupTutoCaptain::afterChangeCustom);
    MM::unsub(MMKey::change_name, this, &PopupTutoCaptain::afterChangeName);
}

// At the start only the captain arrow shows; once the look is chosen only the name arrow does;
// once the name is set neither does and the confirm button appears. The name falls back to a
// prompt while it is empty.
void PopupTutoCaptain::buildInfo() {
    bool look = isFirstCustom && !isFinish, name = !isFirstCustom && isFirstName && !isFinish;
    _arrowCaptain->setActive(look);
    _arrowName->setActive(name);
    _emptyCaptain->setActive(isFirstCustom && !isFinish);
    // The exact opposite of the line above, so either the empty frame or the captain is shown.
    _captainObj->setActive(!isFirstCustom || isFinish);
    _confirmBtn->gameObject().setActive(isFinish);
    auto captain = PlayerDataSet::GetPlayerCaptain();
    SDManager::loadCaptainAssetUI(&*_captainSD, captain ? captain->captainView : nullptr, SDManager::ANIM_IDLE, nullptr,
                                  0);
    auto player = PlayerDataSet::getPlayer();
    _nameText->setText(player && !player->name.empty() ? player->name
                                                       : Locale::get("TUTORIAL.IDCARD_NAME", "이름을 입력하세요."));
}

void PopupTutoCaptain::afterChangeCustom() {
    isFirstCustom = false;
    build();
}

// Setting isFinish means the card is ready to confirm, not that it has been stamped; _finished
// records that.
void PopupTutoCaptain::afterChangeName() {
    isFirstName = false;
    isFinish = true;
    build();
}

void PopupTutoCaptain::onClickCustom() {
    // Once the look is confirmed it cannot be opened again from this card, whether the name is
    // still due or already set.
    if (isFinish || (!isFirstCustom && isFirstName)) return;
    SoundManager::playClickSound(SoundClickType::Button);
    UIManager::show(UI::Type::Customize, PopupCustomize::makeParam(true));
}

void PopupTutoCaptain::onClickChangeName() {
    // The name can be entered only after the look and before the card is ready.
    if (isFirstCustom || isFinish) return;
    SoundManager::playClickSound(SoundClickType::Button);
    UIManager::show(UI::Type::UserInfoNameChange, PopupUserInfoNameChange::makeParam(true));
}

void PopupTutoCaptain::onClickConfirmBtn() {
    SoundManager::playClickSound(SoundClickType::Button);
    if (isFinish && !_finished) afterConfirm();
}

void PopupTutoCaptain::afterConfirm() {
    isFinish = true;
    // One stamp a card: a second tap while it settles must not announce the end twice.
    _finished = true;
    _confirmBtn->gameObject().setActive(false);
    _finishCustom->setActive(true);
    // The stamp is enlarged to 2.2 just before the restart; the tween's target is 1, so it shrinks
    // onto the card.
    _finishCustom->setLocalScale({2.2f, 2.2f, 1});
    _stampTween->restart();
    platform::AmbriskManager::TrackingEvent("A0007", true);
    // The account event depends on the build type, while the tracking event above is sent in every
    // build.
    if (foundation::Setting::buildType == foundation::BuildType::ambrisk)
        platform::AmbriskManager::Event(platform::AmbriskManager::EventType::CreateAccount);
}

void PopupTutoCaptain::finishTweenAnim() { startRoutine(waitCorutine()); }

engine::Routine PopupTutoCaptain::waitCorutine() {
    co_await engine::seconds(1);
    endAll();
}

void PopupTutoCaptain::endAll() {
    MM::pub(MMKey::TutorialFinishCustom);
    _uiShiny->setActive(false);
    UIManager::hide(*this);
}

// Unlike the other buttons, this one checks no step, so the options can be opened at any point.
void PopupTutoCaptain::onClickOptionBtn() {
    SoundManager::playClickSound(SoundClickType::Button);
    UIManager::show(UI::Type::OptionPlatformLoadingAccount);
}

}  // namespace features
