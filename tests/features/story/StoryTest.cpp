#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Markup.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/story/StoryInstall.h"
#include "features/story/cutscene/CutsceneManager.h"
#include "features/story/cutscene/CutsceneTracks.h"
#include "features/story/cutscene/UIDialogue.h"
#include "features/story/data/MemoirTables.h"
#include "features/story/data/StoryTables.h"
#include "features/story/logic/TutorialLogic.h"
#include "features/story/screens/PageMemoir.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/BGScroll.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace story_test {

using namespace features;
using engine::Json;

namespace {

template <class T>
engine::Ref<T> row(const char* json) {
    return foundation::Bean::makeBean<T>(Json::parse(json));
}

class StoryTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(StoryTest, RowsReadTheirNamedKindsWithDefaults) {
    auto line = row<DialogueModel>(R"({"chapter":1,"id":2,"speaker_id":1001})");
    EXPECT_EQ(line->speaker_pos_type, DialogueModel::SpeakerPosType::Center);
    EXPECT_EQ(line->contentType, DialogueModel::ContentType::Dialogue);
    auto choice = row<DialogueModel>(R"({"speaker_pos_type":"left","content_type":"SELECT"})");
    EXPECT_EQ(choice->speaker_pos_type, DialogueModel::SpeakerPosType::Left);
    EXPECT_EQ(choice->contentType, DialogueModel::ContentType::Select);
    EXPECT_EQ(row<DialogueDirectionModel>(R"({"id":1,"direction_type":"Sparkle"})")->directionType,
              DialogueDirectionModel::DirectionType::NONE);
    EXPECT_EQ(row<TutorialDialogueModel>(R"({"speaker_pos_type":"bottomleft"})")->speakerPosType,
              TutorialDialogueModel::SpeakerPosType::BottomLeft);
    EXPECT_EQ(row<TutorialDialogueModel>(R"({"speaker_pos_type":""})")->speakerPosType,
              TutorialDialogueModel::SpeakerPosType::TopRight);
}

TEST_F(StoryTest, TheCaptainsVoiceIsMaleForNoCaptainOrAMaleOneAndFemaleOtherwise) {
    struct Case {
        const char* captain;  // the captain record, or none
        int speaker;
        const char* want;
    } cases[] = {
        {nullptr, 1000, "_cutscene_2_7_male.mp3"},
        {R"({"captain_view":{"gender":"Male"}})", 1034, "_cutscene_2_7_male.mp3"},
        {R"({"captain_view":{"gender":"Female"}})", 1035, "_cutscene_2_7_female.mp3"},
        {R"({"captain_view":{"gender":"NONE"}})", 1000, "_cutscene_2_7_female.mp3"},
        {R"({"captain_view":{"gender":"Female"}})", 1001, "_cutscene_2_7.mp3"},
    };
    for (const auto& c : cases) {
        PlayerDataSet::reset();
        if (c.captain) PlayerDataSet::setPlayerCaptain(Json::parse(c.captain));
        auto path = CutsceneManager::voicePath(2, 7, c.speaker);
        EXPECT_TRUE(path.ends_with(c.want)) << path << " for " << (c.captain ? c.captain : "no captain");
    }
    PlayerDataSet::reset();
}

TEST_F(StoryTest, TutorialStagesParseTheirPoolAndKnowTheirKind) {
    auto stage = row<TutorialStageModel>(R"({"id":1,"monster_pool":"3, 5,7","light_weight":0.25})");
    EXPECT_EQ(stage->monster_list, (std::vector<int>{3, 5, 7}));
    EXPECT_TRUE(stage->isNightStage());
    EXPECT_FALSE(row<TutorialStageModel>(R"({"light_weight":0.26})")->isNightStage());
    EXPECT_TRUE(row<TutorialStageModel>(R"({"monster_pool":""})")->monster_list.empty());
    EXPECT_EQ(TutorialStageModel::GetTutorialStageType(30), StageType::BossStage);
    EXPECT_EQ(TutorialStageModel::GetTutorialStageType(29), StageType::NormalStage);
    EXPECT_EQ(TutorialStageModel::GetTutorialStageType(31), StageType::NormalStage);
}

// A tutorial stage keeps its whole row for the stage built from it, as a copy: a handle into the table would keep
// the table's whole document alive until the next load.
TEST_F(StoryTest, TutorialStagesKeepACopyOfTheirRowAlone) {
    Json table = Json::parse(R"([{"id":2,"bg_res_key":"bg_2","level_adjust":3,"weight":0.1,"big":18446744073709551615,
                                   "pool":[1,{"k":"\u00e9\n"}],"none":null}])");
    auto stage = foundation::Bean::makeBeanList<TutorialStageModel>(table).front();
    EXPECT_TRUE(stage->row == table[0]);
    EXPECT_EQ(stage->row.dump(), table[0].dump());
    EXPECT_NE(stage->row.node(), table[0].node());
}

