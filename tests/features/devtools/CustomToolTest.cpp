// The captain dressing tool of the developer samples, on the packed package: it takes its atlases and figure at
// once, so a dressing asked for right after its set-up already has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "features/devtools/samples/TestCustomTool.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"
#include "support/PackageFixture.h"

namespace custom_tool_test {

using namespace features;

class CustomToolTest : public testing_support::PackageTest {
protected:
    CustomToolTest() : PackageTest("custom_tool") {}
    void SetUp() override {
        PackageTest::SetUp();
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        run(bringUp());
        ResourceManager::useActivePackage();
        _listener = engine::Log::listen([this](engine::LogLevel, std::string_view marked) {
            auto line = foundation::Log::plain(marked);
            if (line == "hair load" || line == "eye load" || line == "init" || line.starts_with("Asset is Null"))
                lines.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::unlisten(_listener);
        figure.reset();
        facade.reset();
        PackageTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> facade, figure;
    std::vector<std::string> lines;

private:
    int _listener = 0;
};

TEST_F(CustomToolTest, TheSetUpTakesBothAtlasesAndTheFigureBeforeItReturns) {
    figure = engine::GameObject::create("Figure");
    auto& graphic = figure->addComponent<engine::SkeletonGraphic>();
    auto& tool = figure->addComponent<TestCustomTool>();
    tool.initAsset();
    // No frame has passed: the atlases are held, the figure is the female captain and the lines came in order.
    EXPECT_TRUE(tool.hairAsset);
    EXPECT_TRUE(tool.eyeAsset);
    ASSERT_TRUE(graphic.skeletonData);
    EXPECT_EQ(graphic.skeletonData->name, "playable_captain_female");
    EXPECT_TRUE(graphic.valid());
    EXPECT_EQ(lines, (std::vector<std::string>{"hair load", "eye load", "init"}));
    lines.clear();
    tool.onClickCustom();
    EXPECT_TRUE(lines.empty()) << "a dressing right after the set-up finds both atlases";
    frames(2);
    tool.initAsset();
    EXPECT_TRUE(lines.empty()) << "the set-up runs once";
}

}  // namespace custom_tool_test
