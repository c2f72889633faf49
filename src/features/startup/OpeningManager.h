#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "features/startup/logic/SRTParser.h"

namespace engine {
class Label;
}

namespace startup {

/// The opening clip: shown on its surface for its length, with a clock the subtitles follow. The clip's pictures are
/// the title art; its length and subtitle text come from the title layout.
class OpeningClip : public engine::Component {
    COMPONENT(OpeningClip)
public:
    VIEW_VALUE(float, length, 6.f);
    void Prepare() { _prepared = true; }
    bool isPrepared() const { return _prepared; }
    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    double time() const { return _time; }

protected:
    void update() override;

private:
    bool _prepared = false, _playing = false;
    double _time = 0;
};

/// Shows the subtitles of a clip: follows its clock, picks the line for the time and cross-fades two text fields so
/// that each new line fades in while the one before fades out.
class SubtitleDisplayer : public engine::Component {
    COMPONENT(SubtitleDisplayer)
public:
    VIEW(engine::Label, Text);
    VIEW(engine::Label, Text2);
    VIEW_VALUE(float, FadeTime, 0.4f);
    /// The font both fields take when the language is Japanese.
    std::string jpFA = "Noto Sans CJK JP";
    std::optional<std::string> Subtitle;
    OpeningClip* videoPlayer = nullptr;
    bool _isPaused = false;

    void SetSubtitleAsset(std::optional<std::string> text) { Subtitle = std::move(text); }
    void Play();
    void Stop();
    bool running() const { return _routine.valid() && !_routine.done(); }

private:
    engine::Routine Begin();
    engine::Routine Fade(engine::Label* field, float targetAlpha, bool easeIn);
    engine::Routine FadeTextIn(engine::Label* field) { return Fade(field, 1, true); }
    engine::Routine FadeTextOut(engine::Label* field) { return Fade(field, 0, false); }
    engine::RoutineHandle _routine;
    bool _isPausedTimeSet = false;
    float _pausedTime = 0;
};

class TitleMain;

/// The base title's opening: plays the clip of the language once per device, with its subtitles, then starts the
/// title flow. The M key skips it.
class OpeningManager : public engine::Component {
    COMPONENT(OpeningManager)
public:
    VIEW(engine::GameObject, videoViewer);
    VIEW(OpeningClip, videoPlayer);
    VIEW(SubtitleDisplayer, subtitlePlayer);
    TitleMain* titleMain = nullptr;
    /// The clips of the three languages of the opening (their lengths in seconds).
    float videoKorean = 7, videoEnglish = 7, videoJapanese = 7;
    /// The opening canvas's width/height match: 1 matches the height.
    float openingCanvasScaler = 0;
    bool useOpening = true;

    void SkipIntro();
    void LoadSubtitle() {}

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine opening();
};

/// The publisher's opening: plays the clip once per device, over the title, with its subtitles and a skip button.
class OpeningManagerAmbrisk : public engine::Component {
    COMPONENT(OpeningManagerAmbrisk)
public:
    VIEW(engine::GameObject, videoViewer);
    VIEW(OpeningClip, videoPlayer);
    VIEW(SubtitleDisplayer, subtitlePlayer);
    VIEW_OPTIONAL(engine::GameObject, _skipBtn);
    engine::GameObject* _uiCanvas = nullptr;
    /// The clip's length in seconds, and the opening canvas's width/height match.
    float videoChinese = 7;
    float openingCanvasScaler = 0;
    bool useOpening = true;

    engine::Routine Show();
    VIEW_EVENT(SkipIntro);

protected:
    void awake() override;
};

}  // namespace startup
