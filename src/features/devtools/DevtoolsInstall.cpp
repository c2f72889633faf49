/*
 * Adds or removes the developer classes as one set. A single list of names and factories serves
 * both directions, so what installing registers is removed by the same names. The battle scene is
 * reached through a hook on CombatRoot, which the same call sets or clears.
 */
#include "features/devtools/DevtoolsInstall.h"

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatRoot.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/devtools/battle/CombatTestSystem.h"
#include "features/devtools/captain/CaptainTraitTest.h"
#include "features/devtools/samples/Example.h"
#include "features/devtools/samples/TestCustomTool.h"
#include "features/devtools/samples/TestExtension.h"
#include "features/devtools/screens/TestCombatPanelUI.h"
#include "features/devtools/screens/UITestCutscene.h"
#include "features/devtools/screens/UITestHeroViewPopup.h"
#include "features/devtools/screens/UITestPopup.h"
#include "features/devtools/skeleton/SkeletonCheckers.h"
#include "foundation/assets/ResourceManager.h"

namespace devtools {
namespace {
using namespace features;

struct Registration {
    std::string name;
    engine::ComponentRegistry::Factory factory;
};

// The pack expands to one registration per class, so listing a class in all() is enough to have it
// both added and removed. Each class needs a kClassName and a default constructor.
template <class... T>
std::vector<Registration> classes() {
    return {Registration{std::string(T::kClassName), [] { return std::make_shared<T>(); }}...};
}

const std::vector<Registration>& all() {
    // The list is built on the first call and kept for the life of the process.
    static const auto list =
        classes<TestCombatPanelUI, UITestCutscene, UITestHeroViewPopup, TestHeroViewSlot, UITestPopup, UITestTopmost,
                UITestShop, CombatTest, CombatTestSystem, CaptainTraitTest, TestCaptainGenerator, BgTestMain,
                SkeletonBoneChecker, SkeletonAnimationChecker, SkeletonTester, TestExtension, TestExtensionScroll,
                TestExtensionSlot, TestCustomTool, Example, TestCompression>();
    return list;
}

/// The battle scene of a developer build carries the combat test (with both test players' files in their slots),
/// the inspector and the captain trait test.
void addTestObjects(engine::GameObject& root) {
    auto obj = engine::GameObject::create("CombatTest", &root);
    auto& test = obj->addComponent<CombatTest>();
    // CombatTest's loaders return at once on an empty slot, so without these two files no test
    // player would be built.
    test.playerData_01 = ResourceManager::loadTextAsset(CombatTest::PLAYER_DATA_01);
    test.playerData_02 = ResourceManager::loadTextAsset(CombatTest::PLAYER_DATA_02);
    obj->addComponent<CombatTestSystem>();
    obj->addComponent<CaptainTraitTest>();
}
}  // namespace

void setInstalled(bool installed) {
    for (const auto& r : all()) {
        if (installed)
            engine::ComponentRegistry::add(r.name, r.factory);
        else
            engine::ComponentRegistry::remove(r.name);
    }
    // A null hook clears what an earlier install left behind, so the removed classes are not
    // brought back through the battle scene.
    CombatRoot::addDeveloperParts = installed ? addTestObjects : nullptr;
}

}  // namespace devtools
