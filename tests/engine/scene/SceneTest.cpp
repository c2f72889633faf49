#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

namespace scene_test {

using namespace engine;

namespace {
/// Writes every hook it receives into a shared journal.
class Recorder : public Component {
    COMPONENT(Recorder)
public:
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    Routine ticker(int times) {
        for (int i = 0; i < times; ++i) {
            note("tick" + std::to_string(i));
            co_await nextFrame();
        }
    }
};

/// Has hooks only outside the frame's update passes, or only a late update.
class Quiet : public Component {
    COMPONENT(Quiet)
public:
    std::vector<std::string>* journal = nullptr;
    bool late = false;
    void start() override { journal->push_back(name() + ":start"); }
    void lateUpdate() override {
        if (late)
            journal->push_back(name() + ":late");
        else
            Component::lateUpdate();
    }
    void onApplicationFocus(bool focused) override { journal->push_back(name() + (focused ? ":focus" : ":blur")); }
};

/// On its next update, turns an object on and a component off.
class Switcher : public Component {
    COMPONENT(Switcher)
public:
    GameObject* wake = nullptr;
    Component* silence = nullptr;
    std::vector<std::string>* journal = nullptr;
    void update() override {
        if (journal) journal->push_back(name() + ":update");
        if (wake) std::exchange(wake, nullptr)->setActive(true);
        if (silence) std::exchange(silence, nullptr)->setEnabled(false);
    }
};

/// Starts, in its first update, a routine that waits the given number of seconds and then counts its frame.
class Waiter : public Component {
    COMPONENT(Waiter)
public:
    float wait = 0;
    bool real = false;
    int resumedInFrame = -1;  // the frame count when the wait ended
    void update() override {
        if (std::exchange(started, true)) return;
        startRoutine(waitThenNote());
    }
    Routine waitThenNote() {
        co_await (real ? realSeconds(wait) : seconds(wait));
        resumedInFrame = static_cast<int>(Time::frameCount);
    }

private:
    bool started = false;
};

class Thrower : public Component {
    COMPONENT(Thrower)
public:
    int updates = 0;
    void update() override {
        ++updates;
        fail("broken row");
    }
};
}  // namespace

class SceneTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> j;  // outlives the objects, which are destroyed in TearDown
};

TEST_F(SceneTest, HooksRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    auto root = GameObject::create("Root");
    auto& r = root->addComponent<Recorder>();
    r.journal = &j;  // awake and enable ran before the journal was set
    r.tag = "a";
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:update"}));
    j.clear();
    root->setActive(false);
    root->setActive(true);
    Handle<GameObject> h = root->handle();
    root->destroy();
    EXPECT_TRUE(h.alive()) << "a destroyed object lives until the end of the frame";
    frames(1);
    EXPECT_FALSE(h.alive());
    EXPECT_THROW(h->name(), GameError);
    EXPECT_EQ(j, (std::vector<std::string>{"a:disable", "a:enable", "a:disable", "a:destroy"}));
}

TEST_F(SceneTest, InactiveParentsHoldBackAwakeAndUpdate) {
    auto parent = GameObject::create("Parent");
    parent->setActive(false);
    auto child = GameObject::create("Child", parent.get());
    auto& r = child->addComponent<Recorder>();
    r.journal = &j;
    r.tag = "c";
    frames(2);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update"}));
}

TEST_F(SceneTest, FindByPathReparentAndSiblingOrder) {
    auto root = GameObject::create("Root");
    auto a = GameObject::create("A", root.get());
    auto b = GameObject::create("B", root.get());
    auto leaf = GameObject::create("Leaf", a.get());
    EXPECT_EQ(root->find("A/Leaf"), leaf.get());
    EXPECT_EQ(root->find("A/Nope"), nullptr);
    a->setLocalPosition({10, 0, 0});
    leaf->setLocalPosition({5, 0, 0});
    leaf->setParent(b.get(), true);
    EXPECT_FLOAT_EQ(leaf->position().x, 15);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 15);
    leaf->setParent(a.get(), false);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 15);
    EXPECT_FLOAT_EQ(leaf->position().x, 25);
    b->setAsFirstSibling();
    EXPECT_EQ(&root->child(0), b.get());
    EXPECT_THROW(root->child(5), GameError);
    EXPECT_THROW(root->setParent(leaf.get()), GameError);
}

TEST_F(SceneTest, AnErrorInOneUpdateIsLoggedAndTheOthersGoOn) {
    expectErrors();
    auto o = GameObject::create("O");
    auto& t = o->addComponent<Thrower>();
    auto& r = o->addComponent<Recorder>();
    r.journal = &j;
    r.tag = "r";
    frames(3);
    EXPECT_EQ(t.updates, 3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 3);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("broken row"), std::string::npos);
    EXPECT_NE(errors[0].find("Thrower"), std::string::npos);
}

