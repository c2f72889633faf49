/*
 * Drives the mana engine: it sends the step requests, pays out mana over time and can repeat the
 * steps by itself. The three kinds of step share one path, from send through AfterStep or FailStep
 * to FinishRequest, and IsRequesting lets one of them run at a time. The automatic loop uses the
 * same path and waits on the same flag, so it does not overlap with steps the player starts.
 * Production is separate and depends on AddManaTime alone for its timing.
 */
#include "features/corvane/logic/EngineLogic.h"

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::CSave;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;

// Goes out without the overlay and does not touch IsRequesting, so it neither blocks a step nor is
// blocked by one.
void EngineLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    Comm::request("engine/page", [](Response& res) {
        EngineDataSet::SetPlayerEngine(res.json["player_engine"]);
        if (_pageCb) _pageCb();
    });
}

void EngineLogic::Reinforce(int grade, int reinforce, Action cb) {
    send(Step::Reinforce, grade, reinforce, std::move(cb));
}
void EngineLogic::Upgrade(int grade, int reinforce, Action cb) { send(Step::Upgrade, grade, reinforce, std::move(cb)); }
void EngineLogic::PassUpgrade(int grade, int reinforce, Action cb) {
    send(Step::Pass, grade, reinforce, std::move(cb));
}

void EngineLogic::send(Step step, int grade, int reinforce, Action cb) {
    // A step asked for while another is out is dropped together with its callback; nothing is
    // queued. The check stands before the slot is written, so the running step keeps its own
    // callback.
    if (IsRequesting) return;
    (step == Step::Reinforce ? _reinforceCb : _upgradeCb) = std::move(cb);
    IsRequesting = true;
    // The state asked from is remembered so that AfterStep can tell whether the reply is exactly
    // one step further.
    beforeGrade = grade;
    beforeReinforce = reinforce;
    // The overlay appears just when the engine screen is open, so automatic steps do not cover
    // other screens.
    if (UIManager::isActive(UI::Type::Engine)) ServerOverlay::show();
    // Indexed by Step: the entries must keep the enum's order, as must the tables in AfterStep and
    // FailStep.
    static constexpr const char* actions[] = {"engine/reinforce", "engine/upgrade", "engine/passupgrade"};
    Comm::request(
        CommType::main, actions[static_cast<int>(step)], [step](Response& res) { AfterStep(step, res); },
        [step](Response& res) { FailStep(step, res); }, {{"grade", grade}, {"reinforce", reinforce}});
}

void EngineLogic::AfterStep(Step step, Response& res) {
    auto before = EngineDataSet::playerEngine();
    auto resource = PlayerDataSet::playerResource();
    BBNumber price = BBNumber::Zero;
    // The price depends on the engine before the step, so it is worked out before the reply
    // replaces that engine. With no engine stored it stays zero.
    if (before)
        price = step == Step::Pass ? EngineDataSet::GetUpGradePrice(*before) : EngineDataSet::GetUpPrice(*before);
    if (resource) resource->AddMetal(BBNumber::Zero - price);
    EngineDataSet::SetPlayerEngine(res.json["player_engine"]);
    auto after = EngineDataSet::playerEngine();
    static constexpr const char* kOperations[] = {"EngineReinforce", "EngineUpgrade", "EnginePassUpgrade"};
    platform::AmbriskManager::TrackItemConsumption(kOperations[static_cast<int>(step)],
                                                   foundation::ResultItemTarget::Metal, 0, price.toInt(), true);
    // From grade 3, reinforce 4, a reinforce must come back as 3 and 5, while an upgrade or a pass
    // must come back as grade 4 with any reinforce. Otherwise the same price is added back.
    bool expected =
        after && (step == Step::Reinforce ? after->grade == beforeGrade && after->reinforce == beforeReinforce + 1
                                          : after->grade == beforeGrade + 1);
    if (!expected && resource) resource->AddMetal(price);
    MissionDataSet::SetCanClearViewList(res.json, true);
    FinishRequest(step == Step::Reinforce ? _reinforceCb : _upgradeCb);
}

void EngineLogic::FailStep(Step step, Response& res) {
    static constexpr const char* heads[] = {"FAIL REINFORCE - ", "FAIL UPGRADE - ", "FAIL PASS UPGRADE - "};
    Log::i(heads[static_cast<int>(step)] + foundation::Locale::get("SERVER_" + res.message.value_or("")));
    // There is no metal to return here, since it is taken in AfterStep alone. The empty action
    // means the caller's callback does not run on failure.
    FinishRequest(nullptr);
}

void EngineLogic::FinishRequest(const Action& cb) {
    // Cleared before the callback, so that the callback can already send the next step.
    IsRequesting = false;
    if (cb) cb();
    ServerOverlay::hide();
}

