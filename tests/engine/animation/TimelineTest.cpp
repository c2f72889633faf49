/*
 * Drives a timeline director over small JSON cutscenes and checks what reaches the scene: signals,
 * blended positions, activation, clip hooks and camera shots. The fixture builds a root that
 * carries both the director and a receiver, with the bound objects as its children. Signals come
 * back through the receiver, which may pause the director or unload the scene in the middle of an
 * advance, while the hooks of a test-made track kind go to a journal. Some tests step the director
 * directly, others let whole engine frames do it.
 */
#include <gtest/gtest.h>

#include "engine/animation/Timeline.h"
#include "engine/camera/CameraRig.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace timeline_test {

using namespace engine;

namespace {
/// Takes the signals of a timeline by name and writes them down; "Pause" pauses the timeline it came from.
class SignalReceiver : public Component {
    COMPONENT(SignalReceiver)
public:
    std::vector<std::string> heard;
    // While this is null, "Pause" is only written down and the timeline runs on.
    TimelineDirector* director = nullptr;
    bool onMessage(std::string_view message, const std::string& argument) override {
        // An argument is joined on with "=", so SameMoment with argument x is heard as
        // "SameMoment=x".
        heard.push_back(std::string(message) + (argument.empty() ? "" : "=" + argument));
        // This runs from inside the director's own advance, so the director must cope with being
        // paused while it hands out signals.
        if (message == "Pause" && director) director->pause();
        if (message == "Unload") World::unloadSceneAsync("Test");
        return true;
    }
};

/// A kind the game would register: it writes every hook of every clip down.
std::vector<std::string>* hookJournal = nullptr;
// The hooks write through the global hookJournal, which must point to a live vector before a
// timeline with a Journal clip is played.
class JournalBehaviour : public ClipBehaviour {
    void onPlay(const ClipContext& c) override { hookJournal->push_back("play:" + c.clip.name); }
    void processFrame(const ClipContext& c) override {
        // The weight is written as a whole percentage, cut off rather than rounded: 0.5 becomes
        // "50".
        hookJournal->push_back("frame:" + c.clip.name + ":" + std::to_string(static_cast<int>(c.weight * 100)));
    }
    void onPause(const ClipContext& c) override { hookJournal->push_back("pause:" + c.clip.name); }
};
class JournalKind : public TrackKind {
    std::unique_ptr<ClipBehaviour> createBehaviour(const TimelineTrack&, const TimelineClip&) override {
        return std::make_unique<JournalBehaviour>();
    }
};

// The times overlap deliberately. Pause and SameMoment share second 2, to show that a pause splits
// even one moment, and the two Hero clips overlap from 1 to 2, where one eases out as the other
// eases in. Constant curves of 100 and 300 make the blended position reveal the weights directly.
const char* kCutscene = R"({"duration": 4, "tracks": [
  {"kind": "Signal", "binding": "", "markers": [{"time": 1, "name": "First"}, {"time": 2, "name": "Pause"},
                                                {"time": 2, "name": "SameMoment", "argument": "x"}]},
  {"kind": "Signal", "markers": [{"time": 0.5, "name": "Early"}, {"time": 3, "name": "Late"}]},
  {"kind": "Activation", "binding": "Flash", "clips": [{"start": 1, "duration": 1}]},
  {"kind": "Transform", "binding": "Hero", "clips": [
     {"start": 0, "duration": 2, "easeOut": 1, "curves": {"PositionX": [[0, 100], [2, 100]]}},
     {"start": 1, "duration": 2, "easeIn": 1, "curves": {"PositionX": [[0, 300], [2, 300]]}}]},
  {"kind": "Journal", "clips": [{"name": "a", "start": 1, "duration": 1, "easeIn": 0.5}]}
]})";
}  // namespace