TEST_F(SceneTest, RoutinesRunToTheirFirstWaitAndStopWithTheirObject) {
    auto o = GameObject::create("O");
    auto& r = o->addComponent<Recorder>();
    r.journal = &j;
    auto h = r.startRoutine(r.ticker(5));
    EXPECT_EQ(j, (std::vector<std::string>{":tick0"}));
    frames(2);
    EXPECT_EQ(j.back(), ":tick2");
    o->setActive(false);
    EXPECT_TRUE(h.done());
    o->setActive(true);
    frames(3);
    EXPECT_EQ(j.back(), ":update");
}

// A wait of no time, started in a frame, ends in the next one, as a wait for the next frame does: the frame it began
// in is drawn with what came before the wait.
TEST_F(SceneTest, AWaitOfNoSecondsEndsInTheNextFrame) {
    for (bool real : {false, true}) {
        auto o = GameObject::create("W");
        auto& w = o->addComponent<Waiter>();
        w.real = real;
        frames(1);
        EXPECT_EQ(w.resumedInFrame, -1) << (real ? "real" : "scaled") << " seconds: ended in the frame it began";
        frames(1);
        EXPECT_NE(w.resumedInFrame, -1) << (real ? "real" : "scaled") << " seconds";
    }
}

TEST_F(SceneTest, ComponentsWithNothingToDoEachFrameStillStartAndHearTheApplication) {
    auto quiet = GameObject::create("Quiet");
    quiet->addComponent<Quiet>().journal = &j;
    auto late = GameObject::create("Late");
    auto& l = late->addComponent<Quiet>();
    l.journal = &j;
    l.late = true;
    auto waiting = GameObject::create("Waiting");
    waiting->setActive(false);
    waiting->addComponent<Quiet>().journal = &j;
    frames(5);
    EXPECT_EQ(j, (std::vector<std::string>{"Quiet:start", "Late:start", "Late:late", "Late:late", "Late:late",
                                           "Late:late", "Late:late"}));
    j.clear();
    // One that waited inactive starts once it is active; the quiet ones still hear the application.
    waiting->setActive(true);
    frames(2);
    World::broadcastFocus(false);
    EXPECT_EQ(j, (std::vector<std::string>{"Waiting:start", "Late:late", "Late:late", "Quiet:blur", "Late:blur",
                                           "Waiting:blur"}));
    // A destroyed one hears nothing more.
    j.clear();
    quiet->destroy();
    frames(1);
    World::broadcastFocus(true);
    EXPECT_EQ(j, (std::vector<std::string>{"Late:late", "Late:focus", "Waiting:focus"}));
}

TEST_F(SceneTest, ComponentsLeftIdleUpdateAgainInTheirOrderOnceTurnedOn) {
    auto& s = GameObject::create("S")->addComponent<Switcher>();
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c", "d"}) {
        objects.push_back(GameObject::create(tag));
        r.push_back(&objects.back()->addComponent<Recorder>());
        r.back()->journal = &j;
        r.back()->tag = tag;
    }
    frames(1);
    j.clear();
    // Left off for some frames, then on again between frames.
    objects[1]->setActive(false);
    r[2]->setEnabled(false);
    frames(3);
    EXPECT_EQ(j, (std::vector<std::string>{"b:disable", "c:disable", "a:update", "d:update", "a:update", "d:update",
                                           "a:update", "d:update"}));
    j.clear();
    objects[1]->setActive(true);
    r[2]->setEnabled(true);
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"b:enable", "c:enable", "a:update", "b:update", "c:update", "d:update"}));
    // Turned on and off by an update earlier in the same frame.
    objects[1]->setActive(false);
    frames(2);
    j.clear();
    s.wake = objects[1].get();
    s.silence = r[2];
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"b:enable", "c:disable", "a:update", "b:update", "d:update"}));
    // One destroyed while idle goes without a word more.
    objects[2]->destroy();
    objects[2].reset();
    j.clear();
    frames(130);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:update"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "d:update"), 130);
}

TEST_F(SceneTest, ComponentsTurnedOnBehindTheFramesPassWaitForTheNextFrame) {
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b"}) {
        objects.push_back(GameObject::create(tag));
        r.push_back(&objects.back()->addComponent<Recorder>());
        r.back()->journal = &j;
        r.back()->tag = tag;
    }
    auto parent = GameObject::create("P");
    auto& child = GameObject::create("c", parent.get())->addComponent<Recorder>();
    child.journal = &j;
    child.tag = "c";
    auto& s = GameObject::create("S")->addComponent<Switcher>();
    s.journal = &j;
    frames(1);
    objects[1]->setActive(false);
    parent->setActive(false);
    frames(3);
    j.clear();
    // The switcher comes after b in the frame's order: b is on again at once but updates from the next frame, and
    // the switcher itself updates once.
    s.wake = objects[1].get();
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a:update", "S:update", "b:enable"}));
    j.clear();
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a:update", "b:update", "S:update"}));
    // An object turned on again wakes what lies below it.
    j.clear();
    s.wake = parent.get();
    frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"a:update", "b:update", "S:update", "c:enable", "a:update", "b:update",
                                           "c:update", "S:update"}));
}

}  // namespace scene_test