TEST_F(StoryTest, JobTitlesFallBackToABlankAndHidePlaceholders) {
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("CUTSCENE_JOB_7||Navigator\nCUTSCENE_JOB_8||_De\n");
    EXPECT_EQ(row<DialogueModel>(R"({"speaker_id":7})")->getJobStr(), "Navigator");
    EXPECT_EQ(row<DialogueModel>(R"({"speaker_id":8})")->getJobStr(), "");
    EXPECT_EQ(row<DialogueModel>(R"({"speaker_id":9})")->getJobStr(), " ");
    foundation::Locale::clear();
}

TEST_F(StoryTest, ScreensHaveTheirTutorials) {
    EXPECT_EQ(TutorialManager::GetTutorialMeta(UI::Type::Enchant), 1);
    EXPECT_EQ(TutorialManager::GetTutorialMeta(UI::Type::StageMainBoss), 27);
    EXPECT_EQ(TutorialManager::GetTutorialMeta(UI::Type::PageMemoir), 0);
    EXPECT_EQ(TutorialManager::dictionary().size(), 24u);
}

// A clip that does not loop: speed 2 over an animation of one second shows at 0.75 the pose at 0.5, reversed too;
// reversed with a start of 0.1 it shows at 0.3 the pose at 0.3.
namespace {
/// A screen of a type that no tutorial is bound to.
class TutorialProbeScreen : public UIBase {
    COMPONENT(TutorialProbeScreen)
};
}  // namespace

// A screen looks its tutorial up in the table quietly as it shows; only the meta lookup writes the screen type to
// the log.
TEST_F(StoryTest, AShowingScreenLooksItsTutorialUpWithoutALogLine) {
    features::installStory();
    auto level = foundation::Log::level();
    foundation::Log::setLevel(foundation::Log::Level::TRACE);
    std::vector<std::string> lines;
    int heard = engine::Log::listen([&lines](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        if (line.find("[TutorialManager]") != std::string_view::npos) lines.emplace_back(line);
    });
    auto object = engine::GameObject::create("Probe");
    auto& screen = object->addComponent<TutorialProbeScreen>();
    screen.type = UI::Type::PageMemoir;
    screen.showTutorial();
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(TutorialManager::GetTutorialMeta(UI::Type::PageMemoir), 0);
    engine::Log::unlisten(heard);
    foundation::Log::setLevel(level);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[TutorialManager] PageMemoir");
}

TEST_F(StoryTest, SkeletonClipsFindTheirPlaceInTheAnimation) {
    struct Case {
        double clipTime;
        float speed, duration;
        bool reverse;
        float start, expected;
    };
    for (auto c : {Case{0.75, 2, 1, false, 0, 0.5f}, Case{0.75, 2, 1, true, 0, 0.5f}, Case{0.3, 2, 1, true, 0.1f, 0.3f},
                   Case{2.5, 1, 1, false, 0, 0.5f}, Case{1, 1, 0, false, 0, 0}}) {
        float at = SkeletonControlBehaviour::playTimeAt(c.clipTime, c.speed, c.duration, c.reverse);
        at = c.reverse ? at - c.start : at + c.start;
        EXPECT_NEAR(at, c.expected, 1e-5) << c.clipTime << " x" << c.speed;
    }
}

// Two background clips at half weight each give the mean of their values; one at 0.3 writes 0.3 of them; a
// looping scroll keeps its own offset.
TEST_F(StoryTest, BackgroundClipsBlendByTheirWeights) {
    auto obj = engine::GameObject::create("bg");
    auto& scroll = obj->addComponent<BGScroll>();
    BGBehaviour a, b;
    a.scrollX = 2, a.speed = 4;
    b.scrollX = 4, b.speed = 8;
    engine::TimelineClip clip;
    BGMixer mixer;
    auto director = engine::GameObject::create("director");
    auto& d = director->addComponent<engine::TimelineDirector>();
    std::vector<engine::MixerInput> both{{&a, &clip, 0.5f, 0}, {&b, &clip, 0.5f, 0}};
    mixer.processFrame(d, obj.get(), both);
    EXPECT_FLOAT_EQ(*scroll.scrollX, 3);
    EXPECT_FLOAT_EQ(*scroll.speed, 6);
    std::vector<engine::MixerInput> one{{&a, &clip, 0.3f, 0}};
    mixer.processFrame(d, obj.get(), one);
    EXPECT_FLOAT_EQ(*scroll.scrollX, 0.6f);
    scroll.loop = true;
    scroll.scrollX = 9;
    mixer.processFrame(d, obj.get(), both);
    EXPECT_FLOAT_EQ(*scroll.scrollX, 9);
}

