#pragma once
#include <optional>
#include <string>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class Component;
class Routine;
}  // namespace engine

namespace foundation {

ENUM(SceneType, int, title = 0, ui = 1, game = 2, combat = 3, Cutscene = 4, starry_coast = 5, guild_lobby = 6,
     combat_lobby = 7)

/// The scenes of the game and the numbered slot each occupies: at most one scene per slot, so loading the game
/// replaces the title and a lobby replaces another lobby. The slot table changes the moment an operation is asked
/// for; the operations themselves run one at a time, in the order they were asked for, on the start object.
class SceneManager {
public:
    using Type = SceneType;
    struct SceneInfo {
        std::string filename;
        int level = 0;
    };

    static const engine::Dict<Type, SceneInfo>& dict();
    static void init(engine::Component& host);
    static bool isInit();
    /// A scene opened without the start scene goes back to it.
    static void checkInit();
    static void load(Type type);
    static void unload(Type type);
    static void unloadAndLoad(Type unloadType, Type loadType);
    /// Whether the type's slot is taken, by any scene.
    static bool checkSceneActive(Type type);
    /// Whether the type's slot holds this type's scene.
    static bool IsSceneActive(Type type);
    /// Whether a scene operation is running.
    static bool onAction();
    /// The scene each slot holds or is about to hold.
    static const engine::Dict<int, SceneInfo>& levelDict();
    static void reset();

private:
    static engine::Routine run(std::string label, std::optional<std::string> unloadName,
                               std::optional<std::string> loadName, std::optional<std::string> extraName);
};

/// Fits the picture and the screen canvas to the device once at start: the canvas is 720 units wide on screens as
/// tall as 16:9 or taller, 1280 units high on wider ones, and the picture keeps the device's shape.
class GameScreen {
public:
    static constexpr int UI_DEFAULT_WIDTH = 720;
    static constexpr int UI_DEFAULT_HEIGHT = 1280;
    static constexpr float default_aspect = 1.7777778f;

    static inline float screen_aspect = 0;
    static inline float fixedCanvasHeight = 1280;
    static inline float notchHeight = 0;
    static inline float fixedCanvasWidth = 720;
    static inline int canvasScalerValue = 0;
    /// The picture's size in pixels after the set-up.
    static inline int resolutionWidth = 0, resolutionHeight = 0;

    /// Uses the window's pixel size and its safe area's lower edge, and asks the engine for the picture's size.
    static void initScreen(bool isFullscreen);
    static void initScreen(bool isFullscreen, int width, int height, float safeAreaY);
    /// Gives a camera the orthographic half-height that shows the canvas's height (a hundredth of it, halved);
    /// nothing calls it.
    static void initGameCameraSize(engine::Camera& camera);
};

}  // namespace foundation
