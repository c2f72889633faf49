#include "foundation/session/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Setting.h"

namespace foundation {
namespace {
struct State {
    engine::Handle<engine::Component> host;
    SoundManager::Mixer mixer;
    bool isInit = false;
    bool isGachaState = false;
    int stateCount = 0;
    std::map<SoundType, bool> muted;
    std::string bgm;
};
State& S() {
    static State s;
    return s;
}
struct Channel {
    const char *volume, *mute, *mixer;
};
const Channel* channel(SoundType t) {
    static const Channel bgm{SoundManager::BGM_KEY, SoundManager::BGM_MUTE_KEY, SoundManager::BGM_MIXER_KEY};
    static const Channel fx{SoundManager::EFFECT_KEY, SoundManager::EFFECT_MUTE_KEY, SoundManager::EFFECT_MIXER_KEY};
    static const Channel cut{SoundManager::CUTSCENE_KEY, SoundManager::CUTSCENE_MUTE_KEY,
                             SoundManager::CUTSCENE_MIXER_KEY};
    switch (t) {
        case SoundType::BGM:
            return &bgm;
        case SoundType::Effect:
            return &fx;
        case SoundType::Cutscene:
            return &cut;
        default:
            return nullptr;
    }
}
void setMixer(const Channel& c, float db) {
    if (S().mixer) S().mixer(c.mixer, db);
}
}  // namespace

const std::map<SoundType, std::string>& SoundName::pathDict() {
    static const std::map<SoundType, std::string> d = {{SoundType::BGM, "Sound/BGM/"},
                                                       {SoundType::Effect, "Sound/Effect/"}};
    return d;
}

std::string SoundName::GetSoundKey(SoundType type, const std::string& name) {
    if (auto it = pathDict().find(type); it != pathDict().end()) return it->second + name;
    engine::Log::w("{} is invalid type. = {}", engine::enumName(type), name);
    return {};
}

void SoundManager::init(engine::Component& host, Mixer mixer) {
    if (S().isInit) cleanup();
    S().host = host.handle<engine::Component>();
    S().mixer = std::move(mixer);
    // TODO(audio): the listener and the six sources ("AudioBGM" … "AudioGachaEffect") on their mixer groups.
    SetVolumeSetting();  // before the set-up is complete: changes nothing, as the game root applies them after
    SetStageMuteState(false);
    S().isInit = true;
}

void SoundManager::cleanup() {
    S().host.reset();
    S().mixer = nullptr;
    S().isInit = false;
    S().muted.clear();
}

bool SoundManager::isInit() { return S().isInit; }

float SoundManager::GetVolume(Type type) {
    auto* c = channel(type);
    return c ? CSave::GetFloat(c->volume, 0) : 0.f;
}

bool SoundManager::GetMute(Type type) {
    auto* c = channel(type);
    return c && CSave::GetBool(c->mute, false);
}

void SoundManager::SetVolume(Type type, float db) {
    auto* c = channel(type);
    if (!c) return;
    if (db <= MIN_VOLUMN_VALUE) db = MUTE_VOLUME_VALUE;
    if (db >= MAX_VOLUMN_VALUE) db = MAX_VOLUMN_VALUE;
    CSave::SetFloat(c->volume, db);
    setMixer(*c, GetMute(type) ? MUTE_VOLUME_VALUE : db);
}

void SoundManager::SetMute(Type type, bool mute, bool save) {
    auto* c = channel(type);
    if (!c) return;
    setMixer(*c, mute ? MUTE_VOLUME_VALUE : GetVolume(type));
    if (save) CSave::SetBool(c->mute, mute);
}

void SoundManager::SetVolumeSetting() {
    if (!SoundManagerInitializationPolicy::CanApplyVolumeSetting(S().isInit, static_cast<bool>(S().mixer))) return;
    for (auto t : {SoundType::BGM, SoundType::Effect, SoundType::Cutscene})
        setMixer(*channel(t), GetMute(t) ? MUTE_VOLUME_VALUE : GetVolume(t));
}

void SoundManager::playBGM(const std::string& name) { playRealSound(SoundType::BGM, name); }

std::string SoundManager::clickSoundName(SoundClickType type) {
    switch (type) {
        case SoundClickType::BottomMenu:
            return "btn_1";
        case SoundClickType::SystemEnter:
            return "btn_2";
        case SoundClickType::Back:
            return "btn_3";
        case SoundClickType::TopMenu:
            return "btn_4";
        case SoundClickType::Confirm:
            return "btn_5";
        case SoundClickType::Cancel:
            return "btn_6";
        case SoundClickType::Guide:
            return "btn_8";
        case SoundClickType::Base:
            return "btn_9";
        case SoundClickType::Filter:
            return "btn_10";
        case SoundClickType::Card:
            return "btn_11";
        default:
            return {};
    }
}

void SoundManager::playClickSound(SoundClickType type) {
    auto name = clickSoundName(type);
    if (!name.empty()) playRealSound(SoundType::Effect, name);
}

void SoundManager::playRealSound(Type type, const std::string& name) {
    if (!S().isInit) return;
    auto key = SoundName::GetSoundKey(type, name);
    if (key.empty()) return;
    if (type == SoundType::BGM) {
        if (S().bgm == name) return;  // the same music goes on
        S().bgm = name;
    }
    // TODO(audio): the clip of `key` plays on the type's source.
}

void SoundManager::playEffectSound(const std::string& clip, float) { loadSoundCallback(SoundType::Battle, clip); }
void SoundManager::playContentFxSound(const std::string& clip) { loadSoundCallback(SoundType::Effect, clip); }
void SoundManager::playFxSound(Type type, const std::string& resourceKey) {
    // TODO(assets): the clip of the key loads from the package (ResourceManager::loadAsset) before it plays.
    loadSoundCallback(type, resourceKey);
}
void SoundManager::loadSoundCallback(Type type, const std::string& clip) {
    if (!S().isInit || clip.empty() || type == SoundType::Cutscene) return;
    // TODO(audio): the clip plays on the type's source.
}
void SoundManager::PlayHeroLocaleQuoteSound(Type type, QuoteType quote, const std::string& heroName) {
    auto key = GetHeroQuoteResKey(quote, heroName);
    // TODO(assets): only a key the package knows (ResourceManager::getValidKey) is loaded and played.
    loadSoundCallback(type, key);
}

void SoundManager::replay(Type type) {
    // TODO(audio): the type's source starts its clip again.
}
void SoundManager::stop(Type type) {
    if (type == SoundType::BGM) S().bgm.clear();
    // TODO(audio): the type's source stops.
}
void SoundManager::StopStageSound() {
    // TODO(audio): the battle and voice sources stop.
}

void SoundManager::PlayContentBgm(bool play, const std::string& name) {
    // TODO(audio): the content music source loops "Sound/BGM/" + name, or stops when play is false.
}

std::string SoundManager::GetHeroQuoteResKey(QuoteType type, const std::string& heroName) {
    static const char* words[] = {"quote_recruit", "quote_attack", "quote_mvp", "quote_touch_pos", "quote_touch_neg"};
    std::string language = "english";
    if (Setting::buildType == BuildType::ambrisk)
        language = "chinese";
    else if (Locale::getCurLocaleLang() == Language::Japanese)
        language = "japanese";
    else if (Locale::getCurLocaleLang() == Language::Korean)
        language = "korean";
    return "media/ingame_voice/" + language + "_" + words[static_cast<int>(type)] + "_" + heroName + ".mp3";
}

void SoundManager::SetStageMuteState(bool contentOn) {
    S().isGachaState = contentOn;
    for (auto t : {SoundType::BGM, SoundType::Battle, SoundType::Quote}) S().muted[t] = contentOn;
    for (auto t : {SoundType::GachaBgm, SoundType::GachaEffect}) S().muted[t] = !contentOn;
}

void SoundManager::SetUIState(bool opened) {
    S().stateCount += opened ? 1 : -1;
    bool quiet = S().stateCount <= 0;
    S().muted[SoundType::Battle] = !quiet;
    S().muted[SoundType::Quote] = !quiet;
    S().muted[SoundType::GachaEffect] = quiet;
}

void SoundManager::SetGachaResultState(bool on) {
    // TODO(audio): the content music's volume is halved while a recruitment result shows, then put back.
}

bool SoundManager::isGachaState() { return S().isGachaState; }
int SoundManager::stateCount() { return S().stateCount; }
bool SoundManager::sourceMuted(Type type) { return S().muted[type]; }
const std::string& SoundManager::currentBgm() { return S().bgm; }

}  // namespace foundation
