/*
 * Drives an Animator with controllers written as JSON and checks what comes out: the states
 * entered, the clip events raised, and the positions, scales, angles and colours that curves
 * write. The fixture builds a Figure with a child Arm and loads one shared controller; a test
 * carries on with it or swaps in its own through setController. Time moves by advance() in chosen
 * steps, except where engine frames run a figure that is destroyed on the way. The last test needs
 * no figure and parses faulty texts only.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/json/Json.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace animator_test {

using namespace engine;

namespace {
// "entry" leads to "idle" by exit time alone, while "idle" leaves on a trigger and a number
// together. "attack" has two ways back, a trigger or the end of its swing. "breath" starts at
// weight 0, so its scale curve stays invisible until a test raises the weight.
const char* kFigure = R"({
  "parameters": {"attackOn": "Trigger", "attackOff": "Trigger", "dead": "Bool", "atk_spd": {"type": "Float", "default": 1},
                 "combo": "Int"},
  "clips": {
    "entry": {"length": 1, "curves": [{"property": "PositionX", "keys": [[0, -100], [1, 0]]}],
              "events": [{"time": 1, "function": "Landed", "argument": "entry"}]},
    "swing": {"length": 0.5, "curves": [{"path": "Arm", "property": "RotationZ", "keys": [[0, 0], [0.5, 90]]},
                                        {"path": "Arm", "property": "Active", "keys": [[0, 1, 0, "inf"], [0.4, 0]]}],
              "events": [{"time": 0.25, "function": "Hit", "argument": "7"}]},
    "breathe": {"length": 1, "loop": true, "curves": [{"property": "ScaleY", "keys": [[0, 1], [0.5, 2], [1, 1]]}]}
  },
  "layers": [
    {"name": "base", "default": "entry",
     "states": [{"name": "entry", "clip": "entry", "tag": 5}, {"name": "idle"}, {"name": "attack", "clip": "swing",
                 "speedParameter": "atk_spd", "tag": 1}, {"name": "dead"}],
     "transitions": [{"from": "entry", "to": "idle", "exitTime": 1},
                     {"from": "any", "to": "dead", "conditions": [["dead", "If"]]},
                     {"from": "idle", "to": "attack", "conditions": [["attackOn", "If"], ["combo", "Less", 3]]},
                     {"from": "attack", "to": "idle", "conditions": [["attackOff", "If"]]},
                     {"from": "attack", "to": "idle", "exitTime": 1}]},
    {"name": "breath", "weight": 0, "default": "breathe", "states": [{"name": "breathe", "clip": "breathe"}]}
  ]
})";

/// A clip that poses the figure, its arm and its hand at once, its curves taking turns between them.
std::shared_ptr<const AnimatorController> posingController() {
    // Each curve has a single key, so its value is the same at any time and a test may advance by
    // any amount. A curve without a path drives the object that carries the Animator.
    return AnimatorController::parse(R"({
      "clips": {"pose": {"length": 1, "curves": [
        {"property": "ColorR", "keys": [[0, 0.25]]}, {"path": "Arm", "property": "ColorR", "keys": [[0, 0.5]]},
        {"property": "PositionX", "keys": [[0, 3]]}, {"path": "Arm/Hand", "property": "ScaleX", "keys": [[0, 2]]},
        {"path": "Arm", "property": "ColorG", "keys": [[0, 0.75]]}]}},
      "layers": [{"name": "base", "default": "pose", "states": [{"name": "pose", "clip": "pose"}]}]})");
}

/// Takes the clip events that the figure's clips call by name.
class Receiver : public Component {
    COMPONENT(Receiver)
public:
    // Accepted messages in order of arrival, as "message:argument".
    std::vector<std::string> calls;
    // When set, "Hit" destroys the figure from inside the event call, while the animator is still
    // advancing.
    bool destroyOnHit = false;
    bool onMessage(std::string_view message, const std::string& argument) override {
        if (message != "Hit" && message != "Landed") return false;
        calls.push_back(std::string(message) + ":" + argument);
        if (destroyOnHit && message == "Hit") gameObject().destroy();
        return true;
    }
};

// Draws nothing; it is there to give its object a colour that the Color curves can write to.
class SolidGraphic : public Graphic {
    COMPONENT(SolidGraphic)
public:
    void draw(DrawList&) override {}
};
}  // namespace

class AnimatorTest : public testing_support::EngineTest {
protected:
    // Holding the objects here lets a test still ask isDestroyed() after the figure has been
    // destroyed.
    std::shared_ptr<GameObject> figure, arm;
    Receiver* receiverPtr = nullptr;
    Animator* animatorPtr = nullptr;
    // States entered on all layers, in order, as "layer:state:tag".
    std::vector<std::string> entered;

    void SetUp() override {
        EngineTest::SetUp();
        figure = GameObject::create("Figure");
        arm = GameObject::create("Arm", figure.get());
        receiverPtr = &figure->addComponent<Receiver>();
        animatorPtr = &figure->addComponent<Animator>();
        auto& animator = *animatorPtr;
        // The listener must be in place before setController below, which already enters each
        // layer's default state; added later, it would miss those first entries.
        animator.onStateEnter.add([this](Animator&, int layer, const AnimatorStateInfo& info) {
            entered.push_back(std::to_string(layer) + ":" + info.state->name + ":" + std::to_string(info.tag));
        });
        animator.setController(AnimatorController::parse(kFigure));
    }
};

TEST_F(AnimatorTest, TransitionsFollowTriggersFlagsAndExitTimes) {
    auto& animator = *animatorPtr;
    auto& receiver = *receiverPtr;
    // "breathe" declares no tag and reports 0.
    EXPECT_EQ(entered, (std::vector<std::string>{"0:entry:5", "1:breathe:0"}));
    // The first pose is applied by setController itself, before time has moved.
    EXPECT_FLOAT_EQ(figure->localPosition().x, -100);
    animator.advance(0.5f);
    EXPECT_FLOAT_EQ(figure->localPosition().x, -50);
    EXPECT_NEAR(animator.currentState(0).normalizedTime, 0.5f, 1e-6);
    // 0.5 + 0.6 = 1.1 s, past the clip's length of 1, so the event at 1 and the exit at 1 fall in
    // the same step, and the event must not be lost to the transition.
    animator.advance(0.6f);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Landed:entry"})) << "the event at the clip's very end";
    EXPECT_TRUE(animator.currentState(0).isName("idle"));

    // A trigger waits until a transition takes it, and is used up by it.
    animator.setInteger("combo", 3);
    // With combo at 3, "Less 3" fails, so the trigger stays set over the next step.
    animator.setTrigger("attackOn");
    animator.advance(0.1f);
    EXPECT_TRUE(animator.currentState(0).isName("idle")) << "the combo condition holds it back";
    animator.setInteger("combo", 0);
    animator.setFloat("atk_spd", 2);
    // This step only takes the transition; the new state starts at time 0, as the angle checked
    // below shows.
    animator.advance(0.01f);
    ASSERT_TRUE(animator.currentState(0).isName("attack"));
    animator.advance(0.13f);  // double speed: just past a quarter second into the swing
    EXPECT_EQ(receiver.calls.back(), "Hit:7");
    // 0.13 s at speed 2 is 0.26 s into the swing, which turns 90 degrees in 0.5 s: 46.8 degrees.
    EXPECT_FLOAT_EQ(arm->localEulerAngles().z, 90 * 0.26f / 0.5f);
    EXPECT_TRUE(arm->activeSelf());
    // 0.26 + 0.2 = 0.46 s, past the key at 0.4 but short of the clip's end at 0.5.
    animator.advance(0.1f);
    EXPECT_FALSE(arm->activeSelf()) << "a stepped key turns the arm off at 0.4";
    animator.advance(0.1f);
    EXPECT_TRUE(animator.currentState(0).isName("idle")) << "back by exit time";
    animator.advance(0.1f);
    EXPECT_TRUE(animator.currentState(0).isName("idle")) << "the used trigger does not fire again";
    EXPECT_EQ(std::count(receiver.calls.begin(), receiver.calls.end(), "Hit:7"), 1);

    animator.setBool("dead", true);
    animator.advance(0.01f);
    EXPECT_TRUE(animator.currentState(0).isName("dead"));
    // The "dead" condition still holds in this second step, so a re-entry would show up as a
    // second line in the journal.
    animator.advance(0.01f);
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "0:dead:0"), 1) << "any-state does not re-enter its target";

    // Parameters return to their declared defaults (atk_spd to 1, not the 2 set above) and the
    // default states are entered again, layer 0 before layer 1.
    animator.rebind();
    EXPECT_FALSE(animator.getBool("dead"));
    EXPECT_FLOAT_EQ(animator.getFloat("atk_spd"), 1);
    EXPECT_TRUE(animator.currentState(0).isName("entry"));
    EXPECT_EQ(entered.back(), "1:breathe:0");
}

TEST_F(AnimatorTest, LayersMixByWeightAndAnEventMayDestroyItsFigure) {
    auto& animator = *animatorPtr;
    auto& receiver = *receiverPtr;
    animator.advance(1.1f);  // into idle; the breath layer weighs nothing yet
    EXPECT_FLOAT_EQ(figure->localScale().y, 1);
    animator.setLayerWeight(animator.getLayerIndex("breath"), 0.5f);
    // The third argument is a normalized time: 0.5 is the key where ScaleY is 2. The pose shows at
    // once, without an advance: 1 + (2 - 1) * 0.5 = 1.5.
    animator.play("breathe", 1, 0.5f);
    EXPECT_FLOAT_EQ(figure->localScale().y, 1.5f) << "half of the breath's 2 over the 1 below";
    EXPECT_FALSE(animator.play("fly"));

    receiver.destroyOnHit = true;
    animator.setTrigger("attackOn");
    animator.advance(0.01f);
    // About half a second, with the hit due at 0.25 s, so the frames go on well after the figure
    // has destroyed itself.
    frames(30);
    EXPECT_TRUE(figure->isDestroyed());
    EXPECT_EQ(std::count(receiver.calls.begin(), receiver.calls.end(), "Hit:7"), 1);
}

TEST_F(AnimatorTest, AStateLeftAloneForFramesStillHearsEveryKindOfParameter) {
    // A state whose ways out wait on parameters is looked at again only when one changes: each way of setting one
    // must count as a change.
    auto controller = AnimatorController::parse(R"({
      "parameters": {"go": "Trigger", "flag": "Bool", "count": "Int", "speed": "Float"},
      "layers": [{"name": "base", "default": "wait", "states": [{"name": "wait"}, {"name": "gone"}],
        "transitions": [{"from": "wait", "to": "gone", "conditions": [["go", "If"]]},
                        {"from": "wait", "to": "gone", "conditions": [["flag", "If"]]},
                        {"from": "wait", "to": "gone", "conditions": [["count", "Greater", 2]]},
                        {"from": "wait", "to": "gone", "conditions": [["speed", "Less", -1]]}]}]})");
    auto& animator = *animatorPtr;
    // The last entry sets the same parameter as the one before, through the hash overload, which
    // has to count as a change too.
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"trigger", [&] { animator.setTrigger("go"); }},
        {"bool", [&] { animator.setBool("flag", true); }},
        {"int", [&] { animator.setInteger("count", 3); }},
        {"float", [&] { animator.setFloat("speed", -2); }},
        {"float by hash", [&] { animator.setFloat(Animator::stringToHash("speed"), -2); }},
    };
    for (auto& [kind, set] : setters) {
        // Loading the controller again resets state and parameters; otherwise the value set in the
        // previous round would open the way out at once.
        animator.setController(controller);
        for (int i = 0; i < 5; ++i) animator.advance(0.1f);
        ASSERT_TRUE(animator.currentState(0).isName("wait")) << kind;
        // "wait" has no clip, yet five steps of 0.1 s give 0.5: a state without a clip is measured
        // as one second long.
        EXPECT_NEAR(animator.currentState(0).normalizedTime, 0.5f, 1e-6f) << kind << ": a resting state's time runs";
        set();
        animator.advance(0.1f);
        EXPECT_TRUE(animator.currentState(0).isName("gone")) << kind;
    }
    // Back to its defaults, the machine waits again, though it waited in the same state on other values before.
    animator.rebind();
    // The last round left speed at -2, which would satisfy "Less -1" if rebind kept it.
    animator.advance(0.1f);
    EXPECT_TRUE(animator.currentState(0).isName("wait"));
}

TEST_F(AnimatorTest, AStateLeftAloneStillLeavesAtEachOfItsExitTimes) {
    // Between parameter changes only the ways out that wait for an exit time are looked at, each once its time comes:
    // one whose condition failed at its time opens when the condition comes true, and a later one opens at its own.
    auto controller = AnimatorController::parse(R"({
      "parameters": {"flag": "Bool", "dead": "Bool"},
      "layers": [{"name": "base", "default": "loop",
        "states": [{"name": "loop", "loop": true}, {"name": "early"}, {"name": "late"}, {"name": "dead"}],
        "transitions": [{"from": "any", "to": "dead", "conditions": [["dead", "If"]]},
                        {"from": "loop", "to": "early", "exitTime": 0.5, "conditions": [["flag", "If"]]},
                        {"from": "loop", "to": "late", "exitTime": 2.5}]}]})");
    auto& animator = *animatorPtr;
    animator.setController(controller);
    // 2.4 s in: past the early exit at 0.5, whose flag is false, and just short of the late one at
    // 2.5.
    for (int i = 0; i < 24; ++i) animator.advance(0.1f);
    EXPECT_TRUE(animator.currentState(0).isName("loop")) << "the early way's condition fails, the late one waits";
    // Two steps reach 2.6, so rounding in the summed steps cannot leave the time just under 2.5.
    for (int i = 0; i < 2; ++i) animator.advance(0.1f);
    EXPECT_TRUE(animator.currentState(0).isName("late"));

    animator.setController(controller);
    // One full second, so the early exit time went by with the flag still false. The way must then
    // open at the next step, at 1.1, without waiting for 0.5 to come round again in the second
    // loop.
    for (int i = 0; i < 10; ++i) animator.advance(0.1f);
    animator.setBool("flag", true);
    animator.advance(0.1f);
    EXPECT_TRUE(animator.currentState(0).isName("early")) << "past its exit time, it opens on its condition";
}

TEST_F(AnimatorTest, EachCurveDrivesItsOwnObjectWhateverCurveCameBefore) {
    // The curves of one clip, on the figure and its children in turn: each lands on the object its path names, and a
    // colour on that object's own graphic.
    auto hand = GameObject::create("Hand", arm.get());
    // The graphics and the hand exist before the controller is loaded, so every path and colour in
    // its clip has a target.
    auto& body = figure->addComponent<SolidGraphic>();
    auto& sleeve = arm->addComponent<SolidGraphic>();
    animatorPtr->setController(posingController());
    animatorPtr->advance(0.1f);
    EXPECT_FLOAT_EQ(body.color.r, 0.25f);
    EXPECT_FLOAT_EQ(sleeve.color.r, 0.5f);
    EXPECT_FLOAT_EQ(sleeve.color.g, 0.75f);
    // Only the arm has a ColorG curve; a value landing on the object of an earlier curve would
    // show here as 0.75.
    EXPECT_FLOAT_EQ(body.color.g, 1);
    EXPECT_FLOAT_EQ(figure->localPosition().x, 3);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 0);
    EXPECT_FLOAT_EQ(hand->localScale().x, 2);
    EXPECT_FLOAT_EQ(arm->localScale().x, 1);
}

// Each text holds one fault, and the error has to contain the given fragment, not match it in
// full.
TEST(AnimatorControllerData, FaultsNameWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"layers": [{"name": "a", "states": [{"name": "s", "clip": "nope"}]}]})", "unknown clip nope"},
        {R"({"layers": [{"name": "a", "states": [{"name": "s"}], "transitions": [{"from": "s", "to": "t"}]}]})",
         "names an unknown state"},
        {R"({"parameters": {"x": "Vector"}, "layers": []})", "unknown type Vector"},
        {R"({"layers": [{"name": "a", "states": [{"name": "s"}],
             "transitions": [{"from": "s", "to": "s", "conditions": [["missing", "If"]]}]}]})",
         "unknown parameter"},
    };
    for (auto& [text, expected] : cases) {
        try {
            AnimatorController::parse(text);
            // Reached only when parse did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Animator::stringToHash("idle"), Animator::stringToHash("idle"));
    EXPECT_NE(Animator::stringToHash("idle"), Animator::stringToHash("move"));
}

}  // namespace animator_test
