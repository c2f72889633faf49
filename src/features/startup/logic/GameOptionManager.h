#pragma once
#include <string>

#include "engine/core/Dict.h"

namespace startup {

/// The player's device-local game options: frame rate, battle effects, power saving, battle voices and their chance,
/// and four notification switches. Kept in memory and in the local store; the getters read memory only.
class GameOptionManager {
public:
    static constexpr const char* GAME_FRAME_RATE = "game_frame_rate";
    static constexpr const char* COMBAT_EFFECT_ON = "combat_effect_on";
    static constexpr const char* SAFE_MODE_ENABLE = "safe_mode_enable";
    static constexpr const char* COMBAT_VOICE_PLAY_PROB = "combat_voice_play_prob";
    static constexpr const char* COMBAT_VOICE_ENABLE = "combat_voice_enable";
    static constexpr const char* PUSH_TICKET_ENABLE = "push_ticket_enable";
    static constexpr const char* PUSH_IDLE_REWARD_ENABLE = "push_idle_reward_enable";
    static constexpr const char* PUSH_NOT_CONNECTED_ENABLE = "push_not_connected_enable";
    static constexpr const char* PUSH_NIGHT_ENABLE = "push_night_enable";

    static void Init();
    static void SetBool(const std::string& key, bool value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool GetBool(const std::string& key, bool fallback);
    static int GetInt(const std::string& key, int fallback);
    static float GetFloat(const std::string& key, float fallback);

    static void SetGameFrameRate(int value);
    static void SetCombatFxOn(bool on) { SetBool(COMBAT_EFFECT_ON, on); }
    static void SetCombatVoiceEnable(bool on) { SetBool(COMBAT_VOICE_ENABLE, on); }
    static void SetCombatVoicePlayProb(float p) { SetFloat(COMBAT_VOICE_PLAY_PROB, p); }
    static void SetSafeModeOn(bool on);

    static int GameFrameRate() { return GetInt(GAME_FRAME_RATE, 2); }
    static bool IsCombatFxOn() { return GetBool(COMBAT_EFFECT_ON, true); }
    static bool IsSafeModeOn() { return GetBool(SAFE_MODE_ENABLE, false); }
    static float CombatVoicePlayProb() { return GetFloat(COMBAT_VOICE_PLAY_PROB, 0.2f); }
    static bool CombatVoiceEnable() { return GetBool(COMBAT_VOICE_ENABLE, true); }
    static void reset();

private:
    static inline engine::Dict<std::string, bool> BooleanOptionDict;
    static inline engine::Dict<std::string, int> IntOptionDict;
    static inline engine::Dict<std::string, float> FloatOptionDict;
};

/// The power-saving screen: when the player enabled it, the main stage runs, nothing blocks it and a minute of game
/// time passed without a touch, the main screens and the stage cameras go dark and a quiet view shows the battery,
/// the clock and the stage; two taps within a second bring the game back. The battle goes on underneath.
class GameSafeModeLogic {
public:
    static constexpr const char* ENABLE_KEY = "enable_safe_mode";
    static constexpr float SAFE_MODE_TIME = 60;

    static bool EnableSafeMode() { return _enableSafeMode; }
    static void SetEnableSafeMode(bool on);
    static void Init();
    static void ResetSafeTime();
    static void SetSafeLock(bool locked);
    static void CheckStartSafeMode();
    static void SetActiveSafeMode(bool active);
    static bool isActive() { return _isActive; }
    static float startSafeTime() { return _startSafeTime; }

    /// What showing and hiding switch in the layers above; the UI root and the battle set them.
    struct Hooks {
        std::function<void(bool)> showView;
        std::function<void(bool)> setStageCamEnable;
        std::function<bool()> cutscenePlaying;
    };
    static Hooks& hooks();
    static void reset();

private:
    static inline bool _enableSafeMode = false, _isActive = false, safeLockState = false;
    static inline float _startSafeTime = 0;
};

}  // namespace startup
