#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Enum.h"

namespace engine {
class Component;
}

namespace foundation {

ENUM(SoundType, int, BGM = 0, Effect = 1, Battle = 2, Cutscene = 3, Quote = 4, GachaBgm = 5, GachaEffect = 6)
ENUM(QuoteType, int, QUOTE_RECRUIT = 0, QUOTE_ATTACK = 1, QUOTE_MVP = 2, QUOTE_TOUCH_POS = 3, QUOTE_TOUCH_NEG = 4)
ENUM(SoundClickType, int, NONE = -1, BottomMenu = 0, SystemEnter = 1, Back = 2, TopMenu = 3, Confirm = 4, Cancel = 5,
     Guide = 6, Base = 7, Filter = 8, Card = 9, Button = 10)

/// The asset folders of named sounds, and the game's vocabulary of sound names.
class SoundName {
public:
    static constexpr const char* BGM_TITLE = "bgm_title";
    static constexpr const char* BGM_BATTLE_BOSS = "bgm_battle_boss";
    static constexpr const char* BGM_GACHA_NORMAL = "bgm_gacha_normal";
    static constexpr const char* CLICK_BUTTON = "effect_btn_click";
    static constexpr const char* CLICK_MENU = "effect_menu_click";
    /// The type's folder and the name; a type without a folder gives an empty key and a warning.
    static std::string GetSoundKey(SoundType type, const std::string& name);
};

/// When the stored volumes may reach the mixer: once the sound player is set up and has a mixer.
struct SoundManagerInitializationPolicy {
    static bool CanApplyVolumeSetting(bool isInitialized, bool hasAudioMixer) { return isInitialized && hasAudioMixer; }
};

/// The game's one sound player: music, effects, battle sounds and voice lines on their sources, and three channels
/// the player sets in the options (music, effects, cutscenes), whose volumes in decibels and mute flags live in the
/// local store under their historical keys. It is set up by each game root and lives on it.
class SoundManager {
public:
    using Type = SoundType;
    static constexpr const char* BGM_KEY = "bgm_volumn";
    static constexpr const char* EFFECT_KEY = "effect_volumn";
    static constexpr const char* CUTSCENE_KEY = "cutscene_volumn";
    static constexpr const char* BGM_MUTE_KEY = "BGMMute";
    static constexpr const char* EFFECT_MUTE_KEY = "EffectMute";
    static constexpr const char* CUTSCENE_MUTE_KEY = "CutsceneMute";
    static constexpr const char* BGM_MIXER_KEY = "BGM";
    static constexpr const char* EFFECT_MIXER_KEY = "Effect";
    static constexpr const char* CUTSCENE_MIXER_KEY = "Cutscene";
    static constexpr float MAX_VOLUMN_VALUE = 0;
    static constexpr float MIN_VOLUMN_VALUE = -40;
    static constexpr float MUTE_VOLUME_VALUE = -80;

    /// The mixer's exposed volume parameters, in decibels.
    using Mixer = std::function<void(const std::string& parameter, float decibels)>;

    static void init(engine::Component& host, Mixer mixer);
    static void cleanup();
    static bool isInit();

    static float GetVolume(Type type);
    static bool GetMute(Type type);
    static void SetVolume(Type type, float decibels);
    static void SetMute(Type type, bool mute, bool save);
    static void SetVolumeSetting();
    static void MuteOn() {}
    static void MuteOff() {}

    static void playBGM(const std::string& name);
    static void playClickSound(SoundClickType type);
    static void playRealSound(Type type, const std::string& name);
    static void replay(Type type);
    static void stop(Type type);
    static void StopStageSound();
    static void PlayContentBgm(bool play, const std::string& name);
    static std::string GetHeroQuoteResKey(QuoteType type, const std::string& heroName);

    static void SetStageMuteState(bool contentOn);
    static void SetUIState(bool opened);
    static void SetGachaResultState(bool on);
    static bool isGachaState();
    static int stateCount();
    /// Whether a source is muted now (the stage and content states and the info screens switch them).
    static bool sourceMuted(Type type);
    /// The music asked for last, for the screens that show it.
    static const std::string& currentBgm();
    /// The click sound's effect name, empty for none.
    static std::string clickSoundName(SoundClickType type);
};

}  // namespace foundation
