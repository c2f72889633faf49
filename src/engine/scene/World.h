#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

/// Every loaded scene and the frame loop over them. A frame runs, in order: the input handler, `update` of every
/// active component, routines waiting for a frame or for time, `lateUpdate`, the drawing hook, routines waiting for
/// the end of the frame, then the deferred destructions.
class World {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    /// Makes a scene loadable by name. The builder fills a fresh scene with its objects.
    static void registerScene(const std::string& name, SceneBuilder builder);
    static bool hasScene(const std::string& name);

    /// Loads a scene beside the loaded ones, over the next frame; the operation reports when it is done. An
    /// unknown name fails the operation with an error line.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    /// Unloads every loaded scene of that name over the next frame.
    static std::shared_ptr<AsyncOperation> unloadSceneAsync(const std::string& name);
    /// Replaces every scene with this one at once.
    static void loadSceneSingle(const std::string& name);
    /// Asks for what no scene uses any more to be let go, as after a scene is unloaded; not waited for: the drawing
    /// layer, through `onUnloadUnusedAssets`, lets go of its copies of the pictures that the next frame does not draw.
    static void unloadUnusedAssets();
    static inline std::function<void()> onUnloadUnusedAssets;

    static Scene* findScene(const std::string& name);
    static std::vector<Scene*> scenes();
    /// Puts a loaded scene just before another in the scenes' order, which is the order they draw and take hits in:
    /// the one before draws under the other.
    static void placeSceneBefore(Scene& scene, Scene& other);
    /// The scene that objects created without a parent join: the newest loaded.
    static Scene& activeScene();
    static void setActiveScene(Scene& scene);

    /// The first active object of that name in any scene (a root first, then depth first), or null.
    static GameObject* findObject(std::string_view name);
    /// Sends a named message to the named object; false when no object or no component took it.
    static bool sendMessage(std::string_view objectName, std::string_view message, const std::string& argument = {});

    /// Runs one frame of `realDelta` seconds (already capped and measured by the caller).
    static void step(double realDelta);
    /// Hooks of the frame, set by the drawing and input layers. `onPoll` runs first: the network client
    /// completes the exchanges that ended, so replies reach the game at one place in the frame.
    static inline std::function<void()> onPoll;
    static inline std::function<void()> onInput;
    static inline std::function<void()> onRender;

    static void broadcastFocus(bool focused);
    static void broadcastPause(bool paused);
    static void broadcastQuit();

    /// Destroys every scene and object at once, for a test's clean start.
    static void reset();

    // Internal: used by GameObject.
    static void scheduleDestroy(std::shared_ptr<GameObject> object);
    static void scheduleDestroy(std::shared_ptr<Component> component);
    static void registerComponent(Component* component);
    /// The component was enabled or its object activated: the frame's passes look at it again.
    static void wakeComponent(Component& component);
    static void callSafely(Component& c, const char* hook, void (Component::*fn)());
    static Scene& rootSceneFor(Scene* preferred);

private:
    struct Impl;
    static void flushDestroys();
};

}  // namespace engine
