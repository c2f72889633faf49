/*
 * Shows how a battle ended on a result popup and, while the auto-continue toggle is on, counts
 * down to going on without a press. onCreate turns the optional layout pieces into handles,
 * onActivate reads the outcome and starts the animation and the countdown, and onDeactivate ends
 * the countdown, puts the panel back at rest and publishes the confirmation. The save key,
 * countdown length, toggle default and final action come from virtual methods of the derived
 * popup. The flag _counting decides who writes the notice label: the countdown routine while it is
 * true, RefreshAutoContinueNoticeText otherwise.
 */
#include "features/battle/screens/UIBattleResultBase.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/Theme.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/SoundManager.h"

namespace features {

using foundation::Locale;

namespace {

/// One colour as the three colour curves of a clip, held from `from` to the clip's end at `length`.
std::string colourCurves(const char* path, engine::Color c, float from, float length) {
    // Every curve ends with a comma, so the caller must put one more curve without a comma after
    // this text, or the clip's array will not close properly.
    std::string out;
    // Two keys of equal value hold a channel flat: 0.5 from 0.2 to 0.75 gives [[0.2, 0.5], [0.75,
    // 0.5]]. Alpha has no curve.
    const std::pair<const char*, float> channels[] = {{"ColorR", c.r}, {"ColorG", c.g}, {"ColorB", c.b}};
    for (auto [property, v] : channels)
        out += fmt::format(R"({{"path": "{}", "property": "{}", "keys": [[{}, {}], [{}, {}]]}},)", path, property, from,
                           v, length, v);
    return out;
}

}  // namespace

// Builds the whole controller as JSON text and parses it on each call, so the theme's colours are
// read at that moment.
std::shared_ptr<const engine::AnimatorController> UIBattleResultBase::ResultController() {
    using engine::Theme;
    // The panel's rim and its title take the outcome's colour, gold for a win and red for a defeat; a win swells
    // the panel once, a defeat shakes it. At rest (0) both have the popup's own colours again.
    constexpr const char* rim = "Panel";
    // The curves name their targets by these paths, so a layout that plays the shared controller
    // needs its objects under the same names.
    constexpr const char* title = "Panel/Inner/Header/Title";
    constexpr const char* inner = "Panel/Inner";
    // Idle has to write every property that the win or the defeat moves: both colours, the
    // rotation and the two scales. One left out would keep its last value when the flag returns to
    // 0.
    std::string idle = colourCurves(rim, Theme::color("raised"), 0, 0.05f) +
                       colourCurves(title, Theme::color("text"), 0, 0.05f) +
                       R"({"path": "Panel/Inner", "property": "RotationZ", "keys": [[0, 0], [0.05, 0]]},
                          {"path": "Panel/Inner", "property": "ScaleX", "keys": [[0, 1], [0.05, 1]]},
                          {"path": "Panel/Inner", "property": "ScaleY", "keys": [[0, 1], [0.05, 1]]})";
    // Both axes share one key list through {1}, so the panel swells evenly: 1 until 0.2 s, 1.05 at
    // 0.38 s, slightly under at 0.56 s and 1 again at 0.75 s.
    std::string win = colourCurves(rim, Theme::color("primary"), 0.2f, 0.75f) +
                      colourCurves(title, Theme::color("primary"), 0.2f, 0.75f) +
                      fmt::format(R"({{"path": "{0}", "property": "ScaleX", "keys": {1}}},
                                     {{"path": "{0}", "property": "ScaleY", "keys": {1}}})",
                                  inner, "[[0, 1], [0.2, 1], [0.38, 1.05], [0.56, 0.99], [0.75, 1]]");
    // The swings shrink from 2.5 to 0.6 and end on 0, so the panel stands straight when the clip
    // is over.
    std::string lose = colourCurves(rim, Theme::color("lack"), 0.2f, 0.75f) +
                       colourCurves(title, Theme::color("lack"), 0.2f, 0.75f) +
                       fmt::format(R"({{"path": "{}", "property": "RotationZ", "keys": {}}})", inner,
                                   "[[0, 0], [0.2, 0], [0.28, -2.5], [0.36, 2.5], [0.44, -1.8], [0.52, 1.2], "
                                   "[0.6, -0.6], [0.75, 0]]");
    // Doubled braces come out of fmt as single JSON braces. The transitions start from any state
    // and match only 1, -1 and 0; no other flag value has a transition.
    return engine::AnimatorController::parse(fmt::format(
        R"({{"parameters": {{"BattleResult_Flag": "Int"}},
  "clips": {{"idle": {{"length": 0.05, "curves": [{}]}}, "win": {{"length": 0.75, "curves": [{}]}},
             "lose": {{"length": 0.75, "curves": [{}]}}}},
  "layers": [{{"name": "result", "default": "idle",
    "states": [{{"name": "idle", "clip": "idle"}}, {{"name": "win", "clip": "win"}}, {{"name": "lose", "clip": "lose"}}],
    "transitions": [{{"from": "any", "to": "win", "conditions": [["BattleResult_Flag", "Equals", 1]]}},
                    {{"from": "any", "to": "lose", "conditions": [["BattleResult_Flag", "Equals", -1]]}},
                    {{"from": "any", "to": "idle", "conditions": [["BattleResult_Flag", "Equals", 0]]}}]}}]}})",
        idle, win, lose));
}

