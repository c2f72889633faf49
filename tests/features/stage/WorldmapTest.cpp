#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/stage/screens/worldmap/PageWorldmap.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "features/startup/UIMain.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/TextResources.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace worldmap_test {

namespace {
class Runner : public engine::Component {
    COMPONENT(Runner)
};
class ContentPage : public UIBase {
    COMPONENT(ContentPage)
};
}  // namespace

class WorldmapHomeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UIManager::reset();
        savedInstantiator = ResourceManager::instantiator();
        ResourceManager::instantiator() = [](const std::string& path) { return engine::GameObject::create(path); };
        start = engine::GameObject::create("Start");
        runner = &start->addComponent<Runner>();
        foundation::SceneManager::init(*runner);
        UIManager::init(*runner);
    }
    void TearDown() override {
        // No frame runs: the screens the home button asked for stay unmade, and the UI root goes with the world.
        if (ui) ui->destroy();
        startup::UIMain::instance = nullptr;
        features::CombatCameraManager::belowTransformTopPos = nullptr;
        features::CombatCameraManager::battleInfoTransformTopPos = nullptr;
        startup::GameSafeModeLogic::hooks().showView = nullptr;
        UIManager::reset();
        foundation::SceneManager::reset();
        ResourceManager::instantiator() = savedInstantiator;
        EngineTest::TearDown();
    }
    ResourceManager::Instantiator savedInstantiator;
    std::shared_ptr<engine::GameObject> start, ui;
    Runner* runner = nullptr;
};

// Going home from a content page waits for the stage on the UI root's object, as the screens live there.
TEST_F(WorldmapHomeTest, TheHomeButtonsWaitForTheStageRunsOnTheUiRoot) {
    // The root makes the recruitment reveal when its class is registered (as any earlier test of a shared run may
    // have done), and the reveal reads its timelines from the rewards' own files.
    const char* repo = std::getenv("CORVANE_ROOT");
    foundation::TextResources::setRoot(std::string(repo ? repo : ".") + "/content/rewards/resources");
    ui = engine::GameObject::create("UIMain");
    auto& root = ui->addComponent<startup::UIMain>();
    ASSERT_EQ(startup::UIMain::instance, &root);
    auto page = engine::GameObject::create("Page");
    auto& content = page->addComponent<ContentPage>();
    content.type = UI::Type::CaptainAwakenBattle;
    UIWorldmapHome home(content, false);
    home.AfterLoading();
    EXPECT_EQ(engine::Routines::countOf(&root), 1) << "the wait is hosted by the UI root";
    page->destroy();
}

// The event dungeon's timer writes its title when it is built; its time comes with the countdown's first tick.
TEST_F(WorldmapHomeTest, TheEventTimerWritesItsTimeFromItsFirstTick) {
    auto slotObj = engine::GameObject::create("Slot");
    auto& slot = slotObj->addComponent<SlotWorldmapEvent>();
    auto& title = engine::GameObject::create("Title", slotObj.get())->addComponent<engine::Label>();
    auto& time = engine::GameObject::create("Time", slotObj.get())->addComponent<engine::Label>();
    slot._eventTitleText.set(title);
    slot._eventTimeText.set(time);
    slot.OnCreate();
    slot.Build("Dungeon", 4102444800);
    EXPECT_EQ(title.text(), "Dungeon");
    EXPECT_EQ(time.text(), "") << "no time is written before the first tick";
    slotObj->destroy();
}

}  // namespace worldmap_test
