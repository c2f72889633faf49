// The subtitles over the opening: a stopped display leaves a fade that has begun to run to its end.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/startup/OpeningManager.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace subtitle_displayer_test {

using startup::OpeningClip;
using startup::SubtitleDisplayer;

class SubtitleDisplayerTest : public testing_support::EngineTest {};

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

}  // namespace subtitle_displayer_test