// The background, slow-motion and figure tracks hand what they are bound to to each clip as the clips are made: a
// clip's start cuts the track's scroll and a slow motion's end puts its track's director back to full speed, whatever
// they are called with; a figure track takes the figure of its own object, not one below it.
TEST_F(StoryTest, TracksHandWhatTheyAreBoundToToEachClipAsItIsMade) {
    auto owner = engine::GameObject::create("director");
    auto& director = owner->addComponent<engine::TimelineDirector>();
    auto other = engine::GameObject::create("other");
    auto& elsewhere = other->addComponent<engine::TimelineDirector>();
    engine::TimelineTrack track;
    engine::TimelineClip clip;
    clip.settings = Json::parse(R"({"local":true})");
    engine::ClipContext unbound{elsewhere, nullptr, track, clip, 0, 1};

    auto bg = engine::GameObject::create("bg");
    auto& scroll = bg->addComponent<BGScroll>();
    scroll.scrollX = 2.75f;
    BGTrack bgTrack;
    bgTrack.director = &director;
    bgTrack.binding = bg.get();
    bgTrack.createMixer(track);
    auto bgClip = bgTrack.createBehaviour(track, clip);
    EXPECT_EQ(static_cast<BGBehaviour*>(bgClip.get())->bgScroll.tryGet(), &scroll);
    bgClip->onPlay(unbound);
    EXPECT_FLOAT_EQ(*scroll.scrollX, 0.75f) << "the start cuts the track's scroll to its fraction";

    SlowmotionTrack slowTrack;
    slowTrack.director = &director;
    slowTrack.binding = owner.get();
    auto slow = slowTrack.createBehaviour(track, clip);
    EXPECT_EQ(static_cast<SlowmotionBehaviour*>(slow.get())->director, &director);
    director.setRootSpeed(0.2f);
    slow->onPause(unbound);
    EXPECT_FLOAT_EQ(director.rootSpeed(), 1) << "the end goes through the clip's own director";

    auto figure = engine::GameObject::create("figure");
    auto& own = figure->addComponent<engine::SkeletonAnimation>();
    auto holder = engine::GameObject::create("holder");
    auto below = engine::GameObject::create("below", holder.get());
    below->addComponent<engine::SkeletonAnimation>();
    const struct {
        engine::GameObject* bound;
        engine::SkeletonAnimation* expected;
    } cases[] = {{figure.get(), &own}, {holder.get(), nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        SkeletonTrack skelTrack;
        skelTrack.director = &director;
        skelTrack.binding = c.bound;
        skelTrack.createMixer(track);
        auto b = skelTrack.createBehaviour(track, clip);
        EXPECT_EQ(static_cast<SkeletonControlBehaviour*>(b.get())->skel_anim.tryGet(), c.expected)
            << (c.bound ? c.bound->name() : "none");
    }
}

// A billboard under a turned parent faces the camera as one with no parent does: its turns are the world's.
TEST_F(StoryTest, ABillboardUnderATurnedParentFacesTheCameraAsAnyOther) {
    auto cam = engine::GameObject::create("cam");
    cam->setLocalPosition({0, 10, -10});
    auto parent = engine::GameObject::create("parent");
    parent->setLocalEulerAngles({0, 30, 90});
    auto turned = engine::GameObject::create("turned", parent.get());
    auto plain = engine::GameObject::create("plain");
    auto holder = engine::GameObject::create("holder");
    auto& board = holder->addComponent<CutsceneBillboard>();
    board.camPos = cam->handle();
    board.objArr.push_back(turned->handle());
    board.objArr.push_back(plain->handle());
    frames(1);
    const auto& a = turned->worldMatrix();
    const auto& b = plain->worldMatrix();
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(a.m[i], b.m[i], 1e-4) << "element " << i;
}

// A template's animator control sets each of its parameters, one named by an empty name too.
TEST_F(StoryTest, TheAnimatorControlSetsEveryParameterItNames) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"", engine::AnimatorParameterType::Float, 0},
                              {"open", engine::AnimatorParameterType::Bool, 0},
                              {"step", engine::AnimatorParameterType::Int, 0}};
    auto obj = engine::GameObject::create("door");
    auto& animator = obj->addComponent<engine::Animator>();
    animator.setController(controller);
    auto& control = obj->addComponent<TimelineAnimatorControl>();
    control._floatset = 2.5f;
    control._bool = "open";
    control._boolset = true;
    control._int = "step";
    control._intset = 3;
    frames(1);
    control.setAnimator();
    EXPECT_FLOAT_EQ(animator.getFloat(""), 2.5f) << "the float is named by an empty name";
    EXPECT_TRUE(animator.getBool("open"));
    EXPECT_EQ(animator.getInteger("step"), 3);
}

