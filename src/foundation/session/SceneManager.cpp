/*
 * Keeps at most one scene per level and swaps scenes through a routine that unloads first and
 * loads afterwards; GameScreen works out the canvas and resolution sizes. load, unload and
 * unloadAndLoad change levelDict at once and then start run on the host given to init, so the
 * table tells what was asked for, not what has finished loading. The onAction flag makes the
 * routines take turns. init must come before any of the three, since without a host no routine
 * starts.
 */
#include "foundation/session/SceneManager.h"

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "foundation/core/Log.h"

namespace foundation {
namespace {
struct SceneState {
    engine::Handle<engine::Component> m;
    bool isInit = false;
    engine::Dict<int, SceneManager::SceneInfo> levelDict;
    bool onAction = false;
};
SceneState& sceneState() {
    static SceneState s;
    return s;
}
// Each entry is a scene name and its level. Types with the same level displace each other:
// StarryCoast, GuildLobby and CombatLobby share 3, Title and Game share 1.
engine::Dict<SceneType, SceneManager::SceneInfo> makeSceneTable() {
    return {{SceneType::title, {"Title", 1}},
            {SceneType::ui, {"UI", 5}},
            {SceneType::game, {"Game", 1}},
            {SceneType::combat, {"Combat", 2}},
            {SceneType::Cutscene, {"CutsceneTest", 6}},
            {SceneType::starry_coast, {"StarryCoast", 3}},
            {SceneType::guild_lobby, {"GuildLobby", 3}},
            {SceneType::combat_lobby, {"CombatLobby", 3}}};
}
void start(std::string label, std::optional<std::string> unloadName, std::optional<std::string> loadName,
           std::optional<std::string> extraName,
           engine::Routine (*run)(std::string, std::optional<std::string>, std::optional<std::string>,
                                  std::optional<std::string>)) {
    auto* host = sceneState().m.tryGet();
    if (!host) {
        Log::e("[SceneManager] no host for the scene routine", label);
        return;
    }
    // The strings are moved into run, which takes them by value: a coroutine keeps its own copy of
    // such parameters, while references would dangle once this function returned.
    host->startRoutine(run(std::move(label), std::move(unloadName), std::move(loadName), std::move(extraName)));
}
}  // namespace

const engine::Dict<SceneType, SceneManager::SceneInfo>& SceneManager::dict() {
    static const auto table = makeSceneTable();
    return table;
}

void SceneManager::init(engine::Component& host) {
    sceneState().m = host.handle<engine::Component>();
    sceneState().isInit = true;
}
bool SceneManager::isInit() { return sceneState().isInit; }
bool SceneManager::onAction() { return sceneState().onAction; }
const engine::Dict<int, SceneManager::SceneInfo>& SceneManager::levelDict() { return sceneState().levelDict; }

void SceneManager::checkInit() {
    if (!sceneState().isInit) engine::World::loadSceneSingle("Start");
}

void SceneManager::load(Type type) {
    const auto& e = dict().at(type);
    std::optional<std::string> unloadName;
    if (auto* held = sceneState().levelDict.find(e.level)) {
        // Copied before the erase, because held points into the dictionary. Loading the type that
        // already holds the level unloads its scene and loads it again.
        unloadName = held->filename;
        sceneState().levelDict.erase(e.level);
    }
    sceneState().levelDict.set(e.level, e);
    start("load", unloadName, e.filename, std::nullopt, &SceneManager::run);
}

void SceneManager::unload(Type type) {
    const auto& e = dict().at(type);
    // Only the type's own scene is taken out of its slot; another type's scene there stays.
    if (auto* held = sceneState().levelDict.find(e.level); held && held->filename != e.filename) return;
    // An empty slot gets here too, so the unload is still requested for a scene the table does not
    // list.
    sceneState().levelDict.erase(e.level);
    start("unload", e.filename, std::nullopt, std::nullopt, &SceneManager::run);
}

void SceneManager::unloadAndLoad(Type unloadType, Type loadType) {
    const auto& u = dict().at(unloadType);
    const auto& l = dict().at(loadType);
    std::optional<std::string> extra;
    // The target level may hold a third scene, which has to go as well. With GuildLobby on level
    // 3, going from combat to starry_coast unloads Combat, then GuildLobby, and loads StarryCoast.
    // When both types share a level, as title and game do, there is no extra one.
    if (auto* held = sceneState().levelDict.find(l.level); held && l.level != u.level) {
        extra = held->filename;
        sceneState().levelDict.erase(l.level);
    }
    // Erase comes before set: with a shared level the other order would remove the new entry.
    sceneState().levelDict.erase(u.level);
    sceneState().levelDict.set(l.level, l);
    start("unloadAndLoad", u.filename, l.filename, extra, &SceneManager::run);
}

// True when any scene holds the type's level, so asking for title also answers true while Game is
// there; IsSceneActive compares the scene name too.
bool SceneManager::checkSceneActive(Type type) { return sceneState().levelDict.contains(dict().at(type).level); }

bool SceneManager::IsSceneActive(Type type) {
    const auto& e = dict().at(type);
    auto* held = sceneState().levelDict.find(e.level);
    return held && held->filename == e.filename;
}

engine::Routine SceneManager::run(std::string label, std::optional<std::string> unloadName,
                                  std::optional<std::string> loadName, std::optional<std::string> extraName) {
    Log::i("[SceneManager] " + label, unloadName, loadName);
    // Waits for the swap under way. Nothing suspends between the end of the wait and setting the
    // flag, so two routines cannot both pass.
    co_await engine::whileTrue([] { return sceneState().onAction; });
    sceneState().onAction = true;
    std::optional<std::string>* unloads[2] = {&unloadName, &extraName};
    for (int i = 0; i < 2; ++i) {
        auto* name = unloads[i];
        if (!*name) continue;
        Log::i("[SC unload begin] ", **name);
        auto op = engine::World::unloadSceneAsync(**name);
        // An operation that is already done is not waited for; the lambda keeps its own copy of
        // op.
        if (!op->isDone) co_await engine::until([op] { return op->isDone; });
        engine::World::unloadUnusedAssets();
        Log::i("[SC unload end] ", **name);
    }
    if (!loadName) {
        // Both ways out must clear the flag, or every later swap would wait for ever.
        sceneState().onAction = false;
        co_return;
    }
    Log::i("[SC load begin] ", *loadName);
    auto op = engine::World::loadSceneAsync(*loadName);
    if (!op->isDone) co_await engine::until([op] { return op->isDone; });
    Log::i("[SC load end] ", *loadName);
    // A first start loads the title before the screens' scene, so the screens draw over it and take the taps: the
    // sign-in question, the notices, the terms. A logout loads the title again after them; it goes back under them.
    if (*loadName == dict().at(SceneType::title).filename)
        if (auto* title = engine::World::findScene(*loadName))
            if (auto* screens = engine::World::findScene(dict().at(SceneType::ui).filename))
                engine::World::placeSceneBefore(*title, *screens);
    sceneState().onAction = false;
}

void SceneManager::reset() { sceneState() = SceneState{}; }

void GameScreen::initGameCameraSize(engine::Camera& camera) {
    // Half the canvas height at 100 units to one: a height of 1280 gives 6.4. initScreen sets that
    // height, so it should run first.
    camera.orthographicSize = fixedCanvasHeight / 100.f * 0.5f;
}

void GameScreen::initScreen(bool isFullscreen) {
    engine::Screen::neverSleep();
    // The safe area's lower edge, in pixels from the bottom, as the notch height is measured.
    const int width = engine::Screen::pixelWidth, height = engine::Screen::pixelHeight;
    // Scales the safe area from design units to pixels; the overload below turns it into canvas
    // units.
    const float safeAreaY = engine::Screen::safeArea().y * static_cast<float>(height) / engine::Screen::designHeight;
    initScreen(isFullscreen, width, height, safeAreaY);
    engine::Screen::setResolution(resolutionWidth, resolutionHeight, isFullscreen);
}

void GameScreen::initScreen(bool, int width, int height, float safeAreaY) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // Height over width, so a larger value means a taller screen.
    screen_aspect = H / W;
    // Tall screens keep a canvas width of 720 and let the height grow: 1080 by 2400 pixels has a
    // scale of 1.5, giving a height of 1600, and a safe area of 90 pixels becomes a notch of 60.
    if (screen_aspect >= default_aspect) {
        resolutionHeight = static_cast<int>(W * default_aspect);
        // Dividing by the screen's own aspect keeps its shape, and in this branch neither side
        // exceeds the real pixels; the casts cut off fractions.
        resolutionWidth = static_cast<int>(static_cast<float>(resolutionHeight) / screen_aspect);
        fixedCanvasHeight = H / (W / 720.f);
        notchHeight = safeAreaY / (W / 720.f);
        fixedCanvasWidth = 720;
        canvasScalerValue = 0;
    } else {
        // Wider screens fix the height at 1280 instead: 1536 by 2048 pixels has a scale of 1.6 and
        // gives a canvas of 960 by 1280.
        resolutionWidth = static_cast<int>(H / default_aspect);
        resolutionHeight = static_cast<int>(screen_aspect * static_cast<float>(resolutionWidth));
        fixedCanvasHeight = H / (H / 1280.f);
        notchHeight = safeAreaY / (H / 1280.f);
        fixedCanvasWidth = W / (H / 1280.f);
        canvasScalerValue = 1;
    }
}

}  // namespace foundation