// The leading :: reaches the global function, which this method's own name would otherwise hide.
ParamRef UIBattleResultBase::makeParam(bool isWin) {
    auto p = ::makeParam();
    p->set("is_win", isWin);
    return p;
}

void UIBattleResultBase::onCreate() {
    UIBase::onCreate();
    // A piece that the layout lacks leaves its handle untouched, and the later methods check the
    // handle before they use it.
    if (_autoToggle) _autoContinueTog = _autoToggle->handle<engine::Toggle>();
    if (_autoNotice) _autoContinueNoticeText = _autoNotice->handle<engine::Label>();
    if (_autoGroup) _autoContinueBtns = _autoGroup->handle<engine::CanvasGroup>();
    // A popup whose layout gives no animator of its own plays the shared one on its panel.
    if (!_anim) {
        // An animator that already has a controller keeps it; only one without gets the shared
        // animation.
        auto& animator = gameObject().getOrAddComponent<engine::Animator>();
        if (!animator.controller()) animator.setController(ResultController());
        _anim = animator.handle<engine::Animator>();
    }
    if (_confirmBtn) _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    if (_rewardSlot) _rewardSlot->OnCreate();
    if (_autoContinueTog)
        _autoContinueTog->onValueChanged.add(*this, [this](bool on) { OnAutoContinueTogChanged(on); });
}

void UIBattleResultBase::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The outcome is read before anything that depends on it. Missing parameters count as a
    // defeat.
    _isWin = param ? param->getOr<bool>("is_win", false) : false;
    BuildMvpCaptainSD();
    // The screens activate a popup while it is still hidden, and a hidden object runs no routine: the animation and
    // the countdown run on the UI root, the animation waiting until the popup shows.
    _animRoutine.stop();
    // The stop above ends a routine still waiting from an earlier opening, which would otherwise
    // set the flag as well.
    _animRoutine = uiRoot().startRoutine(PlayAnimEnumerator());
    if (!_isWin) foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_contents_lose");
    InitAutoContinueIfNeeded();
}

void UIBattleResultBase::onDestroy() {
    // Both routines read the popup: they end with it.
    _animRoutine.stop();
    _autoCountdownRoutine.stop();
    UIBase::onDestroy();
}

void UIBattleResultBase::BuildMvpCaptainSD() {
    if (!_mvpSD) return;
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto view = captain ? captain->captainView : nullptr;
    // In the colour variant the captain wears, as its outfit previews show it.
    SDManager::loadCaptainEquippedSkinPreviewUI(&*_mvpSD, view, view ? view->set_skin : 0, SDManager::ANIM_IDLE,
                                                nullptr);
}

// The flag is set after the rebind, so the clip starts on a freshly bound animator.
engine::Routine UIBattleResultBase::PlayAnimEnumerator() {
    co_await engine::until([this] { return gameObject().activeInHierarchy(); });
    if (!_anim) co_return;
    _anim->rebind();
    _anim->setInteger("BattleResult_Flag", _isWin ? 1 : -1);
}