// A figure turned by the timeline faces left at the skeleton's scale -1 and right at 1, whatever scale it had.
TEST_F(StoryTest, AFigureTurnsToASideAtTheSkeletonsScaleOfOne) {
    auto obj = engine::GameObject::create("cs_figure");
    auto& skel = obj->addComponent<engine::SkeletonAnimation>();
    skel.skeletonScale = {2, 2};
    auto& figure = obj->addComponent<CutsceneSkeletonObject>();
    frames(1);
    figure.SetLeftDir();
    EXPECT_FLOAT_EQ(skel.skeletonScale.x, -1);
    figure.SetRightDir();
    EXPECT_FLOAT_EQ(skel.skeletonScale.x, 1);
    EXPECT_FLOAT_EQ(skel.skeletonScale.y, 2) << "only the horizontal scale turns";
}

// A fade layer goes back to the alpha it had before the track changed it, in the gaps between clips.
TEST_F(StoryTest, CanvasGroupsReturnToTheirEarlierAlpha) {
    auto obj = engine::GameObject::create("fade");
    auto& group = obj->addComponent<engine::CanvasGroup>();
    group.alpha = 0.4f;
    CutsceneUIDirectionBehaviour clipOn;
    clipOn.alpha = 1;
    engine::TimelineClip clip;
    CutsceneUIDirectionMixerBehaviour mixer;
    auto director = engine::GameObject::create("director");
    auto& d = director->addComponent<engine::TimelineDirector>();
    std::vector<engine::MixerInput> in{{&clipOn, &clip, 1.f, 0}};
    mixer.processFrame(d, obj.get(), in);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    std::vector<engine::MixerInput> half{{&clipOn, &clip, 0.5f, 0}};
    mixer.processFrame(d, obj.get(), half);
    EXPECT_FLOAT_EQ(group.alpha, 0.7f);
    std::vector<engine::MixerInput> gap{{&clipOn, &clip, 0.f, 0}};
    mixer.processFrame(d, obj.get(), gap);
    EXPECT_FLOAT_EQ(group.alpha, 0.4f);
}

