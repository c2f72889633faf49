/*
 * Runs the intro clip with its subtitles and remembers in the save that it has been shown. The
 * clip is a clock: while playing it adds up frame time until its length is reached. The subtitle
 * routine polls that clock each frame and swaps two text fields as lines change. The managers pick
 * length and subtitle text, prepare the clip, start it before the subtitles, then wait until it no
 * longer plays. A skip merely stops the clip, so the waiting routine goes through the same ending
 * as a full run.
 */
#include "features/startup/OpeningManager.h"

#include <cmath>

#include "engine/animation/Tween.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "features/platform/AmbriskManager.h"
#include "features/startup/StartMain.h"
#include "features/startup/TitleMain.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextResources.h"
#include "foundation/session/SceneManager.h"

namespace startup {

void OpeningClip::Play() {
    _playing = true;
    _time = 0;
}
// The time reached is kept, so the clock stands still here until the next Play rewinds it.
void OpeningClip::Stop() { _playing = false; }
void OpeningClip::update() {
    if (!_playing) return;
    // Unscaled time keeps the clip at real speed whatever the game's time scale is.
    _time += engine::Time::unscaledDeltaTime;
    if (_time >= length) _playing = false;
}

void SubtitleDisplayer::Play() {
    // Ends an earlier display first, so that two routines never drive the same pair of fields.
    Stop();
    if (foundation::Locale::getCurLocaleLang() == foundation::Language::Japanese) {
        for (auto* field : {Text.get(), Text2.get()}) {
            auto style = field->style();
            style.font = jpFA;
            field->setStyle(style);
        }
    }
    _routine = startRoutine(Begin());
}

void SubtitleDisplayer::Stop() {
    if (_routine.valid()) _routine.stop();
    _routine = {};
}

namespace {
/// The fade time as the subtitles keep it: to one decimal, cut toward zero.
float oneDecimal(float seconds) { return std::trunc(seconds * 10) / 10; }
}  // namespace

engine::Routine SubtitleDisplayer::Fade(engine::Label* field, float targetAlpha, bool easeIn) {
    // The fade is the field's own tween, apart from the display routine: a display stopped meanwhile leaves a begun
    // fade to run to its end. The routine only waits for it.
    auto to = field->color;
    // Only the alpha moves; the field keeps the colour it has when the fade begins.
    to.a = targetAlpha;
    // A FadeTime of 0.47 fades for 0.4 s; 0.05 is cut to 0 and takes the 0.01 s minimum instead.
    auto fade = engine::tween::colorTo(field->gameObject(), to, std::max(0.01f, oneDecimal(FadeTime)));
    fade->easing = easeIn ? engine::Ease::InSine : engine::Ease::OutSine;
    if (targetAlpha == 0) fade->onComplete.add(*field, [field] { field->setText(""); });
    // Held weakly so that waiting does not keep the tween alive; one already gone counts as
    // finished.
    std::weak_ptr<engine::Tween> running = fade;
    co_await engine::until([running] {
        auto t = running.lock();
        return !t || t->isComplete() || t->isKilled();
    });
}

engine::Routine SubtitleDisplayer::Begin() {
    if (!Subtitle) {
        foundation::Log::w("Subtitle file is null. break");
        co_return;
    }
    engine::Label* shown = Text.get();
    engine::Label* hidden = Text2.get();
    shown->setText("");
    hidden->setText("");
    shown->gameObject().setActive(true);
    hidden->gameObject().setActive(true);
    co_await FadeTextOut(shown);
    co_await FadeTextOut(hidden);
    SRTParser parser(Subtitle);
    auto clock = [this] { return videoPlayer ? static_cast<float>(videoPlayer->time()) : 0.f; };
    // Subtitle times count from this reading, taken after both fades: if it is 0.8, a clock of 3.0
    // looks up 2.2.
    float startTime = clock();
    SubtitleRef current;
    while (true) {
        // A pause holds the current line. The clip's clock may run on, so on resuming startTime
        // moves by the time missed: paused at 3.0 and resumed at 5.0, it grows by 2.0 and the
        // lookup goes on where it left off.
        if (_isPaused) {
            if (!_isPausedTimeSet) {
                _pausedTime = clock();
                _isPausedTimeSet = true;
            }
            co_await engine::nextFrame();
            continue;
        }
        if (_isPausedTimeSet) {
            startTime += clock() - _pausedTime;
            _isPausedTimeSet = false;
        }
        auto block = parser.GetForTime(clock() - startTime);
        // No block means the subtitles are over: both fields fade together, the first in its own
        // routine, and the display ends.
        if (!block) {
            startRoutine(FadeTextOut(shown));
            co_await FadeTextOut(hidden);
            shown->gameObject().setActive(false);
            hidden->gameObject().setActive(false);
            co_return;
        }
        if (block == current) {
            co_await engine::nextFrame();
            continue;
        }
        current = block;
        // The field with the old line becomes the hidden one, and the new line goes into the
        // other.
        std::swap(shown, hidden);
        shown->setText(block->Text);
        startRoutine(FadeTextOut(hidden));
        // The old line gets a head start of a third of the fade, about 0.13 s for 0.4. No lookup
        // happens until the new line has faded in.
        co_await engine::seconds(oneDecimal(FadeTime) / 3);
        co_await FadeTextIn(shown);
        co_await engine::nextFrame();
    }
}

/// Height is matched on screens at least as wide as 9:16, width on narrower ones.
static float canvasMatch() {
    // An aspect of 1.5 gives 0.67 and matches height; 2 gives 0.5 and matches width. Zero or less
    // is caught before the division and gives 0.
    return foundation::GameScreen::screen_aspect > 0 && 1.f / foundation::GameScreen::screen_aspect >= 0.5625f ? 1.f
                                                                                                               : 0.f;
}

void OpeningManager::awake() {
    openingCanvasScaler = canvasMatch();
    foundation::SceneManager::checkInit();
}

void OpeningManager::start() { startRoutine(opening()); }

void OpeningManager::update() {
    if (engine::Input::keyPressed(engine::Key::M)) SkipIntro();
}

void OpeningManager::SkipIntro() {
    // Ignored before the clip starts and after it ends, so a skip is logged only for a running
    // clip.
    if (!videoPlayer->isPlaying()) return;
    platform::PluginManager::LogEvent("app_intro_video_skip", false);
    videoPlayer->Stop();
}

engine::Routine OpeningManager::opening() {
    useOpening = foundation::CSave::GetBool("PLAY_OPENING_MV", true);
    auto language = foundation::Locale::getCurLocaleLang();
    const char* subtitle = language == foundation::Language::Korean     ? "Subtitle/korean"
                           : language == foundation::Language::Japanese ? "Subtitle/japanese"
                                                                        : "Subtitle/english";
    // One clip component serves every language; only its length changes.
    videoPlayer->length = language == foundation::Language::Korean     ? videoKorean
                          : language == foundation::Language::Japanese ? videoJapanese
                                                                       : videoEnglish;
    subtitlePlayer->SetSubtitleAsset(foundation::TextResources::load(subtitle));
    subtitlePlayer->videoPlayer = videoPlayer.get();
    if (!useOpening) {
        foundation::CSave::SetBool("PLAY_OPENING_MV", false);
        videoViewer->setActive(false);
        if (titleMain) titleMain->TitleStart();
        co_return;
    }
    StartMain::ShowLoading(false);
    platform::PluginManager::LogEvent("app_intro_video_start");
    videoViewer->setActive(true);
    videoPlayer->Prepare();
    co_await engine::until([this] { return videoPlayer->isPrepared(); });
    videoPlayer->Play();
    subtitlePlayer->Play();
    co_await engine::whileTrue([this] { return videoPlayer->isPlaying(); });
    platform::PluginManager::LogEvent("app_intro_video_end");
    StartMain::ShowLoading(true);
    // Written only after the clip ends or is skipped, so quitting midway plays it again next time.
    foundation::CSave::SetBool("PLAY_OPENING_MV", false);
    videoViewer->setActive(false);
    if (titleMain) titleMain->TitleStart();
}

void OpeningManagerAmbrisk::awake() {
    openingCanvasScaler = canvasMatch();
    foundation::SceneManager::checkInit();
}

engine::Routine OpeningManagerAmbrisk::Show() {
    useOpening = foundation::CSave::GetBool("PLAY_OPENING_MV", true);
    // Returns at once when already shown, leaving the viewer and the UI canvas untouched.
    if (!useOpening) co_return;
    subtitlePlayer->SetSubtitleAsset(foundation::TextResources::load("Subtitle/chinese"));
    subtitlePlayer->videoPlayer = videoPlayer.get();
    videoPlayer->length = videoChinese;
    platform::PluginManager::LogEvent("app_intro_video_start");
    videoViewer->setActive(true);
    videoPlayer->Prepare();
    if (_uiCanvas) _uiCanvas->setActive(false);
    platform::AmbriskManager::TrackingEvent("A0008", true);
    co_await engine::until([this] { return videoPlayer->isPrepared(); });
    videoPlayer->Play();
    subtitlePlayer->Play();
    // Shown only once the clip plays, since SkipIntro does nothing before that.
    if (_skipBtn) _skipBtn->setActive(true);
    co_await engine::whileTrue([this] { return videoPlayer->isPlaying(); });
    platform::PluginManager::LogEvent("app_intro_video_end");
    if (_uiCanvas) _uiCanvas->setActive(true);
    // The same key as in OpeningManager, so a clip shown by either one counts for both.
    foundation::CSave::SetBool("PLAY_OPENING_MV", false);
    videoViewer->setActive(false);
}

void OpeningManagerAmbrisk::SkipIntro() {
    if (!videoPlayer->isPlaying()) return;
    platform::PluginManager::LogEvent("app_intro_video_skip", false);
    videoPlayer->Stop();
}

}  // namespace startup
