/*
 * Builds the screen manager's surroundings for tests, either drawn with real layouts (ScreenTest)
 * or as bare objects (plainScreenLayers). In both, the layers and popup depths are made under one
 * root and handed to UIManager::initLayer, which must come after UIManager::init. ScreenTest then
 * drives screens as a player would: open() runs frames until a screen is active, and taps look up
 * a visible node by name and inject pointer events at its place.
 */
#include "ScreenFixture.h"

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIInstall.h"

using engine::GameObject;

namespace testing_support {
namespace screen_fixture {
class Runner : public engine::Component {
    COMPONENT(Runner)
};

// The returned pointer does not own the object; the parent keeps it alive.
GameObject* stretched(const std::string& name, GameObject* parent) {
    auto o = GameObject::create(name, parent);
    o->addComponent<engine::RectTransform>().stretch();
    return o.get();
}
}  // namespace screen_fixture
using screen_fixture::Runner;
using screen_fixture::stretched;

void ScreenTest::SetUp() {
    EngineTest::SetUp();
    openScreen();
    // A fresh store for each test, so that preferences written by one do not reach the next.
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    foundation::MM::reset();
    UIManager::reset();
    installKit();
    // An asset path is turned into a layout name and loaded. A layout that cannot be loaded gives
    // null instead of an empty object.
    ResourceManager::instantiator() = [](const std::string& path) -> std::shared_ptr<GameObject> {
        auto* made = engine::Layouts::load(layoutOf(path), nullptr);
        return made ? made->shared_from_this() : nullptr;
    };
    // Layouts may name these two components. Where nothing is registered for them, an inert one is
    // supplied; an existing registration is left alone.
    for (const char* name : {"Canvas", "GraphicRaycaster"})
        if (!engine::ComponentRegistry::has(name))
            engine::ComponentRegistry::add(name, [] { return std::make_shared<Runner>(); });

    root = GameObject::create("UI");
    root->addComponent<engine::RectTransform>().stretch();
    root->addComponent<engine::Canvas>();
    root->addComponent<engine::EventSystem>();
    UIManager::init(root->addComponent<Runner>());
    std::vector<UIManager::LayerEntry> layers;
    GameObject* popups = nullptr;
    for (auto layer : engine::enumValues<UI::Layer>()) {
        auto* o = stretched(engine::enumName(layer), root.get());
        layers.push_back({layer, o});
        if (layer == UI::Layer::Popup) popups = o;
    }
    // The depths are children of the Popup layer, created back to front, each with a black dim at
    // 0.6 opacity.
    for (int i = 0; i < 6; ++i) {
        auto* depth = stretched("Depth" + std::to_string(i), popups);
        auto* dim = stretched("Dim", depth);
        dim->addComponent<engine::Image>().color = engine::Color(0, 0, 0, 0.6f);
        depths.push_back(&depth->addComponent<UIPopupLayer>());
    }
    UIManager::initLayer(layers, depths);
}

std::vector<UIPopupLayer*> plainScreenLayers(GameObject& root) {
    std::vector<UIManager::LayerEntry> layers;
    for (auto layer : engine::enumValues<UI::Layer>())
        layers.push_back({layer, GameObject::create(engine::enumName(layer), &root).get()});
    std::vector<UIPopupLayer*> depths;
    // Unlike in ScreenTest, the depths sit under an object of their own beside the layers, and
    // there are four instead of six.
    auto popups = GameObject::create("LayerPopups", &root);
    for (int i = 0; i < 4; ++i) {
        auto depth = GameObject::create("Depth" + std::to_string(i), popups.get());
        GameObject::create("Dim", depth.get());
        depths.push_back(&depth->addComponent<UIPopupLayer>());
    }
    UIManager::initLayer(layers, depths);
    return depths;
}

std::string ScreenTest::layoutOf(const std::string& path) {
    // As the game finds it; a test's own layouts, which no folder lists, by the path itself.
    if (auto layout = ResourceManager::layoutOf(path); !layout.empty()) return layout;
    // Only the leading "ui/" and the seven characters of ".prefab" are removed:
    // "ui/Test/Box.prefab" becomes "Test/Box". A path with neither is returned unchanged.
    std::string name = path;
    if (name.starts_with("ui/")) name = name.substr(3);
    if (name.ends_with(".prefab")) name.resize(name.size() - 7);
    return name;
}

void ScreenTest::TearDown() {
    // The function is cleared, not put back to an earlier one, so a later test has to install its
    // own.
    ResourceManager::instantiator() = nullptr;
    UIManager::reset();
    root.reset();
    engine::PreferenceStore::install(nullptr);
    EngineTest::TearDown();
}

void ScreenTest::settle() { frames(1); }

GameObject* ScreenTest::find(const std::string& name) {
    GameObject* found = nullptr;
    root->visit([&](GameObject& o) {
        // Returning false keeps the visit out of a node's children, so nothing below an inactive
        // node is found. After a match the remaining nodes are passed over, and the first one
        // visited wins.
        if (found || !o.activeInHierarchy()) return false;
        if (o.name() == name) found = &o;
        return !found;
    });
    return found;
}

bool ScreenTest::tap(const std::string& name) { return tapAt(name, false); }
bool ScreenTest::tapCorner(const std::string& name) { return tapAt(name, true); }

bool ScreenTest::tapAt(const std::string& name, bool corner) {
    settle();
    GameObject* o = find(name);
    if (!o) return false;
    // The rectangle is read directly afterwards, so pending layout work has to be done first or
    // the tap could land at an old position.
    engine::Layout::flush();
    auto rect = o->getComponent<engine::RectTransform>()->worldRect();
    // The corner tap lies 20 units inside on both axes: a rectangle starting at (100, 50) is
    // tapped at (120, 70).
    auto at = corner ? engine::Vec2{rect.x + 20, rect.y + 20} : rect.center();
    engine::Input::injectPointerDown(at);
    // Press and release get a frame each, so they are handled as two separate events.
    frames(1);
    engine::Input::injectPointerUp(at);
    frames(1);
    return true;
}

bool ScreenTest::open(UI::Type type, ParamRef param) {
    UIManager::show(type, std::move(param));
    for (int i = 0; i < 60 && !UIManager::isActive(type); ++i) frames(1);
    // Two more frames let the screen settle. The state is then read again, so a screen that closes
    // itself straight away counts as not opened.
    frames(2);
    return UIManager::isActive(type);
}

}  // namespace testing_support