// A fade track works on the fade group of the object it is bound to and makes none: a layout gives the templates'
// flash its group, unseen until the track fades it in, and a track bound to a plain object changes nothing.
TEST_F(StoryTest, AFadeTrackWorksOnTheGroupItsObjectCarries) {
    installKit();
    auto director = engine::GameObject::create("director");
    auto& d = director->addComponent<engine::TimelineDirector>();
    CutsceneUIDirectionBehaviour on;
    on.alpha = 1;
    engine::TimelineClip clip;
    std::vector<engine::MixerInput> gap{{&on, &clip, 0.f, 0}};
    std::vector<engine::MixerInput> in{{&on, &clip, 1.f, 0}};
    auto plain = engine::GameObject::create("plain");
    CutsceneUIDirectionMixerBehaviour unbound;
    unbound.processFrame(d, plain.get(), in);
    EXPECT_EQ(plain->getComponent<engine::CanvasGroup>(), nullptr) << "no group is made for the track";
    auto holder = engine::GameObject::create("holder");
    auto* flash =
        engine::Layouts::loadText("flash.xml", R"(<box name="cs_flash" bg="#ffffff" groupAlpha="0"/>)", holder.get());
    ASSERT_NE(flash, nullptr);
    auto* group = flash->getComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "the flash starts unseen";
    CutsceneUIDirectionMixerBehaviour mixer;
    mixer.processFrame(d, flash, gap);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    mixer.processFrame(d, flash, in);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    mixer.processFrame(d, flash, gap);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "and goes back to unseen between the clips";
}

// A sound track plays through the audio source it is bound to; bound to an object without one, it does nothing.
TEST_F(StoryTest, ASoundTrackPlaysOnlyThroughTheSourceItIsBoundTo) {
    auto director = engine::GameObject::create("director");
    auto& d = director->addComponent<engine::TimelineDirector>();
    CutsceneSoundBehaviour sound;
    sound.volume = 0.5f;
    engine::TimelineClip clip;
    std::vector<engine::MixerInput> in{{&sound, &clip, 1.f, 0}};
    auto plain = engine::GameObject::create("plain");
    CutsceneSoundMixerBehaviour unbound;
    unbound.processFrame(d, plain.get(), in);
    EXPECT_EQ(plain->getComponent<engine::AudioSource>(), nullptr) << "no source is made for the track";
    auto speaker = engine::GameObject::create("speaker");
    auto& source = speaker->addComponent<engine::AudioSource>();
    CutsceneSoundMixerBehaviour mixer;
    mixer.processFrame(d, speaker.get(), in);
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
}

// A billboard faces the camera with the same half turn every frame: the turn is set, not added.
TEST_F(StoryTest, BillboardsFaceTheCameraWithOneHalfTurn) {
    auto cam = engine::GameObject::create("cam");
    cam->setLocalPosition({0, 10, -10});
    auto card = engine::GameObject::create("card");
    auto holder = engine::GameObject::create("holder");
    auto& board = holder->addComponent<CutsceneBillboard>();
    board.camPos = cam->handle();
    board.objArr.push_back(card->handle());
    for (int frame = 1; frame <= 3; ++frame) {
        frames(1);
        auto e = card->localEulerAngles();
        EXPECT_NEAR(e.z, 180, 1e-3) << "frame " << frame;
        EXPECT_NEAR(e.y, 180, 1e-3) << "frame " << frame;
        EXPECT_NEAR(e.x, -45, 1e-3) << "frame " << frame;
    }
}

// A template's colour changer tints the first figure below it, or the one it names, each frame: its colour with the
// value shift and its dark colour, which the figure's dark parts take.
TEST_F(StoryTest, TheColourChangerGivesItsFigureTheTintAndTheDarkColour) {
    auto holder = engine::GameObject::create("holder");
    auto first = engine::GameObject::create("first", holder.get());
    auto& own = first->addComponent<engine::SkeletonAnimation>();
    auto other = engine::GameObject::create("other", holder.get());
    auto& named = other->addComponent<engine::SkeletonAnimation>();
    auto& changer = holder->addComponent<CharacterColorChanger>();
    changer._tintColor = {1, 0.5f, 0, 1};
    changer._darkColor = {0.2f, 0.1f, 0.4f, 1};
    changer._val = 0.5f;
    frames(1);
    EXPECT_NEAR(own.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(own.color.g, 0.25f, 1e-5f);
    EXPECT_NEAR(own.darkColor.b, 0.4f, 1e-5f) << "the dark colour reaches the figure";
    EXPECT_NEAR(own.darkColor.r, 0.2f, 1e-5f);
    EXPECT_EQ(named.darkColor, (engine::Color{0, 0, 0, 1}));
    // One that names its figure keeps it.
    auto again = engine::GameObject::create("again");
    auto figure = engine::GameObject::create("figure", again.get());
    figure->addComponent<engine::SkeletonAnimation>();
    auto& chosen = again->addComponent<CharacterColorChanger>();
    chosen._renderer = named.handle<engine::SkeletonAnimation>();
    chosen._darkColor = {1, 1, 1, 1};
    frames(1);
    EXPECT_EQ(named.darkColor, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(figure->getComponent<engine::SkeletonAnimation>()->darkColor, (engine::Color{0, 0, 0, 1}));
}

// Faces 2 to 19 each have their entry; a face the illustration lacks is told apart from an id that has none.
TEST_F(StoryTest, AnIllustrationTellsAMissingFaceObjectFromAFaceWithoutEntry) {
    auto holder = engine::GameObject::create("illust");
    auto two = engine::GameObject::create("face_2", holder.get());
    auto three = engine::GameObject::create("face_3", holder.get());
    auto& illust = holder->addComponent<UIDialogueIllust>();
    illust.onCreate();
    illust.setFace(3);
    EXPECT_FALSE(two->activeSelf());
    EXPECT_TRUE(three->activeSelf());
    illust.setFace(1);
    EXPECT_FALSE(three->activeSelf()) << "face 1 is the bare illustration";
    EXPECT_TRUE(takeErrors().empty());
    illust.setFace(5);
    illust.setFace(20);
    EXPECT_EQ(takeErrors(), (std::vector<std::string>{"Cutscene Illust error. Face Object is null. Face ID is 5",
                                                      "Cutscene Illust error. Face is null. Face ID is 20"}));
}

// Placeholders are filled from the last to the first, so an argument that holds an earlier placeholder gets it
// filled too; a placeholder without its argument stays as written.
TEST_F(StoryTest, MemoirTemplatesFillFromTheLastArgument) {
    EXPECT_EQ(MemoirDimModel::FormatTemplate("{0} and {1}", {"a", "b"}), "a and b");
    EXPECT_EQ(MemoirDimModel::FormatTemplate("{0} and {1}", {"a"}), "a and {1}");
    EXPECT_EQ(MemoirDimModel::FormatTemplate("{1}!", {"x", "<{0}>"}), "<x>!");
    EXPECT_EQ(MemoirDimModel::FormatTemplate("", {"a"}), "");
    EXPECT_EQ(MemoirDimModel::FormatTemplate("{0}{0}", {"{0}"}), "{0}{0}");
    auto list = MemoirDimModel::ParseStringList(Json::parse(R"([null, 5, "five"])"));
    EXPECT_EQ(list, (std::vector<std::string>{"", "5", "five"}));
    auto page2 = row<MemoirDimModel>(R"({"id":2,"content":"{0}|{1}|{2}|{3}\\nend","args":["Wren"]})");
    MemoirPlayerMemoirModel stats;
    stats.register_duration_sec = 172800;
    EXPECT_EQ(page2->BuildContentArgs(&stats), (std::vector<std::string>{"Wren", "", "", "2"}));
    EXPECT_EQ(page2->GetFormattedContent(&stats), "Wren|||2\nend");
    auto egg = row<MemoirDimModel>(R"({"id":1,"has_egg":true,"egg_text":""})");
    EXPECT_EQ(egg->GetFormattedEggContent(), "");
}

// A page reply without the player's own memoir cannot open the page: it is refused as broken, and the page read
// before stays as it was.
TEST_F(StoryTest, AMemoirPageWithoutThePlayersMemoirIsRefused) {
    MemoirDataSet::ApplyPage(Json::parse(R"({"memoir_page":{"player_memoir":{"level":7},"dims":[]}})"));
    auto before = MemoirDataSet::GetPageModel();
    ASSERT_TRUE(before && before->player_memoir);
    EXPECT_THROW(MemoirDataSet::ApplyPage(Json::parse(R"({"memoir_page":{"player":{"level":7},"dims":[]}})")),
                 engine::GameError);
    EXPECT_EQ(MemoirDataSet::GetPageModel().get(), before.get());
}

// The registration date is the device's, in the zone the engine clock gives: an hour before the new year in UTC is
// already the first of January eight hours east, and still the last of December five hours west.
TEST_F(StoryTest, TheRegistrationDateIsWrittenInTheDevicesZone) {
    auto clock = std::make_shared<engine::ManualClock>(1767225600000LL, 8 * 60);
    engine::Clock::install(clock);
    const int64_t created = 1767225600 - 3600;
    // The same writing in every language.
    foundation::Locale::localeDataSet("MEMOIR.REGISTER_DATE||{0}-{1}-{2}");
    EXPECT_EQ(MemoirDimModel::FormatRegisterDate(created), "2026年01月01日");
    clock->setUtcOffsetMinutes(-5 * 60);
    EXPECT_EQ(MemoirDimModel::FormatRegisterDate(created), "2025年12月31日");
    EXPECT_EQ(MemoirDimModel::FormatRegisterDate(0), "");
    foundation::Locale::localeDataSet("MEMOIR.REGISTER_DATE||");
    engine::Clock::install(nullptr);
}

TEST_F(StoryTest, MemoirRepliesAreReadWithOrWithoutTheirKey) {
    MemoirDataSet::Clear();
    MemoirDataSet::ApplyEntry(Json::parse(R"({"open":true,"red_dot":true})"));
    ASSERT_TRUE(MemoirDataSet::GetEntryModel());
    EXPECT_TRUE(MemoirDataSet::GetEntryModel()->open);
    MemoirDataSet::ApplyPage(Json::parse(
        R"({"memoir_page":{"dims":[{"id":1},7,{"id":2}],"player_memoir":{"share_claimed":0},"reward_claimed":false}})"));
    ASSERT_TRUE(MemoirDataSet::GetPageModel());
    EXPECT_EQ(MemoirDataSet::GetPageModel()->dims.size(), 2u);
    MemoirDataSet::ApplyClaim(Json::parse(R"({"memoir_claim":{"reward_claimed":true}})"));
    EXPECT_TRUE(MemoirDataSet::GetPageModel()->reward_claimed);
    EXPECT_EQ(MemoirDataSet::GetPageModel()->player_memoir->share_claimed, 1);
    EXPECT_FALSE(MemoirDataSet::GetEntryModel()->red_dot);
    MemoirDataSet::Clear();
}

TEST_F(StoryTest, PercentilesShowWholeNumbersPlainAndOthersWithTwoPlaces) {
    EXPECT_EQ(PageMemoir::FormatPercentile(42), "42%");
    EXPECT_EQ(PageMemoir::FormatPercentile(85.5f), "85.50%");
    EXPECT_EQ(PageMemoir::FormatPercentile(2.5f), "2.50%");
    EXPECT_EQ(PageMemoir::FormatPercentile(99.999f), "100.00%");
    // Two places from the float's own seven digits, halves away from zero: 33.335 and 1.005 are stored a little
    // below those values, and still round up.
    EXPECT_EQ(PageMemoir::FormatPercentile(33.335f), "33.34%");
    EXPECT_EQ(PageMemoir::FormatPercentile(1.005f), "1.01%");
    // A share this close to 0 is not a whole number: only eight of the smallest floats count as equal.
    EXPECT_EQ(PageMemoir::FormatPercentile(1e-40f), "0.00%");
    EXPECT_EQ(SlotMemoirTab::GetRomanNum(3), "III");
    EXPECT_EQ(SlotMemoirTab::GetRomanNum(12), "12");
}

// The share card is saved as an opaque 24-bit picture. A picture that cannot be written is a warning that names
// why, and the share goes on: it is no error of the game.
TEST_F(StoryTest, TheShareCardIsSavedOpaqueAndAFailedPictureOnlyWarns) {
    testing_support::TempFolder folder("memoir-shot");
    openScreen();
    frames(1);
    auto path = folder / "shots" / "card.png";
    ASSERT_TRUE(PageMemoir::TrySaveScreenshot(path.string()));
    std::ifstream png(path, std::ios::binary);
    std::string head(26, '\0');
    png.read(head.data(), 26);
    // The header's colour type: 2 is red, green and blue, 6 would carry an alpha channel.
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(head[25])), 2);

    // A folder where the file should go: the picture cannot be written there.
    auto taken = folder / "taken.png";
    std::filesystem::create_directories(taken);
    std::vector<std::string> warnings;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    EXPECT_FALSE(PageMemoir::TrySaveScreenshot(taken.string()));
    engine::Log::unlisten(listener);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string prefix = "PageMemoir screenshot failed: ";
    EXPECT_EQ(warnings[0].rfind(prefix, 0), 0u) << warnings[0];
    EXPECT_GT(warnings[0].size(), prefix.size()) << "the reason is told";
}

// The developers' captain check dresses the figure in one skin joined from the first hair, costume and face, so
// that every part shows at once; a figure that has not loaded says so.
TEST_F(StoryTest, TheCaptainCheckWearsTheHairTheCostumeAndTheFaceTogether) {
    auto data = engine::SkeletonData::parse(R"({"name": "captain",
      "bones": [{"name": "root"}],
      "slots": [{"name": "hair", "bone": "root", "attachment": "hair"},
                {"name": "body", "bone": "root", "attachment": "body"},
                {"name": "face", "bone": "root", "attachment": "face"}],
      "skins": {
        "default": {"hair": {"hair": {"region": "plain/hair", "width": 2, "height": 2}},
                    "body": {"body": {"region": "plain/body", "width": 2, "height": 2}},
                    "face": {"face": {"region": "plain/face", "width": 2, "height": 2}}},
        "f_hair_1": {"hair": {"hair": {"region": "f_hair_1/hair", "width": 2, "height": 2}}},
        "f_costume_1": {"body": {"body": {"region": "f_costume_1/body", "width": 2, "height": 2}}},
        "face_1": {"face": {"face": {"region": "face_1/face", "width": 2, "height": 2}}}
      }})",
                                            "captain.json");
    auto root = engine::GameObject::create("Cutscene");
    auto& controller = root->addComponent<CutsceneController>();
    expectErrors();
    controller.testCaptainSD();
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Player Skeleton is null."), std::string::npos) << errors[0];

    auto figure = engine::GameObject::create("Captain", root.get());
    auto& skel = figure->addComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(skel.setSkeletonData(data));
    controller._playerSkeleton.set(skel);
    controller.testCaptainSD();
    auto& skeleton = skel.skeleton();
    ASSERT_TRUE(skeleton.skin());
    EXPECT_EQ(skeleton.skin()->name, "custom_skin");
    for (auto [slot, region] : {std::pair{"hair", "f_hair_1/hair"}, std::pair{"body", "f_costume_1/body"},
                                std::pair{"face", "face_1/face"}}) {
        auto* s = skeleton.findSlot(slot);
        ASSERT_TRUE(s && s->attachment) << slot;
        EXPECT_EQ(s->attachment->region, region) << slot;
    }
}

