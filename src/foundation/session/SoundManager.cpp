#include "foundation/session/SoundManager.h"

#include <cctype>
#include <fstream>
#include "engine/core/Log.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TextResources.h"

namespace foundation {
namespace {
struct SoundState {
    engine::Handle<engine::Component> _monoBehaviour;
    std::map<SoundType, engine::Handle<engine::AudioSource>> _audioDic;
    std::vector<SoundType> stageSourceList, contentSourceList;
    float contentBgm_OrgVolume = 0;
    SoundManager::Mixer mixer;
    bool isInit = false;
    bool isGachaState = false;
    int stateCount = 0;
    std::map<SoundType, bool> muted;
    std::string bgm;
};
SoundState& sound() {
    static SoundState s;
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
    if (sound().mixer) sound().mixer(c.mixer, db);
}
engine::AudioSource* source(SoundType t) {
    auto it = sound()._audioDic.find(t);
    return it == sound()._audioDic.end() ? nullptr : it->second.tryGet();
}
/// A named sound's clip. The sounds built into the client are found by their name; those of the package wait for it.
std::shared_ptr<const engine::AudioClip> loadSound(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const engine::AudioClip> clip;
    auto path = TextResources::root() + "/" + name + ".wav";
    if (std::ifstream(path).good()) clip = engine::AudioClip::fromFile(path);
    if (!clip) clip = ResourceManager::loadPackageSound(name);
    // A miss is remembered only once the package is up; before that its sounds are not known yet.
    if (clip || ResourceManagerYoo::Instance().IsReady()) cache[name] = clip;
    return clip;
}
/// A sound asked for by name (the title's music, a content's music): the built-in resources keep it under its name,
/// the package under its type's folder, whose paths the packer writes in lower case ("Sound/BGM/bgm_main" is
/// "sound/bgm/bgm_main" there).
std::shared_ptr<const engine::AudioClip> loadNamedSound(const std::string& key, const std::string& name) {
    if (auto clip = loadSound(name)) return clip;
    std::string packed = key;
    for (auto& c : packed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return loadSound(packed);
}
void applyMutes() {
    for (auto& [type, handle] : sound()._audioDic)
        if (auto* s = handle.tryGet()) s->mute = sound().muted[type];
}
/// Makes the listener and the six sources under the host.
void makeSoundUnit(engine::Component& host) {
    sound()._audioDic.clear();
    engine::GameObject::create("AudioListener", &host.gameObject());
    struct Unit {
        SoundType type;
        const char *name, *group;
    } units[] = {{SoundType::BGM, "AudioBGM", "BGM"},           {SoundType::Effect, "AudioEffect", "Effect"},
                 {SoundType::Battle, "AudioBattle", "Effect"},  {SoundType::Quote, "AudioQuote", "Effect"},
                 {SoundType::GachaBgm, "AudioGachaBgm", "BGM"}, {SoundType::GachaEffect, "AudioGachaEffect", "Effect"}};
    for (auto& u : units) {
        auto o = engine::GameObject::create(u.name, &host.gameObject());
        auto& s = o->addComponent<engine::AudioSource>();
        s.group = u.group;
        s.volume = 1;
        if (u.type == SoundType::BGM) {
            s.loop = true;
            s.playOnAwake = true;
        }
        sound()._audioDic[u.type] = s.handle<engine::AudioSource>();
    }
    sound().stageSourceList = {SoundType::BGM, SoundType::Battle, SoundType::Quote};
    sound().contentSourceList = {SoundType::GachaBgm, SoundType::GachaEffect};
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
    if (sound().isInit) cleanup();
    sound()._monoBehaviour = host.handle<engine::Component>();
    sound().mixer = std::move(mixer);
    makeSoundUnit(host);
    SetVolumeSetting();  // before the set-up is complete: changes nothing, as the game root applies them after
    SetStageMuteState(false);
    sound().isInit = true;
}

void SoundManager::cleanup() {
    // Everything goes with the sources, the name of the music playing too: new sources play nothing yet, and the
    // same music asked of them must start. The open info screens' count goes too: a new game root starts with none
    // open (the restart hides them all first), and a count carried over from screens that never said they closed
    // would keep the battle silent for the rest of the run. The content music's saved volume stays: a result that
    // ends after the new sources are made puts that volume back.
    auto savedContentVolume = sound().contentBgm_OrgVolume;
    sound() = SoundState{};
    sound().contentBgm_OrgVolume = savedContentVolume;
}

bool SoundManager::isInit() { return sound().isInit; }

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
    if (!SoundManagerInitializationPolicy::CanApplyVolumeSetting(sound().isInit, static_cast<bool>(sound().mixer)))
        return;
    for (auto t : {SoundType::BGM, SoundType::Effect, SoundType::Cutscene})
        setMixer(*channel(t), GetMute(t) ? MUTE_VOLUME_VALUE : GetVolume(t));
}

void SoundManager::playBGM(const std::string& name) { playRealSound(SoundType::BGM, name); }

std::string SoundManager::clickSoundName(SoundClickType type) {
    switch (type) {
        case SoundClickType::BottomMenu:
            return SoundName::CLICK_BOTTOM_MENU_KEY;
        case SoundClickType::SystemEnter:
            return SoundName::CLICK_SYSTEM_ENTER_KEY;
        case SoundClickType::Back:
            return SoundName::CLICK_BACK_KEY;
        case SoundClickType::TopMenu:
            return SoundName::CLICK_TOP_MENU_KEY;
        case SoundClickType::Confirm:
            return SoundName::CLICK_CONFIRM_KEY;
        case SoundClickType::Cancel:
            return SoundName::CLICK_CANCEL_KEY;
        case SoundClickType::Guide:
            return SoundName::CLICK_GUIDE_KEY;
        case SoundClickType::Base:
            return SoundName::CLICK_BASE_KEY;
        case SoundClickType::Filter:
            return SoundName::CLICK_FILTER_KEY;
        case SoundClickType::Card:
            return SoundName::CLICK_CARD_KEY;
        default:
            return {};
    }
}

void SoundManager::playClickSound(SoundClickType type) {
    if (clickAsked) clickAsked(type);
    auto name = clickSoundName(type);
    if (!name.empty()) playRealSound(SoundType::Effect, name);
}

namespace {
/// Plays a clip on its type's source, by the one rule every way of asking for a sound shares: the music goes on when
/// it is the same, else the new music takes its source; while a cutscene plays, the battle behind it and the heroes'
/// quotes are silent; a new content effect cuts off the one before; every other sound plays once over what plays.
void playClip(SoundType type, std::shared_ptr<const engine::AudioClip> clip) {
    if (!sound().isInit || !clip || type == SoundType::Cutscene) return;
    if ((type == SoundType::Battle || type == SoundType::Quote) && SoundManager::isCutscenePlaying &&
        SoundManager::isCutscenePlaying())
        return;
    auto* s = source(type);
    if (!s) return;
    if (type == SoundType::BGM) {
        if (s->clip && (s->clip == clip || s->clip->name() == clip->name())) return;
        s->clip = std::move(clip);
        s->play();
        return;
    }
    if (type == SoundType::GachaEffect) s->stop();
    s->playOneShot(clip);
}
}  // namespace

void SoundManager::playRealSound(Type type, const std::string& name) {
    if (!sound().isInit) return;
    auto key = SoundName::GetSoundKey(type, name);
    if (key.empty()) return;
    // Whether the music goes on is the source's to say (its clip's name), not the name asked for last: music
    // loaded by its key may have taken the source since.
    auto clip = loadNamedSound(key, name);
    if (!clip) return;
    if (type == SoundType::BGM) sound().bgm = name;
    playClip(type, std::move(clip));
}

void SoundManager::playEffectSound(const std::string& clip, float) { loadSoundCallback(SoundType::Battle, clip); }
void SoundManager::playContentFxSound(const std::string& clip) { loadSoundCallback(SoundType::Effect, clip); }
void SoundManager::playFxSound(Type type, const std::string& resourceKey) {
    // The clip comes from the package over the next frames and plays when it arrives, by the rules of that moment
    // (a cutscene begun meanwhile silences it). A scene without the asset facade has nothing to load it from.
    if (!ResourceManager::instance) return;
    ResourceManager::loadAsset<engine::AudioClip>(
        resourceKey, static_cast<int>(type),
        [](ResourceManager::Param param, std::shared_ptr<const engine::AudioClip> c) {
            playClip(static_cast<SoundType>(std::any_cast<int>(param)), std::move(c));
        });
}
void SoundManager::loadSoundCallback(Type type, const std::string& clip) {
    if (!sound().isInit || clip.empty()) return;
    playClip(type, loadSound(clip));
}
void SoundManager::PlayHeroLocaleQuoteSound(Type type, QuoteType quote, const std::string& heroName) {
    auto key = GetHeroQuoteResKey(quote, heroName);
    // Only a key the package ships is played; a hero without that voice stays silent. The voice comes through the
    // asset side's sound loading, which keeps it for the next time.
    key = ResourceManager::getValidKey(key, "");
    if (key.empty()) return;
    ResourceManager::loadLocaleSound(
        key, static_cast<int>(type),
        [](int t, std::shared_ptr<const engine::AudioClip> c) { playClip(static_cast<SoundType>(t), std::move(c)); });
}

void SoundManager::replay(Type type) {
    // A source that has been given nothing to play yet (the music before the first stage's, in a build whose title
    // plays its own) has nothing to start again.
    if (auto* s = source(type); s && s->clip) {
        s->stop();
        s->play();
    }
}
void SoundManager::stop(Type type) {
    if (auto* s = source(type)) s->stop();
}
void SoundManager::StopStageSound() {
    stop(SoundType::Battle);
    stop(SoundType::Quote);
}

void SoundManager::PlayContentBgm(bool play, const std::string& name) {
    auto* s = source(SoundType::GachaBgm);
    if (!s) return;
    if (!play || name.empty()) {
        s->stop();
        s->clip = nullptr;
        return;
    }
    auto clip = loadNamedSound(SoundName::GetSoundKey(SoundType::BGM, name), name);
    // The same music goes on; the same music a hidden source stopped starts again (the recruitment's, left on the
    // source, for the colour workshop that plays it too). A music that is not there takes the place of the one
    // before all the same: the content asking for it is not the one whose music was playing.
    if (!clip) {
        s->stop();
        s->clip = nullptr;
        return;
    }
    if (clip == s->clip && s->isPlaying()) return;
    s->clip = clip;
    s->loop = true;
    s->play();
}

std::string SoundManager::GetHeroQuoteResKey(QuoteType type, const std::string& heroName) {
    std::string language = "english";
    if (Setting::buildType == BuildType::ambrisk)
        language = "chinese";
    else if (Locale::getCurLocaleLang() == Language::Japanese)
        language = "japanese";
    else if (Locale::getCurLocaleLang() == Language::Korean)
        language = "korean";
    return "media/ingame_voice/" + language + "_" + quoteKeyDict().at(type) + "_" + heroName + ".mp3";
}

void SoundManager::SetStageMuteState(bool contentOn) {
    sound().isGachaState = contentOn;
    for (auto t : {SoundType::BGM, SoundType::Battle, SoundType::Quote}) sound().muted[t] = contentOn;
    for (auto t : {SoundType::GachaBgm, SoundType::GachaEffect}) {
        sound().muted[t] = !contentOn;
        if (auto* s = source(t)) s->gameObject().setActive(contentOn);  // a hidden content source stops
    }
    applyMutes();
}

void SoundManager::SetUIState(bool opened) {
    sound().stateCount += opened ? 1 : -1;
    bool quiet = sound().stateCount <= 0;
    sound().muted[SoundType::Battle] = !quiet;
    sound().muted[SoundType::Quote] = !quiet;
    sound().muted[SoundType::GachaEffect] = quiet;
    if (auto* s = source(SoundType::GachaEffect)) s->gameObject().setActive(!quiet);
    applyMutes();
}

void SoundManager::SetGachaResultState(bool on) {
    auto* s = source(SoundType::GachaBgm);
    if (!s) return;
    if (on) {
        sound().contentBgm_OrgVolume = s->volume;
        s->volume *= 0.5f;
    } else {
        s->volume = sound().contentBgm_OrgVolume;
    }
}

const std::map<QuoteType, std::string>& SoundManager::quoteKeyDict() {
    static const std::map<QuoteType, std::string> d = {{QuoteType::QUOTE_RECRUIT, "quote_recruit"},
                                                       {QuoteType::QUOTE_ATTACK, "quote_attack"},
                                                       {QuoteType::QUOTE_MVP, "quote_mvp"},
                                                       {QuoteType::QUOTE_TOUCH_POS, "quote_touch_pos"},
                                                       {QuoteType::QUOTE_TOUCH_NEG, "quote_touch_neg"}};
    return d;
}

engine::AudioSource* SoundManager::battleBgmSource() { return source(SoundType::BGM); }
engine::AudioSource* SoundManager::battleEffectSource() { return source(SoundType::Battle); }
engine::AudioSource* SoundManager::battleQuoteSource() { return source(SoundType::Quote); }
engine::AudioSource* SoundManager::contentBgmSource() { return source(SoundType::GachaBgm); }
engine::AudioSource* SoundManager::contentFxSource() { return source(SoundType::GachaEffect); }

bool SoundManager::isGachaState() { return sound().isGachaState; }
int SoundManager::stateCount() { return sound().stateCount; }
bool SoundManager::sourceMuted(Type type) { return sound().muted[type]; }
const std::string& SoundManager::currentBgm() { return sound().bgm; }

}  // namespace foundation
