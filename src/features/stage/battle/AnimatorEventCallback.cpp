/*
 * Plays the ship's animations on the stage and runs the game steps tied to their timing. The
 * animator's clips carry named events; onMessage turns each name into a call of the matching
 * method. The "dead" clip's events go to callbacks that others set. The "return" clip's events
 * drive the flight home: cover the screen, switch the battle to the stage behind the white, bring
 * the main UI back, then show the result, restart and uncover.
 */
#include "features/stage/battle/AnimatorEventCallback.h"

#include "engine/animation/Animator.h"
#include "engine/camera/CameraRig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::MM;
using foundation::MMKey;

namespace {
/// The flight home: the ship rocks back, runs off to the right into the portal and, behind the white, stands at
/// its place again.
constexpr const char* kStageAnimator =
    R"({"parameters": {"return_base": "Trigger", "dead": "Trigger", "hitEffect": "Trigger"},
  "clips": {"hit": {"length": 0.2,
    "curves": [{"path": "", "property": "PositionX", "keys": [[0, 0], [0.05, 5], [0.1, -5], [0.15, 3], [0.2, 0]]}]},
  "dead": {"length": 2.6,
    "curves": [{"path": "", "property": "PositionX", "keys": [[0, 0], [0.3, 6], [0.6, -6], [0.9, 4], [1.2, 0]]},
               {"path": "", "property": "PositionY", "keys": [[0, 0], [1.2, -10], [2.4, -60], [2.6, 0]]}],
    "events": [{"time": 0.5, "function": "AnimEventAction_01"}, {"time": 1.4, "function": "AnimEventAction_02"},
               {"time": 2.45, "function": "AnimEventAction_03"}]},
  "return": {"length": 3.2,
    "curves": [{"path": "", "property": "PositionX", "keys": [[0, 0], [0.5, -60], [1.8, 1400], [2.9, 1400], [2.95, 0]]},
               {"path": "", "property": "PositionY", "keys": [[0, 0], [0.5, 10], [1.8, 160], [2.9, 160], [2.95, 0]]}],
    "events": [{"time": 0.2, "function": "StageReturnCallback_01"}, {"time": 1.2, "function": "StageReturn_EnterPortal"},
               {"time": 1.6, "function": "StageReturnCallback_02"}, {"time": 3.1, "function": "StageReturnCallback_03"}]}},
  "layers": [{"name": "stage", "default": "sail",
    "states": [{"name": "sail", "loop": true}, {"name": "return", "clip": "return"}, {"name": "hit", "clip": "hit"},
               {"name": "dead", "clip": "dead"}],
    "transitions": [{"from": "sail", "to": "return", "conditions": [["return_base", "If"]]},
                    {"from": "return", "to": "sail", "exitTime": 1},
                    {"from": "sail", "to": "dead", "conditions": [["dead", "If"]]},
                    {"from": "hit", "to": "dead", "conditions": [["dead", "If"]]},
                    {"from": "sail", "to": "hit", "conditions": [["hitEffect", "If"]]},
                    {"from": "hit", "to": "sail", "exitTime": 1},
                    {"from": "dead", "to": "sail", "exitTime": 1}]}]})";
}  // namespace

std::shared_ptr<const engine::AnimatorController> AnimatorEventCallback::StageAnimator() {
    static auto controller = engine::AnimatorController::parse(kStageAnimator);
    return controller;
}

// Calling this again for the same ship gives the same component, so callbacks already set on it
// are kept.
AnimatorEventCallback& AnimatorEventCallback::on(engine::GameObject& ship) {
    if (auto* c = ship.getComponent<AnimatorEventCallback>()) return *c;
    return ship.addComponent<AnimatorEventCallback>();
}

// The "dead" clip reaches the three actions at 0.5, 1.4 and 2.45 seconds. An action whose callback
// is not set passes without effect.
void AnimatorEventCallback::AnimEventAction_01() {
    if (animEventCallback_01) animEventCallback_01();
}
void AnimatorEventCallback::AnimEventAction_02() {
    if (animEventCallback_02) animEventCallback_02();
}
void AnimatorEventCallback::AnimEventAction_03() {
    if (animEventCallback_03) animEventCallback_03();
}

