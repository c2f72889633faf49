// The opening: the M key skips it; a stopped subtitle display leaves a fade that has begun to run to its end.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/startup/OpeningManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TextResources.h"
#include "foundation/session/SceneManager.h"
#include "support/EngineFixture.h"

namespace subtitle_displayer_test {

using startup::OpeningClip;
using startup::OpeningManager;
using startup::SubtitleDisplayer;

class SubtitleDisplayerTest : public testing_support::EngineTest {};

class SceneHost : public engine::Component {
    COMPONENT(SceneHost)
};

TEST_F(SubtitleDisplayerTest, StoppedDuringAFadeInTheLineStillFadesFullyIn) {
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("SUB.ONE||第一句\n");
    auto root = engine::GameObject::create("subtitles");
    auto& first = engine::GameObject::create("Text", root.get())->addComponent<engine::Label>();
    auto& second = engine::GameObject::create("Text2", root.get())->addComponent<engine::Label>();
    auto& video = engine::GameObject::create("video", root.get())->addComponent<OpeningClip>();
    video.length = 30;
    video.Play();
    auto& subtitles = root->addComponent<SubtitleDisplayer>();
    subtitles.Text.set(first);
    subtitles.Text2.set(second);
    subtitles.videoPlayer = &video;
    subtitles.SetSubtitleAsset(std::string("1\n00:00:00,000 --> 00:00:20,000\nSUB.ONE\n\n"));
    subtitles.Play();
    // Both fields fade out first; then the line comes into the second field and fades in.
    int n = 0;
    while (n++ < 300 && !(second.plainText() == "第一句" && second.color.a > 0.1f)) frames(1);
    ASSERT_EQ(second.plainText(), "第一句");
    float partWay = second.color.a;
    ASSERT_LT(partWay, 0.9f) << "the fade-in is under way";
    subtitles.Stop();
    EXPECT_FALSE(subtitles.running());
    frames(60);
    EXPECT_FLOAT_EQ(second.color.a, 1) << "the begun fade ran to its end, from " << partWay;
    EXPECT_EQ(second.plainText(), "第一句") << "the line keeps its text";
    EXPECT_FLOAT_EQ(first.color.a, 0);
    foundation::Locale::clear();
}

/// An opening of the given kind in a scene of its own: its video surface, its clip and its subtitle display with
/// both lines, bound as the layout binds them.
template <class Manager>
struct OpeningRig {
    std::shared_ptr<engine::GameObject> host = engine::GameObject::create("host");
    std::shared_ptr<engine::GameObject> root, viewer, subtitles;
    OpeningClip* video = nullptr;
    SubtitleDisplayer* displayer = nullptr;
    Manager* opening = nullptr;
    OpeningRig() {
        foundation::SceneManager::reset();
        foundation::SceneManager::init(host->addComponent<SceneHost>());
        root = engine::GameObject::create("opening");
        viewer = engine::GameObject::create("videoViewer", root.get());
        video = &engine::GameObject::create("video", root.get())->addComponent<OpeningClip>();
        subtitles = engine::GameObject::create("subtitles", root.get());
        displayer = &subtitles->addComponent<SubtitleDisplayer>();
        displayer->Text.set(engine::GameObject::create("Text", subtitles.get())->addComponent<engine::Label>());
        displayer->Text2.set(engine::GameObject::create("Text2", subtitles.get())->addComponent<engine::Label>());
        opening = &root->addComponent<Manager>();
        opening->videoViewer.set(*viewer);
        opening->videoPlayer.set(*video);
        opening->subtitlePlayer.set(*displayer);
    }
};

// The M key skips the opening in the frame it goes down, whether or not the keyboard is typing text: the press
// alone, with no typed letter, stops the clip and the opening counts as seen.
TEST_F(SubtitleDisplayerTest, TheMKeySkipsTheOpening) {
    foundation::CSave::DelData("PLAY_OPENING_MV");
    OpeningRig<OpeningManager> rig;
    auto& viewer = rig.viewer;
    auto& video = *rig.video;
    auto& opening = *rig.opening;
    opening.videoEnglish = opening.videoKorean = opening.videoJapanese = 30;
    frames(3);
    ASSERT_TRUE(video.isPlaying()) << "the opening plays on a device that has not seen it";
    engine::Input::injectKey(engine::Key::M, true);
    frames(1);
    engine::Input::injectKey(engine::Key::M, false);
    frames(2);
    EXPECT_FALSE(video.isPlaying()) << "the M key stopped the clip";
    EXPECT_FALSE(foundation::CSave::GetBool("PLAY_OPENING_MV", true)) << "the skipped opening counts as seen";
    EXPECT_FALSE(viewer->activeSelf());
    expectErrors();
    foundation::CSave::DelData("PLAY_OPENING_MV");
    foundation::SceneManager::reset();
}

// The publisher's opening ends by hiding the video surface; the subtitle display is its own and is not stopped
// there: a clip skipped under a line leaves the display holding that line.
TEST_F(SubtitleDisplayerTest, ThePublisherOpeningLeavesItsSubtitlesRunning) {
    foundation::CSave::DelData("PLAY_OPENING_MV");
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("SUB.ONE||第一句\n");
    foundation::TextResources::setReader([](const std::string& path) -> std::optional<std::string> {
        if (path == "Subtitle/chinese") return std::string("1\n00:00:00,000 --> 00:00:20,000\nSUB.ONE\n\n");
        return std::nullopt;
    });
    OpeningRig<startup::OpeningManagerAmbrisk> rig;
    auto& viewer = rig.viewer;
    auto& video = *rig.video;
    auto& displayer = *rig.displayer;
    auto& opening = *rig.opening;
    opening.videoChinese = 30;
    auto shown = opening.startRoutine(opening.Show());
    frames(3);
    ASSERT_TRUE(video.isPlaying());
    ASSERT_TRUE(displayer.running());
    opening.SkipIntro();
    frames(3);
    ASSERT_TRUE(shown.done()) << "the opening ended with the skip";
    EXPECT_FALSE(viewer->activeSelf());
    EXPECT_TRUE(displayer.running()) << "the opening's end leaves the subtitles to themselves";
    foundation::TextResources::setReader(nullptr);
    foundation::Locale::clear();
    foundation::CSave::DelData("PLAY_OPENING_MV");
    foundation::SceneManager::reset();
}

}  // namespace subtitle_displayer_test