TEST_F(StoryTest, OnlyACutscenePlayedBeforeAnyoneSignsInDressesTheStandInCaptain) {
    auto data = engine::SkeletonData::parse(R"({"name": "captain", "bones": [{"name": "root"}],
      "animations": {"idle": {}}})",
                                            "captain.json");
    struct Restore {
        decltype(FigureProvider::skeletonSource) figures = FigureProvider::skeletonSource;
        ~Restore() {
            FigureProvider::skeletonSource = figures;
            SDManager::testLoad = false;
            PlayerDataSet::reset();
        }
    } restore;
    FigureProvider::skeletonSource = [data](const std::string&) { return data; };
    struct Case {
        const char* player;  // the signed-in player, or none
        bool standIn;
    } cases[] = {
        {nullptr, true},
        // A new account watches the prologue before it makes its captain: it is not a developer scene.
        {R"({"player":{"id":7,"name":""}})", false},
    };
    expectErrors();  // the test has no asset package: the looks' pictures are not found
    for (const auto& c : cases) {
        PlayerDataSet::reset();
        SDManager::testLoad = false;
        if (c.player) PlayerDataSet::setPlayer(Json::parse(c.player));
        auto figure = engine::GameObject::create(CAPTAIN_OBJ_NAME);
        figure->addComponent<CutsceneSkeletonObject>();
        EXPECT_EQ(SDManager::testLoad, c.standIn) << (c.player ? "signed in" : "no one signed in");
        figure->destroy();
    }
    takeErrors();
}