void EngineLogic::ProduceStep(float unscaledDelta, float period) {
    AddManaTime += unscaledDelta;
    // Without a period (no engine table, or a broken one) the engine produces nothing rather than a production every
    // frame.
    if (period <= 0 || AddManaTime < period) return;
    // Subtracting the period keeps the surplus: with a period of 10 and 25 gathered, this frame
    // pays once and leaves 15, the next pays again and leaves 5.
    AddManaTime -= period;
    auto engine = EngineDataSet::playerEngine();
    auto resource = PlayerDataSet::playerResource();
    if (engine && resource) {
        BBNumber amount = EngineDataSet::CreateManaAmount(engine->grade, engine->TotalReinforce);
        // The buff value is a share on top of the normal amount: 0.5 turns 100 mana into 150.
        if (CombatMain::stageManaMetalBuffMode) amount = amount * BBNumber(1 + CombatMain::stageManaBuffValue);
        resource->addMana(amount);
    }
    MM::pub(MMKey::EngineWork);
}

engine::Routine EngineLogic::AddMana() {
    auto constModel = EngineDataSet::ConstModel();
    // Read once when the routine starts, so a later change of the constant has no effect on a
    // running one.
    float period = constModel ? static_cast<float>(constModel->get_mana_time) : 0.0f;
    AddManaTime = 0;
    // The frame the routine starts in counts: each pass adds its frame's time, then waits for the next frame.
    while (true) {
        ProduceStep(engine::Time::unscaledDeltaTime, period);
        co_await engine::nextFrame();
    }
}

// Leaves AddManaTime alone, so a grant does not delay the next regular production; the stage buff
// is not applied to it either.
void EngineLogic::AddMana(float effectNum) {
    auto engine = EngineDataSet::playerEngine();
    auto resource = PlayerDataSet::playerResource();
    if (!engine || !resource) return;
    BBNumber amount = EngineDataSet::CreateManaAmount(engine->grade, engine->TotalReinforce) * BBNumber(effectNum);
    Log::w("Add Mana : " + amount.ToString());
    resource->addMana(amount);
    MM::pub(MMKey::EngineWork);
}

bool EngineLogic::isAutoLevelUp() { return CSave::GetBool(AUTO_KEY, false); }
void EngineLogic::setAutoLevelUp(bool on) { CSave::SetBool(AUTO_KEY, on); }

void EngineLogic::autoLevelUp(bool on) {
    setAutoLevelUp(on);
    if (on) {
        // A loop that is already running is kept, so repeated calls do not start a second one. The
        // setting is saved even when there is no game root to run the loop on.
        if (!autoRunning() && startup::GameMain::instance)
            _autoHandle = startup::GameMain::instance->startRoutine(AutoLoop());
    } else if (_autoHandle.valid()) {
        _autoHandle.stop();
        _autoHandle = {};
    }
}

void EngineLogic::initAutoReinforce() {
    if (!isAutoLevelUp()) {
        autoLevelUp(false);
        return;
    }
    // With the content still locked this passes false, which stops the loop and also saves the
    // setting as off.
    autoLevelUp(ContentsDataSet::IsContentsUnlock(ContentsType::AutoReinforce));
}

void EngineLogic::autoLevelUpRestart() {
    if (isAutoLevelUp()) autoLevelUp(true);
}

bool EngineLogic::AutoStep() {
    auto engine = EngineDataSet::playerEngine();
    auto resource = PlayerDataSet::playerResource();
    if (IsRequesting || !engine || !resource || EngineDataSet::IsMaxGrade(engine->grade)) return false;
    BBNumber metal = resource->Metal();
    // The dearer pass is tried first, and the metal must exceed a price, not just equal it. With a
    // pass at 500 and a step at 100, 501 metal buys the pass, while 500 buys the single step.
    if (metal > EngineDataSet::GetUpGradePrice(*engine)) {
        PassUpgrade(engine->grade, engine->reinforce, [] { MM::pub(MMKey::AutoReinforce, MM::Args{false}); });
    } else if (metal > EngineDataSet::GetUpPrice(*engine)) {
        if (engine->upgradeNext())
            Upgrade(engine->grade, engine->reinforce, [] { MM::pub(MMKey::AutoReinforce, MM::Args{false}); });
        else
            Reinforce(engine->grade, engine->reinforce, [] { MM::pub(MMKey::AutoReinforce, MM::Args{true}); });
    }
    // The flag was clear on entry, so if it is set now, one of the calls above set it.
    return IsRequesting;
}

engine::Routine EngineLogic::AutoLoop() {
    while (true) {
        co_await engine::seconds(0.5f);
        // A step in flight is waited out and followed by a fresh half second, so the next decision
        // is made on the engine its reply stored.
        if (IsRequesting) {
            co_await engine::until([] { return !IsRequesting; });
            continue;
        }
        if (AutoStep()) co_await engine::until([] { return !IsRequesting; });
    }
}

void EngineLogic::reset() {
    if (_autoHandle.valid()) _autoHandle.stop();
    _autoHandle = {};
    AddManaTime = 0;
    // Left set, the flag would make send turn away new steps and keep the loop waiting.
    IsRequesting = false;
    _pageCb = _reinforceCb = _upgradeCb = nullptr;
}

}  // namespace features