void AnimatorEventCallback::StageReturnCallback_01() {
    // This loading stays up until AfterReturnBase ends it. Each type started during the flight has
    // its own endLoading there, so a type added here needs one too.
    LoadingManager::startLoading(LoadingType::Transparent, nullptr, 0);
    if (auto* root = CombatMain::instance(); root && root->m_combatBg) root->m_combatBg->SetBgFlow(0.25f);
}

// Reached at 1.6 seconds, while the ship is still running off to the right; its jump back to the
// start, between 2.9 and 2.95 seconds, is meant to fall behind the white. The rest of the return
// hangs on the loading's callback and not on the clip.
void AnimatorEventCallback::StageReturnCallback_02() {
    if (auto* root = CombatMain::instance(); root && root->stageCameraManager)
        root->stageCameraManager->SetCamMode(CamMode::Stage, 1);
    auto self = handle<AnimatorEventCallback>();
    LoadingManager::startLoading(
        LoadingType::CommonWhite,
        [self] {
            if (auto* c = self.tryGet()) c->AfterLoading();
        },
        1);
}

void AnimatorEventCallback::AfterLoading() {
    // The mode changes before the messages go out, so that their listeners already find the battle
    // back in the stage mode.
    if (auto* root = CombatMain::instance()) root->changeFSMState(GameMode::Stage);
    MM::pub(MMKey::AfterReturnBase);
    MM::pub(MMKey::ChangeMana);
    MM::pub(MMKey::ChangeCash);
    auto self = handle<AnimatorEventCallback>();
    // The last step waits for the main UI's entry animation when there is a UIMain and runs at
    // once when there is none. Without that second way the two loadings would stay up.
    auto next = [self] {
        if (auto* c = self.tryGet()) c->AfterReturnBase();
    };
    if (auto* ui = startup::UIMain::instance)
        ui->ShowStageMainUI(startup::FrameAnimKey::Show_Top, next);
    else
        next();
}

// The result screen opens and the battle restarts while both loadings are still up; they end last,
// so the change is not seen half done.
void AnimatorEventCallback::AfterReturnBase() {
    UIManager::show(UI::Type::ReturnResult);
    if (auto* root = CombatMain::instance()) root->ReturnBaseAndStart();
    LoadingManager::endLoading(LoadingType::Transparent);
    LoadingManager::endLoading(LoadingType::CommonWhite);
}

engine::Routine AnimatorEventCallback::BgFlowCoroutine() {
    float speed = 0, passed = 0;
    // A step at once, with the frame's time, then one each frame.
    while (passed < 1) {
        float dt = engine::Time::deltaTime;
        passed += dt;
        speed += dt * END_SPD;
        // The battle is looked up anew each frame, as it may go away while the coroutine is
        // suspended.
        if (auto* root = CombatMain::instance(); root && root->m_combatBg) root->m_combatBg->SetBgFlow(speed);
        co_await engine::nextFrame();
    }
}

bool AnimatorEventCallback::onMessage(std::string_view message, const std::string&) {
    using Step = void (AnimatorEventCallback::*)();
    // These names must match the "function" entries of the clips letter for letter. A new clip
    // event needs a row here as well, or onMessage returns false for it and nothing runs.
    static const std::pair<std::string_view, Step> steps[] = {
        {"AnimEventAction_01", &AnimatorEventCallback::AnimEventAction_01},
        {"AnimEventAction_02", &AnimatorEventCallback::AnimEventAction_02},
        {"AnimEventAction_03", &AnimatorEventCallback::AnimEventAction_03},
        {"StageReturnCallback_01", &AnimatorEventCallback::StageReturnCallback_01},
        {"StageReturn_EnterPortal", &AnimatorEventCallback::StageReturn_EnterPortal},
        {"StageReturnCallback_02", &AnimatorEventCallback::StageReturnCallback_02},
        {"StageReturnCallback_03", &AnimatorEventCallback::StageReturnCallback_03},
    };
    for (auto& [name, step] : steps)
        if (name == message) {
            (this->*step)();
            return true;
        }
    return false;
}

}  // namespace features
