#pragma once
#include <any>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"

namespace features {

/// The full-screen reveal between a pull and its result page: a start timeline that waits for a touch, then the
/// timeline of the pull's best grade. A skip ends it at any moment. While it plays the rest of the game's screen is
/// covered and the stage overlay is held back.
class GachaDirection : public engine::Component {
    COMPONENT(GachaDirection)
public:
    VIEW(engine::TimelineDirector, _startDirector);
    VIEW(engine::TimelineDirector, _grade1Director);
    VIEW(engine::TimelineDirector, _grade2Director);
    VIEW(engine::TimelineDirector, _grade3Director);
    VIEW(engine::Button, _startBtn);
    VIEW(engine::Button, _skipBtn);
    VIEW(engine::Label, _startText);
    VIEW(engine::Label, _skipText);
    VIEW(engine::CanvasGroup, _fadeObj);

    static inline GachaDirection* Instance = nullptr;
    /// Makes the reveal under the UI root, once.
    static GachaDirection* Create(engine::GameObject& uiRoot);
    void Init();
    void Play(const std::vector<std::any>& args);
    void OnClickStartBtn();
    void OnClickSkipBtn() { Finish(); }
    void Pause();
    void Finish();
    bool isPlaying() const { return _playing; }
    engine::TimelineDirector* selectDirector() const { return _selectDirector; }
    /// Frames the restore waits for the result page before it gives up and restores anyway.
    static constexpr int RESULT_WAIT_MAX_FRAME = 180;

protected:
    void onDestroy() override;

private:
    void onSignal(engine::TimelineDirector&, const engine::TimelineMarker& marker);
    engine::Routine restoreAfterResult();
    engine::TimelineDirector* _selectDirector = nullptr;
    bool _isInit = false;
    bool _playing = false;
};

}  // namespace features
