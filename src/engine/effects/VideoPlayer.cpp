/*
 * Plays a clip's pictures by a clock that update advances with the frame's time; frame turns that
 * clock into a picture index and draw shows the picture over the rectangle. Playing needs a
 * successful prepare, which play runs itself if there was none, and also starts or resumes the
 * sound on the object's AudioSource. Pausing keeps the clock, while stopping or disabling sets it
 * back to 0.
 */
#include "engine/effects/VideoPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

bool VideoPlayer::prepare() {
    if (!clip || clip->frames.empty() || clip->frameRate <= 0) {
        Log::e("[VideoPlayer] {} has no clip with pictures to play", gameObject().path());
        _prepared = false;
        return false;
    }
    for (auto& f : clip->frames)
        if (!f) {
            Log::e("[VideoPlayer] {}: a picture of the clip is missing", gameObject().path());
            _prepared = false;
            return false;
        }
    // Only the change to prepared queues the event, so repeated calls do not raise it again.
    if (!_prepared) _preparedPending = true;
    _prepared = true;
    return true;
}

void VideoPlayer::play() {
    if (!_prepared && !prepare()) return;
    if (_playing) return;
    _playing = true;
    if (clip->sound) {
        auto& src = gameObject().getOrAddComponent<AudioSource>();
        if (src.clip != clip->sound || !src.isPlaying()) {
            src.clip = clip->sound;
            src.loop = loop;
            src.play();
        } else {
            src.unPause();
        }
    }
}

void VideoPlayer::pause() {
    _playing = false;
    if (auto* src = gameObject().getComponent<AudioSource>()) src->pause();
}

void VideoPlayer::stop() {
    _playing = false;
    _time = 0;
    // A source that has since been given another sound is left alone.
    if (auto* src = gameObject().getComponent<AudioSource>(); src && clip && src->clip == clip->sound) src->stop();
}

int VideoPlayer::frame() const {
    if (!clip || clip->frames.empty()) return 0;
    int f = static_cast<int>(_time * clip->frameRate);
    // At the end of the clip 24 pictures at 12 a second give index 24 at 2 seconds, which is held
    // to 23.
    return std::clamp(f, 0, static_cast<int>(clip->frames.size()) - 1);
}

void VideoPlayer::onEnable() {
    if (playOnAwake) play();
}

void VideoPlayer::onDisable() { stop(); }

void VideoPlayer::update() {
    if (_preparedPending) {
        _preparedPending = false;
        onPrepared(*this);
    }
    if (!_playing || !clip) return;
    _time += Time::deltaTime;
    double len = clip->length();
    if (_time >= len) {
        if (loop && len > 0) {
            _time = std::fmod(_time, len);
            onFinished(*this);
        } else {
            // The clock rests at the end, so the last picture stays; _playing is cleared before
            // the event so that a handler's call to play holds.
            _time = len;
            _playing = false;
            onFinished(*this);
        }
    }
}

void VideoPlayer::draw(DrawList& list) {
    if (!_prepared || !clip || clip->frames.empty()) return;
    const SpriteRef& s = clip->frames[static_cast<size_t>(frame())];
    if (!s) return;
    list.sprite(*s, world(), rect(), color);
}

}  // namespace engine