// Holds the scene the tests share. The raw director and receiver pointers refer to components on
// root, so they are of use only while root keeps them.
class TimelineTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<GameObject> root, hero, flash;
    TimelineDirector* director = nullptr;
    SignalReceiver* receiver = nullptr;
    std::vector<std::string> hooks;

    void SetUp() override {
        EngineTest::SetUp();
        // Each test gets a new fixture object, so the global must be pointed at this one's vector
        // every time.
        hookJournal = &hooks;
        // The kind is registered before kCutscene, which names "Journal", is parsed below.
        TimelineTrackKinds::add("Journal", [] { return std::make_unique<JournalKind>(); });
        root = GameObject::create("Cutscene");
        hero = GameObject::create("Hero", root.get());
        flash = GameObject::create("Flash", root.get());
        // Flash starts inactive, so seeing it active later can only come from the Activation clip.
        flash->setActive(false);
        receiver = &root->addComponent<SignalReceiver>();
        director = &root->addComponent<TimelineDirector>();
        receiver->director = director;
        director->asset = TimelineAsset::parse(kCutscene);
    }
};

TEST_F(TimelineTest, SignalsFireOnceInOrderAndAPauseHoldsTheRest) {
    director->play();
    // Signals are ordered by time across tracks: Early at 0.5 is on the second track, yet comes
    // before First at 1 on the first.
    director->advance(2.5);  // one long frame over four signals, the second of which pauses
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Early", "First", "Pause"}));
    EXPECT_EQ(director->state(), TimelinePlayState::Paused);
    EXPECT_DOUBLE_EQ(director->time(), 2) << "held at the pausing signal";
    // Advancing a paused director moves nothing, so the count stays at three.
    director->advance(1);
    EXPECT_EQ(receiver->heard.size(), 3u);
    director->resume();
    // Going on from 2, it first delivers SameMoment, still owed from that moment, then Late at 3,
    // and ends at the duration of 4.
    director->advance(10);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Early", "First", "Pause", "SameMoment=x", "Late"}));
    EXPECT_EQ(director->state(), TimelinePlayState::Stopped) << "the end stops it";

    // The same run in small frames tells the same story.
    receiver->heard.clear();
    // Without a director the receiver no longer pauses, so the run goes through unaided.
    receiver->director = nullptr;
    director->play();
    // 300 steps of 1/60 s make 5 s, past the duration of 4.
    for (int i = 0; i < 300; ++i) director->advance(1.0 / 60);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Early", "First", "Pause", "SameMoment=x", "Late"}));
}

TEST_F(TimelineTest, ClipsBlendByRawWeightsAndHooksRunInOrder) {
    director->play();
    // Playing applies time 0 at once, before any advance.
    EXPECT_FLOAT_EQ(hero->localPosition().x, 100);
    director->advance(1.5);  // the first clip fades out (0.5), the second fades in (0.5)
    // At 1.5 both weights are 0.5: 50 + 150 = 200.
    EXPECT_FLOAT_EQ(hero->localPosition().x, 0.5f * 100 + 0.5f * 300);
    EXPECT_TRUE(flash->activeSelf());
    director->pause();  // from here by hand: the signals are not the point
    director->setTime(1.25);
    // At 1.25 the first clip has 0.75 left and the second has reached 0.25: 75 + 75 = 150.
    EXPECT_FLOAT_EQ(hero->localPosition().x, 0.75f * 100 + 0.25f * 300);
    director->setTime(2.5);  // only the second clip, at full weight
    EXPECT_FLOAT_EQ(hero->localPosition().x, 300);
    EXPECT_FALSE(flash->activeSelf());
    director->stop();
    EXPECT_FLOAT_EQ(hero->localPosition().x, 0) << "a stop puts back what the track changed";
    EXPECT_FALSE(flash->activeSelf());
    // Clip "a" runs from 1 to 2 and eases in over 0.5 s, so at 1.25 it is 0.25 / 0.5 = 50 percent
    // in. Time 0 lies before it and leaves no entry.
    EXPECT_EQ(hooks, (std::vector<std::string>{"play:a", "frame:a:100", "frame:a:50", "pause:a"}))
        << "fully in at 1.5, half way up its ease at 1.25, and over by 2.5";

    // Held at its end, a timeline keeps showing the last frame of the clips that end with it.
    director->asset = TimelineAsset::parse(R"({"tracks": [{"kind": "Transform", "binding": "Hero",
        "clips": [{"start": 0, "duration": 1, "curves": {"PositionX": [[0, 0], [1, 50]]}}]}]})");
    // This asset gives no duration, so the end is that of its only clip, at 1. Advancing by 5
    // stops the clock there, but the state stays Playing.
    director->wrap = TimelineWrap::Hold;
    director->play();
    director->advance(5);
    EXPECT_EQ(director->state(), TimelinePlayState::Playing);
    EXPECT_DOUBLE_EQ(director->time(), 1);
    EXPECT_FLOAT_EQ(hero->localPosition().x, 50);
}