// The countdown stops first, so a popup that is already closing cannot reach
// OnAutoContinueCountdownFinished through it.
void UIBattleResultBase::onDeactivate() {
    StopAutoCountdown();
    UIBase::onDeactivate();
    if (_anim) {
        _anim->setInteger("BattleResult_Flag", 0);
        _anim->rebind();
    }
    // Published on every close, however it came about, and after the popup's own state is back at
    // rest.
    foundation::MM::pub(foundation::MM::Key::BattleResultConfirm);
}

void UIBattleResultBase::PlayAnimationSound(const std::string& clip) {
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, clip);
}

std::string UIBattleResultBase::accountId() {
    auto player = PlayerDataSet::getPlayer();
    return player ? std::to_string(player->id) : std::string();
}

void UIBattleResultBase::InitAutoContinueIfNeeded() {
    std::string key = GetAutoContinueSaveKey();
    if (!_autoContinueTog || key.empty()) return;
    // Setting the toggle silently skips OnAutoContinueTogChanged, so the remembered value is not
    // saved again; the notice and the countdown are therefore started by hand below.
    _autoContinueTog->setOnSilently(foundation::CSave::GetBoolByAccount(key, accountId(), GetAutoContinueDefault()));
    RefreshAutoContinueNoticeText();
    if (_autoContinueTog->isOn()) StartAutoCountdown();
}

void UIBattleResultBase::OnAutoContinueTogChanged(bool isOn) {
    std::string key = GetAutoContinueSaveKey();
    if (!key.empty()) foundation::CSave::SetBoolByAccount(key, accountId(), isOn);
    if (isOn)
        StartAutoCountdown();
    else
        StopAutoCountdown();
    RefreshAutoContinueNoticeText();
}

// Stopping first keeps it to one countdown at a time, and _counting is true before the routine
// starts, so its first text is not overwritten.
void UIBattleResultBase::StartAutoCountdown() {
    StopAutoCountdown();
    _counting = true;
    _autoCountdownRoutine = uiRoot().startRoutine(AutoCountdownEnumerator());
}

// _counting must be false before the refresh, which would otherwise return early and leave the
// last seconds on the label.
void UIBattleResultBase::StopAutoCountdown() {
    _autoCountdownRoutine.stop();
    _autoCountdownRoutine = {};
    _counting = false;
    RefreshAutoContinueNoticeText();
}

void UIBattleResultBase::RefreshAutoContinueNoticeText() {
    if (!_autoContinueNoticeText) return;
    _autoContinueNoticeText->setEnabled(true);
    bool on = _autoContinueTog && _autoContinueTog->isOn();
    if (on && _counting) return;  // the countdown writes it
    // Fixed words of the popup, the same in every language.
    _autoContinueNoticeText->setText(on ? "自动战斗" : "勾选将自动战斗");
}

// Rounds up with a floor of one: 2 stays 2, 2.3 becomes 3, and 0 or less becomes 1.
int UIBattleResultBase::CountdownSeconds(float seconds) { return std::max(1, static_cast<int>(std::ceil(seconds))); }

engine::Routine UIBattleResultBase::AutoCountdownEnumerator() {
    // Counting waits until the buttons have practically faded in. The handle is tested again on
    // each check, so the wait also ends if the group goes away.
    if (_autoContinueBtns)
        co_await engine::whileTrue([this] { return _autoContinueBtns && _autoContinueBtns->alpha < 0.99f; });
    int n = CountdownSeconds(GetAutoContinueCountdownSec());
    auto show = [this](int left) {
        if (!_autoContinueNoticeText) return;
        _autoContinueNoticeText->setEnabled(true);
        _autoContinueNoticeText->setText(Locale::format("自动战斗 {0}秒", {std::to_string(left)}));
    };
    show(n);
    // With n = 2 the label shows 2, then 1 after a second, and the loop ends a second later at
    // left = 0, which is never shown. The wait thus lasts n real seconds.
    for (int left = n - 1;; --left) {
        co_await engine::realSeconds(1);
        if (left < 1) break;
        show(left);
    }
    // Handle and flag are cleared before the last call, which may close the popup:
    // StopAutoCountdown then finds no handle to the routine it is being called from.
    _autoCountdownRoutine = {};
    _counting = false;
    RefreshAutoContinueNoticeText();
    OnAutoContinueCountdownFinished();
}

}  // namespace features