// The card's owner is a player: the name and the guild are what the player typed, shown as typed.
TEST_F(StoryTest, TheMemoirCardShowsItsOwnersWordsAsTyped) {
    installKit();
    features::installStory();
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    MemoirDataSet::ApplyPage(Json::parse(R"({"memoir_page":{"player":{"name":"<b>Bo</b>","guild_name":"<i>Crew</i>",
        "level":7},"player_memoir":{"level":7},"dims":[{"id":1,"title":"One","content":"x"}]}})"));
    auto* page = engine::Layouts::open<PageMemoir>("story/Page-Memoir", ui.get());
    ASSERT_NE(page, nullptr);
    expectErrors();  // the test has no asset package: the captain's pictures are not found
    page->onCreate();
    page->onActivate(nullptr);
    takeErrors();
    EXPECT_EQ(page->player_Name->text(), engine::markup::escapeLine("<b>Bo</b>"));
    EXPECT_EQ(page->guild_Name->text(), engine::markup::escapeLine("<i>Crew</i>"));
    ui.reset();
    MemoirDataSet::Clear();
}

// The cutscene's skip question runs the answer's handler while it still shows, then hides itself.
TEST_F(StoryTest, TheSkipQuestionRunsItsAnswerBeforeItHides) {
    installKit();
    features::installStory();
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    expectErrors();  // the test has no asset package: the scene's sounds and pictures are not found
    auto* scene = engine::Layouts::open<CutsceneManager>("story/CutsceneScene", ui.get());
    ASSERT_NE(scene, nullptr);
    auto* node = scene->gameObject().findDeep("_skinPopup");
    ASSERT_NE(node, nullptr);
    auto* popup = node->getComponent<UICutsceneSkipPopup>();
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    struct Answer {
        const char* name;
        void (UICutsceneSkipPopup::*tap)();
    };
    for (auto answer :
         {Answer{"yes", &UICutsceneSkipPopup::onClickYesBtn}, Answer{"no", &UICutsceneSkipPopup::onBack}}) {
        SCOPED_TRACE(answer.name);
        bool shownInHandler = false;
        auto seen = [&] { shownInHandler = node->activeSelf(); };
        popup->open(PopupCommon::makeParam(CommonPopupType::YesOrNo, "skip?", seen, seen));
        ASSERT_TRUE(node->activeSelf());
        (popup->*answer.tap)();
        EXPECT_TRUE(shownInHandler) << "the handler ran after the question was hidden";
        EXPECT_FALSE(node->activeSelf());
    }
    takeErrors();
    ui.reset();
}

}  // namespace story_test
