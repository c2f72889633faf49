#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Enum.h"

namespace engine {
class AudioSource;
class Component;
}  // namespace engine

namespace foundation {

ENUM(SoundType, int, BGM = 0, Effect = 1, Battle = 2, Cutscene = 3, Quote = 4, GachaBgm = 5, GachaEffect = 6)
ENUM(QuoteType, int, QUOTE_RECRUIT = 0, QUOTE_ATTACK = 1, QUOTE_MVP = 2, QUOTE_TOUCH_POS = 3, QUOTE_TOUCH_NEG = 4)
ENUM(SoundClickType, int, NONE = -1, BottomMenu = 0, SystemEnter = 1, Back = 2, TopMenu = 3, Confirm = 4, Cancel = 5,
     Guide = 6, Base = 7, Filter = 8, Card = 9, Button = 10)

/// The asset folders of named sounds, and the game's vocabulary of sound names.
class SoundName {
public:
    static constexpr const char* BGM_BATTLE_BOSS = "bgm_battle_boss";
    static constexpr const char* BGM_TITLE = "bgm_title";
    static constexpr const char* BGM_FLY_ISLAND_READY = "bgm_flyisland_ready";
    static constexpr const char* BGM_FLY_ISLAND_BATTLE = "bgm_flyisland_battle";
    static constexpr const char* BGM_SOUL_DUNGEON_READY = "bgm_souldungeon_ready";
    static constexpr const char* BGM_SOUL_DUNGEON_BATTLE = "bgm_souldungeon_battle";
    static constexpr const char* BGM_TEMPLE_READY = "bgm_temple_normal";
    static constexpr const char* BGM_ARENA_BATTLE = "bgm_arena_battle";
    static constexpr const char* BGM_SKYTOWER_BATTLE = "bgm_skytower_battle";
    static constexpr const char* BGM_GACHA_NORMAL = "bgm_gacha_normal";
    static constexpr const char* BGM_STARRY_COAST = "bgm_coast";
    static constexpr const char* BGM_GUILD_LOBBY_NORMAL = "bgm_guild_normal";
    static constexpr const char* BGM_RAID_READY = "bgm_raid_ready";
    static constexpr const char* BGM_RAID_BATTLE = "bgm_raid_battle";
    static constexpr const char* BGM_GUILD_BOSS_LOBBY = "bgm_guild_boss_normal";
    static constexpr const char* BGM_GUILD_BOSS_BATTLE = "bgm_guild_boss_battle";
    static constexpr const char* BGM_MAGICITE_MINE_LOBBY = "bgm_magicitemine_lobby";
    static constexpr const char* BGM_MAGICITE_MINE_BATTLE = "bgm_magicitemine_battle";
    static constexpr const char* CLICK_BUTTON = "effect_btn_click";
    static constexpr const char* CLICK_MENU = "effect_menu_click";
    static constexpr const char* CLICK_BOTTOM_MENU_KEY = "btn_1";
    static constexpr const char* CLICK_SYSTEM_ENTER_KEY = "btn_2";
    static constexpr const char* CLICK_BACK_KEY = "btn_3";
    static constexpr const char* CLICK_TOP_MENU_KEY = "btn_4";
    static constexpr const char* CLICK_CONFIRM_KEY = "btn_5";
    static constexpr const char* CLICK_CANCEL_KEY = "btn_6";
    static constexpr const char* CLICK_GUIDE_KEY = "btn_8";
    static constexpr const char* CLICK_BASE_KEY = "btn_9";
    static constexpr const char* CLICK_FILTER_KEY = "btn_10";
    static constexpr const char* CLICK_CARD_KEY = "btn_11";
    static constexpr const char* EFFECT_CORVANE_RESEARCH_START = "effect_corvane_research_start";
    static constexpr const char* EFFECT_ENCHANT_LEVEL_UP = "effect_enchant_level_up";
    static constexpr const char* EFFECT_ENGINE_LEVEL_UP = "effect_engine_level_up";
    static constexpr const char* EFFECT_ENGINE_OVERCHARGE = "effect_engine_overcharge";
    static constexpr const char* EFFECT_ENGINE_REINFORCE = "effect_engine_reinforce";
    static constexpr const char* EFFECT_ENGINE_UPGRADE = "effect_engine_upgrade";
    static constexpr const char* EFFECT_TARRANT_EQUIP = "effect_tarrant_equip";
    static constexpr const char* EFFECT_USE_MAGICITE = "effect_use_magicite";
    static constexpr const char* EFFECT_TARRANT_MAGIC_CREST = "effect_tarrant_magic_crest";
    static constexpr const char* EFFECT_TARRANT_UNEQUIP = "effect_tarrant_unequip";
    static constexpr const char* EFFECT_REWARD_DIA = "effect_reward_dia";
    static constexpr const char* EFFECT_BOSS_ENTER = "effect_boss_enter";
    static constexpr const char* EFFECT_BOSS_ENTER_BUTTON = "effect_boss_enter_button";
    static constexpr const char* EFFECT_STORE_ENTER = "effect_store_enter";
    static constexpr const char* EFFECT_CONTENTS_LOSE = "effect_contents_lose";
    static constexpr const char* EFFECT_GACHA_SINGULAR_RESULT = "effect_gacha_singular_result";
    static constexpr const char* EFFECT_ALCHEMY_CREATE = "effect_alchemy_create";
    static constexpr const char* EFFECT_ALCHEMY_EQUIPMENT = "effect_alchemy_equipment";
    static constexpr const char* EFFECT_ALCHEMY_MAGIC_POWDER = "effect_alchemy_magic_powder";
    static constexpr const char* EFFECT_CONVERTED_TO_SOUL = "effect_converted_to_soul";
    /// The asset folder of each type that has one.
    static const std::map<SoundType, std::string>& pathDict();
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
    /// Whether a cutscene plays; the story sets it.
    static inline std::function<bool()> isCutscenePlaying;
    static void SetVolumeSetting();
    static void MuteOn() {}
    static void MuteOff() {}

    static void playBGM(const std::string& name);
    /// Battle effects on the battle source (the pitch is accepted and not applied), content effects on the effect
    /// source, and a clip loaded from the package by key, played once it has loaded.
    static void playEffectSound(const std::string& clip, float pitch = 1);
    static void playContentFxSound(const std::string& clip);
    static void playFxSound(Type type, const std::string& resourceKey);
    static void loadSoundCallback(Type type, const std::string& clip);
    /// A hero's voice line in the voice language, when its asset exists.
    static void PlayHeroLocaleQuoteSound(Type type, QuoteType quote, const std::string& heroName);
    static void playClickSound(SoundClickType type);
    /// Hears every click asked for, the kinds that sound nothing (`Button`, `NONE`) too, so that a test can tell
    /// which taps and toggles asked for one; unset in play.
    static inline std::function<void(SoundClickType)> clickAsked;
    static void playRealSound(Type type, const std::string& name);
    static void replay(Type type);
    static void stop(Type type);
    static void StopStageSound();
    static void PlayContentBgm(bool play, const std::string& name);
    static std::string GetHeroQuoteResKey(QuoteType type, const std::string& heroName);
    /// The word of each quote type in voice file names.
    static const std::map<QuoteType, std::string>& quoteKeyDict();
    /// The sources of the stage and content music, battle effects, battle voices and content effects; null before
    /// the set-up.
    static engine::AudioSource* battleBgmSource();
    static engine::AudioSource* battleEffectSource();
    static engine::AudioSource* battleQuoteSource();
    static engine::AudioSource* contentBgmSource();
    static engine::AudioSource* contentFxSource();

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