TEST_F(TimelineTest, AutoplayStartsOneUpdateAfterActivationAndASignalMayUnloadTheScene) {
    // The root is switched off first so that playOnAwake is already set when the activation below
    // happens.
    root->setActive(false);
    director->playOnAwake = true;
    director->asset = TimelineAsset::parse(
        R"({"duration": 2, "tracks": [{"kind": "Signal", "markers": [{"time": 0, "name": "Start"},
                                                                      {"time": 1, "name": "Unload"},
                                                                      {"time": 1.5, "name": "Never"}]}]})");
    root->setActive(true);
    EXPECT_EQ(director->state(), TimelinePlayState::Stopped);
    frames(1);
    EXPECT_EQ(director->state(), TimelinePlayState::Playing);
    EXPECT_TRUE(receiver->heard.empty()) << "the first update only starts it";
    frames(1);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"Start"}));
    // With the frame before, 63 frames of 1/60 s have played, about 1.05 s, just past Unload at 1.
    frames(62);
    EXPECT_EQ(receiver->heard.back(), "Unload");
    // These frames would carry the clock to about 2.05 s, past Never at 1.5, had the unload not
    // ended the run.
    frames(60);
    // The fixture's shared_ptr keeps the destroyed object readable here.
    EXPECT_TRUE(root->isDestroyed());
    EXPECT_EQ(std::count(receiver->heard.begin(), receiver->heard.end(), "Never"), 0);
}

TEST_F(TimelineTest, CameraShotsTakeTheBrainAndGiveItBack) {
    auto brainObject = GameObject::create("Brain");
    brainObject->addComponent<Camera>();
    auto& brain = brainObject->addComponent<CameraBrain>();
    auto normal = GameObject::create("Normal");
    normal->setLocalPosition({0, 0, -10});
    normal->addComponent<VirtualCamera>();
    auto close = GameObject::create("Close");
    close->setLocalPosition({100, 50, -10});
    auto& closeCam = close->addComponent<VirtualCamera>();
    closeCam.orthographicSize = 320;
    // With Close inactive, Normal is the live camera and the brain stands at x 0. The shot can
    // still find Close by its name.
    close->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(brainObject->position().x, 0);
    director->asset = TimelineAsset::parse(R"({"duration": 2, "tracks": [{"kind": "Camera", "binding": "Brain",
        "clips": [{"start": 0, "duration": 2, "shot": "Close"}]}]})");
    director->play();
    frames(1);
    EXPECT_FLOAT_EQ(brainObject->position().x, 100);
    EXPECT_FLOAT_EQ(brainObject->getComponent<Camera>()->orthographicSize, 320);
    // The blend time is set only now, so that it governs the way back and not the cut to the shot.
    brain.defaultBlend = 1;
    director->stop();
    // Half of the one-second blend. The 60 frames further down bring it to 1.5 s, well past its
    // end.
    frames(30);
    EXPECT_GT(brainObject->position().x, 0);
    EXPECT_LT(brainObject->position().x, 100) << "blending back to the live camera";
    frames(60);
    EXPECT_FLOAT_EQ(brainObject->position().x, 0);
}

}  // namespace timeline_test
