#pragma once
#include <functional>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UI.h"

namespace engine {
class Animator;
class Image;
class Label;
class Gauge;
class CanvasGroup;
}  // namespace engine

namespace features {
class GachaDirection;
}

namespace startup {

ENUM(FrameAnimKey, int, NONE = 0, Hide = 1, Show = 2, Return = 3, Show_Top = 4, Hide_Top = 5)

/// The power-saving view: battery, clock, stage and one idling character on a dark screen; two taps wake the game.
class UISafeMode : public engine::Component {
    COMPONENT(UISafeMode)
public:
    static constexpr float MULTI_CHECK_TIME = 0.5f;
    VIEW_OPTIONAL(engine::Gauge, _batterySlider);
    VIEW_OPTIONAL(engine::Label, _batteryText);
    VIEW_OPTIONAL(engine::Label, _timeText);
    VIEW_OPTIONAL(engine::Label, _stageText);
    VIEW_LIST(engine::GameObject, _characterObjList);
    float lastTouchTime = -100;

    void OnCreate();
    void OnActivate();
    void OnDeactivate();
    VIEW_EVENT(OnClickCloseBtn);
    /// The battery line for a level from 0 to 1 (-1 when the device cannot tell).
    static std::string batteryText(float level);

private:
    engine::Routine BuildEnumerator();
    engine::RoutineHandle _refresh;
    bool _isMultiTouch = false;
};

/// The root of the UI scene, present from the title on: it hands its layers to the screen manager, owns the main
/// frame animation, the title logo and touch-to-start, and the power-saving view, and opens the home-entry popups
/// once per run.
class UIMain : public engine::Component {
    COMPONENT(UIMain)
public:
    /// One screen layer and its container.
    struct UILayerData {
        UI::Layer layer;
        engine::GameObject* obj;
    };
    /// The title logo of one language.
    struct TitleLogo {
        foundation::Language language;
        std::string logoSpr, whiteSpr;
    };
    /// A screen made ahead of its first show.
    struct PreloadUI {
        UI::Type type;
        std::string templatePath;
    };
    static constexpr const char* LOGO_SHOW_TRIGGER = "logo_show";
    static constexpr const char* LOGO_OUT_TRIGGER = "logo_out";
    static constexpr const char* LOGO_ONLYFADE_TRIGGER = "logo_onlyfade";

    static inline UIMain* instance = nullptr;
    /// Layouts that features lay over the whole interface (the tutorial overlay), built with the UI scene.
    static inline std::vector<std::string> overlays;
    std::vector<UILayerData> layerDataArray;
    std::vector<TitleLogo> logoList;
    engine::CanvasGroup* uiCanvasGroup = nullptr;
    engine::CanvasGroup* logoCanvasGroup = nullptr;
    int mainCanvasScaler = 0;
    VIEW_OPTIONAL(engine::GameObject, mainRect);
    VIEW_OPTIONAL(engine::GameObject, mainBelowRect);
    VIEW_OPTIONAL(engine::GameObject, guideArrowTransform);
    VIEW_OPTIONAL(engine::Image, logoImg);
    VIEW_OPTIONAL(engine::Image, whiteLogoImg);
    /// The last trigger given to the logo's animation.
    std::string logoTrigger;
    engine::Animator* logoAnimator = nullptr;
    UISafeMode* uiSafeMode = nullptr;
    /// The recruitment reveal, made under this root; none in a game built without recruitment.
    features::GachaDirection* gachaDirection = nullptr;
    VIEW_OPTIONAL(engine::GameObject, logoObj);
    VIEW_OPTIONAL(engine::Label, txtTouchToStart);
    engine::GameObject* mainCanvas = nullptr;

    void ShowStageMainUI(FrameAnimKey key, std::function<void()> cb = nullptr);
    void ActiveLogoCanvas(bool flag);
    void PlayTitleLogoStart();
    /// The logo's clip of a start that awaits no touch: the logo fades in without its touch-to-start.
    void PlayTitleLogoOnlyFade();
    void PlayTitleLogoOut();
    VIEW_EVENT(TestTouchToStart);
    void firstPage();
    /// Flips whether the main canvas draws.
    void TestCanvasEnable();
    /// Fades the whole interface in (true) or out over `duration` seconds of frame time. Input is off while it
    /// fades; fading in gives it back once the interface is fully shown, fading out leaves it off.
    engine::Routine appear(bool flag, float duration);
    /// Stage-world points just above the bottom panel, for the battle camera and the stage's win handling.
    engine::Vec2 GetBelowTransformTopPos();
    float GetBattleInfoTransformTopPos();
    /// Builds the UI scene's layers and popup depths under this root.
    void buildLayers();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine startSequence();
    engine::Routine frameAnimation(FrameAnimKey key);
    std::function<void()> _frameAnimCb;
    engine::Animator* _frameAnimator = nullptr;
};

/// The root of the game scene, present while the player is in the game: loads the battle, starts the sound channels
/// and the options, maps the back key, restarts the power-saving deadline on every touch and counts the play time.
class GameMain : public engine::Component {
    COMPONENT(GameMain)
public:
    static inline GameMain* instance = nullptr;
    /// Starts a routine on the game root, which outlives every screen and the UI root's own routines; before the
    /// game scene has made its root, on the UI root.
    static engine::RoutineHandle run(engine::Routine routine);
    /// The mixer of the sound channels, handed to the sound player: a channel's volume in decibels.
    std::function<void(const std::string&, float)> audioMixer;
    static void SetAllSoundType(bool mute);
    void CheckAudioSetting(bool deviceWasChanged);
    void PlayOnGameStart();
    /// The play-time marks that are reported, with their event names.
    static const char* playTimeEvent(int64_t seconds);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    engine::Routine SavePlayTimeEnumerator();
};

}  // namespace startup
