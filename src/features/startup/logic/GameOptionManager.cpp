/*
 * Holds the game options in three typed dictionaries, writing each change to the local store as
 * well, and runs the power-saving screen from one deadline in game time. Init fills the
 * dictionaries from the store; before it, the getters return the caller's fallback. The
 * power-saving option feeds GameSafeModeLogic, whose deadline is moved by resets and unlocks, and
 * whose check switches the view, the screens and the stage cameras through hooks.
 */
#include "features/startup/logic/GameOptionManager.h"

#include "engine/scene/Time.h"
#include "foundation/core/CSave.h"
#include "foundation/ui/UIManager.h"

namespace startup {
using foundation::CSave;

// Loads through the setters, not straight into the dictionaries, so the frame rate and the
// power-saving flag take effect at once. On a first run this also writes the defaults to the
// store.
void GameOptionManager::Init() {
    SetGameFrameRate(CSave::GetInt(GAME_FRAME_RATE, 2));
    SetCombatFxOn(CSave::GetBool(COMBAT_EFFECT_ON, true));
    SetSafeModeOn(CSave::GetBool(SAFE_MODE_ENABLE, false));
    SetCombatVoicePlayProb(CSave::GetFloat(COMBAT_VOICE_PLAY_PROB, 0.2f));
    SetCombatVoiceEnable(CSave::GetBool(COMBAT_VOICE_ENABLE, true));
    for (auto* key : {PUSH_TICKET_ENABLE, PUSH_IDLE_REWARD_ENABLE, PUSH_NOT_CONNECTED_ENABLE, PUSH_NIGHT_ENABLE})
        SetBool(key, CSave::GetBool(key, true));
}

void GameOptionManager::SetBool(const std::string& key, bool value) {
    BooleanOptionDict.set(key, value);
    CSave::SetBool(key, value);
}
void GameOptionManager::SetInt(const std::string& key, int value) {
    IntOptionDict.set(key, value);
    CSave::SetInt(key, value);
}
void GameOptionManager::SetFloat(const std::string& key, float value) {
    FloatOptionDict.set(key, value);
    CSave::SetFloat(key, value);
}
bool GameOptionManager::GetBool(const std::string& key, bool fallback) { return BooleanOptionDict.get(key, fallback); }
int GameOptionManager::GetInt(const std::string& key, int fallback) { return IntOptionDict.get(key, fallback); }
float GameOptionManager::GetFloat(const std::string& key, float fallback) { return FloatOptionDict.get(key, fallback); }

void GameOptionManager::SetGameFrameRate(int value) {
    SetInt(GAME_FRAME_RATE, value);
    // 1 gives 45 frames, 2 gives 60, and every other value, 0 included, gives 30. The value is
    // stored as passed.
    engine::Time::targetFrameRate = value == 1 ? 45 : value == 2 ? 60 : 30;
}

void GameOptionManager::SetSafeModeOn(bool on) {
    SetBool(SAFE_MODE_ENABLE, on);
    // The flag has a second store key, which GameSafeModeLogic::Init reads, so both keys are
    // written together to stay equal.
    GameSafeModeLogic::SetEnableSafeMode(on);
}

void GameOptionManager::reset() {
    BooleanOptionDict.clear();
    IntOptionDict.clear();
    FloatOptionDict.clear();
}

GameSafeModeLogic::Hooks& GameSafeModeLogic::hooks() {
    static Hooks h;
    return h;
}

void GameSafeModeLogic::SetEnableSafeMode(bool on) {
    _enableSafeMode = on;
    CSave::SetBool(ENABLE_KEY, on);
}

void GameSafeModeLogic::Init() {
    _enableSafeMode = CSave::GetBool(ENABLE_KEY, false);
    ResetSafeTime();
}

void GameSafeModeLogic::ResetSafeTime() { _startSafeTime = static_cast<float>(engine::Time::time) + SAFE_MODE_TIME; }

void GameSafeModeLogic::SetSafeLock(bool locked) {
    safeLockState = locked;
    // Extends the old deadline instead of counting from now: with a deadline of 100, unlocking at
    // 130 gives 160, so 30 seconds remain.
    if (!locked) _startSafeTime += SAFE_MODE_TIME;
}

void GameSafeModeLogic::CheckStartSafeMode() {
    if (!_enableSafeMode || _isActive || safeLockState) return;
    if (_startSafeTime <= static_cast<float>(engine::Time::time)) SetActiveSafeMode(true);
}

void GameSafeModeLogic::SetActiveSafeMode(bool active) {
    if (active == _isActive) return;
    if (active) {
        // Leaving before _isActive is set keeps the passed deadline in force, so a later check
        // tries again.
        if (hooks().cutscenePlaying && hooks().cutscenePlaying()) return;  // asked again at the next stage frame
        _isActive = true;
        if (hooks().showView) hooks().showView(true);
        UIManager::setAllUIActive(false);
        if (hooks().setStageCamEnable) hooks().setStageCamEnable(false);
    } else {
        _isActive = false;
        if (hooks().showView) hooks().showView(false);
        // The old deadline has already passed; without a new one the next check would darken the
        // screen again at once.
        ResetSafeTime();
        UIManager::setAllUIActive(true);
        if (hooks().setStageCamEnable) hooks().setStageCamEnable(true);
    }
}

// Clears the state only: the hooks stay set and the stored flag is untouched.
void GameSafeModeLogic::reset() {
    _enableSafeMode = _isActive = safeLockState = false;
    _startSafeTime = 0;
}

}  // namespace startup
