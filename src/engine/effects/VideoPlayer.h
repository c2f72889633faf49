#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

class AudioClip;

/// A short film: pictures at a frame rate, and a sound that plays with them.
struct VideoClip {
    std::vector<SpriteRef> frames;
    float frameRate = 12;
    std::shared_ptr<const AudioClip> sound;
    float length() const { return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0; }
};

/// Shows a VideoClip over its rectangle, with its sound on the object's AudioSource (added when missing).
class VideoPlayer : public Graphic {
    COMPONENT(VideoPlayer)
public:
    std::shared_ptr<const VideoClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    /// Checks the clip and gets it ready; `onPrepared` follows on the next update. False, with an error line, for a
    /// clip with no pictures.
    bool prepare();
    bool isPrepared() const { return _prepared; }
    /// Plays from the current time (preparing first when needed).
    void play();
    void pause();
    /// Back to the start, not playing.
    void stop();
    bool isPlaying() const { return _playing; }
    double time() const { return _time; }
    int frame() const;

    Event<VideoPlayer&> onPrepared;
    /// Raised at the end of the clip (each pass when looping).
    Event<VideoPlayer&> onFinished;

    void draw(DrawList& list) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool _prepared = false, _preparedPending = false, _playing = false;
    double _time = 0;
};

}  // namespace engine
