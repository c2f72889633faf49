#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/battle/data/BattleEnums.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class GameObject;
class SkeletonAnimation;
class SkeletonData;
struct EventKey;
struct TrackEntry;
}  // namespace engine

namespace features {

class CombatUnitView;

/// What a figure does when its animation reaches an event.
ENUM(HandleType, int, None = 0, Sound = 1, Effect = 2, Action = 3, FX = 4, TMP_HitTiming = 5)

/// One binding: the skeleton event, the kind of reaction and the key of that reaction in its list.
struct HandleData {
    std::string eventName;
    HandleType handleType = HandleType::None;
    std::string dataKey;
};

/// A sound the figure makes, at a pitch that varies a little every time.
struct SoundData {
    std::string key;
    engine::Handle<engine::AudioSource> audioSource;
    /// The sound's key in the package; empty for none.
    std::string audioClip;
    float basePitch = 1;
    float randomPitchOffset = 0.1f;
    void PlaySound();
};

/// Callbacks bound by the figure's template.
struct FuncData {
    std::string key;
    std::vector<std::function<void()>> act;
};

/// A particle effect that is part of the figure, placed by target and point.
struct EffectData {
    std::string key;
    engine::Handle<engine::ParticleSystem> effectSource;
    EffectTargetType effTarget = EffectTargetType::None;
    EffectPos effPos = EffectPos::None;
    void PlayEffect(CombatUnitView* view);
};

/// A pooled battle effect played by key, placed by target and point.
struct FxPlayData {
    std::string key;
    std::string fxResKey;
    EffectTargetType effTarget = EffectTargetType::None;
    EffectPos effPos = EffectPos::None;
    void PlayEffect(CombatUnitView* view);
};

/// Binds a figure's animation events to reactions without code of the figure's own: a footstep's sound, a spell's
/// sparks, a callback, a pooled battle effect. It sits beside the unit view; its template fills the lists and the
/// bindings, and `Init` checks every binding against the skeleton's events and listens from then on.
class SpineEventHandler : public engine::Component {
    COMPONENT(SpineEventHandler)
public:
    engine::Handle<CombatUnitView> m_targetUnitView;
    engine::Handle<engine::SkeletonAnimation> m_targetSpine;
    /// Named by the template; nothing reads it.
    std::string eventName;
    std::vector<HandleData> m_dataList;
    std::unordered_map<std::string, std::vector<HandleData>> m_handleDataDict;
    std::vector<SoundData> m_soundDataList;
    std::vector<FuncData> m_funcDataList;
    std::vector<EffectData> m_effectDataList;
    std::vector<FxPlayData> m_fxPlayDataList;
    // The lists by key; a later record with a key already taken is reported and left out.
    std::unordered_map<std::string, SoundData*> m_soundDict;
    std::unordered_map<std::string, FuncData*> m_funcDict;
    std::unordered_map<std::string, EffectData*> m_effectDict;
    std::unordered_map<std::string, FxPlayData*> m_fxDataDict;
    bool logDebugMessage = false;
    engine::Handle<engine::AudioSource> m_testAudioSource;
    bool m_isTestMode = false;

    /// Gives a unit figure the reactions its kind carries, for the events its skeleton has: a footstep's sound,
    /// a creature's landing when its entrance ends, and sparks from the figure when a skill lands.
    static SpineEventHandler& AttachToFigure(engine::GameObject& root, const engine::SkeletonData& data);

    /// Builds the maps, drops the bindings of events the skeleton lacks and listens to the skeleton. Called again
    /// when the figure's skeleton is rebuilt.
    void Init();
    void HandleAnimationStateEvent(engine::TrackEntry& entry, const engine::EventKey& key);
    void SoundPlay(const HandleData& data);
    void EffectPlay(const HandleData& data);
    void FuncCall(const HandleData& data);
    void FxPlay(const HandleData& data);

protected:
    void start() override;
    void onDestroy() override;

private:
    void unsubscribe();
    std::weak_ptr<void> _listenedState;
    int _listenId = -1, _rebuildId = -1;
};

}  // namespace features
